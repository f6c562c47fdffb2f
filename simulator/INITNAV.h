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
// Loads the scenery region around the user's aircraft; force 1 loads it
// whole, why is a label for the diagnostics.
void load_region(int force, const char* why);
// Where every flight starts until the flight start finds its airport in the
// world database: latitude, longitude (degrees) and runway heading (degrees
// true).
void initnav_start_point(float* lat, float* lon, float* psi);
