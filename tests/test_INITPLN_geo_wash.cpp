// Downwash set-up of the aircraft build-up: the interpolation helper, the
// strength tables, which elements lie in which wake, and the report rows and
// strengths of the user's aircraft.
#include "test_INITPLN_geo_util.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace geo_test;

// ---------------------------------------------------------------------------
// Interpolation and the strength tables
// ---------------------------------------------------------------------------

// T1 of the strength tables, for the helper on its own.
static float t1(float ar, float tr)
{
  return interp9(6, 9, 12, 1.0f, 0.5f, 0.2f, 6.2f, 4.0f, 3.0f, 8.0f, 5.1f, 3.9f, 9.1f, 6.1f, 4.3f, ar, tr);
}

TEST(Downwash, Interp9)
{
  struct Case {
    float ar, tr, want;
  } cases[] = {
      {7.5f, 0.75f, 5.825f},              // the mean of 6.2, 4.0, 8.0 and 5.1
      {6, 1.0f, 6.2f},   {9, 0.5f, 5.1f},  {12, 0.2f, 4.3f},
      {10.5f, 0.2f, (6.1f + 4.3f) / 2},   // upper column pair, lower row pair
      {3, 1.0f, 6.2f + (6.2f - 4.0f)},    // extrapolated below the x grid
      {6, 1.5f, 6.2f + (6.2f - 8.0f)},    // and above the y grid
  };
  for (const Case& k : cases) EXPECT_NEAR(t1(k.ar, k.tr), k.want, 1e-4) << k.ar << " " << k.tr;
  // Equal grid points: the mean instead of a division by zero.
  EXPECT_NEAR(interp9(1, 1, 2, 1, 0.5f, 0, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0.5f, 1), 3, 1e-6);
  EXPECT_NEAR(interp9(0, 1, 2, 1, 1, 0, 2, 2, 0, 4, 4, 0, 0, 0, 0, 0.5f, 2), 3, 1e-6);
}

TEST(Downwash, FindSpecWash)
{
  struct Case {
    float v, l, ar, tr, want;
  } cases[] = {
      {0, 0.6f, 6, 1.0f, 4.65f},
      {0, 1.0f, 6, 1.0f, 4.47f},
      {0.4f, 1.0f, 6, 1.0f, 2.979f},
      {0, 0.5f, 6, 1.0f, 4.65f},     // the decay clamps to 0 right behind
      {0, 0.1f, 6, 1.0f, 4.65f},     // l held to 0.5
      {-3, 0.6f, 6, 1.0f, 4.65f},    // v held to 0
      {0, 0.6f, 1, 1.0f, (6.2f + (6.2f - 4.0f))* 0.75f},   // ar held to 3
      {0, 0.6f, 6, 2.0f, (6.2f + (6.2f - 8.0f) * 0.2f) * 0.75f},   // tr held to 1.1
      {5, 0.6f, 12, 0.2f, 0},       // far above a thin pointed wing: no downwash
  };
  for (const Case& k : cases)
    EXPECT_NEAR(findspecwash(k.v, k.l, k.ar, k.tr), k.want, 1e-3) << k.v << " " << k.l << " " << k.ar << " " << k.tr;
}

// ---------------------------------------------------------------------------
// Flags, report rows and strengths
// ---------------------------------------------------------------------------

class Wash : public GeoTest {
 protected:
  // Wing 1 of 5 m semi-span, the stabiliser of `stab_span` 5 m behind.
  void wing_and_tail(float stab_span, int stab_els = 4)
  {
    pair(8, 5, 5, 2, 1, 0, 0);
    pair(16, stab_els, stab_span, 1, 0.5f, 0.5f, 5);
    for (int i : {8, 9, 16, 17}) {
      pln[0].sweepnow[i] = pln[0].sweep1[i];
      pln[0].dihednow[i] = pln[0].dihed1[i];
      pln[0].AR[i] = 7.5f;
    }
  }
  int flags(int i, int j)
  {
    int n = 0;
    for (int e = 0; e < ACF_ELEMS; e++) n += pln[0].in_downwash[i][j][e];
    return n;
  }
};

TEST_F(Wash, TailBehindWingLiesInItsWake)
{
  wing_and_tail(2);
  initpln_downwash(0);
  EXPECT_EQ(flags(16, 8), 4);
  EXPECT_EQ(flags(17, 9), 4);
  EXPECT_EQ(flags(8, 16), 0);   // the wing lies ahead of the tail
  EXPECT_EQ(flags(16, 9), 0);   // the other side
  EXPECT_EQ(flags(17, 8), 0);
  EXPECT_EQ(flags(8, 9) + flags(9, 8), 0);
  // Every slot gets the flags; only the user's aircraft a report.
  const std::string r = report();
  memcpy(&pln[4], &pln[0], sizeof pln[0]);
  memset(pln[4].in_downwash, 0, sizeof pln[4].in_downwash);
  pln[4].spec_wash[8] = 7.25f;
  initpln_downwash(4);
  EXPECT_EQ(pln[4].in_downwash[16][8][3], 1);
  EXPECT_FLOAT_EQ(pln[4].spec_wash[8], 7.25f);
  EXPECT_EQ(report(), r);
}

TEST_F(Wash, WideTailOnlyWithinTheWingSpan)
{
  wing_and_tail(8, 4);   // elements of 2 m: middles at 1, 3, 5, 7 m
  initpln_downwash(0);
  const int want[4] = {1, 1, 1, 0};   // 5 m lies exactly on the wing tip: still inside
  for (int e = 0; e < 4; e++) EXPECT_EQ(pln[0].in_downwash[16][8][e], want[e]) << e;
}

TEST_F(Wash, WingTiltAtLoadNarrowsTheWake)
{
  // Wings of 4 m tilted 60 degrees reach 2 m out; the tail elements whose
  // middles lie at 2.5 and 3.5 m are then outside their wake.
  pair(8, 4, 4, 2, 1, 0, 0);
  pair(16, 4, 4, 1, 0.5f, 0.5f, 5);
  for (int i : {8, 9, 16, 17}) pln[0].AR[i] = 7.5f;
  flt[0].wing_tilt_roll = 60;
  initpln_downwash(0);
  const int want[4] = {1, 1, 0, 0};
  for (int e = 0; e < 4; e++) {
    EXPECT_EQ(pln[0].in_downwash[16][8][e], want[e]) << e;
    EXPECT_EQ(pln[0].in_downwash[17][9][e], want[e]) << e;
  }
}

TEST_F(Wash, FlagsAreOnlySetAndFinsTakeNoPart)
{
  wing_and_tail(2);
  pln[0].in_downwash[8][16][0] = 1;   // stored in the file: kept
  part(18, 4, 2, 1, 0.5f, 0, 0, 6, 0, 90);
  part(19, 4, 2, 1, 0.5f, 0, 0, -6, 0, 90);
  initpln_downwash(0);
  EXPECT_EQ(pln[0].in_downwash[8][16][0], 1);
  EXPECT_EQ(flags(18, 8) + flags(16, 19) + flags(8, 19) + flags(18, 9), 0);
}

TEST_F(Wash, ReportRowsAndStrengths)
{
  wing_and_tail(2);
  initpln_downwash(0);
  const std::string blank(10, ' ');
  // Wing 1: no wake, five elements, left from tip to root, right from root out.
  std::string row8 = "part8: ";
  for (int e = 9; e >= 0; e--) row8 += " " + (e < 5 ? std::string("----------") : blank) + " ";
  row8 += "FUSE";
  for (int e = 0; e < 10; e++) row8 += " " + (e < 5 ? std::string("----------") : blank) + " ";
  std::string row16 = "part16: ";
  for (int e = 9; e >= 0; e--) row16 += " " + (e < 4 ? std::string("W1--------") : blank) + " ";
  row16 += "FUSE";
  for (int e = 0; e < 10; e++) row16 += " " + (e < 4 ? std::string("W1--------") : blank) + " ";
  const std::string head =
      "DOWNWASH SITUATION:  W1=wing 1\n"
      "                     W2=wing 2\n"
      "                     W3=wing 3\n"
      "                     HS=horiz stab\n\n";
  const std::string r = report();
  ASSERT_EQ(r.find(head + row8 + "\n" + row16 + "\n\n"), 0u) << r;

  // Strengths: 0.5 m above over 5 m, 5 m behind over 5 m, taper 0.5.
  const float want = findspecwash(0.1f, 1.0f, 7.5f, 0.5f);
  EXPECT_NEAR(pln[0].spec_wash[8], want, 1e-5);
  EXPECT_NEAR(pln[0].spec_wash[9], want, 1e-5);
  char line[600];
  snprintf(line, sizeof line,
           "Based on the part8 AR of 7.5,\n"
           "                         TR of 0.5,\n"
           "                         long-separation of 1 semi-spans,\n"
           "                     and vert-separation of 0.1 semi-spans,\n"
           "the downwash of the part8 on the part16 will be %g deg per coefficient of lift\n"
           "TIMES THE COSINE of the part8 sweep.\n\n",
           want);
  EXPECT_NE(r.find(line), std::string::npos) << r;
  EXPECT_EQ(count_of(r, "Based on the "), 2u);
  EXPECT_EQ(r.find("overlap"), std::string::npos);
  const std::string last = "TIMES THE COSINE of the part9 sweep.\n\n";   // the right pair comes last
  EXPECT_EQ(r.substr(r.size() - last.size()), last);
}

TEST_F(Wash, CanardWashesTheWingAndOverlapHalves)
{
  // Wing 2 as a canard 2.5 m ahead of wing 1: closer than the summed root
  // chords (2 + 1.5), so the strength is halved.
  pair(8, 5, 5, 2, 1, 0, 0);
  pair(10, 3, 2, 1.5f, 1.5f, 0.3f, -2.5f);
  for (int i = 8; i <= 11; i++) {
    pln[0].sweepnow[i] = 0;
    pln[0].AR[i] = 6;
  }
  initpln_downwash(0);
  EXPECT_GT(flags(8, 10), 0);
  EXPECT_EQ(flags(10, 8), 0);
  const std::string r = report();
  EXPECT_NE(r.find("part8: "), std::string::npos);
  // The inner elements of wing 1 (middles 0.5 and 1.5 m) lie behind the canard.
  const size_t row = r.find("part8: ");
  const std::string row8 = r.substr(row, r.find('\n', row) - row);
  EXPECT_NE(row8.find("  ----------  --W2------  --W2------ FUSE --W2------  --W2------  ---------- "), std::string::npos) << row8;
  EXPECT_NEAR(pln[0].spec_wash[10], 0.5f * findspecwash(0.15f, 1.25f, 6, 1.0f), 1e-5);
  EXPECT_NE(r.find("The root chord of the part10 and the part8 overlap,\n"
                   "so the downwash is halved from the part10 onto the part8.\n\n"
                   "Based on the part10 AR of 6,\n"),
            std::string::npos)
      << r;
}

TEST_F(Wash, ZeroSpanCauseStaysFinite)
{
  wing_and_tail(2);
  pln[0].semilen_SEG[8] = 0;   // a flag the file kept, a span of nothing
  pln[0].in_downwash[16][8][0] = 1;
  pln[0].Croot[8] = 0;
  initpln_downwash(0);
  EXPECT_TRUE(std::isfinite(pln[0].spec_wash[8]));
  EXPECT_EQ(report().find("nan"), std::string::npos);
  EXPECT_EQ(report().find("inf"), std::string::npos);
}
