// PLN_PROCS_panel.cpp -- the instrument panel of the aircraft being edited:
// the built-in default panels, the panel editor window (the panel picture
// with its instruments to pick, drag and delete, and the floating palette
// with the bitmap browser, the selected slot's fields and the panel
// commands), and the two windows that override the scaling of round
// instruments and digital read-outs.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_BITMAP.h"
#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "PLN_PROCS_panel.h"
#include "P_UPDATE.h"
#include "platform.h"

// ---------------------------------------------------------------------------
// Default panels
// ---------------------------------------------------------------------------

int pln_default_layout(int cockpit_type, int engine_type)
{
  if (cockpit_type == 2) return engine_type == 6 ? 1 : 0;   // rocket power: panel B
  if (cockpit_type == 4) return 2;
  if (cockpit_type == 1) return 3;
  if (engine_type == 2) return 4;
  return 5;
}

void set_default_instruments()
{
  acft_struct& a = pln[0];
  for (int i = 0; i < ACF_PANEL_SLOTS; i++) {
    a.ins_type[i] = -1;
    a.ins_size[i] = 1.0f;
  }
  const panel_layout& l = kPanelLayouts[pln_default_layout(a.cockpit_type, a.en_type[0])];
  for (int i = 0; i < l.count && i < ACF_PANEL_SLOTS; i++) {
    a.ins_type[i] = l.entries[i].type;
    a.ins_x[i] = l.entries[i].x;
    a.ins_y[i] = l.entries[i].y;
    a.ins_size[i] = l.entries[i].size;
  }
}

// ---------------------------------------------------------------------------
// Paths of the bitmap browser
// ---------------------------------------------------------------------------

namespace {

constexpr int C = PLN_FIELD_COLOUR;

// Separators of every kind become the platform's; the path stays within
// its KL_STR buffer.
void to_native(char* path)
{
  for (char* p = path; *p; p++)
    if (*p == ':' || *p == '\\') *p = '/';
}

std::string native(const char* path)
{
  std::string s = path;
  for (char& c : s)
    if (c == ':' || c == '\\') c = '/';
  return s;
}

bool same_path(const std::string& a, const std::string& b)
{
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i])) return false;
  return true;
}

bool ends_in_bmp(const char* s)
{
  const size_t n = strlen(s);
  return n >= 4 && s[n - 4] == '.' && tolower((unsigned char)s[n - 3]) == 'b' &&
         tolower((unsigned char)s[n - 2]) == 'm' && tolower((unsigned char)s[n - 1]) == 'p';
}

// The instrument type whose bitmap a listed file is: its path less the
// bitmap folder, compared without regard to case; the last type that
// matches, 0 when none does.
int type_of_file(const char* path)
{
  const std::string p = native(path), root = native(bmp_path);
  if (p.size() < root.size() || !same_path(p.substr(0, root.size()), root)) return 0;
  const std::string rel = p.substr(root.size());
  int type = 0;
  for (int t = 0; t < INS_TYPES; t++)
    if (same_path(native(ins_path[t]), rel)) type = t;
  return type;
}

void set_path(char* out, const std::string& s) { snprintf(out, KL_STR, "%s", s.c_str()); }

}  // namespace

void pln_panel_folder_up()
{
  to_native(pwin.ins_wrk_path);
  const int root = (int)strlen(pwin.ins_ref_path);
  // From the character before the trailing separator back to the previous
  // separator; the root's own trailing separator is the last place to cut.
  for (int i = (int)strlen(pwin.ins_wrk_path) - 2; i >= root - 1 && i >= 0; i--)
    if (pwin.ins_wrk_path[i] == '/') {
      pwin.ins_wrk_path[i + 1] = 0;
      return;
    }
}

// ---------------------------------------------------------------------------
// Panel import
// ---------------------------------------------------------------------------

int pln_panel_import(const char* path)
{
  char p[KL_STR];
  snprintf(p, sizeof p, "%s", path ? path : "");
  // The read goes into slot 1 only: a file that does not read leaves the
  // aircraft being edited, its name and its path as they were.
  if (!p[0] || !read_acf_struct(1, p)) return 0;
  acft_struct &to = pln[0], &from = pln[1];
  to.HUD_type = from.HUD_type;
  to.asi_kts = from.asi_kts;
  to.cockpit_type = from.cockpit_type;
  to.yawstringx = from.yawstringx;
  to.yawstringy = from.yawstringy;
  to.HUD_cntrx = from.HUD_cntrx;
  to.HUD_cntry = from.HUD_cntry;
  to.HUD_delx = from.HUD_delx;
  to.HUD_dely = from.HUD_dely;
  memcpy(to.ins_type, from.ins_type, sizeof to.ins_type);
  memcpy(to.ins_size, from.ins_size, sizeof to.ins_size);
  memcpy(to.ins_x, from.ins_x, sizeof to.ins_x);
  memcpy(to.ins_y, from.ins_y, sizeof to.ins_y);
  memcpy(to.ins_delx, from.ins_delx, sizeof to.ins_delx);
  memcpy(to.ins_dely, from.ins_dely, sizeof to.ins_dely);
  return 1;
}

// ---------------------------------------------------------------------------
// Window 201: the panel editor
// ---------------------------------------------------------------------------

namespace {

const char* const kHelpSize =
    "This is the size of the instrument compared to the default size of 1. NOT ALL INSTRUMENTS CAN HAVE THEIR SIZE "
    "CONTROLLED, THOUGH.";
const char* const kHelpX = "This is the x-location of the instrument on the panel in pixels, measured from the left.";
const char* const kHelpY =
    "This is the y-location of the instrument on the panel in pixels, measured from the bottom.";

float used_w(int t) { return pset.dx_use[TEX_INSTRUMENT + t]; }
float used_h(int t) { return pset.dy_use[TEX_INSTRUMENT + t]; }

bool valid_type(int t) { return t >= 0 && t < INS_TYPES; }

void draw_instrument(int t, float cx, float cy, float size, int colour)
{
  if (used_w(t) <= 0 || used_h(t) <= 0) return;   // no bitmap loaded for it
  const int tex = TEX_INSTRUMENT + t;
  const float hw = used_w(t) * size / 2, hh = used_h(t) * size / 2;
  const float s = pset.dx_tot[tex] > 0 ? used_w(t) / pset.dx_tot[tex] : 1;
  const float r = pset.dy_tot[tex] > 0 ? used_h(t) / pset.dy_tot[tex] : 1;
  OGL_2dquad(tex, colour, 1.0f, cx - hw, cy - hh, 0, 0, cx - hw, cy + hh, 0, r, cx + hw, cy + hh, s, r, cx + hw,
             cy - hh, s, 0, 1, ATEST_ON, BLEND_ON);
}

// The palette's file list: the entries of ins_wrk_path, bitmaps shown
// without their extension.
struct file_list {
  char names[DIALOG_ENTRIES][LIST_NAME_LEN];
  char kinds[DIALOG_ENTRIES][LIST_KIND_LEN];
  int count;
};
file_list g_list;

void list_folder()
{
  char keep[KL_STR];
  snprintf(keep, sizeof keep, "%s", wrk_path);
  snprintf(wrk_path, KL_STR, "%s", pwin.ins_wrk_path);
  g_list.count = GetDirItems(0);
  snprintf(wrk_path, KL_STR, "%s", keep);
  for (int i = 0; i < g_list.count; i++) {
    if (!g_is_folder[i] && ends_in_bmp(g_path[i])) {
      g_path[i][strlen(g_path[i]) - 4] = 0;
      const size_t n = strlen(g_file[i]);
      if (ends_in_bmp(g_file[i])) g_file[i][n - 4] = 0;
    }
    memcpy(g_list.names[i], g_file[i], LIST_NAME_LEN);
    memcpy(g_list.kinds[i], g_id[i], LIST_KIND_LEN);
  }
}

// The palette shows the folder of the picked instrument's bitmap with the
// bitmap highlighted.
void palette_follows(int type)
{
  const std::string file = native((std::string(bmp_path) + ins_path[type]).c_str());
  const size_t cut = file.rfind('/');
  if (cut == std::string::npos) return;
  set_path(pwin.ins_wrk_path, file.substr(0, cut + 1));
  list_folder();
  for (int i = 0; i < g_list.count; i++)
    if (same_path(native(g_path[i]), file)) pwin.ins_ind_loc = i;
}

}  // namespace

void pln_window_panel()
{
  acft_struct& a = pln[0];
  float& ix = pset.interface_x;
  float& iy = pset.interface_y;
  pset.ins_sel = intlim(pset.ins_sel, 0, ACF_PANEL_SLOTS - 1);
  if (!valid_type(pwin.ins_ind_glo)) pwin.ins_ind_glo = 0;

  // 1. The roots of the bitmap browser.
  const std::string root = native((std::string(app_path) + "resources:bitmaps:cockpit:").c_str());
  if (!pwin.ins_ref_path[0]) set_path(pwin.ins_ref_path, root);
  if (!pwin.ins_wrk_path[0]) set_path(pwin.ins_wrk_path, root);

  // 2. A click on the preview takes a new instrument of its type, in the
  // lowest empty slot or, with none empty, in place of the selected one.
  const float px = ix + pwin.sel_ins_x, py = iy + pwin.sel_ins_y;
  const float pw = used_w(pwin.ins_ind_glo) / 2, ph = used_h(pwin.ins_ind_glo) / 2;
  if (mnw.mouse_clicked && !pwin.sel_dragging && !pwin.int_dragging && mnw.mx >= px - pw && mnw.mx <= px + pw &&
      mnw.my >= py - ph && mnw.my <= py + ph) {
    int target = pset.ins_sel;
    for (int i = ACF_PANEL_SLOTS - 1; i >= 0; i--)
      if (a.ins_type[i] == -1) target = i;
    pset.ins_sel = target;
    a.ins_type[target] = pwin.ins_ind_glo;
    a.ins_size[target] = 1;
    a.ins_x[target] = mnw.mx;
    a.ins_y[target] = mnw.my;
    pwin.sel_osx = pwin.sel_osy = 0;
    pwin.sel_dragging = 1;
  }

  // 3, 4. Dragging the palette and the selected instrument.
  if (pwin.int_dragging && mnw.now_dragging) {
    ix = mnw.mx - (float)pwin.sel_osx;
    iy = mnw.my - (float)pwin.sel_osy;
  }
  if (pwin.sel_dragging && mnw.delay_dragging) {
    a.ins_x[pset.ins_sel] = mnw.mx - (float)pwin.sel_osx;
    a.ins_y[pset.ins_sel] = mnw.my - (float)pwin.sel_osy;
  }
  if (!mnw.now_dragging) pwin.int_dragging = pwin.sel_dragging = 0;

  // 5. The palette stays on the screen.
  ix = fltlim(ix, 165, 857);
  iy = fltlim(iy, 196, 654);

  // 6. Without the background the panel is a plain colour.
  if (!pset.show_panel) OGL_fillrect(34, 1, 0, 0, 1024, 750);

  // 7. The instruments: sizes from their bitmaps; one whose centre was left
  // off the panel when the drag ended goes; a click outside the palette
  // picks the nearest, the lowest slot on a tie.
  const bool dragging = pwin.sel_dragging || pwin.int_dragging;
  int picked = -1;
  float nearest = 9999.9f;
  const bool pick = mnw.mouse_clicked && !(mnw.mx >= ix - 165 && mnw.mx <= ix + 165 && mnw.my >= iy - 195 &&
                                           mnw.my <= iy + 115);
  for (int i = 0; i < ACF_PANEL_SLOTS; i++) {
    const int t = a.ins_type[i];
    if (!valid_type(t)) continue;   // empty, or a code no bitmap stands for
    a.ins_delx[i] = used_w(t);
    a.ins_dely[i] = used_h(t);
    if (!dragging && (a.ins_x[i] < 1 || a.ins_x[i] > 1023 || a.ins_y[i] < 1 || a.ins_y[i] > 749)) {
      a.ins_type[i] = -1;
      continue;
    }
    if (pick) {
      const float d = hypotf(mnw.mx - a.ins_x[i], mnw.my - a.ins_y[i]);
      if (d < nearest) nearest = d, picked = i;
    }
  }
  if (picked >= 0) {
    pset.ins_sel = picked;
    pwin.ins_ind_glo = a.ins_type[picked];
    pwin.sel_osx = (int)(mnw.mx - a.ins_x[picked]);
    pwin.sel_osy = (int)(mnw.my - a.ins_y[picked]);
    pwin.sel_dragging = 1;
  }
  for (int i = 0; i < ACF_PANEL_SLOTS; i++)
    if (valid_type(a.ins_type[i]))
      draw_instrument(a.ins_type[i], a.ins_x[i], a.ins_y[i], a.ins_size[i], i == pset.ins_sel ? 56 : 0);

  // 8. The palette shows the picked instrument's bitmap.
  if (picked >= 0) palette_follows(a.ins_type[picked]);

  // 9. The click that took an instrument works no palette control.
  const int keep_click = mnw.mouse_clicked, keep_now = mnw.now_dragging, keep_delay = mnw.delay_dragging;
  if (pwin.sel_dragging) mnw.mouse_clicked = mnw.now_dragging = mnw.delay_dragging = 0;

  // 10. The palette.
  const int s = pset.ins_sel;
  OGL_grayrect(ix - 280 - used_w(pwin.ins_ind_glo) / 2, iy - 200, ix + 171, iy + 119, 0.7f);
  BTN_float_range(C, ix - 125, iy + 90, &a.ins_size[s], 3, 2, 0.25f, 4, pln_text(34), kHelpSize);
  BTN_float(C, ix - 60, iy + 90, &a.ins_x[s], 4, 0, 0, pln_text(35), kHelpX);
  BTN_float(C, ix, iy + 90, &a.ins_y[s], 4, 0, 0, pln_text(36), kHelpY);

  list_folder();
  if (g_list.count > 0) {
    pwin.ins_ind_loc = intlim(pwin.ins_ind_loc, 0, g_list.count - 1);
    const int chose = BTN_big_name_list(ix - 148, iy - 65, g_list.names, g_list.kinds, &pwin.ins_ind_loc, 0,
                                        g_list.count - 1, PLN_WIN_PANEL, g_cs_input, &pwin.entry_field);
    const int k = pwin.ins_ind_loc;
    if (g_is_folder[k]) {
      if (chose) {
        const std::string next = std::string(pwin.ins_wrk_path) + g_file[k] + "/";
        if (next.size() < KL_STR) {
          set_path(pwin.ins_wrk_path, next);
          pwin.ins_ind_loc = 0;
        }
      }
    } else {
      pwin.ins_ind_glo = type_of_file(g_path[k]);
    }
  }

  // The palette's row of buttons, side by side within its width.
  if (BTN_bool_action(ix - 110, iy + 53, 0, 1, pln_text(289))) set_default_instruments();
  if (BTN_bool_action(ix - 45, iy + 53, 0, 1, pln_text(320))) {
    if (MACIBM_opensave(998, 3, pset.plane_name[1], pset.plane_path[1]) && pln_panel_import(pset.plane_path[1]))
      MACIBM_startwind(PLN_WIN_PANEL, "from APPLICATION_handlemenu");
  }
  if (BTN_bool_action(ix + 15, iy + 53, 0, 1, pln_text(290))) MACIBM_startwind(0, "from Close Instrument Window");
  if (BTN_bool_action(ix + 95, iy + 53, pset.show_panel, 1, pln_text(291))) pset.show_panel = !pset.show_panel;
  if (BTN_bool_action(ix + 54, iy - 181, 0, 0, pln_text(323))) pln_panel_folder_up();
  if (BTN_bool_action(ix - 66, iy - 181, pwin.int_dragging, 0, pln_text(292))) {
    pwin.sel_osx = -65;
    pwin.sel_osy = -182;
    pwin.int_dragging = 1;
  }

  draw_instrument(pwin.ins_ind_glo, px, py, 1, 0);

  // 11. The flags back as the framework set them.
  if (pwin.sel_dragging) {
    mnw.mouse_clicked = keep_click;
    mnw.now_dragging = keep_now;
    mnw.delay_dragging = keep_delay;
  }
}

// ---------------------------------------------------------------------------
// Windows 203 and 204: round-instrument ranges and digital read-outs
// ---------------------------------------------------------------------------

namespace {

const char* const kHelpUse =
    "Manually set limits for this instrument. Don't want to? OK. Let Aerovant assign good defaults. IMPORTANT: THE ASI "
    "AND VVI SETTINGS ONLY APPLY TO THE ADAPTIVE ASI AND VVI INSTRUMENTS, NOT ALL THE ASI AND VVI INSTRUMENTS.";
const char* const kHelpLoVal = "This is the lowest value we can display.";
const char* const kHelpHiVal = "This is the highest value we can display.";
const char* const kAngleWrap =
    " You can wrap from 0 to 720 for 2 rotations, or 0 to NEGATIVE 360 to go backwards once, for example! Enter any "
    "angles you like, even negative ones, and even values well greater than 360. Zero is obviously the top of the "
    "instrument.";
const std::string kHelpLoAng = std::string("This is the angle of the lowest value we can display.") + kAngleWrap;
const std::string kHelpHiAng = std::string("This is the angle of the highest value we can display.") + kAngleWrap;
const char* const kHelpMirror = "Mirror the indication left/right on multi-engine planes.";
const char* const kHelpLabel = "Label the indicator. Some indicators have no labels.";
const char* const kHelpOffset =
    "This is the offset of the number from default. (For example, 32 to go from a default reading of 0.0->1.0 to "
    "degrees Fahrenheit).";
const char* const kHelpScale =
    "This is the scale of the number from default. (For example, 180 to go from a default reading of 0.0->1.0 to "
    "degrees Fahrenheit).";
const char* const kHelpDigits = "This is how many digits the read-out shows, from 1 to 6.";
const char* const kHelpDecimals = "This is how many of those digits come after the decimal point, from 0 to 6.";

// Both windows: two columns of twelve rows inside their frames; the rest of
// a row only while its box is ticked, so an unticked row keeps its values.
template <typename Row>
void two_columns(int32_t* use, Row row)
{
  BTN_frame2(2, 26, 36, 479, mnw.win_dy - 89, "");
  BTN_frame2(2, 515, 36, 479, mnw.win_dy - 89, pln_text(557));
  for (int r = 0; r < PLN_CUSTOM_ROWS; r++) {
    const float x = 70.0f + 500 * (r / 12), y = 645.0f - 50 * (r % 12);
    BTN_boolean(x, y, &use[r], pln_text(558 + r), kHelpUse);
    if (use[r]) row(r, x, y);
  }
}

}  // namespace

int pln_range_decimals(int row)
{
  switch (row) {
    case 1: return 3;
    case 7: return 1;
    case 8: case 22: return 2;
    default: return 0;
  }
}

void pln_window_ranges()
{
  acft_struct& a = pln[0];
  two_columns(a.cus_rnd_use, [&](int r, float x, float y) {
    const int d = pln_range_decimals(r);
    BTN_float(C, x + 55, y, &a.cus_rnd_lo_val[r], 6, d, 1, "value", kHelpLoVal);
    BTN_float(C, x + 135, y, &a.cus_rnd_hi_val[r], 6, d, 1, "", kHelpHiVal);
    BTN_float(C, x + 250, y, &a.cus_rnd_lo_ang[r], 4, 0, 1, "angle", kHelpLoAng.c_str());
    BTN_float(C, x + 310, y, &a.cus_rnd_hi_ang[r], 4, 0, 1, "", kHelpHiAng.c_str());
    BTN_boolean(x + 370, y + 10, &a.cus_rnd_mirror[r], pln_text(551), kHelpMirror);
    BTN_boolean(x + 370, y - 10, &a.cus_rnd_label[r], pln_text(552), kHelpLabel);
  });
}

void pln_window_readouts()
{
  acft_struct& a = pln[0];
  two_columns(a.cus_dig_use, [&](int r, float x, float y) {
    BTN_float(C, x + 70, y, &a.cus_dig_offset[r], 6, 3, 1, pln_text(553), kHelpOffset);
    BTN_float(C, x + 190, y, &a.cus_dig_scale[r], 6, 3, 1, pln_text(554), kHelpScale);
    BTN_int_range(C, x + 320, y, &a.cus_dig_dig[r], 1, 1, 6, pln_text(555), kHelpDigits);
    BTN_int_range(C, x + 345, y, &a.cus_dig_dec[r], 1, 0, 6, pln_text(556), kHelpDecimals);
  });
}
