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

// The whole run: start-up, the frame loop until Quit, finishing.  0.
int pln_winmain();
// One command (a menu item, or a key or function key translated to one).
void pln_handlemenu(int code);
// kind 0 a plain character, 1 a special key code (arrows, shifted arrows).
void pln_handlekey(int kind, int code);
// F1..F9 and Insert on the main screen, as codes 50..59.
void pln_function_key(int code);
// The per-frame drawing of the current screen.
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
