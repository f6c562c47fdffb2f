// SCN_MAP2D.h -- the two-dimensional chart of the loaded region drawn into
// the map screen's rectangle, and the marks the map screen draws with it.
#pragma once

// Local metres (x east, z south) to program units of the map rectangle.
float ret_x(float x);
float ret_y(float z);
// One step of a flight path from the previous point to (x, y); record k
// and the one before it must both hold a recorded frame.
void plot_path(int first, float x, float y, int k, int dashed);
// One map symbol centred on (x, y) (code 98 airport, 99 the user's aircraft).
void plot_thing(float x, float y, int colour, int navaid, int code, int index);
// One airport: its runway outlines when zoomed in, else its symbol; its name
// below when asked for.
void plot_build_apt(float x, float y, int colour, int apt, int draw_rwys, int draw_label);
// The chart: terrain, airports, the recorded path, the user's aircraft and
// the distance scales, clipped to the map rectangle.
void plot_2d_map(int borders);
