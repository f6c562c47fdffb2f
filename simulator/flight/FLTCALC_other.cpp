// FLTCALC_other.cpp -- the sub-step stages of the arresting wire, the
// catapult and carried flight.
//
// The scene's surface rule (the carrier's deck, the runways) engages and
// releases the wire and arms the catapult, the release of the brake starts
// it, the keys and the start of a flight put the craft in carriage; these
// stages only apply what the settings say.
#include <cmath>

#include "FLTCALC.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"

// The wire takes over the flight-path drag: whatever the air and the water
// scoop gave on that axis, the hook holds the craft to the wire's own
// deceleration.  Its pull, low on the tail, also pitches and yaws the craft
// into the direction it is dragged.
static void arresting_wire()
{
  if (!set.wired) return;
  flit_struct& f = flt[0];
  const float F = f.m_total * set.trap_accel;
  f.faxil_aero = F;
  f.M -= 3 * F * f.sinalph;
  f.N -= 3 * F * f.sinbeta;
}

void flt_wire_and_torque()
{
  arresting_wire();
  flt_torque_roll();
}

// Catapult track of ship 0, in its own frame: metres forward of its
// reference point and to its right, on the deck 21 m up.
static const float kCatStart[2] = {60.0f, -12.5f};
static const float kCatEnd[2] = {152.0f, -9.1f};
static const float kDeckHeight = 21.0f;

// A point of the track in world east and south, the ship's heading, pitch
// and roll taken into account.
static void track_point(const float ds[2], float* east, float* south)
{
  const float d = con.degtorad;
  const float sp = sinf(env.boat_psi[0] * d), cp = cosf(env.boat_psi[0] * d);
  const float st = sinf(env.boat_the[0] * d), sr = sinf(env.boat_phi[0] * d);
  *east = env.boat_x[0] + ds[0] * sp + ds[1] * cp + kDeckHeight * (sr * cp - st * sp);
  *south = env.boat_z[0] - ds[0] * cp + ds[1] * sp + kDeckHeight * (sr * sp + st * cp);
}

static float between(float v, float a, float b)
{
  return (a < b) ? fltlim(v, a, b) : fltlim(v, b, a);
}

// The shuttle runs the track in two seconds from the release of the brake
// and drags the craft towards it on a stiff spring; a heading spring keeps
// the nose along the track.
void flt_catapult()
{
  if (!set.cat_waiting && !set.cat_inprog) return;
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  if (set.cat_waiting) set.cat_start_time = mnw.elapsed_time;

  const float t0 = set.cat_start_time;
  float r;
  if (t0 + 2.0f == t0) {
    r = 0.5f;   // a clock too large to resolve the stroke
  } else {
    r = (mnw.elapsed_time - t0) / 2;
    r = (r >= 0) ? fltmin2(r, 1) : 0.0f;   // not yet started, or no clock
  }

  float e0, s0, e1, s1;
  track_point(kCatStart, &e0, &s0);
  track_point(kCatEnd, &e1, &s1);
  const float east = between(e0 + (e1 - e0) * r, e0, e1);
  const float south = between(s0 + (s1 - s0) * r, s0, s1);
  stp.gear_wrl[0] += (east - f.x) * 5 * f.m_total;
  stp.gear_wrl[2] += (south - f.z) * 5 * f.m_total;

  float err = env.boat_psi[0] + 2 - f.psi - 0.1f * (f.R - env.boat_vpsi[0]);
  if (err > 180) err -= 360;
  else if (err < -180) err += 360;
  err = fltlim(err, -10, 10);
  flt[0].N += 5 * a.Jyy_unitmass * f.m_total * err;
}

// Carried under another craft: no rates of its own and its carrier's
// velocity; the cycle then sets its attitude and place from the carrier's.
static void carried_flight()
{
  if (!set.incarriage) return;
  flit_struct& f = flt[0];
  const flit_struct& c = flt[1];
  f.ax = f.P = f.Prad = f.Pdot = 0;
  f.vx = c.vx;
  f.ay = f.Q = f.Qrad = f.Qdot = 0;
  f.vy = c.vy;
  f.az = f.R = f.Rrad = f.Rdot = 0;
  f.vz = c.vz;
}

void flt_carried_and_buffet()
{
  carried_flight();
  flt_tow_buffet();
}
