// The airports of the scene: the runway outline, the signs' numbers and
// letters, the slope indicators and the other light rules, the windsock's
// droop, the runway under the aircraft with the Mars wire, and what the
// airport pass draws (read back from the window) when a plugin takes its
// surfaces.
#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_runway.h"
#include "KL_TYPES_scn.h"
#include "KL_TYPES_world.h"
#include "SCN_AIRPORTS.h"
#include "SCN_START.h"
#include "test_KL_GRAPH_util.h"

namespace {

const double kD2R = 3.14159265358979323846 / 180;

// ---------------------------------------------------------------------------
// Outline
// ---------------------------------------------------------------------------

// The four corners of runway record r as local metres at their elevation.
void outline_local(int apt, int r, float (*xyz)[3], float* el)
{
  float lat[4], lon[4];
  rwy_wrl = r;
  plot_build_rwy(apt, r, lat, lon, el, 0);
  for (int k = 0; k < 4; k++) xyz_with_latlonel(&xyz[k][0], &xyz[k][1], &xyz[k][2], lat[k], lon[k], el[k]);
}

}  // namespace

// On the equator at the reference meridian, heading 0: the start end lies
// south (+z), the far end north, corner 1 east of corner 0; the pads lengthen
// each end by its own whole feet.
TEST(RunwayOutline, HeadingZeroAtTheReferenceMeridianWithAndWithoutPads)
{
  KL_init_constants();
  mnw.planet = 0;
  env.lat_sou = -lat_secs_os[0];   // the region's reference parallel is the equator
  env.lon_wes = 10;
  const int a = 3, r = 11;
  apt_h[a] = 250;
  rwy_lat[r] = 0;
  rwy_lon[r] = env.lon_wes + lon_secs_os[0];
  rwy_hdng[r] = 0;
  rwy_len[r] = 3000;
  rwy_width[r] = 45;
  float cx, cy, cz;
  xyz_with_latlonel(&cx, &cy, &cz, rwy_lat[r], rwy_lon[r], apt_h[a]);
  struct Case {
    double blast;
    float south, north;   // m from the centre
  } cases[] = {{0, 1500, 1500}, {1000.0500, 1804.8f, 1652.4f}};
  for (const Case& c : cases) {
    rwy_blast[r] = (float)c.blast;
    float p[4][3], el[4];
    outline_local(a, r, p, el);
    const float across[4] = {-22.5f, 22.5f, -22.5f, 22.5f};
    const float along[4] = {c.south, c.south, -c.north, -c.north};
    for (int k = 0; k < 4; k++) {
      EXPECT_NEAR(p[k][0] - cx, across[k], 0.01f) << "corner " << k << ", pads " << c.blast;
      EXPECT_NEAR(p[k][2] - cz, along[k], 0.01f) << "corner " << k << ", pads " << c.blast;
      // The corners stay at the airport's elevation, the sphere's drop
      // over 1.8 km being a quarter of a metre.
      EXPECT_NEAR(el[k], apt_h[a], 0.3f) << k;
    }
    EXPECT_GT(p[1][0], p[0][0]) << "corner 1 lies east of corner 0";
  }
}

// Heading 55 on a region corner at 47 N: the corners are the pads' and
// half-widths' offsets turned by the heading plus the meridian's slant.
TEST(RunwayOutline, TurnedByTheHeadingOffTheEquator)
{
  KL_init_constants();
  mnw.planet = 0;
  env.lat_sou = 47, env.lon_wes = -123;
  const int a = 4, r = 12;
  apt_h[a] = 600;
  rwy_lat[r] = 47.2f, rwy_lon[r] = -122.3f;   // east of the reference meridian
  rwy_hdng[r] = 55, rwy_len[r] = 2400, rwy_width[r] = 60;
  rwy_blast[r] = 300.0700f;
  float cx, cy, cz;
  xyz_with_latlonel(&cx, &cy, &cz, rwy_lat[r], rwy_lon[r], apt_h[a]);
  const double psi = (55 + z_north_os(rwy_lat[r], rwy_lon[r])) * kD2R;
  EXPECT_GT(std::fabs(z_north_os(rwy_lat[r], rwy_lon[r])), 0.2f) << "the slant must matter here";
  const double fwd[2] = {sin(psi), -cos(psi)}, right[2] = {cos(psi), sin(psi)};
  const double start = 1200 + 300 * 0.3048, far = 1200 + 700 * 0.3048;
  const double off[4][2] = {{-30, -start}, {30, -start}, {-30, far}, {30, far}};   // right, ahead
  float p[4][3], el[4];
  outline_local(a, r, p, el);
  for (int k = 0; k < 4; k++) {
    const double ex = cx + off[k][0] * right[0] + off[k][1] * fwd[0];
    const double ez = cz + off[k][0] * right[1] + off[k][1] * fwd[1];
    EXPECT_NEAR(p[k][0], ex, 1.0) << k;   // latitudes and longitudes are single precision
    EXPECT_NEAR(p[k][2], ez, 1.0) << k;
  }
}

// ---------------------------------------------------------------------------
// Signs, slope lights, windsock
// ---------------------------------------------------------------------------

TEST(RunwaySigns, FarEndNumberAndTheLetterSeenFromEachEnd)
{
  struct Case {
    const char* numstr;
    int near_n, far_n, near_glyph, far_glyph;
  } cases[] = {
      {"36", 36, 18, 15, 15}, {"18", 18, 36, 15, 15}, {"01", 1, 19, 15, 15},
      {"09L", 9, 27, 10, 11}, {"27R", 27, 9, 11, 10},  {"17C", 17, 35, 15, 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sign_number(c.numstr, 0), c.near_n) << c.numstr;
    EXPECT_EQ(sign_number(c.numstr, 1), c.far_n) << c.numstr;
    EXPECT_EQ(sign_letter_glyph(c.numstr[2], 0), c.near_glyph) << c.numstr;
    EXPECT_EQ(sign_letter_glyph(c.numstr[2], 1), c.far_glyph) << c.numstr;
  }
  EXPECT_EQ(sign_number("xA", 1), 0) << "no digits, no number";
}

namespace {
// The colour a slope light of code shows to the eye con.view_xyz.
airport_light_point slope_point(int code, const float* light)
{
  airport_light_point pts[2];
  int mast = 1;
  const int n = airport_light_points(code, light, 0, 0, 0, 1, pts, &mast);
  EXPECT_EQ(n, 1) << code;
  EXPECT_EQ(mast, 0);
  return pts[0];
}
}  // namespace

// Each indicator turns white exactly at its angle (equal counts as white)
// and is red just below it, by day as by night.
TEST(SlopeLights, WhiteFromTheirThresholdRedBelow)
{
  KL_init_constants();
  const float light[3] = {120, 300, -80};
  const float deg[10] = {2.5f, 3.5f, 2.6f, 2.9f, 3.1f, 3.4f, 17, 19, 21, 23};
  for (float dark : {0.0f, 1.0f}) {
    scn.lite_rat_on = dark;
    for (int k = 0; k < 10; k++) {
      const int code = 97 + k;
      EXPECT_FLOAT_EQ(slope_threshold(code), deg[k]);
      // The eye 2 km out; raised to the lowest height the rule sees at the
      // threshold, then one step lower.
      con.view_xyz[0] = light[0] + 1200, con.view_xyz[2] = light[2] - 1600;
      float y = light[1] + 2000 * (float)tan(deg[k] * kD2R) - 0.05f;
      con.view_xyz[1] = y;
      while (slope_elevation(con.view_xyz, light) < deg[k]) con.view_xyz[1] = y = nextafterf(y, 1e9f);
      EXPECT_NEAR(slope_elevation(con.view_xyz, light), deg[k], 1e-4f);
      airport_light_point p = slope_point(code, light);
      EXPECT_EQ(p.r + p.g + p.b, 3) << code << " at its threshold is white";
      EXPECT_EQ(p.size, 2);
      EXPECT_EQ(p.type, 11);
      con.view_xyz[1] = nextafterf(y, -1e9f);
      p = slope_point(code, light);
      EXPECT_TRUE(p.r == 1 && p.g == 0 && p.b == 0) << code << " just below is red";
      con.view_xyz[1] = light[1] + 2000 * (float)tan((deg[k] - 0.05) * kD2R);
      p = slope_point(code, light);
      EXPECT_TRUE(p.r == 1 && p.g == 0 && p.b == 0) << code << " 0.05 degrees below is red";
    }
  }
}

// The facing of a light against the view side, the steady lights only in
// the dark, the beacon's mast at the local airport only and its light 23 m
// up, the flasher's run along the heading.
TEST(AirportLights, FacingDarknessBeaconAndFlasher)
{
  KL_init_constants();
  OGL_fill_palette();
  const float p[3] = {50, 10, -70};
  airport_light_point pts[2];
  int mast = 0;
  struct Facing {
    int code;
    float view_psi;   // runway heading 40
    int drawn;
  } facing[] = {
      {95, 130, 1},           // exactly 90 degrees off: view side 1, seen by both-sided lights
      {LIT_FACING_END0 + 95, 130, 0}, {LIT_FACING_END1 + 95, 130, 1},
      {LIT_FACING_END0 + 95, 129, 1}, {LIT_FACING_END1 + 95, 129, 0},
      {LIT_FACING_END1 + 95, -50, 1},   // 90 off the other way
      {LIT_FACING_END1 + 95, 400, 0},   // 360 more than the heading is along it
  };
  scn.lite_rat_on = 0.5f;
  for (const Facing& f : facing)
    EXPECT_EQ(airport_light_points(f.code, p, 40, f.view_psi, 3, 0, pts, &mast), f.drawn)
        << f.code << " viewed at " << f.view_psi;
  ASSERT_EQ(airport_light_points(LIT_CENTRE, p, 40, 0, 3, 0, pts, &mast), 1);
  EXPECT_EQ(pts[0].type, 9);
  EXPECT_EQ(pts[0].r, col_rgb[LIT_CENTRE][0]);
  ASSERT_EQ(airport_light_points(LIT_EDGE, p, 40, 0, 3, 0, pts, &mast), 1);
  EXPECT_EQ(pts[0].type, 11);
  scn.lite_rat_on = 0;
  EXPECT_EQ(airport_light_points(LIT_EDGE, p, 40, 0, 3, 0, pts, &mast), 0) << "by day no edge light";

  // Beacon: by day only its mast, and that only at the local airport.
  EXPECT_EQ(airport_light_points(LIT_BEACON, p, 40, 0, 3, 1, pts, &mast), 0);
  EXPECT_EQ(mast, 1);
  airport_light_points(LIT_BEACON, p, 40, 0, 3, 0, pts, &mast);
  EXPECT_EQ(mast, 0);
  scn.lite_rat_on = 1;
  msc.totl_time = 1.2f;   // sin(3 + 1.2) < 0: green
  ASSERT_EQ(airport_light_points(LIT_BEACON, p, 40, 0, 3, 0, pts, &mast), 1);
  EXPECT_FLOAT_EQ(pts[0].y, p[1] + 23);
  EXPECT_TRUE(pts[0].r == 0 && pts[0].g == 1 && pts[0].b == 0);
  const float u = sinf(4.2f);
  EXPECT_NEAR(pts[0].alpha, u * u, 1e-5f);
  msc.totl_time = -2.0f;  // sin(1) > 0: white
  airport_light_points(LIT_BEACON, p, 40, 0, 3, 0, pts, &mast);
  EXPECT_TRUE(pts[0].r == 1 && pts[0].g == 1 && pts[0].b == 1);

  // Flasher: step 4 of 10 runs 200 m along the heading seen from the front.
  mnw.net_time = 12.35f;   // 123.5 rounds to 124
  ASSERT_EQ(airport_light_points(LIT_RABBIT, p, 40, 10, 3, 0, pts, &mast), 2);
  EXPECT_NEAR(pts[0].x, p[0] + 200 * sin(40 * kD2R), 0.01);
  EXPECT_NEAR(pts[0].z, p[2] - 200 * cos(40 * kD2R), 0.01);
  EXPECT_EQ(pts[0].size, 3);
  EXPECT_FLOAT_EQ(pts[1].x, p[0]) << "and the steady light";
  // Strobe: only on the half-second flag.
  mnw.puff2 = 0;
  EXPECT_EQ(airport_light_points(LIT_FLASHER, p, 40, 0, 3, 0, pts, &mast), 1);
  mnw.puff2 = 1;
  ASSERT_EQ(airport_light_points(LIT_FLASHER, p, 40, 0, 3, 0, pts, &mast), 2);
  EXPECT_EQ(pts[0].size, 6);
  mnw.puff2 = 0;
}

TEST(Windsock, DroopsFromHangingToStraightOut)
{
  struct Case {
    float v, droop;
  } cases[] = {{0, 90}, {2, 72}, {5, 45}, {9.9f, 0.9f}, {10, 0}, {25, 0}};
  for (const Case& c : cases) EXPECT_NEAR(windsock_droop(c.v), c.droop, 1e-4f) << c.v << " m/s";
}

// ---------------------------------------------------------------------------
// The runway under the aircraft
// ---------------------------------------------------------------------------

namespace {

const float kHdg = 30;
// One local airport at 120 m: world runway 7 (region runway 3) 2000 m by 45
// m on a heading of 30 degrees centred at (500, -300), and taxiway 8
// (region runway 4) beside it.
void airport(int planet)
{
  KL_init_constants();
  mnw.planet = planet;
  env.lat_sou = 47, env.lon_wes = -123;
  apt_lcl_max = 0;
  apt_lcl_to_wrl[0] = 5;
  apt_lo_ind[5] = 7, apt_hi_ind[5] = 8;
  apt_h[5] = 120;
  msc.loc_apt_wrl = 5;
  strcpy(rwy_numstr[7], "03");
  strcpy(rwy_numstr[8], "xx");
  rwy_geo_ind[7] = 3, rwy_geo_ind[8] = 4;
  geo_lo_run[3] = 10, geo_hi_run[3] = 14;
  geo_lo_run[4] = 20, geo_hi_run[4] = 21;
  const float ux = sinf(kHdg * (float)kD2R), uz = -cosf(kHdg * (float)kD2R);
  for (int k = 10; k <= 14; k++) {
    const float t = (k - 12) * 500.0f;
    for (int side = 0; side < 2; side++) {
      const float w = side ? 22.5f : -22.5f;
      geo_runxyz[k][side][0] = 500 + t * ux - w * uz;
      geo_runxyz[k][side][1] = 120;
      geo_runxyz[k][side][2] = -300 + t * uz + w * ux;
    }
    geo_runtex[k] = k == 12 ? 112 : 62;
  }
  // The taxiway: 200 m along, 100 m to the right of the runway's axis.
  for (int k = 20; k <= 21; k++)
    for (int side = 0; side < 2; side++) {
      const float t = (k - 20.5f) * 200, w = side ? 110.0f : 90.0f;
      geo_runxyz[k][side][0] = 500 + t * ux - w * uz;
      geo_runxyz[k][side][1] = 120;
      geo_runxyz[k][side][2] = -300 + t * uz + w * ux;
      geo_runtex[k] = 192;
    }
  set.drawships = set.drawrigs = set.drawobs = set.aglevel = 0;
  set.wired = 0, set.trap_accel = 0;
  set.arrest_gear = 1;
  flit_struct& f = flt[0];
  f.onground_any = 1, f.v = 30, f.Beta = 5;
  f.x = 500 + 600 * ux - 15 * uz, f.y = 121, f.z = -300 + 600 * uz + 15 * ux;
}

void on_taxiway()
{
  const float ux = sinf(kHdg * (float)kD2R), uz = -cosf(kHdg * (float)kD2R);
  flt[0].x = 500 - 100 * uz, flt[0].z = -300 + 100 * ux;
}

}  // namespace

TEST(RunwayUnderAircraft, SetsTheSurfaceOfTheStripItIsOn)
{
  airport(0);
  surface_under_aircraft();
  EXPECT_EQ(env.over_obs, 1);
  EXPECT_EQ(env.surf_tex, 112) << "the code of the middle cross-section";
  EXPECT_EQ(env.rwy_wrl_over, 7);
  EXPECT_NEAR(env.obj_y_top, 120, 0.3f);
  EXPECT_EQ(set.wired, 0) << "no wire on Earth";

  on_taxiway();
  surface_under_aircraft();
  EXPECT_EQ(env.over_obs, 1);
  EXPECT_EQ(env.surf_tex, 192);
  EXPECT_EQ(env.rwy_wrl_over, 8);

  flt[0].x += 300;   // off both
  surface_under_aircraft();
  EXPECT_EQ(env.over_obs, 0);
  EXPECT_EQ(env.surf_tex, 49);
  EXPECT_EQ(env.rwy_wrl_over, -999);
}

// On Mars the runway wire catches a hooked aircraft rolling forward faster
// than 10 m/s, once; nothing else does.
TEST(RunwayUnderAircraft, TheMarsWireCatchesAHookedAircraftRollingForward)
{
  struct Case {
    const char* what;
    void (*change)();
    int wired;
  } cases[] = {
      {"hook down, rolling at 30 m/s", [] {}, 1},
      {"on Earth", [] { mnw.planet = 0; }, 0},
      {"hook up", [] { set.arrest_gear = 0; }, 0},
      {"in the air", [] { flt[0].onground_any = 0; }, 0},
      {"at exactly 10 m/s", [] { flt[0].v = 10; }, 0},
      {"at 10.1 m/s", [] { flt[0].v = 10.1f; }, 1},
      {"rolling backwards", [] { flt[0].Beta = 175; }, 0},
      {"sliding at 89 degrees", [] { flt[0].Beta = -89; }, 1},
      {"on the taxiway", on_taxiway, 0},
  };
  for (const Case& c : cases) {
    airport(1);
    c.change();
    surface_under_aircraft();
    EXPECT_EQ(env.over_obs, 1) << c.what;
    EXPECT_EQ(set.wired, c.wired) << c.what;
    EXPECT_EQ(set.trap_accel, c.wired ? 5 : 0) << c.what;
  }
  // A caught aircraft stays caught at the value the flight model has made
  // of it.
  airport(1);
  set.wired = 1, set.trap_accel = 2;
  surface_under_aircraft();
  EXPECT_EQ(set.trap_accel, 2);
}

namespace {
void runway_textures();
}  // namespace

// A runway of one cross-section has no pavement to stand on and draws
// without dividing by its length.
TEST(RunwayUnderAircraft, OneCrossSectionIsNoSurface)
{
  airport(0);
  geo_hi_run[3] = geo_lo_run[3];
  surface_under_aircraft();
  EXPECT_EQ(env.over_obs, 0);
  runway_textures();
  clear_frame();
  plot_runway(5, 7, 0, 0, 0, 1, 1);   // must not fault
  EXPECT_EQ(rwy_geo, 3);
}

// ---------------------------------------------------------------------------
// Drawn
// ---------------------------------------------------------------------------

namespace {

int hook_answer4 = 1;
int hook_calls[12];
int hook(int code)
{
  if (code >= 0 && code < 12) hook_calls[code]++;
  return code == 4 ? hook_answer4 : 1;
}

// Counts of the frame's pixels: the runway's blue texture, the slope
// light's grey.
struct seen {
  int runway = 0, light = 0;
};

seen look_down()
{
  std::vector<unsigned char> px(1024 * 768 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  seen s;
  for (size_t k = 0; k < px.size(); k += 3) {
    const int r = px[k], g = px[k + 1], b = px[k + 2];
    if (b > 60 && b > r + 30 && b > g + 30) s.runway++;
    // The light is blended by its flicker, so grey rather than white.
    if (r > 40 && abs(r - g) < 8 && abs(r - b) < 8) s.light++;
  }
  return s;
}

// A blue runway texture in every runway slot the fixture uses, white skid
// marks and a white sign and windsock atlas.
void runway_textures()
{
  std::vector<unsigned char> blue(8 * 8 * 3), white(8 * 8 * 3, 255);
  for (size_t k = 0; k < blue.size(); k += 3) blue[k] = 30, blue[k + 1] = 40, blue[k + 2] = 220;
  for (int slot : {53, 62, 112, 128, 192}) {
    OGL_load_tex("test runway", slot, 0, GL_RGB, 8, 8, slot == 53 || slot == 128 ? white.data() : blue.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
}

}  // namespace

// With hook 4 answered 0 no surface is drawn, but the lights are, and the
// runway still carries the aircraft.
TEST(AirportPass, AnsweringHookFourZeroLeavesTheLightsAndTheSurface)
{
  airport(0);
  runway_textures();
  set.drawtexlites = 0;
  scn.lite_rat_on = 0;   // by day: only the slope light shows
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  rgb_gload = 1;
  atm.temp_sea_C = 15, atm.rain = 0;
  atm.wind_X = atm.wind_Z = 0;
  geo_lo_lit[3] = 5, geo_hi_lit[3] = 5;
  geo_lo_lit[4] = 1, geo_hi_lit[4] = 0;   // the taxiway has none
  geo_litcol[5] = LIT_PAPI;
  geo_litxyz[5][0] = 560, geo_litxyz[5][1] = 120, geo_litxyz[5][2] = -250;
  geo_wsock[3][0][1] = geo_wsock[3][1][1] = geo_wsock[4][0][1] = geo_wsock[4][1][1] = -999;
  apt_inrange[0] = 1;
  env.local_y_vp = 120;
  auto saved = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = hook;
  for (int answer : {1, 0}) {
    hook_answer4 = answer;
    memset(hook_calls, 0, sizeof hook_calls);
    glDepthMask(1);   // the runway leaves depth writes off, and the clear obeys them
    clear_frame();
    glFogi(GL_FOG_MODE, GL_LINEAR);   // no haze over these distances
    glFogf(GL_FOG_START, 1e6f);
    glFogf(GL_FOG_END, 2e6f);
    const float eye[3] = {500, 600, -300};
    set_scene_camera(eye, 0, -90, 0);
    // Light that shows the texture as it is.
    const GLfloat one[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, one);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, none);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    plot_airports();
    const seen s = look_down();
    EXPECT_EQ(hook_calls[4], 1);
    EXPECT_EQ(hook_calls[5], 1) << "hook 5 is called whatever hook 4 answers";
    if (answer) EXPECT_GT(s.runway, 2000) << "the runway is drawn";
    else EXPECT_EQ(s.runway, 0) << "no runway with hook 4 answered 0";
    EXPECT_GT(s.light, 0) << "the slope light is drawn, hook 4 answered " << answer;
    EXPECT_LT(s.light, 50);
    surface_under_aircraft();
    EXPECT_EQ(env.over_obs, 1) << "the runway carries the aircraft, hook 4 answered " << answer;
  }
  KL_host.AVPDoDrawingHook = saved;
}

// Seen from above with the framework's back-face culling, a number pair
// shows the tens picture on the left half of the strip and the units
// picture on the right one, as the plain strips beside it show theirs.
TEST(RunwayStrips, TheNumberPairShowsEachDigitOnItsHalfFromAbove)
{
  airport(0);
  runway_textures();
  std::vector<unsigned char> red(8 * 8 * 3, 0), green(8 * 8 * 3, 0);
  for (size_t k = 0; k < red.size(); k += 3) red[k] = 230, green[k + 1] = 200;
  const int tens = 72, units = 94;
  for (int slot : {tens, units}) {
    OGL_load_tex("test number", slot, 0, GL_RGB, 8, 8, slot == tens ? red.data() : green.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  geo_runtex[10] = tens * 1000 + units;
  glDepthMask(1);   // the clear obeys the depth-write switch
  clear_frame();
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 1e6f);
  glFogf(GL_FOG_END, 2e6f);
  // Straight above the middle of the numbered stretch (sections 10 to 11).
  float mid[3];
  for (int k = 0; k < 3; k++)
    mid[k] = 0.25f * (geo_runxyz[10][0][k] + geo_runxyz[10][1][k] + geo_runxyz[11][0][k] + geo_runxyz[11][1][k]);
  const float eye[3] = {mid[0], mid[1] + 600, mid[2]};
  set_scene_camera(eye, 0, -90, 0);
  ASSERT_TRUE(glIsEnabled(GL_CULL_FACE)) << "the framework culls back faces";
  plot_runway(5, 7, 0, 0, 0, 1, 0);
  double mv[16], pr[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  // Window point of local p.
  auto window = [&](const float p[3], int* x, int* y) {
    double e[4], c[4];
    for (int r = 0; r < 4; r++) e[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r];
    for (int r = 0; r < 4; r++) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
    *x = (int)(vp[0] + (c[0] / c[3] + 1) * 0.5 * vp[2]);
    *y = (int)(vp[1] + (c[1] / c[3] + 1) * 0.5 * vp[3]);
  };
  // A quarter of the width in from the left edge (side 0) and from the
  // right edge (side 1), halfway along the stretch.
  for (int side = 0; side < 2; side++) {
    float p[3];
    for (int k = 0; k < 3; k++)
      p[k] = 0.5f * (0.75f * (geo_runxyz[10][side][k] + geo_runxyz[11][side][k]) +
                     0.25f * (geo_runxyz[10][1 - side][k] + geo_runxyz[11][1 - side][k]));
    int x, y;
    window(p, &x, &y);
    ASSERT_TRUE(x > 0 && x < 1023 && y > 0 && y < 767) << "side " << side << " at " << x << ", " << y;
    EXPECT_TRUE(side == 0 ? px_is(read_px(x, y), 230, 0, 0, 6) : px_is(read_px(x, y), 0, 200, 0, 6))
        << (side == 0 ? "the tens digit's half" : "the units digit's half");
  }
}
