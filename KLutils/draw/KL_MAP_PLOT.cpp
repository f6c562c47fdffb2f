// KL_MAP_PLOT.cpp -- the terrain mesh drawing of the loaded region.
#include "KL_MAP_PLOT.h"

// Stand-in until the terrain mesh is drawn: the pass draws nothing.
void terrain_grid_2d_3d(const float (*)[401][3], int, int, int, int, int, int, int, float, int) {}
