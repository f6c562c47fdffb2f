// Reading the world database: the planet's three files into the tables,
// full tables, missing and damaged files, the custom scenery folders and
// their replacements, the navigation display's selections, and the
// program's own start-up ending on a bad database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "INITGEN.h"
#include "INITNAV.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

struct refused {};   // a fatal alert ended the reading
static void throw_refused() { throw refused{}; }

static const std::string kHead = "I\n600 Test database.\n";
static const std::string kNoAirports = "99\n", kNoAids = "99\n", kNoFixes = "99.0 999.0\n";

// Lines of a file, numbered from the given index.
static std::string lines_of(int count, const std::function<std::string(int)>& line)
{
  std::string s;
  s.reserve((size_t)count * 72);
  for (int i = 0; i < count; i++) s += line(i);
  return s;
}

static std::string airport_line(int i)
{
  char b[64];
  snprintf(b, sizeof b, "1 %d 0 0 A%03X Field %d\n", 100 + i % 900, i % 4096, i);
  return b;
}
static std::string taxiway_line(int i)
{
  char b[96];
  snprintf(b, sizeof b, "10 %.7f %.7f xxx %6.2f %5d 0.0000 0.0000 %4d 1121121\n", 10 + i * 1e-5,
           20 + i * 1e-5, (float)(i % 360), 300 + i % 50, 40 + i % 20);
  return b;
}
static std::string aid_line(int i)
{
  char b[96];
  snprintf(b, sizeof b, "3 %.7f %.7f %.1f %d 12.00 V%03d VOR %d\n", -30 + i * 1e-4, 140 + i * 1e-4,
           (double)(i % 800), 10800 + i % 1000, i % 1000, i);
  return b;
}
static std::string fix_line(int i)
{
  char b[64];
  snprintf(b, sizeof b, "%.7f %.7f F%04d\n", 40 + (i % 500) * 0.01, -70 - (i / 500) * 0.01,
           i % 10000);
  return b;
}

// A program folder with both planets' nav data folders and a custom scenery
// folder; "Error.out" open in it; fatal alerts unwind to the test.
class WorldRead : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("av_world_read_" + std::to_string(getpid()));
    fs::remove_all(dir);
    for (const char* f : {"Earth nav data", "Mars nav data", "Custom Scenery"})
      fs::create_directories(dir / f);
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    inf_use = 0;
    KL_init_constants();
    mnw.planet = 0;
    snprintf(ear_path, KL_STR, "%s/Earth nav data/", dir.c_str());
    snprintf(mar_path, KL_STR, "%s/Mars nav data/", dir.c_str());
    snprintf(cus_path, KL_STR, "%s/Custom Scenery/", dir.c_str());
    memset(&nav, 0, sizeof nav);
    MACIBM_fatal_trap = throw_refused;
  }
  void TearDown() override
  {
    MACIBM_fatal_trap = nullptr;
    mnw.planet = 0;
    inf[0].close();
    inf[1].close();
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  fs::path planet_dir(int planet) { return dir / (planet ? "Mars nav data" : "Earth nav data"); }
  // The planet's three files; an empty body leaves that file out.
  void planet_files(const std::string& apt, const std::string& aids, const std::string& fixes,
                    int planet = 0)
  {
    const fs::path p = planet_dir(planet);
    for (auto [name, body] : {std::pair{"apt.dat", &apt}, {"nav.dat", &aids}, {"fix.dat", &fixes}}) {
      fs::remove(p / name);
      if (!body->empty()) spit(p / name, kHead + *body);
    }
  }
  void custom_file(const std::string& folder, const std::string& body, int version = 600)
  {
    spit(dir / "Custom Scenery" / folder / "Earth nav data" / "apt.dat",
         "I\n" + std::to_string(version) + " Custom.\n" + body);
  }
  // Reads the whole database; true when a fatal alert ended the reading.
  bool refused_reading()
  {
    try {
      read_aptnavfix_dat();
    } catch (const refused&) {
      return true;
    }
    return false;
  }
  std::string error_out() { return slurp(dir / "Error.out"); }
  void fresh_error_out()
  {
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
  }
};

// ---------------------------------------------------------------------------
// The planet's files
// ---------------------------------------------------------------------------

TEST_F(WorldRead, FillsTheTablesInFileOrderInMetres)
{
  planet_files("1 1000 1 1 KABC -Dash Field\n"
               "10 47.5000000 -122.2500000 16L 163.50 10000 150.0300 0.0000 150 2123123\n"
               "14 47.5010000 -122.2510000 80.00 Tower Viewpoint Location\n"
               "15 47.4990000 -122.2490000 -17.00 Custom Starting Location\n"
               "10 47.5100000 -122.2600000 xxx 163.50 9000 0.0000 0.0000 75 2000000\n"
               "1 -20 0 0 EGLL Low Field\n"
               "99\n",
               "3 47.4400000 -122.3100000 350.0 11680 -10.00 SEA SEATTLE VORTAC\n"
               "6 47.4500000 -122.3000000 400.0 11090 300163.50 ISEA 16L GS\n"
               "99\n",
               "47.1000000 -122.1000000 ALPHA\n"
               "-33.9000000 151.2000000 BRAVOS\n"
               "99.0000000 999.0000000\n");
  ASSERT_FALSE(refused_reading()) << error_out();
  const float ft = 0.3048f;
  ASSERT_EQ(apt_wrl_max, 1);
  EXPECT_STREQ(apt_id[0], "KABC");
  EXPECT_STREQ(apt_name[0], " Dash Field");
  EXPECT_NEAR(apt_h[0], 1000 * ft, 1e-3);
  EXPECT_NEAR(apt_h[1], -20 * ft, 1e-4);
  EXPECT_EQ(apt_twr[0] + apt_bld[0], 2);
  EXPECT_FLOAT_EQ(apt_twr_lat[0], 47.501f);
  EXPECT_FLOAT_EQ(apt_twr_dy[0], 80.0f);   // the tower height stays as read
  EXPECT_FLOAT_EQ(apt_sta_lon[0], -122.249f);
  EXPECT_FLOAT_EQ(apt_sta_psi[0], 343.0f);
  // The first airport's own two records, its taxiway stopping any generated.
  EXPECT_EQ(apt_lo_ind[0], 0);
  EXPECT_EQ(apt_hi_ind[0], 1);
  EXPECT_STREQ(rwy_numstr[0], "16L");
  EXPECT_NEAR(rwy_len[0], 10000 * ft, 1e-2);
  EXPECT_NEAR(rwy_width[0], 150 * ft, 1e-3);
  EXPECT_DOUBLE_EQ(rwy_disp[0], 150.03);   // packed feet stay packed
  EXPECT_EQ(rwy_code[0], 2123123);
  EXPECT_NEAR(rwy_width[1], 75 * ft, 1e-3);
  // An airport without runways: an empty range after the last record.
  EXPECT_EQ(apt_lo_ind[1], 2);
  EXPECT_LT(apt_hi_ind[1], apt_lo_ind[1]);
  EXPECT_EQ(rwy_wrl_max, 1);

  // Earth keeps slots 0..5 for the ships.
  ASSERT_EQ(nav_wrl_max, 7);
  EXPECT_EQ(nav_type[6], 3);
  EXPECT_STREQ(nav_id[6], "SEA");
  EXPECT_STREQ(nav_name[6], "SEATTLE VORTAC");
  EXPECT_NEAR(nav_h[6], 350 * ft, 1e-3);
  EXPECT_EQ(nav_frq[6], 11680);
  EXPECT_FLOAT_EQ(nav_hdng[6], 350.0f);
  EXPECT_FLOAT_EQ(nav_hdng[7], 300163.5f);   // a glide slope's packed value as read
  EXPECT_FLOAT_EQ(nav_lat[7], 47.45f);

  ASSERT_EQ(fix_wrl_max, 1);
  EXPECT_STREQ(fix_name[0], "ALPHA");
  EXPECT_STREQ(fix_name[1], "BRAVO");   // five characters kept
  EXPECT_FLOAT_EQ(fix_lat[1], -33.9f);
  EXPECT_FLOAT_EQ(fix_lon[1], 151.2f);
}

TEST_F(WorldRead, MarsReadsItsOwnFolderWithoutShipSlots)
{
  planet_files(kNoAirports, kNoAids, kNoFixes, 0);
  planet_files("1 -9000 0 0 OLYM Olympus\n99\n",
               "2 18.6500000 226.2000000 -3000.0 300 0.00 OL OLYMPUS NDB\n99\n",
               "12.0 200.0 DUNE\n99.0 999.0\n", 1);
  mnw.planet = 1;
  ASSERT_FALSE(refused_reading()) << error_out();
  EXPECT_EQ(apt_wrl_max, 0);
  EXPECT_STREQ(apt_id[0], "OLYM");
  ASSERT_EQ(nav_wrl_max, 0);
  EXPECT_STREQ(nav_id[0], "OL");
  EXPECT_STREQ(fix_name[0], "DUNE");
}

// The fix file has no end code: a latitude that rounds to 99, halves away
// from zero, ends it, and nothing after that line is read.
TEST_F(WorldRead, AFixLatitudeRoundingTo99EndsTheFile)
{
  struct { const char* lat; int fixes; } rows[] = {
    {"99", 1}, {"98.6", 1}, {"98.5", 1}, {"99.49", 1}, {"98.49", 2}, {"99.5", 2},
  };
  for (auto& r : rows) {
    planet_files(kNoAirports, kNoAids,
                 "10.0 20.0 FIRST\n" + std::string(r.lat) + " 30.0 SECND\n99.0 999.0\n" +
                     "this line is never read\n");
    ASSERT_FALSE(refused_reading()) << r.lat << ": " << error_out();
    EXPECT_EQ(fix_wrl_max + 1, r.fixes) << r.lat;
    if (r.fixes == 2) {
      EXPECT_FLOAT_EQ(fix_lat[1], strtof(r.lat, nullptr)) << r.lat;
    }
  }
}

// Each table takes its capacity; the record after it ends the reading with
// the table's alert before it is stored.
TEST_F(WorldRead, EveryTableTakesItsCapacityAndRefusesOneMore)
{
  struct Row {
    const char* what;
    int planet, fits;
    std::function<void(int)> files;
    int* counter;
    int last;
    const char* alert;
  };
  Row rows[] = {
    {"airports", 0, 22000,
     [&](int n) { planet_files(lines_of(n, airport_line) + "99\n", kNoAids, kNoFixes); },
     &apt_wrl_max, 21999, "Too many airports in apt.dat file!"},
    {"runway records", 0, 180000,
     [&](int n) { planet_files("1 0 0 0 BIG Big\n" + lines_of(n, taxiway_line) + "99\n", kNoAids, kNoFixes); },
     &rwy_wrl_max, 179999, "Too many runways in apt.dat file!"},
    {"navaids on Earth", 0, 27994,
     [&](int n) { planet_files(kNoAirports, lines_of(n, aid_line) + "99\n", kNoFixes); },
     &nav_wrl_max, 27999, "Too many navaids in world database!"},
    {"navaids on Mars", 1, 28000,
     [&](int n) { planet_files(kNoAirports, lines_of(n, aid_line) + "99\n", kNoFixes, 1); },
     &nav_wrl_max, 27999, "Too many navaids in world database!"},
    {"fixes", 0, 80000,
     [&](int n) { planet_files(kNoAirports, kNoAids, lines_of(n, fix_line) + "99.0 999.0\n"); },
     &fix_wrl_max, 79999, "Too many fixes in world database!"},
  };
  for (auto& r : rows) {
    mnw.planet = r.planet;
    r.files(r.fits);
    ASSERT_FALSE(refused_reading()) << r.what << ": " << error_out();
    EXPECT_EQ(*r.counter, r.last) << r.what;

    r.files(r.fits + 1);
    fresh_error_out();
    ASSERT_TRUE(refused_reading()) << r.what;
    EXPECT_EQ(*r.counter, r.last) << r.what << ": the extra record was stored";
    EXPECT_EQ(error_out(), std::string(r.alert) + "\n\n\n\n") << r.what;
  }
  // The last of a full table read whole.
  EXPECT_STREQ(fix_name[79999], "F9999");
}

// A missing file of either planet names its own path in the alert.
TEST_F(WorldRead, AMissingFileGivesItsPath)
{
  struct { int planet; const char* missing; } rows[] = {
    {0, "apt.dat"}, {0, "nav.dat"}, {0, "fix.dat"}, {1, "nav.dat"},
  };
  for (auto& r : rows) {
    for (int p = 0; p < 2; p++) planet_files(kNoAirports, kNoAids, kNoFixes, p);
    fs::remove(planet_dir(r.planet) / r.missing);
    mnw.planet = r.planet;
    fresh_error_out();
    ASSERT_TRUE(refused_reading()) << r.missing;
    EXPECT_EQ(error_out(), "I am unable to access a nav, airport, or fix data file!\n"
                           "The path I am looking at is as follows:\n" +
                               (planet_dir(r.planet) / r.missing).string() +
                               "\nMake sure the file listed above is available in the path listed above!\n")
        << r.planet << " " << r.missing;
  }
}

// Damaged files end the reading with the alert that says what is wrong.
TEST_F(WorldRead, DamagedFilesEndTheReadingWithTheirAlert)
{
  struct { const char* apt; const char* first_line; } rows[] = {
    // The header breaks off after the version.
    {"I\n600", "Error reading in global data file after version-scan!"},
    {"I\n610 Older.\n99\n", "The following file is the wrong version for this version of Aerovant:"},
    // The records stop without the end record.
    {"I\n600 Cut.\n1 10 0 0 KCUT Cut\n", "File-scanning error!"},
    {"I\n600 Bad.\n1 10 0 0 KBAD Bad\n10 47.5 -122.25 16L x 10000 0 0 150 1\n99\n",
     "File-scanning error!"},
    // There, but no airport file at all: damaged, not missing.
    {"", "The world data file is damaged:"},
    {"\x93\x11Zq\n600\n", "The world data file is damaged:"},
  };
  for (auto& r : rows) {
    planet_files(kNoAirports, kNoAids, kNoFixes);
    spit(planet_dir(0) / "apt.dat", r.apt);
    fresh_error_out();
    ASSERT_TRUE(refused_reading()) << r.apt;
    const std::string err = error_out();
    EXPECT_EQ(err.substr(0, err.find('\n')), r.first_line) << r.apt;
  }
}

// A runway under a foot wide or long cannot be laid out: the alert names
// the airport so it can be mended.
TEST_F(WorldRead, ARunwayUnderAFootNamesItsAirport)
{
  struct { const char* len_width; const char* line; } rows[] = {
    {"5000 0.5", "The apt data file has a runway width  of less than 1 foot!"},
    {"0.9 150", "The apt data file has a runway length of less than 1 foot!"},
    {"0 0", "The apt data file has a runway width  of less than 1 foot!"},
  };
  for (auto& r : rows) {
    std::string lw = r.len_width;
    const std::string len = lw.substr(0, lw.find(' ')), width = lw.substr(lw.find(' ') + 1);
    planet_files("1 10 0 0 KOK Fine Field\n10 10.0 20.0 09x 90.0 5000 0 0 100 1111111\n"
                 "1 20 0 0 KNAR Narrow Strip\n10 10.5 20.5 09x 90.0 " + len + " 0 0 " + width +
                     " 1111111\n99\n",
                 kNoAids, kNoFixes);
    fresh_error_out();
    ASSERT_TRUE(refused_reading()) << lw;
    EXPECT_EQ(error_out(), std::string(r.line) + "\nNOT ACCEPTABLE!\nFix this airport!\nNarrow Strip\n")
        << lw;
  }
}

// ---------------------------------------------------------------------------
// Custom scenery
// ---------------------------------------------------------------------------

static std::string field(const char* id, const char* name, float lat)
{
  char b[160];
  snprintf(b, sizeof b, "1 500 1 0 %s %s\n10 %.4f 20.0 09x 90.0 8000 0 0 100 1111111\n"
           "10 %.4f 20.01 xxx 90.0 8000 0 0 50 1111111\n", id, name, lat, lat);
  return b;
}

// Folders "A" and "B" and the planet all define one identifier: the folder
// first in name order is read last and keeps its copy; the others' slots
// stay but are emptied.  A folder without the file, or whose name begins
// with '.', adds nothing.
TEST_F(WorldRead, TheCustomFolderFirstByNameKeepsItsAirport)
{
  planet_files(field("KXYZ", "Planet Field", 10.0f) + field("KAAA", "Planet Other", 10.1f) + "99\n",
               kNoAids, kNoFixes);
  custom_file("B", field("KXYZ", "B Field", 11.0f) + field("KBBB", "B One", 11.1f) +
                       field("kbbb", "B Two", 11.2f) + "99\n");
  custom_file("A", field("kxyz", "A Field", 12.0f) + "99\n");
  fs::create_directories(dir / "Custom Scenery" / "C" / "Earth nav data");
  custom_file(".hidden", field("KAAA", "Hidden", 13.0f) + "99\n");
  ASSERT_FALSE(refused_reading()) << error_out();

  // The planet's, then B's (read first), then A's.
  const char* ids[] = {"", "KAAA", "", "KBBB", "kbbb", "kxyz"};
  const char* names[] = {"", "Planet Other", "", "B One", "B Two", "A Field"};
  ASSERT_EQ(apt_wrl_max, 5);
  for (int a = 0; a <= 5; a++) {
    EXPECT_STREQ(apt_id[a], ids[a]) << a;
    EXPECT_STREQ(apt_name[a], names[a]) << a;
  }
  EXPECT_EQ(rwy_wrl_max, 11) << "emptied airports keep their records' slots";
  for (int a : {0, 2}) {
    EXPECT_LT(apt_hi_ind[a], apt_lo_ind[a]) << a;
    EXPECT_EQ(apt_h[a], 0.0f) << a;
    EXPECT_EQ(apt_twr[a], 0) << a;
    EXPECT_EQ(apt_sta_lat[a] + apt_sta_lon[a] + apt_twr_lat[a] + apt_twr_lon[a], 0.0f) << a;
  }
  for (int r : {0, 1, 4, 5}) {   // the records of the two emptied airports
    EXPECT_STREQ(rwy_numstr[r], "") << r;
    EXPECT_EQ(rwy_lat[r] + rwy_lon[r] + rwy_len[r] + rwy_width[r] + rwy_hdng[r], 0.0f) << r;
    EXPECT_EQ(rwy_code[r], 0) << r;
  }
  // The kept airports keep their own records.
  EXPECT_EQ(apt_lo_ind[5], 10);
  EXPECT_EQ(apt_hi_ind[5], 11);
  EXPECT_FLOAT_EQ(rwy_lat[10], 12.0f);
  EXPECT_STREQ(rwy_numstr[10], "09x");
  EXPECT_EQ(apt_lo_ind[1], 2);
  EXPECT_FLOAT_EQ(rwy_lat[2], 10.1f);
}

// Replacement reaches every earlier file, not only the planet's, and a
// later custom airport also replaces one read before under another case.
TEST_F(WorldRead, EachCustomFileReplacesEveryEarlierCopy)
{
  planet_files(field("K1", "P1", 1) + field("K2", "P2", 2) + field("K3", "P3", 3) + "99\n", kNoAids,
               kNoFixes);
  custom_file("c", field("k1", "C1", 4) + field("K4", "C4", 5) + "99\n");
  custom_file("b", field("K4", "B4", 6) + field("k2", "B2", 7) + "99\n");
  custom_file("a", field("K1", "A1", 8) + "99\n");
  ASSERT_FALSE(refused_reading()) << error_out();
  const char* ids[] = {"", "", "K3", "", "", "K4", "k2", "K1"};
  ASSERT_EQ(apt_wrl_max, 7);
  for (int a = 0; a <= 7; a++) EXPECT_STREQ(apt_id[a], ids[a]) << a;
}

TEST_F(WorldRead, ACustomFileOfAnotherVersionIsRefused)
{
  planet_files(field("KXYZ", "Planet Field", 10.0f) + "99\n", kNoAids, kNoFixes);
  custom_file("Old", field("KXYZ", "Old", 11.0f) + "99\n", 610);
  ASSERT_TRUE(refused_reading());
  EXPECT_EQ(error_out().substr(0, error_out().find('\n', error_out().find('\n') + 1)),
            "The following file is the wrong version for this version of Aerovant:\n" +
                (dir / "Custom Scenery" / "Old" / "Earth nav data" / "apt.dat").string());
}

// Runway, tower and start lines before a file's first airport have no
// airport of that file to belong to: they are read past, and the last
// airport of the file before, already completed, keeps what it had.
TEST_F(WorldRead, LinesBeforeTheFirstAirportOfAFileAreDropped)
{
  planet_files("15 1.0 2.0 3.0 Start\n10 1.0 2.0 xxx 90.0 9000 0 0 400 1111111\n14 1.0 2.0 9.0 Tower\n"
               "1 10 0 0 KEND Last Planet\n10 10.0 20.0 09x 90.0 1500 0 0 100 1111111\n"
               "14 10.001 20.001 25.0 Tower\n99\n",
               kNoAids, kNoFixes);
  custom_file("A", "10 30.0 40.0 xxx 90.0 9000 0 0 400 1111111\n"
                   "14 30.0 40.0 99.0 Tower\n15 30.0 40.0 45.0 Start\n" +
                       field("KNEW", "New", 31.0f) + "99\n");
  ASSERT_FALSE(refused_reading()) << error_out();
  ASSERT_EQ(apt_wrl_max, 1);
  EXPECT_EQ(apt_lo_ind[0], 0);
  EXPECT_EQ(apt_hi_ind[0], 0);
  EXPECT_FLOAT_EQ(apt_twr_lat[0], 10.001f);
  EXPECT_FLOAT_EQ(apt_twr_dy[0], 25.0f);
  EXPECT_FLOAT_EQ(apt_sta_lat[0], 10.0f);   // its runway, the start it was given
  EXPECT_EQ(apt_lo_ind[1], 1);
  EXPECT_EQ(rwy_wrl_max, 2);
  EXPECT_FLOAT_EQ(rwy_lat[1], 31.0f);
}

// ---------------------------------------------------------------------------
// The navigation display's selections
// ---------------------------------------------------------------------------

TEST_F(WorldRead, SelectionsStayInsideTheNewTables)
{
  planet_files(field("K1", "P1", 1) + field("K2", "P2", 2) + "99\n",
               lines_of(4, aid_line) + "99\n", lines_of(3, fix_line) + "99.0 999.0\n");
  struct { int apt, vor, ndb, fix; int want_apt, want_vor, want_ndb, want_fix; } rows[] = {
    {5, 40, 9, 7, 1, 9, 9, 2},
    {-3, -1, 8, 1, 0, 0, 8, 1},
    {1, 6, -20, 2, 1, 6, 0, 2},
  };
  for (auto& r : rows) {
    nav.gps_apt_index = r.apt;
    nav.gps_vor_index = r.vor;
    nav.gps_ndb_index = r.ndb;
    nav.gps_fix_index = r.fix;
    ASSERT_FALSE(refused_reading()) << error_out();
    EXPECT_EQ(nav.gps_apt_index, r.want_apt);
    EXPECT_EQ(nav.gps_vor_index, r.want_vor);
    EXPECT_EQ(nav.gps_ndb_index, r.want_ndb);
    EXPECT_EQ(nav.gps_fix_index, r.want_fix);
  }
  // Empty tables leave every selection at 0.
  planet_files(kNoAirports, kNoAids, kNoFixes, 1);
  mnw.planet = 1;
  nav.gps_apt_index = 4;
  nav.gps_fix_index = 3;
  nav.gps_vor_index = 2;
  ASSERT_FALSE(refused_reading()) << error_out();
  EXPECT_EQ(nav.gps_apt_index + nav.gps_fix_index + nav.gps_vor_index, 0);
}

// The start-up defaults and the shipped world: after the databases load,
// the GPS waypoint and every kind's selection name a record that exists.
TEST(WorldDefault, TheGpsPointsInsideTheShippedDatabase)
{
  KL_init_constants();
  use_default_data_paths();
  init_gen_values();
  mnw.planet = 0;
  ASSERT_EQ(nav.gps_type, 1) << "the GPS starts on an airport";
  read_aptnavfix_dat();
  ASSERT_GT(apt_wrl_max, 0);
  ASSERT_GE(nav_wrl_max, 0);
  struct { const char* what; int index, last; } rows[] = {
    {"waypoint", nav.gps_use_index, apt_wrl_max},
    {"airport", nav.gps_apt_index, apt_wrl_max},
    {"VOR", nav.gps_vor_index, nav_wrl_max},
    {"NDB", nav.gps_ndb_index, nav_wrl_max},
    {"fix", nav.gps_fix_index, fix_wrl_max},
  };
  // An empty table (the shipped world has no fixes) holds its selection at 0.
  for (auto& r : rows) {
    EXPECT_GE(r.index, 0) << r.what;
    EXPECT_LE(r.index, std::max(r.last, 0)) << r.what;
  }
  EXPECT_NE(apt_id[nav.gps_use_index][0], 0) << "the GPS aims at an empty record";
}

// The waypoint follows the table of its own kind.
TEST_F(WorldRead, TheGpsWaypointStaysInsideTheTableOfItsKind)
{
  planet_files(field("K1", "P1", 1) + field("K2", "P2", 2) + "99\n",
               lines_of(4, aid_line) + "99\n", lines_of(3, fix_line) + "99.0 999.0\n");
  struct { int type, index, want; } rows[] = {
    {1, 1600, 1}, {1, -5, 0}, {1, 1, 1}, {2, 40, 9}, {3, 12, 9}, {11, 7, 2}, {13, 7, 7},
  };
  for (auto& r : rows) {
    nav.gps_type = r.type;
    nav.gps_use_index = r.index;
    ASSERT_FALSE(refused_reading()) << error_out();
    EXPECT_EQ(nav.gps_use_index, r.want) << "kind " << r.type << ", index " << r.index;
  }
}

// ---------------------------------------------------------------------------
// The program's start-up on a bad database
// ---------------------------------------------------------------------------

static const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

TEST(WorldStartup, ABadDatabaseEndsStartUpWithItsAlert)
{
  struct { const char* what; int airports; bool with_aids; std::string alert; } rows[] = {
    {"one airport too many", 22001, true, "Too many airports in apt.dat file!\n"},
    {"no navaid file", 3, false, "I am unable to access a nav, airport, or fix data file!\n"
                                 "The path I am looking at is as follows:\n@/Resources/Earth nav data/nav.dat\n"
                                 "Make sure the file listed above is available in the path listed above!\n"},
  };
  for (auto& r : rows) {
    const fs::path d = fs::temp_directory_path() / ("av_world_start_" + std::to_string(getpid()));
    fs::remove_all(d);
    const fs::path data = d / "data", db = d / "db", prefs = d / "prefs";
    spit(db / "apt.dat", kHead + lines_of(r.airports, airport_line) + "99\n");
    if (r.with_aids) spit(db / "nav.dat", kHead + kNoAids);
    spit(db / "fix.dat", kHead + kNoFixes);
    make_data_folder(data);
    use_world_database(data, db);
    // Only the default airliner: other tests add aircraft to the shared tree.
    fs::remove(data / "Aircraft");
    const fs::path acf = data / kDefault;
    fs::create_directories(acf.parent_path());
    fs::create_symlink(fs::path(AV_DATA_DIR) / kDefault, acf);
    fs::create_directories(prefs);
    const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                            prefs.string() + "' --frames 3 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc)) << r.what;
    EXPECT_EQ(WEXITSTATUS(rc), 1) << r.what;
    std::string alert = r.alert;
    if (size_t at = alert.find('@'); at != std::string::npos) alert.replace(at, 1, data.string());
    const std::string err = slurp(data / "Error.out");
    EXPECT_NE(err.find(alert), std::string::npos) << r.what << "\n" << err;
    fs::remove_all(d);
  }
}
