// KL_MAP_TEX.h -- land-use texture sets and border masks: which texture-set
// folder a land use takes at a given place, and everything the terrain
// drawing needs about land use once a region is loaded.
//
// Cell (i, j) of the region has the corners A = node (i, j), B = (i, j+1),
// C = (i+1, j+1), D = (i+1, j); every four-entry table is in that order.
#pragma once

#include "KL_TYPES_region.h"

enum {
  CELL_BORDER = 4000,      // PLOT_planetex of a cell whose corners differ
  NO_LAYER = 9999,         // an empty border layer
  MASK_SLOT0 = 4000,       // masks of land-use slot k: MASK_SLOT0 + 14 k + pattern - 1
  MASKS_PER_USE = 14,
};

// What each cell shows: a land-use slot 0..48, a custom texture slot
// 1000..3999, or CELL_BORDER.
extern int PLOT_planetex[REGN_NODES_I][REGN_NODES_J];
// A border cell's layers: 0 the base land-use slot, 1..3 overlays with
// their mask slots; NO_LAYER marks an empty layer, always at the end.
// BORD_alphatex[0] repeats the base slot.
extern int BORD_planetex[REGN_NODES_I][REGN_NODES_J][4];
extern int BORD_alphatex[REGN_NODES_I][REGN_NODES_J][4];
extern int land_tex_dx, land_tex_dy;              // size of the last land-use texture loaded
extern int alph_tex_semi_dx, alph_tex_semi_dy;    // cut size of the mask image being cut
// Land-use textures uploaded so far (masks not counted): a load that finds
// every texture already in place adds nothing.
extern int land_tex_uploads;

// The texture path (below the bitmaps folder, no extension) of land-use
// slot `slot` at (lat, lon) in p0 and its four mask images "_C1" .. "_C4"
// in p1 .. p4, each KL_STR bytes: the set folder of the land use whose
// range covers the place, the smallest range winning and the first listed
// on a tie.  Written only when a set covers the place; callers clear them.
void get_tex_paths(int slot, char* p0, char* p1, char* p2, char* p3, char* p4, float lat,
                   float lon);

// The border pattern 1..14 of the corners whose slot is `slot`; 0 after a
// fatal alert when none or all four carry it.
int which_border_index(int a, int b, int c, int d, int slot);
// 1 when the diagonal pattern (13, 14) of cell (i, j) stays one mask.
int is_land_bridge(int i, int j, int pattern);
// Cuts the square alpha mask at texel (column, row) of the mask image just
// loaded into the shared pixel buffer and uploads it to `slot` with all
// mip levels.
void make_border_texture(int slot, int column, int row);

// After the tiles of a region are read: node normals, the cell textures and
// border layers, and the region's land-use textures, spec files and masks.
// The scenery editor runs it on every frame of its map for the one tile it
// holds (151 x 201 nodes on Earth), with normals from the nodes' latitude,
// longitude and height, and reads no spec files.
void prep_border_texes();
