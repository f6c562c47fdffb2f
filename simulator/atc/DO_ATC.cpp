// DO_ATC.cpp -- the air-traffic-control dialogue.
#include "DO_ATC.h"

// Stand-ins until the controller is written: nobody answers yet.
void handle_plan(int) {}
void controller_respond(const char*) {}
// Stand-in until the controller's option menu is drawn: nothing to pick.
void plot_atc_options(int) {}
