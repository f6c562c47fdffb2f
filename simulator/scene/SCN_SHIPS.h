// SCN_SHIPS.h -- the ships, the oil rig and the platform of the scene.
#pragma once

void plot_ships();                // boat slots 0..4 (carrier, frigate, wake, rig, platform)
