// FUNCT_cell.cpp -- terrain height inside one grid cell, for standing
// generated objects on the ground, and the cell of a point for the view
// cone's terrain window.
#include "FUNCT_local.h"

#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"

float hs_h(int i, int j, float x, float z)
{
  const int p = mnw.planet == 1 ? 1 : 0;
  i = intlim(i, 0, regn_imax[p] - 1);
  j = intlim(j, 0, regn_jmax[p] - 1);
  const float* nw = planexyz[i][j + 1];
  const float* se = planexyz[i + 1][j];
  // South-west of the diagonal (on its right going south-east): the
  // triangle of node (i, j); otherwise that of node (i + 1, j + 1).
  const float* c = inside_cw_reg(nw[0], nw[2], se[0], se[2], x, z, 0) ? planexyz[i][j]
                                                                      : planexyz[i + 1][j + 1];
  const float ux = nw[0] - c[0], uy = nw[1] - c[1], uz = nw[2] - c[2];
  const float vx = se[0] - c[0], vy = se[1] - c[1], vz = se[2] - c[2];
  const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  if (ny == 0) return c[1];
  return c[1] - (nx * (x - c[0]) + nz * (z - c[2])) / ny;
}

void region_cell_held(float x, float z, int* i, int* j)
{
  const int p = mnw.planet == 1 ? 1 : 0;
  float lat, lon, el;
  latlonel_with_xyz(&lat, &lon, &el, x, 0, z);
  lat = fltlim(lat, env.lat_sou + 0.05f, env.lat_sou + lat_secs[p] - 0.05f);
  lon = fltlim(lon, env.lon_wes + 0.05f, env.lon_wes + lon_secs[p] - 0.05f);
  float hx, hy, hz, svx, svy, svz;
  xyz_with_latlonel(&hx, &hy, &hz, lat, lon, 0);
  *i = *j = 0;
  find_local_y(hx, hz, &svx, &svy, &svz, i, j, 0, "view cone");
}
