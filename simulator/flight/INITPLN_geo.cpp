// INITPLN_geo.cpp -- element geometry and wing joining, airfoils and the
// finite-wing corrections, downwash, propeller discs, bodies and the moments
// of inertia of the aircraft build-up.  Every routine works on the converted
// record pln[s] (metres, kilograms, centre-of-gravity reference) and writes
// its report lines to cyc for the user's aircraft (slot 0) only.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>

#include "INITPLN.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_FOILS.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

// ===========================================================================
// Shared helpers
// ===========================================================================

static bool valid_slot(int s) { return s >= 0 && s < ACFT_SLOTS; }

// Element count of a wing-type part, held to the arrays' capacity.
static int els_of(int s, int i) { return intlim(pln[s].els[i], 0, ACF_ELEMS); }

// One report line for the user's aircraft; other slots build silently.
// Numbers use the general format with a '.' point whatever locale a library
// or plugin may have set: the line is written under the C numeric rules.
static void rep(int s, const char* fmt, ...)
{
  if (s != 0 || !cyc) return;
  static const locale_t c_numeric = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
  const locale_t old = c_numeric ? uselocale(c_numeric) : (locale_t)0;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(cyc, fmt, ap);
  va_end(ap);
  if (old) uselocale(old);
}

static const char* name_of(int i) { return partname[i]; }

// A divisor kept at least `least` in size, its sign kept (zero counts as
// positive), so that a degenerate design yields large but finite figures.
static double away_from_zero(double d, double least)
{
  if (d >= 0 && d < least) return least;
  if (d < 0 && d > -least) return -least;
  return d;
}

static double clampd(double v, double lo, double hi)
{
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

static double deg_sin(double a) { return sin(a * con.degtorad); }
static double deg_cos(double a) { return cos(a * con.degtorad); }
static double asin_deg(double r) { return asin(clampd(r, -1, 1)) * con.radtodeg; }

// The build-up met a value it cannot divide by: tell the user which aircraft
// and why, once per cause and load, and go back to the screen the load came
// from; the caller substitutes a finite value.
static void geo_alert(int s, const char* cause)
{
  const char* which = set.plane_path[s][0] ? set.plane_path[s] : set.plane_name[s];
  MACIBM_alert(mnw.top_win, "This aircraft holds a value the flight model cannot divide by:", which, cause,
               "I used a safe value instead, so the plane will not fly as designed until that is fixed in Airwright.",
               15);
}

// ===========================================================================
// Element positions
// ===========================================================================

float get_el_base_loc(int s, int i, float x, char axis)
{
  if (!valid_slot(s) || i < 0 || i >= ACF_PARTS) return 0;
  const acft_struct& a = pln[s];
  if (i < 8) {
    // A blade: the point lies in the disc plane, summed element by element
    // along the blade's own sweep, measured from the hub.
    const int n = (int)x;
    const int last = n < 0 ? 0 : intlim(n, 0, els_of(s, i) - 1);
    double sum = 0;
    for (int k = 0; k <= last && k < els_of(s, i); k++) {
      const double f = clampd(x - k, 0, 1);
      double c = 0;
      if (axis == 'X') c = deg_cos(a.bladesweep[i][k]);
      else if (axis == 'Y') c = 0;
      else c = deg_sin(a.bladesweep[i][k]);
      sum += f * a.element_len[i] * c;
    }
    return (float)sum;
  }
  const double sweep = a.sweepnow[i];
  double dihed = a.dihednow[i];
  if (i >= 8 && i <= 15) dihed -= lat_sign(s, i) * flt[s].wing_tilt_roll;   // roll by wing tilt
  const double along = (double)x * a.element_len[i];
  if (axis == 'X') return (float)(a.Xarm[i] + lat_sign(s, i) * along * deg_cos(sweep) * deg_cos(dihed));
  if (axis == 'Y') return (float)(a.Yarm[i] + along * deg_cos(sweep) * deg_sin(dihed));
  return (float)(a.Zarm[i] + along * deg_sin(sweep));
}

// ===========================================================================
// Oswald efficiency
// ===========================================================================

static const float e_grid_AR[5] = {1, 5, 10, 25, 60};
static const float e_grid_wash[3] = {0, 2, 5};
static const float e_grid_sweep[6] = {-40, -25, 0, 25, 40, 70};
static const float e_grid_taper[8] = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.7f, 1.0f};

// Oswald efficiency [aspect ratio][washout][mean sweep][taper ratio]; each
// row runs along the taper grid 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.7, 1.0.
static const float e_table[5][3][6][8] = {
  {
    {
      {0.950f, 0.965f, 0.970f, 0.973f, 0.976f, 0.978f, 0.980f, 0.983f},   // AR 1, washout 0, sweep -40
      {0.960f, 0.972f, 0.976f, 0.978f, 0.979f, 0.980f, 0.982f, 0.983f},   // AR 1, washout 0, sweep -25
      {0.972f, 0.982f, 0.983f, 0.983f, 0.983f, 0.983f, 0.983f, 0.983f},   // AR 1, washout 0, sweep 0
      {0.978f, 0.986f, 0.985f, 0.984f, 0.983f, 0.982f, 0.980f, 0.978f},   // AR 1, washout 0, sweep 25
      {0.977f, 0.986f, 0.984f, 0.981f, 0.979f, 0.976f, 0.972f, 0.967f},   // AR 1, washout 0, sweep 40
      {0.976f, 0.986f, 0.983f, 0.977f, 0.971f, 0.965f, 0.955f, 0.943f},   // AR 1, washout 0, sweep 70
    },
    {
      {0.946f, 0.961f, 0.968f, 0.972f, 0.975f, 0.977f, 0.981f, 0.985f},   // AR 1, washout 2, sweep -40
      {0.956f, 0.969f, 0.973f, 0.976f, 0.978f, 0.980f, 0.982f, 0.985f},   // AR 1, washout 2, sweep -25
      {0.968f, 0.979f, 0.981f, 0.981f, 0.982f, 0.983f, 0.984f, 0.985f},   // AR 1, washout 2, sweep 0
      {0.974f, 0.982f, 0.983f, 0.982f, 0.982f, 0.981f, 0.981f, 0.980f},   // AR 1, washout 2, sweep 25
      {0.973f, 0.983f, 0.982f, 0.980f, 0.978f, 0.976f, 0.972f, 0.968f},   // AR 1, washout 2, sweep 40
      {0.972f, 0.983f, 0.980f, 0.975f, 0.970f, 0.965f, 0.955f, 0.945f},   // AR 1, washout 2, sweep 70
    },
    {
      {0.937f, 0.952f, 0.960f, 0.965f, 0.969f, 0.973f, 0.978f, 0.985f},   // AR 1, washout 5, sweep -40
      {0.946f, 0.960f, 0.966f, 0.970f, 0.973f, 0.976f, 0.980f, 0.985f},   // AR 1, washout 5, sweep -25
      {0.958f, 0.970f, 0.973f, 0.975f, 0.977f, 0.979f, 0.981f, 0.984f},   // AR 1, washout 5, sweep 0
      {0.964f, 0.974f, 0.975f, 0.976f, 0.976f, 0.977f, 0.978f, 0.980f},   // AR 1, washout 5, sweep 25
      {0.964f, 0.974f, 0.974f, 0.974f, 0.972f, 0.972f, 0.970f, 0.968f},   // AR 1, washout 5, sweep 40
      {0.962f, 0.974f, 0.973f, 0.969f, 0.964f, 0.961f, 0.953f, 0.945f},   // AR 1, washout 5, sweep 70
    },
  },
  {
    {
      {0.802f, 0.881f, 0.919f, 0.942f, 0.957f, 0.967f, 0.980f, 0.988f},   // AR 5, washout 0, sweep -40
      {0.851f, 0.920f, 0.948f, 0.964f, 0.974f, 0.979f, 0.986f, 0.987f},   // AR 5, washout 0, sweep -25
      {0.911f, 0.968f, 0.984f, 0.991f, 0.994f, 0.994f, 0.993f, 0.986f},   // AR 5, washout 0, sweep 0
      {0.941f, 0.987f, 0.994f, 0.995f, 0.992f, 0.988f, 0.979f, 0.963f},   // AR 5, washout 0, sweep 25
      {0.937f, 0.988f, 0.990f, 0.983f, 0.972f, 0.960f, 0.937f, 0.904f},   // AR 5, washout 0, sweep 40
      {0.930f, 0.990f, 0.983f, 0.959f, 0.932f, 0.904f, 0.852f, 0.787f},   // AR 5, washout 0, sweep 70
    },
    {
      {0.781f, 0.864f, 0.907f, 0.934f, 0.952f, 0.965f, 0.983f, 0.997f},   // AR 5, washout 2, sweep -40
      {0.830f, 0.903f, 0.936f, 0.956f, 0.969f, 0.977f, 0.989f, 0.996f},   // AR 5, washout 2, sweep -25
      {0.890f, 0.951f, 0.972f, 0.983f, 0.989f, 0.992f, 0.996f, 0.995f},   // AR 5, washout 2, sweep 0
      {0.920f, 0.970f, 0.982f, 0.987f, 0.987f, 0.986f, 0.982f, 0.972f},   // AR 5, washout 2, sweep 25
      {0.916f, 0.971f, 0.978f, 0.975f, 0.967f, 0.958f, 0.940f, 0.913f},   // AR 5, washout 2, sweep 40
      {0.909f, 0.973f, 0.971f, 0.951f, 0.927f, 0.902f, 0.855f, 0.796f},   // AR 5, washout 2, sweep 70
    },
    {
      {0.734f, 0.820f, 0.870f, 0.903f, 0.926f, 0.945f, 0.970f, 0.995f},   // AR 5, washout 5, sweep -40
      {0.783f, 0.859f, 0.899f, 0.925f, 0.943f, 0.957f, 0.976f, 0.994f},   // AR 5, washout 5, sweep -25
      {0.843f, 0.907f, 0.935f, 0.952f, 0.963f, 0.972f, 0.983f, 0.993f},   // AR 5, washout 5, sweep 0
      {0.873f, 0.926f, 0.945f, 0.956f, 0.961f, 0.966f, 0.969f, 0.970f},   // AR 5, washout 5, sweep 25
      {0.869f, 0.927f, 0.941f, 0.944f, 0.941f, 0.938f, 0.927f, 0.911f},   // AR 5, washout 5, sweep 40
      {0.862f, 0.929f, 0.934f, 0.920f, 0.901f, 0.882f, 0.842f, 0.794f},   // AR 5, washout 5, sweep 70
    },
  },
  {
    {
      {0.722f, 0.834f, 0.894f, 0.927f, 0.948f, 0.960f, 0.969f, 0.967f},   // AR 10, washout 0, sweep -40
      {0.786f, 0.885f, 0.932f, 0.956f, 0.970f, 0.976f, 0.977f, 0.965f},   // AR 10, washout 0, sweep -25
      {0.864f, 0.947f, 0.978f, 0.991f, 0.996f, 0.995f, 0.986f, 0.964f},   // AR 10, washout 0, sweep 0
      {0.903f, 0.972f, 0.991f, 0.996f, 0.993f, 0.987f, 0.968f, 0.934f},   // AR 10, washout 0, sweep 25
      {0.898f, 0.973f, 0.986f, 0.981f, 0.967f, 0.951f, 0.913f, 0.858f},   // AR 10, washout 0, sweep 40
      {0.889f, 0.976f, 0.977f, 0.949f, 0.915f, 0.878f, 0.803f, 0.705f},   // AR 10, washout 0, sweep 70
    },
    {
      {0.699f, 0.810f, 0.873f, 0.912f, 0.938f, 0.955f, 0.975f, 0.985f},   // AR 10, washout 2, sweep -40
      {0.760f, 0.861f, 0.913f, 0.942f, 0.961f, 0.972f, 0.982f, 0.981f},   // AR 10, washout 2, sweep -25
      {0.835f, 0.923f, 0.961f, 0.980f, 0.989f, 0.992f, 0.990f, 0.977f},   // AR 10, washout 2, sweep 0
      {0.874f, 0.948f, 0.974f, 0.985f, 0.986f, 0.984f, 0.972f, 0.947f},   // AR 10, washout 2, sweep 25
      {0.869f, 0.949f, 0.969f, 0.969f, 0.960f, 0.948f, 0.917f, 0.870f},   // AR 10, washout 2, sweep 40
      {0.859f, 0.952f, 0.960f, 0.938f, 0.908f, 0.875f, 0.807f, 0.718f},   // AR 10, washout 2, sweep 70
    },
    {
      {0.641f, 0.749f, 0.817f, 0.863f, 0.897f, 0.925f, 0.960f, 0.990f},   // AR 10, washout 5, sweep -40
      {0.699f, 0.800f, 0.858f, 0.896f, 0.922f, 0.942f, 0.965f, 0.983f},   // AR 10, washout 5, sweep -25
      {0.769f, 0.862f, 0.909f, 0.936f, 0.953f, 0.964f, 0.972f, 0.974f},   // AR 10, washout 5, sweep 0
      {0.808f, 0.886f, 0.922f, 0.942f, 0.950f, 0.956f, 0.954f, 0.944f},   // AR 10, washout 5, sweep 25
      {0.803f, 0.888f, 0.918f, 0.926f, 0.924f, 0.920f, 0.899f, 0.868f},   // AR 10, washout 5, sweep 40
      {0.793f, 0.890f, 0.908f, 0.895f, 0.872f, 0.847f, 0.789f, 0.715f},   // AR 10, washout 5, sweep 70
    },
  },
  {
    {
      {0.631f, 0.769f, 0.854f, 0.900f, 0.923f, 0.932f, 0.926f, 0.896f},   // AR 25, washout 0, sweep -40
      {0.709f, 0.831f, 0.901f, 0.935f, 0.949f, 0.951f, 0.936f, 0.895f},   // AR 25, washout 0, sweep -25
      {0.805f, 0.908f, 0.958f, 0.978f, 0.982f, 0.975f, 0.947f, 0.893f},   // AR 25, washout 0, sweep 0
      {0.853f, 0.938f, 0.974f, 0.984f, 0.979f, 0.965f, 0.925f, 0.856f},   // AR 25, washout 0, sweep 25
      {0.847f, 0.940f, 0.968f, 0.965f, 0.947f, 0.921f, 0.857f, 0.762f},   // AR 25, washout 0, sweep 40
      {0.835f, 0.943f, 0.956f, 0.927f, 0.883f, 0.831f, 0.721f, 0.575f},   // AR 25, washout 0, sweep 70
    },
    {
      {0.612f, 0.739f, 0.822f, 0.872f, 0.904f, 0.922f, 0.938f, 0.930f},   // AR 25, washout 2, sweep -40
      {0.683f, 0.801f, 0.873f, 0.913f, 0.934f, 0.944f, 0.945f, 0.922f},   // AR 25, washout 2, sweep -25
      {0.767f, 0.877f, 0.936f, 0.964f, 0.973f, 0.971f, 0.952f, 0.909f},   // AR 25, washout 2, sweep 0
      {0.815f, 0.908f, 0.952f, 0.970f, 0.970f, 0.962f, 0.930f, 0.872f},   // AR 25, washout 2, sweep 25
      {0.809f, 0.909f, 0.947f, 0.951f, 0.938f, 0.917f, 0.862f, 0.779f},   // AR 25, washout 2, sweep 40
      {0.798f, 0.913f, 0.935f, 0.912f, 0.874f, 0.827f, 0.727f, 0.591f},   // AR 25, washout 2, sweep 70
    },
    {
      {0.556f, 0.661f, 0.739f, 0.797f, 0.842f, 0.877f, 0.924f, 0.953f},   // AR 25, washout 5, sweep -40
      {0.615f, 0.723f, 0.796f, 0.845f, 0.878f, 0.903f, 0.927f, 0.934f},   // AR 25, washout 5, sweep -25
      {0.683f, 0.798f, 0.870f, 0.908f, 0.926f, 0.935f, 0.929f, 0.906f},   // AR 25, washout 5, sweep 0
      {0.731f, 0.829f, 0.886f, 0.914f, 0.923f, 0.926f, 0.907f, 0.869f},   // AR 25, washout 5, sweep 25
      {0.725f, 0.830f, 0.880f, 0.895f, 0.891f, 0.881f, 0.839f, 0.775f},   // AR 25, washout 5, sweep 40
      {0.713f, 0.833f, 0.868f, 0.857f, 0.827f, 0.791f, 0.703f, 0.587f},   // AR 25, washout 5, sweep 70
    },
  },
  {
    {
      {0.559f, 0.713f, 0.812f, 0.861f, 0.881f, 0.883f, 0.857f, 0.805f},   // AR 60, washout 0, sweep -40
      {0.652f, 0.787f, 0.867f, 0.903f, 0.912f, 0.906f, 0.868f, 0.803f},   // AR 60, washout 0, sweep -25
      {0.766f, 0.878f, 0.935f, 0.954f, 0.951f, 0.934f, 0.882f, 0.801f},   // AR 60, washout 0, sweep 0
      {0.823f, 0.914f, 0.954f, 0.962f, 0.947f, 0.923f, 0.855f, 0.757f},   // AR 60, washout 0, sweep 25
      {0.816f, 0.916f, 0.947f, 0.939f, 0.909f, 0.869f, 0.775f, 0.646f},   // AR 60, washout 0, sweep 40
      {0.802f, 0.920f, 0.933f, 0.893f, 0.833f, 0.763f, 0.614f, 0.505f},   // AR 60, washout 0, sweep 70
    },
    {
      {0.551f, 0.677f, 0.764f, 0.817f, 0.849f, 0.866f, 0.876f, 0.860f},   // AR 60, washout 2, sweep -40
      {0.629f, 0.751f, 0.828f, 0.870f, 0.889f, 0.894f, 0.882f, 0.844f},   // AR 60, washout 2, sweep -25
      {0.720f, 0.841f, 0.909f, 0.936f, 0.940f, 0.930f, 0.889f, 0.821f},   // AR 60, washout 2, sweep 0
      {0.777f, 0.877f, 0.928f, 0.944f, 0.936f, 0.918f, 0.862f, 0.777f},   // AR 60, washout 2, sweep 25
      {0.770f, 0.879f, 0.921f, 0.921f, 0.898f, 0.865f, 0.782f, 0.666f},   // AR 60, washout 2, sweep 40
      {0.756f, 0.882f, 0.907f, 0.876f, 0.822f, 0.759f, 0.621f, 0.505f},   // AR 60, washout 2, sweep 70
    },
    {
      {0.505f, 0.582f, 0.650f, 0.710f, 0.762f, 0.804f, 0.866f, 0.909f},   // AR 60, washout 5, sweep -40
      {0.560f, 0.655f, 0.727f, 0.778f, 0.814f, 0.839f, 0.865f, 0.872f},   // AR 60, washout 5, sweep -25
      {0.616f, 0.744f, 0.827f, 0.868f, 0.883f, 0.886f, 0.860f, 0.816f},   // AR 60, washout 5, sweep 0
      {0.673f, 0.780f, 0.846f, 0.876f, 0.879f, 0.874f, 0.833f, 0.773f},   // AR 60, washout 5, sweep 25
      {0.666f, 0.782f, 0.839f, 0.853f, 0.841f, 0.821f, 0.753f, 0.661f},   // AR 60, washout 5, sweep 40
      {0.652f, 0.786f, 0.825f, 0.807f, 0.765f, 0.715f, 0.592f, 0.505f},   // AR 60, washout 5, sweep 70
    },
  },
};

// The cell [k - 1, k] of a grid that holds v: k starts at 1 and rises while
// v lies beyond grid point k and k is short of the last index.
static int grid_cell(const float* grid, int count, float v)
{
  int k = 1;
  while (k < count - 1 && v > grid[k]) k++;
  return k;
}

// Linear interpolation held to the two end values (no extrapolation); a
// cell of zero width gives the mean.
static double lin_held(double x, double x0, double x1, double v0, double v1)
{
  if (x1 == x0) return 0.5 * (v0 + v1);
  const double v = v0 + (x - x0) / (x1 - x0) * (v1 - v0);
  return clampd(v, fmin(v0, v1), fmax(v0, v1));
}

float ret_e(float AR, float washout, float sweep, float taper)
{
  const int ka = grid_cell(e_grid_AR, 5, AR);
  const int kw = grid_cell(e_grid_wash, 3, washout);
  const int ks = grid_cell(e_grid_sweep, 6, sweep);
  const int kt = grid_cell(e_grid_taper, 8, taper);
  double by_ar[2];
  for (int da = 0; da < 2; da++) {
    double by_wash[2];
    for (int dw = 0; dw < 2; dw++) {
      double by_sweep[2];
      for (int ds = 0; ds < 2; ds++) {
        const float* row = e_table[ka - 1 + da][kw - 1 + dw][ks - 1 + ds];
        by_sweep[ds] = lin_held(taper, e_grid_taper[kt - 1], e_grid_taper[kt], row[kt - 1], row[kt]);
      }
      by_wash[dw] = lin_held(sweep, e_grid_sweep[ks - 1], e_grid_sweep[ks], by_sweep[0], by_sweep[1]);
    }
    by_ar[da] = lin_held(washout, e_grid_wash[kw - 1], e_grid_wash[kw], by_wash[0], by_wash[1]);
  }
  return (float)lin_held(AR, e_grid_AR[ka - 1], e_grid_AR[ka], by_ar[0], by_ar[1]);
}

// ===========================================================================
// Airfoils, element geometry, joining and finite-wing corrections
// ===========================================================================

// The point x elements along part i as a vector.
struct geo_pt {
  double x, y, z;
};
static geo_pt point_at(int s, int i, float x)
{
  return {get_el_base_loc(s, i, x, 'X'), get_el_base_loc(s, i, x, 'Y'), get_el_base_loc(s, i, x, 'Z')};
}
static bool ends_meet(const geo_pt& a, const geo_pt& b, double tol)
{
  return fabs(a.x - b.x) < tol && fabs(a.y - b.y) < tol && fabs(a.z - b.z) < tol;
}
static double dist(const geo_pt& a, const geo_pt& b)
{
  return sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Tip over root chord; a part without a root chord counts as untapered.
static double taper_of(double tip, double root) { return fabs(root) > 1e-6 ? tip / root : 1.0; }

void initpln_part(int s, int i)
{
  if (!valid_slot(s) || i < 0 || i >= ACF_WING_PARTS) return;
  acft_struct& a = pln[s];
  airf_struct& f = afl[s];
  const int n = els_of(s, i);

  // Airfoils: root and tip, each at low and high Reynolds number.
  float al[4] = {0, 0, 0, 0};
  load_foil_for_part(a.Rafl0[i], s, i, 0, 0, &al[0]);
  load_foil_for_part(a.Rafl1[i], s, i, 0, 1, &al[1]);
  load_foil_for_part(a.Tafl0[i], s, i, 1, 0, &al[2]);
  load_foil_for_part(a.Tafl1[i], s, i, 1, 1, &al[3]);
  // One airfoil given for both Reynolds numbers: the high set serves all.
  for (int r = 0; r < AFL_SIDES; r++)
    if (fabs(f.re_num[i][r][1] - f.re_num[i][r][0]) < 0.01f) {
      f.re_num[i][r][0] = 0;
      f.re_num[i][r][1] = 99.9f;
    }
  a.alpha_max[i] = (al[0] + al[1] + al[2] + al[3]) / 4;

  rep(s, "Finite-Wing & Element Build-Up for %s:\n", name_of(i));
  static const char* const set_label[4] = {"root lo Re", "root hi Re", "tip  lo Re", "tip  hi Re"};
  const char* foil_name[4] = {a.Rafl0[i], a.Rafl1[i], a.Tafl0[i], a.Tafl1[i]};
  for (int k = 0; k < 4; k++)
    rep(s, "   %s: alphamax=%g deg, trat=%g, Re=%g meg for %.*s.\n", set_label[k], al[k],
        f.t_rat[i][k / 2][k % 2], f.re_num[i][k / 2][k % 2], (int)ACF_NAME_LEN, foil_name[k]);

  // Current geometry, then the elements.
  a.sweepnow[i] = a.sweep1[i];
  a.dihednow[i] = a.dihed1[i];
  for (int e = 0; e < n; e++) {
    const double c_in = a.Croot[i] + (a.Ctip[i] - a.Croot[i]) * e / n;
    const double c_out = a.Croot[i] + (a.Ctip[i] - a.Croot[i]) * (e + 1) / n;
    a.s[i][e] = (float)((c_in + c_out) / 2 * a.semilen_SEG[i] * deg_cos(a.sweep1[i]) / n);
    const double sum = c_in + c_out;
    a.mac[i][e] = (float)(fabs(sum) > 1e-9 ? 2.0 / 3.0 * (sum - c_in * c_out / sum) : 0.0);
    rep(s, "   Element #%d: S=%g sqr mtrs, MAC=%g mtrs, radial arm=%g mtrs, incidence=%g deg.\n",
        e + 1, a.s[i][e], a.mac[i][e], get_el_base_loc(s, i, e + 0.5f, 'X'), a.anginc[i][e]);
  }

  // Root and tip, then the panels that continue this one.
  geo_pt R = point_at(s, i, 0), T = point_at(s, i, (float)n);
  double cr = a.Croot[i], ct = a.Ctip[i];
  a.semilen_JND[i] = a.semilen_SEG[i];
  if (i >= 8 && i <= 19)
    for (int j = 8; j <= 19; j++) {
      if (j == i || !have_this_part(s, j) || fabs(a.dihed1[i] - a.dihed1[j]) >= 45) continue;
      // The neighbour's own turn sets the same current geometry; setting it
      // here keeps its ends independent of the file's run-time values.
      a.sweepnow[j] = a.sweep1[j];
      a.dihednow[j] = a.dihed1[j];
      const int nj = els_of(s, j);
      bool joined = false;
      if (ends_meet(point_at(s, i, (float)n), point_at(s, j, 0), 0.1 * a.Ctip[i])) {
        T = point_at(s, j, (float)nj);
        ct = a.Ctip[j];
        a.semilen_JND[i] += a.semilen_SEG[j];
        joined = true;
      }
      if (ends_meet(point_at(s, j, (float)nj), point_at(s, i, 0), 0.1 * a.Ctip[j])) {
        R = point_at(s, j, 0);
        cr = a.Croot[j];
        a.semilen_JND[i] += a.semilen_SEG[j];
        joined = true;
      }
      if (joined)
        rep(s, "   NOTE! I AM JOINING %s TO %s TO FORM ONE CONTINUOUS WING!\n", name_of(i), name_of(j));
    }

  // Sweeps, aspect ratio, delta factor.  A part of no length counts as
  // unswept.
  const double L1 = dist(T, R);
  const geo_pt Rle = {R.x, R.y, R.z - 0.25 * cr}, Tle = {T.x, T.y, T.z - 0.25 * ct};
  const double L2 = dist(Tle, Rle);
  const double sweep_mean = L1 > 1e-9 ? asin_deg((T.z - R.z) / L1) : 0.0;
  const double sweep_le = L2 > 1e-9 ? asin_deg((Tle.z - Rle.z) / L2) : 0.0;
  a.AR[i] = (float)(2 * a.semilen_JND[i] * deg_cos(sweep_mean) / away_from_zero((cr + ct) / 2, 1e-6));
  const double dl = clampd(1 + (sweep_le - 65) / 65, 0, 1) * clampd(1 - taper_of(ct, cr), 0, 1);
  a.delta_fac[i] = (float)(dl * dl);

  // Oswald efficiency from the table, or from the stacking of a biplane.
  const double washout = i >= 8 && n > 0 ? a.anginc[i][0] - a.anginc[i][n - 1] : 0.0;
  a.e[i] = ret_e(a.AR[i], (float)washout, (float)sweep_mean, (float)taper_of(ct, cr));
  if (i >= 8 && i <= 19)
    for (int j = 8; j <= 19; j++) {
      if (j == i || !have_this_part(s, j)) continue;
      const double dx = fabs(a.Xarm[i] - a.Xarm[j]), dy = fabs(a.Yarm[i] - a.Yarm[j]),
                   dz = fabs(a.Zarm[i] - a.Zarm[j]), dlen = fabs(a.semilen_SEG[i] - a.semilen_SEG[j]);
      if (fabs(a.dihed1[i] - a.dihed1[j]) >= 10) continue;
      if (!(dx < a.Ctip[i] && dx < a.Ctip[j])) continue;
      if (!(dlen < 2 * a.Ctip[i] && dlen < 2 * a.Ctip[j])) continue;
      if (!(dy > 0.1 * a.Ctip[i] && dy > 0.1 * a.Ctip[j])) continue;
      if (!(dx < dy && dz < dy)) continue;
      const double g = dy / away_from_zero(a.semilen_SEG[i] + a.semilen_SEG[j], 1e-6);
      double r = a.semilen_SEG[i] / away_from_zero(a.semilen_SEG[j], 1e-6);
      if (r > 1) r = 1 / r;
      const double sigma = 0.9962 - 4.896 * g + 17.98 * g * g - 37.8 * g * g * g + 31 * g * g * g * g;
      a.e[i] = (float)(2 * r * r / away_from_zero(1 + 2 * sigma * r + r * r, 1e-6));
      rep(s, "   Applying biplane interference factor to Oswalds Efficiency! between %s and %s\n",
          name_of(i), name_of(j));
    }
  if (i < 8 && a.en_type[i] == 8) {   // a lift fan: a ducted disc
    a.e[i] = 1;
    a.AR[i] *= 10;
  }

  // Lift slope of the finite wing, split between a stretch of the angle of
  // attack and a reduction of the lift coefficient.
  double slope = 0;
  for (int r = 0; r < AFL_SIDES; r++)
    for (int j = 0; j < AFL_SETS; j++) slope += f.clM[i][r][j];
  const double a0 = slope / 4 * 180 / M_PI;
  const double frac = 1 / away_from_zero(a0 / away_from_zero(M_PI * a.e[i] * a.AR[i], 1e-6) + 1, 1e-6);
  a.cl_D_cl0[i] = (float)((sqrt(fmax(8 * frac + 1, 0.0)) + 1) / 4);
  a.al_D_al0[i] = (float)(frac / a.cl_D_cl0[i]);
  const double cs = deg_cos(sweep_mean);
  a.cm_D_cm0[i] = (float)(a.AR[i] * cs * cs / away_from_zero(a.AR[i] + 2 * cs, 1e-6));
  a.alpha_max[i] = (float)(a.alpha_max[i] / away_from_zero(a.al_D_al0[i], 1e-6));
  if (i == 8 && fabs(a.stall_warn_alpha) < 0.01f) a.stall_warn_alpha = a.alpha_max[8] - 4;

  const double taper = taper_of(ct, cr);
  rep(s, "   After any wing-joining, our semi-length        is %g mtrs. (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n", a.semilen_JND[i]);
  rep(s, "   After any wing-joining, our root chord         is %g mtrs. (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n", cr);
  rep(s, "   After any wing-joining, our tip chord          is %g mtrs. (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n", ct);
  rep(s, "   After any wing-joining, our leading-edge sweep is %g deg.  (for purposes of                        Delta-Wing factor determination only)\n", sweep_le);
  rep(s, "   After any wing-joining, our mean aero    sweep is %g deg.  (for purposes of Oswalds Efficiency                       determination only)\n", sweep_mean);
  rep(s, "   After any wing-joining, our aspect ratio       is %g.      (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n", a.AR[i]);
  rep(s, "   After any wing-joining, our taper ratio        is %g.      (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n", taper);
  rep(s, "   Oswalds efficiency is therefore %g, for lift-slope reduction to %g%% of the 2-D value.\n", a.e[i], frac * 100);
  rep(s, "   We will accomplish this by:\n");
  rep(s, "      using coefficient data at an angle of attack that is %g%% of actual (stall alpha=%g deg),\n", a.al_D_al0[i] * 100.0, a.alpha_max[i]);
  rep(s, "      and reducing airfoil lift coefficients to            %g%% of their 2-D value.\n", a.cl_D_cl0[i] * 100.0);
  rep(s, "      Based on AR and sweep, cm change is to               %g%% of the 2-D value.\n", a.cm_D_cm0[i] * 100.0);
  rep(s, "      Based on AR and TR, aerodynamic center is moved      %g%% of the way from the the 25%% chord to the 50%% chord.\n\n", a.delta_fac[i] * 100.0);
}

void initpln_slats(int s)
{
  if (!valid_slot(s)) return;
  acft_struct& a = pln[s];
  for (int i = 8; i <= 17; i++) {
    if (!have_this_part(s, i)) continue;
    bool slatted = false;
    for (int e = 0; e < els_of(s, i); e++) slatted = slatted || a.slat[i][e] != 0;
    if (!slatted) {
      a.slat_effect[i] = 1;
      continue;
    }
    a.slat_effect[i] = (float)((a.slat_inc + a.alpha_max[i]) / away_from_zero(a.alpha_max[i], 1e-6));
    rep(s, "For %s:\n", name_of(i));
    rep(s, "Full slat deployment will cause coefficient data to spread out alpha-wise to %g%% of original.\n", a.slat_effect[i] * 100.0);
    rep(s, "Full slat deployment will also change the lift coefficient by the same amount (keeping the lift SLOPE the same).\n\n");
  }
}

// ===========================================================================
// Downwash
// ===========================================================================

// Linear through (x0, v0) and (x1, v1), extrapolating; equal grid points
// give the mean.
static double lin_free(double x, double x0, double x1, double v0, double v1)
{
  if (x1 == x0) return 0.5 * (v0 + v1);
  return v0 + (x - x0) / (x1 - x0) * (v1 - v0);
}

float interp9(float x0, float x1, float x2, float y0, float y1, float y2, float z00, float z01,
              float z02, float z10, float z11, float z12, float z20, float z21, float z22, float x,
              float y)
{
  const float z[3][3] = {{z00, z01, z02}, {z10, z11, z12}, {z20, z21, z22}};
  const float xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  const int c = x < x1 ? 0 : 1;   // column pair c, c + 1
  const int r = y > y1 ? 0 : 1;   // row pair r, r + 1
  const double lo = lin_free(x, xs[c], xs[c + 1], z[r][c], z[r][c + 1]);
  const double hi = lin_free(x, xs[c], xs[c + 1], z[r + 1][c], z[r + 1][c + 1]);
  return (float)lin_free(y, ys[r], ys[r + 1], lo, hi);
}

// Downwash tables over aspect ratio (columns 6, 9, 12) and taper ratio
// (rows 1.0, 0.5, 0.2).
static const float wash_T1[3][3] = {{6.2f, 4.0f, 3.0f}, {8.0f, 5.1f, 3.9f}, {9.1f, 6.1f, 4.3f}};        // no vertical separation
static const float wash_T2[3][3] = {{-5.25f, -3.5f, -2.51f}, {-8.17f, -5.33f, -4.0f}, {-12.0f, -7.38f, -5.0f}};   // per semi-span of vertical separation
static const float wash_T3[3][3] = {{0.8f, 0.6f, 0.5f}, {0.7f, 0.5f, 0.4f}, {0.4f, 0.3f, 0.1f}};      // decay behind, 0.4 semi-spans vertical separation
static const float wash_T4[3][3] = {{1.5f, 1.3f, 1.0f}, {1.5f, 1.1f, 0.7f}, {1.4f, 1.0f, 0.4f}};      // decay behind, no vertical separation

static float wash_lookup(const float t[3][3], float ar, float tr)
{
  return interp9(6, 9, 12, 1.0f, 0.5f, 0.2f, t[0][0], t[0][1], t[0][2], t[1][0], t[1][1], t[1][2],
                 t[2][0], t[2][1], t[2][2], ar, tr);
}

float findspecwash(float v, float l, float ar, float tr)
{
  v = fltlim(v, 0, 1);
  l = fltlim(l, 0.5f, 2);
  ar = fltlim(ar, 3, 15);
  tr = fltlim(tr, 0.1f, 1.1f);
  const double r1 = wash_lookup(wash_T1, ar, tr), r2 = wash_lookup(wash_T2, ar, tr);
  const double r3 = wash_lookup(wash_T3, ar, tr), r4 = wash_lookup(wash_T4, ar, tr);
  const double S = clampd(r1 + r2 * v, 0, 10);
  const double D = clampd((r4 + (r3 - r4) / 0.4 * v) * (l - 0.6), 0, 10);
  return (float)((S - (l - 0.6) * D) * 0.75);
}

void initpln_downwash(int s)
{
  if (!valid_slot(s)) return;
  acft_struct& a = pln[s];

  // Flags: an element lies in the wake of a surface ahead of it on the
  // same side when its middle lies laterally within that surface's span.
  for (int i = 8; i <= 17; i++)
    for (int j = 8; j <= 17; j++) {
      if (!have_this_part(s, i) || !have_this_part(s, j)) continue;
      if (!(a.Zarm[j] < a.Zarm[i]) || (i % 2) != (j % 2)) continue;
      const double root = fabs(get_el_base_loc(s, j, 0, 'X'));
      const double tip = fabs(get_el_base_loc(s, j, (float)els_of(s, j), 'X'));
      for (int e = 0; e < els_of(s, i); e++) {
        const double mid = fabs(get_el_base_loc(s, i, e + 0.5f, 'X'));
        if (root <= mid && mid <= tip) a.in_downwash[i][j][e] = 1;
      }
    }
  if (s != 0) return;

  rep(s, "DOWNWASH SITUATION:  W1=wing 1\n");
  rep(s, "                     W2=wing 2\n");
  rep(s, "                     W3=wing 3\n");
  rep(s, "                     HS=horiz stab\n\n");
  static const char* const code[5] = {"W1", "W2", "W3", "W4", "HS"};
  for (int i = 8; i <= 16; i += 2) {
    if (!have_this_part(s, i)) continue;
    const int n = els_of(s, i);
    rep(s, "%s: ", name_of(i));
    for (int e = ACF_ELEMS - 1; e >= 0; e--) {
      rep(s, " ");
      if (e < n)
        for (int k = 0; k < 5; k++) rep(s, "%s", a.in_downwash[i][8 + 2 * k][e] ? code[k] : "--");
      else
        rep(s, "          ");
      rep(s, " ");
    }
    rep(s, "FUSE");
    for (int e = 0; e < ACF_ELEMS; e++) {
      rep(s, " ");
      if (e < n)
        for (int k = 0; k < 5; k++) rep(s, "%s", a.in_downwash[i + 1][9 + 2 * k][e] ? code[k] : "--");
      else
        rep(s, "          ");
      rep(s, " ");
    }
    rep(s, "\n");
  }
  rep(s, "\n");

  // Strengths, one per causing surface.  Only present pairs: a flag the
  // file kept for an absent surface has no span to measure.
  for (int i = 8; i <= 17; i++)
    for (int j = 8; j <= 17; j++) {
      if (!have_this_part(s, i) || !have_this_part(s, j)) continue;
      bool washed = false;
      for (int e = 0; e < els_of(s, i); e++) washed = washed || a.in_downwash[i][j][e] != 0;
      if (!washed) continue;
      const double span = away_from_zero(a.semilen_SEG[j], 1e-6);
      const double v = fabs(a.Yarm[i] - a.Yarm[j]) / span;
      const double l = fabs(a.Zarm[i] - a.Zarm[j]) / span;
      const double tr = a.Ctip[j] / away_from_zero(a.Croot[j], 1e-6);
      a.spec_wash[j] = findspecwash((float)v, (float)l, a.AR[j], (float)tr);
      if (fabs(a.Zarm[i] - a.Zarm[j]) < fabs(a.Croot[i] + a.Croot[j])) {
        a.spec_wash[j] *= 0.5f;
        rep(s, "The root chord of the %s and the %s overlap,\n", name_of(j), name_of(i));
        rep(s, "so the downwash is halved from the %s onto the %s.\n\n", name_of(j), name_of(i));
      }
      rep(s, "Based on the %s AR of %g,\n", name_of(j), a.AR[j]);
      rep(s, "                         TR of %g,\n", tr);
      rep(s, "                         long-separation of %g semi-spans,\n", l);
      rep(s, "                     and vert-separation of %g semi-spans,\n", v);
      rep(s, "the downwash of the %s on the %s will be %g deg per coefficient of lift\n", name_of(j),
          name_of(i), a.spec_wash[j]);
      rep(s, "TIMES THE COSINE of the %s sweep.\n\n", name_of(j));
    }
}

// ===========================================================================
// Propeller discs, blade mass and rotor inertia
// ===========================================================================

void initpln_props(int s)
{
  if (!valid_slot(s)) return;
  acft_struct& a = pln[s];
  const int points = intlim(a.num_thrustpoints, 0, ACF_ENGINES);
  bool told_ratio = false, told_inertia = false;
  for (int p = 0; p < points; p++) {
    if (!have_this_part(s, p)) continue;
    const int n = els_of(s, p);
    rep(s, "The %s DISC AREA is broken down into rings for propwash distribution as follows:\n", name_of(p));
    for (int e = 0; e < n; e++) {
      const double r_in = get_el_base_loc(s, p, (float)e, 'X');
      const double r_out = get_el_base_loc(s, p, (float)(e + 1), 'X');
      a.ringarea[p][e] = (float)(M_PI * r_out * r_out - M_PI * r_in * r_in);
      rep(s, "   element number %d (lat arm=%g mtrs):   ring area=%g square meters.\n", e + 1,
          get_el_base_loc(s, p, e + 0.5f, 'X'), a.ringarea[p][e]);
    }
    const double r_tip = get_el_base_loc(s, p, (float)n, 'X');
    a.discarea[p] = (float)(M_PI * r_tip * r_tip);
    rep(s, "                                         TOTAL DISC AREA=%g square meters.\n\n", a.discarea[p]);

    // Blade planform times mean thickness, solid aluminium scaled by the
    // designer's mass ratio.
    const double planform = a.semilen_SEG[p] * (a.Ctip[p] + a.Croot[p]) * 0.5;
    const double thick = (afl[s].t_rat[p][0][0] * a.Croot[p] + afl[s].t_rat[p][1][0] * a.Ctip[p]) * 0.5;
    // Blades without mass would leave the rotor nothing to spin up or to
    // hold its disc against tilting; a new design has a mass ratio of 0
    // until the designer enters one, so such blades count as aluminium.
    double ratio = a.rotor_mi_rat;
    if (!(ratio > 0) && planform * thick > 0) {
      if (!told_ratio)
        geo_alert(s, "Its blade mass ratio is zero or less, so its propeller or rotor blades would have no mass or inertia.");
      told_ratio = true;
      ratio = 1;
    }
    a.prop_mass[p] = (float)(planform * thick * 0.67 * a.num_blades[p] * ratio * 2700);
    const double gyr = 0.7071 * a.semilen_SEG[p];
    a.miprop_rpm[p] = (float)(a.prop_mass[p] * gyr * gyr);
    rep(s, "Before any tip weights, the %s weighs %g kg, and the MI is %g kg*m*m.\n", name_of(p),
        a.prop_mass[p], a.miprop_rpm[p]);

    // The engine's rotating parts turn with the propeller.
    if (a.ac_type == 0 && a.vectEQ == 0) {
      if (a.en_type[p] == 0 || a.en_type[p] == 1) a.miprop_rpm[p] *= 1.1f;
      else if (a.en_type[p] == 2) a.miprop_rpm[p] *= 2.0f;
    }
    if (a.ac_type == 0 || (a.ac_type == 2 && p == 1) || (a.ac_type == 1 && p == 0)) {
      const double at = 0.85 * a.semilen_SEG[p];
      a.miprop_rpm[p] = (float)(a.miprop_rpm[p] + a.tip_weight * a.num_blades[p] * at * at);
      rep(s, "The mass of %s            tip weights is %g kg total (all blades) centered at location %g m.\n",
          name_of(p), a.tip_weight * a.num_blades[p], at);
    }
    // Blades of no size and no tip weights: the least inertia the flight
    // model still divides by.
    if (!(a.miprop_rpm[p] > 0)) {
      if (!told_inertia)
        geo_alert(s, "Its propeller or rotor blades have no size, so they would have no moment of inertia.");
      told_inertia = true;
      a.miprop_rpm[p] = 0.01f;
    }
    rep(s, "The SEMI-SPAN  of the blades is %g m, and the moment of inertia in rotation about the HUB             (for RPM change)   is %g kg*m*m.\n\n\n",
        a.semilen_SEG[p], a.miprop_rpm[p]);
  }
}

// ===========================================================================
// Bodies, engine masses and moments of inertia
// ===========================================================================

// Stations and points per station of the body grid of part i.
static void body_grid(int s, int i, int weapon, int* n, int* m)
{
  *n = *m = 0;
  if (weapon) {
    *n = 12;
    *m = 18;
  } else if (i >= 36 && i <= 46) {
    *n = 12;
    *m = 18;
  } else if (i >= 47 && i <= 51) {
    *n = 8;
    *m = 10;
  } else if (i >= 0 && i <= 35) {
    *n = intlim(2 * els_of(s, i), 0, ACF_STATIONS);
    *m = 14;
  }
}

void get_MI_S_body(int s, int i, int weapon, float x0, float y0, float z0, float* front,
                   float* side, float* top, float* cx, float* cy, float* cz, float* jx, float* jy,
                   float* jz, float* wet)
{
  if (!valid_slot(s) || i < 0 || i >= ACF_PARTS) return;
  const acft_struct& a = pln[s];
  const auto& X = a.body_X[i];
  const auto& Y = a.body_Y[i];
  const auto& Z = a.body_Z[i];
  int n, m;
  body_grid(s, i, weapon, &n, &m);
  const int h = m / 2;   // the half of each station the mirror image completes

  // Projected areas: frontal as the largest station, side and top as strips
  // between neighbouring stations.
  double fr = *front, sd = *side, tp = *top;
  for (int st = 1; st < n; st++) {
    double area = 0;
    for (int b = 1; b < h; b++) area += (X[st][b - 1] + X[st][b]) / 2.0 * (Y[st][b - 1] - Y[st][b]) * 2;
    fr = fmax(fr, area);
    for (int b = 1; b < h; b++) {
      const double dz = (Z[st][b] + Z[st][b - 1]) / 2.0 - (Z[st - 1][b] + Z[st - 1][b - 1]) / 2.0;
      sd += clampd(((Y[st - 1][b - 1] - Y[st - 1][b]) + (Y[st][b - 1] - Y[st][b])) / 2 * dz, 0, 9.9e9);
      tp += fabs(((X[st - 1][b] - X[st - 1][b - 1]) + (X[st][b] - X[st][b - 1])) / 2 * dz);
    }
  }

  // Surface moments over the two triangles of each quad of the half
  // surface; each triangle counts twice, with its mirror image.
  auto P = [&](int st, int b) { return geo_pt{X[st][b] + x0, Y[st][b] + y0, Z[st][b] + z0}; };
  double sA = 0, sAy = 0, sAz = 0, w = *wet, ix = *jx, iy = *jy, iz = *jz;
  for (int st = 0; st + 1 < n; st++)
    for (int b = 0; b + 1 < h; b++)
      for (int t = 0; t < 2; t++) {
        const geo_pt p1 = P(st, b), p2 = t == 0 ? P(st, b + 1) : P(st + 1, b), p3 = P(st + 1, b + 1);
        const double ux = p2.x - p1.x, uy = p2.y - p1.y, uz = p2.z - p1.z;
        const double vx = p3.x - p1.x, vy = p3.y - p1.y, vz = p3.z - p1.z;
        const double cxp = uy * vz - uz * vy, cyp = uz * vx - ux * vz, czp = ux * vy - uy * vx;
        const double A = sqrt(cxp * cxp + cyp * cyp + czp * czp);
        const double x = (p1.x + p2.x + p3.x) / 3, y = (p1.y + p2.y + p3.y) / 3, z = (p1.z + p2.z + p3.z) / 3;
        w += A;
        sA += A;
        sAy += y * A;
        sAz += z * A;
        ix += (y * y + z * z) * A;
        iy += (x * x + z * z) * A;
        iz += (x * x + y * y) * A;
      }
  *front = (float)fr;
  *side = (float)sd;
  *top = (float)tp;
  *wet = (float)w;
  *jx = (float)ix;
  *jy = (float)iy;
  *jz = (float)iz;
  *cx = x0;
  *cy = sA > 0 ? (float)(sAy / sA) : y0;   // a body of no surface acts at its reference point
  *cz = sA > 0 ? (float)(sAz / sA) : z0;

  if (s != 0 || weapon) return;
  rep(s, "The frontal area of the %s is %g square meters.\n", name_of(i), *front);
  rep(s, "The side    area of the %s is %g square meters.\n", name_of(i), *side);
  rep(s, "The top     area of the %s is %g square meters.\n", name_of(i), *top);
  rep(s, "The lateral      centroid of the %s is at %g meters from the CG, which is %g meters from the reference point of this body.\n",
      name_of(i), *cx, *cx - x0);
  rep(s, "The vertical     centroid of the %s is at %g meters from the CG, which is %g meters from the reference point of this body.\n",
      name_of(i), *cy, *cy - y0);
  rep(s, "The longitudinal centroid of the %s is at %g meters from the CG, which is %g meters from the reference point of this body.\n\n",
      name_of(i), *cz, *cz - z0);
  if (*front < 0.0001f)
    MACIBM_alert(0, "I have found a body with no frontal area!", "This is bad news for the math engine!",
                 "This is the body with no frontal area, which you must give some area or remove from the plane in Airwright:",
                 name_of(i), 16);
}

void initpln_bodies(int s)
{
  if (!valid_slot(s)) return;
  acft_struct& a = pln[s];

  // Inertia of the wetted area, body surfaces and wing elements alike.
  float W = 0;
  a.Jxx_unitmass = a.Jyy_unitmass = a.Jzz_unitmass = 0;
  for (int i = 36; i <= 51; i++) {
    if (!have_this_part(s, i)) continue;
    a.s[i][0] = a.s[i][1] = a.s[i][2] = 0;
    get_MI_S_body(s, i, 0, a.Xarm[i], a.Yarm[i], a.Zarm[i], &a.s[i][0], &a.s[i][1], &a.s[i][2],
                  &a.X_body_aero[i], &a.Y_body_aero[i], &a.Z_body_aero[i], &a.Jxx_unitmass,
                  &a.Jyy_unitmass, &a.Jzz_unitmass, &W);
  }
  double jxx = a.Jxx_unitmass, jyy = a.Jyy_unitmass, jzz = a.Jzz_unitmass, wet = W;
  for (int i = 8; i <= 35; i++) {
    if (!have_this_part(s, i)) continue;
    for (int e = 0; e < els_of(s, i); e++) {
      const double x = get_el_base_loc(s, i, e + 0.75f, 'X'), y = get_el_base_loc(s, i, e + 0.75f, 'Y'),
                   z = get_el_base_loc(s, i, e + 0.75f, 'Z');
      const double ar = a.s[i][e] * 0.5;
      jxx += (y * y + z * z) * ar;
      jyy += (x * x + z * z) * ar;
      jzz += (x * x + y * y) * ar;
      wet += ar;
    }
  }
  if (wet > 1e-9) {
    jxx /= wet;
    jyy /= wet;
    jzz /= wet;
  } else {
    geo_alert(s, "It has no wetted area (no body or wing with any area) to spread its weight over.");
    jxx = jyy = jzz = 1;   // a radius of gyration of one metre
  }
  a.Jxx_unitmass = (float)jxx;
  a.Jyy_unitmass = (float)jyy;
  a.Jzz_unitmass = (float)jzz;
  rep(s, "Based on all wetted area:\n");
  rep(s, "   The radius of gyration in roll is  %g meters when empty.\n", sqrt(fmax(jzz, 0.0)));
  rep(s, "   The radius of gyration in pitch is %g meters when empty.\n", sqrt(fmax(jxx, 0.0)));
  rep(s, "   The radius of gyration in yaw is   %g meters when empty.\n\n", sqrt(fmax(jyy, 0.0)));

  // Engines: mass from power or thrust, moments from their positions.
  bool bad_mp = false;
  double M = 0, Ix = 0, Iy = 0, Iz = 0;
  const int engines = intlim(a.num_engines, 0, ACF_ENGINES);
  for (int k = 0; k < engines; k++) {
    double mass = 0;
    switch (a.en_type[k]) {
      case 0:
      case 1:
      case 3: {
        // Without a manifold pressure the engine weighs as an unsupercharged
        // one.  A piston record that leaves it out is an old or unfinished
        // design and is taken so quietly; an electric motor with power is
        // told to the user, since its whole weight rests on this figure.
        double mp_ratio = 1;
        if (a.mpmax > 0) mp_ratio = 29.92 / a.mpmax;
        else if (a.pmax != 0 && a.en_type[k] == 3) bad_mp = true;
        mass = a.pmax * con.watttohp * 1.75 * pow(mp_ratio, 1.5) * con.lbstokgs;
        break;
      }
      case 2: mass = a.pmax * con.watttohp * 0.5 * con.lbstokgs; break;
      case 4:
      case 5: mass = a.tmax * con.ntntolbs * 0.18 * con.lbstokgs; break;
      case 6:
      case 7: mass = a.tmax * con.ntntolbs * 0.01 * con.lbstokgs; break;
      default: mass = 0; break;
    }
    a.eng_mass[k] = (float)mass;
    M += mass;
    const double x = a.Xarm[k], y = a.Yarm[k], z = a.Zarm[k];
    Ix += (y * y + z * z) * mass;
    Iy += (x * x + z * z) * mass;
    Iz += (x * x + y * y) * mass;
  }
  if (bad_mp)
    geo_alert(s, "Its manifold pressure at full power is zero, which the weight of its electric motor is figured from.");

  // The airframe carries the empty mass less the engines' (at most half of
  // it); the engines add their own moments.
  if (a.m_empty > 0) {
    const double Mc = fltlim((float)M, 0, 0.5f * a.m_empty);
    a.Jxx_unitmass = (float)(((a.m_empty - Mc) * a.Jxx_unitmass + Ix) / a.m_empty);
    a.Jyy_unitmass = (float)(((a.m_empty - Mc) * a.Jyy_unitmass + Iy) / a.m_empty);
    a.Jzz_unitmass = (float)(((a.m_empty - Mc) * a.Jzz_unitmass + Iz) / a.m_empty);
  } else {
    geo_alert(s, "Its empty weight is zero or less, so its moments of inertia cannot include the engines.");
  }
  rep(s, "After considering the weight and location of the engines:\n");
  rep(s, "   The radius of gyration in roll is  %g meters.\n", sqrt(fmax(a.Jzz_unitmass, 0.0f)));
  rep(s, "   The radius of gyration in pitch is %g meters.\n", sqrt(fmax(a.Jxx_unitmass, 0.0f)));
  rep(s, "   The radius of gyration in yaw is   %g meters.\n\n", sqrt(fmax(a.Jyy_unitmass, 0.0f)));
}
