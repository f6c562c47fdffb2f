// SIM_MAIN.h -- the simulator's start-up and shut-down and its frame
// driver.  The program's entry (SIM_MAIN.cpp) only parses the command line
// and runs sim_winmain; the framework's callbacks hand each frame, key and
// menu item to the functions below.
#pragma once

#include <ctime>

#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// Start-up and shut-down
// ---------------------------------------------------------------------------

// The whole run: start-up in its fixed order, the main loop until the
// finish flag, then the finishing routine.  Returns the exit status, 0.
int sim_winmain();
// The start-up alone, up to the first screen: the frames then follow one
// MACIBM_event_proc each (a driver of its own, such as a benchmark, runs
// them and calls MACIBM_finishup).
void sim_start();
// Points the framework's host table at the simulator's stages; before
// MACIBM_init.
void sim_hook_host();
// One boot-splash line; the frame trace (when installed) also receives it
// as "splash:" followed by the text.
void sim_showinit(const char* text);
// Fills aircraft slot i (1..7) from the "Aircraft" folder: aircraft files
// of a folder are loaded in turn (the last in name order stays), folders
// are descended by a random pick, or for slots 2..4 the last folder whose
// name begins with "General Aviation" and for 5..7 with "Heavy Metal".  An
// empty listing starts again from the "Aircraft" folder; so does a descent
// more than SLOT_SEARCH_DEPTH folders deep (folders that only hold folders,
// links that lead back).  The eleventh such restart is the fatal alert "I
// Could not find planes to put in the sky with you!".  The slot then waits
// at x = z = 9.9e9 m.
void sim_fill_slot(int i);
constexpr int SLOT_SEARCH_DEPTH = 32;
// The first screen: the flight, the quick-flight screen when asked for at
// start, the network screen when any network channel 1..11 is on.
int sim_first_screen();

// ---------------------------------------------------------------------------
// Frame driver
// ---------------------------------------------------------------------------

// One frame of the simulator (the framework's APPLICATION_update).
void sim_update();
// "Track the system clock": universal time from the machine's clock at
// NOW, the local time and date of the user's aircraft from its longitude.
void system_clock_at(time_t now);
// The weather settings forced into range, every frame.
void frame_weather_clamps();
// Ten times a second while flying: the user's state into the next replay
// record, the record after it marked as the end of the recording.
void frame_replay_record();

extern int ip_index;                // the status-channel turn, 0..12
extern int must_send_state[20];     // a channel owes a status frame
extern int cntr_record;             // replay record written last, 0..8999
extern int radar_inited;            // the weather-radar picture was made once
extern int boat_i[6], boat_j[6];    // per boat, its region cell at the last height query
