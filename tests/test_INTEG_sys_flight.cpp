// The engine stage of the world cycle against the flight model: a piston
// single held on a test stand by the flight driver runs on its fuel under
// the engine stage every frame, and the frame after its fuel is shut off
// its power is gone; a jet stopped the same way spools down.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FLTCALC.h"
#include "INTEG.h"
#include "KL_TYPES.h"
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

class EngineStage : public ::testing::Test {
 protected:
  fs::path dir;
  FILE* saved_cyc = nullptr;
  FILE* saved_xer = nullptr;

  void SetUp() override
  {
    KL_init_constants();
    dir = fs::path(::testing::TempDir()) /
          ("engine_stage_" + std::to_string(getpid()) + "_" +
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
    memset(&rel, 0, sizeof rel);
    memset(&pset, 0, sizeof pset);
    flight_driver::quiet_world();
    terrain_fake::install_flat(0);
    ASSERT_EQ(single_fixture::build_and_load(dir.string() + "/"), 1);
    engines_fuel_reset();

    atm.rho = 1.225f;
    atm.crtsig = 1;
    atm.a = 340.3f;
    atm.g = con.g;
    atm.sea_press_HG = 29.92f;
    set.ignition[0] = 3;
    set.start_dur[0] = 0;
    set.fuel_tank_sel = 4;
    set.battery = 1;
    set.clutch_trq_engaged = 1;
    old_eff_throttle[0] = 0;
    flit_struct& f = flt[0];
    f.m_fuel[0] = 120;
    f.ENGN_mixt[0] = 0.7f;   // best mixture at sea level
    f.ENGN_mixt_pow_rat[0] = 1;
    f.ENGN_bat_volt[0] = 1;
    f.ENGN_propmode[0] = PROPMODE_NORMAL;
    f.ENGN_running[0] = 1;
    f.ENGN_thro[0] = 1;
    f.ENGN_tacrad[0] = f.POINT_tacrad[0] = 0.8f * pln[0].RSC_redline_eng;
    stand();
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

  static void stand() { flight_driver::start(0, 300, 0, 0, 0, 0, 0, 0, 0); }

  // One frame of 0.02 s: the engine stage, then the flight model; the stand
  // puts the airframe back, engine and shaft state carry on.
  static void frame()
  {
    mnw.prd = 0.02f;
    update_engines_fuel();
    flight_driver::frame(0.02f);
    stand();
  }
};

TEST_F(EngineStage, PistonRunsOnItsFuelAndLosesItsPowerTheFrameAfterShutOff)
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  for (int k = 0; k < 1500; k++) frame();   // 30 s at full throttle
  ASSERT_EQ(f.ENGN_running[0], 1);
  ASSERT_GT(f.ENGN_power[0], 0.5f * a.pmax) << "at full power";
  ASSERT_GT(f.POINT_thrust[0], 0.0f);
  // The flow settles on the base flow at best mixture; the tank pays it.
  EXPECT_NEAR(f.ENGN_FF_[0], fuelburn_kgpersec(f.ENGN_power[0], 0), 0.02f * f.ENGN_FF_[0]);
  const float m0 = f.m_fuel[0], ff = f.ENGN_FF_[0];
  for (int k = 0; k < 50; k++) frame();
  EXPECT_NEAR(f.m_fuel[0], m0 - ff * 1.0f, 0.02f * ff);

  const float thrust = f.POINT_thrust[0];
  set.fuel_tank_sel = 0;
  frame();
  EXPECT_EQ(f.ENGN_running[0], 0);
  EXPECT_EQ(f.ENGN_FF_[0], 0.0f);
  // The engine gives no drive any more: its torque is its friction alone,
  // sigma (0.75 rr^2 + 0.25) of the rated torque, worked from its speed.
  const float rr = f.ENGN_tacrad[0] / a.RSC_redline_eng;
  EXPECT_NEAR(f.ENGN_TRQ[0], -f.ENGN_sigma[0] * (0.75f * rr * rr + 0.25f) * a.trq_max_eng,
              0.003f * a.trq_max_eng);
  EXPECT_LT(f.POINT_thrust[0], thrust);
  for (int k = 0; k < 500; k++) frame();
  EXPECT_LT(f.POINT_tacrad[0], 0.5f * a.RSC_redline_prp);
  EXPECT_LT(f.POINT_thrust[0], 0.2f * thrust);
}

// A jet that loses its fuel feed spools down from the next step on.
TEST_F(EngineStage, JetStoppedByTheSelectorSpoolsDown)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  a.num_engines = 1;
  a.en_type[0] = ENGN_JET_RAMGAIN;
  a.tmax = 9000;
  a.face_jet = 0.25f;
  a.spooltime_jet = 3;
  a.max_mach_eff = 2;
  a.throtmax_FWD = 1;
  mnw.prd = 0.02f;
  f.ENGN_N1_[0] = 100;
  f.ENGN_thro[0] = 1;
  for (int k = 0; k < 200; k++) {
    update_engines_fuel();
    do_a_jet(0);
  }
  ASSERT_EQ(f.ENGN_running[0], 1);
  const float n1 = f.ENGN_N1_[0], thrust = f.POINT_thrust[0];
  ASSERT_GT(n1, 99.0f);
  set.fuel_tank_sel = 0;
  update_engines_fuel();
  do_a_jet(0);
  EXPECT_EQ(f.ENGN_running[0], 0);
  EXPECT_LT(f.ENGN_N1_[0], n1);
  EXPECT_LT(f.POINT_thrust[0], thrust);
  for (int k = 0; k < 1000; k++) {
    update_engines_fuel();
    do_a_jet(0);
  }
  EXPECT_LT(f.ENGN_N1_[0], 5.0f);
  EXPECT_LT(f.POINT_thrust[0], 0.01f * thrust);
}

}  // namespace
