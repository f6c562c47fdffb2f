// The aircraft editor as a real program, driven by scripted input: New and
// Save As write a version-626 file under the name typed (case kept, the
// extension forced), Quit writes the preference file that the next start
// reads, a missing instrument bitmap ends the start-up, the save question
// answers by its buttons, and a save that cannot complete keeps the old file;
// a damaged aircraft remembered or opened is named and never saved over; a
// save killed midway keeps the file, and SIGTERM keeps the changes in a
// recovery copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "P_UPDATE.h"
#include "platform.h"
#include "test_support.h"
#include "own_x_server.h"
#include "killed_save.h"

void APPLICATION_update() { pln_update(); }
void APPLICATION_handlekey(int kind, int code) { pln_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { pln_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

// A 24-bit BMP of w x h pixels.
std::string bmp(int w, int h)
{
  const int row = (w * 3 + 3) & ~3, size = 54 + row * h;
  std::string b(size, '\0');
  auto put = [&](int off, int v, int n) {
    for (int k = 0; k < n; k++) b[off + k] = (char)((v >> (8 * k)) & 0xff);
  };
  b[0] = 'B', b[1] = 'M';
  put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, w, 4), put(22, h, 4);
  put(26, 1, 2), put(28, 24, 2);
  for (int i = 54; i < size; i++) b[i] = (char)(i * 7);
  return b;
}

struct Airwright : public ::testing::Test {
  fs::path d, data, prefs;
  void SetUp() override
  {
    d = fs::temp_directory_path() / ("av_airwright_" + std::to_string(getpid()));
    fs::remove_all(d);
    data = d / "data";
    prefs = d / "prefs";
    make_data_folder(data);
    fs::remove(data / "Aircraft");
    fs::create_directories(data / "Aircraft");
    fs::create_directories(prefs);
    // Resources of links, with a bitmaps folder of links and every instrument.
    const fs::path res = data / "Resources", built = fs::path(AV_DATA_DIR) / "Resources";
    fs::remove(res);
    fs::create_directories(res / "bitmaps");
    for (const auto& e : fs::directory_iterator(built))
      if (e.path().filename() != "bitmaps") fs::create_symlink(e.path(), res / e.path().filename());
    for (const auto& e : fs::directory_iterator(built / "bitmaps"))
      if (e.path().filename() != "cockpit")
        fs::create_symlink(e.path(), res / "bitmaps" / e.path().filename());
    for (int t = 0; t < INS_TYPES; t++) spit(instrument(t), bmp(8 << (t % 3), 4 << (t % 2)));
  }
  void TearDown() override { fs::remove_all(d); }

  fs::path instrument(int t) const
  {
    std::string n = ins_path[t];
    for (char& c : n)
      if (c == ':') c = '/';
    return data / "Resources" / "bitmaps" / (n + ".BMP");
  }

  // The real program; its exit status.
  int run(int frames, const std::string& script, const std::string& limit = "")
  {
    std::string cmd = limit + "'" AV_AIRWRIGHT_EXE "' --data '" + data.string() + "' --prefs '" +
                      prefs.string() + "' --fixed-dt 0.02 --frames " + std::to_string(frames);
    if (!script.empty()) {
      spit(d / "script.txt", script);
      cmd += " --events '" + (d / "script.txt").string() + "'";
    }
    cmd += " >'" + (d / "out.txt").string() + "' 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
};

// Where the editor's menus put an item: a run in this process lays them out.
struct place { float x, y; };
struct window_place { float x, y, dy; };   // lower-left corner and height of an editing window
struct layout_t {
  place file, item_new, item_save_as, item_save;
  float nuke_x, nuke_y, nuke_dx;
  float dialog_x, dialog_y;            // lower-left corner of the open dialog
  place standard;                      // the menu of the general windows
  std::map<int, place> standard_items; // by command code
  std::map<int, window_place> windows;
  std::map<int, std::pair<place, place>> items;   // by command code: its menu's title, the item
};

layout_t layout(const fs::path& data, const fs::path& prefs)
{
  std::vector<std::string> args = {"airwright", "--data", data.string(), "--prefs",
                                   prefs.string(), "--frames", "2"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  layout_t l = {};
  if (plat_parse_options((int)argv.size(), argv.data(), "airwright") >= 0) return l;
  gdone = 0;
  pln_winmain();
  int m = -1;
  for (int k = 0; k < MENU_MAX && m < 0; k++)
    if (mnw.menu_prnt[k] == -1 && !strcmp(mnw.menu_name[k], "File")) m = k;
  if (m < 0) return l;
  l.file = {(mnw.menux1[m] + mnw.menux2[m]) / 2, (mnw.menuy1[m] + mnw.menuy2[m]) / 2};
  for (int j = 0; j < ITEM_MAX; j++) {
    place p = {mnw.itemx1[m][j] + 20, (mnw.itemy1[m][j] + mnw.itemy2[m][j]) / 2};
    if (mnw.item_code[m][j] == 100) l.item_new = p;
    if (mnw.item_code[m][j] == 103) l.item_save_as = p;
    if (mnw.item_code[m][j] == 102) l.item_save = p;
  }
  for (int k = 0; k < MENU_MAX; k++) {
    if (mnw.menu_prnt[k] != -1 || strcmp(mnw.menu_name[k], "Standard")) continue;
    l.standard = {(mnw.menux1[k] + mnw.menux2[k]) / 2, (mnw.menuy1[k] + mnw.menuy2[k]) / 2};
    for (int j = 0; j < ITEM_MAX; j++)
      if (mnw.item_name[k][j][0])
        l.standard_items[mnw.item_code[k][j]] = {mnw.itemx1[k][j] + 20,
                                                 (mnw.itemy1[k][j] + mnw.itemy2[k][j]) / 2};
  }
  for (int k = 0; k < MENU_MAX; k++) {
    if (mnw.menu_prnt[k] != -1 || !mnw.menu_name[k][0]) continue;
    const place title = {(mnw.menux1[k] + mnw.menux2[k]) / 2, (mnw.menuy1[k] + mnw.menuy2[k]) / 2};
    for (int j = 0; j < ITEM_MAX; j++)
      if (mnw.item_name[k][j][0] && !l.items.count(mnw.item_code[k][j]))
        l.items[mnw.item_code[k][j]] = {title, {mnw.itemx1[k][j] + 20, (mnw.itemy1[k][j] + mnw.itemy2[k][j]) / 2}};
  }
  for (int w : {200, 201, 206, 207, 208, 220, 237, 600}) {
    MACIBM_startwind(w, "layout");
    l.windows[w] = {mnw.win_x, mnw.win_y, mnw.win_dy};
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

// Menu, then item, then a name typed and Return.
std::string save_as(int f, const layout_t& l, const std::vector<int>& keys)
{
  std::string s = click(f, l.file) + click(f + 5, l.item_save_as);
  int k = f + 12;
  for (int vk : keys) s += key(k, vk), k += 3;
  return s + key(k, 0x0d);
}

// A command from the menu bar: its title, then the item.
std::string command(int frame, const layout_t& l, int code)
{
  const auto& m = l.items.at(code);
  return click(frame, m.first) + click(frame + 5, m.second);
}

}  // namespace

TEST_F(Airwright, NewAndSaveAsWriteTheNamedFileAndQuitWritesThePreferences)
{
  const layout_t l = layout(data, prefs);
  ASSERT_GT(l.file.x, 0) << slurp(data / "Error.out");
  ASSERT_GT(l.item_save_as.x, 0);
  // New, then Save As "x".
  ASSERT_EQ(run(60, click(5, l.file) + click(10, l.item_new) + save_as(20, l, {'X'})), 0)
      << slurp(data / "Error.out") << slurp(d / "out.txt");
  const std::string x = slurp(data / "Aircraft" / "x.acf");
  ASSERT_EQ(x.size(), 454985u);
  EXPECT_EQ(x.substr(0, 5), std::string("i\x72\x02\x00\x00", 5));
  const std::string p = slurp(prefs / "Avsuite 6 Airwright.prf");
  ASSERT_EQ(p.size(), 40837u);
  EXPECT_EQ(p.substr(0, 5), std::string("i\x80\x02\x00\x00", 5));
  EXPECT_EQ(std::string(p.data() + 5 + 500 * 8), data.string() + "/Aircraft/x.acf")
      << "the path remembered";
  EXPECT_EQ(at_offset<int32_t>(p, 5 + offsetof(pln_set_struct, acf_mod)), 0);

  // "z.txt" gets the extension; "y.ACF" keeps its case and no second one.
  // Each from a fresh start, so the dialog offers no name to add to.
  fs::remove(prefs / "Avsuite 6 Airwright.prf");
  ASSERT_EQ(run(60, save_as(5, l, {'Z', 0xbe, 'T', 'X', 'T'})), 0) << slurp(data / "Error.out");
  EXPECT_TRUE(fs::exists(data / "Aircraft" / "z.txt.acf"));
  // A name typed with the extension in capitals (Shift held over "ACF")
  // gets no second one and keeps its case on disk and in the path.
  std::string typed = click(5, l.file) + click(10, l.item_save_as) + key(17, 'Y') + key(20, 0xbe) +
                      "23 keydown 16\n" + key(24, 'A') + key(27, 'C') + key(30, 'F') + "33 keyup 16\n" +
                      key(35, 0x0d);
  fs::remove(prefs / "Avsuite 6 Airwright.prf");
  ASSERT_EQ(run(60, typed), 0) << slurp(data / "Error.out");
  EXPECT_TRUE(fs::exists(data / "Aircraft" / "y.ACF"));
  EXPECT_FALSE(fs::exists(data / "Aircraft" / "y.acf")) << "written in the case typed";
  EXPECT_FALSE(fs::exists(data / "Aircraft" / "y.ACF.acf"));
  const std::string py = slurp(prefs / "Avsuite 6 Airwright.prf");
  EXPECT_EQ(std::string(py.data() + 5 + 500 * 8), data.string() + "/Aircraft/y.ACF");
  // The next start reopens it from the remembered path: a description put
  // into the file is what a plain Save writes back.
  std::string y = slurp(data / "Aircraft" / "y.ACF");
  ASSERT_EQ(y.size(), 454985u);
  const char* mark = "typed in capitals";
  memcpy(&y[5 + offsetof(acft_struct, descrip)], mark, strlen(mark) + 1);
  spit(data / "Aircraft" / "y.ACF", y);
  fs::remove(data / "Error.out");
  ASSERT_EQ(run(30, click(5, l.file) + click(10, l.item_save)), 0) << slurp(data / "Error.out");
  EXPECT_EQ(slurp(data / "Error.out").find("could not open"), std::string::npos);
  const std::string y2 = slurp(data / "Aircraft" / "y.ACF");
  ASSERT_EQ(y2.size(), 454985u);
  EXPECT_STREQ(y2.data() + 5 + offsetof(acft_struct, descrip), mark);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(data / "Aircraft")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"x.acf", "y.ACF", "z.txt.acf"})) << "no temporary left";
}

// A new aircraft as the editor makes it passes the editor's own design
// check: New and Save As write it with no warning in "Error.out", and the
// simulator's reader takes it.
TEST_F(Airwright, ANewAircraftIsSavedWithNoWarning)
{
  const layout_t l = layout(data, prefs);
  ASSERT_GT(l.item_new.x, 0);
  fs::remove(data / "Error.out");
  ASSERT_EQ(run(60, click(5, l.file) + click(10, l.item_new) + save_as(20, l, {'N'})), 0)
      << slurp(data / "Error.out") << slurp(d / "out.txt");
  ASSERT_EQ(slurp(data / "Aircraft" / "n.acf").size(), 454985u);
  const std::string said = slurp(data / "Error.out");
  EXPECT_EQ(said.find("I WILL SAVE THE FILE THIS TIME"), std::string::npos) << said;
  EXPECT_EQ(said.find("You entered"), std::string::npos) << said;
}

TEST_F(Airwright, TheViewIsRestoredFromThePreferences)
{
  // The view as a first start leaves it, then turned and panned by the
  // keys before Quit: it comes back at the next start.
  auto view = [&] {
    const std::string p = slurp(prefs / "Avsuite 6 Airwright.prf");
    EXPECT_EQ(p.size(), 40837u);
    if (p.size() != 40837u) return std::vector<float>{};
    std::vector<float> v;
    for (size_t m : {offsetof(pln_set_struct, x), offsetof(pln_set_struct, y), offsetof(pln_set_struct, psi),
                     offsetof(pln_set_struct, phi)})
      v.push_back(at_offset<float>(p, 5 + m));
    return v;
  };
  ASSERT_EQ(run(3, ""), 0) << slurp(data / "Error.out");
  const std::vector<float> first = view();
  ASSERT_EQ(first.size(), 4u);
  fs::remove(prefs / "Avsuite 6 Airwright.prf");
  ASSERT_EQ(run(30, key(5, 'A') + key(8, 'A') + key(11, 'W') + key(14, 0x27) + key(17, 0x26)), 0)
      << slurp(data / "Error.out");
  const std::vector<float> turned = view();
  ASSERT_EQ(turned.size(), 4u);
  for (int k = 0; k < 4; k++) EXPECT_NE(turned[k], first[k]) << "x, y, psi, phi: " << k;
  ASSERT_EQ(run(3, ""), 0);
  EXPECT_EQ(view(), turned);
}

TEST_F(Airwright, AMissingInstrumentEndsTheStartUp)
{
  fs::remove(instrument(123));
  EXPECT_EQ(run(5, ""), 1);
  const std::string e = slurp(data / "Error.out");
  EXPECT_NE(e.find("I could not find an instrument!"), std::string::npos) << e;
  EXPECT_NE(e.find("I need this instrument:"), std::string::npos);
  EXPECT_NE(e.find(ins_path[123]), std::string::npos);
}

TEST_F(Airwright, TheSaveQuestionAnswersByItsButtons)
{
  const layout_t l = layout(data, prefs);
  ASSERT_GT(l.nuke_dx, 0);
  const place save = {l.nuke_x + 80, l.nuke_y + 60}, discard = {l.nuke_x + 80, l.nuke_y + 25},
              cancel = {l.nuke_x + l.nuke_dx - 80, l.nuke_y + 25};
  // F1 fairs the fuselage and marks the aircraft changed; then New.
  const std::string changed_then_new = key(5, 0x70) + click(10, l.file) + click(15, l.item_new);
  struct { place button; int acf_mod; } rows[] = {{cancel, 1}, {discard, 0}};
  for (auto& r : rows) {
    ASSERT_EQ(run(50, changed_then_new + click(25, r.button)), 0) << slurp(data / "Error.out");
    const std::string p = slurp(prefs / "Avsuite 6 Airwright.prf");
    ASSERT_EQ(p.size(), 40837u);
    EXPECT_EQ(at_offset<int32_t>(p, 5 + offsetof(pln_set_struct, acf_mod)), r.acf_mod);
  }
  // Save: with a name already, the aircraft is written and counts as saved.
  fs::remove(prefs / "Avsuite 6 Airwright.prf");
  ASSERT_EQ(run(60, save_as(5, l, {'S'}) + key(30, 0x70) + click(35, l.file) +
                        click(40, l.item_new) + click(50, save)),
            0);
  EXPECT_EQ(slurp(data / "Aircraft" / "s.acf").size(), 454985u);
  const std::string p = slurp(prefs / "Avsuite 6 Airwright.prf");
  EXPECT_EQ(at_offset<int32_t>(p, 5 + offsetof(pln_set_struct, acf_mod)), 0);
}

// Cancel on the aircraft's question before New leaves the aircraft and the
// weapon both changed and asks nothing about the weapon: the key pressed
// next turns the view, which it would not do under a question.  Quit with
// nothing changed writes the preferences and ends at once, asking nothing.
TEST_F(Airwright, ACancelAsksNoMoreAndAQuitWithoutChangesAsksNothing)
{
  const layout_t l = layout(data, prefs);
  ASSERT_TRUE(l.items.count(105) && l.items.count(600) && l.windows.count(600));
  const place cancel = {l.nuke_x + l.nuke_dx - 80, l.nuke_y + 25}, save = {l.nuke_x + 80, l.nuke_y + 60};
  auto view_psi = [&] { return at_offset<float>(slurp(prefs / "Avsuite 6 Airwright.prf"), 5 + offsetof(pln_set_struct, psi)); };
  auto flag = [&](size_t member) { return at_offset<int32_t>(slurp(prefs / "Avsuite 6 Airwright.prf"), 5 + member); };
  ASSERT_EQ(run(3, ""), 0);
  const float psi0 = view_psi();
  fs::remove(prefs / "Avsuite 6 Airwright.prf");

  // The weapon changed by a click in its window, the aircraft by F1; New,
  // Cancel, then "a" on the aircraft view.
  const window_place& w = l.windows.at(600);
  std::string s = command(5, l, 600) + click(20, {w.x + 3, w.y + 3}) + click(25, {w.x + 15, w.y + w.dy - 10});
  s += key(35, 0x70) + click(40, l.file) + click(45, l.item_new) + click(55, cancel) + key(65, 'A');
  ASSERT_EQ(run(90, s), 0) << slurp(data / "Error.out");
  EXPECT_EQ(flag(offsetof(pln_set_struct, acf_mod)), 1);
  EXPECT_EQ(flag(offsetof(pln_set_struct, wpn_mod)), 1);
  EXPECT_FLOAT_EQ(view_psi(), fmodf(psi0 + 10, 360)) << "a question stood in the key's way";

  // Saved under a name, so that a question's Save would write it again.
  fs::remove(prefs / "Avsuite 6 Airwright.prf");
  ASSERT_EQ(run(60, save_as(5, l, {'Q'})), 0) << slurp(data / "Error.out");
  struct stat before;
  ASSERT_EQ(stat((data / "Aircraft" / "q.acf").c_str(), &before), 0);
  // "a", Quit; then where a question's Save button would be, then F1, which
  // would mark the aircraft changed had the program gone on.
  ASSERT_EQ(run(120, key(5, 'A') + command(10, l, 105) + click(40, save) + key(50, 0x70)), 0)
      << slurp(data / "Error.out");
  const std::string written = slurp(prefs / "Avsuite 6 Airwright.prf");
  ASSERT_EQ(written.size(), 40837u);
  EXPECT_EQ(written.substr(0, 5), std::string("i\x80\x02\x00\x00", 5));
  EXPECT_FLOAT_EQ(view_psi(), fmodf(psi0 + 10, 360)) << "the view at Quit";
  EXPECT_EQ(flag(offsetof(pln_set_struct, acf_mod)), 0) << "the program ran on past Quit";
  struct stat after;
  ASSERT_EQ(stat((data / "Aircraft" / "q.acf").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "a question asked and answered Save";
}

TEST_F(Airwright, ASaveThatCannotCompleteKeepsTheOldFile)
{
  const layout_t l = layout(data, prefs);
  ASSERT_EQ(run(60, save_as(5, l, {'K'})), 0);
  const std::string old = slurp(data / "Aircraft" / "k.acf");
  ASSERT_EQ(old.size(), 454985u);
  // Changed, then saved under a file-size limit below the aircraft's size.
  const std::string script = key(5, 0x70) + click(10, l.file) + click(15, l.item_save);
  EXPECT_EQ(run(40, script, "trap '' XFSZ; ulimit -f 200; "), 0) << slurp(d / "out.txt");
  EXPECT_EQ(slurp(data / "Aircraft" / "k.acf"), old);
  EXPECT_NE(slurp(data / "Error.out").find("I could not save the file!"), std::string::npos);
  for (const auto& e : fs::directory_iterator(data / "Aircraft"))
    EXPECT_EQ(e.path().filename().string(), "k.acf");
}

namespace {

// A click at (x, y) of window w, in window units.
std::string click_in(int frame, const layout_t& l, int w, float x, float y)
{
  const window_place& p = l.windows.at(w);
  return click(frame, {p.x + x, p.y + y});
}

// Opens window w from the Standard menu at frame f, makes the clicks, closes
// the window by its close box and saves the aircraft as "w.acf".
std::string edit_and_save(const layout_t& l, int w, const std::vector<place>& clicks)
{
  std::string s = click(5, l.standard) + click(10, l.standard_items.at(w));
  int f = 20;
  for (const place& c : clicks) s += click_in(f, l, w, c.x, c.y), f += 5;
  s += click_in(f, l, w, 15, l.windows.at(w).dy - 10);
  return s + save_as(f + 10, l, {'W'});
}

}  // namespace

TEST_F(Airwright, EachWindowWritesItsFieldsIntoTheSavedFile)
{
  const layout_t l = layout(data, prefs);
  ASSERT_GT(l.standard.x, 0) << slurp(data / "Error.out");
  // Each row: the window, the digit boxes clicked (a box's upper half adds
  // its place value), the field read back and the change expected.  The
  // change of the V-speed depends on the airspeed unit, read from the file.
  struct row {
    int win;
    std::vector<place> clicks;
    size_t offset;
    float delta;
  };
  const float up = 10;
  const row rows[] = {
      // Vne (88, 215), 3 digits: the units box.
      {200, {{88 + 25, 215 + up}}, offsetof(acft_struct, Vne), 1},
      // pmax (400, 615), 7 digits 2 decimals: box 4 is whole horsepower.
      {206, {{400 + 45, 615 + up}}, offsetof(acft_struct, pmax), 1},
      // Zarm of thrust point 0 (144, 465), 4 digits 1 decimal: box 2 feet.
      {207, {{144 + 25, 465 + up}}, offsetof(acft_struct, Zarm), 1},
      // max_press_diff (175, 65), 3 digits 2 decimals: box 0, twice.
      {208, {{175 + 5, 65 + up}, {175 + 5, 65 + up}}, offsetof(acft_struct, max_press_diff), 2},
      // cgY (160, 465), 5 digits 2 decimals: box 1 is tens of feet, down.
      {237, {{160 + 15, 465 - 5}}, offsetof(acft_struct, cgY), -10},
  };
  for (const row& r : rows) {
    fs::remove(prefs / "Avsuite 6 Airwright.prf");
    fs::remove(data / "Aircraft" / "w.acf");
    ASSERT_EQ(run(90, edit_and_save(l, r.win, {})), 0) << slurp(data / "Error.out");
    const std::string before = slurp(data / "Aircraft" / "w.acf");
    ASSERT_EQ(before.size(), 454985u) << r.win;
    fs::remove(prefs / "Avsuite 6 Airwright.prf");
    fs::remove(data / "Aircraft" / "w.acf");
    ASSERT_EQ(run(90, edit_and_save(l, r.win, r.clicks)), 0) << slurp(data / "Error.out");
    const std::string after = slurp(data / "Aircraft" / "w.acf");
    ASSERT_EQ(after.size(), 454985u) << r.win;
    float want = r.delta;
    if (r.win == 200 && at_offset<int32_t>(before, 5 + offsetof(acft_struct, asi_kts)) == 0)
      want = 1 / 1.150779f;   // a mile per hour, stored in knots
    EXPECT_NEAR(at_offset<float>(after, 5 + r.offset) - at_offset<float>(before, 5 + r.offset), want, 2e-3)
        << "window " << r.win;
  }
}

// On the default data as the build ships it, with every instrument face of
// its own, the editor starts, loads the faces and quits cleanly.
TEST(AirwrightDefaultData, StartsOnTheShippedFacesAndQuitsCleanly)
{
  const fs::path d = fs::temp_directory_path() / ("av_airwright_default_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  fs::create_directories(d / "prefs");
  const std::string cmd = "'" AV_AIRWRIGHT_EXE "' --data '" + (d / "data").string() + "' --prefs '" +
                          (d / "prefs").string() + "' --fixed-dt 0.02 --frames 20 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  const std::string e = slurp(d / "data" / "Error.out");
  EXPECT_EQ(WEXITSTATUS(rc), 0) << e;
  EXPECT_EQ(e.find("I could not find an instrument!"), std::string::npos) << e;
  EXPECT_EQ(e.find("Intolerable!"), std::string::npos) << e;
  EXPECT_TRUE(fs::exists(d / "prefs" / "Avsuite 6 Airwright.prf")) << "the quit wrote the preferences";
  fs::remove_all(d);
}

TEST_F(Airwright, ThePanelEditorMovesAndDeletesInstrumentsAndTheSaveKeepsThem)
{
  const layout_t l = layout(data, prefs);
  ASSERT_GT(l.standard.x, 0) << slurp(data / "Error.out");
  ASSERT_TRUE(l.standard_items.count(201));
  // The panel window, its default panel (the light aircraft's, for a new
  // aircraft), then two drags: the tail number, grabbed 5 left of and 4
  // below its centre at (290, 364), to (125, 420); the stall light at
  // (189, 345), grabbed 9 left of its centre, to the right edge, which
  // puts its centre past it.  Each is held past the drag delay.
  std::string s = click(5, l.standard) + click(10, l.standard_items.at(201)) + click(20, {402, 437});
  auto drag = [](int f, place from, place to) {
    char b[200];
    snprintf(b, sizeof b, "%d move %g %g\n%d press %g %g\n%d move %g %g\n%d release %g %g\n", f, from.x, from.y,
             f + 1, from.x, from.y, f + 3, to.x, to.y, f + 42, to.x, to.y);
    return std::string(b);
  };
  s += drag(30, {285, 360}, {125, 420});
  s += drag(80, {180, 345}, {1020, 345});
  s += click(130, {512, 437});   // close
  s += save_as(140, l, {'P'});
  ASSERT_EQ(run(200, s), 0) << slurp(data / "Error.out");
  const std::string p = slurp(data / "Aircraft" / "p.acf");
  ASSERT_EQ(p.size(), 454985u) << slurp(data / "Error.out");
  auto type = [&](int i) { return at_offset<int32_t>(p, 5 + offsetof(acft_struct, ins_type) + 4 * i); };
  auto x = [&](int i) { return at_offset<float>(p, 5 + offsetof(acft_struct, ins_x) + 4 * i); };
  auto y = [&](int i) { return at_offset<float>(p, 5 + offsetof(acft_struct, ins_y) + 4 * i); };
  EXPECT_EQ(type(0), 0);
  EXPECT_EQ(x(0), 130);
  EXPECT_EQ(y(0), 424);
  EXPECT_EQ(type(1), -1) << "dragged off the panel";
  EXPECT_EQ(type(2), 29);
  EXPECT_EQ(x(2), 364);
  EXPECT_EQ(y(2), 25);
  int used = 0;
  for (int i = 0; i < ACF_PANEL_SLOTS; i++) used += type(i) != -1;
  EXPECT_EQ(used, 38);
}

namespace {

// A member of an aircraft file's record, past its five-byte header.
template <class T> void put(std::string& file, size_t member, T v) { memcpy(&file[5 + member], &v, sizeof v); }
void put_text(std::string& file, size_t member, const char* text)
{
  memcpy(&file[5 + member], text, strlen(text) + 1);
}

// The file of an older editor: version 600, its shorter record.
std::string version_600(const std::string& v626)
{
  std::string s = v626.substr(0, 5 + 433688);
  s[1] = (char)(600 & 0xff), s[2] = (char)(600 >> 8);
  return s;
}

}  // namespace

TEST_F(Airwright, TheBatchResavesEveryOldAircraftAndNamesTheDamagedOne)
{
  const layout_t l = layout(data, prefs);
  ASSERT_TRUE(l.items.count(520));
  ASSERT_EQ(run(60, save_as(5, l, {'B'})), 0) << slurp(data / "Error.out");
  const std::string base = slurp(data / "Aircraft" / "b.acf");
  ASSERT_EQ(base.size(), 454985u);
  // Two good aircraft, one in a sub-folder, each of its own description; a
  // file cut short; a link to an aircraft outside the tree.
  const fs::path old = data / "Old Aircraft";
  fs::create_directories(old / "Sub");
  std::string one = version_600(base), two = version_600(base);
  put_text(one, offsetof(acft_struct, descrip), "the first old aircraft");
  put_text(two, offsetof(acft_struct, descrip), "the second old aircraft");
  spit(old / "One.acf", one);
  spit(old / "Sub" / "two.ACF", two);
  const std::string cut = one.substr(0, 5 + 1000);
  spit(old / "cut.acf", cut);
  spit(d / "outside.acf", one);
  fs::create_symlink(d / "outside.acf", old / "linked.acf");
  fs::remove(prefs / "Avsuite 6 Airwright.prf");
  fs::remove(data / "Error.out");

  // Two files of 150 frames each, inside the run.
  ASSERT_EQ(run(420, command(5, l, 520)), 0) << slurp(d / "out.txt");
  for (const auto& [file, text] : {std::pair{old / "One.acf", "the first old aircraft"},
                                   std::pair{old / "Sub" / "two.ACF", "the second old aircraft"}}) {
    const std::string f = slurp(file);
    ASSERT_EQ(f.size(), 454985u) << file;
    EXPECT_EQ(f.substr(0, 5), std::string("i\x72\x02\x00\x00", 5)) << file;
    EXPECT_STREQ(f.data() + 5 + offsetof(acft_struct, descrip), text);
  }
  EXPECT_EQ(slurp(old / "cut.acf"), cut) << "the damaged file is left as it was";
  EXPECT_EQ(slurp(d / "outside.acf"), one) << "a link is not followed";
  EXPECT_TRUE(fs::is_symlink(old / "linked.acf"));
  const std::string e = slurp(data / "Error.out");
  EXPECT_NE(e.find("too short"), std::string::npos) << e;
  EXPECT_NE(e.find("Old Aircraft/cut.acf"), std::string::npos) << e;
  for (const auto& entry : fs::recursive_directory_iterator(old))
    EXPECT_EQ(entry.path().filename().string().find(".acf."), std::string::npos) << "a temporary left";
}

// A panel of 200 instruments through the real editor: a new instrument
// taken from the palette replaces the selected one, a click as near two
// instruments picks the lower slot, and the arrow keys move the picked one
// a pixel each, not at all with Shift; the saved file holds all of it.
TEST_F(Airwright, AFullPanelReplacesTheSelectedInstrumentAndATieTakesTheLowerSlot)
{
  const layout_t l = layout(data, prefs);
  ASSERT_TRUE(l.items.count(201) && l.items.count(102));
  ASSERT_EQ(run(60, save_as(5, l, {'F'})), 0) << slurp(data / "Error.out");
  std::string f = slurp(data / "Aircraft" / "f.acf");
  ASSERT_EQ(f.size(), 454985u);
  // Slots in rows below the palette's reach, every type of its own, half
  // size; slots 3 and 7 twenty apart on the right, slot 9 alone there.
  auto place_slot = [&](int i, float x, float y) {
    put<int32_t>(f, offsetof(acft_struct, ins_type) + 4 * i, 10 + i);
    put<float>(f, offsetof(acft_struct, ins_size) + 4 * i, 0.5f);
    put<float>(f, offsetof(acft_struct, ins_x) + 4 * i, x);
    put<float>(f, offsetof(acft_struct, ins_y) + 4 * i, y);
  };
  for (int i = 0; i < ACF_PANEL_SLOTS; i++) place_slot(i, 20 + 40 * (i % 20), 30 + 15 * (i / 20));
  place_slot(3, 900, 600);
  place_slot(7, 920, 600);
  place_slot(9, 960, 300);
  spit(data / "Aircraft" / "f.acf", f);

  // The palette where it starts, its preview at (512 - 279, 384 - 41).
  const place preview = {233, 343};
  std::string s = command(5, l, 201);
  s += click(20, {960, 300});   // slot 9
  s += click(30, preview);      // a full panel: the new one goes into slot 9
  s += click(40, {910, 600});   // ten from slot 3 and from slot 7
  s += key(50, 0x27) + key(53, 0x27) + key(56, 0x26);   // right, right, up
  s += "58 keydown 16\n" + key(59, 0x27) + key(61, 0x26) + "63 keyup 16\n";   // with Shift: nothing
  s += click(65, {512, 437});   // close
  s += command(75, l, 102);     // save under its name
  ASSERT_EQ(run(110, s), 0) << slurp(data / "Error.out");
  const std::string g = slurp(data / "Aircraft" / "f.acf");
  ASSERT_EQ(g.size(), 454985u) << slurp(data / "Error.out");
  auto type = [&](int i) { return at_offset<int32_t>(g, 5 + offsetof(acft_struct, ins_type) + 4 * i); };
  auto size = [&](int i) { return at_offset<float>(g, 5 + offsetof(acft_struct, ins_size) + 4 * i); };
  auto x = [&](int i) { return at_offset<float>(g, 5 + offsetof(acft_struct, ins_x) + 4 * i); };
  auto y = [&](int i) { return at_offset<float>(g, 5 + offsetof(acft_struct, ins_y) + 4 * i); };
  EXPECT_EQ(type(9), 19) << "the palette offered the picked instrument's type";
  EXPECT_EQ(size(9), 1) << "a new instrument";
  EXPECT_EQ(x(9), preview.x);
  EXPECT_EQ(y(9), preview.y);
  EXPECT_EQ(x(3), 902) << "the lower slot of the tie, moved by the arrows";
  EXPECT_EQ(y(3), 601);
  EXPECT_EQ(x(7), 920);
  EXPECT_EQ(y(7), 600);
  for (int i = 0; i < ACF_PANEL_SLOTS; i++) {
    EXPECT_EQ(type(i), 10 + i) << i;
    if (i != 9) {
      EXPECT_EQ(size(i), 0.5f) << i;
    }
  }
}

// A body window through the real editor: the arrows pan it by 10 (1 with
// Shift) and "=" zooms it by 1.05 a press; the view left at Quit is in the preferences.
// F3 on the aircraft view fairs the external body (and its mirror) alone.
TEST_F(Airwright, TheArrowsPanABodyWindowEqualsZoomsItAndF3FairsTheExternalBody)
{
  const layout_t l = layout(data, prefs);
  ASSERT_TRUE(l.items.count(220) && l.items.count(102));
  ASSERT_EQ(run(60, save_as(5, l, {'E'})), 0) << slurp(data / "Error.out");
  std::string f = slurp(data / "Aircraft" / "e.acf");
  ASSERT_EQ(f.size(), 454985u);
  // Every body lopsided: one point of each station pushed out.
  for (int p : {36, 45, 47})
    for (int k = 0; k < ACF_STATIONS; k++) {
      const size_t at = offsetof(acft_struct, body_X) + 4 * ((p * ACF_STATIONS + k) * ACF_STATION_PTS + 4);
      put<float>(f, at, at_offset<float>(f, 5 + at) + 0.7f);
    }
  spit(data / "Aircraft" / "e.acf", f);

  std::string s = key(5, 0x72) + command(10, l, 102);   // F3, then save
  s += command(25, l, 220);
  s += key(40, 0x27) + key(43, 0x27) + key(46, 0x26) + key(49, 0x28) + key(52, 0x28) + key(55, 0x25);
  for (int k = 0; k < 10; k++) s += key(60 + 2 * k, 0xbb);
  // With Shift: right three times, down once, a foot-fine step each.
  s += "82 keydown 16\n" + key(83, 0x27) + key(85, 0x27) + key(87, 0x27) + key(89, 0x28) + "91 keyup 16\n";
  ASSERT_EQ(run(100, s), 0) << slurp(data / "Error.out");
  const std::string p = slurp(prefs / "Avsuite 6 Airwright.prf");
  ASSERT_EQ(p.size(), 40837u);
  EXPECT_EQ(at_offset<float>(p, 5 + offsetof(pln_set_struct, fuse_osx)), 13);    // +10 +10 -10, +1 +1 +1
  EXPECT_EQ(at_offset<float>(p, 5 + offsetof(pln_set_struct, fuse_osy)), -11);   // +10 -10 -10, -1
  EXPECT_NEAR(at_offset<float>(p, 5 + offsetof(pln_set_struct, fuse_zoom)), powf(1.05f, 10), 1e-4);
  const std::string g = slurp(data / "Aircraft" / "e.acf");
  ASSERT_EQ(g.size(), 454985u);
  auto body = [](const std::string& file, int part) {
    const size_t n = sizeof(float) * ACF_STATIONS * ACF_STATION_PTS;
    return file.substr(5 + offsetof(acft_struct, body_X) + part * n, n) +
           file.substr(5 + offsetof(acft_struct, body_Y) + part * n, n);
  };
  EXPECT_TRUE(body(g, 45) != body(f, 45)) << "the external body was faired";
  // Its mirror, part 46, follows it; the fuselage and the fairing stay.
  for (int part : {36, 47}) EXPECT_TRUE(body(g, part) == body(f, part)) << part;
}

// What a save killed midway leaves: the temporary beside the aircraft or in
// the weapons folder, from before the start.  The next start removes each
// with one line in "Error.out"; a file of another form and a temporary
// newer than the start stay.
TEST_F(Airwright, TheStartRemovesTheTemporariesOfInterruptedSaves)
{
  const layout_t l = layout(data, prefs);
  ASSERT_EQ(run(60, save_as(5, l, {'X'})), 0) << slurp(data / "Error.out");
  ASSERT_TRUE(fs::exists(data / "Aircraft" / "x.acf"));
  fs::remove(data / "Weapons");
  fs::create_directories(data / "Weapons");
  fs::remove(data / "Error.out");
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
  const fs::path gone[] = {data / "Aircraft" / "x.acf.Ab12Cd", data / "Weapons" / "bomb.wpn.x0y9z8"};
  for (const fs::path& p : gone) {
    spit(p, "i");
    fs::last_write_time(p, old);
  }
  spit(data / "Aircraft" / "notes.txt", "kept");
  fs::last_write_time(data / "Aircraft" / "notes.txt", old);
  spit(data / "Aircraft" / "x.acf.abcdef", "kept");
  fs::last_write_time(data / "Aircraft" / "x.acf.abcdef", later);
  ASSERT_EQ(run(5, ""), 0) << slurp(data / "Error.out");
  for (const fs::path& p : gone) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::exists(data / "Aircraft" / "notes.txt"));
  EXPECT_TRUE(fs::exists(data / "Aircraft" / "x.acf.abcdef"));
  const std::string err = slurp(data / "Error.out");
  int lines = 0;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (line.find("the temporary file of a save that was interrupted") != std::string::npos) lines++;
  EXPECT_EQ(lines, 2) << err;
}

// A damaged aircraft, remembered from the last run or chosen with Open
// (its row clicked twice in the real open dialog, which lists the folder with
// its middle entry selected and has no field to type a name in): the
// alert names the file, and neither Save nor Quit writes over it.  At the
// start a new aircraft takes its place and Save asks for a name; after
// Open the aircraft being edited stays, and Save writes its own file.
TEST_F(Airwright, ADamagedAircraftRememberedOrOpenedIsToldAndNotSavedOver)
{
  const layout_t l = layout(data, prefs);
  ASSERT_GT(l.dialog_x, 0);
  ASSERT_EQ(run(40, save_as(5, l, {'X'})), 0) << slurp(data / "Error.out");
  const fs::path x = data / "Aircraft" / "x.acf", bad = data / "Aircraft" / "bad.acf";
  const std::string sound = slurp(x), remembered = slurp(prefs / "Avsuite 6 Airwright.prf");
  ASSERT_GT(sound.size(), 1000u);
  std::string random(5000, 0);
  noise(random.data(), random.size(), 3);
  std::string other_version = sound;
  other_version[1] = 0x71;   // version 625: neither version the reader takes
  const struct { const char* what; std::string bytes; bool gone; } damage[] = {
      {"gone", "", true},
      {"zero length", "", false},
      {"random bytes", random, false},
      {"cut short", sound.substr(0, sound.size() / 2), false},
      {"another version", other_version, false},
  };
  // "bad.acf" sorts before "x.acf": the dialog selects x.acf, the second of
  // two, and bad.acf's row is the one above (10 units higher).
  const place bad_row = {l.dialog_x + 28 + 100, l.dialog_y + 168 + 10};
  // One click selects it (its row is then the middle one), a second opens it.
  const place bad_selected = {bad_row.x, bad_row.y - 10};
  const std::string opened = command(5, l, 101) + click(20, bad_row) + click(23, bad_selected) + click(30, l.file) + click(35, l.item_save);
  for (const bool at_start : {true, false})
    for (const auto& c : damage) {
      if (!at_start && c.gone) continue;   // the dialog lists only what is there
      SCOPED_TRACE(std::string(c.what) + (at_start ? ", remembered" : ", opened"));
      const fs::path f = at_start ? x : bad;
      spit(prefs / "Avsuite 6 Airwright.prf", remembered);
      spit(x, sound);
      if (c.gone) fs::remove(f);
      else spit(f, c.bytes);
      ASSERT_EQ(run(50, at_start ? click(5, l.file) + click(10, l.item_save) : opened), 0) << slurp(d / "out.txt");
      const std::string said = slurp(data / "Error.out");
      const std::string p = slurp(prefs / "Avsuite 6 Airwright.prf");
      ASSERT_EQ(p.size(), 40837u);
      if (at_start) {
        EXPECT_NE(said.find("I could not open the airplane you were editing last time!\n" + f.string() + "\n"),
                  std::string::npos) << said;
        EXPECT_NE(said.find("A new airplane is open in its place"), std::string::npos);
        EXPECT_EQ(std::string(p.data() + 5 + 500 * 8), "") << "forgotten";
      } else {
        EXPECT_NE(said.find("I could not open this airplane!\nPerhaps it is an old version?\n" + f.string() + "\n"),
                  std::string::npos) << said;
        EXPECT_NE(said.find("The airplane you were editing is still open."), std::string::npos);
        EXPECT_EQ(std::string(p.data() + 5 + 500 * 8), x.string()) << "still the one remembered";
        EXPECT_EQ(slurp(x).size(), sound.size()) << "Save wrote the aircraft being edited to its own file";
      }
      EXPECT_EQ(fs::exists(f), !c.gone);
      if (!c.gone) {
        EXPECT_EQ(slurp(f), c.bytes) << "not saved over";
      }
      EXPECT_TRUE(save_temporaries({x.parent_path()}).empty());
      fs::remove(bad);
    }
}

// A save killed with SIGKILL between its temporary and the rename: the
// aircraft file is as it was before the save, and the next start removes
// the temporary with one line in "Error.out".  The same edit and Save left
// to finish does change the file, so the kill is what kept it.
TEST_F(Airwright, ASaveKilledMidwayKeepsTheFileAndTheNextStartRemovesItsTemporary)
{
  const layout_t l = layout(data, prefs);
  ASSERT_EQ(run(60, save_as(5, l, {'X'})), 0) << slurp(data / "Error.out");
  const fs::path x = data / "Aircraft" / "x.acf";
  const std::string before = slurp(x);
  ASSERT_EQ(before.size(), 454985u);
  // F1 fairs the fuselage; then File, Save.
  const std::string edit_and_save = key(5, 0x70) + click(10, l.file) + click(15, l.item_save);
  spit(d / "script.txt", edit_and_save);
  const killed_save k = run_killed_in_save({AV_AIRWRIGHT_EXE, "--data", data.string(), "--prefs", prefs.string(),
                                            "--fixed-dt", "0.02", "--frames", "60", "--events",
                                            (d / "script.txt").string()},
                                           {x.parent_path()}, d / "out.txt");
  ASSERT_TRUE(k.killed) << "no save seen; exit " << k.status << slurp(data / "Error.out");
  EXPECT_EQ(k.temporary.parent_path(), x.parent_path());
  EXPECT_EQ(k.temporary.filename().string().rfind("x.acf.", 0), 0u) << k.temporary;
  EXPECT_EQ(slurp(x), before) << "the old file whole";

  ASSERT_EQ(run(5, ""), 0) << slurp(data / "Error.out");
  const std::string said = slurp(data / "Error.out");
  EXPECT_FALSE(fs::exists(k.temporary));
  EXPECT_TRUE(save_temporaries({x.parent_path()}).empty());
  int removed = 0;
  for (size_t at = said.find("the temporary file of a save that was interrupted"); at != std::string::npos;
       at = said.find("the temporary file of a save that was interrupted", at + 1))
    removed++;
  EXPECT_EQ(removed, 1) << said;
  EXPECT_NE(said.find("Removed \"" + k.temporary.string() + "\""), std::string::npos) << said;
  EXPECT_EQ(said.find("could not open"), std::string::npos) << said;
  EXPECT_EQ(slurp(x), before);

  ASSERT_EQ(run(30, edit_and_save), 0) << slurp(data / "Error.out");
  const std::string saved = slurp(x);
  EXPECT_EQ(saved.size(), before.size());
  EXPECT_NE(saved, before) << "the edit reaches the file when the save is let finish";
  EXPECT_TRUE(save_temporaries({x.parent_path()}).empty());
}

// Told to end by the system (SIGTERM, twice 10 ms apart) with the aircraft changed, nobody
// answers the save question: the changes go to "x (recovered).acf" beside
// the file, which stays as it was, and a line in "Error.out" says where; a
// changed weapon never saved goes to "Untitled (recovered).wpn" in the
// weapons folder.
TEST_F(Airwright, SigtermKeepsTheChangesInARecoveryCopyBesideTheFile)
{
  const layout_t l = layout(data, prefs);
  ASSERT_EQ(run(60, save_as(5, l, {'X'})), 0) << slurp(data / "Error.out");
  const fs::path x = data / "Aircraft" / "x.acf", copy = data / "Aircraft" / "x (recovered).acf";
  const std::string before = slurp(x);
  ASSERT_EQ(before.size(), 454985u);
  // F1 fairs the fuselage; a click in the weapon window changes the weapon
  // being designed, which has no file yet.
  ASSERT_TRUE(l.windows.count(600));
  const window_place& w = l.windows.at(600);
  spit(d / "script.txt", key(5, 0x70) + command(10, l, 600) + click(25, {w.x + 3, w.y + 3}) +
                             click(30, {w.x + 15, w.y + w.dy - 10}));
  fs::remove(data / "Weapons");   // a folder of its own for the weapon's copy
  fs::create_directories(data / "Weapons");
  fs::remove(data / "Error.out");
  EXPECT_EQ(run_until_sigterm({AV_AIRWRIGHT_EXE, "--data", data.string(), "--prefs", prefs.string(), "--fixed-dt",
                               "0.02", "--frames", "1000000", "--events", (d / "script.txt").string()},
                              d / "out.txt", data / "Error.out", 8, 240, 2),
            0) << slurp(d / "out.txt");
  EXPECT_EQ(slurp(x), before) << "the file left as it was";
  const std::string kept = slurp(copy);
  ASSERT_EQ(kept.size(), before.size()) << slurp(data / "Error.out");
  EXPECT_NE(kept, before) << "the changes are in the copy";
  EXPECT_NE(slurp(data / "Error.out").find("Told to end by the system: the changes to x.acf are kept in \"" +
                                           copy.string() + "\"; x.acf is left as it was.\n"),
            std::string::npos) << slurp(data / "Error.out");
  EXPECT_TRUE(save_temporaries({x.parent_path()}).empty());
  const fs::path weapon = data / "Weapons" / "Untitled (recovered).wpn";
  EXPECT_TRUE(fs::exists(weapon)) << slurp(data / "Error.out");
  EXPECT_NE(slurp(data / "Error.out").find("Told to end by the system: the changes to the new weapon are kept in \"" +
                                           weapon.string() + "\""),
            std::string::npos) << slurp(data / "Error.out");
  // The copy opens as an aircraft file: the next start on it reads it.
  std::string p = slurp(prefs / "Avsuite 6 Airwright.prf");
  ASSERT_EQ(p.size(), 40837u);
  EXPECT_EQ(std::string(p.data() + 5 + 500 * 8), x.string()) << "the file remembered, not the copy";
  std::fill(p.begin() + 5 + 500 * 8, p.begin() + 5 + 500 * 9, '\0');
  memcpy(&p[5 + 500 * 8], copy.c_str(), copy.string().size());
  spit(prefs / "Avsuite 6 Airwright.prf", p);
  ASSERT_EQ(run(3, ""), 0);
  EXPECT_EQ(slurp(data / "Error.out").find("could not open"), std::string::npos) << slurp(data / "Error.out");
}

// SIGTERM after each kind of change to the aircraft keeps a recovery copy:
// a body faired with a function key, a click in an editing window, an
// instrument moved with the arrow keys on the panel editor.
TEST_F(Airwright, SigtermAfterEachKindOfChangeKeepsARecoveryCopy)
{
  const layout_t l = layout(data, prefs);
  ASSERT_EQ(run(60, save_as(5, l, {'X'})), 0) << slurp(data / "Error.out");
  const fs::path x = data / "Aircraft" / "x.acf", copy = data / "Aircraft" / "x (recovered).acf";
  const std::string before = slurp(x), remembered = slurp(prefs / "Avsuite 6 Airwright.prf");
  ASSERT_EQ(before.size(), 454985u);
  ASSERT_TRUE(l.windows.count(200));
  // Vne's units box (88 + 25, 215) clicked in its upper half: one more.
  const struct { const char* what; std::string script; } kinds[] = {
      {"a body faired (F1)", key(5, 0x70)},
      {"a click in a window", command(5, l, 200) + click_in(20, l, 200, 88 + 25, 215 + 10)},
      {"an instrument moved with the arrows", command(5, l, 201) + key(20, 0x27) + key(24, 0x26)},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.what);
    spit(x, before);
    spit(prefs / "Avsuite 6 Airwright.prf", remembered);
    fs::remove(copy);
    spit(d / "script.txt", k.script);
    fs::remove(data / "Error.out");
    EXPECT_EQ(run_until_sigterm({AV_AIRWRIGHT_EXE, "--data", data.string(), "--prefs", prefs.string(), "--fixed-dt",
                                 "0.02", "--frames", "1000000", "--events", (d / "script.txt").string()},
                                d / "out.txt", data / "Error.out", 8),
              0) << slurp(d / "out.txt");
    EXPECT_EQ(slurp(x), before) << "the file left as it was";
    const std::string kept = slurp(copy);
    ASSERT_EQ(kept.size(), before.size()) << slurp(data / "Error.out");
    EXPECT_NE(kept, before) << "the change is in the copy";
  }
}
