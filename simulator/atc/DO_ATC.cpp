// DO_ATC.cpp -- the air-traffic-control dialogue.
#include "DO_ATC.h"

// Stand-ins until the controller is written: nobody answers yet.
void handle_plan(int) {}
void controller_respond(const char*) {}
void LSO_respond() {}
// Stand-in until the controller's option menu is drawn: nothing to pick.
void plot_atc_options(int) {}

#include "KL_TYPES_world.h"

// Stand-in until the controller picks the runway from the wind: the
// airport's first runway, landing toward its own heading, no localizer.
void get_active_rway(int apt, int* rwy, int* direction, int* has_loc, int* loc, int)
{
  if (apt >= 0 && apt <= apt_wrl_max) *rwy = apt_lo_ind[apt];
  *direction = 1;
  *has_loc = 0;
  *loc = -1;
}
