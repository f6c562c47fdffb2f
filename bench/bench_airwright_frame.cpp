// One frame of the aircraft editor's engines-and-propellers window for the
// default airliner in a real GL window at 1024 x 768: the window's columns,
// the derived aircraft data, the rebuild of the drawn model and the frame
// drawing, ended with glFinish so the driver's work is inside the timing.
// Run under Xvfb.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include "KL_EDIT.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "airwright_window.h"
#include "platform.h"

void APPLICATION_update() { pln_update(); }
void APPLICATION_handlekey(int kind, int code) { pln_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { pln_handlemenu(code); }

static void BM_airwright_engines_window_frame(benchmark::State& state)
{
  if (!open_airwright_window()) {
    state.SkipWithError("no GL window or no airliner");
    return;
  }
  MACIBM_startwind(PLN_WIN_ENGINES, "bench");
  mnw.mouse_clicked = 0;
  mnw.mx = mnw.my = -1000;
  const int engines = pln[0].num_engines;
  for (auto _ : state) {
    OGL_plot_background();
    pln_update();
    glFinish();
  }
  // Still the airliner's engine table: every thrust point shown and its
  // propeller direction a sign.
  if (mnw.top_win != PLN_WIN_ENGINES) state.SkipWithError("the window closed");
  if (engines < 2 || pln[0].num_thrustpoints != engines) state.SkipWithError("not the airliner's engines");
  for (int i = 0; i < pln[0].num_thrustpoints; i++)
    if (pln[0].prop_dir[i] != 1 && pln[0].prop_dir[i] != -1) state.SkipWithError("a column was not drawn");
}
BENCHMARK(BM_airwright_engines_window_frame)->Unit(benchmark::kMillisecond);
