// INTEG_air.cpp -- the air at the user's aircraft and the magnetic variation
// under it, worked once a frame by the world cycle before the weather moves;
// the flight model reads them in the same frame.
#include <cmath>

#include "FLTUTIL.h"
#include "INLINE.h"
#include "INTEG.h"
#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// Magnetic variation grid
// ---------------------------------------------------------------------------

namespace {

// The main geomagnetic field to degree and order 4: Schmidt semi-normalised
// coefficients in nanotesla, g[n][m] and h[n][m].  Low degrees carry the
// dipole and the broad continental patterns, which is what a 5-degree grid
// can hold; the charted values below correct it where pilots check it.
constexpr int FIELD_DEG = 4;
constexpr double field_g[FIELD_DEG + 1][FIELD_DEG + 1] = {
    {0, 0, 0, 0, 0},
    {-29404.8, -1450.9, 0, 0, 0},
    {-2499.6, 2982.0, 1677.0, 0, 0},
    {1363.2, -2381.2, 1236.2, 525.7, 0},
    {903.0, 809.5, 86.3, -309.4, 48.0},
};
constexpr double field_h[FIELD_DEG + 1][FIELD_DEG + 1] = {
    {0, 0, 0, 0, 0},
    {0, 4652.5, 0, 0, 0},
    {0, -2991.6, -734.6, 0, 0},
    {0, -82.1, 241.9, -543.4, 0},
    {0, 281.9, -158.4, 199.7, -349.7},
};

// Charted variations (westerly positive) the grid holds exactly at their
// grid points; each correction fades out over a few cells around its point.
// Only charted values within 2 degrees of the full 2020 field are kept:
// they carry the finer degrees the grid's field leaves out where pilots
// check it.
struct chart_point {
  int i, j;        // row (latitude -90 + 5i) and column (longitude -180 + 5j)
  float var;       // degrees
};
constexpr chart_point chart_points[] = {
    {26, 21, 12.5f},    // 40 N  75 W
    {11, 66, -12.7f},   // 35 S 150 E
    {0, 0, -152.3f},    // 90 S 180 W
    {25, 13, -12.0f},   // 35 N 115 W, the default scenery's area
};
constexpr double chart_reach = 6;   // cells

// Schmidt semi-normalised associated Legendre function P(n, m) of x = cos
// colatitude, and its derivative with respect to colatitude.
void legendre(double theta, double P[FIELD_DEG + 1][FIELD_DEG + 1],
              double dP[FIELD_DEG + 1][FIELD_DEG + 1])
{
  const double x = cos(theta), s = sin(theta);
  for (int n = 0; n <= FIELD_DEG; n++)
    for (int m = 0; m <= FIELD_DEG; m++) P[n][m] = dP[n][m] = 0;
  P[0][0] = 1;
  for (int n = 1; n <= FIELD_DEG; n++) {
    // The diagonal, then the column below it (standard Schmidt recursions).
    const double k = (n == 1) ? 1.0 : sqrt((2.0 * n - 1) / (2.0 * n));
    P[n][n] = k * s * P[n - 1][n - 1];
    dP[n][n] = k * (s * dP[n - 1][n - 1] + x * P[n - 1][n - 1]);
    for (int m = 0; m < n; m++) {
      const double a = (2.0 * n - 1) / sqrt((double)(n * n - m * m));
      const double b = (n - 1 > m) ? sqrt((double)((n - 1) * (n - 1) - m * m) / (n * n - m * m)) : 0;
      const double p2 = (n - 2 >= m) ? P[n - 2][m] : 0, d2 = (n - 2 >= m) ? dP[n - 2][m] : 0;
      P[n][m] = a * x * P[n - 1][m] - b * p2;
      dP[n][m] = a * (x * dP[n - 1][m] - s * P[n - 1][m]) - b * d2;
    }
  }
}

// Westerly variation of the field at the surface, degrees.
double field_variation(double lat, double lon)
{
  // The pole rows are taken just inside the pole, where the direction of
  // north along the meridian still exists.
  lat = fmax(-89.99, fmin(89.99, lat));
  const double theta = (90 - lat) * M_PI / 180, phi = lon * M_PI / 180;
  double P[FIELD_DEG + 1][FIELD_DEG + 1], dP[FIELD_DEG + 1][FIELD_DEG + 1];
  legendre(theta, P, dP);
  double north = 0, east = 0;
  for (int n = 1; n <= FIELD_DEG; n++)
    for (int m = 0; m <= n; m++) {
      const double c = cos(m * phi), s = sin(m * phi);
      north += (field_g[n][m] * c + field_h[n][m] * s) * dP[n][m];
      east += m * (field_g[n][m] * s - field_h[n][m] * c) * P[n][m] / sin(theta);
    }
  return -atan2(east, north) * 180 / M_PI;
}

struct mag_grid {
  float t[MAGVAR_ROWS][MAGVAR_COLS];
  mag_grid()
  {
    for (int i = 0; i < MAGVAR_ROWS; i++)
      for (int j = 0; j < MAGVAR_COLS; j++)
        t[i][j] = (float)field_variation(-90 + 5 * i, -180 + 5 * j);
    for (const chart_point& c : chart_points) {
      const double d0 = c.var - t[c.i][c.j];
      for (int i = 0; i < MAGVAR_ROWS; i++)
        for (int j = 0; j < MAGVAR_COLS; j++) {
          // Columns 0 and 72 are the same meridian.
          double dj = fabs((double)(j - c.j));
          dj = fmin(dj, MAGVAR_COLS - 1 - dj);
          const double r2 = ((i - c.i) * (i - c.i) + dj * dj) / (chart_reach * chart_reach);
          if (r2 >= 1) continue;
          const double w = (1 - r2) * (1 - r2);
          t[i][j] = (float)(t[i][j] + w * d0);
        }
      t[c.i][c.j] = c.var;
    }
  }
};

const mag_grid grid;

}  // namespace

const float (&raw_mag_var)[MAGVAR_ROWS][MAGVAR_COLS] = grid.t;

float mag_var_at(float lat, float lon)
{
  // A position that is no number (a damaged situation) has no variation
  // rather than an index outside the table.
  if (!std::isfinite(lat) || !std::isfinite(lon)) return 0;
  const float lat5 = fltlim(5 * floorf(lat / 5), -90, 85);
  const float lon5 = fltlim(5 * floorf(lon / 5), -180, 175);
  const int i = intlim((int)((lat5 + 90) / 5), 0, MAGVAR_ROWS - 2);
  const int j = intlim((int)((lon5 + 180) / 5), 0, MAGVAR_COLS - 2);
  const float (&t)[MAGVAR_ROWS][MAGVAR_COLS] = raw_mag_var;
  const float fa = (lat - lat5) / 5, fo = (lon - lon5) / 5;
  const float A = t[i][j] + fa * (t[i + 1][j] - t[i][j]);
  const float B = t[i][j + 1] + fa * (t[i + 1][j + 1] - t[i][j + 1]);
  return A + fo * (B - A);
}

// ---------------------------------------------------------------------------
// Air at the aircraft
// ---------------------------------------------------------------------------

void update_air_at_aircraft()
{
  flit_struct& f = flt[0];
  const int pl = mnw.planet == 1 ? 1 : 0;
  f.temp_amb_C = find_temp_cel(f.y);
  // Speed of sound for a ratio of specific heats of 1.4.  The absolute
  // temperature is held at 1 K so that a damaged sea-level temperature
  // cannot give the flight model a Mach number that is no number.
  atm.a = sqrtf(fmaxf(f.temp_amb_C + 273.15f, 1.0f) * con.R * 1.4f);
  // The sea-level pressure is held to what the Earth's air can have (the
  // range the weather reports are read in), so a damaged value cannot give
  // the flight model an air of no density or of many atmospheres.
  if (pl == 0) atm.sea_press_HG = std::isfinite(atm.sea_press_HG) ? fltlim(atm.sea_press_HG, 25, 35) : 29.92f;
  const float rho_std = find_standard_rho(f.h);
  atm.rho = rho_std * find_current_rho_rat();
  atm.amb_press_HG = con.rhoSL > 0 ? rho_std / con.rhoSL * atm.sea_press_HG : 0;
  atm.crtsig = con.rhoSL > 0 ? atm.rho / con.rhoSL : 0;
  const float r = f.y + con.planet_rad[pl];
  atm.g = r > 0 ? con.planet_mu[pl] / (r * r) : con.g;
}

void update_mag_var()
{
  flit_struct& f = flt[0];
  mnw.mag_var = (mnw.planet == 1) ? 0.0f : mag_var_at(f.lat, f.lon);
  f.magpsi = f.psi + mnw.mag_var;
  if (f.magpsi < 0) f.magpsi += 360;
  else if (f.magpsi > 360) f.magpsi -= 360;
}
