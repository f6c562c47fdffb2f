// GENWRLD.h -- the world database and terrain services the flight model
// asks of the loaded scenery region.
//
// The terrain of the loaded region is a grid of cells; a cell (i, j) has
// corner nodes (i, j), (i, j + 1), (i + 1, j) and (i + 1, j + 1) of the
// region's land-use grid of TERRAIN_NODES nodes per row.  Callers keep the
// cell of each point they track (flt[].i and .j, one pair per projectile)
// and pass it back as the next guess.  Heights are world y in metres; x east
// and z south in the local frame of the reference tile.
//
// Until the region loader fills the grid, the surface is flat, dry, still
// ground at height 0.  A surface installed in terrain_override answers in
// its place (runs without a loaded region: the tests' flat, sloped and
// moving-deck worlds).
#pragma once

constexpr int TERRAIN_NODES = 401;                 // land-use nodes per row of the region grid
constexpr int TERRAIN_CELLS = TERRAIN_NODES - 1;   // cells per row; cell indexes 0..399

// ---------------------------------------------------------------------------
// Terrain queries
// ---------------------------------------------------------------------------

// Height of the surface at (x, z): ground, or with mode 1 also obstacles,
// ship decks and surface roughness (ground contact); mode 0 the plain
// terrain (projectiles and stores).  svx, svy, svz receive the surface's
// velocity there (m/s, world axes; non-zero on a moving deck).  i, j are the
// cell guess on entry (both 0: estimated from the position in the region)
// and the cell holding the point on return.  tag names the caller and is a
// label only.
float find_local_y(float x, float z, float* svx, float* svy, float* svz, int* i, int* j, int mode,
                   const char* tag);

// True when any corner node of cell (i, j) is water (land use 14 or 15).
// A cell outside the grid is dry.  No side effect.
bool poly_is_wet(int i, int j);

// ---------------------------------------------------------------------------
// Replacement surface
// ---------------------------------------------------------------------------

// Either field may be null; a null field leaves that query to the region.
struct terrain_override_struct {
  float (*height)(float x, float z, float* svx, float* svy, float* svz, int* i, int* j, int mode);
  bool (*wet)(int i, int j);
};
extern terrain_override_struct terrain_override;

// True when the point (x, y, z) lies inside the loaded region (mnw.lox ..
// hix east, loz .. hiz south); mode is passed by the callers, unused.
bool xyz_inregion(float x, float y, float z, int mode);
