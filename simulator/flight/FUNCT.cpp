// FUNCT.cpp -- force accumulators and axis transforms.
//
// The accumulators are leaf functions run for every element, blade, strut
// and float point of every sub-step: single precision, no allocation, no
// checks beyond the part/element test of addFaero.  Callers pass slots
// 0..7 and, for the rotations, an engine 0..7.
#include "FUNCT.h"

#include <cmath>

#include "INLINE.h"
#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// Body-axis accumulators
// ---------------------------------------------------------------------------
//
// Moment signs: M is the moment about +x (nose up), N minus the moment about
// +y (nose right), L minus the moment about +z (right wing down).  So an
// aft force above the centre of gravity pitches the nose up, an aft force
// on the right yaws the nose right, and so on.

namespace {

// A force along the body's x (axial), y (side) or z (normal) axis into the
// sum `sum` of its kind, and its moments into the slot's L, M and N.
inline void add_axial(flit_struct& f, float& sum, float F, float xarm, float yarm)
{
  sum += F;
  f.M += F * yarm;
  f.N += F * xarm;
}

inline void add_side(flit_struct& f, float& sum, float F, float yarm, float zarm)
{
  sum += F;
  f.L += F * yarm;
  f.N -= F * zarm;
}

inline void add_normal(flit_struct& f, float& sum, float F, float xarm, float zarm)
{
  sum += F;
  f.L -= F * xarm;
  f.M -= F * zarm;
}

}  // namespace

void addFaprop(int slot, float F, float xarm, float yarm) { add_axial(flt[slot], flt[slot].faxil_prop, F, xarm, yarm); }
void addFsprop(int slot, float F, float yarm, float zarm) { add_side(flt[slot], flt[slot].fside_prop, F, yarm, zarm); }
void addFnprop(int slot, float F, float xarm, float zarm) { add_normal(flt[slot], flt[slot].fnrml_prop, F, xarm, zarm); }
void addFagear(int slot, float F, float xarm, float yarm) { add_axial(flt[slot], flt[slot].faxil_gear, F, xarm, yarm); }
void addFsgear(int slot, float F, float yarm, float zarm) { add_side(flt[slot], flt[slot].fside_gear, F, yarm, zarm); }
void addFngear(int slot, float F, float xarm, float zarm) { add_normal(flt[slot], flt[slot].fnrml_gear, F, xarm, zarm); }

// ---------------------------------------------------------------------------
// Flight-path accumulators
// ---------------------------------------------------------------------------

// Turns a flight-path force (a axial, b side, c normal) into body axes with
// the given angle sines and cosines and adds its moments about the centre of
// gravity.  This is the rotation the sub-step applies to the aerodynamic
// sums at its end, so forces and moments agree.
static inline void flight_path_moments(float sa, float ca, float sb, float cb, float a, float b,
                                       float c, float x, float y, float z, float* L, float* M,
                                       float* N)
{
  const float A1 = a * ca - c * sa;
  const float Fy = a * sa + c * ca;
  const float Fz = A1 * cb - b * sb;
  const float Fx = A1 * sb + b * cb;
  *L += y * Fx - x * Fy;
  *M += y * Fz - z * Fy;
  *N += x * Fz - z * Fx;
}

void addFaero(float axial, float side, float normal, float xarm, float yarm, float zarm, int part,
              int element)
{
  flit_struct& f = flt[0];
  if (part >= 0 && part < ACF_PARTS && element >= 0 && element < ACF_ELEMS) {
    f.force_XYZ[part][element][0] = side;
    f.force_XYZ[part][element][1] = normal;
    f.force_XYZ[part][element][2] = axial;
  }
  f.faxil_aero += axial;
  f.fside_aero += side;
  f.fnrml_aero += normal;
  flight_path_moments(f.sinalph, f.cosalph, f.sinbeta, f.cosbeta, axial, side, normal, xarm, yarm,
                      zarm, &f.L, &f.M, &f.N);
}

void BOMB_addFaero(float sina, float cosa, float sinb, float cosb, float axial, float side,
                   float normal, float xarm, float yarm, float zarm, float* axial_sum,
                   float* side_sum, float* normal_sum, float* L, float* M, float* N)
{
  *axial_sum += axial;
  *side_sum += side;
  *normal_sum += normal;
  flight_path_moments(sina, cosa, sinb, cosb, axial, side, normal, xarm, yarm, zarm, L, M, N);
}

// ---------------------------------------------------------------------------
// Rotations
// ---------------------------------------------------------------------------

// Engine axes to body axes: the side cant turns the thrust line to the
// right, then the vertical cant lifts it.
engine_turn engine_turn_of(int slot, int engine)
{
  const flit_struct& f = flt[slot];
  const float s = f.sidecant[engine] * con.degtorad;
  const float v = f.vertcant[engine] * con.degtorad;
  return {sinf(s), cosf(s), sinf(v), cosf(v)};
}

void xfrm3d_vec(float x, float y, float z, float* ox, float* oy, float* oz, int slot, int engine)
{
  engine_turn_apply(engine_turn_of(slot, engine), x, y, z, ox, oy, oz);
}

// Body axes to world axes with the slot's cached attitude: roll, then
// pitch, then heading.
void lcl_to_wrl(float x, float y, float z, float* X, float* Y, float* Z, int slot)
{
  const flit_struct& f = flt[slot];
  const float x1 = x * f.cosphi + y * f.sinphi;
  const float y1 = y * f.cosphi - x * f.sinphi;
  const float y2 = y1 * f.costhe - z * f.sinthe;
  const float z2 = y1 * f.sinthe + z * f.costhe;
  *X = x1 * f.cospsi - z2 * f.sinpsi;
  *Y = y2;
  *Z = x1 * f.sinpsi + z2 * f.cospsi;
}

// World axes to body axes: the inverse steps in reverse order.
void wrl_to_lcl(float X, float Y, float Z, float* x, float* y, float* z, int slot)
{
  const flit_struct& f = flt[slot];
  const float x1 = X * f.cospsi + Z * f.sinpsi;
  const float z1 = Z * f.cospsi - X * f.sinpsi;
  const float y2 = z1 * f.sinthe + Y * f.costhe;
  *z = z1 * f.costhe - Y * f.sinthe;
  *x = x1 * f.cosphi - y2 * f.sinphi;
  *y = x1 * f.sinphi + y2 * f.cosphi;
}

// ---------------------------------------------------------------------------
// Attitude quaternion (scalar first)
// ---------------------------------------------------------------------------

void init_quaternion(float the, float psi, float phi, float q[4])
{
  const float ht = the * con.degtorad * 0.5f;
  const float hp = psi * con.degtorad * 0.5f;
  const float hr = phi * con.degtorad * 0.5f;
  const float ct = cosf(ht), st = sinf(ht);
  const float cp = cosf(hp), sp = sinf(hp);
  const float cr = cosf(hr), sr = sinf(hr);
  q[0] = cr * ct * cp + sr * st * sp;
  q[1] = sr * ct * cp - cr * st * sp;
  q[2] = sr * ct * sp + cr * st * cp;
  q[3] = cr * ct * sp - sr * st * cp;
}

// One step of mnw.prd of the body rates (rad/s).  Each component's new value
// is used at once by the lines after it, and the result is renormalised, so
// the quaternion stays a rotation however long the run.
void update_quaternion(float Prad, float Qrad, float Rrad, float* the, float* psi, float* phi,
                       float q[4])
{
  const float h = 0.5f * mnw.prd;
  q[0] += h * (-Prad * q[1] - Qrad * q[2] - Rrad * q[3]);
  q[1] += h * (Prad * q[0] + Rrad * q[2] - Qrad * q[3]);
  q[2] += h * (Qrad * q[0] - Rrad * q[1] + Prad * q[3]);
  q[3] += h * (Rrad * q[0] + Qrad * q[1] - Prad * q[2]);

  const float n2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
  if (n2 > 0 && std::isfinite(n2)) {
    const float k = sqrtf(1.0f / n2);
    for (int i = 0; i < 4; i++) q[i] *= k;
  } else {
    // A zeroed or broken quaternion (a slot never started) becomes level
    // flight heading north rather than spreading NaN into the attitude.
    q[0] = 1;
    q[1] = q[2] = q[3] = 0;
  }

  float t = -asinf(fltlim(2 * (q[1] * q[3] - q[0] * q[2]), -1, 1)) * con.radtodeg;
  if (t < -180) t += 360;
  if (t > 180) t -= 360;

  float p = atan2f(2 * (q[0] * q[3] + q[1] * q[2]),
                   q[0] * q[0] + q[1] * q[1] - q[2] * q[2] - q[3] * q[3]) *
            con.radtodeg;
  if (p < 0) p += 360;
  if (p > 360) p -= 360;

  float r = atan2f(2 * (q[0] * q[1] + q[2] * q[3]),
                   q[0] * q[0] - q[1] * q[1] - q[2] * q[2] + q[3] * q[3]) *
            con.radtodeg;
  if (r < -180) r += 360;
  if (r > 180) r -= 360;

  *the = t;
  *psi = p;
  *phi = r;
}
