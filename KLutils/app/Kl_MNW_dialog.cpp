// Kl_MNW_dialog.cpp -- the programs' own open and save dialogs (screens 998
// and 999), drawn with the framework's widgets.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "INLINE.h"
#include "KL_BTN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "Kl_MNW.h"

char g_file[DIALOG_ENTRIES][40];
char g_path[DIALOG_ENTRIES][KL_STR];
char g_id[DIALOG_ENTRIES][5];
char g_is_folder[DIALOG_ENTRIES];

static bool is_separator(char c) { return c == ':' || c == '\\' || c == '/'; }

// Extension each kind lists ("" all files, "/" folders only).
static const char* kind_extension(int kind)
{
  static const char* const ext[19] = {"",    "AFL", "WPN", "ACF", "",    "",    "",
                                      "FMS", "",    "TRA", "CAR", "SPA", "REG", "OBJ",
                                      "BMP", "WAV", "BMP", "/",   "/"};
  return (kind >= 0 && kind <= 18) ? ext[kind] : "";
}

int takeit(const char* name, int kind, int is_folder)
{
  if (name[0] == '.') return 0;
  if (is_folder) return 1;
  const char* ext = kind_extension(kind);
  if (!strcmp(ext, "/")) return 0;
  if (!ext[0]) return 1;
  size_t n = strlen(name);
  if (n < 3) return 0;
  for (int i = 0; i < 3; i++) {
    char c = name[n - 3 + i];
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    if (c != ext[i]) return 0;
  }
  return 1;
}

int GetDirItems(int kind)
{
  size_t n = strlen(wrk_path);
  if (n == 0 || !is_separator(wrk_path[n - 1]))
    MACIBM_alert(0, "Working path does not appear to be a directory!",
                 "This is not consistent with my labelling practices!",
                 "I need to end all paths with the directory indicator!",
                 "See the instrument-check in Airwright for example.", 16);
  std::string folder = plat_native_path(wrk_path);
  int count = 0;
  // The platform lists by name, byte-wise, folders and files together.
  for (const std::string& name : plat_list_folder(folder)) {
    if (count >= DIALOG_ENTRIES) break;
    bool is_folder = plat_is_folder(plat_resolve_case(folder) + name);
    if (!takeit(name.c_str(), kind, is_folder)) continue;
    std::string full = std::string(wrk_path) + plat_keep_native(name) + (is_folder ? ":" : "");
    if (full.size() >= KL_STR) continue;   // a path too long to hold cannot be opened
    snprintf(g_file[count], LIST_NAME_LEN, "%s", name.c_str());
    snprintf(g_path[count], KL_STR, "%s", full.c_str());
    g_is_folder[count] = is_folder ? 1 : 0;
    snprintf(g_id[count], LIST_KIND_LEN, "%s", is_folder ? "fold" : "file");
    count++;
  }
  return count;
}

static const char* kind_folder(int kind)
{
  static std::string custom;
  switch (kind) {
    case 1: return afl_path;
    case 2: return wpn_path;
    case 3: return acf_path;
    case 4: return sit_path;
    case 5: return mov_path;
    case 6: return log_path;
    case 7: return fms_path;
    case 8: return gam_path;
    case 9: return tra_path;
    case 10: return car_path;
    case 11: return spa_path;
    case 12: return reg_path;
    // The custom scenery folder that holds the tile in edit, when there is one.
    case 13:
    case 14:
      custom = std::string(mnw.custom_scene_path[0] ? mnw.custom_scene_path : cus_path) +
               (kind == 13 ? "custom objects:" : "custom terrain textures:");
      return custom.c_str();
    default: return nullptr;   // the current working folder
  }
}

// A typed save name is a plain file name: it cannot name another folder.
static bool plain_name(const char* s)
{
  if (!s[0] || !strcmp(s, ".") || !strcmp(s, "..")) return false;
  for (const char* p = s; *p; p++)
    if (is_separator(*p)) return false;
  return true;
}

static void go_up(size_t limit)
{
  size_t n = strlen(wrk_path);
  if (n < 2) return;
  size_t i = n - 2;   // past the trailing separator
  while (i > 0 && !is_separator(wrk_path[i])) i--;
  if (i + 1 < limit) return;   // never above the kind's top folder
  wrk_path[i + 1] = 0;
}

static void draw_trail()
{
  int k = 1;
  const char* p = wrk_path;
  while (*p) {
    const char* e = p;
    while (*e && !is_separator(*e)) e++;
    if (e > p) {
      std::string part(p, e - p);
      OGL_string(0, 15.0f + 10 * k, 420.0f - 10 * k, part.c_str(), 300, 106);
      k++;
    }
    p = *e ? e + 1 : e;
  }
}

// The group box that holds the dialog's list, name and buttons: 8 units in
// from the window's sides and bottom, up to the title row.
static void draw_inner_frame()
{
  BTN_frame2(2, 8, 16, mnw.win_dx - 24, mnw.win_dy - 72, "");
}

// The folder of the file at hand, when it is one the kind may show: the
// dialog opens there rather than at the kind's top folder.
static bool folder_of(const char* path, const char* top, const char* start, std::string& folder)
{
  if (!path || !path[0]) return false;
  std::string p = path;
  size_t cut = p.size();
  while (cut > 0 && !is_separator(p[cut - 1])) cut--;
  if (cut == 0) return false;
  folder = p.substr(0, cut);
  std::vector<char> f(folder.begin(), folder.end());
  f.push_back(0);
  set_dir_chars(f.data());
  folder = f.data();
  const bool below = folder.compare(0, strlen(top), top) == 0 ||
                     (start[0] && folder.compare(0, strlen(start), start) == 0);
  if (folder.size() >= KL_STR || !below) return false;
  return plat_is_folder(plat_resolve_case(plat_native_path(folder)));
}

// The entry of the list named `name`, or -1.
static int entry_named(const char* name, int count)
{
  for (int i = 0; i < count; i++)
    if (!g_is_folder[i] && !strcmp(g_file[i], name)) return i;
  return -1;
}

// The path the caller gives holds the file at hand when there is one: the
// dialog opens in its folder with it selected (open), or its name suggested
// and selected so that typing replaces it (save).  An entry opens with the
// Open button, Return or two clicks within half a second; one click selects
// it.  The dialog's own button (Open or Save) stands left of Cancel.
enum { DIALOG_ACT_X = 100, DIALOG_CANCEL_X = 230, DIALOG_BTN_Y = 52 };

int MACIBM_opensave(int mode, int kind, char* name, char* path)
{
  const int back = mnw.top_win;
  const char* start = kind_folder(kind);
  if (start) snprintf(wrk_path, KL_STR, "%s", start);
  set_dir_chars(wrk_path);
  const bool limited = start && (kind == 2 || (kind >= 4 && kind <= 14));
  std::vector<char> top(KL_STR);
  snprintf(top.data(), KL_STR, "%s", limited ? wrk_path : app_path);
  set_dir_chars(top.data());
  const size_t limit = strlen(top.data());
  // The file at hand may lie below the program folder or below the kind's
  // own folder (given elsewhere); a kind that may not leave its folder
  // stays below it.
  std::vector<char> own_top(KL_STR);
  snprintf(own_top.data(), KL_STR, "%s", start ? wrk_path : "");
  std::string here;
  if (folder_of(path, top.data(), own_top.data(), here)) snprintf(wrk_path, KL_STR, "%s", here.c_str());

  int count = GetDirItems(kind);
  int selected = count / 2;
  // The file at hand is the one selected when its folder is shown.
  char own[LIST_NAME_LEN] = "";
  if (name) snprintf(own, sizeof own, "%s", name);
  if (entry_named(own, count) >= 0) selected = entry_named(own, count);
  MACIBM_startwind(mode, "file dialog");
  snprintf(g_cs_input, KL_STR, "%s", name);
  if (plat_unattended() && plat_opt.events_file.empty()) {   // nobody to choose: taken as cancelled
    MACIBM_startwind(back, "file dialog cancelled");
    return 0;
  }

  // The suggested save name starts selected: the first key typed replaces it
  // (Backspace clears it), a click in the name field puts the caret after it.
  std::string suggested = g_cs_input;
  bool name_selected = mode == 999 && !suggested.empty();
  // Two clicks on one entry within half a second open it.
  int last_click = -1;
  float last_click_time = -10;
  const float name_x = 20, name_y = 17;

  while (mnw.top_win == mode && !gdone) {
    OGL_plot_background();
    BTN_frame2(3, 0, 0, mnw.win_dx, mnw.win_dy, mnw.wind_name);
    draw_inner_frame();
    count = GetDirItems(kind);
    selected = intlim(selected, 0, count > 0 ? count - 1 : 0);
    int no_search = -1;
    int clicked = BTN_big_name_list(28, 168, g_file, g_id, &selected, 0, count - 1, mode, nullptr,
                                    &no_search);
    bool activate = false;
    if (clicked && count > 0) {
      activate = selected == last_click && mnw.elapsed_time - last_click_time < 0.5f;
      last_click = activate ? -1 : selected;
      last_click_time = mnw.elapsed_time;
      // In the save dialog a file clicked lends its name, to save over it.
      if (mode == 999 && !g_is_folder[selected] && !activate) {
        snprintf(g_cs_input, KL_STR, "%s", g_file[selected]);
        suggested = g_cs_input;
        name_selected = true;
      }
    }
    if (mode == 999) {
      if (name_selected && suggested != g_cs_input) {
        // Keys came: a longer text is the suggestion and what was typed; a
        // part of the suggestion left by Backspace clears it; any other text
        // (the suggestion rubbed out and a name typed, within one frame) is
        // what was typed.
        const std::string now = g_cs_input;
        const bool typed = now.size() > suggested.size() && !now.compare(0, suggested.size(), suggested);
        const bool rubbed = now.size() < suggested.size() && !suggested.compare(0, now.size(), now);
        const std::string kept = typed ? now.substr(suggested.size()) : rubbed ? std::string() : now;
        snprintf(g_cs_input, KL_STR, "%s", kept.c_str());
        name_selected = false;
      }
      if (mnw.mouse_clicked && mnw.mx >= name_x - 4 && mnw.mx <= name_x + 190 && mnw.my >= name_y - 6 &&
          mnw.my <= name_y + 12)
        name_selected = false;
      if (strlen(g_cs_input) > 30) g_cs_input[30] = 0;
      if (name_selected) {
        const float w = 6.0f * (float)strlen(g_cs_input);
        OGL_fillrect(24, 0.6f, name_x - 1, name_y - 4, w + 2, 13);
      }
      std::string shown = std::string(g_cs_input) + (name_selected ? "" : "|");
      OGL_string(0, name_x, name_y, shown.c_str(), 300, 106);
    } else if (count > 0) {
      OGL_string(0, name_x, name_y, g_file[selected], 300, 106);
    }
    draw_trail();

    if (strlen(wrk_path) > limit + 2 && BTN_bool_action(163, 287, 0, 1, mnw.text[605])) {
      go_up(limit);
      count = GetDirItems(kind);
      selected = count / 2;
    }
    // The dialog's own button (Save or Open) beside Cancel.
    const bool pressed = BTN_bool_action(DIALOG_ACT_X, DIALOG_BTN_Y, 0, 1, mnw.text[mode == 999 ? 607 : 612]);
    if (BTN_bool_action(DIALOG_CANCEL_X, DIALOG_BTN_Y, 0, 1, mnw.text[606])) {
      MACIBM_startwind(back, "file dialog cancelled");
      return 0;
    }
    const bool go = pressed || return_hit;
    return_hit = 0;
    if (activate && count > 0 && g_is_folder[selected]) {
      snprintf(wrk_path, KL_STR, "%s", g_path[selected]);
      count = GetDirItems(kind);
      selected = count / 2;
    } else if (mode == 999 && (go || activate)) {
      if (activate) snprintf(g_cs_input, KL_STR, "%s", g_file[selected]);
      if (plain_name(g_cs_input) && strlen(wrk_path) + strlen(g_cs_input) < KL_STR) {
        std::string typed = g_cs_input;
        snprintf(name, KL_STR, "%s", typed.c_str());
        snprintf(path, KL_STR, "%s%s", wrk_path, typed.c_str());
        MACIBM_startwind(back, "file dialog saved");
        return 1;
      }
    } else if ((go || activate) && count > 0) {
      if (g_is_folder[selected]) {
        snprintf(wrk_path, KL_STR, "%s", g_path[selected]);
        count = GetDirItems(kind);
        selected = count / 2;
      } else if (mode == 998) {
        get_name_with_path(name, g_path[selected]);
        snprintf(path, KL_STR, "%s", g_path[selected]);
        MACIBM_startwind(back, "file dialog opened");
        return 1;
      }
    }
    MACIBM_event_proc();
  }
  return 0;
}
