// INITNAV_apt.cpp -- completing an airport once its lines are read: simple
// taxiway pavement beside each long paved runway when the file gives the
// airport none, the airport's runway range, and a start location and tower
// viewpoint where the file gives none.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "FUNCT_local.h"
#include "INITNAV.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

// Runways this long or shorter, and runways not of asphalt or concrete, get
// no generated taxiways.
static const float taxi_min_len = 600.0f;   // m

// One generated record beside the runway `r`, whose centre sits at local
// (x0, y0, z0): `right` and `ahead` metres from it along the runway's right
// and forward directions.
static void put_pavement(int r, double x0, double y0, double z0, double right, double ahead,
                         float len, float width, int code)
{
  const double psi = rwy_hdng[r] * (M_PI / 180.0);
  // In (x east, z south): right is (cos psi, sin psi), ahead (sin psi, -cos psi).
  const double x = x0 + right * cos(psi) + ahead * sin(psi);
  const double z = z0 + right * sin(psi) - ahead * cos(psi);
  double lat, lon, el;
  latlonel_with_xyz_d(&lat, &lon, &el, x, y0, z);
  const int n = ++rwy_wrl_max;
  rwy_lat[n] = (float)lat;
  rwy_lon[n] = (float)lon;
  memcpy(rwy_numstr[n], "xxx", RWY_NUM_LEN);
  rwy_hdng[n] = rwy_hdng[r];
  rwy_len[n] = len;
  rwy_width[n] = width;
  rwy_disp[n] = rwy_blast[n] = 0;
  rwy_code[n] = code;
  rwy_geo_ind[n] = 0;
}

// The parallel taxiway, three connectors and the apron of runway `r`.
static void add_taxiways(int a, int r)
{
  const int p = (mnw.planet == 1) ? 1 : 0;
  if (rwy_wrl_max + 5 > RWY_WRL_CAP - 1) {
    MACIBM_alert(0, "Too many runways in apt.dat file!", "", "", "", 16);
    exit(1);   // the fatal alert does not return
  }
  // The region's corner is borrowed so that the region's origin is the
  // runway's centre: the local frame is then flat enough around it to lay
  // pavement out in metres.  Whoever needs the region sets it afterwards.
  env.lat_sou = rwy_lat[r] - lat_secs_os[p];
  env.lon_wes = rwy_lon[r] - lon_secs_os[p];
  double x0, y0, z0;
  xyz_with_latlonel_d(&x0, &y0, &z0, rwy_lat[r], rwy_lon[r], apt_h[a]);

  int surface, gs[2], lights[2], approach[2];
  code_to_lgts(&surface, gs, lights, approach, rwy_code[r]);
  if (surface != 112 && surface != 113) return;
  const int turn = (surface == 112) ? 108 : 109;   // the turn pavement of the same material
  // Taxiway edges are lit by outline lights wherever the runway's end is lit.
  int edge[2];
  for (int e = 0; e < 2; e++) edge[e] = lights[e] > 0 ? 5 : 0;
  const int plain_code = lgts_to_code(surface, gs, edge, approach);
  const int turn_code = lgts_to_code(turn, gs, edge, approach);

  const float W = rwy_width[r], L = rwy_len[r];
  const double end = 0.5 * L - 0.75 * W;   // connectors' distance from the centre
  put_pavement(r, x0, y0, z0, 2.25 * W, 0, L, 0.5f * W, plain_code);                    // parallel
  put_pavement(r, x0, y0, z0, 1.25 * W, -end, 1.5f * W, 1.5f * W + 5, turn_code);       // rear
  put_pavement(r, x0, y0, z0, 1.25 * W, 0, 1.5f * W, 1.5f * W + 5, turn_code);          // middle
  put_pavement(r, x0, y0, z0, 1.25 * W, end, 1.5f * W, 1.5f * W + 5, turn_code);        // forward
  put_pavement(r, x0, y0, z0, 3.5 * W, -0.25 * L, 0.3f * L, 2 * W + 5, plain_code);     // apron
}

static int near_zero(float lat, float lon) { return fabsf(lat) < 0.01f && fabsf(lon) < 0.01f; }

void finish_apt()
{
  if (apt_wrl_max < 0) return;
  const int a = apt_wrl_max;
  const int lo = apt_lo_ind[a], hi = apt_hi_ind[a];

  int has_taxiway = 0;
  for (int r = lo; r <= hi; r++)
    if (rwy_numstr[r][0] == 'x') has_taxiway = 1;
  if (!has_taxiway) {
    // Only the file's own records: what is generated here is never a
    // runway to generate beside.
    for (int r = lo; r <= hi; r++)
      if (rwy_len[r] > taxi_min_len) add_taxiways(a, r);
    apt_hi_ind[a] = rwy_wrl_max;
  }

  // Default start and tower: the widest taxiway pavement, or failing any,
  // the last runway (a runway only raises the bar to a hundredth of its
  // width, so any pavement after it is taken in its place).
  const int no_start = near_zero(apt_sta_lat[a], apt_sta_lon[a]);
  const int no_tower = near_zero(apt_twr_lat[a], apt_twr_lon[a]);
  if (!no_start && !no_tower) return;
  float bar = 0;
  for (int r = apt_lo_ind[a]; r <= apt_hi_ind[a]; r++) {
    if (!(rwy_width[r] > bar)) continue;
    bar = (rwy_numstr[r][0] == 'x') ? rwy_width[r] : 0.01f * rwy_width[r];
    if (no_start) {
      apt_sta_lat[a] = rwy_lat[r];
      apt_sta_lon[a] = rwy_lon[r];
    }
    if (no_tower) {
      apt_twr_lat[a] = rwy_lat[r];
      apt_twr_lon[a] = rwy_lon[r];
    }
  }
}
