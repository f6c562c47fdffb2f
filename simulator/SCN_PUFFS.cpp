// SCN_PUFFS.cpp -- the scene's smoke puffs.
#include "SCN_PUFFS.h"

// Stand-in until the scene's puff ring is drawn: the puff is dropped.
void spawn_puff(float, float, float, float, float, float, float, float, float, float, int, float,
                int)
{
}
