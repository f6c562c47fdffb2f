// P_UPDATE.h -- the instrument panel: its drawing, the power tests and the
// weather-radar picture.
#pragma once

#include "KL_TYPES.h"

void update_panel();              // draws the panel (framework drawing phase)
// 1 while the user's electrical bus is live; avio_working also needs the
// avionics switch.
int esys_working();
int avio_working();
void update_radar_tex();          // rebuilds the weather-radar picture

// Face bitmap of each instrument type code 0..449, below the bitmaps folder
// ("cockpit:" group ":" name); the aircraft build-up composes the stock
// panel from them.  Rows 450..699 are spare.
enum { INS_TYPES = 450, INS_PATH_ROWS = 700 };
extern char ins_path[INS_PATH_ROWS][KL_STR];
