// KL_TYPES_editors.cpp -- the scenery and airfoil editors' settings records.
#include "KL_TYPES_editors.h"

wrl_set_struct wset;
foil_set_struct fset;
