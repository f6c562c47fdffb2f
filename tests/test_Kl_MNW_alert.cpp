// Alerts: what each kind logs, where an alert goes without a window, the
// fatal exit, and the modal alert screen closed by its button or by Return,
// driven by messages posted from the frame trace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "test_support.h"

namespace fs = std::filesystem;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

// ---------------------------------------------------------------------------
// Without a window (these run first, before any window opens)
// ---------------------------------------------------------------------------

class AlertLog : public ::testing::Test {
protected:
  fs::path log;
  void SetUp() override
  {
    ASSERT_FALSE(ogl_ready);
    plat_opt.frames = -1;   // attended: without a window it must still not wait
    log = fs::temp_directory_path() / ("kl_alert_log_" + std::to_string(getpid()));
    xer = fopen(log.c_str(), "w");
    ASSERT_NE(xer, nullptr);
  }
  void TearDown() override
  {
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove(log);
  }
  std::string logged()
  {
    fflush(xer);
    return slurp(log);
  }
};

TEST_F(AlertLog, EachKindLogsAsItShould)
{
  struct Case { int kind; const char* expect; };
  const Case cases[] = {
    {15, "one\ntwo\n\nfour\n"},
    {0, "one\ntwo\n\nfour\n"},   // any other kind is a message too
    {14, ""},                    // the about box is not logged
  };
  for (const Case& c : cases) {
    freopen(log.c_str(), "w", xer);
    testing::internal::CaptureStderr();
    MACIBM_alert(0, "one", "two", "", "four", c.kind);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged(), c.expect) << c.kind;
  }
  // The language chooser logs four empty lines whatever it is given.
  freopen(log.c_str(), "w", xer);
  testing::internal::CaptureStderr();
  MACIBM_alert(-1, "", "", "", "", 12);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(logged(), "\n\n\n\n");
  // Null lines are empty lines.
  freopen(log.c_str(), "w", xer);
  testing::internal::CaptureStderr();
  MACIBM_alert(0, "only", nullptr, nullptr, nullptr, 15);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(logged(), "only\n\n\n\n");
}

TEST_F(AlertLog, WithoutAWindowItGoesToStderrAndBeeps)
{
  testing::internal::CaptureStderr();
  MACIBM_alert(0, "Cannot read it!", "", "some:path", "", 15);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cannot read it!\n"), std::string::npos) << err;
  EXPECT_NE(err.find("some:path\n"), std::string::npos) << err;
  EXPECT_NE(err.find('\a'), std::string::npos);
  // The about box shows the version in place of its first three lines.
  testing::internal::CaptureStderr();
  MACIBM_alert(0, "x", "y", "z", "kept", 14);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Avsuite Version 6.70\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("y\n"), std::string::npos) << err;
  EXPECT_NE(err.find("kept\n"), std::string::npos) << err;
}

TEST_F(AlertLog, FatalLogsThenExitsOne)
{
  EXPECT_EXIT(MACIBM_alert(0, "Fatal thing!", "", "", "a:path", 16), ::testing::ExitedWithCode(1),
              "Fatal thing!");
  EXPECT_EQ(slurp(log), "Fatal thing!\n\n\na:path\n");
}

// ---------------------------------------------------------------------------
// The modal alert screen
// ---------------------------------------------------------------------------

// The program folder lies in the test's own working folder, so a fatal
// alert's child process (started afresh) finds the same one.
static fs::path gl_dir() { return fs::current_path() / "kl_alert_program"; }

static void start_framework()
{
  static bool started;
  if (started) return;
  started = true;
  fs::remove_all(gl_dir());
  make_data_folder(gl_dir());
  plat_opt.data_dir = gl_dir().string();
  plat_opt.prefs_dir = (gl_dir() / "prefs").string();
  plat_opt.frames = 1L << 40;   // the first-start language chooser must not wait
  MACIBM_init();
  MACIBM_startwind(0, "ready to go");
}

// The alert's frames: what to post on which one.
static int alert_frames;
static int act_on_frame;
static plat_msg to_post[2];
static int posts;
static bool guard_exits;   // in a fatal alert's child: end with 3, never 1

static void post_on_frame(const char* stage)
{
  if (strcmp(stage, "messages") || mnw.top_win != 996) return;
  alert_frames++;
  if (alert_frames == act_on_frame)
    for (int i = 0; i < posts; i++) plat_post_message(to_post[i]);
  if (alert_frames > 300) {   // never hang the test
    if (guard_exits) _exit(3);
    gdone = 1;
  }
}

static void drive(int frame, int n, const plat_msg* msgs)
{
  alert_frames = 0;
  act_on_frame = frame;
  posts = n;
  for (int i = 0; i < n; i++) to_post[i] = msgs[i];
  KL_frame_trace = post_on_frame;
  plat_opt.frames = -1;
}

static void undrive()
{
  KL_frame_trace = nullptr;
  plat_opt.frames = 1L << 40;
  gdone = 0;
}

// A click at program position (x, y), y up, in client pixels, y down.
static void click_msgs(float x, float y, plat_msg out[2])
{
  out[0].type = PLAT_MSG_MOUSEMOVE;
  out[1].type = PLAT_MSG_LBUTTONDOWN;
  for (int i = 0; i < 2; i++) {
    out[i].x = (int)(x * mnw.xy_scale + mnw.xoff);
    out[i].y = (int)(mnw.yres - y * mnw.xy_scale);
  }
}

TEST(AlertScreen, ButtonClickReturnsToTheCallersScreenWithTheMouseRestored)
{
  start_framework();
  ASSERT_TRUE(ogl_ready);
  MACIBM_startwind(10, "test");
  mnw.mx = 111;
  mnw.my = 222;
  // The button is centred at (200, 25) of the alert's 400 x 220 screen at (312, 274).
  plat_msg m[2];
  click_msgs(312 + 200, 274 + 25, m);
  drive(3, 2, m);
  MACIBM_alert(0, "A message", "", "", "", 15);
  const int frames = alert_frames;
  undrive();
  EXPECT_EQ(frames, 3);   // up until the click, then closed at once
  EXPECT_EQ(mnw.top_win, 0);
  EXPECT_FLOAT_EQ(mnw.mx, 111);
  EXPECT_FLOAT_EQ(mnw.my, 222);
}

TEST(AlertScreen, AClickBesideTheButtonKeepsItOpen)
{
  start_framework();
  MACIBM_startwind(0, "test");
  plat_msg m[2];
  click_msgs(312 + 200, 274 + 120, m);
  drive(2, 2, m);
  MACIBM_alert(0, "Still here", "", "", "", 15);
  const int frames = alert_frames;
  undrive();
  EXPECT_GT(frames, 300);   // only the guard ended it
}

TEST(AlertScreen, ReturnClosesIt)
{
  start_framework();
  MACIBM_startwind(0, "test");
  plat_msg key;
  key.type = PLAT_MSG_KEYDOWN;
  key.wparam = 0x0d;
  drive(2, 1, &key);
  MACIBM_alert(-1, "Press Return", "", "", "", 15);
  const int frames = alert_frames;
  undrive();
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(mnw.top_win, -1);
}

// An unattended run draws no alert unless AV_ALERT_FRAMES asks: then the
// alert is up for that many frames, taken as acknowledged after them (the
// caller's screen back), and with AV_LAST_FRAME_SHOT its last frame is kept
// as a screenshot showing the alert's own frame, not the screen beneath.
TEST(AlertScreen, AnUnattendedRunDrawsItOnlyForTheFramesAskedThenGoesOn)
{
  start_framework();
  have_done_first_update = 1;
  for (const auto& e : fs::directory_iterator(gl_dir()))
    if (e.path().filename().string().rfind("screenshot_", 0) == 0) fs::remove(e.path());
  const struct { const char* frames; int drawn; } cases[] = {{nullptr, 0}, {"0", 0}, {"1", 1}, {"7", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames ? c.frames : "unset");
    if (c.frames) setenv("AV_ALERT_FRAMES", c.frames, 1);
    else unsetenv("AV_ALERT_FRAMES");
    MACIBM_startwind(10, "test");
    alert_frames = 0;
    act_on_frame = -1;
    posts = 0;
    KL_frame_trace = post_on_frame;
    MACIBM_alert(10, "Drawn for a script", "", "", "", 15);
    KL_frame_trace = nullptr;
    EXPECT_EQ(alert_frames, c.drawn);
    EXPECT_EQ(mnw.top_win, 10);
    EXPECT_FALSE(gdone);
  }

  setenv("AV_ALERT_FRAMES", "3", 1);
  setenv("AV_LAST_FRAME_SHOT", "1", 1);
  MACIBM_startwind(0, "test");
  MACIBM_alert(0, "Kept as a picture", "", "", "", 15);
  unsetenv("AV_ALERT_FRAMES");
  unsetenv("AV_LAST_FRAME_SHOT");
  std::vector<fs::path> shots;
  for (const auto& e : fs::directory_iterator(gl_dir()))
    if (e.path().filename().string().rfind("screenshot_", 0) == 0) shots.push_back(e.path());
  ASSERT_EQ(shots.size(), 1u);
  const std::string b = slurp(shots[0]);
  ASSERT_GT(b.size(), 54u);
  const int w = *(const int32_t*)(b.data() + 18), h = *(const int32_t*)(b.data() + 22);
  const int row = (w * 3 + 3) / 4 * 4;
  // Pixel (x, y) of the window, y up as the bitmap's rows run.
  auto px = [&](int x, int y) {
    const unsigned char* p = (const unsigned char*)b.data() + 54 + (size_t)y * row + 3 * x;
    return (p[2] << 16) | (p[1] << 8) | p[0];
  };
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  // The alert's 400 x 220 frame at (312, 274) in program units: inside it
  // is drawn something other than the background at a corner of the window.
  const float s = mnw.xy_scale;
  const int inside = px((int)((312 + 200) * s + mnw.xoff), (int)((274 + 110) * s));
  EXPECT_NE(inside, px(2, 2));
}

TEST(AlertScreen, FatalAcknowledgedByButtonOrReturnExitsOneAfterLogging)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int by_return = 0; by_return < 2; by_return++) {
    EXPECT_EXIT(
        {
          start_framework();
          guard_exits = true;
          plat_msg m[2];
          if (by_return) {
            m[0].type = PLAT_MSG_KEYDOWN;
            m[0].wparam = 0x0d;
            drive(2, 1, m);
          } else {
            click_msgs(312 + 200, 274 + 25, m);
            drive(2, 2, m);
          }
          MACIBM_alert(0, "Fatal by hand!", "", "", by_return ? "return" : "button", 16);
          fprintf(stderr, "alert returned\n");
        },
        ::testing::ExitedWithCode(1), "");
    const std::string report = slurp(gl_dir() / "Error.out");
    EXPECT_NE(report.find(std::string("Fatal by hand!\n\n\n") + (by_return ? "return" : "button") + "\n"),
              std::string::npos)
        << report;
  }
}
