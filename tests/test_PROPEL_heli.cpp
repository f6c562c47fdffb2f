// A helicopter built in the editor's record, written to an aircraft file,
// loaded by the build-up and flown by the test driver with its collective
// held: it climbs with more and sinks with less, and a minute of flight
// leaves nothing NaN.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "INITPLN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PROPEL.h"
#include "heli_driver.h"
#include "heli_fixture.h"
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

class Heli : public ::testing::Test {
 protected:
  fs::path dir;
  FILE* saved_cyc = nullptr;
  FILE* saved_xer = nullptr;

  void SetUp() override
  {
    KL_init_constants();
    dir = fs::temp_directory_path() /
          ("heli_" + std::to_string(getpid()) + "_" +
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
    memset(flt, 0, sizeof flt);
    memset(&stp, 0, sizeof stp);
    memset(&atm, 0, sizeof atm);
    memset(&env, 0, sizeof env);
    flight_driver::quiet_world();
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

  std::string errors()
  {
    fflush(xer);
    return slurp(dir / "Error.out");
  }

  bool load(float blade_mass_ratio = 1)
  {
    return heli_fixture::build_and_load(dir.string() + "/", blade_mass_ratio);
  }

  // Still standard air; hovering 300 m up with the rotors at their design
  // speeds.
  void hover_start()
  {
    atm.rho = 1.19f;
    atm.crtsig = atm.rho / 1.225f;
    atm.a = 339;
    atm.g = con.g;
    flight_driver::quiet_world();
    flt[0].POINT_tacrad[0] = heli_fixture::kRotorRpm * con.rpmtorsc;
    flt[0].POINT_tacrad[1] = flt[0].POINT_tacrad[0] * heli_fixture::kTailRatio;
    flight_driver::start(0.0, 300.0, 0.0, 0, 0, 0, 0, 0, 0);
  }
};

// Every field a minute of flight must leave finite.
bool all_finite(const flit_struct& f)
{
  const float v[] = {f.vx, f.vy, f.vz, f.x, f.y, f.z, f.P, f.Q, f.R, f.L, f.M, f.N, f.the, f.psi,
                     f.phi, f.POINT_thrust[0], f.POINT_thrust[1], f.POINT_drag_TRQ[0],
                     f.DVinc[0], f.DVinc[1], f.ringDVinc[0][9], f.Q_rotor_rad[0], f.R_rotor_rad[0],
                     f.cyclic_elev_disc_tilt[0], f.cyclic_ailn_disc_tilt[0], f.POINT_cone_rad[0],
                     f.POINT_prop_eff[0], f.POINT_side_wash[0]};
  for (float x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

// Collective held for a minute: less than the hover pitch sinks, more
// climbs, and the vertical speed follows the pitch in order.  Once the
// descent or climb has settled the disc's induced flow meets the momentum
// balance thrust = rho A (|V| + w) w of the air through it.
TEST_F(Heli, ClimbsWithMoreCollectiveAndSinksWithLess)
{
  ASSERT_TRUE(load());
  EXPECT_EQ(errors(), "");
  static flit_struct loaded;
  loaded = flt[0];
  const float R = pln[0].semilen_SEG[0];
  const float disc = pln[0].discarea[0];
  ASSERT_NEAR(disc, M_PI * R * R, 1e-3 * disc);   // an unswept blade sweeps the full circle

  struct Case {
    float collective;
    float vy_after_5s;   // sign of the expected vertical speed
  } cases[] = {{6, -1}, {7.8f, 0}, {9, 1}};
  float last_vy = -1e9f;
  for (const Case& k : cases) {
    flt[0] = loaded;
    hover_start();
    const float pitch[2] = {k.collective, 0};
    for (int n = 0; n < 250; n++) heli_driver::frame(0.02f, pitch);
    const float vy5 = flt[0].vy;
    if (k.vy_after_5s < 0) {
      EXPECT_LT(vy5, -1.0f) << k.collective;
    }
    if (k.vy_after_5s > 0) {
      EXPECT_GT(vy5, 1.0f) << k.collective;
    }
    EXPECT_GT(vy5, last_vy) << k.collective;
    last_vy = vy5;
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[0], k.collective);

    bool finite = true;
    for (int n = 250; n < 3000 && finite; n++) {
      heli_driver::frame(0.02f, pitch);
      finite = all_finite(flt[0]);
    }
    ASSERT_TRUE(finite) << k.collective;
    const flit_struct& f = flt[0];
    if (k.vy_after_5s < 0) {
      EXPECT_LT(f.y, 300 - 60.0f) << k.collective;
    }
    if (k.vy_after_5s > 0) {
      EXPECT_GT(f.y, 300 + 60.0f) << k.collective;
    }
    EXPECT_LT(fabsf(f.the), 30.0f) << k.collective;
    // The transmission's friction twists the airframe against the rotor and
    // no pedal counters it here, so a minute's climb banks it somewhat more.
    EXPECT_LT(fabsf(f.phi), 40.0f) << k.collective;

    // The air through the disc: the relative wind along the disc's axis.
    const float w = f.DVinc[0];
    float ax, ay, az;
    xfrm3d_vec(0, 0, 1, &ax, &ay, &az, 0, 0);
    const float through = fabsf(f.vx_air_on_acf * ax + f.vy_air_on_acf * ay + f.vz_air_on_acf * az);
    const float balance = f.POINT_thrust[0] / (atm.rho * disc * (through + w));
    EXPECT_GT(w, 5.0f) << k.collective;
    EXPECT_NEAR(w, balance, 0.03f * w) << k.collective;
  }
}

// A design whose blades were given no mass ratio is told of by name at
// load, flies as with aluminium blades and stays finite.
TEST_F(Heli, BladesWithoutMassRatioAreNamedAndFlyAsAluminium)
{
  ASSERT_TRUE(load(1));
  const float aluminium_mass = pln[0].prop_mass[0];
  const float aluminium_mi = pln[0].miprop_rpm[0];
  ASSERT_GT(aluminium_mass, 0.0f);
  EXPECT_EQ(errors(), "");

  ASSERT_TRUE(load(0));
  EXPECT_FLOAT_EQ(pln[0].rotor_mi_rat, 0.0f);   // the file's figure is kept as read
  EXPECT_FLOAT_EQ(pln[0].prop_mass[0], aluminium_mass);
  EXPECT_FLOAT_EQ(pln[0].miprop_rpm[0], aluminium_mi);
  const std::string e = errors();
  EXPECT_NE(e.find("Fixture Heli.acf"), std::string::npos) << e;
  EXPECT_NE(e.find("Its blade mass ratio is zero or less"), std::string::npos) << e;
  size_t alerts = 0;
  for (size_t at = e.find("cannot divide by"); at != std::string::npos;
       at = e.find("cannot divide by", at + 1))
    alerts++;
  EXPECT_EQ(alerts, 1u) << e;

  hover_start();
  const float pitch[2] = {9, 0};
  for (int n = 0; n < 500; n++) heli_driver::frame(0.02f, pitch);
  EXPECT_TRUE(all_finite(flt[0]));
  EXPECT_GT(flt[0].vy, 0.5f);
}

}  // namespace
