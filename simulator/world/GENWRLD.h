// GENWRLD.h -- the scenery region's extent and the terrain services the
// flight model, the traffic, the ships and the scene ask of it.
//
// The terrain is the region's node grid planexyz (KL_TYPES_region.h): cell
// (i, j), i = 0 .. regn_imax - 1 west to east and j = 0 .. regn_jmax - 1
// south to north, is split into triangle A of nodes (i, j), (i, j+1),
// (i+1, j) and triangle B of nodes (i, j+1), (i+1, j+1), (i+1, j).  Callers
// keep one cell pair per thing they track (flt[].i and .j, each boat, ...)
// and pass it back as the next guess.  Heights are local y in metres; x
// east and z south about the region's centre.
//
// Until a region has been loaded into the grid, the surface is flat, dry,
// still ground at height 0.  A surface installed in terrain_override answers
// in its place (the tests' flat, sloped and moving-deck worlds).
#pragma once

// ---------------------------------------------------------------------------
// Region extent
// ---------------------------------------------------------------------------

// The region's extent in local metres (mnw.lox, hix west and east x;
// mnw.loz, hiz north and south z) from its corner env.lat_sou and the
// planet, measured at the edge nearest the equator, and the map scale that
// fits it on the map screen (con.mtrtopix, con.pixtomtr).  Part of every
// region load.  A planet other than Earth or Mars is fatal.
void set_region_extent();

// ---------------------------------------------------------------------------
// Terrain queries
// ---------------------------------------------------------------------------

// Height of the surface under (x, z).  i, j carry the caller's cached cell
// in and the cell holding the point out; both 0 has the first cell estimated
// from the position in the region's extent.  With contact 0 this is the
// plain terrain and svx, svy, svz are not written.  With contact non-zero
// (asked only for the user aircraft's centre of gravity and gear, and the
// viewpoint) the surface state under the user's aircraft in env applies: the
// top of the object under it, or the deck of the carrier or frigate with the
// deck's velocity in svx, svy, svz (m/s, world axes; zero elsewhere), or a
// small roughness by surface kind.  tag names the caller and is a label
// only.  A planet other than Earth or Mars is fatal.
float find_local_y(float x, float z, float* svx, float* svy, float* svz, int* i, int* j,
                   int contact, const char* tag);

// Whether (px, pz) lies on the inner (right-hand) side of the edge P -> Q
// of a shape whose corners run clockwise seen from above with north up, or
// less than slack metres beyond it: along x for an edge that runs more
// north-south than east-west, else along z.  P and Q are local x, y, z; an
// edge of no length holds nothing.
bool terrain_edge_holds(const float* P, const float* Q, float px, float pz, float slack);

// True when any corner node of cell (i, j) is water (land use 14 or 15).
// A cell outside the grid is dry.  No side effect.
bool poly_is_wet(int i, int j);

// 1 when the local point (x, y, z) lies inside the loaded region shrunk by
// margin degrees on every side (bounds inclusive), else 0.  A planet other
// than Earth or Mars is fatal.
int xyz_inregion(float x, float y, float z, float margin);

// ---------------------------------------------------------------------------
// Replacement surface
// ---------------------------------------------------------------------------

// Either field may be null; a null field leaves that query to the region.
// The height hook gets svx, svy, svz already zeroed and mode = contact.
struct terrain_override_struct {
  float (*height)(float x, float z, float* svx, float* svy, float* svz, int* i, int* j, int mode);
  bool (*wet)(int i, int j);
};
extern terrain_override_struct terrain_override;

// ---------------------------------------------------------------------------
// Runways of the region
// ---------------------------------------------------------------------------

// The latitudes and longitudes (lat[4], lon[4]; third[4] elevations, may be
// null) of the corners of a runway record's whole pavement, blast pads
// included: start end (the end of its own number) left then right, looking
// along its heading, then the far end left then right.  Reads the record at
// the cursor rwy_wrl, not at rwy; apt gives the elevation.  flag is the
// map's draw request, which this copy does not draw.
void plot_build_rwy(int apt, int rwy, float* lat, float* lon, float* third, int flag);

// Lays runway record rwy of airport apt into the region's runway tables as
// region runway geo (KL_TYPES_runway.h): its windsocks, then n + 1
// cross-sections from the start end to the far end, one per width of
// length, each with its segment's texture; *count is the region's
// cross-section counter (ram.runway_polys_used), advanced once per entry.
// More than the table holds is a fatal alert.
void set_up_runway_geo(int apt, int rwy, int geo, int* count);

// 1 when local (x, z) lies on, or within 5 m of, one of airport apt's
// runway records other than region runway except_geo (-1: any); taxiways,
// connectors and aprons count only when taxiways is non-zero.
int in_runway(int apt, int except_geo, int taxiways, float x, float z);

// ---------------------------------------------------------------------------
// Runway lights of the region
// ---------------------------------------------------------------------------

// Lays out the lights of runway record rwy of airport apt, already built as
// region runway geo by set_up_runway_geo (as every other record of the
// airport must be, so that lights stay off their pavement), into the light
// table (KL_TYPES_runway.h) from the lighting classes of its code: the
// airport's beacon (first record only), the outline of a taxiway-lit
// record, and for numbered records edge and centre-line lights, threshold
// and end bars, touchdown zones, approach lights, the rabbit and the slope
// indicators of each end.  *count is ram.runway_lights_used.  Sets
// geo_lo_lit[geo] and geo_hi_lit[geo] (an empty range when no light is
// laid) and hides (height -9999) a windsock of the runway that stands on
// any pavement of the airport.  More lights than the table holds is fatal.
void set_up_runway_lit(int apt, int rwy, int geo, int* count);

// Appends one light at local (x, z), dy metres above airport apt's
// elevation on the sphere, with code plus the facing addition (facing 0:
// toward the approach to end 0, 1: to end 1, 2: all sides).  With
// off_pavement set, a point on another runway or taxiway of the airport
// than region runway geo adds nothing.  More than the table holds is fatal.
void as_light_xyz(int* count, float x, float dy, float z, int code, int apt, int geo, int facing,
                  int off_pavement);

// ---------------------------------------------------------------------------
// Weather field (wxr, KL_TYPES_scn.h)
// ---------------------------------------------------------------------------

// Rebuilds the 129 x 129 block of sector (col, row) of the region, wxr[i][j]
// for i = 128 col .. 128 (col + 1) and j = 128 row .. 128 (row + 1): zero,
// fractal detail seeded from atm.weather_seed + 90 |col| + |row|, clamped
// into 0 .. 1.  The block's border stays 0, so neighbouring sectors join
// without a step.  A sector outside the grid is ignored.
void gen_wx_for_sec(int col, int row);

// Adds midpoint-displacement detail of levels first_level .. last_level to
// the block i0 .. i1 by j0 .. j1 (inclusive) of a float grid whose element
// (i, j) is grid[i * stride + j].  Level L cuts the block into 2^L x 2^L
// squares; each square's centre rises by 2^-L (half that at level 0) times
// a value between lo and hi from the shared random table, and the square's
// inside is interpolated from its border and centre.  Square borders are
// never written.  No allocation.
void fractalize(int i0, int j0, int i1, int j1, float* grid, int stride, float lo, float hi,
                int first_level, int last_level, int seed);

// Moves wxr one sector (128 cells) against a region shift of dlon, dlat
// tiles (each -1, 0 or 1), so every kept value stays over the same ground;
// the sectors that left the region are dropped and the cells of the new
// column or row keep what they held until they are generated.
void shift_wx(int dlon, int dlat);

// The weather sectors a region load makes: every sector of the planet's
// region when dlon and dlat are both 0 (a full load, a new seed), else only
// the column or row a shift brought in (west: column 0, east: the last
// column, south: row 0, north: the last row).
void gen_wx_for_region(int dlon, int dlat);
