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

#include <string>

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

// Lifting surfaces, airfoils, control surfaces, landing gear and doors,
// special controls, vectored thrust and artificial stability
// (PLN_PROCS_wings.cpp, PLN_PROCS_controls.cpp, PLN_PROCS_gear.cpp,
// PLN_PROCS_special.cpp).
enum {
  PLN_WIN_SURFACE_FIRST = 210,  // wings 1-4, horizontal and vertical stabilisers
  PLN_WIN_SURFACE_LAST = 218,   // 217, 218: the two families of engine pylons
  PLN_WIN_CONTROLS = 232,       // control surfaces and flaps
  PLN_WIN_GEAR = 234,           // landing gear legs
  PLN_WIN_GEAR_DOORS = 235,     // gear doors
  PLN_WIN_PROP_FOILS = 300,     // propeller and rotor airfoils
  PLN_WIN_WING_FOILS = 301,     // wing airfoils, variable sweep and dihedral
  PLN_WIN_SPECIAL = 303,        // control mixing, JATO, automatic systems
  PLN_WIN_VECTORS = 304,        // vectored thrust and rotors
  PLN_WIN_STABILITY = 306,      // artificial stability
};
void pln_window_surface();          // 210..218, by mnw.top_win
void pln_window_airfoils();         // 300 and 301, by mnw.top_win
void pln_window_controls();         // 232
void pln_window_gear();             // 234
void pln_window_gear_doors();       // 235
void pln_window_special();          // 303
void pln_window_vectors();          // 304
void pln_window_stability();        // 306
// An airfoil file name chosen for a 40-character name field: stored when it
// fits with its terminator (1), else refused and the field kept (0).
int pln_store_foil_name(char* field, const char* chosen);
// The lift, drag and moment increments flap kind 0..5 starts with; 0 for
// other kinds, which leave the values alone.
int pln_flap_defaults(int flap_type, float* cl, float* cd, float* cm);
// The airspeed engine air adds over the blown elements at full flap, knots:
// sqrt(T / (1.225 A)) from the engines' thrust T after the bleed ratio and
// the blown area A = 0.05 L^2 of the blown span L; 0 with nothing blown.
float pln_blown_flap_speed(const acft_struct& a);
// A gear-door corner held within its box: along the door to 0.75 door sizes
// either way, down from the top edge to one door size.
void pln_clamp_door_corner(float corner[3], float size);
// Sentence n (0..2) of the artificial stability window, from the values as
// they stand.
std::string pln_stability_sentence(const acft_struct& a, int n);
// ---------------------------------------------------------------------------
// Body, hard-point and weapon design windows (PLN_PROCS_body.cpp,
// PLN_PROCS_weapons.cpp)
// ---------------------------------------------------------------------------

enum {
  PLN_WIN_BODY_FIRST = 220,        // fuselage, nacelles 1..8, external body, wheel fairings
  PLN_WIN_BODY_LAST = 230,
  PLN_WIN_WEAPON = 600,            // the designed weapon: kind, masses, firing data, fins
  PLN_WIN_WEAPON_THRUST = 601,     // its three thrust phases
  PLN_WIN_WEAPON_GUIDANCE = 602,   // its guidance gains
  PLN_WIN_WEAPON_BODY = 603,       // its body shape, through the body windows
  PLN_WIN_HARDPOINT_FIRST = 700,   // hard-point 0 .. 23
  PLN_WIN_HARDPOINT_LAST = 723,
};

// Set by a window that reopened itself (a body window changing mode): the
// rest of the frame is skipped.  Cleared by pln_update.
extern int pln_frame_over;

// The open dialog for a bitmap, loaded as texture tex with its sizes kept in
// pset; *loaded takes the result when a file was chosen, else stays.
void pln_load_picture(int tex, int32_t* loaded);

// A body window, in grid or three-view mode by pset.edit_CAD of its part.
void pln_window_body();
// The drawing scale of the three views, pixels per foot before the zoom,
// from the body's extents: Z from zmin to zmax (both taking in 0) across
// the views' width, the largest |X| or |Y| r up the half height.  An extent
// of zero gives no bound; with neither, one pixel per foot.
float pln_body_view_scale(float zmin, float zmax, float r);
void pln_window_hardpoint();        // 700..723
void pln_window_weapon();           // 600
void pln_window_weapon_thrust();    // 601
void pln_window_weapon_guidance();  // 602
// The weapon name of a path the file dialog gave: the part below the weapons
// folder with ':' between folders, or the file's own name for a path
// outside it.  out is a KL_STR buffer.
void pln_weapon_name(const char* path, char* out);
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
