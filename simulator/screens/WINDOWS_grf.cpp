// WINDOWS_grf.cpp -- the data graph (screen 25): the recent history of the
// channels chosen for the graph on the data-output table, a five-second
// window scrolled over the graph ring, the values under a time cursor and a
// switch per plotted quantity.
#include "WINDOWS.h"

#include <cmath>

#include "KL_BTN.h"
#include "KL_DATAOUT.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace {

enum {
  COLOUR_AXIS = 61,     // white
  COLOUR_CURSOR = 63,   // grey
  FONT_SMALL = 104,
  GRAPH_SLOTS = 5,
  GRAPH_VALUES = 8,
};

const float unused_value = -999.0f;
const int curve_colour[GRAPH_VALUES] = {89, 86, 66, 61, 92, 72, 81, 87};

// The plot and its window; the statics persist between visits.
const float x_lo = 50, x_hi = 970, y_lo = 195, y_hi = 692, y_c = (195.0f + 692.0f) / 2;
const float d_t = 5;          // s, width of the time window
float zoom = 1;               // vertical magnification 1..999
float left_time = 0;          // s, time at the plot's left edge
float rel_time = 0;           // s, cursor time from left_time, 0..d_t
int show[GRAPH_SLOTS][GRAPH_VALUES] = {{1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1},
                                       {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}};

bool valid(float v) { return std::fabs(v + 999.0f) > 0.01f; }

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float time_x(float t) { return x_lo + (t - left_time) * (x_hi - x_lo) / d_t; }

int decimals_for(float v)
{
  const float m = std::fabs(v);
  return m >= 10000 ? 0 : m >= 1000 ? 1 : m >= 100 ? 2 : m >= 10 ? 3 : 4;
}

}  // namespace

void grf_set_view(float left, float z)
{
  left_time = left;
  zoom = z;
}

float grf_curve_y(float v, float largest, float z)
{
  return y_lo + 2 + (v / largest * z + 1) * (y_hi - y_lo - 4) / 2;
}

void manage_grf()
{
  screen_frame();
  BTN_frame2(5, 38, y_lo - 5, mnw.win_dx - 78, y_hi - y_lo + 10, "");

  // The span of the ring and each quantity's largest magnitude.
  float T0 = 9.9e9f, T1 = 0;
  static float M[GRAPH_SLOTS][GRAPH_VALUES];
  for (int s = 0; s < GRAPH_SLOTS; s++)
    for (int k = 0; k < GRAPH_VALUES; k++) {
      M[s][k] = 1;
      for (int i = 0; i < GRAPH_SAMPLES; i++) {
        const float v = set.grf_data[s][k][i];
        if (!valid(v)) continue;
        const float t = set.grf_time[i];
        if (t < T0) T0 = t;
        if (t > T1) T1 = t;
        if (std::fabs(v) > M[s][k]) M[s][k] = std::fabs(v);
      }
    }
  if (T0 > T1) T0 = T1 = 0;   // nothing recorded yet
  const float left_max = T1 - d_t > T0 ? T1 - d_t : T0;

  if (mnw.my >= y_lo && mnw.my <= y_hi) {
    rel_time = clampf((mnw.mx - x_lo) * d_t / (x_hi - x_lo), 0, d_t);
    if (mnw.mx < x_lo) left_time -= 4 * mnw.prd;
    if (mnw.mx > x_hi) left_time += 4 * mnw.prd;
    left_time = clampf(left_time, T0, left_max);
  }
  const char* help = "This is the time index for the left-hand side of the graph.";
  BTN_float_range(66, 949, 115, &zoom, 3, 0, 1, 999, mnw.text[592], help);
  BTN_float_range(66, 939, 65, &left_time, 4, 1, T0, left_max, mnw.text[593], help);

  // Time axis.
  OGL_line(COLOUR_CURSOR, 1, x_lo, 172, x_hi, 172);
  OGL_line(COLOUR_CURSOR, 1, x_lo, 157, x_hi, 157);
  for (int j = 0; j <= 5; j++)
    OGL_number(COLOUR_AXIS, x_lo + j * (x_hi - x_lo) / d_t - 13, 169, left_time + j, 4, 1, 0, FONT_SMALL);
  const float cursor_t = left_time + rel_time;
  OGL_number(COLOUR_AXIS, time_x(cursor_t) - 13, 154, cursor_t, 4, 1, 0, FONT_SMALL);
  for (float y : {y_hi, y_c, y_lo}) OGL_line(COLOUR_AXIS, 1, x_lo, y, x_hi, y);
  OGL_line(COLOUR_CURSOR, 1, time_x(cursor_t), y_lo, time_x(cursor_t), y_hi);

  // Curves: consecutive samples inside the window, never across the
  // ring's wrap (where the next sample is older).
  OGL_scissors(x_lo, y_lo, x_hi - x_lo, y_hi - y_lo);
  for (int s = 0; s < GRAPH_SLOTS; s++)
    for (int k = 0; k < GRAPH_VALUES; k++) {
      if (!show[s][k]) continue;
      for (int i = 0; i < GRAPH_SAMPLES; i++) {
        const int n = (i + 1) % GRAPH_SAMPLES;
        const float v0 = set.grf_data[s][k][i], v1 = set.grf_data[s][k][n];
        const float t0 = set.grf_time[i], t1 = set.grf_time[n];
        if (!valid(v0) || !valid(v1) || t1 <= t0) continue;
        if (t0 < left_time || t1 > left_time + d_t) continue;
        OGL_line(curve_colour[k], 1, time_x(t0), grf_curve_y(v0, M[s][k], zoom), time_x(t1),
                 grf_curve_y(v1, M[s][k], zoom));
      }
    }
  OGL_scissors_end();

  // Read-outs of the values under the cursor.
  int sample = -1;
  for (int i = 0; i < GRAPH_SAMPLES; i++) {
    const int n = (i + 1) % GRAPH_SAMPLES;
    if (set.grf_time[i] <= cursor_t && set.grf_time[n] >= cursor_t) sample = i;
  }
  int slot = 0;
  for (int c = 0; c < DATA_CHANNELS && slot < GRAPH_SLOTS; c++) {
    if (!set.Bgraf[c]) continue;
    const float bx = 175.0f * (float)slot;
    BTN_frame2(5, 48 + bx, 49, 128, 92, "");
    out_label(3, c, (int)(56 + bx));
    if (sample >= 0)
      for (int k = 0; k < GRAPH_VALUES; k++) {
        const float v = set.grf_data[slot][k][sample];
        if (!valid(v)) continue;
        BTN_boolean((k % 2 ? 191.0f : 36.0f) + bx, 122.0f - 10 * k, &show[slot][k], "", "");
        OGL_number(curve_colour[k], 98 + bx, 124.0f - 10 * k, v, 5, decimals_for(v), 1, FONT_SMALL);
      }
    slot++;
  }
}
