// KL_DRPLANE.cpp -- the aircraft's three-dimensional model, its moving parts
// and its drawing.
#include "KL_DRPLANE.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KL_BIG_FUN.h"
#include "KL_BITMAP.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"

// ===========================================================================
// The aircraft model: lofting, bodies, normals, paint coordinates, textures,
// extents and the shadow image.  Built when an aircraft or its stores load;
// the drawing only reads the arrays, so everything here may use sin, cos
// and square roots freely.
// ===========================================================================


namespace {

inline float rad(float deg) { return deg * con.degtorad; }

// A part is built only while it is shown: designed in and not hidden by a
// failure (the drawing asks the same question).
inline bool shown(int p, int i) { return have_this_part(p, i) != 0; }

inline bool wing_kind(int i) { return i < ACF_WING_PARTS; }
inline bool fairing_kind(int i) { return i >= MDL_FIRST_FAIRING && i < ACF_FIRST_GEAR; }
inline bool body_kind(int i) { return i >= ACF_FIRST_BODY && i < MDL_FIRST_FAIRING; }

inline int elements(int p, int i) { return std::clamp((int)pln[p].els[i], 0, (int)ACF_ELEMS); }

void part_shape(int p, int i, int* S, int* K)
{
  if (wing_kind(i)) {
    *S = 2 * elements(p, i);
    *K = MDL_WING_POINTS;
  } else if (fairing_kind(i)) {
    *S = MDL_FAIR_STATIONS;
    *K = MDL_FAIR_POINTS;
  } else if (body_kind(i)) {
    *S = MDL_BODY_STATIONS;
    *K = MDL_BODY_POINTS;
  } else {
    *S = *K = 0;
  }
}

// The wing-type outline: thickness fraction and chord fraction aft of the
// quarter chord.  Points 5 and 8 sit at the control-surface hinge and are
// set per element.
constexpr float outline_c[MDL_WING_POINTS] = {0, 0.2f, 0.4f, 0.5f, 0.5f, 0, 0,
                                              0, 0, -0.5f, -0.5f, -0.4f, -0.2f, 0};
constexpr float outline_d[MDL_WING_POINTS] = {-0.25f, -0.22f, -0.15f, 0, 0.2f, 0.5f, 0.75f,
                                              0.75f, 0.5f, 0.2f, 0, -0.15f, -0.22f, -0.25f};

void section_point(int p, int i, int j, int k, float* c, float* d)
{
  *c = outline_c[k];
  *d = outline_d[k];
  if (k != 5 && k != 8) return;
  const acft_struct& a = pln[p];
  float hinge = 0.5f;
  // In this order, so the last control the element carries sets the hinge.
  if (a.ail1[i][j]) hinge = 0.75f - a.ail1_crat;
  if (a.ail2[i][j]) hinge = 0.75f - a.ail2_crat;
  if (a.elev[i][j]) hinge = 0.75f - a.elev_crat;
  if (a.rudd[i][j]) hinge = 0.75f - a.rudd_crat;
  if (a.flap[i][j]) hinge = 0.75f - a.flap_crat;
  const float m = (k == 5) ? 0.5f : -0.5f;
  *d = hinge;
  *c = m - m * (hinge - 0.2f) / 0.55f;   // straight from +-0.5 at d 0.2 to 0 at the trailing edge
}

// Inner and outer edge values of element j of a per-element table.
void edge_values(const float* v, int j, int E, float* inner, float* outer)
{
  if (E <= 1) {
    *inner = *outer = v[0];
    return;
  }
  *inner = (j == 0) ? v[0] - 0.5f * (v[1] - v[0]) : 0.5f * (v[j - 1] + v[j]);
  *outer = (j == E - 1) ? v[j] + 0.5f * (v[j] - v[j - 1]) : 0.5f * (v[j] + v[j + 1]);
}

void loft_part(int p, int i)
{
  const acft_struct& a = pln[p];
  const int E = elements(p, i);
  const bool prop = i < ACF_ENGINES;
  const float side = lat_sign(p, i);
  const float tr = afl[p].t_rat[i][0][0], tt = afl[p].t_rat[i][1][0];
  const float phi = rad(side * a.dihed1[i]);
  for (int j = 0; j < E; j++) {
    float inc[2], swe[2] = {0, 0};
    edge_values(a.anginc[i], j, E, &inc[0], &inc[1]);
    if (prop) {
      inc[0] *= a.prop_dir[i];
      inc[1] *= a.prop_dir[i];
      edge_values(a.bladesweep[i], j, E, &swe[0], &swe[1]);
    }
    for (int e = 0; e < 2; e++) {
      const int q = j + e;
      const float f = (float)q / (float)E;
      const float chord = a.Croot[i] + (a.Ctip[i] - a.Croot[i]) * f;
      const float thick = a.Croot[i] * tr + (a.Ctip[i] * tt - a.Croot[i] * tr) * f;
      float lat, vert, lon;
      plane_span_point(p, i, q, &lat, &vert, &lon);
      const float th = rad(inc[e]), sg = rad(swe[e]);
      for (int k = 0; k < MDL_WING_POINTS; k++) {
        float c, d;
        section_point(p, i, j, k, &c, &d);
        const float ch = d * chord, tk = c * thick;
        const float up = tk * cosf(th) - ch * sinf(th);
        const float aft = tk * sinf(th) + ch * cosf(th);
        float* P = a_xyz[p][i][2 * j + e][k];
        P[0] = lat - aft * sinf(sg) - up * sinf(phi);
        P[1] = vert + up * cosf(phi);
        P[2] = lon + aft * cosf(sg);
      }
    }
    // Hinge points halfway through the thickness; a slotted or split flap
    // turns about a point below the wing.
    const bool low_hinge = a.flap[i][j] && a.flap_type != 0 && a.flap_type != 5;
    for (int e = 0; e < 2; e++) {
      const int s = 2 * j + e;
      const float* P5 = a_xyz[p][i][s][5];
      const float* P8 = a_xyz[p][i][s][8];
      for (int x = 0; x < 3; x++) {
        co_xyz[p][i][s][x] = 0.5f * (P5[x] + P8[x]);
        if (low_hinge) co_xyz[p][i][s][x] -= 2.0f * (P5[x] - P8[x]);
      }
    }
    const float scale = (a.semilen_SEG[i] != 0) ? (float)E / a.semilen_SEG[i] : 0.0f;
    for (int x = 0; x < 3; x++)
      ca_xyz[p][i][2 * j][x] = (co_xyz[p][i][2 * j + 1][x] - co_xyz[p][i][2 * j][x]) * scale;
  }
}

void copy_body_shape(int p, int i)
{
  int S, K;
  part_shape(p, i, &S, &K);
  const acft_struct& a = pln[p];
  for (int s = 0; s < S; s++)
    for (int k = 0; k < K; k++) {
      a_xyz[p][i][s][k][0] = a.body_X[i][s][k];
      a_xyz[p][i][s][k][1] = a.body_Y[i][s][k];
      a_xyz[p][i][s][k][2] = a.body_Z[i][s][k];
    }
}

void store_normal(const float L[3], const float C[3], float* out)
{
  const float N[3] = {L[1] * C[2] - C[1] * L[2], C[0] * L[2] - L[0] * C[2], L[0] * C[1] - C[0] * L[1]};
  const float len = sqrtf(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
  if (len == 0.0f) {
    out[0] = 0;
    out[1] = 1;
    out[2] = 0;
    return;
  }
  for (int x = 0; x < 3; x++) out[x] = N[x] / len;
}

void part_normals(int p, int i)
{
  int S, K;
  part_shape(p, i, &S, &K);
  if (S == 0) return;
  const int h = K / 2;
  const bool wing = wing_kind(i);
  const float sign = (i < ACF_ENGINES) ? -1.0f : wing ? -lat_sign(p, i) : 1.0f;
  const auto& A = a_xyz[p][i];
  for (int s = 0; s < S; s++) {
    const int t = std::max(s - 1, 0), u = std::min(s + 1, S - 1);
    int v = t, w = u;
    if (!wing) {
      v = std::clamp(v, 1, S - 2);
      w = std::clamp(w, 1, S - 2);
    }
    for (int k = 0; k < K; k++) {
      int f = std::max(k - 1, 0), g = std::min(k + 1, K - 1);
      if (wing) {
        f = k;
        g = std::min(k + 1, K - 1);
        if (k == h - 1) { f = h - 2; g = h - 1; }
        if (k == K - 1) { f = K - 2; g = K - 1; }
      } else {
        // Step over the duplicated seam points so the ring closes.
        if (k == h - 1) g++;
        if (k == h) f--;
        if (k == 0) f = K - 2;
        if (k == K - 1) g = 1;
      }
      const float L[3] = {A[w][f][0] - A[v][f][0], A[w][f][1] - A[v][f][1], A[u][f][2] - A[t][f][2]};
      const float C[3] = {sign * (A[v][g][0] - A[v][f][0]), sign * (A[v][g][1] - A[v][f][1]),
                          sign * (A[t][g][2] - A[t][f][2])};
      store_normal(L, C, n_xyz[p][i][s][k]);
    }
  }
}

void weapon_normals(int p, int w)
{
  const int i = w + MDL_FIRST_WPN_PART;
  const acft_struct& a = pln[p];
  auto B = [&](int s, int k, int x) {
    return x == 0 ? a.body_X[i][s][k] : x == 1 ? a.body_Y[i][s][k] : a.body_Z[i][s][k];
  };
  for (int s = 0; s < MDL_BODY_STATIONS; s++) {
    const int o = std::max(s - 1, 0), t = std::min(s + 1, MDL_BODY_STATIONS - 1);
    const int u = std::clamp(s - 1, 1, MDL_BODY_STATIONS - 2);
    const int v = std::clamp(s + 1, 1, MDL_BODY_STATIONS - 2);
    for (int k = 0; k < MDL_BODY_POINTS; k++) {
      int e = std::max(k - 1, 0), g = std::min(k + 1, MDL_BODY_POINTS - 1);
      if (k == 8) g++;
      if (k == 9) e--;
      if (k == 0) e = 16;
      if (k == 17) g = 1;
      const float L[3] = {B(v, e, 0) - B(u, e, 0), B(v, e, 1) - B(u, e, 1), B(t, e, 2) - B(o, e, 2)};
      const float C[3] = {B(u, g, 0) - B(u, e, 0), B(u, g, 1) - B(u, e, 1), B(o, g, 2) - B(o, e, 2)};
      store_normal(L, C, wpn_n_xyz[p][i][s][k]);
    }
  }
}

// Paint coordinates of a wing-type part: chordwise by the point's own
// longitudinal position between the foremost leading edge and the aftmost
// trailing edge, spanwise by the section's station.
void wing_paint(int p, int i)
{
  const acft_struct& a = pln[p];
  const int E = elements(p, i);
  const float* R = paint_layout[i];
  const float s0 = R[0] / 1024, s1 = R[1] / 1024, t0 = R[2] / 1024, t1 = R[3] / 1024;
  float lat, vert, root, tip;
  plane_span_point(p, i, 0, &lat, &vert, &root);
  plane_span_point(p, i, E, &lat, &vert, &tip);
  const float front = std::min(root - 0.25f * a.Croot[i], tip - 0.25f * a.Ctip[i]);
  const float back = std::max(root + 0.75f * a.Croot[i], tip + 0.75f * a.Ctip[i]);
  for (int r = 0; r < 2 * E; r++) {
    const int q = (r + 1) / 2;
    const float t = (a.semilen_SEG[i] == 0) ? 0.5f * (t0 + t1) : t0 + (t1 - t0) * (float)q / (float)E;
    for (int k = 0; k < MDL_WING_POINTS; k++) {
      const float z = a_xyz[p][i][r][k][2];
      float s = (back == front) ? 0.5f * (s0 + s1) : s0 + (s1 - s0) * (z - front) / (back - front);
      if ((i == 18 || i == 19) && k >= 7) s += 0.24609375f;   // the fin's second face
      st[p][i][r][k][0] = s;
      st[p][i][r][k][1] = t;
    }
  }
}

// Girth and lengthwise fractions of a body-like shape (S stations of K
// points, first half 0..K/2-1 from the top down, second half mirrored).
// along_spine: lengthwise by the distance along point 0 of the stations.
void body_fractions(const float (*X)[ACF_STATION_PTS], const float (*Y)[ACF_STATION_PTS],
                    const float (*Z)[ACF_STATION_PTS], int S, int K, bool along_spine,
                    float girth[MDL_SECTIONS][MDL_POINTS], float length[MDL_SECTIONS][MDL_POINTS])
{
  const int h = K / 2;
  double sum = 0;
  for (int s = 0; s < S; s++)
    for (int k = 0; k < K; k++) sum += Y[s][k];
  const float mean = (float)(sum / (S * K));

  float gmin = 1e30f, gmax = -1e30f, zmin = 1e30f, zmax = -1e30f;
  for (int s = 0; s < S; s++) {
    auto seg = [&](int m) {   // segment m -> m + 1 in the cross-section plane
      const float dx = X[s][m + 1] - X[s][m], dy = Y[s][m + 1] - Y[s][m];
      return sqrtf(dx * dx + dy * dy);
    };
    for (int k = 0; k < h; k++) {
      float g = 0;
      if (Y[s][k] > mean) {
        for (int m = k; m < h; m++) {
          const float y0 = Y[s][m], y1 = Y[s][m + 1];
          const float hi = std::max(y0, y1), lo = std::min(y0, y1);
          if (y0 > mean && y1 > mean) g += seg(m);
          else if (hi != lo && hi >= mean && lo <= mean) g += seg(m) * (hi - mean) / (hi - lo);
        }
      } else {
        for (int m = 0; m < k; m++) {
          const float y0 = Y[s][m], y1 = Y[s][m + 1];
          const float hi = std::max(y0, y1), lo = std::min(y0, y1);
          if (y0 < mean && y1 < mean) g -= seg(m);
          else if (hi != lo && hi >= mean && lo <= mean) g -= seg(m) * (mean - lo) / (hi - lo);
        }
      }
      // A half that never crosses the mean height reaches it straight.
      if (Y[s][h] >= mean) g += Y[s][h] - mean;
      if (Y[s][0] <= mean) g += Y[s][0] - mean;
      girth[s][k] = g;
      gmin = std::min(gmin, g);
      gmax = std::max(gmax, g);
      zmin = std::min(zmin, Z[s][k]);
      zmax = std::max(zmax, Z[s][k]);
    }
  }
  for (int s = 0; s < S; s++) {
    for (int k = 0; k < h; k++) girth[s][k] = (gmax > gmin) ? (girth[s][k] - gmin) / (gmax - gmin) : 0.5f;
    for (int k = h; k < K; k++) girth[s][k] = girth[s][K - 1 - k];
  }
  if (along_spine) {
    float run[MDL_SECTIONS] = {0};
    for (int s = 1; s < S; s++) {
      const float dy = Y[s][0] - Y[s - 1][0], dz = Z[s][0] - Z[s - 1][0];
      run[s] = run[s - 1] + sqrtf(dy * dy + dz * dz);
    }
    for (int s = 0; s < S; s++)
      for (int k = 0; k < K; k++) length[s][k] = (run[S - 1] > 0) ? run[s] / run[S - 1] : 0.5f;
  } else {
    for (int s = 0; s < S; s++)
      for (int k = 0; k < K; k++)
        length[s][k] = (zmax > zmin) ? (Z[s][k] - zmin) / (zmax - zmin) : 0.5f;
  }
}

void body_paint(int p, int i)
{
  const acft_struct& a = pln[p];
  int S, K;
  part_shape(p, i, &S, &K);
  const bool nacelle = i >= 37 && i <= 44;
  const bool jet_nacelle = nacelle && (a.en_type[i - 37] == 4 || a.en_type[i - 37] == 5);
  float girth[MDL_SECTIONS][MDL_POINTS], length[MDL_SECTIONS][MDL_POINTS];
  body_fractions(a.body_X[i], a.body_Y[i], a.body_Z[i], S, K, jet_nacelle, girth, length);
  const float* R = paint_layout[i];
  const float s0 = R[0] / 1024, s1 = R[1] / 1024, t0 = R[2] / 1024, t1 = R[3] / 1024;
  const float second = (i == 36) ? 0.24609375f : nacelle ? 0.123046875f : 0.0f;
  for (int s = 0; s < S; s++)
    for (int k = 0; k < K; k++) {
      float* T = st[p][i][s][k];
      if (fairing_kind(i)) {
        T[1] = s0 + (s1 - s0) * length[s][k];
        T[0] = t0 + (t1 - t0) * girth[s][k];
      } else {
        T[0] = s0 + (s1 - s0) * length[s][k];
        T[1] = t0 + (t1 - t0) * girth[s][k] - (k >= K / 2 ? second : 0.0f);
      }
    }
}

void weapon_paint(int p, int w)
{
  const int i = w + MDL_FIRST_WPN_PART;
  const acft_struct& a = pln[p];
  float girth[MDL_SECTIONS][MDL_POINTS], length[MDL_SECTIONS][MDL_POINTS];
  body_fractions(a.body_X[i], a.body_Y[i], a.body_Z[i], MDL_BODY_STATIONS, MDL_BODY_POINTS, true,
                 girth, length);
  for (int s = 0; s < MDL_BODY_STATIONS; s++)
    for (int k = 0; k < MDL_BODY_POINTS; k++) {
      wpn_st[p][i][s][k][0] = length[s][k] * 0.5078125f;
      wpn_st[p][i][s][k][1] = girth[s][k] * 0.484375f + (k < MDL_BODY_POINTS / 2 ? 0.515625f : 0.0f);
    }
}

// Loads the first of the names that reads; the last is loaded in any case
// (the loader puts its placeholder in when that file is missing too).  The
// aircraft's own sheets come first: one that is there but cannot be read
// is named in an alert (once a load, however many slots try it) and the
// next name stands in.
int load_first(int slot, int type, const char* const* names, int n, int own, std::vector<std::string>* said)
{
  for (int k = 0; k < n; k++) {
    if (k < own && OGL_bitmap_present(names[k]) && !OGL_bitmap_sound(names[k])) {
      if (std::find(said->begin(), said->end(), names[k]) == said->end()) {
        MACIBM_alert(mnw.top_win, "This bitmap is damaged and cannot be read:", names[k],
                     "I will use the stock panel sheet instead.", "", 15);
        said->push_back(names[k]);
      }
      continue;
    }
    int w, h;
    if (OGL_texbmp(BMP_TEXTURE, slot, type, names[k], &w, &h) || k == n - 1) return k;
  }
  return -1;
}

void load_textures(int p, const char* base)
{
  auto named = [&](const char* tail) { return std::string(base) + tail; };
  int w, h;
  OGL_texbmp(BMP_TEXTURE, TEX_PAINT + 2 * p, TEX_RGB, named("_paint").c_str(), &w, &h);
  pln[p].has_litemap_tex =
      OGL_texbmp(BMP_TEXTURE, TEX_PAINT + 2 * p + 1, TEX_BRIGHT, named("_paint_LIT").c_str(), &w, &h) ? 1 : 0;

  if (p == 0) {
    struct sheet {
      int slot, type;
      const char *own, *lit_of, *shared_lit, *shared;   // lit sheets fall back to the unlit one
    };
    static const sheet sheets[] = {
        {302, TEX_KEY, "_test_nearest", nullptr, nullptr, "panel_test_nearest"},
        {303, TEX_KEY, "_test_nearest_LIT", "_test_nearest", "panel_test_nearest_LIT", "panel_test_nearest"},
        {304, TEX_KEY, "_test_linear", nullptr, nullptr, "panel_test_linear"},
        {305, TEX_KEY, "_test_linear_LIT", "_test_linear", "panel_test_linear_LIT", "panel_test_linear"},
        {306, TEX_BRIGHT, "_blend_linear", nullptr, nullptr, "panel_blend_linear"},
        {307, TEX_KEY, "_compass_rose", nullptr, nullptr, "panel_compass_rose"},
        {308, TEX_KEY, "_HSI_rose", nullptr, nullptr, "panel_HSI_rose"},
    };
    std::vector<std::string> said;
    for (const sheet& sh : sheets) {
      std::string own = named(sh.own), unlit = sh.lit_of ? named(sh.lit_of) : std::string();
      const char* names[4];
      int n = 0;
      names[n++] = own.c_str();
      if (sh.lit_of) names[n++] = unlit.c_str();
      const int owned = n;
      // The stock lit sheet stands in for a lit sheet only where the
      // aircraft has no sheet of its own: an own unlit sheet is its art.
      if (sh.shared_lit) names[n++] = sh.shared_lit;
      names[n++] = sh.shared;
      load_first(sh.slot, sh.type, names, n, owned, &said);
    }
  }

  for (int st_w = 0; st_w < ACF_WPN_STATIONS; st_w++) {
    if (wpn[p][st_w].type == 0) continue;
    std::string file = pln[p].wpn_name[st_w];
    if (file.size() > 4) file.resize(file.size() - 4);
    file = std::string(wpn_path) + file;
    OGL_texbmp(BMP_TEXTURE, TEX_WEAPONS + ACF_WPN_STATIONS * p + st_w, TEX_RGB, file.c_str(), &w, &h);
  }
}

// ---------------------------------------------------------------------------
// Extents and the shadow
// ---------------------------------------------------------------------------

// Top-view corner of a body or fairing point; nacelles turn with their
// engine's side cant.
void body_top_view(int p, int i, int s, int k, float* x, float* z)
{
  const acft_struct& a = pln[p];
  const float ang = (i >= 37 && i <= 44) ? rad(a.sidecant[i - 37]) : 0.0f;
  const float X = a.body_X[i][s][k], Z = a.body_Z[i][s][k];
  *x = cosf(ang) * X + a.Xarm[i] - sinf(ang) * Z;
  *z = cosf(ang) * Z + a.Zarm[i] + sinf(ang) * X;
}

struct planform {
  float x_root, x_tip, le_root, te_root, le_tip, te_tip;
};

planform wing_planform(int p, int i)
{
  const acft_struct& a = pln[p];
  float v, r, t;
  planform f;
  plane_span_point(p, i, 0, &f.x_root, &v, &r);
  plane_span_point(p, i, elements(p, i), &f.x_tip, &v, &t);
  f.le_root = r - 0.25f * a.Croot[i];
  f.te_root = r + 0.75f * a.Croot[i];
  f.le_tip = t - 0.25f * a.Ctip[i];
  f.te_tip = t + 0.75f * a.Ctip[i];
  return f;
}

inline bool casts_shadow(int p, int i) { return i >= ACF_ENGINES && i < ACF_FIRST_GEAR && shown(p, i); }

void measure_extents(int p)
{
  acft_struct& a = pln[p];
  float sx = 0.01f, sz = 0.01f;
  for (int i = ACF_ENGINES; i < ACF_FIRST_GEAR; i++) {
    if (!casts_shadow(p, i)) continue;
    if (wing_kind(i)) {
      const planform f = wing_planform(p, i);
      sx = std::max({sx, fabsf(f.x_root), fabsf(f.x_tip)});
      sz = std::max({sz, fabsf(f.le_root), fabsf(f.te_root), fabsf(f.le_tip), fabsf(f.te_tip)});
      continue;
    }
    int S, K;
    part_shape(p, i, &S, &K);
    for (int s = 0; s < S; s++)   // every station's points are corners of some quad
      for (int k = 0; k < K; k++) {
        float x, z;
        body_top_view(p, i, s, k, &x, &z);
        sx = std::max(sx, fabsf(x));
        sz = std::max(sz, fabsf(z));
      }
  }
  a.size_x = sx;
  a.size_z = sz;
}

inline unsigned char& alpha_at(int n, int c, int r) { return scratch_array[((size_t)r * n + c) * 4 + 3]; }

void paint_shadow(int p, int n)
{
  acft_struct& a = pln[p];
  a.size_x *= (float)(n + 4) / (float)n;
  a.size_z *= (float)(n + 4) / (float)n;
  const float sx = a.size_x, sz = a.size_z;
  auto col = [&](float x) { return (float)n * (x / sx * 0.5f + 0.5f); };
  auto row = [&](float z) { return (float)n * (0.5f - z / sz * 0.5f); };
  auto put = [&](int c, int r) {
    if (c >= 0 && c < n && r >= 0 && r < n) alpha_at(n, c, r) = 255;
  };
  const float margin = std::max(sx, sz) / (float)n;

  for (int i = ACF_ENGINES; i < ACF_FIRST_GEAR; i++) {
    if (!casts_shadow(p, i)) continue;
    if (wing_kind(i)) {
      const planform f = wing_planform(p, i);
      const int c_root = (int)col(f.x_root), c_tip = (int)col(f.x_tip);
      const int le_r = (int)row(f.le_root), te_r = (int)row(f.te_root);
      const int le_t = (int)row(f.le_tip), te_t = (int)row(f.te_tip);
      const int c0 = std::min(c_root, c_tip), c1 = std::max(c_root, c_tip);
      for (int c = c0; c < c1; c++) {
        const float u = (float)(c - c_root) / (float)(c_tip - c_root);
        const float le = std::clamp(le_r + (le_t - le_r) * u, (float)std::min(le_r, le_t), (float)std::max(le_r, le_t));
        const float te = std::clamp(te_r + (te_t - te_r) * u, (float)std::min(te_r, te_t), (float)std::max(te_r, te_t));
        for (int r = (int)te; r < (int)le; r++) put(c, r);
      }
      continue;
    }
    int S, K;
    part_shape(p, i, &S, &K);
    for (int l = 0; l + 1 < S; l++)
      for (int m = 0; m < K; m++) {
        const int m1 = (m + 1) % K;
        const int corner[4][2] = {{l, m}, {l, m1}, {l + 1, m1}, {l + 1, m}};
        float cx[4], cz[4];
        for (int q = 0; q < 4; q++) {
          float x, z;
          body_top_view(p, i, corner[q][0], corner[q][1], &x, &z);
          cx[q] = col(x);
          cz[q] = row(z);
        }
        int edges[4], ne = 0;
        for (int q = 0; q < 4; q++) {
          const int q1 = (q + 1) % 4;
          if (fabsf(cx[q1] - cx[q]) < 0.0001f && fabsf(cz[q1] - cz[q]) < 0.0001f) continue;
          edges[ne++] = q;
        }
        if (ne < 3) continue;
        const int cmin = (int)*std::min_element(cx, cx + 4), cmax = (int)*std::max_element(cx, cx + 4);
        const int rmin = (int)*std::min_element(cz, cz + 4), rmax = (int)*std::max_element(cz, cz + 4);
        for (int c = std::max(cmin, 0); c <= std::min(cmax, n - 1); c++)
          for (int r = std::max(rmin, 0); r <= std::min(rmax, n - 1); r++) {
            bool in = true;
            for (int e = 0; e < ne && in; e++) {
              const int q = edges[e], q1 = (q + 1) % 4;
              in = inside_cw_reg(cx[q], cz[q], cx[q1], cz[q1], (float)c, (float)r, margin) != 0;
            }
            if (in) put(c, r);
          }
      }
  }

  // Soften in place, column by column: texels already softened count with
  // their new values.  The border keeps its alpha.
  for (int c = 1; c < n - 1; c++)
    for (int r = 1; r < n - 1; r++) {
      int sum = 0;
      for (int dc = -1; dc <= 1; dc++)
        for (int dr = -1; dr <= 1; dr++) sum += alpha_at(n, c + dc, r + dr);
      alpha_at(n, c, r) = (unsigned char)(sum / 9);
    }
}

}  // namespace

void plane_span_point(int p, int i, int q, float* lat, float* vert, float* lon)
{
  const acft_struct& a = pln[p];
  if (i < ACF_ENGINES) {
    // A blade about its hub, out along +x, bent back by its elements' sweep.
    float x = 0, z = 0;
    const int E = elements(p, i);
    for (int l = 0; l < q && l < E; l++) {
      x += cosf(rad(a.bladesweep[i][l])) * a.element_len[i];
      z += sinf(rad(a.bladesweep[i][l])) * a.element_len[i];
    }
    *lat = x;
    *vert = 0;
    *lon = z;
    return;
  }
  const float side = lat_sign(p, i);
  const float along = (float)q * a.element_len[i];
  const float sw = rad(a.sweepnow[i]);
  float delta = a.dihednow[i];
  if (i >= 8 && i <= 15) delta -= side * flt[p].wing_tilt_roll;
  delta = rad(delta);
  *lat = a.Xarm[i] + side * cosf(sw) * along * cosf(delta);
  *vert = a.Yarm[i] + cosf(sw) * along * sinf(delta);
  *lon = a.Zarm[i] + sinf(sw) * along;
}

int plane_shadow_size(int tres, int max_tex)
{
  static const int by_tres[4] = {32, 64, 128, 256};
  int n = (tres >= 0 && tres <= 3) ? by_tres[tres] : 512;
  if (max_tex > 0)
    while (n > max_tex && n > 1) n /= 2;
  return n;
}

void load_plane_geo(int a, int b, int c, int p)
{
  if (p < 0 || p >= ACFT_SLOTS) return;
  // Textures need the GL window; without one (a build-up in a tool or a
  // test) only the arrays and the extents are made.
  const bool textures = a && ogl_ready;

  for (int i = 0; i < ACF_WING_PARTS; i++)
    if (shown(p, i)) loft_part(p, i);
  for (int i = ACF_FIRST_BODY; i < ACF_FIRST_GEAR; i++)
    if (shown(p, i)) copy_body_shape(p, i);
  for (int i = 0; i < ACF_FIRST_GEAR; i++)
    if (shown(p, i)) part_normals(p, i);
  for (int w = 0; w < ACF_WPN_STATIONS; w++)
    if (wpn[p][w].type != 0) weapon_normals(p, w);
  for (int i = 0; i < ACF_WING_PARTS; i++)
    if (shown(p, i)) wing_paint(p, i);
  for (int i = ACF_FIRST_BODY; i < ACF_FIRST_GEAR; i++)
    if (shown(p, i)) body_paint(p, i);
  for (int w = 0; w < ACF_WPN_STATIONS; w++)
    if (wpn[p][w].type != 0) weapon_paint(p, w);

  // The texture names are the aircraft file's path without its extension.
  // The aircraft editor keeps the file it edits in its own record, which
  // names the file before the simulator's record is told of it (opening an
  // aircraft builds its model at once): its paint is found from there.
  const char* file = MACIBM_program == PROG_AIRWRIGHT && p == 0 ? pset.plane_path[0] : set.plane_path[p];
  char base[KL_STR];
  snprintf(base, sizeof base, "%s", file);
  const size_t len = strlen(base);
  base[len > 4 ? len - 4 : 0] = 0;
  if (textures) load_textures(p, base);

  GLint most = 0;
  if (textures) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  const int n = plane_shadow_size(mnw.tres, textures ? most : 0);
  measure_extents(p);
  if (textures) {
    for (int t = 0; t < n * n; t++) {
      unsigned char* px = scratch_array + (size_t)t * 4;
      px[0] = px[1] = px[2] = 255;
      px[3] = 0;
    }
    paint_shadow(p, n);
    if (p == 0) OGL_load_tex("shadow", TEX_SHADOW, 0, GL_RGBA, n, n, scratch_array);
  }
  if (b || c) plane_paint_template(p, c != 0 && !b, base);
  if (ogl_ready) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
}
