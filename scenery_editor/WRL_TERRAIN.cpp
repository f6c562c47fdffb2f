// WRL_TERRAIN.cpp -- the terrain mode (200): the seven tools, the sizes of a
// custom-texture application, the texture list with its custom textures,
// and the two terrain commands of the menu, picking the land use under the
// mouse (420) and flattening water (423).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "KL_BIG_FUN_tile.h"
#include "KL_BITMAP.h"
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
#include "platform.h"

// Edits the land-use grid of the tile by mouse. handle_map draws the tools and the texture list,
// then wrl_terrain_mouse turns a press or drag into a node or a cell and passes it to the move,
// apply or rotate function. The selected node is kept in wset.map_i_elev and map_j_elev, the
// chosen list row in wset.map_tex_app and the spread in tex_app_size. Cells are found through the
// screen positions in plotxyz, so the map must have been plotted before a hit test means anything.
// An edit raises the change flag in both wset and tile_edit, which have to stay equal.
int tex_app_size = 1;

namespace {

constexpr int COL_TEXT = 61;
constexpr int WATER_INLAND = 14, WATER_SEA = 15;   // the two water land uses
// Also the offset between list rows and land uses: row -97 is use 0, row -83 is use 14, row -1 is
// use 96.
constexpr int BUILTIN_USES = 97;                   // built-in land uses 0..96

// The built-in land uses' names, rows -97..-1 of the texture list.
const char* const land_use_name[BUILTIN_USES] = {
    "Mars_(yes_the_planet)", "General_Urban_from_USGS", "Low_Sparse_Grassland",
    "Coniferous_Forest", "Deciduous_Conifer_Forest", "Deciduous_Broadleaf_Forests",
    "Evergreen_Broadleaf_Forests", "Tall_Grasses_and_Shrubs", "Bare_Desert", "Upland_Tundra",
    "Irrigated_Grassland", "Semi_Desert", "Glacier_Ice", "Wooded_Wet_Swamp", "Inland_Water",
    "Sea_Water", "Shrub_Evergreen", "Shrub_Deciduous", "-unused-", "Evergreen_Forest_and_Fields",
    "Cool_Rain_Forest", "Conifer_Boreal_Forest", "Cool_Conifer_Forest", "Cool_Mixed_Forest",
    "Mixed_Forest", "Cool_Broadleaf_Forest", "Deciduous_Broadleaf_Forest", "Conifer_Forest",
    "Montane_Tropical_Forests", "Seasonal_Tropical_Forest", "Cool_Crops_and_Towns",
    "Crops_and_Town", "Dry_Tropical_Woods", "Tropical_Rainforest", "Tropical_Degraded_Forest",
    "Corn_and_Beans_Cropland", "Rice_Paddy_and_Field", "Hot_Irrigated_Cropland",
    "Cool_Irrigated_Cropland", "-unused-", "Cool_Grasses_and_Shrubs",
    "Hot_Mild_Grasses_and_Shrubs", "Cold_Grassland", "Savanna_Woods", "Mire_Bog_Fen",
    "Marsh_Wetland", "Mediterranean_Scrub", "Dry_Woody_Scrub", "-unused-", "-unused-",
    "Sand_Desert", "Semi_Desert_Shrubs", "Semi_Desert_Sage", "Barren_Tundra",
    "Cool_Southern_Hem_Forest", "Cool_Fields_and_Woods", "Forest_and_Field",
    "Cool_Forest_and_Field", "Fields_and_Woody_Savanna", "Succulent_and_Thorn_Scrub",
    "Small_Leaf_Mixed_Woods", "Deciduous_Mixed_Boreal_Forest", "Narrow_Conifers",
    "Wooded_Tundra", "Heath_Scrub", "-unused-", "-unused-", "-unused-", "-unused-",
    "Polar_and_Alpine_Desert", "-unused-", "-unused-", "Mangrove", "-unused-", "-unused-",
    "-unused-", "Crop_and_Water_Mixtures", "-unused-", "Southern_Hem_Mixed_Forest",
    "Wet_Sclerophylic_Forest", "Urban_Outlay", "Urban_Residential", "Urban_Commercial",
    "Urban_Industrial", "Airport_Premisis", "DUVI_DARE_land  (do not use)",
    "DUVI_DARE_water (do not use)", "-unused-", "-unused-", "Moist_Eucalyptus",
    "Rain_Green_Tropical_Forest", "Woody_Savanna", "Broadleaf_Crops", "Grass_Crops",
    "Crops_Grass_Shrubs", "Evergreen_Tree_Crop", "Deciduous_Tree_Crop",
};

// While a drag of the copy-elevation or square-grid tool goes on: the
// reference elevation and node.
float elev_ref;
int i_ref, j_ref;
float lat_ref, lon_ref;

int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Compares in window coordinates with the edges included. plotxyz also contains the window's
// origin, so callers of wrl_cell_at add win_x and win_y first.
bool mouse_in_map()
{
  return mnw.mx >= mnw.map_bound_x1 && mnw.mx <= mnw.map_bound_x2 && mnw.my >= mnw.map_bound_y1 &&
         mnw.my <= mnw.map_bound_y2;
}

bool is_water(int use) { return use == WATER_INLAND || use == WATER_SEA; }

// The quarter turn of a cell's texture as the tile writer reads it from the
// corners: 4, 3, 2 or 1.
int orientation(const float st[4][2])
{
  // Only the first texture coordinate is compared. A whole cell has corners 0, 0, 1, 1, so s3 - s0
  // is 1 and the answer is 4. In a spread of ten the step is 0.1, which still clears the 0.05
  // margin.
  const float s0 = st[0][0], s1 = st[1][0], s3 = st[3][0];
  if (s3 - s0 > 0.05f) return 4;
  if (s0 - s1 > 0.05f) return 3;
  if (s0 - s3 > 0.05f) return 2;
  return 1;
}

// Corners of a cell in orientation `o` for its place (ci, cj) in a spread
// of n cells a side, by the tile's decoding rule.
void corners_of(int o, int n, int ci, int cj, float st[4][2])
{
  int use = 0, size = 0, col = 0, row = 0, body = 0;
  // Packs a tile code so that the decoder does the corner arithmetic. Place (2, 1) in a spread of
  // 3 with orientation 4 gives 212401000. The spread less one must fit one digit, so n may not
  // exceed 10; the largest code, 999401000, still fits an int.
  const int code = (ci * 100 + cj * 10 + (n - 1)) * 1000000 + o * 100000 + 1000;
  // Just the corners are wanted; the other decoded values land in locals and are dropped.
  code_to_state(&use, st, &size, &col, &row, &body, code, 650);
}

// The elevation field of the selected node in the user's units.
void elevation_field(int i, int j)
{
  const bool metres = wset.units == WRL_METRES;
  // The grid stores metres, so feet exist only in the field: converted here for display and back
  // again when stored.
  float v = planexyz[i][j][1] * (metres ? 1.0f : con.mtrstoft);
  const float was = v;
  BTN_float(COL_TEXT, 200, 445, &v, 5, 0, 1, mnw.text[metres ? 14 : 15],
            metres ? "This is the elevation of this point above sea level, in meters."
                   : "This is the elevation of this point above sea level, in feet.");
  // Writing back only after a real change keeps the round trip through feet from shifting the
  // stored metres or marking an untouched tile as changed.
  if (v != was) {
    planexyz[i][j][1] = metres ? v : v * con.fttomtrs;
    wset.map_dirty = tile_edit.map_dirty = 1;
  }
}

void body_id_field(int i, int j)
{
  float v = (float)ter_body_id[i][j];
  const float was = v;
  BTN_float(COL_TEXT, 200, 445, &v, 1, 0, 0, mnw.text[7],
            "This is the body ID for the selected node, and can be left at the default setting.");
  if (v != was) {
    // The field works on a float, so a typed fraction is cut off here.
    ter_body_id[i][j] = (int)v;
    wset.map_dirty = tile_edit.map_dirty = 1;
  }
}

// The list of textures: built-in land uses, then the custom textures with
// their names; a press on a custom row's name chooses its bitmap.
void texture_list()
{
  // The highest first row that still fills the list, with TEX_LIST_LAST on its bottom line.
  const int last_top = TEX_LIST_LAST - TEX_LIST_ROWS + 1;
  wset.tex_list_os = clampi(wset.tex_list_os, TEX_LIST_TOP, last_top);
  BTN_vert_slider(262, TEX_LIST_Y - 20 * (TEX_LIST_ROWS - 1) - 10, TEX_LIST_Y + 10, TEX_LIST_TOP, last_top,
                  &wset.tex_list_os);
  // Clamped again after the slider has had its turn, because the rows below index land_use_name
  // and texpath directly from this offset.
  wset.tex_list_os = clampi(wset.tex_list_os, TEX_LIST_TOP, last_top);
  for (int k = 0; k < TEX_LIST_ROWS; k++) {
    const int t = wset.tex_list_os + k;
    const float y = (float)TEX_LIST_Y - 20.0f * k;
    BTN_is_int(50, y, &wset.map_tex_app, t, "",
               "This is the texture that will be applied to any polygon you click on in the map if 'Apply Custom Texture' is selected.");
    char label[WSET_TEXPATH_LEN + 16];
    if (t < 0) snprintf(label, sizeof label, "%s", land_use_name[t + BUILTIN_USES]);
    else snprintf(label, sizeof label, "%d: %s", t, wset.texpath[t]);
    OGL_string(COL_TEXT, 68, y, label, 168, 100);
    // The press area matches the label: it starts at 68 and is 168 wide, hence 236. The button to
    // its left selects the row without opening the file dialog.
    if (t >= 0 && mnw.mouse_clicked && mnw.menu_up == -1 && mnw.mx >= 68 && mnw.mx <= 236 &&
        mnw.my >= y - 5 && mnw.my <= y + 10) {
      char name[KL_STR] = "", path[KL_STR] = "";
      if (MACIBM_opensave(998, 14, name, path)) wrl_set_custom_tex(t, path);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The grid
// ---------------------------------------------------------------------------

const char* wrl_right(const char* text)
{
  // The result points into one of eight shared buffers, so it holds only until the eighth later
  // call; copy it to keep it longer. A null text gives the bar alone, and a long one is cut to the
  // buffer.
  static char ring[8][KL_STR];
  static int next;
  char* out = ring[next++ % 8];
  snprintf(out, KL_STR, "|%s", text ? text : "");
  return out;
}

// The highest node index, not a count: nodes run from 0 to imax inclusive, while cells, named by
// their lower corner node, stop at imax - 1. The same holds for jmax.
int wrl_imax() { return file_imax[mnw.planet == 1 ? 1 : 0]; }
int wrl_jmax() { return file_jmax[mnw.planet == 1 ? 1 : 0]; }

// Scans the whole grid for the smallest sum of latitude and longitude differences in degrees,
// without scaling longitude for the latitude. On a tie the first node found stays. With inner set,
// the nodes on the tile's border are left out.
void wrl_nearest_node(float lat, float lon, int inner, int* bi, int* bj)
{
  const int imax = wrl_imax(), jmax = wrl_jmax(), e = inner ? 1 : 0;
  float best = 1e30f;
  *bi = e, *bj = e;
  for (int i = e; i <= imax - e; i++)
    for (int j = e; j <= jmax - e; j++) {
      const float d = std::fabs(planelon[i][j] - lon) + std::fabs(planelat[i][j] - lat);
      if (d < best) best = d, *bi = i, *bj = j;
    }
}

void wrl_move_node(int i, int j, float lat, float lon)
{
  const int imax = wrl_imax(), jmax = wrl_jmax();
  if (i < 0 || j < 0 || i > imax || j > jmax) return;
  const float lat0 = wset.map_lat_file, lon0 = wset.map_lon_file;
  planelat[i][j] = j == 0 ? lat0 : j == jmax ? lat0 + 1 : lat;
  planelon[i][j] = i == 0 ? lon0 : i == imax ? lon0 + 1 : lon;
}

void wrl_apply_tex(int i, int j)
{
  const int imax = wrl_imax(), jmax = wrl_jmax(), n = clampi(tex_app_size, 1, TEX_APP_MAX);
  const bool builtin = wset.map_tex_app < 0;
  // Negative rows are built-in uses and the others custom slots: row -83 becomes use 14, row 0
  // becomes CUS_TEX_SLOT0.
  const int use = builtin ? wset.map_tex_app + BUILTIN_USES : wset.map_tex_app + CUS_TEX_SLOT0;
  // A custom texture without its bitmap would leave the map nothing to draw.
  if (!builtin && (use >= TEX_INDEXES || ram.vram[use] == 0)) {
    MACIBM_alert(mnw.top_win, "This custom texture has no bitmap yet!",
                 "Click its name in the list to choose one.", "", "", 15);
    return;
  }
  // Cell (i, j) is the low corner of the spread, which grows towards higher i and j. Near the
  // border it is cut, not shifted: a 3x3 spread started at imax - 1 fills a single column.
  for (int ci = 0; ci < n && i + ci < imax; ci++)
    for (int cj = 0; cj < n && j + cj < jmax; cj++) {
      const int a = i + ci, b = j + cj;
      landuse[a][b] = use;
      float(*st)[2] = planest[a][b];
      if (builtin) {
        // A built-in use has no spread, so size and place are cleared and every cell shows the
        // whole texture.
        tex_polys[a][b] = i_in[a][b] = j_in[a][b] = 0;
        const float whole[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        memcpy(st, whole, sizeof whole);
      } else {
        // The spread is stored less one, as the tile code expects; handle_map adds the one back
        // when it reads it.
        tex_polys[a][b] = n - 1, i_in[a][b] = ci, j_in[a][b] = cj;
        // A custom texture's cells carry their place in the leading digits,
        // which a body identifier would share.
        ter_body_id[a][b] = 0;
        // Each cell shows its own share of the bitmap. With n = 4, place (1, 2) covers 0.25 to 0.5
        // in s and 0.5 to 0.75 in t. A spread cut at the border keeps these shares, so it shows
        // part of the picture instead of squeezing it.
        const float s0 = (float)ci / n, s1 = (float)(ci + 1) / n;
        const float t0 = (float)cj / n, t1 = (float)(cj + 1) / n;
        st[0][0] = s0, st[0][1] = t0, st[1][0] = s0, st[1][1] = t1;
        st[2][0] = s1, st[2][1] = t1, st[3][0] = s1, st[3][1] = t0;
      }
    }
  wset.drawtex = builtin && is_water(use) ? 0 : 1;
  wset.map_dirty = tile_edit.map_dirty = 1;
}

// Counts places from (i, j), so the given cell becomes place (0, 0) of its block. With turn 0 only
// these place numbers are rewritten and the corners stay; the mouse code passes its press flag
// here, so holding the button turns the block once.
void wrl_rotate_block(int i, int j, int turn)
{
  const int imax = wrl_imax(), jmax = wrl_jmax(), n = clampi(tex_app_size, 1, TEX_APP_MAX);
  // Cut at the tile's edge like an application, so a spread that ends on
  // the edge turns whole.
  for (int ci = 0; ci < n && i + ci < imax; ci++)
    for (int cj = 0; cj < n && j + cj < jmax; cj++) {
      const int a = i + ci, b = j + cj;
      const bool custom = landuse[a][b] >= BUILTIN_USES;
      i_in[a][b] = custom ? ci : 0;
      j_in[a][b] = custom ? cj : 0;
      if (!turn) continue;
      static const int next[5] = {0, 4, 1, 2, 3};   // 4 -> 3 -> 2 -> 1 -> 4
      const int o = next[orientation(planest[a][b])];
      // The corners are rebuilt from the new orientation and the place set above, so i_in and j_in
      // must be written first. Built-in uses pass a spread of 1 and keep the whole texture.
      corners_of(o, custom ? n : 1, i_in[a][b], j_in[a][b], planest[a][b]);
    }
  wset.map_dirty = tile_edit.map_dirty = 1;
}

// The ranges are cells, both ends included, and i2 and j2 must stay below the last node because i
// + 1 and j + 1 are read. A point on a shared edge goes to the first cell in scan order. On a miss
// the result is 0 and ci and cj are left untouched.
int wrl_cell_at(float x, float y, int i1, int j1, int i2, int j2, int* ci, int* cj)
{
  for (int i = i1; i <= i2; i++)
    for (int j = j1; j <= j2; j++) {
      const int ii[4] = {i, i, i + 1, i + 1}, jj[4] = {j, j + 1, j + 1, j};
      // Inside a convex quadrilateral: on one side of all four edges.
      int pos = 0, neg = 0;
      for (int k = 0; k < 4; k++) {
        const float* p = plotxyz[ii[k]][jj[k]];
        const float* q = plotxyz[ii[(k + 1) % 4]][jj[(k + 1) % 4]];
        // The sign tells on which side of edge p to q the point lies. In a square from (0, 0) to
        // (10, 10), point (3, 5) gives -30, -50, -70, -50 and is inside; (13, 5) gives -130 on the
        // first edge but 30 on the third and is outside. Zero, a point on the edge line, counts
        // for neither side.
        const float c = (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]);
        if (c > 0) pos++;
        if (c < 0) neg++;
      }
      if (pos == 0 || neg == 0) {
        *ci = i, *cj = j;
        return 1;
      }
    }
  return 0;
}

// Returns 1 once the name is stored, whether or not the bitmap then loads, and 0 for a bad row or
// a file outside the folder.
int wrl_set_custom_tex(int t, const char* path)
{
  if (t < 0 || t > TEX_LIST_LAST) return 0;
  // The name is kept relative to the pack's texture folder, so the file
  // must lie inside it.
  char base[KL_STR + 32], full[KL_STR];
  snprintf(base, sizeof base, "%scustom terrain textures:", mnw.custom_scene_path);
  snprintf(full, sizeof full, "%s", path);
  // Both paths get the same treatment of their separators, otherwise the prefix comparison below
  // could fail on a file that does lie in the folder.
  set_dir_chars(base);
  set_dir_chars(full);
  const size_t bl = strlen(base), fl = strlen(full);
  // The 5 stands for at least one character of name plus a four-character extension, which also
  // keeps the cut at fl - 4 inside the file's own name.
  if (!mnw.custom_scene_path[0] || fl < bl + 5 || strncmp(full, base, bl) != 0) {
    MACIBM_alert(mnw.top_win, "That texture is not in this scenery's custom terrain textures folder!",
                 base, "", "", 15);
    return 0;
  }
  char rel[TILE_NAME_LEN + 1] = "", abs_path[KL_STR];
  snprintf(abs_path, sizeof abs_path, "%s", full);
  rel_abs_custom_file_path(14, rel, abs_path, 0);
  snprintf(wset.texpath[t], WSET_TEXPATH_LEN, "%s", rel);
  snprintf(tile_edit.texpath[t], TILE_NAME_LEN, "%s", rel);
  // Done after abs_path was copied, so the stored name keeps its extension.
  full[fl - 4] = 0;   // the loader adds the extension
  int w = 0, h = 0;
  const int slot = CUS_TEX_SLOT0 + t;
  if (OGL_texbmp(BMP_TEXTURE, slot, TEX_RGB_MIP, full, &w, &h)) {
    // Rounds each side up to a power of two: a 300 by 200 bitmap gives totals of 512 by 256, while
    // the use sizes stay 300 and 200.
    int pw = 1, ph = 1;
    while (pw < w) pw *= 2;
    while (ph < h) ph *= 2;
    wset.dx_use[slot] = (float)w, wset.dy_use[slot] = (float)h;
    wset.dx_tot[slot] = (float)pw, wset.dy_tot[slot] = (float)ph;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// The mouse in the map
// ---------------------------------------------------------------------------

void wrl_terrain_mouse()
{
  if (!mnw.now_dragging || mnw.menu_up != -1 || !mouse_in_map()) return;
  const int tool = wset.map_mode, imax = wrl_imax(), jmax = wrl_jmax();
  const float lat = ret_lat(mnw.my), lon = ret_lon(mnw.mx, mnw.my);
  const bool press = mnw.mouse_clicked != 0;
  // wrl_move_node and the elevation copy below set no flags themselves, so they are raised here
  // for them.
  wset.map_dirty = tile_edit.map_dirty = 1;

  // These tools choose their node on the press and keep it for the whole drag, so a dragged node
  // is not swapped for another one it passes. The copy and square-grid tools choose again on every
  // call, which is how they sweep over nodes.
  const bool pick_on_press = tool == TOOL_BODY_ID || tool == TOOL_DRAG_NODE ||
                             tool == TOOL_ELEVATION || tool == TOOL_ROTATE_TEX || tool == TOOL_APPLY_TEX;
  if ((pick_on_press && press) || tool == TOOL_COPY_ELEV || tool == TOOL_SQUARE_GRID)
    wrl_nearest_node(lat, lon, tool == TOOL_SQUARE_GRID, &wset.map_i_elev, &wset.map_j_elev);
  const int i = clampi(wset.map_i_elev, 0, imax), j = clampi(wset.map_j_elev, 0, jmax);

  switch (tool) {
    case TOOL_DRAG_NODE: wrl_move_node(i, j, lat, lon); break;
    case TOOL_COPY_ELEV:
      // The press only samples the elevation; later calls of the same drag write it to whichever
      // node is then nearest.
      if (press) elev_ref = planexyz[i][j][1];
      else planexyz[i][j][1] = elev_ref;
      break;
    case TOOL_SQUARE_GRID:
      if (press) {
        i_ref = i, j_ref = j, lat_ref = planelat[i][j], lon_ref = planelon[i][j];
      } else {
        // Spaces nodes evenly from the anchor, one degree divided by the number of cells. With
        // jmax at 100, a node two rows above the anchor lands 0.02 degrees north of it. The cast
        // keeps the division from being done in integers.
        wrl_move_node(i, j, lat_ref + (float)(j - j_ref) / jmax, lon_ref + (float)(i - i_ref) / imax);
      }
      break;
    case TOOL_ROTATE_TEX:
    case TOOL_APPLY_TEX: {
      const float x = mnw.mx + mnw.win_x, y = mnw.my + mnw.win_y;
      int ci, cj;
      // Searches up to two cells either side of the node chosen on the press, since on a distorted
      // grid the nearest node need not be a corner of the cell under the mouse. The node stays
      // fixed during a drag, so the drag reaches only cells in that neighbourhood.
      if (!wrl_cell_at(x, y, clampi(i - 2, 0, imax - 1), clampi(j - 2, 0, jmax - 1),
                       clampi(i + 2, 0, imax - 1), clampi(j + 2, 0, jmax - 1), &ci, &cj))
        break;
      if (tool == TOOL_APPLY_TEX) wrl_apply_tex(ci, cj);
      else wrl_rotate_block(ci, cj, press);
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------------------
// The screen
// ---------------------------------------------------------------------------

void handle_map()
{
  if (check_if_custom()) return;
  static const char* const help[7] = {
      "Use this option to change the body ID of a given node. Zoom WAY in to see the body ID as a little red number for each node. This ID controls how bits of land and water connect, and can almost certainly be left at the default!",
      "Use this option to drag nodes around to edit scenery. The selected node has a little red rectangle around it.",
      "Use this option to change the elevation (above sea level) of the selected node. The selected node has a little red rectangle around it.",
      "Click on the poly whose elevation you want to use... then, holding the mouse down, drag across all the polys you want set to that elevation!",
      "Click on the poly whose location you want to use as an anchor... then, holding the mouse down, drag across all the polys you want to make a perfectly-square grid!",
      "Use this option to rotate the custom texture (if any) of the polygon you click on.",
      "Use this option to apply the texture selected in the list below to the polygon you click on.",
  };
  // A label of two lines (a long tool name wraps) keeps clear of the next.
  for (int t = 0; t < 7; t++) BTN_is_int(30, 650 - WRL_TOOL_PITCH * t, &wset.map_mode, t, wrl_right(mnw.text[txt_span(7, 13) + t]), help[t]);

  for (int k = 1; k <= TEX_APP_MAX; k++) {
    char label[8];
    snprintf(label, sizeof label, "%dx%d", k, k);
    // Five buttons to a row: 7 comes out at x = 92 in the lower row.
    const float x = 40 + 52.0f * ((k - 1) % 5), y = k <= 5 ? 510 : 485;
    if (BTN_bool_action(x, y, tex_app_size == k, 0, label)) tex_app_size = k;
  }

  const int imax = wrl_imax(), jmax = wrl_jmax();
  const int i = clampi(wset.map_i_elev, 0, imax), j = clampi(wset.map_j_elev, 0, jmax);
  if (wset.map_mode == TOOL_BODY_ID) body_id_field(i, j);
  if (wset.map_mode == TOOL_ELEVATION) elevation_field(i, j);
  texture_list();

  // The rotate tool turns a cell by its own spread.
  if (wset.map_mode == TOOL_ROTATE_TEX && mouse_in_map()) {
    // Has to run before wrl_terrain_mouse, because wrl_rotate_block takes its block size from
    // tex_app_size.
    int ci, cj;
    if (wrl_cell_at(mnw.mx + mnw.win_x, mnw.my + mnw.win_y, 0, 0, imax - 1, jmax - 1, &ci, &cj))
      tex_app_size = clampi(tex_polys[ci][cj] + 1, 1, TEX_APP_MAX);
  }
  wrl_terrain_mouse();
}

void pick_tex_from_map()
{
  int ci, cj;
  if (!wrl_cell_at(mnw.mx + mnw.win_x, mnw.my + mnw.win_y, 0, 0, wrl_imax() - 1, wrl_jmax() - 1,
                   &ci, &cj))
    return;
  const int use = landuse[ci][cj];
  // Runway surfaces and the like (97..999) are in no row of the list.
  if (use >= BUILTIN_USES && use < CUS_TEX_SLOT0) return;
  // Reverses the mapping of wrl_apply_tex: use 14 gives row -83, and the first custom slot gives
  // row 0.
  const int t = use >= CUS_TEX_SLOT0 ? use - CUS_TEX_SLOT0 : use - BUILTIN_USES;
  if (t < TEX_LIST_TOP || t > TEX_LIST_LAST) return;
  // Puts the picked row at the top of the list, or shows the last full page when the row is too
  // near the end.
  wset.tex_list_os = clampi(t, TEX_LIST_TOP, TEX_LIST_LAST - TEX_LIST_ROWS + 1);
  wset.map_tex_app = t;
}

int flatten_water()
{
  const int imax = wrl_imax(), jmax = wrl_jmax();
  int changed = 0;
  // Taking every second cell in each direction means that cells of one pass share no nodes, so
  // their order within the pass does not matter. Together the four passes visit each cell once.
  for (int pass = 0; pass < 4; pass++) {
    const int pi = pass / 2, pj = pass % 2;   // (even, even), (even, odd), (odd, even), (odd, odd)
    for (int i = pi; i < imax; i += 2)
      for (int j = pj; j < jmax; j += 2) {
        const int ii[4] = {i, i, i + 1, i + 1}, jj[4] = {j, j + 1, j + 1, j};
        bool wet = false;
        float low = planexyz[i][j][1];
        for (int k = 0; k < 4; k++) {
          // Land use is read at all four corner nodes, so a dry cell also counts as wet when a
          // neighbour on its higher i or j side is water.
          wet = wet || is_water(landuse[ii[k]][jj[k]]);
          low = std::fmin(low, planexyz[ii[k]][jj[k]][1]);
        }
        if (!wet) continue;
        for (int k = 0; k < 4; k++) {
          float& e = planexyz[ii[k]][jj[k]][1];
          // Elevations only go down: corners at 12, 10, 11 and 15 all end at 10. A cell that is
          // already level changes nothing, so a tile with flat water is not marked as changed.
          if (e > low) e = low, changed = 1;
        }
      }
  }
  // A lowered elevation is an unsaved change like any other edit.
  if (changed) wset.map_dirty = tile_edit.map_dirty = 1;
  return changed;
}
