// INLINE.h -- the small numeric helpers every module uses.
//
// They sit in the innermost loops of the flight model, the scene and the
// panel: no state, no allocation, expanded at their call sites.  Arithmetic
// is done in double and returned in the type shown.
#pragma once

#include <cmath>

#include "KL_TYPES.h"
#include "platform.h"

// Clamp; the lower bound is tested first, so with lo > hi everything below
// lo gives lo and everything else gives hi.  NaN passes unchanged.
inline float fltlim(float value, float lo, float hi)
{
  double v = value;
  if (v < lo) return lo;
  if (v > hi) return hi;
  return value;
}

inline int intlim(int value, int lo, int hi)
{
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

// Inclusive range test, not a clamp.
inline int intrange(int value, int lo, int hi)
{
  return (lo <= value && value <= hi) ? 1 : 0;
}

// One step of wrapping into lo..hi; both ends are valid results.
inline float fltwrap(float value, float lo, float hi)
{
  double v = value, span = (double)hi - (double)lo;
  if (v < lo) return (float)(v + span);
  if (v > hi) return (float)(v - span);
  return value;
}

// The same in double throughout.
inline double dblwrap(double value, double lo, double hi)
{
  const double span = hi - lo;
  if (value < lo) return value + span;
  if (value > hi) return value - span;
  return value;
}

// Angles in degrees, in float.  One step moves a value by at most one turn,
// so it suits a difference of two angles already in range; both ends of the
// range are valid results and NaN passes unchanged.
inline float wrap180(float d) { return d < -180 ? d + 360 : d > 180 ? d - 360 : d; }
inline float wrap360(float d) { return d < 0 ? d + 360 : d > 360 ? d - 360 : d; }
// One step into 0 <= d < 360: 360 itself, or a small negative value that
// rounds up to 360, reads 0.
inline float wrap360_below(float d)
{
  if (d < 0) d += 360;
  if (d >= 360) d -= 360;
  return d;
}
// Any angle, however many turns away, folded into lo..hi (hi - lo one turn,
// degrees or radians alike) in a fixed number of steps: a value already
// inside comes back unchanged, one outside by its remainder of whole turns,
// so a huge value costs no more than a small one.  A value that is not
// finite, which no number of turns brings into range, reads 0.
inline double fold_angle(double a, double lo, double hi)
{
  if (!std::isfinite(a)) return 0;
  if (a >= lo && a <= hi) return a;
  const double turn = hi - lo;
  double r = std::fmod(a - lo, turn);   // within one turn either side of lo
  if (r < 0) r += turn;
  if (!(r <= turn)) r = 0;
  return lo + r;
}
// The same into lo <= result < hi: hi itself, or a value that rounds to it,
// reads lo.
inline double fold_angle_below(double a, double lo, double hi)
{
  const double r = fold_angle(a, lo, hi);
  return r >= hi ? lo : r;
}
inline float wrap180_any(double d) { return (float)fold_angle(d, -180, 180); }
inline float wrap360_any(double d) { return (float)fold_angle(d, 0, 360); }
// 0 <= result < 360 in float, where a value just below 360 may round up.
inline float wrap360_below_any(double d)
{
  const float r = (float)fold_angle_below(d, 0, 360);
  return r >= 360 ? 0 : r;
}

// The square root that keeps the sign of its argument, in float.
inline float signed_sqrt(float x) { return x >= 0 ? sqrtf(x) : -sqrtf(-x); }

// Equal values and NaN give the second argument.
inline float fltmax2(float a, float b) { return ((double)a > (double)b) ? a : b; }
inline float fltmin2(float a, float b) { return ((double)a < (double)b) ? a : b; }

// Negative zero is returned unchanged.
inline float fastfabs(float x) { return (x < 0) ? -x : x; }

inline float sqr(float x) { return (float)((double)x * (double)x); }

// Nearest integer, halves away from zero, whatever the rounding mode.
inline int intround(float x)
{
  double v = x;
  return (v < 0) ? (int)(v - 0.5) : (int)(v + 0.5);
}

// The wall clock in seconds at millisecond steps, as a float.
inline float time_sec()
{
  long long ms = (long long)(plat_seconds() * 1000.0);
  return (float)((double)(int)ms / 1000.0);
}

// 0..1 blink value from the simulated time, period pi/2 s.
inline float pulse(float phase)
{
  return (float)(0.5 + 0.5 * sin(4.0 * ((double)msc.totl_time + (double)phase)));
}

// The framework's 15-bit random value, 0..32767.
inline int rand15() { return plat_rand15(); }
