// The user's aircraft systems in the world cycle: fuel feed, transfer and
// dumping, which engines run, mixture, temperatures, fuel flow and oil;
// hydraulics and the ram-air turbine; batteries, generators and the bus;
// vacuum, cabin pressure, airframe and carburettor ice; the annunciators.
// Each step is driven directly with the state it reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "EVENT.h"
#include "INTEG.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PROPEL.h"
#include "P_UPDATE.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr float kIdle = 70, kMingreen = 210, kRedline = 280;   // rad/s
constexpr float kCapacity = 300;                               // kg
constexpr float kSfc = 8e-8f;                                  // kg per joule (or per newton-second)

class Systems : public ::testing::Test {
 protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(flt, 0, sizeof flt);
    memset(pln, 0, sizeof pln);
    memset(&set, 0, sizeof set);
    memset(&rel, 0, sizeof rel);
    memset(&atm, 0, sizeof atm);
    memset(&msc, 0, sizeof msc);
    memset(&net, 0, sizeof net);
    engines_fuel_reset();
    systems_reset();
    annunciators_reset();
    mnw.prd = 0.05f;
    mnw.elapsed_time = 100;
    mnw.puff1 = 0;
    mnw.quorvane = 0;
    atm.crtsig = 1;
    atm.rho = 1.225f;
    atm.sea_press_HG = 29.92f;
    set.battery = set.avionics = 1;
    set.fuel_tank_sel = 4;
    set.mode_spd = set.mode_hdg = set.mode_alt = 10;
    flt[0].temp_amb_C = 15;
    flt[0].y = flt[0].h = 1500;
  }

  // An aircraft of the given engine kinds, three unequal tanks, every engine
  // lit, at its set speed, fed and with full oil.
  static void aircraft(std::initializer_list<int> kinds)
  {
    acft_struct& a = pln[0];
    flit_struct& f = flt[0];
    a.num_engines = (int)kinds.size();
    a.num_tanks = 3;
    a.m_fuel_tot = kCapacity;
    a.tank_rat[0] = 0.5f;
    a.tank_rat[1] = 0.3f;
    a.tank_rat[2] = 0.2f;
    a.throtmax_FWD = 1;
    a.RSC_idlespeed_eng = kIdle;
    a.RSC_mingreen_eng = kMingreen;
    a.RSC_redline_eng = kRedline;
    a.RSC_redline_prp = 0.8f * kRedline;
    a.trq_max_eng = 600;
    a.trq_max_prp = 750;
    a.pmax = 150000;
    a.tmax = 12000;
    a.Vne = 180;
    f.m_fuel[0] = 100;
    f.m_fuel[1] = 60;
    f.m_fuel[2] = 25;
    int e = 0;
    for (int k : kinds) {
      a.en_type[e] = k;
      a.SFC[e] = kSfc;
      a.num_blades[e] = 2;
      set.ignition[e] = 3;
      set.fuel_pump[e] = 1;
      set.generator[e] = set.inverter[e] = 1;
      rel.oil_rat[e] = 1;
      f.ENGN_running[e] = 1;
      f.ENGN_thro[e] = 0.64f;
      f.ENGN_mixt[e] = 0.7f;
      f.ENGN_mixt_pow_rat[e] = 1;
      f.ENGN_sigma[e] = 1;
      f.ENGN_tacrad[e] = 200;
      f.POINT_tacrad[e] = 160;
      f.ENGN_N1_[e] = 80;
      f.ENGN_propmode[e] = PROPMODE_NORMAL;
      f.ENGN_prop[e] = a.RSC_redline_prp;
      f.ENGN_bat_volt[e] = 1;
      e++;
    }
  }

  static float fuel_on_board() { return flt[0].m_fuel[0] + flt[0].m_fuel[1] + flt[0].m_fuel[2]; }

  // One frame of the systems steps in the world cycle's order, on the clock.
  static void cycle(bool puff1)
  {
    mnw.puff1 = puff1;
    update_hydraulics();
    update_engines_fuel();
    update_electrics();
    update_annunciators();
    mnw.elapsed_time += mnw.prd;
    msc.totl_time += mnw.prd;
  }
};

// ---------------------------------------------------------------------------
// Engines and fuel
// ---------------------------------------------------------------------------

// With the selector off every engine that burns fuel stops on the next
// frame and its flow drops at once; the motor needs no fuel and runs on.
TEST_F(Systems, SelectorOffStopsEveryFuelBurnerButTheMotor)
{
  aircraft({ENGN_CARB, ENGN_INJECTED, ENGN_FREE_TURBINE, ENGN_MOTOR, ENGN_JET_RAMGAIN, ENGN_JET_RAMLOSS,
            ENGN_ROCKET, ENGN_TIP_ROCKET});
  for (int e = 0; e < 8; e++) flt[0].ENGN_FF_[e] = 0.01f;
  update_engines_fuel();
  for (int e = 0; e < 8; e++) EXPECT_EQ(flt[0].ENGN_running[e], 1) << "kind " << e;
  EXPECT_EQ(engines_tank_draw(), 0) << "the fullest tank";

  set.fuel_tank_sel = 0;
  update_engines_fuel();
  EXPECT_EQ(engines_tank_draw(), -1);
  for (int e = 0; e < 8; e++) {
    EXPECT_EQ(flt[0].ENGN_running[e], e == ENGN_MOTOR ? 1 : 0) << "kind " << e;
    EXPECT_EQ(flt[0].ENGN_FF_[e], 0.0f) << "kind " << e;
  }
  // The motor stops only for its own or its propeller's failure, or no key.
  flt[0].fail_stat[50 + 3] = FAIL_FAILED;
  update_engines_fuel();
  EXPECT_EQ(flt[0].ENGN_running[3], 0);
}

// Each condition a fuel-burning engine needs, just met and just missed.
TEST_F(Systems, RunningNeedsFuelMixtureNoIceOilSpeedAndIgnition)
{
  struct Case {
    const char* name;
    void (*setup)();
    int runs;
  } cases[] = {
      {"as set up", [] {}, 1},
      {"carburettor ice just below half", [] { flt[0].ENGN_crbice[1] = 0.499f; }, 1},
      {"carburettor ice at half", [] { flt[0].ENGN_crbice[1] = 0.5f; }, 0},
      {"mixture power just above 0.01", [] { flt[0].ENGN_mixt_pow_rat[1] = 0.011f; }, 1},
      {"mixture power 0.01", [] { flt[0].ENGN_mixt_pow_rat[1] = 0.01f; }, 0},
      {"tank just above 0.01 kg", [] { set.fuel_tank_sel = 2; flt[0].m_fuel[1] = 0.0102f; }, 1},
      {"tank at 0.01 kg", [] { set.fuel_tank_sel = 2; flt[0].m_fuel[1] = 0.0099f; }, 0},
      {"oil lost, 0.26 left", [] { flt[0].fail_stat[58 + 1] = FAIL_FAILED; rel.oil_rat[1] = 0.26f; }, 1},
      {"oil lost, 0.25 left", [] { flt[0].fail_stat[58 + 1] = FAIL_FAILED; rel.oil_rat[1] = 0.25f; }, 0},
      {"oil whole, ratio not yet set", [] { rel.oil_rat[1] = 0; }, 1},
      {"engine failed", [] { flt[0].fail_stat[42 + 1] = FAIL_FAILED; }, 0},
      {"propeller failed", [] { flt[0].fail_stat[50 + 1] = FAIL_FAILED; }, 0},
      {"pump failed, pump switched on", [] { flt[0].fail_stat[66 + 1] = FAIL_FAILED; }, 1},
      {"pump failed, pump switched off",
       [] { flt[0].fail_stat[66 + 1] = FAIL_FAILED; set.fuel_pump[1] = 0; }, 0},
      {"shaft turning 1 rad/s", [] { flt[0].ENGN_tacrad[1] = 1.0f; }, 1},
      {"shaft below 1 rad/s", [] { flt[0].ENGN_tacrad[1] = 0.99f; }, 0},
      {"ignition off", [] { set.ignition[1] = 0; }, 0},
      {"ignition off, starter turning", [] { set.ignition[1] = 0; set.start_dur[1] = 0.3f; }, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    aircraft({ENGN_JET_RAMGAIN, ENGN_CARB});
    c.setup();
    update_engines_fuel();
    EXPECT_EQ(flt[0].ENGN_running[1], c.runs) << c.name;
    // Both engines draw on the one selected tank.
    const bool shared = set.fuel_tank_sel == 2;
    EXPECT_EQ(flt[0].ENGN_running[0], shared ? c.runs : 1) << c.name << ": the other engine";
  }
}

// The starter switches the ignition on and runs down; a jet needs no
// shaft speed to run.
TEST_F(Systems, StarterSetsIgnitionAndRunsDown)
{
  aircraft({ENGN_INJECTED, ENGN_JET_RAMLOSS});
  set.ignition[0] = 0;
  set.ignition[1] = 2;
  set.start_dur[0] = 0.12f;
  set.start_dur[1] = 150;
  flt[0].ENGN_N1_[1] = 0;
  update_engines_fuel();
  EXPECT_EQ(set.ignition[0], 3);
  EXPECT_EQ(set.ignition[1], 2);
  EXPECT_NEAR(set.start_dur[0], 0.07f, 1e-6f);
  EXPECT_FLOAT_EQ(set.start_dur[1], 100.0f);
  EXPECT_EQ(flt[0].ENGN_running[1], 1);
  update_engines_fuel();
  update_engines_fuel();
  EXPECT_EQ(set.start_dur[0], 0.0f);
}

// Mixture against the density the engine breathes: best mixture burns the
// base flow; off best the power ratio falls and a rich engine burns more.
// With a frame of one second the flow lands on its target, so the flow is
// F times power times consumption, worked here by hand.
TEST_F(Systems, MixtureSetsPowerRatioFuelFactorAndExhaustHeat)
{
  struct Case {
    const char* name;
    float sigma, M;
    int by_wire;
    float pow_rat, F, X;
  } cases[] = {
      // sigma 1: best 0.7, lean limit 0.65, cut-off 0.5.  Lever sqrt(0.64) = 0.8.
      {"best", 1, 0.7f, 0, 1, 1, 0.8f * (1 - 0.05f * 1.5f)},
      {"full rich", 1, 1.0f, 0, 1 - 0.03f, 1 + 5 * 0.03f, 0.8f * (1 - 0.35f * 1.5f)},
      {"lean of the limit", 1, 0.55f, 0, 1 - 0.06f, 1.06f, 0.8f * (1 - 0.1f * 3)},
      {"past cut-off", 1, 0.45f, 0, 0, 1 + 0.1f, 0},
      // sigma 0.6 high up: best 0.3, so full rich is far off best.
      // Lean loss 0.75 * 1.5 outweighs the lever: no exhaust heat at all.
      {"thin air, full rich", 0.6f, 1.0f, 0, 1 - 0.07f, 1 + 0.35f, 0},
      {"by wire sets best itself", 0.6f, 1.0f, 1, 1, 1, 0.8f * (1 - 0.05f * 1.5f)},
  };
  for (const Case& c : cases) {
    SetUp();
    aircraft({ENGN_INJECTED});
    acft_struct& a = pln[0];
    flit_struct& f = flt[0];
    a.drive_by_wire = c.by_wire;
    mnw.prd = 1;
    f.ENGN_sigma[0] = c.sigma;
    f.ENGN_mixt[0] = c.M;
    f.ENGN_tacrad[0] = kIdle + (kRedline - kIdle) * 0.8f;   // the speed the throttle asks for
    f.ENGN_power[0] = 90000;
    f.ENGN_FF_[0] = 0;
    update_engines_fuel();
    EXPECT_NEAR(f.ENGN_mixt_pow_rat[0], c.pow_rat, 1e-5f) << c.name;
    EXPECT_NEAR(f.ENGN_FF_[0], c.F * 90000 * kSfc, 2e-8f) << c.name;
    EXPECT_NEAR(f.ENGN_EGT[0], c.X * 0.85f, 1e-5f) << c.name;
  }
}

// A lean engine heats its oil; too hot an oil seizes a carburetted engine,
// while an injected one only runs hot.
TEST_F(Systems, LeanEngineOilHeatsAndSeizes)
{
  aircraft({ENGN_CARB, ENGN_INJECTED});
  flit_struct& f = flt[0];
  for (int e = 0; e < 2; e++) {
    f.ENGN_mixt[e] = 0.52f;   // lean limit 0.65: extra oil heat (0.65 - 0.52) * 4 = 0.52
    f.ENGN_thro[e] = 1;
    f.ENGN_tacrad[e] = kRedline;
  }
  // At full throttle and redline: X = 1 - 0.13 * 3 = 0.61, EGT 0.5185 steady.
  for (int e = 0; e < 2; e++) f.ENGN_EGT[e] = 0.61f * 0.85f;
  mnw.prd = 0.5f;
  for (int k = 0; k < 2000 && f.fail_stat[42] != FAIL_FAILED; k++) update_engines_fuel();
  // The oil settles toward 0.5185 + 0.52 = 1.0385 and passes 0.95 on the way.
  EXPECT_EQ(f.fail_stat[42], FAIL_FAILED);
  EXPECT_GT(f.ENGN_oil_temp[1], 0.95f);
  EXPECT_LT(f.ENGN_oil_temp[1], 1.0385f);
  EXPECT_NE(f.fail_stat[43], FAIL_FAILED);
  update_engines_fuel();
  EXPECT_EQ(f.ENGN_running[0], 0);
  EXPECT_EQ(f.ENGN_running[1], 1);
}

// Oil lost at full power: the pressure falls with a 2 s time constant, the
// oil lasts 300 s and the engine stops when a quarter is left (225 s).
TEST_F(Systems, OilLossAtFullPowerStopsTheEngineAtAQuarter)
{
  aircraft({ENGN_INJECTED, ENGN_INJECTED});
  flit_struct& f = flt[0];
  mnw.prd = 0.05f;
  for (int e = 0; e < 2; e++) {
    f.ENGN_thro[e] = 1;
    f.ENGN_N1_[e] = 100;
    f.ENGN_tacrad[e] = kRedline;
    f.ENGN_oil_press[e] = 0.7f;
  }
  update_engines_fuel();
  EXPECT_NEAR(f.ENGN_oil_press[1], 0.7f, 1e-6f) << "root of N1 share 1, held to 0.7";

  f.fail_stat[58 + 1] = FAIL_FAILED;
  for (int k = 0; k < 40; k++) update_engines_fuel();   // 2 s
  EXPECT_NEAR(f.ENGN_oil_press[1], 0.7f * expf(-1), 0.01f);
  EXPECT_NEAR(f.ENGN_oil_press[0], 0.7f, 1e-6f);
  EXPECT_NEAR(rel.oil_rat[1], 1 - 2.0f / 300, 1e-4f);

  float stopped_at = -1;
  for (int k = 40; k < 300 * 20 && stopped_at < 0; k++) {
    update_engines_fuel();
    if (!f.ENGN_running[1]) stopped_at = (k + 1) * mnw.prd;
  }
  EXPECT_NEAR(stopped_at, 225, 0.3f);
  EXPECT_EQ(f.ENGN_running[0], 1);
}

// Reverse falls back to normal when the propeller is asked to turn slowly;
// the afterburner lights only at full throttle and full N1 with a burner.
TEST_F(Systems, ReverseDropsOutAndAfterburnerLights)
{
  aircraft({ENGN_FREE_TURBINE, ENGN_JET_RAMGAIN, ENGN_JET_RAMLOSS});
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  a.burnerinc = 5000;
  f.ENGN_propmode[0] = PROPMODE_REVERSE;
  f.ENGN_prop[0] = 0.74f * a.RSC_redline_prp;
  f.ENGN_thro[0] = 0.6f;
  for (int e = 1; e < 3; e++) {
    f.ENGN_thro[e] = 1;
    f.ENGN_N1_[e] = 99.5f;
  }
  f.ENGN_N1_[2] = 99;
  update_engines_fuel();
  EXPECT_EQ(f.ENGN_propmode[0], PROPMODE_NORMAL);
  EXPECT_EQ(f.ENGN_thro[0], 0.0f);
  EXPECT_EQ(f.ENGN_burning[1], 1);
  EXPECT_EQ(f.ENGN_burning[2], 0) << "N1 of 99 is not above 99";

  f.ENGN_propmode[1] = PROPMODE_REVERSE;
  update_engines_fuel();
  EXPECT_EQ(f.ENGN_burning[1], 0);
}

// The turbine temperature target: a hot start at low N1, else the load.
TEST_F(Systems, TurbineTemperatureFollowsLoadAndHotStart)
{
  aircraft({ENGN_FREE_TURBINE, ENGN_JET_RAMGAIN});
  flit_struct& f = flt[0];
  mnw.prd = 0.5f;
  f.temp_amb_C = -20;
  f.ENGN_TRQ[0] = 450;           // 0.6 of the propeller's torque
  f.ENGN_thro[1] = 0.64f;
  f.ENGN_N1_[0] = f.ENGN_N1_[1] = 60;
  // G = -0.02 + 12/60 = 0.18, then + 0.5 * load.
  update_engines_fuel();
  EXPECT_NEAR(f.ENGN_ITT[0], 0.75f * (0.18f + 0.3f), 1e-5f);
  EXPECT_NEAR(f.ENGN_ITT[1], 0.75f * (0.18f + 0.32f), 1e-5f);
  // In the training device a turbine started hot fails: at N1 5 the start
  // alone gives 12/5 = 2.4, held to 2.
  mnw.quorvane = 1;
  f.ENGN_N1_[1] = 5;
  update_engines_fuel();
  EXPECT_EQ(f.fail_stat[42 + 1], FAIL_FAILED);
  EXPECT_NE(f.fail_stat[42 + 0], FAIL_FAILED);
}

// Fuel flow draws on the tank the selector feeds from.
TEST_F(Systems, RunningEnginesDrawOnTheSelectedTank)
{
  aircraft({ENGN_CARB, ENGN_JET_RAMLOSS});
  flit_struct& f = flt[0];
  set.fuel_tank_sel = 3;
  f.ENGN_FF_[0] = 0.02f;
  f.ENGN_FF_[1] = 0.3f;
  update_engines_fuel();
  EXPECT_NEAR(f.m_fuel[2], 25 - (0.02f + 0.3f) * 0.05f, 1e-5f);
  EXPECT_FLOAT_EQ(f.m_fuel[0], 100);
  EXPECT_FLOAT_EQ(f.m_fuel[1], 60);
}

// Transfer pumps 0.1 % of the capacity a second into the chosen tank from
// the others that hold fuel, never into a full tank or without power, and
// never changes the fuel on board.
TEST_F(Systems, TransferMovesFuelAndConservesIt)
{
  struct Case {
    const char* name;
    int xfr, tanks, battery;
    float m[3];
    float gain;   // into the receiving tank, worked by hand
  } cases[] = {
      {"into tank 1 from two", 1, 3, 1, {100, 60, 25}, 0.05f * 300 * 0.001f},
      {"into tank 3 from one", 3, 3, 1, {100, 0, 25}, 0.05f * 300 * 0.001f},
      {"into a full tank", 2, 3, 1, {100, 90, 25}, 0},
      {"dead electrics", 1, 3, 0, {100, 60, 25}, 0},
      {"tank beyond the aircraft's", 3, 2, 1, {100, 60, 0}, 0},
      {"nothing left to give", 1, 3, 1, {100, 0, 0}, 0},
      {"last drops of a donor", 1, 3, 1, {100, 0.004f, 0}, 0.004f},
      {"room for less than a step", 1, 3, 1, {149.99f, 60, 25}, 0.01f},
  };
  for (const Case& c : cases) {
    SetUp();
    aircraft({ENGN_CARB});
    set.ignition[0] = 0;   // no burn
    pln[0].num_tanks = c.tanks;
    set.battery = c.battery;
    set.fuel_tank_xfr = c.xfr;
    for (int k = 0; k < 3; k++) flt[0].m_fuel[k] = c.m[k];
    const float before = fuel_on_board();
    update_engines_fuel();
    EXPECT_NEAR(flt[0].m_fuel[c.xfr - 1] - c.m[c.xfr - 1], c.gain, 3e-5f) << c.name;
    EXPECT_NEAR(fuel_on_board(), before, 4e-5f) << c.name;
    for (int k = 0; k < 3; k++) EXPECT_GE(flt[0].m_fuel[k], 0.0f) << c.name;
  }
  // From two donors each gives half.
  SetUp();
  aircraft({ENGN_CARB});
  set.ignition[0] = 0;
  set.fuel_tank_xfr = 1;
  update_engines_fuel();
  EXPECT_NEAR(flt[0].m_fuel[1], 60 - 0.0075f, 1e-5f);
  EXPECT_NEAR(flt[0].m_fuel[2], 25 - 0.0075f, 1e-5f);
}

// Dumping takes a full load in 300 s and empties every tank, whatever the
// number of tanks; tanks are held to their share of the capacity.
TEST_F(Systems, DumpingEmptiesEveryTankAndTanksAreHeldToCapacity)
{
  aircraft({ENGN_CARB});
  set.ignition[0] = 0;
  pln[0].num_tanks = 2;
  flt[0].m_fuel[0] = 170;   // over its 150
  update_engines_fuel();
  EXPECT_FLOAT_EQ(flt[0].m_fuel[0], 150);

  set.dumping_fuel = 1;
  mnw.prd = 1;
  update_engines_fuel();   // each tank loses 300 / 2 / 300 = 0.5 kg a second
  EXPECT_NEAR(flt[0].m_fuel[0], 149.5f, 1e-4f);
  EXPECT_NEAR(flt[0].m_fuel[2], 24.5f, 1e-4f);
  for (int k = 0; k < 400; k++) update_engines_fuel();
  for (int t = 0; t < 3; t++) EXPECT_EQ(flt[0].m_fuel[t], 0.0f) << "tank " << t;
}

// An aircraft without engines keeps its battery full and has no loads.
TEST_F(Systems, GliderKeepsItsBatteryFull)
{
  aircraft({});
  flt[0].ENGN_bat_volt[0] = 0.2f;
  flt[0].nav_lite = flt[0].lan_lite = 1;
  flt[0].m_fuel[0] = 5;
  set.dumping_fuel = 1;
  cycle(true);
  EXPECT_EQ(flt[0].ENGN_bat_volt[0], 1.0f);
  EXPECT_EQ(flt[0].ENGN_bat_amp[0], 0.0f);
  EXPECT_FLOAT_EQ(flt[0].m_fuel[0], 5) << "nothing of the fuel system runs";
  EXPECT_EQ(esys_working(), 1);
  EXPECT_EQ(flt[0].vacuum, 1.0f);
}

// ---------------------------------------------------------------------------
// Hydraulics
// ---------------------------------------------------------------------------

// After the failure the pressure bleeds away: half at 90 s, none at 180 s.
TEST_F(Systems, HydraulicFailureHalvesAndEmptiesThePressure)
{
  aircraft({ENGN_JET_RAMGAIN, ENGN_JET_RAMLOSS});
  pln[0].ff_hydraulic = 1;
  mnw.elapsed_time = 500;
  update_hydraulics();
  EXPECT_FLOAT_EQ(rel.hyd_rat, 1);
  flt[0].fail_stat[37] = FAIL_FAILED;
  struct {
    float t, hyd;
  } points[] = {{500, 1}, {545, 0.75f}, {590, 0.5f}, {635, 0.25f}, {680, 0}, {900, 0}};
  for (auto p : points) {
    mnw.elapsed_time = p.t;
    update_hydraulics();
    EXPECT_NEAR(rel.hyd_rat, p.hyd, 1e-4f) << "at " << p.t;
  }
}

// The pumps turn with the engines; too slow and the ram-air turbine comes
// out and gives pressure with the airspeed.  A helicopter's pump turns with
// its rotor.
TEST_F(Systems, PumpsTurnWithEnginesAndTheRamAirTurbineTakesOver)
{
  aircraft({ENGN_FREE_TURBINE, ENGN_JET_RAMGAIN, ENGN_ROCKET});
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  a.ff_hydraulic = 1;
  a.en_type[0] = ENGN_FREE_TURBINE;
  f.POINT_tacrad[0] = 0;
  f.ENGN_N1_[1] = 0;
  a.en_type[2] = ENGN_TIP_ROCKET;   // gives no pressure
  f.v_ind = 90;
  update_hydraulics();
  EXPECT_EQ(rel.RAT_on, 1);
  EXPECT_NEAR(rel.hyd_rat, 0.5f, 1e-6f);

  // 10/3 * (0.2 + 0.06) = 0.867: still below 0.9.
  f.POINT_tacrad[0] = 0.2f * a.RSC_redline_prp;
  f.ENGN_N1_[1] = 6;
  update_hydraulics();
  EXPECT_EQ(rel.RAT_on, 1);
  // 10/3 * (0.2 + 0.08) = 0.933.
  f.ENGN_N1_[1] = 8;
  update_hydraulics();
  EXPECT_EQ(rel.RAT_on, 0);
  EXPECT_NEAR(rel.hyd_rat, 10.0f / 3 * 0.28f, 1e-5f);

  a.ac_type = 1;
  f.POINT_tacrad[0] = 0.4f * a.RSC_redline_prp;
  update_hydraulics();
  EXPECT_NEAR(rel.hyd_rat, 0.6f, 1e-5f);

  // Above 20000 m the pumps are left as they were.
  f.y = 20000;
  f.POINT_tacrad[0] = 0;
  update_hydraulics();
  EXPECT_NEAR(rel.hyd_rat, 0.6f, 1e-5f);
  // Controls without a boost always have their full authority, even with
  // the hydraulic system failed.
  a.ff_hydraulic = 0;
  f.y = 1500;
  rel.hyd_rat = 0.3f;
  f.fail_stat[37] = FAIL_FAILED;
  update_hydraulics();
  EXPECT_EQ(rel.hyd_rat, 1.0f);
}

// ---------------------------------------------------------------------------
// Electrics
// ---------------------------------------------------------------------------

// With the generators off both batteries drain at their loads; with them
// on the weaker battery takes all the charge and the other only drains.
TEST_F(Systems, BatteriesDrainAndTheWeakerOneRecharges)
{
  aircraft({ENGN_CARB, ENGN_CARB});
  flit_struct& f = flt[0];
  mnw.prd = 0.05f;
  f.nav_lite = 1;
  set.pitot_heat_on = 1;
  set.generator[0] = set.generator[1] = 0;
  f.ENGN_bat_volt[0] = 0.6f;
  f.ENGN_bat_volt[1] = 0.8f;
  // Load 0.001 + 0.01 + 0.01 + 0.02 = 0.041 per 180 s.
  for (int k = 0; k < 20 * 60; k++) {
    mnw.puff1 = (k % 20) == 0;
    update_electrics();
  }
  EXPECT_NEAR(f.ENGN_bat_volt[0], 0.6f - 0.041f * 60 / 180, 1e-4f);
  EXPECT_NEAR(f.ENGN_bat_volt[1], 0.8f - 0.041f * 60 / 180, 1e-4f);
  EXPECT_NEAR(f.ENGN_bat_amp[0], -0.041f, 1e-6f);
  EXPECT_EQ(f.ENGN_gen_amp[0], 0.0f);

  set.generator[0] = set.generator[1] = 1;
  const float v0 = f.ENGN_bat_volt[0], v1 = f.ENGN_bat_volt[1];
  mnw.puff1 = 1;
  update_electrics();
  // (1 - 0.5863) * 10 is held to 0.75 for each generator.
  EXPECT_FLOAT_EQ(f.ENGN_gen_amp[0], 0.75f);
  EXPECT_FLOAT_EQ(f.ENGN_gen_amp[1], 0.75f);
  EXPECT_NEAR(f.ENGN_bat_amp[0], 1.5f - 0.041f, 1e-6f);
  EXPECT_NEAR(f.ENGN_bat_amp[1], -0.041f, 1e-6f);
  for (int k = 1; k < 20 * 10; k++) {   // 10 s, battery 0 stays the weaker
    mnw.puff1 = (k % 20) == 0;
    update_electrics();
  }
  EXPECT_NEAR(f.ENGN_bat_volt[0], v0 + (1.5f - 0.041f) * 10 / 180, 2e-4f);
  EXPECT_NEAR(f.ENGN_bat_volt[1], v1 - 0.041f * 10 / 180, 2e-4f) << "only drains";
  // Once battery 0 passes battery 1, battery 1 takes the charge from the
  // next second on, tapering as the weaker charge nears full.
  for (int k = 0; k < 20 * 600; k++) {
    mnw.puff1 = (k % 20) == 0;
    update_electrics();
  }
  EXPECT_GT(f.ENGN_bat_volt[1], 0.99f);
  EXPECT_GT(f.ENGN_bat_volt[0], 0.99f);
  // A stopped engine or a failed generator gives nothing.
  f.ENGN_running[0] = 0;
  f.fail_stat[90 + 1] = FAIL_FAILED;
  update_electrics();
  EXPECT_EQ(f.ENGN_gen_amp[0], 0.0f);
  EXPECT_EQ(f.ENGN_gen_amp[1], 0.0f);
}

// Each load, on its own, from a full battery; with the switch off and
// nothing on the charge stays, and a flat battery carries nothing.
TEST_F(Systems, BatteryLoads)
{
  struct Case {
    const char* name;
    void (*setup)();
    float amp;
  } cases[] = {
      {"switch off, nothing on", [] { set.battery = set.avionics = 0; }, 0},
      {"battery", [] { set.avionics = 0; }, -0.001f},
      {"battery and avionics", [] {}, -0.011f},
      {"avionics alone", [] { set.battery = 0; }, 0},
      {"navigation lights", [] { set.battery = set.avionics = 0; flt[0].nav_lite = 1; }, -0.01f},
      {"beacon and strobes", [] { set.battery = set.avionics = 0; flt[0].bea_lite = flt[0].str_lite = 1; }, -0.02f},
      {"landing lights", [] { set.battery = set.avionics = 0; flt[0].lan_lite = 1; }, -0.05f},
      {"anti-ice", [] { set.battery = set.avionics = 0; set.anti_ice_on = 1; }, -0.1f},
      {"starter", [] { set.battery = set.avionics = 0; set.start_dur[0] = 0.02f; }, -0.75f},
      {"starter done", [] { set.battery = set.avionics = 0; set.start_dur[0] = 0.01f; }, 0},
      {"flat battery", [] { flt[0].lan_lite = 1; flt[0].ENGN_bat_volt[0] = 0; }, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    aircraft({ENGN_CARB});
    set.generator[0] = 0;
    c.setup();
    const float v0 = flt[0].ENGN_bat_volt[0];
    mnw.prd = 0.5f;
    update_electrics();
    EXPECT_NEAR(flt[0].ENGN_bat_amp[0], c.amp, 1e-7f) << c.name;
    EXPECT_NEAR(flt[0].ENGN_bat_volt[0], fmaxf(v0 + c.amp * 0.5f / 180, 0), 1e-7f) << c.name;
  }
}

// The bus is live with the failure clear, the switch on and some charge;
// the avionics also need their switch.  A dead bus stops what it powers:
// the transfer pump.
TEST_F(Systems, DeadBusDarkensWhatItFeeds)
{
  struct Case {
    const char* name;
    int engines, battery, avionics, failed;
    float v0, v1;
    int esys, avio;
  } cases[] = {
      {"live", 2, 1, 1, 0, 1, 0, 1, 1},
      {"second battery holds the charge", 2, 1, 1, 0, 0, 0.3f, 1, 1},
      {"both flat", 2, 1, 1, 0, 0, 0, 0, 0},
      {"switch off", 2, 0, 1, 0, 1, 1, 0, 0},
      {"avionics off", 2, 1, 0, 0, 1, 1, 1, 0},
      {"electrical failure", 2, 1, 1, 1, 1, 1, 0, 0},
      {"one engine: the second battery does not count", 1, 1, 1, 0, 0, 1, 0, 0},
      {"no engines: the first battery counts", 0, 1, 1, 0, 0.5f, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    pln[0].num_engines = c.engines;
    set.battery = c.battery;
    set.avionics = c.avionics;
    flt[0].fail_stat[36] = c.failed ? FAIL_FAILED : 0;
    flt[0].ENGN_bat_volt[0] = c.v0;
    flt[0].ENGN_bat_volt[1] = c.v1;
    EXPECT_EQ(esys_working(), c.esys) << c.name;
    EXPECT_EQ(avio_working(), c.avio) << c.name;
  }

  // A battery run flat by its loads takes the bus down with it.
  SetUp();
  aircraft({ENGN_CARB});
  set.generator[0] = 0;
  set.anti_ice_on = 1;
  set.fuel_tank_xfr = 2;
  flt[0].ENGN_bat_volt[0] = 4e-5f;   // loses 0.111 * 0.05 / 180 = 3.08e-5 a frame: two frames
  mnw.prd = 0.05f;
  cycle(false);
  EXPECT_EQ(esys_working(), 1);
  cycle(false);
  EXPECT_EQ(flt[0].ENGN_bat_volt[0], 0.0f);
  EXPECT_EQ(esys_working(), 0);
  const float m1 = flt[0].m_fuel[1];
  cycle(false);
  EXPECT_EQ(flt[0].m_fuel[1], m1) << "no transfer without power";
  sim_handlekey(3, '1');
  EXPECT_EQ(set.start_dur[0], 0.0f) << "no starter without power";
  flt[0].ENGN_bat_volt[0] = 0.5f;
  sim_handlekey(3, '1');
  EXPECT_FLOAT_EQ(set.start_dur[0], 0.2f);
}

// Engine-driven pumps give vacuum with the root of the engine's speed and
// of the density; other aircraft always have it.
TEST_F(Systems, VacuumFromEngineDrivenPumps)
{
  aircraft({ENGN_CARB});
  atm.crtsig = 0.64f;
  flt[0].ENGN_tacrad[0] = 0.5f * kRedline;
  update_electrics();
  EXPECT_NEAR(flt[0].vacuum, sqrtf(0.5f) * 0.8f, 1e-5f);
  flt[0].fail_stat[0] = FAIL_FAILED;
  update_electrics();
  EXPECT_EQ(flt[0].vacuum, 0.0f);

  SetUp();
  aircraft({ENGN_JET_RAMGAIN});
  flt[0].ENGN_N1_[0] = 0;
  update_electrics();
  EXPECT_EQ(flt[0].vacuum, 1.0f);
}

// An open cabin follows the pressure height; a pressurised one climbs or
// descends toward its setting at most at the set rate.
TEST_F(Systems, CabinPressure)
{
  aircraft({ENGN_JET_RAMGAIN});
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  atm.sea_press_HG = 30.42f;
  f.h = 10000;
  f.vh_ind = -3.5f;
  update_electrics();
  EXPECT_NEAR(set.cabin_alt_act_mtr, 10000 - 0.5f * 1000 * 0.3048f, 0.01f);
  EXPECT_FLOAT_EQ(set.cabin_vvi_act_msc, -3.5f);

  a.max_press_diff = 8;
  set.bleed_air_on = 1;
  set.cabin_alt_set_mtr = 2400;
  set.cabin_vvi_set_msc = 2.54f;
  set.max_allowable_alt = 13000;
  set.cabin_alt_act_mtr = 0;
  mnw.prd = 0.1f;
  for (int k = 0; k < 1000; k++) update_electrics();   // 100 s at the rate limit
  EXPECT_NEAR(set.cabin_alt_act_mtr, 254, 0.05f);
  EXPECT_FLOAT_EQ(set.cabin_vvi_act_msc, 2.54f);
  for (int k = 0; k < 20000; k++) update_electrics();
  EXPECT_NEAR(set.cabin_alt_act_mtr, 2400, 0.5f);

  // From above the setting it comes down at the same rate.
  set.cabin_alt_act_mtr = 3000;
  update_electrics();
  EXPECT_FLOAT_EQ(set.cabin_vvi_act_msc, -2.54f);
  // Without bleed air it leaks toward the outside at 5 % a second.
  set.bleed_air_on = 0;
  set.cabin_alt_act_mtr = 2400;
  update_electrics();
  EXPECT_NEAR(set.cabin_vvi_act_msc, (9847.6f - 2400) * 0.05f, 0.05f);
  // Above the highest height the cabin can hold, it climbs with the aircraft.
  set.bleed_air_on = 1;
  set.max_allowable_alt = 9000;
  set.cabin_alt_act_mtr = 2400;
  update_electrics();
  EXPECT_NEAR(set.cabin_vvi_act_msc, (2400 + 9847.6f - 9000 - 2400) * 0.1f, 0.01f);
}

// In an overcast layer below freezing ice grows by 0.004 a second net;
// anti-ice takes 0.01 a second off.  Only once a second.
TEST_F(Systems, AirframeIce)
{
  aircraft({ENGN_JET_RAMGAIN});
  flit_struct& f = flt[0];
  atm.cld_type[0] = 2;
  atm.base_h_MSL[0] = 400;
  atm.tops_h_MSL[0] = 900;
  atm.cld_type[1] = 4;
  atm.base_h_MSL[1] = 1200;
  atm.tops_h_MSL[1] = 2600;
  f.y = 1500;
  f.temp_amb_C = -10;
  for (int s = 0; s < 20; s++)
    for (int k = 0; k < 20; k++) {
      mnw.puff1 = k == 0;
      update_electrics();
    }
  EXPECT_NEAR(f.frm_ice, 20 * 0.004f, 1e-5f);
  set.anti_ice_on = 1;
  mnw.puff1 = 1;
  update_electrics();
  EXPECT_NEAR(f.frm_ice, 20 * 0.004f - 0.006f, 1e-5f);
  set.anti_ice_on = 0;
  // In the heaped layer no ice grows, and it sublimes slowly.
  f.y = 600;
  update_electrics();
  EXPECT_NEAR(f.frm_ice, 20 * 0.004f - 0.007f, 1e-5f);
  // Above freezing it melts with the temperature; never below none.
  f.temp_amb_C = 5;
  update_electrics();
  EXPECT_NEAR(f.frm_ice, 20 * 0.004f - 0.009f, 1e-5f);
  for (int k = 0; k < 100; k++) update_electrics();
  EXPECT_EQ(f.frm_ice, 0.0f);
}

// Carburettor ice builds 0.005 a second at idle, so an engine stops after
// 100 s; heat clears it; power melts it; not on the ground, not too cold.
TEST_F(Systems, CarburettorIceBuildsAtIdleAndStopsTheEngine)
{
  aircraft({ENGN_CARB, ENGN_INJECTED});
  flit_struct& f = flt[0];
  mnw.prd = 0.05f;
  f.temp_amb_C = 8;
  f.ENGN_thro[0] = f.ENGN_thro[1] = 0;
  f.ENGN_tacrad[0] = f.ENGN_tacrad[1] = kIdle;
  float stopped_at = -1;
  for (int s = 0; s < 150 && stopped_at < 0; s++)
    for (int k = 0; k < 20; k++) {
      cycle(k == 0);
      if (!f.ENGN_running[0] && stopped_at < 0) stopped_at = s + k * 0.05f;
    }
  // 0.5 is reached at the 100th second's ice step (s = 99); the engine test
  // of the next frame stops it.
  EXPECT_NEAR(stopped_at, 99.05f, 1.01f);
  EXPECT_EQ(f.ENGN_crbice[1], 0.0f) << "injected engines do not ice";
  EXPECT_EQ(f.ENGN_running[1], 1);

  struct Case {
    const char* name;
    float T, heat, w, ice0;
    int on_ground, running;
    float ice;
  } cases[] = {
      {"at mingreen", 8, 0, kMingreen, 0.3f, 0, 1, 0.305f},
      {"above mingreen", 8, 0, kMingreen + 1, 0.3f, 0, 1, 0.29f},
      {"below idle", 8, 0, kIdle - 1, 0.3f, 0, 1, 0.3f},
      {"stopped", 8, 0, kIdle, 0.3f, 0, 0, 0.3f},
      {"heat on", 8, 0.6f, kIdle, 0.3f, 0, 1, 0.1f},
      {"heat at half", 8, 0.5f, kIdle, 0.3f, 0, 1, 0.3f},
      {"too cold", -5.5f, 0, kIdle, 0.3f, 0, 1, 0.3f},
      {"just cold enough", -5, 0, kIdle, 0.3f, 0, 1, 0.305f},
      {"too warm", 25.5f, 0, kIdle, 0.3f, 0, 1, 0.3f},
      {"on the ground", 8, 0, kIdle, 0.3f, 1, 1, 0.3f},
      {"heat clears to none", 8, 1, kIdle, 0.1f, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    aircraft({ENGN_CARB});
    f.temp_amb_C = c.T;
    f.ENGN_heat[0] = c.heat;
    f.ENGN_tacrad[0] = c.w;
    f.ENGN_crbice[0] = c.ice0;
    f.onground_all = c.on_ground;
    f.ENGN_running[0] = c.running;
    mnw.puff1 = 1;
    update_electrics();
    EXPECT_NEAR(f.ENGN_crbice[0], c.ice, 1e-6f) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Annunciators
// ---------------------------------------------------------------------------

// All engines stopped: a bit per engine in oil pressure, inverter and
// generator, low voltage, and the master caution flashing 0.4 s on, 0.4 s
// off.
TEST_F(Systems, AllEnginesStoppedLightPerEngineBitsAndFlashTheMasterCaution)
{
  aircraft({ENGN_CARB, ENGN_FREE_TURBINE, ENGN_JET_RAMGAIN});
  flit_struct& f = flt[0];
  set.master_caution_working = set.master_accept_working = 1;
  for (int e = 0; e < 3; e++) {
    set.ignition[e] = 0;
    f.ENGN_running[e] = 0;
    f.ENGN_tacrad[e] = f.ENGN_N1_[e] = 0;
    f.ENGN_TRQ[e] = 100;   // no auto-ignition light
  }
  mnw.prd = 0.02f;
  mnw.elapsed_time = 200.01f;   // 200.01 * 2.5 = 500.03: even, dark
  int on = 0, runs = 0, prev = 0, longest = 0, run = 0;
  for (int k = 0; k < 200; k++) {   // 4 s
    cycle(false);
    const int* c = set.ann_code;
    ASSERT_EQ(c[ANN_OIL_PRESSURE], 0b111);
    ASSERT_EQ(c[ANN_INVERTER], 0b111);
    ASSERT_EQ(c[ANN_GENERATOR], 0b111);
    ASSERT_EQ(c[ANN_LOW_VOLTAGE], 1);
    ASSERT_EQ(c[ANN_FUEL_PRESSURE], 0) << "pumps on";
    ASSERT_EQ(c[ANN_AUTO_IGNITION], 0);
    if (k == 0) {
      EXPECT_EQ(c[ANN_MASTER_CAUTION], 0);
    }
    on += c[ANN_MASTER_CAUTION];
    if (c[ANN_MASTER_CAUTION] && !prev) runs++;
    run = c[ANN_MASTER_CAUTION] ? run + 1 : 0;
    longest = run > longest ? run : longest;
    prev = c[ANN_MASTER_CAUTION];
    EXPECT_EQ(c[ANN_MASTER_ACCEPT], k > 0 ? 1 : 0) << "from the second frame";
  }
  EXPECT_NEAR(on * 0.02f, 2.0f, 0.05f);
  EXPECT_EQ(runs, 5);
  EXPECT_NEAR(longest * 0.02f, 0.4f, 0.021f);

  // Pumps off: the fuel pressure lights too.
  set.fuel_pump[1] = 0;
  cycle(false);
  EXPECT_EQ(set.ann_code[ANN_FUEL_PRESSURE], 0b010);
}

// The lamp test lights every code with nine bits, whatever the engines.
TEST_F(Systems, LampTestLightsEverything)
{
  for (int engines : {0, 1, 4}) {
    SetUp();
    if (engines == 1) aircraft({ENGN_INJECTED});
    if (engines == 4) aircraft({ENGN_CARB, ENGN_CARB, ENGN_JET_RAMGAIN, ENGN_ROCKET});
    set.annunciator_test_timeout = mnw.elapsed_time + 0.5f;
    cycle(false);
    for (int k = 0; k < ANN_CODES; k++) EXPECT_EQ(set.ann_code[k], 511) << engines << " engines, code " << k;
    mnw.elapsed_time = set.annunciator_test_timeout;
    cycle(false);
    EXPECT_NE(set.ann_code[ANN_HYD_PRESSURE], 511);
  }
}

// Disengaging the autopilot lights its code for 3 s.
TEST_F(Systems, AutopilotDisconnectLightsForThreeSeconds)
{
  aircraft({ENGN_JET_RAMGAIN});
  rel.hyd_rat = 1;
  set.mode_hdg = 2;
  cycle(false);
  EXPECT_EQ(set.ann_code[ANN_OTTO_DISCON], 0);
  set.mode_hdg = 10;
  const float t0 = mnw.elapsed_time;
  cycle(false);
  EXPECT_EQ(set.ann_code[ANN_OTTO_DISCON], 1);
  mnw.elapsed_time = t0 + 2.99f;
  update_annunciators();
  EXPECT_EQ(set.ann_code[ANN_OTTO_DISCON], 1);
  mnw.elapsed_time = t0 + 3.01f;
  update_annunciators();
  EXPECT_EQ(set.ann_code[ANN_OTTO_DISCON], 0);
  // Staying off lights nothing more.
  for (int k = 0; k < 10; k++) cycle(false);
  EXPECT_EQ(set.ann_code[ANN_OTTO_DISCON], 0);
}

// Cleared by the pilot, the master caution stays dark while cautions stay
// lit and re-arms once none is; the auto-ignition light starts nothing.
TEST_F(Systems, MasterCautionClearsAndRearms)
{
  aircraft({ENGN_FREE_TURBINE});
  flit_struct& f = flt[0];
  pln[0].ff_hydraulic = 1;
  f.ENGN_tacrad[0] = 0.9f * kRedline;
  f.ENGN_N1_[0] = 90;
  f.ENGN_TRQ[0] = 3;   // below 0.01 of 600: auto-ignition
  f.ENGN_gen_amp[0] = 0.1f;
  f.vacuum = 1;
  rel.hyd_rat = 1;
  set.master_caution_working = set.master_accept_working = 0;
  update_annunciators();
  EXPECT_EQ(set.ann_code[ANN_AUTO_IGNITION], 1);
  for (int k = 2; k < ANN_AUTO_IGNITION; k++) EXPECT_EQ(set.ann_code[k], 0) << "code " << k;
  EXPECT_EQ(set.master_caution_timeout, 0.0f) << "auto-ignition starts no caution";
  EXPECT_EQ(set.master_caution_working, 1) << "re-armed";

  // A caution: hydraulic pressure low.
  set.master_caution_working = 0;
  msc.totl_time = 50;
  rel.hyd_rat = 0.7f;
  for (int k = 0; k < 40; k++) {
    mnw.elapsed_time += 0.05f;
    msc.totl_time += 0.05f;
    update_annunciators();
    EXPECT_EQ(set.ann_code[ANN_MASTER_CAUTION], 0) << "cleared";
    EXPECT_EQ(set.ann_code[ANN_HYD_PRESSURE], 1);
  }
  EXPECT_EQ(set.master_caution_working, 0);
  EXPECT_NEAR(set.master_caution_timeout, msc.totl_time + 0.1f, 1e-4f);
  rel.hyd_rat = 0.75f;
  update_annunciators();
  EXPECT_EQ(set.master_caution_working, 1);
}

// All the fuel in the first tank.
void tanks(float kg)
{
  flt[0].m_fuel[0] = kg;
  flt[0].m_fuel[1] = flt[0].m_fuel[2] = 0;
}

// The remaining lights, each on its own.
TEST_F(Systems, EachCautionOnItsOwn)
{
  struct Case {
    const char* name;
    void (*setup)();
    int code, value;
  } cases[] = {
      {"low vacuum", [] { flt[0].vacuum = 0.49f; }, ANN_LOW_VACUUM, 1},
      {"vacuum at half", [] { flt[0].vacuum = 0.5f; }, ANN_LOW_VACUUM, 0},
      {"fuel under a tenth", [] { tanks(29.9f); }, ANN_FUEL_QUANTITY, 1},
      {"fuel at a tenth", [] { tanks(30.01f); }, ANN_FUEL_QUANTITY, 0},
      {"no capacity counts as half", [] { pln[0].m_fuel_tot = 0; flt[0].m_fuel[0] = 0; }, ANN_FUEL_QUANTITY, 0},
      {"out of fuel: every pump", [] { tanks(0.005f); }, ANN_FUEL_PRESSURE, 0b11},
      {"oil lost", [] { flt[0].fail_stat[58 + 1] = FAIL_FAILED; }, ANN_OIL_TEMP, 0b10},
      {"inverter off", [] { set.inverter[0] = 0; }, ANN_INVERTER, 0b01},
      {"generator failed", [] { flt[0].fail_stat[90 + 1] = FAIL_FAILED; }, ANN_GENERATOR, 0b10},
      {"generator off", [] { set.generator[0] = 0; }, ANN_GENERATOR, 0b01},
      {"engine failed, no mixture", [] { flt[0].fail_stat[42 + 1] = FAIL_FAILED; flt[0].ENGN_mixt[1] = 0.5f; },
       ANN_ENGINE_FIRE, 0},
      {"engine failed: chip", [] { flt[0].fail_stat[42 + 1] = FAIL_FAILED; }, ANN_CHIP_DETECT, 0b10},
      {"engine failed with mixture: fire", [] { flt[0].fail_stat[42 + 0] = FAIL_FAILED; }, ANN_ENGINE_FIRE, 0b01},
      {"hydraulics under 0.75", [] { rel.hyd_rat = 0.74f; }, ANN_HYD_PRESSURE, 1},
      {"one generator gives nothing", [] { flt[0].ENGN_gen_amp[1] = 0; }, ANN_LOW_VOLTAGE, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    aircraft({ENGN_CARB, ENGN_JET_RAMLOSS});
    flit_struct& f = flt[0];
    f.ENGN_tacrad[0] = 0.5f * kRedline;
    f.ENGN_N1_[1] = 50;
    f.ENGN_gen_amp[0] = f.ENGN_gen_amp[1] = 0.2f;
    f.vacuum = 1;
    rel.hyd_rat = 1;
    c.setup();
    update_annunciators();
    EXPECT_EQ(set.ann_code[c.code], c.value) << c.name;
    if (c.value) {
      EXPECT_GT(set.master_caution_timeout, 0.0f) << c.name;
    }
  }
  // A networked copy supplies the lights: they are left as they came.
  SetUp();
  net.getting_annuns = 1;
  set.ann_code[ANN_HYD_PRESSURE] = 7;
  update_annunciators();
  EXPECT_EQ(set.ann_code[ANN_HYD_PRESSURE], 7);
}

}  // namespace
