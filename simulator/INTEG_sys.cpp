// INTEG_sys.cpp -- the user's aircraft systems: hydraulics, engines and fuel,
// electrics, cabin and ice, annunciators.
#include "INTEG.h"
#include "KL_TYPES.h"

// Stand-in until the hydraulics are written: full pressure.
void update_hydraulics() { rel.hyd_rat = 1; }

// Stand-in until engines and fuel are written: engines run as started.
void update_engines_fuel() {}

// Stand-in until the electrics are written: the bus stays as it is.
void update_electrics() {}

// Stand-in until the annunciators are written: no light.
void update_annunciators() {}
