// flight_fixture.h -- a complete light twin for flight tests and timing:
// wings with flaps and ailerons, horizontal and vertical tail, fuselage and
// nacelles, tricycle gear, two piston engines with propellers, three tanks.
// Built the way the aircraft editor builds one (its new aircraft, figures
// entered in the file's units over it, its derived data settled), saved
// with its writer and loaded through the aircraft build-up, so the flight
// model sees what it sees in flight.  Header only; no test framework.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_EDIT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"

namespace flight_fixture {

inline void foils(acft_struct& a, int part, const char* name)
{
  for (char* n : {a.Rafl0[part], a.Rafl1[part], a.Tafl0[part], a.Tafl1[part]})
    snprintf(n, ACF_NAME_LEN, "%s", name);
}

// A right-hand surface (feet, degrees); the editor mirrors it to the left.
inline void surface(acft_struct& a, int part, float x, float y, float z, float root, float tip,
                    float semilen, float sweep, float dihedral, const char* foil)
{
  a.part_eq[part] = 1;
  a.Xarm[part] = x;
  a.Yarm[part] = y;
  a.Zarm[part] = z;
  a.Croot[part] = root;
  a.Ctip[part] = tip;
  a.semilen_SEG[part] = semilen;
  a.sweep1[part] = a.sweep2[part] = sweep;
  a.dihed1[part] = a.dihed2[part] = dihedral;
  foils(a, part, foil);
}

// A round body of `len` feet from z0 with the given largest radius.
inline void tube(acft_struct& a, int part, float len, float radius, float z0, float y0)
{
  const int S = f_body_s_DIM(0, part, 0), N = f_body_r_DIM(part, 0);
  a.part_eq[part] = 1;
  a.body_r[part] = radius;
  for (int k = 0; k < S && k < ACF_STATIONS; k++) {
    const float t = (float)k / (float)(S - 1);
    const float r = radius * sqrtf(fmaxf(0.05f, 1 - (2 * t - 1) * (2 * t - 1)));
    for (int j = 0; j < N && j < ACF_STATION_PTS; j++) {
      const float phi = 6.2831853f * (j < N / 2 ? j : j - 1) / (float)(N - 2);
      a.body_X[part][k][j] = r * sinf(phi);
      a.body_Y[part][k][j] = r * cosf(phi) + y0;
      a.body_Z[part][k][j] = z0 + t * len;
    }
  }
}

inline void gear(acft_struct& a, int part, float x, float z, float leg, float tyre)
{
  a.gear_type[part] = 2;
  a.Xarm[part] = x;
  a.Yarm[part] = -2;
  a.Zarm[part] = z;
  a.gear_leglen[part] = leg;
  a.gear_tirrad[part] = tyre;
}

// The aircraft in pln[0], in the file's units, derived data settled.
inline void build()
{
  setup_base_acf();
  acft_struct& a = pln[0];
  a.ac_type = 0;
  a.Vso = 60;
  a.Vs = 70;
  a.Vfe = 140;
  a.Vno = 190;
  a.Vne = 220;
  a.Vle = 150;
  a.Gneg = -2;
  a.Gpos = 4.4f;

  a.num_engines = 2;
  a.pmax = 300;
  a.mpmax = 29.92f;
  a.critalt = 0;
  a.RSC_idlespeed_eng = 700;
  a.RSC_mingreen_eng = 1800;
  a.RSC_maxgreen_eng = 2700;
  a.RSC_redline_eng = 2700;
  a.gear_rat = 1;
  a.rotor_mi_rat = 1;   // aluminium blades
  for (int e = 0; e < 2; e++) {
    a.en_type[e] = 0;
    a.prop_type[e] = 1;
    a.prop_dir[e] = e ? -1.0f : 1.0f;
    a.num_blades[e] = 3;
    a.SFC[e] = 0.45f;
    a.min_pitch[e] = 12;
    a.max_pitch[e] = 40;
    a.des_rpm_prp[e] = 2500;
    a.des_kts_acf[e] = 170;
    const float side = e ? 7.0f : -7.0f;
    surface(a, e, side, 0, 8, 0.6f, 0.4f, 3.2f, 0, 0, "Clark-Y (good propeller).afl");
    tube(a, 37 + e, 10, 1.4f, 7, 0);   // nacelle
  }

  tube(a, 36, 32, 2.4f, 0, 0);   // fuselage, nose at the reference
  surface(a, 9, 2, -1, 10, 6, 3.5f, 19, 2, 5, "NACA 2412 (popular).afl");
  surface(a, 17, 1, 1, 28, 3.5f, 2.5f, 7, 5, 0, "NACA 0009 (symmetrical).afl");
  surface(a, 18, 0, 2, 27, 4.5f, 2.5f, 6, 30, 90, "NACA 0009 (symmetrical).afl");
  a.els[9] = 6;
  for (int e = 0; e < 6; e++) {
    if (e < 4) a.flap[9][e] = 1;
    else a.ail1[9][e] = 1;
  }
  for (int e = 0; e < a.els[17]; e++) a.elev[17][e] = 1;
  for (int e = 0; e < a.els[18]; e++) a.rudd[18][e] = 1;
  a.ail1_crat = 0.25f;
  a.ail1_up = 20;
  a.ail1_dn = 15;
  a.elev_crat = 0.35f;
  a.elev_up = 25;
  a.elev_dn = 20;
  a.rudd_crat = 0.35f;
  a.rudd_lr = 25;
  a.flap_crat = 0.25f;
  a.flap_detents = 3;
  const float detents[4] = {0, 10, 25, 40};
  for (int d = 0; d < 4; d++) a.flap_dn[d] = detents[d];
  a.flap_deftime = 8;
  a.flap_cl = 0.8f;
  a.flap_cd = 0.06f;
  a.flap_cm = -0.08f;

  a.gear_retract = 1;
  gear(a, 52, 0, 3, 3, 0.6f);
  gear(a, 53, -6, 13, 3, 0.8f);
  gear(a, 54, 6, 13, 3, 0.8f);
  for (int g = 0; g < ACF_GEARS; g++) a.gear_cyc_time[g] = 6;
  a.nw_steerdeg1 = 40;
  a.nw_steerdeg2 = 8;
  a.nw_cutoff_speed = 20;
  a.roll_co = 0.025f;
  a.brake_co = 0.5f;

  a.cgY = 0;
  a.cgZ = 12;
  a.m_empty = 3800;
  a.m_max = 5500;
  a.m_fuel_tot = 900;
  a.num_tanks = 3;
  a.tank_rat[0] = 0.4f;
  a.tank_rat[1] = 0.4f;
  a.tank_rat[2] = 0.2f;
  a.tank_xyz12[0][0] = -8;
  a.tank_xyz12[0][2] = 12;
  a.tank_xyz12[1][0] = 8;
  a.tank_xyz12[1][2] = 12;
  a.tank_xyz3[2] = 14;
  for (int i = 0; i < 200; i++) update_plane_specs();
}

// Builds, writes "Fixture Twin.acf" into folder `dir` (with '/' end) and
// loads it into slot 0 through the build-up.  afl_path must name the
// airfoil folder.  Returns 1 when the aircraft was written and loaded.
inline int build_and_load(const std::string& dir)
{
  build();
  const std::string path = dir + "Fixture Twin.acf";
  snprintf(pset.plane_name[0], KL_STR, "%s", "Fixture Twin.acf");
  snprintf(pset.plane_path[0], KL_STR, "%s", path.c_str());
  if (!write_acf(0)) return 0;
  snprintf(set.plane_name[0], KL_STR, "%s", "Fixture Twin.acf");
  snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
  load_plane(0);
  set.cycout = 0;   // the build-up asks for a dump of the first cycle
  return load_plane_ok(0);
}

}  // namespace flight_fixture
