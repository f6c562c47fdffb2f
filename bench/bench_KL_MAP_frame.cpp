// The terrain pass inside whole frames of the simulator at its default
// start, 1024 x 768, drawn by the real frame loop: the forward cockpit view
// under the default airliner's panel on the runway, and the chase view in
// level flight 600 m up.  At drawing hook 2 the benchmark draws the terrain
// itself with the scene's own window, centre and margin, with the frame's
// camera, projection, scissor and fog, and hands back 0 so the scene does
// not draw it again; the call is timed between two glFinish (scene_pass.h).
// Argument 0 is the base cells alone (borders 0), 1 the whole pass with the
// border layers; the border pass costs their difference.  The software
// renderer runs one thread (LP_NUM_THREADS=1 unless the caller chose), so
// the process's CPU time is the pass's whole cost.  Beside it the cells
// drawn, the border cells among them and the fragments of the pass that
// passed the depth test (an occlusion query), which a faster pass drawing
// the same picture keeps.  Run under Xvfb.
//
// The figures fail when the state they timed drifted: another screen or
// view came up, the aircraft left its place (cockpit) or its flight
// (chase), or the pass drew no cell.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

#include "EVENT.h"
#include "FLTCALC.h"
#include "FUNCT.h"
#include "KL_BIG_FUN.h"
#include "KL_GRAPH.h"
#include "KL_MAP_PLOT.h"
#include "KL_MAP_TEX.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "default_start.h"
#include "flight_hold.h"
#include "scene_pass.h"

namespace {

using namespace default_start;

int (*host_hook)(int) = nullptr;
scene_pass_clock pass;
int pass_borders = 1;
double pass_process_ms = 0;
long frag_count = 0;
long pass_count = 0, cells_drawn = 0, border_cells_drawn = 0;

// Drawing hook 2: the terrain drawn and timed here, the scene's own call
// left out.
int terrain_hook(int code)
{
  if (code != 2) return host_hook ? host_hook(code) : 1;
  if (host_hook && !host_hook(code)) return 0;
  scene_pass_begin(pass);
  static GLuint q = 0;   // fragments passed
  if (!q) glGenQueries(1, &q);
  glBeginQuery(GL_SAMPLES_PASSED, q);
  terrain_grid_2d_3d(planexyz, mnw.i1_plot, mnw.j1_plot, mnw.i2_plot - 1, mnw.j2_plot - 1, mnw.ic_plot,
                     mnw.jc_plot, 3, 2000, pass_borders);
  glEndQuery(GL_SAMPLES_PASSED);
  GLuint samples = 0;
  glGetQueryObjectuiv(q, GL_QUERY_RESULT, &samples);
  frag_count = samples;
  scene_pass_end(pass);
  pass_process_ms += pass.process_ms;
  pass_count++;
  cells_drawn = border_cells_drawn = 0;
  for (int i = mnw.i1_plot; i < mnw.i2_plot - 1; i++)
    for (int j = mnw.j1_plot; j < mnw.j2_plot - 1; j++)
      if (ter_inrange[i][j]) {
        cells_drawn++;
        border_cells_drawn += PLOT_planetex[i][j] >= CELL_BORDER;
      }
  return 0;
}

template <class Drift>
void time_terrain(benchmark::State& state, Drift drift)
{
  pass_borders = (int)state.range(0);
  pass_process_ms = 0;
  pass_count = 0;
  host_hook = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = terrain_hook;
  for (auto _ : state) MACIBM_event_proc();
  KL_host.AVPDoDrawingHook = host_hook;
  state.counters["terrain_cpu_ms"] = pass_count ? pass_process_ms / (double)pass_count : 0;
  state.counters["fragments_passed"] = (double)frag_count;
  state.counters["cells"] = (double)cells_drawn;
  state.counters["border_cells"] = (double)border_cells_drawn;
  state.counters["rows_covered"] = KL_scene_covered_rows;
  if (const char* d = drift()) state.SkipWithError(d);
  else if (pass_count < (long)state.iterations()) state.SkipWithError("the scene did not draw its terrain");
  else if (cells_drawn == 0) state.SkipWithError("no terrain cell in view");
}

const char* drifted_at_start()
{
  if (mnw.top_win != 0) return "another screen came up";
  if (con.view_type != view_at_start) return "the view changed";
  if (hypotf(flt[0].x - start_x, flt[0].z - start_z) > 5) return "the user's aircraft moved off its place";
  return nullptr;
}

void BM_terrain_cockpit_at_start(benchmark::State& state)
{
  if (!start_program("bench_terrain")) {
    state.SkipWithError("the program did not start (no display?)");
    return;
  }
  time_terrain(state, drifted_at_start);
}
BENCHMARK(BM_terrain_cockpit_at_start)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60)
    ->Repetitions(3)->ReportAggregatesOnly(true);

// The chase view of the user's aircraft 600 m above the start at 130 m/s
// along the runway, gear up, put back there before each block.
constexpr int chase_view = 617;
flight_hold::held in_flight{};
flit_struct flight_put;

bool put_in_flight()
{
  static int done = -1;
  if (done >= 0) return done == 1;
  done = 0;
  if (!start_program("bench_terrain")) return false;
  flit_struct& f = flt[0];
  f.parkbrake = 0;
  f.y = (float)(f.double_y += 600);
  const float psi = f.psi * (float)M_PI / 180;
  f.vx = 130 * sinf(psi);
  f.vz = -130 * cosf(psi);
  f.vy = 0;
  f.the = 2;
  init_quaternion(f.the, f.psi, f.phi, f.q);
  for (int g = 52; g <= 56; g++) pln[0].gear_deploy[g] = 0;
  con.view_type = chase_view;
  con.view_is_external = 1;
  flight_put = f;
  for (int k = 0; k < 50; k++) MACIBM_event_proc();   // the chase camera settles
  done = 1;
  return true;
}

const char* drifted_in_flight()
{
  if (mnw.top_win != 0) return "another screen came up";
  if (con.view_type != chase_view) return "the view changed";
  return flight_hold::drift(flt[0], in_flight, 15, 1e9f);
}

void BM_terrain_chase_in_flight(benchmark::State& state)
{
  if (!put_in_flight()) {
    state.SkipWithError("the program did not start (no display?)");
    return;
  }
  flt[0] = flight_put;
  set_vel_flight_restart();
  MACIBM_event_proc();
  in_flight = flight_hold::of(flt[0]);
  time_terrain(state, drifted_in_flight);
}
BENCHMARK(BM_terrain_chase_in_flight)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60)
    ->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
  // The renderer reads its thread count when the window opens.
  setenv("LP_NUM_THREADS", "1", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
