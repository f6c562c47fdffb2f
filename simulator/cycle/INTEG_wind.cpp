// INTEG_wind.cpp -- the air the user's aircraft flies through: once a second
// a wind target from the three wind layers with gusts, turbulence in storms
// and heaped clouds, thermals and lift over sloping ground; every frame
// microbursts and the filtered wind the flight model reads; the storm
// strength around the aircraft from the weather field, and inside storms
// lightning with thunder.
#include <cmath>

#include "FLTUTIL.h"
#include "INLINE.h"
#include "INTEG.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"

namespace {

// Microburst kinds.
enum { SHEAR_NONE = 0, SHEAR_HEAD = 1, SHEAR_TAIL = 2, SHEAR_FULL = 3 };

// Values kept from frame to frame for the whole run.
struct wind_keep {
  float target_x, target_y, target_z;   // m/s, wind target at the aircraft, world axes
  int shear_type;                       // the microburst in progress, SHEAR_ kinds
  float shear_strt_time, shear_stop_time;   // s of msc.totl_time, its start and end
  float shear_speed;                    // m/s, its horizontal strength
  float shear_vertv;                    // m/s, its vertical strength
};
constexpr float never = 9.9e9f;
wind_keep wk = {0, 0, 0, SHEAR_NONE, never, never, 0, 0};

// Fresh random numbers: u in 0..1, r in -1..1.
float rand_u() { return (float)rand15() / 32767.0f; }
float rand_r() { return 2.0f * (float)rand15() / 32767.0f - 1; }

float lerp(float a, float b, float f) { return a + (b - a) * f; }

// Share of the way from lo to hi at H; two layers at one height give the
// mean of their values.
float layer_share(float H, float lo, float hi)
{
  if (hi == lo) return 0.5f;
  return fltlim((H - lo) / (hi - lo), 0, 1);
}

// Sine and cosine of a whole degree from the framework's tables.
int table_degree(float deg)
{
  int d = (deg == deg && fastfabs(deg) < 1e6f) ? (int)deg : 0;   // cut toward zero
  if (d < 0) d += 360;
  else if (d > 359) d -= 360;
  return intlim(d, 0, 360);
}

// A slope along one grid edge: a run of a metre or less is taken as one
// metre of the same sign, and the slope is held within 1 in 1.
float edge_slope(float rise, float run)
{
  if (fastfabs(run) <= 1) run = run < 0 ? -1.0f : 1.0f;
  return fltlim(rise / run, -1, 1);
}

// Grid cell of a local coordinate: `frac` of the way across the region
// scaled to `span` cells and shifted by `offset`, cut toward zero and held
// within lo..hi.  A region of no size gives its middle.
int field_cell(float v, float lo, float hi, int span, float offset, int clo, int chi)
{
  double f = ((double)v - lo) / ((double)hi - lo);
  if (!std::isfinite(f)) f = 0.5;
  const double c = offset + f * span;
  if (c < clo) return clo;
  if (c > chi) return chi;
  return (int)c;
}

// The field cell of a strike, or -1 when the strike point lies outside the
// loaded region (no field there, so no lightning).
int strike_cell(float v, float lo, float hi, int n)
{
  const double f = ((double)v - lo) / ((double)hi - lo);
  if (!std::isfinite(f) || f < 0 || f > 1) return -1;
  return intlim((int)(f * (n - 1)), 0, n - 1);
}

int planet() { return mnw.planet == 1 ? 1 : 0; }

}  // namespace

void wind_reset() { wk = {0, 0, 0, SHEAR_NONE, never, never, 0, 0}; }

// ---------------------------------------------------------------------------
// Wind target, once a second
// ---------------------------------------------------------------------------

void update_wind_target()
{
  const flit_struct& f = flt[0];
  const float H = f.y_agl;

  // 1. The layers' values at the aircraft's height above the ground.
  float S, D, GS, GD, T;
  auto take = [&](int a, int b, float s) {
    S = lerp(atm.wndspd[a], atm.wndspd[b], s);
    D = lerp(atm.wnddir[a], atm.wnddir[b], s);
    GS = lerp(atm.shrspd[a], atm.shrspd[b], s);
    GD = lerp(atm.shrdir[a], atm.shrdir[b], s);
    T = lerp(atm.trblnc[a], atm.trblnc[b], s);
  };
  if (H < atm.altwnd[0]) take(0, 0, 0);
  else if (H < atm.altwnd[1]) take(0, 1, layer_share(H, atm.altwnd[0], atm.altwnd[1]));
  else if (H < atm.altwnd[2]) take(1, 2, layer_share(H, atm.altwnd[1], atm.altwnd[2]));
  else take(2, 2, 0);

  // 2. Heaped clouds shake whoever flies inside them, once there is any
  // turbulence in the air at all.
  if (atm.trblnc[0] > 0 || atm.trblnc[1] > 0 || atm.trblnc[2] > 0)
    for (int k = 0; k < 2; k++)
      if ((atm.cld_type[k] == CLD_SCATTERED || atm.cld_type[k] == CLD_BROKEN) &&
          atm.base_h_MSL[k] <= f.h && f.h <= atm.tops_h_MSL[k])
        T = fltmax2(T, 2);

  // 3. The gusty wind; the layers' directions are magnetic.
  const float V = (S + GS * rand_r()) * con.ktstomsc;
  const int th = table_degree(D + GD * rand_r() - mnw.mag_var);
  const float wx = -V * lookup_sin[th], wz = V * lookup_cos[th];

  // 4. Ground slope in the aircraft's cell, rising eastward (sx) and
  // southward (sz).
  const int pl = planet();
  const int i = intlim(f.i, 0, regn_imax[pl] - 1), j = intlim(f.j, 0, regn_jmax[pl] - 1);
  const float sx = edge_slope(planexyz[i + 1][j][1] - planexyz[i][j][1], planexyz[i + 1][j][0] - planexyz[i][j][0]);
  const float sz = edge_slope(planexyz[i][j][1] - planexyz[i][j + 1][1], planexyz[i][j][2] - planexyz[i][j + 1][2]);

  // 5, 6. Thermals: strength of the cell's thermal, full from 100 m above
  // the ground up to 500 m below the thermal tops, gone 500 m above them.
  const float B = poly_has_thermal(i, j) ? rand_rat[(i + j) % 1000] + 0.5f : 0;
  const float top = atm.therm_alt_ft * con.fttomtrs + 500, bottom = top - 1000;
  const float Fa = fltlim(1 - (H - bottom) / (top - bottom), 0, 1);
  const float Fg = fltlim(H * 0.01f, 0, 1);

  // 7. Lift: the thermal and the wind forced up the slope, which fades by
  // 1000 m above the ground.
  const float thermal = B * atm.therm_vvi_fpm * con.fpmtomsc * Fa * Fg;
  const float ridge = (wz * sz + wx * sx) * (1 - fltlim(0.001f * H, 0, 1));
  const float W = ridge + thermal;

  // 8. Turbulence scales: half strength at the ground sideways and none
  // vertically, none far above the turbulent air, more for light slow
  // aircraft.
  const float A = fltlim(H / 20, 0.5f, 1);
  const float Av = fltlim(H / 100, 0, 1);
  const float T2 = fltmax2(atm.altwnd[2], 6000) + 2000;
  const float C = fltlim((T2 - f.h) / 1000, 0.1f, 1);
  const float ratio = 35 / pln[0].est_Vs;
  const float E = fltlim(ratio < 0 ? -sqrtf(-ratio) : sqrtf(ratio), 0.1f, 1);

  // 9. The targets; the storm level is the one the previous frame left.
  const float L = atm.level;
  wk.target_x = wx + rand_r() * (50 * L + 2 * T) * A * C * E;
  wk.target_y = W + rand_r() * (50 * L + 4 * T) * Av * C * E;
  wk.target_z = wz + rand_r() * (50 * L + 2 * T) * A * C * E;
}

// ---------------------------------------------------------------------------
// Microbursts and the filtered wind, every frame
// ---------------------------------------------------------------------------

void update_wind_filter()
{
  const flit_struct& f = flt[0];
  const float H = f.y_agl;
  float mx = 0, my = 0, mz = 0;

  atm.inshear = 0;
  if (wk.shear_type == SHEAR_NONE) {
    // On average one burst each Tb seconds of flight below 300 m.
    const float Tb = 300 - 240 * atm.burst_prob;
    if (atm.burst_prob > 0 && H < 300 && rand_u() * Tb <= mnw.prd) {
      wk.shear_type = 1 + (rand15() * 3) / 32768;
      wk.shear_strt_time = msc.totl_time;
      wk.shear_stop_time = msc.totl_time + 10 + 10 * rand_u();
      wk.shear_speed = (30 + 60 * rand_u()) * con.ktstomsc;
      wk.shear_vertv = (2000 + 6000 * rand_u()) * con.fpmtomsc;
      if ((pln[0].warn1EQ || pln[0].warn2EQ) && set.warn_bb) play_buffer(29, 0, 1, 1);
    }
  } else {
    const float span = wk.shear_stop_time - wk.shear_strt_time;
    const float t = span != 0 ? (msc.totl_time - wk.shear_strt_time) / span : 0.5f;
    float h = 0, v = 0;
    const float pi = con.pi;
    if (wk.shear_type == SHEAR_HEAD) h = sinf(pi * t);
    else if (wk.shear_type == SHEAR_TAIL) h = -sinf(pi * t);
    else {
      h = sinf(2 * pi * t);
      v = (cosf(2 * pi * t) - 1) / 2;
    }
    atm.inshear = 1;
    // Along the heading: a head wind for h > 0.
    mx = -wk.shear_speed * h * f.sinpsi;
    my = wk.shear_vertv * v;
    mz = wk.shear_speed * h * f.cospsi;
    if (msc.totl_time > wk.shear_stop_time) wk.shear_type = SHEAR_NONE;
  }

  // A first-order filter with a time constant of one second.
  const float k = mnw.prd;
  atm.wind_X = (wk.target_x + mx) * k + atm.wind_X * (1 - k);
  atm.wind_Y = (wk.target_y + my) * k + atm.wind_Y * (1 - k);
  atm.wind_Z = (wk.target_z + mz) * k + atm.wind_Z * (1 - k);

  float dir = atan2f(-atm.wind_X, atm.wind_Z) * con.radtodeg;
  if (dir < 0) dir += 360;
  else if (dir > 360) dir -= 360;
  atm.wind_dir = dir + mnw.mag_var;
  atm.wind_mag = fltmin2(sqrtf(atm.wind_X * atm.wind_X + atm.wind_Z * atm.wind_Z) * con.msctokts, 999);
}

// ---------------------------------------------------------------------------
// Storm strength and lightning
// ---------------------------------------------------------------------------

void update_storm_lightning()
{
  const flit_struct& f = flt[0];
  const int pl = planet();
  const int N = lon_secs[pl] * WXR_TILE, M = lat_secs[pl] * WXR_TILE;

  // 1. Inside an overcast layer the storm is strongest half-way up.
  float F = 0;
  for (int k = 0; k < 2; k++) {
    if (atm.cld_type[k] != CLD_OVERCAST) continue;
    const float b = atm.base_h_MSL[k], t = atm.tops_h_MSL[k], m = (b + t) / 2, h = f.h;
    if (b <= h && h <= m) F = sqrtf(fltlim(m > b ? (h - b) / (m - b) : 1, 0, 1));
    else if (m <= h && h <= t) F = sqrtf(fltlim(t > m ? 1 - (h - m) / (t - m) : 1, 0, 1));
  }

  // 2, 3. The mean of the field's 5 x 5 cells around the aircraft, whose
  // cell stays two cells inside the region's edge.
  const int xi = field_cell(f.x, mnw.lox, mnw.hix, N - 5, 2, 2, N - 3);
  const int zi = field_cell(f.z, mnw.hiz, mnw.loz, M - 5, 2, 2, M - 3);
  float sum = 0;
  for (int a = -2; a <= 2; a++)
    for (int b = -2; b <= 2; b++) sum += atm.tstm * wxr[xi + a][zi + b] * F / 25;
  atm.level = sum;

  if (mnw.puff1 && atm.tstm > 0 && atm.temp_sea_C > 0) {
    atm.strike_distance = 30 * rand_u();
    const float phi = con.pim2 * rand_u();
    const float sx = f.x + atm.strike_distance * sinf(phi) * con.nmtomtrs;
    const float sz = f.z - atm.strike_distance * cosf(phi) * con.nmtomtrs;
    const int X = strike_cell(sx, mnw.lox, mnw.hix, N), Z = strike_cell(sz, mnw.hiz, mnw.loz, M);
    if (X >= 0 && Z >= 0 && atm.tstm * wxr[X][Z] > 0.2f) {
      // The bolt starts half-way up the storm layer and branches down in
      // four forks, each from point 13 of the one before.
      const int L = atm.cld_type[1] == CLD_OVERCAST ? 1 : 0;
      const float y0 = (atm.base_h_MSL[L] + atm.tops_h_MSL[L]) / 2;
      for (int br = 0; br < ATM_BOLT_BRANCHES; br++) {
        float* p0 = atm.strikeXYZ[br][0];
        if (br == 0) {
          p0[0] = sx;
          p0[1] = y0;
          p0[2] = sz;
        } else {
          for (int c = 0; c < 3; c++) p0[c] = atm.strikeXYZ[br - 1][13][c];
        }
        const float s = 0.05f * p0[1];
        for (int k = 1; k < ATM_BOLT_POINTS; k++) {
          const float* q = atm.strikeXYZ[br][k - 1];
          float* p = atm.strikeXYZ[br][k];
          p[0] = q[0] + (rand_u() - 0.5f) * s;
          p[1] = q[1] - (rand_u() + 0.5f) * s;
          p[2] = q[2] + (rand_u() - 0.5f) * s;
        }
      }
      atm.strike_stop_time = mnw.elapsed_time + 0.4f + 0.4f * rand_u();
      // Thunder within about 17 nautical miles, louder and higher the nearer.
      const float th = 5 / atm.strike_distance;
      if (th > 0.3f) play_buffer(12, 0, fltlim(th, 0.3f, 1), fltlim(th, 0, 1));
    }
  }

  atm.lightning_flashing = (mnw.elapsed_time < atm.strike_stop_time && mnw.puff10) ? 1 : 0;
}
