// The simulator's frame and its start: one frame of the frame driver with
// all eight aircraft slots flying (drawing excluded: the framework draws
// before it calls the driver), the run of the program up to its first
// flying frame, and the peak resident memory of a 600-frame run.  The two
// program figures run the real executable in a program folder of its own
// (links to the default data), so its reports land there; they need a
// display (run the benchmarks under Xvfb).  The frame figure fails when
// any slot ends a timed block off the state it started it in: more than
// 5 % off its airspeed (1 m/s for the user's, standing braked on the
// runway),
// 2 degrees off its angle of attack or 50 m off its height.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../tests/alloc_counter.h"
#include "FLTCALC.h"
#include "FUNCT.h"
#include "INITGEN.h"
#include "INITNAV.h"
#include "INITPLN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "data_tree.h"
#include "SIM_MAIN.h"
#include "flight_hold.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

namespace fs = std::filesystem;

fs::path scratch()
{
  static fs::path dir;
  if (!dir.empty()) return dir;
  dir = fs::temp_directory_path() / ("bench_sim_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), dir / "data" / e.path().filename());
  return dir;
}

// Eight default airliners: the user's placed by the flight start (on the
// runway, braked), the other
// seven flying level at 300 m in a line 2 km apart, 130 m/s east (their
// clean stall is near 75 m/s), gear up.
bool eight_slots()
{
  const fs::path dir = scratch();
  KL_init_constants();
  snprintf(app_path, sizeof app_path, "%s", colon(AV_DATA_DIR).c_str());
  snprintf(afl_path, sizeof afl_path, "%s", colon(std::string(AV_DATA_DIR) + "Airfoils/").c_str());
  MACIBM_set_folder_paths();   // the keys and the radio chatter are read from the data tree
  cyc = fopen((dir / "Aerovant.out").c_str(), "w");
  xer = fopen((dir / "Error.out").c_str(), "w");
  snprintf(set.def_pln_path, KL_STR, "%s", "Aircraft:Heavy Metal:Airliner 400:Airliner-400.acf");
  snprintf(set.def_pln_file, KL_STR, "%s", "Airliner-400.acf");
  init_gen();
  for (int s = 0; s < ACFT_SLOTS; s++) {
    snprintf(set.plane_path[s], KL_STR, "%s",
             colon(std::string(AV_DATA_DIR) + "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf").c_str());
    snprintf(set.plane_name[s], KL_STR, "%s", "Airliner-400.acf");
    load_plane(s);
    if (!load_plane_ok(s)) return false;
  }
  get_basic_specs_with_apt_ID();   // the region's corner around the start
  load_region(1, "bench");
  init_flt_0(208, 201);
  flt[0].parkbrake = 1;   // the user's stands on the runway, brakes set
  // Calm air, so a standing aircraft's airspeed stays near nothing.
  for (int l = 0; l < 3; l++) atm.wndspd[l] = atm.shrspd[l] = atm.trblnc[l] = 0;
  atm.level = 0;
  atm.wind_X = atm.wind_Y = atm.wind_Z = 0;
  set.cycout = 0;
  for (int s = 1; s < ACFT_SLOTS; s++) {
    flit_struct& f = flt[s];
    f.x = f.double_x = 2000.0 * s;
    f.y = f.double_y = 300;
    f.z = f.double_z = -1000;
    f.psi = 90;
    f.vx = 130;
    init_quaternion(f.the, f.psi, f.phi, f.q);
    for (int g = 52; g <= 56; g++) pln[s].gear_deploy[g] = 0;
  }
  set.drawacf = 1;
  mnw.top_win = 0;
  mnw.paused = 0;
  set.replay_mode = 0;
  return true;
}

void BM_sim_frame_eight_slots(benchmark::State& state)
{
  // Loaded once: the benchmark library calls this function more than once.
  static int ready = -1;
  static flit_struct start[ACFT_SLOTS];
  if (ready < 0) {
    ready = eight_slots() ? 1 : 0;
    if (ready) {
      mnw.prd = 0.02f;
      sim_update();   // settle the first-step prediction
      memcpy(start, flt, sizeof start);
    }
  }
  if (!ready) {
    state.SkipWithError("the default aircraft did not load");
    return;
  }
  memcpy(flt, start, sizeof start);
  set_vel_flight_restart();
  // Each slot's state at the start of a block; the user's stands still.
  flight_hold::held held[ACFT_SLOTS];
  for (int s = 0; s < ACFT_SLOTS; s++) held[s] = flight_hold::of(start[s]);
  const char* drift = nullptr;
  auto check = [&] {
    for (int s = 0; s < ACFT_SLOTS && !drift; s++) drift = flight_hold::drift(flt[s], held[s], s ? 0 : 1);
  };
  long allocs = 0, frames = 0, k = 0;
  for (auto _ : state) {
    if (++k % 64 == 0) {
      state.PauseTiming();
      check();
      memcpy(flt, start, sizeof start);
      set_vel_flight_restart();
      state.ResumeTiming();
    }
    // The interval flags of 50 frames a second.
    mnw.puff20 = (k % 5 == 0 || k % 5 == 2 || k % 5 == 4) ? 1 : 0;
    mnw.puff10 = (k % 5 == 0) ? 1 : 0;
    mnw.puff1 = (k % 50 == 0) ? 1 : 0;
    mnw.puff02 = (k % 250 == 0) ? 1 : 0;
    mnw.prd = 0.02f;
    mnw.elapsed_time += 0.02f;
    const long before = g_allocs;
    sim_update();
    allocs += g_allocs - before;
    frames++;
    // A copy: handing the global itself to DoNotOptimize lets the compiler
    // write a stale register back into it.
    float vx = flt[0].vx;
    benchmark::DoNotOptimize(vx);
  }
  state.counters["allocs_per_frame"] = frames ? (double)allocs / frames : 0.0;
  // The user's airspeed after the last frame: a finite value.
  state.counters["v_ind_kts"] = flt[0].v_ind;
  check();
  if (allocs) state.SkipWithError("the frame allocated from the heap");
  else if (drift) state.SkipWithError(drift);
}
BENCHMARK(BM_sim_frame_eight_slots)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Runs the program with the options; returns its exit status and fills
// the peak resident memory (MB) and the processor time (user and system,
// seconds) of the child.
int run_program(const std::string& opts, double* max_rss_mb, double* cpu_s = nullptr)
{
  const fs::path dir = scratch();
  fs::remove_all(dir / "prefs");
  fs::create_directories(dir / "prefs");
  const std::string data = (dir / "data").string(), prefs = (dir / "prefs").string();
  const pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string cmd = "exec '" AV_AEROVANT_EXE "' --data '" + data + "' --prefs '" + prefs +
                      "' " + opts;
    execl("/bin/sh", "sh", "-c", cmd.c_str(), (char*)nullptr);
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  if (max_rss_mb) *max_rss_mb = ru.ru_maxrss / 1024.0;
  if (cpu_s)
    *cpu_s = (double)ru.ru_utime.tv_sec + ru.ru_utime.tv_usec * 1e-6 + (double)ru.ru_stime.tv_sec +
             ru.ru_stime.tv_usec * 1e-6;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Start-up to the first flying frame: the whole program in a fresh process
// with one frame (its finishing included, which is quick beside the start).
// The iteration time is the wall time; the counter cpu_s is the processor
// time of the child, both per start.  A run that did not reach its frame
// (no "Aerovant.out" with the user's build-up) is an error, not a figure.
void BM_sim_startup_to_first_frame(benchmark::State& state)
{
  double cpu_total = 0;
  long runs = 0;
  const fs::path report = scratch() / "data" / "Aerovant.out";
  for (auto _ : state) {
    fs::remove(report);
    double cpu = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = run_program("--frames 1 --fixed-dt 0.02", nullptr, &cpu);
    const auto t1 = std::chrono::steady_clock::now();
    if (rc != 0 || !fs::exists(report) || fs::file_size(report) == 0) {
      state.SkipWithError("the program did not start (no display?)");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    cpu_total += cpu;
    runs++;
  }
  state.counters["cpu_s"] = runs ? cpu_total / runs : 0.0;
}
BENCHMARK(BM_sim_startup_to_first_frame)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

// Peak resident memory of a 600-frame run, reported as a counter.
void BM_sim_600_frames_peak_memory(benchmark::State& state)
{
  double rss = 0;
  for (auto _ : state) {
    if (run_program("--frames 600 --fixed-dt 0.02", &rss) != 0) {
      state.SkipWithError("the program did not run (no display?)");
      return;
    }
  }
  state.counters["max_rss_MB"] = rss;
}
BENCHMARK(BM_sim_600_frames_peak_memory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
