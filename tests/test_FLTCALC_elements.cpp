// Element aerodynamics and rotational dynamics against physics worked here:
// the air each element meets when the aircraft rotates, the damping moments
// that follow, the pitching moment of a cambered element, which moment of
// inertia turns which moment into an angular acceleration, the turn of the
// aerodynamic force from the relative wind into body and world axes, the
// Reynolds number of an element and the moment factor of a swept wing.
//
// The hand-built craft has clearly unequal moments of inertia, chords of
// 1.7, 1.3 and 1.1 m, dihedral, and elements away from every axis, so that
// a sign, an axis or a power swapped in the product shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FLTCALC.h"
#include "INITPLN.h"
#include "KL_FOILS.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "flight_driver.h"
#include "terrain_fakes.h"
#include "test_INITPLN_geo_util.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

struct V3 {
  double x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(double k, V3 a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double len(V3 a) { return sqrt(dot(a, a)); }

// Body axes are x right, y up, z aft (right-handed).  Roll P is right wing
// down, a turn about -z; pitch Q nose up, about +x (the nose at -z goes
// up); yaw R nose right, about -y.  The body moments are M about +x, and
// L and N about -z and -y.
V3 omega(double P, double Q, double R) { return {Q, -R, -P}; }
V3 body_moments(V3 torque) { return {-torque.z, torque.x, -torque.y}; }   // (L, M, N)

// Sutherland's law for the viscosity of air at 15 C.
double mu_air()
{
  const double T = 288.15;
  return 1.458e-6 * pow(T, 1.5) / (T + 110.4);
}

// One wing-type part of the test craft: its side (+1 right, -1 left), root,
// dihedral, element length and chord, and its section: lift slope per
// degree from the zero-lift angle, constant drag and moment coefficients.
struct PartDef {
  int n;
  double side, x, y, z, dihed, el_len, chord;
  double slope, alpha0, cd, cm;
  int els;
};

// Right and left wing with dihedral, right tailplane, fin.
const PartDef kParts[] = {
    {9, +1, 0.8, -0.6, 0.45, 25, 1.3, 1.7, 0.095, -2.5, 0.012, -0.06, 3},
    {8, -1, -0.8, -0.6, 0.45, 25, 1.3, 1.7, 0.095, -2.5, 0.012, -0.06, 3},
    {17, +1, 0.3, 0.4, 4.3, 6, 0.9, 1.1, 0.08, 0, 0.01, 0, 2},
    {18, +1, 0, 0.9, 5.2, 90, 0.8, 1.3, 0.07, -1.5, 0.011, -0.04, 2},
};

// The element's middle, its up normal (perpendicular to span and chord) and
// its chord direction aft, from the part's geometry.
V3 element_pos(const PartDef& p, int e)
{
  const double along = (e + 0.5) * p.el_len;
  return {p.x + p.side * along * cos(p.dihed * kDeg), p.y + along * sin(p.dihed * kDeg), p.z};
}
V3 element_normal(const PartDef& p) { return {-p.side * sin(p.dihed * kDeg), cos(p.dihed * kDeg), 0}; }
const V3 kAft = {0, 0, 1};

// What the element meets and feels, worked from rigid-body motion: the air
// on it is the free stream less the element's own velocity omega x r; only
// the part in the plane of normal and chord counts; lift is perpendicular
// to that air in the plane and drag along it; the section moment turns the
// leading edge towards the normal, about normal x chord.
struct Hand {
  double alpha_deg, speed;
  V3 force, moment;   // body axes, moment about the centre of gravity
};

Hand hand_element(const PartDef& p, int e, V3 free_stream, V3 w, double rho)
{
  const V3 r = element_pos(p, e);
  const V3 n = element_normal(p);
  const V3 air = free_stream - cross(w, r);
  const double up = dot(air, n), aft = dot(air, kAft);
  Hand h;
  h.alpha_deg = atan2(up, aft) / kDeg;
  h.speed = sqrt(up * up + aft * aft);
  const double d = h.alpha_deg * kDeg;
  const V3 drag_dir = cos(d) * kAft + sin(d) * n;
  const V3 lift_dir = cos(d) * n - sin(d) * kAft;
  const double qS = 0.5 * rho * h.speed * h.speed * p.chord * p.el_len;
  const double cl = p.slope * (h.alpha_deg - p.alpha0);
  h.force = qS * cl * lift_dir + qS * p.cd * drag_dir;
  const V3 pitch_axis = cross(n, kAft);
  h.moment = cross(r, h.force) + (qS * p.chord * p.cm) * pitch_axis;
  return h;
}

class Elements : public ::testing::Test {
protected:
  static constexpr double kRho = 1.1;

  void SetUp() override
  {
    KL_init_constants();
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(afl, 0, sizeof afl);
    memset(&atm, 0, sizeof atm);
    memset(&env, 0, sizeof env);
    memset(&stp, 0, sizeof stp);
    flight_driver::quiet_world();
    terrain_fake::install_flat(0);
    atm.rho = (float)kRho;
    atm.crtsig = atm.rho / 1.225f;
    atm.a = 1e6f;   // no compressibility: the sections' own coefficients
    atm.g = con.g;
    // 850 kg with radii of gyration of 1.3 m in roll, 1.7 m in pitch and
    // 2.14 m in yaw.
    pln[0].m_empty = 850;
    pln[0].Jzz_unitmass = 1.69f;
    pln[0].Jxx_unitmass = 2.89f;
    pln[0].Jyy_unitmass = 4.58f;
  }
  void TearDown() override { terrain_fake::remove(); }

  static void add_part(const PartDef& p)
  {
    acft_struct& a = pln[0];
    const int n = p.n;
    a.part_eq[n] = 1;
    a.els[n] = p.els;
    a.element_len[n] = (float)p.el_len;
    a.semilen_SEG[n] = a.semilen_JND[n] = (float)(p.el_len * p.els);
    a.Xarm[n] = (float)p.x;
    a.Yarm[n] = (float)p.y;
    a.Zarm[n] = (float)p.z;
    a.dihednow[n] = a.dihed1[n] = (float)p.dihed;
    a.Croot[n] = a.Ctip[n] = (float)p.chord;
    a.AR[n] = 6;
    a.e[n] = 0;   // no induced drag: the section's own polar
    a.cl_D_cl0[n] = a.cm_D_cm0[n] = a.al_D_al0[n] = 1;
    a.alpha_max[n] = 40;
    for (int e = 0; e < p.els; e++) {
      a.s[n][e] = (float)(p.chord * p.el_len);
      a.mac[n][e] = (float)p.chord;
    }
    airf_struct& t = afl[0];
    for (int r = 0; r < 2; r++) {
      t.mach_div[n][r][0] = 0.8f;
      t.re_num[n][r][0] = t.re_num[n][r][1] = 3;
      for (int j = 0; j < 2; j++) {
        t.clM[n][r][j] = (float)p.slope;
        t.clB[n][r][j] = (float)(-p.slope * p.alpha0);
        for (int i = 0; i < AFL_SAMPLES; i++) {
          t.cl[n][r][j][i] = (float)(p.slope * (ret_alpha(i) - p.alpha0));
          t.cd[n][r][j][i] = (float)p.cd;
          t.cm[n][r][j][i] = (float)p.cm;
        }
      }
    }
    for (int b = 0; b < 4; b++) flt[0].Q_centroid_MULT[n][b] = 1;
    flt[0].CL_grndeffect[n] = flt[0].CD_grndeffect[n] = 1;
  }

  // A new sub-step of the wing stage: empty sums, and the span loading of
  // the previous one (which the stage leaves behind) back to even.
  static void clear_sums()
  {
    flit_struct& f = flt[0];
    for (int n = 0; n < ACF_PARTS; n++)
      for (int b = 0; b < 4; b++) f.Q_centroid_MULT[n][b] = 1;
    f.L = f.M = f.N = 0;
    f.faxil_aero = f.fside_aero = f.fnrml_aero = 0;
  }
};

// ---------------------------------------------------------------------------
// Body rates in the element air, and the damping they give
// ---------------------------------------------------------------------------

TEST_F(Elements, BodyRatesEnterTheElementAirAsRigidBodyMotion)
{
  for (const PartDef& p : kParts) add_part(p);
  const double V = 30;
  flt[0].av = (float)V;
  flt[0].vz_air_on_acf = (float)V;
  flt[0].cosalph = flt[0].cosbeta = 1;

  struct Case {
    const char* what;
    double P, Q, R;
    int damped_axis;   // 0 roll, 1 pitch, 2 yaw: the moment that must oppose the rate
  } cases[] = {
      {"rolling right", 0.45, 0, 0, 0},
      {"pitching up", 0, 0.35, 0, 1},
      {"yawing right", 0, 0, 0.4, 2},
      {"rolling left", -0.3, 0, 0, 0},
      {"all three at once", 0.25, -0.2, 0.3, -1},
  };
  const V3 still = {0, 0, 0};
  V3 base = {0, 0, 0};
  for (const PartDef& p : kParts)
    for (int e = 0; e < p.els; e++)
      base = base + hand_element(p, e, {0, 0, V}, still, kRho).moment;
  const V3 base_LMN = body_moments(base);

  for (const Case& c : cases) {
    stp.P_use = (float)c.P;
    stp.Q_use = (float)c.Q;
    stp.R_use = (float)c.R;
    clear_sums();
    flt_wings();
    V3 total = {0, 0, 0};
    for (const PartDef& p : kParts)
      for (int e = 0; e < p.els; e++) {
        const Hand h = hand_element(p, e, {0, 0, V}, omega(c.P, c.Q, c.R), kRho);
        EXPECT_NEAR(flt[0].alpha_el[p.n][e][0], h.alpha_deg, 2e-3)
            << c.what << ", part " << p.n << " element " << e;
        EXPECT_NEAR(flt[0].v_el[p.n][e][0], h.speed, 2e-4 * V)
            << c.what << ", part " << p.n << " element " << e;
        total = total + h.moment;
      }
    const V3 want = body_moments(total);
    const double tol = 3e-3 * len(want) + 0.05;
    EXPECT_NEAR(flt[0].L, want.x, tol) << c.what;
    EXPECT_NEAR(flt[0].M, want.y, tol) << c.what;
    EXPECT_NEAR(flt[0].N, want.z, tol) << c.what;
    if (c.damped_axis >= 0) {
      // The rate's own moment opposes it: damping, not driving.
      const double rate[3] = {c.P, c.Q, c.R};
      const double got[3] = {flt[0].L - base_LMN.x, flt[0].M - base_LMN.y, flt[0].N - base_LMN.z};
      const double want_d[3] = {want.x - base_LMN.x, want.y - base_LMN.y, want.z - base_LMN.z};
      const int k = c.damped_axis;
      EXPECT_LT(got[k] * rate[k], 0) << c.what;
      EXPECT_NEAR(got[k], want_d[k], 5e-3 * fabs(want_d[k]) + 0.05) << c.what;
    }
  }
}

// A cambered element with no lift or drag left: only its section moment,
// about its own span, reaches the pitch and yaw sums.
TEST_F(Elements, CamberedElementMomentActsAboutItsOwnSpan)
{
  const double V = 42;
  flt[0].av = (float)V;
  flt[0].vz_air_on_acf = (float)V;
  flt[0].cosalph = flt[0].cosbeta = 1;
  for (PartDef p : kParts) {
    p.slope = 0;
    p.cd = 0;
    if (p.cm == 0) p.cm = -0.05;
    add_part(p);
  }
  clear_sums();
  flt_wings();
  V3 torque = {0, 0, 0};
  for (PartDef p : kParts) {
    p.slope = 0;
    p.cd = 0;
    if (p.cm == 0) p.cm = -0.05;
    for (int e = 0; e < p.els; e++) torque = torque + hand_element(p, e, {0, 0, V}, {0, 0, 0}, kRho).moment;
  }
  const V3 want = body_moments(torque);
  EXPECT_NEAR(flt[0].L, 0, 1e-3);
  EXPECT_NEAR(flt[0].M, want.y, 1e-4 * fabs(want.y));
  EXPECT_NEAR(flt[0].N, want.z, 1e-4 * fabs(want.z) + 1e-3);
  // Nose-down sections: the wings pitch the craft down, and the fin's
  // moment turns the nose to the right (its normal points left).
  EXPECT_LT(flt[0].M, 0);
  EXPECT_GT(flt[0].N, 0);
}

// ---------------------------------------------------------------------------
// Angular acceleration of each axis
// ---------------------------------------------------------------------------

// The right wing, the tailplane and the fin alone in level flight: a roll,
// a pitch and a yaw moment together, each turned into its own axis's
// angular acceleration by that axis's moment of inertia.
TEST_F(Elements, EachMomentAcceleratesItsOwnAxis)
{
  for (const PartDef& p : kParts)
    if (p.n != 8) add_part(p);
  const double V = 36;
  flight_driver::start(0, 800, 0, 0, 0, 0, 0, 0, (float)-V);
  V3 torque = {0, 0, 0};
  for (const PartDef& p : kParts)
    if (p.n != 8)
      for (int e = 0; e < p.els; e++) torque = torque + hand_element(p, e, {0, 0, V}, {0, 0, 0}, kRho).moment;
  const V3 LMN = body_moments(torque);
  ASSERT_GT(fabs(LMN.x), 100);
  ASSERT_GT(fabs(LMN.y), 100);
  ASSERT_GT(fabs(LMN.z), 10);

  mnw.prd = 0.01f;
  set_vel_flight();
  const double m = 850;
  const double I_roll = m * 1.69, I_pitch = m * 2.89, I_yaw = m * 4.58;
  const double want[3] = {LMN.x / I_roll / kDeg, LMN.y / I_pitch / kDeg, LMN.z / I_yaw / kDeg};
  EXPECT_NEAR(flt[0].Pdot, want[0], 3e-3 * fabs(want[0]));
  EXPECT_NEAR(flt[0].Qdot, want[1], 3e-3 * fabs(want[1]));
  EXPECT_NEAR(flt[0].Rdot, want[2], 3e-3 * fabs(want[2]));
  // and one sub-step of it becomes the rates
  EXPECT_NEAR(flt[0].P, want[0] * 0.01, 3e-3 * fabs(want[0] * 0.01));
  EXPECT_NEAR(flt[0].Rrad, want[2] * 0.01 * kDeg, 3e-3 * fabs(want[2] * 0.01 * kDeg));
}

// ---------------------------------------------------------------------------
// From the relative wind to body and world axes
// ---------------------------------------------------------------------------

// A flat wing alone and a fin alone at an angle of attack and a sideslip:
// the drag lies along the relative wind, the wing's lift across it and
// across the wing's span, the fin's side force across the wind and across
// the fin's span; the sub-step's world acceleration times the mass is that
// force.
TEST_F(Elements, FlightPathForceTurnsIntoBodyAndWorldAxes)
{
  struct Case {
    const char* what;
    PartDef part;
    double alpha, beta;
    V3 span;
  } cases[] = {
      {"flat wing, nose up and slipping left", {9, +1, 0.7, -0.4, 0.3, 0, 1.2, 1.7, 0, 0, 0.04, 0, 3},
       6, -4, {1, 0, 0}},
      {"flat wing, nose down and slipping right", {9, +1, 0.7, -0.4, 0.3, 0, 1.2, 1.7, 0, 0, 0.04, 0, 3},
       -5, 7, {1, 0, 0}},
      {"fin, nose up and slipping right", {18, +1, 0, 0.9, 5.2, 90, 0.8, 1.3, 0, 0, 0.03, 0, 2},
       5, 6, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SetUp();
    PartDef p = c.part;
    add_part(p);
    // constant coefficients whatever the angle: lift 0.55, drag from the case
    for (int r = 0; r < 2; r++)
      for (int j = 0; j < 2; j++) {
        afl[0].clM[p.n][r][j] = 0;
        afl[0].clB[p.n][r][j] = 0.55f;
        for (int i = 0; i < AFL_SAMPLES; i++) afl[0].cl[p.n][r][j][i] = 0.55f;
      }
    // Level, heading north (body axes are world axes): the air meets the
    // craft from ahead, below (alpha) and the left (beta).
    const double V = 40;
    V3 air = {tan(c.beta * kDeg), tan(c.alpha * kDeg), 1};
    air = (V / len(air)) * air;
    flight_driver::start(0, 800, 0, 0, 0, 0, (float)-air.x, (float)-air.y, (float)-air.z);
    mnw.prd = 0.01f;
    set_vel_flight();
    const flit_struct& f = flt[0];
    const double m = 850;
    const V3 F = {m * f.ax, m * (f.ay + atm.g), m * f.az};

    double qS = 0;
    for (int e = 0; e < p.els; e++) qS += 0.5 * kRho * f.v_el[p.n][e][0] * f.v_el[p.n][e][0] * p.chord * p.el_len;
    const V3 wind = (1 / len(air)) * air;
    const double drag = p.cd * qS, lift = 0.55 * qS;
    const V3 across = (1 / len(cross(c.span, wind))) * cross(c.span, wind);
    EXPECT_NEAR(dot(F, wind), drag, 0.01 * drag + 0.01 * lift) << c.what;
    EXPECT_NEAR(len(F), sqrt(drag * drag + lift * lift), 1e-3 * lift) << c.what;
    // The lift (side force) is across the span; the flight-path axes tilt it
    // by about alpha times beta, well under a degree here.
    const V3 lift_part = F - dot(F, wind) * wind;
    const double off = acos(fmin(1.0, fabs(dot(lift_part, across)) / len(lift_part))) / kDeg;
    EXPECT_LT(off, 0.75) << c.what;
    // its sense: the wing's lift up, the fin's force to its normal's side (left)
    if (p.dihed == 0) EXPECT_GT(F.y, 0.9 * lift) << c.what;
    else EXPECT_LT(F.x, -0.9 * lift) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Reynolds number
// ---------------------------------------------------------------------------

// Two tables, at 2 and 6 million, of lift coefficients 0.2 and 0.6: the
// element's lift coefficient tells where between them its Reynolds number
// rho V c / mu lies.
TEST_F(Elements, ReynoldsNumberOfTheElement)
{
  const int n = 9;
  add_part(kParts[0]);
  acft_struct& a = pln[0];
  snprintf(a.Rafl0[n], ACF_NAME_LEN, "%s", "low.afl");
  snprintf(a.Rafl1[n], ACF_NAME_LEN, "%s", "high.afl");
  snprintf(a.Tafl0[n], ACF_NAME_LEN, "%s", "low.afl");
  snprintf(a.Tafl1[n], ACF_NAME_LEN, "%s", "high.afl");
  for (int r = 0; r < 2; r++) {
    afl[0].re_num[n][r][0] = 2;
    afl[0].re_num[n][r][1] = 6;
    for (int j = 0; j < 2; j++) {
      afl[0].clM[n][r][j] = 0;
      afl[0].clB[n][r][j] = j ? 0.6f : 0.2f;
      for (int i = 0; i < AFL_SAMPLES; i++) {
        afl[0].cl[n][r][j][i] = j ? 0.6f : 0.2f;
        afl[0].cd[n][r][j][i] = 0;
        afl[0].cm[n][r][j][i] = 0;
      }
    }
  }
  struct Case {
    double rho, v, chord;
  } cases[] = {{1.1, 34, 1.7}, {0.9, 61, 1.3}, {1.225, 23, 2.3}};
  for (const Case& c : cases) {
    atm.rho = (float)c.rho;
    for (int e = 0; e < 3; e++) a.mac[n][e] = (float)c.chord;
    flt[0].v_el[n][1][0] = (float)c.v;
    flt[0].alpha_el[n][1][0] = 3;
    float lift, drag, moment;
    const float cl = F_el_force(0, 0, 0, &lift, &drag, &moment, n, 1, 0);
    const double re = c.rho * c.v * c.chord / mu_air() / 1e6;
    ASSERT_GT(re, 2.2);
    ASSERT_LT(re, 5.8);
    EXPECT_NEAR(cl, 0.2 + 0.4 * (re - 2) / 4, 1e-4) << "Re " << re << " million";
  }
}

// ---------------------------------------------------------------------------
// Swept-wing moment factor
// ---------------------------------------------------------------------------

class SweptWing : public geo_test::GeoTest {};

// The section moment of a swept wing of aspect ratio A shrinks to
// A cos^2(sweep) / (A + 2 cos(sweep)) of its two-dimensional value; A is
// the projected span over the chord.
TEST_F(SweptWing, MomentFactorFollowsSweepAndAspectRatio)
{
  struct Case {
    double semilen, chord, sweep;
  } cases[] = {{5, 1.6, 0}, {5, 1.6, 35}, {6.5, 1.3, -25}, {4, 2.2, 50}};
  for (const Case& c : cases) {
    memset(&pln[0], 0, sizeof pln[0]);
    part(8, 4, (float)c.semilen, (float)c.chord, (float)c.chord, 0, 0, 0, (float)c.sweep);
    initpln_part(0, 8);
    const double cs = cos(c.sweep * kDeg);
    const double A = 2 * c.semilen * cs / c.chord;
    EXPECT_NEAR(pln[0].AR[8], A, 1e-4 * A) << c.sweep;
    EXPECT_NEAR(pln[0].cm_D_cm0[8], A * cs * cs / (A + 2 * cs), 1e-5) << c.sweep;
  }
}

}  // namespace
