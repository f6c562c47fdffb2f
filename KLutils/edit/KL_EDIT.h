// KL_EDIT.h -- routines the editor programs share: small numeric and vector
// helpers, part and weapon presence tests, part copying and body fairing,
// the new aircraft and weapon defaults, the derived aircraft data and the
// editor's aircraft file writer and reader.
//
// Everything here works on aircraft slot 0 of pln (the aircraft being
// edited), the weapon stations of slot 0 in wpn (0..23 the hard-points, 24
// the weapon being designed) and the editor state pset.
//
//   KL_EDIT.cpp         numeric, vector and query routines, help texts
//   KL_EDIT_parts.cpp   part copying and body fairing
//   KL_EDIT_new.cpp     new aircraft and weapon defaults
//   KL_EDIT_specs.cpp   derived aircraft data
//   KL_EDIT_file.cpp    aircraft file writer and reader
#pragma once

#include <cstdint>

#include "KL_BIG_FUN.h"   // the weapon file reader and writer
#include "KL_TYPES.h"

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
float sign(float x);                      // -1 below zero, else +1 (0 gives +1)
float fltnear(float x, float step);       // nearest multiple of step; step 0 gives x
int fltrange(float x, float lo, float hi);    // 1 when lo <= x <= hi
int fltbox(float x, float y, float x1, float y1, float x2, float y2);   // bounds included
int intwrap(int i, int lo, int hi);       // one wrap into lo..hi
// x outside lo..hi unchanged; inside, pushed out to the nearer end (hi from
// the middle up).
float fallout(float x, float lo, float hi);
float closer_assymp(float value, float target, float frac);
// The line through (x1, y1), (x2, y2) at x; x1 == x2 gives the mean of y1
// and y2; without extrapolate the result stays between y1 and y2.
float interp(float x1, float y1, float x2, float y2, float x, int extrapolate);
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
// Whether (px, py) lies on the inner side, by at least margin m, of the edge
// (x1, y1) -> (x2, y2) of a region traversed clockwise.
int inside_cw_reg(float x1, float y1, float x2, float y2, float px, float py, float m);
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

// Part i of slot p by kind: for i >= 8 its part_eq flag; for an engine slot
// 0 any engine, 1 not a rocket kind (4, 5, 6), 2 kind 4 or 5, 3 a thrust
// point, 4 a propeller or rotor (by ac_type of slot 0).  Other kinds and
// out-of-range indexes give 0.  (The two-argument have_this_part of
// KL_BIG_FUN is the simulator's in-flight test.)
int have_this_part(int p, int i, int kind);
// 1 when i is 8..31 and weapon station i - 8 of slot p holds a weapon.
int have_this_wepn(int p, int i);
// Hover help of the location fields, in C_s.
void x_name(const char* part);
void y_name(const char* part);
void z_name(const char* part);

// ---------------------------------------------------------------------------
// Part copying and body fairing (slot 0)
// ---------------------------------------------------------------------------

int f_body_s_DIM(int p, int part, int weapon);   // stations of the body grid
int f_body_r_DIM(int part, int weapon);          // points per station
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
// an infinity is refused with an alert and the old file kept.  1 written.
int write_acf(int ask);
// Opens plane_path into slot 0; a file that does not read leaves the new
// aircraft, and with alert set ends the program with the fatal alert.
void read_acf(int alert);
// 1 when every float field of the record is finite; else 0 with the first
// offending field's name through *bad (may be null).
int acf_all_finite(const acft_struct* a, const char** bad);

// ---------------------------------------------------------------------------
// Services of modules not built yet, called by the routines above
// ---------------------------------------------------------------------------

void load_plane_geo(int a, int b, int c, int p);   // the aircraft model (KL_DRPLANE)
