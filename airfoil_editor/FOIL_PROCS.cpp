// FOIL_PROCS.cpp -- Wingshaper's start-up, commands, save question, folder
// re-save and its screen of parameter fields and curves.
#include <GL/gl.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FOIL_PROCS.h"
#include "KL_BTN.h"
#include "KL_EDIT.h"
#include "KL_FILE.h"
#include "KL_FOILS.h"
#include "KL_GRAPH.h"
#include "INLINE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "platform.h"

namespace {

constexpr int kEdit = 0;      // the aircraft slot of afl the editor works on
constexpr int kScratch = 1;   // where files are read first and saves read back

// Command codes of the menu file "Wingshaper.txt".
enum {
  CMD_ABOUT = 0, CMD_NEW = 100, CMD_OPEN = 101, CMD_SAVE = 102, CMD_SAVE_AS = 103,
  CMD_RESAVE = 105, CMD_QUIT = 107, CMD_RANGE = 200,
};

// Curve of the grid, and the colours of the field groups.
enum { CURVE_LIFT = 0, CURVE_DRAG, CURVE_MOMENT };
constexpr int COL_GENERAL = 61, COL_LIFT = 66, COL_DRAG = 72, COL_MOMENT = 85, COL_STALL = 62;

int g_curve = CURVE_LIFT;   // the curve the grid is drawn for
float g_cursor_x = 0;       // pixels; follows the mouse inside the graph window

void copy_str(char* dst, const char* src)
{
  const size_t n = strnlen(src, KL_STR - 1);
  memmove(dst, src, n);
  dst[n] = 0;
}

// One set's values and the slot's curve parameters, from one slot to another.
void copy_set(int from, int to)
{
  airf_struct& a = afl[from];
  airf_struct& b = afl[to];
  b.re_num[0][0][0] = a.re_num[0][0][0];
  b.t_rat[0][0][0] = a.t_rat[0][0][0];
  b.mach_div[0][0][0] = a.mach_div[0][0][0];
  b.clM[0][0][0] = a.clM[0][0][0];
  b.clB[0][0][0] = a.clB[0][0][0];
  for (float airf_struct::*f : {&airf_struct::Lpow, &airf_struct::Lstall, &airf_struct::Ldrop1,
                                &airf_struct::Lpowstl, &airf_struct::Ldrop2, &airf_struct::Dmin,
                                &airf_struct::DminCL, &airf_struct::Dal10, &airf_struct::Dpow,
                                &airf_struct::Bloc, &airf_struct::Bwidth, &airf_struct::Bdepth,
                                &airf_struct::Bpower, &airf_struct::cmal2, &airf_struct::cmal3,
                                &airf_struct::cm1, &airf_struct::cm2, &airf_struct::cm3,
                                &airf_struct::cm4, &airf_struct::almin, &airf_struct::almax})
    b.*f = a.*f;
  memcpy(b.cl[0][0][0], a.cl[0][0][0], sizeof a.cl[0][0][0]);
  memcpy(b.cd[0][0][0], a.cd[0][0][0], sizeof a.cd[0][0][0]);
  memcpy(b.cm[0][0][0], a.cm[0][0][0], sizeof a.cm[0][0][0]);
}

// The file as written holds the parameters exactly and the tables to five
// decimals: what was read back must be the airfoil that was saved.
bool same_as_written(int a, int b)
{
  const airf_struct& x = afl[a];
  const airf_struct& y = afl[b];
  if (x.re_num[0][0][0] != y.re_num[0][0][0] || x.t_rat[0][0][0] != y.t_rat[0][0][0] ||
      x.mach_div[0][0][0] != y.mach_div[0][0][0] || x.clM[0][0][0] != y.clM[0][0][0] ||
      x.clB[0][0][0] != y.clB[0][0][0])
    return false;
  for (float airf_struct::*f : {&airf_struct::Lpow, &airf_struct::Lstall, &airf_struct::Ldrop1,
                                &airf_struct::Lpowstl, &airf_struct::Ldrop2, &airf_struct::Dmin,
                                &airf_struct::DminCL, &airf_struct::Dal10, &airf_struct::Dpow,
                                &airf_struct::Bloc, &airf_struct::Bwidth, &airf_struct::Bdepth,
                                &airf_struct::Bpower, &airf_struct::cmal2, &airf_struct::cmal3,
                                &airf_struct::cm1, &airf_struct::cm2, &airf_struct::cm3,
                                &airf_struct::cm4, &airf_struct::almin, &airf_struct::almax})
    if (x.*f != y.*f) return false;
  const float* t1[3] = {x.cl[0][0][0], x.cd[0][0][0], x.cm[0][0][0]};
  const float* t2[3] = {y.cl[0][0][0], y.cd[0][0][0], y.cm[0][0][0]};
  for (int t = 0; t < 3; t++)
    for (int i = 0; i < AFL_SAMPLES; i++)
      if (!(std::fabs(t1[t][i] - t2[t][i]) <= 1e-5f + std::fabs(t1[t][i]) * 2.5e-7f)) return false;
  return true;
}

struct foil_refused {};
[[noreturn]] void refuse() { throw foil_refused(); }

// The reader ends the program on a file it finds damaged; here its fatal
// alert (logged to "Error.out" as always) turns into a refusal instead.
int read_guarded(const char* path, int slot)
{
  char p[KL_STR];
  copy_str(p, path);
  void (*keep)() = MACIBM_fatal_trap;
  MACIBM_fatal_trap = refuse;
  int ok = 0;
  try {
    ok = read_in_foil(p, slot, 0, 0, 0, nullptr);
  } catch (const foil_refused&) {
    inf_close();
    ok = 0;
  }
  MACIBM_fatal_trap = keep;
  return ok;
}

int ends_in_afl(const char* name)
{
  const size_t n = strlen(name);
  if (n < 4 || name[n - 4] != '.') return 0;
  for (int k = 0; k < 3; k++) {
    char c = name[n - 3 + k];
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    if (c != "afl"[k]) return 0;
  }
  return 1;
}

void read_prefs()
{
  handle_prefs(0, 7, gen_path);
  mnw.prd = fltlim(mnw.prd, 0.001f, 0.08f);
}

void write_prefs()
{
  // Only once the start-up has set and read the settings: a quit at the
  // first screen leaves the file as it was.
  if (!prefs_read_this_run(0)) return;
  handle_prefs(0, 8, gen_path);
  mnw.prd = fltlim(mnw.prd, 0.001f, 0.08f);
}

// The frame limit of an unattended run ends the editor as Quit would, but
// without a question nobody could answer; a user closing the window gets
// the question.
void quit_command()
{
  if (plat_opt.frames > 0 && MACIBM_frames_presented() >= plat_opt.frames) {
    write_prefs();
    gdone = 1;
    return;
  }
  foil_handlemenu(CMD_QUIT);
}

void open_command()
{
  char name[KL_STR], path[KL_STR];
  copy_str(name, fset.foil_name);
  copy_str(path, fset.foil_path);
  if (!MACIBM_opensave(998, 1, name, path)) return;
  if (!foil_read(path)) {
    MACIBM_alert(mnw.top_win, "I could not open this airfoil!", path,
                 "It is not an airfoil file, or it is damaged.", "The airfoil you were editing is still open.", 15);
    return;
  }
  copy_str(fset.foil_name, name);
  copy_str(fset.foil_path, path);
  fset.has_path = 1;
  fset.foil_mod = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Airfoil, files
// ---------------------------------------------------------------------------

void new_foil()
{
  airf_struct& f = afl[kEdit];
  f.re_num[0][0][0] = 4.5f;
  f.t_rat[0][0][0] = 0.1f;
  f.mach_div[0][0][0] = 0.75f;
  f.clM[0][0][0] = 0.102f;
  f.clB[0][0][0] = 0.25f;
  f.Lpow = 1.4f;
  f.Lstall = 1.6f;
  f.Ldrop1 = 0.1f;
  f.Lpowstl = 1.4f;
  f.Ldrop2 = 0.8f;
  f.Dmin = 0.0065f;
  f.DminCL = 0.2f;
  f.Dal10 = 0.0114f;
  f.Dpow = 2.3f;
  f.Bloc = f.Bwidth = f.Bdepth = 0;
  f.Bpower = 2.0f;
  f.cmal2 = -10;
  f.cmal3 = 16;
  f.cm1 = 0.05f;
  f.cm2 = -0.05f;
  f.cm3 = -0.025f;
  f.cm4 = -0.075f;
  f.almin = -15;
  f.almax = 15;
  fset.has_path = 0;
  fset.foil_mod = 0;
  copy_str(fset.foil_name, "Untitled.afl");
  generate_cl_cd_cm(kEdit, 0, 0, 0);
}

int foil_read(const char* path)
{
  if (!path[0] || !read_guarded(path, kScratch)) return 0;
  copy_set(kScratch, kEdit);
  return 1;
}

int foil_write_checked(const char* path)
{
  char p[KL_STR];
  copy_str(p, path);
  // The finished temporary must read back as the airfoil meant before it
  // takes the old file's place; the name keeps its case.
  ouf_check_before_rename(
      [](const char* temp) -> const char* {
        return read_guarded(temp, kScratch) && same_as_written(kEdit, kScratch)
                   ? nullptr
                   : "the file written did not read back as the airfoil";
      },
      1);
  const int ok = write_foil(p, kEdit, 0, 0, 0);   // a failure is told by the writer
  ouf_check_before_rename(nullptr);                 // one the writer never reached
  if (!ok) return 0;
  fset.foil_mod = 0;
  return 1;
}

int save_foil_as()
{
  char name[KL_STR], path[KL_STR];
  copy_str(name, fset.foil_name);
  copy_str(path, fset.foil_path);
  if (!MACIBM_opensave(999, 1, name, path)) return 0;
  // A name typed without the extension gets it, so the open dialog, which
  // lists airfoil files only, shows the file again.
  if (!ends_in_afl(path)) {
    if (strlen(path) + 4 >= KL_STR || strlen(name) + 4 >= KL_STR) {
      MACIBM_alert(mnw.top_win, "This file name is too long to save an airfoil under!", path, "", "", 15);
      return 0;
    }
    app_C(path, ".afl");
    if (!ends_in_afl(name)) app_C(name, ".afl");
  }
  if (!foil_write_checked(path)) return 0;
  copy_str(fset.foil_name, name);
  copy_str(fset.foil_path, path);
  fset.has_path = 1;
  return 1;
}

void foil_file_command(int code)
{
  switch (code) {
    case CMD_NEW: new_foil(); break;
    case CMD_OPEN: open_command(); break;
    case CMD_QUIT:
      write_prefs();
      gdone = 1;
      break;
    default: break;
  }
}

int (*foil_ask_save)(const char* name, int cancel) = MACIBM_nuke_alert;

// Told to end by the system, nobody answers the question: the changes go
// to a recovery copy beside the file, which stays as it was.  1 when written.
static int keep_recovery_copy()
{
  const std::string copy =
      recovery_copy_path(fset.has_path ? fset.foil_path : "", (std::string(app_path) + "Airfoils:").c_str(),
                         "Untitled", "afl");
  if (copy.empty()) return 0;
  char p[KL_STR];
  snprintf(p, sizeof p, "%s", copy.c_str());
  if (!foil_write_checked(p)) return 0;
  tell_recovery_copy(fset.foil_name, copy);
  return 1;
}

void check_foil_save(int code)
{
  if (!fset.foil_mod || (MACIBM_told_to_end() && keep_recovery_copy())) {
    foil_file_command(code);
    return;
  }
  switch (foil_ask_save(fset.foil_name, 1)) {
    case 1: {
      const int saved = fset.has_path ? foil_write_checked(fset.foil_path) : save_foil_as();
      if (saved) foil_file_command(code);   // a cancelled or failed save stops here
      break;
    }
    case 2: foil_file_command(code); break;
    default: break;
  }
}

int resave_all_foils()
{
  // The re-save reads every file over the airfoil being edited, so unsaved
  // changes get the save question first: Save (a failed or cancelled save
  // stops the re-save), Don't Save, or Cancel, which re-saves nothing.
  if (fset.foil_mod) {
    switch (foil_ask_save(fset.foil_name, 1)) {
      case 1: {
        const int saved = fset.has_path ? foil_write_checked(fset.foil_path) : save_foil_as();
        if (!saved) return 0;
        break;
      }
      case 2: break;
      default: return 0;
    }
  }
  MACIBM_alert(mnw.top_win, "OK I shall now re-save every airfoil in the AIRFOILS folder.",
               "This will get them all up to the latest format.",
               "This new format has data all the way to plus and minus 180 degrees angle of attack.",
               "This improves realism on helos and gyros... especially the fast ones, where parts of the rotor are moving BACKWARDS!",
               15);
  const std::string folder = std::string(app_path) + "Airfoils:";
  const std::string dir = plat_resolve_case(plat_native_path(folder));
  std::vector<std::string> names = plat_list_folder(dir);
  std::sort(names.begin(), names.end());
  int written = 0;
  for (const std::string& n : names) {
    if (gdone) break;
    if (!ends_in_afl(n.c_str())) continue;
    const std::string path = dir + (dir.empty() || dir.back() == '/' ? "" : "/") + n;
    // Only files directly in the folder: a sub-folder is not entered and a
    // symbolic link, which may lead anywhere, is not followed.
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (path.size() >= KL_STR || n.size() >= KL_STR) continue;
    if (!foil_read(path.c_str())) {
      if (xer) {
        fprintf(xer, "I did not re-save \"%s\": it does not read as an airfoil, so it is left as it was.\n",
                path.c_str());
        fflush(xer);
      }
      continue;
    }
    if (!foil_write_checked(path.c_str())) continue;
    written++;
    copy_str(fset.foil_name, n.c_str());
    copy_str(fset.foil_path, path.c_str());
    fset.has_path = 1;
    fset.foil_mod = 0;
    if (ogl_ready) MACIBM_event_proc();   // the screen shows each file in turn
  }
  return written;
}

// ---------------------------------------------------------------------------
// Program
// ---------------------------------------------------------------------------

int foil_winmain()
{
  MACIBM_program = PROG_WINGSHAPER;
  memset(&fset, 0, sizeof fset);
  MACIBM_quit_command = quit_command;
  g_curve = CURVE_LIFT;
  g_cursor_x = 0;
  MACIBM_init();
  mnw.prd = 0.05f;
  // The start-up screen, drawn 201 times with an empty message while its
  // lamps run.  A run with a frame budget (--frames) is unattended: it shows
  // the screen once, since nobody watches and software GL takes seconds.
  const int splash = plat_opt.frames > 0 ? 1 : 201;
  for (int i = 0; i < splash; i++) MACIBM_showinit("");

  new_foil();
  read_prefs();
  fset.foil_name[KL_STR - 1] = 0;
  fset.foil_path[KL_STR - 1] = 0;
  fset.full_range = fset.full_range ? 1 : 0;
  // Saves cut short before this run (the program killed while writing)
  // left their temporaries in the folders it saves into.
  remove_interrupted_saves((std::string(app_path) + "Airfoils:").c_str());
  remove_interrupted_saves_beside(fset.foil_path);
  if (foil_read(fset.foil_path)) {
    fset.has_path = 1;
  } else {
    // A remembered file that no longer reads is forgotten, so that Save
    // asks for a name rather than write over it or to a place that is gone.
    if (fset.foil_path[0])
      MACIBM_alert(mnw.top_win, "I could not open the airfoil you were editing last time!", fset.foil_path,
                   "It is missing, not an airfoil file, or damaged; the file is left as it was.",
                   "A new airfoil is open in its place, and Save asks for a name.", 15);
    fset.has_path = 0;
    fset.foil_path[0] = 0;
    if (!fset.foil_name[0]) copy_str(fset.foil_name, "Untitled.afl");
  }
  fset.foil_mod = 0;

  MACIBM_startwind(0, "ready to go");
  while (!gdone) MACIBM_event_proc();
  MACIBM_finishup();
  return 0;
}

void foil_handlemenu(int code)
{
  switch (code) {
    case CMD_ABOUT: MACIBM_alert(mnw.top_win, "", "", "", "", 14); break;
    case CMD_NEW: case CMD_OPEN: case CMD_QUIT: check_foil_save(code); break;
    case CMD_SAVE:
      if (fset.has_path) foil_write_checked(fset.foil_path);
      else save_foil_as();
      break;
    case CMD_SAVE_AS: save_foil_as(); break;
    case CMD_RESAVE: resave_all_foils(); break;
    case CMD_RANGE: fset.full_range = !fset.full_range; break;
    default: break;
  }
}

void foil_handlekey(int, int) {}

// ---------------------------------------------------------------------------
// Screen
// ---------------------------------------------------------------------------

// Split points of the full range: x is linear in degrees, so the 400
// tenth-degree samples take 40/360 of the width.
static constexpr float kSplit1 = FOIL_GX1 + (FOIL_GX2 - FOIL_GX1) * 4 / 9;
static constexpr float kSplit2 = FOIL_GX2 - (FOIL_GX2 - FOIL_GX1) * 4 / 9;

float foil_sample_x(float i, int full_range)
{
  if (!full_range) return FOIL_GX1 + (i - 160) * (FOIL_GX2 - FOIL_GX1) / 400;
  if (i < 160) return FOIL_GX1 + i * (kSplit1 - FOIL_GX1) / 160;
  if (i < 560) return kSplit1 + (i - 160) * (kSplit2 - kSplit1) / 400;
  return kSplit2 + (i - 560) * (FOIL_GX2 - kSplit2) / 160;
}

float foil_value_y(float v) { return FOIL_GY1 + (v + 1) * (FOIL_GY2 - FOIL_GY1) / 2; }

int foil_sample_at(float x, int full_range)
{
  float i;
  if (!full_range) {
    i = 160 + (x - FOIL_GX1) * 400 / (FOIL_GX2 - FOIL_GX1);
    i = fltlim(i, 160, 560);
  } else if (x < kSplit1) {
    i = (x - FOIL_GX1) * 160 / (kSplit1 - FOIL_GX1);
  } else if (x < kSplit2) {
    i = 160 + (x - kSplit1) * 400 / (kSplit2 - kSplit1);
  } else {
    i = 560 + (x - kSplit2) * 160 / (FOIL_GX2 - kSplit2);
  }
  return (int)std::lround(fltlim(i, 0, AFL_SAMPLES - 1));
}

static int g_plot_full = 0;   // the range plot_foil_point maps for, this frame

void plot_foil_point(int i, float value)
{
  const float x = foil_sample_x((float)i, g_plot_full), y = foil_value_y(value);
  if (x >= FOIL_GX1 && x <= FOIL_GX2 && y >= FOIL_GY1 && y <= FOIL_GY2) glVertex2f(x, y);
}

namespace {

// The fixed help texts of the fields.
const char* const kHelpRe =
    "Reynolds number basically is equal to the CHORD (size) of the wing times the SPEED of the airplane times a constant. "
    "Light planes may have a Reynolds number of about 9 million.";
const char* const kHelpT =
    "Thickness ratio is the ratio of how THICK the airfoil is at it's thickest point to it's CHORD (from leading edge to trailing edge). "
    "Typical thickness ratios go from about 0.08 (for a thin, low-drag airfoil) to 0.16 (for a thick, hi-lift airfoil).";
const char* const kHelpMach =
    "This is the Mach number at which compressibility effects become apparent AT ZERO LIFT. "
    "0.75 is a good default. Supercritical foils should enter a higher number, like perhaps 0.85 or even 0.90. "
    "Remember this is the Drag Divergence Mach number at ZERO LIFT. Aerovant will reduce this number as lift is produced!";
const char* const kHelpClB =
    "The lift intercept is the amount of lift the foil puts out at zero degrees angle of attack. "
    "This is the lift when the wing is aimed straight into the wind, and is not pitched up at all. 0.20 is a typical value.";
const char* const kHelpClM =
    "The lift slope is the amount of lift the airfoil puts out for each degree angle of attack the wing has on the air. "
    "Airfoils almost always have a lift slope of very close to 0.1.";
const char* const kHelpLpow = "Tune this number so the lift curve transitions smoothly into the stall.";
const char* const kHelpLstall = "This is the maximum coefficient of lift that the airfoil can put out. 1.6 is common.";
const char* const kHelpLdrop1 =
    "This is an indication of how sharp the stall is... a foil with a sharper stall will lose lift more abruptly when the wing goes to too high an angle of attack. "
    "A larger number here will result in a more sudden stall with a sharper drop of the airplane in flight.";
const char* const kHelpLpowstl = "Tune this number so the lift curve transitions smoothly after the stall.";
const char* const kHelpLdrop2 =
    "This is an indication of how much lift is lost after the stall... thick and suercritical airfoils lose little lift, but thin low-drag airfoils lose a lot of lift here.";
const char* const kHelpDmin =
    "This is the minimum parasite drag coefficient of the airfoil. It probably occurs at an angle of attack close to zero degrees.";
const char* const kHelpDminCL =
    "This is the coefficient of lift at which the minimum drag coefficient is achieved. It is probably close to the lift intercept value you entered above.";
const char* const kHelpDal10 = "This is the parasite drag coefficient of the airfoil at an angle of attack of 10 degrees.";
const char* const kHelpDpow = "This number is theoretically close to 2.0, but you can tune it to fit actual data.";
const char* const kHelpBloc =
    "This is the coefficient of lift at the middle of the low-drag bucket, the range of lift where a laminar-flow airfoil has less drag than its drag curve gives.";
const char* const kHelpBwidth =
    "This is the width of the low-drag bucket, as a range of lift coefficient. Enter 0 for an airfoil with no low-drag bucket.";
const char* const kHelpBdepth =
    "This is how much the drag coefficient drops inside the low-drag bucket, at its middle.";
const char* const kHelpBpower =
    "This is the power of the curvature of the low-drag bucket: how square its sides are. 2.0 is a good guess.";
const char* const kHelpCmal =
    "This is the angle of attack at which the airfoil pitching-moment changes... it is almost always the same as the stalling angle of attack, entered below.";
const char* const kHelpCmTail =
    " The pitch moment is an indication of how much the airfoil tends to twist UP. Since airfoils almost always pitch DOWN, this number is almost always negative.";
const std::string kHelpCm1 =
    std::string("This is the coefficient of pitching moment at -20 degrees angle of attack.") + kHelpCmTail;
const std::string kHelpCm23 =
    std::string("This is the coefficient of pitching moment at the pitch-moment change entered above.") + kHelpCmTail;
const std::string kHelpCm4 =
    std::string("This is the coefficient of pitching moment at  20 degrees angle of attack.") + kHelpCmTail;
const char* const kHelpStallTail =
    " The stall is the point at which the airfoil cannot put out any more lift and (usually abrubtly) throws in the towel and loses lift.";
const std::string kHelpAlmin = std::string("This is the negative angle of attack at which the airfoil stalls.") + kHelpStallTail;
const std::string kHelpAlmax = std::string("This is the positive angle of attack at which the airfoil stalls.") + kHelpStallTail;

// One field; true when its value changed this frame.
bool field(int colour, float x, float y, float* v, int digits, int decimals, int sign, int label,
           const char* help)
{
  const float before = *v;
  BTN_float(colour, x, y, v, digits, decimals, sign, mnw.text[label], help);
  return *v != before;
}

bool ranged(int colour, float x, float y, float* v, float lo, float hi, int label, const char* help)
{
  const float before = *v;
  BTN_float_range(colour, x, y, v, 5, 3, lo, hi, mnw.text[label], help);
  return *v != before;
}

// The five groups of fields; true when any value changed.
bool draw_fields()
{
  airf_struct& f = afl[kEdit];
  bool any = false;
  // Group 4: the section.
  any |= field(COL_GENERAL, 138, 666, &f.re_num[0][0][0], 3, 1, 0, txt(0), kHelpRe);
  any |= field(COL_GENERAL, 138, 606, &f.t_rat[0][0][0], 4, 3, 0, txt(1), kHelpT);
  any |= field(COL_GENERAL, 298, 606, &f.mach_div[0][0][0], 4, 3, 0, txt(2), kHelpMach);
  // Group 3: lift.
  bool lift = false;
  lift |= field(COL_LIFT, 58, 532, &f.clB[0][0][0], 5, 4, 1, txt(3), kHelpClB);
  lift |= field(COL_LIFT, 138, 532, &f.clM[0][0][0], 5, 4, 0, txt(4), kHelpClM);
  lift |= field(COL_LIFT, 218, 532, &f.Lpow, 5, 4, 0, txt(5), kHelpLpow);
  lift |= field(COL_LIFT, 298, 532, &f.Lstall, 5, 4, 0, txt(6), kHelpLstall);
  lift |= field(COL_LIFT, 58, 468, &f.Ldrop1, 5, 4, 0, txt(7), kHelpLdrop1);
  lift |= field(COL_LIFT, 138, 468, &f.Lpowstl, 5, 4, 0, txt(8), kHelpLpowstl);
  lift |= field(COL_LIFT, 218, 468, &f.Ldrop2, 5, 4, 0, txt(9), kHelpLdrop2);
  // Group 2: drag.
  bool drag = false;
  drag |= field(COL_DRAG, 58, 400, &f.Dmin, 5, 4, 0, txt(10), kHelpDmin);
  drag |= field(COL_DRAG, 138, 400, &f.DminCL, 5, 4, 1, txt(11), kHelpDminCL);
  drag |= field(COL_DRAG, 218, 400, &f.Dal10, 5, 4, 0, txt(12), kHelpDal10);
  drag |= field(COL_DRAG, 298, 400, &f.Dpow, 5, 4, 0, txt(13), kHelpDpow);
  drag |= field(COL_DRAG, 58, 336, &f.Bloc, 5, 4, 1, txt(14), kHelpBloc);
  drag |= field(COL_DRAG, 138, 336, &f.Bwidth, 5, 4, 0, txt(15), kHelpBwidth);
  drag |= field(COL_DRAG, 218, 336, &f.Bdepth, 5, 4, 0, txt(16), kHelpBdepth);
  drag |= field(COL_DRAG, 298, 336, &f.Bpower, 5, 4, 0, txt(17), kHelpBpower);
  // Group 1: moment.
  bool moment = false;
  moment |= field(COL_MOMENT, 138, 268, &f.cmal2, 5, 3, 1, txt(18), kHelpCmal);
  moment |= field(COL_MOMENT, 218, 268, &f.cmal3, 5, 3, 1, txt(19), kHelpCmal);
  moment |= field(COL_MOMENT, 58, 204, &f.cm1, 5, 4, 1, txt(20), kHelpCm1.c_str());
  moment |= field(COL_MOMENT, 138, 204, &f.cm2, 5, 4, 1, txt(21), kHelpCm23.c_str());
  moment |= field(COL_MOMENT, 218, 204, &f.cm3, 5, 4, 1, txt(22), kHelpCm23.c_str());
  moment |= field(COL_MOMENT, 298, 204, &f.cm4, 5, 4, 1, txt(23), kHelpCm4.c_str());
  // Group 0: the stall angles, held off the ends of the tenth-degree rows.
  any |= ranged(COL_STALL, 58, 132, &f.almin, -19.999f, -10.001f, txt(24), kHelpAlmin.c_str());
  any |= ranged(COL_STALL, 298, 132, &f.almax, 10.001f, 19.999f, txt(25), kHelpAlmax.c_str());
  if (lift) g_curve = CURVE_LIFT;
  if (drag) g_curve = CURVE_DRAG;
  if (moment) g_curve = CURVE_MOMENT;
  return any || lift || drag || moment;
}

}  // namespace

void foil_update()
{
  if (mnw.top_win >= 996 && mnw.top_win <= 999) return;   // the dialogs draw themselves
  const int full = fset.full_range ? 1 : 0;
  g_plot_full = full;
  const float scale[3] = {0.5f, full ? 0.5f : 50.0f, 1.0f};
  const int colour[3] = {COL_LIFT, COL_DRAG, COL_MOMENT};
  const int lo = full ? 0 : 160, hi = full ? 720 : 560;
  const float a_lo = full ? -180.0f : -20.0f, a_hi = -a_lo;

  OGL_plot_background();
  BTN_frame2(0, 0, 0, mnw.win_dx, mnw.win_dy, "");
  BTN_frame2(2, 26, 36, mnw.win_dx - 52, mnw.win_dy - 90, "");
  BTN_frame2(5, 378, 50, 608, 650, "");
  BTN_frame2(5, 38, 50, 330, 50, "");
  BTN_frame2(4, 38, 110, 330, 62, "");
  for (int g = 1; g <= 4; g++) BTN_frame2(4, 38, 132.0f * g + 50, 330, 122, "");

  // Whatever changed a value (a click, a drag of a field, a typed value) is
  // a change to keep: the curves follow it and it counts as unsaved.
  if (draw_fields()) {
    generate_cl_cd_cm(kEdit, 0, 0, 0);
    fset.foil_mod = 1;
  }

  const bool inside = mnw.mx >= FOIL_GX1 && mnw.mx <= FOIL_GX2 && mnw.my >= FOIL_GY1 && mnw.my <= FOIL_GY2;
  if (inside) g_cursor_x = mnw.mx;
  OGL_line(COL_GENERAL, 1.0f, g_cursor_x, FOIL_GY1, g_cursor_x, FOIL_GY2);

  // Grid of the selected curve, then the zero line.
  const float s = scale[g_curve];
  for (int k = -20; k <= 20; k++) {
    const float c = (float)k * 0.05f / s;
    if (k == 0) continue;
    const float y = foil_value_y(c * s);
    OGL_line(colour[g_curve], 0.4f, FOIL_GX1, y, FOIL_GX2, y);
    OGL_number(colour[g_curve], 390, y - 3, c, 4, 3, 1, 100);
  }
  const float y0 = foil_value_y(0);
  OGL_line(COL_GENERAL, 1.0f, FOIL_GX1, y0, FOIL_GX2, y0);
  for (int a = (int)a_lo; a <= (int)a_hi; a++) {
    const float x = FOIL_GX1 + ((float)a - a_lo) * (FOIL_GX2 - FOIL_GX1) / (a_hi - a_lo);
    OGL_line(COL_GENERAL, (a == -10 || a == 0 || a == 10) ? 1.0f : 0.25f, x, y0 - 5, x, y0 + 5);
  }

  // The three curves.
  const airf_struct& f = afl[kEdit];
  const float* table[3] = {f.cl[0][0][0], f.cd[0][0][0], f.cm[0][0][0]};
  for (int c = 0; c < 3; c++) {
    OGL_setcolorINDEX(colour[c], 1.0f);
    glBegin(GL_LINE_STRIP);
    for (int i = lo; i <= hi; i++) plot_foil_point(i, table[c][i] * scale[c]);
    glEnd();
  }

  // Read-outs at the cursor.
  const float angle = fltlim(a_lo + (g_cursor_x - FOIL_GX1) * (a_hi - a_lo) / (FOIL_GX2 - FOIL_GX1), a_lo, a_hi);
  OGL_number(COL_STALL, 55, 80, angle, 6, 2, 1, 100);
  OGL_string(COL_GENERAL, 55, 70, fset.foil_name, 9999, 100);
  const int i = std::clamp(foil_sample_at(g_cursor_x, full), lo, hi);
  OGL_number(COL_LIFT, 250, 80, f.cl[0][0][0][i], 6, 4, 1, 100);
  OGL_number(COL_DRAG, 250, 70, f.cd[0][0][0][i], 6, 4, 1, 100);
  OGL_number(COL_MOMENT, 250, 60, f.cm[0][0][0][i], 6, 4, 1, 100);
}
