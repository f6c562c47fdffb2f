// The logbook screen of a whole run of the simulator on the default data
// (in this process), opened from its menu command with one entry in the
// book: each column heading stands over its own column, from the column's
// left edge, and no heading runs into the next one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "scripted_sim_run.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

struct shown {
  std::string text;
  float x0, y0, x1, y1;
};
std::vector<shown> g_shown;
bool g_keep = false;

struct Logbook : ScriptedSimRun {
  Logbook() : ScriptedSimRun("av_logbook_") {}
};

}  // namespace

TEST_F(Logbook, EachHeadingStandsOverItsColumn)
{
  // The left edges of the columns of a row: date, tail number, aircraft,
  // from, to, landings, then total, night, instrument and cross-country
  // time.
  const float column[10] = {52, 105, 154, 358, 418, 490, 550, 610, 670, 730};
  at_frame[10] = [] {
    msc.log_index = 0;
    msc.log_date[0] = 261218;
    snprintf(msc.log_tail[0], sizeof msc.log_tail[0], "N420AV");
    snprintf(msc.log_acft[0], sizeof msc.log_acft[0], "Airliner-400.acf");
    snprintf(msc.log_depa[0], sizeof msc.log_depa[0], "KSBD");
    snprintf(msc.log_dest[0], sizeof msc.log_dest[0], "KLAX");
    msc.log_numb_land[0] = 3;
    msc.log_flit_time[0] = msc.log_nigt_time[0] = msc.log_inst_time[0] = msc.log_xcnt_time[0] = 1.5f;
    APPLICATION_handlemenu(411);
  };
  at_frame[14] = [] { g_keep = true; };
  at_frame[15] = [] { g_keep = false; };
  g_shown.clear();
  OGL_text_trace = [](const char* text, int, int number, const float b[4]) {
    if (g_keep && mnw.top_win == 27) g_shown.push_back({number ? "(number)" : text ? text : "", b[0], b[1], b[2], b[3]});
  };
  run(18, "1 move 1020 5\n");
  OGL_text_trace = nullptr;
  ASSERT_FALSE(g_shown.empty()) << "the logbook screen was not drawn";

  // The headings: the caption's words, in order.
  std::vector<std::string> words;
  std::istringstream in(mnw.text[291]);
  for (std::string w; in >> w;) words.push_back(w);
  ASSERT_EQ(words.size(), 10u) << mnw.text[291];
  std::vector<const shown*> heads;
  for (const std::string& w : words) {
    const shown* found = nullptr;
    for (const shown& s : g_shown)
      if (s.text == w && !found) found = &s;
    ASSERT_NE(found, nullptr) << "the heading \"" << w << "\" is drawn by itself";
    heads.push_back(found);
  }
  // The entry's row: what is drawn one line under the headings.
  const float row_y0 = heads[0]->y0 - 12;
  for (int k = 0; k < 10; k++) {
    SCOPED_TRACE(words[k]);
    const shown* first = nullptr;
    for (const shown& s : g_shown)
      if (fabsf(s.y0 - row_y0) < 2 && fabsf(s.x0 - column[k]) < 1.5f) first = &s;
    ASSERT_NE(first, nullptr) << "the row's value at " << column[k];
    EXPECT_NEAR(heads[k]->x0, first->x0, 2) << "the heading stands at its column's left edge";
    EXPECT_GT(heads[k]->y0, first->y1 - 2) << "above its value";
    if (k + 1 < 10) {
      EXPECT_LT(heads[k]->x1, column[k + 1]) << "clear of the next column";
    }
  }
}
