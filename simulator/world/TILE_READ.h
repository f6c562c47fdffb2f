// TILE_READ.h -- reading one scenery tile into the loaded region.
#pragma once

#include "KL_TYPES_region.h"

// Reads the tile of whole-degree corner (lat, lon) into the region grid with
// its south-west node at column ioff, row joff.  full: 1 on a whole region
// load, 0 on a shift (above 50000 m a shift reads no file).  A tile without
// a file anywhere becomes flat sea.  Fills the grid, widens
// mnw.map_min_elev / map_max_elev, keeps the tile's objects and line
// features (tile_obj, tile_line), places the objects, lays the line features
// on the terrain and loads its custom terrain textures.
void read_quadrant(int lat, int lon, int ioff, int joff, int full);
// 1 until the start-up's first region is read: a damaged tile under the
// aircraft then is a refusal, later it is sea.
extern int tile_at_start;

// ---------------------------------------------------------------------------
// Line features laid on the terrain (TILE_READ_vector.cpp)
// ---------------------------------------------------------------------------
//
// Kinds: 0 roads, 1 trails, 2 railroads, 3 power lines, 4 taxiway lines,
// 5 rivers, each building chains of records in its region table
// (geo_roads ... geo_rivers, counts mnw.road_max ... mnw.river_max).  Every
// point of a chain becomes a node dropped onto the terrain, with extra nodes
// wherever a stretch crosses an edge of the terrain mesh; taxiway corners
// are rounded; power lines get towers about every 500 m.  When a group is
// finished each of its nodes carries its left and right edge points,
// heading, texture run and surface normal (KL_TYPES_region.h).  A full
// table, a point off its tile or a point off the region is fatal.

// The last two points of the chain being built: (x_old1, z_old1) the
// previous point, (x_old2, z_old2) the one before.  Kept across groups and
// tiles; a group's first point never uses them.
extern float x_old1, z_old1, x_old2, z_old2;

// One point of a line group from the tile file being read (kind 4: float
// latitude, float longitude and 'c' / 'e' / 'g'; the others: an int32
// position code against the tile's corner, negative at a chain's end, 99
// ending the group).  0 at the end of the group; else 1 with the point and
// end = 1 when it is the last point of a chain.  A point off the tile
// (lat0 .. lat0 + 1, lon0 .. lon0 + 1) is fatal.
int scan_lat_lon(int kind, int lat0, int lon0, float* lat, float* lon, int* end);

// Appends one node at local (x, z) to `table` (records of GEO_REC floats,
// `*count` the last in use, `cap` records) on the terrain, 15 m higher over
// a water cell.  i, j: the cell to start the height search from (both 0:
// none), and the cell found.  Flag -999 when `end`, else 2 over water for
// kinds 0 to 2 (a bridge), else 1; the other elements are cleared.
void build_segment(int kind, float x, float z, float* table, int* count, int cap, int* i, int* j,
                   char end);

// Where the stretch through (c, d) of slope a = dx / dz and x extent b
// (the stretch runs from x = c to x = c + b) crosses the mesh edge
// (x1, y1, z1) - (x2, y2, z2): 1 and the crossing, else 0.  An edge that
// runs parallel to the stretch has no crossing.
int find_cross_point(float a, float b, float c, float d, float x1, float y1, float z1, float x2,
                     float y2, float z2, float* x, float* y, float* z);

// Building one group by hand: begin, each point (latitude, longitude and
// whether it ends its chain), finish.  The tile reader's form is
// build_vector_group, which takes the points from the file being read.
void vector_group_begin(int kind);
void vector_group_point(float lat, float lon, int end);
void vector_group_finish();
void build_vector_group(int kind, int lat0, int lon0);

// Orders records from .. last of `table` by their squared distance from
// (px, pz) in x, z, a chain's end counting 99999 further; equal keys keep
// their order.  Elements 0 to 5 and 8 move.
void order_stretch_nodes(float (*table)[GEO_REC], int from, int last, float px, float pz);
