// The weather following the downloaded reports and its own trend: what a
// report of rain or storms sets, the wind layers made from its surface wind,
// a new reading on entering another whole degree (and none across the
// equator), the slow blend of visibility toward the report, and the trend
// that improves the weather or, at its worst, only wanders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "platform.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

constexpr float kFt = 0.3048f;

class Weather : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("av_wx_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    snprintf(app_path, sizeof app_path, "%s/", dir.c_str());
    KL_init_constants();
    mnw.planet = 0;
    mnw.mag_var = 0;   // no variation unless a test takes it from the model
    clear_world_tables(0);
    memset(&atm, 0, sizeof atm);
    memset(&flt[0], 0, sizeof flt[0]);
    memset(&set, 0, sizeof set);
    memset(&env, 0, sizeof env);
    weather_evolution_reset();
    // Two airports of the region, one each side of 46 degrees north, and one
    // either side of the equator.
    airport("KAAA", 45.9f, -100.5f, 300);
    airport("KBBB", 46.1f, -100.5f, 600);
    airport("SEQS", -0.4f, 20.2f, 100);
    airport("SEQN", 0.4f, 20.2f, 100);
    // Far north-east of Canada, where the needle points well west of north.
    airport("CYFB", 63.75f, -68.55f, 34);
    set.skf_check = 600;
    set.skf_maxvis = 25;
    atm.use_realwxr = 1;
    atm.vis_rep = 5000;
    atm.sea_press_HG = 29.92f;
    atm.temp_sea_C = 15;
    mnw.prd = 0.05f;
    mnw.elapsed_time = 10;
    env.local_y_cg = 250;
  }
  void TearDown() override { fs::remove_all(dir); }

  static void airport(const char* id, float lat, float lon, float elev)
  {
    const int a = ++apt_wrl_max, r = ++rwy_wrl_max;
    snprintf(apt_id[a], APT_ID_LEN, "%s", id);
    apt_h[a] = elev;
    apt_inreg[a] = 1;
    apt_lo_ind[a] = apt_hi_ind[a] = r;
    rwy_lat[r] = lat;
    rwy_lon[r] = lon;
    snprintf(rwy_numstr[r], RWY_NUM_LEN, "09");
  }
  void reports(const std::string& text) const
  {
    std::ofstream f(dir / "metar.skf", std::ios::binary);
    f << text;
  }
  static void at(float lat, float lon)
  {
    flt[0].lat = lat;
    flt[0].lon = lon;
  }
};

}  // namespace

TEST_F(Weather, RainAndStormReportsSetTargetsFrictionAndBursts)
{
  struct Case {
    const char* group;    // the weather group of the report
    float rain, tstm;     // targets
    float burst;
    int fric;
  };
  const Case cases[] = {
      {"+RA", 0.75f, 0, 0, 2},      // heavy rain
      {"RA", 0.5f, 0, 0, 1},        // moderate rain
      {"-RA", 0.25f, 0, 0, 0},      // light rain
      {"+DZ", 0.25f, 0, 0, 0},      // drizzle is light rain whatever its sign
      {"SG", 0.5f, 0, 0, 1},
      {"GS", 0, 0.5f, 0.5f, 1},     // small hail: a storm of intensity 2
      {"+TSRA", 0.0f, 0.75f, 0.75f, 2},
      {"-TSRA", 0.0f, 0.25f, 0.25f, 0},
      {"BR", 0, 0, 0, 0},           // mist: nothing falls
  };
  for (const Case& c : cases) {
    weather_evolution_reset();
    atm.rain = atm.tstm = 0;
    atm.burst_prob = 0.9f;
    atm.rway_fric_code = 2;
    atm.wind_tbl = 0.6f;
    atm.rate_change = -0.5f;
    atm.realwxr_checktime = 0;
    reports(std::string("KAAA 121853Z 27015G25KT 9SM ") + c.group + " OVC030 20/10 A3001\n");
    at(45.9f, -100.5f);
    update_real_weather();
    ASSERT_EQ(atm.has_realwxr, 1) << c.group;
    EXPECT_EQ(atm.rway_fric_code, c.fric) << c.group;
    EXPECT_FLOAT_EQ(atm.burst_prob, c.burst) << c.group;
    // One frame of the blend from nothing: target x 0.05 s x 0.005, then
    // held at 0 while both it and its target are below 0.1.
    const float k = 0.05f * 0.005f;
    EXPECT_NEAR(atm.rain, c.rain >= 0.1f ? c.rain * k : 0, 1e-9f) << c.group;
    EXPECT_NEAR(atm.tstm, c.tstm >= 0.1f ? c.tstm * k : 0, 1e-9f) << c.group;
    EXPECT_EQ(atm.wind_tbl, 0) << "a report's winds do not drift";
    EXPECT_EQ(atm.rate_change, 0) << "a report ends the trend";
    EXPECT_FLOAT_EQ(atm.realwxr_checktime, 10 + 600);
  }
}

TEST_F(Weather, TheWindLayersComeFromTheSurfaceWind)
{
  reports("KAAA 121853Z 24012G20KT 9SM OVC030 20/10 A3001\n");
  at(45.9f, -100.5f);
  update_real_weather();
  ASSERT_EQ(atm.has_realwxr, 1);
  // 240 at 12 knots gusting 8 more: speeds 12, 24, 48; gust swings 8, 4, 0;
  // direction swings twice the gust swing; turbulence 0.2 S, 0.1 x 4, 0.
  const float spd[3] = {12, 24, 48}, gust[3] = {8, 4, 0}, swing[3] = {16, 8, 0}, turb[3] = {2.4f, 0.4f, 0};
  for (int k = 0; k < 3; k++) {
    EXPECT_FLOAT_EQ(atm.wnddir[k], 240) << k;
    EXPECT_FLOAT_EQ(atm.wndspd[k], spd[k]) << k;
    EXPECT_FLOAT_EQ(atm.shrspd[k], gust[k]) << k;
    EXPECT_FLOAT_EQ(atm.shrdir[k], swing[k]) << k;
    EXPECT_NEAR(atm.trblnc[k], turb[k], 1e-6f) << k;
    EXPECT_FLOAT_EQ(atm.altwnd[k], 250 + 4000.0f * (k + 1)) << k;
  }
  // The report's temperature and pressure are taken at once.
  EXPECT_NEAR(atm.temp_sea_C, 20 + 2 * (300 / kFt) / 1000, 1e-3f);
  EXPECT_NEAR(atm.sea_press_HG, 30.01f, 1e-4f);
  EXPECT_EQ(atm.cld_type[0], CLD_OVERCAST);
}

// The report's wind is true; the layers hold it magnetic, true plus the
// variation at the aircraft, which the world cycle brings up to date just
// before the reading.  Directions either side of north show the wrap into
// 0..360.  A report without a wind group leaves the stored direction
// exactly as it was.
TEST_F(Weather, TheReportedTrueWindIsStoredMagnetic)
{
  at(63.75f, -68.55f);
  update_mag_var();
  const float var = mnw.mag_var;
  ASSERT_GT(fabsf(var), 15) << "a place of large variation";
  for (int dir : {240, 10, 350}) {
    char line[80];
    snprintf(line, sizeof line, "CYFB 121853Z %03d12KT 9SM OVC030 20/10 A3001\n", dir);
    reports(line);
    atm.realwxr_checktime = 0;
    update_real_weather();
    ASSERT_EQ(atm.has_realwxr, 1) << dir;
    const float magnetic = fmodf(dir + var + 720, 360);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(atm.wnddir[k], magnetic, 1e-3f) << dir << " layer " << k;
  }

  reports("CYFB 121853Z 9SM OVC030 20/10 A3001\n");
  const float before = 123.457f;
  atm.wnddir[0] = before;
  atm.realwxr_checktime = 0;
  update_real_weather();
  ASSERT_EQ(atm.has_realwxr, 1);
  EXPECT_EQ(atm.wnddir[0], before) << "no wind group: no change, not even by rounding";
}

TEST_F(Weather, EnteringAnotherDegreeReadsAtOnceButTheEquatorDoesNot)
{
  reports("KAAA 121853Z 27010KT 9SM OVC030 10/05 A3001\n"
          "KBBB 121853Z 09010KT 9SM OVC030 -05/-10 A2950\n"
          "SEQS 121853Z 18005KT 9SM OVC030 30/20 A2990\n"
          "SEQN 121853Z 36005KT 9SM OVC030 25/20 A2990\n");
  at(45.99f, -100.5f);
  update_real_weather();
  EXPECT_FLOAT_EQ(atm.wnddir[0], 270) << "the first frame reads (the check time has passed)";
  // Within the degree and before the check time nothing is read again, even
  // when the nearest airport has changed.
  at(45.999f, -100.5f);
  atm.wnddir[0] = 1;
  update_real_weather();
  EXPECT_FLOAT_EQ(atm.wnddir[0], 1);
  // Across 46 degrees: read at once.
  at(46.01f, -100.5f);
  update_real_weather();
  EXPECT_FLOAT_EQ(atm.wnddir[0], 90);
  // Across the equator both sides are degree 0: no reading.
  at(-0.5f, 20.2f);
  update_real_weather();   // another longitude degree: read (SEQS)
  EXPECT_FLOAT_EQ(atm.wnddir[0], 180);
  at(0.5f, 20.2f);
  update_real_weather();
  EXPECT_FLOAT_EQ(atm.wnddir[0], 180) << "-0.5 and 0.5 are both degree 0";
  // Past the check time it reads again where it is.
  mnw.elapsed_time = 10 + 600 + 1;
  update_real_weather();
  EXPECT_FLOAT_EQ(atm.wnddir[0], 360);

  // With the switch off nothing is read and nothing blends.
  atm.use_realwxr = 0;
  const float vis = atm.vis_rep;
  mnw.elapsed_time = 99999;
  at(50.5f, -100.5f);
  update_world_cycle();
  EXPECT_EQ(atm.vis_rep, vis);
  EXPECT_FLOAT_EQ(atm.wnddir[0], 360) << "KBBB's report was not read";
}

TEST_F(Weather, VisibilityEasesTowardTheReport)
{
  // 9 statute miles reported; the blend closes 0.005 of the gap per second.
  reports("KAAA 121853Z 27010KT 9SM OVC030 10/05 A3001\n");
  at(45.9f, -100.5f);
  const float target = 9 * 1609.344f;
  mnw.prd = 1.0f / 60;
  for (int n = 0; n < 200 * 60; n++) update_real_weather();
  // After 200 s at 60 frames a second: 1 - (1 - 0.005/60)^12000 = 63.2 %.
  const double made = 1 - pow(1 - 0.005 / 60, 12000);
  EXPECT_NEAR(made, 0.632, 0.001);
  EXPECT_NEAR(atm.vis_rep, 5000 + (target - 5000) * made, 2);

  // A report beyond the largest visibility taken is cut to it.
  weather_evolution_reset();
  set.skf_maxvis = 5;
  atm.vis_rep = 20000;
  atm.realwxr_checktime = 0;
  update_real_weather();
  const float k = (1.0f / 60) * 0.005f;
  EXPECT_NEAR(atm.vis_rep, 5 * 1852 * k + 20000 * (1 - k), 0.01f);
}

TEST_F(Weather, AMissingFileLeavesTheWeatherAndStopsTheBlend)
{
  at(45.9f, -100.5f);
  atm.vis_rep = 7000;
  atm.rain = 0.4f;
  atm.rate_change = 0.7f;
  update_real_weather();
  EXPECT_EQ(atm.has_realwxr, 0);
  EXPECT_EQ(atm.vis_rep, 7000);
  EXPECT_EQ(atm.rain, 0.4f);
  EXPECT_EQ(atm.rate_change, 0);
  EXPECT_FLOAT_EQ(atm.realwxr_checktime, 610);
}

TEST_F(Weather, TheTrendImprovesOrAtItsWorstWanders)
{
  plat_srand15(4711);
  // Getting better: the rain falls, cloud tops come down, bases and the
  // visibility rise, each by a thousandth of d = rate x frame time.
  atm.rain = 0.9f;
  atm.tstm = 0.5f;
  atm.burst_prob = 0.3f;
  atm.wind_tbl = 0.2f;
  atm.vis_rep = 8000;
  atm.base_h_MSL[0] = 1000;
  atm.tops_h_MSL[0] = 3000;
  atm.rate_change = 1;
  mnw.prd = 0.1f;
  update_weather_trend();
  const float d = 0.1f;
  EXPECT_NEAR(atm.rain, 0.9f - 0.001f * d, 1e-7f);
  EXPECT_NEAR(atm.tstm, 0.5f - 0.0005f * d, 1e-7f);
  EXPECT_NEAR(atm.burst_prob, 0.3f - 0.0005f * d, 1e-7f);
  EXPECT_NEAR(atm.tops_h_MSL[0], 3000 * (1 - 0.001f * d), 1e-3f);
  EXPECT_NEAR(atm.base_h_MSL[0], 1000 * (1 + 0.001f * d), 1e-3f);
  EXPECT_NEAR(atm.vis_rep, 8000 * (1 + 0.001f * d), 1e-3f);

  // Getting worse with the rain already at 0.9: it wanders at random by at
  // most a thousandth of the frame time a frame, both ways over many frames.
  atm.rate_change = -1;
  int up = 0, down = 0;
  for (int n = 0; n < 400; n++) {
    const float before = atm.rain;
    update_weather_trend();
    EXPECT_LE(fabsf(atm.rain - before), 0.001f * 0.1f + 1e-7f);
    if (atm.rain > before) up++;
    if (atm.rain < before) down++;
  }
  EXPECT_GT(up, 100);
  EXPECT_GT(down, 100);

  // Getting worse from fair weather: everything worsens steadily.
  atm.rain = 0.2f;
  atm.tstm = atm.burst_prob = atm.wind_tbl = 0.2f;
  atm.vis_rep = 9000;
  update_weather_trend();
  EXPECT_NEAR(atm.rain, 0.2f + 0.001f * 0.1f, 1e-7f);
  EXPECT_NEAR(atm.vis_rep, 9000 * (1 - 0.001f * 0.1f), 1e-3f);
  EXPECT_NEAR(atm.burst_prob, 0.2f + 0.0005f * 0.1f, 1e-7f);
}
