// PLN_PROCS_weight.cpp -- the weight and balance window: the centre of
// gravity and its limits, the weights, the fuel tanks and the jettisonable
// load, with the JATO fuel shown for reference.
#include <cmath>

#include "KL_BTN.h"
#include "KL_TYPES.h"
#include "PLN_PROCS.h"

namespace {

// Draws the weight window for pln[0] and hands its fields pointers straight into that aircraft,
// once per frame while pln_update finds this window on top. Two values go through local copies
// instead: the JATO fuel, worked out afresh on each call so that nothing entered there is kept,
// and the tank count, edited as a float and stored back as the last step. pln_update rebuilds the
// derived data after the window returns, so edits made here go into it in the same frame.
constexpr int C = PLN_FIELD_COLOUR;
// Nouns for pln_loc_field, which builds the help text for the chosen axis from them. The three 'z'
// fields of the centre of gravity spell out their own, so kCg serves only the 'y' one.
const char* const kCg = "center of gravity (or balance point)";
const char* const kTank = "fuel tank center";
const char* const kSling = "slung load attach-point";

}  // namespace

// The 3600 matches a burn time in seconds to a consumption per hour: a thrust of 1000 for 18
// seconds at 4 gives 1000 * 18 * 4 / 3600 = 20.
float pln_jato_fuel(const acft_struct& a) { return a.jato_thrust * a.jato_dur * a.jato_sfc / 3600.0f; }

void pln_window_weight()
{
  acft_struct& a = pln[0];
  BTN_frame2(2, 26, 419, 380, 140, pln_text(427));
  BTN_frame2(2, 26, 119, 380, 290, pln_text(428));
  BTN_frame2(2, 26, 36, 380, 73, pln_text(429));
  BTN_frame2(2, 416, 36, 350, 523, pln_text(430));
  BTN_frame2(2, 776, 36, 204, 523, pln_text(431));

  float jato_fuel = pln_jato_fuel(a);
  // The tank rows follow the count as the frame starts; a new count shows
  // from the next frame on.
  const int tanks = a.num_tanks;
  // The range field edits a float, so the count is copied here and the integer in pln[0] stays as
  // it was until the end of the function.
  float tank_count = (float)tanks;

  // The limits always bracket the centre of gravity.
  if (a.cgZ_fwd > a.cgZ) a.cgZ_fwd = a.cgZ;
  // The limit moves, not the centre of gravity: with cgZ at 12, an aft limit of 10 becomes 12, and
  // so does a forward limit of 14. This comes before the fields so that they are given the
  // corrected limits.
  if (a.cgZ_aft < a.cgZ) a.cgZ_aft = a.cgZ;

  pln_loc_field(90, 515, &a.cgZ_fwd, 5, 2, 'z', "center of gravity (or balance point) forwards limit", pln_text(192));
  pln_loc_field(160, 515, &a.cgZ, 5, 2, 'z', "center of gravity (or balance point) when opening the craft in Aerovant", "");
  pln_loc_field(230, 515, &a.cgZ_aft, 5, 2, 'z', "center of gravity (or balance point) aft limit", pln_text(193));
  pln_loc_field(160, 465, &a.cgY, 5, 2, 'y', kCg, pln_text(194));

  BTN_float_range(C, 120, 365, &a.m_empty, 9, 1, 0.1f, 1e8f, pln_text(195),
                  "This is the weight of the aircraft when empty of fuel or payload, but with oil and other fixed "
                  "weight on board.");
  BTN_float(C, 120, 315, &a.m_fuel_tot, 9, 1, 0, pln_text(196),
            "This is the total weight of fuel that the aircraft can carry.");
  // Shown only: the rockets' thrust, burn time and consumption set it.
  BTN_float(C, 120, 265, &jato_fuel, 9, 1, 0, pln_text(197),
            "This is the weight of fuel the take-off assist rockets burn: their thrust times their burn time times "
            "their fuel consumption. Change those to change it.");
  BTN_float(C, 120, 215, &a.m_jettison, 9, 1, 0, pln_text(198),
            "This is the maximum weight that can be jettisoned from the aircraft. It can include bombs, water for "
            "forest fires, vehicles pushed out the back of cargo planes, sling loads for helos, or anything else.");
  BTN_float_range(C, 120, 165, &a.m_max, 9, 1, 0.1f, 1e8f, pln_text(199),
                  "This is the maximum allowable weight for the aircraft to take off.");
  BTN_float(C, 120, 65, &a.m_displaced, 9, 1, 0, pln_text(200),
            "This is weight of air displaced by the craft... enter zero for planes, the weight of the craft for "
            "blimps, zeppelins, dirigibles, or other such machines.");
  BTN_boolean(265, 215, &a.jett_is_slung, pln_text(201),
              "Use this to indicate if the jettisonable load is slung on a cable beneath the craft. This will be an "
              "extra challenge to fly, with the resulting torques pulling on the craft!");

  BTN_float_range(C, 480, 515, &tank_count, 1, 0, 0, ACF_TANKS, pln_text(202),
                  "Enter 0 tanks to simply put the fuel at the CG. Enter 1 to put it where you like. Enter 2 to do "
                  "left and right (in that order). Enter 3 to do left, center, and right (in that order).");
  // The tank blocks build on each other: a count of 2 draws the first two. In each position index
  // 2 is z, 0 is x and 1 is y. A tank that drops out of the count is only hidden; its values stay
  // stored.
  if (tanks > 0) {
    BTN_float_range(C, 480, 465, &a.tank_rat[0], 3, 2, 0, 1, pln_text(317), "");
    pln_loc_field(660, 515, &a.tank_xyz12[0][2], 5, 2, 'z', kTank, pln_text(203));
    pln_loc_field(660, 465, &a.tank_xyz12[0][0], 5, 2, 'x', kTank, pln_text(204));
    pln_loc_field(660, 415, &a.tank_xyz12[0][1], 5, 2, 'y', kTank, pln_text(205));
  }
  if (tanks > 1) {
    BTN_float_range(C, 480, 290, &a.tank_rat[1], 3, 2, 0, 1, pln_text(317), "");
    pln_loc_field(660, 340, &a.tank_xyz12[1][2], 5, 2, 'z', kTank, pln_text(206));
    pln_loc_field(660, 290, &a.tank_xyz12[1][0], 5, 2, 'x', kTank, pln_text(207));
    pln_loc_field(660, 240, &a.tank_xyz12[1][1], 5, 2, 'y', kTank, pln_text(208));
  }
  if (tanks > 2) {
    BTN_float_range(C, 480, 115, &a.tank_rat[2], 3, 2, 0, 1, pln_text(317), "");
    // The third tank has its own array, while the first two share tank_xyz12.
    pln_loc_field(660, 165, &a.tank_xyz3[2], 5, 2, 'z', kTank, pln_text(206));
    pln_loc_field(660, 115, &a.tank_xyz3[0], 5, 2, 'x', kTank, pln_text(207));
    pln_loc_field(660, 65, &a.tank_xyz3[1], 5, 2, 'y', kTank, pln_text(208));
  }
  if (a.jett_is_slung) {
    pln_loc_field(890, 515, &a.jett_xyz[2], 5, 2, 'z', kSling, pln_text(209));
    pln_loc_field(890, 465, &a.jett_xyz[0], 5, 2, 'x', kSling, pln_text(210));
    pln_loc_field(890, 415, &a.jett_xyz[1], 5, 2, 'y', kSling, pln_text(211));
  }

  // Without this the entry would be lost with the local copy. truncf drops any fraction, so 2.9 is
  // stored as 2.
  a.num_tanks = (int)truncf(tank_count);
}
