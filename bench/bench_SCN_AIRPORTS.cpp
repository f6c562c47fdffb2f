// The airport pass at the default start in a real GL window at 1024 x 768:
// the default airliner placed on its start runway by the flight start, the
// region and the world textures loaded, the forward view from the cockpit.
// Each repetition draws a whole scene frame and times plot_airports inside
// it (runway strips, signs, windsocks and lights, from drawing hook 4 to
// hook 3, where the terrain pass hands on), so the pass draws with the
// frame's camera and the terrain's depth; see scene_pass.h.  Argument 0 is
// the forward view drawn whole; 1 the same under the default airliner's
// panel, as the program's default start draws it: the scene leaves out the
// rows the panel's opaque background covers.  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "INITGEN.h"
#include "INITNAV.h"
#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "SCN_AIRPORTS.h"
#include "SCN_START.h"
#include "platform.h"
#include "scene_pass.h"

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

// 1 ready, 0 failed.
int default_start()
{
  static int ready = -1;
  if (ready >= 0) return ready;
  ready = 0;
  const std::string dir =
      (fs::temp_directory_path() / ("bench_airports_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir + "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), dir + e.path().filename().string());
  plat_opt.data_dir = dir;
  plat_opt.prefs_dir = dir + "prefs";
  plat_opt.frames = 1L << 40;   // unattended: an alert never waits
  MACIBM_init();
  MACIBM_startwind(0, "bench");
  if (!ogl_ready) return 0;
  snprintf(set.def_pln_path, KL_STR, "%s", "Aircraft:Heavy Metal:Airliner 400:Airliner-400.acf");
  snprintf(set.def_pln_file, KL_STR, "%s", "Airliner-400.acf");
  init_gen();
  snprintf(set.plane_path[0], KL_STR, "%s",
           colon(std::string(AV_DATA_DIR) + "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf").c_str());
  snprintf(set.plane_name[0], KL_STR, "%s", "Airliner-400.acf");
  load_plane(0);
  if (!load_plane_ok(0)) return 0;
  read_aptnavfix_dat();
  get_basic_specs_with_apt_ID();
  load_region(1, "bench");
  texture_update();
  init_flt_0(208, 201);
  set.cycout = 0;
  mnw.prd = 0.02f;
  con.view_type = 600;   // forward, from the cockpit
  con.view_is_external = 0;
  con.zoom_act = con.zoom_req = 1;
  scn.FOV = 70;
  update_scene_3d();
  OGL_sbuf();
  ready = msc.loc_apt_wrl >= 0 && ram.geo_runways_used >= 0 ? 1 : 0;
  return ready;
}

scene_pass_clock pass;
scene_pass_view view;

// Hook 4 opens the airport pass; hook 3, after the runways and their lights,
// closes it.
int airport_hooks(int code)
{
  if (code == 4) {
    view.grab();
    scene_pass_begin(pass);
  } else if (code == 3) {
    scene_pass_end(pass);
  }
  return 1;
}

// Cross-section points of the local airport's runways in the window.
int runway_points_on_screen(int apt)
{
  int n = 0;
  for (int r = apt_lo_ind[apt]; r <= apt_hi_ind[apt] && r >= 0 && r < RWY_WRL_CAP; r++) {
    const int g = rwy_geo_ind[r];
    if (g < 0 || g >= GEO_RUNWAYS) continue;
    for (int k = geo_lo_run[g]; k <= geo_hi_run[g] && k >= 0; k++)
      for (int side = 0; side < 2; side++) n += view.on_screen(geo_runxyz[k][side]);
  }
  return n;
}

void BM_airport_pass_default_start(benchmark::State& state)
{
  if (!default_start()) {
    state.SkipWithError("no GL window, default aircraft or local airport");
    return;
  }
  const int apt = msc.loc_apt_wrl;
  int in_range = 0;
  for (int l = 0; l <= apt_lcl_max && l < APT_LCL_CAP; l++) in_range += apt_inrange[l] != 0;
  // The panel's background image of the view, and the rows it covers.
  MACIBM_update_back_texes();
  const int covered = state.range(0) ? KL_back_opaque_rows - 1 : 0;
  if (state.range(0) && covered < 100) {
    state.SkipWithError("the default airliner's panel covers no rows");
    return;
  }
  const int vectors = set.drawvectors, taxilines = set.drawtlines;
  set.drawvectors = set.drawtlines = 0;   // nothing else between hooks 4 and 3
  auto saved = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = airport_hooks;
  double thread_ms = 0, process_ms = 0;
  int timed = 0, on_screen = 0;
  for (auto _ : state) {
    pass.wall_ms = -1;
    KL_scene_covered_rows = covered;
    update_scene_3d();
    KL_scene_covered_rows = 0;
    glFinish();
    if (pass.wall_ms < 0) break;
    state.SetIterationTime(pass.wall_ms * 1e-3);
    thread_ms += pass.thread_ms, process_ms += pass.process_ms;
    timed++;
  }
  on_screen = runway_points_on_screen(apt);
  KL_host.AVPDoDrawingHook = saved;
  set.drawvectors = vectors, set.drawtlines = taxilines;
  // It still times the start it set up: the same local airport, airports in
  // range, runways of the region drawn, the pass met in every frame and the
  // local runway in the window.
  if (timed != (int)state.iterations())
    state.SkipWithError("the frame did not reach the airport pass");
  else if (msc.loc_apt_wrl != apt || in_range == 0 || rwy_geo < 0 || rwy_geo > ram.geo_runways_used)
    state.SkipWithError("the start changed while drawn");
  else if (on_screen < 4)
    state.SkipWithError("the local runway is not in the window");
  state.counters["airports_in_range"] = in_range;
  state.counters["rows_covered"] = covered;
  state.counters["runway_points_on_screen"] = on_screen;
  state.counters["thread_cpu_ms"] = timed ? thread_ms / timed : 0;
  state.counters["process_cpu_ms"] = timed ? process_ms / timed : 0;
  OGL_sbuf();
}
BENCHMARK(BM_airport_pass_default_start)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
