// SCN_PUFFS.cpp -- smoke puffs, the flow-visualisation trails and the fires of the scene.
#include "SCN_PUFFS.h"

#include "Kl_MNW.h"

// Stand-in until the puffs, trails and fires are drawn: each pass draws
// nothing.
void plot_puffs() {}
void plot_contrails() {}
void plot_fires() {}
