// EVENT.h -- the simulator's keyboard commands.
#pragma once

// A key event from the framework: modifier 0 a plain character, 1 a
// special key, 2 a pressed command, 3 with Control.
void sim_handlekey(int modifier, int code);
// A function key on the flight screen, codes 50..73.
void function_key(int n);
// Forgets the last press of a repeating adjustment, as at program start.
void sim_key_reset();

// Elapsed time (s) of the last key that turned the orbit camera; the
// terrain view keeps the user's camera for ten seconds after it.
extern float view_key_time;
