// FLTCALC_wing.cpp -- wing and stabiliser elements and control-surface
// effects of the sub-step.
#include "FLTCALC.h"

// Stand-ins until the wing stage is written: no wing force yet.
void flt_blown_flaps() {}
void flt_wings() {}
void set_con_eff(int, int, float, float, float*, float*, float*, float*, const char*) {}
