// flight_driver.h -- flies the user's aircraft (slot 0) one frame at a time
// the way the simulation cycle does, so the flight model can be tested and
// timed without the simulator program: the terrain height under the centre
// of gravity, then two half-steps, each the physics sub-step followed by the
// attitude, the air data and the double-precision position.
//
// Header only.  Left out of the cycle: the turn coordinator (needs the
// electrical system), the network and replay drivers, and the line ends
// placed after the two half-steps.
#pragma once

#include <cmath>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_FILE.h"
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
}

}  // namespace flight_driver
