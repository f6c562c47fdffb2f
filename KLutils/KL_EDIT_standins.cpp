// KL_EDIT_standins.cpp -- services the editor routines call whose modules are
// not built yet.  Each does the least that is sensible until its owner
// replaces it.
#include "KL_EDIT.h"

// The design check belongs to the flight model's editor build, not built
// yet: nothing is checked, so nothing is reported.
void check_acf(int) {}
