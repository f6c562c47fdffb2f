// flight_driver.h -- flies the user's aircraft (slot 0) one frame at a time
// the way the simulation cycle does, so the flight model can be tested and
// timed without the simulator program: the terrain height under the centre
// of gravity, then two half-steps, each the physics sub-step followed by the
// attitude, the air data and the double-precision position.
//
// After the two half-steps: the stall warning (from wing 1's element angles)
// and the ends of the tow, winch and sling lines.  Header only.  Left out of the cycle: the network
// and replay drivers.  The electrical system has no model yet, so the turn
// coordinator counts it as working (only its own failure stops it).
#pragma once

#include <cmath>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"

namespace flight_driver {

// The angles' sines and cosines, the body-axis velocities, the relative
// wind and the angle of attack and sideslip from the attitude and velocity
// of slot 0 (the end of each half-step).
inline void attitude_and_air_angles()
{
  flit_struct& f = flt[0];
  const float d = con.degtorad;
  f.sinthe = sinf(f.the * d);
  f.costhe = cosf(f.the * d);
  f.sinpsi = sinf(f.psi * d);
  f.cospsi = cosf(f.psi * d);
  f.sinphi = sinf(f.phi * d);
  f.cosphi = cosf(f.phi * d);

  const float hv = sqrtf(f.vx * f.vx + f.vz * f.vz);
  f.vpath = atanf(f.vy / fltlim(hv, 0.01f, 9.9e9f)) * con.radtodeg;
  f.hpath = atan2f(f.vx, -f.vz) * con.radtodeg;
  if (f.hpath < 0) f.hpath += 360;
  if (f.hpath > 360) f.hpath -= 360;

  wrl_to_lcl(f.vx, f.vy, f.vz, &f.vx_acf_axis, &f.vy_acf_axis, &f.vz_acf_axis, 0);
  float bx, by, bz;
  wrl_to_lcl(f.vx - atm.wind_X, f.vy - atm.wind_Y, f.vz - atm.wind_Z, &bx, &by, &bz, 0);
  f.vx_air_on_acf = -bx;
  f.vy_air_on_acf = -by;
  f.vz_air_on_acf = -bz;
  f.Alph = atan2f(f.vy_air_on_acf, f.vz_air_on_acf) * con.radtodeg;
  f.Beta = atan2f(f.vx_air_on_acf, f.vz_air_on_acf) * con.radtodeg;
  f.sinalph = sinf(f.Alph * d);
  f.cosalph = cosf(f.Alph * d);
  f.sinbeta = sinf(f.Beta * d);
  f.cosbeta = cosf(f.Beta * d);
}

// Ground speed, true airspeed, Mach number, dynamic pressure and indicated
// airspeed; the indicated speed uses the relative wind of the previous
// half-step, as the cycle does.
inline void speeds()
{
  flit_struct& f = flt[0];
  f.v = sqrtf(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
  const float wx = f.vx - atm.wind_X, wy = f.vy - atm.wind_Y, wz = f.vz - atm.wind_Z;
  f.av = sqrtf(wx * wx + wy * wy + wz * wz);
  f.machno = (atm.a > 0) ? f.av / atm.a : 0.0f;
  f.Qstatic = 0.5f * atm.rho * f.av * f.av;
  f.v_ind = fltlim(f.vz_air_on_acf, 0, 99999.9f) * sqrtf(atm.crtsig) * con.msctokts;
}

// The turn needle's two targets from the roll and yaw rates, followed with
// a lag of about half a second; a failed instrument falls back to zero.
inline void turn_coordinator()
{
  flit_struct& f = flt[0];
  const float k = 2 * mnw.prd;
  const bool working = f.fail_stat[4] != FAIL_FAILED;
  const float roll = working ? fltlim(8.696f * (0.1f * f.P + 0.6333f * f.R), -55, 55) : 0.0f;
  const float noroll = working ? fltlim(8.696f * 0.6333f * f.R, -55, 55) : 0.0f;
  f.turnrate_roll = roll * k + (1 - k) * f.turnrate_roll;
  f.turnrate_noroll = noroll * k + (1 - k) * f.turnrate_noroll;
}

// A point of slot s's body axes (m) in world coordinates.
inline void body_point_in_world(int s, float bx, float by, float bz, float out[3])
{
  float wx, wy, wz;
  lcl_to_wrl(bx, by, bz, &wx, &wy, &wz, s);
  out[0] = (float)(flt[s].double_x + wx);
  out[1] = (float)(flt[s].double_y + wy);
  out[2] = (float)(flt[s].double_z + wz);
}

// Ends of the tow or winch line and of the sling line after the frame:
// the hooks on the user's aircraft, the tow aircraft's tail (slot 1) or the
// winch, and the load hanging below or moving with its own velocity.
inline void line_ends()
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  const bool towing = set.tow_waiting || set.tow_inprog;
  if (towing || set.win_waiting || set.win_inprog) {
    body_point_in_world(0, 0, towing ? a.tow_hook_Y : a.win_hook_Y,
                        towing ? a.tow_hook_Z : a.win_hook_Z, env.tow_line[0]);
    if (towing) {
      const acft_struct& t = pln[1];
      body_point_in_world(1, t.Xarm[36] + t.body_X[36][11][0], t.Yarm[36] + t.body_Y[36][11][0],
                          t.Zarm[36] + t.body_Z[36][11][0], env.tow_line[1]);
    } else {
      for (int c = 0; c < 3; c++) env.tow_line[1][c] = set.winxyz[c];
    }
  }
  if (a.jett_is_slung && f.m_jettison > 0.01f) {
    body_point_in_world(0, a.jett_xyz[0], a.jett_xyz[1], a.jett_xyz[2], env.jet_line[0]);
    for (int c = 0; c < 3; c++) env.jet_line[1][c] += env.jet_vel[c] * mnw.prd;
  } else {
    env.jet_line[1][0] = f.x;
    env.jet_line[1][1] = f.y - f.jett_len;
    env.jet_line[1][2] = f.z;
    env.jet_vel[0] = f.vx;
    env.jet_vel[1] = f.vy;
    env.jet_vel[2] = f.vz;
  }
}

// The angle the stall warning compares with its warning angle.  That angle
// is set from wing 1's stall angle, which is an angle of the wing's own
// elements (incidence, dihedral, downwash and control shifts included), so
// the warning looks at the largest angle among wing 1's elements of the
// last half-step rather than at the aircraft's angle of attack; a wing
// rigged at a few degrees of incidence would otherwise stall before it
// warns.  Without a wing 1 the aircraft's angle of attack is all there is.
inline float wing_angle_for_stall_warning()
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  const int els = intlim(a.els[8], 0, ACF_ELEMS);
  if (!have_this_part(0, 8) || els < 1) return f.Alph;
  float most = f.alpha_el[8][0][0];
  for (int e = 1; e < els; e++) most = fmaxf(most, f.alpha_el[8][e][0]);
  return most;
}

// Settings and clocks of a plain flight: no dump, damping, load dimming,
// pre-rotation, carriage, wire, catapult, tow, winch, chute or stability
// test, and a frame clock well past the crash damping.
inline void quiet_world()
{
  set.cycout = 0;
  set.damp = 0;
  set.drawgload = 0;
  set.pre_rotating = 0;
  set.incarriage = 0;
  set.wired = 0;
  set.chute_on = 0;
  set.cat_waiting = set.cat_inprog = 0;
  set.tow_waiting = set.tow_inprog = set.win_waiting = set.win_inprog = 0;
  msc.stab_ptch_test = msc.stab_hdng_test = 0;
  msc.crash_damp_timeout = 0;
  msc.totl_time = msc.init_time = 0;
  mnw.elapsed_time = 100;
  mnw.prd = 0.02f;
  mnw.cntr = 0;
  rgb_gload = 1;
}

// Places slot 0 at a position, attitude (degrees) and world velocity with
// level rates, derives everything the first sub-step reads and makes the
// rate prediction start from this state.
inline void start(double x, double y, double z, float the, float psi, float phi, float vx,
                  float vy, float vz)
{
  flit_struct& f = flt[0];
  f.double_x = x;
  f.double_y = y;
  f.double_z = z;
  f.x = (float)x;
  f.y = (float)y;
  f.z = (float)z;
  f.the = the;
  f.psi = psi;
  f.phi = phi;
  init_quaternion(the, psi, phi, f.q);
  f.vx = vx;
  f.vy = vy;
  f.vz = vz;
  f.P = f.Q = f.R = 0;
  f.Prad = f.Qrad = f.Rrad = 0;
  attitude_and_air_angles();
  speeds();
  set_vel_flight_restart();
}

// One frame of frame_prd seconds.
inline void frame(float frame_prd)
{
  flit_struct& f = flt[0];
  float svx, svy, svz;
  env.local_y_cg = find_local_y(f.x, f.z, &svx, &svy, &svz, &f.i, &f.j, 1, "flight driver");
  f.y_agl = f.y - pln[0].h_eqlbm - env.local_y_cg;

  mnw.prd = frame_prd * 0.5f;
  for (int pass = 0; pass < 2; pass++) {
    msc.init_time += mnw.prd;
    msc.totl_time += mnw.prd;
    mnw.net_time += mnw.prd;

    set_vel_flight();
    if (set.incarriage) init_quaternion(flt[1].the, flt[1].psi, flt[1].phi, f.q);
    update_quaternion(f.Prad, f.Qrad, f.Rrad, &f.the, &f.psi, &f.phi, f.q);
    stability_apply_offset();

    speeds();
    f.dist += mnw.prd * f.v;
    turn_coordinator();
    // slip ball from the load factors
    const float k = 0.5f * mnw.prd;
    const float slip = fltlim(4 * atan2f(f.g_side, f.g_nrml) * con.radtodeg, -15, 15);
    f.slip = slip * k + (1 - k) * f.slip;
    f.temp_tot_C = (atm.crtsig == 0)
                       ? f.temp_amb_C
                       : (f.temp_amb_C + 273.15f) * (1 + 0.2f * f.machno * f.machno) - 273.15f;

    if (set.incarriage) {
      float ox, oy, oz;
      lcl_to_wrl(5.5f, -0.5f, -4.0f, &ox, &oy, &oz, 1);
      f.double_x = flt[1].double_x + ox;
      f.double_y = flt[1].double_y + oy;
      f.double_z = flt[1].double_z + oz;
    } else {
      f.double_x += (double)f.vx * mnw.prd;
      f.double_y += (double)f.vy * mnw.prd;
      f.double_z += (double)f.vz * mnw.prd;
    }
    f.x = (float)f.double_x;
    f.y = (float)f.double_y;
    f.z = (float)f.double_z;

    attitude_and_air_angles();
    set.cycout = 0;   // a requested dump covers the first half-step only
  }
  mnw.prd = frame_prd;

  const acft_struct& a = pln[0];
  f.stallwarning =
      (f.v_ind > 0.33f * a.est_Vs * con.msctokts && wing_angle_for_stall_warning() > a.stall_warn_alpha)
          ? 1
          : 0;
  line_ends();
}

}  // namespace flight_driver
