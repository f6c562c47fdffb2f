// Joysticks: the curve, the calibration scale, two SDL virtual joysticks read
// into the raw and button slots, and the button passes with their commands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"
#include "SIM_MAIN.h"
#include "plat_joy.h"

static std::vector<int> menus, keys;
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int code) { keys.push_back(code); }
void APPLICATION_handlemenu(int code) { menus.push_back(code); }

namespace {

int stick[2] = {-1, -1};   // the two virtual joysticks, joystick 1 and 2

// Two virtual joysticks of six axes, 26 buttons and a hat each, attached
// before the joysticks are opened so they are joysticks 1 and 2.
class Sticks : public ::testing::Environment {
 public:
  void SetUp() override
  {
    for (int& s : stick) s = plat_joy_virtual_attach(6, 26, 1);
    sim_hook_host();
    JOY_init();
  }
  void TearDown() override
  {
    JOY_close();
    for (int s : stick) plat_joy_virtual_detach(s);
  }
};
::testing::Environment* const sticks = ::testing::AddGlobalTestEnvironment(new Sticks);

struct outputs {
  float v[12];
};

// One JOY_get into outputs that start at a mark no reading gives.
outputs get(int flag)
{
  outputs o;
  for (float& x : o.v) x = -77;
  float* v = o.v;
  JOY_get(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11],
          flag);
  return o;
}

void release_all()
{
  for (int s : stick) {
    for (int b = 1; b <= 26; b++) plat_joy_virtual_button(s, b, 0);
    for (int a = 0; a < 6; a++) plat_joy_virtual_axis(s, a, 0);
    plat_joy_virtual_pov(s, PLAT_JOY_POV_CENTRED);
  }
}

class Joy : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_GE(stick[0], 0) << "SDL virtual joysticks are not available";
    ASSERT_GE(stick[1], 0);
    memset(flt, 0, sizeof flt);
    memset(pln, 0, sizeof pln);
    memset(&set, 0, sizeof set);
    memset(&net, 0, sizeof net);
    mnw.has_joy = 1;
    mnw.mouse_is_joy = 0;
    mnw.top_win = 0;
    mnw.paused = 0;
    mnw.prd = 0.02f;
    mnw.eq_consoleII_fun = mnw.eq_consoleII_app = mnw.eq_EXcollec = 0;
    for (int i = 0; i < JOY_AXES; i++) {
      mnw.joy_AXIS_use[i] = 0;
      mnw.joy_rev_axis[i] = 0;
      JOY_reset_calibration(i);
    }
    for (int& c : mnw.joy_BUTN_use) c = 0;
    for (int k = 0; k < 3; k++) {
      mnw.joy_null_rat[k] = 0.1f;
      mnw.joy_sens_rat[k] = 1;
    }
    release_all();
    get(1);
    get(1);
    menus.clear();
    keys.clear();
  }
  void TearDown() override { release_all(); }
};

std::vector<int> pressed_slots()
{
  std::vector<int> s;
  for (int i = 0; i < JOY_BUTTONS; i++)
    if (mnw.n_button_pressed[i]) s.push_back(i);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Curve and calibration
// ---------------------------------------------------------------------------

// Null zone 0.1 shifts the travel, then sign x |x|^1.5 x sensitivity:
// 0.5 -> 0.4^1.5 = 0.25298.  On the null-zone screen the zone is left out.
TEST_F(Joy, CurveShiftsByTheNullZoneThenBendsTheTravel)
{
  struct Case { float x, sens; int screen; float want; };
  const Case cases[] = {
      {-0.05f, 1, 0, 0.0f},        {0.05f, 1, 0, 0.0f},
      {0.5f, 1, 0, 0.252982f},     {-0.5f, 1, 0, -0.252982f},
      {0.5f, 0.5f, 0, 0.126491f},  {-0.5f, 0.5f, 0, -0.126491f},
      {0.5f, 1, 9, 0.353553f},     {-0.05f, 1, 9, -0.0111803f},
      {1.0f, 1, 0, 0.853815f},        {0.0f, 1, 0, 0.0f},
  };
  for (const Case& c : cases) {
    mnw.top_win = c.screen;
    for (int k = 0; k < 3; k++) mnw.joy_sens_rat[k] = c.sens;
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(JOY_curve(c.x, k), c.want, 1e-5f) << c.x << " sens " << c.sens << " screen "
                                                    << c.screen << " index " << k;
  }
  // Each index has its own ratios.
  mnw.top_win = 0;
  mnw.joy_sens_rat[0] = 1;
  mnw.joy_null_rat[2] = 0.3f;
  EXPECT_NEAR(JOY_curve(0.5f, 0), 0.252982f, 1e-5f);
  EXPECT_NEAR(JOY_curve(0.5f, 2), 0.2f * sqrtf(0.2f) * mnw.joy_sens_rat[2], 1e-5f);
  // Without a joystick or console nothing needs a null zone.
  mnw.has_joy = 0;
  EXPECT_NEAR(JOY_curve(0.5f, 0), 0.353553f, 1e-5f);
}

TEST_F(Joy, ScaleOfAnEmptyCalibrationIsTheMiddle)
{
  mnw.lo_raw_dat[2] = mnw.hi_raw_dat[2] = 1234;
  float v = 5000;
  EXPECT_FLOAT_EQ(scale_rev_axis(2, -1, 1, &v), 0);
  EXPECT_FLOAT_EQ(v, 0);
  v = -300;
  EXPECT_FLOAT_EQ(scale_rev_axis(2, 0, 1, &v), 0.5f);
}

// The stick's Y axis through its whole travel once, then its ends read -1
// and 1 (reversed 1 and -1), a quarter of the way 0..1 reads 0.25, and
// beyond the seen range the value is held at the end.
TEST_F(Joy, FullTravelSeenCalibratesTheEnds)
{
  for (int raw : {-32768, 32767, 0}) {
    plat_joy_virtual_axis(stick[0], 1, raw);
    get(0);
  }
  EXPECT_FLOAT_EQ(mnw.lo_raw_dat[1], -32768);
  EXPECT_FLOAT_EQ(mnw.hi_raw_dat[1], 32767);
  EXPECT_FLOAT_EQ(mnw.lo_raw_dat[0], 0);   // X never moved
  EXPECT_FLOAT_EQ(mnw.hi_raw_dat[0], 0);
  struct Case { float raw; int rev; float a, b, want; };
  const Case cases[] = {
      {-32768, 0, -1, 1, -1}, {32767, 0, -1, 1, 1},  {-32768, 1, -1, 1, 1},
      {32767, 1, -1, 1, -1},  {-16384.25f, 0, 0, 1, 0.25f}, {-16384.25f, 1, 0, 1, 0.75f},
      {40000, 0, 0, 1, 1},    {-40000, 1, -1, 1, 1},
  };
  for (const Case& c : cases) {
    mnw.joy_rev_axis[1] = c.rev;
    float v = c.raw;
    EXPECT_NEAR(scale_rev_axis(1, c.a, c.b, &v), c.want, 1e-6f) << c.raw << " rev " << c.rev;
  }
}

// ---------------------------------------------------------------------------
// Devices into slots
// ---------------------------------------------------------------------------

TEST_F(Joy, ButtonsAndHatsLandInTheirOwnSticksSlots)
{
  struct Case { int s, button, pov; int want_slot; };
  const Case cases[] = {
      {0, 1, PLAT_JOY_POV_CENTRED, 31},  {0, 26, PLAT_JOY_POV_CENTRED, 6},
      {0, 2, PLAT_JOY_POV_CENTRED, 30},  {1, 1, PLAT_JOY_POV_CENTRED, 63},
      {1, 0, 0, 32},                     {1, 0, 18000, 33},
      {1, 0, 27000, 34},                 {1, 0, 9000, 35},
      {0, 0, 0, 0},                      {0, 0, 9000, 3},
  };
  for (const Case& c : cases) {
    release_all();
    if (c.button) plat_joy_virtual_button(stick[c.s], c.button, 1);
    plat_joy_virtual_pov(stick[c.s], c.pov);
    get(0);
    EXPECT_EQ(pressed_slots(), std::vector<int>{c.want_slot})
        << "stick " << c.s << " button " << c.button << " pov " << c.pov;
  }
  // A diagonal of the hat is none of the four.
  release_all();
  plat_joy_virtual_pov(stick[0], 4500);
  get(0);
  EXPECT_TRUE(pressed_slots().empty());
}

// Each stick's six axes fill its own six raw slots; 12..14 read 0.
TEST_F(Joy, TheSecondStickFillsSlotsSixToEleven)
{
  for (int a = 0; a < 6; a++) {
    plat_joy_virtual_axis(stick[0], a, -1000 * (a + 1));
    plat_joy_virtual_axis(stick[1], a, 3000 * a + 7);
  }
  get(0);
  for (int a = 0; a < 6; a++) {
    EXPECT_FLOAT_EQ(mnw.joy_raw_dat[a], -1000.0f * (a + 1)) << a;
    EXPECT_FLOAT_EQ(mnw.joy_raw_dat[6 + a], 3000.0f * a + 7) << a;
  }
  for (int i = 12; i < 15; i++) EXPECT_FLOAT_EQ(mnw.joy_raw_dat[i], 0) << i;
}

// Axis codes pick the output; a code outside 0..12 is unused.  Throttle on
// joystick 2's X at three quarters, pitch on joystick 1's Y pulled fully,
// reversed.
TEST_F(Joy, AssignedAxesFeedTheirOutputsOnly)
{
  mnw.joy_AXIS_use[1] = JOY_AX_PITCH;
  mnw.joy_rev_axis[1] = 1;
  mnw.joy_AXIS_use[6] = JOY_AX_THROTTLE;
  mnw.joy_AXIS_use[3] = 40;   // a damaged code
  for (int raw : {-32768, 32767}) {
    plat_joy_virtual_axis(stick[0], 1, raw);
    plat_joy_virtual_axis(stick[1], 0, raw);
    plat_joy_virtual_axis(stick[0], 3, raw);
    get(1);
  }
  plat_joy_virtual_axis(stick[1], 0, 16384);
  const outputs o = get(1);
  EXPECT_NEAR(o.v[0], -powf(0.9f, 1.5f), 1e-5f);   // full one way, reversed, null 0.1
  EXPECT_NEAR(o.v[3], (16384.0f + 32768) / 65535, 1e-6f);
  for (int k : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(o.v[k], -77) << k;
  // Pedals without toe brakes only when yaw is assigned.
  EXPECT_EQ(mnw.eq_ped_nobrk, 0);
  mnw.joy_AXIS_use[2] = JOY_AX_YAW;
  get(1);
  EXPECT_EQ(mnw.eq_ped_nobrk, 1);
  mnw.joy_AXIS_use[4] = JOY_AX_LBRAKE;
  get(1);
  EXPECT_EQ(mnw.eq_ped_nobrk, 0);
  EXPECT_EQ(mnw.eq_ped_wibrk, 1);
}

// With no joystick a flying frame writes nothing; a settings frame writes
// every assigned output from the zeroed raw values.
TEST_F(Joy, WithoutAJoystickOnlyTheSettingsFrameWritesOutputs)
{
  mnw.joy_AXIS_use[0] = JOY_AX_MIXTURE;
  mnw.has_joy = 0;
  EXPECT_EQ(get(1).v[8], -77);
  mnw.lo_raw_dat[0] = -100;
  mnw.hi_raw_dat[0] = 300;
  EXPECT_FLOAT_EQ(get(0).v[8], 0.25f);
}

// ---------------------------------------------------------------------------
// Button passes and commands
// ---------------------------------------------------------------------------

// Button 5 of joystick 1 (slot 27) as the left toe brake: 0.5 on each of
// three held frames, 0 on the release frame.
TEST_F(Joy, ToeBrakeButtonHoldsHalfUntilRelease)
{
  mnw.joy_BUTN_use[27] = 54;
  plat_joy_virtual_button(stick[0], 5, 1);
  for (int f = 0; f < 3; f++) {
    get(1);
    EXPECT_FLOAT_EQ(flt[0].l_brake_add, 0.5f) << f;
  }
  plat_joy_virtual_button(stick[0], 5, 0);
  get(1);
  EXPECT_FLOAT_EQ(flt[0].l_brake_add, 0);
  EXPECT_FLOAT_EQ(flt[0].r_brake_add, 0);
}

// Held over several frames the press and release commands run once each:
// view 606 when it goes down, view 600 when it goes up; a settings frame
// (flag 0) runs none.
TEST_F(Joy, PressAndReleaseCommandsRunOnceEach)
{
  mnw.joy_BUTN_use[JOY_button_slot(1, 3)] = 36;
  plat_joy_virtual_button(stick[1], 3, 1);
  for (int f = 0; f < 4; f++) get(1);
  EXPECT_EQ(menus, std::vector<int>{606});
  plat_joy_virtual_button(stick[1], 3, 0);
  for (int f = 0; f < 3; f++) get(1);
  EXPECT_EQ(menus, (std::vector<int>{606, 600}));
  menus.clear();
  plat_joy_virtual_button(stick[1], 3, 1);
  get(0);
  plat_joy_virtual_button(stick[1], 3, 0);
  get(0);
  EXPECT_TRUE(menus.empty());
}

// Command 10 held 1 s of 0.02 s frames raises engine 0 by 0.25 and the other
// engines follow it; command 11 brings it back.
TEST_F(Joy, ThrottleCommandsMoveAQuarterPerSecond)
{
  pln[0].num_engines = 3;
  pln[0].throtmax_FWD = 1;
  flt[0].ENGN_thro[0] = 0.3f;
  flt[0].ENGN_thro[1] = 0.9f;
  flt[0].ENGN_thro[2] = 0.1f;
  flt[0].ENGN_thro[3] = 0.6f;   // no fourth engine: untouched
  mnw.joy_BUTN_use[JOY_button_slot(0, 7)] = 10;
  mnw.joy_BUTN_use[JOY_button_slot(0, 8)] = 11;
  struct Case { int button; float want; };
  for (const Case& c : {Case{7, 0.55f}, Case{8, 0.3f}}) {
    plat_joy_virtual_button(stick[0], c.button, 1);
    for (int f = 0; f < 50; f++) get(1);
    plat_joy_virtual_button(stick[0], c.button, 0);
    get(1);
    for (int e = 0; e < 3; e++) EXPECT_NEAR(flt[0].ENGN_thro[e], c.want, 1e-5f) << e;
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro[3], 0.6f);
  }
}

// A button with command 79 that is never pressed holds the parking brake on
// every frame; an unassigned button does nothing in any phase.
TEST_F(Joy, WhileUpCommandsRunEveryFrame)
{
  const int slot = JOY_button_slot(1, 24);
  ASSERT_EQ(slot, 40);
  mnw.joy_BUTN_use[slot] = 79;
  for (int f = 0; f < 3; f++) {
    flt[0].parkbrake = 0.2f;
    get(1);
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 1);
  }
  mnw.joy_BUTN_use[slot] = 0;
  flt[0].parkbrake = 0.2f;
  plat_joy_virtual_button(stick[1], 24, 1);
  get(1);
  plat_joy_virtual_button(stick[1], 24, 0);
  get(1);
  EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.2f);
  EXPECT_TRUE(menus.empty());
  EXPECT_TRUE(keys.empty());
}

// In views 618 and 619 the hat pans by arrow keys every held frame and never
// switches view; elsewhere it chooses the view once.
TEST_F(Joy, HatPansInTheFreeViews)
{
  mnw.joy_BUTN_use[JOY_SLOT_HAT_FWD] = 32;
  con.view_type = 618;
  plat_joy_virtual_pov(stick[0], 0);
  for (int f = 0; f < 3; f++) get(1);
  plat_joy_virtual_pov(stick[0], PLAT_JOY_POV_CENTRED);
  get(1);
  EXPECT_EQ(keys, (std::vector<int>{0x7E00, 0x7E00, 0x7E00}));
  EXPECT_TRUE(menus.empty());
  keys.clear();
  con.view_type = 600;
  plat_joy_virtual_pov(stick[0], 0);
  for (int f = 0; f < 3; f++) get(1);
  EXPECT_EQ(menus, std::vector<int>{600});
  EXPECT_TRUE(keys.empty());
}

// Key commands send the key the user gave that command.
TEST_F(Joy, KeyCommandsSendTheAssignedKey)
{
  set.key[5] = 'g';
  set.key[62] = '[';
  set.gear_handle = 1;
  struct Case { int command; std::vector<int> want; };
  const Case cases[] = {{51, {'g'}}, {52, {'g'}}, {53, {}}, {47, {'['}}, {83, {13}}, {19, {}}};
  for (const Case& c : cases) {
    keys.clear();
    JOY_press_one(c.command);
    EXPECT_EQ(keys, c.want) << c.command;
  }
}

// Commands 65 and 66 start and stop, and reset, the panel's stopwatch, on a
// live bus only.
TEST_F(Joy, TimerCommandsDriveThePanelStopwatch)
{
  set.battery = 1;
  pln[0].num_engines = 1;
  flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
  flt[0].ENGN_bat_volt[0] = 1;
  msc.timer_running = 0;
  msc.timr_time = 42;
  mnw.joy_BUTN_use[JOY_button_slot(0, 4)] = 65;
  mnw.joy_BUTN_use[JOY_button_slot(0, 6)] = 66;
  plat_joy_virtual_button(stick[0], 4, 1);
  for (int f = 0; f < 3; f++) get(1);   // held: once
  EXPECT_EQ(msc.timer_running, 1);
  EXPECT_FLOAT_EQ(msc.timr_time, 42);
  plat_joy_virtual_button(stick[0], 4, 0);
  get(1);
  plat_joy_virtual_button(stick[0], 4, 1);
  get(1);
  EXPECT_EQ(msc.timer_running, 0);
  plat_joy_virtual_button(stick[0], 6, 1);
  get(1);
  EXPECT_FLOAT_EQ(msc.timr_time, 0);
  plat_joy_virtual_button(stick[0], 6, 0);
  plat_joy_virtual_button(stick[0], 4, 0);
  get(1);
  set.battery = 0;
  plat_joy_virtual_button(stick[0], 4, 1);
  get(1);
  EXPECT_EQ(msc.timer_running, 0) << "a dead bus";
  plat_joy_virtual_button(stick[0], 4, 0);
  get(1);
  set.battery = 1;
  mnw.joy_BUTN_use[JOY_button_slot(0, 4)] = 0;
  mnw.joy_BUTN_use[JOY_button_slot(0, 6)] = 0;
}

// With the collective fitted, buttons 2 and 3 of joystick 1 step the first
// engine's throttle and issue no command of their own.
TEST_F(Joy, CollectiveButtonsStepTheThrottle)
{
  pln[0].prop_type[0] = 3;
  pln[0].num_engines = 1;
  pln[0].throtmax_FWD = 1;
  mnw.eq_EXcollec = 1;
  flt[0].ENGN_thro[0] = 0.5f;
  mnw.joy_BUTN_use[JOY_button_slot(0, 2)] = 36;
  plat_joy_virtual_button(stick[0], 2, 1);
  for (int f = 0; f < 3; f++) get(1);   // held: one step only
  EXPECT_NEAR(flt[0].ENGN_thro[0], 0.4f, 1e-6f);
  plat_joy_virtual_button(stick[0], 1, 1);
  get(1);
  EXPECT_FLOAT_EQ(flt[0].ENGN_thro[0], 0);
  EXPECT_TRUE(menus.empty());
}

// A command index a damaged settings file left outside 0..93 becomes none,
// with one line in "Error.out".
TEST_F(Joy, ABadCommandIndexIsResetOnce)
{
  FILE* keep = xer;
  xer = tmpfile();
  ASSERT_NE(xer, nullptr);
  mnw.joy_BUTN_use[31] = 140;
  plat_joy_virtual_button(stick[0], 1, 1);
  get(1);
  get(1);
  EXPECT_EQ(mnw.joy_BUTN_use[31], 0);
  rewind(xer);
  int lines = 0;
  char line[512];
  while (fgets(line, sizeof line, xer)) lines++;
  EXPECT_EQ(lines, 1);
  fclose(xer);
  xer = keep;
}
