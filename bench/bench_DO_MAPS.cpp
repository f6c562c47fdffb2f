// One frame of the map screen in a real GL window at 1024 x 768: a full
// Earth region's grid (451 x 401 nodes laid on the sphere, a third of it
// water) at zoom 1, the whole chart with its frames, fields and scales,
// and 9000 recorded path points.  Each frame ends with glFinish so the
// drawing is inside the timing.  Run under Xvfb.  The first benchmark is
// the map standing still, whose terrain picture is the last frame's; the
// second changes the terrain every frame, so it is drawn every time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <filesystem>
#include <string>

#include "DO_MAPS.h"
#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "platform.h"

namespace fs = std::filesystem;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

bool ready = false;

bool set_up()
{
  if (ready) return true;
  const std::string dir =
      (fs::temp_directory_path() / ("bench_maps_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir + "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), dir + e.path().filename().string());
  plat_opt.data_dir = dir;
  plat_opt.prefs_dir = dir + "prefs";
  plat_opt.frames = 1L << 40;   // unattended: an alert never waits
  MACIBM_init();
  if (!ogl_ready) return false;
  // The aircraft seen from above comes with an aircraft's panel: a plain
  // stand-in here.
  for (int k = 0; k < 64 * 64 * 4; k++) scratch_array[k] = 200;
  OGL_load_tex("plane_top", 52, 0, GL_RGBA, 64, 64, scratch_array);
  mnw.planet = 0;
  env.lat_sou = 47;
  env.lon_wes = -123;
  set_region_extent();
  for (int i = 0; i <= regn_imax[0]; i++)
    for (int j = 0; j <= regn_jmax[0]; j++) {
      const double lat = env.lat_sou + (double)j / file_jmax[0];
      const double lon = env.lon_wes + (double)i / file_imax[0];
      xyz_with_latlonel(&planexyz[i][j][0], &planexyz[i][j][1], &planexyz[i][j][2], lat, lon, 0);
      landuse[i][j] = i < regn_imax[0] / 3 ? LANDUSE_WATER : 2;
    }
  for (int k = 0; k < REPLAY_RECORDS; k++) {
    pat.snap[k].net_time = 1;
    pat.snap[k].pln_loc[0] = mnw.lox + (mnw.hix - mnw.lox) * k / (float)REPLAY_RECORDS;
    pat.snap[k].pln_loc[2] = mnw.loz + (mnw.hiz - mnw.loz) * k / (float)REPLAY_RECORDS * 0.5f;
  }
  mnw.map_type = 402;
  mnw.map_zoom = 1;
  MACIBM_startwind(1, "bench");
  ready = true;
  return true;
}

void BM_MapScreenFrame(benchmark::State& state)
{
  if (!set_up()) {
    state.SkipWithError("no GL window");
    return;
  }
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    manage_map(-999);
    glFinish();
  }
  // Still the state set up: the whole region at zoom 1 on the map screen.
  if (mnw.top_win != 1 || mnw.map_zoom != 1 || mnw.map_os_x != mnw.lox || mnw.map_os_z != mnw.hiz)
    state.SkipWithError("the map screen left its state");
}
BENCHMARK(BM_MapScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same frame while the picture changes every time (a cell's land use
// flips), so the terrain is drawn each frame and none is taken from the
// last one.
void BM_MapScreenFrameRedrawn(benchmark::State& state)
{
  if (!set_up()) {
    state.SkipWithError("no GL window");
    return;
  }
  const int keep = landuse[regn_imax[0] / 2][regn_jmax[0] / 2];
  int flips = 0;
  for (auto _ : state) {
    int& u = landuse[regn_imax[0] / 2][regn_jmax[0] / 2];
    u = u == LANDUSE_WATER ? 2 : LANDUSE_WATER;
    flips++;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    manage_map(-999);
    glFinish();
  }
  landuse[regn_imax[0] / 2][regn_jmax[0] / 2] = keep;
  if (flips == 0 || mnw.top_win != 1 || mnw.map_zoom != 1 || mnw.map_os_x != mnw.lox || mnw.map_os_z != mnw.hiz)
    state.SkipWithError("the map screen left its state");
}
BENCHMARK(BM_MapScreenFrameRedrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
