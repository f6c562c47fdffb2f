// The shipped road, bridge, river-bank, taxiline and car pictures against
// the way the scene maps them: the car looks in bands of 34 rows from the
// bottom of a 256-row picture with the length along the rows; a bridge's
// outer quarters are its sides and its middle half the deck; the river
// bank fades across the river, not along it; a taxiline strip is the
// painted line over its whole width.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

struct picture {
  int w = 0, h = 0;
  std::string bytes;
  // Red, green and blue of column x, row y (row 0 at the bottom, texture
  // t = 0).
  int px(int x, int y, int c) const
  {
    const int row = (3 * w + 3) / 4 * 4;
    return (unsigned char)bytes[54 + (size_t)y * row + 3 * x + (2 - c)];
  }
  int sum(int x, int y) const { return px(x, y, 0) + px(x, y, 1) + px(x, y, 2); }
};

picture load(const std::string& rel)
{
  picture p;
  p.bytes = slurp(std::filesystem::path(AV_DATA_DIR) / "Resources/bitmaps" / (rel + ".BMP"));
  if (p.bytes.size() < 54) return p;
  auto u32 = [&](int at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; k--) v = v << 8 | (unsigned char)p.bytes[at + k];
    return v;
  };
  p.w = (int)u32(18), p.h = (int)u32(22);
  EXPECT_EQ((unsigned char)p.bytes[28], 24) << rel;
  EXPECT_GE(p.bytes.size(), 54u + (size_t)((3 * p.w + 3) / 4 * 4) * p.h) << rel;
  return p;
}

}  // namespace

// Six bands of 34 rows from the bottom: each painted over its whole span,
// nothing above the sixth; within a band the wheels at the bottom rows at
// the front and rear, darker than the body.
TEST(DefaultRoadPictures, TheCarLooksLieInBandsOf34Rows)
{
  const picture p = load("world/roads/cars");
  ASSERT_EQ(p.h, 256);
  ASSERT_GE(p.w, 64);
  for (int b = 0; b < 6; b++) {
    const int y0 = 34 * b;
    int painted = 0;
    for (int y = y0; y < y0 + 34; y++)
      for (int x = 0; x < p.w; x += 4) painted += p.sum(x, y) > 0;
    EXPECT_EQ(painted, 34 * ((p.w + 3) / 4)) << "band " << b;
    // The middle of the body's side is the band's own paint, the same from
    // front to rear at the height of the doors.
    const int mid = p.sum(p.w / 2, y0 + 14);
    EXPECT_EQ(p.sum(p.w / 3, y0 + 14), mid) << "band " << b;
  }
  // The bands differ from each other (four cars, the police car, the fire
  // engine).
  for (int a = 0; a < 6; a++)
    for (int b = a + 1; b < 6; b++) {
      int differ = 0;
      for (int c = 0; c < 3; c++) differ += p.px(p.w / 2, 34 * a + 14, c) != p.px(p.w / 2, 34 * b + 14, c);
      EXPECT_GT(differ, 0) << "bands " << a << " and " << b;
    }
  for (int y = 204; y < 256; y++) EXPECT_EQ(p.sum(p.w / 2, y), 0) << "row " << y;
}

// A bridge's sides (s below 0.25 and above 0.75) are one plain girder
// colour family unlike the deck, which carries the way's own surface; an
// ordinary way has no such quarters.
TEST(DefaultRoadPictures, BridgeQuartersAreItsSidesAndTheMiddleHalfItsDeck)
{
  for (const char* way : {"highway", "trail", "railroad"}) {
    const picture b = load(std::string("world/roads/") + way + "_bridge");
    const picture r = load(std::string("world/roads/") + way);
    ASSERT_EQ(b.w, 64) << way;
    ASSERT_EQ(r.w, 64) << way;
    // Mean colour of the outer quarters against the middle half.
    double side[3] = {0, 0, 0}, deck[3] = {0, 0, 0};
    for (int y = 0; y < b.h; y++)
      for (int x = 0; x < 64; x++)
        for (int c = 0; c < 3; c++) (x < 16 || x >= 48 ? side : deck)[c] += b.px(x, y, c);
    // The outer quarters are grey: their channels close together.
    const double n = b.h * 32.0;
    EXPECT_LT(std::abs(side[0] - side[2]) / n, 20) << way;
    // The deck shows the way: its colour is the ordinary picture's middle.
    double way_mid[3] = {0, 0, 0};
    for (int y = 0; y < r.h; y++)
      for (int x = 16; x < 48; x++)
        for (int c = 0; c < 3; c++) way_mid[c] += r.px(x, y, c);
    double off = 0;
    for (int c = 0; c < 3; c++) off += std::abs(deck[c] / n - way_mid[c] / (r.h * 32.0));
    EXPECT_LT(off, 60) << way << ": the deck is the way's surface";
  }
}

// Bright (opaque) in the middle of the river across it, fading to the
// banks; the same along it.
TEST(DefaultRoadPictures, TheRiverBankFadesAcrossTheRiver)
{
  const picture p = load("world/roads/riverbank");
  ASSERT_GT(p.h, 8);
  auto row_mean = [&](int y) {
    int s = 0;
    for (int x = 0; x < p.w; x++) s += p.sum(x, y);
    return s / p.w;
  };
  auto col_mean = [&](int x) {
    int s = 0;
    for (int y = 0; y < p.h; y++) s += p.sum(x, y);
    return s / p.h;
  };
  EXPECT_GT(row_mean(p.h / 2), 600) << "the middle of the river";
  EXPECT_LT(row_mean(0), 200) << "one bank";
  EXPECT_LT(row_mean(p.h - 1), 200) << "the other bank";
  EXPECT_LT(std::abs(col_mean(0) - col_mean(p.w / 2)), 60) << "the same all along the river";
}

// The taxiline strip, 0.4 m across, is yellow paint from one edge to the
// other.
TEST(DefaultRoadPictures, TheTaxilineIsPaintAcrossItsWidth)
{
  const picture p = load("runways/taxiline");
  ASSERT_GT(p.w, 8);
  for (int x = 0; x < p.w; x++) {
    const int r = p.px(x, p.h / 2, 0), g = p.px(x, p.h / 2, 1), b = p.px(x, p.h / 2, 2);
    EXPECT_TRUE(r > 120 && g > 90 && b < 80 && r > b + 60) << "column " << x << ": " << r << " " << g << " " << b;
  }
}
