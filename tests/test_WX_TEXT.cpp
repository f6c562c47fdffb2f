// The briefing's words: the weather sentence phrase by phrase from chosen
// report values, the introduction with its time en route and departure
// time, sentences built from real reports in a "metar.skf", and the random
// lead-ins over many seeds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "WX_MAIN.h"
#include "platform.h"
#include "test_support.h"

// Checks the text of the spoken weather briefing against expected phrases. The fixture gives each
// test an empty folder as app_path, a cleared state and three airports. A test then takes one of
// two paths: it writes values straight into the global brief_wx and has describe_weather word
// them, or it writes a metar.skf and lets build_briefing or describe_METAR read it and fill the
// paragraphs. Because brief_wx, wxd and pln[0] are shared globals, values must be set before the
// call that words them and reset between cases. The three functions at the top only pass the
// application hooks on to the wx_ functions.
void APPLICATION_update() { wx_update(); }
void APPLICATION_handlekey(int modifier, int code) { wx_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { wx_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

// One row of test data; positions are in degrees, with west longitudes negative.
struct airport { const char* id; const char* name; float lat, lon; };

// Fills the world tables with one runway per airport, as the reader would.
void set_airports(const std::vector<airport>& list)
{
  // Both counters hold the highest index in use, not a count, so -1 means empty and the increments
  // below hand out index 0 first.
  apt_wrl_max = rwy_wrl_max = -1;
  for (const airport& a : list) {
    const int i = ++apt_wrl_max, r = ++rwy_wrl_max;
    snprintf(apt_id[i], APT_ID_LEN, "%s", a.id);
    snprintf(apt_name[i], APT_NAME_LEN, "%s", a.name);
    apt_h[i] = 0;
    // The low and high runway indexes are the same, which gives the airport a range of exactly one
    // runway; that runway's position is the only one stored for it.
    apt_lo_ind[i] = apt_hi_ind[i] = r;
    apt_inreg[i] = 1;
    rwy_lat[r] = a.lat;
    rwy_lon[r] = a.lon;
  }
}

// Fixture for the briefing tests. Airport indexes follow the order of the list in SetUp, so
// dep_apt and dst_apt values of 0, 1 and 2 mean Alpha, Bravo and Charlie Field.
class BriefingText : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    KL_init_constants();
    // The process id keeps test processes running at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("wx_text_" + std::to_string(getpid()));
    // A folder left by an earlier run with the same process id could still hold a metar.skf, and
    // the tests that expect no report would then find one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The path ends in a slash, so a file name can be appended to it directly.
    snprintf(app_path, sizeof app_path, "%s/", dir.string().c_str());
    wx_clear_state();
    memset(&pln[0], 0, sizeof pln[0]);
    // Bravo Field lies one degree north of Alpha Field and Charlie Field two degrees east of it.
    // These round distances make the nearest station and the time en route easy to work out by
    // hand.
    set_airports({{"KAAA", "Alpha Field", 34.0f, -117.0f}, {"KBBB", "Bravo Field", 35.0f, -117.0f},
                  {"KCCC", "Charlie Field", 34.0f, -115.0f}});
  }
  void TearDown() override { fs::remove_all(dir); }

  // The sentence for the current report values.
  std::string sentence()
  {
    char para[WX_PARA] = "";
    describe_weather(para, "Alpha Field");
    return para;
  }
};

// A clear, calm report of good visibility that each case below changes.
void plain_report()
{
  // Zeroing leaves no cloud layers, no precipitation, no gust and a time of 0. The time of 0
  // matters: the sentence then has no "at ... zulu", so the wind cases can look for a stray " at
  // ".
  memset(&brief_wx, 0, sizeof brief_wx);
  // Visibility is held in metres, while the cases think in nautical miles.
  brief_wx.visibility = 10 * con.nmtomtrs;
  brief_wx.wind_dir = 270;
  brief_wx.wind_speed = 10;
  brief_wx.temperature = 15;
  brief_wx.dewpoint = 5;
  brief_wx.pressure = 29.92f;
  // The flags say which groups the report contained. A case clears one flag and leaves the value
  // in place, which shows that the flag, not the value, decides between a reading and "not
  // reported".
  brief_wx.given = METAR_GIVEN_TIME | METAR_GIVEN_WIND | METAR_GIVEN_VIS | METAR_GIVEN_CLOUDS | METAR_GIVEN_TEMP |
                   METAR_GIVEN_PRESS;
}

TEST_F(BriefingText, PhrasesOfTheWeatherSentence)
{
  struct row {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing and change only the
    // global brief_wx.
    void (*set)();
    std::vector<const char*> has, lacks;
  };
  // The rows pin down the rounding. Cloud bases go to the nearest hundred feet (12345 gives 12300)
  // and wind direction to the nearest ten degrees (273 gives 270, 355 gives 360). Wind speed and
  // temperature drop their fraction (25.9 gives 25, -3.7 gives -3). Pressure is rounded to
  // hundredths (30.015 gives 3002). A time is printed as a number without leading zeros, so 420
  // seconds reads 7. The gust field is the excess over the wind: 12 and 6 read "12 gust 18".
  const std::vector<row> rows = {
      {"14:05", [] { brief_wx.time = 14 * 3600 + 5 * 60 + 30; }, {"at 1405 zulu, Alpha Field"}, {}},
      {"00:07", [] { brief_wx.time = 7 * 60; }, {"at 7 zulu, Alpha Field"}, {"at 07"}},
      {"no time", [] { brief_wx.time = 0; }, {}, {"zulu"}},
      {"clear", [] {}, {"Alpha Field is reporting clear skies, visibility 10 miles. "}, {}},
      {"two layers", [] {
         // Layers are spoken in slot order. Type 2 reads as scattered, 3 as broken and 4 as
         // overcast.
         brief_wx.cloud_type[0] = 2, brief_wx.cloud_base[0] = 3000 * con.fttomtrs;
         brief_wx.cloud_type[1] = 4, brief_wx.cloud_base[1] = 12345 * con.fttomtrs;
       }, {" is reporting skies 3000 scattered, 12300 overcast, visibility"}, {"clear"}},
      {"broken second only", [] {
         // Slot 0 stays empty here, so an empty first slot must neither end the list nor make the
         // sky clear. The base of 850 feet rounds up to 900.
         brief_wx.cloud_type[1] = 3, brief_wx.cloud_base[1] = 850 * con.fttomtrs;
       }, {" is reporting skies 900 broken, visibility"}, {}},
      {"cover code 1", [] {
         // Type 1 shares the word "scattered" with type 2.
         brief_wx.cloud_type[0] = 1, brief_wx.cloud_base[0] = 2000 * con.fttomtrs;
       }, {" is reporting skies 2000 scattered, visibility"}, {}},
      {"clouds not given", [] { brief_wx.given &= ~METAR_GIVEN_CLOUDS; },
       {"Alpha Field has skies not reported, visibility 10 miles. "}, {"clear"}},
      {"quarter mile", [] { brief_wx.visibility = 0.25f * con.nmtomtrs; }, {"visibility only one-quarter mile in haze. "}, {}},
      {"half mile", [] { brief_wx.visibility = 0.5f * con.nmtomtrs; }, {"visibility about a half-mile"}, {}},
      {"three quarters", [] { brief_wx.visibility = 0.7f * con.nmtomtrs; }, {"visibility three-quarters"}, {}},
      {"one mile", [] { brief_wx.visibility = 1.0f * con.nmtomtrs; }, {"visibility one mile"}, {}},
      {"1.1 miles", [] { brief_wx.visibility = 1.1001f * con.nmtomtrs; }, {"visibility 1 miles in haze. "}, {}},
      {"six and a half", [] { brief_wx.visibility = 6.5f * con.nmtomtrs; }, {"visibility 7 miles in haze. "}, {}},
      {"not reported", [] { brief_wx.given &= ~METAR_GIVEN_VIS; brief_wx.precip_class = 1; brief_wx.precip_level = 3; },
       {"clear skies, visibility not reported. "}, {"rain", "snow", "haze", "miles"}},
      {"reported as nil", [] { brief_wx.visibility = 0; }, {"visibility only one-quarter mile in haze. "}, {}},
      {"light rain", [] { brief_wx.precip_class = 1, brief_wx.precip_level = 1, brief_wx.temperature = 0.5f; },
       {"visibility 10 miles in light rain. "}, {}},
      {"heavy snow at 0 C", [] { brief_wx.precip_class = 1, brief_wx.precip_level = 3, brief_wx.temperature = 0; },
       {"visibility 10 miles in heavy snow. "}, {"rain"}},
      {"rain of no intensity", [] { brief_wx.precip_class = 1, brief_wx.precip_level = 0; },
       {"visibility 10 miles in rain. "}, {}},
      {"rain without a temperature", [] {
         // Rain and snow are told apart by temperature: 0.5 C gives rain and 0 C gives snow. With
         // the temperature flag cleared neither word may be used, although the 15 degrees from
         // plain_report are still in the field.
         brief_wx.precip_class = 1, brief_wx.precip_level = 2, brief_wx.given &= ~METAR_GIVEN_TEMP;
       }, {"visibility 10 miles in moderate precipitation. "}, {"rain", "snow"}},
      {"light storms", [] { brief_wx.precip_class = 2, brief_wx.precip_level = 1; },
       {"visibility 10 miles in light thunderstorms. "}, {}},
      {"severe storms", [] { brief_wx.precip_class = 2, brief_wx.precip_level = 3; },
       {"visibility 10 miles in severe thunderstorms. "}, {}},
      {"storms", [] { brief_wx.precip_class = 2, brief_wx.precip_level = 2; },
       {"visibility 10 miles in thunderstorms. "}, {}},
      {"cold", [] { brief_wx.temperature = -3.7f, brief_wx.dewpoint = -9.2f; },
       {"Temperature -3 C, dewpoint -9 C. "}, {}},
      {"temperature not given", [] { brief_wx.given &= ~METAR_GIVEN_TEMP; },
       {"Temperature and dewpoint not reported. "}, {" C, ", "Temperature 0", "Temperature 15"}},
      {"light wind", [] { brief_wx.wind_dir = 270, brief_wx.wind_speed = 4; }, {"Wind light and variable, barometric"}, {}},
      {"calm", [] { brief_wx.wind_dir = 90, brief_wx.wind_speed = 1.5f; }, {"Wind calm, barometric"}, {}},
      {"gusts", [] { brief_wx.wind_dir = 273, brief_wx.wind_speed = 12, brief_wx.gust = 6; },
       {"Wind 270 at 12 gust 18, barometric"}, {}},
      {"wind rounds up", [] { brief_wx.wind_dir = 355, brief_wx.wind_speed = 25.9f; }, {"Wind 360 at 25, "}, {"gust"}},
      {"wind unknown", [] { brief_wx.wind_dir = -1, brief_wx.wind_speed = 10; }, {"Wind not reported, barometric"}, {" at "}},
      {"wind not given", [] { brief_wx.given &= ~METAR_GIVEN_WIND; }, {"Wind not reported, barometric"}, {" at ", "calm"}},
      {"pressure", [] { brief_wx.pressure = 30.015f; }, {"barometric pressure 3002. "}, {}},
      {"no pressure", [] { brief_wx.pressure = 0; }, {"barometric pressure not reported."}, {}},
      {"pressure not given", [] { brief_wx.given &= ~METAR_GIVEN_PRESS; }, {"barometric pressure not reported."}, {"2992"}},
      {"time not given", [] { brief_wx.time = 3600; brief_wx.given &= ~METAR_GIVEN_TIME; }, {}, {"zulu"}},
  };
  for (const row& r : rows) {
    // Each row starts from the same report, since brief_wx is global and would otherwise carry the
    // previous row's changes.
    plain_report();
    r.set();
    // A fixed seed gives the same random lead-ins on each run, so a failing row fails again with
    // the same text.
    plat_srand15(1);
    const std::string s = sentence();
    for (const char* h : r.has) EXPECT_NE(s.find(h), std::string::npos) << r.what << ": " << s;
    for (const char* l : r.lacks) EXPECT_EQ(s.find(l), std::string::npos) << r.what << ": " << s;
  }
}

TEST_F(BriefingText, DepartureTimeIsAClockTime)
{
  // The clock value is hours times 100 plus minutes, half an hour after the given seconds of the
  // day. 13:45 gives 1415, a time of 0 gives 30, and 23:45:59 loses its seconds and wraps past
  // midnight to 15.
  struct { float sec; int clock; } rows[] = {
      {13 * 3600 + 45 * 60, 1415}, {0, 30}, {23 * 3600 + 45 * 60 + 59, 15}, {10 * 3600 + 30 * 60, 1100},
      {9 * 3600 + 5 * 60, 935},
  };
  for (auto r : rows) EXPECT_EQ(wx_departure_clock(r.sec), r.clock) << r.sec;
}

TEST_F(BriefingText, CruiseSpeedByEngineType)
{
  // With Vno at 120 the expected speeds are fixed shares of it: 0.825 for types 0 and 1 (99),
  // 1.125 for type 2 (135), 0.75 for types 3 and 8 (90), and 1.5 for types 4 and 5 (180).
  struct { int type; float kts; } rows[] = {{0, 99}, {1, 99}, {2, 135}, {3, 90}, {4, 180}, {5, 180}, {8, 90}};
  pln[0].Vno = 120;
  for (auto r : rows) {
    pln[0].en_type[0] = r.type;
    pln[0].en_type[1] = 2;   // only the first engine counts
    wx_cruise_estimate();
    EXPECT_NEAR(wxd.cruise_kts, r.kts, 1e-3) << r.type;
  }
}

// Compares the whole introduction once, then only the parts that change. The folder has no
// metar.skf, so the report time counts as 0 and departure becomes 30 zulu. The time en route is
// one degree, or 60 nautical miles, at 99 knots plus 0.6 hours: 0.61 + 0.6 = 1.21, spoken as 1.2.
TEST_F(BriefingText, IntroductionForACub)
{
  set_airports({{"KAAA", "A", 34.0f, -117.0f}, {"KBBB", "B", 35.0f, -117.0f}});
  snprintf(pln[0].tailnum, sizeof pln[0].tailnum, "N123AB");
  // The last four characters of the file name are cut off, which turns "Cub.acf" into "Cub".
  snprintf(wxd.acf_name, sizeof wxd.acf_name, "Cub.acf");
  pln[0].Vno = 120;
  pln[0].en_type[0] = 0;
  wx_cruise_estimate();
  wxd.dep_apt = 0;
  wxd.dst_apt = 1;
  build_briefing();
  EXPECT_STREQ(wxd.para_intro,
               "Hello, this is N123AB, a Cub, planning a flight from A to B. Estimated time of "
               "departure will be 30 zulu, estimating 1.2 hours enroute at 5000 feet, and "
               "requesting a standard.");

  // No useful cruise speed: no time en route.  Tenths that round up to a
  // whole hour carry into the hours.
  wxd.cruise_kts = 1;
  // The altitude loses its fraction instead of being rounded, so 12500.9 is spoken as 12500.
  wxd.plan_alt = 12500.9f;
  build_briefing();
  EXPECT_NE(std::string(wxd.para_intro).find(" zulu, at 12500 feet, and requesting a standard."),
            std::string::npos) << wxd.para_intro;
  wxd.cruise_kts = 60;   // 1.0 deg -> 1.0 h + 0.6 = 1.6 h; 0.96 deg -> 1.56 h
  build_briefing();
  EXPECT_NE(std::string(wxd.para_intro).find("estimating 1.6 hours"), std::string::npos) << wxd.para_intro;
  // This leg runs east, and its 1.4 degrees of longitude count as 60 nautical miles each, with no
  // shrinking for latitude: 84 miles at 60 knots is 1.4 hours, plus 0.6 makes 2.0.
  set_airports({{"KAAA", "A", 34.0f, -117.0f}, {"KBBB", "B", 34.0f, -115.6f}});
  build_briefing();   // 1.4 deg -> 2.0 h
  EXPECT_NE(std::string(wxd.para_intro).find("estimating 2.0 hours"), std::string::npos) << wxd.para_intro;
  set_airports({{"KAAA", "A", 34.0f, -117.0f}, {"KBBB", "B", 34.0f, -115.636f}});
  build_briefing();   // 1.364 deg -> 1.964 h: "2.0", never "1.10"
  EXPECT_NE(std::string(wxd.para_intro).find("estimating 2.0 hours"), std::string::npos) << wxd.para_intro;

  // An aircraft name of four characters or fewer leaves nothing.
  snprintf(wxd.acf_name, sizeof wxd.acf_name, ".acf");
  build_briefing();
  EXPECT_NE(std::string(wxd.para_intro).find("this is N123AB, a , planning"), std::string::npos);
}

// Without a report to read (the weather file missing, empty, noise or cut
// inside its only report) every sentence names the chosen airport (the
// middle of the route the destination) and says it has no report: no
// weather is made up from values nobody reported.  The screen is told by
// an alert naming the file.
TEST_F(BriefingText, NoReportsNameTheChosenAirports)
{
  std::string random(2000, 0);
  noise(random.data(), random.size(), 11);
  // A null pointer means no file at all, while an empty string means a file of zero length. The
  // random entry points into the string above, which must therefore stay unchanged while the cases
  // run.
  const struct { const char* what; const char* bytes; } cases[] = {
      {"missing", nullptr},
      {"zero length", ""},
      {"random bytes", random.c_str()},
      {"cut short", "KAAA 1613"},
  };
  // The alert's lines, as a run logs them.
  FILE* keep_xer = xer;
  // Alerts are also written to the stream xer, so pointing it at a file in the test folder makes
  // their text readable.
  xer = fopen((dir / "Error.out").c_str(), "w");
  ASSERT_NE(xer, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous case's file; without this a case that writes none would read the old
    // one.
    fs::remove(dir / "metar.skf");
    if (c.bytes) spit(dir / "metar.skf", c.bytes);
    brief_wx.cloud_type[0] = 4;   // a value left from elsewhere tells nothing
    // Neither end of the route is airport 0, so a sentence that fell back on the first airport
    // would show the wrong name.
    wxd.dep_apt = 2;
    wxd.dst_apt = 1;
    // The log grows over all the cases. Remembering its length here limits the check below to what
    // this case added, so an earlier alert can't satisfy it.
    const long before = ftell(xer);
    build_briefing();
    const std::string dep = wxd.para_dep, mid = wxd.para_enroute, dst = wxd.para_dest;
    for (const std::string& s : {dep, mid, dst}) {
      EXPECT_NE(s.find(" has no weather report to give: the weather file is missing, damaged, or "
                       "holds no report near it. "), std::string::npos) << s;
      EXPECT_EQ(s.find("reporting"), std::string::npos) << s;
      EXPECT_EQ(s.find("Temperature"), std::string::npos) << s;
    }
    EXPECT_NE(dep.find("Charlie Field has no"), std::string::npos) << dep;
    EXPECT_NE(mid.find("Bravo Field has no"), std::string::npos) << mid;
    EXPECT_NE(dst.find("Bravo Field has no"), std::string::npos) << dst;
    // The log is read back through a separate open of the file, so buffered text must be written
    // out first.
    fflush(xer);
    const std::string said = slurp(dir / "Error.out").substr(before);
    EXPECT_NE(said.find("I found no weather report to brief from in this weather file!\n" +
                        (dir / "metar.skf").string()), std::string::npos) << said;
  }
  fclose(xer);
  // The global stream has to be put back, because the one opened here is now closed.
  xer = keep_xer;
  EXPECT_NE(std::string(wxd.para_intro).find("from Charlie Field to Bravo Field."), std::string::npos);
}

// Real reports: the departure's time leads its sentence and sets the
// departure time; each sentence names the station nearest its point.
TEST_F(BriefingText, SentencesFromTheReportFile)
{
  // Statute miles in the file come out as rounded nautical miles: 3SM is about 2.6 and reads 3.
  // The gust group gives the full speed, 21 over a wind of 15, and is spoken as 21 again. The
  // three reports differ in each value that is checked, so a sentence built from the wrong station
  // is caught.
  spit(dir / "metar.skf",
       "KAAA 161345Z 27315G21KT 3SM -RA SCT030 BKN050 12/08 A2992\n"
       "KBBB 161350Z 09004KT 10SM SKC 20/10 A3001\n"
       "KCCC 161355Z 18008KT 1/4SM FG OVC002 05/05 A2980\n");
  wxd.dep_apt = 0;
  wxd.dst_apt = 1;
  build_briefing();
  const std::string dep = wxd.para_dep, mid = wxd.para_enroute, dst = wxd.para_dest;
  EXPECT_NE(dep.find("at 1345 zulu, Alpha Field is reporting skies 3000 scattered, 5000 broken, "
                     "visibility 3 miles in light rain. "), std::string::npos) << dep;
  EXPECT_NE(dep.find("Temperature 12 C, dewpoint 8 C. "), std::string::npos) << dep;
  EXPECT_NE(dep.find("Wind 270 at 15 gust 21, barometric pressure 2992. "), std::string::npos) << dep;
  // The middle of the route (34.5, -117) is as near to both; the earlier line wins.
  EXPECT_NE(mid.find("at 1345 zulu, Alpha Field"), std::string::npos) << mid;
  // Ten statute miles are 8.7 nautical miles.
  EXPECT_NE(dst.find("at 1350 zulu, Bravo Field is reporting clear skies, visibility 9 miles. "),
            std::string::npos) << dst;
  EXPECT_NE(dst.find("Wind light and variable, barometric pressure 3001. "), std::string::npos) << dst;
  // Departure is half an hour after the departure station's report: 1345 gives 1415, and for
  // Charlie Field below 1355 gives 1425.
  EXPECT_NE(std::string(wxd.para_intro).find("Estimated time of departure will be 1415 zulu, "),
            std::string::npos) << wxd.para_intro;

  wxd.dep_apt = 2;
  // Only the departure changed, yet the whole briefing is rebuilt, and the departure time in the
  // introduction must move with the new station.
  build_briefing();
  EXPECT_NE(std::string(wxd.para_dep).find("at 1355 zulu, Charlie Field is reporting skies 200 overcast, "
                                           "visibility only one-quarter mile in haze. "),
            std::string::npos) << wxd.para_dep;
  EXPECT_NE(std::string(wxd.para_intro).find("departure will be 1425 zulu"), std::string::npos);
}

// Each sentence describes its own station's report only: a report that
// lacks a group (or whose group is refused, or that is cut inside it), read
// right after another station's full report, says "not reported" for that
// group and never shows the other station's value.
TEST_F(BriefingText, AGroupAReportLacksIsNotReportedNeverAnotherStations)
{
  // Alpha Field's full report, every value of it unlike Bravo Field's.
  const std::string alpha = "KAAA 161345Z 13017KT 4SM BKN007 OVC013 31/22 A2963\n";
  // The phrase in says must appear in the second sentence, and no entry of never may. The latter
  // are mostly Alpha Field's values as they would be spoken, plus the refused values themselves.
  struct row {
    const char* what;
    const char* bravo;
    const char* says;                       // in Bravo Field's sentence
    std::vector<const char*> never;         // Alpha Field's values
  };
  // Some forbidden texts are worked out from bad input. In 999999Z the hour and minute are both
  // 99, and 99 hours plus 99 minutes is 100 hours 39 minutes, which would read 10039. Alpha
  // Field's 4SM is about 3.5 nautical miles and would read "3 miles". A wind of 300 knots, a
  // temperature of 75 or a pressure of 50.18 is refused, and the whole group then counts as not
  // given.
  const std::vector<row> rows = {
      {"no time", "KBBB 04006KT 10SM FEW040 09/M02 A3018", "Bravo Field is reporting skies 4000 scattered, ",
       {"zulu", "1345"}},
      {"time outside the day", "KBBB 999999Z 04006KT 10SM FEW040 09/M02 A3018",
       "Bravo Field is reporting skies 4000 scattered, ",
       {"zulu", "1345", "10039"}},
      {"no wind", "KBBB 161350Z 10SM FEW040 09/M02 A3018", "Wind not reported, ", {"Wind 130", " at 17"}},
      {"wind refused", "KBBB 161350Z 040300KT 10SM FEW040 09/M02 A3018", "Wind not reported, ",
       {"Wind 130", " at 17", " at 300"}},
      {"no visibility", "KBBB 161350Z 04006KT FEW040 09/M02 A3018", "visibility not reported. ", {"3 miles"}},
      {"no clouds", "KBBB 161350Z 04006KT 10SM 09/M02 A3018", "Bravo Field has skies not reported, ",
       {"700 broken", "1300 overcast", "clear"}},
      {"no temperature", "KBBB 161350Z 04006KT 10SM FEW040 A3018", "Temperature and dewpoint not reported. ",
       {"Temperature 31", "dewpoint 22", "Temperature 0"}},
      {"temperature refused", "KBBB 161350Z 04006KT 10SM FEW040 75/M02 A3018",
       "Temperature and dewpoint not reported. ", {"Temperature 31", "dewpoint 22", "Temperature 75"}},
      {"no pressure", "KBBB 161350Z 04006KT 10SM FEW040 09/M02", "barometric pressure not reported.", {"2963"}},
      {"pressure refused", "KBBB 161350Z 04006KT 10SM FEW040 09/M02 A5018", "barometric pressure not reported.",
       {"2963", "5018"}},
      {"cut in the temperature", "KBBB 161350Z 04006KT 10SM FEW040 09/", "Temperature and dewpoint not reported. ",
       {"Temperature 31", "dewpoint 22", "2963"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    spit(dir / "metar.skf", alpha + r.bravo + "\n");
    char first[WX_PARA] = "", second[WX_PARA] = "";
    // The order is the point of the test: Alpha Field's full report is read first, so that values
    // left in the shared report would surface in Bravo Field's sentence.
    describe_METAR(34.0f, -117.0f, first, 0);
    describe_METAR(35.0f, -117.0f, second, 1);
    // Alpha Field's own sentence has all of its values.
    for (const char* v : {"at 1345 zulu, Alpha Field is reporting skies 700 broken, 1300 overcast, visibility 3 miles",
                          "Temperature 31 C, dewpoint 22 C. ", "Wind 130 at 17, ", "barometric pressure 2963. "})
      EXPECT_NE(std::string(first).find(v), std::string::npos) << first;
    const std::string s = second;
    EXPECT_NE(s.find("Bravo Field"), std::string::npos) << s;
    EXPECT_NE(s.find(r.says), std::string::npos) << s;
    for (const char* v : r.never) EXPECT_EQ(s.find(v), std::string::npos) << v << " in: " << s;
  }
}

// Over many seeds every lead-in comes from its table, all of each table
// come up, the temperature and wind lead-ins share their draw, and every
// paragraph ends as it should.
TEST_F(BriefingText, LeadInsStayInTheirTables)
{
  // These lists repeat the spoken text letter for letter, odd wording included; a change to a
  // phrase in the program needs the same change here.
  const std::vector<std::string> dep = {"OK then, for your departure, ", "All right, for your departure, ",
      "OK, for your departure airport, ", "Let's see, for your departure area, ",
      "Stand by, for your departure, ", "Well, for your departure region, "};
  const std::vector<std::string> mid = {"Enroute, ", "On the way, ", "Enroute lets look look at this one, ",
      "On the way there we have, ", "Enroute let's look at this one... ", "Lemme also give you this one... "};
  const std::vector<std::string> dst = {"For your destination, ah, ", "For your destination, hmmm, ",
      "For your destination, let's see what I can find here, ",
      "For your destination, let's see what we've got here, ", "For your destination, hold on, ",
      "For your destination, well, "};
  // Entry n of this list belongs with entry n of the wind list below, so the two must keep the
  // same length and order.
  const std::vector<std::string> temp = {"Ah, ", "Let's see, ", "Let's see here, ", "OK... ", "Lemme see here... "};
  const std::vector<std::string> wind = {"Now for the winds... ", "Let's check the winds... ", "OK, ",
      "For the winds... ", "Let's see what the wind is doing... "};
  // Gives the index of the entry that s begins with, or -1 when there is none. No entry in a list
  // is the beginning of another, so at most one can match.
  auto lead = [](const std::string& s, const std::vector<std::string>& table) {
    int found = -1;
    for (size_t k = 0; k < table.size(); k++)
      if (s.compare(0, table[k].size(), table[k]) == 0) found = (int)k;
    return found;
  };
  std::set<int> seen_dep, seen_mid, seen_dst, seen_n;
  wxd.dep_apt = 0;
  wxd.dst_apt = 2;
  // The departure's report has a pressure group, the destination's none;
  // the middle of the route is as near KAAA as KCCC, and the earlier line
  // wins.
  spit(dir / "metar.skf", "KAAA 161345Z 27010KT 10SM 12/08 A2992\nKBBB 161350Z 09004KT 10SM 20/10\n"
                          "KCCC 161355Z 18008KT 10SM 05/05\n");
  for (unsigned seed = 1; seed <= 10000; seed++) {
    // Seeding right before each briefing ties the text to the seed alone, so a failure can be
    // repeated from its seed.
    plat_srand15(seed);
    build_briefing();
    const std::string d = wxd.para_dep, m = wxd.para_enroute, t = wxd.para_dest;
    const int a = lead(d, dep), b = lead(m, mid), c = lead(t, dst);
    ASSERT_GE(a, 0) << d;
    ASSERT_GE(b, 0) << m;
    ASSERT_GE(c, 0) << t;
    seen_dep.insert(a), seen_mid.insert(b), seen_dst.insert(c);
    const std::string* paras[3] = {&d, &m, &t};
    for (int k = 0; k < 3; k++) {
      const std::string& s = *paras[k];
      // Paragraphs 0 and 1, departure and middle, both come from KAAA; only the destination uses
      // KCCC.
      const bool from_kaaa = k < 2;
      const size_t at = s.find("Temperature ");
      ASSERT_NE(at, std::string::npos) << s;
      int n = -1;
      // The lead-in stands directly before "Temperature ", so each entry is compared with the text
      // that ends there. The length test keeps the start position from going below zero.
      for (size_t k = 0; k < temp.size(); k++)
        if (at >= temp[k].size() && s.compare(at - temp[k].size(), temp[k].size(), temp[k]) == 0) n = (int)k;
      // Must stop the test before n is used as an index into the wind list, since -1 means no
      // lead-in was recognised.
      ASSERT_GE(n, 0) << s;
      // Finds the " C. " that closes the dewpoint and steps over its four characters, which lands
      // on the wind lead-in. It must be the entry with the same number as the temperature's.
      const size_t w = s.find(" C. ", s.find("dewpoint", at)) + 4;
      ASSERT_EQ(s.compare(w, wind[n].size(), wind[n]), 0) << s;
      seen_n.insert(n);
      // The ending with a value has a space after its full stop; the "not reported" ending has
      // none.
      const std::string end = from_kaaa ? "barometric pressure 2992. " : "barometric pressure not reported.";
      ASSERT_EQ(s.compare(s.size() - end.size(), end.size(), end), 0) << s;
    }
    const std::string intro = wxd.para_intro;
    const std::string tail = " feet, and requesting a standard.";
    ASSERT_EQ(intro.compare(intro.size() - tail.size(), tail.size(), tail), 0) << intro;
  }
  // The set sizes show that each entry was drawn at least once over all the seeds; the checks in
  // the loop have already ruled out text from outside the lists.
  EXPECT_EQ(seen_dep.size(), 6u);
  EXPECT_EQ(seen_mid.size(), 6u);
  EXPECT_EQ(seen_dst.size(), 6u);
  EXPECT_EQ(seen_n.size(), 5u);
}

}  // namespace
