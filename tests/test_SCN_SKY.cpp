// The air between the eye and the world: visibility through the overcast
// bands and above the first transition height, the frame flags, the sun
// and moon against a solar-position formula worked here, the sky colour
// bitmap's reader, the frame's row blend, altitude, haze and light, and
// the user's shadow and the other aircraft, read back from the window.
#include <GL/gl.h>

#include <cmath>
#include <stdexcept>

#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_scn.h"
#include "SCN_START.h"
#include "test_KL_GRAPH_util.h"

namespace {

const double kPi = 3.14159265358979323846;

struct fatal_alert : std::runtime_error {
  fatal_alert() : std::runtime_error("fatal alert") {}
};
void throw_fatal() { throw fatal_alert(); }

// Clear weather over the region's middle, the eye 100 m up.
void calm_air()
{
  KL_init_constants();
  mnw.planet = 0;
  mnw.quorvane = 0;
  memset(&atm, 0, sizeof atm);
  atm.vis_rep = 20000;
  atm.vis_frmult = 1;
  atm.base_h_MSL[0] = atm.base_h_MSL[1] = 3000;
  atm.tops_h_MSL[0] = atm.tops_h_MSL[1] = 4000;
  msc.loc_apt_wrl = -1;
  con.view_ele = 100;
  flt[0].y_agl = 100;
  flt[0].lat = flt[0].lon = 0;
  con.view_is_external = 0;
  set.drawgload = 0;
}

// A sky table whose every entry tells its row, band and channel apart.
void distinct_table()
{
  for (int r = 0; r < 10; r++) {
    for (int b = 0; b < 10; b++)
      for (int k = 0; k < 3; k++) con.raw_sky_color[r][b][k] = 0.05f + 0.09f * r + 0.004f * b + 0.001f * k;
    for (int k = 0; k < 3; k++) {
      con.raw_wat_color[r][k] = 0.5f - 0.03f * r + 0.01f * k;
      con.raw_lit_color[r][0][k] = 0.3f + 0.01f * r;
      con.raw_lit_color[r][1][k] = 0.6f - 0.02f * r;
    }
  }
}

void colours_for_sun(float e, sky_frame_struct& s, float* La, float* Ld)
{
  overcast_bands(s);
  sky_visibility(s);
  sky_frame_flags(s);
  scn.sm_deg_off_horiz[0] = e;
  float hz[3];
  sky_colours(s, La, Ld, hz);
}

}  // namespace

// ---------------------------------------------------------------------------
// Visibility and flags
// ---------------------------------------------------------------------------

TEST(SkyVisibility, OvercastBandsThinBothVisibilitiesAndHideTheGround)
{
  calm_air();
  atm.cld_type[0] = CLD_OVERCAST;
  atm.base_h_MSL[0] = 1000, atm.tops_h_MSL[0] = 2000;
  // Base-high edge: 121.92 m times clamp(0.25 + (1000 - 0 - 75) * 0.00428571) = 1 -> 1121.92.
  // Through the heavier layer the flight visibility first grows from the
  // reported 20000 m toward the terrain maximum of 46300 m.
  auto grown = [](float ele) { return 20000 + (ele - 1000) / 1000 * 26300; };
  struct Case {
    float ele, vis_flight, vis_terr;
    int ground_visible, above_overcast;
  } cases[] = {
      {500, 20000, 20000, 1, 0},                                                  // below: as reported
      {1060.96f, 0.5f * (grown(1060.96f) + 185.2f), 0.5f * (20000 + 185.2f), 1, 0},   // half through the lower edge
      {1500, 185.2f, 185.2f, 0, 0},                                               // inside
      {1939.04f, 0.5f * (grown(1939.04f) + 185.2f), 0.5f * (20000 + 185.2f), 0, 1},   // half through the upper edge
      {2500, 46300, 20000, 0, 1},                                                 // above: no ground
  };
  for (const Case& c : cases) {
    sky_frame_struct s{};
    con.view_ele = c.ele;
    flt[0].y_agl = c.ele;
    overcast_bands(s);
    EXPECT_NEAR(s.base_hi[0], 1121.92f, 1e-2f);
    EXPECT_NEAR(s.top_lo[0], 1878.08f, 1e-2f);
    sky_visibility(s);
    sky_frame_flags(s);
    EXPECT_NEAR(atm.vis_flight, c.vis_flight, 1.0f) << "eye at " << c.ele;
    EXPECT_NEAR(atm.vis_terr, c.vis_terr, 1.0f) << "eye at " << c.ele;
    EXPECT_EQ(s.ground_visible, c.ground_visible) << "eye at " << c.ele;
    EXPECT_EQ(s.above_overcast, c.above_overcast) << "eye at " << c.ele;
  }
  // In training-device mode the base's band is 25 ft either side of the
  // base, whatever the field's height, and the layer's middle is taken
  // from its upper edge as the cloud pass takes it.
  mnw.quorvane = 1;
  const float ft25 = 25 * 0.3048f;
  struct Training {
    float ele, vis_terr;
  } training[] = {{1000 - ft25 - 0.5f, 20000}, {1000, 0.5f * (20000 + 185.2f)}, {1000 + ft25 + 0.5f, 185.2f}};
  for (const Training& c : training) {
    sky_frame_struct s{};
    con.view_ele = c.ele;
    flt[0].y_agl = c.ele;
    overcast_bands(s);
    EXPECT_NEAR(s.base_lo[0], 1000 - ft25, 1e-3f);
    EXPECT_NEAR(s.base_hi[0], 1000 + ft25, 1e-3f);
    EXPECT_NEAR(s.mid_off[0], c.ele - 0.5f * (1878.08f + 1000 + ft25), 1e-2f);
    sky_visibility(s);
    EXPECT_NEAR(atm.vis_terr, c.vis_terr, 1.0f) << "training mode, eye at " << c.ele;
  }
  mnw.quorvane = 0;
}

TEST(SkyVisibility, HorizonLawAboveTheFirstTransitionAndTheMeanOfAFlatLayer)
{
  calm_air();
  // A layer whose base equals its tops: the mean of reported and maximum.
  atm.base_h_MSL[0] = atm.tops_h_MSL[0] = 0;
  sky_frame_struct s{};
  overcast_bands(s);
  sky_visibility(s);
  EXPECT_NEAR(atm.vis_flight, 0.5f * (20000 + 46300), 1);
  // Halfway between 15 km and 60 km: the mean of the terrain maximum and
  // the distance to the horizon, worked here from the planet radius.
  calm_air();
  const double R = con.planet_rad[0], D = R + 37500;
  const double horizon = sqrt(D * D - R * R) * sqrt(1 - (R / D) * (R / D));
  con.view_ele = 37500;
  atm.vis_frmult = 2;
  overcast_bands(s);
  sky_visibility(s);
  sky_frame_flags(s);
  EXPECT_NEAR(atm.vis_flight, 2 * 0.5 * (46300 + horizon), 0.002 * horizon);
  EXPECT_EQ(s.high, 1);
  EXPECT_EQ(s.below_terrain_range, 1);
  con.view_ele = 50000;   // beyond the terrain range of 25 nm
  sky_frame_flags(s);
  EXPECT_EQ(s.below_terrain_range, 0);
  EXPECT_EQ(s.ground_visible, 0);
}

TEST(SkyVisibility, NearerLayerHeavierLayerLightningAndFires)
{
  calm_air();
  atm.cld_type[0] = 1, atm.cld_type[1] = CLD_OVERCAST;
  atm.base_h_MSL[0] = 600, atm.tops_h_MSL[0] = 900;
  atm.base_h_MSL[1] = 3000, atm.tops_h_MSL[1] = 5000;
  atm.lightning_flashing = 1;
  atm.strike_distance = 10;
  atm.temp_sea_C = 15;
  scn.fire_avail = 1;
  sky_frame_struct s{};
  con.view_ele = 1200;   // above layer 0, under the overcast
  flt[0].y_agl = 1200;
  sky_frame(s);
  EXPECT_EQ(s.heavier_layer, 1);
  EXPECT_EQ(s.nearer_layer, 0);
  EXPECT_EQ(s.farther_layer, 1);
  EXPECT_EQ(s.draw_lightning, 1);
  EXPECT_NEAR(s.flash, 0.2f, 1e-6f);
  EXPECT_EQ(s.draw_fires, 1);
  atm.rain = 0.1f;
  sky_frame(s);
  EXPECT_EQ(s.draw_fires, 0) << "rain puts the fires out of sight";
}

// ---------------------------------------------------------------------------
// Sun and moon
// ---------------------------------------------------------------------------

// Declination by the usual cosine-of-the-year approximation, degrees.
static double declination_of_day(int day_from_jan1)
{
  return 23.45 * sin(2 * kPi * (284 + day_from_jan1 + 1) / 365.0);
}

TEST(SunAndMoon, MatchTheSolarPositionOnTheEquatorAndTheDeclinationOfTheYear)
{
  calm_air();
  msc.locl_date_jan1 = 262;
  msc.zulu_time = 32400;
  sun_and_moon();
  EXPECT_NEAR(scn.sm_deg_off_horiz[0], 45, 1e-4f);
  EXPECT_NEAR(scn.sm_azi[0], -45, 1e-4f);
  EXPECT_NEAR(scn.sm_azi[1], 135, 1e-4f);
  EXPECT_NEAR(scn.sm_deg_off_horiz[1], -45, 1e-4f);
  EXPECT_NEAR(scn.sm_dec[0], 0, 1e-4f);
  msc.locl_date_jan1 = 172;
  sun_and_moon();
  EXPECT_NEAR(scn.sm_dec[0], 23.5f, 1e-4f);
  EXPECT_EQ(scn.sm_dec[1], scn.sm_dec[0]);

  // On the equator at the equinox the spherical law sin(el) = cos(H) holds
  // exactly, H the hour angle from the longitude and the universal time.
  msc.locl_date_jan1 = 262;
  struct Case {
    float lon, zulu_h;
  } cases[] = {{0, 6}, {0, 12}, {0, 15.5f}, {90, 3}, {-120, 20}, {45, 23}, {-10, 0.5f}};
  for (const Case& c : cases) {
    flt[0].lon = c.lon;
    msc.zulu_time = c.zulu_h * 3600;
    sun_and_moon();
    double H = fmod((c.zulu_h + c.lon / 15.0 - 12) * 15.0 + 540.0, 360.0) - 180.0;
    double el = asin(cos(H * kPi / 180)) * 180 / kPi;
    EXPECT_NEAR(scn.sm_deg_off_horiz[0], el, 2e-3) << "lon " << c.lon << " at " << c.zulu_h << " h";
    EXPECT_NEAR(scn.sm_azi[0], H, 2e-3) << "lon " << c.lon << " at " << c.zulu_h << " h";
    // The moon stands opposite.
    const double moon_off = fmod(scn.sm_azi[1] - H + 720.0, 360.0);
    EXPECT_NEAR(moon_off, 180, 2e-3);
    EXPECT_NEAR(scn.sm_deg_off_horiz[1], -el, 2e-3);
  }
  // Through the year the declination keeps within 1.6 degrees of the
  // approximation, with its sign.
  for (int day = 0; day < 365; day += 13) {
    msc.locl_date_jan1 = day;
    sun_and_moon();
    EXPECT_NEAR(scn.sm_dec[0], declination_of_day(day), 1.6) << "day " << day;
  }
  // North of the equator at noon in June the sun stands higher than at the
  // same place in December.
  flt[0].lat = 40, flt[0].lon = 0, msc.zulu_time = 12 * 3600;
  msc.locl_date_jan1 = 172;
  sun_and_moon();
  const float june = scn.sm_deg_off_horiz[0];
  msc.locl_date_jan1 = 355;
  sun_and_moon();
  EXPECT_GT(june, scn.sm_deg_off_horiz[0] + 25);
}

// The sun's elevation worked independently: the declination of the
// day of the year by Spencer's series, the hour angle from the mean solar
// time of the longitude, sin e = sin(lat) sin(decl) + cos(lat) cos(decl)
// cos(H).  The program's 360-day calendar counts 30 days a month.
static double solar_elevation(double lat, double lon, int month, int mday, double zulu_h)
{
  static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const double g = 2 * kPi / 365 * (before[month - 1] + mday - 1);
  const double decl = 0.006918 - 0.399912 * cos(g) + 0.070257 * sin(g) - 0.006758 * cos(2 * g) +
                      0.000907 * sin(2 * g) - 0.002697 * cos(3 * g) + 0.00148 * sin(3 * g);
  const double H = (zulu_h + lon / 15 - 12) * 15 * kPi / 180, p = lat * kPi / 180;
  return asin(sin(p) * sin(decl) + cos(p) * cos(decl) * cos(H)) * 180 / kPi;
}

// Six places from 70 N to 45 S, each at a date and three local mean times:
// the stored sun elevation is the sky's within what the 360-day
// declination law allows.
TEST(SunAndMoon, TheSunStandsWhereTheSkyPutsItFromTheArcticToTheSouth)
{
  calm_air();
  struct Place {
    const char* name;
    double lat, lon;
    int month, mday;
  } places[] = {
      {"Tromso, 21 June", 69.65, 18.96, 6, 21},        {"London, 5 August", 51.48, -0.46, 8, 5},
      {"San Bernardino, 17 December", 34.1, -117.24, 12, 17}, {"Quito, 20 March", -0.18, -78.47, 3, 20},
      {"Sydney, 15 January", -33.87, 151.21, 1, 15},   {"Dunedin, 1 September", -45.87, 170.5, 9, 1},
  };
  for (const Place& p : places) {
    flt[0].lat = (float)p.lat;
    flt[0].lon = (float)p.lon;
    msc.locl_date_jan1 = 30 * (p.month - 1) + p.mday - 1;
    for (double local : {8.5, 12.0, 16.0}) {
      const double zulu_h = fmod(local - p.lon / 15 + 48, 24);
      msc.zulu_time = (float)(zulu_h * 3600);
      sun_and_moon();
      EXPECT_NEAR(scn.sm_deg_off_horiz[0], solar_elevation(p.lat, p.lon, p.month, p.mday, zulu_h), 1.5)
          << p.name << " at " << local << " h mean solar time";
    }
  }
  // The example of a December noon at San Bernardino: 32.5 degrees, where a
  // law linear in the hour put it near 60.
  flt[0].lat = 34.1f, flt[0].lon = -117.24f;
  msc.locl_date_jan1 = 346;
  msc.zulu_time = 20 * 3600;   // 12:00 Pacific standard time
  sun_and_moon();
  EXPECT_NEAR(scn.sm_deg_off_horiz[0], 32.5f, 0.5f);
  // The moon stands where its own hour angle puts it, on the far side of
  // the sky: below the horizon at noon, as high at midnight as the sun is at
  // noon half a year later.
  EXPECT_LT(scn.sm_deg_off_horiz[1], -20);
}

// The moon's picture follows its angle from the sun: full when it stands
// opposite (the equinox, where both lie on the equator), gibbous when the
// shared declination takes them out of line (180 - 2 x 23.5 = 133 degrees
// at the solstice), lit on the side the sun is on as the viewer faces it.
TEST(SunAndMoon, TheMoonsPhasePictureFollowsItsAngleFromTheSun)
{
  calm_air();
  flt[0].lat = 34.1f, flt[0].lon = 0;
  msc.locl_date_jan1 = 262;
  for (float zulu_h : {0.0f, 3.0f, 21.5f}) {
    msc.zulu_time = zulu_h * 3600;
    for (float psi : {0.0f, 135.0f, 250.0f}) {
      con.view_psi = psi;
      sun_and_moon();
      EXPECT_EQ(moon_texture(), 157) << "full, at " << zulu_h << " h facing " << psi;
    }
  }
  // June, two hours after midnight: the moon high in the west-south-west
  // (azimuth 256), the sun below the north-east horizon.  Facing the moon
  // the sun lies to the right: lit on the right, 133 degrees round from new
  // (picture 9); facing away, the mirror picture, 227 degrees (15).
  msc.locl_date_jan1 = 172;
  msc.zulu_time = 2 * 3600;
  sun_and_moon();
  con.view_psi = 256;
  EXPECT_EQ(moon_texture(), 145 + 9);
  con.view_psi = 76;
  EXPECT_EQ(moon_texture(), 145 + 15);
  con.view_psi = 0;
}

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

TEST(SkyColours, RowBlendBySunElevationAndTheSunDiscColour)
{
  calm_air();
  con.view_ele = 0;
  distinct_table();
  struct Case {
    float e;
    int a, b;
    float w;
    float g93, b93;
  } cases[] = {
      {9, 0, 0, 1, 1, 1},       {20, 0, 0, 1, 1, 1},      {6.5f, 0, 1, 0.5f, 1, 1},
      {4, 1, 1, 1, 1, 1},       {1.5f, 1, 2, 0.5f, 0.75f, 0.625f}, {-1, 2, 2, 1, 0.5f, 0.25f},
      {-3.5f, 2, 3, 0.5f, 0.75f, 0.625f}, {-6, 3, 3, 1, 1, 1}, {-40, 3, 3, 1, 1, 1},
  };
  for (const Case& c : cases) {
    sky_frame_struct s{};
    float La[3], Ld[3];
    colours_for_sun(c.e, s, La, Ld);
    for (int b : {0, 4, 9})
      for (int k = 0; k < 3; k++) {
        const float want = c.w * con.raw_sky_color[c.a][b][k] + (1 - c.w) * con.raw_sky_color[c.b][b][k];
        EXPECT_NEAR(con.rgb_sky[b][k], want, 2e-4f) << "sun at " << c.e << " band " << b;
      }
    EXPECT_NEAR(con.rgb_water[1], c.w * con.raw_wat_color[c.a][1] + (1 - c.w) * con.raw_wat_color[c.b][1], 1e-5f);
    EXPECT_NEAR(col_rgb[93][0], 1, 1e-6f);
    EXPECT_NEAR(col_rgb[93][1], c.g93, 1e-5f) << "sun at " << c.e;
    EXPECT_NEAR(col_rgb[93][2], c.b93, 1e-5f) << "sun at " << c.e;
  }
  // Under the middle of an overcast the overcast rows stand in.
  atm.cld_type[0] = CLD_OVERCAST;
  atm.base_h_MSL[0] = 10000, atm.tops_h_MSL[0] = 12000;
  sky_frame_struct s{};
  float La[3], Ld[3];
  colours_for_sun(30, s, La, Ld);
  EXPECT_NEAR(con.rgb_sky[0][0], con.raw_sky_color[4][0][0], 2e-4f);
  // On Mars the Mars rows, and the sun's disc stays white.
  calm_air();
  con.view_ele = 0;
  mnw.planet = 1;
  for (float e : {20.0f, -1.0f, 1.5f, -20.0f}) {
    colours_for_sun(e, s, La, Ld);
    const float w = e >= 9 ? 1 : e < -6 ? 0 : fminf(fmaxf((e - 9) / 15 + 1, 0), 1);
    EXPECT_NEAR(con.rgb_water[0], w * con.raw_wat_color[8][0] + (1 - w) * con.raw_wat_color[9][0], 1e-5f);
    EXPECT_EQ(col_rgb[93][1], 1);
    EXPECT_EQ(col_rgb[93][2], 1);
  }
}

TEST(SkyColours, AltitudeDarkensTheHighBandsAndHazeWashesThemToTheHorizon)
{
  calm_air();
  distinct_table();
  // The standard atmosphere gives 0.36392 kg/m3 there, against 1.225.
  EXPECT_NEAR(sky_density_ratio(11000), 0.54505f, 5e-4f);
  con.view_ele = 11000;
  sky_frame_struct s{};
  float La[3], Ld[3];
  atm.vis_rep = 20000;
  atm.base_h_MSL[0] = atm.base_h_MSL[1] = 30000;   // the eye stays below the layers
  atm.tops_h_MSL[0] = atm.tops_h_MSL[1] = 31000;
  colours_for_sun(30, s, La, Ld);
  const float r = 0.54505f;
  const float factor[10] = {1, 0.75f + 0.25f * r, 0.5f + 0.5f * r, 0.25f + 0.75f * r, r, r, r, r, r, r};
  for (int b = 0; b < 10; b++)
    EXPECT_NEAR(con.rgb_sky[b][2], con.raw_sky_color[0][b][2] * factor[b], 3e-4f) << "band " << b;

  con.view_ele = 0;
  for (float vis : {185.2f, 100.0f}) {
    atm.vis_rep = vis;
    colours_for_sun(30, s, La, Ld);
    for (int b = 1; b < 10; b++)
      for (int k = 0; k < 3; k++) EXPECT_NEAR(con.rgb_sky[b][k], con.rgb_sky[0][k], 1e-6f) << "vis " << vis;
  }
  atm.vis_rep = 12964;
  colours_for_sun(30, s, La, Ld);
  for (int b = 0; b < 10; b++) EXPECT_NEAR(con.rgb_sky[b][0], con.raw_sky_color[0][b][0], 2e-4f);
  // Black from twice the second transition height.
  con.view_ele = 120000;
  colours_for_sun(30, s, La, Ld);
  EXPECT_EQ(con.rgb_sky[0][0], 0);
  EXPECT_EQ(con.rgb_sky[9][2], 0);
}

TEST(SkyColours, DarknessAndTheCockpitLightsThatLightningLeavesAlone)
{
  calm_air();
  con.view_ele = 0;
  distinct_table();
  for (int r = 0; r < 10; r++)
    for (int k = 0; k < 3; k++) con.raw_lit_color[r][0][k] = 0.3f, con.raw_lit_color[r][1][k] = 0.7f;
  set.battery = 1;
  pln[0].num_engines = 1;
  flt[0].ENGN_bat_volt[0] = 24;
  flt[0].fail_stat[35] = flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
  sky_frame_struct s{};
  float La[3], Ld[3];
  set.cockpit_lite_on = 0;
  colours_for_sun(30, s, La, Ld);
  EXPECT_NEAR(r_manual_lighting, 0.5f, 1e-6f);
  EXPECT_NEAR(con.rgb_cloud[2], 0.5f, 1e-6f);
  EXPECT_NEAR(scn.lite_rat_on, 0.4f, 1e-6f);
  EXPECT_EQ(set.cockpit_lite_on, 1);
  // A failed electrical system keeps them off.
  flt[0].fail_stat[FAIL_ELECTRICAL] = FAIL_FAILED;
  colours_for_sun(30, s, La, Ld);
  EXPECT_EQ(set.cockpit_lite_on, 0);
  flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
  // Bright light: 1 - 0.4 * 2.4 = 0.04, lights off; but not while the
  // lightning flashes.
  for (int r = 0; r < 10; r++)
    for (int k = 0; k < 3; k++) con.raw_lit_color[r][0][k] = con.raw_lit_color[r][1][k] = 0.8f;
  set.cockpit_lite_on = 1;
  atm.lightning_flashing = 1;
  colours_for_sun(30, s, La, Ld);
  EXPECT_NEAR(scn.lite_rat_on, 0.04f, 1e-5f);
  EXPECT_EQ(set.cockpit_lite_on, 1) << "a flash neither switches them on nor off";
  atm.lightning_flashing = 0;
  colours_for_sun(30, s, La, Ld);
  EXPECT_EQ(set.cockpit_lite_on, 0);
  // Dark again (0.4) while the lightning flashes: they stay off until it ends.
  for (int r = 0; r < 10; r++)
    for (int k = 0; k < 3; k++) con.raw_lit_color[r][0][k] = 0.3f, con.raw_lit_color[r][1][k] = 0.7f;
  atm.lightning_flashing = 1;
  colours_for_sun(30, s, La, Ld);
  EXPECT_NEAR(scn.lite_rat_on, 0.4f, 1e-6f);
  EXPECT_EQ(set.cockpit_lite_on, 0) << "a flash switched the cockpit lights on";
  atm.lightning_flashing = 0;
  colours_for_sun(30, s, La, Ld);
  EXPECT_EQ(set.cockpit_lite_on, 1);
}

TEST(SkyColours, TintsPullTowardRedAndWhite)
{
  calm_air();
  con.view_ele = 0;
  distinct_table();
  sky_frame_struct s{};
  float La[3], Ld[3];
  colours_for_sun(30, s, La, Ld);
  float plain[3];
  memcpy(plain, con.rgb_sky[3], sizeof plain);
  s.red_tint = 0.5f;
  float hz[3];
  sky_colours(s, La, Ld, hz);
  EXPECT_NEAR(con.rgb_sky[3][0], plain[0] + 0.5f * (1 - plain[0]), 1e-5f);
  EXPECT_NEAR(con.rgb_sky[3][1], 0.5f * plain[1], 1e-5f);
  s.red_tint = 0, s.strobe = -3;   // below 0: no flash
  sky_colours(s, La, Ld, hz);
  EXPECT_NEAR(con.rgb_sky[3][1], plain[1], 1e-5f);
  s.strobe = 0.25f;
  sky_colours(s, La, Ld, hz);
  EXPECT_NEAR(con.rgb_sky[3][1], plain[1] + 0.25f * (1 - plain[1]), 1e-5f);
}

// ---------------------------------------------------------------------------
// The sky colour bitmap
// ---------------------------------------------------------------------------

struct SkyBitmap : ::testing::Test {
  void SetUp() override
  {
    KL_init_constants();
    snprintf(bmp_path, KL_STR, "%sResources/bitmaps/", test_folder().c_str());
    MACIBM_fatal_trap = throw_fatal;
  }
  void TearDown() override { MACIBM_fatal_trap = nullptr; }
};

TEST_F(SkyBitmap, ReadsTheTenConditionsAtTheirPixels)
{
  // Each pixel says where it is: red the column, green the row's low bits,
  // blue the high bits of the row.
  bmp_spec spec;
  spec.w = 1024, spec.h = 254;
  write_bitmap("sky_probe", spec, [](int row, int col) {
    return rgb_px{col & 255, row & 255, (row >> 8) * 100 + (col >> 8) * 20};
  });
  get_sky_colors("sky_probe");
  const int band_y[10] = {33, 57, 82, 106, 131, 155, 180, 204, 229, 253};
  for (int r = 0; r < 10; r++) {
    for (int b = 0; b < 10; b++) {
      EXPECT_FLOAT_EQ(con.raw_sky_color[r][b][0], (14 * r + 7) / 255.0f);
      EXPECT_FLOAT_EQ(con.raw_sky_color[r][b][1], band_y[b] / 255.0f);
    }
    EXPECT_FLOAT_EQ(con.raw_wat_color[r][1], 12 / 255.0f);
    EXPECT_FLOAT_EQ(con.raw_lit_color[r][0][0], (14 * r + 4) / 255.0f);
    EXPECT_FLOAT_EQ(con.raw_lit_color[r][1][0], (14 * r + 10) / 255.0f);
    EXPECT_FLOAT_EQ(con.raw_lit_color[r][1][1], 19 / 255.0f);
  }
}

TEST_F(SkyBitmap, AMissingSmallOrNot24BitBitmapIsFatal)
{
  bmp_spec narrow;
  narrow.w = 512, narrow.h = 254;
  write_bitmap("sky_narrow", narrow, [](int, int) { return rgb_px{1, 2, 3}; });
  bmp_spec low;
  low.w = 1024, low.h = 253;
  write_bitmap("sky_low", low, [](int, int) { return rgb_px{1, 2, 3}; });
  bmp_spec deep;
  deep.w = 1024, deep.h = 254, deep.depth = 32;
  write_bitmap("sky_deep", deep, [](int, int) { return rgb_px{1, 2, 3}; });
  bmp_spec cut;
  cut.w = 1024, cut.h = 254, cut.cut_bytes = 3000;
  write_bitmap("sky_cut", cut, [](int, int) { return rgb_px{1, 2, 3}; });
  for (const char* name : {"sky_none", "sky_narrow", "sky_low", "sky_deep", "sky_cut"}) {
    const size_t before = error_out().size();
    EXPECT_THROW(get_sky_colors(name), fatal_alert) << name;
    EXPECT_NE(error_out().find("Could not open sky colors bitmap!", before), std::string::npos) << name;
  }
}

TEST_F(SkyBitmap, TheShippedBitmapHoldsDistinctConditions)
{
  get_sky_colors("skycolors");
  auto sum = [](const float* c) { return c[0] + c[1] + c[2]; };
  EXPECT_GT(sum(con.raw_sky_color[0][9]), 0.5f) << "a clear day is bright";
  EXPECT_LT(sum(con.raw_sky_color[3][9]), 0.2f) << "the night is dark";
  EXPECT_GT(con.raw_sky_color[0][9][2], con.raw_sky_color[0][9][0]) << "a blue day sky";
  EXPECT_GT(con.raw_sky_color[2][0][0], con.raw_sky_color[2][0][2]) << "a red sunset horizon";
  EXPECT_GT(con.raw_sky_color[8][0][0], con.raw_sky_color[8][0][2]) << "a butterscotch Mars";
  EXPECT_GT(sum(con.raw_lit_color[0][1]), sum(con.raw_lit_color[3][1]));
}

TEST(SkyBitmapGenerator, WritesTheSameBytesEveryRun)
{
  const std::string dir = test_folder() + "gen_sky_runs";
  std::filesystem::create_directories(dir + "/a");
  std::filesystem::create_directories(dir + "/b");
  for (const char* run : {"/a", "/b"}) {
    const std::string cmd = std::string("'" AV_GEN_SKY_EXE "' '" AV_SKY_SOURCE "' '") + dir + run + "'";
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
  }
  const std::string a = read_file(dir + "/a/skycolors.BMP"), b = read_file(dir + "/b/skycolors.BMP");
  EXPECT_EQ(a.size(), 54u + 1024u * 256u * 3u);
  EXPECT_TRUE(a == b) << "two runs differ";
  EXPECT_TRUE(a == read_file(std::string(AV_DATA_DIR) + "Resources/bitmaps/skycolors.BMP"))
      << "the build's copy differs from a fresh run";
  // A table that lacks a condition is refused.
  FILE* f = fopen((dir + "/short.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("0  1 2 3  4 5 6  7 8 9  10 11 12  13 14 15\n", f);
  fclose(f);
  const std::string bad = std::string("'" AV_GEN_SKY_EXE "' '") + dir + "/short.txt' '" + dir + "/a' 2>/dev/null";
  EXPECT_NE(system(bad.c_str()), 0);
  std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------------------
// The aircraft pass
// ---------------------------------------------------------------------------

TEST(OtherAircraft, DrawnOnlyStrictlyInsideTheFlightVisibility)
{
  calm_air();
  con.view_xyz[0] = 100, con.view_xyz[1] = 50, con.view_xyz[2] = -300;
  con.zoom_act = 1;
  atm.vis_flight = 5000;
  pln[3].size_x = 10, pln[3].size_z = 10;   // 14.1 m: model out to 1414 m
  struct Case {
    float dx, dz, dy;
    int detail;
  } cases[] = {
      {3000, -4000, 0, -1},        // exactly at the visibility
      {2999.4f, -3999.2f, 0, 0},   // a metre inside: its lights
      {0, -5001, 0, -1},
      {-4999, 0, 3000, 0},         // horizontal distance counts, not height
      {600, 800, 0, 1},            // near: the model
      {0, 1500, 0, 0},
  };
  for (const Case& c : cases) {
    flt[3].x = con.view_xyz[0] + c.dx, flt[3].z = con.view_xyz[2] + c.dz, flt[3].y = con.view_xyz[1] + c.dy;
    EXPECT_EQ(plane_detail(3), c.detail) << c.dx << ", " << c.dz;
  }
  atm.vis_flight = 0;
  flt[3].x = con.view_xyz[0] + 1, flt[3].z = con.view_xyz[2];
  EXPECT_EQ(plane_detail(3), -1) << "no visibility, no aircraft";
}

namespace {
// The darkened pixels of a top-down view onto a white ground, and their
// extent in x and y.
struct shadow_px {
  int count = 0, w = 0, h = 0, darkest = 255;
};
shadow_px shadow_from_above(float phi, float the)
{
  flt[0].cosphi = cosf(phi * (float)kPi / 180), flt[0].costhe = cosf(the * (float)kPi / 180);
  clear_frame(1, 1, 1);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 1e6f);
  glFogf(GL_FOG_END, 2e6f);
  const float eye[3] = {flt[0].x, 200, flt[0].z};
  set_scene_camera(eye, 0, -90, 0);
  plot_planes_ext(1, 0);   // the shadow and no aircraft
  std::vector<unsigned char> px(1024 * 768 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  shadow_px s;
  int lo_x = 9999, hi_x = -1, lo_y = 9999, hi_y = -1;
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) {
      const int v = px[((size_t)y * 1024 + x) * 3];
      if (v > 250) continue;
      s.count++;
      s.darkest = std::min(s.darkest, v);
      lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x), lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
    }
  if (s.count) s.w = hi_x - lo_x + 1, s.h = hi_y - lo_y + 1;
  return s;
}
}  // namespace

TEST(OtherAircraft, TheShadowFadesInTheDarkAndNarrowsWithBankAndPitch)
{
  calm_air();
  con.zoom_act = 1;
  scn.FOV = 70;
  // A white shadow texture, so the quad shows its colour and alpha.
  std::vector<unsigned char> white(16 * 16 * 3, 255);
  OGL_load_tex("shadow", 52, 0, GL_RGB, 16, 16, white.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  OGL_assigncolor(24, 0, 0, 0);
  flt[0].x = 30, flt[0].z = -40, flt[0].psi = 0;
  env.local_y_cg = 0;
  pln[0].size_x = 20, pln[0].size_z = 10;   // wider than long
  rgb_gload = 1;

  struct Light {
    float m, alpha;
  } lights[] = {{0.5f, 0.3f}, {2.0f, 0.75f}, {0.05f, 0.03f}};
  for (const Light& l : lights) {
    r_manual_lighting = g_manual_lighting = b_manual_lighting = l.m;
    EXPECT_NEAR(shadow_alpha(), l.alpha, 1e-6f);
    const shadow_px s = shadow_from_above(0, 0);
    ASSERT_GT(s.count, 1000) << "no shadow drawn";
    EXPECT_NEAR(s.darkest, 255 * (1 - l.alpha), 2.5f) << "light " << l.m;
  }
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  const shadow_px level = shadow_from_above(0, 0);
  EXPECT_NEAR((float)level.w / level.h, 2, 0.05f) << "the span lies across the screen";
  const shadow_px banked = shadow_from_above(60, 0);
  EXPECT_NEAR((float)banked.w / level.w, 0.5f, 0.02f);
  EXPECT_NEAR(banked.h, level.h, 1);
  const shadow_px pitched = shadow_from_above(0, 60);
  EXPECT_NEAR((float)pitched.h / level.h, 0.5f, 0.02f);
  EXPECT_NEAR(pitched.w, level.w, 1);

  // A plugin that answers hook 10 with 0 takes the shadow away too.
  auto saved = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = [](int code) { return code == 10 ? 0 : 1; };
  EXPECT_EQ(shadow_from_above(0, 0).count, 0);
  KL_host.AVPDoDrawingHook = saved;
}
