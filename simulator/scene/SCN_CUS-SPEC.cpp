// SCN_CUS-SPEC.cpp -- custom and auto-generated scenery objects.
#include "SCN_CUS-SPEC.h"

#include "Kl_MNW.h"

// Stand-in until the custom and auto-generated objects are drawn: the pass
// draws nothing.
void plot_cus_spec() {}
