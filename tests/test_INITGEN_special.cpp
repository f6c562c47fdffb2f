// The scenario starts' steps: the refusal on the training console, the draw
// options, the flags, slot 1 for formation, refuelling and carriage, the
// nearest grass strip, the ships, open water, fire, building helipads, the
// shuttle return and the tow plane, each on a small fixture of its own;
// and those that find nothing give their texts and place nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITGEN.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_nav.h"
#include "KL_TYPES_obj.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "platform.h"
#include "terrain_fakes.h"

// Empty bodies give the linker these three symbols. No test below relies on them doing anything.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

// Expected values are worked out in double, apart from the code's own arithmetic, so the
// tolerances below have to absorb single-precision rounding.
constexpr double kD2R = M_PI / 180;
// Metres per nautical mile, metres per foot, and metres per second per knot (about 0.5144).
constexpr double kNm = 1852.0, kFt = 0.3048, kKt = 1852.0 / 3600;

// Gives a test its own folder tree and a known set of globals. The steps talk through those
// globals and a message file, so a test sets the few fields it cares about, calls a step, then
// reads back the globals, the place and the text.
class Special : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    // The process id keeps two runs at the same time out of each other's folder. Tests within one
    // run reuse the name, hence the removal first.
    dir = fs::temp_directory_path() / ("av_special_" + std::to_string(getpid()));
    fs::remove_all(dir);
    for (const char* d : {"Earth", "Mars", "Custom", "Aircraft"}) fs::create_directories(dir / d);
    // Messages are written to xer, so it is pointed at this test's own file. A stream left open is
    // closed before it is replaced.
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    KL_init_constants();
    // The paths end in a slash because file names are appended to them directly, as the
    // missing-aircraft texts further down show.
    snprintf(app_path, KL_STR, "%s/", dir.c_str());
    snprintf(ear_path, KL_STR, "%s/Earth/", dir.c_str());
    snprintf(mar_path, KL_STR, "%s/Mars/", dir.c_str());
    snprintf(cus_path, KL_STR, "%s/Custom/", dir.c_str());
    // These structs outlive a test, so they are zeroed here. env is not among them: just its two
    // corner values are set below, so a test that depends on ships or on the local height fills
    // those in itself.
    memset(flt, 0, sizeof flt);
    memset(pln, 0, sizeof pln);
    memset(&set, 0, sizeof set);
    memset(&msc, 0, sizeof msc);
    memset(&net, 0, sizeof net);
    memset(&scn, 0, sizeof scn);
    memset(&nav, 0, sizeof nav);
    memset(&atm, 0, sizeof atm);
    clear_world_tables(0);
    reset_object_tables();   // as start-up leaves them: the region load checks them
    mnw.planet = 0;
    mnw.eq_consoleII_app = 0;
    mnw.quorvane = 0;
    // mas_max is the highest index in use, not a count, so -1 means no placed objects.
    mnw.mas_max = -1;
    // The south-west corner in whole degrees. It is what the runway step works out for a user at
    // 34.0, -117.5: round(34.0 - 1) = 33 and round(-117.5 - 1.5) = -119.
    env.lat_sou = 33;
    env.lon_wes = -119;
    set_region_extent();
    // Many expected numbers come from this 28: approach speed 28 * 1.2 = 33.6, fire speed 56,
    // approach distance 28 * 90 = 2520 m. The next two fields are the height and pitch at rest,
    // which are added to a deck's own.
    pln[0].est_Vs = 28;
    pln[0].h_eqlbm = 1.4f;
    pln[0].the_eqlbm = 2.5f;
    flt[0].x = 1200;
    flt[0].y = 800;
    flt[0].z = -3400;
    flt[0].psi = 15;
    flt[0].v = 44;
  }
  // Clears the terrain fakes and the message stream so that the next test starts without them. xer
  // must become null, or the next SetUp would close the same stream twice.
  void TearDown() override
  {
    terrain_fake::remove();
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  // Returns everything written since SetUp. The flush is needed because the file is read through a
  // second stream, which cannot see text still in xer's buffer. Messages accumulate within a test.
  std::string error_out()
  {
    fflush(xer);
    std::ifstream in(dir / "Error.out");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Looks for a passage anywhere in the messages. Tests that must rule out extra text compare
  // error_out() whole instead.
  bool said(const std::string& line) { return error_out().find(line) != std::string::npos; }
};

// A place no step writes.
special_place untouched()
{
  special_place p;
  // Marker values that a real placement would not give by chance; 777 lies outside any heading
  // from 0 to 360.
  p.x = p.y = p.z = 12345;
  p.psi = p.the = p.phi = p.v = 777;
  return p;
}
void expect_untouched(const special_place& p)
{
  EXPECT_EQ(p.x, 12345);
  EXPECT_EQ(p.y, 12345);
  EXPECT_EQ(p.z, 12345);
  EXPECT_EQ(p.psi, 777);
  EXPECT_EQ(p.v, 777);
}

// ---------------------------------------------------------------------------
// Refusal, draw options, flags
// ---------------------------------------------------------------------------

TEST_F(Special, OnTheTrainingConsoleSomeStartsAreRefused)
{
  mnw.eq_consoleII_app = 1;
  // Neighbouring codes differ: 1601 and 1602 are refused while 1603 and 1604 pass, so a test on a
  // range of codes would not do.
  struct { int code, refused; } cases[] = {
      {1605, 1}, {1404, 1}, {1405, 1}, {1501, 1}, {1505, 1}, {1601, 1}, {1602, 1},
      {1607, 1}, {1610, 1}, {1600, 0}, {1400, 0}, {1403, 0}, {1500, 0}, {1603, 0},
      {1604, 0}, {208, 0},
  };
  for (auto& c : cases) EXPECT_EQ(special_start_refused(c.code), c.refused) << c.code;
  EXPECT_TRUE(said("This function is not available when using Aerovant for approved flight-training.\n"
                   "This is because we have not recieved approval for this flight option in Aerovant.\n"
                   "Go into the Joystick Buttons and Equipment Options screen to select console "
                   "hardware for FUN to try this out.\n"));
  // The same code passes once the console flag is off, so the refusal needs both the flag and the
  // code.
  mnw.eq_consoleII_app = 0;
  EXPECT_EQ(special_start_refused(1605), 0);
}

TEST_F(Special, AStartSwitchesOnTheDrawOptionItNeedsAndSaysSo)
{
  set.drawobs = 0;
  // Already on, so the 1605 call must add no message. The exact comparison below would show a
  // second one.
  set.drawfires = 1;
  special_start_prepare(1600);
  special_start_prepare(1605);
  EXPECT_EQ(set.drawobs, 1);
  EXPECT_EQ(error_out(),
            "You had the 'draw buildings' option turned OFF in the 'Settings' menu.\n"
            "I will manually switch that graphics option back ON for you now.\n\n\n");
  set.drawrigs = 0;
  special_start_prepare(1604);
  EXPECT_EQ(set.drawrigs, 1);
  EXPECT_TRUE(said("You had the 'draw oil rigs and oil platforms' option turned OFF"));
}

TEST_F(Special, FlagsOfTowWinchAndCarriage)
{
  struct { int code, tow, winch, carried, new_code, new_kind; } cases[] = {
      {1501, 1, 0, 0, 208, 201}, {1502, 0, 1, 0, 208, 201}, {1505, 0, 0, 1, 1505, 0},
      {1404, 0, 0, 0, 1404, 0},  {208, 0, 0, 0, 208, 200},
  };
  for (auto& c : cases) {
    // All four flags start at 1, so a start has to clear those that are not its own as well as set
    // the one it needs.
    set.pln1istow = set.tow_waiting = set.win_waiting = set.incarriage = 1;
    // Code and kind are passed by pointer because tow and winch starts are rewritten to 208 with
    // kind 201, the pair the grass strip search also gives. The carriage start keeps its code.
    int code = c.code, kind = c.code == 208 ? 200 : 0;
    special_start_flags(&code, &kind);
    EXPECT_EQ(set.pln1istow, c.tow) << c.code;
    EXPECT_EQ(set.tow_waiting, c.tow) << c.code;
    EXPECT_EQ(set.win_waiting, c.winch) << c.code;
    EXPECT_EQ(set.incarriage, c.carried) << c.code;
    EXPECT_EQ(code, c.new_code);
    EXPECT_EQ(kind, c.new_kind);
  }
}

// ---------------------------------------------------------------------------
// Slot 1 and the placements behind it
// ---------------------------------------------------------------------------

TEST_F(Special, TheCarrierAndTheTankersFlyOverTheUser)
{
  special_start_slot1(1505);
  EXPECT_FLOAT_EQ(flt[1].x, 1200);
  EXPECT_FLOAT_EQ(flt[1].z, -3400);
  // Position over the ground is the user's, but the height is fixed: 45000 ft is 13716 m, whatever
  // the user's 800 m.
  EXPECT_NEAR(flt[1].y, 45000 * kFt, 0.05);
  EXPECT_NEAR(flt[1].v, 500 * kKt, 0.01);
  // North is -z, so heading 0 at 500 knots gives a vz of about -257.2 m/s. The user's heading of
  // 15 is not taken over.
  EXPECT_NEAR(flt[1].vz, -500 * kKt, 0.01);   // heading north
  special_start_slot1(1503);
  // Kept as a copy so the second tanker code can be compared exactly with the first, without
  // repeating its numbers.
  const flit_struct first = flt[1];
  EXPECT_NEAR(first.y, 25000 * kFt, 0.05);
  EXPECT_NEAR(first.v, 400 * kKt, 0.01);
  special_start_slot1(1504);
  EXPECT_EQ(flt[1].y, first.y);
  EXPECT_EQ(flt[1].v, first.v);
  EXPECT_EQ(flt[1].psi, first.psi);
}

TEST_F(Special, TheFormationLeaderClimbsByEachRuleThatHolds)
{
  struct { int engines, type; float lo, hi; } cases[] = {
      {0, 0, 4000, 8000},    // no engines, and a first engine of type 0: both
      {1, 1, 2000, 4000},
      {2, 2, 4000, 8000},
      {2, 4, 8000, 12000},
  };
  // The climb is counted from this height, which is why the checks subtract 310 before comparing
  // with the bands.
  env.local_y_cg = 310;
  // A fixed seed makes the random heights and headings repeat from run to run. Thirty draws for
  // each row then test the limits of the band, not single values.
  plat_srand15(5);
  for (auto& c : cases) {
    pln[1].num_engines = c.engines;
    pln[1].en_type[0] = c.type;
    pln[1].est_Vs = 33;
    for (int k = 0; k < 30; k++) {
      special_start_slot1(1500);
      EXPECT_GE(flt[1].y - 310, c.lo - 0.5f) << c.type;
      EXPECT_LE(flt[1].y - 310, c.hi + 0.5f) << c.type;
      EXPECT_NEAR(flt[1].v, 33 * 1.7f, 1e-4f);
      EXPECT_GE(flt[1].psi, 0);
      EXPECT_LE(flt[1].psi, 360);
    }
  }
}

TEST_F(Special, FormationAndTankerPlaceTheUserBehindSlotOne)
{
  pln[1].est_Vs = 33;
  flt[1].x = 5000;
  flt[1].y = 7000;
  flt[1].z = 2000;
  flt[1].psi = 250;
  flt[1].the = 3;
  flt[1].v = 180;
  pln[0].num_tanks = 2;
  pln[0].tank_rat[0] = 0.05f;
  pln[0].tank_rat[1] = 0.95f;
  pln[0].m_fuel_tot = 1000;
  // Tank 2 lies past num_tanks, so this 9 must survive the refuelling.
  flt[0].m_fuel[2] = 9;
  special_place p;
  // 370.4 m behind the leader along its heading. At heading 250 that puts the user at about x =
  // 5348 and z = 1873, since behind means minus sine in x and plus cosine in z.
  const double d = 0.2 * kNm;
  ASSERT_EQ(special_start_place(1500, &p), 1);
  EXPECT_NEAR(p.x, 5000 - d * sin(250 * kD2R), 0.01);
  EXPECT_NEAR(p.z, 2000 + d * cos(250 * kD2R), 0.01);
  EXPECT_EQ(p.y, 7000);
  EXPECT_EQ(p.psi, 250);
  EXPECT_EQ(p.the, 3);
  // Formation speed comes from slot 1's est_Vs, 33 * 1.7 = 56.1, and not from its current 180.
  // Behind the tanker the user gets the 180 itself.
  EXPECT_NEAR(p.v, 33 * 1.7, 1e-4);
  special_place q;
  ASSERT_EQ(special_start_place(1504, &q), 1);
  EXPECT_EQ(q.x, p.x);
  EXPECT_EQ(q.v, 180);
  // 0.15 of the capacity shared over two tanks, none above its own share.
  EXPECT_NEAR(flt[0].m_fuel[0], 50, 1e-3);
  // 0.15 * 1000 = 150, or 75 for each of two tanks. Tank 0 holds just 0.05 * 1000 = 50 and is cut
  // to that; the 25 left over is not moved to tank 1.
  EXPECT_NEAR(flt[0].m_fuel[1], 75, 1e-3);
  EXPECT_EQ(flt[0].m_fuel[2], 9);
  ASSERT_EQ(special_start_place(1505, &q), 1);
  // The carriage start loads half the capacity: 500 over two tanks is 250 each. Heading and pitch
  // are then zero, although slot 1 still has 250 and 3.
  EXPECT_NEAR(flt[0].m_fuel[1], 250, 1e-3);
  EXPECT_EQ(q.psi, 0);
  EXPECT_EQ(q.the, 0);
}

TEST_F(Special, WithTheFirstPeerHeardSlotOneIsLeftToIt)
{
  // Together these two values stand for a first peer that has been heard, so slot 1 belongs to the
  // network and neither step may write to it.
  net.use_ip[0] = 1;
  net.con_result = 2;
  flt[1].x = 4321;
  pln[1].est_Vs = 30;
  special_start_slot1(1505);
  // With the tow flag on, the tow step would otherwise place slot 1, so it is the peer that holds
  // it back.
  set.pln1istow = 1;
  special_start_tow(70, 0, 0, 0);
  EXPECT_EQ(flt[1].x, 4321);
  special_place p;
  ASSERT_EQ(special_start_place(1500, &p), 1);   // behind whatever slot 1 does
  EXPECT_NEAR(p.x, 4321, 1e-3);
  // Slot 1's heading and z are zero here, so 0.2 miles behind it is simply 370.4 m to the south,
  // at +z.
  EXPECT_NEAR(p.z, 0.2 * kNm, 0.01);
}

TEST_F(Special, TheTowPlaneStandsFiftyFiveMetresAhead)
{
  set.pln1istow = 1;
  pln[1].h_eqlbm = 2.2f;
  pln[1].the_eqlbm = 9;
  // Differs from the 70 passed in, to tell the two apart: the place ahead follows the argument,
  // while the tow plane's heading is copied from the user's.
  flt[0].psi = 72;
  special_start_tow(70, 100, 501.4, -200);
  EXPECT_NEAR(flt[1].x, 100 + 55 * sin(70 * kD2R), 1e-3);
  EXPECT_NEAR(flt[1].z, -200 - 55 * cos(70 * kD2R), 1e-3);
  // The user's resting height comes off and the tow plane's goes on: 501.4 - 1.4 = 500 for the
  // ground, then 502.2 for the tow plane.
  EXPECT_NEAR(flt[1].y, 501.4 - 1.4 + 2.2, 1e-3);
  EXPECT_EQ(flt[1].the, 9);
  EXPECT_EQ(flt[1].psi, 72);
  EXPECT_EQ(flt[1].v, 0);
  EXPECT_FLOAT_EQ(flt[1].flaprat, 0.4f);
  set.pln1istow = 0;
  flt[1].x = 1;
  special_start_tow(70, 100, 501.4, -200);
  EXPECT_EQ(flt[1].x, 1);
}

// ---------------------------------------------------------------------------
// Nearest strip
// ---------------------------------------------------------------------------

TEST_F(Special, TheNearestGrassRunwayBecomesTheStartAndTheRegionMovesThere)
{
  // Airport 0: asphalt nearest; 1: a grass taxiway nearer still and a
  // grass runway far; 2: grass, nearer than 1's runway.
  apt_wrl_max = 2;
  // The number "xxx" marks a taxiway, which the search must pass over even when its surface
  // matches and it is nearer.
  const struct { int apt; const char* num; float lat, lon; int surface; } rwys[] = {
      {0, "09x", 34.00f, -117.50f, 1}, {1, "xxx", 34.01f, -117.50f, 3},
      {1, "18x", 36.50f, -115.00f, 3}, {2, "27x", 34.60f, -117.90f, 3},
  };
  rwy_wrl_max = 3;
  for (int r = 0; r < 4; r++) {
    snprintf(rwy_numstr[r], sizeof rwy_numstr[r], "%s", rwys[r].num);
    rwy_lat[r] = rwys[r].lat;
    rwy_lon[r] = rwys[r].lon;
    // The surface is the millions part of the code: 3 gives 3210210. The lower digits are the same
    // for all four records.
    rwy_code[r] = rwys[r].surface * 1000000 + 210210;
  }
  // First and last record of an airport, both inclusive: airport 1 owns records 1 and 2, the
  // others one each.
  apt_lo_ind[0] = apt_hi_ind[0] = 0;
  apt_lo_ind[1] = 1;
  apt_hi_ind[1] = 2;
  apt_lo_ind[2] = apt_hi_ind[2] = 3;
  flt[0].lat = 34.0f;
  flt[0].lon = -117.5f;
  int code = 1400, kind = 0;
  special_start_runway(&code, &kind);
  EXPECT_EQ(code, 208);
  EXPECT_EQ(kind, 201);
  EXPECT_EQ(msc.loc_apt_wrl, 2);
  EXPECT_EQ(msc.loc_rwy_wrl, 3);
  EXPECT_EQ(env.lat_sou, 34);    // round(34.6 - 1)
  EXPECT_EQ(env.lon_wes, -119);  // round(-117.9 - 1.5)

  // No gravel anywhere: the old start runway stays, the region reloads there.
  msc.loc_apt_wrl = 0;
  msc.loc_rwy_wrl = 0;
  // A wrong corner on purpose. Its return to 33 below shows that the region is worked out afresh
  // from runway 0 even when the search finds nothing.
  env.lat_sou = 30;
  code = 1402;
  special_start_runway(&code, &kind);
  EXPECT_EQ(code, 208);
  EXPECT_EQ(msc.loc_rwy_wrl, 0);
  EXPECT_EQ(env.lat_sou, 33);
  EXPECT_EQ(env.lon_wes, -119);
  // A helipad is any of the four pad surfaces; grass is then only far away.
  rwy_code[3] = 8 * 1000000 + 210210;
  code = 1403;
  special_start_runway(&code, &kind);
  EXPECT_EQ(msc.loc_rwy_wrl, 3);
  // Record 3 is now a pad, so the far grass runway wins. The near grass taxiway at record 1 is
  // still skipped.
  code = 1400;
  special_start_runway(&code, &kind);
  EXPECT_EQ(msc.loc_rwy_wrl, 2);
  // Other codes are not this step's.
  code = 1404;
  special_start_runway(&code, &kind);
  EXPECT_EQ(code, 1404);
}

// ---------------------------------------------------------------------------
// Ships
// ---------------------------------------------------------------------------

TEST_F(Special, OnTheCatapultOfTheCarrier)
{
  terrain_fake::install_flat(0);
  env.boat_x[0] = -20000;
  env.boat_y[0] = 0;
  env.boat_z[0] = 15000;
  env.boat_psi[0] = 30;
  env.boat_the[0] = 1.5f;
  env.boat_phi[0] = -2;
  special_place p;
  ASSERT_EQ(special_start_place(1404, &p), 1);
  const double P = 30 * kD2R, T = 1.5 * kD2R, R = -2 * kD2R;
  // The spot is 12.5 m left of the ship's centre and 60 m ahead of it, both turned by the heading.
  // The last term is the sideways shift of a deck 21 m up when the ship pitches and rolls, here
  // about 0.9 m.
  EXPECT_NEAR(p.x, -20000 - 12.5 * cos(P) + 60 * sin(P) + 21 * (sin(T) * sin(P) - sin(R) * cos(P)),
              1e-3);
  EXPECT_NEAR(p.z, 15000 - 12.5 * sin(P) - 60 * cos(P) + 21 * (sin(R) * sin(P) + sin(T) * cos(P)),
              1e-3);
  // Deck height plus the resting height, 22.4 m; pitch and roll do not enter the height. The
  // heading is the ship's plus 2, and the pitch is the ship's 1.5 plus the aircraft's 2.5.
  EXPECT_NEAR(p.y, 21 + 1.4, 1e-4);
  EXPECT_FLOAT_EQ(p.psi, 32);
  EXPECT_FLOAT_EQ(p.the, 4);
  EXPECT_EQ(p.v, 15);
  EXPECT_EQ(set.cat_waiting, 1);
}

TEST_F(Special, ApproachesToShipsAndPlatforms)
{
  terrain_fake::install_flat(-3);   // the sea a little below the datum
  env.boat_x[0] = 1000;  env.boat_z[0] = 2000;  env.boat_psi[0] = 4;    // carrier
  env.boat_x[1] = -5000; env.boat_z[1] = 8000;  env.boat_psi[1] = 200;  // frigate
  env.boat_x[3] = 7000;  env.boat_z[3] = -6000;                         // oil rig
  env.boat_x[4] = -9000; env.boat_z[4] = -1000;                         // platform
  // H is the approach heading and dy the deck height. The carrier is approached 8 degrees left of
  // its own heading, so 4 - 8 wraps to 356; the frigate is approached along its own.
  struct { int code, boat; float H, dy; } cases[] = {
      {1601, 0, 356, 21}, {1602, 1, 200, 7}, {1603, 3, 0, 60}, {1604, 4, 0, 97},
  };
  const double d = 28 * 90.0;
  for (auto& c : cases) {
    special_place p;
    ASSERT_EQ(special_start_place(c.code, &p), 1) << c.code;
    EXPECT_NEAR(p.x, env.boat_x[c.boat] - d * sin(c.H * kD2R), 1e-2) << c.code;
    EXPECT_NEAR(p.z, env.boat_z[c.boat] + d * cos(c.H * kD2R), 1e-2) << c.code;
    // Height on a 3.5 degree slope over 2520 m is about 153.8 m, added to the sea level of -3 and
    // the deck. For the carrier that makes about 171.8 m.
    EXPECT_NEAR(p.y, -3 + d * sin(3.5 * kD2R) + c.dy, 1e-2) << c.code;
    EXPECT_NEAR(p.psi, c.H, 1e-4) << c.code;
    EXPECT_NEAR(p.v, 28 * 1.2, 1e-4) << c.code;
  }
}

TEST_F(Special, NoShipInTheRegionGivesItsTextAndPlacesNothing)
{
  env.boat_x[1] = 9.9e6f;   // far outside
  set.cat_waiting = 0;
  special_place p = untouched();
  EXPECT_EQ(special_start_place(1602, &p), -1);
  expect_untouched(p);
  EXPECT_EQ(error_out(), "I can't find one in the area!\nTry going to a coastal area with some water!\n\n\n");
  env.boat_x[0] = 9.9e6f;
  EXPECT_EQ(special_start_place(1404, &p), -1);
  // The failed catapult start must not leave the catapult waiting, or a later start would find the
  // flag on.
  EXPECT_EQ(set.cat_waiting, 0);
}

// ---------------------------------------------------------------------------
// Water, fire, helipads
// ---------------------------------------------------------------------------

// Two lakes: cells i 190..200, j 140..150 and i 230..236, j 120..126.
bool two_lakes(int i, int j)
{
  // The second lake is the smaller, just wide enough for a whole block of water around a scan
  // node.
  return (i >= 190 && i <= 200 && j >= 140 && j <= 150) ||
         (i >= 230 && i <= 236 && j >= 120 && j <= 126);
}
bool no_lake(int, int) { return false; }

TEST_F(Special, OpenWaterIsTheLastWholeBlockOfTheScan)
{
  terrain_override = {nullptr, two_lakes};
  // The scan starts at node 178 (450 * 0.95 / 3 * 1.25) and 118 (400 *
  // 0.475 / 2 * 1.25) in steps of 5: the second lake holds node (233, 123),
  // the first (198, 148); the higher i wins though its j is lower.
  planexyz[233][123][0] = 4321;
  // The place is read from the terrain node itself, so the node gets numbers of its own that no
  // other source would supply.
  planexyz[233][123][1] = 12;
  planexyz[233][123][2] = -8765;
  special_place p;
  ASSERT_EQ(special_start_place(1405, &p), 1);
  EXPECT_EQ(p.x, 4321);
  EXPECT_EQ(p.y, 12);
  EXPECT_EQ(p.z, -8765);
  EXPECT_EQ(p.psi, 0);
  EXPECT_FLOAT_EQ(p.v, 0.1f);
  terrain_override = {nullptr, no_lake};
  special_place q = untouched();
  EXPECT_EQ(special_start_place(1405, &q), -1);
  expect_untouched(q);
  EXPECT_TRUE(said("I can't find any signifigant amount of water in this area!\n"
                   "Try going to a coastal region to guarantee that I can find some water to put "
                   "your plane in.\n"));
}

TEST_F(Special, TheFireIsApproachedAcrossTheWindAndTheWindRises)
{
  scn.fire_avail = 1;
  scn.firexyz[0][0] = 3000;
  scn.firexyz[0][1] = 900;
  scn.firexyz[0][2] = -7000;
  atm.temp_sea_C = 20;
  atm.rain = 0;
  atm.wnddir[0] = 300;
  pln[0].m_jettison = 5000;
  special_place p;
  ASSERT_EQ(special_start_place(1605, &p), 1);
  // 300 + 120 = 420 wraps to 60. The user starts 3360 m from the fire on that bearing, at about x
  // = 5910 and z = -8680, some 583 m above it.
  const double d = 28 * 120.0, B = 60 * kD2R;   // 300 + 120 wrapped
  EXPECT_NEAR(p.x, 3000 + d * sin(B), 1e-2);
  EXPECT_NEAR(p.y, 900 + d * sin(10 * kD2R), 1e-2);
  EXPECT_NEAR(p.z, -7000 - d * cos(B), 1e-2);
  // The wind direction less 90, so the flight crosses the wind. The straight line to the fire
  // would be 240.
  EXPECT_NEAR(p.psi, 210, 1e-4);
  EXPECT_NEAR(p.v, 56, 1e-4);
  for (int k = 0; k < 3; k++) {
    EXPECT_GE(atm.wndspd[k], 15);
    EXPECT_LE(atm.wndspd[k], 20);
  }
  EXPECT_EQ(error_out(), "");
  pln[0].m_jettison = 0;   // nothing to drop: a word, and the start goes on
  EXPECT_EQ(special_start_place(1605, &p), 1);
  EXPECT_TRUE(said("I could not help but notice that you are going after a forest fire with no "
                   "water to drop on it."));
}

TEST_F(Special, NoFireInRainOrFrostGivesItsText)
{
  // Each row breaks one condition and meets the other two: no fire, freezing at 0 C, rain.
  struct { int avail; float temp, rain; } cases[] = {{0, 20, 0}, {1, 0, 0}, {1, 20, 0.3f}};
  for (auto& c : cases) {
    scn.fire_avail = c.avail;
    atm.temp_sea_C = c.temp;
    atm.rain = c.rain;
    atm.wndspd[0] = 3;
    special_place p = untouched();
    EXPECT_EQ(special_start_place(1605, &p), -1);
    expect_untouched(p);
    // The wind is raised for a start that succeeds, so a failed one must leave the weather as it
    // was.
    EXPECT_EQ(atm.wndspd[0], 3);
  }
  EXPECT_TRUE(said("I can't find any forest fires in the area!\n"
                   "Try moving to a mountainous area, where fires are more likely!\n"
                   "Also be sure there is no rain and the temperature is above 32 F!\n"
                   "You can set this stuff in the Set Weather window.\n"));
}

TEST_F(Special, TheNearestBuildingWithAHelipad)
{
  obj_typ[4] = 3;   // a tall block with a pad
  obj_typ[5] = 2;   // a plain block
  // Distances are from the user at 1200, -3400. The padless block is some 141 m off, so the search
  // has to check the type of the definition each object points to, not just how near it is.
  const struct { int def; float x, y, z; } inst[] = {
      {5, 1300, 40, -3300},    // nearest, but no pad
      {4, 9000, 120, 9000},
      {4, 1200, 80, -6400},    // 3000 m away: the nearest with a pad
      {4, -1900, 60, -3400},   // 3100 m
  };
  mnw.mas_max = 3;
  for (int k = 0; k < 4; k++) {
    mas_obj[k] = inst[k].def;
    mas_xyzpsi[k][0] = inst[k].x;
    mas_xyzpsi[k][1] = inst[k].y;
    mas_xyzpsi[k][2] = inst[k].z;
  }
  special_place p;
  ASSERT_EQ(special_start_place(1600, &p), 1);
  EXPECT_EQ(p.x, 1200);
  EXPECT_NEAR(p.y, 80 + 0.05 * kNm, 1e-3);
  // One nautical mile south of the pad, facing north: -6400 + 1852 = -4548.
  EXPECT_NEAR(p.z, -6400 + kNm, 1e-3);
  EXPECT_EQ(p.psi, 0);
  EXPECT_NEAR(p.v, 28 * 1.2, 1e-4);
  obj_typ[4] = 1;
  special_place q = untouched();
  EXPECT_EQ(special_start_place(1600, &q), -1);
  expect_untouched(q);
  EXPECT_TRUE(said("I can't find any buildings with helipads in the area!\n"));
  obj_typ[4] = obj_typ[5] = 0;
}

// ---------------------------------------------------------------------------
// Shuttle
// ---------------------------------------------------------------------------

TEST_F(Special, TheShuttleFinalStartsEightMilesOutOfEdwards)
{
  // KEDW with one runway and the completion's five taxiway records: the
  // runway is its first record, not a seventh that is not there.
  apt_wrl_max = 1;
  snprintf(apt_id[0], sizeof apt_id[0], "KLAX");
  apt_lo_ind[0] = apt_hi_ind[0] = 0;
  snprintf(apt_id[1], sizeof apt_id[1], "KEDW");
  apt_h[1] = 702;
  apt_lo_ind[1] = 1;
  apt_hi_ind[1] = 6;
  rwy_wrl_max = 7;
  for (int r = 0; r <= 7; r++) {
    snprintf(rwy_numstr[r], sizeof rwy_numstr[r], r >= 2 && r <= 6 ? "xxx" : "04R");
    rwy_lat[r] = 34.9054f;
    rwy_lon[r] = -117.8839f;
    rwy_hdng[r] = 52;
    rwy_len[r] = 4579;
  }
  // A heading unlike the others, so that using this record for the final would show up in the
  // place and the heading.
  rwy_hdng[7] = 300;   // the next airport's
  mnw.mag_var = -12;
  mnw.quorvane = 1;
  special_place p;
  ASSERT_EQ(special_start_place(1610, &p), 1);
  EXPECT_EQ(msc.loc_apt_wrl, 1);
  EXPECT_EQ(msc.loc_rwy_wrl, 1);
  EXPECT_EQ(nav.gps_apt_index, 1);
  EXPECT_EQ(nav.HSIsel, 2);
  // The course is magnetic: 52 + (-12) = 40.
  EXPECT_FLOAT_EQ(nav.OBS[0], 40);
  EXPECT_EQ(env.lat_sou, 34);     // round(34.9054 - 1)
  // The eight miles of final count here: -117.88 - 0.17 - 1.5 = -119.55 rounds to -120, whereas
  // without them it would round to -119.
  EXPECT_EQ(env.lon_wes, -120);   // round(-117.8839 - 8 / 48 - 1.5)
  float rx, ry, rz;
  // Converted after the start has moved the region, so the runway's coordinates are expressed in
  // the same region as the place.
  xyz_with_latlonel(&rx, &ry, &rz, rwy_lat[1], rwy_lon[1], 702);
  // Half the runway length, from its middle to the threshold, plus eight miles: 2289.5 + 14816 =
  // 17105.5 m.
  const double back = 4579 / 2.0 + 8 * kNm;
  // Single-precision sines over 17 km: half a metre.
  EXPECT_NEAR(p.x, rx - back * sin(52 * kD2R), 0.5);
  EXPECT_NEAR(p.z, rz + back * cos(52 * kD2R), 0.5);
  EXPECT_NEAR(p.y, 18000 * kFt, 0.01);
  EXPECT_NEAR(p.v, 600 * kFt, 1e-3);
  EXPECT_EQ(p.psi, 52);
  EXPECT_EQ(error_out(), "");   // no tips on the training device

  // The entry stage at a KEDW of seven runways lands on its seventh.
  apt_hi_ind[1] = 7;
  snprintf(rwy_numstr[7], sizeof rwy_numstr[7], "22L");
  mnw.quorvane = 0;
  ASSERT_EQ(special_start_place(1607, &p), 1);
  EXPECT_EQ(msc.loc_rwy_wrl, 7);
  EXPECT_NEAR(p.x, -30 * kNm, 0.1);
  EXPECT_EQ(p.z, 0);
  // The entry heading stays 52 although the chosen record's heading is 300.
  EXPECT_EQ(p.psi, 52);
  EXPECT_NEAR(p.y, 450000 * kFt, 0.5);
  EXPECT_TRUE(said("This will start you off 5,340 miles downrange at 450,000 feet and 15,400 mph!"));
}

TEST_F(Special, AMissingShuttleIsNamedAndTheUserKeepsTheirAircraft)
{
  snprintf(set.plane_path[0], KL_STR, "%s", "mine.acf");
  special_start_prepare(1608);
  // The path changes only if the new aircraft's file can be found, and this test's Aircraft folder
  // is empty.
  EXPECT_STREQ(set.plane_path[0], "mine.acf");
  EXPECT_TRUE(said("I could not find the following aircraft:\n" + std::string(app_path) +
                   "Aircraft/Spacecraft/Winged Orbiter/Orbiter.acf\n"));
}

TEST_F(Special, AMissingTowPlaneIsNamedAndItsSlotLeftEmpty)
{
  // No default aircraft in this program folder either: the slot stays empty
  // and the start goes on.
  special_start_prepare(1501);
  EXPECT_TRUE(said("You will now be towed aloft by another plane.\n"));
  EXPECT_TRUE(said("I could not find the following aircraft:\n" + std::string(app_path) +
                   "Aircraft/General Aviation/Tow Plane/Towplane.acf\n"));
  EXPECT_EQ(set.plane_name[1][0], 0);
  EXPECT_EQ(pln[1].est_Vs, 0);
  // The tow step still runs with slot 1 empty. Its zeroed height and pitch must give an ordinary
  // finite position.
  set.pln1istow = 1;
  special_start_tow(70, 0, 0, 0);
  EXPECT_TRUE(std::isfinite(flt[1].x));
}

}  // namespace
