// One frame of the instrument panel in a real GL window at 1024 x 768: a
// fixture panel of 60 slots that the driver draws itself (clocks, needles,
// the hour meter, the g-meter tape, slip balls, lights), with the warning
// lines on.  Each frame ends with glFinish so the driver's work is inside
// the timing.  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "P_UPDATE.h"
#include "panel_window.h"
#include "platform.h"

namespace fs = std::filesystem;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

bool open_window() { return open_panel_window("bench_panel_"); }

// Ten kinds of driver-drawn instrument, six of each, on a 10 x 6 grid.
constexpr int kCodes[10] = {0, 101, 102, 103, 329, 330, 338, 340, 354, 449};

void fixture_panel()
{
  acft_struct& a = pln[0];
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) a.ins_type[s] = -1;
  for (int s = 0; s < 60; s++) {
    a.ins_type[s] = kCodes[s % 10];
    a.ins_size[s] = 1;
    a.ins_x[s] = 50 + 100 * (float)(s % 10);
    a.ins_y[s] = 60 + 110 * (float)(s / 10);
    a.ins_delx[s] = a.ins_dely[s] = 80;
  }
  a.num_engines = 2;
  a.m_jettison = 100;
  flt[0].m_jettison = 40;
  flt[0].g_nrml = 1.3f;
  flt[0].vacuum = 0.6f;
  flt[0].turnrate_roll = 10;
  msc.locl_time = 13 * 3600 + 45 * 60 + 30;
  set.warn_text = 1;
  set.disk_out = 1;
  snprintf(a.tailnum, sizeof a.tailnum, "N-PANEL");
}

}  // namespace

static void BM_panel_frame_60_driver_slots(benchmark::State& state)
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
  // Still the state set up: sixty occupied slots and nothing moved the origin.
  int used = 0;
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) used += pln[0].ins_type[s] >= 0;
  if (used != 60 || mnw.win_x != 0 || mnw.win_y != 0) state.SkipWithError("the fixture panel changed");
}
BENCHMARK(BM_panel_frame_60_driver_slots)->Unit(benchmark::kMicrosecond);
