// PLN_PROCS_controls.cpp -- the control-surface window: chord ratios and
// travel of every kind of control surface, the stabiliser kinds and trim,
// and the flaps with their detents, slats and blown flaps.
#include <cmath>
#include <string>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"

namespace {

constexpr int C = PLN_FIELD_COLOUR;
constexpr float kSeaLevelDensity = 1.225f;   // kg/m^3
// Area grows with the square of the blown span: 20 m of span counts as 0.05 * 20 * 20 = 20 m^2.
constexpr float kBlownAreaPerSpan2 = 0.05f;  // blown area per square metre of blown span

// Lift, drag and moment increments each flap kind starts with.
struct flap_defaults {
  // The increments apply at full flap deflection. The moment is negative in every row of the table
  // below.
  float cl, cd, cm;
};
// Rows are indexed by flap_type, so their order has to agree with the menu in pln_text(149) and
// the descriptions that start at pln_text(150). Six rows use texts 150 to 155, and text 156 is
// already the flap chord label, so a seventh kind needs its texts renumbered as well.
const flap_defaults kFlapKinds[] = {
    {0.83f, 0.14f, -0.25f}, {1.23f, 0.08f, -0.38f}, {1.45f, 0.06f, -0.42f},
    {1.6f, 0.10f, -0.46f},  {1.9f, 0.14f, -0.5f},   {1.0f, 0.14f, -0.29f},
};
// Follows the table by itself. Both the lookup and the description drawn in the window use it as
// their bound.
constexpr int kFlapKindCount = sizeof kFlapKinds / sizeof kFlapKinds[0];

// Starts with a space because cat() puts it straight after a surface's own sentence.
const char* const kChordTail =
    " The chord ratio is the fraction of the wing, from leading edge to trailing edge, that the control surface "
    "takes up. Controls typically have a chord ratio of about 0.2 to 0.3.";
const char* const kTwoSets =
    " 2 sets of ailerons are provided so you can have inboard and outboard ailerons with different deflections.";
const char* const kAilerons =
    "Ailerons are mounted on the wingtips and move in opposite directions to ROLL the airplane.";
const char* const kElevators =
    "Elevators are mounted on the horizontal stabilizer (tail) of the airplane and move to PITCH the airplane.";
const char* const kRudders =
    "Rudders are mounted on the vertical stabilizer (tail) of the airplane and move to YAW the airplane.";
const char* const kSpoilers = "Spoilers are mounted on the wingtips and move one at a time to ROLL the airplane.";
const char* const kDragRudders =
    "Drag rudders are mounted on the wingtips of flying wings and open up to create drag to YAW the airplane.";
const char* const kSpeedbrakes =
    "Speedbrakes are mounted anywhere on the wing and open up to increase drag and decrease lift to slow the "
    "airplane.";

// The result is a temporary that lives until the end of the full expression, so cat(...).c_str()
// stays valid during the widget call it is passed to, but must not be kept in a pointer variable.
std::string cat(const char* a, const char* b, const char* c = "") { return std::string(a) + b + c; }

}  // namespace

// Copies the starting coefficients of a flap kind and returns 1. For an unknown kind it returns 0
// and leaves the three outputs untouched. Kind 1, for example, gives 1.23, 0.08 and -0.38.
int pln_flap_defaults(int flap_type, float* cl, float* cd, float* cm)
{
  if (flap_type < 0 || flap_type >= kFlapKindCount) return 0;
  *cl = kFlapKinds[flap_type].cl;
  *cd = kFlapKinds[flap_type].cd;
  *cm = kFlapKinds[flap_type].cm;
  return 1;
}

// Returns in knots the speed that bled engine thrust gives to the air over the blown span, as
// sqrt(thrust / (density * area)). With 20 m^2 blown and 9800 N, that is sqrt(9800 / (1.225 * 20))
// = 20 m/s, or about 39 knots. It changes nothing in the aircraft; the caller stores the result.
float pln_blown_flap_speed(const acft_struct& a)
{
  // The span of every element engine air is blown over, metres.
  double span = 0;
  for (int p = 8; p <= 19; p++) {
    if (!have_this_part(0, p, 4)) continue;
    // The limit keeps e inside the per-element arrays even if the stored count is too large. A
    // count of zero has to be skipped next, because the length is divided by it.
    const int els = intlim(a.els[p], 0, ACF_ELEMS);
    if (els <= 0) continue;
    // Length of one element: the part's length in feet, shared equally and converted to metres. 20
    // ft over 10 elements is 2 ft, about 0.61 m each.
    const double len = (double)a.semilen_SEG[p] / els * con.fttomtrs;
    for (int e = 0; e < els; e++) {
      // One test covers the whole element, so an element carrying both a flap and an aileron adds
      // its length once. Without blow_all_controls, elements that have no flap add nothing.
      const bool other = a.ail1[p][e] || a.ail2[p][e] || a.elev[p][e] || a.rudd[p][e];
      if (a.flap[p][e] || (a.blow_all_controls && other)) span += len;
    }
  }
  const double area = kBlownAreaPerSpan2 * span * span;
  // Only the bled share of the thrust does the blowing: two engines of 5000 lb with a reduction of
  // 0.1 give 1000 lb, then converted to newtons. Afterburner thrust is not counted.
  const double thrust = (double)a.tmax * con.lbstontn * a.num_engines * a.blown_flap_throt_red;   // newtons
  // Nothing blown, or no thrust to blow with: no speed added.
  if (!(area > 0) || !(thrust > 0)) return 0;
  // Both values are above zero here. The negated tests before this line also turn away NaN, which
  // a plain "<= 0" would let through.
  const double v = std::sqrt(thrust / (kSeaLevelDensity * area)) * con.msctokts;
  // Infinite inputs end up as zero here, so the aircraft never stores an infinite or NaN speed.
  return std::isfinite(v) ? (float)v : 0;
}

// Draws the window and edits pln[0] in place, each widget working through a pointer to its field.
// Order matters in two places: a new flap kind loads its coefficients before their fields are
// drawn, and the blown-flap speed is worked out last, so that it uses the edits of this pass.
void pln_window_controls()
{
  acft_struct& a = pln[0];
  BTN_frame2(2, 26, 219, 280, 440, pln_text(418));
  BTN_frame2(2, 26, 36, 280, 173, pln_text(419));
  BTN_frame2(2, 316, 319, 340, 340, pln_text(420));
  BTN_frame2(2, 316, 119, 340, 190, pln_text(421));
  BTN_frame2(2, 316, 36, 340, 73, pln_text(422));
  BTN_frame2(5, 328, 450, 203, 137, "");

  // The seven surfaces, one row each: the control ratio, then the up (or
  // either-way) travel, then the down travel, drawn column by column.
  struct surface_row {
    float y;
    const char* what;          // the surface, first words of every help
    const char* ratio_more;    // added to the ratio help after the chord text
    // Pointers to members let one loop edit a different field of the aircraft for each row.
    float acft_struct::*ratio;
    int ratio_label;
    float acft_struct::*up;
    int up_label;              // 0: no label
    const char* up_help;
    float acft_struct::*dn;    // null: no down travel
    int dn_label;
    const char* dn_help;
  };
  const char* const up30 = " They might move up 30 degrees typically.";
  const char* const dn20 = " They might move down 20 degrees typically.";
  // The first three rows carry their travel label on the down field (137 to 139), so their
  // up_label is 0. The other four label the up field (133 to 136) and have no down field.
  const surface_row rows[] = {
      {615, kAilerons, kTwoSets, &acft_struct::ail1_crat, 126, &acft_struct::ail1_up, 0, up30, &acft_struct::ail1_dn,
       137, dn20},
      {565, kAilerons, kTwoSets, &acft_struct::ail2_crat, 127, &acft_struct::ail2_up, 0, up30, &acft_struct::ail2_dn,
       138, dn20},
      {515, kElevators, "", &acft_struct::elev_crat, 128, &acft_struct::elev_up, 0, up30, &acft_struct::elev_dn, 139,
       dn20},
      {465, kRudders, "", &acft_struct::rudd_crat, 129, &acft_struct::rudd_lr, 133,
       " They might move 30 degrees typically.", nullptr, 0, ""},
      {415, kSpoilers, "", &acft_struct::splr_crat, 130, &acft_struct::splr_up, 134,
       " They might move 30 degrees typically.", nullptr, 0, ""},
      {365, kDragRudders, "", &acft_struct::drud_crat, 131, &acft_struct::drud_ud, 135,
       " They might open 45 degrees typically.", nullptr, 0, ""},
      {315, kSpeedbrakes, "", &acft_struct::sbrk_crat, 132, &acft_struct::sbrk_up, 136,
       " They might open 30 degrees in flight typically.", nullptr, 0, ""},
  };
  for (const surface_row& r : rows)
    BTN_float_range(C, 120, r.y, &(a.*r.ratio), 3, 2, 0, 0.5f, pln_text(r.ratio_label),
                    cat(r.what, kChordTail, r.ratio_more).c_str());
  for (const surface_row& r : rows)
    BTN_float(C, 170, r.y, &(a.*r.up), 3, 1, 0, r.up_label ? pln_text(r.up_label) : "", cat(r.what, r.up_help).c_str());
  // The test must come before a.*r.dn, since applying a null member pointer is undefined
  // behaviour.
  for (const surface_row& r : rows)
    if (r.dn) BTN_float(C, 215, r.y, &(a.*r.dn), 3, 1, 0, pln_text(r.dn_label), cat(r.what, r.dn_help).c_str());

  const char* const trim =
      "This is how many degrees the entire stabilizer can move up or down for trim control. Most airplanes can NOT "
      "move the entire stabilizer for trim control, and they should have ZERO here. Airliners are the exception, "
      "which must move their entire stabilizer to trim the aircraft.";
  BTN_float(C, 130, 265, &a.hstb_trim_up, 2, 0, 0, pln_text(140), trim);
  BTN_float(C, 170, 265, &a.hstb_trim_dn, 2, 0, 0, pln_text(141), trim);
  BTN_textlist(200, 165, &a.hstabtype, pln_text(142), pln_text(146),
               "This is the stab type. Stabilizers are fixed or move with trim only. An elevator on the back moves "
               "for pitch control. With stabilators, the entire flying surface moves for pitch control.");
  BTN_textlist(200, 115, &a.vstabtype, pln_text(143), pln_text(147),
               "This is the stab type. Stabilizers are fixed. A rudder on the back moves for yaw control. With "
               "ruddervators, the entire flying surface moves for yaw control. Some high-speed reconnaissance "
               "aircraft do this.");
  BTN_textlist(200, 65, &a.con_smooth, pln_text(144), pln_text(148),
               "This will impact how effective the control surfaces are in Aerovant.");

  // A new flap kind brings its own coefficients; showing the window does not.
  const int kind_before = a.flap_type;
  // The menu is drawn first and the kinds are compared afterwards. Choosing the same kind again
  // therefore keeps coefficients that were edited by hand.
  if (BTN_textlist(450, 615, &a.flap_type, pln_text(145), pln_text(149),
                   "This will control how much lift, drag, and moment the flaps produce in Aerovant.") &&
      a.flap_type != kind_before)
    pln_flap_defaults(a.flap_type, &a.flap_cl, &a.flap_cd, &a.flap_cm);
  BTN_float_range(C, 610, 615, &a.flap_crat, 3, 2, 0, 0.5f, pln_text(156),
                  "This is the fraction of the total wing CHORD (from leading-edge to trailing-edge) taken up by the "
                  "flap.");
  BTN_float(C, 600, 565, &a.flap_cl, 4, 3, 0, pln_text(157),
            "This is the flap's increment of coefficient of lift at max flap deflection. Lift will build on a "
            "non-linear curve across the flap deflection envelope.");
  BTN_float(C, 600, 515, &a.flap_cd, 4, 3, 0, pln_text(158),
            "This is the flap's increment of coefficient of PARASITE drag at max flap deflection. Induced drag is "
            "added separately. Drag will build on a non-linear curve across the flap deflection envelope.");
  BTN_float(C, 600, 465, &a.flap_cm, 4, 3, 1, pln_text(159),
            "This is the flap's increment of coefficient of moment at max flap deflection. Moment will build on a "
            "non-linear curve across the flap deflection envelope.");
  BTN_float(C, 505, 415, &a.flap_deftime, 3, 1, 0, pln_text(160),
            "This is the time required (in seconds) to go from retracted to full flaps.");
  BTN_float(C, 490, 265, &a.blown_flap_min_engag, 3, 2, 0, pln_text(161),
            "This is the minimum flap deflection (in ratio to full) at which engine air will be blown over the part "
            "of the wing that has flaps. Blowing will be DIS-engaged at smaller flap deflections, and progressively "
            "ENGAGE at higher flap deflections until full engagement at full flaps.");
  // This fraction is a factor of the thrust in pln_blown_flap_speed, so zero here makes the added
  // speed zero.
  BTN_float_range(C, 400, 215, &a.blown_flap_throt_red, 3, 2, 0, 1, pln_text(162),
                  "This is the part reduction in the effective engine throttle when the flaps are lowered, caused "
                  "by bleeding air off the engine to blow over the flaps.");
  // Shows the speed left by the previous pass, because the new one is stored only at the end of
  // the function. A change to the bleed fraction above shows up here one pass later.
  BTN_float(C, 580, 215, &a.blown_flap_add_speed, 3, 0, 0, pln_text(163),
            "This is the speed added to the entire part of the wing that has flaps or other controls when the "
            "flaps are deployed and the engine is at full throttle. This speed ramps up directly with throttle, "
            "and phases in with flap deflection. This number is ZERO unless you have blown flaps, which blow "
            "engine bleed-air over the flaps. Remember that propwash is already simulated by Aerovant, and need "
            "not be added here!");
  BTN_float(C, 510, 65, &a.slat_inc, 2, 0, 0, pln_text(164),
            "Slats allow the wing to go to a higher angle of attack without stalling (running out of lift). Slats "
            "may allow the wing to gain an additional 8 degrees of angle of attack without stalling.");
  // The maximum is one below ACF_FLAP_DETENTS because entry 0 is drawn as well: 3 detents use
  // flap_dn[0] to flap_dn[3].
  BTN_int_range(C, 410, 415, &a.flap_detents, 1, 1, ACF_FLAP_DETENTS - 1, pln_text(165),
                "This is the number of detents (stop-points) in the flap deflection cycle.");
  BTN_boolean(500, 165, &a.blow_all_controls, pln_text(328),
              "Once you get too slow, the flight controls are not effective enough to fly... so duct air over them "
              "too!");

  // The check keeps an unknown kind from picking a text outside 150 to 155.
  if (a.flap_type >= 0 && a.flap_type < kFlapKindCount)
    OGL_string(C, 342, 565, pln_text(150 + a.flap_type), 180, 106);

  // The detents, each at least a degree beyond the one before.
  const int last = intlim(a.flap_detents, 0, ACF_FLAP_DETENTS - 1);
  for (int i = 0; i <= last; i++) {
    // The first detent may go up to -30 degrees. Each later one starts a degree past its
    // neighbour: after 10 the lowest is 11. Going from left to right, the limit already includes
    // an edit made to the previous detent in this pass.
    const float lo = i == 0 ? -30 : a.flap_dn[i - 1] + 1;
    BTN_float_range(C, 340 + 45.0f * i, 365, &a.flap_dn[i], 3, 1, lo, 90, "",
                    "This is the flap deflection in degrees at this flap detent.");
  }

  // The blown-flap speed follows from the aircraft: what was typed is replaced.
  a.blown_flap_add_speed = pln_blown_flap_speed(a);
}
