// INITNAV.cpp -- the start point and the region load.  (The world database
// readers are in INITNAV_read.cpp and INITNAV_apt.cpp.)
#include "INITNAV.h"

#include <cmath>

#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "glue.h"

// The start point the stand-ins give every airport: the default airport's
// runway 24, at sea level.
static const float start_lat = 34.0958f, start_lon = -117.2350f, start_psi = 240.0f;

void initnav_start_point(float* lat, float* lon, float* psi)
{
  *lat = start_lat;
  *lon = start_lon;
  *psi = start_psi;
}
