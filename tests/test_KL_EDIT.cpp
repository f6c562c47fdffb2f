// The editors' support routines: numeric helpers as tables, the random
// ranges over many draws, vectors, part and weapon presence and the location
// help texts.  sign, interp and the clockwise-region test are tested with
// the maths module (test_KL_MATH_FUN.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "KL_BIG_FUN.h"
#include "KL_EDIT.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_FOILS.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "platform.h"

// These three hooks have external linkage and empty bodies, so linked code that calls them gets a
// no-op.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

TEST(EditNumeric, IntwrapWrapsOnce)
{
  // The shift is the full count of values, hi - lo + 1, applied once. For 0..37 that is 38, so 80
  // becomes 42 and stays out of range; for 10..12 it is 3, so 5 becomes 8, still below the range.
  struct { int i, lo, hi, want; } rows[] = {
    {38, 0, 37, 0}, {-1, 0, 37, 37}, {0, 0, 37, 0}, {37, 0, 37, 37},
    {20, 0, 37, 20}, {80, 0, 37, 42},   // one wrap only
    {5, 10, 12, 8}, {13, 10, 12, 10},
  };
  for (auto& r : rows) EXPECT_EQ(intwrap(r.i, r.lo, r.hi), r.want) << r.i;
}

TEST(EditNumeric, Fallout)
{
  // A value strictly between lo and hi is pushed out to the nearer end, and the midpoint goes up:
  // 0.5 gives 1 and 0.49 gives 0. The ends and values outside pass unchanged.
  struct { float x, lo, hi, want; } rows[] = {
    {0.5f, 0, 1, 1}, {0.49f, 0, 1, 0}, {2, 0, 1, 2}, {-1, 0, 1, -1},
    {0, 0, 1, 0}, {1, 0, 1, 1}, {0.001f, -0.01f, 0.01f, 0.01f}, {-0.001f, -0.01f, 0.01f, -0.01f},
  };
  for (auto& r : rows) EXPECT_FLOAT_EQ(fallout(r.x, r.lo, r.hi), r.want) << r.x;
}

TEST(EditNumeric, SmallHelpers)
{
  // 7.3 / 2.5 = 2.92 rounds to 3 steps, so 7.5; the negative input mirrors it.
  EXPECT_FLOAT_EQ(fltnear(7.3f, 2.5f), 7.5f);
  EXPECT_FLOAT_EQ(fltnear(-7.3f, 2.5f), -7.5f);
  EXPECT_FLOAT_EQ(fltnear(7.3f, 0), 7.3f);   // no grid: no division by zero
  EXPECT_EQ(fltrange(1, 1, 2), 1);
  EXPECT_EQ(fltrange(2.0001f, 1, 2), 0);
  // The arguments are the point, then the low corner (1, 2), then the high corner (3, 4); both
  // corners count as inside.
  EXPECT_EQ(fltbox(1, 2, 1, 2, 3, 4), 1);
  EXPECT_EQ(fltbox(3, 4, 1, 2, 3, 4), 1);
  EXPECT_EQ(fltbox(3.01f, 4, 1, 2, 3, 4), 0);
  EXPECT_EQ(fltmax4(1, 9, -3, 4), 9);
  EXPECT_EQ(fltmin4(1, 9, -3, 4), -3);
  EXPECT_EQ(fltmax5(1, 9, -3, 4, 12), 12);
  EXPECT_EQ(fast_abs(-5), 5.0f);
  EXPECT_EQ(intmax2(3, -4), 3);
  EXPECT_EQ(intmin2(3, -4), -4);
  EXPECT_FLOAT_EQ(closer_assymp(10, 20, 0.25f), 12.5f);
  EXPECT_FLOAT_EQ(pythag(3, 4), 5);
  // Airfoil sample angles, served by the airfoil module.
  struct { int i; float a; } alpha[] = {{0, -180}, {160, -20}, {161, -19.9f}, {360, 0},
                                        {559, 19.9f}, {560, 20}, {561, 21}, {720, 180}};
  // The steps are 1 degree up to index 160 and from 560 on, and 0.1 degree between, so 559 is -20
  // + 399 * 0.1 = 19.9.
  for (auto& r : alpha) EXPECT_NEAR(ret_alpha(r.i), r.a, 1e-4f) << r.i;
}

TEST(EditNumeric, RandomRangesOverManyDraws)
{
  // A fixed seed makes the draws, and so the frequency checks below, repeatable.
  plat_srand15(12345);
  struct { int lo, hi; } rows[] = {{1, 10}, {11, 36}, {0, 0}, {-5, 5}, {0, 1}, {-1000000, 1000000}};
  for (auto& r : rows) {
    int span = r.hi - r.lo + 1;
    int seen_lo = 0, seen_hi = 0, out = 0;
    for (int n = 0; n < 20000; n++) {
      int v = intrand(r.lo, r.hi);
      out += v < r.lo || v > r.hi;
      seen_lo += v == r.lo;
      seen_hi += v == r.hi;
    }
    EXPECT_EQ(out, 0) << r.lo << ".." << r.hi;
    // Each end must turn up more than half its even share: for 11..36 the span is 26, the share
    // 769 and the bound 384. The two-million span is skipped because 20000 draws cannot be
    // expected to hit its ends.
    if (span <= 40) {   // every end is drawn about as often as the others
      EXPECT_GT(seen_lo, 20000 / span / 2) << r.lo;
      EXPECT_GT(seen_hi, 20000 / span / 2) << r.hi;
    }
  }
  // Both start beyond the opposite end of the range, so the first draw replaces them.
  float lo = 9, hi = -9;
  for (int n = 0; n < 20000; n++) {
    float v = fltrand(-2.5f, 4.0f);
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
  }
  EXPECT_GE(lo, -2.5f);
  EXPECT_LE(hi, 4.0f);
  EXPECT_LT(lo, -2.4f);
  EXPECT_GT(hi, 3.9f);
}

TEST(EditVectors, NormalAndSwaps)
{
  float a[3] = {1, 0, 0}, b[3] = {0, 0, 1}, n[3];
  // The result is the cross product a x b scaled to length 1, so the order of the arguments sets
  // its sign: x cross z points to -y.
  find_normal_vects(a, b, n);
  EXPECT_FLOAT_EQ(n[0], 0);
  EXPECT_FLOAT_EQ(n[1], -1);
  EXPECT_FLOAT_EQ(n[2], 0);
  float c[3] = {2, 4, 6}, d[3] = {1, 2, 3};
  // n still holds (0, -1, 0) from the call above, so the default has to be written, not left over.
  find_normal_vects(c, d, n);   // parallel: the upward default
  EXPECT_EQ(n[0], 0);
  EXPECT_EQ(n[1], 1);
  EXPECT_EQ(n[2], 0);
  float e[3] = {3, 0, 0}, f[3] = {0, 5, 0};
  find_normal_vects(e, f, n);
  EXPECT_FLOAT_EQ(n[2], 1);

  // A swap done by adding and subtracting would turn both values into NaN; only moving them
  // passes.
  float x = 1, y = NAN;
  flt_switch(&x, &y);
  EXPECT_TRUE(std::isnan(x));
  EXPECT_EQ(y, 1);
  char s1[KL_STR] = "left", s2[KL_STR] = "right side";
  str_switch(s1, s2);
  EXPECT_STREQ(s1, "right side");
  EXPECT_STREQ(s2, "left");
  char c1 = 'a', c2 = 'b';
  chr_switch(&c1, &c2);
  EXPECT_EQ(c1, 'b');
}

TEST(EditQueries, HaveThisPartByKind)
{
  memset(pln, 0, sizeof pln);
  acft_struct& a = pln[0];
  a.num_engines = 4;
  a.num_thrustpoints = 4;
  a.en_type[0] = 0;
  a.en_type[1] = 4;
  a.en_type[2] = 6;
  a.en_type[3] = 5;
  a.part_eq[36] = 1;
  struct { int i, kind, want; } rows[] = {
    {3, 1, 0}, {3, 0, 1}, {3, 2, 1}, {3, 3, 1}, {3, 4, 0},
    {0, 1, 1}, {0, 2, 0}, {0, 4, 1}, {2, 2, 0}, {2, 1, 0},
    {4, 0, 0}, {4, 3, 0}, {0, 9, 0},
    {36, 0, 1}, {36, 7, 1}, {37, 4, 0}, {57, 0, 0}, {-1, 0, 0},
  };
  // For thrust points the kind selects the test against en_type, and an unknown kind such as 9
  // gives 0. Part 36 goes by part_eq, so even kind 7 gives 1. Index 4 is just past the four thrust
  // points.
  for (auto& r : rows) EXPECT_EQ(have_this_part(0, r.i, r.kind), r.want) << r.i << " kind " << r.kind;
  a.ac_type = 1;   // a rotorcraft counts every thrust point as a rotor
  EXPECT_EQ(have_this_part(0, 2, 4), 1);
  a.ac_type = 3;
  EXPECT_EQ(have_this_part(0, 0, 4), 0);
  EXPECT_EQ(have_this_part(8, 0, 0), 0);

  memset(wpn, 0, sizeof wpn);
  wpn[0][0].type = 22;
  wpn[0][23].type = 3;
  wpn[0][24].type = 8;
  // Part numbers 8..31 map to weapon records 0..23, so 31 reads record 23. Record 24 is filled in
  // above so that 32 is refused for its number, not for being empty.
  EXPECT_EQ(have_this_wepn(0, 8), 1);
  EXPECT_EQ(have_this_wepn(0, 31), 1);
  EXPECT_EQ(have_this_wepn(0, 9), 0);
  EXPECT_EQ(have_this_wepn(0, 32), 0);   // the designer's record is no hard-point
  EXPECT_EQ(have_this_wepn(0, 7), 0);
}

TEST(EditQueries, LocationHelp)
{
  // Each call replaces the text in the shared C_s, so it is checked before the next call. The
  // counts 69 and 21 are the lengths of the compared openings and must change with the wording.
  x_name("left wing");
  EXPECT_EQ(strncmp(C_s, "This is how far to the side of the reference point the left wing is. ", 69), 0) << C_s;
  z_name("tail");
  EXPECT_NE(strstr(C_s, "behind the reference point the tail is. The reference point"), nullptr);
  EXPECT_NE(strstr(C_s, "The nose of the aircraft is a typical reference point."), nullptr);
  y_name("fin");
  EXPECT_EQ(strncmp(C_s, "This is how far above", 21), 0);
}

TEST(EditBuffer, PointWritesCurrentColour)
{
  current_rgb[0] = 10;
  current_rgb[1] = 20;
  current_rgb[2] = 30;
  BUF_point(3, 2);
  // A row is 1024 pixels of 4 bytes, 4096 in all, so (3, 2) starts at byte 8204.
  const unsigned char* px = scratch_array + 2 * 4096 + 3 * 4;
  EXPECT_EQ(px[0], 10);
  EXPECT_EQ(px[2], 30);
  EXPECT_EQ(px[3], 255);
  BUF_point(-1, 0);      // outside: skipped, not written before the buffer
  // Without a column check x = 1024 would land on the first pixel of row 1, while y = 1024 starts
  // just past the 1024 rows.
  BUF_point(1024, 0);
  BUF_point(0, 1024);
}

TEST(EditFiles, BlockReads)
{
  std::string path = ::testing::TempDir() + "edit_file_blocks.bin";
  FILE* w = fopen(path.c_str(), "wb");
  ASSERT_NE(w, nullptr);
  fwrite("0123456789", 1, 10, w);
  fclose(w);
  FILE* f = nullptr;
  ASSERT_EQ(FILE_open(path.c_str(), &f), 1);
  char buf[16] = {};
  EXPECT_EQ(FILE_readbytes(f, 4, buf), 4);
  EXPECT_EQ(memcmp(buf, "0123", 4), 0);
  // A read is all or nothing: a short one reports 0, not the number of bytes that were left.
  EXPECT_EQ(FILE_readbytes(f, 8, buf), 0);   // only six were left
  FILE_close(f);
  FILE_close(nullptr);
  // f still holds the closed handle here, so the null check below shows that a failed open clears
  // it.
  EXPECT_EQ(FILE_open((path + ".gone").c_str(), &f), 0);
  EXPECT_EQ(f, nullptr);
  remove(path.c_str());
}
