// test_P_GPS.cpp -- the GPS head over a small world database: kinds from
// the buttons and the console, scrolling by index with wrap and the navaid
// kind, spelling identifiers, the look-up once a second, the per-kind
// memory and the minutes to go.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include <cstring>

#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "P_GPS.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

class Gps : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    // Plain white sheets in every texture slot the heads draw from.
    static std::vector<unsigned char> px(512 * 512 * 4, 255);
    for (int t : {300, 301, 302, 303, 304, 305, 306}) OGL_load_tex("white", t, 0, GL_RGBA, 512, 512, px.data());
    ins_size = 1;
    mnw.win_x = 500;
    mnw.win_y = 400;
    mnw.menu_up = -1;
    release();
    mnw.prd = 0.05f;
    mnw.puff1 = 0;
    msc.show_hotspots = 0;
    set.battery = set.avionics = 1;
    flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
    flt[0].ENGN_bat_volt[0] = 24;
    // Three airports, five navaids (VOR, NDB, VOR, NDB, ILS), two fixes.
    const char* apts[3] = {"KAAA", "KBBB", "KCCC"};
    for (int i = 0; i < 3; i++) {
      snprintf(apt_id[i], APT_ID_LEN, "%s", apts[i]);
      snprintf(apt_name[i], APT_NAME_LEN, "AIRPORT NUMBER %d WITH A LONG NAME", i);
      apt_lo_ind[i] = i;   // placed by their first runway, all at the aircraft
      rwy_lat[i] = rwy_lon[i] = 0;
    }
    apt_wrl_max = 2;
    const char* ids[5] = {"ABC", "NDA", "XYZ", "NDB", "ILS"};
    const int types[5] = {3, 2, 3, 2, 4};
    for (int i = 0; i < 5; i++) {
      snprintf(nav_id[i], NAV_ID_LEN, "%s", ids[i]);
      snprintf(nav_name[i], NAV_NAME_LEN, "AID %d", i);
      nav_type[i] = types[i];
      nav_lat[i] = nav_lon[i] = 0;
    }
    nav_wrl_max = 4;
    snprintf(fix_name[0], FIX_NAME_LEN, "ALPHA");
    snprintf(fix_name[1], FIX_NAME_LEN, "BRAVO");
    fix_wrl_max = 1;
    flt[0].lat = flt[0].lon = 0;
    nav.gps_apt_index = nav.gps_vor_index = nav.gps_ndb_index = nav.gps_fix_index = 0;
    nav.gps_type = 1;
    nav.gps_use_index = 0;
    // The cursor back at 0 (mode 0) through the console.
    while (gps_scroll_mode() != 0) update_GPS(-2);
  }
  void TearDown() override { ins_type = -1; release(); }
  static void release() { mnw.mouse_clicked = mnw.now_dragging = mnw.delay_dragging = 0; }
  // One frame of head 232 with a click at (dx, dy), or none.
  static void frame(float dx = -1000, float dy = -1000)
  {
    mnw.mx = mnw.win_x + dx;
    mnw.my = mnw.win_y + dy;
    mnw.mouse_clicked = mnw.now_dragging = dx > -1000;
    ins_type = 232;
    update_GPS(0);
    release();
  }
};

TEST_F(Gps, ConsoleKindCycle)
{
  const struct { int from, step, to; } cases[] = {
      {3, 3, 2}, {11, 3, 1}, {1, -3, 11}, {1, 3, 3}, {2, -3, 3},
  };
  for (const auto& c : cases) {
    nav.gps_type = c.from;
    update_GPS(c.step);
    EXPECT_EQ(nav.gps_type, c.to) << c.from << " step " << c.step;
  }
}

TEST_F(Gps, ScrollingWrapsAndKeepsTheNavaidKind)
{
  update_GPS(1);   // back from airport 0
  EXPECT_EQ(nav.gps_use_index, 2);
  frame();
  EXPECT_STREQ(nav.nav_id[4], "KCCC");
  update_GPS(-1);
  EXPECT_EQ(nav.gps_use_index, 0);

  update_GPS(3);   // VOR
  EXPECT_EQ(nav.gps_type, 3);
  update_GPS(-1);
  EXPECT_EQ(nav.gps_use_index, 2) << "the NDB at 1 is skipped";
  update_GPS(-1);
  EXPECT_EQ(nav.gps_use_index, 0) << "the NDB at 3 and the ILS at 4 too, round to 0";
  update_GPS(3);   // NDB: its own memory, 0, which is a VOR
  update_GPS(-1);
  EXPECT_EQ(nav.gps_use_index, 1);
  EXPECT_EQ(nav.gps_ndb_index, 1);
  EXPECT_EQ(nav.gps_vor_index, 0) << "each kind keeps its own index";
}

TEST_F(Gps, KindButtonsAndHeldValueButton)
{
  frame(64, -34);   // the fix button of head 232
  EXPECT_EQ(nav.gps_type, 11);
  EXPECT_STREQ(nav.nav_id[4], "ALPHA");
  frame(63, 20);    // value forward
  EXPECT_STREQ(nav.nav_id[4], "BRAVO");
  frame(64, 11);    // airport
  EXPECT_EQ(nav.gps_type, 1);
  // Held past the drag delay: 200 steps a second, 8 in this frame.
  mnw.prd = 0.0426f;
  nav.gps_use_index = 0;
  mnw.mx = mnw.win_x + 63;
  mnw.my = mnw.win_y + 20;
  mnw.now_dragging = mnw.delay_dragging = 1;
  ins_type = 232;
  update_GPS(0);
  EXPECT_EQ(nav.gps_use_index, 2) << "8 places over three airports";
}

TEST_F(Gps, SpellingAnIdentifier)
{
  update_GPS(2);   // cursor on character 1
  EXPECT_EQ(gps_scroll_mode(), 1);
  strcpy(nav.nav_id[4], " BBB");
  update_GPS(1);   // one back from a blank
  EXPECT_EQ(nav.nav_id[4][0], 'Z');
  update_GPS(-1);
  update_GPS(-1);  // forward twice from Z: blank, then "0"
  EXPECT_EQ(nav.nav_id[4][0], '0');

  // "KBBB" typed: looked up on the once-a-second frame only.
  strcpy(nav.nav_id[4], "KBBB");
  nav.gps_use_index = 0;
  frame();
  EXPECT_EQ(nav.gps_use_index, 0);
  mnw.puff1 = 1;
  frame();
  EXPECT_EQ(nav.gps_use_index, 1);
  EXPECT_EQ(nav.gps_apt_index, 1);
  strcpy(nav.nav_id[4], "QQQQ");   // matches nothing: the waypoint stays
  frame();
  EXPECT_EQ(nav.gps_use_index, 1);
  EXPECT_STREQ(nav.nav_id[4], "QQQQ");
}

TEST_F(Gps, CursorRangeFollowsTheKindAndKeepsTheTerminator)
{
  update_GPS(3), update_GPS(3), update_GPS(3);   // fix
  ASSERT_EQ(nav.gps_type, 11);
  for (int k = 0; k < 4; k++) update_GPS(2);   // from 0, held at 1 first: 2, 3, 4, 5
  EXPECT_EQ(gps_scroll_mode(), 5) << "fixes run the cursor over 1..5";
  update_GPS(2);
  EXPECT_EQ(gps_scroll_mode(), 1);
  update_GPS(-2);
  EXPECT_EQ(gps_scroll_mode(), 5);

  // To an airport with the cursor on character 5.
  update_GPS(3);
  EXPECT_EQ(nav.gps_type, 1);
  frame();
  EXPECT_EQ(gps_scroll_mode(), 4);
  update_GPS(-1);
  EXPECT_EQ(strlen(nav.nav_id[4]), 4u) << "a 4-character name keeps its terminator";
  EXPECT_EQ(nav.nav_id[4][3], 'B') << "character 4 of KAAA stepped on";
}

TEST_F(Gps, MinutesToGo)
{
  const struct { float nm, kts, want; } cases[] = {
      {50, 0, 999}, {10, 120, 5}, {0, 200, 0}, {1, 0.5f, 60}, {9000, 100, 999},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(gps_minutes(c.nm, c.kts), c.want) << c.nm << " " << c.kts;
}

TEST_F(Gps, NothingWithoutAvionics)
{
  set.avionics = 0;
  update_GPS(3);
  frame(64, -34);
  EXPECT_EQ(nav.gps_type, 1);
}

}  // namespace
