// Every settings screen of the simulator opened from its menu command in a
// whole run on the default data (in this process), and its layout read from
// what the screen drew: the box of every text in the program's font, the
// digits of every number and the widgets' sprites.  No caption may lie over
// another caption or run into a field, and none may leave its screen.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_BITMAP.h"
#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "scripted_sim_run.h"
#include "screen_layout.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

struct Layout : ScriptedSimRun {
  Layout() : ScriptedSimRun("av_layout_") {}
};

// The settings screens, by the menu command that opens them.
struct screen_case {
  int command, win;
  const char* name;
};
const screen_case kScreens[] = {
    {208, 3, "airport"},         {300, 4, "data output"},     {301, 5, "network"},        {303, 6, "rendering"},
    {304, 7, "joystick"},        {305, 8, "equipment"},       {306, 9, "null zones"},     {308, 10, "date and time"},
    {309, 11, "meteorites"},     {310, 12, "weather"},        {311, 13, "waves"},         {313, 14, "weight and fuel"},
    {314, 15, "weapons"},        {316, 16, "failure rate"},   {317, 17, "failures 1"},    {318, 18, "failures 2"},
    {319, 19, "failures 3"},     {320, 20, "failures 4"},     {321, 21, "failures 5"},    {323, 22, "sound"},
    {324, 23, "operations"},     {326, 24, "quick flight"},   {400, 25, "data graph"},    {407, 26, "terrain view"},
    {411, 27, "logbook"},        {1, 30, "credits"},          {327, 1, "map"},
};
const int kFirst = 20, kEach = 4;   // the first screen's frame, frames per screen

TEST_F(Layout, NoCaptionLiesOverAnotherOrAFieldOnAnySettingsScreen)
{
  const int n = (int)std::size(kScreens);
  std::vector<drawn> seen(n);
  std::vector<int> win(n, -1);
  std::vector<float> dx(n), dy(n);
  for (int k = 0; k < n; k++) at_frame[kFirst + kEach * k] = [k] { APPLICATION_handlemenu(kScreens[k].command); };
  int current = -1;
  at_stage = [&](const char* stage) {
    const int k = (frame_no + 1 - kFirst) / kEach;
    const bool sample = frame_no + 1 >= kFirst && (frame_no + 1 - kFirst) % kEach == kEach - 1 && k < n;
    if (!strcmp(stage, "APPLICATION_update") && sample) {
      frame = {};
      capturing = true;
      current = k;
    } else if (capturing && strcmp(stage, "APPLICATION_update")) {
      capturing = false;
      // The map's chart is a field: its own labels lie inside it.
      if (mnw.top_win == 1 || mnw.top_win == 28)
        frame.fields.push_back({mnw.map_bound_x1, mnw.map_bound_y1, mnw.map_bound_x2, mnw.map_bound_y2, "map", 0});
      seen[current] = frame;
      win[current] = mnw.top_win;
      dx[current] = mnw.win_dx, dy[current] = mnw.win_dy;
    }
    // With AV_SCREEN_PICTURES naming a folder, each screen's frame is kept
    // there as it is about to be shown (scripts/screen-pictures.sh).
    const char* pictures = getenv("AV_SCREEN_PICTURES");
    if (pictures && sample && !strcmp(stage, "present")) {
      char name[KL_STR];
      snprintf(name, sizeof name, "%s/%02d %s", pictures, k + 1, kScreens[k].name);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadBuffer(GL_BACK);
      glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, scratch_array);
      OGL_make_bmp(name, 1024, 768);
    }
  };
  layout_traces_on();
  // The pointer rests off every screen, so no hover help is drawn.
  run(kFirst + kEach * n + 2, "1 move 1020 5\n");
  layout_traces_off();

  for (int k = 0; k < n; k++) {
    SCOPED_TRACE(kScreens[k].name);
    ASSERT_EQ(win[k], kScreens[k].win);
    // The chart's own labels (navaids, boats, the scales) are its drawing,
    // not the screen's captions.
    std::vector<area> charts;
    for (const area& f : seen[k].fields)
      if (f.what == "map") charts.push_back(f);
    for (const std::string& f : layout_faults(seen[k], {0, 0, dx[k], dy[k], "screen"}, charts)) ADD_FAILURE() << f;
  }
}

}  // namespace
