// The terrain at the simulator's default start, 1024 x 768, in the frames
// the real frame loop draws (MACIBM_event_proc): the terrain pass of each
// frame alone, from the drawing hook before it to the one after it, each
// end met with glFinish so the software renderer's work lands inside;
// first in the view the program starts in, then in the forward view
// without the panel (key W), which shows the most ground.  Beside it the
// land-use preparation of the default region the start loaded, with its
// textures in place and with every texture loaded afresh.  The program
// folder links the default data and keeps the default airliner only.
// Run under Xvfb.
//
// Each pass figure runs a fixed 60 frames a repetition (a frame costs far
// more than the pass it times).  The pass figures report the wall time of the pass as the benchmark's
// time, the process CPU time it took (the renderer's threads too) as
// "cpu_ms" and that of the drawing thread alone (sending the cells, the
// renderer's vertex work and binning) as "main_cpu_ms".  They fail when the state they timed drifted: another screen
// came up, the view changed, the user's aircraft left its braked place,
// or no cell of the region was in the view cone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_MAP_PLOT.h"
#include "KL_MAP_TEX.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "default_start.h"
#include "platform.h"

namespace {

using namespace default_start;

bool start_program() { return default_start::start_program("bench_ter_start"); }

const char* drifted(int view)
{
  if (mnw.top_win != 0) return "another screen came up";
  if (con.view_type != view) return "the view changed";
  if (hypotf(flt[0].x - start_x, flt[0].z - start_z) > 5) return "the user's aircraft moved off its place";
  return nullptr;
}

double cpu_now(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
  timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// The pass of one frame: opened at drawing hook 2, which comes just before
// the terrain call, and closed at the next hook.
int (*host_hook)(int) = nullptr;
bool in_pass = false;
int passes = 0;
std::chrono::steady_clock::time_point wall0;
double cpu0 = 0, main0 = 0, pass_wall_ms = 0, pass_cpu_ms = 0, pass_main_ms = 0;

int timing_hook(int code)
{
  const int answer = host_hook ? host_hook(code) : 1;
  if (in_pass) {
    glFinish();
    pass_wall_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
    pass_cpu_ms += cpu_now() - cpu0;
    pass_main_ms += cpu_now(CLOCK_THREAD_CPUTIME_ID) - main0;
    in_pass = false;
    passes++;
  }
  if (code == 2 && answer) {
    glFinish();
    in_pass = true;
    cpu0 = cpu_now();
    main0 = cpu_now(CLOCK_THREAD_CPUTIME_ID);
    wall0 = std::chrono::steady_clock::now();
  }
  return answer;
}

int cells_in_cone()
{
  int n = 0;
  for (int i = mnw.i1_plot; i < mnw.i2_plot - 1; i++)
    for (int j = mnw.j1_plot; j < mnw.j2_plot - 1; j++) n += ter_inrange[i][j];
  return n;
}

void time_pass(benchmark::State& state)
{
  host_hook = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = timing_hook;
  const int view = con.view_type;
  double cpu_total = 0, main_total = 0;
  long frames = 0;
  for (auto _ : state) {
    pass_wall_ms = pass_cpu_ms = pass_main_ms = 0;
    passes = 0;
    MACIBM_event_proc();
    state.SetIterationTime(pass_wall_ms / 1e3);
    cpu_total += pass_cpu_ms;
    main_total += pass_main_ms;
    frames++;
    if (passes != 1) {
      state.SkipWithError("a frame did not draw the terrain once");
      break;
    }
  }
  KL_host.AVPDoDrawingHook = host_hook;
  state.counters["cpu_ms"] = frames ? cpu_total / (double)frames : 0;
  state.counters["main_cpu_ms"] = frames ? main_total / (double)frames : 0;
  const int cells = cells_in_cone();
  state.counters["cells_in_cone"] = cells;
  state.counters["view"] = con.view_type;
  if (cells == 0) state.SkipWithError("no cell in the view cone");
  if (const char* d = drifted(view)) state.SkipWithError(d);
}

void BM_TerrainPassDefaultStart(benchmark::State& state)
{
  if (!start_program()) {
    state.SkipWithError("the program did not start (no display?)");
    return;
  }
  if (con.view_type != view_at_start) {
    state.SkipWithError("not the start's view");
    return;
  }
  time_pass(state);
}
BENCHMARK(BM_TerrainPassDefaultStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_TerrainPassDefaultStartForwardNoPanel(benchmark::State& state)
{
  if (!start_program()) {
    state.SkipWithError("the program did not start (no display?)");
    return;
  }
  if (con.view_type != 601) {
    sim_handlekey(0, 'W');
    for (int k = 0; k < 5; k++) MACIBM_event_proc();
  }
  if (con.view_type != 601) {
    state.SkipWithError("W did not give the forward view without the panel");
    return;
  }
  time_pass(state);
}
BENCHMARK(BM_TerrainPassDefaultStartForwardNoPanel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60)
    ->Repetitions(3)->ReportAggregatesOnly(true);

int border_cells()
{
  int n = 0;
  for (int i = 0; i < regn_imax[0]; i++)
    for (int j = 0; j < regn_jmax[0]; j++) n += PLOT_planetex[i][j] == CELL_BORDER;
  return n;
}

void BM_PrepareDefaultRegionTexturesInPlace(benchmark::State& state)
{
  if (!start_program()) {
    state.SkipWithError("the program did not start (no display?)");
    return;
  }
  const int uploads = land_tex_uploads;
  for (auto _ : state) prep_border_texes();
  if (land_tex_uploads != uploads) state.SkipWithError("textures were loaded again");
  const int borders = border_cells();
  if (borders == 0) state.SkipWithError("the default region has no border cells");
  state.counters["border_cells"] = borders;
}
BENCHMARK(BM_PrepareDefaultRegionTexturesInPlace)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PrepareDefaultRegionLoadingTextures(benchmark::State& state)
{
  if (!start_program()) {
    state.SkipWithError("the program did not start (no display?)");
    return;
  }
  int loads = 0;
  for (auto _ : state) {
    for (int k = 0; k < LAND_TEXES; k++) con.tex_path_INRAM[k][0] = 0;
    const int before = land_tex_uploads;
    prep_border_texes();
    loads = land_tex_uploads - before;
  }
  if (loads < 2) state.SkipWithError("fewer textures loaded than the region uses");
  state.counters["textures"] = loads;
}
BENCHMARK(BM_PrepareDefaultRegionLoadingTextures)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
