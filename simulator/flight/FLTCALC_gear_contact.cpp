// FLTCALC_gear_contact.cpp -- the ground's force on one point of an
// aircraft: a wheel or skid at the bottom of its strut, or a wing tip or
// body underside scraping the surface.
//
// The normal force is a spring and damper on the depth below the surface
// the world database reports (a ship's deck included, with its own motion).
// Tyre friction grows with the slip speed through a gain that adapts to the
// sub-step: it rises while the slip keeps its sign and falls when it flips,
// so a wheel at rest neither creeps nor chatters.  Free-castering wheels
// swing into their track; a burst tyre thumps once per turn.
#include <cmath>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "SCN_START.h"

// Friction gain and last side ratio of each part, and the wheel angle
// (degrees) of each gear 52..56 for the burst-tyre thump.  Kept for the
// program's life: the gain settles over a few sub-steps and carries on.
static float gain[ACF_PARTS];
static float o_side_friction_rat[ACF_PARTS];
static float wheel_rotation[5];

// The surface normal the contact uses: world up.
static const float terr_normal[3] = {0, 1, 0};

static void dump_contact(int part, float h, float py, float Fx, float Fy, float Fz)
{
  if (!cyc) return;
  for (int b = 0; b < 3; b++) fputc(0xA5, cyc);
  fprintf(cyc, "GROUND-CONTACT ON %.40s:", partname[part]);
  for (int b = 0; b < 67; b++) fputc(0xA5, cyc);
  fputc('\n', cyc);
  cyc_val("   elev of terrain under this part of aircraft=", h, 7, 2, " m.\n");
  cyc_val("   vertical location of  this part of aircraft=", py, 7, 2, " m.\n");
  cyc_val("   deflection                                 =", pln[0].gear_def[part], 7, 2,
          " m.\n");
  cyc_val("   axilforce=", Fz, 10, 2, " N pos aft.\n");
  cyc_val("   sideforce=", Fx, 10, 2, " N pos right.\n");
  cyc_val("   nrmlforce=", Fy, 10, 2, " N pos up.\n\n");
  gearforcerep();
}

int handle_contact_point(int slot, int part, int unused, float x, float vx, float arm_x,
                         float extra_vx, float y, float vy, float arm_y, float extra_vy,
                         float* deflection, float z, float vz, float arm_z, float extra_vz,
                         float k, float c, float mu_side, float mu_axial, float* steer,
                         float flat, float tyre_radius, float* tyre_speed)
{
  (void)unused;
  if (slot < 0 || slot >= ACFT_SLOTS || part < 0 || part >= ACF_PARTS) return 0;
  flit_struct& f = flt[slot];
  const acft_struct& a = pln[slot];

  // 1. No strut pushes harder than ten times the heaviest weight.
  const float Fmax = con.g * a.m_max * 10;

  // 2. A burst tyre: the rim bumps once per wheel turn, raising the point
  // and dragging harder as it comes round.
  if (flat > 0 && part >= 52 && part <= 56) {
    float& w = wheel_rotation[part - 52];
    if (tyre_radius > 0) w += (*tyre_speed / tyre_radius) * con.radtodeg * mnw.prd;
    if (!std::isfinite(w)) w = 0;
    w = fmodf(w, 360);
    if (w < 0) w += 360;
    const float wr = w * con.degtorad;
    const float g = 0.45f + 0.2f * (cosf(wr) + sinf(wr) + sinf(2 * wr) + cosf(2 * wr));
    mu_axial += g * flat;
    arm_y += (0.8f - 0.4f * g) * tyre_radius * flat;
  }

  // 3, 4. The point's motion from the body rates, then in world axes.
  const float bvx = extra_vx + arm_y * f.Prad - arm_z * f.Rrad;
  const float bvy = extra_vy - arm_x * f.Prad - arm_z * f.Qrad;
  const float bvz = extra_vz + arm_y * f.Qrad + arm_x * f.Rrad;
  float wx, wy, wz, wvx, wvy, wvz;
  lcl_to_wrl(arm_x, arm_y, arm_z, &wx, &wy, &wz, slot);
  lcl_to_wrl(bvx, bvy, bvz, &wvx, &wvy, &wvz, slot);
  const float px = wx + x, py = wy + y, pz = wz + z;

  // 5. The surface there, and the point's velocity over it.
  float svx, svy, svz;
  const float h = find_local_y(px, pz, &svx, &svy, &svz, &f.i, &f.j, 1, "handlecontactpoint");
  const float rvx = wvx + vx - svx, rvy = wvy + vy - svy, rvz = wvz + vz - svz;

  // 6, 7. Depth below the surface and the spring-damper push out of it.
  const float d = h - py;
  const float vc = -(rvx * terr_normal[0] + rvy * terr_normal[1] + rvz * terr_normal[2]);
  const float Nf = fltlim(k * d + c * vc, 0, Fmax);

  // 8. The strut's deflection along its own axis.
  {
    const float dd = fltlim(d, 0, 999.9f);
    float dx, dy, dz;
    wrl_to_lcl(terr_normal[0] * dd, terr_normal[1] * dd, terr_normal[2] * dd, &dx, &dy, &dz,
               slot);
    *deflection = dy;
  }

  // 9. A nose gear on a catapult stays down whatever its depth.
  const int on_catapult =
      (set.cat_waiting || set.cat_inprog) && part >= 52 && part <= 56 && arm_z < 0;
  if (!on_catapult && d < 0) return 0;

  // 10..12. Slip of the point over the surface, in body axes.
  const int castering = *steer > 90;
  if (castering) *steer = 0;
  float vxb, vyb, vzb;
  wrl_to_lcl(rvx, rvy, rvz, &vxb, &vyb, &vzb, slot);
  *tyre_speed = -vzb;
  const float track = atan2f(-vxb, -vzb) * con.radtodeg;   // positive moving left
  float drift;
  if (castering) {
    // The wheel trails into its direction of motion, fully from 1 m/s.
    *steer = -track * fltlim(sqrtf(vzb * vzb + vxb * vxb), 0, 1);
    drift = 0;
  } else {
    drift = track + *steer;
  }

  // 13..15. Friction ratios from the slip speed and the adaptive gain.
  const float V = sqrtf(vxb * vxb + vyb * vyb + vzb * vzb);
  const float G = fltlim(gain[part], 1, 50);
  gain[part] = G;
  const float dr = drift * con.degtorad;
  const float fs = fltlim(V * sinf(dr) * G, -1, 1);
  const float fa = fltlim(V * cosf(dr) * G, -1, 1);
  gain[part] *= ((fs < 0) == (o_side_friction_rat[part] < 0)) ? 1.5f : 0.5f;
  o_side_friction_rat[part] = fs;

  // 16, 17. Side grip falls off under very high loads and at slow steps.
  const float K = (Fmax > 0) ? fltlim(1 - 0.9f * Nf / Fmax, 0.1f, 1) : 0.55f;
  const float J = fltlim(1 + 0.05f * (1 / mnw.prd - 20), 0.5f, 1);

  // 18, 19. A steered wheel's side force is held by its cornering stiffness.
  float C = Nf * mu_side;
  if (fastfabs(*steer) > 0.01f && a.nosewheel_k > 0.01f) {
    const float lim = a.nosewheel_k * fastfabs(drift);
    C = fltlim(C, -lim, lim);
  }
  const float side = C * fs * K * J;
  const float axial = Nf * mu_axial * fa;

  // 20, 21. Friction plus the normal force, applied at the surface.
  float nx, ny, nz;
  wrl_to_lcl(Nf * terr_normal[0], Nf * terr_normal[1], Nf * terr_normal[2], &nx, &ny, &nz, slot);
  const float Fx = side + nx, Fy = ny, Fz = axial + nz;
  const float y_surface = arm_y + d;
  addFsgear(slot, Fx, y_surface, arm_z);
  addFngear(slot, Fy, arm_x, arm_z);
  addFagear(slot, Fz, arm_x, y_surface);

  // 22. Dust where a wing or body scrapes.
  if (mnw.puff20 && ((part >= 8 && part <= 19) || (part >= 36 && part <= 46))) {
    const float s = 0.1f * a.size_z;
    const float Vh = sqrtf(rvx * rvx + rvz * rvz);
    const float P = fltlim(s * Vh / 50, 0, s);
    spawn_puff(px, py + P / 2, pz, 0, 0, 0, py - P / 2, P, 1.0f, 3.0f, 0, 1.0f, 0);
  }

  // 23, 24.
  f.nrml_force[part] = Nf;
  if (set.cycout && slot == 0) dump_contact(part, h, py, Fx, Fy, Fz);
  return 1;
}
