// WRL_MODES.cpp -- the editing modes' screens.
//
// Stand-in until the terrain, obstacle and line-feature editing is written:
// those modes show the custom-folder notice when no custom scenery folder
// holds the tile, and otherwise only the map; the terrain commands change
// nothing.  The airport and navaid modes are WRL_APT.cpp.
#include "WRL_MODES.h"

#include "WRL_PROCS.h"

void handle_map() { check_if_custom(); }
void handle_obs() { check_if_custom(); }
void handle_vec() { check_if_custom(); }
int flatten_water() { return 0; }
void pick_tex_from_map() {}
