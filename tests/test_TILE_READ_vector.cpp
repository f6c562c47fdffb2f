// Line features laid on the terrain: nodes on the mesh and its crossings,
// edges and headings, bridges, rounded taxiway corners, power-line towers,
// river texture runs, the point reader and the fatal limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "TILE_READ.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

namespace fs = std::filesystem;

// The region with corner (33, -119): node (i, j) at latitude 33 + j / 200
// and longitude -119 + i / 150, the reference point at (34, -117.5).
constexpr double kLat0 = 33, kLon0 = -119;
double node_lat(double j) { return kLat0 + j / 200.0; }
double node_lon(double i) { return kLon0 + i / 150.0; }

struct pt {
  double lat, lon;
  int end;
};

struct vec3 {
  double x, y, z;
};

// Where a point given in single precision, as the tile files hold them,
// lies in the local frame.
vec3 local(double lat, double lon, double el)
{
  double x, y, z;
  xyz_with_latlonel_d(&x, &y, &z, (float)lat, (float)lon, el);
  return {x, y, z};
}

// Height of ground of constant elevation el under local (x, z): the sphere
// of radius R + el about the planet's centre at (0, -R, 0).
double sphere_y(double x, double z, double el)
{
  const double R = con.planet_rad[0];
  return -R + std::sqrt((R + el) * (R + el) - x * x - z * z);
}

// The centre line of a finished record: halfway between its edges.
vec3 centre(const float* r) { return {(r[0] + r[3]) / 2.0, r[1], (r[2] + r[5]) / 2.0}; }

double dist_xz(const vec3& a, const vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct kind_view {
  float (*rec)[GEO_REC];
  int* count;
};
kind_view view(int kind)
{
  switch (kind) {
    case 0: return {geo_roads, &mnw.road_max};
    case 1: return {geo_trails, &mnw.trail_max};
    case 2: return {geo_railroads, &mnw.railroad_max};
    case 3: return {geo_powerlines, &mnw.powerline_max};
    case 4: return {geo_taxilines, &mnw.taxiline_max};
    default: return {geo_rivers, &mnw.river_max};
  }
}

class Vectors : public ::testing::Test {
 protected:
  void SetUp() override
  {
    KL_init_constants();
    mnw.planet = 0;
    terrain_override = {nullptr, nullptr};
    env.lat_sou = (float)kLat0;
    env.lon_wes = (float)kLon0;
    set_region_extent();
    clear_region_tables();
    memset(landuse, 0, sizeof landuse);
    lay_grid([](int, int) { return 200.0; });
  }
  void TearDown() override
  {
    memset(planexyz, 0, sizeof planexyz);
    memset(landuse, 0, sizeof landuse);
    memset(is_apt, 0, sizeof is_apt);
  }
  // The region's nodes at elevations el(i, j), as a tile read lays them.
  void lay_grid(const std::function<double(int, int)>& el)
  {
    for (int i = 0; i <= regn_imax[0]; i++)
      for (int j = 0; j <= regn_jmax[0]; j++)
        xyz_with_latlonel(&planexyz[i][j][0], &planexyz[i][j][1], &planexyz[i][j][2], node_lat(j),
                          node_lon(i), el(i, j));
  }
  // The tables emptied, the grid kept.
  static void empty_tables()
  {
    for (int k = 0; k < GEO_KINDS; k++) *view(k).count = -1;
  }
  static void group(int kind, const std::vector<pt>& pts)
  {
    vector_group_begin(kind);
    for (const pt& p : pts) vector_group_point((float)p.lat, (float)p.lon, p.end);
    vector_group_finish();
  }
};

// ---------------------------------------------------------------------------
// Nodes and mesh crossings
// ---------------------------------------------------------------------------

TEST_F(Vectors, SinglePointChainMakesNothingAndATriangleHoldsTwoNodes)
{
  // Cell (200, 150); its south-west triangle holds the points whose shares
  // of the cell (fi, fj) sum below 1.
  const double i = 200, j = 150;
  group(0, {{node_lat(j + 0.3), node_lon(i + 0.4), 1}});
  EXPECT_EQ(mnw.road_max, -1);

  const pt a = {node_lat(j + 0.2), node_lon(i + 0.15), 0}, b = {node_lat(j + 0.25), node_lon(i + 0.6), 1};
  group(0, {{node_lat(j + 0.5), node_lon(i + 0.5), 1}, a, b});
  ASSERT_EQ(mnw.road_max, 1);
  const vec3 pa = local(a.lat, a.lon, 200), pb = local(b.lat, b.lon, 200);
  const vec3 c0 = centre(geo_roads[0]), c1 = centre(geo_roads[1]);
  EXPECT_NEAR(c0.x, pa.x, 0.01);
  EXPECT_NEAR(c0.z, pa.z, 0.01);
  EXPECT_NEAR(c0.y, sphere_y(pa.x, pa.z, 200), 0.02);
  EXPECT_NEAR(c1.x, pb.x, 0.01);
  EXPECT_NEAR(c1.z, pb.z, 0.01);
  EXPECT_EQ(geo_roads[0][8], 1);
  EXPECT_EQ(geo_roads[1][8], -999);
}

TEST_F(Vectors, GroupsAreNotJoinedToTheGroupBefore)
{
  // A group whose last chain is left open, then a new group: its first point
  // starts a chain of its own, whatever the point before it was.
  group(0, {{node_lat(150.2), node_lon(100.2), 0}, {node_lat(150.3), node_lon(100.5), 0}});
  const int before = mnw.road_max;
  const pt a = {node_lat(160.2), node_lon(120.1), 0}, b = {node_lat(160.3), node_lon(120.4), 1};
  group(0, {a, b});
  ASSERT_EQ(mnw.road_max, before + 2);
  const vec3 pa = local(a.lat, a.lon, 200);
  EXPECT_NEAR(centre(geo_roads[before + 1]).x, pa.x, 0.01);
  EXPECT_NEAR(centre(geo_roads[before + 1]).z, pa.z, 0.01);
  EXPECT_EQ(geo_roads[before + 2][8], -999);
}

TEST_F(Vectors, StretchThroughTheDiagonalGetsOneNodeOnIt)
{
  // A sloping cell, so the crossing's height shows which edge it sits on.
  lay_grid([](int i, int j) { return 300.0 + 7.0 * i - 4.0 * j; });
  const int i = 120, j = 260;
  const pt a = {node_lat(j + 0.2), node_lon(i + 0.1), 0}, b = {node_lat(j + 0.7), node_lon(i + 0.8), 1};
  group(2, {a, b});
  ASSERT_EQ(mnw.railroad_max, 2);
  // The diagonal runs from node (i, j + 1) to node (i + 1, j); where the
  // stretch meets it, by Cramer's rule on the two lines in x, z.
  const float* n1 = planexyz[i][j + 1];
  const float* n3 = planexyz[i + 1][j];
  // Both ends take the elevation of the cell's south-west node for their
  // place; their heights come from the mesh.
  const double el = 300.0 + 7 * i - 4 * j;
  const vec3 pa = local(a.lat, a.lon, el), pb = local(b.lat, b.lon, el);
  const double ux = pb.x - pa.x, uz = pb.z - pa.z, vx = n3[0] - n1[0], vz = n3[2] - n1[2];
  const double wx = n1[0] - pa.x, wz = n1[2] - pa.z;
  const double det = ux * (-vz) - uz * (-vx);
  const double s = (wx * (-vz) - wz * (-vx)) / det, u = (ux * wz - uz * wx) / det;
  ASSERT_GT(s, 0);
  ASSERT_LT(s, 1);
  const vec3 m = centre(geo_railroads[1]);
  EXPECT_NEAR(m.x, pa.x + s * ux, 0.05);
  EXPECT_NEAR(m.z, pa.z + s * uz, 0.05);
  EXPECT_NEAR(m.y, n1[1] + u * (n3[1] - n1[1]), 0.05);
  EXPECT_EQ(geo_railroads[1][8], 1);
  EXPECT_EQ(geo_railroads[2][8], -999);
  // The ends sit on the heights of their own triangles (elevations 300 +
  // 7 i - 4 j at their nodes differ by several metres across the cell).
  EXPECT_NEAR(centre(geo_railroads[0]).x, pa.x, 0.02);
  EXPECT_NEAR(centre(geo_railroads[2]).z, pb.z, 0.02);
}

TEST_F(Vectors, NorthSouthStretchGetsCrossingsOnlyBetweenItsEnds)
{
  // Half a column east of the reference meridian x changes by a few
  // centimetres over the stretch: the crossing test alone would also accept
  // the edges the line meets beyond its start in the start's cell.
  const double lon = node_lon(225.5);
  const pt a = {node_lat(100.7), lon, 0}, b = {node_lat(103.4), lon, 1};
  group(1, {a, b});
  const vec3 pa = local(a.lat, lon, 200), pb = local(b.lat, lon, 200);
  ASSERT_GE(mnw.trail_max, 3);
  double prev = -1;
  for (int k = 0; k <= mnw.trail_max; k++) {
    const vec3 c = centre(geo_trails[k]);
    EXPECT_LE(c.z, pa.z + 0.02) << k;
    EXPECT_GE(c.z, pb.z - 0.02) << k;
    const double d = dist_xz(c, pa);
    EXPECT_GE(d, prev) << k;   // in order from the start
    prev = d;
  }
  // Row lines 101, 102 and 103 and the diagonals at rows 101.5 and 102.5
  // (the line runs through the middle of column 225); the diagonal at 100.5
  // and the row line 100 lie south of the start.
  EXPECT_EQ(mnw.trail_max, 1 + 5);
}

TEST_F(Vectors, EqualDistancesKeepTheOrderTheyWereFoundIn)
{
  // Rows of (distance from (10, 20), flag, tag in element 1) after the
  // stretch's first node; element 7 does not move.  Two tables, so that a
  // sort that swaps equal neighbours shows whichever number of passes it
  // makes.
  struct Row {
    float d, flag, tag;
  };
  const std::vector<Row> tables[2] = {
      {{0, 1, 100}, {5, 1, 101}, {1, -999, 102}, {3, 1, 103}, {5, 2, 104}, {3, 1, 105}},
      {{0, 1, 100}, {5, 1, 101}, {1, -999, 102}, {3, 1, 103}, {5, 2, 104}, {3, 1, 105}, {4, 1, 106}},
  };
  const std::vector<float> want[2] = {{100, 103, 105, 101, 104, 102},
                                      {100, 103, 105, 106, 101, 104, 102}};
  for (int c = 0; c < 2; c++) {
    float t[8][GEO_REC] = {};
    const int n = (int)tables[c].size();
    for (int k = 0; k < n; k++) {
      t[k][0] = 10 + tables[c][k].d * 0.6f;
      t[k][2] = 20 - tables[c][k].d * 0.8f;
      t[k][8] = tables[c][k].flag;
      t[k][1] = tables[c][k].tag;
      t[k][7] = 50.0f + k;
    }
    order_stretch_nodes(t, 1, n - 1, 10, 20);
    for (int k = 0; k < n; k++) {
      EXPECT_EQ(t[k][1], want[c][k]) << c << " " << k;
      EXPECT_EQ(t[k][7], 50.0f + k) << c << " " << k;
    }
    EXPECT_EQ(t[n - 1][8], -999) << c;
    EXPECT_EQ(t[n - 2][8], 2) << c;
  }
}

TEST_F(Vectors, StretchThroughAMeshNodeGetsOneNodeThere)
{
  // Node (225, 200) is the reference point (34, -117.5), exact in single
  // precision, and so are the offsets: the stretch passes within a
  // centimetre of the node, where six edges meet.
  const double d = 1.0 / 512, e = 1.0 / 256;
  group(0, {{34 - d, -117.5 - e, 0}, {34 + d, -117.5 + e, 1}});
  ASSERT_GE(mnw.road_max, 2);
  bool at_node = false;
  for (int k = 0; k <= mnw.road_max; k++) {
    const vec3 c = centre(geo_roads[k]);
    if (std::hypot(c.x, c.z) < 0.05) at_node = true;
    if (k > 0) {
      EXPECT_GT(dist_xz(c, centre(geo_roads[k - 1])), 1) << k;
    }
    // Every node keeps the stretch's heading, so its edges keep their width.
    EXPECT_NEAR(geo_roads[k][6], geo_roads[0][6], 0.05) << k;
    EXPECT_NEAR(std::hypot(geo_roads[k][3] - geo_roads[k][0], geo_roads[k][5] - geo_roads[k][2]), 36, 0.01) << k;
  }
  EXPECT_TRUE(at_node);
}

TEST_F(Vectors, CrossingOfAnEdgeAndParallelEdges)
{
  struct Case {
    const char* what;
    float a, b, c, d;                   // stretch through (c, d), slope a, x extent b
    float x1, y1, z1, x2, y2, z2;       // edge
    int hit;
    float x, y, z;                      // worked by hand
  } cases[] = {
      // From (100, 50) to (40, 20): x = 100 + 2 (z - 50) meets the edge
      // x = 60 at z = 30, a quarter of the way from z = 10 to z = 90.
      {"crossing", 2, -60, 100, 50, 60, 10, 10, 60, 30, 90, 1, 60, 15, 30},
      // The same line meets the edge only beyond the stretch's x extent.
      {"beyond the end", 2, -60, 100, 50, 30, 0, -50, 30, 0, 90, 0, 0, 0, 0},
      // An edge of the stretch's own slope: no single crossing (and no
      // division by zero).
      {"parallel", 2, -60, 100, 50, 0, 5, 0, 20, 5, 10, 0, 0, 0, 0},
      {"on the line", 2, -60, 100, 50, 80, 5, 40, 90, 5, 45, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    float x = -7, y = -7, z = -7;
    const int hit = find_cross_point(c.a, c.b, c.c, c.d, c.x1, c.y1, c.z1, c.x2, c.y2, c.z2, &x, &y, &z);
    EXPECT_EQ(hit, c.hit) << c.what;
    if (c.hit) {
      EXPECT_NEAR(x, c.x, 1e-4) << c.what;
      EXPECT_NEAR(y, c.y, 1e-4) << c.what;
      EXPECT_NEAR(z, c.z, 1e-4) << c.what;
    } else {
      EXPECT_EQ(x, -7) << c.what;
      EXPECT_TRUE(std::isfinite(y)) << c.what;
    }
  }
}

// ---------------------------------------------------------------------------
// Edges, headings, bridges
// ---------------------------------------------------------------------------

TEST_F(Vectors, EastWestRoadHasHeading90AndEdgesAtItsHalfWidth)
{
  // Symmetric about the reference meridian, so both ends share one z: a
  // stretch with no north-south extent, whose crossings must still lie on
  // it, and whose start lies on a column line of the mesh.
  const double lat = node_lat(200.5);
  group(0, {{lat, -117.6, 0}, {lat, -117.4, 1}});
  const vec3 pa = local(lat, -117.6, 200);
  // Columns 210 and 240 hold the ends themselves; lines 211 .. 239 and the
  // diagonals of cells 210 .. 239 are crossed.
  ASSERT_EQ(mnw.road_max, 1 + 29 + 30);
  double run = 0;
  for (int k = 0; k <= mnw.road_max; k++) {
    const float* r = geo_roads[k];
    EXPECT_NEAR(r[6], 90, 0.01) << k;
    EXPECT_NEAR(r[3], r[0], 0.01) << k;   // edges straight across
    EXPECT_NEAR(std::hypot(r[3] - r[0], r[5] - r[2]), 36, 0.01) << k;   // 18 m each side
    EXPECT_GT(r[5], r[2] + 35.9) << k;    // the right edge is the south one
    EXPECT_NEAR(centre(r).z, pa.z, 0.02) << k;
    if (k < mnw.road_max) {
      const vec3 c = centre(r), n = centre(geo_roads[k + 1]);
      const double step = n.x - c.x;
      EXPECT_GT(step, 100) << k;
      EXPECT_NEAR(r[7], dist_xz(c, n) / 18 * 0.25, 1e-3) << k;
      // On ground of one elevation the road tilts with the planet's curve:
      // slope -x / R at the stretch's middle, the normal leaning east by it.
      const double xm = (c.x + n.x) / 2;
      EXPECT_NEAR(r[9], xm / con.planet_rad[0], 1e-4) << k;
      EXPECT_NEAR(r[10], 1, 1e-5) << k;
      EXPECT_NEAR(r[11], 0, 1e-5) << k;
      run += step;
      EXPECT_EQ(r[8], 1) << k;
    }
  }
  EXPECT_NEAR(run, 2 * std::fabs(pa.x), 0.05);
  EXPECT_EQ(geo_roads[mnw.road_max][8], -999);
  // The normals at the two ends lean opposite ways.
  EXPECT_LT(geo_roads[0][9], -1e-3);
  EXPECT_GT(geo_roads[mnw.road_max - 1][9], 1e-3);
}

TEST_F(Vectors, FeatureOverWaterIsRaisedAndBridgesGetTheirFlags)
{
  // A lake of nodes i 200..205, j 150..152: cells 199..205 by 149..152 are
  // wet.  Each stretch runs along row 150 from column 195 to 210.
  for (int i = 200; i <= 205; i++)
    for (int j = 150; j <= 152; j++) landuse[i][j] = i % 2 ? 14 : 15;
  const double lat = node_lat(150.4);
  auto col_x = [](int i) { return 0.6 * planexyz[i][150][0] + 0.4 * planexyz[i][151][0]; };
  const double x199 = col_x(199), x206 = col_x(206);
  struct Case {
    int kind;
    float wet_flag;
    int bridge_end;   // the node before the water gets 3
  } cases[] = {{0, 2, 1}, {2, 2, 1}, {5, 1, 0}, {1, 2, 1}};
  for (const Case& c : cases) {
    group(c.kind, {{lat, node_lon(195.3), 0}, {lat, node_lon(209.4), 1}});
    const kind_view v = view(c.kind);
    int first_wet = -1, wet = 0;
    for (int k = 0; k <= *v.count; k++) {
      const float* r = v.rec[k];
      const vec3 m = centre(r);
      const bool over = m.x > x199 - 0.5 && m.x < x206 - 0.5;
      const double lift = m.y - sphere_y(m.x, m.z, 200);
      EXPECT_NEAR(lift, over ? 15 : 0, 0.05) << c.kind << " " << k;
      if (over) {
        if (first_wet < 0) first_wet = k;
        wet++;
        EXPECT_EQ(r[8], c.wet_flag) << c.kind << " " << k;
      }
    }
    ASSERT_GT(first_wet, 0) << c.kind;
    EXPECT_EQ(wet, 14) << c.kind;   // column lines 199 .. 205 and the diagonals of cells 199 .. 205
    EXPECT_EQ(v.rec[first_wet - 1][8], c.bridge_end ? 3 : 1) << c.kind;
    for (int k = 0; k < first_wet - 1; k++) EXPECT_EQ(v.rec[k][8], 1) << c.kind << " " << k;
    EXPECT_EQ(v.rec[*v.count][8], -999) << c.kind;
  }
}

// ---------------------------------------------------------------------------
// Taxiway corners
// ---------------------------------------------------------------------------

TEST_F(Vectors, TaxiwayCornersAreRoundedOrLeftSharp)
{
  // Corners at the reference point, where local x is east and -z north.
  // Legs are given in metres east and north of the corner.
  const double m_lat = 180 / (M_PI * con.planet_rad[0]);   // degrees per metre north
  const double m_lon = m_lat / std::cos(34 * M_PI / 180);
  const double s95 = 100 * std::sin(9.5 * M_PI / 180), c95 = 100 * std::cos(9.5 * M_PI / 180);
  const double s15 = 100 * std::sin(15 * M_PI / 180), c15 = 100 * std::cos(15 * M_PI / 180);
  struct Case {
    const char* what;
    double in_e, in_n;    // m, the point before the corner
    double out_e, out_n;  // m, the point after it
    int arcs;             // arc points; 0 sharp
  } cases[] = {
      // A turn a little over 90 degrees: nine steps of ten, ten points.
      {"right 90, long legs", 0, -120, 100, -1.0, 10},
      {"right 9.5, sharp", 0, -120, s95, c95, 0},
      {"right 15, two points", 0, -120, s15, c15, 2},
      // Legs shorter than 15 sin 45 = 10.6 m limit right turns only.
      {"right 94, short legs", 0, -8, 8, -0.6, 0},
      {"left 94, short legs", 0, -8, -8, -0.6, 10},
  };
  for (const Case& c : cases) {
    empty_tables();
    const double la = 34, lo = -117.5;
    group(4, {{la + c.in_n * m_lat, lo + c.in_e * m_lon, 0},
              {la, lo, 0},
              {la + c.out_n * m_lat, lo + c.out_e * m_lon, 1}});
    const int want = c.arcs ? 1 + c.arcs + 1 : 3;
    ASSERT_EQ(mnw.taxiline_max, want - 1) << c.what;
    EXPECT_EQ(geo_taxilines[want - 1][8], -999) << c.what;
    EXPECT_NEAR(std::hypot(geo_taxilines[0][3] - geo_taxilines[0][0], geo_taxilines[0][5] - geo_taxilines[0][2]),
                0.4, 0.001)
        << c.what;   // 0.2 m each side
    if (!c.arcs) {
      EXPECT_NEAR(centre(geo_taxilines[1]).x, 0, 0.01) << c.what;
      EXPECT_NEAR(centre(geo_taxilines[1]).z, 0, 0.01) << c.what;
      continue;
    }
    // The turn from the local points; neighbouring arc points are one step
    // of it apart on the 15 m circle.
    const vec3 a = centre(geo_taxilines[0]), q = centre(geo_taxilines[want - 1]);
    const double th = std::fabs(std::atan2(q.x, -q.z) - std::atan2(-a.x, a.z)) * 180 / M_PI;
    const double chord = 2 * 15 * std::sin(th / (c.arcs - 1) / 2 * M_PI / 180);
    for (int k = 2; k <= c.arcs; k++)
      EXPECT_NEAR(dist_xz(centre(geo_taxilines[k]), centre(geo_taxilines[k - 1])), chord, 0.02)
          << c.what << k;
    for (int k = 1; k <= c.arcs; k++) EXPECT_EQ(geo_taxilines[k][8], 1) << c.what << k;
    if (c.arcs == 10) {
      // The arc is the 15 m circle touching both legs: its centre (through
      // arc points 1, 5 and 10) is 15 m from each leg's line, on the side the
      // line turns to, and the arc starts on the incoming leg and ends on the
      // outgoing one.
      const vec3 p1 = centre(geo_taxilines[1]), p5 = centre(geo_taxilines[5]), p10 = centre(geo_taxilines[10]);
      const double bx = p5.x - p1.x, bz = p5.z - p1.z, cx = p10.x - p1.x, cz = p10.z - p1.z;
      const double D = 2 * (bx * cz - bz * cx);
      const double ox = p1.x + (cz * (bx * bx + bz * bz) - bz * (cx * cx + cz * cz)) / D;
      const double oz = p1.z + (bx * (cx * cx + cz * cz) - cx * (bx * bx + bz * bz)) / D;
      // Distance of (x, z) from the line through the corner (0, 0) and (ex, ez).
      auto off_line = [](double x, double z, double ex, double ez) {
        return std::fabs(x * ez - z * ex) / std::hypot(ex, ez);
      };
      for (int k = 1; k <= 10; k++)
        EXPECT_NEAR(std::hypot(centre(geo_taxilines[k]).x - ox, centre(geo_taxilines[k]).z - oz), 15, 0.02)
            << c.what << k;
      EXPECT_NEAR(off_line(ox, oz, a.x, a.z), 15, 0.05) << c.what;
      EXPECT_NEAR(off_line(ox, oz, q.x, q.z), 15, 0.05) << c.what;
      EXPECT_LT(off_line(p1.x, p1.z, a.x, a.z), 0.05) << c.what;
      EXPECT_LT(off_line(p10.x, p10.z, q.x, q.z), 0.05) << c.what;
      EXPECT_GT(c.out_e > 0 ? ox : -ox, 10) << c.what;   // inside the turn
      EXPECT_GT(oz, 10) << c.what;                       // before the corner
    }
  }
}

// ---------------------------------------------------------------------------
// Power lines and rivers
// ---------------------------------------------------------------------------

// Due east along latitude 34 from 100 m east of the reference point: column
// 225 spans x 0 .. 614 m, 226 614 .. 1228 m, 227 1228 .. 1842 m.
class PowerLines : public Vectors {
 protected:
  static double lon_at(double x)
  {
    return -117.5 + x * 180 / (M_PI * con.planet_rad[0]) / std::cos(34 * M_PI / 180);
  }
  // Local x of the point x m east as the line's single-precision input.
  static double x_at(double x) { return local(34, lon_at(x), 200).x; }
  static void airport_cell(int i) { is_apt[i][199] = is_apt[i][200] = 1; }
};

TEST_F(PowerLines, TowersStandEvery500mOrSoAndLongSpansCarryNoWire)
{
  // 1200 m is 2.4 steps of 500 m: two spans of 600 m.
  group(3, {{34, lon_at(100), 0}, {34, lon_at(1300), 1}});
  ASSERT_EQ(mnw.powerline_max, 2);
  const double xs[3] = {100, 700, 1300};
  for (int k = 0; k < 3; k++) {
    const float* r = geo_powerlines[k];
    EXPECT_NEAR(r[0], x_at(xs[k]), 0.02) << k;
    EXPECT_EQ(r[0], r[3]) << k;    // no width
    EXPECT_NEAR(r[1], sphere_y(r[0], r[2], 200), 0.02) << k;
    EXPECT_NEAR(r[11], 90, 0.01) << k;   // the tower faces across the line
    EXPECT_TRUE(std::isfinite(r[7])) << k;
  }
  EXPECT_NEAR(geo_powerlines[0][7], x_at(700) - x_at(100), 0.02);
  EXPECT_EQ(geo_powerlines[0][8], 1);
  EXPECT_EQ(geo_powerlines[1][8], 1);
  EXPECT_EQ(geo_powerlines[2][8], -999);

  // 1200 m then 400 m: the tower at 1300 m comes once, from the second
  // stretch.
  empty_tables();
  group(3, {{34, lon_at(100), 0}, {34, lon_at(1300), 0}, {34, lon_at(1700), 1}});
  ASSERT_EQ(mnw.powerline_max, 3);
  EXPECT_NEAR(geo_powerlines[2][0], x_at(1300), 0.02);
  EXPECT_NEAR(geo_powerlines[3][0], x_at(1700), 0.02);
  EXPECT_NEAR(geo_powerlines[2][7], x_at(1700) - x_at(1300), 0.02);
  EXPECT_EQ(geo_powerlines[2][8], 1);

  // The middle tower stands on an airport cell and is left out: the span
  // of 1200 m carries no wire.
  empty_tables();
  airport_cell(226);
  group(3, {{34, lon_at(100), 0}, {34, lon_at(1300), 1}});
  ASSERT_EQ(mnw.powerline_max, 1);
  EXPECT_NEAR(geo_powerlines[1][0], x_at(1300), 0.02);
  EXPECT_EQ(geo_powerlines[0][8], -999);
  EXPECT_EQ(geo_powerlines[1][8], -999);
}

TEST_F(PowerLines, LineWhoseLastTowerIsOnAnAirportEndsAtTheTowerBefore)
{
  airport_cell(227);
  group(3, {{34, lon_at(100), 0}, {34, lon_at(1300), 1}});
  // A second line starting 375 m from the first one's last tower, running
  // west: it must not be wired to the first.
  group(3, {{34.002, lon_at(1000), 0}, {34.002, lon_at(600), 1}});
  ASSERT_EQ(mnw.powerline_max, 3);
  EXPECT_NEAR(geo_powerlines[1][0], x_at(700), 0.02);
  EXPECT_EQ(geo_powerlines[1][8], -999);
  EXPECT_EQ(geo_powerlines[2][8], 1);
  EXPECT_EQ(geo_powerlines[3][8], -999);
  EXPECT_NEAR(geo_powerlines[2][11], 270, 0.02);
}

TEST_F(Vectors, RiverTextureRunsAlongItsChainAndRestartsAtTheNext)
{
  lay_grid([](int i, int j) { return 80.0 + 0.5 * i + 0.25 * j; });
  group(5, {{node_lat(40.3), node_lon(60.2), 0},
            {node_lat(42.9), node_lon(61.1), 0},
            {node_lat(44.2), node_lon(63.7), 1},
            {node_lat(30.5), node_lon(70.5), 0},
            {node_lat(31.6), node_lon(72.2), 1}});
  ASSERT_GT(mnw.river_max, 6);
  double run = 0, longest = 0;
  int starts = 0, straight = 0;
  for (int k = 0; k <= mnw.river_max; k++) {
    const float* r = geo_rivers[k];
    const bool first = k == 0 || geo_rivers[k - 1][8] == -999;
    if (first) {
      run = 0;
      starts++;
    } else {
      run += dist_xz(centre(geo_rivers[k - 1]), centre(r)) / 50 * 0.25;
    }
    longest = std::max(longest, run);
    EXPECT_NEAR(r[7], run, 1e-3 + run * 1e-5) << k;
    // A crossing node inside a straight stretch: 50 m to each side.
    if (!first && r[8] != -999 && std::fabs(r[6] - geo_rivers[k - 1][6]) < 0.01) {
      EXPECT_NEAR(std::hypot(r[3] - r[0], r[5] - r[2]), 100, 0.02) << k;
      straight++;
    }
    EXPECT_EQ(r[9], 0) << k;   // rivers lie level
    EXPECT_EQ(r[10], 1) << k;
    EXPECT_EQ(r[11], 0) << k;
  }
  EXPECT_EQ(starts, 2);
  EXPECT_GT(straight, 3);
  EXPECT_GT(longest, 5);
}

// ---------------------------------------------------------------------------
// The point reader and the limits
// ---------------------------------------------------------------------------

class VectorFile : public Vectors {
 protected:
  fs::path dir;
  std::string path;
  void SetUp() override
  {
    Vectors::SetUp();
    dir = fs::temp_directory_path() / ("av_vectors_" + std::to_string(getpid()));
    fs::create_directories(dir);
    path = (dir / "lines.env").string();
    inf_use = 0;
  }
  void TearDown() override
  {
    inf[0].close();
    fs::remove_all(dir);
    Vectors::TearDown();
  }
  // Writes the fields with the data-file layer and opens them for reading.
  void write(const std::function<void()>& fields)
  {
    char p[KL_STR];
    snprintf(p, sizeof p, "%s", path.c_str());
    ASSERT_TRUE(ouf_open(p, 19, 650));
    fields();
    ASSERT_TRUE(ouf_close());
    snprintf(p, sizeof p, "%s", path.c_str());
    ASSERT_TRUE(inf_open(p, 19, 650, 0));
  }
  static void put_int(int v) { xint_io(1, &v, 8); }
  static void put_taxi(float lat, float lon, char c)
  {
    xflt_io(1, &lat, 8);
    xflt_io(1, &lon, 8);
    xchr_io(1, &c, 8);
  }
};

TEST_F(VectorFile, PointsComeFromCodesOrFloatsWithTheirChainEnds)
{
  // Codes: 2500 steps north and 7500 east of (33, -118), ending its chain;
  // then the north-east corner; then the end of the group.
  write([] {
    put_int(25007500);
    put_int(-99999999);
    put_int(99);
    put_taxi(33.25f, -117.75f, 'c');
    put_taxi(33.5f, -117.5f, 'e');
    put_taxi(99, 99, 'g');
  });
  float lat, lon;
  int end = -1;
  ASSERT_EQ(scan_lat_lon(0, 33, -118, &lat, &lon, &end), 1);
  EXPECT_NEAR(lat, 33 + 2500 / 9999.0, 1e-5);
  EXPECT_NEAR(lon, -118 + 7500 / 9999.0, 1e-5);
  EXPECT_EQ(end, 0);
  ASSERT_EQ(scan_lat_lon(0, 33, -118, &lat, &lon, &end), 1);
  EXPECT_FLOAT_EQ(lat, 34);
  EXPECT_FLOAT_EQ(lon, -117);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(scan_lat_lon(0, 33, -118, &lat, &lon, &end), 0);
  ASSERT_EQ(scan_lat_lon(4, 33, -118, &lat, &lon, &end), 1);
  EXPECT_FLOAT_EQ(lon, -117.75f);
  EXPECT_EQ(end, 0);
  ASSERT_EQ(scan_lat_lon(4, 33, -118, &lat, &lon, &end), 1);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(scan_lat_lon(4, 33, -118, &lat, &lon, &end), 0);
}

TEST_F(VectorFile, GroupFromTheFileBuildsItsChains)
{
  // A railroad inside one triangle of cell (150, 150), then a one-point
  // chain, then the end of the group.
  const int c1 = (int)(0.75 * 9999 + 0.5) * 10000 + (int)(0.0 * 9999 + 0.5);
  write([&] {
    put_int(37502001);   // lat 33 + 0.37504, lon -118 + 0.20012
    put_int(-37512004);
    put_int(-c1);
    put_int(99);
  });
  build_vector_group(2, 33, -118);
  ASSERT_EQ(mnw.railroad_max, 1);
  const vec3 a = local(33 + 3750 / 9999.0, -118 + 2001 / 9999.0, 200);
  EXPECT_NEAR(centre(geo_railroads[0]).x, a.x, 0.05);
  EXPECT_NEAR(centre(geo_railroads[0]).z, a.z, 0.05);
  EXPECT_EQ(geo_railroads[1][8], -999);
  EXPECT_NEAR(geo_railroads[0][5] - geo_railroads[0][2], 6 * std::sin(geo_railroads[0][6] * M_PI / 180), 0.01);
}

TEST_F(VectorFile, PointsOffTheTileEndTheProgram)
{
  struct Case {
    int kind;
    std::function<void()> fields;
  } cases[] = {
      {0, [] { put_int(100010000); }},   // 10001 steps north
      {2, [] { put_int(-200010000); }},  // the same as a chain's end, further
      {4, [] { put_taxi(34.2f, -117.5f, 'c'); }},
      {4, [] { put_taxi(33.5f, -118.01f, 'e'); }},
      {4, [] { put_taxi(33.5f, NAN, 'c'); }},
  };
  for (const Case& c : cases) {
    write(c.fields);
    float lat, lon;
    int end;
    EXPECT_EXIT(scan_lat_lon(c.kind, 33, -118, &lat, &lon, &end), ::testing::ExitedWithCode(1),
                "Lat lon out of range for linear segment!")
        << c.kind;
  }
}

TEST_F(Vectors, FullTablesEndTheProgramWithTheirKindsText)
{
  const char* texts[GEO_KINDS] = {"Too many road segments in this file!",
                                  "Too many trail segments in this file!",
                                  "Too many railroad segments in this file!",
                                  "Too many powerline segments in this file!",
                                  "Too many taxiline segments in this file!",
                                  "Too many river segments in this file!"};
  const int caps[GEO_KINDS] = {ROADS_CAP, TRAILS_CAP, RAILROADS_CAP, POWERLINES_CAP, TAXILINES_CAP,
                               RIVERS_CAP};
  const double i = 300, j = 90;
  const std::vector<pt> two = {{node_lat(j + 0.2), node_lon(i + 0.2), 0},
                               {node_lat(j + 0.3), node_lon(i + 0.4), 1}};
  for (int kind = 0; kind < GEO_KINDS; kind++) {
    // Room for one record more: the chain's second node is one too many.
    *view(kind).count = caps[kind] - 2;
    EXPECT_EXIT(group(kind, two), ::testing::ExitedWithCode(1), texts[kind]) << kind;
    // With room for both it fits, ending on the table's last record.
    *view(kind).count = caps[kind] - 3;
    group(kind, two);
    EXPECT_EQ(*view(kind).count, caps[kind] - 1) << kind;
    EXPECT_EQ(view(kind).rec[caps[kind] - 1][8], -999) << kind;
  }
}

TEST_F(Vectors, PointOffTheRegionEndsTheProgramButAHighEdgeDoesNot)
{
  // A tile two degrees east of the region.
  EXPECT_EXIT(group(0, {{33.5, -114.5, 0}, {33.6, -114.4, 1}}), ::testing::ExitedWithCode(1),
              "Initial find xz_new out of bounds!");

  // Mountains 6 km high: the nodes of the region's east edge stand beyond
  // its extent, which is measured at sea level.
  lay_grid([](int, int) { return 6000.0; });
  const vec3 edge = local(33.0, -116.0, 6000);
  ASSERT_GT(edge.x, mnw.hix);
  const std::vector<pt> chain = {{33.0, -116.0, 0}, {33.03, -116.0, 0}, {33.03, -116.01, 1}};
  // In a child first, so that an alert shows as this test's failure.
  EXPECT_EXIT(
      {
        group(1, chain);
        exit(mnw.trail_max >= 2 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
  group(1, chain);
  ASSERT_GE(mnw.trail_max, 2);
  const vec3 c0 = centre(geo_trails[0]);
  EXPECT_NEAR(c0.x, edge.x, 0.05);
  EXPECT_NEAR(c0.y, edge.y, 0.1);
  for (int k = 0; k <= mnw.trail_max; k++) EXPECT_TRUE(std::isfinite(geo_trails[k][0])) << k;
}

}  // namespace
