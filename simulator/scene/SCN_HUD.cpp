// SCN_HUD.cpp -- the two head-up displays.
//
// The flat display is drawn in program units over the finished view; its
// focal length is the scene projection's, so the pitch ladder lies over the
// horizon and the pitch angles it names.  The world display draws lines in
// local metres inside the scene's own transformation.
#include "SCN_HUD.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_nav.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_runway.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "P_TAPE.h"

namespace {

constexpr int HUD_FONT = 107;
constexpr int TAPE_KIND_HEADING = 6, TAPE_KIND_PLAIN = 7;
constexpr float GATE_RANGE_NM = 6;       // gates show inside this distance of an end
constexpr float RUNWAY_MARGIN_M = 2000;  // runways just outside the box still show
constexpr int NEAR_CELLS = 20;           // the grid's near colour reaches this far

float deg_tan(float a) { return tanf(a * con.degtorad); }
float deg_atan2(float y, float x) { return atan2f(y, x) * con.radtodeg; }

// A line in the current transformation, program units, on pixel centres.
void line2(float x1, float y1, float x2, float y2)
{
  glVertex2f(x1 + 0.5f, y1 + 0.5f);
  glVertex2f(x2 + 0.5f, y2 + 0.5f);
}

}  // namespace

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

void get_view_dims(int ic, int jc, int cx, int cz, int* i_lo, int* j_lo, int* i_hi, int* j_hi,
                   float* x_lo, float* z_lo, float* x_hi, float* z_hi, float heading, float dist)
{
  const int p = mnw.planet == 1 ? 1 : 0;
  const float wide = mnw.hix - mnw.lox, deep = mnw.hiz - mnw.loz;
  const int di = wide > 0 ? (int)(regn_imax[p] * dist / wide + 2) : 2;
  const int dj = deep > 0 ? (int)(regn_jmax[p] * dist / deep + 2) : 2;
  const float h = fltwrap(heading, 0, 360);
  const int q = (h < 45 || h >= 315) ? 0 : h < 135 ? 1 : h < 225 ? 2 : 3;
  // Behind the view the box stops 2 cells (or nothing, in metres) past the
  // centre: north of it when looking south, and so on.
  *i_lo = ic - (q == 1 ? 2 : di);
  *i_hi = ic + (q == 3 ? 2 : di);
  *j_lo = jc - (q == 0 ? 2 : dj);
  *j_hi = jc + (q == 2 ? 2 : dj);
  *x_lo = (float)cx - (q == 1 ? 0 : dist);
  *x_hi = (float)cx + (q == 3 ? 0 : dist);
  *z_lo = (float)cz - (q == 2 ? 0 : dist);
  *z_hi = (float)cz + (q == 0 ? 0 : dist);
}

float hud_focal_length(int hits)
{
  const float fov = scn.FOV > 0 ? scn.FOV : 1;
  return (mnw.xoff + 512) * con.zoom_act * (hits ? 91.0f : 90.0f) / fov;
}

float hud_ladder_offset(float p, float the, float f)
{
  return f * deg_tan(fltlim(p - the, -89, 89));
}

void hud_path_marker(int reverse, float cx, float cy, float f, float x1, float y1, float x2,
                     float y2, float* x, float* y)
{
  const flit_struct& a = flt[0];
  const float sign = reverse ? 1.0f : -1.0f;   // forward flight is toward -z
  const float u = fltlim(sign * a.vz_acf_axis, 0, 9.9e9f);
  const float lat = fltlim(deg_atan2(sign * a.vx_acf_axis, u), -89, 89);
  const float vrt = fltlim(deg_atan2(sign * a.vy_acf_axis, u), -89, 89);
  *x = fltlim(cx - f * deg_tan(lat), x1 + 2, x2 - 2);
  *y = fltlim(cy - f * deg_tan(vrt), y1 + 2, y2 - 2);
}

int hud_approach_gates(const float end[3], float heading, const float view[3],
                       hud_gate out[HUD_GATES])
{
  const float dx = end[0] - view[0], dz = end[2] - view[2];
  if (!(sqrtf(dx * dx + dz * dz) < GATE_RANGE_NM * con.nmtomtrs)) return 0;
  const float h = heading * con.degtorad, sh = sinf(h), ch = cosf(h);
  int n = 0;
  for (int k = 0; k < HUD_GATES; k++) {
    // 0.1, 0.3 ... 2.9 nm out along the approach, in whole metres.
    const float d = (float)(int)((0.1f + 0.2f * (float)k) * con.nmtomtrs);
    hud_gate& g = out[n++];
    g.half_height = fmaxf(d * 0.01f, 10);
    g.half_width = 2 * g.half_height;
    g.centre[0] = end[0] - d * sh;
    g.centre[1] = end[1] + 0.05f * d;
    g.centre[2] = end[2] + d * ch;
    g.across[0] = ch;   // to the right of the approach heading
    g.across[1] = sh;
    g.alpha = fltlim(0.5f - d * con.mtrstonm / 6, 0, 0.5f);
  }
  return n;
}

// ---------------------------------------------------------------------------
// The flat display
// ---------------------------------------------------------------------------

// The pitch ladder about the display centre, turned with the roll.  All
// numbers go in one text run and then all rungs in one line batch: every
// switch between untextured lines and textured glyphs ends a draw, and on a
// software renderer the draws, not the few hundred vertices, are the cost.
// The numbers come first so that the texture stays on from the text drawn
// before and the lines drawn after them follow lines.  The rungs lie far
// apart, so the order of lines and glyphs changes no pixel.
// `reach` is the distance from the centre to the farthest corner of the
// scissor box: a rung farther than that along the ladder (plus its glyphs'
// height) has no point inside the box at any roll, so it is left out.
static void plot_ladder(int colour, float cx, float cy, float f, float s, float reach)
{
  const float save_x = mnw.win_x, save_y = mnw.win_y;
  glPushMatrix();
  glTranslatef(cx + save_x, cy + save_y, 0);
  glRotatef(flt[0].phi, 0, 0, 1);
  mnw.win_x = mnw.win_y = 0;   // the numbers below are relative to the centre
  float y_of[37];
  bool shown[37];
  for (int n = 0; n < 37; n++) {
    y_of[n] = hud_ladder_offset((float)(5 * n - 90), flt[0].the, f);
    shown[n] = !(std::fabs(y_of[n]) > reach + 16);
  }
  {
    // Kept and drawn inside the turned transformation, before it is popped.
    OGL_quad_runs batch;
    for (int n = 0; n < 37; n++) {
      const int p = 5 * n - 90;
      if (p == 0 || !shown[n]) continue;
      const float v = (float)std::abs(p);
      OGL_number(colour, -s - 15, y_of[n] - 3, v, 2, 0, 0, HUD_FONT);
      OGL_number(colour, s + 3, y_of[n] - 3, v, 2, 0, 0, HUD_FONT);
    }
  }
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_OFF, DWRITE_OFF);
  OGL_setcolorINDEX(colour, 1);
  glBegin(GL_LINES);
  for (int n = 0; n < 37; n++) {
    if (!shown[n]) continue;
    const int p = 5 * n - 90;
    const float y = y_of[n];
    if (p < 0) {
      for (float x = -s; x < s - 0.001f; x += 0.4f * s) line2(x, y, x + 0.2f * s, y);
    } else {
      const float half = p == 0 ? 4 * s : (p % 10 == 5 ? s / 2 : s);
      line2(-half, y, half, y);
    }
  }
  glEnd();
  mnw.win_x = save_x, mnw.win_y = save_y;
  glPopMatrix();
}

void plot_nrml_hud(float x1, float y1, float x2, float y2, int hits)
{
  const flit_struct& a = flt[0];
  const int colour = set.hud_brt <= 0.5f ? 68 : 66;
  const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const float s = hits ? 15.0f : 30.0f;
  const float f = hud_focal_length(hits);

  float fx, fy, rx, ry;
  hud_path_marker(0, cx, cy, f, x1, y1, x2, y2, &fx, &fy);
  hud_path_marker(1, cx, cy, f, x1, y1, x2, y2, &rx, &ry);

  const float box_x = x1 + 27, box_y = hits ? y1 + 16 : y1 + 1;
  const float box_w = (x2 - x1) - 54, box_h = (y2 - y1) - (hits ? 32 : 18);
  {
    // The tapes, the readouts and the markers go to GL as one text run:
    // the tapes and the markers cut their glyphs to their boxes as they are
    // kept, so no scissor change ends the run.
    OGL_quad_runs batch;
    const float half_v = (y2 - y1) / 2 - 16;
    plot_clear_tape(colour, -1, x1 + 1, x1 + 23, cy, half_v, -999, a.v_ind, 5, 10, 2,
                    TAPE_KIND_PLAIN, hits ? 1 : 0, HUD_FONT);
    if (!hits)
      plot_clear_tape(colour, -1, y2 - 9, y2 - 13, cx, (x2 - x1) / 2 - 27, -999, a.magpsi, 5, 10, 5,
                      TAPE_KIND_HEADING, 0, HUD_FONT);
    const float hundreds_ft = a.h_ind * con.mtrstoft * 0.01f;
    plot_clear_tape(colour, -1, x2 - 19, x2 - 24, cy, half_v, -999, hundreds_ft, 1, 5, 10,
                    TAPE_KIND_PLAIN, hits ? 2 : 0, HUD_FONT);

    OGL_number(colour, x1 + 33, cy - 3, a.v_ind, 3, 0, 0, HUD_FONT);
    if (!hits) OGL_number(colour, cx - 9, y2 - 29, a.magpsi, 3, 0, 0, HUD_FONT);
    OGL_number(colour, x2 - 57, cy - 3, hundreds_ft, 4, 0, 0, HUD_FONT);

    OGL_clip_box(box_x, box_y, box_w, box_h);
    OGL_string(colour, x1 + 27, cy - 3, "<", 9999, HUD_FONT);
    OGL_string(colour, x2 - 33, cy - 3, ">", 9999, HUD_FONT);
    if (!hits) OGL_string(colour, cx - 3, y2 - 24, "^", 9999, HUD_FONT);
    OGL_string(colour, cx - 3, cy - 3, "+", 9999, HUD_FONT);
    if (!hits) {
      OGL_string(colour, fx - 3, fy - 2, "o", 9999, HUD_FONT);
      OGL_string(colour, rx - 3, ry - 2, "x", 9999, HUD_FONT);
    }
    OGL_clip_box_end();
  }

  OGL_scissors(box_x, box_y, box_w, box_h);
  float reach = 0;
  for (float px : {box_x, box_x + box_w})
    for (float py : {box_y, box_y + box_h}) reach = std::max(reach, std::hypot(px - cx, py - cy));
  if (!hits) {
    plot_ladder(colour, cx, cy, f, s, reach);
    if (nav.type[0] != 0 && pln[0].HUD_type != 2) {
      const float bx = cx + nav.hdefdot[0] * 0.4f * s, by = cy - nav.vdefdot[0] * 0.4f * s;
      OGL_line(colour, 1, bx, cy - 2 * s, bx, cy + 2 * s);
      OGL_line(colour, 1, cx - 2 * s, by, cx + 2 * s, by);
    }
  }
  OGL_scissors_end();
}

// ---------------------------------------------------------------------------
// The world display
// ---------------------------------------------------------------------------

static void vertex3(const float* p) { glVertex3f(p[0], p[1], p[2]); }

// The terrain grid of the box: near cells brighter than far ones.
static void plot_hud_grid(int i_lo, int j_lo, int i_hi, int j_hi, int near_c, int far_c)
{
  const int p = mnw.planet == 1 ? 1 : 0;
  i_lo = intlim(i_lo, 0, regn_imax[p] - 1), i_hi = intlim(i_hi, 0, regn_imax[p] - 1);
  j_lo = intlim(j_lo, 0, regn_jmax[p] - 1), j_hi = intlim(j_hi, 0, regn_jmax[p] - 1);
  for (int pass = 0; pass < 2; pass++) {
    OGL_setcolorINDEX(pass == 0 ? near_c : far_c, 0.5f);
    glBegin(GL_LINES);
    for (int i = i_lo; i <= i_hi; i++)
      for (int j = j_lo; j <= j_hi; j++) {
        const bool near_cell =
            std::abs(i - mnw.ic_plot) <= NEAR_CELLS && std::abs(j - mnw.jc_plot) <= NEAR_CELLS;
        if (near_cell != (pass == 0)) continue;
        vertex3(planexyz[i][j]);
        vertex3(planexyz[i][j + 1]);
        vertex3(planexyz[i][j]);
        vertex3(planexyz[i + 1][j]);
      }
    glEnd();
  }
}

static bool in_box(const float* p, float x_lo, float z_lo, float x_hi, float z_hi)
{
  return p[0] >= x_lo - RUNWAY_MARGIN_M && p[0] <= x_hi + RUNWAY_MARGIN_M &&
         p[2] >= z_lo - RUNWAY_MARGIN_M && p[2] <= z_hi + RUNWAY_MARGIN_M;
}

static void plot_gate(const hud_gate& g, int colour)
{
  OGL_setcolorINDEX(colour, g.alpha);
  const float wx = g.across[0] * g.half_width, wz = g.across[1] * g.half_width;
  const float lo = g.centre[1] - g.half_height, hi = g.centre[1] + g.half_height;
  const float* c = g.centre;
  glBegin(GL_LINE_STRIP);
  glVertex3f(c[0] - wx, hi, c[2] - wz);
  glVertex3f(c[0] - wx, lo, c[2] - wz);
  glVertex3f(c[0] + wx, lo, c[2] + wz);
  glVertex3f(c[0] + wx, hi, c[2] + wz);
  glEnd();
}

void plot_cool_hud(int hits)
{
  const bool dim = set.hud_brt <= 0.5f;
  const int line_c = hits ? 61 : (dim ? 67 : 66);
  int i_lo, j_lo, i_hi, j_hi;
  float x_lo, z_lo, x_hi, z_hi;
  get_view_dims(mnw.ic_plot, mnw.jc_plot, (int)flt[0].x, (int)flt[0].z, &i_lo, &j_lo, &i_hi, &j_hi,
                &x_lo, &z_lo, &x_hi, &z_hi, flt[0].psi, con.nmtomtrs * 10);
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_OFF, DWRITE_OFF);
  if (!hits) plot_hud_grid(i_lo, j_lo, i_hi, j_hi, dim ? 69 : 68, dim ? 70 : 69);

  for (int k = 0; k <= apt_lcl_max && k < APT_LCL_CAP; k++) {
    const int apt = apt_lcl_to_wrl[k];
    if (apt < 0 || apt >= APT_WRL_CAP) continue;
    for (int r = apt_lo_ind[apt]; r <= apt_hi_ind[apt] && r >= 0 && r < RWY_WRL_CAP; r++) {
      if (rwy_numstr[r][0] == 'x') continue;
      const int g = rwy_geo_ind[r];
      if (g < 0 || g >= GEO_RUNWAYS) continue;
      const int A = geo_lo_run[g], B = geo_hi_run[g];
      if (A < 0 || B < 0 || A >= GEO_RUN_POLYS || B >= GEO_RUN_POLYS) continue;
      const float(*a)[3] = geo_runxyz[A];
      const float(*b)[3] = geo_runxyz[B];
      if (!in_box(a[0], x_lo, z_lo, x_hi, z_hi) && !in_box(b[1], x_lo, z_lo, x_hi, z_hi)) continue;
      OGL_setcolorINDEX(line_c, 1);
      glBegin(GL_LINE_LOOP);
      vertex3(b[0]);
      vertex3(b[1]);
      vertex3(a[1]);
      vertex3(a[0]);
      glEnd();
      for (int e = 0; e < 2; e++) {
        const float(*s)[3] = e == 0 ? a : b;
        const float end[3] = {(s[0][0] + s[1][0]) / 2, (s[0][1] + s[1][1]) / 2,
                              (s[0][2] + s[1][2]) / 2};
        hud_gate gates[HUD_GATES];
        const int n = hud_approach_gates(end, rwy_hdng[r] + (e == 0 ? 0 : 180), con.view_xyz, gates);
        for (int q = 0; q < n; q++) plot_gate(gates[q], hits ? 62 : line_c);
      }
    }
  }
}
