// The scenery editor's main screen in a real GL window at 1024 x 768 with
// the default tile: the frames, the land-use preparation, the textured map
// with its airports and navaids, the corner fields, the dial and the mouse
// read-out.  At zoom 1 the whole tile is on the map; at zoom 8 an eighth of
// it, centred.  Each frame ends with glFinish so the driver's work is inside
// the timing.  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <filesystem>
#include <string>

#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "KL_TYPES_tile.h"
#include "Kl_MNW.h"
#include "WRL_PROCS.h"
#include "platform.h"

namespace fs = std::filesystem;

void APPLICATION_update() { wrl_update(); }
void APPLICATION_handlekey(int kind, int code) { wrl_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { wrl_handlemenu(code); }

namespace {

bool open_editor()
{
  static bool ready = false;
  if (ready) return true;
  const std::string dir =
      (fs::temp_directory_path() / ("bench_terrasmith_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir + "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), dir + e.path().filename().string());
  plat_opt.data_dir = dir;
  plat_opt.prefs_dir = dir + "prefs";
  plat_opt.frames = 1L << 40;   // unattended: an alert never waits
  wrl_start();
  ready = ogl_ready != 0;
  return ready;
}

void draw_at_zoom(benchmark::State& state, float zoom)
{
  if (!open_editor()) {
    state.SkipWithError("no GL window");
    return;
  }
  wrl_handlemenu(200);
  mnw.map_zoom = zoom;
  // The middle of the tile in the middle of the map.
  const float span = 1.0f / zoom;
  mnw.map_os_z = wset.map_lat_file + 0.5f - span / 2;
  mnw.map_os_x = wset.map_lon_file + 0.5f - span / 2;
  const float x = mnw.map_os_x, z = mnw.map_os_z;
  mnw.mx = 600, mnw.my = 400;
  mnw.mouse_clicked = 0;
  for (auto _ : state) {
    OGL_plot_background();
    wrl_update();
    glFinish();
  }
  // Every frame drew the state set up here: the default tile in the
  // terrain mode at this zoom and place.
  if (wset.edit_mode != 200 || tile_edit.map_lat_file != 33 || tile_edit.map_lon_file != -119)
    state.SkipWithError("not the default tile in the terrain mode");
  if (mnw.map_zoom != zoom || mnw.map_os_x != x || mnw.map_os_z != z)
    state.SkipWithError("the view moved");
  if (mnw.map_scale != (mnw.map_bound_y2 - mnw.map_bound_y1) * zoom)
    state.SkipWithError("the map was drawn at another scale");
}

}  // namespace

static void BM_terrasmith_main_screen_zoom1(benchmark::State& state) { draw_at_zoom(state, 1); }
static void BM_terrasmith_main_screen_zoom8(benchmark::State& state) { draw_at_zoom(state, 8); }
BENCHMARK(BM_terrasmith_main_screen_zoom1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_terrasmith_main_screen_zoom8)->Unit(benchmark::kMillisecond);
