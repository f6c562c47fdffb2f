// PLN_PROCS.cpp -- Airwright's start-up, commands, keys, save questions and
// batch re-save.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "KL_BITMAP.h"
#include "Kl_MNW_panel_picture.h"
#include "KL_BTN.h"
#include "KL_DRPLANE.h"
#include "KL_EDIT.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "P_UPDATE.h"
#include "platform.h"

// fmodf keeps the sign of its argument, so a negative remainder is lifted by one turn: -10 becomes
// 350, while 365 becomes 5.
static float wrap360(float a)
{
  a = fmodf(a, 360.0f);
  if (a < 0) a += 360.0f;
  return a;
}

// The low limit is tested first. A NaN fails both comparisons and comes back unchanged.
static float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// Copies at most KL_STR - 1 bytes and always terminates.
static void copy_str(char* dst, const char* src)
{
  // strnlen stops at the limit, so a source without a terminator is not read past KL_STR - 1
  // bytes; memmove allows source and destination to overlap.
  const size_t n = strnlen(src, KL_STR - 1);
  memmove(dst, src, n);
  dst[n] = 0;
}

// Puts the camera back from the four values write_prefs stores. The pitch angle and the height are
// not among them and stay as they stand.
static void restore_view()
{
  flt[0].x = pset.x;
  flt[0].y = pset.y;
  flt[0].psi = pset.psi;
  flt[0].phi = pset.phi;
}

// The result tells pln_winmain whether a remembered view exists, because it has to restore that
// view a second time after the aircraft is opened.
static int read_prefs()
{
  const int read = handle_prefs(0, 7, gen_path);
  if (read) restore_view();
  // Runs whether or not the file was read: without one, the 0.05 set by pln_winmain is already in
  // range and stays.
  mnw.prd = clampf(mnw.prd, 0.001f, 0.08f);
  return read;
}

static void write_prefs()
{
  // Only once the start-up has set and read the settings: a quit at the
  // first screen leaves the file as it was.
  if (!prefs_read_this_run(0)) return;
  // The camera lives in flt[0], but the preference file holds pset, so the view must be copied
  // across before the file is written.
  pset.x = flt[0].x;
  pset.y = flt[0].y;
  pset.psi = flt[0].psi;
  pset.phi = flt[0].phi;
  handle_prefs(0, 8, gen_path);
  mnw.prd = clampf(mnw.prd, 0.001f, 0.08f);
}

// The frame limit of an unattended run ends the editor as Quit would, but
// without a question nobody could answer; a user closing the window gets
// the questions.
static void quit_command()
{
  // A limit of 0 means no limit, hence the first test; without it an ordinary quit would pass the
  // second test at once and skip the questions.
  if (plat_opt.frames > 0 && MACIBM_frames_presented() >= plat_opt.frames) {
    write_prefs();
    gdone = 1;
    return;
  }
  // Command 105 asks about the aircraft and then the weapon, and sets gdone only if neither
  // question is cancelled.
  pln_handlemenu(105);
}

void pln_load_instruments()
{
  for (int t = 0; t < INS_TYPES; t++) {
    int w = 0, h = 0;
    // TEX_INSTRUMENT + t numbers the texture and also indexes the size arrays of pset, so the
    // sizes for a type are found by the same sum elsewhere.
    if (!OGL_texbmp(BMP_TEXTURE, TEX_INSTRUMENT + t, TEX_KEY, ins_path[t], &w, &h)) {
      MACIBM_alert(0, "I could not find an instrument!", "I need this instrument:", ins_path[t], "", 16);
      return;
    }
    pset.dx_use[TEX_INSTRUMENT + t] = (float)w;
    pset.dy_use[TEX_INSTRUMENT + t] = (float)h;
    // The smallest power of two that holds the bitmap: a picture 300 wide gets 512. Used size over
    // total size is then the texture coordinate of the picture's far edge.
    int pw = 1, ph = 1;
    while (pw < w) pw *= 2;
    while (ph < h) ph *= 2;
    pset.dx_tot[TEX_INSTRUMENT + t] = (float)pw;
    pset.dy_tot[TEX_INSTRUMENT + t] = (float)ph;
  }
  // Compares each pair of types once, by starting b just above a.
  for (int a = 0; a < INS_TYPES; a++)
    for (int b = a + 1; b < INS_TYPES; b++)
      if (!strcmp(ins_path[a], ins_path[b])) {
        MACIBM_alert(0, "Instrument used multipe times!", ins_path[a], "", "Intolerable!", 16);
        return;
      }
}

// Order matters here: defaults first, then the preferences over them, then repair of what was
// read, then the aircraft and weapon those preferences name, and last the frame loop.
int pln_winmain()
{
  MACIBM_program = PROG_AIRWRIGHT;
  // Cleared before the preferences are read, so a first run without a file starts from zeros and
  // the defaults below, not from leftovers.
  memset(&pset, 0, sizeof pset);
  KL_host.function_key = pln_function_key;
  MACIBM_quit_command = quit_command;
  MACIBM_init();

  // These defaults must come before read_prefs; set after it, they would overwrite the remembered
  // settings.
  con.zoom_act = 1.0f;
  pset.fuse_zoom = 1.0f;
  pset.fuse_osx = pset.fuse_osy = 0;
  mnw.prd = 0.05f;
  pln[0].ac_type = 0;
  pset.interface_x = 512;
  pset.interface_y = 384;
  const int prefs_read = read_prefs();
  // A remembered state from an older run never carries the working flags.
  pset.fuse_zoom = clampf(pset.fuse_zoom, 1, 100);
  // The selection indexes the panel slots, so a value outside 0 .. ACF_PANEL_SLOTS - 1 falls back
  // to slot 0.
  pset.ins_sel = pset.ins_sel < 0 || pset.ins_sel >= ACF_PANEL_SLOTS ? 0 : pset.ins_sel;

  pset.show_panel = 1;
  // These flags came back with the saved settings, but this run has loaded no tracing picture yet;
  // left set, the body window would draw textures that are not there.
  pset.has_t_pln_fuse_top = pset.has_t_pln_fuse_lft = pset.has_t_pln_totl_any = 0;
  MACIBM_showinit("Will open plane.");
  // The strings come from a file and may fill their buffers without a terminator; ending them here
  // keeps the string calls below inside the buffers.
  pset.plane_path[0][KL_STR - 1] = 0;
  pset.plane_name[0][KL_STR - 1] = 0;
  pset.weapn_name[KL_STR - 1] = 0;
  // Saves cut short before this run (the program killed while writing)
  // left their temporaries in the folders it saves into.
  remove_interrupted_saves_beside(pset.plane_path[0]);
  remove_interrupted_saves(wpn_path);
  if (pset.weapn_name[0]) remove_interrupted_saves_beside((std::string(wpn_path) + pset.weapn_name).c_str());
  // Without an aircraft to open, the new aircraft's defaults clear the
  // designed weapon too; the weapon remembered is opened all the same.
  char weapon[KL_STR];
  copy_str(weapon, pset.weapn_name);
  char remembered[KL_STR];
  // Kept aside because a failed read leaves the new aircraft's empty path in pset, and the alert
  // still has to name the file.
  copy_str(remembered, pset.plane_path[0]);
  // A remembered aircraft that no longer reads is forgotten (the new
  // aircraft has no file), so Save asks for a name rather than write over it.
  if (!read_acf(0) && remembered[0])
    MACIBM_alert(mnw.top_win, "I could not open the airplane you were editing last time!", remembered,
                 "It is missing, damaged, or of an old version; the file is left as it was.",
                 "A new airplane is open in its place, and Save asks for a name.", 15);
  copy_str(pset.weapn_name, weapon);
  // Station 24 is the weapon being designed; 998 reads it and 999, used in check_wpn_save, writes
  // it.
  if (pset.weapn_name[0]) read_write_wpn(0, 24, pset.weapn_name, 998);
  // Opening the aircraft (or setting up the new one) puts the camera at its
  // own start; the view remembered at Quit is the one to show.
  if (prefs_read) restore_view();
  pln_load_instruments();

  copy_str(wrk_path, app_path);
  MACIBM_startwind(0, "ready to go");
  while (!gdone) MACIBM_event_proc();
  MACIBM_finishup();
  return 0;
}

// ---------------------------------------------------------------------------
// Questions before changes are lost
// ---------------------------------------------------------------------------

int check_acf_save()
{
  // An unchanged aircraft needs no question, so callers can ask before any step that would replace
  // it.
  if (!pset.acf_mod) return 1;
  // Told to end by the system, nobody answers the question: the changes go
  // to a recovery copy beside the file, which stays as it was.
  if (MACIBM_told_to_end() && write_acf_recovery_copy()) return 1;
  // Answer 1 saves, 2 goes on without saving, and anything else cancels. This is also reached when
  // the system ends the program but the recovery copy could not be written.
  switch (MACIBM_nuke_alert(pset.plane_name[0], 1)) {
    // A save that fails counts as a cancel, so the caller does not go on and lose the changes.
    case 1: return write_acf(0) ? 1 : 0;
    case 2: return 1;
    default: return 0;
  }
}

int check_wpn_save()
{
  if (!pset.wpn_mod) return 1;
  // Told to end by the system: the weapon too goes to a recovery copy, in
  // the weapons folder for one never saved.
  if (MACIBM_told_to_end()) {
    // An unnamed weapon has no file name to build on, so the copy takes the name Untitled; an
    // empty result means no copy path, and the question is asked instead.
    const std::string copy = recovery_copy_path(pset.weapn_name, "", "Untitled", "wpn");
    if (!copy.empty() && read_write_wpn(0, 24, copy.c_str(), 999)) {
      const std::string name = pset.weapn_name;
      // Shows the part after the last ':', so "Bombs:Big.wpn" gives "Big.wpn". Without a ':' rfind
      // returns npos, and npos + 1 wraps to 0, which keeps the whole name.
      tell_recovery_copy(name.empty() ? "the new weapon" : name.substr(name.rfind(':') + 1).c_str(),
                         std::string(wpn_path) + copy);
      return 1;
    }
  }
  switch (MACIBM_nuke_alert(pset.weapn_name, 1)) {
    case 1: read_write_wpn(0, 24, pset.weapn_name, 999); return 1;
    case 2: return 1;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

static bool on_body_window() { return pset_body_part(mnw.top_win) >= 0; }

// In a body window this shifts the drawing by body_step; elsewhere it moves the camera by a share
// of its height.
static void pan(int code, float factor, float body_step)
{
  // code 0..3: left, right, up, down
  if (on_body_window()) {
    static const float dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, 1, -1};
    pset.fuse_osx += dx[code] * body_step;
    pset.fuse_osy += dy[code] * body_step;
    return;
  }
  // Scaling by the height keeps the apparent step similar near and far: at a height of 1000 a
  // factor of 0.005 moves 5 units, at 100 it moves 0.5.
  const float z = flt[0].z * factor;
  switch (code) {
    case 0: flt[0].x += z; break;
    case 1: flt[0].x -= z; break;
    case 2: flt[0].y -= z; break;
    case 3: flt[0].y += z; break;
  }
}

// The aircraft view and the editing windows have separate zooms. The editing one is held to 1 ..
// 100, the same range pln_winmain applies to the remembered value.
static void zoom(float factor)
{
  if (mnw.top_win == 0) con.zoom_act *= factor;
  else pset.fuse_zoom = clampf(pset.fuse_zoom * factor, 1, 100);
}

// Sets the attitude alone; the camera's position and zoom stay, so a change of view keeps what was
// panned to.
static void view(float the, float psi, float phi)
{
  flt[0].the = the;
  flt[0].psi = psi;
  flt[0].phi = phi;
}

static void open_command()
{
  // Both questions come before the dialog, and a cancel at the first skips the second.
  if (!check_acf_save() || !check_wpn_save()) return;
  char name[KL_STR], path[KL_STR];
  // The dialog works on local copies, so cancelling it leaves the aircraft's name and path
  // untouched.
  copy_str(name, pset.plane_name[0]);
  copy_str(path, pset.plane_path[0]);
  if (!MACIBM_opensave(998, 3, name, path)) return;
  // The aircraft being edited and its file stay when the new one does not read.
  char old_name[KL_STR], old_path[KL_STR];
  copy_str(old_name, pset.plane_name[0]);
  copy_str(old_path, pset.plane_path[0]);
  // read_acf takes the file from pset, so the new name and path must be in place before the call.
  copy_str(pset.plane_name[0], name);
  copy_str(pset.plane_path[0], path);
  if (!read_acf(1)) {
    // Without this, the next Save would write the aircraft still being edited over the file that
    // did not read.
    copy_str(pset.plane_name[0], old_name);
    copy_str(pset.plane_path[0], old_path);
  }
}

// Menu items, keys and function keys all end up here. Codes are sorted by range: quit, window
// numbers, smoothing, then single commands; all but quit go on to the rebuild at the end.
void pln_handlemenu(int code)
{
  // Quit returns early on both paths, so neither a cancelled nor an accepted quit rebuilds the
  // aircraft.
  if (code == 105) {
    if (!check_acf_save() || !check_wpn_save()) return;
    write_prefs();
    gdone = 1;
    return;
  }
  if ((code >= 200 && code <= 237) || (code >= 300 && code <= 306) || (code >= 600 && code <= 603) ||
      (code >= 700 && code <= 723)) {
    char own[KL_STR];
    // MACIBM_edited_panel fills own with the picture's name for the alert. The alert is a notice:
    // the window opens either way.
    if (code == PLN_WIN_PANEL && MACIBM_edited_panel(own) < 0)
      MACIBM_alert(mnw.top_win, "This airplane's own panel picture is not a 1024 x 750 pixel, 24 bit RGB bitmap:", own,
                   "I show the stock panel of its cockpit type instead.",
                   "Make the picture 1024 x 750 pixels to edit the panel on it.", 15);
    // For these ranges the command code is itself the window number.
    MACIBM_startwind(code, "from APPLICATION_handlemenu");
  } else if (code >= 500 && code <= 510 && code != 505) {
    // Codes 506 to 510 repeat 500 to 504 with full set, and 505 is a gap. So 508 becomes 502 with
    // full 1, which smooths part 45.
    const int full = code >= 506 ? 1 : 0;
    switch (code - (full ? 6 : 0)) {
      case 500: smoothit_main(36, full, 0); break;
      case 501: for (int p = 37; p <= 44; p++) smoothit_main(p, full, 0); break;
      case 502: smoothit_main(45, full, 0); break;
      case 503: smoothit_main(47, full, 0); break;
      case 504: smoothit_main(32, full, 1); break;
    }
    pset.acf_mod = 1;
  } else {
    switch (code) {
      case 0: MACIBM_alert(mnw.top_win, "", "", "", "", 14); break;
      case 100:
        if (check_acf_save() && check_wpn_save()) setup_base_acf();
        break;
      case 101: open_command(); break;
      // The change flag clears only when the file was really written, so a failed save still
      // brings up the question before the changes are dropped.
      case 102: pset.acf_mod = write_acf(0) ? 0 : 1; break;
      case 103: pset.acf_mod = write_acf(1) ? 0 : 1; break;
      case 400: view(0, 270, -90); break;
      case 401: view(0, 270, 90); break;
      case 402: view(0, 270, 0); break;
      case 403: view(0, 180, 0); break;
      case 404: view(0, 0, 0); break;
      // Wrapping keeps repeated turns in one circle: 355 + 10 gives 5, and below, 5 - 10 gives
      // 355.
      case 406: flt[0].psi = wrap360(flt[0].psi + 10); break;
      case 407: flt[0].psi = wrap360(flt[0].psi - 10); break;
      case 408: flt[0].phi = wrap360(flt[0].phi + 10); break;
      case 409: flt[0].phi = wrap360(flt[0].phi - 10); break;
      case 411: case 412: case 413: case 414:
        // In the panel window the arrow commands move the selected instrument by one unit; in
        // other windows they pan.
        if (mnw.top_win == 201) {
          const int s = pset.ins_sel;
          if (s >= 0 && s < ACF_PANEL_SLOTS) {
            // Clamping each step stops the instrument at the panel's edge: at 1024 a further step
            // right leaves it at 1024.
            if (code == 411) pln[0].ins_x[s] = clampf(pln[0].ins_x[s] - 1, 0, 1024);
            if (code == 412) pln[0].ins_x[s] = clampf(pln[0].ins_x[s] + 1, 0, 1024);
            if (code == 413) pln[0].ins_y[s] = clampf(pln[0].ins_y[s] + 1, 0, 768);
            if (code == 414) pln[0].ins_y[s] = clampf(pln[0].ins_y[s] - 1, 0, 768);
            // An instrument moved by the keys is a change like one dragged.
            pset.acf_mod = 1;
          }
        } else {
          // 411 to 414 become pan's 0 to 3: left, right, up, down.
          pan(code - 411, 0.005f, 10);
        }
        break;
      case 416: case 417: case 418: case 419:
        // The fine pan is a tenth of the coarse one in both of its forms, and does nothing in the
        // panel window.
        if (mnw.top_win != 201) pan(code - 416, 0.0005f, 1);
        break;
      case 421: zoom(1.05f); break;
      // The reciprocal factor undoes one step in exactly one opposite step, apart from rounding
      // and the zoom limits.
      case 422: zoom(1 / 1.05f); break;
      case 424: zoom(1.005f); break;
      case 425: zoom(1 / 1.005f); break;
      case 427: case 428:
        pset.rotate_code = code;
        pset.rotate = 0;
        // One or two full turns plus 45 degrees. At the turntable's 60 degrees a second, 405 takes
        // 6.75 seconds and 765 takes 12.75.
        pset.rotate_max = code == 427 ? 405 : 765;
        break;
      case 512: pset.move_cons = !pset.move_cons; break;
      case 513: pset.draw_wire = !pset.draw_wire; break;
      case 514: pset.lite_tex = !pset.lite_tex; break;
      case 516:
        load_plane_geo(1, 0, 0, 0);
        pset.draw_wire = 0;
        break;
      case 517:
        MACIBM_alert(mnw.top_win,
                     "I shall now create a bitmap in the same folder as this airplane which will contain outlines of the various parts of this airplane.",
                     "You can use these outlines as a nice starting point for the paint job for your airplane. Edit this bitmap in any graphics program!",
                     "The name of the bitmap will be 'aircraft_name_paint.bmp', which Aerovant will use for the paint scheme for the airplane.",
                     "Just remember, if you change the aircraft geometry, then you will need to change your textures to fit the new shape of the plane!",
                     15);
        load_plane_geo(0, 1, 0, 0);
        break;
      case 518:
        MACIBM_alert(mnw.top_win, "I shall now touch up the aircraft textures for this aircraft.",
                     "I will put the control-surface lines on your existing textures at the perfect places!",
                     "I will trim the edges of your current airplane textures perfectly, too.",
                     "Re-do this whenever you change your aircraft geometry or control-surface locations or sizes!",
                     15);
        load_plane_geo(0, 0, 1, 0);
        break;
      case 520: {
        // Program paths separate folders with ':'; the platform calls and the alerts need the
        // system's own form.
        const std::string folder = plat_native_path(std::string(app_path) + "Old Aircraft:");
        MACIBM_alert(mnw.top_win, "OK I shall now look for the folder of old aircraft:", folder.c_str(),
                     "I shall open and then resave every single plane in that folder or any folders within that folder, saving it in the latest file format.",
                     "This is not a complete update: the panels of aircraft older than version 640 still want redoing with the new instruments, and the textures the new TEXTURE FORMAT (see the sample planes and 'resources/paint reference.bmp').",
                     15);
        const bool there = plat_is_folder(folder);
        // The count alone cannot tell a missing folder from an empty one, so there is kept for
        // choosing the message.
        const int n = there ? batch_update() : 0;
        char done[KL_STR + 80];
        if (!there) {
          plat_make_folders(folder);
          MACIBM_alert(mnw.top_win, "There is no folder of old aircraft, so nothing was re-saved.", folder.c_str(),
                       plat_is_folder(folder) ? "I have made it: put the aircraft to update in it and choose Update Old Aircraft again." : "",
                       "", 15);
        } else if (n == 0) {
          MACIBM_alert(mnw.top_win, "I found no aircraft to re-save in the folder of old aircraft:", folder.c_str(),
                       "Nothing was re-saved.", "", 15);
        } else {
          snprintf(done, sizeof done, "I re-saved %d aircraft in the latest file format, in the folder:", n);
          MACIBM_alert(mnw.top_win, done, folder.c_str(), "", "", 15);
        }
        break;
      }
      default: break;
    }
  }
  // Runs after every command but quit, even an unknown or cancelled one, so the derived figures
  // and the drawn shape follow any change a command made.
  update_plane_specs();
  load_plane_geo(0, 0, 0, 0);
}

void pln_handlekey(int kind, int code)
{
  if (kind == 1) {
    // Arrow keys become the coarse commands 411 to 414, and codes 50000 to 50003 the fine ones 416
    // to 419; what they act on depends on the open window.
    switch (code) {
      case 0x7E00: pln_handlemenu(413); break;
      case 0x7B00: pln_handlemenu(411); break;
      case 0x7D00: pln_handlemenu(414); break;
      case 0x7C00: pln_handlemenu(412); break;
      case 50000: pln_handlemenu(418); break;
      case 50001: pln_handlemenu(416); break;
      case 50002: pln_handlemenu(419); break;
      case 50003: pln_handlemenu(417); break;
      default: break;
    }
    return;
  }
  if (kind != 0) return;
  switch (code) {
    // The zoom keys work in every window. On a US keyboard '+' and '_' are the shifted '=' and
    // '-', so shift gives the fine step here as it does for the arrows.
    case '=': pln_handlemenu(421); return;
    case '+': pln_handlemenu(424); return;
    case '-': pln_handlemenu(422); return;
    case '_': pln_handlemenu(425); return;
    default: break;
  }
  // The letters and the space bar are commands on the main screen alone, so typing them in an
  // editing window does not turn the camera.
  if (mnw.top_win != 0) return;
  switch (code) {
    case ' ': pln_handlemenu(513); break;
    case 'a': case 'A': pln_handlemenu(406); break;
    case 'd': case 'D': pln_handlemenu(407); break;
    case 'w': case 'W': pln_handlemenu(408); break;
    case 's': case 'S': pln_handlemenu(409); break;
    case 'r': case 'R': pln_handlemenu(516); break;
    default: break;
  }
}

void pln_function_key(int code)
{
  // The table steps over the gap at 505: code 54 gives 504, and code 55 gives 506, the full
  // smoothing of the fuselage.
  static const int commands[10] = {500, 501, 502, 503, 504, 506, 507, 508, 509, 510};
  if (code >= 50 && code <= 59) pln_handlemenu(commands[code - 50]);
}

// ---------------------------------------------------------------------------
// Batch re-save
// ---------------------------------------------------------------------------

static int resave_one(const char* path, const char* name)
{
  // read_acf and write_acf both take the file from pset, so setting it once makes the save go back
  // to the file that was opened.
  copy_str(pset.plane_path[0], path);
  copy_str(pset.plane_name[0], name);
  if (!read_acf(1)) return 0;   // named in the alert and left as it was
  for (int i = 52; i <= 56; i++) pln[0].gearstatdef[i] = 0;
  // Up to 150 turns of the event loop let the per-frame routine work on the aircraft before it is
  // saved; a quit ends the wait early.
  for (int k = 0; k < 150 && !gdone; k++) MACIBM_event_proc();
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
    const int t = pln[0].ins_type[s];
    // An unknown type would index outside the instrument sizes, so that slot keeps the size it
    // had.
    if (t < 0 || t >= INS_TYPES) continue;
    // Takes the bitmap sizes recorded by pln_load_instruments, which must therefore have run
    // before any re-save.
    pln[0].ins_delx[s] = pset.dx_use[TEX_INSTRUMENT + t];
    pln[0].ins_dely[s] = pset.dy_use[TEX_INSTRUMENT + t];
  }
  return write_acf(0);
}

// Walks one folder and calls itself for each folder inside, adding up the files written. The
// listing sits in globals shared by all depths, which shapes the loop below.
int handle_level(const char* folder)
{
  char here[KL_STR];
  copy_str(here, folder);
  copy_str(wrk_path, here);
  const int n = GetDirItems(3);
  int written = 0;
  for (int i = 0; i < n && !gdone; i++) {
    // A nested call or a re-save may have changed wrk_path and the listing, so both are set up
    // again for each entry.
    copy_str(wrk_path, here);
    if (GetDirItems(3) != n) break;   // the folder changed under us
    char path[KL_STR], name[KL_STR];
    // Copied out of the shared listing, since the calls below can refill it while the path is
    // still in use.
    copy_str(path, g_path[i]);
    copy_str(name, g_file[i]);
    const int folder_entry = g_is_folder[i];
    // A symbolic link is not followed: it may lead out of the tree or
    // back into it.
    struct stat st;
    std::string native = plat_native_path(path);
    while (!native.empty() && native.back() == '/') native.pop_back();
    // The trailing slashes had to go first: with one, lstat would follow a link to a folder and
    // report the folder. An entry that cannot be examined is skipped too.
    if (lstat(native.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
    if (folder_entry) written += handle_level(path);
    else written += resave_one(path, name);
  }
  return written;
}

int batch_update()
{
  const std::string folder = std::string(app_path) + "Old Aircraft:";
  // handle_level would cut a longer path to fit its buffer and then walk a different folder, so
  // nothing is done.
  if (folder.size() >= KL_STR) return 0;
  return handle_level(folder.c_str());
}
