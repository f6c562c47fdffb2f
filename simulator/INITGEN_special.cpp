// INITGEN_special.cpp -- the scenario starts of the flight start: grass
// strips, ships, water, formation, tow, refuelling, carriage, fire,
// helipads and the shuttle return.
#include "INITGEN.h"
#include "KL_NET.h"

int start_network_driven() { return net.use_ip[0] && net.con_result == 2; }

// Stand-ins until the special starts are written: no start is refused,
// none changes the start, places anything or finds anything.
int special_start_refused(int) { return 0; }
void special_start_prepare(int) {}
void special_start_flags(int*, int*) {}
void special_start_slot1(int) {}
void special_start_runway(int*, int*) {}
int special_start_place(int, special_place*) { return 0; }
void special_start_tow(float, double, double, double) {}
