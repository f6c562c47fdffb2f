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
#include <string>

#include "FLTCALC.h"
#include "GENWRLD.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "alloc_counter.h"
#include "flight_driver.h"
#include "flight_fixture.h"
#include "terrain_fakes.h"
#include "test_support.h"

// The framework's callbacks (the frame loop is not run here).
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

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
    flight_driver::quiet_world();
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
    integ_air_angles(0);
    set_vel_flight();
  }
};

// What the aircraft cycle's two half-steps (update_with_fullsim2, flown
// through flight_driver.h) do around the sub-step: the dump flag, the
// stall warning, the line ends, carried flight, the turn needle.
class AircraftCycleHalfSteps : public SubStep {};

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

TEST_F(AircraftCycleHalfSteps, DumpFlagCoversTheFirstHalfStepOnly)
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

TEST(Terrain, EmptyRegionIsDryGroundAtSeaLevel)
{
  // No region loaded into the grid: flat, still, dry ground at height 0,
  // even where a loaded region's terrain would add its bumps.
  terrain_fake::remove();
  env.surf_tex = 30;
  float svx = 1, svy = 1, svz = 1;
  int i = 9999, j = -5;
  EXPECT_EQ(find_local_y(123, 456, &svx, &svy, &svz, &i, &j, 1, "test"), 0.0f);
  EXPECT_EQ(svx + svy + svz, 0.0f);
  EXPECT_EQ(i, regn_imax[0] - 1);   // a guess outside the grid is held inside
  EXPECT_EQ(j, 0);
  EXPECT_FALSE(poly_is_wet(10, 10));
  // no guess: the cell from the position in the region's extent, columns
  // from the west edge, rows from the south edge
  mnw.lox = -1000;
  mnw.hix = 1000;
  mnw.loz = -1000;
  mnw.hiz = 1000;
  i = j = 0;
  find_local_y(0, 500, &svx, &svy, &svz, &i, &j, 0, "test");
  EXPECT_EQ(i, regn_imax[0] / 2);
  EXPECT_EQ(j, regn_jmax[0] / 4);   // 500 m south of the centre
  i = j = 0;
  find_local_y(NAN, -1e30f, &svx, &svy, &svz, &i, &j, 0, "test");
  EXPECT_EQ(i, 0);
  EXPECT_EQ(j, regn_jmax[0] - 1);
  mnw.lox = mnw.hix = mnw.loz = mnw.hiz = 0;
  env.surf_tex = 0;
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

  // Through the sub-step the hold stops a turning craft at once.  The
  // contact stage decides whether it is on the ground: one wheel under the
  // centre of gravity, 1 cm into the flat ground.
  for (int g = 52; g <= 55; g++) a.gear_type[g] = 0;
  a.part_eq[52] = 1;
  a.gear_type[52] = 2;
  a.gear_ynodef[52] = -1;
  a.gear_tirrad[52] = 0.2f;
  a.gearcon[52] = 100000;
  a.m_max = 1000;
  f.y = 1.19f;
  set.pre_rotating = 1;
  f.parkbrake = 1;
  f.R = 20;
  f.Rrad = 20 * con.degtorad;
  sub_step(0.01f);
  EXPECT_EQ(f.onground_all, 1);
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

// A fuselage at the centre of gravity meeting the air at 12 degrees angle
// of attack and 5 of sideslip: drag, side force and lift give all three
// load factors, and the body itself adds no moment.
static void loaded_body(float top_area)
{
  acft_struct& a = pln[0];
  a.part_eq[36] = 1;
  a.fuse_cd = 0.1f;
  a.s[36][0] = 2;
  a.s[36][1] = 40;
  a.s[36][2] = top_area;
  atm.rho = 1.225f;
  atm.a = 340;
}
static void air_at_angles(float V)
{
  // level heading north, sinking and drifting right: air from below and from the right
  flit_struct& f = flt[0];
  f.the = f.psi = f.phi = 0;
  f.vy = -V * sinf(12 * con.degtorad);
  f.vz = -V * cosf(12 * con.degtorad);
  f.vx = -f.vz * tanf(5 * con.degtorad);
}

TEST_F(SubStep, OffCentreMassesFromTheLoadFactors)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  loaded_body(30);
  a.num_thrustpoints = 2;
  const float px = -3, py = 0.5f, pz = -1.5f;   // left, a little up, ahead
  struct Case {
    const char* what;
    float tank;          // kg in tank 0 at (px, py, pz)
    float engine;        // kg of engine 1 at the same point
    int engine_failed;
    float shift, roll, ptch;   // weight-shift mass and its stick ratios
    float cg_aft;        // m, centre of gravity aft of the default
    float sign;          // expected moments as the mass-at-a-point terms times this
  } cases[] = {
      {"nothing off centre", 0, 0, 0, 0, 0, 0, 0, 0},
      {"fuel in a tank", 200, 0, 0, 0, 0, 0, 0, 1},
      {"an engine that runs is part of the craft's own balance", 0, 200, 0, 0, 0, 0, 0, 0},
      {"a failed engine's mass acts the other way", 0, 200, 1, 0, 0, 0, 0, -1},
      {"fuel and a failed engine of the same mass cancel", 200, 200, 1, 0, 0, 0, 0, 0},
      {"weight shift with the stick", 0, 0, 0, 50, 0.5f, -1, 0, 0},
      {"centre of gravity aft of the default", 0, 0, 0, 0, 0, 0, 0.2f, 0},
  };
  for (const Case& c : cases) {
    a.num_tanks = 1;
    a.tank_xyz12[0][0] = px;
    a.tank_xyz12[0][1] = py;
    a.tank_xyz12[0][2] = pz;
    f.m_fuel[0] = c.tank;
    a.Xarm[1] = px;
    a.Yarm[1] = py;
    a.Zarm[1] = pz;
    a.eng_mass[1] = c.engine;
    f.fail_stat[51] = c.engine_failed ? FAIL_FAILED : 0;
    a.mass_shift = c.shift;
    a.mass_shift_dx = 0.4f;
    a.mass_shift_dz = 0.3f;
    f.FC_roll = c.roll;
    f.FC_ptch = c.ptch;
    f.cgz_ref_to_default = c.cg_aft;
    air_at_angles(80);
    sub_step(0.01f);

    const float G = con.g, gn = f.g_nrml, ga = f.g_axil, gs = f.g_side;
    ASSERT_GT(gn, 0.5f) << c.what;   // lift up, drag aft, side force: all three at work
    ASSERT_GT(ga, 0.05f) << c.what;
    ASSERT_GT(fabsf(gs), 0.05f) << c.what;
    const float m = 200;   // the point mass of the tank and engine cases
    float L = c.sign * m * G * (gn * px - gs * py);
    float M = c.sign * m * G * (gn * pz - ga * py);
    float N = c.sign * m * G * (gs * pz - ga * px);
    const float sx = 0.4f * c.roll, sz = 0.3f * c.ptch;
    L += c.shift * G * gn * sx;
    M += c.shift * G * gn * sz;
    N += c.shift * G * (gs * sz - ga * sx);
    M += c.cg_aft * G * gn * f.m_total;
    N += c.cg_aft * G * gs * f.m_total;
    const float tol = 1e-4f * m * G * 3 + 1e-2f;
    EXPECT_NEAR(f.L, L, tol) << c.what;
    EXPECT_NEAR(f.M, M, tol) << c.what;
    EXPECT_NEAR(f.N, N, tol) << c.what;
  }
  // Fuel on the left under a positive load rolls the left wing down; ahead,
  // it pitches the nose down.
  f.m_fuel[0] = 200;
  f.fail_stat[51] = 0;
  a.mass_shift = 0;
  f.cgz_ref_to_default = 0;
  air_at_angles(80);
  sub_step(0.01f);
  EXPECT_LT(f.L, 0);
  EXPECT_LT(f.Pdot, 0);
  EXPECT_LT(f.M, 0);
}

TEST_F(SubStep, FailedEngineLeavesEveryStageWithItsDiscPylonsAndNacelle)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  atm.rho = 1.225f;
  atm.a = 340;
  a.num_thrustpoints = 1;
  a.en_type[0] = 0;
  a.vertcant[0] = 90;       // a lifting rotor disc, on the ground
  a.semilen_JND[0] = 3;
  for (int n : {20, 28}) {  // its two pylons
    a.part_eq[n] = 1;
    a.els[n] = 1;
    a.element_len[n] = 1;
  }
  a.part_eq[37] = 1;        // its nacelle
  a.s[37][0] = 1;
  a.fuse_cd = 0.1f;
  for (int failed = 0; failed < 2; failed++) {
    f.fail_stat[50] = failed ? FAIL_FAILED : 0;
    f.v_el[20][0][0] = f.v_el[28][0][0] = -1;   // left alone by a stage that skips the part
    f.y = 0;
    f.vx = f.vy = 0;
    f.vz = -50;
    integ_air_angles(0);
    integ_speeds(0);
    set_vel_flight_restart();
    sub_step(0.01f);
    const char* what = failed ? "failed" : "running";
    EXPECT_EQ(f.CL_grndeffect[0], failed ? 1.0f : 1.5f) << what;
    EXPECT_EQ(f.v_el[20][0][0] > 0, !failed) << what;
    EXPECT_EQ(f.v_el[28][0][0] > 0, !failed) << what;
    EXPECT_EQ(f.faxil_aero > 0, !failed) << what;   // the nacelle's drag
  }
}

TEST_F(SubStep, BrightnessFadesAtHighLoadWithATimeConstantOfASecond)
{
  set.drawgload = 1;
  loaded_body(1);
  // the load factor of one square metre of top area, to size the body
  air_at_angles(100);
  sub_step(0.01f);
  const float g_per_m2 = flt[0].g_nrml;
  ASSERT_GT(g_per_m2, 0.01f);

  struct Case {
    const char* what;
    float g;          // load factor held
    float start;      // brightness before
    float seconds;
    float want, tol;
  } cases[] = {
      {"10 g: a second fades to 1/e", 10, 1, 1, expf(-1), 0.005f},
      {"20 g: no darker a target than at 10 g", 20, 1, 1, expf(-1), 0.005f},
      {"10 g held: almost black after five seconds", 10, 1, 5, expf(-5), 0.002f},
      {"8.5 g: settles at half brightness", 8.5f, 1, 10, 0.5f, 0.002f},
      {"7 g and below: full brightness comes back", 7, 0.2f, 10, 1, 0.001f},
  };
  for (const Case& c : cases) {
    pln[0].s[36][2] = c.g / g_per_m2;
    rgb_gload = c.start;
    const int steps = (int)lroundf(c.seconds / 0.01f);
    for (int i = 0; i < steps; i++) {
      air_at_angles(100);   // the same flight every sub-step
      sub_step(0.01f);
    }
    EXPECT_NEAR(flt[0].g_nrml, c.g, 1e-3f * c.g) << c.what;
    EXPECT_NEAR(rgb_gload, c.want, c.tol) << c.what;
  }
}

// After the two half-steps the frame sets the stall warning and places the
// ends of the tow or winch line and of the sling line.
TEST_F(AircraftCycleHalfSteps, FrameEndsWithTheStallWarningAndTheLineEnds)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  atm.crtsig = 1;
  atm.rho = 1.225f;
  atm.a = 340;
  a.est_Vs = 25;
  a.stall_warn_alpha = 12;
  struct Case {
    const char* what;
    float speed, alpha;
    int warns;
  } cases[] = {
      {"fast and past the warning angle", 40, 14, 1},
      {"below the warning angle", 40, 10, 0},
      {"past the angle but too slow to matter", 5, 14, 0},
  };
  for (const Case& c : cases) {
    const float s = sinf(c.alpha * con.degtorad), k = cosf(c.alpha * con.degtorad);
    flight_driver::start(0, 500, 0, 0, 0, 0, 0, -c.speed * s, -c.speed * k);
    flight_driver::frame(0.02f);
    EXPECT_EQ(f.stallwarning, c.warns) << c.what;
  }

  // Winching: the hook under the nose to the winch.
  a.win_hook_Y = -1;
  a.win_hook_Z = -2;
  set.winxyz[0] = 300;
  set.winxyz[1] = 5;
  set.winxyz[2] = -700;
  set.win_inprog = 1;
  flight_driver::start(10, 100, 20, 0, 90, 0, 30, 0, 0);   // heading east
  flight_driver::frame(0.02f);
  EXPECT_NEAR(env.tow_line[0][0], f.x + 2, 1e-3f);   // 2 m ahead is 2 m east
  EXPECT_NEAR(env.tow_line[0][1], f.y - 1, 1e-3f);
  EXPECT_NEAR(env.tow_line[0][2], f.z, 1e-3f);
  EXPECT_EQ(env.tow_line[1][0], 300.0f);
  EXPECT_EQ(env.tow_line[1][2], -700.0f);
  set.win_inprog = 0;

  // Towed: the far end is the tow plane's fuselage point 0 of section 11.
  a.tow_hook_Y = 0;
  a.tow_hook_Z = -3;
  flt[1].double_x = 0;
  flt[1].double_y = 110;
  flt[1].double_z = -80;
  flt[1].cospsi = flt[1].costhe = flt[1].cosphi = 1;   // slot 1 level, heading north
  pln[1].Zarm[36] = -4;
  pln[1].body_Z[36][11][0] = 9;
  set.tow_inprog = 1;
  flight_driver::start(0, 100, 0, 0, 0, 0, 0, 0, -30);
  flight_driver::frame(0.02f);
  // the rope pulls and turns the aircraft a little: the hook 3 m ahead of
  // where the nose points after the frame
  EXPECT_NEAR(env.tow_line[0][2], f.z - 3 * f.costhe * f.cospsi, 1e-3f);
  EXPECT_NEAR(env.tow_line[1][1], 110, 1e-3f);
  EXPECT_NEAR(env.tow_line[1][2], -80 + 5, 1e-3f);
  set.tow_inprog = 0;

  // No slung load: its end hangs the line's length below the aircraft and
  // takes its velocity; a slung one moves on with its own.
  f.jett_len = 15;
  flight_driver::frame(0.02f);
  EXPECT_NEAR(env.jet_line[1][1], f.y - 15, 1e-3f);
  EXPECT_EQ(env.jet_vel[2], f.vz);
  a.jett_is_slung = 1;
  f.m_jettison = 100;
  a.jett_xyz[1] = -2;
  const float end_z = env.jet_line[1][2], load_vz = env.jet_vel[2];
  flight_driver::frame(0.02f);
  // the hook 2 m down the aircraft's own vertical; the load moves on with
  // its velocity as the line's pull and its drag have left it
  EXPECT_NEAR(env.jet_line[0][1], f.y - 2 * f.costhe * f.cosphi, 1e-3f);
  EXPECT_NEAR(env.jet_line[1][2], end_z + env.jet_vel[2] * 0.02f, 1e-4f);
  EXPECT_NE(env.jet_vel[2], load_vz);
}

TEST_F(AircraftCycleHalfSteps, CarriedCraftRidesWithSlotOne)
{
  flit_struct& f = flt[0];
  flit_struct& c = flt[1];   // the carrier aircraft, heading east and level
  c.the = 0;
  c.psi = 90;
  c.phi = 0;
  c.sinpsi = 1;
  c.costhe = c.cosphi = 1;
  c.double_x = 1000;
  c.double_y = 3000;
  c.double_z = -200;
  set.incarriage = 1;
  flight_driver::start(0, 100, 0, 10, 0, 20, 0, -5, 0);
  flight_driver::frame(0.02f);
  EXPECT_NEAR(f.psi, 90, 1e-3f);   // its attitude is the carrier's
  EXPECT_NEAR(f.the, 0, 1e-3f);
  EXPECT_NEAR(f.phi, 0, 1e-3f);
  // 5.5 m right (south), 0.5 m below and 4 m ahead (east) of its reference
  EXPECT_NEAR(f.double_x, 1004, 1e-4);
  EXPECT_NEAR(f.double_y, 2999.5, 1e-4);
  EXPECT_NEAR(f.double_z, -194.5, 1e-4);
  EXPECT_EQ(f.x, (float)f.double_x);
  set.incarriage = 0;

  // Flying backwards the airspeed indicator reads nothing.
  atm.crtsig = 1;
  flight_driver::start(0, 100, 0, 0, 0, 0, 0, 0, 30);
  flight_driver::frame(0.02f);
  EXPECT_LT(f.vz_air_on_acf, 0);
  EXPECT_EQ(f.v_ind, 0.0f);
  EXPECT_GT(f.av, 29.0f);
}

// The needle is electric: it follows the rates on a live bus (battery
// switch on, some charge) and falls back to zero when the instrument fails
// or the bus dies.
TEST_F(AircraftCycleHalfSteps, TurnNeedleFollowsTheRatesUnlessFailed)
{
  flit_struct& f = flt[0];
  set.damp = 0;
  set.battery = 1;
  f.ENGN_bat_volt[0] = 1;
  flight_driver::start(0, 500, 0, 0, 0, 0, 0, 0, 0);
  f.P = 10;
  f.R = 3;
  for (int i = 0; i < 250; i++) flight_driver::frame(0.02f);   // five seconds: settled
  EXPECT_NEAR(f.turnrate_roll, 8.696f * (0.1f * 10 + 0.6333f * 3), 0.01f);
  EXPECT_NEAR(f.turnrate_noroll, 8.696f * 0.6333f * 3, 0.01f);
  f.R = 30;   // beyond the needle's stop
  for (int i = 0; i < 250; i++) flight_driver::frame(0.02f);
  EXPECT_NEAR(f.turnrate_noroll, 55, 0.01f);
  f.R = -3;   // the other way: the needle swings across
  for (int i = 0; i < 250; i++) flight_driver::frame(0.02f);
  EXPECT_NEAR(f.turnrate_roll, 8.696f * (0.1f * 10 - 0.6333f * 3), 0.01f);
  EXPECT_NEAR(f.turnrate_noroll, -8.696f * 0.6333f * 3, 0.01f);

  struct Case {
    const char* what;
    int failed, battery;
  } cases[] = {{"instrument failed", 1, 1}, {"battery switched off", 0, 0}};
  for (const Case& c : cases) {
    f.fail_stat[4] = 0;
    set.battery = 1;
    for (int i = 0; i < 250; i++) flight_driver::frame(0.02f);
    ASSERT_LT(f.turnrate_noroll, -10) << c.what;   // deflected before it stops
    f.fail_stat[4] = c.failed ? FAIL_FAILED : 0;
    set.battery = c.battery;
    for (int i = 0; i < 250; i++) flight_driver::frame(0.02f);
    EXPECT_NEAR(f.turnrate_roll, 0, 0.01f) << c.what;
    EXPECT_NEAR(f.turnrate_noroll, 0, 0.01f) << c.what;
  }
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

namespace fs = std::filesystem;

// The light twin built and loaded in a scratch folder with its report
// streams, in cruise air over flat ground; all put back afterwards.
class FixtureTwin : public ::testing::Test {
 protected:
  std::string dir;
  FILE* keep_cyc = nullptr;
  FILE* keep_xer = nullptr;
  void SetUp() override
  {
    KL_init_constants();
    dir = (fs::temp_directory_path() /
           ("flt_step_" + std::to_string(getpid()) + "_" +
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
    ASSERT_TRUE(flight_fixture::build_and_load(dir));
    atm.rho = 1.05f;
    atm.crtsig = 0.86f;
    atm.a = 335;
    atm.g = con.g;
    set.damp = 0;
    mnw.elapsed_time = 100;
    msc.crash_damp_timeout = 0;
    terrain_fake::install_flat(0);
  }
  void TearDown() override
  {
    terrain_fake::remove();
    if (cyc) fclose(cyc);
    if (xer) fclose(xer);
    cyc = keep_cyc;
    xer = keep_xer;
    fs::remove_all(dir);
  }
};

TEST_F(FixtureTwin, CruisesRepeatablyWithoutAllocatingAndFeelsItsFuel)
{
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
}

// The propeller rings and the wing spans fly several elements at once
// unless the dump is writing, when every element goes through the
// one-element path in turn for its lines; both must fly the same sub-step
// to the last bit, over the twin's slipstream, controls and both discs.
TEST_F(FixtureTwin, ADumpedSubStepFliesExactlyAsAQuietOne)
{
  atm.wind_X = 2;
  atm.wind_Z = -3;
  for (int e = 0; e < ACF_ENGINES; e++) {
    flt[0].ENGN_thro[e] = 0.75f;
    flt[0].ENGN_running[e] = 1;
    flt[0].ENGN_tacrad[e] = flt[0].POINT_tacrad[e] = 0.88f * pln[0].RSC_redline_prp;
  }
  flt[0].elev_cont_def[16] = flt[0].elev_cont_def[17] = 3;   // some control in play
  flt[0].lail1def = -4;
  flt[0].rail1def = 4;
  flight_driver::start(0.0, 1500.0, 0.0, 4, 90, 3, 70, 2, 0);
  for (int n = 0; n < 30; n++) flight_driver::frame(0.02f);   // slipstream and span loading built

  static flit_struct start, quiet;
  static substep_struct start_stp, quiet_stp;
  start = flt[0];
  start_stp = stp;
  mnw.prd = 0.01f;
  set.cycout = 0;
  set_vel_flight_restart();
  set_vel_flight();
  quiet = flt[0];
  quiet_stp = stp;

  flt[0] = start;
  stp = start_stp;
  set.cycout = 1;
  set_vel_flight_restart();
  set_vel_flight();
  set.cycout = 0;
  EXPECT_GT(ftell(cyc), 10000L);   // the dump was written
  EXPECT_EQ(memcmp(&quiet, &flt[0], sizeof quiet), 0);
  EXPECT_EQ(memcmp(&quiet_stp, &stp, sizeof stp), 0);
  EXPECT_NE(quiet.fnrml_prop, 0.0f);
  for (int p : {0, 1}) EXPECT_NE(quiet.POINT_thrust[p], 0.0f) << p;
}

}  // namespace
