// TILE_READ_vector.cpp -- a tile's line features laid on the terrain: every
// point of a chain becomes a node on the ground, every stretch gains nodes
// where it crosses the terrain mesh so the feature follows the ground,
// taxiway corners are rounded, power lines get their towers, and a finished
// group gets its edges, headings, texture runs and normals.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "TILE_READ.h"

float x_old1, z_old1, x_old2, z_old2;

namespace {

constexpr float kChainEnd = -999;
constexpr double kDeg = M_PI / 180.0;
constexpr float kBridgeLift = 15;      // m a node over water stands above it
constexpr float kTowerStep = 500;      // m between power-line towers
constexpr float kLongSpan = 750;       // m: a longer span carries no wire
constexpr float kEndWeight = 99999;    // sorts a chain's end after every crossing
constexpr float kSamePlace = 0.05f;    // m: crossings this close are one place
constexpr float kEndGrace = 0.01f;     // m a crossing may lie beyond a stretch's end

const char* const kFullText[GEO_KINDS] = {
    "Too many road segments in this file!",      "Too many trail segments in this file!",
    "Too many railroad segments in this file!",  "Too many powerline segments in this file!",
    "Too many taxiline segments in this file!",  "Too many river segments in this file!",
};

void fatal(const char* text) { MACIBM_alert(0, text, "", "", "", 16); }

struct kind_table {
  float (*rec)[GEO_REC];
  int* count;
  int cap;
};

kind_table table_of(int kind)
{
  switch (kind) {
    case 0: return {geo_roads, &mnw.road_max, ROADS_CAP};
    case 1: return {geo_trails, &mnw.trail_max, TRAILS_CAP};
    case 2: return {geo_railroads, &mnw.railroad_max, RAILROADS_CAP};
    case 3: return {geo_powerlines, &mnw.powerline_max, POWERLINES_CAP};
    case 4: return {geo_taxilines, &mnw.taxiline_max, TAXILINES_CAP};
    default: return {geo_rivers, &mnw.river_max, RIVERS_CAP};
  }
}

int planet() { return mnw.planet == 1 ? 1 : 0; }

// Compass heading in degrees 0..360 of a step east, north.
float heading_of(float east, float north)
{
  float h = (float)(std::atan2((double)east, (double)north) / kDeg);
  if (h < 0) h += 360;
  return h;
}

float dist_xz(const float* a, const float* b)
{
  return (float)std::hypot((double)b[0] - a[0], (double)b[2] - a[2]);
}

// A cell index for the grid's cell arrays (is_apt, the mesh edges).
void hold_cell(int* i, int* j)
{
  const int p = planet();
  *i = intlim(*i, 0, regn_imax[p] - 1);
  *j = intlim(*j, 0, regn_jmax[p] - 1);
}

// A new record at the table's end, cleared but for the place and flag.  A
// full table is fatal; nothing is written past its end.
float* append(int kind, const kind_table& t, float x, float y, float z, float flag)
{
  if (*t.count + 1 >= t.cap) {
    fatal(kFullText[kind]);
    return nullptr;
  }
  float* r = t.rec[++*t.count];
  memset(r, 0, sizeof(float) * GEO_REC);
  r[0] = x;
  r[1] = y;
  r[2] = z;
  r[8] = flag;
  return r;
}

// The group being built.
struct group_state {
  int kind = 0;
  int s0 = -1;            // the table's count before the group's first record
  bool first = true;      // no point of the group read yet
  bool prev_end = false;  // the previous point ended its chain
  int stretches = 0;      // stretches built so far in the current chain
  int chain_from = 0;     // the first record the current chain may own
  int pi = 0, pj = 0;     // cell guess of the previous point
};
group_state grp;

// Power-line towers from P to Q, the one at Q only when Q ends the chain
// (otherwise the next stretch starts with it).  Towers on airport ground are
// left out; when that drops the chain's last tower, the tower before it
// ends the chain instead, so no wire runs on into the next chain.
void build_towers(const kind_table& t, float qx, float qz, bool qend)
{
  const float px = x_old1, pz = z_old1, dx = qx - px, dz = qz - pz;
  const float L = (float)std::hypot((double)dx, (double)dz);
  int n = intround(L / kTowerStep);
  if (n < 1) n = 1;
  const int last = qend ? n : n - 1;
  int ci = grp.pi, cj = grp.pj;
  for (int k = 0; k <= last; k++) {
    const float f = fltlim((float)k / (float)n, 0, 1);
    const float x = px + f * dx, z = pz + f * dz;
    float sv[3];
    const float y = find_local_y(x, z, &sv[0], &sv[1], &sv[2], &ci, &cj, 0, "powerline towers");
    int ai = ci, aj = cj;
    hold_cell(&ai, &aj);
    const bool at_end = qend && k == n;
    if (is_apt[ai][aj]) {
      if (at_end && *t.count >= grp.chain_from) t.rec[*t.count][8] = kChainEnd;
      continue;
    }
    append(3, t, x, y, z, at_end ? kChainEnd : 1);
  }
}

// A taxiway corner at P turned into an arc of radius turn_rad, when the
// turn is more than turn_step and both legs are long enough.  The two
// records just appended for P and Q are replaced by the arc and Q.
void round_corner(const kind_table& t, float qx, float qz, bool qend, int qi, int qj)
{
  const float px = x_old1, pz = z_old1;
  const float h0 = heading_of(px - x_old2, z_old2 - pz);
  const float h1 = heading_of(qx - px, pz - qz);
  const float th = fltwrap(h1 - h0, -180, 180);
  const float L0 = (float)std::hypot((double)px - x_old2, (double)pz - z_old2);
  const float L1 = (float)std::hypot((double)qx - px, (double)qz - pz);
  const float R = turn_rad;
  const double half = th * 0.5 * kDeg;
  const float reach = (float)(R * std::sin(half));   // signed: only right turns are limited
  // A line that doubles straight back has its centre at no finite distance:
  // it keeps its sharp corner.
  if (!(std::fabs(th) > turn_step && L0 > reach && L1 > reach && std::cos(half) > 1e-4)) return;
  const float s = th >= 0 ? 1.0f : -1.0f;
  const double dc = R / std::cos(half), hc = (h0 + th * 0.5 + 90.0 * s) * kDeg;
  const double cx = px + dc * std::sin(hc), cz = pz - dc * std::cos(hc);
  *t.count -= 2;
  const int m = (int)(std::fabs(th) / turn_step);
  int ci = grp.pi, cj = grp.pj;
  float* tab = &t.rec[0][0];
  for (int k = 0; k <= m; k++) {
    const double h = (h0 + (double)k * th / m - 90.0 * s) * kDeg;
    build_segment(4, (float)(cx + R * std::sin(h)), (float)(cz - R * std::cos(h)), tab, t.count,
                  t.cap, &ci, &cj, 0);
  }
  build_segment(4, qx, qz, tab, t.count, t.cap, &qi, &qj, qend ? 1 : 0);
}

// Nodes where the stretch P -> Q crosses the mesh edges of the cells between
// the cells of its two ends, then the stretch's nodes in order from P.
void cross_mesh(int kind, const kind_table& t, int S, float qx, float qz, int si, int sj, int qi,
                int qj)
{
  const float px = x_old1, pz = z_old1, dx = qx - px, dz = qz - pz;
  // The crossing takes the stretch as x against z.  One with (almost) no
  // north-south extent would have no finite slope that way; it is taken as
  // z against x instead, so its crossings stay on the line (a slope made
  // finite by stretching dz to 1 m would put them up to a metre off it, and
  // one at the start a metre across the road from it).
  const bool across = std::fabs(dz) <= 1 && std::fabs(dx) > 1;
  const float dzs = std::fabs(dz) <= 1 ? (dz < 0 ? -1.0f : 1.0f) : dz;
  const float a = across ? dz / dx : dx / dzs;
  hold_cell(&si, &sj);
  hold_cell(&qi, &qj);
  const int ilo = si < qi ? si : qi, ihi = si < qi ? qi : si;
  const int jlo = sj < qj ? sj : qj, jhi = sj < qj ? qj : sj;
  // The crossing test bounds a crossing by the stretch's extent along one
  // axis only, and only loosely when that extent is under a metre; a
  // crossing must lie within the stretch's extent along both.
  const float tol = kEndGrace;
  const float xlo = std::fmin(px, qx) - tol, xhi = std::fmax(px, qx) + tol;
  const float zlo = std::fmin(pz, qz) - tol, zhi = std::fmax(pz, qz) + tol;
  float* tab = &t.rec[0][0];
  for (int I = ilo; I <= ihi; I++)
    for (int J = jlo; J <= jhi; J++) {
      const float* e[3][2] = {{planexyz[I][J], planexyz[I][J + 1]},
                              {planexyz[I][J + 1], planexyz[I + 1][J]},
                              {planexyz[I + 1][J], planexyz[I][J]}};
      for (const auto& ed : e) {
        const float* e1 = ed[0];
        const float* e2 = ed[1];
        float x, y, z;
        const int hit = across ? find_cross_point(a, -dz, qz, qx, e1[2], e1[1], e1[0], e2[2], e2[1],
                                                  e2[0], &z, &y, &x)
                               : find_cross_point(a, -dx, qx, qz, e1[0], e1[1], e1[2], e2[0], e2[1],
                                                  e2[2], &x, &y, &z);
        if (!hit) continue;
        if (!(x >= xlo && x <= xhi && z >= zlo && z <= zhi)) continue;
        // A stretch through a mesh node, or from a point on an edge, meets
        // several edges at one place; one node there is enough, and a node
        // with no length to its neighbour would have no heading.
        bool seen = false;
        for (int k = S; k <= *t.count && !seen; k++)
          seen = std::fabs(t.rec[k][0] - x) < kSamePlace && std::fabs(t.rec[k][2] - z) < kSamePlace;
        if (seen) continue;
        int ci = I, cj = J;
        build_segment(kind, x, z, tab, t.count, t.cap, &ci, &cj, 0);
      }
    }
  order_stretch_nodes(t.rec, S + 1, *t.count, px, pz);
}

// The stretch from the previous point P = (x_old1, z_old1) to Q.
void build_stretch(float qx, float qz, bool qend, int qi, int qj)
{
  const int kind = grp.kind;
  const kind_table t = table_of(kind);
  if (kind == 3) {
    build_towers(t, qx, qz, qend);
    return;
  }
  float* tab = &t.rec[0][0];
  int si = grp.pi, sj = grp.pj;
  build_segment(kind, x_old1, z_old1, tab, t.count, t.cap, &si, &sj, 0);
  const int S = *t.count;
  build_segment(kind, qx, qz, tab, t.count, t.cap, &qi, &qj, qend ? 1 : 0);
  if (kind == 4) {
    // A corner needs the stretch before it in the same chain.
    if (*t.count >= 2 && S >= 1 && t.rec[S - 1][8] != kChainEnd && grp.stretches >= 1)
      round_corner(t, qx, qz, qend, qi, qj);
  } else {
    cross_mesh(kind, t, S, qx, qz, si, sj, qi, qj);
  }
  if (!qend) --*t.count;   // the next stretch starts with Q
}

}  // namespace

int scan_lat_lon(int kind, int lat0, int lon0, float* lat, float* lon, int* end)
{
  if (kind == 4) {
    *lat = fltscan("ENV lines");
    *lon = fltscan("ENV lines");
    const char c = chrscan("ENV lines");
    if (c == 'g') return 0;
    *end = c == 'e' ? 1 : 0;
    // A tile read under the name of longitude 180 holds the points its
    // editor wrote at -180.
    if (*lon < lon0 - 180) *lon += 360;
    else if (*lon > lon0 + 180) *lon -= 360;
  } else {
    int code = intscan("ENV lines");
    if (code == 99) return 0;
    *end = code < 0 ? 1 : 0;
    if (code < 0) code = code == INT32_MIN ? INT32_MAX : -code;
    code_to_lat_lon(code, lat, lon, (float)lat0, (float)lon0);
  }
  if (!(*lat >= lat0 && *lat <= lat0 + 1 && *lon >= lon0 && *lon <= lon0 + 1)) {
    MACIBM_alert(0, "Lat lon out of range for linear segment!", "", "", "", 16);
    return 0;
  }
  return 1;
}

void build_segment(int kind, float x, float z, float* table, int* count, int cap, int* i, int* j,
                   char end)
{
  const int k = intlim(kind, 0, GEO_KINDS - 1);
  if (*count + 1 >= cap) {
    fatal(kFullText[k]);
    return;
  }
  float sv[3];
  float y = find_local_y(x, z, &sv[0], &sv[1], &sv[2], i, j, 0, "build_seg");
  int wi = *i, wj = *j;
  hold_cell(&wi, &wj);
  const bool wet = poly_is_wet(wi, wj);
  if (wet) y += kBridgeLift;
  float* r = table + (size_t)(++*count) * GEO_REC;
  memset(r, 0, sizeof(float) * GEO_REC);
  r[0] = x;
  r[1] = y;
  r[2] = z;
  r[8] = end ? kChainEnd : (wet && k <= 2 ? 2.0f : 1.0f);
}

int find_cross_point(float a, float b, float c, float d, float x1, float y1, float z1, float x2,
                     float y2, float z2, float* x, float* y, float* z)
{
  const float e = x1 - c, g = z1 - d;
  const float den = (x2 - x1) - a * (z2 - z1);
  if (den == 0 || !std::isfinite(den)) return 0;   // parallel: no single crossing
  const float t = (a * g - e) / den;
  if (!(t >= 0 && t <= 1)) return 0;
  const float X = e + t * (x2 - x1);
  const float D = std::fabs(b) > 1 ? b : (b < 0 ? -1.0f : 1.0f);
  // A centimetre's grace at either end, so that rounding cannot drop the
  // crossings of a stretch that runs exactly along an axis (its extent there
  // is nothing, and every crossing lies at its very end).
  const float f = X / D, grace = kEndGrace / std::fabs(D);
  if (!(f >= -grace && f <= 1 + grace)) return 0;
  *x = c + X;
  *y = y1 + t * (y2 - y1);
  *z = z1 + t * (z2 - z1);
  return 1;
}

void order_stretch_nodes(float (*table)[GEO_REC], int from, int last, float px, float pz)
{
  if (last <= from) return;
  auto key = [&](const float* r) {
    const double dx = r[0] - px, dz = r[2] - pz;
    return dx * dx + dz * dz + (r[8] == kChainEnd ? kEndWeight : 0);
  };
  // The node's place and kind move with it; the other fields stay with
  // their rows.  A stable sort keeps nodes of equal distance in the order
  // they were found, and a long stretch across a tile, crossing hundreds of
  // edges, is ordered in n log n rather than n squared.
  static const int moved[] = {0, 1, 2, 3, 4, 5, 8};
  constexpr int kMoved = sizeof moved / sizeof moved[0];
  const int n = last - from + 1;
  std::vector<int> order(n);
  std::vector<double> keys(n);
  std::vector<std::array<float, kMoved>> fields(n);
  for (int k = 0; k < n; k++) {
    order[k] = k;
    // A place that is no number sorts last, so the order stays a strict one.
    const double d = key(table[from + k]);
    keys[k] = std::isnan(d) ? HUGE_VAL : d;
    for (int e = 0; e < kMoved; e++) fields[k][e] = table[from + k][moved[e]];
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
  for (int k = 0; k < n; k++)
    for (int e = 0; e < kMoved; e++) table[from + k][moved[e]] = fields[order[k]][e];
}

void vector_group_begin(int kind)
{
  grp = group_state{};
  grp.kind = intlim(kind, 0, GEO_KINDS - 1);
  grp.s0 = *table_of(grp.kind).count;
}

void vector_group_point(float lat, float lon, int end)
{
  const int p = planet();
  // The grid node nearest below the point, by its share of the region.
  auto node = [](double f, int last) { return f >= 0 ? (f > last ? last : (int)f) : 0; };
  const int I = node(regn_imax[p] * ((double)lon - env.lon_wes) / lon_secs[p], regn_imax[p]);
  const int J = node(regn_jmax[p] * ((double)lat - env.lat_sou) / lat_secs[p], regn_jmax[p]);
  float nlat, nlon, el;
  latlonel_with_xyz(&nlat, &nlon, &el, planexyz[I][J][0], planexyz[I][J][1], planexyz[I][J][2]);
  float x, y, z;
  xyz_with_latlonel(&x, &y, &z, lat, lon, el);
  // The region's extent is measured at sea level; a point on its edge high
  // in the mountains stands a little beyond it, so the edge gets the same
  // slack the terrain's own nodes get.
  const float sx = 0.05f * (mnw.hix - mnw.lox), sz = 0.05f * (mnw.hiz - mnw.loz);
  if (!(x >= mnw.lox - sx && x <= mnw.hix + sx && z >= mnw.loz - sz && z <= mnw.hiz + sz)) {
    fatal("Initial find xz_new out of bounds!");
    return;
  }
  int qi = intlim(I, 0, regn_imax[p] - 1), qj = intlim(J, 0, regn_jmax[p] - 1);
  if (!grp.first && !grp.prev_end) {
    build_stretch(x, z, end != 0, qi, qj);
    grp.stretches++;
  } else {
    grp.chain_from = *table_of(grp.kind).count + 1;
    grp.stretches = 0;
  }
  x_old2 = x_old1;
  z_old2 = z_old1;
  x_old1 = x;
  z_old1 = z;
  grp.pi = qi;
  grp.pj = qj;
  grp.first = false;
  grp.prev_end = end != 0;
}

void vector_group_finish()
{
  const int kind = grp.kind;
  const kind_table t = table_of(kind);
  const int s0 = grp.s0, last = *t.count;
  float (*r)[GEO_REC] = t.rec;
  if (kind <= 2)
    for (int k = s0 + 1; k < last; k++)
      if (r[k][8] == 1 && r[k + 1][8] == 2) r[k][8] = 3;

  const float w = geo_half_width[kind];
  for (int k = s0 + 1; k <= last; k++) {
    if (k < 0) continue;
    float* C = r[k];
    const int kp = (k == 0 || r[k - 1][8] == kChainEnd) ? k : k - 1;
    const int kn = (C[8] == kChainEnd || k + 1 > last) ? k : k + 1;
    const float* P = r[kp];
    const float* N = r[kn];
    const float span = dist_xz(C, N);
    const float L = fltlim(span, 1, 99999.9f);
    float ho = heading_of(N[0] - C[0], C[2] - N[2]);
    float hi = heading_of(C[0] - P[0], P[2] - C[2]);
    if (kp == k) hi = ho;
    if (kn == k) ho = hi;
    const float d = fltlim(fltwrap(ho - hi, -180, 180), -135, 135);
    const float hm = fltwrap(hi + d / 2, 0, 360);
    const double c2 = std::cos(d / 2 * kDeg);
    C[3] = (float)(C[0] + w * std::cos(hm * kDeg) / c2);
    C[4] = C[1];
    C[5] = (float)(C[2] + w * std::sin(hm * kDeg) / c2);
    C[6] = ho;
    if (kind == 3) C[7] = span;   // a tower has no width: the span's length instead
    else if (kind == 5) C[7] = (kp == k ? 0 : dist_xz(P, C) / w * 0.25f + P[7]);
    else C[7] = span / w * 0.25f;
    C[9] = 0;
    C[10] = 1;
    C[11] = 0;
    if (kind <= 2 && L > 1) {
      const double al = std::atan(((double)N[1] - C[1]) / L), h = ho * kDeg;
      C[9] = (float)(-std::sin(al) * std::sin(h));
      C[10] = (float)std::cos(al);
      C[11] = (float)(std::sin(al) * std::cos(h));
    }
    if (kind == 3) {
      C[11] = hm;
      if (L > kLongSpan) C[8] = kChainEnd;
    }
  }
  for (int k = s0 + 1; k <= last; k++) {
    if (k < 0) continue;
    r[k][0] = r[k][0] - (r[k][3] - r[k][0]);
    r[k][2] = r[k][2] - (r[k][5] - r[k][2]);
  }
}

void build_vector_group(int kind, int lat0, int lon0)
{
  vector_group_begin(kind);
  float lat, lon;
  int end = 0;
  while (scan_lat_lon(kind, lat0, lon0, &lat, &lon, &end)) vector_group_point(lat, lon, end);
  vector_group_finish();
}
