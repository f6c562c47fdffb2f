// WINDOWS_eqp.cpp -- the joystick axis screen, the equipment screen (which
// consoles and panels are attached, the console port, sensitivities and
// artificial damping) and the null-zone screen, which learns the dead zone
// of pitch, roll and yaw from the stick's resting wobble.
#include "WINDOWS.h"

#include <cmath>
#include <cstdio>

#include "INLINE.h"
#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_HARDWARE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_flit.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"

// ===========================================================================
// Joystick axes (screen 7)
// ===========================================================================

void manage_joy()
{
  screen_frame();
  JOY_assign_axis();
}

// ===========================================================================
// Equipment (screen 8)
// ===========================================================================

namespace {

const char* const HAVE_IT = "Indicate here if you have this hardware.";

struct EquipmentBox {
  float y;
  int* field;
  int caption;
  const char* help;
};

// A slider row of a ratio shown as a whole percentage.
int percent_row(float y, float lo, float* value, int caption, const char* help)
{
  char text[16];
  snprintf(text, sizeof text, "%d%%", intround(*value * 100));
  return util_slide_scale(62, y, 0, lo, 1, value, "", text, mnw.text[caption], 1, help);
}

}  // namespace

void manage_eqp()
{
  screen_frame();
  const EquipmentBox boxes[] = {
      {685, &mnw.eq_EXcollec, txt(150), HAVE_IT},
      {655, &mnw.eq_EXradios, txt(151), HAVE_IT},
      {625, &mnw.eq_EXthroquad, txt(152), HAVE_IT},
      {595, &mnw.eq_MOTseat, txt(153), HAVE_IT},
      {565, &mnw.eq_deskmods, txt(154),
       "Indicate here if you have this hardware. Go to the Joystick Setup screen and push each "
       "button on your DM-T8 and/or DM-P8 to assign a function to it."},
      {535, &mnw.eq_rcjoy, txt(155), HAVE_IT},
      {505, &mnw.eq_3Dglasses, txt(156), HAVE_IT},
  };
  for (const EquipmentBox& b : boxes) BTN_boolean(210, b.y, b.field, mnw.text[b.caption], b.help);

  // The two console lists: at most one of them names a console.
  if (BTN_textlist(210, 467, &mnw.eq_consoleII_fun, mnw.text[159], mnw.text[157], ""))
    mnw.eq_consoleII_app = 0;
  if (BTN_textlist(210, 417, &mnw.eq_consoleII_app, mnw.text[159], mnw.text[158], ""))
    mnw.eq_consoleII_fun = 0;

  BTN_boolean(210, 379, &mnw.eq_con_pedals, mnw.text[160],
              "Indicate here if you have this hardware, because if you do, you can use the rudders "
              "correctly.. auto-coordination will be disabled.");
  BTN_boolean(210, 341, &mnw.eq_con_console2, mnw.text[161],
              "Indicate here if you have this hardware, because if you do, Aerovant will listen for "
              "all the buttons and switches on it.");
  // Training-device mode: kept in the general preference file.
  BTN_boolean(560, 685, &mnw.quorvane, "Training device",
              "Tick this when Aerovant drives a training device: the motion platform gets QUOR frames, "
              "the map shows the Lower Platform button, the device's crash and engine limits and sharp "
              "cloud bases apply, tips are not shown and the console's analog inputs keep a fixed "
              "calibration.");
  BTN_boolean(210, 303, &set.auto_coord_helos, mnw.text[162],
              "Indicate here if you want Aerovant to auto-coordinate the anit-torque in the helos, as "
              "you will probably want if you have no rudders.");

  // Flight-model accuracy is the part of the motion not damped away.
  float accuracy = fltlim(1 - set.damp, 0, 1);
  if (percent_row(268, 0, &accuracy, txt(163),
                  "Making this less than 100% will add artificial damping to the flight model, making "
                  "the plane easier to fly but less mathematically accurate."))
    set.damp = fltlim(1 - accuracy, 0, 1);
  for (int k = 0; k < 3; k++) {
    mnw.joy_sens_rat[k] = fltlim(mnw.joy_sens_rat[k], 0.5f, 1);
    percent_row(218 - 50.0f * k, 0.5f, &mnw.joy_sens_rat[k], txt_span(164, 166) + k,
                "Enter 100% to get full (accurate) control authority.");
  }

  // Once a second the hardware is closed and opened again around the port
  // list, so a changed port or console takes effect while the screen is up.
  const int reopen = mnw.puff1;
  if (reopen) close_hardware_out(0);
  BTN_textlist(130, 65, &mnw.sercom, mnw.text[167], mnw.text[168],
               "This is the com port your console hardware uses, if so equipped.");
  if (reopen) init_hardware_out();
}

// ===========================================================================
// Null zones (screen 9)
// ===========================================================================

namespace {

// The latest control positions read for the display.
float NZ_ptch, NZ_roll, NZ_hdng, NZ_thro, NZ_coll, NZ_lbrk, NZ_rbrk, NZ_prop, NZ_mixt, NZ_heat,
    NZ_vect, NZ_swee;

bool console_chosen() { return mnw.eq_consoleII_fun || mnw.eq_consoleII_app; }

float mean2(const float* v) { return 0.5f * (v[0] + v[1]); }

void read_axes()
{
  JOY_get(&NZ_ptch, &NZ_roll, &NZ_hdng, &NZ_thro, &NZ_coll, &NZ_lbrk, &NZ_rbrk, &NZ_prop, &NZ_mixt,
          &NZ_heat, &NZ_vect, &NZ_swee, 0);
  if (!console_chosen()) return;
  const flit_struct& f = flt[0];
  NZ_ptch = mnw.YK_ptch;
  NZ_roll = mnw.YK_roll;
  NZ_hdng = mnw.YK_hdng;
  NZ_lbrk = f.l_brake_add;
  NZ_rbrk = f.r_brake_add;
  NZ_thro = pln[0].throtmax_FWD != 0 ? mean2(f.ENGN_thro) / pln[0].throtmax_FWD : 0;
  NZ_prop = mean2(f.ENGN_prop);
  NZ_mixt = mean2(f.ENGN_mixt);
}

// A governed speed on 0..1 of the user's propeller range.
float prop_ratio(float v)
{
  const float lo = pln[0].RSC_mingreen_prp, hi = pln[0].RSC_redline_prp;
  return hi == lo ? 0.5f : (v - lo) / (hi - lo);
}

void bar(float x, float value)
{
  OGL_framerect(61, 1, x - 10, 313, 21, 101);
  OGL_fillrect(66, 1, x - 10, 313, 21, fltlim(value, 0, 1) * 100);
}

void draw_zones()
{
  BTN_frame2(5, 38, 277, 386, 156, mnw.text[403]);
  const float cx = 126, cy = 364;
  // The stick's square with the pitch-and-roll zone in it.
  OGL_framerect(61, 1, cx - 50, cy - 50, 101, 101);
  const float zw = mnw.joy_null_rat[1] * 100, zh = mnw.joy_null_rat[0] * 100;
  OGL_fillrect(66, 1, cx - zw / 2, cy - zh / 2, zw, zh);
  // The yaw zone in the bar below.
  OGL_framerect(61, 1, cx - 50, 284, 101, 21);
  const float yw = mnw.joy_null_rat[2] * 100;
  OGL_fillrect(66, 1, cx - yw / 2, 284, yw, 21);
  // Where the stick and the pedals are now.
  OGL_fillrect(73, 1, cx + fltlim(NZ_roll, -1, 1) * 50 - 1, cy + fltlim(NZ_ptch, -1, 1) * 50 - 1, 3, 3);
  OGL_fillrect(73, 1, cx + fltlim(NZ_hdng, -1, 1) * 50 - 1, 293, 3, 3);
  // The levers.
  bar(46, NZ_lbrk);
  bar(186, NZ_rbrk);
  bar(216, NZ_thro);
  bar(246, prop_ratio(NZ_prop));
  bar(276, NZ_mixt);
  bar(306, NZ_heat);
  bar(336, NZ_vect / 120);
  bar(366, NZ_swee);
  bar(396, prop_ratio(NZ_coll));
}

}  // namespace

void manage_nul()
{
  screen_frame();
  BTN_frame2(5, 38, 48, mnw.win_dx - 76, 219, "");
  if (mnw.has_joy || console_chosen()) {
    const float decay = 1 - 0.5f * mnw.prd;
    for (float& z : mnw.joy_null_rat) z *= decay;
    read_axes();
    const float axis[3] = {NZ_ptch, NZ_roll, NZ_hdng};
    for (int k = 0; k < 3; k++)
      if (fabsf(axis[k]) > mnw.joy_null_rat[k]) mnw.joy_null_rat[k] = fabsf(axis[k]);
    draw_zones();
  }
  OGL_string(61, 50, 250, mnw.text[mnw.framerateOK ? 279 : 280], 300, 104);
}
