// The aircraft editor's windows in a real window, driven by clicks put
// straight into the framework's mouse state: each window opens at its size,
// clicks mark the aircraft or the weapon as changed, the general window's
// speeds show in the aircraft's airspeed unit and go back in knots, the
// engine table shows chords in inches and keeps the type defaults and the
// tip-speed floor, the weight window keeps the limits round the centre of
// gravity, and the aircraft view's turntable and header show on the screen;
// the save question draws its buttons at their places and answers by them,
// and two instrument types naming one bitmap end the start-up.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "KL_BTN.h"
#include "KL_EDIT.h"
#include "KL_GRAPH.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "P_UPDATE.h"
#include "coded_interface.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { pln_update(); }
void APPLICATION_handlekey(int kind, int code) { pln_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { pln_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

std::string g_root;

class WindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    char tmpl[] = "/tmp/av_airwright_win_XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    g_root = made;
    make_data_folder(g_root + "/data");
    plat_opt.data_dir = g_root + "/data";
    plat_opt.prefs_dir = g_root;
    plat_opt.frames = 1L << 40;   // unattended: no question waits for a person
    MACIBM_program = PROG_AIRWRIGHT;
    MACIBM_init();
  }
  void TearDown() override
  {
    MACIBM_finishup();
    fs::remove_all(g_root);
  }
};

::testing::Environment* const window_environment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

// What the widgets showed in the last frame: numbers and texts by position.
struct shown_number { float x, y, value; };
struct shown_text { float x, y; std::string text; };
std::vector<shown_number> g_numbers;
std::vector<shown_text> g_texts;

void rec_number(int, float x, float y, float value, int, int, int, int) { g_numbers.push_back({x, y, value}); }
void rec_text(int, float x, float y, const char* s, int) { g_texts.push_back({x, y, s}); }

class AirwrightWindows : public ::testing::Test {
 protected:
  void SetUp() override
  {
    BTN_trace = {};
    BTN_trace.number = rec_number;
    BTN_trace.text = rec_text;
    setup_base_acf();
    pset.acf_mod = pset.wpn_mod = 0;
    pset.rotate = pset.rotate_max = 0;
    mnw.mouse_clicked = 0;
    mnw.mx = mnw.my = -1000;
    mnw.prd = 0.05f;
  }
  void TearDown() override
  {
    BTN_trace = {};
    MACIBM_startwind(0, "test over");
  }

  // As the menu opens a window: the derived data follow the command.
  static void open(int win)
  {
    if (win == 0) MACIBM_startwind(0, "test");
    else pln_handlemenu(win);
  }

  // One frame; with a click at (x, y) in window units when asked.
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
  // Box k of the digit field at (fx, fy): up adds the box's place value.
  static void step(float fx, float fy, int k, bool up) { click(fx + 10.0f * k + 5, up ? fy + 10 : fy - 5); }
  // A choice list at (x, y): one click to the next entry.
  static void next_choice(float x, float y) { click(x, y + 12); }
  static void tick(float x, float y) { click(x, y + 4); }

  // The number shown by the field whose boxes start at (fx, fy); NAN when
  // that field was not drawn.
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
};

constexpr float kMph = 1.150779f;   // statute miles per nautical mile

}  // namespace

TEST_F(AirwrightWindows, EachWindowOpensAtItsSizeCentred)
{
  struct { int win; float dx, dy, x, y; } rows[] = {
      {200, 930, 737, 47, 16}, {201, 1024, 768, 0, 0},   {206, 768, 713, 128, 28},
      {207, 1024, 763, 0, 3},  {208, 417, 277, 304, 246}, {237, 1006, 613, 9, 78},
  };
  for (const auto& r : rows) {
    open(r.win);
    EXPECT_EQ(mnw.win_dx, r.dx) << r.win;
    EXPECT_EQ(mnw.win_dy, r.dy) << r.win;
    EXPECT_EQ(mnw.win_x, r.x) << r.win;
    EXPECT_EQ(mnw.win_y, r.y) << r.win;
    EXPECT_STRNE(mnw.wind_name, "") << r.win;
  }
}

TEST_F(AirwrightWindows, AClickMarksTheAircraftOrTheWeaponAsChanged)
{
  // Empty space in each window: nothing but the flags can change.
  struct { int win; int acf, wpn; } rows[] = {
      {200, 1, 0}, {208, 1, 0}, {237, 1, 0}, {232, 1, 0}, {600, 0, 1}, {603, 0, 1}, {0, 0, 0},
  };
  for (const auto& r : rows) {
    pset.acf_mod = pset.wpn_mod = 0;
    open(r.win);
    frame(3, 3);
    EXPECT_EQ(pset.acf_mod, 0) << "no click, window " << r.win;
    click(3, 3);
    EXPECT_EQ(pset.acf_mod, r.acf) << r.win;
    EXPECT_EQ(pset.wpn_mod, r.wpn) << r.win;
  }
}

TEST_F(AirwrightWindows, LeavingTheGeneralWindowEndsTheTyping)
{
  open(200);
  click(130, 663);   // the author field
  EXPECT_EQ(pwin.text_edit, 0);
  snprintf(g_cs_input, KL_STR, "%s", std::string(150, 'q').c_str());
  frame();
  EXPECT_EQ(strlen(pln[0].author), 112u) << "the field keeps 112 characters";
  click(130, 638);   // the description field takes the keyboard
  EXPECT_EQ(pwin.text_edit, 1);
  open(206);
  frame();
  EXPECT_EQ(pwin.text_edit, -1);
  // Back in window 200 without a click, typing reaches no field.
  snprintf(g_cs_input, KL_STR, "typed elsewhere");
  mnw.top_win = 200;
  frame();
  EXPECT_STRNE(pln[0].descrip, "typed elsewhere") << "no field has the keyboard any more";
}

TEST_F(AirwrightWindows, SpeedsShowInTheAircraftsUnitAndStayInKnots)
{
  acft_struct& a = pln[0];
  a.Vne = 200;
  a.asi_kts = 0;
  open(200);
  frame();
  EXPECT_NEAR(shown(88, 215), 200 * kMph, 1e-3);   // about 230
  EXPECT_FLOAT_EQ(a.Vne, 200) << "showing it stores nothing";
  step(88, 215, 2, true);   // the units box: one mile per hour more
  EXPECT_NEAR(a.Vne, 200 + 1 / kMph, 1e-3);
  step(88, 215, 0, false);  // a hundred miles per hour less
  EXPECT_NEAR(a.Vne, 200 + (1 - 100) / kMph, 1e-3);
  a.Vne = 200;
  a.asi_kts = 1;
  frame();
  EXPECT_FLOAT_EQ(shown(88, 215), 200);
  step(88, 215, 2, true);
  EXPECT_FLOAT_EQ(a.Vne, 201);
  // Shown for many frames in miles per hour, a speed does not creep.
  a.asi_kts = 0;
  a.Vso = 61.3f;
  for (int k = 0; k < 50; k++) frame();
  EXPECT_EQ(a.Vso, 61.3f);
}

TEST_F(AirwrightWindows, TheSpeedFieldsShownFollowTheCraft)
{
  // Rows: Vmca, Vso, Vs, Vyse, Vfe, Vle, Vno, Vne, Mmo, Gpos, Gneg.
  const float ys[11] = {565, 515, 465, 415, 365, 315, 265, 215, 165, 115, 65};
  struct { int ac_type, engines, retract; const char* want; } rows[] = {
      {0, 2, 1, "11111111111"}, {0, 1, 1, "01101111111"}, {0, 2, 0, "11111011111"},
      {1, 2, 1, "00000101011"}, {1, 1, 0, "00000001011"}, {2, 1, 1, "00000101011"},
  };
  open(200);
  for (const auto& r : rows) {
    pln[0].ac_type = r.ac_type, pln[0].num_engines = r.engines, pln[0].gear_retract = r.retract;
    pln[0].Vle = 140;
    frame();
    std::string got;
    for (int k = 0; k < 11; k++) got += std::isnan(shown(k == 8 ? 78 : 88, ys[k])) ? '0' : '1';
    EXPECT_EQ(got, r.want) << "type " << r.ac_type << ", " << r.engines << " engines, retract " << r.retract;
    EXPECT_FLOAT_EQ(pln[0].Vle, 140) << "a hidden speed keeps its value";
  }
}

TEST_F(AirwrightWindows, OneAuralWarningAtATime)
{
  acft_struct& a = pln[0];
  a.warn1EQ = 1, a.warn2EQ = 0;
  open(200);
  tick(720, 195);
  EXPECT_EQ(a.warn2EQ, 1);
  EXPECT_EQ(a.warn1EQ, 0);
  tick(720, 230);
  EXPECT_EQ(a.warn1EQ, 1);
  EXPECT_EQ(a.warn2EQ, 0);
  tick(720, 230);   // unchecking one leaves the other as it is
  EXPECT_EQ(a.warn1EQ, 0);
  EXPECT_EQ(a.warn2EQ, 0);
}

TEST_F(AirwrightWindows, GeneralFieldsWriteTheirMembers)
{
  acft_struct& a = pln[0];
  a.peZ = 3.5f, a.lanlite2X = -2.0f, a.tow_hook_Y = 0;
  snprintf(a.tailnum, sizeof a.tailnum, "N123AB");
  open(200);
  step(280, 515, 2, true);        // pilot Z, feet: one
  EXPECT_FLOAT_EQ(a.peZ, 4.5f);
  step(400, 465, 3, false);       // landing light 2 X, tenths
  EXPECT_FLOAT_EQ(a.lanlite2X, -2.1f);
  step(350, 65, 1, false);        // tow hook Y, tens: negative allowed
  EXPECT_FLOAT_EQ(a.tow_hook_Y, -10);
  click(45 + 5, 647 - 5);         // the first tail-number cell, one character on
  EXPECT_EQ(a.tailnum[0], 'O');
  EXPECT_STREQ(a.tailnum + 1, "123AB");
  const int before = a.cockpit_type;
  next_choice(630, 165);
  EXPECT_EQ(a.cockpit_type, before + 1);
}

TEST_F(AirwrightWindows, SystemsFieldsWriteTheirMembers)
{
  acft_struct& a = pln[0];
  a.ff_hydraulic = 0, a.ff_stickshaker = 1, a.max_press_diff = 7.5f;
  open(208);
  tick(48, 180);
  EXPECT_EQ(a.ff_hydraulic, 1);
  tick(48, 150);
  EXPECT_EQ(a.ff_stickshaker, 0);
  step(175, 65, 0, true);   // psi, ones
  step(175, 65, 2, false);  // hundredths
  EXPECT_NEAR(a.max_press_diff, 8.49f, 1e-4);
}

TEST_F(AirwrightWindows, TheInterconnectionRatioIsPinnedForAnAeroplane)
{
  struct { int ac_type; float before, after; } rows[] = {{0, 3.0f, 1.0f}, {1, 3.0f, 3.0f}, {2, 0.5f, 0.5f}, {2, 3.0f, 1.0f}};
  open(206);
  for (const auto& r : rows) {
    pln[0].ac_type = r.ac_type;
    pln[0].tail_or_main_omegarat = r.before;
    frame();
    EXPECT_FLOAT_EQ(pln[0].tail_or_main_omegarat, r.after) << r.ac_type;
  }
  // The gear ratio is a helicopter's no business.
  pln[0].ac_type = 1;
  frame();
  EXPECT_TRUE(std::isnan(shown(430, 565)));
  pln[0].ac_type = 0;
  frame();
  EXPECT_FALSE(std::isnan(shown(430, 565)));
  const int engines = pln[0].num_engines;
  step(225, 615, 0, true);
  EXPECT_EQ(pln[0].num_engines, std::min(engines + 1, 8));
}

TEST_F(AirwrightWindows, ChordsShowInInchesAndStayInFeet)
{
  acft_struct& a = pln[0];
  a.ac_type = 0, a.num_engines = 2;
  a.en_type[0] = a.en_type[1] = 0;
  a.prop_type[0] = 0, a.prop_type[1] = 1;   // two designs: column 1 is not copied from 0
  a.Croot[0] = 0.5f, a.Ctip[0] = 0.25f, a.Croot[1] = 0.75f;
  open(207);
  frame();
  ASSERT_EQ(a.num_thrustpoints, 2);
  EXPECT_FLOAT_EQ(shown(144 - 30, 215), 6.0f);
  EXPECT_FLOAT_EQ(shown(144 + 10, 215), 3.0f);
  EXPECT_FLOAT_EQ(shown(252 - 30, 215), 9.0f);
  EXPECT_EQ(a.Croot[0], 0.5f);
  EXPECT_EQ(a.Ctip[0], 0.25f);
  step(144 - 30, 215, 2, true);   // a tenth of an inch more
  EXPECT_NEAR(a.Croot[0], 6.1f / 12, 1e-6);
  EXPECT_FLOAT_EQ(a.Croot[1], 0.75f);
}

TEST_F(AirwrightWindows, ThePropellerDirectionIsAlwaysASign)
{
  acft_struct& a = pln[0];
  a.ac_type = 0, a.num_engines = 3;
  for (int i = 0; i < 3; i++) a.en_type[i] = 0, a.prop_type[i] = i;   // three designs
  a.prop_dir[0] = 0, a.prop_dir[1] = -1, a.prop_dir[2] = -0.25f;
  open(207);
  frame();
  EXPECT_EQ(a.prop_dir[0], 1.0f);
  EXPECT_EQ(a.prop_dir[1], -1.0f);
  EXPECT_EQ(a.prop_dir[2], -1.0f);
  next_choice(144 + 2, 565);   // column 0's direction list
  EXPECT_EQ(a.prop_dir[0], -1.0f);
}

TEST_F(AirwrightWindows, ChangingTheEngineTypeSetsItsFuelConsumption)
{
  acft_struct& a = pln[0];
  a.ac_type = 0, a.num_engines = 1;
  a.en_type[0] = 2;
  a.SFC[0] = 0.5f;
  open(207);
  const float after[] = {0, 0.85f, 0.55f, 10};   // to types 3, 4, 5, 6
  for (float sfc : after) {
    next_choice(144 + 6, 665);
    EXPECT_FLOAT_EQ(a.SFC[0], sfc) << "type " << a.en_type[0];
  }
  EXPECT_EQ(a.en_type[0], 6);
  next_choice(144 + 6, 665);   // 7
  EXPECT_FLOAT_EQ(a.SFC[0], 10);
  a.SFC[0] = 3.25f;
  next_choice(144 + 6, 665);   // 8, a lift fan, keeps it
  EXPECT_EQ(a.en_type[0], 8);
  EXPECT_FLOAT_EQ(a.SFC[0], 3.25f);
  // A lift fan shows its share of the power and no fuel field.
  frame();
  EXPECT_TRUE(std::isnan(shown(144 - 10, 515)));
  EXPECT_FALSE(std::isnan(shown(144 + 10, 515)));
  // Back to the first type: 0.43, and the unit is per horsepower.
  next_choice(144 + 6, 665);
  EXPECT_EQ(a.en_type[0], 0);
  EXPECT_FLOAT_EQ(a.SFC[0], 0.43f);
  frame();
  EXPECT_TRUE(text_shown(pln_text(295)));
  EXPECT_FALSE(text_shown(pln_text(296)));
}

TEST_F(AirwrightWindows, ThePropellerDesignSpeedHasAFloor)
{
  acft_struct& a = pln[0];
  a.ac_type = 0, a.num_engines = 2;
  a.en_type[0] = a.en_type[1] = 0;
  a.prop_type[0] = 0, a.prop_type[1] = 1;
  a.des_kts_acf[0] = 500, a.des_kts_prp[0] = 450;   // floor 550
  a.des_kts_acf[1] = 200, a.des_kts_prp[1] = 300;   // floor 400
  open(207);
  frame();
  EXPECT_FLOAT_EQ(a.des_kts_prp[0], 550);
  EXPECT_FLOAT_EQ(a.des_kts_prp[1], 400);
  a.des_kts_prp[1] = 700;
  frame();
  EXPECT_FLOAT_EQ(a.des_kts_prp[1], 700) << "above the floor it is free";
}

TEST_F(AirwrightWindows, ARotorcraftWithoutEnginesShowsItsTwoThrustPoints)
{
  acft_struct& a = pln[0];
  a.ac_type = 1, a.num_engines = 0;
  open(207);
  frame();
  EXPECT_FALSE(std::isnan(shown(144, 465)));
  EXPECT_FALSE(std::isnan(shown(252, 465)));
  EXPECT_TRUE(std::isnan(shown(360, 465)));
  EXPECT_TRUE(std::isnan(shown(144 - 10, 515))) << "no fuel row";
}

TEST_F(AirwrightWindows, TheLimitsBracketTheCentreOfGravity)
{
  struct { float cg, fwd, aft, want_fwd, want_aft; } rows[] = {
      {10, 12, 8, 10, 10}, {10, 9, 11, 9, 11}, {-3, -2, -5, -3, -3}, {10, 9.5f, 9, 9.5f, 10},
  };
  open(237);
  for (const auto& r : rows) {
    pln[0].cgZ = r.cg, pln[0].cgZ_fwd = r.fwd, pln[0].cgZ_aft = r.aft;
    frame();
    EXPECT_FLOAT_EQ(pln[0].cgZ_fwd, r.want_fwd) << r.cg << " " << r.fwd;
    EXPECT_FLOAT_EQ(pln[0].cgZ_aft, r.want_aft) << r.cg << " " << r.aft;
    EXPECT_FLOAT_EQ(shown(90, 515), r.want_fwd);
    EXPECT_FLOAT_EQ(shown(230, 515), r.want_aft);
  }
}

TEST_F(AirwrightWindows, TheJatoFuelIsShownNotStored)
{
  // thrust (lb) x burn time (s) x consumption (lb per lb per hour) / 3600.
  struct { float thrust, dur, sfc, fuel; } rows[] = {{1000, 10, 18, 50}, {2400, 3, 0.5f, 1}, {0, 30, 9, 0}};
  open(237);
  for (const auto& r : rows) {
    pln[0].jato_thrust = r.thrust, pln[0].jato_dur = r.dur, pln[0].jato_sfc = r.sfc;
    frame();
    EXPECT_FLOAT_EQ(shown(120, 265), r.fuel);
  }
  step(120, 265, 8, true);   // an edit goes nowhere
  EXPECT_FLOAT_EQ(pln[0].jato_thrust, 0);
  EXPECT_FLOAT_EQ(pln[0].jato_dur, 30);
  EXPECT_FLOAT_EQ(pln[0].jato_sfc, 9);
}

TEST_F(AirwrightWindows, TankRowsFollowTheCountAtTheFrameStart)
{
  acft_struct& a = pln[0];
  a.num_tanks = 0;
  a.tank_xyz12[0][2] = 1.5f, a.tank_xyz12[1][2] = -2.5f, a.tank_xyz3[2] = 7.25f;
  a.tank_xyz12[0][0] = -4, a.tank_xyz12[1][0] = 4, a.tank_xyz3[0] = 0.5f;
  open(237);
  frame();
  EXPECT_TRUE(std::isnan(shown(480, 465))) << "no tank rows";
  step(480, 515, 0, true);   // one tank; its rows come next frame
  EXPECT_EQ(a.num_tanks, 1);
  EXPECT_TRUE(std::isnan(shown(480, 465)));
  frame();
  EXPECT_FLOAT_EQ(shown(660, 515), 1.5f);
  EXPECT_FLOAT_EQ(shown(660, 465), -4);
  a.num_tanks = 3;
  frame();
  EXPECT_FLOAT_EQ(shown(660, 340), -2.5f);
  EXPECT_FLOAT_EQ(shown(660, 290), 4);
  EXPECT_FLOAT_EQ(shown(660, 165), 7.25f) << "the third tank has a location of its own";
  EXPECT_FLOAT_EQ(shown(660, 115), 0.5f);
  step(660, 165, 2, true);
  EXPECT_FLOAT_EQ(a.tank_xyz3[2], 8.25f);
  EXPECT_FLOAT_EQ(a.tank_xyz12[1][2], -2.5f);
  step(480, 515, 0, true);   // the count goes no higher than 3
  EXPECT_EQ(a.num_tanks, 3);
  // The slung load's attach point only with a slung load.
  a.jett_is_slung = 0;
  frame();
  EXPECT_TRUE(std::isnan(shown(890, 515)));
  tick(265, 215);
  EXPECT_EQ(a.jett_is_slung, 1);
  frame();
  EXPECT_FALSE(std::isnan(shown(890, 515)));
}

TEST_F(AirwrightWindows, TheTurntableSpinsOnceRoundAndStops)
{
  open(0);
  mnw.prd = 0.5f;   // 30 degrees a frame
  pln_handlemenu(427);
  EXPECT_FLOAT_EQ(pset.rotate_max, 405);
  frame();
  EXPECT_FLOAT_EQ(pset.rotate, 30);
  EXPECT_FLOAT_EQ(flt[0].the, 0);
  EXPECT_FLOAT_EQ(flt[0].psi, 240);
  EXPECT_FLOAT_EQ(flt[0].phi, 330);
  for (int k = 0; k < 20; k++) frame();
  EXPECT_FLOAT_EQ(pset.rotate, 405);
  EXPECT_FLOAT_EQ(flt[0].psi, 225);
  EXPECT_FLOAT_EQ(flt[0].phi, 315);
  // Stopped: the view keys turn the aircraft again.
  flt[0].psi = 12;
  frame();
  EXPECT_FLOAT_EQ(flt[0].psi, 12);
}

namespace {

std::vector<unsigned char> pixels(int x, int y, int w, int h)
{
  std::vector<unsigned char> px((size_t)w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) n++;
  return n;
}

}  // namespace

TEST_F(AirwrightWindows, TheHeaderShowsTheRestingPitchAndHeight)
{
  // Window pixels: the program area fills the 1024 x 768 test screen.
  ASSERT_EQ(mnw.xres, 1024);
  // Three legs of no length at the reference point: the pitch is the
  // body's own, whatever the height of the centre of gravity.
  for (int g = 52; g <= 54; g++) pln[0].gear_leglen[g] = pln[0].Xarm[g] = pln[0].Yarm[g] = pln[0].Zarm[g] = 0;
  open(0);
  // The resting pitch and height settle over a few frames of the derived data.
  for (int k = 0; k < 60; k++) frame();
  glFinish();
  const float the = pln[0].the_eqlbm, h = pln[0].h_eqlbm;
  const auto pitch_at = [&] { return pixels(880, 4, 56, 24); };
  const auto height_at = [&] { return pixels(940, 4, 60, 24); };
  const auto left_of = [&] { return pixels(300, 4, 100, 24); };
  const std::vector<unsigned char> p0 = pitch_at(), h0 = height_at(), l0 = left_of();
  // The centre of gravity moved down: the aircraft rests higher above it,
  // at the same pitch.
  pln[0].cgY -= 3;
  for (int k = 0; k < 60; k++) frame();
  glFinish();
  EXPECT_FLOAT_EQ(pln[0].the_eqlbm, the);
  ASSERT_GT(fabsf(pln[0].h_eqlbm - h), 0.1f);
  EXPECT_GT(differing(h0, height_at()), 2);
  EXPECT_EQ(differing(p0, pitch_at()), 0);
  // One leg mounted far above the others: the aircraft stands on its tail,
  // nose up 90 degrees.
  const std::vector<unsigned char> p1 = pitch_at();
  for (int i = ACF_FIRST_GEAR; i < ACF_PARTS; i++)
    if (pln[0].part_eq[i]) {
      pln[0].Yarm[i] += 40;
      break;
    }
  for (int k = 0; k < 5; k++) frame();
  glFinish();
  ASSERT_FLOAT_EQ(pln[0].the_eqlbm, 90);
  EXPECT_GT(differing(p1, pitch_at()), 2);
  EXPECT_EQ(differing(l0, left_of()), 0) << "the path did not change";
}

TEST_F(AirwrightWindows, AWindowIsDrawnAtItsPlaceOverTheScreen)
{
  // The systems window is small and centred: its frame covers the middle
  // of the screen and leaves the corners as the background draws them.
  open(0);
  frame();
  glFinish();
  open(208);
  OGL_plot_background();
  glFinish();
  const auto inside = [] { return pixels(304 + 60, 246 + 40, 300, 180); };
  const auto corner = [] { return pixels(10, 10, 200, 150); };
  const std::vector<unsigned char> in0 = inside(), c0 = corner();
  frame();
  glFinish();
  EXPECT_GT(differing(in0, inside()), 300 * 180 / 4);
  EXPECT_EQ(differing(c0, corner()), 0);
}

TEST_F(AirwrightWindows, ThePanelWindowHasNoWholeWindowFrame)
{
  // Window 201 covers the screen; 200 gets its frame, 201 none, so away
  // from its palette (held in the lower left) and with no instruments on
  // the panel, the panel window shows the background alone.
  pset.interface_x = 165, pset.interface_y = 196;
  pset.show_panel = 1;
  open(201);
  OGL_plot_background();
  glFinish();
  const std::vector<unsigned char> bare = pixels(400, 0, 624, 740);
  frame();
  glFinish();
  EXPECT_EQ(differing(bare, pixels(400, 0, 624, 740)), 0);
  open(200);
  frame();
  glFinish();
  EXPECT_GT(differing(bare, pixels(400, 0, 624, 740)), 1000);
}

namespace {

struct fatal_alert : std::runtime_error {
  fatal_alert() : std::runtime_error("fatal alert") {}
};
void throw_fatal() { throw fatal_alert(); }

}  // namespace

TEST_F(AirwrightWindows, TwoInstrumentTypesNamingOneBitmapEndTheStartUp)
{
  const std::string error_out = g_root + "/data/Error.out";
  const size_t before = slurp(error_out).size();
  char keep[KL_STR];
  memcpy(keep, ins_path[345], KL_STR);
  snprintf(ins_path[345], KL_STR, "%s", ins_path[12]);
  MACIBM_fatal_trap = throw_fatal;
  EXPECT_THROW(pln_load_instruments(), fatal_alert);
  memcpy(ins_path[345], keep, KL_STR);
  const std::string e = slurp(error_out).substr(before);
  EXPECT_NE(e.find("Instrument used multipe times!\n" + std::string(ins_path[12]) + "\n\nIntolerable!"),
            std::string::npos)
      << e;
  EXPECT_EQ(e.find("I could not find an instrument!"), std::string::npos) << "every bitmap was there";
  // The table as it ships passes, and puts type 345's own bitmap back.
  EXPECT_NO_THROW(pln_load_instruments());
  MACIBM_fatal_trap = nullptr;
  EXPECT_EQ(slurp(error_out).size(), before + e.size());
}

namespace {

// The save question's frames, seen at the moment each is presented: the
// interface texels under the three button places on the second frame, and
// a click put where the row asks on later frames.
struct question_row {
  int cancel;
  std::vector<std::pair<float, float>> clicks;   // window units, one a frame from frame 2
  int answer;
};
struct question_probe {
  const question_row* row;
  int frames;
  std::vector<texel> seen;   // at the places, when frame 1 was shown
};
question_probe g_probe;

// The places of the buttons: save, discard, cancel; then right of save,
// where none stands.
std::vector<std::pair<float, float>> question_places()
{
  return {{80, 60}, {80, 25}, {mnw.win_dx - 80, 25}, {mnw.win_dx - 80, 60}};
}

void probe_question(const char* stage)
{
  if (strcmp(stage, "present") || mnw.top_win != 997) return;
  const int f = g_probe.frames++;
  if (f == 1) {
    glFinish();
    // Above the caption, inside the bar: the bar's own texels.
    for (auto [x, y] : question_places())
      g_probe.seen.push_back(coded_texel_at((int)(mnw.win_x + x), (int)(mnw.win_y + y + 8)));
  }
  const size_t k = f >= 2 ? (size_t)(f - 2) : g_probe.row->clicks.size();
  if (k < g_probe.row->clicks.size()) {
    // The mouse is kept in the window's own units.
    mnw.mx = g_probe.row->clicks[k].first;
    mnw.my = g_probe.row->clicks[k].second;
    mnw.mouse_clicked = 1;
  }
  if (f > 30) gdone = 1;   // never answered: the loop must not run on
}

// A push button's bar: texels 420..464 across, 291..312 up.
bool push_button_texel(texel t) { return t.s >= 420 && t.s < 465 && t.t >= 291 && t.t < 313; }

}  // namespace

TEST_F(AirwrightWindows, TheSaveQuestionDrawsItsButtonsAtTheirPlacesAndAnswersByThem)
{
  load_interface_stand_in(true);
  // A script stands behind the run, so the question waits for its clicks.
  const std::string keep_events = plat_opt.events_file;
  plat_opt.events_file = "scripted";
  KL_frame_trace = probe_question;
  open(0);
  MACIBM_startwind(997, "measure");
  const float dx = mnw.win_dx;
  MACIBM_startwind(0, "measured");
  const question_row rows[] = {
      {1, {{80, 60}}, 1},
      {1, {{80, 25}}, 2},
      {1, {{dx - 80, 25}}, 3},
      // Without the cancel button its place answers nothing.
      {0, {{dx - 80, 25}, {-50, -50}, {80, 25}}, 2},
  };
  for (const question_row& r : rows) {
    g_probe = {&r, 0, {}};
    const int answer = MACIBM_nuke_alert("plane.acf", r.cancel);
    EXPECT_EQ(answer, r.answer) << "cancel " << r.cancel;
    EXPECT_EQ(mnw.top_win, 0);
    EXPECT_EQ(g_probe.frames, (int)r.clicks.size() + 2) << "answered by the last click";
    ASSERT_EQ(g_probe.seen.size(), 4u);
    EXPECT_TRUE(push_button_texel(g_probe.seen[0])) << g_probe.seen[0];
    EXPECT_TRUE(push_button_texel(g_probe.seen[1])) << g_probe.seen[1];
    EXPECT_EQ(push_button_texel(g_probe.seen[2]), r.cancel != 0) << g_probe.seen[2];
    EXPECT_FALSE(push_button_texel(g_probe.seen[3])) << g_probe.seen[3];
    gdone = 0;
  }
  KL_frame_trace = nullptr;
  plat_opt.events_file = keep_events;
  int w = 0, h = 0;
  OGL_texbmp(BMP_TEXTURE, 300, TEX_KEY, "general_interface", &w, &h);
}

// The keys through the framework's own translation: the arrows move the
// panel editor's selected instrument a pixel (never with Shift, never off
// 0..1024 x 0..768) and pan a body window by 10 (1 with Shift); "=" zooms
// a body window up to 100 and the aircraft view without limit.
TEST_F(AirwrightWindows, TheKeysMoveTheInstrumentPanTheBodyAndZoom)
{
  enum { LEFT = 0x25, UP = 0x26, RIGHT = 0x27, DOWN = 0x28, EQUALS = 0xbb };
  struct row {
    int win, vk, shift;
    float x0, y0;   // start: the instrument's place on 201, the pan on 220
    float x1, y1;   // after the key
  };
  const row rows[] = {
      {201, RIGHT, 0, 100, 200, 101, 200}, {201, LEFT, 0, 100, 200, 99, 200},
      {201, UP, 0, 100, 200, 100, 201},    {201, DOWN, 0, 100, 200, 100, 199},
      {201, RIGHT, 1, 100, 200, 100, 200}, {201, UP, 1, 100, 200, 100, 200},
      {201, RIGHT, 0, 1024, 768, 1024, 768}, {201, UP, 0, 1024, 768, 1024, 768},
      {201, LEFT, 0, 0, 0, 0, 0},          {201, DOWN, 0, 0, 0, 0, 0},
      {220, RIGHT, 0, 3, 7, 13, 7},        {220, LEFT, 0, 3, 7, -7, 7},
      {220, UP, 0, 3, 7, 3, 17},           {220, DOWN, 0, 3, 7, 3, -3},
      {220, RIGHT, 1, 3, 7, 4, 7},         {220, LEFT, 1, 3, 7, 2, 7},
      {220, UP, 1, 3, 7, 3, 8},            {220, DOWN, 1, 3, 7, 3, 6},
      // Every body window pans alike: a nacelle's and the wheel fairing's.
      {225, LEFT, 0, 3, 7, -7, 7},         {230, UP, 0, 3, 7, 3, 17},
      {230, RIGHT, 1, 3, 7, 4, 7},
  };
  for (const row& r : rows) {
    open(r.win);
    pset.ins_sel = 5;
    pln[0].ins_x[5] = pln[0].ins_y[5] = 50;
    pset.fuse_osx = pset.fuse_osy = 0;
    if (r.win == 201) pln[0].ins_x[5] = r.x0, pln[0].ins_y[5] = r.y0;
    else pset.fuse_osx = r.x0, pset.fuse_osy = r.y0;
    plat_inject_modifiers(r.shift, 0);
    MACIBM_handlekey((unsigned)r.vk);
    plat_inject_modifiers(-1, -1);
    const float x = r.win == 201 ? pln[0].ins_x[5] : pset.fuse_osx;
    const float y = r.win == 201 ? pln[0].ins_y[5] : pset.fuse_osy;
    EXPECT_EQ(x, r.x1) << "window " << r.win << " key " << r.vk << " shift " << r.shift;
    EXPECT_EQ(y, r.y1) << "window " << r.win << " key " << r.vk << " shift " << r.shift;
    if (r.win != 201) {
      EXPECT_EQ(pln[0].ins_x[5], 50) << "the panel stays on a body window";
    }
  }

  // "=" on a body window: times 1.05, never past 100.
  open(220);
  pset.fuse_zoom = 2;
  MACIBM_handlekey(EQUALS);
  EXPECT_FLOAT_EQ(pset.fuse_zoom, 2.1f);
  pset.fuse_zoom = 97;
  MACIBM_handlekey(EQUALS);
  EXPECT_EQ(pset.fuse_zoom, 100);
  MACIBM_handlekey(EQUALS);
  EXPECT_EQ(pset.fuse_zoom, 100);
  // On the aircraft view the view zoom, with no limit; the body zoom stays.
  open(0);
  con.zoom_act = 200;
  MACIBM_handlekey(EQUALS);
  EXPECT_FLOAT_EQ(con.zoom_act, 210);
  EXPECT_EQ(pset.fuse_zoom, 100);
}

// F1 to F5 on the aircraft view fair the bodies of commands 500 to 504:
// the fuselage, the eight nacelles, the external body (its mirror with it),
// the last wheel fairing and the designed weapon's body; each marks the
// aircraft changed.
TEST_F(AirwrightWindows, FunctionKeysFairTheirBodies)
{
  KL_host.function_key = pln_function_key;   // as the start-up hands it over
  struct row {
    int vk;
    std::vector<int> parts;
  };
  const row rows[] = {
      // The external body's mirror, part 46, follows it.
      {0x70, {36}}, {0x71, {37, 38, 39, 40, 41, 42, 43, 44}}, {0x72, {45, 46}}, {0x73, {47}}, {0x74, {32}},
  };
  const std::vector<int> bodies = {32, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47};
  for (const row& r : rows) {
    open(0);
    // Every body lopsided: one point of each station pushed out.
    for (int p : bodies)
      for (int k = 0; k < ACF_STATIONS; k++) pln[0].body_X[p][k][4] += 0.7f;
    static acft_struct before;
    memcpy(&before, &pln[0], sizeof before);
    pset.acf_mod = 0;
    MACIBM_handlekey((unsigned)r.vk);
    EXPECT_EQ(pset.acf_mod, 1) << r.vk;
    std::vector<int> changed;
    for (int p : bodies)
      if (memcmp(before.body_X[p], pln[0].body_X[p], sizeof before.body_X[p]) ||
          memcmp(before.body_Y[p], pln[0].body_Y[p], sizeof before.body_Y[p]))
        changed.push_back(p);
    EXPECT_EQ(changed, r.parts) << "F" << r.vk - 0x6f;
  }
  // Away from the aircraft view a function key does nothing.
  open(200);
  static acft_struct before;
  memcpy(&before, &pln[0], sizeof before);
  MACIBM_handlekey(0x70);
  EXPECT_EQ(memcmp(before.body_X, pln[0].body_X, sizeof before.body_X), 0);
  KL_host.function_key = nullptr;
}

namespace {
struct caption_box { float x0, y0, x1, y1; std::string text; };
std::vector<caption_box> g_captions, g_values;
void rec_caption(const char* text, int, int number, const float b[4])
{
  if (!number && text) g_captions.push_back({b[0], b[1], b[2], b[3], text});
  if (number) g_values.push_back({b[0], b[1], b[2], b[3], ""});
}
}  // namespace

// Every window's captions lie inside it, none cut by its edge, and none
// over a value shown (the aircraft view's header too).
TEST_F(AirwrightWindows, EveryCaptionLiesInsideItsWindow)
{
  const int windows[] = {0, 200, 201, 203, 204, 206, 207, 208, 210, 217, 220, 232, 234, 235, 237,
                         300, 303, 304, 306, 600, 601, 602, 603};
  OGL_text_trace = rec_caption;
  for (int win : windows) {
    SCOPED_TRACE(win);
    open(win);
    if (mnw.top_win != win) continue;   // a window this aircraft does not have
    g_captions.clear();
    g_values.clear();
    frame();
    for (const caption_box& c : g_captions)
      for (const caption_box& v : g_values)
        EXPECT_FALSE(fminf(c.x1, v.x1) - fmaxf(c.x0, v.x0) > 1 && fminf(c.y1, v.y1) - fmaxf(c.y0, v.y0) > 1)
            << "\"" << c.text << "\" lies over a value at (" << v.x0 << "," << v.y0 << ")";
    for (const caption_box& c : g_captions)
      EXPECT_TRUE(c.x0 >= 0 && c.y0 >= 0 && c.x1 <= mnw.win_dx && c.y1 <= mnw.win_dy)
          << "\"" << c.text << "\" (" << c.x0 << "," << c.y0 << ")-(" << c.x1 << "," << c.y1 << ") leaves the window "
          << mnw.win_dx << " x " << mnw.win_dy;
  }
  OGL_text_trace = nullptr;
}
