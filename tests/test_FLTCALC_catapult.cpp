// The launch and recovery stages of the sub-step: the catapult shuttle's
// pull and heading hold, the arresting wire taking over the drag (with the
// torque roll still after it), carried flight; and the light twin launched
// over the whole stroke, stopped by a wire on the flat ground, and carried
// by a second twin until it is let go.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "FLTCALC.h"
#include "INITPLN.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PROPEL.h"
#include "flight_driver.h"
#include "flight_fixture.h"
#include "terrain_fakes.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr double kDeg = M_PI / 180;

void set_attitude(int s, float the, float psi, float phi)
{
  flit_struct& f = flt[s];
  f.the = the;
  f.psi = psi;
  f.phi = phi;
  f.sinthe = sinf(the * (float)kDeg);
  f.costhe = cosf(the * (float)kDeg);
  f.sinpsi = sinf(psi * (float)kDeg);
  f.cospsi = cosf(psi * (float)kDeg);
  f.sinphi = sinf(phi * (float)kDeg);
  f.cosphi = cosf(phi * (float)kDeg);
}

class Stage : public ::testing::Test {
protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(&pln[0], 0, sizeof pln[0]);
    memset(flt, 0, sizeof flt);
    memset(&env, 0, sizeof env);
    memset(&stp, 0, sizeof stp);
    flight_driver::quiet_world();
  }
};

// ---------------------------------------------------------------------------
// Catapult
// ---------------------------------------------------------------------------

TEST_F(Stage, ShuttleRunsTheTrackInTwoSecondsAndPullsOnASpring)
{
  // Ship 0 at (100, -50), heading 25, pitched 1.5 and rolled -2; the track
  // from 60 m forward and 12.5 m left to 152 m forward and 9.1 m left, on
  // the deck 21 m up, worked out by hand in world east and south:
  //   start (113.1317, -109.4727), end (155.0940, -191.4161),
  //   at 35 % (127.8185, -138.1529), at half way (134.1129, -150.4444).
  env.boat_x[0] = 100;
  env.boat_z[0] = -50;
  env.boat_psi[0] = 25;
  env.boat_the[0] = 1.5f;
  env.boat_phi[0] = -2;
  flit_struct& f = flt[0];
  f.x = 120;
  f.z = -130;
  f.m_total = 3456;
  f.psi = 27;   // on the track's heading: no yaw
  pln[0].Jyy_unitmass = 2.7f;
  struct Case {
    int waiting, in_progress;
    float start, now;
    float east, south;   // shuttle
    float start_after;
  } cases[] = {
      {0, 1, 10, 10.7f, 127.8185f, -138.1529f, 10},
      {0, 1, 10, 9, 113.1317f, -109.4727f, 10},     // not started yet
      {0, 1, 10, 12, 155.0940f, -191.4161f, 10},    // end of the stroke
      {0, 1, 10, 15, 155.0940f, -191.4161f, 10},    // and it stays there
      {1, 0, 3, 40, 113.1317f, -109.4727f, 40},     // armed: the stroke waits
      {0, 1, 1e8f, 1e8f + 16, 134.1129f, -150.4444f, 1e8f},   // clock past resolving it
  };
  for (const Case& c : cases) {
    set.cat_waiting = c.waiting;
    set.cat_inprog = c.in_progress;
    set.cat_start_time = c.start;
    mnw.elapsed_time = c.now;
    stp.gear_wrl[0] = 11;
    stp.gear_wrl[1] = 22;
    stp.gear_wrl[2] = 33;
    f.N = 0;
    flt_catapult();
    EXPECT_NEAR(stp.gear_wrl[0], 11 + (c.east - 120) * 5 * 3456, 0.002f * 5 * 3456) << c.now;
    EXPECT_EQ(stp.gear_wrl[1], 22.0f);
    EXPECT_NEAR(stp.gear_wrl[2], 33 + (c.south + 130) * 5 * 3456, 0.002f * 5 * 3456) << c.now;
    EXPECT_EQ(set.cat_start_time, c.start_after);
    EXPECT_EQ(f.N, 0.0f);
  }
  // neither armed nor running: nothing
  set.cat_waiting = set.cat_inprog = 0;
  stp.gear_wrl[0] = 11;
  flt_catapult();
  EXPECT_EQ(stp.gear_wrl[0], 11.0f);
}

TEST_F(Stage, HeadingHoldTurnsTowardsTheTrackWithAtMostTenDegreesOfPull)
{
  // Track heading 2 degrees right of the ship's 25; the ship turns at
  // 0.4 deg/s, the yaw rate counts a tenth against the error.
  env.boat_psi[0] = 25;
  env.boat_vpsi[0] = 0.4f;
  flit_struct& f = flt[0];
  f.m_total = 3456;
  pln[0].Jyy_unitmass = 2.7f;
  set.cat_inprog = 1;
  const float per_degree = 5 * 2.7f * 3456;
  struct Case {
    float psi, R, error;
  } cases[] = {
      {24, 1.4f, 2.9f},     // 3 right, less 0.1 of the 1 deg/s turn beyond the ship's
      {7, 0.4f, 10},        // 20 degrees: held at 10
      {200, 0.4f, -10},     // -173
      {350, 0.4f, 10},      // -323 is 37 across north
      {40, -9.6f, -10},     // -13 + 1
  };
  for (const Case& c : cases) {
    f.psi = c.psi;
    f.R = c.R;
    f.N = 123;
    flt_catapult();
    EXPECT_NEAR(f.N, 123 + per_degree * c.error, 1e-5f * per_degree * 10) << c.psi;
  }
}

// ---------------------------------------------------------------------------
// Arresting wire
// ---------------------------------------------------------------------------

TEST_F(Stage, WireReplacesTheDragAndTheTorqueRollStillFollows)
{
  // A single with 400 N m of propeller torque at half its never-exceed
  // speed: the torque roll adds 2 x 300 x 0.25 = 150 N m, wire or not.
  acft_struct& a = pln[0];
  a.ac_type = 0;
  a.Vne = 90;
  a.num_engines = 1;
  a.en_type[0] = ENGN_CARB;
  a.trq_max_prp = 400;
  a.prop_dir[0] = 1;
  flit_struct& f = flt[0];
  f.v_ind = 45;
  f.m_total = 2400;
  f.sinalph = 0.08f;
  f.sinbeta = -0.03f;
  set.trap_accel = 5;
  for (int wired : {1, 0}) {
    set.wired = wired;
    f.faxil_aero = 777;   // drag and scooping of this sub-step
    f.fnrml_aero = 5000;
    f.L = 10;
    f.M = 100;
    f.N = -50;
    flt_wire_and_torque();
    if (wired) {
      EXPECT_FLOAT_EQ(f.faxil_aero, 12000);          // 2400 kg at 5 m/s^2
      EXPECT_NEAR(f.M, 100 - 3 * 12000 * 0.08f, 0.01f);
      EXPECT_NEAR(f.N, -50 + 3 * 12000 * 0.03f, 0.01f);
    } else {
      EXPECT_EQ(f.faxil_aero, 777.0f);
      EXPECT_EQ(f.M, 100.0f);
      EXPECT_EQ(f.N, -50.0f);
    }
    EXPECT_EQ(f.fnrml_aero, 5000.0f);
    EXPECT_NEAR(f.L, 160, 1e-3f);
  }
}

// ---------------------------------------------------------------------------
// Carried flight
// ---------------------------------------------------------------------------

TEST_F(Stage, CarriedCraftHasNoRatesAndItsCarriersVelocity)
{
  flit_struct& f = flt[0];
  flt[1].vx = 44.5f;
  flt[1].vy = 0.5f;
  flt[1].vz = 22.7f;
  f.ax = 3;
  f.ay = -9;
  f.az = 1;
  f.P = 5;
  f.Q = -2;
  f.R = 7;
  f.Prad = 0.1f;
  f.Qrad = -0.04f;
  f.Rrad = 0.12f;
  f.Pdot = f.Qdot = f.Rdot = 30;
  set.incarriage = 1;
  flt_carried_and_buffet();
  for (float v : {f.ax, f.ay, f.az, f.P, f.Q, f.R, f.Prad, f.Qrad, f.Rrad, f.Pdot, f.Qdot, f.Rdot})
    EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(f.vx, 44.5f);
  EXPECT_EQ(f.vy, 0.5f);
  EXPECT_EQ(f.vz, 22.7f);
}

// ---------------------------------------------------------------------------
// The light twin
// ---------------------------------------------------------------------------

class Twin : public ::testing::Test {
protected:
  static void SetUpTestSuite() { twin_.build("flt_cat_", flight_fixture::build_and_load); }
  static void TearDownTestSuite() { twin_.remove(); }

  void SetUp() override
  {
    ASSERT_TRUE(twin_.loaded);
    twin_.restore(0);
    twin_.restore(1);
    memset(flt, 0, sizeof flt);
    memset(&env, 0, sizeof env);
    memset(&atm, 0, sizeof atm);
    flight_driver::quiet_world();
    atm.a = 340;
    atm.g = con.g;
    atm.temp_sea_C = 15;
    time_last_play = 0;
    terrain_fake::install_flat(0);
  }
  void TearDown() override { terrain_fake::remove(); }

  // Still air of no density: nothing but the wheels, the catapult or the
  // wire acts along the ground.
  static void no_air()
  {
    atm.rho = 0;
    atm.crtsig = 0;
  }
  static void frame()
  {
    acft_struct& a = pln[0];
    for (int n = 52; n <= 56; n++) {
      a.gear_xnodef[n] = ret_gear_xnodef(0, n);
      a.gear_ynodef[n] = ret_gear_ynodef(0, n);
      a.gear_znodef[n] = ret_gear_znodef(0, n);
    }
    env.surf_tex = 117;
    flight_driver::frame(0.02f);
  }
  static bool all_finite()
  {
    const flit_struct& f = flt[0];
    for (float v : {f.vx, f.vy, f.vz, f.P, f.Q, f.R, f.the, f.psi, f.phi})
      if (!std::isfinite(v)) return false;
    return std::isfinite(f.double_x) && std::isfinite(f.double_z);
  }

  static built_once twin_;
};
built_once Twin::twin_;

TEST_F(Twin, CatapultLaunchReachesTheSpringsSpeedOverTheStroke)
{
  // Ship 0 at (-40, 70) heading 25, level; the twin stands with its centre
  // of gravity over the track's start (60 m forward, 12.5 m left), nose
  // along the track (2.1165 degrees right of the ship's heading), brake
  // set, armed.  Released, the shuttle runs the 92.0628 m track at
  // V = 46.0314 m/s and pulls 5 m_total newtons per metre it leads by: a
  // mass on a spring of w = sqrt(5) rad/s whose end moves at V, slowed by
  // the tyres' rolling friction a_f = 0.025 g:
  //   v(t) = V (1 - cos wt) - (a_f / w) sin wt
  // 74.36 m/s after one second (the spring overshoots), 57.09 m/s when the
  // shuttle reaches the end of the track.
  no_air();
  env.boat_x[0] = -40;
  env.boat_z[0] = 70;
  env.boat_psi[0] = 25;
  const double sp = sin(25 * kDeg), cp = cos(25 * kDeg);
  const double x0 = -40 + 60 * sp - 12.5 * cp, z0 = 70 - 60 * cp - 12.5 * sp;
  const acft_struct& a = pln[0];
  flt[0].parkbrake = 1;
  set.cat_waiting = 1;
  flight_driver::start(x0, a.h_eqlbm + 0.02, z0, a.the_eqlbm, 27.1165f, 0, 0, 0, 0);
  for (int n = 0; n < 100; n++) {   // settle on the wheels, held at the start
    mnw.elapsed_time += 0.02f;
    frame();
  }
  // the tyres' rolling friction holds it at most a_f / 5 = 0.049 m short
  EXPECT_LT(hypot(flt[0].double_x - x0, flt[0].double_z - z0), 0.05);

  // the scene starts the stroke when the brake comes off
  flt[0].parkbrake = 0;
  set.cat_waiting = 0;
  set.cat_inprog = 1;
  set.cat_start_time = mnw.elapsed_time;
  const float t0 = mnw.elapsed_time;
  const float w = sqrtf(5), V = 46.0314f, af = 0.025f * con.g;
  for (int n = 0; n < 100; n++) {
    mnw.elapsed_time = t0 + (n + 0.5f) * 0.02f;   // the clock at the middle of the frame
    frame();
    ASSERT_TRUE(all_finite()) << n;
    if (n == 49 || n == 99) {
      const float t = (n + 1) * 0.02f;
      const float expect = V * (1 - cosf(w * t)) - af / w * sinf(w * t);
      const flit_struct& f = flt[0];
      EXPECT_NEAR(hypotf(f.vx, f.vz), expect, 0.004f * expect) << t;
      // the nose spring holds the heading at the ship's 25 + 2 and the tyres
      // steer the path towards it, a tenth of a degree off the track
      EXPECT_NEAR(f.hpath, 27.06f, 0.1f) << t;
      EXPECT_NEAR(f.psi, 27, 0.3f) << t;
    }
  }
}

TEST_F(Twin, ArrestedLandingStopsWithinTheWiresRunOut)
{
  // Rolling at 30 m/s heading 200 when the runway's wire catches (5 m/s^2)
  // with the tyres' rolling friction of 0.025 g on top: down to the 2 m/s
  // at which the wire lets go in (30^2 - 2^2) / (2 (5 + 0.245)) = 85.42 m,
  // inside the 90 m the wire alone would take.
  no_air();
  const acft_struct& a = pln[0];
  const float V0 = 30;
  const double s = sin(200 * kDeg), c = cos(200 * kDeg);
  flight_driver::start(15, a.h_eqlbm + 0.02, -8, a.the_eqlbm, 200, 0, (float)(V0 * s), 0,
                       (float)(-V0 * c));
  for (int n = 0; n < 25; n++) frame();   // settle on the wheels
  const double x0 = flt[0].double_x, z0 = flt[0].double_z;
  const float v0 = hypotf(flt[0].vx, flt[0].vz);
  set.wired = 1;
  set.trap_accel = 5;
  int frames = 0;
  while (hypotf(flt[0].vx, flt[0].vz) >= 2 && frames < 1000) {
    frame();
    frames++;
    ASSERT_TRUE(all_finite()) << frames;
  }
  const double run = hypot(flt[0].double_x - x0, flt[0].double_z - z0);
  const double af = 0.025 * con.g;
  EXPECT_NEAR(run, (v0 * v0 - 4) / (2 * (5 + af)), 0.4);
  EXPECT_LT(run, (v0 * v0 - 4) / (2 * 5.0));
  EXPECT_NEAR(frames * 0.02, (v0 - 2) / (5 + af), 0.03);
  EXPECT_NEAR(flt[0].hpath, 200, 0.3);
}

TEST_F(Twin, RidesWithItsCarrierAndFliesOffWhenLetGo)
{
  // A second twin in slot 1 flies at 50 m/s on heading 117, climbing
  // slightly, pitched 4 and banked 6; ours rides 5.5 m right of it, 0.5 m
  // below and 4 m ahead, in its axes.
  atm.rho = 1.225f;
  atm.crtsig = 1;
  flit_struct& c = flt[1];
  const double sp = sin(117 * kDeg), cp = cos(117 * kDeg);
  c.vx = (float)(50 * sp);
  c.vy = 0.5f;
  c.vz = (float)(-50 * cp);
  set_attitude(1, 4, 117, 6);
  c.double_x = 800;
  c.double_y = 1500;
  c.double_z = -300;
  set.incarriage = 1;
  flight_driver::start(800, 1500, -300, -3, 90, 2, 10, 0, 0);

  // the carrier's axes worked by hand: right, up and aft in east, up, south
  const double st = sin(4 * kDeg), ct = cos(4 * kDeg), sr = sin(6 * kDeg), cr = cos(6 * kDeg);
  const double right[3] = {cr * cp + sr * st * sp, -sr * ct, cr * sp - sr * st * cp};
  const double aft[3] = {-ct * sp, -st, ct * cp};
  const double up[3] = {aft[1] * right[2] - aft[2] * right[1], aft[2] * right[0] - aft[0] * right[2],
                        aft[0] * right[1] - aft[1] * right[0]};
  for (int n = 0; n < 50; n++) {
    c.double_x += c.vx * 0.02;
    c.double_y += c.vy * 0.02;
    c.double_z += c.vz * 0.02;
    frame();
    ASSERT_TRUE(all_finite()) << n;
  }
  const flit_struct& f = flt[0];
  EXPECT_EQ(f.P, 0.0f);
  EXPECT_EQ(f.Q, 0.0f);
  EXPECT_EQ(f.R, 0.0f);
  EXPECT_EQ(f.vx, c.vx);
  EXPECT_EQ(f.vy, c.vy);
  EXPECT_EQ(f.vz, c.vz);
  EXPECT_NEAR(f.the, 4, 1e-3f);
  EXPECT_NEAR(f.psi, 117, 1e-3f);
  EXPECT_NEAR(f.phi, 6, 1e-3f);
  const double off[3] = {5.5, -0.5, -4};
  const double* ax[3] = {right, up, aft};
  const double pos[3] = {f.double_x - c.double_x, f.double_y - c.double_y,
                         f.double_z - c.double_z};
  for (int k = 0; k < 3; k++) {
    double want = 0;
    for (int j = 0; j < 3; j++) want += off[j] * ax[j][k];
    EXPECT_NEAR(pos[k], want, 1e-3) << k;
  }

  // Let go: it leaves with its carrier's velocity and flies on its own,
  // gravity and its own air forces acting, its rates no longer held.
  set.incarriage = 0;
  const double px = f.double_x, py = f.double_y, pz = f.double_z;
  frame();
  EXPECT_NEAR(f.double_x, px + c.vx * 0.02, 0.01);
  EXPECT_NEAR(f.double_y, py + c.vy * 0.02, 0.01);
  EXPECT_NEAR(f.double_z, pz + c.vz * 0.02, 0.01);
  float rates = 0;
  for (int n = 0; n < 50; n++) {
    frame();
    rates = fmaxf(rates, fabsf(f.P) + fabsf(f.Q) + fabsf(f.R));
  }
  EXPECT_GT(rates, 0.01f);
  EXPECT_GT(hypot(f.double_y - c.double_y, f.double_x - c.double_x), 5.6);
  EXPECT_TRUE(all_finite());
}

}  // namespace
