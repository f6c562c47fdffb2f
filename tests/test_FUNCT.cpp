// Force accumulators, axis turns and the attitude quaternion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FUNCT.h"
#include "KL_TYPES.h"

namespace {

// Sets the cached attitude sines and cosines of a slot, as the integration
// keeps them.
void set_attitude(int s, float the, float psi, float phi)
{
  flit_struct& f = flt[s];
  f.the = the;
  f.psi = psi;
  f.phi = phi;
  f.sinthe = sinf(the * con.degtorad);
  f.costhe = cosf(the * con.degtorad);
  f.sinpsi = sinf(psi * con.degtorad);
  f.cospsi = cosf(psi * con.degtorad);
  f.sinphi = sinf(phi * con.degtorad);
  f.cosphi = cosf(phi * con.degtorad);
}

void set_wind_angles(float alpha, float beta)
{
  flit_struct& f = flt[0];
  f.sinalph = sinf(alpha * con.degtorad);
  f.cosalph = cosf(alpha * con.degtorad);
  f.sinbeta = sinf(beta * con.degtorad);
  f.cosbeta = cosf(beta * con.degtorad);
}

class Funct : public ::testing::Test {
protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(flt, 0, sizeof flt);
    for (int s = 0; s < ACFT_SLOTS; s++) set_attitude(s, 0, 0, 0);
    set_wind_angles(0, 0);
    mnw.prd = 0.02f;
  }
};

// ---------------------------------------------------------------------------
// Body-axis adders
// ---------------------------------------------------------------------------

TEST_F(Funct, BodyAddersGiveTheirSumAndMomentSigns)
{
  enum { AXIL, SIDE, NRML };
  struct Case {
    const char* what;
    void (*add)(int, float, float, float);
    int kind;             // which sum receives the force
    bool gear;            // gear group, else propulsive
    float a1, a2;         // the two arms the adder takes
    float L, M, N;        // expected moments for 1 N
  } cases[] = {
      // aft force above the CG: nose up; aft force on the right: nose right
      {"aprop y arm", addFaprop, AXIL, false, 0, 1, 0, 1, 0},
      {"aprop x arm", addFaprop, AXIL, false, 1, 0, 0, 0, 1},
      {"agear y arm", addFagear, AXIL, true, 0, 1, 0, 1, 0},
      {"agear x arm", addFagear, AXIL, true, 1, 0, 0, 0, 1},
      // side force to the right above the CG: rolls right wing down;
      // side force to the right aft of the CG: nose left
      {"sprop y arm", addFsprop, SIDE, false, 1, 0, 1, 0, 0},
      {"sprop z arm", addFsprop, SIDE, false, 0, 1, 0, 0, -1},
      {"sgear y arm", addFsgear, SIDE, true, 1, 0, 1, 0, 0},
      {"sgear z arm", addFsgear, SIDE, true, 0, 1, 0, 0, -1},
      // upward force on the right: right wing up; upward force aft: nose down
      {"nprop x arm", addFnprop, NRML, false, 1, 0, -1, 0, 0},
      {"nprop z arm", addFnprop, NRML, false, 0, 1, 0, -1, 0},
      {"ngear x arm", addFngear, NRML, true, 1, 0, -1, 0, 0},
      {"ngear z arm", addFngear, NRML, true, 0, 1, 0, -1, 0},
  };
  for (const Case& c : cases) {
    memset(&flt[3], 0, sizeof flt[3]);
    c.add(3, 1.0f, c.a1, c.a2);
    const flit_struct& f = flt[3];
    const float prop[3] = {f.faxil_prop, f.fside_prop, f.fnrml_prop};
    const float gear[3] = {f.faxil_gear, f.fside_gear, f.fnrml_gear};
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(prop[k], (!c.gear && k == c.kind) ? 1.0f : 0.0f) << c.what << " prop " << k;
      EXPECT_EQ(gear[k], (c.gear && k == c.kind) ? 1.0f : 0.0f) << c.what << " gear " << k;
    }
    EXPECT_EQ(f.L, c.L) << c.what;
    EXPECT_EQ(f.M, c.M) << c.what;
    EXPECT_EQ(f.N, c.N) << c.what;
    EXPECT_EQ(f.faxil_aero + f.fside_aero + f.fnrml_aero, 0.0f) << c.what;
    // slot 0 is untouched by an adder of another slot
    EXPECT_EQ(flt[0].L + flt[0].M + flt[0].N, 0.0f) << c.what;
  }
}

TEST_F(Funct, AddersAccumulate)
{
  addFagear(0, 2.0f, 0, 3.0f);
  addFagear(0, -0.5f, 1.0f, 3.0f);
  EXPECT_FLOAT_EQ(flt[0].faxil_gear, 1.5f);
  EXPECT_FLOAT_EQ(flt[0].M, 6.0f - 1.5f);
  EXPECT_FLOAT_EQ(flt[0].N, -0.5f);
}

TEST_F(Funct, MomentOnlyAddersMatchTheFullAdders)
{
  struct Case {
    const char* what;
    void (*full)(int, float, float, float);
    void (*moment)(float, float, float, float*, float*);
    float* (*first)(flit_struct&);
    float* (*second)(flit_struct&);
  } cases[] = {
      {"axial", addFaprop, addFaprop_MOMENT_ONLY, [](flit_struct& f) { return &f.M; },
       [](flit_struct& f) { return &f.N; }},
      {"side", addFsprop, addFsprop_MOMENT_ONLY, [](flit_struct& f) { return &f.L; },
       [](flit_struct& f) { return &f.N; }},
      {"normal", addFnprop, addFnprop_MOMENT_ONLY, [](flit_struct& f) { return &f.L; },
       [](flit_struct& f) { return &f.M; }},
  };
  for (const Case& c : cases) {
    memset(&flt[1], 0, sizeof flt[1]);
    c.full(1, 7.0f, 0.3f, -2.0f);
    float p = 0.5f, q = -0.25f;   // the adder adds to what the caller holds
    c.moment(7.0f, 0.3f, -2.0f, &p, &q);
    EXPECT_FLOAT_EQ(p - 0.5f, *c.first(flt[1])) << c.what;
    EXPECT_FLOAT_EQ(q + 0.25f, *c.second(flt[1])) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Flight-path adders
// ---------------------------------------------------------------------------

TEST_F(Funct, AeroAtZeroAnglesMatchesTheBodyAdders)
{
  const float arm[3] = {1.5f, -0.7f, 2.25f};
  addFaero(3.0f, -2.0f, 5.0f, arm[0], arm[1], arm[2], 10, 4);
  const flit_struct& a = flt[0];
  addFagear(1, 3.0f, arm[0], arm[1]);
  addFsgear(1, -2.0f, arm[1], arm[2]);
  addFngear(1, 5.0f, arm[0], arm[2]);
  const flit_struct& g = flt[1];
  EXPECT_FLOAT_EQ(a.L, g.L);
  EXPECT_FLOAT_EQ(a.M, g.M);
  EXPECT_FLOAT_EQ(a.N, g.N);
  EXPECT_EQ(a.faxil_aero, 3.0f);
  EXPECT_EQ(a.fside_aero, -2.0f);
  EXPECT_EQ(a.fnrml_aero, 5.0f);
  // stored as (side, normal, axial)
  EXPECT_EQ(a.force_XYZ[10][4][0], -2.0f);
  EXPECT_EQ(a.force_XYZ[10][4][1], 5.0f);
  EXPECT_EQ(a.force_XYZ[10][4][2], 3.0f);
}

TEST_F(Funct, AeroWithoutAnElementStoresNothingButStillSums)
{
  flt[0].force_XYZ[0][0][0] = 42.0f;
  addFaero(1.0f, 1.0f, 1.0f, 0, 1.0f, 0, -1, -1);
  addFaero(1.0f, 1.0f, 1.0f, 0, 1.0f, 0, 12, -1);
  addFaero(1.0f, 1.0f, 1.0f, 0, 1.0f, 0, -1, 3);
  float total = 0;
  for (int p = 0; p < ACF_PARTS; p++)
    for (int e = 0; e < ACF_ELEMS; e++)
      for (int k = 0; k < 3; k++) total += flt[0].force_XYZ[p][e][k];
  EXPECT_EQ(total, 42.0f);
  EXPECT_EQ(flt[0].faxil_aero, 3.0f);
  EXPECT_EQ(flt[0].fnrml_aero, 3.0f);
  EXPECT_EQ(flt[0].M, 3.0f);   // drag above the CG pitches up
}

TEST_F(Funct, AeroMomentsFollowTheWindAngles)
{
  // At 90 degrees angle of attack the air comes from below: the flight-path
  // drag points up in body axes and the lift points forward, so lift above
  // the CG (y arm 1) pitches the nose down.
  set_wind_angles(90, 0);
  addFaero(0, 0, 10.0f, 0, 1.0f, 0, -1, -1);
  EXPECT_NEAR(flt[0].M, -10.0f, 1e-5f);
  EXPECT_NEAR(flt[0].L, 0.0f, 1e-5f);
  EXPECT_NEAR(flt[0].N, 0.0f, 1e-5f);

  // BOMB_addFaero takes the angles as arguments and the caller's sums.
  float a = 0, s = 0, n = 0, L = 0, M = 0, N = 0;
  const float sb = sinf(30 * con.degtorad), cb = cosf(30 * con.degtorad);
  BOMB_addFaero(0, 1, sb, cb, 4.0f, 0, 0, 1.0f, 0, 0, &a, &s, &n, &L, &M, &N);
  // drag 4 N at 30 degrees sideslip: body aft 4 cos30, right 4 sin30, arm x 1
  EXPECT_FLOAT_EQ(a, 4.0f);
  EXPECT_NEAR(N, 4.0f * cb, 1e-5f);
  EXPECT_NEAR(L, 0.0f, 1e-6f);
  EXPECT_NEAR(M, 0.0f, 1e-6f);
}

// ---------------------------------------------------------------------------
// Rotations
// ---------------------------------------------------------------------------

TEST_F(Funct, HeadingPitchAndRollTurnBodyAxes)
{
  struct Case {
    const char* what;
    float the, psi, phi;
    float in[3], out[3];
  } cases[] = {
      {"level north: identity", 0, 0, 0, {1, 2, 3}, {1, 2, 3}},
      {"heading 90: aft is west", 0, 90, 0, {0, 0, 1}, {-1, 0, 0}},
      {"heading 90: right is south", 0, 90, 0, {1, 0, 0}, {0, 0, 1}},
      {"heading 180: aft is north", 0, 180, 0, {0, 0, 1}, {0, 0, -1}},
      {"heading 270: right is north", 0, 270, 0, {1, 0, 0}, {0, 0, -1}},
      {"pitch 90: aft is down", 90, 0, 0, {0, 0, 1}, {0, -1, 0}},
      {"pitch 30: up leans back", 30, 0, 0, {0, 1, 0}, {0, 0.8660254f, 0.5f}},
      {"roll 90: right is down", 0, 0, 90, {1, 0, 0}, {0, -1, 0}},
      {"roll 90 heading 90: up is south", 0, 90, 90, {0, 1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    set_attitude(2, c.the, c.psi, c.phi);
    float o[3];
    lcl_to_wrl(c.in[0], c.in[1], c.in[2], &o[0], &o[1], &o[2], 2);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(o[k], c.out[k], 1e-6f) << c.what << " " << k;
    float b[3];
    wrl_to_lcl(c.out[0], c.out[1], c.out[2], &b[0], &b[1], &b[2], 2);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(b[k], c.in[k], 1e-6f) << c.what << " back " << k;
  }
}

TEST_F(Funct, BodyWorldRoundTripsAtAnyAttitude)
{
  const float vecs[][3] = {{1, 0, 0}, {0.3f, -0.8f, 0.52f}, {-120.0f, 45.5f, 900.25f}};
  for (float the = -89; the <= 89; the += 22.25f)
    for (float psi = 0; psi < 360; psi += 37.5f)
      for (float phi = -180; phi <= 180; phi += 41.0f) {
        set_attitude(0, the, psi, phi);
        for (auto& v : vecs) {
          float w[3], b[3];
          lcl_to_wrl(v[0], v[1], v[2], &w[0], &w[1], &w[2], 0);
          // a rotation keeps the length
          const float n0 = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
          EXPECT_NEAR(sqrtf(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]), n0, n0 * 1e-6f);
          wrl_to_lcl(w[0], w[1], w[2], &b[0], &b[1], &b[2], 0);
          for (int k = 0; k < 3; k++)
            EXPECT_NEAR(b[k], v[k], 1e-6f * fmaxf(1.0f, n0)) << the << " " << psi << " " << phi;
        }
      }
}

TEST_F(Funct, EngineCantTurnsTheThrustLine)
{
  struct Case {
    const char* what;
    float side, vert;
    float out[3];
  } cases[] = {
      {"no cant", 0, 0, {0, 0, -1}},
      {"side cant 90: thrust to the right", 90, 0, {1, 0, 0}},
      {"vertical cant 90: thrust up", 0, 90, {0, 1, 0}},
      {"vertical cant 30", 0, 30, {0, 0.5f, -0.8660254f}},
      {"side 90 then vertical 90: still right", 90, 90, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    flt[1].sidecant[3] = c.side;
    flt[1].vertcant[3] = c.vert;
    float o[3];
    xfrm3d_vec(0, 0, -1, &o[0], &o[1], &o[2], 1, 3);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(o[k], c.out[k], 1e-6f) << c.what << " " << k;
  }
}

// ---------------------------------------------------------------------------
// Quaternion
// ---------------------------------------------------------------------------

TEST_F(Funct, QuaternionOfZeroAnglesIsTheIdentityAndStays)
{
  float q[4];
  init_quaternion(0, 0, 0, q);
  EXPECT_EQ(q[0], 1.0f);
  EXPECT_EQ(q[1], 0.0f);
  EXPECT_EQ(q[2], 0.0f);
  EXPECT_EQ(q[3], 0.0f);
  float t = 9, p = 9, r = 9;
  update_quaternion(0, 0, 0, &t, &p, &r, q);
  EXPECT_EQ(q[0], 1.0f);
  EXPECT_EQ(q[1] + q[2] + q[3], 0.0f);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(p, 0.0f);
  EXPECT_EQ(r, 0.0f);
}

TEST_F(Funct, AnglesComeBackOutOfTheQuaternion)
{
  struct Case {
    float the, psi, phi;
  } cases[] = {
      {10, 45, -20}, {-35, 359, 170}, {0, 180, 0}, {60, 270.5f, -179}, {-80, 5, 90},
      {0.25f, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    float q[4], t, p, r;
    init_quaternion(c.the, c.psi, c.phi, q);
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-6f);
    update_quaternion(0, 0, 0, &t, &p, &r, q);
    EXPECT_NEAR(t, c.the, 2e-3f) << c.the << " " << c.psi << " " << c.phi;
    EXPECT_NEAR(p, c.psi, 2e-3f) << c.the << " " << c.psi << " " << c.phi;
    EXPECT_NEAR(r, c.phi, 2e-3f) << c.the << " " << c.psi << " " << c.phi;
  }
  // heading 360 comes back in 0 .. 360, pitch past 90 is folded by the arcsine
  float q[4], t, p, r;
  init_quaternion(0, -90, 0, q);
  update_quaternion(0, 0, 0, &t, &p, &r, q);
  EXPECT_NEAR(p, 270.0f, 2e-3f);
  init_quaternion(100, 0, 0, q);
  update_quaternion(0, 0, 0, &t, &p, &r, q);
  EXPECT_NEAR(t, 80.0f, 2e-3f);
  EXPECT_NEAR(p, 180.0f, 2e-3f);
  EXPECT_NEAR(fabsf(r), 180.0f, 2e-3f);
}

TEST_F(Funct, BodyRatesTurnTheAttitudeTheirWay)
{
  // A steady rate over one second of 0.01 s steps turns the attitude by
  // rate x time in the sense of each angle.
  struct Case {
    const char* what;
    float P, Q, R;          // deg/s
    float the, psi, phi;    // after 1 s
  } cases[] = {
      {"pitch up", 0, 10, 0, 10, 0, 0},
      {"yaw right", 0, 0, 10, 0, 10, 0},
      {"yaw left wraps", 0, 0, -10, 0, 350, 0},
      {"roll right", 10, 0, 0, 0, 0, 10},
  };
  mnw.prd = 0.01f;
  for (const Case& c : cases) {
    float q[4], t = 0, p = 0, r = 0;
    init_quaternion(0, 0, 0, q);
    for (int n = 0; n < 100; n++)
      update_quaternion(c.P * con.degtorad, c.Q * con.degtorad, c.R * con.degtorad, &t, &p, &r, q);
    EXPECT_NEAR(t, c.the, 1e-2f) << c.what;
    EXPECT_NEAR(p, c.psi, 1e-2f) << c.what;
    EXPECT_NEAR(r, c.phi, 1e-2f) << c.what;
  }
}

TEST_F(Funct, ZeroQuaternionBecomesLevelNotNaN)
{
  float q[4] = {0, 0, 0, 0}, t = 5, p = 5, r = 5;
  update_quaternion(0, 0, 0, &t, &p, &r, q);
  EXPECT_EQ(q[0], 1.0f);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(p, 0.0f);
  EXPECT_EQ(r, 0.0f);
}

}  // namespace

// The element loops' arctangent: every quadrant, both sides of the
// diagonal, the axes, tiny and huge components, against the library's
// double-precision atan2 to within a few float steps.
TEST(FlowAngle, AgreesWithTheLibraryInEveryQuadrant)
{
  const float xs[] = {1, -1, 0.3f, -0.3f, 2.7f, -2.7f, 1e-6f, -1e-6f, 4e5f, -4e5f, 0, 0};
  const float ys[] = {0.2f, 0.2f, -0.9f, -0.9f, 2.7f, -2.6f, 3e-7f, -5e-6f, 1, -7e5f, 3, -3};
  for (float x : xs)
    for (float y : ys) {
      const double want = atan2((double)y, (double)x);
      EXPECT_NEAR(flow_angle(y, x), want, 4e-7) << y << ", " << x;
    }
  EXPECT_EQ(flow_angle(0, 0), 0.0f);   // no flow at all: along the axis
  EXPECT_NEAR(flow_angle(0, -5), M_PI, 4e-7);
  EXPECT_TRUE(std::isnan(flow_angle(NAN, 1)));
  EXPECT_TRUE(std::isnan(flow_angle(1, NAN)));
}
