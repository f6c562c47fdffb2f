// A terrain edit in the scenery editor as a person makes it: one frame of a
// drag of the apply-texture tool at 10 x 10 across the map at zoom 8, with
// the whole main screen redrawn, in a real GL window at 1024 x 768 on the
// default tile held by a custom pack.  Each frame moves the press one cell
// east or back, so every frame applies a fresh block; glFinish puts the
// driver's work inside the timing.  Run under Xvfb.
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
#include "WRL_EDIT.h"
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
      (fs::temp_directory_path() / ("bench_terrasmith_edit_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir + "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory() && e.path().filename() != "Custom Scenery")
      fs::create_directory_symlink(e.path(), dir + e.path().filename().string());
  const fs::path tile = fs::path(dir) / "Custom Scenery" / "Pack" / "Earth nav data" / "+30-120";
  fs::create_directories(tile);
  fs::copy_file(fs::path(AV_DATA_DIR) / "Resources" / "Earth nav data" / "+30-120" / "+33-119.env",
                tile / "+33-119.env");
  const fs::path textures = tile.parent_path().parent_path() / "custom terrain textures";
  fs::create_directories(textures);
  fs::copy_file(fs::path(AV_DATA_DIR) / "Resources" / "bitmaps" / "mars2.BMP", textures / "stone.bmp");
  plat_opt.data_dir = dir;
  plat_opt.prefs_dir = dir + "prefs";
  plat_opt.frames = 1L << 40;   // unattended: an alert never waits
  wrl_start();
  ready = ogl_ready != 0 && mnw.custom_scene_path[0] != 0 &&
          wrl_set_custom_tex(3, (std::string(mnw.custom_scene_path) + "custom terrain textures:stone.bmp").c_str());
  return ready;
}

void BM_terrasmith_apply_drag_10x10(benchmark::State& state)
{
  if (!open_editor()) {
    state.SkipWithError("no GL window or no custom pack");
    return;
  }
  wrl_handlemenu(200);
  wset.map_mode = TOOL_APPLY_TEX;
  wset.map_tex_app = 3;
  tex_app_size = 10;
  const float zoom = 8;
  mnw.map_zoom = zoom;
  mnw.map_os_z = wset.map_lat_file + 0.5f - 0.5f / zoom;
  mnw.map_os_x = wset.map_lon_file + 0.5f - 0.5f / zoom;
  mnw.map_scale = (mnw.map_bound_y2 - mnw.map_bound_y1) * zoom;
  const int i0 = 70, j0 = 95;
  auto cell_x = [](int i, int j) {
    return ret_x((planelon[i][j] + planelon[i + 1][j + 1]) / 2, (planelat[i][j] + planelat[i + 1][j + 1]) / 2);
  };
  auto cell_y = [](int i, int j) { return ret_y((planelat[i][j] + planelat[i + 1][j + 1]) / 2); };
  const float x[2] = {cell_x(i0, j0), cell_x(i0 + 1, j0)}, y = cell_y(i0, j0);
  // The press, then the drag.
  mnw.menu_up = -1;
  mnw.now_dragging = 1;
  mnw.mouse_clicked = 1;
  mnw.mx = x[0], mnw.my = y;
  OGL_plot_background();
  wrl_update();
  mnw.mouse_clicked = 0;
  long k = 0;
  for (auto _ : state) {
    mnw.mx = x[++k % 2];
    OGL_plot_background();
    wrl_update();
    glFinish();
  }
  mnw.now_dragging = 0;
  // Every frame worked on the state set up here: the apply tool at 10 x 10
  // in the terrain mode, at this view, and the block under the drag has
  // the texture.
  if (wset.edit_mode != 200 || wset.map_mode != TOOL_APPLY_TEX || tex_app_size != 10)
    state.SkipWithError("not the apply tool at 10 x 10");
  if (mnw.map_zoom != zoom || mnw.map_scale != (mnw.map_bound_y2 - mnw.map_bound_y1) * zoom)
    state.SkipWithError("the view moved");
  if (landuse[i0 + 10][j0 + 9] != 1003 || landuse[i0][j0] != 1003 || tex_polys[i0 + 5][j0 + 5] != 9)
    state.SkipWithError("the drag did not apply the block");
}

}  // namespace

BENCHMARK(BM_terrasmith_apply_drag_10x10)->Unit(benchmark::kMillisecond);
