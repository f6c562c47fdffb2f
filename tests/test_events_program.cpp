// Scripted input of a whole run of the simulator (`--events FILE` with
// `--frames` and `--fixed-dt` in the process): the script opens the View
// menu, picks an item and presses the tower-view key, and each takes effect
// in the frame the script names, the same in two runs.  A malformed script
// is refused by the real executable with its line number and status 2.
// The same clicks and key sent from outside, through the X server's test
// extension, take the same path and give the same frames.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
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

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

struct frame_state {
  int menu_up, view_type;
  bool operator==(const frame_state& o) const
  {
    return menu_up == o.menu_up && view_type == o.view_type;
  }
};
std::vector<frame_state> seen;   // by frame, index 0 = frame 1

// Called after each frame is shown, with the number of the frame shown.
void (*after_present)(int frame);

void record(const char* stage)
{
  if (strcmp(stage, "present") != 0) return;
  seen.push_back({mnw.menu_up, con.view_type});
  if (after_present) after_present((int)seen.size());
}

// One scripted step: the frame it belongs to and what it does.
struct step {
  int frame;
  enum { MOVE, PRESS, RELEASE, KEYDOWN, KEYUP } what;
  float x, y;
  int vk;
};
std::vector<step> steps;

// Outside input: each step sent through the X server's test extension just
// before its frame gathers its events, at the root-window pixel the program
// maps back to the step's program coordinates.
Display* xdpy;
Window xwin;
unsigned xkey;   // X key code typing the tower-view character

void send_outside(int shown)
{
  int ox = 0, oy = 0;
  Window child;
  XTranslateCoordinates(xdpy, xwin, DefaultRootWindow(xdpy), 0, 0, &ox, &oy, &child);
  for (const step& s : steps) {
    if (s.frame != shown + 1) continue;
    const int px = ox + (int)lroundf((s.x + mnw.xoff) * mnw.xy_scale);
    const int py = oy + (int)lroundf(mnw.yres - s.y * mnw.xy_scale);
    switch (s.what) {
      case step::MOVE: XTestFakeMotionEvent(xdpy, -1, px, py, CurrentTime); break;
      case step::PRESS: XTestFakeButtonEvent(xdpy, 1, True, CurrentTime); break;
      case step::RELEASE: XTestFakeButtonEvent(xdpy, 1, False, CurrentTime); break;
      case step::KEYDOWN: XTestFakeKeyEvent(xdpy, xkey, True, CurrentTime); break;
      case step::KEYUP: XTestFakeKeyEvent(xdpy, xkey, False, CurrentTime); break;
    }
  }
  // Once the server has answered, it has sent the program what the fakes
  // caused; the program's next gathering of events reads them.
  XSync(xdpy, False);
}

// An X server started for one test, its display the program's while it
// runs.
struct own_x_server {
  pid_t pid = -1;
  std::string display, saved;
  bool had = false;
  bool start()
  {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-noreset",
             "-nolisten", "tcp", (char*)nullptr);
      _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    size_t got = 0;
    ssize_t n;
    while (got < sizeof buf - 1 && (n = read(fds[0], buf + got, sizeof buf - 1 - got)) > 0) {
      got += (size_t)n;
      if (memchr(buf, '\n', got)) break;
    }
    close(fds[0]);
    const int number = atoi(buf);
    if (pid < 0 || got == 0 || buf[0] < '0' || buf[0] > '9') return false;
    display = ":" + std::to_string(number);
    if (const char* d = getenv("DISPLAY")) {
      had = true;
      saved = d;
    }
    setenv("DISPLAY", display.c_str(), 1);
    return true;
  }
  ~own_x_server()
  {
    if (had) setenv("DISPLAY", saved.c_str(), 1);
    else unsetenv("DISPLAY");
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// The program's own top-level window: the largest one that is mapped.
Window program_window(Display* dpy)
{
  Window root_ret, parent, *kids = nullptr, best = 0;
  unsigned n = 0;
  long best_area = 0;
  XQueryTree(dpy, DefaultRootWindow(dpy), &root_ret, &parent, &kids, &n);
  for (unsigned i = 0; i < n; i++) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, kids[i], &a) || a.map_state != IsViewable) continue;
    if ((long)a.width * a.height > best_area) {
      best_area = (long)a.width * a.height;
      best = kids[i];
    }
  }
  if (kids) XFree(kids);
  return best;
}

struct Events : public ::testing::Test {
  fs::path d, data, prefs;
  void SetUp() override
  {
    d = fs::temp_directory_path() / ("av_events_" + std::to_string(getpid()));
    fs::remove_all(d);
    data = d / "data";
    prefs = d / "prefs";
    make_data_folder(data);
    keep_only_aircraft(data, kDefault);
    fs::create_directories(prefs);
  }
  void TearDown() override { fs::remove_all(d); }

  // One run in this process; `seen` holds what each frame showed.
  void run(int frames, const std::string& script, void (*outside)(int) = nullptr)
  {
    fs::remove_all(prefs);
    fs::create_directories(prefs);
    std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs",
                                     prefs.string(), "--frames", std::to_string(frames),
                                     "--fixed-dt", "0.02"};
    if (!script.empty()) {
      spit(d / "script.txt", script);
      args.push_back("--events");
      args.push_back((d / "script.txt").string());
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
    seen.clear();
    after_present = outside;
    KL_frame_trace = record;
    ASSERT_EQ(sim_winmain(), 0) << slurp(data / "Error.out");
    KL_frame_trace = nullptr;
    after_present = nullptr;
  }
};

}  // namespace

TEST_F(Events, AScriptOpensAMenuPicksAnItemAndPressesAKeyInItsFrames)
{
  // Every run on an X server of this test's own: on a shared one other
  // tests' windows open over this one, and the pointer entering and
  // leaving it moves the mouse the script is placing.  Outside input also
  // needs a pointer and keyboard of its own.
  own_x_server server;
  ASSERT_TRUE(server.start()) << "no X server could be started";
  // The test's own connection stays open throughout, as a server may still
  // be starting when the first run begins.
  for (int k = 0; k < 100 && !xdpy; k++) {
    xdpy = XOpenDisplay(server.display.c_str());
    if (!xdpy) usleep(50000);
  }
  ASSERT_NE(xdpy, nullptr) << "no X display " << server.display;
  // A first run lays the menus out; the script aims at what it built.
  run(2, "");
  int view_menu = -1, item = -1;
  for (int m = 0; m < MENU_MAX && view_menu < 0; m++)
    if (mnw.menu_prnt[m] == -1 && !strcmp(mnw.menu_name[m], "View")) view_menu = m;
  ASSERT_GE(view_menu, 0);
  for (int j = 0; j < ITEM_MAX && item < 0; j++)
    if (mnw.item_code[view_menu][j] == 602) item = j;
  ASSERT_GE(item, 0);
  const float tx = (mnw.menux1[view_menu] + mnw.menux2[view_menu]) / 2;
  const float ty = (mnw.menuy1[view_menu] + mnw.menuy2[view_menu]) / 2;
  const float ix = mnw.itemx1[view_menu][item] + 20;
  const float iy = (mnw.itemy1[view_menu][item] + mnw.itemy2[view_menu][item]) / 2;
  int vk = 0;
  for (int k = 1; k < 256 && !vk; k++)
    if (MACIBM_key_char((unsigned)k, 0) == (unsigned char)set.key[79])
      vk = k;
  ASSERT_NE(vk, 0) << "no key types the tower-view character";

  steps = {{5, step::MOVE, tx, ty, 0},      {6, step::PRESS, tx, ty, 0},
           {7, step::RELEASE, tx, ty, 0},    {10, step::MOVE, ix, iy, 0},
           {11, step::PRESS, ix, iy, 0},     {12, step::RELEASE, ix, iy, 0},
           {20, step::KEYDOWN, 0, 0, vk},    {21, step::KEYUP, 0, 0, vk}};
  char script[600];
  snprintf(script, sizeof script,
           "# open View, pick view 602, then the tower view\n"
           "5 move %g %g\n6 press %g %g\n7 release %g %g\r\n"
           "10 move %g %g\n11 press %g %g\n12 release %g %g\n"
           "\n20 keydown 0x%X\n21 keyup %d   # up again\n",
           tx, ty, tx, ty, tx, ty, ix, iy, ix, iy, ix, iy, vk, vk);
  run(30, script);
  const std::vector<frame_state> first = seen;
  ASSERT_EQ(first.size(), 30u);
  for (int f = 1; f <= 30; f++) {
    const frame_state& s = first[f - 1];
    const int menu = (f >= 6 && f <= 10) ? view_menu : -1;
    const int view = f < 11 ? 600 : f < 20 ? 602 : 614;
    EXPECT_EQ(s.menu_up, menu) << "frame " << f;
    EXPECT_EQ(s.view_type, view) << "frame " << f;
  }

  run(30, script);
  EXPECT_TRUE(seen == first) << "the second run went otherwise";

  // The same steps from outside the program, through the X server.
  int ev, er, maj, min;
  ASSERT_TRUE(XTestQueryExtension(xdpy, &ev, &er, &maj, &min)) << "no test extension";
  const char chase = set.key[79];
  const KeySym sym = (unsigned char)chase;   // Latin-1 key symbols are the character codes
  xkey = XKeysymToKeycode(xdpy, sym);
  ASSERT_NE(xkey, 0u) << "the X keyboard has no key for '" << chase << "'";
  after_present = nullptr;
  xwin = 0;
  auto find_then_send = [](int shown) {
    if (!xwin) xwin = program_window(xdpy);
    if (xwin) send_outside(shown);
  };
  run(30, "", find_then_send);
  XCloseDisplay(xdpy);
  xdpy = nullptr;
  ASSERT_EQ(seen.size(), 30u);
  for (int f = 1; f <= 30; f++) {
    EXPECT_EQ(seen[f - 1].menu_up, first[f - 1].menu_up) << "frame " << f << " from outside";
    EXPECT_EQ(seen[f - 1].view_type, first[f - 1].view_type) << "frame " << f << " from outside";
  }
}

TEST_F(Events, AMalformedLineIsRefusedWithItsNumber)
{
  struct { const char* script; const char* said; } rows[] = {
    {"1 move 10 10\n2 jump 5 5\n", ":2: unknown event \"jump\""},
    {"# fine\n\n3 press 10\n", ":3: press needs x and y"},
    {"1 keydown 65\r\n0 keyup 65\r\n", ":2: the frame must be a whole number from 1"},
    {"4 move 1100 10\n", ":1: move needs x 0..1024 and y 0..768 in program units"},
    {"4 keydown 7\n", ":1: no key has the virtual-key number 7"},
    {"4\n", ":1: a frame needs an event after it"},
  };
  for (auto& r : rows) {
    spit(d / "bad.txt", r.script);
    const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                            prefs.string() + "' --frames 3 --events '" + (d / "bad.txt").string() +
                            "' >'" + (d / "out.txt").string() + "' 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc)) << r.script;
    EXPECT_EQ(WEXITSTATUS(rc), 2) << r.script;
    const std::string out = slurp(d / "out.txt");
    EXPECT_NE(out.find((d / "bad.txt").string() + r.said), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(data / "Error.out")) << "the program started: " << r.script;
  }
}
