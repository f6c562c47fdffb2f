// The equipment and null-zone screens in a whole run of the simulator in
// this process (scripted clicks, --frames, --fixed-dt 0.02).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EVENT.h"
#include "KL_HARDWARE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "console_pty.h"
#include "plat_joy.h"
#include "scripted_sim_run.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

enum { SCREEN_EQUIPMENT = 8, SCREEN_NULL_ZONES = 9 };

struct Screens : ScriptedSimRun {
  Screens() : ScriptedSimRun("av_eqp_") {}
  ConsolePty pty;
  void TearDown() override
  {
    mnw.eq_consoleII_fun = mnw.eq_consoleII_app = 0;
    mnw.ser_device[0][0] = 0;
    ScriptedSimRun::TearDown();
  }
};

// A click held for one frame at a point of a screen's frame: the frame's
// corner is where the screen table centres it on the 1024 x 768 area.
std::string click(int frame, float x, float y, float win_dx, float win_dy)
{
  const float ax = std::round((1024 - win_dx) / 2) + x, ay = std::round((768 - win_dy) / 2) + y;
  char s[200];
  snprintf(s, sizeof s, "%d move %g %g\n%d press %g %g\n%d release %g %g\n", frame, ax, ay, frame + 1,
           ax, ay, frame + 3, ax, ay);
  return s;
}

TEST_F(Screens, ConsoleListsExcludeEachOtherAndAccuracyStoresNoDamping)
{
  ASSERT_TRUE(pty.open_pair());
  const std::string slave = pty.slave;
  at_frame[5] = [slave] {
    snprintf(mnw.ser_device[0], sizeof mnw.ser_device[0], "%s", slave.c_str());
    mnw.eq_consoleII_fun = 0;
    mnw.eq_consoleII_app = 3;
    set.damp = 0.3f;
    MACIBM_startwind(SCREEN_EQUIPMENT, "test");
  };
  int fun_after = -1, app_after = -1, fun_last = -1, app_last = -1;
  float damp_after = -1;
  bool opened = false;
  at_frame[20] = [&] {
    fun_after = mnw.eq_consoleII_fun;
    app_after = mnw.eq_consoleII_app;
  };
  at_frame[80] = [&] {
    fun_last = mnw.eq_consoleII_fun;
    app_last = mnw.eq_consoleII_app;
    damp_after = set.damp;
    opened = hardware_serial_open();
  };
  // The function list one step up, later the approach list one step up,
  // then the accuracy slider's right end.
  run(90, click(10, 210, 467 + 12, 600, 760) + click(30, 210, 417 + 12, 600, 760) +
              click(50, 62 + 156 + 5, 268 - 10, 600, 760));
  EXPECT_EQ(fun_after, 1);
  EXPECT_EQ(app_after, 0) << "choosing a function console clears the approach console";
  EXPECT_EQ(app_last, 1);
  EXPECT_EQ(fun_last, 0) << "and the reverse";
  EXPECT_FLOAT_EQ(damp_after, 0) << "100 % accuracy is no artificial damping";
  EXPECT_TRUE(opened) << "the screen opened the chosen console's port";
}

TEST_F(Screens, WithNothingAttachedTheNullZonesKeepTheirValues)
{
  float kept[3] = {};
  at_frame[5] = [] {
    mnw.has_joy = 0;
    mnw.joy_null_rat[0] = 0.2f;
    mnw.joy_null_rat[1] = 0.1f;
    mnw.joy_null_rat[2] = 0.05f;
    MACIBM_startwind(SCREEN_NULL_ZONES, "test");
  };
  at_frame[80] = [&] {
    for (int k = 0; k < 3; k++) kept[k] = mnw.joy_null_rat[k];
  };
  run(85, "");
  EXPECT_FLOAT_EQ(kept[0], 0.2f);
  EXPECT_FLOAT_EQ(kept[1], 0.1f);
  EXPECT_FLOAT_EQ(kept[2], 0.05f);
}

TEST_F(Screens, AStickAtRestHalvesTheNullZonesInAboutOnePointFourSeconds)
{
  const int stick = plat_joy_virtual_attach(6, 26, 1);
  ASSERT_GE(stick, 0);
  float start = 0, later = 0, yaw_later = 0;
  int frames = 0;
  at_frame[5] = [] {
    mnw.joy_null_rat[0] = 0.2f;
    mnw.joy_null_rat[2] = 0.1f;
    MACIBM_startwind(SCREEN_NULL_ZONES, "test");
  };
  at_frame[7] = [&] { start = mnw.joy_null_rat[0]; };
  // 1.386 s is 69.3 frames of 0.02 s.
  at_frame[7 + 69] = [&] {
    later = mnw.joy_null_rat[0];
    yaw_later = mnw.joy_null_rat[2];
    frames = 69;
  };
  run(80, "");
  plat_joy_virtual_detach(stick);
  ASSERT_EQ(frames, 69);
  ASSERT_GT(start, 0);
  EXPECT_NEAR(later / start, 0.5f, 0.01f);
  EXPECT_NEAR(yaw_later, 0.05f, 0.002f);
}

}  // namespace
