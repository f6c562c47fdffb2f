// FUNCT_local.h -- local coordinates of the loaded region, runway call
// signs and the terrain height inside one grid cell.
//
// The world's side of the helper functions: region readers, tiles, runways
// and every placement need these and none of the flight model's
// accumulators.  Nothing here keeps state of its own.
//
//   FUNCT_local.cpp   local coordinates and call signs
//   FUNCT_cell.cpp    cell height and the cell of a point
#pragma once

// ---------------------------------------------------------------------------
// Local coordinates and runway call signs (FUNCT_local.cpp)
// ---------------------------------------------------------------------------
//
// Local metres about the centre of the loaded region: x east, y up, z south.
// The reference point is the region's south-west corner (env.lat_sou,
// env.lon_wes) plus lat_secs_os / lon_secs_os of the planet, at elevation 0,
// on a sphere of the planet's radius; elevation is height above the sphere.
// A planet other than 0 or 1 is a fatal alert.

void xyz_with_latlonel(float* x, float* y, float* z, double lat, double lon, double el);
void latlonel_with_xyz(float* lat, float* lon, float* el, double x, double y, double z);
// The same in double, for positions that must not lose metres when the
// reference moves (the aircraft's integrated position).
void xyz_with_latlonel_d(double* x, double* y, double* z, double lat, double lon, double el);
void latlonel_with_xyz_d(double* lat, double* lon, double* el, double x, double y, double z);
// A point stored against the corner (*ref_lat, *ref_lon) re-expressed
// against the current corner; the stored corner becomes the current one.
// Nothing changes while both differ by 0.1 degree or less.
void update_xyz_from_ref(float* x, float* y, float* z, float* ref_lat, float* ref_lon);
void update_dxyz_from_ref(double* x, double* y, double* z, float* ref_lat, float* ref_lon);
// "RWY 27L" from the spaced designator "2 7 L" ("PAD 18" for a pad; side
// letter 'x' means none).  out holds at least 8 characters.
void rway_to_cs(const char* name, int is_pad, char* out);

// ---------------------------------------------------------------------------
// Cell height (FUNCT_cell.cpp)
// ---------------------------------------------------------------------------

// The terrain height (local y, m) at (x, z) on grid cell (i, j) of the
// region mesh planexyz, the cell split along its diagonal from node
// (i, j + 1) to node (i + 1, j): the plane of the triangle holding the
// point, a point on the diagonal taking the north-east one.  A cell outside
// the grid is held at its edge.
float hs_h(int i, int j, float x, float z);
// The grid cell of local (x, z) held 0.05 degree inside the loaded region,
// found on the mesh (the view cone's terrain window).
void region_cell_held(float x, float z, int* i, int* j);
