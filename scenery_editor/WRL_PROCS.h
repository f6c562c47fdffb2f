// WRL_PROCS.h -- the scenery editor Terrasmith's program core: start-up on a
// tile, the scan of the planet's airport and navaid databases, the main
// screen with its map, the rendering-options screen, the menu commands and
// keys, zoom and pan of the map and its projection, and the questions asked
// before unsaved changes are lost.
//
// The editor's state is wset (wrl_set_struct, KL_TYPES_editors.h).  The
// tile in edit is the framework's tile grid (planelat, planelon, planexyz,
// landuse ...) at offset 0, 0, read and written through tile_edit, whose
// corner and change flag the editor keeps equal to its own.  The map view is
// mnw's map_bound_*, map_os_x (longitude at the map's lower-left corner),
// map_os_z (latitude there), map_zoom and map_scale (pixels per degree of
// latitude).
#pragma once

#include "KL_TYPES_world.h"

enum {
  WRL_MODE_TERRAIN = 200,
  WRL_MODE_OBSTACLES = 201,
  WRL_MODE_LINES = 202,
  WRL_MODE_AIRPORTS = 204,
  WRL_MODE_NAVAIDS = 205,
  // The tile-corner fields: left edges (their labels stand to the left)
  // and line, and the line in the navaid mode.
  WRL_CORNER_LAT_X = 75,
  WRL_CORNER_LON_X = 200,
  WRL_CORNER_Y = 680,
  WRL_CORNER_Y_NAVAIDS = 330,
  WRL_OVERLAY_TEX = 343,        // texture slot of the reference bitmap over the map
  WRL_FEET = 425,
  WRL_METRES = 426,
  // Navaid records one "nav.dat" may hold: every slot of the table but the
  // last, which the database's sort uses to swap two records, so whatever
  // the editor reads it can also write back.
  NAV_FILE_CAP = NAV_WRL_CAP - 1,
};

// The whole run: start-up, the frame loop until Quit, finishing.  0.
int wrl_winmain();
// Start-up alone, up to the first frame: the framework, the preference file,
// the tile and the databases, and the screen of the stored mode.
void wrl_start();
// One command (a menu item, or a key or the map's dial translated to one).
void wrl_handlemenu(int code);
// kind 1 special keys (arrows, shifted arrows), 0 characters, 3 characters
// typed with Control.
void wrl_handlekey(int kind, int code);
// The per-frame drawing of the current screen (0 main, 1 rendering options).
void wrl_update();

// The tile, then the planet's "apt.dat" and "nav.dat".  A database that
// cannot be opened, or one with more records than its table, ends the
// program with a fatal alert.
void init_planet();

// Asks before the tile (200), the airports (204) or the navaids (205) are
// replaced: 1 the caller may go on (saved, or not dirty, or Don't Save),
// 0 the user cancelled.
int handle_save(int what, int dirty, int can_cancel);
// The save question itself; tests replace it to answer.  Answers as
// MACIBM_nuke_alert: 1 save, 2 don't save, anything else cancel.
extern int (*wrl_ask_save)(const char* name, int cancel);

// Makes (lat, lon) the tile in edit and reads it; the view goes to its corner.
void wrl_select_tile(int lat, int lon);
// The whole-degree south-west corner of the tile holding a position.
int wrl_tile_corner(float degrees);
// The tile corner fields were set to (lat, lon), rounded to whole degrees:
// a different corner is read after the tile's save question allows it.
void wrl_change_corner(float lat, float lon);
// Brings the tile holding a selected airport or navaid into the editor and
// centres the view on it, once per selection (by its name).
void move_to_right_file(const char* name, float lat, float lon);
// 1 (after drawing the notice) when no custom scenery folder holds the tile.
int check_if_custom();

// Zoom and pan commands 400..414.
void do_zoom(int code);
// The map projection, degrees to screen units (y upward), and back.
float ret_x(float lon, float lat);
float ret_y(float lat);
float ret_lat(float y);
float ret_lon(float x, float y);

// The map rectangle and screen 0 for a mode (200, 201, 202, 204, 205).
void wrl_set_mode(int mode);

// The editor's map of the tile in the map rectangle (WRL_MAP.cpp): terrain,
// airports and navaids; each grid node's screen position lands in plotxyz.
void plot_2d_map(int editor);
extern float plotxyz[451][401][3];
