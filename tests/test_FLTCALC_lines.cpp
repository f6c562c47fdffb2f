// The line stage of the sub-step: the geometry of a line and its pull at a
// hook, the tow rope and the winch cable (tension from the stretch, the
// slack minimum, the reel-in and the release of a steep cable), the slung
// load (its tension limits, size, hanging below a held aircraft, resting
// and sliding on the ground), the wake buffet behind the tow plane, and
// lines of degenerate geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "flight_driver.h"
#include "platform.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr double kDeg = M_PI / 180;

struct Vec {
  double x, y, z;   // east, up, south
};
double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(const Vec& a, const Vec& b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The body axes of an aircraft at heading psi, pitch the and bank phi
// (degrees) in world east, up, south: heading 0 faces north, a positive
// pitch raises the nose, a positive bank lowers the right wing.
struct Axes {
  Vec right, up, aft;
};
Axes body_axes(double the, double psi, double phi)
{
  const double st = sin(the * kDeg), ct = cos(the * kDeg);
  const double sp = sin(psi * kDeg), cp = cos(psi * kDeg);
  const double sr = sin(phi * kDeg), cr = cos(phi * kDeg);
  Axes a;
  // the nose points along the heading, raised by the pitch
  a.aft = {-ct * sp, -st, ct * cp};
  // level, the right wing points along the heading turned 90 degrees right;
  // the bank lowers it, the pitch moves its lowered part forward-down
  a.right = {cr * cp + sr * st * sp, -sr * ct, cr * sp - sr * st * cp};
  a.up = cross(a.aft, a.right);   // right-handed: right x up = aft
  return a;
}

void set_attitude(float the, float psi, float phi)
{
  flit_struct& f = flt[0];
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

void clear_sums()
{
  flit_struct& f = flt[0];
  f.faxil_prop = f.fside_prop = f.fnrml_prop = f.L = f.M = f.N = 0;
}

void put_line(float (*line)[3], Vec p0, Vec p1)
{
  line[0][0] = (float)p0.x;
  line[0][1] = (float)p0.y;
  line[0][2] = (float)p0.z;
  line[1][0] = (float)p1.x;
  line[1][1] = (float)p1.y;
  line[1][2] = (float)p1.z;
}

bool finite_state()
{
  const flit_struct& f = flt[0];
  for (float v : {f.faxil_prop, f.fside_prop, f.fnrml_prop, f.L, f.M, f.N, f.Pdot, f.Qdot,
                  f.Rdot, env.tow_line_alph, env.tow_line_beta, env.jet_vel[0], env.jet_vel[1],
                  env.jet_vel[2], env.jet_line[1][1], f.jett_size, set.winlen, win_rate})
    if (!std::isfinite(v)) return false;
  return true;
}

class Lines : public ::testing::Test {
protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(&pln[0], 0, sizeof pln[0]);
    memset(flt, 0, sizeof flt);
    memset(&env, 0, sizeof env);
    memset(&atm, 0, sizeof atm);
    flight_driver::quiet_world();
    atm.rho = 1.1f;
    atm.g = 9.79f;
    mnw.prd = 0.01f;
    win_rate = 20;
    btime1 = btime2 = btime3 = 0;
    clear_sums();
  }
};

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

TEST_F(Lines, LengthAndAngleBelowTheHorizon)
{
  struct Case {
    Vec p0, p1;
    float len, ang;   // m, degrees below the horizontal
  } cases[] = {
      // 3-4-12: 13 m long, 4 m down over a horizontal run of sqrt(153)
      {{1, 7, -2}, {4, 3, 10}, 13.0f, 17.9202f},
      {{1, 7, -2}, {-2, 11, -14}, 13.0f, -17.9202f},
      {{5, 0, 5}, {5, -30, 5}, 30.0f, 90.0f},    // straight down
      {{5, 0, 5}, {5, 30, 5}, 30.0f, -90.0f},    // straight up
      {{5, 2, 5}, {5, 2, 5}, 0.0f, 0.0f},        // no length at all
  };
  for (const Case& c : cases) {
    float dx, dy, dz, len, ang;
    line_getlenang((float)c.p0.x, (float)c.p1.x, (float)c.p0.y, (float)c.p1.y, (float)c.p0.z,
                   (float)c.p1.z, &dx, &dy, &dz, &len, &ang);
    EXPECT_FLOAT_EQ(dx, (float)(c.p1.x - c.p0.x));
    EXPECT_FLOAT_EQ(dy, (float)(c.p1.y - c.p0.y));
    EXPECT_FLOAT_EQ(dz, (float)(c.p1.z - c.p0.z));
    EXPECT_NEAR(len, c.len, 1e-4f);
    EXPECT_NEAR(ang, c.ang, 1e-3f);
  }
}

TEST_F(Lines, PullAtTheHookActsAlongTheLineWithItsMoments)
{
  // Pitched 7, heading 130, banked -22: the pull of 1500 N towards
  // (3, -4, 12) (13 m away) split onto the body axes, applied at a hook
  // 0.3 m right, 0.45 m down and 2.2 m ahead of the centre of gravity.
  set_attitude(7, 130, -22);
  const Axes ax = body_axes(7, 130, -22);
  const Vec pull = {1500 * 3 / 13.0, 1500 * -4 / 13.0, 1500 * 12 / 13.0};
  float side, normal, axial;
  line_getforces(1500, 13, 0.3f, -0.45f, -2.2f, 3, -4, 12, &side, &normal, &axial);
  EXPECT_NEAR(side, dot(pull, ax.right), 0.05);
  EXPECT_NEAR(normal, dot(pull, ax.up), 0.05);
  EXPECT_NEAR(axial, dot(pull, ax.aft), 0.05);
  const flit_struct& f = flt[0];
  EXPECT_FLOAT_EQ(f.fside_prop, side);
  EXPECT_FLOAT_EQ(f.fnrml_prop, normal);
  EXPECT_FLOAT_EQ(f.faxil_prop, axial);
  // r x F about the body axes; pitch (M) is about the right axis, roll (L)
  // and yaw (N) are counted about the forward and down axes.
  const Vec r = {0.3, -0.45, -2.2}, F = {side, normal, axial};
  const Vec m = cross(r, F);
  EXPECT_NEAR(f.M, m.x, 0.05);
  EXPECT_NEAR(f.N, -m.y, 0.05);
  EXPECT_NEAR(f.L, -m.z, 0.05);

  // A line shorter than a metre pulls as one of a metre.
  clear_sums();
  line_getforces(1500, 0.25f, 0, 0, 0, 0.06f, -0.08f, 0.24f, &side, &normal, &axial);
  const Vec pull2 = {1500 * 0.06, 1500 * -0.08, 1500 * 0.24};
  EXPECT_NEAR(axial, dot(pull2, ax.aft), 0.05);
  EXPECT_NEAR(normal, dot(pull2, ax.up), 0.05);
}

// ---------------------------------------------------------------------------
// Tow rope and winch cable
// ---------------------------------------------------------------------------

TEST_F(Lines, TowRopePullsAlongItselfFromItsStretchAndHoldsAMinimumWhenSlack)
{
  // A 612 kg glider at 27 m/s behind a tow plane at 25 m/s, pitched 4,
  // heading 35, banked 9; hook 0.4 m down, 3.1 m ahead.
  pln[0].tow_hook_Y = -0.4f;
  pln[0].tow_hook_Z = -3.1f;
  flit_struct& f = flt[0];
  f.m_total = 612;
  f.v = 27;
  flt[1].v = 25;
  set.tow_inprog = 1;
  set_attitude(4, 35, 9);
  const Axes ax = body_axes(4, 35, 9);
  struct Case {
    Vec to;           // tow plane's end relative to the hook
    double len;       // m
    double tension;   // N
  } cases[] = {
      // sqrt(30^2 + 8^2 + 58^2) = 65.788 m: stretch 15.788 - 2 = 13.788 m
      {{30, 8, -58}, 65.7875, 612 * 13.7875},
      // 45 m of rope: slack, one newton per kilogram
      {{-27, 0, -36}, 45.0, 612.0},
  };
  for (const Case& c : cases) {
    clear_sums();
    const Vec hook = {10, 500, 20};
    put_line(env.tow_line, hook, {hook.x + c.to.x, hook.y + c.to.y, hook.z + c.to.z});
    flt_lines();
    const Vec F = {c.tension * c.to.x / c.len, c.tension * c.to.y / c.len,
                   c.tension * c.to.z / c.len};
    const double side = dot(F, ax.right), normal = dot(F, ax.up), axial = dot(F, ax.aft);
    EXPECT_NEAR(f.fside_prop, side, 0.3);
    EXPECT_NEAR(f.fnrml_prop, normal, 0.3);
    EXPECT_NEAR(f.faxil_prop, axial, 0.3);
    EXPECT_NEAR(env.tow_line_alph, atan(normal / axial) / kDeg, 0.01);
    EXPECT_NEAR(env.tow_line_beta, atan(side / axial) / kDeg, 0.01);
  }
}

TEST_F(Lines, WinchReelsInSlowsOnASteepCableAndLetsGoAboveSixtyDegrees)
{
  // Winch 380 m ahead horizontally, the cable at 30, 50 and 65 degrees
  // below the glider; 400 m of cable paid out, 35 m/s, reel-in at 20 m/s.
  pln[0].win_hook_Y = -0.6f;
  pln[0].win_hook_Z = -0.2f;
  flit_struct& f = flt[0];
  f.m_total = 455;
  f.v = 35;
  set_attitude(12, 300, -5);
  struct Case {
    float ang, len;   // degrees, m (380 / cos ang)
    float rate;       // reel-in speed after the sub-step
    int in_progress;
  } cases[] = {
      {30, 438.786f, 30, 1},
      {50, 591.170f, 15, 1},
      {65, 899.163f, 15, 0},
  };
  for (const Case& c : cases) {
    clear_sums();
    set.win_inprog = 1;
    set.winlen = 400;
    win_rate = 20;
    const double a = c.ang * kDeg;
    // north-west of the winch, which lies at heading 300 from the glider
    const Vec hook = {-200, 600, 80};
    const Vec dir = {sin(300 * kDeg) * cos(a), -sin(a), -cos(300 * kDeg) * cos(a)};
    put_line(env.tow_line, hook,
             {hook.x + dir.x * c.len, hook.y + dir.y * c.len, hook.z + dir.z * c.len});
    flt_lines();
    // stretch: (len - 400) - (35 - 20 * 0.01)
    const double T = 455 * ((c.len - 400) - (35 - 0.2));
    const double pulled = sqrt((double)f.fside_prop * f.fside_prop +
                               (double)f.fnrml_prop * f.fnrml_prop +
                               (double)f.faxil_prop * f.faxil_prop);
    EXPECT_NEAR(pulled, T, 2e-5 * T) << c.ang;
    EXPECT_NEAR(set.winlen, 400 - 20 * 0.01f, 1e-4f) << c.ang;
    EXPECT_EQ(win_rate, c.rate) << c.ang;
    EXPECT_EQ(set.win_inprog, c.in_progress) << c.ang;
  }
}

// ---------------------------------------------------------------------------
// Slung load
// ---------------------------------------------------------------------------

class Sling : public Lines {
protected:
  void SetUp() override
  {
    Lines::SetUp();
    acft_struct& a = pln[0];
    a.jett_is_slung = 1;
    a.jett_xyz[0] = 0.2f;
    a.jett_xyz[1] = -1.1f;
    a.jett_xyz[2] = 0.7f;
    flit_struct& f = flt[0];
    f.m_jettison = 2000 * con.lbstokgs;   // 907.18 kg
    f.jett_len = 12;
    f.m_total = 3100;
  }
};

TEST_F(Sling, TwoThousandPoundLoadHangsBelowAHeldAircraftAtItsStretchedLength)
{
  // The aircraft hovers, held still at pitch 3, heading 70, bank -2; the
  // load is let go from rest at the line's unstretched length, straight
  // below the hook.  The line's stiffness is four weights per metre, so the
  // load settles 0.25 m lower (one weight) and bobs between 0 and 0.5 m of
  // stretch, the upper turn exactly at the two-weight limit, once every
  // 2 pi / sqrt(4 g) = 1.004 s.  Over whole bobs the hook carries the
  // load's weight straight down.
  flit_struct& f = flt[0];
  f.double_x = 300;
  f.double_y = 80;
  f.double_z = -450;
  f.x = 300;
  f.y = 80;
  f.z = -450;
  set_attitude(3, 70, -2);
  const float W = f.m_jettison * con.g;
  integ_line_ends(0);   // the hook's place; the load hangs below the aircraft
  for (int k = 0; k < 3; k++) env.jet_line[1][k] = env.jet_line[0][k];
  env.jet_line[1][1] -= f.jett_len;

  const float frame = 0.02f;
  const int frames = 1004;   // twenty bobs
  double depth_sum = 0, pull_up_sum = 0, max_stretch = 0;
  int counted = 0;
  for (int n = 0; n < frames * 2; n++) {
    mnw.prd = frame / 2;
    for (int pass = 0; pass < 2; pass++) {
      clear_sums();
      flt_lines();
      float e, u, s;
      lcl_to_wrl(f.fside_prop, f.fnrml_prop, f.faxil_prop, &e, &u, &s, 0);
      if (n >= frames) pull_up_sum += u;
    }
    mnw.prd = frame;
    integ_line_ends(0);
    ASSERT_TRUE(finite_state()) << n;
    const double depth = env.jet_line[0][1] - env.jet_line[1][1];
    max_stretch = fmax(max_stretch, depth - f.jett_len);
    if (n >= frames) {
      depth_sum += depth;
      counted++;
      EXPECT_NEAR(env.jet_line[1][0], env.jet_line[0][0], 1e-3f);
      EXPECT_NEAR(env.jet_line[1][2], env.jet_line[0][2], 1e-3f);
    }
  }
  EXPECT_NEAR(depth_sum / counted, f.jett_len + 0.25, 0.005);
  EXPECT_NEAR(max_stretch, 0.5, 0.01);
  EXPECT_NEAR(pull_up_sum / (2 * counted), -W, 0.005 * W);
  EXPECT_NEAR(f.jett_size, sqrtf(1.5f), 1e-5f);
}

TEST_F(Sling, TensionRunsFromOneNewtonToTwiceTheLoadsWeight)
{
  flit_struct& f = flt[0];
  set_attitude(-4, 15, 11);
  const float W = f.m_jettison * con.g;
  struct Case {
    float below;   // m, load straight below the hook
    float tension;
  } cases[] = {
      {12.0f, 1.0f},            // exactly at its length
      {11.0f, 1.0f},            // slack
      {12.1f, 0.4f * W},        // stretched 0.1 m: four weights per metre
      {13.0f, 2.0f * W},        // far beyond: held at two weights
  };
  for (const Case& c : cases) {
    clear_sums();
    put_line(env.jet_line, {50, 200, 50}, {50, 200 - c.below, 50});
    env.jet_vel[0] = env.jet_vel[1] = env.jet_vel[2] = 0;
    flt_lines();
    float e, u, s;
    lcl_to_wrl(f.fside_prop, f.fnrml_prop, f.faxil_prop, &e, &u, &s, 0);
    EXPECT_NEAR(-u, c.tension, 2e-4f * c.tension + 1e-3f) << c.below;
    // the load is pulled up by the same tension and pulled down by gravity
    EXPECT_NEAR(env.jet_vel[1], (c.tension / f.m_jettison - atm.g) * mnw.prd, 1e-5f) << c.below;
  }
}

TEST_F(Sling, LoadOnTheGroundStopsFallingAndSlidesWithFriction)
{
  // The aircraft 10 m over ground at 40 m, the load (0.61 m half edge)
  // sunk to 40.2 m on a slack 30 m line: it is put on the surface, stops
  // falling and slides; friction is one g above 1 m/s and in proportion
  // below, the air drag 0.5 rho A v|v| on an edge of sqrt(1.5) m.
  flit_struct& f = flt[0];
  set_attitude(2, 250, 0);
  f.jett_len = 30;
  env.local_y_cg = 40;
  const float m = f.m_jettison, A = 1.5f, half = sqrtf(1.5f) / 2;
  struct Case {
    float vx, vz;
  } cases[] = {{3.0f, -0.5f}, {-0.4f, 2.0f}};
  for (const Case& c : cases) {
    clear_sums();
    put_line(env.jet_line, {0, 50, 0}, {0.5, 40.2, -0.3});
    env.jet_vel[0] = c.vx;
    env.jet_vel[1] = -3;
    env.jet_vel[2] = c.vz;
    flt_lines();
    const float len = sqrtf(0.25f + 9.8f * 9.8f + 0.09f);
    const float ax = (-0.5f / len - 0.5f * atm.rho * A * c.vx * fabsf(c.vx)) / m -
                     atm.g * fminf(fabsf(c.vx), 1) * (c.vx > 0 ? 1 : -1);
    const float az = (0.3f / len - 0.5f * atm.rho * A * c.vz * fabsf(c.vz)) / m -
                     atm.g * fminf(fabsf(c.vz), 1) * (c.vz > 0 ? 1 : -1);
    EXPECT_NEAR(env.jet_line[1][1], 40 + half, 1e-4f);
    EXPECT_EQ(env.jet_vel[1], 0.0f);
    EXPECT_NEAR(env.jet_vel[0], c.vx + ax * mnw.prd, 1e-5f);
    EXPECT_NEAR(env.jet_vel[2], c.vz + az * mnw.prd, 1e-5f);
  }
}

// ---------------------------------------------------------------------------
// Degenerate geometry
// ---------------------------------------------------------------------------

TEST_F(Sling, VerticalAndZeroLengthLinesLeaveTheStateFinite)
{
  flit_struct& f = flt[0];
  pln[0].tow_hook_Z = -2;
  pln[0].win_hook_Z = -0.5f;
  f.v = 20;
  flt[1].v = 20;
  set_attitude(5, 80, -3);
  struct Case {
    int tow, winch;
    Vec tow_to;     // far end of the tow or winch line from the hook
    Vec load_at;    // load from the sling hook
  } cases[] = {
      {1, 0, {0, 70, 0}, {0, -14, 0}},    // tow plane straight above, load straight below
      {0, 1, {0, -300, 0}, {0, 0, 0}},    // winch straight below, load at the hook
      {1, 0, {0, 0, 0}, {0, 0, 0}},       // both lines of no length
      {1, 1, {0, 0, 0}, {0, 5, 0}},       // both lines on, load above the hook
  };
  for (const Case& c : cases) {
    clear_sums();
    set.tow_inprog = c.tow;
    set.win_inprog = c.winch;
    set.winlen = 250;
    const Vec hook = {7, 400, -9};
    put_line(env.tow_line, hook,
             {hook.x + c.tow_to.x, hook.y + c.tow_to.y, hook.z + c.tow_to.z});
    put_line(env.jet_line, hook,
             {hook.x + c.load_at.x, hook.y + c.load_at.y, hook.z + c.load_at.z});
    env.jet_vel[0] = env.jet_vel[1] = env.jet_vel[2] = 0;
    flt_lines();
    flt_tow_buffet();
    EXPECT_TRUE(finite_state()) << c.tow_to.y << " " << c.load_at.y;
  }
  // A winch straight below stands 90 degrees down: the cable is let go.
  EXPECT_EQ(set.win_inprog, 1);   // the last case: the cable had no length
  clear_sums();
  set.tow_inprog = 0;
  set.win_inprog = 1;
  put_line(env.tow_line, {7, 400, -9}, {7, 100, -9});
  flt_lines();
  EXPECT_EQ(set.win_inprog, 0);
  EXPECT_TRUE(finite_state());
}

// ---------------------------------------------------------------------------
// Wake buffet
// ---------------------------------------------------------------------------

TEST_F(Lines, WakeBuffetShakesOnlyInsideTheConeBehindTheTowPlaneAndAirborne)
{
  // The tow plane pitched 2, heading 1; the glider pitched 3.5 and heading
  // 358.5 (across north): the line seen at alpha -1 and beta 1.5 puts it
  // 0.5 and 1 degree off the wake's axis.
  flit_struct& f = flt[0];
  set.tow_inprog = 1;
  flt[1].the = 2;
  flt[1].psi = 1;
  f.the = 3.5f;
  f.psi = 358.5f;
  env.tow_line_alph = 1;   // 1 - 3.5 + 2 = -0.5
  env.tow_line_beta = 1.5f;   // -1.5 - 358.5 + 1 = -359 = 1 degree across north
  struct Case {
    int onground;
    float alph;   // line elevation
    bool shakes;
  } cases[] = {{0, 1, true}, {1, 1, false}, {0, 5.6f, false}, {0, -2.4f, true}};
  for (const Case& c : cases) {
    f.onground_all = c.onground;
    env.tow_line_alph = c.alph;
    f.Pdot = 11;
    f.Qdot = -7;
    f.Rdot = 3;
    btime1 = 0.2f;
    btime2 = 6.28f;   // runs past 2 pi and comes back
    btime3 = 3;
    plat_srand15(4242);
    int u[6];
    for (int& k : u) k = plat_rand15();
    const int next = plat_rand15();
    plat_srand15(4242);
    flt_tow_buffet();
    if (!c.shakes) {
      EXPECT_EQ(f.Pdot, 11.0f);
      EXPECT_EQ(f.Qdot, -7.0f);
      EXPECT_EQ(f.Rdot, 3.0f);
      EXPECT_EQ(btime1, 0.2f);
      continue;
    }
    // six draws of the suite's generator, two per axis
    EXPECT_EQ(plat_rand15(), next);
    const float prd = mnw.prd, pi2 = 6.2831853f;
    const float p1 = 0.2f + prd * (1 + 3 * u[0] / 32767.0f);
    float p2 = 6.28f + prd * (1 + 3 * u[2] / 32767.0f);
    if (p2 > pi2) p2 -= pi2;
    const float p3 = 3 + prd * (1 + 3 * u[4] / 32767.0f);
    EXPECT_NEAR(btime1, p1, 1e-5f);
    EXPECT_NEAR(btime2, p2, 1e-5f);
    EXPECT_LT(btime2, 0.05f);
    EXPECT_NEAR(btime3, p3, 1e-5f);
    EXPECT_NEAR(f.Pdot, 11 + sinf(10 * p1) * (50 + 50 * u[1] / 32767.0f), 1e-3f);
    EXPECT_NEAR(f.Qdot, -7 + sinf(10 * p2) * (50 + 50 * u[3] / 32767.0f), 1e-3f);
    EXPECT_NEAR(f.Rdot, 3 + sinf(10 * p3) * (50 + 50 * u[5] / 32767.0f), 1e-3f);
  }
}

}  // namespace
