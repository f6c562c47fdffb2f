// The aircraft editor's paint template: a right wing of two elements (the
// outer one with an aileron) and a round fuselage drawn into the 1024 x
// 1024 layout, in outline mode and over an existing paint.  Columns and
// rows are worked by hand from the wing's chords and the layout's
// rectangles.
#include "test_KL_GRAPH_util.h"

#include <cmath>

#include "KL_DRPLANE.h"
#include "KL_TYPES.h"

namespace {

// Right wing (part 9): two 1.5 m elements, chord 2 at the root and 1.2 at
// the tip, no sweep, root at z 1; element 1 carries aileron 1 of chord
// ratio 0.3.  Its rectangle is columns 774..1024, rows 0..393.
void right_wing()
{
  acft_struct& a = pln[0];
  a.part_eq[9] = 1;
  a.els[9] = 2;
  a.element_len[9] = 1.5f;
  a.semilen_SEG[9] = 3.0f;
  a.Croot[9] = 2.0f;
  a.Ctip[9] = 1.2f;
  a.Xarm[9] = 0.5f;
  a.Zarm[9] = 1.0f;
  a.ail1[9][1] = 1;
  a.ail1_crat = 0.3f;
  afl[0].t_rat[9][0][0] = afl[0].t_rat[9][1][0] = 0.12f;
}

// Fuselage (part 36): 12 stations 1 m apart, each a circle of radius 1
// whose right half runs in eight equal steps from the top (point 0) to the
// bottom (point 8); points 9..17 mirror them on the left.
void round_fuselage()
{
  acft_struct& a = pln[0];
  a.part_eq[36] = 1;
  for (int s = 0; s < 12; s++)
    for (int k = 0; k < 18; k++) {
      const int m = (k < 9) ? k : 17 - k;
      const double th = M_PI * m / 8;
      a.body_X[36][s][k] = (float)((k < 9 ? 1 : -1) * sin(th));
      a.body_Y[36][s][k] = (float)cos(th);
      a.body_Z[36][s][k] = (float)s;
    }
}

struct image {
  std::string bytes;
  bool ok() const { return bytes.size() == 54 + 1024u * 1024 * 3; }
  // r, g, b of column c, row r (row 0 first in the file, as the texture has it)
  rgb_px at(int c, int r) const
  {
    const size_t o = 54 + ((size_t)r * 1024 + c) * 3;
    return {(unsigned char)bytes[o + 2], (unsigned char)bytes[o + 1], (unsigned char)bytes[o]};
  }
  int grey(int c, int r) const { return at(c, r).r; }
};

image read_image(const std::string& name)
{
  return {read_file(test_folder() + "Resources/bitmaps/" + name + ".BMP")};
}

void set_plane_path()
{
  const std::string path = std::string(bmp_path) + "Kestrel.acf";
  ASSERT_LT(path.size(), (size_t)KL_STR);
  memcpy(set.plane_path[0], path.c_str(), path.size() + 1);
}

class PaintTemplate : public ::testing::Test {
 protected:
  void SetUp() override
  {
    memset(&pln[0], 0, sizeof pln[0]);
    memset(&afl[0], 0, sizeof afl[0]);
    memset(&wpn[0], 0, sizeof wpn[0]);
    tres_saved = mnw.tres;
    mnw.tres = 1;   // the template reads the paint at full size all the same
    set_plane_path();
    for (const char* n : {"Kestrel_paint", "Kestrel_paint2"})
      std::remove((test_folder() + "Resources/bitmaps/" + n + ".BMP").c_str());
  }
  void TearDown() override { mnw.tres = tres_saved; }
  int tres_saved = 0;
};

// Outline mode with no paint: grey 100 everywhere but the parts.  Wing rows
// are split between the elements at row 196.5; along a row the columns
// follow the chord between the element's inner and outer sections, column
// = 774 + 250 (z - 0.5) / 2 (foremost leading edge 0.5, aftmost trailing
// edge 2.5).
TEST_F(PaintTemplate, OutlineOfAWingWithAnAileronAndAFuselage)
{
  right_wing();
  round_fuselage();
  load_plane_geo(0, 1, 0, 0);
  const image im = read_image("Kestrel_paint");
  ASSERT_TRUE(im.ok()) << im.bytes.size();

  // Row 98 (element 0, f = 0.4987, chord 1.8005): leading edge at z 0.5499
  // -> column 780.2, trailing edge at z 2.3504 -> 1005.3.
  // Row 295 (element 1, f = 0.5013, chord 1.3995): leading edge 792.8,
  // hinge at z 1 + 0.45 chord -> 915.2, trailing edge 967.7.
  // Row 197 is the aileron's inner end (element 0 above has none): from the
  // hinge (926.4) to one past the trailing edge (986.4) it is a line.
  struct probe {
    int c, r, grey;
    const char* what;
  };
  const probe probes[] = {
      {777, 98, 100, "ahead of the leading edge"},
      {779, 98, 255, "one texel ahead of the leading edge"},
      {900, 98, 255, "plain element's skin"},
      {1006, 98, 255, "one texel past the trailing edge"},
      {1008, 98, 100, "behind the trailing edge"},
      {790, 295, 100, "ahead of the outer leading edge"},
      {850, 295, 255, "ahead of the hinge"},
      {915, 295, 0, "hinge line"},
      {940, 295, 200, "aileron"},
      {969, 295, 200, "aileron, one past the trailing edge"},
      {971, 295, 100, "behind the aileron"},
      {950, 197, 0, "aileron's inner end"},
      {950, 198, 200, "aileron next to its inner end"},
      {300, 450, 100, "outside every part"},
      // Fuselage: columns 772 / 11 = 70.2 apart, girth rows 31.25 apart
      // from 774; the second half lies 252 rows lower.
      {35, 915, 255, "fuselage skin"},
      {70, 915, 220, "a station's border"},
      {35, 915 - 252, 255, "fuselage's second half"},
      {35, 899, 220, "a girth line's border"},
  };
  for (const probe& p : probes) EXPECT_EQ(im.grey(p.c, p.r), p.grey) << p.what << " (" << p.c << ", " << p.r << ")";
}

TEST_F(PaintTemplate, OutlineBesideAnExistingPaintLeavesThePaintAlone)
{
  right_wing();
  bmp_spec s;
  s.w = s.h = 64;
  write_bitmap("Kestrel_paint", s, [](int, int) { return rgb_px{10, 20, 30}; });
  const std::string before = read_file(test_folder() + "Resources/bitmaps/Kestrel_paint.BMP");
  load_plane_geo(0, 1, 0, 0);
  EXPECT_EQ(read_file(test_folder() + "Resources/bitmaps/Kestrel_paint.BMP"), before);
  const image im = read_image("Kestrel_paint2");
  ASSERT_TRUE(im.ok());
  EXPECT_EQ(im.grey(900, 98), 255);
  EXPECT_EQ(im.grey(300, 450), 100);
}

// Overlay mode keeps the paint inside each part's band, greys what lies
// outside it within the part's rectangle, draws the hinge, and leaves the
// paint beyond every rectangle alone.
TEST_F(PaintTemplate, OverlayDrawsOverThePaint)
{
  right_wing();
  bmp_spec s;
  s.w = s.h = 1024;
  write_bitmap("Kestrel_paint", s, [](int, int) { return rgb_px{10, 20, 30}; });
  load_plane_geo(0, 0, 1, 0);
  const image im = read_image("Kestrel_paint");
  ASSERT_TRUE(im.ok());
  EXPECT_TRUE(px_is(im.at(900, 98), 10, 20, 30, 0));
  EXPECT_TRUE(px_is(im.at(940, 295), 10, 20, 30, 0));
  EXPECT_EQ(im.grey(777, 98), 100);
  EXPECT_EQ(im.grey(1008, 98), 100);
  EXPECT_EQ(im.grey(915, 295), 0);
  EXPECT_TRUE(px_is(im.at(300, 450), 10, 20, 30, 0));
}

TEST_F(PaintTemplate, OverlayOfAPaintNotOf1024IsFatal)
{
  right_wing();
  bmp_spec s;
  s.w = s.h = 512;
  write_bitmap("Kestrel_paint", s, [](int, int) { return rgb_px{10, 20, 30}; });
  const std::string before = read_file(test_folder() + "Resources/bitmaps/Kestrel_paint.BMP");
  EXPECT_EXIT(load_plane_geo(0, 0, 1, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_NE(error_out().find("Aircraft texture not 1024x1024!"), std::string::npos);
  EXPECT_NE(error_out().find("It must be!"), std::string::npos);
  EXPECT_EQ(read_file(test_folder() + "Resources/bitmaps/Kestrel_paint.BMP"), before);
}

}  // namespace
