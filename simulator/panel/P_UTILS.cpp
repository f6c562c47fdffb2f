// P_UTILS.cpp -- the panel's shared small services: power tests, gyro drive,
// radio steppers, the Morse schedule builders and the click regions.
#include "P_UTILS.h"

#include <cmath>

#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "P_UPDATE.h"

// ---------------------------------------------------------------------------
// Power and gyro drive
// ---------------------------------------------------------------------------

// Summed bus voltage over the engines' batteries (at least the first one);
// 0 while the battery switch is off.
static float bus_volts()
{
  if (!set.battery) return 0;
  const int n = intlim(pln[0].num_engines, 1, ACF_ENGINES);
  float v = 0;
  for (int e = 0; e < n; e++) v += flt[0].ENGN_bat_volt[e];
  return v;
}

int esys_working()
{
  if (flt[0].fail_stat[FAIL_ELECTRICAL] == FAIL_FAILED || !set.battery) return 0;
  return bus_volts() > 0 ? 1 : 0;
}
int avio_working() { return esys_working() && set.avionics ? 1 : 0; }

int fail_vac_elec(int vacuum, float* fraction_out)
{
  if (vacuum) {
    if (!(msc.totl_time > nav.vac_stop_time)) return 0;
    if (fraction_out) *fraction_out = (msc.totl_time - nav.vac_stop_time) / 180.0f;
    return 1;
  }
  const float v = bus_volts();
  if (!(v < 0.5f)) return 0;
  if (fraction_out) *fraction_out = 1 - 2 * v;
  return 1;
}

float gyro_wiggle(float rate)
{
  const flit_struct& f = flt[0];
  if (!f.onground_any || !f.ENGN_running[0]) return 0;
  if (pln[0].en_type[0] != 0 && pln[0].en_type[0] != 1) return 0;
  const float d = msc.totl_time - nav.vac_start_time;
  if (!(d > 0.1f && d < 4)) return 0;
  return sinf(msc.init_time * rate) * (1 - d / 4) * 10;
}

// ---------------------------------------------------------------------------
// Radio steppers
// ---------------------------------------------------------------------------

// value + delta brought back into lo..hi by one add or take of the width.
static int wrap_once(int value, int lo, int hi)
{
  if (value > hi) value -= hi - lo + 1;
  if (value < lo) value += hi - lo + 1;
  return value;
}

static void freq_step(int* freq, int delta, int part, int lo, int hi)
{
  int mhz = *freq / 100, hun = *freq % 100;
  if (part == 1) mhz = wrap_once(mhz + delta, lo, hi);
  if (part == 2) hun = wrap_once(hun + delta, 0, 99);
  *freq = mhz * 100 + hun;
}

void COMinc(int* freq, int delta, int part) { freq_step(freq, delta, part, 118, 136); }
void NAVinc(int* freq, int delta, int part) { freq_step(freq, delta, part, 108, 117); }

// One digit (1 the highest of n) of a number of n decimal digits, wrapped
// within 0..base-1; only the lowest n digits are kept.
static void digit_step(int* value, int delta, int part, int n, int base)
{
  int d[4] = {0, 0, 0, 0};
  int v = *value;
  for (int k = n - 1; k >= 0; k--) {
    d[k] = ((v % 10) + 10) % 10;
    v /= 10;
  }
  if (part >= 1 && part <= n) d[part - 1] = wrap_once(d[part - 1] + delta, 0, base - 1);
  int out = 0;
  for (int k = 0; k < n; k++) out = out * 10 + d[k];
  *value = out;
}

void ADFinc(int* freq, int delta, int digit) { digit_step(freq, delta, digit, 3, 10); }
void XPNinc(int* code, int delta, int digit) { digit_step(code, delta, digit, 4, 8); }

// ---------------------------------------------------------------------------
// Morse schedule
// ---------------------------------------------------------------------------

static void add_element(int* types, float* times, int k, int kind, float length)
{
  if (k < 0 || k + 1 >= MORSE_ELEMENTS) return;
  types[k] = kind;
  times[k + 1] = times[k] + length;
}

void add_dot(int* types, float* times, int k) { add_element(types, times, k, MORSE_DOT, 0.2f); }
void add_das(int* types, float* times, int k) { add_element(types, times, k, MORSE_DASH, 0.35f); }
void add_qui(int* types, float* times, int k) { add_element(types, times, k, MORSE_QUIET, 0.35f); }

// ---------------------------------------------------------------------------
// Click regions
// ---------------------------------------------------------------------------

// The region test shared by every control: outline, menu, button state and
// the rectangle (edges included).
static int region_hit(float x1, float y1, float x2, float y2, int held)
{
  const float s = ins_size;
  if (msc.show_hotspots) OGL_framerect(85, 1, x1 * s, y1 * s, (x2 - x1) * s, (y2 - y1) * s);
  if (mnw.menu_up != -1) return 0;
  const bool acts = held ? mnw.now_dragging != 0 : mnw.mouse_clicked != 0;
  if (!acts) return 0;
  const float rx = mnw.mx - mnw.win_x, ry = mnw.my - mnw.win_y;
  return (rx >= x1 * s && rx <= x2 * s && ry >= y1 * s && ry <= y2 * s) ? 1 : 0;
}

int mouse_region(float x1, float y1, float x2, float y2, int held)
{
  return region_hit(x1, y1, x2, y2, held);
}

int bool_but(float x, float y, float r, int held) { return region_hit(x - r, y - r, x + r, y + r, held); }

float scroll_but(float x, float y, float r, float step, float rate, int held)
{
  if (!region_hit(x - r, y - r, x + r, y + r, held) || !mnw.now_dragging) return 0;
  float v = 0;
  if (mnw.mouse_clicked) v = step;
  if (held && mnw.delay_dragging) v = rate * mnw.prd;
  const float s = ins_size;
  const float dx = mnw.mx - (x * s + mnw.win_x), dy = mnw.my - (y * s + mnw.win_y);
  if (dx + dy > 0) return v;
  if (dx + dy < 0) return -v;
  return 0;
}

int scroll_nested_but(float x, float y)
{
  const int v = (int)scroll_but(x, y, 5, 5, 5, 0);
  if (v != 0) return v;
  return (int)scroll_but(x, y, 15, 1, 1, 0);
}
