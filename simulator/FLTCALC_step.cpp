// FLTCALC_step.cpp -- the physics sub-step: rate prediction, ground effect,
// the stages in order, sums, accelerations and integration.
#include "FLTCALC.h"

substep_struct stp;

// Stand-in until the sub-step is written.
void set_vel_flight() {}
