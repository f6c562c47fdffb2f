// KL_TYPES_tile.h -- what a scenery tile fills beside the region's terrain
// grid (KL_TYPES_region.h): node positions in degrees, custom texture
// spreads, and what a tile carries besides its grid (objects, line
// features), kept for the code that builds them.
//
// The simulator reads its tiles into the region's grid at each tile's offset
// in the loaded region; the scenery editor uses the first tile's worth of it
// for the one tile it edits.  Arrays are indexed [column][row]: columns from
// the west edge eastward, rows from the south edge northward.
#pragma once

#include "KL_TYPES.h"

enum {
  GRID_COLS = REGN_NODES_I,
  GRID_ROWS = REGN_NODES_J,
  TILE_NAME_LEN = CUS_TEX_LEN,   // every name field of a tile file
  TILE_TEX_NAMES = 500,     // custom terrain texture records of one tile
  // Custom terrain texture entry k (cus_tex_name) is texture slot 1000 + k;
  // slots 4000 and up hold the land-use borders, so a tile's textures take
  // only the first entries and stop short of them.
  CUS_TEX_SLOT0 = 1000,
  CUS_TEX_NAMES = 3000,
  TILE_OBJ_CAP = 20000,     // objects kept from the tiles of one load
};

// Per node.
extern float planelat[GRID_COLS][GRID_ROWS], planelon[GRID_COLS][GRID_ROWS];   // degrees
// planexyz, planest, landuse, ter_body_id, is_apt and cus_tex_name are the
// region's (KL_TYPES_region.h); a tile adds:
extern int tex_polys[GRID_COLS][GRID_ROWS];     // custom texture spread over (n + 1)^2 cells
extern int i_in[GRID_COLS][GRID_ROWS], j_in[GRID_COLS][GRID_ROWS];   // cell inside that spread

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
