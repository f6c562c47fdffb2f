// WRL_OBS.cpp -- the obstacle mode (201): deleting, moving, selecting and
// adding obstacles (the standard types and custom objects), their height or
// heading and object file, and the object definitions behind them.
//
// The obstacles are the tile's object list, tile_obj[0 .. tile_obj_max],
// as it is written.  Each has a definition: one per kind of obstacle (its
// type, and for a custom object its file), shared by every obstacle of that
// kind.  Definitions no obstacle uses are freed when an obstacle goes or
// changes its file, so placing and removing objects one by one never runs
// the table out.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "KL_BTN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "KL_TYPES_tile.h"
#include "Kl_MNW.h"
#include "WRL_EDIT.h"
#include "WRL_MODES.h"
#include "WRL_PROCS.h"

namespace {

constexpr int COL_TEXT = 61;
// Stored as an ordinary object name, so custom obstacles still without a file share one
// definition.
constexpr char unselected[] = "un-selected";   // the file of a custom object not chosen yet

struct obs_def_struct {
  int type;                  // obstacle type 2..8
  char key[KL_STR];          // custom object: its file's full path; else the type as text
};
obs_def_struct defs[OBS_DEFS];
int def_count;               // definitions in use, 0..OBS_DEFS
// Runs parallel to tile_obj: whatever moves, adds or removes an obstacle must do the same here, or
// obstacles end up with each other's definitions.
int obs_def[TILE_OBJ_CAP];   // definition of each obstacle, -1 none

void log_line(const char* what, const char* name)
{
  if (!xer) return;
  fprintf(xer, "%s \"%s\"\n", what, name);
  fflush(xer);
}

void mark_dirty() { wset.map_dirty = tile_edit.map_dirty = 1; }

// The definition of (type, name), made when there is none: its index, or
// -1 when the table is full or the name leads out of its folder.
int find_def(int type, const char* name)
{
  char key[KL_STR];
  if (type == OBS_CUSTOM) {
    char rel[TILE_NAME_LEN];
    // The name is copied because the path routine takes a writable buffer: with a last argument of
    // 1 it turns rel into the full path in key, with 0 it goes the other way.
    snprintf(rel, sizeof rel, "%s", name);
    if (!rel_abs_custom_file_path(13, rel, key, 1)) return -1;
  } else {
    snprintf(key, sizeof key, "%d", type);
  }
  for (int d = 0; d < def_count; d++)
    if (defs[d].type == type && !strcmp(defs[d].key, key)) return d;
  // Tested only after the search, so a kind that already has a definition is still found when the
  // table is full.
  if (def_count >= OBS_DEFS) return -1;
  defs[def_count].type = type;
  snprintf(defs[def_count].key, KL_STR, "%s", key);
  return def_count++;
}

// Drops the definitions no obstacle points at, keeping the others' order.
void free_unused_defs()
{
  static int remap[OBS_DEFS];
  static char used[OBS_DEFS];
  memset(used, 0, sizeof used);
  for (int n = 0; n <= tile_obj_max; n++)
    if (obs_def[n] >= 0 && obs_def[n] < def_count) used[obs_def[n]] = 1;
  int kept = 0;
  for (int d = 0; d < def_count; d++) {
    remap[d] = used[d] ? kept : -1;
    // kept never passes d, so copying downwards in place cannot overwrite a definition not yet
    // looked at.
    if (used[d]) defs[kept++] = defs[d];
  }
  def_count = kept;
  for (int n = 0; n <= tile_obj_max; n++)
    if (obs_def[n] >= 0) obs_def[n] = remap[obs_def[n]];
}

bool mouse_in_map()
{
  return mnw.mx >= mnw.map_bound_x1 && mnw.mx <= mnw.map_bound_x2 && mnw.my >= mnw.map_bound_y1 &&
         mnw.my <= mnw.map_bound_y2;
}

// The name of the last custom obstacle of the list, or "un-selected".
const char* last_custom_name()
{
  for (int n = tile_obj_max; n >= 0; n--)
    if (tile_obj[n].type == OBS_CUSTOM) return tile_obj[n].name;
  return unselected;
}

// An empty list has tile_obj_max -1, so no index passes, and a selection of -1 means none.
bool selected_ok() { return wset.mas_index >= 0 && wset.mas_index <= tile_obj_max; }

void selected_fields()
{
  if (!selected_ok()) return;
  tile_obj_struct& o = tile_obj[wset.mas_index];
  if (o.type >= 1 && o.type <= 6) {
    const bool metres = wset.units == WRL_METRES;
    float v = metres ? o.value * con.fttomtrs : o.value;
    // The comparison is made in the displayed unit. Comparing a value converted to metres and back
    // with the stored feet could show a rounding difference and mark an untouched tile as changed.
    const float was = v;
    BTN_float(COL_TEXT, 150, 330, &v, 4, 0, 0, mnw.text[metres ? 26 : 25],
              metres ? "This is the HEIGHT of this obstacle, in meters."
                     : "This is the HEIGHT of this obstacle, in feet.");
    if (v != was) {
      o.value = metres ? v * con.mtrstoft : v;
      mark_dirty();
    }
  } else if (o.type == OBS_CUSTOM) {
    BTN_frame2(2, 20, 360, 250, 30, "");
    OGL_string(COL_TEXT, 28, 370, o.name, 234, 100);
    float v = o.value;
    BTN_float_range(COL_TEXT, 150, 330, &v, 3, 0, 0, 360, mnw.text[27],
                    "This is the HEADING of this obstacle, in degrees. Enter zero to not rotate the custom obstacle at all.");
    if (v != o.value) {
      o.value = v;
      mark_dirty();
    }
    if (BTN_bool_action(150, 300, 0, 0, mnw.text[28])) {
      char name[KL_STR] = "", path[KL_STR] = "";
      if (MACIBM_opensave(998, 13, name, path)) wrl_obs_choose_file(path);
    }
  }
}

}  // namespace

int wrl_obs_defs() { return def_count; }

// Every refusal comes before the list is touched, so a result of -1 leaves the obstacles as they
// were.
int wrl_build_obs(float lon, float lat, float value, const char* name, int type, int rebuild,
                  int which)
{
  if (type < 2 || type > OBS_CUSTOM) return -1;
  if (type == OBS_CUSTOM && !name_stays_inside(name)) {
    MACIBM_alert(mnw.top_win, "That object file is not in this scenery's custom objects folder!",
                 name, "", "", 15);
    return -1;
  }
  // A rebuild whose index lies outside the list is treated as an append.
  const bool replace = rebuild && which >= 0 && which <= tile_obj_max;
  // tile_obj_max is the last used index, not a count, so the new obstacle would go to tile_obj_max
  // + 1.
  if (!replace && tile_obj_max + 1 >= TILE_OBJ_CAP) {
    MACIBM_alert(mnw.top_win, "Too many obstacles in this scenery file!", "", "", "", 15);
    return -1;
  }
  const int d = find_def(type, name);
  if (d < 0) {
    MACIBM_alert(mnw.top_win, "Too many different objects in this scenery file!",
                 "Use fewer kinds of custom object, or delete some.", "", "", 15);
    return -1;
  }
  const int n = replace ? which : ++tile_obj_max;
  tile_obj_struct& o = tile_obj[n];
  // Clears the old name as well, so when replacing, the name passed in must not point into this
  // same record.
  memset(&o, 0, sizeof o);
  o.type = type;
  o.lat = lat;
  o.lon = lon;
  o.value = value;
  if (type == OBS_CUSTOM) snprintf(o.name, TILE_NAME_LEN, "%s", name);
  obs_def[n] = d;
  // Must follow the assignment of obs_def[n]; before it, a newly made definition would have no
  // user and be dropped, leaving d pointing at the wrong entry.
  if (replace) free_unused_defs();
  mark_dirty();
  return n;
}

void wrl_delete_obs(int n)
{
  if (n < 0 || n > tile_obj_max) return;
  for (int k = n; k < tile_obj_max; k++) {
    tile_obj[k] = tile_obj[k + 1];
    obs_def[k] = obs_def[k + 1];
  }
  // Shortened before the definitions are swept, since the sweep counts users up to tile_obj_max
  // and would otherwise still count a deleted last obstacle.
  tile_obj_max--;
  free_unused_defs();
  // Keeps the selection on the same obstacle: deleting 2 while 5 is selected leaves 4 selected.
  // Deleting the selected one leaves none.
  if (wset.mas_index > n) wset.mas_index--;
  else if (wset.mas_index == n) wset.mas_index = -1;
  mark_dirty();
}

int wrl_nearest_obs(float lat, float lon)
{
  int best = -1;
  float best_d = 1e30f;
  for (int n = 0; n <= tile_obj_max; n++) {
    // Plain distance in degrees, with longitude not scaled for latitude; of equally near obstacles
    // the first in the list wins.
    const float d = std::hypot(tile_obj[n].lon - lon, tile_obj[n].lat - lat);
    if (d < best_d) best_d = d, best = n;
  }
  return best;
}

void wrl_edit_after_read()
{
  // Definitions are rebuilt from nothing, as those of the previous tile do not apply to the list
  // just read.
  def_count = 0;
  int kept = -1;
  for (int n = 0; n <= tile_obj_max; n++) {
    tile_obj_struct o = tile_obj[n];
    // Forces an end on the name before it is used as a string, whatever the record held.
    o.name[TILE_NAME_LEN - 1] = 0;
    if (o.type == OBS_CUSTOM && !name_stays_inside(o.name)) {
      log_line("Refused the custom object name, it leads out of its folder:", o.name);
      continue;
    }
    // Compacts the list in place while keeping its order; kept is never ahead of n, so no unread
    // obstacle is overwritten.
    tile_obj[++kept] = o;
    obs_def[kept] = find_def(o.type, o.name);
    // The obstacle stays in the list with definition -1, which free_unused_defs skips.
    if (obs_def[kept] < 0) log_line("No room for the definition of the object", o.name);
  }
  tile_obj_max = kept;
  for (int t = 0; t < TILE_TEX_NAMES && t < WSET_TEXPATHS; t++) {
    char* name = tile_edit.texpath[t];
    name[TILE_NAME_LEN - 1] = 0;
    if (name_stays_inside(name)) continue;
    log_line("Refused the custom texture name, it leads out of its folder:", name);
    snprintf(name, TILE_NAME_LEN, "%s", "Untitled");
    snprintf(wset.texpath[t], WSET_TEXPATH_LEN, "%s", "Untitled");
  }
  // A selection that still fits the new list is kept; otherwise the first obstacle is taken, or
  // none when the list is empty.
  if (!selected_ok()) wset.mas_index = tile_obj_max >= 0 ? 0 : -1;
  wset.vec_typ_sel = wset.vec_ind_sel = 0;
}

int wrl_obs_choose_file(const char* path)
{
  if (!selected_ok() || tile_obj[wset.mas_index].type != OBS_CUSTOM) return 0;
  char base[KL_STR + 32], full[KL_STR];
  snprintf(base, sizeof base, "%scustom objects:", mnw.custom_scene_path);
  snprintf(full, sizeof full, "%s", path);
  // Both paths go through the same conversion, because the folder test below compares them
  // character by character.
  set_dir_chars(base);
  set_dir_chars(full);
  const size_t bl = strlen(base), fl = strlen(full);
  // The path must begin with the folder and be at least five characters longer; without a custom
  // scenery folder nothing is accepted.
  if (!mnw.custom_scene_path[0] || fl < bl + 5 || strncmp(full, base, bl) != 0) {
    MACIBM_alert(mnw.top_win, "That object file is not in this scenery's custom objects folder!",
                 base, "", "", 15);
    return 0;
  }
  char rel[TILE_NAME_LEN + 1] = "";
  rel_abs_custom_file_path(13, rel, full, 0);
  // Position and heading are carried over, so only the file changes.
  const tile_obj_struct o = tile_obj[wset.mas_index];
  return wrl_build_obs(o.lon, o.lat, o.value, rel, OBS_CUSTOM, 1, wset.mas_index) >= 0;
}

void wrl_obs_mouse(float lat, float lon, int press)
{
  const int tool = wset.obj_mode;
  if (press) {
    // Marked here for the move tool too, whose position change below does not set the flags
    // itself.
    mark_dirty();
    if (tool == OBS_DELETE || tool == OBS_MOVE || tool == OBS_SELECT) {
      const int found = wrl_nearest_obs(lat, lon);
      if (found >= 0) wset.mas_index = found;
      // The obstacle was selected just above, so wrl_delete_obs ends with no selection.
      if (tool == OBS_DELETE && found >= 0) wrl_delete_obs(found);
    } else if (tool == OBS_CUSTOM) {
      // A new custom object starts with heading 0 and the file of the last custom one in the list,
      // so several of a kind can be placed in a row.
      const int n = wrl_build_obs(lon, lat, 0, last_custom_name(), OBS_CUSTOM, 0, 0);
      if (n >= 0) wset.mas_index = n;
    } else if (tool >= 2 && tool <= 6 && tool != 4) {
      // The new obstacle takes over the value of the last one in the list, or 0 when there is
      // none.
      const float value = tile_obj_max >= 0 ? tile_obj[tile_obj_max].value : 0;
      const int n = wrl_build_obs(lon, lat, value, "", tool, 0, 0);
      if (n >= 0) wset.mas_index = n;
    }
  }
  // Runs on the press and on each later drag frame: the press picks the obstacle, and the frames
  // after it move that same one without searching again.
  if (tool == OBS_MOVE && selected_ok()) {
    tile_obj[wset.mas_index].lat = lat;
    tile_obj[wset.mas_index].lon = lon;
  }
}

void handle_obs()
{
  if (check_if_custom()) return;
  static const struct { int tool, text; const char* help; } tools[] = {
      {OBS_DELETE, txt(16), "Click on the map and you will delete whatever obstacle you click closest to if this mode is selected."},
      {OBS_MOVE, txt(17), "Click on the map and you will move whatever obstacle you click closest to if this mode is selected."},
      {OBS_SELECT, txt(18), "Click on the map and you will simply select whatever obstacle you click closest to if this mode is selected. Then the changes you make below will apply to that selected obstacle."},
      {2, txt(19), "Click on the map to add one of these."},
      {3, txt(20), "Click on the map to add one of these."},
      {5, txt(22), "Click on the map to add one of these."},
      {6, txt(23), "Click on the map to add one of these."},
      {OBS_CUSTOM, txt(24), "Click on the map to add one of these."},
  };
  float y = 640;
  for (const auto& t : tools) {
    BTN_is_int(30, y, &wset.obj_mode, t.tool, wrl_right(mnw.text[t.text]), t.help);
    // The symbol is drawn at window-offset coordinates, whereas the button takes plain ones. Only
    // the adding tools have a symbol.
    if (t.tool >= 2) wrl_plot_thing(mnw.win_x + 250, mnw.win_y + y + 4, t.tool);
    y -= 22;
  }
  selected_fields();
  // The map test keeps clicks on the fields beside the map from editing obstacles. The call
  // repeats while dragging, and mouse_clicked tells the press from the drag.
  if (mnw.now_dragging && mnw.menu_up == -1 && mouse_in_map())
    wrl_obs_mouse(ret_lat(mnw.my), ret_lon(mnw.mx, mnw.my), mnw.mouse_clicked);
}
