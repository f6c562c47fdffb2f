// The moving map: what each chart style shows at which zoom, the scale
// ticks read back from the window, the height bands, the symbols' pictures
// and sizes, the path that never joins its last record to its first, the
// fatal alert of a code without a symbol, and the default region's San
// Bernardino drawn where its runway record puts it, as a symbol when far
// out and as its runway outline when close in.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITGEN.h"
#include "INITNAV.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "SCN_MAP2D.h"
#include "test_KL_GRAPH_util.h"

namespace {

int px_x(float u) { return (int)((u + mnw.win_x + mnw.xoff) * mnw.xy_scale); }
int px_y(float u) { return (int)((u + mnw.win_y) * mnw.xy_scale); }

bool dark(rgb_px p) { return p.r + p.g + p.b < 60; }
bool path_colour(rgb_px p) { return p.r > 200 && p.b < 60; }
// Colour 90 of the chart style 402's airports, within a pixel.
bool airport_blue_near(float x, float y)
{
  for (int dx = -1; dx <= 1; dx++)
    for (int dy = -1; dy <= 1; dy++)
      if (px_near(read_px(px_x(x) + dx, px_y(y) + dy), 51, 51, 204, 12)) return true;
  return false;
}

// The aircraft seen from above comes with an aircraft: a plain stand-in.
void load_plane_picture()
{
  static bool done = false;
  if (done) return;
  done = true;
  for (int k = 0; k < 64 * 64 * 4; k++) scratch_array[k] = 200;
  OGL_load_tex("plane_top", 52, 0, GL_RGBA, 64, 64, scratch_array);
}

// An empty chart: the region lies far off the rectangle, no path, the
// aircraft off the map.
void empty_chart(float x1, float y1, float x2, float y2, float scale, float zoom)
{
  KL_init_constants();
  load_plane_picture();
  clear_frame(0.6f, 0.6f, 0.6f);
  mnw.planet = 0;
  mnw.top_win = 1;
  mnw.map_type = MAP_CHART;
  mnw.map_bound_x1 = x1, mnw.map_bound_y1 = y1, mnw.map_bound_x2 = x2, mnw.map_bound_y2 = y2;
  mnw.map_scale = scale;
  mnw.map_zoom = zoom;
  mnw.map_os_x = 1e9f, mnw.map_os_z = 0;
  apt_lcl_max = -1;
  nav_wrl_max = -1;
  fix_wrl_max = -1;
  mnw.mas_max = -1;
  memset(&pat, 0, sizeof pat);
  memset(&env.boat_x, 0, sizeof env.boat_x);
  scn.fire_avail = 0;
  flt[0].x = -1e9, flt[0].z = 0;
}

// Runs of dark pixels along a row (or a column) between two positions.
int dark_runs(bool row, int at, int from, int to)
{
  int runs = 0;
  bool in = false;
  for (int k = from; k <= to; k++) {
    const bool d = dark(row ? read_px(k, at) : read_px(at, k));
    if (d && !in) runs++;
    in = d;
  }
  return runs;
}

}  // namespace

TEST(MapStyles, EachStyleShowsItsLayersAtItsZooms)
{
  struct Case {
    int type;
    float zoom;
    int navaids, fixes, obstacles, vectors;
  } cases[] = {
      {403, 1.4f, 0, 0, 0, 1}, {403, 1.6f, 1, 0, 0, 1}, {403, 4.1f, 1, 0, 1, 1},
      {403, 5.1f, 1, 1, 1, 1}, {402, 1, 1, 0, 0, 0},    {402, 5, 1, 0, 0, 0},
      {402, 5.1f, 1, 1, 0, 0}, {327, 6, 1, 1, 0, 0},    {404, 9, 0, 0, 0, 0},
      {405, 4, 0, 0, 0, 1},    {405, 4.1f, 0, 0, 1, 1}, {406, 9, 0, 0, 1, 0},
      {500, 5.1f, 1, 1, 1, 0}, {500, 4, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const map_layers_struct m = map_layers(c.type, c.zoom);
    EXPECT_EQ(m.navaids, c.navaids) << c.type << " at " << c.zoom;
    EXPECT_EQ(m.fixes, c.fixes) << c.type << " at " << c.zoom;
    EXPECT_EQ(m.obstacles, c.obstacles) << c.type << " at " << c.zoom;
    EXPECT_EQ(m.vectors, c.vectors) << c.type << " at " << c.zoom;
  }
  const map_layers_struct h = map_layers(403, 1);
  EXPECT_EQ(h.apt_colour, 83);
  EXPECT_EQ(h.nav_colour, 90);
  EXPECT_EQ(h.obs_colour, 91);
  EXPECT_EQ(map_layers(402, 1).apt_colour, 90);
}

TEST(MapStyles, HeightBandsInFeet)
{
  KL_init_constants();
  const float ft = con.fttomtrs;
  struct Case {
    float h_ft;
    int wet;
    int r, g, b;
  } cases[] = {
      {1500, 0, 188, 205, 154}, {999, 0, 212, 226, 175},  {1000, 0, 188, 205, 154},
      {2500, 0, 239, 232, 174}, {4000, 0, 241, 222, 136}, {6999, 0, 233, 198, 102},
      {7000, 0, 223, 175, 72},  {1500, 1, 170, 205, 220}, {-50, 0, 212, 226, 175},
  };
  for (const Case& c : cases) {
    int rgb[3];
    map_height_band(c.h_ft * ft, c.wet, rgb);
    EXPECT_EQ(rgb[0], c.r) << c.h_ft;
    EXPECT_EQ(rgb[1], c.g) << c.h_ft;
    EXPECT_EQ(rgb[2], c.b) << c.h_ft;
  }
}

TEST(MapSymbols, PicturesSizesAndTurns)
{
  KL_init_constants();
  mnw.map_type = MAP_CHART;
  mnw.mag_var = 12;
  flt[0].psi = 250;
  map_symbol_struct m;
  // The aircraft: its longer side 20 units, turned with its heading; an
  // aircraft without a span gets a square.
  struct Plane {
    float size_x, size_z, hw, hh;
  } planes[] = {{10, 20, 5, 10}, {20, 10, 10, 5}, {0, 30, 10, 10}, {15, 15, 10, 10}};
  for (const Plane& p : planes) {
    pln[0].size_x = p.size_x, pln[0].size_z = p.size_z;
    ASSERT_TRUE(map_symbol(0, 99, 0, &m));
    EXPECT_EQ(m.tex, 52);
    EXPECT_FLOAT_EQ(m.half_w, p.hw) << p.size_x << " x " << p.size_z;
    EXPECT_FLOAT_EQ(m.half_h, p.hh) << p.size_x << " x " << p.size_z;
    EXPECT_FLOAT_EQ(m.turn, 250);
  }
  // The VOR: the compass rose turned to magnetic north, the small icon on
  // the profile map.
  ASSERT_TRUE(map_symbol(1, 3, 0, &m));
  EXPECT_EQ(m.tex, 300);
  EXPECT_FLOAT_EQ(m.s0, 85);
  EXPECT_FLOAT_EQ(m.t1, 161);
  EXPECT_FLOAT_EQ(m.half_w, 31.5f);
  EXPECT_FLOAT_EQ(m.turn, -12);
  mnw.map_type = MAP_PROFILE;
  ASSERT_TRUE(map_symbol(1, 3, 0, &m));
  EXPECT_FLOAT_EQ(m.t0, 113);
  EXPECT_FLOAT_EQ(m.turn, 0);
  // A marker beacon lies along its course.
  nav_hdng[7] = 57;
  ASSERT_TRUE(map_symbol(1, 8, 7, &m));
  EXPECT_FLOAT_EQ(m.turn, 57);
  EXPECT_FLOAT_EQ(m.half_w, 15);
  // The same code means different things for navaids and objects.
  ASSERT_TRUE(map_symbol(0, 2, 0, &m));
  EXPECT_FLOAT_EQ(m.s0, 163);
  ASSERT_TRUE(map_symbol(1, 2, 0, &m));
  EXPECT_FLOAT_EQ(m.s0, 148);
  EXPECT_FLOAT_EQ(m.t0, 128);
  // Every navaid the profile map passes has a picture or a feather.
  for (int code : {2, 3, 6, 7, 8, 9, 12}) EXPECT_TRUE(map_symbol(1, code, 0, &m)) << code;
  for (int code : {4, 5}) EXPECT_FALSE(map_symbol(1, code, 0, &m)) << code;
  EXPECT_FALSE(map_symbol(0, 55, 0, &m));
  EXPECT_FALSE(map_symbol(1, 97, 0, &m));
}

TEST(MapSymbols, ACodeWithoutASymbolIsFatal)
{
  EXPECT_EXIT(
      {
        mnw.map_type = MAP_CHART;
        plot_thing(100, 100, 61, 0, 55, 0);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_NE(error_out().find("Bad thing type!"), std::string::npos);
}

TEST(MapScales, TicksEveryTenMilesAtZoomOneAndThreeAtZoomFour)
{
  // 5.5 units a nautical mile: the 180 nm and 120 nm places still lie in
  // the rectangle, so a tick there would show.
  KL_init_constants();
  empty_chart(10, 10, 1020, 760, 5.5f / con.nmtomtrs, 1);
  plot_2d_map(0);
  EXPECT_EQ(dark_runs(true, px_y(18), px_x(18), px_x(1019)), 17);
  EXPECT_EQ(dark_runs(false, px_x(18), px_y(18), px_y(759)), 11);
  const float per_nm = con.nmtomtrs * mnw.map_scale;
  EXPECT_TRUE(dark(read_px(px_x(10 + 10 * per_nm), px_y(17))));
  EXPECT_TRUE(dark(read_px(px_x(10 + 170 * per_nm), px_y(17))));

  empty_chart(10, 10, 1020, 760, 4 * 5.5f / con.nmtomtrs, 4);
  plot_2d_map(0);
  const float per4 = con.nmtomtrs * mnw.map_scale;
  for (int d : {3, 6, 9, 12}) EXPECT_TRUE(dark(read_px(px_x(10 + d * per4), px_y(17)))) << d;
  for (int d : {10, 20}) EXPECT_FALSE(dark(read_px(px_x(10 + d * per4), px_y(17)))) << d;
}

TEST(MapPath, TheFirstRecordNeverJoinsTheLast)
{
  KL_init_constants();
  empty_chart(0, 0, 1024, 768, 1, 1);
  mnw.map_os_x = 0, mnw.map_os_z = 0;
  mnw.map_scale = 1;   // a metre a unit: x across, -z up
  for (int k = 0; k < REPLAY_RECORDS; k++) {
    pat.snap[k].net_time = 1;
    pat.snap[k].pln_loc[0] = -5000;   // off the screen
    pat.snap[k].pln_loc[2] = -300;
  }
  auto at = [](int k, float x, float y) {
    pat.snap[k].pln_loc[0] = x;
    pat.snap[k].pln_loc[2] = -y;
  };
  at(8999, 100, 100);
  at(0, 700, 500);
  at(1, 700, 200);
  at(2, 900, 200);
  // Two frames: the second frame's first record follows the first frame's
  // last one.
  plot_2d_map(0);
  plot_2d_map(0);
  EXPECT_TRUE(path_colour(read_px(px_x(800), px_y(200))));   // records 1 to 2
  EXPECT_TRUE(path_colour(read_px(px_x(700), px_y(350))) ||
              path_colour(read_px(px_x(701), px_y(350))));    // records 0 to 1
  for (float t : {0.25f, 0.5f, 0.75f}) {
    const float x = 100 + t * 600, y = 100 + t * 400;
    bool any = false;
    for (int dx = -2; dx <= 2; dx++)
      for (int dy = -2; dy <= 2; dy++) any |= path_colour(read_px(px_x(x) + dx, px_y(y) + dy));
    EXPECT_FALSE(any) << "between records 8999 and 0 at " << t;
  }
  // A record without a time leaves a gap.
  pat.snap[2].net_time = 0;
  clear_frame(0.6f, 0.6f, 0.6f);
  plot_2d_map(0);
  EXPECT_FALSE(path_colour(read_px(px_x(800), px_y(200))));
}

namespace {

// The rectangle's pixels in a box round (x, y) program units.
std::vector<rgb_px> box_pixels(float x, float y, int half)
{
  std::vector<rgb_px> all;
  for (int dy = -half; dy <= half; dy++)
    for (int dx = -half; dx <= half; dx++) all.push_back(read_px(px_x(x) + dx, px_y(y) + dy));
  return all;
}
bool same(const std::vector<rgb_px>& a, const std::vector<rgb_px>& b)
{
  for (size_t k = 0; k < a.size() && k < b.size(); k++)
    if (a[k].r != b[k].r || a[k].g != b[k].g || a[k].b != b[k].b) return false;
  return a.size() == b.size();
}

}  // namespace

// The region's tables end at their last indexes: the fix at the last index
// is drawn, as the last navaid is, and line records past a table's last
// index (left over from an earlier region) never are.
TEST(MapLastRecords, TheLastFixShowsAndStaleLineRecordsDoNot)
{
  KL_init_constants();
  env.lat_sou = 34, env.lon_wes = -118;
  float fx, fy, fz;
  xyz_with_latlonel(&fx, &fy, &fz, 34.5, -117.5, 0);
  auto chart = [&](int type) {
    empty_chart(10, 10, 1020, 760, 1, 6);   // zoom 6: fixes and lines on
    mnw.map_type = type;
    mnw.map_os_x = fx - 500, mnw.map_os_z = fz + 370;   // the fix at (510, 380)
    mnw.road_max = mnw.trail_max = mnw.railroad_max = mnw.powerline_max = mnw.taxiline_max =
        mnw.river_max = -1;
  };
  const int last = 4;
  fix_lat[last] = 34.5f, fix_lon[last] = -117.5f;
  snprintf(fix_name[last], FIX_NAME_LEN, "LASTF");
  struct Case {
    int max, inreg;
    bool shown;
  } cases[] = {{last, 0, false}, {last, 1, true}, {last - 1, 1, false}};
  chart(MAP_CHART);
  plot_2d_map(0);
  const std::vector<rgb_px> bare = box_pixels(510, 380, 16);
  for (const Case& c : cases) {
    chart(MAP_CHART);
    fix_wrl_max = c.max;
    fix_inreg[last] = (char)c.inreg;
    plot_2d_map(0);
    EXPECT_EQ(!same(box_pixels(510, 380, 16), bare), c.shown) << "last " << c.max << " in region " << c.inreg;
  }
  fix_wrl_max = -1;

  // Roads: records 0..2 across the middle, then a stale strip above.
  for (int k = 0; k < 6; k++) {
    float* r = geo_roads[k];
    memset(r, 0, sizeof geo_roads[k]);
    const float x = mnw.map_os_x + 200 + 200 * (float)(k % 3);
    const float z = mnw.map_os_z + (k < 3 ? -300 : -600);   // map y 310 and 610
    r[0] = r[3] = x;
    r[2] = z - 5, r[5] = z + 5;
    r[8] = k % 3 == 2 ? -999 : 1;
  }
  chart(MAP_HEIGHTS);
  plot_2d_map(0);
  const std::vector<rgb_px> no_roads_mid = box_pixels(310, 310, 3), no_roads_top = box_pixels(310, 610, 3);
  chart(MAP_HEIGHTS);
  mnw.road_max = 2;
  plot_2d_map(0);
  EXPECT_FALSE(same(box_pixels(310, 310, 3), no_roads_mid)) << "the region's own road";
  EXPECT_TRUE(same(box_pixels(310, 610, 3), no_roads_top)) << "records past the last index";
  chart(MAP_HEIGHTS);
  mnw.road_max = 5;
  plot_2d_map(0);
  EXPECT_FALSE(same(box_pixels(310, 610, 3), no_roads_top)) << "within the last index";
  mnw.road_max = -1;
}

// ---------------------------------------------------------------------------
// The default region
// ---------------------------------------------------------------------------

namespace {

int ksbd = -1;

void load_default_region()
{
  static bool done = false;
  if (done) return;
  done = true;
  KL_init_constants();
  init_gen_values();
  mnw.planet = 0;
  read_aptnavfix_dat();
  for (int a = 0; a <= apt_wrl_max && a < APT_WRL_CAP; a++)
    if (!strcmp(apt_id[a], "KSBD")) ksbd = a;
  if (ksbd < 0) return;
  const int r = apt_lo_ind[ksbd];
  env.lat_sou = (float)intround(rwy_lat[r] - lat_secs_os[0]);
  env.lon_wes = (float)intround(rwy_lon[r] - lon_secs_os[0]);
  load_region(1, "init");
}

// A single window pixel set to green over the ground, before the chart.
struct ground_mark {
  int x, y;
};

// The chart in style 402 over the map screen's rectangle with KSBD's first
// runway's centre in the middle.
void chart_round_ksbd(float zoom, float bg_r = 0, float bg_g = 0, float bg_b = 0,
                      const ground_mark* mark = nullptr)
{
  load_plane_picture();
  clear_frame(bg_r, bg_g, bg_b);
  if (mark) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(mark->x, mark->y, 1, 1);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  mnw.top_win = 1;
  mnw.map_type = MAP_CHART;
  mnw.map_bound_x1 = 20, mnw.map_bound_y1 = 20, mnw.map_bound_x2 = 1004, mnw.map_bound_y2 = 748;
  mnw.map_zoom = zoom;
  mnw.map_scale = (mnw.map_bound_x2 - mnw.map_bound_x1) / (mnw.hix - mnw.lox) * zoom;
  const int r = apt_lo_ind[ksbd];
  float x, y, z;
  xyz_with_latlonel(&x, &y, &z, rwy_lat[r], rwy_lon[r], apt_h[ksbd]);
  mnw.map_os_x = x - 512 / mnw.map_scale + mnw.map_bound_x1 / mnw.map_scale;
  mnw.map_os_z = z + (384 - mnw.map_bound_y1) / mnw.map_scale;
  memset(&pat, 0, sizeof pat);
  flt[0].x = mnw.lox - 1e6, flt[0].z = 0;
  plot_2d_map(0);
}

// Program-unit place of the point `along` metres ahead of and `across`
// metres right of runway r's centre, worked from its record.
void runway_point(int r, float along, float across, float* ux, float* uy)
{
  float cx, cy, cz;
  xyz_with_latlonel(&cx, &cy, &cz, rwy_lat[r], rwy_lon[r], apt_h[ksbd]);
  const float psi = (rwy_hdng[r] + z_north_os(rwy_lat[r], rwy_lon[r])) * con.degtorad;
  // Ahead is (sin, -cos) in (x, z), right is (cos, sin).
  const float x = cx + along * sinf(psi) + across * cosf(psi);
  const float z = cz - along * cosf(psi) + across * sinf(psi);
  *ux = mnw.map_bound_x1 + (x - mnw.map_os_x) * mnw.map_scale;
  *uy = mnw.map_bound_y1 - (z - mnw.map_os_z) * mnw.map_scale;
}

}  // namespace

TEST(MapDefaultRegion, SanBernardinoIsItsSymbolFarOutAndItsRunwayCloseIn)
{
  load_default_region();
  ASSERT_GE(ksbd, 0);
  const int r = apt_lo_ind[ksbd];
  ASSERT_GT(rwy_len[r], 2000);

  // Zoom 1 and 4: the airport symbol on its first runway's centre; at 4
  // its name below.
  for (float zoom : {1.0f, 4.0f}) {
    chart_round_ksbd(zoom);
    float x, y;
    runway_point(r, 0, 0, &x, &y);
    EXPECT_NEAR(x, 512, 0.5f);
    EXPECT_NEAR(y, 384, 0.5f);
    EXPECT_TRUE(airport_blue_near(x, y)) << "zoom " << zoom;
    // Not the runway: its ends at zoom 4 lie well outside the symbol.
    if (zoom == 4) {
      runway_point(r, 0.45f * rwy_len[r], 0, &x, &y);
      EXPECT_FALSE(airport_blue_near(x, y));
    }
  }
  // Zoom 8 and 40: the outline from the runway record.  Along the centre
  // line the runway is drawn to its ends and no farther; at 40 it is wide
  // enough to test its sides.
  for (float zoom : {8.0f, 40.0f}) {
    chart_round_ksbd(zoom);
    for (float t : {-0.45f, -0.2f, 0.0f, 0.3f, 0.45f}) {
      float x, y;
      runway_point(r, t * rwy_len[r], 0, &x, &y);
      EXPECT_TRUE(airport_blue_near(x, y)) << "zoom " << zoom << " along " << t;
    }
    for (float t : {-0.6f, 0.6f}) {
      float x, y;
      runway_point(r, t * rwy_len[r], 0, &x, &y);
      EXPECT_FALSE(airport_blue_near(x, y)) << "zoom " << zoom << " beyond the end " << t;
    }
  }
  const float w = rwy_width[r] / 2;
  for (float across : {-0.5f * w, 0.5f * w}) {
    float x, y;
    runway_point(r, 0.25f * rwy_len[r], across, &x, &y);
    EXPECT_TRUE(airport_blue_near(x, y)) << across;
  }
  for (float across : {-2.5f * w, 2.5f * w}) {
    float x, y;
    runway_point(r, 0.25f * rwy_len[r], across, &x, &y);
    EXPECT_FALSE(airport_blue_near(x, y)) << across;
  }
}

namespace {

// The map rectangle's pixels as drawn.
std::vector<rgb_px> map_pixels()
{
  std::vector<rgb_px> all;
  for (int y = px_y(mnw.map_bound_y1) + 1; y < px_y(mnw.map_bound_y2); y += 3)
    for (int x = px_x(mnw.map_bound_x1) + 1; x < px_x(mnw.map_bound_x2); x += 3) all.push_back(read_px(x, y));
  return all;
}
bool same_pixels(const std::vector<rgb_px>& a, const std::vector<rgb_px>& b)
{
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); k++)
    if (a[k].r != b[k].r || a[k].g != b[k].g || a[k].b != b[k].b) return false;
  return true;
}

}  // namespace

// A frame like the one before shows the same picture, byte for byte, and a
// change of the terrain, the zoom or what lies under the map shows at once.
TEST(MapDefaultRegion, AStillMapRepeatsItsPictureAndShowsEveryChangeAtOnce)
{
  load_default_region();
  ASSERT_GE(ksbd, 0);
  chart_round_ksbd(1);
  const std::vector<rgb_px> first = map_pixels();
  chart_round_ksbd(1);
  EXPECT_TRUE(same_pixels(map_pixels(), first));

  // A block of land round the middle made water.
  const int p = mnw.planet == 1 ? 1 : 0;
  const int ic = regn_imax[p] / 2, jc = regn_jmax[p] / 2;
  std::vector<int> keep;
  for (int i = ic - 20; i <= ic + 20; i++)
    for (int j = jc - 20; j <= jc + 20; j++) keep.push_back(landuse[i][j]), landuse[i][j] = LANDUSE_WATER;
  chart_round_ksbd(1);
  const std::vector<rgb_px> wet = map_pixels();
  // The middle of the block, from the node's own place on the map.
  const float ux = ret_x(planexyz[ic][jc][0]), uy = ret_y(planexyz[ic][jc][2]);
  const rgb_px mid = read_px(px_x(ux), px_y(uy));
  size_t k = 0;
  for (int i = ic - 20; i <= ic + 20; i++)
    for (int j = jc - 20; j <= jc + 20; j++) landuse[i][j] = keep[k++];
  EXPECT_FALSE(same_pixels(wet, first));
  EXPECT_TRUE(px_near(mid, (int)lroundf(col_rgb[66][0] * rgb_gload * 255), (int)lroundf(col_rgb[66][1] * rgb_gload * 255),
                      (int)lroundf(col_rgb[66][2] * rgb_gload * 255), 40) ||
              px_near(mid, (int)lroundf(col_rgb[68][0] * rgb_gload * 255), (int)lroundf(col_rgb[68][1] * rgb_gload * 255),
                      (int)lroundf(col_rgb[68][2] * rgb_gload * 255), 40))
      << (int)mid.r << "," << (int)mid.g << "," << (int)mid.b;
  chart_round_ksbd(1);
  EXPECT_TRUE(same_pixels(map_pixels(), first)) << "the land back";

  // The light on a block of cells, the land's colour and a node's place,
  // each after a frame like the first.
  std::vector<float> keep_n;
  for (int i = ic - 20; i <= ic + 20; i++)
    for (int j = jc - 20; j <= jc + 20; j++)
      for (int a = 0; a < 3; a++) keep_n.push_back(planenrml[i][j][a]), planenrml[i][j][a] = a == 1 ? -1.0f : 0.0f;
  chart_round_ksbd(1);
  EXPECT_FALSE(same_pixels(map_pixels(), first)) << "the cells turned from the light";
  k = 0;
  for (int i = ic - 20; i <= ic + 20; i++)
    for (int j = jc - 20; j <= jc + 20; j++)
      for (int a = 0; a < 3; a++) planenrml[i][j][a] = keep_n[k++];
  chart_round_ksbd(1);
  EXPECT_TRUE(same_pixels(map_pixels(), first)) << "the light back";

  const float land = col_rgb[62][1];
  col_rgb[62][1] = land * 0.5f;
  chart_round_ksbd(1);
  // Not only the label boxes of that colour: the land itself.
  const std::vector<rgb_px> recoloured = map_pixels();
  size_t changed = 0;
  for (size_t q = 0; q < recoloured.size() && q < first.size(); q++) changed += recoloured[q].g != first[q].g;
  EXPECT_GT(changed, first.size() / 4) << "another land colour";
  col_rgb[62][1] = land;
  chart_round_ksbd(1);
  EXPECT_TRUE(same_pixels(map_pixels(), first)) << "the colour back";

  const float node_x = planexyz[ic][jc][0];
  planexyz[ic][jc][0] += 3000;
  chart_round_ksbd(1);
  EXPECT_FALSE(same_pixels(map_pixels(), first)) << "a node moved";
  planexyz[ic][jc][0] = node_x;
  chart_round_ksbd(1);
  EXPECT_TRUE(same_pixels(map_pixels(), first)) << "the node back";

  // Another zoom, then back; a different background under the map.
  chart_round_ksbd(4);
  EXPECT_FALSE(same_pixels(map_pixels(), first));
  chart_round_ksbd(1);
  EXPECT_TRUE(same_pixels(map_pixels(), first));
  // Over another ground: the new ground wherever none was drawn.
  chart_round_ksbd(1, 1, 0, 1);
  const std::vector<rgb_px> light = map_pixels();
  chart_round_ksbd(1, 0, 1, 1);
  const std::vector<rgb_px> grey = map_pixels();
  ASSERT_EQ(grey.size(), light.size());
  int bare = 0;
  for (size_t q = 0; q < light.size(); q++) {
    const rgb_px a = light[q], b = grey[q];
    if (!px_near(a, 255, 0, 255, 1)) continue;
    bare++;
    EXPECT_TRUE(px_near(b, 0, 255, 255, 1)) << q << ": " << (int)b.r << "," << (int)b.g << "," << (int)b.b;
  }
  EXPECT_GT(bare, 0) << "some ground shows beside the region";
}

namespace {

// Every pixel of the map rectangle, bottom row first.
std::vector<rgb_px> whole_map()
{
  const int x0 = px_x(mnw.map_bound_x1), y0 = px_y(mnw.map_bound_y1);
  const int w = px_x(mnw.map_bound_x2) - x0, h = px_y(mnw.map_bound_y2) - y0;
  std::vector<unsigned char> raw((size_t)w * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x0, y0, w, h, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
  std::vector<rgb_px> out((size_t)w * h);
  for (size_t k = 0; k < out.size(); k++) out[k] = {raw[3 * k], raw[3 * k + 1], raw[3 * k + 2]};
  return out;
}

}  // namespace

// A still map puts its kept picture back only while what lies under it is
// as it was wherever the terrain leaves it showing: a mark under a pixel
// the terrain covers stays hidden, one beside the region shows at once.
TEST(MapDefaultRegion, AMarkUnderTheMapShowsOnlyWhereNoTerrainCoversIt)
{
  load_default_region();
  ASSERT_GE(ksbd, 0);
  chart_round_ksbd(1, 1, 0, 1);
  const std::vector<rgb_px> plain = whole_map();
  const int x0 = px_x(mnw.map_bound_x1), y0 = px_y(mnw.map_bound_y1);
  const int w = px_x(mnw.map_bound_x2) - x0;
  // A bare pixel (the ground's magenta) and a covered one far from it, each
  // away from the rectangle's edges.
  int bare = -1, covered = -1;
  for (size_t k = 0; k < plain.size(); k++) {
    const int x = (int)k % w, y = (int)k / w;
    if (x < 40 || y < 40 || x > w - 40 || y > (int)(plain.size() / w) - 40) continue;
    if (bare < 0 && px_near(plain[k], 255, 0, 255, 1)) bare = (int)k;
    if (covered < 0 && !px_near(plain[k], 255, 0, 255, 40) && !px_near(plain[k], 0, 255, 0, 40)) covered = (int)k;
  }
  ASSERT_GE(bare, 0);
  ASSERT_GE(covered, 0);
  chart_round_ksbd(1, 1, 0, 1);
  EXPECT_TRUE(same_pixels(whole_map(), plain)) << "a still map";

  const ground_mark under_terrain{x0 + covered % w, y0 + covered / w};
  chart_round_ksbd(1, 1, 0, 1, &under_terrain);
  EXPECT_TRUE(same_pixels(whole_map(), plain)) << "a mark under the terrain";

  const ground_mark beside{x0 + bare % w, y0 + bare / w};
  chart_round_ksbd(1, 1, 0, 1, &beside);
  const std::vector<rgb_px> marked = whole_map();
  EXPECT_TRUE(px_near(marked[(size_t)bare], 0, 255, 0, 1));
  size_t changed = 0;
  for (size_t k = 0; k < marked.size(); k++) changed += marked[k].r != plain[k].r || marked[k].g != plain[k].g || marked[k].b != plain[k].b;
  EXPECT_EQ(changed, 1u) << "only the mark beside the region";

  chart_round_ksbd(1, 1, 0, 1);
  EXPECT_TRUE(same_pixels(whole_map(), plain)) << "the mark gone";
}

// Ground no scenery tile was found for stands in the world as sea, but the
// chart shows it as unknown ground, in a grey that is neither its sea nor
// its land; where the tiles were read, nothing is unknown.
TEST(MapDefaultRegion, GroundWithoutATileIsUnknownNotSea)
{
  load_default_region();
  ASSERT_GE(ksbd, 0);
  const int p = mnw.planet == 1 ? 1 : 0;
  int unknown = 0;
  for (int i = 0; i <= regn_imax[p]; i++)
    for (int j = 0; j <= regn_jmax[p]; j++) unknown += node_no_tile[i][j];
  EXPECT_EQ(unknown, 0) << "every square of the default region has its tile";

  for (int type : {MAP_FLAT, MAP_CHART, MAP_GREY, MAP_HEIGHTS}) {
    SCOPED_TRACE(type);
    chart_round_ksbd(1);
    mnw.map_type = type;
    plot_2d_map(0);
    // A sea cell well out from the shore, inside the chart: its centre
    // placed on the chart as the runway points are.
    auto on_chart = [](int i, int j, float* ux, float* uy) {
      const float x = 0.5f * (planexyz[i][j][0] + planexyz[i + 1][j + 1][0]);
      const float z = 0.5f * (planexyz[i][j][2] + planexyz[i + 1][j + 1][2]);
      *ux = mnw.map_bound_x1 + (x - mnw.map_os_x) * mnw.map_scale;
      *uy = mnw.map_bound_y1 - (z - mnw.map_os_z) * mnw.map_scale;
    };
    int si = -1, sj = -1;
    float cx = 0, cy = 0;
    for (int i = 10; i < regn_imax[p] - 10 && si < 0; i++)
      for (int j = 10; j < regn_jmax[p] - 10 && si < 0; j++) {
        bool open_sea = true;
        for (int a = -4; a <= 4 && open_sea; a++)
          for (int b = -4; b <= 4 && open_sea; b++) open_sea = poly_is_wet(i + a, j + b);
        float x, y;
        on_chart(i, j, &x, &y);
        if (open_sea && x > mnw.map_bound_x1 + 30 && x < mnw.map_bound_x2 - 30 && y > mnw.map_bound_y1 + 30 &&
            y < mnw.map_bound_y2 - 30)
          si = i, sj = j, cx = x, cy = y;
      }
    ASSERT_GE(si, 0) << "no open sea on the chart";
    const rgb_px sea = read_px(px_x(cx), px_y(cy));
    for (int a = -3; a <= 4; a++)
      for (int b = -3; b <= 4; b++) node_no_tile[si + a][sj + b] = 1;
    plot_2d_map(0);
    const rgb_px shown = read_px(px_x(cx), px_y(cy));
    for (int a = -3; a <= 4; a++)
      for (int b = -3; b <= 4; b++) node_no_tile[si + a][sj + b] = 0;
    EXPECT_FALSE(px_near(shown, sea.r, sea.g, sea.b, 8)) << "still drawn as the sea";
    EXPECT_TRUE(abs(shown.r - shown.g) <= 3 && abs(shown.g - shown.b) <= 3) << "a grey";
    EXPECT_NEAR(shown.r, 0.4 * 255 * rgb_gload, 16) << "unknown ground's grey";
  }
}
