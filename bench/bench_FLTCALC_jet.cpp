// One frame of the user's aircraft flying the twin-jet fixture (wings,
// tail, fuselage, gear, two jets) in cruise: two half-steps of the physics
// sub-step with the attitude, air data and position between them.  The
// state is put back to the same cruise every 64 frames (outside the timing);
// before each reset the flight must still be near the cruise it was set up
// to fly, or the benchmark fails.  The counter allocs_per_frame counts
// operator new calls inside the timed frames and must stay 0.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "../tests/alloc_counter.h"
#include "../tests/flight_driver.h"
#include "../tests/jet_fixture.h"
#include "FLTCALC.h"
#include "INITPLN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

namespace fs = std::filesystem;

constexpr double kCruiseY = 4000;    // m
constexpr float kCruiseV = 150;      // m/s, east

std::string colon(std::string p)
{
  for (char& c : p)
    if (c == '/') c = ':';
  return p;
}

// A scratch folder with the report streams, and the framework's folders
// pointed at the default data tree.
std::string prepare()
{
  static std::string dir;
  if (!dir.empty()) return dir;
  dir = (fs::temp_directory_path() / ("bench_jet_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir);
  KL_init_constants();
  snprintf(app_path, sizeof app_path, "%s", colon(AV_DATA_DIR).c_str());
  snprintf(afl_path, sizeof afl_path, "%s", colon(std::string(AV_DATA_DIR) + "Airfoils/").c_str());
  MACIBM_set_folder_paths();   // the bitmaps and other resource folders
  cyc = fopen((dir + "Aerovant.out").c_str(), "w");
  xer = fopen((dir + "Error.out").c_str(), "w");
  return dir;
}

// Cruise: 4000 m over flat ground, level heading east, both jets settled at
// eight tenths of the throttle, a light wind, standard air.
void cruise_start()
{
  atm.rho = 0.819f;
  atm.crtsig = atm.rho / 1.225f;
  atm.a = 324.6f;
  atm.g = con.g;
  atm.temp_sea_C = 15;
  atm.wind_X = 3;
  atm.wind_Z = 2;
  env.local_y_cg = 0;
  flight_driver::quiet_world();
  for (int e = 0; e < ACF_ENGINES; e++) rel.oil_rat[e] = 1;
  jet_fixture::engines_settled(0.8f);
  flt[0].FC_ptch = 0.02f;
  flight_driver::start(0.0, kCruiseY, 0.0, 1.5f, 90, 0, kCruiseV, 0, 0);
}

// Still flying the cruise it was set up for: finite, near its height and
// speed, wings and nose not far from level, jets turning.
bool near_cruise()
{
  const flit_struct& f = flt[0];
  if (!std::isfinite(f.vx) || !std::isfinite(f.double_y) || !std::isfinite(f.the)) return false;
  return std::fabs(f.double_y - kCruiseY) < 100 && std::fabs(f.av - kCruiseV) < 20 &&
         std::fabs(f.the) < 25 && std::fabs(f.phi) < 25 && f.ENGN_N1_[0] > 80 && f.ENGN_N1_[1] > 80;
}

void BM_frame_fixture_jet(benchmark::State& state)
{
  const std::string dir = prepare();
  memset(flt, 0, sizeof flt);
  if (!jet_fixture::build_and_load(dir)) {
    state.SkipWithError("the fixture jet did not load");
    return;
  }
  static flit_struct start;
  cruise_start();
  flight_driver::frame(0.02f);   // settle the first-step prediction
  start = flt[0];
  long allocs = 0, frames = 0;
  int n = 0;
  for (auto _ : state) {
    if (++n == 64) {
      state.PauseTiming();
      const bool ok = near_cruise();
      flt[0] = start;
      set_vel_flight_restart();
      n = 0;
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("the jet left the cruise it was set up to fly");
        break;
      }
    }
    const long before = g_allocs;
    flight_driver::frame(0.02f);
    allocs += g_allocs - before;
    frames++;
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_frame"] = frames ? (double)allocs / frames : 0.0;
  if (allocs) state.SkipWithError("the frame allocated from the heap");
  else if (!state.error_occurred() && !near_cruise())
    state.SkipWithError("the jet left the cruise it was set up to fly");   // the last block
}
BENCHMARK(BM_frame_fixture_jet)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
