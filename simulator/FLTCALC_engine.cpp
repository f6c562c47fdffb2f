// FLTCALC_engine.cpp -- the sub-step stages of the engines and the other
// thrust sources: jets, propellers, rockets, take-off rockets and puffers.
#include "FLTCALC.h"
#include "KL_TYPES.h"
#include "PROPEL.h"

// Stand-in until the engine stage is written: it adds no force yet, but
// already hands the propellers their turn and closes their group in the dump.
void flt_engines()
{
  if (atm.rho > 0) do_all_props();
  if (set.cycout && atm.rho > 0) dump_after_stage("After all props:\n");
}
void flt_rockets() {}
