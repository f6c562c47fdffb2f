// SCN_VECTORS.cpp -- roads, rivers, railways and power lines of the scene.
#include "SCN_VECTORS.h"

#include <GL/gl.h>

#include <cmath>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_GRAPH.h"
#include "KL_MAP_PLOT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"
#include "SCN_CARS.h"

namespace {

// This module's own water animation phase, 0..1.
float phase;

// Texture slots.
enum {
  TEX_WATER0 = 169,      // first of the 16 water frames
  TEX_RIVERBANK = 193,
  TEX_PYLON = 128,
  TEX_TAXILINE = 192,
};

// One kind of way: its table, the last index to read and the ordinary and
// bridge textures.
struct way_kind {
  float (*tab)[GEO_REC];
  int last;
  int tex, bridge_tex;
};

// Node flags.
bool ordinary(const float* r) { return r[8] <= 1; }

// The last index of a table that its count lets us read.
int last_index(int count, int cap) { return count < cap ? count : cap - 1; }

// The two texture coordinates of a vertex: unit 1 and unit 2.
void multi_st(float s1, float t1, float s2, float t2)
{
  if (p_glMultiTexCoord2fARB) {
    p_glMultiTexCoord2fARB(GL_TEXTURE0_ARB, s1, t1);
    p_glMultiTexCoord2fARB(GL_TEXTURE1_ARB, s2, t2);
  } else {
    glTexCoord2f(s1, t1);
  }
}

// ===========================================================================
// Rivers
// ===========================================================================

void plot_rivers()
{
  // A region without rivers binds nothing (nor do the other passes below).
  if (last_index(mnw.river_max, RIVERS_CAP) < 0) return;
  OGL_setstate(FOG_ON, 2, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_ON);
  OGL_setcolorRGBA(con.rgb_water[0], con.rgb_water[1], con.rgb_water[2], 1, 1);
  OGL_poly_offset(2);
  if (p_glActiveTextureARB) {
    p_glActiveTextureARB(GL_TEXTURE1_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    p_glActiveTextureARB(GL_TEXTURE0_ARB);
  }
  phase += mnw.prd * 0.5f;
  if (phase < 0) phase += 1;
  if (phase > 1) phase -= 1;
  OGL_bindtex(TEX_WATER0 + intlim(intround(15 * phase), 0, 15), 1);
  OGL_bindtex(TEX_RIVERBANK, 2);

  // The water runs with the terrain's water mapping on unit 1; the bank
  // texture runs along the river (s) and across it from bank to bank (t).
  bool open = false;
  const int last = last_index(mnw.river_max, RIVERS_CAP);
  for (int k = 0; k <= last; k++) {
    const float* r = geo_rivers[k];
    if (r[8] <= 0 || !in_cone(r[0], r[2])) {
      if (open) glEnd();
      open = false;
      continue;
    }
    if (!open) glBegin(GL_QUAD_STRIP);
    open = true;
    float st[2];
    ret_water_st(r[3], r[5], st);
    multi_st(st[0], st[1], r[7], 0);
    glVertex3fv(r + 3);
    ret_water_st(r[0], r[2], st);
    multi_st(st[0], st[1], r[7], 1);
    glVertex3fv(r);
  }
  if (open) glEnd();
}

// ===========================================================================
// Roads, trails and railroads
// ===========================================================================

enum prim { PRIM_NONE, PRIM_STRIP, PRIM_QUADS };

// The drawing of one pass over the ways: the open primitive, the depth
// mode, the texture coordinate along the way.
struct way_pass {
  prim open = PRIM_NONE;
  bool near_mode = false;
  bool bridge = false;
  float t = 0;

  // Sends node r's pair across the strip at the current t.
  void pair(const float* r) const
  {
    glTexCoord2f(1, t);
    glVertex3fv(r + 3);
    glTexCoord2f(0, t);
    glVertex3fv(r);
  }
  // Ends the open primitive; a strip first gets node r's closing pair.
  void end(const float* r)
  {
    if (open == PRIM_STRIP && r) pair(r);
    if (open != PRIM_NONE) glEnd();
    open = PRIM_NONE;
  }
  void begin(prim p)
  {
    if (open == p) return;
    if (open != PRIM_NONE) glEnd();
    glBegin(p == PRIM_STRIP ? GL_QUAD_STRIP : GL_QUADS);
    open = p;
  }
};

// The deck and the two sides of a bridge segment from node k to node n,
// over t .. t2 of the bridge texture.
void bridge_segment(const float* k, const float* n, float t, float t2)
{
  glNormal3fv(k + 9);
  glTexCoord2f(0.25f, t);
  glVertex3fv(k);
  glTexCoord2f(0.25f, t2);
  glVertex3fv(n);
  glTexCoord2f(0.75f, t2);
  glVertex3fv(n + 3);
  glTexCoord2f(0.75f, t);
  glVertex3fv(k + 3);
  const float d = BRIDGE_SIDE_DEPTH;
  const float kl_lo[3] = {k[0], k[1] - d, k[2]}, nl_lo[3] = {n[0], n[1] - d, n[2]};
  const float kr_lo[3] = {k[3], k[4] - d, k[5]}, nr_lo[3] = {n[3], n[4] - d, n[5]};
  OGL_3dquad_st(kl_lo, nl_lo, n, k, 0, t, 0.25f, t2);
  OGL_3dquad_st(k + 3, n + 3, nr_lo, kr_lo, 0.75f, t, 1, t2);
}

void plot_way(const way_kind& w, way_pass& p)
{
  p.t = 0;
  p.bridge = false;
  if (w.last < 0) return;
  OGL_bindtex(w.tex, 1);
  const float ax = flt[0].x, az = flt[0].z;
  for (int k = 0; k <= w.last; k++) {
    const float* r = w.tab[k];
    if (r[8] <= 0 || !in_cone(r[0], r[2])) {
      // A gap record (flag 0) holds no point to close on.
      const bool was_open = p.open != PRIM_NONE;
      p.end(r[8] != 0 ? r : nullptr);
      if (was_open) p.t = 0;
      continue;
    }
    const float dx = r[0] - ax, dz = r[2] - az;
    const bool is_near = r[8] == 1 && dx * dx + dz * dz < close_dis_sqr;
    if (!ordinary(r) && !p.bridge) {
      p.end(r);
      OGL_bindtex(w.bridge_tex, 1);
      p.bridge = true;
    } else if (ordinary(r) && p.bridge) {
      p.end(r);
      OGL_bindtex(w.tex, 1);
      p.bridge = false;
    }
    if (is_near && !p.near_mode) {
      p.end(r);
      OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_ON, DTEST_OFF, DWRITE_OFF);
      p.near_mode = true;
    } else if (!is_near && p.near_mode) {
      p.end(r);
      OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_ON);
      p.near_mode = false;
    }
    if (ordinary(r)) {
      p.begin(PRIM_STRIP);
      glNormal3fv(r + 9);
      p.pair(r);
    } else if (k + 1 <= w.last) {
      p.begin(PRIM_QUADS);
      bridge_segment(r, w.tab[k + 1], p.t, p.t + r[7]);
    }
    p.t += r[7];
  }
  p.end(nullptr);
}

void plot_ways()
{
  OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_OFF);
  const way_kind kinds[3] = {
      {geo_roads, last_index(mnw.road_max, ROADS_CAP), 186, 187},
      {geo_trails, last_index(mnw.trail_max, TRAILS_CAP), 188, 189},
      {geo_railroads, last_index(mnw.railroad_max, RAILROADS_CAP), 190, 191},
  };
  way_pass p;
  for (const way_kind& w : kinds) plot_way(w, p);
}

// ===========================================================================
// Power lines
// ===========================================================================

// One straight member of a pylon from a to b (local x, y; z 0) of square
// section 2r: four faces, each with its outward normal n and the width
// direction w = n x axis, mapped onto the pylon part of the texture.
void pylon_member(float ax, float ay, float bx, float by, float r, bool crossarm)
{
  const float ns[4][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  const float ns_arm[4][3] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const float axis[3] = {crossarm ? 1.0f : 0.0f, crossarm ? 0.0f : 1.0f, 0};
  for (int f = 0; f < 4; f++) {
    const float* n = crossarm ? ns_arm[f] : ns[f];
    const float w[3] = {n[1] * axis[2] - n[2] * axis[1], n[2] * axis[0] - n[0] * axis[2],
                        n[0] * axis[1] - n[1] * axis[0]};
    float p[4][3];
    const float base[4][2] = {{ax, ay}, {bx, by}, {bx, by}, {ax, ay}};
    const float side[4] = {1, 1, -1, -1};
    for (int c = 0; c < 4; c++)
      for (int i = 0; i < 3; i++)
        p[c][i] = (i == 0 ? base[c][0] : i == 1 ? base[c][1] : 0) + n[i] * r + w[i] * r * side[c];
    OGL_3dquad_st(p[0], p[1], p[2], p[3], 0, 0.5f, 0.25f, 1);
  }
}

// A pylon of half-thickness r at node record q, across the line.
void pylon(const float* q, float r)
{
  glPushMatrix();
  glTranslatef(q[0], q[1], q[2]);
  glRotatef(q[11], 0, -1, 0);
  glBegin(GL_QUADS);
  pylon_member(-18, -10, -8, 60, r, false);
  pylon_member(18, -10, 8, 60, r, false);
  pylon_member(-18, -10, 8, 60, r, false);
  pylon_member(18, -10, -8, 60, r, false);
  pylon_member(-22, 60, 22, 60, r, true);
  glEnd();
  glPopMatrix();
}

// The four wires from pylon record a to pylon record b.
void wires(const float* a, const float* b)
{
  static const float offs[4] = {-1, -0.7f, 0.7f, 1};
  const float pa = a[11] * con.degtorad, pb = b[11] * con.degtorad;
  glTexCoord2f(0.125f, 0.75f);   // the pylons' colour
  for (float o : offs) {
    const float x0 = a[0] + o * 22 * cosf(pa), z0 = a[2] + o * 22 * sinf(pa);
    const float x1 = b[0] + o * 22 * cosf(pb), z1 = b[2] + o * 22 * sinf(pb);
    glBegin(GL_LINE_STRIP);
    for (int s = 0; s <= 20; s++) {
      const float u = s * 0.05f;
      glVertex3f(x0 + (x1 - x0) * u, a[1] + (b[1] - a[1]) * u + wire_height(u), z0 + (z1 - z0) * u);
    }
    glEnd();
  }
}

void plot_powerlines()
{
  const float R8 = 8 * con.nmtomtrs, R2 = 2 * con.nmtomtrs;
  if (last_index(mnw.powerline_max, POWERLINES_CAP) < 0) return;
  set_cone(1000.0f);
  OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_ON);
  OGL_bindtex(TEX_PYLON, 1);
  const int last = last_index(mnw.powerline_max, POWERLINES_CAP);
  for (int k = 0; k <= last; k++) {
    const float* q = geo_powerlines[k];
    const float dx = q[0] - con.view_xyz[0], dz = q[2] - con.view_xyz[2];
    if (!(fabsf(dx) < R8 && fabsf(dz) < R8) || !in_cone(q[0], q[2])) continue;
    const float d = sqrtf(dx * dx + dz * dz);
    const float f = fltlim(1 - d / R8, 0, 1);
    OGL_setcolorINDEX(0, f * f);
    // Far pylons grow thicker, so they stay visible.
    pylon(q, (1 - f * f) * 2.5f + 0.5f);
    if (q[8] > 0 && fabsf(dx) < R2 && fabsf(dz) < R2 && k + 1 <= last) {
      const float f2 = fltlim(1 - d / R2, 0, 1);
      OGL_setcolorINDEX(24, f2 * f2 * 0.3f);
      wires(q, geo_powerlines[k + 1]);
    }
  }
}

// ===========================================================================
// Highway cars
// ===========================================================================

// The road record after k, or k itself at the end of the table.
int next_node(int k)
{
  const int last = last_index(mnw.road_max, ROADS_CAP);
  return k + 1 <= last ? k + 1 : k;
}

}  // namespace

bool on_road_surface(float x, float z)
{
  const int last = last_index(mnw.road_max, ROADS_CAP);
  for (int k = 0; k < last; k++) {
    const float* r = geo_roads[k];
    if (r[8] != 1) continue;
    const float dx = r[0] - x, dz = r[2] - z;
    if (!(dx * dx + dz * dz < close_dis_sqr)) continue;
    const float* n = geo_roads[k + 1];
    // The quadrilateral k-left, n-left, n-right, k-right, either way round.
    const float* q[4] = {r, n, n + 3, r + 3};
    int pos = 0, neg = 0;
    for (int e = 0; e < 4; e++) {
      const float* a = q[e];
      const float* b = q[(e + 1) % 4];
      const float cr = (b[0] - a[0]) * (z - a[2]) - (b[2] - a[2]) * (x - a[0]);
      if (cr > 0) pos++;
      else if (cr < 0) neg++;
    }
    if (pos == 4 || neg == 4) return true;
  }
  return false;
}

int hway_car_count()
{
  // 40000 cars for a full table of 65000 roads; the product needs 64 bits
  // beyond 53687 roads.
  const long long n = (long long)mnw.road_max * SCN_CARS / ROADS_CAP - 1;
  return n < 0 ? 0 : n > SCN_CARS ? (int)SCN_CARS : (int)n;
}

float hway_car_step(float prd)
{
  const float mps = con.sm_to_nm * 65 * con.nmtomtrs / 3600;
  return mps * prd * 0.01389f;
}

bool hway_car_place(int c, float* x, float* y, float* z, float* psi)
{
  if (c < 0 || c >= SCN_CARS) return false;
  const int k = scn.hway_car_seg[c];
  if (k < 0 || k > last_index(mnw.road_max, ROADS_CAP)) return false;
  const float* r = geo_roads[k];
  const float* n = geo_roads[next_node(k)];
  const float dir = scn.hway_car_dir[c], s = scn.hway_car_s[c];
  const int g = intlim((int)r[6], 0, 360);
  // Lanes measured from the left edge: the two oncoming ones nearer it.
  float off;
  if (dir < 0) {
    *psi = r[6] + 180;
    off = dir <= -1 ? 11.7f : 8.5f;
  } else {
    *psi = r[6];
    off = dir < 1 ? 27.5f : 24.3f;
  }
  *x = r[0] + (n[0] - r[0]) * s + off * lookup_cos[g];
  *y = r[1] + (n[1] - r[1]) * s;
  *z = r[2] + (n[2] - r[2]) * s + off * lookup_sin[g];
  return true;
}

void move_hway_cars(float step)
{
  const int cars = hway_car_count();
  const int last = last_index(mnw.road_max, ROADS_CAP);
  for (int c = 0; c < cars; c++) {
    const int k = scn.hway_car_seg[c];
    if (k < 0 || k > last) continue;
    const float* r = geo_roads[k];
    const float dx = r[0] - con.view_xyz[0], dz = r[2] - con.view_xyz[2];
    if (dx * dx + dz * dz <= scn.sqr_max_dis_moving && in_cone(r[0], r[2])) {
      float x, y, z, psi;
      if (hway_car_place(c, &x, &y, &z, &psi)) car_spawn(c, x, y, z, psi, 1);
    }
    // A car on a chain's end record or on a segment of no length has
    // nowhere to go and stays where it is.
    if (r[8] <= 0 || !(r[7] > 0)) continue;
    float& s = scn.hway_car_s[c];
    float& dir = scn.hway_car_dir[c];
    s += step * dir / r[7];
    const int n = next_node(k);
    if (s > 1) {
      if (n != k && geo_roads[n][8] > 0) {
        scn.hway_car_seg[c] = n;
        s = 0;
      } else {
        dir = -dir;
        s = 1;
      }
    } else if (s < 0) {
      if (k > 0 && geo_roads[k - 1][8] > 0) {
        scn.hway_car_seg[c] = k - 1;
        s = 1;
      } else {
        dir = -dir;
        s = 0;
      }
    }
  }
}

float wire_height(float u)
{
  const float a = 2 * u - 1;
  return (0.4f * a * a + 0.6f) * 60;
}

// ===========================================================================
// The two passes
// ===========================================================================

void plot_vectors1()
{
  // The plugins' hooks around the roads come every frame, the roads only
  // with the vector setting on.
  if (AVPDoDrawingHook(6) && set.drawvectors) {
    set_cone(750.0f);
    plot_rivers();
    plot_ways();
    OGL_poly_offset(0);
  }
  AVPDoDrawingHook(7);
  if (set.drawvectors) plot_powerlines();
  if (set.drawvectors && set.drawcars) {
    set_cone(500.0f);
    move_hway_cars(hway_car_step(mnw.prd));
  }
}

void plot_vectors2()
{
  if (!set.drawtlines || last_index(mnw.taxiline_max, TAXILINES_CAP) < 0) return;
  OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_ON, DTEST_OFF, DWRITE_OFF);
  OGL_poly_offset(3);
  OGL_bindtex(TEX_TAXILINE, 1);
  OGL_setcolorRGBA(1, 1, 1, 0.4f, 0);
  glNormal3f(0, 1, 0);
  // t runs on through the whole pass, across the breaks.
  float t = 0;
  bool open = false;
  auto end = [&open]() {
    if (open) glEnd();
    open = false;
  };
  const int last = last_index(mnw.taxiline_max, TAXILINES_CAP);
  for (int k = 0; k <= last; k++) {
    const float* r = geo_taxilines[k];
    if (r[8] == 0) {
      end();
    } else if (fabsf(r[0] - con.view_xyz[0]) < 4000 && fabsf(r[2] - con.view_xyz[2]) < 4000) {
      if (!open) glBegin(GL_QUAD_STRIP);
      open = true;
      glTexCoord2f(0, t);
      glVertex3fv(r + 3);
      glTexCoord2f(1, t);
      glVertex3fv(r);
      t += r[7];
      if (r[8] == -999) end();
    } else {
      end();
    }
  }
  end();
  OGL_poly_offset(0);
}
