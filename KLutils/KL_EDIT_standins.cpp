// KL_EDIT_standins.cpp -- services the editor routines call whose modules are
// not built yet.  Each does the least that is sensible until its owner
// replaces it.
#include "KL_EDIT.h"

// The aircraft's 3-D model belongs to the aircraft drawing, not built yet:
// there is no model to rebuild.
void load_plane_geo(int, int, int, int) {}

// The design check belongs to the flight model's editor build, not built
// yet: nothing is checked, so nothing is reported.
void check_acf(int) {}
