// KL_DRPLANE_template.cpp -- the aircraft editor's paint template: a
// 1024 x 1024 picture of the paint layout that shows the painter where each
// part of the aircraft lies, drawn from the paint coordinates the model
// build has just made.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "KL_BIG_FUN.h"
#include "KL_BITMAP.h"
#include "KL_DRPLANE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace {

constexpr int N = 1024;   // the template's side, texels

// Grey levels of the template.
constexpr int BACKGROUND = 100;   // outside the parts (and outside them over a paint)
constexpr int SURFACE = 255;      // a part's skin
constexpr int CONTROL = 200;      // a control surface behind its hinge
constexpr int BORDER = 220;       // the edge of a body quad
constexpr int LINE = 0;           // hinge lines and the span ends of control surfaces

void put(int c, int r, int grey)
{
  if (c < 0 || c >= N || r < 0 || r >= N) return;
  unsigned char* px = scratch_array + ((size_t)r * N + c) * 3;
  px[0] = px[1] = px[2] = (unsigned char)grey;
}

inline int px_of(float coord) { return (int)lroundf(coord * N); }

// The control surfaces element j of part i carries, one bit each: aileron
// 1, aileron 2, elevator, rudder, flap.
int surfaces(const acft_struct& a, int i, int j)
{
  return (a.ail1[i][j] ? 1 : 0) | (a.ail2[i][j] ? 2 : 0) | (a.elev[i][j] ? 4 : 0) |
         (a.rudd[i][j] ? 8 : 0) | (a.flap[i][j] ? 16 : 0);
}

void wing_template(int p, int i, bool outline)
{
  const acft_struct& a = pln[p];
  const int E = std::clamp((int)a.els[i], 0, (int)ACF_ELEMS);
  if (E < 1) return;
  const float* R = paint_layout[i];
  const int c0 = (int)std::min(R[0], R[1]), c1 = (int)std::max(R[0], R[1]);
  const int r0 = (int)R[2], r1 = (int)R[3];
  const int rlo = std::min(r0, r1), rhi = std::max(r0, r1);
  auto element_of = [&](int row) {
    const int j = (r1 != r0) ? E * (row - r0) / (r1 - r0) : 0;
    return std::clamp(j, 0, E - 1);
  };
  for (int row = rlo; row <= rhi; row++) {
    const int j = element_of(row);
    const int mask = surfaces(a, i, j);
    const int ends = mask & ~(surfaces(a, i, element_of(row - 1)) & surfaces(a, i, element_of(row + 1)));
    // Between the element's inner and outer sections, by the row.
    const float* in0 = st[p][i][2 * j][0];
    const float* out0 = st[p][i][2 * j + 1][0];
    const float tin = in0[1] * N, tout = out0[1] * N;
    const float f = (tout != tin) ? std::clamp(((float)row - tin) / (tout - tin), 0.0f, 1.0f) : 0.5f;
    auto column = [&](int k) {
      const float s = st[p][i][2 * j][k][0] + f * (st[p][i][2 * j + 1][k][0] - st[p][i][2 * j][k][0]);
      return px_of(s);
    };
    const int le = std::min(column(0), column(6)), te = std::max(column(0), column(6));
    const int hinge = column(5);
    for (int c = c0; c <= c1; c++) {
      if (outline) {
        if (c >= le - 1 && c <= te + 1) put(c, row, SURFACE);
        if (mask && c >= hinge + 1 && c <= te + 1) put(c, row, CONTROL);
      } else if (c < le || c > te) {
        put(c, row, BACKGROUND);
      }
    }
    if (mask) {
      put(hinge, row, LINE);
      // The span end of a surface whose neighbouring element has none of
      // its kind.
      if (ends)
        for (int c = hinge; c <= te + 1; c++) put(c, row, LINE);
    }
  }
}

// One half of a body or fairing: points first..last of its S stations.
// Bodies run lengthwise along the columns and girthwise down the rows;
// fairings the other way round.
void body_half_template(int p, int i, int S, int first, int last, bool fairing, bool outline)
{
  const float* R = paint_layout[i];
  const int across_lo = fairing ? (int)std::min(R[0], R[1]) : (int)std::min(R[2], R[3]);
  const int across_hi = fairing ? (int)std::max(R[0], R[1]) : (int)std::max(R[2], R[3]);
  const int along_axis = fairing ? 1 : 0, across_axis = 1 - along_axis;
  auto plot = [&](int along, int across, int grey) {
    if (fairing) put(across, along, grey);
    else put(along, across, grey);
  };
  // The across position of point k, at along position u between stations
  // s and s + 1.
  auto across_at = [&](int s, int k, int u) {
    const float* q0 = st[p][i][s][k];
    const float* q1 = st[p][i][s + 1][k];
    const int u0 = px_of(q0[along_axis]), u1 = px_of(q1[along_axis]);
    const float f = (u1 != u0) ? (float)(u - u0) / (float)(u1 - u0) : 0.0f;
    return px_of(q0[across_axis] + f * (q1[across_axis] - q0[across_axis]));
  };
  for (int s = 0; s + 1 < S; s++) {
    for (int k = first; k < last; k++) {
      const int u0 = px_of(st[p][i][s][k][along_axis]), u1 = px_of(st[p][i][s + 1][k][along_axis]);
      const int ulo = std::min(u0, u1), uhi = std::max(u0, u1);
      for (int u = ulo; u <= uhi; u++) {
        const int va = across_at(s, k, u), vb = across_at(s, k + 1, u);
        if (outline) {
          const bool edge_column = (u == ulo || u == uhi);
          for (int v = std::min(va, vb); v <= std::max(va, vb); v++) plot(u, v, edge_column ? BORDER : SURFACE);
          plot(u, va, BORDER);
          plot(u, vb, BORDER);
        } else if (k == first) {
          // Beyond the girth range of the outline's first and last points.
          const int vl = across_at(s, last, u);
          const int lo = std::min(va, vl), hi = std::max(va, vl);
          for (int v = across_lo; v <= across_hi; v++)
            if (v < lo || v > hi) plot(u, v, BACKGROUND);
        }
      }
    }
  }
}

void body_template(int p, int i, bool outline)
{
  const bool fairing = i >= MDL_FIRST_FAIRING;
  const int S = fairing ? MDL_FAIR_STATIONS : MDL_BODY_STATIONS;
  const int K = fairing ? MDL_FAIR_POINTS : MDL_BODY_POINTS;
  body_half_template(p, i, S, 0, K / 2 - 1, fairing, outline);
  // The fuselage and the nacelles have their second half lower in the
  // layout; the paint coordinates of those points already lie there.
  if (i >= 36 && i <= 44) body_half_template(p, i, S, K / 2, K - 1, fairing, outline);
}

}  // namespace

void plane_paint_template(int p, bool overlay, const char* base)
{
  if (p < 0 || p >= ACFT_SLOTS || !ogl_ready) return;
  const bool outline = !overlay;
  // The paint is read at its full size, whatever the texture resolution.
  const int tres = mnw.tres;
  mnw.tres = 4;
  const std::string paint = std::string(base) + "_paint";
  int w = 0, h = 0;
  const bool found = OGL_texbmp(BMP_TEXTURE, TEX_PAINT + 2 * p, TEX_RGB, paint.c_str(), &w, &h) != 0;
  mnw.tres = tres;

  char name[KL_STR];
  // An outline template never overwrites the paint it was drawn for.
  snprintf(name, sizeof name, "%s%s", paint.c_str(), (outline && found) ? "2" : "");
  if (overlay && found && (w != N || h != N)) {
    MACIBM_alert(0, "Aircraft texture not 1024x1024!", "It must be!", "", "", 16);
    return;
  }

  if (!(overlay && found))
    for (size_t t = 0; t < (size_t)N * N * 3; t++) scratch_array[t] = (unsigned char)BACKGROUND;

  static const int wing_parts[] = {9, 11, 13, 15, 17, 18, 19, 20, 28};
  for (int i : wing_parts)
    if (have_this_part(p, i)) wing_template(p, i, outline);
  for (int i = 36; i <= 51; i++) {
    if (i == 46) continue;
    if (have_this_part(p, i)) body_template(p, i, outline);
  }
  OGL_make_bmp(name, N, N);
}
