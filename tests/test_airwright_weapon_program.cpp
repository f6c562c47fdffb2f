// The body and weapon windows through the real editor, driven by scripted
// input, read back from the files it saves: a station's Z and a nose drag in
// the fuselage grid reach the ".acf"; a kind and a fin dihedral chosen in the
// weapon window reach the file "Save Weapon AS" names, and the name is the
// one remembered, which the next start opens even without an aircraft; the default fighter's stores opened and saved again
// unchanged are the shipped files byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "KL_TYPES_editors.h"
#include "KL_TYPES_wpn.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { pln_update(); }
void APPLICATION_handlekey(int kind, int code) { pln_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { pln_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

struct place { float x, y; };

struct menu_place {
  place title;
  place item;
};

// Where the editor's menus put the item of `code` in the menu titled
// `menu`, and where window `win` lies: a short run in this process.
struct layout_t {
  menu_place weapon_design, fuselage, file_save_as, file_save;
  place window600, window220, window700, window220_3v;   // the last in three-view mode
  float window220_dy, window700_dy, window220_3v_dy;
  place hardpoints_row;   // the sub-menu's row in the Weapons menu
  place hardpoint0;       // its first item
};

bool find_item(const char* menu, int code, menu_place* out)
{
  for (int k = 0; k < MENU_MAX; k++) {
    if (mnw.menu_prnt[k] != -1 || strcmp(mnw.menu_name[k], menu)) continue;
    out->title = {(mnw.menux1[k] + mnw.menux2[k]) / 2, (mnw.menuy1[k] + mnw.menuy2[k]) / 2};
    for (int j = 0; j < ITEM_MAX; j++)
      if (mnw.item_code[k][j] == code && mnw.item_name[k][j][0]) {
        out->item = {mnw.itemx1[k][j] + 20, (mnw.itemy1[k][j] + mnw.itemy2[k][j]) / 2};
        return true;
      }
  }
  return false;
}

// The item of `code` in the sub-menu titled `sub`: the sub-menu's row in its
// parent menu, and the item.
bool find_sub_item(const char* sub, int code, place* row, place* item)
{
  for (int k = 0; k < MENU_MAX; k++) {
    if (mnw.menu_prnt[k] == -1 || strcmp(mnw.menu_name[k], sub)) continue;
    *row = {(mnw.menux1[k] + mnw.menux2[k]) / 2, (mnw.menuy1[k] + mnw.menuy2[k]) / 2};
    for (int j = 0; j < ITEM_MAX; j++)
      if (mnw.item_code[k][j] == code && mnw.item_name[k][j][0]) {
        *item = {mnw.itemx1[k][j] + 20, (mnw.itemy1[k][j] + mnw.itemy2[k][j]) / 2};
        return true;
      }
  }
  return false;
}

class AirwrightFiles : public ::testing::Test {
 protected:
  fs::path d, data, prefs;
  layout_t l = {};

  void SetUp() override
  {
    d = fs::temp_directory_path() / ("av_airwright_files_" + std::to_string(getpid()));
    fs::remove_all(d);
    data = d / "data";
    prefs = d / "prefs";
    make_data_folder(data);
    // The folders the editor writes into are its own, the weapons copied
    // from the built tree.
    fs::remove(data / "Aircraft");
    fs::create_directories(data / "Aircraft");
    fs::remove(data / "Weapons");
    fs::copy(fs::path(AV_DATA_DIR) / "Weapons", data / "Weapons", fs::copy_options::recursive);
    fs::create_directories(prefs);

    std::vector<std::string> args = {"airwright", "--data", data.string(), "--prefs", prefs.string(), "--frames", "2"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "airwright"), 0);
    gdone = 0;
    pln_winmain();
    ASSERT_TRUE(find_item("Weapons", 600, &l.weapon_design));
    ASSERT_TRUE(find_item("Bodies", 220, &l.fuselage));
    ASSERT_TRUE(find_item("File", 103, &l.file_save_as));
    ASSERT_TRUE(find_item("File", 102, &l.file_save));
    ASSERT_TRUE(find_sub_item("Hard-points", 700, &l.hardpoints_row, &l.hardpoint0));
    MACIBM_startwind(600, "layout");
    l.window600 = {mnw.win_x, mnw.win_y};
    MACIBM_startwind(220, "layout");
    l.window220 = {mnw.win_x, mnw.win_y};
    l.window220_dy = mnw.win_dy;
    pset.edit_CAD[36] = 1;
    MACIBM_startwind(220, "layout");
    l.window220_3v = {mnw.win_x, mnw.win_y};
    l.window220_3v_dy = mnw.win_dy;
    pset.edit_CAD[36] = 0;
    MACIBM_startwind(700, "layout");
    l.window700 = {mnw.win_x, mnw.win_y};
    l.window700_dy = mnw.win_dy;
    fs::remove_all(prefs);
    fs::create_directories(prefs);
  }
  void TearDown() override { fs::remove_all(d); }

  int run(int frames, const std::string& script)
  {
    std::string cmd = "'" AV_AIRWRIGHT_EXE "' --data '" + data.string() + "' --prefs '" + prefs.string() +
                      "' --fixed-dt 0.02 --frames " + std::to_string(frames);
    if (!script.empty()) {
      spit(d / "script.txt", script);
      cmd += " --events '" + (d / "script.txt").string() + "'";
    }
    cmd += " >'" + (d / "out.txt").string() + "' 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::string prefs_file() const { return slurp(prefs / "Avsuite 6 Airwright.prf"); }
};

std::string at(int frame, const char* what, place p)
{
  char s[120];
  snprintf(s, sizeof s, "%d %s %g %g\n", frame, what, p.x, p.y);
  return s;
}

std::string click(int frame, place p) { return at(frame, "move", p) + at(frame + 1, "press", p) + at(frame + 2, "release", p); }

std::string key(int frame, int vk)
{
  return std::to_string(frame) + " keydown " + std::to_string(vk) + "\n" + std::to_string(frame + 1) + " keyup " +
         std::to_string(vk) + "\n";
}

// A text field of the preference image at offset off, zero-filled.
void put_text(std::string& image, size_t off, const std::string& text)
{
  std::fill(image.begin() + off, image.begin() + off + KL_STR, '\0');
  memcpy(&image[off], text.data(), text.size());
}

place in(place window, float x, float y) { return {window.x + x, window.y + y}; }

std::string open_item(int frame, const menu_place& m) { return click(frame, m.title) + click(frame + 5, m.item); }

}  // namespace

TEST_F(AirwrightFiles, TheDefaultStoresSavedAgainUnchangedAreTheShippedFiles)
{
  // A first run writes the preference file; the weapon being designed is
  // then named in it, so the next start opens that weapon.
  ASSERT_EQ(run(3, ""), 0) << slurp(data / "Error.out");
  const std::string base = prefs_file();
  ASSERT_EQ(base.size(), 40837u);
  // The editor opens the default fighter, which carries both stores.
  const fs::path fighter = data / "Aircraft" / "Fighter.acf";
  fs::copy_file(fs::path(AV_DATA_DIR) / "Aircraft" / "Fighters" / "Light Fighter" / "Fighter.acf", fighter);
  for (const char* store : {"Bombs:Bomb 500 lb.wpn", "Guns:Cannon 20mm.wpn"}) {
    std::string native = store;
    for (char& c : native)
      if (c == ':') c = '/';
    const fs::path file = data / "Weapons" / native;
    const std::string shipped = slurp(fs::path(AV_DATA_DIR) / "Weapons" / native);
    ASSERT_EQ(shipped.size(), (size_t)WPN_FILE_BYTES) << store;
    std::string p = base;
    put_text(p, 5 + offsetof(pln_set_struct, plane_path), fighter.string());
    put_text(p, 5 + offsetof(pln_set_struct, plane_name), "Fighter.acf");
    const size_t at_name = 5 + offsetof(pln_set_struct, weapn_name);
    put_text(p, at_name, store);
    spit(prefs / "Avsuite 6 Airwright.prf", p);
    struct stat before;
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    ASSERT_EQ(run(40, open_item(5, l.weapon_design) + click(20, in(l.window600, 100, 605))), 0)
        << slurp(data / "Error.out");
    struct stat after;
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << store << ": written again";
    EXPECT_EQ(slurp(file), shipped) << store;
  }
}

TEST_F(AirwrightFiles, SaveWeaponAsWritesTheDesignUnderTheNameTyped)
{
  // Kind 22 (its fins show from the next frame), fin set 0's dihedral up by
  // ten degrees nine times, then Save Weapon AS "n".
  std::string s = open_item(5, l.weapon_design) + click(20, in(l.window600, 45, 119));
  int f = 25;
  for (int k = 0; k < 9; k++, f += 4) s += click(f, in(l.window600, 390 + 10 + 15, 165 + 10));
  s += click(f, in(l.window600, 100, 630));
  s += key(f + 8, 'N') + key(f + 12, 0x0d);
  ASSERT_EQ(run(f + 30, s), 0) << slurp(data / "Error.out");
  const std::string w = slurp(data / "Weapons" / "n.wpn");
  ASSERT_EQ(w.size(), (size_t)WPN_FILE_BYTES) << slurp(data / "Error.out");
  EXPECT_EQ(at_offset<int32_t>(w, 5 + offsetof(wepn_struct, type)), 22);
  EXPECT_FLOAT_EQ(at_offset<float>(w, 5 + offsetof(wepn_struct, mis_fin_dihed)), 90);
  EXPECT_FLOAT_EQ(at_offset<float>(w, 5 + offsetof(wepn_struct, mis_fin_dihed) + 4), -90);
  const std::string p = prefs_file();
  ASSERT_EQ(p.size(), 40837u);
  EXPECT_EQ(std::string(p.data() + 5 + offsetof(pln_set_struct, weapn_name)), "n.wpn");

  // No aircraft was ever saved, so the next start sets up a new one; the
  // weapon remembered opens all the same, and its plain save writes the
  // design back.
  EXPECT_STREQ(p.data() + 5 + offsetof(pln_set_struct, plane_path), "");
  struct stat before;
  ASSERT_EQ(stat((data / "Weapons" / "n.wpn").c_str(), &before), 0);
  ASSERT_EQ(run(40, open_item(5, l.weapon_design) + click(20, in(l.window600, 100, 605))), 0)
      << slurp(data / "Error.out");
  EXPECT_EQ(std::string(prefs_file().data() + 5 + offsetof(pln_set_struct, weapn_name)), "n.wpn");
  struct stat after;
  ASSERT_EQ(stat((data / "Weapons" / "n.wpn").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "written again";
  EXPECT_EQ(slurp(data / "Weapons" / "n.wpn"), w);

  // Fin set 1's dihedral set to 45 (tens four times, units five): both
  // fins of that set take it.
  fs::remove(prefs / "Avsuite 6 Airwright.prf");
  s = open_item(5, l.weapon_design) + click(20, in(l.window600, 45, 119));
  f = 25;
  const float set1 = 390 + 145 + 10;
  for (int k = 0; k < 4; k++, f += 4) s += click(f, in(l.window600, set1 + 15, 165 + 10));
  for (int k = 0; k < 5; k++, f += 4) s += click(f, in(l.window600, set1 + 25, 165 + 10));
  s += click(f, in(l.window600, 100, 630)) + key(f + 8, 'M') + key(f + 12, 0x0d);
  ASSERT_EQ(run(f + 30, s), 0) << slurp(data / "Error.out");
  const std::string m = slurp(data / "Weapons" / "m.wpn");
  ASSERT_EQ(m.size(), (size_t)WPN_FILE_BYTES) << slurp(data / "Error.out");
  const size_t dihed = 5 + offsetof(wepn_struct, mis_fin_dihed);
  EXPECT_FLOAT_EQ(at_offset<float>(m, dihed + 8), 45);
  EXPECT_FLOAT_EQ(at_offset<float>(m, dihed + 12), 45);
  EXPECT_FLOAT_EQ(at_offset<float>(m, dihed), 0) << "set 0 untouched";
}

TEST_F(AirwrightFiles, GridEditsOfTheFuselageReachTheAircraftFile)
{
  // The window closed by its close box, then File, Save As, "b".
  const auto save_as = [&](int f) {
    return click(f - 5, in(l.window220, 15, 616 - 10)) + open_item(f, l.file_save_as) + key(f + 12, 'B') +
           key(f + 16, 0x0d);
  };
  // Without edits, then with: station 3's Z one foot up, and the nose
  // station pressed and dragged 10 units up.
  const std::string open = open_item(5, l.fuselage);
  ASSERT_EQ(run(60, open + save_as(30)), 0) << slurp(data / "Error.out");
  const std::string before = slurp(data / "Aircraft" / "b.acf");
  ASSERT_EQ(before.size(), 454985u) << slurp(d / "script.txt") << slurp(d / "out.txt") << slurp(data / "Error.out");
  fs::remove(data / "Aircraft" / "b.acf");
  fs::remove(prefs / "Avsuite 6 Airwright.prf");
  const float xs3 = 36 + 79 * 3, xs0 = 36;
  std::string edits = click(15, in(l.window220, xs3 + 12 + 25, 338 + 10));
  edits += at(20, "move", in(l.window220, xs0 + 30, 250)) + at(21, "press", in(l.window220, xs0 + 30, 250)) +
           at(23, "move", in(l.window220, xs0 + 30, 260)) + at(25, "release", in(l.window220, xs0 + 30, 260));
  ASSERT_EQ(run(60, open + edits + save_as(30)), 0) << slurp(data / "Error.out");
  const std::string after = slurp(data / "Aircraft" / "b.acf");
  ASSERT_EQ(after.size(), 454985u);

  const size_t X = 5 + offsetof(acft_struct, body_X), Y = 5 + offsetof(acft_struct, body_Y),
               Z = 5 + offsetof(acft_struct, body_Z);
  const auto point = [](size_t base, int s, int k) { return base + 4 * (((size_t)36 * ACF_STATIONS + s) * ACF_STATION_PTS + k); };
  for (int k = 0; k < 18; k++)
    EXPECT_NEAR(at_offset<float>(after, point(Z, 3, k)) - at_offset<float>(before, point(Z, 3, k)), 1, 1e-4) << k;
  const float body_r = at_offset<float>(after, 5 + offsetof(acft_struct, body_r) + 4 * 36);
  const float by = (260 - 240 + 2) * body_r / 69;
  for (int k = 0; k < 18; k++) {
    EXPECT_EQ(at_offset<float>(after, point(X, 0, k)), 0) << k;
    EXPECT_NEAR(at_offset<float>(after, point(Y, 0, k)), by, 1e-3) << k;
  }
  EXPECT_EQ(at_offset<float>(after, point(Y, 5, 0)), at_offset<float>(before, point(Y, 5, 0)));
}

// The grid rules through the real editor, read from the saved ".acf": a
// point dragged left of the centre line stays on it with its mirror, one
// dragged past the grid's edge is pulled back to it, the top point dragged
// below the bottom one swaps heights with it, the strip under station 5
// copies that section onto station 4 and the one under the nose onto the
// nose itself; the zoom and pan set in grid mode survive a trip to the
// three views and back.
TEST_F(AirwrightFiles, GridDragsAndStripClicksReachTheAircraftFile)
{
  const auto save_as = [&](int f) {
    return click(f - 5, in(l.window220, 15, l.window220_dy - 10)) + open_item(f, l.file_save_as) + key(f + 12, 'G') +
           key(f + 16, 0x0d);
  };
  const std::string open = open_item(5, l.fuselage);
  ASSERT_EQ(run(60, open + save_as(30)), 0) << slurp(data / "Error.out");
  const std::string before = slurp(data / "Aircraft" / "g.acf");
  ASSERT_EQ(before.size(), 454985u) << slurp(data / "Error.out");
  fs::remove(data / "Aircraft" / "g.acf");
  fs::remove(prefs / "Avsuite 6 Airwright.prf");

  // The new fuselage: circles of radius 2 ft, the grid 2 ft to a side.
  const float R = at_offset<float>(before, 5 + offsetof(acft_struct, body_r) + 4 * 36);
  ASSERT_EQ(R, 2);
  const float c = (77.0f - 8) / R;
  const auto xs = [](int s) { return 36.0f + 79 * s; };
  const auto feet = [&](float my) { return (my - 240 + 2) / c; };
  // A drag: pressed, one frame at its end, let go.
  const auto drag = [&](int f, float x0, float y0, float x1, float y1) {
    return at(f, "move", in(l.window220, x0, y0)) + at(f + 1, "press", in(l.window220, x0, y0)) +
           at(f + 2, "move", in(l.window220, x1, y1)) + at(f + 3, "release", in(l.window220, x1, y1));
  };
  std::string s = open;
  s += drag(15, xs(3) + 74, 238, xs(3) + 2, 255);         // station 3's side point, past the centre line
  s += drag(20, xs(7) + 54, 287, xs(7) + 77, 298);        // station 7's point 2, past the edge
  s += drag(25, xs(5) + 5, 169, xs(5) + 5, 204);          // station 5's bottom point up
  s += drag(30, xs(5) + 5, 307, xs(5) + 5, 192);          // its top point below it
  s += click(35, in(l.window220, xs(5) + 10, 155));       // strip of station 5, left half
  s += drag(40, xs(0) + 5, 307, xs(0) + 5, 250);          // the nose to one point
  s += click(45, in(l.window220, xs(0) + 10, 155));       // strip of the nose, left half
  // Zoom and pan, then to the three views and back.
  s += key(50, 0xbb) + key(53, 0xbb) + key(56, 0x27);
  s += click(60, in(l.window220, 100, 585)) + click(70, in(l.window220_3v, 108, l.window220_3v_dy - 31));
  ASSERT_EQ(run(120, s + save_as(85)), 0) << slurp(data / "Error.out");
  const std::string after = slurp(data / "Aircraft" / "g.acf");
  ASSERT_EQ(after.size(), 454985u) << slurp(data / "Error.out");

  const auto point = [](size_t member, int part, int st, int k) {
    return 5 + member + 4 * (((size_t)part * ACF_STATIONS + st) * ACF_STATION_PTS + k);
  };
  const size_t X = offsetof(acft_struct, body_X), Y = offsetof(acft_struct, body_Y), Z = offsetof(acft_struct, body_Z);
  const auto was = [&](size_t m, int st, int k) { return at_offset<float>(before, point(m, 36, st, k)); };
  const auto is = [&](size_t m, int st, int k) { return at_offset<float>(after, point(m, 36, st, k)); };
  // Left of the centre line: on it, the mirror point 13 with it.
  EXPECT_EQ(is(X, 3, 4), 0);
  EXPECT_EQ(is(X, 3, 13), 0);
  EXPECT_NEAR(is(Y, 3, 4), feet(255), 1e-4);
  EXPECT_NEAR(is(Y, 3, 13), feet(255), 1e-4);
  // Past the edge: on it, the mirror point 15 on the other one.
  EXPECT_EQ(is(X, 7, 2), R);
  EXPECT_EQ(is(X, 7, 15), -R);
  EXPECT_NEAR(is(Y, 7, 2), feet(298), 1e-4);
  // The top point below the bottom one: their heights swapped.
  EXPECT_NEAR(is(Y, 5, 0), feet(204), 1e-4);
  EXPECT_NEAR(is(Y, 5, 8), feet(192), 1e-4);
  EXPECT_NEAR(is(Y, 5, 9), feet(192), 1e-4) << "the bottom point's mirror";
  for (int k = 0; k < 18; k++) {
    // Station 5's section on station 4, which keeps its own Z.
    EXPECT_EQ(is(X, 4, k), is(X, 5, k)) << k;
    EXPECT_EQ(is(Y, 4, k), is(Y, 5, k)) << k;
    EXPECT_EQ(is(Z, 4, k), was(Z, 4, k)) << k;
    // The nose: one point at the drag's height, copied onto itself only.
    EXPECT_EQ(is(X, 0, k), 0) << k;
    EXPECT_NEAR(is(Y, 0, k), feet(250), 1e-4) << k;
    for (int st : {1, 2, 6, 8, 11}) {
      EXPECT_EQ(is(X, st, k), was(X, st, k)) << st << " " << k;
      EXPECT_EQ(is(Y, st, k), was(Y, st, k)) << st << " " << k;
    }
  }
  // Nothing written before the fuselage's first station.
  EXPECT_EQ(after.substr(point(X, 35, 0, 0), 4 * ACF_STATIONS * ACF_STATION_PTS),
            before.substr(point(X, 35, 0, 0), 4 * ACF_STATIONS * ACF_STATION_PTS));
  const std::string p = prefs_file();
  ASSERT_EQ(p.size(), 40837u);
  EXPECT_NEAR(at_offset<float>(p, 5 + offsetof(pln_set_struct, fuse_zoom)), 1.05f * 1.05f, 1e-5);
  EXPECT_EQ(at_offset<float>(p, 5 + offsetof(pln_set_struct, fuse_osx)), 10);
  EXPECT_EQ(at_offset<int32_t>(p, 5 + offsetof(pln_set_struct, edit_CAD) + 4 * 36), 0) << "back in grid mode";
}

namespace {

// The entry the open dialog takes on Return: it starts on the middle entry
// of the folder's listing (sub-folders and files of the extension, by name,
// byte-wise), and Return on a folder opens it.  The path below `folder`.
std::string dialog_choice(const fs::path& folder, const std::string& ext)
{
  fs::path here = folder, rel;
  for (;;) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(here)) {
      std::string n = e.path().filename().string();
      std::string tail = n.size() >= ext.size() ? n.substr(n.size() - ext.size()) : "";
      for (char& c : tail) c = (char)tolower((unsigned char)c);
      if (n[0] != '.' && (fs::is_directory(e.path()) || tail == ext)) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) return "";
    const std::string pick = names[names.size() / 2];
    here /= pick;
    rel /= pick;
    if (!fs::is_directory(here)) return rel.string();
  }
}

// Return, once for each folder on the way and once for the file.
std::string returns(int frame, const std::string& rel)
{
  std::string s;
  const int n = (int)std::count(rel.begin(), rel.end(), '/') + 1;
  for (int k = 0; k < n; k++) s += key(frame + 6 * k, 0x0d);
  return s;
}

}  // namespace

// The hard-point window through the real editor: the file chosen in its
// dialog and the attach point reach the saved ".acf"; "Clear Weapon" empties
// both there.
TEST_F(AirwrightFiles, AHardPointTakesTheWeaponChosenAndClearWeaponEmptiesIt)
{
  const std::string chosen = dialog_choice(data / "Weapons", ".wpn");
  ASSERT_FALSE(chosen.empty());
  std::string want = chosen;
  std::replace(want.begin(), want.end(), '/', ':');
  auto open_700 = [&](int f) {
    return click(f, l.weapon_design.title) + click(f + 5, l.hardpoints_row) + click(f + 10, l.hardpoint0);
  };
  const place close = in(l.window700, 15, l.window700_dy - 10);
  // The weapon button, the dialog answered, the long arm's units box up.
  std::string s = open_700(5) + click(25, in(l.window700, 62 - 17, 204 + 2)) + returns(35, chosen);
  s += click(60, in(l.window700, 160 + 25, 165 + 10));
  s += click(70, close) + open_item(80, l.file_save_as) + key(92, 'H') + key(96, 0x0d);
  ASSERT_EQ(run(120, s), 0) << slurp(data / "Error.out");
  const std::string h = slurp(data / "Aircraft" / "h.acf");
  ASSERT_EQ(h.size(), 454985u) << slurp(data / "Error.out");
  EXPECT_STREQ(h.data() + 5 + offsetof(acft_struct, wpn_name), want.c_str());
  EXPECT_FLOAT_EQ(at_offset<float>(h, 5 + offsetof(acft_struct, Zwpn_att)), 1);

  // The next start reopens "h.acf": "Clear Weapon", then Save.
  s = open_700(5) + click(25, in(l.window700, 421, 208)) + click(35, close) + open_item(45, l.file_save);
  ASSERT_EQ(run(70, s), 0) << slurp(data / "Error.out");
  const std::string c = slurp(data / "Aircraft" / "h.acf");
  ASSERT_EQ(c.size(), 454985u);
  EXPECT_STREQ(c.data() + 5 + offsetof(acft_struct, wpn_name), "");
  EXPECT_EQ(at_offset<float>(c, 5 + offsetof(acft_struct, Zwpn_att)), 0);
  EXPECT_EQ(at_offset<float>(c, 5 + offsetof(acft_struct, Xwpn_att)), 0);
  EXPECT_EQ(at_offset<float>(c, 5 + offsetof(acft_struct, Ywpn_att)), 0);
}

// "Load Weapon" opens the file its dialog names into the design, and a fin's
// airfoil button takes the airfoil its dialog names; "Save Weapon AS", its
// name as offered, then writes both into the weapons folder.
TEST_F(AirwrightFiles, LoadWeaponAndTheFinAirfoilButtonTakeTheFilesChosen)
{
  const std::string weapon = dialog_choice(data / "Weapons", ".wpn");
  const std::string airfoil = dialog_choice(data / "Airfoils", ".afl");
  ASSERT_FALSE(weapon.empty());
  ASSERT_FALSE(airfoil.empty());
  ASSERT_EQ(airfoil.find('/'), std::string::npos);
  const std::string loaded = slurp(data / "Weapons" / weapon);
  ASSERT_EQ(loaded.size(), (size_t)WPN_FILE_BYTES);
  // Load, then kind 22 (its fins show from the next frame), then fin set
  // 0's airfoil button, then Save Weapon AS under the name it offers.
  std::string s = open_item(5, l.weapon_design) + click(20, in(l.window600, 100, 580)) + returns(30, weapon);
  s += click(55, in(l.window600, 45, 119));
  s += click(65, in(l.window600, 413 - 17, 130 + 2)) + returns(75, airfoil);
  s += click(90, in(l.window600, 100, 630)) + key(100, 0x0d);
  ASSERT_EQ(run(125, s), 0) << slurp(data / "Error.out");
  const std::string offered = fs::path(weapon).filename().string();
  const std::string w = slurp(data / "Weapons" / offered);
  ASSERT_EQ(w.size(), (size_t)WPN_FILE_BYTES) << slurp(data / "Error.out");
  EXPECT_EQ(at_offset<int32_t>(w, 5 + offsetof(wepn_struct, type)), 22);
  EXPECT_STREQ(w.data() + 5 + offsetof(wepn_struct, mis_afl), airfoil.c_str());
  EXPECT_STRNE(loaded.data() + 5 + offsetof(wepn_struct, mis_afl), airfoil.c_str()) << "a change to see";
  // What the loaded file carried and nothing here changed.
  for (size_t member : {offsetof(wepn_struct, bul_muzzle_speed), offsetof(wepn_struct, weapon_mass),
                        offsetof(wepn_struct, added_mass)})
    EXPECT_EQ(at_offset<float>(w, 5 + member), at_offset<float>(loaded, 5 + member)) << member;
  EXPECT_EQ(std::string(prefs_file().data() + 5 + offsetof(pln_set_struct, weapn_name)), offered);
  EXPECT_EQ(slurp(data / "Weapons" / weapon), loaded) << "the file loaded stays as it was";
}

// The fuselage in three-view mode through the real editor: a drag in the
// bottom view above its centre line gives the point a negative X and holds
// its Z at the next station's; a centre-line point dragged stays at X 0; a
// tracing picture chosen in the dialog is loaded for the top view.
TEST_F(AirwrightFiles, ThreeViewDragsAndTheTracingPictureReachTheFiles)
{
  // The new aircraft's fuselage: 12 stations of 18 points, circles of
  // radius 2 ft at Z = 0 .. 11.  The views' scale is then 95 / 2 pixels a
  // foot (the height bounds it), X from 48 and the bottom view's centre
  // line at 152, the top view's at 592.
  const float scale = 47.5f, x0 = 48;
  const auto at_z = [&](float z) { return x0 + z * scale; };
  // Point 4 of station 5 (X 2, Y 0) shows in the bottom view at X 2 below
  // its centre line; dragged to 0.4 ft above it and well past station 6.
  const place w = l.window220_3v;
  const place from = in(w, at_z(5), 152 - 2 * scale), to = in(w, at_z(9.2f), 152 + 0.4f * scale);
  // The top point of station 8 in the top view, dragged 30 up.
  const place top = in(w, at_z(8), 592), top_to = in(w, at_z(8), 592 + 30);
  // The save dialog leaves its folder the working one, where the tracing
  // picture's dialog starts: its one bitmap.
  {
    // 48 x 24 pixels, 24 bits.
    std::string b(54 + 48 * 3 * 24, (char)0x40);
    auto put = [&](int off, uint32_t v, int n) {
      for (int k = 0; k < n; k++) b[off + k] = (char)((v >> (8 * k)) & 0xff);
    };
    std::fill(b.begin(), b.begin() + 54, '\0');
    b[0] = 'B', b[1] = 'M';
    put(2, (uint32_t)b.size(), 4), put(10, 54, 4), put(14, 40, 4), put(18, 48, 4), put(22, 24, 4);
    put(26, 1, 2), put(28, 24, 2);
    spit(data / "Aircraft" / "trace.bmp", b);
  }
  auto drag = [](int f, place a, place b) {
    return at(f, "move", a) + at(f + 1, "press", a) + at(f + 3, "move", b) + at(f + 5, "release", b);
  };
  std::string s = open_item(5, l.file_save_as) + key(17, 'T') + key(21, 0x0d);
  s += open_item(30, l.fuselage) + click(45, in(l.window220, 100, 585));   // to the three views
  s += drag(55, from, to) + drag(65, top, top_to);
  s += click(75, in(w, 120, 15)) + key(85, 0x0d);                // the top view's picture
  s += click(95, in(w, 15, l.window220_3v_dy - 10)) + open_item(105, l.file_save);
  ASSERT_EQ(run(130, s), 0) << slurp(data / "Error.out");
  const std::string t = slurp(data / "Aircraft" / "t.acf");
  ASSERT_EQ(t.size(), 454985u) << slurp(data / "Error.out");
  const auto value = [&](size_t base, int s_, int k) {
    return at_offset<float>(t, 5 + base + 4 * (((size_t)36 * ACF_STATIONS + s_) * ACF_STATION_PTS + k));
  };
  const size_t X = offsetof(acft_struct, body_X), Y = offsetof(acft_struct, body_Y), Z = offsetof(acft_struct, body_Z);
  EXPECT_NEAR(value(X, 5, 4), -0.4f, 1e-4) << "above the bottom view's centre line";
  EXPECT_NEAR(value(X, 5, 13), 0.4f, 1e-4) << "the mirror point";
  EXPECT_EQ(value(Z, 5, 4), value(Z, 6, 4)) << "held at the next station";
  EXPECT_EQ(value(Z, 5, 4), 6);
  EXPECT_EQ(value(Z, 5, 13), 6);
  EXPECT_NEAR(value(Y, 5, 4), 0, 1e-5);
  for (int k : {0, 17}) {
    EXPECT_EQ(value(X, 8, k), 0) << "a centre-line point, " << k;
    EXPECT_EQ(value(Z, 8, k), 8) << k;
  }
  const float moved_y = std::max(value(Y, 8, 0), value(Y, 8, 17));
  EXPECT_NEAR(moved_y, 2, 1e-4) << "the top view moves X and Z only";
  const std::string p = prefs_file();
  ASSERT_EQ(p.size(), 40837u);
  EXPECT_EQ(at_offset<int32_t>(p, 5 + offsetof(pln_set_struct, edit_CAD) + 4 * 36), 1);
  EXPECT_EQ(at_offset<int32_t>(p, 5 + offsetof(pln_set_struct, has_t_pln_fuse_top)), 1);
  EXPECT_EQ(at_offset<int32_t>(p, 5 + offsetof(pln_set_struct, has_t_pln_fuse_lft)), 0);
  EXPECT_EQ(at_offset<float>(p, 5 + offsetof(pln_set_struct, dx_use) + 4 * 340), 48);
  EXPECT_EQ(at_offset<float>(p, 5 + offsetof(pln_set_struct, dy_use) + 4 * 340), 24);
}
