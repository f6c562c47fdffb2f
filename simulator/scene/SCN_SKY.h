// SCN_SKY.h -- the cloud layers, thermals, stars, lightning and the windshield precipitation of the scene.
#pragma once

void plot_clouds(int layer);      // one cloud layer (0..2 of atm)
void plot_thermals();             // the thermal caps
// The stars on the sky above an overcast, brightness r, over the screen
// window x0..x1, y0..y1 (program units).
void plot_stars(float r, float x0, float y0, float x1, float y1);
void plot_lightning();            // the strokes of the storm cells in view
// Rain and snow on the windshield of the heavier layer, 2-D over the window.
void plot_window_precip(float x0, float y0, float x1, float y1, int layer);
