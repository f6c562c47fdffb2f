// Snapshot packing and unpacking, and playback of the replay ring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FUNCT_local.h"
#include "FUNCT_record.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"

// Drives snapshot saving and recall through the program's globals, then steps replay over records
// held in pat.snap. Most tests follow one path: set the live state, pack it with snap_save, wipe
// or alter the globals, unpack with snap_recall and compare within the loss that packing allows.
// Passing the same snapshot as both ends with ratio 0 takes interpolation out of the result. The
// region corner in env is part of what gets packed, so it has to be set before a save. The fixture
// leaves cntr_record and msc.init_time alone; the ring test sets them itself.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

struct Record : ::testing::Test {
  void SetUp() override
  {
    KL_init_constants();
    memset(flt, 0, sizeof flt);
    memset(&pat, 0, sizeof pat);
    memset(&snap, 0, sizeof snap);
    memset(&nav, 0, sizeof nav);
    memset(&env, 0, sizeof env);
    memset(&net, 0, sizeof net);
    // The pln array is not cleared as a whole, so the gear values that fill_live_state writes are
    // zeroed here to keep them out of later tests.
    for (int g = 52; g <= 56; g++) pln[0].gear_deploy[g] = pln[0].gear_def[g] = 0;
    env.lat_sou = 33;
    env.lon_wes = -119;
    mnw.top_win = 0;
    mnw.net_time = 0;
    // One replay frame is 0.05 s, which fixes the time steps expected below: at five times real
    // speed a frame moves the clock 0.25 s.
    mnw.prd = 0.05f;
    set.replay_mode = 0;
  }
};

TEST_F(Record, ReferenceCodeNamesTheRegionCorner)
{
  // The code is a sum of decimal fields: hemisphere digit x 1000000, latitude x 10000, hemisphere
  // digit x 1000, longitude. For 33, -119 that is 2000000 + 330000 + 1000 + 119. Degrees go in
  // unsigned, and zero counts as north and east.
  struct { float lat, lon; int code; } cases[] = {
      {33, -119, 2331119},   // 2 north, 33; 1 west, 119
      {0, 0, 2002000},
      {-34, 151, 1342151},   // south and east
      {-1, -7, 1011007},
  };
  for (auto& c : cases) {
    env.lat_sou = c.lat;
    env.lon_wes = c.lon;
    snap_struct s;
    snap_save(&s, 0);
    EXPECT_EQ(s.latlonrefcode, c.code) << c.lat << " " << c.lon;
  }
}

TEST_F(Record, ControlsPackAsTwoDigitsAndComeBackWithinOneStep)
{
  flit_struct& f = flt[1];
  f.FC_ptch = 1.0f;    // 99 -> 0.98
  f.FC_roll = -1.0f;   // 0 -> -1.0
  f.FC_hdng = 0.25f;   // trunc(62.5) = 62 -> 0.24
  f.flaprat = 0.5f;    // 75 -> 0.5
  f.swdi = 0.3f;       // trunc(65) = 65 -> 0.3
  f.elv_trim = -0.13f; // trunc(43.5) = 43 -> -0.14
  // Without the clamp, a value above two digits would carry into the neighbouring field of the
  // same integer.
  f.m_jettison = 500;  // clamped to 99
  f.nosewheel_steer = -20.7f;   // trunc(29.3) = 29 -> -21
  snap_struct s;
  snap_save(&s, 1);
  // Four two-digit fields sit side by side, first field highest: 99, 00, 62, 75. A control in
  // -1..1 is stored as 50 + 50 x value, so 1.0 gives 100 and is held to 99, which is why full
  // deflection returns as 0.98.
  EXPECT_EQ(s.con_defs1, 99006275);
  EXPECT_EQ(s.con_defs2, 65439929);
  // Wiping the aircraft makes sure the values checked below come out of the record.
  memset(&flt[1], 0, sizeof flt[1]);
  snap_recall(s, s, 0, 4, 1);
  EXPECT_NEAR(f.FC_ptch, 0.98f, 1e-6);
  EXPECT_NEAR(f.FC_roll, -1.0f, 1e-6);
  EXPECT_NEAR(f.FC_hdng, 0.24f, 1e-6);
  EXPECT_NEAR(f.flaprat, 0.5f, 1e-6);
  EXPECT_NEAR(f.swdi, 0.3f, 1e-6);
  EXPECT_NEAR(f.elv_trim, -0.14f, 1e-6);
  EXPECT_NEAR(f.m_jettison, 99, 1e-6);
  EXPECT_NEAR(f.nosewheel_steer, -21, 1e-6);
}

TEST_F(Record, ThrottleAndPropellerSpeedShareOneFloat)
{
  flit_struct& f = flt[0];
  f.ENGN_thro[0] = 0.8f;
  f.POINT_tacrad[0] = 600;
  f.ENGN_thro[3] = 0.255f;    // round(25.5) = 26
  // Throttle in percent is stored in the thousands and speed below them: 80 x 1000 + 600 = 80600.
  // Uncapped, 26000 + 1500 would read back as throttle 0.27 and speed 500.
  f.POINT_tacrad[3] = 1500;   // capped at 999.9
  snap_struct s;
  snap_save(&s, 0);
  EXPECT_FLOAT_EQ(s.thro_omega[0], 80600.0f);
  EXPECT_NEAR(s.thro_omega[3], 26999.9f, 0.01f);
  memset(&flt[0], 0, sizeof flt[0]);
  snap_recall(s, s, 0, 4, 0);
  EXPECT_NEAR(f.ENGN_thro[0], 0.80f, 1e-6);
  EXPECT_NEAR(f.POINT_tacrad[0], 600, 0.01f);
  // ENGN_tacrad was not set before the save; recall fills it from the same packed speed as
  // POINT_tacrad.
  EXPECT_NEAR(f.ENGN_tacrad[0], 600, 0.01f);
  EXPECT_NEAR(f.ENGN_thro[3], 0.26f, 1e-6);
  EXPECT_NEAR(f.POINT_tacrad[3], 999.9f, 0.01f);
}

TEST_F(Record, HeadingInterpolatesAcrossNorth)
{
  snap_struct a, b;
  flt[0].psi = 359;
  flt[0].the = -179;
  snap_save(&a, 0);
  flt[0].psi = 1;
  flt[0].the = 179;
  snap_save(&b, 0);
  // Angles take the short way round. Heading goes 359 + 0.25 x 2 = 359.5, then 359 + 0.75 x 2 =
  // 360.5, wrapped to 0.5; a plain blend would give 269.5 at the first ratio. The pitch angle
  // crosses 180 the other way: -179 - 1.5 = -180.5, wrapped to 179.5.
  struct { float r, psi, the; } cases[] = {{0.25f, 359.5f, -179.5f}, {0.75f, 0.5f, 179.5f}};
  for (auto& c : cases) {
    snap_recall(a, b, c.r, 4, 0);
    EXPECT_NEAR(flt[0].psi, c.psi, 1e-3) << c.r;
    EXPECT_NEAR(flt[0].the, c.the, 1e-3) << c.r;
  }
}

TEST_F(Record, AnotherReferenceTileUnpacksToTheSameLatitudeAndLongitude)
{
  double x, y, z;
  xyz_with_latlonel_d(&x, &y, &z, 34.2, -117.6, 850.0);
  flt[0].x = (float)x;
  flt[0].y = (float)y;
  flt[0].z = (float)z;
  snap_struct s;
  // The save must come before the corner changes, so that the record carries the old reference
  // code and recall has to convert between the two local frames.
  snap_save(&s, 0);
  env.lat_sou = 34;    // the region moved one tile north and two east
  env.lon_wes = -117;
  snap_recall(s, s, 0, 4, 0);
  float lat, lon, el;
  latlonel_with_xyz(&lat, &lon, &el, flt[0].x, flt[0].y, flt[0].z);
  EXPECT_NEAR(lat, 34.2, 2e-5);
  EXPECT_NEAR(lon, -117.6, 2e-5);
  EXPECT_NEAR(el, 850.0, 1.0);
  EXPECT_GT(fabs(flt[0].x - (float)x), 1000.0) << "the position was re-based";
}

TEST_F(Record, APeersAircraftFarFromItsRecordIsPutThereAndANearOneIsSteered)
{
  double x, y, z;
  xyz_with_latlonel_d(&x, &y, &z, 34.2, -117.6, 850.0);
  flit_struct& me = flt[0];
  me.x = (float)x, me.y = (float)y, me.z = (float)z;
  me.vx = 3, me.vy = -2, me.vz = 40;
  me.the = 4, me.psi = 77, me.phi = -12;
  snap_struct s;
  snap_save(&s, 0);
  const struct {
    const char* what;
    float off;   // m east of the record
    bool put;
  } cases[] = {{"not placed", 9.9e9f, true}, {"5 km off", 5000, true}, {"100 m off", 100, true},
               {"12 m off", 12, true}, {"8 m off", 8, false}, {"1 m off", 1, false}};
  // Mode 5 has two outcomes, with the switch somewhere between 8 and 12 m of error. Beyond it the
  // peer takes the record's position, velocity and attitude outright; within it the position stays
  // and only the rates are set to close the gap.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    flit_struct& peer = flt[2];
    // Zeroing the peer also zeroes its heading, so the heading error in the steered cases is the
    // full 77 degrees.
    memset(&peer, 0, sizeof peer);
    peer.x = (float)x + c.off, peer.y = (float)y, peer.z = (float)z;
    snap_recall(s, s, 0, 5, 2);
    if (c.put) {
      EXPECT_NEAR(peer.x, x, 0.01);
      EXPECT_NEAR(peer.double_x, x, 0.01);
      EXPECT_NEAR(peer.vz, 40, 1e-3);
      EXPECT_NEAR(peer.psi, 77, 0.01);
      EXPECT_NEAR(peer.phi, -12, 0.01);
      EXPECT_EQ(peer.R, 0);
    } else {
      EXPECT_NEAR(peer.x, x + c.off, 0.01) << "steered, not moved";
      // Half the position error is added to the recorded velocity: 8 m east gives -4 + 3 = -1 m/s,
      // and 1 m gives 2.5 m/s. The yaw rate is likewise half the heading error, 38.5.
      EXPECT_NEAR(peer.vx, 0.5 * -c.off + 3, 0.05);
      EXPECT_NEAR(peer.R, 0.5 * 77, 0.01);
    }
  }
}

TEST_F(Record, FailureScreensKeepTheEngineFailuresAndInducedSpeeds)
{
  flt[0].fail_stat[43] = 6;
  flt[0].DVinc[1] = 37.6f;   // trunc(5037.6) -> 37
  snap_struct s;
  snap_save(&s, 0);
  // Status and speed share one integer: 6 x 10000 + 5000 + 37, the 5000 being an offset taken off
  // again on recall.
  EXPECT_EQ(s.fail_dv[1], 65037);
  struct { int win, stat; float dv; } cases[] = {{19, 0, 1.5f}, {20, 0, 1.5f}, {0, 6, 37}};
  for (auto& c : cases) {
    mnw.top_win = c.win;
    // These starting values differ from the recorded 6 and 37, so a kept value can be told from a
    // recalled one.
    flt[0].fail_stat[43] = 0;
    flt[0].DVinc[1] = 1.5f;
    snap_recall(s, s, 0, 4, 0);
    EXPECT_EQ(flt[0].fail_stat[43], c.stat) << c.win;
    EXPECT_NEAR(flt[0].DVinc[1], c.dv, 1e-4) << c.win;
  }
}

// An asymmetric live state: every packed field away from zero and from its
// neighbours, so a swapped or dropped field shows.
void fill_live_state()
{
  flit_struct& f = flt[0];
  f.x = 1234.5f; f.y = 456.25f; f.z = -789.75f;
  f.vx = 31.5f; f.vy = -2.25f; f.vz = -48.0f;
  f.the = 4.5f; f.psi = 287.25f; f.phi = -12.75f;
  f.FC_ptch = 0.3f; f.FC_roll = -0.42f; f.FC_hdng = 0.1f; f.flaprat = 0.5f;
  f.sbrkrqst = 1; f.nav_lite = 1; f.str_lite = 1; f.ENGN_running[0] = 1; f.ENGN_burning[1] = 1;
  f.ENGN_thro[0] = 0.73f; f.POINT_tacrad[0] = 245.5f;
  f.ENGN_thro[1] = 0.41f; f.POINT_tacrad[1] = 233.25f;
  f.tire_locked[53] = 1;
  pln[0].gear_deploy[52] = 0.37f; pln[0].gear_def[52] = 0.123f;
  pln[0].gear_deploy[54] = 1.0f; pln[0].gear_def[54] = 0.045f;
  f.v_ind = 142.7f;
  nav.Nfreq[0] = 11030; nav.Nfreq[1] = 11370; nav.Nfreq[2] = 362; nav.Nfreq[3] = 415;
  env.boat_x[0] = 2500.5f; env.boat_z[0] = -3100.25f; env.boat_psi[0] = 123.4f;
  env.boat_x[1] = -800.75f; env.boat_z[1] = 940.5f; env.boat_psi[1] = 301.7f;
  mnw.net_time = 42.5f;
}

void expect_live_state()
{
  // Tolerances follow the packing: one step of 0.02 for controls, half a percent for throttle and
  // gear travel, and closer limits where the value is stored more finely. Fields left at zero are
  // checked too, so a flag landing in its neighbour's place shows.
  const flit_struct& f = flt[0];
  EXPECT_NEAR(f.x, 1234.5f, 1e-3); EXPECT_NEAR(f.y, 456.25f, 1e-3); EXPECT_NEAR(f.z, -789.75f, 1e-3);
  EXPECT_NEAR(f.vx, 31.5f, 1e-4); EXPECT_NEAR(f.vy, -2.25f, 1e-4); EXPECT_NEAR(f.vz, -48.0f, 1e-4);
  EXPECT_NEAR(f.the, 4.5f, 1e-4); EXPECT_NEAR(f.psi, 287.25f, 1e-3); EXPECT_NEAR(f.phi, -12.75f, 1e-4);
  EXPECT_NEAR(f.FC_ptch, 0.3f, 0.02f); EXPECT_NEAR(f.FC_roll, -0.42f, 0.02f);
  EXPECT_NEAR(f.FC_hdng, 0.1f, 0.02f); EXPECT_NEAR(f.flaprat, 0.5f, 0.02f);
  EXPECT_EQ(f.sbrkrqst, 1.0f); EXPECT_EQ(f.nav_lite, 1); EXPECT_EQ(f.str_lite, 1);
  EXPECT_EQ(f.lan_lite, 0); EXPECT_EQ(f.ENGN_running[0], 1); EXPECT_EQ(f.ENGN_running[1], 0);
  EXPECT_EQ(f.ENGN_burning[1], 1); EXPECT_EQ(f.ENGN_burning[0], 0);
  EXPECT_NEAR(f.ENGN_thro[0], 0.73f, 0.006f); EXPECT_NEAR(f.POINT_tacrad[0], 245.5f, 0.01f);
  EXPECT_NEAR(f.ENGN_thro[1], 0.41f, 0.006f); EXPECT_NEAR(f.POINT_tacrad[1], 233.25f, 0.01f);
  EXPECT_EQ(f.tire_locked[53], 1); EXPECT_EQ(f.tire_locked[52], 0);
  EXPECT_NEAR(pln[0].gear_deploy[52], 0.37f, 0.006f); EXPECT_NEAR(pln[0].gear_def[52], 0.123f, 0.0006f);
  EXPECT_NEAR(pln[0].gear_deploy[54], 1.0f, 0.006f); EXPECT_NEAR(pln[0].gear_def[54], 0.045f, 0.0006f);
  EXPECT_NEAR(f.v_ind, 142.0f, 1e-4);   // whole knots
  EXPECT_EQ(nav.Nfreq[0], 11030); EXPECT_EQ(nav.Nfreq[1], 11370);
  EXPECT_EQ(nav.Nfreq[2], 362); EXPECT_EQ(nav.Nfreq[3], 415);
  EXPECT_NEAR(env.boat_x[0], 2500.5f, 1e-3); EXPECT_NEAR(env.boat_z[0], -3100.25f, 1e-3);
  EXPECT_NEAR(env.boat_x[1], -800.75f, 1e-3); EXPECT_NEAR(env.boat_z[1], 940.5f, 1e-3);
  EXPECT_NEAR(env.boat_psi[0], 123.4f, 0.1f); EXPECT_NEAR(env.boat_psi[1], 301.7f, 0.1f);
  EXPECT_NEAR(mnw.net_time, 42.5f, 1e-4);
}

// Records of a straight flight at 10 m/s east from t = 1 s, ten a second.
void record_flight(int n)
{
  for (int k = 0; k < n; k++) {
    mnw.net_time = 1.0f + 0.1f * k;
    // Position is ten times the clock, so a replayed x tells which moment was shown.
    flt[0].x = 10.0f * mnw.net_time;
    flt[0].psi = 90;
    snap_save(&pat.snap[k], 0);
  }
}

TEST_F(Record, ReplayWalksAtEachSpeedAndStopsAtTheEnds)
{
  record_flight(50);   // 1.0 .. 5.9 s
  // Mode 5 is absent because it holds the clock still. Mode 2, for example, goes from 3.0 to 2.75
  // s, where x is 27.5.
  struct { int mode; float rate; } speeds[] = {{2, -5}, {3, -1}, {4, -0.2f}, {6, 0.2f}, {7, 1}, {8, 5}};
  for (auto& s : speeds) {
    mnw.net_time = 3.0f;
    set.replay_mode = s.mode;
    update_with_replay(0);
    const float t = 3.0f + s.rate * mnw.prd;
    EXPECT_NEAR(mnw.net_time, t, 1e-4) << s.mode;
    EXPECT_NEAR(flt[0].x, 10 * t, 2e-3) << s.mode;
    EXPECT_EQ(set.replay_mode, s.mode) << "a pair was found";
  }
  // Walking back at real speed from the newest record ends held at the oldest.
  set.replay_mode = 9;
  update_with_replay(0);
  EXPECT_NEAR(mnw.net_time, 5.9f, 1e-4);
  EXPECT_NEAR(flt[0].x, 59.0f, 2e-3);
  set.replay_mode = 3;
  int frames = 0;
  // The frame cap turns a replay that never stops into a failed check instead of a hang.
  while (set.replay_mode == 3 && frames < 1000) {
    update_with_replay(0);
    frames++;
  }
  EXPECT_EQ(set.replay_mode, 5);
  // 4.9 s at 0.05 s a frame is 98 frames, plus the one that runs past the oldest record; the slack
  // covers rounding in the summed clock.
  EXPECT_NEAR(frames, 4.9f / 0.05f + 1, 1.5f);
  EXPECT_NEAR(mnw.net_time, 1.0f, 1e-4);
  EXPECT_NEAR(flt[0].x, 10.0f, 0.5f + 2e-3) << "within the frame that ran past the end";
}

TEST_F(Record, EqualTimesMeetHalfWayAndAnEmptyRingHolds)
{
  mnw.net_time = 2.0f;
  flt[0].x = 0;
  snap_save(&pat.snap[10], 0);
  flt[0].x = 10;
  snap_save(&pat.snap[11], 0);
  set.replay_mode = 5;
  // Both records carry time 2.0, so a ratio taken from their time difference would be 0 / 0; the
  // expected result is the midpoint, 5.
  update_with_replay(0);
  EXPECT_NEAR(flt[0].x, 5.0f, 1e-4);
  memset(&pat, 0, sizeof pat);
  mnw.net_time = 7.0f;
  set.replay_mode = 3;
  update_with_replay(0);
  EXPECT_EQ(set.replay_mode, 5);
  EXPECT_NEAR(mnw.net_time, 7.0f - 0.05f, 1e-5) << "no clamp without records";
}

TEST_F(Record, TheRingWrapsAndTheOldestFollowsTheEndMark)
{
  msc.init_time = 1;
  // The counter advances before the write, so starting at the last slot puts record k in slot k.
  // The extra pass wraps into slot 0 and its end mark clears slot 1, leaving k = 2 as the oldest.
  cntr_record = REPLAY_RECORDS - 1;
  for (int k = 0; k < REPLAY_RECORDS + 1; k++) {
    mnw.net_time = 1.0f + 0.1f * k;
    flt[0].x = (float)k;
    frame_replay_record();
  }
  EXPECT_EQ(cntr_record, 0);
  EXPECT_GT(pat.snap[0].net_time, 900.0f) << "record 0 was overwritten";
  EXPECT_EQ(pat.snap[1].net_time, 0.0f) << "the end mark moved on";
  set.replay_mode = 1;
  update_with_replay(0);
  EXPECT_NEAR(mnw.net_time, pat.snap[2].net_time, 1e-3);
  EXPECT_NEAR(flt[0].x, 2.0f, 1e-3) << "the record after the end mark is the oldest";
}

TEST_F(Record, LeavingReplayRestoresTheLiveState)
{
  record_flight(30);
  // The live state is filled after the recording, because record_flight overwrites x, psi and
  // net_time.
  fill_live_state();
  // Menu item 630 toggles replay: the first call keeps the live state and holds the clock, the
  // second puts that state back. The step between them overwrites the aircraft from the oldest
  // record, so the final check cannot pass on untouched values.
  sim_handlemenu(630);
  EXPECT_EQ(set.replay_mode, 5);
  set.replay_mode = 1;
  update_with_replay(0);
  EXPECT_NEAR(flt[0].x, 10.0f, 1e-3) << "at the oldest record";
  sim_handlemenu(630);
  EXPECT_EQ(set.replay_mode, 0);
  expect_live_state();
}

}  // namespace
