// WRL_EDIT.h -- the editing of the tile in edit: the terrain mode's tools
// (WRL_TERRAIN.cpp), the obstacles (WRL_OBS.cpp) and the line features
// (WRL_VEC.cpp), and what they add to the editor's map.  The screens
// themselves are WRL_MODES.h; the functions here are the edits they make on
// a press or drag, so a script, a test or a benchmark can make the same
// edit the mouse makes.
#pragma once

#include "KL_TYPES_tile.h"

// ---------------------------------------------------------------------------
// WRL_TERRAIN: the terrain tools
// ---------------------------------------------------------------------------

enum {
  TOOL_BODY_ID = 0,       // select a node; its body identifier in a field
  TOOL_DRAG_NODE = 1,     // drag the nearest node
  TOOL_ELEVATION = 2,     // select a node; its elevation in a field
  TOOL_COPY_ELEV = 3,     // copy one node's elevation to the nodes dragged over
  TOOL_SQUARE_GRID = 4,   // snap the nodes dragged over to a regular grid
  TOOL_ROTATE_TEX = 5,    // turn a cell's texture a quarter turn
  TOOL_APPLY_TEX = 6,     // apply the land use or custom texture of the list
  TEX_LIST_TOP = -97,     // first row of the texture list: built-in land use 0
  TEX_LIST_ROWS = 9,      // rows shown at a time, 20 units apart, above the compass
  TEX_LIST_Y = 416,       // the first row's line
  WRL_TOOL_PITCH = 20,    // between the terrain tools' rows
  TEX_LIST_LAST = 499,    // last custom texture
  TEX_APP_MAX = 10,       // largest block of one custom application
};

// Side in cells of a custom-texture application, 1..10; the rotate tool
// sets it from the cell under the mouse.
extern int tex_app_size;

// The grid of the tile in edit: nodes 0..imax by 0..jmax, cells one less.
int wrl_imax();
int wrl_jmax();
// The node nearest (lat, lon) by |dlon| + |dlat|, the first of equals; with
// `inner` set the outermost row and column on each side are not candidates.
void wrl_nearest_node(float lat, float lon, int inner, int* i, int* j);
// Node (i, j) to (lat, lon); a node on the tile's border keeps its border
// coordinate, so the four corners never move.
void wrl_move_node(int i, int j, float lat, float lon);
// The block of tex_app_size cells a side from cell (i, j) east and north,
// cut at the tile's edge, takes set.map_tex_app (negative: built-in land
// use + 97, else custom texture 1000 + n); the map's texture drawing is
// turned off for water and on for anything else.
void wrl_apply_tex(int i, int j);
// The rotate tool on the block from cell (i, j): each cell's place within
// the block, and on the press (`turn`) the next quarter turn of its texture.
void wrl_rotate_block(int i, int j, int turn);
// The cell whose drawn quadrilateral holds screen point (x, y) (with the
// window offset, as plotxyz), searched over cells i1..i2, j1..j2; 1 found.
int wrl_cell_at(float x, float y, int i1, int j1, int i2, int j2, int* ci, int* cj);
// The mouse in the map for the current terrain tool, one frame: what the
// press and drag of handle_map do.
void wrl_terrain_mouse();
// Texture t of the list (0..499) becomes custom texture t: the name relative
// to the custom folder's "custom terrain textures:" folder of the chosen
// file `path`, loaded into slot 1000 + t.  0 and a message when the file
// lies outside that folder.
int wrl_set_custom_tex(int t, const char* path);

// ---------------------------------------------------------------------------
// WRL_OBS: obstacles, tile_obj[0 .. tile_obj_max], and their definitions
// ---------------------------------------------------------------------------

enum {
  OBS_DELETE = -2, OBS_MOVE = -1, OBS_SELECT = 0, OBS_CUSTOM = 8,
  OBS_DEFS = 750,         // object definitions the editor keeps at once
};

// Appends an obstacle (or with `rebuild` replaces obstacle `which`) at
// (lon, lat) with its fourth value (height in feet, or heading in degrees
// for type 8), the custom object's name relative to "custom objects:" (type
// 8) and its type.  Obstacles of one name share a definition.  The index of
// the obstacle, or -1 with a message when the list or the definitions are
// full or the name leads out of its folder.
int wrl_build_obs(float lon, float lat, float value, const char* name, int type, int rebuild,
                  int which);
// Obstacle n leaves the list; the later ones move down one place and the
// definitions no obstacle uses any more are freed.
void wrl_delete_obs(int n);
// Definitions in use (0..750).
int wrl_obs_defs();
// The obstacle nearest (lat, lon) in degrees; -1 for an empty list.
int wrl_nearest_obs(float lat, float lon);
// After a tile was read: its obstacles get their definitions; an obstacle
// or texture name that leads out of its folder is dropped and logged; the
// first obstacle and node are selected.
void wrl_edit_after_read();
// The obstacle tool's press (and for the move tool its drag) at (lat, lon).
void wrl_obs_mouse(float lat, float lon, int press);
// The object-file button of the selected custom obstacle with the chosen
// file's full path: the selected obstacle takes it.  1 when it did.
int wrl_obs_choose_file(const char* path);

// ---------------------------------------------------------------------------
// WRL_VEC: line features, tile_line[group][0 .. tile_line_max[group]]
// ---------------------------------------------------------------------------

enum {
  VEC_DRAG = 7, VEC_INSERT = 8, VEC_REMOVE = 9, VEC_NEW_CHAIN = 10,   // 10..15: groups 0..5
  VEC_CONT = 1, VEC_END = -999,   // node flags: the chain goes on, the chain ends
};

// A new chain of two nodes 0.01 degree long, north to south, centred on
// (lat, lon) in `group`: the index of its first node, or -1 when the group
// has no room.
int wrl_new_chain(int group, float lat, float lon);
// The used node nearest screen point (x, y) (map units, no window offset)
// becomes the selection; 0 when there is no node.
int wrl_select_node(float x, float y);
// A node beside the selection, on the side of longitude `lon`: 1 inserted,
// 0 no side (nothing happens), -1 the group is full (a message, no node lost).
int wrl_insert_node(float lon);
// The selected node leaves its group; a chain's end passes to the node
// before it, and a chain left with one node goes with it.  1 when removed.
int wrl_remove_node();
// The selected node to (lat, lon), kept on the tile.
void wrl_drag_node(float lat, float lon);
// The line tool's press (and for the drag tool its drag) at the mouse.
void wrl_vec_mouse(float lat, float lon, float x, float y, int press);

// A widget label drawn right of its box ("|" + text); the text stays valid
// for the next few calls.
const char* wrl_right(const char* text);

// ---------------------------------------------------------------------------
// On the map (called by plot_2d_map)
// ---------------------------------------------------------------------------

// Line features, obstacles, node and land-use labels, the selected node.
void wrl_plot_features();
// The map symbol of an obstacle type at a screen point.
void wrl_plot_thing(float x, float y, int type);
