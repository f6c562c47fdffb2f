// INITGEN_place.cpp -- putting an aircraft of another slot into the world in
// a defined flying state (the formation leader, the tow plane, the tanker,
// the carrier aircraft and every traffic aircraft placed anew).
#include <cmath>
#include <cstring>

#include "INITGEN.h"
#include "INLINE.h"
#include "KL_TYPES.h"

void init_flt_p(int p, float the, float psi, float phi, float x, float y, float z, float v)
{
  if (p < 1 || p >= ACFT_SLOTS) return;
  flit_struct& f = flt[p];
  memset(&f, 0, sizeof f);
  f.the = the;
  f.psi = psi;
  f.phi = phi;
  f.x = x;
  f.y = y;
  f.z = z;
  f.double_x = x;
  f.double_y = y;
  f.double_z = z;
  f.v = v;
  // Level flight along the heading: x east, z south.
  f.vx = v * sinf(psi * con.degtorad);
  f.vy = 0;
  f.vz = -v * cosf(psi * con.degtorad);
  // The terrain cell from the region's extent; a degenerate region puts the
  // aircraft in its middle cell.
  const int pl = mnw.planet == 1 ? 1 : 0;
  const float imax = (float)(regn_imax[pl] - 1), jmax = (float)(regn_jmax[pl] - 1);
  f.i = mnw.hix != mnw.lox ? (int)((x - mnw.lox) * imax / (mnw.hix - mnw.lox)) : (int)(imax * 0.5f);
  f.j = mnw.loz != mnw.hiz ? (int)((z - mnw.hiz) * jmax / (mnw.loz - mnw.hiz)) : (int)(jmax * 0.5f);
  acft_struct& a = pln[p];
  for (int g = 52; g <= 56; g++) {
    a.gear_deploy[g] = a.gear_retract ? 0.0f : 1.0f;
    a.gear_def[g] = 0;
  }
  for (int e = 0; e < ACF_ENGINES; e++) {
    f.ENGN_running[e] = 1;
    f.ENGN_thro[e] = 1;   // the placed start state as it stands, not through the stop
    f.ENGN_tacrad[e] = 99.9f;
    f.POINT_tacrad[e] = 99.9f;
    const int t = a.en_type[e];
    f.DVinc[e] = (t == 0 || t == 1 || t == 2 ? 0.1f : 0.75f) * atm.a;
  }
  f.ai_app_mode = rand15() * 3 / 32768;
}
