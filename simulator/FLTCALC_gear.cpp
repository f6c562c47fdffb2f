// FLTCALC_gear.cpp -- the sub-step stage of ground and water contact.
#include "FLTCALC.h"
#include "KL_TYPES.h"

// Stand-in until ground and water contact are written: no force yet.
void flt_contact() {}
