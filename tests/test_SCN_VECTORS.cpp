// The vector features of the scene: highway cars along the roads (their
// lanes, their speed, the ends of their chains and the car count of a full
// road table), the road surface under the aircraft, the strips' texture
// runs and bridges and the power-line wires as the drawing sends them, the
// hooks, and a road crossing a river on a bridge drawn over terrain and read
// back from the window.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_MAP_PLOT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_scn.h"
#include "KL_TYPES_world.h"
#include "SCN_CARS.h"
#include "SCN_START.h"
#include "SCN_VECTORS.h"
#include "TILE_READ.h"
#include "test_KL_GRAPH_util.h"

namespace {

const double kD2R = 3.14159265358979323846 / 180;

// The view cone as a square of half-side L about the origin, inside a
// region as large.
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

// A road record with its left edge at (x, y, z), heading psi and the
// right edge 36 m to its right, texture advance adv and flag.
void road_node(float (*tab)[GEO_REC], int k, float x, float y, float z, float psi, float adv, float flag)
{
  float* r = tab[k];
  memset(r, 0, GEO_REC * sizeof(float));
  const float c = cosf((float)(psi * kD2R)), s = sinf((float)(psi * kD2R));
  r[0] = x, r[1] = y, r[2] = z;
  r[3] = x + 36 * c, r[4] = y, r[5] = z + 36 * s;
  r[6] = psi, r[7] = adv, r[8] = flag;
  r[10] = 1;
}

// A straight chain of n road nodes from (x, z) heading psi, step m apart,
// the last one ending the chain.
void road_chain(int from, int n, float x, float z, float psi, float step)
{
  const float dx = step * sinf((float)(psi * kD2R)), dz = -step * cosf((float)(psi * kD2R));
  for (int k = 0; k < n; k++)
    road_node(geo_roads, from + k, x + k * dx, 10, z + k * dz, psi, step / 18 * 0.25f, k == n - 1 ? -999 : 1);
}

class VectorPass : public ::testing::Test {
 protected:
  void SetUp() override
  {
    KL_init_constants();
    mnw.planet = 0;
    clear_region_tables();
    for (int& c : scn.hway_car_seg) c = -999;
    open_cone(100000);
    con.view_xyz[0] = con.view_xyz[1] = con.view_xyz[2] = 0;
    con.view_psi = 0;
    scn.lite_rat_on = 0;
    car_reset();
  }
  void TearDown() override { clear_region_tables(); }
};

}  // namespace

// 40000 cars for a full table of 65000 roads, one less than the share of
// the roads in use; the product needs 64 bits beyond 53687 roads.
TEST_F(VectorPass, HighwayCarCountForTheRoadsInUse)
{
  struct Case {
    int road_max, cars;
  } cases[] = {{-1, 0}, {0, 0}, {1, 0}, {3, 0}, {4, 1}, {100, 60}, {53687, 33037},
               {53688, 33037}, {60000, 36922}, {64999, 39998}};
  for (const Case& c : cases) {
    mnw.road_max = c.road_max;
    EXPECT_EQ(hway_car_count(), c.cars) << c.road_max;
  }
}

// At 65 mph a car covers 29.0576 m a second: 0.4036 road texture units
// (one every 72 m), within the rounding of the 1/72 factor.
TEST_F(VectorPass, HighwayCarsDriveAt65MilesAnHour)
{
  EXPECT_NEAR(hway_car_step(1), 29.0576f / 72, 5e-5f);
  EXPECT_NEAR(hway_car_step(0.05f), 0.05f * 29.0576f / 72, 3e-6f);
}

// The four lanes measured from the left edge, worked by hand for a
// segment heading 35 degrees from (1000, 10, -2000) to 144 m further on.
TEST_F(VectorPass, TheLanesOfAHighwayCarOnItsSegment)
{
  road_chain(0, 2, 1000, -2000, 35, 144);
  road_chain(2, 3, -500, 400, 200, 100);
  mnw.road_max = 4;
  const float ux = 144 * 0.573576f, uz = -144 * 0.819152f;   // along the segment
  const float cx = 0.819152f, cz = 0.573576f;                // across it, to the right
  struct Case {
    float dir, s;
    float off, psi;
  } cases[] = {{0.9f, 0.25f, 27.5f, 35},   {1.1f, 0.5f, 24.3f, 35},
               {-0.9f, 0.75f, 8.5f, 215},  {-1.1f, 0.1f, 11.7f, 215}};
  for (const Case& c : cases) {
    scn.hway_car_seg[0] = 0;
    scn.hway_car_dir[0] = c.dir;
    scn.hway_car_s[0] = c.s;
    float x, y, z, psi;
    ASSERT_TRUE(hway_car_place(0, &x, &y, &z, &psi));
    EXPECT_NEAR(x, 1000 + c.s * ux + c.off * cx, 1e-3f) << c.dir;
    EXPECT_NEAR(y, 10, 1e-5f);
    EXPECT_NEAR(z, -2000 + c.s * uz + c.off * cz, 1e-3f) << c.dir;
    EXPECT_FLOAT_EQ(psi, c.psi);
    // The same car handed on to the car table, within reach of the eye.
    car_reset();
    con.view_xyz[0] = 1000, con.view_xyz[2] = -2000;
    move_hway_cars(0);
    ASSERT_EQ(car_max_index, 1) << c.dir;
    EXPECT_NEAR(car_xyzpsidissqr[0][0], x, 1e-3f);
    EXPECT_NEAR(car_xyzpsidissqr[0][2], z, 1e-3f);
    EXPECT_FLOAT_EQ(car_xyzpsidissqr[0][3], c.psi);
    EXPECT_EQ(car_moving[0], 1);
  }
  EXPECT_FALSE(hway_car_place(1, nullptr, nullptr, nullptr, nullptr)) << "car 1 has no segment";
}

// A car on a one-segment chain drives to its end, turns, drives back past
// the chain's first record (there is none before it) and turns again; a
// car on a longer chain goes on to the next segment and back.
TEST_F(VectorPass, ACarShuttlesOnAOneSegmentChainAndCrossesSegmentsOnALongerOne)
{
  road_chain(0, 2, 0, 0, 90, 144);     // one segment: t advance 2
  road_chain(2, 3, 0, 500, 90, 72);    // two segments of advance 1
  mnw.road_max = 6;                    // two cars
  geo_roads[5][8] = 0, geo_roads[6][8] = 0;
  const float v = 0.3f;                // units per call
  scn.hway_car_seg[0] = 0, scn.hway_car_dir[0] = 1.1f, scn.hway_car_s[0] = 0.5f;
  scn.hway_car_seg[1] = 2, scn.hway_car_dir[1] = 0.9f, scn.hway_car_s[1] = 0.8f;
  ASSERT_EQ(hway_car_count(), 2);

  // Car 0: 0.165 of the segment a call.  0.5 -> 0.665 -> 0.83 -> 0.995 ->
  // past the end: turned at 1 -> 0.835 ... -> 0.01 -> past the start: 0.
  std::vector<float> s0;
  std::vector<int> seg1;
  for (int n = 0; n < 12; n++) {
    move_hway_cars(v);
    s0.push_back(scn.hway_car_s[0]);
    seg1.push_back(scn.hway_car_seg[1]);
    EXPECT_EQ(scn.hway_car_seg[0], 0) << n;
  }
  const float want0[12] = {0.665f, 0.83f, 0.995f, 1, 0.835f, 0.67f, 0.505f, 0.34f, 0.175f, 0.01f, 0, 0.165f};
  for (int n = 0; n < 12; n++) EXPECT_NEAR(s0[n], want0[n], 1e-4f) << n;
  EXPECT_FLOAT_EQ(scn.hway_car_dir[0], 1.1f) << "turned twice";
  // Car 1: 0.27 of a segment a call: 0.8 -> on to record 3 at 0; 0.27,
  // 0.54, 0.81, then the chain's end record 4: turned at 1; 0.73, 0.46,
  // 0.19, and back into record 2 at 1.
  const int want_seg1[12] = {3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2};
  for (int n = 0; n < 12; n++) EXPECT_EQ(seg1[n], want_seg1[n]) << n;
  EXPECT_LT(scn.hway_car_dir[1], 0);
}

// A car on a segment of no length, on a chain's end record or on the last
// record of a full table stays where it is; no value becomes NaN.
TEST_F(VectorPass, ACarWithNowhereToGoStaysInPlace)
{
  road_chain(0, 3, 0, 0, 90, 100);
  geo_roads[1][7] = 0;   // node 1 coincides with node 2
  mnw.road_max = 8;
  scn.hway_car_seg[0] = 1, scn.hway_car_dir[0] = 1.1f, scn.hway_car_s[0] = 0.4f;
  scn.hway_car_seg[1] = 2, scn.hway_car_dir[1] = -0.9f, scn.hway_car_s[1] = 0.2f;
  for (int n = 0; n < 5; n++) move_hway_cars(0.5f);
  EXPECT_EQ(scn.hway_car_seg[0], 1);
  EXPECT_FLOAT_EQ(scn.hway_car_s[0], 0.4f);
  EXPECT_EQ(scn.hway_car_seg[1], 2);
  EXPECT_FLOAT_EQ(scn.hway_car_s[1], 0.2f);

  // The table's last record: there is no record after it to read.
  mnw.road_max = ROADS_CAP - 1;
  road_node(geo_roads, ROADS_CAP - 2, 0, 10, 0, 90, 1, 1);
  road_node(geo_roads, ROADS_CAP - 1, 72, 10, 0, 90, 1, 1);   // not closed by the reader
  scn.hway_car_seg[0] = ROADS_CAP - 1, scn.hway_car_dir[0] = 1.1f, scn.hway_car_s[0] = 0.9f;
  move_hway_cars(1);
  EXPECT_EQ(scn.hway_car_seg[0], ROADS_CAP - 1);
  EXPECT_FALSE(std::isnan(scn.hway_car_s[0]));
  EXPECT_LE(scn.hway_car_s[0], 1);
  EXPECT_LT(scn.hway_car_dir[0], 0) << "turned at the table's end";
}

// ---------------------------------------------------------------------------
// The road surface under the aircraft
// ---------------------------------------------------------------------------

// On an ordinary road near its node the aircraft is on pavement (110);
// beside it, past 750 m from the segment's first node, or on a bridge
// (flags 2 and 3) it is not; and the test does not care what the frame
// draws, only whether roads are switched on.
TEST_F(VectorPass, TheRoadSurfaceUnderTheAircraft)
{
  // A chain heading 35 degrees of 1000 m segments, the third and fourth
  // records a bridge.
  road_chain(0, 6, 0, 0, 35, 1000);
  geo_roads[2][8] = 3;
  geo_roads[3][8] = 2;
  mnw.road_max = 5;
  set.drawvectors = 1;
  set.drawships = set.drawrigs = set.drawobs = set.aglevel = 0;
  apt_lcl_max = -1;
  mnw.mas_max = -1;
  const float ax = sinf((float)(35 * kD2R)), az = -cosf((float)(35 * kD2R));
  const float rx = cosf((float)(35 * kD2R)), rz = sinf((float)(35 * kD2R));
  struct Case {
    float along, across;   // m from node 0's left edge
    bool on;
  } cases[] = {
      {100, 18, true},  {700, 2, true},   {100, 35, true},  {100, -1, false}, {100, 37, false},
      {760, 18, false},                    // node 0 is 760 m away, node 1 240 m but behind
      {1100, 18, true},                    // node 1's segment
      {2300, 18, false}, {3300, 18, false},  // over the bridge's records
      {4100, 18, true},  {5100, 18, false},  // the chain's end record has no segment
  };
  for (const Case& c : cases) {
    flt[0].x = c.along * ax + c.across * rx;
    flt[0].z = c.along * az + c.across * rz;
    EXPECT_EQ(on_road_surface(flt[0].x, flt[0].z), c.on) << c.along << " " << c.across;
    surface_under_aircraft();
    EXPECT_EQ(env.surf_tex, c.on ? 110 : 49) << c.along << " " << c.across;
  }
  // Out of the view cone and with every drawing hook refused it is still
  // pavement; with the roads switched off it is not.
  x0_cone = x1_cone = 90000, x2_cone = x3_cone = 91000;
  set_cone(0);
  auto saved = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = [](int) { return 0; };
  flt[0].x = 100 * ax + 18 * rx, flt[0].z = 100 * az + 18 * rz;
  surface_under_aircraft();
  EXPECT_EQ(env.surf_tex, 110);
  set.drawvectors = 0;
  surface_under_aircraft();
  EXPECT_EQ(env.surf_tex, 49);
  KL_host.AVPDoDrawingHook = saved;
}

// ---------------------------------------------------------------------------
// What the drawing sends, captured through the feedback buffer
// ---------------------------------------------------------------------------

namespace {

struct fb_vertex {
  float x, y;      // eye x, y (m)
  float s, t;
};
struct fb_prim {
  int kind;        // GL_POLYGON_TOKEN or GL_LINE_TOKEN
  std::vector<fb_vertex> v;
};

int hook_calls[20];
int hook_count(int code)
{
  if (code >= 0 && code < 20) hook_calls[code]++;
  return 1;
}

// Runs draw under the feedback buffer and gives back its polygons and
// line pieces, with a projection that maps eye x, y to window x, y at
// `scale` m a pixel about (cx, cy); draw sets the model frame.  Faces seen
// edge-on have no area and do not come back.
std::vector<fb_prim> capture(const std::function<void()>& draw, float cx, float cy, float scale)
{
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(cx - 512 * scale, cx + 512 * scale, cy - 384 * scale, cy + 384 * scale, -1e3, 1e3);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, 1024, 768);
  static std::vector<float> buf(1 << 22);
  glFeedbackBuffer((GLsizei)buf.size(), GL_3D_COLOR_TEXTURE, buf.data());
  // Every face is kept, whichever way it turns: what is sent, not what the
  // eye would see of it.
  glDisable(GL_CULL_FACE);
  glRenderMode(GL_FEEDBACK);
  draw();
  const int n = glRenderMode(GL_RENDER);
  glEnable(GL_CULL_FACE);
  EXPECT_GE(n, 0) << "the feedback buffer overflowed";
  std::vector<fb_prim> out;
  auto vert = [&](int& at) {
    fb_vertex v{(buf[at] - 512) * scale + cx, (buf[at + 1] - 384) * scale + cy, buf[at + 7],
                buf[at + 8]};
    at += 11;
    return v;
  };
  for (int at = 0; at < n;) {
    const int tok = (int)buf[at++];
    if (tok == GL_POLYGON_TOKEN) {
      fb_prim p{GL_POLYGON_TOKEN, {}};
      const int m = (int)buf[at++];
      for (int k = 0; k < m; k++) p.v.push_back(vert(at));
      out.push_back(p);
    } else if (tok == GL_LINE_TOKEN || tok == GL_LINE_RESET_TOKEN) {
      fb_prim p{GL_LINE_TOKEN, {}};
      p.v.push_back(vert(at));
      p.v.push_back(vert(at));
      out.push_back(p);
    } else if (tok == GL_POINT_TOKEN || tok == GL_BITMAP_TOKEN || tok == GL_DRAW_PIXEL_TOKEN ||
               tok == GL_COPY_PIXEL_TOKEN) {
      vert(at);
    } else if (tok == GL_PASS_THROUGH_TOKEN) {
      at++;
    } else {
      ADD_FAILURE() << "feedback token " << tok;
      break;
    }
  }
  return out;
}

// Texture slots the passes bind, each a small plain texture.
void plain_textures()
{
  std::vector<unsigned char> grey(4 * 4 * 3, 128);
  for (int slot : {128, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183,
                   184, 186, 187, 188, 189, 190, 191, 192, 193})
    if (!ram.vram[slot]) OGL_load_tex("test plain", slot, 0, GL_RGB, 4, 4, grey.data());
}

}  // namespace

// A chain whose middle record leaves the view cone is drawn as two strips:
// the first closes on the record outside, the second starts its texture
// run again at 0.  A chain's end record closes its strip with its own
// edges.
TEST_F(VectorPass, ABreakInTheStripRestartsTheTextureRun)
{
  plain_textures();
  set.drawvectors = 1, set.drawcars = 0, set.drawtlines = 0;
  // Nodes east along z = 0, the third swung 3 km north, out of the cone.
  const float xs[6] = {0, 200, 400, 600, 800, 1000};
  for (int k = 0; k < 6; k++) road_node(geo_roads, k, xs[k], 10, k == 2 ? -3000 : 0, 90, 0.5f + 0.1f * k, k == 5 ? -999 : 1);
  mnw.road_max = 5;
  flt[0].x = 1e6, flt[0].z = 1e6;   // no near node
  x0_cone = -100, z0_cone = 500, x1_cone = -100, z1_cone = -500;
  x2_cone = 1100, z2_cone = -500, x3_cone = 1100, z3_cone = 500;
  mnw.lox = mnw.loz = -1e5f, mnw.hix = mnw.hiz = 1e5f;
  // Looking down: window x is world x, window y is -z.
  const std::vector<fb_prim> prims = capture(
      [] {
        glRotatef(90, 1, 0, 0);
        plot_vectors1();
      },
      500, 0, 10);
  // The t of every vertex at a node's left edge.
  auto ts_at = [&](float x, float z) {
    std::vector<float> ts;
    for (const fb_prim& p : prims)
      for (const fb_vertex& v : p.v)
        if (fabsf(v.x - x) < 0.5f && fabsf(v.y + z) < 0.5f) ts.push_back(v.t);
    std::sort(ts.begin(), ts.end());
    ts.erase(std::unique(ts.begin(), ts.end(), [](float a, float b) { return fabsf(a - b) < 1e-4f; }), ts.end());
    return ts;
  };
  ASSERT_FALSE(prims.empty());
  EXPECT_EQ(ts_at(0, 0), std::vector<float>{0.0f});
  ASSERT_EQ(ts_at(200, 0).size(), 1u);
  EXPECT_NEAR(ts_at(200, 0)[0], 0.5f, 1e-4f);
  ASSERT_EQ(ts_at(400, -3000).size(), 1u) << "the record outside closes the first strip";
  EXPECT_NEAR(ts_at(400, -3000)[0], 1.1f, 1e-4f);
  EXPECT_EQ(ts_at(600, 0), std::vector<float>{0.0f}) << "the second strip starts again at 0";
  ASSERT_EQ(ts_at(800, 0).size(), 1u);
  EXPECT_NEAR(ts_at(800, 0)[0], 0.8f, 1e-4f);
  ASSERT_EQ(ts_at(1000, 0).size(), 1u) << "the end record closes the strip";
  EXPECT_NEAR(ts_at(1000, 0)[0], 0.8f + 0.9f, 1e-4f);
}

// A bridge: the deck over the middle half of the texture from record to
// record, and two sides 3 m deep under its edges over the outer quarters.
TEST_F(VectorPass, ABridgeHasADeckAndTwoSidesThreeMetresDeep)
{
  plain_textures();
  set.drawvectors = 1, set.drawcars = 0, set.drawtlines = 0;
  // East along z = 0: land, the last land record (3), one over the water
  // (2, 15 m up), land again.
  road_node(geo_roads, 0, 0, 10, 0, 90, 1, 1);
  road_node(geo_roads, 1, 72, 10, 0, 90, 1, 3);
  road_node(geo_roads, 2, 144, 25, 0, 90, 1, 2);
  road_node(geo_roads, 3, 216, 10, 0, 90, 1, 1);
  road_node(geo_roads, 4, 288, 10, 0, 90, 1, -999);
  mnw.road_max = 4;
  flt[0].x = 1e6, flt[0].z = 1e6;
  // The bridge's primitives (between the land records 1 and 3) by the part
  // of the texture they cover: the deck its middle half, the sides the
  // outer quarters.
  struct part {
    int n = 0;
    float y_lo = 1e9f, y_hi = -1e9f, z_lo = 1e9f, z_hi = -1e9f;
  };
  auto sort_parts = [](const std::vector<fb_prim>& prims, bool from_above, part* deck, part* sides) {
    for (const fb_prim& p : prims) {
      float s_lo = 9, s_hi = -9, x_lo = 1e9f, x_hi = -1e9f;
      for (const fb_vertex& v : p.v) {
        s_lo = std::min(s_lo, v.s), s_hi = std::max(s_hi, v.s);
        x_lo = std::min(x_lo, v.x), x_hi = std::max(x_hi, v.x);
      }
      if (x_lo < 71.5f || x_hi > 216.5f) continue;   // the land strips
      EXPECT_NEAR(x_hi - x_lo, 72, 0.5f) << "one bridge segment";
      part* into = nullptr;
      if (s_lo > 0.2499f && s_hi < 0.7501f) into = deck;
      else if (s_hi < 0.2501f || s_lo > 0.7499f) into = sides;
      else ADD_FAILURE() << "a primitive over s " << s_lo << ".." << s_hi;
      if (!into) continue;
      into->n++;
      for (const fb_vertex& v : p.v) {
        // From above eye y is -z; from the south eye y is the height.
        const float y = from_above ? 0 : v.y, z = from_above ? -v.y : 0;
        into->y_lo = std::min(into->y_lo, y), into->y_hi = std::max(into->y_hi, y);
        into->z_lo = std::min(into->z_lo, z), into->z_hi = std::max(into->z_hi, z);
      }
    }
  };
  // From above: the deck across the road.
  part deck, none;
  sort_parts(capture(
                 [] {
                   glRotatef(90, 1, 0, 0);
                   plot_vectors1();
                 },
                 150, 0, 0.5f),
             true, &deck, &none);
  EXPECT_TRUE(deck.n == 2 || deck.n == 4) << deck.n << ": two quads from the last land record over the water and back";
  EXPECT_NEAR(deck.z_lo, 0, 0.05f) << "from the left edge";
  EXPECT_NEAR(deck.z_hi, 36, 0.05f) << "to the right edge";
  // From the south the two sides show, the deck is edge-on: the deck from
  // the land up to 15 m over the water, each side from 3 m under the
  // deck's edge up to it.
  part flat, sides;
  sort_parts(capture([] { plot_vectors1(); }, 150, 0, 0.5f), false, &flat, &sides);
  EXPECT_NEAR(flat.y_lo, 10, 0.05f);
  EXPECT_NEAR(flat.y_hi, 25, 0.05f);
  EXPECT_TRUE(sides.n == 4 || sides.n == 8) << sides.n << ": a left and a right side under each of the two deck quads";
  EXPECT_NEAR(sides.y_lo, 7, 0.05f) << "3 m under the deck's lowest edge";
  EXPECT_NEAR(sides.y_hi, 25, 0.05f);
}

// A pylon of five members of four faces each, its crossarm 60 m up across
// the line; four wires 60 m over the line at the pylons and 36 m at the
// middle of the span.
TEST_F(VectorPass, PylonsAndSaggingWires)
{
  EXPECT_FLOAT_EQ(wire_height(0), 60);
  EXPECT_FLOAT_EQ(wire_height(0.5f), 36);
  EXPECT_FLOAT_EQ(wire_height(1), 60);
  EXPECT_NEAR(wire_height(0.25f), (0.4f * 0.25f + 0.6f) * 60, 1e-4f);
  plain_textures();
  set.drawvectors = 1, set.drawcars = 0, set.drawtlines = 0;
  // A span east from (0, 100, 0) to (400, 100, 0); pylons across it.
  for (int k = 0; k < 2; k++) {
    float* r = geo_powerlines[k];
    memset(r, 0, GEO_REC * sizeof(float));
    r[0] = r[3] = 400.0f * k, r[1] = r[4] = 100;
    r[8] = k ? -999 : 1;
    r[11] = 90;
  }
  mnw.powerline_max = 1;
  con.view_xyz[0] = 200, con.view_xyz[1] = 150, con.view_xyz[2] = 800;
  // Seen from the south: the wires' heights, and the pylons within their
  // height.
  const std::vector<fb_prim> prims = capture([] { plot_vectors1(); }, 200, 100, 0.5f);
  int lines = 0;
  float mid_y = -1, end_y = -1;
  for (const fb_prim& p : prims) {
    if (p.kind == GL_POLYGON_TOKEN) {
      for (const fb_vertex& v : p.v) {
        EXPECT_GT(v.y, 100 - 10 - 4);
        EXPECT_LT(v.y, 100 + 60 + 4);
      }
      continue;
    }
    lines++;
    for (const fb_vertex& v : p.v) {
      if (fabsf(v.x - 200) < 0.1f) mid_y = v.y;
      if (fabsf(v.x - 0) < 0.1f) end_y = v.y;
    }
  }
  EXPECT_EQ(lines, 4 * 20) << "four wires of 20 pieces";
  EXPECT_NEAR(end_y, 160, 0.1f);
  EXPECT_NEAR(mid_y, 136, 0.1f);
  // Seen at a slant no face is edge-on: five members of four faces on each
  // of the two pylons, every face on the pylon part of the texture.
  int faces = 0;
  for (const fb_prim& p : capture(
           [] {
             glRotatef(30, 1, 0, 0);
             glRotatef(25, 0, 1, 0);
             plot_vectors1();
           },
           0, 0, 1)) {
    if (p.kind != GL_POLYGON_TOKEN) continue;
    faces++;
    for (const fb_vertex& v : p.v)
      EXPECT_TRUE(v.s > -1e-4f && v.s < 0.2501f && v.t > 0.4999f && v.t < 1.0001f) << v.s << " " << v.t;
  }
  EXPECT_TRUE(faces == 2 * 20 || faces == 2 * 2 * 20) << faces << " (quads may come back as two triangles)";
}

// Hooks 6 and 7 are called whatever the switches.
TEST_F(VectorPass, HooksSixAndSevenAreCalledEvenWithTheVectorSwitchOff)
{
  plain_textures();
  auto saved = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = hook_count;
  struct Case {
    int vectors, tlines;
    int h6, h7;
  } cases[] = {{1, 0, 1, 1}, {0, 1, 1, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    memset(hook_calls, 0, sizeof hook_calls);
    set.drawvectors = c.vectors, set.drawtlines = c.tlines, set.drawcars = 0;
    plot_vectors1();
    plot_vectors2();
    EXPECT_EQ(hook_calls[6], c.h6) << c.vectors << c.tlines;
    EXPECT_EQ(hook_calls[7], c.h7) << c.vectors << c.tlines;
  }
  KL_host.AVPDoDrawingHook = saved;
}

// ---------------------------------------------------------------------------
// A road over a river on a bridge, drawn over terrain and read back
// ---------------------------------------------------------------------------

namespace {

// The region with corner (33, -119): node (i, j) at latitude 33 + j / 200
// and longitude -119 + i / 150.
constexpr double kLat0 = 33, kLon0 = -119;
double node_lat(double j) { return kLat0 + j / 200.0; }
double node_lon(double i) { return kLon0 + i / 150.0; }

void group(int kind, const std::vector<std::array<double, 3>>& pts)
{
  vector_group_begin(kind);
  for (const auto& p : pts) vector_group_point((float)p[0], (float)p[1], (int)p[2]);
  vector_group_finish();
}

// Window position of world point p with the current matrices.
bool project(const float* p, float* wx, float* wy)
{
  GLdouble mv[16], pr[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  double e[4], c[4];
  for (int r = 0; r < 4; r++)
    e[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r];
  for (int r = 0; r < 4; r++) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
  if (c[3] <= 0) return false;
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  *wx = (float)(vp[0] + (c[0] / c[3] + 1) / 2 * vp[2]);
  *wy = (float)(vp[1] + (c[1] / c[3] + 1) / 2 * vp[3]);
  return true;
}

void load_plain(int slot, int r, int g, int b, int a = 255)
{
  std::vector<unsigned char> px(8 * 8 * 4);
  for (size_t k = 0; k < px.size(); k += 4) px[k] = (unsigned char)r, px[k + 1] = (unsigned char)g, px[k + 2] = (unsigned char)b, px[k + 3] = (unsigned char)a;
  OGL_load_tex("test plain", slot, 0, GL_RGBA, 8, 8, px.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// A bridge texture: grey sides over its outer quarters, a yellow deck in
// its middle half.
void load_bridge(int slot)
{
  std::vector<unsigned char> px(16 * 16 * 4);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) {
      unsigned char* p = &px[(y * 16 + x) * 4];
      const bool side = x < 4 || x >= 12;
      p[0] = side ? 150 : 230, p[1] = side ? 150 : 210, p[2] = side ? 150 : 30, p[3] = 255;
    }
  OGL_load_tex("test bridge", slot, 0, GL_RGBA, 16, 16, px.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

}  // namespace

TEST_F(VectorPass, ARoadCrossesARiverOnABridgeOverTheTerrain)
{
  // The terrain: flat at 200 m, water nodes down column 225 (so cells 224
  // and 225 are wet); an 8 km road across them at a heading of 35 degrees,
  // laid by the tile reader's own builders, and the river along the water
  // at its level down column 225.3.  All of it by the region's reference
  // point, where the local frame's vertical is the planet's.
  env.lat_sou = (float)kLat0, env.lon_wes = (float)kLon0;
  terrain_override = {nullptr, nullptr};
  set_region_extent();
  clear_region_tables();
  memset(landuse, 0, sizeof landuse);
  for (int i = 0; i <= regn_imax[0]; i++)
    for (int j = 0; j <= regn_jmax[0]; j++) {
      xyz_with_latlonel(&planexyz[i][j][0], &planexyz[i][j][1], &planexyz[i][j][2],
                        (float)node_lat(j), (float)node_lon(i), 200);
      planenrml[i][j][0] = planenrml[i][j][2] = 0, planenrml[i][j][1] = 1;
      if (i == 225 && j >= 180 && j <= 220) landuse[i][j] = 15;
    }
  // The river: a record on every row, 50 m either side of its centre.
  mnw.river_max = -1;
  float run = 0;
  for (int j = 185; j <= 215; j++) {
    float* r = geo_rivers[++mnw.river_max];
    float c[3];
    for (int q = 0; q < 3; q++) c[q] = 0.7f * planexyz[225][j][q] + 0.3f * planexyz[226][j][q];
    if (j > 185) run += hypotf(c[0] - 0.5f * (r[-GEO_REC] + r[-GEO_REC + 3]), c[2] - r[-GEO_REC + 2]) / 50 * 0.25f;
    r[0] = c[0] - 50, r[1] = c[1], r[2] = c[2];
    r[3] = c[0] + 50, r[4] = c[1], r[5] = c[2];
    r[7] = run, r[8] = j == 215 ? -999 : 1, r[10] = 1;
  }
  // 35 degrees east of north: 0.819 km north for 0.574 km east, in nodes
  // of 1 / 200 degree of latitude and 1 / 150 degree of longitude.
  const double km_lat = 111.2, km_lon = 111.2 * cos(33.75 * kD2R);
  const double dj = 8 * 0.819152 / km_lat * 200, di = 8 * 0.573576 / km_lon * 150;
  group(0, {{node_lat(200 - dj / 2), node_lon(225.3 - di / 2), 0},
            {node_lat(200 + dj / 2), node_lon(225.3 + di / 2), 1}});
  ASSERT_GT(mnw.road_max, 4);
  ASSERT_GT(mnw.river_max, 2);
  EXPECT_NEAR(geo_roads[0][6], 35, 0.5f);

  // Where the road's centre line crosses the river's, worked from the
  // records: the river's centre x at a z, then the road segment whose ends
  // lie either side of it.
  auto mid_of = [](const float* r, int c) { return 0.5f * (r[c] + r[c + 3]); };
  auto river_at = [&](float z, float* x, float* y) {
    for (int k = 0; k < mnw.river_max; k++) {
      const float* a = geo_rivers[k];
      const float* b = geo_rivers[k + 1];
      if (a[8] == -999) continue;
      const float za = mid_of(a, 2), zb = mid_of(b, 2);
      if ((za - z) * (zb - z) > 0) continue;
      const float u = za == zb ? 0 : (z - za) / (zb - za);
      *x = mid_of(a, 0) + (mid_of(b, 0) - mid_of(a, 0)) * u;
      *y = mid_of(a, 1) + (mid_of(b, 1) - mid_of(a, 1)) * u;
      return true;
    }
    return false;
  };
  float P[3] = {0, 0, 0}, water_y = 0;
  int bridge_seg = -1;
  for (int k = 0; k < mnw.road_max && bridge_seg < 0; k++) {
    const float* a = geo_roads[k];
    const float* b = geo_roads[k + 1];
    float xa, xb, y;
    if (!river_at(mid_of(a, 2), &xa, &y) || !river_at(mid_of(b, 2), &xb, &y)) continue;
    const float da = mid_of(a, 0) - xa, db = mid_of(b, 0) - xb;
    if (da * db > 0) continue;
    const float u = da / (da - db);
    for (int c = 0; c < 3; c++) P[c] = mid_of(a, c) + (mid_of(b, c) - mid_of(a, c)) * u;
    bridge_seg = k;
  }
  ASSERT_GE(bridge_seg, 0) << "the road crosses the river";
  EXPECT_EQ(geo_roads[bridge_seg][8], 2);
  EXPECT_EQ(geo_roads[bridge_seg + 1][8], 2);
  float river_x;
  ASSERT_TRUE(river_at(P[2], &river_x, &water_y));
  EXPECT_NEAR(P[1] - water_y, 15, 0.3f) << "the deck stands 15 m over the water";
  int land = 0, wet = 0, ends = 0;
  for (int k = 0; k <= mnw.road_max; k++) {
    const float f = geo_roads[k][8];
    land += f == 1, wet += f == 2, ends += f == 3;
  }
  EXPECT_GT(land, 4);
  EXPECT_GT(wet, 2);
  EXPECT_EQ(ends, 1) << "one last land record before the water";

  // Textures: terrain green, water blue, road grey, bridge yellow with
  // grey sides, the bank fully opaque.
  load_plain(5, 40, 150, 40);
  load_plain(6, 20, 60, 110);
  for (int s = 169; s <= 184; s++) load_plain(s, 255, 255, 255);
  load_plain(193, 255, 255, 255);
  load_plain(186, 110, 110, 110);
  load_bridge(187);
  for (int s : {128, 188, 189, 190, 191, 192}) load_plain(s, 0, 0, 0);
  con.rgb_water[0] = 0.1f, con.rgb_water[1] = 0.2f, con.rgb_water[2] = 0.9f;
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  rgb_gload = 1;
  set.drawvectors = 1, set.drawcars = 0, set.drawtlines = 0;
  flt[0].x = P[0] + 1e5f, flt[0].z = P[2];   // far away: no near records
  mnw.prd = 0;

  auto frame = [&](const float* eye, float psi, float the) {
    glDepthMask(1);
    clear_frame(0, 0, 0);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 1e6f);
    glFogf(GL_FOG_END, 2e6f);
    set_scene_camera(eye, psi, the, 0);
    const GLfloat one[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, one);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, none);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    // The terrain's cells around the crossing, drawn as the mesh draws them.
    OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
    static const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int wet = 0; wet < 2; wet++) {
      OGL_bindtex(wet ? 6 : 5, 1);
      for (int i = 214; i < 238; i++)
        for (int j = 186; j < 214; j++)
          if ((i == 224 || i == 225) == (wet == 1)) terrain_poly_2d_3d(planexyz[i][j], planenrml[i][j], st);
    }
    open_cone(1e6f);
    plot_vectors1();
  };

  // From 3 km up and 2.5 km south of the crossing, looking north and down
  // at it: along the road's centre line the land stretches show the road,
  // the bridge its yellow deck; beside the bridge the river shows blue, the
  // land green.
  const float above[3] = {P[0], P[1] + 3000, P[2] + 2500};
  frame(above, 0, (float)(-atan2(3000.0, 2500.0) / kD2R));
  int road_px = 0, deck_px = 0, samples = 0;
  for (int k = 0; k < mnw.road_max; k++) {
    const float* r = geo_roads[k];
    const float* n = geo_roads[k + 1];
    for (float u : {0.25f, 0.5f, 0.75f}) {
      float p[3];
      for (int c = 0; c < 3; c++) p[c] = mid_of(r, c) * (1 - u) + mid_of(n, c) * u;
      float wx, wy;
      if (!project(p, &wx, &wy) || wx < 2 || wy < 2 || wx > 1021 || wy > 765) continue;
      samples++;
      const rgb_px px = read_px((int)wx, (int)wy);
      if (r[8] == 1) {
        if (px_near(px, 110, 110, 110, 6)) road_px++;
        else ADD_FAILURE() << "record " << k << " at " << u << ": " << px.r << " " << px.g << " " << px.b;
      } else {
        if (px_near(px, 230, 210, 30, 6)) deck_px++;
        else ADD_FAILURE() << "bridge record " << k << " at " << u << ": " << px.r << " " << px.g << " " << px.b;
      }
    }
  }
  EXPECT_GT(samples, 10);
  EXPECT_GT(road_px, 3);
  EXPECT_GT(deck_px, 3);
  // 70 m either side of the crossing along the river: the river; 900 m
  // west of it: the land.
  for (float dz : {-70.0f, 70.0f}) {
    float x, y;
    ASSERT_TRUE(river_at(P[2] + dz, &x, &y));
    const float p[3] = {x, y, P[2] + dz};
    float wx, wy;
    ASSERT_TRUE(project(p, &wx, &wy));
    EXPECT_TRUE(px_is(read_px((int)wx, (int)wy), 26, 51, 230, 6)) << "river at " << dz;
  }
  {
    const float p[3] = {P[0] - 900, water_y, P[2] + 300};
    float wx, wy;
    ASSERT_TRUE(project(p, &wx, &wy));
    EXPECT_TRUE(px_is(read_px((int)wx, (int)wy), 40, 150, 40, 6)) << "terrain";
  }

  // From the river 300 m south of the crossing, 6.5 m up, looking north
  // along it: the bridge's near side shows 12..15 m over the water, its far
  // side turned away, open sky under it and over it.  (The near side lies
  // 31 m before the centre line, so seen on the centre line it stands a
  // little higher: 12.6 .. 16 m.)
  const float low[3] = {river_x, water_y + 6.5f, P[2] + 300};
  frame(low, 0, 0);
  struct Look {
    float h;
    bool side;
  } looks[] = {{13.2f, true}, {14, true}, {14.8f, true}, {7, false}, {10.5f, false}, {17, false}};
  for (const Look& l : looks) {
    const float p[3] = {river_x, water_y + l.h, P[2]};
    float wx, wy;
    ASSERT_TRUE(project(p, &wx, &wy));
    const rgb_px px = read_px((int)wx, (int)wy);
    if (l.side) EXPECT_TRUE(px_is(px, 150, 150, 150, 6)) << "the bridge side at " << l.h << " m";
    else EXPECT_TRUE(px_is(px, 0, 0, 0, 6)) << "nothing at " << l.h << " m";
  }
}
