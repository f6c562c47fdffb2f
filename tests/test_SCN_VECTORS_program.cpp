// The highway cars of a whole run of the simulator: a flight starts at the
// default place, is paused at midnight with the aircraft (not drawn) on a
// road of the default tile away from the airports, and the spot view looks
// down on it from 1500 m.  In the saved last frame the cars' lights show,
// and every bright pixel lies on the road, as the frame's own matrices
// project it.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_runway.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"
#include "EVENT.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "sky_without_weather.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

fs::path program_folder()
{
  const fs::path d = fs::temp_directory_path() / ("scn_cars_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  keep_only_aircraft(d / "data", kDefault);
  fs::create_directories(d / "prefs");
  return d;
}

float projection[16], modelview[16];
int viewport[4];
int (*host_hook)(int) = nullptr;
int road_node = -1;
bool placed = false;

int capture_at_terrain(int code)
{
  if (code == 2) {
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetIntegerv(GL_VIEWPORT, viewport);
  }
  return host_hook ? host_hook(code) : 1;
}

// The ordinary road record with the most highway cars within 1.5 km and no
// airport light within 8 km.
int busy_road_far_from_airports()
{
  int best = -1, best_cars = 0;
  for (int k = 0; k < mnw.road_max; k++) {
    const float* r = geo_roads[k];
    if (r[8] != 1) continue;
    bool lit = false;
    for (int l = 0; l <= ram.runway_lights_used && l < GEO_RUN_LIGHTS && !lit; l++)
      lit = hypotf(geo_litxyz[l][0] - r[0], geo_litxyz[l][2] - r[2]) < 8000;
    if (lit) continue;
    int cars = 0;
    for (int c = 0; c < SCN_CARS; c++) {
      const int s = scn.hway_car_seg[c];
      if (s >= 0 && s <= mnw.road_max && hypotf(geo_roads[s][0] - r[0], geo_roads[s][2] - r[2]) < 1500) cars++;
    }
    if (cars > best_cars) best = k, best_cars = cars;
  }
  return best;
}

// At the first flight frame: pause, midnight, the aircraft on the road,
// hidden, and the spot view straight above it.
void midnight_over_a_road(const char* stage)
{
  sky_without_weather_art(stage);
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0) return;
  set.drawacf = 0;
  set.HUD_on = 0;
  set.drawvectors = set.drawcars = 1;
  // The scenery's own objects and street lights are not the road's lights.
  set.aglevel = 0;
  set.drawobs = 0;
  // Midnight by the clock of the aircraft's longitude.
  msc.zulu_time = (float)fmod(86400.0 - std::lround(flt[0].lon / 15) * 3600.0, 86400.0);
  if (placed) return;
  placed = true;
  road_node = busy_road_far_from_airports();
  if (road_node < 0) return;
  const float* r = geo_roads[road_node];
  flit_struct& f = flt[0];
  f.x = 0.5f * (r[0] + r[3]), f.y = r[1] + 2, f.z = 0.5f * (r[2] + r[5]);
  f.double_x = f.x, f.double_y = f.y, f.double_z = f.z;
  f.vx = f.vy = f.vz = 0;
  mnw.paused = 1;
  // The spot view, as its menu item picks it.
  con.view_type = 620;
  con.view_is_external = 1;
  con.zoom_act = con.zoom_req = 1;
  con.spot_x = con.view_xyz[0] = f.x + 1;
  con.spot_y = con.view_xyz[1] = f.y + 1500;
  con.spot_z = con.view_xyz[2] = f.z + 1;
  host_hook = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = capture_at_terrain;
}

// Window position of local point p with the captured matrices.
bool project(const float* p, float* wx, float* wy)
{
  double c[4];
  double e[4];
  for (int r = 0; r < 4; r++)
    e[r] = modelview[r] * p[0] + modelview[4 + r] * p[1] + modelview[8 + r] * p[2] + modelview[12 + r];
  for (int r = 0; r < 4; r++)
    c[r] = projection[r] * e[0] + projection[4 + r] * e[1] + projection[8 + r] * e[2] + projection[12 + r] * e[3];
  if (c[3] <= 0) return false;
  *wx = (float)(viewport[0] + (c[0] / c[3] + 1) / 2 * viewport[2]);
  *wy = (float)(viewport[1] + (c[1] / c[3] + 1) / 2 * viewport[3]);
  return true;
}

}  // namespace

TEST(CarsProgram, AtMidnightTheCarLightsShowOnlyOnTheRoads)
{
  const fs::path d = program_folder();
  setenv("AV_LAST_FRAME_SHOT", "1", 1);
  std::string sd = (d / "data").string(), sp = (d / "prefs").string();
  std::vector<std::string> args = {"aerovant", "--data", sd, "--prefs", sp, "--frames", "160", "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
  KL_frame_trace = midnight_over_a_road;
  ASSERT_EQ(sim_winmain(), 0) << slurp(d / "data" / "Error.out");
  KL_frame_trace = nullptr;
  KL_host.AVPDoDrawingHook = host_hook;
  unsetenv("AV_LAST_FRAME_SHOT");
  ASSERT_TRUE(placed);
  ASSERT_GE(road_node, 0) << "a road with cars away from the airports";
  EXPECT_GT(scn.lite_rat_on, 0.3f) << "midnight is dark";
  EXPECT_EQ(con.view_type, 620);
  EXPECT_GT(con.view_xyz[1] - flt[0].y, 1400) << "the eye is over the road";

  // The road as the last frame drew it: every segment's quadrilateral in
  // the window, widened by a few pixels for the light sprites' size.
  std::vector<char> on_road(1024 * 768, 0);
  int segments = 0;
  for (int k = 0; k < mnw.road_max; k++) {
    const float* r = geo_roads[k];
    const float* n = geo_roads[k + 1];
    if (r[8] <= 0) continue;
    float q[4][2];
    const float* pts[4] = {r, n, n + 3, r + 3};
    bool ok = true;
    for (int c = 0; c < 4 && ok; c++) ok = project(pts[c], &q[c][0], &q[c][1]);
    if (!ok) continue;
    float lo_x = 1e9f, hi_x = -1e9f, lo_y = 1e9f, hi_y = -1e9f;
    for (auto& c : q) lo_x = fminf(lo_x, c[0]), hi_x = fmaxf(hi_x, c[0]), lo_y = fminf(lo_y, c[1]), hi_y = fmaxf(hi_y, c[1]);
    if (hi_x < 0 || lo_x > 1023 || hi_y < 0 || lo_y > 767) continue;
    segments++;
    const float pad = 6;
    for (int y = std::max(0, (int)(lo_y - pad)); y <= std::min(767, (int)(hi_y + pad)); y++)
      for (int x = std::max(0, (int)(lo_x - pad)); x <= std::min(1023, (int)(hi_x + pad)); x++) {
        // Within pad pixels of the quadrilateral: inside, or near an edge.
        float best = 1e9f;
        for (int e = 0; e < 4; e++) {
          const float* a = q[e];
          const float* b = q[(e + 1) % 4];
          const float ex = b[0] - a[0], ey = b[1] - a[1], len = hypotf(ex, ey);
          if (len < 1e-3f) continue;
          const float side = (ex * (y + 0.5f - a[1]) - ey * (x + 0.5f - a[0])) / len;
          best = fminf(best, fabsf(side));
        }
        // The inside test, either winding.
        int pos = 0, neg = 0;
        for (int e = 0; e < 4; e++) {
          const float* a = q[e];
          const float* b = q[(e + 1) % 4];
          const float cr = (b[0] - a[0]) * (y + 0.5f - a[1]) - (b[1] - a[1]) * (x + 0.5f - a[0]);
          if (cr > 0) pos++;
          else if (cr < 0) neg++;
        }
        const bool in = pos == 0 || neg == 0;
        if (in || best <= pad) on_road[y * 1024 + x] = 1;
      }
  }
  EXPECT_GT(segments, 0) << "the road is in the picture";

  const std::string shot = slurp(d / "data" / "screenshot_0.BMP");
  ASSERT_EQ(shot.size(), 54u + 1024u * 768u * 3u) << "no screenshot of the last frame";
  // The aircraft's own lights stand on the road too; the cars' are those
  // away from it.
  float ac_x = -1e9f, ac_y = -1e9f;
  const float ac[3] = {flt[0].x, flt[0].y, flt[0].z};
  project(ac, &ac_x, &ac_y);
  // Not lights of the scene: with no joystick the overlay marks the mouse's
  // yoke with a "+" about the display centre, and paused it says so.
  const float yoke_x = pln[0].HUD_cntrx + 100 * mnw.YK_roll, yoke_y = pln[0].HUD_cntry - 100 * mnw.YK_ptch;
  // Paused, it shows the paused notice centred at (512, 570).
  auto on_yoke_mark = [&](int x, int y) {
    if (mnw.paused && fabsf(x - (512 + mnw.xoff) * mnw.xy_scale) < 150 && fabsf(y - 573 * mnw.xy_scale) < 10)
      return true;
    return fabsf(x - (yoke_x + mnw.xoff) * mnw.xy_scale) < 12 && fabsf(y - yoke_y * mnw.xy_scale) < 12;
  };
  int bright = 0, off_road = 0, away = 0;
  std::string first;
  // The menu bar may show along the top edge.
  for (int y = 0; y < 730; y++)
    for (int x = 0; x < 1024; x++) {
      const unsigned char* p = reinterpret_cast<const unsigned char*>(shot.data()) + 54 + ((size_t)y * 1024 + x) * 3;
      const int b = p[0], g = p[1], r = p[2];
      if (r + g + b < 240) continue;   // the night's ground and roads are dark
      bright++;
      if (hypotf(x - ac_x, y - ac_y) > 30) away++;
      if (on_yoke_mark(x, y)) continue;
      if (!on_road[y * 1024 + x] && !off_road++)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + std::to_string(r) + " " +
                std::to_string(g) + " " + std::to_string(b);
    }
  EXPECT_GT(away, 0) << "car lights in the picture, away from the aircraft";
  EXPECT_EQ(off_road, 0) << "a light off the road at " << first;
  fs::remove_all(d);
}
