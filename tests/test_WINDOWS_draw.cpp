// The settings screens for time, weather, waves and loading, run a frame at
// a time in a real GL window with the mouse set by hand: local and
// universal time, the date captions, the cloud-layer and precipitation
// rules, the wind-layer steps, waves, the runway condition, new weather
// seeds and random weather, hours of fuel, the fuel split and the overload
// style, the weapon stations' reload and re-arm, and the weather radar box.
#include <algorithm>
#include "test_KL_GRAPH_util.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_BTN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_scn.h"
#include "P_GAUGES.h"
#include "P_UPDATE.h"
#include "WINDOWS.h"
#include "screen_test_support.h"

namespace {

struct drawn_rect {
  int what, colour;
  float x, y, w, h;
};
std::vector<drawn_rect> rects;

void on_rect(int what, int colour, float, float x, float y, float w, float h)
{
  rects.push_back({what, colour, x, y, w, h});
}

bool text_at(float x, float y, const std::string& s)
{
  for (const auto& t : texts)
    if (std::fabs(t.x - x) < 8 && std::fabs(t.y - y) < 8 && t.s == s) return true;
  return false;
}
bool text_starting(const std::string& s)
{
  for (const auto& t : texts)
    if (t.s.compare(0, s.size(), s) == 0) return true;
  return false;
}


struct Screens : ::testing::Test, ScreenMouse {
  void SetUp() override
  {
    load_plain_textures();
    mnw.win_x = mnw.win_y = 0;
    mnw.win_dx = 1024;
    mnw.win_dy = 768;
    mnw.top_win = 12;
    mnw.planet = 0;
    idle();
    slider_grabbed = 0;
    memset(&atm, 0, sizeof atm);
    memset(&flt[0], 0, sizeof flt[0]);
    msc.loc_apt_wrl = 0;
    apt_h[0] = 0;
    con.metric_temp = con.metric_press = 0;
    // The weather picture the radar box shows while it rains; the program
    // makes it with every region.
    memset(wxr, 0, sizeof wxr);
    update_radar_tex();
    atm.sea_press_HG = 29.92f;
    atm.temp_sea_C = 15;
    // Five cloud kinds, whatever the language table holds.
    snprintf(mnw.text[101], KL_STR, "Clear|High|Scattered|Broken|Overcast");
    texts.clear();
    rects.clear();
    BTN_trace.text = on_text;
    BTN_trace.rect = on_rect;
  }
  void TearDown() override
  {
    BTN_trace.text = nullptr;
    BTN_trace.rect = nullptr;
    idle();
  }
};

float ft(float m) { return std::round(m * con.mtrstoft); }

// ---------------------------------------------------------------------------
// Date and time
// ---------------------------------------------------------------------------

TEST_F(Screens, LocalTimeIsUniversalTimePlusTheLongitudesWholeHoursWrappedIntoTheDay)
{
  mnw.top_win = 10;
  const struct {
    double lon;
    float zulu, local;
  } cases[] = {
      {0, 50000, 50000}, {180, 50000, 6800}, {-75, 3600, 72000}, {-7.4, 10000, 10000},
      {7.5, 10000, 13600}, {-7.5, 10000, 6400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lon);
    flt[0].lon = c.lon;
    msc.zulu_time = c.zulu;
    manage_tim();
    EXPECT_FLOAT_EQ(msc.locl_time, c.local);
    EXPECT_FLOAT_EQ(msc.zulu_time, c.zulu) << "universal time comes back unchanged";
  }
}

TEST_F(Screens, TheDateCountsTwelveMonthsOfThirtyDays)
{
  mnw.top_win = 10;
  const struct {
    int day;
    const char *month, *dom;
  } cases[] = {{359, "Dec", "30"}, {0, "Jan", "01"}, {30, "Feb", "01"}, {29, "Jan", "30"}, {200, "Jul", "21"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    texts.clear();
    msc.locl_date_jan1 = c.day;
    manage_tim();
    EXPECT_EQ(msc.locl_date_jan1, c.day);
    EXPECT_TRUE(text_at(131, 53, c.month));
    EXPECT_TRUE(text_at(155, 53, c.dom));
  }
}

// ---------------------------------------------------------------------------
// Weather
// ---------------------------------------------------------------------------

TEST_F(Screens, CloudHeightEditsKeepTheLayerThicknessOfItsType)
{
  // Field digits: the thousands box of a five-digit field at x starts at
  // x + 10; a click above y + 3 adds, below subtracts.
  const struct {
    int type;
    float tops, base;   // ft before
    float x, y;         // the click
    float want_tops, want_base;
  } cases[] = {
      {1, 7000, 7000, 140, 579, 8000, 8000},    // tops up: type 1 has no thickness
      {2, 9000, 4000, 140, 535, 6000, 5000},    // base up: other types 1000 ft thick
      {2, 9000, 4000, 140, 579, 10000, 9000},   // tops up moves the base with them
      {4, 9000, 4000, 140, 535, 9000, 5000},    // type 4 may be thicker
      {4, 9000, 4000, 140, 579, 10000, 4000},
      {4, 5000, 4000, 140, 535, 6000, 5000},    // but stays 1000 ft at least
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type * 100000 + c.y);
    atm.cld_type[0] = c.type;
    atm.cld_type[1] = 0;
    atm.tops_h_MSL[0] = c.tops * con.fttomtrs;
    atm.base_h_MSL[0] = c.base * con.fttomtrs;
    click(manage_atm, c.x, c.y);
    EXPECT_EQ(ft(atm.tops_h_MSL[0]), c.want_tops);
    EXPECT_EQ(ft(atm.base_h_MSL[0]), c.want_base);
  }
  // Changing the type alone leaves the heights.
  atm.cld_type[0] = 2;
  atm.tops_h_MSL[0] = 9000 * con.fttomtrs;
  atm.base_h_MSL[0] = 4000 * con.fttomtrs;
  manage_atm();
  EXPECT_EQ(ft(atm.tops_h_MSL[0]), 9000);
  EXPECT_EQ(ft(atm.base_h_MSL[0]), 4000);
}

TEST_F(Screens, OnlyAnOvercastLayerCarriesRainAndStorms)
{
  for (int type : {0, 1, 2, 3}) {
    atm.cld_type[0] = type;
    atm.cld_type[1] = type == 0 ? 3 : 0;
    atm.rain = 0.7f;
    atm.tstm = 0.5f;
    manage_atm();
    EXPECT_EQ(atm.rain, 0);
    EXPECT_EQ(atm.tstm, 0);
  }
  atm.cld_type[0] = 0;
  atm.cld_type[1] = 4;   // the upper layer alone is enough
  atm.rain = 0.7f;
  atm.tstm = 0.5f;
  manage_atm();
  EXPECT_FLOAT_EQ(atm.rain, 0.7f);
  EXPECT_FLOAT_EQ(atm.tstm, 0.5f);
}

// While it rains the radar box shows the region's precipitation picture
// with north up and west on the left, as the map does; without rain the
// box keeps its plain well.
TEST_F(Screens, TheRadarBoxShowsTheRegionsPictureWhileItRains)
{
  // A picture of four quarters: south-west red, south-east green,
  // north-west blue, north-east yellow (rows from the south edge up).
  unsigned char quarters[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
  OGL_load_tex("radar texture", 309, 0, GL_RGBA, 2, 2, quarters);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  OGL_assigncolor(61, 1, 1, 1);
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  rgb_gload = 1;
  atm.cld_type[0] = CLD_OVERCAST;
  struct Probe {
    int x, y;
    unsigned char r, g, b;
  } probes[] = {{720, 120, 255, 0, 0}, {920, 120, 0, 255, 0}, {720, 260, 0, 0, 255}, {920, 260, 255, 255, 0}};
  for (float rain : {0.6f, 0.0f}) {
    atm.rain = rain;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    manage_atm();
    for (const Probe& p : probes) {
      unsigned char px[3];
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(p.x, p.y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
      const bool picture = px[0] == p.r && px[1] == p.g && px[2] == p.b;
      EXPECT_EQ(picture, rain > 0) << "rain " << rain << " at (" << p.x << ", " << p.y << "): " << (int)px[0]
                                   << ", " << (int)px[1] << ", " << (int)px[2];
    }
  }
}

// The radar box shows the region's weather picture, west on the left, only
// while it rains.
TEST_F(Screens, TheRadarBoxShowsTheRegionsWeatherWhileItRains)
{
  mnw.lox = -100000, mnw.hix = 150000, mnw.loz = -110000, mnw.hiz = 110000;
  flt[0].x = mnw.hix + 1e6;   // the aircraft symbol off to the side, clamped to the box's edge
  memset(wxr, 0, sizeof wxr);
  // The field's rows run west to east over the region's degrees of
  // longitude, 128 a degree: the west half stormy.
  for (int i = 0; i < lon_secs[0] * 128 / 2 && i < WXR_ROWS; i++)
    for (int j = 0; j < WXR_COLS; j++) wxr[i][j] = 1;
  atm.cld_type[0] = 4;
  const float* heavy = col_rgb[53];
  auto at_box = [](float x, float y) { return read_px((int)((x + mnw.xoff) * mnw.xy_scale), (int)(y * mnw.xy_scale)); };
  auto is_heavy = [&](rgb_px p) {
    return px_near(p, (int)lroundf(heavy[0] * 255), (int)lroundf(heavy[1] * 255), (int)lroundf(heavy[2] * 255), 3);
  };
  for (float rain : {1.0f, 0.0f}) {
    atm.rain = atm.tstm = rain;
    update_radar_tex();
    clear_frame();
    manage_atm();
    SCOPED_TRACE(rain);
    EXPECT_EQ(is_heavy(at_box(685 + 40, 189)), rain > 0) << "west part of the box";
    EXPECT_FALSE(is_heavy(at_box(958 - 60, 189))) << "east part of the box";
    EXPECT_FALSE(is_heavy(at_box(670, 189))) << "left of the box";
  }
}

TEST_F(Screens, StormsNeverExceedPrecipitation)
{
  atm.cld_type[0] = 4;
  // Storm slider: bar from x 135, 156 long, knob track 10 below y 240.
  atm.rain = 0.3f;
  atm.tstm = 0.1f;
  drag(manage_atm, 135 + 156 * 0.7f, 230);
  EXPECT_NEAR(atm.tstm, 0.7f, 1e-4);
  EXPECT_NEAR(atm.rain, 0.7f, 1e-4) << "storms raised above rain raise it";
  // Rain slider at y 298.
  atm.rain = 0.8f;
  atm.tstm = 0.6f;
  drag(manage_atm, 135 + 156 * 0.2f, 288);
  EXPECT_NEAR(atm.rain, 0.2f, 1e-4);
  EXPECT_NEAR(atm.tstm, 0.2f, 1e-4) << "rain lowered below storms lowers them";
  // Rain raised leaves storms alone.
  atm.rain = 0.2f;
  atm.tstm = 0.1f;
  drag(manage_atm, 135 + 156 * 0.9f, 288);
  EXPECT_NEAR(atm.rain, 0.9f, 1e-4);
  EXPECT_NEAR(atm.tstm, 0.1f, 1e-4);
}

TEST_F(Screens, VisibilityTextIsTruncatedToTenthsWithItsBandCaption)
{
  snprintf(mnw.text[217], KL_STR, "below half a mile");
  snprintf(mnw.text[223], KL_STR, "under ten");
  snprintf(mnw.text[224], KL_STR, "ten and more");
  atm.vis_rep = 0.3f * con.nmtomtrs;
  manage_atm();
  EXPECT_TRUE(text_starting(".3 below half a mile"));
  char s[KL_STR];
  vis_weather_text(9.99f, s, sizeof s);
  EXPECT_EQ(std::string(s), "9.9 under ten");
  vis_weather_text(12.56f, s, sizeof s);
  EXPECT_EQ(std::string(s), "12.5 ten and more");
  vis_weather_text(0, s, sizeof s);
  EXPECT_EQ(std::string(s), ".0 below half a mile");
}

TEST_F(Screens, WindLayersKeepThousandFootSteps)
{
  auto set_ft = [](float lo, float mid, float hi) {
    atm.altwnd[0] = lo * con.fttomtrs;
    atm.altwnd[1] = mid * con.fttomtrs;
    atm.altwnd[2] = hi * con.fttomtrs;
  };
  // The low field at (490, 575): its thousands box at x 500..510.
  set_ft(1500, 5000, 9000);
  click(manage_atm, 505, 570);   // down 1000: typed 500
  EXPECT_EQ(ft(atm.altwnd[0]), 1000);
  EXPECT_EQ(ft(atm.altwnd[1]), 5000);
  EXPECT_EQ(ft(atm.altwnd[2]), 9000);

  set_ft(5000, 5000, 6000);
  click(manage_atm, 505, 580);   // up 1000: low 6000 over a middle at 5000
  EXPECT_EQ(ft(atm.altwnd[0]), 6000);
  EXPECT_EQ(ft(atm.altwnd[1]), 7000);
  EXPECT_EQ(ft(atm.altwnd[2]), 8000);

  set_ft(5000, 5000, 12000);
  click(manage_atm, 505, 580);
  EXPECT_EQ(ft(atm.altwnd[1]), 7000);
  EXPECT_EQ(ft(atm.altwnd[2]), 12000) << "a high layer already clear stays";
}

TEST_F(Screens, RunwayConditionFollowsRainAcrossItsThresholds)
{
  const struct {
    float was, now;
    int before, after;
  } cases[] = {
      {0.3f, 0.5f, 0, 1}, {0.3f, 0.9f, 0, 2}, {0.5f, 0.85f, 1, 2}, {0.9f, 0.5f, 2, 1},
      {0.9f, 0.3f, 2, 0}, {0.5f, 0.3f, 1, 0}, {0.5f, 0.3f, 2, 0}, {0.5f, 0.6f, 0, 0},
      {0.3f, 0.5f, 2, 2}, {0.9f, 0.85f, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.was * 100 + c.now);
    atm.rway_fric_code = c.before;
    weather_runway_follow(c.was, c.now);
    EXPECT_EQ(atm.rway_fric_code, c.after);
  }
}

TEST_F(Screens, NewWeatherSeedsSpanZeroToAThousand)
{
  int lo = 9999, hi = -1;
  for (unsigned k = 1; k <= 300; k++) {
    plat_srand15(k * 2654435761u);   // seeds spread over the state, not neighbours
    weather_new_seed();
    lo = std::min(lo, atm.weather_seed);
    hi = std::max(hi, atm.weather_seed);
  }
  EXPECT_GE(lo, 0);
  EXPECT_LE(hi, 1000);
  EXPECT_GT(hi, 900) << "the seeds reach the top of their range";
}

TEST_F(Screens, RandomWeatherStaysWithinItsLimits)
{
  env.local_y_cg = 300;
  const float V = 25 * con.nmtomtrs, H = 30000 * con.fttomtrs;
  bool storms_over_rain = false;
  for (unsigned k = 1; k <= 400; k++) {
    plat_srand15(k * 2654435761u);   // seeds spread over the state, not neighbours
    weather_randomise();
    EXPECT_GE(atm.vis_rep, 185.2f - 0.01f);
    EXPECT_LE(atm.vis_rep, V + 0.01f);
    for (int i = 0; i < 2; i++) {
      EXPECT_GE(atm.cld_type[i], 0);
      EXPECT_LE(atm.cld_type[i], 4);
      EXPECT_GE(atm.base_h_MSL[i], 315.2f - 0.01f);
      EXPECT_LE(atm.tops_h_MSL[i], H + 0.01f);
    }
    EXPECT_GE(atm.rate_change, -1);
    EXPECT_LE(atm.rate_change, 1);
    EXPECT_GE(atm.temp_sea_C, -10);
    EXPECT_LE(atm.temp_sea_C, 30);
    storms_over_rain |= atm.tstm > atm.rain;
  }
  EXPECT_TRUE(storms_over_rain) << "storms and rain are drawn apart";
}

TEST_F(Screens, MarsWeatherHasNoCloudsRainStormsOrDownloadedWeather)
{
  mnw.planet = 1;
  atm.cld_type[0] = atm.cld_type[1] = 4;
  atm.rain = atm.tstm = 0.5f;
  atm.use_realwxr = 1;
  atm.sea_press_HG = 0.3f;
  manage_atm();
  EXPECT_EQ(atm.cld_type[0], 0);
  EXPECT_EQ(atm.cld_type[1], 0);
  EXPECT_EQ(atm.rain, 0);
  EXPECT_EQ(atm.tstm, 0);
  EXPECT_EQ(atm.use_realwxr, 0);
  EXPECT_FLOAT_EQ(atm.sea_press_HG, 0.3f) << "Mars pressure limits";
  mnw.planet = 0;
}

TEST_F(Screens, WavesAreTwelveAmplitudesLongAndMoveWithTheirLength)
{
  mnw.top_win = 13;
  // The amplitude field at (130, 215), tenths of feet: its first box adds 10 ft.
  atm.wave_amp = 0;
  click(manage_wat, 135, 225);
  EXPECT_NEAR(atm.wave_amp * con.mtrstoft, 10, 1e-3);
  EXPECT_NEAR(atm.wave_length * con.mtrstoft, 120, 1e-2);
  EXPECT_NEAR(atm.wave_speed * con.msctokts, 14.68, 0.01);
  atm.wave_amp = 2.5f * con.fttomtrs;
  manage_wat();
  EXPECT_NEAR(atm.wave_length * con.mtrstoft, 30, 1e-2);
  EXPECT_NEAR(atm.wave_speed * con.msctokts, 1.34 * std::sqrt(30.0), 0.01);
}

// ---------------------------------------------------------------------------
// Weight and fuel
// ---------------------------------------------------------------------------

struct Loading : Screens {
  void SetUp() override
  {
    Screens::SetUp();
    mnw.top_win = 14;
    memset(&pln[0], 0, sizeof pln[0]);
    pln[0].m_empty = 600;
    pln[0].m_max = 1000;
    pln[0].m_fuel_tot = 300;
    pln[0].num_tanks = 3;
    pln[0].tank_rat[0] = 0.5f;
    pln[0].tank_rat[1] = 0.3f;
    pln[0].tank_rat[2] = 0.2f;
    flt[0].m_fuel[0] = 50;
  }
};

TEST_F(Loading, NoFuelBurningEngineGivesTheLongestTime)
{
  pln[0].num_engines = 0;
  EXPECT_FLOAT_EQ(util_hours_fuel(), 999.9f);
  pln[0].num_engines = 2;
  pln[0].en_type[0] = 3;   // motor
  pln[0].en_type[1] = 8;   // lift fan: burns nothing in the flight model either
  EXPECT_FLOAT_EQ(util_hours_fuel(), 999.9f);
  texts.clear();
}

TEST_F(Loading, HoursOfFuelAreFuelOverTheCruiseBurn)
{
  pln[0].num_engines = 1;
  pln[0].en_type[0] = 6;   // rocket: full burn
  pln[0].SFC[0] = 0.0001f;
  pln[0].fmax_opt = 1000;
  pln[0].tmax = 1000;
  const float burn = ret_ff_max(0) * 3600;
  ASSERT_GT(burn, 0.001f);
  flt[0].m_fuel[0] = 100;
  flt[0].m_fuel[1] = 20;
  EXPECT_NEAR(util_hours_fuel(), 120 / burn, 1e-4);
  pln[0].en_type[0] = 4;   // jet: 35 % at 75 %
  const float jet = ret_ff_max(0) * 0.35f * 0.75f * 3600;
  EXPECT_NEAR(util_hours_fuel(), 120 / jet, 1e-3 * 120 / jet);
}

TEST_F(Loading, FuelDraggedPastCapacityIsCapacitySplitByTheTankShares)
{
  // Total-fuel slider: bar from x 145, 312 long, knob track 10 below y 410.
  drag(manage_wgt, 145 + 312 + 5, 400);
  EXPECT_NEAR(flt[0].m_fuel[0], 150, 1e-3);
  EXPECT_NEAR(flt[0].m_fuel[1], 90, 1e-3);
  EXPECT_NEAR(flt[0].m_fuel[2], 60, 1e-3);
  // Halfway along: 1.5 x 1000 x 0.5 = 750 kg, still past 300.
  drag(manage_wgt, 145 + 156, 400);
  EXPECT_NEAR(flt[0].m_fuel[0] + flt[0].m_fuel[1] + flt[0].m_fuel[2], 300, 1e-3);
  // A tenth: 150 kg.
  drag(manage_wgt, 145 + 31.2f, 400);
  EXPECT_NEAR(flt[0].m_fuel[0], 75, 0.1);
  EXPECT_NEAR(flt[0].m_fuel[2], 30, 0.1);
  // A single tank cannot hold more than its share.
  flt[0].m_fuel[1] = 500;
  manage_wgt();
  EXPECT_NEAR(flt[0].m_fuel[1], 90, 1e-3);
}

TEST_F(Loading, AnOverloadedAircraftShowsTheWarningStyle)
{
  auto bar_colour = [](float y) {
    int c = -1;
    for (const auto& r : rects)
      if (r.what == BTN_RECT_FILL && std::fabs(r.y - y) < 0.5f && std::fabs(r.x - 145) < 0.5f) c = r.colour;
    return c;
  };
  flt[0].m_fixed = 100;
  manage_wgt();
  EXPECT_EQ(wgt_total_style(), 2);
  EXPECT_FLOAT_EQ(flt[0].m_total, 750);
  const int normal = bar_colour(110);
  rects.clear();
  flt[0].m_fixed = 500;
  manage_wgt();
  EXPECT_FLOAT_EQ(flt[0].m_total, 1150);
  EXPECT_EQ(wgt_total_style(), 4);
  EXPECT_NE(bar_colour(110), normal);
  EXPECT_EQ(bar_colour(110), bar_colour(60)) << "the maximum bar warns with the total";
}

TEST_F(Loading, SlungCableLengthStaysWithinFiveToFiveHundredFeet)
{
  pln[0].jett_is_slung = 1;
  flt[0].jett_len = 0;
  manage_wgt();
  EXPECT_NEAR(flt[0].jett_len * con.mtrstoft, 5, 1e-3);
  flt[0].jett_len = 1000;
  manage_wgt();
  EXPECT_NEAR(flt[0].jett_len * con.mtrstoft, 500, 1e-2);
}

// ---------------------------------------------------------------------------
// Weapons
// ---------------------------------------------------------------------------

TEST_F(Screens, ReloadAndReArmGiveTheDefaultFightersStoresBack)
{
  snprintf(set.plane_path[0], KL_STR, "%sAircraft/Fighters/Light Fighter/Fighter.acf", test_folder().c_str());
  load_plane(0);
  ASSERT_TRUE(pln[0].wpn_name[1][0]) << "the default fighter carries stores";
  std::vector<int> kinds;
  for (int i = 0; i < WPN_STATIONS; i++) kinds.push_back(wpn[0][i].type);
  ASSERT_NE(kinds[1], 0);
  mnw.top_win = 15;
  const float row1 = 333;   // stations 0 and 1 share the first row; 1 is on the right
  // Clear station 1, then click its button again to load it from its file.
  click(manage_wpn, 106 + 480, row1);
  EXPECT_EQ(wpn[0][1].type, 0);
  click(manage_wpn, 106 + 480, row1);
  EXPECT_EQ(wpn[0][1].type, kinds[1]);
  EXPECT_EQ(wpn_preview_station(), 1);
  // Empty every station, then re-arm.
  for (int i = 0; i < WPN_STATIONS; i++) wpn[0][i].type = 0;
  click(manage_wpn, mnw.win_dx / 2, 363);
  for (int i = 0; i < WPN_STATIONS; i++) EXPECT_EQ(wpn[0][i].type, kinds[(size_t)i]) << i;
}

// The station last loaded is shown in the well above the buttons as a
// turning model, 5 units in front of the eye through a frustum 1.5 wide at
// 1: its pixels lie within the circle its size allows about the well's
// middle, and they change as it tumbles.
TEST_F(Screens, TheWeaponsScreenShowsTheLastLoadedStoreTumbling)
{
  snprintf(set.plane_path[0], KL_STR, "%sAircraft/Fighters/Light Fighter/Fighter.acf", test_folder().c_str());
  load_plane(0);
  mnw.top_win = 15;
  const float row1 = 333;
  click(manage_wpn, 106 + 480, row1);   // clear station 1
  click(manage_wpn, 106 + 480, row1);   // and load it again: the preview shows it
  ASSERT_EQ(wpn_preview_station(), 1);

  // How far the store reaches from the model's origin: its station offset,
  // its body's farthest point and its fins.
  const wepn_struct& w = wpn[0][1];
  const int part = 1 + MDL_FIRST_WPN_PART;
  float body = 0;
  for (int st = 0; st < MDL_BODY_STATIONS; st++)
    for (int k = 0; k < MDL_BODY_POINTS; k++)
      body = fmaxf(body, std::sqrt(pln[0].body_X[part][st][k] * pln[0].body_X[part][st][k] +
                                   pln[0].body_Y[part][st][k] * pln[0].body_Y[part][st][k] +
                                   pln[0].body_Z[part][st][k] * pln[0].body_Z[part][st][k]));
  float fins = 0;
  for (int f = 0; f < WPN_FIN_SETS; f++)
    fins = fmaxf(fins, std::fabs(w.mis_fin_z[f]) + w.mis_fin_semilen[f] + w.mis_fin_cr[f] + w.mis_fin_ct[f]);
  const float reach = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z) + fmaxf(body, fins);
  ASSERT_GT(body, 0.05f) << "the store has a body";
  ASSERT_LT(reach, 4.0f);
  const float t = reach / (5 - reach);   // the widest tangent it can take

  // The well: (38, 383) to (win_dx - 39, win_dy - 65), less its rim.
  const float x1 = 38, y1 = 383, x2 = mnw.win_dx - 39, y2 = mnw.win_dy - 65;
  const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, sx = (x2 - x1) / 2 / 1.5f, sy = (y2 - y1) / 2 / 1.5f;
  const int X0 = (int)((x1 + 8 + mnw.xoff) * mnw.xy_scale), Y0 = (int)((y1 + 8) * mnw.xy_scale);
  const int W = (int)((x2 - x1 - 16) * mnw.xy_scale), H = (int)((y2 - y1 - 30) * mnw.xy_scale);
  auto frame = [&] {
    clear_frame();
    manage_wpn();
    std::vector<unsigned char> px((size_t)W * H * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(X0, Y0, W, H, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
  };
  // The well's own colour: its commonest.
  const std::vector<unsigned char> first = frame();
  std::map<int, int> count;
  for (size_t k = 0; k < first.size(); k += 3) count[first[k] << 16 | first[k + 1] << 8 | first[k + 2]]++;
  int mode = 0, most = 0;
  for (const auto& c : count)
    if (c.second > most) most = c.second, mode = c.first;
  const int bg[3] = {mode >> 16, mode >> 8 & 255, mode & 255};
  auto is_store = [&](const std::vector<unsigned char>& px, size_t k) {
    return std::abs(px[k] - bg[0]) + std::abs(px[k + 1] - bg[1]) + std::abs(px[k + 2] - bg[2]) > 40;
  };
  auto check = [&](const std::vector<unsigned char>& px) {
    int inside = 0, outside = 0;
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        if (!is_store(px, ((size_t)y * W + x) * 3)) continue;
        const float ux = (X0 + x + 0.5f) / mnw.xy_scale - mnw.xoff, uy = (Y0 + y + 0.5f) / mnw.xy_scale;
        const float dx = (ux - cx) / sx, dy = (uy - cy) / sy;
        (dx * dx + dy * dy <= t * t * 1.05f ? inside : outside)++;
      }
    EXPECT_GT(inside, 100) << "the store is drawn about the well's middle";
    EXPECT_EQ(outside, 0) << "nothing beyond the store's reach";
  };
  check(first);
  // Half a minute of frames: it settles, picks a new turn and tumbles.  Two
  // turns may bring it back to where it began (half a turn each way), so it
  // is looked at all along the way, not only at the end.
  mnw.prd = 0.1f;
  int most_changed = 0;
  for (int k = 1; k <= 300; k++) {
    mnw.elapsed_time += mnw.prd;
    if (k % 20) {
      manage_wpn();
      continue;
    }
    const std::vector<unsigned char> later = frame();
    check(later);
    int changed = 0;
    for (size_t q = 0; q < later.size(); q += 3)
      if (is_store(first, q) != is_store(later, q)) changed++;
    most_changed = std::max(most_changed, changed);
  }
  EXPECT_GT(most_changed, 50) << "the store has turned";
}

}  // namespace
