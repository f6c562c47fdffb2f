// Propeller engines and their shafts: the power law of piston engines, free
// turbines and motors (speed, density, critical altitude, magnetos,
// carburettor heat, idle, starter, spool), the clutch, freewheel and
// windmilling limits of the coupling, and a single-engine aeroplane held on
// a test stand by the flight driver: started, run at full throttle and at
// idle to a steady propeller speed, and stopped with the magnetos off.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FLTCALC.h"
#include "FLTUTIL.h"
#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PROPEL.h"
#include "flight_driver.h"
#include "single_fixture.h"
#include "terrain_fakes.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

class Engines : public ::testing::Test {
 protected:
  fs::path dir;
  FILE* saved_cyc = nullptr;
  FILE* saved_xer = nullptr;

  void SetUp() override
  {
    KL_init_constants();
    dir = fs::path(::testing::TempDir()) /
          ("engines_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    saved_cyc = cyc;
    saved_xer = xer;
    cyc = fopen((dir / "Aerovant.out").c_str(), "w");
    xer = fopen((dir / "Error.out").c_str(), "w");
    use_default_data_paths();
    for (int i = 0; i < ACF_PARTS; i++) snprintf(partname[i], KL_STR, "part %d", i);
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&atm, 0, sizeof atm);
    memset(&pset, 0, sizeof pset);
    flight_driver::quiet_world();
    terrain_fake::install_flat(0);
    ASSERT_EQ(single_fixture::build_and_load(dir.string() + "/"), 1);

    // Standard sea-level air, both magnetos, full battery and oil, clutch in.
    atm.rho = 1.225f;
    atm.crtsig = 1;
    atm.a = 340.3f;
    atm.g = con.g;
    atm.sea_press_HG = 29.92f;
    atm.wind_X = atm.wind_Y = atm.wind_Z = 0;
    for (int e = 0; e < 8; e++) {
      set.ignition[e] = 3;
      set.start_dur[e] = 0;
      set.idle_speed[e] = 0;
      rel.oil_rat[e] = 1;
      old_eff_throttle[e] = 0;
      flt[0].ENGN_mixt_pow_rat[e] = 1;
      flt[0].ENGN_bat_volt[e] = 1;
      flt[0].ENGN_propmode[e] = PROPMODE_NORMAL;
    }
    set.clutch_trq_engaged = 1;
    set.pre_rotating = 0;
    mnw.prd = 0.01f;
    stand();
  }

  void TearDown() override
  {
    terrain_fake::remove();
    if (cyc) fclose(cyc);
    if (xer) fclose(xer);
    cyc = saved_cyc;
    xer = saved_xer;
    set.cycout = 0;
    fs::remove_all(dir);
  }

  // The test stand: 300 m up, nose north, held still in still air.
  static void stand() { flight_driver::start(0, 300, 0, 0, 0, 0, 0, 0, 0); }

  // One stand frame: the driver's frame, then the stand puts the airframe
  // back where it holds it; engine and shaft state carry on.
  static void stand_frame()
  {
    const float save_prd = mnw.prd;
    flight_driver::frame(0.02f);
    stand();
    mnw.prd = save_prd;
  }
};

// ---------------------------------------------------------------------------
// Power factors
// ---------------------------------------------------------------------------

// Engine torque in units of the rated torque from one sub-step at a set
// engine speed, with the spool already at the lever so it does not limit.
// Hand values: p = sqrt(throttle) * (1 - idle) + idle, f = rr below redline
// and 2 - rr above; pistons drive 1.75 sqrt(f) sigma p + 0.25 sigma against
// sigma (0.75 rr^2 + 0.25), turbines 2 sqrt(f) sigma p against sigma rr^2,
// motors 1.005 p with no friction.
TEST_F(Engines, TorqueFollowsSpeedDensityAndSwitches)
{
  struct Case {
    const char* name;
    int kind;
    float thro, rr, crtsig, critalt_m, heat;
    int ignition, high_idle, running;
    float starter, volt;
    float torque_units;   // worked by hand
    float sigma;          // density ratio the engine sees
  };
  const Case cases[] = {
      // full throttle at redline: 2 - 1
      {"piston full at redline", 0, 1, 1, 1, 0, 0, 3, 0, 1, 0, 1, 1.0f, 1},
      // f = 0.5: 1.75 * 0.70711 + 0.25 - (0.75 * 2.25 + 0.25)
      {"piston at 1.5 redline", 0, 1, 1.5f, 1, 0, 0, 3, 0, 1, 0, 1, -0.450057f, 1},
      // f = 0: 0.25 - (0.75 * 4 + 0.25)
      {"piston at twice redline", 0, 1, 2, 1, 0, 0, 3, 0, 1, 0, 1, -3.0f, 1},
      // p = 0.5 * 0.96 + 0.04 = 0.52, f = 0.8: 1.75 * 0.894427 * 0.52 + 0.25 - 0.73
      {"piston quarter throttle at 0.8", 1, 0.25f, 0.8f, 1, 0, 0, 3, 0, 1, 0, 1, 0.333929f, 1},
      // one magneto: sigma 0.85, 2 sigma - sigma
      {"piston one magneto", 1, 1, 1, 1, 0, 0, 2, 0, 1, 0, 1, 0.85f, 0.85f},
      // carburettor heat full on: sigma 0.9
      {"carburettor heat", 0, 1, 1, 1, 0, 1, 3, 0, 1, 0, 1, 0.9f, 0.9f},
      // injected engines ignore carburettor heat
      {"injected ignores heat", 1, 1, 1, 1, 0, 1, 3, 0, 1, 0, 1, 1.0f, 1},
      // thin air, no supercharger: sigma = crtsig 0.7423 plus the small
      // boost the table's own sea level gives (see kTableSea below)
      {"unboosted at 3000 m", 0, 1, 1, 0.7423f, 0, 0, 3, 0, 1, 0, 1, 0.7423f, 0.7423f},
      // critical altitude 5000 m = 16404.2 ft, between the table's 10000 ft
      // (0.001756 slug/ft^3) and 20000 ft (0.001267): 0.00144283 slug/ft^3,
      // boost 1 - that / rhoSL.  Below it (crtsig 0.65) the boost fills up
      // to 1; above (crtsig 0.5) it adds to crtsig (filled in below).
      {"boosted below critical", 0, 1, 1, 0.65f, 5000, 0, 3, 0, 1, 0, 1, 1.0f, 1},
      {"boosted above critical", 0, 1, 1, 0.5f, 5000, 0, 3, 0, 1, 0, 1, -1, -1},
      // free turbine at idle, rr 0.6: 2 * 0.774597 * p - 0.36
      {"turbine high idle", 2, 0, 0.6f, 1, 0, 0, 3, 1, 1, 0, 1, 0.0272983f, 1},
      {"turbine low idle", 2, 0, 0.6f, 1, 0, 0, 3, 0, 1, 0, 1, -0.174097f, 1},
      // motor: 1.005 * sqrt(0.49), no friction, no idle
      {"motor", 3, 0.49f, 0.7f, 1, 0, 0, 3, 0, 1, 0, 1, 0.7035f, 1},
      // stopped piston at rr 0.05 (below a quarter of idle, no firing) on
      // the starter at 80 % battery: 0.46 * 0.8 - (0.75 * 0.0025 + 0.25)
      {"piston on the starter", 0, 0.3f, 0.05f, 1, 0, 0, 3, 0, 0, 1, 0.8f, 0.116125f, 1},
      // stopped and no starter: friction alone
      {"piston stopped", 0, 1, 0.5f, 1, 0, 0, 3, 0, 0, 0, 1, -0.4375f, 1},
  };
  // The standard table's densities in kg/m^3 (slug/ft^3 times g lb/kg
  // over ft^4) against the sea-level density the engines are rated at.
  const float slug = con.endtomed;
  const float boost_sea = 1 - 0.0023769f * slug / 1.225f;
  const float boost_5000 = 1 - 0.00144283f * slug / 1.225f;
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    if (c.sigma < 0) c.sigma = c.torque_units = c.crtsig + boost_5000;
    else if (c.crtsig < 1 && c.critalt_m == 0) c.sigma = c.torque_units = c.crtsig + boost_sea;
    a.en_type[0] = c.kind;
    a.critalt = c.critalt_m;
    a.spooltime_prop = 0.001f;
    atm.crtsig = c.crtsig;
    f.ENGN_heat[0] = c.heat;
    set.ignition[0] = c.ignition;
    set.idle_speed[0] = c.high_idle;
    set.start_dur[0] = c.starter;
    f.ENGN_bat_volt[0] = c.volt;
    f.ENGN_running[0] = c.running;
    f.ENGN_thro[0] = c.thro;
    f.ENGN_tacrad[0] = c.rr * a.RSC_redline_eng;
    f.POINT_tacrad[0] = f.ENGN_tacrad[0];
    f.ENGN_MPR[0] = 0;
    do_all_props();
    EXPECT_NEAR(f.ENGN_TRQ[0] / a.trq_max_eng, c.torque_units, 2e-4f);
    EXPECT_NEAR(f.ENGN_sigma[0], c.sigma, 2e-5f);
  }
  // The rated torque is the rated power at redline: 160 hp at 2700 rpm.
  EXPECT_NEAR(a.trq_max_eng, 160 * 745.7f / (2700 * 3.14159265f / 30), 0.5f);
}

// Manifold pressure one sub-step after it was 0: prd times its target,
// which is mpmax * sigma * clamp(0.3 + 0.7 throttle) * clamp(1.4 - 0.4 rr)
// running and the sea-level pressure times sigma stopped.
TEST_F(Engines, ManifoldPressureFollowsThrottleAndSpeed)
{
  struct Case {
    float thro, rr;
    int running;
    float target;
  };
  const Case cases[] = {
      {1, 1, 1, 29.0f},                       // full at redline
      {0.25f, 0.8f, 1, 29.0f * 0.475f * 1.08f},   // part throttle, below redline
      {0, 0.1f, 1, 29.0f * 0.3f * 1.36f},     // idle, slow
      {0.6f, 0.5f, 0, 29.92f},                // stopped: the air outside
  };
  flit_struct& f = flt[0];
  for (const Case& c : cases) {
    f.ENGN_thro[0] = c.thro;
    f.ENGN_tacrad[0] = f.POINT_tacrad[0] = c.rr * pln[0].RSC_redline_eng;
    f.ENGN_running[0] = c.running;
    f.ENGN_MPR[0] = 0;
    do_all_props();
    EXPECT_NEAR(f.ENGN_MPR[0], c.target * 0.01f, 1e-4f) << c.thro << " " << c.rr;
  }
}

// Throttle slammed from idle to full with a four-second spool: the power
// ratio climbs by prd / 4 a sub-step; while the engine does not run it
// keeps what it had.
TEST_F(Engines, SpoolLimitsThePowerRatio)
{
  flit_struct& f = flt[0];
  pln[0].spooltime_prop = 4;
  f.ENGN_running[0] = 1;
  f.ENGN_thro[0] = 0;
  f.ENGN_tacrad[0] = f.POINT_tacrad[0] = 0.3f * pln[0].RSC_redline_eng;
  old_eff_throttle[0] = 0.04f;   // settled at idle
  f.ENGN_thro[0] = 1;
  for (int k = 0; k < 10; k++) do_all_props();
  EXPECT_NEAR(old_eff_throttle[0], 0.04f + 10 * 0.01f / 4, 1e-5f);
  f.ENGN_running[0] = 0;
  for (int k = 0; k < 10; k++) do_all_props();
  EXPECT_NEAR(old_eff_throttle[0], 0.065f, 1e-5f);
}

// ---------------------------------------------------------------------------
// Clutch, freewheel and linked shafts
// ---------------------------------------------------------------------------

// A windmilling propeller (150 rad/s) over a stopped engine (100 rad/s at
// the crank) geared 1.5 : 1.  Independent shafts with the clutch in pass a
// negative torque down to -2 capacity * gear; with the clutch out nothing;
// linked propellers freewheel (nothing but the transmission's friction).
// The engine then moves on what torque it has left against a fifth of the
// propeller's inertia, the propeller on the shaft's torque less its drag
// against four fifths.
TEST_F(Engines, ClutchFreewheelAndWindmilling)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  a.gear_rat = 1.5f;
  a.RSC_redline_prp = a.RSC_redline_eng / 1.5f;
  a.trq_max_prp = a.trq_max_eng * 1.5f;
  atm.wind_Z = 60;   // a wind from ahead through the disc
  stand_frame();
  struct Case {
    const char* name;
    int clutch, linked;
    float shaft_units;   // delivered to the propeller, capacity * gear
  };
  const Case cases[] = {
      {"independent, clutch in", 1, 0, -2.0f},
      {"clutch out", 0, 0, 0.0f},
      {"linked: freewheel", 1, 1, -0.04f},   // friction 0.04 of trq_max_prp
  };
  const float C = a.trq_max_eng, g = 1.5f, mi = a.miprop_rpm[0], prd = mnw.prd;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set.clutch_trq_engaged = c.clutch;
    a.props_linked = c.linked;
    f.ENGN_running[0] = 0;
    f.ENGN_tacrad[0] = 100;
    f.POINT_tacrad[0] = 150;
    f.POINT_pitch_deg[0] = 5;   // fine pitch: the wind turns the blades
    do_all_props();
    // stopped at rr 100 / 282.74 = 0.35368: friction 0.75 rr^2 + 0.25
    const float engine_trq = -(0.75f * 0.35368f * 0.35368f + 0.25f) * C;
    EXPECT_NEAR(f.ENGN_TRQ[0], engine_trq, 0.5f);
    EXPECT_NEAR(shaft_trq[0] / (C * g), c.shaft_units, 1e-4f);
    const float coupled = c.linked ? 0.0f : shaft_trq[0];
    const float engine_after = 100 + (engine_trq * g - coupled) / (0.2f * mi) * g * prd;
    EXPECT_NEAR(f.ENGN_tacrad[0], std::max(engine_after, 0.0f), 0.02f);
    const float drag = f.POINT_drag_TRQ[0];
    EXPECT_LT(drag, 0) << "the disc windmills: the air drives it";
    EXPECT_NEAR(f.POINT_omegadot[0], (shaft_trq[0] - drag) / (0.8f * mi), 1e-3f);
    EXPECT_NEAR(f.POINT_tacrad[0], 150 + f.POINT_omegadot[0] * prd, 1e-3f);
  }
}

// ---------------------------------------------------------------------------
// The single on the test stand
// ---------------------------------------------------------------------------

// Started on the starter, run up at full throttle it settles below redline
// where the engine's torque (1.75 sqrt(rr) - 0.75 rr^2 of its rating at
// full throttle, sigma 1) meets the propeller's drag; at idle it settles
// lower, where 1.75 sqrt(rr) 0.04 - 0.75 rr^2 does; with the magnetos off
// the running flag drops and the engine stops.
TEST_F(Engines, StandRunSettlesBelowRedlineAndStops)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const float C = a.trq_max_eng;
  f.ENGN_running[0] = 1;
  f.ENGN_thro[0] = 1;
  set.start_dur[0] = 0.5f;
  for (int k = 0; k < 100; k++) stand_frame();   // two seconds on the starter
  set.start_dur[0] = 0;
  EXPECT_GT(f.ENGN_tacrad[0], 0.25f * a.RSC_idlespeed_eng) << "the starter turned it past firing";

  const auto settle = [&](const char* what, int frames) {
    for (int k = 0; k < frames; k++) stand_frame();
    const float w = f.POINT_tacrad[0];
    for (int k = 0; k < 100; k++) stand_frame();
    EXPECT_NEAR(f.POINT_tacrad[0], w, 0.002f * w) << what << " is steady";
    return f.POINT_tacrad[0];
  };
  const float full = settle("full throttle", 1500);
  const float rr_full = f.ENGN_tacrad[0] / a.RSC_redline_eng;
  EXPECT_LT(full, a.RSC_redline_prp);
  EXPECT_GT(full, 0.6f * a.RSC_redline_prp);
  EXPECT_NEAR(f.ENGN_TRQ[0], (1.75f * sqrtf(rr_full) - 0.75f * rr_full * rr_full) * C, 0.005f * C);
  EXPECT_NEAR(f.ENGN_TRQ[0], f.POINT_drag_TRQ[0], 0.01f * C) << "engine meets propeller";
  EXPECT_NEAR(f.ENGN_power[0], f.ENGN_TRQ[0] * f.ENGN_tacrad[0], 0.01f * f.ENGN_power[0]);
  EXPECT_NEAR(f.ENGN_N1_[0], 100 * sqrtf(0.15f * f.ENGN_TRQ[0] / C + 0.85f * rr_full), 0.5f);

  f.ENGN_thro[0] = 0;
  const float idle = settle("idle", 4000);
  const float rr_idle = f.ENGN_tacrad[0] / a.RSC_redline_eng;
  EXPECT_LT(idle, 0.7f * full);
  EXPECT_GT(idle, 0.25f * a.RSC_idlespeed_eng);
  EXPECT_NEAR(f.ENGN_TRQ[0], (1.75f * sqrtf(rr_idle) * 0.04f - 0.75f * rr_idle * rr_idle) * C,
              0.005f * C);

  // Magnetos off: no spark, so the world cycle drops the running flag.
  set.ignition[0] = 0;
  f.ENGN_running[0] = 0;
  for (int k = 0; k < 500; k++) stand_frame();
  EXPECT_LT(f.ENGN_tacrad[0], 1e-3f);
  EXPECT_LT(f.POINT_tacrad[0], 1e-3f);

  // At rest its friction holds it still: no torque on the shaft, so none
  // twists the airframe.
  f.ENGN_tacrad[0] = f.POINT_tacrad[0] = 0;
  f.L = f.N = 0;
  do_all_props();
  EXPECT_EQ(f.ENGN_TRQ[0], 0.0f);
  EXPECT_EQ(shaft_trq[0], 0.0f);
  EXPECT_NEAR(f.L, 0.0f, 1e-6f);
}

// The dump: one engine block, then the three torque lines of the propeller.
TEST_F(Engines, DumpLines)
{
  flit_struct& f = flt[0];
  f.ENGN_running[0] = 1;
  f.ENGN_thro[0] = 0.5f;
  f.ENGN_tacrad[0] = f.POINT_tacrad[0] = 200;
  fclose(cyc);
  cyc = fopen((dir / "Aerovant.out").c_str(), "w");
  set.cycout = 1;
  do_all_props();
  set.cycout = 0;
  fclose(cyc);
  cyc = nullptr;
  FILE* in = fopen((dir / "Aerovant.out").c_str(), "rb");
  ASSERT_NE(in, nullptr);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, n);
  fclose(in);
  const std::string rule(100, '\xA5');
  const std::string banner = "\xA5\xA5\xA5" "ENGINE # 1" + std::string(87, '\xA5');
  EXPECT_NE(text.find("\n" + rule + "\n" + banner + "\n" + rule + "\n   throttle= 0.5000 ratio.\n"
                      "   omega   = 200.00 rad/sec.\n   torque  ="),
            std::string::npos);
  char line[160];
  snprintf(line, sizeof line, "   torque  =%10.2f N-m.\n   power   =", f.ENGN_TRQ[0]);
  EXPECT_NE(text.find(line), std::string::npos);
  EXPECT_NE(text.find("prop torque application #0, shaft_trq[en]="), std::string::npos);
  EXPECT_NE(text.find("prop torque application #0, flt[0].L="), std::string::npos);
  EXPECT_NE(text.find("prop torque application #0, flt[0].N="), std::string::npos);
}

}  // namespace
