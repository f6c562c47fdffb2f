// INITNAV.cpp -- the world database readers and the region load.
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

// Stand-in until the database readers are written: the database stays
// empty, so every airport the settings name starts at the one start point.
void read_aptnavfix_dat() {}

void initnav_start_point(float* lat, float* lon, float* psi)
{
  *lat = start_lat;
  *lon = start_lon;
  *psi = start_psi;
}
