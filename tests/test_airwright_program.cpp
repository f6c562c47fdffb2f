// The aircraft editor as a real program, driven by scripted input: New and
// Save As write a version-626 file under the name typed (case kept, the
// extension forced), Quit writes the preference file that the next start
// reads, a missing instrument bitmap ends the start-up, the save question
// answers by its buttons, and a save that cannot complete keeps the old file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "P_UPDATE.h"
#include "platform.h"
#include "test_support.h"
#include "own_x_server.h"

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
  place standard;                      // the menu of the general windows
  std::map<int, place> standard_items; // by command code
  std::map<int, window_place> windows;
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
  for (int w : {200, 206, 207, 208, 237}) {
    MACIBM_startwind(w, "layout");
    l.windows[w] = {mnw.win_x, mnw.win_y, mnw.win_dy};
  }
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
  // A name typed with the extension gets no second one (the case of a name
  // typed in capitals is kept too: the editor's file tests show that).
  std::string typed = click(5, l.file) + click(10, l.item_save_as) + key(17, 'Y') + key(20, 0xbe) +
                      key(24, 'A') + key(27, 'C') + key(30, 'F') + key(35, 0x0d);
  fs::remove(prefs / "Avsuite 6 Airwright.prf");
  ASSERT_EQ(run(60, typed), 0) << slurp(data / "Error.out");
  EXPECT_TRUE(fs::exists(data / "Aircraft" / "y.acf"));
  EXPECT_FALSE(fs::exists(data / "Aircraft" / "y.acf.acf"));
  const std::string py = slurp(prefs / "Avsuite 6 Airwright.prf");
  EXPECT_EQ(std::string(py.data() + 5 + 500 * 8), data.string() + "/Aircraft/y.acf");
  // The next start reopens it from the remembered path: nothing to alert.
  fs::remove(data / "Error.out");
  ASSERT_EQ(run(3, ""), 0);
  EXPECT_EQ(slurp(data / "Error.out").find("could not open"), std::string::npos);
  for (const auto& e : fs::directory_iterator(data / "Aircraft"))
    EXPECT_EQ(e.path().filename().string().find(".acf."), std::string::npos) << "a temporary left";
}

TEST_F(Airwright, TheViewIsRestoredFromThePreferences)
{
  // A view turned by the keys at Quit comes back at the next start.
  ASSERT_EQ(run(20, key(5, 'A') + key(8, 'A') + key(11, 'W')), 0) << slurp(data / "Error.out");
  const std::string p = slurp(prefs / "Avsuite 6 Airwright.prf");
  ASSERT_EQ(p.size(), 40837u);
  const float psi = at_offset<float>(p, 5 + offsetof(pln_set_struct, psi));
  const float phi = at_offset<float>(p, 5 + offsetof(pln_set_struct, phi));
  ASSERT_EQ(run(3, ""), 0);
  const std::string q = slurp(prefs / "Avsuite 6 Airwright.prf");
  EXPECT_EQ(at_offset<float>(q, 5 + offsetof(pln_set_struct, psi)), psi);
  EXPECT_EQ(at_offset<float>(q, 5 + offsetof(pln_set_struct, phi)), phi);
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
  EXPECT_NE(slurp(data / "Error.out").find("I could not save this airplane!"), std::string::npos);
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
