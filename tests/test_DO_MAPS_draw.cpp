// The map screen in a real GL window: zoom steps and their limits, the
// whole-region view at zoom 1, the speed limit of the placement fields, the
// placement notice's text, and the approach profile strip read back pixel
// by pixel (landing direction, aim point, glide-path line, height grid and
// recorded path).
#include "test_KL_GRAPH_util.h"

#include <cmath>
#include <string>

#include "DO_MAPS.h"
#include "FLTUTIL.h"
#include "FUNCT_local.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "SCN_MAP2D.h"

namespace {

int px_x(float u) { return (int)((u + mnw.win_x + mnw.xoff) * mnw.xy_scale); }
int px_y(float u) { return (int)((u + mnw.win_y) * mnw.xy_scale); }

// Black (colour 65) somewhere within two pixels of a program-unit point.
bool black_near(float x, float y)
{
  for (int dx = -2; dx <= 2; dx++)
    for (int dy = -2; dy <= 2; dy++) {
      const rgb_px p = read_px(px_x(x) + dx, px_y(y) + dy);
      if (p.r + p.g + p.b < 40) return true;
    }
  return false;
}
// A path colour (red 7 or yellow 8) within two pixels.
bool path_near(float x, float y)
{
  for (int dx = -2; dx <= 2; dx++)
    for (int dy = -2; dy <= 2; dy++) {
      const rgb_px p = read_px(px_x(x) + dx, px_y(y) + dy);
      if (p.r > 200 && p.b < 60) return true;
    }
  return false;
}

// Plain grey stand-ins for the interface sheet and the aircraft seen from
// above, which the widgets and the map symbols draw with.
void load_plain_textures()
{
  static bool done = false;
  if (done) return;
  done = true;
  for (int k = 0; k < 512 * 512; k++) {
    unsigned char* d = scratch_array + (size_t)k * 4;
    d[0] = d[1] = d[2] = 180;
    d[3] = 255;
  }
  OGL_load_tex("general_interface", 300, 0, GL_RGBA, 512, 512, scratch_array);
  OGL_load_tex("plane_top", 52, 0, GL_RGBA, 64, 64, scratch_array);
}

struct Map : ::testing::Test {
  void SetUp() override
  {
    load_plain_textures();
    clear_frame(0, 0, 0.6f);
    memset(&net, 0, sizeof net);
    memset(&pat, 0, sizeof pat);
    memset(&flt[0], 0, sizeof flt[0]);
    mnw.planet = 0;
    env.lat_sou = 47;
    env.lon_wes = -123;
    env.os_X_plan = env.os_Z_plan = env.os_X_gs = 0;
    mnw.lox = -100000;
    mnw.hix = 120000;
    mnw.loz = -80000;
    mnw.hiz = 90000;
    con.mtrtopix = 0.02f;
    con.pixtomtr = 1 / con.mtrtopix;
    mnw.win_dx = 1024;
    mnw.win_dy = 768;
    mnw.mouse_clicked = 0;
    mnw.mx = mnw.my = -50;
    mnw.quorvane = 0;
    apt_lcl_max = -1;
    set.cus_alt = 0;
    pln[0].Vne = 200;
  }
};

TEST_F(Map, ZoomStepsStopAtTheirLimitsAndZoomOneShowsTheRegionFromItsCorner)
{
  mnw.top_win = 1;
  mnw.map_type = 402;
  mnw.map_zoom = 9000;
  manage_map(4);
  EXPECT_FLOAT_EQ(mnw.map_zoom, 10000);
  manage_map(4);
  EXPECT_FLOAT_EQ(mnw.map_zoom, 10000);

  // Zoom 1 and a pan: the region's north-west corner stays on the map's.
  mnw.map_zoom = 1.4f;
  manage_map(5);
  EXPECT_FLOAT_EQ(mnw.map_zoom, 1);
  manage_map(3);
  EXPECT_FLOAT_EQ(mnw.map_os_x, mnw.lox);
  EXPECT_FLOAT_EQ(mnw.map_os_z, mnw.hiz);
  EXPECT_FLOAT_EQ(ret_x(mnw.lox), mnw.map_bound_x1);
  EXPECT_FLOAT_EQ(ret_y(mnw.hiz), mnw.map_bound_y1);
  EXPECT_FLOAT_EQ(mnw.map_bound_x2, 1024 - 145);
  EXPECT_FLOAT_EQ(mnw.map_bound_y2, 768 - 70);

  // One zoom-in from 1 moves east by a quarter of the newly visible width
  // and north by a quarter of its height.
  const float W = (mnw.map_bound_x2 - mnw.map_bound_x1) * con.pixtomtr;
  const float H = (mnw.map_bound_y2 - mnw.map_bound_y1) * con.pixtomtr;
  manage_map(4);
  EXPECT_FLOAT_EQ(mnw.map_zoom, 1.5f);
  EXPECT_NEAR(mnw.map_os_x, mnw.lox + W * 0.25f / 1.5f, 1);
  EXPECT_NEAR(mnw.map_os_z, mnw.hiz - H * 0.25f / 1.5f, 1);
}

TEST_F(Map, SpeedLimitIsOneAndAHalfVneInTrueAirSpeedBelowOrbitalSpeed)
{
  set.cus_alt = 0;
  EXPECT_NEAR(map_speed_limit(), 300, 0.5);
  // Where the standard density is one half.
  float lo = 0, hi = 20000;
  for (int k = 0; k < 60; k++) {
    const float mid = (lo + hi) / 2;
    (find_standard_rho(mid) / con.rhoSL > 0.5f ? lo : hi) = mid;
  }
  set.cus_alt = lo;
  EXPECT_NEAR(map_speed_limit(), 424.26, 1);
  // A fast aircraft at sea level: the orbital speed at the Earth's radius.
  set.cus_alt = 0;
  pln[0].Vne = 50000;
  EXPECT_NEAR(map_speed_limit(), 15367, 15);
  // Air too thin to count.
  set.cus_alt = 400000;
  pln[0].Vne = 200;
  const float orbital =
      sqrtf(con.planet_mu[0] / (400000 + con.planet_rad[0])) * con.msctokts;
  EXPECT_NEAR(map_speed_limit(), orbital, 1);
}

TEST_F(Map, PlacementTextKeepsItsFieldWidthsAboveAndBelowSeaLevel)
{
  struct {
    float lon, lat, psi, alt, v;
    const char* text;
  } cases[] = {
      {-122.3f, 47.5f, 90, 1000, 50, "Map Placement  3777000547500009000100000050"},
      {-122.3f, 47.5f, 275.4f, -20, 80.6f, "Map Placement  37770005475000275-0002000081"},
      {10, -33.25f, 0, 0, 0, "Map Placement  5100000466750000000000000000"},
  };
  for (const auto& c : cases) {
    set.cus_lon = c.lon;
    set.cus_lat = c.lat;
    set.cus_psi = c.psi;
    set.cus_alt = c.alt;
    set.cus_v = c.v;
    char text[64];
    const int n = map_placement_text(text, sizeof text);
    EXPECT_EQ(n, 43);
    EXPECT_EQ(std::string(text), c.text);
  }
}

// ---------------------------------------------------------------------------
// Profile strip
// ---------------------------------------------------------------------------

struct Profile : Map {
  float Ax = 0, Ay = 0, Az = 0;
  void airport(const char* num, float hdng)
  {
    const int a = 3, r = 40;
    apt_lo_ind[a] = r;
    apt_hi_ind[a] = r;
    apt_h[a] = 100;
    rwy_lat[r] = 48.0f;
    rwy_lon[r] = -121.5f;
    rwy_hdng[r] = hdng;
    rwy_len[r] = 2000;
    snprintf(rwy_numstr[r], sizeof rwy_numstr[r], "%s", num);
    msc.plt_apt_wrl = a;
    mnw.map_type = 500;
    mnw.top_win = 28;
    mnw.win_dx = 639;
    mnw.win_dy = 768;
  }
  // Recorded frames 40 m above the point (ax, ay, az), along the x axis
  // from 200 m to 2000 m on the side `side` (+1 east, -1 west).
  void path(float ax, float ay, float az, float side)
  {
    for (int i = 0; i < 100; i++) {
      pat.snap[i].net_time = 1;
      pat.snap[i].pln_loc[0] = ax + side * (200 + 18.0f * i);
      pat.snap[i].pln_loc[1] = ay + 40;
      pat.snap[i].pln_loc[2] = az;
    }
  }
};

TEST_F(Profile, LandingDirectionPicksTheSideTheApproachIsDrawnOn)
{
  struct {
    float psi;
    float L;          // landing direction expected
  } cases[] = {{275, 270}, {95, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.psi);
    clear_frame(0, 0, 0.6f);
    airport("09", 90);
    flt[0].psi = c.psi;
    float cx, cy, cz;
    xyz_with_latlonel(&cx, &cy, &cz, 48.0, -121.5, 100);
    const float back = 1000 - 900 * con.fttomtrs;
    const float ax = cx - sinf(c.L * con.degtorad) * back;
    // Landing west the approach comes from the east, and the other way.
    const float side = c.L == 270 ? 1 : -1;
    path(ax, cy, cz, side);
    manage_map(-999);
    const float x1 = mnw.map_bound_x1, x2 = mnw.map_bound_x2, y0 = 53;
    EXPECT_FLOAT_EQ(mnw.map_bound_y2, 243);
    const float scale = mnw.map_scale;
    ASSERT_FLOAT_EQ(scale, 0.1f);
    const float x0 = c.L == 270 ? x1 + 15 : x2 - 15, sign = c.L == 270 ? 1 : -1;
    const float gy = y0 + sinf(3 * con.degtorad) * 100 * 15;
    // The glide-path line on its side, nothing at the mirrored point.
    EXPECT_TRUE(black_near(x0 + sign * 100, gy));
    EXPECT_FALSE(black_near(x1 + x2 - (x0 + sign * 100), gy));
    // The path 40 m up, 1000 m out, on the same side.
    const float py = y0 + 40 * 15 * scale;
    EXPECT_TRUE(path_near(x0 + sign * (1000 * scale), py));
    EXPECT_FALSE(path_near(x1 + x2 - (x0 + sign * (1000 * scale)), py));
  }
}

TEST_F(Profile, TaxiwaysOnlyStillDrawTheGridAndThePath)
{
  airport("xA", 90);
  flt[0].psi = 275;
  // No runway counts: L stays 0 and the aim point is the local origin, so
  // the approach runs left from the right edge and the distance out is z.
  for (int i = 0; i < 100; i++) {
    pat.snap[i].net_time = 1;
    pat.snap[i].pln_loc[1] = 40;
    pat.snap[i].pln_loc[2] = 200 + 18.0f * i;
  }
  manage_map(-999);
  const float x2 = mnw.map_bound_x2, y0 = 53, scale = mnw.map_scale;
  // Grid every 100 ft: 45.72 units apart at this scale.
  const float g1 = y0 + 100 * con.fttomtrs * 15 * scale;
  EXPECT_TRUE(black_near(x2 - 20, g1));
  EXPECT_TRUE(black_near(x2 - 20, y0 + 2 * (g1 - y0)));
  EXPECT_FALSE(black_near(x2 - 20, (g1 + y0 + 2 * (g1 - y0)) / 2 + 8));
  const float x0 = x2 - 15;
  EXPECT_TRUE(path_near(x0 - 1000 * scale, y0 + 40 * 15 * scale));
  EXPECT_FALSE(path_near(x0 - 1000 * scale, y0 + 80 * 15 * scale));
}

}  // namespace
