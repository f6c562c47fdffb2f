// KL_TYPES_region.h -- the scenery region: the block of whole one-degree
// tiles around the user's aircraft (Earth 3 wide by 2 high, Mars 6 by 5)
// with its terrain grid, vector features, custom terrain texture names and
// the planet mesh.  The per-planet sizes (lat_secs, lon_secs, file_imax,
// regn_imax ...) are the shared header constants of KL_TYPES.h.
//
// Lifetime: every table is a fixed global, zero at program start and never
// allocated.  The region load owns the contents and rebuilds them on every
// full load and one-tile shift (the tile reader and the feature builder
// write only through it); between loads everyone else only reads.
//
// Grid arrays are indexed [i][j]: i the node column counted eastward from
// the region's west edge (0..regn_imax), j the node row counted northward
// from its south edge (0..regn_jmax).  They are dimensioned for Earth;
// Mars uses the first 385 x 321 entries and nothing reads beyond the
// current planet's regn_imax, regn_jmax.  Cell (i, j) is the quadrilateral
// of nodes (i, j), (i, j+1), (i+1, j+1), (i+1, j), its corners 0 (south-
// west), 1 (north-west), 2 (north-east), 3 (south-east) in that order.
//
// Counts (mnw.road_max ...) hold the index of the last record in use; -1
// means empty, so the first record written is index 0.
#pragma once

enum {
  REGN_NODES_I = 451,       // node columns of the grid arrays (Earth regn_imax + 1)
  REGN_NODES_J = 401,       // node rows (Earth regn_jmax + 1)
  GEO_REC = 12,             // floats of one vector-feature record
  GEO_KINDS = 6,            // roads, trails, railroads, power lines, taxiway lines, rivers
  ROADS_CAP = 65000,
  TRAILS_CAP = 32000,
  RAILROADS_CAP = 44000,
  POWERLINES_CAP = 18000,
  TAXILINES_CAP = 5000,
  RIVERS_CAP = 50000,
  CUS_TEX_CAP = 15000,      // custom terrain textures, slots 1000 + k
  CUS_TEX_LEN = 150,        // characters of a name, terminator included
  PLANET_LON_PTS = 361,     // planet mesh: longitude l - 180, l = 0..360
  PLANET_LAT_PTS = 181,     // latitude m - 90, m = 0..180
};

// Land-use codes with a fixed meaning in the region.
enum {
  LANDUSE_URBAN = 1,        // general urban land, turned into 80..83 on Earth
  LANDUSE_WATER = 14,       // water
  LANDUSE_SEA = 15,         // water; every node of a tile that has no file
  LANDUSE_URBAN_EDGE = 80,  // 80..83 urban land, 84 urban land under an airport
  LANDUSE_CUSTOM = 1000,    // 1000 + k: custom terrain texture k
};

inline constexpr float turn_rad = 15.0f;    // m, radius of a feature's rounded bends
inline constexpr float turn_step = 10.0f;   // degrees per step of a rounded bend
// m, half width of each vector-feature kind, by kind number
inline constexpr float geo_half_width[GEO_KINDS] = {18, 4, 3, 0, 0.2f, 50};

// ---------------------------------------------------------------------------
// Terrain grid
// ---------------------------------------------------------------------------
extern float planexyz[REGN_NODES_I][REGN_NODES_J][3];   // m, local x, y, z of the node; y the height
extern int landuse[REGN_NODES_I][REGN_NODES_J];         // land-use code of the node
extern char node_no_tile[REGN_NODES_I][REGN_NODES_J];   // 1: no scenery tile was found for the
                                                        // node's square (it stands in as sea)
extern float planest[REGN_NODES_I][REGN_NODES_J][4][2]; // texture s, t of the 4 corners of the cell
                                                        // whose corner 0 is this node
extern int ter_body_id[REGN_NODES_I][REGN_NODES_J];     // body identifier 0..999 of the node
extern char is_apt[REGN_NODES_I][REGN_NODES_J];         // 1: a runway passes through the cell
extern float planenrml[REGN_NODES_I][REGN_NODES_J][3];  // unit terrain normal at the node

// Entry k: name (relative to the custom-scenery texture folder) of the
// texture in slot 1000 + k; empty when free.
extern char cus_tex_name[CUS_TEX_CAP][CUS_TEX_LEN];

// ---------------------------------------------------------------------------
// Vector features: chains of records, a chain ending at the record whose
// element 8 is -999.  Elements: 0..2 left edge x, y, z; 3..5 right edge;
// 6 heading of the stretch leaving the node (degrees from north toward
// east); 7 texture coordinate along the feature; 8 node flag (1 ordinary,
// 2 bridge, 3 last before a bridge, -999 end); 9..11 unit surface normal
// (power lines: 11 is the mean heading of the two stretches).
// ---------------------------------------------------------------------------
extern float geo_roads[ROADS_CAP][GEO_REC];             // count mnw.road_max
extern float geo_trails[TRAILS_CAP][GEO_REC];           // mnw.trail_max
extern float geo_railroads[RAILROADS_CAP][GEO_REC];     // mnw.railroad_max
extern float geo_powerlines[POWERLINES_CAP][GEO_REC];   // mnw.powerline_max
extern float geo_taxilines[TAXILINES_CAP][GEO_REC];     // mnw.taxiline_max
extern float geo_rivers[RIVERS_CAP][GEO_REC];           // mnw.river_max

// ---------------------------------------------------------------------------
// Planet mesh, refilled by every region load and drawn by the scene
// ---------------------------------------------------------------------------
extern float planet_xyz[PLANET_LON_PTS][PLANET_LAT_PTS][3];   // m, local sea-level point
extern float planet_nrm[PLANET_LON_PTS][PLANET_LAT_PTS][3];   // unit mesh normal
extern float planet_st[PLANET_LON_PTS][PLANET_LAT_PTS][2];    // texture s, t: (l / 180, m / 180)

// Empties the tables a region load refills: the object-instance and six
// vector-feature counts become -1 (the object-definition and polygon counts
// stay), the instances' definition indexes, the airport flags, the node positions and the vector tables are
// zeroed, and the tiles' elevation range is opened (map_min_elev 9999,
// map_max_elev -9999) for the tile reader to narrow.
void clear_region_tables();
