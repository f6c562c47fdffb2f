// P_SWITCH.cpp -- the panel's two-state buttons, lamps, rotary selectors and
// key switches: lights, electrics, engine switches, the gear handle and its
// lights, source, fuel and weapon selectors and the test buttons.  One call
// either serves the current panel slot (code -1: hit test, act, draw) or
// operates one switch for a key, console or joystick command (code >= 0:
// act as if clicked, draw nothing).
#include "P_SWITCH.h"

#include <cmath>

#include "INLINE.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "P_SPRITE.h"
#include "P_UPDATE.h"
#include "P_UTILS.h"

// Position of the weapon selector, shared by every weapon-selector code of
// the panel; 0 at the start of the run.
static int g_weapon_sel;

int weapon_selector() { return g_weapon_sel; }

// ---------------------------------------------------------------------------
// Position laws
// ---------------------------------------------------------------------------

int fuel_selector_step(int code, int pos, int step)
{
  if (step == 0) return pos;
  if (code == 394) {
    // The knob's order is off, left, all, right.
    static constexpr int kOrder[4] = {0, 1, 4, 2};
    int k = 0;
    for (int i = 0; i < 4; i++)
      if (kOrder[i] == pos) k = i;
    return kOrder[intlim(k + step, 0, 3)];
  }
  const int p = intlim(pos + step, 0, 4);
  switch (code) {
    case 38: return step < 0 ? 0 : 4;   // off or all tanks
    case 393: return p < 2 ? p : 2;
    case 395: return p < 3 ? p : 3;
    default: return p;   // 396
  }
}

int starter_key_step(int pos, int step, int engine_type)
{
  int p = intlim(pos + step, 0, 3);
  // Engines without magnetos have only off and start.
  if (engine_type != 0 && engine_type != 1) {
    if (p == 1) p = 3;
    if (p == 2) p = 0;
  }
  return p;
}

// Last position of each weapon selector 422..433, and which flags each of
// its positions 1..4 arms (bits: 1 gun, 2 rockets, 4 missiles, 8 bombs).
enum { ARM_GUN = 1, ARM_ROC = 2, ARM_MIS = 4, ARM_BOM = 8 };
struct weapon_knob {
  int n;
  int arms[4];
};
static constexpr weapon_knob kWeapons[12] = {
    {1, {ARM_GUN | ARM_ROC | ARM_MIS | ARM_BOM}},     // 422 all
    {2, {ARM_GUN, ARM_ROC}},                          // 423 gun, rockets
    {2, {ARM_GUN, ARM_MIS}},                          // 424 gun, missiles
    {2, {ARM_GUN, ARM_BOM}},                          // 425 gun, bombs
    {2, {ARM_ROC, ARM_MIS}},                          // 426 rockets, missiles
    {2, {ARM_ROC, ARM_BOM}},                          // 427 rockets, bombs
    {2, {ARM_MIS, ARM_BOM}},                          // 428 missiles, bombs
    {3, {ARM_GUN, ARM_ROC, ARM_MIS}},                 // 429
    {3, {ARM_GUN, ARM_ROC, ARM_BOM}},                 // 430
    {3, {ARM_GUN, ARM_MIS, ARM_BOM}},                 // 431
    {3, {ARM_ROC, ARM_MIS, ARM_BOM}},                 // 432
    {4, {ARM_GUN, ARM_ROC, ARM_MIS, ARM_BOM}},        // 433 any
};

static void weapon_step(int code, int step)
{
  const weapon_knob& k = kWeapons[code - 422];
  g_weapon_sel = intlim(g_weapon_sel + step, 0, k.n);
  const int arms = g_weapon_sel == 0 ? 0 : k.arms[g_weapon_sel - 1];
  set.gun_armed = (arms & ARM_GUN) != 0;
  set.roc_armed = (arms & ARM_ROC) != 0;
  set.mis_armed = (arms & ARM_MIS) != 0;
  set.bom_armed = (arms & ARM_BOM) != 0;
}

// ---------------------------------------------------------------------------
// The handler
// ---------------------------------------------------------------------------

// The field a plain toggle switch flips, or 0 when the code is not one.
static int* toggle_field(int code, int e)
{
  flit_struct& f = flt[0];
  switch (code) {
    case 1: return &f.lan_lite;
    case 387: return &f.nav_lite;
    case 388: return &f.bea_lite;
    case 436: return &f.str_lite;
    case 2: return &set.HUD_on;
    case 3: return &set.pitot_heat_on;
    case 4: return &set.anti_ice_on;
    case 7: return &set.yaw_damper_on;
    case 8: return &set.prop_sync_on;
    case 9: return &set.fadec_on[e];
    case 411: return &set.idle_speed[e];
    case 10: return &set.arrest_gear;
    case 12: return &set.dumping_fuel;
    case 13: return &set.chute_on;
    case 15: return &set.pre_rotating;
    case 16: return &set.pre_rotate_level;
    case 29: return &set.battery;
    case 30: return &set.avionics;
    case 31: return &set.generator[e];
    case 32: return &set.inverter[e];
    case 33: return &set.fuel_pump[e];
    case 389: return &set.art_stab_on;
    case 446: return &set.clutch_trq_engaged;
    case 447: return &set.igniter[e];
    default: return nullptr;
  }
}

// Rotary selectors with a plain range: field, last position, wraps.
struct rotary {
  int* field;
  int last;
  bool wraps;
};
static bool rotary_of(int code, rotary* r)
{
  switch (code) {
    case 6: *r = {&set.auto_feather_mode, 2, false}; return true;
    case 24: *r = {&nav.HSIsel, 1, true}; return true;
    case 25: *r = {&nav.HSIsel, 2, true}; return true;
    case 26: *r = {&nav.RMIsel, 1, true}; return true;
    case 27: *r = {&nav.RMIsel, 2, true}; return true;
    case 28: *r = {&set.map_ran_sel, 6, false}; return true;
    case 37: case 403: *r = {&set.fd_mode, 2, true}; return true;
    case 369: *r = {&nav.EFIS_1_sel, 2, true}; return true;
    case 370: *r = {&nav.EFIS_2_sel, 2, true}; return true;
    case 398: *r = {&set.fuel_tank_xfr, 3, false}; return true;
    case 415: *r = {&set.map_is_map, 1, false}; return true;
    case 416: *r = {&set.bleed_air_on, 1, false}; return true;
    case 438: *r = {&set.fire_mode, 3, false}; return true;
    default: return false;
  }
}

static int rotary_step(const rotary& r, int step)
{
  const int p = *r.field + step;
  if (!r.wraps) return intlim(p, 0, r.last);
  const int n = r.last + 1;
  return ((p % n) + n) % n;
}

void update_dashbool(int code, int index)
{
  const bool cmd = code >= 0;
  if (cmd) ins_type = code;
  const int c = ins_type;
  const int e = intlim(index, 0, 7);
  const float s = ins_size;
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];

  // A click (or the command) and a selector step (+1 for a command).
  auto clicked = [&](float r) { return cmd || bool_but(0, 0, r, 0); };
  auto step_at = [&](float x, float y) { return cmd ? 1 : (int)roundf(scroll_but(x, y, 12, 1, 1, 0)); };

  if (int* t = toggle_field(c, e)) {
    if (clicked(12)) *t = *t == 0 ? 1 : 0;
    if (!cmd && *t) plot_INS_handle(0, 0, 0);
    return;
  }
  rotary r;
  if (rotary_of(c, &r)) {
    const bool knob_off = c == 369 || c == 370;   // knob beside the centre, off shows dark
    const float kx = knob_off ? 4 : 0, ky = knob_off ? -1 : 0;
    *r.field = rotary_step(r, step_at(kx, ky));
    if (cmd) return;
    if (!knob_off) plot_INS_handle(0, 0, *r.field);
    else if (*r.field > 0) plot_INS_handle(kx * s, ky * s, *r.field - 1);
    return;
  }
  if (c >= 422 && c <= 433) {
    weapon_step(c, step_at(0, 0));
    if (!cmd) plot_INS_handle(0, 0, g_weapon_sel);
    return;
  }
  if (c == 38 || (c >= 393 && c <= 396)) {
    set.fuel_tank_sel = fuel_selector_step(c, intlim(set.fuel_tank_sel, 0, 4), step_at(0, 0));
    if (!cmd) plot_INS_handle(0, 0, set.fuel_tank_sel);
    return;
  }

  switch (c) {
    case 5: {   // autobrake: every click adds one, whichever side
      const int st = step_at(0, 0);
      if (st != 0) set.auto_brake_lvl = (intlim(set.auto_brake_lvl, 0, 3) + 1) % 4;
      if (!cmd) plot_INS_handle(0, 0, set.auto_brake_lvl);
      return;
    }
    case 439: {   // fire rate: the knob works on the index of 1, 2, 5, 10
      static constexpr int kRates[4] = {1, 2, 5, 10};
      int k = 0;
      for (int i = 0; i < 4; i++)
        if (kRates[i] == set.fire_rate) k = i;
      k = intlim(k + step_at(0, 0), 0, 3);
      set.fire_rate = kRates[k];
      if (!cmd) plot_INS_handle(0, 0, k);
      return;
    }
    case 11:
      if (clicked(12)) f.m_jettison = 0;
      if (!cmd && f.m_jettison < 0.1f) plot_INS_handle(0, 0, 0);
      return;
    case 14:
      if (clicked(12)) set.jato_on = f.jato_left > 0.01f ? 1 : 0;
      // Lit once the rockets have burnt some of their time.
      if (!cmd && a.jato_dur - f.jato_left > 0.01f) plot_INS_handle(0, 0, 0);
      return;
    case 17: case 18: {
      const bool hit = clicked(12);
      if (hit) (c == 17 ? f.rud_trim : f.ail_trim) = 0;
      if (!cmd && hit) plot_INS_handle(0, 0, 0);
      return;
    }
    case 19:   // the parking brake answers only a click
      if (cmd) return;
      if (mouse_region(-24, -8, 24, 8, 0)) f.parkbrake = f.parkbrake < 0.1f ? 1 : 0;
      if (f.parkbrake > 0.01f || f.l_brake_add > 0.5f || f.r_brake_add > 0.5f) plot_INS_handle(0, 0, 0);
      return;
    case 20: case 21: {
      const float hx = c == 20 ? 15 : 20, hy = c == 20 ? 30 : 70;
      const bool hit = cmd || mouse_region(-hx, -hy, hx, hy, 0);
      if (hit && a.gear_retract) {
        set.gear_handle = set.gear_handle == 1 ? 0 : 1;
        play_buffer(18, 0, 1, 1);
      }
      if (!cmd && set.gear_handle == 1) plot_INS_handle(0, 0, 0);
      return;
    }
    case 22: case 23: {
      if (cmd || !esys_working()) return;
      const float d = a.gear_deploy[intlim(index, 0, ACF_PARTS - 1)];
      const bool down = set.gear_handle == 1;
      if (down && d > 0.99f) plot_INS_handle(0, 0, 1);
      else if ((down && d <= 0.99f) || (!down && d >= 0.01f)) plot_INS_handle(0, 0, 0);
      else if (bool_but(0, 0, 6, 1)) plot_INS_handle(0, 0, 1);   // press to test
      return;
    }
    case 34: case 35: {
      const int st = cmd ? 1 : (mnw.delay_dragging ? 0 : (int)roundf(scroll_but(0, 0, 12, 1, 1, 0)));
      set.ignition[e] = starter_key_step(intlim(set.ignition[e], 0, 3), st, a.en_type[e]);
      if (!cmd && mnw.delay_dragging && bool_but(0, 0, 12, 1) && esys_working()) set.start_dur[e] = 2 * mnw.prd;
      if (!cmd) plot_INS_handle(0, 0, set.ignition[e] + (set.start_dur[e] > 0.01f ? 1 : 0));
      return;
    }
    case 414:
      if (cmd || bool_but(0, 0, 10, 1)) f.prop_ospeed_test_timeout = mnw.elapsed_time + 2 * mnw.prd;
      return;
    case 417:
      if (cmd || bool_but(4, -1, 12, 0)) set.press_test_timeout = mnw.elapsed_time + 1;
      return;
    default:   // 36 the driver's push starter, 413 the meter switch: nothing here
      return;
  }
}
