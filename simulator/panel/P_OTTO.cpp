// P_OTTO.cpp -- the autopilot panel: engage buttons that send their key
// command, mode lights, the knobs of the four held targets, their drums and
// number displays, and the rounding of the targets once the mouse is up.
#include "P_OTTO.h"

#include <cmath>

#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "P_HEAD_seats.h"
#include "P_SPRITE.h"
#include "P_TAPE.h"
#include "P_UPDATE.h"
#include "P_UTILS.h"

// Key-table entry of the code's engage button, KEY_BACK_COURSE for the
// back-course button, -1 when the code is not an engage button.
enum { KEY_BACK_COURSE = 1000 };
static int engage_key(int c)
{
  // Three consecutive codes share an entry: 245, 246 and 247 give 13, 248 gives 14. The result
  // picks the key in set.key and also the case in mode_lit, so a renumbering must change both.
  if (c >= 242 && c <= 244) return 11;
  if (c >= 441 && c <= 443) return 12;
  if (c >= 245 && c <= 247) return 13;
  if (c >= 248 && c <= 250) return 14;
  if (c >= 399 && c <= 401) return 15;
  if (c >= 251 && c <= 253) return 16;
  if (c >= 254 && c <= 256) return 17;
  if (c >= 257 && c <= 259) return 18;
  if (c >= 260 && c <= 262) return 19;
  if (c >= 266 && c <= 268) return 20;
  if (c >= 269 && c <= 271) return 21;
  // This button has no key-table entry; its marker value must be tested before set.key is indexed,
  // as update_otto does.
  if (c >= 263 && c <= 265) return KEY_BACK_COURSE;
  return -1;
}

// Makes the receiver buttons (entries 20 and 21) light only while heading NAV or the glideslope
// mode is on; the separate lights 280 and 281 show the receiver choice regardless.
static bool nav_mode_on() { return set.mode_hdg == AP_HDG_NAV || set.mode_alt == AP_ALT_GLIDESLOPE; }

// Whether the button or light of key entry k shows lit.
static bool mode_lit(int k)
{
  switch (k) {
    case 11: return set.mode_spd == AP_SPD_THROTTLE;
    case 12: return set.mode_spd == AP_SPD_PITCH;
    case 13: return set.mode_hdg == AP_HDG_SELECT;
    case 14: return set.mode_hdg == AP_HDG_GPS;
    case 15: return set.mode_hdg == AP_HDG_HOLD;
    case 16: return set.mode_hdg == AP_HDG_NAV;
    case 17: return set.mode_alt == AP_ALT_HOLD;
    case 18: return set.mode_alt == AP_ALT_VVI;
    case 19: return set.mode_alt == AP_ALT_GLIDESLOPE;
    case 20: return set.mode_nav12 == AP_NAV1 && nav_mode_on();
    case 21: return set.mode_nav12 == AP_NAV2 && nav_mode_on();
    case KEY_BACK_COURSE: return set.mode_back != 0;
    default: return false;
  }
}

static bool light_lit(int c)
{
  switch (c) {
    case 272: return set.mode_spd == AP_SPD_THROTTLE;
    case 444: return set.mode_spd == AP_SPD_PITCH;
    case 273: return set.mode_hdg == AP_HDG_SELECT;
    case 274: return set.mode_hdg == AP_HDG_GPS;
    case 275: return set.mode_hdg == AP_HDG_NAV;
    case 402: return set.mode_hdg == AP_HDG_HOLD;
    case 276: return set.mode_alt == AP_ALT_HOLD;
    case 277: return set.mode_alt == AP_ALT_VVI;
    case 278: return set.mode_alt == AP_ALT_GLIDESLOPE;
    case 279: return set.mode_back != 0;
    case 280: return set.mode_nav12 == AP_NAV1;
    case 281: return set.mode_nav12 == AP_NAV2;
    default: return false;
  }
}

// Half away from zero to a multiple of q.
static float round_to(float v, float q) { return roundf(v / q) * q; }

void otto_round_targets()
{
  // 247 knots is 49.4 steps of 5 and becomes 245; Mach 0.784 becomes 0.78. A value already rounded
  // stays put, so calling this frame after frame does not make the targets drift.
  set.km_hold = round_to(set.km_hold, set.km_is_mach ? 0.01f : 5);
  nav.hd_sel = round_to(nav.hd_sel, 1);
  set.al_hold = round_to(set.al_hold, 100);
  set.vv_hold = round_to(set.vv_hold, 100);
}

// nav.hd_sel is kept without the magnetic variation, which is added here for display and must not
// be written back.
static float heading_shown() { return fltwrap(nav.hd_sel + mnw.mag_var, 0, 360); }

// The knob of target t (0 speed, 1 heading, 2 altitude, 3 vertical speed)
// at x: its result is added and the target limited.
static void target_knob(int t, float x)
{
  // Each step equals the matching grain in otto_round_targets (5 knots, 0.01 Mach, 1 degree, 100
  // ft); a step below half the grain would be rounded away again.
  auto knob = [x](float step, float rate) { return scroll_but(x, heads::kOttoKnobY, heads::kOttoKnobR, step, rate, 1); };
  switch (t) {
    case 0:
      if (set.km_is_mach) set.km_hold = fltlim(set.km_hold + knob(0.01f, 0.05f), 0, 9.99f);
      else set.km_hold = fltlim(set.km_hold + knob(5, 50), 0, 999);
      return;
    case 1: {
      float h = nav.hd_sel + knob(1, 30);
      // One correction is enough while a call turns the knob by less than a full circle: 359 + 3
      // gives 362, then 2. Exactly 360 stays 360.
      if (h < 0) h += 360;
      if (h > 360) h -= 360;
      nav.hd_sel = h;
      return;
    }
    case 2: set.al_hold = fltlim(set.al_hold + knob(100, 2000), 0, 99900); return;
    default: set.vv_hold = fltlim(set.vv_hold + knob(100, 1000), -9999, 9900); return;
  }
}

// Clicks and knobs come first, then the rounding, then the number or drum, so a display shows the
// value just set.
void update_otto()
{
  if (!esys_working()) return;
  const int c = ins_type;
  const int k = engage_key(c);
  if (k >= 0) {
    if (bool_but(0, 0, 12, 0)) {
      if (k == KEY_BACK_COURSE) set.mode_back = set.mode_back ? 0 : 1;
      else APPLICATION_handlekey(2, set.key[k]);
    }
    if (mode_lit(k)) {
      plot_INS_handle(0, 0, 0);
      plot_INS_handle(0, 0, 1);
    }
  } else if (light_lit(c)) {
    plot_INS_handle(0, 0, 0);
  }
  // Both code groups run in target order, so the subtraction gives 0..3.
  if (c >= 282 && c <= 285) target_knob(c - 282, heads::kOttoSelectorX);
  if (c >= 290 && c <= 293) target_knob(c - 290, heads::kOttoWindowX);

  // Small changes must add up unrounded during a drag; rounding then would swallow those below
  // half a step.
  if (!mnw.now_dragging) otto_round_targets();

  if (c >= 290 && c <= 293) {
    switch (c) {
      case 290:
        if (set.km_is_mach) OGL_number(61, -10, -3, set.km_hold, 3, 2, 0, 113);
        else OGL_number(61, -14, -3, set.km_hold, 4, 0, 0, 113);
        return;
      case 291: OGL_number(61, -8, -3, heading_shown(), 3, 0, 0, 113); return;
      case 292: OGL_number(61, -20, -3, set.al_hold, 5, 0, 0, 113); return;
      default: OGL_number(61, -14, -3, set.vv_hold, 4, 0, 1, 113); return;
    }
  }
  switch (c) {
    case 286:
      // Mach goes to the drums in whole hundredths, 0.78 as 78.
      if (set.km_is_mach) plot_solid_tape_group(1, -4, set.km_hold * 100, 2);
      else plot_solid_tape_group(-15, -4, set.km_hold, 4);
      return;
    // The variation can bring a fraction back after the rounding: 123 + 4.6 gives 127.6, shown as
    // 128.
    case 287: plot_solid_tape_group(-12, -4, roundf(heading_shown()), 3); return;
    case 288: plot_solid_tape_group(-18, -4, set.al_hold, 5); return;
    case 289: plot_solid_tape_group(-13, -4, set.vv_hold, 4); return;
    default: return;
  }
}
