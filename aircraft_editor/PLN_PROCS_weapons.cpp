// PLN_PROCS_weapons.cpp -- the hard-point windows, which hang a weapon file
// on each of the aircraft's 24 stations, and the weapon design windows: the
// designed weapon's kind, masses, attach point, firing data and fins, its
// thrust phases and its guidance.  The designed weapon is station 24 of
// aircraft 0 in wpn (file units: feet, pounds); its body is part 32 of
// pln[0], edited through the body windows.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "KL_BIG_FUN.h"
#include "KL_BTN.h"
#include "KL_DRPLANE.h"
#include "KL_EDIT.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"

namespace {

constexpr int C = PLN_FIELD_COLOUR;
enum { DESIGNED = 24 };   // the weapon station being designed

// Bounded copy between name buffers. dst must have room for KL_STR bytes; a longer source is cut
// to KL_STR - 1 characters, and the result is terminated in either case. memmove keeps it correct
// even if the two overlap.
void copy_name(char* dst, const char* src)
{
  const size_t n = strnlen(src, KL_STR - 1);
  memmove(dst, src, n);
  dst[n] = 0;
}

// Tests the ending without regard to case, so "GUN.WPN" passes. A name of fewer than four
// characters fails before s[n - 4] could reach in front of the string.
bool ends_in_wpn(const char* s)
{
  const size_t n = strlen(s);
  if (n < 4 || s[n - 4] != '.') return false;
  for (int k = 0; k < 3; k++) {
    char c = s[n - 3 + k];
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    if (c != "wpn"[k]) return false;
  }
  return true;
}

// The kinds of window 600, in the order of their radio buttons.
struct kind_row {
  int type;
  float y;
  const char* help;
};
// A row's position matters as well as its content: pln_window_weapon labels row i with text 501 +
// i. The 13 rows use 501 to 513, and 514 is already the label of the added mass, so a new row
// needs a different label scheme.
const kind_row kKinds[] = {
    {1, 540, "This is used for mock combat. The laser does not damage, but will indicate a hit, and is perfectly "
             "straight and instantaneous, with no ammo limit."},
    {2, 515, "This is used for actual combat. The laser destroys it's target, and is perfectly straight and "
             "instantaneous, with no ammo limit. Prototypes housed in large aircraft have been built to shoot down "
             "missiles."},
    {3, 465, "This is a machin-gun."},
    {4, 415, "This is a rocket-launcher You design the shape of the launcher here, not the rockets themselves."},
    {8, 365, "This is an air-to-air missile, tracking heat of target after fired and forgotten."},
    {9, 340, "This is an air-to-air missile, tracking radar signature of target after fired and forgotten."},
    {10, 315, "This is an air-to-air missile, whose target must remain in front of the firing aircraft to guide."},
    {14, 265, "This is an air-to-air missile, guided by you from the cockpit."},
    {15, 240, "This is an air-to-ground missile, GPS-guided."},
    {19, 190, "This is an air-to-ground bomb, laser-guided."},
    {20, 165, "This is an air-to-ground bomb, laser-guided."},
    {21, 140, "This is an air-to-ground bomb, guided by you from the cockpit."},
    {22, 115, "This is an air-to-ground bomb, unguided free-fall."},
};

// Missiles and bombs of the kind table: they have a centre of gravity, drag,
// a warhead and fins.
bool is_store(int type) { return type >= 8 && type <= 22 && wpn_kind_known(type); }

const char* const kHelpAddedMass =
    "For lasers, this would be the total weight of the weapon. For guns, it would be the weight of the guns but not "
    "the ammo. For bombs and misssiles, it would just be the mounting racks. This weight is added to the existing "
    "aircraft weight, and the total bullet/bomb weight is added as well.";
const char* const kHelpFinAfl =
    "This is the airfoil section that the fin will use. The default airfoil assigned by Airwright is usually "
    "adequate for most purposes if you are not sure about which airfoil to select. The airfoil you select will "
    "decide the cross-section shape of the wing and resulting flight performance.";
const char* const kHelpHardpoint =
    "This is the default weapon for this hard-point. Create any weapons you like in the 'Create Weapons' window "
    "and apply them to the aircraft here.";

// Shows the fields that belong to the weapon's type: lasers are 1 and 2, the gun 3, the rocket
// launcher 4. For any other type it draws nothing. The types share members, such as conv_range, so
// a value entered for one remains when the type is switched.
void firing_fields(wepn_struct& w)
{
  const char* none = "";
  if (w.type == 1 || w.type == 2) {
    BTN_float(C, 400, 515, &w.las_range, 5, 0, 1, pln_text(520),
              "This is how far away the laser will still be detected by the target for the hit.");
    BTN_float(C, 410, 465, &w.conv_range, 4, 0, 1, pln_text(521), none);
  }
  if (w.type == 3) {
    // In the gun rows x plus ten per digit comes to 450 each time, as in 420 with 3 digits or 400
    // with 5. Keep that sum when changing a digit count.
    BTN_float_range(C, 420, 515, &w.bul_rounds_per_sec, 3, 0, 1, 999, pln_text(522), none);
    BTN_float(C, 400, 465, &w.bul_rounds, 5, 0, 1, pln_text(523), none);
    BTN_float(C, 410, 415, &w.bul_muzzle_speed, 4, 0, 1, pln_text(524), none);
    BTN_float(C, 410, 365, &w.weapon_mass, 4, 3, 1, pln_text(525), none);
    BTN_float(C, 400, 315, &w.bul_area, 5, 3, 1, pln_text(526), none);
    BTN_float(C, 410, 265, &w.conv_range, 4, 0, 1, pln_text(527), none);
    BTN_float(C, 420, 215, &w.gun_del_psi, 3, 0, 1, pln_text(528), none);
    BTN_float(C, 420, 165, &w.gun_del_the, 3, 0, 1, pln_text(529), none);
  }
  if (w.type == 4) {
    BTN_float_range(C, 420, 515, &w.bul_rounds_per_sec, 3, 0, 1, 999, pln_text(530), none);
    BTN_float(C, 400, 465, &w.bul_rounds, 5, 0, 1, pln_text(531), none);
    BTN_float(C, 400, 415, &w.weapon_mass, 5, 2, 1, pln_text(532), none);
    BTN_float(C, 410, 365, &w.bul_area, 5, 1, 1, pln_text(533), none);
    BTN_float(C, 410, 315, &w.conv_range, 4, 0, 1, pln_text(534), none);
  }
}

// The airfoil of a fin set: the dialog's name is taken only when the field
// holds it whole, since a cut name would name another file.
void fin_airfoil(wepn_struct& w, int f)
{
  // The dialog works on KL_STR buffers because a fin's own name array is shorter. path starts
  // empty so that an empty path afterwards means no file was picked.
  char name[KL_STR], path[KL_STR] = "";
  copy_name(name, w.mis_afl[f]);
  // Each further fin set moves the button 25 right and 25 down in y: set 0 is at 413, 130 and set
  // 1 at 438, 105.
  if (!BTN_select_file(413 + 25.0f * f, 130 - 25.0f * f, name, path, 1, kHelpFinAfl) || !path[0]) return;
  // Equality is refused too, because the terminator needs a byte: 39 characters fit and 40 do not.
  if (strlen(name) >= WPN_AFL_LEN) {
    MACIBM_alert(mnw.top_win, "This airfoil's file name is too long for a fin:", name,
                 "A fin's airfoil name holds at most 39 characters.", "The fin keeps the airfoil it had.", 15);
    return;
  }
  // Clearing the whole array first removes the tail of a longer old name and supplies the
  // terminator, which the copy below leaves out.
  memset(w.mis_afl[f], 0, WPN_AFL_LEN);
  memcpy(w.mis_afl[f], name, strlen(name));
}

// Called only for types that pass is_store. Fields for the whole weapon come first, followed by
// one column for each fin set.
void store_fields(wepn_struct& w)
{
  const char* none = "";
  pln_loc_field(610, 665, &w.cgZ, 5, 2, 'z', "center of gravity", pln_text(518));
  pln_loc_field(610, 615, &w.cgY, 5, 2, 'y', "center of gravity", pln_text(519));
  BTN_float(C, 390, 515, &w.weapon_mass, 6, 0, 0, pln_text(535), none);
  BTN_float(C, 600, 515, &w.warhead_mass, 6, 0, 0, pln_text(536), none);
  BTN_textlist(860, 515, &w.warhead_type, pln_text(537), pln_text(540), "Do you really need an explanation?");
  BTN_float(C, 410, 465, &w.mis_drag_co, 4, 3, 0, pln_text(538), none);
  BTN_float(C, 600, 465, &w.mis_drag_chute_S, 6, 0, 0, pln_text(539),
            "This is the equivalent frontal-area (Cd=1.0) of any parachutes, speedbrakes, streamers, or other devices "
            "that deploy to slow the weapon immediately after it is released.");

  // One buffer serves all the column labels, so use a label in the call it was made for and do not
  // keep it.
  char lab[KL_STR];
  for (int f = 0; f < WPN_FIN_SETS; f++) {
    // Columns are 145 apart, so set 0 starts at x 390 and set 1 at 535.
    const float x = 390 + 145.0f * f;
    auto label = [&](const char* l) { return pln_column_label(l, f, WPN_FIN_SETS, lab); };
    BTN_float(C, x, 415, &w.mis_fin_z[f], 4, 1, 1, label("fin long arm|(ft)"), none);
    BTN_float(C, x, 365, &w.mis_fin_cr[f], 4, 1, 0, label("fin root, tip chord"), none);
    BTN_float(C, x + 60, 365, &w.mis_fin_ct[f], 4, 1, 0, label("|(ft)"), none);
    BTN_float(C, x, 315, &w.mis_fin_semilen[f], 4, 1, 0, label("fin semi-length|(ft)"), none);
    BTN_float(C, x + 10, 265, &w.mis_fin_sweep[f], 3, 1, 1, label("fin sweep|(deg)"), none);
    BTN_float(C, x + 10, 215, &w.mis_fin_conrat[f], 3, 2, 0, label("control size, steering deg"), none);
    BTN_float(C, x + 70, 215, &w.mis_fin_steer[f], 3, 1, 0, label("|(rat, deg)"), none);
    // Four digits, so a fin pointing down-and-out (beyond 90 degrees) shows
    // whole rather than being clipped by the field.
    const float before = w.mis_fin_dihed[f][0];
    BTN_float(C, x + 10, 165, &w.mis_fin_dihed[f][0], 4, 1, 1, label("fin dihedral|(deg)"),
              "Enter 90 degrees for 'Vertical Stab' type, with one fin on top, one below.");
    const float d = w.mis_fin_dihed[f][0];
    // The second fin follows the first only when the field was changed, so a loaded pair with
    // differing angles survives being displayed. Near vertical it gets the opposite sign: 90 gives
    // -90, one fin up and one down. Beyond half a degree from 90 it gets the same angle, so 45
    // gives 45.
    if (d != before) w.mis_fin_dihed[f][1] = fabsf(d - 90) <= 0.5f ? -d : d;
    fin_airfoil(w, f);
  }
}

// Cancelling the dialog leaves everything as it was. Otherwise the chosen path is reduced to a
// weapon name and given its ending, so "rack" becomes "rack.wpn" while "rack.WPN" stays.
void save_weapon_as()
{
  char name[KL_STR], path[KL_STR] = "";
  get_name_with_path(name, pset.weapn_name);
  if (!MACIBM_opensave(999, 2, name, path)) return;
  char wanted[KL_STR];
  pln_weapon_name(path, wanted);
  if (!ends_in_wpn(wanted)) {
    // Checks that the four characters of the ending and the terminator fit before app_C extends
    // the buffer.
    if (strlen(wanted) + 4 >= KL_STR) {
      MACIBM_alert(mnw.top_win, "This file name is too long to save a weapon under!", wanted, "", "", 15);
      return;
    }
    app_C(wanted, ".wpn");
  }
  // The weapon takes the new name only once it is written under it.
  if (read_write_wpn(0, DESIGNED, wanted, WPN_WRITE)) copy_name(pset.weapn_name, wanted);
}

void load_weapon()
{
  char name[KL_STR] = "", path[KL_STR] = "";
  if (!MACIBM_opensave(998, 2, name, path)) return;
  char wanted[KL_STR];
  pln_weapon_name(path, wanted);
  // The current name changes only if the read succeeds, so a failed load does not redirect a later
  // save.
  if (read_write_wpn(0, DESIGNED, wanted, WPN_READ)) copy_name(pset.weapn_name, wanted);
}

}  // namespace

// Gives the name by which a weapon is stored. A file under the weapon folder keeps its subfolders,
// with ':' in place of '/': the remainder "guns/a.wpn" becomes "guns:a.wpn". Any other path goes
// through get_name_with_path. out must hold KL_STR bytes.
void pln_weapon_name(const char* path, char* out)
{
  char folder[KL_STR];
  copy_name(folder, wpn_path);
  set_dir_chars(folder);
  char p[KL_STR];
  copy_name(p, path);
  // Folder and path get the same treatment, so that the prefix comparison does not fail merely
  // over separators.
  set_dir_chars(p);
  const size_t n = strlen(folder);
  // An empty folder would match every path and turn all of it into a name, hence the length test.
  if (n > 0 && !strncmp(p, folder, n)) {
    copy_name(out, p + n);
    for (char* c = out; *c; c++)
      if (*c == '/') *c = ':';
    return;
  }
  get_name_with_path(out, path);
}

void pln_window_hardpoint()
{
  const int n = mnw.top_win - PLN_WIN_HARDPOINT_FIRST;
  // The window number gives the station, so this keeps a wrong window from indexing past the
  // station arrays.
  if (n < 0 || n >= ACF_WPN_STATIONS) return;
  acft_struct& a = pln[0];
  BTN_frame2(2, 26, 36, 452, 204, "Weapon Type and Location");

  // Whatever the dialog answers, the station carries the file named now.
  char name[KL_STR], path[KL_STR] = "";
  copy_name(name, a.wpn_name[n]);
  if (BTN_select_file(62, 204, name, path, 2, kHelpHardpoint)) {
    // Without a new path the old name stays, and the read below then loads that same weapon again.
    if (path[0]) pln_weapon_name(path, a.wpn_name[n]);
    if (a.wpn_name[n][0]) read_write_wpn(0, n, a.wpn_name[n], WPN_READ);
    load_plane_geo(1, 0, 0, 0);
  }
  // Clearing takes the name, the attach point and the loaded weapon's type together, so no part of
  // the old weapon stays on the station. It precedes the location fields, which then already show
  // zeros.
  if (BTN_bool_action(421, 208, 0, 0, "Clear Weapon")) {
    a.wpn_name[n][0] = 0;
    a.Xwpn_att[n] = a.Ywpn_att[n] = a.Zwpn_att[n] = 0;
    wpn[0][n].type = 0;
  }
  pln_loc_field(160, 165, &a.Zwpn_att[n], 5, 2, 'z', "weapon attach point", "weapon attach point long arm|(ft)");
  pln_loc_field(160, 115, &a.Xwpn_att[n], 5, 2, 'x', "weapon attach point", "weapon attach point lat arm |(ft)");
  pln_loc_field(160, 65, &a.Ywpn_att[n], 5, 2, 'y', "weapon attach point", "weapon attach point vert arm|(ft)");
}

void pln_window_weapon()
{
  // Refers to the station itself, so the fields below show whatever New or Load has just put
  // there.
  wepn_struct& w = wpn[0][DESIGNED];
  BTN_frame2(2, 26, 36, 255, 675, "Weapon Creation ");
  BTN_frame2(2, 291, 36, 705, 675, "(Must save weapon to select for aircraft)");
  BTN_frame1(3, 150, 680, 220);
  OGL_string(C, 50, 677, pset.weapn_name, 9999, 106);

  if (BTN_bool_action(100, 655, 0, 1, "New Weapon    ")) setup_base_wpn(DESIGNED);
  if (BTN_bool_action(100, 630, 0, 1, "Save Weapon AS")) save_weapon_as();
  // Plain saving is offered only once there is a name to save under.
  if (pset.weapn_name[0] && BTN_bool_action(100, 605, 0, 1, "Save Weapon   "))
    read_write_wpn(0, DESIGNED, pset.weapn_name, WPN_WRITE);
  if (BTN_bool_action(100, 580, 0, 1, "Load Weapon   ")) load_weapon();

  for (int i = 0; i < (int)(sizeof kKinds / sizeof kKinds[0]); i++)
    BTN_is_int(45, kKinds[i].y, &w.type, kKinds[i].type, pln_text(501 + i), kKinds[i].help);

  BTN_float(C, 190, 65, &w.added_mass, 5, 1, 0, pln_text(514), kHelpAddedMass);
  const char* noun = "weapon attach-point to the aircraft";
  pln_loc_field(400, 665, &w.Zwpn_att, 5, 2, 'z', noun, pln_text(515));
  pln_loc_field(400, 615, &w.Xwpn_att, 5, 2, 'x', noun, pln_text(516));
  pln_loc_field(400, 565, &w.Ywpn_att, 5, 2, 'y', noun, pln_text(517));

  // Comes after the kind buttons, so a newly chosen kind gets its own fields in the same pass.
  firing_fields(w);
  if (is_store(w.type)) store_fields(w);
}

// Each phase is a column 80 wide, with thrust at y 115 and its duration at 65. Both rows use the
// same index, so thrust i lasts for duration i.
void pln_window_weapon_thrust()
{
  wepn_struct& w = wpn[0][DESIGNED];
  BTN_frame2(2, 26, 36, 450, 124, "Weapon Thrust: Three phases available. Enter zero thrust for drop-phase.");
  char lab[KL_STR];
  for (int i = 0; i < WPN_MOTOR_PHASES; i++) {
    BTN_float(C, 140 + 80.0f * i, 115, &w.mis_thrust[i], 6, 0, 0,
              pln_column_label("thrust|(lb)", i, WPN_MOTOR_PHASES, lab), "");
    BTN_float(C, 150 + 80.0f * i, 65, &w.mis_duration[i], 5, 1, 0,
              pln_column_label("duration|(sec)", i, WPN_MOTOR_PHASES, lab), "");
  }
}

// The three gains are fractions of full control deflection. With an aim strength of 0.05, a target
// 10 degrees off boresight asks for 0.5, half of the full deflection.
void pln_window_weapon_guidance()
{
  wepn_struct& w = wpn[0][DESIGNED];
  BTN_frame2(2, 26, 36, 522, 224, "Weapon Guidance");
  BTN_float_range(C, 320, 215, &w.mis_cone_width, 3, 0, 0, 180,
                  "acquisition field of view: target must remain in this field of view to be tracked", "");
  BTN_float(C, 260, 165, &w.mis_crat_per_deg_bore, 5, 4, 0,
            "control input per degree of target off of missile boresight|(this is the 'aim strength', in faction "
            "of total control deflection)",
            "");
  BTN_float(C, 260, 115, &w.mis_crat_per_degpersec_bore, 5, 4, 0,
            "control input per degree per second of target off of missile boresight|(this is the 'lead strength', "
            "in faction of total control deflection)",
            "");
  BTN_float(C, 260, 65, &w.mis_crat_per_degpersec, 5, 4, 0,
            "control input per degree per second rotation of missile|(this is the 'damping strength', in faction of "
            "total control deflection)",
            "");
}
