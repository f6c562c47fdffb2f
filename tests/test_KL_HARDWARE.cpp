// Serial console input: a pseudo-terminal stands for the console, the test
// writing the console's bytes at its master and the framework reading them
// from the slave as its console port; what the bytes do is checked in the
// records they drive.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "KL_HARDWARE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_nav.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"
#include "SIM_MAIN.h"
#include "console_pty.h"

static std::vector<int> menus, keys;
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int code) { keys.push_back(code); }
void APPLICATION_handlemenu(int code) { menus.push_back(code); }

namespace {

using bytes = std::vector<unsigned char>;

int bus_live = 1;
int bus() { return bus_live; }

struct Console : ::testing::Test {
  ConsolePty pty;
  void SetUp() override
  {
    ASSERT_TRUE(pty.open_pair());
    sim_hook_host();
    KL_host.esys_working = bus;
    bus_live = 1;
    close_hardware_out(1);
    console_reset();
    keys.clear();
    menus.clear();
    mnw.eq_consoleII_fun = 1;
    mnw.eq_consoleII_app = 0;
    mnw.eq_con_pedals = mnw.eq_con_console2 = 0;
    mnw.quorvane = 0;
    mnw.puff10 = mnw.puff20 = 0;
    mnw.top_win = 0;
    mnw.elapsed_time = 100;
    mnw.sercom = 0;
    snprintf(mnw.ser_device[0], sizeof mnw.ser_device[0], "%s", pty.slave.c_str());
    for (int k = 0; k < 3; k++) {
      mnw.joy_null_rat[k] = 0;
      mnw.joy_sens_rat[k] = 1;
    }
    for (int s = 0; s < JOY_BUTTONS; s++) mnw.n_button_pressed[s] = 0;
    for (int k = 0; k < COMMAND_KEYS; k++) set.key[k] = (char)(k + 1);
    init_hardware_out();
    ASSERT_TRUE(hardware_serial_open()) << pty.slave;
  }
  void TearDown() override
  {
    close_hardware_out(1);
    mnw.eq_consoleII_fun = 0;
    mnw.ser_device[0][0] = 0;
    KL_host.esys_working = nullptr;
  }
  // The console sends; the framework reads once.
  void frame(const bytes& b)
  {
    pty.send(b);
    UTIL_console_read();
  }
};

// Key command n as the test's key table sends it.
int key_of(int n) { return n + 1; }

TEST_F(Console, ButtonCodesSetTheirSlotForThatFrame)
{
  const int code_of_slot[CON_BUTTON_SLOTS] = {10, 12, 11, 2, 0, 3, 1, 5, 7};
  for (int s = 0; s < CON_BUTTON_SLOTS; s++) {
    SCOPED_TRACE(s);
    for (int k = 0; k < JOY_BUTTONS; k++) mnw.n_button_pressed[k] = 0;
    frame({0x9B, (unsigned char)code_of_slot[s]});
    for (int k = 0; k < JOY_BUTTONS; k++) EXPECT_EQ(mnw.n_button_pressed[k], k == s ? 1 : 0) << k;
  }
  // A console read as a joystick has no button messages.
  mnw.eq_consoleII_fun = CON_TYPE_JOYSTICK;
  for (int k = 0; k < JOY_BUTTONS; k++) mnw.n_button_pressed[k] = 0;
  frame({0x9B, 0x0A});
  EXPECT_EQ(mnw.n_button_pressed[0], 0);
}

TEST_F(Console, AnalogChannelsCalibrateFromWhatTheyHaveSeen)
{
  pln[0].throtmax_FWD = 0.8f;
  flt[0].ENGN_thro[0] = -1;
  mnw.YK_roll = mnw.YK_ptch = 0.3f;
  // A first value is the middle of the lever and the centre of the yoke.
  frame({0x85, 0x40, 0x80, 0x40, 0x81, 0x70});
  EXPECT_FLOAT_EQ(flt[0].ENGN_thro[0], 0.4f);
  EXPECT_FLOAT_EQ(mnw.YK_roll, 0);
  EXPECT_FLOAT_EQ(mnw.YK_ptch, 0);
  // The lever reads from its highest value seen (idle) to its lowest (full).
  frame({0x85, 0x20, 0x85, 0x60});
  EXPECT_FLOAT_EQ(flt[0].ENGN_thro[0], 0);
  frame({0x85, 0x30});
  EXPECT_FLOAT_EQ(flt[0].ENGN_thro[0], 0.75f * 0.8f);
  // The yoke's roll: lowest value full left, highest full right, through
  // the sensitivity curve.
  mnw.joy_sens_rat[1] = 0.8f;
  frame({0x80, 0x20, 0x80, 0x60});
  EXPECT_NEAR(mnw.YK_roll, 0.8f, 1e-5f);
  frame({0x80, 0x20});
  EXPECT_NEAR(mnw.YK_roll, -0.8f, 1e-5f);
  // Channel 4 ignores the value 0x7B; the mixture stays.
  flt[0].ENGN_mixt[0] = 0.25f;
  frame({0x83, 0x7B});
  EXPECT_FLOAT_EQ(flt[0].ENGN_mixt[0], 0.25f);
}

TEST_F(Console, TrainingDeviceReadsFixedCalibration)
{
  mnw.quorvane = 1;
  pln[0].throtmax_FWD = 1;
  const struct {
    unsigned char v;
    float t;
  } cases[] = {{0, 1}, {127, 0}, {200, 0}, {0x3F, 64.0f / 127}};
  for (const auto& c : cases) {
    frame({0x85, c.v});
    EXPECT_NEAR(flt[0].ENGN_thro[0], c.t, 1e-6f) << (int)c.v;
  }
}

TEST_F(Console, StarterRunsOnlyOnALiveBus)
{
  pln[0].en_type[0] = 0;
  pln[0].en_type[1] = 2;
  set.start_dur[0] = set.start_dur[1] = 0;
  bus_live = 0;
  frame({0x92, 0x15});
  EXPECT_EQ(set.start_dur[0], 0);
  bus_live = 1;
  frame({0x92, 0x15, 0x92, 0x19});
  EXPECT_FLOAT_EQ(set.start_dur[0], 1);
  EXPECT_FLOAT_EQ(set.start_dur[1], 10);
}

// The switch panel's timer switches reach the panel's stopwatch through the
// simulator's own wiring: 0xB1 starts and stops it, 0xB0 sets it to zero;
// not without the switch panel, and not on a dead bus.
TEST_F(Console, TimerSwitchesDriveThePanelStopwatch)
{
  set.battery = 1;
  pln[0].num_engines = 1;
  flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
  flt[0].ENGN_bat_volt[0] = 1;
  msc.timer_running = 0;
  msc.timr_time = 42;
  frame({0xB1});
  EXPECT_EQ(msc.timer_running, 0) << "the switches belong to the switch panel";
  frame({0xB0});
  EXPECT_FLOAT_EQ(msc.timr_time, 42);

  mnw.eq_con_console2 = 1;
  frame({0xB1});
  EXPECT_EQ(msc.timer_running, 1);
  EXPECT_FLOAT_EQ(msc.timr_time, 42) << "start and stop leaves the time";
  frame({0xB1});
  EXPECT_EQ(msc.timer_running, 0);
  frame({0xB0});
  EXPECT_FLOAT_EQ(msc.timr_time, 0);
  EXPECT_EQ(msc.timer_running, 0);

  set.battery = 0;
  msc.timr_time = 7;
  frame({0xB1, 0xB0});
  EXPECT_EQ(msc.timer_running, 0);
  EXPECT_FLOAT_EQ(msc.timr_time, 7);
  set.battery = 1;
}

TEST_F(Console, AdfStandbyStepsWrapWithinItsRange)
{
  nav.NfreqSTDBY[2] = 995;
  nav.Nfreq[2] = 350;
  frame({0xE5, 0x03});
  EXPECT_EQ(nav.NfreqSTDBY[2], 15);
  frame({0xF5, 0x03, 0xF5, 0x04});
  EXPECT_EQ(nav.NfreqSTDBY[2], 994);
  frame({0xF5, 0x01});
  EXPECT_EQ(nav.Nfreq[2], 994);
  EXPECT_EQ(nav.NfreqSTDBY[2], 350);
}

TEST_F(Console, RadioKnobsTuneTheStandbyAndSwap)
{
  nav.Nfreq[0] = 11050;
  nav.NfreqSTDBY[0] = 11290;
  nav.CfreqSTDBY[1] = 12100;
  frame({0xE1, 0x03});                 // NAV1 standby +1 MHz
  EXPECT_EQ(nav.NfreqSTDBY[0], 11390);
  frame({0xF2, 0x04});                 // COM2 standby -5 hundredths, wrapping within the MHz
  EXPECT_EQ(nav.CfreqSTDBY[1], 12195);
  frame({0xF1, 0x01});                 // NAV1 swap
  EXPECT_EQ(nav.Nfreq[0], 11390);
  EXPECT_EQ(nav.NfreqSTDBY[0], 11050);
  nav.transponder = 1200;
  frame({0xE7, 0x05, 0xF7, 0x08});     // first digit up, last digit down (wrapping)
  EXPECT_EQ(nav.transponder, 2207);
}

TEST_F(Console, JoystickTypeStillTunesButIgnoresLevers)
{
  mnw.eq_consoleII_fun = CON_TYPE_JOYSTICK;
  flt[0].ENGN_thro[0] = 0.125f;
  nav.NfreqSTDBY[2] = 200;
  frame({0x85, 0x10, 0xE5, 0x04});
  EXPECT_FLOAT_EQ(flt[0].ENGN_thro[0], 0.125f);
  EXPECT_EQ(nav.NfreqSTDBY[2], 201);
}

TEST_F(Console, PauseCodeTwiceWithinATenthPausesOnce)
{
  mnw.eq_con_console2 = 1;
  frame({0xB5, 0xB5});
  EXPECT_EQ(std::count(keys.begin(), keys.end(), key_of(0)), 1);
  mnw.elapsed_time += 0.05f;
  frame({0xB5});
  EXPECT_EQ(std::count(keys.begin(), keys.end(), key_of(0)), 1);
  mnw.elapsed_time += 0.2f;
  frame({0xB5});
  EXPECT_EQ(std::count(keys.begin(), keys.end(), key_of(0)), 2);
  // Without the switch panel the code does nothing.
  mnw.eq_con_console2 = 0;
  mnw.elapsed_time += 1;
  frame({0xB5, 0xB2});
  EXPECT_EQ(std::count(keys.begin(), keys.end(), key_of(0)), 2);
  EXPECT_TRUE(menus.empty());
}

TEST_F(Console, TrimRepeatSendsOnTheTenthSecondTick)
{
  frame({0xD1});
  EXPECT_TRUE(keys.empty());
  mnw.puff10 = 1;
  frame({0x00, 0x00});
  EXPECT_EQ(std::count(keys.begin(), keys.end(), key_of(73)), 2);
  frame({0xC1, 0x00});
  EXPECT_EQ(std::count(keys.begin(), keys.end(), key_of(73)), 2);
}

// A thousand bytes waiting: only the last ring's worth are decoded.  The
// first 800 are ADF steps of 20, the last 200 steps of 1.
TEST_F(Console, MoreBytesThanTheRingDecodeOnlyTheLast)
{
  nav.NfreqSTDBY[2] = 0;
  bytes b;
  for (int k = 0; k < 400; k++) b.insert(b.end(), {0xE5, 0x03});
  for (int k = 0; k < 100; k++) b.insert(b.end(), {0xE5, 0x04});
  ASSERT_EQ(b.size(), 1000u);
  frame(b);
  EXPECT_EQ(nav.NfreqSTDBY[2], 100);
}

TEST_F(Console, PedalsAndToeBrakesNeedThePedals)
{
  mnw.YK_hdng = 0.5f;
  flt[0].l_brake_add = 0.5f;
  frame({0x82, 0x10, 0x82, 0x50, 0x86, 0x00});
  EXPECT_FLOAT_EQ(mnw.YK_hdng, 0.5f);
  EXPECT_FLOAT_EQ(flt[0].l_brake_add, 0.5f);
  mnw.eq_con_pedals = 1;
  frame({0x82, 0x10, 0x82, 0x50, 0x86, 0x00, 0x8A, 0x80});
  EXPECT_NEAR(mnw.YK_hdng, 1, 1e-5f);
  EXPECT_FLOAT_EQ(flt[0].l_brake_add, 1);
  EXPECT_NEAR(flt[0].r_brake_add, 0, 1e-6f);
}

}  // namespace
