// The flight start: a fixture airport of one runway (heading 90 degrees
// true, 2000 m) placed by start kind -- threshold, other end, ramp, finals,
// an aircraft without landing gear -- with the flight cleared, the clocks
// zeroed and the switches set; the replay ring kept only by a movie; the
// start airport of the default world and its region corner.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FUNCT_local.h"
#include "INITGEN.h"
#include "INITNAV.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "terrain_fakes.h"
#include "test_support.h"

static std::vector<int> menus;
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int code) { menus.push_back(code); }

namespace fs = std::filesystem;

namespace {

const float kLat = 34.2f, kLon = -116.4f;   // the runway's centre
const float kElev = 100;                   // m, the airport's elevation
const float kH_eq = 2.7f, kThe_eq = 1.5f;  // resting height and pitch on the gear
const double kRad = 3.14159265358979323846 / 180;

struct FlightStart : ::testing::Test {
  void SetUp() override
  {
    KL_init_constants();
    mnw.planet = 0;
    menus.clear();
    memset(&set, 0, sizeof set);
    memset(&msc, 0, sizeof msc);
    memset(flt, 0, sizeof flt);
    // The region around the runway: corner 33 N, 118 W, centre 34 N, 116.5 W.
    env.lat_sou = 33;
    env.lon_wes = -118;
    terrain_fake::install_flat(40);   // the ground lies below the airport
    // One airport with one runway.
    apt_wrl_max = 0;
    rwy_wrl_max = 0;
    snprintf(apt_id[0], sizeof apt_id[0], "%s", "KTST");
    apt_h[0] = kElev;
    apt_lo_ind[0] = apt_hi_ind[0] = 0;
    apt_sta_lat[0] = 34.21f;
    apt_sta_lon[0] = -116.41f;
    apt_sta_psi[0] = 137;
    rwy_lat[0] = kLat;
    rwy_lon[0] = kLon;
    rwy_hdng[0] = 90;
    rwy_len[0] = 2000;
    msc.loc_apt_wrl = 0;
    msc.loc_rwy_wrl = 0;
    // A light twin with retractable gear, in kilograms and rad/s.
    acft_struct& a = pln[0];
    a = acft_struct{};
    a.h_eqlbm = kH_eq;
    a.the_eqlbm = kThe_eq;
    a.est_Vs = 31.5f;
    a.num_engines = 2;
    a.gear_retract = 1;
    for (int g = 52; g <= 56; g++) {
      a.gear_type[g] = 1;
      a.gear_latE[g] = 2.0f + g;
      a.gear_latR[g] = 80.0f + g;
      a.gear_lonE[g] = -3.0f;
      a.gear_lonR[g] = 60.0f;
    }
    a.RSC_idlespeed_eng = 70;
    a.RSC_redline_eng = 280;
    a.RSC_idlespeed_prp = 35;
    a.RSC_redline_prp = 140;
    for (int e = 0; e < ACF_ENGINES; e++) a.min_pitch[e] = 12.0f + e;
    a.m_max = 2500;
    a.jato_dur = 7;
    set.start_running = 1;
    snprintf(set.plane_name[0], KL_STR, "%s", "Baron 58.acf");
  }
  void TearDown() override { terrain_fake::remove(); }

  // The runway's centre in the region frame and its heading there.
  void centre(double* x, double* y, double* z, float* H)
  {
    // The runway's centre as the database holds it (single precision).
    xyz_with_latlonel_d(x, y, z, rwy_lat[0], rwy_lon[0], kElev + kH_eq);
    *H = 90 + z_north_os(rwy_lat[0], rwy_lon[0]);
  }
  double elevation_of(const flit_struct& f)
  {
    double la, lo, el;
    latlonel_with_xyz_d(&la, &lo, &el, f.double_x, f.double_y, f.double_z);
    return el;
  }
};

TEST_F(FlightStart, RunwayStartStandsTenMetresInsideTheThresholdBrakedWithGearDown)
{
  // A previous flight left failures, motion and clocks behind.
  flt[0].fail_stat[60] = 6;
  flt[0].fail_tm_v[3] = 5;
  flt[0].P = 40;
  flt[0].vx = 90;
  msc.init_time = 812;
  mnw.net_time = 812;
  mnw.cntr = 4000;
  init_flt_0(208, 201);

  const flit_struct& f = flt[0];
  double cx, cy, cz;
  float H;
  centre(&cx, &cy, &cz, &H);
  const double sH = sin(H * con.degtorad), cH = cos(H * con.degtorad);
  // (2000 - 20) / 2 = 990 m back from the centre along the runway.
  EXPECT_NEAR(f.double_x, cx - 990 * sH, 0.05);
  EXPECT_NEAR(f.double_z, cz + 990 * cH, 0.05);
  EXPECT_NEAR(elevation_of(f), kElev + kH_eq, 0.01);
  EXPECT_NEAR(f.psi, H, 1e-4);
  EXPECT_NEAR(f.psi, 90, 0.2) << "a small grid correction only";
  // The far end of the runway lies 1990 m ahead along the heading.
  const double fx = cx + 1000 * sH - f.double_x, fz = cz - 1000 * cH - f.double_z;
  EXPECT_NEAR(fx * sH - fz * cH, 1990, 0.05);
  EXPECT_NEAR(fx * cH + fz * sH, 0, 0.05);
  // The winch 2000 m ahead.
  EXPECT_FLOAT_EQ(set.winlen, 2000);
  EXPECT_NEAR(set.winxyz[0], f.x + 2000 * sH, 0.1);
  EXPECT_NEAR(set.winxyz[2], f.z - 2000 * cH, 0.1);
  // At rest on its gear, standing on the airport's surface.
  EXPECT_FLOAT_EQ(f.the, kThe_eq);
  EXPECT_EQ(f.v, 0);
  EXPECT_NEAR(f.vx, 0, 1e-4);
  EXPECT_NEAR(f.vy, 0, 1e-4);
  EXPECT_NEAR(f.vz, 0, 1e-4);
  EXPECT_EQ(f.P, 0);
  EXPECT_EQ(env.over_obs, 1);
  // The surface it stands on lies under it at the airport's elevation, not
  // at the local height of the runway's centre 990 m away.
  EXPECT_NEAR(env.obj_y_top, f.y - kH_eq, 0.01);
  EXPECT_GT(fabs(env.obj_y_top - (cy - kH_eq)), 0.5);
  EXPECT_FLOAT_EQ(env.local_y_cg, 40 + kH_eq);
  // Failures armed afresh, brakes set, gear down on the extended angles.
  EXPECT_EQ(f.fail_stat[60], 0);
  for (int i = 0; i < FAILURES; i++) ASSERT_EQ(f.fail_tm_v[i], 100) << i;
  EXPECT_EQ(f.parkbrake, 1);
  EXPECT_EQ(set.gear_handle, 1);
  for (int g = 52; g <= 56; g++) {
    EXPECT_EQ(pln[0].gear_deploy[g], 1) << g;
    EXPECT_EQ(pln[0].gear_latN[g], 2.0f + g) << g;
    EXPECT_EQ(pln[0].gear_lonN[g], -3.0f) << g;
  }
  // Running at idle, throttles closed: speed idle + sqrt(0) x span.
  for (int e = 0; e < ACF_ENGINES; e++) {
    EXPECT_EQ(f.ENGN_running[e], 1);
    EXPECT_EQ(f.ENGN_thro[e], 0);
    EXPECT_EQ(f.ENGN_tacrad[e], 70);
    EXPECT_EQ(f.POINT_tacrad[e], 35);
    EXPECT_EQ(f.ENGN_prop[e], 140);
    EXPECT_EQ(f.POINT_pitch_deg[e], 12.0f + e);
    EXPECT_EQ(set.ignition[e], 3);
  }
  // The clocks of the flight start at zero.
  EXPECT_EQ(msc.init_time, 0);
  EXPECT_EQ(mnw.net_time, 0);
  EXPECT_EQ(mnw.cntr, 0);
  EXPECT_EQ(f.jato_left, 7);
  EXPECT_STREQ(atc.callsign_for_us, "Baron");
  EXPECT_STREQ(fpl.dep_id_str, "KMMM");
  EXPECT_STREQ(nav.fms_idstr[99], "     ");
  EXPECT_EQ(set.mode_nav12, 20);
  // A heavy aircraft looks out of the cockpit with its panel.
  EXPECT_EQ(menus, std::vector<int>{600});
}

TEST_F(FlightStart, TheOtherEndFacesBackFromNineHundredNinetyMetresEast)
{
  msc.backwards = 1;
  init_flt_0(208, 201);
  double cx, cy, cz;
  float H;
  centre(&cx, &cy, &cz, &H);
  const float back = 270 + z_north_os(kLat, kLon);
  const double s = sin(back * con.degtorad), c = cos(back * con.degtorad);
  EXPECT_NEAR(flt[0].psi, back, 1e-4);
  EXPECT_NEAR(flt[0].double_x, cx - 990 * s, 0.05);
  EXPECT_NEAR(flt[0].double_z, cz + 990 * c, 0.05);
  EXPECT_GT(flt[0].double_x, cx + 989);
}

TEST_F(FlightStart, RampStartTakesTheStartLocationsHeadingWithoutTheGridCorrection)
{
  init_flt_0(208, 200);
  double x, y, z;
  xyz_with_latlonel_d(&x, &y, &z, 34.21f, -116.41f, kElev + kH_eq);
  EXPECT_NEAR(flt[0].double_x, x, 0.05);
  EXPECT_NEAR(flt[0].double_z, z, 0.05);
  EXPECT_NEAR(elevation_of(flt[0]), kElev + kH_eq, 0.01);
  EXPECT_FLOAT_EQ(flt[0].psi, 137);
  EXPECT_FLOAT_EQ(flt[0].the, kThe_eq);
  EXPECT_EQ(flt[0].v, 0);
}

TEST_F(FlightStart, FinalsSitOnTheirGlidePathAtTheApproachSpeed)
{
  struct Case {
    int kind, engines, gear52;
    double nm, deg;
  } cases[] = {
      {202, 2, 1, 3, 3},    // 3 nm final
      {203, 2, 1, 10, 3},   // 10 nm final
      {203, 0, 1, 10, 6},   // a glider comes down at 6 degrees
      {201, 2, 0, 3, 3},    // no landing gear: the runway start becomes a 3 nm final
  };
  for (const Case& c : cases) {
    SetUp();
    pln[0].num_engines = c.engines;
    pln[0].gear_type[52] = c.gear52;
    init_flt_0(208, c.kind);
    double cx, cy, cz;
    float H;
    centre(&cx, &cy, &cz, &H);
    const double sH = sin(H * con.degtorad), cH = cos(H * con.degtorad);
    // The threshold point 990 m back, then D further back and D sin G up.
    const double D = c.nm * 1852.0, up = D * sin(c.deg * kRad);
    const flit_struct& f = flt[0];
    EXPECT_NEAR(f.double_x, cx - (990 + D) * sH, 0.1) << c.kind << " " << c.nm;
    EXPECT_NEAR(f.double_z, cz + (990 + D) * cH, 0.1) << c.kind << " " << c.nm;
    EXPECT_NEAR(f.double_y, cy + up, 0.1) << c.kind << " " << c.nm;
    EXPECT_FLOAT_EQ(f.v, 1.2f * 31.5f);
    EXPECT_EQ(f.the, 0);
    // Flying: brakes off, gear up, the engines at 0.75 throttle, level
    // velocity along the heading.
    EXPECT_EQ(f.parkbrake, 0);
    EXPECT_EQ(set.gear_handle, 0);
    EXPECT_EQ(pln[0].gear_latN[53], 80.0f + 53);
    EXPECT_EQ(f.ENGN_thro[0], 0.75f);
    EXPECT_NEAR(f.ENGN_tacrad[0], 70 + sqrtf(0.75f) * 210, 0.01);
    // The grid turns by a few hundredths of a degree between the runway
    // and the aircraft's place on the final.
    EXPECT_NEAR(hypot(f.vx, f.vz), 37.8, 0.01);
    EXPECT_NEAR(f.vx, 37.8 * sin(f.psi * kRad), 0.06);
    EXPECT_NEAR(f.vz, -37.8 * cos(f.psi * kRad), 0.06);
    // Level where the aircraft is: seen from the region's centre the
    // surface falls away by r / R, so flying toward the centre climbs in
    // the region's frame: vy = -v (r . u) / R.
    const double ru = f.double_x * sin(f.psi * kRad) - f.double_z * cos(f.psi * kRad);
    EXPECT_NEAR(f.vy, -37.8 * ru / con.planet_rad[0], 0.002) << c.kind << " " << c.nm;
  }
}

TEST_F(FlightStart, OnlyAMovieKeepsTheReplayRing)
{
  memset(&pat, 0x5a, sizeof pat);
  init_flt_0(106, 0);
  EXPECT_EQ(((unsigned char*)&pat)[0], 0x5a);
  EXPECT_EQ(((unsigned char*)&pat)[sizeof pat - 1], 0x5a);
  init_flt_0(208, 201);
  EXPECT_EQ(((unsigned char*)&pat)[0], 0);
  EXPECT_EQ(((unsigned char*)&pat)[sizeof pat / 2], 0);
}

TEST_F(FlightStart, ASituationRestoresItsSwitchesAtItsCustomPosition)
{
  set.cus_lat = 34.3f;
  set.cus_lon = -116.6f;
  set.cus_alt = 1500;
  set.cus_psi = 212;
  set.cus_v = 80;
  set.cus_mode_hdg = 13;
  set.cus_gear_handle = 0;
  set.cus_flap = 0.4f;
  set.cus_m_fuel[1] = 321;
  set.cus_thro[1] = 0.6f;
  set.cus_tac[1] = 190;
  set.cus_fail_stat[12] = 6;
  set.cus_fail_tm_v[12] = 44;
  init_flt_0(103, 0);
  const flit_struct& f = flt[0];
  EXPECT_NEAR(elevation_of(f), 1500, 0.01);
  EXPECT_FLOAT_EQ(f.psi, 212);
  EXPECT_FLOAT_EQ(f.v, 80);
  EXPECT_EQ(set.mode_hdg, 13);
  EXPECT_EQ(pln[0].gear_deploy[52], 0);
  EXPECT_FLOAT_EQ(f.flaprat, 0.4f);
  EXPECT_FLOAT_EQ(f.m_fuel[1], 321);
  EXPECT_FLOAT_EQ(f.ENGN_thro[1], 0.6f);
  EXPECT_FLOAT_EQ(f.ENGN_tacrad[1], 190);
  EXPECT_FLOAT_EQ(f.POINT_tacrad[1], 190);
  EXPECT_EQ(f.fail_stat[12], 6);
  EXPECT_FLOAT_EQ(f.fail_tm_v[12], 44);
}

TEST_F(FlightStart, AStartBelowTheGroundIsRaisedOntoItAndAModelLooksFromTheTower)
{
  terrain_fake::install_flat(160);   // higher than the airport's elevation
  pln[0].m_max = 20;                 // kg: under 100 lb
  init_flt_0(208, 201);
  EXPECT_FLOAT_EQ(flt[0].y, 160 + kH_eq);
  EXPECT_FLOAT_EQ(env.obj_y_top, 160) << "it stands on that ground, not under it";
  EXPECT_EQ(menus, std::vector<int>{615});
}

// ---------------------------------------------------------------------------
// The start airport of the default world
// ---------------------------------------------------------------------------

TEST(StartAirport, KSBDGivesItsFirstRunwayAndTheRegionCornerAMissingOneKeepsIt)
{
  const fs::path dir = fs::temp_directory_path() / ("av_start_apt_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Custom Scenery");
  xer = fopen((dir / "Error.out").c_str(), "w");
  KL_init_constants();
  snprintf(ear_path, KL_STR, "%sResources/Earth nav data/", AV_DATA_DIR);
  snprintf(cus_path, KL_STR, "%s/Custom Scenery/", dir.c_str());
  mnw.planet = 0;
  inf_use = 0;
  read_aptnavfix_dat();
  int sbd = -1;
  for (int a = 0; a <= apt_wrl_max; a++)
    if (!strcmp(apt_id[a], "KSBD")) sbd = a;
  ASSERT_GE(sbd, 0);

  snprintf(msc.apt_id_str, sizeof msc.apt_id_str, "%s", "KSBD");
  msc.loc_apt_wrl = -1;
  get_basic_specs_with_apt_ID();
  EXPECT_EQ(msc.loc_apt_wrl, sbd);
  EXPECT_EQ(msc.loc_rwy_wrl, apt_lo_ind[sbd]);
  EXPECT_STREQ(rwy_numstr[msc.loc_rwy_wrl], "06x");
  // Runway 06's centre 34.0954 N, 117.2348 W: the corner is
  // round(34.0954 - 1.0) = 33 and round(-117.2348 - 1.5) = -119.
  EXPECT_NEAR(flt[0].lat, 34.0954, 1e-4);
  EXPECT_NEAR(flt[0].lon, -117.2348, 1e-4);
  EXPECT_EQ(env.lat_sou, 33);
  EXPECT_EQ(env.lon_wes, -119);

  // An identifier the database lacks keeps the airport chosen before.
  snprintf(msc.apt_id_str, sizeof msc.apt_id_str, "%s", "ZZZZ");
  get_basic_specs_with_apt_ID();
  EXPECT_EQ(msc.loc_apt_wrl, sbd);
  EXPECT_EQ(env.lat_sou, 33);
  fclose(xer);
  xer = nullptr;
  EXPECT_EQ(slurp(dir / "Error.out"), "");
  fs::remove_all(dir);
}

}  // namespace
