// INITNAV.h -- the world database readers and the region load.
#pragma once

// Replaces the whole world database: the planet's (mnw.planet) "apt.dat",
// "nav.dat" and "fix.dat", then "Earth nav data:apt.dat" of every folder of
// cus_path, the folder first in name order read last; each custom airport
// empties every earlier airport of its identifier (case-blind).  Holds the
// navigation display's selections inside the new tables.  A missing or
// unreadable planet file, a full table, a bad number or a runway under 1 ft
// is a fatal alert.  Borrows the region's corner (env.lat_sou, env.lon_wes):
// callers set the region afterwards.
void read_aptnavfix_dat();
// Reads the records of the open "apt.dat" (slot inf_use) up to and
// including its end record 99, appending to the tables; each airport is
// completed by finish_apt when the next one opens and at the end.
void read_apt_dat();
// Completes the last airport of the tables (apt_wrl_max; none: nothing):
// without any taxiway record ('x') of its own, each asphalt or concrete
// runway over 600 m gets a parallel taxiway, three connectors and an apron,
// appended to its runway range; a start location or tower viewpoint the file
// left at 0, 0 goes to the widest taxiway pavement.  A second call changes
// nothing.
void finish_apt();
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
