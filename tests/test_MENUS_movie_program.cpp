// Movies and the replay bar in a whole run of the simulator on the default
// data (in this process): a movie saved from the File menu under a name
// typed in the save dialog lands in the movies folder with ".mov" on it,
// added when the typed name lacks it, never twice; the open dialog opens
// the movie just saved and its replay starts.  And with the ATC box up
// during a replay, the replay bar stands clear of it, so a click on a
// button works the replay and files nothing with ATC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SCN_START.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "scripted_sim_run.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

namespace fs = std::filesystem;

void key(int vk)
{
  plat_msg m;
  m.type = PLAT_MSG_KEYDOWN;
  m.wparam = vk;
  plat_post_message(m);
}

// The keys of a name typed into the dialog's field: letters and digits by
// their key codes (typed as lower case).
void type(const std::string& s)
{
  for (char c : s) key(toupper((unsigned char)c));
}

// Clicks that pick an item of the File menu from frame f on: the menu's
// title (from 12 across), then its item, 12 units a row from 744 down
// with 2 more at each divider.  Save Movie is the fourth row after three
// dividers' worth above it, Open Movie the fifth.
std::string file_menu(int f, int item_y)
{
  auto at = [](int frame, const char* what, int x, int y) {
    return std::to_string(frame) + " " + what + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  };
  return at(f, "move", 26, 759) + at(f + 1, "press", 26, 759) + at(f + 2, "release", 26, 759) +
         at(f + 3, "move", 46, item_y) + at(f + 4, "press", 46, item_y) + at(f + 5, "release", 46, item_y);
}
const int kSaveMovieY = 744 - 12 * 3 - 2, kOpenMovieY = 744 - 12 * 4 - 2;

struct Movies : ScriptedSimRun {
  Movies() : ScriptedSimRun("av_movies_") {}
  // A movies folder of the run's own: the rest of "Output" stays linked to
  // the built tree.
  void SetUp() override
  {
    ScriptedSimRun::SetUp();
    const fs::path out = data / "Output", built = fs::path(AV_DATA_DIR) / "Output";
    fs::remove(out);
    fs::create_directories(out / "movies");
    for (const auto& e : fs::directory_iterator(built))
      if (e.path().filename() != "movies") fs::create_symlink(e.path(), out / e.path().filename());
  }
  // What the dialog of screen `win` gets on its second frame, and Return
  // on its fourth; the dialog gives up after 100 frames.
  void dialog_keys(int win, std::function<void()> keys)
  {
    dialog_frames = 0;
    at_stage = [this, win, keys](const char* stage) {
      if (strcmp(stage, "messages") || mnw.top_win != win) return;
      dialog_frames++;
      if (dialog_frames == 2 && keys) keys();
      if (dialog_frames == 4) key(0x0d);
      if (dialog_frames > 100) MACIBM_startwind(0, "test gave up");
    };
  }
  std::vector<std::string> movies() const
  {
    std::vector<std::string> names;
    const fs::path dir = data / "Output" / "movies";
    if (fs::exists(dir))
      for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  int dialog_frames = 0;
};

}  // namespace

TEST_F(Movies, ASavedMovieIsNamedAsTypedWithItsExtensionOnce)
{
  struct Case {
    const char* what;
    std::string typed;   // after the suggested name is rubbed out; empty keeps it
    const char* file;
  } cases[] = {
      {"a name typed without the extension", "mv1", "mv1.mov"},
      {"the suggested name as it stands", "", "Untitled.mov"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const std::string typed = c.typed;
    dialog_keys(999, typed.empty() ? std::function<void()>() : [typed] {
      for (int k = 0; k < 20; k++) key(0x08);
      type(typed);
    });
    run(40, file_menu(10, kSaveMovieY));
    EXPECT_EQ(movies(), std::vector<std::string>{c.file});
    EXPECT_EQ(mnw.top_win, 0) << "back in the flight";
  }
}

TEST_F(Movies, TheOpenDialogOpensTheSavedMovieAndItsReplayStarts)
{
  bool saved = false;
  dialog_keys(999, [this, &saved] {
    for (int k = 0; k < 20; k++) key(0x08);
    type("mv2");
    saved = true;
  });
  auto then_open = at_stage;
  at_stage = [&, then_open](const char* stage) {
    then_open(stage);
    // Once the save dialog has gone, the open dialog's turn.
    if (saved && mnw.top_win == 0 && !strcmp(stage, "present")) {
      saved = false;
      EXPECT_EQ(movies(), std::vector<std::string>{"mv2.mov"});
      dialog_keys(998, nullptr);   // the only movie is the one selected
    }
  };
  run(70, file_menu(10, kSaveMovieY) + file_menu(40, kOpenMovieY));
  EXPECT_EQ(mnw.top_win, 0);
  EXPECT_NE(set.replay_mode, 0) << "the opened movie replays";
}

// The ATC box covers the top of the screen from 480 to 743 while it is
// up; the replay bar then stands below it.
struct ReplayWithAtc : ScriptedSimRun {
  ReplayWithAtc() : ScriptedSimRun("av_replay_atc_") {}
};

TEST_F(ReplayWithAtc, TheBarStandsClearOfTheBoxAndItsButtonsWorkTheReplay)
{
  static std::vector<std::pair<std::string, std::vector<float>>> texts;
  texts.clear();
  static bool keep = false;
  OGL_text_trace = [](const char* text, int, int number, const float box[4]) {
    if (keep && mnw.top_win == 0) texts.push_back({number ? "(number)" : text ? text : "", {box, box + 4}});
  };
  // Two seconds of flight recorded, then the replay, paused.
  at_frame[100] = [] { APPLICATION_handlemenu(630); };
  at_frame[102] = [] { atc.menu_up = 1; };
  at_frame[110] = [] { keep = true; };
  at_frame[111] = [] { keep = false; };
  static int mode_after = -1;
  at_frame[120] = [] { mode_after = set.replay_mode; };
  // The backward-at-normal-speed button, 471 across, on the bar's centre
  // line 465 up: the bar 30 high from 445, 5 below the box.  (Forward from
  // the newest record would pause again at once: there is no more.)
  run(125, "114 move 471 465\n115 press 471 465\n116 release 471 465\n");
  OGL_text_trace = nullptr;
  EXPECT_EQ(mode_after, 3) << "the button under the click";
  EXPECT_EQ(mnw.top_win, 0) << "no flight-plan form";
  EXPECT_EQ(atc.menu_up, 1) << "the ATC box stays as it was";
  // The bar's clock reads below the box; the box's calls above its edge.
  int clock = 0, calls = 0;
  for (const auto& [t, b] : texts) {
    if (b[0] >= 412 && b[2] <= 612 && b[1] < ATC_BOX_BOTTOM) {
      clock++;
      EXPECT_LE(b[3], ATC_BOX_BOTTOM) << t << " of the bar reaches into the box";
    }
    if (b[1] >= ATC_BOX_BOTTOM && b[3] <= 743) calls++;
  }
  EXPECT_EQ(clock, 3) << "minutes, colon and seconds";
  EXPECT_GT(calls, 0) << "the ATC box's calls";
}
