// heli_fixture.h -- a light helicopter for flight tests and timing: a
// three-bladed main rotor with cyclic and flapping hinges, a two-bladed tail
// rotor, a fuselage with its tail boom, a small tailplane and fin, four
// skids, one free turbine and one tank.  Built the way the aircraft editor
// builds one (its new aircraft, figures entered in the file's units over it,
// its derived data settled), saved with its writer and loaded through the
// aircraft build-up.  Header only; no test framework.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "INITPLN.h"
#include "KL_EDIT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "flight_fixture.h"

namespace heli_fixture {

constexpr float kRotorRpm = 400;        // main rotor design speed
constexpr float kTailRatio = 5.2f;      // tail rotor turns per main rotor turn

inline void skid(acft_struct& a, int part, float x, float z)
{
  a.gear_type[part] = 1;
  a.Xarm[part] = x;
  a.Yarm[part] = -1.5f;
  a.Zarm[part] = z;
  a.gear_leglen[part] = 2.5f;
  a.gear_tirrad[part] = 0.4f;
}

// The helicopter in pln[0], in the file's units (feet, pounds, horsepower,
// rpm), derived data settled.  blade_mass_ratio 0 is what a new design
// leaves before its designer enters one.
inline void build(float blade_mass_ratio = 1)
{
  pln[0].ac_type = 1;   // the editor's new aircraft keeps the kind chosen
  setup_base_acf();
  acft_struct& a = pln[0];
  a.Vso = 0;
  a.Vs = 0;
  a.Vfe = 100;
  a.Vno = 110;
  a.Vne = 130;
  a.Vle = 130;
  a.Gneg = -1;
  a.Gpos = 3.5f;

  a.num_engines = 1;
  a.en_type[0] = 2;   // free turbine
  a.pmax = 420;
  a.RSC_idlespeed_eng = 3000;
  a.RSC_mingreen_eng = 5500;
  a.RSC_maxgreen_eng = 6000;
  a.RSC_redline_eng = 6000;
  a.gear_rat = 15;
  a.rotor_mi_rat = blade_mass_ratio;
  a.tip_weight = 4;
  a.cyclic_elev = 10;
  a.cyclic_ailn = 8;
  a.delta3 = 15;
  a.flap_arm = 0.6f;

  // Main rotor over the centre of gravity, turning clockwise seen from
  // below, its thrust line straight up.
  a.prop_type[0] = 3;
  a.prop_dir[0] = 1;
  a.num_blades[0] = 3;
  a.min_pitch[0] = -2;
  a.max_pitch[0] = 16;
  a.vertcant[0] = 90;
  a.des_rpm_prp[0] = kRotorRpm;
  a.des_kts_prp[0] = 600;
  a.des_kts_acf[0] = 0;
  flight_fixture::surface(a, 0, 0, 6, 10, 0.9f, 0.7f, 16, 0, 0, "NACA 0009 (symmetrical).afl");

  // Tail rotor on the left of the boom, its thrust line across the craft;
  // fixed at zero pitch, which is where the pedals rest.
  a.prop_type[1] = 0;
  a.prop_dir[1] = -1;
  a.num_blades[1] = 2;
  a.sidecant[1] = 90;
  a.des_rpm_prp[1] = kRotorRpm * kTailRatio;
  a.tail_or_main_omegarat = kTailRatio;   // the gearbox between the two rotors
  a.des_kts_prp[1] = 600;
  a.des_kts_acf[1] = 0;
  flight_fixture::surface(a, 1, -1.5f, 4, 31, 0.5f, 0.4f, 2.6f, 0, 0, "NACA 0009 (symmetrical).afl");

  flight_fixture::tube(a, 36, 32, 2.6f, 0, 0);   // cabin and tail boom, nose at the reference
  flight_fixture::surface(a, 17, 0.4f, 1, 27, 1.4f, 1.0f, 3, 0, 0, "NACA 0009 (symmetrical).afl");
  flight_fixture::surface(a, 18, 0, 2, 29, 2.0f, 1.2f, 3.5f, 25, 90, "NACA 0009 (symmetrical).afl");

  a.gear_retract = 0;
  skid(a, 52, -3.5f, 6);
  skid(a, 53, 3.5f, 6);
  skid(a, 54, -3.5f, 14);
  skid(a, 55, 3.5f, 14);

  a.cgY = 0;
  a.cgZ = 10;
  a.m_empty = 1700;
  a.m_max = 2500;
  a.m_fuel_tot = 300;
  a.num_tanks = 1;
  a.tank_rat[0] = 1;
  a.tank_xyz12[0][2] = 11;
  for (int i = 0; i < 200; i++) update_plane_specs();
}

// Builds, writes "Fixture Heli.acf" into folder `dir` (with '/' end) and
// loads it into slot 0 through the build-up.  afl_path must name the
// airfoil folder.  Returns 1 when the aircraft was written and loaded.
inline int build_and_load(const std::string& dir, float blade_mass_ratio = 1)
{
  build(blade_mass_ratio);
  const std::string path = dir + "Fixture Heli.acf";
  snprintf(pset.plane_name[0], KL_STR, "%s", "Fixture Heli.acf");
  snprintf(pset.plane_path[0], KL_STR, "%s", path.c_str());
  if (!write_acf(0)) return 0;
  snprintf(set.plane_name[0], KL_STR, "%s", "Fixture Heli.acf");
  snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
  load_plane(0);
  set.cycout = 0;   // the build-up asks for a dump of the first cycle
  return load_plane_ok(0);
}

}  // namespace heli_fixture
