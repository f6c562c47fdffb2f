// WRL_VEC.cpp -- the line-feature mode (202): roads, trails, railroads,
// power lines, taxi lines and rivers as chains of nodes in the tile's six
// groups (tile_line), with new chains, dragging, inserting and removing
// nodes; and the map's drawing of lines, obstacles and grid labels.
//
// A group's nodes are packed from slot 0 to tile_line_max; a chain runs
// from the node after a chain's end (or slot 0) to the next node whose flag
// is VEC_END.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "KL_TYPES_tile.h"
#include "Kl_MNW.h"
#include "WRL_EDIT.h"
#include "WRL_MODES.h"
#include "WRL_PROCS.h"

namespace {

constexpr int COL_TEXT = 61, COL_SELECTED = 54;
// Colour of each group on the map: roads, trails, railroads, power lines,
// taxi lines, rivers.
constexpr int group_colour[TILE_LINE_GROUPS] = {65, 66, 61, 86, 92, 90};

bool used(const tile_line_struct& n) { return std::fabs(n.flag) > 0.5f; }
bool continues(const tile_line_struct& n) { return n.flag > 0.5f; }

float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// A node's position kept on the tile's square.
void keep_on_tile(float* lat, float* lon)
{
  *lat = clampf(*lat, wset.map_lat_file, wset.map_lat_file + 1);
  *lon = clampf(*lon, wset.map_lon_file, wset.map_lon_file + 1);
}

bool mouse_in_map()
{
  return mnw.mx >= mnw.map_bound_x1 && mnw.mx <= mnw.map_bound_x2 && mnw.my >= mnw.map_bound_y1 &&
         mnw.my <= mnw.map_bound_y2;
}

// The selected group, checked: a value outside the six groups is a fault
// of the editor itself.
int sel_group()
{
  const int g = wset.vec_typ_sel;
  if (g < 0 || g >= TILE_LINE_GROUPS) MACIBM_alert(0, "Bad typ sel type!", "", "", "", 16);
  return g;
}

bool selection_ok()
{
  const int g = wset.vec_typ_sel, s = wset.vec_ind_sel;
  return g >= 0 && g < TILE_LINE_GROUPS && s >= 0 && s <= tile_line_max[g] && used(tile_line[g][s]);
}

// Node s of group g leaves the array; the later ones move down.
void drop_node(int g, int s)
{
  tile_line_struct* a = tile_line[g];
  memmove(&a[s], &a[s + 1], sizeof a[0] * (size_t)(tile_line_max[g] - s));
  a[tile_line_max[g]] = {0, 0, 0};
  tile_line_max[g]--;
}

// Node k is a chain of its own: it ends a chain, and the node before it (if
// any) ends another.
bool alone(int g, int k)
{
  if (k < 0 || k > tile_line_max[g] || continues(tile_line[g][k])) return false;
  return k == 0 || !continues(tile_line[g][k - 1]);
}

int sgn(float v) { return v >= 0 ? 1 : -1; }

}  // namespace

int wrl_new_chain(int group, float lat, float lon)
{
  if (group < 0 || group >= TILE_LINE_GROUPS) return -1;
  tile_line_struct* a = tile_line[group];
  const int n = tile_line_max[group] + 1;   // the first free slot of the packed group
  if (n + 1 > tile_line_cap[group] - 1) return -1;
  if (n > 0 && continues(a[n - 1])) return -1;   // the last chain is not ended: no place
  float la = lat + 0.005f, lo = lon;
  keep_on_tile(&la, &lo);
  a[n] = {la, lo, (float)VEC_CONT};
  la = lat - 0.005f, lo = lon;
  keep_on_tile(&la, &lo);
  a[n + 1] = {la, lo, (float)VEC_END};
  tile_line_max[group] = n + 1;
  wset.map_dirty = tile_edit.map_dirty = 1;
  return n;
}

int wrl_select_node(float x, float y)
{
  float best = 1e30f;
  int found = 0;
  for (int g = 0; g < TILE_LINE_GROUPS; g++)
    for (int k = 0; k <= tile_line_max[g]; k++) {
      const tile_line_struct& n = tile_line[g][k];
      if (!used(n)) continue;
      const float dx = ret_x(n.lon, n.lat) - x, dy = ret_y(n.lat) - y;
      const float d = dx * dx + dy * dy;
      if (d < best) best = d, wset.vec_typ_sel = g, wset.vec_ind_sel = k, found = 1;
    }
  return found;
}

int wrl_insert_node(float lon)
{
  if (!selection_ok()) return 0;
  const int g = sel_group(), s = wset.vec_ind_sel;
  tile_line_struct* a = tile_line[g];
  const bool has_p = s > 0 && continues(a[s - 1]);
  const bool has_q = continues(a[s]) && s + 1 <= tile_line_max[g] && used(a[s + 1]);
  const int side = sgn(lon - a[s].lon);
  int first = -1;
  if (has_p && side == sgn(a[s - 1].lon - a[s].lon)) first = s - 1;
  if (has_q && side == sgn(a[s + 1].lon - a[s].lon)) first = s;
  if (first < 0) return 0;
  if (tile_line_max[g] + 1 >= tile_line_cap[g]) {
    MACIBM_alert(mnw.top_win, "This group of lines is full!",
                 "Remove some nodes before you add more.", "", "", 15);
    return -1;
  }
  memmove(&a[first + 2], &a[first + 1], sizeof a[0] * (size_t)(tile_line_max[g] - first));
  tile_line_max[g]++;
  a[first + 1] = {(a[first].lat + a[first + 2].lat) / 2, (a[first].lon + a[first + 2].lon) / 2,
                  (float)VEC_CONT};
  wset.map_dirty = tile_edit.map_dirty = 1;
  return 1;
}

int wrl_remove_node()
{
  if (!selection_ok()) return 0;
  const int g = sel_group(), s = wset.vec_ind_sel;
  tile_line_struct* a = tile_line[g];
  const bool was_first = s == 0 || !continues(a[s - 1]), was_end = !continues(a[s]);
  if (was_end && !was_first) {
    // The node before takes over the chain's end, so the chain does not run
    // on into the next one; a chain left with one node is no line and goes.
    a[s - 1].flag = (float)VEC_END;
    drop_node(g, s);
    if (alone(g, s - 1)) drop_node(g, s - 1);
  } else if (was_first && !was_end) {
    drop_node(g, s);
    if (alone(g, s)) drop_node(g, s);
  } else {
    drop_node(g, s);   // a node inside a chain, or a chain of one node
  }
  wset.vec_ind_sel = -1;
  wset.map_dirty = tile_edit.map_dirty = 1;
  return 1;
}

void wrl_drag_node(float lat, float lon)
{
  if (!selection_ok()) return;
  keep_on_tile(&lat, &lon);
  tile_line_struct& n = tile_line[sel_group()][wset.vec_ind_sel];
  n.lat = lat, n.lon = lon;
}

void wrl_vec_mouse(float lat, float lon, float x, float y, int press)
{
  const int tool = wset.vec_mode;
  if (press) {
    wset.map_dirty = tile_edit.map_dirty = 1;
    if (tool >= VEC_NEW_CHAIN && tool < (int)VEC_NEW_CHAIN + (int)TILE_LINE_GROUPS) {
      wset.vec_typ_sel = tool - VEC_NEW_CHAIN;
      wset.vec_ind_sel = wrl_new_chain(tool - VEC_NEW_CHAIN, lat, lon);
    }
    wrl_select_node(x, y);
    if (tool == VEC_INSERT) wrl_insert_node(lon);
    if (tool == VEC_REMOVE) wrl_remove_node();
  }
  if (tool == VEC_DRAG) wrl_drag_node(lat, lon);
}

void handle_vec()
{
  if (check_if_custom()) return;
  static const struct { int tool, text; const char* help; } tools[] = {
      {VEC_DRAG, txt(0), "Use this option to drag nodes around to edit scenery."},
      {VEC_INSERT, txt(1), "Use this option to add more nodes to get finer curves on the roads and railroads, etc."},
      {VEC_REMOVE, txt(2), "Use this option to remove nodes to get simpler lines on the roads and railroads, etc."},
      {10, 73, ""}, {11, 74, ""}, {12, 75, ""}, {13, 76, ""}, {14, 77, ""}, {15, 78, ""},
  };
  float y = 640;
  for (const auto& t : tools) {
    BTN_is_int(30, y, &wset.vec_mode, t.tool, wrl_right(mnw.text[t.text]), t.help[0] ? t.help : nullptr);
    y -= 22;
  }
  // The legend: one line per group in its map colour, below the tools and
  // clear of the compass and zoom buttons.
  static const int legend[TILE_LINE_GROUPS] = {txt(3), txt(4), txt(5), txt(6), txt(79), txt(80)};
  BTN_frame2(2, 20, 330, 250, 80, "");
  for (int g = 0; g < TILE_LINE_GROUPS; g++) {
    const float ly = 400 - 10.0f * g;
    OGL_line(group_colour[g], 1, mnw.win_x + 30, mnw.win_y + ly + 3, mnw.win_x + 60, mnw.win_y + ly + 3);
    OGL_string(COL_TEXT, 70, ly, mnw.text[legend[g]], 190, 100);
  }
  if (mnw.now_dragging && mnw.menu_up == -1 && mouse_in_map())
    wrl_vec_mouse(ret_lat(mnw.my), ret_lon(mnw.mx, mnw.my), mnw.mx, mnw.my, mnw.mouse_clicked);
}

// ---------------------------------------------------------------------------
// The map
// ---------------------------------------------------------------------------

void wrl_plot_thing(float x, float y, int type)
{
  switch (type) {
    case 2: OGL_framerect(86, 1, x - 3, y - 3, 6, 6); break;              // building
    case 3:                                                              // radio tower
      OGL_line(66, 1, x - 4, y - 4, x, y + 5);
      OGL_line(66, 1, x, y + 5, x + 4, y - 4);
      break;
    case 5: OGL_framecircle(92, x, y, 4); break;                          // cooling tower
    case 6: OGL_line(65, 1, x, y - 5, x, y + 5); OGL_line(65, 1, x + 3, y - 5, x + 3, y + 5); break;
    case 7: OGL_framerect(86, 1, x - 4, y - 5, 8, 10); break;              // tall building
    default:                                                             // custom object
      OGL_line(COL_SELECTED, 1, x - 4, y, x + 4, y);
      OGL_line(COL_SELECTED, 1, x, y - 4, x, y + 4);
      OGL_framerect(COL_SELECTED, 1, x - 4, y - 4, 8, 8);
      break;
  }
}

void wrl_plot_features()
{
  const float ox = mnw.win_x, oy = mnw.win_y;
  for (int g = 0; g < TILE_LINE_GROUPS; g++) {
    const tile_line_struct* a = tile_line[g];
    for (int k = 0; k < tile_line_max[g]; k++) {
      if (!continues(a[k]) || !used(a[k + 1])) continue;
      OGL_line(group_colour[g], 1, ox + ret_x(a[k].lon, a[k].lat), oy + ret_y(a[k].lat),
               ox + ret_x(a[k + 1].lon, a[k + 1].lat), oy + ret_y(a[k + 1].lat));
    }
  }
  for (int n = 0; n <= tile_obj_max; n++)
    wrl_plot_thing(ox + ret_x(tile_obj[n].lon, tile_obj[n].lat), oy + ret_y(tile_obj[n].lat),
                   tile_obj[n].type);

  const int mode = wset.edit_mode, imax = wrl_imax(), jmax = wrl_jmax();
  // Labels only once a cell is large enough on the screen to hold them.
  const float cell_px = mnw.map_scale / jmax;
  if (mode == WRL_MODE_TERRAIN && cell_px > 24) {
    char s[16];
    for (int i = 0; i <= imax; i++)
      for (int j = 0; j <= jmax; j++) {
        const float x = plotxyz[i][j][0], y = plotxyz[i][j][1];
        if (x < ox + mnw.map_bound_x1 || x > ox + mnw.map_bound_x2 || y < oy + mnw.map_bound_y1 ||
            y > oy + mnw.map_bound_y2)
          continue;
        if (wset.polynum) {
          snprintf(s, sizeof s, "%d", ter_body_id[i][j]);
          OGL_string(COL_SELECTED, x - ox + 2, y - oy + 2, s, 40, 100);
        }
        if (wset.texname && i < imax && j < jmax) {
          snprintf(s, sizeof s, "%d", landuse[i][j]);
          const float cx = (x + plotxyz[i + 1][j + 1][0]) / 2, cy = (y + plotxyz[i + 1][j + 1][1]) / 2;
          OGL_string(COL_TEXT, cx - ox - 6, cy - oy, s, 40, 100);
        }
      }
  }
  if (mode == WRL_MODE_TERRAIN) {
    const int i = wset.map_i_elev, j = wset.map_j_elev;
    if (i >= 0 && j >= 0 && i <= imax && j <= jmax)
      OGL_framerect(COL_SELECTED, 1, plotxyz[i][j][0] - 3, plotxyz[i][j][1] - 3, 6, 6);
  }
  if (mode == WRL_MODE_LINES && selection_ok()) {
    const tile_line_struct& n = tile_line[wset.vec_typ_sel][wset.vec_ind_sel];
    OGL_framerect(COL_SELECTED, 1, ox + ret_x(n.lon, n.lat) - 3, oy + ret_y(n.lat) - 3, 6, 6);
  }
}
