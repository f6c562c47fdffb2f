// PLN_PROCS_engines.cpp -- the engine window (engine and rotor data shared
// by all engines) and the engines-and-propellers window (one column per
// thrust point).
#include <string>

#include "INLINE.h"
#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "PLN_PROCS.h"

namespace {

constexpr int C = PLN_FIELD_COLOUR;

// Engine type codes as these windows treat them.
enum {
  // Used as an upper bound in tests such as t <= EN_MOTOR, so the propeller-driving types have to
  // stay numbered from 0 up to this one.
  EN_MOTOR = 3,        // the last of the propeller-driving types 0..3
  EN_ROCKET = 6,
  // Although a rocket, it counts as driving a propeller, so its column gets the blade, chord and
  // pitch fields.
  EN_TIP_ROCKET = 7,
  // Lies just past the eight entries of the fuel table in pln_default_sfc, which is why choosing a
  // lift fan leaves the consumption as it was.
  EN_LIFT_FAN = 8,
};

// Blade chords are stored in feet but edited in inches.
constexpr float kFeetToInches = 12.0f;

const char* const kRocketTail =
    " In Aerovant, it is fully throttle-able, though real rocket engines are not always quite so flexible!";
// Returns a temporary string, so the c_str() taken from it is good only within the widget call it
// is passed to.
std::string rocket(const char* what) { return std::string(what) + kRocketTail; }
const char* const kPreRotate =
    "This is how many revolutions of the main rotor there are per revolution of the drive rotor with pre-rotate "
    "engaged. If a JET engine is driving the craft, then this is the RPM of the rotor per PERCENT N1 of the engine. "
    "(Enter 3.50 for 350 rotor RPM at 100% N1, for example).";

}  // namespace

// Gives the fuel consumption a newly chosen engine type starts with: type 2 gives 0.55. A code
// outside the table returns current unchanged, so the caller can assign the result without
// checking the type first.
float pln_default_sfc(int en_type, float current)
{
  // Indexed by engine type. The engines window labels entries 0 to 3 as pounds per hour per
  // horsepower and the later ones as per pound of thrust, so the two groups can't be compared
  // directly. Type 3 starts at zero, meaning no fuel burned.
  static const float by_type[8] = {0.43f, 0.41f, 0.55f, 0.0f, 0.85f, 0.55f, 10.0f, 10.0f};
  if (en_type < 0 || en_type >= 8) return current;   // a lift fan keeps its value
  return by_type[en_type];
}

// Edits the values in pln[0] that belong to the aircraft as a whole rather than to one thrust
// point. The engine count and aircraft type are drawn first, so the tests on ac_type further down
// already see a type chosen in this pass. Nothing is derived here; each field is stored as
// entered.
void pln_window_engine_specs()
{
  acft_struct& a = pln[0];
  BTN_frame2(2, 26, 519, 286, 140, pln_text(404));
  BTN_frame2(2, 26, 36, 286, 473, pln_text(405));
  BTN_frame2(2, 322, 369, 420, 290, pln_text(406));
  BTN_frame2(2, 322, 169, 420, 190, pln_text(407));
  BTN_frame2(2, 322, 36, 420, 123, pln_text(408));

  // The count also decides which columns of the engines window get an engine type and a fuel
  // consumption, and it multiplies the thrust in pln_blown_flap_speed.
  BTN_int_range(C, 225, 615, &a.num_engines, 1, 0, ACF_ENGINES, pln_text(39),
                "This is the total number of engines.");
  BTN_textlist(165, 615, &a.ac_type, pln_text(293), pln_text(40),
               "This will specify how the propellers or rotors are handled in Aerovant.");
  BTN_float(C, 130, 565, &a.throtmax_FWD, 3, 2, 0, pln_text(42),
            "This is maximum throttle that the engine can be set to in Aerovant. Go over 100% if you want to leave "
            "some reserve for emergency operations.");
  BTN_float(C, 260, 565, &a.throtmax_REV, 3, 2, 0, pln_text(43),
            "This is maximum throttle that the engine can be set to in Aerovant WHEN IN REVERSE. Go over 100% if you "
            "want to leave some reserve for emergency operations.");
  BTN_boolean(165, 465, &a.auto_featherEQ, pln_text(44),
              "Some twins have auto-feathering props. In this case, the prop will automatically feather to reduce drag "
              "after an engine failure. It would be certain death in a helicopter, as the rotor would automatically "
              "feather to produce no lift after an engine failure!");
  BTN_boolean(165, 415, &a.has_beta, pln_text(499),
              "Beta is neither forward nor reverse thrust. It is simply putting the prop at zero degrees pitch, "
              "throttle at idle. Doing this provides some drag without working the engine. Some twins have it. Check "
              "here if your airplane does.");
  BTN_boolean(165, 365, &a.drive_by_wire, pln_text(45),
              "Some engines, such as some car engines used in homebuilts, have drive-by wire throttles to maintain "
              "their RPM more precisely and keep the optimum fuel-air mixture, despite varying engine loads and air "
              "densities. Check that here.");
  // Only entry 0 of the array is edited here, one reverse pitch standing for all the propellers.
  BTN_float(C, 150, 315, &a.reversed_pitch[0], 3, 1, 1, pln_text(46),
            "This is the pitch of the prop when in reverse, if it is reverse-equipped in the other engine screen. Be "
            "sure to enter a negative number if the pitch is negative, as it probably is!");
  BTN_float(C, 150, 265, &a.feathered_pitch, 3, 1, 1, pln_text(322),
            "This is the pitch of the prop when feathered, if it is a featherable prop.");
  // A value of 1 means as heavy as solid aluminum, and 0.5 half as heavy. The lower limit keeps
  // the ratio above zero.
  BTN_float_range(C, 150, 215, &a.rotor_mi_rat, 3, 2, 0.01f, 9.9f, pln_text(47),
                  "This is how heavy the prop or rotor is compared to one made of pure aluminum. Composite props, for "
                  "example, are lighter. Heavier props speed up and slow down more slowly, and provide more "
                  "auto-rotation ability in helicopters.");
  BTN_float(C, 150, 165, &a.tip_weight, 3, 0, 0, pln_text(48),
            "This is how many pounds of weight are in EACH rotor tip, increasing the rotor inertia, which is useful "
            "for helos and autogyros.");
  BTN_float(C, 150, 115, &a.tip_mach_des_100, 3, 2, 0, pln_text(49),
            "If you selected a constant-mach prop as the prop type, then the prop governor will automatically adjust "
            "the prop pitch to speed or slow the prop to try to maintain this mach number at the prop tip at 100% "
            "power (interpolating across the throttle range of travel).");
  BTN_float(C, 150, 65, &a.tip_mach_des_50, 3, 2, 0, pln_text(50),
            "If you selected a constant-mach prop as the prop type, then the prop governor will automatically adjust "
            "the prop pitch to speed or slow the prop to try to maintain this mach number at the prop tip at 50% "
            "power (interpolating across the throttle range of travel).");

  BTN_float(C, 400, 615, &a.pmax, 7, 2, 0, pln_text(53),
            "This is the maximum horsepower output of the engine, obtained at sea level at standard temperature and "
            "density.");
  BTN_float(C, 620, 615, &a.critalt, 5, 0, 0, pln_text(55),
            "Engines generally put out less power at high altitude due to thinner air, but turbocharging can keep "
            "packing in air even at high altitudes. The critical altitude is the highest altitude at which the engine "
            "can still put out FULL POWER. This altitude can be above sea-level either by putting a turbocharger on a "
            "reciprocating engine or down-rating a jet or turboprop. Enter 0 for the critical altitude here if you "
            "are doing neither.");
  // With ac_type 1 the field is left out and the stored ratio stays as it is. Elsewhere, a ratio
  // of 2 means a propeller at 2400 RPM has its engine turning at 4800.
  if (a.ac_type != 1)
    BTN_float_range(C, 430, 565, &a.gear_rat, 4, 2, 1, 99.99f, pln_text(54),
                    "This is the gear ratio of the engine to the prop... a gear ratio of 2 means the engine turns "
                    "twice as fast as the prop. Most light planes have a gear ratio of 1.0.");
  BTN_float(C, 640, 565, &a.mpmax, 3, 1, 0, pln_text(56),
            "This is the pressure in the intake manifold at full power at sea level in standard temperature... "
            "non-turbocharged reciprocating engines will see about 29.92.");
  BTN_float(C, 420, 515, &a.RSC_redline_eng, 5, 0, 0, pln_text(57), "This is the maximum allowable engine RPM.");
  BTN_float(C, 620, 515, &a.RSC_maxgreen_eng, 5, 0, 0, pln_text(59),
            "This is the maximum RPM that can be obtained with the prop control.");
  BTN_float(C, 420, 465, &a.RSC_idlespeed_eng, 5, 0, 0, pln_text(58), "This is the RPM at which the engine idles.");
  BTN_float(C, 620, 465, &a.RSC_mingreen_eng, 5, 0, 0, pln_text(60),
            "This is the minimum RPM that can be obtained with the prop control.");
  // The interconnection ratio: pinned at 1 for an aeroplane, whose linked
  // propellers all turn at one speed.
  if (a.ac_type == 0)
    BTN_float_range(C, 430, 415, &a.tail_or_main_omegarat, 4, 2, 1, 1, pln_text(51),
                    "This is interconnection gear ratio of any connected propellers... always 1.00 for aircraft since "
                    "all interconnected props will turn at the same speed.");
  // The same stored field serves all three aircraft types, but its meaning changes with ac_type.
  // Here, 5 means the tail rotor turns five times for each turn of the main rotor. The value is
  // not reset when the type changes.
  if (a.ac_type == 1)
    BTN_float_range(C, 430, 415, &a.tail_or_main_omegarat, 4, 2, 1, 99.99f, pln_text(51),
                    "This is how many revolutions of the tail rotor there are per revolution of the main rotor.");
  if (a.ac_type == 2)
    BTN_float_range(C, 430, 415, &a.tail_or_main_omegarat, 4, 2, 0.01f, 1, pln_text(52), kPreRotate);
  BTN_float(C, 640, 415, &a.spooltime_prop, 3, 1, 0, pln_text(61),
            "This is the time it takes for the engine to spool up from idle to full torque.");

  // Thrust per engine, in pounds. It also feeds pln_blown_flap_speed, but the stored blown-flap
  // speed is not refreshed here; that happens when pln_window_controls runs.
  BTN_float(C, 410, 315, &a.tmax, 6, 0, 0, pln_text(62),
            "This is the maximum thrust output of the engine, obtained at sea level at standard temperature and "
            "density.");
  BTN_float(C, 410, 265, &a.burnerinc, 6, 0, 0, pln_text(63),
            "This is the additional thrust provided by afterburners, if any.");
  // The area is entered, not worked out from a radius: an engine with a radius of 2 ft needs 3.14
  // * 2 * 2 = 12.56.
  BTN_float(C, 620, 315, &a.face_jet, 5, 2, 0, pln_text(64),
            "This is the frontal area of the engine compressor... it is 3.14 times the engine radius squared. This is "
            "used to compute the DRAG of the jet engine at low throttle settings.");
  BTN_float(C, 640, 265, &a.spooltime_jet, 3, 1, 0, pln_text(65),
            "This is the time it takes for the engine to spool up from idle to full power.");
  BTN_float(C, 430, 215, &a.max_mach_eff, 4, 2, 0, pln_text(66),
            "This is the maximum mach number at which the inlet can pass air to the engine efficiently. Above this "
            "mach number, losses in shock waves around the inlet will reduce engine efficiency.");

  BTN_float(C, 400, 115, &a.fmax_sl, 8, 1, 0, pln_text(67),
            rocket("This is the maximum thrust of the rocket engine at sea level.").c_str());
  // The middle of three thrust fields in one row; it has no label of its own, while its neighbours
  // use texts 67 and 68.
  BTN_float(C, 510, 115, &a.fmax_opt, 8, 1, 0, "",
            rocket("This is the maximum thrust of the rocket engine at its design altitude.").c_str());
  BTN_float(C, 620, 115, &a.fmax_vac, 8, 1, 0, pln_text(68),
            rocket("This is the maximum thrust of the rocket engine in a vacuum.").c_str());
  BTN_float(C, 400, 65, &a.h_opt, 6, 0, 0, pln_text(69),
            rocket("This is the altitude at which the rocket gets its maximum thrust.").c_str());
  BTN_float(C, 620, 65, &a.face_rocket, 4, 1, 0, pln_text(70),
            "This is the nozzle exit area... it is 3.14 times the engine radius squared. This is used for visible "
            "rocket flame, that's all.");
}

namespace {

const char* const kHelpPropType =
    "This indicates what type of prop your craft has, if any. 'Constant-RPM' is normally referred to as "
    "'Constant-Speed' or 'Variable-Pitch' in aviation circles. We use the term 'Constant-RPM' to differentiate it "
    "from the 'Constant Mach' prop which adjusts its speed so that the tips always see a constant mach number, "
    "usually resulting in more efficient flight than constant RPM props.";
const char* const kHelpDirection =
    "The prop direction will indicate which way the engine torques the craft under power. You can select to view "
    "the craft with moving controls in the 'Special' menu to see the prop turning and confirm the direction.";
const char* const kHelpReverser =
    "This indicates whether reverse thrust is available on this engine. Be sure to indicate the reverse pitch of "
    "the prop in the other engine screen if this is a propeller-driving engine.";
const char* const kHelpSfcShaft =
    "This is the number of pounds of fuel burned per hour per horsepower output of the engine.";
const char* const kHelpSfcThrust =
    "This is the number of pounds of fuel burned per hour per pound of power or thrust output of the engine.";
// The share is per fan, not for all fans together: with two lift fans, a value of 0.2 redirects 40
// percent of the total power.
const char* const kHelpLiftFan =
    "This is what part of the TOTAL (of all engines) non-afterburning engine power is redirected from the sum of "
    "all engines to EACH OF THE lift fans when at 90 degree thrust vector.";
// Starts with a comma because it continues the sentence that names the root or tip chord. The
// constant of the same name in the control-surface window is a separate one, since both sit in
// unnamed namespaces.
const char* const kChordTail =
    ", which is the distance from the leading edge to the trailing edge of the blade. It is about 5 or 6 inches for "
    "a light plane.";

// True for types 0 to 3, the tip rocket and the lift fan; false for 4, 5, the plain rocket and
// negative codes. The answer decides whether a column shows its blade and pitch fields.
bool drives_propeller(int t) { return (t >= 0 && t <= EN_MOTOR) || t == EN_TIP_ROCKET || t == EN_LIFT_FAN; }

// Draws and edits the column of thrust point i. For the length of the call the chords in the
// aircraft are held in inches and the turning direction in a local variable, and the last lines
// put them back. An early return would leave the chords twelve times too large and lose a change
// of direction.
void engine_column(acft_struct& a, int i, int cols)
{
  // Columns are 108 units apart, so the third one (i = 2) is at 144 + 216 = 360.
  const float x = 144 + 108.0f * i;
  // One scratch buffer serves every label in the column, so each label must be used by its own
  // widget call before the next is built.
  char lab[KL_STR];
  // The lowest design tip speed, from the cruise speed as the column starts.
  const float tip_lo = fltmax2(400, 1.1f * a.des_kts_acf[i]);

  // The chords are shown in inches; a chord not edited keeps its stored
  // value exactly.
  const float root_ft = a.Croot[i], tip_ft = a.Ctip[i];
  // Converts the stored chord in place and remembers the exact result, so that an edit can be
  // detected at the end. A chord of 0.5 ft is shown as 6.0.
  const float root_in = a.Croot[i] *= kFeetToInches;
  const float tip_in = a.Ctip[i] *= kFeetToInches;
  // The aircraft stores the direction as a signed number while the menu needs an index: negative
  // is entry 1, and zero or positive is entry 0.
  int direction = a.prop_dir[i] < 0 ? 1 : 0;
  // Read before the type menu is drawn, so the four flags below describe the type at the start of
  // the pass. After a change of type, the set of fields shown follows on the next pass.
  const int t = a.en_type[i];
  const bool P = drives_propeller(t);
  // Fuel consumption applies only to thrust points that have an engine. It is never shown together
  // with the lift-fan share, so the two can use the same row.
  const bool E = i < a.num_engines && t != EN_LIFT_FAN;
  const bool F = t == EN_LIFT_FAN;
  // A rocket or a lift fan gets no reverser menu.
  const bool V = t != EN_ROCKET && t != EN_LIFT_FAN;

  if (P) BTN_textlist(x + 6, 615, &a.prop_type[i], pln_text(294), "", kHelpPropType);
  // A thrust point beyond the number of engines gets no type menu. With one engine and three
  // thrust points, only the first column has one.
  if (i < a.num_engines) {
    // Remembered so that the default consumption is loaded only when the type really changes;
    // choosing the same type again keeps a figure entered by hand.
    const int before = a.en_type[i];
    if (BTN_textlist(x + 6, 665, &a.en_type[i], pln_text(86), "", "The engine type will affect sounds, fuel flow, etc.") &&
        a.en_type[i] != before)
      a.SFC[i] = pln_default_sfc(a.en_type[i], a.SFC[i]);
  }
  char left[KL_STR], right[KL_STR];
  // The caption is split into two halves: the left goes on the first column and the right on the
  // last, so it frames the row instead of repeating in each column.
  label0to12(pln_text(71), left, right);
  if (P)
    BTN_float_range(C, x - 24, 565, &a.num_blades[i], 1, 0, 2, 9, i == 0 ? left : "",
                    "This is the number of blades on EACH propeller.");
  // Blades, turning direction and reverser side by side, each clear of the next.
  if (P) BTN_textlist(x + 2, 565, &direction, pln_text(87), "", kHelpDirection);
  if (V) {
    BTN_textlist(x + 50, 565, &a.revthrust_eq[i], pln_text(88), pln_join_label("", i == cols - 1 ? right : "", lab),
                 kHelpReverser);
  }
  if (E) {
    // The unit follows the first engine's kind: per horsepower for the
    // propeller-driving types, per pound of thrust for the others.
    const bool shaft0 = a.en_type[0] >= 0 && a.en_type[0] <= EN_MOTOR;
    // Overwrites the halves of the previous caption, which the widgets above have already used.
    label0to12(pln_text(72), left, right);
    pln_join_label(i == 0 ? left : "", i == cols - 1 ? pln_text(shaft0 ? 295 : 296) : "", lab);
    // Reads the type again instead of using t, so the help text matches a type chosen earlier in
    // this pass.
    const bool shaft = a.en_type[i] >= 0 && a.en_type[i] <= EN_MOTOR;
    BTN_float(C, x - 10, 515, &a.SFC[i], 5, 3, 0, lab, shaft ? kHelpSfcShaft : kHelpSfcThrust);
  }
  // The share is not indexed by column: all lift-fan columns edit the same value.
  if (F) BTN_float_range(C, x + 10, 515, &a.lift_fan_rat, 3, 2, 0, 1, "", kHelpLiftFan);

  const char* noun = "prop hub or engine thrust center";
  pln_loc_field(x, 465, &a.Zarm[i], 4, 1, 'z', noun, pln_column_label(pln_text(73), i, cols, lab));
  pln_loc_field(x, 415, &a.Xarm[i], 4, 1, 'x', noun, pln_column_label(pln_text(74), i, cols, lab));
  pln_loc_field(x, 365, &a.Yarm[i], 4, 1, 'y', noun, pln_column_label(pln_text(75), i, cols, lab));
  BTN_float(C, x - 40, 315, &a.vertcant[i], 4, 1, 1, pln_column_label(pln_text(76), i, cols, lab),
            "This is how many degrees above horizontal the thrust aims. (It is the vertical cant of the prop or "
            "engine, if any).");
  BTN_float(C, x + 10, 315, &a.sidecant[i], 3, 1, 1, pln_column_label(pln_text(77), i, cols, lab),
            "This is how many degrees to the right the thrust aims. (It is the lateral cant of the prop or engine, "
            "if any).");
  if (P) {
    // This is a radius, not a diameter: a propeller 6 ft across is entered as 3.0. It is stored at
    // index i of the same semilen_SEG array that pln_blown_flap_speed reads for parts 8 to 19.
    BTN_float_range(C, x + 10, 265, &a.semilen_SEG[i], 3, 1, 0.1f, 99.9f, pln_column_label(pln_text(78), i, cols, lab),
                    "This is the radius of the propeller, which is the DISTANCE FROM THE PROPELLER HUB OUT TO THE "
                    "PROPELLER TIPS");
    // Limits are in inches here, since the chord is still converted: 99.9 corresponds to 8.325 ft
    // in storage.
    BTN_float_range(C, x - 30, 215, &a.Croot[i], 3, 1, 0.1f, 99.9f, pln_column_label(pln_text(79), i, cols, lab),
                    (std::string("This is the root CHORD of each propeller blade") + kChordTail).c_str());
    BTN_float_range(C, x + 10, 215, &a.Ctip[i], 3, 1, 0.1f, 99.9f, pln_column_label(pln_text(80), i, cols, lab),
                    (std::string("This is the tip CHORD of each propeller blade") + kChordTail).c_str());
    BTN_float_range(C, x - 30, 165, &a.min_pitch[i], 3, 1, -90, 90, pln_column_label(pln_text(81), i, cols, lab),
                    "This is the minimum pitch that the prop should be able to go to. Zero degrees is a typical "
                    "'flat' pitch.");
    BTN_float_range(C, x + 10, 165, &a.max_pitch[i], 3, 1, 0, 90, pln_column_label(pln_text(82), i, cols, lab),
                    "This is the maximum pitch that the prop should be able to go to.");
    BTN_float_range(C, x - 10, 115, &a.des_rpm_prp[i], 5, 0, 100, 99999, pln_column_label(pln_text(83), i, cols, lab),
                    "This is the PROP RPM that you want your prop to be optimized for.");
    BTN_float(C, x - 40, 65, &a.des_kts_acf[i], 3, 0, 1, pln_column_label(pln_text(84), i, cols, lab),
              "This is the cruise speed that you want your prop to be optimized for.");
    // The lower limit is 1.1 times the cruise speed but at least 400: a cruise of 300 gives 400,
    // and 500 gives 550. It was taken before the cruise field was drawn, so an edit there moves
    // the limit on the next pass.
    BTN_float_range(C, x, 65, &a.des_kts_prp[i], 4, 0, tip_lo, 9999, pln_column_label(pln_text(85), i, cols, lab),
                    "This is the maximum airspeed that you want to allow on the prop (tip speed). Airwright will sweep "
                    "the prop for you to maintain at or below this tip speed. Enter a very large number for unswept "
                    "props.");
  }

  // An unchanged chord gets its original value back, because multiplying and dividing by 12 in
  // floating point can alter the last digits, and that could repeat on each pass. An edited one is
  // converted: 7.5 inches becomes 0.625 ft.
  a.Croot[i] = a.Croot[i] == root_in ? root_ft : a.Croot[i] / kFeetToInches;
  a.Ctip[i] = a.Ctip[i] == tip_in ? tip_ft : a.Ctip[i] / kFeetToInches;
  // Whatever size the stored number had, it comes back as exactly -1 or 1, and a zero becomes 1.
  a.prop_dir[i] = direction == 1 ? -1.0f : 1.0f;
}

}  // namespace

// Draws one column for each thrust point of pln[0], and engine_column does the editing. Columns
// follow num_thrustpoints rather than num_engines, because a thrust point can exist without an
// engine of its own.
void pln_window_engines()
{
  acft_struct& a = pln[0];
  BTN_frame2(2, 26, 36, 972, 674, pln_text(409));
  // The limit keeps the column index within ACF_ENGINES even if the stored count is larger. A
  // count of zero draws just the frame and any note below.
  const int cols = intlim(a.num_thrustpoints, 0, ACF_ENGINES);
  // The total is passed along so that a column can tell whether it is the last and should carry
  // the right half of a caption.
  for (int i = 0; i < cols; i++) engine_column(a, i, cols);
  // The two notes can share one position because ac_type matches at most one of them; other types
  // get no note.
  if (a.ac_type == 1) OGL_string(C, 380, 665, pln_text(297), 9999, 106);
  if (a.ac_type == 2) OGL_string(C, 380, 665, pln_text(298), 9999, 106);
}
