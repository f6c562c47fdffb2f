// The downloaded weather reports: choosing the report of the nearest region
// airport in "metar.skf" and decoding its groups; the file missing, random
// bytes, overlong lines and the group limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "KL_FILE.h"
#include "KL_FILE_metar.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "test_support.h"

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
  EXPECT_EQ(w.plevel, 1);   // light rain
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
      // Moderate snow.
      {"KSEA 121853Z VRB03KT 1/2SM SN", 0.5f * kMile, U, 3, 0, 1, 2},
      {"KSEA 121853Z 09005KT 3SM TSGR BKN008", 3 * kMile, U, 5, 0, 2, 2},
      // Values are only raised: rain's level stays when drizzle follows.
      {"KSEA 121853Z 09005KT 2SM RADZ", 2 * kMile, U, 5, 0, 1, 2},
      // Drizzle is light whatever its sign.
      {"KSEA 121853Z 09005KT 2SM -DZSG", 2 * kMile, U, 5, 0, 1, 1},
      {"KSEA 121853Z 09005KT P6SM GS", 6 * kMile, U, 5, 0, 2, 2},
      // Weather is found among the weather groups wherever they stand.
      {"KSEA 121853Z 18012KT 10SM BKN025 RA", 10 * kMile, U, 12, 0, 1, 2},
      // Wind shear aloft is no gust of the surface wind.
      {"KSEA 121853Z 18012KT 10SM WS020/18035KT", 10 * kMile, U, 12, 0, 0, 0},
      // Three-digit speed and gust.
      {"KSEA 121853Z 270105G130KT 1SM +SQ", kMile, U, 105, 25, 2, 3},
      // A pressure group needs four digits.
      {"KSEA 121853Z 18012KT A29X2 Q10/3", U, U, 12, 0, 0, 0},
      // A zero below the line is no visibility.
      {"KSEA 121853Z 18012KT 1/0SM RA", U, U, 12, 0, 1, 2},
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

// Clouds: the two lowest layers are kept, lowest first; a few or scattered
// layer above 3000 m is the high kind; the reset clears layers a report
// does not have.
TEST_F(Reports, CloudLayers)
{
  write("KSEA 121853Z 27015KT 10SM SCT030 FEW110 BKN040\n");
  wx w = near_sea();
  ASSERT_EQ(w.got, sea);
  EXPECT_EQ(w.type[0], 2);
  EXPECT_NEAR(w.base[0], 132 + 3000 * kFt, 0.01f);    // 1046.4 m
  EXPECT_NEAR(w.top[0], 132 + 3000 * kFt + 1000, 0.01f);
  EXPECT_EQ(w.pclass, 0);
  EXPECT_EQ(w.type[1], 3);
  EXPECT_NEAR(w.base[1], 132 + 4000 * kFt, 0.01f);

  write("KSEA 121853Z 27015KT 10SM SCT030 FEW110\n");
  w = near_sea();
  ASSERT_EQ(w.got, sea);
  EXPECT_EQ(w.type[0], 2);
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
      // A dewpoint above the temperature is refused.
      {"M05/M10", -5 + lift, -10}, {"03/M01", 3 + lift, -1}, {"M02/01", kUnset, kUnset}, {"M02/M02", -2 + lift, -2},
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
  // The bytes are no text: the file is damaged, said once in "Error.out".
  xer = fopen((dir / "Error.out").c_str(), "w");
  wx w = near_sea();
  EXPECT_EQ(w.got, -1);
  EXPECT_TRUE(w.untouched());
  ask(47.53f, -122.30f);
  fclose(xer);
  xer = nullptr;
  const std::string said = slurp(dir / "Error.out");
  EXPECT_EQ(said, "The weather file \"" + (dir / "metar.skf").string() +
                      "\" is damaged (it holds bytes that are not text): it is not read, and the weather set in "
                      "the program stays.\n");

  // Random text after a real station decodes into values within their ranges.
  std::string lines;
  for (int k = 0; k < 200; k++) {
    lines += "KSEA ";
    for (int m = 0; m < 80; m++) lines += (char)(0x20 + (unsigned char)next() % 0x5f);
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

// ---------------------------------------------------------------------------
// The forms of the published report format, each among other groups
// ---------------------------------------------------------------------------

// What a pilot reads from a report.  kUnset: the report does not say.
// Cloud bases in feet above the field; precipitation as class and level.
struct reading {
  float vis = kUnset, dir = kUnset, spd = kUnset, gust = kUnset, press = kUnset, temp = kUnset, dewp = kUnset;
  int type0 = 0, type1 = 0;
  float base0 = kUnset, base1 = kUnset;
  int pclass = 0, plevel = 0;
};

// What a report gives and what it is kept to: a visibility in metres within
// 3 %, every other value within a small part of its unit.
void expect_reading(const wx& w, const reading& r, float elev, const std::string& line)
{
  SCOPED_TRACE(line);
  if (r.vis == kUnset) EXPECT_EQ(w.vis, kUnset);
  else EXPECT_NEAR(w.vis, r.vis, 0.03f * r.vis + 0.5f);
  if (r.dir == kUnset) EXPECT_EQ(w.dir, kUnset);
  else if (r.dir >= 0) EXPECT_NEAR(w.dir, r.dir, 1e-3f);
  else EXPECT_TRUE(w.dir >= 0 && w.dir <= 360);   // variable
  for (auto [got, want] : {std::pair{w.spd, r.spd}, {w.gust, r.gust}, {w.press, r.press}, {w.dewp, r.dewp}}) {
    if (want == kUnset) EXPECT_EQ(got, kUnset);
    else EXPECT_NEAR(got, want, 0.02f);
  }
  if (r.temp == kUnset) EXPECT_EQ(w.temp, kUnset);
  else EXPECT_NEAR(w.temp, r.temp + 2 * (elev / kFt) / 1000, 1e-3f);
  EXPECT_EQ(w.type[0], r.type0);
  EXPECT_EQ(w.type[1], r.type1);
  const float none = 99999 * kFt;
  EXPECT_NEAR(w.base[0], r.base0 == kUnset ? none : elev + r.base0 * kFt, 0.05f);
  EXPECT_NEAR(w.base[1], r.base1 == kUnset ? none : elev + r.base1 * kFt, 0.05f);
  EXPECT_EQ(w.pclass, r.pclass);
  EXPECT_EQ(w.plevel, r.plevel);
}

// The groups of one kind a form stands in for.
enum : unsigned { kW = 1, kV = 2, kC = 4, kT = 8, kP = 16, kTail = 32 };

struct form {
  const char* unit;   // the form, kept together
  unsigned kinds;     // the kinds of group it stands in for
  reading want;       // its values; the other kinds come from the groups around it
};

// The groups around a form, and what they say: wind 230 at 10, five miles,
// scattered at 4500 ft, 21/12, 30.01 inches.
const char* const kAround[] = {"23010KT", "5SM", "SCT045", "21/12", "A3001"};
const unsigned kAroundKind[] = {kW, kV, kC, kT, kP};

reading with_around(reading r, unsigned kinds)
{
  if (!(kinds & kW)) { r.dir = 230; r.spd = 10; r.gust = 0; }
  if (!(kinds & kV)) r.vis = 5 * kMile;
  if (!(kinds & kC)) { r.type0 = 2; r.base0 = 4500; }
  if (!(kinds & kT)) { r.temp = 21; r.dewp = 12; }
  if (!(kinds & kP)) r.press = 30.01f;
  return r;
}

reading R(std::initializer_list<std::pair<const char*, float>> v)
{
  reading r;
  for (auto [k, x] : v) {
    const std::string n = k;
    if (n == "vis") r.vis = x;
    else if (n == "dir") r.dir = x;
    else if (n == "spd") r.spd = x;
    else if (n == "gust") r.gust = x;
    else if (n == "press") r.press = x;
    else if (n == "temp") r.temp = x;
    else if (n == "dewp") r.dewp = x;
    else if (n == "type0") r.type0 = (int)x;
    else if (n == "base0") r.base0 = x;
    else if (n == "type1") r.type1 = (int)x;
    else if (n == "base1") r.base1 = x;
    else if (n == "pclass") r.pclass = (int)x;
    else if (n == "plevel") r.plevel = (int)x;
  }
  return r;
}

TEST_F(Reports, PublishedFormsAmongOtherGroups)
{
  const float mps = 3600.0f / 1852.0f;   // kt per m/s
  const form forms[] = {
      // Visibility.
      {"M1/4SM FG VV001", kV | kC, R({{"vis", kMile / 8}, {"type0", 4}, {"base0", 100}})},
      {"1 1/2SM BR", kV, R({{"vis", 1.5f * kMile}})},
      {"2 1/2SM -RA", kV, R({{"vis", 2.5f * kMile}, {"pclass", 1}, {"plevel", 1}})},
      {"3/4SM", kV, R({{"vis", 0.75f * kMile}})},
      {"1 5/16SM", kV, R({{"vis", (1 + 5 / 16.0f) * kMile}})},
      {"10SM", kV, R({{"vis", 10 * kMile}})},
      {"P6SM", kV, R({{"vis", 6 * kMile}})},
      {"18005KT 190V260 6000", kW | kV, R({{"dir", 180}, {"spd", 5}, {"gust", 0}, {"vis", 6000}})},
      {"18012KT 0800", kW | kV, R({{"dir", 180}, {"spd", 12}, {"gust", 0}, {"vis", 800}})},
      {"9999", kV, R({{"vis", 18520}})},
      {"CAVOK", kV | kC, R({{"vis", 18520}})},
      {"SM", kV, R({})},
      {"R28L/0600FT", kV, R({})},
      // Clouds.
      {"BKN015CB", kC, R({{"type0", 3}, {"base0", 1500}})},
      {"FEW025TCU", kC, R({{"type0", 2}, {"base0", 2500}})},
      {"VV001", kC, R({{"type0", 4}, {"base0", 100}})},
      {"OVC///", kC, R({})},
      {"BKN030 FEW012 OVC020 SCT008", kC, R({{"type0", 2}, {"base0", 800}, {"type1", 2}, {"base1", 1200}})},
      {"NSC", kC, R({})},
      // Wind.
      {"18005MPS", kW, R({{"dir", 180}, {"spd", 5 * mps}, {"gust", 0}})},
      {"27010G15MPS", kW, R({{"dir", 270}, {"spd", 10 * mps}, {"gust", 5 * mps}})},
      {"/////KT", kW, R({})},
      {"VRB03KT", kW, R({{"dir", -1}, {"spd", 3}, {"gust", 0}})},
      {"360250KT", kW, R({{"dir", 360}, {"spd", 250}, {"gust", 0}})},
      {"WS020/18045KT", 0, R({})},
      // Weather: intensity sets the level, never above the code's own.
      {"-RA", 0, R({{"pclass", 1}, {"plevel", 1}})},
      {"RA", 0, R({{"pclass", 1}, {"plevel", 2}})},
      {"+TSRA", 0, R({{"pclass", 2}, {"plevel", 3}})},
      {"-SHSN", 0, R({{"pclass", 1}, {"plevel", 1}})},
      {"+DZ", 0, R({{"pclass", 1}, {"plevel", 1}})},
      {"VCTS", 0, R({{"pclass", 2}, {"plevel", 1}})},
      {"FZRA BR", 0, R({{"pclass", 1}, {"plevel", 2}})},
      {"RERA", 0, R({})},
      // Pressure and temperature.
      {"Q0850", kP, R({{"press", 850 * 29.92f / 1013.25f}})},
      {"A2500", kP, R({{"press", 25.0f}})},
      {"M90/M90", kT, R({{"temp", -90}, {"dewp", -90}})},
      {"60/10", kT, R({{"temp", 60}, {"dewp", 10}})},
      // Refused: beyond the possible, and the rest of the report kept.
      {"A9999", kP, R({})},
      {"A2450", kP, R({})},
      {"Q1100", kP, R({})},
      {"Q0849", kP, R({})},
      {"999999KT", kW, R({})},
      {"260251KT", kW, R({})},
      {"37010KT", kW, R({})},
      {"27020G10KT", kW, R({})},
      {"M99/M99", kT, R({})},
      {"61/10", kT, R({})},
      {"12/15", kT, R({})},
      {"OVC601", kC, R({})},
      // Sections that are not the observation change nothing.
      {"TEMPO 0800 +TSRA BKN008CB Q0990 05/04", kTail, R({})},
      {"BECMG 33025G40KT 1/2SM FG OVC002", kTail, R({})},
      {"NOSIG", kTail, R({})},
      {"RMK AO2 SLP132 A2850 10/09 VV002", kTail, R({})},
  };
  for (const form& f : forms) {
    const reading want = with_around(f.want, f.kinds);
    std::vector<std::string> around;
    for (int k = 0; k < 5; k++)
      if (!(f.kinds & kAroundKind[k])) around.push_back(kAround[k]);
    // The form first, last and in the middle, with the groups around it in
    // their usual order and reversed.
    for (int order = 0; order < 6; order++) {
      std::vector<std::string> g = around;
      if (order % 2) std::reverse(g.begin(), g.end());
      const size_t at = (f.kinds & kTail) ? g.size() : order / 2 == 0 ? 0 : order / 2 == 1 ? g.size() : g.size() / 2;
      g.insert(g.begin() + (long)at, f.unit);
      std::string line = "KSEA 121853Z";
      for (const std::string& x : g) line += " " + x;
      write(line + "\n");
      const wx w = near_sea();
      ASSERT_EQ(w.got, sea) << line;
      expect_reading(w, want, 132, line);
    }
  }
}

// The words before the station: a corrected or automatic report is the
// station's report all the same.
TEST_F(Reports, CorrectedAndAutomaticReportsKeepTheirStation)
{
  for (const char* head : {"METAR COR KSEA", "METAR KSEA COR", "SPECI AUTO KSEA", "METAR KSEA AUTO", "COR KSEA",
                           "AUTO KSEA", "KSEA AUTO", "METAR COR AUTO KSEA"}) {
    write(std::string(head) + " 121853Z 18012KT 10SM OVC040 12/08 A2992\n");
    const wx w = near_sea();
    ASSERT_EQ(w.got, sea) << head;
    EXPECT_FLOAT_EQ(w.spd, 12) << head;
    EXPECT_EQ(w.type[0], 4) << head;
    EXPECT_NEAR(w.press, 29.92f, 1e-4f) << head;
  }
}

// Forty reports in mixed forms, written from the format: each decodes into
// its own values, none kept from the report before, none beyond the
// possible.  A forecast section with other values follows some of them.
TEST_F(Reports, FortyMixedReports)
{
  unsigned s = 2024;
  auto rnd = [&](int n) { s = s * 1664525u + 1013904223u; return (int)((s >> 8) % (unsigned)n); };
  const char* heads[] = {"KSEA", "METAR KSEA", "SPECI KSEA", "METAR COR KSEA", "KSEA AUTO"};
  for (int r = 0; r < 40; r++) {
    reading want;
    std::vector<std::string> g;
    // Wind, in knots or metres per second, some with a gust.
    const int dir = 10 * rnd(37), spd = rnd(40);
    const bool mps = rnd(4) == 0, gusty = rnd(3) == 0;
    const int gst = spd + 5 + rnd(20);
    char b[64];
    if (gusty) snprintf(b, sizeof b, "%03d%02dG%02d%s", dir, spd, gst, mps ? "MPS" : "KT");
    else snprintf(b, sizeof b, "%03d%02d%s", dir, spd, mps ? "MPS" : "KT");
    const float k = mps ? 3600.0f / 1852.0f : 1;
    want.dir = (float)dir;
    want.spd = (float)spd * k;
    want.gust = gusty ? (float)(gst - spd) * k : 0;
    std::string wind = b;
    // Visibility in one of its forms.
    std::string vis;
    switch (rnd(5)) {
      case 0: { const int m = 100 * (1 + rnd(80)); snprintf(b, sizeof b, "%04d", m); vis = b; want.vis = (float)m; break; }
      case 1: vis = "9999"; want.vis = 18520; break;
      case 2: { const int mi = 1 + rnd(9); vis = std::to_string(mi) + "SM"; want.vis = (float)mi * kMile; break; }
      case 3: vis = "1 3/4SM"; want.vis = 1.75f * kMile; break;
      default: vis = "M1/4SM"; want.vis = kMile / 8; break;
    }
    const bool metric_after_wind = vis.size() == 4;
    // Weather, none or one group.
    std::string wxg;
    switch (rnd(4)) {
      case 0: wxg = "-RA"; want.pclass = 1; want.plevel = 1; break;
      case 1: wxg = "+TSRA"; want.pclass = 2; want.plevel = 3; break;
      case 2: wxg = "SN"; want.pclass = 1; want.plevel = 2; break;
      default: break;
    }
    // Clouds: up to three layers, some with a kind after them.
    const int nl = rnd(4);
    std::vector<int> bases;
    for (int l = 0; l < nl; l++) bases.push_back(5 * (1 + rnd(60)) + l);   // hundreds of ft, distinct
    std::vector<std::string> clouds;
    for (int bh : bases) {
      snprintf(b, sizeof b, "BKN%03d%s", bh, rnd(3) == 0 ? "CB" : "");
      clouds.push_back(b);
    }
    std::vector<int> sorted = bases;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.size() > 0) { want.type0 = 3; want.base0 = 100.0f * (float)sorted[0]; }
    if (sorted.size() > 1) { want.type1 = 3; want.base1 = 100.0f * (float)sorted[1]; }
    // Temperature and dewpoint, pressure.
    const int t = -30 + rnd(70), d = t - rnd(15);
    auto two = [](int v) { char c[8]; snprintf(c, sizeof c, "%s%02d", v < 0 ? "M" : "", v < 0 ? -v : v); return std::string(c); };
    want.temp = (float)t;
    want.dewp = (float)d;
    std::string press;
    if (rnd(2)) { const int a = 2850 + rnd(300); press = "A" + std::to_string(a); want.press = (float)a / 100; }
    else { const int q = 960 + rnd(80); snprintf(b, sizeof b, "Q%04d", q); press = b; want.press = (float)q * 29.92f / 1013.25f; }

    // The groups in one of the orders reports are seen in.
    g.push_back(wind);
    if (metric_after_wind) g.push_back(vis);
    std::vector<std::string> rest;
    if (!metric_after_wind) rest.push_back(vis);
    if (!wxg.empty()) rest.push_back(wxg);
    for (auto& c : clouds) rest.push_back(c);
    rest.push_back(two(t) + "/" + two(d));
    rest.push_back(press);
    if (rnd(2)) std::reverse(rest.begin(), rest.end());
    for (auto& x : rest) g.push_back(x);
    if (rnd(2)) { g.push_back("TEMPO"); g.push_back("0300"); g.push_back("FG"); g.push_back("VV002"); }
    if (rnd(2)) { g.push_back("RMK"); g.push_back("AO2"); g.push_back("A2800"); }

    std::string line = std::string(heads[rnd(5)]) + " 121853Z";
    for (auto& x : g) line += " " + x;
    write(line + "\n");
    const wx w = near_sea();
    ASSERT_EQ(w.got, sea) << line;
    expect_reading(w, want, 132, line);
  }
}

// Groups beyond the possible are named in "Error.out", one line each however
// often the report is read in the run; the rest of the report is kept.
TEST_F(Reports, RefusedGroupsAreNamedOnce)
{
  const fs::path log = dir / "Error.out";
  xer = fopen(log.c_str(), "w");
  ASSERT_NE(xer, nullptr);
  for (const char* bad : {"A9999", "999999KT", "M99/M99"}) {
    // KBFI: the reports of the other tests name KSEA.
    write(std::string("KBFI 121853Z 18012KT 10SM OVC040 12/08 A2992 ") + bad + "\n");
    for (int k = 0; k < 3; k++) {
      const wx w = ask(47.53f, -122.30f);
      ASSERT_EQ(w.got, bfi);
      EXPECT_FLOAT_EQ(w.spd, 12) << bad;
      EXPECT_NEAR(w.press, 29.92f, 1e-4f) << bad;
      EXPECT_FLOAT_EQ(w.dewp, 8) << bad;
    }
  }
  fclose(xer);
  xer = nullptr;
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* bad : {"\"A9999\"", "\"999999KT\"", "\"M99/M99\""}) {
    const size_t at = text.find(bad);
    EXPECT_NE(at, std::string::npos) << bad;
    EXPECT_EQ(text.find(bad, at + 1), std::string::npos) << bad;
  }
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
}

// Each report read on its own starts from a clean slate: a report of KBFI
// that lacks a group (or whose group is refused, or whose line is cut
// inside it) gives that group as not reported, whatever KSEA's full report
// read just before gave.  The weather feed's reading of the same report
// keeps the value it had for that group, and takes the rest.
TEST_F(Reports, EachReportFromACleanSlateAndTheFeedKeepsWhatIsMissing)
{
  xer = fopen((dir / "Error.out").c_str(), "w");
  ASSERT_NE(xer, nullptr);
  const std::string sea_full = "KSEA 121853Z 18012G20KT 3SM -RA BKN025 OVC040 12/08 A2992\n";
  struct row {
    const char* what;
    const char* bfi;    // KBFI's report
    int lacking;        // the METAR_GIVEN_* bit it does not give
  };
  const row rows[] = {
      {"no time", "KBFI 27006KT 10SM FEW030 05/M01 A3010", METAR_GIVEN_TIME},
      {"time outside the day", "KBFI 999999Z 27006KT 10SM FEW030 05/M01 A3010", METAR_GIVEN_TIME},
      {"hour 24", "KBFI 122400Z 27006KT 10SM FEW030 05/M01 A3010", METAR_GIVEN_TIME},
      {"no wind", "KBFI 121855Z 10SM FEW030 05/M01 A3010", METAR_GIVEN_WIND},
      {"wind refused", "KBFI 121855Z 270300KT 10SM FEW030 05/M01 A3010", METAR_GIVEN_WIND},
      {"no visibility", "KBFI 121855Z 27006KT FEW030 05/M01 A3010", METAR_GIVEN_VIS},
      {"no clouds", "KBFI 121855Z 27006KT 10SM 05/M01 A3010", METAR_GIVEN_CLOUDS},
      {"no temperature", "KBFI 121855Z 27006KT 10SM FEW030 A3010", METAR_GIVEN_TEMP},
      {"temperature refused", "KBFI 121855Z 27006KT 10SM FEW030 75/M01 A3010", METAR_GIVEN_TEMP},
      {"no pressure", "KBFI 121855Z 27006KT 10SM FEW030 05/M01", METAR_GIVEN_PRESS},
      {"pressure refused", "KBFI 121855Z 27006KT 10SM FEW030 05/M01 A4012", METAR_GIVEN_PRESS},
      {"cut in the pressure", "KBFI 121855Z 27006KT 10SM FEW030 05/M01 A30", METAR_GIVEN_PRESS},
      {"cut in the temperature", "KBFI 121855Z 27006KT 10SM FEW030 05/", METAR_GIVEN_TEMP | METAR_GIVEN_PRESS},
  };
  const int all = METAR_GIVEN_TIME | METAR_GIVEN_WIND | METAR_GIVEN_VIS | METAR_GIVEN_CLOUDS | METAR_GIVEN_TEMP |
                  METAR_GIVEN_PRESS;
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    write(sea_full + r.bfi + "\n");
    metar_report m;
    ASSERT_EQ(read_METAR(47.45f, -122.31f, &m), sea);
    ASSERT_EQ(m.given, all);
    ASSERT_EQ(read_METAR(47.53f, -122.30f, &m), bfi);
    EXPECT_EQ(m.given, all & ~r.lacking);
    if (r.lacking & METAR_GIVEN_TIME) EXPECT_EQ(m.time, 0);
    else EXPECT_FLOAT_EQ(m.time, 18 * 3600 + 55 * 60);
    if (r.lacking & METAR_GIVEN_WIND) {
      EXPECT_EQ(m.wind_dir, -1);
      EXPECT_EQ(m.wind_speed, -1);
      EXPECT_EQ(m.gust, 0);
    } else {
      EXPECT_FLOAT_EQ(m.wind_dir, 270);
      EXPECT_FLOAT_EQ(m.wind_speed, 6);
    }
    if (r.lacking & METAR_GIVEN_VIS) EXPECT_EQ(m.visibility, 0);
    else EXPECT_NEAR(m.visibility, 10 * kMile, 1);
    EXPECT_EQ(m.cloud_type[0], (r.lacking & METAR_GIVEN_CLOUDS) ? 0 : 2);
    EXPECT_EQ(m.cloud_type[1], 0);
    EXPECT_EQ(m.precip_class, 0);
    if (r.lacking & METAR_GIVEN_TEMP) {
      EXPECT_EQ(m.temperature, 0);
      EXPECT_EQ(m.dewpoint, 0);
    } else {
      EXPECT_NEAR(m.temperature, 5 + 2 * 6 / 0.3048f / 1000, 1e-3f);
      EXPECT_FLOAT_EQ(m.dewpoint, -1);
    }
    if (r.lacking & METAR_GIVEN_PRESS) EXPECT_EQ(m.pressure, 0);
    else EXPECT_NEAR(m.pressure, 30.10f, 1e-4f);

    // The feed: KSEA's values stand where KBFI's report has none.
    wx w = near_sea();
    ASSERT_EQ(w.got, sea);
    w.got = get_METAR(47.53f, -122.30f, &w.time, w.type, w.base, w.top, &w.vis, &w.pclass, &w.plevel, &w.temp,
                      &w.dewp, &w.dir, &w.spd, &w.gust, &w.press);
    ASSERT_EQ(w.got, bfi);
    EXPECT_FLOAT_EQ(w.time, (r.lacking & METAR_GIVEN_TIME) ? 67980 : 18 * 3600 + 55 * 60);
    EXPECT_FLOAT_EQ(w.spd, (r.lacking & METAR_GIVEN_WIND) ? 12 : 6);
    EXPECT_FLOAT_EQ(w.gust, (r.lacking & METAR_GIVEN_WIND) ? 8 : 0);
    EXPECT_NEAR(w.vis, (r.lacking & METAR_GIVEN_VIS) ? 3 * kMile : 10 * kMile, 1);
    EXPECT_FLOAT_EQ(w.dewp, (r.lacking & METAR_GIVEN_TEMP) ? 8 : -1);
    EXPECT_NEAR(w.press, (r.lacking & METAR_GIVEN_PRESS) ? 29.92f : 30.10f, 1e-4f);
    // Clouds and precipitation are always the report's own.
    EXPECT_EQ(w.type[0], (r.lacking & METAR_GIVEN_CLOUDS) ? 0 : 2);
    EXPECT_EQ(w.pclass, 0);
  }
  fclose(xer);
  xer = nullptr;
  const std::string said = slurp(dir / "Error.out");
  EXPECT_NE(said.find("\"999999Z\" of KBFI"), std::string::npos) << said;
  EXPECT_NE(said.find("\"122400Z\" of KBFI"), std::string::npos) << said;
}

// A clear-sky group gives the clouds as reported and none.
TEST_F(Reports, ClearSkyGroupsReportTheClouds)
{
  for (const char* g : {"SKC", "CLR", "NSC", "NCD", "CAVOK"}) {
    write(std::string("KSEA 121853Z 18012KT 10SM ") + g + " 12/08 A2992\n");
    metar_report m;
    ASSERT_EQ(read_METAR(47.45f, -122.31f, &m), sea) << g;
    EXPECT_TRUE(m.given & METAR_GIVEN_CLOUDS) << g;
    EXPECT_EQ(m.cloud_type[0], 0) << g;
  }
}

}  // namespace
