// EVENT.cpp -- the simulator's keyboard commands.
#include "EVENT.h"

// Stand-ins until the keyboard commands are written: keys do nothing yet.
void sim_handlekey(int, int) {}
void function_key(int) {}
