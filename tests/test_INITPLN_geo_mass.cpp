// Propeller discs, blade masses and rotor inertia; body areas and
// centroids, engine masses and the moments of inertia of the build-up; the
// alerts of a design the mass build-up cannot divide by.
#include "test_INITPLN_geo_util.h"

#include "INLINE.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace geo_test;

class Props : public GeoTest {
 protected:
  // An aeroplane whose thrust point p turns a blade of els x len m.
  void prop(int p, int els, float len, float croot, float ctip)
  {
    part(p, els, len, croot, ctip);
    afl[0].t_rat[p][0][0] = 0.12f;
    afl[0].t_rat[p][1][0] = 0.08f;
    afl[0].t_rat[p][0][1] = afl[0].t_rat[p][1][1] = 0.5f;   // the high-Re set does not count
    pln[0].num_blades[p] = 2;
  }
};

TEST_F(Props, RingsAndDisc)
{
  pln[0].ac_type = 0;
  pln[0].num_thrustpoints = 1;
  pln[0].en_type[0] = 3;
  pln[0].rotor_mi_rat = 1;
  prop(0, 3, 0.9f, 0.2f, 0.1f);
  initpln_props(0);
  const acft_struct& a = pln[0];
  EXPECT_NEAR(a.ringarea[0][0], M_PI * 0.09, 1e-5);
  EXPECT_NEAR(a.ringarea[0][1], M_PI * (0.36 - 0.09), 1e-5);
  EXPECT_NEAR(a.ringarea[0][2], M_PI * (0.81 - 0.36), 1e-5);
  EXPECT_NEAR(a.discarea[0], M_PI * 0.81, 1e-5);
  // Blade mass from planform, thickness of the low-Re airfoils and aluminium.
  EXPECT_NEAR(a.prop_mass[0], 0.9 * 0.15 * (0.024 + 0.008) * 0.5 * 0.67 * 2 * 2700, 1e-3);
  EXPECT_NEAR(a.prop_mass[0], 7.81f, 0.01f);
  EXPECT_NEAR(a.miprop_rpm[0], a.prop_mass[0] * sqr(0.7071f * 0.9f), 1e-4);   // electric: no engine share
  EXPECT_NEAR(a.miprop_rpm[0], 3.16f, 0.01f);
  const std::string r = report();
  EXPECT_NE(r.find("The part0 DISC AREA is broken down into rings for propwash distribution as follows:\n"
                   "   element number 1 (lat arm=0.15 mtrs):   ring area=0.282743 square meters.\n"
                   "   element number 2 (lat arm=0.45 mtrs):   ring area=0.84823 square meters.\n"
                   "   element number 3 (lat arm=0.75 mtrs):   ring area=1.41372 square meters.\n"
                   "                                         TOTAL DISC AREA=2.54469 square meters.\n\n"
                   "Before any tip weights, the part0 weighs 7.81488 kg, and the MI is 3.16497 kg*m*m.\n"
                   "The mass of part0            tip weights is 0 kg total (all blades) centered at location 0.765 m.\n"
                   "The SEMI-SPAN  of the blades is 0.9 m, and the moment of inertia in rotation about the HUB             (for RPM change)   is 3.16497 kg*m*m.\n\n\n"),
            std::string::npos)
      << r;
}

TEST_F(Props, EngineShareAndTipWeights)
{
  struct Case {
    int ac_type, p, en_type, vect;
    float factor;      // engine share
    bool tips;         // tip weights counted
  } cases[] = {
      {0, 0, 0, 0, 1.1f, true},  {0, 1, 1, 0, 1.1f, true},  {0, 0, 2, 0, 2.0f, true},
      {0, 0, 3, 0, 1.0f, true},  {0, 0, 2, 1, 1.0f, true},   // vectored thrust: no share
      {1, 0, 2, 0, 1.0f, true},  {1, 1, 2, 0, 1.0f, false},  // helicopter: main rotor only
      {2, 0, 0, 0, 1.0f, false}, {2, 1, 0, 0, 1.0f, true},   // gyroplane: the rotor only
  };
  for (const Case& k : cases) {
    memset(&pln[0], 0, sizeof pln[0]);
    pln[0].ac_type = k.ac_type;
    pln[0].num_thrustpoints = 2;
    pln[0].vectEQ = k.vect;
    pln[0].rotor_mi_rat = 1;
    pln[0].tip_weight = 3;
    prop(k.p, 3, 2, 0.2f, 0.1f);
    pln[0].en_type[k.p] = k.en_type;
    initpln_props(0);
    const float base = pln[0].prop_mass[k.p] * sqr(0.7071f * 2) * k.factor;
    const float tips = k.tips ? 3 * 2 * sqr(0.85f * 2) : 0;
    EXPECT_NEAR(pln[0].miprop_rpm[k.p], base + tips, 1e-3) << k.ac_type << " " << k.p << " " << k.en_type;
  }
}

TEST_F(Props, SweptBladeAndAbsentThrustPoint)
{
  pln[0].ac_type = 0;
  pln[0].num_thrustpoints = 2;
  pln[0].en_type[0] = 0;
  pln[0].en_type[1] = 4;   // a jet: no propeller
  prop(0, 2, 1, 0.2f, 0.1f);
  pln[0].bladesweep[0][1] = 60;
  pln[0].discarea[1] = 42;
  pln[0].ringarea[1][0] = 7;
  initpln_props(0);
  EXPECT_NEAR(pln[0].discarea[0], M_PI * sqr(0.5f + 0.25f), 1e-5);
  EXPECT_LT(pln[0].discarea[0], M_PI * 1.0f);
  EXPECT_FLOAT_EQ(pln[0].discarea[1], 42);
  EXPECT_FLOAT_EQ(pln[0].ringarea[1][0], 7);
}

// Blades the designer gave no mass ratio (a new design's 0, or less) are
// named in one alert and weighed as aluminium; blades of no size get the
// least inertia and their own alert; good blades say nothing.
TEST_F(Props, BladesWithoutMassOrInertiaAreNamed)
{
  struct Case {
    const char* what;
    float ratio, chord, tip_weight;
    const char* cause;   // nullptr: no alert
    float mass, inertia; // of each propeller after the build-up
  } cases[] = {
      {"aluminium", 1, 0.2f, 0, nullptr, 7.81488f, 3.16497f},
      {"no ratio", 0, 0.2f, 0, "Its blade mass ratio is zero or less", 7.81488f, 3.16497f},
      {"negative ratio", -1, 0.2f, 0, "Its blade mass ratio is zero or less", 7.81488f, 3.16497f},
      {"no size", 1, 0, 0, "have no size", 0, 0.01f},
      {"no size, tip weights", 1, 0, 2, nullptr, 0, 2 * 2 * 0.765f * 0.765f},
  };
  for (const Case& k : cases) {
    close_streams();
    open_streams();
    memset(&pln[0], 0, sizeof pln[0]);
    pln[0].ac_type = 0;
    pln[0].num_thrustpoints = 2;
    pln[0].en_type[0] = pln[0].en_type[1] = 3;
    pln[0].rotor_mi_rat = k.ratio;
    pln[0].tip_weight = k.tip_weight;
    for (int p = 0; p < 2; p++) prop(p, 3, 0.9f, k.chord, k.chord / 2);
    initpln_props(0);
    const std::string e = errors();
    for (int p = 0; p < 2; p++) {
      EXPECT_NEAR(pln[0].prop_mass[p], k.mass, 1e-3) << k.what;
      EXPECT_NEAR(pln[0].miprop_rpm[p], k.inertia, 1e-4) << k.what;
    }
    if (k.cause) {
      EXPECT_EQ(count_of(e, "cannot divide by"), 1u) << k.what << ": " << e;   // once for both
      EXPECT_NE(e.find(k.cause), std::string::npos) << k.what << ": " << e;
      EXPECT_NE(e.find(set.plane_path[0]), std::string::npos) << k.what;
    } else {
      EXPECT_EQ(e, "") << k.what;
    }
  }
}

// ---------------------------------------------------------------------------
// Bodies
// ---------------------------------------------------------------------------

class Bodies : public GeoTest {
 protected:
  // Body i of 12 stations over `len` m, every station the half outline of
  // a box of half-width w and half-height h (nine points from the top
  // centre down to the bottom centre); station k scaled by scale[k].
  void box(int i, float len, float w, float h, const float* scale = nullptr, float x = 0, float y = 0, float z = 0)
  {
    static const float px[9] = {0, 0.5f, 1, 1, 1, 1, 1, 1, 0};
    static const float py[9] = {1, 1, 1, 0.6f, 0.2f, -0.2f, -0.6f, -1, -1};
    acft_struct& a = pln[0];
    a.part_eq[i] = 1;
    a.Xarm[i] = x;
    a.Yarm[i] = y;
    a.Zarm[i] = z;
    for (int k = 0; k < 12; k++)
      for (int b = 0; b < 18; b++) {
        const int q = b < 9 ? b : 8;
        const float f = scale ? scale[k] : 1;
        a.body_X[i][k][b] = px[q] * w * f;
        a.body_Y[i][k][b] = py[q] * h * f;
        a.body_Z[i][k][b] = len * k / 11;
      }
  }
};

TEST_F(Bodies, SquareBodyAreasAndCentroid)
{
  box(36, 10, 1, 1, nullptr, 0.25f, 0.5f, -3);
  pln[0].m_empty = 1000;
  initpln_bodies(0);
  const acft_struct& a = pln[0];
  EXPECT_NEAR(a.s[36][0], 4, 1e-4);
  EXPECT_NEAR(a.s[36][1], 20, 1e-4);
  EXPECT_NEAR(a.s[36][2], 20, 1e-4);
  EXPECT_FLOAT_EQ(a.X_body_aero[36], 0.25f);
  EXPECT_NEAR(a.Y_body_aero[36], 0.5f, 1e-4);   // the section's middle
  EXPECT_NEAR(a.Z_body_aero[36], -3 + 5, 1e-4);
  const std::string r = report();
  EXPECT_EQ(r.find("The frontal area of the part36 is 4 square meters.\n"
                   "The side    area of the part36 is 20 square meters.\n"
                   "The top     area of the part36 is 20 square meters.\n"
                   "The lateral      centroid of the part36 is at 0.25 meters from the CG, which is 0 meters from the reference point of this body.\n"
                   "The vertical     centroid of the part36 is at 0.5 meters from the CG, which is "),
            0u)
      << r;
  EXPECT_NE(r.find(" meters from the reference point of this body.\n\nBased on all wetted area:\n"
                   "   The radius of gyration in roll is  "),
            std::string::npos);
  EXPECT_NE(r.find(" meters when empty.\n\nAfter considering the weight and location of the engines:\n"),
            std::string::npos);
  EXPECT_EQ(r.substr(r.size() - 10), " meters.\n\n");
  EXPECT_TRUE(std::isfinite(a.Jxx_unitmass) && a.Jxx_unitmass > 0);
}

TEST_F(Bodies, FrontalAreaIsTheLargestStation)
{
  // Station areas 4 x scale^2: the largest of 0.75 m^2 .. 3 m^2.
  float scale[12];
  for (int k = 0; k < 12; k++) scale[k] = sqrtf((k == 6 ? 3.0f : 0.75f) / 4);
  box(36, 10, 1, 1, scale);
  pln[0].m_empty = 1000;
  initpln_bodies(0);
  EXPECT_NEAR(pln[0].s[36][0], 3, 1e-4);
  EXPECT_NE(report().find("The frontal area of the part36 is 3 square meters.\n"), std::string::npos);
}

TEST_F(Bodies, FairingGrid)
{
  // A wheel fairing uses 8 stations of 10 points: a box beyond them is not
  // measured.
  acft_struct& a = pln[0];
  a.part_eq[47] = 1;
  for (int k = 0; k < 20; k++)
    for (int b = 0; b < 18; b++) {
      a.body_X[47][k][b] = b == 0 || b >= 4 ? 0 : 0.5f;
      a.body_Y[47][k][b] = 0.5f - 0.25f * (b < 5 ? b : 4);
      a.body_Z[47][k][b] = k < 8 ? k * 0.25f : 100.0f * k;
    }
  a.m_empty = 1000;
  initpln_bodies(0);
  EXPECT_NEAR(a.s[47][0], 0.125f + 0.25f + 0.25f + 0.125f, 1e-5);
  EXPECT_NEAR(a.s[47][1], 7 * 0.25f * 1.0f, 1e-5);
  EXPECT_LT(a.Z_body_aero[47], 2);
}

TEST_F(Bodies, WeaponBodyIsMeasuredSilently)
{
  // The weapon grid is 12 x 18 even for a part index whose own grid differs,
  // and a body without frontal area is no fatal alert there.
  float front = 0, side = 0, top = 0, cx, cy, cz, jx = 0, jy = 0, jz = 0, wet = 0;
  get_MI_S_body(0, 10, 1, 0, 0, 0, &front, &side, &top, &cx, &cy, &cz, &jx, &jy, &jz, &wet);
  EXPECT_EQ(front, 0);
  EXPECT_EQ(wet, 0);
  EXPECT_EQ(cy, 0);
  box(10, 10, 1, 1);
  front = 0;
  get_MI_S_body(0, 10, 1, 0, 2, 0, &front, &side, &top, &cx, &cy, &cz, &jx, &jy, &jz, &wet);
  EXPECT_NEAR(front, 4, 1e-4);
  EXPECT_NEAR(side, 20, 1e-4);
  EXPECT_NEAR(cy, 2, 1e-4);
  EXPECT_GT(wet, 0);
  EXPECT_EQ(report(), "");
  EXPECT_EQ(errors(), "");
  // front only ever grows; the others add up.
  front = 9;
  get_MI_S_body(0, 10, 1, 0, 0, 0, &front, &side, &top, &cx, &cy, &cz, &jx, &jy, &jz, &wet);
  EXPECT_FLOAT_EQ(front, 9);
  EXPECT_NEAR(side, 40, 1e-3);
}

TEST_F(Bodies, BodyWithoutFrontalAreaIsFatalForTheUser)
{
  pln[0].part_eq[45] = 1;   // present, every point at the reference
  pln[0].m_empty = 1000;
  snprintf(partname[45], KL_STR, "%s", "Misc Body 1");
  EXPECT_EXIT(initpln_bodies(0), ::testing::ExitedWithCode(1), "");
  const std::string e = errors();
  EXPECT_NE(e.find("I have found a body with no frontal area!\nThis is bad news for the math engine!\n"
                   "This is the body with no frontal area, which you must give some area or remove from the plane in Airwright:\n"
                   "Misc Body 1\n"),
            std::string::npos)
      << e;
  // Another slot measures it without the check.
  memcpy(&pln[2], &pln[0], sizeof pln[0]);
  initpln_bodies(2);
  EXPECT_FLOAT_EQ(pln[2].s[45][0], 0);
}

// ---------------------------------------------------------------------------
// Engine masses and the moments of inertia
// ---------------------------------------------------------------------------

TEST_F(Bodies, EngineMasses)
{
  struct Case {
    int kind;
    float pmax_hp, tmax_lb, mpmax;
    float want_lb;
  } cases[] = {
      {0, 200, 0, 29.92f, 350},        {1, 200, 0, 29.92f * 4, 350 / 8.0f},
      {3, 200, 0, 29.92f, 350},        {2, 1000, 0, 29.92f, 500},
      {4, 0, 10000, 29.92f, 1800},     {5, 0, 10000, 29.92f, 1800},
      {6, 0, 10000, 29.92f, 100},      {7, 0, 10000, 29.92f, 100},
      {8, 500, 10000, 29.92f, 0},
      {3, 0, 0, 0, 0},                 // no power: no manifold pressure needed, no alert
      {0, 200, 0, 0, 350},             // a piston without one: unsupercharged, quietly
  };
  for (const Case& k : cases) {
    memset(&pln[0], 0, sizeof pln[0]);
    box(36, 10, 1, 1);
    pln[0].m_empty = 10000;
    pln[0].num_engines = 1;
    pln[0].en_type[0] = k.kind;
    pln[0].pmax = k.pmax_hp * con.hptowatt;
    pln[0].tmax = k.tmax_lb * con.lbstontn;
    pln[0].mpmax = k.mpmax;
    initpln_bodies(0);
    EXPECT_NEAR(pln[0].eng_mass[0], k.want_lb * con.lbstokgs, 0.01f) << k.kind;
  }
  EXPECT_EQ(errors(), "");
}

TEST_F(Bodies, EngineMassesAndInertia)
{
  box(36, 10, 1, 1);
  part(8, 4, 4, 2, 1, 0, 0, 0);
  pln[0].m_empty = 1000;
  pln[0].num_engines = 0;
  initpln_bodies(0);
  const float jxx = pln[0].Jxx_unitmass, jyy = pln[0].Jyy_unitmass, jzz = pln[0].Jzz_unitmass;

  // 200 hp at the centre of gravity: 350 lb of engine, no moment of its own,
  // the airframe's share less by that mass.
  pln[0].num_engines = 1;
  pln[0].en_type[0] = 0;
  pln[0].pmax = 200 * con.hptowatt;
  pln[0].mpmax = 29.92f;
  initpln_bodies(0);
  const float m = pln[0].eng_mass[0];
  EXPECT_NEAR(m, 158.8f, 0.1f);
  EXPECT_NEAR(pln[0].Jxx_unitmass, (1000 - m) * jxx / 1000, 1e-4);
  EXPECT_NEAR(pln[0].Jzz_unitmass, (1000 - m) * jzz / 1000, 1e-4);

  // Out on a 3 m arm it adds its moments about two axes.
  pln[0].Xarm[0] = 3;
  initpln_bodies(0);
  EXPECT_NEAR(pln[0].Jxx_unitmass, (1000 - m) * jxx / 1000, 1e-4);
  EXPECT_NEAR(pln[0].Jyy_unitmass, ((1000 - m) * jyy + 9 * m) / 1000, 1e-3);
  EXPECT_NEAR(pln[0].Jzz_unitmass, ((1000 - m) * jzz + 9 * m) / 1000, 1e-3);

  // Heavier than half the empty mass: the airframe keeps half.
  pln[0].Xarm[0] = 0;
  pln[0].m_empty = 200;
  initpln_bodies(0);
  EXPECT_NEAR(pln[0].Jxx_unitmass, 0.5f * jxx, 1e-4);
  EXPECT_EQ(errors(), "");
}

TEST_F(Bodies, WingsCountHalfTheirAreaAtThreeQuarters)
{
  // One element of 2 m^2 whose three-quarter point lies 3 m out: a point
  // mass of 1 m^2 there, no body.
  part(9, 1, 4, 0.5f, 0.5f);
  pln[0].s[9][0] = 2;
  pln[0].sweepnow[9] = pln[0].dihednow[9] = 0;
  pln[0].m_empty = 1000;
  initpln_bodies(0);
  EXPECT_NEAR(pln[0].Jzz_unitmass, 9, 1e-4);
  EXPECT_NEAR(pln[0].Jyy_unitmass, 9, 1e-4);
  EXPECT_NEAR(pln[0].Jxx_unitmass, 0, 1e-4);
  EXPECT_NE(report().find("   The radius of gyration in roll is  3 meters when empty.\n"
                          "   The radius of gyration in pitch is 0 meters when empty.\n"
                          "   The radius of gyration in yaw is   3 meters when empty.\n\n"),
            std::string::npos)
      << report();
}

// ---------------------------------------------------------------------------
// Designs the mass build-up cannot divide by
// ---------------------------------------------------------------------------

TEST_F(Bodies, BadMassesGiveAnAlertAndFiniteValues)
{
  struct Case {
    const char* what;
    float m_empty, mpmax;
    int kind;
    bool bodies;
    const char* cause;
  } cases[] = {
      {"zero empty weight", 0, 29.92f, 0, true, "Its empty weight is zero"},
      {"negative empty weight", -5, 29.92f, 0, true, "Its empty weight is zero or less"},
      {"electric motor without manifold pressure", 1000, 0, 3, true, "weight of its electric motor"},
      {"nothing to spread the weight over", 1000, 29.92f, 0, false, "no wetted area"},
  };
  for (const Case& k : cases) {
    close_streams();
    open_streams();
    memset(&pln[0], 0, sizeof pln[0]);
    if (k.bodies) box(36, 10, 1, 1);
    pln[0].m_empty = k.m_empty;
    pln[0].num_engines = 1;
    pln[0].en_type[0] = k.kind;
    pln[0].pmax = 100 * con.hptowatt;
    pln[0].mpmax = k.mpmax;
    initpln_bodies(0);
    const acft_struct& a = pln[0];
    for (float v : {a.Jxx_unitmass, a.Jyy_unitmass, a.Jzz_unitmass, a.eng_mass[0]})
      EXPECT_TRUE(std::isfinite(v)) << k.what;
    EXPECT_GT(a.Jzz_unitmass, 0) << k.what;
    const std::string e = errors();
    EXPECT_NE(e.find("This aircraft holds a value the flight model cannot divide by:\n"), std::string::npos) << k.what;
    EXPECT_NE(e.find(set.plane_path[0]), std::string::npos) << k.what;   // names the aircraft
    EXPECT_NE(e.find(k.cause), std::string::npos) << k.what << ": " << e;
    EXPECT_EQ(count_of(e, "cannot divide by"), 1u) << k.what;
    const std::string r = report();
    EXPECT_EQ(r.find("nan"), std::string::npos) << k.what;
    EXPECT_EQ(r.find("inf"), std::string::npos) << k.what;
    // Without a manifold pressure a motor weighs as an unsupercharged engine.
    if (k.mpmax == 0) {
      EXPECT_NEAR(a.eng_mass[0], 175 * con.lbstokgs, 0.01f) << k.what;
    }
  }
}

// A propeller engine without a gear ratio is named in one alert and its
// propeller speeds stay finite; a jet without one needs none.
TEST_F(GeoTest, ZeroGearRatioAlertsForPropellerEnginesOnly)
{
  struct Case {
    int en_type;
    bool alert;
  } cases[] = {{0, true}, {2, true}, {3, true}, {4, false}, {6, false}};
  for (const Case& k : cases) {
    close_streams();
    open_streams();
    memset(&pln[0], 0, sizeof pln[0]);
    pln[0].num_engines = 2;
    pln[0].en_type[0] = pln[0].en_type[1] = k.en_type;
    pln[0].gear_rat = 0;
    pln[0].RSC_redline_eng = 2700;
    initpln_convert(0);
    EXPECT_TRUE(std::isfinite(pln[0].RSC_redline_prp)) << k.en_type;
    const std::string e = errors();
    EXPECT_EQ(count_of(e, "Its engine-to-propeller gear ratio is zero."), k.alert ? 1u : 0u)
        << k.en_type << ": " << e;
  }
}
