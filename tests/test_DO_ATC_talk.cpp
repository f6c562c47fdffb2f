// The controller's side of a flight: the filed plan's phases, single
// requests and approach vectors.  What is said is read back from the text
// speakstring shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "DO_ATC.h"
#include "FUNCT_local.h"
#include "INITNAV.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "platform.h"
#include "test_support.h"

// Drives the controller logic through two entry points, handle_plan for the filed plan and
// controller_respond for spoken requests, and checks the sentence left in mnw.verbal_string
// together with the phase, plan and vector flags. These calls work on global structs and tables,
// so rig resets that state first, then airport, navaid and place_user build a small world on top
// of it. The fixtures go further: EnRoute begins in phase 5 with the check-in done, and Vectors
// begins with a localizer and its airport. Later steps within a test often depend on the phase,
// clock or text left by earlier ones. The empty APPLICATION_ functions do nothing when called.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

// Multiplying by these turns feet and nautical miles into metres, the unit of the positions and
// heights set below.
constexpr float kFt = 0.3048f, kNm = 1852.0f;
// Expected opening of a reply, built from the callsign and tail number that rig sets: "Trainer"
// with "N12345" is spoken digit by digit, without the N.
const std::string S = "Trainer one two three four five ";

void rig()
{
  // Comes before con.metric_press is cleared below, so that the cleared value stands whatever this
  // call writes into con.
  KL_init_constants();
  mnw.planet = 0;
  clear_world_tables(0);
  memset(&atm, 0, sizeof atm);
  memset(&msc, 0, sizeof msc);
  memset(&env, 0, sizeof env);
  // Must follow the memset of env. The reference point used by the Vectors fixture, 34 north and
  // 117.5 west, lies one degree north and one and a half degrees east of this corner.
  env.lat_sou = 33;
  env.lon_wes = -119;
  memset(flt, 0, sizeof flt);
  memset(&pln[0], 0, sizeof pln[0]);
  atc = atcstruct{};
  fpl = flightplanstruct{};
  // A plan is IFR unless a test says otherwise; cases for visual flight clear fpl.ifr after
  // calling rig.
  fpl.ifr = fpl.mr = 1;
  // Set after atm is zeroed, since sentences with an altimeter setting expect 29.92. The wind
  // stays at zero, which is what makes replies say "Wind calm".
  atm.sea_press_HG = 29.92f;
  con.metric_press = 0;
  mnw.voice_avail = mnw.voice_on = 0;
  mnw.elapsed_time = 0;
  mnw.verbal_timeout = 0;
  mnw.verbal_string[0] = 0;
  mnw.mag_var = 0;
  snprintf(atc.callsign_for_us, KL_STR, "Trainer");
  snprintf(pln[0].tailnum, sizeof pln[0].tailnum, "N12345");
  // The list's maximum is the last used index, so -1 means empty and the first airport added lands
  // in slot 0.
  apt_lcl_max = -1;
}

// Returns a copy, so a sentence kept in a local string survives a later hush or reply.
std::string said() { return mnw.verbal_string; }
// Empties the text so that a following "" proves nothing new was spoken; without it the previous
// sentence would still be read back.
void hush() { mnw.verbal_string[0] = 0; }

// An airport at lat/lon with one long runway, on the region's list.
int airport(const char* name, float lat, float lon, float elev_m, int tower)
{
  // The counter holds the last used index, so it is raised before use. No table limit is checked
  // here.
  const int a = ++apt_wrl_max;
  // The remainder keeps the number to three digits: index 1234 gives K234. Ids can therefore
  // repeat, which does no harm here because the requests in these tests name airports by apt_name.
  snprintf(apt_id[a], APT_ID_LEN, "K%03d", (unsigned)a % 1000u);
  snprintf(apt_name[a], APT_NAME_LEN, "%s", name);
  apt_h[a] = elev_m;
  apt_twr[a] = tower;
  apt_inreg[a] = 1;
  const int r = ++rwy_wrl_max;
  // Runway 36 has heading 0 to match. With calm wind the replies name this end, and with a
  // southerly wind they name the opposite one, 18.
  snprintf(rwy_numstr[r], RWY_NUM_LEN, "36");
  rwy_hdng[r] = 0;
  // Length in metres, about 6560 ft, well above the 500 ft limit that the emergency search
  // applies.
  rwy_len[r] = 2000;
  rwy_lat[r] = lat;
  rwy_lon[r] = lon;
  // Low and high index are equal because the airport owns exactly one runway.
  apt_lo_ind[a] = apt_hi_ind[a] = r;
  // The regional list stores world indices, so the value returned below can be used directly with
  // the apt_ tables and atc.plan_apt_wrl.
  apt_lcl_to_wrl[++apt_lcl_max] = a;
  return a;
}

// Appends a navaid and returns its index. The tests use type 4 for a localizer and type 6 for a
// glide slope; course is in degrees and elev_m in metres. Names longer than the table's field are
// cut by snprintf.
int navaid(const char* name, int type, float lat, float lon, float course, float elev_m)
{
  const int n = ++nav_wrl_max;
  snprintf(nav_name[n], NAV_NAME_LEN, "%s", name);
  nav_type[n] = type;
  nav_lat[n] = lat;
  nav_lon[n] = lon;
  nav_hdng[n] = course;
  nav_h[n] = elev_m;
  nav_inreg[n] = 1;
  return n;
}

// Puts the user at metres east/south of a point, at a height in feet.
void place_user(float lat, float lon, float east_m, float south_m, float height_ft)
{
  float x, y, z;
  xyz_with_latlonel(&x, &y, &z, lat, lon, 0);
  // Local x grows to the east and z to the south, so a negative south_m puts the user north of the
  // point.
  flt[0].x = x + east_m;
  flt[0].z = z + south_m;
  // Sets true and indicated height together; tests that need them to differ change one afterwards.
  // Height above ground, y_agl, is left alone.
  flt[0].y = flt[0].h = flt[0].h_ind = height_ft * kFt;
  // Latitude and longitude are worked back from the shifted position so both descriptions of the
  // place agree. The elevation result goes into y and is dropped.
  latlonel_with_xyz(&flt[0].lat, &flt[0].lon, &y, flt[0].x, flt[0].y, flt[0].z);
}

// ===========================================================================
// Flight-plan phases
// ===========================================================================

TEST(AtcPlan, ClearanceAltitudesAndTheNextPhase)
{
  // With room below the cruise, the initial altitude is field plus 2000 ft: 1000 gives 3000 and
  // 500 gives 2500. The 8990 ft field would give 10990, above its cruise of 8000, so 7500 is
  // expected. Filed cruise comes back in whole thousands: 9100 becomes 9000 and 1200 becomes 1000.
  struct {
    float field_ft;
    int cruise, tower, ifr, ground;
    const char* want;   // the part of the sentence the case is about
    // Expected state afterwards. An aircraft on the ground at a towered field goes to phase 3 with
    // no frequency change pending; without a tower, or already airborne, it goes straight to phase
    // 5 and must check in first.
    int init, cruise_after, phase, waiting;
  } cases[] = {
      {8990, 8000, 1, 1, 1, "cleared as filed maintain at or below 7500 expect 8000 10 minutes after departure. Departure will be on ",
       7500, 8000, 3, 0},
      {0, 1200, 1, 1, 1, "maintain at or below 1000 expect 1000 10 minutes after departure.", 1000, 1000, 3, 0},
      {1000, 9100, 1, 0, 1, "you are cleared as filed maintain at or below 3000 initially, expect higher after that.", 3000,
       9000, 3, 0},
      {0, 30000, 1, 1, 1, "maintain at or below 2000 expect 30000", 2000, 30000, 3, 0},
      {500, 6000, 0, 1, 1, "expect 6000 10 minutes after that. Contact center on ", 2500, 6000, 5, 1},
      {500, 6000, 0, 0, 1, "cleared as filed. Contact center on ", 2500, 6000, 5, 1},
      {500, 6000, 1, 1, 0, "cleared as filed squawk ", 2500, 6000, 5, 1},
  };
  for (const auto& c : cases) {
    // Reset inside the loop, because the clearance is expected from phase 0 and each case needs
    // its own field as the local airport.
    rig();
    msc.loc_apt_wrl = airport("Home Field", 34, -118, c.field_ft * kFt, c.tower);
    fpl.onfile = fpl.activated = 1;
    fpl.ifr = c.ifr;
    fpl.cruise_alt = c.cruise;
    flt[0].onground_all = c.ground;
    handle_plan(0);
    const std::string s = said();
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(s.rfind(S, 0), 0u) << s;
    EXPECT_NE(s.find(c.want), std::string::npos) << s;
    EXPECT_EQ(fpl.init_alt, c.init) << s;
    EXPECT_EQ(fpl.cruise_alt, c.cruise_after) << s;
    EXPECT_EQ(atc.plan_phase, c.phase) << s;
    EXPECT_EQ(atc.waiting_new_frq, c.waiting) << s;
  }
}

TEST(AtcPlan, TheClearanceWithoutATowerCarriesTheVoidTime)
{
  rig();
  msc.loc_apt_wrl = airport("Home Field", 34, -118, 0, 0);
  fpl.onfile = fpl.activated = 1;
  fpl.cruise_alt = 6000;
  flt[0].onground_all = 1;
  // 13:55 plus ten minutes crosses the hour, giving 14:05. The expected text has "14 5" because
  // the minutes are spoken without a leading zero.
  msc.zulu_time = 13 * 3600 + 55 * 60;
  handle_plan(0);
  EXPECT_NE(said().find(", time now 13 55 Z, clearance void if not off by 14 5 Z."), std::string::npos) << said();
}

// Starts in phase 5 at the filed cruise altitude, far from the destination, so neither an altitude
// remark nor a hand-off is due until a test moves something.
class EnRoute : public ::testing::Test {
 protected:
  int dest = 0;
  void SetUp() override
  {
    rig();
    msc.loc_apt_wrl = airport("Home Field", 34, -118, 0, 1);
    dest = airport("Far Field", 34, -112, 0, 1);   // some 270 nm east
    atc.plan_apt_wrl = dest;
    fpl.onfile = fpl.activated = 1;
    fpl.cruise_alt = 8000;
    atc.plan_phase = 5;
    place_user(34, -118, 0, 0, 8000);
    flt[0].v_ind = 150;
    handle_plan(1);   // the check-in starts the en-route timer
    EXPECT_NE(said().find("roger proceed on course to Far Field altimeter 29.92. "), std::string::npos) << said();
    // The last sentence stays on, so no background call fills the frequency.
    mnw.verbal_timeout = 1e9f;
  }
  // One en-route event with the timer run out.
  std::string event()
  {
    // Clearing the text first makes the returned string the outcome of this one event. The clock
    // is advanced relative to its last value, so repeated calls each find the timer expired.
    hush();
    msc.totl_time += 100;
    handle_plan(0);
    return said();
  }
};

TEST_F(EnRoute, AltitudeRemarksOnlyWhenOffAndNotCorrecting)
{
  // The tolerance lies between 150 and 250 ft. At 250 ft off, a vertical speed of 3 m/s towards
  // the filed altitude counts as correcting and keeps the controller quiet.
  struct {
    float above_ft, vs;
    bool remark;
  } cases[] = {{150, 0, false}, {250, -3, false}, {250, 0, true}, {-250, 3, false}, {-250, 0, true}, {0, 0, false}};
  for (const auto& c : cases) {
    // Only indicated height moves; flt[0].y stays at 8000 ft, so the hand-off radius is the same
    // in each case.
    flt[0].h_ind = (8000 + c.above_ft) * kFt;
    flt[0].vh_ind = c.vs;
    const std::string s = event();
    if (!c.remark) {
      EXPECT_EQ(s, "") << c.above_ft << " ft, " << c.vs << " m/s";
      continue;
    }
    const std::string verb = c.above_ft > 0 ? "descend" : "climb";
    EXPECT_EQ(s, S + "your flight plan calls for 8000 feet while enroute, Sir. I will need you to " + verb +
                     " and maintain that altitude. You may amend your plan if you want a different altitude.");
  }
}

TEST_F(EnRoute, NothingBeforeTheTimerOrWhileWaitingForACheckIn)
{
  // 1000 ft above the plan, enough to earn a remark, so the silence below must come from the timer
  // and then from the pending check-in.
  flt[0].h_ind = 9000 * kFt;
  hush();
  handle_plan(0);   // the timer has not run out
  EXPECT_EQ(said(), "");
  atc.waiting_new_frq = 1;
  EXPECT_EQ(event(), "");
}

TEST_F(EnRoute, HandOffRadiusGrowsWithHeight)
{
  // 30 nm west of the destination: inside the radius at 8000 ft (about
  // 41 nm), outside it at sea level (20 nm).
  float x, y, z;
  xyz_with_latlonel(&x, &y, &z, 34, -112, 0);
  flt[0].x = x - 30 * kNm;
  flt[0].z = z;
  flt[0].y = 0;
  // Indicated height stays at cruise to keep the altitude remark out of the way, while y alone
  // changes the radius.
  flt[0].h_ind = 8000 * kFt;
  EXPECT_EQ(event(), "");
  EXPECT_EQ(atc.plan_phase, 5);
  flt[0].y = 8000 * kFt;
  const std::string s = event();
  EXPECT_EQ(s.rfind(S + "contact Far Field approach on 1", 0), 0u) << s;
  EXPECT_EQ(atc.plan_phase, 6);
  EXPECT_EQ(atc.waiting_new_frq, 1);
}

TEST(AtcPlan, DepartureTowerLandingAndGround)
{
  rig();
  msc.loc_apt_wrl = airport("Home Field", 34, -118, 0, 1);
  atc.plan_apt_wrl = airport("Far Field", 34.1f, -118, 0, 1);
  fpl.onfile = fpl.activated = 1;
  fpl.cruise_alt = 6000;
  atc.plan_phase = 3;
  // The hand-off to departure happens between 150 and 250 above ground: the first value stays
  // silent, the second triggers it.
  flt[0].y_agl = 150;
  handle_plan(0);
  EXPECT_EQ(said(), "");
  flt[0].y_agl = 250;
  handle_plan(0);
  EXPECT_EQ(said(), S + "contact departure.");
  EXPECT_EQ(atc.plan_phase, 4);
  // An argument of 1 is the pilot's check-in on the new frequency; 0 is a routine poll.
  handle_plan(1);
  EXPECT_EQ(said(), S + "radar contact. Climb to 6000 approved, proceed on course to Far Field.");
  // Jumps over the en-route and approach phases, which have tests of their own, to the tower.
  atc.plan_phase = 7;
  handle_plan(0);
  EXPECT_EQ(atc.plan_phase, 7) << "the tower waits for the check-in";
  handle_plan(1);
  EXPECT_EQ(said(), S + "Wind calm, cleared to land runway 3 6 Far Field.");
  EXPECT_EQ(atc.plan_phase, 8);
  flt[0].onground_all = 1;
  flt[0].v = 12;
  // The landing clearance is still in the buffer and would otherwise be taken for a new call.
  hush();
  handle_plan(0);
  EXPECT_EQ(said(), "");
  // The turn-off call waits for the roll-out to slow: nothing at 12, spoken at 8.
  flt[0].v = 8;
  handle_plan(0);
  EXPECT_EQ(said().rfind(S + "make next turn-off contact ground 1 2 1 point ", 0), 0u) << said();
  EXPECT_EQ(atc.plan_phase, 9);
  handle_plan(1);
  EXPECT_EQ(said(), S + "taxi to the ramp.");
  // The taxi instruction ends the flight, so the plan is neither on file nor active afterwards.
  EXPECT_EQ(fpl.onfile, 0);
  EXPECT_EQ(fpl.activated, 0);
}

TEST(AtcPlan, AVisualApproachClosesThePlanAndTheTowerFollowsOnlyNearby)
{
  rig();
  msc.loc_apt_wrl = airport("Home Field", 34, -118, 0, 1);
  atc.plan_apt_wrl = airport("Far Field", 34.5f, -118, 0, 1);
  fpl.onfile = fpl.activated = 1;
  fpl.ifr = 0;
  atc.plan_phase = 6;
  // 0.3 degrees of latitude is 18 nm; 0.1 degrees further down is 6 nm, close enough for the tower
  // hand-off.
  place_user(34.5f, -118, 0, 0.3f * 60 * kNm, 3000);   // 0.3 degrees south
  handle_plan(1);
  EXPECT_EQ(said(), S + "cleared visual approach of your choice.");
  EXPECT_EQ(fpl.onfile, 0);
  EXPECT_EQ(atc.plan_phase, 6);
  // The visual clearance closed the plan, so it is reopened, and the pending check-in cleared, to
  // let the next poll act on phase 6.
  fpl.onfile = fpl.activated = 1;
  atc.waiting_new_frq = 0;
  place_user(34.5f, -118, 0, 0.1f * 60 * kNm, 3000);
  handle_plan(0);
  EXPECT_EQ(said().rfind(S + "contact Far Field tower on ", 0), 0u) << said();
  EXPECT_EQ(atc.plan_phase, 7);
}

// ===========================================================================
// Requests
// ===========================================================================

TEST(AtcRequests, UnknownAndMissingTargetsAreAskedAgain)
{
  rig();
  airport("Home Field", 34, -118, 0, 1);
  // A targeted request is "request ", a three-letter code, then the name with no space between.
  // WIND needs neither prefix nor target, so it is the one entry here that gets a real answer.
  for (const char* r : {"", "hello", "request", "request VECNowhere Field", "request ILSNo Such Aid", "WIND"}) {
    hush();
    controller_respond(r);
    const std::string want = std::string(r) == "WIND" ? S + "Wind calm." : S + "say again please";
    EXPECT_EQ(said(), want) << r;
  }
  // Vectors to an aid that has gone stop rather than ask once a second.
  atc.vectors_in_progress = 1;
  controller_respond("request PARNo Such Aid");
  EXPECT_EQ(atc.vectors_in_progress, 0);
}

TEST(AtcRequests, VectorsSpeakTheMagneticHeadingAndRoundedMiles)
{
  // Offsets place the user relative to the field. From 12.6 nm west the way is 090 and the
  // distance rounds to 13; from 20 nm north it is 180, and a variation of 10 makes it 190. North
  // is spoken as 360, not 000.
  struct {
    float east_nm, south_nm, mag_var;
    const char* want;
  } cases[] = {
      {0, 0.4f, 0, "turn left heading 3 6 0 vectors Home Field. They are about 0 miles from your current position."},
      {-12.6f, 0, 0, "turn right heading 0 9 0 vectors Home Field. They are about 13 miles from your current position."},
      {0, -20, 10, "turn right heading 1 9 0 vectors Home Field. They are about 20 miles from your current position."},
  };
  for (const auto& c : cases) {
    rig();
    airport("Home Field", 34, -118, 0, 1);
    mnw.mag_var = c.mag_var;
    place_user(34, -118, c.east_nm * kNm, c.south_nm * kNm, 3000);
    // Starting from 045, heading 360 is a left turn, while 090 and 190 are right turns.
    flt[0].magpsi = 45;
    controller_respond("request VECHome Field");
    EXPECT_EQ(said(), S + c.want);
  }
}

TEST(AtcRequests, TheFirstOfTwoAirportsWithOneNameIsTheTarget)
{
  rig();
  airport("Twin Field", 34, -118, 0, 1);
  airport("Twin Field", 35, -118, 0, 1);
  // Halfway between the two fields, so distance cannot decide; 180 points to the southern one,
  // which was added first.
  place_user(34.5f, -118, 0, 0, 3000);
  controller_respond("request VECTwin Field");
  EXPECT_NE(said().find("1 8 0 vectors Twin Field"), std::string::npos) << said();
}

TEST(AtcRequests, EmergencyPicksTheNearestLongRunwayAndClosesThePlan)
{
  rig();
  const int near_short = airport("Short Strip", 34, -118, 0, 0);
  // 100 m is about 328 ft, so the strip directly below the user is passed over for the field 0.2
  // degrees, or 12 nm, north.
  rwy_len[apt_lo_ind[near_short]] = 100;   // below 500 ft
  airport("Long Field", 34.2f, -118, 0, 1);
  airport("Farther Field", 34.4f, -118, 0, 1);
  place_user(34, -118, 0, 0, 3000);
  fpl.onfile = fpl.activated = 1;
  atc.plan_phase = 5;
  atc.vectors_in_progress = 1;
  controller_respond("DEC");
  EXPECT_EQ(said(), S + "squawk 7 7 0 0 turn left heading 3 6 0 vectors Long Field, they are about 12 miles from your "
                        "current position.");
  // One sum checks four values: it is zero when plan, phase and vectors have all been cleared.
  EXPECT_EQ(fpl.onfile + fpl.activated + atc.plan_phase + atc.vectors_in_progress, 0);
}

TEST(AtcRequests, MissedApproachClosesThePlanButKeepsVectors)
{
  rig();
  fpl.onfile = fpl.activated = 1;
  atc.vectors_in_progress = 1;
  controller_respond("MIS");
  EXPECT_EQ(said(), S + "understand missed approach. Hold as published. Say intentions when able.");
  EXPECT_EQ(fpl.onfile, 0);
  EXPECT_EQ(atc.vectors_in_progress, 1);
}

TEST(AtcRequests, TaxiTakeOffAndLandingNameTheRunwayInUse)
{
  rig();
  airport("Home Field", 34, -118, 0, 1);
  controller_respond("request TAXHome Field");
  EXPECT_EQ(said(), S + "taxi runway 3 6.");
  controller_respond("request TAKHome Field");
  EXPECT_EQ(said(), S + "fly runway heading cleared for take off runway 3 6.");
  // A wind from 190 favours landing to the south, so the same single runway is now named 18.
  atm.wnddir[0] = 190;
  atm.wndspd[0] = 12;
  controller_respond("request LANHome Field");
  EXPECT_EQ(said(), S + "Wind 1 9 0 at 12, cleared to land runway 1 8 Home Field.");
}

TEST(AtcRequests, TheTankerIsLoadedAndPlacedOnceThenOnlyVectoredTo)
{
  rig();
  use_default_data_paths();
  place_user(34, -118, 0, 0, 10000);
  fpl.onfile = fpl.activated = 1;
  atc.vectors_in_progress = 1;
  // rig does not reset this flag, so it is cleared here for the later check to show that the
  // request turned it on.
  set.drawacf = 0;
  controller_respond("TAN");
  EXPECT_STREQ(set.plane_name[1], "Tanker.acf");
  EXPECT_NEAR(flt[1].y, 25000 * kFt, 1);
  // The tanker may appear anywhere within 10 nm on each axis; the extra metre allows for rounding.
  EXPECT_LE(fabsf(flt[1].x - flt[0].x), 10 * kNm + 1);
  EXPECT_LE(fabsf(flt[1].z - flt[0].z), 10 * kNm + 1);
  EXPECT_EQ(set.drawacf, 1);
  EXPECT_EQ(fpl.onfile + fpl.activated + atc.vectors_in_progress, 0);
  // Put it 30 nm due north heading 0 9 0; asked again it is not moved.
  flt[1].x = flt[0].x;
  flt[1].z = flt[0].z - 30 * kNm;
  // 92 degrees is spoken as 090, rounded to the nearest ten.
  flt[1].psi = 92;
  controller_respond("TAN");
  // An unchanged z shows that a second request gives vectors to the tanker already in place
  // instead of placing it again.
  EXPECT_EQ(flt[1].z, flt[0].z - 30 * kNm);
  EXPECT_EQ(said(), S + "turn left heading 3 6 0 vectors for the nearest tanker, he is 30 miles from your current "
                        "position, heading 0 9 0 degrees at four hundred knots true.");
}

// ===========================================================================
// Approach vectors
// ===========================================================================

class Vectors : public ::testing::Test {
 protected:
  int aid = 0, home = 0;
  void SetUp() override
  {
    rig();
    // At the region's reference point, so the aid's local height is its
    // elevation.
    home = airport("Home Field", 34, -117.5f, 0, 1);
    aid = navaid("I-HOM", 4, 34, -117.5f, 0, 0);   // course north
    fpl.cruise_alt = 12000;
    flt[0].v_ind = 150;
  }
  // The join point is 9 nm south of the aid; the user is there plus offsets.
  void at(float east_nm, float south_nm, float height_ft)
  {
    place_user(34, -117.5f, east_nm * kNm, (9 + south_nm) * kNm, height_ft);
  }
  // Clears the text first, so an empty result means the controller kept silent on this request.
  std::string ask(const char* what = "request ILSI-HOM")
  {
    hush();
    controller_respond(what);
    return said();
  }
};

TEST_F(Vectors, TheFirstRequestIsAnsweredAtOnceWithEverything)
{
  // About 22 nm from the aid, in the band that gives aid plus 6000 ft; from 5000 ft that is a
  // climb. Turning from 090 to 260 is 170 degrees to the right.
  at(20, 0, 5000);
  msc.totl_time = 500;
  flt[0].magpsi = 90;
  const std::string s = ask();
  EXPECT_EQ(s, S + "turn right heading 2 6 0 climb and maintain 6000 feet vectors I-HOM, if you would like another "
                   "approach instead just tell me.");
  EXPECT_EQ(atc.vectors_in_progress, 1);
  EXPECT_STREQ(atc.command_string, "request ILSI-HOM");
  // Within the next 20 s nothing more is said.
  msc.totl_time = 519;
  EXPECT_EQ(ask(atc.command_string), "");
}

TEST_F(Vectors, TurnRadiusFollowsTheAirspeedBetweenItsLimits)
{
  // 20 nm east of the join point: the tangent to a 4 nm circle is 15
  // degrees off west, to a 1.5 nm circle 5 degrees.
  struct {
    float kts;
    const char* heading;
  } cases[] = {{200, "2 5 5"}, {300, "2 5 5"}, {100, "2 6 5"}, {50, "2 6 5"}};
  // 200 and 300 kt share a heading, as do 100 and 50, because the radius is held at its upper and
  // lower limit. Clearing vectors_in_progress makes each pass a first request, answered at once
  // although the clock stands still.
  for (const auto& c : cases) {
    atc.vectors_in_progress = 0;
    at(20, 0, 4000);
    flt[0].v_ind = c.kts;
    const std::string s = ask();
    EXPECT_NE(s.find(std::string("heading ") + c.heading + " "), std::string::npos) << c.kts << " kt: " << s;
  }
}

TEST_F(Vectors, AltitudeStepsDownWithDistanceAboveTheTerrainFloor)
{
  // Same place and course as I-HOM but 3000 ft higher, which shows that the steps are measured
  // from the aid's elevation.
  navaid("I-HIGH", 4, 34, -117.5f, 0, 3000 * kFt);
  fpl.cruise_alt = 20000;
  struct {
    const char* aid;
    float south_nm, terrain_ft;
    int want;
  } cases[] = {
      {"request ILSI-HOM", 111, 0, 20000},       // 120 nm: the filed cruise
      {"request ILSI-HOM", 111, 19500, 22000},   // or the terrain floor above it
      {"request ILSI-HOM", 71, 0, 14000},        // 80 nm: aid + 14000
      {"request ILSI-HIGH", 31, 0, 13000},       // 40 nm: aid + 10000
      {"request ILSI-HIGH", 11, 0, 9000},        // 20 nm: aid + 6000
      {"request ILSI-HIGH", 1, 0, 7000},         // 10 nm: aid + 4000
      {"request ILSI-HOM", 1, 4400, 6000},       // terrain 4400 ft: floor 6000 over aid + 4000
  };
  for (const auto& c : cases) {
    atc.vectors_in_progress = 0;
    // 25000 ft is above the highest expected altitude, so each answer is a descent. The distance
    // to the aid is south_nm plus the 9 nm of the join point.
    at(0.5f, c.south_nm, 25000);
    env.local_y_cg = c.terrain_ft * kFt;
    const std::string s = ask(c.aid);
    EXPECT_NE(s.find("descend and maintain " + std::to_string(c.want) + " feet"), std::string::npos)
        << c.aid << " " << c.south_nm << ": " << s;
  }
}

TEST_F(Vectors, RepeatsSpeakOnlyWhatChangedAndTheCaptureHandsToTheTower)
{
  at(20, 0, 6000);
  flt[0].vh_ind = 0;
  EXPECT_NE(ask().find("descend and maintain 6000 feet"), std::string::npos);
  // The same place 30 s later: the heading and altitude stand; silence.
  msc.totl_time += 45;
  mnw.verbal_timeout = 1e9f;   // no background call either
  EXPECT_EQ(ask(atc.command_string), "");
  // Now established: 12 nm south on the course, heading north.
  at(0, 3, 3000);
  // 5 degrees off the course still counts as established.
  flt[0].psi = 5;
  msc.totl_time += 45;
  const std::string s = ask(atc.command_string);
  EXPECT_EQ(s, S + "intercept localizer altimeter 29.92 cleared I-HOM contact tower.");
  EXPECT_EQ(atc.vectors_in_progress, 0);
  EXPECT_EQ(atc.plan_phase, 7);
  EXPECT_EQ(atc.waiting_new_frq, 1);
  // Both flags are 1 although no plan was filed in this test: the capture itself opens one to the
  // aid's airport, so the tower phase can carry on from it.
  EXPECT_EQ(fpl.onfile + fpl.activated, 2);
  EXPECT_EQ(atc.plan_apt_wrl, home);
}

TEST_F(Vectors, AnAircraftAlreadyOnTheCourseIsVectoredOnceFirst)
{
  // The same spot that led to a capture in the previous test; here no vectors are running yet, so
  // the first answer is a vector and not a landing clearance.
  at(0, 3, 3000);
  flt[0].psi = 0;
  EXPECT_NE(ask().find("if you would like another approach"), std::string::npos);
  EXPECT_EQ(atc.vectors_in_progress, 1);
}

TEST_F(Vectors, PrecisionRadarGlidePathCallsAndTouchdown)
{
  const int gs = navaid("GS-HOM-LONG-NAME", 6, 34, -117.5f, 0, 0);
  (void)gs;
  const std::string first = [&] {
    at(20, 0, 4000);
    return ask("request PARGS-HOM-LONG-NAME");
  }();
  // The spoken name is cut to eight characters, yet the request with the full name must still find
  // the aid.
  EXPECT_NE(first.find(" vectors GS-HOM-L, if you would like"), std::string::npos) << first;
  // 1.5 nm is about 9114 ft, so 480 ft is a slope of 3.0 degrees, 420 ft about 2.6 and 560 ft
  // about 3.5. The first case is also 0.6 nm off the course.
  struct {
    float east_nm, height_ft;   // at 1.5 nm from the aid, heading along the course
    const char* call;
  } cases[] = {{0.6f, 150, ", well below glide path."}, {0, 420, ", slightly below glide path."},
               {0, 480, ", on glide path."}, {0, 560, ", slightly above glide path."},
               {0, 900, ", well above glide path."}};
  for (const auto& c : cases) {
    place_user(34, -117.5f, c.east_nm * kNm, 1.5f * kNm, c.height_ft);
    flt[0].psi = 0;
    msc.totl_time += 30;
    const std::string s = ask("request PARGS-HOM-LONG-NAME");
    EXPECT_NE(s.find(c.call), std::string::npos) << c.height_ft << ": " << s;
    // Unlike the localizer request, radar guidance goes on after the aircraft is established and
    // ends at touchdown.
    EXPECT_EQ(atc.vectors_in_progress, 1);
  }
  flt[0].onground_all = 1;
  msc.totl_time += 30;
  const std::string s = ask("request PARGS-HOM-LONG-NAME");
  // Either of the two remarks is accepted. Phase 8 follows, the one in which the roll-out leads to
  // the ground frequency.
  EXPECT_TRUE(s == S + "good job." || s == S + "I have not done that in a while!") << s;
  EXPECT_EQ(atc.vectors_in_progress, 0);
  EXPECT_EQ(atc.plan_phase, 8);
}

}  // namespace
