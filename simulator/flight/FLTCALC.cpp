// FLTCALC.cpp -- the flight model's force build-up: element coefficients.
#include "FLTCALC.h"
#include "FLTCALC_v4.h"

#include <cmath>
#include <cstring>

#include "INLINE.h"
#include "KL_FOILS.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

static constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// ===========================================================================
// Element coefficients
// ===========================================================================
//
// The element path runs for every wing element and every blade element of
// every sub-step, so it works in single precision (the tables, the state
// and the results are all floats; nothing here gains from double).  What
// the elements of one part share within a stage (the tables to read, their
// zero-lift angles, the span places, the span-loading factors, the air, the
// ground effect and the ice) is gathered once by the stage that flies them
// (el_part_begin), or, outside such a stage, by each element for itself.

namespace {

constexpr float kPiF = 3.14159265f;

struct part_shared {
  int p;
  int n_els;                     // elements gathered (the stage's part: all it has)
  int n_tables;                  // distinct tables looked up, in the order root0, tip0, root1, tip1
  bool own_tip0, own_root1, own_tip1;
  const float* cl[4];
  const float* cd[4];
  const float* cm[4];
  float al0[4];                  // zero-lift angle of each looked-up table
  float al0_rj[AFL_SIDES][AFL_SETS];
  float re_lo[AFL_SIDES], re_hi[AFL_SIDES];
  float alpha_max;
  float turn_k[ACF_BLADE_POS];   // span-loading multiplier times the finite-wing factor
  float ind[ACF_BLADE_POS];      // pi e A times the held span-loading multiplier
  float clq[ACF_BLADE_POS], cmq[ACF_BLADE_POS];
  float CLge, CDge;
  float dfac;                    // quarter of the delta-wing factor
  float ice;
  float rho, half_rho, sound;
  bool subsonic;
  float span[ACF_ELEMS];         // each element's place along the span, 0..1
  float t[ACF_ELEMS];            // thickness ratio along the span
  float Mdd[ACF_ELEMS];          // drag-divergence Mach number along the span
  float slat[ACF_ELEMS];         // slat stretch; 1 without slats, which changes nothing
  float re_fac[ACF_ELEMS];       // Reynolds number in millions per m/s
  float AR;                      // the aspect ratio the sideslip leaves the part
};

part_shared none_yet()
{
  part_shared s{};
  s.p = -1;
  return s;
}
part_shared g_part = none_yet();   // the part of the stage in flight; p is -1 outside one

float zero_lift_angle(const airf_struct& t, int p, int r, int j)
{
  const float clM = t.clM[p][r][j];
  return (clM != 0) ? -t.clB[p][r][j] / clM : 0.0f;
}

// A wing or horizontal tail seen from the side works at the reciprocal
// aspect ratio.
float seen_aspect_ratio(const acft_struct& a, const flit_struct& f, int p)
{
  float A = a.AR[p];
  if (p >= 8 && p <= 17 && A > 0) {
    const float Ar = 1 / A;
    const float An = A + (Ar - A) * (1 - fabsf(f.cosbeta));
    const float lo = (A < Ar) ? A : Ar, hi = (A < Ar) ? Ar : A;
    A = (An < lo) ? lo : (An > hi) ? hi : An;
  }
  return A;
}

// Every element of the stage's part, or with only_el >= 0 only that one.
[[gnu::noinline]] void fill_part(part_shared& s, int p, int only_el)
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  const airf_struct& af = afl[0];
  s.own_tip0 = strncmp(a.Tafl0[p], a.Rafl0[p], ACF_NAME_LEN) != 0;
  s.own_root1 = strncmp(a.Rafl1[p], a.Rafl0[p], ACF_NAME_LEN) != 0;
  s.own_tip1 = strncmp(a.Tafl1[p], a.Tafl0[p], ACF_NAME_LEN) != 0;
  for (int r = 0; r < AFL_SIDES; r++)
    for (int j = 0; j < AFL_SETS; j++) s.al0_rj[r][j] = zero_lift_angle(af, p, r, j);
  s.n_tables = 0;
  const bool own[4] = {true, s.own_tip0, s.own_root1, s.own_tip1};
  const int side[4] = {0, 1, 0, 1}, set_of[4] = {0, 0, 1, 1};
  for (int n = 0; n < 4; n++) {
    if (!own[n]) continue;
    const int r = side[n], j = set_of[n];
    s.cl[s.n_tables] = af.cl[p][r][j];
    s.cd[s.n_tables] = af.cd[p][r][j];
    s.cm[s.n_tables] = af.cm[p][r][j];
    s.al0[s.n_tables] = s.al0_rj[r][j];
    s.n_tables++;
  }
  for (int r = 0; r < AFL_SIDES; r++) {
    s.re_lo[r] = af.re_num[p][r][0];
    s.re_hi[r] = af.re_num[p][r][1];
  }
  s.alpha_max = a.alpha_max[p];
  s.AR = seen_aspect_ratio(a, f, p);
  for (int k = 0; k < ACF_BLADE_POS; k++) {
    const float q = f.Q_centroid_MULT[p][k];
    s.turn_k[k] = q * a.al_D_al0[p];
    s.ind[k] = kPiF * a.e[p] * s.AR * fltlim(q, 0.5f, 2.0f);
    s.clq[k] = a.cl_D_cl0[p] * q;
    s.cmq[k] = a.cm_D_cm0[p] * q;
  }
  s.CLge = f.CL_grndeffect[p];
  s.CDge = f.CD_grndeffect[p];
  s.dfac = a.delta_fac[p] * 0.25f;
  s.ice = f.frm_ice;
  s.rho = atm.rho;
  s.half_rho = 0.5f * atm.rho;
  s.sound = fltmax2(atm.a, 1.0f);   // no air data yet: never a division by zero
  s.subsonic = f.machno < 1.0f;
  const float t0 = af.t_rat[p][0][0], t1 = af.t_rat[p][1][0];
  const float m0 = af.mach_div[p][0][0], m1 = af.mach_div[p][1][0];
  const float slat = 1 + (a.slat_effect[p] - 1) * f.slatrat;
  const float re_per_chord = (con.muair > 0) ? atm.rho / con.muair * 1e-6f : 0.0f;
  const float per_el = (a.els[p] > 0) ? 1.0f / a.els[p] : 0.0f;
  s.n_els = only_el >= 0 ? only_el + 1 : intlim(a.els[p], 0, ACF_ELEMS);
  for (int e = (only_el >= 0) ? only_el : 0; e < s.n_els; e++) {
    const float w = (a.els[p] > 0) ? (e + 0.5f) * per_el : 0.5f;
    s.span[e] = w;
    s.t[e] = t0 + (t1 - t0) * w;
    s.Mdd[e] = m0 + (m1 - m0) * w;
    s.slat[e] = (a.slat[p][e] != 0) ? slat : 1.0f;
    s.re_fac[e] = re_per_chord * a.mac[p][e];
  }
  s.p = p;
}

// The part's shared values: the stage's, or gathered into `scratch` by an
// element flown on its own.
[[gnu::always_inline]] inline const part_shared& shared_for(int p, int e, part_shared& scratch)
{
  if (g_part.p == p && e >= 0 && e < g_part.n_els) return g_part;
  fill_part(scratch, p, (e >= 0 && e < ACF_ELEMS) ? e : 0);
  return scratch;
}

}  // namespace

// ---------------------------------------------------------------------------
// Four elements at a time
// ---------------------------------------------------------------------------
//
// The coefficients and forces are worked for four lanes at once: the four
// blade positions of a propeller ring, four neighbouring wing elements, or
// one element in every lane.

namespace {

using namespace fm4;

// The table row position of a degrees: one row a degree beyond +-20, ten
// rows a degree within; no angle at all reads the zero-angle row rather
// than beyond the table.
inline v4 v4_row_pos(v4 a)
{
  const v4 rA = v4_clamp(a + 180, v4_of(0), v4_of(160));
  const v4 rB = v4_clamp((a + 20) * 10 + 160, v4_of(160), v4_of(560));
  const v4 rC = v4_clamp((a - 20) + 560, v4_of(560), v4_of(719));
  const v4 r = v4_sel(a < -20, rA, v4_sel(a < 20, rB, rC));
  return v4_sel(a != a, v4_of(360), r);
}

// One table at the lanes' angles of attack x: the finite-wing angle near
// the attached range, back to the geometric angle by 90 degrees, where the
// wing is a plate whatever its span; the slat stretch (1 without slats);
// ab_out gets the angle read, for the stall test.
[[gnu::always_inline]] inline void lane_table(v4 x, float al0, v4 turn_k, v4 slat, const float* tl, const float* td,
                const float* tm, v4 out[3], v4* ab_out)
{
  const v4 turn = turn_k * (x - al0);
  const v4 ae = al0 + turn / slat;
  v4 ab = ae + (x - ae) * (v4_abs(x) - 20) * (1.0f / 70);
  const v4i below = x < ae;
  const v4 lo = v4_sel(below, x, ae), hi = v4_sel(below, ae, x);
  ab = v4_sel(ab < lo, lo, v4_sel(ab > hi, hi, ab));

  const v4 r = v4_row_pos(ab);
  const v4i iv = __builtin_convertvector(r, v4i);   // truncation, as (int) does
  v4 w = r - __builtin_convertvector(iv, v4);
  int i[4];
  memcpy(i, &iv, sizeof i);
  for (int l = 0; l < 4; l++)
    if (i[l] > AFL_SAMPLES - 2) {
      i[l] = AFL_SAMPLES - 2;
      w[l] = 1;
    }
  const v4 u = 1 - w;
  const v4 l0 = {tl[i[0]], tl[i[1]], tl[i[2]], tl[i[3]]};
  const v4 l1 = {tl[i[0] + 1], tl[i[1] + 1], tl[i[2] + 1], tl[i[3] + 1]};
  const v4 d0 = {td[i[0]], td[i[1]], td[i[2]], td[i[3]]};
  const v4 d1 = {td[i[0] + 1], td[i[1] + 1], td[i[2] + 1], td[i[3] + 1]};
  const v4 m0 = {tm[i[0]], tm[i[1]], tm[i[2]], tm[i[3]]};
  const v4 m1 = {tm[i[0] + 1], tm[i[1] + 1], tm[i[2] + 1], tm[i[3] + 1]};
  out[0] = (l0 * u + l1 * w) * slat;
  out[1] = d0 * u + d1 * w;
  out[2] = m0 * u + m1 * w;
  *ab_out = ab;
}

inline v4 lane_re_weight(float lo_re, float hi_re, v4 re)
{
  if (lo_re == hi_re) return v4_of(0.5f);
  const v4 x = v4_clamp(re, v4_of(lo_re), v4_of(hi_re));
  return (x - lo_re) / (hi_re - lo_re);
}

// Four elements of one part: each lane its own element and blade position.
struct lanes {
  v4 x, v;                      // angle of attack, local speed
  v4 slat, turn_k, ind, clq, cmq;
  v4 Mdd, re_fac, span, S, mac;
  v4 dcl, dcd, dcm;
  v4 c_dl, s_dl;                // the flow direction
};

// Below Mach 1 (M the lanes' Mach numbers): the four tables blended by span
// and Reynolds number, then corrected for aspect ratio, span loading,
// ground effect, compressibility and ice; c gets cl, cd, cm, stalled 1 in
// the lanes past the stall of their last table.
[[gnu::always_inline]] inline void lane_coefficients(const part_shared& s, const lanes& in, v4 M,
                                                     v4 c_out[3], v4* stalled)
{
  const v4 Ml = v4_clamp(M, v4_of(0.0f), v4_of(0.8f));

  // The four tables; a file named twice is looked up once.
  v4 c[4][3];
  v4 ab = v4_of(0);
  for (int n = 0; n < s.n_tables; n++)
    lane_table(in.x, s.al0[n], in.turn_k, in.slat, s.cl[n], s.cd[n], s.cm[n], c[n], &ab);
  *stalled = v4_sel(s.alpha_max * in.slat < ab, v4_of(1), v4_of(0));

  v4 cv[3];
  if (s.n_tables == 1) {
    for (int n = 0; n < 3; n++) cv[n] = c[0][n];
  } else {
    // Which looked-up table stands for root and tip of each set.
    const int n_tip0 = s.own_tip0 ? 1 : 0;
    const int n_root1 = s.own_root1 ? n_tip0 + 1 : 0;
    const int n_tip1 = s.own_tip1 ? (s.own_root1 ? n_root1 : n_tip0) + 1 : n_tip0;
    v4 re = in.re_fac * in.v;
    re = v4_sel(re == re, re, v4_of(0));
    const v4 w_root = lane_re_weight(s.re_lo[0], s.re_hi[0], re);
    const v4 w_tip = lane_re_weight(s.re_lo[1], s.re_hi[1], re);
    for (int n = 0; n < 3; n++) {
      const v4 root = c[0][n] + (c[n_root1][n] - c[0][n]) * w_root;
      const v4 tip = c[n_tip0][n] + (c[n_tip1][n] - c[n_tip0][n]) * w_tip;
      cv[n] = root + (tip - root) * in.span;
    }
  }
  v4 l = cv[0] + in.dcl, d = cv[1] + in.dcd, m = cv[2] + in.dcm;

  // A part without span efficiency or aspect ratio has no induced drag.
  d = v4_sel(in.ind > 0, d + l * l / in.ind, d);

  l *= in.clq;
  m *= in.cmq;

  const v4i up = l > 0;
  l = v4_sel(up, l * s.CLge, l);
  d = v4_sel(up, d * s.CDge, d);

  const v4 pg = 1 / v4_sqrt(1 - Ml * Ml);
  l *= pg;
  m *= pg;

  const v4 Md = in.Mdd - 0.2f * v4_abs(l);
  d = v4_sel(Ml > Md, d + 2.5f * (Ml - Md) * (Ml - Md), d);

  m -= l * s.dfac;

  if (s.ice > 0) {
    l /= 0.5f * s.ice + 1;
    d *= 4.0f * s.ice + 1;
  }
  c_out[0] = l;
  c_out[1] = d;
  c_out[2] = m;
}

// The coefficients c turned from each element's own flow into lift and
// drag by its flow direction and scaled by its dynamic pressure.
[[gnu::always_inline]] inline void lane_forces(const part_shared& s, const lanes& in,
                                               const v4 c[3], v4* lift, v4* drag, v4* moment)
{
  const v4 CLr = c[0] * in.c_dl + c[1] * in.s_dl;
  const v4 CDr = c[1] * in.c_dl - c[0] * in.s_dl;
  const v4 qS = in.S * in.v * in.v * s.half_rho;
  *lift = CLr * qS;
  *drag = CDr * qS;
  *moment = c[2] * qS * in.mac;
}

// Element e at blade position k in every lane.
lanes one_element(const part_shared& s, int e, int k, float dcl, float dcd, float dcm,
                  float cos_dl, float sin_dl, float Mdd)
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  const int p = s.p;
  lanes in;
  in.x = v4_of(f.alpha_el[p][e][k]);
  in.v = v4_of(f.v_el[p][e][k]);
  in.slat = v4_of(s.slat[e]);
  in.turn_k = v4_of(s.turn_k[k]);
  in.ind = v4_of(s.ind[k]);
  in.clq = v4_of(s.clq[k]);
  in.cmq = v4_of(s.cmq[k]);
  in.Mdd = v4_of(Mdd);
  in.re_fac = v4_of(s.re_fac[e]);
  in.span = v4_of(s.span[e]);
  in.S = v4_of(a.s[p][e]);
  in.mac = v4_of(a.mac[p][e]);
  in.dcl = v4_of(dcl);
  in.dcd = v4_of(dcd);
  in.dcm = v4_of(dcm);
  in.c_dl = v4_of(cos_dl);
  in.s_dl = v4_of(sin_dl);
  return in;
}

// One element's subsonic coefficients at Mach number M, with its lines.
void coefficients(const part_shared& s, float M, float Mdd, float dcl, float dcd, float dcm,
                  float* cl, float* cd, float* cm, int e, int k)
{
  const lanes in = one_element(s, e, k, dcl, dcd, dcm, 1, 0, Mdd);
  v4 c[3], stalled;
  lane_coefficients(s, in, v4_of(M), c, &stalled);
  flt[0].stalled[s.p] = stalled[0] != 0 ? 1 : 0;
  *cl = c[0][0];
  *cd = c[1][0];
  *cm = c[2][0];
  if (set.cycout && cyc)
    fprintf(cyc, "   FINAL LOCAL-VELOCITY COEFFICIENTS: cl=%10.5f, cd=%10.5f, cm=%10.5f.\n", *cl,
            *cd, *cm);
}

// One element's force, with its lines; returns its lift coefficient.
float el_force(const part_shared& s, float dcl, float dcd, float dcm, float cos_dl, float sin_dl,
               float* lift, float* drag, float* moment, int e, int k)
{
  const acft_struct& a = pln[0];
  const int p = s.p;
  const float v = flt[0].v_el[p][e][k];
  const float Mel = v / s.sound;

  float cl, cd, cm;
  if (s.subsonic)
    coefficients(s, Mel, s.Mdd[e], dcl, dcd, dcm, &cl, &cd, &cm, e, k);
  else
    Fco_supersonic(s.t[e], Mel, dcl, dcd, dcm, &cl, &cd, &cm, p, e, k);

  const lanes in = one_element(s, e, k, dcl, dcd, dcm, cos_dl, sin_dl, s.Mdd[e]);
  const v4 c[3] = {v4_of(cl), v4_of(cd), v4_of(cm)};
  v4 l, d, m;
  lane_forces(s, in, c, &l, &d, &m);
  *lift = l[0];
  *drag = d[0];
  *moment = m[0];

  if (set.cycout && cyc) {
    const float CLr = cl * cos_dl + cd * sin_dl;
    const float CDr = cd * cos_dl - cl * sin_dl;
    fprintf(cyc, "   force=coeff*S*V*V*rho/2.0\n");
    fprintf(cyc, "   lift=%10.5f* %7.2f* sqr(%7.2f) * %7.4f / 2          =%10.2f N.\n", CLr,
            a.s[p][e], v, s.rho, *lift);
    fprintf(cyc, "   drag=%10.5f* %7.2f* sqr(%7.2f) * %7.4f / 2          =%10.2f N.\n", CDr,
            a.s[p][e], v, s.rho, *drag);
    fprintf(cyc, "   momt=%10.5f* %7.2f* sqr(%7.2f) * %7.4f / 2 * %7.2f=%10.2f N-m.\n\n", cm,
            a.s[p][e], v, s.rho, a.mac[p][e], *moment);
  }
  return cl;
}

void ring_force(const part_shared& s, int e, const float cos_dl[ACF_BLADE_POS],
                const float sin_dl[ACF_BLADE_POS], float lift[ACF_BLADE_POS],
                float drag[ACF_BLADE_POS], float moment[ACF_BLADE_POS])
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const int p = s.p;
  lanes in;
  in.x = v4_load(f.alpha_el[p][e]);
  in.v = v4_load(f.v_el[p][e]);
  in.slat = v4_of(s.slat[e]);
  in.turn_k = v4_load(s.turn_k);
  in.ind = v4_load(s.ind);
  in.clq = v4_load(s.clq);
  in.cmq = v4_load(s.cmq);
  in.Mdd = v4_of(s.Mdd[e]);
  in.re_fac = v4_of(s.re_fac[e]);
  in.span = v4_of(s.span[e]);
  in.S = v4_of(a.s[p][e]);
  in.mac = v4_of(a.mac[p][e]);
  in.dcl = in.dcd = in.dcm = v4_of(0);
  in.c_dl = v4_load(cos_dl);
  in.s_dl = v4_load(sin_dl);
  v4 c[3], l, d, m, st;
  lane_coefficients(s, in, in.v / s.sound, c, &st);
  lane_forces(s, in, c, &l, &d, &m);
  f.stalled[p] = st[3] != 0 ? 1 : 0;
  v4_store(lift, l);
  v4_store(drag, d);
  v4_store(moment, m);
}

}  // namespace

void F_el_force_ring(const float cos_dl[ACF_BLADE_POS], const float sin_dl[ACF_BLADE_POS],
                     float lift[ACF_BLADE_POS], float drag[ACF_BLADE_POS],
                     float moment[ACF_BLADE_POS], int p, int e)
{
  part_shared scratch;
  const part_shared& s = shared_for(p, e, scratch);
  if (s.subsonic && !(set.cycout && cyc)) {
    ring_force(s, e, cos_dl, sin_dl, lift, drag, moment);
    return;
  }
  // The dump writes each position's lines in turn; the supersonic path has
  // no lanes.
  for (int k = 0; k < ACF_BLADE_POS; k++)
    el_force(s, 0, 0, 0, cos_dl[k], sin_dl[k], &lift[k], &drag[k], &moment[k], e, k);
}

void F_el_force_span4(int p, int e0, const float dcl[4], const float dcd[4], const float dcm[4],
                      float cl[4], float lift[4], float drag[4], float moment[4], int stalled[4])
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const bool staged = g_part.p == p && e0 >= 0 && e0 + 4 <= g_part.n_els;
  if (!staged || !g_part.subsonic || (set.cycout && cyc)) {
    for (int l = 0; l < 4; l++) {
      cl[l] = F_el_force(dcl[l], dcd[l], dcm[l], &lift[l], &drag[l], &moment[l], p, e0 + l, 0);
      stalled[l] = f.stalled[p];
    }
    return;
  }
  const part_shared& s = g_part;
  lanes in;
  float c_dl[4], s_dl[4];
  for (int l = 0; l < 4; l++) {
    const int e = e0 + l;
    in.x[l] = f.alpha_el[p][e][0];
    in.v[l] = f.v_el[p][e][0];
    in.S[l] = a.s[p][e];
    in.mac[l] = a.mac[p][e];
    sincosf(f.del_dir[p][e][0] * (float)kDegToRad, &s_dl[l], &c_dl[l]);
  }
  in.slat = v4_load(&s.slat[e0]);
  in.turn_k = v4_of(s.turn_k[0]);
  in.ind = v4_of(s.ind[0]);
  in.clq = v4_of(s.clq[0]);
  in.cmq = v4_of(s.cmq[0]);
  in.Mdd = v4_load(&s.Mdd[e0]);
  in.re_fac = v4_load(&s.re_fac[e0]);
  in.span = v4_load(&s.span[e0]);
  in.dcl = v4_load(dcl);
  in.dcd = v4_load(dcd);
  in.dcm = v4_load(dcm);
  in.c_dl = v4_load(c_dl);
  in.s_dl = v4_load(s_dl);
  v4 c[3], l, d, m, st;
  lane_coefficients(s, in, in.v / s.sound, c, &st);
  lane_forces(s, in, c, &l, &d, &m);
  v4_store(cl, c[0]);
  v4_store(lift, l);
  v4_store(drag, d);
  v4_store(moment, m);
  for (int k = 0; k < 4; k++) stalled[k] = st[k] != 0 ? 1 : 0;
  f.stalled[p] = stalled[3];
}

void el_part_begin(int p)
{
  g_part.p = -1;
  if (p < 0 || p >= ACF_PARTS) return;
  fill_part(g_part, p, -1);
}

void el_part_end() { g_part.p = -1; }

void subsonic_co_lookup(float alpha, float* cl, float* cd, float* cm, int p, int r, int j, int e,
                        int k)
{
  const airf_struct& t = afl[0];
  part_shared scratch;
  const part_shared& s = shared_for(p, e, scratch);
  const float al0 = (r >= 0 && r < AFL_SIDES && j >= 0 && j < AFL_SETS)
                        ? s.al0_rj[r][j]
                        : zero_lift_angle(t, p, r, j);
  v4 out[3], ab;
  lane_table(v4_of(alpha), al0, v4_of(s.turn_k[k]), v4_of(s.slat[e]), t.cl[p][r][j],
             t.cd[p][r][j], t.cm[p][r][j], out, &ab);
  *cl = out[0][0];
  *cd = out[1][0];
  *cm = out[2][0];
  flt[0].stalled[p] = (s.alpha_max * s.slat[e] < ab[0]) ? 1 : 0;
}

void Fco_subsonic(float t, float Mdd, float M, float dcl, float dcd, float dcm, float* cl, float* cd,
                  float* cm, int p, int e, int k)
{
  (void)t;
  part_shared scratch;
  coefficients(shared_for(p, e, scratch), M, Mdd, dcl, dcd, dcm, cl, cd, cm, e, k);
}

void Fco_supersonic(float t, float M, float dcl, float dcd, float dcm, float* cl, float* cd,
                    float* cm, int p, int e, int k)
{
  const double Ml = fltlim(M, 1.1f, 3.0f);
  const double w = atan((double)t) / kDegToRad;
  const double alpha = flt[0].alpha_el[p][e][k];
  const double panels[4] = {alpha - w, alpha + w, alpha + w, alpha - w};
  const double root = sqrt(Ml * Ml - 1);
  double l = 0, d = 0;
  for (double ang : panels) {
    const double th = ang * kDegToRad;
    const double P = 2 * th / root;
    l += 0.5 * P * cos(th);
    d += 0.5 * P * sin(th);
  }
  d += 0.0046;   // skin friction
  const double m = -0.24 * l;
  *cl = (float)(l + dcl);
  *cd = (float)(d + dcd);
  *cm = (float)(m + dcm);
}
float F_el_force(float dcl, float dcd, float dcm, float* lift, float* drag, float* moment, int p,
                 int e, int k)
{
  float sn, c;
  sincosf(flt[0].del_dir[p][e][k] * (float)kDegToRad, &sn, &c);
  part_shared scratch;
  return el_force(shared_for(p, e, scratch), dcl, dcd, dcm, c, sn, lift, drag, moment, e, k);
}

float F_el_force_dir(float dcl, float dcd, float dcm, float cos_dl, float sin_dl, float* lift,
                     float* drag, float* moment, int p, int e, int k)
{
  part_shared scratch;
  return el_force(shared_for(p, e, scratch), dcl, dcd, dcm, cos_dl, sin_dl, lift, drag, moment, e,
                  k);
}
