// The wind the user's aircraft feels: still air decaying to nothing, the
// wind layers by height with the magnetic variation, ridge lift, thermals up
// to their tops, turbulence scales and cloud turbulence, microbursts only
// low down, the storm strength from the weather field, and lightning that
// thunders only when it strikes near.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "INTEG.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr float kKt = 1852.0f / 3600;    // m/s per knot
constexpr float kFpm = 0.3048f / 60;     // m/s per foot a minute
constexpr int I = 10, J = 10;            // the terrain cell under the aircraft

// Still air over flat ground: grid nodes 270 m apart eastward and 230 m
// apart northward (z falls going north), the aircraft over cell (I, J).
void fresh()
{
  KL_init_constants();
  mnw.planet = 0;
  memset(&atm, 0, sizeof atm);
  memset(&flt[0], 0, sizeof flt[0]);
  memset(&pln[0], 0, sizeof pln[0]);
  for (int i = 0; i < 40; i++)
    for (int j = 0; j < 40; j++) {
      planexyz[i][j][0] = 270.0f * i;
      planexyz[i][j][1] = 0;
      planexyz[i][j][2] = -230.0f * j;
    }
  flt[0].i = I;
  flt[0].j = J;
  flt[0].cospsi = 1;
  pln[0].est_Vs = 35;
  atm.altwnd[0] = 1000;
  atm.altwnd[1] = 2000;
  atm.altwnd[2] = 3000;
  mnw.mag_var = 0;
  mnw.lox = -50000;
  mnw.hix = 50000;
  mnw.loz = -40000;
  mnw.hiz = 40000;
  memset(wxr, 0, sizeof wxr);
  wind_reset();
  mnw.puff1 = mnw.puff10 = 0;
  mnw.prd = 0.05f;
}

// The wind target at height H above the ground, read through one frame of
// the filter with a frame of one second (which takes the target whole).
struct vec {
  float x, y, z;
};
vec target_at(float H)
{
  flt[0].y_agl = H;
  flt[0].h = H;
  update_wind_target();
  atm.wind_X = atm.wind_Y = atm.wind_Z = 0;
  const float prd = mnw.prd;
  mnw.prd = 1;
  update_wind_filter();
  mnw.prd = prd;
  return {atm.wind_X, atm.wind_Y, atm.wind_Z};
}

void all_layers(float dir, float kts)
{
  for (int k = 0; k < 3; k++) {
    atm.wnddir[k] = dir;
    atm.wndspd[k] = kts;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Wind target and filter
// ---------------------------------------------------------------------------

TEST(Wind, NoWeatherOverFlatGroundGivesNoWindAndTheOldWindDecays)
{
  fresh();
  atm.wind_X = 3;
  atm.wind_Y = 1;
  atm.wind_Z = -2;
  for (int n = 1; n <= 60; n++) {
    mnw.puff1 = (n % 20 == 1);
    if (mnw.puff1) update_wind_target();
    update_wind_filter();
  }
  // Targets of nothing: each component is what it was times (1 - 0.05)^60.
  const float left = powf(0.95f, 60);
  EXPECT_NEAR(atm.wind_X, 3 * left, 1e-5f);
  EXPECT_NEAR(atm.wind_Y, 1 * left, 1e-5f);
  EXPECT_NEAR(atm.wind_Z, -2 * left, 1e-5f);
  EXPECT_EQ(atm.inshear, 0);
  const vec t = target_at(150);
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.z, 0);
}

TEST(Wind, LayersByHeightAndTheMagneticVariation)
{
  fresh();
  // From the north (magnetic, no variation): the air moves south, +z.
  atm.wndspd[0] = 10;
  atm.wndspd[1] = 30;
  atm.wndspd[2] = 70;
  atm.altwnd[0] = 500;
  atm.altwnd[1] = 1500;
  atm.altwnd[2] = 3500;
  struct Case {
    float H, kts;
  };
  const Case cases[] = {{200, 10}, {500, 10}, {1000, 20}, {1500, 30}, {2500, 50}, {3500, 70}, {9000, 70}};
  for (const Case& c : cases) {
    const vec t = target_at(c.H);
    EXPECT_NEAR(t.z, c.kts * kKt, 1e-3f) << c.H;
    EXPECT_NEAR(t.x, 0, 1e-3f) << c.H;
  }

  // From 270 magnetic with 10 degrees of westerly variation: from 260 true,
  // blowing toward 80 true.  The filtered wind's direction is magnetic again.
  fresh();
  all_layers(270, 20);
  mnw.mag_var = 10;
  flt[0].y_agl = flt[0].h = 300;
  update_wind_target();
  update_wind_filter();   // one 0.05 s frame from still air
  const float V = 20 * kKt, rad = 260 * (float)M_PI / 180;
  EXPECT_NEAR(atm.wind_X, 0.05f * -V * sinf(rad), 1e-4f);   // eastward
  EXPECT_NEAR(atm.wind_Z, 0.05f * V * cosf(rad), 1e-4f);    // northward (negative)
  EXPECT_NEAR(atm.wind_dir, 270, 0.01f);
  EXPECT_NEAR(atm.wind_mag, 0.05f * 20, 1e-3f);
}

TEST(Wind, RidgeLiftOverASlopeFadesByAThousandMetres)
{
  fresh();
  // Rising 0.2 eastward across the cell and 0.1 southward.
  planexyz[I + 1][J][1] = 0.2f * 270;
  planexyz[I][J + 1][1] = -0.1f * 230;
  const float V = 20 * kKt;
  struct Case {
    float dir, H, lift;
  };
  const Case cases[] = {
      {270, 200, V * 0.2f * 0.8f},     // from the west: up the eastward slope
      {90, 200, -V * 0.2f * 0.8f},     // from the east: down it
      {180, 400, -V * 0.1f * 0.6f},    // from the south: moving north, down the southward slope
      {0, 100, V * 0.1f * 0.9f},       // from the north: up it
      {270, 1000, 0},
      {270, 1500, 0},
  };
  for (const Case& c : cases) {
    all_layers(c.dir, 20);
    EXPECT_NEAR(target_at(c.H).y, c.lift, 1e-4f) << c.dir << " at " << c.H;
  }
  // A cliff: the slope is held at 1 in 1.
  planexyz[I + 1][J][1] = 2000;
  all_layers(270, 20);
  EXPECT_NEAR(target_at(0).y, V * 1.0f, 1e-4f);
}

TEST(Wind, ThermalsRiseUpToTheirTops)
{
  fresh();
  atm.therm_prt = 1;   // every cell carries one
  atm.therm_vvi_fpm = 500;
  atm.therm_alt_ft = 3000;   // 914.4 m
  const float B = rand_rat[(I + J) % 1000] + 0.5f, full = B * 500 * kFpm;
  struct Case {
    float H, share;
  };
  // Full from 100 m up to 414.4 m, half at the tops, gone 500 m above them.
  const Case cases[] = {{0, 0},      {50, 0.5f},        {100, 1},   {414.4f, 1},
                        {914.4f, 0.5f}, {1000, 0.4144f}, {1414.4f, 0}, {2500, 0}};
  for (const Case& c : cases) EXPECT_NEAR(target_at(c.H).y, full * c.share, 1e-3f) << c.H;
  // No thermal where the share of thermal ground is 0.
  atm.therm_prt = 0;
  EXPECT_EQ(target_at(300).y, 0);
}

TEST(Wind, TurbulenceScalesWithHeightAircraftAndClouds)
{
  fresh();
  plat_srand15(99);
  for (int k = 0; k < 3; k++) atm.trblnc[k] = 3;
  pln[0].est_Vs = 140;   // E = sqrt(35 / 140) = 0.5
  auto spread = [](float H, float h) {
    vec m = {0, 0, 0};
    for (int n = 0; n < 300; n++) {
      flt[0].y_agl = H;
      flt[0].h = h;
      update_wind_target();
      const float prd = mnw.prd;
      mnw.prd = 1;
      atm.wind_X = atm.wind_Y = atm.wind_Z = 0;
      update_wind_filter();
      mnw.prd = prd;
      m.x = fmaxf(m.x, fabsf(atm.wind_X));
      m.y = fmaxf(m.y, fabsf(atm.wind_Y));
      m.z = fmaxf(m.z, fabsf(atm.wind_Z));
    }
    return m;
  };
  // At the ground: sideways 2T x A(0.5) x E = 1.5 at most, nothing upward.
  vec m = spread(0, 0);
  EXPECT_LE(m.x, 1.5f + 1e-4f);
  EXPECT_GT(m.x, 1.3f);
  EXPECT_LE(m.z, 1.5f + 1e-4f);
  EXPECT_EQ(m.y, 0);
  // 100 m up: full strength, 4T x E = 6 upward.
  m = spread(100, 100);
  EXPECT_LE(m.x, 3.0f + 1e-4f);
  EXPECT_GT(m.x, 2.6f);
  EXPECT_LE(m.y, 6.0f + 1e-4f);
  EXPECT_GT(m.y, 5.2f);
  // Near the top of the turbulent air (8000 m): a tenth of it.
  m = spread(7950, 7950);
  EXPECT_LE(m.x, 0.3f + 1e-4f);
  // A light slow aircraft (stall 20 m/s) is shaken no more than fully.
  pln[0].est_Vs = 20;
  m = spread(100, 100);
  EXPECT_LE(m.x, 6.0f + 1e-4f);
  EXPECT_GT(m.x, 5.2f);

  // In a heaped cloud the turbulence is at least 2, even with the layers'
  // own turbulence almost nil; outside it, almost nil.
  pln[0].est_Vs = 35;
  for (int k = 0; k < 3; k++) atm.trblnc[k] = 0.01f;
  atm.cld_type[0] = CLD_BROKEN;
  atm.base_h_MSL[0] = 500;
  atm.tops_h_MSL[0] = 1500;
  m = spread(200, 1000);
  EXPECT_GT(m.x, 3.5f);
  EXPECT_LE(m.x, 4.0f + 1e-4f);
  m = spread(200, 1600);
  EXPECT_LE(m.x, 0.02f + 1e-5f);
}

// ---------------------------------------------------------------------------
// Microbursts
// ---------------------------------------------------------------------------

TEST(Microbursts, OnlyBelowThreeHundredMetresAlongTheHeading)
{
  fresh();
  plat_srand15(1234);
  atm.burst_prob = 1;
  flt[0].sinpsi = 0.6f;
  flt[0].cospsi = 0.8f;
  mnw.prd = 0.1f;
  int bursts = 0, was = 0;
  float calm = 0;
  for (int n = 0; n < 200000; n++) {   // 20000 s just below 300 m
    msc.totl_time = n * 0.1f;
    flt[0].y_agl = 299;
    update_wind_filter();
    if (atm.inshear && !was) bursts++;
    if (!atm.inshear) calm += 0.1f;
    was = atm.inshear;
    // Along the heading only, and never an up-draught.
    ASSERT_NEAR(atm.wind_X * 0.8f + atm.wind_Z * 0.6f, 0, 1e-3f) << n;
    ASSERT_LE(atm.wind_Y, 1e-5f) << n;
  }
  // Once every 300 - 240 = 60 s of calm flight on average.
  ASSERT_GT(bursts, 100);
  EXPECT_NEAR(calm / bursts, 60, 8);

  // Above 300 m, or with no likelihood, none starts.
  for (float H : {300.0f, 301.0f, 2000.0f}) {
    wind_reset();
    for (int n = 0; n < 20000; n++) {
      flt[0].y_agl = H;
      update_wind_filter();
      ASSERT_EQ(atm.inshear, 0) << H;
    }
  }
  wind_reset();
  atm.burst_prob = 0;
  for (int n = 0; n < 20000; n++) {
    flt[0].y_agl = 10;
    update_wind_filter();
    ASSERT_EQ(atm.inshear, 0);
  }
}

// ---------------------------------------------------------------------------
// Storm strength and lightning
// ---------------------------------------------------------------------------

TEST(Storms, LevelFromTheFieldAndThePlaceInTheStormCloud)
{
  fresh();
  const int N = 3 * 128, M = 2 * 128;
  for (int x = 0; x < N; x++)
    for (int z = 0; z < M; z++) wxr[x][z] = x / 1000.0f + z / 10000.0f;
  atm.tstm = 0.8f;
  atm.cld_type[0] = CLD_OVERCAST;
  atm.base_h_MSL[0] = 1000;
  atm.tops_h_MSL[0] = 3000;
  // A quarter of the way east and a quarter north of the south edge.
  flt[0].x = -25000;
  flt[0].z = 20000;
  const int xi = (int)(2 + 0.25f * (N - 5)), zi = (int)(2 + 0.25f * (M - 5));   // 96, 64
  const float field = xi / 1000.0f + zi / 10000.0f;
  struct Case {
    float h, F;
  };
  const Case cases[] = {{500, 0}, {1000, 0}, {1500, sqrtf(0.5f)}, {2000, 1}, {2750, 0.5f}, {3000, 0}, {3500, 0}};
  for (const Case& c : cases) {
    flt[0].h = c.h;
    update_storm_lightning();
    EXPECT_NEAR(atm.level, 0.8f * field * c.F, 1e-5f) << c.h;
  }
  // Only the overcast layer carries storms.
  atm.cld_type[0] = CLD_BROKEN;
  flt[0].h = 2000;
  update_storm_lightning();
  EXPECT_EQ(atm.level, 0);
  // At the region's corner the cell stays two inside the edge; a region of
  // no size reads its middle: both finite, no read outside the field.
  atm.cld_type[0] = CLD_OVERCAST;
  flt[0].x = 1e9f;
  flt[0].z = -1e9f;
  update_storm_lightning();
  EXPECT_NEAR(atm.level, 0.8f * ((N - 3) / 1000.0f + (M - 3) / 10000.0f), 1e-5f);
  mnw.lox = mnw.hix = mnw.loz = mnw.hiz = 0;
  update_storm_lightning();
  EXPECT_TRUE(std::isfinite(atm.level));
}

class Lightning : public ::testing::Test {
 protected:
  void SetUp() override
  {
    fresh();
    use_default_data_paths();
    mnw.sound_on = 1;
    con.view_is_external = 0;
    mnw.sound_avail = init_sound();
    ASSERT_EQ(mnw.sound_avail, 1) << "the null sound driver opens as a device";
    fill_buffer(12, "thun.wav");
    ASSERT_EQ(buffer_inited[12], 1);
  }
  void TearDown() override { dispose_sound(); }
};

TEST_F(Lightning, AStrikeNearThundersOneFarDoesNot)
{
  plat_srand15(777);
  const int N = 3 * 128, M = 2 * 128;
  for (int x = 0; x < N; x++)
    for (int z = 0; z < M; z++) wxr[x][z] = 1;
  // A region 400 km by 300 km: every strike within 30 miles falls in it.
  mnw.lox = -200000;
  mnw.hix = 200000;
  mnw.loz = -150000;
  mnw.hiz = 150000;
  flt[0].x = 1000;
  flt[0].z = -3000;
  atm.tstm = 1;
  atm.temp_sea_C = 12;
  atm.cld_type[1] = CLD_OVERCAST;
  atm.base_h_MSL[1] = 1000;
  atm.tops_h_MSL[1] = 5000;
  int near = 0, far = 0;
  for (int n = 0; n < 300; n++) {
    mnw.elapsed_time = 100.0f + n;
    mnw.puff1 = 1;
    stop_buffer(12);
    const float before = atm.strike_stop_time;
    update_storm_lightning();
    ASSERT_NE(atm.strike_stop_time, before) << "every strike here finds a storm";
    const float d = atm.strike_distance;
    ASSERT_GE(d, 0);
    ASSERT_LE(d, 30);
    // Thunder within 5 / 0.3 = 16.7 miles only.
    EXPECT_EQ(buffer_playing[12], d < 5 / 0.3f ? 1 : 0) << d;
    (d < 5 / 0.3f ? near : far)++;
    // The bolt starts half-way up the storm layer, d miles away.
    const float* p0 = atm.strikeXYZ[0][0];
    EXPECT_NEAR(p0[1], 3000, 1e-3f);
    EXPECT_NEAR(hypotf(p0[0] - 1000, p0[2] + 3000), d * 1852, 0.5f);
    // Each fork starts at point 13 of the one before and steps down by 0.5
    // to 1.5 of a twentieth of its starting height.
    for (int b = 0; b < 4; b++) {
      if (b > 0) {
        for (int c = 0; c < 3; c++) EXPECT_EQ(atm.strikeXYZ[b][0][c], atm.strikeXYZ[b - 1][13][c]);
      }
      const float s = 0.05f * atm.strikeXYZ[b][0][1];
      for (int k = 1; k < 20; k++) {
        const float dy = atm.strikeXYZ[b][k - 1][1] - atm.strikeXYZ[b][k][1];
        EXPECT_GE(dy, 0.5f * s - 1e-2f);
        EXPECT_LE(dy, 1.5f * s + 1e-2f);
      }
    }
    EXPECT_GE(atm.strike_stop_time, mnw.elapsed_time + 0.4f);
    EXPECT_LE(atm.strike_stop_time, mnw.elapsed_time + 0.8f);
  }
  EXPECT_GT(near, 50);
  EXPECT_GT(far, 50);

  // The sky flickers only on the tenth-second frames while the bolt lasts.
  mnw.puff1 = 0;
  mnw.elapsed_time = atm.strike_stop_time - 0.1f;
  mnw.puff10 = 1;
  update_storm_lightning();
  EXPECT_EQ(atm.lightning_flashing, 1);
  mnw.puff10 = 0;
  update_storm_lightning();
  EXPECT_EQ(atm.lightning_flashing, 0);
  mnw.puff10 = 1;
  mnw.elapsed_time = atm.strike_stop_time + 0.01f;
  update_storm_lightning();
  EXPECT_EQ(atm.lightning_flashing, 0);

  // No strike below freezing at sea level, nor where the storm is weak.
  mnw.puff1 = 1;
  atm.temp_sea_C = -1;
  float d = atm.strike_distance = -5;
  update_storm_lightning();
  EXPECT_EQ(atm.strike_distance, d);
  atm.temp_sea_C = 12;
  for (int x = 0; x < N; x++)
    for (int z = 0; z < M; z++) wxr[x][z] = 0.2f;
  const float stop = atm.strike_stop_time;
  for (int n = 0; n < 50; n++) update_storm_lightning();
  EXPECT_EQ(atm.strike_stop_time, stop);
}

TEST_F(Lightning, AWarningSystemCallsOutTheWindShear)
{
  fill_buffer(29, "wshr.wav");
  ASSERT_EQ(buffer_inited[29], 1);
  struct Case {
    int warn1, warn2, spoken, calls;
  };
  const Case cases[] = {{1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 0}, {0, 0, 1, 0}};
  for (const Case& c : cases) {
    wind_reset();
    atm.inshear = 0;
    plat_srand15(31);
    pln[0].warn1EQ = c.warn1;
    pln[0].warn2EQ = c.warn2;
    set.warn_bb = c.spoken;
    atm.burst_prob = 1;
    flt[0].y_agl = 50;
    mnw.prd = 0.1f;
    stop_buffer(29);
    // Until the first burst starts: the call sounds on its first frame,
    // before any of its wind is felt.
    int n = 0;
    for (; n < 100000 && !buffer_playing[29] && !atm.inshear; n++) {
      msc.totl_time = n * 0.1f;
      update_wind_filter();
      if (buffer_playing[29]) {
        EXPECT_EQ(atm.inshear, 0);
      }
    }
    ASSERT_LT(n, 100000);
    msc.totl_time = n * 0.1f;
    update_wind_filter();
    EXPECT_EQ(atm.inshear, 1);
    EXPECT_EQ(buffer_playing[29], c.calls) << c.warn1 << c.warn2 << c.spoken;
  }
}
