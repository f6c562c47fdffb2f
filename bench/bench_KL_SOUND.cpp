// One frame of the engine, wind and rain mixing for an eight-engine jet seen
// from outside, every looping slot playing on the silent device: the work
// the aircraft cycle does for sound each frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

static void BM_maintain_sounds_eight_jets_outside(benchmark::State& state)
{
  setenv("ALSOFT_DRIVERS", "null", 0);
  KL_init_constants();
  memset(&pln, 0, sizeof pln);
  memset(&flt, 0, sizeof flt);
  memset(&set, 0, sizeof set);
  snprintf(wav_path, KL_STR, "%sResources/sounds/", AV_DATA_DIR);
  mnw.sound_on = 1;
  mnw.sound_avail = init_sound();
  if (!mnw.sound_avail) {
    state.SkipWithError("no sound device");
    return;
  }
  const char* files[12] = {"eng_JET.wav", "eng_JET.wav", "eng_JET.wav", "eng_JET.wav",
                           "eng_JET.wav", "eng_JET.wav", "eng_JET.wav", "eng_JET.wav",
                           "revt.wav",    "rumb.wav",    "wind.wav",    "rain.wav"};
  for (int s = 0; s < 12; s++) fill_buffer(s, files[s]);

  // Eight jets at take-off power with afterburners, rolling in the rain
  // past a viewer 400 m away.
  pln[0].num_engines = 8;
  pln[0].Vne = 350;
  pln[0].pmax = 0;
  pln[0].gear_deploy[52] = 1;
  for (int e = 0; e < 8; e++) {
    pln[0].en_type[e] = 4 + (e & 1);
    flt[0].ENGN_running[e] = 1;
    flt[0].ENGN_burning[e] = 1;
    flt[0].ENGN_thro[e] = 1;
    flt[0].ENGN_mixt_pow_rat[e] = 1;
    flt[0].ENGN_N1_[e] = 98;
  }
  flt[0].onground_any = 1;
  flt[0].v = 60;
  flt[0].v_ind = 115;
  atm.a = 340;
  atm.temp_sea_C = 12;
  atm.prec_rat = 0.5f;
  con.view_is_external = 1;
  con.view_xyz[0] = 240;
  con.view_xyz[2] = -320;
  mnw.prd = 0.02f;
  mnw.elapsed_time = 10;
  play_engine_wind_rain(1);
  // One frame first, so the viewer's distance of the frame before is known
  // and the thrust sound is already playing when timing starts.
  maintain_sounds();

  int k = 0;
  for (auto _ : state) {
    mnw.elapsed_time += mnw.prd;
    // The aircraft rolls to and fro within 240 m: distance and Doppler
    // change every frame, and it stays within hearing.
    const int t = k++ % 400;
    flt[0].z = -1.2f * (float)(t < 200 ? t : 400 - t);
    maintain_sounds();
    benchmark::ClobberMemory();
  }

  // What was timed is what was set up: every engine slot, the thrust sound
  // of the afterburners, rumble, wind and rain playing in an outside view.
  bool ok = con.view_is_external == 1 && pln[0].num_engines == 8;
  for (int s = 0; s < 12; s++) ok = ok && buffer_playing[s];
  if (!ok) state.SkipWithError("the benchmark no longer mixes the state it set up");
  play_engine_wind_rain(0);
  dispose_sound();
}
BENCHMARK(BM_maintain_sounds_eight_jets_outside);
