// INTEG_nav.cpp -- the radio receivers of the user's aircraft and the ships'
// radio aids.
#include "INTEG.h"

// Stand-in until the radio receivers are written: no station is received.
void update_nav_receivers() {}

// Stand-in until the radio receivers are written: the ships carry no aids.
void update_ship_aids() {}
