// DO_MAPS.cpp -- the map screens.
#include "DO_MAPS.h"

// Stand-in until the map screens are written: nothing is shown.
void manage_map(int) {}
