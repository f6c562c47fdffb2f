// SCN_SHIPS.cpp -- the ships, the oil rig and the platform of the scene.
#include "SCN_SHIPS.h"

#include "Kl_MNW.h"

// Stand-in until the ships and the offshore structures are drawn: the pass
// draws nothing.
void plot_ships() {}
