// The head-up displays in a real GL window at 1024 x 768: the flat display
// of a pitched and banked aircraft with NAV1 tuned (tapes, readouts,
// markers, the whole pitch ladder and the ILS bars), and the chart of the
// default region around San Bernardino at zoom 1 in the flat chart style.
// Each frame ends with glFinish so the drawing is inside the timing; the
// window is cleared before it, outside the timing.  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FUNCT_local.h"
#include "INITGEN.h"
#include "INITNAV.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_nav.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "SCN_HUD.h"
#include "SCN_MAP2D.h"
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
      (fs::temp_directory_path() / ("bench_hud_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir + "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), dir + e.path().filename().string());
  plat_opt.data_dir = dir;
  plat_opt.prefs_dir = dir + "prefs";
  plat_opt.frames = 1L << 40;   // unattended: an alert never waits
  MACIBM_init();
  MACIBM_startwind(0, "bench");
  window_ready = ogl_ready != 0;
  if (!window_ready) return false;
  // What the aircraft loader makes with an aircraft: the panel sheet with
  // the display's glyphs, and a plain picture of the aircraft from above.
  int w = 0, h = 0;
  OGL_texbmp(BMP_TEXTURE, 302, TEX_KEY, "panel_test_nearest", &w, &h);
  OGL_texbmp(BMP_TEXTURE, 303, TEX_KEY, "panel_test_nearest", &w, &h);
  for (int k = 0; k < 64 * 64 * 4; k++) scratch_array[k] = 200;
  OGL_load_tex("plane_top", 52, 0, GL_RGBA, 64, 64, scratch_array);
  return true;
}

// Each frame starts on a cleared window, as a frame of the program does;
// clearing the whole window is the frame's work, not the display's, so it
// is done and finished outside the timing.
void clear_untimed(benchmark::State& state)
{
  state.PauseTiming();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFinish();
  state.ResumeTiming();
}

void hud_state()
{
  KL_init_constants();
  mnw.xoff = 0;
  mnw.win_x = mnw.win_y = 0;
  scn.FOV = 70;
  con.zoom_act = 1;
  memset(&flt[0], 0, sizeof flt[0]);
  flt[0].the = 5, flt[0].phi = 15, flt[0].psi = 33, flt[0].magpsi = 45;
  flt[0].v_ind = 140, flt[0].h_ind = 1200;
  flt[0].vx_acf_axis = 1, flt[0].vy_acf_axis = -2, flt[0].vz_acf_axis = -70;
  nav.type[0] = 4;
  nav.hdefdot[0] = 1.2f, nav.vdefdot[0] = -0.7f;
  pln[0].HUD_type = 1;
  set.hud_brt = 1;
}

bool hud_state_holds()
{
  return flt[0].the == 5 && flt[0].phi == 15 && nav.type[0] == 4 && scn.FOV == 70 &&
         pln[0].HUD_type == 1 && set.hud_brt == 1;
}

void BM_NormalHud(benchmark::State& state)
{
  if (!open_window()) {
    state.SkipWithError("no GL window");
    return;
  }
  hud_state();
  for (auto _ : state) {
    clear_untimed(state);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    plot_nrml_hud(200, 134, 824, 634, 0);
    glFinish();
  }
  if (!hud_state_holds()) state.SkipWithError("the display changed the state it draws");
}
BENCHMARK(BM_NormalHud)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int ksbd = -1;

bool region_ready()
{
  static bool done = false;
  if (done) return ksbd >= 0;
  done = true;
  KL_init_constants();
  init_gen_values();
  mnw.planet = 0;
  read_aptnavfix_dat();
  for (int a = 0; a <= apt_wrl_max && a < APT_WRL_CAP; a++)
    if (!strcmp(apt_id[a], "KSBD")) ksbd = a;
  if (ksbd < 0) return false;
  const int r = apt_lo_ind[ksbd];
  env.lat_sou = (float)intround(rwy_lat[r] - lat_secs_os[0]);
  env.lon_wes = (float)intround(rwy_lon[r] - lon_secs_os[0]);
  load_region(1, "init");
  return apt_lcl_max >= 0;
}

// The map screen's rectangle showing the whole region from its north-west
// corner, as the map screen sets zoom 1.
void map_state()
{
  mnw.top_win = 1;
  mnw.map_type = MAP_CHART;
  mnw.map_bound_x1 = 20, mnw.map_bound_y1 = 70, mnw.map_bound_x2 = 879, mnw.map_bound_y2 = 698;
  mnw.map_zoom = 1;
  mnw.map_scale = (mnw.map_bound_x2 - mnw.map_bound_x1) / (mnw.hix - mnw.lox);
  mnw.map_os_x = mnw.lox, mnw.map_os_z = mnw.hiz;
  mnw.win_x = mnw.win_y = 0;
  memset(&pat, 0, sizeof pat);
  flt[0].x = 0, flt[0].z = 0;
}

void BM_MapDefaultRegionZoom1(benchmark::State& state)
{
  if (!open_window()) {
    state.SkipWithError("no GL window");
    return;
  }
  if (!region_ready()) {
    state.SkipWithError("the default region did not load");
    return;
  }
  map_state();
  const int airports = apt_lcl_max;
  for (auto _ : state) {
    clear_untimed(state);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    plot_2d_map(0);
    glFinish();
  }
  if (mnw.map_zoom != 1 || mnw.map_type != MAP_CHART || mnw.map_os_x != mnw.lox ||
      apt_lcl_max != airports)
    state.SkipWithError("the chart changed the state it draws");
}
BENCHMARK(BM_MapDefaultRegionZoom1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
