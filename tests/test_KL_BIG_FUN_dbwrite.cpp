// Writing the airport and navaid databases as the scenery editor saves
// them, read back by the simulator's own database reader: the airports in
// the order of their lower-cased names (equal ones in their old order) with
// every runway, tower and start kept; the navaids by type and name with the
// duplicate report and without the types no file carries; a file that
// cannot be written leaves the old one and says which.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <csignal>
#include <unistd.h>
#include <vector>

#include "INITGEN.h"
#include "INITNAV.h"
#include "KL_BIG_FUN_dbwrite.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

struct refused {};
void throw_refused() { throw refused{}; }

// One airport as the editor holds it (feet), with its runways.
struct rwy_in { float lat, lon; const char* num; float hdng, len, width; double disp, blast; int code; };
struct apt_in {
  const char* id; const char* name; float h; int twr, bld;
  float twr_lat, twr_lon, twr_dy, sta_lat, sta_lon, sta_psi;
  std::vector<rwy_in> rwys;
};

// Names chosen so that a sort without lowering (capitals before small
// letters), an unstable sort, or one that leaves the runways behind gives a
// different file.  Every airport has a taxiway, so the simulator's reader
// adds none, and a tower and start (or none) at places unlike each other.
const std::vector<apt_in> kAirports = {
    {"KZZZ", "Zeta Field", 1210, 1, 0, 34.1012f, -117.2034f, 45, 34.0987f, -117.2101f, 271.5f,
     {{34.1000f, -117.2000f, "08L", 81.25f, 7200, 150, 300.0125, 0, 2214321},
      {34.1050f, -117.1950f, "xxx", 81.25f, 6000, 50, 0, 0, 1111111}}},
    {"KBB2", "Bravo Field", 455, 0, 1, 0, 0, 0, 0, 0, 0,
     {{33.5000f, -118.6000f, "31x", 310.5f, 3100, 75, 0, 120.0040, 3322122},
      {33.5020f, -118.6010f, "xxx", 310.5f, 2500, 40, 0, 0, 3111111}}},
    {"KAAA", "alpha", 17, 1, 1, 33.2511f, -119.7522f, 30, 0, 0, 0,
     {{33.2500f, -119.7500f, "18C", 178.0f, 5200, 100, 0, 0, 1334256},
      {33.2480f, -119.7490f, "04R", 42.5f, 4100, 90, 50.02, 10.0003, 1121112},
      {33.2490f, -119.7480f, "xxx", 178.0f, 4000, 35, 0, 0, 1111111}}},
    {"KBBB", "bravo field", 890, 1, 0, 0, 0, 0, 33.6103f, -118.4087f, 12.25f,
     {{33.6100f, -118.4100f, "09x", 92.0f, 2800, 60, 0, 0, 2111111},
      {33.6110f, -118.4090f, "xxx", 92.0f, 2000, 30, 0, 0, 2111111}}},
};
// The file order: lower-cased names, "Bravo Field" before "bravo field" as
// in the table.
const char* const kOrder[] = {"KAAA", "KBB2", "KBBB", "KZZZ"};

void load_airports()
{
  apt_wrl_max = rwy_wrl_max = -1;
  for (const apt_in& a : kAirports) {
    const int k = ++apt_wrl_max;
    snprintf(apt_id[k], APT_ID_LEN, "%s", a.id);
    snprintf(apt_name[k], APT_NAME_LEN, "%s", a.name);
    apt_h[k] = a.h, apt_twr[k] = a.twr, apt_bld[k] = a.bld;
    apt_twr_lat[k] = a.twr_lat, apt_twr_lon[k] = a.twr_lon, apt_twr_dy[k] = a.twr_dy;
    apt_sta_lat[k] = a.sta_lat, apt_sta_lon[k] = a.sta_lon, apt_sta_psi[k] = a.sta_psi;
    apt_lo_ind[k] = rwy_wrl_max + 1;
    for (const rwy_in& r : a.rwys) {
      const int n = ++rwy_wrl_max;
      rwy_lat[n] = r.lat, rwy_lon[n] = r.lon, rwy_hdng[n] = r.hdng, rwy_len[n] = r.len;
      rwy_width[n] = r.width, rwy_disp[n] = r.disp, rwy_blast[n] = r.blast, rwy_code[n] = r.code;
      snprintf(rwy_numstr[n], RWY_NUM_LEN, "%s", r.num);
    }
    apt_hi_ind[k] = rwy_wrl_max;
  }
}

struct nav_in { int type; float lat, lon, h; int frq; float hdng; const char* id; const char* name; };
// Two identical NDBs (the pair to report), an NDB that differs only in its
// frequency, a type-10 record no file keeps, a glide slope, a VOR, a DME;
// an empty slot between them.
const std::vector<nav_in> kNavaids = {
    {3, 34.05f, -117.55f, 1030, 11240, 14.0f, "PDZ", "PARADISE VORTAC"},
    {2, 33.91f, -118.31f, 112, 278, 0, "HHR", "HAWTHORNE NDB"},
    {10, 33.40f, -118.40f, 0, 0, 0, "X10", "UNKNOWN KIND"},
    {0, 0, 0, 0, 0, 0, "", ""},
    {6, 34.06f, -117.60f, 944, 10930, 300123, "IONT", "ONTARIO GS"},
    {2, 33.91f, -118.31f, 112, 278, 0, "HHR", "HAWTHORNE NDB"},
    {12, 34.20f, -118.05f, 2100, 11310, 0, "PMD", "PALMDALE DME"},
    {2, 33.80f, -118.00f, 40, 356, 0, "HHR", "HAWTHORNE NDB"},
    {2, 33.70f, -117.90f, 25, 400, 0, "ABC", "ALPHA BEACON"},
};

void load_navaids()
{
  memset(nav_type, 0, sizeof nav_type);
  nav_wrl_max = -1;
  for (const nav_in& v : kNavaids) {
    const int n = ++nav_wrl_max;
    nav_type[n] = v.type, nav_lat[n] = v.lat, nav_lon[n] = v.lon, nav_h[n] = v.h;
    nav_frq[n] = v.frq, nav_hdng[n] = v.hdng;
    snprintf(nav_id[n], NAV_ID_LEN, "%s", v.id);
    snprintf(nav_name[n], NAV_NAME_LEN, "%s", v.name);
  }
}

class DatabaseWrite : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("av_dbwrite_" + std::to_string(getpid()));
    fs::remove_all(dir);
    for (const char* f : {"Earth nav data", "Custom Scenery"}) fs::create_directories(dir / f);
    spit(dir / "Earth nav data" / "fix.dat", "I\n600 Fixes.\n99.0 999.0\n");
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    inf_use = 0;
    KL_init_constants();
    mnw.planet = 0;
    snprintf(ear_path, KL_STR, "%s/Earth nav data/", dir.c_str());
    snprintf(cus_path, KL_STR, "%s/Custom Scenery/", dir.c_str());
    snprintf(copyright_apt, sizeof copyright_apt, "Airports of the test.");
    snprintf(copyright_nav, sizeof copyright_nav, "Navaids of the test.");
    memset(&nav, 0, sizeof nav);
    MACIBM_fatal_trap = throw_refused;
  }
  void TearDown() override
  {
    MACIBM_fatal_trap = nullptr;
    inf[0].close();
    inf[1].close();
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  fs::path file(const char* name) { return dir / "Earth nav data" / name; }
  std::string error_out() { return slurp(dir / "Error.out"); }
  bool simulator_reads()
  {
    try {
      read_aptnavfix_dat();
    } catch (const refused&) {
      return false;
    }
    return true;
  }
};

int count_of(const std::string& s, const std::string& what)
{
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) n++;
  return n;
}

std::vector<std::string> lines(const std::string& s)
{
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = s.find('\n', start)) != std::string::npos; start = p + 1) out.push_back(s.substr(start, p - start));
  if (start < s.size()) out.push_back(s.substr(start));
  return out;
}

}  // namespace

TEST_F(DatabaseWrite, AirportsComeBackInNameOrderWithEveryRunwayTowerAndStart)
{
  load_airports();
  wset.apt_dirty = 1;
  write_anything(204);
  EXPECT_EQ(wset.apt_dirty, 0);
  const std::string text = slurp(file("apt.dat"));
  const std::vector<std::string> ls = lines(text);
  ASSERT_GE(ls.size(), 3u);
  EXPECT_EQ(ls[0], "I");
  EXPECT_EQ(ls[1], "600 Airports of the test.");
  EXPECT_EQ(ls.back(), "99");
  // Per airport a blank line, then its "1" line; towers and starts only
  // where the airport has them.
  EXPECT_EQ(count_of(text, "\n\n1 "), 4);
  EXPECT_EQ(count_of(text, "\n14 "), 2);
  EXPECT_EQ(count_of(text, "\n15 "), 2);
  EXPECT_EQ(count_of(text, "\n10 "), 9);

  spit(file("nav.dat"), "I\n600 No navaids.\n99\n");
  ASSERT_TRUE(simulator_reads()) << error_out();
  EXPECT_EQ(error_out(), "") << "no alert";
  ASSERT_EQ(apt_wrl_max, 3);
  const float ft = 0.3048f;
  for (int k = 0; k < 4; k++) {
    SCOPED_TRACE(k);
    EXPECT_STREQ(apt_id[k], kOrder[k]);
    const apt_in* a = nullptr;
    for (const apt_in& x : kAirports)
      if (!strcmp(x.id, kOrder[k])) a = &x;
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(apt_name[k], a->name);
    EXPECT_NEAR(apt_h[k], a->h * ft, 0.01f);
    EXPECT_EQ(apt_twr[k], a->twr);
    EXPECT_EQ(apt_bld[k], a->bld);
    if (a->twr_lat != 0) {
      EXPECT_NEAR(apt_twr_lat[k], a->twr_lat, 1e-5);
      EXPECT_NEAR(apt_twr_lon[k], a->twr_lon, 1e-5);
      EXPECT_FLOAT_EQ(apt_twr_dy[k], a->twr_dy);
    }
    if (a->sta_lat != 0) {
      EXPECT_NEAR(apt_sta_lat[k], a->sta_lat, 1e-5);
      EXPECT_NEAR(apt_sta_lon[k], a->sta_lon, 1e-5);
      EXPECT_FLOAT_EQ(apt_sta_psi[k], a->sta_psi);
    }
    ASSERT_EQ(apt_hi_ind[k] - apt_lo_ind[k] + 1, (int)a->rwys.size()) << "no runway added or lost";
    for (size_t j = 0; j < a->rwys.size(); j++) {
      const int r = apt_lo_ind[k] + (int)j;
      const rwy_in& w = a->rwys[j];
      EXPECT_STREQ(rwy_numstr[r], w.num);
      EXPECT_NEAR(rwy_lat[r], w.lat, 1e-5);
      EXPECT_NEAR(rwy_lon[r], w.lon, 1e-5);
      EXPECT_FLOAT_EQ(rwy_hdng[r], w.hdng);
      EXPECT_NEAR(rwy_len[r], w.len * ft, 0.01f);
      EXPECT_NEAR(rwy_width[r], w.width * ft, 0.01f);
      EXPECT_NEAR(rwy_disp[r], w.disp, 1e-7);
      EXPECT_NEAR(rwy_blast[r], w.blast, 1e-7);
      EXPECT_EQ(rwy_code[r], w.code);
    }
  }
}

TEST_F(DatabaseWrite, TheEditorsTablesAreInFileOrderAfterASave)
{
  load_airports();
  // The runways of the table's last airport before the first one's: the
  // save lays the runway table out in the new order.
  write_anything(204);
  for (int k = 0; k < 4; k++) EXPECT_STREQ(apt_id[k], kOrder[k]);
  EXPECT_EQ(apt_lo_ind[0], 0);
  for (int k = 1; k < 4; k++) EXPECT_EQ(apt_lo_ind[k], apt_hi_ind[k - 1] + 1) << k;
  EXPECT_EQ(rwy_wrl_max, 8);
  EXPECT_STREQ(rwy_numstr[apt_lo_ind[0]], "18C");
  EXPECT_STREQ(LO_apt_name[2], "bravo field");
}

TEST_F(DatabaseWrite, NavaidsComeBackByTypeAndNameWithOneLinePerDuplicatePair)
{
  load_navaids();
  wset.nav_dirty = 1;
  write_anything(205);
  EXPECT_EQ(wset.nav_dirty, 0);
  const std::string e = error_out();
  EXPECT_EQ(count_of(e, "duplicate NAVAID ID"), 1) << e;
  EXPECT_NE(e.find("duplicate NAVAID ID HHR found! (type=2, nav_frq=278, nav_name=HAWTHORNE NDB)\n"),
            std::string::npos)
      << e;
  EXPECT_NE(e.find("Found duplicate NAVAIDs!"), std::string::npos) << "the alert";
  const std::string text = slurp(file("nav.dat"));
  EXPECT_EQ(lines(text).back(), "99");
  EXPECT_EQ(text.find("X10"), std::string::npos) << "type 10 is not written";
  EXPECT_EQ(lines(text)[1], "600 Navaids of the test.");

  // The editor's table: the navaids gathered in the first slots, sorted.
  EXPECT_EQ(nav_wrl_max, 7);
  EXPECT_EQ(nav_type[8], 0);
  EXPECT_EQ(nav_type[6], 10) << "kept in the table";
  EXPECT_EQ(nav_type[7], 12);

  // The simulator reads the file back after its six ships' slots.
  spit(file("apt.dat"), "I\n600 No airports.\n99\n");
  ASSERT_TRUE(simulator_reads()) << error_out();
  struct { int type; const char* id; int frq; float hdng; } want[] = {
      {2, "ABC", 400, 0}, {2, "HHR", 278, 0}, {2, "HHR", 278, 0}, {2, "HHR", 356, 0},
      {3, "PDZ", 11240, 14}, {6, "IONT", 10930, 300123}, {12, "PMD", 11310, 0}};
  ASSERT_EQ(nav_wrl_max, NAV_SHIP_SLOTS - 1 + 7);
  for (int k = 0; k < 7; k++) {
    const int n = NAV_SHIP_SLOTS + k;
    EXPECT_EQ(nav_type[n], want[k].type) << k;
    EXPECT_STREQ(nav_id[n], want[k].id) << k;
    EXPECT_EQ(nav_frq[n], want[k].frq) << k;
    EXPECT_FLOAT_EQ(nav_hdng[n], want[k].hdng) << k;
  }
  EXPECT_NEAR(nav_h[NAV_SHIP_SLOTS + 4], 1030 * 0.3048f, 0.01f);
  EXPECT_NEAR(nav_lat[NAV_SHIP_SLOTS + 4], 34.05f, 1e-5);
  EXPECT_NEAR(nav_lon[NAV_SHIP_SLOTS + 4], -117.55f, 1e-5);
}

TEST_F(DatabaseWrite, EachPairOfAGroupIsReportedOnce)
{
  memset(nav_type, 0, sizeof nav_type);
  // Three copies in slots far apart, and copies in the last slots.
  for (int n : {4, 900, 27998, 27999}) {
    nav_type[n] = 2, nav_frq[n] = 300;
    snprintf(nav_id[n], NAV_ID_LEN, "SAME");
    snprintf(nav_name[n], NAV_NAME_LEN, "THE SAME BEACON");
  }
  nav_type[27999] = 3;
  EXPECT_EQ(report_duplicate_navaids(), 3);
  EXPECT_EQ(count_of(error_out(), "duplicate NAVAID ID SAME found!"), 3);
}

TEST_F(DatabaseWrite, AFileThatCannotBeCreatedNamesItselfAndStaysUnsaved)
{
  load_airports();
  snprintf(ear_path, KL_STR, "%s/No such folder/", dir.c_str());
  wset.apt_dirty = 1;
  write_anything(204);
  EXPECT_EQ(wset.apt_dirty, 1);
  const std::string e = error_out();
  EXPECT_NE(e.find("I could not save the file!"), std::string::npos) << e;
  EXPECT_NE(e.find("No such folder/apt.dat"), std::string::npos) << e;
}

// Writes the airport database while the system refuses every byte of a file
// past `limit`; ends the (death-test) process with 3 when the writer
// reported the failure.
[[noreturn]] static void write_beyond_limit(rlim_t limit)
{
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit lim;
  lim.rlim_cur = lim.rlim_max = limit;
  setrlimit(RLIMIT_FSIZE, &lim);
  wset.apt_dirty = 1;
  write_anything(204);
  exit(wset.apt_dirty == 1 ? 3 : 4);
}

TEST_F(DatabaseWrite, AFailedWriteLeavesTheOldFileWhole)
{
  // The old file is the one a first save wrote; then many airports more.
  load_airports();
  write_anything(204);
  const std::string old = slurp(file("apt.dat"));
  for (int k = 0; k < 300; k++) {
    const int a = ++apt_wrl_max;
    snprintf(apt_id[a], APT_ID_LEN, "N%03d", k);
    snprintf(apt_name[a], APT_NAME_LEN, "Added Field %d", k);
    apt_lo_ind[a] = rwy_wrl_max + 1;
    apt_hi_ind[a] = rwy_wrl_max;
  }
  ASSERT_GT(old.size(), 800u);
  EXPECT_EXIT(write_beyond_limit(old.size() + 200), ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(slurp(file("apt.dat")), old);
  EXPECT_NE(error_out().find("Earth nav data/apt.dat"), std::string::npos) << error_out();
  // No temporary is left beside it.
  int files = 0;
  for (const auto& f : fs::directory_iterator(dir / "Earth nav data")) files += f.is_regular_file();
  EXPECT_EQ(files, 2) << "apt.dat and fix.dat";
}
