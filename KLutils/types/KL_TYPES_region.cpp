// KL_TYPES_region.cpp -- the scenery region's tables.
#include <cstring>

#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "plat_memory.h"

// Stores the region's grid, feature and planet tables and empties part of them before a load. Land
// use, texture coordinates, normals and the planet mesh are not cleared and keep old values until
// overwritten.
float planexyz[REGN_NODES_I][REGN_NODES_J][3];
int landuse[REGN_NODES_I][REGN_NODES_J];
char node_no_tile[REGN_NODES_I][REGN_NODES_J];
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

// Columns 0 and 360 are the same meridian, yet s is 0 at one and 2 at the other, so the texture
// runs on across the seam.
float planet_xyz[PLANET_LON_PTS][PLANET_LAT_PTS][3];
float planet_nrm[PLANET_LON_PTS][PLANET_LAT_PTS][3];
float planet_st[PLANET_LON_PTS][PLANET_LAT_PTS][2];

void clear_region_tables()
{
  mnw.mas_max = -1;
  mnw.road_max = mnw.trail_max = mnw.railroad_max = -1;
  mnw.powerline_max = mnw.taxiline_max = mnw.river_max = -1;
  plat_clear_static(is_apt, sizeof is_apt);
  plat_clear_static(mas_obj, sizeof mas_obj);
  plat_clear_static(planexyz, sizeof planexyz);
  plat_clear_static(geo_roads, sizeof geo_roads);
  plat_clear_static(geo_trails, sizeof geo_trails);
  plat_clear_static(geo_railroads, sizeof geo_railroads);
  plat_clear_static(geo_powerlines, sizeof geo_powerlines);
  plat_clear_static(geo_taxilines, sizeof geo_taxilines);
  plat_clear_static(geo_rivers, sizeof geo_rivers);
  // Reversed limits let the first height set both ends: 250 is below 9999 and above -9999.
  mnw.map_min_elev = 9999;
  mnw.map_max_elev = -9999;
}
