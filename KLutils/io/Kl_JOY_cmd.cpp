// Kl_JOY_cmd.cpp -- the button commands: what each of the 93 command codes
// does when its button goes down, while it is held, when it goes up and
// while it is up.  Every command acts on the user's aircraft (slot 0).
#include <cmath>

#include "INLINE.h"
#include "KL_TYPES.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"

// Last rotor cyclic magnitude of the automatic blade pitch, with its flag.
static float flap_old;
// Zero until the first pass at 50 or faster has stored a magnitude, so that pass sees a change of
// 0 instead of a jump from flap_old's initial 0.
static int flap_taken;

// ===========================================================================
// Helpers
// ===========================================================================

namespace {

// Views and menu items the commands choose.
enum {
  VIEW_FORWARD = 600,
  VIEW_DOWN = 602,
  VIEW_PAN_A = 618,     // in these two views the hat pans by arrow keys
  VIEW_PAN_B = 619,
  MENU_PANEL_CLEAR = 628,
  MENU_SMOKE = 629,
};

// Arrow keys, sent as special keys (modifier 1).
enum { ARROW_UP = 0x7E00, ARROW_DOWN = 0x7D00, ARROW_LEFT = 0x7B00, ARROW_RIGHT = 0x7C00 };

// The key the user gave key command n; modifier 2 is a plain key.
void key(int n)
{
  if (n < 0 || n >= COMMAND_KEYS) return;
  // The cast gives a code of 0 to 255 whatever the sign of the stored value; a 0 entry sends
  // nothing.
  const int k = (unsigned char)set.key[n];
  if (k) APPLICATION_handlekey(2, k);
}

void menu(int code) { APPLICATION_handlemenu(code); }

// Splits commands 32 to 35: outside these views they act once in JOY_press_one, inside them
// JOY_press_always repeats an arrow key while the button is held.
bool panning() { return con.view_type == VIEW_PAN_A || con.view_type == VIEW_PAN_B; }

// The limit keeps the per-engine loops inside their arrays even if the count is out of range.
int engines() { return intlim(pln[0].num_engines, 0, ACF_ENGINES); }

// With no esys_working hook the bus counts as live.
bool bus_live() { return !KL_host.esys_working || KL_host.esys_working(); }

// Engine 0's control through its setter, then every further engine follows.
void thro_all(float v)
{
  if (!JOY_host.set_thro) return;
  JOY_host.set_thro(0, v);
  // The others get what engine 0 holds after its setter ran, not v, so any change the setter makes
  // carries over. Nothing here limits v.
  for (int e = 1; e < engines(); e++) JOY_host.set_thro(e, flt[0].ENGN_thro[0]);
}
void prop_all(float v)
{
  if (!JOY_host.set_prop) return;
  JOY_host.set_prop(0, v);
  for (int e = 1; e < engines(); e++) JOY_host.set_prop(e, flt[0].ENGN_prop[0]);
}
void mixt_all(float v)
{
  if (!JOY_host.set_mixt) return;
  JOY_host.set_mixt(0, v);
  for (int e = 1; e < engines(); e++) JOY_host.set_mixt(e, flt[0].ENGN_mixt[0]);
}

void starter(int e)
{
  // A held command renews this every frame; two frame times bridge the gap to the next renewal.
  if (e >= 0 && e < 8 && bus_live()) set.start_dur[e] = 2 * mnw.prd;
}

void trims(int code)
{
  if (JOY_host.update_trims) JOY_host.update_trims(code);
}
void dashbool(int code, int index)
{
  if (JOY_host.update_dashbool) JOY_host.update_dashbool(code, index);
}
void timer(int start_stop, int reset)
{
  if (JOY_host.update_timer) JOY_host.update_timer(start_stop, reset);
}
void rocket(int thruster)
{
  if (JOY_host.update_rocket) JOY_host.update_rocket(0, thruster, 2 * mnw.prd);
}

// Moves x toward target by at most step.
float approach(float x, float target, float step)
{
  // With x 0.5, target 0.9 and step 0.1 the result is 0.6; a target within one step is reached
  // exactly. The step must not be negative.
  return x + fltlim(target - x, -step, step);
}

// Command 79 held: the rotor's pre-rotation governs its speed toward a
// target that falls with airspeed.
void rotor_prerotation()
{
  flit_struct& f = flt[0];
  const float v = f.v_ind;
  // The branches meet at 100 when v is 200: 80 or slower gives 244, 100 gives 220, and above 200
  // the target climbs again to 150 at 300.
  const float target = v < 200 ? fltlim((v - 80) * -1.2f + 244, 100, 244)
                                : fltlim((v - 200) * 0.5f + 100, 100, 150);
  // Looks ahead by five times the present acceleration, so the trim eases off before the rotor
  // reaches its target.
  const float predicted = (f.POINT_tacrad[1] + 5 * f.POINT_omegadot[1]) * con.rsctorpm;
  // A tenth of the shortfall is added to the present trim: target 244 and predicted 240 ask for
  // 0.4 more, which the next line feeds in at no more than 0.1 per second.
  const float wanted = (target - predicted) / 10 + f.rot_trim;
  f.rot_trim = fltlim(approach(f.rot_trim, wanted, 0.1f * mnw.prd), 0, 1);
}

// Command 80 while up: the rotor's blade pitch holds its speed on the ground
// and its flapping in flight.
void rotor_auto_pitch()
{
  // Leaves both the pitch and the stored magnitude as they were during a pause.
  if (mnw.paused) return;
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  float& pitch = f.POINT_pitch_deg[1];
  float target;
  if (f.v_ind < 50) {
    // At 260 or faster the target is 7 degrees, at 190 or slower 3.5: a slow rotor gets a flatter
    // blade.
    target = fltlim((f.POINT_tacrad[1] * con.rsctorpm - 260) * 0.05f + 7, 3.5f, 7);
  } else {
    // The magnitude aimed for is 4 at a speed of 50 and falls to 3 from 150 upward.
    const float p = fltlim(4.5f - 0.01f * f.v_ind, 3, 4.5f);
    const float ail = f.cyclic_ailn_blad_alph[1], elv = f.cyclic_elev_blad_alph[1];
    const float mag = sqrtf(ail * ail + elv * elv);
    if (!flap_taken) {
      flap_old = mag;
      flap_taken = 1;
    }
    // The test avoids dividing by a zero frame time.
    const float rate = mnw.prd > 0 ? (mag - flap_old) / mnw.prd : 0;
    // Subtracting the rate damps the correction: p 3, magnitude 2.6 and a rise of 0.1 per second
    // raise the pitch by 0.3 degrees per second. The limit is 1 degree per second either way.
    target = pitch + fltlim((p - mag) - rate, -1, 1) * mnw.prd;
    flap_old = mag;
  }
  // The 6 degrees per second matter only on the ground branch, since the other moves by at most 1.
  // The aircraft's own pitch limits come last and win.
  pitch = fltlim(approach(pitch, target, 6 * mnw.prd), a.min_pitch[1], a.max_pitch[1]);
}

// Commands 49 and 50 held: thrust vector and sweep requests, sign -1 / +1.
void vector_and_sweep(float sign)
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  if (a.vectEQ) {
    // Engine 0's type sets the rate for the whole aircraft: the full 0 to 120 takes 4 s at 30 and
    // 15 s at 8.
    const float rate = (a.en_type[0] == 4 || a.en_type[0] == 5) ? 30.0f : 8.0f;
    f.vectrqst = fltlim(f.vectrqst + sign * rate * mnw.prd, 0, 120);
  }
  static const int parts[] = {8, 10, 12, 14, 16, 18, 19};
  bool sweeps = false;
  for (int p : parts) sweeps = sweeps || a.varsweepEQ[p];
  // One sweeping part is enough, and the full travel takes 2 s. Vector and sweep move together on
  // an aircraft with both.
  if (sweeps) f.swdirqst = fltlim(f.swdirqst + sign * 0.5f * mnw.prd, 0, 1);
}

// Commands 67 and 68: silence a showing warning for 30 s, else step the
// warning display's page.
void warning_page(int step)
{
  if (set.ecam_warning) {
    // This press only silences; the page stays where it was.
    set.warning_suppress_timeout = mnw.elapsed_time + 30;
  } else {
    // The added 5 handles C++'s negative remainder: page 0 stepped by -1 gives -1, then 4.
    set.ecam_mode = ((set.ecam_mode + step) % 5 + 5) % 5;
  }
}

}  // namespace

// ===========================================================================
// The four phases
// ===========================================================================

void JOY_press_one(int c)
{
  flit_struct& f = flt[0];
  static const int views_41[] = {614, 615, 617, 618, 619, 620};
  static const int keys_59[] = {10, 11, 12, 13, 17, 18};
  static const int dash_70[] = {7, 389, 13, 14, 10, 11, 12};
  switch (c) {
    case 16:
      // Each engine flips on its own setting, so mixed settings stay mixed; 17 and 18 bring them
      // all to one.
      for (int e = 0; e < engines(); e++) f.ENGN_heat[e] = f.ENGN_heat[e] > 0.5f ? 0.0f : 1.0f;
      break;
    case 17:
    case 18:
      for (int e = 0; e < engines(); e++) f.ENGN_heat[e] = c == 17 ? 1.0f : 0.0f;
      break;
    case 19: key(1); break;
    case 25: f.rud_trim = 0; break;
    case 28: f.ail_trim = 0; break;
    case 32: if (!panning()) menu(VIEW_FORWARD); break;
    case 33: if (!panning()) menu(VIEW_DOWN); break;
    case 34: if (!panning()) key(76); break;
    case 35: if (!panning()) key(77); break;
    case 36: menu(606); break;
    case 37: menu(607); break;
    case 38: menu(623); break;
    case 39: menu(622); break;
    case 40: menu(MENU_PANEL_CLEAR); break;
    case 41: case 42: case 43: case 44: case 45: case 46: menu(views_41[c - 41]); break;
    case 47: key(62); break;
    case 48: key(63); break;
    case 51: key(5); break;
    // Commands 52 and 53 send the same key as 51, but each only for one state of the handle.
    case 52: if (set.gear_handle) key(5); break;
    case 53: if (!set.gear_handle) key(5); break;
    // Commands 54 to 57 hold their value until JOY_release_one puts it back to 0.
    case 54: f.l_brake_add = 0.5f; break;
    case 55: f.r_brake_add = 0.5f; break;
    case 56: f.parkbrake = 0.67f; break;
    case 57: f.parkbrake = 1; break;
    case 58: f.sbrkrqst = f.sbrkrqst <= 0 ? 1.0f : 0.0f; break;
    case 59: case 60: case 61: case 62: case 63: case 64: key(keys_59[c - 59]); break;
    case 65: timer(1, 0); break;
    case 66: timer(0, 1); break;
    case 67: warning_page(1); break;
    case 68: warning_page(-1); break;
    case 69: for (int e = 0; e < engines(); e++) dashbool(9, e); break;
    case 70: case 71: case 72: case 73: case 74: case 75: case 76: dashbool(dash_70[c - 70], 0); break;
    case 77: menu(MENU_SMOKE); break;
    case 78: dashbool(15, 0); break;
    // Command 79 spans three phases: this frees the brake once, JOY_press_always runs the rotor
    // governor, and JOY_release_always sets the brake again.
    case 79:
      set.pre_rotate_level = 0;
      set.pre_rotating = 0;
      f.parkbrake = 0;
      break;
    case 81: thro_all(1); break;
    case 82: mixt_all(0); break;
    case 83: APPLICATION_handlekey(2, 13); break;
    case 84: APPLICATION_handlekey(2, 32); break;
    case 85: key(0); break;
    case 92: for (int e = 0; e < engines(); e++) dashbool(411, e); break;
    case 93: f.lan_lite = !f.lan_lite; break;
    default: break;
  }
}

void JOY_press_always(int c)
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  const float dt = mnw.prd;
  static const int rockets_86[] = {384, 385, 383, 382, 381, 380};
  switch (c) {
    case 1: for (int e = 0; e < engines() && e < 8; e++) starter(e); break;
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: starter(c - 2); break;
    case 10: thro_all(f.ENGN_thro[0] + 0.25f * dt); break;
    case 11: thro_all(f.ENGN_thro[0] - 0.25f * dt); break;
    case 12:
    case 13: {
      // A quarter of this span per second takes the propeller from one end to the other in 4 s.
      const float span = a.RSC_redline_prp - a.RSC_mingreen_prp;
      prop_all(f.ENGN_prop[0] + (c == 12 ? 1 : -1) * 0.25f * dt * span);
      break;
    }
    case 14: mixt_all(f.ENGN_mixt[0] + 0.25f * dt); break;
    case 15: mixt_all(f.ENGN_mixt[0] - 0.25f * dt); break;
    case 20: case 21: case 22: case 23: case 24: case 26: case 27: case 29: trims(c); break;
    // No release phase recentres this, so the deflection stays where the button left it; centre to
    // either end takes about 3.3 s.
    case 30: mnw.YK_hdng = fltlim(mnw.YK_hdng - 0.3f * dt, -1, 1); break;
    case 31: mnw.YK_hdng = fltlim(mnw.YK_hdng + 0.3f * dt, -1, 1); break;
    case 32: if (panning()) APPLICATION_handlekey(1, ARROW_UP); break;
    case 33: if (panning()) APPLICATION_handlekey(1, ARROW_DOWN); break;
    case 34: if (panning()) APPLICATION_handlekey(1, ARROW_LEFT); break;
    case 35: if (panning()) APPLICATION_handlekey(1, ARROW_RIGHT); break;
    case 49: vector_and_sweep(-1); break;
    case 50: vector_and_sweep(1); break;
    case 79: rotor_prerotation(); break;
    case 86: case 87: case 88: case 89: case 90: case 91: rocket(rockets_86[c - 86]); break;
    default: break;
  }
}

void JOY_release_one(int c)
{
  flit_struct& f = flt[0];
  switch (c) {
    case 33: if (!panning()) menu(VIEW_FORWARD); break;
    case 36:
    case 37: menu(VIEW_FORWARD); break;
    case 54: f.l_brake_add = 0; break;
    case 55: f.r_brake_add = 0; break;
    case 56:
    case 57: f.parkbrake = 0; break;
    default: break;
  }
}

void JOY_release_always(int c)
{
  switch (c) {
    // Written on every frame the button is up, so another command's parking brake setting is
    // overwritten at the next call.
    case 79: flt[0].parkbrake = 1; break;
    case 80: rotor_auto_pitch(); break;
    default: break;
  }
}
