// WINDOWS_wrl.cpp -- the world screen: the planet as a turning textured
// globe with its airports, the recorded path and the user's aircraft; a
// click starts the flight at the nearest airport or over the clicked region.
#include "WINDOWS.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FUNCT_local.h"
#include "INLINE.h"
#include "KL_BTN.h"
#include "KL_EDIT.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace {

bool angles_set = false;
float lon_angle = 0, lat_angle = 0;   // the globe's turn about its axis and its tilt, degrees

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
long round_away(double v) { return v < 0 ? -(long)(-v + 0.5) : (long)(v + 0.5); }

// One-degree sine and cosine tables, filled once.
float sin_tab[721], cos_tab[721];
bool tabs_set = false;
void fill_tabs()
{
  if (tabs_set) return;
  tabs_set = true;
  for (int k = 0; k <= 720; k++) {
    const double a = (k - 360) * M_PI / 180;
    sin_tab[k] = (float)std::sin(a);
    cos_tab[k] = (float)std::cos(a);
  }
}
// Table index of a whole number of degrees in -360..360.
int tab(int deg) { return deg + 360; }

void globe_point(float lat, float lon, float* out)
{
  const double p = (lat + 90) * M_PI / 180, l = (lon + 180) * M_PI / 180;
  out[0] = (float)(-std::cos(l) * std::sin(p));
  out[1] = (float)(-std::cos(p));
  out[2] = (float)(std::sin(l) * std::sin(p));
}

// The globe's bands as vertex arrays: for each half (longitudes 0..180 and
// 180..360 of the one-degree grid) and each band m (latitudes m - 90 to
// m - 89), 181 pairs of points running east, the band's south edge first.
// A unit sphere's point is its own normal.
struct band_arrays {
  float xyz[2][180][181 * 2][3];
  float st[2][180][181 * 2][2];
  float grid[3][PLANET_LON_PTS * PLANET_LAT_PTS];   // the grid's points, x, y and z apart
  float made_of[PLANET_LON_PTS][PLANET_LAT_PTS][2];   // the texture coordinates they hold
  bool made = false;
};
band_arrays bands;

void unit_point(int l, int m, float* v)
{
  // Longitude l - 180 and latitude m - 90 from the one-degree tables.
  const float sp = sin_tab[tab(m)], cp = cos_tab[tab(m)];   // of latitude + 90
  const float cl = cos_tab[tab(l)], sl = sin_tab[tab(l)];   // of longitude + 180
  v[0] = -cl * sp;
  v[1] = -cp;
  v[2] = sl * sp;
}

void make_bands()
{
  if (bands.made && !memcmp(bands.made_of, planet_st, sizeof bands.made_of)) return;
  bands.made = true;
  memcpy(bands.made_of, planet_st, sizeof bands.made_of);
  for (int l = 0; l < PLANET_LON_PTS; l++)
    for (int m = 0; m < PLANET_LAT_PTS; m++) {
      float v[3];
      unit_point(l, m, v);
      for (int i = 0; i < 3; i++) bands.grid[i][l * PLANET_LAT_PTS + m] = v[i];
    }
  for (int half = 0; half < 2; half++)
    for (int m = 0; m < 180; m++)
      for (int k = 0; k <= 180; k++) {
        const int l = half * 180 + k;
        for (int e = 0; e < 2; e++) {
          unit_point(l, m + e, bands.xyz[half][m][2 * k + e]);
          bands.st[half][m][2 * k + e][0] = planet_st[l][m + e][0];
          bands.st[half][m][2 * k + e][1] = planet_st[l][m + e][1];
        }
      }
}

// Where the view cuts, as planes in the coordinates of the model-view
// transform: the four edges of the scissor box (of the viewport without
// one), each moved out by a margin in pixels, and the far plane, moved out
// by a thousandth of the depth range.  A point whose form
// n[0] x + n[1] y + n[2] z + n[3] is negative for a plane lies beyond it;
// a convex shape whose corners all lie beyond one plane reaches no pixel.
// The forms hold only for points before the eye: usable says that every
// point of the sphere of the given radius about the origin is.
struct view_cut {
  float n[5][4];
  bool usable = false;
};

view_cut cut_of_view(float margin, float radius)
{
  view_cut c;
  GLfloat mv[16], pr[16];
  GLint vp[4], box[4];
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  glGetFloatv(GL_PROJECTION_MATRIX, pr);
  glGetIntegerv(GL_VIEWPORT, vp);
  if (glIsEnabled(GL_SCISSOR_TEST)) glGetIntegerv(GL_SCISSOR_BOX, box);
  else memcpy(box, vp, sizeof box);
  if (vp[2] <= 0 || vp[3] <= 0) return c;
  // The rows of projection x model-view: clip coordinates of a point.
  float row[4][4];
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      row[i][j] = 0;
      for (int k = 0; k < 4; k++) row[i][j] += pr[4 * k + i] * mv[4 * j + k];
    }
  // The box's edges in normalised device coordinates.
  const float x0 = (box[0] - margin - vp[0]) / (float)vp[2] * 2 - 1;
  const float x1 = (box[0] + box[2] + margin - vp[0]) / (float)vp[2] * 2 - 1;
  const float y0 = (box[1] - margin - vp[1]) / (float)vp[3] * 2 - 1;
  const float y1 = (box[1] + box[3] + margin - vp[1]) / (float)vp[3] * 2 - 1;
  for (int j = 0; j < 4; j++) {
    c.n[0][j] = row[0][j] - x0 * row[3][j];   // x >= x0 w
    c.n[1][j] = x1 * row[3][j] - row[0][j];   // x <= x1 w
    c.n[2][j] = row[1][j] - y0 * row[3][j];
    c.n[3][j] = y1 * row[3][j] - row[1][j];
    c.n[4][j] = 1.001f * row[3][j] - row[2][j];   // z <= w
  }
  // w = row[3] . (p, 1) is least over the sphere at radius |row[3] xyz|.
  const float wn = sqrtf(row[3][0] * row[3][0] + row[3][1] * row[3][1] + row[3][2] * row[3][2]);
  c.usable = row[3][3] - radius * wn > 0.01f * fabsf(row[3][3]);
  return c;
}

// Bit i set: the point lies beyond plane i of the cut.
int beyond(const view_cut& c, const float* p)
{
  int bits = 0;
  for (int i = 0; i < 5; i++)
    if (c.n[i][0] * p[0] + c.n[i][1] * p[1] + c.n[i][2] * p[2] + c.n[i][3] < 0) bits |= 1 << i;
  return bits;
}

// The eye in the globe's own coordinates, from the model-view transform (a
// turn and a shift): eye = -R^T t.
void eye_in_globe(float* e)
{
  GLfloat mv[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  for (int i = 0; i < 3; i++) e[i] = -(mv[4 * i] * mv[12] + mv[4 * i + 1] * mv[13] + mv[4 * i + 2] * mv[14]);
}

void draw_sphere()
{
  // Without the planet's pictures the globe is drawn in one plain colour.
  const bool pictures = ram.vram[205] > 0 && ram.vram[206] > 0;
  OGL_setstate(FOG_ON, pictures ? 1 : 0, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
  if (pictures) OGL_setcolorRGBA(1, 1, 1, 1, 0);
  else OGL_setcolorRGBA(0.25f, 0.4f, 0.6f, 1, 0);
  make_bands();

  // Only the part of each band turned toward the eye is sent: the back
  // faces would all be culled.  A point v of the unit sphere faces an eye
  // at E when v.E > 1; a flat face between grid points whose corners all
  // lie below 1 - r (|E| + r), r the sine of the largest corner circle
  // (under 1.5 degrees), is turned away.  Nearer than 1.5 radii everything
  // is sent.
  float E[3];
  eye_in_globe(E);
  const float d = sqrtf(E[0] * E[0] + E[1] * E[1] + E[2] * E[2]);
  const float r = 0.02618f;   // sin 1.5 degrees
  const float limit = d > 1.5f ? 1 - r * (d + r) : -9e9f;

  // Nor is a face whose corners all lie beyond one edge of the scissor box
  // (two pixels out): none of its pixels would be drawn.  Each grid point's
  // place, worked out once: bit 4 facing the eye, bits 0 to 3 beyond an
  // edge, found only for the points facing the eye (a face with a corner
  // turned away is kept) and only for the edges that cut the globe.
  static unsigned char place[PLANET_LON_PTS * PLANET_LAT_PTS];
  const int points = PLANET_LON_PTS * PLANET_LAT_PTS;
  const float *gx = bands.grid[0], *gy = bands.grid[1], *gz = bands.grid[2];
  for (int q = 0; q < points; q++) place[q] = gx[q] * E[0] + gy[q] * E[1] + gz[q] * E[2] > limit ? 16 : 0;
  const view_cut cut = cut_of_view(2, 1);
  int edges = 0, edge[4];
  for (int i = 0; i < 4 && cut.usable; i++) {
    const float* n = cut.n[i];
    if (n[3] - sqrtf(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) < 0) edge[edges++] = i;
  }
  for (int q = 0; q < points && edges; q++) {
    if (!place[q]) continue;
    for (int j = 0; j < edges; j++) {
      const float* n = cut.n[edge[j]];
      if (n[0] * gx[q] + n[1] * gy[q] + n[2] * gz[q] + n[3] < 0) place[q] |= (unsigned char)(1 << edge[j]);
    }
  }

  // The faces that pass the cull are those turned toward the eye, and those
  // of a convex globe never cover one another, so no depth comparison can
  // fail: each pixel is written once, its depth stored for the marks drawn
  // after.  The depth buffer under the globe was cleared just before.
  glDepthFunc(GL_ALWAYS);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  if (pictures) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // A half's bands lie one after another in its arrays, so all its runs go
  // in one call: the same strips in the same order as one call each.
  static GLint first[180 * 91];
  static GLsizei count[180 * 91];
  for (int half = 0; half < 2; half++) {
    if (pictures) OGL_bindtex(half ? 206 : 205, 1);
    glVertexPointer(3, GL_FLOAT, 0, bands.xyz[half]);
    glNormalPointer(GL_FLOAT, 0, bands.xyz[half]);
    if (pictures) glTexCoordPointer(2, GL_FLOAT, 0, bands.st[half]);
    int runs = 0;
    for (int m = 0; m < 180; m++) {
      const int base = m * 181 * 2;
      // Runs of quads with a corner facing the eye and not all beyond one
      // edge of the scissor box, each its own strip.  Of the grid column at
      // k, both points of the band: whether either faces the eye (bit 4),
      // and the edges both lie beyond.
      auto column = [&](int k) {
        const unsigned char* p = place + (half * 180 + k) * PLANET_LAT_PTS + m;
        return ((p[0] | p[1]) & 16) | (p[0] & p[1] & 15);
      };
      int run = -1;
      int prev = column(0);
      for (int k = 1; k <= 180; k++) {
        const int here = column(k);
        // quad between grid columns k - 1 and k
        const bool quad = ((prev | here) & 16) && !(prev & here & 15);
        if (quad && run < 0) run = k - 1;
        if ((!quad || k == 180) && run >= 0) {
          const int last = quad ? k : k - 1;   // last column of the run
          first[runs] = base + 2 * run;
          count[runs] = 2 * (last - run + 1);
          runs++;
          run = -1;
        }
        prev = here;
      }
    }
    // In two calls, each handed to the renderer at once: one that fills on
    // threads of its own fills the first while the second is prepared.
    const int part = runs / 2;
    if (part) glMultiDrawArrays(GL_QUAD_STRIP, first, count, part);
    glFlush();
    if (runs > part) glMultiDrawArrays(GL_QUAD_STRIP, first + part, count + part, runs - part);
    glFlush();
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDepthFunc(GL_LEQUAL);
}

// Where the airports and the recorded path's points stand on the globe
// (just above its surface), worked out again only for a point whose place
// has changed since the frame it was last worked out.
struct apt_spot {
  int rwy = -1;
  float lat = 0, lon = 0, v[3] = {0, 0, 0};
};
apt_spot apt_spots[APT_WRL_CAP];

const float* apt_point(int a, int r)
{
  apt_spot& c = apt_spots[a];
  if (c.rwy != r || c.lat != rwy_lat[r] || c.lon != rwy_lon[r]) {
    c.rwy = r;
    c.lat = rwy_lat[r];
    c.lon = rwy_lon[r];
    float v[3];
    globe_point(c.lat, c.lon, v);
    for (int k = 0; k < 3; k++) c.v[k] = v[k] * 1.002f;
  }
  return c.v;
}

// A record's place is in local coordinates about the reference tile, so
// the tile and the planet are part of what the points were worked out for.
struct path_spot {
  bool set = false;
  float loc[3] = {0, 0, 0}, v[3] = {0, 0, 0};
};
path_spot path_spots[REPLAY_RECORDS];
struct {
  int planet = -1;
  float lat_sou = 0, lon_wes = 0;
  double radius = 0;
} path_frame;

void check_path_frame()
{
  const int p = mnw.planet == 1 ? 1 : 0;
  if (path_frame.planet == mnw.planet && path_frame.lat_sou == env.lat_sou && path_frame.lon_wes == env.lon_wes &&
      path_frame.radius == con.planet_rad[p])
    return;
  path_frame.planet = mnw.planet;
  path_frame.lat_sou = env.lat_sou;
  path_frame.lon_wes = env.lon_wes;
  path_frame.radius = con.planet_rad[p];
  for (path_spot& c : path_spots) c.set = false;
}

const float* path_point(int i)
{
  path_spot& c = path_spots[i];
  const float* loc = pat.snap[i].pln_loc;
  if (!c.set || c.loc[0] != loc[0] || c.loc[1] != loc[1] || c.loc[2] != loc[2]) {
    c.set = true;
    for (int k = 0; k < 3; k++) c.loc[k] = loc[k];
    float la, lo, el, v[3];
    latlonel_with_xyz(&la, &lo, &el, loc[0], loc[1], loc[2]);
    globe_point(la, lo, v);
    for (int k = 0; k < 3; k++) c.v[k] = v[k] * 1.002f;
  }
  return c.v;
}

}  // namespace

void world_pointer(float mx, float my, float* lat, float* lon)
{
  *lon = wrap180_any(clampf(mx * 180 / mnw.win_dx - 90, -90, 90) - lon_angle - 90);
  *lat = clampf(lat_angle + clampf(my * 180 / (mnw.win_dy - 20) - 90, -90, 90), -90, 90);
}

void world_set_angles(float lon, float lat)
{
  angles_set = true;
  lon_angle = lon;
  lat_angle = lat;
}

int world_click(float lat, float lon)
{
  const int p = mnw.planet == 1 ? 1 : 0;
  float best = 9.9e9f;
  int best_apt = -1;
  for (int a = 0; a <= apt_wrl_max && a < APT_WRL_CAP; a++) {
    const int r = apt_lo_ind[a];
    if (r < 0 || r >= RWY_WRL_CAP || apt_hi_ind[a] < r) continue;
    const float dla = rwy_lat[r] - lat, dlo = rwy_lon[r] - lon;
    const float d = sqrtf(dla * dla + dlo * dlo);
    if (d < best) {
      best = d;
      best_apt = a;
    }
  }
  const float reach = sqrtf((float)(lat_secs[p] * lat_secs[p] + lon_secs[p] * lon_secs[p]));
  if (best_apt >= 0 && best < reach) {
    msc.loc_apt_wrl = best_apt;
    msc.loc_rwy_wrl = apt_lo_ind[best_apt];
    MACIBM_startwind(0, "select airport");
    return 1;
  }
  env.lat_sou = (float)round_away(lat - lat_secs_os[p]);
  env.lon_wes = (float)round_away(lon - lon_secs_os[p]);
  set.cus_lat = env.lat_sou + lat_secs_os[p];
  set.cus_lon = env.lon_wes + lon_secs_os[p];
  set.cus_alt = 30000 * con.fttomtrs;
  set.cus_psi = 0;
  set.cus_v = 4 * pln[0].est_Vs * (p == 1 ? 10 : 1);
  MACIBM_startwind(0, "planet region");
  return 2;
}

float world_view_half_width()
{
  // The globe at its resting distance of 10 spans tan(asin(1 / 10)) of the
  // near plane's half width each side of the middle; its disc is made to
  // fit the clipped well's height less a margin.
  const float fit = (mnw.win_dy - 131) / 2 - world_disc_margin;
  if (fit <= 0) return 0.15f;
  return 1 / sqrtf(99) * (mnw.win_dx / 2) / fit;
}

void manage_wrl()
{
  if (mnw.planet != 0 && mnw.planet != 1) {
    MACIBM_alert(mnw.top_win, "Bad planet type!", "Only Earth and Mars supported now!", "", "", 16);
    return;
  }
  fill_tabs();
  if (!angles_set) {
    angles_set = true;
    lon_angle = fltrand(-180, 180);
    lat_angle = fltrand(-90, 90);
  }
  const int p = mnw.planet;
  // The globe, a unit sphere dist units before the eye, fills a disc about
  // the middle of the view; the well is not drawn under the square inside
  // that disc (less a margin of 8 units), which the opaque globe covers.
  // Only while the whole globe lies between the near and the far plane.
  const float dist = 10 * (scn.thr_disrat > 0 ? scn.thr_disrat : 1);
  const float znear = 1, zfar = 10;
  const float half_w = world_view_half_width();
  {
    // The frames' pieces go in a few batched draws.
    OGL_quad_runs batch;
    if (dist - 1 > znear && dist - 1 / dist < zfar) {
      // The disc's radius: tan(asin(1 / dist)) on the near plane, whose half
      // width 0.15 spans half the view.
      const float disc = 1 / sqrtf(dist * dist - 1) / half_w * mnw.win_dx / 2;
      const float half = disc / sqrtf(2) - 8;
      const float cx = mnw.win_dx / 2, cy = (mnw.win_dy - 20) / 2;
      // Kept inside the globe's clipping below, less the same margin.
      const float x0 = fmaxf(cx - half, 54), x1 = fminf(cx + half, mnw.win_dx - 56);
      const float y0 = fmaxf(cy - half, 66), y1 = fminf(cy + half, mnw.win_dy - 81);
      screen_frame_with_well(36, 48, mnw.win_dx - 74, mnw.win_dy - 111, x0, y0, x1, y1);
    } else {
      screen_frame_with_well(36, 48, mnw.win_dx - 74, mnw.win_dy - 111);
    }
  }
  // The frame handed to the renderer, to be filled while the globe is sent.
  glFlush();

  // The view.
  OGL_viewport(3, -half_w, -half_w, half_w, half_w, mnw.win_x, mnw.win_y, mnw.win_x + mnw.win_dx, mnw.win_y + mnw.win_dy - 20, znear,
               zfar, 1);
  OGL_scissors(46, 58, mnw.win_dx - 94, mnw.win_dy - 131);
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);   // depth clears need writes on
  glClear(GL_DEPTH_BUFFER_BIT);
  const float* sky = con.raw_sky_color[5][5];
  const GLfloat fog_col[4] = {sky[0], sky[1], sky[2], 1};
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogfv(GL_FOG_COLOR, fog_col);
  glFogf(GL_FOG_START, 9);
  glFogf(GL_FOG_END, 11);
  const GLfloat amb[4] = {0.25f, 0.25f, 0.25f, 1}, dif[4] = {0.75f, 0.75f, 0.75f, 1},
                dir[4] = {0.707f, 0, 0.707f, 0};
  glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
  glLightfv(GL_LIGHT0, GL_POSITION, dir);

  // Turn toward the circling view.
  const float dt = mnw.prd;
  lon_angle += wrap180_any(con.circ_psi_rad * con.radtodeg - lon_angle) * dt * 4;
  lon_angle = wrap180_any(lon_angle);
  lat_angle += clampf(con.circ_the_rad * con.radtodeg - lat_angle, -90, 90) * dt * 4;
  lat_angle = clampf(lat_angle, -90, 90);
  glTranslatef(0, 0, -dist);
  glRotatef(lat_angle, 1, 0, 0);
  glRotatef(lon_angle, 0, 1, 0);

  float plat, plon;
  world_pointer(mnw.mx, mnw.my, &plat, &plon);

  draw_sphere();

  // Airports and the recorded path as points, those beyond the far plane
  // or three pixels beyond an edge of the scissor box (more than the
  // points' half size) left out.
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_ON);
  glPointSize(2);
  check_path_frame();
  const view_cut cut = cut_of_view(3, 1.01f);
  auto shown = [&](const float* v) { return !cut.usable || !beyond(cut, v); };
  glBegin(GL_POINTS);
  OGL_setcolorINDEX(61, 1);
  for (int a = 0; a <= apt_wrl_max && a < APT_WRL_CAP; a++) {
    const int r = apt_lo_ind[a];
    if (r < 0 || r >= RWY_WRL_CAP) continue;
    const float* v = apt_point(a, r);
    if (shown(v)) glVertex3fv(v);
  }
  for (int i = 0; i < REPLAY_RECORDS; i++) {
    if (!(pat.snap[i].net_time > 0.01f)) continue;
    const float* v = path_point(i);
    if (!shown(v)) continue;
    OGL_setcolorINDEX(i % 2 ? 7 : 8, 0.5f);
    glVertex3fv(v);
  }
  glEnd();

  // The aircraft square, turned to its heading, and the pointer cross.
  auto at_place = [](float lat, float lon, float turn) {
    glPushMatrix();
    glRotatef(lon + 180 - 90, 0, 1, 0);
    glRotatef(-lat, 1, 0, 0);
    glTranslatef(0, 0, 1.003f);
    glRotatef(-turn, 0, 0, 1);
  };
  (void)p;
  at_place((float)flt[0].lat, (float)flt[0].lon, flt[0].psi);
  OGL_setstate(FOG_OFF, 1, LIGHT_OFF, ATEST_ON, BLEND_ON, DTEST_ON, DWRITE_ON);
  OGL_bindtex(52, 1);
  OGL_setcolorINDEX(55, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex3f(-0.02f, -0.02f, 0);
  glTexCoord2f(1, 0), glVertex3f(0.02f, -0.02f, 0);
  glTexCoord2f(1, 1), glVertex3f(0.02f, 0.02f, 0);
  glTexCoord2f(0, 1), glVertex3f(-0.02f, 0.02f, 0);
  glEnd();
  glPopMatrix();
  at_place(plat, plon, 0);
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
  OGL_setcolorINDEX(85, 1);
  glBegin(GL_LINES);
  glVertex3f(-0.02f, 0, 0), glVertex3f(0.02f, 0, 0);
  glVertex3f(0, -0.02f, 0), glVertex3f(0, 0.02f, 0);
  glEnd();
  glPopMatrix();

  OGL_scissors_end();
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_OFF, DWRITE_OFF);

  for (int k = 0; k < 5; k++) BTN_util_draw_label(50, 100 - 10.0f * k, LABEL_ONE_LINE, mnw.text[txt_span(250, 254) + k]);
  OGL_number(61, 230, 70, plat, 2, 0, 1, 104);
  OGL_number(61, 224, 60, plon, 3, 0, 1, 104);

  if (mnw.mouse_clicked) world_click(plat, plon);
}
