// test_panel_sheets.cpp -- the panel sheet painter: its check that no two
// rectangles claim the same texels unless the tables share them, the lit
// copies, and the shipped sheets: every rectangle the panel draws from is
// painted and clear of the glyph blocks, the attitude ball and card show
// sky over ground.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "P_SPRITE_table.h"
#include "gen_panel_sprites.h"

using namespace gen;

namespace {

const sheet_rect* find(const std::vector<sheet_rect>& rects, const std::string& what)
{
  for (const sheet_rect& r : rects)
    if (r.what == what) return &r;
  return nullptr;
}

// Both sheets as the generator paints them; false when its font is missing.
bool painted(Image& nearest, Image& linear)
{
  Font small;
  if (!small.open(AV_FONT_BOLD, 7)) return false;
  paint_panel_sprites(nearest, linear, small);
  return true;
}

}  // namespace

TEST(PanelSheets, TheTablesHoldEveryKindOfRectangleAndNoUnsharedOverlap)
{
  const std::vector<sheet_rect> rects = panel_sheet_rects();
  for (const char* what : {"needle 15", "needle 89", "strip 5/2", "handle 47/0", "handle 245/1", "font 119",
                           "font 117", "digit drum", "heading tape", "card 1", "map symbol 3", "ship",
                           "traffic symbol", "major scale mark", "minor scale mark"})
    EXPECT_NE(find(rects, what), nullptr) << what;
  const std::vector<std::string> clashes = unshared_overlaps(rects);
  EXPECT_TRUE(clashes.empty()) << (clashes.empty() ? "" : clashes[0]);
}

TEST(PanelSheets, AnOverlapTheTablesDoNotShareIsNamed)
{
  const std::vector<sheet_rect> base = panel_sheet_rects();
  const sheet_rect n16 = *find(base, "needle 16"), h339 = *find(base, "handle 339/0");
  const struct {
    sheet_rect extra;
    bool reported;
    const char* partner;
  } cases[] = {
      // Needle 15 moved two texels right, onto needle 16.
      {{SHEET_LINEAR, n16.s0 - 2, 0, n16.s0 + 9, 98, "needle 15", 1}, true, "needle 16"},
      // Another code's sprite on the stall light.
      {{SHEET_NEAREST, h339.s0 + 3, h339.t0, h339.s1, h339.t1, "handle 338/0", 0}, true, "handle 339/0"},
      // A second frame of the same light: one picture.
      {{SHEET_NEAREST, h339.s0 + 3, h339.t0, h339.s1, h339.t1, "handle 339/1", 0}, false, ""},
      // Texels of font 119's block, but on the sheet without that font.
      {{SHEET_LINEAR, 0, 10, 4, 40, "handle 338/0", 0}, false, ""},
      // A map symbol reaching into a glyph block.
      {{SHEET_NEAREST, 10, 446, 24, 460, "map symbol 4", 0}, true, "font 107"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra.what);
    std::vector<sheet_rect> rects = base;
    rects.push_back(c.extra);
    const std::vector<std::string> clashes = unshared_overlaps(rects);
    if (!c.reported) {
      EXPECT_TRUE(clashes.empty()) << clashes[0];
      continue;
    }
    ASSERT_EQ(clashes.size(), 1u);
    EXPECT_NE(clashes[0].find(c.extra.what), std::string::npos) << clashes[0];
    EXPECT_NE(clashes[0].find(c.partner), std::string::npos) << clashes[0];
  }
}

TEST(PanelSheets, TheLitCopyWarmsOnlyThePanelLitSprites)
{
  Image nearest(512, 512, KEY), linear(512, 512, KEY);
  ASSERT_TRUE(painted(nearest, linear));
  const RGB glyph = {255, 255, 255};
  linear.put(30, 150, glyph);   // a texel of font 117's block
  const std::vector<sheet_rect> rects = panel_sheet_rects();
  const Image lit = lit_copy(linear, SHEET_LINEAR, rects);
  // The shaft of needle 15 (panel-lit) and of needle 30 (self-lit), each at
  // its rectangle's middle column, two thirds up.
  const needle_sprite& plain = kNeedles[15 - NEEDLE_KIND_LO];
  const needle_sprite& self = kNeedles[30 - NEEDLE_KIND_LO];
  const int px = (plain.s1 + plain.s2) / 2, py = plain.t1 + (plain.t2 - plain.t1) * 2 / 3;
  const int sx = (self.s1 + self.s2) / 2, sy = self.t1 + (self.t2 - self.t1) * 2 / 3;
  ASSERT_FALSE(same(linear.get(px, py), KEY));
  ASSERT_FALSE(same(linear.get(sx, sy), KEY));
  const RGB a = linear.get(px, py), b = lit.get(px, py);
  EXPECT_LT(b.b, a.b) << "warmer: less blue";
  EXPECT_GE(b.r, a.r);
  EXPECT_TRUE(same(lit.get(sx, sy), linear.get(sx, sy))) << "self-lit parts keep their colour";
  EXPECT_TRUE(same(lit.get(30, 150), glyph)) << "glyphs keep theirs";
  EXPECT_TRUE(same(lit.get(5, 505), KEY)) << "the key stays the key";
}

// The dials draw each scale mark from a cell of the linear sheet: the cells
// carry ink, or every dial shows its numbers without marks.
TEST(PanelSheets, TheScaleMarkCellsAreInked)
{
  Image nearest(512, 512, KEY), linear(512, 512, KEY);
  ASSERT_TRUE(painted(nearest, linear));
  const RGB white = {255, 255, 255};
  for (int s0 : {330, 338})
    for (int t = 98; t < 108; t++)
      for (int s = s0; s < s0 + 3; s++) {
        const RGB c = linear.get(s, t);
        EXPECT_TRUE(same(c, white)) << s << ", " << t;
      }
}

namespace {

// A shipped sheet as the generator wrote it (24-bit, rows bottom first).
bool read_sheet(const std::string& name, Image& im)
{
  FILE* f = fopen((std::string(AV_DATA_DIR) + "Resources/bitmaps/" + name + ".BMP").c_str(), "rb");
  if (!f) return false;
  std::string s;
  char buf[65536];
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  fclose(f);
  if (s.size() < 54 || s[0] != 'B' || s[1] != 'M') return false;
  auto le = [&](size_t at) {
    return (int)((unsigned char)s[at] | (unsigned char)s[at + 1] << 8 | (unsigned char)s[at + 2] << 16);
  };
  const int w = le(18), h = le(22), row = (3 * w + 3) / 4 * 4;
  if (w != SPRITE_SHEET || h != SPRITE_SHEET || s.size() < 54 + (size_t)row * h) return false;
  im = Image(w, h, KEY);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const size_t o = 54 + (size_t)y * row + 3 * (size_t)x;
      im.put(x, y, rgb((unsigned char)s[o + 2], (unsigned char)s[o + 1], (unsigned char)s[o]));
    }
  return true;
}

// What the panel cuts from the sheets, as against the glyphs of its fonts
// (the traffic diamond is a glyph of the map font).
bool cut_by_the_panel(const sheet_rect& r) { return r.what.rfind("font ", 0) != 0 && r.what != "traffic symbol"; }

}  // namespace

// Every rectangle the panel draws from holds a picture in both shipped
// sheets and their lit copies (no blank square where an instrument should
// show a part), and none of them lies in a glyph block, where the font's
// letters would stand in for it.
TEST(PanelSheets, EveryRectangleThePanelCutsIsPaintedAndClearOfTheGlyphs)
{
  const std::vector<sheet_rect> rects = panel_sheet_rects();
  for (const char* what : {"attitude pitch ball", "attitude roll scale", "attitude glass cover",
                           "attitude pitch card", "attitude roll card", "attitude case cover", "attitude symbol 0",
                           "attitude symbol 5", "reply light", "handle 2/0", "handle 176/1"})
    EXPECT_NE(find(rects, what), nullptr) << what;
  const struct {
    const char* file;
    int sheet;
  } sheets[] = {{"panel_test_nearest", SHEET_NEAREST}, {"panel_test_nearest_LIT", SHEET_NEAREST},
                {"panel_test_linear", SHEET_LINEAR},   {"panel_test_linear_LIT", SHEET_LINEAR}};
  for (const auto& sh : sheets) {
    SCOPED_TRACE(sh.file);
    Image im(1, 1, KEY);
    ASSERT_TRUE(read_sheet(sh.file, im));
    for (const sheet_rect& r : rects) {
      if (r.sheet != sh.sheet || !cut_by_the_panel(r)) continue;
      int inked = 0;
      for (int y = r.t0; y < r.t1; y++)
        for (int x = r.s0; x < r.s1; x++) inked += !same(im.get(x, y), KEY);
      const int all = (r.s1 - r.s0) * (r.t1 - r.t0);
      EXPECT_GE(inked * 5, all) << r.what << ": " << inked << " of " << all << " texels painted";
    }
  }
  for (const sheet_rect& r : rects) {
    if (!cut_by_the_panel(r)) continue;
    for (const glyph_block& b : kGlyphBlocks)
      EXPECT_TRUE(b.linear != r.sheet || r.s0 >= b.s1 || b.s0 >= r.s1 || r.t0 >= b.t1 || b.t0 >= r.t1)
          << r.what << " (" << r.s0 << ".." << r.s1 << ", " << r.t0 << ".." << r.t1 << ") reaches into font "
          << b.font << "'s glyphs";
  }
}

// The attitude pieces as the panel reads them: the ball's sky above its
// horizon row and ground below, the horizon white, a rung of the pitch
// ladder 10 degrees up and down at the panel's texels per degree.
TEST(PanelSheets, ThePitchBallAndCardShowSkyOverGroundWithTheirLadders)
{
  Image linear(1, 1, KEY);
  ASSERT_TRUE(read_sheet("panel_test_linear", linear));
  const struct {
    const char* name;
    sheet_piece q;
    float per_deg;
  } strips[] = {{"ball", kAhPitchBall, kAhGlassPerDeg}, {"card", kAhPitchCard, kAhCasePerDeg}};
  for (const auto& c : strips) {
    SCOPED_TRACE(c.name);
    const int x = (int)c.q.sc + 30, t0 = (int)c.q.tc;   // right of the rungs' middle, clear of their numbers
    const RGB sky = linear.get(x, t0 + 4), ground = linear.get(x, t0 - 4);
    EXPECT_GT(sky.b, sky.r + 40) << "blue above";
    EXPECT_GT(ground.r, ground.b + 40) << "brown below";
    EXPECT_TRUE(same(linear.get(x, t0), {255, 255, 255})) << "the horizon row";
    for (int deg : {-10, 10}) {
      const int t = (int)lroundf(c.q.tc + deg * c.per_deg - 0.5f);
      const int mid = (int)c.q.sc;
      EXPECT_TRUE(same(linear.get(mid, t), {255, 255, 255}) || same(linear.get(mid, t + 1), {255, 255, 255}))
          << "rung at " << deg;
    }
  }
}
