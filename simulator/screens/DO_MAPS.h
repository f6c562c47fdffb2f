// DO_MAPS.h -- the map screens.
#pragma once

// Runs the map screen (key -999) or pans and zooms it (0 north, 1 south,
// 2 west, 3 east, 4 zoom in, 5 zoom out).
void manage_map(int key);

// The text of the placement notice for the custom start position: "Map
// Placement  " and five fixed-width fields (longitude and latitude + 500 in
// ten-thousandths, heading, altitude in metres with a leading '-' below sea
// level, ground speed in m/s).  Returns its length.
int map_placement_text(char* out, int size);

// The ground-speed limit of the placement fields, knots: the orbital speed
// at the placement altitude, and 1.5 x the never-exceed speed in true air
// speed where the air is not too thin.
float map_speed_limit();
