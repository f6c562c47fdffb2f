// SCN_SHIPS.cpp -- the ships, the oil rig and the platform of the scene:
// their wakes, hulls, decks, lattices and lights, the carrier's arresting
// wire, catapult and slope indicator.
//
// The landing surfaces are not tested while drawing: the frame driver's
// surface rule finds them every frame whether a structure is drawn or not,
// so an aircraft on a deck never falls through when the eye looks away.
#include "SCN_SHIPS.h"

#include <GL/gl.h>

#include <cmath>

#include "INITGEN.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_scn.h"
#include "SCN_PUFFS.h"

float crane1_tip_x, crane1_tip_y, crane1_tip_z;
float crane2_tip_x, crane2_tip_y, crane2_tip_z;
float crane3_tip_x, crane3_tip_y, crane3_tip_z;

// ---------------------------------------------------------------------------
// Regions
// ---------------------------------------------------------------------------

int inside_cw_reg_rotated(float x1, float z1, float x2, float z2, float px, float pz, float s,
                          float c)
{
  const float X1 = x1 * c - z1 * s, Z1 = z1 * c + x1 * s;
  const float X2 = x2 * c - z2 * s, Z2 = z2 * c + x2 * s;
  const float dX = X2 - X1, dZ = Z2 - Z1;
  if (dX == 0 && dZ == 0) return 0;
  // The slope is taken over the larger extent, so it never divides by a
  // near-zero one.
  if (fabsf(dZ) <= fabsf(dX)) {
    const float Ze = Z1 + (px - X1) * dZ / dX;
    return dX > 0 ? pz > Ze : pz < Ze;
  }
  const float Xe = X1 + (pz - Z1) * dX / dZ;
  return dZ > 0 ? px < Xe : px > Xe;
}

namespace {

// Whether (px, pz) lies inside the clockwise region of n ship-frame (x, z)
// corners; the edges are tried in order and the first failure ends it.
bool inside_region(const float (*xz)[2], int n, float px, float pz, float s, float c)
{
  for (int k = 0; k < n; k++) {
    const float* a = xz[k];
    const float* b = xz[(k + 1) % n];
    if (!inside_cw_reg_rotated(a[0], a[1], b[0], b[1], px, pz, s, c)) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The carrier's wire and catapult
// ---------------------------------------------------------------------------

void carrier_wire_and_catapult(float px, float pz, float s, float c)
{
  static const float wire_zone[4][2] = {{-16, 136}, {-23, 80}, {5, 76}, {13, 131}};
  static const float catapult[4][2] = {{-16.5f, -51}, {-16.5f, -59}, {-8.5f, -59}, {-8.5f, -51}};
  flit_struct& f = flt[0];
  const float closing = f.v - CARR_SPEED;
  if (set.arrest_gear && f.onground_any && !set.wired && fabsf(f.Beta) < 90 && closing > 10 &&
      inside_region(wire_zone, 4, px, pz, s, c)) {
    set.wired = 1;
    set.trap_accel = closing * closing / 200;
  }
  // Only the carrier's own deck lets its wire go: a runway wire elsewhere
  // holds on to its own rule.
  if (env.over_carr && set.wired && closing < -2) set.wired = 0;
  if (f.onground_all && !set.wired && !set.cat_inprog && closing < 20 && !set.cat_waiting &&
      inside_region(catapult, 4, px, pz, s, c)) {
    f.parkbrake = 1;
    set.cat_waiting = 1;
  }
  // A launch ends when the aircraft has left the deck.
  if (!env.over_carr && set.cat_inprog) set.cat_inprog = 0;
}

// ---------------------------------------------------------------------------
// The carrier's lights
// ---------------------------------------------------------------------------

float carrier_ball_rise(float dx, float dy, float dz)
{
  const float theta = atan2f(dy, sqrtf(dx * dx + dz * dz)) / con.degtorad;
  return fltlim(2 * (theta - 4), -4, 4);
}

int carrier_lights(int night, float ball_rise, ship_light* out)
{
  int n = 0;
  auto put = [&](int i, float dy, float r, float g, float b, float size, int seed) {
    out[n++] = {carr_lxyz[i][0], carr_lxyz[i][1] + dy, carr_lxyz[i][2], r, g, b, size, seed};
  };
  if (night)
    for (int i = 0; i <= 62; i++) put(i, 0, 1, 1, 1, 1, i);
  const bool low = ball_rise < -2;
  put(66, ball_rise, 1, low ? 0 : 1, 0, 3, -1);
  for (int i : {63, 64, 65, 67, 68, 69}) put(i, 0, 0.5f, 1, 0.5f, 2, -1);
  return n;
}

// ---------------------------------------------------------------------------
// The oil rig's crane tips
// ---------------------------------------------------------------------------

void rig_crane_tips()
{
  static bool done;
  if (done) return;
  done = true;
  crane1_tip_x = 35 + 106 * lookup_cos[40], crane1_tip_y = 117 + 106 * lookup_sin[40], crane1_tip_z = 5;
  crane2_tip_x = 35 + 106 * lookup_cos[15], crane2_tip_y = 115 + 106 * lookup_sin[15], crane2_tip_z = 35;
  crane3_tip_x = -35 - 106 * lookup_cos[45], crane3_tip_y = 115 + 106 * lookup_sin[45], crane3_tip_z = 0;
}

// ---------------------------------------------------------------------------
// Drawing helpers
// ---------------------------------------------------------------------------

namespace {

void faces_state() { OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON); }
void lines_state() { OGL_setstate(FOG_ON, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON); }

// A sub-rectangle of the surfaces atlas, (s1, t1) to (s2, t2).
struct st_rect {
  float s1, t1, s2, t2;
};
constexpr st_rect kHull = {0.5f, 1, 0.75f, 0.5f};
constexpr st_rect kTexA = {0.25f, 0.5f, 0.5f, 1};
constexpr st_rect kTexB = {0, 0.5f, 0.25f, 1};
constexpr st_rect kTexC = {0.25f, 0, 0.5f, 0.5f};

void quad(const float* a, const float* b, const float* c, const float* d, st_rect t)
{
  OGL_3dquad_st(a, b, c, d, t.s1, t.t1, t.s2, t.t2);
}

// The side (p top, p bottom, q bottom, q top) between two points of a
// two-level table.
void side(const float (*pts)[2][3], int p, int q, st_rect t)
{
  quad(pts[p][1], pts[p][0], pts[q][0], pts[q][1], t);
}

// Sides along a closed cycle of points.
void sides_around(const float (*pts)[2][3], const int* cyc, int n, st_rect t)
{
  for (int k = 0; k < n; k++) side(pts, cyc[k], cyc[(k + 1) % n], t);
}

void line(float x1, float y1, float z1, float x2, float y2, float z2)
{
  glVertex3f(x1, y1, z1);
  glVertex3f(x2, y2, z2);
}

// One column of triangular bays: n + 1 bays of height h above (ox, oy, oz),
// size factor f0 at bay 0 changing evenly to f1 at bay n, all in one line
// strip.  colour(k) sets bay k's colour.
template <class Colour>
void lattice(float ox, float oy, float oz, float h, int n, float f0, float f1, Colour colour)
{
  glBegin(GL_LINE_STRIP);
  for (int k = 0; k <= n; k++) {
    const float f = n > 0 ? f0 + (f1 - f0) * (float)k / (float)n : f0;
    const float A[2] = {0, 5 * f}, B[2] = {-4.33f * f, -2.5f * f}, C[2] = {4.33f * f, -2.5f * f};
    const float lo = oy + h * (float)k, hi = oy + h * (float)(k + 1);
    colour(k);
    const struct {
      const float* p;
      float y;
    } v[10] = {{A, hi}, {B, lo}, {B, hi}, {C, lo}, {C, hi}, {A, lo}, {A, hi}, {B, hi}, {C, hi}, {A, hi}};
    for (const auto& e : v) glVertex3f(ox + e.p[0], e.y, oz + e.p[1]);
  }
  glEnd();
}

// The lattice's three corners at height y above (ox, oz), size factor f.
void lattice_corners(float ox, float oz, float f, float out[3][2])
{
  out[0][0] = ox, out[0][1] = oz + 5 * f;
  out[1][0] = ox - 4.33f * f, out[1][1] = oz - 2.5f * f;
  out[2][0] = ox + 4.33f * f, out[2][1] = oz - 2.5f * f;
}

// A walk around a square from (x0, z0): its sides in the order -z, +x, +z,
// -x, n equal steps of `step` each, calling stop(x, z) at the start and
// after every step.
template <class Stop>
void walk_square(float x0, float z0, float step, int n, Stop stop)
{
  static const float dir[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  float x = x0, z = z0;
  stop(x, z);
  for (int sd = 0; sd < 4; sd++)
    for (int k = 0; k < n; k++) {
      x += dir[sd][0] * step, z += dir[sd][1] * step;
      stop(x, z);
    }
}

void lite(float x, float y, float z, float r, float g, float b, float size, int seed, int type)
{
  util_point_lite_draw(x, y, z, r, g, b, 1, size, seed, seed < 0 ? 0 : seed, type);
}

void lights_of_slot(int slot)
{
  util_point_lite_init(0);
  util_point_lite_setref(env.boat_x[slot], env.boat_y[slot], env.boat_z[slot], env.boat_the[slot],
                         env.boat_psi[slot], env.boat_phi[slot]);
}

// A ring of 36 lights round a helideck centred at (0, y, cz) of radius r,
// and, when r2 > 0, four larger white ones at the diagonals on radius r2.
void helideck_ring(float y, float cz, float r, float r2)
{
  for (int a = 0; a < 360; a += 10)
    lite(r * lookup_sin[a], y, cz + r * lookup_cos[a], 1, 1, 0.5f, 1, a / 10, 11);
  if (r2 > 0)
    for (int a = 45; a < 360; a += 90) lite(r2 * lookup_sin[a], y, cz + r2 * lookup_cos[a], 1, 1, 1, 2, -1, 11);
}

// Moves the ship frame into place: the slot's position, heading, pitch and
// roll.
void ship_frame(int slot)
{
  glTranslatef(env.boat_x[slot], env.boat_y[slot], env.boat_z[slot]);
  glRotatef(-env.boat_psi[slot], 0, 1, 0);
  glRotatef(-env.boat_the[slot], -1, 0, 0);
  glRotatef(-env.boat_phi[slot], 0, 0, 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// The carrier
// ---------------------------------------------------------------------------

void draw_a_carr(float, float)
{
  const float(*P)[2][3] = carr_pxyz;
  faces_state();
  bind_if_loaded(128, 1);
  glBegin(GL_QUADS);
  static const int hull[7] = {0, 1, 2, 3, 4, 5, 6}, upper[5] = {7, 8, 9, 10, 11},
                   edge[12] = {12, 18, 19, 20, 13, 14, 15, 16, 22, 23, 21, 17};
  sides_around(P, hull, 7, kHull);
  sides_around(P, upper, 5, kTexB);
  sides_around(P, edge, 12, kTexB);
  quad(P[6][1], P[0][1], P[1][1], P[5][1], kTexA);   // the stern plate
  quad(P[43][0], P[40][0], P[41][0], P[42][0], kTexA);   // the island's roof
  static const int mast[4][4] = {{44, 45, 49, 48}, {45, 46, 50, 49}, {46, 47, 51, 50}, {47, 44, 48, 51}};
  for (const auto& m : mast) quad(P[m[0]][0], P[m[1]][0], P[m[2]][0], P[m[3]][0], kTexB);
  static const float band[4][2] = {{0, 0.234f}, {0.234f, 0.398f}, {0.398f, 0.914f}, {0.914f, 1}};
  for (int k = 0; k < 4; k++) {
    const int i = 24 + 4 * k, j = i + 4;
    const st_rect t = {0.75f, 0.5f + 0.5f * band[k][0], 1, 0.5f + 0.5f * band[k][1]};
    quad(P[i + 1][0], P[j + 1][0], P[j][0], P[i][0], t);           // port
    quad(P[i + 2][0], P[j + 2][0], P[j + 1][0], P[i + 1][0], t);   // forward
    quad(P[i + 3][0], P[j + 3][0], P[j + 2][0], P[i + 2][0], t);   // starboard
    quad(P[i][0], P[j][0], P[j + 3][0], P[i + 3][0], t);           // aft
  }
  glEnd();

  // The flight deck: one image over the plan x -35..36, z 160..-154.
  bind_if_loaded(127, 1);
  glBegin(GL_QUADS);
  static const int deck[4][4] = {{12, 13, 16, 17}, {13, 14, 15, 16}, {19, 20, 13, 18}, {21, 16, 22, 23}};
  for (const auto& d : deck)
    OGL_3dquad_range(P[d[0]][1], P[d[1]][1], P[d[2]][1], P[d[3]][1], -35, 160, 71, -314, 0, 0, 1, 1);
  glEnd();

  lines_state();
  OGL_setcolorINDEX(18, 1);
  glBegin(GL_LINES);
  line(28, 51, 11, 28, 60, 11);
  line(25, 55, 11, 31, 55, 11);
  line(28, 55, 8, 28, 55, 14);
  line(18, 51, 11, 38, 51, 11);
  line(20, 50, 11, 36, 50, 11);
  line(28, 46, 11, 24, 50, 11);
  line(28, 46, 11, 32, 50, 11);
  line(28, 45, 1, 28, 45, 21);
  line(28, 44, 3, 28, 44, 19);
  line(28, 40, 11, 28, 44, 7);
  line(28, 40, 11, 28, 44, 15);
  glEnd();

  lights_of_slot(0);
  ship_light l[CARR_LIGHTS];
  const float rise = carrier_ball_rise(atc.carr_dxyz[0], atc.carr_dxyz[1], atc.carr_dxyz[2]);
  const int n = carrier_lights(scn.lite_rat_on > 0, rise, l);
  for (int k = 0; k < n; k++) lite(l[k].x, l[k].y, l[k].z, l[k].r, l[k].g, l[k].b, l[k].size, l[k].seed, 9);
  util_point_lite_close();
}

// ---------------------------------------------------------------------------
// The frigate
// ---------------------------------------------------------------------------

void draw_a_frig(float, float)
{
  const float(*P)[2][3] = frig_pxyz;
  faces_state();
  bind_if_loaded(128, 1);
  glBegin(GL_QUADS);
  auto top = [&](int a, int b, int c, int d, st_rect t) { quad(P[a][1], P[b][1], P[c][1], P[d][1], t); };
  top(5, 5, 6, 7, kTexB);     // the bow, a triangle
  top(8, 4, 5, 7, kTexB);     // the fore deck
  top(9, 3, 4, 8, kTexB);     // the step at z 40
  top(11, 1, 2, 10, kTexB);   // the step at z 70
  top(12, 0, 1, 11, kTexB);   // the after deck
  for (int b = 13; b <= 37; b += 4) {
    const st_rect t = b >= 33 ? kTexA : kTexB;
    const int cyc[4] = {b, b + 1, b + 2, b + 3};
    sides_around(P, cyc, 4, t);
    top(b + 3, b, b + 1, b + 2, t);
  }
  // Pairs of hull points on the same plan position give no side.
  for (int k : {0, 2, 4, 5, 6, 7, 9, 11, 12}) side(P, k, (k + 1) % 13, kHull);
  glEnd();
  bind_if_loaded(117, 1);
  glBegin(GL_QUADS);
  OGL_3dquad(P[9][1], P[10][1], P[2][1], P[3][1]);
  glEnd();

  lines_state();
  OGL_setcolorINDEX(18, 1);
  glBegin(GL_LINES);
  line(0, 50, -20, 0, 60, -17.7f);
  line(-6, 50, -20, 6, 50, -20);
  line(0, 46, -21, -4, 50, -20);
  line(0, 46, -21, 4, 50, -20);
  line(0, 44, -21, 0, 44, -28);
  line(0, 40, -22.4f, 0, 44, -26.4f);
  line(-8, 38, -23, 8, 38, -23);
  line(-10, 37, -23, 10, 37, -23);
  line(0, 33, -24, -4, 37, -23);
  line(0, 33, -24, 4, 37, -23);
  glEnd();

  if (!(scn.lite_rat_on > 0)) return;
  lights_of_slot(1);
  helideck_ring(FRIG_DECK_Y, 55, 14, 16);
  util_point_lite_close();
}

// ---------------------------------------------------------------------------
// The platform
// ---------------------------------------------------------------------------

void draw_a_opla(float, float, float)
{
  const float(*P)[2][3] = offp_pxyz;
  faces_state();
  bind_if_loaded(117, 1);
  glBegin(GL_QUADS);
  OGL_3dquad(P[2][1], P[3][1], P[0][1], P[1][1]);
  glEnd();
  bind_if_loaded(110, 1);
  glBegin(GL_QUADS);
  OGL_3dquad(P[11][1], P[8][1], P[9][1], P[10][1]);
  OGL_3dquad(P[15][1], P[12][1], P[13][1], P[14][1]);
  glEnd();
  bind_if_loaded(128, 1);
  glBegin(GL_QUADS);
  quad(P[7][1], P[4][1], P[5][1], P[6][1], kTexB);
  static const int hull[4] = {4, 5, 6, 7}, slab[4] = {0, 1, 2, 3}, house[4] = {8, 9, 10, 11},
                   column[4] = {12, 13, 14, 15};
  sides_around(P, hull, 4, kTexB);
  sides_around(P, slab, 4, kTexC);
  sides_around(P, house, 4, kTexA);
  sides_around(P, column, 4, kTexA);
  glEnd();

  lines_state();
  // The legs: grey near the water, red and white bands from bay 10 up.
  auto banded = [](int k) {
    const float c = fltmax2(0, 1 - 0.1f * (float)k);
    if (k % 2 == 0) OGL_setcolorRGBA(1 - c / 2, c / 2, c / 2, 1, 1);
    else OGL_setcolorRGBA(1 - c / 2, 1 - c / 2, 1 - c / 2, 1, 1);
  };
  auto steel = [](int) { OGL_setcolorINDEX(10, 1); };
  static const float legs[3][2] = {{0, 40}, {-28, -33}, {28, -33}};
  for (const auto& g : legs) lattice(g[0], 0, g[1], 5, 20, 1, 1, banded);
  lattice(0, 61, 0, 5, 20, 3, 3 - 0.125f * 20, steel);
  lattice(0, 54, 65, 2.5f, 1, 1, 1, steel);

  if (!(scn.lite_rat_on > 0)) return;
  lights_of_slot(4);
  helideck_ring(OPLA_DECK_Y, 65, 11, 13);
  float c[3][2];
  for (const auto& g : legs) {
    lattice_corners(g[0], g[1], 1, c);
    for (const auto& p : c) lite(p[0], 105, p[1], 1, 1, 1, 1, -1, 9);
  }
  lattice_corners(0, 0, 0.5f, c);
  for (const auto& p : c) lite(p[0], 61 + 105, p[1], pulse(0), 0, 0, 1, -1, 9);
  util_point_lite_close();
}

// ---------------------------------------------------------------------------
// The oil rig
// ---------------------------------------------------------------------------

namespace {

// The atlas rectangle of each box's sides.
const st_rect* rig_side_tex(int b)
{
  static const char tex[25] = {'A', 'B', 'B', 'B', 'B', 'C', 'C', 'C', 'A', 'B', 'B', 'B', 'A',
                               'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'C', 'A', 'A'};
  return tex[b] == 'A' ? &kTexA : tex[b] == 'B' ? &kTexB : &kTexC;
}

// A tube of radius r from (x1, y1, z1) down to (x2, y2, z2), steps+1 vertex
// pairs round it, the atlas's C strip wrapped once round.
void tube(float x1, float y1, float z1, float x2, float y2, float z2, float r, int step)
{
  glBegin(GL_QUAD_STRIP);
  for (int a = 0; a <= 360; a += step) {
    const float sa = lookup_sin[a], ca = lookup_cos[a], s = 0.25f + (float)a / 1440;
    glNormal3f(sa, 0, -ca);
    glTexCoord2f(s, 0);
    glVertex3f(x1 + r * sa, y1, z1 - r * ca);
    glTexCoord2f(s, 0.5f);
    glVertex3f(x2 + r * sa, y2, z2 - r * ca);
  }
  glEnd();
}

}  // namespace

void draw_a_orig(float, float, float)
{
  const float(*P)[2][3] = oilr_pxyz;
  faces_state();
  bind_if_loaded(128, 1);
  glBegin(GL_QUADS);
  for (int b = 0; b < 25; b++) {
    const int cyc[4] = {4 * b, 4 * b + 1, 4 * b + 2, 4 * b + 3};
    sides_around(P, cyc, 4, *rig_side_tex(b));
    if (b == 5 || b > 22) continue;   // the helideck gets its own top; 23 and 24 are open
    quad(P[cyc[0]][1], P[cyc[1]][1], P[cyc[2]][1], P[cyc[3]][1], kTexA);
    quad(P[cyc[3]][0], P[cyc[2]][0], P[cyc[1]][0], P[cyc[0]][0], kTexA);
  }
  glEnd();
  static const float columns[4][2] = {{-40, -40}, {-40, 40}, {40, -40}, {40, 40}};
  for (const auto& c : columns) tube(c[0], 55, c[1], c[0], 0, c[1], 13, 30);
  // Braces from the middle of each side, 35 m along it to either hand.
  static const float braces[8][4] = {{0, 40, -35, 40},  {0, 40, 35, 40},   {40, 0, 40, 35},
                                     {40, 0, 40, -35},  {0, -40, 35, -40}, {0, -40, -35, -40},
                                     {-40, 0, -40, -35}, {-40, 0, -40, 35}};
  for (const auto& b : braces) tube(b[0], 56, b[1], b[2], 21, b[3], 5, 45);
  bind_if_loaded(117, 1);
  glBegin(GL_QUADS);
  OGL_3dquad(P[20][1], P[21][1], P[22][1], P[23][1]);
  glEnd();

  lines_state();
  OGL_setcolorINDEX(15, 1);
  static const struct {
    float x, z, ya, yb, step;
    int n;
  } walls[5] = {{-70, 70, 65, 85, 14, 10},
                {-65, 65, 65, 79, 13, 10},
                {-58, 58, 95, 105, 11.6f, 10},
                {-50, 50, 110, 130, 6, 5},
                {-12, 47, 110, 120, 4.8f, 5}};
  for (const auto& w : walls) {
    glBegin(GL_LINE_STRIP);
    walk_square(w.x, w.z, w.step, w.n, [&](float x, float z) {
      glVertex3f(x, w.ya, z);
      glVertex3f(x, w.yb, z);
    });
    glEnd();
  }
  auto striped = [](int k) { OGL_setcolorINDEX(k % 2 ? 15 : 17, 1); };
  static const struct {
    float x, y, z, turn, f0, f1;
  } booms[4] = {{0, 110, 0, 0, 4, 0.8f},
                {35, 117, 5, -50, 0.8f, 0.2f},
                {35, 115, 35, -75, 0.8f, 0.2f},
                {-35, 115, 0, 45, 0.8f, 0.2f}};
  for (const auto& b : booms) {
    glPushMatrix();
    glTranslatef(b.x, b.y, b.z);
    if (b.turn != 0) glRotatef(b.turn, 0, 0, 1);
    lattice(0, 0, 0, 5, 20, b.f0, b.f1, striped);
    glPopMatrix();
  }
  rig_crane_tips();
  const float tips[3][4] = {{crane1_tip_x, crane1_tip_y, crane1_tip_z, 100},
                            {crane2_tip_x, crane2_tip_y, crane2_tip_z, 45},
                            {crane3_tip_x, crane3_tip_y, crane3_tip_z, 105}};
  OGL_setcolorINDEX(21, 1);
  glBegin(GL_LINES);
  for (const auto& t : tips) line(t[0] - 1, t[1], t[2], t[0] - 1, t[1] - t[3], t[2]);
  glEnd();

  if (!(scn.lite_rat_on > 0)) return;
  lights_of_slot(3);
  helideck_ring(ORIG_DECK_Y, 90, 13, 0);
  static const struct {
    float x, z, y1, y2, step;
    int n;
  } rows[4] = {{-72, 72, 83, 67, 14.4f, 10},
               {-60, 60, 103, 97, 12, 10},
               {-52, 52, 128, 112, 6.8f, 5},
               {-12, 47, 118, 113, 5.6f, 5}};
  int seed = 100;
  for (const auto& r : rows)
    walk_square(r.x, r.z, r.step, r.n, [&](float x, float z) {
      lite(x, r.y1, z, 1, 1, 1, 1, seed++, 9);
      lite(x, r.y2, z, 1, 1, 1, 1, seed++, 9);
    });
  for (int b = 0; b <= 22; b++)
    for (int k = 0; k < 4; k++) {
      const float* p = P[4 * b + k][1];
      if (b % 2 == 0) lite(p[0], p[1], p[2], 1, 1, 0.5f, 1, -1, 9);
      else lite(p[0], p[1], p[2], pulse(2.0f * (float)b), 0, 0, 1, -1, 9);
    }
  for (const auto& t : tips) lite(t[0], t[1], t[2], pulse(23), 0, 0, 1, -1, 9);
  util_point_lite_close();
}

// ---------------------------------------------------------------------------
// The pass
// ---------------------------------------------------------------------------

void plot_ships()
{
  OGL_setstate(FOG_ON, 1, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_OFF, DWRITE_OFF);
  if (set.drawships) {
    plot_wake(WAKE_CARRIER, env.boat_x[0], env.boat_y[0], env.boat_z[0], CARR_SPEED, env.boat_psi[0]);
    plot_wake(WAKE_FRIGATE, env.boat_x[1], env.boat_y[1], env.boat_z[1], FRIG_SPEED, env.boat_psi[1]);
  }
  const flit_struct& f = flt[0];
  plot_wake(WAKE_USER, f.x, env.local_y_cg, f.z, fltlim(f.v, 1, 999999.875f), f.hpath);

  set_cone(500);
  if (set.drawships && in_cone(env.boat_x[0], env.boat_z[0])) {
    glPushMatrix();
    ship_frame(0);
    draw_a_carr(env.boat_x[0], env.boat_z[0]);
    glPopMatrix();
  }
  if (set.drawships && in_cone(env.boat_x[1], env.boat_z[1])) {
    glPushMatrix();
    ship_frame(1);
    draw_a_frig(env.boat_x[1], env.boat_z[1]);
    glPopMatrix();
  }
  for (int slot : {4, 3}) {
    if (!set.drawrigs || !in_cone(env.boat_x[slot], env.boat_z[slot])) continue;
    glPushMatrix();
    glTranslatef(env.boat_x[slot], env.boat_y[slot], env.boat_z[slot]);
    if (slot == 4) draw_a_opla(env.boat_x[4], env.boat_y[4], env.boat_z[4]);
    else draw_a_orig(env.boat_x[3], env.boat_y[3], env.boat_z[3]);
    glPopMatrix();
  }
}
