// The star field and the ships' tables: stars on their sphere crowding
// toward the horizon, the carrier's hull, island and lights, the frigate,
// the offshore platform and the oil rig at the figures they are built from.
#include <gtest/gtest.h>

#include <cmath>

#include "INITGEN.h"
#include "INLINE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "platform.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

void expect_point(const float* p, float x, float y, float z, const char* what)
{
  EXPECT_NEAR(p[0], x, 1e-4) << what;
  EXPECT_NEAR(p[1], y, 1e-4) << what;
  EXPECT_NEAR(p[2], z, 1e-4) << what;
}

struct Geometry : ::testing::Test {
  void SetUp() override
  {
    KL_init_constants();
    plat_srand15(4711);
    init_stars_ships();
  }
};

TEST_F(Geometry, StarsLieOnTheirSphereAndCrowdTowardTheHorizon)
{
  int low = 0, above = 0;
  for (int i = 0; i < STARS; i++) {
    const float* s = star_xyz[i];
    ASSERT_NEAR(sqrtf(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]), 1555, 0.01) << i;
    const float elev = asinf(s[1] / 1555) * 180 / 3.14159265f;
    low += fabsf(elev) < 45;
    above += s[1] > 0;
  }
  // elevation = 90 s |s| degrees with s even on -1..1: |elevation| < 45
  // when |s| < 1/sqrt 2, and |elevation| < 10 when |s| < 1/3 -- a third of
  // the stars, where an even spread over the sphere would put only
  // sin 10 = 17 % of them.
  EXPECT_NEAR(low / (float)STARS, 0.7071f, 0.015f);
  int near = 0;
  for (int i = 0; i < STARS; i++) near += fabsf(star_xyz[i][1]) < 1555 * sinf(10 * 3.14159265f / 180);
  EXPECT_NEAR(near / (float)STARS, 1 / 3.0f, 0.015f);
  EXPECT_NEAR(above / (float)STARS, 0.5f, 0.02f);
}

TEST_F(Geometry, TheStarsTakeTwentyThousandDrawsOfTheSharedGenerator)
{
  plat_srand15(99);
  init_stars_ships();
  const int after = rand15();
  plat_srand15(99);
  for (int i = 0; i < 2 * STARS; i++) rand15();
  EXPECT_EQ(after, rand15());
}

TEST_F(Geometry, CarrierHullIslandAndLights)
{
  expect_point(carr_pxyz[3][0], 0, -10, -140, "bow, lower");
  expect_point(carr_pxyz[3][1], 0, 10, -145, "bow, upper");
  expect_point(carr_pxyz[9][1], 0, 18, -152, "deck edge at the bow");
  expect_point(carr_pxyz[19][0], -35, 18, 80, "angled-deck sponson");
  expect_point(carr_pxyz[23][1], 36, 21, 98, "right sponson");
  // Island rectangle 32: 5.97 m above the deck, 8 by 12 m half sizes.
  expect_point(carr_pxyz[32][0], 20, 26.97f, 23, "island 32");
  expect_point(carr_pxyz[34][0], 36, 26.97f, -1, "island 34");
  expect_point(carr_pxyz[51][0], 28.4f, 51, 11.4f, "mast top");
  expect_point(carr_pxyz[40][1], 0, 0, 0, "island upper points stay empty");

  expect_point(carr_lxyz[0], -10.5f, 21, 158.73f, "left edge, first");
  expect_point(carr_lxyz[19], -35, 21, -46, "left edge, last");
  expect_point(carr_lxyz[41], 13, 21, 154.94f, "right edge, first");
  expect_point(carr_lxyz[62], -18.39f, 21, -71, "right edge, last");
  // The centre line ends 20/21 of the way: one spacing short of the far end.
  expect_point(carr_lxyz[40], 1.25f + (-26.695f - 1.25f) * 20 / 21, 21, 156.835f + (-58.5f - 156.835f) * 20 / 21,
               "centre line, last");
  EXPECT_GT(fabsf(carr_lxyz[40][2] - -58.5f), 10);
  for (int i = 63; i <= 69; i++) {
    EXPECT_NEAR(carr_lxyz[i][0], -35 + 1.5f * (i - 66), 1e-4) << i;
    EXPECT_EQ(carr_lxyz[i][1], 23) << i;
    EXPECT_EQ(carr_lxyz[i][2], 76) << i;
  }
  EXPECT_EQ(carr_lxyz[66][0], vasi_x);
}

TEST_F(Geometry, FrigatePlatformAndOilRig)
{
  expect_point(frig_pxyz[6][1], 0, 10, -100, "frigate bow, upper");
  expect_point(frig_pxyz[29][1], -0.5f, 50, -19.5f, "frigate mast top");
  expect_point(frig_pxyz[34][0], -4, 21, 12.3f, "frigate block");
  expect_point(offp_pxyz[5][0], -40, 45, -40, "platform main deck");
  expect_point(offp_pxyz[12][1], -1, 165, 1, "platform mast top");
  // Box 4, a column from the sea bed to 210 m.
  expect_point(oilr_pxyz[16][0], -2, 0, 2, "column, lower");
  expect_point(oilr_pxyz[18][1], 2, 210, -2, "column, upper");
  // Box 6 narrows to 0.75 at its top: half size 5 below, 3.75 above.
  expect_point(oilr_pxyz[24][0], 30, 110, 40, "box 6, lower");
  expect_point(oilr_pxyz[24][1], 31.25f, 120, 38.75f, "box 6, upper");
  // Box 5 narrows to 0.95 at its bottom ring.
  expect_point(oilr_pxyz[22][0], 13.3f, 95, 76.7f, "box 5, lower");
  expect_point(oilr_pxyz[22][1], 14, 97, 76, "box 5, upper");
  // Box 23, off-centre and longer than wide.
  expect_point(oilr_pxyz[93][0], -50, 65, -60, "box 23");
}

}  // namespace
