// SCN_CARS.cpp -- the cars on the roads and at the airports of the scene.
#include "SCN_CARS.h"

#include "Kl_MNW.h"

// Stand-in until the cars are written: there is no car table to empty or
// draw yet.
void car_reset() {}
void plot_cars() {}
