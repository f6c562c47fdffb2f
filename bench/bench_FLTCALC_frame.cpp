// One frame of the user's aircraft: two half-steps of the physics sub-step
// with the attitude, air data and position between them, for a complete
// light twin (wings, tail, fuselage, nacelles, gear, two propeller engines)
// and, when the data tree holds it, the default airliner.  Each flies a
// cruise of its own, gear up, well above its clean stall and trimmed (pitch
// attitude and pitch control found before the timing), and is put back to
// that cruise every 64 frames (outside the timing) so every measured frame
// flies the same kind of flight.  The counter allocs_per_frame counts
// operator new calls inside the timed frames and must stay 0; a block that
// ends more than 5 % off its starting airspeed, 2 degrees off its angle of
// attack or 50 m off its height fails the run, since its time would be that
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
#include "flight_hold.h"
#include "FLTCALC.h"
#include "INITPLN.h"
#include "KL_DRPLANE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "data_tree.h"
#include "PROPEL.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

namespace fs = std::filesystem;

// A scratch folder with the report streams, and the framework's folders
// pointed at the default data tree.
std::string prepare() { return prepare_data_tree("bench_frame_"); }

// A cruise: height, its standard air, true airspeed level heading east,
// the engines' lever, and the trim found for it.
struct cruise_kind {
  double y;       // m
  float rho, a;   // kg/m3, m/s
  float v;        // m/s
  float thro;
  float the, ptch;
};

// The twin at 1500 m and 70 m/s (its clean stall is near 36 m/s); the
// airliner at 3000 m and 150 m/s (its clean stall is near 75 m/s there).
cruise_kind twin_cruise{1500, 1.05f, 335, 70, 0.75f, 2, 0.05f};
cruise_kind airliner_cruise{3000, 0.909f, 328.6f, 150, 0.45f, 2, 0.0f};
cruise_kind* now = &twin_cruise;

// The cruise with a light wind: gear up where it retracts, the engines at
// the cruise's lever.
void cruise_start(float the, float ptch)
{
  const cruise_kind& c = *now;
  atm.rho = c.rho;
  atm.crtsig = c.rho / 1.225f;
  atm.a = c.a;
  atm.g = con.g;
  atm.temp_sea_C = 15;
  atm.wind_X = 2;
  atm.wind_Z = -3;
  env.local_y_cg = 0;
  flight_driver::quiet_world();
  if (pln[0].gear_retract)
    for (int g = 52; g <= 56; g++) pln[0].gear_deploy[g] = 0;
  for (int e = 0; e < ACF_ENGINES; e++) {
    flt[0].ENGN_thro[e] = c.thro;
    flt[0].ENGN_prop[e] = 1;
    flt[0].ENGN_mixt[e] = 1;
    flt[0].ENGN_running[e] = 1;
    flt[0].ENGN_propmode[e] = 1;
  }
  flt[0].FC_ptch = ptch;
  flt[0].elv_trim = 0;
  update_def_angles(0);   // the surfaces where the controls put them
  flight_driver::start(0.0, c.y, 0.0, the, 90, 0, c.v, 0, 0);
}

void cruise_start() { cruise_start(now->the, now->ptch); }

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

void fly_frames(benchmark::State& state, cruise_kind& c)
{
  static flit_struct start;
  now = &c;
  cruise_start();
  engines_at_cruise();
  // The engines' state as found, kept for every start of the trim.
  static flit_struct engines;
  engines = flt[0];
  flight_hold::trim(
      [&](float the, float ptch) {
        flt[0] = engines;
        cruise_start(the, ptch);
        flight_driver::frame(0.02f);   // settle the first-step prediction
      },
      [] { flight_driver::frame(0.02f); }, c.the, c.ptch);
  start = flt[0];
  const flight_hold::held held = flight_hold::of(start);
  long allocs = 0, frames = 0;
  int n = 0;
  const char* drift = nullptr;
  for (auto _ : state) {
    if (++n == 64) {
      state.PauseTiming();
      if (!drift) drift = flight_hold::drift(flt[0], held);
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
  if (!drift) drift = flight_hold::drift(flt[0], held);
  state.counters["allocs_per_frame"] = frames ? (double)allocs / frames : 0.0;
  state.counters["end_airspeed"] = flt[0].av;
  state.counters["start_alpha"] = held.alpha;
  state.counters["end_alpha"] = flt[0].Alph;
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
  fly_frames(state, twin_cruise);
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
  fly_frames(state, airliner_cruise);
}
BENCHMARK(BM_frame_default_airliner)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
