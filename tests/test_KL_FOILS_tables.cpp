// Airfoil curves and generated tables: the sample angles, the parametric
// lift, drag and moment curves at their corners, and the full-circle table
// at the joins of its ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "KL_FOILS.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

// A cambered section like those aircraft use, in slot 0, part 4, tip, set 1.
static void fill_section()
{
  memset(&afl[0], 0, sizeof afl[0]);
  airf_struct& f = afl[0];
  f.clM[4][1][1] = 0.1f;
  f.clB[4][1][1] = 0.25f;
  f.Lpow = 1.6f;
  f.Lstall = 1.6f;
  f.Ldrop1 = 0.1f;
  f.Lpowstl = 1.0f;
  f.Ldrop2 = 0.3f;
  f.Dmin = 0.006f;
  f.DminCL = 0.25f;
  f.Dal10 = 0.012f;
  f.Dpow = 2.0f;
  f.cmal2 = -12;
  f.cmal3 = 14;
  f.cm1 = 0.0f;
  f.cm2 = -0.05f;
  f.cm3 = -0.05f;
  f.cm4 = -0.12f;
  f.almin = -15;
  f.almax = 16;
}

static float cl_at(float a) { return ret_cl(a, 0, 4, 1, 1); }
static float cd_at(float a) { return ret_cd(a, 0, 4, 1, 1); }

TEST(FoilTables, SampleAngles)
{
  struct { int i; float a; } rows[] = {
    {0, -180}, {1, -179}, {159, -21}, {160, -20}, {161, -19.9f}, {360, 0},
    {559, 19.9f}, {560, 20}, {561, 21}, {720, 180},
  };
  for (auto& r : rows) EXPECT_FLOAT_EQ(ret_alpha(r.i), r.a) << r.i;
}

// Row positions of the look-up: whole degrees outside 20, tenths inside,
// +180 held to the last pair of rows.
TEST(FoilTables, RowPositionsAndInterpolation)
{
  struct { float a, r; } rows[] = {
    {-180, 0}, {-1000, 0}, {-21, 159}, {-20.5f, 159.5f}, {-20, 160}, {0, 360}, {0.05f, 360.5f},
    {19.95f, 559.5f}, {20, 560}, {20.5f, 560.5f}, {179, 719}, {180, 719}, {1000, 719},
  };
  for (auto& r : rows) EXPECT_NEAR(afl_row_pos(r.a), r.r, 1e-3) << r.a;
  EXPECT_FLOAT_EQ(afl_row_pos(NAN), 360);

  float t[AFL_SAMPLES];
  for (int i = 0; i < AFL_SAMPLES; i++) t[i] = (float)(i * i);
  EXPECT_FLOAT_EQ(afl_table_at(t, 410), 410 * 410);
  EXPECT_FLOAT_EQ(afl_table_at(t, 410.5f), 0.5f * (410 * 410 + 411 * 411));
  EXPECT_FLOAT_EQ(afl_table_at(t, 719), 719 * 719);
  EXPECT_FLOAT_EQ(afl_table_at(t, 720), 720 * 720);
}

TEST(FoilTables, LiftCurveCorners)
{
  fill_section();
  const float clB = 0.25f, clM = 0.1f;
  EXPECT_FLOAT_EQ(cl_at(0), clB);
  EXPECT_FLOAT_EQ(cl_at(10), clB + 10 * clM);
  EXPECT_FLOAT_EQ(cl_at(-10), clB - 10 * clM);
  EXPECT_NEAR(cl_at(15.99f), 1.6f, 1e-3);             // rounds over to Lstall ...
  EXPECT_FLOAT_EQ(cl_at(16), 1.6f - 0.1f);             // ... and drops Ldrop1 at the stall
  EXPECT_FLOAT_EQ(cl_at(20), 1.6f - 0.1f - 0.3f);      // and Ldrop2 more by 20
  EXPECT_FLOAT_EQ(cl_at(-15), 2 * clB - 1.6f);         // negative peak mirrors about clB
  EXPECT_NEAR(cl_at(-15.01f), 2 * clB - 1.6f + 0.1f, 1e-3);
  EXPECT_FLOAT_EQ(cl_at(-20), 2 * clB - 1.6f + 0.1f + 0.3f);
  for (float a : {-20.01f, 20.01f, -90.0f, 180.0f}) EXPECT_EQ(cl_at(a), 0.0f) << a;
}

// Stall angles on the curves' corners leave the formulas dividing by zero;
// the curves then take their corner values and stay finite.
TEST(FoilTables, StallsOnTheCornersStayFinite)
{
  fill_section();
  afl[0].almax = 20;
  afl[0].almin = -10;
  for (float a = -20; a <= 20; a += 0.5f) EXPECT_TRUE(std::isfinite(cl_at(a))) << a;
  EXPECT_FLOAT_EQ(cl_at(20), 1.6f - 0.1f);
  EXPECT_FLOAT_EQ(cl_at(-10), 2 * 0.25f - 1.6f);
  afl[0].clM[4][1][1] = 0;
  generate_cl_cd_cm(0, 4, 1, 1);
  for (int i = 0; i < AFL_SAMPLES; i++) {
    ASSERT_TRUE(std::isfinite(afl[0].cl[4][1][1][i])) << i;
    ASSERT_TRUE(std::isfinite(afl[0].cd[4][1][1][i])) << i;
  }
}

TEST(FoilTables, DragCurveAndBucket)
{
  fill_section();
  // Least drag where the lift is DminCL (0 degrees here), Dal10 at 10.
  EXPECT_FLOAT_EQ(cd_at(0), 0.006f);
  EXPECT_FLOAT_EQ(cd_at(10), 0.012f);
  EXPECT_FLOAT_EQ(cd_at(-10), 0.012f);
  const float plain = cd_at(2);

  // Bucket centred at cl 0.45 (2 degrees), 0.2 wide: half width 1 degree.
  airf_struct& f = afl[0];
  f.Bloc = 0.45f;
  f.Bwidth = 0.2f;
  f.Bdepth = 0.002f;
  f.Bpower = 2;
  EXPECT_NEAR(cd_at(2), plain - 0.002f, 1e-7);                 // full depth at the centre
  // Half depth at the half width, closed at the full width.
  f.Bwidth = 0;
  const float at3 = cd_at(3), at4 = cd_at(4), at2 = cd_at(2);
  f.Bwidth = 0.2f;
  EXPECT_NEAR(cd_at(3), at3 - 0.001f, 1e-7);
  EXPECT_NEAR(cd_at(4), at4, 1e-7);
  EXPECT_NEAR(cd_at(2), at2 - 0.002f, 1e-7);

  // Any one of width, depth and power at 0: no bucket.
  for (float* field : {&f.Bwidth, &f.Bdepth, &f.Bpower}) {
    float keep = *field;
    *field = 0;
    EXPECT_FLOAT_EQ(cd_at(2), plain);
    *field = keep;
  }
}

TEST(FoilTables, MomentCurve)
{
  fill_section();
  EXPECT_FLOAT_EQ(ret_cm(-20, 0), 0.0f);
  EXPECT_FLOAT_EQ(ret_cm(-16, 0), -0.025f);
  EXPECT_FLOAT_EQ(ret_cm(0, 0), -0.05f);
  EXPECT_FLOAT_EQ(ret_cm(17, 0), -0.085f);
  EXPECT_FLOAT_EQ(ret_cm(20, 0), -0.12f);
  EXPECT_EQ(ret_cm(20.1f, 0), 0.0f);
  EXPECT_EQ(ret_cm(-30, 0), 0.0f);
  // A segment of no width gives the mean of its two ends.
  afl[0].cmal2 = -20;
  EXPECT_FLOAT_EQ(ret_cm(-20, 0), 0.5f * (0.0f - 0.05f));
}

// The full circle: the curves within 20 degrees, no jump where the ranges
// meet, flat-plate lift of 1.17 at 45 and 135 degrees, reversed flow at 180.
TEST(FoilTables, GeneratedTableJoins)
{
  fill_section();
  generate_cl_cd_cm(0, 4, 1, 1);
  const float* cl = afl[0].cl[4][1][1];
  const float* cd = afl[0].cd[4][1][1];
  const float* cm = afl[0].cm[4][1][1];
  auto row = [](int deg) { return (deg < -20) ? deg + 180 : (deg > 20) ? deg + 540 : 360 + 10 * deg; };

  for (int i = 160; i <= 560; i++) {
    ASSERT_FLOAT_EQ(cl[i], cl_at(ret_alpha(i))) << i;
    ASSERT_FLOAT_EQ(cd[i], cd_at(ret_alpha(i))) << i;
    ASSERT_FLOAT_EQ(cm[i], ret_cm(ret_alpha(i), 0)) << i;
  }

  // Whole-degree neighbours around each join: no step (the reversed-flow
  // joins at 160 degrees are kinks by design, so only steps are tested).
  for (int deg : {-160, -135, -45, 45, 135, 160}) {
    const int i = row(deg);
    EXPECT_LT(std::fabs(cl[i + 1] - cl[i]), 0.06f) << deg;
    EXPECT_LT(std::fabs(cl[i] - cl[i - 1]), 0.06f) << deg;
  }
  // At +-20 the table goes on from the curve's value.
  EXPECT_LT(std::fabs(cl[row(21)] - cl_at(20)), 0.06f);
  EXPECT_LT(std::fabs(cl[row(-21)] - cl_at(-20)), 0.06f);
  EXPECT_LT(std::fabs(cd[row(21)] - cd_at(20)), 0.01f);
  EXPECT_LT(std::fabs(cd[row(-21)] - cd_at(-20)), 0.01f);
  EXPECT_LT(std::fabs(cm[row(21)] - ret_cm(20, 0)), 0.01f);
  EXPECT_LT(std::fabs(cm[row(-21)] - ret_cm(-20, 0)), 0.01f);

  EXPECT_FLOAT_EQ(cl[row(45)], 1.17f);
  EXPECT_FLOAT_EQ(cl[row(-45)], -1.17f);
  EXPECT_FLOAT_EQ(cl[row(135)], -1.17f);
  EXPECT_FLOAT_EQ(cl[row(-135)], 1.17f);

  // Reversed flow: half the forward lift and four times the drag.
  EXPECT_FLOAT_EQ(cl[0], cl_rat * cl_at(0));
  EXPECT_FLOAT_EQ(cl[720], cl_rat * cl_at(0));
  EXPECT_FLOAT_EQ(cl[row(170)], cl_rat * cl_at(-10));
  EXPECT_FLOAT_EQ(cd[720], cd_rat * cd_at(0));
  EXPECT_FLOAT_EQ(cd[row(-170)], cd_rat * cd_at(-10));
  // The flat plate broadside, and the drag continuous through 90 and 160.
  EXPECT_FLOAT_EQ(cd[row(90)], 1.28f);
  EXPECT_FLOAT_EQ(cd[row(-90)], 1.28f);
  for (int deg : {-160, -91, 91, 160}) EXPECT_LT(std::fabs(cd[row(deg)] - cd[row(deg) - 1]), 0.05f) << deg;
  // The moment stays between its +-20 value and the mid-chord drag moment.
  for (int deg = 21; deg <= 180; deg++) {
    const double v = 0.25 * cd[row(deg)] * std::sin(-deg * M_PI / 180);
    const double c = ret_cm(20, 0);
    ASSERT_GE(cm[row(deg)], std::min(c, v) - 1e-6) << deg;
    ASSERT_LE(cm[row(deg)], std::max(c, v) + 1e-6) << deg;
  }
}
