// The physics sub-step and the frame of two half-steps around it: free
// fall, ground effect, rate prediction, mass, buoyancy, damping, yaw hold,
// the brightness factor, guarded divisions, determinism and allocation; a
// complete aircraft loaded through the build-up cruising.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "GENWRLD.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "flight_driver.h"
#include "flight_fixture.h"
#include "terrain_fakes.h"

// The framework's callbacks (the frame loop is not run here).
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

// ---------------------------------------------------------------------------
// Allocation counter: every operator new of the program passes here, so a
// window of code can be shown to allocate nothing.
// ---------------------------------------------------------------------------

static long g_allocs = 0;
__attribute__((noinline)) void* operator new(std::size_t n)
{
  g_allocs++;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// Kept out of line: the compiler must not pair an inlined new with free.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class SubStep : public ::testing::Test {
protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&atm, 0, sizeof atm);
    memset(&env, 0, sizeof env);
    memset(&stp, 0, sizeof stp);
    set.cycout = 0;
    set.damp = 0;
    set.drawgload = 0;
    set.pre_rotating = 0;
    set.incarriage = 0;
    set.wired = 0;
    set.cat_waiting = set.cat_inprog = 0;
    set.tow_waiting = set.tow_inprog = set.win_waiting = set.win_inprog = 0;
    msc.stab_ptch_test = msc.stab_hdng_test = 0;
    msc.crash_damp_timeout = 0;
    msc.totl_time = msc.init_time = 0;
    mnw.elapsed_time = 100;
    mnw.prd = 0.02f;
    rgb_gload = 1;
    terrain_fake::install_flat(0);

    // A bare craft: mass and inertia, no parts.
    pln[0].m_empty = 1000;
    pln[0].Jxx_unitmass = pln[0].Jyy_unitmass = pln[0].Jzz_unitmass = 2;
    atm.g = con.g;   // the framework's gravity
  }
  void TearDown() override { terrain_fake::remove(); }

  // One sub-step straight, with the attitude sines set from the angles.
  void sub_step(float prd)
  {
    mnw.prd = prd;
    flight_driver::attitude_and_air_angles();
    set_vel_flight();
  }
};

// ---------------------------------------------------------------------------
// Free fall over one frame
// ---------------------------------------------------------------------------

TEST_F(SubStep, FreeFallOverOneFrameFollowsTheHalfStepEquations)
{
  // Each half-step h adds -g h to vy, then moves by the new vy: after two,
  // vy = -2 g h and the drop is g h^2 + 2 g h^2 = 3 g h^2, whatever the
  // attitude (a craft with no parts feels only its weight).
  struct Case {
    float the, psi, phi, frame;
  } cases[] = {{0, 0, 0, 0.02f}, {30, 120, -45, 0.02f}, {-60, 359, 170, 0.05f}, {0, 0, 0, 0.001f}};
  for (int s = 1; s < ACFT_SLOTS; s++) flt[s].L = flt[s].faxil_aero = flt[s].vy = 7.0f * s;
  static flit_struct others[ACFT_SLOTS];
  memcpy(others, flt, sizeof flt);
  for (const Case& c : cases) {
    flight_driver::start(100.0, 1000.0, -250.0, c.the, c.psi, c.phi, 0, 0, 0);
    flt[0].dist = 0;
    flight_driver::frame(c.frame);
    const flit_struct& f = flt[0];
    const float h = c.frame / 2;
    const float g = con.g;
    EXPECT_NEAR(f.vy, -2 * g * h, 2 * g * h * 1e-6f) << c.frame;
    EXPECT_NEAR(f.double_y, 1000.0 - 3.0 * g * h * h, 3.0 * g * h * h * 1e-5);
    EXPECT_EQ(f.vx, 0.0f);
    EXPECT_EQ(f.vz, 0.0f);
    EXPECT_EQ(f.double_x, 100.0);
    EXPECT_EQ(f.double_z, -250.0);
    EXPECT_FLOAT_EQ(f.ay, -g);
    EXPECT_EQ(f.ax, 0.0f);
    EXPECT_EQ(f.az, 0.0f);
    EXPECT_FLOAT_EQ(f.v, 2 * g * h);
    EXPECT_FLOAT_EQ(f.dist, g * h * h + 2 * g * h * h);
    EXPECT_EQ(f.g_total, 0.0f);   // nothing but gravity: weightless
    EXPECT_EQ(f.g_nrml, 0.0f);
    EXPECT_EQ(f.P + f.Q + f.R, 0.0f);
    EXPECT_NEAR(f.the, c.the, 1e-3f);
    EXPECT_NEAR(f.psi, c.psi, 1e-3f);
    EXPECT_NEAR(f.phi, c.phi, 1e-3f);
    EXPECT_EQ(mnw.prd, c.frame);        // the frame period is restored
    EXPECT_FLOAT_EQ(f.x, (float)f.double_x);
    EXPECT_FLOAT_EQ(f.y, (float)f.double_y);
  }
  // the sub-step works on the user's slot alone
  EXPECT_EQ(memcmp(&others[1], &flt[1], sizeof(flit_struct) * (ACFT_SLOTS - 1)), 0);
}

TEST_F(SubStep, DumpFlagCoversTheFirstHalfStepOnly)
{
  // With no report stream open the dump writes nothing; what matters here
  // is that the flag is down after the frame.
  flight_driver::start(0, 500, 0, 0, 0, 0, 0, 0, -50);
  FILE* keep = cyc;
  cyc = nullptr;
  set.cycout = 1;
  flight_driver::frame(0.02f);
  cyc = keep;
  EXPECT_EQ(set.cycout, 0);
}

// ---------------------------------------------------------------------------
// Ground effect
// ---------------------------------------------------------------------------

TEST_F(SubStep, GroundEffectFactorsByHeightAndKind)
{
  acft_struct& a = pln[0];
  // wing 8 with a joined semi-length of 5 m: reference height 10 m
  a.part_eq[8] = 1;
  a.semilen_JND[8] = 5;
  // thrust point 0 a rotor disc with semi-length 5 m
  a.num_thrustpoints = 1;
  a.semilen_JND[0] = 5;
  const float r_half = powf(0.5f, 0.25f);
  struct Case {
    const char* what;
    float height;      // m, root over the surface
    float vertcant, sidecant;
    float wingCL, wingCD, rotCL, rotCD;
  } cases[] = {
      {"on the ground", 0, 90, 0, 1.5f, 0.5f, 1.5f, 0.5f},
      {"below the ground", -3, 90, 0, 1.5f, 0.5f, 1.5f, 0.5f},
      {"half the wing reference", 5, 90, 0, 1.5f - 0.5f * r_half, 0.5f + 0.5f * r_half,
       1.5f - 0.5f * powf(0.25f, 0.25f), 0.5f + 0.5f * powf(0.25f, 0.25f)},
      {"at the wing reference", 10, 90, 0, 1, 1, 1.5f - 0.5f * r_half, 0.5f + 0.5f * r_half},
      {"at twice the reference: rotor clear too", 20, 90, 0, 1, 1, 1, 1},
      {"high up", 500, 90, 0, 1, 1, 1, 1},
      {"forward propeller: none", 0, 0, 0, 1.5f, 0.5f, 1, 1},
      {"rotor canted sideways: none", 0, 90, 60, 1.5f, 0.5f, 1, 1},
  };
  for (const Case& c : cases) {
    a.vertcant[0] = c.vertcant;
    a.sidecant[0] = c.sidecant;
    env.local_y_cg = 40;
    flt[0].y = 40 + c.height;
    sub_step(0.01f);
    const flit_struct& f = flt[0];
    EXPECT_NEAR(f.CL_grndeffect[8], c.wingCL, 1e-6f) << c.what;
    EXPECT_NEAR(f.CD_grndeffect[8], c.wingCD, 1e-6f) << c.what;
    EXPECT_NEAR(f.CL_grndeffect[0], c.rotCL, 1e-6f) << c.what;
    EXPECT_NEAR(f.CD_grndeffect[0], c.rotCD, 1e-6f) << c.what;
    // absent parts stay at 1
    EXPECT_EQ(f.CL_grndeffect[10], 1.0f) << c.what;
    EXPECT_EQ(f.CD_grndeffect[40], 1.0f) << c.what;
  }
}

TEST_F(SubStep, GroundEffectUsesThePartRootAndPitch)
{
  acft_struct& a = pln[0];
  a.part_eq[16] = 1;   // horizontal stabiliser, 2 m up and 6 m aft
  a.semilen_JND[16] = 2;
  a.Yarm[16] = 2;
  a.Zarm[16] = 6;
  env.local_y_cg = 0;
  flt[0].y = 1;
  // level: h = (2 + 1) / 4; nose up 30: h = (2 cos30 + 1 - 6 sin30) / 4 < 0
  flt[0].the = 0;
  sub_step(0.01f);
  const float r = powf(0.75f, 0.25f);
  EXPECT_NEAR(flt[0].CL_grndeffect[16], 1.5f - 0.5f * r, 1e-6f);
  flt[0].the = 30;
  sub_step(0.01f);
  EXPECT_NEAR(flt[0].CL_grndeffect[16], 1.5f, 1e-6f);
  // a part with no span has no ground effect (and no division by zero)
  a.semilen_JND[16] = 0;
  sub_step(0.01f);
  EXPECT_EQ(flt[0].CL_grndeffect[16], 1.0f);
}

TEST_F(SubStep, GroundEffectFollowsTheSurfaceUnderTheCraft)
{
  // The frame takes the height of the surface under the centre of gravity
  // from the terrain: a slope, then a ship's deck and the sea beside it.
  acft_struct& a = pln[0];
  a.part_eq[8] = 1;
  a.semilen_JND[8] = 5;

  terrain_fake::install_sloped(10, 0.1f, 0);   // rises 1 m per 10 m east
  flight_driver::start(200, 30 + 5, 0, 0, 0, 0, 0, 0, 0);   // slope height 30 there
  flight_driver::frame(0.001f);
  EXPECT_NEAR(env.local_y_cg, 30, 1e-4f);
  EXPECT_NEAR(flt[0].CL_grndeffect[8], 1.5f - 0.5f * powf(0.5f, 0.25f), 1e-4f);

  terrain_fake::install_deck();
  env.boat_x[0] = 1000;
  env.boat_z[0] = -500;
  env.boat_vxi[0] = 5;
  flight_driver::start(1000, 20, -400, 0, 0, 0, 0, 0, 0);   // on the deck
  flight_driver::frame(0.001f);
  EXPECT_EQ(env.local_y_cg, 20.0f);
  EXPECT_NEAR(flt[0].CL_grndeffect[8], 1.5f, 1e-4f);
  float svx, svy, svz;
  int i = 0, j = 0;
  EXPECT_EQ(find_local_y(1000, -400, &svx, &svy, &svz, &i, &j, 1, "test"), 20.0f);
  EXPECT_EQ(svx, 5.0f);
  EXPECT_EQ(find_local_y(1000, -400, &svx, &svy, &svz, &i, &j, 0, "test"), 0.0f);   // plain terrain
  EXPECT_TRUE(poly_is_wet(flt[0].i, flt[0].j));

  flight_driver::start(1100, 20, -400, 0, 0, 0, 0, 0, 0);   // beside the ship: 20 m over the sea
  flight_driver::frame(0.001f);
  EXPECT_EQ(env.local_y_cg, 0.0f);
  EXPECT_NEAR(flt[0].CL_grndeffect[8], 1.0f, 1e-4f);
}

TEST(Terrain, FlatStandInIsDryGroundAtSeaLevel)
{
  terrain_fake::remove();
  float svx = 1, svy = 1, svz = 1;
  int i = 9999, j = -5;
  EXPECT_EQ(find_local_y(123, 456, &svx, &svy, &svz, &i, &j, 1, "test"), 0.0f);
  EXPECT_EQ(svx + svy + svz, 0.0f);
  EXPECT_EQ(i, TERRAIN_CELLS - 1);   // a guess outside the grid is held inside
  EXPECT_EQ(j, 0);
  EXPECT_FALSE(poly_is_wet(10, 10));
  // no guess: the cell from the position in the region's extent
  mnw.lox = -1000;
  mnw.hix = 1000;
  mnw.loz = -1000;
  mnw.hiz = 1000;
  i = j = 0;
  find_local_y(0, 500, &svx, &svy, &svz, &i, &j, 0, "test");
  EXPECT_EQ(i, TERRAIN_CELLS / 2);
  EXPECT_EQ(j, TERRAIN_CELLS * 3 / 4);
  i = j = 0;
  find_local_y(NAN, 1e30f, &svx, &svy, &svz, &i, &j, 0, "test");
  EXPECT_EQ(i, 0);
  EXPECT_EQ(j, TERRAIN_CELLS - 1);
  mnw.lox = mnw.hix = mnw.loz = mnw.hiz = 0;
}

// ---------------------------------------------------------------------------
// Rate prediction
// ---------------------------------------------------------------------------

TEST_F(SubStep, RatesAreOverPredictedByThreeQuartersOfAStep)
{
  flit_struct& f = flt[0];
  auto put = [&](float A, float B, float P, float Q, float R) {
    f.Alph = A;
    f.Beta = B;
    f.Prad = P;
    f.Qrad = Q;
    f.Rrad = R;
    f.P = P * con.radtodeg;
    f.Q = Q * con.radtodeg;
    f.R = R * con.radtodeg;
  };
  mnw.prd = 0.01f;
  put(2, 1, 0.1f, -0.2f, 0.3f);
  set_vel_flight_restart();
  set_vel_flight();   // constant: the prediction is the value itself
  EXPECT_FLOAT_EQ(stp.alpha_use, 2);
  EXPECT_FLOAT_EQ(stp.beta_use, 1);
  EXPECT_FLOAT_EQ(stp.P_use, 0.1f);
  put(2, 1, 0.1f, -0.2f, 0.3f);
  set_vel_flight();
  EXPECT_FLOAT_EQ(stp.Q_use, -0.2f);
  EXPECT_FLOAT_EQ(stp.R_use, 0.3f);

  put(3, 0, 0.2f, -0.2f, 0.1f);   // steps of +1, -1, +0.1, 0, -0.2
  set_vel_flight();
  EXPECT_FLOAT_EQ(stp.alpha_use, 3.75f);
  EXPECT_FLOAT_EQ(stp.beta_use, -0.75f);
  EXPECT_FLOAT_EQ(stp.P_use, 0.275f);
  EXPECT_FLOAT_EQ(stp.Q_use, -0.2f);
  EXPECT_FLOAT_EQ(stp.R_use, -0.05f);

  put(3, 0, 0.2f, -0.2f, 0.1f);   // and it settles once the change stops
  set_vel_flight();
  EXPECT_FLOAT_EQ(stp.alpha_use, 3);
  EXPECT_FLOAT_EQ(stp.P_use, 0.2f);
}

// ---------------------------------------------------------------------------
// Mass, buoyancy, guarded divisions
// ---------------------------------------------------------------------------

TEST_F(SubStep, TotalMassAddsIceLoadFuelAndRockets)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  a.jato_thrust = 1000;
  a.jato_sfc = 0.9f;
  struct Case {
    const char* what;
    float ice, fixed, f0, f1, f2, jett;
    int slung;
    float jato_left, want;
  } cases[] = {
      {"empty", 0, 0, 0, 0, 0, 0, 0, 0, 1000},
      {"ice on the empty mass", 0.1f, 0, 0, 0, 0, 0, 0, 0, 1100},
      {"payload and three tanks", 0, 80, 10, 20, 30, 0, 0, 0, 1140},
      {"load carried inside", 0, 0, 0, 0, 0, 250, 0, 0, 1250},
      {"load on a sling", 0, 0, 0, 0, 0, 250, 1, 0, 1000},
      {"rocket propellant", 0, 0, 0, 0, 0, 0, 0, 36, 1000 + 36 * 1000 * 0.9f / 3600 / con.g},
  };
  for (const Case& c : cases) {
    f.frm_ice = c.ice;
    f.m_fixed = c.fixed;
    f.m_fuel[0] = c.f0;
    f.m_fuel[1] = c.f1;
    f.m_fuel[2] = c.f2;
    f.m_jettison = c.jett;
    a.jett_is_slung = c.slung;
    f.jato_left = c.jato_left;
    sub_step(0.01f);
    EXPECT_NEAR(f.m_total, c.want, c.want * 1e-6f) << c.what;
  }
}

TEST_F(SubStep, BuoyancyHoldsABalloonAndRightsIt)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  a.m_displaced = 1000;   // displaces its own mass of air
  a.m_displaced_y = 2;    // 2 m above the centre of gravity
  f.displace_rat = 1;
  atm.crtsig = 1;
  f.the = 10;
  f.phi = 20;
  sub_step(0.01f);
  EXPECT_NEAR(f.ay, 0.0f, 1e-5f);   // floats
  EXPECT_LT(f.Pdot, 0);             // rolled right: rolls back left
  EXPECT_LT(f.Qdot, 0);             // nose up: pitches back down
  const float B = 1000 * con.g;
  EXPECT_NEAR(f.L, -B * sinf(20 * con.degtorad) * 2, B * 1e-5f);
  EXPECT_NEAR(f.Pdot, f.L / (2 * 1000) * con.radtodeg, 1e-3f);
  // in thinner air it sinks
  atm.crtsig = 0.5f;
  sub_step(0.01f);
  EXPECT_NEAR(f.ay, -con.g / 2, 1e-4f);
}

TEST_F(SubStep, NoMassOrNoInertiaLeavesTheAccelerationsZero)
{
  flit_struct& f = flt[0];
  pln[0].m_displaced = 10;   // a force with nothing to accelerate
  pln[0].m_displaced_y = 1;
  f.displace_rat = 1;
  atm.crtsig = 1;
  f.phi = 30;
  f.vy = -3;
  f.R = 5;

  pln[0].m_empty = 0;
  sub_step(0.01f);
  EXPECT_EQ(f.ax, 0.0f);
  EXPECT_EQ(f.ay, 0.0f);
  EXPECT_EQ(f.az, 0.0f);
  EXPECT_EQ(f.Pdot, 0.0f);
  EXPECT_EQ(f.g_total, 0.0f);
  EXPECT_EQ(f.vy, -3.0f);
  EXPECT_EQ(f.R, 5.0f);
  EXPECT_TRUE(std::isfinite(f.g_nrml));

  // mass but no moment of inertia: it falls, but does not turn
  pln[0].m_empty = 1000;
  pln[0].Jxx_unitmass = pln[0].Jyy_unitmass = pln[0].Jzz_unitmass = 0;
  sub_step(0.01f);
  EXPECT_EQ(f.Pdot, 0.0f);
  EXPECT_EQ(f.Qdot, 0.0f);
  EXPECT_EQ(f.Rdot, 0.0f);
  EXPECT_LT(f.ay, 0.0f);
  EXPECT_TRUE(std::isfinite(f.P) && std::isfinite(f.Q) && std::isfinite(f.R));
}

// ---------------------------------------------------------------------------
// Integration, damping, yaw hold, brightness
// ---------------------------------------------------------------------------

TEST_F(SubStep, DampingAndCrashDamping)
{
  flit_struct& f = flt[0];
  struct Case {
    const char* what;
    float damp;
    bool crashed;
    float P, R, vx;   // after one sub-step of 0.01 s from 10, 10, 10
  } cases[] = {
      {"no damping", 0, false, 10, 10, 10},
      {"damping 0.5", 0.5f, false, 10 * 0.97f, 10 * 0.985f, 10},
      {"crash damping", 0, true, 10 * 0.95f, 10 * 0.95f, 10 * 0.95f},
      {"both", 0.5f, true, 10 * 0.97f * 0.95f, 10 * 0.985f * 0.95f, 10 * 0.95f},
  };
  for (const Case& c : cases) {
    set.damp = c.damp;
    msc.crash_damp_timeout = c.crashed ? mnw.elapsed_time + 1 : 0;
    f.P = f.R = 10;
    f.vx = 10;
    sub_step(0.01f);
    EXPECT_NEAR(f.P, c.P, 1e-5f) << c.what;
    EXPECT_NEAR(f.R, c.R, 1e-5f) << c.what;
    EXPECT_NEAR(f.vx, c.vx, 1e-5f) << c.what;
    EXPECT_FLOAT_EQ(f.Prad, f.P * con.degtorad) << c.what;
    EXPECT_FLOAT_EQ(f.Rrad, f.R * con.degtorad) << c.what;
  }
}

TEST_F(SubStep, YawHoldCases)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  struct Case {
    const char* what;
    int pre_rotating, onground_all;
    float parkbrake, v;
    int gear55;          // gear type of part 55 (52..54 are skids)
    float weight_share;  // share of m_total * g on parts 52..55
    int held;
  } cases[] = {
      {"pre-rotating on the brake", 1, 1, 1, 5, 2, 0, 1},
      {"pre-rotating, brake half on", 1, 1, 0.5f, 5, 2, 0, 0},
      {"pre-rotating in the air", 1, 0, 1, 5, 2, 0, 0},
      {"brake on, not pre-rotating", 0, 1, 1, 5, 2, 0, 0},
      {"resting on four skids", 0, 0, 0, 0.5f, 1, 0.6f, 1},
      {"four skids, half the weight", 0, 0, 0, 0.5f, 1, 0.5f, 0},
      {"four skids, sliding at 1 m/s", 0, 0, 0, 1, 1, 0.9f, 0},
      {"three skids and a wheel", 0, 0, 0, 0.5f, 2, 0.9f, 0},
  };
  f.m_total = 1000;
  for (int g = 52; g <= 54; g++) a.gear_type[g] = 1;
  for (const Case& c : cases) {
    set.pre_rotating = c.pre_rotating;
    f.onground_all = c.onground_all;
    f.parkbrake = c.parkbrake;
    f.v = c.v;
    a.gear_type[55] = c.gear55;
    for (int g = 52; g <= 55; g++) f.nrml_force[g] = c.weight_share * 1000 * con.g / 4;
    EXPECT_EQ(yaw_hold_engaged(), c.held) << c.what;
  }

  // Through the sub-step the hold stops a turning craft at once.
  for (int g = 52; g <= 55; g++) a.gear_type[g] = 0;
  set.pre_rotating = 1;
  f.onground_all = 1;
  f.parkbrake = 1;
  f.R = 20;
  f.Rrad = 20 * con.degtorad;
  sub_step(0.01f);
  EXPECT_EQ(f.R, 0.0f);
  EXPECT_EQ(f.Rrad, 0.0f);
  EXPECT_EQ(f.Rdot, 0.0f);
  f.parkbrake = 0;
  f.R = 20;
  sub_step(0.01f);
  EXPECT_EQ(f.R, 20.0f);
}

TEST_F(SubStep, BrightnessFactor)
{
  rgb_gload = 0.3f;
  set.drawgload = 0;
  sub_step(0.01f);
  EXPECT_EQ(rgb_gload, 1.0f);   // exactly 1 while the effect is off

  // weightless (no normal load): the target is full brightness, reached
  // with a lag of about a second
  set.drawgload = 1;
  rgb_gload = 0.5f;
  sub_step(0.01f);
  EXPECT_FLOAT_EQ(rgb_gload, 1 * 0.01f + 0.99f * 0.5f);
}

// ---------------------------------------------------------------------------
// Determinism and allocation
// ---------------------------------------------------------------------------

// A tumbling, falling balloon over a slope, with damping: every stage runs,
// the moments and the attitude change.
void tumble_start()
{
  msc.totl_time = msc.init_time = 0;
  mnw.net_time = 0;
  pln[0].m_displaced = 800;
  pln[0].m_displaced_y = 1.5f;
  pln[0].part_eq[8] = 1;
  pln[0].semilen_JND[8] = 4;
  flt[0].displace_rat = 1;
  atm.crtsig = 0.9f;
  atm.rho = 1.1f;
  atm.a = 340;
  atm.wind_X = 3;
  set.damp = 0.2f;
  terrain_fake::install_sloped(0, 0.05f, -0.02f);
  flight_driver::start(10.0, 30.0, 20.0, 20, 45, 30, 12, -1, -40);
  flt[0].P = 15;
  flt[0].Q = -10;
  flt[0].R = 5;
}

TEST_F(SubStep, TwoIdenticalRunsGiveIdenticalStates)
{
  static flit_struct first;
  static substep_struct first_stp;
  tumble_start();
  for (int n = 0; n < 200; n++) flight_driver::frame(0.02f);
  first = flt[0];
  first_stp = stp;
  EXPECT_NE(flt[0].phi, 30.0f);   // it did move
  for (float v : {flt[0].vx, flt[0].vy, flt[0].vz, flt[0].P, flt[0].Q, flt[0].R, flt[0].the})
    EXPECT_TRUE(std::isfinite(v));

  memset(flt, 0, sizeof flt);
  memset(&stp, 0, sizeof stp);
  env.local_y_cg = 0;
  tumble_start();
  for (int n = 0; n < 200; n++) flight_driver::frame(0.02f);
  EXPECT_EQ(memcmp(&first, &flt[0], sizeof first), 0);
  EXPECT_EQ(memcmp(&first_stp, &stp, sizeof stp), 0);
}

TEST_F(SubStep, AFrameAllocatesNothing)
{
  tumble_start();
  flight_driver::frame(0.02f);
  const long before = g_allocs;
  for (int n = 0; n < 50; n++) flight_driver::frame(0.02f);
  EXPECT_EQ(g_allocs, before);
}

}  // namespace

// ---------------------------------------------------------------------------
// A complete aircraft
// ---------------------------------------------------------------------------

namespace {

std::string to_colon(std::string p)
{
  for (char& c : p)
    if (c == '/') c = ':';
  return p;
}

TEST(FixtureTwin, CruisesRepeatablyWithoutAllocatingAndFeelsItsFuel)
{
  namespace fs = std::filesystem;
  KL_init_constants();
  const std::string dir =
      (fs::temp_directory_path() / ("flt_step_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir);
  snprintf(app_path, sizeof app_path, "%s", to_colon(AV_DATA_DIR).c_str());
  snprintf(afl_path, sizeof afl_path, "%s", to_colon(std::string(AV_DATA_DIR) + "Airfoils/").c_str());
  FILE* keep_cyc = cyc;
  FILE* keep_xer = xer;
  cyc = fopen((dir + "Aerovant.out").c_str(), "w");
  xer = fopen((dir + "Error.out").c_str(), "w");
  memset(flt, 0, sizeof flt);
  ASSERT_TRUE(flight_fixture::build_and_load(dir));

  atm.rho = 1.05f;
  atm.crtsig = 0.86f;
  atm.a = 335;
  atm.g = con.g;
  set.damp = 0;
  mnw.elapsed_time = 100;
  msc.crash_damp_timeout = 0;
  terrain_fake::install_flat(0);
  flight_driver::start(0.0, 1500.0, 0.0, 2, 90, 0, 70, 0, 0);
  static flit_struct start, first;
  start = flt[0];

  const long before = g_allocs;
  for (int n = 0; n < 100; n++) flight_driver::frame(0.02f);
  EXPECT_EQ(g_allocs, before);
  first = flt[0];

  const flit_struct& f = flt[0];
  const float weight = f.m_total * con.g;
  EXPECT_GT(f.m_total, 1000.0f);
  EXPECT_GT(f.fnrml_aero, 0.5f * weight);   // the wings carry it
  EXPECT_LT(f.fnrml_aero, 1.5f * weight);
  EXPECT_GT(f.faxil_aero, 0.0f);            // and drag holds it back
  EXPECT_NEAR(f.y, 1500.0f, 50.0f);
  EXPECT_NEAR(f.psi, 90.0f, 5.0f);
  EXPECT_NEAR(f.phi, 0.0f, 5.0f);
  for (float v : {f.vx, f.vy, f.vz, f.P, f.Q, f.R, f.L, f.M, f.N, f.the})
    EXPECT_TRUE(std::isfinite(v));

  // the same two seconds again, bit for bit
  flt[0] = start;
  set_vel_flight_restart();
  for (int n = 0; n < 100; n++) flight_driver::frame(0.02f);
  EXPECT_EQ(memcmp(&first, &flt[0], sizeof first), 0);

  // Fuel in the left tank against the same fuel in the right: everything
  // else equal, the wing load makes the fuelled side heavy.  From the
  // settled cruise (the span loading of the first sub-step is not built).
  auto step_with_fuel = [&](float left, float right) {
    flt[0] = first;
    flt[0].m_fuel[0] = left;
    flt[0].m_fuel[1] = right;
    flt[0].m_fuel[2] = 0;
    set_vel_flight_restart();
    mnw.prd = 0.01f;
    set_vel_flight();
    return flt[0];
  };
  static flit_struct left, right;
  left = step_with_fuel(100, 0);
  right = step_with_fuel(0, 100);
  ASSERT_EQ(left.m_total, right.m_total);
  ASSERT_GT(left.g_nrml, 0.3f);
  const float* tl = pln[0].tank_xyz12[0];
  const float* tr = pln[0].tank_xyz12[1];
  ASSERT_LT(tl[0], 0.0f);
  EXPECT_LT(left.L, right.L);   // left wing heavy: rolls left
  EXPECT_NEAR(left.L - right.L, left.g_nrml * con.g * 100 * (tl[0] - tr[0]),
              fabsf(left.L - right.L) * 1e-3f + 1e-2f);
  EXPECT_NEAR(left.N - right.N, -left.g_axil * con.g * 100 * (tl[0] - tr[0]),
              fabsf(left.N - right.N) * 1e-3f + 1e-2f);

  terrain_fake::remove();
  fclose(cyc);
  fclose(xer);
  cyc = keep_cyc;
  xer = keep_xer;
  fs::remove_all(dir);
}

}  // namespace
