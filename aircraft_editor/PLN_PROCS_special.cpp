// PLN_PROCS_special.cpp -- the windows of the less common control systems:
// control mixing, weight shift, JATO, automatic systems, speed brake and
// chute; vectored thrust, rotor cyclic, puffers and rotor mixing; and the
// artificial stability system with its three sentences in words.
#include <cmath>
#include <cstdio>
#include <string>

#include "INLINE.h"
#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"

namespace {

// Short alias for the colour handed to the BTN_float and OGL_string calls below, so every number
// field and sentence in these windows shares one colour.
constexpr int C = PLN_FIELD_COLOUR;

// A number field of these windows.  With axis set, help is the noun of a
// location and the composed location help is shown.
struct number_row {
  // A pointer to member, not an address, so the constant tables can be built before any aircraft
  // is chosen; draw_rows binds it to pln[0]. It accepts float members only, and an int32_t switch
  // belongs in a flag_row.
  float acft_struct::*member;
  float x, y;
  // digits and decimals go to either kind of field, but negative is passed on only when axis is 0.
  // In a location row it is just a placeholder that keeps the later initialisers in position.
  int digits, decimals, negative;
  // A number for pln_text, not the label itself; the text is looked up each time the row is drawn.
  int label;
  // Holds a complete help text when axis is 0, but only a noun such as "speedbrake" when axis is
  // set. Changing a row's axis therefore means rewriting its help as well.
  const char* help;
  // Either 0 for a plain number or the letter of the axis; the tables below use 'y' and 'z'. It
  // comes last, so the closing value of each row decides which field call it gets.
  char axis;
};
// A check box.
struct flag_row {
  // The switches are int32_t members, so a float cannot slip into a flag table: the compiler
  // rejects the row.
  int32_t acft_struct::*member;
  float x, y;
  int label;
  const char* help;
};

// Walks a table in order and draws one field for each row, and is shared by all three windows. n
// must not exceed the length of the table; with n of 0 nothing is drawn.
void draw_rows(const number_row* rows, int n)
{
  // A reference, not a copy: the fields receive addresses inside pln[0], so an edit lands in the
  // aircraft at once and needs no writing back.
  acft_struct& a = pln[0];
  for (int i = 0; i < n; i++) {
    const number_row& r = rows[i];
    // A location row such as brake_Z passes its 'z' and the noun "speedbrake" to pln_loc_field. A
    // plain row such as brake_area passes its negative setting and its full help to BTN_float
    // instead. Note that the two calls take label and help in opposite order.
    if (r.axis)
      pln_loc_field(r.x, r.y, &(a.*r.member), r.digits, r.decimals, r.axis, r.help, pln_text(r.label));
    else
      BTN_float(C, r.x, r.y, &(a.*r.member), r.digits, r.decimals, r.negative, pln_text(r.label), r.help);
  }
}

// The counterpart of draw_rows for check boxes, used by the special and vector windows. There is
// only one kind of box, so no branch is needed.
void draw_flags(const flag_row* rows, int n)
{
  acft_struct& a = pln[0];
  // BTN_boolean gets the address of the member in pln[0], so it works on the aircraft's own switch
  // rather than on a temporary.
  for (int i = 0; i < n; i++) BTN_boolean(rows[i].x, rows[i].y, &(a.*rows[i].member), pln_text(rows[i].label), rows[i].help);
}

// Takes the row count from the array's type, so a table can grow or shrink without a second number
// to keep in step. kVectorFlags with its three rows gives 3. A bare pointer does not compile here,
// which rules out a wrong count from a decayed array.
template <class T, int N> constexpr int count(const T (&)[N]) { return N; }

// ---------------------------------------------------------------------------
// Special controls
// ---------------------------------------------------------------------------

const char* const kAilDroopPitch =
    "The ailerons can droop as you pull back on the stick to provide extra lift for pull-ups. We are aware of no "
    "planes that actually do this. 2 sets of ailerons are provided so you can have inboard and outboard ailerons "
    "with different deflections.";
// Shared by the ail1flaps and ail2flaps rows, as kAilDroopPitch is by the two pitch rows, so a
// change of wording reaches both aileron sets.
const char* const kAilDroopFlaps =
    "The ailerons can droop as the flaps are deployed to provide extra lift for take-off and landing. Short-take-off "
    "and landing aircraft, as well as some complex fighters, do this. 2 sets of ailerons are provided so you can "
    "have inboard and outboard ailerons with different deflections.";

// Rows are filled by position: member, x, y, digits, decimals, negative, label, help, axis. The
// jato_Z row thus reads as x 135, y 665, four digits, one decimal, negative 1, label text 216, a
// noun and axis 'z'. Each position must lie within one of the frames that pln_window_special
// draws; the JATO column at x 135 with y from 415 to 665 belongs to the frame that starts at 26,
// 369 and is 300 by 340.
const number_row kSpecialNumbers[] = {
    {&acft_struct::flap_roll, 900, 315, 3, 1, 0, 544,
     "This is how much the flaps move (in degrees) with full roll input from pilot, in addition to any existing "
     "flap setting... flaps can move down only.", 0},
    {&acft_struct::flap_ptch, 900, 265, 3, 1, 0, 545,
     "This is how much the flaps move (in degrees) with full pitch input from pilot, in addition to any existing "
     "flap setting... flaps can move down only.", 0},
    {&acft_struct::mass_shift, 900, 665, 6, 1, 1, 546,
     "This is the weight you want to shift around with control input, as done in hang-gliders. This much of your "
     "total weight from the weight and balance screen will be shifted.", 0},
    {&acft_struct::mass_shift_dx, 910, 615, 5, 2, 1, 547,
     "This is how much you shift left and right from center, in feet. This is the distance you can move the weight "
     "from center. Useful for Hang-Gliders.", 0},
    {&acft_struct::mass_shift_dz, 910, 565, 5, 2, 1, 548,
     "This is how much you shift fore and aft from center, in feet. This is the distance you can move the weight "
     "from center. Useful for Hang-Gliders.", 0},
    {&acft_struct::wing_tilt_roll, 910, 465, 5, 2, 1, 549,
     "This is how much you tilt the wing left and right in degrees with control input to roll the plane.", 0},
    {&acft_struct::wing_tilt_ptch, 910, 415, 5, 2, 1, 550,
     "This is how much you tilt the wing up and down in degrees with control input to pitch the plane.", 0},
    {&acft_struct::jato_Z, 135, 665, 4, 1, 1, 216, "JATO exhaust nozzle", 'z'},
    {&acft_struct::jato_Y, 135, 615, 4, 1, 1, 217, "JATO exhaust nozzle", 'y'},
    {&acft_struct::jato_theta, 135, 565, 3, 0, 0, 218,
     "This is the JATO (Jet Assisted Take Off) angle from the horizontal.", 0},
    {&acft_struct::jato_thrust, 135, 515, 7, 0, 0, 219,
     "This is the thrust that the JATO (Jet Assisted Take Off) puts out during its burn.", 0},
    {&acft_struct::jato_dur, 135, 465, 3, 0, 0, 220,
     "This is how long the JATO (Jet Assisted Take Off) burns before it burns out.", 0},
    {&acft_struct::jato_sfc, 135, 415, 4, 2, 0, 221,
     "This is how many pounds of rocket fuel are burned per pound-hour of thrust.", 0},
    {&acft_struct::stabroll, 500, 665, 3, 1, 1, 222,
     "The stabilators or elevators (on the horizontal stabilizer or tail) can deflect differentially to assist in "
     "roll control. Some fighters do this.", 0},
    {&acft_struct::stabhdng, 500, 615, 3, 1, 1, 223,
     "The stabilators or elevators (on the horizontal stabilizer or tail) can deflect differentially to provide "
     "yaw control if the horizontal stabilizer has a dihedral above 45 degrees or so. Some light aircraft with "
     "V-tails do this.", 0},
    {&acft_struct::elevflaps, 500, 565, 3, 1, 1, 228,
     "Deploy the elevator this many degrees (in addition to any other input) with full flap extension.", 0},
    {&acft_struct::ail1pitch, 500, 515, 3, 1, 1, 224, kAilDroopPitch, 0},
    {&acft_struct::ail1flaps, 500, 465, 3, 1, 1, 225, kAilDroopFlaps, 0},
    {&acft_struct::ail2pitch, 660, 515, 3, 1, 1, 226, kAilDroopPitch, 0},
    {&acft_struct::ail2flaps, 660, 465, 3, 1, 1, 227, kAilDroopFlaps, 0},
    {&acft_struct::ail2vmax, 490, 415, 4, 0, 0, 229,
     "The OUTER ailerons on many modern jets dis-engage above a certain indicated airspeed, leaving only the inner "
     "ailerons for roll control. Use AILN-1 for the inner ailerons and AILN-2 for the outer ones in your model, "
     "with a cutout entered here to center the outer ailerons above this speed.", 0},
    {&acft_struct::tvec_ptch, 675, 315, 3, 1, 0, 230,
     "The thrust will vector up or down with the flight control deflection to aid in pitch control. Used in some "
     "new fighters.", 0},
    {&acft_struct::tvec_roll, 675, 265, 3, 1, 0, 231,
     "The thrust will vector up or down with the flight control deflection to aid in roll control. This will only "
     "help with planes with more than one engine, so the up-down will help with roll. Used in some new fighters.", 0},
    {&acft_struct::tvec_hdng, 675, 215, 3, 1, 0, 232,
     "The thrust will vector left or right with the flight control deflection to aid in yaw control. Used in some "
     "new fighters.", 0},
    {&acft_struct::diff_thro_with_hdng, 680, 65, 3, 2, 0, 233,
     "Throttle will go up or down on either side of the craft with yaw deflection to aid in yaw control. Used in "
     "flying wings for yaw control.", 0},
    {&acft_struct::brake_Z, 160, 115, 4, 1, 1, 242, "speedbrake", 'z'},
    {&acft_struct::chute_Z, 160, 65, 4, 1, 1, 243, "chute", 'z'},
    {&acft_struct::brake_Y, 220, 115, 4, 1, 1, 244, "speedbrake", 'y'},
    {&acft_struct::chute_Y, 220, 65, 4, 1, 1, 245, "chute", 'y'},
    {&acft_struct::brake_area, 400, 115, 3, 0, 0, 246,
     "This is the frontal area (in square feet) of any fuselage-mounted speedbrakes. Many fighters have these.", 0},
    {&acft_struct::chute_area, 400, 65, 5, 0, 0, 247,
     "This is the frontal area (in square feet) of any parachutes. A few (rare) high-speed airplanes have these.", 0},
};

// The two phase_tvect switches sit at x 650, inside the frame of the thrust vectoring numbers. The
// other eleven form a grid in the frame for automatic systems, with columns at x 45, 215 and 385
// and rows at y 320, 280, 240 and 200. The third column has three entries, so 385, 200 is the free
// cell.
const flag_row kSpecialFlags[] = {
    {&acft_struct::phase_tvect_out_at_90, 650, 165, 318,
     "A VTOL could conceivably not vector the thrust in hover (using puffers to maneuver instead) but still vector "
     "thrust in regular flight like a thrust-vectoring fighter. Do this here."},
    {&acft_struct::phase_tvect_out_at_00, 650, 115, 332,
     "Tilt-rotor VTOLs use thrust-vectoring for maneuvering when the vector is at 90 degrees, but lock the rotors "
     "as the vector goes to zero. Do this here with your thrust-vectoring, if desired."},
    {&acft_struct::autosbrkEQ, 45, 320, 234,
     "Use this option if you want the speedbrakes (if equipped) to automatically deploy when the craft touches "
     "down. This is normally used on airliners."},
    {&acft_struct::autofbrkEQ, 45, 280, 235,
     "Use this option if you want the wheel brakes to automatically activate when the craft touches down. This is "
     "normally used on airliners."},
    {&acft_struct::autosweepEQ, 45, 240, 236,
     "Use this option if you want the wings to automatically sweep with flap deployment. This is used on some "
     "canard aircraft to keep the craft in trim in all configurations."},
    {&acft_struct::flaps_with_gearEQ, 45, 200, 325,
     "Use this option if you want the flaps to automatically deploy with the landing gear. This is used on some "
     "fighters to simplify cockpit workload."},
    {&acft_struct::autoslatEQ, 215, 320, 237,
     "Use this option if you want the slats to automatically deploy when the wing gets close to a stall to prevent "
     "the stall. This is used on many fighters."},
    {&acft_struct::antiiceEQ, 215, 280, 238,
     "Use this option if your craft has anti-ice equipment to keep ice from forming in visible moisture near the "
     "freezing point."},
    {&acft_struct::arrestingEQ, 215, 240, 239,
     "Use this option if your craft has arresting gear, as used for aircraft carrier operations."},
    {&acft_struct::rev_on_touchdown, 215, 200, 326,
     "Automatically reverse thrust on touchdown. Some fighters do this."},
    {&acft_struct::gearhornEQ, 385, 320, 241,
     "Use this option if your craft is equipped with a simple warning that will activate if you do not lower your "
     "landing gear when you reduce power. This system is used on many light aircraft."},
    {&acft_struct::auto_trimEQ, 385, 280, 319,
     "Use this option if your craft automatically trims out pitch loads. This system is used on some fly-by-wire "
     "aircraft."},
    {&acft_struct::flaps_with_vecEQ, 385, 240, 329,
     "Use this option if your craft automatically brings in flaps as you lower the thrust vector. Helps lower "
     "cockpit workload."},
};

// ---------------------------------------------------------------------------
// Vectored thrust and rotors
// ---------------------------------------------------------------------------

const char* const kPuffers =
    "'Puffers' are air-jets at the extremities of the airplane that can pitch, yaw, and roll the airplane in hover. "
    "They create pitch, roll, and yaw moments (torques) that can be entered here.";
// Serves the puffZ, puffX and puffY rows, which are pushes along an axis, while kPuffers serves
// puffM, puffL and puffN, which are moments.
const char* const kRockets =
    "Maneuvering rockets are used on spacecraft to push you fore, aft, left, right, up or down. You may of course "
    "experiment with them on any craft. There are activation buttons in the instrument list that you can press to "
    "activate them.";
// One text for both limits, rotor_trim_max_fwd and rotor_trim_max_aft, so it has to stay true of
// either direction.
const char* const kRotorTrim =
    "Some autogyros might deflect the rotor AND a stabilizer for pitch control. This is the amount you can trim the "
    "rotor separately from the stabilizer to trim your rotor RPM. You better select a rotor trim handle for the "
    "cockpit to use this function!";

// Every row ends in 0, so all of them go through BTN_float. That includes vectarmZ and vectarmY:
// they are lengths measured from the pivot point to the thrust center, and each brings its own
// full help instead of a noun for the location help. Rows with the same x and y steps of 50 form
// the columns of a frame.
const number_row kVectorNumbers[] = {
    {&acft_struct::vectarmZ, 400, 565, 3, 1, 1, 249,
     "This is how far the pivot point entered in the Engine-2 screen is from the thrust center. It is the "
     "driveshaft length, since the engine is treated as being at the pivot point. It is approx the length of the "
     "nacelle for a tilt-rotor. It could also be the length of a driveshaft for ANY plane, even if not vectored "
     "thrust.", 0},
    {&acft_struct::vectarmY, 450, 565, 3, 1, 1, 341,
     "This is how far the pivot point entered in the Engine-2 screen is from the thrust center. It is the chain "
     "length, since the engine is treated as being at the pivot point. It is approx displacement of the prop from "
     "the pivot point in a motorglider. It could also be the length of a driveshaft for ANY plane, even if not "
     "vectored thrust.", 0},
    {&acft_struct::cyclic_elev, 230, 465, 3, 1, 0, 250,
     "This is how much the pitch of the blades changes with maximum pitch input from the pilot. THIS CYCLIC WILL BE "
     "WASHED OUT WHEN THE DISC TILTS THIS MUCH!", 0},
    {&acft_struct::cyclic_ailn, 280, 465, 3, 1, 0, 251,
     "This is how much the pitch of the blades changes with maximum roll input from the pilot. THIS CYCLIC WILL BE "
     "WASHED OUT WHEN THE DISC TILTS THIS MUCH!", 0},
    {&acft_struct::flap_arm, 230, 415, 3, 1, 0, 252,
     "This is how far out from the axis of rotation of the rotor the flapping arm of the blades is. A larger number "
     "will result in a more powerful, precise, control authority as the centrifugal force of the rotor blades tries "
     "to pull the rotor hub into alignment with the rotor disc. So-called 'teetering' hubs have an arm of ZERO here, "
     "since they have the blades flapping right at the axis of rotation.", 0},
    {&acft_struct::delta3, 230, 365, 3, 1, 0, 253,
     "This is the phase offset of the cyclic correction to get the disc to respond faster and reduce flapping... "
     "though there is initial response in the wrong direction.", 0},
    {&acft_struct::puffM, 120, 265, 6, 0, 0, 254, kPuffers, 0},
    {&acft_struct::puffL, 120, 215, 6, 0, 0, 255, kPuffers, 0},
    {&acft_struct::puffN, 120, 165, 6, 0, 0, 256, kPuffers, 0},
    {&acft_struct::puffZ, 320, 265, 6, 0, 0, 257, kRockets, 0},
    {&acft_struct::puffX, 320, 215, 6, 0, 0, 258, kRockets, 0},
    {&acft_struct::puffY, 320, 165, 6, 0, 0, 259, kRockets, 0},
    {&acft_struct::stab_delinc_to_Vne, 230, 65, 3, 1, 1, 260,
     "Some utility helicopters have the incidence of their stabilizers change on a pre-programmed schedule with "
     "speed. The CHANGE in incidence will be ZERO at ZERO speed, and the number entered here at REDLINE, with "
     "linear interpolation in between.", 0},
    {&acft_struct::tail_with_coll, 630, 465, 3, 1, 0, 261,
     "Some helos interconnect the tail rotor to the collective to minimize pilot input when you change collective. "
     "You can do this here. Remember, ARTIFICIAL STABILITY WILL SUPPLEMENT WHATEVER YOU ENTER HERE!", 0},
    {&acft_struct::diff_coll_with_roll, 630, 415, 3, 1, 0, 262,
     "Tilt-rotor VTOLs will alter the collective pitch (lift) of the rotor on either side to roll the craft in "
     "hover. Enter the parameter for that here.", 0},
    {&acft_struct::diff_coll_with_hdng, 630, 365, 3, 1, 0, 263,
     "Tilt-rotor VTOLs will alter the collective pitch (lift) of the rotor on either side to yaw the craft in "
     "forward flight (!) Enter the parameter for that here.", 0},
    {&acft_struct::diff_coll_with_ptch, 630, 315, 3, 1, 0, 330,
     "Some VTOLs have rotors towards the front and towards the back of the craft... they can adjust their "
     "collective pitch in hover to pitch the aircraft.", 0},
    {&acft_struct::diff_cycl_with_hdng_lon, 630, 265, 3, 1, 0, 264,
     "Tilt-rotor VTOLs will tilt the rotors back and forth in opposite directions to yaw the craft in hover. Enter "
     "the parameter for that here.", 0},
    {&acft_struct::diff_cycl_with_hdng_lat, 630, 215, 3, 1, 0, 331,
     "Tandem-rotor helicopters tilt the rotors left and right in opposite directions to yaw the craft in hover. "
     "Enter the parameter for that here.", 0},
    {&acft_struct::rotor_trim_max_fwd, 630, 115, 3, 1, 1, 266, kRotorTrim, 0},
    {&acft_struct::rotor_trim_max_aft, 630, 65, 3, 1, 1, 267, kRotorTrim, 0},
};

// vectEQ shares the y of 565 with the two arm lengths. The other two switches are stacked at 580
// and 550, on either side of that height, so that both fit in the same frame, which is only 90
// high.
const flag_row kVectorFlags[] = {
    {&acft_struct::vectEQ, 45, 565, 248,
     "Indicate here if the craft can vector its thrust for vertical take-offs and landings. Jump-jets and "
     "tilt-rotors do this."},
    {&acft_struct::auto_rpm_with_tvec, 780, 580, 265,
     "Tilt-rotor VTOLs use high RPM in hover, low RPM in cruise. Enter the high and low values as the green arc in "
     "the engines screen and check this option to automatically phase between these RPMs in flight as you tilt the "
     "thrust vector."},
    {&acft_struct::hide_prop_at_90_vect, 780, 550, 342, "Motorgliders use this option to stow their props."},
};

// ---------------------------------------------------------------------------
// Artificial stability
// ---------------------------------------------------------------------------

const char* const kGain =
    "This indicates how much the artificial stability system will move the controls (in addition to your own "
    "input) to obtain the aircraft rotations specified at left. The larger the number, the more aggressively the "
    "artificial stab system will move the controls to try to get the commanded pitch, heading, or roll.";

// The _lo rows fill the middle frame and the _hi rows the one below it. In both, x 100 holds the
// target for full stick and x 475 the gain on a rate; x 260 holds the gain on the error from a
// target and is used in high-speed mode only. The low-speed targets are all rates, so they need no
// such gain, and neither does high-speed roll, whose target is also a rate. Gains are fractions
// with four decimals, which the sentences turn into percent.
const number_row kStabilityNumbers[] = {
    {&acft_struct::ASloV, 204, 660, 4, 0, 0, 268,
     "This is the airspeed (in knots indicated) below which the low-speed stability system will be in place. The "
     "stability system will phase smoothly between the low and high speeds.", 0},
    {&acft_struct::AShiV, 471, 660, 4, 0, 0, 269,
     "This is the airspeed (in knots indicated) above which the high-speed stability system will be in place. The "
     "stability system will phase smoothly between the low and high speeds.", 0},
    {&acft_struct::ASmaxp_lo, 100, 565, 3, 0, 0, 270,
     "The artificial stability system will attempt to give you this pitch rate with full-scale control deflection "
     "when in the low-speed mode, as defined above.", 0},
    {&acft_struct::ASmaxh_lo, 100, 515, 3, 0, 0, 271,
     "The artificial stability system will attempt to give you this yaw rate with full-scale control deflection "
     "when in the low-speed mode, as defined above.", 0},
    {&acft_struct::ASmaxr_lo, 100, 465, 3, 0, 0, 272,
     "The artificial stability system will attempt to give you this roll rate with full-scale control deflection "
     "when in the low-speed mode, as defined above.", 0},
    {&acft_struct::ASp_lo_rate, 475, 565, 5, 4, 0, 276, kGain, 0},
    {&acft_struct::ASh_lo_rate, 475, 515, 5, 4, 0, 277, kGain, 0},
    {&acft_struct::ASr_lo_rate, 475, 465, 5, 4, 0, 278, kGain, 0},
    {&acft_struct::ASmaxg_hi, 100, 385, 3, 1, 0, 541,
     "The artificial stability system will attempt to give you this G-load with full-scale control deflection "
     "when in the high-speed mode, as defined above.", 0},
    {&acft_struct::ASmaxp_hi, 100, 335, 3, 0, 0, 273,
     "The artificial stability system will attempt to give you this angle of attack with full-scale control "
     "deflection when in the high-speed mode, as defined above.", 0},
    {&acft_struct::ASmaxh_hi, 100, 285, 3, 0, 0, 274,
     "The artificial stability system will attempt to give you this sideslip with full-scale control deflection "
     "when in the high-speed mode, as defined above.", 0},
    {&acft_struct::ASmaxr_hi, 100, 235, 3, 0, 0, 275,
     "The artificial stability system will attempt to give you this roll rate with full-scale control deflection "
     "when in the high-speed mode, as defined above.", 0},
    {&acft_struct::ASg_hi_pos, 260, 385, 5, 4, 0, 542, kGain, 0},
    {&acft_struct::ASp_hi_pos, 260, 335, 5, 4, 0, 279, kGain, 0},
    {&acft_struct::ASh_hi_pos, 260, 285, 5, 4, 0, 280, kGain, 0},
    {&acft_struct::ASg_hi_rate, 475, 385, 5, 4, 0, 543, kGain, 0},
    {&acft_struct::ASp_hi_rate, 475, 335, 5, 4, 0, 281, kGain, 0},
    {&acft_struct::ASh_hi_rate, 475, 285, 5, 4, 0, 282, kGain, 0},
    {&acft_struct::ASr_hi_rate, 475, 235, 5, 4, 0, 283, kGain, 0},
};

// A stored value as the sentences show it: truncated towards zero.
std::string whole(float v)
{
  // Truncating comes first so that the zero test below also catches small negatives: -0.4 becomes
  // -0 here and is then replaced by plain 0. Otherwise 2.9 gives 2 and -3.7 gives -3.
  double t = std::trunc((double)v);
  // Infinity and NaN become 0 as well, so a damaged value still yields a readable sentence.
  if (t == 0 || !std::isfinite(t)) t = 0;   // no "-0", and nothing unprintable
  // The largest float has 39 digits before the point, so with a sign and the terminator 41 bytes
  // are enough and 64 cannot overflow.
  char s[64];
  // The format would round by itself, turning 2.7 into 3; since t is already whole, it prints
  // exactly what the truncation left.
  snprintf(s, sizeof s, "%.0f", t);
  return s;
}
// Turns a gain stored as a fraction into whole percent, again cut towards zero: 0.0125 becomes
// 1.25 and reads "1". A gain below 0.01 reads "0", although the number field shows it with four
// decimals.
std::string percent(float v) { return whole(v * 100); }

}  // namespace

// Frames come first and the fields that lie inside them follow, so moving a frame means moving its
// rows in the tables too. The window keeps no state of its own; everything it edits is in pln[0].
void pln_window_special()
{
  // After the style come x, y, width and height. This frame covers x 26 to 326 and y 369 to 709,
  // and the next starts at 336, leaving a gap of 10 between them.
  BTN_frame2(2, 26, 369, 300, 340, pln_text(445));
  BTN_frame2(2, 336, 369, 420, 340, pln_text(446));
  BTN_frame2(2, 26, 169, 490, 190, pln_text(447));
  BTN_frame2(2, 26, 36, 490, 123, pln_text(448));
  BTN_frame2(2, 526, 36, 230, 323, pln_text(449));
  // The three frames of the right-hand column take the rows at x 900 and 910: weight shift at y
  // 565 to 665 here, then wing tilt at 415 and 465, then the flap mixing at 265 and 315.
  BTN_frame2(2, 766, 519, 233, 190, pln_text(492));
  BTN_frame2(2, 766, 369, 233, 141, pln_text(493));
  BTN_frame2(2, 766, 218, 233, 141, pln_text(494));
  draw_rows(kSpecialNumbers, count(kSpecialNumbers));
  draw_flags(kSpecialFlags, count(kSpecialFlags));
}

// Works like pln_window_special with its own pair of tables. Each frame is matched to its rows by
// coordinates alone, since nothing in the tables names the frame a row belongs to.
void pln_window_vectors()
{
  BTN_frame2(2, 26, 519, 810, 90, pln_text(450));
  BTN_frame2(2, 26, 319, 400, 190, pln_text(451));
  BTN_frame2(2, 26, 119, 400, 190, pln_text(452));
  // This frame is only 73 high, from y 36 to 109, and holds the single stab_delinc_to_Vne row at y
  // 65; a second row at the usual step of 50 would not fit.
  BTN_frame2(2, 26, 36, 400, 73, pln_text(453));
  BTN_frame2(2, 436, 169, 400, 340, pln_text(455));
  BTN_frame2(2, 436, 36, 400, 123, pln_text(456));
  // The switches go first here and the numbers second, the reverse of the special window. The two
  // tables hold different member types, so no member can appear in both.
  draw_flags(kVectorFlags, count(kVectorFlags));
  draw_rows(kVectorNumbers, count(kVectorNumbers));
}

// Puts one pitch rule into words: n 0 is the low-speed pitch rate, 1 the high-speed angle of
// attack and 2 the high-speed G-load. Heading and roll have no sentence. It only reads the
// aircraft it is given, which need not be pln[0], and returns a fresh string.
std::string pln_stability_sentence(const acft_struct& a, int n)
{
  // The wording shared by all three sentences. It starts with a space and ends with one because a
  // number is joined directly to either end.
  const std::string intro = " knots indicated airspeed, we will let full JOYSTICK pitch deflection command a ";
  // With ASloV 120, ASmaxp_lo 10 and ASp_lo_rate 0.05 this reads "Below 120 knots", then "a 10
  // degrees per second pitch rate", and ends with "5 percent for each degree per second".
  if (n == 0)
    return "Below " + whole(a.ASloV) + intro + whole(a.ASmaxp_lo) +
           " degrees per second pitch rate... NO MATTER THE ANGLE OF ATTACK! We will try to give you this pitch "
           "rate by moving the pitch controls " +
           percent(a.ASp_lo_rate) + " percent for each degree per second of pitch rate we are away from this target.";
  // Two gains appear here: ASp_hi_pos acts on the error in angle of attack, and ASp_hi_rate on the
  // pitch rate, to damp the motion. With 0.02 and 0.01 the controls move 2 percent per degree of
  // error and 1 percent per degree per second.
  if (n == 1)
    return "Above " + whole(a.AShiV) + intro + whole(a.ASmaxp_hi) +
           " degrees of angle of attack. We will try to give you this pitch rate by moving the pitch controls " +
           percent(a.ASp_hi_pos) +
           " percent per degree error in the actual angle of attack from the target angle of attack. To try to "
           "avoid overshoots, we will move the pitch controls " +
           percent(a.ASp_hi_rate) + " percent for each degree per second of pitch rate.";
  // The field for ASmaxg_hi has one decimal but the sentence drops it, so a target of 2.5 reads "2
  // G-units". The gains follow the same pattern as for angle of attack, with G in place of
  // degrees.
  if (n == 2)
    return "Above " + whole(a.AShiV) + intro + whole(a.ASmaxg_hi) +
           " G-units. We will try to give you this G-load by moving the pitch controls " + percent(a.ASg_hi_pos) +
           " percent per G-unit error in the actual G from the target G. To try to avoid overshoots, we will move "
           "the pitch controls " +
           percent(a.ASg_hi_rate) + " percent for each G per second of G-rate.";
  // Any other n, negative ones included, gives an empty sentence rather than an error, so a caller
  // may draw the result without checking it.
  return "";
}

// The order matters: frames, then sentences, then number fields, and the speed check last. An edit
// made by draw_rows therefore reaches the sentences on the next drawing, by which time the check
// has already corrected the pair of speeds.
void pln_window_stability()
{
  // Used both for the sentences and for the correction at the end, which writes to the aircraft
  // itself and not just to what is shown.
  acft_struct& a = pln[0];
  BTN_frame2(2, 26, 619, 692, 90, pln_text(457));
  BTN_frame2(2, 26, 439, 692, 170, pln_text(458));
  BTN_frame2(2, 26, 209, 692, 220, pln_text(459));
  BTN_frame2(2, 26, 36, 692, 163, "");
  // The inner border lies 10 units inside the outer one at the left and at the lower y edge; the
  // sentences go inside it.
  BTN_frame2(5, 36, 46, 670, 146, "");
  // The sentences tell the settings as the frame found them.
  const float ys[3] = {175, 135, 85};
  // The second sentence is the longest and has 50 units before the next one, while the first has
  // 40. Starting at x 46, the 652 ends at 698, just short of the inner border at 706, so change
  // these together. The temporary string lives until the call returns, which keeps its c_str valid
  // for that long.
  for (int n = 0; n < 3; n++) OGL_string(C, 46, ys[n], pln_stability_sentence(a, n).c_str(), 652, 106);
  // These fields can leave AShiV below ASloV, so the check has to follow them. It raises the high
  // speed and leaves the low one alone: 150 and 100 become 150 and 151.
  draw_rows(kStabilityNumbers, count(kStabilityNumbers));
  // The high-speed mode begins at least a knot above the low-speed one.
  if (a.AShiV < a.ASloV + 1) a.AShiV = a.ASloV + 1;
}
