// INTEG_AI.cpp -- the traffic's kinematic pilot of the other aircraft.
#include "INTEG.h"

// Stand-in until the traffic's pilot is written: an other aircraft stays
// where it was placed.
void update_with_AI(int) {}
