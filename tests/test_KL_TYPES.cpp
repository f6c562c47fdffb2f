// The framework's constants and its repeatable random table.
#include <gtest/gtest.h>

#include <cmath>

#include "KL_TYPES.h"
#include "platform.h"

class Constants : public ::testing::Test {
protected:
  void SetUp() override { KL_init_constants(); }
};

TEST_F(Constants, PlanetAndPhysicalValues)
{
  EXPECT_EQ(con.planet_mu[0], 3.986012e14f);
  EXPECT_EQ(con.planet_mu[1], 4.2845e13f);
  EXPECT_EQ(con.planet_rad[0], 6378145.0f);
  EXPECT_EQ(con.planet_rad[1], 3396200.0f);
  EXPECT_EQ(con.planet_Tsl[1], -60.0f);
  EXPECT_EQ(con.planet_Psl[1], 920.0f);
  EXPECT_EQ(con.rhoSL, 1.225f);
  EXPECT_EQ(con.muair, 1.7894e-5f);
  EXPECT_EQ(con.pi, 3.1415927f);
  EXPECT_EQ(con.c, 299792458.0f);
  EXPECT_NEAR(con.g, 9.7982788f, 2e-6);
}

TEST_F(Constants, ConversionFactorsInSinglePrecision)
{
  // nmtomtrs is exactly 1852 in single precision: 0.3048 * 6076.1155.
  EXPECT_EQ(con.nmtomtrs, 1852.0f);
  struct { const char* name; float got, want, tol; } cases[] = {
    {"kgstolbs", con.kgstolbs, 1.0f / 0.4535925f, 0},
    {"mtrstoft", con.mtrstoft, 1.0f / 0.3048f, 0},
    {"dgrtodgk", con.dgrtodgk, 5.0f / 9.0f, 0},
    {"radtodeg", con.radtodeg, 180.0f / 3.1415927f, 0},
    {"ktstomsc", con.ktstomsc, 1.6878098f * 0.3048f, 0},
    {"rpmtorsc", con.rpmtorsc, 0.10471976f, 2e-8f},
    {"fpmtomsc", con.fpmtomsc, 0.00508f, 1e-9f},
    {"sftosmtr", con.sftosmtr, 0.09290304f, 1e-9f},
    {"endtomed", con.endtomed, 514.94f, 0.01f},
    {"enptomep", con.enptomep, 47.84f, 0.01f},
    {"enItomtI", con.enItomtI, 0.0421401f, 1e-6f},
    {"sm_to_nm", con.sm_to_nm, 1.0f / 1.1507795f, 0},
  };
  for (auto c : cases) {
    if (c.tol == 0) EXPECT_EQ(c.got, c.want) << c.name;
    else EXPECT_NEAR(c.got, c.want, c.tol) << c.name;
  }
  EXPECT_EQ(con.lbstontn, con.lbstokgs * con.g);
  EXPECT_EQ(con.ntntolbs, 1.0f / con.lbstontn);
  EXPECT_EQ(con.nmtoftlb, 1.0f / con.ftlbtonm);
}

TEST_F(Constants, WholeDegreeTables)
{
  EXPECT_EQ(lookup_sin[0], 0.0f);
  EXPECT_EQ(lookup_cos[0], 1.0f);
  EXPECT_NEAR(lookup_sin[90], 1.0f, 1e-7);
  EXPECT_NEAR(lookup_cos[180], -1.0f, 1e-7);
  EXPECT_NEAR(lookup_sin[30], 0.5f, 1e-7);
  EXPECT_NEAR(lookup_sin[360], 0.0f, 1e-6);
}

TEST(RandomTable, RangeAndSameOnEveryRun)
{
  // The table is filled before main from the generator's start state: a
  // fresh generator in that state gives the same table.
  float lo = 1, hi = 0;
  for (float r : rand_rat) {
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 0.9999f);
  EXPECT_GT(hi - lo, 0.9f);
  plat_srand15(0x2545F491u);
  for (int i = 0; i < 1000; i++)
    ASSERT_EQ(rand_rat[i], (float)plat_rand15() * 0.9999f / 32767.0f) << i;
}

TEST(HeaderConstants, PerPlanetValues)
{
  EXPECT_EQ(vis_max_ter_mtrs[0], 25.0f * 1852.0f);
  EXPECT_EQ(vis_max_ter_mtrs[1], 60.0f * 1852.0f);
  EXPECT_EQ(file_imax[0] * lon_secs[0], 450);
  EXPECT_EQ(file_jmax[0] * lat_secs[0], 400);
  EXPECT_EQ(regn_imax[0] + 1, 451);
}
