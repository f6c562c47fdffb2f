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

// A sea-level pressure beyond what the Earth's air has is held to 25..35
// inHg before the density is worked from it; one that is no number is the
// standard day's.
TEST(AirAtTheAircraft, SeaLevelPressureHeldToThePossible)
{
  struct Case {
    float in, held;
  };
  const Case cases[] = {{99.99f, 35}, {2.5f, 25}, {NAN, 29.92f}, {INFINITY, 29.92f}, {28.5f, 28.5f}, {34.9f, 34.9f}};
  for (const Case& c : cases) {
    fresh();
    atm.sea_press_HG = c.in;
    update_air_at_aircraft();
    EXPECT_FLOAT_EQ(atm.sea_press_HG, c.held) << c.in;
    EXPECT_TRUE(std::isfinite(atm.rho) && atm.rho > 0) << c.in;
    EXPECT_NEAR(atm.amb_press_HG, c.held, 0.002f * c.held) << c.in;   // at sea level
  }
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
      {40, -75, 12.5f}, {-35, 150, -12.7f}, {-90, -180, -152.3f}, {35, -115, -12.0f},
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

// The 2020 international reference field to degree and order 4, worked
// here on its own: the coefficients as published (nT, Schmidt
// semi-normalised), the associated Legendre functions written out in closed
// form, and the horizontal field from the potential's derivatives taken by
// central differences.  Westerly variation positive.
double model_variation(double lat, double lon)
{
  struct coef { int n, m; double g, h; };
  static const coef c[] = {
      {1, 0, -29404.8, 0},    {1, 1, -1450.9, 4652.5}, {2, 0, -2499.6, 0},    {2, 1, 2982.0, -2991.6},
      {2, 2, 1677.0, -734.6}, {3, 0, 1363.2, 0},       {3, 1, -2381.2, -82.1}, {3, 2, 1236.2, 241.9},
      {3, 3, 525.7, -543.4},  {4, 0, 903.0, 0},        {4, 1, 809.5, 281.9},   {4, 2, 86.3, -158.4},
      {4, 3, -309.4, 199.7},  {4, 4, 48.0, -349.7},
  };
  auto P = [](int n, int m, double t) {
    const double x = cos(t), s = sin(t);
    switch (n * 10 + m) {
      case 10: return x;
      case 11: return s;
      case 20: return 1.5 * x * x - 0.5;
      case 21: return sqrt(3.0) * x * s;
      case 22: return sqrt(3.0) / 2 * s * s;
      case 30: return x * (2.5 * x * x - 1.5);
      case 31: return sqrt(6.0) / 4 * s * (5 * x * x - 1);
      case 32: return sqrt(15.0) / 2 * x * s * s;
      case 33: return sqrt(10.0) / 4 * s * s * s;
      case 40: return (35 * x * x * x * x - 30 * x * x + 3) / 8;
      case 41: return sqrt(10.0) / 4 * x * s * (7 * x * x - 3);
      case 42: return sqrt(5.0) / 4 * s * s * (7 * x * x - 1);
      case 43: return sqrt(70.0) / 4 * x * s * s * s;
      default: return sqrt(35.0) / 8 * s * s * s * s;
    }
  };
  auto V = [&](double t, double p) {
    double v = 0;
    for (const coef& k : c) v += (k.g * cos(k.m * p) + k.h * sin(k.m * p)) * P(k.n, k.m, t);
    return v;
  };
  const double t = (90 - lat) * M_PI / 180, p = lon * M_PI / 180, e = 1e-6;
  const double north = (V(t + e, p) - V(t - e, p)) / (2 * e);
  const double east = -(V(t, p + e) - V(t, p - e)) / (2 * e) / sin(t);
  return -atan2(east, north) * 180 / M_PI;
}

// Five airports on five continents, away from the charted corrections the
// grid keeps: the variation under them is the field's within 1 degree.
// The field's values (worked by the function above and, independently, by
// hand from the same coefficients): Frankfurt -4.2, Accra 1.9, Anchorage
// -16.4, Tokyo 6.7, Sao Paulo 22.3.
TEST(MagneticVariation, FivePointsFollowTheField)
{
  struct Case {
    const char* where;
    float lat, lon, var;
  };
  const Case cases[] = {
      {"EDDF", 50.03f, 8.57f, -4.2f},    {"DGAA", 5.60f, -0.17f, 1.9f},   {"PANC", 61.17f, -149.99f, -16.4f},
      {"RJTT", 35.55f, 139.78f, 6.7f},   {"SBGR", -23.43f, -46.47f, 22.3f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(model_variation(c.lat, c.lon), c.var, 0.1) << c.where;
    EXPECT_NEAR(mag_var_at(c.lat, c.lon), model_variation(c.lat, c.lon), 1.0) << c.where;
  }
}

// San Bernardino: the grid holds the full 2020 field there through the
// charted value near it, 11.6 degrees east as the full model gives it
// (its finer degrees, which this grid's field leaves out, are what the
// charted value carries; the degree-4 field alone says 9.6).
TEST(MagneticVariation, KsbdFollowsTheFullField)
{
  EXPECT_NEAR(model_variation(34.095, -117.235), -9.6, 0.1);
  EXPECT_NEAR(mag_var_at(34.095f, -117.235f), -11.6f, 1.0f);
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
      {40, -75, 359, 11.5f},       // 12.5 west carries past north
      {-35, 150, 5, 352.3f},       // 12.7 east carries back past north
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
