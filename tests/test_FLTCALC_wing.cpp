// The wing stage: control-surface increments, blown-flap engagement, local
// air at the elements with propeller wash and swirl, sweep, downwash for the
// next sub-step and the span-loading multipliers, on records filled here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FLTCALC.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// A still aircraft with nothing designed in; each test adds its parts.
class WingStage : public ::testing::Test {
protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(&pln[0], 0, sizeof pln[0]);
    memset(&flt[0], 0, sizeof flt[0]);
    memset(&afl[0], 0, sizeof afl[0]);
    memset(&stp, 0, sizeof stp);
    atm.rho = 1.225f;
    atm.a = 340;
    msc.totl_time = 0;
    set.cycout = 0;
    flt[0].cosalph = flt[0].cosbeta = 1;
  }

  // A straight wing-type part of els elements of 1 m, 1 m chord, root at
  // the centre of gravity, a lift-neutral airfoil with clean corrections.
  static void add_wing(int n, int els = 10)
  {
    acft_struct& a = pln[0];
    a.part_eq[n] = 1;
    a.els[n] = els;
    a.element_len[n] = 1;
    a.semilen_SEG[n] = (float)els;
    a.Croot[n] = a.Ctip[n] = 1;
    a.AR[n] = 8;
    a.e[n] = 0.8f;
    a.cl_D_cl0[n] = a.cm_D_cm0[n] = a.al_D_al0[n] = 1;
    a.alpha_max[n] = 15;
    for (int e = 0; e < els; e++) {
      a.s[n][e] = 1;
      a.mac[n][e] = 1;
    }
    for (int r = 0; r < 2; r++) afl[0].mach_div[n][r][0] = 0.8f;
    for (int b = 0; b < 4; b++) flt[0].Q_centroid_MULT[n][b] = 1;
    flt[0].CL_grndeffect[n] = flt[0].CD_grndeffect[n] = 1;
  }

  // Every sample of part n's four tables gives lift coefficient cl.
  static void constant_lift(int n, float cl)
  {
    for (int r = 0; r < 2; r++)
      for (int j = 0; j < 2; j++)
        for (int i = 0; i < AFL_SAMPLES; i++) afl[0].cl[n][r][j][i] = cl;
  }

  static void still_air_from_ahead(float v)
  {
    flt[0].av = v;
    flt[0].vz_air_on_acf = v;
  }
};

// ---------------------------------------------------------------------------
// One surface's increments
// ---------------------------------------------------------------------------

TEST_F(WingStage, SurfaceIncrementsByKindAndDeflection)
{
  struct Case {
    const char* what;
    int kind, smooth;
    float crat, def;
    float dA, dCL, dCD, dCM;
  } cases[] = {
      {"aileron +10 deg, chord 0.25, class 2", 0, 2, 0.25f, 10, -2.8717f, -0.25846f, 3.75e-4f,
       0.12923f},
      {"the same deflected up", 0, 2, 0.25f, -10, 2.8717f, 0.25846f, 3.75e-4f, -0.12923f},
      {"class 0 is 0.7 as strong", 0, 0, 0.25f, 10, -2.8717f * 0.7f, -0.25846f * 0.7f, 3.75e-4f,
       0.12923f * 0.7f},
      {"class 1 is 0.85 as strong", 0, 1, 0.25f, 10, -2.8717f * 0.85f, -0.25846f * 0.85f,
       3.75e-4f, 0.12923f * 0.85f},
      {"class 3 is 1.5 as strong", 0, 3, 0.25f, 10, -2.8717f * 1.5f, -0.25846f * 1.5f, 3.75e-4f,
       0.12923f * 1.5f},
      {"an unknown class counts as 2", 0, 9, 0.25f, 10, -2.8717f, -0.25846f, 3.75e-4f, 0.12923f},
      {"speed brake 60 deg, chord 0.2", 1, 2, 0.2f, 60, 0, 0, (float)(sin(60 * kDeg) * 0.2 * 1.23),
       0},
      {"drag rudder: twice the speed brake", 2, 2, 0.2f, 60, 0, 0,
       (float)(sin(60 * kDeg) * 0.2 * 1.23 * 2), 0},
      {"lift surface at 0 deg", 0, 2, 0.25f, 0, 0, 0, 0, 0},
      {"speed brake at 0 deg", 1, 2, 0.25f, 0, 0, 0, 0, 0},
      {"drag rudder at 0 deg", 2, 2, 0.25f, 0, 0, 0, 0, 0},
      {"a negative chord ratio is no surface", 0, 2, -0.3f, 10, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    pln[0].con_smooth = c.smooth;
    // The accumulators add to what they hold.
    float dA = 1, dCL = 2, dCD = 3, dCM = 4;
    set_con_eff(8, c.kind, c.crat, c.def, &dA, &dCL, &dCD, &dCM, "TEST");
    EXPECT_NEAR(dA - 1, c.dA, 2e-4) << c.what;
    EXPECT_NEAR(dCL - 2, c.dCL, 2e-5) << c.what;
    EXPECT_NEAR(dCD - 3, c.dCD, 2e-6) << c.what;
    EXPECT_NEAR(dCM - 4, c.dCM, 2e-5) << c.what;
  }
}

// ---------------------------------------------------------------------------
// The surfaces an element carries
// ---------------------------------------------------------------------------

TEST_F(WingStage, LeftWingsTakeTheLeftDeflectionEverythingElseTheRight)
{
  acft_struct& a = pln[0];
  a.con_smooth = 2;
  a.ail1_crat = a.splr_crat = a.drud_crat = 0.25f;
  flt[0].lail1def = 10;
  flt[0].rail1def = -5;
  flt[0].lsplrdef = 20;
  flt[0].rsplrdef = 0;
  flt[0].ldruddef = 0;
  flt[0].rdruddef = 30;
  struct { int part; float ail_dA; float splr_dA; float drud_dCD; } cases[] = {
      {8, -2.8717f, -5.7434f, 0},   // left wing 1: left aileron and spoiler, no drag rudder
      {14, -2.8717f, -5.7434f, 0},  // left wing 4
      {9, 1.4359f, 0, 0.3075f},     // right wing 1: right deflections
      {16, 1.4359f, 0, 0.3075f},    // left horizontal stabiliser: right deflections
      {20, 1.4359f, 0, 0.3075f},    // a further wing-type part on the left
  };
  for (auto& c : cases) {
    for (int kind = 0; kind < 3; kind++) {
      memset(a.ail1, 0, sizeof a.ail1);
      memset(a.splr, 0, sizeof a.splr);
      memset(a.drud, 0, sizeof a.drud);
      if (kind == 0) a.ail1[c.part][3] = 1;
      if (kind == 1) a.splr[c.part][3] = 1;
      if (kind == 2) a.drud[c.part][3] = 1;
      float dA = 0, dCL = 0, dCD = 0, dCM = 0;
      wing_con_effects(c.part, 3, &dA, &dCL, &dCD, &dCM);
      const float want[3] = {c.ail_dA, c.splr_dA, c.drud_dCD};
      const float got[3] = {dA, dA, dCD};
      const char* name[3] = {"aileron", "spoiler", "drag rudder"};
      EXPECT_NEAR(got[kind], want[kind], 2e-4) << name[kind] << ", part " << c.part;
    }
  }
}

TEST_F(WingStage, ElevatorRudderAndSpeedBrakeOfTheElement)
{
  acft_struct& a = pln[0];
  a.con_smooth = 2;
  a.elev_crat = a.rudd_crat = 0.25f;
  a.sbrk_crat = 0.2f;
  a.sbrk_up = 60;
  a.elev[16][0] = a.rudd[18][0] = a.sbrk[9][0] = 1;
  flt[0].elev_cont_def[16] = 10;
  flt[0].rudd_cont_def[18] = -10;

  float dA = 0, dCL = 0, dCD = 0, dCM = 0;
  wing_con_effects(16, 0, &dA, &dCL, &dCD, &dCM);
  EXPECT_NEAR(dA, -2.8717f, 2e-4);
  dA = 0;
  wing_con_effects(18, 0, &dA, &dCL, &dCD, &dCM);
  EXPECT_NEAR(dA, 2.8717f, 2e-4);

  // The speed brake opens with sbrkrat; closed it adds nothing.
  dA = dCL = dCD = dCM = 0;
  flt[0].sbrkrat = 0;
  wing_con_effects(9, 0, &dA, &dCL, &dCD, &dCM);
  EXPECT_EQ(dCD, 0);
  flt[0].sbrkrat = 0.5f;
  wing_con_effects(9, 0, &dA, &dCL, &dCD, &dCM);
  EXPECT_NEAR(dCD, sin(30 * kDeg) * 0.2 * 1.23, 1e-6);
  EXPECT_EQ(dA, 0);
  EXPECT_EQ(dCL, 0);
}

TEST_F(WingStage, FlapByDeflectionRatioAndFloatingWhenFailed)
{
  acft_struct& a = pln[0];
  a.flap_cl = 0.8f;
  a.flap_cd = 0.06f;
  a.flap_cm = -0.1f;
  a.flap_crat = 0.3f;
  a.flap_detents = 3;
  a.flap_dn[3] = 40;
  for (int n = 8; n <= 17; n++) a.flap[n][2] = 1;
  afl[0].t_rat[8][0][0] = afl[0].t_rat[9][0][0] = afl[0].t_rat[16][0][0] = 0.12f;

  const float h = (float)sqrt(0.5);
  struct Case {
    const char* what;
    int part, fail20, fail21;
    float def, alpha;
    float dCL, dCD, dCM;
  } cases[] = {
      {"full flap", 8, 0, 0, 40, 5, 0.8f, 0.06f, -0.1f},
      {"half flap: root of the ratio for lift and moment, square for drag", 8, 0, 0, 20, 5,
       0.8f * h, 0.06f * 0.25f, -0.1f * h},
      {"flap above neutral: all three negative", 9, 0, 0, -20, 5, -0.8f * h, -0.06f * 0.25f,
       0.1f * h},
      {"retracted", 8, 0, 0, 0, 5, 0, 0, 0},
      {"failed left flap floats", 8, 1, 0, 40, 5, -0.3f, 0.12f, 0.3f * (0.75f - 0.15f)},
      {"failed left flap on the left stabiliser too", 16, 1, 0, 40, 5, -0.3f, 0.12f,
       0.3f * (0.75f - 0.15f)},
      {"a failed left flap leaves the right wing's flap working", 9, 1, 0, 40, 5, 0.8f, 0.06f,
       -0.1f},
      {"failed right flap floats", 9, 0, 1, 40, -5, 0.3f, 0.12f, -0.3f * (0.75f - 0.15f)},
      {"a failed right flap leaves the left wing's flap working", 8, 0, 1, 20, 5, 0.8f * h,
       0.06f * 0.25f, -0.1f * h},
  };
  for (const Case& c : cases) {
    flt[0].fail_stat[20] = c.fail20 ? FAIL_FAILED : 0;
    flt[0].fail_stat[21] = c.fail21 ? FAIL_FAILED : 0;
    flt[0].flap_def[c.part] = c.def;
    flt[0].alpha_el[c.part][2][0] = c.alpha;
    float dA = 0, dCL = 0, dCD = 0, dCM = 0;
    wing_con_effects(c.part, 2, &dA, &dCL, &dCD, &dCM);
    EXPECT_EQ(dA, 0) << c.what;
    EXPECT_NEAR(dCL, c.dCL, 1e-5) << c.what;
    EXPECT_NEAR(dCD, c.dCD, 1e-6) << c.what;
    EXPECT_NEAR(dCM, c.dCM, 1e-5) << c.what;
  }

  // An element without the flag has no flap, and a flap without travel no
  // increments (and no NaN).
  float dA = 0, dCL = 0, dCD = 0, dCM = 0;
  flt[0].fail_stat[20] = flt[0].fail_stat[21] = 0;
  wing_con_effects(8, 5, &dA, &dCL, &dCD, &dCM);
  a.flap_dn[3] = 0;
  wing_con_effects(8, 2, &dA, &dCL, &dCD, &dCM);
  EXPECT_EQ(dCL, 0);
  EXPECT_EQ(dCD, 0);
  EXPECT_EQ(dCM, 0);
}

TEST_F(WingStage, AileronShiftsTheElementAngle)
{
  add_wing(9);
  still_air_from_ahead(50);
  pln[0].con_smooth = 2;
  pln[0].ail1_crat = 0.25f;
  pln[0].ail1[9][7] = 1;
  flt[0].rail1def = 10;
  flt_wings();
  EXPECT_NEAR(flt[0].alpha_el[9][6][0], 0, 1e-5);
  EXPECT_NEAR(flt[0].alpha_el[9][7][0], -2.8717f, 2e-4);
}

// A failed flap floats with the element's own angle of attack, the part's
// and the element's incidence changes included: with a lift table that is
// the same at every angle, the floating flap alone makes the difference.
TEST_F(WingStage, FailedFlapFloatsWithTheIncidenceChangedAngle)
{
  acft_struct& a = pln[0];
  add_wing(8, 4);
  constant_lift(8, 0.5f);
  still_air_from_ahead(50);
  a.flap_crat = 0.3f;
  a.flap_cl = 0.8f;
  a.flap_detents = 1;
  a.flap_dn[1] = 30;
  a.flap[8][1] = a.flap[8][2] = a.flap[8][3] = 1;
  afl[0].t_rat[8][0][0] = 0.12f;
  flt[0].flap_def[8] = 30;
  flt[0].fail_stat[20] = FAIL_FAILED;
  flt[0].foil_inc[8] = 4;    // the whole part turned 4 degrees up
  flt[0].elem_inc[8][2] = 2; // element 2 two more
  flt[0].elem_inc[8][3] = -4;// element 3 back to the flow
  flt_wings();
  const float clean = flt[0].force_XYZ[8][0][1];
  ASSERT_GT(clean, 0);
  EXPECT_NEAR(flt[0].alpha_el[8][1][0], 4, 1e-5);
  EXPECT_NEAR(flt[0].force_XYZ[8][1][1] / clean, (0.5 - 4 * 0.06) / 0.5, 1e-5);
  EXPECT_NEAR(flt[0].force_XYZ[8][2][1] / clean, (0.5 - 6 * 0.06) / 0.5, 1e-5);
  EXPECT_NEAR(flt[0].force_XYZ[8][3][1] / clean, 1, 1e-5);   // at zero angle it floats level
  // and its drag is the airfoil's thickness ratio on top of the clean element's
  EXPECT_GT(flt[0].force_XYZ[8][3][2], flt[0].force_XYZ[8][0][2]);
}

// ---------------------------------------------------------------------------
// Blown flaps
// ---------------------------------------------------------------------------

TEST_F(WingStage, BlownFlapEngagement)
{
  struct { float min_engag, flaprat, want; } cases[] = {
      {1, 0, 0.5f}, {1, 1, 0.5f},        // exactly 1: half whatever the flaps
      {0.5f, 0.75f, 0.5f}, {0.5f, 0.2f, 0}, {0.5f, 1, 1},
      {0, 1, 1}, {0, 0.3f, 0.3f}, {0, 0, 0},
  };
  for (auto& c : cases) {
    pln[0].blown_flap_min_engag = c.min_engag;
    flt[0].flaprat = c.flaprat;
    flt_blown_flaps();
    EXPECT_NEAR(flt[0].blown_flap_engage_rat, c.want, 1e-6)
        << "min " << c.min_engag << " flaps " << c.flaprat;
  }
}

TEST_F(WingStage, BlownAirOverFlappedElementsOnly)
{
  add_wing(8);
  still_air_from_ahead(40);
  acft_struct& a = pln[0];
  a.blown_flap_add_speed = 20;
  a.flap[8][0] = 1;
  a.ail1[8][1] = 1;
  flt[0].blown_flap_engage_rat = 0.5f;
  flt[0].ENGN_thro[0] = 0.8f;
  flt[0].ENGN_propmode[0] = 1;
  flt_wings();
  EXPECT_NEAR(flt[0].v_el[8][0][0], 40 + 20 * 0.5 * 0.8, 1e-4);
  EXPECT_NEAR(flt[0].v_el[8][1][0], 40, 1e-4);
  EXPECT_NEAR(flt[0].v_el[8][2][0], 40, 1e-4);

  a.blow_all_controls = 1;   // now the aileron is blown too
  flt_wings();
  EXPECT_NEAR(flt[0].v_el[8][1][0], 48, 1e-4);

  flt[0].ENGN_propmode[0] = 3;   // reversed propeller: no blowing
  flt_wings();
  EXPECT_NEAR(flt[0].v_el[8][0][0], 40, 1e-4);
}

// ---------------------------------------------------------------------------
// Propeller wash
// ---------------------------------------------------------------------------

class PropWash : public WingStage {
protected:
  void SetUp() override
  {
    WingStage::SetUp();
    // Left wing 1 from the centre line out to 10 m; one propeller of 2 m
    // radius 2 m ahead of it, 3.5 m out.  Elements sit at 0.5, 1.5 ... m.
    add_wing(8);
    still_air_from_ahead(50);
    acft_struct& a = pln[0];
    a.num_thrustpoints = 1;
    a.en_type[0] = 0;
    a.semilen_SEG[0] = 2;   // wash radius 2.5 m
    a.prop_dir[0] = 1;
    flt[0].DVinc[0] = 10;
    flt[0].POINT_XYZ[0][0] = -3.5f;
    flt[0].POINT_XYZ[0][2] = -2;
  }
};

TEST_F(PropWash, ShareFallsFromTheAxisToOneAndAQuarterRadii)
{
  // Distance from the wash axis d = |x + 3.5|: 1 up to 1.25 m, then falling
  // linearly to 0 at 2.5 m.
  const float want[10] = {0, 0.4f, 1, 1, 1, 0.4f, 0, 0, 0, 0};
  flt_wings();
  for (int e = 0; e < 10; e++) {
    EXPECT_NEAR(flt[0].propwash_rat[8][e], want[e], 1e-5) << "element " << e;
    EXPECT_NEAR(flt[0].v_el[8][e][0], 50 + 10 * want[e], 1e-4) << "element " << e;
  }

  // At 0.625 radii the share is still 1; just beyond it starts to fall.
  flt[0].POINT_XYZ[0][0] = -2.5f - 1.25f;   // element 2 is 1.25 m from the axis
  flt_wings();
  EXPECT_NEAR(flt[0].propwash_rat[8][2], 1, 1e-5);
  flt[0].POINT_XYZ[0][0] = -2.5f - 1.5f;
  flt_wings();
  EXPECT_NEAR(flt[0].propwash_rat[8][2], 2 - 2 * 1.5 / 2.5, 1e-5);
}

TEST_F(PropWash, NoWashAheadOfTheDiscOrFromJetsOrIdleDiscs)
{
  struct { const char* what; float disc_z; int en_type; float dvinc; } cases[] = {
      {"wing ahead of the disc", 2, 0, 10},
      {"jet engine", -2, 4, 10},
      {"disc adding next to nothing", -2, 0, 0.01f},
  };
  for (auto& c : cases) {
    flt[0].POINT_XYZ[0][2] = c.disc_z;
    pln[0].en_type[0] = c.en_type;
    flt[0].DVinc[0] = c.dvinc;
    flt_wings();
    for (int e = 0; e < 10; e++) {
      EXPECT_EQ(flt[0].propwash_rat[8][e], 0) << c.what << ", element " << e;
      EXPECT_NEAR(flt[0].v_el[8][e][0], 50, 1e-4) << c.what << ", element " << e;
    }
  }
}

TEST_F(PropWash, TailRotorWashesNoWing)
{
  pln[0].ac_type = 1;
  pln[0].num_thrustpoints = 2;
  pln[0].semilen_SEG[1] = 2;
  for (int k = 0; k < 3; k++) flt[0].POINT_XYZ[1][k] = flt[0].POINT_XYZ[0][k];
  flt[0].DVinc[0] = 0;   // main rotor idle, tail rotor blowing at the wing
  flt[0].DVinc[1] = 10;
  flt_wings();
  for (int e = 0; e < 10; e++) EXPECT_EQ(flt[0].propwash_rat[8][e], 0) << e;
}

TEST_F(PropWash, SwirlTurnsEachSideOfTheAxisOppositeWays)
{
  flt[0].POINT_side_wash[0] = 4;   // 4 m/s at the disc edge, 2 m/s at 1 m
  flt_wings();
  const float up_out = (float)(atan2(-2.0, 60.0) / kDeg);
  EXPECT_NEAR(flt[0].alpha_el[8][3][0], 0, 1e-5);        // on the axis: no swirl
  EXPECT_NEAR(flt[0].alpha_el[8][2][0], up_out, 1e-4);   // inboard of the axis
  EXPECT_NEAR(flt[0].alpha_el[8][4][0], -up_out, 1e-4);  // outboard

  pln[0].prop_dir[0] = -1;   // the other sense of rotation
  flt_wings();
  EXPECT_NEAR(flt[0].alpha_el[8][2][0], -up_out, 1e-4);
  EXPECT_NEAR(flt[0].alpha_el[8][4][0], up_out, 1e-4);
}

// ---------------------------------------------------------------------------
// Sweep and sideslip
// ---------------------------------------------------------------------------

TEST_F(WingStage, SweepFactorWithDeltaFactorAndSideslip)
{
  add_wing(8);
  add_wing(9);
  still_air_from_ahead(50);
  struct { const char* what; float sweep, delta, beta, left, right; } cases[] = {
      {"a delta ignores its sweep", 30, 1, 0, 50, 50},
      {"a delta ignores sideslip too", 30, 1, 10, 50, 50},
      {"swept wing: cosine of the sweep", 30, 0, 0, (float)(50 * cos(30 * kDeg)),
       (float)(50 * cos(30 * kDeg))},
      {"sideslip unsweeps the left wing, sweeps the right", 30, 0, 10,
       (float)(50 * cos(20 * kDeg)), (float)(50 * cos(40 * kDeg))},
      {"half way", 30, 0.5f, 0, (float)(50 * (cos(30 * kDeg) + (1 - cos(30 * kDeg)) / 2)),
       (float)(50 * (cos(30 * kDeg) + (1 - cos(30 * kDeg)) / 2))},
  };
  for (auto& c : cases) {
    for (int n = 8; n <= 9; n++) {
      pln[0].sweepnow[n] = c.sweep;
      pln[0].delta_fac[n] = c.delta;
    }
    stp.beta_use = c.beta;
    flt_wings();
    // Sideslip also turns the element's angle (a0 = -beta sin of the
    // dihedral, zero here), so the speed is the sweep factor times av.
    EXPECT_NEAR(flt[0].v_el[8][0][0], c.left, 1e-3) << c.what;
    EXPECT_NEAR(flt[0].v_el[9][0][0], c.right, 1e-3) << c.what;
  }
}

TEST_F(WingStage, RollRateRaisesTheRightWingsAngleAndLowersTheLeft)
{
  add_wing(8);
  add_wing(9);
  still_air_from_ahead(50);
  stp.P_use = 0.2f;   // rolling right: the right wing moves down
  flt_wings();
  EXPECT_NEAR(flt[0].alpha_el[9][9][0], atan2(0.2 * 9.5, 50) / kDeg, 1e-4);
  EXPECT_NEAR(flt[0].alpha_el[8][9][0], -atan2(0.2 * 9.5, 50) / kDeg, 1e-4);
}

// ---------------------------------------------------------------------------
// Downwash for the next sub-step
// ---------------------------------------------------------------------------

class Downwash : public WingStage {
protected:
  void SetUp() override
  {
    WingStage::SetUp();
    add_wing(8);
    add_wing(16, 4);
    constant_lift(8, 0.5f);
    still_air_from_ahead(50);
    pln[0].spec_wash[8] = 2;
    for (int e = 0; e < 4; e++) pln[0].in_downwash[16][8][e] = 1;
  }
  // The lift coefficient every element of wing 8 reports: 0.5 with the
  // compressibility factor of its Mach number.
  static double wing_cl() { return 0.5 / sqrt(1 - (50.0 / 340) * (50.0 / 340)); }
};

TEST_F(Downwash, TailMeetsTheWingsWakeInTheNextSubStep)
{
  flt_wings();
  EXPECT_NEAR(stp.dwn_sum[8], wing_cl() * 2, 1e-4);   // ten elements of a tenth each
  for (int e = 0; e < 4; e++) EXPECT_NEAR(flt[0].downwash_deg[16][e], -stp.dwn_sum[8], 1e-6);
  for (int e = 4; e < 10; e++) EXPECT_EQ(flt[0].downwash_deg[16][e], 0);
  EXPECT_EQ(flt[0].downwash_deg[8][0], 0);   // the wing is in no wake

  // Applied one sub-step later, to the tail's angle of attack.
  const float before = flt[0].alpha_el[16][0][0];
  flt_wings();
  EXPECT_NEAR(before, 0, 1e-6);
  EXPECT_NEAR(flt[0].alpha_el[16][0][0], -wing_cl() * 2, 1e-4);
}

TEST_F(Downwash, TurnedByTheDihedralDifference)
{
  pln[0].dihednow[8] = 60;
  flt_wings();
  EXPECT_NEAR(flt[0].downwash_deg[16][0], -stp.dwn_sum[8] * 0.5, 1e-5);
}

TEST_F(Downwash, NoneFromMachOneUp)
{
  flt[0].machno = 0.99f;
  flt_wings();
  EXPECT_LT(flt[0].downwash_deg[16][0], -0.1f);
  flt[0].machno = 1.0f;
  flt_wings();
  for (int e = 0; e < 10; e++) EXPECT_EQ(flt[0].downwash_deg[16][e], 0);
}

TEST_F(Downwash, StalledWingShedsAPulsingWake)
{
  pln[0].alpha_max[8] = -1;   // stalled at any positive angle
  struct { double t, k; } cases[] = {
      {3.14159265358979 / 20, 1.0},   // |sin(10 t)| = 1
      {3.14159265358979 / 60, 0.5},
      {3.14159265358979 / 10, 0.0},
  };
  for (auto& c : cases) {
    msc.totl_time = (float)c.t;
    flt_wings();
    EXPECT_EQ(flt[0].stalled[8], 1);
    EXPECT_NEAR(stp.dwn_sum[8], wing_cl() * 2 * c.k, 1e-4) << "t=" << c.t;
  }
}

TEST_F(Downwash, FurtherWingTypePartsGetNone)
{
  add_wing(20, 4);
  pln[0].in_downwash[20][8][0] = 1;
  flt[0].downwash_deg[20][0] = 3;   // whatever it held stays: nobody writes it
  flt_wings();
  EXPECT_EQ(flt[0].downwash_deg[20][0], 3);
}

// ---------------------------------------------------------------------------
// Span loading
// ---------------------------------------------------------------------------

TEST_F(WingStage, SpanLoadingMultiplierFromTheCentroidOfDynamicPressure)
{
  // Uniform flow along a wing: the centroid is mid-span and the multiplier 1.
  add_wing(8);
  pln[0].Croot[8] = 2;
  still_air_from_ahead(50);
  flt_wings();
  EXPECT_NEAR(flt[0].Q_centroid_loc[8][0], 0.5, 1e-6);
  EXPECT_NEAR(flt[0].Q_centroid_MULT[8][0], 1, 1e-6);

  // A propeller blade of two elements, the outer one loaded at each of the
  // four disc positions; the stage rewrites all four.
  acft_struct& a = pln[0];
  a.num_thrustpoints = 1;
  a.els[0] = 2;
  a.Croot[0] = 2;
  a.Ctip[0] = 1;
  const float outer[4] = {10, 20, 0, 5};
  for (int b = 0; b < 4; b++) {
    flt[0].v_el[0][0][b] = 0;
    flt[0].v_el[0][1][b] = outer[b];
  }
  flt_wings();
  for (int b = 0; b < 4; b++) {
    const double w0 = 0.001 * 0.001, w1 = (outer[b] + 0.001) * (outer[b] + 0.001);
    const double q = (0.5 * w0 + 1.5 * w1) / (2 * (w0 + w1));
    EXPECT_NEAR(flt[0].Q_centroid_loc[0][b], q, 1e-6) << b;
    EXPECT_NEAR(flt[0].Q_centroid_MULT[0][b], 1 + (0.5 - q) * 1 / 1.5, 1e-6) << b;
  }

  // A part without chords keeps a multiplier of 1.
  a.Croot[0] = a.Ctip[0] = 0;
  flt_wings();
  EXPECT_EQ(flt[0].Q_centroid_MULT[0][0], 1);
}

// ---------------------------------------------------------------------------
// Still air, absent parts, the dump
// ---------------------------------------------------------------------------

TEST_F(WingStage, StillAirGivesNoForceAndNoNaN)
{
  add_wing(8);
  add_wing(18, 3);
  pln[0].dihednow[18] = 90;
  pln[0].num_thrustpoints = 1;
  pln[0].semilen_SEG[0] = 1;
  flt[0].DVinc[0] = 5;   // the wash alone, at the disc itself
  constant_lift(8, 0.5f);
  flt_wings();
  for (int n : {8, 18})
    for (int e = 0; e < pln[0].els[n]; e++) {
      EXPECT_TRUE(std::isfinite(flt[0].v_el[n][e][0])) << n << "/" << e;
      EXPECT_TRUE(std::isfinite(flt[0].alpha_el[n][e][0])) << n << "/" << e;
      EXPECT_TRUE(std::isfinite(flt[0].propwash_rat[n][e])) << n << "/" << e;
    }
  for (float v : {flt[0].faxil_aero, flt[0].fside_aero, flt[0].fnrml_aero, flt[0].L, flt[0].M,
                  flt[0].N})
    EXPECT_TRUE(std::isfinite(v));
}

TEST_F(WingStage, AbsentPartKeepsItsValues)
{
  add_wing(8);
  pln[0].part_eq[8] = 0;
  still_air_from_ahead(50);
  flt[0].v_el[8][0][0] = 7;
  flt_wings();
  EXPECT_EQ(flt[0].v_el[8][0][0], 7);
  EXPECT_EQ(flt[0].faxil_aero, 0);
}

TEST_F(WingStage, DumpLinesOfAnElement)
{
  add_wing(9, 1);
  still_air_from_ahead(50);
  pln[0].Yarm[9] = 0.5f;
  flt[0].foil_inc[9] = 2;
  snprintf(partname[9], sizeof partname[9], "%s", "Right Wing 1");
  FILE* saved = cyc;
  cyc = tmpfile();
  ASSERT_NE(cyc, nullptr);
  set.cycout = 1;
  flt_wings();
  set.cycout = 0;
  std::string text(4096 * 4, '\0');
  rewind(cyc);
  text.resize(fread(text.data(), 1, text.size(), cyc));
  fclose(cyc);
  cyc = saved;

  const std::string a5_100(100, '\xA5');
  const std::string head = "\n" + a5_100 + "\n" + std::string(3, '\xA5') +
                           "Right Wing 1 ELEMENT # 1" + std::string(74, '\xA5') + "\n" + a5_100 +
                           "\n   element x=   0.50 m, pos right from CG\n"
                           "   element y=   0.50 m, pos up    from CG\n"
                           "   element z=   0.00 m, pos aft   from CG\n"
                           "   Alpha-inc from incidence-change=   2.00 deg to    2.00.\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find(" deg (on right side) for right="), std::string::npos);
  EXPECT_NE(text.find("   FINAL LOCAL-VELOCITY COEFFICIENTS: cl="), std::string::npos);
}

}  // namespace
