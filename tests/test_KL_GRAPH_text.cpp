// Bitmap font text and numbers, drawn in a real GL window.
//
// The font textures are made here: every glyph cell is transparent except
// two marker texels, at its bottom-left and top-right corners, whose colour
// names the glyph.  Reading the pixels back then tells which glyph landed
// where, and the two corners show the cell's size.
#include "test_KL_GRAPH_util.h"

#include <algorithm>
#include <cmath>

enum { MARK_B = 200 };

static rgb_px marker(int glyph, int sheet) { return {40 + glyph % 200, 50 + 40 * sheet, MARK_B}; }

struct cell_layout {
  int s0, t0, W, H, per_row, glyphs;
};

static void mark_cells(std::vector<rgb_px>& img, const cell_layout& l, int sheet)
{
  for (int g = 0; g < l.glyphs; g++) {
    int s = l.s0 + g % l.per_row * l.W, t = l.t0 + g / l.per_row * l.H;
    if (t + l.H > 512 || s + l.W > 512) continue;
    img[(size_t)t * 512 + s] = marker(g, sheet);
    img[(size_t)(t + l.H - 1) * 512 + s + l.W - 1] = marker(g, sheet);
  }
}

static void load_sheet(int index, const char* name, const std::vector<cell_layout>& layouts,
                       int sheet)
{
  std::vector<rgb_px> img(512 * 512, rgb_px{255, 0, 255});
  for (auto& l : layouts) mark_cells(img, l, sheet);
  bmp_spec s;
  s.w = s.h = 512;
  write_bitmap(name, s, [&](int r, int c) { return img[(size_t)r * 512 + c]; });
  int w = 0, h = 0;
  ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, index, TEX_KEY, name, &w, &h), 1);
  ASSERT_EQ(w, 512);
}

class Text : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    load_sheet(300, "font_interface",
               {{0, 175, 6, 11, 21, 94}, {134, 289, 6, 11, 21, 94}, {265, 289, 6, 11, 21, 94}}, 0);
    load_sheet(302, "font_panel",
               {{1, 450, 6, 11, 21, 91}, {1, 387, 6, 11, 21, 91}, {1, 324, 6, 11, 21, 91},
                {1, 178, 6, 11, 21, 15}, {1, 158, 6, 11, 21, 15}, {1, 261, 6, 11, 21, 91},
                {1, 138, 6, 11, 21, 14}, {0, 0, 12, 22, 21, 91}},
               1);
    load_sheet(301, "font_korean", {{0, 0, 13, 13, 40, 400}}, 2);
  }
  void SetUp() override { clear_frame(); }
  void TearDown() override { mnw.win_x = mnw.win_y = 0; }

  // The glyph whose marker is at pixel (x, y), or -1 for none.
  static int glyph_at(int x, int y, int sheet)
  {
    rgb_px p = read_px(x, y);
    if (abs(p.b - MARK_B) > 3 || abs(p.g - (50 + 40 * sheet)) > 3) return -1;
    return p.r - 40;
  }
  static void expect_glyph(int x, int y, int W, int H, int glyph, int sheet, const char* what)
  {
    EXPECT_EQ(glyph_at(x, y, sheet), glyph) << what << ": bottom-left at " << x << "," << y;
    EXPECT_EQ(glyph_at(x + W - 1, y + H - 1, sheet), glyph) << what << ": top-right";
  }
};

static int full(char c)
{
  if (c >= '0' && c <= '9') return c - '0' + 1;
  if (c >= 'A' && c <= 'Z') return 11 + 2 * (c - 'A');
  if (c >= 'a' && c <= 'z') return 12 + 2 * (c - 'a');
  static const char punct[] = "!@#$%^&*()-_+=[]|\\':;<.>,?/`\"{}";
  const char* p = strchr(punct, c);
  return p && c ? 63 + (int)(p - punct) : 0;
}

TEST_F(Text, EveryFontLandsWhereItsMetricsSay)
{
  struct { int font, sheet, advance, W, H; const char* text; std::vector<int> glyphs; } cases[] = {
    {100, 0, 6, 6, 11, "Ab1\"", {full('A'), full('b'), full('1'), 91}},
    {101, 0, 7, 6, 11, "Ab1", {full('A'), full('b'), full('1')}},
    {103, 0, 6, 6, 11, "z9?", {full('z'), full('9'), full('?')}},
    {104, 0, 6, 6, 11, "Q`}~", {full('Q'), full('`'), 93, 0}},
    {105, 0, 10, 6, 11, "m,.", {full('m'), full(','), full('.')}},
    {106, 0, 6, 6, 11, "Zz0", {full('Z'), full('z'), full('0')}},
    {107, 1, 6, 6, 11, "Kk", {full('K'), full('k')}},
    {108, 1, 6, 6, 11, "#%", {full('#'), full('%')}},
    {109, 1, 6, 6, 11, "(/)", {full('('), full('/'), full(')')}},
    {110, 1, 10, 6, 11, "10A-", {1, 0, 0, 12}},
    {111, 1, 10, 6, 11, "9. :", {9, 10, 13, 14}},
    {112, 1, 10, 6, 11, "Hi", {full('H'), full('i')}},
    {113, 1, 6, 6, 11, "_0x", {11, 0, 0}},
    {114, 1, 6, 6, 11, "5-", {5, 12}},
    {115, 1, 6, 6, 11, "gG", {full('g'), full('G')}},
    {116, 1, 6, 6, 11, "C0F-: ", {11, 0, 12, 13, 10, 0}},
    {119, 1, 12, 12, 22, "W2", {full('W'), full('2')}},
  };
  int y = 20;
  for (auto& c : cases) {
    clear_frame();
    OGL_string(61, 100.4f, (float)y, c.text, 9999, c.font);
    // The pen starts at the rounded position, 2 units below the given y.
    for (size_t i = 0; i < c.glyphs.size(); i++) {
      std::string what = "font " + std::to_string(c.font) + " char " + std::to_string(i);
      expect_glyph(100 + (int)i * c.advance, y - 2, c.W, c.H, c.glyphs[i], c.sheet, what.c_str());
    }
  }
}

TEST_F(Text, FrameOriginAndRounding)
{
  mnw.win_x = 50;
  mnw.win_y = -20.4f;
  OGL_string(61, 100.5f, 300, "Ab", 9999, 104);
  // x0 = round(150.5) = 151, y0 = round(279.6) - 2 = 278.
  expect_glyph(151, 278, 6, 11, full('A'), 0, "A");
  expect_glyph(157, 278, 6, 11, full('b'), 0, "b");
}

TEST_F(Text, PanelFontsFollowTheLitPanelTexture)
{
  int tres = mnw.tres;
  set.cockpit_lite_on = 1;
  mnw.tres = 2;
  EXPECT_EQ(near_tex(), 303);
  EXPECT_EQ(lin_tex(), 305);
  mnw.tres = 1;
  EXPECT_EQ(near_tex(), 302);
  set.cockpit_lite_on = 0;
  mnw.tres = 4;
  EXPECT_EQ(near_tex(), 302);
  EXPECT_EQ(lin_tex(), 304);
  mnw.tres = tres;
}

TEST_F(Text, TwoByteTextStopsAtAZeroHalf)
{
  // Glyph (b1 - 1) x 127 + (b2 - 1): 1,6 is glyph 5; 2,2 is glyph 128.  The
  // third pair has a zero second byte and ends the text.
  const char text[] = {1, 6, 2, 2, 3, 0, 9, 9, 0};
  OGL_string(61, 100, 400, text, 9999, 102);
  expect_glyph(100, 398, 13, 13, 5, 2, "first");
  expect_glyph(114, 398, 13, 13, 128, 2, "second");
  EXPECT_EQ(glyph_at(128, 398, 2), -1) << "nothing after the zero half";
  EXPECT_EQ(glyph_at(142, 398, 2), -1);
}

TEST_F(Text, LineFeedsAndWrapping)
{
  // Without wrapping a line feed is skipped: no new line, no advance.
  OGL_string(61, 100, 400, "ab\ncd", 9999, 104);
  expect_glyph(112, 398, 6, 11, full('c'), 0, "c after the skipped line feed");
  EXPECT_EQ(glyph_at(100, 388, 0), -1);

  // With wrapping it starts a new line 10 units down; as the first byte it
  // starts none.
  clear_frame();
  OGL_string(61, 100, 400, "\nab\ncd", 500, 104);
  expect_glyph(100, 398, 6, 11, full('a'), 0, "a");
  expect_glyph(100, 388, 6, 11, full('c'), 0, "c on the next line");

  // Words move down only after a break byte, when they would pass the width.
  clear_frame();
  OGL_string(61, 100, 400, "aaa bbb ccc", 40, 104);
  expect_glyph(100, 398, 6, 11, full('a'), 0, "aaa");
  expect_glyph(100, 388, 6, 11, full('b'), 0, "bbb wrapped");
  expect_glyph(100, 378, 6, 11, full('c'), 0, "ccc wrapped");
  clear_frame();
  OGL_string(61, 100, 400, "aaa bbb", 42, 104);
  expect_glyph(124, 398, 6, 11, full('b'), 0, "bbb fits exactly");
  clear_frame();
  OGL_string(61, 100, 400, "abcdefghij-k", 20, 104);
  expect_glyph(154, 398, 6, 11, full('j'), 0, "a long word stays on its line");
  expect_glyph(100, 388, 6, 11, full('k'), 0, "after the hyphen");
}

TEST_F(Text, GrayString)
{
  clear_frame(1, 1, 1);
  gray_string(61, 500, 300, "abcd");
  // The text starts 3 units per character left of x; the box darkens
  // from x - 3n - 2 to x + 3n + 2 and from y - 2 to y + 8.
  expect_glyph(488, 298, 6, 11, full('a'), 0, "a");
  EXPECT_TRUE(px_is(read_px(487, 300), 128, 128, 128, 2));
  EXPECT_TRUE(px_is(read_px(513, 305), 128, 128, 128, 2));
  EXPECT_TRUE(px_is(read_px(515, 305), 255, 255, 255));
  EXPECT_TRUE(px_is(read_px(500, 309), 255, 255, 255));
}

// ===========================================================================
// Numbers
// ===========================================================================

struct placed {
  int dx, dy;   // units from the pen start (x0, y0)
  char c;
};

TEST_F(Text, NumberFormats)
{
  struct { float value; int digits, decimals, sign, font; std::vector<placed> out; } cases[] = {
    {3.14159f, 4, 2, 0, 104, {{0, 0, '0'}, {6, 0, '3'}, {12, 0, '1'}, {18, 0, '4'}, {9, -1, '.'}}},
    {42, 5, 0, 0, 104, {{0, 0, '0'}, {6, 0, '0'}, {12, 0, '0'}, {18, 0, '4'}, {24, 0, '2'}}},
    {-7, 3, 0, 1, 104, {{-5, 0, '-'}, {0, 0, '0'}, {6, 0, '0'}, {12, 0, '7'}}},
    {-0.04f, 3, 0, 1, 104, {{-5, 0, ' '}, {12, 0, '0'}}},
    {7, 3, 0, 1, 104, {{-5, 0, ' '}, {12, 0, '7'}}},
    {123456, 3, 0, 0, 104,
     {{0, 0, '1'}, {3, -1, '.'}, {6, 0, '2'}, {12, 0, '3'}, {18, 0, 'x'}, {24, 0, '5'}}},
    {500, 2, 0, 0, 104,
     {{0, 0, '5'}, {3, -1, '.'}, {6, 0, '0'}, {12, 0, '0'}, {18, 0, 'x'}, {24, 0, '2'}}},
    {1234567, 7, 0, 0, 105, {{0, 0, '1'}, {10, 0, '2'}, {30, 0, '4'}, {60, 0, '7'}}},
    {1234567, 7, 0, 0, 104, {{0, 0, '1'}, {6, 0, '2'}, {36, 0, '7'}}},
    {0.5f, 2, 2, 0, 104, {{3, -1, '.'}, {0, 0, '5'}, {6, 0, '0'}}},
    {2.5f, 2, 0, 0, 104, {{0, 0, '0'}, {6, 0, '3'}}},   // rounded half up
  };
  for (auto& c : cases) {
    clear_frame();
    OGL_number(61, 300, 300, c.value, c.digits, c.decimals, c.sign, c.font);
    for (auto& p : c.out) {
      std::string what = std::to_string(c.value) + " '" + std::string(1, p.c) + "' at " +
                         std::to_string(p.dx);
      expect_glyph(300 + p.dx, 298 + p.dy, 6, 11, full(p.c), 0, what.c_str());
    }
  }
  // No font draws thousands separators: the cells between digits stay
  // untouched by a comma, and -119 in four cells reads "-0119".
  for (int font : {104, 105}) {
    clear_frame();
    OGL_number(61, 300, 300, 1234567, 7, 0, 0, font);
    EXPECT_EQ(glyph_at(font == 105 ? 305 : 303, 298, 0), -1) << font;
    EXPECT_EQ(glyph_at(font == 105 ? 335 : 321, 298, 0), -1) << font;
  }
  clear_frame();
  OGL_number(61, 300, 300, -119, 4, 0, 1, 105);
  expect_glyph(300, 298, 6, 11, full('0'), 0, "-119: the leading zero");
  expect_glyph(310, 298, 6, 11, full('1'), 0, "-119: no comma after the zero");
  EXPECT_EQ(glyph_at(305, 298, 0), -1);
}

TEST_F(Text, NumbersThatAreNotFinite)
{
  OGL_number(61, 300, 300, NAN, 3, 0, 0, 104);
  expect_glyph(312, 298, 6, 11, full('0'), 0, "NaN shows zeros");
  clear_frame();
  OGL_number(61, 300, 300, INFINITY, 3, 0, 1, 104);
  expect_glyph(318, 298, 6, 11, full('x'), 0, "infinity overflows");
}

// ===========================================================================
// Exact glyph geometry, through GL's feedback mode
// ===========================================================================

struct fb_vertex {
  float x, y, s, t;
};

static std::vector<fb_vertex> feedback(const std::function<void()>& draw)
{
  static GLfloat buf[65536];
  glFeedbackBuffer(65536, GL_3D_COLOR_TEXTURE, buf);
  glRenderMode(GL_FEEDBACK);
  draw();
  int n = glRenderMode(GL_RENDER);
  std::vector<fb_vertex> out;
  for (int i = 0; i < n;) {
    int token = (int)buf[i++];
    if (token == GL_POLYGON_TOKEN) {
      int count = (int)buf[i++];
      for (int k = 0; k < count; k++, i += 11)
        out.push_back({buf[i], buf[i + 1], buf[i + 7] * 512.0f, buf[i + 8] * 512.0f});
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      i++;
    } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN ||
               token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
      i += 11;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      i += 22;
    } else {
      break;
    }
  }
  return out;
}

struct box {
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, s0 = 1e9f, s1 = -1e9f, t0 = 1e9f, t1 = -1e9f;
};

static box bounds(const std::vector<fb_vertex>& v)
{
  box b;
  for (auto& p : v) {
    b.x0 = std::min(b.x0, p.x);
    b.x1 = std::max(b.x1, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.y1 = std::max(b.y1, p.y);
    b.s0 = std::min(b.s0, p.s);
    b.s1 = std::max(b.s1, p.s);
    b.t0 = std::min(b.t0, p.t);
    b.t1 = std::max(b.t1, p.t);
  }
  return b;
}

TEST_F(Text, HalfTexelDigitFontsWidenOrNarrowTheQuad)
{
  for (int i = 0; i < 16 * 4; i++) scratch_array[i] = 255;
  OGL_load_tex("digits", 304, 0, GL_RGBA, 4, 4, scratch_array);
  struct { int font; float t0; int extra; } cases[] = {{117, 148, -1}, {118, 130, 1}};
  for (auto& c : cases) {
    box five = bounds(feedback([&] { OGL_string(61, 100, 200, "5", 9999, c.font); }));
    EXPECT_FLOAT_EQ(five.x0, 100) << c.font;
    EXPECT_FLOAT_EQ(five.x1, 106 + c.extra) << c.font;   // the quad, not the cell, changes
    EXPECT_FLOAT_EQ(five.y0, 198);
    EXPECT_FLOAT_EQ(five.y1, 209);
    EXPECT_NEAR(five.s0, 5 * 6 + 25.5f, 1e-3) << c.font;   // glyph 5, half-texel start
    EXPECT_NEAR(five.s1, 6 * 6 + 25.5f, 1e-3) << c.font;
    EXPECT_NEAR(five.t0, c.t0, 1e-3);
    EXPECT_NEAR(five.t1, c.t0 + 11, 1e-3);
    box dot = bounds(feedback([&] { OGL_string(61, 100, 200, ".A", 9999, c.font); }));
    EXPECT_NEAR(dot.s0, 0 * 6 + 25.5f, 1e-3) << "a letter is the zero glyph";
    EXPECT_NEAR(dot.s1, 11 * 6 + 25.5f, 1e-3) << "the point is glyph 10";
    EXPECT_FLOAT_EQ(dot.x1, 112 + c.extra) << "advance 6";
  }
}

TEST_F(Text, FontOutsideTheTableDoesNotAdvance)
{
  auto v = feedback([] { OGL_string(61, 100, 200, "ab", 9999, 99); });
  ASSERT_FALSE(v.empty());
  box b = bounds(v);
  EXPECT_FLOAT_EQ(b.x0, 100);
  EXPECT_FLOAT_EQ(b.x1, 106);
}

// A glyph's clear bottom and top rows are left out of its quad (a linear
// filter keeps half a row), the picture stays the glyph's, and a texture
// given new texels is read again.
TEST_F(Text, ClearGlyphRowsAreLeftOutUntilTheTextureChanges)
{
  struct {
    int font, tex, filter;
    float margin;
  } cases[] = {{116, 302, GL_NEAREST, 0}, {118, 304, GL_LINEAR, 0.5f}};
  for (auto& c : cases) {
    // Glyph 1 ('1') of the font; only its rows 3..7 hold ink at first.
    const int s = c.font == 116 ? 1 + 6 : 25 + 6, t = c.font == 116 ? 138 : 130;
    auto load = [&](int ink_lo, int ink_hi) {
      std::vector<unsigned char> px(512 * 512 * 4, 0);
      for (int r = ink_lo; r <= ink_hi; r++)
        for (int k = 0; k < 8; k++) {
          unsigned char* p = &px[((size_t)(t + r) * 512 + s + k) * 4];
          p[0] = p[1] = p[2] = p[3] = 255;
        }
      OGL_load_tex("ink", c.tex, 0, GL_RGBA, 512, 512, px.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, c.filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, c.filter);
    };
    auto drawn = [](int y) { return read_px(102, y).r > 100; };
    load(3, 7);
    clear_frame();
    OGL_string(61, 100, 200, "1", 9999, c.font);   // pen at 198
    for (int y = 196; y <= 210; y++) EXPECT_EQ(drawn(y), y >= 201 && y <= 205) << c.font << " row " << y;
    box cut = bounds(feedback([&] { OGL_string(61, 100, 200, "1", 9999, c.font); }));
    EXPECT_FLOAT_EQ(cut.y0, 201 - c.margin) << c.font;
    EXPECT_FLOAT_EQ(cut.y1, 206 + c.margin) << c.font;
    EXPECT_NEAR(cut.t0, t + 3 - c.margin, 1e-3) << c.font;
    EXPECT_NEAR(cut.t1, t + 8 + c.margin, 1e-3) << c.font;
    // A glyph with no ink within its filter's reach draws no quad at all.
    EXPECT_TRUE(feedback([&] { OGL_string(61, 100, 200, "3", 9999, c.font); }).empty()) << c.font;

    load(0, 10);
    clear_frame();
    OGL_string(61, 100, 200, "1", 9999, c.font);
    for (int y = 198; y <= 208; y++) EXPECT_TRUE(drawn(y)) << c.font << " row " << y << " after the reload";
    box whole = bounds(feedback([&] { OGL_string(61, 100, 200, "1", 9999, c.font); }));
    EXPECT_FLOAT_EQ(whole.y0, 198) << c.font;
    EXPECT_FLOAT_EQ(whole.y1, 209) << c.font;
  }
  // The sheet the other tests read.
  load_sheet(302, "font_panel",
             {{1, 450, 6, 11, 21, 91}, {1, 387, 6, 11, 21, 91}, {1, 324, 6, 11, 21, 91},
              {1, 178, 6, 11, 21, 15}, {1, 158, 6, 11, 21, 15}, {1, 261, 6, 11, 21, 91},
              {1, 138, 6, 11, 21, 14}, {0, 0, 12, 22, 21, 91}},
             1);
}

// A linear filter at either side of the glyph reads the row beyond the cut
// when the text lands between pixel rows: the cut keeps half a clear row
// whenever the magnifying filter is linear, and is not made at a side
// whose row beyond the cell holds ink.
TEST_F(Text, LinearGlyphCutsKeepWhatTheFilterReads)
{
  struct {
    const char* what;
    int min_filter, mag_filter;
    bool ink_below;   // the row under the cell holds ink
    float shift;      // the text lifted by part of a pixel
    float y0, y1;     // the quad kept, before the shift
    int lit_row;      // a pixel row the filter lights
  } cases[] = {
      {"ink under the cell", GL_LINEAR, GL_LINEAR, true, 0.3f, 198, 206.5f, 198},
      {"linear magnification", GL_NEAREST, GL_LINEAR, false, 0.7f, 200.5f, 206.5f, 201},
  };
  const int s = 25 + 6, t = 130;   // font 118, glyph 1 ('1')
  for (auto& c : cases) {
    std::vector<unsigned char> px(512 * 512 * 4, 0);
    auto ink = [&](int r) {
      for (int k = 0; k < 8; k++) {
        unsigned char* p = &px[((size_t)(t + r) * 512 + s + k) * 4];
        p[0] = p[1] = p[2] = p[3] = 255;
      }
    };
    for (int r = 3; r <= 7; r++) ink(r);
    if (c.ink_below) ink(-1);
    OGL_load_tex("ink", 304, 0, GL_RGBA, 512, 512, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, c.min_filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, c.mag_filter);
    clear_frame();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(0, c.shift, 0);
    OGL_string(61, 100, 200, "1", 9999, 118);   // pen at 198
    box cut = bounds(feedback([&] { OGL_string(61, 100, 200, "1", 9999, 118); }));
    glPopMatrix();
    EXPECT_GT(read_px(102, c.lit_row).r, 20) << c.what;
    EXPECT_NEAR(cut.y0, c.y0 + c.shift, 1e-3) << c.what;
    EXPECT_NEAR(cut.y1, c.y1 + c.shift, 1e-3) << c.what;
  }
}

// Under a nearest filter a glyph's clear columns at either side are left
// out of its quad and the pixels drawn stay the glyph's; a linear font,
// whose quad stretches the cell, keeps its width.
TEST_F(Text, ClearGlyphColumnsAreLeftOutOnlyUnderANearestFilter)
{
  struct {
    int font, tex, filter;
    float x0, x1, s0, s1;   // the quad kept, the pen at 100
  } cases[] = {
      {116, 302, GL_NEAREST, 101, 104, 1 + 6 + 1, 1 + 6 + 4},
      {116, 302, GL_LINEAR, 100, 106, 1 + 6, 1 + 6 + 6},
      {118, 304, GL_NEAREST, 100, 107, 25.5f + 6, 25.5f + 12},
  };
  for (auto& c : cases) {
    // Glyph 1 ('1'); ink in rows 0..10 of its columns 1..3 only.
    const int s = c.font == 116 ? 1 + 6 : 25 + 6, t = c.font == 116 ? 138 : 130;
    std::vector<unsigned char> px(512 * 512 * 4, 0);
    for (int r = 0; r <= 10; r++)
      for (int k = 1; k <= 3; k++) {
        unsigned char* p = &px[((size_t)(t + r) * 512 + s + k) * 4];
        p[0] = p[1] = p[2] = p[3] = 255;
      }
    OGL_load_tex("ink", c.tex, 0, GL_RGBA, 512, 512, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, c.filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, c.filter);
    box q = bounds(feedback([&] { OGL_string(61, 100, 200, "1", 9999, c.font); }));
    EXPECT_FLOAT_EQ(q.x0, c.x0) << c.font << " " << c.filter;
    EXPECT_FLOAT_EQ(q.x1, c.x1) << c.font << " " << c.filter;
    EXPECT_NEAR(q.s0, c.s0, 1e-3) << c.font << " " << c.filter;
    EXPECT_NEAR(q.s1, c.s1, 1e-3) << c.font << " " << c.filter;
    if (c.filter != GL_NEAREST || c.font != 116) continue;
    clear_frame();
    OGL_string(61, 100, 200, "1", 9999, c.font);
    for (int x = 99; x <= 106; x++)
      EXPECT_EQ(read_px(x, 203).r > 100, x >= 101 && x <= 103) << "column " << x;
  }
  load_sheet(302, "font_panel",
             {{1, 450, 6, 11, 21, 91}, {1, 387, 6, 11, 21, 91}, {1, 324, 6, 11, 21, 91},
              {1, 178, 6, 11, 21, 15}, {1, 158, 6, 11, 21, 15}, {1, 261, 6, 11, 21, 91},
              {1, 138, 6, 11, 21, 14}, {0, 0, 12, 22, 21, 91}},
             1);
}

// Text cut to a clip box inside a quad-run scope gives the pixels the GL
// scissor gives.  The panel and linear sheets are inked over most of every
// cell, each texel in its own colour, so a glyph cut with the wrong
// texture coordinates shows; a clear border row and column keep the cut
// glyph rows and columns in play.
class ClipBox : public ::testing::Test {
 protected:
  void SetUp() override
  {
    for (int sheet : {302, 304}) {
      bmp_spec s;
      s.w = s.h = 512;
      write_bitmap("clip_ink", s, [](int r, int c) {
        const int cr = (r + 1) % 11, cc = (c + 5) % 6;   // cells of fonts 107 and 118
        if (cr == 0 || cc == 0) return rgb_px{255, 0, 255};
        return rgb_px{20 + c % 230, 20 + r % 230, 120};
      });
      int w = 0, h = 0;
      ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, sheet, TEX_KEY, "clip_ink", &w, &h), 1);
    }
    clear_frame();
  }
  void TearDown() override
  {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    clear_frame();
  }
  static std::vector<unsigned char> pixels()
  {
    std::vector<unsigned char> px(200 * 120 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(80, 80, 200, 120, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }
  static int lit(const std::vector<unsigned char>& px)
  {
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += px[i] || px[i + 1] || px[i + 2];
    return n;
  }
};

TEST_F(ClipBox, TextCutByTheProcessorGivesTheScissorsPixels)
{
  struct {
    const char* what;
    int font;
    bool rect_inside, turned;
    bool by_processor;   // nothing reaches GL before the scope ends
  } cases[] = {
      {"glyphs cut on all four sides", 107, false, false, true},
      {"a font stretched over its texels", 118, false, false, false},
      {"a rectangle inside the box", 107, true, false, false},
      {"under a turned transformation", 107, false, true, false},
  };
  auto scene = [](int font, bool rect_inside, bool clip_box) {
    // Text before the box is not cut; the box cuts through the middle of
    // glyphs on every side and leaves others whole or outside.
    OGL_string(61, 90, 180, "0123456789", 9999, font);
    if (clip_box) OGL_clip_box(103.5f, 99, 41, 30);
    else OGL_scissors(103.5f, 99, 41, 30);
    for (int row = 0; row < 4; row++)
      OGL_string(61, 98, (float)(93 + 10 * row), "ABCDEFGHIJ", 9999, font);
    if (rect_inside) OGL_fillrect(73, 1, 95, 95, 60, 3);
    OGL_string(61, 98, 140, "KLMNOP", 9999, font);
    if (clip_box) OGL_clip_box_end();
    else OGL_scissors_end();
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.turned) {
      glMatrixMode(GL_MODELVIEW);
      glTranslatef(180, 140, 0);
      glRotatef(12, 0, 0, 1);
      glTranslatef(-180, -140, 0);
    }
    scene(c.font, c.rect_inside, false);
    const std::vector<unsigned char> scissored = pixels();
    clear_frame();
    if (c.turned) {
      glTranslatef(180, 140, 0);
      glRotatef(12, 0, 0, 1);
      glTranslatef(-180, -140, 0);
    }
    std::vector<unsigned char> kept_whole;
    {
      OGL_quad_runs runs;
      scene(c.font, c.rect_inside, true);
      kept_whole = pixels();
    }
    EXPECT_TRUE(pixels() == scissored);
    EXPECT_GT(lit(scissored), 400);
    if (c.by_processor) {
      EXPECT_EQ(lit(kept_whole), 0) << "the text was kept for the scope's end";
    } else {
      EXPECT_GT(lit(kept_whole), 0) << "the box became the scissor and drew what was kept";
    }
    TearDown();
  }
}
