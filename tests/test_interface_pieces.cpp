// The interface sheet's overlap check on small hand-made sheets: two
// rectangles meaning different art may share only blank texels.
#include <gtest/gtest.h>

#include "gen_interface_pieces.h"

using namespace gen;

namespace {

TEST(InterfacePieces, RectanglesMeaningDifferentArtShareOnlyBlankTexels)
{
  // A button at s 10..30 and a thumb reaching a column into it at 29..40.
  const std::vector<ui_piece> pieces = {{10, 5, 30, 20, "button", "button"},
                                        {29, 8, 40, 22, "element 18", "scroll thumb"}};
  Image sheet(64, 32, KEY);
  sheet.fill(11, 6, 29, 19, {90, 100, 120}); // the button keeps off the shared column
  sheet.fill(30, 9, 39, 21, {60, 120, 190});
  EXPECT_TRUE(interface_clashes(pieces, sheet).empty());

  // The button's rim drawn in the shared column shows in the thumb.
  sheet.put(29, 12, {20, 20, 30});
  const std::vector<std::string> clashes = interface_clashes(pieces, sheet);
  ASSERT_EQ(clashes.size(), 1u);
  EXPECT_NE(clashes[0].find("button"), std::string::npos) << clashes[0];
  EXPECT_NE(clashes[0].find("element 18"), std::string::npos) << clashes[0];
  EXPECT_NE(clashes[0].find("(29, 12)"), std::string::npos) << clashes[0];

  // Texels outside the common part do not count, however drawn.
  Image outside(64, 32, KEY);
  outside.fill(0, 0, 29, 32, {1, 2, 3});
  outside.fill(30, 0, 64, 32, {1, 2, 3});
  outside.fill(29, 0, 30, 8, {1, 2, 3});
  outside.fill(29, 20, 30, 32, {1, 2, 3});
  EXPECT_TRUE(interface_clashes(pieces, outside).empty());
}

TEST(InterfacePieces, PiecesMeantToShareTheirTexelsPass)
{
  Image sheet(64, 32, {70, 70, 70});
  struct Case {
    const char *a, *b;
    bool clash;
  };
  for (const Case& c : {Case{"close box", "close box", false}, Case{"file field", "name list", false},
                        Case{"name list", "file field", false}, Case{"file field", "scroll bar", true}}) {
    const std::vector<ui_piece> pieces = {{0, 0, 20, 20, "first", c.a}, {10, 10, 30, 30, "second", c.b}};
    EXPECT_EQ(!interface_clashes(pieces, sheet).empty(), c.clash) << c.a << " / " << c.b;
  }
}

} // namespace

