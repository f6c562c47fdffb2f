// FLTCALC_body.cpp -- body aerodynamics, landing-gear drag, speed brakes and
// chutes of the sub-step.
//
// Each present body (36..51) gets one drag, side and lift force at its
// aerodynamic centre from the air it meets, propeller wash included: simple
// laws with a compressibility correction below Mach 1, a surface-panel sum
// over its cross-sections from Mach 1 up.  Extended gear, fuselage speed
// brakes and a drag chute add parasite drag straight along the flight path.
// Works on slot 0 only, allocates nothing.
#include <cmath>
#include <cstdio>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

static constexpr double kPi = 3.14159265358979323846;
static constexpr double kDeg = kPi / 180.0;   // radians per degree

static double clampd(double v, double lo, double hi) { return (v < lo) ? lo : (v > hi) ? hi : v; }

// ===========================================================================
// Bodies
// ===========================================================================

// Panel sum of a body in supersonic flow: each quadrilateral between two
// neighbouring points of two neighbouring stations is a wedge at its angle to
// the flow.  ha, hb are half the angle of attack and sideslip, radians.
static void body_supersonic(int n, double Mb, double ha, double hb, double* CLv, double* CLs,
                            double* cd)
{
  const acft_struct& a = pln[0];
  const int stations = (n >= 47) ? 8 : 12;
  const int points = (n >= 47) ? 10 : 18;
  const double Mc = clampd(Mb, 1.1, 3.0);
  const double K = 2 / sqrt(Mc * Mc - 1);
  double lv = 0, ls = 0, d = 0, area = 0;
  for (int i = 0; i + 1 < stations; i++)
    for (int j = 0; j + 1 < points; j++) {
      const float* X0 = a.body_X[n][i];
      const float* X1 = a.body_X[n][i + 1];
      const float* Y0 = a.body_Y[n][i];
      const float* Y1 = a.body_Y[n][i + 1];
      const float* Z0 = a.body_Z[n][i];
      const float* Z1 = a.body_Z[n][i + 1];
      const double wx = (double)X0[j + 1] - X0[j], wy = (double)Y0[j + 1] - Y0[j];
      const double w = sqrt(wx * wx + wy * wy);
      const double dx = (((double)X1[j] - X0[j]) + ((double)X1[j + 1] - X0[j + 1])) / 2;
      const double dy = (((double)Y1[j] - Y0[j]) + ((double)Y1[j + 1] - Y0[j + 1])) / 2;
      const double dz = (((double)Z1[j] - Z0[j]) + ((double)Z1[j + 1] - Z0[j + 1])) / 2;
      const double L = clampd(dz, 0.001, 9.9e9);
      const double ty = ha - atan(dy / L), tx = hb - atan(dx / L);
      const double tp = sqrt(tx * tx + ty * ty);
      const double pa = w * L;
      area += pa;
      lv += ty * K * cos(ty) * pa / 2;
      ls += tx * K * cos(tx) * pa / 2;
      d += tp * K * sin(tp) * pa;
    }
  if (area > 0) {
    *CLv = lv / area;
    *CLs = ls / area;
    *cd = d / area + 0.0023;
  } else {
    // A body drawn as a single point has no panels to press on: only its
    // skin friction is left.
    *CLv = 0;
    *CLs = 0;
    *cd = 0.0023;
  }
}

static void body_force(int n)
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];

  // 1. A piston nacelle is draggier than the fuselage; a jet's nacelle is
  // counted in its engine.
  double cd0 = a.fuse_cd;
  if (n >= 37 && n <= 44) {
    const int k = a.en_type[n - 37];
    if (k == 0 || k == 1) cd0 = 2.0 * a.fuse_cd;
    if (k == 4 || k == 5 || k == 6) cd0 = 0;
  }

  // 2. The air at the body, with the wash of the propellers in front of it.
  double u[3] = {f.vx_air_on_acf, f.vy_air_on_acf, f.vz_air_on_acf};
  const int tpoints = intlim(a.num_thrustpoints, 0, ACF_ENGINES);
  for (int i = 0; i < tpoints; i++) {
    if (a.en_type[i] > 3) continue;
    const double rx = (double)a.X_body_aero[n] - a.Xarm[i];
    const double ry = (double)a.Y_body_aero[n] - a.Yarm[i];
    const double rz = (double)a.Z_body_aero[n] - a.Zarm[i];
    const int behind = rz > 0 && sqrt(rx * rx + ry * ry) < a.semilen_SEG[i];
    const int washed = (a.ac_type == 0 && behind) || (a.ac_type == 2 && i == 0 && behind) ||
                       (a.ac_type == 1 && i == 0);   // a main rotor washes every body
    if (!washed) continue;
    float wx = 0, wy = 0, wz = 0;
    xfrm3d_vec(0, 0, f.DVinc[i], &wx, &wy, &wz, 0, i);
    u[0] += wx;
    u[1] += wy;
    u[2] += wz;
  }

  // 3, 4. Angles to the air, Mach number and the area the air meets.
  const double V = sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  const double th = atan2(sqrt(u[0] * u[0] + u[1] * u[1]), fabs(u[2])) / kDeg;
  const double al = atan2(u[1], u[2]) / kDeg;
  const double be = atan2(u[0], u[2]) / kDeg;
  const double Mb = V / fltmax2(atm.a, 1.0f);   // no air data yet: never a division by zero
  const double sa = sin(al * kDeg), ca = cos(al * kDeg);
  const double sb = sin(be * kDeg), cb = cos(be * kDeg);
  const double A = a.s[n][1] * fabs(sb) + a.s[n][0] * fabs(ca * cb) + a.s[n][2] * fabs(sa);

  double CLv, CLs, cd;
  if (Mb < 1) {
    CLv = (0.01 * clampd(al, -15, 15) + 0.27 * sa) / 2;
    CLs = (0.01 * clampd(be, -15, 15) + 0.27 * sb) / 2;
    const double lo = (cd0 < 0.27) ? cd0 : 0.27, hi = (cd0 < 0.27) ? 0.27 : cd0;
    cd = clampd(cd0 + (0.27 - cd0) * th / 90, lo, hi);
    const double Mc = clampd(Mb, 0, 0.8);
    const double pg = 1 / sqrt(1 - Mc * Mc);
    CLv *= pg;
    CLs *= pg;
    cd *= pg;
    if (Mb > 0.75) cd += 2.5 * (Mb - 0.75) * (Mb - 0.75);
  } else {
    body_supersonic(n, Mb, al / 2 * kDeg, be / 2 * kDeg, &CLv, &CLs, &cd);
  }

  // 7. Forces at the aerodynamic centre.
  const double q = atm.rho * V * V / 2;
  const double D = cd * A * q, S = CLs * a.s[n][1] * q, Lf = CLv * a.s[n][2] * q;
  addFaero((float)D, (float)S, (float)Lf, a.X_body_aero[n], a.Y_body_aero[n], a.Z_body_aero[n],
           n, 0);

  if (set.cycout && cyc) {
    fprintf(cyc, "\n%s:\n", partname[n]);
    fprintf(cyc, "   air attacking aft from ahead            =%7.2f m/s.\n", f.vz_air_on_acf);
    fprintf(cyc, "   air attacking up from below             =%7.2f m/s.\n", f.vy_air_on_acf);
    fprintf(cyc, "   air attacking to the right              =%7.2f m/s.\n", f.vx_air_on_acf);
    fprintf(cyc, "\n");
    fprintf(cyc, "   post-prowash (if any) air aft from ahead=%7.2f m/s.\n", u[2]);
    fprintf(cyc, "   post-prowash (if any) air up from below =%7.2f m/s.\n", u[1]);
    fprintf(cyc, "   post-prowash (if any) air to the  right =%7.2f m/s.\n", u[0]);
    fprintf(cyc, "\n");
    fprintf(cyc, "   resultant total speed of air on body    =%7.2f m/s.\n", V);
    fprintf(cyc, "   angle of attack of body                 =%7.2f deg.\n", al);
    fprintf(cyc, "   sideslip        of body                 =%7.2f deg.\n", be);
    fprintf(cyc, "   total angle of body from streamlined    =%7.2f deg.\n", th);
    fprintf(cyc, "   body mach number                        =%7.4f mach.\n", Mb);
    fprintf(cyc, "\n");
    fprintf(cyc, "   body front   area                       =%7.2f square meters.\n", a.s[n][0]);
    fprintf(cyc, "   body side    area for side force        =%7.2f square meters.\n", a.s[n][1]);
    fprintf(cyc, "   body top     area for lift force        =%7.2f square meters.\n", a.s[n][2]);
    fprintf(cyc, "   body exposed area for drag force        =%7.2f square meters.\n", A);
    fprintf(cyc, "\n");
    fprintf(cyc, "   body cd                                 =%10.5f.\n", cd);
    fprintf(cyc, "   body side     CL (positive right)       =%10.5f.\n", CLs);
    fprintf(cyc, "   body vertical CL (positive up)          =%10.5f.\n", CLv);
    fprintf(cyc, "\n");
    fprintf(cyc, "   body drag force                         =%10.2f N.\n", D);
    fprintf(cyc, "   body side force                         =%10.2f N.\n", S);
    fprintf(cyc, "   body lift force                         =%10.2f N.\n\n", Lf);
    aeroforcerep();
  }
}

void flt_bodies()
{
  for (int n = 36; n <= 51; n++)
    if (have_this_part(0, n)) body_force(n);
}

// ===========================================================================
// Landing-gear drag, speed brakes, chutes
// ===========================================================================

// Extra tyre area of the wheel arrangements that carry more or bigger tyres
// than a single wheel.
static double tire_kind_factor(int type)
{
  switch (type) {
    case 3: return 2.0;
    case 4: return 1.2;
    case 5: return 2.4;
    case 6: return 2.8;
    case 7: return 4.0;
    default: return 1.0;
  }
}

static void gear_drag(int n)
{
  const acft_struct& a = pln[0];
  const double q = flt[0].Qstatic;
  const int retract = a.gear_retract != 0;

  const double strut_base = (double)a.gear_leglen[n] * a.gear_tirrad[n] / 2;
  const double strut_cd = retract ? 0.3 : 0.05;
  const double strut_area = retract ? strut_base * 1.5 : strut_base;   // actuating struts

  double tire_area = 1.4 * (double)a.gear_tirrad[n] * a.gear_tirrad[n];
  if (!retract && a.part_eq[47 + (n - 52)]) tire_area *= 0.1;   // hidden in its fairing
  tire_area *= tire_kind_factor(a.gear_type[n]);
  const double tire_cd = 0.25;

  const double door_cd = retract ? 0.5 : 0.0;
  const double door_area = retract ? strut_base / 4 : 0.0;

  const double cds[3] = {strut_cd, tire_cd, door_cd};
  const double areas[3] = {strut_area, tire_area, door_area};
  double drags[3];
  for (int i = 0; i < 3; i++) {
    drags[i] = cds[i] * areas[i] * q;
    addFaero((float)drags[i], 0, 0, a.gear_xnodef[n], a.gear_ynodef[n], a.gear_znodef[n], n, 0);
  }

  if (set.cycout && cyc) {
    fprintf(cyc, "Landing gear #%d:\n", n - 52);
    fprintf(cyc, "   STRUT area exposed (including actuating struts if retract)=%7.2f square "
                 "meters.\n", areas[0]);
    fprintf(cyc, "   TIRES area exposed (tire may be largely hidden by fairing)=%7.2f square "
                 "meters.\n", areas[1]);
    fprintf(cyc, "   DOORS area exposed (all gear doors, 0 for fixed-gear)     =%7.2f square "
                 "meters.\n", areas[2]);
    fprintf(cyc, "   STRUT Cd                                                  =%10.5f.\n", cds[0]);
    fprintf(cyc, "   TIRES Cd                                                  =%10.5f.\n", cds[1]);
    fprintf(cyc, "   DOORS Cd                                                  =%10.5f.\n", cds[2]);
    fprintf(cyc, "   drag of exposed STRUT                                     =%10.2f N.\n",
            drags[0]);
    fprintf(cyc, "   drag of exposed TIRES                                     =%10.2f N.\n",
            drags[1]);
    fprintf(cyc, "   drag of exposed DOORS                                     =%10.2f N.\n",
            drags[2]);
    fprintf(cyc, "   X/Y/Z  =%7.2f %7.2f %7.2f m.\n\n", a.gear_xnodef[n], a.gear_ynodef[n],
            a.gear_znodef[n]);
  }
}

void flt_gear_drag()
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  const int dump = set.cycout && cyc;

  // The gear is either out or in: a gear past the first hundredth of its
  // travel has all its drag.
  for (int n = 52; n <= 56; n++)
    if (have_this_part(0, n) && a.gear_deploy[n] > 0.01f) gear_drag(n);
  if (dump) aeroforcerep();

  if (a.brake_area > 0 && f.sbrkrat > 0) {
    const float drag = f.Qstatic * a.brake_area * 1.23f * f.sbrkrat;
    addFaero(drag, 0, 0, 0, a.brake_Y, a.brake_Z, -1, -1);
    if (dump) {
      fprintf(cyc, "   Fuselage-mounted speedbrakes adding %10.2f N of drag.\n", drag);
      aeroforcerep();
    }
  }

  if (a.chute_area > 0 && set.chute_on) {
    const float drag = f.Qstatic * a.chute_area;
    addFaero(drag, 0, 0, 0, a.chute_Y, a.chute_Z, -1, -1);
    if (dump) {
      fprintf(cyc, "   Chutes adding %10.2f N of drag.\n", drag);
      aeroforcerep();
    }
  }
}
