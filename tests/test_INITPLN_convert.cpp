// The conversion of an aircraft record to SI about the centre of gravity and
// its derived constants: angle wrapping, thrust points and linked
// propellers, contact springs, tank shares, gear steering, the stall-speed
// estimate and the initial loading, each over a table of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "INITPLN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

const int S = 2;   // a slot other than the user's, unless a case says so

class PlaneConvert : public ::testing::Test {
 protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&scn, 0, sizeof scn);
    mnw.yoff = 0;
  }
  acft_struct& a() { return pln[S]; }
  float ft(float feet) { return feet * con.fttomtrs; }
};

TEST_F(PlaneConvert, AnglesComeBackIntoAHalfTurnOnce)
{
  struct Case { float in, out; };
  const Case cases[] = {{-190, 170}, {190, -170}, {180, 180}, {-180, -180}, {35, 35}, {400, 40}, {-400, -40}};
  for (const Case& c : cases) {
    memset(pln, 0, sizeof pln);
    for (int i : {9, 18, 56}) {
      a().sweep1[i] = a().sweep2[i] = a().dihed1[i] = a().dihed2[i] = c.in;
    }
    initpln_convert(S);
    for (int i : {9, 18, 56}) {
      EXPECT_FLOAT_EQ(a().sweep1[i], c.out) << c.in << " part " << i;
      EXPECT_FLOAT_EQ(a().sweep2[i], c.out) << c.in;
      EXPECT_FLOAT_EQ(a().dihed1[i], c.out) << c.in;
      EXPECT_FLOAT_EQ(a().dihed2[i], c.out) << c.in;
    }
  }
}

TEST_F(PlaneConvert, ThrustPointsAndContactSprings)
{
  struct Case { int ac_type, engines, points; float contact; float omegarat; };
  const Case cases[] = {
      {0, 3, 3, 0.25f, 1.0f},   // aeroplane: one point per engine, tail ratio reset
      {1, 1, 2, 0.15f, 0.5f},   // helicopter: main and tail rotor, softer contacts
      {2, 1, 2, 0.25f, 0.5f},   // gyroplane: propeller and rotor
  };
  const float per_lbft = con.lbstokgs * con.g / con.fttomtrs;
  for (const Case& c : cases) {
    memset(pln, 0, sizeof pln);
    a().ac_type = c.ac_type;
    a().num_engines = c.engines;
    a().tail_or_main_omegarat = 0.5f;
    a().gearcon[36] = 100;   // a body touching down
    a().geardmp[36] = 10;
    a().gearcon[52] = 100;   // a gear leg, not present: no tyre scaling
    initpln_convert(S);
    EXPECT_EQ(a().num_thrustpoints, c.points) << c.ac_type;
    EXPECT_FLOAT_EQ(a().tail_or_main_omegarat, c.omegarat) << c.ac_type;
    EXPECT_FLOAT_EQ(a().gearcon[36], 100 * per_lbft * c.contact) << c.ac_type;
    EXPECT_FLOAT_EQ(a().geardmp[36], 10 * per_lbft * c.contact) << c.ac_type;
    EXPECT_FLOAT_EQ(a().gearcon[52], 100 * per_lbft) << c.ac_type;
  }
}

TEST_F(PlaneConvert, LinkedPropellers)
{
  struct Case {
    const char* what;
    int engines;
    float cant;
    int jet_at;      // engine made a jet, -1 none
    int prop5_at;    // thrust point with propeller kind 5, -1 none
    int vect;
    int linked;
  };
  const Case cases[] = {
      {"four pistons canted up 60", 4, 60, -1, -1, 0, 1},
      {"the same with one jet", 4, 60, 2, -1, 0, 0},
      {"canted only 30", 4, 30, -1, -1, 0, 0},
      {"exactly 45 counts as vertical", 2, 45, -1, -1, 0, 1},
      {"a kind-5 propeller", 2, 0, -1, 1, 0, 1},
      {"vectoring twin", 2, 0, -1, -1, 1, 1},
      {"vectoring single piston", 1, 0, -1, -1, 1, 0},
      {"vectoring single jet", 1, 0, 0, -1, 1, 0},
      {"no engine: every (no) thrust point counts as canted up", 0, 0, -1, -1, 0, 1},
      {"no engine, but a jet entry beyond the count", 0, 0, 0, -1, 0, 1},
  };
  for (const Case& c : cases) {
    memset(pln, 0, sizeof pln);
    a().num_engines = c.engines;
    for (int e = 0; e < ACF_ENGINES; e++) a().vertcant[e] = c.cant;
    if (c.jet_at >= 0) a().en_type[c.jet_at] = 4;
    if (c.prop5_at >= 0) a().prop_type[c.prop5_at] = 5;
    a().vectEQ = c.vect;
    initpln_convert(S);
    EXPECT_EQ(a().props_linked, c.linked) << c.what;
  }
}

TEST_F(PlaneConvert, SmallTyresGetSofterSprings)
{
  // Tyre radii 0.3, 0.3 and 0.15 m; a skid of kind 1 keeps its spring.
  const float radius_m[4] = {0.3f, 0.3f, 0.15f, 0.05f};
  const int kind[4] = {2, 2, 2, 1};
  for (int g = 0; g < 4; g++) {
    a().part_eq[52 + g] = 1;
    a().gear_type[52 + g] = kind[g];
    a().gear_tirrad[52 + g] = radius_m[g] / con.fttomtrs;
    a().gearcon[52 + g] = 1000;
    a().geardmp[52 + g] = 50;
  }
  a().gearcon[56] = 1000;   // absent gear: converted, never scaled
  a().gear_tirrad[56] = 5;
  initpln_convert(S);
  const float k = 1000 * con.lbstokgs * con.g / con.fttomtrs;
  const float d = 50 * con.lbstokgs * con.g / con.fttomtrs;
  EXPECT_FLOAT_EQ(a().gearcon[52], k);
  EXPECT_FLOAT_EQ(a().gearcon[53], k);
  EXPECT_NEAR(a().gearcon[54], 0.25f * k, 1e-3f * k);
  EXPECT_FLOAT_EQ(a().gearcon[55], k);
  EXPECT_FLOAT_EQ(a().geardmp[54], d);   // damping is never scaled
  EXPECT_FLOAT_EQ(a().gearcon[56], k);
  EXPECT_EQ(a().hybrid_gear, 1);         // a skid among wheels
}

TEST_F(PlaneConvert, TyresOfNoSizeLeaveTheSpringsAlone)
{
  for (int g = 52; g <= 53; g++) {
    a().part_eq[g] = 1;
    a().gear_type[g] = 2;
    a().gearcon[g] = 1000;
  }
  initpln_convert(S);
  EXPECT_FLOAT_EQ(a().gearcon[52], 1000 * con.lbstokgs * con.g / con.fttomtrs);
  EXPECT_TRUE(std::isfinite(a().gearcon[53]));
  EXPECT_EQ(a().hybrid_gear, 0);
}

TEST_F(PlaneConvert, TankShares)
{
  struct Case { int tanks; float in[3]; int tanks_after; float out[3]; };
  const Case cases[] = {
      {2, {0.5f, 0.5f, 0}, 2, {0.5f, 0.5f, 0}},
      {2, {0.6f, 0.6f, 0}, 2, {0.5f, 0.5f, 0}},
      {2, {0.7f, 0.3f, 0}, 2, {0.7f, 0.3f, 0}},
      {3, {0.333f, 0.333f, 0.333f}, 3, {0.333f, 0.333f, 0.333f}},   // within the tolerance
      {3, {0.2f, 0.2f, 0.2f}, 3, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}},
      {1, {0, 0, 0}, 1, {1, 0, 0}},
      {0, {0.4f, 0, 0}, 1, {1, 0, 0}},   // no tank: one at the centre of gravity
  };
  for (const Case& c : cases) {
    memset(pln, 0, sizeof pln);
    a().num_tanks = c.tanks;
    for (int t = 0; t < 3; t++) a().tank_rat[t] = c.in[t];
    a().tank_xyz12[0][0] = 10;
    a().tank_xyz12[0][1] = 3;
    a().tank_xyz12[0][2] = 4;
    initpln_convert(S);
    EXPECT_EQ(a().num_tanks, c.tanks_after) << c.tanks << " " << c.in[0];
    for (int t = 0; t < 3; t++) EXPECT_FLOAT_EQ(a().tank_rat[t], c.out[t]) << c.tanks << " " << c.in[0];
    if (c.tanks == 0) {
      EXPECT_EQ(a().tank_xyz12[0][0], 0);
      EXPECT_EQ(a().tank_xyz12[0][1], 0);
      EXPECT_EQ(a().tank_xyz12[0][2], 0);
    } else {
      EXPECT_FLOAT_EQ(a().tank_xyz12[0][0], ft(10));
    }
  }
}

TEST_F(PlaneConvert, TheSteeringWheel)
{
  // A tail-dragger's layout: mains 2 ft ahead of the reference, tail wheel
  // 15 ft behind it, legs hanging straight down; a skid far aft.
  struct Case { int taildragger; int steers[4]; };
  const Case cases[] = {
      {1, {0, 0, 1, 0}},   // the tail wheel steers
      {0, {1, 1, 0, 0}},   // a tricycle steers what is ahead of the centre of gravity
  };
  const float z[4] = {-2, -2, 15, 20};
  const int kind[4] = {2, 2, 2, 1};
  for (const Case& c : cases) {
    memset(pln, 0, sizeof pln);
    a().is_taildragger = c.taildragger;
    for (int g = 0; g < 4; g++) {
      a().part_eq[52 + g] = 1;
      a().gear_type[52 + g] = kind[g];
      a().Zarm[52 + g] = z[g];
      a().gear_leglen[52 + g] = 3;
      a().gear_latE[52 + g] = 7;
    }
    a().gear_steers[56] = 1;   // absent: keeps what the file said
    initpln_convert(S);
    for (int g = 0; g < 4; g++) EXPECT_EQ(a().gear_steers[52 + g], c.steers[g]) << c.taildragger << " gear " << g;
    EXPECT_EQ(a().gear_steers[56], 1);
    EXPECT_EQ(a().gear_latN[52], 7);   // the gear starts extended
    EXPECT_EQ(a().hybrid_gear, 1);
  }
}

TEST_F(PlaneConvert, ALegRakedForwardMovesItsWheelAhead)
{
  // Attached 1 ft behind the centre of gravity, a 4 ft leg raked 30 degrees
  // forward puts the wheel 1 ft ahead: a nose wheel on a tricycle.
  a().part_eq[52] = 1;
  a().gear_type[52] = 2;
  a().Zarm[52] = 1;
  a().gear_leglen[52] = 4;
  a().gear_lonE[52] = 30;
  initpln_convert(S);
  EXPECT_EQ(a().gear_steers[52], 1);
  EXPECT_EQ(a().gear_lonN[52], 30);
}

TEST_F(PlaneConvert, LocationsMoveToTheCentreOfGravity)
{
  a().cgY = 2;
  a().cgZ = 20;
  a().Ywpn_att[5] = 10;
  a().Zwpn_att[5] = 25;
  a().Xwpn_att[5] = -3;
  a().Xarm[9] = 4;
  a().Yarm[9] = -1;
  a().Zarm[9] = 18;
  a().peY = 6;
  a().peZ = 5;
  a().tank_xyz3[1] = 2;
  a().gear_door_loc[3][1] = -1;
  a().gear_door_loc[3][2] = 22;
  a().body_Y[36][1][1] = 3;   // body points stay relative to their part
  a().h_eqlbm = 7;            // a height above ground, not a location
  a().Croot[8] = 10;          // no limits entered: 15 % of the root chord either way
  initpln_convert(S);
  EXPECT_FLOAT_EQ(a().Ywpn_att[5], (10 - 2) * con.fttomtrs);
  EXPECT_FLOAT_EQ(a().Zwpn_att[5], (25 - 20) * con.fttomtrs);
  EXPECT_FLOAT_EQ(a().Xwpn_att[5], ft(-3));
  EXPECT_FLOAT_EQ(a().Xarm[9], ft(4));
  EXPECT_FLOAT_EQ(a().Yarm[9], ft(-1) - ft(2));
  EXPECT_FLOAT_EQ(a().Zarm[9], ft(18) - ft(20));
  EXPECT_FLOAT_EQ(a().peY, ft(6) - ft(2));
  EXPECT_FLOAT_EQ(a().peZ, ft(5) - ft(20));
  EXPECT_FLOAT_EQ(a().tank_xyz3[1], 0);
  EXPECT_FLOAT_EQ(a().gear_door_loc[3][1], ft(-1) - ft(2));
  EXPECT_FLOAT_EQ(a().gear_door_loc[3][2], ft(22) - ft(20));
  EXPECT_FLOAT_EQ(a().body_Y[36][1][1], ft(3));
  EXPECT_FLOAT_EQ(a().h_eqlbm, ft(7));
  EXPECT_FLOAT_EQ(a().m_displaced_y, -ft(2));
  EXPECT_NEAR(a().cgZ_fwd, -0.15f * ft(10), 1e-5f);
  EXPECT_NEAR(a().cgZ_aft, 0.15f * ft(10), 1e-5f);
  EXPECT_EQ(a().cgY, 0);
  EXPECT_EQ(a().cgZ, 0);
}

TEST_F(PlaneConvert, EnginesAndFuelFlow)
{
  a().num_engines = 2;
  a().en_type[0] = 1;   // piston: per horsepower
  a().en_type[1] = 4;   // jet: per pound of thrust
  a().SFC[0] = 0.5f;
  a().SFC[1] = 0.6f;
  a().pmax = 200;
  a().RSC_redline_eng = 2700;
  a().RSC_idlespeed_eng = 600;
  a().gear_rat = 1.5f;
  a().des_rpm_prp[0] = 2400;
  a().spooltime_prop = 0;
  a().feathered_pitch = 0.005f;
  initpln_convert(S);
  EXPECT_FLOAT_EQ(a().SFC[0], 0.5f * con.lbstokgs * con.watttohp / 3600);
  EXPECT_FLOAT_EQ(a().SFC[1], 0.6f / con.g / 3600);
  EXPECT_FLOAT_EQ(a().RSC_redline_prp, 2700 * con.rpmtorsc / 1.5f);
  EXPECT_FLOAT_EQ(a().RSC_idlespeed_prp, 600 * con.rpmtorsc / 1.5f);
  EXPECT_FLOAT_EQ(a().trq_max_eng, 200 * con.hptowatt / (2700 * con.rpmtorsc));
  EXPECT_FLOAT_EQ(a().trq_max_prp, a().trq_max_eng * 1.5f);
  EXPECT_FLOAT_EQ(a().des_rpm_prp[0], 2400 * con.rpmtorsc);
  EXPECT_FLOAT_EQ(a().spooltime_prop, 0.001f);
  EXPECT_FLOAT_EQ(a().feathered_pitch, 80);
}

TEST_F(PlaneConvert, WithoutAGearRatioThePropellerTurnsWithItsEngine)
{
  // Propeller-driving kinds are named in one alert; jets and rockets need no
  // ratio.  Either way the record ends with ratio 1, so the propeller speeds
  // and torques agree with the engine's.
  struct Case { int kind; int alert; };
  const Case cases[] = {{1, 1}, {3, 1}, {7, 1}, {8, 1}, {4, 0}, {5, 0}, {6, 0}};
  for (const Case& c : cases) {
    memset(pln, 0, sizeof pln);
    FILE* log = tmpfile();
    ASSERT_NE(log, nullptr);
    xer = log;
    a().num_engines = 1;
    a().en_type[0] = c.kind;
    a().pmax = 150;
    a().RSC_redline_eng = 2400;
    a().RSC_idlespeed_eng = 700;
    initpln_convert(S);
    xer = nullptr;
    rewind(log);
    char text[4000] = {};
    const size_t got = fread(text, 1, sizeof text - 1, log);
    text[got] = 0;
    fclose(log);
    EXPECT_EQ(strstr(text, "Its engine-to-propeller gear ratio is zero.") != nullptr, c.alert == 1)
        << c.kind << ": " << text;
    EXPECT_EQ(a().gear_rat, 1.0f) << c.kind;
    EXPECT_FLOAT_EQ(a().RSC_redline_prp, 2400 * con.rpmtorsc) << c.kind;
    EXPECT_FLOAT_EQ(a().RSC_idlespeed_prp, 700 * con.rpmtorsc) << c.kind;
    EXPECT_FLOAT_EQ(a().trq_max_prp, a().trq_max_eng) << c.kind;
    EXPECT_GT(a().trq_max_prp, 0) << c.kind;
  }
}

TEST_F(PlaneConvert, AGliderHasNoTorqueAndNoNaN)
{
  // No engine, no speed limit, no gear ratio, no mass: every derived value
  // stays finite.
  initpln_convert(0);
  initpln_stall_speed(0);
  EXPECT_EQ(pln[0].trq_max_eng, 0);
  EXPECT_TRUE(std::isfinite(pln[0].RSC_redline_prp));
  EXPECT_TRUE(std::isfinite(scn.vis_scale));
  EXPECT_TRUE(std::isfinite(pln[0].est_Vs));
}

TEST_F(PlaneConvert, VisualScaleAndDisplayOnlyForTheUser)
{
  mnw.yoff = 40;
  for (int s : {0, 3}) {
    pln[s].size_x = 30;
    pln[s].size_z = 40;
    pln[s].m_max = 1000 / con.lbstokgs;
    pln[s].HUD_cntry = 500;
  }
  initpln_convert(3);
  EXPECT_EQ(scn.vis_scale, 0);
  EXPECT_FLOAT_EQ(pln[3].HUD_cntry, 520);
  initpln_convert(0);
  EXPECT_NEAR(scn.vis_scale, 2 * 50.0f / (con.g * 1000), 1e-6f);
}

TEST_F(PlaneConvert, ElementLengthOfPresentParts)
{
  a().part_eq[9] = 1;
  a().els[9] = 4;
  a().semilen_SEG[9] = 20;
  a().part_eq[10] = 1;   // a record with no elements is not divided by zero
  a().semilen_SEG[10] = 8;
  a().semilen_SEG[11] = 8;   // absent
  initpln_convert(S);
  EXPECT_FLOAT_EQ(a().element_len[9], ft(20) / 4);
  EXPECT_FLOAT_EQ(a().element_len[10], ft(8));
  EXPECT_EQ(a().element_len[11], 0);
}

TEST_F(PlaneConvert, StallSpeedEstimate)
{
  const float kts = con.ktstomsc;
  struct Case {
    const char* what;
    int ac_type;
    float m_max_kg, m_displaced_kg;
    float root_m, tip_m, semilen_m;   // wing 1, both halves present
    float expect;                     // m/s, negative: computed below
  };
  const Case cases[] = {
      {"gyroplane", 2, 500, 0, 1, 1, 4, 50 * kts},
      {"helicopter", 1, 500, 0, 0, 0, 0, 50 * kts},
      {"tiny wing, heavy", 0, 50000, 0, 0.1f, 0.1f, 0.5f, 250 * kts},
      {"airship", 0, 6000, 5000, 1, 1, 4, 40 * kts},
      {"light aeroplane", 0, 1000, 0, 1.6f, 1.2f, 5, -1},
  };
  for (const Case& c : cases) {
    memset(pln, 0, sizeof pln);
    a().ac_type = c.ac_type;
    a().m_max = c.m_max_kg;
    a().m_displaced = c.m_displaced_kg;
    for (int i : {8, 9}) {
      a().part_eq[i] = 1;
      a().Croot[i] = c.root_m;
      a().Ctip[i] = c.tip_m;
      a().semilen_SEG[i] = c.semilen_m;
    }
    initpln_stall_speed(S);
    float expect = c.expect;
    if (expect < 0) {
      const float area = (c.root_m + c.tip_m) * c.semilen_m;   // both halves, counted once
      expect = sqrtf(2 * c.m_max_kg * con.g / ((area + 0.01f) * con.rhoSL));
    }
    EXPECT_NEAR(a().est_Vs, expect, 1e-3f) << c.what;
  }
}

TEST_F(PlaneConvert, StallSpeedCountsOnlyPresentSurfaces)
{
  a().m_max = 1000;
  for (int i : {8, 12, 16}) {
    a().Croot[i] = a().Ctip[i] = 1;
    a().semilen_SEG[i] = 5;
  }
  a().part_eq[8] = 1;
  a().part_eq[12] = 1;
  flt[S].fail_stat[90 + 12] = 6;   // wing 3 left has failed
  initpln_stall_speed(S);
  EXPECT_NEAR(a().est_Vs, sqrtf(2 * 1000 * con.g / ((10 + 0.01f) * con.rhoSL)), 1e-3f);
}

TEST_F(PlaneConvert, InitialLoading)
{
  struct Case {
    const char* what;
    int tanks;
    float share[3];
    float fuel_tot, jettison, empty, max, displaced;
    int slung;
    float fuel[3], jett, payload;
  };
  const Case cases[] = {
      {"two tanks 0.7 / 0.3", 2, {0.7f, 0.3f, 0}, 1000, 0, 0, 0, 0, 0, {250, 250, 0}, 0, 0},
      {"two tanks 0.9 / 0.1", 2, {0.9f, 0.1f, 0}, 1000, 0, 0, 0, 0, 0, {250, 100, 0}, 0, 0},
      {"three even tanks", 3, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}, 900, 0, 0, 0, 0, 0, {150, 150, 150}, 0, 0},
      {"payload of an aeroplane", 1, {1, 0, 0}, 0, 0, 600, 1000, 0, 0, {0, 0, 0}, 0, 200},
      {"airship", 1, {1, 0, 0}, 300, 100, 4000, 6000, 5000, 0, {150, 0, 0}, 50, 600},
      {"airship without fuel or load", 1, {1, 0, 0}, 0, 0, 4000, 6000, 5000, 0, {0, 0, 0}, 0, 1000},
      {"unslung load", 1, {1, 0, 0}, 100, 400, 500, 2000, 0, 0, {50, 0, 0}, 200, 500},
      {"slung load", 1, {1, 0, 0}, 100, 400, 500, 2000, 0, 1, {50, 0, 0}, 0, 500},
      {"overloaded: no payload", 1, {1, 0, 0}, 500, 0, 900, 1000, 0, 0, {250, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    flt[S].m_fuel[2] = 77;   // whatever the last aircraft left
    a().num_tanks = c.tanks;
    for (int t = 0; t < 3; t++) a().tank_rat[t] = c.share[t];
    a().m_fuel_tot = c.fuel_tot;
    a().m_jettison = c.jettison;
    a().m_empty = c.empty;
    a().m_max = c.max;
    a().m_displaced = c.displaced;
    a().jett_is_slung = c.slung;
    initpln_initial_loading(S);
    for (int t = 0; t < 3; t++) EXPECT_NEAR(flt[S].m_fuel[t], c.fuel[t], 1e-3f) << c.what << " tank " << t;
    EXPECT_FLOAT_EQ(flt[S].m_jettison, c.jett) << c.what;
    EXPECT_NEAR(flt[S].m_fixed, c.payload, 1e-3f) << c.what;
  }
}

TEST_F(PlaneConvert, UnitsOfTheScalarBlocks)
{
  a().m_max = 2000;
  a().tmax = 1000;
  a().max_press_diff = 8;
  a().nw_cutoff_speed = 20;
  a().chute_area = 10;
  a().puffL = 100;
  a().face_jet = 3;
  a().critalt = 10000;
  initpln_convert(S);
  EXPECT_FLOAT_EQ(a().m_max, 2000 * con.lbstokgs);
  EXPECT_FLOAT_EQ(a().tmax, 1000 * con.lbstontn);
  EXPECT_FLOAT_EQ(a().max_press_diff, 8 * con.enptomep * 144);
  EXPECT_FLOAT_EQ(a().nw_cutoff_speed, 20 * con.ktstomsc);
  EXPECT_FLOAT_EQ(a().chute_area, 10 * con.sftosmtr);
  EXPECT_FLOAT_EQ(a().puffL, 100 * con.ftlbtonm);
  EXPECT_FLOAT_EQ(a().face_jet, 3 * con.sftosmtr);
  EXPECT_FLOAT_EQ(a().critalt, ft(10000));
}

}  // namespace
