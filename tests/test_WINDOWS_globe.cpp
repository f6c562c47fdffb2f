// The world screen's globe in a whole run of the simulator, read back from
// the frame's pixels: both halves of the planet's picture inside its disc,
// nothing outside it, first with plain pictures of the test's own, then
// with the Earth pictures the default data ships.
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
      const float R = (x1 - x0) / 2 * 0.1005f / 0.15f;   // the disc's radius in pixels
      read_at((int)(cx - 0.4f * R), (int)cy);
      for (int i = 0; i < 3; i++) left[i] = px[i];
      read_at((int)(cx + 0.4f * R), (int)cy);
      for (int i = 0; i < 3; i++) right[i] = px[i];
      read_at((int)(cx + 1.3f * R), (int)cy);
      for (int i = 0; i < 3; i++) outside[i] = px[i];
    }
  };
  run(42, "");
  auto red = [](const int* c) { return c[0] > 60 && c[0] > 2 * c[2] && c[0] > 2 * c[1]; };
  auto blue = [](const int* c) { return c[2] > 60 && c[2] > 2 * c[0] && c[2] > 2 * c[1]; };
  EXPECT_TRUE((red(left) && blue(right)) || (blue(left) && red(right)))
      << left[0] << "," << left[1] << "," << left[2] << " / " << right[0] << "," << right[1] << "," << right[2];
  EXPECT_FALSE(red(outside) || blue(outside)) << "nothing of the globe outside its disc";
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
      const float R = (x1 - x0) / 2 * 0.1005f / 0.15f;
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

}  // namespace
