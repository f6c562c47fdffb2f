// The user's inputs of the frame (lever pick-up, brakes, touchdown
// automation, stability and trims), the flight director and autopilot, the
// keyboard commands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "EVENT.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"

static std::vector<int> menus;
void APPLICATION_update() {}
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { menus.push_back(code); }

namespace {

enum { AX_PITCH, AX_ROLL, AX_YAW, AX_THRO, AX_COLL, AX_LBRK, AX_RBRK };

float fed_raw[JOY_AXES];   // the raw readings fed in place of a device's
void feed(float raw[])
{
  for (int i = 8; i < JOY_AXES; i++) raw[i] = fed_raw[i];
}

// Feeds joystick outputs (index, value) for the next frames through the
// raw slots: output k is raw slot 8 + k with its calibration set so the raw
// value comes out as the output (pitch, roll and yaw through the curve with
// no null zone and sensitivity 1).  An empty list leaves the joystick out.
void joystick(std::initializer_list<std::pair<int, float>> axes)
{
  JOY_raw_feed = feed;
  mnw.has_joy = axes.size() > 0;
  for (int i = 8; i < JOY_AXES; i++) mnw.joy_AXIS_use[i] = 0;
  for (int k = 0; k < 3; k++) {
    mnw.joy_null_rat[k] = 0;
    mnw.joy_sens_rat[k] = 1;
  }
  for (auto [k, x] : axes) {
    const int slot = 8 + k;
    mnw.joy_AXIS_use[slot] = k + 1;
    mnw.joy_rev_axis[slot] = 0;
    const bool centred = k <= AX_YAW;
    mnw.lo_raw_dat[slot] = centred ? -1 : 0;
    mnw.hi_raw_dat[slot] = 1;
    // The curve's inverse for the centred outputs.
    fed_raw[slot] = centred ? std::copysign(std::pow(std::fabs(x), 2.0f / 3.0f), x) : x;
  }
}
// A twin in level flight at 100 kt indicated with an estimated stall speed
// of 30 m/s: two engines of unequal throttles, forward limit 0.95.
void rig()
{
  KL_init_constants();
  memset(flt, 0, sizeof flt);
  memset(pln, 0, sizeof pln);
  memset(&nav, 0, sizeof nav);
  memset(&net, 0, sizeof net);
  memset(&msc, 0, sizeof msc);
  memset(&atc, 0, sizeof atc);
  memset(&set, 0, sizeof set);
  fullsim1_reset();
  fullsim1_auto_reset();
  sim_key_reset();
  joystick({});
  menus.clear();
  mnw.YK_ptch = mnw.YK_roll = mnw.YK_hdng = 0;
  mnw.prd = 0.05f;
  mnw.elapsed_time = 100;
  mnw.top_win = 0;
  mnw.paused = 0;
  for (int k = 0; k < JOY_AXES; k++) mnw.joy_AXIS_use[k] = 0;
  mnw.eq_consoleII_fun = mnw.eq_consoleII_app = mnw.eq_ped_wibrk = mnw.eq_ped_nobrk = 0;
  mnw.eq_EXthroquad = 0;
  rel.hyd_rat = 1;
  atm.a = 320;
  atm.g = 9.80665f;
  atm.crtsig = 1;
  set.mode_spd = set.mode_hdg = set.mode_alt = 10;
  set.fd_mode = 0;
  acft_struct& a = pln[0];
  a.ac_type = 0;
  a.num_engines = a.num_thrustpoints = 2;
  a.en_type[0] = a.en_type[1] = 1;
  a.throtmax_FWD = 0.95f;
  a.throtmax_REV = 0.6f;
  a.est_Vs = 30;
  a.Vso = 60;
  a.Vne = 300;
  a.nw_steerdeg1 = 20;
  flit_struct& f = flt[0];
  f.v_ind = 100;
  f.v = 60;
  f.y = 1000;
  f.psi = 90;
  f.ENGN_thro[0] = 0.3f;
  f.ENGN_thro[1] = 0.4f;
  for (int e = 0; e < ACF_ENGINES; e++) f.ENGN_propmode[e] = 1;
  // A live electrical bus: the battery switch on and charged batteries.
  set.battery = 1;
  f.ENGN_bat_volt[0] = f.ENGN_bat_volt[1] = 1;
}

void frame() { update_with_fullsim1(0); }

}  // namespace

// ---------------------------------------------------------------------------
// Lever pick-up
// ---------------------------------------------------------------------------

// The lever takes over at its first move (0.5 x 0.95); a function key moves
// the throttles to 0.525 and the parked lever then loses control; a nudge
// of 0.02 leaves the key's setting, one of 0.04 takes over again.
TEST(LeverPickup, AKeysThrottleHoldsUntilTheLeverMovesPastTheDeadBand)
{
  rig();
  struct Step { float lever; float want0, want1; };
  joystick({{AX_THRO, 0.5f}});
  frame();
  EXPECT_NEAR(flt[0].ENGN_thro[0], 0.475f, 1e-5f);
  EXPECT_NEAR(flt[0].ENGN_thro[1], 0.475f, 1e-5f);
  function_key(51);  // F2: every working engine up 0.05
  const Step steps[] = {{0.5f, 0.525f, 0.525f}, {0.52f, 0.525f, 0.525f}, {0.54f, 0.513f, 0.513f}};
  for (const Step& s : steps) {
    joystick({{AX_THRO, s.lever}});
    frame();
    EXPECT_NEAR(flt[0].ENGN_thro[0], s.want0, 1e-5f) << s.lever;
    EXPECT_NEAR(flt[0].ENGN_thro[1], s.want1, 1e-5f) << s.lever;
  }
}

// Without engines the lever is the speed-brake lever: full forward retracts.
TEST(LeverPickup, AGlidersLeverDrivesItsSpeedBrakes)
{
  rig();
  pln[0].num_engines = pln[0].num_thrustpoints = 0;
  pln[0].sbrkEQ = 1;
  flt[0].sbrkrqst = 0.4f;
  for (float lever : {1.0f, 0.25f}) {
    joystick({{AX_THRO, lever}});
    frame();
    EXPECT_NEAR(flt[0].sbrkrqst, 1 - lever, 1e-6f) << lever;
  }
}

// A helicopter: without a collective axis the throttle lever sets the
// rotor's blade pitch, max + lever x (min - max) = 14 + 0.25 x (2 - 14) = 11,
// and no throttle; with a collective axis assigned it drives the throttle.
TEST(LeverPickup, AHelicopterWithoutACollectiveAxisTakesItFromTheThrottleLever)
{
  for (int axis : {0, 1}) {
    rig();
    acft_struct& a = pln[0];
    a.ac_type = 1;
    a.num_engines = a.num_thrustpoints = 1;
    a.prop_type[0] = 3;
    a.min_pitch[0] = 2;
    a.max_pitch[0] = 14;
    flt[0].POINT_pitch_deg[0] = 6;
    // The collective axis stands where the blade pitch already is, 2/3 of
    // the way from 14 to 2.
    if (axis) joystick({{AX_THRO, 0.25f}, {AX_COLL, 2.0f / 3}});
    else joystick({{AX_THRO, 0.25f}});
    frame();
    if (!axis) {
      EXPECT_NEAR(flt[0].POINT_pitch_deg[0], 11, 1e-5f);
      EXPECT_NEAR(flt[0].ENGN_thro[0], 0.3f, 1e-6f);
    } else {
      EXPECT_NEAR(flt[0].POINT_pitch_deg[0], 6, 1e-5f);
      EXPECT_NEAR(flt[0].ENGN_thro[0], 0.25f * 0.95f, 1e-6f);
    }
  }
}

// ---------------------------------------------------------------------------
// Brakes and touchdown
// ---------------------------------------------------------------------------

TEST(Brakes, BothToeBrakesPastOneAndBackReleaseTheParkingBrake)
{
  struct Case { float l0, r0, l1, r1; float park; };
  const Case cases[] = {
      {0.7f, 0.5f, 0.3f, 0.4f, 0.0f},   // 1.2 before, 0.7 after: released
      {0.4f, 0.5f, 0.3f, 0.4f, 1.0f},   // 0.9 before: kept
      {0.7f, 0.5f, 0.6f, 0.5f, 1.0f},   // still 1.1 after: kept
  };
  for (const Case& c : cases) {
    rig();
    flt[0].parkbrake = 1;
    flt[0].l_brake_add = c.l0;
    flt[0].r_brake_add = c.r0;
    joystick({{AX_LBRK, c.l1}, {AX_RBRK, c.r1}});
    frame();
    EXPECT_FLOAT_EQ(flt[0].parkbrake, c.park) << c.l0 << " " << c.r0;
  }
  // No steered wheel and no toe brakes: the roll input steers by braking.
  rig();
  pln[0].nw_steerdeg1 = 0;
  joystick({{AX_ROLL, -0.4f}});
  frame();
  EXPECT_NEAR(flt[0].l_brake_add, 0.4f, 1e-6f);
  EXPECT_NEAR(flt[0].r_brake_add, 0.0f, 1e-6f);
}

// Auto-brake level 2 sets the brakes to 0.75 as every wheel touches, and the
// autopilot goes off through its key command; once only per touchdown.
TEST(Brakes, AutoBrakesSetOnTouchdownOnce)
{
  rig();
  pln[0].autofbrkEQ = 1;
  set.auto_brake_lvl = 2;
  set.key[10] = 'z';
  set.mode_hdg = 13;
  flt[0].onground_any = flt[0].onground_all = 0;
  frame();  // airborne: armed
  EXPECT_FLOAT_EQ(flt[0].parkbrake, 0);
  flt[0].onground_any = flt[0].onground_all = 1;
  frame();
  EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.75f);
  EXPECT_EQ(set.mode_hdg, 10);
  flt[0].parkbrake = 0.1f;
  set.mode_hdg = 13;
  frame();
  frame();
  EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.1f);
  EXPECT_EQ(set.mode_hdg, 13);
}

// With the stability off the stick reaches the surfaces, then the
// hydraulics (0.8), the jam of failure 11 (pitch only down to 0) and the
// trims: pitch 0.3 x 0.8 = 0.24, + 0.5 x 0.2 = 0.34; roll -0.5 x 0.8 = -0.4,
// + 0.1 x 0.3 = -0.37; with the jam, pitch is 0 + 0.1.
TEST(Controls, StickThroughHydraulicsFailuresAndTrims)
{
  for (int jam : {0, 1}) {
    rig();
    rel.hyd_rat = 0.8f;
    flt[0].elv_trim = 0.2f;
    flt[0].ail_trim = 0.3f;
    if (jam) flt[0].fail_stat[11] = FAIL_FAILED;
    joystick({{AX_PITCH, 0.3f}, {AX_ROLL, -0.5f}});
    frame();
    EXPECT_NEAR(flt[0].FC_ptch, jam ? 0.1f : 0.34f, 1e-5f) << jam;
    EXPECT_NEAR(flt[0].FC_roll, -0.37f, 1e-5f) << jam;
  }
}

// ---------------------------------------------------------------------------
// Flight director and autopilot
// ---------------------------------------------------------------------------

// Standard-rate bank, 3 deg/s: at 20 m/s the speed is held at Vso = 60 kt =
// 30.867 m/s, tan B = 30.867 x 0.0523599 / 9.80665 = 0.164805, B = 9.358
// deg; at 250 m/s the bank would be 53 deg and is held at 30.
TEST(Autopilot, BankCommandNeverExceedsItsLimit)
{
  struct Case { float v; float bank; };
  for (const Case& c : {Case{20, 9.358f}, Case{250, 30}}) {
    rig();
    set.fd_mode = 2;
    set.mode_hdg = 13;
    flt[0].v = c.v;
    nav.hd_sel = 260;  // 170 degrees to the right
    frame();
    EXPECT_NEAR(autopilot_bank_limit(), c.bank, 0.01f) << c.v;
    EXPECT_NEAR(nav.fd_roll, c.bank, 0.01f) << c.v;
    nav.hd_sel = 280;  // 170 degrees to the left
    frame();
    EXPECT_NEAR(nav.fd_roll, -c.bank, 0.01f) << c.v;
  }
}

// The flight director alone moves its bars but not the stick or trim; the
// autopilot moves the stick.  Heading 90 toward 100 with R = 2: fd_roll =
// 10 - 3 = 7.  G = 1 / (51.444 / 30)^2 = 0.340071; with phi 3, P 1.5 and
// Pdot 9: YK_roll = (-9/1800 + 4/45 - 1.5/90) x G = 0.0228603.
TEST(Autopilot, FlightDirectorMovesItsBarsNotTheStick)
{
  for (int mode : {1, 2}) {
    rig();
    set.fd_mode = mode;
    set.mode_hdg = 13;
    set.mode_alt = 17;
    set.al_hold = 5000;
    set.vv_hold = 1000;
    nav.hd_sel = 100;
    flt[0].R = 2;
    flt[0].phi = 3;
    flt[0].P = 1.5f;
    flt[0].Pdot = 9;
    flt[0].elv_trim = 0.05f;
    joystick({{AX_ROLL, 0.12f}});
    frame();
    EXPECT_NEAR(nav.fd_roll, 7, 1e-4f) << mode;
    EXPECT_GT(nav.fd_pitch, 0) << mode;  // 1000 m below the selected height: climb
    if (mode == 1) {
      EXPECT_NEAR(mnw.YK_roll, 0.12f, 1e-6f);
      EXPECT_NEAR(flt[0].elv_trim, 0.05f, 1e-6f);
    } else {
      EXPECT_NEAR(mnw.YK_roll, 0.0228603f, 2e-6f);
      EXPECT_NE(flt[0].elv_trim, 0.05f);
    }
  }
}

// Target 150 kt at 100 kt: the autothrottle wants 0.95 but moves engine 0's
// 0.3 by 0.1 per second; after 1 s (20 frames of 0.05 s) every engine is at
// 0.4.
TEST(Autopilot, AutothrottleMovesAtMostItsRate)
{
  rig();
  set.fd_mode = 2;
  set.mode_spd = 11;
  set.km_hold = 150;
  pln[0].asi_kts = 1;
  frame();
  EXPECT_NEAR(flt[0].ENGN_thro[0], 0.305f, 1e-5f);
  for (int k = 1; k < 20; k++) frame();
  for (int e = 0; e < ACF_ENGINES; e++) EXPECT_NEAR(flt[0].ENGN_thro[e], 0.4f, 1e-4f) << e;
}

// Crossing 28000 ft (8534.4 m): 250 kt with a = 300 m/s and density ratio
// 0.36 becomes 250 / (300 x 1.943844 x 0.6) = Mach 0.71448, and back.
TEST(Autopilot, CrossingTheSwitchHeightKeepsTheSpeedTarget)
{
  rig();
  atm.a = 300;
  atm.crtsig = 0.36f;
  set.km_hold = 250;
  flt[0].y = 8535;
  frame();
  EXPECT_EQ(set.km_is_mach, 1);
  EXPECT_NEAR(set.km_hold, 0.71448f, 2e-4f);
  flt[0].y = 8533;
  frame();
  EXPECT_EQ(set.km_is_mach, 0);
  EXPECT_NEAR(set.km_hold, 250, 0.01f);
}

// ---------------------------------------------------------------------------
// Keyboard commands
// ---------------------------------------------------------------------------

TEST(Keys, HeadingBugStepsWrapsAndRepeats)
{
  rig();
  set.key[24] = '[';
  set.key[25] = ']';
  struct Step { float t; float start; int key; float want; };
  const Step steps[] = {
      {10.0f, 359.5f, ']', 0.5f},   // wraps past 360
      {20.0f, 359.0f, ']', 360.0f}, // exactly 360 stays
      {20.05f, -1, ']', 1.5f},      // a repeat: 30 x 0.05 = 1.5 more, wrapped
      {30.0f, -1, '[', 0.5f},       // a single press: 1 degree
  };
  for (const Step& s : steps) {
    mnw.elapsed_time = s.t;
    if (s.start >= 0) nav.hd_sel = s.start;
    sim_handlekey(0, s.key);
    EXPECT_NEAR(nav.hd_sel, s.want, 1e-4f) << s.t;
  }
}

// Control 'Q' (Shift held) lowers engine 1's ignition; Control 'q' is a view
// command; a command bound to 'q' acts only without Control; two commands
// on one character both run; a message being typed swallows the key.
TEST(Keys, ModifierRules)
{
  rig();
  set.ignition[0] = 2;
  set.key[4] = 'q';   // parking brake
  set.key[20] = 'n';  // follow receiver 1
  set.key[63] = 'n';  // flaps one detent down
  pln[0].flap_detents = 1;
  pln[0].flap_dn[1] = 30;
  sim_handlekey(3, 'Q');
  EXPECT_EQ(set.ignition[0], 1);
  sim_handlekey(3, 'q');
  EXPECT_EQ(set.ignition[0], 1);
  EXPECT_EQ(menus, std::vector<int>{611});
  EXPECT_FLOAT_EQ(flt[0].parkbrake, 0);
  sim_handlekey(0, 'q');
  EXPECT_FLOAT_EQ(flt[0].parkbrake, 1);
  sim_handlekey(2, 'n');
  EXPECT_EQ(set.mode_nav12, 20);
  EXPECT_FLOAT_EQ(flt[0].flaprqst, 1);
  net.typing_message = 1;
  sim_handlekey(0, 'q');
  EXPECT_FLOAT_EQ(flt[0].parkbrake, 1);
  // Unbound commands (character 0) never match.
  net.typing_message = 0;
  sim_handlekey(2, 0);
  EXPECT_FLOAT_EQ(flt[0].parkbrake, 1);
  EXPECT_EQ(set.mode_spd, 10);
}

// Detents 0, 10, 25, 40 degrees sit at 0, 0.25, 0.625 and 1 of the travel.
TEST(Keys, FlapCommandsStopAtTheDetentLimits)
{
  rig();
  set.key[62] = 'f';
  set.key[63] = 'F';
  pln[0].flap_detents = 3;
  const float dn[4] = {0, 10, 25, 40};
  for (int c = 0; c < 4; c++) pln[0].flap_dn[c] = dn[c];
  struct Step { float start; int key; float want; };
  const Step steps[] = {{0, 'f', 0}, {0, 'F', 0.25f}, {-1, 'F', 0.625f},
                        {0.7f, 'F', 1}, {-1, 'F', 1}, {0.3f, 'f', 0}};
  for (const Step& s : steps) {
    if (s.start >= 0) flt[0].flaprqst = s.start;
    sim_handlekey(0, s.key);
    EXPECT_NEAR(flt[0].flaprqst, s.want, 1e-6f) << s.start << " " << (char)s.key;
  }
}

// Without the throttle quadrant, Shift F1 and F3 do nothing and F2 raises
// every working engine; with it, Shift F1 raises engine 1 alone and F2
// lowers engine 2.
TEST(Keys, QuadrantKeysNeedTheQuadrant)
{
  rig();
  flt[0].fail_stat[51] = FAIL_FAILED;  // engine 2 failed
  function_key(62);
  function_key(52);
  EXPECT_NEAR(flt[0].ENGN_thro[0], 0.3f, 1e-6f);
  EXPECT_NEAR(flt[0].ENGN_thro[1], 0.4f, 1e-6f);
  function_key(51);
  EXPECT_NEAR(flt[0].ENGN_thro[0], 0.35f, 1e-6f);
  EXPECT_NEAR(flt[0].ENGN_thro[1], 0.4f, 1e-6f);
  mnw.eq_EXthroquad = 1;
  function_key(62);
  function_key(51);
  EXPECT_NEAR(flt[0].ENGN_thro[0], 0.4f, 1e-6f);
  EXPECT_NEAR(flt[0].ENGN_thro[1], 0.35f, 1e-6f);
}

// Space lets go of the first of the catapult, the tow and the winch; with
// none of them it is the failure system's key press and holds the fire key.
TEST(Keys, SpaceReleasesTheFirstLineOrHoldsTheFireKey)
{
  struct Case { int carriage, tow, winch; int left_carriage, left_tow, left_winch, hit, fire; };
  const Case cases[] = {
      {1, 1, 1, 0, 1, 1, 0, 0},
      {0, 1, 1, 0, 0, 1, 0, 0},
      {0, 0, 1, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    rig();
    rel.fail_key_hit = 0;
    mnw.fire_key_is_down = 0;
    set.incarriage = c.carriage;
    set.tow_inprog = c.tow;
    set.win_inprog = c.winch;
    sim_handlekey(0, ' ');
    EXPECT_EQ(set.incarriage, c.left_carriage);
    EXPECT_EQ(set.tow_inprog, c.left_tow);
    EXPECT_EQ(set.win_inprog, c.left_winch);
    EXPECT_EQ(rel.fail_key_hit, c.hit);
    EXPECT_EQ(mnw.fire_key_is_down, c.fire) << c.carriage << c.tow << c.winch;
  }
}
