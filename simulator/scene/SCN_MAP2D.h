// SCN_MAP2D.h -- the two-dimensional chart of the loaded region drawn into
// the map screen's rectangle, and the marks the map screen draws with it.
#pragma once

// Local metres (x east, z south) to program units of the map rectangle.
float ret_x(float x);
float ret_y(float z);
// One step of a flight path from the previous point to (x, y); record k
// and the one before it must both hold a recorded frame.
void plot_path(int first, float x, float y, int k, int dashed);
// Draws the path steps plot_path has gathered since the last call; every
// caller ends its run of steps with it.
void plot_path_flush();
// One map symbol centred on (x, y): with navaid 1 the symbol of navaid type
// `code` (navaid `index`), with its course feather and label; else an
// object type, a fix (97), an airport (98), the user's aircraft (99, with
// range rings on the weather screen's chart), a boat (100..103) or a fire
// (104).  A code without a symbol is a fatal error.
void plot_thing(float x, float y, int colour, int navaid, int code, int index);
// One airport: its runway outlines when zoomed in, else its symbol; its name
// below when asked for.
void plot_build_apt(float x, float y, int colour, int apt, int draw_rwys, int draw_label);
// The chart in the style mnw.map_type: terrain, airports, obstacles,
// navaids, line features, fixes, boats, fire, weather radar, the recorded
// path, the user's aircraft and the distance scales, clipped to the map
// rectangle.  `borders` is handed to the textured terrain of style 405.
void plot_2d_map(int borders);

// ---------------------------------------------------------------------------
// What the chart shows, for the map screen and its tests
// ---------------------------------------------------------------------------

// Chart styles (mnw.map_type, the menu command of the same number).
enum {
  MAP_FLAT = 327, MAP_CHART = 402, MAP_HEIGHTS = 403, MAP_GREY = 404, MAP_TEXTURED = 405,
  MAP_SPECTRUM = 406, MAP_PROFILE = 500,
};
// The grey of the ground no scenery tile was found for, in every style
// that colours cells: unknown ground, neither the sea's nor the land's.
constexpr float MAP_UNKNOWN_GREY = 0.4f;
// The layers one style draws at one zoom, and its symbol colours.
struct map_layers_struct {
  int navaids, fixes, obstacles, vectors;   // 1 drawn
  int apt_colour, nav_colour, obs_colour;   // colour-table indexes
};
map_layers_struct map_layers(int type, float zoom);
// Spacing of the distance-scale ticks, nautical miles, at a zoom.
int map_tick_nm(float zoom);
// The colour (0..255 each) of a height-band cell h m above the planet's
// sphere, or of water.
void map_height_band(float h, int wet, int rgb[3]);
// A symbol's picture: texture slot, texel rectangle (s0, t0)-(s1, t1) of
// the sheet (0..1 for the aircraft's own picture), half sizes in program
// units and the clockwise turn in degrees.  0 when the code has none (a
// localizer, drawn as a feather, or an unknown code).
struct map_symbol_struct {
  int tex;
  float s0, t0, s1, t1;
  float half_w, half_h, turn;
};
int map_symbol(int navaid, int code, int index, map_symbol_struct* out);
