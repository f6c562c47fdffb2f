// FLTCALC_other.cpp -- the sub-step stages of lines, arresting wire,
// catapult and carried flight.
#include "FLTCALC.h"
#include "KL_TYPES.h"

// Stand-ins until the line, wire, catapult and carried-flight stages are
// written: they add no force yet.
void flt_lines() {}
void flt_wire_and_torque() { flt_torque_roll(); }
void flt_catapult() {}
void flt_carried_and_buffet() {}
