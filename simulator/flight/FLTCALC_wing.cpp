// FLTCALC_wing.cpp -- wing and stabiliser elements and control-surface
// effects of the sub-step.
//
// Every wing-type part 8..35 of the user's aircraft is flown element by
// element: the local air at the element's middle (aircraft motion and
// rotation, propeller wash and swirl, blown flaps, the downwash the wings
// shed in the previous sub-step), incidence changes and surface increments,
// then the element's force through the coefficient step and the
// accumulators.  After all elements the wing stage sheds the downwash for
// the next sub-step and sets the span-loading multipliers.  Works on slot 0
// only, allocates nothing.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

static constexpr double kPi = 3.14159265358979323846;
static constexpr double kDeg = kPi / 180.0;   // radians per degree

// ===========================================================================
// Dump lines
// ===========================================================================

static void dump_a5(int count)
{
  for (int i = 0; i < count; i++) fputc(0xA5, cyc);
}


// ===========================================================================
// Blown flaps
// ===========================================================================

void flt_blown_flaps()
{
  const float m = pln[0].blown_flap_min_engag;
  flit_struct& f = flt[0];
  if (m == 1.0f)
    f.blown_flap_engage_rat = 0.5f;   // engages half way whatever the flap setting
  else
    f.blown_flap_engage_rat = fltlim((float)((f.flaprat - (double)m) / (1.0 - m)), 0.0f, 1.0f);
}

// ===========================================================================
// Control surfaces
// ===========================================================================

void set_con_eff(int part, int kind, float crat, float def, float* dA, float* dCL, float* dCD,
                 float* dCM, const char* label)
{
  (void)part;    // part and label name the call for a reader of the code;
  (void)label;   // they do not change the increments
  if (!(fabs(def) > 0)) return;

  double k;
  switch (pln[0].con_smooth) {
    case 0: k = 0.7; break;
    case 1: k = 0.85; break;
    case 2: k = 1.0; break;
    case 3: k = 1.5; break;
    default: k = 1.0; break;
  }
  // A chord ratio below zero is no surface at all; the power would be NaN.
  const double c = (crat > 0) ? crat : 0.0;

  if (kind == 1) {
    *dCD += (float)(sin(def * kDeg) * c * 1.23);
  } else if (kind == 2) {
    *dCD += (float)(sin(def * kDeg) * c * 1.23 * 2);
  } else if (kind == 0) {
    const double a = -def * pow(c, 0.9) * k;
    *dA += (float)a;
    *dCL += (float)(0.09 * a);
    *dCD += (float)((double)def * def * c * 1.5e-5);
    *dCM += (float)(-0.5 * (0.09 * a));
  }
}

// The four left wings take the left deflections; every other part,
// stabilisers and further wing-type parts included, the right ones.
static int left_wing(int n) { return n == 8 || n == 10 || n == 12 || n == 14; }

void wing_con_effects(int n, int e, float* dA, float* dCL, float* dCD, float* dCM)
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  const int lw = left_wing(n);

  if (a.splr[n][e])
    set_con_eff(n, 0, a.splr_crat, lw ? f.lsplrdef : f.rsplrdef, dA, dCL, dCD, dCM, "SPOILER");
  if (a.sbrk[n][e])
    set_con_eff(n, 1, a.sbrk_crat, f.sbrkrat * a.sbrk_up, dA, dCL, dCD, dCM, "SPEEDBRAKE");
  if (a.drud[n][e])
    set_con_eff(n, 2, a.drud_crat, lw ? f.ldruddef : f.rdruddef, dA, dCL, dCD, dCM,
                "DRAG-RUDDER");
  if (a.ail1[n][e])
    set_con_eff(n, 0, a.ail1_crat, lw ? f.lail1def : f.rail1def, dA, dCL, dCD, dCM, "AILERON #1");
  if (a.ail2[n][e])
    set_con_eff(n, 0, a.ail2_crat, lw ? f.lail2def : f.rail2def, dA, dCL, dCD, dCM, "AILERON #2");
  if (a.elev[n][e])
    set_con_eff(n, 0, a.elev_crat, f.elev_cont_def[n], dA, dCL, dCD, dCM, "ELEVATOR");
  if (a.rudd[n][e])
    set_con_eff(n, 0, a.rudd_crat, f.rudd_cont_def[n], dA, dCL, dCD, dCM, "RUDDER");

  if (!a.flap[n][e]) return;
  const int left_failed = (n == 8 || n == 10 || n == 12 || n == 14 || n == 16) &&
                          f.fail_stat[FAIL_FLAP_L] == FAIL_FAILED;
  const int right_failed = (n == 9 || n == 11 || n == 13 || n == 15 || n == 17) &&
                           f.fail_stat[FAIL_FLAP_R] == FAIL_FAILED;
  if (left_failed || right_failed) {
    // The flap floats free with the local flow: it takes lift away in
    // proportion to the angle of attack and adds the drag of a thick plate.
    const double cl = -(double)f.alpha_el[n][e][0] * 0.1 * a.flap_crat * 2;
    *dCL += (float)cl;
    *dCD += afl[0].t_rat[n][0][0];
    *dCM += (float)(-cl * (0.75 - 0.5 * a.flap_crat));
    return;
  }
  const float full = a.flap_dn[intlim(a.flap_detents, 0, ACF_FLAP_DETENTS - 1)];
  const double r = (full != 0) ? f.flap_def[n] / (double)full : 0.0;   // no travel: no flap
  const double sg = (r > 0) ? 1.0 : (r < 0) ? -1.0 : 0.0;
  *dCL += (float)(a.flap_cl * sg * sqrt(fabs(r)));
  *dCD += (float)(a.flap_cd * r * fabs(r));
  *dCM += (float)(a.flap_cm * sg * sqrt(fabs(r)));
}

// ===========================================================================
// Propeller wash over an element
// ===========================================================================

// The slipstream of one disc as every element of the wing stage sees it:
// the wash along the disc's axis in body axes and the flow through the disc
// that carries it.  None of it changes within the stage.
struct wash_disc {
  int on;            // the disc sheds a slipstream the elements can meet
  float wx, wy, wz;  // wash increase in body axes
  double u[3];       // air through the disc, body axes
  double ul;         // its speed
};
static wash_disc g_wash[ACF_ENGINES];
static int g_wash_points;

static void wash_discs()
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  g_wash_points = intlim(a.num_thrustpoints, 0, ACF_ENGINES);
  for (int i = 0; i < g_wash_points; i++) {
    wash_disc& w = g_wash[i];
    w.on = 0;
    if (i == 1 && (a.ac_type == 1 || a.ac_type == 2)) continue;   // tail rotor or gyro rotor
    if (a.en_type[i] > 3) continue;                               // jets and rockets: no disc
    if (fabs(f.DVinc[i]) <= 0.01) continue;
    w.wx = w.wy = w.wz = 0;
    xfrm3d_vec(0, 0, f.DVinc[i], &w.wx, &w.wy, &w.wz, 0, i);
    w.u[0] = (double)f.vx_air_on_acf + w.wx;
    w.u[1] = (double)f.vy_air_on_acf + w.wy;
    w.u[2] = (double)f.vz_air_on_acf + w.wz;
    w.ul = sqrt(w.u[0] * w.u[0] + w.u[1] * w.u[1] + w.u[2] * w.u[2]);
    w.on = w.ul > 1e-6;   // no flow through the disc: no wash axis
  }
}

// Adds the wash and swirl of every propeller whose slipstream reaches the
// element at body position pos to the element's aft and up flow; writes the
// element's wash share.  gam is the element's dihedral, cd its cosine.
static void element_prop_wash(int n, int e, const double pos[3], double gam, double cd,
                              double* v_aft, double* v_up)
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  f.propwash_rat[n][e] = 0;
  for (int i = 0; i < g_wash_points; i++) {
    const wash_disc& w = g_wash[i];
    if (!w.on) continue;
    const float wz = w.wz;
    const double* u = w.u;
    const double ul = w.ul;
    const double r[3] = {pos[0] - f.POINT_XYZ[i][0], pos[1] - f.POINT_XYZ[i][1],
                         pos[2] - f.POINT_XYZ[i][2]};
    const double cx = r[1] * u[2] - r[2] * u[1];
    const double cy = r[2] * u[0] - r[0] * u[2];
    const double cz = r[0] * u[1] - r[1] * u[0];
    const double d = sqrt(cx * cx + cy * cy + cz * cz) / ul;
    const double rw = 1.25 * a.semilen_SEG[i];

    const int same_side = (u[2] >= 0) == (r[2] >= 0);   // a zero counts as positive
    if (!(d < rw) || !same_side) continue;

    const double ratio = fltlim((float)(2 - 2 * d / rw), 0.0f, 1.0f);
    f.propwash_rat[n][e] = (float)ratio;   // a later disc overwrites an earlier one
    *v_aft += wz * ratio;

    // Swirl: round the wash axis, its sense set by the side of the axis the
    // element lies on and by the sense of rotation.
    const double rl = sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    // rl cos(asin(d / rl)): the distance along the axis.
    const double q = (rl > 1e-9) ? fltlim((float)(d / rl), -1.0f, 1.0f) : 0.0;
    const double along = rl * sqrt(1 - q * q) / ul;
    const double p[3] = {u[0] * along, u[1] * along, u[2] * along};
    double sw = (a.semilen_SEG[i] > 0) ? f.POINT_side_wash[i] * d / a.semilen_SEG[i] : 0.0;
    if (fabs(gam) < 45) {
      if ((r[0] - p[0]) * cd > 0) sw = -sw;
    } else {
      if ((r[1] - p[1]) * cd < 0) sw = -sw;
    }
    if (a.prop_dir[i] < 0) sw = -sw;
    *v_up += sw;
  }
}

// ===========================================================================
// Wing stage
// ===========================================================================

// What every element of a wing-type part shares within one stage: its side,
// its dihedral and the sines and cosines of the dihedral and the sweep.
struct wing_part {
  double sgn, gam;
  double sd, cd;     // sgn * sin(gam), cos(gam)
  double sg;         // sin(gam)
  double csw, ssw;   // cos and sin of the current sweep
  double V;          // the airspeed the part's sweep lets it see
};

// What the flow steps of one element leave for its force and sums.
struct wing_el {
  double x, y, z;                 // the element's middle, body axes
  float dCL, dCD, dCM;            // control and flap increments
};

// a to h: the element's middle, its local flow, incidence and control
// increments; sets alpha_el, v_el and del_dir.
[[gnu::always_inline]] static inline void wing_element_flow(int n, int e, const wing_part& w, wing_el& el)
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const int dump = set.cycout && cyc;
  const double sgn = w.sgn, gam = w.gam, sd = w.sd, cd = w.cd, V = w.V;

  // a. The element's middle in body axes.
  const double along = (e + 0.5) * a.element_len[n];
  const double csw = w.csw;
  const double pos[3] = {a.Xarm[n] + sgn * along * csw * cd, a.Yarm[n] + along * csw * w.sg,
                         a.Zarm[n] + along * w.ssw};
  const double x = pos[0], y = pos[1], z = pos[2];
  if (dump) {
    cyc_open_rule();
    dump_a5(3);
    fprintf(cyc, "%s ELEMENT #%2d", partname[n], e + 1);
    dump_a5(74);
    fputc('\n', cyc);
    cyc_rule();
    fprintf(cyc, "   element x=%7.2f m, pos right from CG\n", x);
    fprintf(cyc, "   element y=%7.2f m, pos up    from CG\n", y);
    fprintf(cyc, "   element z=%7.2f m, pos aft   from CG\n", z);
  }

  // b, c. The flow in the element's plane from the aircraft's motion.
  const double a0 = stp.alpha_use * cd - stp.beta_use * sd + a.anginc[n][e];
  f.del_dir[n][e][0] = (float)-a0;
  float s_a0, c_a0;
  sincosf((float)(a0 * kDeg), &s_a0, &c_a0);
  double v_aft = V * c_a0 - stp.Q_use * y - stp.R_use * x;
  double v_up = V * s_a0 + (stp.P_use * x + stp.Q_use * z) * cd +
                (stp.P_use * y - stp.R_use * z) * sd;

  // d. Propeller wash and swirl.
  element_prop_wash(n, e, pos, gam, cd, &v_aft, &v_up);

  // e. Blown flaps: engine air over the flapped (or every control) element.
  const int blown_surface =
      a.flap[n][e] ||
      (a.blow_all_controls && (a.ail1[n][e] || a.ail2[n][e] || a.elev[n][e] || a.rudd[n][e]));
  if (a.blown_flap_add_speed > 0 && f.blown_flap_engage_rat > 0 && f.ENGN_propmode[0] != 3 &&
      blown_surface)
    v_aft += (double)a.blown_flap_add_speed * f.blown_flap_engage_rat * f.ENGN_thro[0];

  // f. Local speed and angle, with last sub-step's downwash.
  f.v_el[n][e][0] = (float)sqrt(v_up * v_up + v_aft * v_aft);
  f.alpha_el[n][e][0] = flow_angle((float)v_up, (float)v_aft) * (float)(1 / kDeg) + f.downwash_deg[n][e];
  f.del_dir[n][e][0] += f.alpha_el[n][e][0];

  // g. Incidence changes turn the element within its flow.
  if (fabs(f.foil_inc[n]) > 0.01) {
    f.alpha_el[n][e][0] += f.foil_inc[n];
    if (dump)
      fprintf(cyc, "   Alpha-inc from incidence-change=%7.2f deg to %7.2f.\n", f.foil_inc[n],
              f.alpha_el[n][e][0]);
  }
  if (fabs(f.elem_inc[n][e]) > 0.01) {
    f.alpha_el[n][e][0] += f.elem_inc[n][e];
    if (dump)
      fprintf(cyc, "   Alpha-inc from incidence-change=%7.2f deg to %7.2f.\n", f.elem_inc[n][e],
              f.alpha_el[n][e][0]);
  }

  // h. Control surfaces and flaps.
  float dA = 0, dCL = 0, dCD = 0, dCM = 0;
  wing_con_effects(n, e, &dA, &dCL, &dCD, &dCM);
  f.alpha_el[n][e][0] += dA;
  el = {x, y, z, dCL, dCD, dCM};
}

// i to k after the element's force (lift, drag, moment and its lift
// coefficient CL): the sums, tilted by the dihedral, and the wake.
[[gnu::always_inline]] static inline void wing_element_sums(int n, int e, const wing_part& w, const wing_el& el, float CL,
                              float lift, float drag, float moment)
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const int dump = set.cycout && cyc;
  const double sgn = w.sgn, gam = w.gam, sd = w.sd, cd = w.cd;
  const double x = el.x, y = el.y, z = el.z;
  (void)e;
  f.nrml_force[n] += lift;
  f.axil_force[n] += drag;
  addFaero(drag, (float)(-lift * sd), (float)(lift * cd), (float)x, (float)y, (float)z, n, e);
  f.M += (float)(moment * cd);
  f.N -= (float)(moment * sd);

  // k. The wake this part sheds; a stalled part's wake pulses.
  const double k = f.stalled[n] ? fabs(sin(10.0 * msc.totl_time)) : 1.0;
  stp.dwn_sum[n] += (float)(CL * a.spec_wash[n] / a.els[n] * k);

  if (dump) {
    fprintf(cyc, "   drag=%10.2f N aft, lift=%10.2f N on dihed=%7.2f deg (%s) for right=%10.2f N, "
                 "up=%10.2f N.\n\n",
            drag, lift, gam, (sgn < 0) ? "on left side" : "on right side", lift * sd, lift * cd);
    aeroforcerep();
  }
}

static void wing_element(int n, int e, const wing_part& w)
{
  wing_el el;
  wing_element_flow(n, e, w, el);
  float lift = 0, drag = 0, moment = 0;
  const float CL = F_el_force(el.dCL, el.dCD, el.dCM, &lift, &drag, &moment, n, e, 0);
  wing_element_sums(n, e, w, el, CL, lift, drag, moment);
}

// Downwash each wing and horizontal tail element meets in the next
// sub-step: the wakes of the parts it sits behind, turned by the dihedral
// difference.  The wake does not run ahead of a supersonic aircraft.
static void wing_downwash()
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  // A part that shed nothing (or is not there) adds nothing.
  int shed[10], n_shed = 0;
  for (int s = 8; s <= 17; s++)
    if (stp.dwn_sum[s] != 0) shed[n_shed++] = s;
  for (int n = 8; n <= 17; n++) {
    for (int e = 0; e < ACF_ELEMS; e++) f.downwash_deg[n][e] = 0;
    if (!(f.machno < 1)) continue;
    // Each shedding part s in turn, so every element sums its wakes in the
    // order of the parts; the turn between two parts is taken once.
    for (int i = 0; i < n_shed; i++) {
      const int s = shed[i];
      // Most rows are empty: tested a few words at a time.
      uint64_t words[(sizeof a.in_downwash[n][s] + 7) / 8] = {};
      memcpy(words, a.in_downwash[n][s], sizeof a.in_downwash[n][s]);
      uint64_t any = 0;
      for (uint64_t w : words) any |= w;
      if (!any) continue;   // no element of n sits in s's wake
      double turn = 0;
      bool have_turn = false;
      for (int e = 0; e < ACF_ELEMS; e++) {
        if (!a.in_downwash[n][s][e]) continue;
        if (!have_turn) {
          turn = cos((a.dihednow[s] - (double)a.dihednow[n]) * kDeg);
          have_turn = true;
        }
        f.downwash_deg[n][e] -= (float)(stp.dwn_sum[s] * turn);
      }
    }
  }
}

// Where along its span each part carries its dynamic pressure, and the lift
// multiplier that follows: a part loaded towards its tip works harder.
static void span_loading(const bool present[ACF_WING_PARTS])
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  for (int n = 0; n < ACF_WING_PARTS; n++) {
    if (!present[n]) continue;
    const int els = intlim(a.els[n], 0, ACF_ELEMS);
    if (els < 1) continue;
    const int blades = (n < 8) ? ACF_BLADE_POS : 1;
    for (int b = 0; b < blades; b++) {
      double sw = 0, swe = 0;
      for (int e = 0; e < els; e++) {
        const double w = ((double)f.v_el[n][e][b] + 0.001) * ((double)f.v_el[n][e][b] + 0.001);
        sw += w;
        swe += (e + 0.5) * w;
      }
      const double q = swe / (els * sw);
      const double mean_chord = (a.Croot[n] + (double)a.Ctip[n]) / 2;
      f.Q_centroid_loc[n][b] = (float)q;
      f.Q_centroid_MULT[n][b] =
          (mean_chord != 0) ? (float)(1 + (0.5 - q) * a.Ctip[n] / mean_chord) : 1.0f;
    }
  }
}

void flt_wings()
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  for (int n = 0; n < ACF_PARTS; n++) stp.dwn_sum[n] = 0;

  // Which parts are there holds for the whole stage: asked once.
  bool present[ACF_WING_PARTS];
  for (int n = 0; n < ACF_WING_PARTS; n++) present[n] = have_this_part(0, n) != 0;

  wash_discs();
  for (int n = 8; n < ACF_WING_PARTS; n++) {
    if (!present[n]) continue;
    const int els = intlim(a.els[n], 0, ACF_ELEMS);
    const double sgn = lat_sign(0, n);

    double gam = a.dihednow[n];
    if (n <= 15) gam += -sgn * f.wing_tilt_roll;   // roll tilt of wings 1 to 4
    float sgf, cgf;
    sincosf((float)(gam * kDeg), &sgf, &cgf);
    const double sg = sgf;
    const double sd = sgn * sg, cd = cgf;

    // Sideslip sweeps one wing further back and the other forward; a delta
    // (delta_fac 1) ignores its sweep.
    const double lam = a.sweepnow[n] + sgn * stp.beta_use * cd;
    const double c = cosf((float)(lam * kDeg));
    const double lo = (c < 1) ? c : 1, hi = (c < 1) ? 1 : c;
    double fac = c + (1 - c) * a.delta_fac[n];
    fac = (fac < lo) ? lo : (fac > hi) ? hi : fac;
    const double V = fabs(f.av * fac);

    float ssw, csw;
    sincosf((float)(a.sweepnow[n] * kDeg), &ssw, &csw);
    const wing_part w = {sgn, gam, sd, cd, sg, csw, ssw, V};
    el_part_begin(n);
    int e = 0;
    if (!(set.cycout && cyc)) {
      // Four elements' forces at a time; their sums in element order.
      for (; e + 4 <= els; e += 4) {
        wing_el el[4];
        float dcl[4], dcd[4], dcm[4], CL[4], lift[4], drag[4], moment[4];
        int stalled[4];
        for (int l = 0; l < 4; l++) {
          wing_element_flow(n, e + l, w, el[l]);
          dcl[l] = el[l].dCL;
          dcd[l] = el[l].dCD;
          dcm[l] = el[l].dCM;
        }
        F_el_force_span4(n, e, dcl, dcd, dcm, CL, lift, drag, moment, stalled);
        for (int l = 0; l < 4; l++) {
          flt[0].stalled[n] = stalled[l];
          wing_element_sums(n, e + l, w, el[l], CL[l], lift[l], drag[l], moment[l]);
        }
      }
    }
    for (; e < els; e++) wing_element(n, e, w);
    el_part_end();
  }

  wing_downwash();
  span_loading(present);
}
