// single_fixture.h -- a light single-engine aeroplane for engine and shaft
// tests: one carburetted piston engine on the nose turning a two-bladed
// fixed-pitch propeller clockwise, a low wing with ailerons, a tail and a
// fuselage.  Built the way the aircraft editor builds one (its new
// aircraft, figures in the file's units, derived data settled), saved with
// its writer and loaded through the aircraft build-up.  Header only; no
// test framework.
#pragma once

#include <cstdio>
#include <string>

#include "INITPLN.h"
#include "KL_EDIT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "flight_fixture.h"

namespace single_fixture {

constexpr float kRedlineRpm = 2700;
constexpr float kIdleRpm = 650;
constexpr float kPowerHp = 160;
constexpr float kPitchDeg = 21;

inline void build()
{
  using flight_fixture::surface;
  using flight_fixture::tube;
  setup_base_acf();
  acft_struct& a = pln[0];
  a.ac_type = 0;
  a.Vso = 48;
  a.Vs = 55;
  a.Vfe = 100;
  a.Vno = 130;
  a.Vne = 160;
  a.Gneg = -1.8f;
  a.Gpos = 3.8f;

  a.num_engines = 1;
  a.pmax = kPowerHp;
  a.mpmax = 29.0f;
  a.critalt = 0;
  a.RSC_idlespeed_eng = kIdleRpm;
  a.RSC_mingreen_eng = 2100;
  a.RSC_maxgreen_eng = 2700;
  a.RSC_redline_eng = kRedlineRpm;
  a.gear_rat = 1;
  a.spooltime_prop = 1.5f;
  a.rotor_mi_rat = 1;
  a.en_type[0] = 0;
  a.prop_type[0] = 0;
  a.prop_dir[0] = 1;
  a.num_blades[0] = 2;
  a.SFC[0] = 0.45f;
  a.min_pitch[0] = kPitchDeg;
  a.max_pitch[0] = kPitchDeg;
  a.des_rpm_prp[0] = 2400;
  a.des_kts_acf[0] = 110;
  surface(a, 0, 0, 0, -1.0f, 0.55f, 0.35f, 3.1f, 0, 0, "Clark-Y (good propeller).afl");

  tube(a, 36, 24, 2.1f, 0, 0);
  surface(a, 9, 1.5f, -1.5f, 8, 5.2f, 3.6f, 16, 1, 6, "NACA 2412 (popular).afl");
  surface(a, 17, 1, 0.5f, 21, 3.0f, 2.2f, 5.5f, 4, 0, "NACA 0009 (symmetrical).afl");
  surface(a, 18, 0, 1.5f, 20.5f, 4.0f, 2.2f, 5, 30, 90, "NACA 0009 (symmetrical).afl");
  a.els[9] = 5;
  for (int e = 3; e < 5; e++) a.ail1[9][e] = 1;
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

  // Flown on a test stand: no landing gear (the new aircraft's wheels have
  // no tyres yet, which the design check refuses).
  for (int g = 52; g <= 56; g++) a.gear_type[g] = a.part_eq[g] = 0;

  a.cgY = 0;
  a.cgZ = 8.5f;
  a.m_empty = 1500;
  a.m_max = 2400;
  a.m_fuel_tot = 300;
  a.num_tanks = 1;
  a.tank_rat[0] = 1;
  a.tank_xyz3[2] = 9;
  for (int i = 0; i < 200; i++) update_plane_specs();
}

// Builds, writes "Fixture Single.acf" into folder `dir` (with '/' end) and
// loads it into slot 0.  Returns 1 when it was written and loaded.
inline int build_and_load(const std::string& dir)
{
  build();
  const std::string path = dir + "Fixture Single.acf";
  snprintf(pset.plane_name[0], KL_STR, "%s", "Fixture Single.acf");
  snprintf(pset.plane_path[0], KL_STR, "%s", path.c_str());
  if (!write_acf(0)) return 0;
  snprintf(set.plane_name[0], KL_STR, "%s", "Fixture Single.acf");
  snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
  load_plane(0);
  set.cycout = 0;
  return load_plane_ok(0);
}

}  // namespace single_fixture
