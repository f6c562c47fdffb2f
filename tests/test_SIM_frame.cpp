// The frame driver's clamps and replay recording, local coordinates and
// runway call signs, the aircraft cycle for parked slots and at the pole,
// and the stall warning of the half-steps against the wing's lift peak.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "FUNCT_local.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "SCN_PUFFS.h"
#include "SCN_SKY.h"
#include "SIM_MAIN.h"
#include "flight_fixture.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

static void fresh()
{
  KL_init_constants();
  memset(&atm, 0, sizeof atm);
  memset(&env, 0, sizeof env);
  memset(&net, 0, sizeof net);
  memset(&pat, 0, sizeof pat);
  memset(&msc, 0, sizeof msc);
  memset(flt, 0, sizeof flt);
  memset(pln, 0, sizeof pln);
  mnw.planet = 0;
  mnw.top_win = 0;
  mnw.paused = 0;
  set.replay_mode = 0;
}

// ---------------------------------------------------------------------------
// Weather clamps
// ---------------------------------------------------------------------------

TEST(FrameDriver, WeatherSettingsAreForcedIntoRange)
{
  struct Case {
    const char* what;
    std::function<void()> set_up;
    std::function<float()> got;
    float want;
  };
  const float H = 99999 * 0.3048f;
  const Case cases[] = {
      {"thin layer: tops on the base", [] { atm.cld_type[0] = 1; atm.base_h_MSL[0] = 1000; atm.tops_h_MSL[0] = 3000; },
       [] { return atm.tops_h_MSL[0]; }, 1000},
      {"scattered: tops 1000 ft up", [] { atm.cld_type[1] = 2; atm.base_h_MSL[1] = 5000; atm.tops_h_MSL[1] = 9000; },
       [] { return atm.tops_h_MSL[1]; }, 5304.8f},
      {"broken: tops 1000 ft up", [] { atm.cld_type[0] = 3; atm.base_h_MSL[0] = 800; atm.tops_h_MSL[0] = 800; },
       [] { return atm.tops_h_MSL[0]; }, 1104.8f},
      {"base above the airport", [] { atm.base_h_MSL[0] = 3; }, [] { return atm.base_h_MSL[0]; }, 15.2f},
      {"upper base above lower tops", [] { atm.base_h_MSL[0] = 1000; atm.tops_h_MSL[0] = 2000; atm.base_h_MSL[1] = 1500; },
       [] { return atm.base_h_MSL[1]; }, 2304.8f},
      {"upper tops at the ceiling", [] { atm.base_h_MSL[1] = 40000; atm.tops_h_MSL[1] = 50000; },
       [] { return atm.tops_h_MSL[1]; }, H},
      {"rain makes layer 0 overcast", [] { atm.rain = 0.3f; atm.cld_type[0] = 2; atm.cld_type[1] = 1; },
       [] { return (float)atm.cld_type[0]; }, 4},
      {"rain with an overcast above", [] { atm.rain = 0.3f; atm.cld_type[0] = 2; atm.cld_type[1] = 4; },
       [] { return (float)atm.cld_type[0]; }, 2},
      {"rain raised to the storm level", [] { atm.rain = 0.2f; atm.tstm = 0.6f; }, [] { return atm.rain; }, 0.6f},
      {"storm at most 1", [] { atm.tstm = 1.7f; }, [] { return atm.tstm; }, 1},
      {"wind -10 becomes 350", [] { atm.wnddir[0] = -10; }, [] { return atm.wnddir[0]; }, 350},
      {"wind 370 becomes 10", [] { atm.wnddir[1] = 370; }, [] { return atm.wnddir[1]; }, 10},
      {"wind 730 one step only", [] { atm.wnddir[2] = 730; }, [] { return atm.wnddir[2]; }, 370},
      {"gust swing 0..180", [] { atm.shrdir[1] = 200; }, [] { return atm.shrdir[1]; }, 180},
      {"wind speed 0..100", [] { atm.wndspd[2] = -4; }, [] { return atm.wndspd[2]; }, 0},
      {"gust speed 0..50", [] { atm.shrspd[0] = 70; }, [] { return atm.shrspd[0]; }, 50},
      {"turbulence 0..9", [] { atm.trblnc[1] = 12; }, [] { return atm.trblnc[1]; }, 9},
      {"visibility at least 0.1 nm", [] { atm.vis_rep = 10; }, [] { return atm.vis_rep; }, 185.2f},
      {"visibility within the terrain limit", [] { atm.vis_rep = 1e6f; }, [] { return atm.vis_rep; }, 25 * 1852.0f},
      {"trend -1..1", [] { atm.rate_change = -3; }, [] { return atm.rate_change; }, -1},
  };
  for (const Case& c : cases) {
    fresh();
    atm.vis_rep = 10000;
    c.set_up();
    frame_weather_clamps();
    EXPECT_NEAR(c.got(), c.want, 1e-3f) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Replay recording
// ---------------------------------------------------------------------------

TEST(FrameDriver, ReplayRingWrapsAndMarksItsEnd)
{
  fresh();
  mnw.net_time = 42.5f;
  msc.init_time = 3;
  flt[0].x = 11;
  cntr_record = 8998;
  pat.snap[0].net_time = 7;
  frame_replay_record();
  EXPECT_EQ(cntr_record, 8999);
  EXPECT_FLOAT_EQ(pat.snap[8999].net_time, 42.5f);
  EXPECT_FLOAT_EQ(pat.snap[8999].pln_loc[0], 11);
  EXPECT_FLOAT_EQ(pat.snap[0].net_time, 0) << "end mark after the last record";
  pat.snap[1].net_time = 9;
  frame_replay_record();
  EXPECT_EQ(cntr_record, 0);
  EXPECT_FLOAT_EQ(pat.snap[0].net_time, 42.5f);
  EXPECT_FLOAT_EQ(pat.snap[1].net_time, 0);

  // Within 0.2 s of a flight start the record itself is empty.
  msc.init_time = 0.15f;
  frame_replay_record();
  EXPECT_EQ(cntr_record, 1);
  EXPECT_FLOAT_EQ(pat.snap[1].net_time, 0);
}

// Screen 31 is unlisted: it counts as a screen up but draws nothing, so no
// window is needed.
TEST(FrameDriver, RecordsOnlyWhileFlyingOrFollowing)
{
  struct Case { const char* what; int win, follow, replay, puff10; bool records; };
  const Case cases[] = {
      {"flying (paused)", 0, 0, 0, 1, true},
      {"not on a tenth", 0, 0, 0, 0, false},
      {"replaying", 0, 0, 1, 1, false},
      {"settings screen", 31, 0, 0, 1, false},
      {"settings screen, following a copy", 31, 1, 0, 1, true},
  };
  for (const Case& c : cases) {
    fresh();
    mnw.paused = 1;   // no aircraft cycle: only the driver's own steps run
    mnw.top_win = c.win;
    net.use_ip[7] = c.follow;
    set.replay_mode = c.replay;
    mnw.puff10 = c.puff10;
    mnw.puff1 = mnw.puff20 = 0;
    mnw.net_time = 30;
    msc.init_time = 5;
    cntr_record = 100;
    sim_update();
    EXPECT_EQ(cntr_record, c.records ? 101 : 100) << c.what;
    EXPECT_FLOAT_EQ(pat.snap[101].net_time, c.records ? 30.0f : 0.0f) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Local coordinates
// ---------------------------------------------------------------------------

static const double R = 6378145.0, D2R = M_PI / 180.0;

TEST(LocalCoordinates, AgreeWithTheSphereWorkedByHand)
{
  fresh();
  env.lat_sou = 33;
  env.lon_wes = -119;   // reference 34 N, 117.5 W
  float x, y, z;
  xyz_with_latlonel(&x, &y, &z, 34.0, -117.5, 0.0);
  EXPECT_NEAR(x, 0, 1e-3);
  EXPECT_NEAR(y, 0, 1e-3);
  EXPECT_NEAR(z, 0, 1e-3);
  xyz_with_latlonel(&x, &y, &z, 34.0, -117.5, 1.0);
  EXPECT_NEAR(y, 1, 1e-3);
  // d north along the meridian: z = -R sin d, y = -R (1 - cos d).
  const double d = 0.01 * D2R;
  xyz_with_latlonel(&x, &y, &z, 34.01, -117.5, 0.0);
  EXPECT_NEAR(z, -R * sin(d), 1e-3);   // -1113.195 m
  EXPECT_NEAR(y, -R * (1 - cos(d)), 1e-4);
  EXPECT_NEAR(x, 0, 1e-3);
  // e east along the parallel of the reference: x = R cos(34) sin e.
  xyz_with_latlonel(&x, &y, &z, 34.0, -117.48, 0.0);
  EXPECT_NEAR(x, R * cos(34 * D2R) * sin(0.02 * D2R), 1e-3);
  // Mars: its own radius and its own offsets (2.5 and 3.0 degrees).
  mnw.planet = 1;
  xyz_with_latlonel(&x, &y, &z, 35.5, -116.0, 0.0);
  EXPECT_NEAR(x, 0, 1e-3);
  EXPECT_NEAR(z, 0, 1e-3);
  xyz_with_latlonel(&x, &y, &z, 35.51, -116.0, 0.0);
  EXPECT_NEAR(z, -3396200.0 * sin(d), 1e-3);
}

TEST(LocalCoordinates, RoundTripsHoldToFloatPrecision)
{
  fresh();
  env.lat_sou = 46;
  env.lon_wes = 7;
  const double pts[][3] = {{0, 0, 0},         {120000, 9000, -95000}, {-87000.5, 12.25, 64000},
                           {3.5, 11000, -0.75}, {-140000, 300, -140000}};
  for (const auto& p : pts) {
    double lat, lon, el, x, y, z;
    latlonel_with_xyz_d(&lat, &lon, &el, p[0], p[1], p[2]);
    xyz_with_latlonel_d(&x, &y, &z, lat, lon, el);
    EXPECT_NEAR(x, p[0], 1e-6);
    EXPECT_NEAR(y, p[1], 1e-6);
    EXPECT_NEAR(z, p[2], 1e-6);
    // Through the float forms: a float latitude or longitude carries about
    // 4e-6 degrees (0.4 m); elevation keeps its float digits.
    float la, lo, e, fx, fy, fz;
    latlonel_with_xyz(&la, &lo, &e, p[0], p[1], p[2]);
    xyz_with_latlonel(&fx, &fy, &fz, la, lo, e);
    const float tol = 1.0f;
    EXPECT_NEAR(fx, p[0], tol);
    EXPECT_NEAR(fy, p[1], 0.02f + 1e-6f * (float)fabs(p[1]));
    EXPECT_NEAR(fz, p[2], tol);
  }
}

TEST(LocalCoordinates, RebasingFollowsTheRegionShift)
{
  fresh();
  env.lat_sou = 33;
  env.lon_wes = -119;
  float x = 0, y = 500, z = 0, rlat = 33, rlon = -119;
  update_xyz_from_ref(&x, &y, &z, &rlat, &rlon);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 500);
  EXPECT_EQ(z, 0);
  EXPECT_EQ(rlon, -119);

  // The region moved one degree east: the point (34 N, 117.5 W, 500 m) is
  // now one degree west of the reference 116.5 W.
  env.lon_wes = -118;
  update_xyz_from_ref(&x, &y, &z, &rlat, &rlon);
  const double Re = R + 500;
  EXPECT_NEAR(x, -Re * cos(34 * D2R) * sin(1 * D2R), 0.05);   // -92291 m
  EXPECT_EQ(rlat, 33);
  EXPECT_EQ(rlon, -118);
  EXPECT_NEAR(y, 500 - Re * cos(34 * D2R) * cos(34 * D2R) * (1 - cos(1 * D2R)), 0.05);

  // The double form keeps a far point to the millimetre.
  env.lon_wes = -119;
  double dx = 61234.5678, dy = 1234.5678, dz = -43210.9876;
  float dlat = 33, dlon = -118;
  update_dxyz_from_ref(&dx, &dy, &dz, &dlat, &dlon);
  env.lon_wes = -118;
  update_dxyz_from_ref(&dx, &dy, &dz, &dlat, &dlon);
  EXPECT_NEAR(dx, 61234.5678, 1e-3);
  EXPECT_NEAR(dy, 1234.5678, 1e-3);
  EXPECT_NEAR(dz, -43210.9876, 1e-3);
}

TEST(LocalCoordinates, RunwayCallSigns)
{
  struct Case { const char* name; int pad; const char* want; };
  const Case cases[] = {{"2 7 L", 0, "RWY 27L"}, {"0 9 x", 0, "RWY 09"}, {"1 8 x", 1, "PAD 18"},
                        {"3 6 R", 1, "PAD 36R"}, {"1 4 C", 0, "RWY 14C"}};
  for (const Case& c : cases) {
    char out[16];
    rway_to_cs(c.name, c.pad, out);
    EXPECT_STREQ(out, c.want) << c.name;
  }
}

TEST(AircraftCycle, ParkedSlotsAndThePolesGiveNoNaN)
{
  fresh();
  env.lat_sou = 33;
  env.lon_wes = -119;
  flt[3].x = flt[3].z = 9.9e9f;
  update_plane_cycle(3);
  EXPECT_TRUE(std::isfinite(flt[3].lat) && std::isfinite(flt[3].lon) && std::isfinite(flt[3].h));

  // A region whose reference is the north pole: the point on it and one
  // metre beside it.
  env.lat_sou = 89;
  env.lon_wes = 10;
  for (float z : {0.0f, 1.0f}) {
    double lat, lon, el;
    latlonel_with_xyz_d(&lat, &lon, &el, 0, 0, z);
    EXPECT_TRUE(std::isfinite(lat) && std::isfinite(lon)) << z;
    EXPECT_NEAR(lat, 90 - (z / R) / D2R, 1e-6) << z;
  }
}

// ---------------------------------------------------------------------------
// Stall warning against the wing's lift peak
// ---------------------------------------------------------------------------

class StallWarning : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("sim_stall_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fresh();
    fs::create_directory_symlink(fs::path(AV_DATA_DIR) / "Airfoils", dir / "Airfoils");
    fs::create_directory_symlink(fs::path(AV_DATA_DIR) / "Resources", dir / "Resources");   // panels
    snprintf(app_path, sizeof app_path, "%s/", dir.c_str());
    MACIBM_set_folder_paths();   // the bitmap and sound folders below it
    snprintf(afl_path, sizeof afl_path, "%s/Airfoils/", dir.c_str());
    xer = fopen((dir / "Error.out").c_str(), "w");
    cyc = nullptr;
  }
  void TearDown() override
  {
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
};

// The light twin, its wing set at 6 degrees to the fuselage, is flown one
// frame from level flight east at 55 m/s with the nose raised by a, so its
// body meets the air at a and its wing at about a + 6.  The wing's lift (the
// normal force of every element of parts 8 and 9) rises with a up to the
// stall and falls after it; the warning must sound at or before that peak,
// and not more than eight degrees before it.
TEST_F(StallWarning, SoundsAtOrBeforeTheWingsLiftPeak)
{
  flight_fixture::build();
  for (int n = 8; n <= 9; n++)
    for (int e = 0; e < ACF_ELEMS; e++) pln[0].anginc[n][e] = 6;
  const std::string path = dir.string() + "/Set Wing Twin.acf";
  snprintf(pset.plane_name[0], KL_STR, "%s", "Set Wing Twin.acf");
  snprintf(pset.plane_path[0], KL_STR, "%s", path.c_str());
  ASSERT_TRUE(write_acf(0));
  snprintf(set.plane_name[0], KL_STR, "%s", "Set Wing Twin.acf");
  snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
  load_plane(0);
  ASSERT_TRUE(load_plane_ok(0));
  set.cycout = 0;
  set.tow_waiting = set.tow_inprog = set.win_waiting = set.win_inprog = 0;
  set.incarriage = 0;
  atm.sea_press_HG = 29.92f;
  atm.temp_sea_C = 15;
  const flit_struct loaded = flt[0];
  float best_lift = -1e30f, peak_at = -1, warn_at = -1;
  for (float a = 0; a <= 30.01f; a += 0.25f) {
    flt[0] = loaded;
    flit_struct& f = flt[0];
    f.double_x = f.double_z = 0;
    f.double_y = 1500;
    f.x = f.z = 0;
    f.y = 1500;
    f.the = a;
    f.psi = 90;
    f.phi = 0;
    init_quaternion(f.the, f.psi, f.phi, f.q);
    f.vx = 55;
    f.vy = f.vz = 0;
    update_world_cycle();
    integ_air_angles(0);
    f.v_ind = f.vz_air_on_acf * sqrtf(atm.crtsig) * con.msctokts;
    set_vel_flight_restart();
    mnw.prd = 0.02f;
    update_with_fullsim2(0);
    float lift = 0;
    for (int n = 8; n <= 9; n++)
      for (int e = 0; e < pln[0].els[n]; e++) lift += f.force_XYZ[n][e][1];
    if (lift > best_lift) {
      best_lift = lift;
      peak_at = a;
    }
    if (warn_at < 0 && f.stallwarning) warn_at = a;
  }
  ASSERT_GT(peak_at, 2) << "the wing never stalled in the sweep";
  ASSERT_LT(peak_at, 30) << "the wing never stalled in the sweep";
  ASSERT_GE(warn_at, 0) << "no stall warning below 30 degrees";
  EXPECT_LE(warn_at, peak_at);
  EXPECT_GE(warn_at, peak_at - 8);
}

// ---------------------------------------------------------------------------
// The first screen
// ---------------------------------------------------------------------------

TEST(Startup, FirstScreenPrefersTheNetworkOverQuickFlight)
{
  struct Case { const char* what; int qfl, channel; int want; };
  const Case cases[] = {
      {"plain start", 0, -1, 0},
      {"quick flight asked for", 1, -1, 24},
      {"quick flight and channel 3", 1, 3, 5},
      {"channel 11 alone", 0, 11, 5},
      {"channel 0 alone", 0, 0, 0},
      {"quick flight and channel 12", 1, 12, 24},
  };
  for (const Case& c : cases) {
    fresh();
    mnw.start_qfl = c.qfl;
    if (c.channel >= 0) net.use_ip[c.channel] = 1;
    EXPECT_EQ(sim_first_screen(), c.want) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Status frames
// ---------------------------------------------------------------------------

TEST(FrameDriver, StatusRecordOnlyForTheStatusChannels)
{
  struct Case { const char* what; int channel; bool refreshed; };
  const Case cases[] = {{"channel 7 alone", 7, false}, {"channel 0 alone", 0, true},
                        {"channel 10 alone", 10, true}, {"channel 12 alone", 12, false}};
  for (const Case& c : cases) {
    fresh();
    memset(&net_stat_snd, 0, sizeof net_stat_snd);
    memset(must_send_state, 0, sizeof must_send_state);
    mnw.paused = 1;
    mnw.top_win = 31;   // a screen up that draws nothing: no window here
    net.use_ip[c.channel] = 1;
    mnw.puff1 = 1;
    mnw.puff10 = mnw.puff20 = 0;
    msc.zulu_time = 4321;
    atm.wnddir[2] = 123;
    flt[0].fail_stat[136] = 6;
    snprintf(app_path, sizeof app_path, "%s", "/prog/");
    snprintf(set.plane_path[3], KL_STR, "%s", "/prog/Aircraft:Gliders:g.acf");
    sim_update();
    EXPECT_EQ(net_stat_snd.z_time, c.refreshed ? 4321.0f : 0.0f) << c.what;
    EXPECT_EQ(net_stat_snd.wnddir[2], c.refreshed ? 123.0f : 0.0f) << c.what;
    EXPECT_EQ(net_stat_snd.fail_stat[136], c.refreshed ? 6 : 0) << c.what;
    EXPECT_STREQ(net_stat_snd.lcl_path[3], c.refreshed ? "Aircraft:Gliders:g.acf" : "") << c.what;
    int marked = 0;
    for (int k = 0; k < 20; k++) marked += must_send_state[k];
    EXPECT_EQ(marked, c.refreshed ? 8 : 0) << c.what;
  }
  // Each twentieth of a second serves the next turn and clears its mark.
  net.use_ip[12] = 0;
  net.use_ip[0] = 1;
  sim_update();   // marks the eight status channels
  ip_index = 0;
  mnw.puff1 = 0;
  mnw.puff20 = 1;
  sim_update();
  EXPECT_EQ(ip_index, 1);
  EXPECT_EQ(must_send_state[1], 0);
  EXPECT_EQ(must_send_state[2], 1);
  ip_index = 12;
  sim_update();
  EXPECT_EQ(ip_index, 0) << "13 turns, 0 to 12";
  EXPECT_EQ(must_send_state[0], 0);
}

// ---------------------------------------------------------------------------
// Wheels and propellers of the aircraft cycle (an other slot: no physics)
// ---------------------------------------------------------------------------

TEST(AircraftCycle, WheelsSpinUpAndDownAndPropellersTurn)
{
  struct Case {
    const char* what;
    float def, term, now;
    int locked;
    float drag;
    float want_now, want_drag;
    int tyre_fails;
  };
  // 0.1 s frames: up by 150 m/s per second toward the rolling speed on the
  // ground, down by 5 m/s per second in the air, stopped when locked; a
  // locked wheel on the ground skids its rolling speed, all skids decay by
  // 10 % a second.
  const Case cases[] = {
      {"touchdown spins up", 0.1f, 40, 0, 0, 0, 15, 0, 0},
      {"held at the rolling speed", 0.1f, 40, 35, 0, 0, 40, 0, 0},
      {"rolling backward", 0.1f, -8, 0, 0, 0, -8, 0, 0},
      {"in the air spins down", 0, 40, 20, 0, 0, 19.5f, 0, 0},
      {"in the air never below 0", 0, 40, 0.2f, 0, 0, 0, 0, 0},
      {"locked on the ground skids", 0.1f, 30, 30, 1, 50, 0, (50 + 3) * 0.99f, 0},
      {"skid past 100 m fails the tyre", 0.1f, 30, 30, 1, 99, 0, (99 + 3) * 0.99f, 1},
      {"skid decays in the air", 0, 30, 0, 1, 50, 0, 50 * 0.99f, 0},
  };
  for (const Case& c : cases) {
    fresh();
    env.lat_sou = 33;
    env.lon_wes = -119;
    mnw.prd = 0.1f;
    mnw.puff20 = mnw.puff10 = 0;
    acft_struct& a = pln[2];
    flit_struct& f = flt[2];
    a.part_eq[53] = 1;
    a.gear_tirrad[53] = 0.4f;
    a.gear_def[53] = c.def;
    f.tire_speed_term[53] = c.term;
    f.tire_speed_now[53] = c.now;
    f.tire_locked[53] = c.locked;
    f.tire_drag_dis[53] = c.drag;
    f.tire_prop_rot[53] = 100;
    update_plane_cycle(2);
    EXPECT_NEAR(f.tire_speed_now[53], c.want_now, 1e-4f) << c.what;
    EXPECT_NEAR(f.tire_drag_dis[53], c.want_drag, 1e-3f) << c.what;
    EXPECT_EQ(f.fail_stat[30] == 6, c.tyre_fails == 1) << c.what;
    // The wheel turns by its speed over its radius.
    const float turn = c.want_now / 0.4f * 57.29578f * 0.1f;
    EXPECT_NEAR(f.tire_prop_rot[53], fmodf(100 + turn + 720, 360), 1e-3f) << c.what;
  }

  // Propellers: their own speed below 15 rad/s, else a steady 180 degrees
  // a second (the drawing's blur), against their turning sense.
  fresh();
  env.lat_sou = 33;
  env.lon_wes = -119;
  mnw.prd = 0.1f;
  pln[2].prop_dir[0] = 1;
  pln[2].prop_dir[1] = -1;
  flt[2].POINT_tacrad[0] = 10;
  flt[2].POINT_tacrad[1] = 200;
  flt[2].tire_prop_rot[0] = 90;
  flt[2].tire_prop_rot[1] = 350;
  update_plane_cycle(2);
  EXPECT_NEAR(flt[2].tire_prop_rot[0], 90 - 0.1f * 10 * 57.29578f, 1e-3f);
  EXPECT_NEAR(flt[2].tire_prop_rot[1], 350 + 18 - 360, 1e-3f);
}

// Exhaust puffs of a running jet, an other slot at sea level (no
// condensation), twenty times a second: none from a closed throttle, whose
// puffs would be born too faint ever to show; at full throttle one puff of
// the fan engine's opacity (0.04 of the density ratio).
TEST(AircraftCycle, AnIdleJetLeavesNoExhaustPuffs)
{
  struct Case {
    const char* what;
    float throttle;
    int puffs;
  };
  const Case cases[] = {{"closed throttle", 0, 0}, {"full throttle", 1, 1}};
  for (const Case& c : cases) {
    fresh();
    env.lat_sou = 33;
    env.lon_wes = -119;
    mnw.prd = 0.02f;
    mnw.puff20 = 1;
    memset(scn.s_age, 0, sizeof scn.s_age);
    memset(scn.s_agemax, 0, sizeof scn.s_agemax);
    atm.crtsig = 0.9f;
    atm.a = 340;
    acft_struct& a = pln[2];
    flit_struct& f = flt[2];
    a.num_thrustpoints = 1;
    a.en_type[0] = 5;
    a.face_jet = 2;
    f.ENGN_running[0] = 1;
    f.ENGN_thro[0] = c.throttle;
    f.DVinc[0] = 100;
    update_plane_cycle(2);
    int exhaust = 0;
    float alpha = -1;
    for (int k = 0; k < SCN_PUFFS; k++)
      if (scn.s_age[k] > 0 && scn.s_age[k] < scn.s_agemax[k] && scn.s_color[k] == 24) {
        exhaust++;
        alpha = scn.s_alpha[k];
      }
    EXPECT_EQ(exhaust, c.puffs) << c.what;
    if (c.puffs) {
      EXPECT_NEAR(alpha, 0.04f * 0.9f, 1e-5f) << c.what;
    }
  }
}

// ---------------------------------------------------------------------------
// The two half-steps
// ---------------------------------------------------------------------------

using HalfSteps = StallWarning;

// Level flight east at 60 m/s, 1500 m up, standard air.
static void cruise_east()
{
  flit_struct& f = flt[0];
  f.double_x = f.double_z = 0;
  f.double_y = 1500;
  f.x = f.z = 0;
  f.y = 1500;
  f.h = 1500;   // the air is taken at the height above the sphere
  f.the = 2;
  f.psi = 90;
  f.phi = 0;
  init_quaternion(f.the, f.psi, f.phi, f.q);
  f.vx = 60;
  f.vy = f.vz = 0;
  f.P = f.Q = f.R = 0;
  f.Prad = f.Qrad = f.Rrad = 0;
  atm.sea_press_HG = 29.92f;
  atm.temp_sea_C = 15;
  update_world_cycle();
  integ_air_angles(0);
  set_vel_flight_restart();
  mnw.prd = 0.02f;
  msc.totl_time = msc.init_time = 0;
  mnw.net_time = 0;
}

TEST_F(HalfSteps, ClocksPositionDumpCarriageAndNetwork)
{
  ASSERT_TRUE(flight_fixture::build_and_load(dir.string() + "/"));
  set.tow_waiting = set.tow_inprog = set.win_waiting = set.win_inprog = 0;

  // A plain frame: every clock advances by the frame, the double position by
  // the velocity of each half-step, and the float copy follows it.
  cruise_east();
  update_with_fullsim2(0);
  EXPECT_NEAR(msc.totl_time, 0.02f, 1e-6f);
  EXPECT_NEAR(msc.init_time, 0.02f, 1e-6f);
  EXPECT_NEAR(mnw.net_time, 0.02f, 1e-6f);
  EXPECT_FLOAT_EQ(mnw.prd, 0.02f) << "the frame time is restored";
  EXPECT_NEAR(flt[0].double_x, 60 * 0.02, 0.01);
  EXPECT_EQ(flt[0].x, (float)flt[0].double_x);
  EXPECT_NEAR(flt[0].dist, 60 * 0.02f, 0.01f);
  // The indicated airspeed of the air along the nose: 60 m/s at 1500 m,
  // where the density ratio of the standard air is 0.8637.
  EXPECT_NEAR(flt[0].v_ind, 60 * cosf(2 * 0.0174533f) * sqrtf(0.8637f) * 1.943844f, 0.5f);

  // A dump asked for covers the first half-step only.
  const fs::path out = dir / "dump.out";
  cyc = fopen(out.c_str(), "w");
  cruise_east();
  set.cycout = 1;
  update_with_fullsim2(0);
  EXPECT_EQ(set.cycout, 0);
  fclose(cyc);
  cyc = nullptr;
  const std::string dump = slurp(out);
  size_t n = 0;
  for (size_t at = dump.find("GRAND TOTALS"); at != std::string::npos; at = dump.find("GRAND TOTALS", at + 1)) n++;
  EXPECT_EQ(n, 1u);

  // Flying backward: the relative wind comes from behind, no airspeed shows.
  cruise_east();
  flt[0].vx = -20;
  integ_air_angles(0);
  update_with_fullsim2(0);
  EXPECT_EQ(flt[0].v_ind, 0);

  // Carried: the user rides 5.5 m right, 0.5 m below and 4 m ahead of slot
  // 1's reference point; slot 1 heads east, so right is south and ahead is
  // east.
  cruise_east();
  flt[1].double_x = 1000;
  flt[1].double_y = 2000;
  flt[1].double_z = -3000;
  flt[1].the = flt[1].phi = 0;
  flt[1].psi = 90;
  {
    const float d = con.degtorad;
    flt[1].sinthe = 0;
    flt[1].costhe = 1;
    flt[1].sinphi = 0;
    flt[1].cosphi = 1;
    flt[1].sinpsi = sinf(90 * d);
    flt[1].cospsi = cosf(90 * d);
  }
  set.incarriage = 1;
  update_with_fullsim2(0);
  set.incarriage = 0;
  EXPECT_NEAR(flt[0].double_x, 1000 + 4.0, 1e-3);
  EXPECT_NEAR(flt[0].double_y, 2000 - 0.5, 1e-3);
  EXPECT_NEAR(flt[0].double_z, -3000 + 5.5, 1e-3);
  EXPECT_NEAR(flt[0].psi, 90, 0.5f);
  EXPECT_NEAR(flt[0].the, 0, 0.5f);

  // Positioned by a followed copy (channel 7): only the clocks advance.
  cruise_east();
  net.use_ip[7] = 1;
  update_with_fullsim2(0);
  net.use_ip[7] = 0;
  EXPECT_NEAR(msc.totl_time, 0.02f, 1e-6f);
  EXPECT_EQ(flt[0].double_x, 0);
  EXPECT_EQ(flt[0].x, 0);
}

// ---------------------------------------------------------------------------
// "Track the system clock"
// ---------------------------------------------------------------------------

// The sun's elevation and azimuth (degrees, azimuth from north through
// east) at universal time UNIX and a place, from the solar almanac's
// low-precision series (mean anomaly, ecliptic longitude, obliquity and the
// equation of time), independent of the program's own sky.
static void almanac_sun(time_t unix, double lat, double lon, double* elev, double* azim)
{
  const double r = 3.14159265358979323846 / 180;
  const double n = (double)unix / 86400.0 + 2440587.5 - 2451545.0;   // days from J2000
  const double L = fmod(280.460 + 0.9856474 * n, 360), g = fmod(357.528 + 0.9856003 * n, 360) * r;
  const double lam = (L + 1.915 * sin(g) + 0.020 * sin(2 * g)) * r, eps = (23.439 - 4e-7 * n) * r;
  const double ra = atan2(cos(eps) * sin(lam), cos(lam)), dec = asin(sin(eps) * sin(lam));
  const double gmst = fmod(280.46061837 + 360.98564736629 * n, 360);
  const double H = (gmst + lon) * r - ra, p = lat * r;
  const double se = sin(p) * sin(dec) + cos(p) * cos(dec) * cos(H);
  *elev = asin(se) / r;
  const double east = -cos(dec) * sin(H), north = sin(dec) * cos(p) - cos(dec) * cos(H) * sin(p);
  *azim = fmod(atan2(east, north) / r + 360, 360);
}

// San Bernardino (34.1 N, 117.2 W) in December on a machine whose clock
// keeps universal time: the aircraft's place is eight hours behind it, and
// the sun stands where the almanac puts it at that hour.  A machine set to
// another zone gives the same, and the local date turns back a day in the
// evening hours of the place.
TEST(SystemClock, TheMachinesUniversalTimeGivesTheLocalTimeOfThePlace)
{
  struct Case {
    const char* tz;
    time_t utc;        // the machine's clock
    float locl_h;      // the local time at the field
    int date;          // day of month + 30 x month - 1
  } cases[] = {
      {"UTC", 1797626940, 12 + 49 / 60.0f, 17 + 30 * 11},    // 18 Dec 2026 20:49 UTC = 12:49 local
      {"UTC", 1797569340, 20 + 49 / 60.0f, 16 + 30 * 11},    // 18 Dec 04:49 UTC = 17 Dec 20:49 local
      {"JST-9", 1797626940, 12 + 49 / 60.0f, 17 + 30 * 11},  // a machine on another zone
  };
  const char* old_tz = getenv("TZ");
  const std::string kept = old_tz ? old_tz : "";
  for (const Case& c : cases) {
    fresh();
    setenv("TZ", c.tz, 1);
    tzset();
    flt[0].lat = 34.095f;
    flt[0].lon = -117.235f;
    msc.use_sys_time = 1;
    system_clock_at(c.utc);
    tm u;
    gmtime_r(&c.utc, &u);
    EXPECT_NEAR(msc.zulu_time, u.tm_hour * 3600 + u.tm_min * 60 + u.tm_sec, 0.5) << c.tz << " " << c.utc;
    EXPECT_NEAR(msc.locl_time / 3600, c.locl_h, 1e-3) << c.tz << " " << c.utc;
    EXPECT_EQ(msc.locl_date_jan1, c.date) << c.tz << " " << c.utc;
    if (c.utc != 1797626940) continue;
    sun_and_moon();
    double e, a;
    almanac_sun(c.utc, flt[0].lat, flt[0].lon, &e, &a);
    EXPECT_NEAR(e, 30.7, 0.5) << "the almanac's early-afternoon winter sun";
    EXPECT_NEAR(scn.sm_deg_off_horiz[0], e, 1.0) << c.tz;
    float dir[3];
    sky_body_direction(0, dir);   // x east, y up, z south
    const double got_azim = fmod(atan2(dir[0], -dir[2]) * 180 / 3.14159265358979323846 + 360, 360);
    EXPECT_NEAR(got_azim, a, 2.0) << "the sun a little west of south";
  }
  if (old_tz) setenv("TZ", kept.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}
