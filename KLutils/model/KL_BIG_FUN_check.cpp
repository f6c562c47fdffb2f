// KL_BIG_FUN_check.cpp -- the design check of an aircraft: the first thing
// that makes a design unflyable, told in plain words, and for the user's
// aircraft the radio and equipment flags its panel calls for.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "KL_BIG_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace {

// The three lines of a failed rule; "" for a line the rule leaves empty.
struct Finding {
  // The rules return pointers to constants of this type and use null for "nothing wrong", so each
  // constant needs static lifetime. The members point at string literals and own nothing.
  const char* l1;
  const char* l2;
  const char* l3;
};

// This table holds only wording. The condition for each finding, and which one wins when several
// apply, is set by the order of the tests in design_rules and user_rules.
const Finding kNoTail = {"This plane has no tail number!", "You must have a tail number!",
                         "This is needed for ATC, logbooks, etc."};
const Finding kSamePitch = {"This design is either a helicopter or a plane with a variable-pitch prop.",
                            "The problem is, you have entered the same coarse and fine pitch!",
                            "This will make prop or rotor control impossible!"};
// The unused third line is "" and not null, because all three lines are later printed with %s and
// handed to the alert.
const Finding kFixedPitch = {
    "This design has a fixed-pitch prop, but you entered different fine and coarse pitches in the props screen!",
    "Duh-OH!", ""};
const Finding kVne = {"You entered a Vne of zero!", "You need to change this!", ""};
const Finding kEmpty = {"You have entered an empty weight of zero!", "This defies the immutable laws of physics!",
                        "Please do not defy the immutable laws of physics!"};
const Finding kMax = {"You have entered a maximum weight of zero!", "This defies the immutable laws of physics!",
                      "Please do not defy the immutable laws of physics!"};
const Finding kHeavy = {
    "You have selected an empty weight that is greater than the maximum weight for this airplane!",
    "I know some planes cannot carry much, but this is out of control!", ""};
const Finding kFace = {"Do not enter zero as a compressor area for a jet engine!",
                       "You are asking for thrust from zero area!",
                       "I hate it when my users try to break the laws of physics!"};
const Finding kRevZero = {
    "This aircraft has reverse-thrust capability as decided in the ENGINES screen.",
    "But there is a problem: The max THROTTLE available for reverse thrust as decided in the ENGINES screen is ZERO "
    "PERCENT! OOPS!",
    "We won't get much reverse thrust when the maximum allowable throttle while in reverse is zero percent!"};
const Finding kFwdZero = {"Problem: The max THROTTLE available as decided in Airwright is ZERO PERCENT! OOPS!",
                          "Fix this in the ENGINES screen in Airwright.",
                          "If you are trying to make a glider, enter a number of engines of zero."};
const Finding kRevOver = {
    "This aircraft has reverse-thrust capability as decided in the ENGINES screen.",
    "But there is a problem: The max THROTTLE available for reverse thrust as decided in the ENGINES screen is "
    "GREATER THAN THE FORWARD THROTTLE! OOPS!",
    "We can't over-torque the engine like that in reverse! Fix this in the ENGINES screen."};
const Finding kManifold = {
    "You have entered a maximum manifold pressure in the ENGINES screen of 0!",
    "It is not possible for a reciprocating engine to operate at full power with zero manifold pressure!",
    "Enter a correct maximum manifold pressure in the ENGINES screen... probably 29.9 for normally-aspirated "
    "engines."};
const Finding kRpmZero = {"You have entered zero for some of the engine RPM parameters in the ENGINES screen!",
                          "Do not tell me the props turn at zero rpm in flight!", ""};
const Finding kIdle = {"You entered an idle rpm greater then the maximum engine rpm in the ENGINES screen!",
                       "That is not possible.", "You must fix this."};
const Finding kPower = {
    "You requested a reciprocating or turbine engine in the ENGINES screen, but have entered an engine power of "
    "zero!",
    "This is not good. To fly a glider, enter a number of engines of ZERO. To fly a jet, enter that as the engine "
    "type.",
    ""};
const Finding kThrust = {
    "You requested a jet engine in the ENGINES screen, but have entered an engine thrust of zero!",
    "This is not good. To fly a glider, enter a number of engines of ZERO. To fly a prop plane, enter that as the "
    "engine type.",
    ""};
const Finding kSpool = {
    "You have entered a jet engine spool time of zero!",
    "No jet engine can spool from idle to full power instantly! This defies the immutable laws of physics!",
    "Please do not defy the immutable laws of physics!"};
const Finding kRocket = {
    "You requested a rocket engine in the ENGINES screen, but have entered an engine thrust of zero!",
    "This is not good. To fly a glider, enter a number of engines of ZERO.", ""};
const Finding kRocketRev = {
    "You have selected a rocket engine, but still indicated that reverse-thrust is enabled.",
    "This oddity is not supported. Turn OFF reverse-thrust as being available in the ENGINES screen.", ""};
const Finding kNoFuel = {"You have entered engines for this craft, but no fuel for it!", "This is not good.",
                         "Get rid of your engines in the Engine window or add fuel in the Weight and Balance window."};
const Finding kFlapTime = {"You entered a flap deflection time of zero!", "Some flaps may be fast, but not THAT fast!",
                           "Enter a reasonable flap deflection time in CONTROLS screen."};
const Finding kStabTrim = {
    "There are 2 different tail-types in Aerovant: STABILIZER and STABILATOR. You select the tail type for your "
    "airplane in the Horizontal Stabilizer screen.",
    "If you select a tail-type of STABILATOR, you may NOT enter a STABILIZER trim. (Trim is automatically set as a "
    "fraction of the full travel).",
    "You have selected a trim, though. Set the STABILIZER trim to 0, or set the tail-type to STABILIZER."};
const Finding kStabElev = {
    "There are 2 different horizontal stab-types in Aerovant: STABILIZER and STABILATOR. With STABILIZERS, an "
    "elevator moves for pitch control.",
    "With STABILATORS, the whole stabilizer moves for pitch control.",
    "You have selected elevators as being on a STABILATOR, which is asking for both at once! Correct the design!"};
const Finding kFinRudd = {
    "There are 2 different vertical stab-types in Aerovant: STABILIZER and RUDDERVATOR. With STABILIZERS, a rudder "
    "moves for yaw control.",
    "With RUDDERVATORS, the whole stabilizer moves for yaw control.",
    "You have selected rudders as being on a RUDDERVATOR, which is asking for both at once! Correct the design!"};
const Finding kVectCant = {
    "This aircraft has both vectored thrust and a canted engine! The trigonometry for this is not currently "
    "supported.",
    "You must set the thrust-vectoring option OFF OR set the engine cants to ZERO.",
    "Call customer support if niether of these options is feasible."};
const Finding kAutoSweep = {
    "Your aircraft has been selected to have the wings and/or horizontal stabilizer sweep automatically ",
    "...yet neither the wings nor the horizontal stabilizer are selected for variable sweep!", "This is untenable."};
const Finding kAil2 = {
    "This aircraft has an 'Aileron-2' set of ailerons. This is no problem. BUT you have entered an 'Aileron-2 Cutout "
    "Speed' of ZERO!",
    "This means that the ailerons will be INACTIVE at any speed above ZERO knots! In other words, aileron-set 2 will "
    "NEVER function!",
    "Enter a reasonable number (SPECIAL CONTROLS screen) for the maximum speed the ailerons will operate, enter 9999 "
    "if they ALWAYS function."};
const Finding kFlapAil = {"You have entered both a flap and aileron for the same section of the wing!",
                          "Any given section of the wing may have flaps, or ailerons, but not both!",
                          "Make sure no element of any surface has both flaps and ailerons on it."};
const Finding kTyre = {"You have entered some landing gear with tire radii of zero!", "This does not seem to make sense.",
                       "Enter landing gear of type NONE for the wheels/skids that you are not using."};
const Finding kGearTime = {"You have entered a gear retraction time of zero!", "Some gear is fast, but not that fast!",
                           "Enter a reasonable gear retraction time in the Landing Gear screen."};
const Finding kLowCG = {"Your landing gear is tucked up too close to the CG.", "Or maybe your CG is too low.",
                        "At any rate, the CG of the airplane is underground here."};
// Raised for part 36 when two neighbouring stations among 0..11 have exactly equal body_Z at point
// 0. Stations that are not neighbours are not compared with each other.
const Finding kStations = {
    "You have entered a fuselage with at least two sections at the same station!",
    "In other words, the longitudinal location of two fuselage cross-sections is the same.",
    "This is not tenable for the aerodynamics/hydrodynamics flight model."};
const Finding kChord = {"This aircraft has a zero root chord for a flying surface!",
                        "You cannot have an infinetly thin wing! IMPOSSIBLE!",
                        "If you enter a SPAN for any flying surface then you must also have a root CHORD!"};
const Finding kTwoADF = {
    "You have selected a conventional ADF for this panel. This is where you set the heading on the card manually. "
    "This is fine by itself.",
    "You have selected a slaved ADF or RMI for this panel. This is where the heading on the card is set "
    "automatically by the DG. This is fine by itself.",
    "The problem is, you cannot have both slaved and non-slaved ADF's on the same airplane. You need to pick one or "
    "the other."};
const Finding kTanks = {
    "Look at the WEIGHT AND BALANCE window. Then look at the RATIO of fuel in each fuel tank.",
    "Those numbers indicate the fraction of your total fuel in each tank. Those ratios must all add up to 1.00... "
    "right now they do not!",
    "Your fuel must be 100% distributed across the fuel tanks!"};

// Both ends are included, so in(t, 133, 135) accepts 133, 134 and 135.
bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Clamps the stored count to 0..ACF_ELEMS, so a loop over elements stays inside the per-element
// arrays even if the record holds a bad count; -1 gives 0 passes.
int elements(const acft_struct& a, int part) { return a.els[part] < 0 ? 0 : a.els[part] > ACF_ELEMS ? ACF_ELEMS : a.els[part]; }

// Some element of the part carries the surface the test asks about.
template <class Has> bool any_element(const acft_struct& a, int part, Has has)
{
  // Stops at the first element that matches. The callback gets only the element index, so the
  // caller's lambda must capture the aircraft and the part.
  for (int e = 0; e < elements(a, part); e++)
    if (has(e)) return true;
  // A part with no elements also ends here, so it can never break an element rule.
  return false;
}

// The rules shared by every slot, in order; the first that holds is the
// answer.
const Finding* design_rules(int p)
{
  const acft_struct& a = pln[p];

  // A tail number of spaces counts as none: "   " fails and " N1" passes. The scan stops at the
  // terminator or at the end of the array, so an unterminated field is not overrun.
  bool named = false;
  for (size_t c = 0; c < sizeof a.tailnum && a.tailnum[c]; c++)
    if (a.tailnum[c] != ' ') named = true;
  if (!named) return &kNoTail;

  // Propeller-driven thrust points, each by its own propeller and pitches.
  const int points = a.num_thrustpoints < 0 ? 0 : a.num_thrustpoints > ACF_ENGINES ? ACF_ENGINES : a.num_thrustpoints;
  // This loop runs over thrust points, while the engine loop further down runs over num_engines.
  // The two counts are separate fields and each is clamped on its own.
  for (int i = 0; i < points; i++) {
    // Engine kinds outside 0..3 have no propeller pitch to judge, so their pitch fields may hold
    // anything.
    if (!in(a.en_type[i], 0, 3)) continue;
    // For a variable-pitch type (1..4) the maximum must exceed the minimum by at least 0.01. 20
    // and 20 gives 0 and fails, and so does a swapped pair such as 15 and 20, which gives -5. For
    // the fixed type 0, a spread above 0.01 is the error instead.
    const float range = a.max_pitch[i] - a.min_pitch[i];
    if (in(a.prop_type[i], 1, 4) && range < 0.01f) return &kSamePitch;
    if (a.prop_type[i] == 0 && range > 0.01f) return &kFixedPitch;
  }
  if (a.Vne == 0.0f) return &kVne;
  // Both masses are tested for zero before they are compared, so a blank record is told about its
  // empty weight and not about a mismatch. Equal empty and maximum weights pass.
  if (a.m_empty < 0.01f) return &kEmpty;
  if (a.m_max < 0.01f) return &kMax;
  if (a.m_empty > a.m_max) return &kHeavy;

  const int engines = a.num_engines < 0 ? 0 : a.num_engines > ACF_ENGINES ? ACF_ENGINES : a.num_engines;
  // With no engines the loop is skipped, so a glider is never asked for power, thrust or throttle
  // limits.
  for (int i = 0; i < engines; i++) {
    const int k = a.en_type[i];
    // Kinds 0..3 turn a propeller, 4 and 5 are jets, 6 and 7 rockets; kind 8 falls in none of
    // these groups and meets only the throttle rules. The kind and the reverse flag are per
    // engine, but limits such as pmax, tmax and face_jet are single values for the whole aircraft,
    // so one jet among piston engines is enough to require the jet figures.
    const bool jet = k == 4 || k == 5, turning = in(k, 0, 3), rocket = k == 6 || k == 7;
    if (jet && a.face_jet < 0.001f) return &kFace;
    // A zero reverse limit matters only on an engine that has reverse thrust, and it is reported
    // ahead of a zero forward limit.
    if (a.revthrust_eq[i] && a.throtmax_REV < 0.005f) return &kRevZero;
    if (a.throtmax_FWD < 0.005f) return &kFwdZero;
    // The 0.005 margin absorbs rounding in the stored fractions: with a forward limit of 1.0, a
    // reverse limit of 1.004 passes and 1.01 fails.
    if (a.revthrust_eq[i] && a.throtmax_REV > a.throtmax_FWD + 0.005f) return &kRevOver;
    if ((k == 0 || k == 1) && a.mpmax < 0.01f) return &kManifold;
    // All four speeds must be at least 1 before idle is compared with redline on the next rule, so
    // that comparison never works on a blank field.
    if (turning && (a.RSC_idlespeed_eng < 1 || a.RSC_redline_eng < 1 || a.RSC_mingreen_eng < 1 ||
                    a.RSC_maxgreen_eng < 1))
      return &kRpmZero;
    if (turning && a.RSC_idlespeed_eng > a.RSC_redline_eng) return &kIdle;
    if (turning && a.pmax < 0.01f) return &kPower;
    if (jet && a.tmax < 0.01f) return &kThrust;
    if (jet && a.spooltime_jet < 0.1f) return &kSpool;
    // Each of the three thrust figures must be filled in; one left at zero fails the rocket even
    // if the other two are good.
    if (rocket && (a.fmax_sl < 0.01f || a.fmax_opt < 0.01f || a.fmax_vac < 0.01f)) return &kRocket;
    // Reached only when the reverse throttle limits above were acceptable, so a rocket with
    // reverse enabled and a zero reverse limit gets the throttle message first.
    if (rocket && a.revthrust_eq[i] > 0) return &kRocketRev;
  }

  // Only the total is looked at here. How it is shared among the tanks is judged in user_rules,
  // for slot 0 alone.
  if (a.num_engines > 0 && a.m_fuel_tot < 0.005f) return &kNoFuel;
  // Slats need the deflection time just as flaps do; flaps_with_vecEQ lifts the requirement for
  // both.
  if ((a.flapEQ || a.slatEQ) && a.flap_deftime < 0.01f && !a.flaps_with_vecEQ) return &kFlapTime;
  // Magnitudes are tested, so the sign in which either trim limit is stored does not matter.
  if (a.hstabtype == 1 && (fabsf(a.hstb_trim_up) > 0.01f || fabsf(a.hstb_trim_dn) > 0.01f)) return &kStabTrim;
  // have_this_part also reads the failure states in flt[p], so a part marked as failed counts as
  // absent and its rules are passed over. The same holds for the other rules below that call it.
  if (have_this_part(p, 16) && a.hstabtype == 1 && any_element(a, 16, [&](int e) { return a.elev[16][e] != 0; }))
    return &kStabElev;
  if (have_this_part(p, 18) && a.vstabtype == 1 && any_element(a, 18, [&](int e) { return a.rudd[18][e] != 0; }))
    return &kFinRudd;
  // Vectoring conflicts only with a vertical cant above 0.1 in magnitude, and an engine of kind 8
  // is exempt.
  if (a.vectEQ)
    for (int k = 0; k < engines; k++)
      if (a.en_type[k] != 8 && fabsf(a.vertcant[k]) > 0.1f) return &kVectCant;
  // Looking at even parts is enough to cover the pairs: wings and stabiliser come as left (even)
  // and right (odd) halves, and the left one stands for both.
  if (a.autosweepEQ && !a.varsweepEQ[8] && !a.varsweepEQ[10] && !a.varsweepEQ[12] && !a.varsweepEQ[14] &&
      !a.varsweepEQ[16])
    return &kAutoSweep;
  // The cutout speed matters only if some present wing or stabiliser part really carries the
  // second aileron set, so an unused zero is accepted.
  for (int i = 8; i <= 17; i++)
    if (have_this_part(p, i) && a.ail2vmax < 0.01f && any_element(a, i, [&](int e) { return a.ail2[i][e] != 0; }))
      return &kAil2;
  // A separate pass, so a missing cutout speed on any part is reported before a flap conflict on
  // any part. The conflict must be within one element: a flap on element 2 beside an aileron on
  // element 3 is fine.
  for (int i = 8; i <= 17; i++)
    if (have_this_part(p, i) &&
        any_element(a, i, [&](int e) { return a.flap[i][e] && (a.ail1[i][e] || a.ail2[i][e]); }))
      return &kFlapAil;
  // gear_tirrad is indexed by part number but gear_cyc_time by gear number from 0, so part 54 uses
  // gear_cyc_time[2]. The time is required only when the gear retracts.
  for (int g = 52; g <= 56; g++) {
    if (!have_this_part(p, g)) continue;
    if (a.gear_tirrad[g] < 0.001f) return &kTyre;
    if (a.gear_retract && a.gear_cyc_time[g - 52] < 0.01f) return &kGearTime;
  }
  if (a.h_eqlbm < 0.01f) return &kLowCG;
  // A craft without a fuselage has no stations to compare.
  if (have_this_part(p, 36))
    for (int s = 1; s <= 11; s++)
      if (a.body_Z[36][s][0] == a.body_Z[36][s - 1][0]) return &kStations;
  // Covers the wing-type parts after the propellers; parts 0..7 are left out, as their blades are
  // not judged by this rule.
  for (int i = 8; i <= 35; i++)
    if (have_this_part(p, i) && a.Croot[i] < 0.01f) return &kChord;
  // Null means every shared rule passed, which lets check_design go on to the panel.
  return nullptr;
}

// The radio and equipment flags of the user's aircraft from its panel.
void panel_equipment(acft_struct& a)
{
  // Everything is cleared first so that the flags follow the present panel alone: an instrument
  // removed since the last check takes its flag with it, and repeated calls give the same result.
  for (int n = 0; n < 4; n++) a.has_nav[n] = 0;
  a.has_radar = a.has_SC_fd = a.has_DC_fd = a.has_stallwarn = a.has_clutch = a.has_idlespeed = 0;
  for (int i = 0; i < ACF_PANEL_SLOTS; i++) {
    const int t = a.ins_type[i];
    // The two ranges overlap on purpose of the codes: 134 sets only has_nav[2], 146 only
    // has_nav[3], while 140 and 149 satisfy both tests and set both.
    const bool adf1 = in(t, 133, 135) || in(t, 139, 144) || in(t, 148, 150);
    const bool adf2 = in(t, 136, 141) || in(t, 145, 150);
    // The tests are independent and not an else chain, because one instrument can raise several
    // flags; code 231 sets all four has_nav entries.
    if (t == 215 || t == 216 || t == 223 || t == 224 || t == 231) a.has_nav[0] = 1;
    if (t == 217 || t == 218 || t == 225 || t == 226 || t == 231) a.has_nav[1] = 1;
    if (t == 227 || t == 228 || t == 231 || adf1) a.has_nav[2] = 1;
    if (t == 229 || t == 230 || t == 231 || adf2) a.has_nav[3] = 1;
    if (t == 185 || t == 186 || t == 187 || t == 191 || t == 333 || in(t, 371, 373)) a.has_radar = 1;
    if (t == 37) a.has_SC_fd = 1;
    if (t == 403) a.has_DC_fd = 1;
    if (t == 339) a.has_stallwarn = 1;
    if (t == 446) a.has_clutch = 1;
    if (t == 411) a.has_idlespeed = 1;
  }
}

// The rules that only the user's aircraft has: its panel and its tanks.
const Finding* user_rules(const acft_struct& a)
{
  // Both flags are gathered over the whole panel before judging, so slot order does not matter.
  // The split here is 133..141 against 142..150, which differs from the grouping in
  // panel_equipment. Several instruments of one sort are allowed.
  bool conventional = false, slaved = false;
  for (int i = 0; i < ACF_PANEL_SLOTS; i++) {
    if (in(a.ins_type[i], 133, 141)) conventional = true;
    if (in(a.ins_type[i], 142, 150)) slaved = true;
  }
  if (conventional && slaved) return &kTwoADF;
  // Without tanks there is nothing to add up, and a sum of 0 would otherwise fail.
  if (a.num_tanks > 0) {
    const int tanks = a.num_tanks > ACF_TANKS ? ACF_TANKS : a.num_tanks;
    float sum = 0;
    for (int t = 0; t < tanks; t++) sum += a.tank_rat[t];
    // The tolerance allows for rounded ratios: three tanks at 0.333 give 0.999 and pass, three at
    // 0.33 give 0.99 and fail.
    if (sum < 0.995f || sum > 1.005f) return &kTanks;
  }
  return nullptr;
}

}  // namespace

static int check_design(int p, bool editor)
{
  // An out-of-range slot reports a pass with no alert, and the return comes before any table is
  // indexed.
  if (p < 0 || p >= ACFT_SLOTS) return 1;
  acft_struct& a = pln[p];
  if (p == 0) {
    // This test must come before the folding, which would erase the value above 7. A type of 10
    // turns both views on and becomes 2; -3 becomes 5 and leaves the views alone. The changes stay
    // even if a rule then fails.
    if (a.cockpit_type > 7) a.draw_geo_frnt_views = a.draw_geo_side_views = 1;
    if (a.cockpit_type < 0) a.cockpit_type += 8;
    if (a.cockpit_type > 7) a.cockpit_type -= 8;
  }
  const Finding* why = design_rules(p);
  // The flags are rewritten only after the shared rules pass, so a design rejected earlier keeps
  // its old ones. They are set before user_rules, so a panel or tank failure does not undo them.
  if (!why && p == 0) {
    panel_equipment(a);
    why = user_rules(a);
  }
  if (!why) return 1;

  const char* path = set.plane_path[p];
  if (editor) {
    // The editor only warns: the file is saved all the same.
    MACIBM_alert(mnw.top_win, why->l1, why->l2, why->l3,
                 "I WILL SAVE THE FILE THIS TIME, but you must fix this before you can fly this aircraft in Aerovant!",
                 15);
    // The 0 reports the finding only; it does not stop the caller from saving.
    return 0;
  }
  // The fixed sentence takes 57 characters, so the extra 80 leave room for it and the terminator
  // beside a path of up to KL_STR. snprintf cuts anything longer.
  char fix[KL_STR + 80];
  snprintf(fix, sizeof fix, "Fix this problem in Airwright. The plane in question is: %s", path);
  // Only the user's aircraft raises an alert here, with kind 16 where the editor's warning uses
  // 15. Other slots go straight to the log.
  if (p == 0) MACIBM_alert(mnw.top_win, why->l1, why->l2, why->l3, fix, 16);
  // Another aircraft cannot fly either, but the user can: its slot is left
  // empty and the reason logged.
  if (xer) {
    // Empty lines of a finding are printed too, so each record in the log is five lines long.
    fprintf(xer, "%s\n%s\n%s\n%s\n%s\n", why->l1, why->l2, why->l3, fix,
            "This aircraft cannot fly, so its slot is left empty.");
    // Flushed at once so the reason is not left in the buffer if the program stops soon
    // afterwards.
    fflush(xer);
  }
  return 0;
}

// The running program is looked up at each call; anything other than PROG_AIRWRIGHT gets the
// simulator's handling.
int check_acf(int p) { return check_design(p, MACIBM_program == PROG_AIRWRIGHT); }

// Forces the warning form without asking which program is running, so a save made elsewhere gets
// kind 15 and no log entry.
int check_acf_editor(int p) { return check_design(p, true); }
