// The default world the build generates: the airport, navigation-aid and
// fix databases of Earth and Mars read back through the suite's line
// codecs, checked against published figures, and the scenery tiles read
// through the simulator's tile reader: every tile of both regions, level
// ground under every runway, terrain in the real range, sea where the sea
// is, and the line features and obstacles in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITNAV.h"
#include "INLINE.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_BIG_FUN_world.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_tile.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "TILE_READ.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

const std::string RES = std::string(AV_DATA_DIR) + "Resources/";
const std::string EARTH = RES + "Earth nav data/";
const std::string MARS = RES + "Mars nav data/";
const std::string SRC = std::string(AV_WORLD_SOURCES) + "/";

struct Rwy {
  std::string num;
  float lat, lon, hdg, len, wid;
  int code;
};
struct Apt {
  std::string id, name;
  float elev;
  int tower = 0;
  std::vector<Rwy> rwys;
  bool has_viewpoint = false;
  float twr_lat = 0, twr_lon = 0, twr_dy = 0;   // the tower viewpoint line's
};
struct Aid {
  int type;
  float lat, lon, elev, hdg;
  int freq;
  std::string id, name;
};
struct Fix {
  float lat, lon;
  std::string name;
};

// A database file opened as the simulator opens it: text, version 600, the
// version alert on.  Fails the test when the header does not read.
::testing::AssertionResult open_db(const std::string& path, int use)
{
  char p[KL_STR];
  snprintf(p, sizeof p, "%s", path.c_str());
  inf_use = 0;
  if (!inf_open(p, use, 600, 1)) return ::testing::AssertionFailure() << path << " does not open";
  return ::testing::AssertionSuccess();
}

// "apt.dat" record by record through the quiet codecs: a record that does
// not read, a runway before any airport or a file without its end record
// fails.
::testing::AssertionResult read_apts(const std::string& path, std::vector<Apt>& out)
{
  auto ok = open_db(path, 21);
  if (!ok) return ok;
  out.clear();
  for (;;) {
    int code;
    if (!intscan_quiet(&code)) {
      inf_close();
      return ::testing::AssertionFailure() << path << ": no end record";
    }
    if (code == 99) break;
    const char* label = nullptr;
    if (code == 1) {
      Apt a;
      int twr, bld;
      char id[APT_ID_LEN], name[APT_NAME_LEN];
      if (!scan_apt_line(&a.elev, &twr, &bld, id, name, &label)) break;
      a.id = id;
      a.name = name;
      a.tower = twr;
      out.push_back(a);
    } else if (code == 14) {
      float lat, lon, dy;
      if (!scan_tower_line(&lat, &lon, &dy, &label)) break;
      if (out.empty() || out.back().has_viewpoint) {
        inf_close();
        return ::testing::AssertionFailure() << path << ": a tower viewpoint before any airport or a second one";
      }
      out.back().has_viewpoint = true;
      out.back().twr_lat = lat, out.back().twr_lon = lon, out.back().twr_dy = dy;
    } else if (code == 10) {
      Rwy r;
      char num[RWY_NUM_LEN];
      double disp, blast;
      if (!scan_rwy_line(&r.lat, &r.lon, num, &r.hdg, &r.len, &disp, &blast, &r.wid, &r.code, &label)) break;
      r.num = num;
      if (out.empty()) {
        inf_close();
        return ::testing::AssertionFailure() << path << ": a runway before any airport";
      }
      out.back().rwys.push_back(r);
    } else {
      inf_close();
      return ::testing::AssertionFailure() << path << ": record code " << code;
    }
    if (label) {
      inf_close();
      return ::testing::AssertionFailure() << path << ": " << label;
    }
  }
  inf_close();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult read_aids(const std::string& path, std::vector<Aid>& out)
{
  auto ok = open_db(path, 22);
  if (!ok) return ok;
  out.clear();
  for (;;) {
    Aid a;
    if (!intscan_quiet(&a.type)) {
      inf_close();
      return ::testing::AssertionFailure() << path << ": no end record";
    }
    if (a.type == 99) break;
    char id[NAV_ID_LEN], name[NAV_NAME_LEN];
    const char* label = nullptr;
    if (!scan_nav_line(a.type, &a.lat, &a.lon, &a.elev, &a.freq, &a.hdg, id, name, &label)) {
      inf_close();
      return ::testing::AssertionFailure() << path << ": " << label;
    }
    a.id = id;
    a.name = name;
    out.push_back(a);
  }
  inf_close();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult read_fixes(const std::string& path, std::vector<Fix>& out)
{
  auto ok = open_db(path, 23);
  if (!ok) return ok;
  out.clear();
  for (;;) {
    Fix f;
    if (!fltscan_quiet(&f.lat)) {
      inf_close();
      return ::testing::AssertionFailure() << path << ": no end record";
    }
    if (intround(f.lat) == 99) break;
    char name[FIX_NAME_LEN];
    const char* label = nullptr;
    if (!scan_fix_line(&f.lon, name, &label)) {
      inf_close();
      return ::testing::AssertionFailure() << path << ": " << label;
    }
    f.name = name;
    out.push_back(f);
  }
  inf_close();
  return ::testing::AssertionSuccess();
}

const Apt* find(const std::vector<Apt>& apts, const char* id)
{
  for (const Apt& a : apts)
    if (a.id == id) return &a;
  return nullptr;
}

// The ends of a runway, degrees: centre plus and minus half the length
// along the heading, on a sphere of the planet's radius.
void runway_ends(const Rwy& r, double radius_m, double lat[2], double lon[2])
{
  const double half = r.len * 0.3048 / 2 / (radius_m * M_PI / 180);
  const double h = r.hdg * M_PI / 180;
  for (int s = 0; s < 2; s++) {
    const double k = s ? -1 : 1;
    lat[s] = r.lat + k * half * cos(h);
    lon[s] = r.lon + k * half * sin(h) / cos(r.lat * M_PI / 180);
  }
}

double wrap180(double a)
{
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

class World : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("av_world_" + std::to_string(getpid()));
    fs::create_directories(dir / "Custom");
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    KL_init_constants();
    snprintf(ear_path, KL_STR, "%s", EARTH.c_str());
    snprintf(mar_path, KL_STR, "%s", MARS.c_str());
    snprintf(cus_path, KL_STR, "%s/Custom/", dir.c_str());
    cd_path[0] = 0;
    apt_lcl_max = -1;   // the tiles alone must level the runways
    tile_obj_max = -1;
    for (int& m : tile_line_max) m = -1;
    memset(cus_tex_name, 0, sizeof cus_tex_name);
    flt[0].y = 100;
  }
  void TearDown() override
  {
    mnw.planet = 0;
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  std::string error_out()
  {
    fflush(xer);
    return slurp(dir / "Error.out");
  }
  // Reads every tile of the planet's region around its start airport into
  // the region grid, west to east, rows south to north, as the region load
  // does.
  void load_region_tiles(int planet, int lat_sou, int lon_wes)
  {
    mnw.planet = planet;
    env.lat_sou = (float)lat_sou;
    env.lon_wes = (float)lon_wes;
    set_region_extent();
    clear_region_tables();
    for (int k = 0; k < lat_secs[planet]; k++)
      for (int l = 0; l < lon_secs[planet]; l++)
        read_quadrant(lat_sou + k, lon_wes + l, l * file_imax[planet], k * file_jmax[planet], 1);
  }
  // Elevation of the terrain at (lat, lon), metres above the datum: the
  // height query's local y there, which holds the planet's curvature, turned
  // back into an elevation.
  double height_at(double lat, double lon)
  {
    double x, y, z;
    xyz_with_latlonel_d(&x, &y, &z, lat, lon, 0);
    float svx, svy, svz;
    int i = 0, j = 0;
    const float ground = find_local_y((float)x, (float)z, &svx, &svy, &svz, &i, &j, 0, "test");
    double la, lo, el;
    latlonel_with_xyz_d(&la, &lo, &el, x, ground, z);
    return el;
  }
  // Elevation of grid node (i, j).
  double node_elevation(int i, int j)
  {
    double la, lo, el;
    latlonel_with_xyz_d(&la, &lo, &el, planexyz[i][j][0], planexyz[i][j][1], planexyz[i][j][2]);
    return el;
  }
  // Land use of the grid node nearest (lat, lon).
  int use_at(double lat, double lon)
  {
    const int p = mnw.planet;
    const int i = (int)lround((lon - env.lon_wes) * file_imax[p]);
    const int j = (int)lround((lat - env.lat_sou) * file_jmax[p]);
    return landuse[i][j];
  }
  // Every runway of the file: the terrain along its centre line and both
  // edges, from end to end, is the airport's elevation within 1 m.
  void expect_level_runways(const std::vector<Apt>& apts, double radius)
  {
    for (const Apt& a : apts)
      for (const Rwy& r : a.rwys) {
        const double elev = a.elev * 0.3048;
        const double h = r.hdg * M_PI / 180, m_per_deg = radius * M_PI / 180;
        const double cl = cos(r.lat * M_PI / 180);
        double worst = 0;
        for (int s = 0; s <= 20; s++)
          for (int side = -1; side <= 1; side++) {
            const double along = (s / 20.0 - 0.5) * r.len * 0.3048;
            const double across = side * r.wid * 0.3048 / 2;
            const double e = along * sin(h) + across * cos(h), n = along * cos(h) - across * sin(h);
            const double y = height_at(r.lat + n / m_per_deg, r.lon + e / (m_per_deg * cl));
            worst = std::max(worst, std::fabs(y - elev));
          }
        EXPECT_LE(worst, 1.0) << a.id << " runway " << r.num;
      }
  }
};

// Each airport's published reference point, elevation and the true heading
// of its longest runway.  The reference point of a field of one runway lies
// at the runway's middle; where a field has several, the longest runway's
// middle still lies within 0.01 degree of it.  Los Angeles' heading is its
// surveyed one; the others are their number's magnetic heading (known to
// five degrees either way) plus the area's variation of 12 degrees east.
struct Published {
  const char* id;
  double lat, lon, elev_ft;
  const char* num;      // number of the longest runway
  double hdg, tol;      // its true heading and how closely it is known
};
const Published kPublished[] = {
  {"KLAX", 33.9425, -118.4081, 128, "07L", 83.0, 0.5},
  {"KSBD", 34.0954, -117.2348, 1159, "06x", 72.0, 6.0},
  {"KEDW", 34.9054, -117.8839, 2302, "04R", 52.0, 6.0},
  {"KPSP", 33.8297, -116.5067, 477, "13R", 142.0, 6.0},
  {"KONT", 34.0560, -117.6012, 944, "08L", 92.0, 6.0},
  {"KBUR", 34.2007, -118.3587, 778, "08x", 92.0, 6.0},
  {"KTRM", 33.6267, -116.1597, -115, "17x", 182.0, 6.0},
  {"L35", 34.2638, -116.8560, 6752, "08x", 92.0, 6.0},
  {"KRIV", 33.8807, -117.2594, 1535, "14x", 152.0, 6.0},
};

// Lines of a hand-written table without comments, split at the first
// blank into a key and the rest.
std::vector<std::pair<std::string, std::string>> table_lines(const std::string& path)
{
  std::vector<std::pair<std::string, std::string>> out;
  std::istringstream all(slurp(path));
  std::string line;
  while (std::getline(all, line)) {
    if (const size_t h = line.find('#'); h != std::string::npos) line.erase(h);
    std::istringstream in(line);
    std::string key, rest;
    if (!(in >> key)) continue;
    std::getline(in >> std::ws, rest);
    while (!rest.empty() && isspace((unsigned char)rest.back())) rest.pop_back();
    out.push_back({key, rest});
  }
  return out;
}

// The public heights the terrain is made from, as the tests read them: the
// points it is made from, the held-out points and the transects.
struct TablePoint {
  std::string name;
  double lat, lon, ft;
  char source;
};
struct HeightTable {
  std::vector<TablePoint> points, held_out;
  std::vector<std::pair<std::string, std::vector<std::string>>> transects;
  const TablePoint* find(const std::string& name) const
  {
    for (const TablePoint& p : points)
      if (p.name == name) return &p;
    return nullptr;
  }
};
HeightTable read_height_table()
{
  HeightTable t;
  bool check = false;
  for (const auto& [key, rest] : table_lines(SRC + "earth_terrain.txt")) {
    if (key == "check") check = true;
    else if (key == "spot" || key == "ridge" || key == "valley") check = false;
    else if (key == "transect") {
      check = false;
      t.transects.push_back({rest, {}});
    } else if (key == "on") {
      t.transects.back().second.push_back(rest);
    } else if (key == "P") {
      TablePoint p;
      std::string src;
      std::istringstream in(rest);
      in >> p.lat >> p.lon >> p.ft >> src;
      std::getline(in >> std::ws, p.name);
      p.source = src[0];
      (check ? t.held_out : t.points).push_back(p);
    }
  }
  return t;
}

// The ends of every runway as the airport table gives them.
struct TableRunway {
  std::string apt, num;
  double lat1, lon1, lat2, lon2;
};
std::vector<TableRunway> read_runway_ends(const std::string& path)
{
  std::vector<TableRunway> out;
  std::string apt;
  for (const auto& [key, rest] : table_lines(path)) {
    std::istringstream in(rest);
    if (key == "A") in >> apt;
    if (key != "R") continue;
    TableRunway r;
    r.apt = apt;
    in >> r.num >> r.lat1 >> r.lon1 >> r.lat2 >> r.lon2;
    out.push_back(r);
  }
  return out;
}

// The great-circle bearing at the middle of two points toward the second,
// degrees true.
double bearing_at_middle(double lat1, double lon1, double lat2, double lon2)
{
  const double d = M_PI / 180;
  const double pm = (lat1 + lat2) / 2 * d, lm = (lon1 + lon2) / 2 * d, p2 = lat2 * d, dl = lon2 * d - lm;
  const double b = atan2(sin(dl) * cos(p2), cos(pm) * sin(p2) - sin(pm) * cos(p2) * cos(dl)) / d;
  return b < 0 ? b + 360 : b;
}

}  // namespace

// ---------------------------------------------------------------------------
// Databases
// ---------------------------------------------------------------------------

TEST_F(World, EarthAirportsMatchTheirPublishedFigures)
{
  std::vector<Apt> apts;
  ASSERT_TRUE(read_apts(EARTH + "apt.dat", apts));
  for (const Published& p : kPublished) {
    const Apt* a = find(apts, p.id);
    ASSERT_NE(a, nullptr) << p.id;
    EXPECT_NEAR(a->elev, p.elev_ft, 0.5) << p.id;
    ASSERT_FALSE(a->rwys.empty()) << p.id;
    const Rwy& first = a->rwys.front();   // the flight start's runway
    EXPECT_EQ(first.num, p.num) << p.id;
    EXPECT_NEAR(first.lat, p.lat, 0.01) << p.id;
    EXPECT_NEAR(first.lon, p.lon, 0.01) << p.id;
    EXPECT_NEAR(wrap180(first.hdg - p.hdg), 0.0, p.tol) << p.id;
  }
  // Los Angeles' runways are all parallel and the south pair is the longer.
  const Apt* lax = find(apts, "KLAX");
  ASSERT_EQ(lax->rwys.size(), 4u);
  for (const Rwy& r : lax->rwys) EXPECT_NEAR(r.hdg, 83.0, 0.05) << r.num;
  EXPECT_LT(lax->rwys[0].lat, 33.9425);
}

// Every towered field has a tower viewpoint, 25 m up, 40 m to the right
// of its first (longest) runway's centre line and 300 m in from its
// numbered end, or abeam the middle of a runway shorter than 600 m; the
// other fields have none.
TEST_F(World, TowersStandBesideTheLongestRunwayOfEveryToweredField)
{
  const struct {
    std::string db;
    double radius;   // m
  } planets[] = {{EARTH + "apt.dat", 6378145.0}, {MARS + "apt.dat", 3396200.0}};
  for (const auto& [db, radius] : planets) {
    std::vector<Apt> apts;
    ASSERT_TRUE(read_apts(db, apts));
    int towered = 0;
    for (const Apt& a : apts) {
      SCOPED_TRACE(a.id);
      EXPECT_EQ(a.has_viewpoint, a.tower == 1);
      if (!a.has_viewpoint) continue;
      towered++;
      EXPECT_FLOAT_EQ(a.twr_dy, 25);
      // Metres east and north of the runway's centre, and along and to the
      // right of the runway.
      const Rwy& r = a.rwys.front();
      const double k = radius * M_PI / 180;
      const double e = (a.twr_lon - r.lon) * k * cos(r.lat * M_PI / 180), n = (a.twr_lat - r.lat) * k;
      const double h = r.hdg * M_PI / 180;
      const double along = e * sin(h) + n * cos(h), right = e * cos(h) - n * sin(h);
      const double half = r.len * 0.3048 / 2;
      EXPECT_NEAR(right, 40, 1.5);
      EXPECT_NEAR(along, half > 300 ? 300 - half : 0, 1.5);
    }
    EXPECT_GT(towered, 0) << db;
  }
}

TEST_F(World, EarthAirportsLieOnTheSixTilesAroundTheStart)
{
  std::vector<Apt> apts;
  ASSERT_TRUE(read_apts(EARTH + "apt.dat", apts));
  EXPECT_GE(apts.size(), 40u);
  const Apt* sbd = find(apts, "KSBD");
  ASSERT_NE(sbd, nullptr);
  ASSERT_NE(find(apts, "KEDW"), nullptr);
  // The region the simulator loads around the start runway.
  const int lat_sou = intround(sbd->rwys.front().lat - lat_secs_os[0]);
  const int lon_wes = intround(sbd->rwys.front().lon - lon_secs_os[0]);
  EXPECT_EQ(lat_sou, 33);
  EXPECT_EQ(lon_wes, -119);
  std::set<std::string> ids;
  for (const Apt& a : apts) {
    EXPECT_TRUE(ids.insert(a.id).second) << "twice: " << a.id;
    ASSERT_FALSE(a.rwys.empty()) << a.id;
    for (const Rwy& r : a.rwys) {
      double lat[2], lon[2];
      runway_ends(r, con.planet_rad[0], lat, lon);
      for (int s = 0; s < 2; s++) {
        EXPECT_TRUE(lat[s] > lat_sou && lat[s] < lat_sou + 2 && lon[s] > lon_wes && lon[s] < lon_wes + 3)
            << a.id << " " << r.num << " end " << s << " at " << lat[s] << ", " << lon[s];
      }
      // The number names the magnetic heading in tens of degrees; the
      // variation here is 11 to 13 degrees east.  Four parallel runways
      // take two numbers (Los Angeles' 6s and 7s), so a runway parallel to
      // one of another number is passed over.
      ASSERT_NE(r.num[0], 'x') << a.id;
      const int number = std::stoi(r.num.substr(0, 2));
      bool renumbered = false;
      for (const Rwy& o : a.rwys) renumbered |= o.num.substr(0, 2) != r.num.substr(0, 2) && std::fabs(o.hdg - r.hdg) < 0.5f;
      if (!renumbered) {
        EXPECT_NEAR(wrap180(r.hdg - 12 - 10 * number), 0.0, 6.0) << a.id << " " << r.num;
      }
      int surface, gs[2], lights[2], approach[2];
      code_to_lgts(&surface, gs, lights, approach, r.code);
      EXPECT_TRUE(surface == 112 || surface == 113) << a.id << " " << r.num;
      EXPECT_GE(r.len, 2000) << a.id << " " << r.num;
      EXPECT_GE(r.wid, 48) << a.id << " " << r.num;
    }
    // Runways come longest first, the order the scenery editor keeps.
    for (size_t k = 1; k < a.rwys.size(); k++)
      EXPECT_GE(a.rwys[k - 1].len + a.rwys[k - 1].wid, a.rwys[k].len + a.rwys[k].wid) << a.id;
  }
  // By name, as the editor sorts them.
  for (size_t k = 1; k < apts.size(); k++) {
    std::string x = apts[k - 1].name, y = apts[k].name;
    for (char& c : x) c = (char)tolower((unsigned char)c);
    for (char& c : y) c = (char)tolower((unsigned char)c);
    EXPECT_LE(x, y);
  }
}

// Every runway of both planets lies between the ends its table gives: its
// centre is their middle and its true heading the bearing from the
// numbered end to the other.
TEST_F(World, RunwayHeadingsAreTheBearingsBetweenTheirEnds)
{
  struct Planet { std::string table, db; };
  const Planet planets[] = {{SRC + "earth_airports.txt", EARTH + "apt.dat"},
                            {SRC + "mars_airports.txt", MARS + "apt.dat"}};
  for (const Planet& pl : planets) {
    std::vector<Apt> apts;
    ASSERT_TRUE(read_apts(pl.db, apts));
    const std::vector<TableRunway> ends = read_runway_ends(pl.table);
    size_t seen = 0;
    for (const TableRunway& e : ends) {
      const Apt* a = find(apts, e.apt.c_str());
      ASSERT_NE(a, nullptr) << e.apt;
      const Rwy* r = nullptr;
      for (const Rwy& x : a->rwys)
        if (x.num == e.num) r = &x;
      ASSERT_NE(r, nullptr) << e.apt << " " << e.num;
      seen++;
      EXPECT_NEAR(wrap180(r->hdg - bearing_at_middle(e.lat1, e.lon1, e.lat2, e.lon2)), 0.0, 0.1) << e.apt << " " << e.num;
      EXPECT_NEAR(r->lat, (e.lat1 + e.lat2) / 2, 1e-4) << e.apt << " " << e.num;
      EXPECT_NEAR(r->lon, (e.lon1 + e.lon2) / 2, 1e-4) << e.apt << " " << e.num;
    }
    size_t total = 0;
    for (const Apt& a : apts) total += a.rwys.size();
    EXPECT_EQ(seen, total) << pl.table;
  }
}

// The military fields of the area with their published reference points,
// elevations and identifiers, and three-character identifiers kept as
// published rather than given a prefix.
TEST_F(World, EarthHoldsTheMilitaryFieldsAndPublishedIdentifiers)
{
  std::vector<Apt> apts;
  ASSERT_TRUE(read_apts(EARTH + "apt.dat", apts));
  struct Field { const char* id; double lat, lon, elev_ft; };
  const Field fields[] = {
    {"KEDW", 34.9054, -117.8839, 2302}, {"KRIV", 33.8807, -117.2594, 1535},
    {"KPMD", 34.6294, -118.0846, 2543}, {"KNFG", 33.3014, -117.3553, 78},
    {"KSLI", 33.7900, -118.0522, 32},   {"KNUC", 33.0228, -118.5886, 184},
    {"KNXP", 34.2961, -116.1619, 2051}, {"F70", 33.5742, -117.1285, 1350},
    {"L08", 33.2590, -116.3210, 520},   {"L35", 34.2638, -116.8560, 6752},
  };
  for (const Field& f : fields) {
    const Apt* a = find(apts, f.id);
    ASSERT_NE(a, nullptr) << f.id;
    EXPECT_NEAR(a->elev, f.elev_ft, 0.5) << f.id;
    EXPECT_NEAR(a->rwys.front().lat, f.lat, 0.01) << f.id;
    EXPECT_NEAR(a->rwys.front().lon, f.lon, 0.01) << f.id;
  }
  for (const char* gone : {"KF70", "KL08", "KL35"}) EXPECT_EQ(find(apts, gone), nullptr) << gone;
}

TEST_F(World, EarthNavigationAidsAreThePublishedStations)
{
  std::vector<Aid> aids;
  ASSERT_TRUE(read_aids(EARTH + "nav.dat", aids));
  struct Station { const char* id; int freq; double lat, lon; };
  const Station stations[] = {
    {"LAX", 11360, 33.9331, -118.4320}, {"SMO", 11080, 34.0104, -118.4569},
    {"SLI", 11570, 33.7832, -118.0539}, {"PMD", 11450, 34.6322, -118.0638},
    {"PSP", 11550, 33.8701, -116.4297}, {"DAG", 11320, 34.9627, -116.5781},
    {"EDW", 11640, 34.9825, -117.7436},
  };
  for (const Station& s : stations) {
    int vors = 0, dmes = 0;
    for (const Aid& a : aids) {
      if (a.id != s.id) continue;
      EXPECT_EQ(a.freq, s.freq) << s.id;
      EXPECT_NEAR(a.lat, s.lat, 0.01) << s.id;
      EXPECT_NEAR(a.lon, s.lon, 0.01) << s.id;
      vors += a.type == 3;
      dmes += a.type == 12;
    }
    EXPECT_EQ(vors, 1) << s.id;
    EXPECT_EQ(dmes, 1) << s.id;
  }
  // Edwards' VORTAC stands on the desert floor north-east of Rogers Dry Lake.
  for (const Aid& a : aids)
    if (a.id == "EDW") {
      EXPECT_NEAR(a.elev, 2310, 50) << a.type;
    }
  int last_type = 0;
  for (const Aid& a : aids) {
    EXPECT_GE(a.type, last_type) << "by type, as the editor sorts them";
    last_type = a.type;
    EXPECT_TRUE(a.lat > 33 && a.lat < 35 && a.lon > -119 && a.lon < -116) << a.id;
    if (a.type == 3 || a.type == 12) {
      EXPECT_TRUE(a.freq >= 10800 && a.freq <= 11795) << a.id << " " << a.freq;
      // Every VOR carries its DME on its frequency at its place.
      int paired = 0;
      for (const Aid& b : aids)
        paired += b.type == (a.type == 3 ? 12 : 3) && b.freq == a.freq && b.lat == a.lat && b.lon == a.lon;
      EXPECT_EQ(paired, 1) << a.id;
    }
  }
  std::vector<Fix> fixes;
  EXPECT_TRUE(read_fixes(EARTH + "fix.dat", fixes));
}

TEST_F(World, MarsFilesHoldTheStartFieldInsideTheMarsRegion)
{
  std::vector<Apt> apts;
  ASSERT_TRUE(read_apts(MARS + "apt.dat", apts));
  const Apt* mar1 = find(apts, "MAR1");
  ASSERT_NE(mar1, nullptr);
  EXPECT_GE(apts.size(), 3u);
  const int lat_sou = intround(mar1->rwys.front().lat - lat_secs_os[1]);
  const int lon_wes = intround(mar1->rwys.front().lon - lon_secs_os[1]);
  for (const Apt& a : apts)
    for (const Rwy& r : a.rwys) {
      double lat[2], lon[2];
      runway_ends(r, con.planet_rad[1], lat, lon);
      for (int s = 0; s < 2; s++)
        EXPECT_TRUE(lat[s] > lat_sou && lat[s] < lat_sou + lat_secs[1] && lon[s] > lon_wes &&
                    lon[s] < lon_wes + lon_secs[1])
            << a.id << " " << r.num;
    }
  std::vector<Aid> aids;
  ASSERT_TRUE(read_aids(MARS + "nav.dat", aids));
  EXPECT_FALSE(aids.empty());
  std::vector<Fix> fixes;
  ASSERT_TRUE(read_fixes(MARS + "fix.dat", fixes));
  EXPECT_FALSE(fixes.empty());
  for (const Fix& f : fixes)
    EXPECT_TRUE(f.lat > lat_sou && f.lat < lat_sou + lat_secs[1] && f.lon > lon_wes && f.lon < lon_wes + lon_secs[1])
        << f.name;
}

// ---------------------------------------------------------------------------
// Tiles
// ---------------------------------------------------------------------------

TEST_F(World, EarthTilesLevelEveryRunwayAndKeepTheRealRange)
{
  std::vector<Apt> apts;
  ASSERT_TRUE(read_apts(EARTH + "apt.dat", apts));
  load_region_tiles(0, 33, -119);
  EXPECT_EQ(error_out(), "");
  expect_level_runways(apts, con.planet_rad[0]);

  // Land only: the reader lays water cells flat in local height, below the
  // curved sea level away from the region's centre.
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i <= regn_imax[0]; i++)
    for (int j = 0; j <= regn_jmax[0]; j++) {
      if (landuse[i][j] == 14 || landuse[i][j] == 15) continue;
      lo = std::min(lo, node_elevation(i, j));
      hi = std::max(hi, node_elevation(i, j));
    }
  // Sea level (the Coachella Valley a little below it, down to the Salton
  // Sea's shore) to the highest summit, San Gorgonio at 3,506 m.
  EXPECT_GE(lo, -70.5);
  EXPECT_LE(hi, 3506.5);
  EXPECT_GE(hi, 2500.0);
  // The high ground where the mountains are, low ground in the basins.
  EXPECT_GT(height_at(34.29, -117.65), 1800.0);   // the San Gabriels' highest
  EXPECT_GT(height_at(33.81, -116.68), 2000.0);   // San Jacinto
  EXPECT_LT(height_at(34.00, -118.20), 200.0);    // the Los Angeles basin
}

// The terrain between the table's points, measured on public heights the
// generator never saw: summits, towns of the deserts and of the basins.
TEST_F(World, EarthTerrainMeetsHeldOutPublicHeights)
{
  const HeightTable t = read_height_table();
  ASSERT_GE(t.points.size(), 200u);
  ASSERT_GE(t.held_out.size(), 30u);
  load_region_tiles(0, 33, -119);
  std::vector<double> errors;
  int summits = 0, places = 0;
  double worst = 0;
  std::string worst_at;
  for (const TablePoint& c : t.held_out) {
    // Held out: no point of the table stands on it.
    for (const TablePoint& p : t.points)
      EXPECT_GT(std::hypot(p.lat - c.lat, p.lon - c.lon), 0.003) << c.name << " is also " << p.name;
    const double err = std::fabs(height_at(c.lat, c.lon) / 0.3048 - c.ft);
    errors.push_back(err);
    if (err > worst) {
      worst = err;
      worst_at = c.name;
    }
    summits += c.source == 'S';
    places += c.source == 'T';
  }
  EXPECT_GE(summits, 8);   // mountains
  EXPECT_GE(places, 20);   // deserts and basins
  std::sort(errors.begin(), errors.end());
  const double median = errors[errors.size() / 2];
  EXPECT_LE(median, 300.0);
  EXPECT_LE(worst, 1500.0) << worst_at;
  RecordProperty("median_error_ft", (int)median);
  RecordProperty("worst_error_ft", (int)worst);
}

// Three lines from the coast over the mountains to the desert: at every
// point on them the tiles hold the table's height within 300 ft, so the
// land rises and falls where the table says it does.
TEST_F(World, EarthTerrainRisesAndFallsAlongTheTransects)
{
  const HeightTable t = read_height_table();
  ASSERT_EQ(t.transects.size(), 3u);
  load_region_tiles(0, 33, -119);
  for (const auto& [name, on] : t.transects) {
    ASSERT_GE(on.size(), 6u) << name;
    std::vector<double> table, tiles;
    for (const std::string& n : on) {
      const TablePoint* p = t.find(n);
      ASSERT_NE(p, nullptr) << name << ": " << n;
      table.push_back(p->ft);
      tiles.push_back(height_at(p->lat, p->lon) / 0.3048);
      EXPECT_NEAR(tiles.back(), p->ft, 300.0) << name << ": " << n;
    }
    EXPECT_LT(table.front(), 150.0) << name << " starts at the coast";
    double crest = -1e9;
    for (size_t k = 1; k < table.size(); k++) {
      crest = std::max(crest, table[k]);
      if (std::fabs(table[k] - table[k - 1]) > 600) {
        EXPECT_EQ(tiles[k] > tiles[k - 1], table[k] > table[k - 1]) << name << ": " << on[k];
      }
    }
    EXPECT_GT(crest, std::max(table.front(), table.back()) + 1500) << name << " crosses the mountains";
  }
}

// The highest land is San Gorgonio, where the table has it, and summits
// stand up as summits rather than plateaus: from each summit of 5,000 ft
// or more the ground falls by 300 ft or more within 3 km in at least three
// of eight directions (along a crest it may rise toward a higher summit).
TEST_F(World, EarthSummitsAreTheHighestGroundAndStandAboveTheirSurroundings)
{
  const HeightTable t = read_height_table();
  load_region_tiles(0, 33, -119);
  int bi = 0, bj = 0;
  double hi = -1e9;
  for (int i = 0; i <= regn_imax[0]; i++)
    for (int j = 0; j <= regn_jmax[0]; j++)
      if (node_elevation(i, j) > hi) {
        hi = node_elevation(i, j);
        bi = i;
        bj = j;
      }
  const double lat = 33 + (double)bj / file_jmax[0], lon = -119 + (double)bi / file_imax[0];
  EXPECT_NEAR(lat, 34.0992, 0.02);
  EXPECT_NEAR(lon, -116.8250, 0.02);
  EXPECT_NEAR(hi / 0.3048, 11503, 500);   // the nearest node to a pointed summit
  for (const TablePoint& p : t.points) {
    if (p.source != 'S' || p.ft < 5000) continue;
    const double top = height_at(p.lat, p.lon);
    int falls = 0;
    for (int k = 0; k < 8; k++) {
      const double a = k * M_PI / 4, r = 3000 / (con.planet_rad[0] * M_PI / 180);
      falls += top - height_at(p.lat + r * cos(a), p.lon + r * sin(a) / cos(p.lat * M_PI / 180)) >= 300 * 0.3048;
    }
    EXPECT_GE(falls, 3) << p.name;
  }
}

TEST_F(World, EarthTilesPutTheSeaWestOfTheCoast)
{
  load_region_tiles(0, 33, -119);
  struct Place { const char* what; double lat, lon; bool sea; };
  const Place places[] = {
    {"Santa Monica Bay", 33.90, -118.55, true},
    {"off Newport Beach", 33.55, -117.95, true},
    {"San Pedro Channel", 33.55, -118.35, true},
    {"off Oceanside", 33.15, -117.45, true},
    {"west of Point Dume", 33.90, -118.90, true},
    {"downtown Los Angeles", 34.05, -118.25, false},
    {"Santa Ana", 33.75, -117.87, false},
    {"Santa Catalina", 33.38, -118.42, false},
    {"Oxnard plain", 34.20, -118.99, false},
    {"Riverside", 33.95, -117.40, false},
    {"Mojave Desert", 34.80, -117.30, false},
  };
  for (const Place& p : places) {
    const int u = use_at(p.lat, p.lon);
    EXPECT_EQ(u == 14 || u == 15, p.sea) << p.what << " has land use " << u;
    // The reader lays every water cell flat at its lowest corner in local
    // height, which far from the region's centre lies below the curved sea
    // level by the curvature across a few cells; never above it.
    if (p.sea) {
      EXPECT_LE(height_at(p.lat, p.lon), 0.5) << p.what;
      EXPECT_GE(height_at(p.lat, p.lon), -60.0) << p.what;
    }
  }
  // Towns round the larger airports; none in the open desert.
  for (const Place& p : {Place{"downtown Los Angeles", 34.05, -118.25, false}, Place{"by Ontario", 34.07, -117.58, false}}) {
    const int city = use_at(p.lat, p.lon);
    EXPECT_TRUE(city >= 80 && city <= 84) << p.what << " has land use " << city;
  }
  const int desert = use_at(34.80, -117.30);
  EXPECT_FALSE(desert >= 80 && desert <= 84) << desert;
}

TEST_F(World, EarthTilesCarryLineFeaturesAndObstacles)
{
  load_region_tiles(0, 33, -119);
  // Roads, the railway, the power line and the river each reach the region.
  for (int g : {0, 2, 3, 5}) EXPECT_GE(tile_line_max[g], 1) << "group " << g;
  // Chains end on a chain end.
  for (int g : {0, 2, 3, 5})
    if (tile_line_max[g] >= 0) {
      EXPECT_EQ(tile_line[g][tile_line_max[g]].flag, -999.0f) << g;
    }
  bool tower = false;
  for (int n = 0; n <= tile_obj_max; n++)
    tower |= tile_obj[n].type == 3 && std::fabs(tile_obj[n].lat - 34.2253f) < 0.01f &&
             std::fabs(tile_obj[n].lon + 118.0664f) < 0.01f;
  EXPECT_TRUE(tower) << "the broadcast towers on Mount Wilson";
}

TEST_F(World, NeighbouringTilesShareTheirEdgeNodes)
{
  // The editor's reader gives each tile alone; the column and row two tiles
  // share must have one height.
  mnw.planet = 0;
  struct Pair { int lat_a, lon_a, lat_b, lon_b; bool east; };
  for (const Pair& p : {Pair{33, -118, 33, -117, true}, Pair{33, -117, 34, -117, false}}) {
    std::vector<float> edge;
    tile_edit.map_lat_file = p.lat_a;
    tile_edit.map_lon_file = p.lon_a;
    ASSERT_EQ(read_terrain(0), 1);
    for (int k = 0; k <= (p.east ? 200 : 150); k++) edge.push_back(p.east ? planexyz[150][k][1] : planexyz[k][200][1]);
    tile_edit.map_lat_file = p.lat_b;
    tile_edit.map_lon_file = p.lon_b;
    ASSERT_EQ(read_terrain(0), 1);
    float spread = 0, differ = 0;
    for (int k = 0; k < (int)edge.size(); k++) {
      const float other = p.east ? planexyz[0][k][1] : planexyz[k][0][1];
      differ = std::max(differ, std::fabs(other - edge[k]));
      spread = std::max(spread, std::fabs(edge[k] - edge[0]));
    }
    EXPECT_EQ(differ, 0.0f);
    EXPECT_GT(spread, 10.0f) << "the edge is not flat ground, so the match means something";
  }
}

TEST_F(World, MarsTilesLevelEveryFieldAndHoldNoWater)
{
  std::vector<Apt> apts;
  ASSERT_TRUE(read_apts(MARS + "apt.dat", apts));
  const Apt* mar1 = find(apts, "MAR1");
  ASSERT_NE(mar1, nullptr);
  const int lat_sou = intround(mar1->rwys.front().lat - lat_secs_os[1]);
  const int lon_wes = intround(mar1->rwys.front().lon - lon_secs_os[1]);
  load_region_tiles(1, lat_sou, lon_wes);
  EXPECT_EQ(error_out(), "");
  expect_level_runways(apts, con.planet_rad[1]);
  int wet = 0;
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i <= regn_imax[1]; i++)
    for (int j = 0; j <= regn_jmax[1]; j++) {
      wet += landuse[i][j] == 14 || landuse[i][j] == 15;
      lo = std::min(lo, node_elevation(i, j));
      hi = std::max(hi, node_elevation(i, j));
    }
  EXPECT_EQ(wet, 0) << "a tile missing from the region reads as sea";
  EXPECT_GT(hi - lo, 500.0) << "relief and craters";
  // Each field sits at the level of the land about it, neither on a
  // plateau nor in a pit: the ground on a ring beyond its levelled area
  // lies about its elevation on the mean.
  for (const Apt& a : apts) {
    const Rwy& r = a.rwys.front();
    const double ring = (r.len * 0.3048 / 2 + 7000) / (con.planet_rad[1] * M_PI / 180);
    double mean = 0;
    for (int k = 0; k < 16; k++) {
      const double b = k * M_PI / 8;
      mean += height_at(r.lat + ring * cos(b), r.lon + ring * sin(b) / cos(r.lat * M_PI / 180)) / 16;
    }
    EXPECT_NEAR(mean, a.elev * 0.3048, 150.0) << a.id;
  }
}

// ---------------------------------------------------------------------------
// The generator's own checks
// ---------------------------------------------------------------------------

// A fault in a source table stops the generator with a message naming it,
// before anything of that planet is written.
TEST_F(World, GeneratorRefusesFaultySourcesAndWritesNothing)
{
  // text goes after the table's lines, or before them with `first`.
  struct Case { const char* file; const char* text; bool first; const char* says; };
  const Case cases[] = {
    {"earth_airports.txt", "A KMHV 2801 1 1 Mojave\nR 08x 35.0598 -118.1633 35.0590 -118.1399 7049 100 1 210 210\n",
     false, "airport KMHV lies outside the region of KSBD"},
    {"earth_airports.txt", "A KXYZ 100 0 1 Anywhere\nR 08x 34.10 -117.21 34.10 -117.19 5000 100 1 2x0 210\n", false,
     "bad light classes"},
    {"earth_airports.txt", "A KXYZ 100 0 1 Anywhere\nR 08x 34.10 -117.21 34.10 -117.21 5000 100 1 210 210\n", false,
     "a runway whose ends are one place"},
    {"earth_airports.txt", "R 08x 34.10 -117.21 34.10 -117.19 5000 100 1 210 210\n", true, "runway before any airport"},
    {"earth_terrain.txt", "transect Nowhere\non Atlantis\n", false, "a transect names no point Atlantis"},
    {"earth_terrain.txt", "spot\nP 34.0 -117.0 1000 X Nowhere\n", false, "bad point"},
    {"earth_terrain.txt", "ridge Short\nP 34.0 -117.0 1000 S Lone Peak\n", false, "fewer than two points"},
    {"earth_navaids.txt", "10 34.0 -117.0 1000 11000 0 ABC TYPE TEN\n", false, "bad type, identifier or name"},
    {"earth_scenery.txt", "urban 34.0 -117.0 3\npt 34.0 -118.0\n", false, "point outside an outline or chain"},
    {"earth_airports.txt", "", false, "no start airport KSBD"},
  };
  for (const Case& c : cases) {
    const fs::path src = dir / "src", out = dir / "out";
    fs::remove_all(src);
    fs::remove_all(out);
    fs::copy(AV_WORLD_SOURCES, src);
    std::string table = slurp(src / c.file);
    if (!c.text[0]) table.replace(table.find("A KSBD"), 6, "A KSBX");   // no start airport
    spit(src / c.file, c.first ? c.text + table : table + c.text);
    const std::string cmd = std::string("'") + AV_GEN_WORLD_EXE + "' '" + src.string() + "' '" + out.string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string said;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) said += buf;
    const int status = pclose(p);
    EXPECT_NE(status, 0) << c.says;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    if (std::string(c.says).find("airport K") == std::string::npos && std::string(c.says).rfind("no ", 0) != 0) {
      EXPECT_NE(said.find(std::string(c.file) + ":"), std::string::npos) << "names the file and line: " << said;
    }
    EXPECT_FALSE(fs::exists(out / "Earth nav data" / "apt.dat")) << c.says;
  }
}

// The simulator's own readers take both planets' default databases with
// nothing to say in "Error.out" and find the start airports by identifier.
TEST(DefaultWorldRead, TheReadersTakeBothPlanetsAndFindTheStartAirports)
{
  const fs::path dir = fs::temp_directory_path() / ("av_default_read_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Custom Scenery");
  FILE* saved = xer;
  xer = fopen((dir / "Error.out").c_str(), "w");
  ASSERT_NE(xer, nullptr);
  KL_init_constants();
  snprintf(ear_path, KL_STR, "%sResources/Earth nav data/", AV_DATA_DIR);
  snprintf(mar_path, KL_STR, "%sResources/Mars nav data/", AV_DATA_DIR);
  snprintf(cus_path, KL_STR, "%s/Custom Scenery/", dir.c_str());
  const struct {
    int planet;
    std::vector<std::string> ids;
  } cases[] = {{0, {"KSBD", "KEDW"}}, {1, {"MAR1"}}};
  for (const auto& c : cases) {
    mnw.planet = c.planet;
    inf_use = 0;
    read_aptnavfix_dat();
    EXPECT_GE(apt_wrl_max, 0) << c.planet;
    for (const std::string& id : c.ids) {
      bool found = false;
      for (int a = 0; a <= apt_wrl_max; a++)
        if (id == apt_id[a]) found = true;
      EXPECT_TRUE(found) << id;
    }
  }
  mnw.planet = 0;
  fclose(xer);
  xer = saved;
  EXPECT_EQ(slurp(dir / "Error.out"), "");
  fs::remove_all(dir);
}
