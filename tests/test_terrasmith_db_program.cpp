// The scenery editor's airport and navaid saves as the real program runs
// them from scripted clicks: airports added and saved come out in name
// order and the simulator starts on the file; navaids saved with a
// duplicate pair report it; a folder that refuses the file keeps the old
// one, names it, and Quit still asks about the airports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "WRL_PROCS.h"
#include "platform.h"
#include "killed_save.h"
#include "test_support.h"

void APPLICATION_update() { wrl_update(); }
void APPLICATION_handlekey(int kind, int code) { wrl_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { wrl_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

// The first airport has both a tower and a start, so showing it adds
// neither; the case-blind equal pair keeps its order.
const char* const kApt =
    "I\n600 Program test airports.\n\n"
    "1    300 1 1 KZED Zulu Field\n"
    "10  34.1000000 -117.2000000 08x  81.00  6000    0.0000    0.0000  100 1111111\n"
    "14  34.1010000 -117.2010000  40.00 Tower Viewpoint Location\n"
    "15  34.0990000 -117.1990000 270.00 Custom Starting Location\n"
    "\n1    500 0 0 KBB2 Bravo Field\n"
    "10  33.5000000 -118.6000000 31x 310.00  3100    0.0000    0.0000   75 3111111\n"
    "\n1    700 1 0 KAAA alpha\n"
    "10  33.2500000 -119.7500000 18C 178.00  5200    0.0000    0.0000  100 1334256\n"
    "\n1    900 0 1 KBBB bravo field\n"
    "10  33.6100000 -118.4100000 09x  92.00  2800    0.0000    0.0000   60 2111111\n"
    "99\n";
const char* const kNav =
    "I\n600 Program test navaids.\n"
    "3  34.0500000 -117.5500000   1030.0    11240   14.00 PDZ PARADISE VORTAC\n"
    "2  33.9100000 -118.3100000    112.0      278    0.00 HHR HAWTHORNE NDB\n"
    "10 33.4000000 -118.4000000      0.0        0    0.00 X10 UNKNOWN KIND\n"
    "2  33.9100000 -118.3100000    112.0      278    0.00 HHR HAWTHORNE NDB\n"
    "2  33.7000000 -117.9000000     25.0      400    0.00 ABC ALPHA BEACON\n"
    "99\n";
const char* const kFix = "I\n600 Fixes.\n99.0 999.0\n";

struct place { float x, y; };
struct layout_t { place file, edit, save_apt, save_nav, quit, airports; float nuke_x, nuke_y; };

struct TerrasmithDatabase : public ::testing::Test {
  fs::path d, data, prefs, db;
  void SetUp() override
  {
    d = fs::temp_directory_path() / ("av_terrasmith_db_" + std::to_string(getpid()));
    fs::remove_all(d);
    data = d / "data", prefs = d / "prefs", db = d / "db";
    fs::create_directories(db);
    spit(db / "apt.dat", kApt);
    spit(db / "nav.dat", kNav);
    spit(db / "fix.dat", kFix);
    make_data_folder(data);
    use_world_database(data, db);
    keep_only_aircraft(data, "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf");
    fs::create_directories(prefs);
  }
  void TearDown() override { fs::remove_all(d); }

  fs::path nav_data() const { return data / "Resources" / "Earth nav data"; }
  std::string errors() const { return slurp(data / "Error.out"); }

  // Where the menus and the save question put their items: a run in this
  // process lays them out.
  layout_t layout()
  {
    std::vector<std::string> args = {"terrasmith", "--data", data.string(), "--prefs", prefs.string(),
                                     "--frames", "2"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    layout_t l = {};
    if (plat_parse_options((int)argv.size(), argv.data(), "terrasmith") >= 0) return l;
    gdone = 0;
    wrl_winmain();
    for (int m = 0; m < MENU_MAX; m++) {
      if (mnw.menu_prnt[m] != -1) continue;
      const place title = {(mnw.menux1[m] + mnw.menux2[m]) / 2, (mnw.menuy1[m] + mnw.menuy2[m]) / 2};
      const bool file = !strcmp(mnw.menu_name[m], "File"), edit = !strcmp(mnw.menu_name[m], "Edit");
      if (file) l.file = title;
      if (edit) l.edit = title;
      if (!file && !edit) continue;
      for (int j = 0; j < ITEM_MAX; j++) {
        const place p = {mnw.itemx1[m][j] + 20, (mnw.itemy1[m][j] + mnw.itemy2[m][j]) / 2};
        switch (mnw.item_code[m][j]) {
          case 101: l.save_apt = p; break;
          case 102: l.save_nav = p; break;
          case 104: l.quit = p; break;
          case 204: l.airports = p; break;
          default: break;
        }
      }
    }
    MACIBM_startwind(997, "layout");
    l.nuke_x = mnw.win_x, l.nuke_y = mnw.win_y;
    fs::remove_all(prefs);
    fs::create_directories(prefs);
    fs::remove(data / "Error.out");
    return l;
  }

  // The program with a script; `limit` non-empty runs it under that
  // file-size limit (blocks of the shell's ulimit), the signal ignored so a
  // refused write is an error, not the end.
  int run(int frames, const std::string& script, const std::string& limit = "")
  {
    spit(d / "script.txt", script);
    std::string cmd = "'" AV_TERRASMITH_EXE "' --data '" + data.string() + "' --prefs '" + prefs.string() +
                      "' --fixed-dt 0.02 --frames " + std::to_string(frames) + " --events '" +
                      (d / "script.txt").string() + "' >'" + (d / "out.txt").string() + "' 2>&1 </dev/null";
    if (!limit.empty()) cmd = "trap '' XFSZ; ulimit -f " + limit + "; exec " + cmd;
    const int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
};

std::string click(int frame, place p)
{
  char s[200];
  snprintf(s, sizeof s, "%d move %g %g\n%d press %g %g\n%d release %g %g\n", frame, p.x, p.y, frame + 1, p.x,
           p.y, frame + 2, p.x, p.y);
  return s;
}

std::string menu(int frame, place title, place item) { return click(frame, title) + click(frame + 5, item); }

std::vector<std::string> lines(const std::string& s)
{
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = s.find('\n', start)) != std::string::npos; start = p + 1) out.push_back(s.substr(start, p - start));
  if (start < s.size()) out.push_back(s.substr(start));
  return out;
}

int count_of(const std::string& s, const std::string& what)
{
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) n++;
  return n;
}

const place kAddAirport = {80, 120}, kAddRunway = {80, 90};

}  // namespace

TEST_F(TerrasmithDatabase, AddedAirportsAreSavedInNameOrderAndTheSimulatorStartsOnThem)
{
  const layout_t l = layout();
  ASSERT_GT(l.airports.x, 0) << errors();
  ASSERT_GT(l.save_apt.x, 0);
  // Airport mode; two airports added at the selection (the second before
  // the first), a runway added to the second; saved.
  const std::string script = menu(5, l.edit, l.airports) + click(20, kAddAirport) + click(30, kAddAirport) +
                             click(40, kAddRunway) + menu(50, l.file, l.save_apt);
  ASSERT_EQ(run(70, script), 0) << errors() << slurp(d / "out.txt");
  const std::string text = slurp(nav_data() / "apt.dat");
  const std::vector<std::string> ls = lines(text);
  ASSERT_GT(ls.size(), 4u) << text;
  EXPECT_EQ(ls[0], "I");
  EXPECT_EQ(ls[1], "600 Program test airports.");
  EXPECT_EQ(ls.back(), "99");

  // Each airport: a blank line, its "1" line, its runways, then 14 and 15
  // where it has them.
  struct seen { std::string name; int rwys = 0, towers = 0, starts = 0; };
  std::vector<seen> apts;
  for (size_t k = 2; k + 1 < ls.size(); k++) {
    const std::string& s = ls[k];
    if (s.rfind("1 ", 0) == 0) {
      EXPECT_EQ(ls[k - 1], "") << "a blank line before airport line " << k;
      // The name: the rest of the line after code, elevation, the two
      // flags and the identifier.
      std::istringstream in(s);
      std::string skip;
      for (int field = 0; field < 5; field++) in >> skip;
      std::string name;
      std::getline(in, name);
      seen a;
      a.name = name.substr(name.find_first_not_of(' '));
      apts.push_back(a);
    } else if (!apts.empty()) {
      if (s.rfind("10 ", 0) == 0) apts.back().rwys++;
      if (s.rfind("14 ", 0) == 0) apts.back().towers++;
      if (s.rfind("15 ", 0) == 0) apts.back().starts++;
    }
  }
  struct { const char* name; int rwys, towers, starts; } want[] = {
      {"alpha", 1, 0, 0},      {"Bravo Field", 1, 0, 0}, {"bravo field", 1, 0, 0},
      {"Untitled", 2, 1, 1},   {"Untitled", 1, 1, 1},    {"Zulu Field", 1, 1, 1}};
  ASSERT_EQ(apts.size(), 6u) << text;
  for (int k = 0; k < 6; k++) {
    EXPECT_EQ(apts[k].name, want[k].name) << k << "\n" << text;
    EXPECT_EQ(apts[k].rwys, want[k].rwys) << k;
    EXPECT_EQ(apts[k].towers, want[k].towers) << k;
    EXPECT_EQ(apts[k].starts, want[k].starts) << k;
  }
  // The new runways: 2000 x 100 on surface 112; shown as taxiways they
  // have no slope indicators or approach lights.
  EXPECT_EQ(count_of(text, " xxx   0.00  2000    0.0000    0.0000  100 1121121\n"), 3) << text;

  // The simulator reads the file with no alert.
  fs::remove(data / "Error.out");
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" + prefs.string() +
                          "' --frames 3 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << errors();
  EXPECT_EQ(errors().find("apt"), std::string::npos) << errors();
  EXPECT_EQ(errors().find("File-scanning error!"), std::string::npos) << errors();
}

TEST_F(TerrasmithDatabase, SavedNavaidsReportTheirDuplicatePairAndLeaveOutOtherTypes)
{
  const layout_t l = layout();
  ASSERT_GT(l.save_nav.x, 0) << errors();
  ASSERT_EQ(run(30, menu(5, l.file, l.save_nav)), 0) << errors();
  const std::string e = errors();
  EXPECT_EQ(count_of(e, "duplicate NAVAID ID HHR found! (type=2, nav_frq=278, nav_name=HAWTHORNE NDB)\n"), 1) << e;
  EXPECT_EQ(count_of(e, "duplicate NAVAID ID"), 1) << e;
  EXPECT_NE(e.find("Found duplicate NAVAIDs!"), std::string::npos) << e;
  const std::vector<std::string> ls = lines(slurp(nav_data() / "nav.dat"));
  ASSERT_EQ(ls.size(), 2u + 5u);
  EXPECT_EQ(ls[2].substr(ls[2].size() - 12), "ALPHA BEACON");
  EXPECT_EQ(ls[3].substr(ls[3].size() - 13), "HAWTHORNE NDB");
  EXPECT_EQ(ls[4].substr(ls[4].size() - 13), "HAWTHORNE NDB") << "both copies written";
  EXPECT_EQ(ls[5].substr(ls[5].size() - 15), "PARADISE VORTAC");
  EXPECT_EQ(ls[6], "99");
}

TEST_F(TerrasmithDatabase, AFolderThatRefusesTheFileKeepsTheOldOneAndQuitStillAsks)
{
  // A database far larger than the limit allows (64 blocks: 32 or 64 kB,
  // room for the report of the start and the alerts).
  std::string big = "I\n600 Big airports.\n";
  for (int a = 0; a < 1500; a++)
    big += "\n1    100 0 0 B" + std::to_string(100 + a) + " Big Field " + std::to_string(a) +
           "\n10  33.5000000 -118.5000000 09x  90.00  3000    0.0000    0.0000   75 1111111\n";
  big += "99\n";
  fs::remove(db / "apt.dat");
  spit(db / "apt.dat", big);
  const layout_t l = layout();
  ASSERT_GT(l.quit.x, 0) << errors();
  const std::string old = slurp(nav_data() / "apt.dat");
  ASSERT_EQ(old, big);
  // An airport added; Save Airports; then Quit, whose question is answered
  // Save: refused again, so the editor stays.
  const place save_in_question = {l.nuke_x + 80, l.nuke_y + 60};
  const std::string script = menu(5, l.edit, l.airports) + click(20, kAddAirport) +
                             menu(30, l.file, l.save_apt) + menu(45, l.file, l.quit) +
                             click(60, save_in_question);
  EXPECT_EQ(run(80, script, "64"), 0) << errors() << slurp(d / "out.txt");
  EXPECT_EQ(slurp(nav_data() / "apt.dat"), old) << "the old file is whole";
  const std::string e = errors();
  EXPECT_EQ(count_of(e, "I could not save the file!"), 2) << e;
  EXPECT_EQ(count_of(e, (nav_data() / "apt.dat").string() + "\n"), 2)
      << "the menu's save and the question's\n" << e;
  int files = 0;
  for (const auto& f : fs::directory_iterator(nav_data())) files += f.path().filename().string().rfind("apt.dat", 0) == 0;
  EXPECT_EQ(files, 1) << "no temporary left";
}

// Told to end by the system (SIGTERM) with an airport added, nobody answers
// the save question: the airports go to "apt (recovered).dat" beside the
// database, which stays as it was, and a line in "Error.out" says where.
TEST_F(TerrasmithDatabase, SigtermKeepsTheAirportsInARecoveryCopyBesideTheDatabase)
{
  const layout_t l = layout();
  ASSERT_GT(l.airports.x, 0) << errors();
  spit(d / "script.txt", menu(5, l.edit, l.airports) + click(20, kAddAirport));
  EXPECT_EQ(run_until_sigterm({AV_TERRASMITH_EXE, "--data", data.string(), "--prefs", prefs.string(), "--fixed-dt",
                               "0.02", "--frames", "1000000", "--events", (d / "script.txt").string()},
                              d / "out.txt", data / "Error.out", 8),
            0) << slurp(d / "out.txt");
  EXPECT_EQ(slurp(nav_data() / "apt.dat"), kApt) << "the database left as it was";
  const fs::path copy = nav_data() / "apt (recovered).dat";
  const std::string kept = slurp(copy);
  EXPECT_EQ(count_of(kept, "\n1 "), count_of(std::string("\n") + kApt, "\n1 ") + 1) << kept;
  EXPECT_NE(kept.find(" Untitled\n"), std::string::npos) << kept;
  EXPECT_NE(errors().find("Told to end by the system: the changes to apt.dat are kept in \"" + copy.string() +
                          "\"; apt.dat is left as it was.\n"),
            std::string::npos) << errors();
  EXPECT_FALSE(fs::exists(nav_data() / "nav (recovered).dat")) << "the navaids were not changed";
}
