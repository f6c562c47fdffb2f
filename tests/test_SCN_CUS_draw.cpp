// The custom and auto-generated scenery: which spec entries each density
// level visits, cells that mirror each other, airport cells, the choice
// among alternative definitions, the light codes, the film frames, solid
// surfaces of turned objects, the road cars' motion, and objects, their
// flashing lights and the movie screen seen in the window.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_MAP_PLOT.h"
#include "KL_MAP_TEX.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_scn.h"
#include "SCN_CARS.h"
#include "SCN_CUS-SPEC.h"
#include "SCN_START.h"
#include "test_KL_GRAPH_util.h"

namespace {

const float kD2R = 0.017453292519943295f;
const int kUse = 20, kRow = 11;   // the land-use code of the test cells and its spec row

void open_cone(float L)
{
  mnw.lox = mnw.loz = -L;
  mnw.hix = mnw.hiz = L;
  x0_cone = -L, z0_cone = L;
  x1_cone = -L, z1_cone = -L;
  x2_cone = L, z2_cone = -L;
  x3_cone = L, z3_cone = L;
  set_cone(0);
}

void load_plain(int slot, int r, int g, int b)
{
  std::vector<unsigned char> px(8 * 8 * 4);
  for (size_t k = 0; k < px.size(); k += 4)
    px[k] = (unsigned char)r, px[k + 1] = (unsigned char)g, px[k + 2] = (unsigned char)b, px[k + 3] = 255;
  OGL_load_tex("test plain", slot, 0, GL_RGBA, 8, 8, px.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

bool project(const float* p, float* wx, float* wy)
{
  GLdouble mv[16], pr[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  double e[4], c[4];
  for (int r = 0; r < 4; r++) e[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r];
  for (int r = 0; r < 4; r++) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
  if (c[3] <= 0) return false;
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  *wx = (float)(vp[0] + (c[0] / c[3] + 1) / 2 * vp[2]);
  *wy = (float)(vp[1] + (c[1] / c[3] + 1) / 2 * vp[3]);
  return true;
}

// Node (i, j) of the test grid: 100 m cells, x east from -2000, z north
// from +2000, flat at 20 m.
float node_x(int i) { return -2000.0f + 100.0f * (float)i; }
float node_z(int j) { return 2000.0f - 100.0f * (float)j; }

// A world point of object-local (ox, oz) for an object at (x, z) turned
// by psi degrees clockwise seen from above: its right (local +x) points to
// (cos psi, sin psi) and its back (local +z) to (-sin psi, cos psi).
void local_to_world(float x, float z, float psi, float ox, float oz, float* wx, float* wz)
{
  const float s = sinf(psi * kD2R), c = cosf(psi * kD2R);
  *wx = x + ox * c - oz * s;
  *wz = z + ox * s + oz * c;
}

// Definition d: one quad of type `type` spanning x0..x1, z0..z1 at height
// top, corners A (x0, z1), B (x0, z0), C (x1, z1), D (x1, z0): drawn A, B,
// D, C it runs clockwise seen from above.
void make_quad_def(int d, int type, float x0, float x1, float z0, float z1, float top, int tex = 0)
{
  const int k = d;   // one element per definition, same index
  mnw.obj_max = std::max(mnw.obj_max, d);
  mnw.pol_max = std::max(mnw.pol_max, k);
  obj_lo_ind[d] = obj_hi_ind[d] = k;
  obj_has_poly[d] = 1;
  obj_has_strip[d] = obj_has_line[d] = obj_has_point[d] = 0;
  obj_tex1[d] = tex, obj_tex2[d] = tex;
  pol_typ[k] = type;
  const float A[3] = {x0, top, z1}, B[3] = {x0, top, z0}, C[3] = {x1, top, z1}, D[3] = {x1, top, z0};
  memcpy(pol_xyz[k][0][0], A, sizeof A);
  memcpy(pol_xyz[k][0][1], B, sizeof B);
  memcpy(pol_xyz[k][1][0], C, sizeof C);
  memcpy(pol_xyz[k][1][1], D, sizeof D);
  for (int p = 0; p < 2; p++)
    for (int s = 0; s < 2; s++) pol_st[k][p][s][0] = (float)p, pol_st[k][p][s][1] = (float)s;
  pol_nrm_rgb[k][0][0] = 0, pol_nrm_rgb[k][0][1] = 1, pol_nrm_rgb[k][0][2] = 0;
}

class Scenery : public ::testing::Test {
 protected:
  void SetUp() override
  {
    KL_init_constants();
    reset_object_tables();
    clear_region_tables();
    open_cone(1e6f);
    memset(ter_inrange, 0, sizeof ter_inrange);
    memset(is_apt, 0, sizeof is_apt);
    for (int i = 0; i < 40; i++)
      for (int j = 0; j < 40; j++) {
        planexyz[i][j][0] = node_x(i), planexyz[i][j][1] = 20, planexyz[i][j][2] = node_z(j);
        landuse[i][j] = kUse;
        PLOT_planetex[i][j] = kRow;
      }
    con.tex_of_use[kUse] = kRow;
    memset(&spe, 0, sizeof spe);
    // A known table of ratios: entry n holds the fraction of n times the
    // golden ratio.
    for (int n = 0; n < 1000; n++) rand_rat[n] = (float)fmod(n * 0.6180339887, 1.0);
    mnw.i1_plot = mnw.j1_plot = 0;
    mnw.i2_plot = mnw.j2_plot = 39;
    mnw.ic_plot = mnw.jc_plot = 20;
    set.agdist = 20;
    set.drawobs = 0;
    set.aglevel = 5;
    scn.lite_rat_on = 0;
    mnw.prd = 0.05f;
    mnw.puff05 = 0;
    con.view_xyz[0] = 0, con.view_xyz[1] = 300, con.view_xyz[2] = 0;
    env.local_y_vp = 20;
    env.over_obs = 0, env.obj_y_top = -9999, env.surf_tex = 49;
    flt[0].x = flt[0].z = 1e7f;   // far from every surface
    for (int slot = 198; slot <= 204; slot++) load_plain(slot, 90, 140, 60);
    car_reset();
  }
  void TearDown() override
  {
    memset(ter_inrange, 0, sizeof ter_inrange);
    clear_region_tables();
  }
  // Parked cars of the row: n entries at chance `chance`, entry k at
  // ratio (0.05 + 0.06 k, 0.9 - 0.05 k).
  static void parked_cars(int n, float chance)
  {
    spe.car_max[kRow] = n;
    for (int k = 0; k < n; k++) {
      spe.car_rat_x[kRow][k] = 0.05f + 0.06f * (float)k;
      spe.car_rat_z[kRow][k] = 0.9f - 0.05f * (float)k;
      spe.car_chance[kRow][k] = chance;
      spe.car_psi[kRow][k] = 10.0f * (float)k;
    }
  }
  // The entries of the row whose cars stand in cell (i, j), from their
  // places in the frame's car table.
  static std::set<int> entries_in_cell(int i, int j)
  {
    std::set<int> out;
    for (int c = 0; c < car_max_index; c++) {
      if (car_moving[c]) continue;
      const float rx = (car_xyzpsidissqr[c][0] - node_x(i)) / 100.0f;
      const float rz = (car_xyzpsidissqr[c][2] - node_z(j)) / -100.0f;
      if (rx < 0 || rx > 1 || rz < 0 || rz > 1) continue;
      const int k = (int)lroundf((rx - 0.05f) / 0.06f);
      EXPECT_NEAR(rz, 0.9f - 0.05f * (float)k, 1e-3) << "a car off its entry";
      out.insert(k);
    }
    return out;
  }
  static void frame()
  {
    car_reset();
    plot_cus_spec();
  }
};

}  // namespace

// Level 5 visits every entry, level 1 entries 0, 5, 10 ..., level 0 none;
// road cars move only while a level is set.
TEST_F(Scenery, TheDensityLevelPicksTheEntries)
{
  parked_cars(12, 1.0f);
  spe.roa_max[kRow] = 2;
  spe.roa_rat_x[kRow][0] = 0.2f, spe.roa_rat_z[kRow][0] = 0.5f, spe.roa_sp1[kRow][0] = 1;
  spe.roa_rat_x[kRow][1] = 0.8f, spe.roa_rat_z[kRow][1] = 0.5f, spe.roa_sp1[kRow][1] = 0;
  spe.act_road[kRow][0] = 0, spe.act_ratio[kRow][0] = 0.5f;
  spe.act_road[kRow][1] = 1, spe.act_ratio[kRow][1] = 0.5f;
  ter_inrange[20][21] = 1;
  struct Case {
    int level;
    std::set<int> entries;
    int road_cars;
  } cases[] = {
      {5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 2},
      {3, {0, 3, 6, 9}, 1},
      {1, {0, 5, 10}, 1},
      {0, {}, 0},
  };
  for (const Case& c : cases) {
    set.aglevel = c.level;
    const float t0 = spe.act_ratio[kRow][0];
    frame();
    EXPECT_EQ(entries_in_cell(20, 21), c.entries) << "level " << c.level;
    int moving = 0;
    for (int k = 0; k < car_max_index; k++) moving += car_moving[k];
    EXPECT_EQ(moving, c.road_cars) << "level " << c.level;
    if (c.level) {
      EXPECT_GT(spe.act_ratio[kRow][0], t0) << "level " << c.level;
    } else {
      EXPECT_EQ(spe.act_ratio[kRow][0], t0) << "frozen at level 0";
    }
  }
}

// Cells (i, j) and (j, i) draw the same ratios, so they hold the same
// items; a cell of another product holds others.  Cells the terrain did
// not draw and border cells hold none.
TEST_F(Scenery, MirroredCellsHoldTheSameItems)
{
  parked_cars(14, 0.5f);
  const std::pair<int, int> cells[] = {{13, 17}, {17, 13}, {14, 17}, {18, 18}, {19, 18}};
  for (const auto& c : cells) ter_inrange[c.first][c.second] = 1;
  PLOT_planetex[19][18] = CELL_BORDER;
  frame();
  const std::set<int> a = entries_in_cell(13, 17), b = entries_in_cell(17, 13), o = entries_in_cell(14, 17);
  EXPECT_FALSE(a.empty());
  EXPECT_LT(a.size(), 14u) << "a chance of one half leaves some out";
  EXPECT_EQ(a, b);
  EXPECT_NE(a, o);
  // Each entry is placed exactly when its ratio is below its chance.
  for (int k = 0; k < 14; k++) EXPECT_EQ(a.count(k) == 1, rand_rat[(13 * 17 + k) % 1000] < 0.5f) << k;
  EXPECT_FALSE(entries_in_cell(18, 18).empty());
  EXPECT_TRUE(entries_in_cell(19, 18).empty()) << "a border cell";
  EXPECT_TRUE(entries_in_cell(20, 20).empty()) << "a cell the terrain did not draw";
}

// An object entry shows obj_index1 .. obj_index2, chosen by the ratio that
// also decides its chance; on an airport cell objects still stand, but no
// cars.  Each definition's solid roof at its own height tells which one
// stands under the aircraft.
TEST_F(Scenery, AirportCellsKeepObjectsAndTheRatioPicksTheDefinition)
{
  for (int d = 5; d <= 7; d++) make_quad_def(d, POL_QUAD_SOLID, -30, 30, -30, 30, (float)d);
  spe.obj_max[kRow] = 1;
  spe.obj_rat_x[kRow][0] = spe.obj_rat_z[kRow][0] = 0.5f;
  spe.obj_chance[kRow][0] = 0.9f;
  spe.obj_index1[kRow][0] = 5, spe.obj_index2[kRow][0] = 7;
  parked_cars(3, 1.0f);
  struct Case {
    float r;
    int airport;
    float top;   // m above the ground of 20; 0 no object
  } cases[] = {{0.1f, 0, 5}, {0.5f, 0, 6}, {0.8f, 1, 7}, {0.95f, 0, 0}, {0.2f, 1, 5}};
  const int i = 22, j = 16;
  ter_inrange[i][j] = 1;
  for (const Case& c : cases) {
    rand_rat[(i * j) % 1000] = c.r;
    is_apt[i][j] = (char)c.airport;
    flt[0].x = node_x(i) + 50, flt[0].z = node_z(j) - 50;   // over the cell's centre
    env.over_obs = 0, env.obj_y_top = -9999;
    frame();
    if (c.top > 0) {
      EXPECT_EQ(env.over_obs, 1) << c.r;
      EXPECT_FLOAT_EQ(env.obj_y_top, 20 + c.top) << c.r;
    } else {
      EXPECT_EQ(env.over_obs, 0) << c.r;
    }
    EXPECT_EQ(entries_in_cell(i, j).empty(), c.airport == 1) << "cars " << c.r << " " << c.airport;
  }
}

// Light codes: a flashing light shows one frame in ten at 10 frames a
// second, in its colour negated; the strobe likewise in white; the pulse
// is red; the traffic light steps green, yellow, red by the whole second.
TEST(LightCodes, FlashStrobeTrafficAndSteady)
{
  for (float z : {0.0f, 3.0f}) {
    int lit = 0, first = -1;
    for (int f = 0; f < 100; f++) {
      mnw.net_time = 0.1f * (float)f;
      float r = -0.9f, g = -0.9f, b = -0.9f;
      if (set_rgb_from_codes(0, z, &r, &g, &b)) {
        lit++;
        if (first < 0) first = f;
        EXPECT_FLOAT_EQ(r, 0.9f);
        EXPECT_FLOAT_EQ(g, 0.9f);
        EXPECT_FLOAT_EQ(b, 0.9f);
      }
    }
    EXPECT_EQ(lit, 10) << "flash, z " << z;
    EXPECT_EQ(first, z == 0 ? 0 : 7) << "z gives the phase";
  }
  int strobes = 0;
  for (int f = 0; f < 100; f++) {
    mnw.net_time = 0.1f * (float)f;
    float r = 9.8f, g = 9.8f, b = 9.8f;
    const int on = set_rgb_from_codes(2, 0, &r, &g, &b);
    strobes += on;
    EXPECT_FLOAT_EQ(r + g + b, 3) << "white";
  }
  EXPECT_EQ(strobes, 10);

  struct Traffic {
    float t, x;
    float r, g;
  } lights[] = {{0.5f, 0, 0, 1}, {3.9f, 0, 0, 1}, {4.0f, 0, 1, 1}, {5.99f, 0, 1, 1},
                {6.0f, 0, 1, 0}, {9.5f, 0, 1, 0}, {12.5f, 1, 0, 1}, {12.5f, 3.2f, 1, 1},
                {10.2f, 7, 1, 0}};
  for (const Traffic& l : lights) {
    mnw.net_time = l.t;
    float r = 9.7f, g = 9.7f, b = 9.7f;
    EXPECT_EQ(set_rgb_from_codes(l.x, 0, &r, &g, &b), 1);
    EXPECT_EQ(r, l.r) << l.t << " + " << l.x;
    EXPECT_EQ(g, l.g) << l.t << " + " << l.x;
    EXPECT_EQ(b, 0);
  }

  msc.totl_time = 2;
  float r = 9.9f, g = 9.9f, b = 9.9f;
  EXPECT_EQ(set_rgb_from_codes(0.25f, 0, &r, &g, &b), 1);
  EXPECT_NEAR(r, 0.5f + 0.5f * sinf(4 * 2.25f), 1e-5);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  r = 0.3f, g = 0.6f, b = 0.9f;
  EXPECT_EQ(set_rgb_from_codes(5, 5, &r, &g, &b), 1);
  EXPECT_FLOAT_EQ(r, 0.3f);
  EXPECT_FLOAT_EQ(g, 0.6f);
  EXPECT_FLOAT_EQ(b, 0.9f);
}

// Three film frames a second over 35 frames; the rest of each 40-frame
// turn holds the last; a time before the start shows the first.
TEST(Movie, FrameOfTheElapsedTime)
{
  struct Case {
    float t;
    int f;
  } cases[] = {{0, 0},       {1.0f, 3},    {11.3f, 34},  {11.5f, 34}, {12.0f, 34},
               {13.3f, 0},   {13.5f, 1},   {14.0f, 2},   {-1.0f, 0},  {25.0f, 34}};
  for (const Case& c : cases) EXPECT_EQ(movie_frame(c.t), c.f) << c.t;
}

// A solid surface under an object turned 30 degrees carries the aircraft
// where it is drawn: just inside each rotated side, not just outside it,
// nor where it would lie unturned.
TEST_F(Scenery, ASolidSurfaceOfATurnedObject)
{
  make_quad_def(0, POL_QUAD_SOLID, -10, 30, -5, 15, 7);
  const float X = 1000, Y = 50, Z = -2000, psi = 30;
  struct Case {
    float ox, oz;    // object-local point
    bool over;
  } cases[] = {{29.5f, 14.5f, true},  {30.5f, 14.5f, false}, {29.5f, 15.5f, false},
               {-9.5f, -4.5f, true},  {-10.5f, -4.5f, false}, {-9.5f, -5.5f, false},
               {10, 5, true}};
  for (const Case& c : cases) {
    float wx, wz;
    local_to_world(X, Z, psi, c.ox, c.oz, &wx, &wz);
    flt[0].x = wx, flt[0].z = wz;
    env.over_obs = 0, env.obj_y_top = -9999, env.surf_tex = 49;
    plot_an_obj_polys(0, X, Y, Z, psi);
    EXPECT_EQ(env.over_obs, c.over ? 1 : 0) << c.ox << ", " << c.oz;
    if (c.over) {
      EXPECT_FLOAT_EQ(env.obj_y_top, Y + 7);
      EXPECT_EQ(env.surf_tex, 110);
    } else {
      EXPECT_EQ(env.surf_tex, 49);
    }
  }
  // The corner (29.5, 14.5) unturned lies outside the turned surface, and
  // the turn the other way misses it too.
  for (float wrong : {0.0f, -30.0f}) {
    float wx, wz;
    local_to_world(X, Z, wrong, 29.5f, 14.5f, &wx, &wz);
    EXPECT_FALSE(over_solid_surface(0, X, Z, psi, wx, wz)) << wrong;
  }
}

// A road car runs at 15 m/s mid-segment and at a tenth of that at both
// ends, turns at most 45 degrees a second, and moves on to the next
// segment past its end; a loop through two coincident points leaves its
// car where it is.
TEST_F(Scenery, RoadCarsAlongTheirLoops)
{
  spe.roa_max[kRow] = 2;
  spe.roa_rat_x[kRow][0] = 0.2f, spe.roa_rat_z[kRow][0] = 0.5f, spe.roa_sp1[kRow][0] = 1;
  spe.roa_rat_x[kRow][1] = 0.8f, spe.roa_rat_z[kRow][1] = 0.5f, spe.roa_sp1[kRow][1] = 0;
  const float len = 300;   // m: 0.6 of a 500 m cell side
  struct Case {
    float t;
    float speed;   // m/s
  } cases[] = {{0.5f, 15}, {0.9995f, 1.5f}, {0.0005f, 1.5f}, {0.8f, 15 * 0.82f}, {0.1f, 15 * 0.46f}};
  mnw.prd = 0.01f;
  for (const Case& c : cases) {
    spe.act_road[kRow][0] = 0, spe.act_ratio[kRow][0] = c.t, spe.act_psi[kRow][0] = 90;
    advance_road_cars();
    EXPECT_NEAR((spe.act_ratio[kRow][0] - c.t) * len / mnw.prd, c.speed, 0.05f) << c.t;
    EXPECT_NEAR(spe.act_rat_x[kRow][0], 0.2f + 0.6f * c.t, 1e-5) << c.t;
    EXPECT_FLOAT_EQ(spe.act_rat_z[kRow][0], 0.5f);
  }
  // The turn toward the segment's heading (east, 90) is limited.
  spe.act_ratio[kRow][0] = 0.5f, spe.act_psi[kRow][0] = 0;
  mnw.prd = 0.5f;
  advance_road_cars();
  EXPECT_NEAR(spe.act_psi[kRow][0], 22.5f, 1e-4);
  spe.act_psi[kRow][0] = 350;   // the short way round is through north
  advance_road_cars();
  EXPECT_NEAR(spe.act_psi[kRow][0], 12.5f, 1e-4);
  // Past the end: on to the next segment.
  spe.act_ratio[kRow][0] = 0.9999f;
  advance_road_cars();
  EXPECT_EQ(spe.act_road[kRow][0], 1);
  EXPECT_LT(spe.act_ratio[kRow][0], 0.01f);

  spe.roa_rat_x[kRow][1] = 0.2f;   // both points at one place
  spe.act_road[kRow][1] = 1, spe.act_ratio[kRow][1] = 0.4f, spe.act_psi[kRow][1] = 200;
  for (int f = 0; f < 3; f++) {
    advance_road_cars();
    EXPECT_FLOAT_EQ(spe.act_rat_x[kRow][1], 0.2f);
    EXPECT_FLOAT_EQ(spe.act_rat_z[kRow][1], 0.5f);
    EXPECT_FLOAT_EQ(spe.act_psi[kRow][1], 200);
    EXPECT_TRUE(std::isfinite(spe.act_ratio[kRow][1]));
  }
}

// A custom instance drawn into the window: the roof of a turned block
// seen from above shows its texture where the instance table puts it, and
// the ground beside it stays clear; an instance outside the widened cone is
// not drawn.
TEST_F(Scenery, ObjectsStandWhereTheInstanceTablePutsThem)
{
  load_plain(400, 200, 40, 40);
  make_quad_def(0, 4, -10, 30, -5, 15, 12, 400);
  set.drawobs = 1;
  set.aglevel = 0;
  mnw.mas_max = 1;
  const float X = 120, Y = 20, Z = -80, psi = 30;
  mas_obj[0] = 0;
  mas_xyzpsi[0][0] = X, mas_xyzpsi[0][1] = Y, mas_xyzpsi[0][2] = Z, mas_xyzpsi[0][3] = psi;
  mas_obj[1] = 0;
  mas_xyzpsi[1][0] = 9000, mas_xyzpsi[1][1] = Y, mas_xyzpsi[1][2] = Z, mas_xyzpsi[1][3] = 0;
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  rgb_gload = 1;
  // A cone 2 km wide around the eye.
  x0_cone = -1000, z0_cone = 1000, x1_cone = -1000, z1_cone = -1000;
  x2_cone = 1000, z2_cone = -1000, x3_cone = 1000, z3_cone = 1000;

  glDepthMask(1);
  clear_frame(0, 0, 0);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 1e6f);
  glFogf(GL_FOG_END, 2e6f);
  const float eye[3] = {X, 400, Z + 1};
  set_scene_camera(eye, 0, -89.9f, 0);
  const GLfloat one[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
  glLightfv(GL_LIGHT0, GL_AMBIENT, one);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, none);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  plot_cus_spec();
  EXPECT_EQ(mas_inrange[0], 1);
  EXPECT_EQ(mas_inrange[1], 0);

  struct Look {
    float ox, oz;
    bool roof;
  } looks[] = {{0, 0, true},   {27, 12, true},  {-8, -3, true}, {33, 12, false},
               {27, 18, false}, {-13, -3, false}, {27, -8, false}};
  for (const Look& l : looks) {
    float p[3];
    local_to_world(X, Z, psi, l.ox, l.oz, &p[0], &p[2]);
    p[1] = Y + 12;
    float wx, wy;
    ASSERT_TRUE(project(p, &wx, &wy));
    const rgb_px px = read_px((int)lroundf(wx), (int)lroundf(wy));
    if (l.roof) {
      EXPECT_TRUE(px_is(px, 200, 40, 40, 6)) << l.ox << ", " << l.oz;
    } else {
      EXPECT_TRUE(px_is(px, 0, 0, 0, 6)) << l.ox << ", " << l.oz;
    }
  }
  mnw.mas_max = -1;
}

// The solid roof of an auto-generated object carries the aircraft in a
// frame that draws none of its cells (behind the eye, or the pass taken
// by a plugin), as long as a density level is set.
TEST_F(Scenery, AnAutoObjectRoofCarriesTheAircraftUndrawn)
{
  make_quad_def(3, POL_QUAD_SOLID, -20, 20, -20, 20, 9);
  spe.obj_max[kRow] = 1;
  spe.obj_rat_x[kRow][0] = spe.obj_rat_z[kRow][0] = 0.5f;
  spe.obj_chance[kRow][0] = 1;
  spe.obj_index1[kRow][0] = spe.obj_index2[kRow][0] = 3;
  spe.obj_psi[kRow][0] = 45;
  set.drawobs = 0, set.drawvectors = 0, set.drawships = 0, set.drawrigs = 0;
  const int i = 25, j = 12;
  struct Case {
    float dx, dz;   // from the object's centre, m
    int level;
    bool over;
  } cases[] = {{0, 0, 3, true}, {26, 0, 3, true}, {0, 29, 3, false}, {0, 0, 0, false}};
  for (const Case& c : cases) {
    set.aglevel = c.level;
    flt[0].i = i, flt[0].j = j + (c.dx > 0 ? 1 : 0);   // the aircraft's cell or its neighbour
    flt[0].x = node_x(i) + 50 + c.dx, flt[0].z = node_z(j) - 50 + c.dz;
    surface_under_aircraft();
    EXPECT_EQ(env.over_obs, c.over ? 1 : 0) << c.dx << " " << c.dz << " level " << c.level;
    if (c.over) {
      EXPECT_FLOAT_EQ(env.obj_y_top, 29);
    }
  }
}

namespace {

// The camera 400 m over (x, z) looking straight down, lit by an ambient
// white light alone and the fog far off: a texture shows at its own colour.
void look_down_at(float x, float z)
{
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  rgb_gload = 1;
  x0_cone = -1000, z0_cone = 1000, x1_cone = -1000, z1_cone = -1000;
  x2_cone = 1000, z2_cone = -1000, x3_cone = 1000, z3_cone = 1000;
  glDepthMask(1);
  clear_frame(0, 0, 0);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 1e6f);
  glFogf(GL_FOG_END, 2e6f);
  const float eye[3] = {x, 400, z + 1};
  set_scene_camera(eye, 0, -89.9f, 0);
  const GLfloat one[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
  glLightfv(GL_LIGHT0, GL_AMBIENT, one);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, none);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
}

// The brightest pixel within 2 of window point (x, y).
rgb_px brightest_near(float x, float y)
{
  rgb_px best = {0, 0, 0};
  for (int dy = -2; dy <= 2; dy++)
    for (int dx = -2; dx <= 2; dx++) {
      const rgb_px p = read_px((int)lroundf(x) + dx, (int)lroundf(y) + dy);
      if (p.r + p.g + p.b > best.r + best.g + best.b) best = p;
    }
  return best;
}

}  // namespace

// The light points of a turned instance: a flashing light (codes -0.9) and
// a strobe (9.8) stand at their points turned with the instance, each lit
// only in its own tenth of a second (phased by the instance's z and x), the
// flash in grey 0.9 and the strobe in white, dimmed by their random alpha.
TEST_F(Scenery, ObjectLightsFlashAndStrobeWhereTheyStand)
{
  const int d = 5, flash = 5, strobe = 6;
  mnw.obj_max = std::max(mnw.obj_max, d);
  mnw.pol_max = std::max(mnw.pol_max, strobe);
  obj_lo_ind[d] = flash, obj_hi_ind[d] = strobe;
  obj_has_point[d] = 1;
  obj_has_poly[d] = obj_has_strip[d] = obj_has_line[d] = 0;
  const float A[2][3] = {{10, 5, 0}, {-4, 5, 12}};
  const float code[2] = {-0.9f, 9.8f};
  for (int e = 0; e < 2; e++) {
    pol_typ[flash + e] = POL_POINT;
    memcpy(pol_xyz[flash + e][0][0], A[e], sizeof A[e]);
    for (int c = 0; c < 3; c++) pol_nrm_rgb[flash + e][0][c] = code[e];
  }
  set.drawobs = 1;
  set.aglevel = 0;
  set.drawtexlites = 0;
  scn.lite_rat_on = lite_rat_on = 1;
  mnw.mas_max = 0;
  const float X = 123, Y = 20, Z = -80, psi = 30;
  mas_obj[0] = d;
  mas_xyzpsi[0][0] = X, mas_xyzpsi[0][1] = Y, mas_xyzpsi[0][2] = Z, mas_xyzpsi[0][3] = psi;
  // Alpha 0.35 + 0.65 r of the random ratio at definition + element.
  auto shade = [](int e, float c) {
    return (int)lroundf(255 * c * (0.35f + 0.65f * rand_rat[(5 + 5 + e) % 1000]));
  };
  const int grey = shade(0, 0.9f), white = shade(1, 1);

  struct Phase {
    float t;
    bool flash_on, strobe_on;
  } phases[] = {{8.0f, true, false}, {8.7f, false, true}, {8.3f, false, false}};
  for (const Phase& ph : phases) {
    mnw.net_time = ph.t;
    look_down_at(X, Z);
    plot_cus_spec();
    for (int e = 0; e < 2; e++) {
      const bool on = e == 0 ? ph.flash_on : ph.strobe_on;
      float p[3], q[3], wx, wy, mx, my;
      local_to_world(X, Z, psi, A[e][0], A[e][2], &p[0], &p[2]);
      local_to_world(X, Z, -psi, A[e][0], A[e][2], &q[0], &q[2]);   // turned the wrong way
      p[1] = q[1] = Y + A[e][1];
      ASSERT_TRUE(project(p, &wx, &wy));
      ASSERT_TRUE(project(q, &mx, &my));
      ASSERT_GT(hypotf(mx - wx, my - wy), 8) << "the two turns apart in the window";
      const rgb_px at = brightest_near(wx, wy);
      if (on) {
        const int v = e == 0 ? grey : white;
        EXPECT_TRUE(px_is(at, v, v, v, 8)) << "element " << e << " at " << ph.t;
      } else {
        EXPECT_TRUE(px_is(at, 0, 0, 0, 4)) << "element " << e << " dark at " << ph.t;
      }
      EXPECT_TRUE(px_is(brightest_near(mx, my), 0, 0, 0, 4)) << "element " << e << " turned the wrong way";
    }
  }
  mnw.mas_max = -1;
}

// At night the movie screen shows the film frame of the elapsed time,
// added on the second unit over the screen's own texture: at 12.0 s frame
// 36 holds frame 34 (atlas cell 4, 6), at 1.0 s frame 3 (cell 3, 0).  By
// day, and at dusk below a darkness of 0.25, the screen is a plain quad.
TEST_F(Scenery, TheMovieScreenShowsTheFilmFrameOfTheTime)
{
  if (!add_env_avail) GTEST_SKIP() << "no additive second texture unit";
  // The film: atlas cell (c, r) of 204 x 146 texels in (20 + 40 c, 20 + 30 r, 100).
  std::vector<unsigned char> film(1024 * 1024 * 4, 0);
  for (int y = 0; y < 1024; y++)
    for (int x = 0; x < 1024; x++) {
      const int c = x / 204, r = y / 146;
      if (c >= 5 || r >= 7) continue;
      unsigned char* t = &film[((size_t)y * 1024 + x) * 4];
      t[0] = (unsigned char)(20 + 40 * c), t[1] = (unsigned char)(20 + 30 * r), t[2] = 100, t[3] = 255;
    }
  OGL_load_tex("test film", 185, 0, GL_RGBA, 1024, 1024, film.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  load_plain(400, 0, 0, 0);    // the screen's own day texture: black
  load_plain(401, 0, 0, 0);    // and its night texture
  make_quad_def(7, POL_QUAD_MOVIE, -20, 20, -15, 15, 10, 400);
  obj_tex2[7] = 401;
  set.drawobs = 1;
  set.aglevel = 0;
  mnw.mas_max = 0;
  const float X = -60, Y = 20, Z = 140;
  mas_obj[0] = 7;
  mas_xyzpsi[0][0] = X, mas_xyzpsi[0][1] = Y, mas_xyzpsi[0][2] = Z, mas_xyzpsi[0][3] = 0;

  struct Case {
    float dark, t;
    int r, g, b;
  } cases[] = {{0.6f, 12.0f, 180, 200, 100}, {0.6f, 1.0f, 140, 20, 100}, {0.2f, 12.0f, 0, 0, 0}, {0, 12.0f, 0, 0, 0}};
  for (const Case& c : cases) {
    scn.lite_rat_on = lite_rat_on = c.dark;
    mnw.elapsed_time = c.t;
    look_down_at(X, Z);
    plot_cus_spec();
    EXPECT_EQ(lite_mapping, c.dark > 0.25f ? 1 : 0);
    for (const std::array<float, 2>& o : {std::array<float, 2>{0, 0}, std::array<float, 2>{12, -8}}) {
      const float p[3] = {X + o[0], Y + 10, Z + o[1]};
      float wx, wy;
      ASSERT_TRUE(project(p, &wx, &wy));
      EXPECT_TRUE(px_is(read_px((int)lroundf(wx), (int)lroundf(wy)), c.r, c.g, c.b, 6))
          << "at " << c.t << " s, darkness " << c.dark << ", (" << o[0] << ", " << o[1] << ")";
    }
  }
  mnw.mas_max = -1;
}
