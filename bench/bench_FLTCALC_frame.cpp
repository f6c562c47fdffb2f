// One frame of the user's aircraft: two half-steps of the physics sub-step
// with the attitude, air data and position between them, for a complete
// light twin (wings, tail, fuselage, nacelles, gear, two propeller engines)
// and, when the data tree holds it, the default airliner.  The state is put
// back to the same cruise every 64 frames (outside the timing) so every
// measured frame flies the same kind of flight.  The counter allocs_per_frame
// counts operator new calls inside the timed frames and must stay 0; a block
// whose last frame has drifted far from the cruise it started from (lost its
// speed, stalled, rolled over) fails the run, since its time would be that
// of some other flight.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../tests/alloc_counter.h"
#include "../tests/flight_driver.h"
#include "../tests/flight_fixture.h"
#include "FLTCALC.h"
#include "INITPLN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PROPEL.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

namespace fs = std::filesystem;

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
  dir = (fs::temp_directory_path() / ("bench_frame_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir);
  KL_init_constants();
  snprintf(app_path, sizeof app_path, "%s", colon(AV_DATA_DIR).c_str());
  snprintf(afl_path, sizeof afl_path, "%s", colon(std::string(AV_DATA_DIR) + "Airfoils/").c_str());
  MACIBM_set_folder_paths();   // the bitmaps and other resource folders
  cyc = fopen((dir + "Aerovant.out").c_str(), "w");
  xer = fopen((dir + "Error.out").c_str(), "w");
  return dir;
}

// Cruise: 1500 m over flat ground, 70 m/s level heading east, engines at
// three quarters, a light wind, standard air.
void cruise_start()
{
  atm.rho = 1.05f;
  atm.crtsig = 0.86f;
  atm.a = 335;
  atm.g = con.g;
  atm.temp_sea_C = 15;
  atm.wind_X = 2;
  atm.wind_Z = -3;
  env.local_y_cg = 0;
  flight_driver::quiet_world();
  for (int e = 0; e < ACF_ENGINES; e++) {
    flt[0].ENGN_thro[e] = 0.75f;
    flt[0].ENGN_prop[e] = 1;
    flt[0].ENGN_mixt[e] = 1;
    flt[0].ENGN_running[e] = 1;
    flt[0].ENGN_propmode[e] = 1;
  }
  flt[0].FC_ptch = 0.05f;
  flight_driver::start(0.0, 1500.0, 0.0, 2, 90, 0, 70, 0, 0);
}

// The engines running at the cruise power: both magnetos, full battery and
// oil, the mixture at full power, the clutch in, the spool at the lever and
// the shafts at a cruise speed.  The blade pitch that holds that speed is
// found by flying the cruise with the airframe put back every frame
// (the governor of the input step, which would do this, is not run here).
void engines_at_cruise()
{
  const acft_struct& a = pln[0];
  const float w = 0.88f * a.RSC_redline_prp;
  for (int e = 0; e < ACF_ENGINES; e++) {
    set.ignition[e] = 3;
    set.start_dur[e] = 0;
    rel.oil_rat[e] = 1;
    flt[0].ENGN_mixt_pow_rat[e] = 1;
    flt[0].ENGN_bat_volt[e] = 1;
    old_eff_throttle[e] = sqrtf(flt[0].ENGN_thro[e]) * 0.96f + 0.04f;
  }
  set.clutch_trq_engaged = 1;
  float pitch[ACF_ENGINES];
  {
    for (int e = 0; e < ACF_ENGINES; e++) pitch[e] = 0.5f * (a.min_pitch[e] + a.max_pitch[e]);
    for (int k = 0; k < 400; k++) {
      cruise_start();
      for (int e = 0; e < ACF_ENGINES; e++) {
        flt[0].POINT_pitch_deg[e] = pitch[e];
        if (k == 0) {
          flt[0].ENGN_tacrad[e] = w * a.gear_rat;
          flt[0].POINT_tacrad[e] = w;
        }
      }
      const float before[2] = {flt[0].POINT_tacrad[0], flt[0].POINT_tacrad[1]};
      flight_driver::frame(0.02f);
      for (int e = 0; e < 2; e++) {
        pitch[e] += 0.02f * (flt[0].POINT_tacrad[e] - w) + 0.1f * (flt[0].POINT_tacrad[e] - before[e]);
        pitch[e] = fminf(fmaxf(pitch[e], a.min_pitch[e]), a.max_pitch[e]);
      }
    }
  }
  for (int e = 0; e < ACF_ENGINES; e++) {
    flt[0].POINT_pitch_deg[e] = pitch[e];
    flt[0].ENGN_tacrad[e] = w * a.gear_rat;
    flt[0].POINT_tacrad[e] = w;
  }
}

// Why the state at the end of a block is not the cruise of its start, or
// nullptr while it still is: within 64 frames (1.3 s) the speed may change
// by a few metres a second and the attitude by a few degrees, no more.
const char* drift_from(const flit_struct& start)
{
  const flit_struct& f = flt[0];
  for (float v : {f.vx, f.vy, f.vz, f.P, f.Q, f.R, f.the, f.phi, f.Alph, f.av})
    if (!std::isfinite(v)) return "the state turned NaN within a timed block";
  if (fabsf(f.av - start.av) > 0.15f * start.av)
    return "the airspeed at the end of a timed block is far from the cruise it started at";
  if (fabsf(f.Alph - start.Alph) > 8 || fabsf(f.the - start.the) > 15 || fabsf(f.phi - start.phi) > 15)
    return "the attitude at the end of a timed block is far from the cruise it started at";
  return nullptr;
}

void fly_frames(benchmark::State& state)
{
  static flit_struct start;
  cruise_start();
  engines_at_cruise();
  cruise_start();
  flight_driver::frame(0.02f);   // settle the first-step prediction
  start = flt[0];
  long allocs = 0, frames = 0;
  int n = 0;
  const char* drift = nullptr;
  for (auto _ : state) {
    if (++n == 64) {
      state.PauseTiming();
      if (!drift) drift = drift_from(start);
      flt[0] = start;
      set_vel_flight_restart();
      n = 0;
      state.ResumeTiming();
    }
    const long before = g_allocs;
    flight_driver::frame(0.02f);
    allocs += g_allocs - before;
    frames++;
    // Read the result, never write it back: the frame's state lives in the
    // global record, and a read-write barrier on one of its fields may store
    // a value the compiler held from before the frame.
    const float vx = flt[0].vx;
    benchmark::DoNotOptimize(vx);
    benchmark::ClobberMemory();
  }
  if (!drift) drift = drift_from(start);
  state.counters["allocs_per_frame"] = frames ? (double)allocs / frames : 0.0;
  state.counters["end_airspeed"] = flt[0].av;
  if (allocs) state.SkipWithError("the frame allocated from the heap");
  else if (drift) state.SkipWithError(drift);
}

void BM_frame_fixture_twin(benchmark::State& state)
{
  const std::string dir = prepare();
  if (!flight_fixture::build_and_load(dir)) {
    state.SkipWithError("the fixture aircraft did not load");
    return;
  }
  fly_frames(state);
}
BENCHMARK(BM_frame_fixture_twin)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_frame_default_airliner(benchmark::State& state)
{
  prepare();
  const std::string path =
      std::string(AV_DATA_DIR) + "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";
  if (!fs::exists(path)) {
    state.SkipWithError("no default aircraft in the data tree");
    return;
  }
  snprintf(set.plane_path[0], KL_STR, "%s", colon(path).c_str());
  snprintf(set.plane_name[0], KL_STR, "%s", "Airliner-400.acf");
  load_plane(0);
  set.cycout = 0;
  if (!load_plane_ok(0)) {
    state.SkipWithError("the default aircraft did not load");
    return;
  }
  fly_frames(state);
}
BENCHMARK(BM_frame_default_airliner)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
