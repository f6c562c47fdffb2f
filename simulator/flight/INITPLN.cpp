// INITPLN.cpp -- the aircraft build-up of one slot: reading the file (with
// the fall-back to the default aircraft), the report header, the conversion
// of the record to SI units about the centre of gravity, the derived
// constants, the estimated stall speed and the initial loading of flt[s].
// The geometry, body, cockpit and sound steps live in their own files; this
// one runs every step in its fixed order.
#include "INITPLN.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_DRPLANE.h"
#include "KL_FILE.h"
#include "KL_FOILS.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_block.h"
#include "Kl_MNW.h"
#include "glue.h"

// 1 while the slot holds a built aircraft; 0 before its first load and
// after a load that found neither its aircraft nor the default one.
static int slot_built[ACFT_SLOTS];

static int slot_ok(int s) { return s >= 0 && s < ACFT_SLOTS; }

// Copies at most KL_STR - 1 bytes and always terminates.
static void put_text(char* dst, const char* src)
{
  size_t n = strnlen(src, KL_STR - 1);
  memmove(dst, src, n);
  dst[n] = 0;
}

// ===========================================================================
// Aircraft names from outside the program
// ===========================================================================

static int is_separator(char c) { return c == ':' || c == '/' || c == '\\'; }

static void log_refusal(const char* why, const char* what)
{
  if (!xer) return;
  fprintf(xer, "Refused the aircraft \"%s\": %s\n", what, why);
  fflush(xer);
}

int initpln_outside_plane(int s, const char* path)
{
  if (!slot_ok(s) || !path) return 0;
  if (strnlen(path, KL_STR) >= KL_STR) {
    log_refusal("the name is too long.", "(too long)");
    return 0;
  }
  // A full path is taken only when it already lies in the program folder.
  const char* rel = path;
  size_t alen = strlen(app_path);
  if (alen && strncmp(path, app_path, alen) == 0) rel = path + alen;
  else if (is_separator(path[0]) || path[0] == '~') {
    log_refusal("it lies outside the program folder.", path);
    return 0;
  }

  // Every component a plain name: no "..", no ".", none empty.
  const char* last = rel;
  if (!rel[0]) {
    log_refusal("it names no file.", path);
    return 0;
  }
  for (const char* p = rel;; p++) {
    if (*p && !is_separator(*p)) continue;
    size_t n = (size_t)(p - last);
    if (n == 0 || (n == 1 && last[0] == '.') || (n == 2 && last[0] == '.' && last[1] == '.')) {
      log_refusal("it does not stay inside the program folder.", path);
      return 0;
    }
    if (!*p) break;
    last = p + 1;
  }
  if (alen + strlen(rel) >= KL_STR) {
    log_refusal("the name is too long.", path);
    return 0;
  }
  char full[KL_STR];
  C_plus_C(app_path, rel, full);
  put_text(set.plane_path[s], full);
  put_text(set.plane_name[s], last);
  return 1;
}

// ===========================================================================
// Reading, with the fall-back to the default aircraft
// ===========================================================================

// The plugin override of step 1; a plugin's choice is an outside name and
// must lie in the program folder, else the caller's names stand.  Slot 0 is
// the user's and never overridden.
static void plugin_override(int s)
{
  char name[KL_STR], path[KL_STR];
  put_text(name, set.plane_name[s]);
  put_text(path, set.plane_path[s]);
  AVPUpdatePlaneNameAndPath(s, name, path);
  name[KL_STR - 1] = 0;
  path[KL_STR - 1] = 0;
  if (s == 0) return;
  if (!strcmp(name, set.plane_name[s]) && !strcmp(path, set.plane_path[s])) return;
  initpln_outside_plane(s, path);
}

// Reads the slot's aircraft; 1 when pln[s] holds one.  A slot other than 0
// that finds neither its aircraft nor the default is logged and left empty;
// slot 0 without the default cannot fly at all, which ends the program.
static int read_with_fallback(int s)
{
  // Paths are shown as the reader converted them, the way the system writes
  // them.
  char shown[KL_STR];
  if (read_acf_struct(s, set.plane_path[s])) return 1;
  put_text(shown, set.plane_path[s]);

  if (s != 0)
    MACIBM_alert(mnw.top_win,
                 inf_is_there(shown) ? "The following aircraft file is damaged or of another format:"
                                     : "I could not find the following aircraft:",
                 shown,
                 "Be sure that plane is available! You must have the same planes (in the same "
                 "directories) that the other player flies if in multiplayer!",
                 "I will try the default plane now to see if I can get you flying instead.", 15);

  char def[KL_STR];
  if (strlen(app_path) + strnlen(set.def_pln_path, KL_STR) >= KL_STR) def[0] = 0;
  else C_plus_C(app_path, set.def_pln_path, def);
  // The user's aircraft falls back without an alert; a file of it that is
  // there but did not read is named once, with what is flown instead.
  char def_shown[KL_STR];
  put_text(def_shown, def);
  set_dir_chars(def_shown);
  if (s == 0 && xer && inf_is_there(shown) && strcmp(shown, def_shown) != 0) {
    fprintf(xer, "The aircraft file \"%s\" is damaged or of another format: the default aircraft is flown instead.\n",
            shown);
    fflush(xer);
  }
  put_text(set.plane_path[s], def);
  put_text(set.plane_name[s], set.def_pln_file);
  if (def[0] && read_acf_struct(s, set.plane_path[s])) return 1;
  put_text(shown, set.plane_path[s]);

  const char* l1 = inf_is_there(shown)
                       ? "I could not read the plane requested, and the following default aircraft file is damaged:"
                       : "I could not find the plane requested, and I could also not find the following:";
  const char* l3 = "Be sure that default plane is in the 'Heavy Metal' folder in the 'Airplanes' folder.";
  if (s == 0)
    MACIBM_alert(mnw.top_win, l1, shown, l3,
                 "That (default) airplane is required to start up. Please re-install the "
                 "Aircraft folder to get it back.",
                 16);
  // Another slot only loses its aircraft: the user flies on.
  if (xer) {
    fprintf(xer, "%s\n%s\n%s\n%s\n", l1, shown, l3,
            "That (default) airplane is required to fly this slot, so the slot is left empty. "
            "Re-install the Aircraft folder to get it back.");
    fflush(xer);
  }
  set.plane_name[s][0] = 0;
  set.plane_path[s][0] = 0;
  return 0;
}

// ===========================================================================
// Report header (slot 0)
// ===========================================================================

static void report_rule()
{
  char rule[101];
  memset(rule, 0xA5, 100);
  rule[100] = '\n';
  fwrite(rule, 1, sizeof rule, cyc);
}

static void report_header(int s)
{
  if (!cyc) return;
  report_rule();
  fprintf(cyc, "Simulating %s\n", set.plane_path[s]);
  report_rule();
  fputs("\n\n", cyc);
  static const char* const signs[5] = {
      "elevator, aileron, spoiler   positive control surface up      ",
      "rudder                       positive control surface right   ",
      "drag-yaw                     positive control surface deployed",
      "pitch cyclic prop pitch      positive request nose up         ",
      "roll  cyclic prop pitch      positive request nose right      ",
  };
  for (const char* line : signs) fprintf(cyc, "%s\n", line);
  fputs("\n", cyc);
  fflush(cyc);
}

// ===========================================================================
// Unit conversion and derived constants
// ===========================================================================

static void times(float& v, float k) { v *= k; }
static void times3(float* v, float k) { for (int i = 0; i < 3; i++) v[i] *= k; }

// Angles that a designer may have entered past a half turn come back into
// -180..180 (one wrap is all the editor can produce).
static float half_turn(float a)
{
  if (a < -180.0f) return a + 360.0f;
  if (a > 180.0f) return a - 360.0f;
  return a;
}

static int gear_present(int s, int i) { return i >= 52 && i <= 56 && have_this_part(s, i); }

static void thrust_points(acft_struct& a)
{
  a.num_engines = intlim(a.num_engines, 0, ACF_ENGINES);
  a.num_thrustpoints = (a.ac_type == 1 || a.ac_type == 2) ? 2 : a.num_engines;
  if (a.ac_type == 0) a.tail_or_main_omegarat = 1.0f;

  const int n = a.num_thrustpoints;
  // "Every thrust point canted up" holds for an aircraft without any, so an
  // engineless glider counts as linked; with no propeller to drive, the link
  // has nothing to act on.
  int all_vertical = 1, any_kind5 = 0, no_jet = 1;
  for (int i = 0; i < n; i++) {
    if (a.vertcant[i] < 45.0f) all_vertical = 0;
    if (a.prop_type[i] == 5) any_kind5 = 1;
    if (a.en_type[i] == 4 || a.en_type[i] == 5 || a.en_type[i] == 6) no_jet = 0;
  }
  a.props_linked = ((all_vertical && no_jet) || (any_kind5 && no_jet) || (a.vectEQ && no_jet)) ? 1 : 0;
  if (no_jet && n == 1 && a.vectEQ) a.props_linked = 0;
}

static void convert_first_block(acft_struct& a)
{
  const float ft = con.fttomtrs;
  times(a.peX, ft); times(a.peY, ft); times(a.peZ, ft);
  times(a.critalt, ft);
  times(a.lanlite1X, ft); times(a.lanlite1Y, ft); times(a.lanlite1Z, ft);
  times(a.lanlite2X, ft); times(a.lanlite2Y, ft); times(a.lanlite2Z, ft);
  times(a.lanlite3X, ft); times(a.lanlite3Y, ft); times(a.lanlite3Z, ft);
  times(a.fuserb1X, ft); times(a.fuserb1Y, ft); times(a.fuserb1Z, ft);
  times(a.fuserb2X, ft); times(a.fuserb2Y, ft); times(a.fuserb2Z, ft);
  times(a.tailliteX, ft); times(a.tailliteY, ft); times(a.tailliteZ, ft);
  times(a.h_opt, ft);
  times(a.refuel_X, ft); times(a.refuel_Y, ft); times(a.refuel_Z, ft);
  times3(a.tank_xyz12[0], ft);
  times3(a.tank_xyz12[1], ft);
  times3(a.tank_xyz3, ft);
  times3(a.jett_xyz, ft);

  times(a.pmax, con.hptowatt);

  times(a.RSC_idlespeed_eng, con.rpmtorsc);
  times(a.RSC_redline_eng, con.rpmtorsc);
  times(a.RSC_mingreen_eng, con.rpmtorsc);
  times(a.RSC_maxgreen_eng, con.rpmtorsc);

  const float lbf = con.lbstontn;
  times(a.tmax, lbf); times(a.fmax_sl, lbf); times(a.fmax_opt, lbf); times(a.fmax_vac, lbf);
  times(a.burnerinc, lbf);
  times(a.puffX, lbf); times(a.puffY, lbf); times(a.puffZ, lbf);

  times(a.face_jet, con.sftosmtr);
  times(a.face_rocket, con.sftosmtr);

  // A gear ratio of zero would make every propeller speed infinite; such a
  // record drives its propeller straight from the engine, and the record
  // says so, so that the speeds, the torques and the shaft model agree.
  if (fastfabs(a.gear_rat) < 0.001f) a.gear_rat = 1.0f;
  a.RSC_idlespeed_prp = a.RSC_idlespeed_eng / a.gear_rat;
  a.RSC_redline_prp = a.RSC_redline_eng / a.gear_rat;
  a.RSC_mingreen_prp = a.RSC_mingreen_eng / a.gear_rat;
  a.RSC_maxgreen_prp = a.RSC_maxgreen_eng / a.gear_rat;
  // Without a speed limit (gliders, jets without one) there is no torque.
  a.trq_max_eng = a.RSC_redline_eng > 0.001f ? a.pmax / a.RSC_redline_eng : 0.0f;
  a.trq_max_prp = a.trq_max_eng * a.gear_rat;
}

static void convert_parts(acft_struct& a)
{
  const float ft = con.fttomtrs;
  // Pounds per foot to newtons per metre, with the planet's g.
  const float spring = con.lbstokgs * con.g / con.fttomtrs;
  const float contact = a.ac_type == 1 ? 0.15f : 0.25f;
  for (int i = 0; i < ACF_PARTS; i++) {
    times(a.Xarm[i], ft); times(a.Yarm[i], ft); times(a.Zarm[i], ft);
    times(a.Croot[i], ft); times(a.Ctip[i], ft);
    times(a.semilen_SEG[i], ft); times(a.semilen_JND[i], ft);

    a.sweep1[i] = half_turn(a.sweep1[i]);
    a.sweep2[i] = half_turn(a.sweep2[i]);
    a.dihed1[i] = half_turn(a.dihed1[i]);
    a.dihed2[i] = half_turn(a.dihed2[i]);

    for (int k = 0; k < ACF_STATIONS; k++)
      for (int j = 0; j < ACF_STATION_PTS; j++) {
        times(a.body_X[i][k][j], ft);
        times(a.body_Y[i][k][j], ft);
        times(a.body_Z[i][k][j], ft);
      }

    times(a.gear_leglen[i], ft); times(a.gear_tirrad[i], ft); times(a.gearstatdef[i], ft);
    times(a.gearcon[i], spring); times(a.geardmp[i], spring);
    // Wing tips, bodies and pylons touching the ground are far softer than
    // a gear leg.
    if (i < 52 || i > 56) {
      times(a.gearcon[i], contact);
      times(a.geardmp[i], contact);
    }
  }
  for (int d = 0; d < ACF_GEAR_DOORS; d++) {
    for (int k = 0; k < 4; k++) times3(a.gear_door_geo[d][k], ft);
    times3(a.gear_door_loc[d], ft);
  }
}

// Small tyres get softer springs, so a tail or nose wheel does not hold the
// aircraft up as hard as its mains.
static void tyre_springs(int s, acft_struct& a)
{
  float r_max = 0;
  for (int i = 52; i <= 56; i++)
    if (gear_present(s, i)) r_max = fltmax2(r_max, a.gear_tirrad[i]);
  if (r_max <= 0) return;   // no tyre to compare with: springs stay as designed
  for (int i = 52; i <= 56; i++)
    if (gear_present(s, i) && a.gear_type[i] != 1)
      a.gearcon[i] *= fltlim(sqr(a.gear_tirrad[i] / r_max), 0, 1);
}

static void convert_second_block(acft_struct& a)
{
  const float ft = con.fttomtrs;
  times(a.cgZ_fwd, ft); times(a.cgZ_aft, ft); times(a.cgY, ft); times(a.cgZ, ft);
  times(a.jato_Y, ft); times(a.jato_Z, ft);
  times(a.brake_Y, ft); times(a.brake_Z, ft);
  times(a.chute_Y, ft); times(a.chute_Z, ft);
  times(a.tow_hook_Y, ft); times(a.tow_hook_Z, ft);
  times(a.win_hook_Y, ft); times(a.win_hook_Z, ft);
  times(a.mass_shift_dx, ft); times(a.mass_shift_dz, ft);
  times(a.flap_arm, ft);
  times(a.water_rud_longarm, ft);
  times(a.h_eqlbm, ft);
  times(a.vectarmY, ft); times(a.vectarmZ, ft);
  for (int w = 0; w < ACF_WPN_STATIONS; w++) {
    times(a.Xwpn_att[w], ft); times(a.Ywpn_att[w], ft); times(a.Zwpn_att[w], ft);
  }

  const float kg = con.lbstokgs;
  times(a.m_empty, kg); times(a.m_displaced, kg); times(a.m_max, kg); times(a.m_fuel_tot, kg);
  times(a.m_jettison, kg); times(a.mass_shift, kg); times(a.tip_weight, kg);

  times(a.nw_cutoff_speed, con.ktstomsc);
  times(a.blown_flap_add_speed, con.ktstomsc);

  times(a.water_rud_area, con.sftosmtr);
  times(a.brake_area, con.sftosmtr);
  times(a.chute_area, con.sftosmtr);

  times(a.jato_thrust, con.lbstontn);
  times(a.nosewheel_k, con.lbstontn);

  times(a.puffL, con.ftlbtonm); times(a.puffM, con.ftlbtonm); times(a.puffN, con.ftlbtonm);

  times(a.max_press_diff, con.enptomep * 144.0f);   // per square inch, not per square foot
}

// Fuel consumption per second: propeller engines per unit of power, jets and
// rockets per unit of thrust.
static void fuel_flow(acft_struct& a)
{
  for (int e = 0; e < ACF_ENGINES; e++) {
    if (a.en_type[e] == 0 || a.en_type[e] == 1 || a.en_type[e] == 2)
      a.SFC[e] = a.SFC[e] * con.lbstokgs * con.watttohp;
    else
      a.SFC[e] = a.SFC[e] / con.g;
    a.SFC[e] /= 3600.0f;
  }
}

static void shift_yz(float& y, float& z, const acft_struct& a)
{
  y -= a.cgY;
  z -= a.cgZ;
}

// Every vertical and longitudinal location becomes relative to the centre
// of gravity; lateral ones and body points (relative to their part) stay.
static void to_cg_reference(acft_struct& a)
{
  if (fastfabs(a.cgZ_fwd) < 0.01f && fastfabs(a.cgZ_aft) < 0.01f) {
    a.cgZ_fwd = a.cgZ - 0.15f * a.Croot[8];
    a.cgZ_aft = a.cgZ + 0.15f * a.Croot[8];
  }

  a.m_displaced_y = -a.cgY;
  for (int i = 0; i < ACF_PARTS; i++) shift_yz(a.Yarm[i], a.Zarm[i], a);
  for (int d = 0; d < ACF_GEAR_DOORS; d++) shift_yz(a.gear_door_loc[d][1], a.gear_door_loc[d][2], a);
  for (int e = 0; e < ACF_ENGINES; e++) times(a.des_rpm_prp[e], con.rpmtorsc);
  for (int w = 0; w < ACF_WPN_STATIONS; w++) shift_yz(a.Ywpn_att[w], a.Zwpn_att[w], a);

  shift_yz(a.peY, a.peZ, a);
  shift_yz(a.lanlite1Y, a.lanlite1Z, a);
  shift_yz(a.lanlite2Y, a.lanlite2Z, a);
  shift_yz(a.lanlite3Y, a.lanlite3Z, a);
  shift_yz(a.fuserb1Y, a.fuserb1Z, a);
  shift_yz(a.fuserb2Y, a.fuserb2Z, a);
  shift_yz(a.tailliteY, a.tailliteZ, a);
  shift_yz(a.refuel_Y, a.refuel_Z, a);
  shift_yz(a.jato_Y, a.jato_Z, a);
  shift_yz(a.brake_Y, a.brake_Z, a);
  shift_yz(a.chute_Y, a.chute_Z, a);
  shift_yz(a.tow_hook_Y, a.tow_hook_Z, a);
  shift_yz(a.win_hook_Y, a.win_hook_Z, a);
  shift_yz(a.tank_xyz12[0][1], a.tank_xyz12[0][2], a);
  shift_yz(a.tank_xyz12[1][1], a.tank_xyz12[1][2], a);
  shift_yz(a.tank_xyz3[1], a.tank_xyz3[2], a);
  shift_yz(a.jett_xyz[1], a.jett_xyz[2], a);
  a.cgZ_fwd -= a.cgZ;
  a.cgZ_aft -= a.cgZ;

  a.cgY -= a.cgY;
  a.cgZ -= a.cgZ;
}

static void tank_shares(acft_struct& a)
{
  a.num_tanks = intlim(a.num_tanks, 0, ACF_TANKS);
  if (a.num_tanks == 0) {
    a.num_tanks = 1;
    a.tank_xyz12[0][0] = a.tank_xyz12[0][1] = a.tank_xyz12[0][2] = 0;
    a.tank_rat[0] = 1.0f;
    return;
  }
  float sum = 0;
  for (int t = 0; t < a.num_tanks; t++) sum += a.tank_rat[t];
  if (sum < 0.995f || sum > 1.005f)
    for (int t = 0; t < a.num_tanks; t++) a.tank_rat[t] = 1.0f / a.num_tanks;
}

static void gear_steering(int s, acft_struct& a)
{
  int kind1 = 0, other = 0;
  for (int i = 52; i <= 56; i++) {
    if (!gear_present(s, i)) continue;
    a.gear_latN[i] = a.gear_latE[i];
    a.gear_lonN[i] = a.gear_lonE[i];
    a.gear_axiN[i] = a.gear_axiE[i];
    const float z = a.Zarm[i] - sinf(a.gear_lonN[i] * con.degtorad) * a.gear_leglen[i];
    const int tail_wheel = a.is_taildragger && z > 0;
    const int nose_wheel = !a.is_taildragger && z < 0;
    a.gear_steers[i] = (a.gear_type[i] != 1 && (tail_wheel || nose_wheel)) ? 1 : 0;
    if (a.gear_type[i] == 1) kind1 = 1;
    else other = 1;
  }
  a.hybrid_gear = (kind1 && other) ? 1 : 0;
}

void initpln_convert(int s)
{
  if (!slot_ok(s)) return;
  acft_struct& a = pln[s];

  // A propeller engine without a gear ratio would give infinite propeller
  // speeds; the conversion then drives the propeller straight from the
  // engine, and the user is told which aircraft needs mending.
  if (fastfabs(a.gear_rat) < 0.001f) {
    const int engines = intlim(a.num_engines, 0, ACF_ENGINES);
    for (int e = 0; e < engines; e++) {
      // Jets and rockets (kinds 4 to 6) drive no propeller.
      if (a.en_type[e] == 4 || a.en_type[e] == 5 || a.en_type[e] == 6) continue;
      const char* which = set.plane_path[s][0] ? set.plane_path[s] : set.plane_name[s];
      MACIBM_alert(mnw.top_win, "This aircraft holds a value the flight model cannot divide by:", which,
                   "Its engine-to-propeller gear ratio is zero.",
                   "I used a safe value instead, so the plane will not fly as designed until that is fixed in Airwright.",
                   15);
      break;
    }
  }

  thrust_points(a);
  convert_first_block(a);
  convert_parts(a);
  tyre_springs(s, a);
  convert_second_block(a);
  fuel_flow(a);
  to_cg_reference(a);
  tank_shares(a);

  for (int i = 0; i < ACF_WING_PARTS; i++)
    if (have_this_part(s, i))
      a.element_len[i] = a.semilen_SEG[i] / (float)intlim(a.els[i], 1, ACF_ELEMS);

  if (s == 0) {
    // A record without a take-off mass would divide by zero: count 1 kg.
    const float m = fltmax2(a.m_max, 1.0f);
    scn.vis_scale = 2.0f * sqrtf(sqr(a.size_x) + sqr(a.size_z)) / (con.g * m);
  }
  a.HUD_cntry += 0.5f * mnw.yoff;

  a.spooltime_prop = fltlim(a.spooltime_prop, 0.001f, 100.0f);
  if (fastfabs(a.feathered_pitch) < 0.01f) a.feathered_pitch = 80.0f;

  gear_steering(s, a);
}

void initpln_stall_speed(int s)
{
  if (!slot_ok(s)) return;
  acft_struct& a = pln[s];
  if (a.ac_type != 0) {
    a.est_Vs = 50.0f * con.ktstomsc;
    return;
  }
  float area = 0;   // both halves of the wings and the horizontal stabiliser
  for (int i = 8; i <= 16; i += 2)
    if (have_this_part(s, i)) area += (a.Croot[i] + a.Ctip[i]) * a.semilen_SEG[i];
  const float m = fltmax2(a.m_max, 0.0f);
  a.est_Vs = sqrtf(2.0f * m * con.g / ((area + 0.01f) * con.rhoSL));
  a.est_Vs = fltmin2(a.est_Vs, 250.0f * con.ktstomsc);
  if (a.m_displaced > 0.5f * a.m_max) a.est_Vs = 40.0f * con.ktstomsc;
}

// ===========================================================================
// Initial loading
// ===========================================================================

void initpln_initial_loading(int s)
{
  if (!slot_ok(s)) return;
  const acft_struct& a = pln[s];
  flit_struct& f = flt[s];

  // Half the capacity, spread evenly, no tank above its own share.
  for (int t = 0; t < ACF_TANKS; t++) f.m_fuel[t] = 0;
  const int tanks = intlim(a.num_tanks, 0, ACF_TANKS);
  for (int t = 0; t < tanks; t++)
    f.m_fuel[t] = fltmax2(a.m_fuel_tot * fltmin2(a.tank_rat[t], 0.5f / tanks), 0.0f);

  f.m_jettison = a.jett_is_slung ? 0.0f : 0.5f * a.m_jettison;

  // From the record's full capacities, not the initial masses above.
  const float rest = a.m_fuel_tot + a.m_jettison + a.m_empty;
  float payload;
  if (a.m_displaced <= 0.5f * a.m_max) payload = (a.m_max - rest) * 0.5f;
  else payload = a.m_displaced - rest;   // buoyant: it carries what it displaces
  f.m_fixed = fltlim(payload, 0.0f, 9.9e9f);

  // The span-loading multipliers lag one sub-step behind the wings; until
  // the first wing stage has run, every part carries its plain loading.
  for (int n = 0; n < ACF_PARTS; n++)
    for (int b = 0; b < ACF_BLADE_POS; b++) f.Q_centroid_MULT[n][b] = 1.0f;
}

// ===========================================================================
// The build-up
// ===========================================================================

int load_plane_ok(int s) { return slot_ok(s) ? slot_built[s] : 0; }

void load_plane(int s)
{
  if (!slot_ok(s)) return;
  slot_built[s] = 0;

  plugin_override(s);
  memset(flt[s].fail_stat, 0, sizeof flt[s].fail_stat);
  if (!read_with_fallback(s)) return;

  if (s == 0) report_header(s);
  flt[s].over_g = flt[s].over_vne = flt[s].over_vfe = flt[s].over_vle = 0;

  initpln_convert(s);
  // Most parts share a few airfoil files: each is parsed once per build-up.
  afl_build_up_begin();
  for (int i = 0; i < ACF_WING_PARTS; i++)
    if (have_this_part(s, i)) initpln_part(s, i);
  afl_build_up_end();
  initpln_props(s);
  initpln_bodies(s);
  initpln_slats(s);
  initpln_stall_speed(s);
  initpln_downwash(s);
  if (!check_acf(s)) {
    // Only another slot comes back from a failed design check: it cannot
    // fly, so it is left empty, as one whose file is missing.
    clear_block(&pln[s], sizeof pln[s]);
    set.plane_name[s][0] = 0;
    set.plane_path[s][0] = 0;
    return;
  }
  if (s == 0) set.cycout = 1;
  initpln_initial_loading(s);

  initpln_stations(s);
  load_plane_geo(1, 0, 0, s);
  if (s == 0) {
    initpln_cockpit(s);
    initpln_sounds(s);
  }
  slot_built[s] = 1;
  AVPEventHook(3, mnw.elapsed_time, 0.0f, s, 0);
}

void initpln_hook_host()
{
  KL_host.load_plane = load_plane;
  initpln_weapon_reader();
}
