// One frame of a panel of six flight instruments (airspeed, electronic
// attitude, altimeter, vertical speed, HSI, ADF) in a known flight state,
// drawn by the panel driver in a real GL window at 1024 x 768, each frame
// ended with glFinish so the drawing is inside the timing.  Afterwards the
// window is read back: the needles and the horizon must still show the
// state set up.  Run under Xvfb.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>

#include "../tests/six_instrument_panel.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "P_UPDATE.h"
#include "panel_window.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

static void BM_panel_frame_six_flight_instruments(benchmark::State& state)
{
  if (!open_panel_window("bench_six_")) {
    state.SkipWithError("no GL window");
    return;
  }
  six::load_sheets();
  six::set_panel();
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  six::settle();
  for (auto _ : state) {
    update_panel();
    glFinish();
  }
  // Still the state set up: the airspeed needle, the heading card and the
  // horizon where that state puts them.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  update_panel();
  glFinish();
  const six::frame f = six::read_window();
  const six::needle asi = six::find_needle(f, six::kAsi, six::kRed);
  const six::needle card = six::find_needle(f, six::kHsi, six::kCyan);
  const six::horizon h = six::find_horizon(f, six::kAtt);
  const float asi_want = 206 + 114 * powf((six::kKnots - 120) / 80, 0.85f);
  if (!(fabsf(six::angle_diff(asi.angle, asi_want)) < 1.5f) ||
      !(fabsf(six::angle_diff(card.angle, 360 - six::kHeading)) < 1.5f) ||
      !(fabsf(atanf(h.slope) * 180 / (float)M_PI - six::kBank) < 1))
    state.SkipWithError("the panel no longer draws the state set up");
}
BENCHMARK(BM_panel_frame_six_flight_instruments)->Unit(benchmark::kMicrosecond);

// The floor under the figure above: the same window's frame with no slot
// on the panel, only the driver's own work and glFinish.
static void BM_panel_frame_empty(benchmark::State& state)
{
  if (!open_panel_window("bench_six_")) {
    state.SkipWithError("no GL window");
    return;
  }
  six::set_panel();
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) pln[0].ins_type[s] = -1;
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  for (auto _ : state) {
    update_panel();
    glFinish();
  }
}
BENCHMARK(BM_panel_frame_empty)->Unit(benchmark::kMicrosecond);
