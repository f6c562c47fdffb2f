// The cloud and town pictures of the built data tree: the cirrus sheets are soft
// veils with no direction of their own (their power is spread evenly over
// every direction of the picture) whose edges wrap without a seam, and the
// puffs of the cumulus atlas fade to clear toward their cells' borders
// instead of being cut there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Brightness 0..1 of each texel of a 24-bit picture, rows from the top.
struct picture {
  int w = 0, h = 0;
  std::vector<float> v;     // brightness: the brightest channel
  std::vector<float> rgb;   // red, green, blue of each texel, 0..1
  float at(int x, int y) const { return v[(size_t)y * w + x]; }
};

picture read_picture(const std::string& path)
{
  picture p;
  const std::string b = slurp(path);
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return p;
  auto u32 = [&](size_t o) {
    uint32_t v;
    memcpy(&v, b.data() + o, 4);
    return v;
  };
  const uint32_t off = u32(10);
  const int32_t w = (int32_t)u32(18), h = (int32_t)u32(22);
  uint16_t bpp;
  memcpy(&bpp, b.data() + 28, 2);
  if (bpp != 24 || w <= 0 || h == 0) return p;
  const int rows = std::abs(h);
  const size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
  if (b.size() < off + stride * rows) return p;
  p.w = w, p.h = rows;
  p.v.resize((size_t)w * rows);
  p.rgb.resize((size_t)w * rows * 3);
  for (int y = 0; y < rows; y++) {
    const size_t r = off + stride * (size_t)(h > 0 ? rows - 1 - y : y);
    for (int x = 0; x < w; x++) {
      const unsigned char* px = (const unsigned char*)b.data() + r + 3 * (size_t)x;
      p.v[(size_t)y * w + x] = std::max({px[0], px[1], px[2]}) / 255.0f;
      for (int k = 0; k < 3; k++) p.rgb[((size_t)y * w + x) * 3 + k] = px[2 - k] / 255.0f;
    }
  }
  return p;
}

std::string clouds(const std::string& name)
{
  return std::string(AV_DATA_DIR) + "Resources/bitmaps/world/clouds/" + name + ".BMP";
}

using cplx = std::complex<double>;

// In-place radix-2 transform of n (a power of two) values `step` apart.
void fft(cplx* a, int n, int step)
{
  for (int i = 1, j = 0; i < n; i++) {
    int bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[(size_t)i * step], a[(size_t)j * step]);
  }
  for (int len = 2; len <= n; len <<= 1) {
    const cplx w1 = std::polar(1.0, -2 * M_PI / len);
    for (int i = 0; i < n; i += len) {
      cplx w = 1;
      for (int k = 0; k < len / 2; k++, w *= w1) {
        cplx& u = a[(size_t)(i + k) * step];
        cplx& t = a[(size_t)(i + k + len / 2) * step];
        const cplx v = t * w;
        t = u - v;
        u += v;
      }
    }
  }
}

// The picture's power in each of `sectors` equal sectors of direction
// (0..180 degrees), over the spatial frequencies between 4 and 64 cycles
// across the picture, each sector's mean against its rings' means.
std::vector<double> power_by_direction(const picture& p, int sectors)
{
  const int n = p.w;
  std::vector<cplx> a((size_t)n * n);
  double mean = 0;
  for (float v : p.v) mean += v;
  mean /= (double)p.v.size();
  for (size_t k = 0; k < a.size(); k++) a[k] = p.v[k] - mean;
  for (int y = 0; y < n; y++) fft(&a[(size_t)y * n], n, 1);
  for (int x = 0; x < n; x++) fft(&a[x], n, n);
  // Power falls steeply with frequency: each frequency counts against the
  // mean power of its ring, so that every ring weighs the same.
  auto each = [&](auto fn) {
    for (int ky = -n / 2 + 1; ky < n / 2; ky++)
      for (int kx = 0; kx < n / 2; kx++) {
        const double r = std::hypot(kx, ky);
        if (r < 4 || r > 64 || (kx == 0 && ky < 0)) continue;
        fn(kx, ky, (int)std::lround(r), std::norm(a[(size_t)((ky + n) % n) * n + kx]));
      }
  };
  std::vector<double> ring(66, 0), ring_n(66, 0);
  each([&](int, int, int r, double pw) { ring[r] += pw, ring_n[r] += 1; });
  std::vector<double> sum(sectors, 0), count(sectors, 0);
  each([&](int kx, int ky, int r, double pw) {
    double ang = std::atan2((double)ky, (double)kx) * 180 / M_PI;
    if (ang < 0) ang += 180;
    const int s = std::min(sectors - 1, (int)(ang / (180.0 / sectors)));
    const double mean = ring[r] / ring_n[r];
    sum[s] += mean > 0 ? pw / mean : 0;
    count[s] += 1;
  });
  for (int s = 0; s < sectors; s++) sum[s] /= std::max(1.0, count[s]);
  return sum;
}

TEST(CloudPictures, CirrusSheetsHaveNoDirectionAndWrapWithoutASeam)
{
  for (int k = 1; k <= 4; k++) {
    SCOPED_TRACE(k);
    const picture p = read_picture(clouds("cld_cirrus" + std::to_string(k)));
    ASSERT_EQ(p.w, 256);
    ASSERT_EQ(p.h, 256);
    // Veils over clear sky: some texels clear, some nearly opaque.
    const auto mm = std::minmax_element(p.v.begin(), p.v.end());
    EXPECT_LT(*mm.first, 0.05f);
    EXPECT_GT(*mm.second, 0.6f);

    // Every direction carries about the same power: streaks along one axis
    // put many times the power of the other directions into one sector.
    const std::vector<double> pw = power_by_direction(p, 12);
    const auto pm = std::minmax_element(pw.begin(), pw.end());
    EXPECT_LT(*pm.second / *pm.first, 2.5) << "the strongest direction against the weakest";

    // Across the wrap the step from the last column to the first, and from
    // the last row to the first, is no larger than a step inside.
    double inside_x = 0, wrap_x = 0, inside_y = 0, wrap_y = 0;
    for (int y = 0; y < 256; y++) {
      for (int x = 0; x + 1 < 256; x++) inside_x += std::fabs(p.at(x + 1, y) - p.at(x, y));
      wrap_x += std::fabs(p.at(0, y) - p.at(255, y));
    }
    for (int x = 0; x < 256; x++) {
      for (int y = 0; y + 1 < 256; y++) inside_y += std::fabs(p.at(x, y + 1) - p.at(x, y));
      wrap_y += std::fabs(p.at(x, 0) - p.at(x, 255));
    }
    EXPECT_LT(wrap_x, 1.5 * inside_x / 255 + 1) << "the seam between panels side by side";
    EXPECT_LT(wrap_y, 1.5 * inside_y / 255 + 1) << "the seam between panels one behind the other";
  }
}

TEST(CloudPictures, PuffsFadeToClearAtTheirCellsBorders)
{
  const picture p = read_picture(clouds("cld_cumulus"));
  ASSERT_EQ(p.w, 256);
  ASSERT_EQ(p.h, 256);
  // Six cells: two columns, three rows with borders at these fractions of
  // the height, counted from the picture's bottom.
  const float rows[4] = {0, 0.3262f, 0.6875f, 1};
  for (int col = 0; col < 2; col++)
    for (int row = 0; row < 3; row++) {
      SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
      const int x0 = 128 * col, x1 = x0 + 128;
      const int y0 = (int)std::ceil(rows[row] * 256), y1 = (int)(rows[row + 1] * 256);
      float peak = 0, rim = 0;
      for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
          const float v = p.at(x, 255 - y);
          peak = std::max(peak, v);
          const int edge = std::min(std::min(x - x0, x1 - 1 - x), std::min(y - y0, y1 - 1 - y));
          if (edge <= 4) rim = std::max(rim, v);
        }
      EXPECT_GT(peak, 0.6f) << "a puff in the cell";
      EXPECT_LT(rim, 0.03f) << "clear at the cell's border";
    }
  // Soft everywhere: no neighbouring texels a hard edge apart.
  float jump = 0;
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++) {
      if (x + 1 < 256) jump = std::max(jump, std::fabs(p.at(x + 1, y) - p.at(x, y)));
      if (y + 1 < 256) jump = std::max(jump, std::fabs(p.at(x, y + 1) - p.at(x, y)));
    }
  EXPECT_LT(jump, 0.25f);
}

// The town textures: about a metre a texel over a terrain cell, so a block
// of the town is an eighth of the picture or so.  Over the town the blocks
// differ (streets of uneven spacing, parks, car parks, roofs of their own):
// the colour of eighth-squares spreads well beyond what one paving grid
// repeated under them gives (a standard deviation of about 0.03).
TEST(LandUseTextures, TownBlocksDifferFromOneAnother)
{
  for (const char* name : {"urban_core", "urban_edge", "urban_block_a", "urban_block_b"}) {
    SCOPED_TRACE(name);
    const picture p = read_picture(std::string(AV_DATA_DIR) + "Resources/bitmaps/terrain/urban -90+90 -180+180/" +
                                   name + "0_000.BMP");
    ASSERT_GE(p.w, 512) << "a metre a texel or so over a cell";
    ASSERT_EQ(p.h, p.w);
    const int n = 8, q = p.w / n;
    std::vector<double> means[3];
    for (int by = 0; by < n; by++)
      for (int bx = 0; bx < n; bx++)
        for (int k = 0; k < 3; k++) {
          double sum = 0;
          for (int y = by * q; y < (by + 1) * q; y++)
            for (int x = bx * q; x < (bx + 1) * q; x++) sum += p.rgb[((size_t)y * p.w + x) * 3 + k];
          means[k].push_back(sum / (q * q));
        }
    double var = 0;
    for (int k = 0; k < 3; k++) {
      double m = 0;
      for (double v : means[k]) m += v;
      m /= means[k].size();
      for (double v : means[k]) var += (v - m) * (v - m) / means[k].size();
    }
    EXPECT_GT(std::sqrt(var), 0.038);
    // Streets: whole columns of dark asphalt, not evenly spaced.
    std::vector<int> streets;
    for (int x = 0; x < p.w; x++) {
      int dark = 0;
      for (int y = 0; y < p.h; y++) dark += p.at(x, y) < 0.36f;
      if (dark > p.h * 8 / 10 && (streets.empty() || x > streets.back() + 1)) streets.push_back(x);
      else if (dark > p.h * 8 / 10) streets.back() = x;
    }
    ASSERT_GE(streets.size(), 4u) << "a street every 50 to 130 m";
    int lo = p.w, hi = 0;
    for (size_t k = 1; k < streets.size(); k++) {
      lo = std::min(lo, streets[k] - streets[k - 1]);
      hi = std::max(hi, streets[k] - streets[k - 1]);
    }
    EXPECT_GT(hi - lo, 6) << "blocks of different sizes";
  }
}

}  // namespace
