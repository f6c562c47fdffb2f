// TILE_READ.h -- reading one scenery tile into the loaded region.
#pragma once

// Reads the tile of whole-degree corner (lat, lon) into the region grid with
// its south-west node at column ioff, row joff.  full: 1 on a whole region
// load, 0 on a shift (above 50000 m a shift reads no file).  A tile without
// a file anywhere becomes flat sea.  Fills the grid, widens
// mnw.map_min_elev / map_max_elev, keeps the tile's objects and line
// features (tile_obj, tile_line) and loads its custom terrain textures.
void read_quadrant(int lat, int lon, int ioff, int joff, int full);
