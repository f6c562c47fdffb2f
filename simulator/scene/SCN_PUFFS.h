// SCN_PUFFS.h -- smoke puffs, the flow-visualisation trails and the fires of the scene.
#pragma once

void plot_puffs();                // the smoke puff ring
void plot_contrails();            // the flow-visualisation trails of the user's engines
void plot_fires();                // the region's forest fires
