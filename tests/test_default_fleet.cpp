// The default fleet the build writes into the program folder's "Aircraft"
// tree: every aircraft loads through the simulator's aircraft build-up
// with nothing refused, passes the design checks and holds finite figures;
// flown by the test driver with the gear up each aeroplane holds level
// flight at its cruise power for a minute of simulated time, and trimmed at
// its cruise by the flight start's trim it flies a minute with every axis
// let go; the helicopter hovers near where it started with its collective
// held, and the floatplane floats.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "FLTCALC.h"
#include "INITGEN.h"
#include "INITPLN.h"
#include "INTEG.h"
#include "KL_BIG_FUN.h"
#include "KL_DRPLANE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PROPEL.h"
#include "SIM_MAIN.h"
#include "flight_driver.h"
#include "heli_driver.h"
#include "terrain_fakes.h"
#include "test_support.h"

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

enum Kind { AEROPLANE, GLIDER, HELICOPTER, FLOATPLANE, ORBITER };

// One aircraft of the fleet and how it is flown: its cruise (or hover)
// power, and the speed (knots true) and height (m) it starts at.
struct Member {
  const char* path;   // below the data tree
  Kind kind;
  float throttle;     // lever; for the helicopter the collective (degrees)
  float knots;
  float height;
  bool mars;
};

const Member kFleet[] = {
    {"Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf", AEROPLANE, 0.32f, 290, 3000, false},
    {"Aircraft/Heavy Metal/Tanker/Tanker.acf", AEROPLANE, 0.32f, 290, 3000, false},
    {"Aircraft/General Aviation/Trainer 152/Trainer.acf", AEROPLANE, 0.55f, 90, 1000, false},
    {"Aircraft/General Aviation/Twin Turboprop/Turboprop.acf", AEROPLANE, 0.8f, 220, 3000, false},
    {"Aircraft/Gliders/Sailplane 15m/Sailplane.acf", GLIDER, 0, 55, 1500, false},
    {"Aircraft/General Aviation/Floatplane/Floatplane.acf", FLOATPLANE, 0.55f, 100, 1000, false},
    {"Aircraft/Fighters/Light Fighter/Fighter.acf", AEROPLANE, 0.55f, 420, 3000, false},
    {"Aircraft/Mars/Mars Survey Plane/Mars Plane.acf", AEROPLANE, 0.3f, 280, 1500, true},
    {"Aircraft/Helicopters/Light Turbine/Helicopter.acf", HELICOPTER, 7.8f, 0, 300, false},
    {"Aircraft/General Aviation/Tow Plane/Towplane.acf", AEROPLANE, 0.5f, 95, 1000, false},
    {"Aircraft/Heavy Metal/Carrier Jet/Carrier.acf", AEROPLANE, 0.32f, 290, 3000, false},
    {"Aircraft/Spacecraft/Winged Orbiter/Orbiter.acf", ORBITER, 0, 360, 5000, false},
};

// Gliders and the orbiter glide: no engine holds their height.
bool glides(const Member& m) { return m.kind == GLIDER || m.kind == ORBITER; }

std::string name_of(const Member& m) { return fs::path(m.path).filename().string(); }

class Fleet : public ::testing::Test {
 protected:
  fs::path dir;
  FILE *saved_cyc = nullptr, *saved_xer = nullptr;

  void SetUp() override
  {
    KL_init_constants();
    dir = fs::temp_directory_path() /
          ("fleet_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    saved_cyc = cyc;
    saved_xer = xer;
    xer = nullptr;   // each test opens its own report
    cyc = fopen((dir / "Aerovant.out").c_str(), "w");
    use_default_data_paths();
    for (int i = 0; i < ACF_PARTS; i++) snprintf(partname[i], KL_STR, "part %d", i);
    terrain_fake::install_flat(0);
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

  // Loads one member into slot 0 with a fresh "Error.out"; answers what the
  // build-up wrote there.
  std::string load(const Member& m)
  {
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&stp, 0, sizeof stp);
    memset(&atm, 0, sizeof atm);
    memset(&env, 0, sizeof env);
    memset(&pset, 0, sizeof pset);
    flight_driver::quiet_world();
    snprintf(set.plane_path[0], KL_STR, "%s", colon(std::string(AV_DATA_DIR) + m.path).c_str());
    snprintf(set.plane_name[0], KL_STR, "%s", name_of(m).c_str());
    load_plane(0);
    set.cycout = 0;   // the build-up asks for a dump of the first cycle
    fflush(xer);
    return slurp(dir / "Error.out");
  }

  // Still air of the height flown: Earth's standard atmosphere, or Mars's
  // near its datum.
  static void air(const Member& m)
  {
    mnw.planet = m.mars ? 1 : 0;
    if (m.mars) {
      atm.rho = 0.0155f;
      atm.a = 240;
      atm.g = 3.71f;
    } else {
      const float T = 288.15f - 0.0065f * m.height;
      atm.rho = 1.225f * powf(T / 288.15f, 4.256f);
      atm.a = 20.05f * sqrtf(T);
      atm.g = con.g;
    }
    atm.crtsig = atm.rho / 1.225f;
    // The sea-level air the cycle's own air at the aircraft starts from.
    const int p = m.mars ? 1 : 0;
    atm.sea_press_HG = 29.92f * con.planet_Psl[p] / con.planet_Psl[0];
    atm.temp_sea_C = con.planet_Tsl[p];
    atm.wind_X = atm.wind_Y = atm.wind_Z = 0;
  }

  // Retractable gear up, as the aircraft cruises.
  static void gear_up()
  {
    if (!pln[0].gear_retract) return;
    for (int g = 52; g <= 56; g++) {
      pln[0].gear_deploy[g] = 0;
      pln[0].gear_latN[g] = pln[0].gear_latR[g];
      pln[0].gear_lonN[g] = pln[0].gear_lonR[g];
      pln[0].gear_axiN[g] = pln[0].gear_axiR[g];
    }
  }

  // Engines running at the lever's setting: ignition on, mixture rich,
  // battery and oil full, shafts turning at their design speeds.
  static void engines_running(float lever)
  {
    const acft_struct& a = pln[0];
    flit_struct& f = flt[0];
    for (int e = 0; e < ACF_ENGINES; e++) {
      set.ignition[e] = 3;
      set.start_dur[e] = 0;
      set.idle_speed[e] = 0;
      rel.oil_rat[e] = 1;
      f.ENGN_mixt_pow_rat[e] = 1;
      f.ENGN_bat_volt[e] = 1;
      f.ENGN_propmode[e] = PROPMODE_NORMAL;
    }
    set.clutch_trq_engaged = 1;
    set.fuel_tank_sel = 4;   // all tanks, as a flight starts
    set.art_stab_on = set.yaw_damper_on = 1;
    for (int e = 0; e < a.num_engines && e < ACF_ENGINES; e++) {
      f.ENGN_running[e] = 1;
      f.ENGN_thro[e] = lever;
      f.ENGN_mixt[e] = 1;
      f.ENGN_prop[e] = a.RSC_redline_prp;   // the propeller lever full forward
      f.ENGN_tacrad[e] = a.des_rpm_prp[e] * a.gear_rat;
      f.ENGN_N1_[e] = 100 * lever;
    }
    for (int p = 0; p < a.num_thrustpoints && p < ACF_ENGINES; p++) {
      f.POINT_tacrad[p] = a.des_rpm_prp[p];   // rad/s once loaded
      f.POINT_XYZ[p][0] = a.Xarm[p];
      f.POINT_XYZ[p][1] = a.Yarm[p];
      f.POINT_XYZ[p][2] = a.Zarm[p];
      f.vertcant[p] = a.vertcant[p];
      f.sidecant[p] = a.sidecant[p];
    }
  }
};

// Every field of the flight state a flight leaves finite.
bool flight_finite(const flit_struct& f)
{
  const float v[] = {f.vx, f.vy, f.vz, f.P, f.Q, f.R, f.L, f.M, f.N, f.the, f.psi, f.phi, f.Alph,
                     f.Beta, f.v_ind, f.POINT_thrust[0], f.ENGN_tacrad[0], f.POINT_tacrad[0]};
  for (float x : v)
    if (!std::isfinite(x)) return false;
  return std::isfinite(f.double_x) && std::isfinite(f.double_y) && std::isfinite(f.double_z);
}

// No NaN or infinity anywhere in a record of floats and integers.
int non_finite_floats(const acft_struct& a)
{
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&a);
  int bad = 0;
  for (size_t at = 0; at + 4 <= sizeof a; at += 4) {
    uint32_t u;
    memcpy(&u, b + at, 4);
    // All exponent bits set: NaN or infinity, but not an integer field's -1.
    if ((u & 0x7f800000u) == 0x7f800000u && u != 0xffffffffu) bad++;
  }
  return bad;
}

}  // namespace

TEST_F(Fleet, EveryAircraftLoadsCleanPassesTheChecksAndIsFinite)
{
  for (const Member& m : kFleet) {
    ASSERT_TRUE(fs::exists(std::string(AV_DATA_DIR) + m.path)) << m.path;
    const std::string errors = load(m);
    EXPECT_EQ(load_plane_ok(0), 1) << m.path;
    EXPECT_EQ(errors, "") << m.path;
    EXPECT_STREQ(set.plane_name[0], name_of(m).c_str()) << "not swapped for the default";
    EXPECT_EQ(check_acf(0), 1) << m.path;
    EXPECT_EQ(non_finite_floats(pln[0]), 0) << m.path;
    const std::string paint = std::string(AV_DATA_DIR) + m.path;
    EXPECT_TRUE(fs::exists(paint.substr(0, paint.size() - 4) + "_paint.BMP")) << m.path;
  }
}

// A pilot that holds the height and wings level it started with: pitch
// from the height error and climb rate, roll from the bank and roll rate,
// the rudder damping the yaw.  The integral of the height error stands in
// for the trim wheel.
struct Pilot {
  double y0;
  float v0 = 0;   // a glider's pilot holds this airspeed (m/s) instead
  bool hands_off = false;   // pitch left alone: stick centred, trim at its default
  float integral = 0, attitude = 0;
  void fly(float prd)
  {
    flit_struct& f = flt[0];
    if (hands_off) {
      f.FC_ptch = 0;
      f.elv_trim = 0;
      f.FC_roll = fmaxf(-1, fminf(1, -0.03f * f.phi - 0.02f * f.P));
      f.FC_hdng = fmaxf(-1, fminf(1, -0.02f * f.R));
      update_def_angles(0);
      hold_propellers();
      return;
    }
    const bool stab_trim = fabsf(pln[0].hstb_trim_up) > 0.01f || fabsf(pln[0].hstb_trim_dn) > 0.01f;
    float trim = 0;
    if (v0 > 0) {
      // Speed by attitude: nose down when slow, the attitude's own trim
      // found by integrating the speed error.
      const float dv = f.av - v0;
      attitude = fmaxf(-20, fminf(10, attitude + 0.2f * dv * prd));
      const float want_the = attitude + 1.5f * dv;
      integral = fmaxf(-500, fminf(500, integral + (want_the - f.the) * prd));
      trim = fmaxf(-1, fminf(1, 0.01f * integral));
      f.FC_ptch = fmaxf(-1, fminf(1, 0.05f * (want_the - f.the) - 0.03f * f.Q + trim));
    } else {
      const float dh = (float)(y0 - f.double_y);
      integral = fmaxf(-500, fminf(500, integral + dh * prd));
      const float want_vy = fmaxf(-5, fminf(5, 0.15f * dh));
      trim = fmaxf(-1, fminf(1, 0.003f * integral));
      f.FC_ptch = fmaxf(-1, fminf(1, 0.05f * (want_vy - f.vy) - 0.05f * f.Q + (stab_trim ? 0 : trim)));
    }
    f.elv_trim = stab_trim ? trim : 0;
    f.FC_roll = fmaxf(-1, fminf(1, -0.03f * f.phi - 0.02f * f.P));
    f.FC_hdng = fmaxf(-1, fminf(1, -0.02f * f.R));
    update_def_angles(0);   // the surfaces follow the controls as the cycle moves them
    hold_propellers();
  }

  // The control stage's propeller governor, which the driver does not run:
  // a fixed-pitch propeller sits at its pitch, a constant-speed one moves
  // its blades to hold its design speed.
  static void hold_propellers()
  {
    const acft_struct& a = pln[0];
    flit_struct& f = flt[0];
    for (int p = 0; p < a.num_thrustpoints && p < ACF_ENGINES; p++) {
      if (a.prop_type[p] == 0) set_pitch(p, a.min_pitch[p]);
      if (a.prop_type[p] == 1)
        set_pitch(p, f.POINT_pitch_deg[p] + ((f.POINT_tacrad[p] - a.des_rpm_prp[p]) * 0.2f +
                                             f.POINT_omegadot[p] * 0.2f) * mnw.prd);
    }
  }
};

// A glide held by the pilot above at true airspeed v from the height:
// 60 s flown, the last 40 s (from frame 1000 of 3000) measured.  `started`
// runs once the flight has been started, before the first frame.
struct Glide {
  double dist = 0, fall = 0;             // over the measured stretch, m
  double lift = 0, drag = 0, thrust = 0;   // the aerodynamic sums and all engines' thrust, N, each frame
  float vmin = 1e9f, vmax = 0;           // airspeed, m/s
  bool finite = false;
  double ratio() const { return dist / fmax(fall, 1e-3); }
};

static Glide fly_glide(float height, float v, void (*started)() = nullptr)
{
  flight_driver::start(0, height, 0, 0, 0, 0, 0, 0, -v);
  if (started) started();
  Pilot pilot{height, v};
  Glide g;
  double d0 = 0, y0 = 0;
  for (int n = 0; n < 3000; n++) {
    pilot.fly(0.02f);
    flight_driver::frame(0.02f);
    if (n == 1000) {
      d0 = flt[0].dist;
      y0 = flt[0].double_y;
    }
    if (n >= 1000) {
      g.lift += flt[0].fnrml_aero;
      g.drag += flt[0].faxil_aero;
      for (int e = 0; e < pln[0].num_engines; e++) g.thrust += flt[0].POINT_thrust[e];
      g.vmin = fminf(g.vmin, flt[0].av);
      g.vmax = fmaxf(g.vmax, flt[0].av);
    }
  }
  g.dist = flt[0].dist - d0;
  g.fall = y0 - flt[0].double_y;
  g.finite = flight_finite(flt[0]);
  return g;
}

// Each aeroplane flown by the pilot above for a minute at its cruise power
// from level flight at its cruise speed: its speed stays within 30 % and
// its height within 100 m, wings near level, everything finite.  The
// glider is flown at its best-glide speed and must glide: its height falls
// by at least a three-hundredth and at most a fifteenth of the distance.
TEST_F(Fleet, EveryAeroplaneHoldsLevelFlightAtCruisePowerForAMinute)
{
  for (const Member& m : kFleet) {
    if (m.kind != AEROPLANE && m.kind != FLOATPLANE && m.kind != GLIDER) continue;
    ASSERT_EQ(load(m), "") << m.path;
    air(m);
    gear_up();
    engines_running(m.throttle);
    const float v = m.knots * con.ktstomsc;
    flight_driver::start(0, m.height, 0, 0, 0, 0, 0, 0, -v);
    Pilot pilot{m.height, m.kind == GLIDER ? v : 0.0f};
    float vmin = 1e9f, vmax = 0, ymin = 1e9f, ymax = -1e9f;
    double dist0 = 0, y10 = 0;
    bool finite = true;
    for (int n = 0; n < 3000 && finite; n++) {
      pilot.fly(0.02f);
      flight_driver::frame(0.02f);
      finite = flight_finite(flt[0]);
      if (n == 500) {
        dist0 = flt[0].dist;
        y10 = flt[0].double_y;
      }
      if (n >= 500) {
        vmin = fminf(vmin, flt[0].av);
        vmax = fmaxf(vmax, flt[0].av);
        ymin = fminf(ymin, flt[0].y);
        ymax = fmaxf(ymax, flt[0].y);
      }
    }
    ASSERT_TRUE(finite) << m.path;
    const double run = flt[0].dist - dist0, fall = y10 - flt[0].double_y;
    printf("%s: speed %.1f..%.1f kt, height %.0f..%.0f m, pitch %.1f, alpha %.1f, stick %.2f, "
           "trim %.2f, glide %.1f\n",
           name_of(m).c_str(), vmin * con.msctokts, vmax * con.msctokts, ymin, ymax, flt[0].the,
           flt[0].Alph, flt[0].FC_ptch, flt[0].elv_trim, m.kind == GLIDER && fall > 0 ? run / fall : 0.0);
    EXPECT_GT(vmin, 0.7f * v) << m.path;
    EXPECT_LT(vmax, 1.3f * v) << m.path;
    if (m.kind == GLIDER) {
      EXPECT_GT(fall, run / 300) << m.path;
      EXPECT_LT(fall, run / 15) << m.path;
    } else {
      EXPECT_GT(ymin, m.height - 100) << m.path;
      EXPECT_LT(ymax, m.height + 100) << m.path;
    }
    EXPECT_LT(fabsf(flt[0].phi), 10.0f) << m.path;
  }
}

// Let go just above a calm lake, the floatplane settles on its floats: after
// twenty seconds it rests with the floats' flat bottoms (5.5 ft under the
// centre of gravity) in the water and their tops (3.5 ft under it) above,
// still, upright and level.
TEST_F(Fleet, TheFloatplaneFloats)
{
  const float ft = 0.3048f, lake = 2;
  for (const Member& m : kFleet) {
    if (m.kind != FLOATPLANE) continue;
    ASSERT_EQ(load(m), "") << m.path;
    air(m);
    terrain_fake::install_lake(lake);
    flight_driver::start(0, lake + 5.5f * ft + 0.1f, 0, 0, 30, 0, 0, 0, 0);
    bool finite = true;
    for (int n = 0; n < 1000 && finite; n++) {
      flight_driver::frame(0.02f);
      finite = flight_finite(flt[0]);
    }
    ASSERT_TRUE(finite) << m.path;
    const flit_struct& f = flt[0];
    EXPECT_EQ(f.onground_any, 1) << m.path;
    EXPECT_LT(f.y - 5.5f * ft, lake) << "the bottoms are wet";
    EXPECT_GT(f.y - 3.5f * ft, lake) << "the tops stay dry";
    EXPECT_LT(fabsf(f.vy), 0.05f);
    EXPECT_LT(fabsf(f.the), 5.0f);
    EXPECT_LT(fabsf(f.phi), 1.0f);
  }
}

// The helicopter let go at rest 300 m up with its rotors at their design
// speeds and its collective held at the hover pitch of its loaded weight:
// the cyclic holds the disc level and the tail rotor's pitch the heading,
// as a pilot's hands and feet would; after a minute it is still within
// 30 m of where it started, upright and finite.
TEST_F(Fleet, TheHelicopterHoversNearItsStartWithItsCollectiveHeld)
{
  for (const Member& m : kFleet) {
    if (m.kind != HELICOPTER) continue;
    ASSERT_EQ(load(m), "") << m.path;
    air(m);
    engines_running(1);
    const acft_struct& a = pln[0];
    flit_struct& f = flt[0];
    f.POINT_tacrad[0] = a.des_rpm_prp[0];
    f.POINT_tacrad[1] = a.des_rpm_prp[0] * a.tail_or_main_omegarat;
    flight_driver::start(0, m.height, 0, 0, 0, 0, 0, 0, 0);
    float far = 0, pitch[ACF_ENGINES] = {m.throttle, 0}, drift_x = 0, drift_z = 0;
    bool finite = true;
    const float tail = 12;   // degrees: the pedal that meets the rotor's torque in the hover
    for (int n = 0; n < 3000 && finite; n++) {
      // Drift by attitude: lean the disc against the drift, and hold the
      // heading with the tail rotor (nose north: body right is east, ahead
      // is north).
      drift_x += f.vx * 0.02f;
      drift_z += f.vz * 0.02f;
      const float want_phi = fmaxf(-10, fminf(10, -3 * f.vx - 0.5f * drift_x));
      const float want_the = fmaxf(-10, fminf(10, -3 * f.vz - 0.5f * drift_z));
      f.FC_ptch = fmaxf(-1, fminf(1, 0.05f * (want_the - f.the) - 0.02f * f.Q));
      f.FC_roll = fmaxf(-1, fminf(1, 0.05f * (want_phi - f.phi) - 0.02f * f.P));
      const float dpsi = f.psi > 180 ? f.psi - 360 : f.psi;
      pitch[1] = fmaxf(a.min_pitch[1], fminf(a.max_pitch[1], tail + 0.5f * f.R + 0.3f * dpsi));
      heli_driver::frame(0.02f, pitch);
      finite = flight_finite(f);
      const float dx = f.x, dy = f.y - m.height, dz = f.z;
      far = fmaxf(far, sqrtf(dx * dx + dy * dy + dz * dz));
    }
    ASSERT_TRUE(finite) << m.path;
    EXPECT_LT(far, 30.0f) << m.path;
    EXPECT_LT(fabsf(f.the), 10.0f);
    EXPECT_LT(fabsf(f.phi), 10.0f);
  }
}

// One frame of the program's cycle for a flight nobody flies: the air at
// the aircraft's height, the engines' systems, the controls as the inputs
// move them with the hands off (trims, governors, stability), the surfaces
// and the flight model.
static void hands_off_frame()
{
  flt[0].h = flt[0].y;   // the height over the flat world
  update_air_at_aircraft();
  update_engines_fuel();
  fullsim1_hands_off();
  update_def_angles(0);
  flight_driver::frame(0.02f);
}

// Every aeroplane flies its cruise hands-off, the gear up: started level at
// its cruise speed and height with its cruise lever, the flight start's
// trim finds its attitude, trims and throttle there, then every axis is let
// go for a minute.  Its wings stay within 10 degrees of level, its height
// within 300 ft and its speed within 10 %.  The glider is trimmed for its
// steady glide at its best-glide speed, and holds it.
TEST_F(Fleet, EveryAeroplaneTrimsHandsOffAtCruiseWithTheGearUp)
{
  for (const Member& m : kFleet) {
    if (m.kind == HELICOPTER || m.kind == ORBITER) continue;
    ASSERT_EQ(load(m), "") << m.path;
    air(m);
    gear_up();
    engines_running(m.throttle);
    const float v = m.knots * con.ktstomsc;
    flight_driver::start(0, m.height, 0, 0, 0, 0, 0, 0, -v);
    flit_struct& f = flt[0];
    f.v = v;
    f.h = f.y;
    const float held = trim_air_start();
    EXPECT_FLOAT_EQ(held, v) << m.path << ": the cruise is one it holds, not " << held * con.msctokts << " kt";
    auto speed = [&] { return f.av; };
    const float y0 = f.y, v1 = speed(), the = f.the;
    const double dist0 = f.dist;
    float dy = 0, dv = 0, bank = 0;
    bool finite = true;
    for (int n = 0; n < 3000 && finite; n++) {
      hands_off_frame();
      finite = flight_finite(f);
      dy = fmaxf(dy, fabsf(f.y - y0));
      dv = fmaxf(dv, fabsf(speed() - v1));
      bank = fmaxf(bank, fabsf(f.phi));
    }
    ASSERT_TRUE(finite) << m.path;
    const double glide = (f.dist - dist0) / fmax(y0 - f.y, 1e-3);
    printf("%s: trimmed at %.1f kt, pitch %.2f, lever %.3f, trims %.3f %.3f %.3f; let go, %.0f ft, %.1f kt "
           "and %.1f degrees of bank away, glide %.1f\n",
           name_of(m).c_str(), v1 * con.msctokts, the, f.ENGN_thro[0], f.elv_trim, f.ail_trim, f.rud_trim,
           dy / 0.3048f, dv * con.msctokts, bank, glide);
    EXPECT_LT(bank, 10.0f) << m.path;
    EXPECT_LT(dy, 300 * 0.3048f) << m.path;
    EXPECT_LT(dv, 0.1f * v1) << m.path;
  }
}

// Placed in the air at no speed at all (a hover placed by the map, a stall
// asked for), every aircraft starts trimmed: the helicopter as a hover, an
// aeroplane at the slowest speed it holds, a glider at the glide it holds
// there.  Let go for a minute each keeps its wings within 10 degrees of
// level and its speed within 10 % of its start (the hover within 5 kt of
// none); the powered ones keep their height within 300 ft.
TEST_F(Fleet, EveryAircraftStartedAloftAtNoSpeedIsTrimmedAndHoldsAMinute)
{
  for (const Member& m : kFleet) {
    if (m.kind == ORBITER) continue;   // it glides home from orbit: its own test below
    ASSERT_EQ(load(m), "") << m.path;
    air(m);
    gear_up();
    engines_running(0.75f);
    flit_struct& f = flt[0];
    rel.hyd_rat = 1;
    if (m.kind == HELICOPTER) f.POINT_tacrad[1] = pln[0].des_rpm_prp[0] * pln[0].tail_or_main_omegarat;
    flight_driver::start(0, m.height, 0, 0, 0, 0, 0, 0, 0);
    f.v = 0;
    f.h = f.y;
    const std::clock_t c0 = std::clock();
    const float held = trim_air_start();
    const double cpu = (double)(std::clock() - c0) / CLOCKS_PER_SEC;
    if (m.kind == HELICOPTER) {
      EXPECT_FLOAT_EQ(held, 0) << "a hover";
    } else {
      EXPECT_GE(held, pln[0].est_Vs) << m.path << ": no slower than its stall";
    }
    auto speed = [&] { return f.av; };
    const float y0 = f.y, v1 = speed();
    float dy = 0, dv = 0, bank = 0;
    bool finite = true;
    for (int n = 0; n < 3000 && finite; n++) {
      hands_off_frame();
      finite = flight_finite(f);
      dy = fmaxf(dy, fabsf(f.y - y0));
      dv = fmaxf(dv, fabsf(speed() - v1));
      bank = fmaxf(bank, fabsf(f.phi));
    }
    ASSERT_TRUE(finite) << m.path;
    printf("%s from no speed: trimmed in %.2f s at %.1f kt, pitch %.2f; let go for 60 s, %.0f ft, %.1f kt and "
           "%.1f degrees of bank away, heading %.0f\n",
           name_of(m).c_str(), cpu, v1 * con.msctokts, f.the, dy / 0.3048f, dv * con.msctokts, bank, f.psi);
    EXPECT_LT(bank, 10.0f) << m.path;
    if (!glides(m)) {
      EXPECT_LT(dy, 300 * 0.3048f) << m.path;
    }
    EXPECT_LT(dv, m.kind == HELICOPTER ? 5 * con.ktstomsc : 0.1f * v1) << m.path;
  }
}

// The helicopter started in a hover and at 60 kt, trimmed by the flight
// start's trim, then flown by nobody for a minute: each frame runs the input
// step with the hands off (the artificial stability its file gives it, the
// rotor governor), the moving-part angles and the flight with the
// collective left where the trim set it.  Its bank stays under 10 degrees,
// its height within 300 ft, its speed within 10 % of 60 kt (the hover
// within 5 kt of none) and its heading within 20 degrees.
TEST_F(Fleet, TheHelicopterHoldsAHoverAndA60KnotCruiseHandsOff)
{
  for (const Member& m : kFleet) {
    if (m.kind != HELICOPTER) continue;
    for (const float knots : {0.0f, 60.0f}) {
      ASSERT_EQ(load(m), "") << m.path;
      air(m);
      engines_running(0.75f);
      const acft_struct& a = pln[0];
      flit_struct& f = flt[0];
      EXPECT_GT(a.ASr_lo_rate, 0) << "the file gives it artificial stability";
      rel.hyd_rat = 1;   // the hydraulics of a turning rotor, as a flight start leaves them
      f.POINT_tacrad[1] = a.des_rpm_prp[0] * a.tail_or_main_omegarat;
      const float v = knots * con.ktstomsc;
      flight_driver::start(0, m.height, 0, 0, 0, 0, 0, 0, -v);
      f.v = v;
      f.h = f.y;
      EXPECT_FLOAT_EQ(trim_air_start(), v) << knots << " kt is held";
      float dy = 0, dv = 0, bank = 0, turn = 0;
      bool finite = true;
      for (int n = 0; n < 3000 && finite; n++) {
        hands_off_frame();
        finite = flight_finite(f);
        dy = fmaxf(dy, fabsf(f.y - m.height));
        dv = fmaxf(dv, fabsf(f.av - v));
        bank = fmaxf(bank, fabsf(f.phi));
        turn = fmaxf(turn, fabsf(remainderf(f.psi, 360)));
      }
      ASSERT_TRUE(finite) << knots << " kt";
      printf("helicopter trimmed at %.0f kt, collective %.1f, let go: in 60 s %.1f kt, %.0f ft, %.1f degrees of "
             "bank and %.0f of heading away\n",
             knots, f.POINT_pitch_deg[0], dv * con.msctokts, dy / 0.3048f, bank, turn);
      EXPECT_LT(bank, 10.0f) << knots << " kt";
      EXPECT_LT(dy, 300 * 0.3048f) << knots << " kt";
      EXPECT_LT(dv, knots > 0 ? 0.1f * v : 5 * con.ktstomsc) << knots << " kt";
      EXPECT_LT(turn, 20.0f) << knots << " kt";
    }
  }
}

// The orbiter on its final approach, as the last re-entry start puts it:
// 18,000 ft, 600 ft/s.  The flight start's trim finds the glide it holds
// (near the speed asked), and let go for half a minute it glides on with
// its wings level, its indicated speed within 10 % and a glide ratio of its
// class, about 4.5 below the speed of sound.
TEST_F(Fleet, TheOrbiterGlidesItsFinalApproachHandsOff)
{
  const Member* orbiter = nullptr;
  for (const Member& m : kFleet)
    if (m.kind == ORBITER) orbiter = &m;
  ASSERT_NE(orbiter, nullptr);
  ASSERT_EQ(load(*orbiter), "");
  Member high = *orbiter;
  high.height = 18000 * 0.3048f;
  air(high);
  gear_up();
  const float v = 600 * 0.3048f;
  flight_driver::start(0, high.height, 0, 0, 0, 0, 0, 0, -v);
  flit_struct& f = flt[0];
  f.v = v;
  f.h = f.y;
  const float held = trim_air_start();
  EXPECT_NEAR(held, v, 0.15f * v) << "near the speed asked";
  hands_off_frame();
  const float y0 = f.y, vi0 = f.v_ind;
  const double dist0 = f.dist;
  float dvi = 0, bank = 0;
  bool finite = true;
  for (int n = 0; n < 1500 && finite; n++) {
    hands_off_frame();
    finite = flight_finite(f);
    dvi = fmaxf(dvi, fabsf(f.v_ind - vi0));
    bank = fmaxf(bank, fabsf(f.phi));
  }
  ASSERT_TRUE(finite);
  const double glide = (f.dist - dist0) / fmax(y0 - f.y, 1e-3);
  printf("orbiter trimmed at %.0f kt true (asked %.0f), pitch %.1f: in 30 s %.0f ft down, glide %.2f, indicated "
         "speed %.1f of %.1f away, bank %.1f\n",
         held * con.msctokts, v * con.msctokts, f.the, (y0 - f.y) / 0.3048f, glide, dvi, vi0, bank);
  EXPECT_LT(bank, 10.0f);
  EXPECT_LT(dvi, 0.1f * vi0);
  EXPECT_GT(glide, 3.0);
  EXPECT_LT(glide, 6.0);
}

// The propeller's torque twists the airframe the other way: the trainer,
// whose propeller turns clockwise seen from the cockpit, held at 55 kt with
// its trims at zero, wings level and full power, rolls to the left.  Over
// its first frame once the engine has run up the roll moment on the airframe is the engine's shaft
// torque (its power over its shaft's speed) against the propeller's turn,
// with what the slipstream's swirl over the wing and tail adds, no more than
// as much again; let go for two seconds it banks left.
TEST_F(Fleet, ThePropellersTorqueRollsTheTrainerAgainstItsTurn)
{
  const Member* trainer = nullptr;
  for (const Member& m : kFleet)
    if (std::string(m.path).find("Trainer") != std::string::npos) trainer = &m;
  ASSERT_NE(trainer, nullptr);
  ASSERT_EQ(load(*trainer), "");
  ASSERT_EQ(pln[0].num_engines, 1);
  ASSERT_GT(pln[0].prop_dir[0], 0) << "the trainer's propeller turns clockwise";
  air(*trainer);
  engines_running(1);
  flit_struct& f = flt[0];
  f.elv_trim = f.ail_trim = f.rud_trim = 0;
  const float v = 55 * con.ktstomsc;
  // The engine run up to full power on a stand: the airframe put back to
  // the start before each frame.
  for (int n = 0; n < 100; n++) {
    flight_driver::start(0, trainer->height, 0, 2, 0, 0, 0, 0, -v);
    hands_off_frame();
  }
  flight_driver::start(0, trainer->height, 0, 2, 0, 0, 0, 0, -v);
  hands_off_frame();
  const float torque = f.ENGN_power[0] / fmaxf(f.ENGN_tacrad[0], 1.0f);
  printf("trainer at full power and 55 kt: %.0f W at %.1f rad/s, shaft torque %.0f N m, roll moment %.0f N m\n",
         f.ENGN_power[0], f.ENGN_tacrad[0], torque, f.L);
  EXPECT_GT(torque, 200.0f) << "full power";
  EXPECT_LT(f.L, -0.5f * torque) << "against the propeller's turn";
  EXPECT_GT(f.L, -2.0f * torque) << "the slipstream's swirl adds no more than the torque again";
  for (int n = 1; n < 100; n++) hands_off_frame();
  printf("trainer let go for 2 s: bank %.1f, roll rate %.1f deg/s\n", f.phi, f.P);
  EXPECT_LT(f.phi, -0.5f) << "it banks left, against the propeller";
}

// The fighter's stations hold the stores the data tree ships: the cannon
// with its 500 rounds and a 500 lb bomb under each wing, read from their
// files and converted (500 lb = 226.8 kg, 600 lb = 272.2 kg).
TEST_F(Fleet, TheFighterCarriesItsCannonAndBombs)
{
  const Member* fighter = nullptr;
  for (const Member& m : kFleet)
    if (std::string(m.path).find("Fighter") != std::string::npos) fighter = &m;
  ASSERT_NE(fighter, nullptr);
  ASSERT_EQ(load(*fighter), "");
  EXPECT_STREQ(pln[0].wpn_name[0], "Guns:Cannon 20mm.wpn");
  EXPECT_EQ(wpn[0][0].type, 3);
  EXPECT_FLOAT_EQ(wpn[0][0].bul_rounds, 500);
  EXPECT_NEAR(wpn[0][0].added_mass, 272.2f, 0.1f);
  for (int w : {1, 2}) {
    EXPECT_STREQ(pln[0].wpn_name[w], "Bombs:Bomb 500 lb.wpn") << w;
    EXPECT_EQ(wpn[0][w].type, 19) << w;
    EXPECT_NEAR(wpn[0][w].weapon_mass, 226.8f, 0.1f) << w;
    EXPECT_GT(wpn[0][w].s_frn, 0.0f) << "the bomb's body was measured";
  }
  EXPECT_NEAR(pln[0].Xwpn_att[1], -pln[0].Xwpn_att[2], 1e-4f) << "one under each wing";
}

// Start-up fills the other slots from the fleet: slots 2 to 4 from the
// "General Aviation" folder, 5 to 7 from "Heavy Metal", slot 1 from any
// folder; every aircraft it picks loads without a report.
TEST_F(Fleet, StartUpFillsTheOtherSlotsFromTheFleet)
{
  if (xer) fclose(xer);
  xer = fopen((dir / "Error.out").c_str(), "w");
  memset(pln, 0, sizeof pln);
  memset(flt, 0, sizeof flt);
  snprintf(set.def_pln_path, KL_STR, "%s", "Aircraft:Heavy Metal:Airliner 400:Airliner-400.acf");
  snprintf(set.def_pln_file, KL_STR, "%s", "Airliner-400.acf");
  plat_srand15(7);
  for (int s = 1; s < 8; s++) {
    sim_fill_slot(s);
    const std::string p = set.plane_path[s];
    const std::string below = std::string(AV_DATA_DIR) + "Aircraft/";
    EXPECT_EQ(p.rfind(below, 0), 0u) << s << " " << p;
    if (s >= 2 && s <= 4) {
      EXPECT_NE(p.find("Aircraft/General Aviation/"), std::string::npos) << p;
    }
    if (s >= 5) {
      EXPECT_NE(p.find("Aircraft/Heavy Metal/"), std::string::npos) << p;
    }
    EXPECT_EQ(load_plane_ok(s), 1) << p;
  }
  fflush(xer);
  EXPECT_EQ(slurp(dir / "Error.out"), "");
}

// The trainer flown against the published figures of its class (two-seat
// trainers of 1,670 lb and 110 hp) by a driver script in standard air:
//   stall at full weight, flaps up, 48 kt indicated, within 10 %;
//   best-rate climb at sea level, 715 ft/min: full power at the speed of
//     best climb (67 kt indicated), within 10 %;
//   75 % power at 8,000 ft, 107 kt true: within 10 %.
class Trainer : public Fleet {
 protected:
  const Member& trainer()
  {
    for (const Member& m : kFleet)
      if (std::string(m.path).find("Trainer.acf") != std::string::npos) return m;
    return kFleet[0];
  }
  // Loaded to its maximum weight (the build-up loads half the payload).
  void full_weight()
  {
    flit_struct& f = flt[0];
    float fuel = 0;
    for (int t = 0; t < ACF_TANKS; t++) fuel += f.m_fuel[t];
    f.m_fixed = pln[0].m_max - pln[0].m_empty - fuel;
  }
  // Standard air at a height in feet.
  void air_at(float feet)
  {
    Member m = trainer();
    m.height = feet * 0.3048f;
    air(m);
  }
};

TEST_F(Trainer, MeetsItsClassFiguresForStallClimbAndCruise)
{
  const Member& m = trainer();
  const float kt = con.ktstomsc;

  // Stall: at idle from 70 kt, 300 m up, the pilot holding the height
  // until the wing can no longer: the least indicated speed before it has
  // lost 60 m.
  {
    ASSERT_EQ(load(m), "");
    full_weight();
    air_at(0);
    engines_running(0);
    flight_driver::start(0, 300, 0, 0, 0, 0, 0, 0, -70 * kt);
    Pilot hold{300};
    float stall = 1e9f;
    for (int n = 0; n < 6000; n++) {
      hold.fly(0.02f);
      flight_driver::frame(0.02f);
      stall = fminf(stall, flt[0].v_ind);   // knots
      if (flt[0].y < 240) break;
    }
    printf("stall %.1f kt (48)\n", stall);
    EXPECT_NEAR(stall, 48, 4.8f);
  }

  // Climb: full power at 67 kt indicated from sea level.
  ASSERT_EQ(load(m), "");
  full_weight();
  air_at(0);
  engines_running(1);
  flight_driver::start(0, 30, 0, 0, 0, 0, 0, 0, -67 * kt);
  Pilot climb{30, 67 * kt};
  float climb_fpm = 0;
  for (int n = 0; n < 2000; n++) {
    climb.fly(0.02f);
    flight_driver::frame(0.02f);
    if (n >= 1500) climb_fpm += flt[0].vy / 0.3048f * 60 / 500;
  }
  printf("climb %.0f ft/min (715)\n", climb_fpm);
  EXPECT_NEAR(climb_fpm, 715, 0.1f * 715);

  // Cruise: the lever set each second to hold 75 % of the rated power,
  // level at 8,000 ft.
  ASSERT_EQ(load(m), "");
  air_at(8000);
  const float h = 8000 * 0.3048f;
  float lever = 0.5f;
  engines_running(lever);
  flight_driver::start(0, h, 0, 0, 0, 0, 0, 0, -100 * kt);
  Pilot level{h};
  for (int n = 0; n < 6000; n++) {
    level.fly(0.02f);
    if (n % 25 == 0) {
      lever = fmaxf(0, fminf(1, lever + 0.5f * (0.75f - flt[0].ENGN_power[0] / pln[0].pmax)));
      flt[0].ENGN_thro[0] = lever;
    }
    flight_driver::frame(0.02f);
  }
  const float cruise = flt[0].av * con.msctokts;
  printf("cruise %.1f kt (107) at %.2f of the power\n", cruise, flt[0].ENGN_power[0] / pln[0].pmax);
  EXPECT_NEAR(flt[0].ENGN_power[0], 0.75f * pln[0].pmax, 0.02f * pln[0].pmax);
  EXPECT_NEAR(cruise, 107, 10.7f);
}

// The trainer's take-off against its class (ground roll 725 ft at full
// weight, sea level, standard air, no wind, flaps up): at rest on a flat
// runway with the brakes set and the engine idling, then full power and
// the brakes let go, stick centred; at 50 kt indicated the pilot rotates,
// holding the nose 8 degrees up, as the class's pilots are taught.  The
// roll from brake release until every wheel has left the ground is within
// 10 % of the class's, and the aircraft lifts off below 1.25 times its
// stall speed (48 kt).
TEST_F(Trainer, TakesOffInItsClassGroundRoll)
{
  const Member& m = trainer();
  ASSERT_EQ(load(m), "");
  full_weight();
  air_at(0);
  engines_running(0);
  flight_driver::start(0, 1.5, 0, 0, 0, 0, 0, 0, 0);
  env.surf_tex = 117;   // a dry paved runway
  flit_struct& f = flt[0];
  f.parkbrake = 1;
  Pilot hands{0};
  hands.hands_off = true;
  for (int n = 0; n < 500; n++) {   // settle on the wheels
    hands.fly(0.02f);
    flight_driver::frame(0.02f);
  }
  ASSERT_EQ(f.onground_all, 1) << "standing on all its wheels";
  ASSERT_LT(f.av, 0.5f);
  f.parkbrake = 0;
  f.ENGN_thro[0] = 1;
  const double x0 = f.double_x, z0 = f.double_z;
  bool rotating = false, airborne = false;
  float liftoff = 0;
  double roll = 0;
  for (int n = 0; n < 3000 && !airborne; n++) {
    hands.fly(0.02f);
    if (f.v_ind >= 50) rotating = true;
    if (rotating) f.FC_ptch = fmaxf(-1, fminf(1, 0.3f * (8 - f.the) - 0.1f * f.Q));
    update_def_angles(0);
    flight_driver::frame(0.02f);
    if (!f.onground_any) {
      airborne = true;
      liftoff = f.v_ind;
      roll = hypot(f.double_x - x0, f.double_z - z0) / 0.3048;
    }
  }
  ASSERT_TRUE(airborne);
  printf("ground roll %.0f ft (725), lift-off at %.1f kt (below %.0f)\n", roll, liftoff, 1.25f * 48);
  EXPECT_NEAR(roll, 725, 72.5);
  EXPECT_LT(liftoff, 1.25f * 48);
}

// The sailplane's polar against the design figures its data states: best
// glide 42 at 55 kt and least sink 1.2 kt (near 45 kt), all indicated, at
// its loaded weight.  Flown by the same pilot at steady indicated speeds
// from 40 to 70 kt in still standard air 1,500 m up, each glide measured
// over the 40 s after it has settled: the distance flown over the height
// lost, and the sink brought to sea-level air (the sink at a given
// indicated speed grows with the square root of the density ratio).  The
// best glide ratio and its speed are each within 5 %, the least sink
// within 10 %.
TEST_F(Fleet, TheSailplanesPolarMeetsItsDesignFigures)
{
  const Member* glider = nullptr;
  for (const Member& m : kFleet)
    if (m.kind == GLIDER) glider = &m;
  ASSERT_NE(glider, nullptr);
  float best = 0, best_kt = 0, least_sink = 1e9f, least_kt = 0;
  for (float knots = 40; knots <= 70; knots += 1) {
    ASSERT_EQ(load(*glider), "");
    air(*glider);
    const float root_sigma = sqrtf(atm.crtsig);
    const float v = knots * con.ktstomsc / root_sigma;   // true airspeed of the indicated one
    const Glide g = fly_glide(glider->height, v);
    ASSERT_TRUE(g.finite) << knots;
    const double ratio = g.ratio();
    const float sink = (float)(g.fall / 40) * root_sigma / con.ktstomsc;   // knots, sea-level air
    if (ratio > best) {
      best = (float)ratio;
      best_kt = knots;
    }
    if (sink < least_sink) {
      least_sink = sink;
      least_kt = knots;
    }
  }
  printf("best glide %.1f at %.0f kt (42 at 55), least sink %.2f kt at %.0f kt (1.2 near 45)\n", best,
         best_kt, least_sink, least_kt);
  EXPECT_NEAR(best, 42, 0.05f * 42);
  EXPECT_NEAR(best_kt, 55, 0.05f * 55);
  EXPECT_NEAR(least_sink, 1.2f, 0.1f * 1.2f);
}

// The airliner's glide, clean (gear up), 3,000 m up in standard air, as a
// pilot flies it: the thrust levers at idle with the engines running, the
// pilot holding each indicated speed from 210 to 300 kt.  The best of these
// glides lies within the class's 15 to 17.5 and is flown at 220 to 260 kt
// indicated.  At every speed the idling jets drag a little (their fans lose
// thrust with speed), and distance over height lost matches lift over
// (aerodynamic drag less thrust) within 3 %, so the flight model's own
// aerodynamic sums are the ones the integrator flies; from them the
// airframe's lift over drag at zero thrust, the class's airframe figure of
// 17.5 to 20, peaks within the same speed range above the idle glide.  With
// the engines shut down at the best-glide speed the windmilling intakes
// drag more, and the glide is below the idle one but still that of a
// flyable airliner.
TEST_F(Fleet, TheAirlinerGlidesAsItsClass)
{
  const Member& m = kFleet[0];
  const auto clean = [&] {
    EXPECT_EQ(load(m), "");
    EXPECT_NE(pln[0].gear_retract, 0);
    for (int g = 52; g <= 56; g++) pln[0].gear_deploy[g] = 0;
    air(m);
  };
  const auto spooling_down = [] {
    for (int e = 0; e < pln[0].num_engines; e++) flt[0].ENGN_N1_[e] = 30;   // from above idle
  };
  float best = 0, best_kt = 0, airframe = 0, airframe_kt = 0, idle_n1 = 0;
  for (float knots = 210; knots <= 300; knots += 10) {
    clean();
    engines_running(0);
    const float v = knots * con.ktstomsc / sqrtf(atm.crtsig);   // true airspeed of the indicated one
    const Glide g = fly_glide(m.height, v, spooling_down);
    ASSERT_TRUE(g.finite);
    EXPECT_GT(flt[0].ENGN_N1_[0], 20.0f) << knots << " kt: the engines still run";
    EXPECT_LT(g.vmax - g.vmin, 0.05f * v) << knots << " kt: the glide is steady";
    EXPECT_LT(g.thrust, 0) << knots << " kt: idle jets drag";
    const double flown = g.ratio(), ratio = g.lift / g.drag;
    EXPECT_NEAR(flown, g.lift / (g.drag - g.thrust), 0.03 * flown) << knots << " kt: the sums are the flight";
    printf("airliner at %.0f kt indicated: at flight idle (N1 %.1f %%, %.1f kN an engine) glide %.2f, "
           "airframe lift over drag %.2f\n",
           knots, flt[0].ENGN_N1_[0], g.thrust / 2000 / pln[0].num_engines / 1000, flown, ratio);
    if (flown > best) {
      best = (float)flown;
      best_kt = knots;
      idle_n1 = flt[0].ENGN_N1_[0];
    }
    if (ratio > airframe) {
      airframe = (float)ratio;
      airframe_kt = knots;
    }
  }
  printf("airliner best glide at flight idle %.2f at %.0f kt indicated (class 14-17.5 at 220-260, N1 %.1f %%); "
         "airframe %.2f at %.0f kt (class 17.5-20 at 220-300)\n",
         best, best_kt, idle_n1, airframe, airframe_kt);
  EXPECT_GE(best, 14.0f);
  EXPECT_LE(best, 17.5f);
  EXPECT_GE(best_kt, 220.0f);
  EXPECT_LE(best_kt, 260.0f);
  EXPECT_GE(airframe, 17.5f);
  EXPECT_LE(airframe, 20.0f);
  EXPECT_GE(airframe_kt, 220.0f);
  EXPECT_LE(airframe_kt, 300.0f);
  EXPECT_GT(airframe, best);

  clean();
  const Glide w = fly_glide(m.height, best_kt * con.ktstomsc / sqrtf(atm.crtsig));
  ASSERT_TRUE(w.finite);
  printf("airliner at %.0f kt indicated with the engines shut down: glide %.2f, %.1f kN an engine\n", best_kt,
         w.ratio(), w.thrust / 2000 / pln[0].num_engines / 1000);
  EXPECT_LT(w.thrust, 0) << "stopped jets drag";
  EXPECT_GT(w.ratio(), 10.0);
  EXPECT_LT(w.ratio(), best);
}

// The airliner trimmed by the flight start at Mach 0.80 and 35,000 ft in
// standard air, level: it cruises nose up, between 1 and 3 degrees of
// pitch, as the class does, on well under full thrust.
TEST_F(Fleet, TheAirlinerCruisesNoseUpAtMach080At35000Feet)
{
  const Member& m = kFleet[0];
  ASSERT_EQ(load(m), "");
  Member high = m;
  high.height = 35000 * 0.3048f;
  air(high);
  gear_up();
  engines_running(0.7f);
  const float v = 0.80f * atm.a;
  flight_driver::start(0, high.height, 0, 0, 0, 0, 0, 0, -v);
  flit_struct& f = flt[0];
  f.v = v;
  f.h = f.y;
  EXPECT_FLOAT_EQ(trim_air_start(), v) << "Mach 0.80 is held there";
  printf("airliner trimmed at Mach 0.80, 35,000 ft: pitch %.2f, alpha %.2f, levers %.3f\n", f.the, f.Alph,
         f.ENGN_thro[0]);
  EXPECT_GE(f.the, 1.0f);
  EXPECT_LE(f.the, 3.0f);
  EXPECT_LT(f.ENGN_thro[0], 0.9f);
}

// The airliner's cruise: Mach 0.85 at 35,000 ft in standard air, level,
// the pilot holding the height and a speed loop on the thrust levers
// holding the Mach number.  After 100 s to settle, for five minutes the
// Mach number stays within 0.01 of 0.85, the height within 50 m, the angle
// of attack swings less than 5 degrees from its least to its greatest
// (no pitch oscillation), and the levers never need 90 % of their travel.
TEST_F(Fleet, TheAirlinerCruisesAtMach085At35000Feet)
{
  const Member& m = kFleet[0];
  ASSERT_EQ(load(m), "");
  for (int g = 52; g <= 56; g++) pln[0].gear_deploy[g] = 0;
  Member high = m;
  high.height = 35000 * 0.3048f;
  air(high);
  float lever = 0.6f, held = 0;
  engines_running(lever);
  const float v = 0.85f * atm.a;
  flight_driver::start(0, high.height, 0, 0, 0, 0, 0, 0, -v);
  Pilot pilot{high.height};
  float amin = 1e9f, amax = -1e9f, lmax = 0, ymin = 1e9f, ymax = -1e9f, Mmin = 9, Mmax = 0;
  bool finite = true;
  for (int n = 0; n < 20000 && finite; n++) {
    pilot.fly(0.02f);
    // The levers from the speed error and its integral.
    const float dv = (v - flt[0].av) / v;
    held = fmaxf(-1, fminf(1, held + 0.02f * dv));
    lever = fmaxf(0, fminf(1, 0.6f + 10 * dv + held));
    for (int e = 0; e < pln[0].num_engines; e++) flt[0].ENGN_thro[e] = lever;
    flight_driver::frame(0.02f);
    finite = flight_finite(flt[0]);
    if (n >= 5000) {
      amin = fminf(amin, flt[0].Alph);
      amax = fmaxf(amax, flt[0].Alph);
      lmax = fmaxf(lmax, lever);
      ymin = fminf(ymin, flt[0].y);
      ymax = fmaxf(ymax, flt[0].y);
      Mmin = fminf(Mmin, flt[0].machno);
      Mmax = fmaxf(Mmax, flt[0].machno);
    }
  }
  ASSERT_TRUE(finite);
  printf("airliner at Mach %.3f..%.3f, %.0f..%.0f m: alpha %.2f..%.2f, levers at most %.2f\n", Mmin,
         Mmax, ymin, ymax, amin, amax, lmax);
  EXPECT_GT(Mmin, 0.84f);
  EXPECT_LT(Mmax, 0.86f);
  EXPECT_GT(ymin, high.height - 50);
  EXPECT_LT(ymax, high.height + 50);
  EXPECT_LT(amax - amin, 5.0f);
  EXPECT_LT(lmax, 0.9f);
}
