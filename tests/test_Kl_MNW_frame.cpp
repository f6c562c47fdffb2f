// The frame loop with an injected clock: first paint, interval flags, the
// frame-period estimate, and the fixed order of the frame's stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_NET.h"
#include "Kl_MNW.h"
#include "test_support.h"

static double fake_now;
static int updates;
static std::vector<std::string> stages;
static int refuse_hook = -1;     // drawing-hook code a fake plugin refuses

void APPLICATION_update() { updates++; }
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

static double fake_clock() { return fake_now; }
static void record(const char* s) { stages.emplace_back(s); }

class FrameLoop : public ::testing::Test {
protected:
  void SetUp() override
  {
    memset(&mnw, 0, sizeof mnw);
    memset(&con, 0, sizeof con);
    memset(&net, 0, sizeof net);
    mnw.menu_up = -1;
    for (int i = 0; i < MENU_MAX; i++) {   // free menu slots, as the menu reader leaves them
      mnw.menu_prnt[i] = -1;
      mnw.menux1[i] = mnw.menuy1[i] = mnw.menux2[i] = mnw.menuy2[i] = -9999;
    }
    mnw.xres = 1024;
    mnw.yres = 768;
    MACIBM_set_scale();
    mnw.prd = 0.05f;
    MACIBM_program = PROG_AEROVANT;
    KL_host = KL_host_struct();
    MACIBM_frame_clock = fake_clock;
    KL_frame_trace = nullptr;
    have_done_first_update = 0;
    MACIBM_frame_loop_reset();
    fake_now = 1000.0;
    updates = 0;
    stages.clear();
    refuse_hook = -1;
    gdone = 0;
    book_all_textures();
  }
  void TearDown() override
  {
    MACIBM_frame_clock = nullptr;
    KL_frame_trace = nullptr;
    KL_host = KL_host_struct();
    MACIBM_program = PROG_AEROVANT;
  }
  static void paint()
  {
    plat_msg m;
    m.type = PLAT_MSG_PAINT;
    plat_post_message(m);
  }
  // Runs one frame dt seconds after the previous one.
  static void frame(double dt)
  {
    fake_now += dt;
    MACIBM_event_proc();
  }
};

TEST_F(FrameLoop, NothingRunsBeforeTheFirstPaint)
{
  for (int i = 0; i < 5; i++) frame(1.0);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(mnw.elapsed_time, 0.0f);
  EXPECT_EQ(mnw.cntr, 0);
  EXPECT_EQ(MACIBM_frames_presented(), 0);

  // A paint while paused does not start the clock either.
  mnw.paused = 1;
  paint();
  frame(1.0);
  EXPECT_EQ(updates, 0);
  mnw.paused = 0;

  paint();
  frame(1.0);   // the clock starts here, at zero
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(mnw.elapsed_time, 0.0f);
  frame(0.25);
  EXPECT_FLOAT_EQ(mnw.elapsed_time, 0.25f);
}

TEST_F(FrameLoop, StartUpScreenRunsAsFlying)
{
  mnw.top_win = -1;
  paint();       // rebuilds screen -1
  frame(0.01);
  EXPECT_EQ(mnw.top_win, 0);
  EXPECT_EQ(mnw.cntr, 1);
}

TEST_F(FrameLoop, EachIntervalFlagFiresOncePerPeriod)
{
  paint();
  frame(0);
  const float periods[9] = {10, 5, 2, 1, 0.5f, 0.2f, 0.1f, 0.05f, 0.04f};
  int* flags[9] = {&mnw.puff01, &mnw.puff02, &mnw.puff05, &mnw.puff1, &mnw.puff2,
                   &mnw.puff5,  &mnw.puff10, &mnw.puff20, &mnw.puff25};
  int fired[9] = {0};
  float last[9] = {0};
  const double step = 0.01;
  for (int n = 0; n < 3000; n++) {   // 30 s
    frame(step);
    for (int i = 0; i < 9; i++) {
      if (!*flags[i]) continue;
      // A flag keeps its phase: two firings are never closer than the
      // period less one frame.
      if (fired[i]) {
        EXPECT_GT(mnw.elapsed_time - last[i], periods[i] - step - 1e-4f) << i;
      }
      fired[i]++;
      last[i] = mnw.elapsed_time;
    }
  }
  // Once a period on average: the remainder of a period is not lost at
  // each firing.
  for (int i = 0; i < 9; i++) {
    EXPECT_LE(fired[i], (int)std::lround(30.0f / periods[i])) << i;
    EXPECT_GE(fired[i], (int)std::lround(30.0f / periods[i]) - 1) << i;
  }
}

TEST_F(FrameLoop, OneLongFrameFiresEachFlagOnce)
{
  paint();
  frame(0);
  frame(30.0);
  int* flags[9] = {&mnw.puff01, &mnw.puff02, &mnw.puff05, &mnw.puff1, &mnw.puff2,
                   &mnw.puff5,  &mnw.puff10, &mnw.puff20, &mnw.puff25};
  for (int i = 0; i < 9; i++) EXPECT_EQ(*flags[i], 1) << i;
  frame(0.001);   // the reference moved to now: nothing fires on the next frame
  for (int i = 0; i < 9; i++) EXPECT_EQ(*flags[i], 0) << i;
}

TEST_F(FrameLoop, FramePeriodFollowsAdaptationRule)
{
  paint();
  // Very slow frames: the ratio is clamped to 5, prd grows by 5^0.25 per
  // ten flying frames and stops at 80 ms.
  const float grow = powf(5.0f, 0.25f);
  float expect = 0.05f;
  for (int n = 1; n <= 40; n++) {
    float before = mnw.prd;
    frame(2.0);
    if (n % 10 == 0) {
      expect = fminf(expect * grow, 0.08f);
      EXPECT_NEAR(mnw.prd, expect, 1e-6) << n;
      EXPECT_EQ(mnw.rtrat, 5.0f);
    } else {
      EXPECT_EQ(mnw.prd, before) << "prd changed off the tenth frame at " << n;
    }
  }
  EXPECT_EQ(mnw.prd, 0.08f);

  // Very fast frames: ratio 0.2, shrinking by 0.2^0.25 down to 1 ms.
  for (int n = 0; n < 200; n++) frame(1e-5);
  EXPECT_EQ(mnw.prd, 0.001f);
  EXPECT_EQ(mnw.rtrat, 0.2f);
}

TEST_F(FrameLoop, FramePeriodTracksSteadyFrames)
{
  paint();
  for (int n = 0; n < 400; n++) frame(0.02);
  EXPECT_NEAR(mnw.prd, 0.02f, 0.001f);
}

TEST_F(FrameLoop, SettingsScreenTimeIsNotMeasured)
{
  paint();
  for (int n = 0; n < 100; n++) frame(0.02);
  float prd = mnw.prd;
  mnw.top_win = 5;
  for (int n = 0; n < 30; n++) frame(3.0);   // a long stay on a settings screen
  EXPECT_EQ(mnw.prd, prd);
  mnw.top_win = 0;
  for (int n = 0; n < 30; n++) frame(0.02);
  EXPECT_NEAR(mnw.prd, prd, 0.0015f);

  const float before_modal = mnw.prd;
  mnw.top_win = 996;   // a modal screen leaves it alone too
  for (int n = 0; n < 30; n++) frame(3.0);
  EXPECT_EQ(mnw.prd, before_modal);
  EXPECT_NEAR(mnw.prd, prd, 0.0015f);
}

TEST_F(FrameLoop, FrameRateCheckOnSixthFlyingFrame)
{
  paint();
  for (int n = 0; n < 5; n++) frame(0.5);
  EXPECT_EQ(mnw.framerateOK, 0);
  frame(0.3);   // frames 5 and 6 are 0.3 s apart
  EXPECT_EQ(mnw.framerateOK, 1);

  SetUp();
  paint();
  for (int n = 0; n < 6; n++) frame(0.5);
  EXPECT_EQ(mnw.framerateOK, 0);
  for (int n = 0; n < 20; n++) frame(0.01);   // later frames never set it
  EXPECT_EQ(mnw.framerateOK, 0);
}

TEST_F(FrameLoop, OneFrameInputFlagsAreCleared)
{
  paint();
  frame(0.01);
  plat_msg down;
  down.type = PLAT_MSG_LBUTTONDOWN;
  down.x = 10;
  down.y = 10;
  plat_post_message(down);
  frame(0.01);
  EXPECT_EQ(mnw.mouse_clicked, 1);
  EXPECT_EQ(mnw.now_dragging, 1);
  frame(0.01);
  EXPECT_EQ(mnw.mouse_clicked, 0);
  EXPECT_EQ(mnw.now_dragging, 1);
  EXPECT_EQ(mnw.delay_dragging, 0);
  frame(0.6);
  EXPECT_EQ(mnw.delay_dragging, 1);
  plat_msg up = down;
  up.type = PLAT_MSG_RBUTTONUP;   // either button lifts
  plat_post_message(up);
  frame(0.01);
  EXPECT_EQ(mnw.mouse_lifted, 1);
  EXPECT_EQ(mnw.now_dragging, 0);
  EXPECT_EQ(mnw.delay_dragging, 0);
}

TEST_F(FrameLoop, APaintInTheFrameOfAClickKeepsTheClick)
{
  // Another window uncovering this one paints it between a press and the
  // frame that reads the press.
  paint();
  frame(0.01);
  mnw.top_win = 0;
  plat_msg down;
  down.type = PLAT_MSG_LBUTTONDOWN;
  down.x = 10;
  down.y = 10;
  plat_post_message(down);
  paint();
  frame(0.01);
  EXPECT_EQ(mnw.mouse_clicked, 1);
  EXPECT_EQ(mnw.now_dragging, 1);
}

TEST_F(FrameLoop, PulsingColoursFollowTheClock)
{
  paint();
  frame(0);
  frame(0.1);
  double t = mnw.elapsed_time;
  float a = (float)(0.8 + 0.2 * sin(10 * t)), c = (float)(0.6 + 0.4 * sin(10 * t));
  EXPECT_FLOAT_EQ(col_rgb[54][1], a);
  EXPECT_FLOAT_EQ(col_rgb[56][0], a);
  EXPECT_FLOAT_EQ(col_rgb[59][2], 0.5f * c);
}

// ---------------------------------------------------------------------------
// The order of one frame
// ---------------------------------------------------------------------------

static int recording_hook(int code)
{
  stages.push_back("plugin " + std::to_string(code));
  return code == refuse_hook ? 0 : 1;
}

static void install_recorders()
{
  KL_host.texture_update = [] { record("stage texture_update"); };
  KL_host.update_scene_3d = [] { record("stage update_scene_3d"); };
  KL_host.update_panel = [] { record("stage update_panel"); };
  KL_host.update_scene_2d = [] { record("stage update_scene_2d"); };
  KL_host.AVPDoDrawingHook = recording_hook;
  KL_frame_trace = record;
}

TEST_F(FrameLoop, FlyingFrameOrderInCockpitView)
{
  paint();
  frame(0.01);
  install_recorders();
  con.view_type = 600;
  frame(0.01);
  std::vector<std::string> want = {
    "messages", "net_listen", "texture_update", "stage texture_update",
    "update_scene_3d", "stage update_scene_3d",
    "hook 12", "plugin 12", "background", "hook 13", "plugin 13",
    "hook 14", "plugin 14", "update_panel", "stage update_panel", "hook 15", "plugin 15",
    "hook 16", "plugin 16", "update_scene_2d", "stage update_scene_2d", "hook 17", "plugin 17",
    "APPLICATION_update", "menus", "present",
  };
  EXPECT_EQ(stages, want);
}

// The rows the scene may leave out under the opaque background: one less
// than the image's opaque rows, in window rows, and none where the
// background might not hide them.
TEST_F(FrameLoop, TheSceneLeavesOutOnlyRowsTheOpaqueBackgroundWillCover)
{
  paint();
  frame(0.01);
  install_recorders();
  static int seen;
  KL_host.update_scene_3d = [] { seen = KL_scene_covered_rows; };
  const int keep_rows = KL_back_opaque_rows;
  KL_back_opaque_rows = 300;
  set.transpanel = set.cockpit_lite_on = 0;
  con.view_type = 600;
  auto scene_rows = [] {
    seen = -1;
    frame(0.01);
    return seen;
  };
  EXPECT_EQ(scene_rows(), 0) << "no frame has drawn the background yet";
  EXPECT_EQ(scene_rows(), 299);
  EXPECT_EQ(KL_scene_covered_rows, 299);
  refuse_hook = 12;
  scene_rows();
  EXPECT_EQ(scene_rows(), 0) << "after a frame whose hook 12 kept the background out";
  refuse_hook = -1;
  scene_rows();
  EXPECT_EQ(scene_rows(), 299);
  set.transpanel = 1;
  EXPECT_EQ(scene_rows(), 0) << "the see-through panel";
  set.transpanel = 0;
  con.view_type = 611;
  EXPECT_EQ(scene_rows(), 0) << "an outside view has no background";
  con.view_type = 600;
  set.cockpit_lite_on = 1, set.view_bmp_avail[8] = 1;
  EXPECT_EQ(scene_rows(), 0) << "the lit panel is about to replace the image";
  set.cockpit_lite_on = 0, set.view_bmp_avail[8] = 0;
  KL_back_opaque_rows = 1;
  EXPECT_EQ(scene_rows(), 0);
  KL_back_opaque_rows = 300;
  // Twice the size: the window rows are twice the image's.
  mnw.xres = 2048, mnw.yres = 1536;
  MACIBM_set_scale();
  EXPECT_EQ(scene_rows(), 599);
  // Wider than the image: the side margins show the scene.
  mnw.xres = 1280, mnw.yres = 768;
  MACIBM_set_scale();
  EXPECT_EQ(scene_rows(), 0);
  mnw.xres = 1024, mnw.yres = 768;
  MACIBM_set_scale();
  KL_back_opaque_rows = keep_rows;
}

TEST_F(FrameLoop, RefusedPhaseStillGetsItsAfterHook)
{
  paint();
  frame(0.01);
  install_recorders();
  con.view_type = 600;
  refuse_hook = 14;
  frame(0.01);
  auto at = [](const char* s) { return std::find(stages.begin(), stages.end(), s) - stages.begin(); };
  EXPECT_EQ(std::count(stages.begin(), stages.end(), "update_panel"), 0);
  EXPECT_LT(at("plugin 14"), at("plugin 15"));
  EXPECT_LT((size_t)at("plugin 15"), stages.size());
}

TEST_F(FrameLoop, OutsideViewHasNoBackgroundOrPanel)
{
  paint();
  frame(0.01);
  install_recorders();
  con.view_type = 611;   // an outside view
  mnw.my = 100;          // mouse away from the menu strip
  frame(0.01);
  std::vector<std::string> want = {
    "messages", "net_listen", "texture_update", "stage texture_update",
    "update_scene_3d", "stage update_scene_3d",
    "hook 16", "plugin 16", "update_scene_2d", "stage update_scene_2d", "hook 17", "plugin 17",
    "APPLICATION_update", "present",
  };
  EXPECT_EQ(stages, want);
  stages.clear();
  mnw.my = 760;          // in the top strip the menu bar shows
  frame(0.01);
  EXPECT_NE(std::find(stages.begin(), stages.end(), "menus"), stages.end());
}

TEST_F(FrameLoop, SettingsScreenDrawsBackgroundAndApplication)
{
  paint();
  frame(0.01);
  install_recorders();
  mnw.top_win = 5;
  frame(0.01);
  std::vector<std::string> want = {
    "messages", "net_listen", "hook 12", "plugin 12", "background", "hook 13", "plugin 13",
    "APPLICATION_update", "present",
  };
  EXPECT_EQ(stages, want);
}

TEST_F(FrameLoop, ModalScreenSuspendsTheApplication)
{
  paint();
  frame(0.01);
  install_recorders();
  int before = updates;
  mnw.top_win = 996;
  float t0 = mnw.elapsed_time;
  frame(0.01);
  EXPECT_EQ(updates, before);
  EXPECT_GT(mnw.elapsed_time, t0);   // the clock still runs
  std::vector<std::string> want = {"messages", "net_listen", "present"};
  EXPECT_EQ(stages, want);

  stages.clear();
  mnw.menu_up = 3;   // an open menu is drawn over a modal screen
  frame(0.01);
  EXPECT_NE(std::find(stages.begin(), stages.end(), "menus"), stages.end());
}

TEST_F(FrameLoop, FollowingAnotherCopyWaitsBoundedTime)
{
  paint();
  frame(0.01);
  install_recorders();
  net.use_ip[7] = 1;
  float t0 = time_sec();
  frame(0.01);
  float waited = time_sec() - t0;
  EXPECT_GE(waited, 0.04f);
  EXPECT_LT(waited, 1.0f);
  auto at = [](const char* s) { return std::find(stages.begin(), stages.end(), s) - stages.begin(); };
  EXPECT_LT(at("texture_update"), at("follow_wait"));
  EXPECT_LT(at("follow_wait"), at("update_scene_3d"));

  // An already-arrived frame ends the wait at once and is consumed.
  set.got_mm_frame = 1;
  t0 = time_sec();
  frame(0.01);
  EXPECT_LT(time_sec() - t0, 0.03f);
  EXPECT_EQ(set.got_mm_frame, 0);
}

TEST_F(FrameLoop, CompanionFrameIsReduced)
{
  MACIBM_program = PROG_TERRASMITH;
  paint();
  frame(0.01);
  install_recorders();
  con.view_type = 600;
  frame(0.01);
  std::vector<std::string> want = {"messages", "background", "APPLICATION_update", "menus",
                                   "present"};
  EXPECT_EQ(stages, want);
  int cntr = mnw.cntr;
  mnw.top_win = 3;   // companions count frames on every screen, menus only on screen 0
  stages.clear();
  frame(0.01);
  EXPECT_EQ(mnw.cntr, cntr + 1);
  EXPECT_EQ(std::find(stages.begin(), stages.end(), "menus"), stages.end());
}

TEST_F(FrameLoop, PluginTakesKeysAndClicks)
{
  paint();
  frame(0.01);
  KL_host.AVPKeyPressHook = [](int, int, int) { return 0; };
  KL_host.AVPMouseClickHook = [](int, int, int) { return 0; };
  plat_msg key;
  key.type = PLAT_MSG_KEYDOWN;
  key.wparam = 0x41;
  plat_post_message(key);
  plat_msg click;
  click.type = PLAT_MSG_LBUTTONDOWN;
  plat_post_message(click);
  frame(0.01);
  EXPECT_EQ(mnw.key_hit, 0);
  EXPECT_EQ(mnw.mouse_clicked, 0);

  KL_host = KL_host_struct();
  plat_post_message(key);
  frame(0.01);
  EXPECT_EQ(mnw.key_hit, 1);
  EXPECT_EQ(mnw.any_key_is_down, 1);
}
