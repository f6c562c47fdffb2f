// The region's runway strips: segment counts, marking classes and the
// texture of every segment, letters and reciprocal numbers, blast pads and
// displaced-threshold arrows, helipads and grass strips, windsocks, the
// outline's corners and the on-runway test.  Expected figures are worked by
// hand from each record's length and width.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

// Surface digits of the runway code: 1 asphalt, 2 concrete, 3 grass, 6 the
// first helipad kind.
enum { ASPHALT = 1, CONCRETE = 2, GRASS = 3, HELIPAD = 6 };

class RunwayGeo : public ::testing::Test {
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
    memset(geo_runtex, 0, sizeof geo_runtex);
  }

  // Adds a runway record to airport 0, centred at the reference point plus
  // (north, east) metres, and builds it as the next region runway.
  int add(const char* num, float hdng, float len, float width, int surface, double blast = 0,
          double disp = 0, float north = 0, float east = 0)
  {
    const int r = ++apt_hi_ind[0];
    snprintf(rwy_numstr[r], RWY_NUM_LEN, "%s", num);
    rwy_lat[r] = LAT + north / 111194.9f;
    rwy_lon[r] = LON + east / (111194.9f * cosf(LAT * 0.0174532925f));
    rwy_hdng[r] = hdng;
    rwy_len[r] = len;
    rwy_width[r] = width;
    rwy_code[r] = surface * 1000000;
    rwy_blast[r] = blast;
    rwy_disp[r] = disp;
    rwy_geo_ind[r] = r;
    set_up_runway_geo(0, r, r, &ram.runway_polys_used);
    return r;
  }

  static std::vector<int> textures(int g)
  {
    std::vector<int> t;
    for (int k = geo_lo_run[g]; k <= geo_hi_run[g]; k++) t.push_back(geo_runtex[k]);
    return t;
  }
};

// Segment codes: number halves are 72 + 2 tens + c and 80 + 2 units + c.
constexpr int BARS = 62, BARS_WIDE = 64, FIXED = 100, TDZ1 = 102, TDZ2 = 104, TDZ3 = 106, LINE = 112;

// 3000 x 45 m asphalt "09x": n = 3000 / 45 = 66.7 -> 67 segments, class 4.
TEST_F(RunwayGeo, ClassFourRunwayMarksEverySegment)
{
  const int g = add("09x", 90, 3000, 45, ASPHALT);
  EXPECT_EQ(geo_lo_run[g], 0);
  EXPECT_EQ(geo_hi_run[g], 67);
  EXPECT_EQ(ram.runway_polys_used, 67);
  std::vector<int> want(67, LINE);
  const int n09 = 1000 * 72 + 98, n27 = 1000 * 94 + 76;
  const struct {
    int seg, tex;
  } marks[] = {{0, BARS},  {1, n09},  {2, TDZ3},  {4, FIXED},  {6, TDZ2},  {8, TDZ2},
               {10, TDZ1}, {12, TDZ1}, {66, BARS}, {65, n27},  {64, TDZ3}, {62, FIXED},
               {60, TDZ2}, {58, TDZ2}, {56, TDZ1}, {54, TDZ1}};
  for (const auto& m : marks) want[m.seg] = m.tex;
  const std::vector<int> got = textures(g);
  ASSERT_EQ(got.size(), 68u);
  for (int k = 0; k < 67; k++) EXPECT_EQ(got[k], want[k]) << "segment " << k;
}

TEST_F(RunwayGeo, LettersTakeTheNumbersPlaceAndPushTheMarksInward)
{
  const int g = add("09L", 90, 3000, 45, CONCRETE);
  const std::vector<int> t = textures(g);
  const int c = 1;
  const struct {
    int seg, tex;
  } cases[] = {{0, BARS + c},  {1, 66 + c},   {2, 1000 * 73 + 99}, {3, TDZ3 + c}, {5, FIXED + c},
               {7, TDZ2 + c},  {9, TDZ2 + c}, {11, TDZ1 + c},      {13, TDZ1 + c}, {4, LINE + c},
               {66, BARS + c}, {65, 70 + c},  {64, 1000 * 95 + 77}, {63, TDZ3 + c}, {61, FIXED + c},
               {59, TDZ2 + c}, {57, TDZ2 + c}, {55, TDZ1 + c},     {53, TDZ1 + c}, {62, LINE + c}};
  for (const auto& k : cases) EXPECT_EQ(t[k.seg], k.tex) << "segment " << k.seg;

  // A centre runway keeps C at both ends.
  const std::vector<int> tc = textures(add("27C", 270, 3000, 45, ASPHALT, 0, 0, 500));
  EXPECT_EQ(tc[1], 68);
  EXPECT_EQ(tc[65], 68);
}

TEST_F(RunwayGeo, FarEndShowsTheReciprocalNumber)
{
  // Class 2 (1000 m): numbers at the first and last segment.
  const struct {
    const char* num;
    int near_code, far_code;
  } cases[] = {
      {"36x", 1000 * (72 + 6) + (80 + 12), 1000 * (80 + 16) + (72 + 2)},   // 36 / 18
      {"18x", 1000 * (72 + 2) + (80 + 16), 1000 * (80 + 12) + (72 + 6)},   // 18 / 36
      {"04x", 1000 * 72 + (80 + 8), 1000 * (80 + 4) + (72 + 4)},           // 04 / 22
  };
  float north = 0;
  for (const auto& c : cases) {
    const std::vector<int> t = textures(add(c.num, 0, 1000, 40, ASPHALT, 0, 0, north += 300));
    ASSERT_EQ(t.size(), 26u) << c.num;   // 1000 / 40 = 25 segments
    EXPECT_EQ(t[0], c.near_code) << c.num;
    EXPECT_EQ(t[24], c.far_code) << c.num;
    EXPECT_EQ(t[12], LINE) << c.num;
  }
}

TEST_F(RunwayGeo, LengthClassesAndBarWidths)
{
  const struct {
    float len, width;
    int seg0, seg1, seg4;
  } cases[] = {
      {1500, 30, 1000 * 72 + 98, LINE, LINE},         // class 2: numbers only
      {1501, 30, BARS, 1000 * 72 + 98, FIXED},        // class 3
      {2600, 60, BARS_WIDE, 1000 * 72 + 98, FIXED},   // class 4, wider than 50 m
      {2600, 50, BARS, 1000 * 72 + 98, FIXED},        // class 4, 50 m: narrow
  };
  float north = 0;
  for (const auto& c : cases) {
    const std::vector<int> t = textures(add("09x", 90, c.len, c.width, ASPHALT, 0, 0, north += 200));
    EXPECT_EQ(t[0], c.seg0) << c.len << " x " << c.width;
    EXPECT_EQ(t[1], c.seg1) << c.len << " x " << c.width;
    EXPECT_EQ(t[4], c.seg4) << c.len << " x " << c.width;
  }
}

TEST_F(RunwayGeo, HelipadGrassStripAndUnmarkedTaxiway)
{
  const std::vector<int> pad = textures(add("H1x", 0, 30, 30, HELIPAD));
  EXPECT_EQ(pad, (std::vector<int>{117, 117}));

  // 1000 x 30 m grass: 33 segments, strip ends on entries 0 and 32.
  const std::vector<int> grass = textures(add("09x", 90, 1000, 30, GRASS, 0, 0, 300));
  ASSERT_EQ(grass.size(), 34u);
  for (int k = 0; k < 34; k++) EXPECT_EQ(grass[k], (k == 0 || k == 32) ? 122 : 114) << k;

  const std::vector<int> taxi = textures(add("xxx", 90, 3000, 20, CONCRETE, 0, 0, -300));
  for (int t : taxi) EXPECT_EQ(t, 111);
}

// Arrows: a displaced threshold of one segment gets the arrow next to the
// markings; a blast pad then two arrow segments get pad, leading, last.
TEST_F(RunwayGeo, BlastPadsAndDisplacedThresholds)
{
  // 98 ft = 29.87 m: t0 = 67 x 29.87 / 3000 = 0.67 -> 1.
  std::vector<int> t = textures(add("09x", 90, 3000, 45, ASPHALT, 0, 98));
  EXPECT_EQ(t[0], 60);
  EXPECT_EQ(t[1], BARS);
  EXPECT_EQ(t[2], 1000 * 72 + 98);
  EXPECT_EQ(t[66], BARS);   // the far end has no displaced threshold
  // 33 ft = 10.06 m rounds to no segment and is raised to one.
  t = textures(add("09x", 90, 3000, 45, ASPHALT, 0, 33, 300));
  EXPECT_EQ(t[0], 60);
  EXPECT_EQ(t[1], BARS);

  // Blast pads of 200 ft at the start and 100 ft at the far end, displaced
  // threshold 300 ft at the start: T = 60.96 + 3000 + 30.48 = 3091.44,
  // n = 68.7 -> 69, b0 = 69 x 60.96 / T = 1.36 -> 1, t0 = 69 x 152.4 / T =
  // 3.40 -> 3, b1 = 0.68 -> 1.
  const int g = add("09x", 90, 3000, 45, ASPHALT, 200.0100, 300, 600);
  t = textures(g);
  ASSERT_EQ(t.size(), 70u);
  EXPECT_EQ(t[0], 54);
  EXPECT_EQ(t[1], 56);
  EXPECT_EQ(t[2], 60);
  EXPECT_EQ(t[3], BARS);
  EXPECT_EQ(t[68], 54);
  EXPECT_EQ(t[67], BARS);
  EXPECT_EQ(t[66], 1000 * 94 + 76);
}

// The outline and the strip: heading 90 puts the start end west, side 0
// (left) on the north; windsocks stand s = 0.75 W to the right (south) and
// 2 s short of each end.
TEST_F(RunwayGeo, OutlineStripAndWindsocksLieWhereTheHeadingPuts)
{
  const int g = add("09x", 90, 3000, 45, ASPHALT, 1000.0500);
  float cx, cy, cz;
  xyz_with_latlonel(&cx, &cy, &cz, rwy_lat[g], rwy_lon[g], ELEV);
  const float ft = 0.3048f;
  const float* s0 = geo_runxyz[geo_lo_run[g]][0];
  const float* s1 = geo_runxyz[geo_lo_run[g]][1];
  const float* f0 = geo_runxyz[geo_hi_run[g]][0];
  const float* f1 = geo_runxyz[geo_hi_run[g]][1];
  const float tol = 1.0f;   // latitudes and longitudes are single precision
  EXPECT_NEAR(s0[0], cx - 1500 - 1000 * ft, tol);
  EXPECT_NEAR(s0[2], cz - 22.5f, tol);
  EXPECT_NEAR(s1[2], cz + 22.5f, tol);
  EXPECT_NEAR(f0[0], cx + 1500 + 500 * ft, tol);
  EXPECT_NEAR(f1[0], cx + 1500 + 500 * ft, tol);
  EXPECT_NEAR(s0[1], ELEV, 0.5f);
  EXPECT_NEAR(f1[1], ELEV - 1.6f * 1.6f / (2 * 6378.1f) * 1000, 0.5f);   // the sphere drops away

  const float s = 0.75f * 45;
  EXPECT_NEAR(geo_wsock[g][0][0], cx + 1500 - 2 * s, tol);
  EXPECT_NEAR(geo_wsock[g][0][2], cz + s, tol);
  EXPECT_NEAR(geo_wsock[g][1][0], cx - 1500 + 2 * s, tol);
  EXPECT_NEAR(geo_wsock[g][1][2], cz + s, tol);

  // A narrow runway's windsocks stand at least 20 m out.
  const int n = add("36x", 0, 800, 10, ASPHALT, 0, 0, 0, 3000);
  xyz_with_latlonel(&cx, &cy, &cz, rwy_lat[n], rwy_lon[n], ELEV);
  EXPECT_NEAR(geo_wsock[n][0][0], cx + 20, tol);
  EXPECT_NEAR(geo_wsock[n][0][2], cz - 400 + 40, tol);
}

TEST_F(RunwayGeo, InRunwayHasAFiveMetreMargin)
{
  const int g = add("09x", 90, 2000, 45, ASPHALT);
  add("xxx", 0, 500, 20, ASPHALT, 0, 0, 0, 1500);   // a taxiway east of the runway's end
  float cx, cy, cz;
  xyz_with_latlonel(&cx, &cy, &cz, rwy_lat[g], rwy_lon[g], ELEV);
  const struct {
    float x, z;
    int except, taxiways, want;
    const char* what;
  } cases[] = {
      {cx + 300, cz, -1, 0, 1, "on the centre line"},
      {cx + 300, cz - 22.5f - 4, -1, 0, 1, "4 m north of the edge"},
      {cx + 300, cz + 22.5f + 4, -1, 0, 1, "4 m south of the edge"},
      {cx + 300, cz - 22.5f - 6, -1, 0, 0, "6 m north of the edge"},
      {cx - 1000 - 6, cz, -1, 0, 0, "6 m beyond the start end"},
      {cx + 300, cz, g, 0, 0, "the runway itself excepted"},
      {cx + 1500, cz - 200, -1, 0, 0, "on the taxiway, taxiways not asked"},
      {cx + 1500, cz - 200, -1, 1, 1, "on the taxiway"},
  };
  for (const auto& c : cases) EXPECT_EQ(in_runway(0, c.except, c.taxiways, c.x, c.z), c.want) << c.what;
}

TEST_F(RunwayGeo, TooManyCrossSectionsIsFatal)
{
  ram.runway_polys_used = GEO_RUN_POLYS - 60;
  EXPECT_EXIT(add("09x", 90, 3000, 45, ASPHALT), ::testing::ExitedWithCode(1),
              "Too many runway polygons in region!");
  // One that fits exactly does not complain.
  ram.runway_polys_used = GEO_RUN_POLYS - 69;
  add("09x", 90, 3000, 45, ASPHALT);
  EXPECT_EQ(ram.runway_polys_used, GEO_RUN_POLYS - 1);
}

}  // namespace
