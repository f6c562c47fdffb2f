// P_UPDATE.cpp -- the instrument panel: its drawing, the power tests and the
// weather-radar picture.
#include "P_UPDATE.h"

#include "INLINE.h"
#include "KL_TYPES.h"

// Stand-in until the panel and its instrument bitmaps are written: no
// instrument has a face bitmap yet, so every row is empty.
char ins_path[INS_PATH_ROWS][KL_STR];

// Stand-in until the panel is written: nothing is drawn.
void update_panel() {}

// The bus is live while its failure is not active, the battery switch is on
// and the batteries (one per engine, at least one) hold some charge; the
// avionics also need their own switch.
int esys_working()
{
  if (flt[0].fail_stat[FAIL_ELECTRICAL] == FAIL_FAILED || !set.battery) return 0;
  const int n = intlim(pln[0].num_engines, 1, ACF_ENGINES);
  float charge = 0;
  for (int e = 0; e < n; e++) charge += flt[0].ENGN_bat_volt[e];
  return charge > 0 ? 1 : 0;
}
int avio_working() { return esys_working() && set.avionics ? 1 : 0; }

// Stand-in until the weather radar is written: there is no picture to make.
void update_radar_tex() {}

// Stand-ins until the panel is written: the switches and steppers the keys
// call act on the records directly, without the panel's drawing and sounds
// (the ident light times out with the panel).
void update_dashbool(int code, int)
{
  if (code == 20) set.gear_handle = !set.gear_handle;
  if (code == 11) flt[0].m_jettison = 0;
}

void update_trims(int code)
{
  flit_struct& f = flt[0];
  const float s = 0.1f * mnw.prd;
  float* t = nullptr;
  float sign = 1;
  switch (code) {
    case 20: t = &f.elv_trim; break;
    case 21: t = &f.elv_trim; sign = -1; break;
    case 24: t = &f.rud_trim; sign = -1; break;
    case 26: t = &f.rud_trim; break;
    case 27: t = &f.ail_trim; sign = -1; break;
    case 29: t = &f.ail_trim; break;
    default: return;
  }
  *t = fltlim(*t + sign * s, -1, 1);
}

// Stand-in until the panel is written: the panel has no timer yet.
void update_timer(int, int) {}

// Stand-in until the panel is written: no reaction-control thruster fires.
void update_rocket(int, int, float) {}

void update_xpndr(int key)
{
  if (key) set.tranID = 1;
}

// One whole-MHz (part 1, wrapping lo..hi) or hundredths (part 2, 0..99) step
// of a frequency held as MHz * 100 + hundredths.
static void freq_step(int* freq, int delta, int part, int lo, int hi)
{
  int mhz = *freq / 100, hun = *freq % 100;
  if (part == 1) {
    const int n = hi - lo + 1;
    mhz = lo + (((mhz - lo + delta) % n) + n) % n;
  } else {
    hun = ((hun + delta) % 100 + 100) % 100;
  }
  *freq = mhz * 100 + hun;
}

void COMinc(int* freq, int delta, int part) { freq_step(freq, delta, part, 118, 136); }
void NAVinc(int* freq, int delta, int part) { freq_step(freq, delta, part, 108, 117); }

// One digit of a decimal (base 10) or octal (base 8) number of n digits;
// part 1 is the highest digit.
static void digit_step(int* value, int delta, int part, int n, int base)
{
  int place = 1;
  for (int k = part; k < n; k++) place *= 10;
  const int d = (*value / place) % 10;
  const int nd = ((d + delta) % base + base) % base;
  *value += (nd - d) * place;
}

void ADFinc(int* freq, int delta, int part) { digit_step(freq, delta, part, 3, 10); }
void XPNinc(int* code, int delta, int part) { digit_step(code, delta, part, 4, 8); }

float ins_size = 1;

// Stand-in until the panel and its needle sprites are written: no sprite to draw.
void plot_INS_needle(float, float, float, int) {}
