// PROPEL_props.cpp -- propellers and rotors, their engines and shafts.
#include "PROPEL.h"

#include "KL_TYPES.h"

// Stand-in until the propeller engines and shafts are written: the
// propellers turn no air yet.
void do_all_props() {}
