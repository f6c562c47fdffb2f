// The region's runway lights: the census of a fully lit runway by light
// code, edge and centre lines with their caution zones, threshold and end
// bars, touchdown zones, approach systems and the rabbit, slope indicators,
// the spacing of short runways, taxiway outlines, windsocks and the beacon
// kept off pavement, and the table's limit.  Runway records are set by hand
// in the world tables at the region's reference point, built into strips,
// then lit; every expected count and place is worked from the record's
// length, width and lighting classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

// The region's reference point: no meridian correction of the heading.
constexpr float LAT = 35.0f, LON = -116.5f, ELEV = 300.0f;
constexpr float FT = 0.3048f;

// The lighting digits of one end of a runway code, each class stored plus
// one: A slope indicator (0 none, 1 two-bar, 2 four-box, 3 six-light),
// B runway lights (0 none, 1 edge, 2 end identifiers, 3 centre line,
// 4 touchdown zone, 5 taxiway), C approach (0 none, 1 .. 4 the line
// systems, 5 the omnidirectional one).
int end_lights(int A, int B, int C) { return (A + 1) * 100 + (B + 1) * 10 + (C + 1); }
// Surface digit 1 is asphalt; end 0's digits come first.
int rwy_code_of(int end0, int end1) { return 1000000 + 1000 * end0 + end1; }
const int DARK = end_lights(0, 0, 0);

class RunwayLights : public ::testing::Test {
 protected:
  void SetUp() override
  {
    KL_init_constants();
    mnw.planet = 0;
    env.lat_sou = LAT - lat_secs_os[0];
    env.lon_wes = LON - lon_secs_os[0];
    apt_h[0] = ELEV;
    apt_lo_ind[0] = 0;
    apt_hi_ind[0] = -1;
    ram.runway_polys_used = -1;
    ram.runway_lights_used = -1;
    memset(geo_litcol, 0, sizeof geo_litcol);
  }

  // Adds a runway record to airport 0 centred at the reference point plus
  // (north, east) metres and builds its strip as the next region runway.
  int add(const char* num, float hdng, float len, float width, int code, double blast = 0,
          double disp = 0, float north = 0, float east = 0)
  {
    const int r = ++apt_hi_ind[0];
    snprintf(rwy_numstr[r], RWY_NUM_LEN, "%s", num);
    rwy_lat[r] = LAT + north / 111194.9f;
    rwy_lon[r] = LON + east / (111194.9f * cosf(LAT * 0.0174532925f));
    rwy_hdng[r] = hdng;
    rwy_len[r] = len;
    rwy_width[r] = width;
    rwy_code[r] = code;
    rwy_blast[r] = blast;
    rwy_disp[r] = disp;
    rwy_geo_ind[r] = r;
    set_up_runway_geo(0, r, r, &ram.runway_polys_used);
    return r;
  }

  // A dark helipad far off as the airport's first record, so that the
  // runways after it carry no beacon.
  void add_first_pad() { add("H1x", 0, 30, 30, rwy_code_of(DARK, DARK), 0, 0, -4000, -4000); }

  static void lit(int g) { set_up_runway_lit(0, g, g, &ram.runway_lights_used); }

  // The record's lights counted by code (facing addition included).
  static std::map<int, int> census(int g)
  {
    std::map<int, int> c;
    for (int k = geo_lo_lit[g]; k <= geo_hi_lit[g]; k++) c[geo_litcol[k]]++;
    return c;
  }

  // The codes of the record's lights within 1 m of local (x, z), sorted.
  static std::vector<int> codes_at(int g, double x, double z)
  {
    std::vector<int> c;
    for (int k = geo_lo_lit[g]; k <= geo_hi_lit[g]; k++)
      if (hypot(geo_litxyz[k][0] - x, geo_litxyz[k][2] - z) < 1.0) c.push_back(geo_litcol[k]);
    std::sort(c.begin(), c.end());
    return c;
  }

  static void centre(int g, float* cx, float* cz)
  {
    float cy;
    xyz_with_latlonel(cx, &cy, cz, rwy_lat[g], rwy_lon[g], ELEV);
  }
};

using V = std::vector<int>;

// 3000 x 45 m, end 0 with the four-box indicator and touchdown-zone
// lights, end 1 with edge lights only, the airport's first record.
//   nL = 3000 / 30 = 100 intervals, 101 edge lights per side and end.
//   Edge caution beyond 100 x (3000 - 600) / 3000 = 80: 20 per side.
//   Centre line i = 1 .. 99; alternate caution beyond max(66.7 -> 66, 50),
//   all beyond max(83.3 -> 83, 75): i = 84 .. 99 (16) and the even ones of
//   67 .. 83 (68 .. 82, 8) give 24 caution, 75 plain; plus the touchdown
//   zone's 6 rows x 26 lights (510 .. 10 m in 20 m steps) = 156.
//   Bars without an approach system: the outer 4 + 4 of 16 places, two
//   end identifiers on the threshold bar's outermost places.
TEST_F(RunwayLights, FullyLitRunwayCensusByCode)
{
  const int g = add("09x", 90, 3000, 45, rwy_code_of(end_lights(2, 4, 0), end_lights(0, 1, 0)));
  lit(g);
  const std::map<int, int> want = {
      {108, 1},                                   // beacon, visible all round
      {1095, 2 * 81},  {1074, 2 * 20},            // edges facing end 0
      {1110, 75 + 156}, {1111, 24},               // centre line and touchdown zone
      {1068, 8},       {1109, 2},  {1073, 8},     // threshold bar, identifiers, end bar
      {1099, 1},       {1100, 1},  {1101, 1}, {1102, 1},   // four-box indicator
      {2095, 2 * 81},  {2074, 2 * 20},            // edges facing end 1
  };
  EXPECT_EQ(census(g), want);
  EXPECT_EQ(geo_lo_lit[g], 0);
  EXPECT_EQ(geo_hi_lit[g], 681);   // 682 lights
  EXPECT_EQ(ram.runway_lights_used, 681);
}

// Heading 30: ahead is (sin 30, -cos 30) in x east, z south; the left of a
// pilot landing at end 0 is (-cos 30, -sin 30).  Blast pads 200 ft at end
// 0 and 100 ft at end 1 lie outside the runway ends the lights run between.
TEST_F(RunwayLights, EdgeAndCentreLinesRunFromRunwayEndToRunwayEnd)
{
  const int g = add("03x", 30, 3000, 45, rwy_code_of(end_lights(0, 3, 0), end_lights(0, 1, 0)),
                    200.0100);
  lit(g);
  float cx, cz;
  centre(g, &cx, &cz);
  const double ax = 0.5, az = -0.8660254, lx = -0.8660254, lz = -0.5;
  // A point `along` metres from end 0's runway end toward end 1, `left`
  // metres left of the centre line for a pilot landing at end 0.
  auto at = [&](double along, double left, double* x, double* z) {
    *x = cx + (along - 1500) * ax + left * lx;
    *z = cz + (along - 1500) * az + left * lz;
  };
  const struct {
    double along, left;
    V codes;
    const char* what;
  } cases[] = {
      {0, 22.5, {1095, 2074}, "end 0, left edge: end 1 sees its far caution zone"},
      {0, -22.5, {1095, 2074}, "end 0, right edge"},
      {2400, 22.5, {1095, 2095}, "index 80: the last plain edge light both ways"},
      {2430, 22.5, {1074, 2095}, "index 81: end 0's caution zone begins"},
      {3000, -22.5, {1074, 2095}, "end 1's runway end"},
      {0, 0, {}, "no centre light at the runway end"},
      {30, 0, {1110}, "centre line i = 1"},
      {2010, 0, {1110}, "i = 67, odd"},
      {2040, 0, {1111}, "i = 68, even beyond 66"},
      {2490, 0, {1110}, "i = 83, odd, not beyond 83"},
      {2520, 0, {1111}, "i = 84"},
      {2970, 0, {1111}, "i = 99"},
      {3000, 0, {}, "no centre light at the far end"},
      {-30, 22.5, {}, "nothing on the blast pad"},
  };
  for (const auto& c : cases) {
    double x, z;
    at(c.along, c.left, &x, &z);
    EXPECT_EQ(codes_at(g, x, z), c.codes) << c.what;
  }
  // Edge lights stand 1 m up on the sphere: 1.5 km from the reference
  // point the ground lies 1500^2 / (2 x 6378.1 km) = 0.18 m lower.
  double x, z;
  at(3000, 22.5, &x, &z);
  int seen = 0;
  for (int k = geo_lo_lit[g]; k <= geo_hi_lit[g]; k++)
    if (hypot(geo_litxyz[k][0] - x, geo_litxyz[k][2] - z) < 1.0) {
      const double r = hypot(geo_litxyz[k][0], geo_litxyz[k][2]);
      EXPECT_NEAR(geo_litxyz[k][1], ELEV + 1 - r * r / (2 * 6378100.0), 0.05);
      seen++;
    }
  EXPECT_EQ(seen, 2);
}

// 3000 x 44 m: places W / 11 = 4 m apart from 8 m outside one edge to 8 m
// outside the other (lateral 30, 26, .. , -30 m).  Displaced thresholds of
// 250 ft (76.2 m) at end 0 and 150 ft (45.72 m) at end 1.  End 0 has end
// identifiers and no approach system: only the outer four places a side;
// end 1 has the first approach system: all sixteen.
TEST_F(RunwayLights, ThresholdAndEndBarsAndTheTouchdownZone)
{
  add_first_pad();
  const int g = add("09x", 90, 3000, 44, rwy_code_of(end_lights(0, 4, 0), end_lights(0, 0, 1)), 0,
                    250.0150);
  lit(g);
  float cx, cz;
  centre(g, &cx, &cz);
  const double thr0 = cx - 1500 + 76.2, thr1 = cx + 1500 - 45.72;
  // End 0 lands eastward with its left to the north (-z); end 1 the other
  // way round.
  for (int j = 0; j < 16; j++) {
    const double lat = 30 - 4 * j;
    const bool outer = j < 4 || j > 11;
    const bool ident = j == 0 || j == 15;
    EXPECT_EQ(codes_at(g, thr0 - 6, cz - lat), outer ? (ident ? V{1068, 1109} : V{1068}) : V{})
        << "threshold bar of end 0, place " << j;
    EXPECT_EQ(codes_at(g, thr1 + 2, cz - lat), outer ? V{1073} : V{}) << "end bar of end 0, place " << j;
    EXPECT_EQ(codes_at(g, thr1 + 6, cz + lat), (ident ? V{2068, 2109} : V{2068}))
        << "threshold bar of end 1, place " << j;
    EXPECT_EQ(codes_at(g, thr0 - 2, cz + lat), V{2073}) << "end bar of end 1, place " << j;
  }
  // Touchdown zone of end 0: rows 0.16, 0.20, 0.24 x 44 = 7.04, 8.8, 10.56 m
  // either side, 510 m down to 10 m past the displaced threshold.
  for (double row : {7.04, 8.8, 10.56, -7.04, -8.8, -10.56}) {
    EXPECT_EQ(codes_at(g, thr0 + 510, cz + row), V{1110}) << row;
    EXPECT_EQ(codes_at(g, thr0 + 250, cz + row), V{1110}) << row;
    EXPECT_EQ(codes_at(g, thr0 + 10, cz + row), V{1110}) << row;
    EXPECT_EQ(codes_at(g, thr0 + 530, cz + row), V{}) << row;
    EXPECT_EQ(codes_at(g, thr0 + 240, cz + row), V{}) << row;
  }
  // Half a metre up, on the sphere.
  int seen = 0;
  for (int k = geo_lo_lit[g]; k <= geo_hi_lit[g]; k++)
    if (hypot(geo_litxyz[k][0] - (thr0 + 250), geo_litxyz[k][2] - (cz + 8.8)) < 0.8) {
      const double r = hypot(geo_litxyz[k][0], geo_litxyz[k][2]);
      EXPECT_NEAR(geo_litxyz[k][1], ELEV + 0.5 - r * r / (2 * 6378100.0), 0.05);
      seen++;
    }
  EXPECT_EQ(seen, 1);
  const std::map<int, int> c = census(g);
  EXPECT_EQ(c.at(1110), 75 + 6 * 26);   // centre line and touchdown zone of end 0
  EXPECT_EQ(c.count(2110), 0u);         // end 1 has no touchdown zone
}

// Approach systems at end 0 of a 3000 x 45 m runway with no runway lights,
// a 200 ft blast pad short of end 0: the lights start from the runway end,
// not the pad's edge.  Lines 2.5 m either side every 25 m, 21 to 525 m or
// 41 to 1025 m; the crossbar's 8 at 325 m; the longest system's four side
// rows of 12 (25 .. 300 m) at 12.5 and 17.5 m in the end-bar code.  Bars of
// all 16 places at both thresholds with any line system.
TEST_F(RunwayLights, ApproachSystemsAndTheRabbit)
{
  add_first_pad();
  const struct {
    int C, lines, side_rows, rabbit_out;   // rabbit_out 0: none
    bool bars;
  } cases[] = {
      {1, 2 * 21 + 8, 0, 0, true},
      {2, 2 * 21 + 8, 0, 1025, true},
      {3, 2 * 41 + 8, 0, 1025, true},
      {4, 2 * 41 + 8, 48, 1025, true},
      {5, 0, 0, 525, false},
  };
  float north = 0;
  for (const auto& k : cases) {
    const int g = add("09x", 90, 3000, 45, rwy_code_of(end_lights(0, 0, k.C), DARK), 200, 0,
                      north += 400);
    lit(g);
    float cx, cz;
    centre(g, &cx, &cz);
    const double end0 = cx - 1500;
    std::map<int, int> c = census(g);
    std::map<int, int> want;
    if (k.lines) want[1096] = k.lines;
    if (k.bars) {
      want[1068] = 16;
      want[1109] = 2;
      want[1073] = 16;
    }
    want[1073] += k.side_rows;
    if (!want[1073]) want.erase(1073);
    if (k.rabbit_out) want[1107] = 1;
    EXPECT_EQ(c, want) << "class " << k.C;

    if (k.rabbit_out) {
      EXPECT_EQ(codes_at(g, end0 - k.rabbit_out, cz), V{1107}) << "class " << k.C;
    }
    if (k.lines) {
      EXPECT_EQ(codes_at(g, end0 - 25, cz - 2.5), V{1096}) << "class " << k.C;
      EXPECT_EQ(codes_at(g, end0 - 525, cz + 2.5), V{1096}) << "class " << k.C;
      for (double side : {7.5, 12.5, 17.5, 22.5})
        EXPECT_EQ(codes_at(g, end0 - 325, cz - side), V{1096}) << "crossbar, class " << k.C;
      EXPECT_EQ(codes_at(g, end0 - 1025, cz - 2.5), k.lines > 50 ? V{1096} : V{}) << "class " << k.C;
    }
    if (k.side_rows) {
      EXPECT_EQ(codes_at(g, end0 - 25, cz - 17.5), V{1073});
      EXPECT_EQ(codes_at(g, end0 - 300, cz + 12.5), V{1073});
      EXPECT_EQ(codes_at(g, end0 - 325, cz + 12.5), V{1096});   // crossbar only
    }
  }

  // Seen from end 1 the system points east and faces end 1: the longest
  // line system's outermost line light and the rabbit beyond it.
  const int g = add("09x", 90, 3000, 45, rwy_code_of(DARK, end_lights(0, 0, 3)), 0, 0, north += 400);
  lit(g);
  float cx, cz;
  centre(g, &cx, &cz);
  EXPECT_EQ(codes_at(g, cx + 1500 + 1025, cz + 2.5), V{2096});
  EXPECT_EQ(codes_at(g, cx + 1500 + 1025, cz), V{2107});
  EXPECT_EQ(codes_at(g, cx - 1500 - 1025, cz), V{});
}

// A runway crossing 212.5 m out on the approach (heading 0, 400 x 40 m):
// its pavement, with the 5 m margin, covers 187.5 .. 237.5 m out, so the
// line lights at 200 and 225 m of both lines go; 175 and 250 m stay.
TEST_F(RunwayLights, ApproachLightsStayOffACrossingRunway)
{
  const int g = add("09x", 90, 3000, 45, rwy_code_of(end_lights(0, 0, 1), DARK));
  float cx, cz;
  centre(g, &cx, &cz);
  add("36x", 0, 400, 40, rwy_code_of(DARK, DARK), 0, 0, 0, -1712.5f);
  lit(g);
  EXPECT_EQ(census(g).at(1096), 2 * 21 + 8 - 4);
  const double end0 = cx - 1500;
  for (double side : {2.5, -2.5}) {
    EXPECT_EQ(codes_at(g, end0 - 200, cz + side), V{});
    EXPECT_EQ(codes_at(g, end0 - 225, cz + side), V{});
    EXPECT_EQ(codes_at(g, end0 - 175, cz + side), V{1096});
    EXPECT_EQ(codes_at(g, end0 - 250, cz + side), V{1096});
  }
}

// Slope indicators, measured from the threshold on the left edge of the
// landing pilot.  End 1 of a 3000 x 45 m runway with a 500 ft (152.4 m)
// displaced threshold lands westward with its left to the south (+z);
// end 0 with 100 ft (30.48 m) eastward with its left to the north.
TEST_F(RunwayLights, SlopeIndicatorsStandLeftOfTheThreshold)
{
  add_first_pad();
  const struct {
    int A;
    std::vector<std::array<double, 3>> lights;   // inward m, outside the edge m, code
  } cases[] = {
      {1, {{100, 18, 97}, {100, 20, 97}, {250, 18, 98}, {250, 20, 98}}},
      {2, {{200, 34, 99}, {200, 26, 100}, {200, 18, 101}, {200, 10, 102}}},
      {3, {{200, 240, 109}, {200, 200, 103}, {200, 160, 104}, {200, 120, 105}, {200, 80, 106},
           {200, 40, 109}}},
  };
  float north = 0;
  for (const auto& k : cases) {
    const int g = add("09x", 90, 3000, 45, rwy_code_of(end_lights(k.A, 0, 0), end_lights(k.A, 0, 0)),
                      0, 100.0500, north += 700);
    lit(g);
    float cx, cz;
    centre(g, &cx, &cz);
    const double thr0 = cx - 1500 + 30.48, thr1 = cx + 1500 - 152.4;
    EXPECT_EQ(geo_hi_lit[g] - geo_lo_lit[g] + 1, 2 * (int)k.lights.size()) << "class " << k.A;
    for (const auto& l : k.lights) {
      const int code = (int)l[2];
      EXPECT_EQ(codes_at(g, thr1 - l[0], cz + 22.5 + l[1]), V{2000 + code}) << "class " << k.A;
      EXPECT_EQ(codes_at(g, thr0 + l[0], cz - 22.5 - l[1]), V{1000 + code}) << "class " << k.A;
    }
  }
}

// Under 100 m a numbered runway takes a light every 3 m, else every 30 m;
// intervals nL = length / spacing to the nearest whole, 3 .. 100.  The
// caution zone: beyond nL / 2 under 1200 m, else beyond nL (L - 600) / L.
TEST_F(RunwayLights, SpacingOfShortAndLongRunways)
{
  add_first_pad();
  const struct {
    float len;
    int nL, caution;   // caution: edge lights per side in the caution code
  } cases[] = {
      {50, 17, 9},       // 16.7 -> 17 at 3 m; beyond 8
      {99, 33, 17},      // 33 at 3 m; beyond 16
      {100, 3, 2},       // 3.3 -> 3 at 30 m; beyond 1
      {1000, 33, 17},    // 33.3 -> 33; beyond 16
      {5000, 100, 12},   // 166.7 held to 100; beyond 100 x 4400 / 5000 = 88
  };
  float north = 0;
  for (const auto& c : cases) {
    const int g = add("09x", 90, c.len, 12, rwy_code_of(end_lights(0, 1, 0), DARK), 0, 0, north += 100);
    lit(g);
    const std::map<int, int> census_g = census(g);
    EXPECT_EQ(census_g, (std::map<int, int>{{1095, 2 * (c.nL + 1 - c.caution)}, {1074, 2 * c.caution}}))
        << c.len << " m";
    float cx, cz;
    centre(g, &cx, &cz);
    const double step = c.len / c.nL;
    EXPECT_EQ(codes_at(g, cx - c.len / 2 + step, cz - 6), V{1095}) << c.len << " m";
    EXPECT_EQ(codes_at(g, cx + c.len / 2 - step, cz + 6), V{1074}) << c.len << " m";
  }
}

// A taxiway lit as one (class B 5) gets only its outline, whatever else its
// code asks: 50 x 20 m at 30 m spacing gives 1.7 -> 2 intervals along and
// 0.7 -> 1 across, both raised to 3: 4 + 4 lights along the sides and 4 + 4
// across the ends, corner to corner over the whole strip, pads included.
TEST_F(RunwayLights, TaxiwayOutlineOnly)
{
  add_first_pad();
  const int g = add("xxx", 90, 50, 20, rwy_code_of(end_lights(2, 5, 4), end_lights(0, 5, 0)), 32.0000);
  lit(g);
  EXPECT_EQ(census(g), (std::map<int, int>{{91, 16}}));
  float cx, cz;
  centre(g, &cx, &cz);
  const double start = cx - 25 - 32 * FT, len = 50 + 32 * FT;   // the pad lies west, at end 0
  EXPECT_EQ(codes_at(g, start + len / 3, cz - 10), V{91});
  EXPECT_EQ(codes_at(g, start + 2 * len / 3, cz + 10), V{91});
  EXPECT_EQ(codes_at(g, cx + 25, cz - 10 + 20.0 / 3), V{91});
  EXPECT_EQ(codes_at(g, start, cz + 10), (V{91, 91}));   // a corner is on a side and an end
  for (int k = geo_lo_lit[g]; k <= geo_hi_lit[g]; k++)
    EXPECT_NEAR(geo_litxyz[k][1], ELEV + 1, 0.01);

  // A taxiway of class B 0 gets no light at all.
  const int dark = add("xxx", 0, 400, 20, rwy_code_of(end_lights(2, 0, 4), end_lights(0, 0, 1)), 0, 0, 500);
  lit(dark);
  EXPECT_EQ(geo_hi_lit[dark], geo_lo_lit[dark] - 1);
  EXPECT_EQ(ram.runway_lights_used, 15);
}

// 1000 x 30 m heading 90: windsocks s = 22.5 m right (south) and 45 m short
// of each end, at x = +455 and -455.  A parallel taxiway 15 m wide centred
// 30 m south, from x = 0 to 600, holds the first one only.
TEST_F(RunwayLights, WindsockOnATaxiwayIsHidden)
{
  const int g = add("09x", 90, 1000, 30, rwy_code_of(end_lights(0, 1, 0), DARK));
  add("xxx", 90, 600, 15, rwy_code_of(DARK, DARK), 0, 0, -30, 300);
  float cx, cz;
  centre(g, &cx, &cz);
  ASSERT_NEAR(geo_wsock[g][0][0], cx + 455, 1);
  ASSERT_NEAR(geo_wsock[g][0][2], cz + 22.5, 1);
  ASSERT_NEAR(geo_wsock[g][1][0], cx - 455, 1);
  const float y1 = geo_wsock[g][1][1];
  lit(g);
  EXPECT_EQ(geo_wsock[g][0][1], -9999.0f);
  EXPECT_EQ(geo_wsock[g][1][1], y1);
  EXPECT_NEAR(y1, ELEV, 0.1);
}

// The beacon starts 4 W = 180 m left (north) of the first record's centre.
// A parallel taxiway there, 20 m wide, spans x = -180 .. 420 (425 with the
// margin): nine 45 m steps ahead (east) reach 405, still on it; the tenth,
// 450, is clear.  A later record gets no beacon.
TEST_F(RunwayLights, BeaconWalksAheadUntilClear)
{
  const int g = add("09x", 90, 3000, 45, rwy_code_of(DARK, DARK));
  add("xxx", 90, 600, 20, rwy_code_of(DARK, DARK), 0, 0, 180, 120);
  const int later = add("18x", 180, 1200, 30, rwy_code_of(DARK, DARK), 0, 0, 2000, 0);
  lit(g);
  lit(later);
  float cx, cz;
  centre(g, &cx, &cz);
  ASSERT_EQ(geo_hi_lit[g], geo_lo_lit[g]);
  const float* b = geo_litxyz[geo_lo_lit[g]];
  EXPECT_EQ(geo_litcol[geo_lo_lit[g]], 108);
  EXPECT_NEAR(b[0], cx + 450, 1);
  EXPECT_NEAR(b[2], cz - 180, 1);
  EXPECT_NEAR(b[1], ELEV - 450.0 * 450.0 / (2 * 6378100.0) - 180.0 * 180.0 / (2 * 6378100.0), 0.05);
  EXPECT_EQ(geo_hi_lit[later], geo_lo_lit[later] - 1);
}

TEST_F(RunwayLights, OneLightMoreThanTheTableHoldsIsFatal)
{
  add_first_pad();
  // The taxiway outline above: 16 lights.
  const int g = add("xxx", 90, 50, 20, rwy_code_of(end_lights(0, 5, 0), DARK));
  ram.runway_lights_used = GEO_RUN_LIGHTS - 16;
  EXPECT_EXIT(lit(g), ::testing::ExitedWithCode(1), "Too many runway lights in region!");
  // Exactly full does not complain.
  ram.runway_lights_used = GEO_RUN_LIGHTS - 17;
  lit(g);
  EXPECT_EQ(ram.runway_lights_used, GEO_RUN_LIGHTS - 1);
  EXPECT_EQ(geo_litcol[GEO_RUN_LIGHTS - 1], 91);
  // A single light into a full table.
  EXPECT_EXIT(as_light_xyz(&ram.runway_lights_used, 0, 1, 0, 95, 0, g, 0, 0),
              ::testing::ExitedWithCode(1), "Too many runway lights in region!");
}

}  // namespace
