// The engine and thrust stages of the sub-step: rocket engines, jets with
// and without air, separated engines, manoeuvring rockets, take-off rockets
// and their burn-out, puffers, the torque roll, the order of their dump
// lines; and a twin-jet built in the editor, loaded by the build-up and
// flown by the test driver from rest at full throttle.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FLTCALC.h"
#include "FLTUTIL.h"
#include "INITPLN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PROPEL.h"
#include "cyc_capture.h"
#include "flight_driver.h"
#include "jet_fixture.h"
#include "terrain_fakes.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr double kDeg = M_PI / 180;

void clear_sums()
{
  flit_struct& f = flt[0];
  f.faxil_prop = f.fside_prop = f.fnrml_prop = f.L = f.M = f.N = 0;
}

// Index of the first line at or after `from` that starts with `head`, or -1.
int find_line(const std::vector<std::string>& ls, const std::string& head, int from = 0)
{
  for (int k = from; k < (int)ls.size(); k++)
    if (ls[k].compare(0, head.size(), head) == 0) return k;
  return -1;
}
std::string bullets(int n) { return std::string((size_t)n, '\xA5'); }

class Stage : public ::testing::Test {
protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(&pln[0], 0, sizeof pln[0]);
    memset(&flt[0], 0, sizeof flt[0]);
    memset(&stp, 0, sizeof stp);
    memset(&rel, 0, sizeof rel);
    for (float& r : rel.oil_rat) r = 1;
    for (float& s : set.start_dur) s = 0;
    flight_driver::quiet_world();
    set.jato_on = 0;
    mnw.planet = 0;
    atm.rho = 1.225f;
    atm.crtsig = 1;
    acft_struct& a = pln[0];
    a.throtmax_FWD = 1;
    a.throtmax_REV = 1;
    a.tmax = 20000;
    a.face_jet = 0.8f;
    a.spooltime_jet = 3;
    a.max_mach_eff = 1;
    a.fmax_sl = 30000;
    a.fmax_opt = 34000;
    a.fmax_vac = 36000;
    a.h_opt = 8000;
  }
  // Engine kinds in order; each runs with the mixture's full power.
  static void engines(std::initializer_list<int> kinds)
  {
    acft_struct& a = pln[0];
    a.num_engines = (int)kinds.size();
    int e = 0;
    for (int k : kinds) {
      a.en_type[e] = k;
      flt[0].ENGN_running[e] = 1;
      flt[0].ENGN_propmode[e] = PROPMODE_NORMAL;
      flt[0].ENGN_mixt_pow_rat[e] = 1;
      e++;
    }
  }
};

// ---------------------------------------------------------------------------
// Rocket engines, jets, separated engines
// ---------------------------------------------------------------------------

TEST_F(Stage, RocketEngineThrustGaugeAndExhaustSpeed)
{
  struct {
    const char* what;
    int running;
    float thro, ff, fmax;   // fmax: thrust at the design height (0: a rocket with none)
    double thrust, n1, dv;
  } cases[] = {
      {"quarter throttle, normal flow", 1, 0.25f, 2.5f, 34000, 8500, 50, 8500 / 2.5},
      {"no fuel flow: a hundredth of a kilogram", 1, 0.25f, 0, 34000, 8500, 50, 850000},
      {"a trickle counts as a hundredth", 1, 0.25f, 0.004f, 34000, 8500, 50, 850000},
      {"a negative trickle keeps its sign", 1, 0.25f, -0.004f, 34000, 8500, 50, -850000},
      {"stopped", 0, 0.25f, 2.5f, 34000, 0, 0, 0},
      {"a rocket with no thrust at all", 1, 1, 0, 0, 0, 100, 0},
  };
  for (auto& c : cases) {
    SetUp();
    engines({ENGN_JET_RAMGAIN, ENGN_ROCKET});
    acft_struct& a = pln[0];
    if (c.fmax == 0) a.fmax_sl = a.fmax_opt = a.fmax_vac = 0;
    atm.rho = find_standard_rho(a.h_opt);   // the design height: the design thrust
    flit_struct& f = flt[0];
    f.ENGN_running[0] = 0;                   // the jet stays out of the sums
    f.ENGN_running[1] = c.running;
    f.ENGN_thro[1] = c.thro;
    f.ENGN_FF_[1] = c.ff;
    f.v = 40;
    f.sidecant[1] = -8;
    f.vertcant[1] = 15;
    const float x = -0.9f, y = 0.3f, z = 4.2f;
    f.POINT_XYZ[1][0] = x;
    f.POINT_XYZ[1][1] = y;
    f.POINT_XYZ[1][2] = z;
    flt_engines();
    const double T = c.thrust;
    EXPECT_NEAR(f.POINT_thrust[1], T, 1e-5 * 34000) << c.what;
    EXPECT_NEAR(f.ENGN_power[1], T * 40, 40e-5 * 34000) << c.what;
    EXPECT_NEAR(f.ENGN_N1_[1], c.n1, 1e-4) << c.what;
    EXPECT_NEAR(f.DVinc[1], c.dv, 1e-5 * fabs(c.dv) + 1e-6) << c.what;
    EXPECT_TRUE(std::isfinite(f.DVinc[1])) << c.what;
    const double side = T * sin(-8 * kDeg), nrml = T * cos(8 * kDeg) * sin(15 * kDeg),
                 axil = -T * cos(8 * kDeg) * cos(15 * kDeg);
    EXPECT_NEAR(f.fside_prop, side, 0.02) << c.what;
    EXPECT_NEAR(f.fnrml_prop, nrml, 0.02) << c.what;
    EXPECT_NEAR(f.faxil_prop, axil, 0.02) << c.what;
    EXPECT_NEAR(f.force_XYZ[1][0][2], axil, 0.02) << c.what;
    EXPECT_NEAR(f.L, side * y - nrml * x, 0.05) << c.what;
    EXPECT_NEAR(f.M, axil * y - nrml * z, 0.05) << c.what;
    EXPECT_NEAR(f.N, axil * x - side * z, 0.05) << c.what;
  }
}

TEST_F(Stage, WithoutAirOnlyRocketsPush)
{
  engines({ENGN_JET_RAMGAIN, ENGN_ROCKET});
  atm.rho = 0;
  atm.crtsig = 0;
  flit_struct& f = flt[0];
  f.ENGN_thro[0] = f.ENGN_thro[1] = 0.5f;
  f.ENGN_N1_[0] = 70;
  flt_engines();
  EXPECT_EQ(f.ENGN_N1_[0], 70.0f);                  // the jet was not run
  EXPECT_NEAR(f.faxil_prop, -0.5 * 36000, 0.02);    // vacuum thrust of the rocket alone
  EXPECT_NEAR(f.POINT_thrust[1], 0.5 * 36000, 0.02);
}

TEST_F(Stage, SeparatedEngineGivesNoThrust)
{
  engines({ENGN_JET_RAMLOSS, ENGN_ROCKET});
  flit_struct& f = flt[0];
  f.ENGN_thro[0] = 1;
  f.ENGN_N1_[0] = 100;
  f.ENGN_thro[1] = 1;
  atm.rho = 1.225f;
  // Both attached: the jet's rated thrust and the rocket's sea-level thrust.
  flt_engines();
  EXPECT_NEAR(f.faxil_prop, -(20000 + 30000.0 * 1 + 0), 3);
  // The jet gone: the rocket alone, and the jet's gauges read nothing.
  clear_sums();
  f.fail_stat[50] = FAIL_FAILED;
  flt_engines();
  EXPECT_NEAR(f.faxil_prop, -30000, 0.05);
  EXPECT_EQ(f.POINT_thrust[0], 0.0f);
  EXPECT_EQ(f.ENGN_N1_[0], 0.0f);
  EXPECT_EQ(f.force_XYZ[0][0][2], 0.0f);
  // Both gone.
  clear_sums();
  f.fail_stat[51] = FAIL_FAILED;
  flt_engines();
  EXPECT_EQ(f.faxil_prop, 0.0f);
  EXPECT_EQ(f.POINT_thrust[1], 0.0f);
  EXPECT_EQ(f.M, 0.0f);
}

// ---------------------------------------------------------------------------
// Manoeuvring rockets, take-off rockets, puffers
// ---------------------------------------------------------------------------

TEST_F(Stage, ManoeuvringRocketsByCommand)
{
  acft_struct& a = pln[0];
  a.puffX = 400;
  a.puffY = 700;
  a.puffZ = 1100;
  struct {
    int mode;
    float timeout;   // the frame clock is at 100 s
    float axil, side, nrml;
  } cases[] = {
      {380, 101, 1100, 0, 0},  {381, 101, -1100, 0, 0}, {382, 101, 0, 400, 0},
      {383, 101, 0, -400, 0},  {384, 101, 0, 0, 700},   {385, 101, 0, 0, -700},
      {379, 101, 0, 0, 0},     {386, 101, 0, 0, 0},
      {382, 100, 0, 0, 0},     // the command ends at its timeout exactly
      {384, 99, 0, 0, 0},
  };
  for (auto& c : cases) {
    clear_sums();
    flt[0].rocket_mode = c.mode;
    flt[0].rocket_timeout = c.timeout;
    flt_rockets();
    const flit_struct& f = flt[0];
    EXPECT_EQ(f.faxil_prop, c.axil) << c.mode << " until " << c.timeout;
    EXPECT_EQ(f.fside_prop, c.side) << c.mode << " until " << c.timeout;
    EXPECT_EQ(f.fnrml_prop, c.nrml) << c.mode << " until " << c.timeout;
    EXPECT_EQ(f.L, 0.0f);   // they act at the centre of gravity
    EXPECT_EQ(f.M, 0.0f);
    EXPECT_EQ(f.N, 0.0f);
  }
}

TEST_F(Stage, TakeOffRocketsPushAlongTheirAngle)
{
  acft_struct& a = pln[0];
  a.jato_thrust = 5000;
  a.jato_Y = -0.6f;
  a.jato_Z = 2.0f;
  struct { float theta; } cases[] = {{0}, {12}};
  for (auto& c : cases) {
    clear_sums();
    a.jato_theta = c.theta;
    set.jato_on = 1;
    flt[0].jato_left = 10;
    flt_rockets();
    const flit_struct& f = flt[0];
    const double Fa = -5000 * cos(c.theta * kDeg), Fn = 5000 * sin(c.theta * kDeg);
    EXPECT_NEAR(f.faxil_prop, Fa, 1e-3) << c.theta;
    EXPECT_NEAR(f.fnrml_prop, Fn, 1e-3) << c.theta;
    EXPECT_EQ(f.fside_prop, 0.0f);
    // Forward thrust below the centre of gravity lifts the nose; the normal
    // share behind it lowers the nose.
    EXPECT_NEAR(f.M, Fa * -0.6 - Fn * 2.0, 1e-2) << c.theta;
    EXPECT_EQ(f.L, 0.0f);
    EXPECT_EQ(f.N, 0.0f);
    EXPECT_NEAR(f.jato_left, 10 - 0.02, 1e-5);
  }
}

TEST_F(Stage, TakeOffRocketsBurnOutOnTheSubStepThatGoesNegative)
{
  pln[0].jato_thrust = 3000;
  set.jato_on = 1;
  flt[0].jato_left = 0.05f;
  mnw.prd = 0.02f;
  // Left after each sub-step: 0.03, 0.01, -0.01 (burns out, after its thrust), none.
  const struct { float axil; int on; } want[] = {{-3000, 1}, {-3000, 1}, {-3000, 0}, {0, 0}};
  for (int k = 0; k < 4; k++) {
    clear_sums();
    flt_rockets();
    EXPECT_NEAR(flt[0].faxil_prop, want[k].axil, 1e-3) << "sub-step " << k + 1;
    EXPECT_EQ(set.jato_on, want[k].on) << "sub-step " << k + 1;
  }
  EXPECT_NEAR(flt[0].jato_left, -0.01f, 1e-6);   // the clock stops with the burn
}

TEST_F(Stage, PuffersFollowTheStick)
{
  struct {
    const char* what;
    float L, M, N;   // puffer moments
    double wantL, wantM, wantN;
  } cases[] = {
      {"all three", 900, 1300, 700, 900 * 0.3, 1300 * -0.6, 700 * 0.2},
      {"any one fitted brings the others in", -50, 1300, 0, -50 * 0.3, 1300 * -0.6, 0},
      {"none fitted", 0, 0, 0, 0, 0, 0},
      {"none above zero", -900, 0, -700, 0, 0, 0},
  };
  for (auto& c : cases) {
    clear_sums();
    pln[0].puffL = c.L;
    pln[0].puffM = c.M;
    pln[0].puffN = c.N;
    flit_struct& f = flt[0];
    f.FC_roll = 0.3f;
    f.FC_ptch = -0.6f;
    f.FC_hdng = 0.2f;
    flt_rockets();
    EXPECT_NEAR(f.L, c.wantL, 1e-3) << c.what;
    EXPECT_NEAR(f.M, c.wantM, 1e-3) << c.what;
    EXPECT_NEAR(f.N, c.wantN, 1e-3) << c.what;
    EXPECT_EQ(f.faxil_prop, 0.0f);
  }
}

// ---------------------------------------------------------------------------
// Torque roll
// ---------------------------------------------------------------------------

TEST_F(Stage, TorqueRollOfSingleAndSameWayTwins)
{
  struct {
    const char* what;
    int ac_type, engines, kind0, kind1;
    float dir0, dir1, v_ind, Vne;
    double want;
  } cases[] = {
      {"single at the never-exceed speed", 0, 1, 0, 0, 1, 1, 250, 250, 1.5 * 800},
      {"single turning the other way at half", 0, 1, 1, 0, -1, 1, 125, 250, -2 * 600 * 0.25},
      {"single free turbine", 0, 1, 2, 0, 1, 1, 200, 250, 2 * 600 * 0.64},
      {"same-way twin at 0.8", 0, 2, 0, 0, -1, -1, 200, 250, -2 * 1200 * 0.64},
      {"counter-rotating twin", 0, 2, 0, 0, 1, -1, 250, 250, 0},
      {"single jet", 0, 1, 4, 0, 1, 1, 250, 250, 0},
      {"twin of a motor and a jet", 0, 2, 3, 5, 1, 1, 250, 250, 0},
      {"three engines", 0, 3, 0, 0, 1, 1, 250, 250, 0},
      {"helicopter", 1, 1, 0, 0, 1, 1, 100, 150, 0},
      {"no never-exceed speed", 0, 1, 0, 0, 1, 1, 100, 0, 0},
  };
  for (auto& c : cases) {
    clear_sums();
    acft_struct& a = pln[0];
    a.ac_type = c.ac_type;
    a.num_engines = c.engines;
    a.en_type[0] = c.kind0;
    a.en_type[1] = c.kind1;
    a.en_type[2] = 0;
    a.prop_dir[0] = c.dir0;
    a.prop_dir[1] = c.dir1;
    a.prop_dir[2] = 1;
    a.trq_max_prp = 800;
    a.Vne = c.Vne;
    flt[0].v_ind = c.v_ind;
    flt_wire_and_torque();
    EXPECT_NEAR(flt[0].L, c.want, 1e-3) << c.what;
    EXPECT_EQ(flt[0].M, 0.0f) << c.what;
    EXPECT_EQ(flt[0].N, 0.0f) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Dump lines of the engine and thrust stages
// ---------------------------------------------------------------------------

TEST_F(Stage, DumpLinesInStageOrder)
{
  engines({ENGN_JET_RAMGAIN, ENGN_ROCKET, ENGN_JET_RAMLOSS});
  acft_struct& a = pln[0];
  a.puffX = 300;
  a.puffL = 500;
  a.jato_thrust = 4000;
  flit_struct& f = flt[0];
  for (int e = 0; e < 3; e++) f.ENGN_thro[e] = 0.6f;
  f.rocket_mode = 383;
  f.rocket_timeout = 200;
  f.jato_left = 3;
  set.jato_on = 1;
  set.cycout = 1;
  const auto ls = split_lines(capture_cyc([] {
    flt_engines();
    flt_rockets();
  }));
  const std::string report = "RUNNING PROPULSIVE FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM";
  int at = 0;
  for (const char* head :
       {"\xA5\xA5\xA5JET ENGINE # 1", "\xA5\xA5\xA5ROCKET ENGINE # 2", "\xA5\xA5\xA5JET ENGINE # 3",
        "After all props:", "After manuevering rockets:", "After JATO:", "After puffers:"}) {
    const int k = find_line(ls, head, at);
    ASSERT_GE(k, at) << head;
    // each group ends in the running propulsive report
    const int r = find_line(ls, bullets(3) + "RUNNING", k);
    ASSERT_GT(r, k) << head;
    EXPECT_EQ(ls[r], bullets(3) + report + bullets(97 - (int)report.size())) << head;
    at = k + 1;
  }
  EXPECT_EQ(find_line(ls, "After", at), -1);

  // Without air: the rocket alone, and no propeller group.
  SetUp();
  engines({ENGN_JET_RAMGAIN, ENGN_ROCKET, ENGN_JET_RAMLOSS});
  atm.rho = 0;
  set.cycout = 1;
  const auto vac = split_lines(capture_cyc([] { flt_engines(); }));
  set.cycout = 0;
  EXPECT_EQ(find_line(vac, "\xA5\xA5\xA5JET"), -1);
  EXPECT_GE(find_line(vac, "\xA5\xA5\xA5ROCKET ENGINE # 2"), 0);
  EXPECT_EQ(find_line(vac, "After all props:"), -1);
}

// ---------------------------------------------------------------------------
// The fixture jet in flight
// ---------------------------------------------------------------------------

class FixtureJet : public ::testing::Test {
protected:
  std::string dir;
  FILE* keep_cyc = nullptr;
  FILE* keep_xer = nullptr;

  void SetUp() override
  {
    namespace fs = std::filesystem;
    KL_init_constants();
    dir = (fs::temp_directory_path() /
           ("flt_engine_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string() +
          "/";
    fs::create_directories(dir);
    use_default_data_paths();
    keep_cyc = cyc;
    keep_xer = xer;
    cyc = fopen((dir + "Aerovant.out").c_str(), "w");
    xer = fopen((dir + "Error.out").c_str(), "w");
    memset(flt, 0, sizeof flt);
    memset(&atm, 0, sizeof atm);
    memset(&env, 0, sizeof env);
    memset(&rel, 0, sizeof rel);
    for (float& r : rel.oil_rat) r = 1;
    for (float& s : set.start_dur) s = 0;
    set.jato_on = 0;
    ASSERT_TRUE(jet_fixture::build_and_load(dir));
    flight_driver::quiet_world();
    terrain_fake::install_flat(0);
    // Standard air near 3000 m, still.
    atm.rho = 0.909f;
    atm.crtsig = atm.rho / 1.225f;
    atm.a = 328.6f;
    atm.g = con.g;
  }
  void TearDown() override
  {
    terrain_fake::remove();
    if (cyc) fclose(cyc);
    if (xer) fclose(xer);
    cyc = keep_cyc;
    xer = keep_xer;
    std::filesystem::remove_all(dir);
  }
  // At rest in the air 3000 m up, wings level, nose east.
  static void at_rest() { flight_driver::start(0, 3000, 0, 0, 90, 0, 0, 0, 0); }
};

TEST_F(FixtureJet, FirstSubStepFromRestIsTheRatedThrustOverTheMass)
{
  jet_fixture::engines_settled(1);   // spools at 100 %
  at_rest();
  mnw.prd = 0.01f;
  set_vel_flight();
  const flit_struct& f = flt[0];
  // At rest and Mach 0 each jet gives its rated thrust times the density
  // ratio, tilted up by its cant; nothing else pushes yet.
  const double T = pln[0].tmax * atm.crtsig, c = cos(jet_fixture::kJetCantDeg * kDeg),
               s = sin(jet_fixture::kJetCantDeg * kDeg);
  for (int e = 0; e < 2; e++) EXPECT_NEAR(f.POINT_thrust[e], T, 1e-4 * T) << e;
  EXPECT_NEAR(f.faxil_prop, -2 * T * c, 2e-4 * T);
  EXPECT_NEAR(f.fnrml_prop, 2 * T * s, 2e-4 * T);
  EXPECT_NEAR(f.fside_prop, 0, 1e-3);
  // Nose east: the thrust's forward share is the east acceleration.
  EXPECT_NEAR(f.ax, 2 * T * c / f.m_total, 1e-4 * (2 * T / f.m_total));
  EXPECT_NEAR(f.az, 0, 1e-4);
  EXPECT_NEAR(f.ay, 2 * T * s / f.m_total - atm.g, 1e-3);

  // The engine stage's own moments from the two thrust points: the forward
  // share below the centre of gravity lifts the nose, the upward share
  // behind it lowers it; the two mirror each other in roll and yaw.
  clear_sums();
  flt_engines();
  const float* p = f.POINT_XYZ[0];
  EXPECT_LT(p[1], 0.0f);
  EXPECT_GT(p[2], 0.0f);
  EXPECT_NEAR(f.M, 2 * (-T * c * p[1] - T * s * p[2]), 1e-4 * T);
  EXPECT_NEAR(f.L, 0, 1e-2);
  EXPECT_NEAR(f.N, 0, 1e-2);
}

// Speed along the nose (body axes, m/s) at the end of each of 12 seconds
// from rest with both jets idling at the start and the throttle at `thro`.
std::vector<float> forward_speeds_from_rest(float thro)
{
  static flit_struct loaded;   // as the build-up left it, before the first flight
  static bool have = false;
  if (!have) loaded = flt[0];
  have = true;
  flt[0] = loaded;
  jet_fixture::engines_settled(0);   // idle
  for (int e = 0; e < 2; e++) flt[0].ENGN_thro[e] = thro;
  flight_driver::start(0, 3000, 0, 0, 90, 0, 0, 0, 0);
  std::vector<float> v;
  for (int second = 1; second <= 12; second++) {
    for (int k = 0; k < 50; k++) flight_driver::frame(0.02f);
    v.push_back(-flt[0].vz_acf_axis);
  }
  return v;
}

TEST_F(FixtureJet, FullThrottleFromRestAccelerates)
{
  const std::vector<float> idle = forward_speeds_from_rest(0);
  EXPECT_NEAR(flt[0].ENGN_N1_[0], 49.23, 0.01);   // the idle spool holds
  const std::vector<float> full = forward_speeds_from_rest(1);
  const flit_struct& f = flt[0];
  ASSERT_TRUE(std::isfinite(f.vy) && std::isfinite(f.M) && std::isfinite(f.the));
  // Falling from rest the nose drops into the relative wind, so gravity
  // speeds both flights; the jets at full throttle add their own share,
  // second by second.
  float last = 0, gain = 0;
  for (size_t s = 0; s < full.size(); s++) {
    EXPECT_GT(full[s], last + 0.5f) << "second " << s + 1;
    EXPECT_GT(full[s] - idle[s], gain) << "second " << s + 1;
    gain = full[s] - idle[s];
    last = full[s];
  }
  EXPECT_GT(gain, 15.0f);
  EXPECT_GT(f.ENGN_N1_[0], 99.0f);
  EXPECT_NEAR(f.ENGN_N1_[1], f.ENGN_N1_[0], 1e-3);
  // Thrust at the end against the engine law at the flight's own Mach
  // number, dynamic pressure and spool speed.
  const double sigma = atm.crtsig + 0.15 * fmin(f.machno, 1) -
                       (f.machno > 0.85 ? 4 * (f.machno - 0.85) : 0);
  const double D = -0.3 * pln[0].face_jet * f.Qstatic;
  const double want = D + (pln[0].tmax * sigma - D) * pow(f.ENGN_N1_[0] / 100, 2.4);
  EXPECT_NEAR(f.POINT_thrust[0], want, 1e-3 * want);
}

TEST_F(FixtureJet, DumpOfOneSubStepCarriesTheEngineLinesInOrder)
{
  jet_fixture::engines_settled(1);
  acft_struct& a = pln[0];
  a.puffL = 400;
  a.puffN = 250;
  a.puffZ = 600;
  flit_struct& f = flt[0];
  f.rocket_mode = 380;
  f.rocket_timeout = mnw.elapsed_time + 5;
  f.jato_left = a.jato_dur;
  set.jato_on = 1;
  at_rest();
  set.cycout = 1;
  const auto ls = split_lines(capture_cyc([] { flight_driver::frame(0.02f); }));

  const int header = find_line(ls, "R_use (after prediction)=");
  ASSERT_GE(header, 0);
  int at = header;
  std::vector<int> found;
  for (const char* head :
       {"\xA5\xA5\xA5JET ENGINE # 1", "\xA5\xA5\xA5JET ENGINE # 2", "After all props:",
        "After manuevering rockets:", "After JATO:", "After puffers:"}) {
    const int k = find_line(ls, head, at);
    ASSERT_GT(k, at - 1) << head;
    found.push_back(k);
    at = k + 1;
  }
  // The engine and thrust stages come before the wings.
  int first_element = -1;
  for (int n = 0; n < (int)ls.size() && first_element < 0; n++)
    if (ls[n].find(" ELEMENT # 1") != std::string::npos) first_element = n;
  EXPECT_GT(first_element, found.back());

  // Engine 1's block, line by line, from the state the sub-step left.
  const int k = found[0];
  EXPECT_EQ(ls[k - 2], "");
  EXPECT_EQ(ls[k - 1], bullets(100));
  EXPECT_EQ(ls[k], bullets(3) + "JET ENGINE # 1" + bullets(83));
  EXPECT_EQ(ls[k + 1], bullets(100));
  const double T = a.tmax * atm.crtsig;
  const double cz = cos(jet_fixture::kJetCantDeg * kDeg), sz = sin(jet_fixture::kJetCantDeg * kDeg);
  const std::string want[] = {
      "   longitudinal thrust vector=   2.50 deg (0=full aft)",
      "   lateral      thrust vector=   0.00 deg (0=full aft)",
      "   thrust=" + fixed_field(T, 10, 2) + " N.",
      "   x=" + fixed_field(a.Xarm[0], 7, 2) + " m.",
      "   y=" + fixed_field(a.Yarm[0], 7, 2) + " m.",
      "   z=" + fixed_field(a.Zarm[0], 7, 2) + " m.",
      "   f-axil=" + fixed_field(-T * cz, 7, 2) + " N.",
      "   f-nrml=" + fixed_field(T * sz, 7, 2) + " N.",
      "   f-side=" + fixed_field(0, 7, 2) + " N.",
  };
  for (size_t n = 0; n < std::size(want); n++) EXPECT_EQ(ls[k + 2 + n], want[n]) << n;
  EXPECT_NEAR(a.Xarm[0], -jet_fixture::kJetX * 0.3048, 1e-4);   // the left jet
  EXPECT_EQ(set.cycout, 0);   // one sub-step only
  EXPECT_EQ(find_line(ls, "\xA5\xA5\xA5JET ENGINE # 1", found[1]), -1);
}

}  // namespace
