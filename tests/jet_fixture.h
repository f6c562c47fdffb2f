// jet_fixture.h -- a small twin-jet trainer for flight tests and timing:
// swept wings with flaps and ailerons, horizontal and vertical tail, a
// fuselage, tricycle gear, two ram-gaining jets low on the rear fuselage
// with their thrust lines tilted slightly up, take-off rockets under the
// wing root, three tanks.  Built the way the aircraft editor builds one (its
// new aircraft, figures in the file's units over it, its derived data
// settled), written with its writer and loaded through the aircraft
// build-up.  Header only; no test framework.
#pragma once

#include <cstdio>
#include <string>

#include "INITPLN.h"
#include "INTEG.h"
#include "KL_EDIT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "flight_fixture.h"

namespace jet_fixture {

// Figures in the file's units, kept here so tests can work values by hand.
constexpr float kThrustLb = 2900;        // rated dry thrust of each jet, pounds
constexpr float kFaceSqft = 2.6f;        // compressor face of each jet, square feet
constexpr float kSpoolS = 5.5f;          // idle to full, seconds
constexpr float kJetCantDeg = 2.5f;      // thrust lines tilted up
constexpr float kJetX = 1.8f, kJetY = -0.6f, kJetZ = 27;   // feet, right jet (the left mirrors x)

// The aircraft in pln[0], in the file's units, derived data settled.
inline void build()
{
  using flight_fixture::gear;
  using flight_fixture::surface;
  using flight_fixture::tube;
  setup_base_acf();
  acft_struct& a = pln[0];
  a.ac_type = 0;
  a.Vso = 85;
  a.Vs = 95;
  a.Vfe = 180;
  a.Vno = 300;
  a.Vne = 380;
  a.Vle = 200;
  a.Gneg = -3;
  a.Gpos = 7;

  a.num_engines = 2;
  a.throtmax_FWD = 1;
  a.throtmax_REV = 0.7f;
  a.tmax = kThrustLb;
  a.burnerinc = 0;
  a.face_jet = kFaceSqft;
  a.spooltime_jet = kSpoolS;
  a.max_mach_eff = 0.85f;
  for (int e = 0; e < 2; e++) {
    a.en_type[e] = 4;
    a.revthrust_eq[e] = 1;
    a.SFC[e] = 0.9f;
    a.Xarm[e] = e ? kJetX : -kJetX;
    a.Yarm[e] = kJetY;
    a.Zarm[e] = kJetZ;
    a.vertcant[e] = kJetCantDeg;
  }

  tube(a, 36, 36, 2.3f, 0, 0);   // fuselage, nose at the reference
  surface(a, 9, 1.5f, -1.2f, 14, 7.5f, 3.2f, 16, 12, 4, "NACA 2412 (popular).afl");
  surface(a, 17, 1, 1.5f, 31, 4, 2.2f, 7.5f, 18, 3, "NACA 0009 (symmetrical).afl");
  surface(a, 18, 0, 2.2f, 30, 5.5f, 2.5f, 6.5f, 35, 90, "NACA 0009 (symmetrical).afl");
  a.els[9] = 6;
  for (int e = 0; e < 6; e++) {
    if (e < 3) a.flap[9][e] = 1;
    else a.ail1[9][e] = 1;
  }
  for (int e = 0; e < a.els[17]; e++) a.elev[17][e] = 1;
  for (int e = 0; e < a.els[18]; e++) a.rudd[18][e] = 1;
  a.ail1_crat = 0.22f;
  a.ail1_up = 18;
  a.ail1_dn = 14;
  a.elev_crat = 0.3f;
  a.elev_up = 22;
  a.elev_dn = 16;
  a.rudd_crat = 0.3f;
  a.rudd_lr = 22;
  a.flap_crat = 0.2f;
  a.flap_detents = 2;
  a.flap_dn[1] = 15;
  a.flap_dn[2] = 35;
  a.flap_deftime = 6;
  a.flap_cl = 0.7f;
  a.flap_cd = 0.05f;
  a.flap_cm = -0.07f;

  // Take-off rockets: 1400 lb in all for 12 s, 8 degrees up, under the wing root.
  a.jato_thrust = 1400;
  a.jato_theta = 8;
  a.jato_dur = 12;
  a.jato_Y = -2.5f;
  a.jato_Z = 15;

  a.gear_retract = 1;
  gear(a, 52, 0, 5, 3.2f, 0.5f);
  gear(a, 53, -5, 16, 3.2f, 0.7f);
  gear(a, 54, 5, 16, 3.2f, 0.7f);
  for (int g = 0; g < ACF_GEARS; g++) a.gear_cyc_time[g] = 5;
  a.nw_steerdeg1 = 45;
  a.nw_steerdeg2 = 6;
  a.nw_cutoff_speed = 25;
  a.roll_co = 0.025f;
  a.brake_co = 0.5f;

  a.cgY = 0;
  a.cgZ = 16;
  a.m_empty = 4600;
  a.m_max = 7400;
  a.m_fuel_tot = 1500;
  a.num_tanks = 3;
  a.tank_rat[0] = 0.35f;
  a.tank_rat[1] = 0.35f;
  a.tank_rat[2] = 0.3f;
  a.tank_xyz12[0][0] = -6;
  a.tank_xyz12[0][2] = 16;
  a.tank_xyz12[1][0] = 6;
  a.tank_xyz12[1][2] = 16;
  a.tank_xyz3[2] = 19;
  for (int i = 0; i < 200; i++) update_plane_specs();
}

// What the aircraft cycle keeps in the flight state for each thrust point
// and the build-up does not: the thrust line's cants as designed, then the
// point relative to the centre of gravity through the input step's own
// routine.
inline void place_thrust_points()
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  for (int e = 0; e < ACF_ENGINES; e++) {
    f.vertcant[e] = a.vertcant[e];
    f.sidecant[e] = a.sidecant[e];
  }
  fullsim1_thrust_points();
}

// Builds, writes "Fixture Jet.acf" into folder `dir` (with '/' end), loads
// it into slot 0 through the build-up and places its thrust points.
// afl_path must name the airfoil folder.  Returns 1 when the aircraft was
// written and loaded.
inline int build_and_load(const std::string& dir)
{
  build();
  const std::string path = dir + "Fixture Jet.acf";
  snprintf(pset.plane_name[0], KL_STR, "%s", "Fixture Jet.acf");
  snprintf(pset.plane_path[0], KL_STR, "%s", path.c_str());
  if (!write_acf(0)) return 0;
  snprintf(set.plane_name[0], KL_STR, "%s", "Fixture Jet.acf");
  snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
  load_plane(0);
  set.cycout = 0;   // the build-up asks for a dump of the first cycle
  if (!load_plane_ok(0)) return 0;
  place_thrust_points();
  return 1;
}

// Both jets running with the throttle at `thro` and their spools already
// at the speed that throttle holds (demand equal to supply).
inline void engines_settled(float thro)
{
  flit_struct& f = flt[0];
  for (int e = 0; e < 2; e++) {
    f.ENGN_running[e] = 1;
    f.ENGN_propmode[e] = 1;
    f.ENGN_thro[e] = thro;
    f.ENGN_mixt[e] = 1;
    f.ENGN_mixt_pow_rat[e] = 1;
    const float d = 0.5f + 0.5f * thro / pln[0].throtmax_FWD;
    f.ENGN_N1_[e] = 100 * (d + sqrtf(d * d - 4 * 0.995f * 0.005f)) / (2 * 0.995f);
  }
}

}  // namespace jet_fixture
