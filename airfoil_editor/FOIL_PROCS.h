// FOIL_PROCS.h -- the airfoil editor Wingshaper: start-up, the commands,
// the save question, the re-save of the "Airfoils" folder and the one
// screen of parameters and curves.
//
// The editor always works on set (aircraft 0, part 0, root, Reynolds set 0)
// of afl; aircraft slot 1 of afl is its scratch slot, where a file is read
// before it replaces the airfoil being edited and where a save is read
// back.  Its settings are fset (foil_set_struct, KL_TYPES_editors.h), saved
// whole in "Avsuite 6 Wingshaper.prf".
#pragma once

// The whole run: start-up, the frame loop until Quit, finishing.  0.
int foil_winmain();
void foil_handlemenu(int code);
void foil_handlekey(int kind, int code);   // the editor has no keys
void foil_update();                        // the screen, each frame

// The new-airfoil parameters, tables generated; no file, no changes.
void new_foil();
// The save dialog, then the checked write.  1 written, 0 cancelled or failed.
int save_foil_as();
// 100 New, 101 Open, 107 Quit, performed without a question.
void foil_file_command(int code);
// The command, after the save question when there are unsaved changes.
void check_foil_save(int code);
// The save question both use: 1 Save, 2 Don't Save, 3 Cancel.  A test
// puts its own answer here; it is MACIBM_nuke_alert.
extern int (*foil_ask_save)(const char* name, int cancel);
// After the save question when there are unsaved changes (a cancel or a
// failed save re-saves nothing), every "*.afl" file directly in the program's "Airfoils" folder read and
// written again in the current format; a file that does not read is
// reported and left as it was.  The count of files written.
int resave_all_foils();

// Writes the airfoil to path through a temporary file beside it, which is
// read back and compared before it takes the old file's place; the path's
// name keeps its case.  1 written; else an alert and the old file as it was.
int foil_write_checked(const char* path);
// Reads the airfoil file at path into the editor's set; a file that does
// not read, even one the reader would end the program for, leaves the
// airfoil being edited as it was.  1 read.
int foil_read(const char* path);

// The graph window and its mappings.
inline constexpr float FOIL_GX1 = 422, FOIL_GX2 = 973, FOIL_GY1 = 62, FOIL_GY2 = 686;
float foil_sample_x(float i, int full_range);   // sample index to pixel x
float foil_value_y(float v);                    // plot value -1..1 to pixel y
int foil_sample_at(float x, int full_range);    // pixel x to the nearest sample, clamped
// Emits the vertex of sample i at plot value v when it lies in the window.
void plot_foil_point(int i, float value);
