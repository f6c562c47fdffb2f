// test_P_FMS.cpp -- the FMS head: entry keys and their limits, the cursor
// rules of each field, latitude/longitude entries, the database look-up,
// the clear key, and the distance and time en route.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "P_FMS.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

class Fms : public ::testing::Test {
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
    mnw.puff1 = 0;
    msc.show_hotspots = 0;
    set.battery = set.avionics = 1;
    flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
    flt[0].ENGN_bat_volt[0] = 24;
    for (int i = 0; i < FMS_ENTRIES; i++) {
      nav.fms_type[i] = 0;
      nav.fms_idstr[i][0] = nav.fms_altstr[i][0] = 0;
      nav.fms_lat[i] = nav.fms_lon[i] = 0;
    }
    nav.fms_disp_index = nav.fms_next_index = 1;
    flt[0].lat = flt[0].lon = 0;
    flt[0].v = 0;
  }
  void TearDown() override { ins_type = -1; release(); }
  static void release() { mnw.mouse_clicked = mnw.now_dragging = mnw.delay_dragging = 0; }
  // One frame of the large head with a click at (x, y) from its origin.
  static void key(float x, float y)
  {
    mnw.mx = mnw.win_x + x;
    mnw.my = mnw.win_y + y;
    mnw.mouse_clicked = mnw.now_dragging = 1;
    ins_type = 374;
    update_FMS();
    release();
  }
  // Keypad key of column i, row j on the large head.
  static void pad(int i, int j) { key(17 * (float)i - 60, -26 - 15 * (float)j); }
};

TEST_F(Fms, PreviousAndNextStayWithinOneToNinetyNine)
{
  key(-33, 12);   // previous at 1
  EXPECT_EQ(nav.fms_disp_index, 1);
  key(-10, 12);
  EXPECT_EQ(nav.fms_disp_index, 2);
  nav.fms_disp_index = 99;
  key(-10, 12);
  EXPECT_EQ(nav.fms_disp_index, 99);
  key(36, 12);    // fly to
  EXPECT_EQ(nav.fms_next_index, 99);
}

TEST_F(Fms, CursorRules)
{
  std::vector<int> ll;
  int p = 0;
  for (int k = 0; k < 11; k++) ll.push_back(p = fms_cursor_after(p, 0, 13, 0));
  EXPECT_EQ(ll, (std::vector<int>{1, 2, 4, 5, 7, 8, 9, 10, 12, 13, 0}));
  const struct { int pos, back, type, alt, want; } cases[] = {
      {3, 0, 3, 0, 0},  // a VOR wraps after its fourth character
      {3, 0, 11, 0, 4}, {4, 0, 11, 0, 0}, {4, 0, 1, 1, 0}, {3, 0, 1, 1, 4},
      {0, 1, 3, 0, 0},  {2, 1, 3, 0, 1},  {9, 1, 3, 0, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fms_cursor_after(c.pos, c.back, c.type, c.alt), c.want) << c.pos << " type " << c.type;
}

TEST_F(Fms, TypingALatLonEntryLooksItUp)
{
  key(36, -6);   // the L/L type key
  EXPECT_EQ(nav.fms_type[1], 13);
  // "+12.34 -123.45": sign, digits; the cursor skips the fixed places.
  key(17 * 7 - 60, 15 - 22);                       // sign key at 0: "-"
  EXPECT_EQ(nav.fms_idstr[1][0], '-');
  nav.fms_idstr[1][0] = 0;                         // start over with a digit at 0
  key(-72, 59);                                    // line key: identifier typing, cursor 0
  const int digits[12][2] = {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
  // 1 1 2 3 4 | 5 1 2 3 4 5 at positions 0 1 2 4 5 | 7 8 9 10 12 13.
  for (int k = 0; k < 11; k++) pad(digits[k][0], digits[k][1]);
  EXPECT_STREQ(nav.fms_idstr[1], "+12.34 +123.45") << "a digit at a sign place becomes +";
  EXPECT_NEAR(nav.fms_lat[1], 12.34f, 1e-4);
  EXPECT_NEAR(nav.fms_lon[1], 123.45f, 1e-3);

  // The sign key at the longitude's sign.
  strcpy(nav.fms_idstr[1], "+12.34 -123.45");
  pad(0, 0);   // any key looks it up again: cursor was 0 -> writes "1"
  EXPECT_NEAR(nav.fms_lat[1], 12.34f, 1e-4);
  EXPECT_NEAR(nav.fms_lon[1], -123.45f, 1e-3);
}

TEST_F(Fms, AltitudeTakesOnlyDigits)
{
  key(76, 39);   // altitude line key
  EXPECT_EQ(fms_typing_altitude(), 1);
  pad(3, 0);     // a letter writes nothing but moves on
  pad(1, 3);     // 0
  pad(0, 2);     // 7
  EXPECT_STREQ(nav.fms_altstr[1], " 07") << "the skipped place is a blank";
  EXPECT_EQ(fms_cursor(), 3);
}

TEST_F(Fms, ClearKeyMakesEntryZeroTheCurrentAirport)
{
  snprintf(apt_id[0], APT_ID_LEN, "KAAA");
  snprintf(apt_id[1], APT_ID_LEN, "KBBB");
  apt_wrl_max = 1;
  apt_lo_ind[1] = 3;
  rwy_lat[3] = 47.5f;
  rwy_lon[3] = -122.25f;
  nav.fms_type[5] = 3;
  nav.fms_disp_index = 5;

  msc.loc_apt_wrl = -1;
  key(-56, 12);
  EXPECT_EQ(nav.fms_type[5], 3) << "no current airport: the plan stays";
  EXPECT_EQ(nav.fms_disp_index, 5);

  msc.loc_apt_wrl = 1;
  flt[0].lat = 47;
  flt[0].lon = -122;
  key(-56, 12);
  EXPECT_EQ(nav.fms_type[5], 0);
  EXPECT_EQ(nav.fms_disp_index, 1);
  EXPECT_EQ(nav.fms_next_index, 1);
  EXPECT_EQ(nav.fms_type[0], 1);
  EXPECT_STREQ(nav.fms_idstr[0], "KBBB");
  EXPECT_FLOAT_EQ(nav.fms_lat[0], 47.5f);
  EXPECT_FLOAT_EQ(nav.fms_lon[0], -122.25f);
}

TEST_F(Fms, DistanceSkipsUnsetEntriesAndWrapsLongitude)
{
  const float R = 6378145;
  const float deg = 2 * (float)M_PI * R / 360;
  nav.fms_lat[1] = 0, nav.fms_lon[1] = 179.5f;
  // entry 2 unset
  nav.fms_lat[3] = 0, nav.fms_lon[3] = -179.5f;
  const float d = fms_plan_distance(1, 3, 0, 179, R);
  EXPECT_NEAR(d, 1.5f * deg, 0.001f * deg) << "0.5 degree, then 1 degree across the date line";

  int h, m;
  fms_time_en_route(100000, 0, &h, &m);
  EXPECT_EQ(h, 99);
  EXPECT_EQ(m, 59);
  fms_time_en_route(90000, 50, &h, &m);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(m, 30);
}

TEST_F(Fms, NothingWithoutAvionics)
{
  set.avionics = 0;
  key(-10, 12);
  EXPECT_EQ(nav.fms_disp_index, 1);
}

}  // namespace
