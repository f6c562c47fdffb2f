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
// Beside them, the software renderer's own threads' CPU time a frame
// (renderer_cpu_ms, from /proc), and the ratio of the process's CPU time a
// frame to that of the floor measured in the same run (x_floor), with that
// floor's own CPU time a frame (floor_cpu_ms).  The
// renderer reads its thread count once, when the window opens, so the
// program runs itself twice, once with one renderer thread and once with
// the renderer's default count; each run's figures carry the count
// (renderer_threads).
//
// The pass figures are the process's CPU time each pass takes a frame
// (the renderer's threads with the calling one), so the first run's give
// the breakdown at one renderer thread.
//
// The frame figures fail when the state they timed drifted: another screen
// or view came up, the user's aircraft left its braked place on the runway
// (cockpit view at the start) or the trimmed flight over the mountains it
// was put in (chase view in flight: airspeed, angle of attack and height
// within the usual bands, well above the ground), fewer than eight aircraft
// were in the world, or the scene was not in view (too few pixels off the
// sky's and the clear colours).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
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
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "FLTCALC.h"
#include "FUNCT.h"
#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITGEN.h"
#include "default_start.h"
#include "flight_hold.h"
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

// The software renderer's worker threads of this process: their number and
// their CPU time so far, ms (the kernel counts it in clock ticks).
struct renderer_threads {
  int count = 0;
  double cpu_ms = 0;
};

renderer_threads renderer_threads_now()
{
  renderer_threads r;
  DIR* d = opendir("/proc/self/task");
  if (!d) return r;
  const double tick_ms = 1e3 / (double)sysconf(_SC_CLK_TCK);
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    char path[300], comm[64] = "";
    snprintf(path, sizeof path, "/proc/self/task/%s/comm", e->d_name);
    if (FILE* f = fopen(path, "r")) {
      if (!fgets(comm, sizeof comm, f)) comm[0] = 0;
      fclose(f);
    }
    if (strncmp(comm, "llvmpipe", 8)) continue;
    snprintf(path, sizeof path, "/proc/self/task/%s/stat", e->d_name);
    FILE* f = fopen(path, "r");
    if (!f) continue;
    char buf[1024] = "";
    const size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    // utime and stime are fields 14 and 15, counted after the command's
    // closing parenthesis (field 2, which may hold spaces).
    const char* p = strrchr(buf, ')');
    unsigned long long ut = 0, st = 0;
    if (p && sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &ut, &st) == 2) {
      r.count++;
      r.cpu_ms += (double)(ut + st) * tick_ms;
    }
  }
  closedir(d);
  return r;
}

// The process's CPU time a frame of the floor, the last time it was timed.
double floor_cpu_ms = 0;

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
  const renderer_threads r0 = renderer_threads_now();
  for (auto _ : state) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    OGL_sbuf();
  }
  const renderer_threads r1 = renderer_threads_now();
  floor_cpu_ms = (process_cpu_ms() - cpu0) / (double)state.iterations();
  state.counters["process_cpu_ms"] = floor_cpu_ms;
  state.counters["renderer_cpu_ms"] = (r1.cpu_ms - r0.cpu_ms) / (double)state.iterations();
  state.counters["renderer_threads"] = r1.count;
}
BENCHMARK(BM_clear_and_swap_floor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Pixels of the frame whose colour is neither the clear colour nor within a
// few levels of the sky colour at the top of the view: the scene in view.
long scene_pixels()
{
  const int w = (int)mnw.xres, h = (int)mnw.yres;
  std::vector<unsigned char> px((size_t)w * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  const unsigned char* sky = &px[((size_t)(h - 1) * w + w / 2) * 3];
  long n = 0;
  for (size_t k = 0; k < px.size(); k += 3) {
    const int d = abs(px[k] - sky[0]) + abs(px[k + 1] - sky[1]) + abs(px[k + 2] - sky[2]);
    n += d > 24 && px[k] + px[k + 1] + px[k + 2] > 0;
  }
  return n;
}

// Times frames of the real frame loop and sets the figures; the frame's
// CPU time against the floor of the same run.
template <class Drift>
void time_frames(benchmark::State& state, Drift drift)
{
  if (floor_cpu_ms <= 0) {
    state.SkipWithError("the floor was not measured first in this run");
    return;
  }
  const double cpu0 = process_cpu_ms();
  const renderer_threads r0 = renderer_threads_now();
  state.counters["puffs_before"] = puffs_alive();
  for (auto _ : state) {
    MACIBM_event_proc();
    glFinish();
  }
  const renderer_threads r1 = renderer_threads_now();
  const double cpu = (process_cpu_ms() - cpu0) / (double)state.iterations();
  state.counters["puffs_after"] = puffs_alive();
  state.counters["process_cpu_ms"] = cpu;
  state.counters["renderer_cpu_ms"] = (r1.cpu_ms - r0.cpu_ms) / (double)state.iterations();
  state.counters["renderer_threads"] = r1.count;
  state.counters["x_floor"] = cpu / floor_cpu_ms;
  // The floor itself beside the ratio: the ratio alone does not travel
  // between machines, whose floors differ.
  state.counters["floor_cpu_ms"] = floor_cpu_ms;
  state.counters["rows_covered"] = KL_scene_covered_rows;
  state.counters["aircraft"] = aircraft_in_world();
  state.counters["view"] = con.view_type;
  // Drawn once more untimed, to see the scene is on the screen; with
  // AV_LAST_FRAME_SHOT set, that frame is also left as the next numbered
  // screenshot in the program folder's data folder.
  if (getenv("AV_LAST_FRAME_SHOT")) OGL_screenshot();
  MACIBM_event_proc();
  const long seen = scene_pixels();
  state.counters["scene_pixels"] = (double)seen;
  if (const char* d = drift()) state.SkipWithError(d);
  else if (seen < (long)(mnw.xres * mnw.yres) / 20) state.SkipWithError("the scene is not in view");
}

void BM_whole_frame_default_start(benchmark::State& state)
{
  if (!start_program()) {
    state.SkipWithError("the program did not start (no display?)");
    return;
  }
  time_frames(state, drifted);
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

// Per pass: the process's CPU time (the renderer's threads with the
// calling one) and the wall time, ms, summed over the frames.
std::map<std::string, double> pass_ms, pass_wall_ms;
const char* current = nullptr;
std::chrono::steady_clock::time_point since;
double since_cpu = 0;
int (*host_hook)(int) = nullptr;

void boundary(const char* next)
{
  if (!next) return;
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  const double cpu = process_cpu_ms();
  if (current) {
    pass_ms[current] += cpu - since_cpu;
    pass_wall_ms[current] += std::chrono::duration<double, std::milli>(now - since).count();
  }
  current = next;
  since = now;
  since_cpu = cpu;
}

void on_stage(const char* stage) { boundary(pass_of_stage(stage)); }

int on_hook(int code)
{
  boundary(pass_of_hook(code));
  return host_hook ? host_hook(code) : 1;
}

// Each pass's figure is the process's CPU time it takes a frame, ms (the
// cost the whole-frame ratio counts); "wall_ms" is the frame's wall time
// split the same way and summed, and "cpu_ms" the passes' CPU time summed.
template <class Drift>
void time_passes(benchmark::State& state, Drift drift)
{
  pass_ms.clear();
  pass_wall_ms.clear();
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
  double cpu_sum = 0, wall_sum = 0;
  for (const auto& p : pass_ms) {
    const double ms = frames ? p.second / (double)frames : 0;
    state.counters[p.first] = ms;
    by_cost.push_back({ms, p.first});
    cpu_sum += ms;
    wall_sum += frames ? pass_wall_ms[p.first] / (double)frames : 0;
  }
  state.counters["cpu_ms"] = cpu_sum;
  state.counters["wall_ms"] = wall_sum;
  state.counters["renderer_threads"] = renderer_threads_now().count;
  std::sort(by_cost.rbegin(), by_cost.rend());
  std::string label;
  for (size_t k = 0; k < by_cost.size() && k < 3; k++)
    label += (k ? "; " : "") + by_cost[k].second + " " + std::to_string((int)lround(by_cost[k].first)) + " ms";
  state.SetLabel(label);
  if (const char* d = drift()) state.SkipWithError(d);
}

void BM_whole_frame_passes(benchmark::State& state)
{
  if (!start_program()) {
    state.SkipWithError("the program did not start (no display?)");
    return;
  }
  time_passes(state, drifted);
}
BENCHMARK(BM_whole_frame_passes)->Unit(benchmark::kMillisecond)->Iterations(60);

// ---------------------------------------------------------------------------
// The chase view in flight (after the figures of the start: it leaves it)
// ---------------------------------------------------------------------------

// The chase view of the user's aircraft in level flight over the San
// Bernardino Mountains: 2700 m above the sea south of Keller Peak (under
// the default cirrus at 3050 m), on the start's heading toward Big Bear
// and Snow Summit, San Gorgonio's crest to the right, the ridges a few
// hundred to a thousand metres below; 130 m/s, gear up.  The
// program's own air-start trim puts it there trimmed hands off (pitch,
// trims, throttle), so each timed block starts again from that state (the
// chase camera has settled behind it over the first frames) and flies on
// in it: the usual drift bands hold.
constexpr int chase_view = 617;
constexpr double flight_lat = 34.16, flight_lon = -117.05, flight_ele = 2700;   // degrees, m
constexpr float flight_speed = 130;
flight_hold::held in_flight{};
flit_struct flight_put;   // the user's aircraft as put in flight, trimmed

bool put_in_flight()
{
  static int done = -1;
  if (done >= 0) return done == 1;
  done = 0;
  if (!start_program()) return false;
  flit_struct& f = flt[0];
  f.parkbrake = 0;
  xyz_with_latlonel_d(&f.double_x, &f.double_y, &f.double_z, flight_lat, flight_lon, flight_ele);
  f.x = (float)f.double_x, f.y = (float)f.double_y, f.z = (float)f.double_z;
  const float psi = f.psi * (float)M_PI / 180;
  f.v = flight_speed;
  f.vx = flight_speed * sinf(psi);
  f.vz = -flight_speed * cosf(psi);
  f.vy = 0;
  f.the = 2;
  f.phi = 0;
  init_quaternion(f.the, f.psi, f.phi, f.q);
  set.gear_handle = 0;
  for (int g = 52; g <= 56; g++) pln[0].gear_deploy[g] = 0;
  mnw.YK_ptch = mnw.YK_roll = mnw.YK_hdng = 0;   // hands off
  set_vel_flight_restart();
  trim_air_start();
  con.view_type = chase_view;
  con.view_is_external = 1;
  flight_put = flt[0];
  for (int k = 0; k < 50; k++) MACIBM_event_proc();   // the chase camera and the scenery settle
  in_flight = flight_hold::of(flt[0]);
  done = 1;
  return true;
}

// Height of the user's aircraft above the ground under it, m.
float height_above_ground()
{
  float vx, vy, vz;
  int ci = 0, cj = 0;
  return flt[0].y - find_local_y(flt[0].x, flt[0].z, &vx, &vy, &vz, &ci, &cj, 0, "bench");
}

const char* drifted_in_flight()
{
  if (mnw.top_win != 0) return "another screen came up";
  if (con.view_type != chase_view) return "the view changed";
  if (aircraft_in_world() < ACFT_SLOTS) return "fewer than eight aircraft in the world";
  if (height_above_ground() < 300) return "the flight is not over the mountains, well above them";
  const char* d = flight_hold::drift(flt[0], in_flight);
  in_flight = flight_hold::of(flt[0]);
  return d;
}

// Puts the user's aircraft back in the trimmed flight over the mountains and
// keeps that state as the one the drift check holds the frames to; false
// (the benchmark skipped) when the program did not start.
bool back_in_flight(benchmark::State& state)
{
  if (!put_in_flight()) {
    state.SkipWithError("the program did not start (no display?)");
    return false;
  }
  flt[0] = flight_put;
  set_vel_flight_restart();
  MACIBM_event_proc();   // the airspeed and angles follow the state put
  in_flight = flight_hold::of(flt[0]);
  return true;
}

void BM_whole_frame_chase_in_flight(benchmark::State& state)
{
  if (back_in_flight(state)) time_frames(state, drifted_in_flight);
}
BENCHMARK(BM_whole_frame_chase_in_flight)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_whole_frame_passes_chase_in_flight(benchmark::State& state)
{
  if (back_in_flight(state)) time_passes(state, drifted_in_flight);
}
BENCHMARK(BM_whole_frame_passes_chase_in_flight)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

// The program runs itself once with one renderer thread and once with the
// renderer's default count, passing on its arguments; a run with the count
// already chosen (AV_BENCH_RENDERER_RUN set) is one of those.
int main(int argc, char** argv)
{
  if (getenv("AV_BENCH_RENDERER_RUN")) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }
  const char* chosen = getenv("LP_NUM_THREADS");
  const std::string keep = chosen ? chosen : "";
  int rc = 0;
  for (int run = 0; run < 2; run++) {
    fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
      setenv("AV_BENCH_RENDERER_RUN", "1", 1);
      if (run == 0) setenv("LP_NUM_THREADS", "1", 1);
      else if (keep.empty()) unsetenv("LP_NUM_THREADS");
      else setenv("LP_NUM_THREADS", keep.c_str(), 1);
      execv("/proc/self/exe", argv);
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) rc = 1;
  }
  return rc;
}
