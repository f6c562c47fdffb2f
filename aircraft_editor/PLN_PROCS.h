// PLN_PROCS.h -- the aircraft editor Airwright's program core: start-up, the
// menu commands, keys and function keys, the questions asked before unsaved
// changes are lost, and the batch re-save of an "Old Aircraft" folder.
//
// The editor works on aircraft slot 0 of pln, the weapon stations of slot 0
// in wpn (24 the weapon being designed) and slot 0 of flt, whose position
// and attitude serve only as the camera of the 3-D view.  Its settings are
// pset (pln_set_struct, KL_TYPES_editors.h), saved whole in "Avsuite 6
// Airwright.prf".
#pragma once

#include "KL_TYPES.h"   // acft_struct, KL_STR

// The whole run: start-up, the frame loop until Quit, finishing.  0.
int pln_winmain();
// One command (a menu item, or a key or function key translated to one).
void pln_handlemenu(int code);
// kind 0 a plain character, 1 a special key code (arrows, shifted arrows).
void pln_handlekey(int kind, int code);
// F1..F9 and Insert on the main screen, as codes 50..59.
void pln_function_key(int code);
// The per-frame routine (PLN_PROCS_windows.cpp): the modification flags,
// the whole-window frame, the window of mnw.top_win, the derived data of the
// aircraft and, with no window open, the aircraft view.
void pln_update();

// 1 go on, 0 the user cancelled.
int check_acf_save();
int check_wpn_save();

// Every aircraft below the program folder's "Old Aircraft", opened and saved
// again in the current format; a file that does not read is reported and
// left as it was.  The count of files written.
int batch_update();
int handle_level(const char* folder);

// Loads the instrument bitmaps as textures 350 + type and records their
// sizes; ends the program with the fatal alert when one is missing or two
// types name the same bitmap.
void pln_load_instruments();

// ---------------------------------------------------------------------------
// Editing windows
//
// Each window is drawn and answered by one routine that pln_update calls
// while mnw.top_win names it; its fields write straight into pln[0] in the
// file's units.  Coordinates are window units, y up, from the window's
// lower-left corner.
// ---------------------------------------------------------------------------

enum {
  PLN_WIN_GENERAL = 200,        // identity, airspeed markings, lights, viewpoint, options
  PLN_WIN_PANEL = 201,          // instrument panel layout (draws no whole-window frame)
  PLN_WIN_ENGINE_SPECS = 206,   // engine and rotor data shared by all engines
  PLN_WIN_ENGINES = 207,        // one column per thrust point
  PLN_WIN_SYSTEMS = 208,        // hydraulics, stick shaker, pressurisation
  PLN_WIN_WEIGHT = 237,         // weight and balance
};

enum { PLN_FIELD_COLOUR = 66 };   // colour of the numbers and texts of the fields

// Window state kept between frames, owned by the editor for the whole run
// (start values in PLN_PROCS_windows.cpp).
struct pln_win_struct {
  int text_edit;                    // text field of window 200 with the keyboard: 0 author,
                                    // 1 description, -1 none; -1 whenever 200 is not shown
  float sel_ins_x, sel_ins_y;       // library-instrument preview offset in the panel palette
  int sel_osx, sel_osy;             // grab offset of the panel item being dragged
  int sel_dragging, int_dragging;   // a panel instrument / the panel palette is dragged
  int ins_ind_glo;                  // instrument type chosen in the palette
  int ins_ind_loc;                  // highlighted entry of the palette's file list
  char ins_ref_path[KL_STR];        // root folder of the instrument bitmaps
  char ins_wrk_path[KL_STR];        // folder the palette lists
  int entry_field;                  // typing state of the palette's file list
  int r_use[12];                    // selected point of each cross-section (body grid)
  int x1, y1;                       // previous point while a cross-section is drawn
  int v_sel, s_sel, r_sel;          // view, station and point picked in the body three-view
  float plot_x1, plot_x2, plot_dy;  // left and right edge and half height of the body views
  int c_sel, b_sel;                 // corner and door picked in the gear-door window; -9 none
};
extern pln_win_struct pwin;

// Helpers of the windows.
const char* pln_text(int n);        // language text n, "" outside the table
// The label rule of tables with one column per engine (or leg, fin...): the
// left part of "left|right" only beside column 0, the right part only beside
// the last column; out is a KL_STR buffer, returned.
const char* pln_column_label(const char* label, int col, int cols, char* out);
// "left|right" into the KL_STR buffer out, returned.
const char* pln_join_label(const char* left, const char* right, char* out);
// A signed location field with the composed location help of axis 'x', 'y'
// or 'z' for the noun.
void pln_loc_field(float x, float y, float* value, int digits, int decimals, char axis,
                   const char* noun, const char* label);
// The aircraft view's turntable: while a spin runs, the angle grows by 60
// degrees a second of frame period up to its end, and the drawing attitude
// follows it.
void pln_turntable();

// The windows (PLN_PROCS_general.cpp, PLN_PROCS_engines.cpp,
// PLN_PROCS_weight.cpp).
void pln_window_general();          // 200
void pln_window_systems();          // 208
void pln_window_engine_specs();     // 206
void pln_window_engines();          // 207
void pln_window_weight();           // 237
// The fuel consumption an engine type starts with when it is chosen; a lift
// fan (type 8) keeps what it had, given as current.
float pln_default_sfc(int en_type, float current);
// The JATO fuel weight window 237 shows, pounds.
float pln_jato_fuel(const acft_struct& a);

// The instrument panel (PLN_PROCS_panel.cpp): the built-in default panels,
// the panel editor (201) and the range and read-out windows (203, 204).
enum {
  PLN_WIN_RANGES = 203,     // value range and needle sweep of round instruments
  PLN_WIN_READOUTS = 204,   // offset, scale and format of digital read-outs
  PLN_CUSTOM_ROWS = 24,     // indications those two windows override
};
// Index 0..5 of the built-in panel (A..F) for a cockpit type and the type of
// engine 0.
int pln_default_layout(int cockpit_type, int engine_type);
// Empties the 200 panel slots of pln[0] and lays out the built-in panel its
// cockpit and first engine call for.
void set_default_instruments();
// Copies the head-up display, cockpit and panel members from the aircraft
// file at path, read into slot 1; 0, with pln[0] untouched, when it does
// not read.
int pln_panel_import(const char* path);
// The palette's folder one level up, never above the cockpit bitmap root.
void pln_panel_folder_up();
// Decimals of the value fields of row r of window 203.
int pln_range_decimals(int row);
void pln_window_panel();            // 201
void pln_window_ranges();           // 203
void pln_window_readouts();         // 204
