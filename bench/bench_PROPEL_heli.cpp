// One frame of the helicopter fixture hovering: two half-steps of the
// physics sub-step, each flying its three-bladed main rotor and two-bladed
// tail rotor by blade elements (ten rings at four blade positions each),
// with the attitude, air data and position between them.  The state is put
// back to the same hover every 64 frames (outside the timing) so every
// measured frame flies the same kind of flight; a block that ends far from
// that hover fails the run rather than timing some other flight.  The
// counter allocs_per_frame counts operator new calls in the timed frames
// and must stay 0.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "../tests/alloc_counter.h"
#include "../tests/heli_driver.h"
#include "../tests/heli_fixture.h"
#include "flight_hold.h"
#include "FLTCALC.h"
#include "INITPLN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "data_tree.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

namespace fs = std::filesystem;

std::string prepare() { return prepare_data_tree("bench_heli_"); }

// Hover 300 m up in still standard air, the rotors at their design speeds,
// the collective near the hover pitch.
constexpr float kPitch[2] = {7.8f, 0};

void hover_start()
{
  atm.rho = 1.19f;
  atm.crtsig = atm.rho / 1.225f;
  atm.a = 339;
  atm.g = con.g;
  env.local_y_cg = 0;
  flight_driver::quiet_world();
  flt[0].POINT_tacrad[0] = heli_fixture::kRotorRpm * con.rpmtorsc;
  flt[0].POINT_tacrad[1] = flt[0].POINT_tacrad[0] * heli_fixture::kTailRatio;
  flight_driver::start(0.0, 300.0, 0.0, 0, 0, 0, 0, 0, 0);
}

// Far from the hover the block started from: more than 20 m away, turned
// over, not a number, or off its start's airspeed (by more than 1 m/s, as
// a hover has next to none; its angle of attack is not defined) or height.
bool strayed(const flit_struct& f, const flit_struct& start)
{
  if (flight_hold::drift(f, flight_hold::of(start), 1.0f)) return true;
  const float dx = f.x - start.x, dy = f.y - start.y, dz = f.z - start.z;
  const float d2 = dx * dx + dy * dy + dz * dz;
  return !(d2 < 400) || !(fabsf(f.the) < 45) || !(fabsf(f.phi) < 45) ||
         !std::isfinite(f.POINT_thrust[0]);
}

void BM_frame_fixture_heli(benchmark::State& state)
{
  const std::string dir = prepare();
  if (!heli_fixture::build_and_load(dir)) {
    state.SkipWithError("the fixture helicopter did not load");
    return;
  }
  static flit_struct start;
  hover_start();
  heli_driver::frame(0.02f, kPitch);   // settle the first-step prediction
  start = flt[0];
  long allocs = 0, frames = 0;
  int n = 0;
  bool bad = false;
  for (auto _ : state) {
    if (++n == 64) {
      state.PauseTiming();
      bad = bad || strayed(flt[0], start);
      flt[0] = start;
      set_vel_flight_restart();
      n = 0;
      state.ResumeTiming();
    }
    const long before = g_allocs;
    heli_driver::frame(0.02f, kPitch);
    benchmark::ClobberMemory();
    allocs += g_allocs - before;
    frames++;
  }
  bad = bad || strayed(flt[0], start);
  state.counters["allocs_per_frame"] = frames ? (double)allocs / frames : 0.0;
  if (allocs) state.SkipWithError("the frame allocated from the heap");
  else if (bad) state.SkipWithError("the hover strayed far from its start within a block");
}
BENCHMARK(BM_frame_fixture_heli)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
