// One frame of the world screen in a real GL window at 1024 x 768: the
// textured globe (180 one-degree bands, two planet pictures), the default
// world's airports and 9000 recorded path points, the aircraft square and
// the pointer cross, with the screen's frames and captions.  Each frame ends
// with glFinish so the drawing is inside the timing; the frame clock runs on
// as in the program and the globe holds still.  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cstring>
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
  // Stand-ins for the planet's two pictures, 256 x 256 checkers with their
  // smaller levels as the program loads them, and the aircraft seen from
  // above.
  plat_srand15(1);   // the smaller levels pick texels at random: the same ones each run
  for (int half = 0; half < 2; half++) {
    for (int y = 0; y < 256; y++)
      for (int x = 0; x < 256; x++) {
        unsigned char* q = scratch_array + (y * 256 + x) * 4;
        const bool dark = ((x / 8) ^ (y / 8)) & 1;
        q[0] = (unsigned char)(dark ? 255 : x);
        q[1] = (unsigned char)(half ? y : 40);
        q[2] = (unsigned char)(dark ? 30 : 200);
        q[3] = 255;
      }
    OGL_load_tex(half ? "planet_east" : "planet_west", 205 + half, 0, GL_RGBA, 256, 256, scratch_array);
    OGL_mini_me(half ? "planet_east" : "planet_west", 205 + half, TEX_RGB_MIP, GL_RGBA, 256, 256, scratch_array);
  }
  for (int k = 0; k < 64 * 64 * 4; k++) scratch_array[k] = (unsigned char)(k * 7);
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
  // The circling view the globe turns toward is where the globe already
  // stands, so that it holds still from frame to frame.
  world_set_angles(30, 20);
  con.circ_psi_rad = 30 * con.degtorad;
  con.circ_the_rad = 20 * con.degtorad;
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
    // The frame clock runs on as in the program.
    mnw.prd = 1 / 60.0f;
    mnw.elapsed_time += mnw.prd;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    manage_wrl();
    glFinish();
  }
  // Still the state set up: the world screen, nothing clicked, and the
  // globe in the middle of the well (its centre unlike the well beside it).
  unsigned char centre[3], well[3];
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(512, 384, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, centre);
  glReadPixels(100, 384, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, well);
  if (mnw.top_win != 2 || apt_wrl_max != 1999) state.SkipWithError("the world screen left its state");
  if (!memcmp(centre, well, 3)) state.SkipWithError("the globe is not drawn in the middle of the well");
}
BENCHMARK(BM_WorldScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
