// DO_ATC.h -- the air-traffic-control dialogue.
#pragma once

void handle_plan(int mode);                  // the controller's handling of an active plan
void controller_respond(const char* command);// replies while vectors are in progress
void LSO_respond();                          // the landing signal officer's calls
void plot_atc_options(int select);          // draws the option menu; 1 picks the highlighted one
