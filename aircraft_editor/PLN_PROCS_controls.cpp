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
constexpr float kBlownAreaPerSpan2 = 0.05f;  // blown area per square metre of blown span

// Lift, drag and moment increments each flap kind starts with.
struct flap_defaults {
  float cl, cd, cm;
};
const flap_defaults kFlapKinds[] = {
    {0.83f, 0.14f, -0.25f}, {1.23f, 0.08f, -0.38f}, {1.45f, 0.06f, -0.42f},
    {1.6f, 0.10f, -0.46f},  {1.9f, 0.14f, -0.5f},   {1.0f, 0.14f, -0.29f},
};
constexpr int kFlapKindCount = sizeof kFlapKinds / sizeof kFlapKinds[0];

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

std::string cat(const char* a, const char* b, const char* c = "") { return std::string(a) + b + c; }

}  // namespace

int pln_flap_defaults(int flap_type, float* cl, float* cd, float* cm)
{
  if (flap_type < 0 || flap_type >= kFlapKindCount) return 0;
  *cl = kFlapKinds[flap_type].cl;
  *cd = kFlapKinds[flap_type].cd;
  *cm = kFlapKinds[flap_type].cm;
  return 1;
}

float pln_blown_flap_speed(const acft_struct& a)
{
  // The span of every element engine air is blown over, metres.
  double span = 0;
  for (int p = 8; p <= 19; p++) {
    if (!have_this_part(0, p, 4)) continue;
    const int els = intlim(a.els[p], 0, ACF_ELEMS);
    if (els <= 0) continue;
    const double len = (double)a.semilen_SEG[p] / els * con.fttomtrs;
    for (int e = 0; e < els; e++) {
      const bool other = a.ail1[p][e] || a.ail2[p][e] || a.elev[p][e] || a.rudd[p][e];
      if (a.flap[p][e] || (a.blow_all_controls && other)) span += len;
    }
  }
  const double area = kBlownAreaPerSpan2 * span * span;
  const double thrust = (double)a.tmax * con.lbstontn * a.num_engines * a.blown_flap_throt_red;   // newtons
  // Nothing blown, or no thrust to blow with: no speed added.
  if (!(area > 0) || !(thrust > 0)) return 0;
  const double v = std::sqrt(thrust / (kSeaLevelDensity * area)) * con.msctokts;
  return std::isfinite(v) ? (float)v : 0;
}

void pln_window_controls()
{
  acft_struct& a = pln[0];
  BTN_frame2(2, 26, 219, 280, 440, pln_text(418));
  BTN_frame2(2, 26, 36, 280, 173, pln_text(419));
  BTN_frame2(2, 316, 319, 340, 340, pln_text(420));
  BTN_frame2(2, 316, 119, 340, 190, pln_text(421));
  BTN_frame2(2, 316, 36, 340, 73, pln_text(422));
  BTN_frame2(5, 328, 450, 203, 137, "");

  const std::string h_ail = cat(kAilerons, kChordTail, kTwoSets), h_elev = cat(kElevators, kChordTail),
                    h_rudd = cat(kRudders, kChordTail), h_splr = cat(kSpoilers, kChordTail),
                    h_drud = cat(kDragRudders, kChordTail), h_sbrk = cat(kSpeedbrakes, kChordTail);
  BTN_float_range(C, 120, 615, &a.ail1_crat, 3, 2, 0, 0.5f, pln_text(126), h_ail.c_str());
  BTN_float_range(C, 120, 565, &a.ail2_crat, 3, 2, 0, 0.5f, pln_text(127), h_ail.c_str());
  BTN_float_range(C, 120, 515, &a.elev_crat, 3, 2, 0, 0.5f, pln_text(128), h_elev.c_str());
  BTN_float_range(C, 120, 465, &a.rudd_crat, 3, 2, 0, 0.5f, pln_text(129), h_rudd.c_str());
  BTN_float_range(C, 120, 415, &a.splr_crat, 3, 2, 0, 0.5f, pln_text(130), h_splr.c_str());
  BTN_float_range(C, 120, 365, &a.drud_crat, 3, 2, 0, 0.5f, pln_text(131), h_drud.c_str());
  BTN_float_range(C, 120, 315, &a.sbrk_crat, 3, 2, 0, 0.5f, pln_text(132), h_sbrk.c_str());

  const std::string up_ail = cat(kAilerons, " They might move up 30 degrees typically.");
  const std::string up_elev = cat(kElevators, " They might move up 30 degrees typically.");
  BTN_float(C, 170, 615, &a.ail1_up, 3, 1, 0, "", up_ail.c_str());
  BTN_float(C, 170, 565, &a.ail2_up, 3, 1, 0, "", up_ail.c_str());
  BTN_float(C, 170, 515, &a.elev_up, 3, 1, 0, "", up_elev.c_str());
  BTN_float(C, 170, 465, &a.rudd_lr, 3, 1, 0, pln_text(133),
            cat(kRudders, " They might move 30 degrees typically.").c_str());
  BTN_float(C, 170, 415, &a.splr_up, 3, 1, 0, pln_text(134),
            cat(kSpoilers, " They might move 30 degrees typically.").c_str());
  BTN_float(C, 170, 365, &a.drud_ud, 3, 1, 0, pln_text(135),
            cat(kDragRudders, " They might open 45 degrees typically.").c_str());
  BTN_float(C, 170, 315, &a.sbrk_up, 3, 1, 0, pln_text(136),
            cat(kSpeedbrakes, " They might open 30 degrees in flight typically.").c_str());
  const std::string dn_ail = cat(kAilerons, " They might move down 20 degrees typically.");
  BTN_float(C, 215, 615, &a.ail1_dn, 3, 1, 0, pln_text(137), dn_ail.c_str());
  BTN_float(C, 215, 565, &a.ail2_dn, 3, 1, 0, pln_text(138), dn_ail.c_str());
  BTN_float(C, 215, 515, &a.elev_dn, 3, 1, 0, pln_text(139),
            cat(kElevators, " They might move down 20 degrees typically.").c_str());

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
  BTN_float_range(C, 400, 215, &a.blown_flap_throt_red, 3, 2, 0, 1, pln_text(162),
                  "This is the part reduction in the effective engine throttle when the flaps are lowered, caused "
                  "by bleeding air off the engine to blow over the flaps.");
  BTN_float(C, 580, 215, &a.blown_flap_add_speed, 3, 0, 0, pln_text(163),
            "This is the speed added to the entire part of the wing that has flaps or other controls when the "
            "flaps are deployed and the engine is at full throttle. This speed ramps up directly with throttle, "
            "and phases in with flap deflection. This number is ZERO unless you have blown flaps, which blow "
            "engine bleed-air over the flaps. Remember that propwash is already simulated by Aerovant, and need "
            "not be added here!");
  BTN_float(C, 510, 65, &a.slat_inc, 2, 0, 0, pln_text(164),
            "Slats allow the wing to go to a higher angle of attack without stalling (running out of lift). Slats "
            "may allow the wing to gain an additional 8 degrees of angle of attack without stalling.");
  BTN_int_range(C, 410, 415, &a.flap_detents, 1, 1, ACF_FLAP_DETENTS - 1, pln_text(165),
                "This is the number of detents (stop-points) in the flap deflection cycle.");
  BTN_boolean(500, 165, &a.blow_all_controls, pln_text(328),
              "Once you get too slow, the flight controls are not effective enough to fly... so duct air over them "
              "too!");

  if (a.flap_type >= 0 && a.flap_type < kFlapKindCount)
    OGL_string(C, 342, 565, pln_text(150 + a.flap_type), 180, 106);

  // The detents, each at least a degree beyond the one before.
  const int last = intlim(a.flap_detents, 0, ACF_FLAP_DETENTS - 1);
  for (int i = 0; i <= last; i++) {
    const float lo = i == 0 ? -30 : a.flap_dn[i - 1] + 1;
    BTN_float_range(C, 340 + 45.0f * i, 365, &a.flap_dn[i], 3, 1, lo, 90, "",
                    "This is the flap deflection in degrees at this flap detent.");
  }

  // The blown-flap speed follows from the aircraft: what was typed is replaced.
  a.blown_flap_add_speed = pln_blown_flap_speed(a);
}
