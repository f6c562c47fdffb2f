// INITNAV.h -- the world database readers and the region load.
#pragma once

// Reads the airports, runways, navigation aids and fixes of the planet's
// database files.
void read_aptnavfix_dat();
// Loads the scenery region around the user's aircraft; force 1 loads it
// whole, why is a label for the diagnostics.
void load_region(int force, const char* why);
// Where a flight starts while the world database has no airport: latitude,
// longitude (degrees) and runway heading (degrees true).
void initnav_start_point(float* lat, float* lon, float* psi);
