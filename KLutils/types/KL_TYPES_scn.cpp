// KL_TYPES_scn.cpp -- the scene record and the weather grid.
#include "KL_TYPES.h"

scenerystruct scn;
float wxr[WXR_ROWS][WXR_COLS];
