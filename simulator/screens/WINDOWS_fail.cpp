// WINDOWS_fail.cpp -- the failure-rate screen (screen 16) and the five
// pages of failure items (screens 17 to 21): each of the 137 items of the
// user's aircraft working, failed, or armed to fail at a trigger value.
#include "WINDOWS.h"

#include "KL_BTN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_rel.h"
#include "Kl_MNW.h"

namespace {

enum {
  FAIL_STATES = 7,          // states 0..6 of the state list
  FAIL_ENGINE_BASE = 42,    // first engine item; seven kinds of eight engines follow
  FAIL_PART_BASE = 98,      // first aircraft-part item
  FAIL_PART_OFFSET = 90,    // part number = item - 90
  FAIL_GEAR_PART_LO = 52,   // the five landing-gear parts whose tyres drag
  FAIL_GEAR_PART_HI = 56,
};

// Caption of each engine kind, in item order.
const int engine_kind_caption[7] = {txt(334), txt(335), txt(336), txt(337), txt(338), txt(523), txt(520)};

}  // namespace

int fail_page_range(int page, int* lo, int* hi)
{
  static const int first[5] = {0, 9, 42, 58, 98}, last[5] = {8, 41, 57, 97, 136};
  if (page < 17 || page > 21) return 0;
  *lo = first[page - 17];
  *hi = last[page - 17];
  return 1;
}

int fail_item_position(int item, float* x, int* row)
{
  if (item < 0 || item >= FAILURES) return 0;
  if (item <= 8) *x = 200, *row = item;
  else if (item <= 23) *x = 180, *row = item - 9;
  else if (item <= 33) *x = 505, *row = item - 24;
  else if (item <= 41) *x = 825, *row = item - 34;
  else if (item <= 57) *x = 200, *row = item - 42;
  else if (item <= 73) *x = 200, *row = item - 58;
  else if (item <= 89) *x = 500, *row = item - 74;
  else if (item <= 97) *x = 800, *row = item - 90;
  else if (item <= 125) *x = (item % 2) ? 200.0f : 500.0f, *row = (item - 98) / 2;
  else *x = 800, *row = item - 126;
  return 1;
}

const char* fail_item_label(int item)
{
  if (item < 0 || item >= FAILURES) return "";
  if (item <= 40) return mnw.text[txt_span(292, 332) + item];
  if (item == 41) return mnw.text[377];
  if (item < FAIL_PART_BASE) {
    // Eight rows share a kind's caption: each names its engine (or
    // propeller), counted from 1.  Good until the next call.
    static char numbered[KL_STR];
    const int kind = (item - FAIL_ENGINE_BASE) / 8, engine = (item - FAIL_ENGINE_BASE) % 8;
    snprintf(numbered, sizeof numbered, "%s #%d", mnw.text[engine_kind_caption[kind]], engine + 1);
    return numbered;
  }
  return partname[item - FAIL_PART_OFFSET];
}

void util_setfailsit(int item, float x, float y, const char* label)
{
  if (x < 0 || x > mnw.xres || y < 0 || y > mnw.yres) {
    MACIBM_alert(mnw.top_win, "x/y out of range in setfailsit!", "", "", "", 16);
    return;
  }
  if (item < 0 || item >= FAILURES) {
    MACIBM_alert(mnw.top_win, "c-value out of range in setfailsit!", "", "", "", 16);
    return;
  }
  int& state = flt[0].fail_stat[item];
  if (state < 0 || state >= FAIL_STATES) {
    MACIBM_alert(mnw.top_win, "Bad index for util_setfailsit!", label, "", "", 16);
    return;
  }
  BTN_textlist(x, y, &state, mnw.text[93], label,
               "This is an indication of how quickly items on the plane will randomly fail.");
  // States 1 to 4 fail at a trigger value; the caption says which kind.
  if (state >= 1 && state <= 4)
    BTN_float(66, x + 78, y, &flt[0].fail_tm_v[item], 5, 2, 0, mnw.text[txt_span(89, 92) + state - 1],
              "This specifies when this piece of equipment will fail.");
}

void manage_fail_rel()
{
  screen_frame();
  BTN_float(66, 175, 65, &rel.real_MTBF, 5, 0, 0, mnw.text[190],
            "This is an indication of how likely the equipment on the aircraft is to fail.");
}

void manage_fail_eqp()
{
  int lo = 0, hi = -1;
  if (!fail_page_range(mnw.top_win, &lo, &hi)) return;
  screen_frame();
  // Everything works again, on every page, not only this one.
  if (BTN_bool_action(mnw.win_dx / 2, mnw.win_dy - 29, 0, 1, mnw.text[283]))
    for (int i = 0; i < FAILURES; i++) flt[0].fail_stat[i] = 0;
  for (int item = lo; item <= hi; item++) {
    if (item >= FAIL_ENGINE_BASE && item < FAIL_PART_BASE && (item - FAIL_ENGINE_BASE) % 8 >= pln[0].num_engines)
      continue;
    float x = 0;
    int row = 0;
    fail_item_position(item, &x, &row);
    util_setfailsit(item, x, mnw.win_dy - 90 - 40.0f * row, fail_item_label(item));
  }
  for (int p = FAIL_GEAR_PART_LO; p <= FAIL_GEAR_PART_HI; p++) flt[0].tire_drag_dis[p] = 0;
}
