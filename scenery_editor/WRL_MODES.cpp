// WRL_MODES.cpp -- the editing modes' screens.
//
// Stand-in until the terrain, obstacle, line-feature, airport and navaid
// editing is written: the terrain, obstacle and line-feature modes show the
// custom-folder notice when no custom scenery folder holds the tile, and
// otherwise, like the airport and navaid modes, only the map; the terrain
// commands change nothing.
#include "WRL_MODES.h"

#include "WRL_PROCS.h"

void handle_map() { check_if_custom(); }
void handle_obs() { check_if_custom(); }
void handle_vec() { check_if_custom(); }
void handle_apt() {}
void handle_nav() {}
int flatten_water() { return 0; }
void pick_tex_from_map() {}
