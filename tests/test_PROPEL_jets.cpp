// Jet engines and rocket thrust on a user's aircraft given in SI units
// directly: spool equilibria, thrust by kind, Mach and height, reverser,
// failures, the thrust line's cants, the lift-fan and blown-flap shares,
// the jet's wash, the dump block, and values that must stay finite.
// Expected values are worked in each test from the engine laws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "FLTCALC.h"
#include "FLTUTIL.h"
#include "INLINE.h"
#include "KL_TYPES.h"
#include "PROPEL.h"
#include "cyc_capture.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr double kDeg = M_PI / 180;
constexpr float kTmax = 24000;    // N
constexpr float kBurner = 15000;  // N
constexpr float kFace = 0.9f;     // m^2
constexpr int E = 1;              // the engine under test (not the first)
const char* const kPropReport =
    "RUNNING PROPULSIVE FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM";

// Spool speed (fraction of 100 %) where the demand d * n meets the supply
// 0.995 n^2 + 0.005: the larger root.
double balance(double d) { return (d + sqrt(d * d - 4 * 0.995 * 0.005)) / (2 * 0.995); }
// Where a fixed demand s (the starter alone) meets the supply.
double starter_speed(double s) { return sqrt((s - 0.005) / 0.995); }

class Jet : public ::testing::Test {
protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(&pln[0], 0, sizeof pln[0]);
    memset(&flt[0], 0, sizeof flt[0]);
    memset(&rel, 0, sizeof rel);
    for (float& r : rel.oil_rat) r = 1;
    for (float& s : set.start_dur) s = 0;
    set.cycout = 0;
    mnw.prd = 0.02f;
    mnw.planet = 0;
    atm.rho = 1.225f;
    atm.crtsig = 1;
    acft_struct& a = pln[0];
    a.num_engines = 3;
    a.throtmax_FWD = 1.25f;   // not 1, so the throttle's share is a ratio
    a.throtmax_REV = 0.7f;
    a.tmax = kTmax;
    a.burnerinc = kBurner;
    a.face_jet = kFace;
    a.spooltime_jet = 2;
    a.max_mach_eff = 2.5f;
    for (int e = 0; e < 3; e++) a.en_type[e] = ENGN_JET_RAMGAIN;
    flit_struct& f = flt[0];
    f.ENGN_running[E] = 1;
    f.ENGN_propmode[E] = PROPMODE_NORMAL;
    f.ENGN_mixt_pow_rat[E] = 1;
  }
  static void run(int steps)
  {
    for (int k = 0; k < steps; k++) do_a_jet(E);
  }
  static void clear_sums()
  {
    flit_struct& f = flt[0];
    f.faxil_prop = f.fside_prop = f.fnrml_prop = f.L = f.M = f.N = 0;
    f.lift_fan_total_power = 0;
  }
};

// ---------------------------------------------------------------------------
// Spool
// ---------------------------------------------------------------------------

TEST_F(Jet, SpoolSettlesWhereDemandMeetsSupply)
{
  struct {
    const char* what;
    int kind;
    float thro;     // throttle (the forward limit is 1.25)
    int running;
    float starter;  // s the starter has been held
    float from;     // N1 at the start, %
    double want;    // N1 settled, %
  } cases[] = {
      {"ram-gaining jet, full throttle", 4, 1.25f, 1, 0, 60, 100},
      {"ram-gaining jet, idle", 4, 0, 1, 0, 80, 100 * balance(0.5)},
      {"ram-gaining jet, 40 % of the lever", 4, 0.5f, 1, 0, 60, 100 * balance(0.5 + 0.5 * 0.4)},
      {"ram-losing jet, full throttle", 5, 1.25f, 1, 0, 60, 100},
      {"ram-losing jet, idle", 5, 0, 1, 0, 80, 100 * balance(0.25)},
      {"ram-losing jet, 40 % of the lever", 5, 0.5f, 1, 0, 60, 100 * balance(0.25 + 0.75 * 0.4)},
      {"stopped ram-gaining jet on the starter", 4, 1.25f, 0, 3, 0, 100 * starter_speed(0.1)},
      {"stopped ram-losing jet on the starter", 5, 1.25f, 0, 3, 0, 100 * starter_speed(0.05)},
      {"running below half idle, no starter: winds down", 4, 1.25f, 1, 0, 24, 0},
      {"ram-losing jet below half idle winds down", 5, 0, 1, 0, 12, 0},
      {"stopped jet winds down from full", 4, 1.25f, 0, 0, 100, 0},
      // held on the starter once it feeds itself: starter and idle demand together
      {"running ram-gaining jet with the starter held", 4, 0, 1, 3, 0,
       100 * ((0.5 + sqrt(0.25 + 4 * 0.995 * 0.095)) / (2 * 0.995))},
  };
  for (auto& c : cases) {
    SetUp();
    pln[0].en_type[E] = c.kind;
    flt[0].ENGN_thro[E] = c.thro;
    flt[0].ENGN_running[E] = c.running;
    flt[0].ENGN_N1_[E] = c.from;
    set.start_dur[E] = c.starter;
    run(4000);   // 80 s, many spool times
    EXPECT_NEAR(flt[0].ENGN_N1_[E], c.want, 0.01) << c.what;
    EXPECT_GE(flt[0].ENGN_N1_[E], 0.0f) << c.what;
  }
}

TEST_F(Jet, StarterLiftsTheSpoolPastHalfIdleThenItRunsToIdleAlone)
{
  flt[0].ENGN_thro[E] = 0;
  set.start_dur[E] = 1;
  run(2000);
  EXPECT_GT(flt[0].ENGN_N1_[E], 25.0f);   // past half the idle share
  set.start_dur[E] = 0;
  run(4000);
  EXPECT_NEAR(flt[0].ENGN_N1_[E], 100 * balance(0.5), 0.01);
}

TEST_F(Jet, SpoolRateFollowsSpoolTime)
{
  // One sub-step of a ram-losing jet at 60 % and full throttle:
  // dN1 = 500 c (d n - (0.995 n^2 + 0.005)) / spool time * dt.
  pln[0].en_type[E] = ENGN_JET_RAMLOSS;
  pln[0].spooltime_jet = 4;
  flt[0].ENGN_thro[E] = 1.25f;
  flt[0].ENGN_N1_[E] = 60;
  mnw.prd = 0.01f;
  do_a_jet(E);
  const double want = 60 + 500 * 0.75 * (0.6 - (0.995 * 0.36 + 0.005)) / 4 * 0.01;
  EXPECT_NEAR(flt[0].ENGN_N1_[E], want, 1e-4);
  // A throttle cut on a running ram-gaining jet at 90 %: it falls toward idle.
  SetUp();
  flt[0].ENGN_N1_[E] = 90;
  do_a_jet(E);
  EXPECT_NEAR(flt[0].ENGN_N1_[E], 90 + 500 * 0.5 * (0.45 - (0.995 * 0.81 + 0.005)) / 2 * 0.02, 1e-4);
}

// ---------------------------------------------------------------------------
// Thrust
// ---------------------------------------------------------------------------

TEST_F(Jet, FullThrottleThrustAtRestByKindAndHeight)
{
  struct {
    const char* what;
    int kind;
    float crtsig;
    int burning;
    double want;   // N
  } cases[] = {
      {"ram-gaining, sea level", 4, 1, 0, kTmax},
      {"ram-gaining, 7 km", 4, 0.48f, 0, 0.48 * kTmax},
      {"ram-losing, sea level", 5, 1, 0, kTmax},
      {"ram-losing, 11 km", 5, 0.30f, 0, 0.30 * kTmax},
      {"ram-gaining, afterburner, 7 km", 4, 0.48f, 1, 0.48 * (kTmax + kBurner)},
      {"ram-losing, afterburner, sea level", 5, 1, 1, kTmax + kBurner},
  };
  for (auto& c : cases) {
    SetUp();
    pln[0].en_type[E] = c.kind;
    atm.crtsig = c.crtsig;
    atm.rho = 1.225f * c.crtsig;
    flt[0].ENGN_thro[E] = 1.25f;
    flt[0].ENGN_N1_[E] = 100;   // settled at full throttle
    flt[0].ENGN_burning[E] = c.burning;
    do_a_jet(E);
    const flit_struct& f = flt[0];
    EXPECT_NEAR(f.ENGN_N1_[E], 100, 1e-3) << c.what;
    EXPECT_NEAR(f.POINT_thrust[E], c.want, 1e-5 * c.want) << c.what;
    EXPECT_NEAR(f.ENGN_sigma[E], c.crtsig, 1e-6) << c.what;
    // Thrust along the aircraft's nose, from the engine's point.
    EXPECT_NEAR(f.faxil_prop, -c.want, 1e-5 * c.want) << c.what;
    EXPECT_NEAR(f.ENGN_EPR[E], c.want / kFace / (101325.0 * c.crtsig) + 1, 1e-5) << c.what;
    EXPECT_NEAR(f.ENGN_TRQ[E], 4 * c.want, 4e-5 * c.want) << c.what;
    EXPECT_NEAR(f.POINT_tacrad[E], 100 * 6 * kDeg, 1e-4) << c.what;
  }
}

TEST_F(Jet, MachAndIntakeEffectsOnTheDensityRatio)
{
  struct {
    const char* what;
    int kind;
    float mach, crtsig, eff;
    double sigma;
  } cases[] = {
      {"ram-gaining, Mach 0.6: ram gain", 4, 0.6f, 0.7f, 2.5f, 0.7 + 0.15 * 0.6},
      {"ram-losing, Mach 0.6: ram loss", 5, 0.6f, 0.7f, 2.5f, 0.7 - 0.5 * 0.6 * 0.49},
      {"ram-gaining, Mach 2: normal shock", 4, 2, 0.3f, 2.5f, 0.45 * 9.6 / 3.6},
      {"ram-gaining, Mach 2 past an intake good to 1.8", 4, 2, 0.3f, 1.8f, 0.45 * 9.6 / 3.6 - 0.8},
      {"ram-losing, Mach 1.5: loss then shock", 5, 1.5f, 0.4f, 2.5f,
       (0.4 - 0.5 * 1.5 * 0.16) * 2.4 * 2.25 / (0.4 * 2.25 + 2)},
      {"ram-gaining, Mach 3: held to 2", 4, 3, 1, 3.0f, 2},
      {"ram-losing, Mach 0.95 past its intake: held to 0", 5, 0.95f, 0.5f, 0.85f, 0},
  };
  for (auto& c : cases) {
    SetUp();
    pln[0].en_type[E] = c.kind;
    pln[0].max_mach_eff = c.eff;
    atm.crtsig = c.crtsig;
    atm.rho = 1.225f * c.crtsig;
    flit_struct& f = flt[0];
    f.machno = c.mach;
    f.Qstatic = 0.5f * atm.rho * sqr(c.mach * 300);
    f.ENGN_thro[E] = 1.25f;
    f.ENGN_N1_[E] = 100;   // at 100 % the intake drag drops out of the core thrust
    do_a_jet(E);
    EXPECT_NEAR(f.ENGN_sigma[E], c.sigma, 1e-5) << c.what;
    EXPECT_NEAR(f.POINT_thrust[E], kTmax * c.sigma, 0.5) << c.what;
  }
}

TEST_F(Jet, PartSpeedCoreCarriesTheIntakeDrag)
{
  // At 80 %: core = D + (T_dry - D) * 0.8^2.4 with D = -0.3 * face * q.
  // A sub-step of no length keeps N1 where it is.
  mnw.prd = 0;
  flit_struct& f = flt[0];
  f.ENGN_thro[E] = 0.8f;
  f.ENGN_N1_[E] = 80;
  f.machno = 0.4f;
  f.Qstatic = 11000;
  atm.crtsig = 0.8f;
  atm.rho = 0.98f;
  do_a_jet(E);
  const double sigma = 0.8 + 0.15 * 0.4, D = -0.3 * kFace * 11000;
  EXPECT_NEAR(f.POINT_thrust[E], D + (kTmax * sigma - D) * pow(0.8, 2.4), 0.05);
}

TEST_F(Jet, ReverserTurnsHalfTheThrustAft)
{
  pln[0].en_type[E] = ENGN_JET_RAMLOSS;
  flit_struct& f = flt[0];
  f.ENGN_propmode[E] = PROPMODE_REVERSE;
  f.ENGN_thro[E] = 0.7f;   // the reverse limit: full demand
  f.ENGN_N1_[E] = 100;
  f.POINT_XYZ[E][0] = 2.2f;
  f.POINT_XYZ[E][1] = -0.7f;
  f.POINT_XYZ[E][2] = 5.5f;
  do_a_jet(E);
  EXPECT_NEAR(f.ENGN_N1_[E], 100, 1e-3);
  EXPECT_NEAR(f.POINT_thrust[E], -0.5 * kTmax, 0.05);
  EXPECT_NEAR(f.ENGN_TRQ[E], -2.0 * kTmax, 0.2);
  EXPECT_NEAR(f.faxil_prop, 0.5 * kTmax, 0.05);   // pushing aft
  // An aft force below the centre of gravity pitches the nose down and,
  // on the right, yaws it right.
  EXPECT_NEAR(f.M, 0.5 * kTmax * -0.7, 0.05);
  EXPECT_NEAR(f.N, 0.5 * kTmax * 2.2, 0.05);
  // The pressure ratio is the engine's own, forward, thrust.
  EXPECT_NEAR(f.ENGN_EPR[E], kTmax / kFace / 101325.0 + 1, 1e-5);
}

TEST_F(Jet, CantsTurnTheThrustLineAndItsMoments)
{
  flit_struct& f = flt[0];
  f.ENGN_thro[E] = 1.25f;
  f.ENGN_N1_[E] = 100;
  f.sidecant[E] = 10;
  f.vertcant[E] = 20;
  const float x = 1.2f, y = -0.4f, z = 6.5f;
  f.POINT_XYZ[E][0] = x;
  f.POINT_XYZ[E][1] = y;
  f.POINT_XYZ[E][2] = z;
  do_a_jet(E);
  const double T = kTmax;
  const double side = T * sin(10 * kDeg), nrml = T * cos(10 * kDeg) * sin(20 * kDeg),
               axil = -T * cos(10 * kDeg) * cos(20 * kDeg);
  EXPECT_NEAR(f.fside_prop, side, 0.05);
  EXPECT_NEAR(f.fnrml_prop, nrml, 0.05);
  EXPECT_NEAR(f.faxil_prop, axil, 0.05);
  EXPECT_NEAR(f.force_XYZ[E][0][0], side, 0.05);
  EXPECT_NEAR(f.force_XYZ[E][0][1], nrml, 0.05);
  EXPECT_NEAR(f.force_XYZ[E][0][2], axil, 0.05);
  // roll: side force above the centre, lift on the left; pitch: axial force
  // above, lift behind; yaw: axial force on the right, side force behind.
  EXPECT_NEAR(f.L, side * y - nrml * x, 0.1);
  EXPECT_NEAR(f.M, axil * y - nrml * z, 0.1);
  EXPECT_NEAR(f.N, axil * x - side * z, 0.1);
}

TEST_F(Jet, BlownFlapBleedAndLiftFanShare)
{
  acft_struct& a = pln[0];
  a.en_type[2] = ENGN_LIFT_FAN;
  a.lift_fan_rat = 0.3f;
  a.vertcant[0] = 60;   // the vector control of engine 0 sets the fans' share
  a.blown_flap_add_speed = 12;
  a.blown_flap_throt_red = 0.2f;
  flit_struct& f = flt[0];
  f.blown_flap_engage_rat = 0.5f;
  f.ENGN_thro[E] = 1.25f;
  f.ENGN_N1_[E] = 100;
  do_a_jet(E);
  const double rb = 0.2 * 0.5, rf = 1 * 0.3 * 0.75;   // sin^2 60 = 0.75
  EXPECT_NEAR(f.POINT_thrust[E], (1 - rb) * kTmax * (1 - rf), 0.05);
  const double vj = sqrt(kTmax / (kFace * 1.225));
  EXPECT_NEAR(f.lift_fan_total_power, (1 - rb) * kTmax * rf * vj * 0.75, 5.0);

  // Without the blown flaps' extra speed there is no bleed.
  SetUp();
  pln[0].blown_flap_throt_red = 0.2f;
  flt[0].blown_flap_engage_rat = 0.5f;
  flt[0].ENGN_thro[E] = 1.25f;
  flt[0].ENGN_N1_[E] = 100;
  do_a_jet(E);
  EXPECT_NEAR(flt[0].POINT_thrust[E], kTmax, 0.05);
  EXPECT_EQ(flt[0].lift_fan_total_power, 0.0f);
}

TEST_F(Jet, WashFollowsThrustAndPowerUsesThePreviousWash)
{
  flit_struct& f = flt[0];
  f.ENGN_thro[E] = 1.25f;
  f.ENGN_N1_[E] = 100;
  f.v = 60;
  mnw.prd = 0.02f;
  do_a_jet(E);
  EXPECT_EQ(f.ENGN_power[E], 0.0f);   // no wash yet
  const double dv1 = kTmax / (1.225 * kFace * 60) * 0.02;
  EXPECT_NEAR(f.DVinc[E], dv1, 1e-3);
  do_a_jet(E);
  EXPECT_NEAR(f.ENGN_power[E], kTmax * dv1, 1e-5 * kTmax * dv1);
  const double dv2 = kTmax / (1.225 * kFace * (60 + dv1)) * 0.02 + 0.98 * dv1;
  EXPECT_NEAR(f.DVinc[E], dv2, 1e-3);
}

// ---------------------------------------------------------------------------
// Stopped and failed engines
// ---------------------------------------------------------------------------

TEST_F(Jet, StoppedOrFailedJetGivesNoThrust)
{
  flit_struct& f = flt[0];
  // Stopped at rest: nothing at all.
  f.ENGN_running[E] = 0;
  f.ENGN_thro[E] = 1.25f;
  run(50);
  EXPECT_EQ(f.ENGN_N1_[E], 0.0f);
  EXPECT_EQ(f.POINT_thrust[E], 0.0f);
  EXPECT_EQ(f.faxil_prop, 0.0f);
  // Stopped in flight: the intake's drag, aft.
  f.Qstatic = 20000;
  do_a_jet(E);
  EXPECT_NEAR(f.POINT_thrust[E], -0.3 * kFace * 20000, 1e-2);

  // Oil loss: the core gives the share of oil left, and the spool slows with it.
  struct { float oil; double thrust, n1; } oil[] = {{0, 0, 0}, {0.5f, 0.5 * kTmax, 50}};
  for (auto& c : oil) {
    SetUp();
    f.fail_stat[58 + E] = FAIL_FAILED;
    rel.oil_rat[E] = c.oil;
    f.ENGN_thro[E] = 1.25f;
    f.ENGN_N1_[E] = 100;
    do_a_jet(E);
    EXPECT_NEAR(f.POINT_thrust[E], c.thrust, 0.05) << c.oil;
    EXPECT_NEAR(f.ENGN_N1_[E], c.n1, 1e-3) << c.oil;
  }
  // The oil ratio means nothing while the failure is not active.
  SetUp();
  rel.oil_rat[E] = 0;
  f.ENGN_thro[E] = 1.25f;
  f.ENGN_N1_[E] = 100;
  do_a_jet(E);
  EXPECT_NEAR(f.POINT_thrust[E], kTmax, 0.05);
}

TEST_F(Jet, DegenerateRecordsStayFinite)
{
  struct {
    const char* what;
    float spool, face, thro_fwd, rho, crtsig, mach;
  } cases[] = {
      {"zero spool time", 0, kFace, 1.25f, 1.225f, 1, 0.3f},
      {"no compressor face", 2, 0, 1.25f, 1.225f, 1, 0.3f},
      {"no air", 2, kFace, 1.25f, 0, 0, 0},
      {"no throttle travel", 2, kFace, 0, 1.225f, 1, 0.3f},
      {"everything zero", 0, 0, 0, 0, 0, 0},
  };
  for (auto& c : cases) {
    SetUp();
    acft_struct& a = pln[0];
    a.spooltime_jet = c.spool;
    a.face_jet = c.face;
    a.throtmax_FWD = c.thro_fwd;
    atm.rho = c.rho;
    atm.crtsig = c.crtsig;
    flit_struct& f = flt[0];
    f.machno = c.mach;
    f.Qstatic = 0.5f * c.rho * sqr(c.mach * 340);
    f.v = c.mach * 340;
    f.ENGN_thro[E] = c.thro_fwd;
    f.ENGN_N1_[E] = 60;
    float top = 0;
    for (int k = 0; k < 500; k++) {
      do_a_jet(E);
      top = fmaxf(top, f.ENGN_N1_[E]);
    }
    for (float v : {f.ENGN_N1_[E], f.ENGN_sigma[E], f.POINT_thrust[E], f.ENGN_power[E],
                    f.ENGN_EPR[E], f.DVinc[E], f.lift_fan_total_power, f.faxil_prop, f.M, f.N})
      EXPECT_TRUE(std::isfinite(v)) << c.what;
    // A spool, however quick, never runs away past the balance it seeks.
    EXPECT_LT(top, 100.5f) << c.what;
  }
  // A zero spool time reaches the throttle's speed without overshooting it.
  SetUp();
  pln[0].spooltime_jet = 0;
  flt[0].ENGN_thro[E] = 1.25f;
  flt[0].ENGN_N1_[E] = 60;
  float top = 0;
  for (int k = 0; k < 100; k++) {
    do_a_jet(E);
    top = fmaxf(top, flt[0].ENGN_N1_[E]);
  }
  EXPECT_NEAR(flt[0].ENGN_N1_[E], 100, 0.01);
  EXPECT_LT(top, 100.5f);
}

// The world cycle feeds each jet's own thrust to the engine controls' fuel
// flow; what the jet writes (thrust, sign in reverse, density ratio for the
// idle floor, the afterburner flag) must give the flow the controls promise.
TEST_F(Jet, FuelFlowFromTheJetsOwnOutputs)
{
  const float sfc = 1.8e-5f;   // kg/s per N
  struct {
    const char* what;
    int running, burning, mode;
    float thro, n1, crtsig;
    double flow;
  } cases[] = {
      {"full dry thrust", 1, 0, PROPMODE_NORMAL, 1.25f, 100, 1, kTmax * sfc},
      {"afterburner: its share at twice the rate", 1, 1, PROPMODE_NORMAL, 1.25f, 100, 0.5f,
       0.5 * (kTmax + kBurner) * sfc * (kTmax + 2.0 * kBurner) / (kTmax + kBurner)},
      {"reverse burns for its work", 1, 0, PROPMODE_REVERSE, 0.7f, 100, 1, 0.5 * kTmax * sfc},
      {"stopped: the idle floor at the engine's density", 0, 0, PROPMODE_NORMAL, 0, 0, 0.6f,
       kTmax * sfc * 0.05 * 0.6},
  };
  for (auto& c : cases) {
    SetUp();
    pln[0].SFC[E] = sfc;
    atm.crtsig = c.crtsig;
    atm.rho = 1.225f * c.crtsig;
    flit_struct& f = flt[0];
    f.ENGN_running[E] = c.running;
    f.ENGN_burning[E] = c.burning;
    f.ENGN_propmode[E] = c.mode;
    f.ENGN_thro[E] = c.thro;
    f.ENGN_N1_[E] = c.n1;
    do_a_jet(E);
    EXPECT_NEAR(fuelburn_kgpersec(f.POINT_thrust[E], E), c.flow, 1e-5 * c.flow) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Dump
// ---------------------------------------------------------------------------

TEST_F(Jet, DumpBlockOfOneEngine)
{
  acft_struct& a = pln[0];
  a.Xarm[E] = 2.25f;
  a.Yarm[E] = -0.5f;
  a.Zarm[E] = 7.75f;
  flit_struct& f = flt[0];
  f.ENGN_thro[E] = 1.25f;
  f.ENGN_N1_[E] = 100;
  f.vertcant[E] = 30;
  f.sidecant[E] = -5;
  f.POINT_XYZ[E][1] = 1;
  set.cycout = 1;
  const std::string text = capture_cyc([] { do_a_jet(E); });
  set.cycout = 0;
  const auto lines = split_lines(text);
  const std::string B100(100, '\xA5');
  const double T = kTmax, c5 = cos(5 * kDeg);
  const std::string want[] = {
      "",
      B100,
      std::string(3, '\xA5') + "JET ENGINE # 2" + std::string(83, '\xA5'),
      B100,
      "   longitudinal thrust vector=  30.00 deg (0=full aft)",
      "   lateral      thrust vector=  -5.00 deg (0=full aft)",
      "   thrust=  24000.00 N.",
      "   x=   2.25 m.",
      "   y=  -0.50 m.",
      "   z=   7.75 m.",
      "   f-axil=" + fixed_field(-T * c5 * cos(30 * kDeg), 7, 2) + " N.",
      "   f-nrml=" + fixed_field(T * c5 * sin(30 * kDeg), 7, 2) + " N.",
      "   f-side=" + fixed_field(-T * sin(5 * kDeg), 7, 2) + " N.",
      B100,
      std::string(3, '\xA5') + kPropReport + std::string(97 - strlen(kPropReport), '\xA5'),
      B100,
  };
  ASSERT_GE(lines.size(), std::size(want));
  for (size_t k = 0; k < std::size(want); k++) EXPECT_EQ(lines[k], want[k]) << "line " << k;
  EXPECT_EQ(lines[16].substr(0, 10), "   f_axil=");
}

// ---------------------------------------------------------------------------
// Rockets
// ---------------------------------------------------------------------------

TEST(RocketThrust, ByAirDensityThrottleAndMixture)
{
  KL_init_constants();
  mnw.planet = 0;
  memset(&pln[0], 0, sizeof pln[0]);
  memset(&flt[0], 0, sizeof flt[0]);
  acft_struct& a = pln[0];
  a.fmax_sl = 50000;
  a.fmax_opt = 56000;
  a.fmax_vac = 61000;
  a.h_opt = 9000;
  const double ro = find_standard_rho(9000), sl = 1.225;
  ASSERT_GT(ro, 0.3);
  ASSERT_LT(ro, 0.6);
  struct {
    const char* what;
    float h_opt;
    double rho;
    float thro, mix;
    int running;
    double want;
  } cases[] = {
      {"at the design height", 9000, ro, 0.8f, 0.9f, 1, 56000 * 0.72},
      {"in vacuum", 9000, 0, 0.8f, 0.9f, 1, 61000 * 0.72},
      {"at sea level", 9000, sl, 1, 1, 1, 50000},
      {"half way down to sea level", 9000, (sl + ro) / 2, 0.5f, 1, 1, 53000 * 0.5},
      {"half way up to vacuum", 9000, ro / 2, 1, 0.6f, 1, 58500 * 0.6},
      {"denser than sea level: the line carries on", 9000, 1.4, 1, 1, 1,
       50000 + 6000 * (1.4 - sl) / (ro - sl)},
      {"design height above the air: mean of vacuum and design", 400000, 0, 1, 1, 1, 58500},
      {"stopped, throttle full", 9000, ro, 1, 1, 0, 0},
      {"running, throttle shut", 9000, ro, 0, 1, 1, 0},
  };
  for (auto& c : cases) {
    a.h_opt = c.h_opt;
    atm.rho = (float)c.rho;
    flt[0].ENGN_thro[4] = c.thro;
    flt[0].ENGN_mixt_pow_rat[4] = c.mix;
    flt[0].ENGN_running[4] = c.running;
    EXPECT_NEAR(get_rocket_thrust(4), c.want, 2e-5 * 61000) << c.what;
  }
}

}  // namespace
