// GENWRLD.cpp -- terrain services of the loaded region.
#include "GENWRLD.h"

#include "INLINE.h"
#include "KL_TYPES.h"

terrain_override_struct terrain_override;

// A grid coordinate held inside the grid before it becomes an int, so a
// position far outside (or not a number) cannot overflow the conversion.
static int grid_index(float f)
{
  if (!(f >= 0)) return 0;
  if (f > TERRAIN_CELLS - 1) return TERRAIN_CELLS - 1;
  return (int)f;
}

// The cell under (x, z): the position's share of the region's extent, so a
// caller that moved since its last query gets the cell it is in now.  With
// no extent known yet, the caller's guess held inside the grid.
static void locate_cell(float x, float z, int* i, int* j)
{
  if (mnw.hix > mnw.lox && mnw.hiz > mnw.loz) {
    *i = grid_index((x - mnw.lox) / (mnw.hix - mnw.lox) * TERRAIN_CELLS);
    *j = grid_index((z - mnw.loz) / (mnw.hiz - mnw.loz) * TERRAIN_CELLS);
  }
  *i = intlim(*i, 0, TERRAIN_CELLS - 1);
  *j = intlim(*j, 0, TERRAIN_CELLS - 1);
}

float find_local_y(float x, float z, float* svx, float* svy, float* svz, int* i, int* j, int mode,
                   const char* tag)
{
  (void)tag;
  *svx = *svy = *svz = 0;
  if (terrain_override.height) return terrain_override.height(x, z, svx, svy, svz, i, j, mode);
  // No region grid is loaded yet: flat ground at sea level everywhere.
  locate_cell(x, z, i, j);
  return 0;
}

bool poly_is_wet(int i, int j)
{
  if (terrain_override.wet) return terrain_override.wet(i, j);
  // No land-use grid is loaded yet, so no cell is water.
  (void)i;
  (void)j;
  return false;
}

// Stand-in until the region's own extent test is written: the extent the
// region load wrote.
bool xyz_inregion(float x, float, float z, int)
{
  return x >= mnw.lox && x <= mnw.hix && z >= mnw.loz && z <= mnw.hiz;
}
