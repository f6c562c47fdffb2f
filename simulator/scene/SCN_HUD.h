// SCN_HUD.h -- the two head-up displays.
#pragma once

// The second-style head-up display, drawn in the 3-D frame.
void plot_cool_hud(int slot);
// The normal head-up display inside the box left..right, bottom..top
// (program units).
void plot_nrml_hud(float left, float bottom, float right, float top, int slot);
