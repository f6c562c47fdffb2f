// GENWRLD_rwy.cpp -- the region's runways: each runway record of an airport
// in the region laid out as a strip of cross-sections, every segment tagged
// with the texture of its markings, its windsocks placed, and the test of
// whether a point lies on an airport's pavement.
#include <cmath>
#include <cstring>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "KL_BIG_FUN.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_BIG_FUN_world.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace {

// Halves away from zero, as the segment counts are rounded.
inline int round_half_away(double v) { return (int)(v < 0 ? -floor(-v + 0.5) : floor(v + 0.5)); }

// The two ends of a packed pair of feet, as the world tables' codec splits
// them: the whole part belongs to the end that carries the runway's number,
// the four fraction digits to the other.
void split_feet(double packed, double* near_ft, double* far_ft)
{
  int a, b;
  split_feet_pair(packed, &a, &b);
  *near_ft = a;
  *far_ft = b;
}

// The runway's number (1..36) from the first two characters of its
// designator; 0 when they are not digits.
int runway_number(const char* numstr)
{
  if (!char_is_int(numstr[0]) || !char_is_int(numstr[1])) return 0;
  return (numstr[0] - '0') * 10 + (numstr[1] - '0');
}

// The code of a number segment: the tens digit's half first, then the units
// digit's; seen from the far end the halves change places.
int number_code(int number, int c, bool far_end)
{
  const int tens = number / 10 > 3 ? 3 : number / 10, units = number % 10;
  const int left = RWYTEX_TENS + 2 * tens + c, right = RWYTEX_UNITS + 2 * units + c;
  return far_end ? 1000 * right + left : 1000 * left + right;
}

// The marked segments of one end, as offsets from its first marked
// segment; -1 = none.
struct marks {
  int bars = -1, letter = -1, numbers = -1, fixed = -1, tdz3 = -1;
  int tdz2[2] = {-1, -1}, tdz1[2] = {-1, -1};
};

marks marks_of_class(int cls, bool lettered)
{
  marks m;
  if (cls == 2) {
    m.numbers = 0;
  } else if (cls == 3) {
    m.bars = 0;
    m.numbers = 1;
    m.fixed = 4;
  } else if (cls == 4) {
    m.bars = 0;
    m.numbers = 1;
    m.tdz3 = 2;
    m.fixed = 4;
    m.tdz2[0] = 6;
    m.tdz2[1] = 8;
    m.tdz1[0] = 10;
    m.tdz1[1] = 12;
  }
  if (lettered && m.numbers >= 0) {
    // The letter takes the numbers' place; they and every later mark move
    // one segment inward, the threshold bars stay.
    m.letter = m.numbers;
    auto inward = [](int& o) {
      if (o >= 0) o++;
    };
    inward(m.numbers);
    inward(m.fixed);
    inward(m.tdz3);
    for (int k = 0; k < 2; k++) {
      inward(m.tdz2[k]);
      inward(m.tdz1[k]);
    }
  }
  return m;
}

// Whether segment k is the mark at offset o of the near end (first marked
// segment t0) or of the far end (its twin n - t1 - 1 - o).
inline int end_of(int k, int o, int t0, int far0)
{
  if (o < 0) return 0;
  if (k == t0 + o) return 1;
  if (k == far0 - o) return 2;
  return 0;
}

inline void local_of(float lat, float lon, float el, float* xyz)
{
  xyz_with_latlonel(&xyz[0], &xyz[1], &xyz[2], lat, lon, el);
}

}  // namespace

// ---------------------------------------------------------------------------
// Runway outline
// ---------------------------------------------------------------------------

void plot_build_rwy(int apt, int /*rwy*/, float* lat, float* lon, float* third, int flag)
{
  // Every caller keeps the cursor on the record it asks for.
  const int r = rwy_wrl;
  float c[3];
  const float el = (apt >= 0 && apt < APT_WRL_CAP) ? apt_h[apt] : 0.0f;
  if (r < 0 || r >= RWY_WRL_CAP) {
    for (int k = 0; k < 4; k++) {
      lat[k] = lon[k] = 0;
      if (third) third[k] = el;
    }
    return;
  }
  local_of(rwy_lat[r], rwy_lon[r], el, c);
  const float psi = (rwy_hdng[r] + z_north_os(rwy_lat[r], rwy_lon[r])) * con.degtorad;
  const float sp = sinf(psi), cp = cosf(psi);
  double bs, be;
  split_feet(rwy_blast[r], &bs, &be);
  const float w = rwy_width[r] * 0.5f;
  const float Ls = rwy_len[r] * 0.5f + (float)bs * con.fttomtrs;
  const float Le = rwy_len[r] * 0.5f + (float)be * con.fttomtrs;
  // (across, along): along points back from the heading, toward the start.
  const float corner[4][2] = {{-w, Ls}, {w, Ls}, {-w, -Le}, {w, -Le}};
  for (int k = 0; k < 4; k++) {
    const float across = corner[k][0], along = corner[k][1];
    const double x = c[0] + across * cp - along * sp;
    const double z = c[2] + along * cp + across * sp;
    float e;
    latlonel_with_xyz(&lat[k], &lon[k], &e, x, c[1], z);
    if (third) third[k] = e;
  }
  // The moving map's quad is drawn by its own copy of this outline.
  (void)flag;
}

// ---------------------------------------------------------------------------
// Runway strips
// ---------------------------------------------------------------------------

void set_up_runway_geo(int apt, int rwy, int geo, int* count)
{
  if (rwy < 0 || rwy >= RWY_WRL_CAP || geo < 0 || geo >= GEO_RUNWAYS || apt < 0 || apt >= APT_WRL_CAP)
    return;
  rwy_wrl = rwy;
  const float el = apt_h[apt];
  const float L = rwy_len[rwy], W = rwy_width[rwy];
  const bool taxiway = rwy_numstr[rwy][0] == 'x';
  int surface, gs[2], lights[2], approach[2];
  code_to_lgts(&surface, gs, lights, approach, rwy_code[rwy]);
  const int c = (surface == 113 || surface == 109) ? 1 : 0;

  // 1. Windsocks, a little to the right of the centre line and short of
  // each end, laid on the sphere at the airport's elevation.
  float centre[3];
  local_of(rwy_lat[rwy], rwy_lon[rwy], el, centre);
  {
    const float psi = (rwy_hdng[rwy] + z_north_os(rwy_lat[rwy], rwy_lon[rwy])) * con.degtorad;
    const float ax = sinf(psi), az = -cosf(psi);   // ahead
    const float rx = cosf(psi), rz = sinf(psi);    // right
    float s = 0.75f * W;
    s = s < 20 ? 20 : (s > 999 ? 999 : s);
    const float ahead[2] = {0.5f * L - 2 * s, -(0.5f * L - 2 * s)};
    for (int k = 0; k < 2; k++) {
      const double x = centre[0] + s * rx + ahead[k] * ax;
      const double z = centre[2] + s * rz + ahead[k] * az;
      float la, lo, e;
      latlonel_with_xyz(&la, &lo, &e, x, centre[1], z);
      local_of(la, lo, el, geo_wsock[geo][k]);
    }
  }

  // 2. The outline: start corners (left, right), far corners.
  float lat[4], lon[4], third[4];
  plot_build_rwy(apt, rwy, lat, lon, third, 0);

  // 3. Lengths of the blast pads and displaced thresholds, metres.
  double b0, b1, d0, d1;
  split_feet(rwy_blast[rwy], &b0, &b1);
  split_feet(rwy_disp[rwy], &d0, &d1);
  const double ft = con.fttomtrs;
  b0 *= ft;
  b1 *= ft;
  d0 *= ft;
  d1 *= ft;
  const double T = b0 + L + b1;

  // 4. Segments of about one width each.
  int n = (W > 0 && T > 0) ? round_half_away(T / W) : 0;
  if (n < 0) n = 0;
  auto share = [&](double len) { return T > 0 ? round_half_away(n * len / T) : 0; };
  int nb0 = share(b0), nb1 = share(b1);
  if (b0 > 0 && nb0 == 0) nb0 = 1;
  if (b1 > 0 && nb1 == 0) nb1 = 1;
  int t0 = share(b0 + d0), t1 = share(b1 + d1);
  if (d0 > 0 && t0 == nb0) t0 = nb0 + 1;
  if (d1 > 0 && t1 == nb1) t1 = nb1 + 1;

  // 5. Marking class.
  int cls = 2;
  if (!taxiway) {
    if (L > 1500) cls = 3;
    if (L > 2500) cls = 4;
  }
  if (surface >= 114 && surface <= 116) cls = 1;
  if (surface >= 117 && surface <= 120) {
    cls = 0;
    n = 1;
  }
  if (surface == 121) cls = 1;

  // 6. Marked segments of both ends.
  const char letter = rwy_numstr[rwy][2];
  const bool lettered = letter != 'x' && letter != 0;
  const marks m = taxiway ? marks() : marks_of_class(cls, lettered);
  const int far0 = n - t1 - 1;
  const int number = runway_number(rwy_numstr[rwy]);
  int reciprocal = (number + 18) % 36;
  if (reciprocal == 0) reciprocal = 36;

  // 7. The entries.
  geo_lo_run[geo] = *count + 1;
  for (int k = 0; k <= n; k++) {
    ++*count;
    if (*count < 0 || *count >= GEO_RUN_POLYS) {
      MACIBM_alert(0, "Too many runway polygons in region!", "", "", "", 16);
      --*count;
      geo_hi_run[geo] = *count;
      return;
    }
    const int at = *count;
    const float f = n > 0 ? (float)k / (float)n : 0.5f;
    for (int e = 0; e < 2; e++) {
      const float la = lat[e] + f * (lat[e + 2] - lat[e]);
      const float lo = lon[e] + f * (lon[e + 2] - lon[e]);
      local_of(la, lo, el, geo_runxyz[at][e]);
    }

    int base;
    if (surface == 112) base = RWYTEX_PLAIN;
    else if (surface == 113) base = RWYTEX_PLAIN + 1;
    else if (surface >= 114 && surface <= 116)
      base = (k == 0 || k == n - 1) ? RWYTEX_STRIP_END + (surface - 114) : surface;
    else base = surface;

    int tex = base;
    if (!taxiway && cls >= 2) {
      int end;
      if ((end = end_of(k, m.numbers, t0, far0)))
        tex = (end == 1) ? number_code(number, c, false) : number_code(reciprocal, c, true);
      else if (k < nb0 || k >= n - nb1)
        tex = RWYTEX_BLAST + c;
      else if (k < t0 || k >= n - t1)
        tex = RWYTEX_ARROW_MID + c;
      else if (end_of(k, m.bars, t0, far0))
        tex = (cls == 4 && W > 50 ? RWYTEX_BARS_WIDE : RWYTEX_BARS_NARROW) + c;
      else if ((end = end_of(k, m.letter, t0, far0))) {
        char l = letter;
        if (end == 2) l = (l == 'L') ? 'R' : (l == 'R') ? 'L' : l;
        tex = (l == 'L' ? RWYTEX_LETTER_L : l == 'R' ? RWYTEX_LETTER_R : RWYTEX_LETTER_C) + c;
      } else if (end_of(k, m.fixed, t0, far0))
        tex = RWYTEX_FIXED + c;
      else if (end_of(k, m.tdz3, t0, far0))
        tex = RWYTEX_TDZ3 + c;
      else if (end_of(k, m.tdz2[0], t0, far0) || end_of(k, m.tdz2[1], t0, far0))
        tex = RWYTEX_TDZ2 + c;
      else if (end_of(k, m.tdz1[0], t0, far0) || end_of(k, m.tdz1[1], t0, far0))
        tex = RWYTEX_TDZ1 + c;
      else
        tex = RWYTEX_CENTRE + c;
    }
    geo_runtex[at] = tex;
  }

  // 8.
  geo_hi_run[geo] = *count;

  // 9. The arrows' ends: the outermost arrow and one after a blast pad
  // lead, the arrow next to the markings is the last one.
  const int lo = geo_lo_run[geo], mid = n / 2;
  const int MID = RWYTEX_ARROW_MID + c, LAST = RWYTEX_ARROW_LAST + c, LEAD = RWYTEX_ARROW_LEAD + c;
  const int BLAST = RWYTEX_BLAST + c;
  for (int k = 0; k <= n; k++) {
    int& t = geo_runtex[lo + k];
    if (t != MID) continue;
    const int before = k > 0 ? geo_runtex[lo + k - 1] : -1;
    const int after = k < n ? geo_runtex[lo + k + 1] : -1;
    if (k == 0 || k == n) t = LEAD;
    if (k > 0 && k < mid && before == BLAST) t = LEAD;
    if (k > mid && k < n && after == BLAST) t = LEAD;
    if (k < mid && after != MID && after != LAST) t = LAST;
    if (k > mid && before != MID && before != LAST) t = LAST;
  }
}

// ---------------------------------------------------------------------------
// Runway test
// ---------------------------------------------------------------------------

int in_runway(int apt, int except_geo, int taxiways, float x, float z)
{
  if (apt < 0 || apt >= APT_WRL_CAP) return 0;
  const int last = apt_hi_ind[apt] < RWY_WRL_CAP ? apt_hi_ind[apt] : RWY_WRL_CAP - 1;
  for (int r = apt_lo_ind[apt] < 0 ? 0 : apt_lo_ind[apt]; r <= last; r++) {
    const int g = rwy_geo_ind[r];
    if (g == except_geo || g < 0 || g >= GEO_RUNWAYS) continue;
    if (!taxiways && rwy_numstr[r][0] == 'x') continue;
    const int a = geo_lo_run[g], b = geo_hi_run[g];
    if (a < 0 || b >= GEO_RUN_POLYS || b < a) continue;
    const float *p0 = geo_runxyz[a][0], *p1 = geo_runxyz[a][1];
    const float *q0 = geo_runxyz[b][0], *q1 = geo_runxyz[b][1];
    constexpr float slack = 5;
    if (terrain_edge_holds(q0, q1, x, z, slack) && terrain_edge_holds(q1, p1, x, z, slack) &&
        terrain_edge_holds(p1, p0, x, z, slack) && terrain_edge_holds(p0, q0, x, z, slack))
      return 1;
  }
  return 0;
}
