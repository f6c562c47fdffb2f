// KL_HARDWARE_con.cpp -- what the serial console sends: analog axes,
// buttons, engine and switch messages, radio and autopilot knobs, and the
// one-byte switch codes.
#include <cmath>
#include <cstring>

#include "INLINE.h"
#include "KL_HARDWARE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_nav.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"
#include "platform.h"

// A global, so each slot starts null. The calls in this code test their slot first, so a control
// whose slot is unfilled does nothing.
HW_host_struct HW_host;

// Defined with the port in KL_HARDWARE.cpp.
int hardware_serial_handle();
void console_input_reset();

namespace {

// Channels 0..5 are levers looked up in the drives table; 6, 7 and 8 are roll, pitch and heading.
enum { ANALOG_CHANNELS = 9 };

// Running calibration of the nine analog channels; it only ever widens.
float dat_min[ANALOG_CHANNELS], dat_max[ANALOG_CHANNELS];
// Set by codes 0xD0 and 0xD1, cleared by 0xC0 and 0xC1. CON_1_channel sends the trim key, so a
// repeat moves on only as bytes are decoded while mnw.puff10 is set.
int trimming_dn, trimming_up;      // a trim repeat is on
// Both times start far in the past, so the first code passes its interval test.
float prev_press_time = -1e9f;     // s, last pause code
float toggle_time = -1e9f;         // s, last parking-brake toggle
// Autopilot buttons held: altitude hold, heading select, NAV, glide slope,
// back course.
int ap_button[5];

// Bytes taken from the port in one frame at most: a device that never stops
// sending cannot hold the frame up.
constexpr int READ_LIMIT = 4096;

// Key command numbers the console sends (the user's key table).
enum {
  // Each number is an index into set.key, which hardware_key turns into the user's own key, so
  // reordering that table would change what the console does.
  KEY_PAUSE = 0,
  KEY_AP_OFF = 10,
  KEY_HDG_SELECT = 13,
  KEY_ALT_HOLD = 17,
  KEY_HDG_GPS = 18,
  KEY_GLIDESLOPE = 19,
  KEY_NAV = 20,
  KEY_FLAPS_UP = 62,
  KEY_FLAPS_DOWN = 63,
  KEY_TRIM_DOWN = 72,
  KEY_TRIM_UP = 73,
};
enum { DASH_GEAR = 20, MENU_FAIL_1 = 317, MENU_FAIL_2 = 318, MENU_MAP = 402 };

void key(int n) { hardware_key(n); }

// A nonzero eq_consoleII_fun hides eq_consoleII_app even when it is out of range: 12 there gives
// type 0, not the other setting. The output side in KL_HARDWARE.cpp picks the type by the same
// rule, so the two must stay alike.
int console_type()
{
  const int t = mnw.eq_consoleII_fun ? mnw.eq_consoleII_fun : mnw.eq_consoleII_app;
  return t > 0 && t < CON_TYPES ? t : 0;
}

bool panel2() { return mnw.eq_con_console2 != 0; }
// An empty hook counts as a live bus, so starters still work without it.
bool bus_live() { return !KL_host.esys_working || KL_host.esys_working(); }

// ---------------------------------------------------------------------------
// Analog channels and what they drive
// ---------------------------------------------------------------------------

// Channel of an address byte, -1 for none.
int channel_of(int a)
{
  // The position in this list is the channel number, so the order is tied to the columns of drives
  // and to the yoke tests in analog. For example, 0x84 is channel 2 and 0x80 is channel 6.
  static const int addr[ANALOG_CHANNELS] = {0x85, 0x89, 0x84, 0x88, 0x83, 0x87, 0x80, 0x81, 0x82};
  for (int c = 0; c < ANALOG_CHANNELS; c++)
    if (addr[c] == a) return c;
  return -1;
}

// L_NONE must stay first: the empty entries of drives are zero-filled and rely on zero meaning
// that the channel drives nothing.
enum Lever { L_NONE, L_THR_FWD, L_PROP, L_MIXT, L_HEAT, L_POWER, L_SBRK, L_THR_REV, L_REV_SEL };
struct Drive {
  Lever what;
  int engine;
};
// Console types 1..10, channels 0..5.
const Drive drives[11][6] = {
    {},
    /* 1 */ {{L_THR_FWD, 0}, {}, {}, {}, {L_MIXT, 0}, {}},
    /* 2 */ {{L_THR_FWD, 0}, {}, {L_PROP, 0}, {}, {L_MIXT, 0}, {}},
    /* 3 */ {{L_HEAT, 0}, {}, {L_THR_FWD, 0}, {}, {L_MIXT, 0}, {}},
    /* 4 */ {{}, {}, {L_PROP, 0}, {L_PROP, 1}, {L_MIXT, 0}, {L_MIXT, 1}},
    /* 5 */ {{L_POWER, 0}, {L_POWER, 1}, {L_PROP, 0}, {L_PROP, 1}, {L_MIXT, 0}, {L_MIXT, 1}},
    /* 6 */ {{L_PROP, 0}, {L_PROP, 1}, {}, {}, {L_MIXT, 0}, {L_MIXT, 1}},
    /* 7 */ {{L_PROP, 0}, {L_PROP, 1}, {L_POWER, 0}, {L_POWER, 1}, {L_MIXT, 0}, {L_MIXT, 1}},
    /* 8 */ {{L_SBRK, 0}, {}, {L_THR_REV, 0}, {L_THR_REV, 1}, {}, {L_REV_SEL, 0}},
    /* 9 */ {{L_SBRK, 0}, {L_THR_REV, 0}, {L_THR_REV, 1}, {L_THR_REV, 2}, {}, {L_REV_SEL, 0}},
    /* 10 */ {{L_SBRK, 0}, {L_THR_REV, 0}, {L_THR_REV, 1}, {L_THR_REV, 2}, {L_THR_REV, 3}, {L_REV_SEL, 0}},
};

// Expects t in 0..1, as analog limits it, and writes straight into the user's aircraft.
void drive(const Drive& d, float t)
{
  flit_struct& f = flt[0];
  const acft_struct& p = pln[0];
  const int e = d.engine;
  switch (d.what) {
    case L_NONE: break;
    case L_THR_FWD: f.ENGN_thro[e] = t * p.throtmax_FWD; break;
    // The full-scale value follows the engine's present mode, so the same lever position gives a
    // different throttle once L_REV_SEL has put the engine in mode 3.
    case L_THR_REV:
      f.ENGN_thro[e] = t * (f.ENGN_propmode[e] == 3 ? p.throtmax_REV : p.throtmax_FWD);
      break;
    // Travel is spread between the two RSC limits: t = 0 gives mingreen, t = 1 gives redline, so
    // the lever cannot ask for less than mingreen.
    case L_PROP: f.ENGN_prop[e] = p.RSC_mingreen_prp + t * (p.RSC_redline_prp - p.RSC_mingreen_prp); break;
    case L_MIXT: f.ENGN_mixt[e] = t; break;
    case L_HEAT: f.ENGN_heat[e] = 1 - t; break;
    case L_POWER:
      if (HW_host.set_thro_prop) HW_host.set_thro_prop(t, e, 1);
      break;
    case L_SBRK: f.sbrkrqst = 1 - t; break;
    case L_REV_SEL:
      // One lever switches all engines: below half travel selects mode 3, otherwise mode 1. An
      // engine whose reverser has failed keeps the mode it had.
      for (int k = 0; k < ACF_ENGINES; k++)
        if (f.fail_stat[FAIL_REVERSER0 + k] != FAIL_FAILED) f.ENGN_propmode[k] = t < 0.5f ? 3 : 1;
      break;
  }
}

// Widens the channel's range with this reading before scaling by it, so x always lies within
// lo..hi. The first reading after a reset makes lo equal hi, and a neutral value is used instead
// of dividing by zero.
void analog(int ch, int v)
{
  const float x = (float)v;
  dat_min[ch] = fminf(dat_min[ch], x);
  dat_max[ch] = fmaxf(dat_max[ch], x);
  const float lo = dat_min[ch], hi = dat_max[ch];
  if (ch >= 6) {
    // Maps the range seen so far to -1..1: with 20 and 120 as extremes, a reading of 70 gives 2 *
    // 50 / 100 - 1 = 0.
    const float t = lo == hi ? 0 : fltlim(2 * (x - lo) / (hi - lo) - 1, -1, 1);
    if (ch == 6) mnw.YK_roll = JOY_curve(t, 1);
    if (ch == 7) mnw.YK_ptch = JOY_curve(t, 0);
    if (ch == 8) mnw.YK_hdng = JOY_curve(t, 2);
    return;
  }
  // Levers run backwards: the lowest reading gives 1. With quorvane set the scale is fixed, 0
  // giving 1 and 127 or more giving 0; otherwise it is the range seen, so 35 within 10..110 gives
  // 0.75.
  float t;
  if (mnw.quorvane) t = fltlim((127 - x) / 127, 0, 1);
  else t = lo == hi ? 0.5f : fltlim((hi - x) / (hi - lo), 0, 1);
  const int type = console_type();
  // Yoke channels have returned by now, so ch is 0..5 and fits the six columns; the type test
  // keeps the row within the table.
  if (type >= 1 && type <= 10) drive(drives[type][ch], t);
}

// ---------------------------------------------------------------------------
// Engine and switch messages
// ---------------------------------------------------------------------------

void starter(int e)
{
  // On a dead bus the message is dropped, not kept for later. Engine kinds 0 and 1 get a start_dur
  // of 1, the others 10.
  if (!bus_live()) return;
  const int kind = pln[0].en_type[e];
  set.start_dur[e] = (kind == 0 || kind == 1) ? 1.0f : 10.0f;
}

// Works in two passes: the first switch serves every console that reaches it, the second only
// those with eq_con_console2 set. CON_2_channel does not call this for the joystick type.
void engine_message(int a, int v)
{
  flit_struct& f = flt[0];
  switch (a) {
    case 0x90:
      if (v == 1) key(KEY_FLAPS_UP);
      if (v == 2) key(KEY_FLAPS_DOWN);
      break;
    case 0x94:
      if (v == 4 && HW_host.update_xpndr) HW_host.update_xpndr(1);
      break;
    case 0x92:
      if (v == 1 || v == 0x15) starter(0);
      if (v == 2 || v == 0x19) starter(1);
      if (v == 0x26) starter(2);
      if (v == 0x29) starter(3);
      if (v == 0x14) set.ignition[0] = 0;
      if (v == 0x11) set.ignition[1] = 0;
      if (v == 0x24) set.ignition[2] = 0;
      if (v == 0x21) set.ignition[3] = 0;
      break;
    default: break;
  }
  if (!panel2()) return;
  // Switch positions are not in the simulator's order: position 2 selects tank 4 and position 3
  // tank 2, while magneto positions 1 and 2 change places. The range tests below guard these
  // lookups.
  static const int tanks[4] = {0, 1, 4, 2};
  static const int mags[4] = {0, 2, 1, 3};
  switch (a) {
    case 0x9A: f.lan_lite = v >= 4; break;
    case 0x91:
    case 0x96:
      if (v == 1 || v == 2) f.ENGN_cowl[a == 0x91 ? 0 : 1] = (float)(v - 1);
      break;
    case 0x93:
    case 0x97:
      if (v >= 0 && v < 4) set.fuel_tank_sel = tanks[v];
      break;
    case 0x98:
    case 0x99:
      if (v >= 0 && v < 4) set.ignition[a == 0x98 ? 0 : 1] = mags[v];
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Radio, autopilot and instrument knobs
// ---------------------------------------------------------------------------

float wrap360(float x) { return wrap360_below_any(x); }

// Rounded to a multiple of 100, halves away from zero.
float hundreds(float x) { return 100.0f * (float)intround(x / 100.0f); }

// Units 0..3 share one layout and return early; the other units each give v their own meaning.
// Values that match nothing are ignored.
void radio_message(int unit, int v, bool first_dir)
{
  // first_dir: the 0xF* half (knob one way, button pressed); else 0xE*.
  const int up = first_dir ? -1 : 1;
  if (unit <= 3) {
    const bool com = unit == 0 || unit == 2;
    // Even units are COM and odd ones NAV, so unit 3 is NAV with r = 1, the second set.
    const int r = unit / 2;   // 0 COM1 / NAV1, 1 COM2 / NAV2
    int* act = com ? &nav.Cfreq[r] : &nav.Nfreq[r];
    int* stb = com ? &nav.CfreqSTDBY[r] : &nav.NfreqSTDBY[r];
    void (*inc)(int*, int, int) = com ? HW_host.COMinc : HW_host.NAVinc;
    static const int heard[4] = {10, 0, 11, 1};
    if (v == 0 || v == 2) nav.audio_out = heard[unit];
    // Only the press half swaps; acting on the release as well would undo the exchange at once.
    if (v == 1 && first_dir) {
      const int t = *act;
      *act = *stb;
      *stb = t;
    }
    if (v == 3 && inc) inc(stb, up, 1);
    if (v == 4 && inc) inc(stb, 5 * up, 2);
    return;
  }
  switch (unit) {
    case 4:   // DME
      if (first_dir && v == 8) nav.DMEgst = 0;
      if (first_dir && v == 1) nav.DMEgst = 1;
      if (v == 3 && HW_host.NAVinc) HW_host.NAVinc(&nav.Nfreq[5], up, 1);
      if (v == 4 && HW_host.NAVinc) HW_host.NAVinc(&nav.Nfreq[5], 5 * up, 2);
      if (first_dir && v == 5) nav.DMEsel = 0;
      if (first_dir && v == 6) nav.DMEsel = 1;
      if (first_dir && v == 0) nav.DMEsel = 5;
      if (v == 9) nav.RMIsel = first_dir ? 1 : 0;
      break;
    case 5:   // ADF
      if (v == 1 && first_dir) {
        const int t = nav.Nfreq[2];
        nav.Nfreq[2] = nav.NfreqSTDBY[2];
        nav.NfreqSTDBY[2] = t;
      }
      if (v == 3 || v == 4) {
        // Coarse steps are 20 and fine steps 1, wrapping within 0..999. The added 1000 is needed
        // because % keeps the sign: standby 5 less 20 is -15, which becomes 985.
        const int step = (v == 3 ? 20 : 1) * up;
        nav.NfreqSTDBY[2] = ((nav.NfreqSTDBY[2] + step) % 1000 + 1000) % 1000;
      }
      break;
    case 6: {   // autopilot
      if (first_dir && v == 0) key(KEY_AP_OFF);
      if (first_dir && v == 3) set.fd_mode = ((set.fd_mode + 1) % 3 + 3) % 3;
      if (v >= 4 && v <= 8) {
        // The latch lets a press act once, however often the console repeats it, until the release
        // half clears it. The value 8 has no key and flips mode_back directly.
        int& held = ap_button[v - 4];
        if (!first_dir) {
          held = 0;
        } else if (!held) {
          static const int keys[4] = {KEY_ALT_HOLD, KEY_HDG_SELECT, KEY_NAV, KEY_GLIDESLOPE};
          if (v < 8) key(keys[v - 4]);
          else set.mode_back = !set.mode_back;
          held = 1;
        }
      }
      break;
    }
    case 7:   // transponder
      if (first_dir && (v == 4 || v == 9) && HW_host.update_xpndr) HW_host.update_xpndr(1);
      // Values 5..8 become digits 1..4, the range XPNinc expects.
      if (v >= 5 && v <= 8 && HW_host.XPNinc) HW_host.XPNinc(&nav.transponder, up, v - 4);
      break;
    case 8: {   // knobs: the low half of v names the knob, 0x10 the large step
      const int knob = v & 0x0F;
      const bool big = (v & 0xF0) == 0x10;
      // Rejects values of 0x20 and above and knobs past 5. For example, 0x13 is knob 3 with the
      // large step, while 0x06 does nothing.
      if ((v & 0xE0) != 0 || knob > 5) break;
      const float deg = (float)(up * (big ? 3 : 1));
      switch (knob) {
        case 0:
          // The sign is opposite to the other knobs: the first direction raises the card or the
          // bug. Without a has_nav[2] receiver the knob moves the radar altimeter bug, held within
          // 0..2500.
          if (pln[0].has_nav[2]) nav.card[2] = wrap360(nav.card[2] - deg);
          else nav.radalt_bug = fltlim(nav.radalt_bug - (float)(up * (big ? 100 : 10)), 0, 2500);
          break;
        case 1: nav.OBS[0] = wrap360(nav.OBS[0] + deg); break;
        case 2: nav.hd_sel = wrap360(nav.hd_sel + deg); break;
        case 3: nav.sea_press_HG = fltlim(nav.sea_press_HG + up * (big ? 0.01f : 0.005f), 0, 35); break;
        case 4: {
          // With HSIsel at 2, knobs 4 and 5 both turn OBS[4], the course that GPS value 7 loads;
          // otherwise each turns its own OBS.
          float& obs = nav.OBS[nav.HSIsel == 2 ? 4 : 0];
          obs = wrap360(obs + deg);
          break;
        }
        case 5: {
          float& obs = nav.OBS[nav.HSIsel == 2 ? 4 : 1];
          obs = wrap360(obs + deg);
          break;
        }
        default: break;
      }
      break;
    }
    case 9:   // GPS
      if (first_dir && v == 7) nav.OBS[4] = nav.gps_crnt_course;
      if (v >= 10 && v <= 12 && HW_host.update_GPS) {
        // Steps for values 10, 11 and 12; the other direction sends the same steps with the sign
        // reversed.
        static const int steps[3] = {3, -2, -1};
        HW_host.update_GPS(first_dir ? steps[v - 10] : -steps[v - 10]);
      }
      if (first_dir && v == 13) key(KEY_HDG_GPS);
      if (first_dir && v == 14) key(KEY_ALT_HOLD);
      // Steps first, then rounds, so an odd value lands on a hundred: 4530 stepped up is 4630,
      // which becomes 4600.
      if (v == 15) set.al_hold = hundreds(set.al_hold + 100.0f * up);
      if (v == 16) set.vv_hold = hundreds(set.vv_hold + 100.0f * up);
      break;
    default: break;
  }
}

}  // namespace

// ===========================================================================
// Decoders
// ===========================================================================

void hardware_key(int n)
{
  if (n < 0 || n >= COMMAND_KEYS) return;
  // The cast keeps key codes above 127 positive; a zero entry sends nothing.
  const int k = (unsigned char)set.key[n];
  if (k) APPLICATION_handlekey(2, k);
}

void console_input_reset()
{
  // The range starts inside out, so the first reading becomes both minimum and maximum.
  for (int c = 0; c < ANALOG_CHANNELS; c++) {
    dat_min[c] = 9999;
    dat_max[c] = -9999;
  }
  trimming_dn = trimming_up = 0;
  prev_press_time = toggle_time = -1e9f;
  for (int& b : ap_button) b = 0;
}

namespace {
// Runs the reset during static initialisation. Otherwise the ranges would start as 0..0 and zero
// would count as a reading already seen, until the first console_reset.
struct ResetAtStart {
  ResetAtStart() { console_input_reset(); }
} reset_at_start;
}  // namespace

void CON_2_channel(int a, int v)
{
  a &= 0xFF;
  v &= 0xFF;
  if (console_type() != CON_TYPE_JOYSTICK) {
    if (a == 0x9B) {
      // The index is the button slot and the entry its code, so value 2 presses slot 3. Codes not
      // listed press nothing.
      static const int codes[CON_BUTTON_SLOTS] = {10, 12, 11, 2, 0, 3, 1, 5, 7};
      for (int s = 0; s < CON_BUTTON_SLOTS; s++)
        if (codes[s] == v) mnw.n_button_pressed[s] = 1;
    }
    const int ch = channel_of(a);
    // A refused reading must not reach analog, where it would widen the calibration for good.
    // Channel 8 counts only with eq_ped_wibrk set, which UTIL_console_read refreshes before
    // decoding.
    const bool taken = ch >= 0 && !(ch == 4 && v == 0x7B) && !(ch == 8 && !mnw.eq_ped_wibrk);
    if (taken) analog(ch, v);
    if (mnw.eq_con_pedals && (a == 0x86 || a == 0x8A)) {
      // The slope overshoots both ends, leaving a margin there: readings up to 14 give full brake,
      // 64 gives 0.5, and 114 or more gives none.
      const float b = fltlim(1.15f - 1.3f * (float)v / 128, 0, 1);
      (a == 0x86 ? flt[0].l_brake_add : flt[0].r_brake_add) = b;
    }
    engine_message(a, v);
  }
  // The high half of the address gives the direction and the low half the unit: 0xF5 is unit 5,
  // first direction. This runs for the joystick type too.
  const int dir = a >> 4;
  if (dir == 0xF || dir == 0xE) radio_message(a & 0x0F, v, dir == 0xF);
}

void CON_1_channel(int b)
{
  b &= 0xFF;
  if (b == 0xD0) trimming_dn = 1;
  if (b == 0xC0) trimming_dn = 0;
  if (b == 0xD1) trimming_up = 1;
  if (b == 0xC1) trimming_up = 0;
  if (mnw.puff10) {
    if (trimming_dn) key(KEY_TRIM_DOWN);
    if (trimming_up) key(KEY_TRIM_UP);
  }
  if (JOY_host.update_dashbool) {
    // Each code acts only in one state of the handle, so a code that finds it in the other state
    // makes no call.
    if (b == 0xD2 && set.gear_handle) JOY_host.update_dashbool(DASH_GEAR, 0);
    if (b == 0xC2 && !set.gear_handle) JOY_host.update_dashbool(DASH_GEAR, 0);
  }
  if (!panel2()) return;
  flit_struct& f = flt[0];
  switch (b) {
    case 0xB0:
      if (JOY_host.update_timer) JOY_host.update_timer(0, 1);
      break;
    case 0xB1:
      if (JOY_host.update_timer) JOY_host.update_timer(1, 0);
      break;
    case 0xB2: APPLICATION_handlemenu(MENU_FAIL_1); break;
    case 0xB3:
      mnw.map_type = MENU_MAP;
      APPLICATION_handlemenu(MENU_MAP);
      break;
    case 0xB4: APPLICATION_handlemenu(MENU_FAIL_2); break;
    case 0xB5:
      // The time is renewed by every code, accepted or not, so a stream of codes no more than 0.1
      // s apart counts as one press.
      if (mnw.elapsed_time - prev_press_time > 0.1f) key(KEY_PAUSE);
      prev_press_time = mnw.elapsed_time;
      break;
    case 0xD4:
    case 0xC4:
      for (float& h : f.ENGN_heat) h = b == 0xD4 ? 1.0f : 0.0f;
      break;
    case 0xD5:
      // Here the time is renewed only by an accepted toggle, so codes that keep coming flip the
      // brake again once more than 0.5 s has passed.
      if (mnw.elapsed_time - toggle_time > 0.5f) {
        f.parkbrake = f.parkbrake > 0.5f ? 0.0f : 1.0f;
        toggle_time = mnw.elapsed_time;
      }
      break;
    case 0xD6: set.fuel_pump[0] = 1; break;
    case 0xC6: set.fuel_pump[0] = 0; break;
    case 0xD7: set.pitot_heat_on = 1; break;
    case 0xC7: set.pitot_heat_on = 0; break;
    case 0xD9: set.fuel_pump[1] = 1; break;
    case 0xC9: set.fuel_pump[1] = 0; break;
    case 0xDB: set.battery = 1; break;
    case 0xCB: set.battery = 0; break;
    case 0xDC: set.avionics = 1; break;
    case 0xCC: set.avionics = 0; break;
    case 0xDD:
    // Both codes share the line: the comparison yields 1 for 0xDD and 0 for 0xCD, and the inverter
    // and generator move together.
    case 0xCD: set.inverter[0] = set.generator[0] = b == 0xDD; break;
    case 0xDE:
    case 0xCE: set.inverter[1] = set.generator[1] = b == 0xDE; break;
    default: break;
  }
}

void UTIL_console_read()
{
  const int fd = hardware_serial_handle();
  if (fd < 0) return;
  unsigned char ring[CON_RING];
  int w = 0, n = 0;
  unsigned char b;
  // Empties the port before decoding anything, stopping at the limit; older bytes are overwritten
  // as the ring comes round.
  while (n < READ_LIMIT && plat_serial_read_byte(fd, &b) == 1) {
    ring[w] = b;
    w = (w + 1) % CON_RING;
    n++;
  }
  mnw.eq_ped_nobrk = 0;
  // Must precede the decoding below, since CON_2_channel reads this flag to decide whether channel
  // 8 counts.
  mnw.eq_ped_wibrk = mnw.eq_con_pedals;
  // Past a full ring only the last CON_RING bytes are there, oldest at the
  // write index.
  const int m = n < CON_RING ? n : CON_RING;
  // After 450 bytes w is 50, the oldest of the 200 kept, so copying starts there; with fewer than
  // 200 the oldest is at 0.
  const int first = n < CON_RING ? 0 : w;
  unsigned char in[CON_RING];
  for (int k = 0; k < m; k++) in[k] = ring[(first + k) % CON_RING];
  // Message boundaries are not marked, so each byte is tried both as the start of a pair and as a
  // one-byte code. Bytes 0x92 0x01 give one pair and two single codes. The last byte has no
  // partner and is tried only alone.
  for (int k = 0; k < m; k++) {
    if (k + 1 < m) CON_2_channel(in[k], in[k + 1]);
    CON_1_channel(in[k]);
  }
}
