// A glider built in the editor's record, written to an aircraft file, loaded
// by the build-up and flown by the test driver in still air: it glides
// (descends, keeps a flying speed, nothing turns NaN), and held elevator,
// aileron and rudder inputs turn it the way the pilot asked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FLTCALC.h"
#include "KL_BIG_FUN.h"
#include "INITPLN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "flight_driver.h"
#include "glider_fixture.h"
#include "terrain_fakes.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

std::string colon(std::string p)
{
  for (char& c : p)
    if (c == '/') c = ':';
  return p;
}

// Copies of the records one sub-step reads and writes, so the same instant
// can be flown twice with different controls.
struct Snapshot {
  flit_struct f;
  substep_struct s;
  acft_struct a;
};
Snapshot snap;

class Glider : public ::testing::Test {
protected:
  fs::path dir;
  FILE* saved_cyc = nullptr;
  FILE* saved_xer = nullptr;

  void SetUp() override
  {
    KL_init_constants();
    dir = fs::path(::testing::TempDir()) /
          ("glide_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    saved_cyc = cyc;
    saved_xer = xer;
    cyc = fopen((dir / "Aerovant.out").c_str(), "w");
    xer = fopen((dir / "Error.out").c_str(), "w");
    snprintf(app_path, sizeof app_path, "%s", colon(std::string(AV_DATA_DIR)).c_str());
    MACIBM_set_folder_paths();   // the bitmap and sound folders below it
    snprintf(afl_path, sizeof afl_path, "%s", colon(std::string(AV_DATA_DIR) + "Airfoils/").c_str());
    for (int i = 0; i < ACF_PARTS; i++) snprintf(partname[i], KL_STR, "part %d", i);

    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&stp, 0, sizeof stp);
    memset(&atm, 0, sizeof atm);
    memset(&pset, 0, sizeof pset);
    flight_driver::quiet_world();
    terrain_fake::install_flat(0);

    build_glider_file();
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    snprintf(set.plane_path[0], KL_STR, "%s", colon((dir / "Glider.acf").string()).c_str());
    snprintf(set.plane_name[0], KL_STR, "%s", "Glider.acf");
    load_plane(0);

    // Still standard air a thousand metres up.
    atm.rho = 1.112f;
    atm.crtsig = atm.rho / 1.225f;
    atm.a = 336.4f;
    atm.g = con.g;
    atm.wind_X = atm.wind_Y = atm.wind_Z = 0;
  }

  void TearDown() override
  {
    terrain_fake::remove();
    if (cyc) fclose(cyc);
    if (xer) fclose(xer);
    cyc = saved_cyc;
    xer = saved_xer;
    fs::remove_all(dir);
  }

  std::string file_text(const char* name)
  {
    fflush(cyc);
    fflush(xer);
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // The sailplane of the shared glider fixture, written into this test's
  // folder.
  void build_glider_file()
  {
    ASSERT_EQ(glider_fixture::build_and_write((dir / "Glider.acf").string()), 1)
        << file_text("Error.out");
  }

  // Still air, wings level, heading north at `speed`.
  static void launch(float speed) { flight_driver::start(0, 1000, 0, 0, 0, 0, 0, 0, -speed); }

  static bool finite_state()
  {
    const flit_struct& f = flt[0];
    for (float v : {f.vx, f.vy, f.vz, f.P, f.Q, f.R, f.the, f.psi, f.phi, f.L, f.M, f.N,
                    f.faxil_aero, f.fnrml_aero, f.fside_aero, f.av})
      if (!std::isfinite(v)) return false;
    return std::isfinite(f.double_y);
  }

  static void save()
  {
    snap.f = flt[0];
    snap.s = stp;
    snap.a = pln[0];
  }
  static void restore()
  {
    flt[0] = snap.f;
    stp = snap.s;
    pln[0] = snap.a;
  }

  // The moments (L, M, N) one sub-step builds from the saved instant.
  static void moments_of_one_step(float out[3])
  {
    restore();
    set_vel_flight_restart();
    mnw.prd = 0.01f;
    set_vel_flight();
    out[0] = flt[0].L;
    out[1] = flt[0].M;
    out[2] = flt[0].N;
  }

  // Control deflections for the three pilot inputs, as the control stage
  // makes them from its travel limits: elevator up for nose up, the right
  // aileron up and the left one down for a right roll, and for a right yaw
  // a rudder deflection of -input x travel on a fin of positive dihedral.
  static void controls(float ptch, float roll, float hdng)
  {
    flit_struct& f = flt[0];
    f.FC_ptch = ptch;
    f.FC_roll = roll;
    f.FC_hdng = hdng;
    f.elev_cont_def[16] = f.elev_cont_def[17] = ptch * 20;
    f.lail1def = -roll * 15;
    f.rail1def = roll * 15;
    f.rudd_cont_def[18] = -hdng * 25;
  }
};

TEST_F(Glider, BuildsIntoAFlyableAircraft)
{
  ASSERT_TRUE(load_plane_ok(0)) << file_text("Error.out");
  const acft_struct& a = pln[0];
  EXPECT_GT(a.m_empty, 300);
  EXPECT_GT(a.Jxx_unitmass, 0);
  EXPECT_GT(a.Jyy_unitmass, 0);
  EXPECT_GT(a.Jzz_unitmass, 0);
  EXPECT_GT(a.s[8][0], 0.5f);
  EXPECT_GT(a.spec_wash[8], 0);
  int washed = 0;
  for (int e = 0; e < a.els[16]; e++) washed += a.in_downwash[16][8][e];
  EXPECT_GT(washed, 0);
}

TEST_F(Glider, GlidesForAMinuteFromFiftyMetresASecond)
{
  ASSERT_TRUE(load_plane_ok(0));
  launch(50);
  const float y0 = flt[0].y;
  float v_min = 1e9f, v_max = 0, alpha_max = -90, alpha_min = 90;
  bool finite = true;
  for (int i = 0; i < 3000 && finite; i++) {   // 60 s of 0.02 s frames
    flight_driver::frame(0.02f);
    finite = finite_state();
    if (i >= 250) {   // after the first seconds of settling from the launch speed
      v_min = fminf(v_min, flt[0].av);
      v_max = fmaxf(v_max, flt[0].av);
      alpha_min = fminf(alpha_min, flt[0].Alph);
      alpha_max = fmaxf(alpha_max, flt[0].Alph);
    }
  }
  ASSERT_TRUE(finite) << "t=" << msc.totl_time;
  EXPECT_NEAR(msc.totl_time, 60, 0.01);
  // A glider gives up height for its speed: hundreds of metres lost in a
  // minute would be a dive, none at all a powered climb.
  const float lost = y0 - flt[0].y;
  EXPECT_GT(lost, 20) << "end speed " << flt[0].av;
  EXPECT_LT(lost, 600);
  // Flying speed throughout: above the stall, below a dive.
  EXPECT_GT(v_min, 0.6f * pln[0].est_Vs) << "est_Vs " << pln[0].est_Vs;
  EXPECT_GT(v_min, 15);
  EXPECT_LT(v_max, 75);
  EXPECT_GT(alpha_min, -10);
  EXPECT_LT(alpha_max, 14);
  // Still the right way up and heading roughly where it started.
  EXPECT_LT(fabsf(flt[0].phi), 30);
  EXPECT_LT(fabsf(flt[0].the), 30);
  const float dpsi = fmodf(flt[0].psi + 540, 360) - 180;
  EXPECT_LT(fabsf(dpsi), 30);
}

// The glide ratio of the settled glide against the ratio the sections'
// drag polars and the wing's span efficiency give at that speed: the wing
// carries the weight at a lift coefficient W / (q S); each wing element's
// section has the profile drag its table gives at the section lift that
// makes that (before the finite-wing reduction of the lift); the wing adds
// the induced drag CL^2 / (pi e A); tailplane and fin their drag at no
// lift; the fuselage its drag coefficient on its frontal area.
TEST_F(Glider, GlideRatioFollowsTheSectionPolarsAndSpanEfficiency)
{
  ASSERT_TRUE(load_plane_ok(0));
  // High enough to glide for eight minutes over the flat ground.
  flight_driver::start(0, 9000, 0, 0, 0, 0, 0, 0, -45);
  for (int i = 0; i < 21000; i++) flight_driver::frame(0.02f);   // seven minutes: settled
  ASSERT_TRUE(finite_state());
  const double x0 = flt[0].double_z, y0 = flt[0].double_y;
  for (int i = 0; i < 1500; i++) flight_driver::frame(0.02f);
  const double measured = fabs(flt[0].double_z - x0) / (y0 - flt[0].double_y);

  const acft_struct& a = pln[0];
  const airf_struct& t = afl[0];
  const double V = flt[0].av, q = 0.5 * atm.rho * V * V, W = flt[0].m_total * con.g;
  // The drag coefficient of table [n][r][j] where its lift coefficient is cl.
  auto cd_at = [&](int n, int r, int j, double cl) {
    for (int i = 160; i < 560; i++)
      if (t.cl[n][r][j][i] <= cl && t.cl[n][r][j][i + 1] > cl) {
        const double f = (cl - t.cl[n][r][j][i]) / (t.cl[n][r][j][i + 1] - t.cl[n][r][j][i]);
        return t.cd[n][r][j][i] + f * (t.cd[n][r][j][i + 1] - t.cd[n][r][j][i]);
      }
    return 1e9;
  };
  // An element's section drag: its Reynolds number between the two tables
  // of each end, then root to tip along the span.
  auto section_cd = [&](int n, int e, double cl) {
    const double re = atm.rho * V * a.mac[n][e] / 1.7894e-5 / 1e6;
    double end[2];
    for (int r = 0; r < 2; r++) {
      const double lo = t.re_num[n][r][0], hi = t.re_num[n][r][1];
      const double w = (hi > lo) ? fmin(fmax((re - lo) / (hi - lo), 0.0), 1.0) : 0.5;
      end[r] = cd_at(n, r, 0, cl) * (1 - w) + cd_at(n, r, 1, cl) * w;
    }
    return end[0] + (end[1] - end[0]) * (e + 0.5) / a.els[n];
  };
  double S_wing = 0;
  for (int n = 8; n <= 9; n++)
    for (int e = 0; e < a.els[n]; e++) S_wing += a.s[n][e];
  const double CL = W / (q * S_wing);
  double drag = q * S_wing * CL * CL / (3.14159265358979323846 * a.e[8] * a.AR[8]);
  for (int n = 8; n <= 18; n++) {
    if (!have_this_part(0, n)) continue;
    for (int e = 0; e < a.els[n]; e++) {
      const double cl = (n <= 9) ? CL / a.cl_D_cl0[n] : 0.0;
      drag += q * a.s[n][e] * section_cd(n, e, cl);
    }
  }
  drag += q * a.fuse_cd * a.s[36][0];
  const double predicted = W / drag;
  EXPECT_NEAR(measured, predicted, 0.1 * predicted)
      << "at " << V << " m/s, wing lift coefficient " << CL;
  printf("glide ratio %.2f at %.1f m/s, predicted %.2f\n", measured, V, predicted);
}

TEST_F(Glider, HeldControlsTurnItTheWayAsked)
{
  ASSERT_TRUE(load_plane_ok(0));
  launch(40);
  for (int i = 0; i < 250; i++) flight_driver::frame(0.02f);
  ASSERT_TRUE(finite_state());
  save();

  float base[3], m[3];
  controls(0, 0, 0);
  save();
  moments_of_one_step(base);

  struct Case {
    const char* what;
    float ptch, roll, hdng;
    int axis;   // 0 roll L, 1 pitch M, 2 yaw N
  } cases[] = {
      {"elevator up: nose up", 0.5f, 0, 0, 1},
      {"elevator down: nose down", -0.5f, 0, 0, 1},
      {"right aileron: right wing down", 0, 0.5f, 0, 0},
      {"left aileron: left wing down", 0, -0.5f, 0, 0},
      {"right rudder: nose right", 0, 0, 0.5f, 2},
      {"left rudder: nose left", 0, 0, -0.5f, 2},
  };
  for (const Case& c : cases) {
    restore();
    controls(c.ptch, c.roll, c.hdng);
    snap.f = flt[0];
    moments_of_one_step(m);
    const float input = c.ptch + c.roll + c.hdng;
    const float change = m[c.axis] - base[c.axis];
    EXPECT_GT(change * input, 0) << c.what << ": change " << change;
    // Both elevators move together: no roll or yaw from them.
    if (c.axis == 1) {
      EXPECT_LT(fabsf(m[0] - base[0]), 0.01f * fabsf(change)) << c.what;
      EXPECT_LT(fabsf(m[2] - base[2]), 0.01f * fabsf(change)) << c.what;
    }
  }

  // Held for a second, each input turns the glider that way.
  restore();
  controls(0, 0, 0);
  snap.f = flt[0];
  struct Hold {
    const char* what;
    float ptch, roll, hdng;
  } holds[] = {
      {"pitch up", 0.5f, 0, 0},
      {"roll right", 0, 0.5f, 0},
      {"yaw right", 0, 0, 0.5f},
  };
  for (const Hold& h : holds) {
    restore();
    set_vel_flight_restart();
    const float the0 = flt[0].the, phi0 = flt[0].phi, psi0 = flt[0].psi;
    for (int i = 0; i < 50; i++) {
      controls(h.ptch, h.roll, h.hdng);
      flight_driver::frame(0.02f);
    }
    ASSERT_TRUE(finite_state()) << h.what;
    const float dpsi = fmodf(flt[0].psi - psi0 + 540, 360) - 180;
    if (h.ptch > 0) {
      EXPECT_GT(flt[0].Q, 0.5f) << h.what;
      EXPECT_GT(flt[0].the - the0, 1) << h.what;
    }
    if (h.roll > 0) {
      EXPECT_GT(flt[0].P, 1) << h.what;
      EXPECT_GT(flt[0].phi - phi0, 2) << h.what;
    }
    if (h.hdng > 0) {
      EXPECT_GT(flt[0].R, 0.5f) << h.what;
      EXPECT_GT(dpsi, 1) << h.what;
    }
  }
}

TEST_F(Glider, OneCycleDumpOfTheFirstSubStep)
{
  ASSERT_TRUE(load_plane_ok(0));
  launch(50);
  set.cycout = 1;   // as the build-up leaves it: the next sub-step is dumped
  flight_driver::frame(0.02f);
  EXPECT_EQ(set.cycout, 0);
  const std::string text = file_text("Aerovant.out");
  EXPECT_NE(text.find("part 8 ELEMENT # 1"), std::string::npos);
  EXPECT_NE(text.find("part 18 ELEMENT # 4"), std::string::npos);
  EXPECT_EQ(text.find("part 18 ELEMENT # 5"), std::string::npos);
  EXPECT_NE(text.find("\npart 36:\n   air attacking aft from ahead            =  50.00 m/s.\n"),
            std::string::npos);
  EXPECT_NE(text.find(" deg (on left side) for right="), std::string::npos);
  // One sub-step's worth: each element once.
  size_t count = 0;
  for (size_t at = text.find("part 9 ELEMENT # 6"); at != std::string::npos;
       at = text.find("part 9 ELEMENT # 6", at + 1))
    count++;
  EXPECT_EQ(count, 1u);
}

}  // namespace
