// The autopilot flying whole aircraft: the light twin and the default
// airliner loaded through the build-up, flown frame by frame by the test
// driver with the user's inputs and the moving-part angles in the cycle's
// order, the modes engaged by their key commands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "EVENT.h"
#include "FLTCALC.h"
#include "INITPLN.h"
#include "INTEG.h"
#include "KL_BIG_FUN.h"
#include "KL_DRPLANE.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"
#include "PROPEL.h"
#include "flight_driver.h"
#include "flight_fixture.h"
#include "terrain_fakes.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

// Key characters of the autopilot's commands for these tests.
enum : char {
  K_AP_OFF = 'z', K_ATHR = 't', K_HDG = 'h', K_ALT = 'a',
};

class AutopilotFlight : public ::testing::Test {
protected:
  fs::path dir;
  FILE *saved_cyc = nullptr, *saved_xer = nullptr;
  float vsi = 0;   // the vertical speed the indicator shows, m/s

  void SetUp() override
  {
    KL_init_constants();
    dir = fs::path(::testing::TempDir()) /
          ("auto_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    saved_cyc = cyc;
    saved_xer = xer;
    cyc = fopen((dir / "Aerovant.out").c_str(), "w");
    xer = fopen((dir / "Error.out").c_str(), "w");
    use_default_data_paths();
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&stp, 0, sizeof stp);
    memset(&atm, 0, sizeof atm);
    memset(&env, 0, sizeof env);
    memset(&nav, 0, sizeof nav);
    memset(&net, 0, sizeof net);
    memset(&pset, 0, sizeof pset);
    memset(&set, 0, sizeof set);
    flight_driver::quiet_world();
    terrain_fake::install_flat(0);
    fullsim1_reset();
    fullsim1_auto_reset();
    sim_key_reset();
    mnw.has_joy = 0;   // no joystick: the stick stays where the test puts it
    mnw.YK_ptch = mnw.YK_roll = mnw.YK_hdng = 0;
    mnw.top_win = 0;
    mnw.paused = 0;
    rel.hyd_rat = 1;
    set.key[10] = K_AP_OFF;
    set.key[13] = K_HDG;
    set.key[17] = K_ALT;
    set.key[11] = K_ATHR;
    set.mode_spd = set.mode_hdg = set.mode_alt = 10;
    set.ottoset_hdg = set.ottoset_alt = 1;
    set.art_stab_on = set.yaw_damper_on = 1;   // as a flight start in the air leaves them
    set.battery = set.avionics = 1;              // a live bus: the autopilot needs its avionics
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

  // Air of about 5000 ft.
  void air()
  {
    atm.rho = 1.056f;
    atm.crtsig = atm.rho / 1.225f;
    atm.a = 334.5f;
    atm.g = con.g;
    atm.temp_sea_C = 15;
  }

  void pistons_running()
  {
    const acft_struct& a = pln[0];
    for (int e = 0; e < ACF_ENGINES; e++) {
      set.ignition[e] = 3;
      set.start_dur[e] = 0;
      rel.oil_rat[e] = 1;
      flt[0].ENGN_running[e] = 1;
      flt[0].ENGN_mixt[e] = 1;
      flt[0].ENGN_mixt_pow_rat[e] = 1;
      flt[0].ENGN_bat_volt[e] = 1;
      flt[0].ENGN_propmode[e] = 1;
      flt[0].ENGN_prop[e] = 0.88f * a.RSC_redline_prp;
      flt[0].ENGN_tacrad[e] = 0.88f * a.RSC_redline_prp * a.gear_rat;
      flt[0].POINT_tacrad[e] = 0.88f * a.RSC_redline_prp;
      flt[0].POINT_pitch_deg[e] = 0.5f * (a.min_pitch[e] + a.max_pitch[e]);
    }
    set.clutch_trq_engaged = 1;
  }

  // The altimeter and the vertical-speed indicator at standard pressure
  // over flat ground at sea level, the indicator lagging about a second.
  void instruments()
  {
    flit_struct& f = flt[0];
    f.h = f.y;
    f.h_ind = f.y;
    vsi = f.vy * mnw.prd + (1 - mnw.prd) * vsi;
    f.vh_ind = vsi;
  }

  // One frame in the cycle's order: the inputs, the moving parts, the two
  // half-steps.
  void frame(float dt)
  {
    mnw.prd = dt;
    instruments();
    update_with_fullsim1(0);
    update_def_angles(0);
    flight_driver::frame(dt);
    mnw.elapsed_time += dt;
  }

  void press(char c) { sim_handlekey(2, c); }

  // The default aircraft of the data tree, the one the program falls back to.
  bool load_airliner()
  {
    const std::string acf =
        std::string(app_path) + "Aircraft:Heavy Metal:Airliner 400:Airliner-400.acf";
    snprintf(set.plane_path[0], KL_STR, "%s", acf.c_str());
    snprintf(set.plane_name[0], KL_STR, "%s", "Airliner-400.acf");
    load_plane(0);
    set.cycout = 0;
    return load_plane_ok(0);
  }
  bool load_twin() { return flight_fixture::build_and_load(dir.string() + "/"); }
};


// Heading difference wrapped into -180..180.
float heading_error(float a, float b)
{
  float d = a - b;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

// The bank of a turn at 3 degrees a second at true speed v (m/s).
float standard_rate_bank(float v) { return atanf(v * 3 * 0.01745329f / 9.80665f) * 57.29578f; }

// What a stretch of flight kept: the largest departures from the targets.
struct excursions {
  float alt_ft = 0;   // |indicated altitude - selected altitude|
  float hdg = 0;      // |heading - heading bug|
  float bank_right = 0, bank_left = 0;
};

// The autothrottle far below its speed asks for full throttle every frame;
// each engine's lever still stops at its end of travel: throtmax_FWD, or
// throtmax_REV for an engine in reverse.  A lever left beyond its stop (a
// placement sets 1 whatever the aircraft) is brought back to it at once,
// one inside its travel climbs at 0.1 a second up to the stop and no
// further.
TEST_F(AutopilotFlight, AutothrottleKeepsEveryLeverWithinItsTravel)
{
  struct Case {
    const char* what;
    float start;       // every lever before the first frame
    int frames;        // 20 ms frames flown
    float fwd_end;     // expected lever of the engines in forward thrust
    float rev_end;     // expected lever of engine 2, in reverse
  };
  const float FWD = 0.8f, REV = 0.4f;
  const Case cases[] = {
      {"left beyond the stop", 1.0f, 1, FWD, REV},
      {"beyond the stop, held there", 1.0f, 100, FWD, REV},
      {"climbing to the stop", 0.3f, 100, 0.3f + 0.1f * 2.0f, REV},
      {"reaching the stop", 0.3f, 500, FWD, REV},
  };
  for (const Case& c : cases) {
    memset(&pln[0], 0, sizeof pln[0]);
    memset(&flt[0], 0, sizeof flt[0]);
    fullsim1_auto_reset();
    acft_struct& a = pln[0];
    a.num_engines = 4;
    a.throtmax_FWD = FWD;
    a.throtmax_REV = REV;
    a.asi_kts = 1;
    flit_struct& f = flt[0];
    for (int e = 0; e < ACF_ENGINES; e++) {
      f.ENGN_thro[e] = c.start;
      f.ENGN_propmode[e] = PROPMODE_NORMAL;
      f.ENGN_bat_volt[e] = 24;
    }
    f.ENGN_propmode[2] = PROPMODE_REVERSE;
    f.v_ind = 100;
    set.fd_mode = 2;
    set.mode_spd = AP_SPD_THROTTLE;
    set.mode_hdg = set.mode_alt = AP_OFF;
    set.km_hold = 300;   // knots, far above: the autothrottle wants full power
    float highest_fwd = 0, highest_rev = 0;
    for (int n = 0; n < c.frames; n++) {
      mnw.prd = 0.02f;
      fullsim1_autopilot();
      for (int e = 0; e < ACF_ENGINES; e++)
        (e == 2 ? highest_rev : highest_fwd) =
            fmaxf(e == 2 ? highest_rev : highest_fwd, f.ENGN_thro[e]);
    }
    EXPECT_NEAR(f.ENGN_thro[0], c.fwd_end, 1e-4f) << c.what;
    EXPECT_NEAR(f.ENGN_thro[3], c.fwd_end, 1e-4f) << c.what;
    EXPECT_NEAR(f.ENGN_thro[2], c.rev_end, 1e-4f) << c.what;
    EXPECT_LE(highest_fwd, FWD) << c.what;
    EXPECT_LE(highest_rev, REV) << c.what;
  }
}

// Elevator trim reaches the flight model and pitches the nose the way it
// says: the twin (no trimming stabiliser) through half the trim added to the
// elevator input, the airliner through its stabiliser's incidence alone,
// 4 degrees of travel nose up and 12 nose down.  From one cruise state a
// frame with the trim half up and one with it half down.
TEST_F(AutopilotFlight, ElevatorTrimPitchesTheNoseOfBothAircraft)
{
  struct Case {
    bool airliner;
    float fc_up, fc_down;        // FC_ptch with the trim +0.5 and -0.5
    float inc_up, inc_down;      // incidence change of the right stabiliser, degrees
    float elev_up, elev_down;    // its elevator deflection, degrees (trailing edge up)
  };
  const Case cases[] = {
      {false, 0.25f, -0.25f, 0, 0, 0.25f * 25, -0.25f * 20},
      {true, 0, 0, -0.5f * 12, 0.5f * 4, 0, 0},   // 12 degrees of nose-up travel, 4 nose-down
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.airliner ? load_airliner() : load_twin());
    air();
    flight_driver::start(0.0, 1524.0, 0.0, 2, 90, 0, c.airliner ? 150 : 70, 0, 0);
    instruments();
    static flit_struct cruise;
    cruise = flt[0];
    float M[2];
    for (int k = 0; k < 2; k++) {
      flt[0] = cruise;
      set_vel_flight_restart();
      flt[0].elv_trim = k == 0 ? 0.5f : -0.5f;
      frame(0.02f);
      const flit_struct& f = flt[0];
      EXPECT_NEAR(f.FC_ptch, k == 0 ? c.fc_up : c.fc_down, 1e-5f) << c.airliner;
      EXPECT_NEAR(f.foil_inc[17] - (k == 0 ? c.inc_up : c.inc_down), 0, 1e-4f) << c.airliner;
      EXPECT_NEAR(f.elev_cont_def[17], k == 0 ? c.elev_up : c.elev_down, 1e-4f) << c.airliner;
      M[k] = f.M;
    }
    EXPECT_GT(M[0], M[1]) << c.airliner;   // nose up beats nose down
  }
}

// The light twin, untrimmed, in a quartering wind at 5000 ft and about
// 150 kt, heading 57 with the left wing 4 degrees down: the two modes
// engaged by their keys take the present heading and altitude as targets
// and keep them for five minutes.
TEST_F(AutopilotFlight, TwinHoldsHeadingAndAltitudeForFiveMinutes)
{
  ASSERT_TRUE(load_twin());
  air();
  atm.wind_X = 6;    // from the west-south-west
  atm.wind_Z = -3;
  pistons_running();
  for (int e = 0; e < ACF_ENGINES; e++) flt[0].ENGN_thro[e] = 0.5f;
  const float psi0 = 57, v0 = 78;
  flight_driver::start(0.0, 1524.0, 0.0, 2, psi0, -4, v0 * sinf(psi0 * 0.01745329f), 0,
                       -v0 * cosf(psi0 * 0.01745329f));
  instruments();
  set.fd_mode = 2;
  press(K_HDG);
  press(K_ALT);
  ASSERT_EQ(set.mode_hdg, 13);
  ASSERT_EQ(set.mode_alt, 17);
  EXPECT_NEAR(nav.hd_sel, psi0, 1e-3f);
  EXPECT_NEAR(set.al_hold, 5000, 0.1f);
  EXPECT_FLOAT_EQ(set.vv_hold, 500);   // the indicator reads nothing yet

  excursions x;
  for (int n = 0; n < 300 * 50; n++) {
    frame(0.02f);
    const flit_struct& f = flt[0];
    x.alt_ft = fmaxf(x.alt_ft, fabsf(f.h_ind * con.mtrstoft - set.al_hold));
    x.hdg = fmaxf(x.hdg, fabsf(heading_error(f.psi, nav.hd_sel)));
    ASSERT_TRUE(std::isfinite(f.y) && std::isfinite(f.psi)) << n;
  }
  EXPECT_LT(x.alt_ft, 100);
  EXPECT_LT(x.hdg, 5);
  // Settled at the end: level, wings level, heading on the bug.
  const flit_struct& f = flt[0];
  EXPECT_LT(fabsf(f.vy), 0.5f);
  EXPECT_LT(fabsf(f.phi), 1.0f);
  EXPECT_LT(fabsf(heading_error(f.psi, psi0)), 0.5f);
  EXPECT_EQ(set.mode_hdg, 13);
  EXPECT_EQ(set.mode_alt, 17);
}

// The heading bug turned 45 degrees right across north and then 85 degrees
// left across north again: the twin banks the way it turns, never past the
// standard-rate bank at its speed, rolls out on the bug and holds its
// altitude through both turns.
TEST_F(AutopilotFlight, TwinTurnsBothWaysToTheHeadingBug)
{
  ASSERT_TRUE(load_twin());
  air();
  pistons_running();
  for (int e = 0; e < ACF_ENGINES; e++) flt[0].ENGN_thro[e] = 0.5f;
  const float psi0 = 340, v0 = 78;
  flight_driver::start(0.0, 1524.0, 0.0, 2, psi0, 0, v0 * sinf(psi0 * 0.01745329f), 0,
                       -v0 * cosf(psi0 * 0.01745329f));
  instruments();
  set.fd_mode = 2;
  press(K_HDG);
  press(K_ALT);
  for (int n = 0; n < 30 * 50; n++) frame(0.02f);   // settle on 340

  struct Turn { float bug; int sign; };
  const Turn turns[] = {{25, +1}, {300, -1}};
  for (const Turn& t : turns) {
    nav.hd_sel = t.bug;
    excursions x;
    float most_over_limit = -90;
    int first_roll_sign = 0;
    for (int n = 0; n < 120 * 50; n++) {
      frame(0.02f);
      const flit_struct& f = flt[0];
      x.alt_ft = fmaxf(x.alt_ft, fabsf(f.h_ind * con.mtrstoft - set.al_hold));
      x.bank_right = fmaxf(x.bank_right, f.phi);
      x.bank_left = fmaxf(x.bank_left, -f.phi);
      most_over_limit = fmaxf(most_over_limit, fabsf(f.phi) - standard_rate_bank(f.v));
      if (!first_roll_sign && fabsf(f.phi) > 2) first_roll_sign = f.phi > 0 ? 1 : -1;
      if (n >= 90 * 50) x.hdg = fmaxf(x.hdg, fabsf(heading_error(f.psi, t.bug)));
    }
    EXPECT_EQ(first_roll_sign, t.sign) << t.bug;
    EXPECT_GT(t.sign > 0 ? x.bank_right : x.bank_left, 10) << t.bug;
    EXPECT_LT(most_over_limit, 1.0f) << t.bug;
    EXPECT_LT(x.alt_ft, 100) << t.bug;
    EXPECT_LT(x.hdg, 1.0f) << t.bug;   // rolled out on the bug within 90 s
  }
}

// The default airliner at 10000 ft and about 335 kt, its stabiliser trimmed
// by the pilot for that speed: heading select, altitude hold and the
// autothrottle, engaged by their keys, hold heading, altitude and speed for
// five minutes, with a 20-degree turn to the right at the first minute.
TEST_F(AutopilotFlight, AirlinerHoldsHeadingAltitudeAndSpeed)
{
  ASSERT_TRUE(load_airliner());
  ASSERT_GT(fabsf(pln[0].hstb_trim_up) + fabsf(pln[0].hstb_trim_dn), 0.01f);   // trims the stabiliser
  atm.rho = 0.905f;   // 10000 ft
  atm.crtsig = atm.rho / 1.225f;
  atm.a = 328.4f;
  atm.g = con.g;
  atm.wind_X = -4;
  atm.wind_Z = 5;
  for (int e = 0; e < ACF_ENGINES; e++) {
    flt[0].ENGN_thro[e] = 0.3f;
    flt[0].ENGN_running[e] = 1;
    flt[0].ENGN_mixt[e] = 1;
    flt[0].ENGN_propmode[e] = 1;
    flt[0].ENGN_N1_[e] = 100 * (0.25f + 0.75f * 0.3f);
    flt[0].ENGN_bat_volt[e] = 1;
    rel.oil_rat[e] = 1;
  }
  const float pilots_trim = -0.2f;   // about where it trims at this speed and weight
  flt[0].elv_trim = pilots_trim;
  const float psi0 = 250, v0 = 206;
  // Nose 0.7 degrees down: the wing, set 5 degrees up on the fuselage, a
  // little above the angle of attack of level flight at this speed.
  flight_driver::start(0.0, 3048.0, 0.0, -0.7f, psi0, 0, v0 * sinf(psi0 * 0.01745329f), 0,
                       -v0 * cosf(psi0 * 0.01745329f));
  instruments();
  set.fd_mode = 2;
  set.ottoset_spd = 1;
  press(K_HDG);
  press(K_ALT);
  press(K_ATHR);
  ASSERT_EQ(set.mode_spd, 11);
  EXPECT_NEAR(nav.trim_start, pilots_trim, 1e-6f);
  const float kts = set.km_hold;
  EXPECT_GT(kts, 300);

  excursions x;
  float thro_step = 0;
  for (int n = 0; n < 300 * 50; n++) {
    if (n == 60 * 50) nav.hd_sel = 270;
    const float before = flt[0].ENGN_thro[0];
    frame(0.02f);
    const flit_struct& f = flt[0];
    thro_step = fmaxf(thro_step, fabsf(f.ENGN_thro[0] - before));
    x.alt_ft = fmaxf(x.alt_ft, fabsf(f.h_ind * con.mtrstoft - set.al_hold));
    if (n < 60 * 50 || n >= 150 * 50) x.hdg = fmaxf(x.hdg, fabsf(heading_error(f.psi, nav.hd_sel)));
    x.bank_right = fmaxf(x.bank_right, f.phi);
  }
  EXPECT_LT(x.alt_ft, 100);
  EXPECT_LT(x.hdg, 5);
  EXPECT_GT(x.bank_right, 10);   // it banked into the turn
  EXPECT_LE(thro_step, 0.1f * 0.02f + 1e-6f);
  EXPECT_NEAR(flt[0].v_ind, kts, 10);
  EXPECT_NEAR(flt[0].ENGN_thro[3], flt[0].ENGN_thro[0], 1e-6f);
}

}  // namespace
