// One systems display on its engine page for a four-engine jet (round N1
// and fuel-flow dials with their live scales), drawn in a real GL window at
// 1024 x 768 through the panel driver; each frame ends with glFinish so the
// drawing is inside the timing.  Target: at most 0.5 ms a frame.  Run under
// Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <filesystem>
#include <string>

#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "P_ECAM.h"
#include "P_UPDATE.h"
#include "panel_window.h"
#include "platform.h"

namespace fs = std::filesystem;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

bool open_window() { return open_panel_window("bench_ecam_"); }

void fixture_panel()
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) a.ins_type[s] = -1;
  a.ins_type[0] = 198;   // jet engines, round dials
  a.ins_size[0] = 1;
  a.ins_x[0] = 512;
  a.ins_y[0] = 300;
  a.num_engines = 4;
  a.num_thrustpoints = 4;
  for (int e = 0; e < 4; e++) {
    a.en_type[e] = 4;
    a.prop_type[e] = 5;
    f.ENGN_N1_[e] = 55 + 10 * (float)e;
    f.ENGN_FF_[e] = 0.3f + 0.05f * (float)e;
  }
  a.tmax = 100000;
  set.battery = 1;
  f.fail_stat[FAIL_ELECTRICAL] = 0;
  f.ENGN_bat_volt[0] = 1;
  set.ecam_mode = ECAM_ENG;
  set.warn_text = 0;
}

}  // namespace

static void BM_ecam_engine_page_four_engines(benchmark::State& state)
{
  if (!open_window()) {
    state.SkipWithError("no GL window");
    return;
  }
  fixture_panel();
  mnw.win_x = mnw.win_y = 0;
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  for (auto _ : state) {
    update_panel();
    glFinish();
  }
  // Still the state set up: the engine page of one display, four engines,
  // each with its two dials.
  ecam_gauge g[ECAM_GAUGES_MAX];
  if (set.ecam_mode != ECAM_ENG || pln[0].ins_type[0] != 198 || pln[0].num_engines != 4 ||
      ecam_engine_gauges(198, g) != 8 || mnw.win_x != 0 || mnw.win_y != 0)
    state.SkipWithError("the fixture changed");
}
BENCHMARK(BM_ecam_engine_page_four_engines)->Unit(benchmark::kMicrosecond);
