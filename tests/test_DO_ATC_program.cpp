// The controller's option menu in a whole run of the simulator, driven by a
// script of keys (`--events`, `--frames`, `--fixed-dt`): Return opens the
// menu, shaded inside its box, the arrow keys move the highlight, Return
// chooses the wind check, and the controller's answer stays on screen for
// its timeout.  The frames are read back after the 2-D overlay is drawn.
// A plan filed on the filing screen the menu opens is picked up from the
// menu's clearance row, and the controller's clearance is shown.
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
  int menu_box, below_box, text_box, frame18, frame20, frame22;
  float elapsed, timeout;
  std::string said;
};
std::vector<frame_seen> seen;

void record(const char* stage)
{
  if (strcmp(stage, "hook 17") != 0) return;
  // The frame's own pixels, after the overlay and before the menus.
  seen.push_back({atc.menu_up, atc.sel_j, brightness(1000, 490), brightness(1000, 470), brightness(1000, 700),
                  brightness(22, 726 - 180 + 5), brightness(22, 726 - 200 + 5), brightness(22, 726 - 220 + 5),
                  mnw.elapsed_time,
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
  // The mouse rests on row 22 (it picks the row when it moves); Return at
  // frame 40 opens the menu, four Up keys move the highlight to row 18, the
  // wind check, over rows 21 to 19 that hold no call, and Return at frame
  // 80 chooses it.
  spit(d / "script.txt",
       "30 move 300 510\n"
       "40 keydown 0x0D\n41 keyup 0x0D\n"
       "60 keydown 0x26\n61 keyup 0x26\n"
       "63 keydown 0x26\n64 keyup 0x26\n"
       "66 keydown 0x26\n67 keyup 0x26\n"
       "69 keydown 0x26\n70 keyup 0x26\n"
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
  // The scene behind moves a few levels from frame to frame; a box or a
  // frame drawn there changes it by tens.
  EXPECT_NEAR(open.below_box, before.below_box, 6);
  // The highlight sits on row 22, then on row 18 after the four keys; on
  // the way, row 20 is selected but holds no call, and no frame stands on
  // it.
  EXPECT_EQ(open.sel_j, 22);
  EXPECT_GT(open.frame22, open.frame18 + 30);
  const frame_seen& empty = seen[64];
  EXPECT_EQ(empty.sel_j, 20);
  EXPECT_NEAR(empty.frame20, open.frame20, 6) << "a frame on a row without a call";
  EXPECT_NEAR(empty.frame22, empty.frame18, 6) << "the frame stayed on row 22";
  const frame_seen& moved = seen[75];
  EXPECT_EQ(moved.sel_j, 18);
  EXPECT_GT(moved.frame18, moved.frame22 + 30);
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


// One frame of the filing run: the screen, the plan and what was said.
struct filing_seen {
  int top_win, onfile, activated, phase, text_box;
  std::string said, arr_id;
};
std::vector<filing_seen> filing;

// Taken at each frame's end; the sentence box is read after the 2-D overlay
// of the frames that show the flying screen.
int last_text_box;
void record_filing(const char* stage)
{
  if (!strcmp(stage, "hook 17")) last_text_box = brightness(1000, 700);
  if (strcmp(stage, "present") != 0) return;
  filing.push_back(
      {mnw.top_win, fpl.onfile, fpl.activated, atc.plan_phase, last_text_box, mnw.verbal_string, fpl.arr_id_str});
}

std::string key_event(int frame, int vk)
{
  return std::to_string(frame) + " keydown " + std::to_string(vk) + "\n" + std::to_string(frame + 1) + " keyup " +
         std::to_string(vk) + "\n";
}
std::string click_event(int frame, float x, float y)
{
  char s[160];
  snprintf(s, sizeof s, "%d move %g %g\n%d press %g %g\n%d release %g %g\n", frame - 1, x, y, frame, x, y,
           frame + 1, x, y);
  return s;
}

TEST(AtcProgram, APlanFiledOnItsScreenIsClearedFromTheMenusClearanceRow)
{
  const fs::path d = fs::temp_directory_path() / ("av_atc_filing_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  fs::create_directories(prefs);
  // The filing screen is 590 x 515 units, centred; its arrival field, which
  // starts out holding the start airport's identifier, sits at
  // (460, 365) in it and its close box at its top left corner.
  const float sx = (float)(int)((1024 - 590) / 2 + 0.5f), sy = (float)(int)((768 - 515) / 2 + 0.5f);
  // Rows of the menu lie 10 units apart from row 0 at the top: the mouse on
  // row 0 ("File flight plan") and later on row 5 (the pick-up of the plan).
  std::string script = "30 move 300 730\n" + key_event(40, 0x0D) + key_event(50, 0x0D) +
                       click_event(70, sx + 460 + 5, sy + 365 + 4);
  int f = 76;
  for (int k = 0; k < 4; k++) script += key_event(f, 0x08), f += 2;   // the start's identifier rubbed out
  for (char ch : std::string("KLAX")) script += key_event(f, ch), f += 2;
  script += click_event(100, sx + 15, sy + 515 - 10) + "110 move 300 680\n" + key_event(120, 0x0D) +
            key_event(130, 0x0D);
  spit(d / "script.txt", script);
  std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs", prefs.string(), "--frames",
                                   "300", "--fixed-dt", "0.02", "--events", (d / "script.txt").string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
  filing.clear();
  last_text_box = -1;
  KL_frame_trace = record_filing;
  ASSERT_EQ(sim_winmain(), 0) << slurp(data / "Error.out");
  KL_frame_trace = nullptr;
  ASSERT_GE(filing.size(), 280u);

  EXPECT_EQ(filing[45].onfile, 0);
  EXPECT_EQ(filing[60].top_win, 29) << "the menu's first row opens the filing screen";
  EXPECT_EQ(filing[95].arr_id, "KLAX") << "typed into the arrival field";
  const filing_seen& filed = filing[110];
  EXPECT_EQ(filed.top_win, 0) << "the close box leaves the screen";
  EXPECT_EQ(filed.onfile, 1) << "leaving the screen puts the plan on file";
  EXPECT_EQ(filed.activated, 0);
  EXPECT_EQ(filed.said, "") << "filed to an airport the tables hold, nothing is said";
  // Chosen from the menu, the clearance comes within the next second and
  // stays on the screen.
  const filing_seen& cleared = filing.back();
  EXPECT_EQ(cleared.activated, 1);
  EXPECT_EQ(cleared.phase, 3) << "on the ground at a towered field";
  EXPECT_NE(cleared.said.find("cleared as filed maintain at or below"), std::string::npos) << cleared.said;
  EXPECT_NE(cleared.said.find(", advise when ready to taxi."), std::string::npos) << cleared.said;
  EXPECT_GT(abs(cleared.text_box - filed.text_box), 30) << "the sentence is on the screen";
  fs::remove_all(d);
}

}  // namespace
