// The weather-radar picture: levels and transparency of the texture read
// back from the driver, its axes on both planets, the colours kept from the
// first rebuild, and the clipped quad.
#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_scn.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

struct texel {
  int r, g, b, a;
};

std::vector<unsigned char> radar()
{
  update_radar_tex();
  int w = 0, h = 0;
  std::vector<unsigned char> v = tex_pixels(RADAR_TEX, 0, &w, &h);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 256);
  return v;
}

texel at(const std::vector<unsigned char>& v, int i, int j)
{
  const unsigned char* p = v.data() + 4 * (j * 256 + i);
  return {p[0], p[1], p[2], p[3]};
}

int byte_of(float c) { return (int)lroundf(c * 255); }

void clear_field()
{
  memset(wxr, 0, sizeof wxr);
  mnw.planet = 0;
}

}  // namespace

TEST(RadarTexture, LevelsAndTransparencyFollowTheFieldAndTheWeather)
{
  clear_field();
  atm.rain = atm.tstm = 1;
  // Texel column i reads field column i * 3 * 128 / 256 on Earth, row j
  // reads j * 2 * 128 / 256.
  struct {
    int i, j;
    float value;
    int level;   // 0: transparent
  } cases[] = {{10, 3, 1.0f, 4}, {4, 40, 0.21f, 1}, {100, 7, 0.2f, 0}, {200, 250, 0.5f, 2},
               {30, 90, 0.7f, 3}};
  for (auto& c : cases) wxr[c.i * 3 / 2][c.j] = c.value;
  std::vector<unsigned char> v = radar();
  for (auto& c : cases) {
    texel t = at(v, c.i, c.j);
    if (c.level == 0) {
      EXPECT_EQ(t.a, 0) << c.value;
      continue;
    }
    EXPECT_EQ(t.a, 255) << c.value;
    EXPECT_EQ(t.r, byte_of(col_rgb[49 + c.level][0])) << c.value;
    EXPECT_EQ(t.g, byte_of(col_rgb[49 + c.level][1])) << c.value;
    EXPECT_EQ(t.b, byte_of(col_rgb[49 + c.level][2])) << c.value;
  }
  // The swapped texel reads an empty part of the field.
  EXPECT_EQ(at(v, 3, 10).a, 0);
  // Columns 9 and 11 read field columns 13 and 16, both empty; a value at
  // 16 lights column 11 only.
  EXPECT_EQ(at(v, 9, 3).a, 0);
  EXPECT_EQ(at(v, 11, 3).a, 0);
  wxr[16][3] = 1;
  v = radar();
  EXPECT_EQ(at(v, 11, 3).a, 255);
  EXPECT_EQ(at(v, 12, 3).a, 0) << "column 12 reads field column 18";
  wxr[16][3] = 0;

  // Half the weather halves the scale: 1.0 now gives level 2.
  atm.rain = 1, atm.tstm = 0;
  texel t = at(radar(), 10, 3);
  EXPECT_EQ(t.a, 255);
  EXPECT_EQ(t.r, byte_of(col_rgb[51][0]));
  EXPECT_EQ(t.g, byte_of(col_rgb[51][1]));
}

TEST(RadarTexture, NoWeatherIsFullyTransparentAndAHeavyFieldStaysAtTheTopLevel)
{
  clear_field();
  for (int i = 0; i < WXR_ROWS; i++)
    for (int j = 0; j < WXR_COLS; j++) wxr[i][j] = 1;
  atm.rain = atm.tstm = 0;
  std::vector<unsigned char> v = radar();
  for (size_t k = 3; k < v.size(); k += 4) ASSERT_EQ(v[k], 0) << k / 4;
  // A weather outside the scale the levels assume is held at level 4.
  atm.rain = atm.tstm = 3;
  v = radar();
  texel t = at(v, 128, 128);
  EXPECT_EQ(t.a, 255);
  EXPECT_EQ(t.r, byte_of(col_rgb[53][0]));
  EXPECT_EQ(t.b, byte_of(col_rgb[53][2]));
}

TEST(RadarTexture, MarsSpansItsLargerRegion)
{
  clear_field();
  mnw.planet = 1;
  atm.rain = atm.tstm = 1;
  // Mars: column i reads i * 6 * 128 / 256 = 3 i, row j reads j * 5 / 2.
  wxr[3 * 77][61 * 5 / 2] = 1;
  std::vector<unsigned char> v = radar();
  EXPECT_EQ(at(v, 77, 61).a, 255);
  EXPECT_EQ(at(v, 76, 61).a, 0);
  EXPECT_EQ(at(v, 77, 60).a, 0);
  mnw.planet = 0;
}

TEST(RadarTexture, ColoursAreTakenOnceFromTheTable)
{
  clear_field();
  atm.rain = atm.tstm = 1;
  wxr[0][0] = 1;
  const texel before = at(radar(), 0, 0);
  float keep[3];
  memcpy(keep, col_rgb[53], sizeof keep);
  col_rgb[53][0] = 1 - col_rgb[53][0], col_rgb[53][1] = 1 - col_rgb[53][1];
  const texel after = at(radar(), 0, 0);
  memcpy(col_rgb[53], keep, sizeof keep);
  EXPECT_EQ(after.r, before.r);
  EXPECT_EQ(after.g, before.g);
  EXPECT_EQ(after.b, before.b);
}

TEST(RadarTexture, TheQuadIsClippedToItsRectangle)
{
  clear_field();
  atm.rain = atm.tstm = 1;
  for (int i = 0; i < WXR_ROWS; i++)
    for (int j = 0; j < WXR_COLS; j++) wxr[i][j] = 1;
  update_radar_tex();
  clear_frame();
  float keep[3];
  memcpy(keep, col_rgb[61], sizeof keep);
  OGL_assigncolor(61, 1, 1, 1);
  const float l = 100, b = 100, r = 300, t = 200;
  plot_radar_tex(l, b, r, t, 50, 50, 50, 400, 400, 400, 400, 50, 1);
  OGL_assigncolor(61, keep[0], keep[1], keep[2]);
  const float sc = mnw.xy_scale;
  const rgb_px in = read_px((int)((200 + mnw.xoff) * sc), (int)(150 * sc));
  EXPECT_TRUE(px_is(in, byte_of(col_rgb[53][0]), byte_of(col_rgb[53][1]), byte_of(col_rgb[53][2]), 3));
  for (auto xy : {std::pair<float, float>{80, 150}, {320, 150}, {200, 80}, {200, 220}}) {
    const rgb_px out = read_px((int)((xy.first + mnw.xoff) * sc), (int)(xy.second * sc));
    EXPECT_TRUE(px_is(out, 0, 0, 0)) << xy.first << ", " << xy.second;
  }
}

// Before any region built the picture, a box that shows it stays as it was
// rather than binding the empty slot.
TEST(RadarTexture, NothingIsDrawnBeforeThePictureIsBuilt)
{
  ram.vram[309] = 0;
  clear_frame();
  plot_radar_tex(100, 100, 300, 200, 50, 50, 50, 400, 400, 400, 400, 50, 1);
  const float sc = mnw.xy_scale;
  EXPECT_TRUE(px_is(read_px((int)((200 + mnw.xoff) * sc), (int)(150 * sc)), 0, 0, 0));
}
