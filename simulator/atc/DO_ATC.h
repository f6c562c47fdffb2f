// DO_ATC.h -- the air-traffic-control dialogue.
#pragma once

void handle_plan(int mode);                  // the controller's handling of an active plan
void controller_respond(const char* command);// replies while vectors are in progress
void LSO_respond();                          // the landing signal officer's calls
void plot_atc_options(int select);          // draws the option menu; 1 picks the highlighted one
// The runway of airport apt in use and its landing direction (1 toward the
// runway's own heading, -1 the reciprocal); *has_loc and *loc a localizer
// serving it (-1 none); use_metar 1 reads the downloaded report's wind.
void get_active_rway(int apt, int* rwy, int* direction, int* has_loc, int* loc, int use_metar);
