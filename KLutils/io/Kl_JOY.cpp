// Kl_JOY.cpp -- joysticks: the two devices, calibration, curves, the axis
// outputs and the four button passes.
#include "Kl_JOY.h"

#include <cmath>
#include <cstdio>

#include "INLINE.h"
#include "KL_BTN.h"
#include "KL_HARDWARE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "plat_joy.h"

JOY_host_struct JOY_host;
void (*JOY_raw_feed)(float raw[]);

// Device records of the module: set by JOY_init, read every frame.
static plat_joy_state joyinfo[PLAT_JOYS];   // last good reading of each joystick
static int has_win_joy[PLAT_JOYS];          // that joystick answered at start
static int inited;
// First raw reading of the slot assigned to yaw and to roll, for the
// movement test that finds a joystick no one announced.
static float hdng_init, roll_init;
static int hdng_taken, roll_taken;

// ===========================================================================
// Opening and closing
// ===========================================================================

void JOY_init()
{
  for (int s = 0; s < JOY_BUTTONS; s++) mnw.n_button_pressed[s] = mnw.o_button_pressed[s] = 0;
  for (plat_joy_state& j : joyinfo) j = plat_joy_state{};
  const int mask = plat_joy_open();
  plat_joy_update();
  for (int j = 0; j < PLAT_JOYS; j++) {
    has_win_joy[j] = (mask >> j & 1) && plat_joy_read(j, &joyinfo[j]);
    if (has_win_joy[j]) mnw.has_joy = 1;
  }
  hdng_taken = roll_taken = 0;
  inited = 1;
}

void JOY_close()
{
  plat_joy_close();
  for (int& h : has_win_joy) h = 0;
  inited = 0;
}

// ===========================================================================
// Calibration and curves
// ===========================================================================

void JOY_reset_calibration(int axis)
{
  if (axis < 0 || axis >= JOY_AXES) return;
  mnw.lo_raw_dat[axis] = 9.9e9f;
  mnw.hi_raw_dat[axis] = -9.9e9f;
}

float scale_rev_axis(int i, float a, float b, float* v)
{
  const float lo = mnw.lo_raw_dat[i], hi = mnw.hi_raw_dat[i];
  float r;
  if (lo == hi)
    r = (a + b) * 0.5f;
  else if (!mnw.joy_rev_axis[i])
    r = a + (*v - lo) * (b - a) / (hi - lo);
  else
    r = b + (*v - lo) * (a - b) / (hi - lo);
  r = fltlim(r, fminf(a, b), fmaxf(a, b));
  *v = r;
  return r;
}

float JOY_curve(float x, int index)
{
  if (index < 0 || index > 2) return x;
  if (mnw.top_win != JOY_NULLZONE_SCREEN &&
      (mnw.has_joy || mnw.eq_consoleII_fun || mnw.eq_consoleII_app)) {
    const float n = mnw.joy_null_rat[index];
    if (x < 0) {
      x += n;
      if (x > 0) x = 0;
    } else if (x > 0) {
      x -= n;
      if (x < 0) x = 0;
    }
  }
  const float s = x >= 0 ? 1.0f : -1.0f;
  return s * powf(fabsf(x), 1.5f) * mnw.joy_sens_rat[index];
}

// ===========================================================================
// JOY_get
// ===========================================================================

// A serial console type other than none (0) and joystick-like (11) reads
// the controls itself.
static int console_in_charge()
{
  const int f = mnw.eq_consoleII_fun, a = mnw.eq_consoleII_app;
  return (f != 0 && f != 11) || (a != 0 && a != 11);
}

// Any part of the user's aircraft that sweeps.
static int has_var_sweep()
{
  static const int parts[] = {8, 10, 12, 14, 16, 18, 19};
  for (int p : parts)
    if (pln[0].varsweepEQ[p]) return 1;
  return 0;
}

// One joystick's reading into its raw slots and button slots.
static void store_stick(int j, const plat_joy_state& s)
{
  for (int a = 0; a < JOY_RAW_PER_STICK; a++)
    mnw.joy_raw_dat[JOY_RAW_PER_STICK * j + a] = (float)s.axis[a];
  int* slot = &mnw.n_button_pressed[JOY_SLOTS_PER_STICK * j];
  slot[JOY_SLOT_HAT_FWD] = s.pov == 0;
  slot[JOY_SLOT_HAT_AFT] = s.pov == 18000;
  slot[JOY_SLOT_HAT_LEFT] = s.pov == 27000;
  slot[JOY_SLOT_HAT_RIGHT] = s.pov == 9000;
  for (int b = 1; b <= JOY_STICK_BUTTONS; b++)
    slot[32 - b] = (s.buttons >> (b - 1)) & 1;
}

// The collective's three buttons (1, 2, 3 of joystick 1) trim the first
// engine's throttle and are taken from the button passes.  Their last state
// is kept here, since the slots themselves are cleared each frame and would
// make every held frame look like a new press.
static int coll_old[3];
static void collective_buttons()
{
  const int slot[3] = {JOY_button_slot(0, 1), JOY_button_slot(0, 2), JOY_button_slot(0, 3)};
  int now[3];
  for (int k = 0; k < 3; k++) now[k] = mnw.n_button_pressed[slot[k]];
  if (pln[0].prop_type[0] != 3 || !mnw.eq_EXcollec) {
    for (int k = 0; k < 3; k++) coll_old[k] = now[k];
    return;
  }
  if (JOY_host.set_thro) {
    if (now[1] && !coll_old[1]) JOY_host.set_thro(0, flt[0].ENGN_thro[0] - 0.1f);
    if (now[2] && !coll_old[2]) JOY_host.set_thro(0, flt[0].ENGN_thro[0] + 0.1f);
    if (now[0] && now[1]) JOY_host.set_thro(0, 0);
    if (now[0] && now[2]) JOY_host.set_thro(0, pln[0].throtmax_FWD);
  }
  for (int k = 0; k < 3; k++) {
    coll_old[k] = now[k];
    mnw.n_button_pressed[slot[k]] = 0;
  }
}

// A slot's command, 0 for an index no command has.  A bad index (a damaged
// settings file) is set to none, said once in "Error.out".
static int slot_command(int s)
{
  int& c = mnw.joy_BUTN_use[s];
  if (c < 0 || c > JOY_COMMANDS) {
    if (xer) {
      fprintf(xer, "Joystick button slot %d had the command index %d; it now does nothing.\n", s, c);
      fflush(xer);
    }
    c = 0;
  }
  return c;
}

static void button_passes()
{
  const int* n = mnw.n_button_pressed;
  const int* o = mnw.o_button_pressed;
  for (int s = 0; s < JOY_BUTTONS; s++)
    if (n[s] && !o[s]) JOY_press_one(slot_command(s));
  for (int s = 0; s < JOY_BUTTONS; s++)
    if (!n[s] && o[s]) JOY_release_one(slot_command(s));
  for (int s = 0; s < JOY_BUTTONS; s++)
    if (n[s]) JOY_press_always(slot_command(s));
  for (int s = 0; s < JOY_BUTTONS; s++)
    if (!n[s]) JOY_release_always(slot_command(s));
}

void JOY_get(float* pitch, float* roll, float* yaw, float* throttle, float* collective,
             float* left_brake, float* right_brake, float* prop, float* mixture, float* heat,
             float* vector, float* sweep, int flag)
{
  // 1. This frame's buttons start empty; last frame's are kept for edges.
  for (int s = 0; s < JOY_BUTTONS; s++) {
    mnw.o_button_pressed[s] = mnw.n_button_pressed[s];
    mnw.n_button_pressed[s] = 0;
  }

  const int console = console_in_charge();
  if (!console) {
    // 3. The devices into the raw and button slots.
    for (float& r : mnw.joy_raw_dat) r = 0;
    if (mnw.has_joy) {
      plat_joy_update();
      for (int j = 0; j < PLAT_JOYS; j++) {
        if (!has_win_joy[j]) continue;
        plat_joy_read(j, &joyinfo[j]);   // a failed read keeps the last one
        store_stick(j, joyinfo[j]);
      }
    }
    if (JOY_raw_feed) JOY_raw_feed(mnw.joy_raw_dat);
    // 4. Running calibration.
    for (int i = 0; i < JOY_AXES; i++) {
      mnw.lo_raw_dat[i] = fminf(mnw.lo_raw_dat[i], mnw.joy_raw_dat[i]);
      mnw.hi_raw_dat[i] = fmaxf(mnw.hi_raw_dat[i], mnw.joy_raw_dat[i]);
    }
    // 5, 6. The assigned outputs.
    mnw.eq_ped_nobrk = mnw.eq_ped_wibrk = 0;
    float* out[JOY_AX_CODES] = {nullptr, pitch,   roll,     yaw,  throttle, collective, left_brake,
                                right_brake, prop, mixture, heat, vector,   sweep};
    for (int i = 0; i < JOY_AXES; i++) {
      int code = mnw.joy_AXIS_use[i];
      if (code <= JOY_AX_NONE || code >= JOY_AX_CODES) continue;   // unused or unknown
      if (mnw.has_joy || flag == 0) {
        float v = mnw.joy_raw_dat[i];
        if (code <= JOY_AX_YAW) {
          if (!net.getting_rawjoy) {
            scale_rev_axis(i, -1, 1, &v);
            v = JOY_curve(v, code - 1);
            if (out[code]) *out[code] = v;
          }
        } else {
          scale_rev_axis(i, 0, 1, &v);
          if (code == JOY_AX_PROP) {
            const float lo = pln[0].RSC_mingreen_prp;
            float hi = pln[0].RSC_redline_prp;
            if (fabsf(hi - lo) < 1) hi = lo + 1;
            v = lo + (hi - lo) * v;
          }
          if (code == JOY_AX_VECTOR) v *= 120;
          const bool fitted = (code != JOY_AX_VECTOR || pln[0].vectEQ) &&
                              (code != JOY_AX_SWEEP || has_var_sweep());
          if (fitted && out[code]) *out[code] = v;
        }
        if (code == JOY_AX_YAW) mnw.eq_ped_nobrk = 1;
        if (code == JOY_AX_LBRAKE || code == JOY_AX_RBRAKE) mnw.eq_ped_wibrk = 1;
      }
      if (!mnw.has_joy && (code == JOY_AX_YAW || code == JOY_AX_ROLL)) {
        float& first = code == JOY_AX_YAW ? hdng_init : roll_init;
        int& taken = code == JOY_AX_YAW ? hdng_taken : roll_taken;
        if (!taken) {
          first = mnw.joy_raw_dat[i];
          taken = 1;
        } else if (fabsf(mnw.joy_raw_dat[i] - first) > 0.01f) {
          mnw.has_joy = 1;
        }
      }
    }
    // 7.
    if (mnw.has_joy) mnw.mouse_is_joy = 0;
    if (mnw.eq_ped_wibrk) mnw.eq_ped_nobrk = 0;
    // 8.
    collective_buttons();
    // 9. Mouse flying.
    if (!mnw.has_joy && mnw.mouse_is_joy) {
      if (pitch) *pitch = -fltlim((mnw.my - pln[0].HUD_cntry) * 0.01f, -1, 1);
      if (roll) *roll = fltlim((mnw.mx - pln[0].HUD_cntrx) * 0.01f, -1, 1);
    }
  }

  // 10. Consoles and panel modules.
  update_hardware_out();

  // 11. The button commands.
  if (flag == 1 && (mnw.has_joy || console)) button_passes();
}

// ===========================================================================
// Assignment screen
// ===========================================================================

static int button_sel;   // the button slot whose command is being edited

int JOY_selected_button() { return button_sel; }

// Caption text of each command code.
static const char* command_caption(int c)
{
  static const int t_61[] = {txt(66), txt(69), txt(67), txt(68)};
  int t;
  if (c <= 58) t = txt_span(7, 65) + c;
  else if (c == 59) t = txt(70);
  else if (c == 60) t = txt(518);
  else if (c <= 64) t = t_61[c - 61];
  else if (c <= 80) t = txt_span(71, 86) + c - 65;
  else if (c <= 91) t = txt_span(386, 396) + c - 81;
  else if (c == 92) t = txt(510);
  else t = txt(513);
  return mnw.text[t];
}

void JOY_assign_axis()
{
  const float dy = mnw.win_dy;

  // 1. The axes, unless a console reads them.
  const int console = console_in_charge();
  if (!console && BTN_bool_action(290, dy - 73, 0, 1, mnw.text[588])) {
    for (int i = 0; i < JOY_AXES; i++) JOY_reset_calibration(i);
    MACIBM_alert(mnw.top_win, "After you close this alert box, wiggle each AXIS around a bit.",
                 "By watching what axis move when you do this, assign each axis to the right "
                 "function in Aerovant.",
                 "After assigning each axis, wiggle it through it's FULL range of motion to "
                 "calibrate it.",
                 "Then press each button you have and select what that button does on the right.",
                 15);
  }

  // 2. Live readings; no command fires.
  float scratch[12];
  JOY_get(&scratch[0], &scratch[1], &scratch[2], &scratch[3], &scratch[4], &scratch[5],
          &scratch[6], &scratch[7], &scratch[8], &scratch[9], &scratch[10], &scratch[11], 0);

  // 3. One row per raw slot.
  if (!console)
    for (int i = 0; i < JOY_AXES; i++) {
      const float y = dy - 117 - 40.0f * i;
      if (BTN_textlist(93, y, &mnw.joy_AXIS_use[i], mnw.text[3], "",
                       "This controls which axis on your joystick are assigned to which "
                       "controls in Aerovant."))
        JOY_reset_calibration(i);
      BTN_boolean(330, y, &mnw.joy_rev_axis[i], mnw.text[6],
                  "If you check this box, then this joystick axis will be reversed.");
      float raw = mnw.joy_raw_dat[i];
      util_slide_scale(155, y, mnw.joy_AXIS_use[i] == JOY_AX_NONE ? 1 : 0, mnw.lo_raw_dat[i],
                       mnw.hi_raw_dat[i], &raw, "", nullptr, "", 0,
                       "See which joystick movement causes this axis to move... then assign to "
                       "whatever function you like in the sim!");
    }

  // 4. The button slots: a click or the hardware button selects one.
  for (int s = 0; s < JOY_BUTTONS; s++) {
    const float x = s < JOY_SLOTS_PER_STICK ? 430.0f : 495.0f;
    const float y = dy - 75 - 20.0f * (s % JOY_SLOTS_PER_STICK);
    if (BTN_bool_action(x, y, s == button_sel, 0, "Button")) button_sel = s;
    if (mnw.n_button_pressed[s] && !mnw.o_button_pressed[s]) button_sel = s;
  }

  // 5. The commands the selected slot may have.
  button_sel = intlim(button_sel, 0, JOY_BUTTONS - 1);
  slot_command(button_sel);
  for (int c = 0; c <= JOY_COMMANDS; c++) {
    char label[KL_STR];
    snprintf(label, sizeof label, "|%s", command_caption(c));
    BTN_is_int(545 + 150.0f * (c / 32), dy - 80 - 20.0f * (c % 32),
               &mnw.joy_BUTN_use[button_sel], c, label,
               "The button pressed at FAR LEFT will be assigned to the function you select from "
               "this list.");
  }
}
