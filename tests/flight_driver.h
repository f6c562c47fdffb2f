// flight_driver.h -- flies the user's aircraft (slot 0) one frame at a time
// through the simulator's own aircraft cycle, so the flight model can be
// tested and timed without the simulator program: the cycle's terrain
// height under the centre of gravity, then its two half-steps with the
// stall warning and the line ends after them (update_with_fullsim2).
//
// Left out of the frame: the inputs (joysticks, autopilot, engines'
// controls), the network and replay drivers and the slot's moving parts
// and sounds, which update_plane_cycle runs around the half-steps.  The
// turn needle is the cycle's: it moves only with a live electrical bus.
// Header only.
#pragma once

#include <cmath>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "INTEG.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"

namespace flight_driver {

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
  integ_air_angles(0);
  integ_speeds(0);
  set_vel_flight_restart();
}

// One frame of frame_prd seconds.
inline void frame(float frame_prd)
{
  integ_terrain_under_cg();
  mnw.prd = frame_prd;
  update_with_fullsim2(0);
}

}  // namespace flight_driver
