// SCN_MAP2D.cpp -- the two-dimensional chart of the map screen.
#include "SCN_MAP2D.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "FUNCT_local.h"
#include "INLINE.h"
#include "GENWRLD.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

static int col;                 // alternates on every path step
static float prev_x, prev_y;    // the previous path point

float ret_x(float x) { return (x - mnw.map_os_x) * mnw.map_scale + mnw.map_bound_x1; }
float ret_y(float z) { return mnw.map_bound_y1 - (z - mnw.map_os_z) * mnw.map_scale; }

static bool on_display(float x, float y) { return x >= 0 && x <= 1024 && y >= 0 && y <= 768; }

void plot_path(int first, float x, float y, int k, int dashed)
{
  col = 1 - col;
  const int before = (k + REPLAY_RECORDS - 1) % REPLAY_RECORDS;
  const bool recorded = k >= 0 && k < REPLAY_RECORDS && pat.snap[k].net_time > 0.01f &&
                        pat.snap[before].net_time > 0.01f;
  if (!first && recorded && on_display(x, y) && on_display(prev_x, prev_y)) {
    const int c = dashed == 0 ? 24 : (col ? 7 : 8);
    const bool along_x = std::fabs((int)x - (int)prev_x) > std::fabs((int)y - (int)prev_y);
    OGL_line(c, 1, prev_x, prev_y, x, y);
    if (along_x)
      OGL_line(c, 1, prev_x, prev_y + 1, x, y + 1);
    else
      OGL_line(c, 1, prev_x + 1, prev_y, x + 1, y);
  }
  prev_x = x;
  prev_y = y;
}

void plot_thing(float x, float y, int colour, int /*navaid*/, int code, int /*index*/)
{
  int tex = 300;
  float s0 = 148, t0 = 158, s1 = 163, t1 = 173;   // airport symbol
  float hw = (s1 - s0) * 0.5f, hh = (t1 - t0) * 0.5f, turn = 0;
  if (code == 99) {
    tex = 52;
    s0 = t0 = 0;
    s1 = t1 = 1;
    hw = 10;
    hh = pln[0].size_x > 0 ? 10 * pln[0].size_z / pln[0].size_x : 10;
    if (hh > 10) {
      hw = 10 * 10 / hh;
      hh = 10;
    }
    turn = flt[0].psi;
  } else if (code != 98) {
    return;   // the other symbols come with the navaid and obstacle layers
  }
  const float a = -turn * con.degtorad, c = cosf(a), s = sinf(a);
  // corners lower-left, lower-right, upper-right, upper-left, turned clockwise
  const float dx[4] = {-hw, hw, hw, -hw}, dy[4] = {-hh, -hh, hh, hh};
  float px[4], py[4];
  for (int k = 0; k < 4; k++) {
    const float u = std::fabs(turn) > 0.01f ? dx[k] * c - dy[k] * s : dx[k];
    const float v = std::fabs(turn) > 0.01f ? dx[k] * s + dy[k] * c : dy[k];
    px[k] = x + u;
    py[k] = y + v;
  }
  if (tex == 300) {
    s0 /= 512;
    s1 /= 512;
    t0 /= 512;
    t1 /= 512;
  }
  OGL_2dquad(tex, colour, 1, px[0], py[0], s0, t0, px[1], py[1], s1, t0, px[2], py[2], s1, t1,
             px[3], py[3], s0, t1, 1, 1, 1);
}

void plot_build_apt(float x, float y, int colour, int apt, int draw_rwys, int draw_label)
{
  if (apt < 0 || apt >= APT_WRL_CAP) return;
  float ymin = y - 12, xsum = x, vrts = 1;
  if (!draw_rwys || mnw.map_zoom >= 5) {
    for (int r = apt_lo_ind[apt]; r <= apt_hi_ind[apt] && r >= 0 && r < RWY_WRL_CAP; r++) {
      rwy_wrl = r;
      float lat[4], lon[4], el[4];
      plot_build_rwy(apt, r, lat, lon, el, draw_rwys);
      float qx[4], qy[4];
      for (int k = 0; k < 4; k++) {
        float lx, ly, lz;
        xyz_with_latlonel(&lx, &ly, &lz, lat[k], lon[k], el[k]);
        qx[k] = ret_x(lx);
        qy[k] = ret_y(lz);
        xsum += qx[k];
        vrts += 1;
        if (qy[k] < ymin) ymin = qy[k];
      }
      if (draw_rwys) {
        // corners: start left, start right, far left, far right
        OGL_setstate(3, 0, 5, 7, 9, 11, 13);   // fog off, untextured, unlit, opaque, no depth
        OGL_setcolorINDEX(colour, 1);
        glBegin(GL_QUADS);
        const int order[4] = {0, 1, 3, 2};
        for (int k : order) glVertex2f(qx[k] + mnw.win_x, qy[k] + mnw.win_y);
        glEnd();
      }
    }
  } else {
    plot_thing(x, y, colour, 0, 98, 0);
  }
  if (draw_label && mnw.map_zoom > 1.1f) {
    const float len = (float)strlen(apt_name[apt]);
    OGL_string(colour, xsum / vrts - 1.5f * len, ymin - 10, apt_name[apt], 3 * len, 104);
  }
}

// Terrain colours of the flat chart styles: land, water.
static void style_colours(int type, int* land, int* water)
{
  *land = 61;
  *water = 63;
  if (type == 402) {
    *land = 62;
    *water = 66;
  }
}

static void plot_terrain()
{
  const int p = mnw.planet == 1 ? 1 : 0;
  const int imax = regn_imax[p], jmax = regn_jmax[p];
  // The window of cells that reach into the map rectangle.
  int i1 = 0, i2 = imax, j1 = 0, j2 = jmax;
  for (int i = 0; i <= imax; i++) {
    const float x = ret_x(planexyz[i][0][0]);
    if (x < mnw.map_bound_x1 && i - 1 > i1) i1 = i - 1;
    if (x > mnw.map_bound_x2 && i + 2 < i2) i2 = i + 2;
  }
  for (int j = 0; j <= jmax; j++) {
    const float y = ret_y(planexyz[0][j][2]);
    if (y < mnw.map_bound_y1 && j - 1 > j1) j1 = j - 1;
    if (y > mnw.map_bound_y2 && j + 2 < j2) j2 = j + 2;
  }
  int land, water;
  style_colours(mnw.map_type, &land, &water);
  OGL_setstate(3, 0, 5, 7, 9, 11, 13);   // fog off, untextured, unlit, opaque, no depth
  for (int pass = 0; pass < 2; pass++) {
    OGL_setcolorINDEX(pass == 0 ? land : water, 1);
    glBegin(GL_QUADS);
    for (int i = i1; i < i2; i++)
      for (int j = j1; j < j2; j++) {
        if (poly_is_wet(i, j) != (pass == 1)) continue;
        const int ii[4] = {i, i, i + 1, i + 1}, jj[4] = {j, j + 1, j + 1, j};
        for (int k = 0; k < 4; k++)
          glVertex2f(mnw.win_x + ret_x(planexyz[ii[k]][jj[k]][0]),
                     mnw.win_y + ret_y(planexyz[ii[k]][jj[k]][2]));
      }
    glEnd();
  }
}

void plot_2d_map(int /*borders*/)
{
  const float x1 = mnw.map_bound_x1, y1 = mnw.map_bound_y1, x2 = mnw.map_bound_x2,
              y2 = mnw.map_bound_y2;
  OGL_scissors(x1, y1, x2 - x1, y2 - y1);
  plot_terrain();

  const int apt_colour = mnw.map_type == 402 ? 90 : (mnw.map_type == 500 ? 64 : 65);
  for (int k = 0; k <= apt_lcl_max && k < APT_LCL_CAP; k++) {
    const int a = apt_lcl_to_wrl[k];
    if (a < 0 || a >= APT_WRL_CAP || apt_lo_ind[a] < 0 || apt_lo_ind[a] >= RWY_WRL_CAP) continue;
    float x, y, z;
    const int r = apt_lo_ind[a];
    xyz_with_latlonel(&x, &y, &z, rwy_lat[r], rwy_lon[r], apt_h[a]);
    plot_build_apt(ret_x(x), ret_y(z), apt_colour, a, 1, 1);
  }

  for (int k = 0; k < REPLAY_RECORDS; k++)
    plot_path(k == 0, ret_x(pat.snap[k].pln_loc[0]), ret_y(pat.snap[k].pln_loc[2]), k, 1);

  plot_thing(ret_x((float)flt[0].x), ret_y((float)flt[0].z), 54, 0, 99, 0);

  // Distance scales in nautical miles along the bottom and the left.
  OGL_line(65, 1, x1 + 5, y1 + 5, x2, y1 + 5);
  OGL_line(65, 1, x1 + 5, y1 + 5, x1 + 5, y2);
  int n = intround(10 / mnw.map_zoom);
  n = n < 1 ? 1 : (n > 10 ? 10 : n);
  for (int d = n; d < 180; d += n) {
    const float x = x1 + d * con.nmtomtrs * mnw.map_scale;
    OGL_line(65, 1, x, y1 + 5, x, y1 + 10);
    OGL_number(65, x - 6, y1 + 12, (float)d, 3, 0, 0, 104);
  }
  for (int d = n; d < 120; d += n) {
    const float y = y1 + d * con.nmtomtrs * mnw.map_scale;
    OGL_line(65, 1, x1 + 5, y, x1 + 10, y);
    OGL_number(65, x1 + 12, y - 3, (float)d, 3, 0, 0, 104);
  }
  OGL_scissors_end();
}
