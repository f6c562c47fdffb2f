// KL_TYPES_runway.cpp -- storage of the region's runway tables.
#include "KL_TYPES.h"

float geo_runxyz[GEO_RUN_POLYS][2][3];
int geo_runtex[GEO_RUN_POLYS];
int geo_lo_run[GEO_RUNWAYS];
int geo_hi_run[GEO_RUNWAYS];
float geo_wsock[GEO_RUNWAYS][2][3];
int geo_lo_lit[GEO_RUNWAYS];
int geo_hi_lit[GEO_RUNWAYS];
float geo_litxyz[GEO_RUN_LIGHTS][3];
int geo_litcol[GEO_RUN_LIGHTS];
