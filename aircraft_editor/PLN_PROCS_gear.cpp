// PLN_PROCS_gear.cpp -- the landing-gear window (five legs side by side and
// the steering, water-rudder and friction figures they share) and the
// gear-door window (ten doors, each with its outline dragged corner by
// corner in a small drawing box).
#include <cmath>

#include "INLINE.h"
#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"

namespace {

// Draws two editing windows for pln[0]; each field is handed the address of the member it shows,
// so there is no separate copy to save. The gear window first finds the last leg in use, then
// draws a column per leg and the figures the legs share. The door window first makes the door size
// fit to divide by, then draws a cell per door. In a cell a click picks the nearest corner,
// dragging moves it, and the next pass clamps it. The pick is kept in pwin.c_sel and pwin.b_sel,
// which the door cells share, so it lasts from frame to frame.
constexpr int C = PLN_FIELD_COLOUR;
constexpr int kFirstFairing = 47;   // the wheel fairing of leg g is body part 47 + g

const char* const kHelpGearType =
    "This is the type of landing gear used on this particular strut. It will affect the frontal area of the gear, "
    "which will determine drag when the gear is down!";
const char* const kHelpFairing =
    "This indicates whether a streamlined wheel fairing is over the gear, which will significantly reduce the drag "
    "of the landing gear. This will have some impact on the pitch-down moment from having drag below the "
    "centerline, as well as the overall drag on the craft.";

// Here p is the body part number that indexes most gear arrays, while g counts legs from 0 and
// sets the column position: leg 2 stands at x = 111 + 152 = 263. The value of last must be the
// same for the whole row of columns, because it gives the column count that the labels are built
// with.
void leg_column(acft_struct& a, int p, int last)
{
  const int g = p - ACF_FIRST_GEAR;
  const float x = 111 + 76.0f * g;
  const int cols = last - ACF_FIRST_GEAR + 1;
  char lab[KL_STR];
  // The type list comes before the early return, so a leg set to no gear can still be given a type
  // again.
  BTN_textlist(x + 24, 635, &a.gear_type[p], pln_text(166), g == 0 ? pln_text(167) : "", kHelpGearType);
  if (a.gear_type[p] <= 0) return;   // no leg: its data stay, unseen

  // Each label is built with the same lab buffer, so ask for one label per field and do not hold
  // two at once.
  const auto label = [&](int t) { return pln_column_label(pln_text(t), g, cols, lab); };
  BTN_boolean(x + 24, 600, &a.part_eq[kFirstFairing + g], label(168), kHelpFairing);
  const char* noun = "attach point of the strut to the fuselage";
  pln_loc_field(x, 565, &a.Zarm[p], 5, 2, 'z', noun, label(169));
  pln_loc_field(x, 515, &a.Xarm[p], 5, 2, 'x', noun, label(170));
  pln_loc_field(x, 465, &a.Yarm[p], 5, 2, 'y', noun, label(171));
  BTN_float(C, x + 20, 415, &a.gear_lonE[p], 3, 0, 1, label(172),
            "This is the angle in degrees FORWARD from vertical of the gear when extended.");
  BTN_float(C, x + 20, 365, &a.gear_latE[p], 3, 0, 1, label(173),
            "This is the angle in degrees RIGHT from vertical of the gear when extended.");
  BTN_float(C, x + 20, 315, &a.gear_lonR[p], 3, 0, 1, label(174),
            "This is the angle in degrees FORWARD from vertical of the gear when retracted.");
  BTN_float(C, x + 20, 265, &a.gear_latR[p], 3, 0, 1, label(175),
            "This is the angle in degrees RIGHT from vertical of the gear when retracted.");
  BTN_float(C, x + 10, 215, &a.gear_leglen[p], 4, 2, 0, label(176), "This is the length of the gear leg when extended.");
  BTN_float(C, x + 10, 165, &a.gear_tirrad[p], 4, 2, 0, label(177), "This is the radius (not diameter) of the tire in feet.");
  BTN_float(C, x + 20, 115, &a.gear_axiR[p], 3, 0, 1, label(178),
            "This is the amount the gear rotates about its own axis during retraction to fit inside the aircraft.");
  // The cycle time is indexed by leg, not by part as the other gear arrays in this column are.
  // Using p here would read a different element.
  BTN_float(C, x + 20, 65, &a.gear_cyc_time[g], 2, 0, 1, label(179),
            "This is the time it takes to raise or lower the gear, if retractable.");
}

}  // namespace

void pln_window_gear()
{
  acft_struct& a = pln[0];
  BTN_frame2(2, 26, 36, 480, 648, pln_text(423));
  BTN_frame2(2, 516, 570, 255, 114, pln_text(424));
  BTN_frame2(2, 516, 320, 255, 240, pln_text(425));
  BTN_frame2(2, 516, 120, 255, 190, pln_text(426));
  BTN_frame2(2, 516, 36, 255, 74, pln_text(497));

  // The units of the rows go beside the last leg that has gear.
  int last = ACF_FIRST_GEAR;
  // With no gear at all, last stays at the first leg and the column count is 1. Gaps do not
  // matter: with gear on legs 0 and 3 only, last is leg 3 and the count is 4.
  for (int p = ACF_FIRST_GEAR; p < ACF_PARTS; p++)
    if (a.gear_type[p] > 0) last = p;
  // This needs its own loop because last must be final before the first column is drawn. A type
  // changed while drawing counts towards last from the next call on.
  for (int p = ACF_FIRST_GEAR; p < ACF_PARTS; p++) leg_column(a, p, last);

  BTN_boolean(600, 615, &a.gear_retract, pln_text(180),
              "Use this to indicate if the gear can retract to lower drag. Be sure to put a gear handle in the "
              "cockpit so that you can actually use this feature!");
  BTN_float_range(C, 690, 615, &a.gear_door_size, 3, 1, 1, 99.9f, pln_text(181),
                  "This is the maximum landing gear door size, for use in the next screen.");
  BTN_float(C, 620, 515, &a.nw_steerdeg1, 3, 1, 0, pln_text(182),
            "This is the maximum amount that the nosewheel or tailwheel of the aircraft can steer from full rudder "
            "deflection BELOW the transition speed. ENTER ZERO FOR FREE-CASTORING NOSE OR TAILWHEEL. This will cause "
            "ground-steering to be done with differential braking rather than nosewheel steering.");
  BTN_float(C, 620, 465, &a.nw_cutoff_speed, 3, 0, 0, pln_text(183),
            "This is the speed at which we transfer from low-speed to high-speed nosewheel steering. This is where "
            "we stop using the brakes in free-castoring-gear planes, stop using the tiller in airliners, and turn "
            "off the nosewheel steering in fighters, for example.");
  BTN_float(C, 620, 415, &a.nw_steerdeg2, 3, 1, 0, pln_text(184),
            "This is the maximum amount that the nosewheel or tailwheel of the aircraft can steer from full rudder "
            "deflection ABOVE the transition speed. ENTER ZERO FOR FREE-CASTORING NOSE OR TAILWHEEL. Even with free "
            "castoring gear, there will be no differential braking in this speed range!");
  BTN_float(C, 620, 365, &a.nosewheel_k, 3, 0, 0, pln_text(498),
            "If the gear that steers is connected to the steering command via spring, then enter the constant here "
            "in pounds of sideforces on the wheel per degree of deflection of that wheel from commanded. ENTER ZERO "
            "IF THE WHEEL IS HARD-LOCKED TO THE PILOT STEERING COMMAND.");
  BTN_float(C, 620, 265, &a.water_rud_longarm, 3, 1, 0, pln_text(185),
            "This is how far behind the reference point the water rudder center is for seaplanes and flying boats.");
  BTN_float(C, 620, 215, &a.water_rud_area, 3, 1, 0, pln_text(186),
            "This is how big the water rudder is in square feet for seaplanes and flying boats.");
  BTN_float(C, 620, 165, &a.water_rud_maxdef, 3, 1, 0, pln_text(187),
            "This is how many degrees the water rudder deflects with full rudder for seaplanes and flying boats.");
  BTN_float(C, 600, 65, &a.roll_co, 4, 3, 0, pln_text(495), "This is the coefficient of friction when rolling.");
  BTN_float(C, 660, 65, &a.brake_co, 3, 2, 0, pln_text(496),
            "This is the maximum coefficient of friction available from braking or sideloads... wet or icy runways "
            "will reduce this number in the sim.");
}

// ---------------------------------------------------------------------------
// Gear doors
// ---------------------------------------------------------------------------

void pln_clamp_door_corner(float corner[3], float size)
{
  // Index 2 runs fore and aft around zero, and index 1 runs down from the top edge; index 0 is
  // left alone. For a size of 4 the limits are -3 to 3 and -4 to 0.
  corner[2] = fltlim(corner[2], -0.75f * size, 0.75f * size);
  corner[1] = fltlim(corner[1], -size, 0);
}

namespace {

constexpr int kNone = -9;   // no corner or door picked

// The caller must make sure gear_door_size is at least 1, as the drawing scale divides by it.
void door_cell(acft_struct& a, int d)
{
  // Five doors go in a row, and the second row sits above the first. Door 7 gets column 2 of row
  // 1, so cx = 418 and cy = 378.
  const float cx = 26 + 196.0f * (d % 5), cy = 36 + 342.0f * (d / 5);
  BTN_frame2(2, cx, cy, 186, 332, "");
  BTN_textlist(cx + 92, cy + 302, &a.gear_door_typ[d], pln_text(188), "",
               "This gear door may be associated with any landing gear. Put it wherever you like.");
  // A door of type 0 shows only its type list. Its other data are kept, and its corners are
  // neither clamped nor open to picking.
  if (a.gear_door_typ[d] == 0) return;

  // The drawing box: 110 units are one door size.
  const float bx1 = cx + 14, by1 = cy + 16, bx2 = cx + 170, by2 = cy + 126;
  BTN_frame2(5, bx1 - 6, by1 - 6, bx2 - bx1 + 12, by2 - by1 + 12, "");
  const float size = a.gear_door_size;
  // Here s is drawing units per foot, and xm is where corner[2] is zero. With a size of 4, s is
  // 27.5, so a corner 2 feet down lies 55 units below by2.
  const float s = 110 / size, xm = (bx1 + bx2) / 2;

  BTN_float(C, cx + 100, cy + 252, &a.gear_door_axi_rot[d], 3, 1, 1, pln_text(189),
            "This is the HEADING of the axis about which the door rotates.");
  const char* noun = "center of top of gear door";
  pln_loc_field(cx + 45, cy + 202, &a.gear_door_loc[d][2], 4, 1, 'z', noun, pln_text(190));
  pln_loc_field(cx + 100, cy + 202, &a.gear_door_loc[d][0], 3, 1, 'x', noun, "");
  pln_loc_field(cx + 145, cy + 202, &a.gear_door_loc[d][1], 3, 1, 'y', noun, "");
  BTN_float(C, cx + 80, cy + 152, &a.gear_door_ext_ang[d], 4, 1, 1, pln_text(191),
            "This is the angle of the gear door from the vertical when extended.");
  BTN_float(C, cx + 135, cy + 152, &a.gear_door_ret_ang[d], 4, 1, 1, "",
            "This is the angle of the gear door from the vertical when retracted.");

  // The pick is shared, so whichever cell is drawn first after the button is released clears it.
  // kNone matches no door and fails the corner range test, which stops the drag below.
  if (mnw.mouse_lifted) pwin.c_sel = pwin.b_sel = kNone;

  for (int k = 0; k <= 10; k++) {
    const float gx = bx1 + (bx2 - bx1) * k / 10, gy = by1 + (by2 - by1) * k / 10;
    OGL_line(63, 0.5f, gx, by1, gx, by2);
    OGL_line(63, 0.5f, bx1, gy, bx2, gy);
  }

  const bool picking = mnw.mouse_clicked && mnw.mx >= bx1 && mnw.mx <= bx2 && mnw.my >= by1 && mnw.my <= by2;
  // Starting far beyond any distance possible inside the box means that a click picks some corner,
  // however far off it is. On a tie the lower corner number wins.
  float nearest = 9.9e9f;
  for (int c = 0; c < 4; c++) {
    float* corner = a.gear_door_geo[d][c];
    // The remainder closes the outline by joining corner 3 back to corner 0.
    const float* next = a.gear_door_geo[d][(c + 1) % 4];
    const float px = xm + corner[2] * s, py = by2 + corner[1] * s;
    OGL_line(66, 1, px, py, xm + next[2] * s, by2 + next[1] * s);
    OGL_fillrect(85, 1, px - 2.5f, py - 2.5f, 5, 5);
    if (picking) {
      const float dist = sqrtf((mnw.mx - px) * (mnw.mx - px) + (mnw.my - py) * (mnw.my - py));
      if (dist < nearest) {
        nearest = dist;
        pwin.c_sel = c;
        pwin.b_sel = d;
      }
    }
    // Clamping runs on each pass, not just after a drag, and changes the stored shape. If the door
    // size drops from 4 to 2, a corner 3.5 feet down moves to 2 feet, and raising the size again
    // does not bring it back.
    pln_clamp_door_corner(corner, size);
  }

  // The picked corner follows the mouse; the next frame clamps it.
  if (mnw.now_dragging && pwin.b_sel == d && pwin.c_sel >= 0 && pwin.c_sel < 4) {
    // This inverts the mapping used to draw the corners and must be kept in step with it. With s =
    // 27.5, a mouse 55 units right of xm gives 2 feet.
    a.gear_door_geo[d][pwin.c_sel][2] = (mnw.mx - xm) / s;
    a.gear_door_geo[d][pwin.c_sel][1] = (mnw.my - by2) / s;
  }
}

}  // namespace

void pln_window_gear_doors()
{
  acft_struct& a = pln[0];
  // The size check is written as a negated comparison so that a NaN, which fails every ordered
  // comparison, also becomes 1. The corrected size is stored in the aircraft before door_cell
  // divides by it.
  for (int d = 0; d < ACF_GEAR_DOORS; d++) {
    // A door size below one foot would blow the drawing up past its box.
    if (!(a.gear_door_size >= 1)) a.gear_door_size = 1;
    door_cell(a, d);
  }
}
