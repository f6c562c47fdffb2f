// SCN_START.cpp -- the scene: its per-frame drawing passes, the smoke and
// contrail services, and the region-shift test.
#include "SCN_START.h"

#include "WPN.h"

long scn_puffs_spawned;

// Stand-ins until the scene is written: nothing of its own is drawn yet;
// the 3-D pass already runs the weapons where the scene will call them.
void update_scene_3d() { manage_weapons(); }
void update_scene_2d() {}

// Stand-ins until the puff ring and the contrails are written: a puff is
// only counted.
void spawn_puff(float, float, float, float, float, float, float, float, float, float, int, float,
                int)
{
  scn_puffs_spawned++;
}
void spawn_contrail(float, float, float, float, float, float, float, float, float, int, int) {}

// Stand-in until the store drawing is written: a store is not drawn yet.
void plot_weapon(int, int) {}

// Stand-in until the region load is written: the world is one flat region,
// so there is nothing to shift.
void check_for_shift(float, float) {}
