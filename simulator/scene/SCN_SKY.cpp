// SCN_SKY.cpp -- the cloud layers, thermal caps, stars with the shooting
// star, sun and moon, lightning bolts and the windshield precipitation of
// the scene.
#include "SCN_SKY.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FLTUTIL.h"
#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITGEN.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"

cloud_capture_struct* cloud_capture;

namespace {

int planet() { return mnw.planet == 1 ? 1 : 0; }
float clamp01(float v) { return fltlim(v, 0, 1); }
// Nearest whole number, halves away from zero.
float nearest(float v) { return roundf(v); }
// A uniform value in lo .. hi from the framework's generator.
float uniform(float lo, float hi) { return lo + (hi - lo) * (float)rand15() / 32767.0f; }
float rr(long k) { return rand_rat[((k % 1000) + 1000) % 1000]; }
// A texture slot that holds a picture; before the world textures are
// loaded the passes that need them draw nothing.
bool tex_ready(int index) { return index >= 0 && index < TEX_INDEXES && ram.vram[index] != 0; }

// The flight visibility, limited to the planet's terrain range, m.
float scene_vis() { return fltlim(atm.vis_flight, 0, vis_max_ter_mtrs[planet()]); }

// Overcast sheet depth, km: set on the first call of the run.
float ragg;
bool ragg_set;

// One atlas image of the cumulus texture, n = 0..5: the left column for
// 0..2, the right for 3..5, rows by n mod 3.
void atlas_image(int n, float* s0, float* t0, float* s1, float* t1)
{
  static const float rows[4] = {0, 0.3262f, 0.6875f, 1};
  n = ((n % 6) + 6) % 6;
  *s0 = n < 3 ? 0 : 0.5f;
  *s1 = *s0 + 0.5f;
  *t0 = rows[n % 3];
  *t1 = rows[n % 3 + 1];
}

// Bearing from the eye to a billboard, turned towards the view heading by
// the blend that runs from 1 at the billboard's half-width w to 0 at range.
float facing_psi(float dx, float dz, float d2, float w, float range)
{
  float psi = atan2f(-dx, dz) * con.radtodeg;
  if (d2 < range * range) {
    const float d = sqrtf(d2);
    const float blend = clamp01(1 - (d - w) / (range - w));
    float diff = con.view_psi - psi;
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    psi += diff * blend;
  }
  return psi;
}

// A billboard quad of half-width w and half-height hh centred at (x, y, z),
// turned by psi about the vertical and by the view pitch: its corners are
// worked out here and handed on inside the caller's one GL_QUADS batch, so
// a layer of hundreds of billboards is a single draw.
void billboard_quad(float x, float y, float z, float psi, float w, float hh, float s0, float t0,
                    float s1, float t1)
{
  const float cp = cosf(psi * con.degtorad), sp = sinf(psi * con.degtorad);
  const float ct = cosf(con.view_the * con.degtorad), st = sinf(con.view_the * con.degtorad);
  // The half-width runs level across the view, the half-height up the
  // view's pitch.
  const float ax = w * cp, az = w * sp;
  const float bx = -hh * st * sp, by = hh * ct, bz = hh * st * cp;
  glTexCoord2f(s0, t0);
  glVertex3f(x - ax - bx, y - by, z - az - bz);
  glTexCoord2f(s0, t1);
  glVertex3f(x - ax + bx, y + by, z - az + bz);
  glTexCoord2f(s1, t1);
  glVertex3f(x + ax + bx, y + by, z + az + bz);
  glTexCoord2f(s1, t0);
  glVertex3f(x + ax - bx, y - by, z + az - bz);
}

// The grid window of a layer along one axis, as whole cells of `step`:
// the first and last grid value are ks * step and ke * step, limited to
// the loaded region's edges lo .. lo + span.  Grid values are always made
// from their cell number, so a point is the same whatever the eye's place.
void grid_window(float centre, float n, float step, float lo, float span, int* ks, int* ke)
{
  *ks = (int)nearest((centre - n * step) / step);
  while ((float)*ks * step < lo) ++*ks;
  *ke = (int)nearest((centre + n * step) / step);
  while ((float)*ke * step > lo + span) --*ke;
}

void cirrus_sheet(float y0, int lat_s, int lat_e, int lon_s, int lon_e, float dlat, float dlon,
                  float vis2)
{
  const float ex = con.view_xyz[0], ez = con.view_xyz[2];
  // A grid row is the upper edge of one strip and the lower edge of the
  // next: its points are placed once and kept for the next strip.
  struct point {
    float x, y, z, alpha;
  };
  static std::vector<point> rows[2];
  const int cols = std::max(lon_e - lon_s, 0);
  auto place_row = [&](int a, std::vector<point>& row) {
    row.resize((size_t)cols);
    for (int o = lon_s; o < lon_e; o++) {
      point& p = row[(size_t)(o - lon_s)];
      xyz_with_latlonel(&p.x, &p.y, &p.z, (float)a * dlat, (float)o * dlon, y0);
      const float d2 = (p.x - ex) * (p.x - ex) + (p.z - ez) * (p.z - ez);
      p.alpha = vis2 > 0 ? clamp01(1 - d2 / vis2) : 0;
    }
  };
  if (lat_s < lat_e) place_row(lat_s, rows[0]);
  for (int a = lat_s; a < lat_e; a++) {
    const std::vector<point>& lower = rows[(a - lat_s) % 2];
    std::vector<point>& upper = rows[(a - lat_s + 1) % 2];
    place_row(a + 1, upper);
    glBegin(GL_QUAD_STRIP);
    for (int o = lon_s; o < lon_e; o++) {
      for (int k = 0; k < 2; k++) {
        const point& p = (k ? upper : lower)[(size_t)(o - lon_s)];
        OGL_setcolorRGBA(con.rgb_cloud[0], con.rgb_cloud[1], con.rgb_cloud[2], p.alpha, 1);
        // Columns and rows counted from 1: the texture repeats once a cell.
        glTexCoord2f((float)(o - lon_s + 1), (float)(a - lat_s + 1 + k));
        glVertex3f(p.x, p.y, p.z);
      }
    }
    glEnd();
  }
}

// One cell of the billboard field at grid point (lat, lon).
void cloud_cell(int layer, int type, float lat, float lon, float dlat, float dlon, float y0,
                float vis2)
{
  const long key = (long)nearest(layer + fabsf(10 * lat / dlat) + fabsf(lon / dlon));
  // An overcast has a puff in every cell: with gaps it reads as broken
  // cloud, not as a deck.
  const int limit = type == 2 ? 4 : type == 3 ? 8 : 11;
  const bool covered = (int)(10 * rr(key)) + 1 < limit;
  float x, y, z;
  xyz_with_latlonel(&x, &y, &z, lat, lon, y0);
  x += 3000 * rr(2 * key) - 1500;
  z += 3000 * rr(5 * key) - 1500;
  const float dx = con.view_xyz[0] - x, dz = con.view_xyz[2] - z;
  const float d2 = dx * dx + dz * dz;
  const bool inside = vis2 > 0 && d2 / vis2 < 1;
  if (cloud_capture) cloud_capture->walked.push_back({key, covered, inside});
  if (!covered || !inside) return;
  const float alpha = 1 - d2 / vis2;
  const float w = 1000 * (0.75f + 0.5f * rr(7 * key));
  float svx, svy, svz;
  int ci = 0, cj = 0;
  const float g = find_local_y(x, z, &svx, &svy, &svz, &ci, &cj, 0, "cloud");
  const float s = fltlim((y - g - 1000 - 75) / 2, 0, 500);
  float yc = y - s + 2 * s * rr(key);
  float hh = 1000 * (0.5f + 0.5f * rr(9 * key));
  if (type == 4) {
    // An overcast's puffs stay between its base and its top, so none hangs
    // below the ceiling toward the ground.
    // (y is the grid point's local height, which stands for y0 above the sea.)
    const float base = y + atm.base_h_MSL[layer] - y0, top = y + atm.tops_h_MSL[layer] - y0;
    hh = fminf(hh, fmaxf(0.5f * (top - base), 1));
    yc = fltlim(yc, base + hh, fmaxf(base + hh, top - hh));
  }
  float s0, t0, s1, t1;
  atlas_image((ci + cj) % 6, &s0, &t0, &s1, &t1);
  float cr = con.rgb_cloud[0], cg = con.rgb_cloud[1], cb = con.rgb_cloud[2];
  if (atm.lightning_flashing) {
    const float lx = atm.strikeXYZ[0][0][0] - x, lz = atm.strikeXYZ[0][0][2] - z;
    const float ld = sqrtf(lx * lx + lz * lz);
    if (ld < 10000) {
      const float k = 1 - ld / 10000;
      cr = k + (1 - k) * r_manual_lighting;
      cg = k + (1 - k) * g_manual_lighting;
      cb = k + (1 - k) * b_manual_lighting;
    }
  }
  OGL_setcolorRGBA(cr, cg, cb, alpha, 1);
  const float psi = facing_psi(dx, dz, d2, w, 4000);
  if (cloud_capture)
    cloud_capture->billboards.push_back({key, lat, lon, x, yc, z, w, hh, s0, t0, s1, t1, psi, alpha,
                                         cr, cg, cb});
  billboard_quad(x, yc, z, psi, w, hh, s0, t0, s1, t1);
}

// One axis of the billboard walk in whole cells: from the far edge towards
// the near one, which is not visited.
struct walk {
  int from, step, to;
  bool more(int k) const { return step > 0 ? k < to : k > to; }
};

}  // namespace

// ---------------------------------------------------------------------------
// Clouds
// ---------------------------------------------------------------------------

void plot_clouds(int layer)
{
  if (layer < 0 || layer >= ATM_CLOUD_LAYERS) return;
  const int type = atm.cld_type[layer];
  if (type < 1 || type > 4 || !tex_ready(type == 1 ? 132 : 133)) return;
  if (!ragg_set) {
    ragg = mnw.quorvane ? 1.0f : 0.75f;
    ragg_set = true;
  }
  const int pl = planet();
  const float vis = scene_vis(), vis2 = vis * vis;
  // Blended over what is there; the alpha test only drops the fragments of
  // clear texels (or of no alpha left with distance), which would leave the
  // pixel as it was, so the software renderer spares their blend and write.
  OGL_setstate(FOG_OFF, 1, LIGHT_OFF, ATEST_ON, BLEND_ON, DTEST_ON, DWRITE_OFF);
  glDisable(GL_CULL_FACE);
  const float base = atm.base_h_MSL[layer], top = atm.tops_h_MSL[layer];
  float y0 = (base + top) / 2;
  if (type == 4) y0 = con.view_ele >= y0 ? top - 1000 * ragg : base + 1000 * ragg;
  y0 += 0.02f * (con.view_xyz[1] - env.local_y_vp);
  if (cloud_capture) cloud_capture->y0 = y0;
  OGL_bindtex(type == 1 ? 132 : 133, 1);

  const float dlat = type == 1 ? 0.06f : 0.015f, dlon = type == 1 ? 0.1f : 0.025f;
  const float vis_nm = vis * con.mtrstonm;
  const float c = cosf(con.view_lat * con.degtorad);
  const float n_lat = nearest(2 + vis_nm / (60 * c) / dlat), n_lon = nearest(2 + vis_nm / 60 / dlon);
  int lat_s, lat_e, lon_s, lon_e;
  grid_window(con.view_lat, n_lat, dlat, env.lat_sou, (float)lat_secs[pl], &lat_s, &lat_e);
  grid_window(con.view_lon, n_lon, dlon, env.lon_wes, (float)lon_secs[pl], &lon_s, &lon_e);

  if (type == 1) {
    cirrus_sheet(y0, lat_s, lat_e, lon_s, lon_e, dlat, dlon, vis2);
  } else {
    if (type == 4) {
      // The overcast's deck: one sheet at its base seen from below, at its
      // top seen from above, behind the puffs, so the layer closes into a
      // ceiling and a deck; it fades with distance as the puffs do.
      const float deck = con.view_ele >= (base + top) / 2 ? top : base;
      OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_OFF);
      cirrus_sheet(deck + 0.02f * (con.view_xyz[1] - env.local_y_vp), lat_s, lat_e, lon_s, lon_e, dlat, dlon, vis2);
      OGL_setstate(FOG_OFF, 1, LIGHT_OFF, ATEST_ON, BLEND_ON, DTEST_ON, DWRITE_OFF);
      OGL_bindtex(133, 1);
    }
    // Back to front by the view octant.
    const int o = scn.view_oct_VIEW;
    const walk lon_w = o >= 1 && o <= 4 ? walk{lon_e, -1, lon_s} : walk{lon_s, 1, lon_e};
    const walk lat_w = o >= 3 && o <= 6 ? walk{lat_s, 1, lat_e} : walk{lat_e, -1, lat_s};
    const bool lon_outer = o == 2 || o == 3 || o == 6 || o == 7;
    const walk& outer = lon_outer ? lon_w : lat_w;
    const walk& inner = lon_outer ? lat_w : lon_w;
    glBegin(GL_QUADS);
    for (int u = outer.from; outer.more(u); u += outer.step)
      for (int v = inner.from; inner.more(v); v += inner.step) {
        const int a = lon_outer ? v : u, b = lon_outer ? u : v;
        cloud_cell(layer, type, (float)a * dlat, (float)b * dlon, dlat, dlon, y0, vis2);
      }
    glEnd();
  }
  glEnable(GL_CULL_FACE);
}

// ---------------------------------------------------------------------------
// Thermal caps
// ---------------------------------------------------------------------------

void plot_thermals()
{
  const int pl = planet();
  const int jmax = regn_jmax[pl];
  const float vis = scene_vis(), vis2 = vis * vis;
  if (vis2 <= 0 || !tex_ready(133)) return;
  OGL_setstate(FOG_OFF, 1, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_OFF);
  OGL_bindtex(133, 1);
  const float w = 0.75f * fabsf(planexyz[0][jmax - 1][2] - planexyz[0][0][2]) / jmax;
  const float lift = atm.therm_alt_ft * con.fttomtrs;
  const int i1 = std::max(mnw.i1_plot, 0), j1 = std::max(mnw.j1_plot, 0);
  const int i2 = std::min(mnw.i2_plot, REGN_NODES_I - 1), j2 = std::min(mnw.j2_plot, REGN_NODES_J - 1);
  glBegin(GL_QUADS);
  for (int i = i1; i < i2; i++)
    for (int j = j1; j < j2; j++) {
      if (!poly_has_thermal(i, j)) continue;
      const float* a = planexyz[i][j];
      const float* b = planexyz[i + 1][j + 1];
      const float x = 0.5f * (a[0] + b[0]), y = 0.5f * (a[1] + b[1]) + lift, z = 0.5f * (a[2] + b[2]);
      const float dx = con.view_xyz[0] - x, dz = con.view_xyz[2] - z;
      const float d2 = dx * dx + dz * dz, q = d2 / vis2;
      if (q >= 1) continue;
      OGL_setcolorRGBA(con.rgb_cloud[0], con.rgb_cloud[1], con.rgb_cloud[2], 1 - q, 1);
      float s0, t0, s1, t1;
      atlas_image((i + j) % 6, &s0, &t0, &s1, &t1);
      billboard_quad(x, y, z, facing_psi(dx, dz, d2, w, 4 * w), w, w, s0, t0, s1, t1);
    }
  glEnd();
}

// ---------------------------------------------------------------------------
// Stars, the shooting star, sun and moon
// ---------------------------------------------------------------------------

namespace {

float sx, sy, sdx, sdy, burn_time = 2;
const float dis_to_sun = 10000;
const float sm_dx[2] = {0.04f * dis_to_sun, 0.04f * dis_to_sun};
const float sm_dy[2] = {0.04f * dis_to_sun, 0.04f * dis_to_sun};

// The brightness tier of star k (0-based): 1, 0.8, 0.6, 0.4, 0.2.
float star_tier(int k)
{
  return k < 1000 ? 1.0f : k < 2000 ? 0.8f : k < 4000 ? 0.6f : k < 7000 ? 0.4f : 0.2f;
}

// The projection times the model-view: star positions to clip space.
void star_clip_matrix(float* clip)
{
  float P[16], M[16];
  glGetFloatv(GL_PROJECTION_MATRIX, P);
  glGetFloatv(GL_MODELVIEW_MATRIX, M);
  for (int c = 0; c < 4; c++)
    for (int r = 0; r < 4; r++) {
      float v = 0;
      for (int k = 0; k < 4; k++) v += P[k * 4 + r] * M[c * 4 + k];
      clip[c * 4 + r] = v;
    }
}

// Four lanes of floats: the star field is tested four stars at a time.
typedef float star_lanes __attribute__((vector_size(16)));
static_assert(STARS % 4 == 0, "the star field is tested in blocks of four");

// How far outside the window, as a share of its half width and half
// height, a star's point can still light a pixel: its own size and a pixel
// more, from the point size and the viewport GL draws with.  A point whose
// size GL may change with distance keeps a tenth of the window, wider than
// any point GL draws.
void star_reach(float* reach_x, float* reach_y)
{
  *reach_x = *reach_y = 1.2f;
  GLfloat size = 1, att[3] = {1, 0, 0};
  GLint vp[4] = {0, 0, 0, 0};
  glGetFloatv(GL_POINT_SIZE, &size);
  glGetFloatv(GL_POINT_DISTANCE_ATTENUATION, att);
  glGetIntegerv(GL_VIEWPORT, vp);
  if (att[0] != 1 || att[1] != 0 || att[2] != 0 || !(size > 0) || vp[2] <= 0 || vp[3] <= 0) return;
  const float px = size + 1;
  *reach_x = 1 + 2 * px / (float)vp[2];
  *reach_y = 1 + 2 * px / (float)vp[3];
}

// Which of stars k..k+3 may light a pixel, bit i for star k + i: in front
// of the eye and inside the side planes with the margins of star_reach, so
// that every star GL would draw is kept.  The whole field is tested every
// frame, so the four stars go through the same sums together, in the same
// order as one star alone.
unsigned stars_may_show(const float* clip, float reach_x, float reach_y, int k)
{
  const float* p = star_xyz[k];
  const star_lanes X = {p[0], p[3], p[6], p[9]}, Y = {p[1], p[4], p[7], p[10]},
                   Z = {p[2], p[5], p[8], p[11]};
  const star_lanes x = clip[0] * X + clip[4] * Y + clip[8] * Z + clip[12];
  const star_lanes y = clip[1] * X + clip[5] * Y + clip[9] * Z + clip[13];
  const star_lanes w = clip[3] * X + clip[7] * Y + clip[11] * Z + clip[15];
  const star_lanes rx = reach_x * w, ry = reach_y * w;
  const auto in = (w > 0) & (x <= rx) & (-x <= rx) & (y <= ry) & (-y <= ry);
  return (unsigned)((in[0] & 1) | (in[1] & 2) | (in[2] & 4) | (in[3] & 8));
}

void shooting_star(float x1, float y1, float x2, float y2)
{
  const int code = atm.meteorite_code;
  const float period = code == 1 ? 600 : code == 3 ? 150 : code == 4 ? 30 : 300;
  if (mnw.puff01 && uniform(0, period) < 10) {
    sx = uniform(x1, x2), sy = uniform(y1, y2);
    sdx = uniform(-16, 16), sdy = uniform(-16, -4);
    burn_time = 0;
  }
  if (burn_time >= 2) return;
  sx += sdx, sy += sdy;
  burn_time += mnw.prd;
  // The streak lies on the screen, so it is drawn in the screen's own units.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(x1, x2, y1, y2, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  OGL_setcolorRGBA(1, 1, 1, 1, 0);
  glBegin(GL_LINES);
  glVertex2f(sx, sy);
  glVertex2f(sx + sdx, sy + sdy);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace

float sky_body_alpha(int body, float r, float g, float b)
{
  const float vis_nm = atm.vis_flight * con.mtrstonm;
  const float up = clamp01((scn.sm_deg_off_horiz[body ? 1 : 0] + 5) / 10);
  if (body == 0) return clamp01((vis_nm - 3) / 2) * up;
  if (mnw.planet == 1) return 0;
  return clamp01((vis_nm - 3) / 7) * up * clamp01(1 - 0.4f * (r + g + b));
}

// The phase pictures run from just past new (146, the lit part on the
// picture's right) through full (157) to just before new again (168), a
// picture every 15 degrees of the moon's angle from the sun.
static const int moon_tex_first = 146;
static const int moon_phases = 23;
static const float moon_phase_step_deg = 15;

int moon_texture()
{
  float sun[3], moon[3];
  sky_body_direction(0, sun);
  sky_body_direction(1, moon);
  // The moon's angle from the sun: 0 new, 180 full.
  const float c = fltlim(sun[0] * moon[0] + sun[1] * moon[1] + sun[2] * moon[2], -1, 1);
  const float elong = acosf(c) * 180 / (float)M_PI;
  // Lit on the side the sun is on as the viewer faces the moon: the sun to
  // the right is a waxing moon.
  const float psi = con.view_psi * con.degtorad;
  const float right = (sun[0] - moon[0]) * cosf(psi) + (sun[2] - moon[2]) * sinf(psi);
  const float phase = right >= 0 ? elong : 360 - elong;   // 0..360 from new round to new
  const int m = intlim(intround(phase / moon_phase_step_deg), 1, moon_phases);
  return moon_tex_first - 1 + m;
}

float star_brightness(float r, float g, float b)
{
  return (1 - 2 * (r + g + b)) * clamp01(atm.vis_flight * con.mtrstonm / 10);
}

void plot_stars(float r, float g, float b, float x1, float y1, float x2, float y2)
{
  const float B = star_brightness(r, g, b);
  if (B > r || B > g || B > b) {
    OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_OFF, DWRITE_OFF);
    glPushMatrix();
    glTranslatef(con.view_xyz[0], con.view_xyz[1], con.view_xyz[2]);
    // Only the stars that can reach the window are handed to GL: most of
    // the sphere lies outside the view, and GL would clip those points
    // one by one.
    float clip[16];
    star_clip_matrix(clip);
    float reach_x, reach_y;
    star_reach(&reach_x, &reach_y);
    glBegin(GL_POINTS);
    // The tiers change on multiples of four; the last star is not drawn.
    float tier = -1;
    for (int k = 0; k < STARS; k += 4) {
      if (star_tier(k) != tier) {
        tier = star_tier(k);
        OGL_setcolorRGBA(1, 1, 1, tier * B, 1);
      }
      unsigned in = stars_may_show(clip, reach_x, reach_y, k);
      if (k + 4 == STARS) in &= 7;
      for (; in; in &= in - 1) glVertex3fv(star_xyz[k + __builtin_ctz(in)]);
    }
    glEnd();
    shooting_star(x1, y1, x2, y2);
    glPopMatrix();
  }
  for (int body = 0; body < 2; body++) {
    const float alpha = sky_body_alpha(body, r, g, b);
    if (alpha <= 0.01f || !tex_ready(body == 0 ? 141 : moon_texture())) continue;
    glPushMatrix();
    glTranslatef(con.view_xyz[0], con.view_xyz[1], con.view_xyz[2]);
    const float lat = flt[0].lat;
    glRotatef(lat, 1, 0, 0);
    glRotatef(scn.sm_azi[body], 0, 0, 1);
    glRotatef(-scn.sm_dec[body], 1, 0, 0);
    glTranslatef(0, dis_to_sun, 0);
    glRotatef(scn.sm_dec[body], 1, 0, 0);
    glRotatef(-scn.sm_azi[body], 0, 0, 1);
    glRotatef(-lat, 1, 0, 0);
    glRotatef(-con.view_psi, 0, 1, 0);
    glRotatef(con.view_the, 1, 0, 0);
    OGL_setstate(FOG_OFF, 1, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_OFF, DWRITE_OFF);
    OGL_setcolorINDEX(body == 0 ? 93 : 61, alpha);
    OGL_bindtex(body == 0 ? 141 : moon_texture(), 1);
    const float s0 = 0, s1 = body == 0 ? 0.5f : 1, t0 = body == 0 ? 0.5f : 0, t1 = 1;
    const float w = sm_dx[body], h = sm_dy[body];
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(-w, -h);
    glTexCoord2f(s0, t1);
    glVertex2f(-w, h);
    glTexCoord2f(s1, t1);
    glVertex2f(w, h);
    glTexCoord2f(s1, t0);
    glVertex2f(w, -h);
    glEnd();
    glPopMatrix();
  }
}

// ---------------------------------------------------------------------------
// Lightning
// ---------------------------------------------------------------------------

// The farthest a bolt's point is drawn from the eye, metres: inside the
// nearest far plane of any frame (1655 m and more).
const float BOLT_DRAW_REACH = 1500;

void plot_lightning()
{
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_OFF, DWRITE_OFF);
  OGL_setcolorINDEX(94, 1);
  // A bolt strikes up to 30 nm away, far beyond the frame's far plane,
  // which follows the visibility: drawn where it stands it would be cut
  // away whole.  Every point is drawn on its own line of sight from the
  // eye, all brought in by one factor to within the nearest far plane a
  // frame has: the same picture on the screen.
  const float* eye = con.view_xyz;
  float far = 0;
  for (int br = 0; br < ATM_BOLT_BRANCHES; br++)
    for (int k = 0; k < ATM_BOLT_POINTS; k++) {
      const float* p = atm.strikeXYZ[br][k];
      far = fmaxf(far, sqrtf(sqr(p[0] - eye[0]) + sqr(p[1] - eye[1]) + sqr(p[2] - eye[2])));
    }
  const float in = far > BOLT_DRAW_REACH ? BOLT_DRAW_REACH / far : 1;
  auto vertex = [&](const float* p) {
    glVertex3f(eye[0] + (p[0] - eye[0]) * in, eye[1] + (p[1] - eye[1]) * in, eye[2] + (p[2] - eye[2]) * in);
  };
  glBegin(GL_LINES);
  for (int br = 0; br < ATM_BOLT_BRANCHES; br++)
    for (int k = 0; k + 1 < ATM_BOLT_POINTS; k++) {
      vertex(atm.strikeXYZ[br][k]);
      vertex(atm.strikeXYZ[br][k + 1]);
    }
  glEnd();
}

// ---------------------------------------------------------------------------
// Rain and snow on the windshield
// ---------------------------------------------------------------------------

namespace {

float prec_x[PRECIP_MAX], prec_y[PRECIP_MAX], prec_z[PRECIP_MAX];
int quickdrop;

bool in_rect(float x, float y, float x1, float y1, float x2, float y2)
{
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// Rain step of drop (x, y) for view v; false for a view with none.
bool rain_step(int v, float x, float y, float k, float g, float* sx, float* sy)
{
  switch (v) {
    case 600: case 601: case 602: case 622: case 623:
      *sx = 0.01f * (x - 512) * k, *sy = (0.005f * y - 1) * k + g; return true;
    case 617: *sx = 0.01f * (x - 512) * k, *sy = (2 - 0.005f * y) * k + g; return true;
    case 604: case 606: case 608: case 611: *sx = -2 * k, *sy = g; return true;
    case 605: case 607: case 609: case 612: *sx = 2 * k, *sy = g; return true;
    case 610: *sx = 0, *sy = g - 4 * k; return true;
    case 614: case 615: case 618: case 619: case 620: *sx = 0, *sy = g; return true;
    default: return false;
  }
}

bool snow_step(int v, float x, float y, float cx, float cy, float a, float b, float* sx, float* sy)
{
  switch (v) {
    case 600: case 601: case 602: case 617: case 618: case 619: case 622: case 623:
      *sx = (x - cx) * b, *sy = (y - cy) * b + a; return true;
    case 610: *sx = -(x - cx) * b, *sy = a - (y - cy) * b; return true;
    case 604: case 606: case 608: case 611: *sx = -200 * b, *sy = a; return true;
    case 605: case 607: case 609: case 612: *sx = 200 * b, *sy = a; return true;
    case 614: case 615: case 620: *sx = 0, *sy = a; return true;
    default: return false;
  }
}

void place(int i, float x1, float y1, float x2, float y2)
{
  prec_x[i] = uniform(x1, x2);
  prec_y[i] = uniform(y1, y2);
  prec_z[i] = uniform(10, 100);
}

}  // namespace

float precip_height_factor(int layer)
{
  if (layer < 0 || layer >= ATM_CLOUD_LAYERS) return 0;
  const float base = atm.base_h_MSL[layer], top = atm.tops_h_MSL[layer];
  if (base == top) return 0.5f;
  return clamp01((con.view_ele - top) / (base - top));
}

int precip_drawn;

void plot_window_precip(float x1, float y1, float x2, float y2, int layer)
{
  precip_drawn = 0;
  atm.prec_rat = 0.5f * precip_height_factor(layer) * (atm.level + atm.rain);
  if (atm.prec_rat < 0.01f) return;
  // The drops run on the windshield: the views from outside the aircraft
  // have none to look through (the rain sound still takes the ratio).
  if (con.view_is_external) return;
  const int n = std::clamp((int)(1000 * atm.prec_rat), 0, PRECIP_MAX - 1);
  const int v = con.view_type;
  const float prd = mnw.prd;
  const flit_struct& f = flt[0];
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_OFF, DWRITE_OFF);
  const float ox = mnw.win_x, oy = mnw.win_y;
  if (atm.temp_sea_C > 0) {
    OGL_setcolorINDEX(18, 1);
    if (rand15() < 3277 && ++quickdrop > n) quickdrop = 0;
    const float k = 5 * sqrtf(fltlim(f.v_ind - 1, 0, 999)) * prd, g = -15 * prd;
    glBegin(GL_LINES);
    for (int i = 0; i <= n; i++) {
      if (prec_z[i] <= 0 || !in_rect(prec_x[i], prec_y[i], x1, y1, x2, y2)) {
        place(i, x1, y1, x2, y2);
        continue;
      }
      float sx, sy;
      if (!rain_step(v, prec_x[i], prec_y[i], k, g, &sx, &sy)) continue;
      if (i == quickdrop) sx *= 5, sy *= 8;
      glVertex2f(ox + prec_x[i], oy + prec_y[i]);
      glVertex2f(ox + prec_x[i] + sx, oy + prec_y[i] + sy);
      prec_x[i] += sx, prec_y[i] += sy;
      precip_drawn++;
    }
    glEnd();
  } else {
    OGL_setcolorINDEX(0, 1);
    const float yb = fltlim((y2 - 1) + f.av * (y1 - (y2 - 1)) / 20, y1, y2 - 1);
    const float c = v == 610 ? -9.41f : 9.41f;
    const float cx = pln[0].HUD_cntrx - c * f.Beta;
    const float cy = pln[0].HUD_cntry - c * f.Alph + (v == 601 ? 60 : v == 602 ? 120 : 0);
    const float closing = f.av * f.cosalph * prd;
    glBegin(GL_POINTS);
    for (int i = 0; i <= n; i++) {
      // A flake that has no distance yet is placed before it is stepped.
      if (prec_z[i] <= 0) {
        place(i, x1, yb, x2, y2);
        continue;
      }
      const float z = prec_z[i];
      const float a = -4000 * prd / z, b = 2 * closing / z;
      float sx, sy;
      if (!snow_step(v, prec_x[i], prec_y[i], cx, cy, a, b, &sx, &sy)) continue;
      prec_x[i] += sx, prec_y[i] += sy, prec_z[i] -= closing;
      if (prec_z[i] >= 10 && prec_z[i] <= 100 && in_rect(prec_x[i], prec_y[i], x1, y1, x2, y2)) {
        glVertex2f(ox + prec_x[i], oy + prec_y[i]);
        precip_drawn++;
      } else {
        place(i, x1, yb, x2, y2);
      }
    }
    glEnd();
  }
}
