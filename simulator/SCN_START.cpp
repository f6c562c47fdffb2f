// SCN_START.cpp -- the scene: its per-frame drawing passes, the smoke and
// contrail services, and the region-shift test.
#include "SCN_START.h"

#include "INITNAV.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "WPN.h"

long scn_puffs_spawned;

// Stand-ins until the scene is written: nothing of its own is drawn yet;
// the 3-D pass already runs the weapons where the scene will call them.
void update_scene_3d() { manage_weapons(); }
void update_scene_2d() {}

// Stand-ins until the puff ring and the contrails are written: a puff is
// only counted.
void spawn_puff(float, float, float, float, float, float, float, float, float, float, int, float,
                int)
{
  scn_puffs_spawned++;
}
void spawn_contrail(float, float, float, float, float, float, float, float, float, int, int) {}

// Stand-in until the store drawing is written: a store is not drawn yet.
void plot_weapon(int, int) {}

// ---------------------------------------------------------------------------
// Region shift
// ---------------------------------------------------------------------------

// The region moves one tile once the aircraft comes within the shift band
// of an edge (strictly), and is loaded whole around it once it is more than
// a degree beyond that band (a jump, not a flight).
void check_for_shift(float lat, float lon)
{
  const int p = mnw.planet == 1 ? 1 : 0;
  float dlon = lon - env.lon_wes, dlat = lat - env.lat_sou;
  if (dlon < -180) dlon += 360;
  else if (dlon > 180) dlon -= 360;
  if (dlat < -90) dlat += 180;
  else if (dlat > 90) dlat -= 180;

  if (dlon < lon_buff[p] - 1 || dlon > lon_secs[p] - lon_buff[p] + 1 || dlat < lat_buff[p] - 1 ||
      dlat > lat_secs[p] - lat_buff[p] + 1) {
    env.lon_wes = (float)intround(lon - lon_secs_os[p]);
    env.lat_sou = (float)intround(lat - lat_secs_os[p]);
    load_region(1, "check_for_shift");
    return;
  }
  auto wrap_lon = [](int v) { return v < -180 ? v + 360 : v > 180 ? v - 360 : v; };
  auto wrap_lat = [](int v) { return v < -90 ? v + 180 : v > 90 ? v - 180 : v; };
  int kind = 0;
  if (dlon < lon_buff[p]) {
    env.lon_wes = (float)wrap_lon(intround(env.lon_wes - 1));
    kind = 2;
  } else if (dlon > lon_secs[p] - lon_buff[p]) {
    env.lon_wes = (float)wrap_lon(intround(env.lon_wes + 1));
    kind = 3;
  } else if (dlat < lat_buff[p]) {
    env.lat_sou = (float)wrap_lat(intround(env.lat_sou - 1));
    kind = 5;
  } else if (dlat > lat_secs[p] - lat_buff[p]) {
    env.lat_sou = (float)wrap_lat(intround(env.lat_sou + 1));
    kind = 4;
  }
  if (kind) load_region(kind, "shift check");
}
