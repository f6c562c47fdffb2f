// SCN_VECTORS.h -- roads, rivers, railways and power lines of the scene.
#pragma once

// The vector features under the airports, between drawing hooks 6 and 7,
// and those drawn over the airports.
void plot_vectors1();
void plot_vectors2();
