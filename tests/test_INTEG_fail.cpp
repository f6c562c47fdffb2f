// Failures of the user's aircraft (random, timed, speed, altitude and key
// modes), the airframe limits and the parts they break, the frame-rate
// guard with its slow-frame warning, and the crash test with its restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITGEN.h"
#include "INITNAV.h"
#include "INLINE.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "platform.h"
#include "terrain_fakes.h"
#include "test_support.h"

// The framework's program callbacks: nothing of a program runs here.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

// Alerts land in a file of the test's own, read back as text.
class Fail : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  FILE* saved = nullptr;
  void SetUp() override
  {
    dir = std::filesystem::temp_directory_path() / ("av_fail_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    saved = xer;
    xer = fopen((dir / "Error.out").c_str(), "w");
    reset();
  }
  // The records as a flight starts, nothing armed, nothing kept.
  void reset()
  {
    terrain_fake::remove();
    KL_init_constants();
    memset(flt, 0, sizeof flt);
    memset(pln, 0, sizeof pln);
    memset(&set, 0, sizeof set);
    memset(&msc, 0, sizeof msc);
    memset(&net, 0, sizeof net);
    memset(&rel, 0, sizeof rel);
    fail_guard_reset();
    plat_srand15(12345);
    mnw.planet = 0;
    mnw.prd = 0.05f;
    mnw.puff1 = 0;
    mnw.menu_up = -1;
    mnw.quorvane = 0;
    mnw.elapsed_time = 100;
    rel.real_MTBF = 1e9f;   // no random failures unless a test asks
    atm.vis_frmult = 1;
    atm.cld_type[0] = atm.cld_type[1] = 0;
  }
  void TearDown() override
  {
    terrain_fake::remove();
    fclose(xer);
    xer = saved;
    std::filesystem::remove_all(dir);
  }
  std::string alerts()
  {
    fflush(xer);
    return slurp(dir / "Error.out");
  }
};

int count(const std::string& s, const std::string& what)
{
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) n++;
  return n;
}

// `frames` frames of the failure step, a pass every twentieth (one a second
// at 0.05 s).
void run_failures(int frames)
{
  for (int k = 1; k <= frames; k++) {
    mnw.puff1 = (k % 20 == 0);
    update_failures();
  }
  mnw.puff1 = 0;
}

// ---------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------

TEST_F(Fail, ATimedFailureFiresOnTheFirstPassAfterItsTime)
{
  // 0.5 minutes at 0.05 s frames: the pass at 30 s still sees a hair above
  // or at zero, the one at 31 s below; 1.25 minutes at 0.04 s: the same
  // at 75 s and 76 s.
  struct Case { float minutes, prd; int seconds; } cases[] = {{0.5f, 0.05f, 30}, {1.25f, 0.04f, 75}};
  for (const Case& c : cases) {
    reset();
    mnw.prd = c.prd;
    pln[0].num_engines = 2;
    flt[0].fail_stat[37] = 2;
    flt[0].fail_tm_v[37] = c.minutes;
    const int per_s = (int)lround(1 / c.prd);
    for (int k = 1; k <= (c.seconds - 1) * per_s; k++) {
      mnw.puff1 = (k % per_s == 0);
      update_failures();
    }
    EXPECT_EQ(flt[0].fail_stat[37], 2) << c.minutes;
    EXPECT_NEAR(flt[0].fail_tm_v[37], c.minutes - (c.seconds - 1) / 60.0f, 1e-4);
    for (int k = 1; k <= 2 * per_s; k++) {
      mnw.puff1 = (k % per_s == 0);
      update_failures();
    }
    EXPECT_EQ(flt[0].fail_stat[37], FAIL_FAILED) << c.minutes;
    EXPECT_EQ(set.ecam_mode, 4) << "the hydraulic item turns the warning display";
    EXPECT_EQ(flt[0].comp_fail_stat[1], 1 << 5) << "item 37 is bit 5 of word 1";
  }
}

TEST_F(Fail, SpeedAltitudeAndKeyItemsFailOnTheirTrigger)
{
  pln[0].num_engines = 1;
  flit_struct& f = flt[0];
  f.fail_stat[0] = 3, f.fail_tm_v[0] = 150;     // above 150 kt
  f.fail_stat[36] = 4, f.fail_tm_v[36] = 2000;  // above 2000 m
  f.fail_stat[5] = 5, f.fail_stat[6] = 5;       // on the key
  f.v_ind = 150, f.h = 2100;
  mnw.puff1 = 1;
  update_failures();
  EXPECT_EQ(f.fail_stat[0], 3) << "exactly at the speed is not above it";
  EXPECT_EQ(f.fail_stat[36], FAIL_FAILED);
  EXPECT_EQ(f.fail_stat[5], 5);
  EXPECT_EQ(set.ecam_mode, 0) << "neither the electrical item nor the vacuum turns the page";
  f.v_ind = 150.5f;
  rel.fail_key_hit = 1;
  update_failures();
  EXPECT_EQ(f.fail_stat[0], FAIL_FAILED);
  EXPECT_EQ(f.fail_stat[5], FAIL_FAILED);
  EXPECT_EQ(f.fail_stat[6], FAIL_FAILED);
  EXPECT_EQ(rel.fail_key_hit, 0);
  // No item armed on the key: the key is forgotten all the same.
  rel.fail_key_hit = 1;
  update_failures();
  EXPECT_EQ(rel.fail_key_hit, 0);
  // Between passes nothing is tested.
  f.fail_stat[7] = 4, f.fail_tm_v[7] = 0;
  mnw.puff1 = 0;
  update_failures();
  EXPECT_EQ(f.fail_stat[7], 4);
}

TEST_F(Fail, OneHourAtAMeanTimeOfOneHourFailsAboutSixtyThreePercent)
{
  // Each second an item fails when two draws of 60 r / 32767 <= 1 pass
  // (547 values of 32768 each) and MTBF r / 32767 <= 1 (always at 1): a
  // chance of (547 / 32768)^2 = 2.787e-4, so 1 - exp(-3600 x 2.787e-4) =
  // 63.3 % in an hour.  Eight engines: items 0..97 can fail.
  pln[0].num_engines = 8;
  rel.real_MTBF = 1;
  run_failures(3600 * 20);
  int n = 0;
  for (int k = 0; k < 98; k++) n += flt[0].fail_stat[k] == FAIL_FAILED;
  EXPECT_NEAR(n / 98.0, 0.633, 0.15);
  for (int k = 98; k < FAILURES; k++) EXPECT_EQ(flt[0].fail_stat[k], 0) << k;
}

TEST_F(Fail, ASingleEngineAircraftNeverFailsTheOtherEnginesItems)
{
  // Ten hours at a mean time of one hour: about every item that can fail has.
  pln[0].num_engines = 1;
  rel.real_MTBF = 1;
  run_failures(36000 * 20);
  int own = 0, shared = 0;
  for (int first : {42, 50, 58, 66, 74, 90}) {
    own += flt[0].fail_stat[first] == FAIL_FAILED;
    for (int e = 1; e < 8; e++) EXPECT_EQ(flt[0].fail_stat[first + e], 0) << first + e;
  }
  for (int k = 82; k <= 89; k++) shared += flt[0].fail_stat[k] == FAIL_FAILED;
  EXPECT_GE(own, 5);
  EXPECT_GE(shared, 7) << "items 82..89 belong to no engine";
  // With a huge mean time practically nothing fails; a mean time never set
  // (0) fails nothing at all.
  for (float mtbf : {1e6f, 0.0f}) {
    reset();
    pln[0].num_engines = 1;
    rel.real_MTBF = mtbf;
    run_failures(3600 * 20);
    int any = 0;
    for (int k = 0; k < FAILURES; k++) any += flt[0].fail_stat[k] == FAIL_FAILED;
    EXPECT_EQ(any, 0) << mtbf;
  }
}

// ---------------------------------------------------------------------------
// Airframe limits
// ---------------------------------------------------------------------------

TEST_F(Fail, JustAboveTheRedLineTheStructuralItemsFailTogether)
{
  acft_struct& a = pln[0];
  a.ac_type = 0;
  a.Vne = 183, a.Vle = 140, a.Vfe = 110, a.Gpos = 3.8f, a.Gneg = 1.52f;
  set.warn_oG = set.warn_oV = set.warn_oVle = set.warn_oVfe = 1;
  flit_struct& f = flt[0];
  f.g_nrml = 1.2f;
  f.v_ind = 1.1f * 183;   // exactly 1.1 Vne: nothing
  update_airframe_limits();
  EXPECT_EQ(f.over_vne, 0);
  for (int k = 98; k < FAILURES; k++) EXPECT_EQ(f.fail_stat[k], 0) << k;
  f.v_ind = 1.1f * 183 + 0.2f;
  update_airframe_limits();
  EXPECT_EQ(f.over_vne, 1);
  for (int k = 98; k < FAILURES; k++)
    EXPECT_EQ(f.fail_stat[k], (k == 99 || k == 101 || k == 103 || k == 105) ? FAIL_FAILED : 0) << k;
  // The flag latches: G is no longer tested.
  f.g_nrml = 9;
  update_airframe_limits();
  EXPECT_EQ(f.over_g, 0);
}

TEST_F(Fail, GLimitsByCraftKind)
{
  const std::vector<int> structure = {99, 101, 103, 105};
  struct Case { int ac_type; float g; int warn; int over_g; std::vector<int> broken; } cases[] = {
      {0, 3.9f, 1, 1, structure},   // airplane past +3.8
      {0, -1.6f, 1, 1, structure},  // past -1.52
      {0, 3.7f, 1, 0, {}},
      {0, 9.0f, 0, 0, {}},          // the test switched off
      {1, 4.0f, 1, 1, {50}},        // helicopter: rotor 0, never the airplane's items
      {2, 4.0f, 1, 1, {51}},
  };
  for (const Case& c : cases) {
    reset();
    pln[0].ac_type = c.ac_type;
    pln[0].Gpos = 3.8f, pln[0].Gneg = 1.52f, pln[0].Vne = 100;
    set.warn_oG = c.warn;
    set.warn_oV = 1;
    flt[0].g_nrml = c.g;
    flt[0].v_ind = c.ac_type ? 150 : 90;   // a helicopter is never held to Vne
    update_airframe_limits();
    EXPECT_EQ(flt[0].over_g, c.over_g) << c.ac_type << " " << c.g;
    EXPECT_EQ(flt[0].over_vne, 0) << c.ac_type;
    for (int k = 0; k < FAILURES; k++) {
      const bool want = std::find(c.broken.begin(), c.broken.end(), k) != c.broken.end();
      EXPECT_EQ(flt[0].fail_stat[k] == FAIL_FAILED, want) << c.ac_type << " " << c.g << " item " << k;
    }
  }
}

TEST_F(Fail, GearAndFlapSpeeds)
{
  acft_struct& a = pln[0];
  a.ac_type = 0, a.gear_retract = 1, a.Vne = 300, a.Vle = 140, a.Vfe = 110;
  set.warn_oVle = set.warn_oVfe = 1;
  flit_struct& f = flt[0];
  f.v_ind = 160;   // above 1.1 Vle = 154 and 1.1 Vfe = 121
  set.gear_handle = 0;
  f.flaprqst = 0;
  update_airframe_limits();
  EXPECT_EQ(f.over_vle, 0) << "gear up";
  EXPECT_EQ(f.over_vfe, 0) << "no flap asked for";
  set.gear_handle = 1;
  f.flaprqst = 0.3f;
  update_airframe_limits();
  EXPECT_EQ(f.over_vle, 1);
  EXPECT_EQ(f.over_vfe, 1);
  EXPECT_TRUE(f.fail_stat[20] == FAIL_FAILED || f.fail_stat[21] == FAIL_FAILED);
  for (int k = 98; k < FAILURES; k++) EXPECT_EQ(f.fail_stat[k], 0) << "flaps break no structure";
  // Over many draws every outcome turns up: left, right, both.
  int left = 0, right = 0, both = 0;
  for (int t = 0; t < 300; t++) {
    f.over_vfe = 0;
    f.fail_stat[20] = f.fail_stat[21] = 0;
    update_airframe_limits();
    const bool l = f.fail_stat[20] == FAIL_FAILED, r = f.fail_stat[21] == FAIL_FAILED;
    left += l && !r, right += r && !l, both += l && r;
  }
  EXPECT_GT(left, 60);
  EXPECT_GT(right, 60);
  EXPECT_GT(both, 60);
}

// ---------------------------------------------------------------------------
// Frame-rate guard
// ---------------------------------------------------------------------------

void guard_seconds(int n, float prd)
{
  mnw.prd = prd;
  for (int k = 0; k < n; k++) {
    mnw.puff1 = 1;
    update_frame_guard();
    mnw.puff1 = 0;
    update_frame_guard();
  }
}

TEST_F(Fail, TheSlowFrameWarningShowsAfterElevenSlowSecondsOncePerRun)
{
  set.warn_frame = 1;
  mnw.prd_max = 0.06f;
  guard_seconds(10, 0.052f);   // above 0.85 x 0.06 = 0.051
  EXPECT_EQ(count(alerts(), "running too slow"), 0);
  EXPECT_NEAR(atm.vis_frmult, pow(0.96, 10), 1e-4);
  guard_seconds(1, 0.052f);
  const std::string a = alerts();
  EXPECT_EQ(count(a, "Warning: The simulator is running too slow for smooth animation and accurate flight "
                     "dynamics. You should lower the graphics load in the 'Set Rendering Options' window."),
            1);
  EXPECT_EQ(count(a, "To avoid this warning again, reduce the visibility, or go to the 'Warnings' item in "
                     "the 'Settings' menu."),
            1);
  guard_seconds(60, 0.052f);
  EXPECT_EQ(count(alerts(), "running too slow"), 1) << "once a run";
  // Lowered until it passes 0.1: 0.96^56 = 0.1015, 0.96^57 = 0.0974.
  EXPECT_NEAR(atm.vis_frmult, pow(0.96, 57), 1e-4);
}

TEST_F(Fail, TheGuardsThresholdsPausesAndSwitches)
{
  set.warn_frame = 1;
  mnw.prd_max = 0.08f;
  // 0.85 x 0.08 = 0.068 exactly counts as fast; between 0.0578 and 0.068
  // nothing moves; below 0.0578 the distance grows back.
  atm.vis_frmult = 0.5f;
  guard_seconds(20, 0.85f * 0.08f);
  EXPECT_FLOAT_EQ(atm.vis_frmult, 0.5f);
  guard_seconds(5, 0.06f);
  EXPECT_FLOAT_EQ(atm.vis_frmult, 0.5f);
  guard_seconds(5, 0.057f);
  EXPECT_NEAR(atm.vis_frmult, 0.5 * pow(1.02, 5), 1e-4);
  // Ten slow seconds, then slow seconds inside a storm cloud: the count
  // waits; one slow second outside it is the eleventh.
  guard_seconds(10, 0.07f);
  flt[0].y = 3000;
  atm.cld_type[1] = 4, atm.base_h_MSL[1] = 2000, atm.tops_h_MSL[1] = 8000;
  guard_seconds(20, 0.07f);
  EXPECT_EQ(count(alerts(), "running too slow"), 0);
  const float inside = atm.vis_frmult;
  atm.cld_type[1] = 2;   // a heaped layer does not pause it
  guard_seconds(1, 0.07f);
  EXPECT_EQ(count(alerts(), "running too slow"), 1);
  EXPECT_FLOAT_EQ(atm.vis_frmult, inside * 0.96f);
  // Following another copy over the network the distance stays.
  net.use_ip[7] = 1;
  guard_seconds(3, 0.07f);
  EXPECT_FLOAT_EQ(atm.vis_frmult, inside * 0.96f);
}

TEST_F(Fail, AnOpenMenuOrTheSwitchOffKeepsTheWarningAway)
{
  mnw.prd_max = 0.05f;
  set.warn_frame = 0;
  guard_seconds(15, 0.049f);
  EXPECT_EQ(count(alerts(), "running too slow"), 0);
  fail_guard_reset();
  set.warn_frame = 1;
  mnw.menu_up = 3;
  guard_seconds(15, 0.049f);
  EXPECT_EQ(count(alerts(), "running too slow"), 0);
}

// ---------------------------------------------------------------------------
// Crash test
// ---------------------------------------------------------------------------

bool dry(int, int) { return false; }

void touch_down(float vy)
{
  flit_struct& f = flt[0];
  f.onground_any = 1;
  f.vx = 30, f.vy = vy, f.vz = -12;
  f.y = 300.5f;
  env.local_y_cg = 300;
}

TEST_F(Fail, SinkRateLimitsInNormalAndTrainingModes)
{
  struct Case { int training; float vy; bool crash; } cases[] = {
      {0, -14.0f, false}, {0, -15.0f, false}, {0, -15.1f, true},
      {1, -7.4f, false},  {1, -7.6f, true},   {1, -14.0f, true},
  };
  for (const Case& c : cases) {
    reset();
    terrain_override = {nullptr, dry};
    mnw.quorvane = c.training;
    touch_down(c.vy);
    update_crash();
    EXPECT_EQ(flt[0].vy == 0.0f, c.crash) << c.training << " " << c.vy;
    EXPECT_EQ(flt[0].vx == 0.0f && flt[0].vz == 0.0f, c.crash) << c.training << " " << c.vy;
    EXPECT_FLOAT_EQ(msc.crash_damp_timeout, c.crash ? 101.0f : 0.0f);
  }
  // The limit is fixed at the first test of the run.
  reset();
  terrain_override = {nullptr, dry};
  touch_down(-10);
  update_crash();
  mnw.quorvane = 1;
  touch_down(-10);
  update_crash();
  EXPECT_EQ(flt[0].vy, -10.0f);
}

TEST_F(Fail, BelowTheSurfaceOnlyOpenWaterIsSurvived)
{
  struct Case { bool wet; int carr, frig, obs; bool crash; } cases[] = {
      {true, 0, 0, 0, false}, {true, 1, 0, 0, true}, {true, 0, 1, 0, true},
      {true, 0, 0, 1, true},  {false, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    reset();
    terrain_override = {nullptr, c.wet ? terrain_fake::all_water : dry};
    env.over_carr = c.carr, env.over_frig = c.frig, env.over_obs = c.obs;
    touch_down(-2);
    flt[0].y = 299.0f;   // a metre into it
    update_crash();
    EXPECT_EQ(flt[0].vy == 0.0f, c.crash) << c.wet << c.carr << c.frig << c.obs;
  }
  env.over_carr = env.over_frig = env.over_obs = 0;
}

// Contact past what the gear takes is a crash with its line in "Error.out":
// level flight into a hillside meets it across the slope as hard as a fall
// onto flat ground, and an aircraft whose centre went under the ground gear
// up (no wheel touching) has crashed too; a wheel on a gentle slope at the
// same speed has not.
TEST_F(Fail, AFastContactAcrossTheSlopeOrGearUpUnderTheGroundIsACrashWithItsLine)
{
  struct Case { const char* name; float rise_north; float vz, vy; int wheel; float above; bool crash; } cases[] = {
      {"into a hillside", 0.5f, -150, 0, 1, 0.5f, true},
      {"along a gentle slope", 0.02f, -150, 0, 1, 0.5f, false},
      {"down a hillside", -0.5f, -150, 0, 1, 0.5f, false},
      {"gear up, under the ground", 0.02f, -150, 0, 0, -2.0f, true},
      {"gear up, above the ground", 0.02f, -150, -40, 0, 3.0f, false},
  };
  for (const Case& c : cases) {
    reset();
    // Ground rising `rise_north` metres per metre to the north (-z).
    terrain_fake::slope_h0 = 300, terrain_fake::slope_dx = 0, terrain_fake::slope_dz = -c.rise_north;
    terrain_override = {terrain_fake::sloped, dry};
    flit_struct& f = flt[0];
    f.x = f.z = 0;
    f.vx = 0, f.vy = c.vy, f.vz = c.vz;
    f.v = std::fabs(c.vz);
    f.onground_any = c.wheel;
    env.local_y_cg = 300;
    f.y = 300 + c.above;
    mnw.elapsed_time = 50;
    const size_t before = alerts().size();
    update_crash();
    EXPECT_EQ(f.vz == 0.0f, c.crash) << c.name;
    const std::string said = alerts().substr(before);
    EXPECT_EQ(said.find("The aircraft crashed at 50.0 s: it met the ground at ") != std::string::npos, c.crash)
        << c.name << ": " << said;
  }
  // Across a slope of 1 in 2 at 150 m/s: 67.1 m/s into it, 13,205 ft/min.
  reset();
  terrain_fake::slope_h0 = 300, terrain_fake::slope_dx = 0, terrain_fake::slope_dz = -0.5f;
  terrain_override = {terrain_fake::sloped, dry};
  flt[0].vz = -150, flt[0].v = 150, flt[0].onground_any = 1, flt[0].y = 300.5f;
  env.local_y_cg = 300;
  mnw.elapsed_time = 60;
  const size_t before = alerts().size();
  update_crash();
  EXPECT_NE(alerts().substr(before).find("at 13205 ft/min into it and 292 kt, past what its gear takes"),
            std::string::npos)
      << alerts().substr(before);
}

TEST_F(Fail, NoCrashInTheAirOrWhenTheNetworkPlacesTheAircraft)
{
  terrain_override = {nullptr, dry};
  touch_down(-40);
  flt[0].onground_any = 0;
  update_crash();
  EXPECT_EQ(flt[0].vy, -40.0f);
  touch_down(-40);
  net.use_ip[6] = 1;   // following another copy: slot 0 is placed by it
  update_crash();
  EXPECT_EQ(flt[0].vy, -40.0f);
}

TEST_F(Fail, WithResetOnTheFlightStartsAgainAfterFourSecondsAndSaysWhy)
{
  // The default world, so the restart finds the start airport.
  std::filesystem::create_directories(dir / "Custom Scenery");
  snprintf(ear_path, KL_STR, "%sResources/Earth nav data/", AV_DATA_DIR);
  snprintf(mar_path, KL_STR, "%sResources/Mars nav data/", AV_DATA_DIR);
  snprintf(cus_path, KL_STR, "%s/Custom Scenery/", dir.c_str());
  inf_use = 0;
  read_aptnavfix_dat();
  snprintf(set.def_apt_idst, sizeof set.def_apt_idst, "%s", "KSBD");
  snprintf(msc.apt_id_str, sizeof msc.apt_id_str, "%s", "KSBD");   // as the general set-up copies it
  get_basic_specs_with_apt_ID();
  terrain_fake::install_flat(350);
  fflush(xer);
  const uintmax_t before = std::filesystem::file_size(dir / "Error.out");

  set.reset_on_crash = 1;
  pln[0].est_Vs = 30;
  pln[0].num_engines = 1;
  flit_struct& f = flt[0];
  // 40 km west of the field, sinking at 20 m/s, with ice on the frame, a
  // failed vacuum and a busted G limit.
  f.x = f.z = 0;
  xyz_with_latlonel(&f.x, &f.y, &f.z, 34.0958, -117.6700, 350);
  touch_down(-20);
  f.frm_ice = 0.02f;
  f.fail_stat[0] = FAIL_FAILED;
  f.over_g = 1;
  const float crash_x = f.x;
  const double t0 = plat_seconds();
  update_crash();
  EXPECT_GE(plat_seconds() - t0, 4.0);

  const std::string all = alerts().substr(before);
  const size_t ice = all.find("The aircraft was carrying ice at time of impact.");
  const size_t vac = all.find("Your vacuum system had failed before impact.");
  const size_t g = all.find("You busted the airframe G-limit.");
  ASSERT_NE(ice, std::string::npos);
  ASSERT_NE(vac, std::string::npos);
  ASSERT_NE(g, std::string::npos);
  EXPECT_LT(ice, vac);
  EXPECT_LT(vac, g);
  EXPECT_EQ(all.find("carb ice"), std::string::npos);
  EXPECT_EQ(all.find("redline"), std::string::npos);
  EXPECT_NE(all.find("(To avoid this occurrence again, you can fly more carefully or select the "
                     "'Warnings' item in the 'Settings' menu)."),
            std::string::npos);

  // Back at KSBD, 40 km from where it came down: this aircraft has no gear,
  // so its runway start becomes a 3 nm final (5.6 km before the threshold,
  // which lies 1.5 km from the runway's centre).
  float sx, sy, sz;
  xyz_with_latlonel(&sx, &sy, &sz, 34.0954, -117.2348, 350);
  EXPECT_LT(std::hypot(f.x - sx, f.z - sz), 7600.0f);
  EXPECT_GT(std::hypot(f.x - sx, f.z - sz), 6600.0f);
  EXPECT_GT(std::fabs(f.x - crash_x), 30000.0f);
}

}  // namespace
