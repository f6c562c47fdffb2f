// test_P_ORBIT.cpp -- the re-entry guidance displays: the trajectory pages
// by distance to go, the guidance schedules, the destination runway and
// elevation, the distance to go round the approach fixes and the heading
// selector, and, read back from the window, the horizontal display's
// aircraft and predictor symbols and the trajectory page's symbol where
// hand-worked geometry puts them, with the blink at the frame's edge.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "FUNCT_local.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "P_ORBIT.h"
#include "P_SPRITE_table.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

constexpr double NM = 1852.0;   // m a nautical mile (con.nmtomtrs)

void empty_panel()
{
  acft_struct& a = pln[0];
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
    a.ins_type[s] = -1;
    a.ins_size[s] = 1;
    a.ins_x[s] = a.ins_y[s] = 0;
    a.ins_delx[s] = a.ins_dely[s] = 0;
  }
}

// The needle sheets with only the sprite of `kind` painted, opaque red.
void sheet_with(int kind)
{
  static std::vector<unsigned char> px;
  px.assign(SPRITE_SHEET * SPRITE_SHEET * 4, 0);
  const needle_sprite& n = kNeedles[kind - NEEDLE_KIND_LO];
  for (int t = n.t1; t < n.t2; t++)
    for (int s = n.s1; s < n.s2; s++) {
      unsigned char* p = &px[(size_t)(t * SPRITE_SHEET + s) * 4];
      p[0] = 255, p[3] = 255;
    }
  for (int t : {304, 305}) {
    OGL_load_tex("sheet", t, 0, GL_RGBA, SPRITE_SHEET, SPRITE_SHEET, px.data());
    // One level only: sampled as it stands.
    glBindTexture(GL_TEXTURE_2D, (unsigned int)t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
}

// Every sheet clear: what the displays draw from them leaves no mark.
void clear_sheets()
{
  static std::vector<unsigned char> px(SPRITE_SHEET * SPRITE_SHEET * 4, 0);
  for (int t : {300, 301, 302, 303, 304, 305}) {
    OGL_load_tex("clear", t, 0, GL_RGBA, SPRITE_SHEET, SPRITE_SHEET, px.data());
    glBindTexture(GL_TEXTURE_2D, (unsigned int)t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
}

bool red(rgb_px p) { return p.r > 128 && p.g < 60 && p.b < 60; }

// Centre of the red pixels in the box of half-size 14 about (cx, cy);
// count 0 when there are none.
struct blob {
  double x, y;
  int count;
};
blob red_blob(int cx, int cy)
{
  const int R = 14, W = 2 * R + 1;
  std::vector<unsigned char> v((size_t)W * W * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(cx - R, cy - R, W, W, GL_RGBA, GL_UNSIGNED_BYTE, v.data());
  blob b{0, 0, 0};
  for (int j = 0; j < W; j++)
    for (int i = 0; i < W; i++) {
      const unsigned char* p = &v[(size_t)(j * W + i) * 4];
      if (!red({p[0], p[1], p[2]})) continue;
      b.x += cx - R + i + 0.5;
      b.y += cy - R + j + 0.5;
      b.count++;
    }
  if (b.count) b.x /= b.count, b.y /= b.count;
  return b;
}

// A small world: airport 0 with two runways and a taxiway, airport 1 with
// nine runways, airport 2 with one; a VOR and a fix.
void small_world()
{
  clear_world_tables(0);
  auto runway = [](int r, const char* num, float hdng, float len) {
    snprintf(rwy_numstr[r], RWY_NUM_LEN, "%s", num);
    rwy_lat[r] = 34.0f + 0.01f * (float)r;
    rwy_lon[r] = -117.0f;
    rwy_hdng[r] = hdng;
    rwy_len[r] = len;
  };
  runway(0, "09", 90, 2000);
  runway(1, "xxx", 0, 100);   // taxiway between the runways
  runway(2, "18", 180, 2500);
  for (int r = 3; r < 12; r++) runway(r, r == 9 ? "27 " : "36", (float)(10 * r), 1000 + 100 * (float)r);
  runway(12, "04", 40, 3000);
  rwy_wrl_max = 12;
  apt_lo_ind[0] = 0, apt_hi_ind[0] = 2, apt_h[0] = 300;
  apt_lo_ind[1] = 3, apt_hi_ind[1] = 11, apt_h[1] = 700;
  apt_lo_ind[2] = 12, apt_hi_ind[2] = 12, apt_h[2] = 50;
  apt_wrl_max = 2;
  nav_type[6] = 3, nav_lat[6] = 34.3f, nav_lon[6] = -117.4f, nav_h[6] = 1200;
  nav_wrl_max = 6;
  fix_lat[1] = 34.6f, fix_lon[1] = -117.6f;
  snprintf(fix_name[1], FIX_NAME_LEN, "FIXA");
  fix_wrl_max = 1;
}

// Local position (x east, z south) of a runway's centre at its airport's
// elevation.
void local_of(int r, int apt, double* x, double* z)
{
  float fx, fy, fz;
  xyz_with_latlonel(&fx, &fy, &fz, rwy_lat[r], rwy_lon[r], apt_h[apt]);
  *x = fx;
  *z = fz;
}

class Reentry : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    empty_panel();
    panel_handlers = panel_handlers_default;
    mnw.planet = 0;
    env.lat_sou = 33;   // local frame about 34 N, 117 W
    env.lon_wes = -118.5f;
    set.battery = 1;
    set.avionics = 1;
    set.warn_text = 0;
    mnw.menu_up = -1;
    mnw.mx = mnw.my = -999;
    mnw.mouse_clicked = mnw.now_dragging = 0;
    msc.show_hotspots = 0;
    con.view_is_external = 0;
    mnw.prd = 1;   // predictors take their displacement at once
    msc.init_time = 30;
    msc.totl_time = 100;
    for (int& s : flt[0].fail_stat) s = 0;
    clear_sheets();
    small_world();
    nav.gps_type = WPT_AIRPORT;
    nav.gps_use_index = 2;
    has_HACfix1 = has_HACfix2 = has_finalapp = 0;
    x_predictor = o_energy_offset = 0;
    flit_struct& f = flt[0];
    f.vx = f.vz = f.ax = f.az = 0;
    f.sinpsi = 0, f.cospsi = 1;
    f.the = f.phi = 0;
    f.v = 1000;
  }
  void TearDown() override
  {
    panel_handlers = panel_handlers_default;
    ins_type = -1;
    clear_world_tables(0);
  }
  static void slot(int s, int code, float x, float y)
  {
    pln[0].ins_type[s] = code;
    pln[0].ins_x[s] = x;
    pln[0].ins_y[s] = y;
  }
  // Places the user's aircraft (dx, dz) m from the final-approach point of
  // airport 2's runway heading 0 (north, 3000 m long): the threshold lies
  // 7 nm north of that point and the first fix 4.6 nm west of it.
  static void aircraft_from_final(double dx, double dz)
  {
    rwy_hdng[12] = 0;
    double x, z;
    local_of(12, 2, &x, &z);
    const double Fx = x, Fz = z + 1500 + 7 * NM;
    flt[0].x = (float)(Fx + dx);
    flt[0].z = (float)(Fz + dz);
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Laws
// ---------------------------------------------------------------------------

TEST_F(Reentry, PageByDistanceToGo)
{
  const struct { float dis; int page; } cases[] = {
      {6000, 0}, {1100, 0}, {1099.9f, 1}, {591, 1}, {590.9f, 2}, {378, 2}, {377.9f, 3},
      {166, 3},  {165.9f, 4}, {60, 4},   {59.9f, 5}, {16, 5},   {15.9f, 6}, {3, 6}, {-1, 6}};
  for (const auto& c : cases) EXPECT_EQ(reentry_page(c.dis), c.page) << c.dis;
  EXPECT_EQ(reentry_page(NAN), 0);
}

TEST_F(Reentry, PagePositionOfADistance)
{
  const int keep = EFIS_mode;
  const struct { int page; float dis, x; } cases[] = {
      {0, 1100, -47}, {0, 5053, 91}, {0, 3076.5f, 138 * 0.70710678f - 47},   // half way, square root
      {4, 166, 91},   {4, 60.5f, -43.187f},                                  // 0.5 / 106 to the 0.67
      {6, 10, 138 * 0.59460356f - 47},                                       // half way, to the 0.75
      {6, 4, -47},    {6, 2, -47}, {6, -30, -47},                            // nearer than the last point
  };
  for (const auto& c : cases) {
    EFIS_mode = c.page;
    const float x = TAEM_disX(c.dis);
    EXPECT_TRUE(std::isfinite(x)) << c.page << " " << c.dis;
    EXPECT_NEAR(x, c.x, 0.01) << c.page << " " << c.dis;
  }
  EFIS_mode = 9;
  EXPECT_EQ(TAEM_disX(50), 0) << "no such page";
  EFIS_mode = keep;
}

TEST_F(Reentry, GuidanceSchedules)
{
  const struct { float v, decel; } decel[] = {
      {0, 20.5f},     {2499, 20.5f},  {2500, 20.5f}, {6500, 26.75f}, {10499.9f, 33}, {10500, 33},
      {15000, 33},    {21999.9f, 11}, {22000, 11},   {25000, 5.5f},  {25500, 5.25f}, {26000, 5},
      {30000, 5}};
  for (const auto& c : decel) EXPECT_NEAR(reentry_decel_cmd(c.v), c.decel, 0.002) << c.v;
  const struct { float v, alpha; } alpha[] = {{8000, 30.0f}, {14000, 40}, {20000, 40}, {0, 4.177f}};
  for (const auto& c : alpha) EXPECT_NEAR(reentry_alpha_cmd(c.v), c.alpha, 0.01) << c.v;
}

TEST_F(Reentry, EdgeSymbolBlinksAtOneHertz)
{
  const struct { float t; int on; } cases[] = {
      {100.0f, 1}, {100.2f, 1}, {100.3f, 0}, {100.5f, 0}, {100.7f, 0}, {100.8f, 1}, {101.2f, 1}, {101.3f, 0}};
  for (const auto& c : cases) EXPECT_EQ(reentry_blink_on(c.t), c.on) << c.t;
}

// ---------------------------------------------------------------------------
// Destination
// ---------------------------------------------------------------------------

TEST_F(Reentry, DestinationRunwayIsAlwaysTheAirportsOwn)
{
  const struct { int apt, want; } cases[] = {
      {0, 2},    // two runways: its last (the taxiway is not one)
      {1, 9},    // nine: its seventh
      {2, 12},   // one
  };
  for (const auto& c : cases) {
    const int r = reentry_runway(c.apt);
    EXPECT_EQ(r, c.want) << c.apt;
    EXPECT_GE(r, apt_lo_ind[c.apt]);
    EXPECT_LE(r, apt_hi_ind[c.apt]);
    nav.gps_type = WPT_AIRPORT;
    nav.gps_use_index = c.apt;
    const reentry_dest_struct d = reentry_destination();
    EXPECT_EQ(d.ok, 1);
    EXPECT_FLOAT_EQ(d.hdng, rwy_hdng[c.want]);
    EXPECT_FLOAT_EQ(d.len, rwy_len[c.want]);
    EXPECT_FLOAT_EQ(d.elev, apt_h[c.apt]);
  }
  EXPECT_EQ(reentry_runway(3), -1) << "past the table";
  EXPECT_EQ(reentry_runway(-1), -1);
  apt_hi_ind[2] = 11;   // a range that ends before it starts
  EXPECT_EQ(reentry_runway(2), -1);
}

TEST_F(Reentry, DestinationElevationFollowsTheTargetsKind)
{
  const struct { int type, index; float elev; double lat; } cases[] = {
      {WPT_VOR, 6, 1200, 34.3},
      {WPT_FIX, 1, 0, 34.6},      // apt_h[1] is 700: not taken
      {WPT_AIRPORT, 0, 300, 34.02},
  };
  for (const auto& c : cases) {
    nav.gps_type = c.type;
    nav.gps_use_index = c.index;
    const reentry_dest_struct d = reentry_destination();
    EXPECT_EQ(d.ok, 1) << c.type;
    EXPECT_FLOAT_EQ(d.elev, c.elev) << c.type;
    EXPECT_NEAR(d.lat, c.lat, 1e-5) << c.type;
  }
  nav.gps_type = WPT_LATLON;
  nav.fms_disp_index = 3;
  nav.fms_lat[3] = 35.5f, nav.fms_lon[3] = -116;
  reentry_dest_struct d = reentry_destination();
  EXPECT_EQ(d.ok, 1);
  EXPECT_FLOAT_EQ(d.elev, 0);
  EXPECT_NEAR(d.lon, -116, 1e-6);
  nav.gps_type = WPT_FIX;
  nav.gps_use_index = 5;   // past the fixes in use
  EXPECT_EQ(reentry_destination().ok, 0);
  nav.gps_type = WPT_NONE;
  EXPECT_EQ(reentry_destination().ok, 0);

  // The trajectory display's height is above that elevation.
  nav.gps_type = WPT_VOR;
  nav.gps_use_index = 6;
  flt[0].y = 1200 + 3048;
  update_orb_vert();
  EXPECT_NEAR(alt_ft, 10000, 0.05);
  nav.gps_type = WPT_FIX;
  nav.gps_use_index = 1;
  update_orb_vert();
  EXPECT_NEAR(alt_ft, (1200 + 3048) / 0.3048, 0.05);
}

// ---------------------------------------------------------------------------
// Distance to go and the heading selector
// ---------------------------------------------------------------------------

TEST_F(Reentry, DistanceToGoWithEveryFixAhead)
{
  // The first fix lies 4.6 nm west of the final point; the aircraft 30 nm
  // west and 40 nm north of that fix is 50 nm from it.
  aircraft_from_final(-4.6 * NM - 30 * NM, -40 * NM);
  update_orb_horz();
  EXPECT_EQ(has_HACfix1 + has_HACfix2 + has_finalapp, 0);
  EXPECT_NEAR(dis_nm, 50 + 13, 1e-3) << "7 nm and two chords of 2.3 x sqrt 2, each sum in whole miles";
  // Bearing to the fix: 30 east over 40 south.
  EXPECT_NEAR(nav.hd_sel, 180 - atan2(30.0, 40.0) * 180 / M_PI, 1e-3);

  // The aircraft south-east of the fix: the selector stays in 0..360.
  aircraft_from_final(-4.6 * NM + 30 * NM, 40 * NM);
  update_orb_horz();
  EXPECT_NEAR(nav.hd_sel, 360 - atan2(30.0, 40.0) * 180 / M_PI, 1e-3);
  EXPECT_GE(nav.hd_sel, 0);
}

TEST_F(Reentry, FixesSequenceAndStayPassed)
{
  // Within a mile of the first fix (4.6 nm west of the final point).
  aircraft_from_final(-4.6 * NM, 0.8 * NM);
  update_orb_horz();
  EXPECT_EQ(has_HACfix1, 1);
  EXPECT_EQ(has_HACfix2 + has_finalapp, 0);
  // Now toward the second fix (2.3 nm west and 2.3 nm south of the final
  // point): its distance plus the legs after it, 3 + 7 whole miles.
  aircraft_from_final(-2.3 * NM - 3 * NM, 2.3 * NM);
  update_orb_horz();
  EXPECT_EQ(has_HACfix1, 1) << "passed stays passed";
  EXPECT_NEAR(dis_nm, 3 + 10, 1e-3);
  EXPECT_NEAR(nav.hd_sel, 90, 1e-3);

  // Past the final point: every fix passed, the straight distance to the
  // threshold, 6.5 nm north.
  aircraft_from_final(0, -0.5 * NM);
  update_orb_horz();
  EXPECT_EQ(has_HACfix1 + has_HACfix2 + has_finalapp, 3);
  EXPECT_NEAR(dis_nm, 6.5, 1e-3);
  EXPECT_NEAR(nav.hd_sel, 0, 1e-3);

  // A new flight's first second clears them.
  msc.init_time = 0.5f;
  aircraft_from_final(0, 40 * NM);
  update_orb_horz();
  EXPECT_EQ(has_HACfix1 + has_HACfix2 + has_finalapp, 0);
}

TEST_F(Reentry, BelowFourMilesNothingOnThePageIsNaN)
{
  msc.totl_time = 500;
  for (float dis : {3.9f, 2.0f, 0.2f, -0.5f}) {
    dis_nm = dis;
    flt[0].y = 300;
    update_orb_vert();
    EXPECT_EQ(EFIS_mode, 6);
    EXPECT_TRUE(std::isfinite(TAEM_disX(dis))) << dis;
    EXPECT_FLOAT_EQ(TAEM_disX(dis), -47) << dis;
  }
  // Coming back up to an entry page, the history ring starts from points
  // that are numbers.
  dis_nm = 100;
  update_orb_vert();
  for (int i = 0; i < ORB_RING; i++) {
    EXPECT_TRUE(std::isfinite(orb_path_x[i]) && std::isfinite(orb_path_y[i])) << i;
  }
  EXPECT_TRUE(std::isfinite(x_predictor));
}

// ---------------------------------------------------------------------------
// Drawing, read back
// ---------------------------------------------------------------------------

TEST_F(Reentry, HorizontalDisplaySymbolsWhereTheGeometryPutsThem)
{
  // Two orientations of one picture: heading north with the runway north,
  // and everything turned a quarter round to the east.  The aircraft is
  // 47.5 nm beyond the first fix (60.5 nm to go), crabbing 200 m/s to its
  // right at 1000 m/s.
  struct orient {
    float psi_sin, psi_cos, hdng;
    double dx, dz;   // aircraft from the final point, nm
    float vx, vz;
  };
  const orient cases[] = {
      {0, 1, 0, -4.6, 47.5, 200, -1000},
      {1, 0, 90, -47.5, -4.6, 1000, 200},
  };
  // Heading up: the threshold is the farthest point ahead, 54.5 nm, so the
  // scale is 200 units / 54.5 nm; predicted points go 1000 m/s x t ahead and
  // 200 m/s x t to the right.
  const double k = 200 / (54.5 * NM);
  for (const orient& c : cases) {
    rwy_hdng[12] = c.hdng;
    double x, z;
    local_of(12, 2, &x, &z);
    // The final point: 7 nm + half the runway back from its centre.
    const double back = 1500 + 7 * NM;
    const double Fx = x - back * sin(c.hdng * M_PI / 180), Fz = z + back * cos(c.hdng * M_PI / 180);
    flit_struct& f = flt[0];
    f.x = (float)(Fx + c.dx * NM);
    f.z = (float)(Fz + c.dz * NM);
    f.sinpsi = c.psi_sin, f.cospsi = c.psi_cos;
    f.vx = c.vx, f.vz = c.vz;
    x3_in20sec = z3_in20sec = x3_in40sec = z3_in40sec = x3_in60sec = z3_in60sec = 0;
    empty_panel();
    slot(0, 189, 400, 420);
    slot(1, 190, 750, 420);

    clear_frame();
    sheet_with(57);
    update_panel();
    EXPECT_NEAR(dis_nm, 60.5, 1e-3) << c.hdng;
    const blob own = red_blob(400, 420 - 100);
    ASSERT_GT(own.count, 50) << c.hdng;
    EXPECT_NEAR(own.x, 400, 1) << c.hdng;
    EXPECT_NEAR(own.y, 320, 1) << c.hdng;

    clear_frame();
    sheet_with(55);
    update_panel();
    for (double t : {20.0, 40.0, 60.0}) {
      const double px = 400 + k * 200 * t, py = 420 - 100 + k * 1000 * t;
      const blob p = red_blob((int)lround(px), (int)lround(py));
      ASSERT_GT(p.count, 50) << c.hdng << " " << t;
      EXPECT_NEAR(p.x, px, 1) << c.hdng << " " << t;
      EXPECT_NEAR(p.y, py, 1) << c.hdng << " " << t;
      if (t < 30) continue;   // nearer the middle the mirror box would reach it
      const blob mirror = red_blob((int)lround(800 - px), (int)lround(py));
      EXPECT_EQ(mirror.count, 0) << "not on the left, " << c.hdng << " " << t;
    }

    // The trajectory page beside it: page 5 (entry trajectory by energy),
    // the symbol at the page position of 60.5 nm and the height of the
    // aircraft's energy between the profile's 166 and 60 nm points.
    clear_frame();
    sheet_with(58);
    f.y = 50 + 30000;   // 30 km above the airport
    f.v = 1000;
    update_panel();
    EXPECT_EQ(EFIS_mode, 4);
    const double v_fs = 1000 / 0.3048, h_ft = 30000 / 0.3048;
    const double e = v_fs * v_fs / 64.34 + h_ft;
    const double e4 = 6000.0 * 6000 / 64.23 + 124500, e5 = 2500.0 * 2500 / 64.23 + 83000;
    const double sx = 750 - 43.187, sy = 420 + 156 * (e - e5) / (e4 - e5) - 78;
    const blob s = red_blob((int)lround(sx), (int)lround(sy));
    ASSERT_GT(s.count, 50) << c.hdng;
    EXPECT_NEAR(s.x, sx, 1) << c.hdng;
    EXPECT_NEAR(s.y, sy, 1) << c.hdng;
  }
}

TEST_F(Reentry, TrajectorySymbolAboveTheFrameBlinksAtItsEdge)
{
  empty_panel();
  slot(0, 190, 500, 400);
  sheet_with(58);
  dis_nm = 60.5f;
  flt[0].v = 3000;   // far more energy than page 5 reaches
  flt[0].y = 80000;
  const double sx = 500 - 43.187, sy = 400 + 98;   // held on the top edge
  const struct { float t; int shown; } cases[] = {{300.1f, 1}, {300.4f, 0}, {300.9f, 1}, {301.6f, 0}};
  for (const auto& c : cases) {
    msc.totl_time = c.t;
    clear_frame();
    update_panel();
    const blob s = red_blob((int)lround(sx), (int)lround(sy));
    if (c.shown) {
      ASSERT_GT(s.count, 30) << c.t;
      EXPECT_NEAR(s.x, sx, 1) << c.t;
    } else {
      EXPECT_EQ(s.count, 0) << c.t;
    }
  }
}

TEST_F(Reentry, PrimaryDisplayTapesWhereTheLayoutPutsThem)
{
  empty_panel();
  slot(0, 188, 500, 400);
  const float ox = mnw.win_x, oy = mnw.win_y;
  flt[0].v_ind = 180, flt[0].h_ind = 6000, flt[0].machno = 2.5f;
  clear_frame();
  update_panel();
  EXPECT_FLOAT_EQ(mnw.win_x, ox) << "the origin is put back";
  EXPECT_FLOAT_EQ(mnw.win_y, oy);
  // Pixels of one grey in the box x0..x1, y0..y1 (window pixels).
  auto count = [](int x0, int y0, int x1, int y1, int grey) {
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<unsigned char> v((size_t)w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, v.data());
    int n = 0;
    for (size_t k = 0; k < v.size(); k += 4) n += px_near({v[k], v[k + 1], v[k + 2]}, grey, grey, grey, 3);
    return n;
  };
  // Four dark tapes 24 wide and 100 tall centred 70 above the middle, at
  // -100, -70, 70 and 100; the light deceleration tape at -100, 75 below.
  for (int x : {-100, -70, 70, 100}) {
    EXPECT_GT(count(500 + x - 11, 470 - 49, 500 + x + 11, 470 + 49, 51), 300) << x;
    EXPECT_EQ(count(500 + x - 11, 400 - 124, 500 + x + 11, 400 - 26, 51), 0) << x << ": not on the bottom row";
  }
  EXPECT_EQ(count(500 - 86, 421, 500 - 84, 519, 51), 0) << "the gap between the left tapes";
  EXPECT_EQ(count(500 - 20, 421, 500 + 20, 519, 51), 0) << "the middle holds the attitude";
  EXPECT_GT(count(500 - 111, 400 - 124, 500 - 89, 400 - 26, 204), 300) << "deceleration tape";
  EXPECT_EQ(count(500 + 89, 400 - 124, 500 + 111, 400 - 26, 204), 0) << "only on the left";
}

TEST_F(Reentry, HistoryRingAndRollCueSide)
{
  // Page 2 (velocity, 591..1100 nm): a point every 30 s round a ring of six.
  dis_nm = 800;
  flt[0].y = 60000;
  msc.totl_time = 1000;
  old_mode = 0;
  update_orb_vert();
  ASSERT_EQ(EFIS_mode, 1);
  const float x0 = orb_path_x[0];
  for (int i = 1; i < ORB_RING; i++) EXPECT_FLOAT_EQ(orb_path_x[i], x0) << "a new page starts the ring at the point";
  const int first = orb_index;
  const struct { float dt, dis; int advances; } steps[] = {
      {10, 790, 0}, {15, 780, 0}, {6, 770, 1}, {29, 760, 0}, {2, 750, 1}};
  int expect_index = first;
  for (const auto& s : steps) {
    msc.totl_time += s.dt;
    dis_nm = s.dis;
    update_orb_vert();
    expect_index = (expect_index + s.advances) % ORB_RING;
    EXPECT_EQ(orb_index, expect_index) << s.dis;
  }
  const int last = (orb_index + ORB_RING - 1) % ORB_RING;
  EXPECT_FLOAT_EQ(orb_path_x[last], TAEM_disX(750)) << "the newest point is the one stored last";
  EXPECT_LT(orb_path_x[last], orb_path_x[(last + ORB_RING - 1) % ORB_RING]) << "nearer is further left";

  // The roll cue changes side past 92 degrees and back below 88.
  roll_dir = 0;
  const struct { float course; int dir; } courses[] = {{91, 0}, {93, 2}, {89, 2}, {87, 0}, {90, 0}};
  for (const auto& c : courses) {
    nav.gps_crnt_course = c.course;
    update_orb_vert();
    EXPECT_EQ(roll_dir, c.dir) << c.course;
  }
}
