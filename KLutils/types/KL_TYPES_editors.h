// KL_TYPES_editors.h -- the settings records of the aircraft editor, the
// scenery editor and the airfoil editor, which the shared preference routine
// carries between runs of those programs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KL_TYPES_acft.h"   // ACF_PARTS
#include "KL_TYPES_caps.h"   // KL_STR, ACFT_SLOTS

// ---------------------------------------------------------------------------
// pln_set_struct: the aircraft editor's settings and working state (global
// pset).  Saved whole as a byte image in the editor's preference file, so its
// field order and widths are that file's format.  Created zeroed; the
// editor's start-up sets the fields that have start values.
// ---------------------------------------------------------------------------

enum { PSET_BYTES = 40828, PSET_TEX = 2000 };

struct pln_set_struct {
  char plane_name[ACFT_SLOTS][KL_STR];    // [0]: file name of the aircraft being edited
  char plane_path[ACFT_SLOTS][KL_STR];    // [0]: full path of that file (':' or native)
  char weapn_name[KL_STR];                // weapon file being designed (station 24), "" none
  int32_t acf_mod;                        // 1 = the aircraft has unsaved changes
  int32_t wpn_mod;                        // 1 = the weapon under design has unsaved changes
  int32_t show_panel;                     // 1 = the panel editor shows the panel background
  int32_t rotate_code;                    // command (427, 428) of the last turntable spin
  int32_t temp1;                          // reserve
  int32_t ins_sel;                        // selected panel slot 0..199
  float fuse_zoom;                        // body window magnification 1..100
  float fuse_osx, fuse_osy;               // body window pan, pixels
  float rotate, rotate_max;               // turntable spin: angle now and final angle, degrees
  float interface_x, interface_y;         // instrument palette position, pixels
  float x, y, psi, phi;                   // 3-D view saved at quit: pan, heading and roll
  float temp2;                            // reserve
  int32_t edit_CAD[ACF_PARTS];            // per body: 0 grid of sections, else three views
  int32_t has_t_pln_fuse_top;             // tracing bitmap loaded behind the body top view
  int32_t has_t_pln_fuse_lft;             // ... behind the body side view
  int32_t has_t_pln_totl_any;             // ... behind the whole-aircraft view
  int32_t move_cons;                      // 1 = the drawing moves the controls continuously
  int32_t blue_sky;                       // reserve
  int32_t draw_wire;                      // wire-frame drawing
  int32_t lite_tex;                       // 1 = draw the lit (night) texture
  float dx_use[PSET_TEX], dy_use[PSET_TEX];   // per texture: bitmap width, height, pixels
  float dx_tot[PSET_TEX], dy_tot[PSET_TEX];   // per texture: power-of-two texture size
};
static_assert(sizeof(pln_set_struct) == PSET_BYTES, "the record is the preference file image");

extern pln_set_struct pset;

// The body part a body window of the aircraft editor edits: windows 220..229
// the fuselage, nacelles and external body (parts 36..45), 230 the wheel
// fairing shape (47), 603 the designed weapon's body (32); -1 for any other
// window.  edit_CAD of that part chooses the window's mode and size.
inline int pset_body_part(int win)
{
  if (win >= 220 && win <= 229) return 36 + win - 220;
  if (win == 230) return 47;
  if (win == 603) return 32;
  return -1;
}

// ---------------------------------------------------------------------------
// wrl_set_struct (global wset): the scenery editor's state.  Zeroed at start;
// the editor's start-up sets the fields that have start values.  Only the
// fields its preference file names are stored (field by field, not whole).
// ---------------------------------------------------------------------------

enum { WSET_TEXPATHS = 500, WSET_TEXPATH_LEN = 150, WSET_TEX = 2000 };

struct wrl_set_struct {
  int32_t edit_mode;                      // menu code of the mode: 200 terrain, 201 obstacles, 202 lines, 204 airports, 205 nav aids
  int32_t map_mode;                       // terrain tool 0..6
  int32_t vec_mode;                       // line-feature tool 7..15
  int32_t obj_mode;                       // obstacle tool -2, -1, 0, 2, 3, 5, 6 or 8
  int32_t map_dirty;                      // 1 = the tile in edit has unwritten changes
  int32_t mas_index;                      // selected obstacle
  int32_t nav_dirty;                      // 1 = the nav-aid database has unsaved changes
  int32_t nav_index;                      // selected nav-aid slot
  int32_t apt_dirty;                      // 1 = the airport database has unsaved changes
  int32_t apt_index;                      // selected airport
  int32_t rwy_index;                      // selected runway
  float map_lat_file, map_lon_file;       // whole degrees, south-west corner of the tile in edit
  int32_t map_i_elev;                     // column of the selected grid node
  int32_t vec_typ_sel;                    // selected line group 0..5
  int32_t map_j_elev;                     // row of the selected grid node
  int32_t vec_ind_sel;                    // selected node within that group
  int32_t has_overlay;                    // nonzero while a reference bitmap lies over the map
  int32_t units;                          // 425 feet, 426 metres (the menu codes)
  int32_t show_apt_nav;                   // 1 = draw airports and nav aids on the map
  int32_t drawtex;                        // 1 = draw the terrain textures on the map
  int32_t polynum;                        // 1 = label the grid nodes
  int32_t texname;                        // 1 = write each cell's land-use number
  int32_t tex_list_os;                    // first row of the texture list, -97..499
  int32_t map_tex_app;                    // texture to apply: -97..-1 built-in land use + 97, 0..499 custom
  char texpath[WSET_TEXPATHS][WSET_TEXPATH_LEN];   // custom texture names; "Untitled" when unused
  float dx_use[WSET_TEX], dy_use[WSET_TEX];        // pixels, used size of each texture slot's bitmap
  float dx_tot[WSET_TEX], dy_tot[WSET_TEX];        // pixels, allocated size of each texture slot
};
extern wrl_set_struct wset;

// ---------------------------------------------------------------------------
// foil_set_struct (global fset): the airfoil editor's state.  Saved whole as
// a byte image in its preference file, so its layout is that file's format.
// Zeroed at start.
// ---------------------------------------------------------------------------

enum { FSET_BYTES = 1012 };

struct foil_set_struct {
  int32_t has_path;                       // 1 = the airfoil has a file (foil_path is valid)
  int32_t foil_mod;                       // 1 = the airfoil has unsaved changes
  int32_t full_range;                     // 1 = plot -180..180 degrees, 0 = -20..20
  char foil_name[500];                    // file name shown and offered; "Untitled.afl" for a new one
  char foil_path[500];                    // full path of the airfoil file
};
static_assert(sizeof(foil_set_struct) == FSET_BYTES, "the record is the preference file image");
static_assert(offsetof(foil_set_struct, foil_name) == 12);
static_assert(offsetof(foil_set_struct, foil_path) == 512);
extern foil_set_struct fset;
