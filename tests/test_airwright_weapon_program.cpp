// The body and weapon windows through the real editor, driven by scripted
// input, read back from the files it saves: a station's Z and a nose drag in
// the fuselage grid reach the ".acf"; a kind and a fin dihedral chosen in the
// weapon window reach the file "Save Weapon AS" names, and the name is the
// one remembered; the default fighter's stores opened and saved again
// unchanged are the shipped files byte for byte.
#include <gtest/gtest.h>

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
  menu_place weapon_design, fuselage, file_save_as;
  place window600, window220;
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
    MACIBM_startwind(600, "layout");
    l.window600 = {mnw.win_x, mnw.win_y};
    MACIBM_startwind(220, "layout");
    l.window220 = {mnw.win_x, mnw.win_y};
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
