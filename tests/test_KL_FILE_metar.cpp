// The downloaded weather reports: choosing the report of the nearest region
// airport in "metar.skf" and decoding its groups; the file missing, random
// bytes, overlong lines and the group limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

constexpr float kMile = 1609.344f;     // m per statute mile
constexpr float kNm = 1852.0f;         // m per nautical mile
constexpr float kFt = 0.3048f;
constexpr float kUnset = -777.0f;      // what every result holds before a call

// Every result of one call, all set to kUnset before it.
struct wx {
  float time = kUnset, base[2] = {kUnset, kUnset}, top[2] = {kUnset, kUnset}, vis = kUnset;
  int type[2] = {-7, -7}, pclass = -7, plevel = -7;
  float temp = kUnset, dewp = kUnset, dir = kUnset, spd = kUnset, gust = kUnset, press = kUnset;
  int got = -9;
  bool untouched() const
  {
    return time == kUnset && base[0] == kUnset && base[1] == kUnset && top[0] == kUnset && top[1] == kUnset &&
           vis == kUnset && type[0] == -7 && type[1] == -7 && pclass == -7 && plevel == -7 && temp == kUnset &&
           dewp == kUnset && dir == kUnset && spd == kUnset && gust == kUnset && press == kUnset;
  }
};

class Reports : public ::testing::Test {
 protected:
  fs::path dir;
  int sea = -1, bfi = -1, out = -1, three = -1;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("av_metar_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    snprintf(app_path, sizeof app_path, "%s/", dir.c_str());
    KL_init_constants();
    mnw.planet = 0;
    clear_world_tables(0);
    sea = airport("KSEA", 47.449f, -122.309f, 132.0f, 1);
    bfi = airport("KBFI", 47.530f, -122.302f, 6.0f, 1);
    out = airport("KPDX", 45.589f, -122.597f, 9.0f, 0);   // outside the region
    three = airport("S50", 47.30f, -122.20f, 20.0f, 1);    // three-letter identifier
  }
  void TearDown() override { fs::remove_all(dir); }

  // An airport with one runway record at (lat, lon).
  static int airport(const char* id, float lat, float lon, float elev, int inreg)
  {
    const int a = ++apt_wrl_max, r = ++rwy_wrl_max;
    snprintf(apt_id[a], APT_ID_LEN, "%s", id);
    apt_h[a] = elev;
    apt_inreg[a] = (char)inreg;
    apt_lo_ind[a] = apt_hi_ind[a] = r;
    rwy_lat[r] = lat;
    rwy_lon[r] = lon;
    snprintf(rwy_numstr[r], RWY_NUM_LEN, "16L");
    return a;
  }
  void write(const std::string& text) const
  {
    std::ofstream f(dir / "metar.skf", std::ios::binary);
    f << text;
  }
  static wx ask(float lat, float lon)
  {
    wx w;
    w.got = get_METAR(lat, lon, &w.time, w.type, w.base, w.top, &w.vis, &w.pclass, &w.plevel, &w.temp, &w.dewp,
                      &w.dir, &w.spd, &w.gust, &w.press);
    return w;
  }
  wx near_sea() const { return ask(47.45f, -122.31f); }
};

// The full example, with groups after "RMK" that would change the pressure,
// the temperature and the first layer if they were read.
TEST_F(Reports, ExampleReportDecodes)
{
  write("KSEA 121853Z 18012G20KT 10SM -RA BKN025 OVC040 12/08 A2992 RMK AO2 A3050 20/15 FEW001\n");
  const wx w = near_sea();
  ASSERT_EQ(w.got, sea);
  EXPECT_FLOAT_EQ(w.time, 18 * 3600 + 53 * 60);
  EXPECT_FLOAT_EQ(w.dir, 180);
  EXPECT_FLOAT_EQ(w.spd, 12);
  EXPECT_FLOAT_EQ(w.gust, 8);
  EXPECT_NEAR(w.vis, 10 * kMile, 0.5f);
  EXPECT_EQ(w.pclass, 1);
  EXPECT_EQ(w.plevel, 3);
  EXPECT_EQ(w.type[0], 3);
  EXPECT_EQ(w.type[1], 4);
  EXPECT_NEAR(w.base[0], 132 + 2500 * kFt, 0.01f);   // 894 m
  EXPECT_NEAR(w.top[0], 132 + 2500 * kFt + 1000, 0.01f);
  EXPECT_NEAR(w.base[1], 132 + 4000 * kFt, 0.01f);   // 1351.2 m
  EXPECT_NEAR(w.top[1], 132 + 4000 * kFt + 1000, 0.01f);
  EXPECT_NEAR(w.temp, 12 + 2 * (132 / kFt) / 1000, 1e-4f);   // 12.866
  EXPECT_FLOAT_EQ(w.dewp, 8);
  EXPECT_NEAR(w.press, 29.92f, 1e-5f);
}

// Groups one at a time: each row's report, asked near KSEA (elevation
// 132 m, 433 ft), and what it must give.  Results a row does not check are
// covered elsewhere.
TEST_F(Reports, GroupForms)
{
  struct row {
    const char* line;
    float vis, press, spd, gust;   // kUnset: must stay untouched
    int pclass, plevel;
  };
  const float U = kUnset;
  const row rows[] = {
      // "9999" is ten nautical miles, also straight after the wind.
      {"KSEA 121853Z 18012KT 9999 OVC040 12/08 Q1013", 10 * kNm, 1013 * 29.92f / 1013.25f, 12, 0, 0, 0},
      // Metres straight after the wind; FG has no effect.
      {"KSEA 121853Z 18012KT 0800 FG OVC002", 800, U, 12, 0, 0, 0},
      // Metres only straight after the wind.
      {"KSEA 121853Z 18012KT OVC040 0800", U, U, 12, 0, 0, 0},
      // A fraction is half a mile, not two; then snow.
      {"KSEA 121853Z VRB03KT 1/2SM SN", 0.5f * kMile, U, 3, 0, 1, 3},
      {"KSEA 121853Z 09005KT 3SM TSGR BKN008", 3 * kMile, U, 5, 0, 2, 3},
      // Values are only raised: rain's level stays when drizzle follows.
      {"KSEA 121853Z 09005KT 2SM RADZ", 2 * kMile, U, 5, 0, 1, 3},
      {"KSEA 121853Z 09005KT 2SM -DZSG", 2 * kMile, U, 5, 0, 1, 2},
      {"KSEA 121853Z 09005KT P6SM GS", 6 * kMile, U, 5, 0, 2, 2},
      // Weather is only the group right after the visibility.
      {"KSEA 121853Z 18012KT 10SM BKN025 RA", 10 * kMile, U, 12, 0, 0, 0},
      // Wind shear: the gust becomes its speed less the surface wind.
      {"KSEA 121853Z 18012KT 10SM WS020/18035KT", 10 * kMile, U, 12, 23, 0, 0},
      // Three-digit speed and gust.
      {"KSEA 121853Z 270105G130KT 1SM +SQ", kMile, U, 105, 25, 2, 3},
      // A pressure group needs four digits.
      {"KSEA 121853Z 18012KT A29X2 Q10/3", U, U, 12, 0, 0, 0},
      // A zero below the line is no visibility.
      {"KSEA 121853Z 18012KT 1/0SM RA", U, U, 12, 0, 0, 0},
  };
  for (const row& r : rows) {
    write(std::string(r.line) + "\r\n");
    const wx w = near_sea();
    ASSERT_EQ(w.got, sea) << r.line;
    if (r.vis == U) EXPECT_EQ(w.vis, U) << r.line;
    else EXPECT_NEAR(w.vis, r.vis, 0.05f) << r.line;
    if (r.press == U) EXPECT_EQ(w.press, U) << r.line;
    else EXPECT_NEAR(w.press, r.press, 1e-4f) << r.line;
    EXPECT_FLOAT_EQ(w.spd, r.spd) << r.line;
    EXPECT_FLOAT_EQ(w.gust, r.gust) << r.line;
    EXPECT_EQ(w.pclass, r.pclass) << r.line;
    EXPECT_EQ(w.plevel, r.plevel) << r.line;
    EXPECT_GE(w.dir, 0.0f) << r.line;
    EXPECT_LE(w.dir, 360.0f) << r.line;
  }
}

// The variable wind takes its direction from the random generator, the
// speed as written.
TEST_F(Reports, VariableWindDirectionIsDrawn)
{
  write("KSEA 121853Z VRB03KT 9999\n");
  bool differs = false;
  float first = -1;
  for (int k = 0; k < 8; k++) {
    const wx w = near_sea();
    ASSERT_EQ(w.got, sea);
    EXPECT_FLOAT_EQ(w.spd, 3);
    EXPECT_GE(w.dir, 0.0f);
    EXPECT_LE(w.dir, 360.0f);
    if (k == 0) first = w.dir;
    else if (w.dir != first) differs = true;
  }
  EXPECT_TRUE(differs);
}

// Clouds: a third group is ignored; a few or scattered layer above 3000 m
// is the high kind; the reset clears layers a report does not have.
TEST_F(Reports, CloudLayers)
{
  write("KSEA 121853Z 27015KT 10SM SCT030 FEW110 BKN040\n");
  wx w = near_sea();
  ASSERT_EQ(w.got, sea);
  EXPECT_EQ(w.type[0], 2);
  EXPECT_NEAR(w.base[0], 132 + 3000 * kFt, 0.01f);    // 1046.4 m
  EXPECT_NEAR(w.top[0], 132 + 3000 * kFt + 1000, 0.01f);
  EXPECT_EQ(w.pclass, 0);
  EXPECT_EQ(w.type[1], 1);                            // 3484.8 m
  EXPECT_NEAR(w.base[1], 132 + 11000 * kFt, 0.01f);
  EXPECT_NEAR(w.top[1], 132 + 11000 * kFt + 1000, 0.01f);

  write("KSEA 121853Z 27015KT 10SM\n");
  w = near_sea();
  for (int k = 0; k < 2; k++) {
    EXPECT_EQ(w.type[k], 0);
    EXPECT_NEAR(w.base[k], 99999 * kFt, 0.01f);
    EXPECT_EQ(w.top[k], 0.0f);
  }
  EXPECT_EQ(w.pclass, 0);
  EXPECT_EQ(w.plevel, 0);
}

// Temperature and dewpoint forms; a later group overrides an earlier one;
// anything after the pairs is no temperature group.
TEST_F(Reports, TemperatureForms)
{
  const float lift = 2 * (132 / kFt) / 1000;
  struct { const char* groups; float t, d; } rows[] = {
      {"M05/M10", -5 + lift, -10}, {"03/M01", 3 + lift, -1}, {"M02/01", -2 + lift, 1},
      {"15/10 07/02", 7 + lift, 2}, {"15/10 07/02X", 15 + lift, 10}, {"5/10", kUnset, kUnset},
  };
  for (const auto& r : rows) {
    write(std::string("KSEA 121853Z 18012KT 10SM ") + r.groups + "\n");
    const wx w = near_sea();
    ASSERT_EQ(w.got, sea);
    if (r.t == kUnset) {
      EXPECT_EQ(w.temp, kUnset) << r.groups;
      EXPECT_EQ(w.dewp, kUnset) << r.groups;
    } else {
      EXPECT_NEAR(w.temp, r.t, 1e-4f) << r.groups;
      EXPECT_FLOAT_EQ(w.dewp, r.d) << r.groups;
    }
  }
}

// The nearest region airport's report is taken, whatever the order of the
// lines; the "METAR " and "SPECI " forms name the station after the word;
// on a tie the earlier line is kept; airports outside the region and
// three-letter identifiers never match.
TEST_F(Reports, ChoosingTheReport)
{
  write("METAR KSEA 121853Z 18012KT 10SM A2992\n"
        "SPECI KBFI 121856Z 20008KT 5SM A2990\n"
        "KSEA 121900Z 18012KT 10SM A3001\n");
  wx w = ask(47.52f, -122.30f);
  EXPECT_EQ(w.got, bfi);
  EXPECT_NEAR(w.press, 29.90f, 1e-4f);
  w = near_sea();
  EXPECT_EQ(w.got, sea);
  EXPECT_NEAR(w.press, 29.92f, 1e-4f);   // the earlier of the two KSEA lines
  EXPECT_FLOAT_EQ(w.time, 18 * 3600 + 53 * 60);

  write("KPDX 121853Z 18012KT 10SM A2992\n"
        "S50 121853Z 18012KT 10SM A2992\n"
        "S50  121853Z 18012KT 10SM A2992\n"
        "S50X 121853Z 18012KT 10SM A2992\n"
        "KSEA\n"
        "KSEA 1218\n");   // ten characters: no report
  w = ask(45.59f, -122.6f);
  EXPECT_EQ(w.got, -1);
  EXPECT_TRUE(w.untouched());
  w = ask(47.30f, -122.20f);
  EXPECT_EQ(w.got, -1);
  EXPECT_TRUE(w.untouched());
}

TEST_F(Reports, NoFileTouchesNothing)
{
  const wx w = near_sea();
  EXPECT_EQ(w.got, -1);
  EXPECT_TRUE(w.untouched());
}

// A line is cut at 499 characters: a group beyond them is not read, and the
// rest of the line is not a report of its own.  At most 40 groups count.
TEST_F(Reports, LongLinesAndGroupLimit)
{
  std::string cut = "KSEA 121853Z 18012KT " + std::string(478, 'X') + " A3050";
  write(cut + "\n");
  wx w = near_sea();
  ASSERT_EQ(w.got, sea);
  EXPECT_EQ(w.press, kUnset);

  std::string tail = "KXYZ 121853Z " + std::string(486, 'Y') + "KBFI 121853Z 18012KT A3050\n";
  write(tail);
  w = ask(47.53f, -122.30f);
  EXPECT_EQ(w.got, -1);
  EXPECT_TRUE(w.untouched());

  for (int fillers : {38, 39}) {
    std::string line = "KSEA";
    for (int k = 0; k < fillers; k++) line += " XX";
    write(line + " A3001\n");
    w = near_sea();
    ASSERT_EQ(w.got, sea);
    if (fillers == 38) EXPECT_NEAR(w.press, 30.01f, 1e-4f);   // the 40th group
    else EXPECT_EQ(w.press, kUnset);                          // the 41st
  }
}

// Random bytes, with line ends and blanks among them: no crash, and no
// report found in bytes that name no airport.  The same bytes after a real
// station decode into values within their ranges.
TEST_F(Reports, RandomBytes)
{
  unsigned s = 12345;
  auto next = [&] { s = s * 1103515245u + 12345u; return (char)((s >> 16) & 0xff); };
  std::string noise;
  for (int k = 0; k < 20000; k++) noise += next();
  write(noise);
  wx w = near_sea();
  EXPECT_EQ(w.got, -1);
  EXPECT_TRUE(w.untouched());

  std::string lines;
  for (int k = 0; k < 200; k++) {
    lines += "KSEA ";
    for (int m = 0; m < 80; m++) {
      const char c = next();
      lines += (c == '\n' || c == '\r') ? ' ' : c;
    }
    lines += '\n';
  }
  write(lines);
  w = near_sea();
  ASSERT_EQ(w.got, sea);
  for (int k = 0; k < 2; k++) {
    EXPECT_GE(w.type[k], 0);
    EXPECT_LE(w.type[k], 4);
    EXPECT_TRUE(std::isfinite(w.base[k]) && std::isfinite(w.top[k]));
  }
  EXPECT_GE(w.pclass, 0);
  EXPECT_LE(w.pclass, 2);
  EXPECT_GE(w.plevel, 0);
  EXPECT_LE(w.plevel, 3);
  for (float v : {w.time, w.vis, w.temp, w.dewp, w.dir, w.spd, w.gust, w.press}) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
