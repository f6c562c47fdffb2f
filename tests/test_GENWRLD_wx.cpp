// The weather field: the midpoint displacement worked by hand on a small
// block, the seed of each sector and its wrap into the random table, the
// sector border and range, and the move of the field across a region shift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "GENWRLD.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

class WeatherField : public ::testing::Test {
 protected:
  std::vector<float> saved_rand;
  int saved_seed = 0;
  void SetUp() override
  {
    saved_rand.assign(rand_rat, rand_rat + 1000);
    saved_seed = atm.weather_seed;
    mnw.planet = 0;
    memset(wxr, 0, sizeof wxr);
  }
  void TearDown() override
  {
    memcpy(rand_rat, saved_rand.data(), sizeof rand_rat);
    atm.weather_seed = saved_seed;
    mnw.planet = 0;
  }
  static void fill_pattern()
  {
    for (int i = 0; i < WXR_ROWS; i++)
      for (int j = 0; j < WXR_COLS; j++) wxr[i][j] = (float)(i * 1000 + j);
  }
};

// One level-0 square of 4 by 8 cells, placed at (1, 2) inside a 7 by 12 grid
// so a fault of the offset or the row length shows.  Centre (3, 6) rises by
// 0.5 (half amplitude) x (lo + (hi - lo) r) with r the table entry of the
// seed; the values below are the straight lines and their means worked out
// by hand, times the level-0 taper (1 - |di| / 4)(1 - |dj| / 8).
TEST_F(WeatherField, LevelZeroSquareMatchesHandWork)
{
  rand_rat[5] = 0.6f;   // c = 0.5 * (-2 + 5 * 0.6) = 0.5
  const float c = 0.5f;
  float g[7][12];
  for (auto& row : g)
    for (float& v : row) v = 7.0f;   // outside the block
  for (int i = 1; i <= 5; i++)
    for (int j = 2; j <= 10; j++) g[i][j] = 0.0f;
  fractalize(1, 2, 5, 10, &g[0][0], 12, -2.0f, 3.0f, 0, 0, 5);

  EXPECT_FLOAT_EQ(g[3][6], c);
  struct { int i, j; float v; } cells[] = {
      {2, 6, c / 2}, {4, 6, c / 2},                          // centre row
      {3, 3, c / 4}, {3, 4, c / 2}, {3, 5, 0.75f * c},       // centre column, south half
      {3, 7, 0.75f * c}, {3, 9, c / 4},                       // north half
      {2, 3, c / 8 * 0.75f * 0.625f},                         // mean c/8, taper 3/4 x 5/8
      {4, 8, c / 4 * 0.75f * 0.75f},                          // mean c/4, taper 3/4 x 6/8
      {2, 9, 0.5f * (c / 8 + c / 8) * 0.75f * 0.625f},
  };
  for (const auto& e : cells) EXPECT_NEAR(g[e.i][e.j], e.v, 1e-6f) << e.i << "," << e.j;
  for (int i = 0; i < 7; i++)
    for (int j = 0; j < 12; j++) {
      const bool inside = i >= 1 && i <= 5 && j >= 2 && j <= 10;
      const bool border = inside && (i == 1 || i == 5 || j == 2 || j == 10);
      if (!inside) {
        EXPECT_EQ(g[i][j], 7.0f) << i << "," << j;
      }
      if (border) {
        EXPECT_EQ(g[i][j], 0.0f) << i << "," << j;
      }
    }
}

// The table index of a square is (b n + seed + a) mod 1000: seed 999 takes
// entry 999, seed 1000 entry 0, and a negative seed wraps the same way.
TEST_F(WeatherField, SeedWrapsIntoTheRandomTable)
{
  for (int k = 0; k < 1000; k++) rand_rat[k] = 0.0f;
  rand_rat[999] = 0.9f;
  rand_rat[0] = 0.3f;
  struct { int seed; float r; } cases[] = {{999, 0.9f}, {1000, 0.3f}, {1999, 0.9f}, {-1, 0.9f}, {-1000, 0.3f}};
  for (const auto& e : cases) {
    float g[3][3] = {};
    fractalize(0, 0, 2, 2, &g[0][0], 3, 1.0f, 2.0f, 0, 0, e.seed);
    EXPECT_FLOAT_EQ(g[1][1], 0.5f * (1.0f + e.r)) << e.seed;
  }
}

// The middle of sector (col, row) is the level-0 centre, which every finer
// square has on its border: its value is 0.5 (-2 + 5 r) with r the entry
// of weather_seed + 90 col + row, clamped.  The table is a ramp, so the
// entry read is visible in the result.
TEST_F(WeatherField, SectorSeedFromColumnAndRow)
{
  for (int k = 0; k < 1000; k++) rand_rat[k] = 0.4f + 0.0004f * (float)k;
  atm.weather_seed = 950;
  struct { int col, row, entry; } cases[] = {
      {2, 1, (950 + 180 + 1) % 1000},   // 131
      {1, 2, (950 + 90 + 2) % 1000},    // 42
      {0, 0, 950},
  };
  for (const auto& e : cases) {
    gen_wx_for_sec(e.col, e.row);
    float v = 0.5f * (-2.0f + 5.0f * (0.4f + 0.0004f * (float)e.entry));
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    EXPECT_NEAR(wxr[128 * e.col + 64][128 * e.row + 64], v, 1e-6f) << e.col << "," << e.row;
  }
}

// With every draw at the bottom of the range the sector is clear air, with
// every draw at the top its middle is full weather.
TEST_F(WeatherField, AllLowDrawsClearAllHighFill)
{
  for (int k = 0; k < 1000; k++) rand_rat[k] = 0.0f;
  gen_wx_for_sec(1, 1);
  for (int i = 128; i <= 256; i++)
    for (int j = 128; j <= 256; j++) ASSERT_EQ(wxr[i][j], 0.0f) << i << "," << j;
  for (int k = 0; k < 1000; k++) rand_rat[k] = 1.0f;
  gen_wx_for_sec(1, 1);
  EXPECT_EQ(wxr[192][192], 1.0f);
  EXPECT_GT(wxr[150][230], 0.0f);
}

// With the program's own random table: the same seed and sector repeat
// exactly, the border is 0, every value lies in 0 .. 1, some weather forms,
// and nothing outside the sector's block is written.
TEST_F(WeatherField, SectorRepeatsWithZeroBorderAndRange)
{
  for (int seed : {0, 417, 1000}) {
    atm.weather_seed = seed;
    fill_pattern();
    gen_wx_for_sec(2, 1);
    std::vector<float> first(&wxr[0][0], &wxr[0][0] + WXR_ROWS * WXR_COLS);
    float high = 0;
    for (int i = 0; i < WXR_ROWS; i++)
      for (int j = 0; j < WXR_COLS; j++) {
        const float v = wxr[i][j];
        const bool inside = i >= 256 && i <= 384 && j >= 128 && j <= 256;
        if (!inside) {
          ASSERT_EQ(v, (float)(i * 1000 + j)) << i << "," << j;
          continue;
        }
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        if (i == 256 || i == 384 || j == 128 || j == 256) {
          ASSERT_EQ(v, 0.0f) << i << "," << j;
        }
        if (v > high) high = v;
      }
    EXPECT_GT(high, 0.0f) << seed;
    fill_pattern();
    gen_wx_for_sec(2, 1);
    EXPECT_EQ(memcmp(first.data(), &wxr[0][0], first.size() * sizeof(float)), 0) << seed;
  }
  // Another seed gives another pattern.
  atm.weather_seed = 5;
  gen_wx_for_sec(2, 1);
  std::vector<float> a(&wxr[256][0], &wxr[384][0] + WXR_COLS);
  atm.weather_seed = 6;
  gen_wx_for_sec(2, 1);
  EXPECT_NE(memcmp(a.data(), &wxr[256][0], a.size() * sizeof(float)), 0);
}

// A sector outside the grid is ignored rather than written out of bounds.
TEST_F(WeatherField, SectorOutsideTheGridIsIgnored)
{
  fill_pattern();
  for (auto cr : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{6, 0}, std::pair{0, 5}}) gen_wx_for_sec(cr.first, cr.second);
  for (int i = 0; i < WXR_ROWS; i++)
    for (int j = 0; j < WXR_COLS; j++) ASSERT_EQ(wxr[i][j], (float)(i * 1000 + j));
}

// A shift moves every value 128 cells against the shift, so each stays
// over the same ground; the new column or row keeps what it held.
TEST_F(WeatherField, ShiftMovesTheFieldOneSector)
{
  struct { int dlon, dlat, di, dj; } cases[] = {{1, 0, 128, 0}, {-1, 0, -128, 0}, {0, 1, 0, 128}, {0, -1, 0, -128}};
  for (const auto& e : cases) {
    fill_pattern();
    shift_wx(e.dlon, e.dlat);
    for (int i = 0; i < WXR_ROWS; i++)
      for (int j = 0; j < WXR_COLS; j++) {
        const int si = i + e.di, sj = j + e.dj;
        const bool moved = si >= 0 && si < WXR_ROWS && sj >= 0 && sj < WXR_COLS;
        const float want = moved ? (float)(si * 1000 + sj) : (float)(i * 1000 + j);
        ASSERT_EQ(wxr[i][j], want) << e.dlon << "," << e.dlat << " at " << i << "," << j;
      }
  }
}

// After an east shift only the new east column is generated; the kept
// columns are the old ones moved, and the new one is what a fresh
// generation of that sector gives.  A full load makes every sector.
TEST_F(WeatherField, RegionLoadGeneratesFullOrOnlyTheNewSectors)
{
  atm.weather_seed = 321;
  gen_wx_for_region(0, 0);
  std::vector<float> fresh(&wxr[0][0], &wxr[0][0] + WXR_ROWS * WXR_COLS);
  auto at = [&](const std::vector<float>& v, int i, int j) { return v[(size_t)i * WXR_COLS + j]; };
  float high = 0;
  for (int i = 0; i <= 384; i++)
    for (int j = 0; j <= 256; j++) high = std::max(high, at(fresh, i, j));
  EXPECT_GT(high, 0.0f);
  EXPECT_EQ(at(fresh, 400, 10), 0.0f);   // beyond Earth's three columns

  // Kept ground: new columns 0 and 1 were old columns 1 and 2.
  shift_wx(1, 0);
  gen_wx_for_region(1, 0);
  for (int i = 0; i <= 256; i++)
    for (int j = 0; j <= 256; j++) ASSERT_EQ(wxr[i][j], at(fresh, i + 128, j)) << i << "," << j;
  std::vector<float> after(&wxr[0][0], &wxr[0][0] + WXR_ROWS * WXR_COLS);
  for (int r = 0; r < 2; r++) gen_wx_for_sec(2, r);
  EXPECT_EQ(memcmp(after.data(), &wxr[0][0], after.size() * sizeof(float)), 0);

  // A north shift generates the top row only: the bottom row keeps the
  // moved values, in which the old north row's middles were.
  memcpy(&wxr[0][0], fresh.data(), fresh.size() * sizeof(float));
  shift_wx(0, 1);
  gen_wx_for_region(0, 1);
  for (int i = 0; i <= 384; i++)
    for (int j = 0; j <= 128; j++) ASSERT_EQ(wxr[i][j], at(fresh, i, j + 128)) << i << "," << j;
}

}  // namespace
