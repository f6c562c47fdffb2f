// FLTCALC_v4.h -- four floats at once for the flight model's blade rings.
//
// A propeller ring is flown at four blade positions; these helpers let the
// ring's arithmetic run one position per lane.  Every operation is the
// plain IEEE one of the single-float code (no fused or approximate forms),
// so a lane gives exactly what the one-position code gives.
#pragma once

#include <xmmintrin.h>

#include <cstring>

#include "FUNCT.h"

namespace fm4 {

typedef float v4 __attribute__((vector_size(16)));
typedef int v4i __attribute__((vector_size(16)));

inline v4 v4_of(float x) { return v4{x, x, x, x}; }
inline v4 v4_load(const float* p)
{
  v4 r;
  memcpy(&r, p, sizeof r);
  return r;
}
inline void v4_store(float* p, v4 x) { memcpy(p, &x, sizeof x); }
inline v4 v4_sel(v4i m, v4 a, v4 b) { return m ? a : b; }
inline v4 v4_abs(v4 x)
{
  v4i b;
  memcpy(&b, &x, sizeof b);
  b &= v4i{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
  memcpy(&x, &b, sizeof b);
  return x;
}
inline v4 v4_sqrt(v4 x) { return (v4)_mm_sqrt_ps((__m128)x); }
// (x < lo) ? lo : (x > hi) ? hi : x, lane by lane.
inline v4 v4_clamp(v4 x, v4 lo, v4 hi) { return v4_sel(x < lo, lo, v4_sel(x > hi, hi, x)); }


// flow_angle (FUNCT.h) for four flows; the same steps lane by lane.
inline v4 v4_flow_angle(v4 y, v4 x)
{
  const v4 ax = v4_abs(x), ay = v4_abs(y);
  const v4i steep = ay > ax;
  const v4 hi = v4_sel(steep, ay, ax), lo = v4_sel(steep, ax, ay);
  v4 r = atan_unit(lo / hi);
  r = v4_sel(steep, 1.57079633f - r, r);
  r = v4_sel(x < 0, 3.14159265f - r, r);
  r = v4_sel(y < 0, -r, r);
  return v4_sel(hi == 0, v4_of(0), r);
}

inline float v4_sum(v4 x) { return (x[0] + x[1]) + (x[2] + x[3]); }

}  // namespace fm4
