// P_DIAL_laws.h -- where the needles of the round instruments point: the
// law of the preset airspeed dials, the law of the vertical-speed dials,
// the altimeter's turn per foot, and where the knobs of the heading and
// altitude dials take their clicks.  The handlers draw and answer by these
// tables and the face painter prints its marks and knobs by them, so a
// face's scale is the one its needle follows.  Angles are degrees clockwise
// from straight up; seats are slot units from the dial's centre, y up.
// No dependencies: the data generators include it too.
#pragma once

#include <cmath>

namespace dial {

inline float clampf(float v, float lo, float hi)
{
  const double d = v;
  if (d < lo) return lo;
  if (d > hi) return hi;
  return v;
}

// ---------------------------------------------------------------------------
// Preset airspeed dials 74..79: three pieces between the speeds u, each
// turning (u1 - u0) * g degrees along the power p of its fraction, from the
// offset c.  The last piece runs on past its end speed.
// ---------------------------------------------------------------------------

struct asi_law {
  float u[4], p[3], g[3], c;
};

// The law of preset dial `code`, or 0 for any other code.
inline const asi_law* asi_law_of(int code)
{
  static constexpr asi_law kLaw[4] = {
      {{0, 40, 120, 200}, {1.2f, 1, 0.85f}, {0.75f, 2.2f, 1.425f}, 0},
      {{0, 60, 140, 300}, {2, 0.95f, 0.95f}, {0.7f, 1.625f, 1.025f}, 0},
      {{0, 60, 200, 400}, {1.2f, 1, 0.86f}, {0.4333f, 1.1f, 0.75f}, 0},
      {{0, 60, 250, 450}, {1.2f, 1, 0.86f}, {0.1333f, 1.2842f, 0.45f}, -8},
  };
  switch (code) {
    case 74: return &kLaw[0];
    case 75: return &kLaw[1];
    case 76: case 77: return &kLaw[2];
    case 78: case 79: return &kLaw[3];
    default: return nullptr;
  }
}

// Needle angle 0..360 of speed v on law L.
inline float asi_angle(const asi_law& L, float v)
{
  float a = L.c;
  for (int s = 0; s < 3; s++) {
    const float u0 = L.u[s], u1 = L.u[s + 1];
    if (!(v >= u0)) continue;
    float f = u1 == u0 ? 0.5f : (v - u0) / (u1 - u0);
    if (s < 2) f = clampf(f, 0, 1);
    a += (u1 - u0) * powf(f, L.p[s]) * L.g[s];
  }
  return clampf(a, 0, 360);
}

// ---------------------------------------------------------------------------
// Vertical-speed dials: linear to r1 feet a minute (angle a1), then along
// the power e of the fraction to r2 (angle a2), the stop.  The angle is
// from the needle's rest at 9 o'clock, up for a climb.
// ---------------------------------------------------------------------------

struct vvi_law {
  int code;
  float r1, a1, r2, a2, e;
};

inline const vvi_law* vvi_law_of(int code)
{
  static constexpr vvi_law kRows[] = {
      {122, 0, 0, 2000, 160, 1},         {123, 1000, 70, 3000, 150, 1}, {124, 0, 0, 2000, 160, 1},
      {125, 0, 0, 5000, 160, 1},         {126, 1000, 60, 6000, 170, 0.65f},
      {127, 0, 0, 2000, 160, 1},         {128, 0, 0, 5000, 160, 1},
      {129, 1000, 60, 6000, 170, 0.65f}, {421, 0, 0, 2000, 160, 1},
      {172, 1000, 30, 6000, 70, 0.65f},
  };
  for (const vvi_law& r : kRows)
    if (r.code == code) return &r;
  return nullptr;
}

// Needle angle from rest of `fpm` on law r, whole degrees toward zero,
// held within the stops.
inline float vvi_angle(const vvi_law& r, float fpm)
{
  if (!std::isfinite(fpm)) return 0;
  const float u = fabsf(fpm);
  float a = u < r.r1 ? u / r.r1 * r.a1 : r.a1 + (r.a2 - r.a1) * powf((u - r.r1) / (r.r2 - r.r1), r.e);
  if (fpm < 0) a = -a;
  a = truncf(a);
  return clampf(a, -r.a2, r.a2);
}

// The rest of the vertical-speed needle, clockwise from up.
constexpr float kVviRest = -90;

// ---------------------------------------------------------------------------
// Altimeters: the long needle turns once every 1000 ft, the short ones once
// every 10,000 and 100,000 ft.
// ---------------------------------------------------------------------------

constexpr float kAltDegPerFoot[3] = {0.36f, 0.036f, 0.0036f};

// The pressure-setting knob: at the lower left, on codes 98 and 99 a
// second one at the lower right.  Radius of the click region.
constexpr float kAltKnob[2][2] = {{-47, -55}, {50, -55}};
constexpr float kAltKnobR = 10;

// ---------------------------------------------------------------------------
// Heading dials 109..118: the heading-bug knob at the lower right and,
// except on the directional gyro 109, the course knob mirrored at the
// lower left.
// ---------------------------------------------------------------------------

constexpr float kHdgKnobR = 10;

// The heading-bug knob's seat of code 109..118 (the HSIs past them use
// the common one).
inline void hdg_knob(int code, float* x, float* y)
{
  static constexpr float kY[10] = {-55, -59, -57, -72, -59, -57, -72, -54, -57, -65};
  *x = code == 109 ? 50 : 55;
  *y = (code >= 109 && code <= 118) ? kY[code - 109] : -55;
}

// ---------------------------------------------------------------------------
// Turn needles: degrees of needle per degree a second of yaw (and, on the
// turn coordinator, of roll) rate, up to the stop.  The turn coordinator
// 101 draws its wings from 90 degrees, the turn needle 102 from straight
// up; both mark the rate-one turn of 3 degrees a second.
// ---------------------------------------------------------------------------

constexpr float kTurnGain = 8.696f, kTurnYawShare = 0.6333f, kTurnRollShare = 0.1f, kTurnStop = 55;
constexpr float kRateOneTurn = 3;
inline float turn_needle(float roll_rate, float yaw_rate)
{
  return clampf(kTurnGain * (kTurnRollShare * roll_rate + kTurnYawShare * yaw_rate), -kTurnStop, kTurnStop);
}
// The turn needle, on yaw alone.
inline float turn_needle_yaw(float yaw_rate)
{
  return clampf(kTurnGain * kTurnYawShare * yaw_rate, -kTurnStop, kTurnStop);
}

// ---------------------------------------------------------------------------
// Linear dials: angle = rest + per * value.
// ---------------------------------------------------------------------------

struct linear_dial {
  float rest, per, lo, hi;   // lo..hi the printed range of values
};
constexpr linear_dial kGMeter = {-90, 17, -3, 8};           // 329, g
constexpr linear_dial kSuction = {-180, 225, 0, 1.2f};      // 338, fraction of full suction
constexpr linear_dial kRoundAoa = {90, -6, -30, 30};        // 378, degrees, held within lo..hi
inline float linear_angle(const linear_dial& d, float v) { return d.rest + d.per * v; }

// ---------------------------------------------------------------------------
// Radio altimeter 334: 165 degrees over the first 500 ft, then 74 more to
// 2000 ft, from straight up.
// ---------------------------------------------------------------------------

constexpr float kRadaltFine = 500, kRadaltTop = 2000, kRadaltFineDeg = 165, kRadaltCoarseDeg = 74;
inline float radalt_angle(float ft)
{
  if (ft < kRadaltFine) return kRadaltFineDeg * (ft > 0 ? ft : 0) / kRadaltFine;
  return kRadaltFineDeg + kRadaltCoarseDeg * ((ft < kRadaltTop ? ft : kRadaltTop) - kRadaltFine) / (kRadaltTop - kRadaltFine);
}

// ---------------------------------------------------------------------------
// Total-energy variometers 337 and 397: feet a minute v0..v1 across the
// angles a0..a1, held at the ends (an aircraft may set its own).
// ---------------------------------------------------------------------------

struct range_dial {
  float v0, v1, a0, a1;
};
constexpr range_dial kTotalEnergy = {-800, 800, -218, 38};
inline float range_angle(const range_dial& d, float v)
{
  if (d.v1 == d.v0) return (d.a0 + d.a1) / 2;
  const float p = d.a0 + (d.a1 - d.a0) * (v - d.v0) / (d.v1 - d.v0);
  const float lo = d.a0 < d.a1 ? d.a0 : d.a1, hi = d.a0 < d.a1 ? d.a1 : d.a0;
  if (!std::isfinite(p)) return lo;
  return clampf(p, lo, hi);
}

// ---------------------------------------------------------------------------
// Quantity dials: the round fuel gauge 348 and the water gauge 449 turn
// from empty at -135 to full at 135; the twin fuel gauge 349 has a needle
// on each side, pivoted kFuelPairPivot left and right of the centre, the
// left one from 135 (empty) down to 45, the right one from -135 up to -45.
// ---------------------------------------------------------------------------

constexpr linear_dial kQuantity = {-135, 270, 0, 1};
constexpr float kFuelPairPivot = 34;
constexpr linear_dial kFuelPairLeft = {135, -90, 0, 1}, kFuelPairRight = {-135, 90, 0, 1};

// ---------------------------------------------------------------------------
// Gauges whose scale follows the aircraft (the generic gauge): the
// round engine gauges 294..300 and the rotor and engine speed 322, 323
// sweep lo..hi of their quantity across kEngineSweep, the airspeed and
// Mach dials 80..86 across kLiveSpeedSweep and the vertical-speed dial 440
// across kLiveVviSweep.  The panel draws their figures live; a face under
// no live scale marks the sweep's tenths, where the needle stands at each
// tenth of the range whatever the aircraft.
// ---------------------------------------------------------------------------

constexpr float kEngineSweep[2] = {-135, 135};
constexpr float kLiveSpeedSweep[2] = {0, 330};
constexpr float kLiveVviSweep[2] = {110, 440};

}  // namespace dial
