// The terrain of a whole run of the simulator: a flight starts at the
// default place with the land-use pictures flat at their mean colours, the
// user presses the key of the forward view without the panel, and in the
// saved last frame every sampled pixel below the horizon shows the colour
// of a land use of the grid cell under it, under the frame's own sun light
// and fog.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_runway.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "ground_in_frame.h"
#include "platform.h"
#include "sky_without_weather.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

frame_light light;
bool pressed = false;
int (*host_hook)(int) = nullptr;

// Hook 2 catches the camera; hook 4 is answered 0, so no runway or sign
// covers the ground (the airports' lights still show), and the forward
// view's panel (hooks 12 and 14) is left out of the picture.
int catch_at_terrain(int code)
{
  if (code == 2) catch_frame_light(light);
  const int answer = host_hook ? host_hook(code) : 1;
  // As a plugin may, the cockpit background and the panel are left out.
  return code == 4 || code == 12 || code == 14 ? 0 : answer;
}

// At the first flight frame: W, and nothing but the terrain on the ground.
void forward_view_of_the_ground(const char* stage)
{
  sky_without_weather_art(stage);
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0) return;
  set.drawacf = 0;
  set.HUD_on = 0;
  set.aglevel = 0;
  set.drawobs = set.drawcars = set.drawvectors = set.drawtlines = set.drawships = set.drawfires = 0;
  pln[0].draw_geo_frnt_views = 0;
  if (pressed) return;
  pressed = true;
  host_hook = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = catch_at_terrain;
  sim_handlekey(0, 'W');
}

}  // namespace

TEST(TerrainProgram, BelowTheHorizonTheGroundShowsTheMeanColoursOfItsLandUses)
{
  std::map<std::string, rgb> means;
  const fs::path d = flat_terrain_program_folder("ter_colours", &means);
  ASSERT_FALSE(means.empty());
  ASSERT_EQ(run_with_last_frame_shot(d, forward_view_of_the_ground, host_hook), 0) << slurp(d / "data" / "Error.out");
  ASSERT_TRUE(pressed);
  EXPECT_EQ(con.view_type, 601) << "W: the forward view, pitched down";
  ASSERT_FALSE(light.other_lights) << "only the sun lights the ground";
  for (int k = 0; k < con.num_land_texes; k++)
    if (!con.tex_is_water[k]) {
      ASSERT_NE(slot_mean(means, k), nullptr) << "slot " << k << " " << con.tex_path_INRAM[k];
    }

  const drawn_cells cells(light);
  ASSERT_GT(cells.size(), 100u) << "the terrain pass drew the region around the start";
  const std::string shot = slurp(d / "data" / "screenshot_0.BMP");
  ASSERT_EQ(shot.size(), 54u + 1024u * 768u * 3u) << "no screenshot of the last frame";

  // The horizon row of column x: where the pixel rays turn level.
  auto horizon_row = [&](double x) {
    double lo = -3000, hi = 3000;
    for (int it = 0; it < 60; it++) {
      const double m = 0.5 * (lo + hi);
      double eye[3], dir[3];
      ray_of(light, x, m, eye, dir);
      (dir[1] < 0 ? lo : hi) = m;
    }
    return lo;
  };
  // The airports' lights are points over the ground: no sample near one.
  std::vector<std::pair<double, double>> lights;
  for (int l = 0; l <= ram.runway_lights_used && l < GEO_RUN_LIGHTS; l++) {
    const double p[3] = {geo_litxyz[l][0], geo_litxyz[l][1], geo_litxyz[l][2]};
    double x, y;
    if (window_of(light, p, &x, &y)) lights.push_back({x, y});
  }
  // With no joystick the overlay marks the mouse's yoke with a "+".
  const float yoke_x = (pln[0].HUD_cntrx + 100 * mnw.YK_roll + mnw.xoff) * mnw.xy_scale;
  const float yoke_y = (pln[0].HUD_cntry - 100 * mnw.YK_ptch) * mnw.xy_scale;

  const double tol = 12 / 255.0;
  int below = 0, sampled = 0, outside = 0, on_edges = 0;
  double brightness = 0;
  std::set<int> uses_seen;
  std::string first_fault;
  for (int y = 2; y < 728; y += 9)
    for (int x = 5; x < 1020; x += 13) {
      if (y > horizon_row(x + 0.5) - 3) continue;   // window rows grow upward
      below++;
      if (fabsf(x - yoke_x) < 14 && fabsf(y - yoke_y) < 14) continue;
      bool near_light = false;
      for (const auto& l : lights) near_light = near_light || (fabs(l.first - x) < 6 && fabs(l.second - y) < 6);
      if (near_light) continue;
      ground_hit h;
      if (!cells.hit(x + 0.5, y + 0.5, &h)) continue;
      const std::vector<int> uses = cell_land_uses(h.i, h.j);
      if (uses.empty()) continue;   // water or a custom texture
      // A pixel within reach of another cell's land uses is left out.
      bool edge = false;
      for (const auto& o : {std::pair{-1.5, 0.0}, {1.5, 0.0}, {0.0, -1.5}, {0.0, 1.5}}) {
        ground_hit n;
        edge = edge || !cells.hit(x + 0.5 + o.first, y + 0.5 + o.second, &n) || cell_land_uses(n.i, n.j) != uses;
      }
      if (edge) {
        on_edges++;
        continue;
      }
      std::vector<rgb> expect;
      for (int k : uses) expect.push_back(shown_colour(light, h, *slot_mean(means, k), rgb_gload));
      const rgb v = shot_pixel(shot, x, y);
      sampled++;
      uses_seen.insert(uses.begin(), uses.end());
      brightness += (v[0] + v[1] + v[2]) / 3;
      if (!within_span(v, expect, tol) && !outside++) {
        first_fault = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") cell " + std::to_string(h.i) +
                      "," + std::to_string(h.j) + " shows " + std::to_string(v[0] * 255) + " " +
                      std::to_string(v[1] * 255) + " " + std::to_string(v[2] * 255) + "; expected";
        for (const rgb& e : expect)
          first_fault += " (" + std::to_string(e[0] * 255) + " " + std::to_string(e[1] * 255) + " " +
                         std::to_string(e[2] * 255) + ")";
      }
    }
  EXPECT_GT(below, 1000) << "the view shows the ground";
  EXPECT_GT(sampled, below / 2) << on_edges << " on cell edges";
  EXPECT_GE(uses_seen.size(), 2u) << "more than one land use in the picture";
  EXPECT_EQ(outside, 0) << outside << " of " << sampled << ": " << first_fault;
  EXPECT_GT(brightness / std::max(sampled, 1), 0.1) << "the terrain is not black";
  fs::remove_all(d);
}
