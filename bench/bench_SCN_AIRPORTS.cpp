// The airport pass at the default start in a real GL window at 1024 x 768:
// the default airliner placed on its start runway by the flight start, the
// region and the world textures loaded, one scene frame drawn to set the
// camera, the view cone and the airports in range; then plot_airports alone
// (runway strips, signs, windsocks and lights), ended with glFinish so the
// GL work is inside the timing.  Run under Xvfb.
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

void BM_airport_pass_default_start(benchmark::State& state)
{
  if (!default_start()) {
    state.SkipWithError("no GL window, default aircraft or local airport");
    return;
  }
  const int apt = msc.loc_apt_wrl;
  int in_range = 0;
  for (int l = 0; l <= apt_lcl_max && l < APT_LCL_CAP; l++) in_range += apt_inrange[l] != 0;
  for (auto _ : state) {
    plot_airports();
    glFinish();
  }
  // It still times the start it set up: the same local airport, airports in
  // range, and runways of the region drawn.
  if (msc.loc_apt_wrl != apt || in_range == 0 || rwy_geo < 0 || rwy_geo > ram.geo_runways_used)
    state.SkipWithError("the start changed while drawn");
  state.counters["airports_in_range"] = in_range;
  OGL_sbuf();
}
BENCHMARK(BM_airport_pass_default_start)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
