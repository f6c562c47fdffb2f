// WRL_MAP.cpp -- Terrasmith's screens: the main screen with the map of the
// tile (its frame, overlay buttons, tile corner fields, pan-and-zoom dial,
// mouse read-out and the mode's own screen), the rendering-options screen,
// and the editor's drawing of the map.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "KL_BITMAP.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_MAP_PLOT.h"
#include "KL_MAP_TEX.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "KL_TYPES_tile.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "WRL_APT.h"
#include "WRL_EDIT.h"
#include "WRL_MODES.h"
#include "WRL_PROCS.h"

float plotxyz[451][401][3];

namespace {

constexpr int COL_TEXT = 61, COL_AIRPORT = 86, COL_NAVAID = 92, COL_OUTLINE = 65;

// The tile's grid as far as the planet's tile files go.
int grid_imax() { return file_imax[mnw.planet == 1 ? 1 : 0]; }
int grid_jmax() { return file_jmax[mnw.planet == 1 ? 1 : 0]; }

bool on_tile(float lat, float lon)
{
  return lat >= wset.map_lat_file && lat <= wset.map_lat_file + 1 && lon >= wset.map_lon_file &&
         lon <= wset.map_lon_file + 1;
}

// Textures on the map show their own colours: full ambient light, no
// diffuse part.
void plain_map_light()
{
  const float zero[4] = {0, 0, 0, 1}, one[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
  glLightfv(GL_LIGHT0, GL_AMBIENT, one);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, zero);
}

// Cells in two flat colours, water blue and land green, when textures are off.
void plot_flat_cells(int i1, int j1, int i2, int j2)
{
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_OFF, DWRITE_OFF);
  for (int pass = 0; pass < 2; pass++) {
    OGL_setcolorINDEX(pass ? 90 : 68, 1);
    glBegin(GL_QUADS);
    for (int i = i1; i < i2; i++)
      for (int j = j1; j < j2; j++) {
        const int slot = landuse_to_tex(landuse[i][j]);
        const bool wet = slot >= 0 && slot < LAND_TEXES && con.tex_is_water[slot];
        if (wet != (pass == 1)) continue;
        const int ii[4] = {i, i, i + 1, i + 1}, jj[4] = {j, j + 1, j + 1, j};
        for (int k = 0; k < 4; k++) glVertex2f(plotxyz[ii[k]][jj[k]][0], plotxyz[ii[k]][jj[k]][1]);
      }
    glEnd();
  }
}

// The cells i1..i2-1 by j1..j2-1 that can reach into the map rectangle:
// every column (row) of nodes whose screen x (y) lies wholly on one side of
// the rectangle is left out with the cells beyond it.
void cells_on_map(int imax, int jmax, int* i1, int* j1, int* i2, int* j2)
{
  const float ox = mnw.win_x, oy = mnw.win_y;
  const float x1 = ox + mnw.map_bound_x1, x2 = ox + mnw.map_bound_x2;
  const float y1 = oy + mnw.map_bound_y1, y2 = oy + mnw.map_bound_y2;
  auto col_left = [&](int i) {   // every node of column i west of the map
    for (int j = 0; j <= jmax; j++) if (plotxyz[i][j][0] >= x1) return false;
    return true;
  };
  auto col_right = [&](int i) {
    for (int j = 0; j <= jmax; j++) if (plotxyz[i][j][0] <= x2) return false;
    return true;
  };
  auto row_below = [&](int j) {
    for (int i = 0; i <= imax; i++) if (plotxyz[i][j][1] >= y1) return false;
    return true;
  };
  auto row_above = [&](int j) {
    for (int i = 0; i <= imax; i++) if (plotxyz[i][j][1] <= y2) return false;
    return true;
  };
  *i1 = 0, *i2 = imax, *j1 = 0, *j2 = jmax;
  while (*i1 < imax && col_left(*i1 + 1)) ++*i1;
  while (*i2 > *i1 && col_right(*i2 - 1)) --*i2;
  while (*j1 < jmax && row_below(*j1 + 1)) ++*j1;
  while (*j2 > *j1 && row_above(*j2 - 1)) --*j2;
}

// Airports on the tile as their runways' centre lines, navaids as rings.
void plot_airports_and_navaids()
{
  const float ox = mnw.win_x, oy = mnw.win_y;
  const int mode = wset.edit_mode;
  for (int a = 0; a <= apt_wrl_max && a < APT_WRL_CAP; a++)
    for (int r = apt_lo_ind[a]; r <= apt_hi_ind[a] && r >= 0 && r <= rwy_wrl_max; r++) {
      if (!on_tile(rwy_lat[r], rwy_lon[r])) continue;
      float la[4], lo[4];
      wrl_build_rwy(r, la, lo);
      // Each runway of an airport in its own grey under the manual light;
      // in airport mode the selected runway in white.
      OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_OFF, DWRITE_OFF);
      if (mode == WRL_MODE_AIRPORTS && a == wset.apt_index && r == wset.rwy_index) {
        OGL_setcolorINDEX(COL_TEXT, 1);
      } else {
        const float g = wrl_runway_grey(r - apt_lo_ind[a]);
        OGL_setcolorRGBA(g, g, g, 1, 0);
      }
      glBegin(GL_QUADS);
      for (int k : {2, 3, 1, 0}) glVertex2f(ox + ret_x(lo[k], la[k]), oy + ret_y(la[k]));
      glEnd();
      // In polyline mode the centre line, from the middle of one end to the
      // middle of the other.
      if (mode == WRL_MODE_LINES) {
        const float la1 = 0.5f * (la[0] + la[1]), lo1 = 0.5f * (lo[0] + lo[1]);
        const float la2 = 0.5f * (la[2] + la[3]), lo2 = 0.5f * (lo[2] + lo[3]);
        OGL_line(COL_AIRPORT, 1, ox + ret_x(lo1, la1), oy + ret_y(la1), ox + ret_x(lo2, la2), oy + ret_y(la2));
      }
    }
  for (int n = 0; n <= nav_wrl_max && n < NAV_WRL_CAP; n++) {
    if (nav_type[n] == 0 || !on_tile(nav_lat[n], nav_lon[n])) continue;
    OGL_framecircle(COL_NAVAID, ox + ret_x(nav_lon[n], nav_lat[n]), oy + ret_y(nav_lat[n]), 4);
  }
}

// Degrees, minutes and seconds (degrees and minutes cut towards zero,
// seconds rounded), then the decimal value.
void plot_angle(float x, float y, float v)
{
  const double a = std::fabs((double)v);
  const int deg = (int)a, min = (int)((a - deg) * 60);
  const int sec = (int)std::lround(((a - deg) * 60 - min) * 60);
  char s[80];
  snprintf(s, sizeof s, "%s%d %02d' %02d\"   %.5f", v < 0 ? "-" : "", deg, min, sec, (double)v);
  OGL_string(COL_TEXT, x, y, s, 9999, 100);
}

// The reference bitmap over the map at half opacity, clipped to the map.
void plot_overlay()
{
  const float x1 = mnw.map_bound_x1, y1 = mnw.map_bound_y1;
  const float s = wset.dx_tot[WRL_OVERLAY_TEX] > 0 ? wset.dx_use[WRL_OVERLAY_TEX] / wset.dx_tot[WRL_OVERLAY_TEX] : 1;
  const float t = wset.dy_tot[WRL_OVERLAY_TEX] > 0 ? wset.dy_use[WRL_OVERLAY_TEX] / wset.dy_tot[WRL_OVERLAY_TEX] : 1;
  float ax, ay, bx, by;
  if (wset.edit_mode == WRL_MODE_AIRPORTS) {
    const float h = mnw.map_bound_y2 - y1;
    const float aspect = wset.dy_use[WRL_OVERLAY_TEX] > 0
                             ? wset.dx_use[WRL_OVERLAY_TEX] / wset.dy_use[WRL_OVERLAY_TEX] : 1;
    ax = x1, ay = y1, bx = x1 + h * aspect, by = y1 + h;
  } else {
    const float lat0 = wset.map_lat_file, lon0 = wset.map_lon_file;
    ax = ret_x(lon0, lat0), ay = ret_y(lat0);
    bx = ret_x(lon0 + 1, lat0), by = ret_y(lat0 + 1);
  }
  OGL_scissors(x1, y1, mnw.map_bound_x2 - x1, mnw.map_bound_y2 - y1);
  OGL_2dquad(WRL_OVERLAY_TEX, 61, 0.5f, ax, ay, 0, 0, ax, by, 0, t, bx, by, s, t, bx, ay, s, 0, 1,
             ATEST_OFF, BLEND_ON);
  OGL_scissors_end();
}

void open_overlay()
{
  char name[KL_STR] = "", path[KL_STR] = "";
  if (!MACIBM_opensave(998, 16, name, path)) return;
  const size_t n = strlen(path);
  if (n < 4) return;
  path[n - 4] = 0;   // the loader adds the extension
  int w = 0, h = 0;
  wset.has_overlay = OGL_texbmp(BMP_TEXTURE, WRL_OVERLAY_TEX, TEX_RGB, path, &w, &h);
  int pw = 1, ph = 1;
  while (pw < w) pw *= 2;
  while (ph < h) ph *= 2;
  wset.dx_use[WRL_OVERLAY_TEX] = (float)w, wset.dy_use[WRL_OVERLAY_TEX] = (float)h;
  wset.dx_tot[WRL_OVERLAY_TEX] = (float)pw, wset.dy_tot[WRL_OVERLAY_TEX] = (float)ph;
}

void main_screen()
{
  BTN_frame2(0, 0, 0, mnw.win_dx, mnw.win_dy, "");
  const float x1 = mnw.map_bound_x1, y1 = mnw.map_bound_y1, x2 = mnw.map_bound_x2, y2 = mnw.map_bound_y2;
  OGL_framerect(COL_OUTLINE, 1, x1 - 5, y1 - 5, x2 - x1 + 10, y2 - y1 + 10);

  if (BTN_bool_action(800, 722, 0, 0, mnw.text[68])) wset.has_overlay = 0;
  if (BTN_bool_action(930, 722, 0, 0, mnw.text[69])) open_overlay();

  mnw.map_scale = (y2 - y1) * mnw.map_zoom;
  // The land-use sets are chosen by the tile's place.
  flt[0].lat = wset.map_lat_file + 0.5f;
  flt[0].lon = wset.map_lon_file + 0.5f;
  prep_border_texes();
  plot_2d_map(1);

  const int mode = wset.edit_mode;
  if (mode != WRL_MODE_AIRPORTS) {
    // The tile's corner: at the top of the column, or in the navaid mode
    // (whose fields fill the top) above the navaid's own fields.
    const float fy = mode == WRL_MODE_NAVAIDS ? WRL_CORNER_Y_NAVAIDS : WRL_CORNER_Y;
    float lat = wset.map_lat_file, lon = wset.map_lon_file;
    BTN_float_range(COL_TEXT, WRL_CORNER_LAT_X, fy, &lat, 3, 0, -90, 89, mnw.text[70],
                    "This is the latitude  of the lower-left (south-west) corner of the env file currently displayed.");
    BTN_float_range(COL_TEXT, WRL_CORNER_LON_X, fy, &lon, 4, 0, -180, 179, mnw.text[71],
                    "This is the longitude of the lower-left (south-west) corner of the env file currently displayed.");
    wrl_change_corner(lat, lon);

    float direction = -999, factor = 1;
    BTN_translate(140, 200, &direction, &factor);
    if (factor > 1.1f) wrl_handlemenu(410);
    if (factor < 0.9f) wrl_handlemenu(411);
    if (direction > 0) {
      mnw.map_os_x += std::sin(direction * con.degtorad) * 0.1f / mnw.map_zoom;
      mnw.map_os_z += std::cos(direction * con.degtorad) * 0.1f / mnw.map_zoom;
    }
    plot_angle(20, 80, ret_lat(mnw.my));
    plot_angle(20, 60, ret_lon(mnw.mx, mnw.my));
  }

  switch (mode) {
    case WRL_MODE_TERRAIN: handle_map(); break;
    case WRL_MODE_OBSTACLES: handle_obs(); break;
    case WRL_MODE_LINES: handle_vec(); break;
    case WRL_MODE_AIRPORTS: handle_apt(); break;
    case WRL_MODE_NAVAIDS: handle_nav(); break;
    default: break;
  }
  if (wset.has_overlay) plot_overlay();
}

// Millions of bytes: the screen's buffer and every texture loaded.
float vram_megs()
{
  double bytes = (double)mnw.xres * mnw.yres * mnw.cres / 8;
  for (int k = 0; k <= 4893 && k < TEX_INDEXES; k++) bytes += ram.vram[k];
  return (float)(bytes / 1e6);
}

void rendering_screen()
{
  BTN_frame2(1, 0, 0, mnw.win_dx, mnw.win_dy, mnw.wind_name);
  BTN_textlist(150, 250, &mnw.tres, mnw.text[72], mnw.text[66],
               "The changes will take a few moments to apply while all the textures are read in again at the new resolution.");
  const char* vendor = (const char*)glGetString(GL_VENDOR);
  const char* renderer = (const char*)glGetString(GL_RENDERER);
  const char* version = (const char*)glGetString(GL_VERSION);
  char line[KL_STR];
  snprintf(line, sizeof line, "Open-GL Vendor:   %s", vendor ? vendor : "");
  OGL_string(COL_TEXT, 30, 200, line, 9999, 100);
  snprintf(line, sizeof line, "Open-GL Renderer: %s", renderer ? renderer : "");
  OGL_string(COL_TEXT, 30, 185, line, 9999, 100);
  OGL_string(COL_TEXT, 30, 170, version ? version : "", 9999, 100);
  OGL_string(COL_TEXT, 30, 140, "VRAM required at current settings:", 9999, 100);
  OGL_number(COL_TEXT, 246, 140, vram_megs(), 5, 0, 0, 100);
  OGL_string(COL_TEXT, 282, 140, "meg", 9999, 100);
  BTN_boolean(150, 90, &wset.show_apt_nav, mnw.text[67],
              "You might turn this off to unclutter and work on your terrain only.");
}

}  // namespace

void plot_2d_map(int /*editor*/)
{
  const int imax = grid_imax(), jmax = grid_jmax();
  for (int i = 0; i <= imax; i++)
    for (int j = 0; j <= jmax; j++) {
      plotxyz[i][j][0] = mnw.win_x + ret_x(planelon[i][j], planelat[i][j]);
      plotxyz[i][j][1] = mnw.win_y + ret_y(planelat[i][j]);
      plotxyz[i][j][2] = 0;
    }
  const float x1 = mnw.map_bound_x1, y1 = mnw.map_bound_y1;
  int i1, j1, i2, j2;
  cells_on_map(imax, jmax, &i1, &j1, &i2, &j2);
  OGL_scissors(x1, y1, mnw.map_bound_x2 - x1, mnw.map_bound_y2 - y1);
  if (i2 > i1 && j2 > j1) {
    if (wset.drawtex) {
      plain_map_light();
      terrain_grid_2d_3d(plotxyz, i1, j1, i2, j2, -999, -999, 2, -999, 1);
    } else {
      plot_flat_cells(i1, j1, i2, j2);
    }
  }
  wrl_plot_features();
  if (wset.show_apt_nav) plot_airports_and_navaids();
  OGL_scissors_end();
}

void wrl_update()
{
  if (mnw.top_win >= 996 && mnw.top_win <= 999) return;
  if (mnw.top_win == 1) rendering_screen();
  else main_screen();
}
