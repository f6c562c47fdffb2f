// The air at the user's aircraft and the magnetic variation under it:
// standard sea level, a warm high-pressure day aloft worked by hand, the
// charted variations the grid holds, interpolation between grid points and
// past the table's edge, magnetic headings wrapped into the circle, and no
// variation on Mars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "INTEG.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

void fresh()
{
  KL_init_constants();
  memset(&flt[0], 0, sizeof flt[0]);
  memset(&atm, 0, sizeof atm);
  mnw.planet = 0;
  atm.sea_press_HG = 29.92f;
  atm.temp_sea_C = 15;
}

}  // namespace

TEST(AirAtTheAircraft, StandardSeaLevel)
{
  fresh();
  update_air_at_aircraft();
  // a = sqrt(1.4 * 287 * 288.15) = sqrt(115778.67)
  EXPECT_NEAR(atm.a, 340.263f, 0.005f);
  EXPECT_NEAR(flt[0].temp_amb_C, 15, 1e-5f);
  // The density table's sea level, 0.0023769 slug/ft^3, in the program's own
  // slug factor g lb / ft^4 = 9.79828 x 0.4535925 / 0.3048^4 = 514.94, over
  // the standard 1.225: 1.22396 kg/m^3, a ratio of 0.99915.
  EXPECT_NEAR(atm.rho, 0.0023769f * 514.94f, 2e-5f);
  EXPECT_NEAR(atm.crtsig, 0.0023769f * 514.94f / 1.225f, 2e-5f);
  EXPECT_NEAR(atm.amb_press_HG, 0.0023769f * 514.94f / 1.225f * 29.92f, 1e-3f);
  // mu / r^2 = 3.986012e14 / 6378145^2
  EXPECT_NEAR(atm.g, 9.79828f, 1e-4f);
}

TEST(AirAtTheAircraft, AWarmHighPressureDayAloft)
{
  fresh();
  // 10 deg C above standard and 30.10 inHg; the local height (temperature,
  // gravity) 40 m above the height over the sphere (density, pressure).
  atm.temp_sea_C = 25;
  atm.sea_press_HG = 30.10f;
  flt[0].h = 3000;
  flt[0].y = 3040;
  update_air_at_aircraft();

  // Worked by hand: the standard lapse from 15 deg C at sea level to -56.5 at
  // 11019 m, shifted by +10.
  const double T = 15 - 71.5 * 3040 / 11019.0 + 10;   // 5.6128 deg C
  EXPECT_NEAR(flt[0].temp_amb_C, T, 1e-3);
  EXPECT_NEAR(atm.a, sqrt(1.4 * 287 * (T + 273.15)), 0.01);   // 334.67 m/s
  // Standard density at 3000 m = 9842.52 ft, between 0.0023769 and 0.001756
  // slug/ft^3 at 0 and 10000 ft; one slug/ft^3 is 514.94 kg/m^3 in the
  // program's units (see above).
  const double rho_std = (0.0023769 + (0.001756 - 0.0023769) * 0.984252) * 514.94;   // 0.90929
  const double rat = (30.10 / 29.92) / (298.15 / 288.15);                             // 0.97226
  EXPECT_NEAR(atm.rho, rho_std * rat, 5e-4);
  EXPECT_NEAR(atm.crtsig, rho_std * rat / 1.225, 5e-4);
  // The pressure follows the standard density ratio, not the day's.
  EXPECT_NEAR(atm.amb_press_HG, rho_std / 1.225 * 30.10, 0.01);
  const double r = 6378145.0 + 3040;
  EXPECT_NEAR(atm.g, 3.986012e14 / (r * r), 1e-4);
}

TEST(AirAtTheAircraft, MarsAir)
{
  fresh();
  mnw.planet = 1;
  atm.temp_sea_C = -60;   // the planet's standard
  atm.sea_press_HG = 29.92f * 920.0f / 101325.0f;
  flt[0].h = flt[0].y = 0;
  update_air_at_aircraft();
  EXPECT_NEAR(flt[0].temp_amb_C, -60.15f, 1e-3f);
  EXPECT_NEAR(atm.a, sqrt(1.4 * 287 * (273.15 - 60.15)), 0.01);
  EXPECT_NEAR(atm.rho, 0.01505f, 1e-5f);
  const double r = 3396200.0;
  EXPECT_NEAR(atm.g, 4.2845e13 / (r * r), 1e-4);   // 3.7146 m/s^2
  mnw.planet = 0;
}

// ---------------------------------------------------------------------------
// Magnetic variation
// ---------------------------------------------------------------------------

TEST(MagneticVariation, TheGridHoldsTheChartedValues)
{
  struct Case {
    float lat, lon, var;
  };
  const Case charted[] = {
      {40, -75, 12.5f}, {50, 0, 3.1f}, {0, 0, 7.5f}, {60, -150, -22.2f}, {-35, 150, -12.7f}, {-90, -180, -152.3f},
  };
  for (const Case& c : charted) EXPECT_NEAR(mag_var_at(c.lat, c.lon), c.var, 0.05f) << c.lat << " " << c.lon;

  // Between points the grid moves smoothly: no step of more than 15 degrees
  // from one cell to the next between 50 S and 60 N, away from the magnetic
  // poles where the direction of the pole changes fast.
  for (int i = 8; i <= 29; i++)
    for (int j = 0; j + 1 < MAGVAR_COLS; j++) {
      ASSERT_TRUE(std::isfinite(raw_mag_var[i][j]));
      EXPECT_LT(fabsf(raw_mag_var[i][j + 1] - raw_mag_var[i][j]), 15) << i << " " << j;
      EXPECT_LT(fabsf(raw_mag_var[i + 1][j] - raw_mag_var[i][j]), 15) << i << " " << j;
    }
  // The field's own sense in places the test knows: easterly (negative) over
  // California and Australia's east coast, westerly over New England.
  EXPECT_LT(mag_var_at(34.1f, -117.2f), -8);
  EXPECT_GT(mag_var_at(34.1f, -117.2f), -16);
  EXPECT_GT(mag_var_at(42.4f, -71.0f), 10);
  EXPECT_LT(mag_var_at(-33.9f, 151.2f), -8);
}

TEST(MagneticVariation, InterpolatesInsideACellAndExtendsPastTheEdge)
{
  const auto& t = raw_mag_var;
  // 42.5 N 72.5 W: the middle of the cell from 40 N 75 W (row 26, column 21).
  const float mid = (t[26][21] + t[27][21] + t[26][22] + t[27][22]) / 4;
  EXPECT_NEAR(mag_var_at(42.5f, -72.5f), mid, 1e-4f);
  // A quarter of the way north and three quarters east.
  const float A = t[26][21] + 0.25f * (t[27][21] - t[26][21]);
  const float B = t[26][22] + 0.25f * (t[27][22] - t[26][22]);
  EXPECT_NEAR(mag_var_at(41.25f, -71.25f), A + 0.75f * (B - A), 1e-4f);
  // On a grid point the entry itself.
  EXPECT_FLOAT_EQ(mag_var_at(35, -115), t[25][13]);
  // At the north pole and at 180 E the last cell's far edge.
  EXPECT_NEAR(mag_var_at(90, 60), t[36][48], 1e-4f);
  EXPECT_NEAR(mag_var_at(10, 180), t[20][72], 1e-4f);
  // A position that is no number has no variation rather than an index
  // outside the table.
  EXPECT_EQ(mag_var_at(NAN, 10), 0);
  EXPECT_EQ(mag_var_at(10, INFINITY), 0);
}

TEST(MagneticVariation, MagneticHeadingWrapsAndMarsHasNone)
{
  struct Case {
    float lat, lon, psi, magpsi;
  };
  const Case cases[] = {
      {40, -75, 90, 102.5f},       // 12.5 west
      {50, 0, 358, 1.1f},          // 3.1 west carries past north
      {60, -150, 10, 347.8f},      // 22.2 east carries back past north
      {-35, 150, 200, 187.3f},
  };
  for (const Case& c : cases) {
    fresh();
    flt[0].lat = c.lat;
    flt[0].lon = c.lon;
    flt[0].psi = c.psi;
    update_mag_var();
    EXPECT_NEAR(flt[0].magpsi, c.magpsi, 0.05f) << c.lat << " " << c.lon;
  }
  fresh();
  mnw.planet = 1;
  flt[0].lat = 40;
  flt[0].lon = -75;
  flt[0].psi = 123.4f;
  mnw.mag_var = 9;
  update_mag_var();
  EXPECT_EQ(mnw.mag_var, 0);
  EXPECT_FLOAT_EQ(flt[0].magpsi, 123.4f);
  mnw.planet = 0;
}
