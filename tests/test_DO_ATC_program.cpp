// The controller's option menu in a whole run of the simulator, driven by a
// script of keys (`--events`, `--frames`, `--fixed-dt`): Return opens the
// menu, shaded inside its box, the arrow keys move the highlight, Return
// chooses the wind check, and the controller's answer stays on screen for
// its timeout.  The frames are read back after the 2-D overlay is drawn.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

// The stock panels of a program folder made by make_data_folder become one
// plain opaque picture: the pixels this test reads then change only by the
// controller's overlay, not with the scene the windscreen shows.
void opaque_stock_panels(const fs::path& data)
{
  const fs::path res = data / "Resources", built = fs::path(AV_DATA_DIR) / "Resources";
  fs::remove(res);
  fs::create_directories(res / "bitmaps/panels");
  for (const auto& e : fs::directory_iterator(built))
    if (e.path().filename() != "bitmaps") fs::create_symlink(e.path(), res / e.path().filename());
  for (const auto& e : fs::directory_iterator(built / "bitmaps"))
    if (e.path().filename() != "panels") fs::create_symlink(e.path(), res / "bitmaps" / e.path().filename());
  std::string b(54 + 1024 * 750 * 3, (char)70);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; k++) b[at + k] = (char)((v >> (8 * k)) & 0xff);
  };
  for (size_t at = 0; at < 54; at++) b[at] = 0;
  b[0] = 'B', b[1] = 'M';
  put32(2, (uint32_t)b.size());
  put32(10, 54);
  put32(14, 40);
  put32(18, 1024);
  put32(22, 750);
  b[26] = 1;
  b[28] = 24;
  for (const auto& e : fs::directory_iterator(built / "bitmaps/panels"))
    spit(res / "bitmaps/panels" / e.path().filename(), b);
}

int brightness(float ux, float uy)
{
  const int px = (int)((ux + mnw.xoff) * mnw.xy_scale), py = (int)(uy * mnw.xy_scale);
  unsigned char p[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return p[0] + p[1] + p[2];
}

struct frame_seen {
  int menu_up, sel_j;
  int menu_box, below_box, text_box, frame18, frame20;
  float elapsed, timeout;
  std::string said;
};
std::vector<frame_seen> seen;

void record(const char* stage)
{
  if (strcmp(stage, "hook 17") != 0) return;
  // The frame's own pixels, after the overlay and before the menus.
  seen.push_back({atc.menu_up, atc.sel_j, brightness(1000, 490), brightness(1000, 470), brightness(1000, 700),
                  brightness(22, 726 - 180 + 5), brightness(22, 726 - 200 + 5), mnw.elapsed_time,
                  mnw.verbal_timeout, mnw.verbal_string});
}

TEST(AtcProgram, ReturnOpensTheMenuArrowsMoveItAndTheAnswerStaysOnItsTimeout)
{
  const fs::path d = fs::temp_directory_path() / ("av_atc_menu_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  opaque_stock_panels(data);
  fs::create_directories(prefs);
  // The mouse rests on row 20 (it picks the row when it moves); Return at
  // frame 40 opens the menu, two Up keys move the highlight to row 18, the
  // wind check, and Return at frame 80 chooses it.
  spit(d / "script.txt",
       "30 move 300 530\n"
       "40 keydown 0x0D\n41 keyup 0x0D\n"
       "60 keydown 0x26\n61 keyup 0x26\n"
       "65 keydown 0x26\n66 keyup 0x26\n"
       "80 keydown 0x0D\n81 keyup 0x0D\n");
  std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs", prefs.string(), "--frames",
                                   "800", "--fixed-dt", "0.02", "--events", (d / "script.txt").string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
  seen.clear();
  KL_frame_trace = record;
  ASSERT_EQ(sim_winmain(), 0) << slurp(data / "Error.out");
  KL_frame_trace = nullptr;
  ASSERT_GE(seen.size(), 700u);

  const frame_seen& before = seen[35];
  EXPECT_EQ(before.menu_up, 0);
  EXPECT_EQ(before.said, "");
  // Open: the box is shaded grey over the view, the area below it is not.
  const frame_seen& open = seen[50];
  EXPECT_EQ(open.menu_up, 1);
  EXPECT_GT(abs(open.menu_box - before.menu_box), 30);
  EXPECT_EQ(open.below_box, before.below_box);
  // The highlight sits on row 20, then on row 18 after the two keys.
  EXPECT_EQ(open.sel_j, 20);
  EXPECT_GT(open.frame20, open.frame18 + 30);
  const frame_seen& moved = seen[75];
  EXPECT_EQ(moved.sel_j, 18);
  EXPECT_GT(moved.frame18, moved.frame20 + 30);
  // Chosen: the menu closes and the controller's answer is on screen.
  size_t chosen = 50;
  while (chosen < seen.size() && seen[chosen].menu_up) chosen++;
  while (chosen < seen.size() && !seen[chosen].menu_up && seen[chosen].said.empty()) chosen++;
  ASSERT_LT(chosen + 2, seen.size());
  const frame_seen& answer = seen[chosen + 2];
  EXPECT_EQ(answer.menu_up, 0);
  EXPECT_NE(answer.said.find(" Wind "), std::string::npos) << answer.said;
  EXPECT_GT(abs(answer.text_box - before.text_box), 30);
  // It stays while its timeout runs and is gone after it.
  bool shown_until_timeout = true, gone_after = false;
  for (size_t f = chosen + 2; f < seen.size(); f++) {
    if (seen[f].elapsed < answer.timeout - 0.1f) shown_until_timeout &= abs(seen[f].text_box - before.text_box) > 30;
    if (seen[f].elapsed > answer.timeout + 0.1f && abs(seen[f].text_box - before.text_box) <= 5) gone_after = true;
  }
  EXPECT_TRUE(shown_until_timeout);
  EXPECT_TRUE(gone_after) << "timeout " << answer.timeout << ", last frame at " << seen.back().elapsed;
  fs::remove_all(d);
}

}  // namespace
