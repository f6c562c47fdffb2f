// The auto-generated scenery and the smoke puff ring in a real GL window at
// 1024 x 768: the default airliner's flight start, the region and the world
// textures loaded, then the camera 300 m over the default region's town
// (the heart of the largest patch of the land use with the most spec
// objects), scene frames drawn to set the view cone and the cells in range;
// density level 3 and a radius of 10 cells.  The scenery pass, and the full ring of 8000 puffs in view (time
// held still, so every repetition draws the same ring), each end with
// glFinish so the GL work is inside the timing.  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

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

void BM_auto_scenery_over_the_town(benchmark::State& state)
{
  if (!default_start()) {
    state.SkipWithError("no GL window, default aircraft or town in the region");
    return;
  }
  const float eye[3] = {con.view_xyz[0], con.view_xyz[1], con.view_xyz[2]};
  int town = 0, town_after = 0;
  const int cells = cells_in_range(&town);
  int cars = 0;
  for (auto _ : state) {
    car_reset();
    plot_cus_spec();
    glFinish();
    cars = car_max_index;
  }
  // It times the town it set up: the eye over the town's cell, the same
  // eye, level and radius after as before, the same cells in range, a third
  // of them or more the town's, and the town's cars handed on.
  const int cells_after = cells_in_range(&town_after);
  if (mnw.ic_plot != town_i || mnw.jc_plot != town_j)
    state.SkipWithError("the eye is not over the town's cell");
  else if (eye[0] != con.view_xyz[0] || eye[2] != con.view_xyz[2] || set.aglevel != 3 || set.agdist != 10 ||
           cells == 0 || cells != cells_after || town != town_after || 3 * town < cells || cars == 0)
    state.SkipWithError("the town scene changed while drawn");
  state.counters["cells"] = cells;
  state.counters["town_cells"] = town;
  state.counters["cars"] = cars;
  OGL_sbuf();
}
BENCHMARK(BM_auto_scenery_over_the_town)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
  for (auto _ : state) {
    plot_puffs();
    glFinish();
  }
  int after = 0;
  for (int k = 0; k < SCN_PUFFS; k++) after += scn.s_age[k] > 0 && scn.s_age[k] < scn.s_agemax[k];
  if (alive != SCN_PUFFS || after != SCN_PUFFS || in_view < SCN_PUFFS / 2)
    state.SkipWithError("the ring is not full and in view");
  state.counters["puffs"] = after;
  state.counters["in_view"] = in_view;
  OGL_sbuf();
}
BENCHMARK(BM_full_puff_ring)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
