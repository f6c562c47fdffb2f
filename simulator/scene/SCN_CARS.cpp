// SCN_CARS.cpp -- the cars on the roads and at the airports of the scene:
// the body shapes, the frame's car table and its drawing, bodies near the
// eye and light points for the moving cars in the dark.
#include "SCN_CARS.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"

int car_max_index;
int car_type[CAR_TABLE_CAP];
float car_xyzpsidissqr[CAR_TABLE_CAP][5];
char car_moving[CAR_TABLE_CAP];
int car_dropped;

int flash0 = 0, flash1 = 0, flash2 = 1, flash3 = 0;

float dat_vett0[CAR_GEO_FLOATS], dat_vett1[CAR_GEO_FLOATS], dat_vett2[CAR_GEO_FLOATS],
    dat_vett3[CAR_GEO_FLOATS], dat_vett4[CAR_GEO_FLOATS], dat_vett5[CAR_GEO_FLOATS],
    dat_vett6[CAR_GEO_FLOATS], dat_vett7[CAR_GEO_FLOATS], dat_cop[CAR_GEO_FLOATS],
    dat_fire[CAR_GEO_FLOATS];

// ===========================================================================
// Shapes
// ===========================================================================

namespace {

// A side profile of ten stations from the front to the rear: each ring's
// position along the length and height (fractions once scaled) and width
// factor, and the body's size in metres.
struct car_profile {
  float bot_pos[10], bot_hgt[10], top_pos[10], top_hgt[10], width_fac[10];
  float length, height, width;
};

// The car, in 1/50.4 of its length and 1/13.5 of its height.
const car_profile car_body = {
    {0, 6, 8, 11.5f, 13.1f, 37.4f, 39, 42.5f, 44.5f, 50.4f},
    {2.5f, 2, 0, 0, 1.6f, 1.6f, 0, 0, 2, 2.6f},
    {0.9f, 8, 18.9f, 23.4f, 29.2f, 36, 42, 47, 48.6f, 50.1f},
    {5.2f, 8.5f, 9, 11.6f, 13.5f, 13.3f, 11.7f, 9.8f, 9.7f, 9.6f},
    {0.9f, 1, 1, 1, 1, 1, 1, 1, 1, 0.9f},
    4.56438f, 1.21158f, 1.86944f};
const float car_pos_unit = 50.4f, car_hgt_unit = 13.5f;

// The fire engine, in fractions of its length and height.
const car_profile fire_body = {
    {0, 0.1f, 0.15f, 0.22f, 0.27f, 0.63f, 0.68f, 0.75f, 0.8f, 1},
    {0.2f, 0.2f, 0, 0, 0.2f, 0.2f, 0, 0, 0.2f, 0.2f},
    {0, 0.05f, 0.31f, 0.31f, 0.35f, 0.35f, 0.8f, 0.9f, 0.9f, 1},
    {0.5f, 1, 1, 0.3f, 0.3f, 0.9f, 0.9f, 0.9f, 0.3f, 0.3f},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    11, 2.5f, 2.4f};

// Texture bands: 34 texel rows each in the 256-row car texture.
const float BAND_ROWS = 34, BAND_SPAN = 33, TEX_ROWS = 256;

}  // namespace

float* car_geo(int type)
{
  static float* const table[CAR_KINDS] = {dat_vett0, dat_vett1, dat_vett2, dat_vett3, dat_vett4,
                                          dat_vett5, dat_vett6, dat_vett7, dat_cop,   dat_fire};
  return table[intlim(type, 0, CAR_KINDS - 1)];
}

void init_a_car_geo(float* geo, int type)
{
  const bool fire = type == CAR_KIND_FIRE;
  car_profile p = fire ? fire_body : car_body;
  if (!fire)
    for (int k = 0; k < 10; k++) {
      p.bot_pos[k] /= car_pos_unit;
      p.top_pos[k] /= car_pos_unit;
      p.bot_hgt[k] /= car_hgt_unit;
      p.top_hgt[k] /= car_hgt_unit;
    }
  const int band = type < 4 ? type : type - 4;
  for (int i = 0; i < 20; i++) {
    // The ring runs forward to back along the right side, then back to
    // front along the left.
    const int k = i < 10 ? i : 19 - i;
    const float side = i < 10 ? 0.5f : -0.5f;
    for (int ring = 0; ring < 2; ring++) {
      float* v = geo + 5 * (i + 20 * ring);
      const float pos = ring ? p.top_pos[k] : p.bot_pos[k];
      const float hgt = ring ? p.top_hgt[k] : p.bot_hgt[k];
      v[0] = p.width * p.width_fac[k] * side;
      v[1] = p.height * hgt;
      v[2] = p.length * (pos - 0.5f);
      v[3] = (v[2] + p.length / 2) / p.length;
      v[4] = (BAND_ROWS * band + BAND_SPAN * v[1] / p.height) / TEX_ROWS;
    }
  }
}

void init_all_car_geo()
{
  for (int t = 0; t < CAR_KINDS; t++) init_a_car_geo(car_geo(t), t);
}

// ===========================================================================
// The frame's table
// ===========================================================================

namespace {

// The region whose drops were last written to "Error.out".
bool drops_logged;
float drops_lat = -9999, drops_lon = -9999;

// One line in "Error.out" for the cars the last frame dropped, the first
// time it happens in a region.
void log_dropped_cars()
{
  if (car_dropped <= 0) return;
  if (drops_logged && drops_lat == env.lat_sou && drops_lon == env.lon_wes) return;
  drops_logged = true;
  drops_lat = env.lat_sou;
  drops_lon = env.lon_wes;
  if (xer) {
    fprintf(xer, "Too many cars! %d more than %d were left out of a frame.\n", car_dropped,
            (int)CAR_TABLE_CAP);
    fflush(xer);
  }
}

// a mod m in 0..m-1 for any sign of a.
int wrap_mod(int a, int m)
{
  const int r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace

void car_reset()
{
  log_dropped_cars();
  car_max_index = 0;
  car_dropped = 0;
  const bool dark = scn.lite_rat_on > 0;
  scn.sqr_max_dis_moving = dark ? sqr_max_dis_lite : sqr_max_dis_geo;
  scn.sqr_max_dis_parked = sqr_max_dis_geo;
}

int car_kind(int seed)
{
  int kind = wrap_mod(seed, 10);
  if (kind >= CAR_KIND_POLICE && rand_rat[wrap_mod(seed, 1000)] > 0.4f) kind = wrap_mod(seed, 8);
  return kind;
}

void car_spawn(int seed, float x, float y, float z, float psi, int moving)
{
  const float dx = x - con.view_xyz[0], dz = z - con.view_xyz[2];
  const float d2 = dx * dx + dz * dz;
  if (moving ? d2 > scn.sqr_max_dis_moving : d2 > scn.sqr_max_dis_parked) return;
  // A full table drops the car for this frame only; the count is reported.
  if (car_max_index >= CAR_TABLE_CAP) {
    car_dropped++;
    return;
  }
  const int c = car_max_index++;
  car_type[c] = car_kind(seed);
  float* e = car_xyzpsidissqr[c];
  e[0] = x, e[1] = y, e[2] = z, e[3] = psi, e[4] = d2;
  car_moving[c] = moving ? 1 : 0;
}

// ===========================================================================
// Drawing
// ===========================================================================

void plot_a_car_geo(const float* geo)
{
  static const float right[3] = {1, 0, 0}, left[3] = {-1, 0, 0}, front[3] = {0, 0, -1},
                     rear[3] = {0, 0, 1}, up[3] = {0, 1, 0}, windscreen[3] = {0, 0.7f, -0.7f},
                     rear_window[3] = {0, 0.7f, 0.7f};
  auto vert = [geo](int v) {
    const float* p = geo + 5 * v;
    glTexCoord2f(p[3], p[4]);
    glVertex3f(p[0], p[1], p[2]);
  };
  // The sides: the ring of (top, bottom) pairs, closed on pair 0.
  glBegin(GL_QUAD_STRIP);
  for (int n = 0; n <= 20; n++) {
    const int i = n % 20;
    if (n == 0 || n == 20) glNormal3fv(right);
    else if (n == 9) glNormal3fv(rear);
    else if (n == 10) glNormal3fv(left);
    else if (n == 18) glNormal3fv(front);
    vert(20 + i);
    vert(i);
  }
  glEnd();
  // The roof, across from the left side to the right, front to rear.
  glBegin(GL_QUAD_STRIP);
  for (int k = 0; k < 10; k++) {
    if (k == 0 || k == 5 || k == 8) glNormal3fv(up);
    else if (k == 3) glNormal3fv(windscreen);
    else if (k == 6) glNormal3fv(rear_window);
    vert(39 - k);
    vert(20 + k);
  }
  glEnd();
}

int car_lights(int c, car_light_struct out[4])
{
  if (c < 0 || c >= car_max_index || !car_moving[c]) return 0;
  const float* e = car_xyzpsidissqr[c];
  const int kind = car_type[c];
  const bool fire = kind == CAR_KIND_FIRE, police = kind == CAR_KIND_POLICE;
  const float S = sinf(e[3] * con.degtorad), C = cosf(e[3] * con.degtorad);
  int n = 0;
  // A light f m forward, r m to the right and h m up.
  auto light = [&](float f, float r, float h, float R, float G, float B, float alpha, float size) {
    out[n++] = {e[0] + f * S + r * C, e[1] + h, e[2] - f * C + r * S, R, G, B, alpha, size};
  };
  if (fire) {
    // Two red lights crossing diagonally, one large and one small.
    const float big1 = flash1 ? 3 : 1, big2 = flash2 ? 3 : 1;
    if (!flash0) {
      light(3, 0.8f, 3, 1, 0.2f, 0.2f, 1, big1);
      light(-4.5f, -0.8f, 3, 1, 0.2f, 0.2f, 1, big2);
    } else {
      light(3, -0.8f, 3, 1, 0.2f, 0.2f, 1, big2);
      light(-4.5f, 0.8f, 3, 1, 0.2f, 0.2f, 1, big1);
    }
  } else if (police) {
    light(-1, flash0 ? -0.8f : 0.8f, 2, 0.5f, 0.5f, 1, 1, flash1 ? 3 : 1);
  }
  // Oncoming highway cars carry headings up to 540, so the difference is
  // brought into -180..180 however many turns it is off.
  float a = fmodf(e[3] - con.view_psi, 360);
  if (a < -180) a += 360;
  if (a > 180) a -= 360;
  if (fabsf(a) > 90) {
    // Coming towards the eye: head lights; the emergency vehicles flash
    // them one side at a time.
    const float f = fire ? 6 : 3;
    if (!(fire || police) || flash3) light(f, 0.8f, 1, 1, 1, 1, 1, 1);
    if (!(fire || police) || !flash3) light(f, -0.8f, 1, 1, 1, 1, 1, 1);
  } else {
    const float f = fire ? -6 : -4;
    light(f, 0.8f, 1, 1, 0, 0, 0.5f, 1);
    light(f, -0.8f, 1, 1, 0, 0, 0.5f, 1);
  }
  return n;
}

void plot_cars()
{
  if (mnw.puff5) flash0 = !flash0;
  if (mnw.puff20) flash1 = !flash1, flash2 = !flash2;
  if (mnw.puff10) flash3 = !flash3;
  if (car_max_index <= 0) return;

  OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_ON);
  OGL_bindtex(CAR_TEX, 1);
  for (int c = 0; c < car_max_index; c++) {
    const float* e = car_xyzpsidissqr[c];
    if (!(e[4] < sqr_max_dis_geo)) continue;
    glPushMatrix();
    glTranslatef(e[0], e[1], e[2]);
    glRotatef(e[3], 0, -1, 0);
    plot_a_car_geo(car_geo(car_type[c]));
    glPopMatrix();
  }

  if (!(scn.lite_rat_on > 0.3f)) return;
  util_point_lite_init(0);
  util_point_lite_setref(0, 0, 0, 0, 0, 0);
  car_light_struct l[4];
  for (int c = 0; c < car_max_index; c++) {
    const int n = car_lights(c, l);
    for (int k = 0; k < n; k++)
      util_point_lite_draw(l[k].x, l[k].y, l[k].z, l[k].r, l[k].g, l[k].b, l[k].alpha, l[k].size,
                           -1, c, 9);
  }
  util_point_lite_close();
}
