// Floats on water: the water's force on one patch of a float (buoyancy,
// waves, planing, drag and side force, the weight limit, the water
// rudder), the water branch of the contact stage (splash, scooping) and the
// float twin settling at its waterline.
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
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "flight_driver.h"
#include "float_fixture.h"
#include "terrain_fakes.h"
#include "test_support.h"

// The framework's callbacks (the frame loop is not run here).
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr float kWater = 2.0f;   // m, the water surface in the patch tests
constexpr double kDeg = 3.14159265358979323846 / 180;

void clear_sums()
{
  flit_struct& f = flt[0];
  f.faxil_gear = f.fside_gear = f.fnrml_gear = 0;
  f.L = f.M = f.N = 0;
}

// The gear sums in world axes (east, up, south).
void world_sums(float out[3])
{
  const flit_struct& f = flt[0];
  lcl_to_wrl(f.fside_gear, f.fnrml_gear, f.faxil_gear, &out[0], &out[1], &out[2], 0);
}

// ---------------------------------------------------------------------------
// One patch
// ---------------------------------------------------------------------------

// Body part `part` holds one patch at station 0, point 7, `width` m wide
// (half the distance between its neighbours, points 6 and 8), `length` m
// long to station 1, its bottom rising `rise` m towards station 1.
class FloatPatch : public ::testing::Test {
protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&env, 0, sizeof env);
    memset(&atm, 0, sizeof atm);
    flight_driver::quiet_world();
    env.local_y_cg = kWater;
    flt[0].m_total = 5000;
    pln[0].m_empty = 50000;
    attitude(0, 0, 0);
  }

  void patch(int part, float width, float length, float rise)
  {
    acft_struct& a = pln[0];
    for (int k = 0; k < 2; k++) {
      a.body_X[part][k][6] = width;
      a.body_X[part][k][8] = -width;
      a.body_Y[part][k][7] = k * rise;
      a.body_Z[part][k][7] = k * length;
    }
  }
  void attitude(float the, float psi, float phi)
  {
    flt[0].the = the;
    flt[0].psi = psi;
    flt[0].phi = phi;
    integ_air_angles(0);
  }
  // Centre of gravity placed so that the point at arm is `depth` under the
  // calm surface, at world (px, pz).
  void place(const float arm[3], float depth, float px = 0, float pz = 0)
  {
    float wx, wy, wz;
    lcl_to_wrl(arm[0], arm[1], arm[2], &wx, &wy, &wz, 0);
    flt[0].x = px - wx;
    flt[0].y = kWater - depth - wy;
    flt[0].z = pz - wz;
  }
  int wet(int part, const float arm[3])
  {
    clear_sums();
    return handle_float_point(part, 0, 7, arm[0], arm[1], arm[2]);
  }
};

TEST_F(FloatPatch, PatchAtRestFloatsOnItsDisplacedWater)
{
  // 1 m^2 of plan 0.1 m deep: 0.1 m^3 of fresh water, 100 kg of it, straight
  // up whatever the attitude; nothing sideways.
  patch(45, 1, 1, 0);
  const float arm[3] = {-1.7f, -2.1f, 0.6f};
  struct Case {
    float the, psi, phi;
  } cases[] = {{0, 0, 0}, {4, 130, -6}, {-3, 300, 5}};
  for (const Case& c : cases) {
    attitude(c.the, c.psi, c.phi);
    place(arm, 0.1f);
    EXPECT_EQ(wet(45, arm), 1);
    float w[3];
    world_sums(w);
    EXPECT_NEAR(w[1], 0.1 * 1000 * con.g, 0.5) << c.psi;
    EXPECT_NEAR(w[0], 0, 0.05);
    EXPECT_NEAR(w[2], 0, 0.05);
  }
  // level, the lift 1.7 m left of the centre of gravity rolls it right
  // (L = -F x) and 0.6 m aft pitches the nose down (M = -F z)
  attitude(0, 0, 0);
  place(arm, 0.1f);
  wet(45, arm);
  EXPECT_NEAR(flt[0].L, 100 * con.g * 1.7f, 0.5f);
  EXPECT_NEAR(flt[0].M, -100 * con.g * 0.6f, 0.5f);
}

TEST_F(FloatPatch, PointAboveTheWaterIsDryAndAddsNothing)
{
  patch(45, 1, 1, 0);
  const float arm[3] = {0.5f, -1.0f, 0.2f};
  place(arm, -0.1f);
  EXPECT_EQ(wet(45, arm), 0);
  EXPECT_EQ(flt[0].fnrml_gear, 0.0f);
  EXPECT_EQ(flt[0].fside_gear + flt[0].faxil_gear, 0.0f);
  EXPECT_EQ(flt[0].L + flt[0].M + flt[0].N, 0.0f);
}

TEST_F(FloatPatch, WavesOfATenthOfAFootOrMoreLiftAndLowerTheWater)
{
  // The crest-to-trough height amp raises the surface by amp/2 sin(2 pi
  // phase); phase = ((z - s C) C - (x + s S) S) / length with s the distance
  // the waves have run and S, C the sine and cosine of their direction.
  // 0.03 m (0.098 ft) waves leave the water flat.
  patch(45, 1, 1, 0);
  const float arm[3] = {0.3f, -1.2f, -0.4f};
  struct Case {
    float amp, length, speed, time;
    int dir;
    float px, pz, depth;
  } cases[] = {
      {0.03f, 40, 0, 0, 0, 0, 10, 0.1f},                // flat
      {0.05f, 40, 0, 0, 0, 0, 10, 0.125f},              // a crest at a quarter wave
      {0.05f, 40, 2, 5, 0, 0, 20, 0.125f},              // the crest has run 10 m south
      {0.05f, 40, 0, 0, 90, -30, 0, 0.075f},            // waves from the east: a trough
      {0.6f, 100, 0, 0, 180, 0, 75, 0.1f + 0.3f},       // phase -0.75: a crest
  };
  for (const Case& c : cases) {
    atm.wave_amp = c.amp;
    atm.wave_length = c.length;
    atm.wave_speed = c.speed;
    atm.wave_dir = c.dir;
    msc.totl_time = c.time;
    place(arm, 0.1f, c.px, c.pz);
    EXPECT_EQ(wet(45, arm), 1);
    EXPECT_NEAR(flt[0].fnrml_gear, c.depth * 1000 * con.g, 1.0f) << c.amp << " " << c.dir;
  }
}

TEST_F(FloatPatch, MovingPatchPlanesDragsAndIsPushedSideways)
{
  // Heading 30 while moving north at 4 m/s: the heading is 30 degrees off
  // the track.  The bottom rises 0.1 m aft (no planing: only a bottom that
  // falls aft planes), so side area |h v| = 0.1 m^2; q = 0.5 x 1000 x 16 =
  // 8000 Pa; side force 0.5 sin 30 q 0.1 = 200 N to the east, skin drag
  // 0.0016 q x 1 m^2 = 12.8 N to the south, buoyancy 0.1 m deep 100 kg of water.
  // (A nacelle, part 40, has no water rudder.)
  patch(40, 1, 1, 0.1f);
  const float arm[3] = {0, -1.5f, 0};
  attitude(0, 30, 0);
  flt[0].vz = -4;
  place(arm, 0.1f);
  EXPECT_EQ(wet(40, arm), 1);
  float w[3];
  world_sums(w);
  EXPECT_NEAR(w[0], 200, 0.05);
  EXPECT_NEAR(w[1], 100 * con.g, 0.5);
  EXPECT_NEAR(w[2], 12.8, 0.01);

  // A step with no length (flat in plan) is taken as 1 cm long: its slope
  // is held at -2.  Bottom falling 0.2 m across 1 m width at 3 m/s north,
  // heading north: planing lift 9 x 2 x 0.2 x 1000 = 3600 N, drag 0.05 of
  // it, 180 N; no plan area, so no buoyancy or skin drag.
  patch(40, 1, 0, -0.2f);
  attitude(0, 0, 0);
  flt[0].vz = -3;
  place(arm, 0.1f);
  EXPECT_EQ(wet(40, arm), 1);
  world_sums(w);
  EXPECT_NEAR(w[1], 3600, 0.5);
  EXPECT_NEAR(w[2], 180, 0.05);
  EXPECT_NEAR(w[0], 0, 0.01);
  EXPECT_TRUE(std::isfinite(flt[0].L + flt[0].M + flt[0].N));
}

TEST_F(FloatPatch, AHugeWetHullPushesNoHarderThanTheWeight)
{
  patch(36, 100, 100, 0);   // 10000 m^2 0.1 m deep: 9.8 MN of buoyancy
  const float arm[3] = {0, -1, 0};
  flt[0].m_total = 1000;
  place(arm, 0.1f);
  wet(36, arm);
  EXPECT_NEAR(flt[0].fnrml_gear, 1000 * con.g, 0.01f);
}

TEST_F(FloatPatch, WaterRudderOnTheFloatsOrAHullWithoutThem)
{
  // Running straight north at 5 m/s: q = 12500 Pa.  Roll input 0.4 of a
  // 30 degree rudder without pedals: ratio 0.025 x 12 = 0.3, force 0.3 x
  // 0.1 m^2 x q = 375 N, applied as a side force of -375 N 3 m aft (yaw
  // moment +375 x 3).  With pedals the yaw input -0.2 steers: ratio -0.15.
  acft_struct& a = pln[0];
  a.water_rud_area = 0.1f;
  a.water_rud_maxdef = 30;
  a.water_rud_longarm = 3;
  mnw.YK_roll = 0.4f;
  mnw.YK_hdng = -0.2f;
  const float arm[3] = {0, -1.5f, 0};
  struct Case {
    int part, float45, float46, failed45, pedals;
    float m_empty, side;
  } cases[] = {
      {45, 1, 1, 0, 0, 50000, -375},   {46, 1, 1, 0, 0, 50000, -375},
      {36, 1, 0, 0, 0, 50000, 0},      // the float works: the hull has no rudder
      {36, 0, 0, 0, 0, 50000, -375},   // a flying boat
      {36, 1, 0, 1, 0, 50000, -375},   // its only float failed
      {40, 0, 0, 0, 0, 50000, 0},      // never on other bodies
      {45, 1, 1, 0, 1, 50000, 187.5f}, // pedals
      {45, 1, 1, 0, 0, 10000, -100},   // held to a hundredth of the empty mass
  };
  flt[0].vz = -5;
  for (const Case& c : cases) {
    patch(c.part, 1, 1, 0);
    a.part_eq[45] = c.float45;
    a.part_eq[46] = c.float46;
    flt[0].fail_stat[135] = c.failed45 ? FAIL_FAILED : 0;
    mnw.eq_ped_nobrk = c.pedals;
    a.m_empty = c.m_empty;
    place(arm, 0.1f);
    EXPECT_EQ(wet(c.part, arm), 1);
    EXPECT_NEAR(flt[0].fside_gear, c.side, 0.01f) << c.part << " " << c.float45;
    EXPECT_NEAR(flt[0].N, -c.side * 3, 0.05f);
  }
}

// ---------------------------------------------------------------------------
// The float twin
// ---------------------------------------------------------------------------

class FloatTwin : public ::testing::Test {
protected:
  static void SetUpTestSuite() { plane_.build("flt_float_", float_fixture::build_and_load); }
  static void TearDownTestSuite() { plane_.remove(); }

  void SetUp() override
  {
    ASSERT_TRUE(plane_.loaded);
    plane_.restore(0);
    memset(flt, 0, sizeof flt);
    memset(&env, 0, sizeof env);
    memset(&atm, 0, sizeof atm);
    flight_driver::quiet_world();
    atm.rho = 1.225f;
    atm.crtsig = 1;
    atm.a = 340;
    atm.g = con.g;
    time_last_play = 0;
    terrain_fake::install_lake(kLake);
    env.local_y_cg = kLake;   // for the stage run on its own
  }
  void TearDown() override { terrain_fake::remove(); }

  // Height of the floats' bottom under their middle, world m: the mean of
  // the two floats (their roll cancels).
  static float bottom_middle()
  {
    const float ft = 0.3048f;
    float y = 0;
    for (float side : {-float_fixture::kSide, float_fixture::kSide}) {
      float wx, wy, wz;
      lcl_to_wrl(side * ft, float_fixture::kBottom * ft, 0, &wx, &wy, &wz, 0);
      y += 0.5f * (flt[0].y + wy);
    }
    return y;
  }

  static constexpr float kLake = 1.5f;
  static built_once plane_;
};
built_once FloatTwin::plane_;

TEST_F(FloatTwin, SetOnTheWaterSettlesAtItsWaterline)
{
  // Wetted plan 100 sq ft = 9.290304 m^2; fresh water carries m kg at a
  // depth of m / (1000 x 9.290304) under the floats' middle.  Let go 10 cm
  // above that, it neither sinks nor bounces off: it heaves about that
  // depth, the swing dying away (the water damps the heave with the square
  // of its speed, so the last millimetres go slowly).
  const float ft = 0.3048f;
  const float area = 2 * 1.25f * float_fixture::kHalfWidth * float_fixture::kLength * ft * ft;
  ASSERT_NEAR(area, 9.290304f, 1e-4f);
  flight_driver::start(0, 500, 0, 0, 45, 0, 0, 0, 0);
  flight_driver::frame(0.02f);   // a frame high above the lake tells the mass
  const float m = flt[0].m_total;
  ASSERT_GT(m, 1000.0f);
  const float depth = m / (1000 * area);
  const double start_y = kLake - depth + 0.1 - float_fixture::kBottom * ft;
  flight_driver::start(20.0, start_y, -15.0, 0, 45, 0, 0, 0, 0);
  float deepest = 0, swing_early = 0, swing_late = 0, mean_late = 0;
  const int frames = 1000;   // 20 s
  for (int n = 0; n < frames; n++) {
    flight_driver::frame(0.02f);
    ASSERT_TRUE(std::isfinite(flt[0].y) && std::isfinite(flt[0].the)) << n;
    const float under = kLake - bottom_middle();
    deepest = fmaxf(deepest, under);
    if (n > 50) {
      ASSERT_GT(under, 0.0f) << "floats left the water at frame " << n;
    }
    if (n >= 100 && n < 250) swing_early = fmaxf(swing_early, fabsf(under - depth));
    if (n >= frames - 250) {
      swing_late = fmaxf(swing_late, fabsf(under - depth));
      mean_late += under / 250;
    }
  }
  const flit_struct& f = flt[0];
  EXPECT_EQ(f.onground_any, 1);
  EXPECT_LT(deepest, 1.5f * depth);   // never sank towards the fuselage
  EXPECT_NEAR(mean_late, depth, 0.002f);
  EXPECT_LT(swing_late, 0.01f);
  EXPECT_LT(swing_late, 0.5f * swing_early);
  EXPECT_LT(fabsf(f.vy), 0.05f);
  EXPECT_LT(fabsf(f.the), 1.0f);
  EXPECT_LT(fabsf(f.phi), 0.1f);
  EXPECT_NEAR(f.psi, 45, 0.1f);
  EXPECT_LT(sqrtf(f.vx * f.vx + f.vz * f.vz), 0.01f);
}

TEST_F(FloatTwin, DumpTitlesEachBodyOnTheWater)
{
  // Over water each present body opens its block of water points in the
  // dump; no wheel or wing tip touches the ground there.
  const float ft = 0.3048f;
  flight_driver::start(0, kLake - 0.1 - float_fixture::kBottom * ft, 0, 0, 0, 0, 0, 0, 0);
  FILE* saved = cyc;
  cyc = tmpfile();
  set.cycout = 1;
  flight_driver::frame(0.02f);
  fflush(cyc);
  rewind(cyc);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, cyc)) > 0) text.append(buf, n);
  fclose(cyc);
  cyc = saved;
  int bodies = 0;
  for (int p = 36; p <= 51; p++) {
    if (!have_this_part(0, p)) continue;
    bodies++;
    const std::string title = std::string(partname[p]) + " WATER-CONTACT" + std::string(72, '\xA5');
    EXPECT_NE(text.find(title), std::string::npos) << p;
  }
  EXPECT_GE(bodies, 3);   // fuselage and the two floats at least
  EXPECT_EQ(text.find("GROUND-CONTACT"), std::string::npos);
  EXPECT_EQ(flt[0].onground_all, 1);
}

TEST_F(FloatTwin, SplashSoundsAtMostEveryOneAndAHalfSeconds)
{
  const float ft = 0.3048f;
  flight_driver::start(0, kLake + 1.0 - float_fixture::kBottom * ft, 0, 0, 0, 0, 0, 0, 0);
  flt[0].y_agl = 1;
  mnw.elapsed_time = 100;
  time_last_play = 99;
  flt_contact();   // dry: no splash
  EXPECT_EQ(flt[0].onground_any, 0);
  EXPECT_EQ(time_last_play, 99.0f);
  flight_driver::start(0, kLake - 0.2 - float_fixture::kBottom * ft, 0, 0, 0, 0, 0, 0, 0);
  flt[0].y_agl = 0;
  flt_contact();   // wet, 1 s after the last: not yet
  EXPECT_EQ(flt[0].onground_any, 1);
  EXPECT_EQ(flt[0].onground_all, 1);
  EXPECT_EQ(time_last_play, 99.0f);
  mnw.elapsed_time = 100.6f;
  flt_contact();
  EXPECT_EQ(time_last_play, 100.6f);
}

TEST_F(FloatTwin, SkimmingTheWaterFillsTheTankInTwelveSeconds)
{
  // A 1200 kg tank fills at 100 kg/s; the scooped water's momentum is a
  // drag of 100 kg/s times the speed (30 m/s: 3000 N).
  const float ft = 0.3048f;
  pln[0].m_jettison = 1200;
  flight_driver::start(0, kLake - 0.05 - float_fixture::kBottom * ft, 0, 0, 0, 0, 0, 0, -30);
  flt[0].y_agl = 0;
  flt[0].m_jettison = 0;
  mnw.prd = 0.01f;
  flt[0].faxil_aero = 0;
  flt_contact();
  EXPECT_NEAR(flt[0].m_jettison, 1.0f, 1e-5f);
  EXPECT_NEAR(flt[0].faxil_aero, 3000, 0.01f);
  // a full tank takes no more
  flt[0].m_jettison = 1199.5f;
  flt[0].faxil_aero = 0;
  flt_contact();
  EXPECT_EQ(flt[0].m_jettison, 1200.0f);
  flt_contact();
  EXPECT_EQ(flt[0].m_jettison, 1200.0f);
  EXPECT_EQ(flt[0].faxil_aero, 3000.0f);   // only the first of the two scooped
}

}  // namespace
