// Element coefficients from the airfoil tables: the look-up by angle, the
// blends by Reynolds number and span, the corrections (aspect ratio, ground
// effect, compressibility, ice), the supersonic path, and the forces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FLTCALC.h"
#include "KL_FOILS.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

static constexpr double kRad = M_PI / 180;

// Table [p][r][j]: cl equal to the row number plus `base`, so a look-up
// returns its row position; cd and cm follow it on other scales.
static void ramp_table(int p, int r, int j, float base)
{
  for (int i = 0; i < AFL_SAMPLES; i++) {
    afl[0].cl[p][r][j][i] = base + i;
    afl[0].cd[p][r][j][i] = 0.01f * (base + i);
    afl[0].cm[p][r][j][i] = -0.001f * (base + i);
  }
}

// A table that is one value at every angle.
static void flat_table(int p, int r, int j, float cl, float cd, float cm)
{
  for (int i = 0; i < AFL_SAMPLES; i++) {
    afl[0].cl[p][r][j][i] = cl;
    afl[0].cd[p][r][j][i] = cd;
    afl[0].cm[p][r][j][i] = cm;
  }
}

class Elements : public ::testing::Test {
 protected:
  void SetUp() override
  {
    memset(&pln[0], 0, sizeof pln[0]);
    memset(&flt[0], 0, sizeof flt[0]);
    memset(&afl[0], 0, sizeof afl[0]);
    atm.rho = 1.2f;
    atm.a = 340.0f;
    con.muair = 1.2e-5f;   // Reynolds number in millions = speed / 10 for a 1 m chord
    set.cycout = 0;
    for (int p : {0, 8, 18}) part(p);
  }
  // A plain part: one airfoil everywhere, no corrections in effect.
  void part(int p)
  {
    acft_struct& a = pln[0];
    a.els[p] = 5;
    a.slat_effect[p] = 1;
    a.al_D_al0[p] = 1;
    a.alpha_max[p] = 15;
    a.e[p] = 0.8f;
    a.AR[p] = 8;
    a.cl_D_cl0[p] = 1;
    a.cm_D_cm0[p] = 1;
    for (char* n : {a.Rafl0[p], a.Rafl1[p], a.Tafl0[p], a.Tafl1[p]}) snprintf(n, ACF_NAME_LEN, "%s", "A.afl");
    for (int e = 0; e < ACF_ELEMS; e++) {
      a.s[p][e] = 2;
      a.mac[p][e] = 1;
    }
    flit_struct& f = flt[0];
    for (int k = 0; k < ACF_BLADE_POS; k++) f.Q_centroid_MULT[p][k] = 1;
    f.CL_grndeffect[p] = f.CD_grndeffect[p] = 1;
    f.cosbeta = 1;
    for (int r = 0; r < 2; r++)
      for (int j = 0; j < 2; j++) {
        afl[0].clM[p][r][j] = 0.1f;
        afl[0].re_num[p][r][j] = 3;
        afl[0].t_rat[p][r][j] = 0.12f;
        afl[0].mach_div[p][r][j] = 0.75f;
        ramp_table(p, r, j, 0);
      }
  }
  float lookup(float alpha, int p = 8, int e = 0)
  {
    float cl, cd, cm;
    subsonic_co_lookup(alpha, &cl, &cd, &cm, p, 0, 0, e, 0);
    return cl;
  }
  // Subsonic coefficients of element e of part p at alpha.
  void sub(float alpha, float M, float* cl, float* cd, float* cm, int p = 8, int e = 2,
           float dcl = 0, float dcd = 0, float dcm = 0)
  {
    flt[0].alpha_el[p][e][0] = alpha;
    Fco_subsonic(0.12f, 0.75f, M, dcl, dcd, dcm, cl, cd, cm, p, e, 0);
  }
};

// ---------------------------------------------------------------------------
// Look-up
// ---------------------------------------------------------------------------

TEST_F(Elements, LookupRowsAndBlendToTheGeometricAngle)
{
  struct { float alpha, al_D_al0, row; } rows[] = {
    {5.0f, 1, 410},            // on a row: that row
    {5.05f, 1, 410.5f},        // between two tenth rows: their mix
    {-180, 1, 0},
    {180, 1, 719},             // +180 is held to row 719
    {-25.5f, 1, 154.5f},
    {15, 1.0f / 3, 410},       // the effective angle within 20 degrees: 5
    {30, 1.0f / 3, (10 + 20 * 10 / 70.0f + 20) * 10 + 160},   // 12.86 degrees
    {90, 1.0f / 3, 630},       // the geometric angle from 90 degrees
    {-90, 1.0f / 3, 90},
  };
  for (auto& r : rows) {
    pln[0].al_D_al0[8] = r.al_D_al0;
    EXPECT_NEAR(lookup(r.alpha), r.row, 2e-3) << r.alpha;
  }
}

// The finite-wing correction turns about the zero-lift angle.
TEST_F(Elements, EffectiveAngleTurnsAboutZeroLift)
{
  afl[0].clB[8][0][0] = 0.2f;   // zero lift at -2 degrees
  pln[0].al_D_al0[8] = 0.5f;
  EXPECT_NEAR(lookup(4), ((-2 + 0.5 * 6) + 20) * 10 + 160, 2e-3);
  flt[0].Q_centroid_MULT[8][0] = 2;
  EXPECT_NEAR(lookup(4), ((-2 + 1.0 * 6) + 20) * 10 + 160, 2e-3);
}

TEST_F(Elements, SlatsStretchTheAngleAndTheLiftAndTheStall)
{
  float cl, cd, cm;
  subsonic_co_lookup(16, &cl, &cd, &cm, 8, 0, 0, 0, 0);
  EXPECT_EQ(flt[0].stalled[8], 1);
  subsonic_co_lookup(14, &cl, &cd, &cm, 8, 0, 0, 0, 0);
  EXPECT_EQ(flt[0].stalled[8], 0);

  pln[0].slat[8][0] = 1;
  pln[0].slat_effect[8] = 1.5f;
  flt[0].slatrat = 1;
  subsonic_co_lookup(15, &cl, &cd, &cm, 8, 0, 0, 0, 0);   // effective 10 degrees
  EXPECT_NEAR(cl, 1.5f * 460, 1e-2);
  EXPECT_NEAR(cd, 0.01f * 460, 1e-4);                      // only the lift is stretched
  subsonic_co_lookup(30, &cl, &cd, &cm, 8, 0, 0, 0, 0);    // 21.4 degrees < 1.5 x 15
  EXPECT_EQ(flt[0].stalled[8], 0);
  flt[0].slatrat = 0;                                      // retracted: S = 1
  subsonic_co_lookup(15, &cl, &cd, &cm, 8, 0, 0, 0, 0);
  EXPECT_NEAR(cl, 510, 1e-2);
}

// ---------------------------------------------------------------------------
// Subsonic blends and corrections
// ---------------------------------------------------------------------------

TEST_F(Elements, OneAirfoilNameMeansOneTable)
{
  ramp_table(8, 1, 0, 100);   // the tip table differs, but the names say it is the same file
  ramp_table(8, 0, 1, 200);
  ramp_table(8, 1, 1, 300);
  float cl, cd, cm;
  sub(0, 0, &cl, &cd, &cm);
  EXPECT_NEAR(cl, 360, 1e-3);

  snprintf(pln[0].Tafl0[8], ACF_NAME_LEN, "%s", "B.afl");   // now the tip is its own file
  snprintf(pln[0].Tafl1[8], ACF_NAME_LEN, "%s", "B.afl");   // ... named twice
  sub(0, 0, &cl, &cd, &cm, 8, 2);                           // mid-span: the mean
  EXPECT_NEAR(cl, 360 + 50, 1e-3);
  sub(0, 0, &cl, &cd, &cm, 8, 0);                           // element 0 of 5: a tenth of the way
  EXPECT_NEAR(cl, 360 + 10, 1e-3);
  pln[0].els[8] = 0;                                        // no elements: root and tip averaged
  sub(0, 0, &cl, &cd, &cm, 8, 0);
  EXPECT_NEAR(cl, 360 + 50, 1e-3);
}

TEST_F(Elements, ReynoldsBlend)
{
  snprintf(pln[0].Rafl1[8], ACF_NAME_LEN, "%s", "Hi.afl");
  snprintf(pln[0].Tafl1[8], ACF_NAME_LEN, "%s", "Hi.afl");
  ramp_table(8, 0, 1, 100);
  ramp_table(8, 1, 1, 100);
  float cl, cd, cm;
  // Equal Reynolds numbers of the two tables: their mean at any speed.
  for (float v : {5.0f, 30.0f, 90.0f}) {
    flt[0].v_el[8][2][0] = v;
    sub(0, 0, &cl, &cd, &cm);
    EXPECT_NEAR(cl, 360 + 50, 1e-3) << v;
  }
  // Tables at 1 and 5 million: Re 3 (30 m/s) is half-way, below and above
  // hold to the ends.
  for (int r = 0; r < 2; r++) {
    afl[0].re_num[8][r][0] = 1;
    afl[0].re_num[8][r][1] = 5;
  }
  struct { float v, cl; } rows[] = {{30, 410}, {20, 385}, {5, 360}, {90, 460}};
  for (auto& r : rows) {
    flt[0].v_el[8][2][0] = r.v;
    sub(0, 0, &cl, &cd, &cm);
    EXPECT_NEAR(cl, r.cl, 1e-2) << r.v;
  }
}

TEST_F(Elements, IncrementsAspectRatioAndInducedDrag)
{
  for (int p : {8, 18}) flat_table(p, 0, 0, 0.5f, 0.01f, -0.05f);
  float cl, cd, cm;
  sub(0, 0, &cl, &cd, &cm, 8, 2, 0.1f, 0.002f, -0.01f);
  const double induced = 0.6 * 0.6 / (M_PI * 0.8 * 8);
  EXPECT_NEAR(cl, 0.6, 1e-6);
  EXPECT_NEAR(cd, 0.012 + induced, 1e-6);
  EXPECT_NEAR(cm, -0.06, 1e-6);

  // Seen from the side a wing works at the reciprocal aspect ratio; a fin
  // (part 18) keeps its own.
  flt[0].cosbeta = 0;
  sub(0, 0, &cl, &cd, &cm, 8);
  EXPECT_NEAR(cd, 0.01 + 0.25 / (M_PI * 0.8 / 8), 1e-5);
  float cl18, cd18, cm18;
  sub(0, 0, &cl18, &cd18, &cm18, 18);
  EXPECT_NEAR(cd18, 0.01 + 0.25 / (M_PI * 0.8 * 8), 1e-6);
  // The lift multiplier is limited to 0.5..2 in the induced drag only.
  flt[0].cosbeta = 1;
  flt[0].Q_centroid_MULT[18][0] = 4;
  sub(0, 0, &cl18, &cd18, &cm18, 18);
  EXPECT_NEAR(cl18, 4 * 0.5, 1e-5);
  EXPECT_NEAR(cd18, 0.01 + 0.25 / (M_PI * 0.8 * 8 * 2), 1e-6);
}

TEST_F(Elements, GroundEffectOnlyForPositiveLift)
{
  flt[0].CL_grndeffect[8] = 1.2f;
  flt[0].CD_grndeffect[8] = 0.9f;
  pln[0].e[8] = 0;   // no induced drag, to see the drag factor alone
  float cl, cd, cm;
  flat_table(8, 0, 0, 0.5f, 0.01f, 0);
  sub(0, 0, &cl, &cd, &cm);
  EXPECT_NEAR(cl, 0.6, 1e-6);
  EXPECT_NEAR(cd, 0.009, 1e-7);
  flat_table(8, 0, 0, -0.5f, 0.01f, 0);
  sub(0, 0, &cl, &cd, &cm);
  EXPECT_NEAR(cl, -0.5, 1e-6);
  EXPECT_NEAR(cd, 0.01, 1e-7);
  flat_table(8, 0, 0, 0, 0.01f, 0);
  sub(0, 0, &cl, &cd, &cm);
  EXPECT_NEAR(cd, 0.01, 1e-7);
}

TEST_F(Elements, CompressibilityDivergenceAndIce)
{
  pln[0].e[8] = 0;
  flat_table(8, 0, 0, 0.3f, 0.01f, -0.05f);
  float cl, cd, cm, cl8, cd8, cm8;
  sub(0, 0.6f, &cl, &cd, &cm);
  EXPECT_NEAR(cl, 0.3 / 0.8, 1e-6);
  EXPECT_NEAR(cm, -0.05 / 0.8, 1e-6);
  EXPECT_NEAR(cd, 0.01, 1e-7);   // 0.6 < 0.75 - 0.2 x 0.375
  // Above 0.8 the element works at 0.8: factor 1/0.6, and the drag rise.
  sub(0, 0.8f, &cl8, &cd8, &cm8);
  sub(0, 1.3f, &cl, &cd, &cm);
  EXPECT_EQ(cl, cl8);
  EXPECT_EQ(cd, cd8);
  EXPECT_NEAR(cl, 0.3 / 0.6, 1e-6);
  const double Md = 0.75 - 0.2 * 0.5;
  EXPECT_NEAR(cd, 0.01 + 2.5 * (0.8 - Md) * (0.8 - Md), 1e-6);
  // A delta wing's lift moves the moment.
  pln[0].delta_fac[8] = 0.4f;
  sub(0, 0, &cl, &cd, &cm);
  EXPECT_NEAR(cm, -0.05 - 0.3 * 0.4 * 0.25, 1e-6);
  // Ice: less lift, much more drag.
  flt[0].frm_ice = 0.5f;
  sub(0, 0, &cl, &cd, &cm);
  EXPECT_NEAR(cl, 0.3 / 1.25, 1e-6);
  EXPECT_NEAR(cd, 0.01 * 3, 1e-7);
}

// ---------------------------------------------------------------------------
// Supersonic path and forces
// ---------------------------------------------------------------------------

TEST_F(Elements, SupersonicDoubleWedge)
{
  float cl, cd, cm;
  flt[0].alpha_el[8][2][0] = 0;
  Fco_supersonic(0, 2, 0, 0, 0, &cl, &cd, &cm, 8, 2, 0);
  EXPECT_FLOAT_EQ(cl, 0);
  EXPECT_FLOAT_EQ(cd, 0.0046f);
  // A flat plate: linear theory's 4 alpha / sqrt(M^2 - 1).
  const double th = 2 * kRad;
  flt[0].alpha_el[8][2][0] = 2;
  Fco_supersonic(0, 2, 0.1f, 0.001f, 0.01f, &cl, &cd, &cm, 8, 2, 0);
  EXPECT_NEAR(cl, 4 * th * cos(th) / sqrt(3.0) + 0.1, 1e-6);
  EXPECT_NEAR(cd, 4 * th * sin(th) / sqrt(3.0) + 0.0046 + 0.001, 1e-7);
  EXPECT_NEAR(cm, -0.24 * (cl - 0.1) + 0.01, 1e-6);
  // Mach held to 1.1..3.0; thickness adds drag, not lift.
  float lo, hi, c2, d2, m2;
  Fco_supersonic(0, 1.0f, 0, 0, 0, &lo, &cd, &cm, 8, 2, 0);
  Fco_supersonic(0, 1.1f, 0, 0, 0, &hi, &cd, &cm, 8, 2, 0);
  EXPECT_EQ(lo, hi);
  Fco_supersonic(0, 5.0f, 0, 0, 0, &lo, &cd, &cm, 8, 2, 0);
  Fco_supersonic(0, 3.0f, 0, 0, 0, &hi, &cd, &cm, 8, 2, 0);
  EXPECT_EQ(lo, hi);
  Fco_supersonic(0.05f, 2, 0, 0, 0, &c2, &d2, &m2, 8, 2, 0);
  Fco_supersonic(0, 2, 0, 0, 0, &cl, &cd, &cm, 8, 2, 0);
  EXPECT_GT(d2, cd);
}

// The aircraft's Mach number picks the path for every element.
TEST_F(Elements, TheAircraftsMachNumberChoosesThePath)
{
  pln[0].e[8] = 0;
  flat_table(8, 0, 0, 0.3f, 0.01f, 0);
  flt[0].alpha_el[8][2][0] = 2;
  flt[0].v_el[8][2][0] = 1.3f * 340;   // a blade tip at Mach 1.3
  float lift, drag, moment;
  flt[0].machno = 0.99f;
  float cl = F_el_force(0, 0, 0, &lift, &drag, &moment, 8, 2, 0);
  EXPECT_NEAR(cl, 0.3 / 0.6, 1e-5);    // subsonic, at Mach 0.8
  flt[0].machno = 1.0f;
  cl = F_el_force(0, 0, 0, &lift, &drag, &moment, 8, 2, 0);
  float scl, scd, scm;
  Fco_supersonic(0.12f, 1.3f, 0, 0, 0, &scl, &scd, &scm, 8, 2, 0);
  EXPECT_FLOAT_EQ(cl, scl);
}

TEST_F(Elements, ThicknessIsAveragedWithoutElements)
{
  afl[0].t_rat[8][0][0] = 0.04f;
  afl[0].t_rat[8][1][0] = 0.08f;
  pln[0].els[8] = 0;
  flt[0].machno = 2;
  flt[0].alpha_el[8][0][0] = 3;
  flt[0].v_el[8][0][0] = 680;
  float lift, drag, moment, cl, cd, cm;
  F_el_force(0, 0, 0, &lift, &drag, &moment, 8, 0, 0);
  Fco_supersonic(0.06f, 2, 0, 0, 0, &cl, &cd, &cm, 8, 0, 0);
  const double qS = 2 * 680.0 * 680.0 * 1.2 * 0.5;
  EXPECT_NEAR(drag, cd * qS, std::fabs(cd * qS) * 1e-5);
}

TEST_F(Elements, ForcesAndTheLocalFlowDirection)
{
  pln[0].e[8] = 0;
  flat_table(8, 0, 0, 0.5f, 0.02f, -0.04f);
  flt[0].machno = 0.1f;
  flt[0].v_el[8][2][0] = 50;
  pln[0].mac[8][2] = 1.5f;
  const double qS = 2 * 50.0 * 50.0 * 1.2 * 0.5;
  float lift, drag, moment;
  float cl = F_el_force(0, 0, 0, &lift, &drag, &moment, 8, 2, 0);
  const double pg = 1 / sqrt(1 - (50 / 340.0) * (50 / 340.0));
  EXPECT_NEAR(cl, 0.5 * pg, 1e-5);
  EXPECT_NEAR(lift, cl * qS, 1e-2);
  EXPECT_NEAR(drag, 0.02 * qS, 1e-2);
  EXPECT_NEAR(moment, -0.04 * pg * qS * 1.5, 1e-2);
  // The local flow turned by 10 degrees tilts lift and drag into the
  // aircraft's wind axes; the returned coefficient is the element's own.
  flt[0].del_dir[8][2][0] = 10;
  const float cl2 = F_el_force(0, 0, 0, &lift, &drag, &moment, 8, 2, 0);
  EXPECT_EQ(cl2, cl);
  const double d = 10 * kRad;
  EXPECT_NEAR(lift, (cl * cos(d) + 0.02 * sin(d)) * qS, 1e-2);
  EXPECT_NEAR(drag, (0.02 * cos(d) - cl * sin(d)) * qS, 1e-2);
}

TEST_F(Elements, OneCycleDumpLines)
{
  pln[0].e[8] = 0;
  flat_table(8, 0, 0, 0.5f, 0.02f, -0.04f);
  flt[0].machno = 0.1f;
  flt[0].v_el[8][2][0] = 1e-3f;   // Mach 0: no compressibility
  pln[0].s[8][2] = 2.5f;
  FILE* saved = cyc;
  cyc = tmpfile();
  set.cycout = 1;
  float lift, drag, moment;
  F_el_force(0, 0, 0, &lift, &drag, &moment, 8, 2, 0);
  set.cycout = 0;
  rewind(cyc);
  std::string text;
  char buf[256];
  while (fgets(buf, sizeof buf, cyc)) text += buf;
  fclose(cyc);
  cyc = saved;
  EXPECT_EQ(text.substr(0, text.find("   lift=")),
            "   FINAL LOCAL-VELOCITY COEFFICIENTS: cl=   0.50000, cd=   0.02000, cm=  -0.04000.\n"
            "   force=coeff*S*V*V*rho/2.0\n");
  EXPECT_NE(text.find("   lift=   0.50000*    2.50* sqr(   0.00) *  1.2000 / 2          =      0.00 N.\n"),
            std::string::npos);
  EXPECT_NE(text.find("   momt=  -0.04000*    2.50* sqr(   0.00) *  1.2000 / 2 *    1.00=     -0.00 N-m.\n\n"),
            std::string::npos);
}

// The blade loop flies the four positions of a ring at once; each position
// must come out exactly as the one-element path gives it, whatever tables,
// slats, span loading, ground effect, compressibility and ice are in play,
// inside a stage and outside one.
TEST_F(Elements, FourBladePositionsAtOnceMatchOneAtATime)
{
  struct Case {
    const char* name;
    bool own_tables;   // four airfoil files at two Reynolds numbers
    bool slats;
    float ice;
    float alpha[4];
    float v[4];
    float del[4];   // flow direction, degrees
  } cases[] = {
    {"plain", false, false, 0, {2.5f, 4.1f, -1.7f, 6.3f}, {60, 61, 59, 62}, {-8, -9, -7, -10}},
    {"every correction", true, true, 0.3f, {-170, -25.5f, 17.3f, 95}, {250, 262, 240, 271},
     {-35, 12, -60, 170}},
    {"still and tip near drag rise", true, false, 0, {3, 9.5f, 12, -4}, {0, 255, 268, 20},
     {0, -3, -2, 90}},
  };
  const int p = 0, e = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    part(p);
    acft_struct& a = pln[0];
    flit_struct& f = flt[0];
    a.els[p] = 6;
    a.mac[p][e] = 0.23f;
    a.s[p][e] = 0.047f;
    a.AR[p] = 11;
    a.al_D_al0[p] = 0.8f;
    a.cl_D_cl0[p] = 0.93f;
    a.cm_D_cm0[p] = 1.07f;
    a.delta_fac[p] = 0.2f;
    const float q[4] = {0.7f, 1.3f, 1.9f, 2.4f};
    for (int k = 0; k < 4; k++) f.Q_centroid_MULT[p][k] = q[k];
    f.CL_grndeffect[p] = 1.2f;
    f.CD_grndeffect[p] = 0.9f;
    f.frm_ice = c.ice;
    f.machno = 0.4f;
    if (c.own_tables) {
      snprintf(a.Tafl0[p], ACF_NAME_LEN, "%s", "B.afl");
      snprintf(a.Rafl1[p], ACF_NAME_LEN, "%s", "C.afl");
      snprintf(a.Tafl1[p], ACF_NAME_LEN, "%s", "D.afl");
      ramp_table(p, 1, 0, 3);
      ramp_table(p, 0, 1, -7);
      ramp_table(p, 1, 1, 11);
      afl[0].re_num[p][0][0] = 0.5f;
      afl[0].re_num[p][1][0] = 0.8f;
      afl[0].re_num[p][0][1] = 3;
      afl[0].re_num[p][1][1] = 6;
      afl[0].clB[p][1][1] = 0.3f;
      afl[0].mach_div[p][1][0] = 0.6f;
    }
    a.slat[p][e] = c.slats ? 1 : 0;
    a.slat_effect[p] = 1.4f;
    f.slatrat = 0.6f;
    float cs[4], sn[4];
    for (int k = 0; k < 4; k++) {
      f.alpha_el[p][e][k] = c.alpha[k];
      f.v_el[p][e][k] = c.v[k];
      f.del_dir[p][e][k] = c.del[k];
      cs[k] = cosf(c.del[k] * (float)kRad);
      sn[k] = sinf(c.del[k] * (float)kRad);
    }
    for (bool in_stage : {false, true}) {
      SCOPED_TRACE(in_stage ? "inside a stage" : "on its own");
      float lift[4], drag[4], moment[4];
      if (in_stage) el_part_begin(p);
      F_el_force_ring(cs, sn, lift, drag, moment, p, e);
      const int stalled = f.stalled[p];
      for (int k = 0; k < 4; k++) {
        float l, d, m;
        F_el_force_dir(0, 0, 0, cs[k], sn[k], &l, &d, &m, p, e, k);
        EXPECT_EQ(memcmp(&l, &lift[k], sizeof l), 0) << k << ": " << l << " " << lift[k];
        EXPECT_EQ(memcmp(&d, &drag[k], sizeof d), 0) << k << ": " << d << " " << drag[k];
        EXPECT_EQ(memcmp(&m, &moment[k], sizeof m), 0) << k << ": " << m << " " << moment[k];
        EXPECT_TRUE(std::isfinite(l) && std::isfinite(d) && std::isfinite(m)) << k;
      }
      EXPECT_EQ(stalled, f.stalled[p]);   // the last position's last table, as one at a time
      if (in_stage) el_part_end();
    }
  }
}
