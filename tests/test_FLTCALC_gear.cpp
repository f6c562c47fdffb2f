// Ground contact: the force of the ground on one point (spring, damper,
// rolling, braking and side friction, castering, the adaptive friction
// gain, the deck's own motion, the catapult hold), the contact stage
// (surface friction, steering, wheel locks, on-ground flags, ground or
// water) and the light twin landing on flat ground, holding on a slope and
// riding a moving deck.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "GENWRLD.h"
#include "KL_BIG_FUN.h"
#include "KL_EDIT.h"
#include "KL_FILE.h"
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

constexpr float kGround = 5.0f;     // m, height of the flat ground in the point tests
constexpr float kMaxMass = 2000;    // kg: force limit 10 g of it
constexpr double kDeg = 3.14159265358979323846 / 180;

float force_limit() { return con.g * kMaxMass * 10; }

// Runs fn with cyc pointed at a scratch file and returns what it wrote.
template <class Fn>
std::string capture_cyc(Fn fn)
{
  FILE* saved = cyc;
  cyc = tmpfile();
  fn();
  fflush(cyc);
  rewind(cyc);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, cyc)) > 0) out.append(buf, n);
  fclose(cyc);
  cyc = saved;
  return out;
}

size_t count_of(const std::string& text, const std::string& what)
{
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

void clear_sums()
{
  flit_struct& f = flt[0];
  f.faxil_gear = f.fside_gear = f.fnrml_gear = 0;
  f.L = f.M = f.N = 0;
}

// ---------------------------------------------------------------------------
// One point
// ---------------------------------------------------------------------------

class ContactPoint : public ::testing::Test {
protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&env, 0, sizeof env);
    memset(&atm, 0, sizeof atm);
    flight_driver::quiet_world();
    terrain_fake::install_flat(kGround);
    pln[0].m_max = kMaxMass;
    attitude(0, 0, 0);
  }
  void TearDown() override { terrain_fake::remove(); }

  void attitude(float the, float psi, float phi)
  {
    flt[0].the = the;
    flt[0].psi = psi;
    flt[0].phi = phi;
    integ_air_angles(0);
  }
  // The centre of gravity placed so that body point `arm` is `depth` below
  // the ground (negative: above it).
  void place(const float arm[3], float depth)
  {
    float wx, wy, wz;
    lcl_to_wrl(arm[0], arm[1], arm[2], &wx, &wy, &wz, 0);
    flt[0].x = 40;
    flt[0].z = -70;
    flt[0].y = kGround - depth - wy;
  }
  struct Out {
    int hit;
    float deflection, steer, tyre_speed;
  };
  Out touch(int part, const float arm[3], float k, float c, float mu_side, float mu_axial,
            float steer = 0, float tyre_speed = 0)
  {
    Out o = {0, -1, steer, tyre_speed};
    const flit_struct& f = flt[0];
    o.hit = handle_contact_point(0, part, 0, f.x, f.vx, arm[0], 0, f.y, f.vy, arm[1], 0,
                                 &o.deflection, f.z, f.vz, arm[2], 0, k, c, mu_side, mu_axial,
                                 &o.steer, 0, 0.3f, &o.tyre_speed);
    return o;
  }
};

TEST_F(ContactPoint, OneCentimetreDownAtRestPushesStraightUpWithTheSpringForce)
{
  // k d = 100000 N/m x 0.01 m = 1000 N, along world up whatever the
  // attitude; in body axes world up is (-cos the sin phi, cos the cos phi,
  // -sin the); the strut shortens by d cos the cos phi.
  const float arm[3] = {1.5f, -1.2f, -2.0f};
  struct Case {
    float the, psi, phi;
  } cases[] = {{0, 0, 0}, {10, 35, 20}, {-5, 200, -30}};
  for (const Case& c : cases) {
    attitude(c.the, c.psi, c.phi);
    place(arm, 0.01f);
    clear_sums();
    const Out o = touch(53, arm, 100000, 4000, 0.5f, 0.02f);
    const flit_struct& f = flt[0];
    const double ct = cos(c.the * kDeg), st = sin(c.the * kDeg);
    const double cp = cos(c.phi * kDeg), sp = sin(c.phi * kDeg);
    EXPECT_EQ(o.hit, 1);
    EXPECT_NEAR(f.nrml_force[53], 1000.0f, 0.5f) << c.the;
    EXPECT_NEAR(o.deflection, 0.01 * ct * cp, 1e-5);
    EXPECT_NEAR(f.fside_gear, -1000 * ct * sp, 0.5);
    EXPECT_NEAR(f.fnrml_gear, 1000 * ct * cp, 0.5);
    EXPECT_NEAR(f.faxil_gear, -1000 * st, 0.5);
    float e, u, s;
    lcl_to_wrl(f.fside_gear, f.fnrml_gear, f.faxil_gear, &e, &u, &s, 0);
    EXPECT_NEAR(e, 0, 0.5);
    EXPECT_NEAR(u, 1000, 0.5);
    EXPECT_NEAR(s, 0, 0.5);
    EXPECT_EQ(o.tyre_speed, 0.0f);
  }
  // Level: the push 1.5 m right of and 2 m ahead of the centre of gravity
  // lifts the right wing (L -1500) and the nose (M +2000).
  attitude(0, 0, 0);
  place(arm, 0.01f);
  clear_sums();
  touch(53, arm, 100000, 4000, 0.5f, 0.02f);
  EXPECT_NEAR(flt[0].L, -1500, 1);
  EXPECT_NEAR(flt[0].M, 2000, 1);
  EXPECT_NEAR(flt[0].N, 0, 0.01);
}

TEST_F(ContactPoint, ClosingSpeedAddsTheDamperAndNoPointIsPulledDown)
{
  const float arm[3] = {-0.7f, -1.0f, 1.4f};
  struct Case {
    float vy, depth, expect;
  } cases[] = {
      {-0.5f, 0.01f, 1000 + 4000 * 0.5f},   // sinking: 1000 N spring + c v
      {0.1f, 0.01f, 1000 - 4000 * 0.1f},    // rising: the damper takes some back
      {0.5f, 0.01f, 0},                     // rising fast: never a pull
  };
  for (const Case& c : cases) {
    flt[0].vy = c.vy;
    place(arm, c.depth);
    clear_sums();
    const Out o = touch(40, arm, 100000, 4000, 0.5f, 0.5f);
    EXPECT_EQ(o.hit, 1);
    EXPECT_NEAR(flt[0].nrml_force[40], c.expect, 0.5f) << c.vy;
    EXPECT_NEAR(flt[0].fnrml_gear, c.expect, 0.5f);
  }
  // ten times the maximum weight at most
  flt[0].vy = 0;
  place(arm, 0.01f);
  touch(40, arm, 1e9f, 0, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(flt[0].nrml_force[40], force_limit());
}

TEST_F(ContactPoint, PointAboveTheGroundTouchesNothingUnlessHeldOnTheCatapult)
{
  struct Case {
    int part;
    float arm_z;
    int catapult;
    int expect;
  } cases[] = {
      {52, -3.0f, 0, 0},   // a nose wheel 1 cm up
      {52, -3.0f, 1, 1},   // the same waiting on the catapult
      {52, 2.0f, 1, 0},    // a wheel behind the centre of gravity is not held
      {36, -3.0f, 1, 0},   // nor is a body
  };
  for (const Case& c : cases) {
    const float arm[3] = {0.4f, -1.5f, c.arm_z};
    set.cat_waiting = c.catapult;
    place(arm, -0.01f);
    clear_sums();
    flt[0].nrml_force[c.part] = 0;
    const Out o = touch(c.part, arm, 100000, 4000, 0.5f, 0.5f);
    EXPECT_EQ(o.hit, c.expect) << c.part << " " << c.catapult;
    EXPECT_EQ(o.deflection, 0.0f);
    EXPECT_EQ(flt[0].fnrml_gear, 0.0f);
    EXPECT_EQ(flt[0].fside_gear, 0.0f);
    EXPECT_EQ(flt[0].faxil_gear, 0.0f);
    EXPECT_EQ(flt[0].L + flt[0].M + flt[0].N, 0.0f);
    EXPECT_EQ(flt[0].nrml_force[c.part], 0.0f);
  }
}

TEST_F(ContactPoint, RollingBrakingAndSideFrictionAtTheirCoefficients)
{
  // Heading east, so forward is +x of the world and right is +z.  Slip
  // speeds of 1 m/s and more saturate the friction ratios, so the force is
  // the coefficient times the 1000 N load; side grip is cut by the load
  // factor K = 1 - 0.9 N / Fmax and the step factor J = 1 + 0.05 (1/prd - 20)
  // (held to 0.5..1).
  const float arm[3] = {-1.6f, -1.3f, 0.9f};
  const float K = 1 - 0.9f * 1000 / force_limit();
  struct Case {
    float fwd, right, mu_side, mu_axial, prd;
    float axial, side;   // expected body-axis forces, N (aft, right)
  } cases[] = {
      {10, 0, 0.5f, 0.02f, 0.02f, 20, 0},            // rolling at 10 m/s: 0.02 N aft
      {4, 0, 0.5f, 0.5f, 0.02f, 500, 0},             // braked
      {-3, 0, 0.5f, 0.02f, 0.02f, -20, 0},           // rolling backwards: pushed forward
      {0, 2, 0.5f, 0.02f, 0.02f, 0, -500 * K},       // sliding right: pushed left
      {0, -2, 0.3f, 0.02f, 0.02f, 0, 300 * K},       // sliding left
      {0, 2, 0.5f, 0.02f, 0.1f, 0, -500 * K * 0.5f},   // 10 steps a second: half the grip
      {0, 2, 0.5f, 0.02f, 1.0f / 15, 0, -500 * K * 0.75f},
      {0, 2, 0.5f, 0.02f, 0.05f, 0, -500 * K},         // 20 a second: full grip
  };
  attitude(0, 90, 0);
  for (const Case& c : cases) {
    mnw.prd = c.prd;
    flt[0].vx = c.fwd;
    flt[0].vz = c.right;
    place(arm, 0.01f);
    clear_sums();
    const Out o = touch(54, arm, 100000, 0, c.mu_side, c.mu_axial, 0, c.fwd);
    EXPECT_EQ(o.hit, 1);
    EXPECT_NEAR(flt[0].faxil_gear, c.axial, 0.05f + 1e-3f * fabsf(c.axial)) << c.fwd << c.right;
    EXPECT_NEAR(flt[0].fside_gear, c.side, 0.05f + 1e-3f * fabsf(c.side)) << c.fwd << c.right;
    EXPECT_NEAR(o.tyre_speed, c.fwd, 1e-4f);
  }
  // At the force limit the side grip falls to a tenth.
  mnw.prd = 0.02f;
  flt[0].vx = 0;
  flt[0].vz = 2;
  place(arm, 0.01f);
  clear_sums();
  touch(54, arm, 1e9f, 0, 0.5f, 0.02f);
  EXPECT_NEAR(flt[0].fside_gear, -0.5f * force_limit() * 0.1f, 1.0f);
}

TEST_F(ContactPoint, SteeredWheelSideForceIsHeldByItsCorneringStiffness)
{
  // Turned 10 degrees right while rolling straight ahead at 10 m/s: the
  // tyre's drift is 10 degrees, saturated; grip 0.5 x 1000 N would give
  // 500 N, the stiffness of 20 N per degree allows 200 N.
  pln[0].nosewheel_k = 20;
  const float arm[3] = {0, -1.4f, -3.1f};
  const float K = 1 - 0.9f * 1000 / force_limit();
  flt[0].vz = -10;   // heading north
  place(arm, 0.01f);
  clear_sums();
  touch(52, arm, 100000, 0, 0.5f, 0.02f, 10);
  EXPECT_NEAR(flt[0].fside_gear, 200 * K, 0.1f);
  // without a stiffness the tyre's grip holds
  pln[0].nosewheel_k = 0;
  clear_sums();
  touch(52, arm, 100000, 0, 0.5f, 0.02f, 10);
  EXPECT_NEAR(flt[0].fside_gear, 500 * K, 0.2f);
}

TEST_F(ContactPoint, FreeCasteringWheelTurnsIntoItsTrackWithoutSideForce)
{
  // Heading north.  Track angle atan2(-right, forward): 0.6 m/s right at
  // 2.5 m/s forward is 13.496 degrees to the right, the wheel swings by
  // that much; at 0.5 m/s only half of it (0.3 right, 0.4 forward: 36.870
  // degrees, by 0.5).
  const float arm[3] = {0.2f, -1.4f, -3.1f};
  struct Case {
    float fwd, right, expect;
  } cases[] = {{2.5f, 0.6f, 13.4957f}, {0.4f, 0.3f, 36.8699f * 0.5f}, {3, -1, -18.4349f}};
  for (const Case& c : cases) {
    flt[0].vx = c.right;
    flt[0].vz = -c.fwd;
    place(arm, 0.01f);
    clear_sums();
    const Out o = touch(52, arm, 100000, 0, 0.5f, 0.02f, 99.9f);
    EXPECT_NEAR(o.steer, c.expect, 1e-3f) << c.fwd;
    EXPECT_NEAR(flt[0].fside_gear, 0, 1e-3f);
  }
}

TEST_F(ContactPoint, PointOnAMovingDeckFeelsOnlyItsMotionOverTheDeck)
{
  terrain_fake::install_deck();
  env.boat_x[0] = 35;
  env.boat_z[0] = -60;
  env.boat_vxi[0] = 3;
  env.boat_vzi[0] = -12;
  const float arm[3] = {1.1f, -1.3f, 0.8f};
  auto on_deck = [&](float vx, float vz) {
    flt[0].vx = vx;
    flt[0].vz = vz;
    float wx, wy, wz;
    lcl_to_wrl(arm[0], arm[1], arm[2], &wx, &wy, &wz, 0);
    flt[0].x = 40;
    flt[0].z = -70;
    flt[0].y = terrain_fake::deck_h - 0.01f - wy;
    clear_sums();
    return touch(53, arm, 100000, 0, 0.5f, 0.5f);
  };
  // moving with the deck: no slip, no friction
  Out o = on_deck(3, -12);
  EXPECT_EQ(o.hit, 1);
  EXPECT_NEAR(flt[0].fnrml_gear, 1000, 0.5f);
  EXPECT_EQ(flt[0].fside_gear, 0.0f);
  EXPECT_EQ(flt[0].faxil_gear, 0.0f);
  EXPECT_EQ(o.tyre_speed, 0.0f);
  // standing still in the world, the deck runs forward under it at 12 m/s
  o = on_deck(0, 0);
  EXPECT_NEAR(o.tyre_speed, -12, 1e-4f);
  EXPECT_NEAR(flt[0].faxil_gear, -0.5f * 1000, 0.5f);
}

TEST_F(ContactPoint, FrictionGainHalvesWhenTheSlipFlipsAndGrowsWhileItHolds)
{
  // A creeping slip of 2 mm/s sideways stays below saturation, so the side
  // force shows the gain: N mu_s (V G) K.  Flipping the slip each call
  // brings the gain to its floor of 1; a steady slip then multiplies it by
  // 1.5 a call up to 50.
  const float arm[3] = {-2.0f, -1.1f, 0.6f};
  const float K = 1 - 0.9f * 1000 / force_limit();
  const float per_gain = 1000 * 0.5f * 0.002f * K;
  for (int n = 0; n < 12; n++) {
    flt[0].vx = (n % 2) ? 0.002f : -0.002f;   // ends moving right
    place(arm, 0.01f);
    clear_sums();
    touch(30, arm, 100000, 0, 0.5f, 0.02f);
  }
  EXPECT_NEAR(flt[0].fside_gear, -per_gain, 1e-3f * per_gain);
  float G = 1;
  for (int n = 0; n < 14; n++) {
    place(arm, 0.01f);
    clear_sums();
    touch(30, arm, 100000, 0, 0.5f, 0.02f);
    EXPECT_NEAR(flt[0].fside_gear, -per_gain * G, 2e-3f * per_gain * G) << n;
    G = fminf(G * 1.5f, 50);
  }
}

TEST_F(ContactPoint, BurstTyreThumpsOncePerWheelTurn)
{
  // A burst tyre of radius 0.5 m rolling at pi m/s turns once a second, 50
  // calls of 0.02 s.  Its rim lifts the point by (0.8 - 0.4 g) r flat with
  // g = 0.45 + 0.2 (cos w + sin w + sin 2w + cos 2w) of the wheel angle w,
  // which runs from 0.0314 (w near 280 degrees) to 0.9984 (near 27): a
  // rise of 0.4007 to 0.7874 r flat.  So the load repeats every 50 calls,
  // stays within k (d - rise) for those rises and swings by nearly all of
  // it.  At rest the wheel does not turn and every call thumps alike.
  const float arm[3] = {1.4f, -1.0f, 0.7f};
  const float r = 0.5f, flat = 0.3f, k = 100000;
  auto load = [&](float speed) {
    flt[0].vz = -speed;   // heading north
    place(arm, 0.2f);
    clear_sums();
    float defl, steer = 0, tyre = speed;
    const flit_struct& f = flt[0];
    handle_contact_point(0, 54, 0, f.x, f.vx, arm[0], 0, f.y, f.vy, arm[1], 0, &defl, f.z, f.vz,
                         arm[2], 0, k, 0, 0.5f, 0.02f, &steer, flat, r, &tyre);
    return f.nrml_force[54];
  };
  const float still = load(0);
  for (int n = 0; n < 5; n++) EXPECT_EQ(load(0), still);
  const float top = k * (0.2f - 0.4007f * r * flat), bottom = k * (0.2f - 0.7874f * r * flat);
  EXPECT_LT(still, top + 1);
  EXPECT_GT(still, bottom - 1);

  const float pi = 3.14159265f;
  float turn[50], lo = 1e9f, hi = 0;
  for (int n = 0; n < 50; n++) {
    turn[n] = load(pi);
    lo = fminf(lo, turn[n]);
    hi = fmaxf(hi, turn[n]);
  }
  for (int n = 0; n < 50; n++) EXPECT_NEAR(load(pi), turn[n], 2.0f) << n;
  EXPECT_LT(hi, top + 1);
  EXPECT_GT(lo, bottom - 1);
  EXPECT_GT(hi - lo, 0.97f * (top - bottom));   // 50 samples catch both ends of the swing
}

TEST_F(ContactPoint, DumpWritesTheContactBlockOnlyWhenAsked)
{
  namespace fs = std::filesystem;
  const std::string path =
      (fs::temp_directory_path() / ("gear_dump_" + std::to_string(getpid()) + ".out")).string();
  FILE* keep = cyc;
  cyc = fopen(path.c_str(), "w");
  ASSERT_NE(cyc, nullptr);
  snprintf(partname[53], KL_STR, "%s", "left main gear");
  // binary fractions, so the printed figures are exact: 1/64 m down, 64000 N/m
  const float arm[3] = {-1.0f, -1.25f, 0.5f};
  place(arm, 0.015625f);
  clear_sums();
  set.cycout = 0;
  touch(53, arm, 64000, 0, 0.5f, 0.02f);
  fflush(cyc);
  EXPECT_EQ(fs::file_size(path), 0u);
  set.cycout = 1;
  pln[0].gear_def[53] = 0.0185f;
  touch(53, arm, 64000, 0, 0.5f, 0.02f);
  set.cycout = 0;
  fclose(cyc);
  cyc = keep;
  FILE* in = fopen(path.c_str(), "rb");
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, n);
  fclose(in);
  fs::remove(path);
  const std::string b3 = "\xA5\xA5\xA5";
  const std::string title = b3 + "GROUND-CONTACT ON left main gear:" + std::string(67, '\xA5') + "\n";
  ASSERT_EQ(text.compare(0, title.size(), title), 0) << text.substr(0, 120);
  EXPECT_NE(text.find("   elev of terrain under this part of aircraft=   5.00 m.\n"), std::string::npos);
  EXPECT_NE(text.find("   vertical location of  this part of aircraft=   4.98 m.\n"), std::string::npos);
  EXPECT_NE(text.find("   deflection                                 =   0.02 m.\n"), std::string::npos);
  EXPECT_NE(text.find("   nrmlforce=   1000.00 N pos up.\n\n"), std::string::npos);
  EXPECT_NE(text.find("   axilforce=      0.00 N pos aft.\n"), std::string::npos);
  EXPECT_NE(text.find("RUNNING GEAR FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM"),
            std::string::npos);
}

// ---------------------------------------------------------------------------
// The contact stage on a hand-made aircraft
// ---------------------------------------------------------------------------

// A light aircraft put together by hand: nose wheel 52 steering, mains 53
// (left) and 54 (right), each wheel bottom 1.3 m below the centre of
// gravity (strut end 1.0 m, tyre 0.3 m).  Nothing else is present.
class ContactStage : public ::testing::Test {
protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&env, 0, sizeof env);
    memset(&atm, 0, sizeof atm);
    flight_driver::quiet_world();
    terrain_fake::install_flat(kGround);
    acft_struct& a = pln[0];
    a.m_max = kMaxMass;
    a.roll_co = 0.03f;
    a.brake_co = 0.6f;
    a.nw_steerdeg1 = 40;
    a.nw_steerdeg2 = 8;
    a.nw_cutoff_speed = 20;
    const float xs[3] = {0, -1.5f, 1.6f}, zs[3] = {-2.5f, 0.4f, 0.4f};
    for (int n = 52; n <= 54; n++) wheel(n, xs[n - 52], zs[n - 52]);
    a.gear_steers[52] = 1;
    env.surf_tex = 117;   // a dry runway
    atm.temp_sea_C = 15;
    mnw.joy_sens_rat[2] = 1;
    flt[0].y_agl = 0.5f;
    attitude(0);
  }
  void TearDown() override { terrain_fake::remove(); }

  void wheel(int n, float x, float z)
  {
    acft_struct& a = pln[0];
    a.part_eq[n] = 1;
    a.gear_type[n] = 2;
    a.gear_xnodef[n] = x;
    a.gear_ynodef[n] = -1.0f;
    a.gear_znodef[n] = z;
    a.gear_tirrad[n] = 0.3f;
    a.gearcon[n] = 100000;
    a.geardmp[n] = 0;
  }
  void attitude(float psi)
  {
    flt[0].psi = psi;
    integ_air_angles(0);
  }
  // Wheels `depth` into the ground (level attitude).
  void height(float depth) { flt[0].y = kGround + 1.3f - depth; }
  void run()
  {
    clear_sums();
    for (int n = 0; n < ACF_PARTS; n++) flt[0].nrml_force[n] = 0;
    flt_contact();
  }
};

TEST_F(ContactStage, RunwayStateAndSurfaceSetTheFriction)
{
  // Only the left main wheel is there, 1 cm down (1000 N), running forward
  // at 5 m/s so its friction is saturated: the aft force is the
  // coefficient times 1000 N.  Runway codes 0, 1, 2 give 1, 0.75, 0.5 above
  // freezing and 0.8, 0.4, 0.2 in frost; grass and dirt (49 and below)
  // roll four times harder and brake at three quarters; runway kinds 114
  // and 119 roll twice as hard, 115, 116 and 120 like grass, 121 only
  // brakes worse.  A skid slides at 0.4 of the runway factor, twice that
  // on grass, half on 114.
  pln[0].part_eq[52] = pln[0].part_eq[54] = 0;
  struct Case {
    int code;
    float temp;
    int tex, type;
    float brake, expect;
  } cases[] = {
      {0, 15, 117, 2, 1, 0.6f},               {1, -5, 117, 2, 1, 0.6f * 0.4f},
      {1, -5, 114, 2, 1, 0.6f * 0.4f * 0.75f}, {1, -5, 121, 2, 1, 0.6f * 0.4f * 0.75f},
      {1, -5, 118, 2, 1, 0.6f * 0.4f},        {2, 10, 30, 2, 1, 0.6f * 0.5f * 0.75f},
      {0, 0, 116, 2, 1, 0.6f * 0.8f * 0.75f}, {7, -5, 117, 2, 1, 0.6f},
      {0, 15, 30, 2, 0, 0.03f * 4},           {0, 15, 119, 2, 0, 0.03f * 2},
      {0, 15, 121, 2, 0, 0.03f},              {0, 15, 117, 2, 0.5f, 0.03f + 0.5f * 0.57f},
      {1, -5, 117, 1, 1, 0.4f * 0.4f},        {0, 15, 49, 1, 0, 0.4f * 2},
      {0, 15, 114, 1, 0, 0.4f * 0.5f},
  };
  for (const Case& c : cases) {
    atm.rway_fric_code = c.code;
    atm.temp_sea_C = c.temp;
    env.surf_tex = c.tex;
    pln[0].gear_type[53] = c.type;
    flt[0].parkbrake = c.brake;
    flt[0].vx = 0;
    flt[0].vz = -5;
    height(0.01f);
    run();
    EXPECT_NEAR(flt[0].faxil_gear, 1000 * c.expect, 0.5f) << c.code << " " << c.tex;
  }
}

TEST_F(ContactStage, ToeBrakesActOnTheirOwnSideOnly)
{
  // Left toe brake full: the left wheel brakes, the right one rolls, so
  // the aft force is 1000 (0.6 + 0.03) N and the left drag yaws the nose
  // left (N = sum of aft force times x).
  pln[0].part_eq[52] = 0;
  flt[0].l_brake_add = 1;
  flt[0].vz = -5;
  height(0.01f);
  run();
  EXPECT_NEAR(flt[0].faxil_gear, 600 + 30, 1.0f);
  EXPECT_NEAR(flt[0].N, 600 * -1.5f + 30 * 1.6f, 2.0f);
}

TEST_F(ContactStage, NoContactFromFiftyMetresUp)
{
  height(0.5f);             // every wheel would be deep in the ground
  flt[0].y_agl = 50;
  run();
  EXPECT_EQ(flt[0].onground_any, 0);
  EXPECT_EQ(flt[0].onground_all, 0);
  EXPECT_EQ(flt[0].fnrml_gear, 0.0f);
  flt[0].y_agl = 49.9f;
  run();
  EXPECT_EQ(flt[0].onground_all, 1);
  EXPECT_NEAR(flt[0].fnrml_gear, 3 * 50000, 1);
}

TEST_F(ContactStage, OnGroundFlagsFollowTheWheelsThatTouch)
{
  struct Case {
    int present[5];   // parts 52..56
    int down[5];      // 1: that wheel 1 cm down, else 20 cm up
    int type55;
    int hybrid;
    int any, all;
  } cases[] = {
      {{1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}, 2, 0, 1, 1},
      {{1, 1, 1, 0, 0}, {0, 1, 0, 0, 0}, 2, 0, 1, 0},   // one main down
      {{0, 0, 0, 1, 0}, {0, 0, 0, 1, 0}, 2, 0, 0, 0},   // wheel 55 alone counts for nothing
      {{1, 1, 1, 1, 0}, {1, 1, 1, 0, 0}, 2, 0, 1, 0},   // wheel 55 up
      {{1, 1, 1, 1, 0}, {1, 1, 1, 0, 0}, 1, 1, 1, 1},   // a skid of mixed gear is let off
  };
  for (const Case& c : cases) {
    for (int n = 52; n <= 56; n++) {
      wheel(n, (n == 53) ? -1.5f : 1.0f, (n == 52) ? -2.5f : 0.4f);
      pln[0].part_eq[n] = c.present[n - 52];
      if (!c.down[n - 52]) pln[0].gear_ynodef[n] = -0.79f;
    }
    pln[0].gear_type[55] = c.type55;
    pln[0].hybrid_gear = (char)c.hybrid;
    height(0.01f);
    run();
    EXPECT_EQ(flt[0].onground_any, c.any) << c.present[0] << c.down[1] << c.present[3];
    EXPECT_EQ(flt[0].onground_all, c.all) << c.present[0] << c.down[1] << c.present[3];
  }
}

TEST_F(ContactStage, CarrierDeckOverTheSeaIsGroundNotWater)
{
  terrain_fake::install_deck();   // every cell is water
  env.boat_x[0] = 0;
  env.boat_z[0] = 0;
  flt[0].y = terrain_fake::deck_h + 1.3f - 0.01f;
  env.over_carr = 1;
  run();
  EXPECT_NEAR(flt[0].fnrml_gear, 3000, 1);
  EXPECT_EQ(flt[0].onground_all, 1);
  env.over_carr = 0;   // off the deck's drawing the cell is the sea: no wheel touches
  run();
  EXPECT_EQ(flt[0].fnrml_gear, 0.0f);
  EXPECT_EQ(flt[0].onground_any, 0);
}

TEST_F(ContactStage, NoseWheelSteersFromPedalsOrStickAndCastersWhenFree)
{
  // Above the cut-off speed the steering angle drops from 40 to 8 degrees;
  // a tail-dragger steers the other way; with pedals the yaw input steers,
  // without them the roll input.
  height(-0.5f);   // clear of the ground
  struct Case {
    int pedals, tail;
    float speed, sens, expect;
  } cases[] = {
      {1, 0, 5, 1, 0.5f * 40},   {1, 0, 25, 1, 0.5f * 8}, {0, 0, 5, 1, -0.25f * 40},
      {1, 1, 5, 1, -0.5f * 40},  {1, 0, 5, 2, 0.25f * 40},
  };
  mnw.YK_hdng = 0.5f;
  mnw.YK_roll = -0.25f;
  for (const Case& c : cases) {
    mnw.eq_ped_wibrk = c.pedals;
    pln[0].is_taildragger = c.tail;
    mnw.joy_sens_rat[2] = c.sens;
    flt[0].nosewheel_speed = c.speed;
    flt[0].v = 3;
    run();
    EXPECT_NEAR(flt[0].nosewheel_steer, c.expect, 1e-4f) << c.pedals << c.tail << c.speed;
    EXPECT_EQ(flt[0].nosewheel_speed, 3.0f);
  }

  // A free-castering nose wheel (no steering angle): in the air it follows
  // the sideslip; rolling 2 m/s forward and 0.5 m/s right it swings
  // 14.036 degrees into its track, and its own speed is the steering speed.
  pln[0].nw_steerdeg1 = 0;
  flt[0].Beta = 7;
  run();
  EXPECT_EQ(flt[0].nosewheel_steer, -7.0f);
  height(0.01f);
  flt[0].vx = 0.5f;
  flt[0].vz = -2;
  run();
  EXPECT_NEAR(flt[0].nosewheel_steer, 14.0362f, 1e-3f);
  EXPECT_NEAR(flt[0].nosewheel_speed, 2.0f, 1e-4f);
  // barely rolling (4 mm/s) the castering angle comes in by 100 x speed
  flt[0].vx = 0.003f;
  flt[0].vz = -0.004f;
  run();
  EXPECT_NEAR(flt[0].nosewheel_steer, 36.8699f * 0.005f * 0.4f, 1e-4f);
}

TEST_F(ContactStage, BrakedWheelLocksOnlyUnloadedAndStopped)
{
  struct Case {
    float depth, tyre_now, l, r, park;
    int autobrake, was, expect;
  } cases[] = {
      {-0.2f, 0, 1, 0, 0, 0, 0, 1},      // in the air, stopped, left brake: left wheel locks
      {-0.2f, 0, 0, 1, 0, 0, 0, 0},      // only the right toe brake: the left wheel stays free
      {-0.2f, 0, 0, 0, 1, 0, 0, 1},      // parking brake
      {-0.2f, 2, 1, 0, 0, 0, 0, 0},      // still turning
      {0.01f, 0, 1, 0, 0, 0, 0, 0},      // loaded
      {-0.2f, 0, 1, 0, 0, 1, 0, 0},      // armed automatic brakes
      {-0.2f, 0, 0, 0, 0, 0, 1, 0},      // brakes off: released
      {0.01f, 0, 1, 0, 0, 0, 1, 1},      // brake held on the ground: stays locked
  };
  pln[0].autofbrkEQ = 1;
  for (const Case& c : cases) {
    height(c.depth);
    flt[0].tire_speed_now[53] = c.tyre_now;
    flt[0].l_brake_add = c.l;
    flt[0].r_brake_add = c.r;
    flt[0].parkbrake = c.park;
    set.auto_brake_lvl = c.autobrake;
    flt[0].tire_locked[53] = c.was;
    flt[0].tire_drag_dis[53] = 0.7f;
    run();
    EXPECT_EQ(flt[0].tire_locked[53], c.expect) << c.depth << c.l << c.r << c.park;
    if (c.was && !c.expect) {
      EXPECT_EQ(flt[0].tire_drag_dis[53], 0.0f);
    }
  }
}

// ---------------------------------------------------------------------------
// The light twin on the ground
// ---------------------------------------------------------------------------

class TwinOnGround : public ::testing::Test {
protected:
  static void SetUpTestSuite() { twin_.build("flt_gear_", flight_fixture::build_and_load); }
  static void TearDownTestSuite() { twin_.remove(); }

  void SetUp() override
  {
    ASSERT_TRUE(twin_.loaded);
    twin_.restore(0);
    memset(flt, 0, sizeof flt);
    memset(&env, 0, sizeof env);
    memset(&atm, 0, sizeof atm);
    flight_driver::quiet_world();
    atm.rho = 1.225f;
    atm.crtsig = 1;
    atm.a = 340;
    atm.g = con.g;
    atm.temp_sea_C = 15;
    time_last_play = 0;
  }
  void TearDown() override { terrain_fake::remove(); }

  // One frame as the cycle runs it, with what the scene sets before it:
  // the gear's unloaded contact points from the leg geometry and the
  // surface under the aircraft (a dry runway).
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
    for (float v : {f.vx, f.vy, f.vz, f.P, f.Q, f.R, f.L, f.M, f.N, f.the, f.psi, f.phi,
                    f.fnrml_gear, f.faxil_gear, f.fside_gear})
      if (!std::isfinite(v)) return false;
    return std::isfinite(f.double_x) && std::isfinite(f.double_y) && std::isfinite(f.double_z);
  }
  // Sum of the struts' loads, N.
  static float strut_loads()
  {
    float s = 0;
    for (int n = 52; n <= 56; n++) s += flt[0].nrml_force[n];
    return s;
  }

  static built_once twin_;
};
built_once TwinOnGround::twin_;

TEST_F(TwinOnGround, DroppedFromOneMetreComesToRestAtItsRestingHeight)
{
  // Flat ground at 12 m; let go 1 m above the resting height at the
  // resting pitch.  After 10 s of simulated time it sits still on its
  // three wheels, the struts carrying its weight.
  const float ground = 12;
  terrain_fake::install_flat(ground);
  const acft_struct& a = pln[0];
  flight_driver::start(-30.0, ground + a.h_eqlbm + 1.0, 45.0, a.the_eqlbm, 30, 0, 0, 0, 0);
  float lowest = 99;
  int touched = 0;
  const long allocs = g_allocs;
  for (int n = 0; n < 500; n++) {
    frame();
    ASSERT_TRUE(all_finite()) << "frame " << n;
    lowest = fminf(lowest, flt[0].y - ground);
    touched |= flt[0].onground_any;
  }
  const flit_struct& f = flt[0];
  EXPECT_EQ(g_allocs, allocs);   // landing allocates nothing
  EXPECT_TRUE(touched);
  EXPECT_EQ(f.onground_all, 1);
  EXPECT_GT(lowest, 0.3f * a.h_eqlbm);   // it lands on its wheels, not its belly
  EXPECT_NEAR(f.y - ground, a.h_eqlbm, 0.01f);
  // The editor's resting pitch does not know that the build-up softens the
  // smaller nose tyre's spring afterwards: the nose sits a little lower.
  EXPECT_NEAR(f.the, a.the_eqlbm, 1.5f);
  EXPECT_NEAR(f.phi, 0, 0.2f);
  EXPECT_LT(fabsf(f.vy), 0.01f);
  EXPECT_LT(sqrtf(f.vx * f.vx + f.vz * f.vz), 0.05f);
  EXPECT_LT(fabsf(f.P) + fabsf(f.Q) + fabsf(f.R), 0.2f);
  // at rest the ground holds up exactly the weight
  EXPECT_NEAR(strut_loads(), f.m_total * con.g, 0.005f * f.m_total * con.g);
  for (int n = 52; n <= 54; n++) EXPECT_GT(f.nrml_force[n], 0.05f * f.m_total * con.g) << n;

  // A dump of the resting aircraft's sub-step: one contact block for each
  // wheel (wing tips and bodies are clear), each with its running report.
  const std::string text = capture_cyc([] {
    set.cycout = 1;
    frame();
  });
  EXPECT_EQ(count_of(text, "GROUND-CONTACT ON "), 3u);
  EXPECT_GE(count_of(text, "RUNNING GEAR FORCE AND TOTAL MOMENT TOTALS"), 3u);
  for (int n = 52; n <= 54; n++)
    EXPECT_NE(text.find(std::string("GROUND-CONTACT ON ") + partname[n] + ":"), std::string::npos);
  EXPECT_EQ(set.cycout, 0);
}

TEST_F(TwinOnGround, HoldsOnAFivePercentSlopeWithTheBrakesSet)
{
  // The ground rises 5 % to the south and the twin faces north, downhill,
  // parking brake set.  It settles on its struts and stays put.  The ground
  // pushes straight up (world up is the contact normal), so what holds it
  // against a push is the braked mains: set rolling downhill at 1 m/s it
  // stops within v^2 / (2 (0.5 x 0.8 - 0.05) g) = 0.146 m (brake friction
  // 0.5 on at least 80 % of the weight, on the mains, less the 5 % of the
  // weight that pulls it downhill); unbraked, the tyres' rolling
  // friction of 0.025 takes at most 0.025 g = 0.245 m/s of it in a second.
  terrain_fake::install_sloped(3, 0, 0.05f);
  const acft_struct& a = pln[0];
  flt[0].parkbrake = 1;
  const float slope_deg = atanf(0.05f) / (float)kDeg;
  flight_driver::start(0, 3 + a.h_eqlbm + 0.05, 0, a.the_eqlbm - slope_deg, 0, 0, 0, 0, 0);
  for (int n = 0; n < 150; n++) frame();   // settle on the struts for 3 s
  static flit_struct settled;
  settled = flt[0];
  const double x0 = flt[0].double_x, z0 = flt[0].double_z;
  for (int n = 0; n < 500; n++) {
    frame();
    ASSERT_TRUE(all_finite()) << "frame " << n;
  }
  const flit_struct& f = flt[0];
  EXPECT_EQ(f.onground_all, 1);
  EXPECT_LT(hypot(f.double_x - x0, f.double_z - z0), 0.01);
  EXPECT_LT(sqrtf(f.vx * f.vx + f.vz * f.vz), 0.001f);
  EXPECT_NEAR(f.y - (3 + 0.05f * f.z), a.h_eqlbm, 0.01f);
  EXPECT_NEAR(f.the, settled.the, 0.01f);

  for (float brake : {1.0f, 0.0f}) {
    flt[0] = settled;
    flt[0].parkbrake = brake;
    flt[0].vz = -1;
    set_vel_flight_restart();
    for (int n = 0; n < 50; n++) frame();
    const float speed = hypotf(flt[0].vx, flt[0].vz);
    if (brake > 0) {
      EXPECT_LT(speed, 0.01f);
      EXPECT_LT(hypot(flt[0].double_x - x0, flt[0].double_z - z0), 0.146);
    } else {
      EXPECT_GT(speed, 1 - 0.245f);
      EXPECT_LT(flt[0].vz, -0.7f);
    }
  }
}

TEST_F(TwinOnGround, RidesWithTheMovingDeck)
{
  // The ship steams north-north-east at (6, -9) m/s with the wind, so no
  // air moves over its deck; the twin stands on the deck with the deck's
  // velocity and stays where it is on it.
  terrain_fake::install_deck();
  env.boat_x[0] = 0;
  env.boat_z[0] = 0;
  env.boat_vxi[0] = 6;
  env.boat_vzi[0] = -9;
  env.over_carr = 1;
  atm.wind_X = 6;
  atm.wind_Z = -9;
  const acft_struct& a = pln[0];
  const float deck = terrain_fake::deck_h;
  flight_driver::start(2.0, deck + a.h_eqlbm + 0.05, 30.0, a.the_eqlbm, 200, 0, 6, 0, -9);
  const float dx0 = 2, dz0 = 30;
  for (int n = 0; n < 500; n++) {
    frame();
    env.boat_x[0] += env.boat_vxi[0] * 0.02f;
    env.boat_z[0] += env.boat_vzi[0] * 0.02f;
    ASSERT_TRUE(all_finite()) << "frame " << n;
  }
  const flit_struct& f = flt[0];
  EXPECT_EQ(f.onground_all, 1);
  EXPECT_NEAR(f.x - env.boat_x[0], dx0, 0.1f);
  EXPECT_NEAR(f.z - env.boat_z[0], dz0, 0.1f);
  EXPECT_NEAR(f.vx, 6, 0.02f);
  EXPECT_NEAR(f.vz, -9, 0.02f);
  EXPECT_NEAR(f.y - deck, a.h_eqlbm, 0.05f);
  EXPECT_NEAR(f.psi, 200, 0.5f);
}

}  // namespace
