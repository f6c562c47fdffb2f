// DO_MAPS.h -- the map screens.
#pragma once

// Runs the map screen (key -999) or pans and zooms it (0 north, 1 south,
// 2 west, 3 east, 4 zoom in, 5 zoom out).
void manage_map(int key);
