// MENUS.h -- the simulator's menu commands.
#pragma once

// A chosen menu item by its command code.
void sim_handlemenu(int code);
// The quit command: writes the general and pilot preference files and the
// logbook, then sets the finish flag.  Runs at the end of a --frames run.
void sim_quit_command();
