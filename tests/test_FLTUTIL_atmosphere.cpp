// The standard atmosphere of both planets, the drift of the wind layers and
// the thermal test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FLTUTIL.h"
#include "KL_TYPES.h"
#include "platform.h"

namespace {

// Checks the density table, temperature profile, density factor, wind drift and thermal test
// against hand-worked numbers. The functions under test take their inputs from the globals
// mnw.planet and atm, so a test first sets those and then calls with just a height, a blend weight
// or a cell. SetUp puts Earth's standard day in place before each test, and the planet is put back
// to 0 afterwards. Wind tests also depend on the shared random stream, which they seed again to
// predict the draws.
class Atmosphere : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Must come before any use of ft() or slug(): both multiply by factors in con, and the tests
    // build their expected tables from them.
    KL_init_constants();
    // Clears winds, turbulence and thermal share left by an earlier test; the standard pressure
    // and temperature are then set on top.
    memset(&atm, 0, sizeof atm);
    mnw.planet = 0;
    atm.sea_press_HG = 29.92f;
    atm.temp_sea_C = 15.0f;
  }
  // mnw outlives the fixture, so a test that ends on Mars would otherwise leave the planet
  // switched for whatever runs next.
  void TearDown() override { mnw.planet = 0; }
};

// Uses the same float factor as the code under test, which is what lets a table point be compared
// for exact equality further down.
float ft(float feet) { return feet * con.fttomtrs; }
float slug(float s) { return s * con.endtomed; }

// ---------------------------------------------------------------------------
// Density
// ---------------------------------------------------------------------------

TEST_F(Atmosphere, EarthDensityTable)
{
  // The table lives in feet and slug/ft^3 and goes through the framework's
  // own factors, so sea level is 0.0023769 x endtomed, not a textbook 1.225.
  struct { const char* what; float alt_m, want; } cases[] = {
    {"sea level", 0, slug(0.0023769f)},
    {"below sea level", -500, slug(0.0023769f)},
    {"far below sea level", -1e6f, slug(0.0023769f)},
    {"10000 ft point", ft(10000), slug(0.001756f)},
    {"halfway 0..10000 ft", ft(5000), (slug(0.0023769f) + slug(0.001756f)) / 2},
    {"36000 ft", ft(36000), slug(0.0008907f) + (slug(0.0005873f) - slug(0.0008907f)) * 0.6f},
    {"206000 ft point", ft(206000), slug(0.0000005f)},
    {"halfway 300000..395000 ft", ft(347500), slug(0.00000002f) / 2},
    {"top of the table", ft(395000), 0},
    {"above the table", ft(400000), 0},
    {"far above the table", 1e7f, 0},
  };
  // Between points the table is read linearly. The 36000 ft row takes weight 0.6 between its two
  // neighbours: 0.0008907 - 0.6 x 0.0003034 = 0.00070866 slug/ft^3.
  for (auto& c : cases) {
    float got = find_standard_rho(c.alt_m);
    // The tolerance is relative, about 2.4e-6 at sea level. The added 1e-12 keeps it above zero
    // for the rows that expect a density of 0.
    EXPECT_NEAR(got, c.want, fabsf(c.want) * 2e-6f + 1e-12f) << c.what;
  }
  // The exact table point comes back exactly.
  EXPECT_EQ(find_standard_rho(ft(10000)), slug(0.001756f));
  EXPECT_EQ(find_standard_rho(0), slug(0.0023769f));
  // The table's sea-level density and the constant rhoSL are two different numbers, so neither can
  // replace the other in an exact comparison.
  EXPECT_NE(find_standard_rho(0), con.rhoSL);
}

TEST_F(Atmosphere, MarsDensityTable)
{
  // The Mars rows are given directly in metres and metric density, without ft() or slug(). At
  // 12000 m the weight is 0.4: 0.006319 - 0.4 x 0.002285 = 0.005405.
  mnw.planet = 1;
  struct { const char* what; float alt_m, want; } cases[] = {
    {"below the table", -30000, 0.074f},
    {"bottom of the table", -25000, 0.074f},
    {"halfway -25000..0", -12500, (0.074f + 0.01505f) / 2},
    {"datum", 0, 0.01505f},
    {"12000 m", 12000, 0.006319f + (0.004034f - 0.006319f) * 0.4f},
    {"50000 m point", 50000, 0.0000402f},
    {"halfway 50000..55000", 52500, 0.0000201f},
    {"top of the table", 55000, 0},
    {"above the table", 60000, 0},
  };
  for (auto& c : cases)
    EXPECT_NEAR(find_standard_rho(c.alt_m), c.want, c.want * 2e-6f + 1e-12f) << c.what;
  // The planet switch matters: Earth's sea level is far denser.
  EXPECT_LT(find_standard_rho(0), 0.02f);
  // Switching back within one test shows that the planet is looked up at the call and not
  // remembered from the previous one.
  mnw.planet = 0;
  EXPECT_GT(find_standard_rho(0), 1.2f);
}

TEST_F(Atmosphere, DensityIsContinuousAndNeverRises)
{
  for (int planet = 0; planet < 2; planet++) {
    mnw.planet = planet;
    // Seeded with the first height of the sweep, so the first comparison is of a value with
    // itself.
    float prev = find_standard_rho(-40000);
    // The range overshoots both tables at both ends: Mars runs from -25000 to 55000 m, and Earth's
    // 395000 ft is about 120400 m.
    for (float h = -40000; h <= 140000; h += 25) {
      float r = find_standard_rho(h);
      // The factor leaves room for rounding only. Once prev is 0 the limit is 0 too, so above the
      // table the density has to stay exactly 0.
      EXPECT_LE(r, prev * (1 + 1e-6f)) << "planet " << planet << " at " << h;
      EXPECT_GE(r, 0.0f);
      prev = r;
    }
  }
}

TEST_F(Atmosphere, StrayPlanetCodeUsesEarth)
{
  // 7 is neither planet's code. The factor of 1 below holds because SetUp left Earth's standard
  // weather in place.
  mnw.planet = 7;
  EXPECT_EQ(find_standard_rho(0), slug(0.0023769f));
  EXPECT_FLOAT_EQ(find_temp_cel(0), 15.0f);
  EXPECT_FLOAT_EQ(find_current_rho_rat(), 1.0f);
}

// ---------------------------------------------------------------------------
// Temperature
// ---------------------------------------------------------------------------

TEST_F(Atmosphere, EarthTemperatureProfile)
{
  // The sea-level temperature shifts the whole profile by its distance from 15: a 25 degree day
  // gives -56.5 + 10 = -46.5 at the tropopause. Below sea level the first segment's slope of 71.5
  // degrees in 11019 m simply continues, while above the top the last value holds.
  struct { const char* what; float sea_C, alt_m, want; } cases[] = {
    {"sea level", 15, 0, 15},
    {"tropopause", 15, 11019, -56.5f},
    {"halfway up the first segment", 15, 5509.5f, -20.75f},
    {"stratosphere", 15, 20000, -56.5f},
    {"warming layer", 15, 36225, -29.5f},
    {"stratopause", 15, 50000, -2.5f},
    {"top point", 15, 80772, -92.5f},
    {"above the top", 15, 100000, -92.5f},
    {"below sea level", 15, -1000, 15 + 71.5f * 1000 / 11019},
    {"warm day, sea level", 25, 0, 25},
    {"warm day, tropopause", 25, 11019, -46.5f},
    {"cold day, above the top", -5, 100000, -112.5f},
  };
  for (auto& c : cases) {
    atm.temp_sea_C = c.sea_C;
    EXPECT_NEAR(find_temp_cel(c.alt_m), c.want, 2e-4f) << c.what;
  }
  // The loop ends on the cold day, so the standard temperature is restored before the check
  // against a plain number: 15 + 6.49 = 21.49.
  atm.temp_sea_C = 15;
  EXPECT_NEAR(find_temp_cel(-1000), 21.49f, 0.005f);
}

TEST_F(Atmosphere, MarsTemperatureProfile)
{
  mnw.planet = 1;
  // The shift is counted from -60 although the profile itself starts at -60.15, so a -40 day adds
  // 20: -131.15 becomes -111.15. The flat first segment is why heights below the datum give the
  // same value as the datum.
  struct { const char* what; float sea_C, alt_m, want; } cases[] = {
    {"datum", -60, 0, -60.15f},
    {"flat first segment", -60, 2500, -60.15f},
    {"below the datum", -60, -3000, -60.15f},
    {"halfway up the lapse", -60, 22500, -95.65f},
    {"top point", -60, 40000, -131.15f},
    {"above the top", -60, 50000, -131.15f},
    {"warmer day", -40, 40000, -111.15f},
  };
  for (auto& c : cases) {
    atm.temp_sea_C = c.sea_C;
    EXPECT_NEAR(find_temp_cel(c.alt_m), c.want, 2e-4f) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Density factor of the set weather
// ---------------------------------------------------------------------------

TEST_F(Atmosphere, DensityFactorIsOneAtEachPlanetsStandard)
{
  atm.sea_press_HG = 29.92f;
  atm.temp_sea_C = 15;
  EXPECT_FLOAT_EQ(find_current_rho_rat(), 1.0f);

  mnw.planet = 1;
  // Mars' standard pressure is expressed in inches of mercury by scaling Earth's: 29.92 x 920 /
  // 101325 = 0.2717.
  atm.sea_press_HG = 29.92f * 920.0f / 101325.0f;
  atm.temp_sea_C = -60;
  EXPECT_NEAR(atm.sea_press_HG, 0.2717f, 1e-4f);
  EXPECT_NEAR(find_current_rho_rat(), 1.0f, 1e-6f);
  // Earth's standard pressure is a near-vacuum on Mars' scale the other way.
  atm.sea_press_HG = 29.92f;
  // The temperature is still Mars' standard, so only the pressure ratio is left, about 110.1; the
  // tolerance is wider to suit that size.
  EXPECT_NEAR(find_current_rho_rat(), 101325.0f / 920.0f, 0.01f);
}

TEST_F(Atmosphere, DensityFactorFollowsPressureAndTemperature)
{
  // The factor is the pressure ratio divided by the ratio of absolute temperatures. In the last
  // row 0.9358 / 0.9132 gives about 1.0247: the cold outweighs the low pressure.
  struct { float press, temp, want; } cases[] = {
    {30.92f, 15, 30.92f / 29.92f},
    {29.92f, 35, 288.15f / 308.15f},
    {28.00f, -10, (28.0f / 29.92f) / (263.15f / 288.15f)},
  };
  for (auto& c : cases) {
    atm.sea_press_HG = c.press;
    atm.temp_sea_C = c.temp;
    EXPECT_NEAR(find_current_rho_rat(), c.want, 1e-6f) << c.press << " inHg " << c.temp << " C";
  }
}

TEST_F(Atmosphere, DamagedWeatherNeverGivesInfiniteOrNegativeAir)
{
  // The absolute temperature is the divisor, so here it is zero and at -400 it is negative.
  // Neither may reach the result as an infinity or a negative density.
  atm.temp_sea_C = -273.15f;         // absolute zero
  float r = find_current_rho_rat();
  EXPECT_TRUE(std::isfinite(r));
  EXPECT_GT(r, 0.0f);
  atm.temp_sea_C = -400;
  EXPECT_TRUE(std::isfinite(find_current_rho_rat()));
  EXPECT_GT(find_current_rho_rat(), 0.0f);
  atm.temp_sea_C = 15;
  // A negative pressure has to give exactly 0, not a small or negative factor.
  atm.sea_press_HG = -5;
  EXPECT_EQ(find_current_rho_rat(), 0.0f);
}

// ---------------------------------------------------------------------------
// Wind layers
// ---------------------------------------------------------------------------

void set_layers()
{
  const float dir[3] = {270, 250, 300}, spd[3] = {12, 25, 40}, sdir[3] = {20, 10, 5},
              sspd[3] = {5, 8, 2}, trb[3] = {1, 2, 3};
  // wind_tbl is left alone, so a test sets it itself and can call this again to undo the drift
  // while keeping the randomness.
  for (int i = 0; i < 3; i++) {
    atm.wnddir[i] = dir[i];
    atm.wndspd[i] = spd[i];
    atm.shrdir[i] = sdir[i];
    atm.shrspd[i] = sspd[i];
    atm.trblnc[i] = trb[i];
  }
}

TEST_F(Atmosphere, WindWeightZeroChangesNothing)
{
  set_layers();
  atm.wind_tbl = 0.8f;
  // The byte comparison with this copy shows that weight 0 leaves the atmosphere as it was even
  // though the randomness is 0.8.
  atmospherestruct before = atm;
  assign_wind_tbl(0.0f);
  EXPECT_EQ(memcmp(&before, &atm, sizeof atm), 0);
}

TEST_F(Atmosphere, WindWithNoRandomnessSettlesOnTheLowestLayer)
{
  // The zero-randomness case: speeds, shears and turbulence go to 0 and
  // every direction to layer 0's, which itself stays.
  set_layers();
  atm.wind_tbl = 0;
  assign_wind_tbl(1.0f);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(atm.wnddir[i], 270.0f) << i;
    EXPECT_EQ(atm.wndspd[i], 0.0f) << i;
    EXPECT_EQ(atm.shrdir[i], 0.0f) << i;
    EXPECT_EQ(atm.shrspd[i], 0.0f) << i;
    EXPECT_EQ(atm.trblnc[i], 0.0f) << i;
  }

  // A partial blend only moves part of the way.
  set_layers();
  // wind_tbl is still 0 here, so the targets are unchanged and a value becomes 0.25 x target +
  // 0.75 x old. Layer 1's direction goes from 250 to 67.5 + 187.5 = 255.
  assign_wind_tbl(0.25f);
  EXPECT_FLOAT_EQ(atm.wnddir[1], 0.25f * 270 + 0.75f * 250);
  EXPECT_FLOAT_EQ(atm.wndspd[2], 0.75f * 40);
  EXPECT_FLOAT_EQ(atm.trblnc[0], 0.75f * 1);
}

TEST_F(Atmosphere, WindFullWeightTakesTheTargetsInDrawOrder)
{
  // Each quantity draws its own number, layer by layer, in the order
  // direction, direction swing, speed, speed swing, turbulence; the upper
  // layers' directions are pulled toward layer 0's new direction.
  for (uint32_t seed : {1u, 77u, 4242u}) {
    for (float tbl : {1.0f, 0.5f}) {
      set_layers();
      atm.wind_tbl = tbl;
      // The randomness acts through its power 1.5, so a setting of 0.5 leaves about 0.354 of the
      // full swing.
      double w = pow(tbl, 1.5);
      plat_srand15(seed);
      double r[15];
      // Fifteen draws, five quantities for three layers, are scaled to fractions and recorded in
      // the order they come.
      for (double& v : r) v = plat_rand15() / 32767.0;
      auto cut = [](double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); };

      // Seeding again rewinds the stream; without it assign_wind_tbl would use the draws after
      // these fifteen and no expectation would fit.
      plat_srand15(seed);
      // Saved before the call, which overwrites the direction that layer 0's target is built from.
      float dir0 = atm.wnddir[0];
      assign_wind_tbl(1.0f);
      // 2r - 1 spreads the draw over -1 to 1. With the setting at 0.5 layer 0 can therefore move
      // at most about 31.8 degrees either way.
      float base = (float)cut(dir0 + 90 * w * (2 * r[0] - 1), 0, 360);
      for (int i = 0; i < 3; i++) {
        const double* q = r + 5 * i;
        float want_dir = (float)cut(base + 90 * w * (2 * q[0] - 1), 0, 360);
        // Layer 0 is the base itself; the general formula would add its swing a second time.
        if (i == 0) want_dir = base;
        EXPECT_NEAR(atm.wnddir[i], want_dir, 1e-3) << seed << " layer " << i;
        EXPECT_NEAR(atm.shrdir[i], cut(150 * w * q[1], 0, 180), 1e-3) << seed << " layer " << i;
        EXPECT_NEAR(atm.wndspd[i], cut(90 * w * q[2], 0, 100), 1e-3) << seed << " layer " << i;
        EXPECT_NEAR(atm.shrspd[i], cut(30 * w * q[3], 0, 50), 1e-3) << seed << " layer " << i;
        // Turbulence is the one scaled draw that can pass its upper limit: at full randomness a
        // draw of 0.8 gives 12 and is cut to 9.
        EXPECT_NEAR(atm.trblnc[i], cut(15 * w * q[4], 0, 9), 1e-3) << seed << " layer " << i;
      }
    }
  }
}

TEST_F(Atmosphere, WindDirectionIsCutNotWrapped)
{
  // Find a seed whose first draw pushes layer 0 past north, and one that
  // pushes it below 0.
  set_layers();
  atm.wind_tbl = 1;
  for (float start : {355.0f, 5.0f}) {
    uint32_t seed = 1;
    for (;; seed++) {
      plat_srand15(seed);
      double r = plat_rand15() / 32767.0;
      // The margins guarantee that the limit is crossed: above 0.6 the swing is more than +18,
      // taking 355 past 360, and below 0.4 it is less than -18, taking 5 under 0.
      if (start > 180 ? r > 0.6 : r < 0.4) break;
    }
    set_layers();
    atm.wnddir[0] = start;
    // The search has used up the first draw, so the seed is set again for the call to receive that
    // same number.
    plat_srand15(seed);
    assign_wind_tbl(1.0f);
    EXPECT_EQ(atm.wnddir[0], start > 180 ? 360.0f : 0.0f) << start;
  }

  // Many steps of drift keep every quantity within its range.
  set_layers();
  plat_srand15(99);
  // At full weight a step starts from the direction the last one left, so layer 0 wanders and can
  // press against both ends. The limits of 150, 90 and 30 are the largest targets at full
  // randomness.
  for (int n = 0; n < 2000; n++) {
    assign_wind_tbl(1.0f);
    for (int i = 0; i < 3; i++) {
      ASSERT_GE(atm.wnddir[i], 0.0f);
      ASSERT_LE(atm.wnddir[i], 360.0f);
      ASSERT_LE(atm.shrdir[i], 150.0f);
      ASSERT_LE(atm.wndspd[i], 90.0f);
      ASSERT_LE(atm.shrspd[i], 30.0f);
      ASSERT_LE(atm.trblnc[i], 9.0f);
      ASSERT_GE(atm.trblnc[i], 0.0f);
    }
  }
}

TEST_F(Atmosphere, NegativeWindRandomnessCountsAsNone)
{
  set_layers();
  // A negative base raised to 1.5 is not a number, so the setting has to count as 0 before the
  // power is taken.
  atm.wind_tbl = -0.5f;
  assign_wind_tbl(1.0f);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(atm.wnddir[i], 270.0f);
    EXPECT_EQ(atm.wndspd[i], 0.0f);
  }
}

// ---------------------------------------------------------------------------
// Thermals
// ---------------------------------------------------------------------------

TEST_F(Atmosphere, ThermalsNeverAtZeroShareAlwaysAtFullShare)
{
  int cells = 0, none = 0, all = 0;
  // Steps of 3 and 7 sample 150 x 58 = 8700 cells. Since the answers are summed, the full-share
  // total equals the cell count only if a thermal counts as 1.
  for (int i = 0; i < 450; i += 3) {
    for (int j = 0; j < 400; j += 7) {
      cells++;
      atm.therm_prt = 0;
      none += poly_has_thermal(i, j);
      atm.therm_prt = 1;
      all += poly_has_thermal(i, j);
    }
  }
  EXPECT_EQ(none, 0);
  EXPECT_EQ(all, cells);
}

TEST_F(Atmosphere, ThermalsOnlyGrowWithCoverageAndStayPut)
{
  // The cell's answer comes from entry (i x j) mod 1000 of the fixed table.
  atm.therm_prt = 0.5f;
  EXPECT_EQ(poly_has_thermal(12, 34), rand_rat[(12 * 34) % 1000] < 0.5f ? 1 : 0);
  // 400 x 300 = 120000 leaves remainder 0, so a large product wraps round to the first entry.
  EXPECT_EQ(poly_has_thermal(400, 300), rand_rat[0] < 0.5f ? 1 : 0);
  EXPECT_EQ(poly_has_thermal(12, 34), poly_has_thermal(34, 12));

  int counts[3] = {0, 0, 0};
  const float shares[3] = {0.2f, 0.5f, 0.8f};
  for (int i = 0; i < 200; i++) {
    for (int j = 0; j < 200; j++) {
      int prev = 0;
      // The shares rise while the cell's table entry stays the same, so a cell that passes at 0.2
      // must pass at 0.5 and 0.8 as well.
      for (int s = 0; s < 3; s++) {
        atm.therm_prt = shares[s];
        int has = poly_has_thermal(i, j);
        ASSERT_GE(has, prev) << i << "," << j;   // more coverage never removes a thermal
        prev = has;
        counts[s] += has;
      }
    }
  }
  EXPECT_LT(counts[0], counts[1]);
  EXPECT_LT(counts[1], counts[2]);
  // Negative cell indexes name no cell.
  atm.therm_prt = 1;
  // Coverage is full, so a 0 here can only come from the index itself. A negative product would
  // also leave a negative remainder, which is no valid table position.
  EXPECT_EQ(poly_has_thermal(-1, 5), 0);
  EXPECT_EQ(poly_has_thermal(5, -1), 0);
}

}  // namespace
