// KL_TYPES_tile.h -- the terrain grid a scenery tile is read into, and what
// a tile carries besides its grid (objects, line features, custom terrain
// texture names), kept for the code that builds them.
//
// The simulator reads its tiles into these arrays at each tile's offset in
// the loaded region; the scenery editor uses the first tile's worth of them
// for the one tile it edits.  Arrays are indexed [column][row]: columns from
// the west edge eastward, rows from the south edge northward.
#pragma once

#include "KL_TYPES.h"

enum {
  GRID_COLS = 451,          // regn_imax + 1 of the larger planet
  GRID_ROWS = 401,          // regn_jmax + 1
  TILE_NAME_LEN = 150,      // every name field of a tile file
  TILE_TEX_NAMES = 500,     // custom terrain texture records of one tile
  // Custom terrain texture entry k is texture slot 1000 + k; slots 4000 and
  // up hold the land-use borders, so the entries stop short of them.
  CUS_TEX_SLOT0 = 1000,
  CUS_TEX_NAMES = 3000,
  TILE_OBJ_CAP = 20000,     // objects kept from the tiles of one load
};

// Per node.
extern float planelat[GRID_COLS][GRID_ROWS], planelon[GRID_COLS][GRID_ROWS];   // degrees
// Local position in the simulator (x east, y up, z south, metres); the editor
// keeps only y, the elevation above sea level.
extern float planexyz[GRID_COLS][GRID_ROWS][3];
// Texture coordinates (s, t) of the cell whose south-west corner is this
// node, corners south-west, north-west, north-east, south-east.
extern float planest[GRID_COLS][GRID_ROWS][4][2];
extern int landuse[GRID_COLS][GRID_ROWS];       // 0..96 built in, 97.. texture slots, 1000 + k custom
extern int tex_polys[GRID_COLS][GRID_ROWS];     // custom texture spread over (n + 1)^2 cells
extern int i_in[GRID_COLS][GRID_ROWS], j_in[GRID_COLS][GRID_ROWS];   // cell inside that spread
extern int ter_body_id[GRID_COLS][GRID_ROWS];   // terrain body identifier 0..999
extern char is_apt[GRID_COLS][GRID_ROWS];       // cell flattened for an airport

// Custom terrain texture names of the loaded region; entry k is slot 1000 + k.
// An empty entry is free.
extern char cus_tex_name[CUS_TEX_NAMES][TILE_NAME_LEN];

// An object record of a tile: type 1..8, its position, the height in feet
// (types 2..6) or heading in degrees (type 8), and for type 8 the custom
// object's name relative to the custom-objects folder.
struct tile_obj_struct {
  int type;
  float lat, lon, value;
  char name[TILE_NAME_LEN];
};
extern tile_obj_struct tile_obj[TILE_OBJ_CAP];
extern int tile_obj_max;                        // last record in use, -1 none

// Line features in file order: 0 roads, 1 trails, 2 railroads, 3 power
// lines, 4 taxi lines, 5 rivers.  A node's flag is 1 when the chain goes on
// to the next node, -999 at the last node of a chain.
struct tile_line_struct {
  float lat, lon, flag;
};
enum { TILE_LINE_GROUPS = 6 };
inline constexpr int tile_line_cap[TILE_LINE_GROUPS] = {65000, 32000, 44000, 18000, 5000, 50000};
extern tile_line_struct* const tile_line[TILE_LINE_GROUPS];
extern int tile_line_max[TILE_LINE_GROUPS];     // last node in use per group, -1 none

// The scenery editor's state for the tile in edit (its settings record holds
// these once the editor is built).
struct tile_edit_struct {
  int map_lat_file, map_lon_file;               // south-west corner, whole degrees
  int map_dirty;                                // changed since read or written
  char texpath[TILE_TEX_NAMES][TILE_NAME_LEN];  // custom texture names; unused: "Untitled"
};
extern tile_edit_struct tile_edit;
