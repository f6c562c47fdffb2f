// The controller's option menu: which rows it offers, what choosing one
// does, how the mouse picks a row and column, and what it draws (read back
// from the frame).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "DO_ATC.h"
#include "FUNCT_local.h"
#include "INITNAV.h"
#include "KL_FILE.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "test_KL_GRAPH_util.h"

namespace {

const std::string T = "N12345";

class Menu : public ::testing::Test {
 protected:
  int home = 0;
  void SetUp() override
  {
    KL_init_constants();
    mnw.planet = 0;
    clear_world_tables(0);
    memset(&atm, 0, sizeof atm);
    memset(&msc, 0, sizeof msc);
    env.lat_sou = 33;
    env.lon_wes = -119;
    memset(flt, 0, sizeof flt);
    atc = atcstruct{};
    fpl = flightplanstruct{};
    fpl.ifr = fpl.mr = 1;
    atm.sea_press_HG = 29.92f;
    mnw.voice_avail = mnw.voice_on = 0;
    mnw.verbal_string[0] = 0;
    mnw.verbal_timeout = 0;
    snprintf(atc.callsign_for_us, KL_STR, "Trainer");
    snprintf(pln[0].tailnum, sizeof pln[0].tailnum, "%s", T.c_str());
    apt_lcl_max = -1;
    home = airport("Home Field", 1);
    msc.loc_apt_wrl = home;
    flt[0].onground_all = 1;
    atc.menu_up = 1;
    // The mouse stays where the last test left it, so only keys move the
    // selection.
    mnw.mx = 2000;
    mnw.my = 2000;
    plot_atc_options(0);
  }
  int airport(const char* name, int tower)
  {
    const int a = ++apt_wrl_max;
    snprintf(apt_id[a], APT_ID_LEN, "H%03u", (unsigned)a % 1000u);
    snprintf(apt_name[a], APT_NAME_LEN, "%s", name);
    apt_twr[a] = tower;
    apt_inreg[a] = 1;
    const int r = ++rwy_wrl_max;
    snprintf(rwy_numstr[r], RWY_NUM_LEN, "36");
    rwy_len[r] = 2000;
    rwy_lat[r] = 34;
    rwy_lon[r] = -118;
    apt_lo_ind[a] = apt_hi_ind[a] = r;
    apt_lcl_to_wrl[++apt_lcl_max] = a;
    return a;
  }
  // Draws the main page (which recomputes the rows) with row j selected,
  // then chooses it.
  void pick(int j)
  {
    atc.menu_up = 1;
    atc.sel_j = j;
    plot_atc_options(0);
    atc.sel_j = j;
    plot_atc_options(1);
  }
};

TEST_F(Menu, TheMousePicksColumnAndRowFromItsPosition)
{
  struct {
    float mx, my;
    int level, i, j;
  } cases[] = {{270, 708, 6, 1, 2}, {270, 708, 0, 1, 2}, {30, 735, 6, 0, 0}, {760, 488, 8, 3, 24},
               {1000, 300, 6, 3, 24}, {1000, 300, 0, 3, 22}};
  for (const auto& c : cases) {
    atc.menu_level = c.level;
    mnw.mx = c.mx;
    mnw.my = c.my;
    plot_atc_options(0);
    EXPECT_EQ(atc.sel_i, c.i) << c.mx << "," << c.my;
    EXPECT_EQ(atc.sel_j, c.j) << c.mx << "," << c.my;
  }
  // A mouse that has not moved leaves the keys' selection alone.
  atc.sel_j = 5;
  plot_atc_options(0);
  EXPECT_EQ(atc.sel_j, 5);
}

TEST_F(Menu, RowsFollowThePlanTheGroundAndTheTower)
{
  struct {
    int onfile, activated, waiting, phase, ground, tower;
    int want[23];
  } cases[] = {
      // no plan, on the ground at a towered field
      {0, 0, 0, 0, 1, 1, {2, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}},
      // filed, not picked up, no tower
      {1, 0, 0, 0, 1, 0, {0, 1, 1, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}},
      // active in phase 3 at a towered field, handed off
      {1, 1, 1, 3, 1, 1, {0, 1, 1, 1, 0, 0, 1, 2, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}},
      // airborne, no plan, told to change frequency
      {0, 0, 1, 5, 0, 1, {2, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1}},
  };
  for (const auto& c : cases) {
    fpl.onfile = c.onfile;
    fpl.activated = c.activated;
    atc.waiting_new_frq = c.waiting;
    atc.plan_phase = c.phase;
    flt[0].onground_all = c.ground;
    apt_twr[home] = c.tower;
    plot_atc_options(0);
    for (int r = 0; r < 23; r++) EXPECT_EQ(atc_menu_row_state(r), c.want[r]) << "row " << r;
  }
}

TEST_F(Menu, AHiddenRowOnlyClosesTheMenu)
{
  for (int r : {4, 9, 17, 21, 19, 20, 12, 5}) {   // on the ground with no plan all of these are hidden
    mnw.verbal_string[0] = 0;
    pick(r);
    EXPECT_EQ(atc.menu_up, 0) << r;
    EXPECT_EQ(atc.menu_level, 0) << r;
    EXPECT_STREQ(mnw.verbal_string, "") << r;
    EXPECT_EQ(fpl.activated, 0) << r;
  }
}

TEST_F(Menu, RowsCarryOutTheirCalls)
{
  fpl.onfile = 1;
  pick(5);
  EXPECT_EQ(fpl.activated, 1);
  EXPECT_EQ(atc.plan_phase, 0);
  EXPECT_EQ(atc.menu_up, 0);
  pick(6);
  EXPECT_EQ(std::string(mnw.verbal_string), T + " flight plan closed. Squawk 1 2 0 0. Good day.");
  EXPECT_EQ(fpl.onfile + fpl.activated, 0);
  pick(18);
  EXPECT_EQ(std::string(mnw.verbal_string), "Trainer one two three four five Wind calm.");
  pick(10);
  EXPECT_EQ(std::string(mnw.verbal_string), "Trainer one two three four five taxi runway 3 6.");
  // The check-in clears the wait and hands the call to the plan.
  fpl.onfile = fpl.activated = 1;
  atc.plan_phase = 9;
  atc.plan_apt_wrl = home;
  atc.waiting_new_frq = 1;
  pick(7);
  EXPECT_EQ(atc.waiting_new_frq, 0);
  EXPECT_EQ(std::string(mnw.verbal_string), "Trainer one two three four five taxi to the ramp.");
}

TEST_F(Menu, OpeningARequestPageCancelsThePlanEvenWithoutAChoice)
{
  flt[0].onground_all = 0;
  for (int r = 12; r <= 16; r++) {
    fpl.onfile = fpl.activated = atc.vectors_in_progress = 1;
    atc.menu_level = 0;
    pick(r);
    EXPECT_EQ(atc.menu_up, 1) << r;
    EXPECT_EQ(atc.menu_level, r - 6) << r;
    EXPECT_EQ(fpl.onfile + fpl.activated + atc.vectors_in_progress, 0) << r;
  }
}

TEST_F(Menu, ListPagesChooseByColumnAndRowAndOnlyTheFirstFourColumns)
{
  flt[0].onground_all = 0;
  // 130 airports in all: entries 0..129 of the vectors page.
  for (int k = 1; k < 130; k++) airport(("Field " + std::to_string(k)).c_str(), k % 2);
  const int outside = airport("Outside Field", 1);
  apt_inreg[outside] = 0;
  atc.menu_level = 6;
  atc.sel_i = 2;
  atc.sel_j = 7;
  plot_atc_options(1);
  EXPECT_EQ(atc.menu_up, 0);
  EXPECT_EQ(atc.menu_level, 6);
  EXPECT_NE(std::string(mnw.verbal_string).find(" vectors Field 57."), std::string::npos) << mnw.verbal_string;
  // Column 5 cannot be reached: the selection stops at column 4.
  atc.menu_up = 1;
  atc.sel_i = 5;
  atc.sel_j = 3;
  plot_atc_options(1);
  EXPECT_NE(std::string(mnw.verbal_string).find(" vectors Field 78."), std::string::npos) << mnw.verbal_string;
  // An empty cell of a short page only closes the menu.
  atc.menu_up = 1;
  atc.menu_level = 8;   // no ILS in the region
  mnw.verbal_string[0] = 0;
  plot_atc_options(1);
  EXPECT_EQ(atc.menu_up, 0);
  EXPECT_STREQ(mnw.verbal_string, "");
}

TEST_F(Menu, AnApproachAidChosenFromItsPageStartsVectors)
{
  flt[0].onground_all = 0;
  flt[0].y = flt[0].h = flt[0].h_ind = 3000;
  const int n = ++nav_wrl_max;
  nav_type[n] = 4;
  nav_inreg[n] = 1;
  nav_lat[n] = 34;
  nav_lon[n] = -118;
  snprintf(nav_name[n], NAV_NAME_LEN, "I-HOM");
  atc.menu_level = 8;
  atc.sel_i = atc.sel_j = 0;
  plot_atc_options(1);
  EXPECT_EQ(atc.vectors_in_progress, 1);
  EXPECT_STREQ(atc.command_string, "request ILSI-HOM");
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

// Pixels in a band of the frame that are not black.
int lit(int x0, int y0, int x1, int y1)
{
  int n = 0;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      const rgb_px p = read_px(x, y);
      if (p.r + p.g + p.b > 60) n++;
    }
  return n;
}

TEST_F(Menu, TheSuggestedRowIsFramedInThePulsingColour)
{
  // No plan on file: row 0 is the suggested call, framed in colour 54; a
  // plan on file hides it and row 1 is framed in colour 66.  The frame's
  // left edge is at x 22 from y 726 - 10 j.
  struct {
    int onfile, row, colour;
  } cases[] = {{0, 0, 54}, {1, 1, 66}};
  for (const auto& c : cases) {
    fpl.onfile = c.onfile;
    clear_frame();
    atc.sel_j = c.row;
    plot_atc_options(0);
    const rgb_px drawn = read_px(22, 726 - 10 * c.row + 5);
    OGL_fillrect(c.colour, 1, 600, 100, 20, 20);
    const rgb_px want = read_px(610, 110);
    EXPECT_TRUE(px_is(drawn, want.r, want.g, want.b, 6)) << "row " << c.row;
    // The row's text is drawn beside the frame.
    EXPECT_GT(lit(25, 728 - 10 * c.row, 300, 728 - 10 * c.row + 8), 10) << "row " << c.row;
  }
  // The two colours differ, so the cases above tell them apart.
  clear_frame();
  OGL_fillrect(54, 1, 100, 100, 10, 10);
  OGL_fillrect(66, 1, 200, 100, 10, 10);
  const rgb_px a = read_px(105, 105), b = read_px(205, 105);
  EXPECT_FALSE(px_near(a, b.r, b.g, b.b, 6));
}

TEST_F(Menu, TheSelectionFrameStandsOnlyOnRowsThatHoldACall)
{
  // No plan, on the ground at a towered field: rows 2, 3 and 10 hold
  // calls, rows 4 to 9 do not.  The frame's left edge, at x 22, is lit
  // only on a row with a call.
  struct {
    int row;
    bool framed;
  } cases[] = {{2, true}, {3, true}, {4, false}, {5, false}, {9, false}, {10, true}};
  for (const auto& c : cases) {
    clear_frame();
    atc.sel_j = c.row;
    plot_atc_options(0);
    const int y0 = 726 - 10 * c.row, y1 = y0 + 9;
    EXPECT_EQ(lit(22, y0, 22, y1) > 4, c.framed) << "row " << c.row;
  }
  // A list page of three airports: the frame on the entries, none past them.
  airport("Second Field", 1);
  airport("Third Field", 1);
  atc.menu_level = 6;
  for (int j : {0, 2, 3, 20}) {
    clear_frame();
    atc.sel_i = 0, atc.sel_j = j;
    plot_atc_options(0);
    EXPECT_EQ(lit(22, 726 - 10 * j, 22, 726 - 10 * j + 9) > 4, j < 3) << "entry " << j;
  }
  clear_frame();
  atc.sel_i = 1, atc.sel_j = 0;
  plot_atc_options(0);
  EXPECT_EQ(lit(267, 726, 267, 735), 0) << "the second column is empty";
}

TEST_F(Menu, AHundredAndMoreEntriesSpillIntoAFifthColumn)
{
  for (int k = 1; k < 110; k++) airport(("F" + std::to_string(k)).c_str(), 1);
  atc.menu_level = 6;
  clear_frame();
  plot_atc_options(0);
  // Column 5 (entries 100..109) starts at x 1005, rows 0..9.
  EXPECT_GT(lit(1005, 640, 1023, 736), 10);
  EXPECT_EQ(lit(1005, 480, 1023, 620), 0) << "rows 10 on of column 5 are empty";
}

}  // namespace
