// A whole frame of the simulator at its default start, 1024 x 768, drawn
// by the real frame loop (MACIBM_event_proc): the scene, the default
// airliner's panel in the forward view, the flight of all eight aircraft
// slots, the menus and the swap.  Beside it, in the same run and window,
// the floor of a frame that only clears and swaps, and the frame split into
// its passes (each pass ended by glFinish, so the software renderer's work
// lands in the pass that asked for it), the three most costly named in the
// label.  The program folder links the default data and keeps the default
// airliner only, so all eight slots fly it.  Run under Xvfb.
//
// Beside the wall and the calling thread's CPU time, each figure counts the
// whole process's CPU time a frame (process_cpu_ms), the software
// renderer's own threads with it.
//
// The frame figure fails when the state it timed drifted: another screen
// or view came up, the user's aircraft left its braked place on the
// runway, or fewer than eight aircraft were in the world.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "default_start.h"
#include "platform.h"

namespace {

using namespace default_start;

bool start_program() { return default_start::start_program("bench_whole"); }

double process_cpu_ms()
{
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// Puffs alive in the ring: the engines' and the scenery's smoke builds up
// over the first minutes of a run, and the frame's cost with it.
int puffs_alive()
{
  int n = 0;
  for (int k = 0; k < SCN_PUFFS; k++) n += scn.s_age[k] > 0 && scn.s_age[k] < scn.s_agemax[k];
  return n;
}

int aircraft_in_world()
{
  int n = 0;
  for (int s = 0; s < ACFT_SLOTS; s++) n += fabsf(flt[s].x) < 1e9f && fabsf(flt[s].z) < 1e9f;
  return n;
}

const char* drifted()
{
  if (mnw.top_win != 0) return "another screen came up";
  if (con.view_type != view_at_start) return "the view changed";
  if (hypotf(flt[0].x - start_x, flt[0].z - start_z) > 5) return "the user's aircraft moved off its place";
  if (aircraft_in_world() < ACFT_SLOTS) return "fewer than eight aircraft in the world";
  return nullptr;
}

void BM_clear_and_swap_floor(benchmark::State& state)
{
  if (!start_program()) {
    state.SkipWithError("the program did not start (no display?)");
    return;
  }
  const double cpu0 = process_cpu_ms();
  for (auto _ : state) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    OGL_sbuf();
  }
  state.counters["process_cpu_ms"] = (process_cpu_ms() - cpu0) / (double)state.iterations();
}
BENCHMARK(BM_clear_and_swap_floor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_whole_frame_default_start(benchmark::State& state)
{
  if (!start_program()) {
    state.SkipWithError("the program did not start (no display?)");
    return;
  }
  const double cpu0 = process_cpu_ms();
  state.counters["puffs_before"] = puffs_alive();
  for (auto _ : state) {
    MACIBM_event_proc();
    glFinish();
  }
  state.counters["puffs_after"] = puffs_alive();
  state.counters["process_cpu_ms"] = (process_cpu_ms() - cpu0) / (double)state.iterations();
  state.counters["rows_covered"] = KL_scene_covered_rows;
  state.counters["aircraft"] = aircraft_in_world();
  state.counters["view"] = con.view_type;
  if (const char* d = drifted()) state.SkipWithError(d);
}
BENCHMARK(BM_whole_frame_default_start)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ---------------------------------------------------------------------------
// The frame split into passes
// ---------------------------------------------------------------------------

// The pass a boundary starts: the frame loop's own stages and the scene's
// drawing hooks, in the order a frame meets them.
const char* pass_of_stage(const char* stage)
{
  static const struct {
    const char* stage;
    const char* pass;
  } names[] = {
      {"messages", "events and network"},
      {"texture_update", "texture update"},
      {"update_scene_3d", "sky, dome, stars and surface"},
      {"hook 12", "panel background"},
      {"hook 14", "panel background"},
      {"update_panel", "panel"},
      {"hook 15", "panel"},
      {"hook 16", "2-D scene"},
      {"update_scene_2d", "2-D scene"},
      {"APPLICATION_update", "flight and world cycle"},
      {"menus", "menus"},
      {"present", "swap"},
  };
  for (const auto& n : names)
    if (!strcmp(n.stage, stage)) return n.pass;
  return nullptr;
}

const char* pass_of_hook(int code)
{
  switch (code) {
    case 2: return "terrain";
    case 4: return "airports";
    case 5: return "terrain";   // the roads drawn after the airports
    case 6: return "roads and line features";
    case 7: return "terrain";
    case 3: return "clouds and thermals";
    case 8: return "objects, ships, cars and fires";
    case 9: return "clouds and thermals";
    case 10: return "aircraft";
    case 11: return "puffs to the end of the 3-D scene";
    default: return nullptr;
  }
}

std::map<std::string, double> pass_ms;
const char* current = nullptr;
std::chrono::steady_clock::time_point since;
int (*host_hook)(int) = nullptr;

void boundary(const char* next)
{
  if (!next) return;
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  if (current) pass_ms[current] += std::chrono::duration<double, std::milli>(now - since).count();
  current = next;
  since = now;
}

void on_stage(const char* stage) { boundary(pass_of_stage(stage)); }

int on_hook(int code)
{
  boundary(pass_of_hook(code));
  return host_hook ? host_hook(code) : 1;
}

void BM_whole_frame_passes(benchmark::State& state)
{
  if (!start_program()) {
    state.SkipWithError("the program did not start (no display?)");
    return;
  }
  pass_ms.clear();
  current = nullptr;
  host_hook = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = on_hook;
  KL_frame_trace = on_stage;
  long frames = 0;
  state.counters["puffs_before"] = puffs_alive();
  for (auto _ : state) {
    MACIBM_event_proc();
    frames++;
  }
  state.counters["puffs_after"] = puffs_alive();
  boundary("messages");
  KL_frame_trace = nullptr;
  KL_host.AVPDoDrawingHook = host_hook;
  std::vector<std::pair<double, std::string>> by_cost;
  for (const auto& p : pass_ms) {
    const double ms = frames ? p.second / (double)frames : 0;
    state.counters[p.first] = ms;
    by_cost.push_back({ms, p.first});
  }
  std::sort(by_cost.rbegin(), by_cost.rend());
  std::string label;
  for (size_t k = 0; k < by_cost.size() && k < 3; k++)
    label += (k ? "; " : "") + by_cost[k].second + " " + std::to_string((int)lround(by_cost[k].first)) + " ms";
  state.SetLabel(label);
  if (const char* d = drifted()) state.SkipWithError(d);
}
BENCHMARK(BM_whole_frame_passes)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
