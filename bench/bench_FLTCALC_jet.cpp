// One frame of the user's aircraft flying the twin-jet fixture (wings,
// tail, fuselage, gear, two jets) in cruise: two half-steps of the physics
// sub-step with the attitude, air data and position between them.  The
// cruise is flown gear up and trimmed (pitch attitude and pitch control
// found before the timing) and put back every 64 frames (outside the
// timing); before each reset the flight must still be within 5 % of its
// starting airspeed, 2 degrees of its angle of attack and 50 m of its
// height, with both jets turning, or the benchmark fails.  The counter allocs_per_frame counts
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
#include "flight_hold.h"
#include "FLTCALC.h"
#include "INITPLN.h"
#include "KL_DRPLANE.h"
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
float cruise_the = 1.5f, cruise_ptch = 0.02f;   // the trim, found before the timing

void cruise_start(float the, float ptch)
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
  if (pln[0].gear_retract)
    for (int g = 52; g <= 56; g++) pln[0].gear_deploy[g] = 0;
  flt[0].FC_ptch = ptch;
  flt[0].elv_trim = 0;
  update_def_angles(0);   // the surfaces where the controls put them
  flight_driver::start(0.0, kCruiseY, 0.0, the, 90, 0, kCruiseV, 0, 0);
}

// Why the flight is no longer the cruise it started from, or nullptr.
const char* left_cruise(const flight_hold::held& held)
{
  if (const char* why = flight_hold::drift(flt[0], held)) return why;
  if (!(flt[0].ENGN_N1_[0] > 80 && flt[0].ENGN_N1_[1] > 80)) return "the jets ran down within a timed block";
  return nullptr;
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
  flight_hold::trim(
      [](float the, float ptch) {
        cruise_start(the, ptch);
        flight_driver::frame(0.02f);   // settle the first-step prediction
      },
      [] { flight_driver::frame(0.02f); }, cruise_the, cruise_ptch);
  start = flt[0];
  const flight_hold::held held = flight_hold::of(start);
  const char* why = nullptr;
  long allocs = 0, frames = 0;
  int n = 0;
  for (auto _ : state) {
    if (++n == 64) {
      state.PauseTiming();
      why = left_cruise(held);
      flt[0] = start;
      set_vel_flight_restart();
      n = 0;
      state.ResumeTiming();
      if (why) {
        state.SkipWithError(why);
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
  state.counters["start_alpha"] = held.alpha;
  state.counters["end_alpha"] = flt[0].Alph;
  if (allocs) state.SkipWithError("the frame allocated from the heap");
  else if (!state.error_occurred() && (why = left_cruise(held)))
    state.SkipWithError(why);   // the last block
}
BENCHMARK(BM_frame_fixture_jet)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
