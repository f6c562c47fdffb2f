// INITNAV_dress.cpp -- what the region load lays over the tiles once they
// are read: hangars and control towers at the airports, the navigation
// aids' antennas, the forest fire, the ships and the highway cars on Earth,
// the object instances sorted by texture with their elements' normals, the
// integrity checks of the object tables, and the planet mesh.
#include <cmath>
#include <cstring>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "GENWRLD_obj.h"
#include "INITNAV.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "Kl_MNW.h"

namespace {

constexpr double kDeg = M_PI / 180.0;

int planet() { return mnw.planet == 1 ? 1 : 0; }

void fatal(const char* l1, const char* l2 = "", const char* l3 = "")
{
  MACIBM_alert(0, l1, l2, l3, "", 16);
}

// A building spot must stand 0.01 degree inside the region and off every
// runway of its airport.
bool spot_is_clear(int apt, float x, float y, float z)
{
  const int p = planet();
  float lat, lon, el;
  latlonel_with_xyz(&lat, &lon, &el, x, y, z);
  const float s = env.lat_sou, w = env.lon_wes;
  if (!(lat >= s + 0.01f && lat <= s + lat_secs[p] - 0.01f)) return false;
  if (!(lon >= w + 0.01f && lon <= w + lon_secs[p] - 0.01f)) return false;
  return in_runway(apt, -1, 0, x, z) == 0;
}

// The instance's sort key: its definition's day texture.  An instance whose
// definition index lies outside the table is not read through; it sorts
// last and the table check reports it.
int tex_key(int k)
{
  const int d = mas_obj[k];
  if (d < 0 || d > mnw.obj_max || d >= OBJ_CAP) return TEX_INDEXES;
  return intlim(obj_tex1[d], 0, TEX_INDEXES);
}

// Normal of u x v scaled to length 1; (0, 1, 0) when there is none.
void unit_cross(const float* u, const float* v, float* n)
{
  const double x = (double)u[1] * v[2] - (double)u[2] * v[1];
  const double y = (double)u[2] * v[0] - (double)u[0] * v[2];
  const double z = (double)u[0] * v[1] - (double)u[1] * v[0];
  const double len = std::sqrt(x * x + y * y + z * z);
  if (!(len > 0)) {
    n[0] = 0, n[1] = 1, n[2] = 0;
    return;
  }
  n[0] = (float)(x / len), n[1] = (float)(y / len), n[2] = (float)(z / len);
}

void diff(const float* a, const float* b, float* d)
{
  d[0] = a[0] - b[0], d[1] = a[1] - b[1], d[2] = a[2] - b[2];
}

void element_normals(int e)
{
  const int t = pol_typ[e];
  float u[3], v[3];
  if (t >= POL_TRI && t <= POL_QUAD_MOVIE) {
    diff(pol_xyz[e][1][0], pol_xyz[e][0][0], u);
    diff(pol_xyz[e][0][1], pol_xyz[e][0][0], v);
    unit_cross(u, v, pol_nrm_rgb[e][0]);
    memcpy(pol_nrm_rgb[e][1], pol_nrm_rgb[e][0], sizeof pol_nrm_rgb[e][0]);
  } else if (t < 0 && t >= -POL_PAIRS) {
    pol_nrm_rgb[e][0][0] = 0, pol_nrm_rgb[e][0][1] = 1, pol_nrm_rgb[e][0][2] = 0;
    for (int k = 1; k < -t; k++) {
      diff(pol_xyz[e][k][0], pol_xyz[e][k - 1][0], u);
      diff(pol_xyz[e][k - 1][1], pol_xyz[e][k - 1][0], v);
      unit_cross(u, v, pol_nrm_rgb[e][k]);
    }
  }
  // Points and lines keep their colours.
}

}  // namespace

// ---------------------------------------------------------------------------
// Airport buildings and navigation-aid antennas
// ---------------------------------------------------------------------------

void place_apt_buildings()
{
  for (int n = 0; n <= apt_lcl_max && n < APT_LCL_CAP; n++) {
    const int a = apt_lcl_to_wrl[n];
    if (a < 0 || a > apt_wrl_max || a >= APT_WRL_CAP || !apt_bld[a]) continue;
    const int r = apt_lo_ind[a];
    if (r < 0 || r > apt_hi_ind[a] || r > rwy_wrl_max || r >= RWY_WRL_CAP) continue;
    float cx, cy, cz;
    xyz_with_latlonel(&cx, &cy, &cz, rwy_lat[r], rwy_lon[r], 0);
    const double psi = rwy_hdng[r] * kDeg, sp = std::sin(psi), cp = std::cos(psi);
    // The row starts well to the right of the runway and back toward its
    // start, and runs along the heading.
    const double L = std::fmax(rwy_width[r] * 4.2, 80.0), A = rwy_len[r] * 0.35;
    const double bx = cx + L * cp - A * sp, bz = cz + L * sp + A * cp;
    auto spot = [&](double along, float* x, float* z) {
      *x = (float)(bx + along * sp);
      *z = (float)(bz - along * cp);
    };
    for (int k = 1; k <= 4; k++) {
      float x, z;
      spot(45.0 * k, &x, &z);
      if (spot_is_clear(a, x, cy, z)) build_obs(x, z, 0, 0, "hangar", 94, 0, 0);
    }
    if (apt_twr[a]) {
      float x, z;
      spot(270.0, &x, &z);
      if (spot_is_clear(a, x, cy, z)) build_obs(x, z, 0, 0, "control tower", 1, 0, 0);
    }
  }
}

int first_real_navaid()
{
  return planet() == 0 ? NAV_SHIP_SLOTS : 0;
}

void place_navaid_objects()
{
  const int p = planet();
  const float s = env.lat_sou, n = env.lat_sou + lat_secs[p];
  const float w = env.lon_wes, e = env.lon_wes + lon_secs[p];
  for (int k = first_real_navaid(); k <= nav_wrl_max && k < NAV_WRL_CAP; k++) {
    if (!nav_inreg[k]) continue;
    const float lat = nav_lat[k], lon = nav_lon[k];
    if (!(lat > s && lat < n && lon > w && lon < e)) continue;
    const char* name = nullptr;
    int kind = 0;
    float psi = 0;
    switch (nav_type[k]) {
      case 2: case 12: name = "NAVAID: NDB", kind = 9; break;
      case 3: name = "NAVAID: VOR", kind = 10; break;
      case 4: name = "NAVAID: ILS", kind = 11, psi = nav_hdng[k]; break;
      case 5: name = "NAVAID: LOC", kind = 11, psi = nav_hdng[k]; break;
      case 6: name = "NAVAID: SLO", kind = 12; break;
      case 7: case 8: case 9: name = "NAVAID: MAR", kind = 13; break;
      default: continue;
    }
    float x, y, z;
    xyz_with_latlonel(&x, &y, &z, lat, lon, nav_h[k]);
    build_obs(x, z, psi, 0, name, kind, 0, 0);
  }
}

// ---------------------------------------------------------------------------
// Fires, ships and highway cars (Earth)
// ---------------------------------------------------------------------------

void place_fires(int shift)
{
  const int p = planet(), im = regn_imax[p] - 20, jm = regn_jmax[p] - 20;
  scn.fire_avail = 0;
  if (shift) {
    const float* a = planexyz[20][20];
    const float* b = planexyz[im][jm];
    const float x0 = std::fmin(a[0], b[0]), x1 = std::fmax(a[0], b[0]);
    const float z0 = std::fmin(a[2], b[2]), z1 = std::fmax(a[2], b[2]);
    for (const auto& f : scn.firexyz)
      if (f[0] >= x0 && f[0] <= x1 && f[2] >= z0 && f[2] <= z1) scn.fire_avail = 1;
  }
  if (scn.fire_avail) return;
  // The fire takes a steep dry slope: each steeper node met has one chance
  // in ten of drawing it.
  float steepest = 0;
  for (int i = 20; i <= im; i += 10)
    for (int j = 20; j <= jm; j += 10) {
      if (poly_is_wet(i, j)) continue;
      const float s = std::hypot(planenrml[i][j][0], planenrml[i][j][2]);
      if (!(s > steepest) || !(rand15() / 32767.0f < 0.1f)) continue;
      steepest = s;
      for (int f = 0; f < SCN_FIRES; f++) {
        scn.firexyz[f][0] = planexyz[i][j][0];
        scn.firexyz[f][2] = planexyz[i][j][2];
        scn.fire_on[f] = 1;
      }
      scn.fire_avail = 1;
    }
}

void place_ships()
{
  const int p = planet();
  static const int spaced[4] = {0, 1, 3, 4};   // the ships that keep apart
  for (int s = 0; s < SCN_SHIPS; s++) {
    // A ship at the mark of one not placed (a billion metres out) is placed
    // whatever place that mark would stand for.
    const bool marked = std::fabs(env.boat_x[s]) >= 1e9f || std::fabs(env.boat_z[s]) >= 1e9f;
    if (!marked && xyz_inregion(env.boat_x[s], env.boat_y[s], env.boat_z[s], 0.1f)) continue;
    for (int i = 50; i <= regn_imax[p] - 50; i += 10)
      for (int j = 50; j <= regn_jmax[p] - 50; j += 10) {
        if (!poly_is_wet(i, j)) continue;
        // Open water: fewer than 10 dry cells in the 5 x 5 sample around.
        int dry = 0;
        for (int di = -4; di <= 4; di += 2)
          for (int dj = -4; dj <= 4; dj += 2) dry += poly_is_wet(i + di, j + dj) ? 0 : 1;
        if (dry >= 10) continue;
        const float x = 0.5f * (planexyz[i][j][0] + planexyz[i + 1][j + 1][0]);
        const float y = 0.5f * (planexyz[i][j][1] + planexyz[i + 1][j + 1][1]);
        const float z = 0.5f * (planexyz[i][j][2] + planexyz[i + 1][j + 1][2]);
        bool apart = true;
        for (int o : spaced)
          if (std::hypot((double)x - env.boat_x[o], (double)z - env.boat_z[o]) <= 20000)
            apart = false;
        if (!apart) continue;
        float lat, lon, el;
        latlonel_with_xyz(&lat, &lon, &el, x, y, z);
        if (!(std::fabs(el) < 100)) continue;
        env.boat_x[s] = x;
        env.boat_y[s] = y;
        env.boat_z[s] = z;
      }
  }
}

void place_hway_cars()
{
  for (int& c : scn.hway_car_seg) c = -999;
  if (!(mnw.road_max > 0)) return;
  static const float lane[4] = {-1.1f, -0.9f, 0.9f, 1.1f};
  const int last = mnw.road_max < ROADS_CAP ? mnw.road_max : ROADS_CAP - 1;
  for (int c = 0; c < SCN_CARS; c++) {
    for (int tries = 0; tries < 100; tries++) {
      const int k = (int)((long long)rand15() * last / 32768);
      if (geo_roads[k][8] == 1) {
        scn.hway_car_seg[c] = k;
        break;
      }
    }
    scn.hway_car_dir[c] = lane[rand15() * 4 / 32768];
    scn.hway_car_s[c] = rand15() / 32767.0f;
  }
}

// ---------------------------------------------------------------------------
// Object instances and definitions
// ---------------------------------------------------------------------------

void sort_obj_textures()
{
  MACIBM_showinit("Sorting object textures to maximize framerate.");
  // A stable sort by texture: the same order as swapping out-of-order
  // neighbours until none is left, in one pass over the instances.
  static int start[TEX_INDEXES + 2];
  static int sorted_obj[MAS_CAP];
  static float sorted_xyzpsi[MAS_CAP][4];
  const int last = mnw.mas_max < MAS_CAP ? mnw.mas_max : MAS_CAP - 1;
  if (last > 0) {
    memset(start, 0, sizeof start);
    for (int k = 0; k <= last; k++) start[tex_key(k) + 1]++;
    for (int t = 1; t <= TEX_INDEXES + 1; t++) start[t] += start[t - 1];
    for (int k = 0; k <= last; k++) {
      const int to = start[tex_key(k)]++;
      sorted_obj[to] = mas_obj[k];
      memcpy(sorted_xyzpsi[to], mas_xyzpsi[k], sizeof mas_xyzpsi[k]);
    }
    memcpy(mas_obj, sorted_obj, sizeof(int) * (last + 1));
    memcpy(mas_xyzpsi, sorted_xyzpsi, sizeof(float) * 4 * (last + 1));
  }

  // Objects without a lit texture of their own take the plain lit sheet.
  const int dmax = mnw.obj_max < OBJ_CAP ? mnw.obj_max : OBJ_CAP - 1;
  for (int d = 0; d <= dmax; d++)
    if (obj_tex1[d] && !obj_tex2[d]) obj_tex2[d] = 310;

  // Normals of every element of every definition, elements outside the
  // table left unread.
  const int pmax = mnw.pol_max < POL_CAP ? mnw.pol_max : POL_CAP - 1;
  for (int d = 0; d <= dmax; d++) {
    const int lo = obj_lo_ind[d] < 0 ? 0 : obj_lo_ind[d];
    const int hi = obj_hi_ind[d] > pmax ? pmax : obj_hi_ind[d];
    for (int e = lo; e <= hi; e++) element_normals(e);
  }
}

void check_obj_tables()
{
  const int dmax = mnw.obj_max < OBJ_CAP ? mnw.obj_max : OBJ_CAP - 1;
  const int pmax = mnw.pol_max < POL_CAP ? mnw.pol_max : POL_CAP - 1;
  const int mmax = mnw.mas_max < MAS_CAP ? mnw.mas_max : MAS_CAP - 1;

  for (int a = 0; a <= dmax; a++)
    for (int b = a + 1; b <= dmax; b++)
      if (!strncmp(obj_path[a], obj_path[b], OBJ_KEY_LEN))
        fatal("Dup object found!", obj_path[a], obj_path[b]);
  for (int d = 0; d <= dmax; d++)
    if (obj_typ[d] == 0) fatal("Object in drawing range is not inited!");
  for (int e = 0; e <= pmax; e++)
    if (pol_typ[e] == 0) fatal("Poly   in drawing range is not inited!");
  for (int k = 0; k + 1 <= mmax; k++)
    if (tex_key(k) > tex_key(k + 1)) fatal("Polys not sorted to mimimize texture-swapping!");

  // Each definition's elements are checked once, at its first instance.
  static char seen[OBJ_CAP];
  memset(seen, 0, sizeof seen);
  for (int k = 0; k <= mmax; k++) {
    const int d = mas_obj[k];
    if (d < 0 || d > dmax) fatal("A  master has an object       that is not in range!");
    if (d < 0 || d > dmax || seen[d]) continue;
    seen[d] = 1;
    if (obj_typ[d] < 1 || obj_typ[d] > 3) fatal("A  master has an object  TYPE that is not in range!");
    for (int e = obj_lo_ind[d]; e <= obj_hi_ind[d]; e++) {
      if (e < 0 || e > pmax) {
        fatal("An object has a  polygon      that is not in range!");
        break;
      }
      if (pol_typ[e] < -POL_PAIRS || pol_typ[e] > POL_QUAD_MOVIE)
        fatal("An object has a  polygon TYPE that is not in range!");
    }
  }

  // A definition with no elements (an object file that holds none) has a
  // range that ends just before it starts; only a range that runs backward
  // beyond that is broken.
  static char owned[POL_CAP];
  memset(owned, 0, sizeof owned);
  for (int d = 0; d <= dmax; d++) {
    const int lo = obj_lo_ind[d], hi = obj_hi_ind[d];
    if (lo > hi + 1) fatal("hi index < lo index!");
    if (lo >= POL_CAP || hi >= POL_CAP) fatal("Bad object poly range!");
    for (int e = lo < 0 ? 0 : lo; e <= hi && e <= pmax; e++) owned[e] = 1;
  }
  for (int e = 0; e <= pmax; e++)
    if (!owned[e]) fatal("We have an inited poly that is not assigned to an object!");
}

// ---------------------------------------------------------------------------
// Planet mesh
// ---------------------------------------------------------------------------

void build_planet_mesh(int full)
{
  for (int l = 0; l < PLANET_LON_PTS; l++)
    for (int m = 0; m < PLANET_LAT_PTS; m++) {
      float* q = planet_xyz[l][m];
      xyz_with_latlonel(&q[0], &q[1], &q[2], m - 90.0, l - 180.0, 0.0);
      if (full) {
        planet_st[l][m][0] = l / 180.0f;
        planet_st[l][m][1] = m / 180.0f;
      }
    }
  // Each point's normal from the step east (the last column's east
  // neighbour is the second, the first standing on the same meridian) and
  // the step north.  At a pole every step east has shrunk to the one
  // point; what rounding leaves of it (micrometres) is no direction, so a
  // cross product under a square metre counts as none.
  for (int l = 0; l < PLANET_LON_PTS; l++)
    for (int m = 0; m < PLANET_LAT_PTS - 1; m++) {
      const int le = l + 1 < PLANET_LON_PTS ? l + 1 : 1;
      const float* o = planet_xyz[l][m];
      const double ax = (double)planet_xyz[le][m][0] - o[0], ay = (double)planet_xyz[le][m][1] - o[1],
                   az = (double)planet_xyz[le][m][2] - o[2];
      const double bx = (double)planet_xyz[l][m + 1][0] - o[0],
                   by = (double)planet_xyz[l][m + 1][1] - o[1],
                   bz = (double)planet_xyz[l][m + 1][2] - o[2];
      const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
      const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
      float* nrm = planet_nrm[l][m];
      if (!(len >= 1)) {
        nrm[0] = 0, nrm[1] = 1, nrm[2] = 0;
        continue;
      }
      nrm[0] = (float)(nx / len), nrm[1] = (float)(ny / len), nrm[2] = (float)(nz / len);
    }
  // The north pole has no step north either: it is degenerate like the
  // south pole.
  for (int l = 0; l < PLANET_LON_PTS; l++) {
    float* nrm = planet_nrm[l][PLANET_LAT_PTS - 1];
    nrm[0] = 0, nrm[1] = 1, nrm[2] = 0;
  }
}
