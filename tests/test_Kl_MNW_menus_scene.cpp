// An open menu over the flight: the simulator runs twice in the chase view
// (`--frames 120 --fixed-dt 0.02`, each run in a child process of its own),
// once with the File menu opened four frames before the end and once
// without; outside the menu bar and the menu's box the last frames must
// match pixel for pixel, so drawing the menus leaves nothing behind that
// changes how the next frame's scene and aircraft draw.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EVENT.h"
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

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

// What the run does on its frames.
const int kFrames = 120;
const int kOpenAt = kFrames - 4;   // the frame after which the menu opens
bool open_file_menu;        // this run opens the File menu
bool guard_ran;             // the frame guard ran while the menu was open
bool chase_set;             // the first flight-screen frame has set the chase view
// The program's own count of its frames, this one included: the run ends
// on it, so the menu opens by it, however many of the first frames a slow
// machine spends off the flight screen.
long frame() { return MACIBM_frames_presented() + 1; }
fs::path box_file;          // where the run writes the open menu's box

void drive(const char* stage)
{
  // The frame guard, once a second, rests while a menu is open: the test
  // keeps it out of the frames it compares.
  if (!strcmp(stage, "update_scene_3d") && open_file_menu && frame() >= kOpenAt && mnw.puff1)
    guard_ran = true;
  if (strcmp(stage, "present") != 0) return;
  if (!chase_set && mnw.top_win == 0) {
    chase_set = true;
    sim_handlekey(0, (unsigned char)set.key[81]);   // the chase view
    set.drawacf = 0;   // the traffic may cross the picture: only the user's aircraft
    // The mouse rests in the middle of the picture, away from the menu
    // bar, so the run without the menu draws no bar either.
    mnw.mx = 600;
    mnw.my = 300;
  }
  if (frame() == kOpenAt && open_file_menu) {
    mnw.mx = mnw.menux1[0] + 4;   // a click on the File menu's title
    mnw.my = mnw.menuy1[0] + 5;
    MACIBM_handleclick(0);
    mnw.mx = 600;
    mnw.my = 300;
    float x1, y1, x2, y2;
    MACIBM_menu_box(&x1, &y1, &x2, &y2);
    std::ofstream(box_file) << mnw.menu_up << ' ' << x1 << ' ' << y1 << ' ' << x2 << ' ' << y2;
  }
  if (frame() == kFrames - 1 && guard_ran) std::ofstream(box_file, std::ios::app) << " guard";
}

// One run in a child process; its last frame lands in dir/screenshot_0.BMP.
int run_child(const fs::path& dir, bool open_menu)
{
  const fs::path data = dir / "data", prefs = dir / "prefs";
  make_data_folder(data);
  keep_only_aircraft(data, kDefault);
  fs::create_directories(prefs);
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("AV_LAST_FRAME_SHOT", "1", 1);
    open_file_menu = open_menu;
    box_file = dir / "box.txt";
    std::vector<std::string> args = {"aerovant", "--data",   data.string(), "--prefs",
                                     prefs.string(), "--frames", std::to_string(kFrames),  "--fixed-dt", "0.02"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    if (plat_parse_options((int)argv.size(), argv.data(), "aerovant") >= 0) _exit(3);
    KL_frame_trace = drive;
    _exit(sim_winmain());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace

TEST(MenuOverFlight, TheAircraftDrawsTheSameWithTheFileMenuOpen)
{
  const fs::path d = fs::temp_directory_path() / ("menus_scene_" + std::to_string(getpid()));
  fs::remove_all(d);
  ASSERT_EQ(run_child(d / "closed", false), 0) << slurp(d / "closed/data/Error.out");
  ASSERT_EQ(run_child(d / "open", true), 0) << slurp(d / "open/data/Error.out");

  int menu = -1;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string guard;
  std::ifstream(d / "open/box.txt") >> menu >> x1 >> y1 >> x2 >> y2 >> guard;
  ASSERT_EQ(guard, "") << "the frame guard ran in the frames compared";
  ASSERT_EQ(menu, 0) << "the File menu did not open";
  ASSERT_GT(x2 - x1, 20);
  ASSERT_GT(y2 - y1, 20);

  const std::string closed = slurp(d / "closed/data/screenshot_0.BMP");
  const std::string open = slurp(d / "open/data/screenshot_0.BMP");
  const size_t size = 54u + 1024u * 768u * 3u;
  ASSERT_EQ(closed.size(), size) << "no screenshot of the run without the menu";
  ASSERT_EQ(open.size(), size) << "no screenshot of the run with the menu";

  // The screenshot's rows run bottom-up, as the menu's units do (one unit a
  // pixel at 1024 x 768); the box's bevels lie one unit around it.
  // The bar covers the top strip from 750 up.
  auto in_box = [&](int x, int y) {
    return y >= 748 || (x >= x1 - 2 && x <= x2 + 2 && y >= y1 - 3 && y <= y2 + 2);
  };
  auto px = [](const std::string& b, int x, int y) {
    const unsigned char* q = (const unsigned char*)b.data() + 54 + ((size_t)y * 1024 + x) * 3;
    return q[0] + (q[1] << 8) + (q[2] << 16);
  };
  int aircraft = 0, differ = 0, first_x = -1, first_y = -1;
  bool box_drawn = false;
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) {
      const int c = px(closed, x, y), o = px(open, x, y);
      if (in_box(x, y)) {
        box_drawn = box_drawn || c != o;
        continue;
      }
      if (c & 0xf0f0f0) aircraft++;
      if (c != o && differ++ == 0) first_x = x, first_y = y;
    }
  EXPECT_TRUE(box_drawn) << "the open menu is not in its run's picture";
  EXPECT_GT(aircraft, 2000) << "the aircraft is not on the screen";
  EXPECT_EQ(differ, 0) << "pixels outside the menu differ, the first at (" << first_x << ", "
                       << first_y << ")";
  if (!HasFailure()) fs::remove_all(d);   // a failure leaves its pictures and reports
}
