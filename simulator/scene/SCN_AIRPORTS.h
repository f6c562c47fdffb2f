// SCN_AIRPORTS.h -- the airports, runways and the airport fence of the scene.
#pragma once

// The airports in view, between drawing hooks 4 and 5.
void plot_airports();
void plot_fence();                // the fence of the local airport
