// INITNAV.cpp -- the start point and the region load.  (The world database
// readers are in INITNAV_read.cpp and INITNAV_apt.cpp.)
#include "INITNAV.h"

#include <cmath>

#include "FUNCT.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "glue/glue.h"

// The start point the stand-ins give every airport: the default airport's
// runway 24, at sea level.
static const float start_lat = 34.0958f, start_lon = -117.2350f, start_psi = 240.0f;

void initnav_start_point(float* lat, float* lon, float* psi)
{
  *lat = start_lat;
  *lon = start_lon;
  *psi = start_psi;
}

// Stand-in until the region load is written: the region is flat dry ground
// at sea level (the terrain queries' own stand-in); only its corner is set,
// so that the start point lies at its centre tile.
void load_region(int, const char*)
{
  const int p = mnw.planet == 1 ? 1 : 0;
  env.lat_sou = floorf(start_lat - lat_secs_os[p] + 0.5f);
  env.lon_wes = floorf(start_lon - lon_secs_os[p] + 0.5f);
  const double lat0 = env.lat_sou + lat_secs_os[p], lon0 = env.lon_wes + lon_secs_os[p];
  double x, y, z;
  xyz_with_latlonel_d(&x, &y, &z, lat0, env.lon_wes, 0);
  mnw.lox = (float)x;
  xyz_with_latlonel_d(&x, &y, &z, lat0, env.lon_wes + lon_secs[p], 0);
  mnw.hix = (float)x;
  xyz_with_latlonel_d(&x, &y, &z, env.lat_sou + lat_secs[p], lon0, 0);
  mnw.loz = (float)z;
  xyz_with_latlonel_d(&x, &y, &z, env.lat_sou, lon0, 0);
  mnw.hiz = (float)z;
  env.obj_y_top = -9999;
  env.rwy_wrl_over = -999;
  AVPEventHook(6, mnw.elapsed_time, 0, 0, 0);
}
