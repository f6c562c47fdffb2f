// KL_TYPES_world.cpp -- the world database tables and their counters.

#include "KL_TYPES.h"
#include "KL_TYPES_block.h"

// Holds the storage of the world database and empties it before another reading. Each record is
// spread over parallel arrays joined by one index, and an airport reaches its runway records
// through apt_lo_ind and apt_hi_ind. The counters decide what counts as present, so
// clear_world_tables() can leave some arrays as they were.
char apt_id[APT_WRL_CAP][APT_ID_LEN];
char apt_name[APT_WRL_CAP][APT_NAME_LEN];
float apt_h[APT_WRL_CAP];
int apt_twr[APT_WRL_CAP];
int apt_bld[APT_WRL_CAP];
int apt_lo_ind[APT_WRL_CAP];
int apt_hi_ind[APT_WRL_CAP];
char apt_inreg[APT_WRL_CAP];
float apt_twr_lat[APT_WRL_CAP], apt_twr_lon[APT_WRL_CAP];
float apt_twr_dy[APT_WRL_CAP];
float apt_sta_lat[APT_WRL_CAP], apt_sta_lon[APT_WRL_CAP];
float apt_sta_psi[APT_WRL_CAP];
int apt_wrl_max = -1;

float rwy_lat[RWY_WRL_CAP], rwy_lon[RWY_WRL_CAP];
char rwy_numstr[RWY_WRL_CAP][RWY_NUM_LEN];
float rwy_hdng[RWY_WRL_CAP];
float rwy_len[RWY_WRL_CAP];
float rwy_width[RWY_WRL_CAP];
double rwy_disp[RWY_WRL_CAP];
double rwy_blast[RWY_WRL_CAP];
int rwy_code[RWY_WRL_CAP];
int rwy_geo_ind[RWY_WRL_CAP];
int rwy_wrl_max = -1;

int nav_type[NAV_WRL_CAP];
float nav_lat[NAV_WRL_CAP], nav_lon[NAV_WRL_CAP];
float nav_h[NAV_WRL_CAP];
int nav_frq[NAV_WRL_CAP];
float nav_hdng[NAV_WRL_CAP];
char nav_id[NAV_WRL_CAP][NAV_ID_LEN];
char nav_name[NAV_WRL_CAP][NAV_NAME_LEN];
char nav_inreg[NAV_WRL_CAP];
// The program starts on Earth, whose ships own the first six slots.
int nav_wrl_max = NAV_SHIP_SLOTS - 1;

float fix_lat[FIX_WRL_CAP], fix_lon[FIX_WRL_CAP];
char fix_name[FIX_WRL_CAP][FIX_NAME_LEN];
char fix_inreg[FIX_WRL_CAP];
int fix_wrl_max = -1;

int apt_wrl, rwy_wrl, nav_wrl, rwy_geo;
int apt_lcl_max = -1;
int apt_lcl;
int apt_lcl_to_wrl[APT_LCL_CAP];
int ndb_to_index[NAV_LCL_CAP];
int vor_to_index[NAV_LCL_CAP];

void clear_world_tables(int planet)
{
  // sizeof sees the whole array here, 22000 x 5 = 110000 bytes for the identifiers; through a
  // pointer it would give only the pointer's size.
  clear_block(apt_id, sizeof apt_id);
  clear_block(apt_name, sizeof apt_name);
  clear_block(apt_inreg, sizeof apt_inreg);
  // A zeroed pair is not an empty range: 0 to 0 inclusive names runway record 0, so the counter
  // has to hide the airport.
  clear_block(apt_lo_ind, sizeof apt_lo_ind);
  clear_block(apt_hi_ind, sizeof apt_hi_ind);
  clear_block(apt_twr_lat, sizeof apt_twr_lat);
  clear_block(apt_twr_lon, sizeof apt_twr_lon);
  clear_block(apt_twr_dy, sizeof apt_twr_dy);
  clear_block(apt_sta_lat, sizeof apt_sta_lat);
  clear_block(apt_sta_lon, sizeof apt_sta_lon);
  clear_block(apt_sta_psi, sizeof apt_sta_psi);

  clear_block(rwy_lat, sizeof rwy_lat);
  clear_block(rwy_lon, sizeof rwy_lon);
  clear_block(rwy_len, sizeof rwy_len);
  clear_block(rwy_width, sizeof rwy_width);

  clear_block(nav_type, sizeof nav_type);
  clear_block(nav_inreg, sizeof nav_inreg);

  clear_block(fix_name, sizeof fix_name);

  apt_wrl_max = -1;
  rwy_wrl_max = -1;
  fix_wrl_max = -1;
  // On Earth the next appended aid takes slot 6; slots 0..5 stay in use with type 0 until the
  // ships' aids are written.
  nav_wrl_max = (planet == 0) ? NAV_SHIP_SLOTS - 1 : -1;
}
