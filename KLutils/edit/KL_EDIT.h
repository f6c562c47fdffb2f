// KL_EDIT.h -- routines the editor programs share: small numeric and vector
// helpers, part and weapon presence tests, part copying and body fairing,
// the new aircraft and weapon defaults, the derived aircraft data and the
// editor's aircraft file writer and reader.
//
// Everything here works on aircraft slot 0 of pln (the aircraft being
// edited), the weapon stations of slot 0 in wpn (0..23 the hard-points, 24
// the weapon being designed) and the editor state pset (KL_TYPES_editors.h).
// What the simulator shares with the editors lives below this folder: sign,
// interp and inside_cw_reg in KL_MATH_FUN, the part tests and the body grid
// sizes in KL_BIG_FUN.
//
//   KL_EDIT.cpp         numeric, vector and query routines, help texts
//   KL_EDIT_parts.cpp   part copying and body fairing
//   KL_EDIT_new.cpp     new aircraft and weapon defaults
//   KL_EDIT_specs.cpp   derived aircraft data
//   KL_EDIT_file.cpp    aircraft file writer and reader
#pragma once

#include <cstdint>
#include <string>

#include "KL_BIG_FUN.h"   // the weapon file reader and writer
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"   // the editor state pset these routines work on

// ---------------------------------------------------------------------------
// Numeric routines (pure).  The random ones draw from rand15().
// ---------------------------------------------------------------------------

int intrand(int lo, int hi);              // uniform in lo..hi
float fltrand(float lo, float hi);        // lo..hi, both ends reachable
int intmax2(int a, int b);
int intmin2(int a, int b);
float fltmax4(float a, float b, float c, float d);
float fltmin4(float a, float b, float c, float d);
float fltmax5(float a, float b, float c, float d, float e);
float fast_abs(int i);
float fltnear(float x, float step);       // nearest multiple of step; step 0 gives x
int fltrange(float x, float lo, float hi);    // 1 when lo <= x <= hi
int fltbox(float x, float y, float x1, float y1, float x2, float y2);   // bounds included
int intwrap(int i, int lo, int hi);       // one wrap into lo..hi
// x outside lo..hi unchanged; inside, pushed out to the nearer end (hi from
// the middle up).
float fallout(float x, float lo, float hi);
float closer_assymp(float value, float target, float frac);
float pythag(float a, float b);

// ---------------------------------------------------------------------------
// Swaps and vectors
// ---------------------------------------------------------------------------

void chr_switch(char* a, char* b);
void flt_switch(float* a, float* b);
void str_switch(char* a, char* b);        // two KL_STR strings, through C_s
void load_pln(float x, float y, float z, float* v);
// n := a x b normalised; a zero product gives (0, 1, 0).
void find_normal_vects(const float* a, const float* b, float* n);
// Writes the current colour, alpha 255, into pixel (x, y) of scratch_array
// seen as a 1024-pixel-wide RGBA image; points outside it are skipped.
void BUF_point(int x, int y);

// ---------------------------------------------------------------------------
// Files (binary reading; the minimal stream is xstream of KL_FILE)
// ---------------------------------------------------------------------------

#include <cstdio>
// Opens path (':' or native, found case-blind) for binary reading into
// *handle; 1 on success, 0 (and *handle null) on failure.
int FILE_open(const char* path, FILE** handle);
// n when the whole block of n bytes was read, else 0.
long FILE_readbytes(FILE* handle, long n, void* buf);
void FILE_close(FILE* handle);            // a null handle is ignored

// ---------------------------------------------------------------------------
// Aircraft queries and help texts
// ---------------------------------------------------------------------------

// 1 when i is 8..31 and weapon station i - 8 of slot p holds a weapon.
int have_this_wepn(int p, int i);
// Hover help of the location fields, in C_s.
void x_name(const char* part);
void y_name(const char* part);
void z_name(const char* part);

// ---------------------------------------------------------------------------
// Part copying and body fairing (slot 0)
// ---------------------------------------------------------------------------

int copy_body(int from, int to);                 // returns the station count
void copy_foil(int from, int to, int mirror);
float smoothit_ret_y_center(int part, int station, int n);
float smoothit_ret_ave_rad(int part, int stations, int n);
// One fairing step; returns the station count.
int smoothit_main(int part, int full, int weapon);

// ---------------------------------------------------------------------------
// New aircraft and weapon defaults
// ---------------------------------------------------------------------------

void setup_base_acf();
void setup_base_wpn(int s);

// ---------------------------------------------------------------------------
// Derived aircraft data (slot 0)
// ---------------------------------------------------------------------------

void update_plane_specs();
extern int edit_foil_loads;               // airfoil files update_plane_specs has loaded
float ret_gear_xnodef(int p, int i);      // unloaded leg end of gear leg i, feet
float ret_gear_ynodef(int p, int i);
float ret_gear_znodef(int p, int i);

// ---------------------------------------------------------------------------
// Aircraft file of the editor
// ---------------------------------------------------------------------------

// Saves slot 0 as a version-626 aircraft file at plane_path (asking for a
// name first when ask is set or there is none).  A record holding a NaN or
// an infinity is refused with an alert and the old file kept.  The file is
// written beside the old one, read back and renamed over it only when it
// reads back equal; a name ending ".ACF" keeps its case.  1 written.
int write_acf(int ask);
// Where an editor told to end by the system (SIGTERM) keeps the changes
// nobody could be asked about: "NAME (recovered).EXT" beside the file at
// `file_path`, or `untitled` + " (recovered).EXT" in `folder` for a document
// never saved (paths in ':' notation, `ext` without its dot).  Returned in
// ':' notation, for the editor's own writer; empty when it would not fit.
std::string recovery_copy_path(const char* file_path, const char* folder, const char* untitled, const char* ext);
// The line in "Error.out" that says where the changes to `name` went.
void tell_recovery_copy(const char* name, const std::string& copy);
// Told to end by the system with the aircraft changed: writes it as its
// recovery copy (recovery_copy_path) and says so in "Error.out"; the
// aircraft's own file is left as it was.  1 when written.
int write_acf_recovery_copy();
// Opens plane_path into slot 0; 1 when it read.  A file that does not read
// leaves the new aircraft, or with alert set shows an alert naming it and
// keeps the aircraft that was being edited.
int read_acf(int alert);
// 1 when every float field of the record is finite; else 0 with the first
// offending field's name through *bad (may be null).
int acf_all_finite(const acft_struct* a, const char** bad);
