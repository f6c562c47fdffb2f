// KL_TYPES_editors.cpp -- the aircraft, scenery and airfoil editors' settings
// records.
#include "KL_TYPES_editors.h"

pln_set_struct pset;
wrl_set_struct wset;
foil_set_struct fset;
