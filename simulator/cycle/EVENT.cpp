// EVENT.cpp -- the simulator's keyboard commands: Control keys, special keys,
// the 94 bound key commands and the function keys.
#include "EVENT.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "DO_ATC.h"
#include "DO_MAPS.h"
#include "INLINE.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PROPEL.h"
#include "P_UPDATE.h"

// Turns key events into changes of the shared simulator state (set, flt, nav, con, msc, mnw, atc).
// sim_handlekey routes each event by its modifier to control_key, special_key or plain_key;
// plain_key deals with pause, map, space and Enter, and on the flight screen passes the character
// on to key_commands, which compares it with the bindings in set.key. function_key is a separate
// entry for the engine levers. Menu and view changes go through APPLICATION_handlemenu. Stepped
// adjustments share one press time, so a quick press after a different adjustment also counts as a
// repeat.
float view_key_time = 0;

namespace {

// Starts far in the past so that the first press takes the slow step.
float last_time = -1e9f;  // the last press of a repeating adjustment

enum {
  KEY_TAB = 12288, KEY_UP = 32256, KEY_LEFT = 31488, KEY_DOWN = 32000, KEY_RIGHT = 31744,
  KEY_S_UP = 50000, KEY_S_LEFT = 50001, KEY_S_DOWN = 50002, KEY_S_RIGHT = 50003,
  KEY_PAD1 = 21248, KEY_PAD2 = 21504, KEY_PAD3 = 21760, KEY_PAD4 = 22016, KEY_PAD5 = 22272,
  KEY_PAD6 = 22528, KEY_PAD8 = 23296,
};

// The engine count is tested first, so a number past the last engine never indexes fail_stat.
inline bool engine_working(int e)
{
  return e < pln[0].num_engines && flt[0].fail_stat[FAIL_PROP0 + e] != FAIL_FAILED;
}

// A press within 0.1 s of the last one is a repeat and takes the fast step.
float repeat_step(float slow, float fast)
{
  const float now = mnw.elapsed_time;
  const bool repeat = now - last_time < 0.1f;
  last_time = now;
  return repeat ? fast : slow;
}

// Heading and course steps: below 0 adds 360, above 360 subtracts it
// (exactly 360 stays).
void step_heading(float& h, float sign)
{
  // From 360 a slow step up gives 361, then 1; from 0 a slow step down gives -1, then 359. One
  // correction is enough only while the step is less than a full turn.
  h += sign * repeat_step(1.0f, 30 * mnw.prd);
  if (h < 0) h += 360;
  if (h > 360) h -= 360;
}

// dir is written only for an arrow, so the caller sets it beforehand; shifted is written on every
// call. The order 0 up, 1 down, 2 left, 3 right is also what manage_map receives.
bool is_arrow(int code, int& dir, bool& shifted)
{
  shifted = false;
  switch (code) {
    case KEY_UP: dir = 0; return true;
    case KEY_DOWN: dir = 1; return true;
    case KEY_LEFT: dir = 2; return true;
    case KEY_RIGHT: dir = 3; return true;
    case KEY_S_UP: dir = 0; shifted = true; return true;
    case KEY_S_DOWN: dir = 1; shifted = true; return true;
    case KEY_S_LEFT: dir = 2; shifted = true; return true;
    case KEY_S_RIGHT: dir = 3; shifted = true; return true;
    default: return false;
  }
}

// Case matters here: 'U' is an ignition key, 'u' a gear key. The three strings run in parallel, so
// Q, A and Z all act on index 0, and ',' on index 7.
void control_key(int c)
{
  static const char ign_dn[] = "QWERTYUI", ign_up[] = "ASDFGHJK", pump[] = "ZXCVBNM,";
  if (c >= '1' && c <= '8' && esys_working()) set.start_dur[c - '1'] = 0.2f;
  for (int e = 0; e < 8; e++) {
    if (c == ign_dn[e]) set.ignition[e] = std::clamp(set.ignition[e] - 1, 0, 3);
    if (c == ign_up[e]) set.ignition[e] = std::clamp(set.ignition[e] + 1, 0, 3);
    if (c == pump[e]) set.fuel_pump[e] = !set.fuel_pump[e];
  }
  if (c == 'O') set.battery = !set.battery;
  if (c == 'P') set.avionics = !set.avionics;
  if (c == 'L')
    for (int e = 0; e < 8; e++) set.generator[e] = !set.generator[e];
  // Both keys make the same call as key command 5. The gear_handle test is what gives each a
  // direction: u acts only while the handle is not 0, d only while it is 0.
  if (c == 'u' && set.gear_handle != 0) update_dashbool(20, 0);
  if (c == 'd' && set.gear_handle == 0) update_dashbool(20, 0);
  if (c == '/') APPLICATION_handlemenu(706);
  if (c == '.') APPLICATION_handlemenu(709);
  if (c == '9') APPLICATION_handlemenu(731);
  if (c == '0') APPLICATION_handlemenu(732);
  if (c == 'q') APPLICATION_handlemenu(611);
  if (c == 'e') APPLICATION_handlemenu(612);
}

// The blocks below are independent, so one arrow can act several times: in view 620 with the ATC
// menu up, an unshifted arrow moves the spot, turns the orbit camera and moves the menu selection.
void special_key(int code)
{
  const bool flying = mnw.top_win == 0;
  const float prd = mnw.prd;
  if (code == KEY_TAB) {
    msc.show_text_disp = !msc.show_text_disp;
    msc.show_checklist = !msc.show_checklist;
  }
  if (flying) {
    switch (code) {
      case KEY_PAD5: mnw.YK_roll = mnw.YK_hdng = 0; break;
      case KEY_PAD2: mnw.YK_ptch = fltlim(mnw.YK_ptch + 0.05f, -1, 1); break;
      case KEY_PAD8: mnw.YK_ptch = fltlim(mnw.YK_ptch - 0.05f, -1, 1); break;
      case KEY_PAD4: mnw.YK_roll = fltlim(mnw.YK_roll - 0.05f, -1, 1); break;
      case KEY_PAD6: mnw.YK_roll = fltlim(mnw.YK_roll + 0.05f, -1, 1); break;
      case KEY_PAD1: mnw.YK_hdng = fltlim(mnw.YK_hdng - 0.05f, -1, 1); break;
      case KEY_PAD3: mnw.YK_hdng = fltlim(mnw.YK_hdng + 0.05f, -1, 1); break;
      default: break;
    }
  }
  int dir = -1;
  bool shifted = false;
  const bool arrow = is_arrow(code, dir, shifted);
  if ((mnw.top_win == 1 || mnw.top_win == 28) && arrow && !shifted) manage_map(dir);
  if (flying && con.view_type == 620 && arrow && !shifted) {
    // A step is 50 along the view direction for each event, not scaled by prd. Looking level with
    // psi 0, up takes 50 from spot_z; with the view tilted, part of the step goes into spot_y
    // instead.
    const float ct = con.cos_view_the, st = con.sin_view_the;
    const float cp = con.cos_view_psi, sp = con.sin_view_psi;
    if (dir == 2) { con.spot_x -= 50 * ct * cp; con.spot_z -= 50 * ct * sp; }
    if (dir == 3) { con.spot_x += 50 * ct * cp; con.spot_z += 50 * ct * sp; }
    if (dir == 0) { con.spot_x += 50 * ct * sp; con.spot_z -= 50 * ct * cp; con.spot_y += 50 * st; }
    if (dir == 1) { con.spot_x -= 50 * ct * sp; con.spot_z += 50 * ct * cp; con.spot_y -= 50 * st; }
  }
  if (flying && con.view_type == 615 && arrow) {
    const float k = (shifted ? 8 : 2) * prd;
    const float cp = con.cos_view_psi, sp = con.sin_view_psi;
    if (dir == 0) { con.view_xyz[0] += k * sp; con.view_xyz[2] -= k * cp; }
    if (dir == 1) { con.view_xyz[0] -= k * sp; con.view_xyz[2] += k * cp; }
    if (dir == 2) { con.view_xyz[0] -= k * cp; con.view_xyz[2] -= k * sp; }
    if (dir == 3) { con.view_xyz[0] += k * cp; con.view_xyz[2] += k * sp; }
  }
  if (flying || mnw.top_win == 26 || mnw.top_win == 2) {
    // The orbit turns more slowly the farther out the camera is. A converted distance of 0 gives
    // 0.5, 1 gives 0.5 - 0.45 * 0.55 = 0.25, and from about 3.3 on it stays at 0.05. The inner
    // maximum keeps the root's argument from going negative. Shift multiplies after the limit, so
    // it can reach 5 in flight and 10 in the other windows.
    float rate = 0.5f - 0.45f * sqrtf(fmaxf(0.3f * con.circ_dist * con.mtrstonm, 0));
    rate = fltlim(rate, 0.05f, 0.5f);
    if (!flying) rate = 1;
    if (shifted) rate *= 10;
    const float pi = 3.14159265f;
    // The limit of 0.45 pi is 81 degrees, which stops the camera short of straight above or below.
    if (arrow && dir == 0) con.circ_the_rad = fltlim(con.circ_the_rad + rate * prd, -0.45f * pi, 0.45f * pi);
    if (arrow && dir == 1) con.circ_the_rad = fltlim(con.circ_the_rad - rate * prd, -0.45f * pi, 0.45f * pi);
    if (arrow && (dir == 2 || dir == 3)) {
      con.circ_psi_rad += (dir == 2 ? 1 : -1) * rate * prd;
      if (con.circ_psi_rad < 0) con.circ_psi_rad += 2 * pi;
      if (con.circ_psi_rad > 2 * pi) con.circ_psi_rad -= 2 * pi;
    }
    // The terrain view holds the user's camera for a while after this.
    view_key_time = mnw.elapsed_time;
  }
  if (flying && atc.menu_up && arrow && !shifted) {
    if (dir == 0) atc.sel_j--;
    if (dir == 1) atc.sel_j++;
    if (dir == 2) atc.sel_i--;
    if (dir == 3) atc.sel_i++;
  }
}

// Flap commands 62 (up) and 63 (down): to the neighbouring detent of the
// one nearest the request.
void flap_detent(int step)
{
  const acft_struct& a = pln[0];
  const int D = std::clamp(a.flap_detents, 0, ACF_FLAP_DETENTS - 1);
  const float span = a.flap_dn[D] - a.flap_dn[0];
  // Maps a detent's angle to the 0..1 scale of flaprqst. Angles 0, 10, 20, 40 give 0, 0.25, 0.5,
  // 1. Equal first and last angles would divide by zero, so every detent then counts as 0.5.
  auto x = [&](int c) { return span != 0 ? (a.flap_dn[c] - a.flap_dn[0]) / span : 0.5f; };
  int cur = 0;
  float best = 9.9f;
  for (int c = 0; c <= D; c++) {
    const float d = fabsf(x(c) - flt[0].flaprqst);
    // A tie keeps the lower detent. With the angles above, a request of 0.3 is nearest to 0.25, so
    // a step up asks for 0.5.
    if (d < best) {
      best = d;
      cur = c;
    }
  }
  flt[0].flaprqst = x(std::clamp(cur + step, 0, D));
}

// Choosing the active mode again switches it off. entered tells the caller whether the mode has
// just come on, which is when the hold targets are taken from the present flight.
void toggle_mode(int& m, int mode, bool& entered)
{
  entered = m != mode;
  m = entered ? mode : AP_OFF;
}

// An unbound command (character 0, as when the keys file was not read)
// matches no press, so a pressed 0 never runs every command at once.
bool key_is(int c, int i) { return set.key[i] != 0 && c == set.key[i]; }

// These are separate tests, not an else chain: a character bound to two commands runs both, in the
// order below, and the later one sees what the earlier one changed. Commands 0, 89 and 90 are
// handled in plain_key.
void key_commands(int c)
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  bool entered = false;

  if (key_is(c, 1))
    for (int e = 0; e < a.num_engines && e < ACF_ENGINES; e++) {
      if (f.fail_stat[FAIL_REVERSER0 + e] == FAIL_FAILED || !a.revthrust_eq[e]) continue;
      f.ENGN_propmode[e] = f.ENGN_propmode[e] == PROPMODE_REVERSE ? PROPMODE_NORMAL : PROPMODE_REVERSE;
      set_thro(e, 0.01f);   // held within the new mode's travel
    }
  if (key_is(c, 6)) update_xpndr(1);
  if (key_is(c, 2)) update_dashbool(11, 0);
  // Either brake command releases a brake that is set at all: command 4 at 0.67 goes to 0, not up
  // to 1.
  if (key_is(c, 3)) f.parkbrake = f.parkbrake < 0.01f ? 0.67f : 0;
  if (key_is(c, 4)) f.parkbrake = f.parkbrake < 0.01f ? 1.0f : 0;
  if (key_is(c, 5)) update_dashbool(20, 0);
  for (int k = 7; k <= 8; k++)
    if (key_is(c, k)) {
      // Steps of 240 s wrap at the day's ends: 100 - 240 = -140 becomes 86260.
      msc.zulu_time += k == 7 ? -240 : 240;
      if (msc.zulu_time < 0) msc.zulu_time += 86400;
      if (msc.zulu_time > 86400) msc.zulu_time -= 86400;
    }
  if (key_is(c, 9))
    for (int e = 0; e < 8; e++) set.fadec_on[e] = !set.fadec_on[e];
  if (key_is(c, 10)) {
    set.mode_spd = set.mode_hdg = set.mode_alt = AP_OFF;
    set.mode_back = 0;
    if ((a.warn1EQ || a.warn2EQ) && set.warn_bb) play_buffer(30, 0, 1.0f, 1.0f);
  }
  for (int k = AP_SPD_THROTTLE; k <= AP_SPD_PITCH; k++)   // key command k toggles mode k
    if (key_is(c, k)) {
      toggle_mode(set.mode_spd, k, entered);
      // km_hold is shared by both speed units, so km_is_mach decides which present value is
      // stored. Leaving the mode keeps the old target.
      if (entered && set.ottoset_spd) set.km_hold = set.km_is_mach ? f.machno : f.v_ind;
    }
  if (key_is(c, 13)) {
    toggle_mode(set.mode_hdg, AP_HDG_SELECT, entered);
    if (entered && set.ottoset_hdg) nav.hd_sel = f.psi;
  }
  for (int k = AP_HDG_GPS; k <= AP_HDG_NAV; k++)
    if (key_is(c, k)) toggle_mode(set.mode_hdg, k, entered);
  const float vvi_fpm = f.vh_ind * con.msctofpm;
  if (key_is(c, 17)) {
    toggle_mode(set.mode_alt, AP_ALT_HOLD, entered);
    if (entered) {
      if (set.ottoset_alt) set.al_hold = f.h_ind * con.mtrstoft;
      // Altitude hold needs a rate without sign and of at least 500: -300 becomes 500, -1200
      // becomes 1200. The vertical speed mode below keeps the sign.
      set.vv_hold = fmaxf(fabsf(vvi_fpm), 500);
    }
  }
  if (key_is(c, 18)) {
    toggle_mode(set.mode_alt, AP_ALT_VVI, entered);
    if (entered && set.ottoset_vvi) set.vv_hold = vvi_fpm;
  }
  if (key_is(c, 19)) toggle_mode(set.mode_alt, AP_ALT_GLIDESLOPE, entered);
  if (key_is(c, 20)) set.mode_nav12 = AP_NAV1;
  if (key_is(c, 21)) set.mode_nav12 = AP_NAV2;
  // The trim and pitch references are taken again at each of these presses, including one that
  // switches the mode off.
  if (key_is(c, 12) || key_is(c, 17) || key_is(c, 18) || key_is(c, 19)) {
    nav.trim_start = f.elv_trim;
    nav.fd_pitch = f.the;
  }
  if (key_is(c, 22)) set.p_targ = set.p_targ - 1 < 1 ? 7 : set.p_targ - 1;
  if (key_is(c, 23)) set.p_targ = set.p_targ + 1 > 7 ? 1 : set.p_targ + 1;
  if (key_is(c, 24)) step_heading(nav.hd_sel, -1);
  if (key_is(c, 25)) step_heading(nav.hd_sel, 1);
  if (key_is(c, 28)) step_heading(nav.OBS[0], -1);
  if (key_is(c, 29)) step_heading(nav.OBS[0], 1);
  if (key_is(c, 30)) step_heading(nav.OBS[1], -1);
  if (key_is(c, 31)) step_heading(nav.OBS[1], 1);
  if (key_is(c, 26) || key_is(c, 27)) {
    // Called once for both directions, because each call records the press time: a second call in
    // the same press would see no gap and return the fast step.
    const float s = repeat_step(0.01f, 0.05f * mnw.prd);
    nav.sea_press_HG = fltlim(nav.sea_press_HG + (key_is(c, 26) ? -s : s), 0, 35);
  }
  // Each radio owns four consecutive commands, one for each row. Command 38 is 36 + 2, so Nfreq[0]
  // gets the pair -5, 2.
  static const int steps[4][2] = {{-1, 1}, {1, 1}, {-5, 2}, {5, 2}};
  for (int k = 0; k < 4; k++) {
    if (key_is(c, 32 + k)) COMinc(&nav.Cfreq[0], steps[k][0], steps[k][1]);
    if (key_is(c, 36 + k)) NAVinc(&nav.Nfreq[0], steps[k][0], steps[k][1]);
    if (key_is(c, 40 + k)) COMinc(&nav.Cfreq[1], steps[k][0], steps[k][1]);
    if (key_is(c, 44 + k)) NAVinc(&nav.Nfreq[1], steps[k][0], steps[k][1]);
  }
  // Even offsets step down and odd ones up, and each pair moves to the next place: command 51 is
  // offset 3, giving +1 at place 2. The transponder commands from 54 work the same way with four
  // places.
  for (int k = 0; k < 6; k++)
    if (key_is(c, 48 + k)) ADFinc(&nav.Nfreq[2], k % 2 ? 1 : -1, k / 2 + 1);
  for (int k = 0; k < 8; k++)
    if (key_is(c, 54 + k)) XPNinc(&nav.transponder, k % 2 ? 1 : -1, k / 2 + 1);
  if (key_is(c, 62)) flap_detent(-1);
  if (key_is(c, 63)) flap_detent(1);
  if (key_is(c, 64) || key_is(c, 65))
    for (int e = 0; e < ACF_ENGINES; e++) f.ENGN_heat[e] = key_is(c, 64) ? 0.0f : 1.0f;
  if (key_is(c, 66) || key_is(c, 67)) {
    // The range reaches down to -0.5 only with autosbrkEQ; otherwise a press at 0 stays at 0.
    const float lo = a.autosbrkEQ ? -0.5f : 0.0f;
    f.sbrkrqst = fltlim(f.sbrkrqst + (key_is(c, 66) ? -0.5f : 0.5f), lo, 1);
  }
  static const int trim_codes[6] = {27, 29, 24, 26, 21, 20};
  for (int k = 0; k < 6; k++)
    if (key_is(c, 68 + k)) update_trims(trim_codes[k]);
  if (key_is(c, 74)) APPLICATION_handlemenu(600);
  if (key_is(c, 75)) APPLICATION_handlemenu(con.view_type == 601 ? 602 : 601);
  // Adding 7 modulo 8 steps back without a negative index. From 610 at index 3, command 76 gives
  // 609 and command 77 gives 608. A view not in the ring is treated like 600, whose neighbours are
  // 604 and 605.
  static const int ring[8] = {604, 606, 608, 610, 609, 607, 605, 600};
  for (int dirn = 0; dirn < 2; dirn++) {
    if (!key_is(c, 76 + dirn)) continue;
    int next = dirn == 0 ? 604 : 605;
    for (int k = 0; k < 8; k++)
      if (ring[k] == con.view_type) next = ring[(k + (dirn == 0 ? 1 : 7)) % 8];
    APPLICATION_handlemenu(next);
  }
  static const int views[9] = {610, 614, 615, 617, 618, 619, 620, 623, 622};
  for (int k = 0; k < 9; k++)
    if (key_is(c, 78 + k)) APPLICATION_handlemenu(views[k]);
  if (key_is(c, 87)) APPLICATION_handlemenu(628);
  if (key_is(c, 88)) APPLICATION_handlemenu(629);
  if (key_is(c, 91)) APPLICATION_handlemenu(707);
  if (key_is(c, 92)) APPLICATION_handlemenu(630);
  if (key_is(c, 93)) APPLICATION_handlemenu(403);
}

void plain_key(int c)
{
  const bool flying = mnw.top_win == 0;
  mnw.key_pressed = c;
  if (key_is(c, 0) && (flying || mnw.top_win == 1)) {
    mnw.paused = !mnw.paused;
    // Both texts are padded to the 15 characters that net_send is told to send.
    const char* text = mnw.paused ? "pause on       " : "pause off      ";
    for (int ch : {9, 10})
      if (net.use_ip[ch]) net_send("AVSU", 0, text, 15, ch);
    play_engine_wind_rain(mnw.paused ? 0 : 1);
  }
  // The map windows return here, so space, Enter and the bound commands do nothing in them.
  if (mnw.top_win == 1 || mnw.top_win == 28) {
    if (key_is(c, 89)) manage_map(4);
    if (key_is(c, 90)) manage_map(5);
    return;
  }
  if (flying || mnw.top_win == 26 || mnw.top_win == 2) {
    if (key_is(c, 89)) APPLICATION_handlemenu(625);
    if (key_is(c, 90)) APPLICATION_handlemenu(626);
  }
  if (c == ' ') {
    // One press lets go of one thing only, in this order; the fire key is reached when none of the
    // three is active.
    if (set.incarriage) set.incarriage = 0;
    else if (set.tow_inprog) set.tow_inprog = 0;
    else if (set.win_inprog) set.win_inprog = 0;
    else {
      // Nothing to let go of: the press the failure system waits for, and
      // the fire key, held until the framework sees the key come up.
      rel.fail_key_hit = 1;
      mnw.fire_key_is_down = 1;
    }
  }
  if (!flying) return;
  if (c == 13) {
    // With use_ip[0] set, Enter starts a message and the next Enter sends it with its terminating
    // zero; the buffer is emptied both times. The ATC menu gets Enter only without that
    // connection: the first press opens it at level 0, later ones go to plot_atc_options.
    if (net.use_ip[0]) {
      if (net.typing_message) {
        net.typing_message = 0;
        net_send("MESS", 0, net.str_mess_snd, (int)strlen(net.str_mess_snd) + 1, 0);
      } else {
        net.typing_message = 1;
      }
      net.str_mess_snd[0] = 0;
    } else if (!atc.menu_up) {
      atc.menu_up = 1;
      atc.menu_level = 0;
    } else {
      plot_atc_options(1);
    }
  }
  key_commands(c);
}

}  // namespace

void sim_handlekey(int modifier, int code)
{
  if (modifier == 3) {
    control_key(code);
    return;
  }
  if (modifier == 1) special_key(code);
  // While a message is typed, plain characters must not run commands, but Enter has to pass or the
  // message could never be sent. Control and special keys have already been handled above.
  if (net.typing_message && code != 13) return;
  if (modifier != 0 && modifier != 2) return;
  plain_key(code);
}

// With eq_EXthroquad the codes form six banks of four, one code for each engine; without it a code
// moves every engine together. Code 55 thus lowers the propeller of engine 1 in the first case and
// raises all of them in the second.
void function_key(int code)
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  const float prop_step = 0.05f * (a.RSC_redline_prp - a.RSC_mingreen_prp);
  if (mnw.eq_EXthroquad) {
    for (int e = 0; e < 4; e++) {
      if (code == 50 + e) set_thro(e, f.ENGN_thro[e] - 0.05f);
      if (code == 62 + e) set_thro(e, f.ENGN_thro[e] + 0.05f);
      if (code == 54 + e) set_prop(e, f.ENGN_prop[e] - prop_step);
      if (code == 66 + e) set_prop(e, f.ENGN_prop[e] + prop_step);
      if (code == 58 + e) set_mixt(e, f.ENGN_mixt[e] - 0.05f);
      if (code == 70 + e) set_mixt(e, f.ENGN_mixt[e] + 0.05f);
    }
    return;
  }
  for (int i = 0; i < a.num_thrustpoints && i < ACF_ENGINES; i++) {
    // The loop covers thrust points, which may outnumber the engines; engine_working is false for
    // the surplus, so their throttle and mixture stay put.
    const bool working = engine_working(i);
    if (code == 50 && working) set_thro(i, f.ENGN_thro[i] - 0.05f);
    if (code == 51 && working) set_thro(i, f.ENGN_thro[i] + 0.05f);
    if (code == 54 || code == 55) {
      const float sign = code == 54 ? -1.0f : 1.0f;
      // Type 1 is adjusted through its propeller setting, types 2 and 3 by one degree of blade
      // pitch; other types ignore these codes.
      if (a.prop_type[i] == 1) set_prop(i, f.ENGN_prop[i] + sign * prop_step);
      if (a.prop_type[i] == 2 || a.prop_type[i] == 3)
        set_pitch(i, f.POINT_pitch_deg[i] + sign * 1.0f);
    }
    if (code == 58 && working) set_mixt(i, f.ENGN_mixt[i] - 0.05f);
    if (code == 59 && working) set_mixt(i, f.ENGN_mixt[i] + 0.05f);
  }
}

// Needed if elapsed_time starts over: a last press later than the present time gives a negative
// gap, which would pass for a repeat.
void sim_key_reset() { last_time = -1e9f; }
