// editor_layout_run.h -- an editor run in the test's own process on a copy of
// the built data, each of its screens opened in turn and one frame of each
// captured with screen_layout.h: the faults of every screen, by its name.
// With AV_SCREEN_PICTURES naming a folder, each captured frame is also kept
// there as a picture (scripts/editor-pictures.sh).
#pragma once

#include <gtest/gtest.h>
#include <GL/gl.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "KL_BITMAP.h"
#include "Kl_MNW.h"
#include "platform.h"
#include "screen_layout.h"
#include "test_support.h"

namespace {

struct editor_screen {
  std::string name;
  std::function<void()> open;   // run at the start of the screen's first frame
};

struct editor_capture {
  drawn frame;
  int win = -1;
  float dx = 0, dy = 0;
  std::vector<area> charts;     // the map's rectangle, when the screen has one
};

// Frames counted from 1 at each "present"; actions at "messages".
struct EditorLayoutRun {
  int frame_no = 0, first = 20, each = 4;
  std::vector<editor_screen> screens;
  std::vector<editor_capture> seen;
  // Set by the editor's test: the rectangle of the screen's chart, if any.
  std::function<bool(area&)> chart;
  const char* picture_prefix = "";

  static EditorLayoutRun*& current()
  {
    static EditorLayoutRun* r = nullptr;
    return r;
  }
  static void trace(const char* stage) { current()->on_stage(stage); }

  void on_stage(const char* stage)
  {
    const int next = frame_no + 1;
    const int k = (next - first) / each;
    const bool in_range = next >= first && k < (int)screens.size();
    if (!strcmp(stage, "messages") && in_range && (next - first) % each == 0) screens[k].open();
    const bool sample = in_range && (next - first) % each == each - 1;
    static bool capturing_now = false;
    if (!strcmp(stage, "APPLICATION_update") && sample) {
      frame = {};
      capturing = true;
      capturing_now = true;
    } else if (capturing_now && strcmp(stage, "APPLICATION_update")) {
      capturing = false;
      capturing_now = false;
      editor_capture c;
      c.frame = frame;
      c.win = mnw.top_win;
      c.dx = mnw.win_dx, c.dy = mnw.win_dy;
      area a{};
      if (chart && chart(a)) c.charts.push_back(a);
      seen[k] = c;
    }
    const char* pictures = getenv("AV_SCREEN_PICTURES");
    if (pictures && sample && !strcmp(stage, "present")) {
      char name[KL_STR];
      snprintf(name, sizeof name, "%s/%s%02d %s", pictures, picture_prefix, k + 1, screens[k].name.c_str());
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadBuffer(GL_BACK);
      glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, scratch_array);
      OGL_make_bmp(name, 1024, 768);
    }
    if (!strcmp(stage, "present")) frame_no++;
  }

  // Runs `winmain` of the program `program` on `data` until every screen was
  // captured; the pointer rests off every screen, so no hover help is drawn.
  void run(const std::filesystem::path& d, const std::filesystem::path& data, const std::filesystem::path& prefs,
           const char* program, const std::function<int()>& winmain)
  {
    seen.assign(screens.size(), {});
    const int frames = first + each * (int)screens.size() + 2;
    spit(d / "script.txt", "1 move 1020 5\n");
    std::vector<std::string> args = {program, "--data", data.string(), "--prefs", prefs.string(),
                                     "--frames", std::to_string(frames), "--fixed-dt", "0.02",
                                     "--events", (d / "script.txt").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), program), 0);
    current() = this;
    KL_frame_trace = trace;
    layout_traces_on();
    gdone = 0;
    winmain();
    layout_traces_off();
    KL_frame_trace = nullptr;
  }

  // Every screen captured, on the window it names, with no fault.
  void expect_sound(const std::vector<int>& wins) const
  {
    for (size_t k = 0; k < screens.size(); k++) {
      SCOPED_TRACE(screens[k].name);
      const editor_capture& c = seen[k];
      if (k < wins.size()) {
        EXPECT_EQ(c.win, wins[k]);
      }
      for (const std::string& f : layout_faults(c.frame, {0, 0, c.dx, c.dy, "screen"}, c.charts))
        ADD_FAILURE() << f;
    }
  }
};

}  // namespace
