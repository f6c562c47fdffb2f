// KL_TYPES_editors.h -- the settings records of the scenery editor and the
// airfoil editor, which the shared preference routine carries between runs
// of those programs.  (The aircraft editor's pln_set_struct is in KL_EDIT.h.)
#pragma once

#include <cstddef>
#include <cstdint>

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
