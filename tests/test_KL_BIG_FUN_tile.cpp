// The scenery tile codes: position codes, terrain codes of every version,
// land use to texture and runway-light codes, each against hand-worked
// values, and the packers against the unpackers.
#include <gtest/gtest.h>

#include <cstring>

#include "KL_BIG_FUN_tile.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

TEST(PositionCode, CornersAndMiddle)
{
  struct Case {
    int code;
    float lat, lon;
  };
  // Corner (33, -119): a = code / 10000 steps north, b = code % 10000 east.
  const Case cases[] = {
      {0, 33.0f, -119.0f},
      {99999999, 34.0f, -118.0f},                               // 9999 / 9999 exactly
      {50004999, 33.0f + 5000.0f / 9999, -119.0f + 4999.0f / 9999},
      {99990000, 34.0f, -119.0f},                               // north-west corner
      {9999, 33.0f, -118.0f},                                   // south-east corner
  };
  for (const Case& c : cases) {
    float lat = 0, lon = 0;
    code_to_lat_lon(c.code, &lat, &lon, 33, -119);
    EXPECT_FLOAT_EQ(lat, c.lat) << c.code;
    EXPECT_FLOAT_EQ(lon, c.lon) << c.code;
  }
  // 0.5 degree is 4999.5 steps: halves go away from zero, to 5000.
  EXPECT_EQ(lat_lon_to_code(33.5f, -118.5f, 33, -119), 50005000);
  EXPECT_EQ(lat_lon_to_code(34, -118, 33, -119), 99999999);
  // 0.75 degree is 7499.25 steps -> 7499; 0.1 is 999.9 -> 1000.
  EXPECT_EQ(lat_lon_to_code(-12.25f, 40.1f, -13, 40), 74991000);
}

struct StateCase {
  int code, version;
  int use, size, col, row, body;
  bool oriented;
  float st[4][2];   // expected when oriented
};

TEST(TerrainCode, UnpacksLandUseOrientationAndSpread)
{
  // D1 = 1, D2 = 2, D3 = 3 spreads a custom texture over 4 x 4 cells, this
  // cell at column 1, row 2: g = 0.25, n = 3, i = 1, j = 2.
  const StateCase cases[] = {
      {400015, 650, 15, 0, 0, 0, 0, true, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
      {123000015, 650, 15, 0, 0, 0, 123, false, {}},
      // orientation 4: s = g*i .. g*i+g, t = g*j .. g*j+g
      {123402034, 650, 2034, 3, 1, 2, 0, true, {{.25f, .5f}, {.25f, .75f}, {.5f, .75f}, {.5f, .5f}}},
      // orientation 3: s from g*(n-j) = .25, t from g*i = .25
      {123302034, 631, 2034, 3, 1, 2, 0, true, {{.5f, .25f}, {.25f, .25f}, {.25f, .5f}, {.5f, .5f}}},
      // orientation 2: s from g*(n-i) = .5, t from g*(n-j) = .25
      {123202034, 61, 2034, 3, 1, 2, 0, true, {{.75f, .5f}, {.75f, .25f}, {.5f, .25f}, {.5f, .5f}}},
      // orientation 1: s from g*j = .5, t from g*(n-i) = .5
      {123102034, 650, 2034, 3, 1, 2, 0, true, {{.5f, .75f}, {.75f, .75f}, {.75f, .5f}, {.5f, .5f}}},
      // newer files keep the land use as it stands
      {1, 61, 1, 0, 0, 0, 0, false, {}},
      // old files: the orientation is the ten-thousands digit and the land
      // use is renumbered
      {5, 6, 1, 0, 0, 0, 0, false, {}},
      {2034, 6, 1034, 0, 0, 0, 0, false, {}},
      {10, 6, 7, 0, 0, 0, 0, false, {}},
      {6, 6, 19, 0, 0, 0, 0, false, {}},
      {240002, 6, 15, 0, 0, 0, 0, true, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
      {5010009, 6, 3, 0, 0, 0, 5, true, {}},
  };
  // Last row, an old file: D3 = 5 is a body identifier, yet still sets the
  // step g = 1/6 (i = j = 0, n = 5); rem 10009 is orientation 1 and land use
  // 9, renumbered 3.  s = g*j, g*j+g, g*j+g, g*j = 0, 1/6, 1/6, 0 and
  // t = g*(n-i)+g, .., g*(n-i) = 1, 1, 5/6, 5/6 (checked below).
  for (const StateCase& c : cases) {
    int use = -1, size = -1, col = -1, row = -1, body = -1;
    float st[4][2];
    for (auto& p : st) p[0] = p[1] = 7;
    code_to_state(&use, st, &size, &col, &row, &body, c.code, c.version);
    SCOPED_TRACE(c.code);
    EXPECT_EQ(use, c.use);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(col, c.col);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(body, c.body);
    if (c.code == 5010009) {
      const float want[4][2] = {{0, 1}, {1.0f / 6, 1}, {1.0f / 6, 5.0f / 6}, {0, 5.0f / 6}};
      for (int k = 0; k < 4; k++)
        for (int m = 0; m < 2; m++) EXPECT_FLOAT_EQ(st[k][m], want[k][m]) << k << m;
      continue;
    }
    for (int k = 0; k < 4; k++)
      for (int m = 0; m < 2; m++)
        EXPECT_FLOAT_EQ(st[k][m], c.oriented ? c.st[k][m] : 7.0f) << k << m;
  }
}

TEST(TerrainCode, OldFileWithUnknownLandUseEndsTheProgram)
{
  int use, size, col, row, body;
  float st[4][2];
  EXPECT_EXIT(code_to_state(&use, st, &size, &col, &row, &body, 1500, 6),
              ::testing::ExitedWithCode(1), "");
}

TEST(TerrainCode, WriterRecoversEveryOrientationAndSpread)
{
  // Every orientation of every spread position, and body identifiers of
  // built-in land uses, come back as the code they were decoded from.
  for (int n = 0; n <= 9; n++)
    for (int i = 0; i <= n; i++)
      for (int j = 0; j <= n; j++)
        for (int o = 1; o <= 4; o++) {
          const int code = i * 100000000 + j * 10000000 + n * 1000000 + o * 100000 + 1000 + 37;
          int use, size, col, row, body;
          float st[4][2] = {};
          code_to_state(&use, st, &size, &col, &row, &body, code, 650);
          ASSERT_EQ(state_to_code(use, st, size, col, row, body), code) << code;
        }
  for (int body : {0, 1, 45, 999})
    for (int o = 1; o <= 4; o++) {
      const int code = body * 1000000 + o * 100000 + 96;
      int use, size, col, row, b;
      float st[4][2] = {};
      code_to_state(&use, st, &size, &col, &row, &b, code, 650);
      ASSERT_EQ(state_to_code(use, st, size, col, row, b), code) << code;
    }
}

TEST(LandUse, TableBelowNinetySevenSlotsAbove)
{
  con.tex_of_use[96] = 42;
  con.tex_of_use[0] = 3;
  EXPECT_EQ(landuse_to_tex(96), 42);
  EXPECT_EQ(landuse_to_tex(0), 3);
  EXPECT_EQ(landuse_to_tex(97), 97);
  EXPECT_EQ(landuse_to_tex(1034), 1034);
}

TEST(RunwayCode, UnpacksSurfaceAndBothEnds)
{
  struct Case {
    int code, surface, gs[2], lights[2], approach[2];
  };
  const Case cases[] = {
      {0, 112, {1, 1}, {1, 1}, {1, 1}},   // every digit 0: the defaults
      // S 2 concrete; end 1: 3 4 2, end 2: 2 1 6
      {2342216, 113, {2, 1}, {3, 0}, {1, 5}},
      {12000000 + 461 * 1000 + 105, 121, {3, 0}, {5, 1}, {0, 4}},
      {10000000 + 111 * 1000 + 111, 108, {0, 0}, {0, 0}, {0, 0}},
      {9000000, 120, {1, 1}, {1, 1}, {1, 1}},
      {999999, 112, {1, 1}, {1, 1}, {1, 1}},   // 9 is outside every class
  };
  for (const Case& c : cases) {
    int surface = 0, gs[2] = {-5, -5}, lights[2] = {-5, -5}, approach[2] = {-5, -5};
    code_to_lgts(&surface, gs, lights, approach, c.code);
    SCOPED_TRACE(c.code);
    EXPECT_EQ(surface, c.surface);
    for (int e = 0; e < 2; e++) {
      EXPECT_EQ(gs[e], c.gs[e]);
      EXPECT_EQ(lights[e], c.lights[e]);
      EXPECT_EQ(approach[e], c.approach[e]);
    }
  }
  const int gs[2] = {2, 1}, lights[2] = {3, 0}, approach[2] = {1, 5};
  EXPECT_EQ(lgts_to_code(113, gs, lights, approach), 2342216);
  EXPECT_EQ(lgts_to_code(4000, gs, lights, approach), 342216);   // no such surface adds nothing
}

TEST(RunwayCode, EveryValidClassRoundTrips)
{
  const int surfaces[] = {112, 113, 114, 115, 116, 117, 118, 119, 120, 108, 109, 121};
  for (int s : surfaces)
    for (int g0 = 0; g0 <= 3; g0++)
      for (int l0 = 0; l0 <= 5; l0++)
        for (int a0 = 0; a0 <= 5; a0++)
          for (int g1 = 0; g1 <= 3; g1++)
            for (int l1 = 0; l1 <= 5; l1++)
              for (int a1 = 0; a1 <= 5; a1++) {
                const int gs[2] = {g0, g1}, lights[2] = {l0, l1}, approach[2] = {a0, a1};
                int s2, gs2[2], li2[2], ap2[2];
                code_to_lgts(&s2, gs2, li2, ap2, lgts_to_code(s, gs, lights, approach));
                ASSERT_TRUE(s2 == s && gs2[0] == g0 && gs2[1] == g1 && li2[0] == l0 &&
                            li2[1] == l1 && ap2[0] == a0 && ap2[1] == a1)
                    << s << " " << g0 << l0 << a0 << g1 << l1 << a1;
              }
}
