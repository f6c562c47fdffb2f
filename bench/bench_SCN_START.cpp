// The scene frame driver in a real GL window at 1024 x 768: every step of
// update_scene_3d with the world textures loaded but no region, so the
// terrain, scenery, ship and traffic passes find nothing to draw, the default
// airliner in the chase view, and the same frame with the aircraft taken by
// a plugin so that every pass is empty, against the floor of a frame that
// only clears and swaps, measured in the same run.  Each frame ends with glFinish so
// the driver's work is inside the timing.  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "INITGEN.h"
#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "Kl_MNW.h"
#include "KL_NET.h"
#include "SCN_START.h"
#include "platform.h"

namespace fs = std::filesystem;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

bool window_ready = false, scene_ready = false;

bool open_window()
{
  if (window_ready) return true;
  const std::string dir =
      (fs::temp_directory_path() / ("bench_scene_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir + "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), dir + e.path().filename().string());
  plat_opt.data_dir = dir;
  plat_opt.prefs_dir = dir + "prefs";
  plat_opt.frames = 1L << 40;   // unattended: an alert never waits
  MACIBM_init();
  MACIBM_startwind(0, "bench");
  window_ready = ogl_ready != 0;
  return window_ready;
}

// The default airliner flying 300 m up, seen from the chase camera, every
// drawing switch on and no other aircraft.
bool set_scene()
{
  if (scene_ready) return true;
  std::string path = std::string(AV_DATA_DIR) + "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";
  for (char& c : path)
    if (c == '/') c = ':';
  snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
  snprintf(set.plane_name[0], KL_STR, "%s", "Airliner-400.acf");
  load_plane(0);
  if (!load_plane_ok(0)) return false;
  // The world textures the passes bind and the star field and ship
  // tables, as the program's start makes them.
  texture_update();
  init_stars_ships();
  // No region: its tables hold no record, as a region load leaves them
  // before it reads one, so the scenery passes find nothing to draw.
  clear_region_tables();
  set.cycout = 0;
  mnw.planet = 0;
  mnw.prd = 0.02f;
  env.lat_sou = 47, env.lon_wes = -123;
  env.local_y_vp = 0;
  con.view_type = 617;   // chase
  con.view_is_external = 1;
  con.zoom_act = con.zoom_req = 1;
  scn.FOV = 70;
  scn.FOV_offrat_lat = scn.FOV_offrat_vrt = 0;
  flt[0].x = 100, flt[0].y = 300, flt[0].z = -200;
  flt[0].psi = 33, flt[0].the = 2, flt[0].phi = 5;
  set.drawvectors = set.drawtlines = set.drawobs = set.drawcars = set.drawfires = 1;
  set.drawships = set.drawrigs = 1;
  set.drawacf = 0;
  // No ships: a region load leaves the carrier, the frigate and the two
  // that keep station with them unplaced until it finds them sea.
  for (int b : {0, 1, 3, 4}) env.boat_x[b] = env.boat_z[b] = -9.9e9f;
  // Clear air: the reported 20 km seen whole, the cloud layers far above.
  atm.vis_rep = 20000;
  atm.vis_frmult = 1;
  for (int l = 0; l < 2; l++) atm.cld_type[l] = 0, atm.base_h_MSL[l] = 3000, atm.tops_h_MSL[l] = 4000;
  scene_ready = true;
  return true;
}

void end_frame()
{
  glFinish();
  OGL_sbuf();
}

void BM_clear_and_swap_floor(benchmark::State& state)
{
  if (!open_window()) {
    state.SkipWithError("no GL window");
    return;
  }
  for (auto _ : state) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    end_frame();
  }
}
BENCHMARK(BM_clear_and_swap_floor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The chase camera eases toward its distance behind the aircraft over the
// first frames; the timing starts once it has settled, which it stays for
// every later benchmark of the run.
void settle_camera()
{
  static bool settled = false;
  for (int k = 0; !settled && k < 1500; k++) {
    update_scene_3d();
    end_frame();
  }
  settled = true;
}

void BM_scene_frame(benchmark::State& state)
{
  if (!open_window() || !set_scene()) {
    state.SkipWithError("no GL window or no default aircraft");
    return;
  }
  settle_camera();
  const float eye[3] = {con.view_xyz[0], con.view_xyz[1], con.view_xyz[2]};
  for (auto _ : state) {
    update_scene_3d();
    end_frame();
  }
  // The frame still times the scene it set up: the chase view from a
  // camera at rest, the aircraft where it was put, and the aircraft on
  // the screen.
  if (con.view_type != 617 || flt[0].x != 100 || flt[0].y != 300)
    state.SkipWithError("the view or the aircraft changed while drawn");
  if (fabsf(con.view_xyz[0] - eye[0]) + fabsf(con.view_xyz[1] - eye[1]) + fabsf(con.view_xyz[2] - eye[2]) > 0.01f)
    state.SkipWithError("the camera moved while the frames were timed");
  update_scene_3d();
  std::vector<unsigned char> px(1024 * 768 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  long lit = 0;
  for (size_t k = 0; k < px.size(); k += 3) lit += (px[k] + px[k + 1] + px[k + 2]) > 24;
  end_frame();
  if (lit < 1000) state.SkipWithError("the aircraft is not on the screen");
  state.counters["lit_pixels"] = (double)lit;
}
BENCHMARK(BM_scene_frame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The drawing hooks each frame calls, in order; a plugin that takes hook
// 10 draws the aircraft and its shadow itself, so the driver's own passes
// all find nothing to draw.
std::vector<int> hooks_seen;
int take_the_aircraft(int code)
{
  hooks_seen.push_back(code);
  return code == 10 ? 0 : 1;
}

// The same frame with every pass empty: the driver's own steps (camera,
// visibility, colours, projection, dome and fog, the star field, the
// surface under the aircraft) and the passes' calls that draw nothing.
// On the software renderer most of its time above the floor is the dome,
// the one draw that covers the whole window.
void BM_scene_frame_empty_passes(benchmark::State& state)
{
  if (!open_window() || !set_scene()) {
    state.SkipWithError("no GL window or no default aircraft");
    return;
  }
  settle_camera();
  auto saved = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = take_the_aircraft;
  const float eye[3] = {con.view_xyz[0], con.view_xyz[1], con.view_xyz[2]};
  for (auto _ : state) {
    hooks_seen.clear();
    update_scene_3d();
    end_frame();
  }
  // Each timed frame ran every pass between its hooks, and the camera
  // stood still.
  KL_host.AVPDoDrawingHook = saved;
  if (hooks_seen != std::vector<int>{2, 6, 7, 4, 5, 3, 8, 9, 10, 11})
    state.SkipWithError("the frame did not call its hooks in their order");
  if (fabsf(con.view_xyz[0] - eye[0]) + fabsf(con.view_xyz[1] - eye[1]) + fabsf(con.view_xyz[2] - eye[2]) > 0.01f)
    state.SkipWithError("the camera moved while the frames were timed");
}
BENCHMARK(BM_scene_frame_empty_passes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
