// Part copying and body fairing on the edited aircraft (slot 0).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "KL_BIG_FUN.h"
#include "KL_EDIT.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

const float two_pi = 6.28318530718f;

float angle(int j, int N) { return j < N / 2 ? two_pi * j / (N - 2) : two_pi * (j - 1) / (N - 2); }

// Station k of part 36 an ellipse of half-width a and half-height b around
// height c, in the plane Z = z.
void ellipse(int part, int k, float a, float b, float c, float z)
{
  for (int j = 0; j < 18; j++) {
    pln[0].body_X[part][k][j] = a * sinf(angle(j, 18));
    pln[0].body_Y[part][k][j] = c + b * cosf(angle(j, 18));
    pln[0].body_Z[part][k][j] = z;
  }
}

class EditFairing : public ::testing::Test {
 protected:
  void SetUp() override
  {
    memset(pln, 0, sizeof pln);
    pln[0].body_r[36] = 10;
    for (int k = 0; k < 12; k++) ellipse(36, k, 1.5f + 0.1f * k, 1.0f, 0.3f * k, (float)k);
  }
  acft_struct before;
};

}  // namespace

TEST(EditGrid, SizesByPart)
{
  memset(pln, 0, sizeof pln);
  pln[2].els[5] = 7;
  struct { int p, part, weapon, s, r; } rows[] = {
    {2, 5, 0, 14, 14}, {0, 5, 0, 0, 14}, {2, 5, 1, 12, 18}, {0, 36, 0, 12, 18}, {0, 46, 0, 12, 18},
    {0, 47, 0, 8, 10}, {0, 51, 0, 8, 10}, {0, 52, 0, 0, 0}, {0, 57, 0, 0, 0}, {0, 32, 1, 12, 18},
  };
  for (auto& r : rows) {
    EXPECT_EQ(f_body_s_DIM(r.p, r.part, r.weapon), r.s) << r.part;
    EXPECT_EQ(f_body_r_DIM(r.part, r.weapon), r.r) << r.part;
  }
}

TEST_F(EditFairing, EllipsesInPlanesStayPut)
{
  memcpy(&before, &pln[0], sizeof before);
  EXPECT_EQ(smoothit_main(36, 0, 0), 12);
  for (int k = 0; k < 12; k++)
    for (int j = 0; j < 18; j++) {
      EXPECT_NEAR(pln[0].body_X[36][k][j], before.body_X[36][k][j], 1e-5f) << k << "," << j;
      EXPECT_NEAR(pln[0].body_Y[36][k][j], before.body_Y[36][k][j], 1e-5f) << k << "," << j;
      EXPECT_EQ(pln[0].body_Z[36][k][j], before.body_Z[36][k][j]);
    }
}

TEST_F(EditFairing, EachStepGoesAFifthOfTheWay)
{
  // A point pushed out sideways and one pushed aft; neither is a point the
  // ellipse is measured from (side point 4, top 0, bottom 8).
  pln[0].body_X[36][5][2] += 0.5f;
  pln[0].body_Z[36][5][3] += 1.0f;
  const float x_goal = (1.5f + 0.5f) * sinf(angle(2, 18));
  smoothit_main(36, 0, 0);
  EXPECT_NEAR(pln[0].body_X[36][5][2] - x_goal, 0.5f * 0.8f, 1e-4f);
  EXPECT_NEAR(pln[0].body_Z[36][5][3] - 5.0f, 0.8f, 1e-4f);
  for (int n = 1; n < 10; n++) smoothit_main(36, 0, 0);
  float moved = 1 - (pln[0].body_X[36][5][2] - x_goal) / 0.5f;
  EXPECT_NEAR(moved, 1 - powf(0.8f, 10), 1e-3f);   // about 89 %
  EXPECT_NEAR(moved, 0.89f, 0.01f);
}

TEST_F(EditFairing, FullStepKeepsTheMeanRadius)
{
  // A lumpy body: every other station fat, some points dented.
  for (int k = 0; k < 12; k++) ellipse(36, k, k % 2 ? 3.0f : 1.5f, k % 3 ? 1.0f : 2.0f, 0.1f * k, 2.0f * k);
  pln[0].body_X[36][4][3] *= 0.5f;
  pln[0].body_Y[36][7][12] -= 0.4f;
  float r0 = smoothit_ret_ave_rad(36, 12, 18);
  smoothit_main(36, 1, 0);
  EXPECT_NEAR(smoothit_ret_ave_rad(36, 12, 18), r0, r0 * 1e-4f);
}

TEST_F(EditFairing, StationOutOfOrderIsNotSmoothedAlong)
{
  // Circles of radius 2 at Z = k, but station 5 of radius 3 standing in the
  // plane of station 4.  Stations 4 and 5 do not lie strictly between their
  // neighbours, so only station 6 is drawn along the body (towards 7/3).
  for (int k = 0; k < 12; k++) ellipse(36, k, 2, 2, 0, (float)k);
  ellipse(36, 5, 3, 3, 0, 4);
  smoothit_main(36, 1, 0);
  // The size is then restored by one factor for the whole body; station 1,
  // whose neighbours are alike, shows it.  Stations 7, 8 ... see station 6
  // already moved and follow it a little.
  const float k = pln[0].body_X[36][1][4] / 2;
  EXPECT_NE(k, 1.0f);
  EXPECT_NEAR(pln[0].body_X[36][5][4], 3 * k, 1e-5f);
  EXPECT_NEAR(pln[0].body_Y[36][5][0], 3 * k, 1e-5f);
  EXPECT_NEAR(pln[0].body_X[36][4][4], 2 * k, 1e-5f);
  EXPECT_NEAR(pln[0].body_X[36][6][4] / k, 2 + 0.1f * (7.0f / 3.0f - 2), 1e-5f);
  EXPECT_NEAR(pln[0].body_X[36][7][4] / k, 2 + 0.1f * ((2 + 2 + 0.1f / 3) / 2 - 2), 1e-5f);
}

TEST_F(EditFairing, PointsStayWithinTheGridWidth)
{
  pln[0].body_r[36] = 1.2f;
  smoothit_main(36, 0, 0);
  for (int k = 0; k < 12; k++)
    for (int j = 0; j < 18; j++) {
      EXPECT_LE(fabsf(pln[0].body_X[36][k][j]), 1.2f);
      EXPECT_LE(fabsf(pln[0].body_Y[36][k][j]), 1.2f);
    }
}

TEST_F(EditFairing, WeaponGridAndEmptyParts)
{
  // The designer's weapon body (part 32 arrays) fairs on the weapon grid.
  for (int k = 0; k < 12; k++) ellipse(32, k, 1, 1, 0, (float)k);
  pln[0].body_r[32] = 5;
  EXPECT_EQ(smoothit_main(32, 1, 1), 12);
  for (int k = 0; k < 12; k++) EXPECT_TRUE(std::isfinite(pln[0].body_X[32][k][4]));
  EXPECT_EQ(smoothit_main(52, 1, 0), 0);   // gear has no grid
  EXPECT_EQ(smoothit_main(60, 1, 0), 0);
  // A grid without interior stations (a wing part of one element) has no
  // mean radius; the floor keeps the step finite.
  pln[0].els[10] = 1;
  EXPECT_EQ(smoothit_main(10, 1, 0), 2);
  EXPECT_TRUE(std::isfinite(pln[0].body_X[10][0][3]));
}

TEST(EditCopy, MirroredFoilTakesTheOtherSide)
{
  memset(pln, 0, sizeof pln);
  memset(afl, 0, sizeof afl);
  acft_struct& a = pln[0];
  strcpy(a.Rafl0[9], "root low");
  strcpy(a.Rafl1[9], "root high");
  strcpy(a.Tafl0[9], "tip low");
  strcpy(a.Tafl1[9], "tip high");
  a.sweep1[9] = 12;
  a.sweep2[9] = 40;
  a.dihed1[9] = 5;
  a.dihed2[9] = -3;
  a.semilen_SEG[9] = 16;
  a.Croot[9] = 5.5f;
  a.Ctip[9] = 3.25f;
  a.Xarm[9] = 2.5f;
  a.Yarm[9] = -1;
  a.Zarm[9] = 8;
  afl[0].t_rat[9][0][0] = 0.12f;
  afl[0].t_rat[9][1][0] = 0.09f;
  a.varsweepEQ[9] = 1;
  a.vardihedEQ[9] = 1;
  a.els[9] = 4;
  for (int e = 0; e < 4; e++) {
    a.anginc[9][e] = 2.0f - e * 0.5f;
    a.ail1[9][e] = e == 3;
    a.flap[9][e] = e < 2;
    a.inc_vec[9][e] = e == 1;
  }
  a.anginc[8][7] = 77;   // beyond the source's elements: kept
  copy_foil(9, 8, 1);
  EXPECT_FLOAT_EQ(a.Xarm[8], -2.5f);
  EXPECT_STREQ(a.Rafl0[8], "root low");
  EXPECT_STREQ(a.Tafl1[8], "tip high");
  EXPECT_EQ(a.sweep1[8], 12);
  EXPECT_EQ(a.sweep2[8], 40);
  EXPECT_EQ(a.dihed2[8], -3);
  EXPECT_EQ(a.semilen_SEG[8], 16);
  EXPECT_EQ(a.Ctip[8], 3.25f);
  EXPECT_EQ(a.Yarm[8], -1);
  EXPECT_EQ(a.Zarm[8], 8);
  EXPECT_EQ(afl[0].t_rat[8][0][0], 0.12f);
  EXPECT_EQ(afl[0].t_rat[8][1][0], 0.09f);
  EXPECT_EQ(a.varsweepEQ[8], 1);
  EXPECT_EQ(a.vardihedEQ[8], 1);
  EXPECT_EQ(a.els[8], 4);
  for (int e = 0; e < 4; e++) {
    EXPECT_EQ(a.anginc[8][e], a.anginc[9][e]);
    EXPECT_EQ(a.ail1[8][e], a.ail1[9][e]);
    EXPECT_EQ(a.flap[8][e], a.flap[9][e]);
    EXPECT_EQ(a.inc_vec[8][e], a.inc_vec[9][e]);
  }
  EXPECT_EQ(a.anginc[8][7], 77);
  copy_foil(9, 20, 0);
  EXPECT_FLOAT_EQ(a.Xarm[20], 2.5f);
}

TEST(EditCopy, BodyCopiesTheSourceGrid)
{
  memset(pln, 0, sizeof pln);
  acft_struct& a = pln[0];
  for (int k = 0; k < 20; k++)
    for (int j = 0; j < 18; j++) {
      a.body_X[36][k][j] = 100 + k * 18 + j;
      a.body_Y[36][k][j] = 1000 + k;
      a.body_Z[36][k][j] = 5000 + j;
    }
  a.body_r[36] = 4;
  // Fuselage (12 x 18) onto a wheel fairing (8 x 10): 12 x 18 are copied.
  EXPECT_EQ(copy_body(36, 47), 12);
  EXPECT_EQ(a.body_r[47], 4);
  EXPECT_EQ(a.body_X[47][11][17], a.body_X[36][11][17]);
  EXPECT_EQ(a.body_Z[47][0][17], 5017);
  EXPECT_EQ(a.body_X[47][12][0], 0);   // past the source's stations: untouched
  // And back: a wheel fairing's 8 x 10 only.
  memset(a.body_X[36], 0, sizeof a.body_X[36]);
  a.body_X[47][9][15] = -7;
  EXPECT_EQ(copy_body(47, 36), 8);
  EXPECT_EQ(a.body_X[36][7][9], a.body_X[47][7][9]);
  EXPECT_EQ(a.body_X[36][7][10], 0);
  EXPECT_EQ(a.body_X[36][9][15], 0);
  EXPECT_EQ(copy_body(36, 99), 0);
}
