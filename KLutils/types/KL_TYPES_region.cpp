// KL_TYPES_region.cpp -- the scenery region's tables.
#include <cstring>

#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"

float planexyz[REGN_NODES_I][REGN_NODES_J][3];
int landuse[REGN_NODES_I][REGN_NODES_J];
float planest[REGN_NODES_I][REGN_NODES_J][4][2];
int ter_body_id[REGN_NODES_I][REGN_NODES_J];
char is_apt[REGN_NODES_I][REGN_NODES_J];
float planenrml[REGN_NODES_I][REGN_NODES_J][3];

char cus_tex_name[CUS_TEX_CAP][CUS_TEX_LEN];

float geo_roads[ROADS_CAP][GEO_REC];
float geo_trails[TRAILS_CAP][GEO_REC];
float geo_railroads[RAILROADS_CAP][GEO_REC];
float geo_powerlines[POWERLINES_CAP][GEO_REC];
float geo_taxilines[TAXILINES_CAP][GEO_REC];
float geo_rivers[RIVERS_CAP][GEO_REC];

float planet_xyz[PLANET_LON_PTS][PLANET_LAT_PTS][3];
float planet_nrm[PLANET_LON_PTS][PLANET_LAT_PTS][3];
float planet_st[PLANET_LON_PTS][PLANET_LAT_PTS][2];

void clear_region_tables()
{
  mnw.mas_max = -1;
  mnw.road_max = mnw.trail_max = mnw.railroad_max = -1;
  mnw.powerline_max = mnw.taxiline_max = mnw.river_max = -1;
  memset(is_apt, 0, sizeof is_apt);
  memset(mas_obj, 0, sizeof mas_obj);
  memset(planexyz, 0, sizeof planexyz);
  memset(geo_roads, 0, sizeof geo_roads);
  memset(geo_trails, 0, sizeof geo_trails);
  memset(geo_railroads, 0, sizeof geo_railroads);
  memset(geo_powerlines, 0, sizeof geo_powerlines);
  memset(geo_taxilines, 0, sizeof geo_taxilines);
  memset(geo_rivers, 0, sizeof geo_rivers);
  mnw.map_min_elev = 9999;
  mnw.map_max_elev = -9999;
}
