// FLTCALC_other.cpp -- the sub-step stages of engines, rockets, lines,
// ground and water contact, arresting wire, catapult and carried flight.
#include "FLTCALC.h"
#include "KL_TYPES.h"

// Stand-ins until the propulsion, contact and line stages are written: they
// add no force yet.  The engine stage already closes its (empty) propeller
// group in the dump, as it will once it has engines to fly.
void flt_engines()
{
  if (set.cycout && atm.rho > 0) dump_after_stage("After all props:\n");
}
void flt_rockets() {}
void flt_lines() {}
void flt_contact() {}
void flt_wire_and_torque() {}
void flt_catapult() {}
void flt_carried_and_buffet() {}
