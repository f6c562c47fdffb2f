// KL_BIG_FUN_tile.h -- scenery tiles (".env"): the packed codes in them,
// finding, reading and writing a tile.  The simulator, the scenery editor
// and the default-data generator all go through these, so every writer puts
// down the bytes every reader takes.
//
// A tile covers one degree square from its south-west corner.  Binary data
// file, use 19: the byte-order letter, an int32 version (650 written; 650,
// 631, 61 and 6 read), then (file_jmax + 1) rows south to north of
// (file_imax + 1) nodes west to east, the object records ending in 99, the
// line groups (650: six, 631: five, 61: four, 6: none) and up to 500
// custom-texture names of 150 bytes.
#pragma once

#include "KL_TYPES_tile.h"

// ---------------------------------------------------------------------------
// Codes
// ---------------------------------------------------------------------------

// Position code a * 10000 + b: a, b steps of 1/9999 degree north and east of
// the corner (lat0, lon0).
void code_to_lat_lon(int code, float* lat, float* lon, float lat0, float lon0);
int lat_lon_to_code(float lat, float lon, float lat0, float lon0);

// Land use to texture slot: the texture set's table below 97, the value
// itself from 97 up (runway surfaces, custom textures 1000 + k).
int landuse_to_tex(int use);

// A tile node's terrain code (D1 D2 D3, orientation digit, land use) in a
// file of `version`.  Writes the land use, the cell's texture coordinates
// (only when the code has an orientation), the custom-texture spread and
// the body identifier.  A version-6 land use outside the old numbering is
// fatal.
void code_to_state(int* use, float st[4][2], int* size, int* col_in, int* row_in, int* body,
                   int code, int version);
// The code the writer stores for a node of the grid.
int state_to_code(int use, const float st[4][2], int size, int col_in, int row_in, int body);

// Runway code S * 1000000 + E1 * 1000 + E2: surface texture slot and, per
// end, glide-slope, runway-light and approach-light classes.
void code_to_lgts(int* surface, int gs[2], int lights[2], int approach[2], int code);
int lgts_to_code(int surface, const int gs[2], const int lights[2], const int approach[2]);

// ---------------------------------------------------------------------------
// Finding and reading
// ---------------------------------------------------------------------------

// Folder of the CD-ROM drive's data, tried last by the simulator; empty:
// not tried.
extern char cd_path[KL_STR];

// Loads a custom terrain texture into its slot (the bitmap loader; tests
// replace it to watch the loads).
extern void (*tile_tex_loader)(int slot, const char* path);

// Called with each path and version before it is tried (tests watch the
// search order through it); null normally.
extern void (*tile_open_probe)(const char* path, int version);

// Opens the tile of whole-degree corner (lat, lon) on inf slot inf_use:
// each folder of cus_path in name order + "Earth nav data:", then the
// planet's folder, then (with_cd and cd_path set) cd_path + "DATA\", each
// with versions 650, 631, 61, 6.  A corner at longitude -180 is the tile of
// 180 (one file for the one square, whoever asks).  Returns the version (0: no file anywhere);
// `path` receives the file's path.  A tile found in a custom folder makes
// that folder mnw.custom_scene_path; otherwise it is cleared.
int tile_open(int lat, int lon, int with_cd, char* path);
// The native path of the first tile file tile_open found but could open in
// no version (empty, noise, a header of another format); empty when none.
extern char tile_damaged_path[KL_STR];

// One grid node of a file of `version`: its position, elevation (m) and
// terrain code.  A read past the end is the data layer's fatal alert.
void tile_read_node(int version, float lat0, float lon0, float* lat, float* lon, float* el,
                    int* code);

// The node of a tile that has no file: flat sea.
void tile_empty_node(int i, int j, float lat0, float lon0, float* lat, float* lon);

// Object records up to the end mark into tile_obj (appended).  sim set: the
// simulator's rules, every record must lie on the tile or within the 0.1
// degree the editor keeps around it, and be of type 1..8; else fatal.  sim
// clear: the editor's rules, a type outside 1..8 carries no fields and is
// dropped.  Types 1 and 4 are read and not kept.  A position or value that
// is no number (NaN, infinity) is fatal for both.
void tile_read_objects(float lat0, float lon0, int sim, const char* path);

// The line groups of `version` appended to tile_line.  A
// node outside the tile, or more nodes than a group holds, is fatal.
void tile_read_lines(int version, float lat0, float lon0, const char* path);

// One 150-byte texture name while the file has data: 1 and the name (always
// terminated), or 0 with the name emptied.
int tile_read_tex_name(char* name);

// ---------------------------------------------------------------------------
// The scenery editor's tile
// ---------------------------------------------------------------------------

// Orders the node positions of the grid (tile_edit's corner) and pins its
// border; an out-of-order grid is repaired with the "Bad file!" alert.
void clean_terrain();

// Reads the tile at tile_edit's corner into the grid at offset 0, 0; with
// `all` also its objects, lines and texture names.  1 when a file was found.
int read_terrain(int all);
// The grid of tile_edit's corner as the flat sea of a square without a
// file, with no objects, lines or texture names.
void sea_terrain();

// what 200: writes the tile in edit to its file (the custom scenery folder
// in use, else the planet's).  Clears tile_edit.map_dirty on success.
// 204, 205: the airport or navaid database of the planet's default scenery
// folder (KL_BIG_FUN_dbwrite.h); clears wset.apt_dirty or wset.nav_dirty
// only when the file was written.
void write_anything(int what);
// Told to end by the system with `what` changed: writes it as its recovery
// copy beside its file ("+33-119 (recovered).env", "apt (recovered).dat")
// and says so in "Error.out"; the file itself is left as it was.  1 when
// written.
int write_anything_recovery_copy(int what);
// The same to a given path (":" separators); 1 when written.
int write_tile(char* path);
