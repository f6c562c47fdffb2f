// SCN_HUD.cpp -- the two head-up displays.
#include "SCN_HUD.h"

#include "Kl_MNW.h"

// Stand-in until the head-up displays are drawn: each draws nothing.
void plot_cool_hud(int) {}
void plot_nrml_hud(float, float, float, float, int) {}
