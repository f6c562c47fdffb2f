// Kl_MNW_menus.cpp -- the menu bar and its menus: the menu file, layout,
// drawing and the mouse handling of menus and screen close boxes.
#include <GL/gl.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

#include "INLINE.h"
#include "KL_BTN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_block.h"
#include "Kl_MNW.h"

static bool inf_at_end() { return inf[inf_slot()].eof(); }

static const float BAR_LEFT = 12, BAR_GAP = 12; // first title's left edge; gap between titles
static float m_x1, m_y1, m_x2, m_y2;       // box of the open menu's items

static bool companion() { return MACIBM_program != PROG_AEROVANT; }
static bool korean() { return mnw.lang == 5; }

// Width of the program's screen space in which the menus lie.
static const float menu_screen_w = 1024;

// Copies a menu text into its 40-byte slot; the callers have checked its length.
static void put_menu_text(char* slot, const char* text)
{
  snprintf(slot, MENU_TXT, "%s", text);
}

static void clear_menus()
{
  for (int m = 0; m < MENU_MAX; m++) {
    mnw.menu_name[m][0] = 0;
    mnw.menu_prnt[m] = -1;
    mnw.menux1[m] = mnw.menuy1[m] = mnw.menux2[m] = mnw.menuy2[m] = -9999;
    // The item tables are mostly slots no menu uses, zero from the start.
    for (int i = 0; i < ITEM_MAX; i++) {
      set_if_other(mnw.item_name[m][i][0], '\0');
      set_if_other(mnw.item_code[m][i], 0);
      set_if_other(mnw.is_korean[m][i], 0);
      mnw.itemx1[m][i] = mnw.itemy1[m][i] = mnw.itemx2[m][i] = mnw.itemy2[m][i] = -9999;
    }
  }
  mnw.menu_up = -1;
}

// The left edge of a new top-level title: menu 0 starts the bar, any other
// follows the rightmost title still on the bar, so that a menu taken away
// and made again (a plugin reload) takes its old place, not one further on.
static float next_title_x(int menu)
{
  if (menu == 0) return BAR_LEFT;
  float x = BAR_LEFT;
  for (int m = 0; m < MENU_MAX; m++)
    if (m != menu && mnw.menu_name[m][0] && mnw.menu_prnt[m] == -1)
      x = fltmax2(x, mnw.menux2[m] + BAR_GAP);
  return x;
}

void MACIBM_create_menu(int menu, int parent_code, const char* title)
{
  int n = (int)strlen(title);
  if (korean()) n /= 2;   // two bytes per glyph
  if (menu < 0 || menu >= MENU_MAX) {
    MACIBM_alert(0, "Menu index out of range in create_menu!", "", "", title, 16);
    return;
  }
  if (n >= MENU_TXT && !companion()) {
    MACIBM_alert(0, "menu name too long in MACIBM_create_menu!", "", "", title, 16);
    return;
  }
  put_menu_text(mnw.menu_name[menu], title);
  if (parent_code == 0) {
    mnw.menu_prnt[menu] = -1;
    const float w = korean() ? 14.0f : 7.0f, x = next_title_x(menu);
    mnw.menux1[menu] = x;
    mnw.menux2[menu] = x + n * w;
    mnw.menuy1[menu] = mnw.yoff + 750;
    mnw.menuy2[menu] = mnw.yoff + 768;
  } else {
    int p = parent_code / 100, k = parent_code % 100;
    if (p < 0 || p >= MENU_MAX || k < 0 || k >= ITEM_MAX) {
      MACIBM_alert(0, "Menu index out of range in create_menu!", "", "", title, 16);
      return;
    }
    mnw.menu_prnt[menu] = p;
    mnw.menux1[menu] = mnw.itemx1[p][k];
    mnw.menuy1[menu] = mnw.itemy1[p][k];
    mnw.menux2[menu] = mnw.itemx2[p][k];
    mnw.menuy2[menu] = mnw.itemy2[p][k];
  }
}

// The box around a menu's items with a text; false when it has none.
static bool items_box(int m, float* x1, float* y1, float* x2, float* y2)
{
  *x1 = *y1 = 999;
  *x2 = *y2 = 0;
  bool any = false;
  for (int j = 0; j < ITEM_MAX; j++) {
    if (!mnw.item_name[m][j][0]) continue;
    any = true;
    *x1 = fltmin2(*x1, mnw.itemx1[m][j]);
    *y1 = fltmin2(*y1, mnw.itemy1[m][j]);
    *x2 = fltmax2(*x2, mnw.itemx2[m][j]);
    *y2 = fltmax2(*y2, mnw.itemy2[m][j]);
  }
  if (!any) *x1 = *y1 = *x2 = *y2 = 0;
  return any;
}

// A submenu's rows start level with the item it hangs from; its columns sit
// just right of its parent's box, or just left of it where the right side
// has no room in the window, so the parent stays in sight beside it.
static void place_beside_parent(int menu)
{
  const int p = mnw.menu_prnt[menu];
  if (p < 0 || p >= MENU_MAX) return;
  float px1, py1, px2, py2, x1, y1, x2, y2;
  if (!items_box(p, &px1, &py1, &px2, &py2) || !items_box(menu, &x1, &y1, &x2, &y2)) return;
  const float w = x2 - x1;
  float to = px2;
  if (to + w > menu_screen_w) to = px1 - w;
  if (to < 0) to = fltmax2(0.0f, menu_screen_w - w);
  const float dx = to - x1;
  for (int j = 0; j < ITEM_MAX; j++) {
    if (!mnw.item_name[menu][j][0]) continue;
    mnw.itemx1[menu][j] += dx;
    mnw.itemx2[menu][j] += dx;
  }
}

// Lays every item of a menu out again: one column under the title, wrapping
// into further columns near the bottom of the screen.
static void layout_menu(int menu, int korean_item)
{
  const float h = korean_item ? 13.0f : 12.0f, c = korean_item ? 13.0f : 7.0f;
  float W = 0;
  for (int j = 0; j < ITEM_MAX; j++)
    if (mnw.item_name[menu][j][0]) W = fltmax2(W, (float)strlen(mnw.item_name[menu][j]) * c + 35);
  const float floor_y = (menu < 20) ? 45.0f : 15.0f;
  bool first = true;
  float px1 = 0, py1 = 0, x0_y1 = 0, x0_y2 = 0;
  for (int j = 0; j < ITEM_MAX; j++) {
    const char* t = mnw.item_name[menu][j];
    if (!t[0]) continue;
    float hj = !strcmp(t, "-") ? 2.0f : !strcmp(t, "=") ? 0.0f : h;
    float x1, x2, y1, y2;
    if (first) {
      if (mnw.menu_prnt[menu] == -1) {
        y1 = mnw.menuy1[menu] - hj;
        y2 = mnw.menuy1[menu];
      } else {
        y1 = mnw.menuy1[menu];
        y2 = mnw.menuy2[menu];
      }
      x1 = mnw.menux1[menu];
      x2 = mnw.menux1[menu] + W;
      x0_y1 = y1;
      x0_y2 = y2;
      first = false;
    } else {
      y1 = py1 - hj;
      y2 = py1;
      x1 = px1;
      x2 = x1 + W;
    }
    // Too near the bottom of the screen: a new column, level with the first
    // item.  The first item itself obeys this too (a submenu hanging from a
    // low item starts one column to the right).
    if (y2 < floor_y) {
      x1 += W;
      x2 += W;
      y1 = x0_y1;
      y2 = x0_y2;
    }
    mnw.itemx1[menu][j] = x1;
    mnw.itemx2[menu][j] = x2;
    mnw.itemy1[menu][j] = y1;
    mnw.itemy2[menu][j] = y2;
    px1 = x1;
    py1 = y1;
  }
  if (mnw.menu_prnt[menu] >= 0) place_beside_parent(menu);
}

void MACIBM_append_menu(int menu, int item, int code, const char* text, int plain)
{
  if (menu < 0 || menu >= MENU_MAX) {
    MACIBM_alert(0, "Menu index out of range in append_menu!", "", "", text, 16);
    return;
  }
  if (item < 0 || item >= ITEM_MAX) {
    MACIBM_alert(0, "Item index out of range in append_menu!", "", "", text, 16);
    return;
  }
  if ((int)strlen(text) >= MENU_TXT) {
    MACIBM_alert(0, "Menu name too long in append_menu!", "", "", text, 16);
    return;
  }
  put_menu_text(mnw.item_name[menu][item], text);
  mnw.item_code[menu][item] = code;
  mnw.is_korean[menu][item] = (korean() && plain == 0) ? 1 : 0;
  layout_menu(menu, mnw.is_korean[menu][item]);
}

static const char* const lang_folder[6] = {"english:", "french:", "german:",
                                           "italian:", "spanish:", "korean:"};

const char* MACIBM_lang_folder()
{
  return lang_folder[intlim(mnw.lang, 0, 5)];
}

// Splits "word rest" at the first blank; the rest starts after the blanks.
static void split_line(const char* line, char* word, size_t word_cap, const char** rest)
{
  size_t n = strcspn(line, " \t");
  size_t w = n < word_cap - 1 ? n : word_cap - 1;
  memcpy(word, line, w);
  word[w] = 0;
  const char* r = line + n;
  while (*r == ' ' || *r == '\t') r++;
  *rest = r;
}

static int code_of(const char* word)
{
  // Codes are plain decimal numbers, negative ones included.  A run of
  // digits past what an int holds is held at the int's end (no menu command
  // has such a code, so the item simply does nothing).
  const long long most = INT_MAX;
  long long v = 0;
  int sign = 1;
  const char* p = word;
  if (*p == '-') { sign = -1; p++; }
  for (; *p >= '0' && *p <= '9'; p++) {
    v = v * 10 + (*p - '0');
    if (v > most) v = most;
  }
  return (int)(sign * v);
}

void MACIBM_read_menus(const char* file)
{
  clear_menus();
  char path[KL_STR];
  std::string p = std::string(men_path) + MACIBM_lang_folder() + file;
  snprintf(path, sizeof path, "%s", p.c_str());
  // A file that is there but no menu file is damaged, not missing; the
  // program has no menus to stand in for it.
  const std::string native = plat_native_path(p);
  auto refuse = [&](const char* why) {
    MACIBM_alert(0, "The menu file is damaged:", native.c_str(), why, "Trash this copy and re-install Aerovant.", 16);
  };
  if (!inf_open(path, 0, 1, 0)) {
    inf_close();
    if (plat_is_file(plat_resolve_case(native))) refuse("It is no menu file of this version of the program.");
    else MACIBM_alert(0, "Cannot open file!", path, "Trash this copy and re-install Aerovant.", "", 16);
    return;
  }
  char line[KL_STR], word[KL_STR];
  // Every line is text: a control character means bytes that are not.
  auto next_line = [&] {
    strscan(line, KL_STR);
    for (const char* c = line; *c; c++)
      if (((unsigned char)*c < 0x20 && *c != '\t') || *c == 0x7f) refuse("It holds bytes that are not text.");
  };
  next_line();   // the line after the header is skipped
  for (int m = 0;; m++) {
    next_line();
    if (!line[0]) break;   // a last title without a line end still makes its menu
    if (m >= MENU_MAX) {
      refuse("It holds more menus than the program has.");
      break;
    }
    const char* title;
    split_line(line, word, sizeof word, &title);
    char text[KL_STR];
    snprintf(text, sizeof text, "%s", title);
    if (korean()) char_string_to_int_string(text);
    // A sub-menu's code names the item it hangs from: menu times 100 plus
    // item; one that names no item is damage, told with the file's name.
    const int parent = code_of(word);
    if (parent < 0 || (parent > 0 && (parent / 100 >= MENU_MAX || parent % 100 >= ITEM_MAX)))
      refuse("A menu hangs from an item that is no item of a menu.");
    else MACIBM_create_menu(m, parent, text);
    // The file ends only where a title is expected: items that run into its
    // end were cut short (an empty line closes every block).
    const char* cut = "It ends inside a menu: the file was cut short.";
    for (int i = 0;; i++) {
      next_line();
      if (!line[0]) {
        if (i > 0 && inf_at_end()) refuse(cut);
        break;
      }
      if (i >= ITEM_MAX) {
        refuse("A menu holds more items than a menu can.");
        break;
      }
      split_line(line, word, sizeof word, &title);
      int code = code_of(word);
      snprintf(text, sizeof text, "%s", title);
      if (code == 314 || code == 634 || code == 635) strcpy(text, "=");
      else if (korean() && strcmp(text, "-") && strcmp(text, "=")) char_string_to_int_string(text);
      MACIBM_append_menu(m, i, code, text, 0);
      if (inf_at_end()) refuse(cut);
    }
    if (inf_at_end()) break;
  }
  // A program's own menus always hold its Quit: a file cut at the end of a
  // menu, or one that lost it otherwise, would leave no way to quit.
  static const struct { const char* file; int quit; } kQuit[] = {
      {"Aerovant.txt", 108}, {"Airwright.txt", 105}, {"Terrasmith.txt", 104},
      {"Wingshaper.txt", 107}, {"Wxdesk.txt", 102},
  };
  for (const auto& q : kQuit) {
    if (strcasecmp(file, q.file) != 0) continue;
    bool found = false;
    for (int m = 0; m < MENU_MAX && !found; m++)
      for (int i = 0; i < ITEM_MAX && !found; i++) found = mnw.item_code[m][i] == q.quit && mnw.item_name[m][i][0];
    if (!found) refuse("It holds no Quit command: the file was cut short or changed.");
  }
  inf_close();
}

// ===========================================================================
// Drawing
// ===========================================================================

static bool shown_item(int m, int j)
{
  const char* t = mnw.item_name[m][j];
  return t[0] && strcmp(t, "-") && strcmp(t, "=");
}

static bool item_enabled(int m, int j)
{
  return companion() || AVPMenuItemEnabled(m, j);
}

static bool in_item(int m, int j)
{
  return mnw.mx >= mnw.itemx1[m][j] && mnw.mx <= mnw.itemx2[m][j] &&
         mnw.my >= mnw.itemy1[m][j] && mnw.my <= mnw.itemy2[m][j] - 1;
}

// Choosing takes the item's whole rectangle (hovering leaves out its top row).
static bool in_item_rect(int m, int j)
{
  return mnw.mx >= mnw.itemx1[m][j] && mnw.mx <= mnw.itemx2[m][j] &&
         mnw.my >= mnw.itemy1[m][j] && mnw.my <= mnw.itemy2[m][j];
}

static bool in_title(int m)
{
  return mnw.mx >= mnw.menux1[m] && mnw.mx <= mnw.menux2[m] && mnw.my >= mnw.menuy1[m] &&
         mnw.my <= mnw.menuy2[m];
}

// The built-in tick of a menu item, -1 for none.
static int check_state(int m, int j)
{
  int state = -1;
  if (!AVPCheckMenu(m, j, &state)) return state;
  const int code = mnw.item_code[m][j];
  if (code >= 600 && code <= 623) return con.view_type == code;
  switch (code) {
    case 628: return set.transpanel != 0;
    case 629: return flt[0].smoking != 0;
    case 630: return set.replay_mode != 0;
    case 631: return set.show_path != 0;
    case 216: return mnw.planet == 0;
    case 217: return mnw.planet == 1;
    case 713: return msc.show_text_disp != 0;
    case 716: return msc.show_checklist != 0;
    case 718: return msc.ai_flys != 0;
    case 719: return msc.ai_views != 0;
    case 635: return con.track_wpn != 0;
    default: return -1;
  }
}

static void sprite(int colour, float x1, float y1, float x2, float y2, float s1, float s2, float t1,
                   float t2)
{
  OGL_2dquad(300, colour, 1.0f, x1, y1, s1, t1, x1, y2, s1, t2, x2, y2, s2, t2, x2, y1, s2, t1, 1,
             6, 8);
}

// The menus draw over whatever the frame drew before them and leave the GL
// state as they found it.  The bar and the box switch depth writes off, and
// with the depth mask off the next frame's scene could not clear its depth
// buffer, so the aircraft would fail the depth test against its own last
// frame; and with the material following the colour, the menu colours
// would become the material the aircraft is lit with.  The texture caches
// follow the bindings the state comes back to.
namespace {
struct kept_gl_state {
  int tex[5];
  int units;
  kept_gl_state() : units(num_texes)
  {
    for (int i = 0; i < 5; i++) tex[i] = o_tex[i];
    glPushAttrib(GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT |
                 GL_DEPTH_BUFFER_BIT | GL_TEXTURE_BIT);
    // Restoring the material afterwards would not do: one that follows the
    // colour is not set back.  So the menu colours never reach it.
    glDisable(GL_COLOR_MATERIAL);
  }
  ~kept_gl_state()
  {
    glPopAttrib();
    for (int i = 0; i < 5; i++) o_tex[i] = tex[i];
    num_texes = units;
  }
  kept_gl_state(const kept_gl_state&) = delete;
  kept_gl_state& operator=(const kept_gl_state&) = delete;
};
}  // namespace

// The submenu of menu m that is open or holds the open one, -1 for none.
static int open_child(int m)
{
  // A parent chain is at most MENU_MAX long, whatever the records hold.
  for (int k = mnw.menu_up, n = 0; k >= 0 && k < MENU_MAX && n < MENU_MAX; k = mnw.menu_prnt[k], n++)
    if (mnw.menu_prnt[k] == m) return k;
  return -1;
}

// The item of menu m that the open submenu c hangs from, -1 for none.
static int item_of_child(int m, int c)
{
  if (c < 0) return -1;
  for (int j = 0; j < ITEM_MAX; j++)
    if (shown_item(m, j) && mnw.itemx1[m][j] == mnw.menux1[c] && mnw.itemy1[m][j] == mnw.menuy1[c] &&
        mnw.itemx2[m][j] == mnw.menux2[c] && mnw.itemy2[m][j] == mnw.menuy2[c])
      return j;
  return -1;
}

// One menu's box with its items; the item under the mouse, or else the one
// whose submenu is open, is lit.
static void draw_menu_box(int m)
{
  float b_x1, b_y1, b_x2, b_y2;
  items_box(m, &b_x1, &b_y1, &b_x2, &b_y2);
  int hovered = -1;
  for (int j = 0; j < ITEM_MAX; j++)
    if (shown_item(m, j) && item_enabled(m, j) && in_item(m, j)) hovered = j;
  if (hovered < 0) hovered = item_of_child(m, open_child(m));

  OGL_fillrect(38, 1, b_x1, b_y1, b_x2 - b_x1, b_y2 - b_y1);
  if (hovered >= 0)
    OGL_fillrect(36, 1, mnw.itemx1[m][hovered], mnw.itemy1[m][hovered],
                 mnw.itemx2[m][hovered] - mnw.itemx1[m][hovered],
                 mnw.itemy2[m][hovered] - mnw.itemy1[m][hovered]);
  OGL_line(37, 1, b_x1, b_y1, b_x1, b_y2);
  OGL_line(37, 1, b_x1, b_y2, b_x2, b_y2);
  OGL_line(39, 1, b_x2, b_y1, b_x2, b_y2);
  OGL_line(39, 1, b_x1, b_y1 - 1, b_x2, b_y1 - 1);

  int prev = -1;
  for (int j = 0; j < ITEM_MAX; j++) {
    const char* t = mnw.item_name[m][j];
    if (!t[0]) continue;
    float x1 = mnw.itemx1[m][j], x2 = mnw.itemx2[m][j], y1 = mnw.itemy1[m][j];
    if (prev >= 0 && x1 != mnw.itemx1[m][prev]) {   // a column joint
      OGL_line(39, 1, x1 - 1, b_y1, x1 - 1, b_y2);
      OGL_line(37, 1, x1, b_y1, x1, b_y2);
    }
    prev = j;
    if (!strcmp(t, "=")) continue;
    if (!strcmp(t, "-")) {
      OGL_line(39, 1, x1, y1 + 1, x2 - 1, y1 + 1);
      OGL_line(37, 1, x1, y1, x2 - 1, y1);
      continue;
    }
    const int colour = (j == hovered) ? 0 : item_enabled(m, j) ? 5 : 15;
    OGL_string(colour, x1 + 18, y1 + (mnw.is_korean[m][j] ? 3 : 2), t, 9999,
               mnw.is_korean[m][j] ? 102 : 101);
    if (companion()) continue;
    int state = check_state(m, j);
    if (state >= 0)
      sprite(0, x1 - 3, y1 - 5, x1 + 19, y1 + 17, 0.7734375f, 0.81640625f, 0.658203125f,
             0.701171875f);
    if (state == 1)
      sprite(61, x1 - 3, y1 - 5, x1 + 19, y1 + 17, 0.7734375f, 0.81640625f, 0.703125f,
             0.74609375f);
  }
  for (int k = 0; k < MENU_MAX; k++)
    if (mnw.menu_prnt[k] == m && mnw.menu_name[k][0])
      sprite(0, mnw.menux2[k] - 19, mnw.menuy1[k] - 5, mnw.menux2[k] + 3, mnw.menuy1[k] + 17,
             0.68359375f, 0.7265625f, 0.658203125f, 0.701171875f);
}

static void draw_menus()
{
  const int font = korean() ? 102 : 101;
  BTN_frame1(4, 512, mnw.yoff + 759, 1024);
  for (int m = 0; m < MENU_MAX; m++)
    if (mnw.menu_prnt[m] == -1 && mnw.menu_name[m][0])
      OGL_string(5, mnw.menux1[m], mnw.menuy1[m] + 5, mnw.menu_name[m], 9999, font);

  const int m = mnw.menu_up;
  if (m < 0 || m >= MENU_MAX) return;
  // The open submenu's parents stay open beside it, outermost first.
  int chain[MENU_MAX], n = 0;
  for (int k = m; k >= 0 && k < MENU_MAX && n < MENU_MAX; k = mnw.menu_prnt[k]) chain[n++] = k;
  while (n > 0) draw_menu_box(chain[--n]);
}

void MACIBM_draw_menus()
{
  const kept_gl_state kept;
  draw_menus();
}

// ===========================================================================
// Mouse handling
// ===========================================================================

static void open_menu(int m)
{
  mnw.menu_up = m;
  items_box(m, &m_x1, &m_y1, &m_x2, &m_y2);
}

// Whether menu m is the open menu or one of the parents it hangs from.
static bool in_open_chain(int m)
{
  for (int k = mnw.menu_up, n = 0; k >= 0 && k < MENU_MAX && n < MENU_MAX; k = mnw.menu_prnt[k], n++)
    if (k == m) return true;
  return false;
}

void MACIBM_menu_box(float* x1, float* y1, float* x2, float* y2)
{
  *x1 = m_x1;
  *y1 = m_y1;
  *x2 = m_x2;
  *y2 = m_y2;
}

void MACIBM_handleclick(int via_return)
{
  const int win = mnw.top_win;
  const bool program_screen = win != 0 && !(win >= 996 && win <= 999);
  if (program_screen) {
    bool on_box = (mnw.mx >= 5 && mnw.mx <= 25) ||
                  (mnw.mx >= mnw.win_dx - 25 && mnw.mx <= mnw.win_dx - 5);
    on_box = on_box && mnw.my >= mnw.win_dy - 20 && mnw.my <= mnw.win_dy;
    if (on_box || via_return == 1) {
      BTN_zap_boxes(1);
      OGL_sbuf();
      MACIBM_startwind(0, "MACIBM_handleclick, close the window");
    }
    return;
  }
  if (win == 0) {
    // Titles: the bar's, and the items that open submenus of the open menu
    // or of the parents shown beside it.
    for (int i = 0; i < MENU_MAX; i++) {
      if (!mnw.menu_name[i][0]) continue;
      bool candidate = mnw.menu_prnt[i] == -1 || (mnw.menu_up >= 0 && in_open_chain(mnw.menu_prnt[i]));
      if (!candidate || !in_title(i)) continue;
      if (i == mnw.menu_up) mnw.menu_up = -1;
      else open_menu(i);
      return;
    }
    for (int m = mnw.menu_up, n = 0; m >= 0 && m < MENU_MAX && n < MENU_MAX; m = mnw.menu_prnt[m], n++) {
      for (int j = 0; j < ITEM_MAX; j++) {
        if (!shown_item(m, j) || !in_item_rect(m, j)) continue;
        const int code = mnw.item_code[m][j];
        if (companion() || AVPHandleMenu(code)) APPLICATION_handlemenu(code);
        mnw.menu_up = -1;
        mnw.mouse_clicked = 0;
        mnw.now_dragging = 0;
        return;
      }
    }
  }
  mnw.menu_up = -1;
  if (win != 0 || companion()) return;
  if (!via_return && !atc.menu_up && fastfabs(mnw.mx - pln[0].HUD_cntrx) < 100 &&
      fastfabs(mnw.my - pln[0].HUD_cntry) < 100)
    mnw.mouse_is_joy = !mnw.mouse_is_joy;
  if (mnw.has_joy || mnw.eq_consoleII_fun || mnw.eq_consoleII_app || net.use_ip[6] ||
      net.use_ip[7] || net.use_ip[8] || net.use_ip[9] || net.getting_rawjoy ||
      net.getting_astab || net.getting_flightcon)
    mnw.mouse_is_joy = 0;
}
