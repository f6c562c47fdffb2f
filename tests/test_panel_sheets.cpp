// test_panel_sheets.cpp -- the panel sheet painter: its check that no two
// rectangles claim the same texels unless the tables share them, and the
// lit copies.
#include <gtest/gtest.h>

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
      // Font 107's texels, but on the sheet without that font.
      {{SHEET_LINEAR, 1, 450, 127, 505, "handle 338/0", 0}, false, ""},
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
