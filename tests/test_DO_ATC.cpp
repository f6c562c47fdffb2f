// The controller's phrases, the runway in use, the ATIS broadcast, the
// background traffic on the frequency and the landing signal officer's
// calls.  What is said is read back from the text speakstring shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "DO_ATC.h"
#include "INITNAV.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "platform.h"

// Drives the radio and runway code in-process through global tables, then runs the whole program
// once as a child process. Most tests call rig() first, because weather, aircraft, controller and
// speech state are shared globals that one test would otherwise leave to the next. Airports and
// localizers are then appended to the world tables, wind and visibility are written straight into
// atm, and the result comes back as a filled buffer, a Choice or the sentence left in mnw. Random
// calls are made repeatable by seeding plat_srand15 before drawing. The default-world tests load
// the real navigation data in place of the hand-made fields.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

// An empty Earth world around the default region, no voice, standard air.
void rig()
{
  KL_init_constants();
  mnw.planet = 0;
  // The region corner must already stand while clear_world_tables runs. The memset of env further
  // down zeroes it again, which is why the same two values are written twice.
  env.lat_sou = 33;
  env.lon_wes = -119;
  clear_world_tables(0);
  memset(&atm, 0, sizeof atm);
  memset(&msc, 0, sizeof msc);
  memset(&env, 0, sizeof env);
  env.lat_sou = 33;
  env.lon_wes = -119;
  memset(flt, 0, sizeof flt);
  memset(&pln[0], 0, sizeof pln[0]);
  // Assigned from a fresh value instead of zeroed bytewise, so default member values, if the
  // structs have them, are restored as well.
  atc = atcstruct{};
  fpl = flightplanstruct{};
  atm.sea_press_HG = 29.92f;
  // Twenty nautical miles in metres. The simulated-air check at the end of the report test relies
  // on it when it expects "visibility 20".
  atm.vis_rep = 20 * 1852.0f;
  con.metric_press = 0;
  mnw.voice_avail = mnw.voice_on = 0;
  mnw.elapsed_time = 0;
  mnw.verbal_timeout = 0;
  mnw.verbal_string[0] = 0;
}

std::string said() { return mnw.verbal_string; }

// An airport with its runways: {number, true heading, length m}.
struct Rwy {
  const char* num;
  float hdng, len;
};
// Appends one field to the global tables and returns its index. The runways go into consecutive
// slots, so the low index is taken before the loop and the high one after it; an empty list gives
// a high index below the low one. All runways share the airport's own position, and nothing here
// checks the table sizes.
int airport(const char* id, float lat, float lon, float elev_m, std::vector<Rwy> rwys)
{
  const int a = ++apt_wrl_max;
  snprintf(apt_id[a], APT_ID_LEN, "%s", id);
  snprintf(apt_name[a], APT_NAME_LEN, "%s Field", id);
  apt_h[a] = elev_m;
  apt_lo_ind[a] = rwy_wrl_max + 1;
  for (const Rwy& r : rwys) {
    const int k = ++rwy_wrl_max;
    snprintf(rwy_numstr[k], RWY_NUM_LEN, "%s", r.num);
    rwy_hdng[k] = r.hdng;
    rwy_len[k] = r.len;
    rwy_lat[k] = lat;
    rwy_lon[k] = lon;
  }
  apt_hi_ind[a] = rwy_wrl_max;
  return a;
}

// Appends a type 4 navaid and returns its index. The course decides which runway end it serves,
// and the position decides whether it is near enough to an airport to count.
int localizer(float lat, float lon, float course)
{
  const int n = ++nav_wrl_max;
  nav_type[n] = 4;
  nav_lat[n] = lat;
  nav_lon[n] = lon;
  nav_hdng[n] = course;
  return n;
}

struct Choice {
  // The start values are ones the choice does not give: -1 is a real answer for "no localizer" and
  // a real direction is 1 or -1, so a -5 or a 0 left behind shows an output that was never
  // written.
  int rwy = -5, dir = 0, has_loc = -5, loc = -5;
};
Choice choose(int apt)
{
  Choice c;
  get_active_rway(apt, &c.rwy, &c.dir, &c.has_loc, &c.loc, 0);
  return c;
}

// ===========================================================================
// Phrases
// ===========================================================================

TEST(AtcPhrases, HeadingsRoundWrapAndSpeakZeroAs360)
{
  // Rounding goes to the nearest step, with halves going up: 185 by tens is 190, and 357 by tens
  // is 360. Values outside the circle are wrapped, so -3 becomes 357 and then 355 by fives, while
  // 362 becomes 2. A result of 0 is spoken as 360.
  struct {
    int heading, step;
    const char* want;
  } cases[] = {{0, 10, "3 6 0"}, {357, 10, "3 6 0"}, {-3, 5, "3 5 5"}, {362, 1, "0 0 2"},
               {95, 1, "0 9 5"}, {94, 5, "0 9 5"}, {274, 10, "2 7 0"}, {185, 10, "1 9 0"}};
  for (const auto& c : cases) {
    // The phrase builders append, so the buffer has to start as an empty string.
    char t[KL_STR] = "";
    app_heading_string(t, c.heading, c.step);
    EXPECT_STREQ(t, c.want) << c.heading << " step " << c.step;
  }
}

TEST(AtcPhrases, WindCalmLightAndTheShearCase)
{
  // The direction is rounded to tens, 274 becoming 270. In the alert case the variation is spread
  // to both sides, 90 - 30 = 060 and 90 + 30 = 120, and the gust is added to the steady wind, 12 +
  // 8 = 20. With a variation of 10 and a gust of 5 neither is mentioned.
  struct {
    int dir, spd, var, gust;
    const char* want;
  } cases[] = {
      {270, 0, 0, 0, "Wind calm"},
      {270, 3, 0, 0, "Wind light and variable"},
      {270, 3, 0, 1, "Wind light and variable"},
      {274, 10, 0, 0, "Wind 2 7 0 at 10"},
      {90, 12, 30, 8, "Wind shear alert. Wind 0 9 0 at 12 variable 0 6 0 to 1 2 0 gust 20"},
      {90, 12, 10, 5, "Wind 0 9 0 at 12"},
  };
  for (const auto& c : cases) {
    char t[KL_STR] = "";
    app_wind_string(t, c.dir, c.spd, c.var, c.gust);
    EXPECT_STREQ(t, c.want);
  }
}

TEST(AtcPhrases, AltimeterInInchesOrHectopascals)
{
  rig();
  char t[KL_STR] = "";
  app_altimeter(t, 30.01f);
  EXPECT_STREQ(t, "altimeter 30.01");
  // Emptied between calls, since the next altimeter phrase would otherwise be added behind the
  // last one.
  t[0] = 0;
  app_altimeter(t, 29.05f);
  EXPECT_STREQ(t, "altimeter 29.05");
  // The metric setting changes both the unit and the words: 30.01 inches is about 1016.3
  // hectopascals, spoken as the whole number 1016.
  con.metric_press = 1;
  t[0] = 0;
  app_altimeter(t, 30.01f);
  EXPECT_STREQ(t, "area QNH 1016");
}

TEST(AtcPhrases, PhoneticWordsAndTheUsersCallSign)
{
  rig();
  char w[32];
  struct {
    char c;
    const char* want;
  } words[] = {{'9', "niner"}, {'0', "zero"}, {'X', "x ray"}, {'L', "leema"},
               {'Z', "zooloo"}, {'a', ""},     {' ', ""},      {'-', ""}};
  for (const auto& c : words) {
    // Capital letters and digits have words; a lower-case letter, a blank or a hyphen yields an
    // empty string, not an untouched buffer.
    get_phonetic(c.c, w);
    EXPECT_STREQ(w, c.want) << c.c;
  }
  snprintf(atc.callsign_for_us, KL_STR, "Trainer");
  // The first character of the tail number is dropped and the rest is spelled behind the call
  // sign. A character without a word still adds its separating blank, as '-' and 'b' do here, but
  // a blank in the tail number adds nothing, so "K A" gives single spacing.
  struct {
    const char* tail;
    const char* want;
  } signs[] = {{"N12345", "Trainer one two three four five "},
               {"N", "Trainer "},
               {"D-EK A", "Trainer  echo kilo alpha "},   // '-' has no word; its blank stays
               {"GAb", "Trainer alpha  "}};
  for (const auto& c : signs) {
    snprintf(pln[0].tailnum, sizeof pln[0].tailnum, "%s", c.tail);
    // Filled on purpose: unlike the app_ functions, start_command_string replaces what the buffer
    // held.
    char t[KL_STR] = "left over";
    start_command_string(t, 1);
    EXPECT_STREQ(t, c.want) << c.tail;
  }
}

TEST(AtcPhrases, RandomCallSignSquawkAndFrequencyStayInTheirRanges)
{
  rig();
  plat_srand15(7);
  const std::vector<std::string> digits = {"zero", "one", "two", "three", "four",
                                           "five", "six", "seven", "eight", "niner"};
  for (int i = 0; i < 300; i++) {
    char t[KL_STR] = "x";
    start_command_string(t, 0);
    // Four words: two digits, a digit or letter, a letter, each with a blank.
    std::vector<std::string> parts;
    // The string ends in a blank, so splitting at each blank also stores the last word and leaves
    // nothing in cur.
    std::string s = t, cur;
    ASSERT_EQ(s.back(), ' ');
    for (char ch : s) {
      if (ch == ' ') {
        parts.push_back(cur);
        cur.clear();
      } else cur += ch;
    }
    // "x ray" is the one word with a blank inside.
    for (size_t k = 0; k + 1 < parts.size(); k++)
      if (parts[k] == "x" && parts[k + 1] == "ray") parts.erase(parts.begin() + (long)k + 1);
    ASSERT_EQ(parts.size(), 4u) << s;
    for (int k = 0; k < 2; k++) EXPECT_NE(std::find(digits.begin(), digits.end(), parts[k]), digits.end()) << s;
    // The fourth word must be a letter, whereas the third may be either and is left unchecked.
    EXPECT_EQ(std::find(digits.begin(), digits.end(), parts[3]), digits.end()) << s;

    char q[KL_STR] = "";
    app_squawk(q);
    int d[4];
    ASSERT_EQ(sscanf(q, "%d %d %d %d", &d[0], &d[1], &d[2], &d[3]), 4);
    // Squawk codes are octal, so no digit may be 8 or 9.
    for (int x : d) EXPECT_TRUE(x >= 0 && x <= 7) << q;

    char f[KL_STR] = "";
    app_random_freq(f);
    int a, b, c, h1, h2;
    ASSERT_EQ(sscanf(f, "%d %d %d point %d %d", &a, &b, &c, &h1, &h2), 5) << f;
    // The spoken digits are put back together: "1 2 4 point 3 5" gives 124 and 35. The hundredths
    // have to be a multiple of 5.
    const int mhz = a * 100 + b * 10 + c, hund = h1 * 10 + h2;
    EXPECT_TRUE(mhz >= 118 && mhz <= 134) << f;
    EXPECT_EQ(hund % 5, 0) << f;
  }
  char f[KL_STR] = "";
  app_freq(f, 124, 35);
  EXPECT_STREQ(f, "1 2 4 point 3 5");
}

// The sign of the shortest difference picks the word: 350 to 10 is +20, right, and 10 to 350 is
// -20, left. The ties are fixed too: exactly 180 degrees, 90 to 270, goes right, and no difference
// at all says left.
TEST(AtcPhrases, TurnWordFollowsTheShorterWay)
{
  rig();
  struct {
    float magpsi;
    int target;
    const char* want;
  } cases[] = {{350, 10, "turn right heading "}, {10, 350, "turn left heading "},
               {90, 270, "turn right heading "},  {90, 271, "turn left heading "},
               {90, 269, "turn right heading "},  {90, 90, "turn left heading "}};
  for (const auto& c : cases) {
    flt[0].magpsi = c.magpsi;
    char t[KL_STR] = "";
    app_turn_word(t, c.target);
    EXPECT_STREQ(t, c.want) << c.magpsi << " to " << c.target;
  }
}

TEST(AtcPhrases, AppendsNeverPassTheBuffer)
{
  char t[KL_STR];
  // Leaves room for two more characters and the terminator, so the long shear phrase has to be cut
  // off after two characters.
  memset(t, 'a', KL_STR - 3);
  t[KL_STR - 3] = 0;
  app_wind_string(t, 90, 12, 30, 8);
  EXPECT_EQ(strlen(t), (size_t)KL_STR - 1);
}

// ===========================================================================
// Runway in use
// ===========================================================================

TEST(RunwayInUse, WindPicksTheEndAndLengthOutweighsAngle)
{
  rig();
  const int a = airport("KAAA", 34, -118, 0, {{"09", 90, 2000}, {"18", 180, 3000}});
  atm.wnddir[0] = 270;
  atm.wndspd[0] = 10;
  // The wind blows straight down the far end of runway 09, since 90 + 180 = 270. That end is
  // reported as the listed runway with direction -1, and the spoken number is turned round to 27.
  const Choice c = choose(a);
  EXPECT_EQ(c.rwy, apt_lo_ind[a]);
  EXPECT_EQ(c.dir, -1);
  EXPECT_EQ(c.has_loc, 0);
  EXPECT_EQ(c.loc, -1);
  char t[KL_STR] = "";
  app_current_rway_string(t, a, 0);
  EXPECT_STREQ(t, "runway 2 7");
  // From the south the long runway wins on its listed end.
  atm.wnddir[0] = 170;
  const Choice s = choose(a);
  EXPECT_EQ(s.rwy, apt_lo_ind[a] + 1);
  EXPECT_EQ(s.dir, 1);
}

TEST(RunwayInUse, CalmWithoutALocalizerKeepsTheFirstRunway)
{
  rig();
  const int a = airport("KAAA", 34, -118, 0, {{"27", 270, 1000}, {"18", 180, 3000}});
  // The wind is straight down runway 18, yet at 5 knots the first runway stays in use on its
  // listed end. At 5.5 knots the wind counts and 18 takes over.
  atm.wnddir[0] = 180;
  atm.wndspd[0] = 5;   // 5 kt still counts as calm
  const Choice c = choose(a);
  EXPECT_EQ(c.rwy, apt_lo_ind[a]);
  EXPECT_EQ(c.dir, 1);
  EXPECT_EQ(c.has_loc, 0);
  atm.wndspd[0] = 5.5f;
  EXPECT_EQ(choose(a).rwy, apt_lo_ind[a] + 1);
}

TEST(RunwayInUse, ALocalizerWithinFiveMilesWinsAgainstTheWind)
{
  rig();
  const int a = airport("KAAA", 34, -118, 0, {{"09", 90, 2000}, {"18", 180, 3000}});
  atm.wnddir[0] = 180;
  atm.wndspd[0] = 20;
  // 6 nm away: too far to count.
  localizer(34.1f, -118, 90);
  Choice c = choose(a);
  EXPECT_EQ(c.has_loc, 0);
  EXPECT_EQ(c.rwy, apt_lo_ind[a] + 1);
  // 3 nm away, course 270: the reverse end of 09 against a south wind.
  const int near = localizer(34.05f, -118, 270);
  c = choose(a);
  EXPECT_EQ(c.has_loc, 1);
  EXPECT_EQ(c.loc, near);
  EXPECT_EQ(c.rwy, apt_lo_ind[a]);
  EXPECT_EQ(c.dir, -1);
  // In calm too; and of two the one nearest the wind direction wins.
  atm.wndspd[0] = 0;
  atm.wnddir[0] = 100;
  // Whole thousands in the heading are stripped, 1090 meaning course 90. That is 10 degrees from
  // the wind direction of 100, while the other localizer's 270 is 170 degrees away.
  const int second = localizer(34.0f, -118.02f, 1090);   // course 90, above the thousands
  c = choose(a);
  EXPECT_EQ(c.loc, second);
  EXPECT_EQ(c.rwy, apt_lo_ind[a]);
  EXPECT_EQ(c.dir, 1);
}

TEST(RunwayInUse, TaxiwaysAreNeverChosenAndDesignatorsSwapOnTheFarEnd)
{
  rig();
  // The 9000 m strip points straight into the wind and is by far the longest, yet loses because
  // its number starts with 'x'. Runway 09L is then used from its far end, where left becomes
  // right: 27R.
  const int a = airport("KAAA", 34, -118, 0, {{"xxx", 270, 9000}, {"09L", 90, 2000}, {"04C", 40, 100}});
  atm.wnddir[0] = 270;
  atm.wndspd[0] = 15;
  const Choice c = choose(a);
  EXPECT_EQ(c.rwy, apt_lo_ind[a] + 1);
  EXPECT_EQ(c.dir, -1);
  char t[KL_STR] = "";
  app_current_rway_string(t, a, 0);
  EXPECT_STREQ(t, "runway 2 7 right");
  atm.wnddir[0] = 90;
  t[0] = 0;
  app_current_rway_string(t, a, 0);
  EXPECT_STREQ(t, "runway 0 9 left");
  atm.wnddir[0] = 40;
  // Lengthened from 100 m so that 04C leads in length as well as in angle to the wind; a center
  // runway keeps its word.
  rwy_len[apt_lo_ind[a] + 2] = 5000;
  t[0] = 0;
  app_current_rway_string(t, a, 0);
  EXPECT_STREQ(t, "runway 0 4 center");
}

TEST(RunwayInUse, AnAirportOutsideTheTableLeavesTheRunwayAlone)
{
  rig();
  Choice c;
  c.rwy = 77;
  // One past the last airport and -1 are both rejected. The runway keeps the 77 passed in, but
  // direction and localizer flag are still written, as 1 and 0.
  get_active_rway(apt_wrl_max + 1, &c.rwy, &c.dir, &c.has_loc, &c.loc, 1);
  EXPECT_EQ(c.rwy, 77);
  EXPECT_EQ(c.dir, 1);
  EXPECT_EQ(c.has_loc, 0);
  get_active_rway(-1, &c.rwy, &c.dir, &c.has_loc, &c.loc, 1);
  EXPECT_EQ(c.rwy, 77);
  char t[KL_STR] = "keep";
  // An invalid airport empties the caller's text instead of leaving "keep" in place.
  get_ATIS(-1, 'A', t, 0);
  EXPECT_STREQ(t, "");
}

// ===========================================================================
// ATIS
// ===========================================================================

TEST(Atis, TheWholeBroadcastFromTheSimulatedAir)
{
  rig();
  // Cloud bases are stored above sea level and spoken above the field, so 1000 ft is added to them
  // below and must come off again. The minutes of 14:35 are dropped, giving "14 hundred", and 15.5
  // degrees at sea level comes out as 13 at the field.
  const int a = airport("KAAA", 34, -118, 1000 * 0.3048f, {{"09", 90, 2000}, {"18", 180, 3000}});
  msc.zulu_time = 14 * 3600 + 35 * 60;
  atm.cld_type[0] = 3;
  atm.base_h_MSL[0] = (1000 + 4321) * 0.3048f;
  atm.cld_type[1] = 4;
  atm.base_h_MSL[1] = (1000 + 12740) * 0.3048f;
  atm.vis_rep = 10 * 1852.0f;
  atm.temp_sea_C = 15.5f;
  atm.dewp_sea_C = 8.7f;
  atm.wnddir[0] = 274;
  atm.wndspd[0] = 10;
  atm.shrspd[0] = 0;
  atm.sea_press_HG = 30.01f;
  // Left uninitialised because get_ATIS writes the broadcast from the start of the buffer.
  char t[KL_STR];
  get_ATIS(a, 'D', t, 1);   // live weather off: the simulated air stands
  EXPECT_STREQ(t,
               "KAAA Field information delta. 14 hundred zooloo weather. Sky conditions 4300 broken "
               "12500 overcast visibility 10. Temperature 13 dewpoint 8. Wind 2 7 0 at 10, "
               "altimeter 30.01. Arriving and departing runway 2 7. Advise on initial contact you have delta.");
}

TEST(Atis, CloudBasesVisibilityAndClearSky)
{
  rig();
  const int a = airport("KAAA", 34, -118, 300, {{"09", 90, 2000}});
  // The step grows with height: 950 keeps its tens, 4321 becomes 4300 in hundreds, and from 10000
  // up the step is 500, so 10240 becomes 10000 and 12740 becomes 12500.
  struct {
    float above_ft;
    const char* want;
  } bases[] = {{950, "950"}, {4321, "4300"}, {12740, "12500"}, {1000, "1000"}, {10240, "10000"}};
  for (const auto& b : bases) {
    atm.cld_type[0] = 1;
    atm.cld_type[1] = 0;
    atm.base_h_MSL[0] = 300 + b.above_ft * 0.3048f;
    char t[KL_STR];
    get_ATIS(a, 'A', t, 0);
    EXPECT_NE(std::string(t).find(std::string("Sky conditions ") + b.want + " scattered visibility"),
              std::string::npos)
        << t;
  }
  atm.cld_type[0] = 0;
  // In metres, about 3281 ft. Visibility this low is spoken as a runway visual range in feet, here
  // in hundreds, instead of in miles.
  atm.vis_rep = 1000;
  char t[KL_STR];
  get_ATIS(a, 'A', t, 0);
  EXPECT_NE(std::string(t).find("weather. Sky clear R V R 3300. "), std::string::npos) << t;
}

// Live weather from a report file in a program folder of the test's own.
class AtisReport : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    rig();
    // The process number keeps test processes running side by side out of each other's folder.
    dir = fs::temp_directory_path() / ("av_atis_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    snprintf(app_path, sizeof app_path, "%s/", dir.c_str());
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const std::string& text) const
  {
    // Opening for output truncates the file, so each call replaces the earlier report.
    std::ofstream f(dir / "metar.skf", std::ios::binary);
    f << text;
  }
};

TEST_F(AtisReport, PrecipitationAtExactlyZeroIsSnowAboveIsRain)
{
  // A field at sea level, so the field temperature is the report's.
  const int a = airport("KSEA", 34, -118, 0, {{"09", 90, 2000}, {"18", 180, 3000}});
  apt_inreg[a] = 1;
  atm.use_realwxr = 1;
  atm.wnddir[0] = 90;
  atm.wndspd[0] = 0;
  // The report says light rain, but at 0 degrees the broadcast says snow: the temperature, not the
  // code, picks the word. Ten statute miles are about 8.7 nautical miles, spoken as 9.
  write("KSEA 121853Z 18012KT 10SM -RA OVC020 00/M01 A2992\n");
  char t[KL_STR];
  get_ATIS(a, 'B', t, 1);
  std::string s = t;
  EXPECT_NE(s.find("visibility 9, snow. Temperature 0 dewpoint -1. "), std::string::npos) << s;
  // The report's wind decides the runway: 180 at 12 takes runway 18.
  EXPECT_NE(s.find("Wind 1 8 0 at 12, altimeter 29.92. Arriving and departing runway 1 8."), std::string::npos)
      << s;
  write("KSEA 121853Z 18012KT 10SM -RA OVC020 01/M01 A2992\n");
  get_ATIS(a, 'B', t, 1);
  EXPECT_NE(std::string(t).find(", rain. Temperature 1 "), std::string::npos) << t;
  // Without the report asked for, no precipitation and the simulated air.
  get_ATIS(a, 'B', t, 0);
  // Visibility 20 and calm wind are the values in atm, so the two live broadcasts before this did
  // not write the report's weather over the simulated air.
  EXPECT_NE(std::string(t).find("visibility 20. Temperature"), std::string::npos) << t;
  EXPECT_NE(std::string(t).find("Wind calm"), std::string::npos) << t;
}

// ===========================================================================
// Landing signal officer
// ===========================================================================

class Lso : public ::testing::Test {
 protected:
  void SetUp() override
  {
    rig();
    // The deck axis used by place() is 8 degrees less than this heading, 82, which is the "0 8 2"
    // spoken in the ball call. It has to be set before place() is called.
    env.boat_psi[0] = 90;   // ship at the region's centre, the local origin
    flt[0].Alph = 8;
  }
  // The eye on a bearing from the ship of (deck axis + 180 + off) degrees,
  // at range nm and glide angle deg; the aircraft heads up the deck.
  static void place(float nm, float glide_deg, float off_deg = 0)
  {
    // At 1 nm, 3 degrees and no offset the bearing from the ship is 82 + 180 = 262, which gives x
    // about -1834 m, z about +258 m and a height of about 97 m. North is negative z, hence the
    // minus sign on the cosine.
    const float deck = env.boat_psi[0] - 8, d2r = (float)M_PI / 180;
    const float from = (deck + 180 + off_deg) * d2r, m = nm * 1852.0f;
    atc.carr_dxyz[0] = m * sinf(from);
    atc.carr_dxyz[2] = -m * cosf(from);
    atc.carr_dxyz[1] = m * tanf(glide_deg * d2r);
    flt[0].psi = deck;
  }
  static std::string check()
  {
    // Cleared first, so that an empty result means this check said nothing and not that an old
    // sentence was overlooked.
    mnw.verbal_string[0] = 0;
    LSO_respond();
    return said();
  }
};

TEST_F(Lso, BallCallOnceThenQuietInsideTheBands)
{
  place(1, 3);
  EXPECT_EQ(check(), "Call the ball, I L S 1 0 8 point 0 0, heading 0 8 2");
  EXPECT_EQ(atc.car_in_groove, 1);
  EXPECT_EQ(check(), "");
  // Leaving the groove clears the call; coming back gets a new one.
  place(6, 3);
  EXPECT_EQ(check(), "");
  EXPECT_EQ(atc.car_in_groove, 0);
  place(1, 3);
  EXPECT_EQ(check(), "Call the ball, I L S 1 0 8 point 0 0, heading 0 8 2");
}

TEST_F(Lso, OneCorrectionPerCheck)
{
  // Close in, at 0.2 nm, a bad glide angle brings a wave-off and a low angle of attack
  // "Attitude!". At 1 nm the same errors bring power calls: too high or too little alpha means
  // less, too low or too much alpha means more. A line-up error of 5 degrees is called and one of
  // 2 is not.
  struct {
    float nm, glide, off, alpha;
    const char* want;
  } cases[] = {
      {0.2f, 6.5f, 0, 8, "Wave Off!"},
      {0.2f, 1.5f, 0, 8, "Wave Off!"},
      {0.2f, 4, 0, 5, "Attitude!"},
      {0.2f, 4, 0, 14, ""},
      {1, 6.5f, 0, 8, "Power Off"},
      {1, 1.5f, 0, 14, "Power"},
      {1, 3, 0, 5, "Power Off"},
      {1, 3, 0, 13, "Power"},
      // The ship bears right of the deck axis: the aircraft is left of it.
      {1, 3, 5, 8, "Right for line up"},
      {1, 3, -5, 8, "Come left"},
      {1, 3, 2, 8, ""},
  };
  for (const auto& c : cases) {
    // Set by hand so that the ball call is already behind and a correction can be given.
    atc.car_in_groove = 1;
    place(c.nm, c.glide, c.off);
    flt[0].Alph = c.alpha;
    EXPECT_EQ(check(), c.want) << c.nm << " nm, " << c.glide << " deg, off " << c.off << ", alpha " << c.alpha;
  }
}

TEST_F(Lso, NoCorrectionsForAHelicopterOrAVectoredThrustCraft)
{
  for (int kind = 0; kind < 2; kind++) {
    // One property at a time is set. The position used would bring "Wave Off!" for an ordinary
    // aircraft, as the table of the previous test shows.
    pln[0].ac_type = kind == 0 ? 1 : 0;
    pln[0].vectEQ = kind == 1 ? 1 : 0;
    atc.car_in_groove = 1;
    place(0.2f, 6.5f);
    EXPECT_EQ(check(), "") << kind;
  }
}

TEST_F(Lso, OutsideTheGrooveOrTheRegionNothingIsSaid)
{
  // Each row breaks one limit and keeps the others: range too short or too long, glide angle too
  // low or too high, bearing off the deck axis, heading off the deck axis.
  struct {
    float nm, glide, off, heading_off;
  } out[] = {{0.05f, 3, 0, 0}, {5.5f, 3, 0, 0}, {1, 0.5f, 0, 0}, {1, 9.5f, 0, 0},
             {1, 3, 16, 0},    {1, 3, 0, 16}};
  for (const auto& c : out) {
    atc.car_in_groove = 1;
    place(c.nm, c.glide, c.off);
    flt[0].psi += c.heading_off;
    EXPECT_EQ(check(), "");
    EXPECT_EQ(atc.car_in_groove, 0);
  }
  // A ship beyond the loaded region: not a word, and the groove flag stays.
  env.boat_x[0] = 1e6f;
  place(1, 3);
  // Both ways are tried: a position that would raise the flag with the flag down, then one that
  // would drop it with the flag up. Neither may change it.
  atc.car_in_groove = 0;
  EXPECT_EQ(check(), "");
  EXPECT_EQ(atc.car_in_groove, 0);
  atc.car_in_groove = 1;
  place(6, 3);
  EXPECT_EQ(check(), "");
  EXPECT_EQ(atc.car_in_groove, 1);
}

// ===========================================================================
// Background traffic
// ===========================================================================

// Calls once a second for the given seconds; each call's text ("" silent).
std::vector<std::string> traffic(int seconds, int may_user, int may_hand, int* returned_one = nullptr)
{
  // The timeout is cleared before each call, so the previous sentence cannot hold back the next
  // one. returned_one is raised but not lowered here, so a caller that reuses it must zero it
  // first.
  std::vector<std::string> calls;
  for (int s = 0; s < seconds; s++) {
    mnw.elapsed_time = (float)s;
    mnw.verbal_timeout = 0;
    mnw.verbal_string[0] = 0;
    const int r = make_random_call(may_user, may_hand);
    if (r && returned_one) *returned_one = 1;
    calls.push_back(said());
  }
  return calls;
}

class Traffic : public ::testing::Test {
 protected:
  void SetUp() override
  {
    rig();
    snprintf(atc.callsign_for_us, KL_STR, "Trainer");
    snprintf(pln[0].tailnum, sizeof pln[0].tailnum, "N12345");
    flt[0].magpsi = 100;
    flt[0].y = 3000 * 0.3048f;
  }
};

TEST_F(Traffic, AFixedSeedGivesTheSameCallsTwice)
{
  plat_srand15(1234);
  const auto a = traffic(600, 1, 1);
  plat_srand15(1234);
  const auto b = traffic(600, 1, 1);
  EXPECT_EQ(a, b);
  plat_srand15(99);
  EXPECT_NE(traffic(600, 1, 1), a);
}

TEST_F(Traffic, NoCallWhileTheLastSentenceIsStillOn)
{
  plat_srand15(5);
  mnw.elapsed_time = 10;
  mnw.verbal_timeout = 12;
  snprintf(mnw.verbal_string, KL_STR, "still talking");
  EXPECT_EQ(make_random_call(1, 1), 0);
  EXPECT_EQ(said(), "still talking");
  // No draw was spent on it.
  plat_srand15(5);
  // The first number after the seed is noted, the seed is set again, and the blocked call is made.
  // If the next number is still that first one, the call drew nothing.
  const int first = plat_rand15();
  plat_srand15(5);
  mnw.verbal_timeout = 12;
  make_random_call(1, 1);
  EXPECT_EQ(plat_rand15(), first);
}

TEST_F(Traffic, VectorsStayClearOfTheNoseAndStopAbove20000Feet)
{
  plat_srand15(42);
  int silent = 0, vectors = 0;
  for (const std::string& s : traffic(3000, 1, 1)) {
    if (s.empty()) silent++;
    const size_t at = s.find("heading ");
    if (s.find(" vectors around a ") == std::string::npos || at == std::string::npos) continue;
    vectors++;
    int h1, h2, h3;
    ASSERT_EQ(sscanf(s.c_str() + at, "heading %d %d %d", &h1, &h2, &h3), 3) << s;
    // Signed difference from the user's heading of 100, in the range -180 to 179. Heading 070
    // gives (70 - 100 + 540) % 360 - 180 = -30, left of the nose, so "turn right" would be the
    // wrong word for it.
    const int off = ((h1 * 100 + h2 * 10 + h3) - 100 + 540) % 360 - 180;
    EXPECT_GE(std::abs(off), 20) << s;
    EXPECT_LE(std::abs(off), 50) << s;
    EXPECT_EQ(s.find(off > 0 ? "turn left" : "turn right"), std::string::npos) << s;
  }
  EXPECT_EQ(silent, 0);
  EXPECT_GT(vectors, 800);

  // Exactly 20000 ft already counts as too high. The kinds that gave vectors below now stay
  // silent, and three in eight of 3000 calls is 1125, so 975 to 1275 is a wide margin for chance.
  flt[0].y = 20000 * 0.3048f;
  silent = 0;
  for (const std::string& s : traffic(3000, 1, 1)) {
    if (s.empty()) silent++;
    EXPECT_EQ(s.find("vectors"), std::string::npos) << s;
  }
  // Three of the eight kinds are silent.
  EXPECT_GT(silent, 3000 * 3 / 8 - 150);
  EXPECT_LT(silent, 3000 * 3 / 8 + 150);
}

TEST_F(Traffic, OnlyCallsThatMayAddressTheUserDoSo)
{
  plat_srand15(8);
  int one = 0;
  // With both permissions off the user's call sign must not turn up, the return value stays 0 and
  // no frequency change is left pending.
  for (const std::string& s : traffic(3000, 0, 0, &one)) EXPECT_EQ(s.find("Trainer"), std::string::npos) << s;
  EXPECT_EQ(one, 0);
  EXPECT_EQ(atc.waiting_new_frq, 0);

  // Vectors may still address the user while hand-offs may not.
  one = 0;
  int handed = 0;
  // A hand-off is told by its "contact center" wording, since vectors may also carry the user's
  // call sign in this run.
  for (const std::string& s : traffic(3000, 1, 0, &one))
    if (s.find("Trainer one two three four five contact center") != std::string::npos) handed++;
  EXPECT_EQ(one, 1);
  EXPECT_EQ(handed, 0);
  EXPECT_EQ(atc.waiting_new_frq, 0);

  one = 0;
  for (const std::string& s : traffic(3000, 1, 1, &one))
    if (s.find("Trainer one two three four five contact center on ") == 0) handed++;
  EXPECT_GT(handed, 0);
  // Handing the user over also records that a change to the new frequency is awaited.
  EXPECT_EQ(atc.waiting_new_frq, 1);
}

TEST_F(Traffic, AircraftKindsFollowTheAltitude)
{
  plat_srand15(3);
  std::vector<std::string> low, high;
  for (int i = 0; i < 2000; i++) {
    char t[KL_STR] = "";
    // The two heights sit on either side of the 10000 ft limit. With 2000 draws each, a kind
    // allowed at that height is very unlikely to be missed.
    app_rand_plane(t, 9999);
    low.push_back(t);
    t[0] = 0;
    app_rand_plane(t, 10000);
    high.push_back(t);
  }
  auto has = [](const std::vector<std::string>& v, const char* k) {
    return std::find(v.begin(), v.end(), k) != v.end();
  };
  EXPECT_TRUE(has(low, "light trainer"));
  EXPECT_TRUE(has(low, "pusher turboprop"));
  EXPECT_FALSE(has(low, "light business jet"));
  EXPECT_TRUE(has(high, "light training twin"));
  EXPECT_TRUE(has(high, "wide-body airliner"));
  EXPECT_FALSE(has(high, "composite racer"));
}

}  // namespace

namespace {

// ===========================================================================
// The default world
// ===========================================================================

class DefaultWorldRunways : public ::testing::Test {
 protected:
  fs::path dir;
  FILE* saved = nullptr;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("av_atc_world_" + std::to_string(getpid()));
    fs::create_directories(dir / "Custom Scenery");
    // The global log stream is swapped for a file of this test before the navigation data is read,
    // and TearDown closes that file before putting the old stream back.
    saved = xer;
    xer = fopen((dir / "Error.out").c_str(), "w");
    rig();
    snprintf(ear_path, KL_STR, "%sResources/Earth nav data/", AV_DATA_DIR);
    snprintf(mar_path, KL_STR, "%sResources/Mars nav data/", AV_DATA_DIR);
    // Points at an empty folder, so the airports come from the default data alone.
    snprintf(cus_path, KL_STR, "%s/Custom Scenery/", dir.c_str());
    inf_use = 0;
    read_aptnavfix_dat();
  }
  void TearDown() override
  {
    fclose(xer);
    xer = saved;
    fs::remove_all(dir);
  }
};

TEST_F(DefaultWorldRunways, EveryAirportGetsOneOfItsRunwaysIntoTheWind)
{
  ASSERT_GT(apt_wrl_max, 10);
  int checked = 0, by_loc = 0;
  for (int a = 0; a <= apt_wrl_max; a++) {
    // A field without runways has a high index below its low one, and there is nothing to choose.
    if (apt_hi_ind[a] < apt_lo_ind[a]) continue;
    for (int w = 0; w < 360; w += 30) {
      atm.wnddir[0] = (float)w;
      // Above the 5 knot calm limit, so the wind really decides.
      atm.wndspd[0] = 10;
      const Choice c = choose(a);
      ASSERT_GE(c.rwy, apt_lo_ind[a]) << apt_id[a];
      ASSERT_LE(c.rwy, apt_hi_ind[a]) << apt_id[a];
      ASSERT_TRUE(c.dir == 1 || c.dir == -1) << apt_id[a];
      checked++;
      // A localizer may win against the wind, so the angle test below does not apply to it.
      if (c.has_loc) {
        by_loc++;
        continue;
      }
      // An end within 90 degrees of the wind is chosen whenever one exists.
      bool exists = false;
      for (int r = apt_lo_ind[a]; r <= apt_hi_ind[a]; r++)
        if (rwy_numstr[r][0] != 'x') exists = true;
      if (!exists) continue;
      const float end = rwy_hdng[c.rwy] + (c.dir == 1 ? 0 : 180);
      // The difference is folded to 0 to 180: wind 350 against an end of 10 gives 340 and then 20.
      // As a runway's two ends are opposite, one of them is at most 90 degrees from any wind.
      float d = fmodf(fabsf((float)w - end), 360);
      if (d > 180) d = 360 - d;
      EXPECT_LE(d, 90) << apt_id[a] << " wind " << w << " runway " << rwy_numstr[c.rwy] << " dir " << c.dir;
    }
  }
  EXPECT_GT(checked, 100);
  EXPECT_GT(by_loc, 0) << "the default world's ILS serves one field";
}

// A minute of the simulator: the traffic flies the runway in use and
// nothing raises an alert.
TEST(AtcProgram, AMinuteWithTheTrafficOnTheRunwayInUseRaisesNoAlert)
{
  const fs::path d = fs::temp_directory_path() / ("av_atc_run_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  // The data folder is the test's own, with links to the shipped subfolders, so Error.out is
  // written here and not among the shipped data.
  fs::create_directories(data);
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), data / e.path().filename());
  fs::create_directories(prefs);
  // 3000 frames of 0.02 s make the 60 simulated seconds.
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" + prefs.string() +
                          "' --frames 3000 --fixed-dt 0.02 --window 256x192 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  // Fails when the shell running the program was ended by a signal, in which case there would be
  // no exit status to read.
  ASSERT_TRUE(WIFEXITED(rc));
  std::ifstream f(data / "Error.out", std::ios::binary);
  const std::string errors((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(WEXITSTATUS(rc), 0) << errors;
  // Past the graphics report only the first start's language question,
  // which has no text, may stand: any alert would leave its lines.
  const size_t report_end = errors.find("num_tex_units");
  ASSERT_NE(report_end, std::string::npos) << errors;
  const size_t after = errors.find('\n', report_end);
  const std::string rest = after == std::string::npos ? "" : errors.substr(after);
  EXPECT_EQ(rest.find_first_not_of('\n'), std::string::npos) << rest;
  fs::remove_all(d);
}

}  // namespace
