// Drawing aircraft in a real GL window at 1024 x 768: every slot flying the
// default airliner (the only aircraft the default data holds), side by side
// in front of the outside camera, against the floor of a frame that only
// clears and swaps.  Each frame ends with glFinish so the driver's work is
// inside the timing.  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "INITPLN.h"
#include "KL_DRPLANE.h"
#include "KL_TYPES_atm.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "SCN_START.h"
#include "platform.h"

namespace fs = std::filesystem;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

std::string colon(std::string p)
{
  for (char& c : p)
    if (c == '/') c = ':';
  return p;
}

bool window_ready = false;
bool fleet_ready = false;

bool open_window()
{
  if (window_ready) return true;
  const std::string dir = (fs::temp_directory_path() / ("bench_draw_" + std::to_string(getpid()))).string() + "/";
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

// The eight aircraft of the default fleet, one per slot, a row of them 75 m
// apart, 420 m ahead of a camera looking north.
bool load_fleet()
{
  if (fleet_ready) return true;
  std::vector<fs::path> fleet;
  for (const auto& e : fs::recursive_directory_iterator(std::string(AV_DATA_DIR) + "Aircraft"))
    if (e.is_regular_file() && e.path().extension() == ".acf") fleet.push_back(e.path());
  std::sort(fleet.begin(), fleet.end());
  if (fleet.size() < (size_t)ACFT_SLOTS) return false;
  for (int p = 0; p < ACFT_SLOTS; p++) {
    snprintf(set.plane_path[p], KL_STR, "%s", colon(fleet[p].string()).c_str());
    snprintf(set.plane_name[p], KL_STR, "%s", fleet[p].filename().c_str());
    load_plane(p);
    if (!load_plane_ok(p)) return false;
    flt[p].x = ((float)p - 3.5f) * 75.0f;
    flt[p].y = 1000 + 8.0f * (float)(p % 3);
    flt[p].z = -420;
    flt[p].psi = 20.0f * (float)p;
    flt[p].the = 3;
    flt[p].phi = (float)p - 4;
    flt[p].POINT_tacrad[0] = 30;   // the discs and flames path
    update_def_angles(p);
  }
  set.cycout = 0;
  con.view_is_external = 1;
  scn.lite_rat_on = 0.5f;          // dusk: the lights of every slot on
  flt[0].nav_lite = flt[0].bea_lite = flt[0].str_lite = flt[0].lan_lite = 1;
  fleet_ready = true;
  return true;
}

void begin_frame()
{
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
    begin_frame();
    end_frame();
  }
}
BENCHMARK(BM_clear_and_swap_floor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_draw_eight_aircraft(benchmark::State& state)
{
  if (!open_window() || !load_fleet()) {
    state.SkipWithError("no GL window or no default aircraft");
    return;
  }
  const float eye[3] = {0, 1000, 0};
  const float x0 = flt[3].x;
  // Clear air: every aircraft of the fleet lies within the flight visibility.
  atm.vis_flight = 1e6f;
  for (auto _ : state) {
    begin_frame();
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 1e6f);
    glFogf(GL_FOG_END, 2e6f);
    set_scene_camera(eye, 0, 0, 0);
    plot_planes_ext(0, ACFT_SLOTS - 1);
    end_frame();
  }
  // Drawing only reads the aircraft: the slots must be where they were put.
  if (flt[3].x != x0) state.SkipWithError("the fleet moved while drawn");
  // Something of the fleet is on the screen.
  begin_frame();
  set_scene_camera(eye, 0, 0, 0);
  plot_planes_ext(0, ACFT_SLOTS - 1);
  std::vector<unsigned char> px(1024 * 768 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  long lit = 0;
  for (size_t k = 0; k < px.size(); k += 3) lit += (px[k] + px[k + 1] + px[k + 2]) > 24;
  end_frame();
  if (lit < 1000) state.SkipWithError("the fleet is not on the screen");
  state.counters["lit_pixels"] = (double)lit;
}
BENCHMARK(BM_draw_eight_aircraft)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
