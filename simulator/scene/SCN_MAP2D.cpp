// SCN_MAP2D.cpp -- the two-dimensional chart of the map screen.
//
// North is up: a local point (x east, z south) lands at ret_x(x), ret_y(z).
// The terrain is one quad per cell of the window of cells that reach into
// the rectangle, found while the grid is projected; everything else is
// symbols from the interface sheet, lines and text.
#include "SCN_MAP2D.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MAP_PLOT.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "P_UPDATE.h"
#include "platform.h"

namespace {

int col;                  // alternates on every path step
float prev_x, prev_y;     // the previous path point

// Grid nodes on the map: x, y program units with the window offsets, z 0.
float plotxyz[REGN_NODES_I][REGN_NODES_J][3];
// Cells of the window that count as water, filled with the terrain pass.
char cell_wet[REGN_NODES_I][REGN_NODES_J];

constexpr int MAP_FONT = 104;
constexpr float SHEET = 512;   // texels across the interface sheet
constexpr float NM_RING = 20;  // the range ring's radius, nautical miles

bool on_display(float x, float y) { return x >= 0 && x <= 1024 && y >= 0 && y <= 768; }

}  // namespace

float ret_x(float x) { return (x - mnw.map_os_x) * mnw.map_scale + mnw.map_bound_x1; }
float ret_y(float z) { return mnw.map_bound_y1 - (z - mnw.map_os_z) * mnw.map_scale; }

// ---------------------------------------------------------------------------
// Styles
// ---------------------------------------------------------------------------

map_layers_struct map_layers(int type, float zoom)
{
  map_layers_struct m{};
  const int fixes = zoom > 5, obstacles = zoom > 4;
  switch (type) {
    case MAP_CHART: m = {1, fixes, 0, 0, 90, 65, 65}; break;
    case MAP_HEIGHTS: m = {zoom > 1.5f, fixes, obstacles, 1, 83, 90, 91}; break;
    case MAP_GREY: m = {0, 0, 0, 0, 64, 64, 64}; break;
    case MAP_TEXTURED: m = {0, 0, obstacles, 1, 61, 63, 62}; break;
    case MAP_SPECTRUM: m = {0, 0, obstacles, 0, 65, 65, 65}; break;
    case MAP_PROFILE: m = {1, fixes, obstacles, 0, 64, 65, 65}; break;
    default: m = {1, fixes, 0, 0, 65, 65, 65}; break;   // the flat chart
  }
  return m;
}

int map_tick_nm(float zoom)
{
  const int n = intround(10 / (zoom > 0 ? zoom : 1));
  return intlim(n, 1, 10);
}

void map_height_band(float h, int wet, int rgb[3])
{
  static const int bands[7][3] = {
      {170, 205, 220},   // water
      {212, 226, 175},   // below 1000 ft
      {188, 205, 154},   // 1000 to 2000 ft
      {239, 232, 174},   // 2000 to 3000 ft
      {241, 222, 136},   // 3000 to 5000 ft
      {233, 198, 102},   // 5000 to 7000 ft
      {223, 175, 72},    // 7000 ft and above
  };
  const float ft = con.fttomtrs;
  int b = 6;
  if (wet) b = 0;
  else if (h < 1000 * ft) b = 1;
  else if (h < 2000 * ft) b = 2;
  else if (h < 3000 * ft) b = 3;
  else if (h < 5000 * ft) b = 4;
  else if (h < 7000 * ft) b = 5;
  for (int k = 0; k < 3; k++) rgb[k] = bands[b][k];
}

// ---------------------------------------------------------------------------
// Symbols
// ---------------------------------------------------------------------------

namespace {

struct symbol_row {
  int navaid, code;
  int s0, t0, s1, t1;
};
// The interface sheet's map symbols, by navaid flag and code.
const symbol_row symbol_rows[] = {
    {1, 2, 148, 128, 163, 143},     // NDB
    {1, 6, 148, 188, 163, 203},     // glide slope
    {1, 7, 148, 173, 178, 188},     // outer marker
    {1, 8, 148, 173, 178, 188},     // middle marker
    {1, 9, 148, 173, 178, 188},     // inner marker
    {1, 12, 164, 275, 177, 288},    // DME
    {0, 2, 163, 113, 178, 128},     // object type 2
    {0, 3, 148, 98, 163, 113},      // obstacle
    {0, 5, 163, 143, 178, 158},     // object type 5
    {0, 6, 163, 128, 178, 143},     // object type 6
    {0, 8, 163, 158, 178, 173},     // object type 8
    {0, 97, 148, 143, 163, 158},    // fix
    {0, 98, 148, 158, 163, 173},    // airport at small zoom
    {0, 100, 148, 203, 163, 228},   // boat 1, the frigate
    {0, 101, 163, 203, 178, 255},   // boat 0, the carrier
    {0, 102, 148, 238, 163, 255},   // boat 2, a wake
    {0, 103, 148, 228, 163, 238},   // boat 3, the oil rig
    {0, 104, 163, 188, 178, 203},   // fire
};
constexpr symbol_row vor_profile = {1, 3, 148, 113, 163, 128};
constexpr symbol_row vor_rose = {1, 3, 85, 98, 148, 161};

bool valid_navaid(int k) { return k >= 0 && k < NAV_WRL_CAP; }

void use_row(const symbol_row& r, map_symbol_struct* out)
{
  out->tex = 300;
  out->s0 = (float)r.s0, out->t0 = (float)r.t0, out->s1 = (float)r.s1, out->t1 = (float)r.t1;
  out->half_w = (out->s1 - out->s0) * 0.5f;
  out->half_h = (out->t1 - out->t0) * 0.5f;
  out->turn = 0;
}

}  // namespace

int map_symbol(int navaid, int code, int index, map_symbol_struct* out)
{
  if (!navaid && code == 99) {
    // The aircraft seen from above, its longer side 20 units.
    out->tex = 52;
    out->s0 = out->t0 = 0;
    out->s1 = out->t1 = 1;
    float hw = 10, hh = pln[0].size_x > 0 ? 10 * pln[0].size_z / pln[0].size_x : 10;
    if (hh > 10) {
      hw = 10 * 10 / hh;
      hh = 10;
    }
    out->half_w = hw, out->half_h = hh;
    out->turn = flt[0].psi;
    return 1;
  }
  if (navaid && code == 3) {
    const bool profile = mnw.map_type == MAP_PROFILE;
    use_row(profile ? vor_profile : vor_rose, out);
    if (!profile) out->turn = -mnw.mag_var;
    return 1;
  }
  for (const symbol_row& r : symbol_rows) {
    if (r.navaid != (navaid ? 1 : 0) || r.code != code) continue;
    use_row(r, out);
    if (navaid && code >= 7 && code <= 9 && valid_navaid(index)) out->turn = nav_hdng[index];
    return 1;
  }
  return 0;
}

namespace {

void draw_symbol(float x, float y, int colour, const map_symbol_struct& m)
{
  const bool turned = std::fabs(m.turn) > 0.01f;
  const float a = -m.turn * con.degtorad, c = cosf(a), s = sinf(a);
  // corners lower-left, lower-right, upper-right, upper-left, turned clockwise
  const float dx[4] = {-m.half_w, m.half_w, m.half_w, -m.half_w};
  const float dy[4] = {-m.half_h, -m.half_h, m.half_h, m.half_h};
  float px[4], py[4];
  for (int k = 0; k < 4; k++) {
    px[k] = x + (turned ? dx[k] * c - dy[k] * s : dx[k]);
    py[k] = y + (turned ? dx[k] * s + dy[k] * c : dy[k]);
  }
  const float k = m.tex == 300 ? 1 / SHEET : 1;
  const float s0 = m.s0 * k, s1 = m.s1 * k, t0 = m.t0 * k, t1 = m.t1 * k;
  // Sent clockwise on the screen, as the 2-D faces that are kept.
  OGL_2dquad(m.tex, colour, 1, px[0], py[0], s0, t0, px[3], py[3], s0, t1, px[2], py[2], s1, t1,
             px[1], py[1], s1, t0, 1, ATEST_ON, BLEND_ON);
}

// A localizer's course feather, pointing out along the approach.
void localizer_feather(float x, float y, int colour, int k)
{
  if (!valid_navaid(k)) return;
  const float c = nav_hdng[k] + 180 + z_north_os(nav_lat[k], nav_lon[k]);
  const bool profile = mnw.map_type == MAP_PROFILE;
  const float L1 = mnw.map_zoom * (profile ? 55 : 25), L2 = mnw.map_zoom * (profile ? 60 : 30);
  auto at = [&](float deg, float len, float* px, float* py) {
    *px = x + len * sinf(deg * con.degtorad);
    *py = y + len * cosf(deg * con.degtorad);
  };
  float p1x, p1y, p2x, p2y, p3x, p3y;
  at(c, L1, &p1x, &p1y);
  at(c - 4, L2, &p2x, &p2y);
  at(c + 4, L2, &p3x, &p3y);
  OGL_line(colour, 1, x, y, p1x, p1y);
  OGL_line(colour, 1, x, y, p2x, p2y);
  OGL_line(colour, 1, x, y, p3x, p3y);
  OGL_line(colour, 1, p1x, p1y, p2x, p2y);
  OGL_line(colour, 1, p1x, p1y, p3x, p3y);
}

// The name, identifier and frequency box of a navaid.
void navaid_label(float x, float y, int colour, int code, int k)
{
  if (!valid_navaid(k)) return;
  const bool profile = mnw.map_type == MAP_PROFILE;
  const float d = profile ? 30 : (code == 2 ? 20 : 40);
  const float ax = x + d, ay = y - d;
  if (profile) {
    const float e = (code == 4 || code == 5) ? 0 : 8;
    OGL_line(colour, 1, x + e, y - e, ax, ay);
  }
  if (profile || mnw.map_type == MAP_CHART) OGL_fillrect(62, 0.5f, ax - 13, ay - 10, 63, 20);
  OGL_framerect(colour, 1, ax - 13, ay - 10, 63, 20);
  char name[11];
  snprintf(name, sizeof name, "%.10s", nav_name[k]);
  OGL_string(colour, ax - 11, ay + 1, name, 9999, MAP_FONT);
  char id[NAV_ID_LEN + 1];
  snprintf(id, sizeof id, "%.*s", (int)NAV_ID_LEN, nav_id[k]);
  OGL_string(colour, ax - 11, ay - 8, id, 9999, MAP_FONT);
  if (code == 2) OGL_number(colour, ax + 19, ay - 8, (float)nav_frq[k], 3, 0, 0, MAP_FONT);
  else OGL_number(colour, ax + 19, ay - 8, (float)nav_frq[k] / 100, 5, 2, 0, MAP_FONT);
}

// Rings of 20 and 10 nm round the aircraft with spokes every 30 degrees.
void range_rings(float x, float y)
{
  const int c = 64;
  const float r = NM_RING * con.nmtomtrs * mnw.map_scale;
  OGL_framecircle(c, x, y, r);
  OGL_string(c, x + 2, y + r + 2, "20 nm", 9999, MAP_FONT);
  OGL_framecircle(c, x, y, r / 2);
  OGL_string(c, x + 2, y + r / 2 + 2, "10 nm", 9999, MAP_FONT);
  for (int k = 0; k < 12; k++) {
    const int deg = 30 * k;
    OGL_line(c, 1, x, y, x + r * sinf(deg * con.degtorad), y + r * cosf(deg * con.degtorad));
  }
}

}  // namespace

void plot_thing(float x, float y, int colour, int navaid, int code, int index)
{
  const bool localizer = navaid && (code == 4 || code == 5);
  if (localizer) {
    localizer_feather(x, y, colour, index);
  } else {
    map_symbol_struct m;
    if (!map_symbol(navaid, code, index, &m)) {
      MACIBM_alert(0, "Bad thing type!", "", "", "", 16);
      return;
    }
    draw_symbol(x, y, colour, m);
  }
  const bool labelled = navaid && (code == 2 || code == 3 || code == 12 ||
                                   (localizer && mnw.map_type == MAP_PROFILE));
  if (labelled) navaid_label(x, y, colour, code, index);
  if (!navaid && code == 99 && mnw.top_win == 1 && mnw.map_type == MAP_FLAT) range_rings(x, y);
}

// ---------------------------------------------------------------------------
// Path and airports
// ---------------------------------------------------------------------------

namespace {

// The path's lines wait here and go to GL in one draw: a whole path is
// thousands of short lines, and one draw call each costs more than the
// lines themselves.  Vertices are placed as OGL_line places them.
constexpr int PATH_BATCH_VERTS = 4096;
float path_xy[PATH_BATCH_VERTS][2];
float path_rgb[PATH_BATCH_VERTS][3];
int path_verts = 0;

// A colour-table entry as OGL_setcolorINDEX gives it, opaque.
void path_colour_of(int index, float out[3])
{
  const float* c = col_rgb[intlim(index, 0, COLOURS - 1)];
  const bool lit = index < 49;
  const float m[3] = {lit ? r_manual_lighting : 1, lit ? g_manual_lighting : 1, lit ? b_manual_lighting : 1};
  for (int k = 0; k < 3; k++) out[k] = c[k] * m[k] * rgb_gload;
}

void path_line(int colour, float x1, float y1, float x2, float y2)
{
  if (to_array) {   // drawing into the software picture: no GL batch
    OGL_line(colour, 1, x1, y1, x2, y2);
    return;
  }
  if (path_verts + 2 > PATH_BATCH_VERTS) plot_path_flush();
  float rgb[3];
  path_colour_of(colour, rgb);
  const float xs[2] = {x1, x2}, ys[2] = {y1, y2};
  for (int k = 0; k < 2; k++, path_verts++) {
    path_xy[path_verts][0] = xs[k] + mnw.win_x + 0.5f;
    path_xy[path_verts][1] = ys[k] + mnw.win_y + 0.5f;
    memcpy(path_rgb[path_verts], rgb, sizeof rgb);
  }
}

}  // namespace

void plot_path(int first, float x, float y, int k, int dashed)
{
  col = 1 - col;
  const int before = (k + REPLAY_RECORDS - 1) % REPLAY_RECORDS;
  const bool recorded = k >= 0 && k < REPLAY_RECORDS && pat.snap[k].net_time > 0.01f &&
                        pat.snap[before].net_time > 0.01f;
  if (!first && recorded && on_display(x, y) && on_display(prev_x, prev_y)) {
    const int c = dashed == 0 ? 24 : (col ? 7 : 8);
    const bool along_x = std::fabs((int)x - (int)prev_x) > std::fabs((int)y - (int)prev_y);
    path_line(c, prev_x, prev_y, x, y);
    if (along_x)
      path_line(c, prev_x, prev_y + 1, x, y + 1);
    else
      path_line(c, prev_x + 1, prev_y, x + 1, y);
  }
  prev_x = x;
  prev_y = y;
}

void plot_path_flush()
{
  if (path_verts == 0) return;
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_OFF, DWRITE_OFF);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, path_xy);
  glColorPointer(3, GL_FLOAT, 0, path_rgb);
  glDrawArrays(GL_LINES, 0, path_verts);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  path_verts = 0;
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
        OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_OFF, DWRITE_OFF);
        OGL_setcolorINDEX(colour, 1);
        glBegin(GL_QUADS);
        // corners: 0 start left, 1 start right, 2 far left, 3 far right
        const int order[4] = {2, 3, 1, 0};
        for (int k : order) glVertex2f(qx[k] + mnw.win_x, qy[k] + mnw.win_y);
        glEnd();
      }
    }
  } else {
    plot_thing(x, y, colour, 0, 98, 0);
  }
  if (draw_label && mnw.map_zoom > 1.1f) {
    const float len = (float)strlen(apt_name[apt]);
    OGL_string(colour, xsum / vrts - 1.5f * len, ymin - 10, apt_name[apt], 3 * len, MAP_FONT);
  }
}

// ---------------------------------------------------------------------------
// Terrain
// ---------------------------------------------------------------------------

namespace {

struct cell_window {
  int i1, j1, i2, j2;   // cells i1..i2-1 by j1..j2-1
};

// Projects the nodes column by column and narrows the window to the cells
// that reach into the rectangle while doing so.
cell_window project_grid()
{
  const int p = mnw.planet == 1 ? 1 : 0;
  const int imax = regn_imax[p], jmax = regn_jmax[p];
  const float left = mnw.win_x + mnw.map_bound_x1, right = mnw.win_x + mnw.map_bound_x2;
  const float bottom = mnw.win_y + mnw.map_bound_y1, top = mnw.win_y + mnw.map_bound_y2;
  cell_window w{0, 0, imax, jmax};
  for (int i = 0; i <= w.i2; i++)
    for (int j = w.j1; j <= w.j2; j++) {
      float* n = plotxyz[i][j];
      n[0] = mnw.win_x + ret_x(planexyz[i][j][0]);
      n[1] = mnw.win_y + ret_y(planexyz[i][j][2]);
      n[2] = 0;
      if (n[0] < left && i - 1 > w.i1) w.i1 = i - 1;
      if (n[1] < bottom && j - 1 > w.j1) w.j1 = j - 1;
      if (n[0] > right && i + 2 < w.i2) w.i2 = i + 2;
      if (n[1] > top && j + 2 < w.j2) w.j2 = j + 2;
    }
  w.i1 = intlim(w.i1, 0, imax), w.i2 = intlim(w.i2, 0, imax);
  w.j1 = intlim(w.j1, 0, jmax), w.j2 = intlim(w.j2, 0, jmax);
  return w;
}

// Client arrays of the terrain: one vertex a node of the window, and two
// triangles a cell.  The cells are drawn flat, each in the colour and
// normal of its upper corner (i + 1, j + 1), the last vertex of both its
// triangles; so every node is shared by the cells round it and goes
// through GL once, not four times.
constexpr int MAX_NODE_VERTS = REGN_NODES_I * REGN_NODES_J;
constexpr int MAX_CELL_INDEXES = (REGN_NODES_I - 1) * (REGN_NODES_J - 1) * 6;
// Two sets of node arrays: a frame builds its arrays in one set while the
// set of the last kept picture stays as it was, so telling a still map from
// a changed one is a plain comparison and nothing is copied.
struct node_arrays {
  float xy[MAX_NODE_VERTS][2];
  float nrml[MAX_NODE_VERTS][3];
  unsigned char rgb[MAX_NODE_VERTS][4];
};
node_arrays node_sets[2];
int node_cur = 0;   // the set this frame builds
float (*node_xy)[2] = node_sets[0].xy;
float (*node_nrml)[3] = node_sets[0].nrml;
unsigned char (*node_rgb)[4] = node_sets[0].rgb;
// The triangles depend on the window's size alone: built again only when
// it changes.
unsigned int cell_index[MAX_CELL_INDEXES];
int index_dims[2] = {-1, -1};

// The colour table as the drawing calls show it, worked once a terrain
// draw rather than once a cell.
unsigned char frame_rgb[COLOURS][4];

void fill_frame_rgb()
{
  for (int index = 0; index < COLOURS; index++) {
    const float* c = col_rgb[index];
    const float r = c[0] * rgb_gload, g = c[1] * rgb_gload, b = c[2] * rgb_gload;
    unsigned char* out = frame_rgb[index];
    out[0] = (unsigned char)intlim(intround(r * 255), 0, 255);
    out[1] = (unsigned char)intlim(intround(g * 255), 0, 255);
    out[2] = (unsigned char)intlim(intround(b * 255), 0, 255);
    out[3] = 255;
  }
}

// A colour-table entry as the drawing calls show it.
void index_rgb(int index, unsigned char out[4])
{
  memcpy(out, frame_rgb[intlim(index, 0, COLOURS - 1)], 4);
}

void grey_rgb(float v, unsigned char out[4])
{
  out[0] = out[1] = out[2] = (unsigned char)intlim(intround(v * 255), 0, 255);
  out[3] = 255;
}

// Height of the cell's centre above the planet's sphere, m.
float cell_height(int i, int j)
{
  const int p = mnw.planet == 1 ? 1 : 0;
  const float R = con.planet_rad[p];
  float c[3] = {0, 0, 0};
  const int ii[4] = {i, i, i + 1, i + 1}, jj[4] = {j, j + 1, j + 1, j};
  for (int k = 0; k < 4; k++)
    for (int a = 0; a < 3; a++) c[a] += planexyz[ii[k]][jj[k]][a] * 0.25f;
  return sqrtf(c[0] * c[0] + (c[1] + R) * (c[1] + R) + c[2] * c[2]) - R;
}

// A cell of a square no scenery tile was found for: the world stands sea in
// for it, but the map does not know what ground lies there.  A cell with
// any such corner counts, so no strip of sea is left along the edge where
// the two squares share their nodes.
bool cell_unknown(int i, int j)
{
  return node_no_tile[i][j] || node_no_tile[i][j + 1] || node_no_tile[i + 1][j] || node_no_tile[i + 1][j + 1];
}

void cell_colour(int type, const cell_window& w, int i, int j, unsigned char out[4])
{
  if (cell_unknown(i, j)) return grey_rgb(MAP_UNKNOWN_GREY, out);
  const bool wet = cell_wet[i][j];
  switch (type) {
    case MAP_CHART: {
      if (!wet) return index_rgb(62, out);
      bool shore = false;
      for (int di = -1; di <= 1 && !shore; di++)
        for (int dj = -1; dj <= 1 && !shore; dj++) {
          const int a = intlim(i + di, w.i1, w.i2 - 1), b = intlim(j + dj, w.j1, w.j2 - 1);
          if (!cell_wet[a][b]) shore = true;
        }
      return index_rgb(shore ? 68 : 66, out);
    }
    case MAP_HEIGHTS: {
      int rgb[3];
      map_height_band(cell_height(i, j), wet, rgb);
      for (int k = 0; k < 3; k++) out[k] = (unsigned char)rgb[k];
      out[3] = 255;
      return;
    }
    case MAP_GREY: return grey_rgb(wet ? 0.1f : 0.7f, out);
    case MAP_SPECTRUM: {
      if (wet) return grey_rgb(0.5f, out);
      const float span = mnw.map_max_elev - mnw.map_min_elev;
      const float v = span != 0 ? fltlim((cell_height(i, j) - mnw.map_min_elev) / span, 0, 1) : 0.5f;
      float r, g, b;
      OGL_spectrum_of(v, &r, &g, &b);
      out[0] = (unsigned char)intlim(intround(r * 255), 0, 255);
      out[1] = (unsigned char)intlim(intround(g * 255), 0, 255);
      out[2] = (unsigned char)intlim(intround(b * 255), 0, 255);
      out[3] = 255;
      return;
    }
    default: return index_rgb(wet ? 63 : 61, out);
  }
}

// The terrain's picture is the same from frame to frame while the map
// stands still, and drawing it is most of a frame's work on a software
// renderer.  So the pixels of the map rectangle are kept from the last draw
// with what went into it: the pixels under it, the vertex arrays and every
// piece of GL state the draw depends on.  When all of that is the same
// again, the kept pixels are put back instead of drawing; the picture is
// byte for byte the one drawing would give.
struct terrain_picture {
  bool usable = false;   // the state allows keeping and restoring pixels
  uint64_t key = 0;
  int box[4] = {0, 0, 0, 0};   // window pixels: x, y, width, height
};
struct {
  bool valid = false;
  uint64_t key = 0;
  int box[4];
  int set = 0;     // the node arrays the picture was drawn from
  int verts = 0;
  std::vector<unsigned char> under, after;
  bool in_store = false;   // the picture goes back from picture_store
  // Where the kept draw may have left what lay under it showing: pixel
  // rectangles from the box's corner.  Where the draw changed a pixel it
  // covered it, and a covered pixel does not depend on what was under it:
  // the terrain is drawn without blending, logic operation, alpha, depth or
  // stencil test (all in the state key) and, for these parts to be found,
  // with every colour channel written.  So only these parts of what lies
  // under need to be as they were for the kept picture to be the one
  // drawing would give.
  struct part {
    int x, y, w, h;
  };
  std::vector<part> open;
} kept;
// This frame's pixels under the terrain.  Kept for the program's life, as
// the kept pictures are, so a frame allocates nothing.
std::vector<unsigned char> under_now;

// What the node arrays of the kept picture were built from.  When all of it
// is as it was, the arrays would come out as they were, so a still map
// skips projecting the grid and building and comparing the arrays, and
// goes straight to the GL state and the pixels under the picture.
struct terrain_inputs {
  int type, planet, imax, jmax;
  float win_x, win_y, os_x, os_z, scale, x1, y1, x2, y2, min_elev, max_elev, radius, gload;
  float colours[COLOURS][3];
};
struct {
  bool valid = false;
  terrain_inputs small;
  int dims[5];   // the window and index count of the kept draw
} kept_from;
float kept_xyz[REGN_NODES_I][REGN_NODES_J][3];
float kept_nrml[REGN_NODES_I][REGN_NODES_J][3];
int kept_landuse[REGN_NODES_I][REGN_NODES_J];

terrain_inputs inputs_now()
{
  terrain_inputs t;
  memset(&t, 0, sizeof t);   // no padding left undefined for the comparison
  const int p = mnw.planet == 1 ? 1 : 0;
  t.type = mnw.map_type, t.planet = p, t.imax = regn_imax[p], t.jmax = regn_jmax[p];
  t.win_x = mnw.win_x, t.win_y = mnw.win_y, t.os_x = mnw.map_os_x, t.os_z = mnw.map_os_z;
  t.scale = mnw.map_scale;
  t.x1 = mnw.map_bound_x1, t.y1 = mnw.map_bound_y1, t.x2 = mnw.map_bound_x2, t.y2 = mnw.map_bound_y2;
  t.min_elev = mnw.map_min_elev, t.max_elev = mnw.map_max_elev;
  t.radius = con.planet_rad[p], t.gload = rgb_gload;
  memcpy(t.colours, col_rgb, sizeof t.colours);
  return t;
}

// Wetness comes from the land use unless a replacement surface answers it.
bool inputs_comparable() { return !terrain_override.wet; }

void keep_inputs(const int dims[5])
{
  kept_from.valid = inputs_comparable();
  if (!kept_from.valid) return;
  kept_from.small = inputs_now();
  memcpy(kept_from.dims, dims, sizeof kept_from.dims);
  memcpy(kept_xyz, planexyz, sizeof kept_xyz);
  memcpy(kept_nrml, planenrml, sizeof kept_nrml);
  memcpy(kept_landuse, landuse, sizeof kept_landuse);
}

bool inputs_as_kept()
{
  if (!kept_from.valid || !kept.valid || !inputs_comparable()) return false;
  const terrain_inputs t = inputs_now();
  return !memcmp(&t, &kept_from.small, sizeof t) && !memcmp(kept_landuse, landuse, sizeof kept_landuse) &&
         !memcmp(kept_xyz, planexyz, sizeof kept_xyz) && !memcmp(kept_nrml, planenrml, sizeof kept_nrml);
}

uint64_t hash_bytes(uint64_t h, const void* p, size_t n)
{
  const unsigned char* b = (const unsigned char*)p;
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    uint64_t v;
    memcpy(&v, b + k, 8);
    h = (h ^ v) * 0x100000001b3ULL;
    h ^= h >> 29;
  }
  for (; k < n; k++) h = (h ^ b[k]) * 0x100000001b3ULL;
  return h;
}

// Everything of the GL state the lit, flat terrain draw depends on; false
// when pixels drawn back would not come out as they were read.
bool state_key(uint64_t* h)
{
  GLfloat f[128];
  GLint v[64];
  int nf = 0, nv = 0;
  glGetFloatv(GL_PROJECTION_MATRIX, f + nf), nf += 16;
  glGetFloatv(GL_MODELVIEW_MATRIX, f + nf), nf += 16;
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, f + nf), nf += 4;
  for (GLenum q : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION}) glGetLightfv(GL_LIGHT0, q, f + nf), nf += 4;
  for (GLenum q : {GL_SPOT_CUTOFF, GL_CONSTANT_ATTENUATION, GL_LINEAR_ATTENUATION, GL_QUADRATIC_ATTENUATION})
    glGetLightfv(GL_LIGHT0, q, f + nf), nf += 1;
  for (GLenum q : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION}) glGetMaterialfv(GL_FRONT, q, f + nf), nf += 4;
  glGetMaterialfv(GL_FRONT, GL_SHININESS, f + nf), nf += 1;
  glGetIntegerv(GL_VIEWPORT, v + nv), nv += 4;
  glGetIntegerv(GL_SCISSOR_BOX, v + nv), nv += 4;
  glGetIntegerv(GL_POLYGON_MODE, v + nv), nv += 2;
  glGetIntegerv(GL_COLOR_WRITEMASK, v + nv), nv += 4;
  for (GLenum q : {GL_CULL_FACE_MODE, GL_FRONT_FACE, GL_COLOR_MATERIAL_FACE, GL_COLOR_MATERIAL_PARAMETER,
                   GL_LIGHT_MODEL_TWO_SIDE, GL_SHADE_MODEL})
    glGetIntegerv(q, v + nv), nv += 1;
  for (GLenum cap : {GL_LIGHTING, GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3, GL_LIGHT4, GL_LIGHT5, GL_LIGHT6,
                     GL_LIGHT7, GL_COLOR_MATERIAL, GL_NORMALIZE, GL_RESCALE_NORMAL, GL_CULL_FACE,
                     GL_POLYGON_STIPPLE, GL_POLYGON_SMOOTH, GL_POLYGON_OFFSET_FILL, GL_COLOR_LOGIC_OP,
                     GL_STENCIL_TEST, GL_DITHER, GL_FOG, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_BLEND,
                     GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2,
                     GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5})
    v[nv++] = glIsEnabled(cap);
  // Pixels put back go through the pixel transfer: it must leave them be.
  GLfloat t[10];
  int nt = 0;
  for (GLenum q : {GL_ZOOM_X, GL_ZOOM_Y, GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE})
    glGetFloatv(q, t + nt++);
  for (GLenum q : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS}) glGetFloatv(q, t + nt++);
  for (int k = 0; k < 6; k++)
    if (t[k] != 1) return false;
  for (int k = 6; k < 10; k++)
    if (t[k] != 0) return false;
  if (glIsEnabled(GL_MAP_COLOR) || glIsEnabled(GL_TEXTURE_GEN_S)) return false;
  *h = hash_bytes(hash_bytes(*h, f, sizeof(GLfloat) * (size_t)nf), v, sizeof(GLint) * (size_t)nv);
  return true;
}

void read_box(const int box[4], std::vector<unsigned char>& out)
{
  out.resize((size_t)box[2] * box[3] * 4);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(box[0], box[1], box[2], box[3], GL_BGRA, GL_UNSIGNED_BYTE, out.data());
  glPopClientAttrib();
}

void draw_box(const int box[4], const std::vector<unsigned char>& px)
{
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(vp[0], vp[0] + vp[2], vp[1], vp[1] + vp[3], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // A quarter pixel in: each kept pixel lands on its own window pixel.
  glRasterPos2f(box[0] + 0.25f, box[1] + 0.25f);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glDrawPixels(box[2], box[3], GL_BGRA, GL_UNSIGNED_BYTE, px.data());
  glPopClientAttrib();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

// The kept picture also lives in a texture, copied there and back by
// framebuffer blits (nearest, equal size, scissor off): putting it back
// then converts and uploads nothing, where glDrawPixels sends the whole
// box through the pixel path every frame.  Without framebuffer objects, or
// when the texture cannot be a target, it goes back by glDrawPixels.
struct {
  bool tried = false, ok = false;
  GLuint fbo = 0, tex = 0;
  int w = 0, h = 0;
  PFNGLGENFRAMEBUFFERSPROC gen_fbo = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bind_fbo = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC attach = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
  PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
} picture_store;

bool store_ready(int w, int h)
{
  auto& ps = picture_store;
  if (!ps.tried) {
    ps.tried = true;
    ps.gen_fbo = (PFNGLGENFRAMEBUFFERSPROC)plat_gl_proc("glGenFramebuffers");
    ps.bind_fbo = (PFNGLBINDFRAMEBUFFERPROC)plat_gl_proc("glBindFramebuffer");
    ps.attach = (PFNGLFRAMEBUFFERTEXTURE2DPROC)plat_gl_proc("glFramebufferTexture2D");
    ps.status = (PFNGLCHECKFRAMEBUFFERSTATUSPROC)plat_gl_proc("glCheckFramebufferStatus");
    ps.blit = (PFNGLBLITFRAMEBUFFERPROC)plat_gl_proc("glBlitFramebuffer");
    ps.ok = ps.gen_fbo && ps.bind_fbo && ps.attach && ps.status && ps.blit;
    if (ps.ok) {
      ps.gen_fbo(1, &ps.fbo);
      glGenTextures(1, &ps.tex);
    }
  }
  if (!ps.ok) return false;
  if (w <= ps.w && h <= ps.h) return true;
  // Sized to the largest box yet, in the byte order the window's pixels
  // are read in.
  GLint bound;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, ps.tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, (GLuint)bound);
  GLint draw_fb;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_fb);
  ps.bind_fbo(GL_DRAW_FRAMEBUFFER, ps.fbo);
  ps.attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ps.tex, 0);
  ps.ok = ps.status(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  ps.bind_fbo(GL_DRAW_FRAMEBUFFER, (GLuint)draw_fb);
  if (ps.ok) ps.w = w, ps.h = h;
  return ps.ok;
}

// One blit between the window box and the store's corner, scissor off.
void store_blit(const int box[4], bool to_store)
{
  auto& ps = picture_store;
  GLint read_fb, draw_fb;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_fb);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_fb);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  if (scissor) glDisable(GL_SCISSOR_TEST);
  const int x0 = box[0], y0 = box[1], x1 = box[0] + box[2], y1 = box[1] + box[3];
  if (to_store) {
    ps.bind_fbo(GL_DRAW_FRAMEBUFFER, ps.fbo);
    ps.blit(x0, y0, x1, y1, 0, 0, box[2], box[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    ps.bind_fbo(GL_READ_FRAMEBUFFER, ps.fbo);
    ps.blit(0, 0, box[2], box[3], x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  ps.bind_fbo(GL_READ_FRAMEBUFFER, (GLuint)read_fb);
  ps.bind_fbo(GL_DRAW_FRAMEBUFFER, (GLuint)draw_fb);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

// The kept picture back into its box.
void put_back(const int box[4])
{
  if (kept.in_store) store_blit(box, false);
  else draw_box(box, kept.after);
}

// Reads what lies under the terrain and, when it and everything else are
// as at the kept draw, puts the kept picture back: true.  Else fills `pic`
// for keep_picture after the draw.
// The window box the terrain draws into and the key of everything it
// depends on; false when the pixels cannot be kept.
bool picture_box_and_key(const int dims[5], int box[4], uint64_t* key)
{
  GLint vp[4], sc[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  glGetIntegerv(GL_SCISSOR_BOX, sc);
  if (!glIsEnabled(GL_SCISSOR_TEST)) memcpy(sc, vp, sizeof sc);
  const int x0 = std::max(vp[0], sc[0]), y0 = std::max(vp[1], sc[1]);
  const int x1 = std::min(vp[0] + vp[2], sc[0] + sc[2]), y1 = std::min(vp[1] + vp[3], sc[1] + sc[3]);
  if (x1 <= x0 || y1 <= y0) return false;
  box[0] = x0, box[1] = y0, box[2] = x1 - x0, box[3] = y1 - y0;
  uint64_t h = 0xcbf29ce484222325ULL;
  h = hash_bytes(h, dims, sizeof(int) * 5);
  if (!state_key(&h)) {
    kept.valid = false;
    return false;
  }
  *key = h;
  return true;
}

bool same_picture_as_before(const cell_window& w, int verts, int indexes, terrain_picture* pic)
{
  const int dims[5] = {w.i1, w.j1, w.i2, w.j2, indexes};
  int box[4];
  uint64_t h;
  if (!picture_box_and_key(dims, box, &h)) return false;
  pic->usable = true;
  pic->key = h;
  memcpy(pic->box, box, sizeof box);
  read_box(box, under_now);
  const node_arrays& was = node_sets[kept.set];
  const size_t nv = (size_t)verts;
  if (kept.valid && kept.key == h && !memcmp(kept.box, box, sizeof box) && kept.verts == verts &&
      kept.set != node_cur && !memcmp(was.xy, node_xy, sizeof node_xy[0] * nv) &&
      !memcmp(was.nrml, node_nrml, sizeof node_nrml[0] * nv) &&
      !memcmp(was.rgb, node_rgb, sizeof node_rgb[0] * nv) && kept.under == under_now) {
    put_back(box);
    keep_inputs(dims);
    return true;
  }
  return false;
}

// A still map: the inputs, the state and the pixels under it as at the kept
// draw put the kept picture back; false leaves the frame to the full pass.
// The parts of the box where the draw left pixels as they were, a band of
// rows at a time: runs of such columns, runs closer than a gap joined.
void find_open_parts(const int box[4])
{
  kept.open.clear();
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  if (!(mask[0] && mask[1] && mask[2] && mask[3])) {
    kept.open.push_back({0, 0, box[2], box[3]});
    return;
  }
  constexpr int BAND = 16, GAP = 32;
  const int w = box[2], h = box[3];
  std::vector<char> open_col((size_t)w);
  const uint32_t* under = (const uint32_t*)kept.under.data();
  const uint32_t* after = (const uint32_t*)kept.after.data();
  for (int y0 = 0; y0 < h; y0 += BAND) {
    const int y1 = std::min(h, y0 + BAND);
    std::fill(open_col.begin(), open_col.end(), 0);
    for (int y = y0; y < y1; y++)
      for (int x = 0; x < w; x++)
        if (under[(size_t)y * w + x] == after[(size_t)y * w + x]) open_col[(size_t)x] = 1;
    for (int x = 0; x < w;) {
      if (!open_col[(size_t)x]) {
        x++;
        continue;
      }
      int end = x + 1, last = x;
      while (end < w && end - last <= GAP) {
        if (open_col[(size_t)end]) last = end;
        end++;
      }
      kept.open.push_back({x, y0, last + 1 - x, y1 - y0});
      x = last + 1;
    }
  }
}

// Whether the open parts of what lies under the box now are as they were.
bool open_parts_as_kept(const int box[4])
{
  static std::vector<unsigned char> now;
  const size_t row = (size_t)box[2] * 4;
  for (const auto& q : kept.open) {
    const int part_box[4] = {box[0] + q.x, box[1] + q.y, q.w, q.h};
    read_box(part_box, now);
    for (int r = 0; r < q.h; r++)
      if (memcmp(now.data() + (size_t)r * q.w * 4, kept.under.data() + (size_t)(q.y + r) * row + (size_t)q.x * 4,
                 (size_t)q.w * 4))
        return false;
  }
  return true;
}

bool still_picture_put_back()
{
  if (!inputs_as_kept()) return false;
  OGL_setstate(FOG_OFF, 0, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_OFF, DWRITE_OFF);
  glShadeModel(GL_FLAT);
  int box[4];
  uint64_t h;
  bool same = picture_box_and_key(kept_from.dims, box, &h) && kept.valid && kept.key == h &&
              !memcmp(kept.box, box, sizeof box);
  if (same) {
    same = open_parts_as_kept(box);
    if (same) put_back(box);
  }
  glShadeModel(GL_SMOOTH);
  return same;
}

void keep_picture(const terrain_picture& pic, int verts)
{
  kept.valid = false;
  if (!pic.usable) return;
  read_box(pic.box, kept.after);
  kept.in_store = store_ready(pic.box[2], pic.box[3]);
  if (kept.in_store) store_blit(pic.box, true);
  kept.under.swap(under_now);
  find_open_parts(pic.box);
  kept.key = pic.key;
  memcpy(kept.box, pic.box, sizeof kept.box);
  kept.set = node_cur;
  kept.verts = verts;
  kept.valid = true;
  // The next frame builds in the other set, leaving this one to compare with.
  node_cur = 1 - node_cur;
  node_xy = node_sets[node_cur].xy;
  node_nrml = node_sets[node_cur].nrml;
  node_rgb = node_sets[node_cur].rgb;
}

void plot_flat_terrain(const cell_window& w)
{
  const int type = mnw.map_type;
  fill_frame_rgb();
  for (int i = w.i1; i < w.i2; i++)
    for (int j = w.j1; j < w.j2; j++) cell_wet[i][j] = poly_is_wet(i, j) ? 1 : 0;
  const int cols = w.j2 - w.j1 + 1;   // nodes along j
  auto node = [&](int i, int j) { return (i - w.i1) * cols + (j - w.j1); };
  for (int i = w.i1; i <= w.i2; i++)
    for (int j = w.j1; j <= w.j2; j++) {
      const int v = node(i, j);
      node_xy[v][0] = plotxyz[i][j][0];
      node_xy[v][1] = plotxyz[i][j][1];
      // The first row and column of nodes lead no cell.
      if (i == w.i1 || j == w.j1) {
        memset(node_nrml[v], 0, sizeof node_nrml[v]);
        memset(node_rgb[v], 0, sizeof node_rgb[v]);
        continue;
      }
      cell_colour(type, w, i - 1, j - 1, node_rgb[v]);
      memcpy(node_nrml[v], planenrml[i - 1][j - 1], sizeof node_nrml[v]);
    }
  const int n = (w.i2 - w.i1) * (w.j2 - w.j1) * 6;
  if (index_dims[0] != w.i2 - w.i1 || index_dims[1] != w.j2 - w.j1) {
    index_dims[0] = w.i2 - w.i1, index_dims[1] = w.j2 - w.j1;
    int q = 0;
    for (int i = w.i1; i < w.i2; i++)
      for (int j = w.j1; j < w.j2; j++) {
        // Corners as the cell's quad runs: a (i, j), b (i, j + 1), c (i + 1,
        // j + 1), d (i + 1, j); triangles a-b-c and d-a-c keep its turning
        // sense and both end on c.
        const unsigned a = (unsigned)node(i, j), b = (unsigned)node(i, j + 1),
                       c = (unsigned)node(i + 1, j + 1), d = (unsigned)node(i + 1, j);
        const unsigned tri[6] = {a, b, c, d, a, c};
        memcpy(cell_index + q, tri, sizeof tri);
        q += 6;
      }
  }
  if (n <= 0) return;
  OGL_setstate(FOG_OFF, 0, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_OFF, DWRITE_OFF);
  glShadeModel(GL_FLAT);
  const int verts = (w.i2 - w.i1 + 1) * cols;
  terrain_picture pic;
  if (!same_picture_as_before(w, verts, n, &pic)) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, node_xy);
    glNormalPointer(GL_FLOAT, 0, node_nrml);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, node_rgb);
    glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_INT, cell_index);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    keep_picture(pic, verts);
    const int dims[5] = {w.i1, w.j1, w.i2, w.j2, n};
    if (kept.valid) keep_inputs(dims);
  }
  glShadeModel(GL_SMOOTH);
}

void map_light()
{
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1}, dir[4] = {-0.55f, 0.55f, -0.55f, 0};
  glLightfv(GL_LIGHT0, GL_AMBIENT, grey);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, grey);
  glLightfv(GL_LIGHT0, GL_POSITION, dir);
}

// ---------------------------------------------------------------------------
// Layers over the terrain
// ---------------------------------------------------------------------------

bool in_rect(float x, float y)
{
  return x >= mnw.map_bound_x1 && x <= mnw.map_bound_x2 && y >= mnw.map_bound_y1 &&
         y <= mnw.map_bound_y2;
}

void latlon_point(float lat, float lon, float el, float* x, float* y)
{
  float lx, ly, lz;
  xyz_with_latlonel(&lx, &ly, &lz, lat, lon, el);
  *x = ret_x(lx);
  *y = ret_y(lz);
}

void plot_airports(int colour)
{
  for (int k = 0; k <= apt_lcl_max && k < APT_LCL_CAP; k++) {
    const int a = apt_lcl_to_wrl[k];
    if (a < 0 || a >= APT_WRL_CAP || apt_lo_ind[a] < 0 || apt_lo_ind[a] >= RWY_WRL_CAP) continue;
    const int r = apt_lo_ind[a];
    float x, y;
    latlon_point(rwy_lat[r], rwy_lon[r], apt_h[a], &x, &y);
    plot_build_apt(x, y, colour, a, 1, 1);
  }
}

void plot_obstacles(int colour)
{
  for (int k = 0; k <= mnw.mas_max && k < MAS_CAP; k++) {
    const int o = mas_obj[k];
    if (o < 0 || o >= OBJ_CAP || obj_typ[o] < 2 || obj_typ[o] > 8) continue;
    const float x = ret_x(mas_xyzpsi[k][0]), y = ret_y(mas_xyzpsi[k][2]);
    if (in_rect(x, y)) plot_thing(x, y, colour, 0, 3, 0);
  }
}

void plot_navaids(int colour)
{
  const bool profile = mnw.map_type == MAP_PROFILE;
  for (int k = 0; k <= nav_wrl_max && k < NAV_WRL_CAP; k++) {
    if (!nav_inreg[k]) continue;
    const int t = nav_type[k];
    const bool shown = profile ? ((t >= 2 && t <= 9) || t == 12) : (t == 2 || t == 3 || t == 12);
    if (!shown) continue;
    float x, y;
    latlon_point(nav_lat[k], nav_lon[k], nav_h[k], &x, &y);
    plot_thing(x, y, colour, 1, t, k);
  }
}

// Every line-feature table up to the region's last record: a strip through
// the middles of the records' two edge points, broken at each chain end.
void plot_vectors()
{
  struct table {
    const float (*rec)[GEO_REC];
    int last, cap, colour;
  } tables[] = {
      {geo_roads, mnw.road_max, ROADS_CAP, 61},
      {geo_trails, mnw.trail_max, TRAILS_CAP, 82},
      {geo_railroads, mnw.railroad_max, RAILROADS_CAP, 65},
      {geo_powerlines, mnw.powerline_max, POWERLINES_CAP, 64},
      {geo_taxilines, mnw.taxiline_max, TAXILINES_CAP, 86},
      {geo_rivers, mnw.river_max, RIVERS_CAP, 89},
  };
  const float alpha = fltlim((mnw.map_zoom - 1) * 0.166667f + 0.5f, 0.5f, 1);
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_OFF, DWRITE_OFF);
  for (const table& t : tables) {
    OGL_setcolorINDEX(t.colour, alpha);
    bool open = false;
    for (int k = 0; k <= t.last && k < t.cap; k++) {
      const float* r = t.rec[k];
      if (r[8] == 0) continue;
      if (!open) glBegin(GL_LINE_STRIP), open = true;
      glVertex2f(mnw.win_x + ret_x((r[0] + r[3]) / 2), mnw.win_y + ret_y((r[2] + r[5]) / 2));
      if (r[8] == -999) glEnd(), open = false;
    }
    if (open) glEnd();
  }
}

void plot_fixes(int colour)
{
  for (int k = 0; k <= fix_wrl_max && k < FIX_WRL_CAP; k++) {
    if (!fix_inreg[k]) continue;
    float x, y;
    latlon_point(fix_lat[k], fix_lon[k], 0, &x, &y);
    x = truncf(x), y = truncf(y);
    plot_thing(x, y, colour, 0, 97, 0);
    char name[FIX_NAME_LEN + 1];
    snprintf(name, sizeof name, "%.*s", (int)FIX_NAME_LEN, fix_name[k]);
    OGL_string(colour, x - 14, y - 13, name, 9999, MAP_FONT);
  }
}

void plot_boats_and_fire()
{
  const int codes[4] = {101, 100, 102, 103};
  for (int b = 0; b < 4; b++)
    if (xyz_inregion(env.boat_x[b], env.boat_y[b], env.boat_z[b], 0))
      plot_thing(ret_x(env.boat_x[b]), ret_y(env.boat_z[b]), 61, 0, codes[b], 0);
  if (scn.fire_avail && atm.temp_sea_C > 0 && atm.rain == 0)
    plot_thing(ret_x(scn.firexyz[0][0]), ret_y(scn.firexyz[0][2]), 61, 0, 104, 0);
}

void plot_scales()
{
  const float x1 = mnw.map_bound_x1, y1 = mnw.map_bound_y1, x2 = mnw.map_bound_x2,
              y2 = mnw.map_bound_y2;
  OGL_line(65, 1, x1 + 5, y1 + 5, x2, y1 + 5);
  OGL_line(65, 1, x1 + 5, y1 + 5, x1 + 5, y2);
  // The ticks first and then their numbers, so the lines and the glyphs
  // are two draws rather than one each; ticks stand over 100 units apart,
  // so no number meets another tick and the picture is the same.
  const int n = map_tick_nm(mnw.map_zoom);
  const float step = n * con.nmtomtrs * mnw.map_scale;
  for (int d = n; d < 180; d += n) {
    const float x = x1 + d * con.nmtomtrs * mnw.map_scale;
    OGL_line(65, 1, x, y1 + 5, x, y1 + 10);
    if (!(step > 20)) OGL_number(65, x - 6, y1 + 12, (float)d, 3, 0, 0, MAP_FONT);
  }
  for (int d = n; d < 120; d += n) {
    const float y = y1 + d * con.nmtomtrs * mnw.map_scale;
    OGL_line(65, 1, x1 + 5, y, x1 + 10, y);
    if (!(step > 20)) OGL_number(65, x1 + 12, y - 3, (float)d, 3, 0, 0, MAP_FONT);
  }
  if (!(step > 20)) return;
  for (int d = n; d < 180; d += n)
    OGL_number(65, x1 + d * con.nmtomtrs * mnw.map_scale - 6, y1 + 12, (float)d, 3, 0, 0, MAP_FONT);
  for (int d = n; d < 120; d += n)
    OGL_number(65, x1 + 12, y1 + d * con.nmtomtrs * mnw.map_scale - 3, (float)d, 3, 0, 0, MAP_FONT);
}

}  // namespace

void plot_2d_map(int borders)
{
  const float x1 = mnw.map_bound_x1, y1 = mnw.map_bound_y1, x2 = mnw.map_bound_x2,
              y2 = mnw.map_bound_y2;
  const int type = mnw.map_type;
  const map_layers_struct L = map_layers(type, mnw.map_zoom);
  const int p = mnw.planet == 1 ? 1 : 0;

  OGL_scissors(x1, y1, x2 - x1, y2 - y1);
  map_light();
  if (type == MAP_TEXTURED || !still_picture_put_back()) {
    const cell_window w = project_grid();
    if (w.i2 > w.i1 && w.j2 > w.j1) {
      if (type == MAP_TEXTURED)
        terrain_grid_2d_3d(plotxyz, w.i1, w.j1, w.i2, w.j2, regn_imax[p] / 2, regn_jmax[p] / 2, 2,
                           -999.0f, borders);
      else
        plot_flat_terrain(w);
    }
  }

  {
  // Symbols, labels, text and lines are kept and go to GL a run at a time
  // rather than a draw or two each (the navaid labels alone are some two
  // hundred): on a software renderer the draws are the cost, not their few
  // pixels.  Anything drawn straight to GL below draws what is kept first.
  OGL_shape_runs batch;
  plot_airports(L.apt_colour);
  if (L.obstacles) plot_obstacles(L.obs_colour);
  if (L.navaids) plot_navaids(L.nav_colour);
  if (L.vectors) plot_vectors();
  if (L.fixes) plot_fixes(L.nav_colour);
  plot_boats_and_fire();

  if (type == MAP_GREY && atm.rain > 0) {
    plot_radar_tex(x1, y1, x2, y2, ret_x(mnw.lox), ret_y(mnw.hiz), ret_x(mnw.lox), ret_y(mnw.loz),
                   ret_x(mnw.hix), ret_y(mnw.loz), ret_x(mnw.hix), ret_y(mnw.hiz), 1);
    OGL_scissors(x1, y1, x2 - x1, y2 - y1);
  }

  for (int k = 0; k < REPLAY_RECORDS; k++)
    plot_path(k == 0, ret_x(pat.snap[k].pln_loc[0]), ret_y(pat.snap[k].pln_loc[2]), k, 1);
  plot_path_flush();

  plot_thing(ret_x((float)flt[0].x), ret_y((float)flt[0].z), 54, 0, 99, 0);

  plot_scales();
  }
  OGL_scissors_end();
}
