// KL_DRPLANE_angles.cpp -- the moving parts of an aircraft: gear legs and
// doors, thrust tilt, afterburner glow, flaps, ailerons, spoilers, drag
// rudders, elevators and trim, rudders, the tail rotor, sweep and dihedral,
// the speed brake and the per-part angle offsets through which the flight
// model and the drawing see the surfaces.  Draws nothing.
#include <algorithm>
#include <cmath>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_DRPLANE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace {

inline float sgn(float v) { return v < 0 ? -1.0f : 1.0f; }   // 0 counts as +1

// Kind 3 asks only whether thrust point i exists; kind 4 whether the part
// is shown (a visible propeller or rotor for 0..7), failures included.
inline bool present(int p, int i, int kind)
{
  // thrust_tilt asks with kind 3, so the cant of a thrust point keeps updating even while its
  // propeller is not shown.
  if (kind == 3 && i < ACF_ENGINES) return i < pln[p].num_thrustpoints;
  return have_this_part(p, i) != 0;
}

// Each angle runs linearly from its retracted value (R) at deploy 0 to its extended value (E) at
// 1, and the wheel point follows from the leg turned by those angles. With both angles 0 the leg
// hangs straight down from its arm; a longitudinal angle of 90 degrees lays it forward along -z.
// draw_gear reads the results.
void gear_legs(int p)
{
  acft_struct& a = pln[p];
  for (int i = ACF_FIRST_GEAR; i < ACF_PARTS; i++) {
    if (!present(p, i, 4)) continue;
    const float d = a.gear_deploy[i];
    a.gear_latN[i] = a.gear_latR[i] + d * (a.gear_latE[i] - a.gear_latR[i]);
    a.gear_lonN[i] = a.gear_lonR[i] + d * (a.gear_lonE[i] - a.gear_lonR[i]);
    a.gear_axiN[i] = a.gear_axiR[i] + d * (a.gear_axiE[i] - a.gear_axiR[i]);
    const float lat = a.gear_latN[i] * con.degtorad, lon = a.gear_lonN[i] * con.degtorad;
    const float L = a.gear_leglen[i];
    a.gear_xnodef[i] = a.Xarm[i] + L * sinf(lat) * cosf(lon);
    // The static deflection moves the wheel point down in proportion to the deployment, so a fully
    // retracted leg takes none of it.
    a.gear_ynodef[i] = a.Yarm[i] - L * cosf(lat) * cosf(lon) - a.gearstatdef[i] * d;
    a.gear_znodef[i] = a.Zarm[i] - L * sinf(lon);
  }
}

// Doors have no motion of their own: the angle is worked out afresh from the deployment of the
// gear nearest the door. Type 1 opens early and stays open, type 2 moves in step with the leg,
// type 3 opens and then closes again; another nonzero type stays at its retracted angle.
void gear_doors(int p)
{
  acft_struct& a = pln[p];
  for (int k = 0; k < ACF_GEAR_DOORS; k++) {
    const int type = a.gear_door_typ[k];
    if (type == 0) continue;
    // The nearest present gear in the top view; gear 52 when there is none.
    int g = ACF_FIRST_GEAR;
    float best = 9.9e9f;
    for (int i = ACF_FIRST_GEAR; i < ACF_PARTS; i++) {
      if (!present(p, i, 4)) continue;
      const float dx = a.Xarm[i] - a.gear_door_loc[k][0], dz = a.Zarm[i] - a.gear_door_loc[k][2];
      const float dist = sqrtf(dx * dx + dz * dz);
      if (dist < best) {
        best = dist;
        g = i;
      }
    }
    const float d = a.gear_deploy[g];
    const float E = a.gear_door_ext_ang[k], R = a.gear_door_ret_ang[k];
    float ang = R;
    // Fully open at deploy 0.2; beyond that the expression overshoots and the limit below holds it
    // at E.
    if (type == 1) ang = R + d * (E - R) / 0.2f;
    else if (type == 2) ang = R + d * (E - R);
    else if (type == 3) {
      // With R 0 and E 90, deploy 0.1 gives 45, 0.5 gives 225 held to 90, and 0.9 gives 45 on the
      // way back. At exactly 0.5 both formulas give the same value, so the order of the two tests
      // does not matter.
      if (d <= 0.5f) ang = R + d * (E - R) / 0.2f;
      if (d >= 0.5f) ang = R + (d - 1) * (E - R) / -0.2f;
    }
    // E may be smaller than R, so the limits are sorted first.
    a.gear_door_ang_now[k] = fltlim(ang, fltmin2(E, R), fltmax2(E, R));
  }
}

// Sums the built cant, the thrust vectoring and the cyclic disc tilt into the present cant of each
// thrust point. Engines of type 8 get no vectoring.
void thrust_tilt(int p)
{
  const acft_struct& a = pln[p];
  flit_struct& f = flt[p];
  for (int i = 0; i < ACF_ENGINES; i++) {
    if (!present(p, i, 3)) continue;
    float V = 0, S = 0;
    if (a.en_type[i] != 8) {
      // The cosine weights the terms for a level thrust line and the sine those for an upright
      // one, so control passes smoothly between them as the cant goes from 0 to 90 degrees.
      const float s = sinf(a.vertcant[i] * con.degtorad), c = cosf(a.vertcant[i] * con.degtorad);
      const float* P = f.POINT_XYZ[i];
      if (!a.phase_tvect_out_at_00) {
        // Points ahead of and behind the origin tilt in opposite directions. With cant 0,
        // tvec_ptch 10 and full pitch, a point at z -2 gets +10 and one at z +2 gets -10.
        V -= a.tvec_ptch * f.FC_ptch * sgn(P[2]) * c + a.tvec_roll * f.FC_roll * sgn(P[0]) * c;
        S -= a.tvec_hdng * f.FC_hdng * sgn(P[2]) * c;
      }
      if (!a.phase_tvect_out_at_90) {
        V += a.tvec_ptch * f.FC_ptch * sgn(P[1]) * s + a.tvec_hdng * f.FC_hdng * sgn(P[0]) * s;
        S += a.tvec_roll * f.FC_roll * sgn(P[1]) * s;
      }
    }
    f.vertcant[i] = V + a.vertcant[i] + f.cyclic_elev_disc_tilt[i];
    f.sidecant[i] = S + a.sidecant[i] + f.cyclic_ailn_disc_tilt[i];
  }
}

void burner_glow(int p)
{
  flit_struct& f = flt[p];
  const int n = std::clamp((int)pln[p].num_engines, 0, (int)ACF_ENGINES);
  for (int e = 0; e < n; e++) {
    // Half a unit per second, so the glow needs two seconds to go from nothing to full and fades
    // at the same rate once burning stops.
    const float step = 0.5f * mnw.prd;
    f.ENGN_burnrat[e] = fltlim(f.ENGN_burnrat[e] + (f.ENGN_burning[e] ? step : -step), 0, 1);
  }
}

void flaps(int p)
{
  const acft_struct& a = pln[p];
  flit_struct& f = flt[p];
  const float D0 = a.flap_dn[0];
  // The detent count is clamped to the table, so it can serve directly as the index of the
  // full-flap angle.
  const float DN = a.flap_dn[std::clamp((int)a.flap_detents, 0, (int)ACF_FLAP_DETENTS - 1)];
  for (int i = 8; i <= 17; i++) {
    if (!present(p, i, 4)) continue;
    const float side = lat_sign(p, i);
    // With D0 0, DN 40, flaprat 0.5, flap_roll 10 and full right roll, the left flap goes to 30
    // and the right to 10.
    float d = D0 + f.flaprat * (DN - D0) - a.flap_roll * f.FC_roll * side -
              a.flap_ptch * f.FC_ptch * sgn(a.Zarm[i]);
    d = fltlim(d, fltmin2(D0, DN), fltmax2(D0, DN));
    // Comes after the limit, so a failed drive gives 0 even when that lies outside the detent
    // range.
    if ((side < 0 && failed(p, FAIL_FLAP_DRIVE_L)) || (side > 0 && failed(p, FAIL_FLAP_DRIVE_R)))
      d = 0;
    f.flap_def[i] = d;
  }
}

// One aileron set: roll input, pitch droop and flap droop, held within the
// set's travel.
void aileron_set(const flit_struct& f, float up, float dn, float pitch, float flapdroop, float* l,
                 float* r)
{
  // Positive is up. Roll -0.5 with up 20 and dn 10 gives left +10 and right -5.
  if (f.FC_roll < 0) {
    *l = -f.FC_roll * up;
    *r = f.FC_roll * dn;
  } else {
    *l = -f.FC_roll * dn;
    *r = f.FC_roll * up;
  }
  const float add = pitch * f.FC_ptch - flapdroop * f.flaprat;
  // The droop can widen the travel. Continuing with flapdroop 15, full flaps and no pitch mixing,
  // the lower limit is -15: the left goes from 10 to -5, and the right, at -20, is held at -15.
  const float lo = -(fltmax2(flapdroop, dn) + fastfabs(pitch));
  const float hi = fltmax2(flapdroop, up) + fastfabs(pitch);
  *l = fltlim(*l + add, lo, hi);
  *r = fltlim(*r + add, lo, hi);
}

void roll_surfaces(int p)
{
  const acft_struct& a = pln[p];
  flit_struct& f = flt[p];
  aileron_set(f, a.ail1_up, a.ail1_dn, a.ail1pitch, a.ail1flaps, &f.lail1def, &f.rail1def);
  aileron_set(f, a.ail2_up, a.ail2_dn, a.ail2pitch, a.ail2flaps, &f.lail2def, &f.rail2def);
  // Must follow aileron_set, which would otherwise overwrite the zeros: above ail2vmax the second
  // set is locked.
  if (f.v_ind > a.ail2vmax) f.lail2def = f.rail2def = 0;
  // Only the spoiler on the side rolled toward rises. Zero roll takes the second branch and leaves
  // both at 0.
  if (f.FC_roll < 0) {
    f.lsplrdef = -f.FC_roll * a.splr_up;
    f.rsplrdef = 0;
  } else {
    f.rsplrdef = f.FC_roll * a.splr_up;
    f.lsplrdef = 0;
  }
  f.ldruddef = fltmax2(0, -f.FC_hdng * a.drud_ud);
  f.rdruddef = fltmax2(0, f.FC_hdng * a.drud_ud);
}

void elevators(int p)
{
  const acft_struct& a = pln[p];
  flit_struct& f = flt[p];
  for (int i = 8; i <= 17; i++) {
    if (!present(p, i, 4)) continue;
    // z points aft, so a negative sum means the surface lies ahead of the origin. Zarm -1 with
    // Croot 2 and delta_fac 0 gives -0.5, which counts as forward.
    const bool fwd = a.Zarm[i] + a.Croot[i] * (0.25f + 0.25f * a.delta_fac[i]) < 0;
    bool canard = false;
    if (fwd) {
      const int E = std::clamp((int)a.els[i], 0, (int)ACF_ELEMS);
      for (int j = 0; j < E; j++)
        if (a.elev[i][j]) canard = true;
      if ((i == 16 || i == 17) && a.hstabtype == 1) canard = true;
    }
    const bool fwd_stab = fwd && (i == 16 || i == 17);
    float d;
    // A canard moves opposite to a tail. Full positive pitch with elev_up 25 and elev_dn 15 gives
    // a tail +25 and a canard -15.
    if (f.FC_ptch <= 0) d = canard ? -a.elev_up : a.elev_dn;
    else d = canard ? -a.elev_dn : a.elev_up;
    const float v = f.FC_ptch * d;
    float def = (lat_sign(p, i) < 0) ? v - f.FC_roll * a.stabroll + f.FC_hdng * a.stabhdng
                                     : v + f.FC_roll * a.stabroll - f.FC_hdng * a.stabhdng;
    def += (canard ? -1.0f : 1.0f) * a.elevflaps * f.flaprat;
    f.elev_cont_def[i] = def;
    // Kept apart from the control deflection because part_offsets turns the whole of parts 16 and
    // 17 by it. A positive trim of 0.5 with hstb_trim_up 8 gives an aft stabilizer -4.
    float trim = 0;
    if (f.elv_trim < 0) trim = fwd_stab ? f.elv_trim * a.hstb_trim_up : f.elv_trim * -a.hstb_trim_dn;
    else if (f.elv_trim > 0) trim = fwd_stab ? f.elv_trim * a.hstb_trim_dn : f.elv_trim * -a.hstb_trim_up;
    f.elev_trim_def[i] = trim;
  }
}

void tail_rotor(int p)
{
  const acft_struct& a = pln[p];
  flit_struct& f = flt[p];
  if (a.prop_type[1] != 5) return;
  const float mn1 = a.min_pitch[1], mx1 = a.max_pitch[1];
  // The heading control covers the pitch range of rotor 1, and the sense reverses when rotor 0
  // turns the other way.
  float pitch = (a.prop_dir[0] <= 0) ? interp(-1, mn1, 1, mx1, f.FC_hdng, 0)
                                     : interp(-1, mx1, 1, mn1, f.FC_hdng, 0);
  pitch += interp(a.min_pitch[0], 0, a.max_pitch[0], a.tail_with_coll, f.POINT_pitch_deg[0], 0);
  f.POINT_pitch_deg[1] = pitch;
}

void part_offsets(int p)
{
  const acft_struct& a = pln[p];
  flit_struct& f = flt[p];
  // The loop below adds to these arrays, so they must start at zero in each call; parts that are
  // not present keep the zeros.
  std::fill(std::begin(f.foil_swe), std::end(f.foil_swe), 0.0f);
  std::fill(std::begin(f.foil_dih), std::end(f.foil_dih), 0.0f);
  std::fill(std::begin(f.foil_inc), std::end(f.foil_inc), 0.0f);
  for (auto& row : f.elem_inc) std::fill(std::begin(row), std::end(row), 0.0f);
  for (int i = 8; i < ACF_WING_PARTS; i++) {
    if (!present(p, i, 4)) continue;
    const float side = lat_sign(p, i);
    if (i >= 20 && i <= 27) f.foil_swe[i] += a.vertcant[i - 20];
    if (i >= 28 && i <= 35) f.foil_swe[i] += a.vertcant[i - 28];
    // Stores just the difference from the built sweep, because draw_wing turns geometry already
    // placed at its built position.
    if (i <= 17 && a.varsweepEQ[i]) f.foil_swe[i] -= (a.sweepnow[i] - a.sweep1[i]) * side;
    if ((i == 18 || i == 19) && a.varsweepEQ[i]) f.foil_swe[i] += a.sweepnow[i] - a.sweep1[i];
    if (i <= 19 && a.vardihedEQ[i]) f.foil_dih[i] += (a.dihednow[i] - a.dihed1[i]) * side;
    if (i <= 15) {
      f.foil_dih[i] -= f.wing_tilt_roll;
      f.foil_inc[i] += f.wing_tilt_ptch;
    }
    if (i == 16 || i == 17) {
      f.foil_inc[i] += f.elev_trim_def[i];
      // An all-moving stabilizer carries its control deflection as incidence of the whole part, on
      // top of the trim.
      if (a.hstabtype == 1) f.foil_inc[i] -= f.elev_cont_def[i];
      // An aircraft without a never-exceed speed has no speed term.
      if (a.Vne != 0) f.foil_inc[i] += a.stab_delinc_to_Vne * f.v_ind / a.Vne;
    }
    if ((i == 18 || i == 19) && a.vstabtype == 1) f.foil_inc[i] -= f.rudd_cont_def[i];
    const int E = std::clamp((int)a.els[i], 0, (int)ACF_ELEMS);
    for (int j = 0; j < E; j++) {
      if (a.inc_ail[i][j]) f.elem_inc[i][j] -= (side < 0) ? f.lail1def : f.rail1def;
      if (a.inc_vec[i][j]) f.elem_inc[i][j] += a.vertcant[0];
    }
  }
}

}  // namespace

void attitude_trig(flit_struct& f)
{
  const float d = con.degtorad;
  f.sinthe = sinf(f.the * d);
  f.costhe = cosf(f.the * d);
  f.sinpsi = sinf(f.psi * d);
  f.cospsi = cosf(f.psi * d);
  f.sinphi = sinf(f.phi * d);
  f.cosphi = cosf(f.phi * d);
}

// The order matters. The surface routines fill the deflections first, then sweep and dihedral are
// renewed, and part_offsets comes last because it reads both. The results stay in pln and flt for
// the drawing to pick up.
void update_def_angles(int p)
{
  if (p < 0 || p >= ACFT_SLOTS) return;
  acft_struct& a = pln[p];
  flit_struct& f = flt[p];

  gear_legs(p);
  gear_doors(p);
  attitude_trig(f);
  thrust_tilt(p);
  burner_glow(p);
  flaps(p);
  roll_surfaces(p);
  elevators(p);

  // Rudders of every wing and tail index, present or not, by the dihedral
  // the previous call left (a fin hanging down steers the other way).
  for (int i = 8; i <= 19; i++) f.rudd_cont_def[i] = -f.FC_hdng * a.rudd_lr * sgn(a.dihednow[i]);

  tail_rotor(p);

  // thrust_tilt has already run, so the copied cant reaches the flight cant of the other points on
  // the next call, while part_offsets uses it in this one.
  if (a.ac_type == 0 && a.vectEQ)
    for (int i = 1; i < std::min((int)a.num_thrustpoints, (int)ACF_ENGINES); i++)
      if (a.en_type[i] != 8) a.vertcant[i] = a.vertcant[0];

  // Starts from the built angles each time, so nothing accumulates. sweep1 20, sweep2 70 and swdi
  // 0.5 give 45.
  for (int i = 8; i <= 19; i++) {
    a.sweepnow[i] = a.sweep1[i];
    a.dihednow[i] = a.dihed1[i];
    if (a.varsweepEQ[i]) a.sweepnow[i] += f.swdi * wrap180(a.sweep2[i] - a.sweep1[i]);
    if (a.vardihedEQ[i]) a.dihednow[i] += f.swdi * wrap180(a.dihed2[i] - a.dihed1[i]);
  }

  // A first-order lag of a quarter second toward the request.
  f.sbrkrat = fltlim((1 - 4 * mnw.prd) * f.sbrkrat + 4 * mnw.prd * f.sbrkrqst, 0, 1);

  part_offsets(p);
}
