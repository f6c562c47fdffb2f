// KL_MAP_PLOT.h -- the terrain mesh drawing of the loaded region, for the
// 3-D scene, the terrain screen and the textured moving map.
#pragma once

#include "KL_TYPES_region.h"

// Cells of the window in the view cone this frame (1), written by a 3-D
// call with culling on and read by the passes after it.
extern char ter_inrange[REGN_NODES_I][REGN_NODES_J];
// Water animation phase 0..1 and drift, running for the whole program.
extern float ter_water_phase, wave_dx, wave_dz;

// Draws cells i1..i2-1 by j1..j2-1 of the node grid `nodes` (x, y, z per
// node; on the map x, y are screen positions and z is 0): each land-use
// slot's cells as west-to-east strips, the 4 x 4 cells around (ic, jc)
// singly, water animated, custom textures, and with `borders` set the
// masked overlays of border cells.  `dims` 3 for the scene, 2 for the map;
// `margin` (m) the view-cone margin of the culling, negative for none.
int terrain_grid_2d_3d(const float (*nodes)[REGN_NODES_J][3], int i1, int j1, int i2, int j2,
                       int ic, int jc, int dims, float margin, int borders);
// One cell as the triangles B D A and B C D: node and nrml point at corner
// A's entry of a grid array ([i][j] of a [451][401][3] table), so the other
// corners are the next row and column; st in corner order.
void terrain_poly_2d_3d(const float* node, const float* nrml, const float st[4][2]);
// The same with a texture coordinate for each of two units.
void terrain_multi_poly_2d_3d(const float* node, const float* nrml, const float st1[4][2],
                              const float st2[4][2]);
// The water texture coordinate of ground point (x, g) with the scale and
// drift of the last terrain call.
void ret_water_st(float x, float g, float st[2]);
