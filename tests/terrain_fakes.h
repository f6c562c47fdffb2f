// terrain_fakes.h -- stand-in worlds for flight tests, installed through
// terrain_override: flat ground at a set height, a plane sloping east and
// south, and a moving ship's deck on open water.  Header only.
#pragma once

#include "GENWRLD.h"
#include "KL_FILE.h"

namespace terrain_fake {

// Parameters of the current fake (tests set them before installing).
inline float flat_h = 0;                    // m, height of the flat ground
inline float slope_h0 = 0;                  // m, height of the slope at x = z = 0
inline float slope_dx = 0, slope_dz = 0;    // m per m east and south
inline float deck_h = 20;                   // m, deck height above the water
inline float deck_half_x = 20;              // m, half width (east-west) of the deck
inline float deck_half_z = 150;             // m, half length (north-south) of the deck

inline float flat(float, float, float*, float*, float*, int*, int*, int) { return flat_h; }

inline float sloped(float x, float z, float*, float*, float*, int*, int*, int)
{
  return slope_h0 + slope_dx * x + slope_dz * z;
}

// The deck of ship 0, centred on its position and moving with it; around
// it the sea at height 0.  Mode 0 (plain terrain) sees only the sea.
inline bool on_deck(float x, float z)
{
  const float dx = x - env.boat_x[0], dz = z - env.boat_z[0];
  return dx > -deck_half_x && dx < deck_half_x && dz > -deck_half_z && dz < deck_half_z;
}
inline float deck(float x, float z, float* svx, float*, float* svz, int*, int*, int mode)
{
  if (mode != 1 || !on_deck(x, z)) return 0;
  *svx = env.boat_vxi[0];
  *svz = env.boat_vzi[0];
  return deck_h;
}
inline bool all_water(int, int) { return true; }

inline void install_flat(float h)
{
  flat_h = h;
  terrain_override = {flat, nullptr};
}
inline void install_sloped(float h0, float dx, float dz)
{
  slope_h0 = h0;
  slope_dx = dx;
  slope_dz = dz;
  terrain_override = {sloped, nullptr};
}
inline void install_deck() { terrain_override = {deck, all_water}; }
inline void remove() { terrain_override = {nullptr, nullptr}; }

}  // namespace terrain_fake

namespace terrain_fake {

// Open water everywhere at height h (a lake or calm sea without ships).
inline void install_lake(float h)
{
  flat_h = h;
  terrain_override = {flat, all_water};
}

}  // namespace terrain_fake
