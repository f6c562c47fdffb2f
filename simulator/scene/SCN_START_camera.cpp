// SCN_START_camera.cpp -- the camera steps of the scene frame: the source
// (the user's aircraft or a tracked weapon), zoom and orbit easing, forced
// network views, cockpit offsets, tower and spot eyes, the chase, orbit,
// cockpit and external placements, the plugin camera, angle ranges, and the
// eye's latitude, longitude, elevation and ground height.
#include <cmath>

#include "FUNCT.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_runway.h"
#include "KL_TYPES_world.h"
#include "KL_TYPES_wpn.h"
#include "Kl_MNW.h"
#include "SCN_START.h"
#include "glue.h"

void APPLICATION_handlemenu(int code);

// Camera distance of the chase and orbit views and the orbit camera's
// heading and pitch (rad), easing toward con.circ_dist, circ_psi_rad and
// circ_the_rad from frame to frame.
static float circle_dist, freeview_psi_rad, freeview_the_rad;

static float wrap_deg180(float a) { return wrap180_any(a); }
static float wrap_deg360(float a) { return wrap360_below_any(a); }
static float wrap_pi(float a) { return (float)fold_angle(a, -con.pi, con.pi); }

// The planet index, or the fatal alert for one the camera cannot place.
static int camera_planet()
{
  if (mnw.planet != 0 && mnw.planet != 1) {
    MACIBM_alert(0, "Bad planet type!", "Only Earth and Mars supported now!", "", "", 16);
    return 0;
  }
  return mnw.planet;
}

int track_weapon()
{
  scn.wpn_track = -1;
  if (!con.track_wpn) return -1;
  // The 24 hard-points; the 25th record of the table is the designer's.
  for (int w = 0; w < CAMERA_WPN_STATIONS; w++) {
    const wepn_struct& s = wpn[0][w];
    if (s.type != 0 && !s.is_locked && s.is_firing) scn.wpn_track = w;
  }
  return scn.wpn_track;
}

camera_source_struct camera_source()
{
  camera_source_struct c;
  if (scn.wpn_track < 0) {
    const flit_struct& f = flt[0];
    c = {f.x, f.y, f.z, f.the, f.psi, f.phi, f.hpath, f.vpath, f.v};
  } else {
    const wepn_struct& w = wpn[0][scn.wpn_track];
    c = {w.x, w.y, w.z, w.the, w.psi, w.phi, atan2f(w.vx, -w.vz) * con.radtodeg,
         atan2f(w.vy, sqrtf(w.vx * w.vx + w.vz * w.vz)) * con.radtodeg,
         sqrtf(w.vx * w.vx + w.vy * w.vy + w.vz * w.vz)};
  }
  return c;
}

void ease_zoom(float prd)
{
  const float step = fabsf(con.zoom_act) * prd * 4;
  con.zoom_act += fltlim(con.zoom_req - con.zoom_act, -step, step);
  con.zoom_act = fltlim(con.zoom_act, 1, 400);
}

static void clamp_circle_distance()
{
  const acft_struct& a = pln[0];
  con.circ_dist = fltlim(con.circ_dist, 1.5f * sqrtf(a.size_x * a.size_x + a.size_z * a.size_z),
                         3 * con.planet_rad[camera_planet()]);
}

// Network address slots 6 and 7 force their views.
static void force_network_views()
{
  if (net.use_ip[6] && con.view_type != 623) APPLICATION_handlemenu(623);
  if (net.use_ip[7] && con.view_type != 600) APPLICATION_handlemenu(600);
}

// Cockpit pitch and heading offsets of each view, degrees.
static const struct {
  int view;
  float the, psi;
} cockpit_offsets[] = {
    {601, -4, 0},   {602, -8, 0},                  // forward, pitched down
    {604, 0, -45},  {606, 0, -90},  {608, 0, -135}, // to the left
    {605, 0, 45},   {607, 0, 90},   {609, 0, 135},  // to the right
    {610, 0, 180},                                  // to the rear
    {611, 0, -45},  {612, 0, 45},                   // 45 degrees left and right
};

static void set_cockpit_offsets()
{
  const int v = con.view_type;
  con.cock_the = con.cock_psi = 0;
  if (v == 600 || v == 622 || v == 623) {
    con.cock_the = scn.FOV_offdeg_vrt;
    con.cock_psi = scn.FOV_offdeg_lat;
  }
  for (const auto& o : cockpit_offsets)
    if (o.view == v) con.cock_the = o.the, con.cock_psi = o.psi;
}

// The tower of the local airport or the carrier's island, whichever is
// nearer to the source.  No local airport leaves the eye where it is.
static void tower_eye(const camera_source_struct& s, float prd)
{
  const int pl = camera_planet();
  const int a = msc.loc_apt_wrl, r = msc.loc_rwy_wrl;
  float d_rwy = 9.9e9f;
  const bool have_apt = a >= 0 && a < APT_WRL_CAP && r >= 0 && r < RWY_WRL_CAP &&
                        rwy_geo_ind[r] >= 0 && rwy_geo_ind[r] < GEO_RUNWAYS;
  if (have_apt) {
    const int l = geo_lo_lit[rwy_geo_ind[r]];
    if (l >= 0 && l < GEO_RUN_LIGHTS)
      d_rwy = hypotf(geo_litxyz[l][0] - s.x, geo_litxyz[l][2] - s.z);
  }
  const float d_boat = hypotf(env.boat_x[0] - s.x, env.boat_z[0] - s.z);
  if (!have_apt) return;
  if (d_rwy <= d_boat) {
    const float R = con.planet_rad[pl], rr = R + apt_h[a] + apt_twr_dy[a];
    const float phi = apt_twr_lat[a] * con.degtorad;
    const float phi0 = (env.lat_sou + lat_secs_os[pl]) * con.degtorad;
    const float dlam = wrap_pi((apt_twr_lon[a] - (env.lon_wes + lon_secs_os[pl])) * con.degtorad);
    const float A = rr * cosf(dlam) * cosf(phi) - R * cosf(phi0), B = R * sinf(phi0) - rr * sinf(phi);
    const float t[3] = {rr * sinf(dlam) * cosf(phi), A * cosf(phi0) - B * sinf(phi0),
                        B * cosf(phi0) + A * sinf(phi0)};
    for (int k = 0; k < 3; k++) con.view_xyz[k] = (1 - prd) * con.view_xyz[k] + prd * t[k];
  } else {
    const float p = env.boat_psi[0] * con.degtorad;
    con.view_xyz[0] = env.boat_x[0] + 28 * cosf(p) - 11 * sinf(p);
    con.view_xyz[1] = env.boat_y[0] + 35;
    con.view_xyz[2] = env.boat_z[0] + 28 * sinf(p) + 11 * cosf(p);
  }
}

static void spot_eye(float prd)
{
  const float k = fltlim(prd * 4 * con.zoom_act, 0, 1 - prd);
  const float spot[3] = {con.spot_x, con.spot_y, con.spot_z};
  for (int i = 0; i < 3; i++) con.view_xyz[i] = (1 - k) * con.view_xyz[i] + k * spot[i];
}

// Chase, orbit, cockpit and external placement, once no plugin took the
// camera.
static void place_eye(const camera_source_struct& s, float prd)
{
  circle_dist += (con.circ_dist - circle_dist) * prd;
  freeview_psi_rad =
      wrap_pi(freeview_psi_rad + wrap_pi(wrap_pi(con.circ_psi_rad) - freeview_psi_rad) * prd * 4);
  freeview_the_rad =
      wrap_pi(freeview_the_rad + wrap_pi(wrap_pi(con.circ_the_rad) - freeview_the_rad) * prd * 4);
  const int v = con.view_type;
  const float d = circle_dist;
  if (v == 617) {
    const float h = interp(10, wrap_deg180(s.psi), 20, wrap_deg180(s.hpath), s.v, 0);
    const float p = interp(10, s.the, 20, s.vpath, s.v, 0);
    const float pc = h * con.degtorad + freeview_psi_rad, tc = p * con.degtorad - freeview_the_rad;
    con.view_xyz[0] = s.x - d * sinf(pc) * cosf(tc);
    con.view_xyz[1] = s.y - d * sinf(tc);
    con.view_xyz[2] = s.z + d * cosf(pc) * cosf(tc);
  } else if (v == 618 || v == 619) {
    con.view_xyz[0] = s.x - d * sinf(freeview_psi_rad) * cosf(freeview_the_rad);
    con.view_xyz[1] = s.y + d * sinf(freeview_the_rad);
    con.view_xyz[2] = s.z + d * cosf(freeview_psi_rad) * cosf(freeview_the_rad);
  }
  if (!con.view_is_external) {
    if (scn.wpn_track >= 0) {
      con.view_xyz[0] = s.x, con.view_xyz[1] = s.y, con.view_xyz[2] = s.z;
    } else {
      float X, Y, Z;
      lcl_to_wrl(pln[0].peX, pln[0].peY, pln[0].peZ, &X, &Y, &Z, 0);
      con.view_xyz[0] = s.x + X, con.view_xyz[1] = s.y + Y, con.view_xyz[2] = s.z + Z;
    }
    return;
  }
  con.view_xyz[1] = fmaxf(con.view_xyz[1], env.local_y_vp + 1.7f);
  const float dx = con.view_xyz[0] - s.x, dy = con.view_xyz[1] - s.y, dz = con.view_xyz[2] - s.z;
  const float the_t = -atan2f(dy, sqrtf(dx * dx + dz * dz)) * con.radtodeg;
  const float psi_t = -atan2f(dx, dz) * con.radtodeg;
  float phi_t = v == 617 ? s.phi : 0;
  if (con.view_ele > 50000) phi_t = -flt[0].lat;
  con.view_the += wrap_deg180(the_t - con.view_the) * 6 * prd;
  con.view_psi += wrap_deg180(psi_t - con.view_psi) * 6 * prd;
  con.view_phi += wrap_deg180(phi_t - con.view_phi) * 6 * prd;
}

void fold_view_angles()
{
  con.view_the = wrap_deg180(con.view_the);
  con.view_phi = wrap_deg180(con.view_phi);
  con.view_psi = wrap_deg360(con.view_psi);
  if (con.view_the > 90 || con.view_the < -90) {
    con.view_the = con.view_the > 90 ? 180 - con.view_the : -180 - con.view_the;
    con.view_psi = wrap_deg360(con.view_psi + 180);
    con.view_phi = wrap_deg360(180 - con.view_phi);
  }
}

void eye_position()
{
  const int pl = camera_planet();
  const float R = con.planet_rad[pl];
  const double phi0 = (env.lat_sou + lat_secs_os[pl]) * (double)con.degtorad;
  const double x = con.view_xyz[0], y = con.view_xyz[1], z = con.view_xyz[2];
  const double A = (R + y) * cos(phi0) + z * sin(phi0);
  const double B = z * cos(phi0) - y * sin(phi0) - R * sin(phi0);
  const double r = sqrt(A * A + B * B + x * x);
  con.view_ele = (float)(r - R);
  const double lat = asin(-B / r);
  con.view_lat = (float)(lat / con.degtorad);
  con.view_lon = env.lon_wes + lon_secs_os[pl] + (float)(asin(x / (r * cos(lat))) / con.degtorad);
}

// The ground under the eye, inside the region less its buffers; outside
// it the last height stands and the map-plot cell follows latitude and
// longitude.
static void ground_under_eye()
{
  const int pl = camera_planet();
  const float lon = con.view_lon, lat = con.view_lat;
  if (lon >= env.lon_wes + lon_buff[pl] && lon <= env.lon_wes + lon_secs[pl] - lon_buff[pl] &&
      lat >= env.lat_sou + lat_buff[pl] && lat <= env.lat_sou + lat_secs[pl] - lat_buff[pl]) {
    float svx, svy, svz;
    env.local_y_vp = find_local_y(con.view_xyz[0], con.view_xyz[2], &svx, &svy, &svz, &mnw.ic_plot,
                                  &mnw.jc_plot, 1, "update_scene_3d local_y_vp");
    return;
  }
  if ((con.view_type == 618 || con.view_type == 619) && con.circ_dist > con.planet_rad[pl])
    env.local_y_vp = -con.circ_dist;
  mnw.ic_plot = (int)interp(env.lon_wes, 0, env.lon_wes + lon_secs[pl], regn_imax[pl], lon, 0);
  mnw.jc_plot = (int)interp(env.lat_sou, 0, env.lat_sou + lat_secs[pl], regn_jmax[pl], lat, 0);
}

void scene_camera()
{
  const float prd = mnw.prd;
  track_weapon();
  const camera_source_struct s = camera_source();
  ease_zoom(prd);
  clamp_circle_distance();
  force_network_views();
  set_cockpit_offsets();
  if (!net.getting_camera && !con.view_is_external)
    con.view_the = s.the, con.view_psi = s.psi, con.view_phi = s.phi;
  if (con.view_type == 614) tower_eye(s, prd);
  if (con.view_type == 620) spot_eye(prd);
  if (!net.getting_camera &&
      AVPCameraHook(&con.view_xyz[0], &con.view_xyz[1], &con.view_xyz[2], &con.view_the,
                    &con.view_psi, &con.view_phi, &con.zoom_act))
    place_eye(s, prd);
  fold_view_angles();
  eye_position();
  ground_under_eye();
}
