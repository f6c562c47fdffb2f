// One JOY_get of a flying frame with two joysticks (SDL virtual devices):
// six axes each assigned to the twelve outputs, every one of the 64 button
// slots given a command, every other button held so all four passes have
// work.  After the timing the raw slots and button slots must still show the
// devices as they were set up, else the run fails: a time of a frame that
// read nothing would mean nothing.
#include <benchmark/benchmark.h>

#include <cstring>

#include "KL_TYPES.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"
#include "SIM_MAIN.h"
#include "plat_joy.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

int axis_value(int stick, int a) { return 4000 * a - 9000 + 1500 * stick; }

void BM_JOY_get(benchmark::State& state)
{
  int stick[2];
  for (int& s : stick) s = plat_joy_virtual_attach(6, 26, 1);
  if (stick[0] < 0 || stick[1] < 0) {
    state.SkipWithError("SDL virtual joysticks are not available");
    return;
  }
  sim_hook_host();
  JOY_init();
  memset(flt, 0, sizeof flt);
  memset(pln, 0, sizeof pln);
  pln[0].num_engines = 2;
  pln[0].throtmax_FWD = 1;
  mnw.prd = 0.02f;
  for (int i = 0; i < JOY_AXES; i++) {
    mnw.joy_AXIS_use[i] = i < 12 ? i + 1 : 0;
    JOY_reset_calibration(i);
  }
  for (int k = 0; k < 3; k++) {
    mnw.joy_null_rat[k] = 0.05f;
    mnw.joy_sens_rat[k] = 1;
  }
  for (int s = 0; s < JOY_BUTTONS; s++) mnw.joy_BUTN_use[s] = s % JOY_COMMANDS + 1;
  for (int j = 0; j < 2; j++) {
    for (int a = 0; a < 6; a++) plat_joy_virtual_axis(stick[j], a, axis_value(j, a));
    for (int b = 1; b <= 26; b++) plat_joy_virtual_button(stick[j], b, b % 2);
    plat_joy_virtual_pov(stick[j], j == 0 ? 9000 : 0);
  }

  float v[12];
  for (auto _ : state) {
    JOY_get(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10],
            &v[11], 1);
    benchmark::DoNotOptimize(v);
  }

  // Still reading the sticks as they were set?
  bool ok = mnw.has_joy != 0;
  for (int j = 0; j < 2; j++) {
    for (int a = 0; a < 6; a++) ok = ok && mnw.joy_raw_dat[6 * j + a] == (float)axis_value(j, a);
    for (int b = 1; b <= 26; b++) ok = ok && mnw.n_button_pressed[JOY_button_slot(j, b)] == b % 2;
    ok = ok && mnw.n_button_pressed[32 * j + (j == 0 ? JOY_SLOT_HAT_RIGHT : JOY_SLOT_HAT_FWD)];
  }
  JOY_close();
  for (int s : stick) plat_joy_virtual_detach(s);
  if (!ok) state.SkipWithError("the joysticks were not read as set up");
}
BENCHMARK(BM_JOY_get)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
