// MENUS.h -- the simulator's menu commands.
#pragma once

// Bounds of the runway-start item codes: a code c of tak1..tak2 is a
// take-off, vfr1..vfr2 a VFR approach, ifr1..ifr2 an IFR approach, at local
// airport c / 100 - 20 (120, 220), runway offset (c % 100) / 2 of its first
// runway, the second end when c is odd.
extern int tak1, tak2, vfr1, vfr2, ifr1, ifr2;

// A chosen menu item by its command code.  While a replay runs only quit,
// the screens, views, display toggles, help, tools and presets act.
void sim_handlemenu(int code);
// The quit command: writes the general and pilot preference files (once
// the region's airports are listed, or when the world has none) and the
// logbook, then sets the finish flag.  Runs at the end of a --frames run.
void sim_quit_command();
// Reads a chosen text file (item 712) into the text display, at most 4999
// characters, or a checklist (715), at most 200 lines of 148 characters.
void menu_read_text_file(int item, char* path);
