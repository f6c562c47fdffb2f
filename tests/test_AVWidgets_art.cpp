// The widget art through the built library: sizes and track metrics, and
// pieces drawn into a window of the test's own and read back, each pixel
// naming the sheet texel that landed on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AVWidgets_art_table.h"
#include "avwidgets_host.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace avw_test;

namespace {

using Art = WidgetHost;

TEST_F(Art, DefaultDimensions)
{
  struct Case { int element, w, h, lit; };
  for (const Case& c : {Case{14, 16, 16, 1}, Case{15, 16, 16, 0}, Case{43, 312, 20, 0},
                        Case{0, 18, 18, 0}, Case{62, 18, 18, 0}}) {
    int32_t w = -1, h = -1, lit = -1;
    W(AVGetElementDefaultDimensions)(c.element, &w, &h, &lit);
    EXPECT_EQ(std::vector<int>({w, h, lit}), std::vector<int>({c.w, c.h, c.lit})) << c.element;
  }
  int32_t w = -1, h = -1, lit = -1;
  W(AVGetElementDefaultDimensions)(63, &w, &h, &lit); // none: nothing written
  EXPECT_EQ(std::vector<int>({w, h, lit}), std::vector<int>({-1, -1, -1}));
  W(AVGetElementDefaultDimensions)(14, nullptr, &h, nullptr);
  EXPECT_EQ(h, 16);

  W(AVGetWindowDefaultDimensions)(5, &w, &h);
  EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({305, 264}));
  W(AVGetWindowDefaultDimensions)(1, &w, &h);
  EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({128, 128}));

  struct Thick { int type, thickness, lit; };
  for (const Thick& c : {Thick{0, 24, 1}, Thick{1, 22, 1}, Thick{2, 9, 0}, Thick{3, 27, 0}}) {
    int32_t t = -1, l = -1;
    W(AVGetTrackDefaultDimensions)(c.type, &t, &l);
    EXPECT_EQ(std::vector<int>({t, l}), std::vector<int>({c.thickness, c.lit})) << c.type;
  }
}

TEST_F(Art, TrackMetrics)
{
  struct Case {
    const char* what;
    int left, bottom, right, top, min, max, value, type;
    std::vector<int> want; // vertical, low button, low page, thumb, high page, high button
  };
  const Case cases[] = {
      {"vertical scroll bar", 0, 0, 24, 200, 0, 100, 25, 0, {1, 16, 37, 22, 109, 16}},
      {"the same range moved up", 0, 0, 24, 200, 50, 150, 75, 0, {1, 16, 37, 22, 109, 16}},
      {"horizontal scroll bar", 30, 5, 230, 29, 0, 100, 25, 0, {0, 16, 37, 22, 109, 16}},
      {"at its top", 0, 0, 24, 200, 0, 100, 100, 0, {1, 16, 146, 22, 0, 16}},
      {"slider", 10, 0, 110, 22, 0, 100, 50, 1, {0, 0, 39, 22, 39, 0}},
      {"slider at its low end", 10, 0, 110, 22, 0, 100, 0, 1, {0, 0, 0, 22, 78, 0}},
      {"vertical slider", 0, 40, 22, 140, 0, 100, 100, 1, {1, 0, 78, 22, 0, 0}},
      {"an empty range", 0, 0, 24, 200, 10, 10, 10, 0, {1, 16, 0, 22, 146, 16}},
      {"a bar shorter than its buttons", 0, 0, 24, 30, 0, 100, 60, 0, {1, 16, 0, 22, -24, 16}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> got(6, -99);
    W(AVGetTrackMetrics)(c.left, c.bottom, c.right, c.top, c.min, c.max, c.value, c.type,
                         &got[0], &got[1], &got[2], &got[3], &got[4], &got[5]);
    EXPECT_EQ(got, c.want) << c.what;
  }
  // Progress bars and backgrounds have no metrics.
  std::vector<int32_t> got(6, -99);
  W(AVGetTrackMetrics)(0, 0, 24, 200, 0, 100, 25, 2, &got[0], &got[1], &got[2], &got[3], &got[4],
                       &got[5]);
  EXPECT_EQ(got, std::vector<int32_t>(6, -99));
}

TEST_F(Art, AFixedElementKeepsItsSizeAtTheLowerLeft)
{
  if (!open_window()) GTEST_SKIP() << "no display";
  W(AVDrawElement)(50, 50, 150, 150, 14, 0);
  EXPECT_EQ(texel_at(50, 50), (Texel{399, 294}));
  EXPECT_EQ(texel_at(65, 50), (Texel{414, 294}));
  EXPECT_EQ(texel_at(52, 65), (Texel{401, 309}));
  for (auto [x, y] : {std::pair{66, 50}, {50, 66}, {100, 100}, {149, 149}})
    EXPECT_EQ(texel_at(x, y), Texel{}) << x << "," << y;
}

TEST_F(Art, AStretchedWindowKeepsItsCornersAndRepeatsItsMiddle)
{
  if (!open_window()) GTEST_SKIP() << "no display";
  // Style 1 (128 x 128 at (0, 366)) into 300 x 200 at (20, 30): seven
  // columns of 42, the 6 left over split 3 and 3 (first and last 45 wide);
  // four rows of 42, the 32 left over split 16 and 16 (first and last 58
  // high).  The middle third starts 43 texels in.
  W(AVDrawWindow)(20, 30, 320, 230, 1);
  struct Case { int x, y; Texel want; };
  const Case cases[] = {
      {20, 30, {0, 366}},     {64, 87, {44, 423}},    // the lower left corner, whole
      {319, 229, {127, 493}}, {275, 172, {83, 436}},  // the upper right corner, whole
      {20, 229, {0, 493}},    {319, 30, {127, 366}},  // the other two corners
      {65, 30, {43, 366}},    {106, 30, {84, 366}},   // the second column: the middle third
      {107, 30, {43, 366}},   {233, 30, {43, 366}},   // the next ones repeat it
      {274, 30, {84, 366}},   {275, 30, {83, 366}},   // the last middle column, then the last
      {20, 88, {0, 409}},     {20, 130, {0, 409}},    // middle rows repeat on the left edge
  };
  for (const Case& c : cases) EXPECT_EQ(texel_at(c.x, c.y), c.want) << c.x << "," << c.y;
  EXPECT_EQ(texel_at(320, 100), Texel{});
  EXPECT_EQ(texel_at(100, 230), Texel{});
  // Smaller than its art, a stretchable piece is drawn at its own size.
  clear();
  W(AVDrawWindow)(20, 30, 60, 50, 1);
  EXPECT_EQ(texel_at(147, 157), (Texel{127, 493}));
}

TEST_F(Art, TheCockpitLightTintsTheArtButNotTheLitLook)
{
  if (!open_window()) GTEST_SKIP() << "no display";
  float* level = Drawn::light;
  level[0] = level[1] = level[2] = 0.5f;
  unsigned char full[4], half[4], lit[4];
  texel_colour(401, 300, full);
  W(AVDrawElement)(50, 50, 150, 150, 14, 0);
  rgb_at(52, 56, half);
  for (int k = 0; k < 3; k++) EXPECT_NEAR(half[k], full[k] / 2.0, 1.0) << k;
  // Lit: element 15 over it, in untinted white.
  W(AVDrawElement)(50, 50, 150, 150, 14, 1);
  rgb_at(52, 56, lit);
  unsigned char want[4];
  texel_colour(401, 323, want);
  for (int k = 0; k < 3; k++) EXPECT_EQ(lit[k], want[k]) << k;
  // A red-only light: green and blue go dark.
  level[1] = level[2] = 0;
  level[0] = 1;
  clear();
  W(AVDrawElement)(50, 50, 150, 150, 14, 0);
  rgb_at(52, 56, half);
  EXPECT_EQ(half[0], full[0]);
  EXPECT_EQ(half[1], 0);
  EXPECT_EQ(half[2], 0);
  level[0] = level[1] = level[2] = 1;
}

TEST_F(Art, TracksAndTheirThumbs)
{
  if (!open_window()) GTEST_SKIP() << "no display";
  // A vertical scroll bar at a quarter: the thumb's centre at
  // 0.25 x (200 - 54) + 27 = 63, its art element 18 at (464, 292).
  W(AVDrawTrack)(0, 0, 24, 200, 0, 100, 25, 0, 0);
  EXPECT_EQ(texel_at(0, 52), (Texel{464, 292}));
  EXPECT_EQ(texel_at(21, 73), (Texel{485, 313}));
  EXPECT_EQ(texel_at(0, 51), (Texel{486, 77})); // the bar below it, its art at its own length
  EXPECT_EQ(texel_at(0, 0), (Texel{486, 26}));
  // The same quarter of a range that does not start at 0.
  clear();
  W(AVDrawTrack)(0, 0, 24, 200, 100, 200, 125, 0, 0);
  EXPECT_EQ(texel_at(0, 52), (Texel{464, 292}));
  // Lit: the lit thumb (element 19) over it.
  W(AVDrawTrack)(0, 0, 24, 200, 100, 200, 125, 0, 1);
  EXPECT_EQ(texel_at(0, 52), (Texel{464, 315}));
  // An empty range and a bar shorter than its buttons: the thumb at the
  // low end, just above the low button.
  for (int top : {200, 30}) {
    clear();
    W(AVDrawTrack)(0, 0, 24, top, 10, 10, 10, 0, 0);
    EXPECT_EQ(texel_at(0, 16), (Texel{464, 292})) << top;
    EXPECT_EQ(texel_at(0, 15).s, 486) << top;
  }
  // Horizontal, the art turned a quarter: screen x runs along the sheet's
  // y and screen y along its x; the thumb hangs from the top edge.
  clear();
  W(AVDrawTrack)(0, 10, 200, 34, 0, 100, 25, 0, 0);
  EXPECT_EQ(texel_at(0, 10), (Texel{486, 26}));
  EXPECT_EQ(texel_at(1, 10), (Texel{486, 27}));
  EXPECT_EQ(texel_at(0, 11), (Texel{487, 26}));
  EXPECT_EQ(texel_at(52, 12), (Texel{464, 292}));
  EXPECT_EQ(texel_at(53, 12), (Texel{464, 293}));
  EXPECT_EQ(texel_at(52, 13), (Texel{465, 292}));
  // A slider at a half: the knob (element 7) centred at 10 + 11 + 0.5 x 78.
  clear();
  W(AVDrawTrack)(10, 0, 110, 22, 0, 100, 50, 1, 0);
  EXPECT_EQ(texel_at(49, 0), (Texel{465, 337}));
  EXPECT_EQ(texel_at(10, 0), (Texel{327, 360}));
  // A progress bar at a half: the 9-wide piece side by side, the marker
  // (element 21) at the step below the half.
  clear();
  W(AVDrawTrack)(0, 0, 40, 22, 0, 100, 50, 2, 0);
  EXPECT_EQ(texel_at(9, 0), (Texel{495, 291}));
  EXPECT_EQ(texel_at(13, 5), (Texel{499, 296}));
  EXPECT_EQ(texel_at(18, 0), (Texel{487, 314}));
  EXPECT_EQ(texel_at(26, 0), (Texel{495, 314}));
  EXPECT_EQ(texel_at(27, 0), (Texel{495, 291}));
}

// The generated sheet, as the default data ships it.
std::vector<unsigned char> the_sheet()
{
  return shipped_sheet(AV_DATA_DIR "Resources/bitmaps/general_interface.BMP");
}

// The key colour, never drawn: the screen is cleared to it, so black art
// shows as drawn.
void clear_to_key()
{
  glDisable(GL_TEXTURE_2D);
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Pixels of the w x h block at (x0, y0) that are not the key colour it was
// cleared to, and those that differ from the sheet texel at (s0, t0) plus
// the offset (the key colour where the sheet is transparent).
struct Drawn_art {
  int inked = 0, wrong = 0;
};
Drawn_art compare(const std::vector<unsigned char>& sheet, int x0, int y0, int w, int h, int s0, int t0)
{
  Drawn_art out;
  std::vector<unsigned char> px((size_t)w * h * 4);
  glFinish();
  glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const unsigned char* p = &px[((size_t)y * w + x) * 4];
      if (p[0] != 255 || p[1] != 0 || p[2] != 255) out.inked++;
      const int s = s0 + x, t = t0 + y;
      const unsigned char* q = &sheet[((size_t)t * 512 + s) * 4];
      const int key[3] = {255, 0, 255};
      for (int k = 0; k < 3; k++)
        if (std::abs((int)p[k] - (q[3] == 0 ? key[k] : (int)q[k])) > 1) {
          out.wrong++;
          break;
        }
    }
  return out;
}

TEST_F(Art, EveryPieceOfTheShippedSheetShowsArt)
{
  const std::vector<unsigned char> sheet = the_sheet();
  ASSERT_FALSE(sheet.empty()) << "no generated interface sheet";
  if (!open_window(&sheet)) GTEST_SKIP() << "no display";
  // Each piece at its own size, texel for texel: what lands on screen is
  // the sheet at the table's place, and there is art there (at least a
  // twentieth of the piece drawn; the thin rings and marks are sparse).  Element 52 is the clear gap between the
  // spin arrows, stretched between them, and stays out.
  auto check = [&](const avw_art::Piece& p, const std::string& what, auto draw) {
    const int w = std::min(std::abs(p.w), 512 - p.x), h = std::abs(p.h);
    clear_to_key();
    draw(10, 10, 10 + std::abs(p.w), 10 + h);
    const Drawn_art got = compare(sheet, 10, 10, w, h, p.x, p.y);
    EXPECT_EQ(got.wrong, 0) << what;
    EXPECT_GE(got.inked * 20, w * h) << what;
  };
  for (int e = 0; e < (int)std::size(avw_art::element_art); e++)
    if (e != 52)
      check(avw_art::element_art[e], "element " + std::to_string(e),
            [&](int l, int b, int r, int t) { W(AVDrawElement)(l, b, r, t, e, 0); });
  for (int s = 0; s < (int)std::size(avw_art::window_art); s++)
    check(avw_art::window_art[s], "window " + std::to_string(s),
          [&](int l, int b, int r, int t) { W(AVDrawWindow)(l, b, r, t, s); });
}

TEST_F(Art, LitLooksDifferFromTheirPlainLooks)
{
  const std::vector<unsigned char> sheet = the_sheet();
  ASSERT_FALSE(sheet.empty()) << "no generated interface sheet";
  if (!open_window(&sheet)) GTEST_SKIP() << "no display";
  // Checked and unchecked boxes, pressed and released buttons, dragged
  // thumbs: every element that can be lit shows it.
  for (int e = 0; e < (int)std::size(avw_art::element_art); e++) {
    if (!avw_art::element_art[e].lit) continue;
    const int w = std::abs(avw_art::element_art[e].w), h = std::abs(avw_art::element_art[e].h);
    std::vector<unsigned char> plain((size_t)w * h * 4), lit(plain.size());
    clear();
    W(AVDrawElement)(10, 10, 10 + w, 10 + h, e, 0);
    glFinish();
    glReadPixels(10, 10, w, h, GL_RGBA, GL_UNSIGNED_BYTE, plain.data());
    clear();
    W(AVDrawElement)(10, 10, 10 + w, 10 + h, e, 1);
    glFinish();
    glReadPixels(10, 10, w, h, GL_RGBA, GL_UNSIGNED_BYTE, lit.data());
    int differ = 0;
    for (size_t k = 0; k < plain.size(); k += 4)
      differ += plain[k] != lit[k] || plain[k + 1] != lit[k + 1] || plain[k + 2] != lit[k + 2];
    EXPECT_GE(differ, 8) << "element " << e;
  }
}

} // namespace
