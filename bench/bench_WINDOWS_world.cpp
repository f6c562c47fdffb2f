// One frame of the world screen in a real GL window at 1024 x 768: the
// textured globe (180 one-degree bands, two planet pictures), the default
// world's airports and 9000 recorded path points, the aircraft square and
// the pointer cross, with the screen's frames and captions.  Each frame ends
// with glFinish so the drawing is inside the timing.  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <filesystem>
#include <string>

#include "INITNAV.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "WINDOWS.h"
#include "platform.h"

namespace fs = std::filesystem;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

bool ready = false;

bool set_up()
{
  if (ready) return true;
  const std::string dir =
      (fs::temp_directory_path() / ("bench_world_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir + "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), dir + e.path().filename().string());
  plat_opt.data_dir = dir;
  plat_opt.prefs_dir = dir + "prefs";
  plat_opt.frames = 1L << 40;   // unattended: an alert never waits
  MACIBM_init();
  if (!ogl_ready) return false;
  // Plain stand-ins for the planet's two pictures and the aircraft seen
  // from above, 256 x 256 each.
  for (int k = 0; k < 256 * 256 * 4; k++) scratch_array[k] = (unsigned char)(k * 7);
  OGL_load_tex("planet_west", 205, 0, GL_RGBA, 256, 256, scratch_array);
  OGL_load_tex("planet_east", 206, 0, GL_RGBA, 256, 256, scratch_array);
  OGL_load_tex("plane_top", 52, 0, GL_RGBA, 64, 64, scratch_array);
  mnw.planet = 0;
  for (int l = 0; l < PLANET_LON_PTS; l++)
    for (int m = 0; m < PLANET_LAT_PTS; m++) {
      planet_st[l][m][0] = l / 180.0f;
      planet_st[l][m][1] = m / 180.0f;
    }
  // A made-up world of 2000 airports spread over the globe.
  apt_wrl_max = 1999;
  for (int a = 0; a <= apt_wrl_max; a++) {
    apt_lo_ind[a] = apt_hi_ind[a] = a;
    rwy_lat[a] = -80 + (a * 37) % 160;
    rwy_lon[a] = -180 + (a * 53) % 360;
  }
  for (int k = 0; k < REPLAY_RECORDS; k++) {
    pat.snap[k].net_time = 1;
    pat.snap[k].pln_loc[0] = k * 10.0f;
    pat.snap[k].pln_loc[2] = -k * 5.0f;
  }
  MACIBM_startwind(2, "bench");
  world_set_angles(30, 20);
  ready = true;
  return true;
}

void BM_WorldScreenFrame(benchmark::State& state)
{
  if (!set_up()) {
    state.SkipWithError("no GL window");
    return;
  }
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    manage_wrl();
    glFinish();
  }
  // Still the state set up: the world screen, nothing clicked.
  if (mnw.top_win != 2 || apt_wrl_max != 1999) state.SkipWithError("the world screen left its state");
}
BENCHMARK(BM_WorldScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
