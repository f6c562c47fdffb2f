// The vector and car passes at the default start at night, in a real GL
// window at 1024 x 768: the default airliner placed on its start runway by
// the flight start, the region and the world textures loaded, the
// scenery radius at its widest (20 cells), one scene frame drawn to set the
// camera and the view cone; then, in the dark, the car reset, the rivers,
// roads, bridges, power lines and highway cars, the taxilines and the car
// table's bodies and lights, ended with glFinish so the GL work is inside
// the timing.  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "INITGEN.h"
#include "INITNAV.h"
#include "INITPLN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"
#include "SCN_CARS.h"
#include "SCN_START.h"
#include "SCN_VECTORS.h"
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
      (fs::temp_directory_path() / ("bench_vectors_" + std::to_string(getpid()))).string() + "/";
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
  set.drawvectors = set.drawtlines = set.drawcars = 1;
  set.agdist = 20;
  mnw.prd = 0.02f;
  con.view_type = 600;   // forward, from the cockpit
  con.view_is_external = 0;
  con.zoom_act = con.zoom_req = 1;
  scn.FOV = 70;
  update_scene_3d();
  OGL_sbuf();
  ready = mnw.road_max > 0 ? 1 : 0;
  return ready;
}

void BM_vectors_and_cars_at_night(benchmark::State& state)
{
  if (!default_start()) {
    state.SkipWithError("no GL window, default aircraft or roads in the region");
    return;
  }
  const float eye[3] = {con.view_xyz[0], con.view_xyz[1], con.view_xyz[2]};
  const int roads = mnw.road_max;
  int cars = 0;
  for (auto _ : state) {
    scn.lite_rat_on = 1;   // midnight
    car_reset();
    plot_vectors1();
    plot_vectors2();
    plot_cars();
    glFinish();
    cars = car_max_index;
  }
  // It still times the night it set up: the same eye and roads, and
  // highway cars handed on to the car table out to the night's limit.
  if (eye[0] != con.view_xyz[0] || eye[2] != con.view_xyz[2] || roads != mnw.road_max || cars == 0 ||
      scn.sqr_max_dis_moving != sqr_max_dis_lite)
    state.SkipWithError("the night scene changed while drawn");
  state.counters["roads"] = roads + 1;
  state.counters["cars"] = cars;
  OGL_sbuf();
}
BENCHMARK(BM_vectors_and_cars_at_night)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
