// FLTCALC_body.cpp -- body aerodynamics, landing-gear drag, speed brakes and
// chutes of the sub-step.
#include "FLTCALC.h"

// Stand-ins until the body and gear-drag stages are written.
void flt_bodies() {}
void flt_gear_drag() {}
