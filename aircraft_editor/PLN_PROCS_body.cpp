// PLN_PROCS_body.cpp -- the body windows: the fuselage, the nacelles, the
// external body, the wheel fairing shape and the designed weapon's body, each
// edited in one of two modes kept per body in pset.edit_CAD.  Grid mode shows
// one small grid per station with its cross-section; three-view mode shows
// the whole body from above, from the side and from below, over tracing
// pictures.  Both write body_X, body_Y and body_Z of pln[0] in feet.
//
// A section is symmetric: points 0 .. N/2 - 1 run down one side from the top
// point 0 to the bottom point N/2 - 1, both on the centre line, and point
// N - 1 - k mirrors point k.
#include <cmath>
#include <cstring>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_BTN.h"
#include "KL_EDIT.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"

int pln_frame_over = 0;

namespace {

constexpr int C = PLN_FIELD_COLOUR;
enum { TEX_SHEET = 300, TEX_TRACE_TOP = 340, TEX_TRACE_SIDE = 341 };
enum { FUSELAGE = 36, FIRST_NACELLE = 37, LAST_NACELLE = 44, OTHER_BODY = 45, OTHER_MIRROR = 46,
       FAIRING = 47 };

const char* const kHelpPresent =
    "The fuselages and other bodies in Aerovant contribute drag, and even some lift and sideforce, based on their "
    "frontal, side, and top areas. They also change the moments of inertia of the craft by distributing the "
    "aircraft's mass across the surface of the fuselage, wings, stabilizers, and other bodies. Like every part on "
    "the plane in Aerovant, they have aerodynamic as well as visual consequences.";
const char* const kHelpCd =
    "This is the coefficient of drag for the fuselage, which will give the total drag for the fuselage when "
    "multiplied by the fuselage frontal area, air density squared, airspeed squared, and then divided by 2. A "
    "value of 0.1 is appropriate for airplanes of average sleekness. 0.05 would apply to very low-drag aircraft.";
const char* const kHelpRadius =
    "This is simply the width in feet of the grids below, which you should set to be just big enough to draw all "
    "the cross-sections of the aircraft.";
const char* const kSection = "this fuselage cross section";
const char* const kExternal = "fuel tank, float, or other external body";

// The grid geometry: station s has its left edge at kGridX0 + kGridDX s.
constexpr float kGridX0 = 36, kGridDX = 79, kGridW = 77;
constexpr float kGridMidY = 240, kGridLo = 166.5f, kGridHi = 313.5f, kStripLo = 145.5f;

struct body_ref {
  int p, S, N;   // part, stations, points per section
};

body_ref current_body()
{
  body_ref b;
  b.p = pset_body_part(mnw.top_win);
  const int weapon = b.p == 32 ? 1 : 0;
  b.S = f_body_s_DIM(0, b.p, weapon);
  b.N = f_body_r_DIM(b.p, weapon);
  return b;
}

// The window opens again in the other mode, and this frame ends.
void switch_mode(int p, int cad)
{
  pset.edit_CAD[p] = cad;
  MACIBM_startwind(mnw.top_win, "from SWITCH EDITING MODES");
  pln_frame_over = 1;
}

void mirror_section(const body_ref& b, int s)
{
  acft_struct& a = pln[0];
  for (int k = 0; k < b.N / 2; k++) {
    const int m = b.N - 1 - k;
    a.body_X[b.p][s][m] = -a.body_X[b.p][s][k];
    a.body_Y[b.p][s][m] = a.body_Y[b.p][s][k];
    a.body_Z[b.p][s][m] = a.body_Z[b.p][s][k];
  }
}

// ---------------------------------------------------------------------------
// Grid mode
// ---------------------------------------------------------------------------

// The fields and the presence, drag and location of the body, above the grids.
void grid_header(const body_ref& b)
{
  acft_struct& a = pln[0];
  const int p = b.p;
  if (p == 32) return;
  if (p == OTHER_BODY) BTN_frame2(2, 604, 392, 387, 171, pln_text(413));

  if (p == FUSELAGE) BTN_boolean(48, 519, &a.part_eq[p], pln_text(120), kHelpPresent);
  // The labels stand left of their boxes: the boxes far enough in that
  // the labels stay inside the window.
  if (p >= FIRST_NACELLE && p <= LAST_NACELLE) BTN_boolean(110, 519, &a.part_eq[p], pln_text(121), kHelpPresent);
  if (p == OTHER_BODY) {
    BTN_boolean(110, 519, &a.part_eq[OTHER_BODY], pln_text(122), kHelpPresent);
    BTN_boolean(130, 519, &a.part_eq[OTHER_MIRROR], pln_text(123), kHelpPresent);
  }
  if (p == FUSELAGE) BTN_float(C, 127, 419, &a.fuse_cd, 4, 3, 0, pln_text(125), kHelpCd);

  if (p == OTHER_BODY) {
    // The mirror twin follows every field at once.
    float* const f[3] = {&a.Zarm[OTHER_BODY], &a.Xarm[OTHER_BODY], &a.Yarm[OTHER_BODY]};
    const char axis[3] = {'z', 'x', 'y'};
    const float y[3] = {519, 469, 419};
    for (int i = 0; i < 3; i++) {
      pln_loc_field(692, y[i], f[i], 5, 2, axis[i], kExternal, pln_text(106 + i));
      a.Zarm[OTHER_MIRROR] = a.Zarm[OTHER_BODY];
      a.Xarm[OTHER_MIRROR] = -a.Xarm[OTHER_BODY];
      a.Yarm[OTHER_MIRROR] = a.Yarm[OTHER_BODY];
    }
  }

  if (p >= FIRST_NACELLE && p <= LAST_NACELLE)
    for (int j = 0; j < 8; j++)
      if (BTN_bool_action(420, 549 - 20.0f * j, 0, 0, pln_text(301 + j))) {
        copy_body(FIRST_NACELLE + j, p);
        a.part_eq[p] = a.part_eq[FIRST_NACELLE + j];
      }
}

void grid_station(const body_ref& b, int s)
{
  acft_struct& a = pln[0];
  const int p = b.p, half = b.N / 2;
  float(&X)[ACF_STATIONS][ACF_STATION_PTS] = a.body_X[p];
  float(&Y)[ACF_STATIONS][ACF_STATION_PTS] = a.body_Y[p];
  float(&Z)[ACF_STATIONS][ACF_STATION_PTS] = a.body_Z[p];
  const float xs = kGridX0 + kGridDX * (float)s;
  const float c = (kGridW - 8) / a.body_r[p] * pset.fuse_zoom;
  // A selection made on a body with more points stays on this body's side.
  int& r = pwin.r_use[s];
  r = intlim(r, 0, half - 1);

  // 1. The selected point's X and Y, and the station's Z, which moves the
  // whole station with its stagger.
  pln_loc_field(xs + 12, 110, &X[s][r], 5, 2, 'x', kSection, "");
  pln_loc_field(xs + 12, 65, &Y[s][r], 5, 2, 'y', kSection, "");
  const float z_before = Z[s][0];
  pln_loc_field(xs + 12, 338, &Z[s][0], 5, 2, 'z', kSection, "");
  const float dz = Z[s][0] - z_before;
  if (dz != 0)
    for (int k = 1; k < b.N; k++) Z[s][k] += dz;

  // 2. The sheet behind the grid and its strip.
  OGL_2dquad(TEX_SHEET, 61, 1, xs, kStripLo, 0, 0, xs, kGridHi, 0, 168.0f / 512, xs + kGridW, kGridHi,
             77.0f / 512, 168.0f / 512, xs + kGridW, kStripLo, 77.0f / 512, 0, 1, ATEST_OFF, BLEND_ON);

  // 3. A click in the strip copies the section's shape to a neighbour.
  if (mnw.mouse_clicked && mnw.mx >= xs && mnw.mx <= xs + kGridW && mnw.my >= kStripLo && mnw.my <= kGridLo) {
    const int to = intlim(mnw.mx < xs + kGridW / 2 ? s - 1 : s + 1, 0, b.S - 1);
    for (int k = 0; k < b.N; k++) {
      X[to][k] = X[s][k];
      Y[to][k] = Y[s][k];
    }
  }

  // 4. Dragging inside the grid.
  if (mnw.now_dragging && mnw.mx >= xs && mnw.mx <= xs + kGridW && mnw.my >= kGridLo && mnw.my <= kGridHi) {
    const float bx = (mnw.mx - xs - pset.fuse_osx - 5) / c;
    const float by = (mnw.my - kGridMidY - pset.fuse_osy + 2) / c;
    if (mnw.mouse_clicked) {
      float best = 9999;
      for (int k = 0; k < half; k++) {
        const float d = pythag(X[s][k] - bx, Y[s][k] - by);
        if (d < best) best = d, r = k;
      }
    }
    X[s][r] = bx;
    Y[s][r] = by;
    if (Y[s][0] < Y[s][half - 1]) flt_switch(&Y[s][0], &Y[s][half - 1]);
    // The end sections are single points on the centre line.
    if (s == 0 || s == b.S - 1)
      for (int k = 0; k < half; k++) X[s][k] = 0, Y[s][k] = by;
  }

  // 5. Inside the grid, the centre-line points on it, the other side mirrored.
  const float R = a.body_r[p];
  for (int k = 0; k < half; k++) {
    X[s][k] = fltlim(X[s][k], 0, R);
    Y[s][k] = fltlim(Y[s][k], -R, R);
  }
  X[s][0] = X[s][half - 1] = 0;
  mirror_section(b, s);

  // 6. The half section.
  OGL_scissors(xs + 4, 170.5f, 69, 140);
  for (int k = 0; k < half; k++) {
    const int px = (int)(roundf(X[s][k] * c) + xs + pset.fuse_osx + 4);
    const int py = (int)(roundf(Y[s][k] * c) + kGridMidY + pset.fuse_osy);
    if (k == 0) pwin.x1 = px, pwin.y1 = py;
    OGL_line(3, 1, (float)pwin.x1, (float)pwin.y1, (float)px, (float)py);
    OGL_fillrect(k == r ? 7 : 13, 1, (float)px - 2, (float)py - 2, 5, 5);
    pwin.x1 = px, pwin.y1 = py;
  }
  OGL_scissors_end();
}

void grid_window(const body_ref& b)
{
  acft_struct& a = pln[0];
  if (BTN_bool_action(100, 585, 0, 0, pln_text(299))) {
    switch_mode(b.p, 1);
    return;
  }
  if (BTN_bool_action(mnw.win_dx / 2 - 1, 14, 0, 0, pln_text(300))) {
    pset.fuse_osx = pset.fuse_osy = 0;
    pset.fuse_zoom = 1;
  }
  BTN_frame2(2, 26, 392, b.p == OTHER_BODY ? 568 : 965, 171, pln_text(412));
  BTN_frame2(2, 26, 36, 965, 346, pln_text(b.p == 32 ? 500 : 414));
  BTN_float_range(C, 127, 469, &a.body_r[b.p], 4, 2, 0.1f, 999.9f, pln_text(124), kHelpRadius);
  grid_header(b);
  for (int s = 0; s < b.S; s++) grid_station(b, s);
}

// ---------------------------------------------------------------------------
// Three-view mode
// ---------------------------------------------------------------------------

struct view_def {
  float y0;     // centre line of the view
  int title;    // text of its frame
  int sign;     // +1 X up (top), 0 Y up (side), -1 X down (bottom)
  int tex;      // tracing picture
};
const view_def kViews[3] = {{592, 415, 1, TEX_TRACE_TOP}, {372, 416, 0, TEX_TRACE_SIDE}, {152, 417, -1, TEX_TRACE_TOP}};

int first_shown(int v, int N) { return v == 0 ? 3 * N / 4 : v == 1 ? N / 2 - 1 : N / 4; }

bool picture_loaded(int tex)
{
  return tex == TEX_TRACE_TOP ? pset.has_t_pln_fuse_top != 0 : pset.has_t_pln_fuse_lft != 0;
}

struct view_frame {
  float zmin, scale;
};

// Screen position of point k of station s in view v.
void view_point(const body_ref& b, const view_frame& f, int v, int s, int k, float* x, float* y)
{
  const acft_struct& a = pln[0];
  const float up = kViews[v].sign == 0 ? a.body_Y[b.p][s][k] : kViews[v].sign * a.body_X[b.p][s][k];
  *x = (a.body_Z[b.p][s][k] - f.zmin) * f.scale + pwin.plot_x1 + pset.fuse_osx;
  *y = kViews[v].y0 + up * f.scale + pset.fuse_osy;
}

void draw_picture(int tex, float y0)
{
  if (!picture_loaded(tex) || pset.dy_use[tex] <= 0) return;
  const float dy = pwin.plot_dy;
  const float w = 2 * dy * pset.dx_use[tex] / pset.dy_use[tex];
  const float s = pset.dx_tot[tex] > 0 ? pset.dx_use[tex] / pset.dx_tot[tex] : 1;
  const float t = pset.dy_tot[tex] > 0 ? pset.dy_use[tex] / pset.dy_tot[tex] : 1;
  const float x1 = pwin.plot_x1, x2 = x1 + w, y1 = y0 - dy, y2 = y0 + dy;
  OGL_2dquad(tex, 61, 0.5f, x1, y1, 0, 0, x1, y2, 0, t, x2, y2, s, t, x2, y1, s, 0, 1, ATEST_OFF, BLEND_ON);
}

void drag_in_view(const body_ref& b, const view_frame& f, int v, float zmax)
{
  const float y0 = kViews[v].y0, dy = pwin.plot_dy;
  if (!mnw.now_dragging || pwin.v_sel != v + 1) return;
  if (mnw.mx < pwin.plot_x1 || mnw.mx > pwin.plot_x2 || mnw.my < y0 - dy || mnw.my > y0 + dy) return;
  acft_struct& a = pln[0];
  const int s = intlim(pwin.s_sel, 0, b.S - 1), r = intlim(pwin.r_sel, 0, b.N - 1);
  // Within the body's ends and, so that stations never cross, within the
  // same point of the neighbouring stations.
  float lo = f.zmin, hi = zmax;
  if (s > 0) lo = fltmax2(lo, a.body_Z[b.p][s - 1][r]);
  if (s < b.S - 1) hi = fltmin2(hi, a.body_Z[b.p][s + 1][r]);
  if (lo > hi) lo = f.zmin, hi = zmax;
  const float z = fltlim((mnw.mx - pwin.plot_x1 - pset.fuse_osx) / f.scale + f.zmin, lo, hi);
  const float w = (mnw.my - y0 - pset.fuse_osy) / f.scale;
  float& X = a.body_X[b.p][s][r];
  a.body_Z[b.p][s][r] = z;
  if (kViews[v].sign == 0) a.body_Y[b.p][s][r] = w;
  else X = kViews[v].sign * w;
  if (r == 0 || r == b.N - 1 || r == b.N / 2 || r == b.N / 2 - 1) X = 0;
  const int m = b.N - 1 - r;
  a.body_X[b.p][s][m] = -X;
  a.body_Y[b.p][s][m] = a.body_Y[b.p][s][r];
  a.body_Z[b.p][s][m] = z;
}

void flatten(const body_ref& b, int s)
{
  acft_struct& a = pln[0];
  for (int k = 1; k < b.N; k++) a.body_Z[b.p][s][k] = a.body_Z[b.p][s][0];
}

void three_view_window(const body_ref& b)
{
  acft_struct& a = pln[0];
  const float wy = mnw.win_dy - 31;
  BTN_frame2(2, 26, 36, mnw.win_dx - 52, mnw.win_dy - 89, "");
  if (BTN_bool_action(108, wy, 0, 0, pln_text(309))) {
    switch_mode(b.p, 0);
    return;
  }
  if (BTN_bool_action(680, wy, 0, 0, pln_text(310))) flatten(b, intlim(pwin.s_sel, 0, b.S - 1));
  if (BTN_bool_action(885, wy, 0, 0, pln_text(311)))
    for (int s = 0; s < b.S; s++) flatten(b, s);
  if (BTN_bool_action(120, 15, 0, 0, pln_text(312))) pln_load_picture(TEX_TRACE_TOP, &pset.has_t_pln_fuse_top);
  if (BTN_bool_action(308, 15, 0, 0, pln_text(333))) pset.has_t_pln_fuse_top = 0;
  if (BTN_bool_action(520, 15, 0, 0, pln_text(313))) pln_load_picture(TEX_TRACE_SIDE, &pset.has_t_pln_fuse_lft);
  if (BTN_bool_action(714, 15, 0, 0, pln_text(334))) pset.has_t_pln_fuse_lft = 0;

  // Extents over every point; the Z range always takes in 0.
  float zmin = 0, zmax = 0, R = 0;
  for (int s = 0; s < b.S; s++)
    for (int k = 0; k < b.N; k++) {
      zmin = fltmin2(zmin, a.body_Z[b.p][s][k]);
      zmax = fltmax2(zmax, a.body_Z[b.p][s][k]);
      R = fltmax2(R, fltmax2(fabsf(a.body_X[b.p][s][k]), fabsf(a.body_Y[b.p][s][k])));
    }
  const view_frame f = {zmin, pln_body_view_scale(zmin, zmax, R) * pset.fuse_zoom};

  // The pick: the point nearest the mouse over all three views; on a tie
  // the earlier view and station keep it.
  if (mnw.mouse_clicked) {
    float best = 999;
    for (int v = 0; v < 3; v++)
      for (int s = 0; s < b.S; s++)
        for (int j = 0; j <= b.N / 2; j++) {
          const int k = (first_shown(v, b.N) + j) % b.N;
          float x, y;
          view_point(b, f, v, s, k, &x, &y);
          const float d = pythag(x - mnw.mx, y - mnw.my);
          if (d < best) best = d, pwin.v_sel = v + 1, pwin.s_sel = s, pwin.r_sel = k;
        }
  }

  const float x1 = pwin.plot_x1, x2 = pwin.plot_x2, dy = pwin.plot_dy;
  for (int v = 0; v < 3; v++) {
    const float y0 = kViews[v].y0;
    BTN_frame2(5, x1 - 10, y0 - dy - 10, x2 - x1 + 20, 2 * (dy + 10), pln_text(kViews[v].title));
    draw_picture(kViews[v].tex, y0);
    OGL_scissors(x1, y0 - dy, x2 - x1, 2 * dy);
    for (int s = 0; s < b.S; s++)
      for (int j = 0; j <= b.N / 2; j++) {
        const int k = (first_shown(v, b.N) + j) % b.N;
        const int ring = j < b.N / 2 ? (k + 1) % b.N : k;
        const int next = s < b.S - 1 ? s + 1 : s;
        float px, py, rx, ry, nx, ny;
        view_point(b, f, v, s, k, &px, &py);
        view_point(b, f, v, s, ring, &rx, &ry);
        view_point(b, f, v, next, k, &nx, &ny);
        OGL_line(3, 1, px, py, rx, ry);
        OGL_line(3, 1, px, py, nx, ny);
        OGL_fillrect(13, 1, px - 2, py - 2, 5, 5);
      }
    OGL_scissors_end();
    drag_in_view(b, f, v, zmax);
  }
}

}  // namespace

float pln_body_view_scale(float zmin, float zmax, float r)
{
  const float length = zmax - zmin;
  float scale = 0;
  bool bounded = false;
  if (length > 0 && std::isfinite(length)) {
    scale = (pwin.plot_x2 - pwin.plot_x1) / length;
    bounded = true;
  }
  if (r > 0 && std::isfinite(r)) {
    const float up = pwin.plot_dy / r;
    scale = bounded ? fltmin2(scale, up) : up;
    bounded = true;
  }
  return bounded ? scale : 1.0f;
}

void pln_window_body()
{
  const body_ref b = current_body();
  if (b.p < 0 || b.S <= 0 || b.N < 4) return;
  if (pset.edit_CAD[b.p]) three_view_window(b);
  else grid_window(b);
}
