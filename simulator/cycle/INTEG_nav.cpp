// INTEG_nav.cpp -- the radio receivers of the user's aircraft and the ships'
// radio aids.
//
// Once a second every receiver looks through the navigation-aid table for
// the nearest station on its frequency (NAV 1, NAV 2 and the stand-alone DME
// take VORs, localisers, glide slopes and DMEs; the ADFs take NDBs) and the
// GPS follows the flight plan.  Every frame the needles, bearings and DME
// readings move toward what the last search found, so the once-a-second
// jumps never show.  At the end of the world cycle the two ships' landing
// aids are written into navigation-aid slots 0..5, so the search finds them
// like any other station.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FUNCT_local.h"
#include "INLINE.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "P_UPDATE.h"

namespace {

// Kept between frames for the whole run.
float o_dmedist[NAV_RECEIVERS];   // nm, DME distance of the previous frame
float o_dmetime[NAV_RECEIVERS];   // s of total time at the last DME update
int in_the_pipe;                  // established on the glide slope
float time_next_warn;             // s of total time before which no new glide-slope warning sounds
int o_type, o_indx;               // GPS target at the last automatic course setting
int o_lat, o_lon;                 // region corner at the last automatic course setting
bool gps_course_set;              // o_type .. o_lon hold a setting

constexpr double PI = 3.14159265358979323846;
constexpr double RAD = 180.0 / PI;

// Heading, degrees clockwise from grid north, of the way from the aircraft
// to (X, Z): local z points south.
inline float bearing_to(float X, float Z)
{
  return (float)(atan2((double)X - flt[0].x, (double)flt[0].z - Z) * RAD);
}

// Flat distance in degrees from the aircraft to aid n; 1 with *best lowered
// to it when it is within range and nearer than *best.
int check_nav(int n, float* best, float range)
{
  const double dlat = (double)flt[0].lat - nav_lat[n], dlon = (double)flt[0].lon - nav_lon[n];
  const float d = (float)sqrt(dlat * dlat + dlon * dlon);
  if (d < range && d < *best) {
    *best = d;
    return 1;
  }
  return 0;
}

void copy_id(int j, int n) { snprintf(nav.nav_id[j], sizeof nav.nav_id[j], "%.*s", NAV_ID_LEN - 1, ::nav_id[n]); }

// A station a receiver tuned to freq can hear: on the frequency and within
// five degrees of the aircraft in latitude and longitude.
bool candidate(int n, int freq)
{
  return nav_type[n] != 0 && nav_frq[n] == freq && fabsf(nav_lat[n] - flt[0].lat) <= 5.0f &&
         fabsf(nav_lon[n] - flt[0].lon) <= 5.0f;
}

// NAV 1, NAV 2 or the stand-alone DME (j 0, 1, 5).  What was taken is put
// together at the end, so the order of the table does not matter: a
// localiser with a glide slope is an ILS, a localiser alone a localiser, a
// DME alone a DME.
void search_vhf(int j, float RL, float RV)
{
  nav.type[j] = 0;
  nav.has_dme[j] = 0;
  nav.dme_offset[j] = 0;
  float best_crs = RV, best_gs = RV, best_dme = RV;
  int front_taken = 0;
  int course_kind = 0;   // 3 VOR or 5 localiser taken as the course station
  int gs_taken = 0;
  for (int n = 0; n <= nav_wrl_max && n < NAV_WRL_CAP; n++) {
    if (!candidate(n, nav.Nfreq[j])) continue;
    const int t = nav_type[n];
    if (t != 3 && t != 4 && t != 5 && t != 6 && t != 12) continue;
    float X, Y, Z;
    xyz_with_latlonel(&X, &Y, &Z, nav_lat[n], nav_lon[n], nav_h[n]);
    if (t == 3 || t == 4 || t == 5) {
      const float c = z_north_os(nav_lat[n], nav_lon[n]) + nav_hdng[n];
      const bool loc = t != 3;
      // A localiser is heard only from in front of it.
      if (loc && fabsf(wrap180_any(bearing_to(X, Z) - c)) > 90) continue;
      const float before = best_crs;
      if (!check_nav(n, &best_crs, loc ? RL : RV)) continue;
      if (loc) {
        if (fabsf(wrap180_any(flt[0].psi - c)) > 90) {
          // Flying its back course: kept only until a front course turns
          // up, which the raised distance lets replace it.
          if (front_taken) {
            best_crs = before;
            continue;
          }
          best_crs += 1.0f;
        } else {
          front_taken = 1;
        }
        course_kind = 5;
        nav.course[j] = c;
      } else {
        course_kind = 3;
        // The selected course is magnetic; the course the autopilot steers
        // by is in the local grid, as the needle's deviation is.
        nav.course[j] = c + nav.OBS[j] - mnw.mag_var;
      }
      nav.X_nav[j] = X;
      nav.Y_nav[j] = Y;
      nav.Z_nav[j] = Z;
      copy_id(j, n);
    } else if (t == 6) {
      const int k = intround(nav_hdng[n]);
      const float angle = (float)(k / 1000) * 0.01f;
      const float crs = (float)(k % 1000);
      if (fabsf(wrap180_any(bearing_to(X, Z) - crs)) > 90) continue;
      if (!check_nav(n, &best_gs, RL)) continue;
      gs_taken = 1;
      nav.X_gs[j] = X;
      nav.Y_gs[j] = Y;
      nav.Z_gs[j] = Z;
      nav.H_gs[j] = nav_h[n];
      nav.slope[j] = angle;
    } else if (check_nav(n, &best_dme, RV)) {
      nav.has_dme[j] = 1;
      nav.X_dme[j] = X;
      nav.Y_dme[j] = Y;
      nav.Z_dme[j] = Z;
      nav.dme_offset[j] = nav_hdng[n];
      copy_id(j, n);
    }
  }
  if (course_kind == 5) nav.type[j] = gs_taken ? 4 : 5;
  else if (course_kind == 3) nav.type[j] = 3;
  else if (nav.has_dme[j]) nav.type[j] = 12;
}

// ADF 1 or ADF 2 (j 2, 3): the nearest NDB.
void search_adf(int j, float RN)
{
  nav.type[j] = 0;
  nav.ntf[j] = 0;
  float best = 9.9e9f;
  for (int n = 0; n <= nav_wrl_max && n < NAV_WRL_CAP; n++) {
    if (nav_type[n] != 2 || !candidate(n, nav.Nfreq[j])) continue;
    if (!check_nav(n, &best, RN)) continue;
    nav.type[j] = 2;
    nav.ntf[j] = 1;
    copy_id(j, n);
    xyz_with_latlonel(&nav.X_nav[j], &nav.Y_nav[j], &nav.Z_nav[j], nav_lat[n], nav_lon[n], nav_h[n]);
  }
}

// 1 when flight-plan entry i names something the database holds.
int fms_found(int i)
{
  return nav.fms_type[i] != 0 &&
         get_index_from_id(nav.fms_idstr[i], nav.fms_type[i], &nav.fms_index[i]);
}

// The GPS: the flight plan's active entry, its distance, the track to it and
// the course deviation.
void search_gps()
{
  const int i = nav.fms_next_index;
  if (i >= 0 && i < FMS_ENTRIES && fms_found(i)) {
    if (nav.dmedist[4] < 2 && i < FMS_ENTRIES - 1 && fms_found(i + 1))
      nav.fms_next_index = nav.fms_disp_index = i + 1;
    const int n = nav.fms_next_index;
    snprintf(nav.nav_id[4], sizeof nav.nav_id[4], "%s", nav.fms_idstr[n]);
    nav.gps_type = nav.fms_type[n];
    nav.gps_use_index = nav.fms_index[n];
    if (set.mode_hdg == AP_HDG_GPS) set.al_hold = (float)str_to_int(nav.fms_altstr[n]);
  }
  if (net.getting_nav_GPS) return;

  float lat = 0, lon = 0;
  const int g = nav.gps_use_index;
  switch (nav.gps_type) {
    case WPT_NDB:
    case WPT_VOR:
      if (g >= 0 && g < NAV_WRL_CAP) lat = nav_lat[g], lon = nav_lon[g];
      break;
    case WPT_FIX:
      if (g >= 0 && g < FIX_WRL_CAP) lat = fix_lat[g], lon = fix_lon[g];
      break;
    case WPT_AIRPORT:
      if (g >= 0 && g < APT_WRL_CAP && apt_lo_ind[g] >= 0 && apt_lo_ind[g] < RWY_WRL_CAP)
        lat = rwy_lat[apt_lo_ind[g]], lon = rwy_lon[apt_lo_ind[g]];
      break;
    case WPT_LATLON: {
      const int d = nav.fms_disp_index;
      if (d >= 0 && d < FMS_ENTRIES) lat = nav.fms_lat[d], lon = nav.fms_lon[d];
      break;
    }
    default:
      break;
  }
  xyz_with_latlonel(&nav.X_nav[4], &nav.Y_nav[4], &nav.Z_nav[4], lat, lon, flt[0].h);

  const int pl = mnw.planet == 1 ? 1 : 0;
  const double R = con.planet_rad[pl];
  const double dlat = wrap180_any((double)flt[0].lat - lat), dlon = wrap180_any((double)flt[0].lon - lon);
  const double a = dlat / 360.0 * 2 * PI * R;
  const double b = dlon / 360.0 * 2 * PI * R * cos(0.5 * ((double)flt[0].lat + lat) / RAD);
  nav.dmedist[4] = (float)(sqrt(a * a + b * b) * con.mtrstonm);

  nav.gps_crnt_course = wrap360_any(bearing_to(nav.X_nav[4], nav.Z_nav[4]));
  nav.course[4] = nav.OBS[4] - mnw.mag_var;
  nav.hdefdeg[4] = nav.hdefdot[4] = fltlim(
      (float)(4.0 * nav.dmedist[4] * sin(((double)nav.gps_crnt_course - nav.course[4]) / RAD)), -5, 5);
  nav.ntf[4] = 1;

  // A new target, a new region or a new flight sets the course straight to
  // the target.
  const int lat_sou = (int)env.lat_sou, lon_wes = (int)env.lon_wes;
  if (!gps_course_set || nav.gps_type != o_type || nav.gps_use_index != o_indx || lat_sou != o_lat ||
      lon_wes != o_lon || msc.init_time < 2) {
    nav.OBS[4] = nav.gps_crnt_course + mnw.mag_var;
    o_type = nav.gps_type;
    o_indx = nav.gps_use_index;
    o_lat = lat_sou;
    o_lon = lon_wes;
    gps_course_set = true;
  }
}

void search_stations()
{
  const float H = flt[0].y_agl;
  const float RL = 0.5556f + 1.6667f * H / 9144.0f;
  const float RV = 1.1111f + 2.2222f * H / 9144.0f;
  const float RN = 0.8889f + 1.7778f * H / 9144.0f;
  search_vhf(0, RL, RV);
  search_vhf(1, RL, RV);
  search_vhf(5, RL, RV);
  search_adf(2, RN);
  search_adf(3, RN);
  search_gps();
}

// The glide-slope warning of the receiver on the horizontal situation
// indicator: once established on the approach, a sound every two seconds
// while more than a degree low between 50 and 1000 ft above the ground.
void glide_slope_warning(int j)
{
  const flit_struct& f = flt[0];
  const float g = fabsf(wrap180_any(f.psi - nav.course[j]));
  const float fpm = f.vh_ind * con.mtrstoft * 60.0f;   // vh_ind is m/s
  const double dx = (double)nav.X_nav[j] - f.x, dz = (double)nav.Z_nav[j] - f.z;
  const float to_loc_nm = (float)(sqrt(dx * dx + dz * dz) * con.mtrstonm);
  if (fabsf(nav.hdefdeg[j]) < 2.5f && fabsf(nav.vdefdeg[j]) < 2.5f && g < 10 && fpm < -100 &&
      to_loc_nm < 10)
    in_the_pipe = 1;
  if (fpm > 1000 || f.onground_any || g > 45) in_the_pipe = 0;
  const float agl_ft = f.y_agl * con.mtrstoft;
  if (in_the_pipe && agl_ft > 50 && agl_ft < 1000 && nav.vdefdeg[j] < -1 &&
      msc.totl_time > time_next_warn) {
    play_buffer(27, 0, 1, 1);
    time_next_warn = msc.totl_time + 2;
  }
}

// The course and glide-slope needles of NAV 1 and NAV 2.
void move_needles()
{
  const flit_struct& f = flt[0];
  for (int j = 0; j < 2; j++) {
    nav.hdefdeg[j] = nav.vdefdeg[j] = 0;
    nav.ntf[j] = 0;
    float h = 0, v = 0;
    const double dx = (double)nav.X_nav[j] - f.x, dz = (double)nav.Z_nav[j] - f.z;
    const float B = (float)(atan2(dx, -dz) * RAD);
    if (nav.type[j] == 3) {
      nav.hdefdeg[j] = wrap180_any(B - nav.OBS[j] + mnw.mag_var);
      if (fabsf(nav.hdefdeg[j]) <= 90) {
        nav.ntf[j] = 1;
      } else {
        nav.ntf[j] = 2;
        nav.hdefdeg[j] = -wrap180_any(nav.hdefdeg[j] + 180);
      }
      h = fltlim(nav.hdefdeg[j] * 0.5f, -5, 5);
    } else if (nav.type[j] == 4 || nav.type[j] == 5) {
      const float e = wrap180_any(B - nav.course[j]);
      if (fabsf(e) <= 90) {
        nav.ntf[j] = 1;
        nav.hdefdeg[j] = e;
        h = fltlim(2 * e, -5, 5);
        if (nav.type[j] == 4) {
          const double gx = (double)nav.X_gs[j] - f.x, gz = (double)nav.Z_gs[j] - f.z;
          nav.vdefdeg[j] =
              (float)(atan2((double)f.h - nav.H_gs[j], sqrt(gx * gx + gz * gz)) * RAD) - nav.slope[j];
          v = fltlim(7 * nav.vdefdeg[j], -5, 5);
        }
      }
    }
    if (nav.type[j] == 4 && j == nav.HSIsel && (pln[0].warn1EQ || pln[0].warn2EQ) && set.warn_bb)
      glide_slope_warning(j);
    nav.hdefdot[j] = mnw.prd * h + nav.hdefdot[j] * (1 - mnw.prd);
    nav.vdefdot[j] = mnw.prd * v + nav.vdefdot[j] * (1 - mnw.prd);
  }
}

void move_bearings()
{
  for (int j = 0; j < 5; j++)
    if (nav.ntf[j]) nav.rel_bearing[j] = wrap180_any(bearing_to(nav.X_nav[j], nav.Z_nav[j]) - flt[0].psi);
  for (int j = 2; j < 4; j++)
    if (nav.type[j] == 0) nav.rel_bearing[j] = 90;
}

// Slant distance filtered over a second, the speed from its change, and the
// time to the station.  The blend runs in double so that a still aircraft's
// reading settles on one value and its speed reads 0.
void move_dme()
{
  const flit_struct& f = flt[0];
  const double p = mnw.prd;
  for (int j = 0; j < NAV_RECEIVERS; j++) {
    if (!nav.has_dme[j]) continue;
    const double dx = (double)nav.X_dme[j] - f.x, dy = (double)nav.Y_dme[j] - f.y,
                 dz = (double)nav.Z_dme[j] - f.z;
    const double d = sqrt(dx * dx + dy * dy + dz * dz) * con.mtrstonm - nav.dme_offset[j];
    nav.dmedist[j] = fltlim((float)(d * p + (double)o_dmedist[j] * (1 - p)), 0, 999);
    nav.dmesped[j] =
        p > 0 ? fltlim((float)(fabs((double)nav.dmedist[j] - o_dmedist[j]) / p * 3600), 0, 999) : 0;
    nav.dmetime[j] = fltlim(nav.dmedist[j] / fltlim(nav.dmesped[j], 1, 99999.9f) * 60, 0, 999);
    o_dmedist[j] = nav.dmedist[j];
    o_dmetime[j] = msc.totl_time;
  }
}

// The carrier's landing aim point: light 30 of its deck's centre line, which
// runs from the middle of the landing area's near end (1.25, 156.835) toward
// the middle of its far end (-26.695, -58.5) at deck height 21, one
// twenty-first of the way a light.
void carrier_aim_point(float* lx, float* ly, float* lz)
{
  const float t = (30 - 20) / 21.0f;
  *lx = 1.25f + (-26.695f - 1.25f) * t;
  *ly = 21.0f;
  *lz = 156.835f + (-58.5f - 156.835f) * t;
}

void write_ship_aid(int n, int type, int freq, float lat, float lon, float h, float hdng, const char* name)
{
  nav_type[n] = type;
  nav_frq[n] = freq;
  nav_lat[n] = lat;
  nav_lon[n] = lon;
  nav_h[n] = h;
  nav_hdng[n] = hdng;
  snprintf(::nav_id[n], NAV_ID_LEN, "%s", "----");
  snprintf(nav_name[n], NAV_NAME_LEN, "%s", name);
  nav_inreg[n] = 1;
}

}  // namespace

void nav_receivers_reset()
{
  for (int j = 0; j < NAV_RECEIVERS; j++) o_dmedist[j] = o_dmetime[j] = 0;
  in_the_pipe = 0;
  time_next_warn = 0;
  o_type = o_indx = o_lat = o_lon = 0;
  gps_course_set = false;
}

void update_nav_receivers()
{
  if (mnw.puff1) search_stations();
  if (!net.getting_nav_NC) move_needles();
  if (avio_working()) move_bearings();
  move_dme();
}

void update_ship_aids()
{
  const float* v = con.view_xyz;
  atc.carr_dxyz[0] = v[0] - env.boat_x[0];
  atc.carr_dxyz[1] = v[1] - (env.boat_y[0] + 17);
  atc.carr_dxyz[2] = v[2] - env.boat_z[0];
  // Mars has no ships: its database starts at slot 0.
  if (mnw.planet != 0) return;

  const double p0 = env.boat_psi[0] / RAD, p1 = env.boat_psi[1] / RAD;
  float lx, ly, lz;
  carrier_aim_point(&lx, &ly, &lz);
  const double X0 = env.boat_x[0] + lx * cos(p0) - lz * sin(p0);
  const double Y0 = env.boat_y[0] + ly;
  const double Z0 = env.boat_z[0] + lz * cos(p0) + lx * sin(p0);
  const double X1 = env.boat_x[1] - 55 * sin(p1);
  const double Y1 = env.boat_y[1] + 7;
  const double Z1 = env.boat_z[1] + 55 * cos(p1);
  float lat0, lon0, h0, lat1, lon1, h1;
  latlonel_with_xyz(&lat0, &lon0, &h0, X0, Y0, Z0);
  latlonel_with_xyz(&lat1, &lon1, &h1, X1, Y1, Z1);

  const float deck = wrap360_any((double)env.boat_psi[0] - 8);   // the angled deck
  const float frig = env.boat_psi[1];
  write_ship_aid(0, 4, 10800, lat0, lon0, h0, deck, "Carrier One");
  write_ship_aid(1, 6, 10800, lat0, lon0, h0, deck + 400000, "Carrier One");
  write_ship_aid(2, 12, 10800, lat0, lon0, h0, 0, "Carrier One");
  write_ship_aid(3, 4, 10810, lat1, lon1, h1, frig, "USS Velmar");
  write_ship_aid(4, 6, 10810, lat1, lon1, h1, frig + 400000, "USS Velmar");
  write_ship_aid(5, 12, 10810, lat1, lon1, h1, 0, "USS Velmar");
  if (nav_wrl_max < NAV_SHIP_SLOTS - 1) nav_wrl_max = NAV_SHIP_SLOTS - 1;
}
