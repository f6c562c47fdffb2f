// FLTCALC_other.cpp -- the sub-step stages of engines, rockets, lines,
// ground and water contact, arresting wire, catapult and carried flight.
#include "FLTCALC.h"

// Stand-ins until the propulsion, contact and line stages are written: they
// add no force yet.
void flt_engines() {}
void flt_rockets() {}
void flt_lines() {}
void flt_contact() {}
void flt_wire_and_torque() {}
void flt_catapult() {}
void flt_carried_and_buffet() {}
