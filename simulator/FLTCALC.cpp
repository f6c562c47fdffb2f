// FLTCALC.cpp -- the flight model's force build-up: element coefficients.
#include "FLTCALC.h"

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

// What every element of one part shares within a stage, found once by the
// stage that flies them (el_part_begin) or, outside such a stage, at every
// element: which of the part's four tables are files of their own, each
// table's zero-lift angle, each element's place along the span, and the
// aspect ratio the sideslip leaves the part.
static int g_named_part = -1;
static bool g_own_tip0, g_own_root1, g_own_tip1;
static double g_al0[AFL_SIDES][AFL_SETS];
static double g_span[ACF_ELEMS];
static double g_AR;

static void own_tables(const acft_struct& a, int p, bool* tip0, bool* root1, bool* tip1)
{
  *tip0 = strncmp(a.Tafl0[p], a.Rafl0[p], ACF_NAME_LEN) != 0;
  *root1 = strncmp(a.Rafl1[p], a.Rafl0[p], ACF_NAME_LEN) != 0;
  *tip1 = strncmp(a.Tafl1[p], a.Tafl0[p], ACF_NAME_LEN) != 0;
}

static double zero_lift_angle(const airf_struct& t, int p, int r, int j)
{
  const double clM = t.clM[p][r][j];
  return (clM != 0) ? -t.clB[p][r][j] / clM : 0;
}

static double span_place(const acft_struct& a, int p, int e)
{
  return (a.els[p] > 0) ? (e + 0.5) / a.els[p] : 0.5;
}

// A wing or horizontal tail seen from the side works at the reciprocal
// aspect ratio.
static double seen_aspect_ratio(const acft_struct& a, const flit_struct& f, int p)
{
  double A = a.AR[p];
  if (p >= 8 && p <= 17 && A > 0) {
    const double Ar = 1 / A;
    double An = A + (Ar - A) * (1 - fabs((double)f.cosbeta));
    const double lo = (A < Ar) ? A : Ar, hi = (A < Ar) ? Ar : A;
    A = (An < lo) ? lo : (An > hi) ? hi : An;
  }
  return A;
}

static bool part_ready(int p, int e) { return g_named_part == p && e >= 0 && e < ACF_ELEMS; }

void el_part_begin(int p)
{
  g_named_part = -1;
  if (p < 0 || p >= ACF_PARTS) return;
  const acft_struct& a = pln[0];
  own_tables(a, p, &g_own_tip0, &g_own_root1, &g_own_tip1);
  for (int r = 0; r < AFL_SIDES; r++)
    for (int j = 0; j < AFL_SETS; j++) g_al0[r][j] = zero_lift_angle(afl[0], p, r, j);
  for (int e = 0; e < ACF_ELEMS; e++) g_span[e] = span_place(a, p, e);
  g_AR = seen_aspect_ratio(a, flt[0], p);
  g_named_part = p;
}

void el_part_end() { g_named_part = -1; }

void subsonic_co_lookup(float alpha, float* cl, float* cd, float* cm, int p, int r, int j, int e,
                        int k)
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const airf_struct& t = afl[0];

  const double slat = a.slat[p][e] ? 1 + ((double)a.slat_effect[p] - 1) * f.slatrat : 1;
  const double al0 = (part_ready(p, e) && r >= 0 && r < AFL_SIDES && j >= 0 && j < AFL_SETS)
                         ? g_al0[r][j]
                         : zero_lift_angle(t, p, r, j);
  const double x = alpha;

  // The finite-wing angle near the attached range, back to the geometric
  // angle by 90 degrees, where the wing is a plate whatever its span.
  // Without slats the stretch is 1, and the division is left out.
  const double turn = (double)f.Q_centroid_MULT[p][k] * a.al_D_al0[p] * (x - al0);
  const double ae = al0 + (a.slat[p][e] ? turn / slat : turn);
  double ab = ae + (x - ae) * (fabs(x) - 20) / 70;
  const double lo = (x < ae) ? x : ae, hi = (x < ae) ? ae : x;
  ab = (ab < lo) ? lo : (ab > hi) ? hi : ab;

  // One row position serves the three tables.
  int i;
  double w;
  afl_row_split(afl_row_pos((float)ab), &i, &w);
  const float* tl = t.cl[p][r][j];
  const float* td = t.cd[p][r][j];
  const float* tm = t.cm[p][r][j];
  *cl = (float)(tl[i] * (1 - w) + tl[i + 1] * w);
  *cd = (float)(td[i] * (1 - w) + td[i + 1] * w);
  *cm = (float)(tm[i] * (1 - w) + tm[i + 1] * w);
  if (a.slat[p][e]) *cl = (float)(*cl * slat);
  f.stalled[p] = ((double)a.alpha_max[p] * slat < ab) ? 1 : 0;
}

// The Reynolds-number blend of one end of the part: the weight of the
// high-Reynolds-number set at the element's Reynolds number re, taken once
// for the three coefficients, or the mean of the two where both sets stand
// at one Reynolds number.
struct re_weight {
  bool mean;
  double w;
};
static re_weight re_weight_at(float lo_re, float hi_re, float re)
{
  if (lo_re == hi_re) return {true, 0};
  const float x = fltlim(re, lo_re, hi_re);
  return {false, ((double)x - lo_re) / ((double)hi_re - lo_re)};
}
static float re_blend(float low, float high, const re_weight& b)
{
  if (b.mean) return 0.5f * (low + high);
  return (float)(low + (high - low) * b.w);
}

void Fco_subsonic(float t, float Mdd, float M, float dcl, float dcd, float dcm, float* cl, float* cd,
                  float* cm, int p, int e, int k)
{
  (void)t;
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  const airf_struct& af = afl[0];
  const double Ml = fltlim(M, 0.0f, 0.8f);
  const float alpha = f.alpha_el[p][e][k];

  // The four tables; a file named twice is looked up once.
  bool own_tip0, own_root1, own_tip1;
  if (g_named_part == p) {
    own_tip0 = g_own_tip0;
    own_root1 = g_own_root1;
    own_tip1 = g_own_tip1;
  } else {
    own_tables(a, p, &own_tip0, &own_root1, &own_tip1);
  }
  float c[2][2][3];   // [root/tip][Reynolds set][cl, cd, cm]
  subsonic_co_lookup(alpha, &c[0][0][0], &c[0][0][1], &c[0][0][2], p, 0, 0, e, k);
  if (own_tip0)
    subsonic_co_lookup(alpha, &c[1][0][0], &c[1][0][1], &c[1][0][2], p, 1, 0, e, k);
  else
    memcpy(c[1][0], c[0][0], sizeof c[0][0]);
  if (own_root1)
    subsonic_co_lookup(alpha, &c[0][1][0], &c[0][1][1], &c[0][1][2], p, 0, 1, e, k);
  else
    memcpy(c[0][1], c[0][0], sizeof c[0][0]);
  if (own_tip1)
    subsonic_co_lookup(alpha, &c[1][1][0], &c[1][1][1], &c[1][1][2], p, 1, 1, e, k);
  else
    memcpy(c[1][1], c[1][0], sizeof c[1][0]);

  // Reynolds number of the element, millions.
  double re = (double)atm.rho * f.v_el[p][e][k] * a.mac[p][e];
  re = (con.muair > 0) ? re / con.muair / 1000000.0 : 0;
  if (!(re == re)) re = 0;

  double v[3];
  const bool ready = part_ready(p, e);
  const double span = ready ? g_span[e] : span_place(a, p, e);
  const re_weight at_root = re_weight_at(af.re_num[p][0][0], af.re_num[p][0][1], (float)re);
  const re_weight at_tip = re_weight_at(af.re_num[p][1][0], af.re_num[p][1][1], (float)re);
  for (int n = 0; n < 3; n++) {
    const double root = re_blend(c[0][0][n], c[0][1][n], at_root);
    const double tip = re_blend(c[1][0][n], c[1][1][n], at_tip);
    v[n] = root + (tip - root) * span;
  }
  double l = v[0] + dcl, d = v[1] + dcd, m = v[2] + dcm;

  const double A = ready ? g_AR : seen_aspect_ratio(a, f, p);
  const double qm = fltlim(f.Q_centroid_MULT[p][k], 0.5f, 2.0f);
  const double ind = 3.14159265358979323846 * a.e[p] * A * qm;
  if (ind > 0) d += l * l / ind;   // a part without span efficiency or aspect ratio has no induced drag

  l *= (double)a.cl_D_cl0[p] * f.Q_centroid_MULT[p][k];
  m *= (double)a.cm_D_cm0[p] * f.Q_centroid_MULT[p][k];

  if (l > 0) {
    l *= f.CL_grndeffect[p];
    d *= f.CD_grndeffect[p];
  }

  const double pg = 1 / sqrt(1 - Ml * Ml);
  l *= pg;
  m *= pg;

  const double Md = Mdd - 0.2 * fabs(l);
  if (Ml > Md) d += 2.5 * (Ml - Md) * (Ml - Md);

  m -= l * a.delta_fac[p] * 0.25;

  if (f.frm_ice > 0) {
    l /= 0.5 * f.frm_ice + 1;
    d *= 4.0 * f.frm_ice + 1;
  }

  *cl = (float)l;
  *cd = (float)d;
  *cm = (float)m;
  if (set.cycout && cyc)
    fprintf(cyc, "   FINAL LOCAL-VELOCITY COEFFICIENTS: cl=%10.5f, cd=%10.5f, cm=%10.5f.\n", *cl,
            *cd, *cm);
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
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  const airf_struct& af = afl[0];
  const float v = f.v_el[p][e][k];
  const float sound = fltmax2(atm.a, 1.0f);   // no air data yet: never a division by zero
  const float Mel = v / sound;

  const double span = part_ready(p, e) ? g_span[e] : span_place(a, p, e);
  const float t = (float)(af.t_rat[p][0][0] + (af.t_rat[p][1][0] - af.t_rat[p][0][0]) * span);
  const float Mdd =
      (float)(af.mach_div[p][0][0] + (af.mach_div[p][1][0] - af.mach_div[p][0][0]) * span);

  float cl, cd, cm;
  if (f.machno < 1.0f)
    Fco_subsonic(t, Mdd, Mel, dcl, dcd, dcm, &cl, &cd, &cm, p, e, k);
  else
    Fco_supersonic(t, Mel, dcl, dcd, dcm, &cl, &cd, &cm, p, e, k);

  const double dl = f.del_dir[p][e][k] * kDegToRad;
  const double CLr = cl * cos(dl) + cd * sin(dl);
  const double CDr = cd * cos(dl) - cl * sin(dl);
  const double qS = (double)a.s[p][e] * v * v * atm.rho * 0.5;
  *lift = (float)(CLr * qS);
  *drag = (float)(CDr * qS);
  *moment = (float)(cm * qS * a.mac[p][e]);

  if (set.cycout && cyc) {
    fprintf(cyc, "   force=coeff*S*V*V*rho/2.0\n");
    fprintf(cyc, "   lift=%10.5f* %7.2f* sqr(%7.2f) * %7.4f / 2          =%10.2f N.\n", CLr,
            a.s[p][e], v, atm.rho, *lift);
    fprintf(cyc, "   drag=%10.5f* %7.2f* sqr(%7.2f) * %7.4f / 2          =%10.2f N.\n", CDr,
            a.s[p][e], v, atm.rho, *drag);
    fprintf(cyc, "   momt=%10.5f* %7.2f* sqr(%7.2f) * %7.4f / 2 * %7.2f=%10.2f N-m.\n\n", cm,
            a.s[p][e], v, atm.rho, a.mac[p][e], *moment);
  }
  return cl;
}
