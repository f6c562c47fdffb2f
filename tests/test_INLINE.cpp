// The numeric helpers: clamps, wrap, range test, min/max, rounding, pulse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "INLINE.h"

TEST(Inline, ClampTestsLowerBoundFirst)
{
  struct { float v, lo, hi, want; } cases[] = {
    {5, 0, 10, 5},   {-1, 0, 10, 0},  {11, 0, 10, 10}, {0, 0, 10, 0},
    {10, 0, 10, 10}, {15, 10, 0, 0},  {5, 10, 0, 10},  {-3, 10, 0, 10},
  };
  for (auto c : cases) EXPECT_EQ(fltlim(c.v, c.lo, c.hi), c.want) << c.v << " " << c.lo << " " << c.hi;
  EXPECT_TRUE(std::isnan(fltlim(NAN, 0, 1)));

  EXPECT_EQ(intlim(5, 0, 10), 5);
  EXPECT_EQ(intlim(-5, 0, 10), 0);
  EXPECT_EQ(intlim(50, 0, 10), 10);
  EXPECT_EQ(intlim(15, 10, 0), 0);
  EXPECT_EQ(intlim(5, 10, 0), 10);
}

TEST(Inline, WrapIsOneStep)
{
  struct { float v, want; } cases[] = {
    {-10, 350}, {370, 10}, {800, 440}, {360, 360}, {0, 0}, {180, 180}, {-400, -40},
  };
  for (auto c : cases) EXPECT_FLOAT_EQ(fltwrap(c.v, 0, 360), c.want) << c.v;
  EXPECT_FLOAT_EQ(fltwrap(-190, -180, 180), 170);
}

// The folds of any angle: every float, however far out or not a number at
// all, comes back inside its range after a fixed amount of work (a fold that
// stepped a turn at a time would never return from 1e30 or infinity), and
// an angle of a few turns lands where whole turns take it.
TEST(Inline, AngleFoldsTakeAnyFloatIntoRangeAtOnce)
{
  const float huge = std::numeric_limits<float>::max(), inf = std::numeric_limits<float>::infinity();
  const double any[] = {NAN, inf, -inf, 1e30, -1e30, huge, -huge, 1e10, -1e10, 3.4e7, -1e-30, 0, 180, -180, 360};
  for (double v : any) {
    const float a = wrap180_any(v), b = wrap360_any(v), c = wrap360_below_any(v);
    const double p = fold_angle(v, -M_PI, M_PI);
    EXPECT_TRUE(a >= -180 && a <= 180) << v << " " << a;
    EXPECT_TRUE(b >= 0 && b <= 360) << v << " " << b;
    EXPECT_TRUE(c >= 0 && c < 360) << v << " " << c;
    EXPECT_TRUE(p >= -M_PI && p <= M_PI) << v << " " << p;
  }
  EXPECT_EQ(wrap180_any(NAN), 0);
  EXPECT_EQ(wrap360_any(-inf), 0);
  struct { double v, w180, w360; } turns[] = {
    {190, -170, 190}, {-190, 170, 170}, {725, 5, 5}, {-725, -5, 355},
    {3 * 360 + 90.5, 90.5, 90.5}, {-1e6, 80, 80}, {45, 45, 45}, {-45, -45, 315},
  };
  for (auto t : turns) {
    EXPECT_NEAR(wrap180_any(t.v), t.w180, 1e-4) << t.v;
    EXPECT_NEAR(wrap360_any(t.v), t.w360, 1e-4) << t.v;
  }
  // Values already in range come back exactly, ends included.
  EXPECT_EQ(wrap180_any(180), 180);
  EXPECT_EQ(wrap180_any(-180), -180);
  EXPECT_EQ(wrap360_any(360), 360);
  EXPECT_EQ(wrap360_below_any(360), 0);
  EXPECT_EQ(wrap360_below_any(-1e-9), 0);
  EXPECT_NEAR(fold_angle(3 * M_PI + 0.5, -M_PI, M_PI), -M_PI + 0.5, 1e-9);
}

TEST(Inline, RangeIsInclusiveTest)
{
  EXPECT_EQ(intrange(5, 5, 5), 1);
  EXPECT_EQ(intrange(5, 6, 4), 0);
  EXPECT_EQ(intrange(4, 5, 9), 0);
  EXPECT_EQ(intrange(9, 5, 9), 1);
  EXPECT_EQ(intrange(10, 5, 9), 0);
}

TEST(Inline, MinMaxGiveSecondOnTiesAndNaN)
{
  // Tell the two arguments apart by the sign of zero.
  EXPECT_TRUE(std::signbit(fltmax2(0.0f, -0.0f)));
  EXPECT_TRUE(std::signbit(fltmin2(0.0f, -0.0f)));
  EXPECT_FALSE(std::signbit(fltmax2(-0.0f, 0.0f)));
  EXPECT_EQ(fltmax2(1, 2), 2);
  EXPECT_EQ(fltmax2(3, 2), 3);
  EXPECT_EQ(fltmin2(1, 2), 1);
  EXPECT_EQ(fltmin2(3, 2), 2);
  EXPECT_EQ(fltmax2(NAN, 2), 2);
  EXPECT_TRUE(std::isnan(fltmax2(2, NAN)));
  EXPECT_EQ(fltmin2(NAN, 2), 2);
}

TEST(Inline, AbsSquareAndRounding)
{
  EXPECT_EQ(fastfabs(-2.5f), 2.5f);
  EXPECT_EQ(fastfabs(2.5f), 2.5f);
  EXPECT_TRUE(std::signbit(fastfabs(-0.0f)));   // negative zero passes unchanged
  EXPECT_EQ(sqr(-3.0f), 9.0f);

  struct { float v; int want; } cases[] = {
    {2.5f, 3}, {-2.5f, -3}, {0.49999f, 0}, {-0.5f, -1}, {-0.49f, 0},
    {1.5f, 2}, {-1.5f, -2}, {0.0f, 0}, {1e6f + 0.5f, 1000001}, {-7.4f, -7},
  };
  for (auto c : cases) EXPECT_EQ(intround(c.v), c.want) << c.v;
}

TEST(Inline, PulseFollowsSimulatedTime)
{
  msc.totl_time = 0;
  EXPECT_FLOAT_EQ(pulse(0), 0.5f);
  const float half_pi = 1.5707963f;
  for (float phase : {0.1f, 0.7f, 2.0f}) EXPECT_NEAR(pulse(phase), pulse(phase + half_pi), 1e-5);
  msc.totl_time = half_pi / 4;    // sin(4t) = 1 at t = pi/8
  EXPECT_NEAR(pulse(0), 1.0f, 1e-6);
  msc.totl_time = 0;
}

TEST(Inline, ClockIsSecondsAtMillisecondSteps)
{
  float a = time_sec();
  EXPECT_GE(a, 0.0f);
  float ms = a * 1000.0f;
  EXPECT_NEAR(ms, std::round(ms), 0.05);
  EXPECT_GE(time_sec(), a);
}

TEST(Inline, RandomIsFifteenBits)
{
  int lo = 99999, hi = -1;
  for (int i = 0; i < 200000; i++) {
    int v = rand15();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 32767);

  plat_srand15(1234);
  int first[5];
  for (int& v : first) v = rand15();
  plat_srand15(1234);
  for (int v : first) EXPECT_EQ(rand15(), v);
}
