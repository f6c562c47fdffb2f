// The aircraft editor's hard-point and weapon design windows in a real
// window: a hard-point's chooser re-reads the named weapon whatever the
// dialog answers, "Clear Weapon" empties the hard-point, the design window
// shows the fields of the chosen kind, the fin dihedral sets the set's second
// fin, "Save Weapon   " shows only with a name and writes the file, and a
// weapon save that cannot complete keeps the old file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <csignal>
#include <vector>

#include "KL_BIG_FUN.h"
#include "KL_BTN.h"
#include "KL_EDIT.h"
#include "KL_GRAPH.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { pln_update(); }
void APPLICATION_handlekey(int kind, int code) { pln_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { pln_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

std::string g_root;

class WeaponEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    char tmpl[] = "/tmp/av_airwright_wpn_XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    g_root = made;
    make_data_folder(g_root + "/data");
    plat_opt.data_dir = g_root + "/data";
    plat_opt.prefs_dir = g_root;
    plat_opt.frames = 1L << 40;   // unattended: a file dialog answers Cancel at once
    MACIBM_program = PROG_AIRWRIGHT;
    MACIBM_init();
  }
  void TearDown() override
  {
    MACIBM_finishup();
    fs::remove_all(g_root);
  }
};

::testing::Environment* const weapon_environment = ::testing::AddGlobalTestEnvironment(new WeaponEnvironment);

struct shown_number { float x, y, value; };
struct shown_text { float x, y; std::string text; };
std::vector<shown_number> g_numbers;
std::vector<shown_text> g_texts;
void rec_number(int, float x, float y, float value, int, int, int, int) { g_numbers.push_back({x, y, value}); }
void rec_text(int, float x, float y, const char* s, int) { g_texts.push_back({x, y, s}); }

class AirwrightWeapons : public ::testing::Test {
 protected:
  fs::path weapons;
  void SetUp() override
  {
    BTN_trace = {};
    BTN_trace.number = rec_number;
    BTN_trace.text = rec_text;
    // The weapons of these tests live in a folder of their own.
    weapons = fs::path(g_root) / ("Weapons_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(weapons);
    snprintf(wpn_path, sizeof wpn_path, "%s/", weapons.c_str());
    setup_base_acf();
    setup_base_wpn(24);
    pset.acf_mod = pset.wpn_mod = 0;
    mnw.mouse_clicked = 0;
    mnw.mx = mnw.my = -1000;
  }
  void TearDown() override
  {
    BTN_trace = {};
    MACIBM_startwind(0, "test over");
  }

  static void open(int win) { pln_handlemenu(win); }
  static void frame(float x = -1000, float y = -1000, bool click = false)
  {
    g_numbers.clear();
    g_texts.clear();
    mnw.mx = x, mnw.my = y;
    mnw.mouse_clicked = click ? 1 : 0;
    OGL_plot_background();
    pln_update();
    mnw.mouse_clicked = 0;
    mnw.mx = mnw.my = -1000;
  }
  static void click(float x, float y) { frame(x, y, true); }
  static void step(float fx, float fy, int k, bool up) { click(fx + 10.0f * k + 5, up ? fy + 10 : fy - 5); }
  static float shown(float fx, float fy)
  {
    for (const shown_number& n : g_numbers)
      if (n.x == fx + 3 && n.y == fy) return n.value;
    return NAN;
  }
  static bool text_shown(const std::string& s)
  {
    for (const shown_text& t : g_texts)
      if (t.text == s) return true;
    return false;
  }
  // A weapon of kind `type` written as `name` from station 24.
  static void write_weapon(const char* name, int type, float mass)
  {
    wpn[0][24].type = type;
    wpn[0][24].weapon_mass = mass;
    ASSERT_EQ(read_write_wpn(0, 24, name, WPN_WRITE), 1);
  }
};

}  // namespace

TEST_F(AirwrightWeapons, TheHardPointRereadsItsWeaponWhateverTheDialogAnswers)
{
  write_weapon("drop.wpn", 22, 480);
  acft_struct& a = pln[0];
  snprintf(a.wpn_name[3], KL_STR, "drop.wpn");
  wpn[0][3].type = 0;
  wpn[0][3].weapon_mass = 0;
  open(703);
  EXPECT_EQ(mnw.win_dx, 505);
  EXPECT_EQ(mnw.win_dy, 294);
  frame();
  EXPECT_TRUE(text_shown("drop.wpn"));
  // The chooser's button: the dialog is cancelled, the named file read.
  click(45, 204);
  EXPECT_EQ(mnw.top_win, 703);
  EXPECT_EQ(wpn[0][3].type, 22);
  EXPECT_EQ(wpn[0][3].weapon_mass, 480);
  EXPECT_STREQ(a.wpn_name[3], "drop.wpn");
  EXPECT_EQ(pset.acf_mod, 1) << "a hard-point belongs to the aircraft";
  // A name that opens nothing leaves the station as it was.
  struct { const char* name; } rows[] = {{""}, {"missing.wpn"}};
  for (const auto& r : rows) {
    snprintf(a.wpn_name[3], KL_STR, "%s", r.name);
    click(45, 204);
    EXPECT_EQ(wpn[0][3].type, 22) << r.name;
    EXPECT_EQ(wpn[0][3].weapon_mass, 480) << r.name;
  }
}

TEST_F(AirwrightWeapons, ClearWeaponEmptiesTheHardPoint)
{
  write_weapon("gun.wpn", 3, 0.2f);
  acft_struct& a = pln[0];
  snprintf(a.wpn_name[11], KL_STR, "gun.wpn");
  snprintf(a.wpn_name[12], KL_STR, "gun.wpn");
  ASSERT_EQ(read_write_wpn(0, 11, "gun.wpn", WPN_READ), 1);
  a.Xwpn_att[11] = -2.5f, a.Ywpn_att[11] = 0.5f, a.Zwpn_att[11] = 10;
  a.Zwpn_att[12] = 4;
  open(711);
  frame();
  EXPECT_FLOAT_EQ(shown(160, 165), 10);
  EXPECT_FLOAT_EQ(shown(160, 115), -2.5f);
  EXPECT_FLOAT_EQ(shown(160, 65), 0.5f);
  click(421, 208);
  EXPECT_STREQ(a.wpn_name[11], "");
  EXPECT_EQ(a.Xwpn_att[11], 0);
  EXPECT_EQ(a.Ywpn_att[11], 0);
  EXPECT_EQ(a.Zwpn_att[11], 0);
  EXPECT_EQ(wpn[0][11].type, 0);
  EXPECT_STREQ(a.wpn_name[12], "gun.wpn") << "the next hard-point keeps its own";
  EXPECT_EQ(a.Zwpn_att[12], 4);
  // The attach point's fields write it.
  step(160, 165, 2, true);
  EXPECT_FLOAT_EQ(a.Zwpn_att[11], 1);
}

TEST_F(AirwrightWeapons, EachKindShowsItsOwnFields)
{
  // Fields looked for: the centre of gravity (610, 665), the gun's rate of
  // fire (420, 515), the laser's range (400, 515), the store's weight
  // (390, 515), its drag (410, 465), the first fin's arm (390, 415), and the
  // common weight (190, 65) and attach point (400, 665).
  const float where[8][2] = {{610, 665}, {420, 515}, {400, 515}, {390, 515},
                             {410, 465}, {390, 415}, {190, 65},  {400, 665}};
  struct { int type; const char* want; } rows[] = {
      {1, "00101011"},  {2, "00101011"},  {3, "01000011"},  {4, "01000011"}, {8, "10011111"},
      {10, "10011111"}, {15, "10011111"}, {19, "10011111"}, {22, "10011111"}, {0, "00000011"},
  };
  open(600);
  for (const auto& r : rows) {
    wpn[0][24].type = r.type;
    frame();
    std::string got;
    for (const auto& w : where) got += std::isnan(shown(w[0], w[1])) ? '0' : '1';
    EXPECT_EQ(got, r.want) << "kind " << r.type;
  }
  // The kinds between those of the table show only the common fields.
  for (int type : {5, 6, 7, 11, 12, 13, 16, 17, 18}) {
    wpn[0][24].type = type;
    frame();
    std::string got;
    for (const auto& w : where) got += std::isnan(shown(w[0], w[1])) ? '0' : '1';
    EXPECT_EQ(got, "00000011") << "kind " << type;
  }
}

TEST_F(AirwrightWeapons, TheRadioButtonsChooseTheKind)
{
  struct { float y; int type; } rows[] = {{540, 1}, {465, 3}, {365, 8}, {265, 14}, {240, 15}, {140, 21}, {115, 22}};
  open(600);
  for (const auto& r : rows) {
    click(45, r.y + 4);
    EXPECT_EQ(wpn[0][24].type, r.type) << r.y;
  }
  EXPECT_EQ(pset.wpn_mod, 1) << "a click in the design window marks the weapon";
  EXPECT_EQ(pset.acf_mod, 0);
}

TEST_F(AirwrightWeapons, TheFinDihedralSetsTheSecondFinOfTheSet)
{
  // F 4.1 at (x + 10, 165): boxes of 100, 10, 1 and 0.1 degrees.
  struct { int set; float before; int box; bool up; float first, second; } rows[] = {
      {0, 80, 1, true, 90, -90},   {1, 35, 1, true, 45, 45},      {2, 89.7f, 3, false, 89.6f, -89.6f},
      {3, 90, 3, true, 90.1f, -90.1f}, {0, 91, 3, true, 91.1f, 91.1f}, {1, 135, 2, false, 134, 134},
  };
  wpn[0][24].type = 22;
  open(600);
  for (const auto& r : rows) {
    wepn_struct& w = wpn[0][24];
    for (int f = 0; f < 4; f++) w.mis_fin_dihed[f][0] = w.mis_fin_dihed[f][1] = 7;
    w.mis_fin_dihed[r.set][0] = r.before;
    frame();
    EXPECT_FLOAT_EQ(w.mis_fin_dihed[r.set][1], 7) << "showing changes nothing";
    step(390 + 145.0f * r.set + 10, 165, r.box, r.up);
    EXPECT_NEAR(w.mis_fin_dihed[r.set][0], r.first, 1e-4) << r.before;
    EXPECT_NEAR(w.mis_fin_dihed[r.set][1], r.second, 1e-4) << r.before;
    for (int f = 0; f < 4; f++) {
      if (f != r.set) {
        EXPECT_EQ(w.mis_fin_dihed[f][1], 7) << "set " << f;
      }
    }
  }
}

TEST_F(AirwrightWeapons, SaveWeaponShowsOnlyWithANameAndWritesIt)
{
  open(600);
  pset.weapn_name[0] = 0;
  frame();
  EXPECT_TRUE(text_shown("Save Weapon AS"));
  EXPECT_FALSE(text_shown("Save Weapon   "));
  click(100, 605);
  EXPECT_TRUE(fs::is_empty(weapons));
  snprintf(pset.weapn_name, KL_STR, "Rockets:zuni.wpn");
  fs::create_directories(weapons / "Rockets");
  frame();
  EXPECT_TRUE(text_shown("Save Weapon   "));
  wpn[0][24].type = 4;
  wpn[0][24].bul_rounds = 19;
  click(100, 605);
  ASSERT_TRUE(fs::exists(weapons / "Rockets" / "zuni.wpn"));
  EXPECT_EQ(pset.wpn_mod, 0) << "saved";
  wpn[0][5].type = 0;
  ASSERT_EQ(read_write_wpn(0, 5, "Rockets:zuni.wpn", WPN_READ), 1);
  EXPECT_EQ(wpn[0][5].type, 4);
  EXPECT_EQ(wpn[0][5].bul_rounds, 19);
  // New Weapon forgets the name and the design.
  click(100, 655);
  EXPECT_STREQ(pset.weapn_name, "");
  EXPECT_EQ(wpn[0][24].type, 0);
}

TEST_F(AirwrightWeapons, TheThrustAndGuidanceWindowsWriteTheirMembers)
{
  wepn_struct& w = wpn[0][24];
  open(601);
  frame();
  EXPECT_FALSE(std::isnan(shown(300, 115)));
  step(300, 115, 2, true);   // phase 2's thrust, F 6.0: box 2 is thousands
  EXPECT_FLOAT_EQ(w.mis_thrust[2], 1000);
  EXPECT_FLOAT_EQ(w.mis_thrust[0], 0);
  step(230, 65, 3, true);    // phase 1's duration, F 5.1: box 3 is seconds
  EXPECT_FLOAT_EQ(w.mis_duration[1], 1);
  open(602);
  w.mis_cone_width = 175;
  step(320, 215, 1, true);   // R 3.0 [0, 180]: held at 180
  EXPECT_FLOAT_EQ(w.mis_cone_width, 180);
  step(260, 65, 1, true);    // F 5.4: box 1 is tenths
  EXPECT_NEAR(w.mis_crat_per_degpersec, 0.1f, 1e-6);
}

TEST_F(AirwrightWeapons, TheWeaponNameIsThePathBelowTheWeaponsFolder)
{
  char out[KL_STR];
  struct { std::string path, want; } rows[] = {
      {std::string(wpn_path) + "Bombs/Bomb 500 lb.wpn", "Bombs:Bomb 500 lb.wpn"},
      {std::string(wpn_path) + "Bombs/Heavy:mk.wpn", "Bombs:Heavy:mk.wpn"},
      {std::string(wpn_path) + "gun.wpn", "gun.wpn"},
      {"/elsewhere/Guns/far.wpn", "far.wpn"},
  };
  for (const auto& r : rows) {
    pln_weapon_name(r.path.c_str(), out);
    EXPECT_STREQ(out, r.want.c_str()) << r.path;
  }
}

TEST_F(AirwrightWeapons, AWeaponSaveThatCannotCompleteKeepsTheOldFile)
{
  write_weapon("kept.wpn", 22, 100);
  const std::string old = slurp(weapons / "kept.wpn");
  ASSERT_EQ(old.size(), 13885u);
  // Under a file-size limit below a weapon's, the write fails part-way:
  // the old file stands, with no temporary beside it.
  struct rlimit was;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit lim = {4096, was.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
  wpn[0][24].weapon_mass = 900;
  const int saved = read_write_wpn(0, 24, "kept.wpn", WPN_WRITE);
  setrlimit(RLIMIT_FSIZE, &was);
  signal(SIGXFSZ, handler);
  EXPECT_EQ(saved, 0) << "the save reports that it failed";
  EXPECT_EQ(slurp(weapons / "kept.wpn"), old);
  int files = 0;
  for (const auto& e : fs::directory_iterator(weapons)) {
    EXPECT_EQ(e.path().filename(), "kept.wpn");
    files++;
  }
  EXPECT_EQ(files, 1);
}
