// Placing another aircraft slot: a clean flying state, the terrain cell from
// the region's extent, gear and engines.
#include <gtest/gtest.h>

#include <cmath>

#include "INITGEN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace {

struct PlaceTest : ::testing::Test {
  void SetUp() override
  {
    KL_init_constants();
    mnw.planet = 0;
    mnw.lox = -120000;
    mnw.hix = 150000;
    mnw.loz = -110000;   // north edge
    mnw.hiz = 130000;    // south edge
    atm.a = 320;
  }
};

TEST_F(PlaceTest, LevelFlightAlongTheHeadingWithEveryEngineAtFullThrottle)
{
  pln[3] = acft_struct{};
  pln[3].gear_retract = 1;
  pln[3].en_type[0] = 2;   // turboprop: the slow wash
  pln[3].en_type[1] = 4;   // jet: the fast one
  init_flt_p(3, 4.0f, 30.0f, -2.0f, 1500.0f, 2200.0f, -800.0f, 90.0f);
  const flit_struct& f = flt[3];
  EXPECT_FLOAT_EQ(f.the, 4.0f);
  EXPECT_FLOAT_EQ(f.psi, 30.0f);
  EXPECT_FLOAT_EQ(f.phi, -2.0f);
  // 30 degrees east of north at 90 m/s: 45 m/s east, 77.94 m/s north (-z).
  EXPECT_NEAR(f.vx, 45.0f, 1e-3);
  EXPECT_NEAR(f.vz, -77.942f, 1e-3);
  EXPECT_EQ(f.vy, 0.0f);
  for (int g = 52; g <= 56; g++) EXPECT_EQ(pln[3].gear_deploy[g], 0.0f) << g;
  for (int e = 0; e < ACF_ENGINES; e++) {
    EXPECT_EQ(f.ENGN_running[e], 1);
    EXPECT_EQ(f.ENGN_thro[e], 1.0f);
    EXPECT_FLOAT_EQ(f.ENGN_tacrad[e], 99.9f);
    EXPECT_FLOAT_EQ(f.POINT_tacrad[e], 99.9f);
  }
  EXPECT_FLOAT_EQ(f.DVinc[0], 32.0f);
  EXPECT_FLOAT_EQ(f.DVinc[1], 240.0f);
  EXPECT_GE(f.ai_app_mode, 0);
  EXPECT_LE(f.ai_app_mode, 2);
}

TEST_F(PlaceTest, PlacingTwiceLeavesNoTraceOfTheFirst)
{
  init_flt_p(2, 0, 90, 0, 0, 1000, 0, 60);
  flt[2].FC_ptch = 0.7f;
  flt[2].m_fuel[1] = 333;
  flt[2].fail_stat[40] = 6;
  init_flt_p(2, 1, 180, 0, 10, 900, 20, 50);
  EXPECT_EQ(flt[2].FC_ptch, 0.0f);
  EXPECT_EQ(flt[2].m_fuel[1], 0.0f);
  EXPECT_EQ(flt[2].fail_stat[40], 0);
  EXPECT_FLOAT_EQ(flt[2].x, 10.0f);
  EXPECT_NEAR(flt[2].vz, 50.0f, 1e-4);   // flying south
  pln[2].gear_retract = 0;
  init_flt_p(2, 0, 0, 0, 0, 0, 0, 0);
  for (int g = 52; g <= 56; g++) EXPECT_EQ(pln[2].gear_deploy[g], 1.0f) << g;
}

TEST_F(PlaceTest, CellFromTheRegionExtent)
{
  struct Case { float x, z; int i, j; } cases[] = {
    {-120000, 130000, 0, 0},          // south-west corner
    {150000, -110000, 449, 399},      // north-east corner
    {15000, 10000, 224, 199},         // the middle, by hand: 135000*449/270000, 120000*399/240000
  };
  for (const Case& c : cases) {
    init_flt_p(1, 0, 0, 0, c.x, 500, c.z, 50);
    EXPECT_EQ(flt[1].i, c.i) << c.x;
    EXPECT_EQ(flt[1].j, c.j) << c.z;
  }
  mnw.hix = mnw.lox;
  mnw.loz = mnw.hiz;
  init_flt_p(1, 0, 0, 0, 777, 500, -333, 50);
  EXPECT_EQ(flt[1].i, 224);
  EXPECT_EQ(flt[1].j, 199);
  // Mars has its own grid.
  mnw.planet = 1;
  mnw.lox = 0; mnw.hix = 1000; mnw.loz = -1000; mnw.hiz = 0;
  init_flt_p(1, 0, 0, 0, 1000, 500, -1000, 50);
  EXPECT_EQ(flt[1].i, 383);
  EXPECT_EQ(flt[1].j, 319);
}

TEST_F(PlaceTest, TheUsersSlotAndSlotsPastTheLastAreLeftAlone)
{
  flt[0].x = 123;
  init_flt_p(0, 0, 0, 0, 5, 5, 5, 5);
  init_flt_p(ACFT_SLOTS, 0, 0, 0, 5, 5, 5, 5);
  EXPECT_EQ(flt[0].x, 123.0f);
}

}  // namespace
