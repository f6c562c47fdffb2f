// INITNAV_region.cpp -- the scenery region around the user's aircraft:
// loading it whole or one tile further, carrying every stored local
// position into the new frame when it moves, and what the region gives the
// rest of the program (in-region flags, the local airports with their menus,
// their runway strips, the radio-busy factor); what is laid over the tiles
// afterwards is INITNAV_dress.cpp.
#include "INITNAV.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FUNCT.h"
#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_FILE.h"
#include "KL_MAP_TEX.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_block.h"
#include "Kl_MNW.h"
#include "P_UPDATE.h"
#include "TILE_READ.h"
#include "glue.h"

// ---------------------------------------------------------------------------
// Region codes
// ---------------------------------------------------------------------------

int region_ref_code(float lat_sou, float lon_wes)
{
  const int lat = intround(lat_sou), lon = intround(lon_wes);
  const int s_lat = lat >= 0 ? 2 : 1, s_lon = lon >= 0 ? 2 : 1;
  return std::abs(lon) + std::abs(lat) * 10000 + s_lat * 1000000 + s_lon * 1000;
}

void region_ref_corner(int code, float* lat_sou, float* lon_wes)
{
  const int s_lat = code / 1000000, lat = (code % 1000000) / 10000;
  const int s_lon = (code % 10000) / 1000, lon = code % 1000;
  *lat_sou = (float)((s_lat == 2 ? 1 : -1) * lat);
  *lon_wes = (float)((s_lon == 2 ? 1 : -1) * lon);
}

// ---------------------------------------------------------------------------
// Re-basing after a one-tile shift
// ---------------------------------------------------------------------------

namespace {

// The two corners of a shift and the new-frame position of the old frame's
// reference point (what a velocity's tip is measured from).
struct rebase_frame {
  float old_sou, old_wes, new_sou, new_wes;
  double ref_x, ref_y, ref_z;
};

// A position of a billion metres or more is the mark of a thing not placed
// anywhere (a parked slot, a ship to be placed anew), not a place: it keeps
// its mark.
inline bool not_placed(double x, double z) { return std::fabs(x) >= 1e9 || std::fabs(z) >= 1e9; }

void to_new_frame(const rebase_frame& r, double* x, double* y, double* z)
{
  if (not_placed(*x, *z)) return;
  double lat, lon, el;
  env.lat_sou = r.old_sou;
  env.lon_wes = r.old_wes;
  latlonel_with_xyz_d(&lat, &lon, &el, *x, *y, *z);
  env.lat_sou = r.new_sou;
  env.lon_wes = r.new_wes;
  xyz_with_latlonel_d(x, y, z, lat, lon, el);
}

void point_to_new(const rebase_frame& r, float* x, float* y, float* z)
{
  double X = *x, Y = *y, Z = *z;
  to_new_frame(r, &X, &Y, &Z);
  *x = (float)X;
  *y = (float)Y;
  *z = (float)Z;
}

// A velocity is a free vector: its tip, taken as a point of the old frame,
// less the old reference point, both seen in the new frame.
void vector_to_new(const rebase_frame& r, float* vx, float* vy, float* vz)
{
  if (not_placed(*vx, *vz)) return;
  double X = *vx, Y = *vy, Z = *vz;
  to_new_frame(r, &X, &Y, &Z);
  *vx = (float)(X - r.ref_x);
  *vy = (float)(Y - r.ref_y);
  *vz = (float)(Z - r.ref_z);
}

// The nose turns with the frame as the velocity does, so the aircraft
// meets the air at the angles it did (else the frame's turn, a fraction of
// a degree a tile, would come out as sideslip and a heading off the
// track).  The bank stays: it is taken from the frame's up, along which
// gravity acts in either frame.
void attitude_to_new(const rebase_frame& r, flit_struct& f)
{
  const double d2r = M_PI / 180;
  const double st = sin(f.the * d2r), ct = cos(f.the * d2r), sp = sin(f.psi * d2r), cp = cos(f.psi * d2r);
  float nx = (float)(ct * sp), ny = (float)st, nz = (float)(-ct * cp);
  vector_to_new(r, &nx, &ny, &nz);
  f.the = (float)(asin(std::fmax(-1.0, std::fmin(1.0, (double)ny))) / d2r);
  f.psi = (float)fmod(atan2((double)nx, -(double)nz) / d2r + 360, 360);
  init_quaternion(f.the, f.psi, f.phi, f.q);
}

void rebase_aircraft(const rebase_frame& r)
{
  for (int s = 0; s < ACFT_SLOTS; s++) {
    flit_struct& f = flt[s];
    // The double copies are the integrated position; a slot whose float
    // copy was placed without them (far apart) is carried from the float.
    double X = f.double_x, Y = f.double_y, Z = f.double_z;
    if (!(std::fabs(X - f.x) < 1 && std::fabs(Y - f.y) < 1 && std::fabs(Z - f.z) < 1)) {
      X = f.x;
      Y = f.y;
      Z = f.z;
    }
    if (not_placed(X, Z)) continue;
    to_new_frame(r, &X, &Y, &Z);
    f.double_x = X;
    f.double_y = Y;
    f.double_z = Z;
    f.x = (float)X;
    f.y = (float)Y;
    f.z = (float)Z;
    vector_to_new(r, &f.vx, &f.vy, &f.vz);
    attitude_to_new(r, f);
  }
}

void rebase_ships_and_scene(const rebase_frame& r)
{
  for (int s = 0; s < SCN_SHIPS; s++) {
    // Wake points lie on the water at the boat's height; their drift and
    // half-widths turn with the frame.
    for (int k = 0; k < SCN_SHIP_PARTS; k++)
      for (float* c : scn.cp[s][k]) {
        float y = env.boat_y[s];
        point_to_new(r, &c[WAKE_X], &y, &c[WAKE_Z]);
        float vy = 0, oy = 0;
        vector_to_new(r, &c[WAKE_VX], &vy, &c[WAKE_VZ]);
        vector_to_new(r, &c[WAKE_OFF_X], &oy, &c[WAKE_OFF_Z]);
      }
    float y = env.boat_y[s];
    point_to_new(r, &scn.xlast[s], &y, &scn.zlast[s]);
    point_to_new(r, &env.boat_x[s], &env.boat_y[s], &env.boat_z[s]);
  }
  for (int k = 0; k < SCN_PUFFS; k++) {
    if (!(scn.s_age[k] > 0 && scn.s_age[k] < scn.s_agemax[k])) continue;
    const float y0 = scn.s_y[k];
    point_to_new(r, &scn.s_x[k], &scn.s_y[k], &scn.s_z[k]);
    scn.s_miny[k] += scn.s_y[k] - y0;
  }
  for (auto& f : scn.firexyz) point_to_new(r, &f[0], &f[1], &f[2]);
  point_to_new(r, &con.view_xyz[0], &con.view_xyz[1], &con.view_xyz[2]);
  point_to_new(r, &con.spot_x, &con.spot_y, &con.spot_z);
  for (int p = 0; p < SCN_TRAILS; p++)
    for (int e = 0; e < SCN_TRAIL_ENGINES; e++) {
      for (int k = 0; k < SCN_TRAIL_POINTS; k++) {
        if (!scn.cont_inited[p][e][k]) continue;
        float* c = scn.cont_xyz[p][e][k];
        float* v = scn.cont_vxyz[p][e][k];
        point_to_new(r, &c[0], &c[1], &c[2]);
        vector_to_new(r, &v[0], &v[1], &v[2]);
      }
    }
}

// Each replay record carries the corner its position was recorded against;
// it is carried from there to the current corner.
void rebase_replay()
{
  const int code = region_ref_code(env.lat_sou, env.lon_wes);
  for (auto& rec : pat.snap) {
    if (!(rec.net_time > 0.01f)) continue;
    float ref_lat, ref_lon;
    region_ref_corner(rec.latlonrefcode, &ref_lat, &ref_lon);
    update_xyz_from_ref(&rec.pln_loc[0], &rec.pln_loc[1], &rec.pln_loc[2], &ref_lat, &ref_lon);
    rec.latlonrefcode = code;
  }
}

void rebase_ordnance(const rebase_frame& r)
{
  for (auto& b : bro) {
    if (b.type == 0) continue;
    point_to_new(r, &b.x, &b.y, &b.z);
    vector_to_new(r, &b.vx, &b.vy, &b.vz);
  }
  // Every hard point, the last one included; the record after them is the
  // designer's work record and never flies.
  for (int s = 0; s < ACFT_SLOTS; s++)
    for (int b = 0; b < ACF_WPN_STATIONS; b++) {
      wepn_struct& w = wpn[s][b];
      if (!w.type || w.is_locked || !w.is_firing) continue;
      point_to_new(r, &w.x, &w.y, &w.z);
      vector_to_new(r, &w.vx, &w.vy, &w.vz);
    }
}

void shift_region(int kind, int p)
{
  const int dlon = kind == 2 ? -1 : kind == 3 ? 1 : 0;
  const int dlat = kind == 4 ? 1 : kind == 5 ? -1 : 0;

  // Cached grid cells move with the grid.
  const int di = -dlon * file_imax[p], dj = -dlat * file_jmax[p];
  for (auto& f : flt) {
    f.i += di;
    f.j += dj;
  }
  mnw.ic_plot += di;
  mnw.i1_plot += di;
  mnw.i2_plot += di;
  mnw.jc_plot += dj;
  mnw.j1_plot += dj;
  mnw.j2_plot += dj;

  rebase_frame r;
  r.new_sou = (float)intround(env.lat_sou);
  r.new_wes = (float)intround(env.lon_wes);
  r.old_sou = r.new_sou - dlat;
  r.old_wes = r.new_wes - dlon;
  env.lat_sou = r.new_sou;
  env.lon_wes = r.new_wes;
  xyz_with_latlonel_d(&r.ref_x, &r.ref_y, &r.ref_z, (double)r.old_sou + lat_secs_os[p],
                      (double)r.old_wes + lon_secs_os[p], 0.0);

  rebase_aircraft(r);
  rebase_ships_and_scene(r);
  rebase_replay();
  rebase_ordnance(r);
  env.lat_sou = r.new_sou;
  env.lon_wes = r.new_wes;
  shift_wx(dlon, dlat);
}

// ---------------------------------------------------------------------------
// Menus of the region
// ---------------------------------------------------------------------------

constexpr int airport_menus[5] = {8, 9, 10, 11, 5};   // items 800 + n, 900 + n, ... 500 + n
constexpr int airport_codes[5] = {800, 900, 1000, 1100, 500};
constexpr int runway_menu0[3] = {20, 120, 220};       // sub-menus of airport n: + n
constexpr int runway_parent[3] = {900, 1000, 1100};
constexpr int runway_code0[3] = {2000, 12000, 22000};

void clear_region_menus()
{
  for (int n = 0; n < APT_LCL_CAP; n++)
    for (int m0 : runway_menu0) {
      const int m = m0 + n;
      mnw.menu_name[m][0] = 0;
      mnw.menu_prnt[m] = -1;
      mnw.menux1[m] = mnw.menuy1[m] = mnw.menux2[m] = mnw.menuy2[m] = -9999;
      // Most of these items never held a name: left unwritten, their
      // pages stay untouched memory.
      for (auto& item : mnw.item_name[m]) set_if_other(item[0], '\0');
    }
  static const int listed[7] = {5, 8, 9, 10, 11, 12, 13};
  for (int m : listed)
    for (int n = 0; n < APT_LCL_CAP; n++) set_if_other(mnw.item_name[m][n][0], '\0');
}

// Whether airport apt has a runway record that its runway submenus list.
bool listed_runways(int apt)
{
  for (int rec = apt_lo_ind[apt]; rec <= apt_hi_ind[apt] && rec <= rwy_wrl_max; rec++)
    if (rec >= 0 && rwy_numstr[rec][0] != 'x' && 2 * (rec - apt_lo_ind[apt]) + 1 < ITEM_MAX) return true;
  return false;
}

// The runway ends of local airport n as items of its three sub-menus: the
// ends of record r (counted from the airport's first) are items 2r and
// 2r + 1.  Records whose items would lie past a menu's last item are not
// listed.
void runway_menus(int n, int apt)
{
  // Each submenu is named after its airport: a menu without a name is a
  // free slot, which a click on the airport's item would never open.
  char title[MENU_TXT];
  snprintf(title, sizeof title, "%s", apt_name[apt]);
  for (int k = 0; k < 3; k++) MACIBM_create_menu(runway_menu0[k] + n, runway_parent[k] + n, title);
  const float pad_len = 500 * con.fttomtrs;
  for (int rec = apt_lo_ind[apt]; rec <= apt_hi_ind[apt] && rec <= rwy_wrl_max; rec++) {
    if (rec < 0 || rwy_numstr[rec][0] == 'x') continue;
    msc.radio_busy_fac += rwy_len[rec];
    const int r = rec - apt_lo_ind[apt];
    if (2 * r + 1 >= ITEM_MAX) continue;
    char near_end[8], far_end[8], cs[2][16];
    get_rway_strings(rec, near_end, far_end);
    const int pad = rwy_len[rec] < pad_len;
    rway_to_cs(near_end, pad, cs[0]);
    rway_to_cs(far_end, pad, cs[1]);
    for (int k = 0; k < 3; k++)
      for (int e = 0; e < 2; e++)
        MACIBM_append_menu(runway_menu0[k] + n, 2 * r + e, runway_code0[k] + 100 * n + 2 * r + e,
                           cs[e], 1);
  }
}

bool in_region(float lat, float lon, int p)
{
  return lat >= env.lat_sou && lat <= env.lat_sou + lat_secs[p] && lon >= env.lon_wes &&
         lon <= env.lon_wes + lon_secs[p];
}

void mark_in_region(int p)
{
  for (int a = 0; a <= apt_wrl_max && a < APT_WRL_CAP; a++) {
    const int r = apt_lo_ind[a];
    apt_inreg[a] = (r >= 0 && r <= apt_hi_ind[a] && r <= rwy_wrl_max && r < RWY_WRL_CAP &&
                    in_region(rwy_lat[r], rwy_lon[r], p))
                       ? 1
                       : 0;
  }
  for (int k = 0; k <= nav_wrl_max && k < NAV_WRL_CAP; k++)
    nav_inreg[k] = in_region(nav_lat[k], nav_lon[k], p) ? 1 : 0;
  for (int k = 0; k <= fix_wrl_max && k < FIX_WRL_CAP; k++)
    fix_inreg[k] = in_region(fix_lat[k], fix_lon[k], p) ? 1 : 0;
}

// The local airports in world order (at most 100), each runway record with
// its region runway index and strip; runway records past the strip tables'
// capacity get none (index -1) and one alert says so.
void local_airports()
{
  ram.geo_runways_used = ram.runway_polys_used = ram.runway_lights_used = -1;
  apt_lcl_max = -1;
  bool warned = false;
  for (int a = 0; a <= apt_wrl_max && a < APT_WRL_CAP; a++) {
    if (!apt_inreg[a]) continue;
    if (apt_lcl_max >= APT_LCL_CAP - 1) break;
    const int n = ++apt_lcl_max;
    msc.radio_busy_fac += 1;
    apt_lcl_to_wrl[n] = a;
    const int lo = apt_lo_ind[a] < 0 ? 0 : apt_lo_ind[a];
    const int hi = apt_hi_ind[a] < rwy_wrl_max ? apt_hi_ind[a] : rwy_wrl_max;
    for (int r = lo; r <= hi; r++) {
      if (ram.geo_runways_used >= GEO_RUNWAYS - 1) {
        if (!warned) MACIBM_alert(0, "Too many runways in the region!", "", "", "", 15);
        warned = true;
        rwy_geo_ind[r] = -1;
        continue;
      }
      rwy_geo_ind[r] = ++ram.geo_runways_used;
    }
    for (int r = lo; r <= hi; r++)
      if (rwy_geo_ind[r] >= 0) set_up_runway_geo(a, r, rwy_geo_ind[r], &ram.runway_polys_used);
    for (int r = lo; r <= hi; r++)
      if (rwy_geo_ind[r] >= 0) set_up_runway_lit(a, r, rwy_geo_ind[r], &ram.runway_lights_used);
    // The take-off and approach lists only open the airport's runway
    // submenu: an airport with no runway to list there is hidden in them.
    const bool runways = listed_runways(a);
    for (int k = 0; k < 5; k++)
      MACIBM_append_menu(airport_menus[k], n, airport_codes[k] + n,
                         (k >= 1 && k <= 3 && !runways) ? "=" : apt_name[a], 1);
  }
  for (int n = 0; n <= apt_lcl_max; n++) runway_menus(n, apt_lcl_to_wrl[n]);
  msc.radio_busy_fac = fltlim(msc.radio_busy_fac / 200000, 0, 1);
}

void navaid_menus()
{
  int vors = 0, ndbs = 0;
  for (int k = 0; k <= nav_wrl_max && k < NAV_WRL_CAP; k++) {
    if (!nav_inreg[k]) continue;
    if (nav_type[k] == 3 && vors < NAV_LCL_CAP) {
      vor_to_index[vors] = k;
      MACIBM_append_menu(12, vors, 1200 + vors, nav_name[k], 1);
      vors++;
    } else if (nav_type[k] == 2 && ndbs < NAV_LCL_CAP) {
      ndb_to_index[ndbs] = k;
      MACIBM_append_menu(13, ndbs, 1300 + ndbs, nav_name[k], 1);
      ndbs++;
    }
  }
}

void terrain_height_range(int p)
{
  env.min_h = env.max_h = 0;
  for (int i = 0; i <= regn_imax[p]; i++)
    for (int j = 0; j <= regn_jmax[p]; j++) {
      const float y = planexyz[i][j][1];
      if (y < env.min_h) env.min_h = y;
      if (y > env.max_h) env.max_h = y;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Region load
// ---------------------------------------------------------------------------

void load_region(int kind, const char* why)
{
  (void)why;
  if (mnw.planet != 0 && mnw.planet != 1)
    MACIBM_alert(0, "Bad planet type!", "Only Earth and Mars supported now!", "", "", 16);
  const int p = mnw.planet == 1 ? 1 : 0;
  const bool shift = kind >= 2 && kind <= 5;

  if (!shift) {
    // Ships left to be placed anew: the carrier, the frigate and the two
    // ships that keep station with them.
    static const int placed_anew[4] = {0, 1, 3, 4};
    for (int s : placed_anew) env.boat_x[s] = env.boat_z[s] = -9.9e9f;
    env.boat_psi[0] = env.boat_psi[1] = 0;
  } else {
    shift_region(kind, p);
  }

  set_region_extent();

  // Every sector on a whole load, only the one brought in by a shift.
  gen_wx_for_region(kind == 2 ? -1 : kind == 3 ? 1 : 0, kind == 4 ? 1 : kind == 5 ? -1 : 0);
  update_radar_tex();

  clear_region_menus();
  mark_in_region(p);
  local_airports();
  navaid_menus();

  clear_region_tables();
  // The tiles' objects and line points kept for their builders start again
  // with the region.
  tile_obj_max = -1;
  for (int& m : tile_line_max) m = -1;
  for (int k = 0; k < lat_secs[p]; k++)
    for (int l = 0; l < lon_secs[p]; l++)
      read_quadrant(intround(env.lat_sou + k), intround(env.lon_wes + l), l * file_imax[p],
                    k * file_jmax[p], shift ? 0 : 1);

  mnw.map_min_elev -= 1;
  mnw.map_max_elev += 1;
  ram.road_max_used = std::max(ram.road_max_used, mnw.road_max);
  ram.trail_max_used = std::max(ram.trail_max_used, mnw.trail_max);
  ram.railroad_max_used = std::max(ram.railroad_max_used, mnw.railroad_max);
  ram.powerline_max_used = std::max(ram.powerline_max_used, mnw.powerline_max);
  ram.taxiline_max_used = std::max(ram.taxiline_max_used, mnw.taxiline_max);
  ram.river_max_used = std::max(ram.river_max_used, mnw.river_max);
  prep_border_texes();

  place_apt_buildings();
  place_navaid_objects();
  terrain_height_range(p);
  if (p == 0) {
    place_fires(shift ? 1 : 0);
    place_ships();
    place_hway_cars();
  }
  sort_obj_textures();
  check_obj_tables();
  build_planet_mesh(shift ? 0 : 1);
  env.obj_y_top = -9999;
  env.rwy_wrl_over = -999;
  AVPEventHook(6, mnw.elapsed_time, 0, 0, 0);
}
