// PLN_PROCS_general.cpp -- the general data window (identity, airspeed
// markings and G limits, lights, viewpoint, head-up display, hooks, cockpit
// and warning options) and the systems window.
#include <cstring>
#include <string>

#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "PLN_PROCS.h"

namespace {

// Draws the general data and systems windows for pln[0], with each field working directly on the
// aircraft's own members. The general window converts the eight marking speeds to the unit on
// display, lets speed_fields draw and edit them, and turns them back into knots before
// option_fields draws the rest. That order is essential, because between the two conversions the
// aircraft itself holds display values. Some fields depend on the aircraft type, engine count or
// retractable gear, and a hidden field keeps its value. The systems window needs no conversion.
constexpr int C = PLN_FIELD_COLOUR;

// The leading space matters, since marking() appends this directly after the full stop of the
// sentence before it.
const char* const kMarkingsOnly =
    " THESE NUMBERS ARE FOR AIRSPEED INDICATOR MARKINGS ONLY, AND ARE NOT USED IN THE FLIGHT MODEL!";

std::string marking(const char* what) { return std::string(what) + kMarkingsOnly; }

// These texts are joined once, when the program starts, and live until it ends. Their c_str()
// pointers therefore stay good from frame to frame, with no string built anew for each field.
const std::string kHelpVmca = marking(
    "This is the minimum speed below which you can still steer the plane with an engine out and the other at full throttle.");
const std::string kHelpVso = marking("This is the speed below which the airplane will stall with the flaps deployed.");
const std::string kHelpVs = marking("This is the speed below which the airplane will stall with the flaps retracted.");
const std::string kHelpVyse = marking("This is the best climb speed with one engine out.");
const std::string kHelpVfe = marking("This is the maximum allowable speed for extended flaps.");
const std::string kHelpVle = marking("This is the maximum allowable speed for extended gear.");
const std::string kHelpVno = marking("This is the maximum allowable speed for flying in rough air.");
// Vne has its own wording because it also bears on limit loads, so it does not go through
// marking() and is passed without c_str().
const char* const kHelpVne =
    "This is the maximum allowable airspeed. The airframe will fail if you exceed this speed by more than about 25%. "
    "THESE NUMBERS ARE FOR AIRSPEED INDICATOR MARKINGS AND LIMIT-LOADS ONLY, AND ARE NOT USED IN THE FLIGHT MODEL!";
const std::string kHelpMmo =
    marking("This is the maximum allowable mach number, applicable to turbine machines only.");
// The factor of 1.5 links the two kinds of load: the 5.7 quoted below for the normal category is a
// limit load of 3.8 times 1.5, and 6.6 for the utility category is 4.4 times 1.5.
const char* const kUltimate =
    " (These are ULTIMATE NOT LIMIT loads! Handbooks typically list the LIMIT loads, but the ULTIMATE (actual failure) loads are 50% higher!).";
// The first piece is made a std::string because two plain character pointers cannot be added with
// a plus sign.
const std::string kHelpGpos =
    std::string("This is the maximum allowable POSITIVE G-load, above which you will suffer catastrophic airframe failure. "
                "Normal category: 5.7. Utility category: 6.6.") + kUltimate;
const std::string kHelpGneg =
    std::string("This is the maximum allowable NEGATIVE G-load, above which you will suffer catastrophic airframe failure. "
                "Normal category: 2.3. Utility category: 2.6.") + kUltimate;

const char* const kHelpTail =
    "This is the tail number of the aircraft. Each plane in the world has its own tail number.";
const char* const kHelpRefuel =
    "Check here if there is a refueling port for air-to-air refueling. THIS MAY EITHER BE THE PROBE THAT DISPATCHES THE "
    "FUEL, IN THE CASE OF THE REFUELER, OR THE RECEPTACLE, IN THE CASE OF THE PLANE THAT RECEIVES THE FUEL.";
const char* const kHelpHudX =
    "This is where on the windshield the horizon will be, straight ahead, with the nose level. This is how many pixels "
    "right from the left side of the screen. 512 is recommended. It is also the HUD center location.";
const char* const kHelpHudY =
    "This is where on the windshield the horizon will be, straight ahead, with the nose level. This is how many pixels "
    "up from the bottom of the screen. 590 is recommended. It is also the HUD center location.";
const char* const kHelpWarn =
    "Use this option if your aircraft has an aural warning system for things like sink rate and landing gear. This is "
    "normally used on airliners.";

// The eight marking speeds, stored in knots.
float* marking_speed(acft_struct& a, int k)
{
  // The index must be 0 to 7, as nothing checks it. Mmo is left out because a Mach number is a
  // ratio and must not be scaled between knots and miles per hour. A further speed needs a larger
  // table here and larger arrays and loop limits in pln_window_general.
  float* const s[8] = {&a.Vmca, &a.Vso, &a.Vs, &a.Vyse, &a.Vfe, &a.Vle, &a.Vno, &a.Vne};
  return s[k];
}

// Call this only between the two conversion loops of pln_window_general, as the speeds it shows
// are expected in the display unit by then.
void speed_fields(acft_struct& a)
{
  // Type 0 is treated as an aeroplane. With one engine, Vmca and Vyse are not drawn, and the
  // remaining fields keep their places, leaving gaps rather than moving up.
  const bool plane = a.ac_type == 0, multi = a.num_engines > 1 && plane;
  if (multi) BTN_float(C, 88, 565, &a.Vmca, 3, 0, 0, pln_text(0), kHelpVmca.c_str());
  if (plane) BTN_float(C, 88, 515, &a.Vso, 3, 0, 0, pln_text(1), kHelpVso.c_str());
  if (plane) BTN_float(C, 88, 465, &a.Vs, 3, 0, 0, pln_text(2), kHelpVs.c_str());
  if (multi) BTN_float(C, 88, 415, &a.Vyse, 3, 0, 0, pln_text(3), kHelpVyse.c_str());
  if (plane) BTN_float(C, 88, 365, &a.Vfe, 3, 0, 0, pln_text(4), kHelpVfe.c_str());
  // Vle depends on retractable gear alone, so it can also appear for a craft that is not of type
  // 0.
  if (a.gear_retract != 0) BTN_float(C, 88, 315, &a.Vle, 3, 0, 0, pln_text(5), kHelpVle.c_str());
  if (plane) BTN_float(C, 88, 265, &a.Vno, 3, 0, 0, pln_text(6), kHelpVno.c_str());
  BTN_float(C, 88, 215, &a.Vne, 3, 0, 0, pln_text(7), kHelpVne);
  if (plane) BTN_float(C, 78, 165, &a.Mmo, 4, 2, 0, pln_text(8), kHelpMmo.c_str());
  BTN_float(C, 88, 115, &a.Gpos, 3, 1, 0, pln_text(9), kHelpGpos.c_str());
  BTN_float(C, 88, 65, &a.Gneg, 3, 1, 0, pln_text(10), kHelpGneg.c_str());
}

// One column of three location fields (Z, X, Y from the top).
void location_column(float x, float* z, float* xx, float* y, const char* noun, int label0)
{
  // A negative label0 leaves the column without labels, for columns standing beside one that has
  // them. Otherwise three texts in a row are used: 11 gives 11 for Z, 12 for X and 13 for Y, so
  // these texts must stay together and in that order.
  pln_loc_field(x, 515, z, 4, 1, 'z', noun, label0 < 0 ? "" : pln_text(label0));
  pln_loc_field(x, 465, xx, 4, 1, 'x', noun, label0 < 0 ? "" : pln_text(label0 + 1));
  pln_loc_field(x, 415, y, 4, 1, 'y', noun, label0 < 0 ? "" : pln_text(label0 + 2));
}

// Each light's check box sits 20 units right of the x given to its location column, so the two
// must be moved together: the first landing light has its box at 360 and its column at 340.
void option_fields(acft_struct& a)
{
  BTN_boolean(360, 555, &a.has_lanlite1, "", "Check here if there is a landing light.");
  BTN_boolean(420, 555, &a.has_lanlite2, "", "Check here if there is a second landing light.");
  BTN_boolean(480, 555, &a.has_lanlite3, "", "Check here if there is a third landing light.");
  BTN_boolean(540, 555, &a.has_fuserb1, "", "Check here if there is a rotating beacon.");
  BTN_boolean(600, 555, &a.has_fuserb2, "", "Check here if there is a second rotating beacon.");
  BTN_boolean(660, 555, &a.has_taillite, "", "Check here if there is a tail light.");
  BTN_boolean(720, 555, &a.has_refuel, "", kHelpRefuel);

  location_column(280, &a.peZ, &a.peX, &a.peY, "pilot's viewpoint location", 11);
  // The location fields are drawn whether or not the matching box is ticked, so a position can be
  // entered before the light is switched on.
  location_column(340, &a.lanlite1Z, &a.lanlite1X, &a.lanlite1Y, "landing light location", -1);
  location_column(400, &a.lanlite2Z, &a.lanlite2X, &a.lanlite2Y, "landing light location", -1);
  location_column(460, &a.lanlite3Z, &a.lanlite3X, &a.lanlite3Y, "landing light location", -1);
  location_column(520, &a.fuserb1Z, &a.fuserb1X, &a.fuserb1Y, "rotating beacon location", -1);
  location_column(580, &a.fuserb2Z, &a.fuserb2X, &a.fuserb2Y, "rotating beacon location", -1);
  location_column(640, &a.tailliteZ, &a.tailliteX, &a.tailliteY, "tail light location", -1);
  location_column(700, &a.refuel_Z, &a.refuel_X, &a.refuel_Y, "refueling port location", 14);

  BTN_float(C, 290, 365, &a.yawstringx, 3, 0, 0, pln_text(17), "yaw string location");
  BTN_float(C, 290, 315, &a.yawstringy, 3, 0, 0, pln_text(18), "yaw string location");
  BTN_float(C, 470, 365, &a.HUD_cntrx, 3, 0, 0, pln_text(19), kHelpHudX);
  BTN_float(C, 470, 315, &a.HUD_cntry, 3, 0, 0, pln_text(20), kHelpHudY);
  BTN_float(C, 650, 365, &a.HUD_delx, 3, 0, 0, pln_text(21), "This is the HUD width in pixels, if you have a HUD.");
  BTN_float(C, 650, 315, &a.HUD_dely, 3, 0, 0, pln_text(22), "This is the HUD height in pixels, if you have a HUD.");
  BTN_float(C, 420, 215, &a.lanlite_the, 3, 1, 1, pln_text(23),
            "This is the landing light vertical angle... enter a negative number to aim it down a bit if you like... "
            "we find a value of -5.0 works well.");
  BTN_float(C, 420, 165, &a.stall_warn_alpha, 3, 1, 1, pln_text(321),
            "This is the angle of attack at which the stall warning comes on. This is only used by the stall WARNING, "
            "and has no impact on the aerodynamics.");
  pln_loc_field(350, 115, &a.tow_hook_Z, 4, 1, 'z', "tow hook location", pln_text(337));
  pln_loc_field(350, 65, &a.tow_hook_Y, 4, 1, 'y', "tow hook location", pln_text(338));
  pln_loc_field(410, 115, &a.win_hook_Z, 4, 1, 'z', "winch hook location", pln_text(339));
  pln_loc_field(410, 65, &a.win_hook_Y, 4, 1, 'y', "winch hook location", pln_text(340));

  BTN_textlist(630, 215, &a.HUD_type, pln_text(25), pln_text(28),
               "This is what type of Heads Up Display, if any, your craft has. Be sure to enter some decent values "
               "for the HUD width and height in the fields above!");
  BTN_textlist(630, 165, &a.cockpit_type, pln_text(26), pln_text(29),
               "This is what type of cockpit your craft has. If you do not like any of the choices, you can make your "
               "own custom cockpits. See the aircraft included with the program for samples.");
  BTN_textlist(630, 115, &a.asi_kts, pln_text(24), pln_text(27),
               "This indicates if your craft uses miles per hour or knots for airspeed indication.");

  // The two aural warning systems exclude each other; the box clicked keeps
  // its new state.
  if (BTN_boolean(720, 230, &a.warn1EQ, pln_text(240), kHelpWarn) && a.warn1EQ) a.warn2EQ = 0;
  // The call has to stand left of the && because it also draws the box; with the order swapped,
  // the box would vanish while warn2EQ is 0. Switching one system on clears the other, but
  // switching one off leaves the other alone, so both may be off.
  if (BTN_boolean(720, 195, &a.warn2EQ, pln_text(327), kHelpWarn) && a.warn2EQ) a.warn1EQ = 0;
  BTN_boolean(720, 160, &a.is_glossy, pln_text(30), "Check here if the plane has a gloss not matte finish.");
  BTN_boolean(720, 125, &a.has_navlites, pln_text(31),
              "Check here if there are standard nav-lights and beacon visible from the outside.");
  BTN_boolean(720, 90, &a.draw_geo_frnt_views, pln_text(32),
              "Check here to draw the front views of the parts behind the aircraft while you edit it.");
  BTN_boolean(720, 55, &a.draw_geo_side_views, pln_text(33),
              "Check here to draw the side views of the parts behind the aircraft while you edit it.");
}

}  // namespace

// Runs once per frame while the window is shown. It must reach the second conversion loop on each
// pass, so do not add a return between the two loops.
void pln_window_general()
{
  acft_struct& a = pln[0];
  BTN_frame2(2, 26, 619, 877, 64, "");
  BTN_frame2(2, 26, 36, 164, 573, pln_text(400));
  BTN_frame2(2, 200, 266, 703, 343, pln_text(401));
  BTN_frame2(2, 200, 36, 703, 220, pln_text(402));

  BTN_chars(C, 45, 647, a.tailnum, 6, "#", kHelpTail);
  BTN_enterstring(122, 660, a.author, 113, C, 0, &pwin.text_edit, pln_text(287));
  // Both entry lines share pwin.text_edit and are told apart by the numbers 0 and 1 passed just
  // before it.
  BTN_enterstring(122, 635, a.descrip, 113, C, 1, &pwin.text_edit, pln_text(288));
  OGL_string(C, 266, 572, pln_text(286), 9999, 106);

  // The speeds are kept in knots and shown in the aircraft's own unit: an
  // edit made in miles per hour goes back converted.  A speed not edited
  // keeps its stored value exactly, so showing it every frame cannot make
  // it creep by rounding.
  const float k = a.asi_kts == 0 ? con.nm_to_sm : 1.0f;
  // stored holds the exact knots, and shown holds the very number placed in the aircraft for
  // display. Both are needed to tell an edit from an untouched field.
  float stored[8], shown[8];
  for (int i = 0; i < 8; i++) {
    stored[i] = *marking_speed(a, i);
    *marking_speed(a, i) = shown[i] = stored[i] * k;
  }
  // During this call the eight members may hold miles per hour, so nothing that expects knots
  // should be called from here.
  speed_fields(a);
  // An exact float comparison is right here, because an untouched member still holds the same bits
  // that were copied to shown. For 100 knots shown as about 115 mph, an untouched field gets back
  // exactly 100, while an entry of 120 is stored as about 104.3 knots.
  for (int i = 0; i < 8; i++) {
    float* v = marking_speed(a, i);
    *v = (*v == shown[i]) ? stored[i] : *v / k;
  }

  // This follows the conversion back because it holds the list that changes asi_kts. The speeds
  // are in knots again by then, and a new unit takes effect on the next pass, when k is worked out
  // afresh.
  option_fields(a);
}

// These fields are drawn for every aircraft type, with no condition and no change of unit, so
// their order has no effect on the stored values.
void pln_window_systems()
{
  acft_struct& a = pln[0];
  BTN_frame2(2, 26, 120, 365, 102, pln_text(403));
  BTN_frame2(2, 26, 36, 365, 74, pln_text(461));
  BTN_boolean(48, 180, &a.ff_hydraulic, pln_text(37),
              "Hydraulic flight control systems boost controls that are too heavy to be manipulated by human strength. "
              "Unfortunately for humans, they can also fail, rendering an airplane virtually un-steerable. Hydraulic "
              "failures can occur in Aerovant.");
  BTN_boolean(48, 150, &a.ff_stickshaker, pln_text(38),
              "Stick-shakers are helpful but annoying little devices that thrash the stick around in your hand if the "
              "airplane gets close to stalling. They are typically installed in big biz-jets and airliners.");
  // The value is kept in PSI as entered and is a difference between cabin and outside air, not an
  // absolute cabin pressure.
  BTN_float(C, 175, 65, &a.max_press_diff, 3, 2, 0, pln_text(324),
            "This is maximum pressurization that the pressurization system can provide, in PSI. Earth standard "
            "atmosphere is 14.7 at sea level.");
}
