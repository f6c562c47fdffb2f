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
// north, west to east within a row), the airport buildings and antennas,
// the height range, on Earth the fire, ships and highway cars, the object
// sort and checks, the planet mesh, and last the plugins' region event.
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
// ---------------------------------------------------------------------------
// What the region load lays over the tiles (INITNAV_dress.cpp), in the
// order it runs them
// ---------------------------------------------------------------------------

// Hangars (four, 45 m apart) and, with a tower, the control tower 270 m
// down the row, at every local airport with buildings: the row starts
// 4.2 runway widths (at least 80 m) right of the first runway record's
// centre and 0.35 of its length back, and runs along its heading.  A spot
// within 0.01 degree of the region's edge or on a runway of the airport is
// skipped.
void place_apt_buildings();
// The first navigation aid of the planet's database that is a station of
// its own: on Earth the slots before it hold the ships' landing aids.
int first_real_navaid();
// The antenna of every navigation aid strictly inside the region: NDB
// (types 2, 12), VOR (3), ILS and LOC (4, 5, along their course),
// glide slope (6), marker (7, 8, 9).
void place_navaid_objects();
// Earth.  The forest fire: kept on a shift while one still burns 20 nodes
// inside the grid, else all ten move to a steep dry node of the grid.
void place_fires(int shift);
// Earth.  Every ship out of the region goes to the last open-water spot of
// the scan near sea level that lies more than 20 km from the carrier, the
// frigate and their escorts.
void place_ships();
// Earth.  Each highway car gets an ordinary road record (-999 when 100
// draws find none), a lane and a place along it; with fewer than two road
// records every car has none and keeps its lane and place.
void place_hway_cars();
// Shows its progress line, sorts the object instances by their
// definition's day texture (stable), gives every definition with a day
// texture and no lit one the plain lit sheet (slot 310), and computes the
// normals of every element of every definition from its vertices.
void sort_obj_textures();
// The object tables' integrity: duplicate name keys, definitions and
// elements not made, instances out of texture order, instances,
// definitions and elements out of their tables or types, broken element
// ranges, elements no definition owns.  Each fault is a fatal alert.
void check_obj_tables();
// The planet's sea-level mesh in the current local frame: positions
// (longitude l - 180, latitude m - 90), with full set its texture
// coordinates (l / 180, m / 180), and unit normals from the steps east and
// north, (0, 1, 0) where a step has shrunk to nothing (the poles).
void build_planet_mesh(int full);
