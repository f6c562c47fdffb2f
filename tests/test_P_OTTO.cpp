// test_P_OTTO.cpp -- the autopilot panel: engage buttons send their key
// commands, back course toggles by itself, the target knobs' steps, limits
// and wrap, the rounding once the mouse is up, and nothing without power.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#define AV_TEST_OWN_HANDLEKEY
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "P_OTTO.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

// The key commands the panel sent: (modifier, key code).
static std::vector<std::pair<int, int>> g_keys;
// Records the command instead of acting on it, so a test can check both how many keys one click
// sent and which.
void APPLICATION_handlekey(int modifier, int code) { g_keys.push_back({modifier, code}); }

namespace {

// The panel state is global and outlives a test, so SetUp restores power, mouse and key list.
// Modes and targets are not restored; a test sets those it checks.
class Otto : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    // Plain white sheets in every texture slot the heads draw from.
    static std::vector<unsigned char> px(512 * 512 * 4, 255);
    for (int t : {300, 301, 302, 303, 304, 305, 306}) OGL_load_tex("white", t, 0, GL_RGBA, 512, 512, px.data());
    g_keys.clear();
    ins_size = 1;
    mnw.win_x = 500;
    mnw.win_y = 400;
    mnw.menu_up = -1;
    release();
    mnw.prd = 0.1f;
    mnw.mag_var = 0;
    msc.show_hotspots = 0;
    set.battery = 1;
    flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
    flt[0].ENGN_bat_volt[0] = 24;
    // Gives the entries distinct codes, so the code sent tells which entry was used: entry 11
    // holds 51.
    for (int k = 0; k < COMMAND_KEYS; k++) set.key[k] = (char)(40 + k);
    set.km_is_mach = 0;
  }
  void TearDown() override { ins_type = -1; release(); }
  static void release() { mnw.mouse_clicked = mnw.now_dragging = mnw.delay_dragging = 0; }
  // Runs one frame of head code with the button down at (dx, dy) from its centre. The release
  // comes after the update, so this frame never sees the mouse up, which would round the targets.
  static void click(int code, float dx, float dy)
  {
    mnw.mx = mnw.win_x + dx;
    mnw.my = mnw.win_y + dy;
    mnw.mouse_clicked = mnw.now_dragging = 1;
    ins_type = code;
    update_otto();
    release();
  }
};

TEST_F(Otto, EngageButtonsSendTheirKeyEntry)
{
  const struct { int code, entry; } cases[] = {
      {242, 11}, {244, 11}, {441, 12}, {245, 13}, {248, 14}, {399, 15}, {251, 16},
      {254, 17}, {257, 18}, {260, 19}, {266, 20}, {271, 21},
  };
  for (const auto& c : cases) {
    g_keys.clear();
    click(c.code, 11, -11);
    ASSERT_EQ(g_keys.size(), 1u) << c.code;
    EXPECT_EQ(g_keys[0].first, 2) << "a plain key command";
    EXPECT_EQ(g_keys[0].second, 40 + c.entry) << c.code;
  }
  g_keys.clear();
  // The clicks above hit at 11 across, so the button's side edge lies between 11 and 13 from the
  // centre.
  click(242, 13, 0);
  EXPECT_TRUE(g_keys.empty()) << "outside the button";
}

TEST_F(Otto, BackCourseTogglesByItself)
{
  set.mode_back = 0;
  click(263, 0, 0);
  EXPECT_EQ(set.mode_back, 1);
  click(265, 0, 0);
  EXPECT_EQ(set.mode_back, 0);
  EXPECT_TRUE(g_keys.empty());
}

TEST_F(Otto, KnobsStepTargetsWithinTheirLimits)
{
  // x is the knob's offset from the head's centre, and all knobs sit 2 below it. dir 1 clicks 5 up
  // and right of the knob to raise the value, -1 clicks 5 down and left to lower it.
  struct knob_case { int code; float x; float* field; float start, dir; float want; };
  // Speed and vertical speed stop at a limit (998 to 999, -9950 to -9999), while heading wraps.
  const knob_case cases[] = {
      {282, -2, &set.km_hold, 120, 1, 125},
      {290, 26, &set.km_hold, 998, 1, 999},
      {283, -2, &nav.hd_sel, 360, 1, 1},      // up from 360 gives 1
      {291, 26, &nav.hd_sel, 0, -1, 359},     // back from 0 gives 359
      {284, -2, &set.al_hold, 99900, 1, 99900},
      {293, 26, &set.vv_hold, -9950, -1, -9999},
      {285, -2, &set.vv_hold, 9900, 1, 9900},
  };
  for (const auto& c : cases) {
    *c.field = c.start;
    mnw.mx = mnw.win_x + c.x + 5 * c.dir;
    mnw.my = mnw.win_y - 2 + 5 * c.dir;
    mnw.mouse_clicked = mnw.now_dragging = 1;   // still held: no rounding yet
    ins_type = c.code;
    update_otto();
    EXPECT_FLOAT_EQ(*c.field, c.want) << c.code << " from " << c.start;
  }
  // The button is still down from the loop's last pass, so this frame counts as a click on the
  // speed knob, now stepping by 0.01.
  set.km_is_mach = 1;
  set.km_hold = 0.8f;
  ins_type = 282;
  mnw.mx = mnw.win_x - 2 + 5;
  mnw.my = mnw.win_y - 2 + 5;
  update_otto();
  EXPECT_NEAR(set.km_hold, 0.81f, 1e-5);
}

TEST_F(Otto, TargetsAreRoundedOnceTheMouseIsUp)
{
  // Speed goes to the nearest 5, or 0.01 as Mach, heading to whole degrees, altitude and vertical
  // speed to hundreds. Halves go away from zero: 1250 gives 1300, -150 gives -200. Rounding may
  // pass the knob's own stop, as -9999 becomes -10000.
  const struct { bool mach; float km, hd, al, vv; float km_want, hd_want, al_want, vv_want; } cases[] = {
      {false, 123, 359.6f, 1249, -9999, 125, 360, 1200, -10000},
      {false, 122.4f, 0.4f, 1250, 50, 120, 0, 1300, 100},
      {true, 0.786f, 90.5f, -50, -150, 0.79f, 91, -100, -200},
  };
  for (const auto& c : cases) {
    set.km_is_mach = c.mach;
    set.km_hold = c.km;
    nav.hd_sel = c.hd;
    set.al_hold = c.al;
    set.vv_hold = c.vv;
    ins_type = 272;   // any autopilot slot rounds
    update_otto();
    EXPECT_NEAR(set.km_hold, c.km_want, 1e-4) << c.km;
    EXPECT_FLOAT_EQ(nav.hd_sel, c.hd_want);
    EXPECT_FLOAT_EQ(set.al_hold, c.al_want);
    EXPECT_FLOAT_EQ(set.vv_hold, c.vv_want);
  }
}

TEST_F(Otto, NothingWithoutElectrics)
{
  set.battery = 0;
  flt[0].ENGN_bat_volt[0] = 0;
  set.mode_back = 0;
  click(263, 0, 0);
  click(242, 0, 0);
  EXPECT_EQ(set.mode_back, 0);
  EXPECT_TRUE(g_keys.empty());
  // With power this would round to 125, as in the test above.
  set.km_hold = 123;
  ins_type = 272;
  update_otto();
  EXPECT_FLOAT_EQ(set.km_hold, 123) << "no rounding either";
}

// Lights drawn into the window (every sheet plain white): lit only while
// their mode is on; the AP1 button also needs a navigation mode.
TEST_F(Otto, LightsFollowTheModes)
{
  // Codes recur with different modes, so a light that is stuck on or off fails: 272 is lit at
  // speed mode 11 and dark at 12, where 444 is lit.
  const struct { int code; int spd, hdg, alt, nav12; bool lit; } cases[] = {
      {272, 11, 10, 10, 20, true},  {272, 12, 10, 10, 20, false}, {444, 12, 10, 10, 20, true},
      {280, 10, 10, 10, 20, true},  {266, 10, 10, 10, 20, false}, {266, 10, 16, 10, 20, true},
      {266, 10, 10, 19, 21, false}, {269, 10, 10, 19, 21, true},  {277, 10, 10, 18, 20, true},
  };
  for (const auto& c : cases) {
    // Without this, a light drawn by the previous case would still be in the pixel read below.
    clear_frame();
    mnw.win_x = 500;
    mnw.win_y = 400;
    set.mode_spd = c.spd, set.mode_hdg = c.hdg, set.mode_alt = c.alt, set.mode_nav12 = c.nav12;
    // Keeps the pointer far from the head, so only the modes decide what is drawn.
    mnw.mx = mnw.my = -1000;
    ins_type = c.code;
    update_otto();
    const rgb_px p = read_px(500, 400);
    // Any colour counts as lit; dark means exactly black.
    EXPECT_EQ(p.r + p.g + p.b > 0, c.lit) << c.code << " spd " << c.spd << " hdg " << c.hdg << " alt " << c.alt;
  }
}

}  // namespace
