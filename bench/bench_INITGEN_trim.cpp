// The flight start's trim of its slowest starts, each timed whole as the
// start runs it: the default helicopter asked for the refuelling start
// (400 kt behind the tanker at 25,700 ft, beyond its never-exceed speed and
// above its ceiling, so the search walks every speed and then every height
// down), the helicopter placed by the map as a hover, and the default
// airliner placed at no speed at 35,000 ft (its search climbs from the
// stall).  Each iteration puts the same start back and trims it; the
// counter cpu_s_max is the most processor time one trim took, and a run
// whose trim took more than half a second, or that did not trim the start
// it set up (the aircraft not loaded, the start not placed as asked, or
// left as placed), fails.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "../tests/flight_driver.h"
#include "../tests/terrain_fakes.h"
#include "FLTCALC.h"
#include "INITGEN.h"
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

void prepare()
{
  static bool done = false;
  if (done) return;
  done = true;
  prepare_data_tree("bench_trim_");
  for (int i = 0; i < ACF_PARTS; i++) snprintf(partname[i], KL_STR, "part %d", i);
  terrain_fake::install_flat(0);
}

struct Start {
  const char* path;   // below the data tree
  float knots, feet;
};
const Start kStarts[] = {
    {"Aircraft/Helicopters/Light Turbine/Helicopter.acf", 400, 25700},
    {"Aircraft/Helicopters/Light Turbine/Helicopter.acf", 0, 1000},
    {"Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf", 0, 35000},
};

bool load(const Start& s)
{
  memset(pln, 0, sizeof pln);
  memset(flt, 0, sizeof flt);
  memset(&stp, 0, sizeof stp);
  memset(&atm, 0, sizeof atm);
  memset(&env, 0, sizeof env);
  flight_driver::quiet_world();
  snprintf(set.plane_path[0], KL_STR, "%s", colon(std::string(AV_DATA_DIR) + s.path).c_str());
  snprintf(set.plane_name[0], KL_STR, "%s", fs::path(s.path).filename().c_str());
  load_plane(0);
  set.cycout = 0;
  return load_plane_ok(0);
}

// Standard air at the start's height; the engines as a start in the air
// leaves them: running at three quarters, every switch on, the rotor and
// the shafts at their design speeds; gear up.
void place(const Start& s)
{
  const float h = s.feet * con.fttomtrs, T = fmaxf(288.15f - 0.0065f * h, 216.65f);
  mnw.planet = 0;
  atm.rho = 1.225f * powf(T / 288.15f, 4.256f);
  atm.a = 20.05f * sqrtf(T);
  atm.g = con.g;
  atm.crtsig = atm.rho / 1.225f;
  atm.sea_press_HG = 29.92f;
  atm.temp_sea_C = 15;
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  rel.hyd_rat = 1;
  set.clutch_trq_engaged = 1;
  set.fuel_tank_sel = 4;
  set.art_stab_on = set.yaw_damper_on = 1;
  for (int e = 0; e < ACF_ENGINES; e++) {
    set.ignition[e] = 3;
    set.start_dur[e] = 0;
    set.idle_speed[e] = 0;
    rel.oil_rat[e] = 1;
    f.ENGN_mixt_pow_rat[e] = 1;
    f.ENGN_bat_volt[e] = 1;
    f.ENGN_propmode[e] = 1;
  }
  for (int e = 0; e < a.num_engines && e < ACF_ENGINES; e++) {
    f.ENGN_running[e] = 1;
    f.ENGN_thro[e] = 0.75f;
    f.ENGN_mixt[e] = 1;
    f.ENGN_prop[e] = a.RSC_redline_prp;
    f.ENGN_tacrad[e] = a.des_rpm_prp[e] * a.gear_rat;
    f.ENGN_N1_[e] = 75;
  }
  for (int p = 0; p < a.num_thrustpoints && p < ACF_ENGINES; p++) f.POINT_tacrad[p] = a.des_rpm_prp[p];
  if (a.ac_type == 1) f.POINT_tacrad[1] = a.des_rpm_prp[0] * a.tail_or_main_omegarat;
  if (a.gear_retract)
    for (int g = 52; g <= 56; g++) {
      pln[0].gear_deploy[g] = 0;
      pln[0].gear_latN[g] = a.gear_latR[g];
      pln[0].gear_lonN[g] = a.gear_lonR[g];
      pln[0].gear_axiN[g] = a.gear_axiR[g];
    }
  const float v = s.knots * con.ktstomsc;
  flight_driver::start(0, h, 0, 0, 0, 0, 0, 0, -v);
  f.v = v;
  f.h = h;
}

double thread_cpu()
{
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return (double)ts.tv_sec + 1e-9 * (double)ts.tv_nsec;
}

void BM_trim_slowest_starts(benchmark::State& state)
{
  prepare();
  const Start& s = kStarts[state.range(0)];
  if (!load(s)) {
    state.SkipWithError("the aircraft did not load");
    return;
  }
  state.SetLabel(fs::path(s.path).stem().string() + " at " + std::to_string((int)s.knots) + " kt, " +
                 std::to_string((int)s.feet) + " ft");
  double most = 0;
  bool trimmed = true;
  for (auto _ : state) {
    state.PauseTiming();
    place(s);
    const flit_struct before = flt[0];
    if (fabsf(before.v - s.knots * con.ktstomsc) > 0.01f || fabsf(before.h - s.feet * con.fttomtrs) > 0.01f) {
      state.SkipWithError("the start was not placed as asked");
      return;
    }
    state.ResumeTiming();
    const double t0 = thread_cpu();
    trim_air_start();
    most = fmax(most, thread_cpu() - t0);
    benchmark::ClobberMemory();
    // A trim that ran moved something of the start: its attitude, its
    // trims or its controls.
    const flit_struct& f = flt[0];
    trimmed = trimmed && (f.v != before.v || f.the != before.the || f.elv_trim != before.elv_trim ||
                          f.ENGN_thro[0] != before.ENGN_thro[0] || f.POINT_pitch_deg[0] != before.POINT_pitch_deg[0]);
  }
  state.counters["cpu_s_max"] = most;
  if (!trimmed) state.SkipWithError("the start was not trimmed");
  else if (most > 0.5) state.SkipWithError("a trim took more than half a second of processor time");
}
BENCHMARK(BM_trim_slowest_starts)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
