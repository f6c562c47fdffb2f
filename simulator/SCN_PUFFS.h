// SCN_PUFFS.h -- the scene's smoke puffs.
#pragma once

// Adds one smoke puff at (x, y, z) drifting with (vx, vy, vz), never below
// height miny (-9999.9: no floor), of the given size, growth rate, lifetime
// (s), colour code and opacity; isrev marks a reversed (inflowing) puff.
void spawn_puff(float x, float y, float z, float vx, float vy, float vz, float miny, float size,
                float growth, float agemax, int color, float alpha, int isrev);
