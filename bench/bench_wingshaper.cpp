// One edit in the airfoil editor in a real GL window at 1024 x 768: a click
// on the lift-slope field, which changes the parameter, regenerates the
// three 721-sample tables and redraws the whole screen (fields, grid,
// ticks, curves, read-outs).  Each frame ends with glFinish so the driver's
// work is inside the timing.  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <filesystem>
#include <string>

#include "FOIL_PROCS.h"
#include "KL_BITMAP.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "platform.h"

namespace fs = std::filesystem;

void APPLICATION_update() { foil_update(); }
void APPLICATION_handlekey(int kind, int code) { foil_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { foil_handlemenu(code); }

namespace {

bool open_window()
{
  static bool ready = false;
  if (ready) return true;
  const std::string dir = (fs::temp_directory_path() / ("bench_wingshaper_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir + "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), dir + e.path().filename().string());
  plat_opt.data_dir = dir;
  plat_opt.prefs_dir = dir + "prefs";
  plat_opt.frames = 1L << 40;   // unattended: an alert never waits
  MACIBM_program = PROG_WINGSHAPER;
  MACIBM_init();
  MACIBM_startwind(0, "bench");
  ready = ogl_ready != 0;
  return ready;
}

}  // namespace

static void BM_wingshaper_edit_regenerate_redraw(benchmark::State& state)
{
  if (!open_window()) {
    state.SkipWithError("no GL window");
    return;
  }
  new_foil();
  mnw.top_win = 0;
  long changes = 0;
  float last = afl[0].cl[0][0][0][460];
  for (auto _ : state) {
    // The lift-slope field (138, 528): its last box, above or below the
    // middle in turn, so the value goes up and down by 0.0001.
    mnw.mx = 138 + 45;
    mnw.my = (changes & 1) ? 528 - 5 : 528 + 10;
    mnw.mouse_clicked = 1;
    foil_update();
    glFinish();
    mnw.mouse_clicked = 0;
    const float now = afl[0].cl[0][0][0][460];
    if (now != last) changes++;
    last = now;
  }
  // Every pass changed the lift slope and the tables with it.
  if (changes != (long)state.iterations()) state.SkipWithError("a click did not change the airfoil");
  if (fset.foil_mod != 1) state.SkipWithError("the airfoil is not marked changed");
}
BENCHMARK(BM_wingshaper_edit_regenerate_redraw)->Unit(benchmark::kMillisecond);
