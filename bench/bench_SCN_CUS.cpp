// The auto-generated scenery and the smoke puff ring in a real GL window at
// 1024 x 768: the default airliner's flight start, the region and the world
// textures loaded, then the camera 300 m over the default region's town
// (the heart of the largest patch of the land use with the most spec
// objects), scene frames drawn to set the view cone and the cells in range;
// density level 3 and a radius of 10 cells.  Each repetition draws a whole
// scene frame and times the pass inside it, with the frame's camera and the
// terrain's depth (scene_pass.h): the scenery pass at drawing hook 8, in
// place of the frame's own passes there, and the full ring of 8000 puffs in
// view at hook 11, where the frame draws them next (time held still, so
// every repetition draws the same ring).  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "INITGEN.h"
#include "INITNAV.h"
#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MAP_PLOT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"
#include "SCN_CARS.h"
#include "SCN_CUS-SPEC.h"
#include "SCN_PUFFS.h"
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

int town_i = -1, town_j = -1, town_lu = -1;

// The land-use row of cell (i, j), -1 for none.
int row_of(int i, int j)
{
  const int use = landuse[i][j];
  if (use < 0 || use >= LAND_USES) return -1;
  const int lu = con.tex_of_use[use];
  return lu >= 0 && lu < LAND_TEXES ? lu : -1;
}

// The heart of the default region's town: of the land use with the most
// spec objects, the cell with the most cells of that use within 4 cells
// (the first such, west to east and south to north), kept 20 cells inside
// the region's edges so no region shift is due there.
void find_town()
{
  int most = 0;
  for (int lu = 0; lu < LAND_TEXES; lu++)
    if (spe.obj_max[lu] > most) most = spe.obj_max[lu], town_lu = lu;
  if (town_lu < 0) return;
  int best = 0;
  for (int i = 20; i < REGN_NODES_I - 21; i++)
    for (int j = 20; j < REGN_NODES_J - 21; j++) {
      if (row_of(i, j) != town_lu || is_apt[i][j]) continue;
      int n = 0;
      for (int a = i - 4; a <= i + 4; a++)
        for (int b = j - 4; b <= j + 4; b++) n += row_of(a, b) == town_lu;
      if (n > best) best = n, town_i = i, town_j = j;
    }
}

// 1 ready, 0 failed.
int default_start()
{
  static int ready = -1;
  if (ready >= 0) return ready;
  ready = 0;
  const std::string dir =
      (fs::temp_directory_path() / ("bench_cus_" + std::to_string(getpid()))).string() + "/";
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
  KL_host.grab_tex_specs = grab_tex_specs;   // the region load reads the spec files
  load_region(1, "bench");
  texture_update();
  init_flt_0(208, 201);
  find_town();
  if (town_i < 0) return 0;
  set.cycout = 0;
  set.drawobs = 1;
  set.aglevel = 3;
  set.agdist = 10;
  mnw.prd = 0.02f;
  flit_struct& f = flt[0];
  // Over the middle of the town's cell.
  f.x = 0.5f * (planexyz[town_i][town_j][0] + planexyz[town_i + 1][town_j + 1][0]);
  f.z = 0.5f * (planexyz[town_i][town_j][2] + planexyz[town_i + 1][town_j + 1][2]);
  f.y = planexyz[town_i][town_j][1] + 300;
  f.double_x = f.x, f.double_y = f.y, f.double_z = f.z;
  f.vx = f.vy = f.vz = 0;
  f.onground_any = 0;
  con.view_type = 600;   // forward, from the cockpit
  con.view_is_external = 0;
  con.zoom_act = con.zoom_req = 1;
  scn.FOV = 70;
  update_scene_3d();
  OGL_sbuf();
  update_scene_3d();
  ready = 1;
  return ready;
}

// Cells of the frame the scenery pass visits: drawn by the terrain within
// the radius; `town` counts those of the town's land use.
int cells_in_range(int* town)
{
  int n = 0;
  *town = 0;
  for (int i = mnw.ic_plot - 10; i < mnw.ic_plot + 10; i++)
    for (int j = mnw.jc_plot - 10; j < mnw.jc_plot + 10; j++)
      if (i >= 0 && j >= 0 && i < REGN_NODES_I && j < REGN_NODES_J && ter_inrange[i][j]) {
        n++;
        *town += row_of(i, j) == town_lu;
      }
  return n;
}

scene_pass_clock pass;
scene_pass_view view;
int pass_met;         // times the timed pass ran
GLuint fragments_query;   // when set, the puffs' fragments are counted into it

// The scenery pass in place of the frame's passes at hook 8.
int scenery_hook(int code)
{
  if (code != 8) return 1;
  view.grab();
  scene_pass_begin(pass);
  plot_cus_spec();
  scene_pass_end(pass);
  pass_met++;
  return 0;
}

// The puff ring where the frame draws it, just after hook 11 (the frame
// draws it once more after, unchanged while time stands).
int puff_hook(int code)
{
  if (code != 11) return 1;
  view.grab();
  scene_pass_begin(pass);
  if (fragments_query) glBeginQuery(GL_SAMPLES_PASSED, fragments_query);
  plot_puffs();
  if (fragments_query) glEndQuery(GL_SAMPLES_PASSED);
  scene_pass_end(pass);
  pass_met++;
  return 1;
}

// Frames drawn with `hook` timing its pass; thread and process CPU per pass
// into the counters.  False when a frame did not reach the pass.
bool time_in_frames(benchmark::State& state, int (*hook)(int))
{
  auto saved = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = hook;
  double thread_ms = 0, process_ms = 0;
  long timed = 0;
  bool ok = true;
  for (auto _ : state) {
    const int met = pass_met;
    update_scene_3d();
    glFinish();
    if (pass_met != met + 1) {
      ok = false;
      break;
    }
    state.SetIterationTime(pass.wall_ms * 1e-3);
    thread_ms += pass.thread_ms, process_ms += pass.process_ms;
    timed++;
  }
  KL_host.AVPDoDrawingHook = saved;
  state.counters["thread_cpu_ms"] = timed ? thread_ms / (double)timed : 0;
  state.counters["process_cpu_ms"] = timed ? process_ms / (double)timed : 0;
  return ok;
}

void BM_auto_scenery_over_the_town(benchmark::State& state)
{
  if (!default_start()) {
    state.SkipWithError("no GL window, default aircraft or town in the region");
    return;
  }
  const float eye[3] = {con.view_xyz[0], con.view_xyz[1], con.view_xyz[2]};
  int town = 0, town_after = 0;
  const int cells = cells_in_range(&town);
  const bool met = time_in_frames(state, scenery_hook);
  const int cars = car_max_index;
  // It times the town it set up: the pass in every frame, the eye over the
  // town's cell, the same eye, level and radius after as before, the same
  // cells in range, a third of them or more the town's, and the town's cars
  // handed on.
  const int cells_after = cells_in_range(&town_after);
  if (!met)
    state.SkipWithError("a frame did not reach the scenery pass");
  else if (mnw.ic_plot != town_i || mnw.jc_plot != town_j)
    state.SkipWithError("the eye is not over the town's cell");
  else if (eye[0] != con.view_xyz[0] || eye[2] != con.view_xyz[2] || set.aglevel != 3 || set.agdist != 10 ||
           cells == 0 || cells != cells_after || town != town_after || 3 * town < cells || cars == 0)
    state.SkipWithError("the town scene changed while drawn");
  state.counters["cells"] = cells;
  state.counters["town_cells"] = town;
  state.counters["cars"] = cars;
  OGL_sbuf();
}
BENCHMARK(BM_auto_scenery_over_the_town)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_full_puff_ring(benchmark::State& state)
{
  if (!default_start()) {
    state.SkipWithError("no GL window or default aircraft");
    return;
  }
  // 8000 puffs spread in front of the eye, none dying while time stands.
  const float psi = con.view_psi * con.degtorad;
  for (int k = 0; k < SCN_PUFFS; k++) {
    const float d = 100.0f + 0.5f * (float)(k % 2000), side = (float)(k / 2000) * 20 - 30;
    spawn_puff(con.view_xyz[0] + d * sinf(psi) + side * cosf(psi), con.view_xyz[1] - 20,
               con.view_xyz[2] - d * cosf(psi) + side * sinf(psi), 0, 0, 0, -1e5f, 5, 1, 1e6f, 0, 1, 0);
  }
  mnw.prd = 0;
  set_cone(100);
  int alive = 0, in_view = 0;
  for (int k = 0; k < SCN_PUFFS; k++) {
    alive += scn.s_age[k] > 0 && scn.s_age[k] < scn.s_agemax[k];
    in_view += in_cone(scn.s_x[k], scn.s_z[k]);
  }
  const bool met = time_in_frames(state, puff_hook);
  // One more frame counts the fragments the ring's billboards put through
  // the depth test (each blended on the picture): the work of the software
  // renderer's threads.
  GLuint fragments = 0;
  glGenQueries(1, &fragments_query);
  auto saved = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = puff_hook;
  update_scene_3d();
  KL_host.AVPDoDrawingHook = saved;
  glGetQueryObjectuiv(fragments_query, GL_QUERY_RESULT, &fragments);
  glDeleteQueries(1, &fragments_query);
  fragments_query = 0;
  state.counters["fragments"] = fragments;
  int after = 0, on_screen = 0;
  for (int k = 0; k < SCN_PUFFS; k++) {
    after += scn.s_age[k] > 0 && scn.s_age[k] < scn.s_agemax[k];
    const float p[3] = {scn.s_x[k], scn.s_y[k], scn.s_z[k]};
    on_screen += view.on_screen(p);
  }
  if (!met)
    state.SkipWithError("a frame did not reach the puffs");
  else if (alive != SCN_PUFFS || after != SCN_PUFFS || in_view < SCN_PUFFS / 2 || on_screen < SCN_PUFFS / 2)
    state.SkipWithError("the ring is not full and in view");
  state.counters["puffs"] = after;
  state.counters["in_view"] = in_view;
  state.counters["on_screen"] = on_screen;
  OGL_sbuf();
}
BENCHMARK(BM_full_puff_ring)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
