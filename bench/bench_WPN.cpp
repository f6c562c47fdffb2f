// The weapons pass at its busiest: a full ring of 200 burning rockets and
// 24 finned homing missiles in flight from the user's aircraft, one timed
// block of 100 frames at 0.01 s, the scene restarted before each block.
// Without a window the drawing calls reach no context and cost next to
// nothing, so this is the flight work.  The counter s_per_frame is one
// pass; run with --benchmark_repetitions to read its median.  A block must
// end with every rocket and missile still flying and finite.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "FUNCT.h"
#include "GENWRLD.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "WPN.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr int kFrames = 100;

float flat_ground(float, float, float*, float*, float*, int*, int*, int) { return 0; }

void set_scene()
{
  memset(flt, 0, sizeof flt);
  memset(wpn, 0, sizeof wpn);
  memset(bro, 0, sizeof bro);
  o_fire_key_down = 0;
  next_fire_time = next_bull_time = 0;
  next_br = 0;
  mnw.prd = 0.01f;
  mnw.fire_key_is_down = 0;
  for (int p = 0; p < 2; p++) {
    flit_struct& f = flt[p];
    f.y = p ? 5200 : 5000;
    f.z = p ? -6000 : 0;
    f.x = p ? 1500 : 0;
    f.the = 2;
    f.psi = 10;
    f.sinthe = sinf(2 * con.degtorad);
    f.costhe = cosf(2 * con.degtorad);
    f.sinpsi = sinf(10 * con.degtorad);
    f.cospsi = cosf(10 * con.degtorad);
    f.cosphi = 1;
    f.vx = 250 * f.sinpsi;
    f.vz = -250 * f.cospsi;
    init_quaternion(f.the, f.psi, f.phi, f.q);
  }
  set.p_targ = 1;
  for (int b = 0; b < ACF_WPN_STATIONS; b++) {
    wepn_struct& w = wpn[0][b];
    pln[0].Xwpn_att[b] = -3 + 0.25f * b;
    w.type = 8;
    w.weapon_mass = 85;
    w.mis_drag_co = 0.4f;
    w.s_frn = 0.02f;
    w.s_sid = 0.6f;
    w.s_top = 0.55f;
    w.Jxx_unitmass = 0.78f;
    w.Jyy_unitmass = 0.74f;
    w.Jzz_unitmass = 0.006f;
    for (int k = 0; k < 2; k++) {
      w.mis_fin_z[k] = 1.3f;
      w.mis_fin_cr[k] = 0.25f;
      w.mis_fin_ct[k] = 0.12f;
      w.mis_fin_semilen[k] = 0.2f;
      w.mis_fin_steer[k] = 12;
    }
    w.mis_fin_dihed[1][0] = 90;
    w.mis_fin_dihed[1][1] = -90;
    w.mis_thrust[0] = 6000;
    w.mis_duration[0] = 20;
    w.mis_crat_per_deg_bore = 0.05f;
    w.mis_crat_per_degpersec = 0.01f;
  }
  manage_weapons();   // the stores take their places under the aircraft
  for (int b = 0; b < ACF_WPN_STATIONS; b++) wpn[0][b].is_firing = 1;   // all away
  for (int n = 0; n < BRO_RING; n++) {
    buro_struct& r = bro[n];
    r.type = 4;
    r.S = 0.004f;
    r.mass = 7;
    r.burn_duration[0] = 30;
    r.burn_thrust[0] = 1800;
    r.ratz = -1;
    r.vz = -300;
    r.x = 10.0f * (n % 20);
    r.y = 4000 + 5.0f * (n / 20);
  }
}

bool all_flying()
{
  for (auto& r : bro)
    if (r.type != 4 || !std::isfinite(r.x + r.y + r.z + r.vx + r.vy + r.vz)) return false;
  for (int b = 0; b < ACF_WPN_STATIONS; b++) {
    const wepn_struct& w = wpn[0][b];
    if (w.type != 8 || !std::isfinite(w.x + w.y + w.z + w.vx + w.vy + w.vz)) return false;
  }
  return true;
}

void BM_WeaponsBusy(benchmark::State& state)
{
  KL_init_constants();
  mnw.planet = 0;
  env.lat_sou = 40;
  atm.crtsig = 1;
  atm.sea_press_HG = 29.92f;
  atm.temp_sea_C = 15;
  for (int i = 0; i < TEX_INDEXES; i++) ram.vram[i] = 1;
  terrain_override = {flat_ground, nullptr};
  for (auto _ : state) {
    state.PauseTiming();
    set_scene();
    state.ResumeTiming();
    for (int k = 0; k < kFrames; k++) {
      mnw.elapsed_time += mnw.prd;
      manage_weapons();
    }
    benchmark::ClobberMemory();
    if (!all_flying()) {
      state.SkipWithError("a rocket or missile stopped flying");
      break;
    }
  }
  state.counters["s_per_frame"] =
      benchmark::Counter((double)state.iterations() * kFrames,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WeaponsBusy)->Unit(benchmark::kMicrosecond);

}  // namespace
