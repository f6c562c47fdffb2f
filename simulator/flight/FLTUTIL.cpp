// FLTUTIL.cpp -- flight-model utilities: the standard atmosphere of Earth
// and Mars, the drift of the wind layers and the thermal test.
#include "FLTUTIL.h"

#include <cmath>

#include "INLINE.h"
#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// Standard atmosphere
// ---------------------------------------------------------------------------

// Earth's density table is kept in the units it was measured in (feet,
// slug/ft^3) and converted with the framework's own factors on every call,
// so it agrees with every other conversion the program makes.
enum { EARTH_RHO_PTS = 31, MARS_RHO_PTS = 13 };

static const float earth_rho_alt_ft[EARTH_RHO_PTS] = {
  0,      10000,  20000,  30000,  40000,  50000,  60000,  70000,  80000,  90000,  100000,
  110000, 120000, 130000, 140000, 150000, 160000, 170000, 180000, 190000, 200000, 206000,
  212000, 221000, 232500, 253000, 259000, 268000, 280000, 300000, 395000,
};
static const float earth_rho_slug[EARTH_RHO_PTS] = {
  0.0023769f,    0.001756f,     0.001267f,     0.0008907f,    0.0005873f,  0.0003639f,
  0.0002256f,    0.0001399f,    0.00008594f,   0.00005253f,   0.00003211f, 0.00002001f,
  0.0000127f,    0.00000819f,   0.000005364f,  0.000003564f,  0.000002433f, 0.000001693f,
  0.0000012f,    0.0000008589f, 0.0000006061f, 0.0000005f,    0.0000004f,  0.0000003f,
  0.0000002f,    0.0000001f,    0.00000008f,   0.00000006f,   0.00000004f, 0.00000002f,
  0.0f,
};

// Mars: metres and kg/m^3 as they stand.
static const float mars_rho_alt_m[MARS_RHO_PTS] = {
  -25000, 0, 5000, 10000, 15000, 20000, 25000, 30000, 35000, 40000, 45000, 50000, 55000,
};
static const float mars_rho_kgm3[MARS_RHO_PTS] = {
  0.074f,     0.01505f,   0.009861f,  0.006319f,  0.004034f,  0.002588f, 0.001603f,
  0.0009217f, 0.0005215f, 0.0002699f, 0.0001001f, 0.0000402f, 0.0f,
};

// Standard temperature lapse, metres and deg C at the planet's standard
// sea-level temperature.
enum { EARTH_TEMP_PTS = 6, MARS_TEMP_PTS = 3 };
static const float earth_temp_alt_m[EARTH_TEMP_PTS] = {0, 11019, 25100, 47350, 53445, 80772};
static const float earth_temp_C[EARTH_TEMP_PTS] = {15, -56.5f, -56.5f, -2.5f, -2.5f, -92.5f};
static const float mars_temp_alt_m[MARS_TEMP_PTS] = {0, 5000, 40000};
static const float mars_temp_C[MARS_TEMP_PTS] = {-60.15f, -60.15f, -131.15f};

// The planet whose tables and constants apply; anything but Mars is Earth,
// so a stray planet code never indexes past the two-planet tables.
static int cur_planet() { return (mnw.planet == 1) ? 1 : 0; }

// Value at x on the segment (x0, y0)-(x1, y1); a segment of no length gives
// the mean of its ends.  Worked in double so both ends come back exactly.
static float seg_lerp(float x, float x0, float y0, float x1, float y1)
{
  if (x0 == x1) return (float)(((double)y0 + (double)y1) * 0.5);
  double f = ((double)x - x0) / ((double)x1 - x0);
  return (float)((double)y0 + ((double)y1 - y0) * f);
}

// First segment holding x, ends included; below the first point its value,
// otherwise (above the top, or no number at all) the last point's value.
static float table_walk(float x, const float* alt, const float* val, int n)
{
  for (int k = 0; k + 1 < n; k++)
    if (alt[k] <= x && x <= alt[k + 1]) return seg_lerp(x, alt[k], val[k], alt[k + 1], val[k + 1]);
  if (x < alt[0]) return val[0];
  return val[n - 1];
}

float find_standard_rho(float alt)
{
  if (cur_planet() == 1) return table_walk(alt, mars_rho_alt_m, mars_rho_kgm3, MARS_RHO_PTS);

  float alt_m[EARTH_RHO_PTS], rho[EARTH_RHO_PTS];
  for (int k = 0; k < EARTH_RHO_PTS; k++) {
    alt_m[k] = earth_rho_alt_ft[k] * con.fttomtrs;
    rho[k] = earth_rho_slug[k] * con.endtomed;
  }
  alt_m[0] = 0.0f;                   // sea level and the empty top stay exact
  rho[EARTH_RHO_PTS - 1] = 0.0f;
  return table_walk(alt, alt_m, rho, EARTH_RHO_PTS);
}

float find_temp_cel(float alt)
{
  int p = cur_planet();
  const float* ta = (p == 1) ? mars_temp_alt_m : earth_temp_alt_m;
  const float* tc = (p == 1) ? mars_temp_C : earth_temp_C;
  int n = (p == 1) ? MARS_TEMP_PTS : EARTH_TEMP_PTS;

  // The first segment whose top lies above alt; the first one also serves
  // below sea level, extrapolating its line.  At or above the last point
  // (and for a height that is no number) the last temperature holds.
  float t = tc[n - 1];
  for (int k = 0; k + 1 < n; k++) {
    if (ta[k + 1] > alt) {
      t = seg_lerp(alt, ta[k], tc[k], ta[k + 1], tc[k + 1]);
      break;
    }
  }
  return (float)((double)t + (double)atm.temp_sea_C - (double)con.planet_Tsl[p]);
}

float find_current_rho_rat()
{
  int p = cur_planet();
  double p_std = (double)29.92f * con.planet_Psl[p] / con.planet_Psl[0];
  float press_rat = (float)((double)atm.sea_press_HG / p_std);
  // A sea-level temperature at or below absolute zero (only a damaged
  // settings file can hold one) is held at 1 K, and a negative pressure at
  // 0, so the air never gets an infinite or negative density.
  double t_abs = fltmax2((float)((double)atm.temp_sea_C + 273.15), 1.0f);
  float temp_rat = (float)(t_abs / ((double)con.planet_Tsl[p] + 273.15));
  return fltmax2(press_rat, 0.0f) / temp_rat;
}

// ---------------------------------------------------------------------------
// Wind layers
// ---------------------------------------------------------------------------

// A fresh uniform number 0..1 for each quantity.
static double rand_unit() { return (double)rand15() / 32767.0; }

// Blend toward the target with weight x, then cut into lo..hi.
static float blend_cut(float old, double target, float x, float lo, float hi)
{
  double v = (double)x * target + (1.0 - (double)x) * (double)old;
  return fltlim((float)v, lo, hi);
}

void assign_wind_tbl(float x)
{
  // The randomness grows faster than the setting; a negative setting (a
  // damaged file) counts as none rather than giving no number at all.
  double w = pow((double)fltmax2(atm.wind_tbl, 0.0f), 1.5);

  for (int i = 0; i < ATM_WIND_LAYERS; i++) {
    // Every layer is pulled toward the lowest layer's direction; layer 0
    // toward its own, so it wanders, and the upper layers toward layer 0's
    // direction as already moved in this call.
    atm.wnddir[i] = blend_cut(atm.wnddir[i], atm.wnddir[0] + 90.0 * w * (2.0 * rand_unit() - 1.0), x,
                              0.0f, 360.0f);
    atm.shrdir[i] = blend_cut(atm.shrdir[i], 150.0 * w * rand_unit(), x, 0.0f, 180.0f);
    atm.wndspd[i] = blend_cut(atm.wndspd[i], 90.0 * w * rand_unit(), x, 0.0f, 100.0f);
    atm.shrspd[i] = blend_cut(atm.shrspd[i], 30.0 * w * rand_unit(), x, 0.0f, 50.0f);
    atm.trblnc[i] = blend_cut(atm.trblnc[i], 15.0 * w * rand_unit(), x, 0.0f, 9.0f);
  }
}

// ---------------------------------------------------------------------------
// Thermals
// ---------------------------------------------------------------------------

int poly_has_thermal(int i, int j)
{
  if (i < 0 || j < 0) return 0;      // no such cell
  int k = (int)(((long long)i * (long long)j) % 1000);
  return (atm.therm_prt > rand_rat[k]) ? 1 : 0;
}
