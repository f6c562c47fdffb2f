// The view cone: the wedge of a level look, the rectangle of a look
// straight down, the fold of the cockpit look offsets, the field-of-view
// cap, the culling box held in the region, the terrain-grid window, and the
// height inside one terrain cell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr double kD2R = M_PI / 180;

struct Cone : ::testing::Test {
  void SetUp() override
  {
    KL_init_constants();
    mnw.planet = 0;
    mnw.xoff = mnw.yoff = 0;
    env.lat_sou = 33;
    env.lon_wes = -119;
    set_region_extent();
    memset(&net, 0, sizeof net);
    con.cock_the = con.cock_psi = 0;
    KL_host.region_cell = nullptr;
    mnw.ic_plot = 200;
    mnw.jc_plot = 180;
  }
  void camera(float x, float y, float z, float psi, float the, float phi)
  {
    con.view_xyz[0] = x;
    con.view_xyz[1] = y;
    con.view_xyz[2] = z;
    con.view_psi = psi;
    con.view_the = the;
    con.view_phi = phi;
  }
  static void corner(int c, float* x, float* z)
  {
    const float xs[4] = {x0_cone, x1_cone, x2_cone, x3_cone};
    const float zs[4] = {z0_cone, z1_cone, z2_cone, z3_cone};
    *x = xs[c];
    *z = zs[c];
  }
};

TEST_F(Cone, LookingLevelTheConeIsAWedgeOutToTheVisibility)
{
  camera(1000, 500, -2000, 30, 0, 0);
  get_viewing_cone(60, 0, 0, 20000, 20000, 400, 0);
  // 60 degrees across a 1024 x 768 screen is 75 along its diagonal
  // (1280 / 1024): the edges run 37.5 degrees each side of the heading, out
  // to 20 km / cos 37.5.
  const double far = 20000 / cos(37.5 * kD2R), L = (30 - 37.5) * kD2R, R = (30 + 37.5) * kD2R;
  const double want[4][2] = {{sin(L), -cos(L)}, {far * sin(L), -far * cos(L)},
                             {far * sin(R), -far * cos(R)}, {sin(R), -cos(R)}};
  for (int c = 0; c < 4; c++) {
    float x, z;
    corner(c, &x, &z);
    EXPECT_NEAR(x, 1000 + want[c][0], 0.02) << c;
    EXPECT_NEAR(z, -2000 + want[c][1], 0.02) << c;
  }
  EXPECT_NEAR(con.view_psi, 30, 1e-4);
  EXPECT_NEAR(con.view_the, 0, 1e-4);
}

TEST_F(Cone, LookingStraightDownItIsTheRectangleUnderTheCamera)
{
  struct { float vis, height, near; } cases[] = {
      {20000, 400, 500},   // the height plus 100 m
      {300, 400, 300},     // capped by the visibility
  };
  for (auto& c : cases) {
    camera(-3000, 900, 4000, 0, -90, 0);
    get_viewing_cone(60, 0, 0, c.vis, c.vis, c.height, 0);
    const double M = c.near * tan(37.5 * kD2R), Q = M * 1024 / 768;
    // Four corners at the rectangle's half-diagonal from the camera, sides
    // 2Q across and 2M along, whatever heading a vertical look keeps.
    float x[4], z[4];
    for (int k = 0; k < 4; k++) corner(k, &x[k], &z[k]);
    for (int k = 0; k < 4; k++)
      EXPECT_NEAR(hypot(x[k] + 3000, z[k] - 4000), hypot(M, Q), 0.05) << k;
    EXPECT_NEAR(hypot(x[1] - x[2], z[1] - z[2]), 2 * Q, 0.05);
    EXPECT_NEAR(hypot(x[0] - x[1], z[0] - z[1]), 2 * M, 0.05);
  }
}

TEST_F(Cone, AWideScreenWidensTheNearRectangleAcross)
{
  mnw.xoff = 200;   // 1424 x 768
  camera(0, 900, 0, 0, -90, 0);
  get_viewing_cone(60, 0, 0, 20000, 20000, 400, 0);
  const double fovd = 60 * sqrt(1424.0 * 1424 + 768 * 768) / 1424;
  const double M = 500 * tan(fovd / 2 * kD2R), Q = M * 1424 / 768;
  EXPECT_NEAR(hypot(x1_cone - x2_cone, z1_cone - z2_cone), 2 * Q, 0.05);
  EXPECT_NEAR(hypot(x0_cone - x1_cone, z0_cone - z1_cone), 2 * M, 0.05);
}

TEST_F(Cone, TheCockpitLookTurnsTheCameraAndTheStartIsKept)
{
  camera(0, 900, 0, 20, 0, 0);
  con.cock_psi = 90;
  con.cock_the = 10;
  get_viewing_cone(60, 0, 0, 20000, 20000, 400, 0);
  EXPECT_NEAR(con.view_psi, 110, 1e-3);
  EXPECT_NEAR(con.view_the, 10, 1e-3);
  EXPECT_NEAR(con.sin_view_psi, sin(110 * kD2R), 1e-5);
  EXPECT_EQ(view_psi_pre_cockpit_rot, 20);
  EXPECT_EQ(view_the_pre_cockpit_rot, 0);
  // A rolled camera turns the look with it: 90 degrees right and rolled
  // 90 degrees right is looking straight up.
  camera(0, 900, 0, 20, 0, 90);
  con.cock_the = 0;
  get_viewing_cone(60, 0, 0, 20000, 20000, 400, 0);
  EXPECT_NEAR(fabs(con.view_the), 90, 1e-2);
  // With the camera from the network the angles stay the peer's.
  camera(0, 900, 0, 20, 5, 0);
  con.cock_psi = 90;
  net.getting_camera = 1;
  get_viewing_cone(60, 0, 0, 20000, 20000, 400, 0);
  EXPECT_EQ(con.view_psi, 20);
  EXPECT_EQ(con.view_the, 5);
}

TEST_F(Cone, TheFieldOfViewIsCappedAt160)
{
  camera(0, 900, 0, 0, 0, 0);
  get_viewing_cone(150, 0, 0, 1000, 1000, 400, 0);   // 187.5 on the diagonal
  const double far = 1000 / cos(80 * kD2R);
  EXPECT_NEAR(x1_cone, far * sin(-80 * kD2R), 0.05);
  EXPECT_NEAR(z1_cone, -far * cos(-80 * kD2R), 0.05);
  EXPECT_NEAR(x2_cone, far * sin(80 * kD2R), 0.05);
}

TEST_F(Cone, MarginZeroIsTheExactConeAndTheBoxStaysInTheRegion)
{
  camera(1000, 500, -2000, 0, 0, 0);
  get_viewing_cone(60, 0, 0, 20000, 20000, 400, 0);
  set_cone(0);
  // 10 km north of the camera the edges stand 10 km x tan 37.5 either side;
  // the far edge runs straight across 20 km north.
  const float z = -12000, w = (float)(10000 * tan(37.5 * kD2R));
  EXPECT_TRUE(in_cone(1000 + w - 5, z));
  EXPECT_TRUE(in_cone(1000 - w + 5, z));
  EXPECT_FALSE(in_cone(1000 + w + 5, z));
  EXPECT_FALSE(in_cone(1000 - w - 5, z));
  EXPECT_TRUE(in_cone(1000, -21990));
  EXPECT_FALSE(in_cone(1000, -22010));
  EXPECT_FALSE(in_cone(1000, -1990));   // behind the camera
  set_cone(100);
  EXPECT_TRUE(in_cone(1000 - w - 5, z));     // inside the margin
  EXPECT_FALSE(in_cone(1000 - w - 150, z));
  EXPECT_TRUE(in_cone(1000, -22050));

  // Near the north-east corner of the region, looking out of it with a long
  // view: the box is held at the region's edges.
  camera(mnw.hix - 100, 500, mnw.loz + 100, 45, 0, 0);
  get_viewing_cone(60, 0, 0, 200000, 200000, 400, 0);
  set_cone(7500);
  EXPECT_LE(x_hi_cone, mnw.hix);
  EXPECT_GE(z_lo_cone, mnw.loz);
  EXPECT_GE(x_lo_cone, mnw.lox);
  EXPECT_LE(z_hi_cone, mnw.hiz);
  EXPECT_LT(x_lo_cone, mnw.hix - 100);
  EXPECT_FALSE(in_cone(mnw.hix + 1000, mnw.loz + 50));
}

TEST_F(Cone, TheTerrainWindowCoversTheConeAndTheViewpoint)
{
  // Without a grid: the middle cell widened to the viewpoint's, two more.
  camera(0, 500, 0, 0, 0, 0);
  get_viewing_cone(60, 0, 0, 20000, 20000, 400, 0);
  EXPECT_EQ(mnw.i1_plot, 198);
  EXPECT_EQ(mnw.i2_plot, 227);
  EXPECT_EQ(mnw.j1_plot, 178);
  EXPECT_EQ(mnw.j2_plot, 202);

  // With the grid, from the region's mesh (flat: cells by the extent).
  KL_host.region_cell = region_cell_held;
  mnw.ic_plot = 225;
  mnw.jc_plot = 200;
  get_viewing_cone(60, 0, 0, 20000, 20000, 400, 1);
  const double cell_x = (mnw.hix - mnw.lox) / 450.0, cell_z = (mnw.hiz - mnw.loz) / 400.0;
  const double half_w = 20000 * tan(37.5 * kD2R);
  EXPECT_NEAR(mnw.i1_plot, 225 - half_w / cell_x - 2, 1.5);
  EXPECT_NEAR(mnw.i2_plot, 225 + half_w / cell_x + 2, 1.5);
  EXPECT_EQ(mnw.j1_plot, 198);   // the viewpoint's row less two: the cone lies north
  EXPECT_NEAR(mnw.j2_plot, 200 + 20000 / cell_z + 2, 1.5);

  // A view far beyond the region stays 0.05 degree inside it.
  get_viewing_cone(60, 0, 0, 900000, 900000, 400, 1);
  EXPECT_GE(mnw.i1_plot, 0);
  EXPECT_LE(mnw.i2_plot, 450);
  EXPECT_LT(mnw.i1_plot, 15);
  EXPECT_GT(mnw.i2_plot, 435);
  EXPECT_LE(mnw.j2_plot, 400);
  EXPECT_GT(mnw.j2_plot, 385);
  KL_host.region_cell = nullptr;
}

TEST_F(Cone, APlanetOtherThanEarthOrMarsIsFatal)
{
  mnw.planet = 2;
  EXPECT_EXIT(get_viewing_cone(60, 0, 0, 1000, 1000, 100, 0), ::testing::ExitedWithCode(1),
              "Planet out of range!");
  mnw.planet = 0;
}

// ---------------------------------------------------------------------------
// Cell height
// ---------------------------------------------------------------------------

TEST(CellHeight, ThePlaneOfTheTriangleHoldingThePoint)
{
  KL_init_constants();
  mnw.planet = 0;
  // Cell (10, 20): 600 m east-west, 500 m north-south, four unequal
  // corners.  x east; z south, so the row to the north has the lower z.
  const float x0 = 6000, z0 = 1000;
  auto node = [](int i, int j, float x, float y, float z) {
    planexyz[i][j][0] = x;
    planexyz[i][j][1] = y;
    planexyz[i][j][2] = z;
  };
  node(10, 20, x0, 100, z0);              // south-west
  node(11, 20, x0 + 600, 130, z0);        // south-east
  node(10, 21, x0, 160, z0 - 500);        // north-west
  node(11, 21, x0 + 600, 250, z0 - 500);  // north-east
  struct { float u, v; double y; const char* what; } cases[] = {
      // (u, v) fractions east and north; heights by hand from each
      // triangle's plane.
      {0.2f, 0.3f, 100 + 0.2 * 30 + 0.3 * 60, "south-west triangle"},
      {0.7f, 0.8f, 250 - 0.3 * 90 - 0.2 * 120, "north-east triangle"},
      {0.5f, 0.5f, 145, "on the diagonal: both agree"},
      {0.9f, 0.05f, 100 + 0.9 * 30 + 0.05 * 60, "near the south-east corner"},
  };
  for (auto& c : cases)
    EXPECT_NEAR(hs_h(10, 20, x0 + 600 * c.u, z0 - 500 * c.v), c.y, 1e-3) << c.what;
}

}  // namespace
