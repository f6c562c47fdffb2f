// Propellers and rotors by blade elements: one disc laid out as the build-up
// leaves it (metres, kilograms), its blade sections given plain tables so
// every force can be worked by hand here, flown one sub-step at a time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "FLTCALC.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PROPEL.h"
#include "terrain_fakes.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;

// The section tables: lift slope 0.1 per degree up to 12 degrees, falling
// to nothing at 24; drag 0.01 + 0.0002 alpha^2 to 20 degrees, then rising
// linearly to 1.09 at 90 (a plate across the flow).
double table_cl(double al)
{
  const double a = fabs(al), s = (al < 0) ? -1 : 1;
  if (a <= 12) return 0.1 * al;
  if (a <= 24) return s * (1.2 - 0.1 * (a - 12));
  return 0;
}
double table_cd(double al)
{
  const double a = fabs(al);
  if (a <= 20) return 0.01 + 0.0002 * a * a;
  if (a <= 90) return 0.09 + (a - 20) / 70;
  return 1.09;
}
double row_angle(int n)
{
  if (n <= 160) return -180 + n;
  if (n <= 560) return -20 + (n - 160) * 0.1;
  return 20 + (n - 560);
}

// A disc of one blade design: `els` elements of length L, chords and twist
// per element, B blades, as the build-up leaves a propeller.
struct Disc {
  int p = 0;
  int els = 2;
  float L = 0.6f;
  float chord[ACF_ELEMS] = {0.15f, 0.1f, 0.08f};
  float twist[ACF_ELEMS] = {4, 1, 0};
  float blades = 3;
};

class Blades : public ::testing::Test {
 protected:
  fs::path dir;
  FILE* saved_cyc = nullptr;

  void SetUp() override
  {
    KL_init_constants();
    dir = fs::temp_directory_path() /
          ("blades_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    saved_cyc = cyc;
    cyc = fopen((dir / "Aerovant.out").c_str(), "w");
    memset(&pln[0], 0, sizeof pln[0]);
    memset(&flt[0], 0, sizeof flt[0]);
    memset(&afl[0], 0, sizeof afl[0]);
    memset(&env, 0, sizeof env);
    for (int i = 0; i < ACF_PARTS; i++) snprintf(partname[i], KL_STR, "part %d", i);
    set.cycout = 0;
    mnw.prd = 0.01f;
    mnw.elapsed_time = 100;
    atm.rho = 1.2f;
    atm.a = 340;
    terrain_fake::install_flat(0);
    flt[0].y = 500;
    flt[0].costhe = flt[0].cospsi = flt[0].cosphi = 1;
    flt[0].cosalph = flt[0].cosbeta = 1;
  }
  void TearDown() override
  {
    terrain_fake::remove();
    if (cyc) fclose(cyc);
    cyc = saved_cyc;
    set.cycout = 0;
    fs::remove_all(dir);
  }

  std::string dump_of(int p)
  {
    fclose(cyc);
    cyc = fopen((dir / "Aerovant.out").c_str(), "w");
    set.cycout = 1;
    aprop(p);
    set.cycout = 0;
    fflush(cyc);
    return slurp(dir / "Aerovant.out");
  }

  // A value the dump printed right after `label` (the n-th such line).
  static double dumped(const std::string& text, const std::string& label, int nth = 0)
  {
    size_t at = std::string::npos, from = 0;
    for (int i = 0; i <= nth; i++) {
      at = text.find(label, from);
      if (at == std::string::npos) return NAN;
      from = at + 1;
    }
    return strtod(text.c_str() + at + label.size(), nullptr);
  }

  // Lays out disc d at thrust point d.p; `kind` 0 aeroplane, 1 helicopter.
  void lay_out(const Disc& d, int kind = 0, int en_type = 0)
  {
    acft_struct& a = pln[0];
    flit_struct& f = flt[0];
    const int p = d.p;
    a.ac_type = kind;
    a.num_engines = a.num_thrustpoints = (kind == 0) ? std::max(a.num_thrustpoints, p + 1) : 2;
    a.en_type[p] = en_type;
    a.prop_type[p] = 1;
    a.prop_dir[p] = 1;
    a.num_blades[p] = d.blades;
    a.els[p] = d.els;
    a.element_len[p] = d.L;
    a.semilen_SEG[p] = d.L * d.els;
    a.part_eq[p] = 1;
    double r_in = 0;
    for (int e = 0; e < d.els; e++) {
      a.s[p][e] = d.L * d.chord[e];
      a.mac[p][e] = d.chord[e];
      a.anginc[p][e] = d.twist[e];
      const double r_out = r_in + d.L;
      a.ringarea[p][e] = (float)(kPi * (r_out * r_out - r_in * r_in));
      r_in = r_out;
    }
    a.discarea[p] = (float)(kPi * r_in * r_in);
    a.prop_mass[p] = 6;
    a.miprop_rpm[p] = 2.5f;
    a.AR[p] = 8;
    a.e[p] = 0;   // no induced drag of its own: the induced flow is the disc's
    a.al_D_al0[p] = a.cl_D_cl0[p] = a.cm_D_cm0[p] = 1;
    a.alpha_max[p] = 90;
    for (char* n : {a.Rafl0[p], a.Rafl1[p], a.Tafl0[p], a.Tafl1[p]}) snprintf(n, ACF_NAME_LEN, "plain");

    airf_struct& t = afl[0];
    for (int r = 0; r < 2; r++)
      for (int j = 0; j < 2; j++) {
        t.re_num[p][r][j] = 1;
        t.t_rat[p][r][j] = 0.1f;
        t.mach_div[p][r][j] = 0.95f;
        t.clM[p][r][j] = 0.1f;
        t.clB[p][r][j] = 0;
        for (int n = 0; n < 721; n++) {
          t.cl[p][r][j][n] = (float)table_cl(row_angle(n));
          t.cd[p][r][j][n] = (float)table_cd(row_angle(n));
          t.cm[p][r][j][n] = 0;
        }
      }
    f.CL_grndeffect[p] = f.CD_grndeffect[p] = 1;
    for (int k = 0; k < ACF_BLADE_POS; k++) f.Q_centroid_MULT[p][k] = 1;
    f.POINT_tacrad[p] = 150;
    f.POINT_pitch_deg[p] = 6;
  }

  // A helicopter's main rotor: horizontal, cyclic, flapping hinges.
  void main_rotor(Disc d)
  {
    d.els = 2;
    d.L = 2;
    d.chord[0] = 0.3f;
    d.chord[1] = 0.22f;
    d.twist[0] = 2;
    d.twist[1] = -1;
    lay_out(d, 1, 2);
    acft_struct& a = pln[0];
    a.prop_type[0] = 3;
    a.vertcant[0] = 90;
    flt[0].vertcant[0] = 90;
    a.cyclic_elev = 5;
    a.cyclic_ailn = 4;
    a.prop_mass[0] = 90;
    a.miprop_rpm[0] = 240;
    flt[0].POINT_tacrad[0] = 40;
    flt[0].POINT_pitch_deg[0] = 7;
    flt[0].POINT_XYZ[0][1] = 1.2f;
  }
};

// Thrust (N) and drag torque (N m) of one sub-step of a blade design in an
// axial flow V with no induced flow yet, worked from the section tables:
// every blade position sees the same air.
void hand_thrust_torque(const Disc& d, float omega, float pitch, float V, double* T, double* Q)
{
  *T = *Q = 0;
  for (int e = 0; e < d.els; e++) {
    const double r = (e + 0.5) * d.L;
    const double Vt = omega * r, W2 = Vt * Vt + (double)V * V, W = sqrt(W2);
    const double phi = atan2((double)V, Vt) / kDeg;
    const double al = pitch + d.twist[e] - phi;
    const double M = W / 340, pg = 1 / sqrt(1 - M * M);
    const double cl = table_cl(al) * pg, cd = table_cd(al);
    const double dl = -phi * kDeg;
    const double qS = 0.5 * 1.2 * W2 * d.L * d.chord[e];
    const double n = (cl * cos(dl) + cd * sin(dl)) * qS;
    const double t = (cd * cos(dl) - cl * sin(dl)) * qS;
    *T += n * d.blades;
    *Q += t * d.blades * r;
  }
}

// ---------------------------------------------------------------------------
// Thrust and torque
// ---------------------------------------------------------------------------

// A propeller at rest in still air with no wash behind it gives nothing at
// all; started with a wash it was left, its stopped blades only brake that
// air, so the induced flow decays toward nothing at the sub-step's rate.
TEST_F(Blades, AtRestInStillAirGivesNothingAndItsWashDecays)
{
  Disc d;
  lay_out(d);
  flit_struct& f = flt[0];
  f.POINT_tacrad[0] = 0;
  aprop(0);
  for (float v : {f.POINT_thrust[0], f.POINT_drag_TRQ[0], f.faxil_prop, f.fside_prop, f.fnrml_prop,
                  f.L, f.M, f.N, f.DVinc[0], f.ringDVinc[0][0], f.ringDVinc[0][1]})
    EXPECT_EQ(v, 0.0f);

  f.ringDVinc[0][0] = 3;
  f.ringDVinc[0][1] = 5;
  f.DVinc[0] = 4;
  aprop(0);
  // Ring 0 sees its wash at the disc, 1.5 x 3 / 2 m/s straight through; the
  // stopped blade (alpha 6 + 4 - 90) is a plate with drag 0.09 + 60/70.
  const double h = 1.5 * 3 / 2;
  const double drag = (0.09 + 60.0 / 70) * 0.5 * 1.2 * h * h * 0.6 * 0.15;
  const double T0 = -drag * 3;   // all three blades, held back by the air they stop
  const double ring0 = T0 / (kPi * 0.36 * 1.2 * 3) * 0.01 + 0.99 * 3;
  EXPECT_NEAR(f.ringDVinc[0][0], ring0, 1e-4);
  EXPECT_LT(f.ringDVinc[0][0], 0.99f * 3);
  EXPECT_NEAR(f.POINT_drag_TRQ[0], 0, 1e-3);
  for (int n = 0; n < 2000; n++) aprop(0);
  EXPECT_LT(fabsf(f.ringDVinc[0][0]), 0.01f);
  EXPECT_LT(fabsf(f.ringDVinc[0][1]), 0.01f);
  EXPECT_LT(fabsf(f.DVinc[0]), 0.01f);
  EXPECT_EQ(f.fail_stat[42], 0);
}

// At a fixed speed the first sub-step's thrust and torque are the blade
// sums worked by hand; once the wash has settled both fall as the forward
// speed rises.
TEST_F(Blades, ThrustAndTorqueFallAsForwardSpeedRises)
{
  Disc d;
  float last_T = 1e9f, last_Q = 1e9f;
  for (float V : {0.0f, 10.0f, 20.0f, 35.0f, 50.0f}) {
    memset(&flt[0], 0, sizeof flt[0]);
    flt[0].y = 500;
    flt[0].costhe = flt[0].cospsi = flt[0].cosphi = 1;
    lay_out(d);
    flt[0].vz_air_on_acf = V;
    flt[0].av = V;
    aprop(0);
    double T, Q;
    hand_thrust_torque(d, 150, 6, V, &T, &Q);
    EXPECT_NEAR(flt[0].POINT_thrust[0], T, 1e-4 * fabs(T) + 0.01) << V;
    EXPECT_NEAR(flt[0].POINT_drag_TRQ[0], Q, 1e-4 * fabs(Q) + 0.01) << V;
    EXPECT_NEAR(flt[0].faxil_prop, -T, 1e-4 * fabs(T) + 0.01) << V;   // thrust acts forward
    EXPECT_NEAR(flt[0].force_XYZ[0][0][2], -T, 1e-4 * fabs(T) + 0.01) << V;
    EXPECT_NEAR(flt[0].fside_prop, 0, 1e-3) << V;   // axial flow: the in-plane drags cancel

    for (int n = 0; n < 1500; n++) aprop(0);
    const float Ts = flt[0].POINT_thrust[0], Qs = flt[0].POINT_drag_TRQ[0];
    EXPECT_LT(Ts, last_T) << V;
    EXPECT_LT(Qs, last_Q) << V;
    last_T = Ts;
    last_Q = Qs;
    if (V == 0) {
      EXPECT_GT(Ts, 100.0f);
      EXPECT_GT(flt[0].DVinc[0], 1.0f);
    }
  }
}

// ---------------------------------------------------------------------------
// Induced flow factors
// ---------------------------------------------------------------------------

// The dirty-air factor by speed in axial flow, halved edgewise, gone in flow
// from behind; read back from the axial flow the blade saw.
TEST_F(Blades, DirtyAirFactorBySpeedAndFlowDirection)
{
  const float kt = 1 / con.msctokts;   // m/s per knot
  struct Case {
    const char* what;
    float Vx, Vy, Vz, DVinc;
    double want;
  } cases[] = {
      {"still", 0, 0, 0, 0, 1.5},
      {"10 kt", 0, 0, 10 * kt, 0, 1.5},
      {"15 kt", 0, 0, 15 * kt, 0, 1.5},
      {"17 kt", 0, 0, 17 * kt, 0, 1.4},
      {"20 kt", 0, 0, 20 * kt, 0, 1.25},
      {"34 kt", 0, 0, 34 * kt, 0, 1.15},
      {"55 kt", 0, 0, 55 * kt, 0, 1.0},
      {"90 kt", 0, 0, 90 * kt, 0, 1.0},
      {"edgewise 34 kt", 34 * kt, 0, 0, 0, 0.575},
      {"edgewise in its own wash", 34 * kt, 0, 0, 34 * kt, 1.15 * (0.5 * cos(kPi / 4) + 0.5)},
      {"from behind", 0, 0, -5, 0, 0},
      {"oblique 17 kt", 0, 12 * kt, 12 * kt, 0, (1.5 - 0.05 * (12 * sqrt(2.0) - 15)) * (0.5 * cos(kPi / 4) + 0.5)},
  };
  for (const Case& c : cases) {
    memset(&flt[0], 0, sizeof flt[0]);
    Disc d;
    lay_out(d);
    flit_struct& f = flt[0];
    f.vx_air_on_acf = c.Vx;
    f.vy_air_on_acf = c.Vy;
    f.vz_air_on_acf = c.Vz;
    f.DVinc[0] = c.DVinc;
    f.ringDVinc[0][0] = 4;
    aprop(0);
    // Position 1 (3 o'clock) of the clockwise disc meets V_y, position 0
    // V_x: take the one the cross-flow leaves alone.
    const int k = (c.Vx != 0) ? 1 : 0;
    const double Vt = 150 * 0.3 + ((k == 1) ? c.Vy : -c.Vx);
    const double Va = -tan(f.del_dir[0][0][k] * kDeg) * Vt;
    EXPECT_NEAR((Va - c.Vz) / (0.5 * 4), c.want, 2e-4) << c.what;
  }
}

// Settling with power: only a disc with cyclic, below 10 kt, descending
// into its wash at 0.9 to 2.1 times 0.6 of the wash increase; fully on from
// 1.1 to 1.9, where it triples the dirty-air factor and randomises the
// induced flow by twice its size.
TEST_F(Blades, SettlingWithPowerOnlyInItsBand)
{
  const float kt = 1 / con.msctokts;
  struct Case {
    const char* what;
    int cyclic;
    float descent, forward, DVinc;
    double D, u;
  } cases[] = {
      {"half", 1, 3, 0, 10, 1.5, 0},
      {"0.9", 1, 5.4f, 0, 10, 1.5, 0},
      {"1.0", 1, 6, 0, 10, 1.5 * 2, 1},
      {"1.5", 1, 9, 0, 10, 1.5 * 3, 2},
      {"1.9", 1, 11.4f, 0, 10, 0, 2},         // the wash reversed: no dirty air to triple
      {"2.0", 1, 12, 0, 10, 0, 1},
      {"2.2", 1, 13.2f, 0, 10, 0, 0},
      {"climbing", 1, -9, 0, 10, 1.5 - 0.05 * (9 / kt - 15), 0},   // 17.5 kt up through it
      {"12 kt forward", 1, 9, 12 * kt, 10, 1.5 * (0.5 * cos(atan2(12 * kt, 1.0)) + 0.5), 0},
      {"no cyclic", 0, 9, 0, 10, 1.5, 0},
  };
  for (const Case& c : cases) {
    memset(&flt[0], 0, sizeof flt[0]);
    main_rotor(Disc());
    if (!c.cyclic) pln[0].cyclic_elev = pln[0].cyclic_ailn = 0;
    flit_struct& f = flt[0];
    f.vy_air_on_acf = c.descent;    // air from below
    f.vz_air_on_acf = c.forward;    // across the level disc
    f.DVinc[0] = c.DVinc;
    const std::string text = dump_of(0);
    EXPECT_NEAR(dumped(text, "   Dirty air factor="), c.D, 1e-4) << c.what;
    EXPECT_NEAR(dumped(text, "   Randomization in propwash from settling with power="), c.u, 1e-4)
        << c.what;
  }
}

// Inside the vortex ring the induced flow each blade position sees is
// disturbed by the random ratios of the moment, one entry per position.
TEST_F(Blades, SettlingDisturbsEachPositionByTheRandomTable)
{
  main_rotor(Disc());
  flit_struct& f = flt[0];
  f.vy_air_on_acf = 9;
  f.DVinc[0] = 10;
  f.ringDVinc[0][0] = 6;
  mnw.elapsed_time = 123.3f;   // 2 t rounds to 247
  aprop(0);
  const double h = 4.5 * 6 / 2;   // tripled factor on the ring's wash
  for (int k = 0; k < 4; k++) {
    const double Va = -9 + h + h * 2 * rand_rat[247 + k];
    EXPECT_NEAR(sin(f.del_dir[0][0][k] * kDeg) * f.v_el[0][0][k], -Va, 1e-3) << k;
  }
}

// ---------------------------------------------------------------------------
// Cross-flow and the sense of rotation
// ---------------------------------------------------------------------------

// Reversing the sense of rotation and the side wind mirrors the disc:
// thrust, drag torque and the forces along the mirror plane stay, the side
// force, roll and yaw change sign; on a disc with cyclic the roll tilt
// mirrors too.  A cross-wind from the right speeds the blade on the side
// that meets it.
TEST_F(Blades, ReversingTheSenseMirrorsInPlaneForceAndTorque)
{
  struct Case {
    const char* what;
    int rotor;
  } cases[] = {{"propeller", 0}, {"main rotor", 1}};
  for (const Case& c : cases) {
    flit_struct out[2];
    for (int s = 0; s < 2; s++) {
      memset(&flt[0], 0, sizeof flt[0]);
      flt[0].y = 500;
      Disc d;
      if (c.rotor) {
        main_rotor(d);
        // The tilt carries a small steady bias from the blade mass that
        // takes no part in the mirror: blades without mass leave it out.
        pln[0].prop_mass[0] = 0;
        flt[0].vz_air_on_acf = 22;   // forward flight across the disc
        flt[0].vy_air_on_acf = -3;   // and down through it
      } else {
        lay_out(d);
        flt[0].POINT_XYZ[0][1] = 0.4f;
        flt[0].POINT_XYZ[0][2] = -2.5f;
        flt[0].vz_air_on_acf = 30;
        flt[0].vy_air_on_acf = 6;   // from below: one side's blades bite harder
      }
      pln[0].prop_dir[0] = s ? -1.0f : 1.0f;
      flt[0].vx_air_on_acf = s ? -5.0f : 5.0f;
      aprop(0);
      out[s] = flt[0];
    }
    const flit_struct &cw = out[0], &ccw = out[1];
    auto same = [&](float a, float b, const char* n) {
      EXPECT_NEAR(a, b, 1e-4f * fabsf(a) + 1e-3f) << c.what << " " << n;
    };
    same(cw.POINT_thrust[0], ccw.POINT_thrust[0], "thrust");
    same(cw.POINT_drag_TRQ[0], ccw.POINT_drag_TRQ[0], "torque");
    same(cw.faxil_prop, ccw.faxil_prop, "axial");
    same(cw.fnrml_prop, ccw.fnrml_prop, "normal");
    same(cw.M, ccw.M, "pitch");
    same(cw.fside_prop, -ccw.fside_prop, "side");
    same(cw.L, -ccw.L, "roll");
    same(cw.N, -ccw.N, "yaw");
    EXPECT_GT(fabsf(cw.fside_prop), 1.0f) << c.what;   // the cross-flow gives a side force
    EXPECT_GT(fabsf(c.rotor ? cw.L : cw.N), 1.0f) << c.what;   // a level rotor rolls, a propeller yaws
    if (c.rotor) {
      same(cw.Q_rotor_rad[0], ccw.Q_rotor_rad[0], "pitch tilt rate");
      same(cw.R_rotor_rad[0], -ccw.R_rotor_rad[0], "roll tilt rate");
      same(cw.cyclic_ailn_disc_tilt[0], -ccw.cyclic_ailn_disc_tilt[0], "roll tilt");
      EXPECT_NE(cw.R_rotor_rad[0], 0.0f);
    }
  }

  // A cross-wind from the right: the clockwise blade at 12 o'clock moves
  // with it, the one at 6 o'clock against it; the other sense the reverse.
  for (float dir : {1.0f, -1.0f}) {
    memset(&flt[0], 0, sizeof flt[0]);
    flt[0].y = 500;
    Disc d;
    lay_out(d);
    pln[0].prop_dir[0] = dir;
    flt[0].vz_air_on_acf = 20;
    flt[0].vx_air_on_acf = 7;
    aprop(0);
    const double Vt = 150 * 0.9;
    EXPECT_NEAR(flt[0].v_el[0][1][0], sqrt(sqr(Vt - dir * 7) + 400), 1e-3) << dir;
    EXPECT_NEAR(flt[0].v_el[0][1][2], sqrt(sqr(Vt + dir * 7) + 400), 1e-3) << dir;
    EXPECT_NEAR(flt[0].v_el[0][1][1], sqrt(Vt * Vt + 400), 1e-3) << dir;
  }
}

// A lift fan feels no cross-flow, and no flow through it while the thrust
// line of engine 0 is not canted.
TEST_F(Blades, LiftFanIgnoresCrossFlowAndAxialFlowUntilTheThrustTilts)
{
  struct Case {
    float engine0_cant;
    double Va;
  } cases[] = {{0, 0}, {30, 12}};
  for (const Case& c : cases) {
    memset(&flt[0], 0, sizeof flt[0]);
    flt[0].y = 500;
    Disc d;
    d.p = 1;
    lay_out(d, 0, ENGN_LIFT_FAN);
    pln[0].vertcant[0] = c.engine0_cant;
    flt[0].vx_air_on_acf = 9;
    flt[0].vy_air_on_acf = -4;
    flt[0].vz_air_on_acf = 12;
    aprop(1);
    for (int k = 0; k < 4; k++) {
      EXPECT_NEAR(flt[0].v_el[1][0][k], sqrt(45.0 * 45.0 + c.Va * c.Va), 1e-3) << k;
      EXPECT_NEAR(flt[0].del_dir[1][0][k], -atan2(c.Va, 45.0) / kDeg, 1e-3) << k;
    }
    EXPECT_NEAR(flt[0].fside_prop, 0, 1e-3);
  }
}

// ---------------------------------------------------------------------------
// Moments
// ---------------------------------------------------------------------------

// Without cyclic the spinning disc resists being turned: a pitch rate
// gives a yaw couple by the sense of rotation, a yaw rate a pitch couple,
// each the rate times the angular momentum H omega (and the disc's own
// damping term).  The hub at the centre of gravity keeps the air the same.
TEST_F(Blades, FixedDiscGyroscopicCouples)
{
  struct Case {
    float dir, P, Q, R;
  } cases[] = {{1, 0, 0.2f, 0}, {-1, 0, 0.2f, 0}, {1, 0, 0, -0.15f}, {-1, 0.1f, 0.3f, 0.05f}};
  for (const Case& c : cases) {
    flit_struct base;
    for (int pass = 0; pass < 2; pass++) {
      memset(&flt[0], 0, sizeof flt[0]);
      flt[0].y = 500;
      Disc d;
      lay_out(d);
      pln[0].prop_dir[0] = c.dir;
      flt[0].vertcant[0] = 30;
      flt[0].vz_air_on_acf = 25;
      if (pass) {
        flt[0].Prad = c.P;
        flt[0].Qrad = c.Q;
        flt[0].Rrad = c.R;
      }
      aprop(0);
      if (!pass) base = flt[0];
    }
    // Aft axis of a thrust line canted 30 degrees up: (0, -sin 30, cos 30).
    const double Hw = 2.5 * 150, s30 = 0.5, c30 = sqrt(3.0) / 2;
    const double g1 = c.P * Hw * s30, g2 = c.Q * Hw * 1.0, g3 = c.R * Hw * c30;
    EXPECT_NEAR(flt[0].L - base.L, -g1 + c.dir * g2 * s30, 1e-3);
    EXPECT_NEAR(flt[0].M - base.M, -g2 - c.dir * g3, 1e-3);
    EXPECT_NEAR(flt[0].N - base.N, -g3 + c.dir * g2 * c30, 1e-3);
    EXPECT_NEAR(flt[0].POINT_thrust[0], base.POINT_thrust[0], 1e-3);
  }
}

// In forward flight the advancing blade lifts more; a disc with cyclic
// answers a quarter turn later, at the front, so it tilts back whichever
// way it turns, and no faster than it can precess: M / (H omega).
TEST_F(Blades, ForwardFlightTiltsTheDiscBackAtItsPrecessionRate)
{
  for (float dir : {1.0f, -1.0f}) {
    memset(&flt[0], 0, sizeof flt[0]);
    flt[0].y = 500;
    main_rotor(Disc());
    pln[0].prop_dir[0] = dir;
    mnw.prd = 0.05f;   // a long step: the precession limit holds the rate
    flt[0].vz_air_on_acf = 20;
    flt[0].vy_air_on_acf = -2;
    const std::string text = dump_of(0);
    const double Mp = dumped(text, "   pitch-moment of prop on aircraft, as seen looking along axis of prop from behind: ");
    const double My = dumped(text, "   yaw  -moment of prop on aircraft, as seen looking along axis of prop from behind: ");
    EXPECT_GT(Mp, 50.0) << dir;
    EXPECT_LT(fabs(My), 0.2 * Mp) << dir;
    EXPECT_NEAR(flt[0].Q_rotor_rad[0], Mp / (240.0 * 40), 2e-3 * Mp / (240.0 * 40) + 1e-6) << dir;
    EXPECT_NEAR(flt[0].cyclic_elev_disc_tilt[0], flt[0].Q_rotor_rad[0] / kDeg * 0.05, 1e-5) << dir;
    EXPECT_GT(flt[0].cyclic_elev_disc_tilt[0], 0.0f) << dir;
  }
}

// A disc with cyclic whose tilt stands beyond its stop passes the moment
// that pushes it further straight to the airframe, and none that pulls it
// back; the tilt ends at the stop.  The hub at the centre of gravity puts no
// moment of its own on the airframe.
TEST_F(Blades, CyclicDiscAtItsStopPassesTheMomentOn)
{
  for (float start : {20.0f, -20.0f}) {
    memset(&flt[0], 0, sizeof flt[0]);
    flt[0].y = 500;
    main_rotor(Disc());
    flt[0].POINT_XYZ[0][1] = 0;
    flt[0].vz_air_on_acf = 25;
    flt[0].vy_air_on_acf = -2;
    flt[0].cyclic_elev_disc_tilt[0] = start;
    flt[0].cyclic_ailn_disc_tilt[0] = start;
    const std::string text = dump_of(0);
    const std::string pitch = "   pitch-moment of prop on aircraft, as seen looking along axis of prop from behind: ";
    const std::string yaw = "   yaw  -moment of prop on aircraft, as seen looking along axis of prop from behind: ";
    const double Mp = dumped(text, pitch, 1), My = dumped(text, yaw, 1);
    ASSERT_GT(fabs(Mp), 1.0) << text;
    ASSERT_GT(fabs(My), 1.0);
    const flit_struct& f = flt[0];
    EXPECT_NEAR(f.M, (Mp * start > 0) ? Mp : 0.0, 0.01) << start;
    EXPECT_NEAR(f.L, (My * start > 0) ? My : 0.0, 0.01) << start;   // a level disc: roll
    EXPECT_NEAR(f.N, 0, 0.01) << start;
    EXPECT_FLOAT_EQ(f.cyclic_elev_disc_tilt[0], (start > 0) ? 10.0f : -10.0f);
    EXPECT_FLOAT_EQ(f.cyclic_ailn_disc_tilt[0], (start > 0) ? 8.0f : -8.0f);
  }
}

// Within its stops a tilted disc pulls the hub over through its flapping
// hinges: the blades' spin force at 0.7 of the tip radius, at the hinge
// offset, by the sine of each tilt.
TEST_F(Blades, FlappingHingesTurnTheTiltIntoMoments)
{
  flit_struct with[2];
  for (int pass = 0; pass < 2; pass++) {
    memset(&flt[0], 0, sizeof flt[0]);
    flt[0].y = 500;
    main_rotor(Disc());
    pln[0].flap_arm = pass ? 0.25f : 0;
    flt[0].vy_air_on_acf = -1;
    flt[0].cyclic_elev_disc_tilt[0] = 3;
    flt[0].cyclic_ailn_disc_tilt[0] = -2;
    aprop(0);
    with[pass] = flt[0];
  }
  const flit_struct& f = with[1];
  ASSERT_FLOAT_EQ(f.cyclic_elev_disc_tilt[0], with[0].cyclic_elev_disc_tilt[0]);
  const double F = 40.0 * 40 * 4 * 0.7071 * 90 * 0.7071 * 0.25;   // omega^2 R m, at the hinge
  EXPECT_NEAR(f.M - with[0].M, sin(f.cyclic_elev_disc_tilt[0] * kDeg) * F, 0.5);
  EXPECT_NEAR(f.L - with[0].L, sin(f.cyclic_ailn_disc_tilt[0] * kDeg) * F, 0.5);   // level disc
  EXPECT_NEAR(f.N - with[0].N, 0, 0.5);
  EXPECT_GT(fabsf(f.M - with[0].M), 300.0f);
}

// Blades with no mass and no inertia still leave every state finite.
TEST_F(Blades, MasslessRotorKeepsAFiniteState)
{
  main_rotor(Disc());
  pln[0].prop_mass[0] = 0;
  pln[0].miprop_rpm[0] = 0;
  flit_struct& f = flt[0];
  f.vz_air_on_acf = 15;
  f.vy_air_on_acf = 8;
  f.DVinc[0] = 10;
  f.Qrad = 0.1f;
  for (int n = 0; n < 500; n++) aprop(0);
  for (float v : {f.Q_rotor_rad[0], f.R_rotor_rad[0], f.cyclic_elev_disc_tilt[0],
                  f.cyclic_ailn_disc_tilt[0], f.POINT_cone_rad[0], f.DVinc[0], f.ringDVinc[0][1],
                  f.L, f.M, f.N, f.POINT_thrust[0], f.POINT_prop_eff[0]})
    EXPECT_TRUE(std::isfinite(v));
  EXPECT_LE(fabsf(f.cyclic_elev_disc_tilt[0]), 10.0f);
  // no spin force holds the blades out: the cone goes to its stop
  EXPECT_NEAR(fabsf(f.POINT_cone_rad[0]), 10 * kDeg * (1 - pow(0.99, 500)), 1e-5);
}

// ---------------------------------------------------------------------------
// Coning, efficiency and swirl
// ---------------------------------------------------------------------------

// A rotor's blades cone up by their lift against the spin force at half the
// blade, a lag of the sub-step; other kinds do not cone.
TEST_F(Blades, RotorBladesConeAndPropellersDoNot)
{
  Disc d;
  d.els = 3;
  main_rotor(d);
  acft_struct& a = pln[0];
  a.els[0] = 3;
  a.element_len[0] = 1.5f;
  a.bladesweep[0][1] = 30;
  a.s[0][2] = 0.3f;
  a.mac[0][2] = 0.2f;
  a.ringarea[0][2] = 1;
  flit_struct& f = flt[0];
  f.POINT_cone_rad[0] = 0.05f;
  aprop(0);
  // Half the blade is one and a half elements out: 1.5 + 0.75 cos 30.
  const double r_h = 1.5 + 0.75 * cos(30 * kDeg);
  const double cone = atan((f.POINT_thrust[0] - 90) / (40.0 * 40 * r_h * 90));
  ASSERT_GT(f.POINT_thrust[0], 1000.0f);
  EXPECT_NEAR(f.POINT_cone_rad[0], cone * 0.01 + 0.99 * 0.05, 1e-6);

  f.POINT_tacrad[0] = 2;   // hardly turning: the blades droop to the 10 degree stop
  f.POINT_cone_rad[0] = 0;
  aprop(0);
  ASSERT_LT(f.POINT_thrust[0], 90.0f);
  EXPECT_NEAR(f.POINT_cone_rad[0], -10 * kDeg * 0.01, 1e-7);

  a.prop_type[0] = 1;
  aprop(0);
  EXPECT_EQ(f.POINT_cone_rad[0], 0.0f);
}

// Efficiency is thrust times airspeed over the engine's power (a tenth of
// a watt at the least); the wash swirls by what is not turned into thrust,
// at most a quarter of the wash increase, and not at all in reverse wash.
TEST_F(Blades, EfficiencyAndSwirl)
{
  Disc d;
  lay_out(d);
  flit_struct& f = flt[0];
  f.vz_air_on_acf = 15;
  f.av = 15;
  f.POINT_pitch_deg[0] = 20;
  f.DVinc[0] = 6;
  static flit_struct start;
  start = f;
  aprop(0);
  const float T = f.POINT_thrust[0], W = f.DVinc[0];
  ASSERT_GT(T, 10.0f);
  ASSERT_GT(W, 1.0f);

  struct Case {
    float power;
    double eff, swirl;   // swirl as a share of the wash increase
  } cases[] = {
      {0, T * 15 / 0.1, 0},            // no power: against a tenth of a watt
      {T * 15 / 0.8f, 0.8, 0.1},
      {T * 15 / 0.3f, 0.3, 0.25},
      {-T * 15, -1, 0.25},
  };
  for (const Case& c : cases) {
    f = start;
    f.ENGN_power[0] = c.power;
    aprop(0);
    EXPECT_NEAR(f.POINT_prop_eff[0], c.eff, 1e-4 * fabs(c.eff)) << c.power;
    EXPECT_NEAR(f.POINT_side_wash[0], c.swirl * W, 1e-5) << c.power;
  }

  // Windmilling: the wash runs backwards and carries no swirl.
  f = start;
  f.POINT_pitch_deg[0] = -20;
  f.DVinc[0] = -3;
  f.ENGN_power[0] = 1000;
  aprop(0);
  ASSERT_LT(f.DVinc[0], 0.0f);
  EXPECT_EQ(f.POINT_side_wash[0], 0.0f);
}

// ---------------------------------------------------------------------------
// Tip strikes
// ---------------------------------------------------------------------------

// A blade point below the ground seizes the engine (both on a helicopter)
// and stops both shafts; over open water there is no test, over a ship or
// an object there is.
TEST_F(Blades, TipBelowTheGroundSeizesTheEngine)
{
  struct Case {
    const char* what;
    int heli;
    float y;           // height of the centre of gravity over the ground
    int wet, carrier;
    bool strike;
  } cases[] = {
      // aeroplane propeller 1, its 6 o'clock blade middle 0.9 m below the hub
      {"prop clear", 0, 0.8f, 0, 0, false},
      {"prop strikes", 0, 0.6f, 0, 0, true},
      {"prop over water", 0, 0.5f, 1, 0, false},
      {"prop over a ship", 0, 0.5f, 1, 1, true},
      // main rotor rolled 30 degrees right: hub 1.2 m up, blade middle 3 m out
      {"rotor clear", 1, 0.52f, 0, 0, false},
      {"rotor strikes", 1, 0.40f, 0, 0, true},
  };
  for (const Case& c : cases) {
    memset(&flt[0], 0, sizeof flt[0]);
    memset(&pln[0], 0, sizeof pln[0]);
    memset(&env, 0, sizeof env);
    flit_struct& f = flt[0];
    f.costhe = f.cospsi = f.cosphi = 1;
    int p = 0;
    if (c.heli) {
      main_rotor(Disc());
      f.sinphi = 0.5f;
      f.cosphi = (float)(sqrt(3.0) / 2);
      // lowest blade point: 1.2 cos 30 - 3 sin 30 = -0.4608 about the centre
    } else {
      p = 1;
      Disc d;
      d.p = 1;
      lay_out(d);
      f.POINT_XYZ[1][0] = 2;
      f.POINT_XYZ[1][1] = 0.2f;
      f.POINT_XYZ[1][2] = -2;
      // lowest blade point: 0.2 - 0.9 = -0.7 about the centre
    }
    f.y = 100 + c.y;
    env.local_y_cg = 100;
    env.over_carr = c.carrier;
    if (c.wet) terrain_fake::install_deck();
    else terrain_fake::install_flat(100);
    f.ENGN_tacrad[p] = 300;
    aprop(p);
    const bool seized = f.POINT_tacrad[p] == 0 && f.ENGN_tacrad[p] == 0;
    EXPECT_EQ(seized, c.strike) << c.what;
    if (c.heli) {
      EXPECT_EQ(f.fail_stat[42] == FAIL_FAILED && f.fail_stat[43] == FAIL_FAILED, c.strike) << c.what;
    } else {
      EXPECT_EQ(f.fail_stat[43] == FAIL_FAILED, c.strike) << c.what;
      EXPECT_EQ(f.fail_stat[42], 0) << c.what;
    }
  }
}

// ---------------------------------------------------------------------------
// The propeller pass and the dump
// ---------------------------------------------------------------------------

// The pass flies every present disc: not a jet's thrust point, not one
// that has separated, not a propeller stowed with its thrust line vertical.
TEST_F(Blades, PassFliesPresentDiscsOnly)
{
  for (int p = 0; p < 4; p++) {
    Disc d;
    d.p = p;
    lay_out(d);
    flt[0].POINT_thrust[p] = 12345;
  }
  pln[0].en_type[1] = ENGN_JET_RAMGAIN;
  flt[0].fail_stat[50 + 2] = FAIL_FAILED;
  pln[0].hide_prop_at_90_vect = 1;
  pln[0].vertcant[3] = 90;
  do_all_props();
  EXPECT_NE(flt[0].POINT_thrust[0], 12345.0f);
  EXPECT_GT(flt[0].POINT_thrust[0], 100.0f);
  for (int p = 1; p < 4; p++) EXPECT_EQ(flt[0].POINT_thrust[p], 12345.0f) << p;
  pln[0].vertcant[3] = 80;
  do_all_props();
  EXPECT_NE(flt[0].POINT_thrust[3], 12345.0f);
}

// The disc's dump block: banner, sense and speed, the induced-flow factors,
// the hub and its air, one banner per ring before that ring's element
// lines, the cyclic moments and tilts of a disc with cyclic, and last the
// propulsive totals.  Nothing is written with the dump off.
TEST_F(Blades, DumpBlock)
{
  Disc d;
  lay_out(d);
  pln[0].Xarm[0] = -2.5f;
  pln[0].prop_dir[0] = -1;
  flt[0].POINT_XYZ[0][0] = -2.5f;
  flt[0].POINT_XYZ[0][2] = -1.25f;
  flt[0].vz_air_on_acf = 40;
  flt[0].DVinc[0] = 3.5f;
  strcpy(partname[0], "Prop 1");
  const std::string t = dump_of(0);
  const std::string rule(100, '\xA5');
  const std::string head = "\n" + rule + "\n" + rule + "\n\xA5\xA5\xA5Prop 1" + std::string(86, '\xA5') +
                           "\n" + rule + "\n" + rule + "\n";
  ASSERT_EQ(t.substr(0, head.size()), head);
  const std::string body =
      "   The prop is turning counter-clockwise at  150.00 rad per sec.\n\n"
      "   Dirty air factor= 1.0000\n"
      "   Randomization in propwash from settling with power= 0.0000\n\n"
      "   X location of the pivot-point of the thrust vector  :  -2.50 m.\n"
      "   Y location of the pivot-point of the thrust vector  :   0.00 m.\n"
      "   Z location of the pivot-point of the thrust vector  :   0.00 m.\n\n"
      "   X location of the prop hub                          :  -2.50 m.\n"
      "   Y location of the prop hub                          :   0.00 m.\n"
      "   Z location of the prop hub                          :  -1.25 m.\n\n"
      "   flt[0].vx_air_on_acf                                :   0.00 m/s.\n"
      "   flt[0].vy_air_on_acf                                :   0.00 m/s.\n"
      "   flt[0].vz_air_on_acf                                :  40.00 m/s.\n\n"
      "   X/Y/Z prop orientation ratio right                  : 1.0000  0.0000  0.0000.\n"
      "   X/Y/Z prop orientation ratio up                     : 0.0000  1.0000  0.0000.\n"
      "   X/Y/Z prop orientation ratio aft                    : 0.0000  0.0000  1.0000.\n\n"
      "   vx air acting on prop in prop coord sys             :   0.00 m/s.\n"
      "   vy air acting on prop in prop coord sys             :   0.00 m/s.\n"
      "   vz air acting on prop in prop coord sys             :  40.00 m/s.\n\n"
      "   flt[0].Prad                                         :   0.00 deg/s/s.\n"
      "   flt[0].Qrad                                         :   0.00 deg/s/s.\n"
      "   flt[0].Rrad                                         :   0.00 deg/s/s.\n\n"
      "   Geometric Vz (air into the disc)                    :  40.00 m/s.\n"
      "   Geometric Vx (air attacking to the right)           :   0.00 m/s.\n"
      "   Geometric Vy (air attacking up from below)          :   0.00 m/s.\n\n"
      "   Total 'mixed' propwash INCREASE in speed behind prop:   3.50 m/s, pos in from ahead.\n\n";
  EXPECT_EQ(t.substr(head.size(), body.size()), body);
  for (int j = 0; j < 2; j++) {
    const std::string ring = "\n\n" + rule + "\n\xA5\xA5\xA5Prop 1 BLADES ALL 4 LOCATIONS (12/3/6/9 O-CLOCK), RADIAL ELEMENT  " +
                             std::to_string(j + 1) + " of  2" + std::string(19, '\xA5') + "\n" + rule + "\n\n";
    const size_t at = t.find(ring);
    ASSERT_NE(at, std::string::npos) << j;
    // four blade positions, each with its coefficient and force lines
    const size_t next = t.find("RADIAL ELEMENT", at + ring.size());
    const std::string lines = t.substr(at, next == std::string::npos ? std::string::npos : next - at);
    size_t forces = 0;
    for (size_t q = lines.find("   force=coeff*S*V*V*rho/2.0\n"); q != std::string::npos;
         q = lines.find("   force=coeff*S*V*V*rho/2.0\n", q + 1))
      forces++;
    EXPECT_EQ(forces, 4u) << j;
  }
  EXPECT_EQ(t.find("pitch-moment of prop"), std::string::npos);   // no cyclic on this disc
  const size_t rep = t.rfind("RUNNING PROPULSIVE FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM");
  ASSERT_NE(rep, std::string::npos);
  EXPECT_GT(rep, t.find("RADIAL ELEMENT  2 of  2"));

  // A disc with cyclic adds its moments before and after the tilt update,
  // the tilt rates and the new tilts.
  memset(&flt[0], 0, sizeof flt[0]);
  flt[0].y = 500;
  main_rotor(Disc());
  flt[0].vz_air_on_acf = 20;
  flt[0].cyclic_elev_disc_tilt[0] = 1.5f;
  const std::string r = dump_of(0);
  const std::string pitch = "   pitch-moment of prop on aircraft, as seen looking along axis of prop from behind: ";
  EXPECT_FALSE(std::isnan(dumped(r, pitch, 1)));
  EXPECT_TRUE(std::isnan(dumped(r, pitch, 2)));
  EXPECT_NEAR(dumped(r, "   pitch-rate   of prop on aircraft: "), flt[0].Q_rotor_rad[0], 0.006);
  EXPECT_NEAR(dumped(r, "   yaw  -rate   of prop on aircraft: "), flt[0].R_rotor_rad[0], 0.006);
  EXPECT_NEAR(dumped(r, "   new resultant cyclic tilt of prop for pitch: "), flt[0].cyclic_elev_disc_tilt[0], 0.006);
  EXPECT_NEAR(dumped(r, "   new resultant cyclic tilt of prop for roll:  "), flt[0].cyclic_ailn_disc_tilt[0], 0.006);
  EXPECT_NE(r.find(" rad/sec, plus any rotation rates of the aircraft.\n"), std::string::npos);
  EXPECT_NE(r.find(" deg, positive yaw or roll right.\n"), std::string::npos);
  EXPECT_LT(r.find("RADIAL ELEMENT  2 of  2"), r.find(pitch));

  // With the dump off nothing is written.
  fclose(cyc);
  cyc = fopen((dir / "Aerovant.out").c_str(), "w");
  aprop(0);
  fflush(cyc);
  EXPECT_EQ(slurp(dir / "Aerovant.out"), "");
}

}  // namespace
