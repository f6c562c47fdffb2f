// PLN_PROCS_wings.cpp -- the lifting-surface windows (one wing, stabiliser
// or pylon family each: planform, location and the element table) and the
// airfoil windows (the airfoil files of the propellers and of the wings, and
// variable sweep or dihedral).
#include <cstdio>
#include <cstring>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_BTN.h"
#include "KL_EDIT.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"

namespace {

// Draws two kinds of window over pln[0], both run by pln_update according to mnw.top_win. A
// surface window finds its part in kSurfaces, draws the planform and root location, then either
// one presence box per pylon or a table with a column per element. An airfoil window draws one row
// per propeller or wing that exists, with four airfoil names each and, for wings, the variable
// sweep or dihedral. Both index the same per-part arrays, so a part number means the same surface
// in either. Pylon roots are stored as absolute positions and are made relative only while their
// fields are drawn.
constexpr int C = PLN_FIELD_COLOUR;

// The surface each window edits, how far its layout is shifted down and the
// fewest elements it may have.
struct surface_row {
  // yo is added to the heights of the planform fields, so a negative value moves them down: the
  // field at 520 lands at 223 when yo is -297.
  int win, part, yo, fewest;
};
// Each window code appears once. For the two pylon rows, part is the first of a run of consecutive
// parts, one per thrust point, which is why 20 is followed by 28 and not 21.
const surface_row kSurfaces[] = {
    {210, 9, 0, 4},   {211, 11, 0, 4},  {212, 13, 0, 4},    {213, 15, 0, 4},    {214, 17, 0, 2},
    {215, 18, 0, 2},  {216, 19, 0, 2},  {217, 20, -297, 1}, {218, 28, -297, 1},
};

// These are the first parts of the two pylon families in kSurfaces, so a new pylon row there needs
// its part added here too; otherwise it would get the element table and absolute coordinates.
bool is_pylon(int part) { return part == 20 || part == 28; }

const char* const kHelpSemilen =
    "This is the LENGTH of EACH WING from the root to the tip, measured along a straight line going through the "
    "center of the wing, 25% of the way back from the leading edge.";
const char* const kHelpRoot =
    "This is the distance from the leading edge of the wing to the trailing edge of the wing at the root (base) of "
    "the wing.";
const char* const kHelpTip =
    "This is the distance from the leading edge of the wing to the trailing edge of the wing at the tip (outside "
    "edge) of the wing.";
const char* const kHelpSweep =
    "The sweep is the angle that the wings are swept BACK from sticking straight out the side of the airplane. Wing "
    "sweep is used to allow high-speed travel (above Mach 0.7 or so), because the wing does not have to attack the "
    "air head-on.";
const char* const kHelpDihedral =
    "The dihedral is the angle that the wings are lifted UP from sticking straight out the side of the airplane. "
    "Dihedral helps keep the aircraft wings-level in flight, but makes it difficult for you to yaw the aircraft "
    "without the wings rolling in response.";
const char* const kHelpEls =
    "This is the number of pieces that the wing is broken down into mathematically, with Aerovant finding the force "
    "on each piece many times per second. The Pieces are evenly spaced along the wing, working from the root out to "
    "the tip of the wing.";
const char* const kHelpIncidence =
    "The angle of incidence is how much each part of the wing is aimed UP in the front... this is used to gain extra "
    "lift from the wing in cruise, and cause only certain points of the wing to stall (done by increasing the "
    "incidence of only that part of the wing).";
const char* const kHelpFlap =
    "This indicates whether this part (element) of the wing is equipped with flaps, which increase the amount of "
    "lift (and, incidentally, drag) that the wing produces when the flaps are deployed (which is accomplished with a "
    "large white handle in the cockpit).";
const char* const kHelpSlat =
    "This indicates whether this part (element) of the wing is equipped with slats, which allow the wing to get to a "
    "higher angle of attack before it stalls.";
// Shared by the boxes of both aileron sets.
const char* const kHelpAileron =
    "This indicates whether this part (element) of the wing is equipped with ailerons. Ailerons move differentially "
    "on either wing to control ROLL. 2 sets of ailerons are provided so you can have inboard and outboard ailerons "
    "with different deflections.";
const char* const kHelpSpoiler =
    "This indicates whether this part (element) of the wing is equipped with spoilers. Spoilers deflect on one side "
    "of the plane at a time only (left or right) to spoil lift on that wing and cause it to drop, allowing roll "
    "control. Spoilers are linked (possibly via a fly-by-wire system) to the control stick.";
const char* const kHelpSpeedbrake =
    "This indicates whether this part (element) of the wing is equipped with speedbrakes, which can be deployed by a "
    "small white handle in the cockpit to reduce lift and increase drag, thus speeding descent.";
const char* const kHelpElevator =
    "The elevators are mounted on the canard or horizontal stabilizer, and deflect up or down to increase or "
    "decrease lift, thus causing the plane to pitch up or down. Elevators are linked (possibly via a fly-by-wire "
    "system) to the control stick.";
const char* const kHelpRudder =
    "This indicates whether this part (element) of the vertical stabilizer is equipped with rudder pedals. Rudders "
    "are used to yaw the aircraft in flight. The rudders are linked (possibly via a fly-by-wire system) to the "
    "rudder pedals.";
const char* const kHelpDragRudder =
    "This indicates whether this part (element) of the wing is equipped with drag rudders, which split open on the "
    "wingtips to create drag. These are used on flying-wings to control yaw. Drag-rudders are linked (possibly via a "
    "fly-by-wire system) to the rudder pedals.";
const char* const kHelpIncAil =
    "This indicates whether this part (element) of the wing changes incidence with aileron input.";
const char* const kHelpIncVec =
    "This indicates whether this part (element) of the wing changes incidence with the thrust vector.";
const char* const kHelpPylon = "This indicates whether this engine has a pylon or not";

// Moves the root of part p by the position of part 0, the first thrust point. A sign of -1 makes
// it relative and +1 makes it absolute again, so calls must come in pairs with Xarm, Yarm and Zarm
// of part 0 unchanged in between. With the thrust point at x = 10, a root stored at 12 is shown as
// 2; editing that to 3 stores 13.
void shift_by_thrust_point(acft_struct& a, int p, float sign)
{
  a.Xarm[p] += sign * a.Xarm[0];
  a.Yarm[p] += sign * a.Yarm[0];
  a.Zarm[p] += sign * a.Zarm[0];
}

// One element column of the table: incidence and the eleven flags.
void element_column(acft_struct& a, int p, int e, float yo)
{
  // Columns are 50 apart, so element 3 stands at 110 + 150 = 260.
  const float x = 110 + 50.0f * e;
  // Only the first column carries the row labels; the others pass an empty string.
  const auto lab = [e](int t) { return e == 0 ? pln_text(t) : ""; };
  // Only this field follows yo, while the boxes below have fixed heights. The two agree because
  // the column is drawn just for surfaces whose yo is 0.
  BTN_float(C, x, 290 + yo, &a.anginc[p][e], 3, 1, 1, lab(110), kHelpIncidence);
  // Flaps and ailerons exclude each other: the clicked box keeps its state.
  if (BTN_boolean(x + 16, 252, &a.flap[p][e], lab(111), kHelpFlap)) a.ail1[p][e] = a.ail2[p][e] = 0;
  BTN_boolean(x + 16, 232, &a.slat[p][e], lab(112), kHelpSlat);
  // Each aileron set clears the flap but not the other set, so one element may carry both sets. A
  // click on the flap box clears both.
  if (BTN_boolean(x + 16, 212, &a.ail1[p][e], lab(113), kHelpAileron)) a.flap[p][e] = 0;
  if (BTN_boolean(x + 16, 192, &a.ail2[p][e], lab(114), kHelpAileron)) a.flap[p][e] = 0;
  BTN_boolean(x + 16, 172, &a.splr[p][e], lab(115), kHelpSpoiler);
  BTN_boolean(x + 16, 152, &a.sbrk[p][e], lab(116), kHelpSpeedbrake);
  BTN_boolean(x + 16, 132, &a.elev[p][e], lab(117), kHelpElevator);
  BTN_boolean(x + 16, 112, &a.rudd[p][e], lab(118), kHelpRudder);
  BTN_boolean(x + 16, 92, &a.drud[p][e], lab(119), kHelpDragRudder);
  BTN_boolean(x + 16, 72, &a.inc_ail[p][e], lab(335), kHelpIncAil);
  BTN_boolean(x + 16, 52, &a.inc_vec[p][e], lab(336), kHelpIncVec);
}

}  // namespace

// Edits the surface that belongs to the window on top. The order matters for pylons: the root is
// made relative before the fields and absolute again right after them, ahead of the return. For
// other surfaces the element count is edited before the columns are drawn, so the table follows
// the new count.
void pln_window_surface()
{
  const surface_row* row = nullptr;
  for (const surface_row& r : kSurfaces)
    if (r.win == mnw.top_win) row = &r;
  // A window code without a row draws nothing more, and leaving here comes before anything in
  // pln[0] has been touched.
  if (!row) return;
  acft_struct& a = pln[0];
  const int p = row->part;
  const float yo = (float)row->yo;

  // A pylon's root is shown and edited relative to the first thrust point.
  if (is_pylon(p)) shift_by_thrust_point(a, p, -1);

  BTN_frame2(2, 26, 393 + yo, 580, 171, pln_text(410));
  // With yo at -297 this frame shrinks from 347 to 50 high, just enough for the single line of
  // pylon boxes.
  BTN_frame2(2, 26, 36, 580, 347 + yo, pln_text(411));

  BTN_float(C, 120, 520 + yo, &a.semilen_SEG[p], 5, 2, 0, pln_text(101), kHelpSemilen);
  BTN_float(C, 120, 470 + yo, &a.Croot[p], 5, 2, 0, pln_text(102), kHelpRoot);
  BTN_float(C, 120, 420 + yo, &a.Ctip[p], 5, 2, 0, pln_text(103), kHelpTip);
  BTN_float_range(C, 310, 470 + yo, &a.sweep1[p], 5, 2, -90, 90, pln_text(104), kHelpSweep);
  BTN_float_range(C, 310, 420 + yo, &a.dihed1[p], 5, 2, -180, 180, pln_text(105), kHelpDihedral);
  // One noun serves all three axes, as pln_loc_field adds the wording for the axis.
  const char* noun = "25% chord of the wing root";
  pln_loc_field(500, 520 + yo, &a.Zarm[p], 5, 2, 'z', noun, pln_text(106));
  pln_loc_field(500, 470 + yo, &a.Xarm[p], 5, 2, 'x', noun, pln_text(107));
  pln_loc_field(500, 420 + yo, &a.Yarm[p], 5, 2, 'y', noun, pln_text(108));

  if (is_pylon(p)) {
    // Undoes the shift made above. Leaving the function without it would store the relative root
    // as the real one, and each further frame would subtract the thrust point again.
    shift_by_thrust_point(a, p, +1);
    // One presence box per thrust point.
    const int n = intlim(a.num_thrustpoints, 0, ACF_ENGINES);
    // Box k belongs to part p + k: in window 218 the second box sets part_eq[29]. Only the switch
    // is separate for each pylon; the planform and location fields above edit part p alone.
    for (int k = 0; k < n; k++)
      BTN_boolean(170 + 20.0f * k, 50, &a.part_eq[p + k], k == 0 ? pln_text(385) : "", kHelpPylon);
    return;
  }

  // The planform fields above are drawn before this test, so they can still be edited when the
  // part does not exist; only the element table is left out.
  if (!have_this_part(0, p, 4)) return;
  BTN_int_range(C, 110, 339 + yo, &a.els[p], 2, (float)row->fewest, ACF_ELEMS, pln_text(109), kHelpEls);
  // The count is limited again for the loop, so that e stays within 0 to ACF_ELEMS - 1 whatever
  // number is stored.
  const int els = intlim(a.els[p], 0, ACF_ELEMS);
  for (int e = 0; e < els; e++) element_column(a, p, e, yo);
}

// ---------------------------------------------------------------------------
// Airfoil windows
// ---------------------------------------------------------------------------

namespace {

// Row order of the wing airfoil window. It must match the titles, which row_title takes as text
// 438 for the first row up to 444 for the seventh.
const int kWingRowParts[7] = {9, 11, 13, 15, 17, 18, 19};

const char* const kHelpRootFoil =
    "This is the airfoil section that the plane will use at this wing's ROOT. The default airfoil assigned by "
    "Airwright is usually adequate for most purposes if you are not sure about which airfoil to select. The airfoil "
    "you select will decide the cross-section shape of the wing and resulting flight performance.";
const char* const kHelpRootFoil2 =
    "This is the airfoil section that the plane will use at this wing's ROOT at a second Reynolds number. If you "
    "enter a different airfoil file for the second Reynolds number (optional) then Aerovant will linearly "
    "interpolate airfoil results between the two foils depending on the element Reynolds number in flight.";
const char* const kHelpTipFoil =
    "This is the airfoil section that the plane will use at this wing's TIP. If it is different than the foil you "
    "have selected for the ROOT, then Aerovant will linearly interpolate airfoil results across the wing from root "
    "to tip. If you want more foil control than this, then you can join multiple wings together to form one big "
    "wing.";
const char* const kHelpTipFoil2 =
    "This is the airfoil section that the plane will use at this wing's TIP at a second Reynolds number. If you "
    "enter a different airfoil file for the second Reynolds number (optional) then Aerovant will linearly "
    "interpolate airfoil results between the two foils depending on the element Reynolds number in flight.";
const char* const kHelpVarSweep =
    "Indicate here if this wing is variable sweep. If so, enter the sweep of the wings when fully swept here. Enter "
    "the sweep of the wings when UNswept in the primary wing screens.";
const char* const kHelpVarDihed =
    "Indicate here if this wing is variable dihedral. If so, enter the dihedral of the wings when fully activated "
    "here. Enter the dihedral of the wings when UNactivated in the primary wing screens.";
const char* const kHelpSweep2 =
    "This is the maximum sweep that the wing can go to... Enter the minimum value in the standard wing window if the "
    "wing has variable-sweep wings. Variable-sweep wings allow wings-out flying for low-speed performance, and "
    "wings-swept flying for flight above Mach 0.7 or so.";
const char* const kHelpDihed2 =
    "This is the maximum dihedral that the wing can go to... Enter the minimum value in the standard wing window if "
    "the wing has variable-dihedral wings.";

// Wing rows each have their own title. Propeller rows have one for the first row and one for all
// the others, and ac_type picks the pair: with ac_type 2, row 0 gets 436 and row 3 gets 437. An
// ac_type other than 1 or 2 falls back to 432 and 433.
int row_title(int win, int r, int ac_type)
{
  if (win == PLN_WIN_WING_FOILS) return 438 + r;
  if (ac_type == 1) return r == 0 ? 434 : 435;
  if (ac_type == 2) return r == 0 ? 436 : 437;
  return r == 0 ? 432 : 433;
}

}  // namespace

// Copies a chosen name into a field of ACF_NAME_LEN bytes and returns 1, or returns 0 with the
// field untouched when the name and its closing zero do not fit. The longest name accepted has
// ACF_NAME_LEN - 1 characters. An empty name is accepted and clears the field.
int pln_store_foil_name(char* field, const char* chosen)
{
  const size_t n = strnlen(chosen, KL_STR);
  // A longer name would be cut into the name of some other file: refused.
  if (n >= (size_t)ACF_NAME_LEN) return 0;
  // memcpy needs separate memory, so chosen must not point into field; foil_chooser passes its own
  // buffer.
  memcpy(field, chosen, n);
  // As n is below ACF_NAME_LEN, at least one zero is written, which ends the string. Filling the
  // whole rest also removes the tail of a longer earlier name.
  memset(field + n, 0, ACF_NAME_LEN - n);
  return 1;
}

// The airfoil file chooser over one 40-character name.
static void foil_chooser(float x, float y, char* field, const char* help)
{
  char name[KL_STR], path[KL_STR] = "";
  // The dialog works on a KL_STR copy, which may come back longer than the field can hold. The
  // precision stops the read at ACF_NAME_LEN - 1 characters even if the field has no closing zero.
  snprintf(name, sizeof name, "%.*s", ACF_NAME_LEN - 1, field);
  // A cancelled dialog leaves the name as it was.
  if (BTN_select_file(x, y, name, path, 1, help)) pln_store_foil_name(field, name);
}

// Draws the airfoil rows for propellers or wings, depending on the window on top. Each existing
// part gets root names on the left and tip names on the right, with the second Reynolds number
// under the first. Any window code other than PLN_WIN_WING_FOILS is treated as the propeller one.
void pln_window_airfoils()
{
  acft_struct& a = pln[0];
  const int win = mnw.top_win;
  const int rows = win == PLN_WIN_WING_FOILS ? 7 : 8;
  for (int r = 0; r < rows; r++) {
    // Propeller row r is simply part r, 0 to 7; wing rows go through the table.
    const int part = win == PLN_WIN_WING_FOILS ? kWingRowParts[r] : r;
    if (!have_this_part(0, part, 4)) continue;
    // The height comes from the row number, so a missing part leaves a gap and the other rows keep
    // their places. Rows are 73 apart and frames 63 high, which leaves 10 between them; row 2
    // starts 146 below row 0.
    const float y = mnw.win_dy - 106 - 73.0f * r;
    BTN_frame2(2, 26, y - 12, 933, 63, pln_text(row_title(win, r, a.ac_type)));
    foil_chooser(66, y + 25, a.Rafl0[part], kHelpRootFoil);
    foil_chooser(66, y, a.Rafl1[part], kHelpRootFoil2);
    foil_chooser(405, y + 25, a.Tafl0[part], kHelpTipFoil);
    foil_chooser(405, y, a.Tafl1[part], kHelpTipFoil2);
    // Propellers have no sweep or dihedral settings, so their row ends here.
    if (win != PLN_WIN_WING_FOILS) continue;
    // A wing is variable in sweep or in dihedral, never both.
    if (BTN_boolean(785, y + 25, &a.varsweepEQ[part], pln_text(212), kHelpVarSweep)) a.vardihedEQ[part] = 0;
    if (BTN_boolean(785, y, &a.vardihedEQ[part], pln_text(213), kHelpVarDihed)) a.varsweepEQ[part] = 0;
    // Tested after both boxes, so a click that clears the other flag hides its field in the same
    // frame. Clearing a flag keeps sweep2 or dihed2 stored. The other end of the travel is sweep1
    // or dihed1 from the surface window, the angles pln_update uses for sweepnow and dihednow.
    if (a.varsweepEQ[part])
      BTN_float_range(C, 885, y + 14, &a.sweep2[part], 3, 1, -90, 90, pln_text(214), kHelpSweep2);
    if (a.vardihedEQ[part])
      BTN_float_range(C, 875, y + 14, &a.dihed2[part], 4, 1, -180, 180, pln_text(215), kHelpDihed2);
  }
}
