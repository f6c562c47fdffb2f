// The cloud field and the weather-radar picture in a real GL window at
// 1024 x 768: a broken layer just above the eye that fills the view, drawn
// with glFinish inside the timing, and one rebuild of the radar texture
// from a full weather field.  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "KL_BIG_FUN.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"
#include "P_UPDATE.h"
#include "SCN_SKY.h"
#include "SCN_START.h"
#include "platform.h"

namespace fs = std::filesystem;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

bool window_ready = false;

bool open_window()
{
  if (window_ready) return true;
  const std::string dir =
      (fs::temp_directory_path() / ("bench_sky_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir + "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), dir + e.path().filename().string());
  plat_opt.data_dir = dir;
  plat_opt.prefs_dir = dir + "prefs";
  plat_opt.frames = 1L << 40;
  MACIBM_init();
  MACIBM_startwind(0, "bench");
  window_ready = ogl_ready != 0;
  return window_ready;
}

void cloud_texture()
{
  static unsigned char px[256 * 256 * 4];
  for (int k = 0; k < 256 * 256; k++) {
    px[4 * k] = px[4 * k + 1] = px[4 * k + 2] = 240;
    px[4 * k + 3] = (unsigned char)(k % 251);
  }
  OGL_load_tex("bench clouds", 133, 0, GL_RGBA, 256, 256, px);
}

// A broken layer 1000 m up, the eye 300 m up looking along it and a little
// up, so the billboards cover the whole view.
void broken_layer()
{
  mnw.planet = 0;
  memset(&atm, 0, sizeof atm);
  atm.cld_type[0] = 3;
  atm.base_h_MSL[0] = 800, atm.tops_h_MSL[0] = 1200;
  atm.vis_flight = 30000;
  env.lat_sou = 47, env.lon_wes = -123;
  con.view_lat = 48, con.view_lon = -121.5f;
  xyz_with_latlonel(&con.view_xyz[0], &con.view_xyz[1], &con.view_xyz[2], 48, -121.5, 300);
  con.view_ele = 300;
  env.local_y_vp = con.view_xyz[1] - 300;
  con.view_psi = 30, con.view_the = 10;
  scn.view_oct_VIEW = 1;
  scn.FOV = 70;
  con.rgb_cloud[0] = con.rgb_cloud[1] = con.rgb_cloud[2] = 0.9f;
}

void BM_broken_layer(benchmark::State& state)
{
  if (!open_window()) {
    state.SkipWithError("no GL window");
    return;
  }
  cloud_texture();
  broken_layer();
  cloud_capture_struct cap;
  cloud_capture = &cap;
  const float eye[3] = {con.view_xyz[0], con.view_xyz[1], con.view_xyz[2]};
  set_scene_camera(eye, con.view_psi, con.view_the, 0);
  plot_clouds(0);
  cloud_capture = nullptr;
  if (cap.billboards.size() < 100) {
    state.SkipWithError("the layer does not fill the view");
    return;
  }
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    set_scene_camera(eye, con.view_psi, con.view_the, 0);
    plot_clouds(0);
    glFinish();
  }
  // The frames drew the layer that was set up: the same billboards from
  // the same eye.
  cloud_capture_struct after;
  cloud_capture = &after;
  plot_clouds(0);
  cloud_capture = nullptr;
  if (after.billboards.size() != cap.billboards.size() || con.view_xyz[0] != eye[0] || con.view_xyz[2] != eye[2])
    state.SkipWithError("the layer or the eye changed while drawn");
  state.counters["billboards"] = (double)cap.billboards.size();
}
BENCHMARK(BM_broken_layer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_radar_texture(benchmark::State& state)
{
  if (!open_window()) {
    state.SkipWithError("no GL window");
    return;
  }
  mnw.planet = 0;
  atm.rain = atm.tstm = 1;
  for (int i = 0; i < WXR_ROWS; i++)
    for (int j = 0; j < WXR_COLS; j++) wxr[i][j] = (float)((i * 7 + j * 3) % 100) / 100.0f;
  for (auto _ : state) {
    update_radar_tex();
    glFinish();
  }
  int w = 0;
  glBindTexture(GL_TEXTURE_2D, RADAR_TEX);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  if (w != RADAR_DIM) state.SkipWithError("the radar texture was not made");
}
BENCHMARK(BM_radar_texture)->Unit(benchmark::kMillisecond);

}  // namespace
