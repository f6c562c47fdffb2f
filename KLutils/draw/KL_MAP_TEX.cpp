// KL_MAP_TEX.cpp -- terrain texture sets.
#include "KL_MAP_TEX.h"

#include <cstdio>

#include "KL_TYPES.h"

void get_tex_paths(int slot, char* p0, char* p1, char* p2, char* p3, char* p4, float lat,
                   float lon)
{
  // Only the worldwide set folder exists until the regional sets come with
  // the terrain textures, so every place takes the slot's own path.
  (void)lat;
  (void)lon;
  const char* base = (slot >= 0 && slot < LAND_TEXES) ? con.tex_path[slot] : "";
  snprintf(p0, KL_STR, "%s", base);
  char* variants[4] = {p1, p2, p3, p4};
  for (int k = 0; k < 4; k++) snprintf(variants[k], KL_STR, "%.490s_C%d", base, k + 1);
}

// Stand-in until the terrain textures are prepared: nothing to prepare yet.
void prep_border_texes() {}
