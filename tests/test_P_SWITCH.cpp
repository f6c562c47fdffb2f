// test_P_SWITCH.cpp -- the panel's switches and selectors: clicks at the
// slot's hit regions and the command mode of keys, consoles and joystick,
// the selector orders, the gear handle, lights and starter keys, and the
// weapon selectors' flags.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "P_SWITCH.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

// Drives update_dashbool through both of its entrances: with -1 as the first argument it answers
// the mouse for the slot whose code is in ins_type, and with a switch code it carries out that
// switch's command without the mouse. Input, power and results are globals, so SetUp puts a known
// powered state back before each test.
class Switches : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    // Plain white sheets in every texture slot the heads draw from.
    static std::vector<unsigned char> px(512 * 512 * 4, 255);
    for (int t : {300, 301, 302, 303, 304, 305, 306}) OGL_load_tex("white", t, 0, GL_RGBA, 512, 512, px.data());
    ins_size = 1;
    // The slot centre. Click offsets are added to it, so click(code, 11, -11) puts the mouse at
    // (311, 189).
    mnw.win_x = 300;
    mnw.win_y = 200;
    mnw.menu_up = -1;
    release();
    mnw.prd = 0.05f;
    // The base for the timeouts checked below, which are stored as absolute times: one second
    // ahead reads 101.
    mnw.elapsed_time = 100;
    msc.show_hotspots = 0;
    pln[0].gear_retract = 1;
    pln[0].num_engines = 2;
    set.battery = 1;
    set.avionics = 1;
    flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
    flt[0].ENGN_bat_volt[0] = 24;
  }
  void TearDown() override { ins_type = -1; release(); }
  static void release() { mnw.mouse_clicked = mnw.now_dragging = mnw.delay_dragging = 0; }
  // One frame of the slot `code` with the mouse pressed this frame at
  // (dx, dy) from the slot centre, then released.
  static void click(int code, float dx, float dy, int index = 0)
  {
    mnw.mx = mnw.win_x + dx;
    mnw.my = mnw.win_y + dy;
    // Pressed and held together with delay_dragging still 0 is the first frame of a press, so the
    // click steps a switch once and no held repeat joins in.
    mnw.mouse_clicked = mnw.now_dragging = 1;
    ins_type = code;
    update_dashbool(-1, index);
    // The mouse flags are globals; left set, they would count as a new click in the next
    // update_dashbool call, the command calls included.
    release();
  }
  // One frame of the slot with the mouse away.
  static void idle(int code, int index = 0)
  {
    mnw.mx = mnw.my = -1000;
    ins_type = code;
    update_dashbool(-1, index);
  }
};

TEST_F(Switches, TogglesFlipOnAClickInsideTheSquareOnlyAndOnEveryCommand)
{
  // Codes 9 and 447 act on the engine given by the index, so their fields are element 1 to match
  // the index 1 passed below.
  const struct { int code; int* field; } cases[] = {
      {1, &flt[0].lan_lite}, {387, &flt[0].nav_lite}, {2, &set.HUD_on}, {29, &set.battery},
      {9, &set.fadec_on[1]}, {447, &set.igniter[1]}, {446, &set.clutch_trq_engaged},
  };
  for (const auto& c : cases) {
    *c.field = 0;
    click(c.code, 11, -11, 1);
    EXPECT_EQ(*c.field, 1) << c.code;
    click(c.code, 13, 0, 1);   // outside the half-size 12
    EXPECT_EQ(*c.field, 1) << c.code << " clicked outside";
    // The field is 1 after the two clicks, so a command that flips it must bring it back to 0.
    update_dashbool(c.code, 1);
    EXPECT_EQ(*c.field, 0) << c.code << " command";
    EXPECT_EQ(ins_type, c.code) << "the command's code becomes the current one";
  }
  // The battery is one of the toggled fields and its row ends with it off; the rows after it are
  // therefore checked without battery.
  set.battery = 1;
}

TEST_F(Switches, AutobrakeCyclesFromEitherSideAndByCommand)
{
  set.auto_brake_lvl = 0;
  std::vector<int> seen;
  for (int k = 0; k < 4; k++) {
    click(5, k % 2 ? 6 : -6, k % 2 ? 6 : -6);   // upper-right, then lower-left
    seen.push_back(set.auto_brake_lvl);
  }
  // Clicks alternate between (-6, -6) and (6, 6), yet both raise the level, and the step after 3
  // goes back to 0.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
  update_dashbool(5, 0);
  EXPECT_EQ(set.auto_brake_lvl, 1);
}

TEST_F(Switches, RotarySelectorsWrapOrHoldAtTheirEnds)
{
  // Range and end behaviour belong to the code, not to the field: HSIsel steps from 2 to 0 under
  // code 25 but already from 1 to 0 under code 24. Codes 27 and 37 reach position 2, while 6, 398,
  // 415 and 438 stay where they are when stepped past an end.
  const struct { int code; int* field; int start, step, want; } cases[] = {
      {25, &nav.HSIsel, 2, 1, 0},       {25, &nav.HSIsel, 0, -1, 2},   {24, &nav.HSIsel, 1, 1, 0},
      {27, &nav.RMIsel, 1, 1, 2},       {6, &set.auto_feather_mode, 2, 1, 2},
      {28, &set.map_ran_sel, 0, -1, 0}, {28, &set.map_ran_sel, 5, 1, 6},
      {37, &set.fd_mode, 0, -1, 2},     {398, &set.fuel_tank_xfr, 3, 1, 3},
      {415, &set.map_is_map, 1, 1, 1},  {438, &set.fire_mode, 0, -1, 0},
      {369, &nav.EFIS_1_sel, 2, 1, 0},
  };
  for (const auto& c : cases) {
    *c.field = c.start;
    // The EFIS source knobs sit at (4, -1).
    const float x0 = c.code == 369 ? 4 : 0, y0 = c.code == 369 ? -1 : 0;
    // The side of the centre gives the direction: step 1 clicks 5 right and 5 up, step -1 the
    // mirror point. For code 369 that is (9, 4) from the slot centre.
    click(c.code, x0 + 5 * c.step, y0 + 5 * c.step);
    EXPECT_EQ(*c.field, c.want) << c.code << " from " << c.start << " by " << c.step;
  }
}

TEST_F(Switches, FireRateStepsThroughItsListAndHolds)
{
  set.fire_rate = 1;
  std::vector<int> seen;
  for (int k = 0; k < 4; k++) {
    click(439, 5, 5);
    seen.push_back(set.fire_rate);
  }
  click(439, -5, -5);
  seen.push_back(set.fire_rate);
  // The rates are the list 1, 2, 5, 10. The fourth click up stays at 10, and the click on the
  // other side goes back one entry to 5.
  EXPECT_EQ(seen, (std::vector<int>{2, 5, 10, 10, 5}));
}

TEST_F(Switches, FuelSelectorOrders)
{
  std::vector<int> up, down;
  int p = 0;
  // p carries over from call to call, so the downward run starts where the upward one ended. The
  // knob's order is 0, 1, 4, 2, not numeric: up gives 1, 4, 2 and holds, down gives 4, 1, 0 and
  // holds.
  for (int k = 0; k < 4; k++) up.push_back(p = fuel_selector_step(394, p, 1));
  for (int k = 0; k < 4; k++) down.push_back(p = fuel_selector_step(394, p, -1));
  EXPECT_EQ(up, (std::vector<int>{1, 4, 2, 2}));
  EXPECT_EQ(down, (std::vector<int>{4, 1, 0, 0}));

  // Code 38 has just 0 and 4, so one step covers the gap. Codes 393, 395 and 396 differ in their
  // last position: 2 holds, 2 goes to 3, and 3 goes to 4.
  const struct { int code, pos, step, want; } cases[] = {
      {38, 0, 1, 4}, {38, 4, -1, 0}, {38, 4, 1, 4}, {393, 2, 1, 2}, {395, 2, 1, 3},
      {395, 3, 1, 3}, {396, 3, 1, 4}, {396, 0, -1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(fuel_selector_step(c.code, c.pos, c.step), c.want) << c.code;

  // Through the panel: a click on the upper right steps the knob up.
  set.fuel_tank_sel = 1;
  click(394, 4, 4);
  EXPECT_EQ(set.fuel_tank_sel, 4);
}

TEST_F(Switches, WeaponSelectorArmsOnlyWhatItsPositionLists)
{
  // The second number is how many steps up from position 0. Three and nine clicks on code 429 give
  // the same flags.
  const struct { int code, clicks; bool gun, roc, mis, bom; } cases[] = {
      {429, 2, false, true, false, false}, {429, 3, false, false, true, false},
      {429, 9, false, false, true, false},   // held at its last position
      {422, 1, true, true, true, true},     {433, 4, false, false, false, true},
      {426, 1, false, true, false, false},  {428, 2, false, false, false, true},
  };
  for (const auto& c : cases) {
    // The position outlasts a change of code. A case makes at most nine clicks up, so nine down
    // are enough to reach 0.
    for (int k = 0; k < 9; k++) click(c.code, -5, -5);   // back to 0
    EXPECT_EQ(weapon_selector(), 0);
    EXPECT_FALSE(set.gun_armed || set.roc_armed || set.mis_armed || set.bom_armed) << "position 0 disarms";
    // Set beforehand so that a false in the table shows the flag was cleared, not merely left
    // unset.
    set.gun_armed = set.bom_armed = 1;   // flags the selector does not list are cleared
    for (int k = 0; k < c.clicks; k++) click(c.code, 5, 5);
    EXPECT_EQ((bool)set.gun_armed, c.gun) << c.code << " x" << c.clicks;
    EXPECT_EQ((bool)set.roc_armed, c.roc) << c.code << " x" << c.clicks;
    EXPECT_EQ((bool)set.mis_armed, c.mis) << c.code << " x" << c.clicks;
    EXPECT_EQ((bool)set.bom_armed, c.bom) << c.code << " x" << c.clicks;
  }
}

TEST_F(Switches, GearHandleNeedsRetractableGearAndItsOwnRectangle)
{
  set.gear_handle = 1;
  pln[0].gear_retract = 0;
  click(20, 0, 0);
  update_dashbool(20, 0);
  EXPECT_EQ(set.gear_handle, 1) << "fixed gear: neither click nor command moves it";

  pln[0].gear_retract = 1;
  // Code 20's rectangle takes in 29 above the centre but not 40, while the larger one of code 21
  // reaches 65. The handle goes 1, 0, 0, 1, and the last command returns it to 0.
  click(20, 14, 29);
  EXPECT_EQ(set.gear_handle, 0);
  click(20, 14, 40);   // outside the small handle's rectangle
  EXPECT_EQ(set.gear_handle, 0);
  click(21, 19, 65);   // inside the large handle's
  EXPECT_EQ(set.gear_handle, 1);
  update_dashbool(20, 0);
  EXPECT_EQ(set.gear_handle, 0);
}

TEST_F(Switches, ParkingBrakeAnswersOnlyAClick)
{
  flt[0].parkbrake = 0;
  update_dashbool(19, 0);
  EXPECT_EQ(flt[0].parkbrake, 0) << "no command mode";
  click(19, 23, -7);
  EXPECT_EQ(flt[0].parkbrake, 1);
  click(19, 0, 9);   // just off the flat rectangle
  EXPECT_EQ(flt[0].parkbrake, 1);
  // The rectangle is wide and flat: 23 to the side with 7 up still hits, though 9 straight up
  // misses.
  click(19, -23, 7);
  EXPECT_EQ(flt[0].parkbrake, 0);
}

TEST_F(Switches, PushButtons)
{
  flt[0].m_jettison = 300;
  update_dashbool(11, 0);
  EXPECT_EQ(flt[0].m_jettison, 0);

  flt[0].rud_trim = 0.4f;
  flt[0].ail_trim = -0.3f;
  // Code 17 centres the rudder trim and code 18 the aileron trim; the check between them shows
  // that one leaves the other alone.
  click(17, 0, 0);
  EXPECT_EQ(flt[0].rud_trim, 0);
  EXPECT_FLOAT_EQ(flt[0].ail_trim, -0.3f);
  click(18, 0, 0);
  EXPECT_EQ(flt[0].ail_trim, 0);

  pln[0].jato_dur = 10;
  for (float left : {5.0f, 0.0f}) {
    flt[0].jato_left = left;
    // 7 is neither result, so both the 1 and the 0 have to be written by the command.
    set.jato_on = 7;
    update_dashbool(14, 0);
    EXPECT_EQ(set.jato_on, left > 0 ? 1 : 0) << "rockets fire only while some burn is left";
  }

  set.press_test_timeout = 0;
  click(417, 4 + 11, -1 - 11);   // the test button sits at (4, -1)
  EXPECT_FLOAT_EQ(set.press_test_timeout, 101);
  set.press_test_timeout = 0;
  // 13 left of the button's centre at x 4, so the click misses and the timeout stays 0.
  click(417, -9, 0);
  EXPECT_EQ(set.press_test_timeout, 0);
}

TEST_F(Switches, JetStarterKeySkipsTheMagnetoPositions)
{
  // The wanted positions follow two steps up and two down. The jet key goes straight between 0 and
  // 3, and the piston key passes through 1.
  const struct { int type; std::vector<int> want; } cases[] = {
      {2, {3, 3, 0, 0}},   // jet: 0 -> 3, held at 3, back to 0
      {0, {1, 2, 1, 0}},   // piston: one position at a time
  };
  for (const auto& c : cases) {
    pln[0].en_type[1] = c.type;
    set.ignition[1] = 0;
    std::vector<int> seen;
    for (float d : {5.0f, 5.0f, -5.0f, -5.0f}) {
      click(34, d, d, 1);
      seen.push_back(set.ignition[1]);
    }
    EXPECT_EQ(seen, c.want) << "engine type " << c.type;
  }
}

TEST_F(Switches, StarterKeyHeldPastTheDragDelayEngagesTheStarter)
{
  pln[0].en_type[0] = 0;
  set.ignition[0] = 3;
  set.start_dur[0] = 0;
  mnw.mx = mnw.win_x + 3;
  mnw.my = mnw.win_y + 3;
  mnw.now_dragging = 1;
  mnw.delay_dragging = 1;   // held, no click this frame
  ins_type = 34;
  update_dashbool(-1, 0);
  // Holding adds two frame lengths of starter time, 2 * 0.05 = 0.1.
  EXPECT_FLOAT_EQ(set.start_dur[0], 2 * mnw.prd);
  EXPECT_EQ(set.ignition[0], 3) << "holding does not step the key";

  set.start_dur[0] = 0;
  // The mouse is still held from before, so the battery is the one thing that differs from the run
  // above.
  set.battery = 0;
  update_dashbool(-1, 0);
  EXPECT_EQ(set.start_dur[0], 0) << "no starter without a live bus";
}

TEST_F(Switches, OverspeedTestRunsWhileHeld)
{
  flt[0].prop_ospeed_test_timeout = 0;
  mnw.mx = mnw.win_x + 9;
  mnw.my = mnw.win_y - 9;
  mnw.now_dragging = 1;
  ins_type = 414;
  update_dashbool(-1, 0);
  // The end time lies two frames ahead, 100.1 here, so holding has to renew it frame by frame.
  // delay_dragging is 0, so the test starts without waiting for the drag delay.
  EXPECT_FLOAT_EQ(flt[0].prop_ospeed_test_timeout, 100 + 2 * mnw.prd);
}

// The gear lights drawn into the window (the sheets plain white): lit or
// dark by power, handle and leg, and lit while pressed to test.
TEST_F(Switches, GearLightsFollowHandleLegAndPower)
{
  acft_struct& a = pln[0];
  // With power the light is on when the handle is down, the leg is not fully up, or the light is
  // pressed. Handle up with the leg at 0.5 is lit, at 0 it is dark; without power even pressing
  // leaves it dark.
  const struct { bool power; int handle; float leg; bool pressed, lit; } cases[] = {
      {true, 1, 1.0f, false, true},   {true, 1, 0.5f, false, true},   {true, 0, 0.5f, false, true},
      {true, 0, 0.0f, false, false},  {true, 0, 0.0f, true, true},    {false, 1, 1.0f, false, false},
      {false, 0, 0.0f, true, false},
  };
  for (const auto& c : cases) {
    clear_frame();
    mnw.win_x = 300;
    mnw.win_y = 200;
    set.battery = c.power;
    set.gear_handle = c.handle;
    a.gear_deploy[53] = c.leg;
    // The opposite value makes a mix-up of legs show: with leg 53 at 0, leg 52 is at 1 and would
    // light the lamp.
    a.gear_deploy[52] = 1 - c.leg;   // another leg, not the one shown
    mnw.mx = c.pressed ? 302 : -1000;
    mnw.my = c.pressed ? 201 : -1000;
    mnw.now_dragging = c.pressed;
    ins_type = 22;
    update_dashbool(-1, 53);
    release();
    const rgb_px p = read_px(300, 200);
    EXPECT_EQ(p.r + p.g + p.b > 0, c.lit) << "power " << c.power << " handle " << c.handle << " leg "
                                          << c.leg << " pressed " << c.pressed;
  }
  set.battery = 1;
}

}  // namespace
