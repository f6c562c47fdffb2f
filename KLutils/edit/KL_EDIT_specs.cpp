// KL_EDIT_specs.cpp -- the derived data of the aircraft being edited (slot
// 0): every value that follows from others is brought in line with them.
// Runs after every editor command and once a frame, so a few steps are single
// steps of damped adjustments (the resting attitude on the gear, the sweep of
// propeller blades) that settle over many calls.
#include <cmath>
#include <cstring>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_EDIT.h"
#include "KL_FOILS.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"

int edit_foil_loads = 0;

// The airfoil names last loaded for each part, root [0] and tip [1].
static char old_name[ACF_PARTS][2][KL_STR];
static int old_name_ready = 0;

static float rad(float deg) { return deg * 0.0174532925f; }

// ---------------------------------------------------------------------------
// Unloaded gear-leg ends
// ---------------------------------------------------------------------------

static int gear_ok(int p, int i) { return p >= 0 && p < ACFT_SLOTS && i >= 0 && i < ACF_PARTS; }

float ret_gear_xnodef(int p, int i)
{
  if (!gear_ok(p, i)) return 0;
  const acft_struct& a = pln[p];
  return a.Xarm[i] + sinf(rad(a.gear_latN[i])) * a.gear_leglen[i] * cosf(rad(a.gear_lonN[i]));
}

float ret_gear_ynodef(int p, int i)
{
  if (!gear_ok(p, i)) return 0;
  const acft_struct& a = pln[p];
  return a.Yarm[i] - cosf(rad(a.gear_latN[i])) * a.gear_leglen[i] * cosf(rad(a.gear_lonN[i]));
}

float ret_gear_znodef(int p, int i)
{
  if (!gear_ok(p, i)) return 0;
  const acft_struct& a = pln[p];
  return a.Zarm[i] - sinf(rad(a.gear_lonN[i])) * a.gear_leglen[i];
}

// A point x elements out along blade p, in the disc plane relative to the
// hub, in feet: each element's length laid out along its own sweep.
static float blade_point(const acft_struct& a, int p, float x, char axis)
{
  int n = (int)x;
  int last = n < 0 ? -1 : intmin2(n, intlim(a.els[p], 1, ACF_ELEMS) - 1);
  float sum = 0;
  for (int k = 0; k <= last; k++) {
    float f = fltlim(x - k, 0, 1);
    float sw = rad(a.bladesweep[p][k]);
    sum += f * a.element_len[p] * (axis == 'X' ? cosf(sw) : sinf(sw));
  }
  return sum;
}

// ---------------------------------------------------------------------------
// The steps
// ---------------------------------------------------------------------------

static void presence(acft_struct& a)
{
  a.num_thrustpoints = (a.ac_type == 1 || a.ac_type == 2) ? 2 : a.num_engines;
  const int ntp = a.num_thrustpoints;
  for (int i = 0; i < ACF_PARTS; i++) {
    if (i < 8) a.part_eq[i] = i < a.num_engines && (a.en_type[i] == 0 || a.en_type[i] == 1);
    else if (i <= 19) a.part_eq[i] = a.semilen_SEG[i] > 0.05f;
    else if (i <= 27) a.part_eq[i] = a.part_eq[i] && i - 20 < ntp && a.semilen_SEG[i] > 0.05f;
    else if (i <= 35) a.part_eq[i] = a.part_eq[i] && i - 28 < ntp && a.semilen_SEG[i] > 0.05f;
    else if (i >= 37 && i <= 44) a.part_eq[i] = a.part_eq[i] && i - 37 < ntp;
    else if (i >= 52) a.part_eq[i] = a.gear_type[i] != 0;
  }
  for (int i = 0; i < ACF_PARTS; i++)
    if (have_this_part(0, i, 4))
      a.element_len[i] = a.els[i] > 0 ? a.semilen_SEG[i] / a.els[i] : 0;
}

static void control_flags(acft_struct& a)
{
  a.flapEQ = 0;
  a.slatEQ = 0;
  a.sbrkEQ = a.brake_area > 0.1f;
  for (int i = 8; i <= 17; i++) {
    if (!have_this_part(0, i, 4)) continue;
    int n = intlim(a.els[i], 0, ACF_ELEMS);
    for (int e = 0; e < n; e++) {
      if (a.flap[i][e] || (a.ail1[i][e] && a.ail1flaps > 0.01f) || (a.ail2[i][e] && a.ail2flaps > 0.01f))
        a.flapEQ = 1;
      if (a.slat[i][e]) a.slatEQ = 1;
      if (a.sbrk[i][e]) a.sbrkEQ = 1;
    }
  }
}

// One airfoil file for one set; an empty name has nothing to load.
static void load_one(const char* name, int part, int tip, int re)
{
  if (!name[0]) return;
  float stall = 0;
  load_foil_for_part(name, 0, part, tip, re, &stall);
  edit_foil_loads++;
}

static void airfoils(acft_struct& a)
{
  // The first frame starts from nothing remembered.  The counter may stay
  // 0 in a program that counts no flying frames, so only the first call at
  // counter 0 clears; otherwise every frame would reload every airfoil.
  if (!old_name_ready || (mnw.cntr == 0 && old_name_ready == 2)) {
    memset(old_name, 0, sizeof old_name);
    old_name_ready = 1;
  }
  if (mnw.cntr != 0) old_name_ready = 2;

  // The airfoil reader looks beside the aircraft file it is told of.
  C_to_C(pset.plane_path[0], set.plane_path[0]);
  for (int i = 0; i < ACF_WING_PARTS; i++) {
    if (!have_this_part(0, i, 4)) continue;
    // A changed root or tip name loads the part's airfoils once; both names
    // are then remembered, so a part seen for the first time is not loaded
    // a second time for its tip.
    const int changed = strncmp(a.Rafl0[i], old_name[i][0], ACF_NAME_LEN) != 0 ||
                        strncmp(a.Tafl0[i], old_name[i][1], ACF_NAME_LEN) != 0;
    if (changed) {
      load_one(a.Rafl0[i], i, 0, 0);
      load_one(a.Rafl1[i], i, 0, 1);
      load_one(a.Tafl0[i], i, 1, 0);
      load_one(a.Tafl1[i], i, 1, 1);
    }
    memcpy(old_name[i][0], a.Rafl0[i], ACF_NAME_LEN);
    memcpy(old_name[i][1], a.Tafl0[i], ACF_NAME_LEN);
    old_name[i][0][ACF_NAME_LEN] = old_name[i][1][ACF_NAME_LEN] = 0;
  }
}

static int leg(const acft_struct& a, int i) { return i >= 52 && i <= 56 && a.part_eq[i]; }

static void ground_contact(acft_struct& a, float W)
{
  float d = interp(1, 0.1f, 100000, 1.0f, W, 0);
  int n = 0;
  float tir = 0;
  for (int i = 0; i < ACF_PARTS; i++) {
    if (!have_this_part(0, i, 4)) continue;
    a.gearcon[i] = W / d / 2;
    a.geardmp[i] = a.gearcon[i] * 0.1f;
    if (i >= 52) {
      n++;
      tir += a.gear_tirrad[i];
    }
  }
  const float mean_tir = n ? tir / n : 0;
  for (int i = 8; i <= 51; i++) {
    float k = i <= 17 ? 0.2f : 0.5f;
    a.gearcon[i] *= k;
    a.geardmp[i] *= k;
  }
  for (int i = 52; i <= 56; i++)
    if (leg(a, i)) {
      a.gear_latN[i] = a.gear_latE[i];
      a.gear_lonN[i] = a.gear_lonE[i];
      a.gear_axiN[i] = a.gear_axiE[i];
    }

  // Resting attitude.
  float zlo = 9.9e9f, zhi = -9.9e9f, ylo = 9.9e9f, yhi = -9.9e9f;
  int legs = 0, type1 = 0;
  for (int i = 52; i <= 56; i++)
    if (leg(a, i)) {
      float z = ret_gear_znodef(0, i);
      zlo = fltmin2(zlo, z);
      zhi = fltmax2(zhi, z);
      ylo = fltmin2(ylo, a.Yarm[i]);
      yhi = fltmax2(yhi, a.Yarm[i]);
      legs++;
      type1 += a.gear_type[i] == 1;
    }
  if (legs && yhi - ylo > zhi - zlo) {   // mounts spread up and down: it stands on its tail
    a.h_eqlbm = zhi - a.cgZ;
    a.the_eqlbm = 90;
  } else if (legs) {
    float P = 0;
    for (int i = 52; i <= 56; i++)
      if (leg(a, i)) P += fastfabs(ret_gear_znodef(0, i) - a.cgZ);
    P /= legs;
    for (int i = 52; i <= 56; i++) {
      if (!leg(a, i)) continue;
      int halve = 0;
      if (a.gear_type[i] != 1) {
        if (fastfabs(a.Xarm[i]) > 0.1f && a.gear_tirrad[i] < 0.99f * mean_tir) halve = 1;
        if (fastfabs(a.Xarm[i]) < 0.1f && ret_gear_znodef(0, i) - a.cgZ > P) halve = 1;
      } else if (a.ac_type != 0) {
        halve = 1;
      }
      if (halve) {
        a.gearcon[i] *= 0.5f;
        a.geardmp[i] *= 0.5f;
      }
    }
    const float th = rad(a.the_eqlbm), h = a.h_eqlbm;
    const int track = !(legs >= 4 && type1 == 1);
    float F = 0, M = 0, amin = 999, amax = -999;
    for (int i = 52; i <= 56; i++) {
      if (!leg(a, i)) continue;
      float y = ret_gear_ynodef(0, i) - a.cgY, z = ret_gear_znodef(0, i) - a.cgZ;
      float e = h + y * cosf(th) - z * sinf(th);
      float arm = z * cosf(th) + y * sinf(th);
      a.gearstatdef[i] = fltmax2(0, -(e - a.gear_tirrad[i]));
      F += a.gearcon[i] * a.gearstatdef[i];
      M += a.gearcon[i] * a.gearstatdef[i] * arm;
      if (track) {
        amin = fltmin2(amin, arm);
        amax = fltmax2(amax, arm);
      }
    }
    a.is_taildragger = fastfabs(amax) > fastfabs(amin);
    a.h_eqlbm += fltlim((F - W) / W * 0.05f, -0.05f, 0.05f);
    a.the_eqlbm -= fltlim(M / W * 0.05f, -0.05f, 0.05f);
    a.the_eqlbm = fltlim(a.the_eqlbm, -30, 30);
    if (fastfabs(a.the_eqlbm) > 29.9f) a.the_eqlbm = 0;
  }
  if (!(a.h_eqlbm >= -100 && a.h_eqlbm <= 100)) a.h_eqlbm = 0;       // also catches a NaN
  if (!(a.the_eqlbm >= -100 && a.the_eqlbm <= 100)) a.the_eqlbm = 0;
  const int all_skids = a.gear_type[52] == 1 && a.gear_type[53] == 1 && a.gear_type[54] == 1 &&
                        a.gear_type[55] == 1;
  if (all_skids)
    for (int i = 52; i <= 55; i++) a.gearstatdef[i] = 0;

  // Skid tubes for bodies 47 and 48.
  a.gear_is_skid = 0;
  if (all_skids) {
    static const float zr[8] = {-0.6f, -0.58f, -0.55f, -0.52f, -0.48f, 0.5f, 1.18f, 1.2f};
    static const float lift[8] = {0.048f, 0.03f, 0.013f, 0.005f, 0, 0, 0, 0};
    const float two_pi = 6.28318530718f;
    a.gear_is_skid = 1;
    a.part_eq[47] = a.part_eq[48] = 1;
    a.part_eq[49] = a.part_eq[50] = 0;
    const float s = ret_gear_znodef(0, 54) - ret_gear_znodef(0, 52);
    for (int b = 47; b <= 48; b++)
      for (int k = 0; k < 8; k++) {
        float r = (k >= 1 && k <= 6) ? a.gear_tirrad[b == 47 ? 52 : 53] : 0;
        for (int j = 0; j < 10; j++) {
          a.body_Z[b][k][j] = s * zr[k];
          a.body_X[b][k][j] = r * sinf(two_pi * j / 9);
          a.body_Y[b][k][j] = r * cosf(two_pi * j / 9) + s * lift[k];
        }
      }
  }

  if (!legs) {   // no gear: it rests on its lowest body point
    a.the_eqlbm = 0;
    float low = 0;
    for (int i = 0; i < ACF_PARTS; i++) {
      if (!have_this_part(0, i, 4)) continue;
      for (int k = 0; k < ACF_STATIONS; k++)
        for (int j = 0; j < ACF_STATION_PTS; j++) low = fltmax2(low, -a.body_Y[i][k][j]);
    }
    a.h_eqlbm = low;
  }
}

static void propellers(acft_struct& a)
{
  const int rotorcraft = a.ac_type == 1 || a.ac_type == 2;
  for (int p = 1; p < ACF_ENGINES; p++) {
    if (p == 1 && rotorcraft) continue;   // the second rotor is a design of its own
    if (a.en_type[p] != a.en_type[0] || a.prop_type[p] != a.prop_type[0]) continue;
    a.num_blades[p] = a.num_blades[0];
    a.min_pitch[p] = a.min_pitch[0];
    a.max_pitch[p] = a.max_pitch[0];
    a.reversed_pitch[p] = a.reversed_pitch[0];
    a.des_rpm_prp[p] = a.des_rpm_prp[0];
    a.des_kts_prp[p] = a.des_kts_prp[0];
    a.des_kts_acf[p] = a.des_kts_acf[0];
    a.semilen_SEG[p] = a.semilen_SEG[0];
    a.Croot[p] = a.Croot[0];
    a.Ctip[p] = a.Ctip[0];
  }
  for (int p = 0; p < ACF_ENGINES; p++) {
    if (!have_this_part(0, p, 4)) continue;
    if (a.prop_type[p] == 0) a.min_pitch[p] = a.max_pitch[p] = 0;
    const float w = a.des_rpm_prp[p] * con.rpmtorsc;
    const float Vp = a.des_kts_prp[p] * con.ktstomsc;
    const float Va = a.des_kts_acf[p] * con.ktstomsc;
    a.els[p] = 10;
    for (int j = 0; j < ACF_ELEMS; j++) {
      float x = blade_point(a, p, j + 0.5f, 'X') * con.fttomtrs;
      float z = blade_point(a, p, j + 0.5f, 'Z') * con.fttomtrs;
      float sw = rad(a.bladesweep[p][j]);
      float R = cosf(sw) * x + sinf(sw) * z;
      float S = sqrtf(sqr(w * R) + Va * Va);
      if (S > Vp) a.bladesweep[p][j] += mnw.prd * 5;
      if (S < Vp) a.bladesweep[p][j] -= mnw.prd * 5;
      a.bladesweep[p][j] = fltlim(a.bladesweep[p][j], 0, 90);
      // A blade that does not turn (no design speed, or no length) meets the
      // air edge-on when the aircraft moves and not at all when it stands.
      float wr = w * R;
      float ang = wr != 0 ? atanf(Va / wr) * 57.2957795f : (Va > 0 ? 90.0f : Va < 0 ? -90.0f : 0.0f);
      a.anginc[p][j] = std::isfinite(ang) ? ang : 0.0f;
    }
    if (a.prop_type[p] != 0) {
      const float tip = a.anginc[p][ACF_ELEMS - 1];
      for (int j = 0; j < ACF_ELEMS; j++) a.anginc[p][j] -= tip;
    }
  }
  a.RSC_maxgreen_eng = fltmax2(a.RSC_maxgreen_eng, a.RSC_mingreen_eng + 1);
  a.RSC_redline_eng = fltmax2(a.RSC_redline_eng, a.RSC_maxgreen_eng);
  a.RSC_redline_eng = fltmax2(a.RSC_redline_eng, a.RSC_idlespeed_eng + 1);
}

static void repeated_parts(acft_struct& a)
{
  for (int i = 0; i <= 4; i++) copy_foil(2 * i + 9, 2 * i + 8, 1);
  for (int i = 0; i <= 6; i++) {
    int m = sign(a.Xarm[i + 1]) != sign(a.Xarm[0]);
    copy_foil(20, 21 + i, m);
    copy_foil(28, 29 + i, m);
  }
  copy_body(45, 46);
  for (int q = 48; q <= 51; q++) copy_body(47, q);

  const float d20[3] = {a.Xarm[20] - a.Xarm[0], a.Yarm[20] - a.Yarm[0], a.Zarm[20] - a.Zarm[0]};
  const float d28[3] = {a.Xarm[28] - a.Xarm[0], a.Yarm[28] - a.Yarm[0], a.Zarm[28] - a.Zarm[0]};
  for (int p = 1; p < ACF_ENGINES; p++) {
    const float side = sign(a.Xarm[p]) != sign(a.Xarm[0]) ? -1.0f : 1.0f;
    const float* D[2] = {d20, d28};
    const int base[2] = {20, 28};
    for (int s = 0; s < 2; s++) {
      int q = base[s] + p;
      if (!a.part_eq[q]) continue;
      a.Xarm[q] = a.Xarm[p] + side * D[s][0];
      a.Yarm[q] = a.Yarm[p] + D[s][1];
      a.Zarm[q] = a.Zarm[p] + D[s][2];
    }
  }
  for (int p = 0; p < ACF_ENGINES; p++) {
    a.Xarm[37 + p] = a.Xarm[p];
    a.Yarm[37 + p] = a.Yarm[p];
    a.Zarm[37 + p] = a.Zarm[p];
  }
  for (int i = 52; i <= 56; i++) {
    a.gear_latN[i] = a.gear_latE[i];
    a.gear_lonN[i] = a.gear_lonE[i];
    a.gear_deploy[i] = 1.0f;
    a.Xarm[i - 5] = ret_gear_xnodef(0, i);
    a.Yarm[i - 5] = ret_gear_ynodef(0, i) + a.gearstatdef[i];
    a.Zarm[i - 5] = ret_gear_znodef(0, i);
  }
}

void update_plane_specs()
{
  acft_struct& a = pln[0];
  presence(a);
  control_flags(a);
  airfoils(a);
  float W = 0.5f * a.m_fuel_tot + a.m_empty + 0.5f * a.m_jettison;
  W = fltmax2(fltmin2(W, a.m_max), 0.01f);
  if (!std::isfinite(W)) W = 0.01f;
  ground_contact(a, W);
  propellers(a);
  repeated_parts(a);
}
