// SCN_START_surface.cpp -- the surface under the user's aircraft, found
// afresh every frame: roads, runways, the carrier's deck with its wire and
// catapult, the frigate's and the offshore structures' helidecks, and the
// solid surfaces of objects.
//
// These tests run whatever the frame draws: a structure behind the eye,
// outside the view cone, under an overcast or taken over by a plugin's
// drawing hook still carries the aircraft. Only a draw switch the user
// turns off removes its structure's surface.
#include <cmath>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITGEN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "KL_TYPES_runway.h"
#include "KL_TYPES_world.h"
#include "SCN_AIRPORTS.h"
#include "SCN_CUS-SPEC.h"
#include "SCN_SHIPS.h"
#include "SCN_START.h"
#include "SCN_VECTORS.h"

namespace {

// Whether the aircraft's offset P from a ship lies inside the clockwise
// region of the ship's level-1 points listed in idx.
bool inside_ship_region(const float (*pts)[2][3], const int* idx, int n, float s, float c, float px,
                        float pz)
{
  for (int k = 0; k < n; k++) {
    const float* a = pts[idx[k]][1];
    const float* b = pts[idx[(k + 1) % n]][1];
    if (!inside_cw_reg_rotated(a[0], a[2], b[0], b[2], px, pz, s, c)) return false;
  }
  return true;
}

// Whether (px, pz) lies strictly inside the convex quadrilateral a, b, c, d
// (x, z of each), whichever way round its corners run.
bool inside_quad(const float* a, const float* b, const float* c, const float* d, float px, float pz)
{
  const float* q[4] = {a, b, c, d};
  int pos = 0, neg = 0;
  for (int k = 0; k < 4; k++) {
    const float* p0 = q[k];
    const float* p1 = q[(k + 1) % 4];
    const float cr = (p1[0] - p0[0]) * (pz - p0[2]) - (p1[2] - p0[2]) * (px - p0[0]);
    if (cr > 0) pos++;
    else if (cr < 0) neg++;
    else return false;
  }
  return pos == 4 || neg == 4;
}

void runways_under_aircraft()
{
  for (int l = 0; l <= apt_lcl_max && l < APT_LCL_CAP; l++) {
    const int a = apt_lcl_to_wrl[l];
    if (a < 0 || a >= APT_WRL_CAP) continue;
    for (int r = apt_lo_ind[a]; r <= apt_hi_ind[a] && r >= 0 && r < RWY_WRL_CAP; r++)
      if (runway_under_aircraft(a, r)) return;
  }
}

void ships_under_aircraft(float x, float z)
{
  if (!set.drawships) return;
  static const int main_deck[] = {12, 13, 14, 15, 16, 17}, port[] = {18, 19, 20, 13},
                   starboard[] = {16, 22, 23, 21}, helideck[] = {2, 3, 9, 10};
  {
    const float s = sinf(env.boat_psi[0] * con.degtorad), c = cosf(env.boat_psi[0] * con.degtorad);
    const float px = x - env.boat_x[0], pz = z - env.boat_z[0];
    if (inside_ship_region(carr_pxyz, main_deck, 6, s, c, px, pz) ||
        inside_ship_region(carr_pxyz, port, 4, s, c, px, pz) ||
        inside_ship_region(carr_pxyz, starboard, 4, s, c, px, pz)) {
      env.over_carr = 1;
      env.surf_tex = 110;
    }
    carrier_wire_and_catapult(px, pz, s, c);
  }
  const float s = sinf(env.boat_psi[1] * con.degtorad), c = cosf(env.boat_psi[1] * con.degtorad);
  if (inside_ship_region(frig_pxyz, helideck, 4, s, c, x - env.boat_x[1], z - env.boat_z[1])) {
    env.over_frig = 1;
    env.surf_tex = 110;
  }
}

void rigs_under_aircraft(float x, float z)
{
  if (!set.drawrigs) return;
  // The platform (slot 4): the top of its helideck slab, 60 m up.
  static const int slab[] = {0, 1, 2, 3};
  if (inside_ship_region(offp_pxyz, slab, 4, 0, 1, x - env.boat_x[4], z - env.boat_z[4])) {
    env.over_obs = 1;
    env.obj_y_top = env.boat_y[4] + OPLA_DECK_Y;
    env.surf_tex = 110;
  }
  // The oil rig (slot 3): the top of its helideck box, points 20..23,
  // 97 m up.
  if (inside_ship_region(oilr_pxyz + 20, slab, 4, 0, 1, x - env.boat_x[3], z - env.boat_z[3])) {
    env.over_obs = 1;
    env.obj_y_top = env.boat_y[3] + ORIG_DECK_Y;
    env.surf_tex = 110;
  }
}

void objects_under_aircraft(float x, float z)
{
  if (!(set.drawobs || set.aglevel)) return;
  for (int i = 0; i <= mnw.mas_max && i < MAS_CAP; i++) {
    const int o = mas_obj[i];
    if (o < 0 || o >= OBJ_CAP) continue;
    const float* P = mas_xyzpsi[i];
    const float dx = x - P[0], dz = z - P[2];
    if (dx * dx + dz * dz > 3000.0f * 3000.0f) continue;
    // The aircraft in the object's own axes.
    const float cp = cosf(P[3] * con.degtorad), sp = sinf(P[3] * con.degtorad);
    const float ox = dx * cp + dz * sp, oz = -dx * sp + dz * cp;
    for (int k = obj_lo_ind[o]; k <= obj_hi_ind[o] && k >= 0 && k < POL_CAP; k++) {
      if (pol_typ[k] != POL_QUAD_SOLID) continue;
      const float(*q)[2][3] = pol_xyz[k];
      if (!inside_quad(q[0][0], q[0][1], q[1][1], q[1][0], ox, oz)) continue;
      env.over_obs = 1;
      env.obj_y_top = P[1] + q[0][0][1];
      env.surf_tex = 110;
    }
  }
  // The auto-generated objects of the cells around the aircraft.
  auto_surfaces_under(flt[0].i, flt[0].j, x, z);
}

}  // namespace

void surface_under_aircraft()
{
  env.rwy_wrl_over = -999;
  env.surf_tex = 49;
  env.over_carr = env.over_frig = env.over_obs = 0;
  env.obj_y_top = -9999;
  const flit_struct& f = flt[0];
  // A road near the aircraft is paved ground; a runway, deck or object
  // found after it takes its place.
  if (set.drawvectors && on_road_surface(f.x, f.z)) env.surf_tex = 110;
  runways_under_aircraft();
  ships_under_aircraft(f.x, f.z);
  rigs_under_aircraft(f.x, f.z);
  objects_under_aircraft(f.x, f.z);
  if (!env.over_obs) return;
  // A surface never puts the ground below the terrain it stands on.
  float svx, svy, svz;
  int i = f.i, j = f.j;
  const float ground = find_local_y(f.x, f.z, &svx, &svy, &svz, &i, &j, 0, "surface under aircraft");
  if (env.obj_y_top < ground) env.obj_y_top = ground;
}
