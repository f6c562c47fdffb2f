// PLN_PROCS_windows.cpp -- Airwright's per-frame routine: the modification
// flags, the whole-window frame, the dispatch to the window of top_win, the
// derived data rebuilt every frame, and the aircraft view shown when no
// window is open.  Also the small helpers every window uses for its labels
// and location fields.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "INLINE.h"
#include "KL_BITMAP.h"
#include "KL_BTN.h"
#include "KL_DRPLANE.h"
#include "KL_EDIT.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "platform.h"

pln_win_struct pwin = {
    -1,            // text_edit
    -279, -41,     // sel_ins_x, sel_ins_y
    0, 0,          // sel_osx, sel_osy
    0, 0,          // sel_dragging, int_dragging
    0, 0,          // ins_ind_glo, ins_ind_loc
    "", "",        // ins_ref_path, ins_wrk_path
    0,             // entry_field
    {0},           // r_use
    0, 0,          // x1, y1
    0, 0, 0,       // v_sel, s_sel, r_sel
    48, 973, 95,   // plot_x1, plot_x2, plot_dy
    -9, -9,        // c_sel, b_sel
};

// ---------------------------------------------------------------------------
// Helpers of the windows
// ---------------------------------------------------------------------------

const char* pln_text(int n) { return (n >= 0 && n < TEXT_MAX) ? mnw.text[n] : ""; }

const char* pln_join_label(const char* left, const char* right, char* out)
{
  // Cut to what the buffer holds, the right part first.
  const size_t l = strnlen(left, KL_STR - 2);
  const size_t r = strnlen(right, KL_STR - 2 - l);
  memcpy(out, left, l);
  out[l] = '|';
  memcpy(out + l + 1, right, r);
  out[l + 1 + r] = 0;
  return out;
}

const char* pln_column_label(const char* label, int col, int cols, char* out)
{
  char left[KL_STR], right[KL_STR];
  label0to12(label ? label : "", left, right);
  const bool first = col == 0, last = col == cols - 1;
  if (!first && !last) {
    out[0] = 0;
    return out;
  }
  return pln_join_label(first ? left : "", last ? right : "", out);
}

void pln_loc_field(float x, float y, float* value, int digits, int decimals, char axis,
                   const char* noun, const char* label)
{
  if (axis == 'x') x_name(noun);
  else if (axis == 'y') y_name(noun);
  else z_name(noun);
  char help[KL_STR];
  snprintf(help, sizeof help, "%s", C_s);
  BTN_float(PLN_FIELD_COLOUR, x, y, value, digits, decimals, 1, label, help);
}

void pln_load_picture(int tex, int32_t* loaded)
{
  char name[KL_STR] = "", path[KL_STR] = "";
  if (!MACIBM_opensave(998, 16, name, path)) return;
  // The loader adds the extension itself.
  const size_t n = strnlen(path, KL_STR - 1);
  path[n >= 4 ? n - 4 : 0] = 0;
  int w = 0, h = 0;
  *loaded = OGL_texbmp(BMP_TEXTURE, tex, TEX_RGB, path, &w, &h);
  int pw = 1, ph = 1;
  while (pw < w) pw *= 2;
  while (ph < h) ph *= 2;
  pset.dx_use[tex] = (float)w, pset.dy_use[tex] = (float)h;
  pset.dx_tot[tex] = (float)pw, pset.dy_tot[tex] = (float)ph;
}

// ---------------------------------------------------------------------------
// The aircraft view (no window open)
// ---------------------------------------------------------------------------

enum { TEX_BACKDROP = 342 };

// A path as the user's system writes it ('/' between folders), its end
// kept when it is longer than `cells` characters.
static std::string shown_path(const char* path, size_t cells)
{
  std::string p = plat_native_path(path);
  if (p.size() > cells && cells > 3) p = "..." + p.substr(p.size() - (cells - 3));
  return p;
}

static void view_header()
{
  BTN_frame2(0, 0, 0, 1024, 34, "");
  BTN_frame1(3, 487, 17, 580);
  BTN_frame1(3, 900, 17, 230);
  OGL_string(PLN_FIELD_COLOUR, 202, 14, shown_path(pset.plane_path[0], 94).c_str(), 9999, 106);
  OGL_string(PLN_FIELD_COLOUR, 795, 14, pln_text(314), 9999, 106);
  OGL_number(PLN_FIELD_COLOUR, 896, 14, pln[0].the_eqlbm, 3, 1, 1, 106);
  OGL_number(PLN_FIELD_COLOUR, 956, 14, pln[0].h_eqlbm, 3, 1, 1, 106);

  if (BTN_bool_action(38, 18, 0, 0, pln_text(315))) pset.has_t_pln_totl_any = 0;
  if (BTN_bool_action(128, 18, 0, 0, pln_text(316))) pln_load_picture(TEX_BACKDROP, &pset.has_t_pln_totl_any);
}

void pln_turntable()
{
  if (pset.rotate >= pset.rotate_max) return;
  pset.rotate = fltmin2(pset.rotate + 60 * mnw.prd, pset.rotate_max);
  flt[0].the = 0;
  flt[0].psi = wrap360_any(270 - pset.rotate);
  flt[0].phi = wrap360_any(-pset.rotate);
}

static void aircraft_view()
{
  OGL_fillrect(24, pset.lite_tex ? 1.0f : 0.25f, 0, 0, 1024, 750);
  pln_turntable();

  OGL_scissors(0, 35, 1024, 715);
  if (pset.has_t_pln_totl_any && pset.dx_use[TEX_BACKDROP] > 0) {
    const float h = 1024 * pset.dy_use[TEX_BACKDROP] / pset.dx_use[TEX_BACKDROP];
    const float y1 = 375 - h / 2, y2 = 375 + h / 2;
    const float s = pset.dx_tot[TEX_BACKDROP] > 0 ? pset.dx_use[TEX_BACKDROP] / pset.dx_tot[TEX_BACKDROP] : 1;
    const float t = pset.dy_tot[TEX_BACKDROP] > 0 ? pset.dy_use[TEX_BACKDROP] / pset.dy_tot[TEX_BACKDROP] : 1;
    OGL_2dquad(TEX_BACKDROP, 61, 0.5f, 0, y1, 0, 0, 0, y2, 0, t, 1024, y2, s, t, 1024, y1, s, 0, 1,
               ATEST_OFF, BLEND_ON);
  }
  OGL_scissors_end();
  // The model keeps to its own rectangle; the header, drawn after it, stays
  // clear of it as the clip above would keep it.
  plot_plane_2D(0, 0, 1024, 750);
  view_header();
}

// ---------------------------------------------------------------------------
// The window table
// ---------------------------------------------------------------------------

// Windows by code, tested in this order; a code without a row shows only
// its frame.  The windows of later groups add their rows here.
struct window_row {
  int lo, hi;
  void (*run)();
};

static const window_row windows[] = {
    {PLN_WIN_GENERAL, PLN_WIN_GENERAL, pln_window_general},
    {PLN_WIN_ENGINE_SPECS, PLN_WIN_ENGINE_SPECS, pln_window_engine_specs},
    {PLN_WIN_ENGINES, PLN_WIN_ENGINES, pln_window_engines},
    {PLN_WIN_SYSTEMS, PLN_WIN_SYSTEMS, pln_window_systems},
    {PLN_WIN_WEIGHT, PLN_WIN_WEIGHT, pln_window_weight},
    {PLN_WIN_SURFACE_FIRST, PLN_WIN_SURFACE_LAST, pln_window_surface},
    {PLN_WIN_CONTROLS, PLN_WIN_CONTROLS, pln_window_controls},
    {PLN_WIN_GEAR, PLN_WIN_GEAR, pln_window_gear},
    {PLN_WIN_GEAR_DOORS, PLN_WIN_GEAR_DOORS, pln_window_gear_doors},
    {PLN_WIN_PROP_FOILS, PLN_WIN_WING_FOILS, pln_window_airfoils},
    {PLN_WIN_SPECIAL, PLN_WIN_SPECIAL, pln_window_special},
    {PLN_WIN_VECTORS, PLN_WIN_VECTORS, pln_window_vectors},
    {PLN_WIN_STABILITY, PLN_WIN_STABILITY, pln_window_stability},
    // The body windows in either mode, the hard-points and the weapon design.
    {PLN_WIN_BODY_FIRST, PLN_WIN_BODY_LAST, pln_window_body},
    {PLN_WIN_HARDPOINT_FIRST, PLN_WIN_HARDPOINT_LAST, pln_window_hardpoint},
    {PLN_WIN_WEAPON, PLN_WIN_WEAPON, pln_window_weapon},
    {PLN_WIN_WEAPON_THRUST, PLN_WIN_WEAPON_THRUST, pln_window_weapon_thrust},
    {PLN_WIN_WEAPON_GUIDANCE, PLN_WIN_WEAPON_GUIDANCE, pln_window_weapon_guidance},
    {PLN_WIN_WEAPON_BODY, PLN_WIN_WEAPON_BODY, pln_window_body},
    {PLN_WIN_PANEL, PLN_WIN_PANEL, pln_window_panel},
    {PLN_WIN_RANGES, PLN_WIN_RANGES, pln_window_ranges},
    {PLN_WIN_READOUTS, PLN_WIN_READOUTS, pln_window_readouts},
};

static bool weapon_window(int w) { return w >= 600 && w <= 603; }

void pln_update()
{
  const int w = mnw.top_win;
  if (w >= 996 && w <= 999) return;

  // 1. Any click in a window marks what the window edits as changed.
  if (mnw.mouse_clicked && w != 0) {
    if (weapon_window(w)) pset.wpn_mod = 1;
    else pset.acf_mod = 1;
  }

  // 2. The whole-window frame.
  if (w != 0 && w != PLN_WIN_PANEL) BTN_frame2(1, 0, 0, mnw.win_dx, mnw.win_dy, mnw.wind_name);

  // 3. The window itself; only window 200 keeps a text field's keyboard.
  pln_frame_over = 0;
  for (const window_row& r : windows)
    if (w >= r.lo && w <= r.hi) {
      r.run();
      break;
    }
  if (mnw.top_win != PLN_WIN_GENERAL) pwin.text_edit = -1;
  // A window that reopened itself in another mode ends the frame here.
  if (pln_frame_over) {
    pln_frame_over = 0;
    return;
  }

  // 4. Derived data: every part at its design sweep and dihedral.
  for (int i = 0; i < ACF_PARTS; i++) {
    if (!have_this_part(0, i, 4)) continue;
    pln[0].sweepnow[i] = pln[0].sweep1[i];
    pln[0].dihednow[i] = pln[0].dihed1[i];
  }
  update_plane_specs();
  load_plane_geo(0, 0, 0, 0);

  // 5. The aircraft itself when no window is open.
  if (mnw.top_win == 0) aircraft_view();
}
