// WRL_MODES.cpp -- the editing modes' screens.
//
// Stand-in until the airport and navaid editing is written: those modes show
// only the map.  The terrain, obstacle and line-feature modes are
// WRL_TERRAIN.cpp, WRL_OBS.cpp and WRL_VEC.cpp.
#include "WRL_MODES.h"

#include "WRL_PROCS.h"

void handle_apt() {}
void handle_nav() {}
