// The airfoil editor as a real program, driven by scripted input: New and
// Save As write the airfoil file under the name typed, with '.' as the
// decimal point whatever the locale; Quit writes the preference file that
// the next start reads; Save asks for a name only when the airfoil has no
// file; the save question keeps everything on Cancel; a remembered file that
// is gone is forgotten at start; a damaged airfoil remembered or opened is
// named and never saved over; a save killed midway keeps the file, and
// SIGTERM keeps the changes in a recovery copy.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "FOIL_PROCS.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "platform.h"
#include "test_support.h"
#include "own_x_server.h"
#include "killed_save.h"

void APPLICATION_update() { foil_update(); }
void APPLICATION_handlekey(int kind, int code) { foil_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { foil_handlemenu(code); }

namespace fs = std::filesystem;

namespace {


struct place { float x, y; };
struct layout_t {
  place file, item_new, item_open, item_save_as, item_save, view, item_range;
  float nuke_x, nuke_y, nuke_dx;
  float dialog_x, dialog_y;   // lower-left corner of the open dialog
};

std::vector<std::string> lines_of(const std::string& s)
{
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::vector<std::string> words_of(const std::string& s)
{
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

struct WingshaperProgram : public ::testing::Test {
  fs::path d, data, prefs;
  void SetUp() override
  {
    d = fs::temp_directory_path() / ("av_wingshaper_prog_" + std::to_string(getpid()));
    fs::remove_all(d);
    data = d / "data";
    prefs = d / "prefs";
    make_data_folder(data);
    fs::remove(data / "Airfoils");
    fs::create_directories(data / "Airfoils");
    fs::create_directories(prefs);
  }
  void TearDown() override { fs::remove_all(d); }

  // The real program; its exit status.
  int run(int frames, const std::string& script, const std::string& env = "")
  {
    std::string cmd = env + "'" AV_WINGSHAPER_EXE "' --data '" + data.string() + "' --prefs '" +
                      prefs.string() + "' --fixed-dt 0.02 --frames " + std::to_string(frames);
    if (!script.empty()) {
      spit(d / "script.txt", script);
      cmd += " --events '" + (d / "script.txt").string() + "'";
    }
    cmd += " >'" + (d / "out.txt").string() + "' 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  std::string prefs_file() const { return slurp(prefs / "Avsuite 6 Wingshaper.prf"); }
};

// Where the editor's menus put an item: a run in this process lays them out.
layout_t layout(const fs::path& data, const fs::path& prefs)
{
  std::vector<std::string> args = {"wingshaper", "--data", data.string(), "--prefs",
                                   prefs.string(), "--frames", "2"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  layout_t l = {};
  if (plat_parse_options((int)argv.size(), argv.data(), "wingshaper") >= 0) return l;
  gdone = 0;
  foil_winmain();
  for (int k = 0; k < MENU_MAX; k++) {
    if (mnw.menu_prnt[k] != -1) continue;
    const place m = {(mnw.menux1[k] + mnw.menux2[k]) / 2, (mnw.menuy1[k] + mnw.menuy2[k]) / 2};
    for (int j = 0; j < ITEM_MAX; j++) {
      const place p = {mnw.itemx1[k][j] + 20, (mnw.itemy1[k][j] + mnw.itemy2[k][j]) / 2};
      switch (mnw.item_code[k][j]) {
        case 100: l.file = m, l.item_new = p; break;
        case 101: l.item_open = p; break;
        case 102: l.item_save = p; break;
        case 103: l.item_save_as = p; break;
        case 200: l.view = m, l.item_range = p; break;
        default: break;
      }
    }
  }
  MACIBM_startwind(998, "layout");
  l.dialog_x = mnw.win_x, l.dialog_y = mnw.win_y;
  MACIBM_startwind(997, "layout");
  l.nuke_x = mnw.win_x, l.nuke_y = mnw.win_y, l.nuke_dx = mnw.win_dx;
  fs::remove_all(prefs);
  fs::create_directories(prefs);
  return l;
}

std::string click(int frame, place p)
{
  char s[200];
  snprintf(s, sizeof s, "%d move %g %g\n%d press %g %g\n%d release %g %g\n", frame, p.x, p.y,
           frame + 1, p.x, p.y, frame + 2, p.x, p.y);
  return s;
}

std::string key(int frame, int vk)
{
  return std::to_string(frame) + " keydown " + std::to_string(vk) + "\n" +
         std::to_string(frame + 1) + " keyup " + std::to_string(vk) + "\n";
}

std::string save_as(int f, const layout_t& l, const std::vector<int>& keys)
{
  std::string s = click(f, l.file) + click(f + 5, l.item_save_as);
  int k = f + 12;
  // The offered name ("Untitled.afl" for a new airfoil) rubbed out first.
  for (int b = 0; b < 12; b++) s += key(k, 0x08), k += 3;
  for (int vk : keys) s += key(k, vk), k += 3;
  return s + key(k, 0x0d);
}

// Backspaces over the offered name "Untitled.afl", from frame f.
std::string rub_out(int f)
{
  std::string s;
  for (int b = 0; b < 12; b++) s += key(f + 3 * b, 0x08);
  return s;
}

// The Reynolds number field's leftmost box (138, 666), clicked above its
// middle: +10 million, and the airfoil changed.
const place kReynoldsUp = {143, 676};

}  // namespace

TEST_F(WingshaperProgram, NewAndSaveAsWriteTheAirfoilFileAndQuitThePreferences)
{
  const layout_t l = layout(data, prefs);
  ASSERT_GT(l.file.x, 0) << slurp(data / "Error.out");
  ASSERT_GT(l.item_save_as.x, 0);
  ASSERT_GT(l.item_range.x, 0);
  // A locale whose decimal point is a comma, where the system has it.
  ASSERT_EQ(run(120, click(5, l.file) + click(10, l.item_new) + save_as(20, l, {'T'}),
                "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 "),
            0)
      << slurp(data / "Error.out") << slurp(d / "out.txt");
  const std::vector<std::string> t = lines_of(slurp(data / "Airfoils" / "t.afl"));
  ASSERT_EQ(t.size(), 726u) << slurp(data / "Error.out");
  EXPECT_EQ(t[0], "I");
  EXPECT_EQ(t[1], "650 version");
  EXPECT_EQ(t[2], "1234 device type code");
  const std::vector<std::string> p = words_of(t[3]);
  ASSERT_EQ(p.size(), 29u);
  for (int k = 11; k <= 13; k++) EXPECT_EQ(p[k], p[k + 3]) << k;
  EXPECT_EQ(std::stod(p[0]), 4.5);
  EXPECT_EQ(t[4], "alpha cl cd cm:");
  EXPECT_EQ(t[5].substr(0, 7), "-180.0 ");
  EXPECT_EQ(t[165].substr(0, 7), " -20.0 ");
  EXPECT_EQ(t[365].substr(0, 7), "   0.0 ");
  for (const std::string& line : t) ASSERT_EQ(line.find(','), std::string::npos) << line;

  std::string q = prefs_file();
  ASSERT_EQ(q.size(), 1021u);
  EXPECT_EQ(q.substr(0, 5), std::string("i\x81\x02\x00\x00", 5));
  EXPECT_EQ(at_offset<int32_t>(q, 5 + offsetof(foil_set_struct, has_path)), 1);
  EXPECT_EQ(at_offset<int32_t>(q, 5 + offsetof(foil_set_struct, foil_mod)), 0);
  EXPECT_EQ(std::string(q.data() + 5 + offsetof(foil_set_struct, foil_path)),
            (data / "Airfoils" / "t.afl").string());
  EXPECT_EQ(std::string(q.data() + 5 + offsetof(foil_set_struct, foil_name)), "t.afl");

  // The range toggled; the next start opens the same airfoil in that range.
  ASSERT_EQ(run(20, click(5, l.view) + click(10, l.item_range)), 0);
  q = prefs_file();
  EXPECT_EQ(at_offset<int32_t>(q, 5 + offsetof(foil_set_struct, full_range)), 1);
  ASSERT_EQ(run(3, ""), 0);
  q = prefs_file();
  EXPECT_EQ(at_offset<int32_t>(q, 5 + offsetof(foil_set_struct, full_range)), 1);
  EXPECT_EQ(at_offset<int32_t>(q, 5 + offsetof(foil_set_struct, has_path)), 1);
  EXPECT_EQ(std::string(q.data() + 5 + offsetof(foil_set_struct, foil_name)), "t.afl");
  for (const auto& e : fs::directory_iterator(data / "Airfoils"))
    EXPECT_EQ(e.path().filename().string(), "t.afl") << "a temporary left";
}

TEST_F(WingshaperProgram, SaveAsksForANameOnlyForANewAirfoil)
{
  const layout_t l = layout(data, prefs);
  ASSERT_GT(l.item_save.x, 0);
  // New airfoil: Save opens the dialog, and the name typed is written.
  ASSERT_EQ(run(120, click(5, l.file) + click(10, l.item_save) + rub_out(22) + key(60, 'N') + key(64, 0x0d)), 0);
  const std::string n = slurp(data / "Airfoils" / "n.afl");
  ASSERT_EQ(lines_of(n).size(), 726u);
  // Opened at start from the preferences: Save writes at once.
  ASSERT_EQ(run(40, click(5, kReynoldsUp) + click(15, l.file) + click(20, l.item_save)), 0);
  const std::vector<std::string> w = words_of(lines_of(slurp(data / "Airfoils" / "n.afl")).at(3));
  EXPECT_EQ(std::stod(w.at(0)), 14.5);
  EXPECT_EQ(at_offset<int32_t>(prefs_file(), 5 + offsetof(foil_set_struct, foil_mod)), 0);
}

TEST_F(WingshaperProgram, TheSaveQuestionOfNewKeepsEverythingOnCancel)
{
  const layout_t l = layout(data, prefs);
  ASSERT_GT(l.nuke_dx, 0);
  ASSERT_EQ(run(120, save_as(5, l, {'Q'})), 0);
  const std::string saved = slurp(data / "Airfoils" / "q.afl");
  const place discard = {l.nuke_x + 80, l.nuke_y + 25}, cancel = {l.nuke_x + l.nuke_dx - 80, l.nuke_y + 25};
  const std::string changed_then_new = click(5, kReynoldsUp) + click(15, l.file) + click(20, l.item_new);
  // Cancel: still changed, still the file's airfoil.
  ASSERT_EQ(run(50, changed_then_new + click(30, cancel)), 0) << slurp(data / "Error.out");
  std::string q = prefs_file();
  EXPECT_EQ(at_offset<int32_t>(q, 5 + offsetof(foil_set_struct, foil_mod)), 1);
  EXPECT_EQ(at_offset<int32_t>(q, 5 + offsetof(foil_set_struct, has_path)), 1);
  EXPECT_EQ(std::string(q.data() + 5 + offsetof(foil_set_struct, foil_name)), "q.afl");
  EXPECT_EQ(slurp(data / "Airfoils" / "q.afl"), saved);
  // Discard: the new airfoil, nothing written.
  ASSERT_EQ(run(50, changed_then_new + click(30, discard)), 0) << slurp(data / "Error.out");
  q = prefs_file();
  EXPECT_EQ(at_offset<int32_t>(q, 5 + offsetof(foil_set_struct, foil_mod)), 0);
  EXPECT_EQ(at_offset<int32_t>(q, 5 + offsetof(foil_set_struct, has_path)), 0);
  EXPECT_EQ(std::string(q.data() + 5 + offsetof(foil_set_struct, foil_name)), "Untitled.afl");
  EXPECT_EQ(slurp(data / "Airfoils" / "q.afl"), saved);
}

TEST_F(WingshaperProgram, ARememberedFileThatIsGoneIsForgotten)
{
  const layout_t l = layout(data, prefs);
  ASSERT_EQ(run(120, save_as(5, l, {'G'})), 0);
  ASSERT_EQ(at_offset<int32_t>(prefs_file(), 5 + offsetof(foil_set_struct, has_path)), 1);
  fs::remove(data / "Airfoils" / "g.afl");
  // Save now asks for a name (nothing typed, the frames run out), so no
  // file appears at the old place.
  ASSERT_EQ(run(30, click(5, l.file) + click(10, l.item_save)), 0);
  EXPECT_FALSE(fs::exists(data / "Airfoils" / "g.afl"));
  EXPECT_EQ(at_offset<int32_t>(prefs_file(), 5 + offsetof(foil_set_struct, has_path)), 0);
}

// What a save killed midway leaves: the temporary beside the file, from
// before the start.  The next start removes it with one line each; a file
// of another form and a temporary newer than the start stay.
TEST_F(WingshaperProgram, TheStartRemovesTheTemporariesOfInterruptedSaves)
{
  const fs::path dir = data / "Airfoils";
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
  for (const char* n : {"g.afl.Ab12Cd", "NACA 1.afl.x0y9z8"}) {
    spit(dir / n, "I\n650 version\n");
    fs::last_write_time(dir / n, old);
  }
  spit(dir / "notes.txt", "kept");
  fs::last_write_time(dir / "notes.txt", old);
  spit(dir / "young.afl.abcdef", "kept");
  fs::last_write_time(dir / "young.afl.abcdef", later);
  ASSERT_EQ(run(5, ""), 0);
  EXPECT_FALSE(fs::exists(dir / "g.afl.Ab12Cd"));
  EXPECT_FALSE(fs::exists(dir / "NACA 1.afl.x0y9z8"));
  EXPECT_TRUE(fs::exists(dir / "notes.txt"));
  EXPECT_TRUE(fs::exists(dir / "young.afl.abcdef"));
  const std::string err = slurp(data / "Error.out");
  int lines = 0;
  for (const std::string& l : lines_of(err))
    if (l.find("the temporary file of a save that was interrupted") != std::string::npos) lines++;
  EXPECT_EQ(lines, 2) << err;
  EXPECT_NE(err.find("g.afl.Ab12Cd"), std::string::npos) << err;
}

// A damaged airfoil, remembered from the last run or chosen with Open (its
// row clicked twice in the real open dialog, which lists the folder with its
// middle entry selected and has no field to type a name in): the alert
// names the file, and neither Save nor Quit writes over it.  At the start a
// new airfoil takes its place and Save asks for a name; after Open the
// airfoil being edited stays, and Save writes its own file.
TEST_F(WingshaperProgram, ADamagedAirfoilRememberedOrOpenedIsToldAndNotSavedOver)
{
  const layout_t l = layout(data, prefs);
  ASSERT_GT(l.item_open.x, 0);
  ASSERT_EQ(run(120, save_as(5, l, {'G'})), 0);
  const fs::path g = data / "Airfoils" / "g.afl", bad = data / "Airfoils" / "bad.afl";
  const std::string sound = slurp(g), remembered = slurp(prefs / "Avsuite 6 Wingshaper.prf");
  ASSERT_GT(sound.size(), 100u);
  std::string random(3000, 0);
  noise(random.data(), random.size(), 5);
  std::string no_number = sound;
  no_number.replace(no_number.find("alpha cl cd cm:") + 16, 6, "-x80.0");
  const struct { const char* what; std::string bytes; } damage[] = {
      {"zero length", ""},
      {"random bytes", random},
      {"cut short", sound.substr(0, sound.size() / 2)},
      {"a value that is no number", no_number},
  };
  // "bad.afl" sorts before "g.afl": the dialog selects g.afl, the second of
  // two, and bad.afl's row is the one above (10 units higher).
  const place bad_row = {l.dialog_x + 28 + 100, l.dialog_y + 168 + 10};
  // One click selects it (its row is then the middle one), a second opens it.
  const place bad_selected = {bad_row.x, bad_row.y - 10};
  const std::string opened =
      click(5, l.file) + click(10, l.item_open) + click(20, bad_row) + click(23, bad_selected) + click(30, l.file) + click(35, l.item_save);
  for (const bool at_start : {true, false})
    for (const auto& c : damage) {
      SCOPED_TRACE(std::string(c.what) + (at_start ? ", remembered" : ", opened"));
      const fs::path f = at_start ? g : bad;
      spit(prefs / "Avsuite 6 Wingshaper.prf", remembered);
      spit(g, sound);
      spit(f, c.bytes);
      ASSERT_EQ(run(50, at_start ? click(5, l.file) + click(10, l.item_save) : opened), 0) << slurp(d / "out.txt");
      const std::string said = slurp(data / "Error.out");
      if (at_start) {
        EXPECT_NE(said.find("I could not open the airfoil you were editing last time!\n" + f.string() + "\n"),
                  std::string::npos) << said;
        EXPECT_NE(said.find("A new airfoil is open in its place"), std::string::npos);
        EXPECT_EQ(at_offset<int32_t>(prefs_file(), 5 + offsetof(foil_set_struct, has_path)), 0);
      } else {
        EXPECT_NE(said.find("I could not open this airfoil!\n" + f.string() + "\n"), std::string::npos) << said;
        EXPECT_NE(said.find("The airfoil you were editing is still open."), std::string::npos);
        const std::string q = prefs_file();
        EXPECT_EQ(std::string(q.data() + 5 + offsetof(foil_set_struct, foil_path)), g.string());
        EXPECT_EQ(slurp(g), sound) << "Save wrote the airfoil being edited to its own file";
      }
      EXPECT_EQ(slurp(f), c.bytes) << "not saved over";
      EXPECT_TRUE(save_temporaries({g.parent_path()}).empty());
      fs::remove(bad);
    }
}

// A save killed with SIGKILL between its temporary and the rename: the
// airfoil file is as it was before the save, and the next start removes
// the temporary with one line in "Error.out".  The same edit and Save left
// to finish does change the file, so the kill is what kept it.
TEST_F(WingshaperProgram, ASaveKilledMidwayKeepsTheFileAndTheNextStartRemovesItsTemporary)
{
  const layout_t l = layout(data, prefs);
  ASSERT_EQ(run(120, save_as(5, l, {'G'})), 0);
  const fs::path g = data / "Airfoils" / "g.afl";
  const std::string before = slurp(g);
  ASSERT_EQ(lines_of(before).size(), 726u);
  const std::string edit_and_save = click(5, kReynoldsUp) + click(15, l.file) + click(20, l.item_save);
  spit(d / "script.txt", edit_and_save);
  const killed_save k = run_killed_in_save({AV_WINGSHAPER_EXE, "--data", data.string(), "--prefs", prefs.string(),
                                            "--fixed-dt", "0.02", "--frames", "60", "--events",
                                            (d / "script.txt").string()},
                                           {g.parent_path()}, d / "out.txt");
  ASSERT_TRUE(k.killed) << "no save seen; exit " << k.status << slurp(data / "Error.out");
  EXPECT_EQ(k.temporary.filename().string().rfind("g.afl.", 0), 0u) << k.temporary;
  EXPECT_EQ(slurp(g), before) << "the old file whole";

  ASSERT_EQ(run(5, ""), 0) << slurp(data / "Error.out");
  const std::string said = slurp(data / "Error.out");
  EXPECT_FALSE(fs::exists(k.temporary));
  EXPECT_TRUE(save_temporaries({g.parent_path()}).empty());
  int removed = 0;
  for (const std::string& line : lines_of(said))
    if (line.find("the temporary file of a save that was interrupted") != std::string::npos) removed++;
  EXPECT_EQ(removed, 1) << said;
  EXPECT_NE(said.find("Removed \"" + k.temporary.string() + "\""), std::string::npos) << said;
  EXPECT_EQ(said.find("could not open"), std::string::npos) << said;
  EXPECT_EQ(slurp(g), before);

  ASSERT_EQ(run(40, edit_and_save), 0) << slurp(data / "Error.out");
  EXPECT_NE(slurp(g), before) << "the edit reaches the file when the save is let finish";
  EXPECT_TRUE(save_temporaries({g.parent_path()}).empty());
}

// Told to end by the system (SIGTERM, twice 10 ms apart) with the airfoil changed, nobody
// answers the save question: the changes go to "g (recovered).afl" beside
// the file, which stays as it was, and a line in "Error.out" says where.
TEST_F(WingshaperProgram, SigtermKeepsTheChangesInARecoveryCopyBesideTheFile)
{
  const layout_t l = layout(data, prefs);
  ASSERT_EQ(run(120, save_as(5, l, {'G'})), 0);
  const fs::path g = data / "Airfoils" / "g.afl", copy = data / "Airfoils" / "g (recovered).afl";
  const std::string before = slurp(g);
  spit(d / "script.txt", click(5, kReynoldsUp));
  fs::remove(data / "Error.out");
  EXPECT_EQ(run_until_sigterm({AV_WINGSHAPER_EXE, "--data", data.string(), "--prefs", prefs.string(), "--fixed-dt",
                               "0.02", "--frames", "1000000", "--events", (d / "script.txt").string()},
                              d / "out.txt", data / "Error.out", 8, 240, 2),
            0) << slurp(d / "out.txt");
  EXPECT_EQ(slurp(g), before) << "the file left as it was";
  const std::vector<std::string> kept = lines_of(slurp(copy));
  ASSERT_EQ(kept.size(), 726u) << slurp(data / "Error.out");
  EXPECT_EQ(std::stod(words_of(kept[3]).at(0)), 14.5) << "the changed Reynolds number is in the copy";
  EXPECT_NE(slurp(data / "Error.out").find("Told to end by the system: the changes to g.afl are kept in \"" +
                                           copy.string() + "\"; g.afl is left as it was.\n"),
            std::string::npos) << slurp(data / "Error.out");
  EXPECT_TRUE(save_temporaries({g.parent_path()}).empty());
  EXPECT_EQ(std::string(prefs_file().data() + 5 + offsetof(foil_set_struct, foil_path)), g.string())
      << "the file remembered, not the copy";
}

// SIGTERM after each kind of change keeps a recovery copy: a value of each
// group of fields (section, lift, drag, moment, the stall angles), on a
// saved airfoil and on one never saved ("Untitled (recovered).afl").
TEST_F(WingshaperProgram, SigtermAfterEachKindOfChangeKeepsARecoveryCopy)
{
  const layout_t l = layout(data, prefs);
  ASSERT_EQ(run(120, save_as(5, l, {'G'})), 0);
  const fs::path g = data / "Airfoils" / "g.afl";
  const std::string before = slurp(g), remembered = slurp(prefs / "Avsuite 6 Wingshaper.prf");
  // Each field's leftmost box, clicked above (+) or below (-) its middle.
  const struct { const char* what; place at; } kinds[] = {
      {"the section's Reynolds number", kReynoldsUp},
      {"a lift value", {223, 538}},
      {"a drag value", {63, 391}},
      {"a moment value", {143, 259}},
      {"the negative stall angle", {63, 142}},
      {"the positive stall angle", {303, 127}},
  };
  for (const bool saved : {true, false})
    for (const auto& k : kinds) {
      SCOPED_TRACE(std::string(k.what) + (saved ? ", saved airfoil" : ", new airfoil"));
      spit(g, before);
      spit(prefs / "Avsuite 6 Wingshaper.prf", remembered);
      const fs::path copy = data / "Airfoils" / (saved ? "g (recovered).afl" : "Untitled (recovered).afl");
      fs::remove(copy);
      spit(d / "script.txt", (saved ? "" : click(5, l.file) + click(10, l.item_new)) + click(20, k.at));
      fs::remove(data / "Error.out");
      EXPECT_EQ(run_until_sigterm({AV_WINGSHAPER_EXE, "--data", data.string(), "--prefs", prefs.string(),
                                   "--fixed-dt", "0.02", "--frames", "1000000", "--events",
                                   (d / "script.txt").string()},
                                  d / "out.txt", data / "Error.out", 8),
                0) << slurp(d / "out.txt");
      EXPECT_EQ(slurp(g), before) << "the file left as it was";
      ASSERT_TRUE(fs::exists(copy)) << slurp(data / "Error.out");
      EXPECT_EQ(lines_of(slurp(copy)).size(), 726u);
      if (saved) {
        EXPECT_NE(slurp(copy), before) << "the change is in the copy";
      }
      fs::remove(copy);
    }
}
