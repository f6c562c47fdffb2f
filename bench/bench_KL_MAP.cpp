// Land-use preparation of a whole Earth region (451 x 401 nodes of mixed
// forest, town, farmland and water from the default land-use table) with
// its textures already in place and with every texture loaded afresh, and
// the terrain pass over a scene-sized window of that region seen from 300 m
// in a real GL window at 1024 x 768, each frame ended with glFinish: the
// whole window unculled, and culled to the view cone as the scene culls it.
// Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "KL_BIG_FUN.h"
#include "KL_GRAPH.h"
#include "KL_MAP_PLOT.h"
#include "KL_MAP_TEX.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "SCN_CUS-SPEC.h"
#include "platform.h"

namespace fs = std::filesystem;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

bool ready = false;

bool set_region()
{
  if (ready) return true;
  const std::string dir =
      (fs::temp_directory_path() / ("bench_map_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir + "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), dir + e.path().filename().string());
  plat_opt.data_dir = dir;
  plat_opt.prefs_dir = dir + "prefs";
  plat_opt.frames = 1L << 40;
  MACIBM_init();
  MACIBM_startwind(0, "bench");
  plot_init_lights = 0;
  if (!ogl_ready) return false;
  KL_host.grab_tex_specs = grab_tex_specs;
  mnw.planet = 0;
  flt[0].lat = 34;
  flt[0].lon = -117;
  static const int uses[6] = {0, 1, 10, 6, 15, 3};
  for (int i = 0; i < REGN_NODES_I; i++)
    for (int j = 0; j < REGN_NODES_J; j++) {
      const int patch = (i / 20 * 3 + j / 16 * 5) % 6;   // patches of 20 by 16 nodes
      landuse[i][j] = uses[patch];
      ter_body_id[i][j] = 0;
      planexyz[i][j][0] = 250.0f * i;
      planexyz[i][j][1] = 200 + 30 * sinf(0.05f * i) * cosf(0.07f * j);
      planexyz[i][j][2] = -230.0f * j;
    }
  prep_border_texes();
  ready = true;
  return true;
}

void BM_PrepRegionTexturesInPlace(benchmark::State& state)
{
  if (!set_region()) {
    state.SkipWithError("no GL window");
    return;
  }
  const int uploads = land_tex_uploads;
  for (auto _ : state) prep_border_texes();
  if (land_tex_uploads != uploads) state.SkipWithError("textures were loaded again");
  int borders = 0;
  for (int i = 0; i < 450; i++)
    for (int j = 0; j < 400; j++) borders += PLOT_planetex[i][j] == CELL_BORDER;
  if (borders < 5000) state.SkipWithError("the region has too few border cells");
  state.counters["border_cells"] = borders;
}
BENCHMARK(BM_PrepRegionTexturesInPlace)->Unit(benchmark::kMillisecond);

void BM_PrepRegionLoadingTextures(benchmark::State& state)
{
  if (!set_region()) {
    state.SkipWithError("no GL window");
    return;
  }
  int loads = 0;
  for (auto _ : state) {
    for (int k = 0; k < LAND_TEXES; k++) con.tex_path_INRAM[k][0] = 0;
    const int before = land_tex_uploads;
    prep_border_texes();
    loads = land_tex_uploads - before;
  }
  if (loads < 5) state.SkipWithError("fewer textures loaded than the region uses");
  state.counters["textures"] = loads;
}
BENCHMARK(BM_PrepRegionLoadingTextures)->Unit(benchmark::kMillisecond);

// The scene's window around the centre: 25 nm of cells each way is the
// farthest terrain drawn, about 190 by 200 cells here.  The camera stands
// 500 m up over the centre looking north 20 degrees down; `margin` is the
// culling margin (m), negative for none.
void terrain_pass(benchmark::State& state, float margin)
{
  if (!set_region()) {
    state.SkipWithError("no GL window");
    return;
  }
  const int ic = 225, jc = 200, i1 = ic - 95, i2 = ic + 95, j1 = jc - 100, j2 = jc + 100;
  mnw.prd = 0.02f;
  if (margin >= 0) {
    mnw.lox = planexyz[0][0][0], mnw.hix = planexyz[REGN_NODES_I - 1][0][0];
    mnw.loz = planexyz[0][REGN_NODES_J - 1][2], mnw.hiz = planexyz[0][0][2];
    con.view_xyz[0] = planexyz[ic][jc][0], con.view_xyz[1] = 500, con.view_xyz[2] = planexyz[ic][jc][2];
    con.view_psi = con.view_phi = 0;
    con.view_the = -20;
    con.cock_psi = con.cock_the = 0;
    get_viewing_cone(70, 0, 0, 25 * con.nmtomtrs, 25 * con.nmtomtrs, 500, 1);
  }
  for (auto _ : state) {
    glViewport(0, 0, 1024, 768);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -0.75, 0.75, 1, 60000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(20, 1, 0, 0);
    glTranslatef(-planexyz[ic][jc][0], -500, -planexyz[ic][jc][2]);
    terrain_grid_2d_3d(planexyz, i1, j1, i2, j2, ic, jc, 3, margin, 1);
    glFinish();
  }
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  if (bound < 0 || glGetError() != GL_NO_ERROR) state.SkipWithError("GL error in the pass");
  state.counters["cells"] = (double)(i2 - i1) * (j2 - j1);
  if (margin >= 0) {
    int drawn = 0;
    for (int i = i1; i < i2; i++)
      for (int j = j1; j < j2; j++) drawn += ter_inrange[i][j];
    if (drawn == 0) state.SkipWithError("no cell in the view cone");
    state.counters["cells_in_cone"] = drawn;
  }
}

void BM_TerrainPass(benchmark::State& state) { terrain_pass(state, -1); }
BENCHMARK(BM_TerrainPass)->Unit(benchmark::kMillisecond);

void BM_TerrainPassInViewCone(benchmark::State& state) { terrain_pass(state, 2000); }
BENCHMARK(BM_TerrainPassInViewCone)->Unit(benchmark::kMillisecond);

}  // namespace
