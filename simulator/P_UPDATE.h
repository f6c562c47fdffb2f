// P_UPDATE.h -- the instrument panel: its drawing, the power tests and the
// weather-radar picture.
#pragma once

void update_panel();              // draws the panel (framework drawing phase)
// 1 while the user's electrical bus is live; avio_working also needs the
// avionics switch.
int esys_working();
int avio_working();
void update_radar_tex();          // rebuilds the weather-radar picture
