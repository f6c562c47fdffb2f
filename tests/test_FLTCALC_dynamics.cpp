// The glider's and the light twin's dynamic modes, flown by the test driver
// from each aircraft's own steady glide (no thrust: the engine stage is a
// stand-in) and set against estimates worked here from the aircraft data:
// after a speed loss the phugoid, after a pitch-rate kick the short period,
// after a roll-rate kick the roll subsidence and then the spiral, after a
// yaw-rate kick the Dutch roll.  The estimates come from Lanchester's
// phugoid and from strip theory over the aircraft's wing, tail and fin
// elements.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FLTCALC.h"
#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "flight_driver.h"
#include "flight_fixture.h"
#include "glider_fixture.h"
#include "terrain_fakes.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

std::string colon(std::string p)
{
  for (char& c : p)
    if (c == '/') c = ':';
  return p;
}

class Modes : public ::testing::Test {
protected:
  fs::path dir;
  FILE *saved_cyc = nullptr, *saved_xer = nullptr;

  void SetUp() override
  {
    KL_init_constants();
    dir = fs::path(::testing::TempDir()) /
          ("modes_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    saved_cyc = cyc;
    saved_xer = xer;
    cyc = fopen((dir / "Aerovant.out").c_str(), "w");
    xer = fopen((dir / "Error.out").c_str(), "w");
    snprintf(app_path, sizeof app_path, "%s", colon(std::string(AV_DATA_DIR)).c_str());
    MACIBM_set_folder_paths();   // the bitmap and sound folders below it
    snprintf(afl_path, sizeof afl_path, "%s", colon(std::string(AV_DATA_DIR) + "Airfoils/").c_str());
    for (int i = 0; i < ACF_PARTS; i++) snprintf(partname[i], KL_STR, "part %d", i);
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&stp, 0, sizeof stp);
    memset(&atm, 0, sizeof atm);
    memset(&pset, 0, sizeof pset);
    flight_driver::quiet_world();
    terrain_fake::install_flat(0);
  }
  void TearDown() override
  {
    terrain_fake::remove();
    if (cyc) fclose(cyc);
    if (xer) fclose(xer);
    cyc = saved_cyc;
    xer = saved_xer;
    fs::remove_all(dir);
  }
  void air()
  {
    atm.rho = 1.112f;
    atm.crtsig = atm.rho / 1.225f;
    atm.a = 336.4f;
    atm.g = con.g;
  }
  bool load_glider(float incidence = glider_fixture::kWingIncidence)
  {
    if (glider_fixture::build_and_write((dir / "Glider.acf").string(), incidence) != 1) return false;
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    snprintf(set.plane_path[0], KL_STR, "%s", colon((dir / "Glider.acf").string()).c_str());
    snprintf(set.plane_name[0], KL_STR, "%s", "Glider.acf");
    load_plane(0);
    set.cycout = 0;
    air();
    return load_plane_ok(0);
  }
  bool load_twin()
  {
    const int ok = flight_fixture::build_and_load(dir.string() + "/");
    // The airframe's own modes: until engines and shafts are modelled the
    // propellers turn at whatever speed the record holds, unbraked by
    // their air, so the twin glides with them taken out of the flight.
    pln[0].num_thrustpoints = 0;
    air();
    return ok;
  }
};

// ---------------------------------------------------------------------------
// A hand estimate: strip theory over the aircraft's own elements
// ---------------------------------------------------------------------------
//
// Each wing, tail and fin element as the aircraft data give it (position,
// area, chord, dihedral, incidence, its sections' lift slope and zero-lift
// angle with the finite-wing factors of the build-up), in the air that
// rigid-body motion gives it; no downwash, no fuselage, no sweep effects.
// Body axes x right, y up, z aft; roll P is right wing down (about -z),
// pitch Q nose up (about +x), yaw R nose right (about -y).

struct V3 {
  double x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(double k, V3 a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double len(V3 a) { return sqrt(dot(a, a)); }

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// (L, M, N) in newton-metres of every wing-type element at airspeed V,
// angle of attack and sideslip (degrees), body rates (rad/s).
V3 strip_moments(double V, double alpha, double beta, double P, double Q, double R,
                 double* lift = nullptr)
{
  const acft_struct& a = pln[0];
  const airf_struct& t = afl[0];
  V3 u0 = {tan(beta * kDeg), tan(alpha * kDeg), 1};
  u0 = (V / len(u0)) * u0;
  const V3 w = {Q, -R, -P};
  const V3 aft = {0, 0, 1};
  V3 torque = {0, 0, 0};
  for (int n = 8; n <= 18; n++) {
    if (!have_this_part(0, n)) continue;
    const double side = lat_sign(0, n), G = a.dihednow[n] * kDeg, sw = a.sweepnow[n] * kDeg;
    const V3 normal = {-side * sin(G), cos(G), 0};
    const double slope = t.clM[n][0][0] * a.cl_D_cl0[n] * a.al_D_al0[n] / kDeg;   // per radian
    const double alpha0 = (t.clM[n][0][0] != 0) ? -t.clB[n][0][0] / t.clM[n][0][0] : 0;
    for (int e = 0; e < a.els[n]; e++) {
      const double along = (e + 0.5) * a.element_len[n];
      const V3 r = {a.Xarm[n] + side * along * cos(sw) * cos(G), a.Yarm[n] + along * cos(sw) * sin(G),
                    a.Zarm[n] + along * sin(sw)};
      const V3 air = u0 - cross(w, r);
      const double up = dot(air, normal), back = dot(air, aft);
      const double d = atan2(up, back);
      const double cl = slope * (d + (a.anginc[n][e] - alpha0) * kDeg);
      const double qS = 0.5 * atm.rho * (up * up + back * back) * a.s[n][e];
      const V3 lift_dir = cos(d) * normal - sin(d) * aft;
      torque = torque + cross(r, qS * cl * lift_dir);
      if (lift) *lift += qS * cl * dot(lift_dir, {0, 1, 0});
    }
  }
  return {-torque.z, torque.x, -torque.y};
}

// Stability derivatives by central differences of the strip model at the
// trimmed speed and angle of attack: per radian of sideslip or angle of
// attack, per radian a second of rate.
struct Derivs {
  double L_beta, N_beta, L_p, N_p, L_r, N_r, M_alpha, M_q, Z_alpha;
};
Derivs strip_derivatives(double V, double alpha)
{
  const double h = 0.5, hr = 0.02;   // degrees; rad/s
  Derivs d;
  const V3 bp = strip_moments(V, alpha, h, 0, 0, 0), bm = strip_moments(V, alpha, -h, 0, 0, 0);
  d.L_beta = (bp.x - bm.x) / (2 * h * kDeg);
  d.N_beta = (bp.z - bm.z) / (2 * h * kDeg);
  const V3 pp = strip_moments(V, alpha, 0, hr, 0, 0), pm = strip_moments(V, alpha, 0, -hr, 0, 0);
  d.L_p = (pp.x - pm.x) / (2 * hr);
  d.N_p = (pp.z - pm.z) / (2 * hr);
  const V3 rp = strip_moments(V, alpha, 0, 0, 0, hr), rm = strip_moments(V, alpha, 0, 0, 0, -hr);
  d.L_r = (rp.x - rm.x) / (2 * hr);
  d.N_r = (rp.z - rm.z) / (2 * hr);
  double lift_p = 0, lift_m = 0;
  const V3 ap = strip_moments(V, alpha + h, 0, 0, 0, 0, &lift_p);
  const V3 am = strip_moments(V, alpha - h, 0, 0, 0, 0, &lift_m);
  d.M_alpha = (ap.y - am.y) / (2 * h * kDeg);
  d.Z_alpha = -(lift_p - lift_m) / (2 * h * kDeg);
  const V3 qp = strip_moments(V, alpha, 0, 0, hr, 0), qm = strip_moments(V, alpha, 0, 0, -hr, 0);
  d.M_q = (qp.y - qm.y) / (2 * hr);
  return d;
}

// ---------------------------------------------------------------------------
// Flying the modes
// ---------------------------------------------------------------------------

// Lets the aircraft settle into its own steady glide (controls centred, no
// engine thrust: the engine stage is a stand-in) for seven minutes, high
// over flat ground in still air of constant density.
void settle(float speed)
{
  flight_driver::start(0, 9000, 0, 0, 0, 0, 0, 0, -speed);
  for (int i = 0; i < 21000; i++) flight_driver::frame(0.02f);
}

struct Trim {
  flit_struct f;
  substep_struct s;
};
void keep(Trim& t)
{
  t.f = flt[0];
  t.s = stp;
}
void back_to(const Trim& t)
{
  flt[0] = t.f;
  stp = t.s;
  set_vel_flight_restart();
}

// Oscillation of a recorded signal about its trimmed value: the mean period
// between upward crossings and the time for the amplitude to halve (or,
// negative, to double) from one peak to the next of the same sign.
struct Oscillation {
  double period = 0, time_to_half = 0;
  int crossings = 0;
};
Oscillation oscillation(const std::vector<double>& x, double dt)
{
  Oscillation o;
  std::vector<double> up, peak;
  for (size_t i = 1; i < x.size(); i++)
    if (x[i - 1] < 0 && x[i] >= 0) up.push_back((i - 1 + x[i - 1] / (x[i - 1] - x[i])) * dt);
  o.crossings = (int)up.size();
  if (up.size() < 2) return o;
  o.period = (up.back() - up.front()) / (up.size() - 1);
  // the largest value between each pair of upward crossings
  for (size_t k = 0; k + 1 < up.size(); k++) {
    double m = 0;
    for (size_t i = (size_t)(up[k] / dt); i < (size_t)(up[k + 1] / dt) && i < x.size(); i++) m = fmax(m, x[i]);
    peak.push_back(m);
  }
  if (peak.size() >= 2 && peak[0] > 0 && peak[1] > 0) {
    const double ratio = peak[1] / peak[0];
    o.time_to_half = o.period * log(2.0) / -log(ratio);
  }
  return o;
}

struct ModeFigures {
  double V, alpha, glide_ratio;
  double phugoid_T, phugoid_half;
  double short_left;            // share of a pitch-rate kick left after 3 s
  double roll_half;             // time for a roll-rate kick to halve
  double dutch_T, dutch_half;
  double spiral_double;         // time for the bank to double (negative: to halve)
};

// Flies each kick from the trimmed glide and measures what follows.
ModeFigures fly_modes(const Trim& trim)
{
  ModeFigures m{};
  const double dt = 0.02;
  m.V = trim.f.av;
  m.alpha = trim.f.Alph;
  m.glide_ratio = 1 / tan(-trim.f.vpath * kDeg);

  // Phugoid: 5 % of the speed taken away at the same attitude.
  back_to(trim);
  flt[0].vx *= 0.95f;
  flt[0].vy *= 0.95f;
  flt[0].vz *= 0.95f;
  integ_air_angles(0);
  integ_speeds(0);
  set_vel_flight_restart();
  std::vector<double> dv;
  for (int i = 0; i < 6000; i++) {
    flight_driver::frame((float)dt);
    dv.push_back(flt[0].av - trim.f.av);
  }
  const Oscillation ph = oscillation(dv, dt);
  m.phugoid_T = ph.period;
  m.phugoid_half = ph.time_to_half;

  // Short period: a pitch-rate kick of 6 deg/s.
  back_to(trim);
  flt[0].Q += 6;
  flt[0].Qrad = flt[0].Q * kDeg;
  set_vel_flight_restart();
  double left = 0;
  for (int i = 0; i < 200; i++) {
    flight_driver::frame((float)dt);
    if (i >= 150) left = fmax(left, fabs(flt[0].Q - trim.f.Q) / 6);
  }
  m.short_left = left;

  // Roll subsidence: a roll-rate kick of 15 deg/s.
  back_to(trim);
  flt[0].P = 15;
  flt[0].Prad = 15 * kDeg;
  set_vel_flight_restart();
  m.roll_half = -1;
  for (int i = 0; i < 250 && m.roll_half < 0; i++) {
    const double before = flt[0].P;
    flight_driver::frame((float)dt);
    if (flt[0].P < 7.5) m.roll_half = (i + (before - 7.5) / (before - flt[0].P)) * dt;
  }

  // Spiral: the bank the roll kick leaves, from 15 to 45 s after it (the
  // roll has halved within a fraction of a second).
  double phi15 = 0;
  for (int i = 0; i < 2250; i++) {
    flight_driver::frame((float)dt);
    if (i == 749) phi15 = flt[0].phi;
  }
  const double rate = log(fabs(flt[0].phi) / fabs(phi15)) / 30;
  m.spiral_double = log(2.0) / rate;

  // Dutch roll: a yaw-rate kick of 6 deg/s; the sideslip swings.
  back_to(trim);
  flt[0].R = 6;
  flt[0].Rrad = 6 * kDeg;
  set_vel_flight_restart();
  std::vector<double> beta;
  for (int i = 0; i < 1000; i++) {
    flight_driver::frame((float)dt);
    beta.push_back(flt[0].Beta);
  }
  const Oscillation dr = oscillation(beta, dt);
  m.dutch_T = dr.period;
  m.dutch_half = dr.time_to_half;
  return m;
}

struct Estimates {
  double lanchester_T, phugoid_T, phugoid_half, roll_half, dutch_T, short_T, spiral_double;
};

// From the aircraft's data and the strip model:
// - phugoid: Lanchester's period pi sqrt(2) V / g and damping ratio
//   1 / (sqrt(2) L/D), the period lengthened by the pitch coupling of a
//   craft whose pitch damping is large beside its pitch stiffness:
//   omega^2 x M_alpha / (M_alpha - M_q Z_alpha / (m V));
// - roll subsidence: time constant I_roll / -L_p;
// - Dutch roll: the weathercock frequency sqrt(-N_beta / I_yaw);
// - short period: sqrt(-M_alpha / I_pitch);
// - spiral: the root -(g/V) (Lb Nr - Lr Nb) / (Lb Np - Lp Nb) in the usual
//   axes (x ahead, y right, z down: L and N as here, beta of the opposite
//   sign), plus (g/V) tan(gamma), the bank a yaw rate takes off on a glide
//   path gamma below the horizon.
Estimates estimate(const ModeFigures& m)
{
  const acft_struct& a = pln[0];
  const double g = con.g, V = m.V, pi = 3.14159265358979323846;
  const double mass = flt[0].m_total;
  const double Ix = a.Jzz_unitmass * mass, Iy = a.Jxx_unitmass * mass, Iz = a.Jyy_unitmass * mass;
  const Derivs d = strip_derivatives(V, m.alpha);
  Estimates e{};
  const double w_lan = sqrt(2.0) * g / V, z_lan = 1 / (sqrt(2.0) * m.glide_ratio);
  e.lanchester_T = 2 * pi / w_lan;
  const double coupling = d.M_alpha / (d.M_alpha - d.M_q * d.Z_alpha / (mass * V));
  const double w_ph = w_lan * sqrt(coupling);
  e.phugoid_T = 2 * pi / w_ph;
  e.phugoid_half = log(2.0) / (z_lan * w_lan);
  e.roll_half = log(2.0) * Ix / -d.L_p;
  e.dutch_T = 2 * pi / sqrt(fmax(-d.N_beta / Iz, 1e-12));
  e.short_T = 2 * pi / sqrt(fmax(-d.M_alpha / Iy, 1e-12));
  const double Lb = -d.L_beta, Nb = -d.N_beta;
  const double lam = -(g / V) * (Lb * d.N_r - d.L_r * Nb) / (Lb * d.N_p - d.L_p * Nb) +
                     (g / V) * tan(-atan(1 / m.glide_ratio));
  e.spiral_double = log(2.0) / lam;
  return e;
}

// The measured figures and their estimates, for the test's own record.
void print(const char* name, const ModeFigures& m, const Estimates& e)
{
  printf("%s in its glide at %.1f m/s, alpha %.2f deg, L/D %.1f:\n", name, m.V, m.alpha, m.glide_ratio);
  printf("  phugoid period %.1f s (Lanchester %.1f, with pitch coupling %.1f), halves in %.0f s (%.0f)\n",
         m.phugoid_T, e.lanchester_T, e.phugoid_T, m.phugoid_half, e.phugoid_half);
  printf("  short period: %.3f of a pitch kick left after 3 s (estimated period %.2f s)\n",
         m.short_left, e.short_T);
  printf("  roll rate halves in %.3f s (%.3f)\n", m.roll_half, e.roll_half);
  printf("  Dutch roll period %.2f s (%.2f), halves in %.2f s\n", m.dutch_T, e.dutch_T, m.dutch_half);
  printf("  spiral: bank doubles in %.0f s (%.0f); negative: halves\n", m.spiral_double, e.spiral_double);
}

struct Expect {
  double phugoid_T, phugoid_half, dutch_T, dutch_half, roll_half, spiral_double;
};

void check_modes(const char* name, const Expect& want)
{
  Trim t;
  keep(t);
  ASSERT_LT(fabs(t.f.Q), 0.05) << name << " has not settled into its glide";
  const ModeFigures m = fly_modes(t);
  const Estimates e = estimate(m);
  print(name, m, e);

  // Against the hand estimates.
  EXPECT_NEAR(m.roll_half, e.roll_half, 0.1 * e.roll_half) << name;
  EXPECT_NEAR(m.dutch_T, e.dutch_T, 0.15 * e.dutch_T) << name;
  EXPECT_NEAR(m.phugoid_T, e.phugoid_T, 0.1 * e.phugoid_T) << name;
  EXPECT_NEAR(m.phugoid_half, e.phugoid_half, 0.25 * e.phugoid_half) << name;
  EXPECT_GT(m.phugoid_T, 1.1 * e.lanchester_T) << name << ": the pitch coupling lengthens it";
  // Every fast mode dies away.
  EXPECT_LT(m.short_left, 0.05) << name << ": the short period decays within 3 s";
  EXPECT_GT(m.dutch_half, 0) << name << ": the Dutch roll decays";
  EXPECT_LT(m.dutch_half, 4) << name;
  EXPECT_GT(m.roll_half, 0) << name;
  // The spiral converges, as estimated.  Its root is the small difference
  // of two products of derivatives, and the estimate leaves out the
  // fuselage, the side force and the span loading's shift under a yaw rate
  // (which takes about a seventh off the roll from yaw rate): the time
  // agrees within a factor of four only (the glider halves its bank in
  // 52 s where 153 s are estimated; the twin in 148 s where 59 s are).
  EXPECT_LT(m.spiral_double, 0) << name;
  EXPECT_LT(e.spiral_double, 0) << name;
  EXPECT_GT(m.spiral_double / e.spiral_double, 0.25) << name;
  EXPECT_LT(m.spiral_double / e.spiral_double, 4) << name;

  // The figures as measured when this test was written, so that a change
  // of the flight model that moves a mode is seen and judged.
  EXPECT_NEAR(m.phugoid_T, want.phugoid_T, 0.05 * want.phugoid_T) << name;
  EXPECT_NEAR(m.phugoid_half, want.phugoid_half, 0.1 * want.phugoid_half) << name;
  EXPECT_NEAR(m.dutch_T, want.dutch_T, 0.05 * want.dutch_T) << name;
  EXPECT_NEAR(m.dutch_half, want.dutch_half, 0.1 * want.dutch_half) << name;
  EXPECT_NEAR(m.roll_half, want.roll_half, 0.05 * want.roll_half) << name;
  EXPECT_NEAR(m.spiral_double, want.spiral_double, 0.15 * fabs(want.spiral_double)) << name;
}

TEST_F(Modes, GliderModesDecayOrAreStatedWithTheirEstimates)
{
  ASSERT_TRUE(load_glider());
  settle(45);
  check_modes("glider", {26.5, 47, 2.37, 0.98, 0.044, -52});
}

TEST_F(Modes, TwinModesDecayOrAreStatedWithTheirEstimates)
{
  ASSERT_TRUE(load_twin());
  settle(70);
  check_modes("light twin", {37.8, 74.5, 2.80, 2.56, 0.124, -148});
}

// ---------------------------------------------------------------------------
// Stall warning of the aircraft cycle
// ---------------------------------------------------------------------------

// The angle of attack of the aircraft (degrees) at which the first element
// of the left wing reaches its greatest lift coefficient, and the one at
// which the cycle's stall warning first sounds, sweeping up in steps of a
// fifth of a degree at 1.4 times the estimated stall speed.
void stall_and_warning(double* stall, double* warn)
{
  const acft_struct& a = pln[0];
  const double V = 1.4 * a.est_Vs;
  double best[ACF_ELEMS], at[ACF_ELEMS];
  for (int e = 0; e < ACF_ELEMS; e++) best[e] = -1e9, at[e] = 99;
  *warn = 99;
  for (double alpha = 2; alpha < 30; alpha += 0.2) {
    const double s = sin(alpha * kDeg), c = cos(alpha * kDeg);
    flight_driver::start(0, 3000, 0, 0, 0, 0, 0, (float)(-V * s), (float)(-V * c));
    flight_driver::frame(0.02f);
    if (flt[0].stallwarning && *warn > 90) *warn = alpha;
    for (int e = 0; e < a.els[8]; e++) {
      const double v = flt[0].v_el[8][e][0];
      const double lift = flt[0].force_XYZ[8][e][1] / cos(a.dihednow[8] * kDeg);
      const double cl = lift / (0.5 * atm.rho * v * v * a.s[8][e]);
      if (cl > best[e]) best[e] = cl, at[e] = alpha;
    }
  }
  *stall = 99;
  for (int e = 0; e < a.els[8]; e++) *stall = fmin(*stall, at[e]);
}

// The warning sounds at or before the angle at which the wing's first
// element gives its greatest lift, and not so early that it would sound in
// ordinary flight, however the wing is rigged: the glider's wing at 1 and
// at 6 degrees of incidence, the twin's at none.
TEST_F(Modes, DriverStallWarningSoundsAtOrBeforeTheWingsMaximumLift)
{
  struct Craft {
    const char* name;
    bool twin;
    float incidence;
  } crafts[] = {{"glider", false, 1}, {"glider rigged at 6 degrees", false, 6}, {"light twin", true, 0}};
  for (const Craft& c : crafts) {
    ASSERT_TRUE(c.twin ? load_twin() : load_glider(c.incidence)) << c.name;
    double stall, warn;
    stall_and_warning(&stall, &warn);
    printf("%s: greatest lift at alpha %.1f, warning from %.1f\n", c.name, stall, warn);
    EXPECT_LE(warn, stall) << c.name;
    EXPECT_GE(warn, stall - 6) << c.name;
  }
}

}  // namespace
