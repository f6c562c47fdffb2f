// One frame of the instrument panel in a real GL window at 1024 x 768: a
// fixture panel of 60 slots that the driver draws itself (clocks, needles,
// the hour meter, the g-meter tape, slip balls, lights), with the warning
// lines on; and the default airliner's whole panel as it ships, the panel
// picture with its composed faces and every slot's handler, powered.
// Each frame ends with glFinish so the driver's work is inside the timing.
// Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "INITPLN.h"
#include "KL_BIG_FUN.h"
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

// The default airliner's panel: its layout read from the built tree, the
// forward cockpit image composed as the aircraft build-up composes it and
// uploaded as the frame's background, the buses and avionics powered so
// every handler draws.
static bool airliner_panel()
{
  std::string p = std::string(AV_DATA_DIR) + "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";
  for (char& c : p)
    if (c == '/') c = ':';
  char path[KL_STR];
  snprintf(path, sizeof path, "%s", p.c_str());
  if (!read_acf_struct(0, path)) return false;
  snprintf(set.plane_path[0], KL_STR, "%s", p.c_str());
  initpln_cockpit(0);
  memcpy(scratch_array, cockpit_array[0], COCKPIT_BYTES);
  MACIBM_update_back_texes();
  set.battery = set.avionics = 1;
  for (int e = 0; e < ACF_ENGINES; e++) flt[0].ENGN_bat_volt[e] = 1;
  set.warn_text = 0;
  return true;
}

static void BM_panel_frame_default_airliner(benchmark::State& state)
{
  if (!open_window()) {
    state.SkipWithError("no GL window");
    return;
  }
  if (!airliner_panel()) {
    state.SkipWithError("the default airliner did not load");
    return;
  }
  int used = 0;
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) used += pln[0].ins_type[s] >= 0;
  mnw.win_x = mnw.win_y = 0;
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  for (auto _ : state) {
    OGL_plot_background();
    update_panel();
    glFinish();
  }
  // Still the state set up: the same slots, powered, the origin unmoved.
  int now = 0;
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) now += pln[0].ins_type[s] >= 0;
  if (used < 40 || now != used || !avio_working() || mnw.win_x != 0 || mnw.win_y != 0)
    state.SkipWithError("the airliner's panel changed");
  state.counters["slots"] = used;
}
BENCHMARK(BM_panel_frame_default_airliner)->Unit(benchmark::kMicrosecond);
