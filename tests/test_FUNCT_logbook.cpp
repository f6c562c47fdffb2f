// The pilot's logbook file and the flight-management plan file.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "FUNCT_record.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "test_support.h"

// Exercises the logbook and flight-plan files by writing real files in a temporary directory and
// comparing bytes, reloaded globals and alert text. The logbook functions work on the log arrays
// in msc, whose log_index is the last used entry and -1 when there is none; fms_plan_file works on
// nav. The fixture points the log path and the error stream into the test's own directory and
// turns a fatal alert into an exception. Damaged input is checked for two things: the alert, and
// that the data in memory stays as it was.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

struct fatal_alert {};
// Installed as the fatal trap: the exception unwinds out of the code under test, so a run-ending
// alert can be caught by EXPECT_THROW and the process goes on.
void throw_fatal() { throw fatal_alert{}; }

// Gives a test its own directory, error log and empty logbook state. Anything that reads alerts()
// relies on xer being open on Error.out in that directory.
struct Files : ::testing::Test {
  fs::path dir;
  void SetUp() override
  {
    KL_init_constants();
    // The process id and the test name together keep parallel runs and neighbouring tests out of
    // each other's files.
    dir = fs::temp_directory_path() /
          ("funct_log_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Only dir is created here, not logbooks/, so the tests that write first also show that
    // logbook_write makes the folder. The trailing slash matters because the pilot's file name
    // follows directly.
    snprintf(log_path, KL_STR, "%s/logbooks/", dir.string().c_str());
    snprintf(msc.log_pilot, sizeof msc.log_pilot, "%s", "Test Pilot.txt");
    xer = fopen((dir / "Error.out").c_str(), "w");
    MACIBM_fatal_trap = throw_fatal;
    msc.log_index = -1;
    // The plan tests compare nav byte for byte, so unused waypoints must start as zeros.
    memset(&nav, 0, sizeof nav);
  }
  void TearDown() override
  {
    // The stream is closed before its directory is deleted, and the pointer cleared so that
    // nothing writes to a closed file.
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  fs::path book() const { return dir / "logbooks" / "Test Pilot.txt"; }
  std::string alerts() const
  {
    // Alerts may still sit in the stream's buffer; without the flush the file read back could lack
    // the latest ones.
    fflush(xer);
    return slurp(dir / "Error.out");
  }
  void put(const fs::path& p, const std::string& bytes) const
  {
    fs::create_directories(p.parent_path());
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(p, std::ios::binary) << bytes;
  }
};

// Fills one slot and leaves log_index alone, so the caller must set that to the last slot used.
// Text is cut to fit: four characters for an airport, six for a tail number, 39 for an aircraft
// name.
void entry(int i, int date, const char* dep, const char* dst, int land, float t0, float t1,
           float t2, float t3, const char* tail, const char* acft)
{
  msc.log_date[i] = date;
  snprintf(msc.log_depa[i], 5, "%s", dep);
  snprintf(msc.log_dest[i], 5, "%s", dst);
  msc.log_numb_land[i] = land;
  msc.log_flit_time[i] = t0;
  msc.log_nigt_time[i] = t1;
  msc.log_inst_time[i] = t2;
  msc.log_xcnt_time[i] = t3;
  snprintf(msc.log_tail[i], 7, "%s", tail);
  snprintf(msc.log_acft[i], 40, "%s", acft);
}

TEST_F(Files, LogbookLinesHaveTheirColumnsAndTheEndMarker)
{
  entry(0, 31214, "KSBD", "KLAX", 3, 1.26f, 0.5f, 12.0f, 0.0f, "N172SP", "Trainer 172");
  entry(1, 260102, "", "EGLL", 12, 101.0f, 0, 0, 2.5f, "", "Long Name With Blanks");
  msc.log_index = 1;
  logbook_write();
  // Times are rounded to tenths, so 1.26 becomes 1.3. Empty text is written as a dash to keep its
  // column, and the aircraft name comes last because it may contain blanks.
  EXPECT_EQ(slurp(book()),
            "I\n1 version\n"
            "2  31214  KSBD  KLAX   3   1.3   0.5  12.0   0.0  N172SP  Trainer 172\n"
            "2 260102  -  EGLL  12  101.0   0.0   0.0   2.5  -  Long Name With Blanks\n"
            "99\n");
}

TEST_F(Files, AWrittenLogbookReadsBackIdentical)
{
  entry(0, 31214, "KSBD", "KLAX", 3, 1.2f, 0.5f, 12.0f, 0.0f, "N172SP", "Trainer 172");
  // The name has exactly 39 characters, the most that fits with its terminator, and the empty
  // airport and tail number must return from their dashes as empty text.
  entry(1, 260102, "", "EGLL", 12, 101.0f, 0, 0, 2.5f, "", "A name of thirty-nine characters, full!");
  entry(2, 991231, "X1", "Y22", 0, 0.1f, 0.2f, 0.3f, 0.4f, "G-AB", "Glider");
  msc.log_index = 2;
  logbook_write();
  const std::string first = slurp(book());
  // A copy of the whole struct, taken before fields are wiped, serves as the reference for the
  // reloaded entries.
  const miscstruct kept = msc;
  memset(msc.log_acft, 0, sizeof msc.log_acft);
  memset(msc.log_flit_time, 0, sizeof msc.log_flit_time);
  msc.log_index = -1;
  logbook_read();
  ASSERT_EQ(msc.log_index, 2);
  for (int i = 0; i <= 2; i++) {
    EXPECT_EQ(msc.log_date[i], kept.log_date[i]);
    EXPECT_STREQ(msc.log_depa[i], kept.log_depa[i]);
    EXPECT_STREQ(msc.log_dest[i], kept.log_dest[i]);
    EXPECT_EQ(msc.log_numb_land[i], kept.log_numb_land[i]);
    EXPECT_NEAR(msc.log_flit_time[i], kept.log_flit_time[i], 1e-5);
    EXPECT_NEAR(msc.log_nigt_time[i], kept.log_nigt_time[i], 1e-5);
    EXPECT_NEAR(msc.log_inst_time[i], kept.log_inst_time[i], 1e-5);
    EXPECT_NEAR(msc.log_xcnt_time[i], kept.log_xcnt_time[i], 1e-5);
    EXPECT_STREQ(msc.log_tail[i], kept.log_tail[i]);
    EXPECT_STREQ(msc.log_acft[i], kept.log_acft[i]);
  }
  logbook_write();
  // Writing the reloaded entries must give the same bytes, so repeated loading and saving does not
  // make the file drift.
  EXPECT_EQ(slurp(book()), first);
  EXPECT_EQ(alerts(), "");
}

TEST_F(Files, LogbookEndingAtOnceIsEmptyAndAMissingOneToo)
{
  logbook_read();
  EXPECT_EQ(msc.log_index, -1);
  put(book(), "I\n1 version\n99\n");
  // A stale index has to be replaced when the file holds no entries, or old array contents would
  // count as flights.
  msc.log_index = 7;
  logbook_read();
  EXPECT_EQ(msc.log_index, -1);
  EXPECT_EQ(alerts(), "");
}

TEST_F(Files, DamagedLogbooksAreRefusedWholeAndKeptAside)
{
  const std::string good = "2  31214  KSBD  KLAX   3   1.2   0.5  12.0   0.0  N172SP  Trainer\n";
  const std::string cases[] = {
      "",                                                   // empty file
      "I\n1 version\n",                                     // no end marker
      "I\n1 version\n" + good,                              // cut before the end marker
      "I\n1 version\n2  31214  KSBD  KLAX   3   1.2\n99\n",  // entry cut short
      "I\n1 version\n2  31214  KSBD  KLAX   x   1.2   0.5  12.0   0.0  N  T\n99\n",   // bad number
      "I\n1 version\n2  31214  KSBD  KLAX   3   nan   0.5  12.0   0.0  N  T\n99\n",   // not finite
      "I\n1 version\n7 nothing\n99\n",                      // unknown marker
      "I\n2 version\n99\n",                                 // another version
      "GIF89a",                                             // not a data file
  };
  // An old entry is placed in memory before the read. Refusal sets the index to -1 but leaves the
  // arrays alone, even where a valid line comes before the damage, so entries may be stored only
  // once the whole file has been accepted.
  for (const std::string& b : cases) {
    put(book(), b);
    msc.log_index = 0;
    entry(0, 123, "OLD", "OLD", 1, 1, 1, 1, 1, "T", "Kept");
    logbook_read();
    EXPECT_EQ(msc.log_index, -1) << b;
    EXPECT_STREQ(msc.log_acft[0], "Kept") << "nothing of the file was taken: " << b;
    EXPECT_NE(alerts().find("I could not read your logbook file:"), std::string::npos) << b;
  }
  // The next write keeps the damaged file beside the new logbook.
  put(book(), "I\n1 version\n2 1\n");
  // The order matters: the file is read and refused first, and the write after it must then save
  // those bytes under the added .damaged ending instead of losing them.
  logbook_read();
  entry(0, 260101, "KSBD", "KSBD", 0, 0, 0, 0, 0, "N1", "New");
  msc.log_index = 0;
  logbook_write();
  EXPECT_EQ(slurp(fs::path(book().string() + ".damaged")), "I\n1 version\n2 1\n");
  EXPECT_NE(slurp(book()).find("New"), std::string::npos);
}

TEST_F(Files, AFullLogbookLoadsAndTheNextFlightEndsTheRun)
{
  std::string f = "I\n1 version\n";
  // Fills every slot, so the last index is LOG_ENTRIES - 1 and the next flight has nowhere to go.
  for (int i = 0; i < LOG_ENTRIES; i++) f += "2  31214  KSBD  KLAX   1   1.0   0.0   0.0   0.0  N1  T\n";
  put(book(), f + "99\n");
  logbook_read();
  EXPECT_EQ(msc.log_index, LOG_ENTRIES - 1);
  EXPECT_THROW(logbook_entry(), fatal_alert);
  EXPECT_NE(alerts().find("Too many logbook entries! (Aerovant allows 5000.)"), std::string::npos);
  // One entry more in the file is refused by the same alert.
  put(book(), f + "2  31214  KSBD  KLAX   1   1.0   0.0   0.0   0.0  N1  T\n99\n");
  EXPECT_THROW(logbook_read(), fatal_alert);
}

TEST_F(Files, ShortFlightsShareOneEntryNamedAfterTheAircraftAndAirport)
{
  // Makes index 1 the only airport and places the aircraft there, so both ends of the new entry
  // should read KSBD.
  apt_wrl_max = 1;
  snprintf(apt_id[1], sizeof apt_id[1], "KSBD");
  msc.loc_apt_wrl = 1;
  snprintf(set.plane_name[0], KL_STR, "Cessna 172.acf");
  snprintf(pln[0].tailnum, sizeof pln[0].tailnum, "N12345678");
  const time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  // Builds the logbook's date number from local time: years since 2000, then month and day, two
  // digits each. The second of January 2026 gives 260102. tm_year counts from 1900 and tm_mon from
  // 0.
  const int today = (t.tm_year + 1900 - 2000) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
  logbook_read();   // no file
  for (int flight = 0; flight < 3; flight++) {
    logbook_entry();
    // 0.04 hours is 2.4 minutes. For the index to stay 0 the reused entry's time must restart at
    // each flight: a running sum would be 0.08 by the third call, more than the 0.06 that opens a
    // new entry below.
    msc.log_flit_time[msc.log_index] += 0.04f;   // under three minutes
  }
  EXPECT_EQ(msc.log_index, 0);
  // 3.6 minutes is long enough to keep, so the next call moves on to entry 1. That entry shows the
  // name without .acf and the tail number cut to six characters.
  msc.log_flit_time[0] = 0.06f;
  logbook_entry();
  EXPECT_EQ(msc.log_index, 1);
  EXPECT_EQ(msc.log_date[1], today);
  EXPECT_STREQ(msc.log_acft[1], "Cessna 172");
  EXPECT_STREQ(msc.log_tail[1], "N12345");
  EXPECT_STREQ(msc.log_depa[1], "KSBD");
  EXPECT_STREQ(msc.log_dest[1], "KSBD");
  EXPECT_EQ(msc.log_flit_time[1], 0.0f);
  // Clearing does not leave the book empty: one fresh entry for the current aircraft stands at
  // index 0, and the old second entry is wiped.
  logbook_clear();
  EXPECT_EQ(msc.log_index, 0);
  EXPECT_STREQ(msc.log_acft[0], "Cessna 172");
  EXPECT_EQ(msc.log_date[1], 0);
  // The airport count is global, so it is put back to none for later tests.
  apt_wrl_max = -1;
}

// A flight across dusk far from Greenwich, flown through the world cycle's
// clocks one second a frame and kept in the logbook file: its night time is
// the part after 19:00 (or before 05:00) on the local clock of the place,
// which the test takes as the whole hour nearest the sun's offset at that
// longitude (15 degrees an hour).  Zulu time at Greenwich would give none
// of these the same night time.
TEST_F(Files, NightTimeAcrossDuskFollowsTheLocalClock)
{
  struct Case {
    const char* place;
    double lon;
    double local_start;   // hours on the local clock at take-off
    double hours;         // time flown
    double night;         // hours of it outside 05:00..19:00 local
  };
  const Case cases[] = {
      {"Tasmania, east of Greenwich", 147.3, 18.0, 2.0, 1.0},
      {"Hawaii, Zulu past midnight", -157.9, 18.5, 1.5, 1.0},
      {"New Zealand", 174.8, 17.0, 2.5, 0.5},
      {"southern California", -117.3, 18.4, 1.2, 0.6},
      {"Japan before dawn", 139.7, 4.0, 2.0, 1.0},
      // 01:00 to 03:00 universal, all of it night at Greenwich, is 17:00 to
      // 19:00 at 120 W: daylight to the end.
      {"120 W, 01:00 to 03:00 universal", -120.0, 17.0, 2.0, 0.0},
  };
  for (const Case& c : cases) {
    // This also wipes the pilot's name that SetUp stored, which is why it is set again below
    // before the logbook is used.
    memset(&msc, 0, sizeof msc);
    memset(&flt[0], 0, sizeof flt[0]);
    world_cycle_reset();
    snprintf(log_path, KL_STR, "%s/logbooks/", dir.string().c_str());
    snprintf(msc.log_pilot, sizeof msc.log_pilot, "%s", "Test Pilot.txt");
    // Without this the previous case's file would be loaded, and the new flight would land at
    // index 1 instead of 0.
    fs::remove_all(dir / "logbooks");
    atm.vis_flight = 50000;   // clear: no instrument time
    flt[0].lat = -20;
    flt[0].lon = (float)c.lon;
    logbook_read();           // no file yet
    logbook_entry();
    ASSERT_EQ(msc.log_index, 0) << c.place;
    // Hawaii shows the rounding: -157.9 / 15 = -10.5, and the nearest whole hour is -11.
    const double zone = std::round(c.lon / 15);   // hours ahead of Greenwich
    // Adding 48 keeps the value positive for fmod. Japan has 4 - 9 + 48 = 43, which leaves 19:00
    // universal; Hawaii has 18.5 + 11 + 48 = 77.5, which leaves 05:30.
    msc.zulu_time = (float)std::fmod(c.local_start - zone + 48, 24) * 3600;
    // With a zero time step the update derives local time without adding any flight time, so the
    // starting clock can be checked on its own.
    mnw.prd = 0;              // the clocks take the place before the first second
    update_clocks_logbook();
    EXPECT_NEAR(msc.locl_time, c.local_start * 3600, 0.5) << c.place;
    mnw.prd = 1;
    // Rounded, not truncated: a product such as 1.2 x 3600 may fall just under the whole number
    // and lose a second.
    const int seconds = (int)std::lround(c.hours * 3600);
    for (int s = 0; s < seconds; s++) update_clocks_logbook();
    // The allowance is two seconds expressed in hours, which covers the frame at the boundary and
    // the rounding of thousands of small additions.
    EXPECT_NEAR(msc.log_flit_time[0], c.hours, 2.0 / 3600) << c.place;
    EXPECT_NEAR(msc.log_nigt_time[0], c.night, 2.0 / 3600) << c.place;
    EXPECT_EQ(msc.log_inst_time[0], 0) << c.place;

    // The file keeps it in tenths of an hour and reads it back.
    logbook_write();
    // Impossible values are put in memory so that the checks below can pass only on what the file
    // supplied.
    msc.log_nigt_time[0] = msc.log_flit_time[0] = -1;
    logbook_read();
    ASSERT_EQ(msc.log_index, 0) << c.place << "\n" << slurp(book());
    // The tolerance can be tight because the expected times are whole tenths, so the rounding in
    // the file removes the small summing error.
    EXPECT_NEAR(msc.log_nigt_time[0], c.night, 1e-5) << c.place;
    EXPECT_NEAR(msc.log_flit_time[0], c.hours, 1e-5) << c.place;
  }
  EXPECT_EQ(alerts(), "");
}

// ---------------------------------------------------------------------------
// Flight-management plans
// ---------------------------------------------------------------------------

void three_waypoints()
{
  // Fills three of the 100 waypoints and does not clear the others, so it relies on nav being zero
  // from SetUp. The third has an empty identifier, which must survive a save as well.
  nav.fms_next_index = 1;
  nav.fms_disp_index = 2;
  const int types[3] = {1, 3, 13};
  const char* ids[3] = {"KSBD", "PDZ", ""};
  const char* alts[3] = {"1200", "8500", "12000"};
  for (int i = 0; i < 3; i++) {
    nav.fms_type[i] = types[i];
    snprintf(nav.fms_idstr[i], 150, "%s", ids[i]);
    nav.fms_index[i] = 17 * i + 3;
    snprintf(nav.fms_altstr[i], 6, "%s", alts[i]);
    nav.fms_lat[i] = 34.1f - 0.37f * i;
    nav.fms_lon[i] = -117.2f + 0.51f * i;
  }
}

TEST_F(Files, APlanFileHasItsSizeAndHeaderAndLoadsBackIdentical)
{
  three_waypoints();
  const navstruct saved = nav;
  char path[KL_STR];
  snprintf(path, sizeof path, "%s/Trip.FMS", dir.string().c_str());
  // Code 999 saves and 998 loads. The path ends in .FMS but the file is then found under .fms, so
  // the ending is changed on saving.
  ASSERT_EQ(fms_plan_file(999, path), 1);
  const std::string bytes = slurp(dir / "Trip.fms");
  // Five bytes of header, one letter and a four-byte version, come before the plan. The plan is 8
  // for the two indices, 400 for types, 15000 for identifiers, 400 for database indices, 600 for
  // altitudes and 400 each for latitude and longitude: 17208.
  ASSERT_EQ(bytes.size(), 5u + 17208u);
  // The length is passed explicitly because the text contains zero bytes, at which a plain string
  // would stop.
  EXPECT_EQ(bytes.substr(0, 5), std::string("i\x03\x00\x00\x00", 5));
  int next;
  memcpy(&next, bytes.data() + 5, 4);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(bytes.substr(5 + 8 + 400, 4), std::string("KSBD"));   // first identifier

  memset(&nav, 0, sizeof nav);
  // Slot 50 is blank in the file, so the comparison of identifiers fails if loading skips unused
  // slots.
  nav.fms_idstr[50][0] = 'z';   // a stale entry must not survive the load
  ASSERT_EQ(fms_plan_file(998, path), 1);
  EXPECT_EQ(nav.fms_next_index, saved.fms_next_index);
  EXPECT_EQ(nav.fms_disp_index, saved.fms_disp_index);
  EXPECT_EQ(0, memcmp(nav.fms_type, saved.fms_type, sizeof nav.fms_type));
  EXPECT_EQ(0, memcmp(nav.fms_idstr, saved.fms_idstr, sizeof nav.fms_idstr));
  EXPECT_EQ(0, memcmp(nav.fms_index, saved.fms_index, sizeof nav.fms_index));
  EXPECT_EQ(0, memcmp(nav.fms_altstr, saved.fms_altstr, sizeof nav.fms_altstr));
  EXPECT_EQ(0, memcmp(nav.fms_lat, saved.fms_lat, sizeof nav.fms_lat));
  EXPECT_EQ(0, memcmp(nav.fms_lon, saved.fms_lon, sizeof nav.fms_lon));
}

TEST_F(Files, ABigEndianPlanReadsItsNumbersSwapped)
{
  // The leading letter gives the byte order: here a for high byte first, where the saved plan
  // above began with i.
  std::string b = "a";
  auto be = [&](int32_t v) {
    // Appends the highest byte first, so 3 is stored as 00 00 00 03 whatever the order of the
    // machine running the test.
    for (int k = 3; k >= 0; k--) b += (char)((v >> (8 * k)) & 0xff);
  };
  be(3);
  be(4);
  be(5);
  for (int i = 0; i < 100; i++) be(i == 0 ? 11 : 0);
  // Text is not swapped; only its width counts. The first identifier is 3 letters and 147 zeros,
  // filling the same 150 bytes as a blank one.
  for (int i = 0; i < 100; i++) b += std::string(i == 0 ? "ABC" : "", i == 0 ? 3 : 0) + std::string(i == 0 ? 147 : 150, '\0');
  for (int i = 0; i < 100; i++) be(i == 0 ? 70000 : 0);
  for (int i = 0; i < 100; i++) b += std::string(6, '\0');
  float lat = 51.5f, lon = -0.25f;
  int32_t li, lo;
  // The floats are carried as integer bit patterns so that be() can reverse their bytes too. Both
  // values are exact in binary, which allows the equality checks below.
  memcpy(&li, &lat, 4);
  memcpy(&lo, &lon, 4);
  for (int i = 0; i < 100; i++) be(i == 0 ? li : 0);
  for (int i = 0; i < 100; i++) be(i == 0 ? lo : 0);
  put(dir / "be.fms", b);
  char path[KL_STR];
  snprintf(path, sizeof path, "%s/be.fms", dir.string().c_str());
  ASSERT_EQ(fms_plan_file(998, path), 1);
  EXPECT_EQ(nav.fms_next_index, 4);
  EXPECT_EQ(nav.fms_disp_index, 5);
  EXPECT_EQ(nav.fms_type[0], 11);
  EXPECT_STREQ(nav.fms_idstr[0], "ABC");
  EXPECT_EQ(nav.fms_index[0], 70000);
  EXPECT_EQ(nav.fms_lat[0], 51.5f);
  EXPECT_EQ(nav.fms_lon[0], -0.25f);
}

TEST_F(Files, DamagedPlansAreRefusedAndThePlanStays)
{
  three_waypoints();
  char path[KL_STR];
  snprintf(path, sizeof path, "%s/good.fms", dir.string().c_str());
  ASSERT_EQ(fms_plan_file(999, path), 1);
  const std::string good = slurp(dir / "good.fms");
  // Copies the good plan and overwrites four bytes at one offset, so a case differs from a valid
  // file in a single number.
  auto with_int = [&](size_t at, int32_t v) {
    std::string s = good;
    memcpy(&s[at], &v, 4);
    return s;
  };
  float nanv = NAN;
  int32_t nan_bits;
  memcpy(&nan_bits, &nanv, 4);
  // Types at 13, database indices at 15413, four bytes a waypoint.
  const struct {
    std::string bytes;
    const char* says;
  } cases[] = {
      {good.substr(0, good.size() - 1), "It ends before the whole plan is read."},   // one byte short
      {good.substr(0, 5 + 8 + 400 + 70), "It ends before the whole plan is read."},  // cut inside the identifiers
      {good + "x", "Something follows the plan in the file."},
      {with_int(5, 100), "Its next or shown waypoint is outside the plan's 100."},
      {with_int(9, -1), "Its next or shown waypoint is outside the plan's 100."},
      {with_int(5 + 17208 - 800, nan_bits), "A waypoint's position is not a number."},
      {with_int(13 + 4 * 1, 7), "A waypoint's type or its database index is out of range."},    // no type 7
      {with_int(13 + 4 * 2, -3), "A waypoint's type or its database index is out of range."},
      {with_int(15413, 22000), "A waypoint's type or its database index is out of range."},     // past the airports
      {with_int(15413 + 4 * 1, -2), "A waypoint's type or its database index is out of range."},
      {with_int(15413 + 4 * 50, 1 << 30), "A waypoint's type or its database index is out of range."},
      {with_int(1, 2), "It cannot be opened as a version-3 plan."},                              // version 2
      {std::string(""), "It cannot be opened as a version-3 plan."},
  };
  three_waypoints();
  // A refused load must leave nav identical to this copy. As one case is a complete plan with a
  // single extra byte, nothing may be stored until the end of the file has been checked.
  const navstruct before = nav;
  int k = 0;
  for (const auto& c : cases) {
    const std::string name = "bad" + std::to_string(k++) + ".fms";
    put(dir / name, c.bytes);
    snprintf(path, sizeof path, "%s/%s", dir.string().c_str(), name.c_str());
    // The error log grows from case to case, so its length is noted and only the text added by
    // this load is searched.
    const size_t said_before = alerts().size();
    EXPECT_EQ(fms_plan_file(998, path), 0) << name;
    EXPECT_EQ(0, memcmp(&nav, &before, sizeof nav)) << name;
    // The alert names the file and what is wrong with it.
    const std::string said = alerts().substr(said_before);
    EXPECT_NE(said.find("I could not deal with this flight plan file!"), std::string::npos) << name;
    EXPECT_NE(said.find((dir / name).string()), std::string::npos) << name << ": " << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << name << ": " << said;
  }
}

}  // namespace
