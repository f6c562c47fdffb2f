// GENWRLD.cpp -- the region's extent and the terrain height queries.
#include "GENWRLD.h"

#include <cmath>

#include "FUNCT_local.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

terrain_override_struct terrain_override;

namespace {

constexpr float kSlack = 10;           // m a point may lie beyond a triangle's edge and still be held
constexpr float kDegToRad = (float)(M_PI / 180.0);

// Deck height above the hull reference and forward speed of the two ships
// with a deck: slot 0 the carrier, slot 1 the frigate.
constexpr float kDeckHeight[2] = {21, 7};    // m
constexpr float kDeckSpeed[2] = {15, 10};    // m/s

int region_planet()
{
  if (mnw.planet != 0 && mnw.planet != 1)
    MACIBM_alert(0, "Bad planet type!", "Only Earth and Mars supported now!", "", "", 16);
  return mnw.planet == 1 ? 1 : 0;
}

// The grid holds a region once its corner nodes have been placed: an empty
// (all-zero) grid has the south-west and north-east nodes on one point.
bool region_has_mesh(int p)
{
  const float* sw = planexyz[0][0];
  const float* ne = planexyz[regn_imax[p]][regn_jmax[p]];
  return sw[0] != ne[0] || sw[2] != ne[2];
}

// A cell coordinate held inside 0 .. last before it becomes an int, so a
// position far outside (or not a number) cannot overflow the conversion.
int cell_index(float f, int last)
{
  if (!(f >= 0)) return 0;
  if (f > (float)last) return last;
  return (int)f;
}

// The cell the search starts from: the caller's guess held in the grid, or
// with no guess (both 0) the position's share of the region's extent.
void start_cell(float x, float z, int* i, int* j, int p)
{
  const int ci = regn_imax[p] - 1, cj = regn_jmax[p] - 1;
  if (*i == 0 && *j == 0) {
    const float fi = mnw.hix != mnw.lox ? regn_imax[p] * (x - mnw.lox) / (mnw.hix - mnw.lox)
                                        : regn_imax[p] * 0.5f;
    const float fj = mnw.loz != mnw.hiz ? regn_jmax[p] * (z - mnw.hiz) / (mnw.loz - mnw.hiz)
                                        : regn_jmax[p] * 0.5f;
    *i = cell_index(fi, ci);
    *j = cell_index(fj, cj);
    return;
  }
  *i = *i < 0 ? 0 : (*i > ci ? ci : *i);
  *j = *j < 0 ? 0 : (*j > cj ? cj : *j);
}

inline bool edge_holds(const float* P, const float* Q, float px, float pz)
{
  return terrain_edge_holds(P, Q, px, pz, kSlack);
}

// Triangle t (0 A, 1 B) of cell (i, j) holds the point.
inline bool triangle_holds(int i, int j, int t, float x, float z)
{
  const float* a = planexyz[i][j + (t ? 1 : 0)];
  const float* b = planexyz[i + 1][j + (t ? 1 : 0)];
  const float* c = t ? planexyz[i + 1][j] : planexyz[i][j + 1];
  // A: (i, j) -> (i, j+1) -> (i+1, j);  B: (i, j+1) -> (i+1, j+1) -> (i+1, j)
  if (!t) return edge_holds(a, c, x, z) && edge_holds(c, b, x, z) && edge_holds(b, a, x, z);
  return edge_holds(a, b, x, z) && edge_holds(b, c, x, z) && edge_holds(c, a, x, z);
}

inline bool cell_holds(int i, int j, float x, float z, int* t)
{
  if (triangle_holds(i, j, 0, x, z)) {
    *t = 0;
    return true;
  }
  if (triangle_holds(i, j, 1, x, z)) {
    *t = 1;
    return true;
  }
  return false;
}

// Only a point inside the region's extent (widened a little, since the
// nodes of a high edge can stand a few metres beyond it) can lie on the
// mesh; any other point would search every ring in vain.  With no extent
// known the search runs.
bool may_lie_on_mesh(float x, float z)
{
  const float wx = mnw.hix - mnw.lox, wz = mnw.hiz - mnw.loz;
  if (!(wx > 0 && wz > 0)) return true;
  const float mx = 0.01f * wx + kSlack, mz = 0.01f * wz + kSlack;
  return x >= mnw.lox - mx && x <= mnw.hix + mx && z >= mnw.loz - mz && z <= mnw.hiz + mz;
}

// The triangle holding (x, z): the starting cell, then square rings around
// it (each bound held in the grid), testing only each ring's border cells,
// columns ascending and rows ascending within a column, until a ring has
// spanned the whole region.  False when none holds the point.
bool find_triangle(float x, float z, int i0, int j0, int p, int* fi, int* fj, int* ft)
{
  if (cell_holds(i0, j0, x, z, ft)) {
    *fi = i0;
    *fj = j0;
    return true;
  }
  if (!may_lie_on_mesh(x, z)) return false;
  const int ci = regn_imax[p] - 1, cj = regn_jmax[p] - 1;
  for (int r = 1;; r++) {
    const int lo_i = i0 - r < 0 ? 0 : i0 - r, hi_i = i0 + r > ci ? ci : i0 + r;
    const int lo_j = j0 - r < 0 ? 0 : j0 - r, hi_j = j0 + r > cj ? cj : j0 + r;
    for (int i = lo_i; i <= hi_i; i++) {
      const bool side = i == lo_i || i == hi_i;
      for (int j = lo_j; j <= hi_j; j = (side || j == hi_j) ? j + 1 : hi_j) {
        if (cell_holds(i, j, x, z, ft)) {
          *fi = i;
          *fj = j;
          return true;
        }
      }
    }
    if (lo_i == 0 && hi_i == ci && lo_j == 0 && hi_j == cj) return false;
  }
}

// Height at (x, z) of the plane through triangle t of cell (i, j); a
// triangle that is (nearly) a line seen from above gives its first corner's.
float plane_height(int i, int j, int t, float x, float z)
{
  const float* q = t ? planexyz[i + 1][j + 1] : planexyz[i][j];
  const float* r = t ? planexyz[i][j + 1] : planexyz[i + 1][j];
  const float* s = t ? planexyz[i + 1][j] : planexyz[i][j + 1];
  const float rx = r[0] - q[0], ry = r[1] - q[1], rz = r[2] - q[2];
  const float sx = s[0] - q[0], sy = s[1] - q[1], sz = s[2] - q[2];
  const float G = rz * sx - sz * rx;
  if (fabsf(G) < 1.0f) return q[1];
  // y = q.y + a (x - q.x) + b (z - q.z) through r and s; the system's
  // determinant is -G.
  const float a = (ry * sz - rz * sy) / -G;
  const float b = (rx * sy - ry * sx) / -G;
  return q[1] + a * (x - q[0]) + b * (z - q[2]);
}

// The deck of ship s (0 carrier, 1 frigate) under (x, z) and its velocity
// there: the deck centre stands the deck height up the ship's tilted up-axis
// and the deck turns with the ship's pitch, heading and roll rates.
float deck_height(int s, float x, float z, float* vx, float* vy, float* vz)
{
  const float N = kDeckHeight[s], M = kDeckSpeed[s];
  const float the = env.boat_the[s] * kDegToRad, psi = env.boat_psi[s] * kDegToRad,
              phi = env.boat_phi[s] * kDegToRad;
  const float vthe = env.boat_vthe[s] * kDegToRad, vpsi = env.boat_vpsi[s] * kDegToRad,
              vphi = env.boat_vphi[s] * kDegToRad;
  const float sthe = sinf(the), cthe = cosf(the), spsi = sinf(psi), cpsi = cosf(psi),
              sphi = sinf(phi), cphi = cosf(phi);
  const float xc = env.boat_x[s] + N * (sphi * cpsi - sthe * spsi);
  const float zc = env.boat_z[s] + N * (sthe * cpsi + sphi * spsi);
  const float dx = x - xc, dz = z - zc;
  const float d = sqrtf(dx * dx + dz * dz);
  const float b = atan2f(dx, -dz);   // compass bearing from the deck centre
  const float beta = b - psi;        // the same relative to the ship's heading
  *vx = M * spsi + env.boat_vxi[s] + d * vpsi * cosf(b) + N * (vphi * cpsi - vthe * spsi);
  *vz = -M * cpsi + env.boat_vzi[s] + d * vpsi * sinf(b) + N * (vthe * cpsi + vphi * spsi);
  *vy = d * (vthe * cosf(beta) - vphi * sinf(beta));
  return env.boat_y[s] + N * cphi * cthe + d * cosf(beta) * tanf(the) -
         d * sinf(beta) * tanf(phi) * cthe;
}

// The small bumps a wheel feels, by the kind of surface under the aircraft
// (env.surf_tex: below 50 open terrain, 108..121 runway surfaces).
float roughness(float x, float z, int tex)
{
  float h = 0.003f * (sinf(5 * x) + cosf(5 * z));
  if (tex < 50) h += 0.025f * (cosf(z) + sinf(x) + sinf(4 * x) + cosf(4 * z));
  else if (tex == 114 || tex == 119) h += 0.01f * (cosf(z) + sinf(x) + sinf(4 * x) + cosf(4 * z));
  else if (tex == 115 || tex == 120)
    h += 0.02f * (cosf(2 * z) + sinf(2 * x) + sinf(4 * x) + cosf(4 * z));
  else if (tex == 116) h += 0.02f * (cosf(4 * z) + sinf(4 * x));
  else if (tex == 121) h += 0.005f * (cosf(4 * z) + sinf(4 * x));
  return h;   // paved runways and pads add nothing more
}

}  // namespace

// Whether (px, pz) lies on the inner side of the edge P -> Q, or less than
// slack metres beyond it.  The corners of both triangles run clockwise seen
// from above with north (-z) up, so the inner side is the right-hand side.
// The slack is measured along x for an edge that runs more north-south than
// east-west, else along z; an edge of no length holds nothing.
bool terrain_edge_holds(const float* P, const float* Q, float px, float pz, float slack)
{
  const float dx = Q[0] - P[0], dz = Q[2] - P[2];
  if (fabsf(dz) > fabsf(dx)) {
    const float xe = P[0] + dx * (pz - P[2]) / dz;
    const float beyond = dz < 0 ? xe - px : px - xe;   // northward: inside is east
    return beyond < slack;
  }
  if (dx == 0) return false;
  const float ze = P[2] + dz * (px - P[0]) / dx;
  const float beyond = dx > 0 ? ze - pz : pz - ze;     // eastward: inside is south
  return beyond < slack;
}

// ---------------------------------------------------------------------------
// Region extent
// ---------------------------------------------------------------------------

void set_region_extent()
{
  const int p = region_planet();
  const double lat = fmin(fabs((double)env.lat_sou), fabs((double)env.lat_sou + lat_secs[p]));
  const double P = (double)con.planet_rad[p] / con.planet_rad[0], N = con.nmtomtrs;
  const double half_x = cos(lat * M_PI / 180.0) * lon_secs_os[p] * 60.15 * P * N;
  const double half_z = lat_secs_os[p] * 61.15 * P * N;
  mnw.lox = (float)-half_x;
  mnw.hix = (float)half_x;
  mnw.loz = (float)-half_z;
  mnw.hiz = (float)half_z;
  con.mtrtopix = fminf((768 - map_border_top - map_border_bott) / (mnw.hiz - mnw.loz),
                       (1024 - map_border_left - map_border_rigt) / (mnw.hix - mnw.lox));
  con.pixtomtr = 1 / con.mtrtopix;
}

// ---------------------------------------------------------------------------
// Terrain queries
// ---------------------------------------------------------------------------

float find_local_y(float x, float z, float* svx, float* svy, float* svz, int* i, int* j,
                   int contact, const char* tag)
{
  (void)tag;
  if (terrain_override.height) {
    *svx = *svy = *svz = 0;
    return terrain_override.height(x, z, svx, svy, svz, i, j, contact);
  }
  const int p = region_planet();
  start_cell(x, z, i, j, p);
  if (!region_has_mesh(p)) {
    // Nothing loaded yet: flat, still ground at sea level, with no surface
    // state to apply.
    if (contact) *svx = *svy = *svz = 0;
    return 0;
  }

  int ci = *i, cj = *j, t = 0;
  if (find_triangle(x, z, *i, *j, p, &ci, &cj, &t)) {
    *i = ci;
    *j = cj;
  } else {
    // Off the mesh: the starting cell's first triangle, extended.
    ci = *i;
    cj = *j;
    t = 0;
  }
  float h = plane_height(ci, cj, t, x, z);
  if (!contact) return h;

  *svx = *svy = *svz = 0;
  if (env.over_obs) h = env.obj_y_top;
  if (env.over_carr || env.over_frig) return deck_height(env.over_carr ? 0 : 1, x, z, svx, svy, svz);
  return h + roughness(x, z, env.surf_tex);
}

bool poly_is_wet(int i, int j)
{
  if (terrain_override.wet) return terrain_override.wet(i, j);
  const int p = mnw.planet == 1 ? 1 : 0;
  if (i < 0 || j < 0 || i >= regn_imax[p] || j >= regn_jmax[p]) return false;
  auto wet = [](int u) { return u == LANDUSE_WATER || u == LANDUSE_SEA; };
  return wet(landuse[i][j]) || wet(landuse[i][j + 1]) || wet(landuse[i + 1][j + 1]) ||
         wet(landuse[i + 1][j]);
}

int xyz_inregion(float x, float y, float z, float margin)
{
  const int p = region_planet();
  double lat, lon, el;
  latlonel_with_xyz_d(&lat, &lon, &el, x, y, z);
  const double w = env.lon_wes, s = env.lat_sou, m = margin;
  return lon >= w + m && lon <= w + lon_secs[p] - m && lat >= s + m && lat <= s + lat_secs[p] - m;
}
