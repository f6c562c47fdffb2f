// INITNAV.h -- the world database readers and the region load.
#pragma once

// Reads the airports, runways, navigation aids and fixes of the planet's
// database files.
void read_aptnavfix_dat();
// ---------------------------------------------------------------------------
// Region load (INITNAV_region.cpp)
// ---------------------------------------------------------------------------

// Loads the scenery region.  kind 1: whole, around the corner already in
// env.lat_sou / env.lon_wes; 2, 3, 4, 5: one tile further west, east,
// north, south, the caller having moved the corner already, with every
// stored local position (aircraft, ships, smoke, fires, camera, contrails,
// replay records, ordnance, flying stores) carried into the new frame and
// the weather field moved along.  Then the in-region flags, the local
// airports (at most 100) with their runway strips and menus, the
// radio-busy factor, the navigation-aid menus, the tiles (rows south to
// north, west to east within a row), and last the plugins' region event.
// why names the caller and is a label only.
void load_region(int kind, const char* why);
// The code of a region corner kept with each replay record:
// |lon| + |lat| x 10000 + s_lat x 1000000 + s_lon x 1000, s 2 for a corner
// at or north / east of 0, else 1; and the corner a code stands for.
int region_ref_code(float lat_sou, float lon_wes);
void region_ref_corner(int code, float* lat_sou, float* lon_wes);
// Where a flight starts while the world database has no airport: latitude,
// longitude (degrees) and runway heading (degrees true).
void initnav_start_point(float* lat, float* lon, float* psi);
