// FLTCALC_gear_float.cpp -- the water's force on one patch of a float or
// hull of the user's aircraft.
//
// A patch reaches from one cross-section of the body to the next around one
// point of its lower half.  Under the (possibly wavy) water surface it
// displaces water, is damped against heaving, planes on a bottom that
// slopes down towards the bow, drags and is pushed sideways when it slips;
// the floats, and a hull without working floats, steer with a water rudder.
// Forces go into slot 0's gear sums.
#include <cmath>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

// A float part steers and floats only while it is there and not failed.
static int float_works(const acft_struct& a, const flit_struct& f, int part)
{
  return a.part_eq[part] && f.fail_stat[FAIL_PART0 + part] != FAIL_FAILED;
}

// Height of the water surface at world (x, z): the surface under the centre
// of gravity, with a travelling sine wave once the waves are a tenth of a
// foot or higher (below that the water counts as flat).
static float water_height(float x, float z)
{
  float W = env.local_y_cg;
  if (atm.wave_amp * con.mtrstoft > 0.1f && atm.wave_length > 0) {
    const int dir = ((atm.wave_dir % 360) + 360) % 360;
    const float s = atm.wave_speed * msc.totl_time;
    const float S = lookup_sin[dir], C = lookup_cos[dir];
    const float phase = ((z - s * C) * C - (x + s * S) * S) / atm.wave_length;
    W += 0.5f * atm.wave_amp * sinf(2 * con.pi * phase);
  }
  return W;
}

int handle_float_point(int part, int i, int j, float x, float y, float z)
{
  if (part < 36 || part > 51 || i < 0 || i + 1 >= ACF_STATIONS || j < 1 ||
      j + 1 >= ACF_STATION_PTS)
    return 0;
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];

  // 1. The point's velocity and position in world axes.
  float wvx, wvy, wvz, wx, wy, wz;
  lcl_to_wrl(y * f.Prad - z * f.Rrad, -x * f.Prad - z * f.Qrad, y * f.Qrad + x * f.Rrad, &wvx,
             &wvy, &wvz, 0);
  wvx += f.vx;
  wvy += f.vy;
  wvz += f.vz;
  lcl_to_wrl(x, y, z, &wx, &wy, &wz, 0);
  const float px = wx + f.x, py = wy + f.y, pz = wz + f.z;

  // 2, 3. Dry above the water.
  const float d = water_height(px, pz) - py;
  if (d < 0) return 0;

  // 4. Track over the water and the heading's error from it.
  float track = atan2f(wvx, -wvz) * con.radtodeg;
  if (track < 0) track += 360;
  if (track > 360) track -= 360;
  const float err = wrap180_any((double)f.psi - track);
  const float V = sqrtf(wvx * wvx + wvy * wvy + wvz * wvz);

  // 5, 6. The patch: its width across the section, its step to the next
  // section turned by the pitch, and its plan, frontal and side areas.
  const float w = 0.5f * (a.body_X[part][i][j - 1] - a.body_X[part][i][j + 1]);
  const float dY = a.body_Y[part][i + 1][j] - a.body_Y[part][i][j];
  const float dZ = a.body_Z[part][i + 1][j] - a.body_Z[part][i][j];
  const float v = dY * f.costhe - dZ * f.sinthe;
  const float h = dY * f.sinthe + dZ * f.costhe;
  const float Ap = fastfabs(dZ * w), Af = fastfabs(w * v), As = fastfabs(h * v);
  const float U = d * Ap;

  // 7. Bottom slope: only a bottom falling towards the stern planes.
  float hh = h;
  if (fastfabs(hh) < 0.01f) hh = (hh < 0) ? -0.01f : 0.01f;
  const float slope = fltlim(v / hh, -2, 0);

  // 8..10. Forces of the patch.
  const float rw = con.rho_h20;
  const float qw = 0.5f * rw * V * V;
  const float buoyancy = U * rw * con.g;
  const float damping = -wvy * fastfabs(wvy) * Ap * rw;
  const float plane_lift = -V * V * slope * Af * rw;
  const float plane_drag = -plane_lift * fltlim(slope, -0.05f, 0.05f);
  const float skin = 0.0016f * qw * Ap;
  const float side = 0.5f * sinf(err * con.degtorad) * qw * As;
  const float Fv = buoyancy + damping + plane_lift;
  const float D = plane_drag + skin;

  // 11, 12. Into world axes (drag against the track), each held to the
  // aircraft's weight, then into the gear sums at the patch.
  const float tr = track * con.degtorad;
  const float lim = f.m_total * con.g;
  const float Fx = fltlim(side * cosf(tr) - D * sinf(tr), -lim, lim);
  const float Fy = fltlim(Fv, -lim, lim);
  const float Fz = fltlim(side * sinf(tr) + D * cosf(tr), -lim, lim);
  float bx, by, bz;
  wrl_to_lcl(Fx, Fy, Fz, &bx, &by, &bz, 0);
  addFsgear(0, bx, y, z);
  addFngear(0, by, x, z);
  addFagear(0, bz, x, y);

  // 13. The water rudder, on the floats or on a hull without them.
  const int rudder = (part == 45 || part == 46) ||
                     (part == 36 && !float_works(a, f, 45) && !float_works(a, f, 46));
  if (!rudder) return 1;
  const float u = (mnw.eq_ped_nobrk || mnw.eq_ped_wibrk) ? mnw.YK_hdng : mnw.YK_roll;
  const float r = fltlim(0.025f * (u * a.water_rud_maxdef - err), -1, 1);
  const float Flim = 0.01f * a.m_empty;
  const float F = fltlim(r * a.water_rud_area * qw, -Flim, Flim);
  addFsgear(0, -F, 0, a.water_rud_longarm);
  return 1;
}
