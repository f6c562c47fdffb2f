// Opening the default airliner in the aircraft editor, as the Open command
// does once its dialog has named the file: the file read with its hard-point
// weapons, the 3-D model rebuilt from it, then the derived aircraft data and
// the model again, as after every command.  Warm: the airfoils and the
// textures are loaded by the first open, before the timing.  Run under Xvfb.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstring>

#include "KL_DRPLANE.h"
#include "KL_EDIT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "airwright_window.h"

void APPLICATION_update() { pln_update(); }
void APPLICATION_handlekey(int kind, int code) { pln_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { pln_handlemenu(code); }

static void BM_airwright_open_airliner(benchmark::State& state)
{
  if (!open_airwright_window()) {
    state.SkipWithError("no GL window or no airliner");
    return;
  }
  update_plane_specs();
  load_plane_geo(0, 0, 0, 0);
  // What the first open read: what every timed open must read again.
  static acft_struct first;
  memcpy(&first, &pln[0], sizeof first);
  int failed = 0;
  for (auto _ : state) {
    pset.acf_mod = 1;
    if (!read_acf(1)) failed++;
    update_plane_specs();
    load_plane_geo(0, 0, 0, 0);
    glFinish();
  }
  if (failed) state.SkipWithError("an open failed");
  if (pset.acf_mod != 0) state.SkipWithError("the open did not count as one");
  if (pln[0].num_engines < 2 || strcmp(pln[0].descrip, first.descrip) || pln[0].Vne != first.Vne ||
      pln[0].num_thrustpoints != first.num_thrustpoints ||
      memcmp(pln[0].body_X, first.body_X, sizeof first.body_X) ||
      memcmp(pln[0].ins_type, first.ins_type, sizeof first.ins_type))
    state.SkipWithError("not the airliner");
}
BENCHMARK(BM_airwright_open_airliner)->Unit(benchmark::kMillisecond);
