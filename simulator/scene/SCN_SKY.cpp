// SCN_SKY.cpp -- the cloud layers, thermals, stars, lightning and the windshield precipitation of the scene.
#include "SCN_SKY.h"

#include "Kl_MNW.h"

// Stand-in until the clouds, thermals, stars, lightning and windshield
// precipitation are drawn: each pass draws nothing.
void plot_clouds(int) {}
void plot_thermals() {}
void plot_stars(float, float, float, float, float) {}
void plot_lightning() {}
void plot_window_precip(float, float, float, float, int) {}
