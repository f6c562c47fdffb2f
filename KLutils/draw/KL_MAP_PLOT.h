// KL_MAP_PLOT.h -- the terrain mesh drawing of the loaded region.
#pragma once

// Draws the region's terrain cells i1..i2 by j1..j2 of the node grid nodes
// (x, y, z per node), finest around cell (ic, jc), with lod levels and the
// given detail distance (m); mode 1 the 3-D scene.
void terrain_grid_2d_3d(const float (*nodes)[401][3], int i1, int j1, int i2, int j2, int ic,
                        int jc, int lod, float detail_dist, int mode);
