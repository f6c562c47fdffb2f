// glider_fixture.h -- a two-seat sailplane of 15 m span for flight tests:
// tapered wings with slight dihedral, incidence and outboard ailerons, a
// slim fuselage, a tailplane with elevators and a fin with a rudder, no
// engine.  Entered in the record's own units (feet, pounds) over the
// editor's new aircraft and written as an aircraft file, so a test loads it
// through the build-up as the simulator does.  Header only; no test
// framework.
#pragma once

#include <cstdio>
#include <string>

#include "INITPLN.h"
#include "KL_EDIT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"

namespace glider_fixture {

// The glider's wing in the file's units: 6 elements per side, semi-span
// 24.6 ft, chords 4.2 ft at the root and 2.0 ft at the tip, 1 degree of
// incidence, 3 degrees of dihedral.
constexpr int kWingEls = 6;
constexpr float kWingSemilenFt = 24.6f, kWingRootFt = 4.2f, kWingTipFt = 2.0f;
constexpr float kWingIncidence = 1.0f;

// Builds the glider in pln[0] and writes it to `path` (a native path),
// its wing rigged at `incidence` degrees.  Returns write_acf's result: 1
// when the file was written.
inline int build_and_write(const std::string& path, float incidence = kWingIncidence)
{
  setup_base_acf();
  acft_struct& a = pln[0];
  a.ac_type = 0;
  a.num_engines = 0;
  a.m_empty = 700;
  a.Vne = 140;   // knots; the design check refuses a Vne of zero
  a.h_eqlbm = 1.3f;   // resting on its belly, feet: there is no gear to settle on
  a.m_max = 900;
  a.m_fuel_tot = 0;
  a.fuse_cd = 0.1f;
  a.cgY = 0;
  a.cgZ = 9.5f;   // a little ahead of the wing's quarter chord
  a.con_smooth = 2;
  a.ail1_crat = 0.25f;
  a.elev_crat = 0.35f;
  a.rudd_crat = 0.35f;

  auto surface = [&](int n, int els, float semilen, float croot, float ctip, float y, float z,
                     float dihed, float inc) {
    a.part_eq[n] = 1;
    a.els[n] = els;
    a.semilen_SEG[n] = semilen;
    a.Croot[n] = croot;
    a.Ctip[n] = ctip;
    a.Xarm[n] = 0;
    a.Yarm[n] = y;
    a.Zarm[n] = z;
    a.dihed1[n] = dihed;
    a.sweep1[n] = 0;
    for (int e = 0; e < els; e++) a.anginc[n][e] = inc;
  };
  for (int n = 8; n <= 9; n++) {
    surface(n, kWingEls, kWingSemilenFt, kWingRootFt, kWingTipFt, 1.0f, 10.0f, 3.0f, incidence);
    for (int e = 3; e < 6; e++) a.ail1[n][e] = 1;
  }
  for (int n = 16; n <= 17; n++) {
    surface(n, 4, 5.5f, 2.6f, 1.8f, 1.5f, 26.0f, 0.0f, 0.0f);
    for (int e = 0; e < 4; e++) a.elev[n][e] = 1;
  }
  surface(18, 4, 4.5f, 3.5f, 2.2f, 1.5f, 25.0f, 90.0f, 0.0f);
  for (int e = 0; e < 4; e++) a.rudd[18][e] = 1;

  // Slim fuselage, 1.3 ft in radius and 22 ft long, nose 2 ft ahead of
  // the reference.
  a.part_eq[36] = 1;
  a.Zarm[36] = -2;
  for (int k = 0; k < 12; k++)
    for (int j = 0; j < 18; j++) {
      const float taper = (k == 0 || k == 11) ? 0.3f : 1.0f;
      a.body_X[36][k][j] *= 0.65f * taper;
      a.body_Y[36][k][j] *= 0.65f * taper;
      a.body_Z[36][k][j] *= 2.0f;
    }

  snprintf(pset.plane_name[0], KL_STR, "%s", "Glider.acf");
  snprintf(pset.plane_path[0], KL_STR, "%s", path.c_str());
  return write_acf(0);
}

}  // namespace glider_fixture
