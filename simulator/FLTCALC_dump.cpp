// FLTCALC_dump.cpp -- the one-cycle force dump, the running force reports
// and the stability-derivative test, written to cyc ("Aerovant.out").
#include "FLTCALC.h"

// Stand-ins until the dump is written.
void dump_header() {}
void dump_force_sums() {}
void dump_world_groups(const float*, const float*, const float*) {}
void dump_moments(int) {}
void dump_final(float, float, float) {}
void aeroforcerep() {}
void propforcerep() {}
void gearforcerep() {}
void stability_test() {}
