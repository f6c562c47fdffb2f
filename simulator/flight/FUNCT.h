// FUNCT.h -- force accumulators and axis transforms of the flight model.
//
// Every force the build-up computes ends in one of the accumulators, which
// add it to a per-source sum of flt[slot] and its moments about the centre
// of gravity to L, M, N.  Beside them: rotations between engine, body and
// world axes, and the attitude quaternion.  Nothing here keeps state.
// Arms in metres, body axes (x right, y up, z aft); forces in newtons.
#pragma once

// ---------------------------------------------------------------------------
// Body-axis accumulators
// ---------------------------------------------------------------------------

void addFaprop(int slot, float F, float xarm, float yarm);
void addFsprop(int slot, float F, float yarm, float zarm);
void addFnprop(int slot, float F, float xarm, float zarm);
void addFagear(int slot, float F, float xarm, float yarm);
void addFsgear(int slot, float F, float yarm, float zarm);
void addFngear(int slot, float F, float xarm, float zarm);

// Moment-only accumulators for sums the caller keeps itself.
// (inline: a propeller adds three of each for every blade element)
inline void addFaprop_MOMENT_ONLY(float F, float arm1, float arm2, float* p, float* q)
{
  *p += F * arm2;   // pitch from the y arm
  *q += F * arm1;   // yaw from the x arm
}
inline void addFsprop_MOMENT_ONLY(float F, float arm1, float arm2, float* p, float* q)
{
  *p += F * arm1;   // roll from the y arm
  *q -= F * arm2;   // yaw from the z arm
}
inline void addFnprop_MOMENT_ONLY(float F, float arm1, float arm2, float* p, float* q)
{
  *p -= F * arm1;   // roll from the x arm
  *q -= F * arm2;   // pitch from the z arm
}

// ---------------------------------------------------------------------------
// Flight-path accumulators
// ---------------------------------------------------------------------------

// Slot 0 only; stores (side, normal, axial) in force_XYZ[part][element] when
// both are >= 0.
void addFaero(float axial, float side, float normal, float xarm, float yarm, float zarm, int part,
              int element);
void BOMB_addFaero(float sina, float cosa, float sinb, float cosb, float axial, float side,
                   float normal, float xarm, float yarm, float zarm, float* axial_sum,
                   float* side_sum, float* normal_sum, float* L, float* M, float* N);

// ---------------------------------------------------------------------------
// Rotations and attitude
// ---------------------------------------------------------------------------

void xfrm3d_vec(float x, float y, float z, float* ox, float* oy, float* oz, int slot, int engine);
// The arctangent of t in 0..1 by that polynomial, for one float or for the
// four lanes of the blade rings (the same operations either way).
template <class T>
inline T atan_unit(T t)
{
  const T s = t * t;
  T r = s * 0.0028662257f - 0.0161657367f;
  r = r * s + 0.0429096138f;
  r = r * s - 0.0752896400f;
  r = r * s + 0.1065626393f;
  r = r * s - 0.1420889944f;
  r = r * s + 0.1999355085f;
  r = r * s - 0.3333314528f;
  return t + t * s * r;
}

// The angle of (x, y) from the x axis, radians, as atan2 gives it, in
// single precision for the element loops: |x| and |y| are folded into
// 0..1 and the arctangent taken by an odd polynomial of degree 17 whose
// error is below 2e-8 rad there, so the result is as good as the float it
// is stored in.  (0, 0) gives 0; a NaN gives NaN.
inline float flow_angle(float y, float x)
{
  const float ax = __builtin_fabsf(x), ay = __builtin_fabsf(y);
  const bool steep = ay > ax;
  const float hi = steep ? ay : ax, lo = steep ? ax : ay;
  if (hi == 0) return 0;
  float r = atan_unit(lo / hi);
  if (steep) r = 1.57079633f - r;
  if (x < 0) r = 3.14159265f - r;
  return (y < 0) ? -r : r;
}

// The turn of xfrm3d_vec for one engine with its sines and cosines taken
// once, for a stage that turns many vectors along the same engine's axes;
// the engine's cants must not change between the two.
struct engine_turn {
  float ss, cs, sv, cv;   // side cant and vertical cant
};
engine_turn engine_turn_of(int slot, int engine);
inline void engine_turn_apply(const engine_turn& t, float x, float y, float z, float* ox,
                              float* oy, float* oz)
{
  const float zs = x * t.ss + z * t.cs;
  *ox = x * t.cs - z * t.ss;
  *oy = y * t.cv - zs * t.sv;
  *oz = y * t.sv + zs * t.cv;
}
void lcl_to_wrl(float x, float y, float z, float* X, float* Y, float* Z, int slot);
void wrl_to_lcl(float X, float Y, float Z, float* x, float* y, float* z, int slot);
void init_quaternion(float the, float psi, float phi, float q[4]);
// Steps q by mnw.prd of the body rates (rad/s), renormalises it and reads
// out pitch and roll (-180..180) and heading (0..360) in degrees.  A zero
// or non-finite q (a slot never started) becomes level flight heading north.
void update_quaternion(float Prad, float Qrad, float Rrad, float* the, float* psi, float* phi,
                       float q[4]);
