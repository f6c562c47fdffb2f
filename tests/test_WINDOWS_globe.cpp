// The world screen's globe in a whole run of the simulator, read back from
// the frame's pixels: both halves of the planet's picture inside its disc,
// nothing outside it, first with plain pictures of the test's own, then
// with the Earth pictures the default data ships.  The quick-flight
// screen's airport diagram and turning aircraft, read back the same way.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "WINDOWS.h"
#include "platform.h"
#include "scripted_sim_run.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

unsigned char px[4];
void read_at(int x, int y)
{
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
}

float wrap180(float a)
{
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

// Where the click lands, absolute program units.
const float click_x = 512, click_y = 400;

// Turns the globe (and the circling view it follows) so that the click
// lands on (lat, lon): the pointer longitude is (mx x 180 / width - 90) -
// turn - 90, the latitude tilt + (my x 180 / (height - 20) - 90).
void aim_at(float lat, float lon)
{
  const float mx = click_x - mnw.win_x, my = click_y - mnw.win_y;
  const float turn = wrap180(mx * 180 / mnw.win_dx - 90 - 90 - lon);
  const float tilt = lat - (my * 180 / (mnw.win_dy - 20) - 90);
  world_set_angles(turn, tilt);
  con.circ_psi_rad = turn * con.degtorad;
  con.circ_the_rad = tilt * con.degtorad;
}

// Plain red (west half) and blue (east half) planet pictures.
void load_planet_pictures()
{
  for (int half = 0; half < 2; half++) {
    for (int k = 0; k < 64 * 64; k++) {
      unsigned char* p = scratch_array + (size_t)k * 4;
      p[0] = half ? 0 : 255;
      p[1] = 0;
      p[2] = half ? 255 : 0;
      p[3] = 255;
    }
    OGL_load_tex(half ? "planet_east" : "planet_west", half ? 206 : 205, 0, GL_RGBA, 64, 64, scratch_array);
  }
}

// The world screen drawn alone over a marker colour it never draws,
// magenta, with whatever it batched ended.
void draw_world_over_magenta()
{
  glDisable(GL_SCISSOR_TEST);
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  manage_wrl();
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_OFF, DWRITE_OFF);
}

struct World : ScriptedSimRun {
  World() : ScriptedSimRun("av_globe_") {}
  // The world screen from frame 20, held on (lat, lon) until the click at
  // frame 60; what the first flying frame after it shows.
  struct after_click {
    bool flying = false;
    float lat = 0, lon = 0, psi = 0, h = 0;
    int apt = -1;
  };
  after_click click_world(std::function<void(float*, float*)> target, bool pictures)
  {
    after_click got;
    float lat = 0, lon = 0;
    at_frame[20] = [] { APPLICATION_handlemenu(409); };
    at_frame[21] = [&] {
      target(&lat, &lon);
      // Plain planet pictures of the test's own in place of the shipped
      // ones.
      if (pictures) load_planet_pictures();
    };
    at_stage = [&](const char* stage) {
      if (strcmp(stage, "messages")) return;
      if (frame_no + 1 > 21 && frame_no + 1 <= 60 && mnw.top_win == 2) aim_at(lat, lon);
      if (frame_no + 1 > 60 && !got.flying && mnw.top_win == 0) {
        got.flying = true;
        got.lat = flt[0].lat, got.lon = flt[0].lon, got.psi = flt[0].psi, got.h = flt[0].h;
        got.apt = msc.loc_apt_wrl;
      }
    };
    char script[200];
    snprintf(script, sizeof script, "59 move %g %g\n60 press %g %g\n61 release %g %g\n", click_x, click_y, click_x,
             click_y, click_x, click_y);
    run(90, script);
    return got;
  }
};

TEST_F(World, TheGlobeShowsBothHalvesOfThePlanetsPicture)
{
  // Plain red and blue planet pictures; lon 0 (the seam) facing the eye.
  at_frame[20] = [] { APPLICATION_handlemenu(409); };
  at_frame[22] = [] { load_planet_pictures(); };
  int left[3] = {0, 0, 0}, right[3] = {0, 0, 0}, outside[3] = {0, 0, 0};
  int globe_lo = -1, globe_hi = -1, well_lo = 0, well_hi = 0;
  float disc_r = 0, disc_cy = 0;
  auto planet_colour = [](const auto* c) {
    return (c[0] > 60 && c[0] > 2 * c[2] && c[0] > 2 * c[1]) || (c[2] > 60 && c[2] > 2 * c[0] && c[2] > 2 * c[1]);
  };
  at_stage = [&](const char* stage) {
    if (frame_no + 1 > 22 && mnw.top_win == 2 && !strcmp(stage, "messages")) {
      world_set_angles(-90, 0);
      con.circ_psi_rad = -90 * con.degtorad;
      con.circ_the_rad = 0;
    }
    if (frame_no + 1 == 40 && !strcmp(stage, "present")) {
      const float x0 = (mnw.win_x + mnw.xoff) * mnw.xy_scale, x1 = (mnw.win_x + mnw.win_dx + mnw.xoff) * mnw.xy_scale;
      const float y0 = mnw.win_y * mnw.xy_scale, y1 = (mnw.win_y + mnw.win_dy - 20) * mnw.xy_scale;
      const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
      const float R = (x1 - x0) / 2 * 0.1005f / world_view_half_width();   // the disc's radius in pixels
      read_at((int)(cx - 0.4f * R), (int)cy);
      for (int i = 0; i < 3; i++) left[i] = px[i];
      read_at((int)(cx + 0.4f * R), (int)cy);
      for (int i = 0; i < 3; i++) right[i] = px[i];
      read_at((int)(cx + 1.3f * R), (int)cy);
      for (int i = 0; i < 3; i++) outside[i] = px[i];
      // Up and down the middle column: the globe's last rows inside the
      // well's clipping, where the disc ends.
      const int clip_lo = (int)ceilf((mnw.win_y + 58) * mnw.xy_scale);
      const int clip_hi = (int)((mnw.win_y + 58 + mnw.win_dy - 131) * mnw.xy_scale) - 1;
      for (int y = clip_lo; y <= clip_hi; y++) {
        read_at((int)cx, y);
        if (!planet_colour(px)) continue;
        if (globe_lo < 0) globe_lo = y;
        globe_hi = y;
      }
      well_lo = clip_lo, well_hi = clip_hi, disc_r = R, disc_cy = cy;
    }
  };
  run(42, "");
  auto red = [](const int* c) { return c[0] > 60 && c[0] > 2 * c[2] && c[0] > 2 * c[1]; };
  auto blue = [](const int* c) { return c[2] > 60 && c[2] > 2 * c[0] && c[2] > 2 * c[1]; };
  EXPECT_TRUE((red(left) && blue(right)) || (blue(left) && red(right)))
      << left[0] << "," << left[1] << "," << left[2] << " / " << right[0] << "," << right[1] << "," << right[2];
  EXPECT_FALSE(red(outside) || blue(outside)) << "nothing of the globe outside its disc";
  // The whole disc fits the well: its top and bottom rows show with clear
  // rows between them and the well's clipped edges.
  ASSERT_GE(globe_lo, 0);
  EXPECT_GT(globe_hi, disc_cy + 0.95f * disc_r);
  EXPECT_LT(globe_lo, disc_cy - 0.95f * disc_r);
  EXPECT_LT(globe_hi, well_hi - 2) << "the globe's top is clipped";
  EXPECT_GT(globe_lo, well_lo + 2) << "the globe's bottom is clipped";
}

TEST_F(World, TheScreenFillsEveryPixelOfItsWell)
{
  // The well is left out under the middle of the globe's disc, which the
  // globe covers.  The screen drawn alone over a marker colour it never
  // draws, the globe tilted and turned off its seam: no pixel of the well
  // is left at the marker, and the globe shows in the disc's middle.
  at_frame[20] = [] { APPLICATION_handlemenu(409); };
  at_frame[22] = [] { load_planet_pictures(); };
  int well = 0, marked = 0, middle = 0, middle_globe = 0;
  at_frame[30] = [&] {
    world_set_angles(-50, 25);
    con.circ_psi_rad = -50 * con.degtorad;
    con.circ_the_rad = 25 * con.degtorad;
    draw_world_over_magenta();
    const float s = mnw.xy_scale;
    // The well with its border, which grows 8 units down and to the right.
    const int x0 = (int)ceilf((mnw.win_x + mnw.xoff + 36) * s), x1 = (int)((mnw.win_x + mnw.xoff + mnw.win_dx - 30) * s);
    const int y0 = (int)ceilf((mnw.win_y + 40) * s), y1 = (int)((mnw.win_y + mnw.win_dy - 63) * s);
    const int w = x1 - x0, h = y1 - y0;
    std::vector<unsigned char> rgb((size_t)w * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const float cx = (mnw.win_x + mnw.xoff + mnw.win_dx / 2) * s, cy = (mnw.win_y + (mnw.win_dy - 20) / 2) * s;
    const float R = mnw.win_dx * s / 2 * 0.1005f / world_view_half_width();   // the disc's radius in pixels
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        const unsigned char* p = &rgb[((size_t)y * w + x) * 3];
        well++;
        marked += p[0] == 255 && p[1] == 0 && p[2] == 255;
        if (fabsf(x0 + x - cx) < 0.5f * R && fabsf(y0 + y - cy) < 0.5f * R) {
          middle++;
          middle_globe += (p[0] > 40 && p[0] > 2 * p[1] && p[0] > 2 * p[2]) || (p[2] > 40 && p[2] > 2 * p[0] && p[2] > 2 * p[1]);
        }
      }
  };
  run(32, "");
  ASSERT_GT(well, 200000);
  EXPECT_EQ(marked, 0) << "of " << well;
  EXPECT_GT(middle_globe, middle * 0.9) << middle_globe << " of " << middle;
}

TEST_F(World, AGlobeLargerThanTheWellFillsItAndShowsAirportsAtEachEdge)
{
  // The globe 2.5 radii from the eye, so that it fills the view and is cut
  // by all four edges of the scissor box.  Drawn alone over a marker colour
  // it never draws: no pixel of the box keeps the marker.  Drawn again with
  // one airport under each edge's middle, two pixels inside the box: each
  // changes the pixels about it.
  at_frame[20] = [] { APPLICATION_handlemenu(409); };
  at_frame[22] = [] { load_planet_pictures(); };
  const float turn = -50, tilt = 25, dist = 2.5f;
  int box[4] = {0, 0, 0, 0}, marked = -1, hits = 0;
  const char* edge_names[4] = {"left", "right", "bottom", "top"};
  bool changed[4] = {false, false, false, false};
  at_frame[30] = [&] {
    const float old_ratio = scn.thr_disrat;
    scn.thr_disrat = dist / 10;
    world_set_angles(turn, tilt);
    con.circ_psi_rad = turn * con.degtorad;
    con.circ_the_rad = tilt * con.degtorad;
    const float s = mnw.xy_scale;
    // The view as the screen sets it: the viewport, its frustum (half
    // width world_view_half_width() on the near plane 1) and the scissor box, in pixels.
    const float vx0 = (mnw.win_x + mnw.xoff) * s, vx1 = (mnw.win_x + mnw.win_dx + mnw.xoff) * s;
    const float vy0 = mnw.win_y * s, vy1 = (mnw.win_y + mnw.win_dy - 20) * s;
    const int vp[4] = {(int)vx0, (int)vy0, (int)(vx1 - vx0), (int)(vy1 - vy0)};
    const float aspect = (vy1 - vy0) / (vx1 - vx0);
    box[0] = (int)((46 + mnw.win_x + mnw.xoff) * s), box[1] = (int)((58 + mnw.win_y) * s);
    box[2] = (int)((mnw.win_dx - 94) * s), box[3] = (int)((mnw.win_dy - 131) * s);
    // The place on the globe (1.002 radii out, where the airports stand)
    // seen at a window position: the eye's ray met with the sphere, turned
    // back into the globe's coordinates, as latitude and longitude.
    auto place_at = [&](float X, float Y, float* lat, float* lon) {
      const double dx = ((X - vp[0]) / vp[2] * 2 - 1) * world_view_half_width(), dy = ((Y - vp[1]) / vp[3] * 2 - 1) * world_view_half_width() * aspect, dz = -1;
      const double dd = dx * dx + dy * dy + dz * dz, dc = -dz * dist, R = 1.002;
      const double disc = dc * dc - dd * (dist * dist - R * R);
      if (disc < 0) return false;
      const double t = (dc - std::sqrt(disc)) / dd;
      double g[3] = {t * dx, t * dy, t * dz + dist};
      const double a = -tilt * M_PI / 180, b = -turn * M_PI / 180;
      const double y1 = g[1] * std::cos(a) - g[2] * std::sin(a), z1 = g[1] * std::sin(a) + g[2] * std::cos(a);
      const double x2 = g[0] * std::cos(b) + z1 * std::sin(b), z2 = -g[0] * std::sin(b) + z1 * std::cos(b);
      g[0] = x2, g[1] = y1, g[2] = z2;
      const double n = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
      *lat = (float)(std::acos(-g[1] / n) * 180 / M_PI - 90);
      *lon = (float)(std::atan2(g[2], -g[0]) * 180 / M_PI - 180);
      return true;
    };
    // A point two pixels inside the middle of each edge, on a pixel corner
    // so that the 2-pixel airport covers the four pixels about it.
    const int mx = box[0] + box[2] / 2, my = box[1] + box[3] / 2;
    const int at[4][2] = {{box[0] + 2, my}, {box[0] + box[2] - 2, my}, {mx, box[1] + 2}, {mx, box[1] + box[3] - 2}};
    auto draw = [&](std::vector<unsigned char>& rgb) {
      draw_world_over_magenta();
      rgb.resize((size_t)box[2] * box[3] * 3);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(box[0], box[1], box[2], box[3], GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    };
    const int saved_max = apt_wrl_max;
    apt_wrl_max = -1;
    std::vector<unsigned char> bare, marks;
    draw(bare);
    marked = 0;
    for (size_t k = 0; k < bare.size(); k += 3) marked += bare[k] == 255 && bare[k + 1] == 0 && bare[k + 2] == 255;
    for (int e = 0; e < 4; e++) {
      float lat, lon;
      if (!place_at((float)at[e][0], (float)at[e][1], &lat, &lon)) continue;
      hits++;
      apt_lo_ind[e] = apt_hi_ind[e] = e;
      rwy_lat[e] = lat, rwy_lon[e] = lon;
    }
    apt_wrl_max = 3;
    draw(marks);
    for (int e = 0; e < 4; e++)
      for (int y = at[e][1] - 1; y <= at[e][1]; y++)
        for (int x = at[e][0] - 1; x <= at[e][0]; x++) {
          const size_t k = ((size_t)(y - box[1]) * box[2] + (x - box[0])) * 3;
          if (bare[k] != marks[k] || bare[k + 1] != marks[k + 1] || bare[k + 2] != marks[k + 2]) changed[e] = true;
        }
    apt_wrl_max = saved_max;
    scn.thr_disrat = old_ratio;
  };
  run(32, "");
  ASSERT_GT(box[2] * box[3], 200000);
  ASSERT_EQ(hits, 4) << "every edge's point lies on the globe";
  EXPECT_EQ(marked, 0) << "of " << box[2] * box[3];
  for (int e = 0; e < 4; e++) EXPECT_TRUE(changed[e]) << "the airport at the " << edge_names[e] << " edge";
}

TEST_F(World, TheGlobeWearsTheShippedEarthPictures)
{
  // The default data's own pictures, loaded by the program; lon 0 facing
  // the eye.  Across the equator a quarter of the way to each limb lie the
  // Atlantic (about 24 W, picture 205) and the Congo's forest (about 24 E,
  // picture 206).
  at_frame[20] = [] { APPLICATION_handlemenu(409); };
  int loaded = 0, left[3] = {0, 0, 0}, right[3] = {0, 0, 0};
  at_stage = [&](const char* stage) {
    if (frame_no + 1 > 20 && mnw.top_win == 2 && !strcmp(stage, "messages")) {
      world_set_angles(-90, 0);
      con.circ_psi_rad = -90 * con.degtorad;
      con.circ_the_rad = 0;
    }
    if (frame_no + 1 == 40 && !strcmp(stage, "present")) {
      loaded = ram.vram[205] > 0 && ram.vram[206] > 0;
      const float x0 = (mnw.win_x + mnw.xoff) * mnw.xy_scale, x1 = (mnw.win_x + mnw.win_dx + mnw.xoff) * mnw.xy_scale;
      const float y0 = mnw.win_y * mnw.xy_scale, y1 = (mnw.win_y + mnw.win_dy - 20) * mnw.xy_scale;
      const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
      const float R = (x1 - x0) / 2 * 0.1005f / world_view_half_width();
      read_at((int)(cx - 0.4f * R), (int)cy);
      for (int i = 0; i < 3; i++) left[i] = px[i];
      read_at((int)(cx + 0.4f * R), (int)cy);
      for (int i = 0; i < 3; i++) right[i] = px[i];
    }
  };
  run(42, "");
  EXPECT_TRUE(loaded) << "the program loads the planet's pictures itself";
  // The start's daylight tints the globe (it dims green and blue more than
  // red), so the sea and the forest are told apart by blue against green.
  auto sea = [](const int* c) { return c[2] > c[1] + 5; };
  auto forest = [](const int* c) { return c[1] > c[2] + 8; };
  EXPECT_TRUE((sea(left) && forest(right)) || (forest(left) && sea(right)))
      << left[0] << "," << left[1] << "," << left[2] << " / " << right[0] << "," << right[1] << "," << right[2];
}

// What a box of the screen holds, read back: the pixels unlike the box's
// commonest colour (its plain background) and the rectangle around them.
struct box_reading {
  int drawn = 0;
  float x0 = 9e9f, y0 = 9e9f, x1 = -9e9f, y1 = -9e9f;   // program units
  std::vector<unsigned char> rgb;
};
box_reading read_box(float bx0, float by0, float bx1, float by1)
{
  box_reading b;
  const float s = mnw.xy_scale;
  const int px0 = (int)((bx0 + mnw.win_x + mnw.xoff) * s), py0 = (int)((by0 + mnw.win_y) * s);
  const int w = (int)((bx1 - bx0) * s), h = (int)((by1 - by0) * s);
  b.rgb.resize((size_t)w * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(px0, py0, w, h, GL_RGB, GL_UNSIGNED_BYTE, b.rgb.data());
  std::map<int, int> count;
  for (size_t k = 0; k < b.rgb.size(); k += 3) count[b.rgb[k] << 16 | b.rgb[k + 1] << 8 | b.rgb[k + 2]]++;
  int bg = 0, most = 0;
  for (const auto& c : count)
    if (c.second > most) most = c.second, bg = c.first;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const unsigned char* p = &b.rgb[((size_t)y * w + x) * 3];
      const int d = std::abs(p[0] - (bg >> 16)) + std::abs(p[1] - (bg >> 8 & 255)) + std::abs(p[2] - (bg & 255));
      if (d < 40) continue;
      b.drawn++;
      const float ux = bx0 + x / s, uy = by0 + y / s;
      b.x0 = fminf(b.x0, ux), b.x1 = fmaxf(b.x1, ux), b.y0 = fminf(b.y0, uy), b.y1 = fmaxf(b.y1, uy);
    }
  return b;
}

struct QuickFlight : ScriptedSimRun {
  QuickFlight() : ScriptedSimRun("av_qfl_") {}
};

TEST_F(QuickFlight, TheScreenDrawsTheAirportDiagramAndTheTurningAircraft)
{
  at_frame[20] = [] { MACIBM_startwind(24, "test"); };
  // The diagram's box, (694, 440) to (983, 700), less its airport-name line
  // and rim; the preview's, (699, 165) to (978, 425), less its two caption
  // lines.
  const float ax0 = 702, ay0 = 448, ax1 = 975, ay1 = 678;
  const float px0 = 704, py0 = 180, px1 = 973, py1 = 405;
  box_reading apt, plane_a, plane_b;
  int screen = -1;
  at_stage = [&](const char* stage) {
    if (strcmp(stage, "present")) return;
    if (frame_no + 1 == 30) {
      screen = mnw.top_win;
      apt = read_box(ax0, ay0, ax1, ay1);
      plane_a = read_box(px0, py0, px1, py1);
    }
    if (frame_no + 1 == 45) plane_b = read_box(px0, py0, px1, py1);
  };
  run(47, "");
  ASSERT_EQ(screen, 24);
  // The start airport's runways, fitted to the box and centred in it: the
  // marks' extent reaches most of the way across in at least one direction
  // and sits about the box's middle.
  EXPECT_GT(apt.drawn, 300) << "the airport diagram";
  const float aw = ax1 - ax0, ah = ay1 - ay0;
  EXPECT_TRUE(apt.x1 - apt.x0 > 0.6f * aw || apt.y1 - apt.y0 > 0.6f * ah)
      << apt.x0 << ".." << apt.x1 << " x " << apt.y0 << ".." << apt.y1;
  EXPECT_NEAR((apt.x0 + apt.x1) / 2, (ax0 + ax1) / 2, 0.15f * aw);
  EXPECT_NEAR((apt.y0 + apt.y1) / 2, (ay0 + ay1) / 2, 0.15f * ah);
  // The aircraft fills part of its box, about the middle, and turns: the
  // pixels of a later frame are not those of the earlier one.
  const float pw = px1 - px0, ph = py1 - py0;
  // (As it turns, seen nearly nose-on it covers about 3 % of the box.)
  EXPECT_GT(plane_a.drawn, 1200) << "the aircraft preview";
  EXPECT_GT(std::max(plane_a.drawn, plane_b.drawn), 2000) << "the aircraft preview, broadside";
  EXPECT_NEAR((plane_a.x0 + plane_a.x1) / 2, (px0 + px1) / 2, 0.25f * pw);
  EXPECT_NEAR((plane_a.y0 + plane_a.y1) / 2, (py0 + py1) / 2, 0.25f * ph);
  size_t changed = 0;
  for (size_t k = 0; k < plane_a.rgb.size() && k < plane_b.rgb.size(); k += 3)
    if (memcmp(&plane_a.rgb[k], &plane_b.rgb[k], 3)) changed++;
  EXPECT_GT(changed, 200u) << "the aircraft turns between the two frames";
}

}  // namespace
