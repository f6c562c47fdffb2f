// The region's extent, the terrain height queries over a synthetic mesh,
// the contact surface (roughness, objects, ship decks), water cells and the
// in-region test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

// A regular mesh of cells DX m wide and DZ m high (unequal on purpose),
// centred on the local origin: node (i, j) at x = x0 + i DX, z = z0 - j DZ
// (rows count northward, toward -z), the extent set to the mesh's edges.
constexpr float DX = 500, DZ = 560;

void build_mesh(int p, const std::function<float(int, int, float, float)>& height)
{
  memset(planexyz, 0, sizeof planexyz);
  mnw.planet = p;
  const float x0 = -DX * regn_imax[p] / 2, z0 = DZ * regn_jmax[p] / 2;
  for (int i = 0; i <= regn_imax[p]; i++)
    for (int j = 0; j <= regn_jmax[p]; j++) {
      const float x = x0 + i * DX, z = z0 - j * DZ;
      planexyz[i][j][0] = x;
      planexyz[i][j][1] = height(i, j, x, z);
      planexyz[i][j][2] = z;
    }
  mnw.lox = x0;
  mnw.hix = x0 + regn_imax[p] * DX;
  mnw.hiz = z0;
  mnw.loz = z0 - regn_jmax[p] * DZ;
}

// The tilted plane y = 120 + 0.02 x - 0.015 z.
float tilted(int, int, float x, float z) { return 120 + 0.02f * x - 0.015f * z; }

// Ridges running north-south on every odd column: neighbouring cells have
// planes of opposite east-west slope.  y = 40 (i mod 2) + 0.3 j + 0.1 i.
float ridged(int i, int j, float, float) { return 40.0f * (i % 2) + 0.3f * j + 0.1f * i; }

class Terrain : public ::testing::Test {
protected:
  void SetUp() override
  {
    KL_init_constants();
    terrain_fake_off();
    memset(&env, 0, sizeof env);
    memset(landuse, 0, sizeof landuse);
    env.surf_tex = 110;   // plain pavement: no roughness beyond the base ripple
  }
  void TearDown() override
  {
    memset(planexyz, 0, sizeof planexyz);
    memset(&env, 0, sizeof env);
    mnw.planet = 0;
    mnw.lox = mnw.hix = mnw.loz = mnw.hiz = 0;
  }
  static void terrain_fake_off() { terrain_override = {nullptr, nullptr}; }

  float query(float x, float z, int* i, int* j, int contact = 0)
  {
    return find_local_y(x, z, &vx, &vy, &vz, i, j, contact, "test");
  }
  float vx = -1, vy = -1, vz = -1;
};

// ---------------------------------------------------------------------------
// Extent and tables
// ---------------------------------------------------------------------------

TEST_F(Terrain, ExtentIsMeasuredAtTheEdgeNearestTheEquator)
{
  struct Case {
    int planet;
    float lat_sou;
    float hix, hiz;   // m, worked by hand
  } cases[] = {
      // cos 46 deg x 1.5 x 60.15 x 1852; 1.0 x 61.15 x 1852
      {0, 46, 116075.12f, 113249.8f},
      // southern hemisphere: the north edge, -46, is nearest the equator
      {0, -48, 116075.12f, 113249.8f},
      // Mars, radius ratio 3396200 / 6378145: cos 10 x 3 x 60.15 x ratio x 1852;
      // 2.5 x 61.15 x ratio x 1852
      {1, 10, 175246.03f, 150756.60f},
  };
  for (const Case& c : cases) {
    mnw.planet = c.planet;
    env.lat_sou = c.lat_sou;
    env.lon_wes = -122;
    set_region_extent();
    EXPECT_NEAR(mnw.hix, c.hix, 0.05f) << c.lat_sou;
    EXPECT_NEAR(mnw.lox, -c.hix, 0.05f) << c.lat_sou;
    EXPECT_NEAR(mnw.hiz, c.hiz, 0.05f) << c.lat_sou;
    EXPECT_NEAR(mnw.loz, -c.hiz, 0.05f) << c.lat_sou;
  }
  // The map fits the taller of the two spans: (768 - 70 - 53) / 226499.6 m
  // against (1024 - 44 - 145) / 232150.2 m on Earth at 46 degrees.
  mnw.planet = 0;
  env.lat_sou = 46;
  set_region_extent();
  EXPECT_NEAR(con.mtrtopix, 0.00284769f, 1e-8f);
  EXPECT_NEAR(con.pixtomtr * con.mtrtopix, 1.0f, 1e-6f);
}

TEST_F(Terrain, ClearedRegionTablesCountAsEmpty)
{
  mnw.road_max = 12;
  mnw.river_max = 3;
  mnw.mas_max = 7;
  mnw.obj_max = 5;
  geo_roads[12][8] = -999;
  planexyz[3][4][1] = 80;
  is_apt[3][4] = 1;
  clear_region_tables();
  for (int n : {mnw.road_max, mnw.trail_max, mnw.railroad_max, mnw.powerline_max,
                mnw.taxiline_max, mnw.river_max, mnw.mas_max})
    EXPECT_EQ(n, -1);
  EXPECT_EQ(mnw.obj_max, 5);   // object definitions outlive the region
  EXPECT_EQ(geo_roads[12][8], 0.0f);
  EXPECT_EQ(planexyz[3][4][1], 0.0f);
  EXPECT_EQ(is_apt[3][4], 0);
  EXPECT_EQ(mnw.map_min_elev, 9999.0f);
  EXPECT_EQ(mnw.map_max_elev, -9999.0f);
}

// ---------------------------------------------------------------------------
// Height on the mesh
// ---------------------------------------------------------------------------

TEST_F(Terrain, HeightIsThePlaneOfTheTriangleUnderThePoint)
{
  build_mesh(0, tilted);
  // (1234.5, -2345.25): 120 + 24.69 + 35.17875; cell (227, 204) by hand
  // from (1234.5 + 112500) / 500 and (112000 + 2345.25) / 560.
  int i = 0, j = 0;
  EXPECT_NEAR(query(1234.5f, -2345.25f, &i, &j), 179.86875f, 2e-3f);
  EXPECT_EQ(i, 227);
  EXPECT_EQ(j, 204);
  // From a cached cell far away the rings find the same cell.
  i = 10;
  j = 390;
  EXPECT_NEAR(query(1234.5f, -2345.25f, &i, &j), 179.86875f, 2e-3f);
  EXPECT_EQ(i, 227);
  EXPECT_EQ(j, 204);
  // Plain terrain leaves the velocity outputs alone.
  EXPECT_EQ(vx, -1.0f);
  EXPECT_EQ(vy + vz, -2.0f);
}

TEST_F(Terrain, CachedTriangleHoldsFiveMetresOutButNotFifteen)
{
  build_mesh(0, ridged);
  // Cell (200, 150): west edge x = -12500, south edge z = 28000; the point
  // is 0.3 of a cell up (z = 27832).  Nodes (200,150) 65, (201,150) 105.1,
  // (200,151) 65.3, so triangle A is y = 65 + 40.1 u + 0.3 v.
  int i = 0, j = 0;
  EXPECT_NEAR(query(-12500 + 50, 27832, &i, &j), 65 + 40.1f * 0.1f + 0.09f, 2e-3f);
  ASSERT_EQ(i, 200);
  ASSERT_EQ(j, 150);
  // 5 m west, u = -0.01: the cached plane, extended (64.689), not the
  // neighbour's 65.489.
  EXPECT_NEAR(query(-12505, 27832, &i, &j), 64.689f, 2e-3f);
  EXPECT_EQ(i, 200);
  // 15 m west: cell (199, 150), triangle B through (200,151) 65.3,
  // (199,151) 105.2 and (200,150) 65: y = 65 + 0.3 v - 39.9 (u - 1) at
  // u = 0.97, v = 0.3.
  EXPECT_NEAR(query(-12515, 27832, &i, &j), 66.287f, 2e-3f);
  EXPECT_EQ(i, 199);
  EXPECT_EQ(j, 150);
}

TEST_F(Terrain, PointOnTheDiagonalTakesTriangleA)
{
  // Node (100, 50) moved onto the middle of the cell's diagonal, with its
  // own height: triangle A becomes a sliver that, seen from above, is the
  // diagonal itself, and gives its first corner's height; triangle B would
  // give the height along the diagonal.
  build_mesh(0, ridged);
  float* nw = planexyz[100][51];
  float* se = planexyz[101][50];
  planexyz[100][50][0] = (nw[0] + se[0]) / 2;
  planexyz[100][50][2] = (nw[2] + se[2]) / 2;
  planexyz[100][50][1] = 777;
  const float x = nw[0] + 0.25f * (se[0] - nw[0]), z = nw[2] + 0.25f * (se[2] - nw[2]);
  int i = 100, j = 50;
  EXPECT_EQ(query(x, z, &i, &j), 777.0f);
  EXPECT_EQ(i, 100);
  EXPECT_EQ(j, 50);
}

TEST_F(Terrain, PointsOffTheRegionKeepTheirStartingCell)
{
  build_mesh(0, tilted);
  // East of hix with no guess: the easternmost cell column; the plane of
  // its triangle A extended (the tilted plane everywhere).
  int i = 0, j = 0;
  const float x = mnw.hix + 3000, z = -2345.25f;
  EXPECT_NEAR(query(x, z, &i, &j), 120 + 0.02f * x - 0.015f * z, 5e-3f);
  EXPECT_EQ(i, regn_imax[0] - 1);
  EXPECT_EQ(j, 204);
  // A cached cell elsewhere stays as it was.
  i = 31;
  j = 17;
  query(mnw.lox - 50000, mnw.loz - 50000, &i, &j);
  EXPECT_EQ(i, 31);
  EXPECT_EQ(j, 17);
  // Mars has its own grid: the last cell is (383, 319).
  build_mesh(1, tilted);
  i = j = 0;
  query(mnw.hix + 10, mnw.loz - 10, &i, &j);
  EXPECT_EQ(i, 383);
  EXPECT_EQ(j, 319);
  i = 999;
  j = 999;
  EXPECT_NEAR(query(0, 0, &i, &j), 120, 2e-3f);
  // The guess held in the grid at (383, 319), then the rings inward: node
  // (192, 160) is the corner of four cells, and the ring reaching them
  // tests column 192 first, rows ascending.
  EXPECT_EQ(i, 192);
  EXPECT_EQ(j, 159);
}

// ---------------------------------------------------------------------------
// Contact surface
// ---------------------------------------------------------------------------

TEST_F(Terrain, ContactAddsTheRoughnessOfTheSurface)
{
  build_mesh(0, tilted);
  // At (3.7, -2.3) the plane is 120.1085; the added ripple worked by hand.
  struct Case {
    int tex;
    float added;
  } cases[] = {
      {30, -0.0341451f},    // open terrain
      {114, -0.0134046f},   // grass
      {119, -0.0134046f},   // grass helipad
      {115, 0.0124218f},    // dirt
      {120, 0.0124218f},    // dirt helipad
      {116, -0.0033094f},   // gravel
      {121, -0.0005105f},   // dry lakebed
      {112, 0.0004225f},    // asphalt runway: the base ripple only
      {117, 0.0004225f},    // asphalt helipad
  };
  for (const Case& c : cases) {
    env.surf_tex = c.tex;
    int i = 0, j = 0;
    vx = vy = vz = 5;
    EXPECT_NEAR(query(3.7f, -2.3f, &i, &j, 1) - 120.1085f, c.added, 4e-5f) << c.tex;
    EXPECT_EQ(vx + vy + vz, 0.0f) << c.tex;
    EXPECT_NEAR(query(3.7f, -2.3f, &i, &j, 0), 120.1085f, 2e-5f) << c.tex;   // none without contact
  }
  // Over grass the bumps stay within 0.046 m of the plane anywhere.
  env.surf_tex = 114;
  float worst = 0;
  for (int n = 0; n < 2000; n++) {
    const float x = -700 + 0.7f * n, z = 300 - 0.45f * n;
    int i = 0, j = 0;
    worst = fmaxf(worst, fabsf(query(x, z, &i, &j, 1) - (120 + 0.02f * x - 0.015f * z)));
  }
  EXPECT_LE(worst, 0.046f + 1e-4f);
  EXPECT_GT(worst, 0.03f);
  // Over an object the top of the object, bumps added.
  env.over_obs = 1;
  env.obj_y_top = 250;
  env.surf_tex = 112;
  int i = 0, j = 0;
  EXPECT_NEAR(query(3.7f, -2.3f, &i, &j, 1), 250.0004225f, 4e-5f);
}

TEST_F(Terrain, ShipDecksGiveDeckHeightAndDeckVelocity)
{
  build_mesh(0, tilted);
  env.surf_tex = 30;   // no roughness on a deck, whatever the scene says
  env.over_obs = 1;
  env.obj_y_top = 500;
  // The carrier, level, heading 30 degrees: 21 m above its hull reference,
  // moving 15 m/s along its heading, at the deck centre and 80 m from it.
  env.over_carr = 1;
  env.boat_x[0] = 5000;
  env.boat_y[0] = 0.4f;
  env.boat_z[0] = -3000;
  env.boat_psi[0] = 30;
  for (float off : {0.0f, 80.0f}) {
    int i = 0, j = 0;
    EXPECT_NEAR(query(5000 + off, -3000 - 0.5f * off, &i, &j, 1), 21.4f, 1e-4f) << off;
    EXPECT_NEAR(vx, 7.5f, 1e-4f);
    EXPECT_NEAR(vy, 0.0f, 1e-6f);
    EXPECT_NEAR(vz, -12.990381f, 1e-4f);
  }
  // The frigate heading east, bow up 2 degrees and pitching up at 1 deg/s,
  // drifting (1.5, -0.5) m/s; the point 50 m ahead of the deck centre,
  // which stands 7 sin 2 = 0.24430 m aft (west) of the hull reference.
  // Height 7 cos 2 + 50 tan 2; vy = 50 x 1 deg/s in rad/s; vx = 10 - 7 x
  // 1 deg/s + 1.5.
  env.over_carr = 0;
  env.over_frig = 1;
  env.boat_x[1] = -2000;
  env.boat_y[1] = 0.1f;
  env.boat_z[1] = 1500;
  env.boat_the[1] = 2;
  env.boat_psi[1] = 90;
  env.boat_vthe[1] = 1;
  env.boat_vxi[1] = 1.5f;
  env.boat_vzi[1] = -0.5f;
  int i = 0, j = 0;
  EXPECT_NEAR(query(-2000 - 0.2442965f + 50, 1500, &i, &j, 1), 0.1f + 8.741774f, 2e-4f);
  EXPECT_NEAR(vx, 11.377827f, 1e-4f);
  EXPECT_NEAR(vy, 0.8726646f, 1e-5f);
  EXPECT_NEAR(vz, -0.5f, 1e-4f);
}

// ---------------------------------------------------------------------------
// Water cells and the in-region test
// ---------------------------------------------------------------------------

TEST_F(Terrain, CellIsWetWhenAnyCornerIsWater)
{
  landuse[38][22] = 15;
  landuse[10][10] = 14;
  landuse[60][60] = 13;
  landuse[61][61] = 16;
  struct Case {
    int i, j;
    bool wet;
  } cases[] = {
      {37, 21, true},  {37, 22, true},  {38, 21, true},  {38, 22, true},  // each corner in turn
      {36, 21, false}, {39, 22, false}, {38, 23, false}, {9, 9, true},
      {60, 60, false},                                                      // 13 and 16 are land
      {-1, 5, false},  {450, 0, false}, {0, 400, false},                   // outside the grid
  };
  for (const Case& c : cases) EXPECT_EQ(poly_is_wet(c.i, c.j), c.wet) << c.i << "," << c.j;
  // Mars ends at column 384: no cell there, whatever the array holds.
  landuse[384][0] = 15;
  mnw.planet = 1;
  EXPECT_FALSE(poly_is_wet(384, 0));
  EXPECT_TRUE(poly_is_wet(383, 0));
}

TEST_F(Terrain, InRegionIncludesTheBorderAndNotAMetreBeyond)
{
  struct Case {
    int planet;
    float lat_sou, lon_wes;
  } cases[] = {{0, 46, -122}, {1, -3, 40}};
  for (const Case& c : cases) {
    mnw.planet = c.planet;
    env.lat_sou = c.lat_sou;
    env.lon_wes = c.lon_wes;
    const double lat_mid = c.lat_sou + lat_secs_os[c.planet];
    const double lon_mid = c.lon_wes + lon_secs_os[c.planet];
    double x, y, z;
    // West border at the middle latitude; x rounded to float on the inside.
    xyz_with_latlonel_d(&x, &y, &z, lat_mid, c.lon_wes, 0);
    float fx = (float)x;
    if (fx < x) fx = nextafterf(fx, 0);
    EXPECT_EQ(xyz_inregion(fx, (float)y, (float)z, 0), 1) << c.planet;
    EXPECT_EQ(xyz_inregion(fx - 1, (float)y, (float)z, 0), 0) << c.planet;
    // North border at the middle longitude (north is -z).
    xyz_with_latlonel_d(&x, &y, &z, c.lat_sou + lat_secs[c.planet], lon_mid, 0);
    float fz = (float)z;
    if (fz < z) fz = nextafterf(fz, 0);
    EXPECT_EQ(xyz_inregion((float)x, (float)y, fz, 0), 1) << c.planet;
    EXPECT_EQ(xyz_inregion((float)x, (float)y, fz - 1, 0), 0) << c.planet;
    // A margin in degrees shrinks every side: 0.05 degrees inside the east
    // border is out with a margin of 0.1.
    xyz_with_latlonel_d(&x, &y, &z, lat_mid, c.lon_wes + lon_secs[c.planet] - 0.05, 0);
    EXPECT_EQ(xyz_inregion((float)x, (float)y, (float)z, 0), 1) << c.planet;
    EXPECT_EQ(xyz_inregion((float)x, (float)y, (float)z, 0.1f), 0) << c.planet;
  }
  // A ship not yet placed is far outside.
  mnw.planet = 0;
  EXPECT_EQ(xyz_inregion(-9.9e9f, 0, -9.9e9f, 0), 0);
}

using TerrainDeathTest = Terrain;

TEST_F(TerrainDeathTest, BadPlanetIsFatal)
{
  mnw.planet = 2;
  float a, b, c;
  int i = 0, j = 0;
  EXPECT_EXIT(find_local_y(0, 0, &a, &b, &c, &i, &j, 0, "test"), ::testing::ExitedWithCode(1),
              "Bad planet type!");
  EXPECT_EXIT(xyz_inregion(0, 0, 0, 0), ::testing::ExitedWithCode(1), "Only Earth and Mars");
  EXPECT_EXIT(set_region_extent(), ::testing::ExitedWithCode(1), "Bad planet type!");
}

}  // namespace
