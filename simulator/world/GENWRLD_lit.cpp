// GENWRLD_lit.cpp -- the region's runway lights: every runway record of an
// airport in the region, once its strip is built, gets the lights its
// lighting classes ask for at each end, laid on the sphere in the region's
// light table.
//
// The frame of one record: the strip's first cross-section is the start end
// (end 0, the end of the runway's own number), its last one the far end
// (end 1).  The runway ends are the strip ends moved inward by the blast
// pads, so they lie the record's length L apart; the thresholds lie a
// further displaced threshold inward.  Lights along the runway run from
// runway end to runway end over that length L; offsets along and across use
// the record's heading, corrected for the meridian as the strip is.
#include <cmath>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_BIG_FUN_world.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace {

struct vec {
  double x, z;   // m, local
};
inline vec operator+(vec a, vec b) { return {a.x + b.x, a.z + b.z}; }
inline vec operator-(vec a, vec b) { return {a.x - b.x, a.z - b.z}; }
inline vec operator*(double k, vec a) { return {k * a.x, k * a.z}; }
inline vec lerp(vec a, vec b, double f) { return a + f * (b - a); }

// Intervals of length s over len, to the nearest whole number, never fewer
// than 3 nor more than 100.
int intervals(double len, double s)
{
  double v = len / s;
  if (!(v > 0)) v = 0;    // no length, or not a number
  if (v > 1000) v = 1000;
  return intlim(intround((float)v), 3, 100);
}

// Searching for a clear spot for the beacon gives up after this many 45 m
// steps (45 km), so that no data can keep it walking forever.
constexpr int BEACON_STEPS = 1000;

// Touchdown-zone rows, fractions of the width to the right of the centre
// line seen from the landing end; each row runs from 510 m down to 10 m past
// the threshold.
constexpr double TDZ_ROWS[6] = {-0.24, -0.20, -0.16, 0.16, 0.20, 0.24};
constexpr int TDZ_FIRST = 510, TDZ_LAST = 10, TDZ_STEP = 20;

void add(int* count, vec p, float dy, int code, int apt, int geo, int facing, int off_pavement)
{
  as_light_xyz(count, (float)p.x, dy, (float)p.z, code, apt, geo, facing, off_pavement);
}

}  // namespace

// ---------------------------------------------------------------------------
// One light
// ---------------------------------------------------------------------------

void as_light_xyz(int* count, float x, float dy, float z, int code, int apt, int geo, int facing,
                  int off_pavement)
{
  if (off_pavement && in_runway(apt, geo, 1, x, z)) return;
  ++*count;
  if (*count < 0 || *count >= GEO_RUN_LIGHTS) {
    MACIBM_alert(0, "Too many runway lights in region!", "", "", "", 16);
    --*count;
    return;
  }
  const double el = (apt >= 0 && apt < APT_WRL_CAP) ? apt_h[apt] : 0.0;
  // The plane point is taken at the runway's own height so that the round
  // trip through latitude and longitude puts the light on the sphere.
  double y0 = el;
  if (geo >= 0 && geo < GEO_RUNWAYS && geo_lo_run[geo] >= 0 && geo_lo_run[geo] < GEO_RUN_POLYS)
    y0 = geo_runxyz[geo_lo_run[geo]][0][1];
  double lat, lon, e, X, Y, Z;
  latlonel_with_xyz_d(&lat, &lon, &e, x, y0 + dy, z);
  xyz_with_latlonel_d(&X, &Y, &Z, lat, lon, el + dy);
  const int at = *count;
  geo_litxyz[at][0] = (float)X;
  geo_litxyz[at][1] = (float)Y;
  geo_litxyz[at][2] = (float)Z;
  geo_litcol[at] = code + (facing == 0 ? LIT_FACING_END0 : facing == 1 ? LIT_FACING_END1 : 0);
}

// ---------------------------------------------------------------------------
// A runway record's lights
// ---------------------------------------------------------------------------

void set_up_runway_lit(int apt, int rwy, int geo, int* count)
{
  if (rwy < 0 || rwy >= RWY_WRL_CAP || geo < 0 || geo >= GEO_RUNWAYS || apt < 0 || apt >= APT_WRL_CAP)
    return;
  geo_lo_lit[geo] = *count + 1;
  const int first = geo_lo_run[geo], last = geo_hi_run[geo];
  if (first < 0 || last >= GEO_RUN_POLYS || last < first) {   // no strip was built
    geo_hi_lit[geo] = *count;
    return;
  }

  // Lengths, classes and spacing.
  double L = rwy_len[rwy], W = rwy_width[rwy];
  if (!(L > 0) || !std::isfinite(L)) L = 0;
  if (!(W > 0) || !std::isfinite(W)) W = 0;
  const bool taxiway = rwy_numstr[rwy][0] == 'x';
  int surface, gs[2], lights[2], approach[2];
  code_to_lgts(&surface, gs, lights, approach, rwy_code[rwy]);
  int bft[2], dft[2];
  split_feet_pair(rwy_blast[rwy], &bft[0], &bft[1]);
  split_feet_pair(rwy_disp[rwy], &dft[0], &dft[1]);
  const double B[2] = {bft[0] * con.fttomtrs, bft[1] * con.fttomtrs};
  const double D[2] = {dft[0] * con.fttomtrs, dft[1] * con.fttomtrs};
  const double T = L;   // runway end to runway end: the pads lie outside, the
                        // displaced thresholds inside
  const double s = (T < 100 && !taxiway) ? 3 : 30;
  const int nL = intervals(T, s), nW = intervals(W, s);

  // The frame: strip corners (side 0 left, side 1 right, looking along
  // the heading), runway ends, thresholds.
  const float* p0 = geo_runxyz[first][0];
  const float* p1 = geo_runxyz[first][1];
  const float* q0 = geo_runxyz[last][0];
  const float* q1 = geo_runxyz[last][1];
  const vec strip[2][2] = {{{p0[0], p0[2]}, {p1[0], p1[2]}}, {{q0[0], q0[2]}, {q1[0], q1[2]}}};
  const double psi = (rwy_hdng[rwy] + z_north_os(rwy_lat[rwy], rwy_lon[rwy])) * con.degtorad;
  const vec ahead{sin(psi), -cos(psi)}, right{cos(psi), sin(psi)};
  const vec inward[2] = {ahead, -1.0 * ahead};
  const vec left[2] = {-1.0 * right, right};   // of a pilot landing at each end
  vec end_side[2][2], end_c[2], thr[2];
  for (int e = 0; e < 2; e++) {
    for (int sd = 0; sd < 2; sd++) end_side[e][sd] = strip[e][sd] + B[e] * inward[e];
    end_c[e] = 0.5 * (end_side[e][0] + end_side[e][1]);
    thr[e] = end_c[e] + D[e] * inward[e];
  }

  // The airport's beacon, beside its first record, walked ahead until
  // it stands clear of every other pavement.
  if (rwy == apt_lo_ind[apt]) {
    vec b = 0.5 * (end_c[0] + end_c[1]) + 4 * W * (-1.0 * right);
    for (int k = 0; k < BEACON_STEPS && in_runway(apt, geo, 1, (float)b.x, (float)b.z); k++)
      b = b + 45.0 * ahead;
    add(count, b, 0, LIT_BEACON, apt, geo, 2, 0);
  }

  // Pavement outline of a taxiway-lit record: the whole strip, pads
  // included, corner to corner.
  if (lights[0] == 5 || lights[1] == 5) {
    for (int sd = 0; sd < 2; sd++)
      for (int i = 0; i <= nL; i++)
        add(count, lerp(strip[0][sd], strip[1][sd], (double)i / nL), 1, LIT_OUTLINE, apt, geo, 2, 1);
    for (int e = 0; e < 2; e++)
      for (int j = 0; j <= nW; j++)
        add(count, lerp(strip[e][0], strip[e][1], (double)j / nW), 1, LIT_OUTLINE, apt, geo, 2, 1);
  }

  // Each end's lights, for numbered records.
  for (int e = 0; e < 2 && !taxiway; e++) {
    const int o = 1 - e, B_e = lights[e], C_e = approach[e], A_e = gs[e];
    const vec in = inward[e], lf = left[e];

    // Edge lights along both sides, the far 600 m (the far half of a
    // short runway) in the caution colour.
    if (B_e >= 1) {
      const int k = T < 1200 ? nL / 2 : (int)(nL * (T - 600) / T);
      const int sides[2] = {e, o};   // left, then right, of the landing pilot
      for (int sd : sides)
        for (int i = 0; i <= nL; i++)
          add(count, lerp(end_side[e][sd], end_side[o][sd], (double)i / nL), 1,
              i > k ? LIT_EDGE_CAUTION : LIT_EDGE, apt, geo, e, 1);
    }

    // Centre line: alternate lights turn to caution in the last 1000 m (at
    // most the far half), all of them in the last 500 m (the far quarter).
    if (B_e == 3 || B_e == 4) {
      const int half = T > 0 ? (int)(nL * (T - 1000) / T) : 0;
      const int all = T > 0 ? (int)(nL * (T - 500) / T) : 0;
      const int k1 = half > nL / 2 ? half : nL / 2;
      const int k2 = all > (int)(nL * 0.75) ? all : (int)(nL * 0.75);
      for (int i = 1; i < nL; i++) {
        const bool caution = i > k2 || (i > k1 && i % 2 == 0);
        add(count, lerp(end_c[e], end_c[o], (double)i / nL), 1,
            caution ? LIT_CENTRE_CAUTION : LIT_CENTRE, apt, geo, e, 0);
      }
    }

    // Threshold bar short of this end's threshold, end bar beyond the far
    // one: 16 places W / 11 apart reaching 2 W / 11 past each edge, the
    // inner eight only with an approach system.  The bar's outermost places
    // carry the end identifier flashers.
    if ((B_e >= 2 && B_e <= 4) || (C_e >= 1 && C_e <= 4)) {
      const bool full = C_e >= 1 && C_e <= 4;
      const vec base[2] = {thr[e] - 6.0 * in, thr[o] + 2.0 * in};
      const int code[2] = {LIT_THRESHOLD, LIT_END};
      for (int bar = 0; bar < 2; bar++)
        for (int j = 0; j < 16; j++) {
          if (!full && j >= 4 && j <= 11) continue;
          const vec p = base[bar] + (W / 2 + 2 * W / 11 - j * W / 11) * lf;
          add(count, p, 1, code[bar], apt, geo, e, 0);
          if (bar == 0 && (j == 0 || j == 15)) add(count, p, 1, LIT_FLASHER, apt, geo, e, 1);
        }
    }

    // Touchdown zone: six rows of 26 bars' lights past the threshold.
    if (B_e == 4)
      for (double row : TDZ_ROWS)
        for (int d = TDZ_FIRST; d >= TDZ_LAST; d -= TDZ_STEP)
          add(count, thr[e] + (double)d * in - row * W * lf, 0.5f, LIT_CENTRE, apt, geo, e, 0);

    // Approach lights out from the runway end, kept off other pavement.
    if (C_e >= 1 && C_e <= 4) {
      const int reach = C_e >= 3 ? 1025 : 525;
      for (double side : {2.5, -2.5})
        for (int d = 25; d <= reach; d += 25)
          add(count, end_c[e] - (double)d * in + side * lf, 2, LIT_APPROACH, apt, geo, e, 1);
      for (double side : {7.5, 12.5, 17.5, 22.5, -7.5, -12.5, -17.5, -22.5})
        add(count, end_c[e] - 325.0 * in + side * lf, 2, LIT_APPROACH, apt, geo, e, 1);
      if (C_e == 4)
        for (double side : {12.5, 17.5, -12.5, -17.5})
          for (int d = 25; d <= 300; d += 25)
            add(count, end_c[e] - (double)d * in + side * lf, 2, LIT_END, apt, geo, e, 1);
    }

    // The rabbit at the outer end of the approach.
    if (C_e >= 2 && C_e <= 5)
      add(count, end_c[e] - (C_e == 5 ? 525.0 : 1025.0) * in, 2, LIT_RABBIT, apt, geo, e, 0);

    // Slope indicators on the left, measured from the threshold and from
    // the left pavement edge.
    const vec edge = thr[e] + (W / 2) * lf;
    if (A_e == 1) {
      const struct {
        double along;
        int code;
      } bars[2] = {{100, LIT_VASI_NEAR}, {250, LIT_VASI_FAR}};
      for (const auto& vb : bars)
        for (double out : {18.0, 20.0})
          add(count, edge + vb.along * in + out * lf, 2, vb.code, apt, geo, e, 1);
    } else if (A_e == 2) {
      const double out[4] = {34, 26, 18, 10};
      for (int b = 0; b < 4; b++)
        add(count, edge + 200.0 * in + out[b] * lf, 2, LIT_PAPI + b, apt, geo, e, 1);
    } else if (A_e == 3) {
      const double out[6] = {240, 200, 160, 120, 80, 40};
      const int code[6] = {LIT_FLASHER, LIT_PAPI20, LIT_PAPI20 + 1, LIT_PAPI20 + 2, LIT_PAPI20 + 3,
                           LIT_FLASHER};
      for (int b = 0; b < 6; b++)
        add(count, edge + 200.0 * in + out[b] * lf, 2, code[b], apt, geo, e, 1);
    }
  }

  // The last light of the record.
  geo_hi_lit[geo] = *count;

  // A windsock on any of the airport's pavement is put out of sight.
  for (int k = 0; k < 2; k++)
    if (in_runway(apt, -1, 1, geo_wsock[geo][k][0], geo_wsock[geo][k][2])) geo_wsock[geo][k][1] = -9999;
}
