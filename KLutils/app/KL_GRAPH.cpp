// KL_GRAPH.cpp -- drawing state and colours, the 2-D primitives, the bitmap
// fonts, the 3-D building blocks and the light points.
#include "KL_GRAPH.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "INLINE.h"
#include "KL_BITMAP.h"
#include "Kl_MNW.h"
#include "platform.h"

// ===========================================================================
// GL entry points that change state
// ===========================================================================

static void active_texture_driver(unsigned int unit)
{
  if (p_glActiveTextureARB) p_glActiveTextureARB(unit);
}

ogl_gl_struct ogl_gl = {glEnable,      glDisable,             glIsEnabled, glDepthMask,
                        glBindTexture, active_texture_driver, glPointSize};

void OGL_gl_reset()
{
  ogl_gl = {glEnable,      glDisable,             glIsEnabled, glDepthMask,
            glBindTexture, active_texture_driver, glPointSize};
}

// ===========================================================================
// Drawing state
// ===========================================================================

float col_rgb[COLOURS][3];
unsigned char current_rgb[3];
int to_array;
float r_manual_lighting = 1, g_manual_lighting = 1, b_manual_lighting = 1;
float rgb_gload = 1;
int num_texes = 1;
int o_tex[5] = {-1, -1, -1, -1, -1};
float poly_offset_1 = -5.0f, poly_offset_2 = 0.0f;
float col_r[7] = {0, 1, 1, 1, 0, 0, 0.8f};
float col_g[7] = {0, 0, 0.32f, 1, 1, 0, 0};
float col_b[7] = {0, 0, 0.08f, 0, 0, 1, 0.8f};
int gPluginBinding;
ogl_multitexcoord2f_fn p_glMultiTexCoord2fARB;
ogl_multitexcoord2fv_fn p_glMultiTexCoord2fvARB;
ogl_activetexture_fn p_glActiveTextureARB;
ogl_activetexture_fn p_glClientActiveTextureARB;

// Quads gathered by a quad-run scope are drawn before any other drawing
// changes the state (see "Quad runs" below).
static void runs_flush();
static bool shape_keep(bool lines, int colour, float alpha, int blend, const float* x,
                       const float* y, int n);
static int g_runs_pending;
static bool runs_keeping();
static bool runs_flushing();

// A clip box cut by the processor: its pixel rectangle, and the same in the
// program units the kept quads are in (see OGL_clip_box).
static struct {
  bool on;
  int px[4];
  float x0, y0, x1, y1;
} g_clip;
static void clip_to_scissor();

static void fatal(const char* l1, const char* l2 = "", const char* l3 = "", const char* l4 = "")
{
  MACIBM_alert(0, l1, l2, l3, l4, 16);
}

// One capability: switched only when the requested code differs from what
// GL reports.
static void switch_cap(unsigned int cap, int want_on, int is_on)
{
  if (want_on == is_on) return;
  if (want_on) ogl_gl.Enable(cap);
  else ogl_gl.Disable(cap);
}

static unsigned g_draw_events;   // see OGL_draw_events

// Light sprites kept to be drawn as one batch (see util_point_lite_draw);
// a state change draws them first, under the state they were kept in.
static int g_lites_pending;
static void lites_flush();

void OGL_setstate(int fog, int units, int lighting, int alpha_test, int blend, int depth_test,
                  int depth_write)
{
  if (g_clip.on && !runs_flushing()) clip_to_scissor();
  if (g_runs_pending) runs_flush();
  if (g_lites_pending) lites_flush();
  g_draw_events++;
  // Unit 1 is the active unit between calls, so its texture switch tells
  // whether num_texes is still true.
  int cur_units = ogl_gl.IsEnabled(GL_TEXTURE_2D) ? num_texes : 0;
  int fog_on = ogl_gl.IsEnabled(GL_FOG) ? 1 : 0;
  int light_on = ogl_gl.IsEnabled(GL_LIGHTING) ? 1 : 0;
  int atest_on = ogl_gl.IsEnabled(GL_ALPHA_TEST) ? 1 : 0;
  int blend_on = ogl_gl.IsEnabled(GL_BLEND) ? 1 : 0;
  int dtest_on = ogl_gl.IsEnabled(GL_DEPTH_TEST) ? 1 : 0;

  units = intlim(units, 0, 4);
  if (units != cur_units) {
    if (units >= 1) ogl_gl.Enable(GL_TEXTURE_2D);
    else ogl_gl.Disable(GL_TEXTURE_2D);
  }
  switch_cap(GL_FOG, fog == FOG_ON, fog_on);
  if ((lighting == LIGHT_ON) != light_on) {
    if (lighting == LIGHT_ON) {
      ogl_gl.Enable(GL_LIGHTING);
      ogl_gl.Enable(GL_LIGHT0);
    } else {
      ogl_gl.Disable(GL_LIGHTING);
      ogl_gl.Disable(GL_LIGHT0);
    }
  }
  switch_cap(GL_ALPHA_TEST, alpha_test == ATEST_ON, atest_on);
  switch_cap(GL_BLEND, blend == BLEND_ON, blend_on);
  switch_cap(GL_DEPTH_TEST, depth_test == DTEST_ON, dtest_on);
  ogl_gl.DepthMask(depth_write == DWRITE_ON ? GL_TRUE : GL_FALSE);

  // Stored on every call, so num_texes is the true count even after texturing
  // was off with a stale count (the texture-coordinate routines rely on it).
  num_texes = units;
  if (units != cur_units) {
    int old_units = cur_units;
    if (units > 1 || old_units > 1) {
      for (int k = 1; k <= 4; k++) {
        if (units >= k) {
          ogl_gl.ActiveTexture(GL_TEXTURE0_ARB + k - 1);
          ogl_gl.Enable(GL_TEXTURE_2D);
        } else if (old_units >= k) {
          ogl_gl.ActiveTexture(GL_TEXTURE0_ARB + k - 1);
          ogl_gl.Disable(GL_TEXTURE_2D);
        }
      }
      ogl_gl.ActiveTexture(GL_TEXTURE0_ARB);
    }
  }
  OGL_setcolorINDEX(61, 1.0f);
}

bool bind_if_loaded(int slot, int unit)
{
  if (slot < 0 || slot >= TEX_INDEXES || ram.vram[slot] == 0) return false;
  OGL_bindtex(slot, unit);
  return true;
}

void OGL_bindtex(int index, int unit)
{
  if (g_runs_pending) runs_flush();
  if (!gPluginBinding) {
    // The alert draws its own box; a bind refused while it does so is
    // skipped, so a missing texture cannot raise the alert again inside it.
    static int raising;
    const char* fault = nullptr;
    if (unit < 1 || unit > 4) fault = "Too many texture units requested!";
    else if (index < 0 || index >= TEX_INDEXES) fault = "Too many textures requested!";
    else if (ram.vram[index] == 0) fault = "Trying to bind an un-inited tex!";
    if (fault) {
      if (!raising) {
        raising = 1;
        fatal(fault);
        raising = 0;
      }
      return;
    }
  }
  // A plugin's own binding may name any unit; only units 1..4 have a cache slot.
  if (unit < 1 || unit > 4) return;
  if (o_tex[unit] == index) return;
  o_tex[unit] = index;
  if (num_texes == 1 || unit == 1) {
    ogl_gl.BindTexture(GL_TEXTURE_2D, (unsigned int)index);
    return;
  }
  ogl_gl.ActiveTexture(GL_TEXTURE0_ARB + unit - 1);
  ogl_gl.BindTexture(GL_TEXTURE_2D, (unsigned int)index);
  ogl_gl.ActiveTexture(GL_TEXTURE0_ARB);
}

int near_tex() { return (set.cockpit_lite_on && mnw.tres > 1) ? 303 : 302; }
int lin_tex() { return (set.cockpit_lite_on && mnw.tres > 1) ? 305 : 304; }

// ===========================================================================
// Projection, scissor, polygon offset, specular, frame end
// ===========================================================================

void OGL_viewport(int type, float left, float bottom, float right, float top, float x0, float y0,
                  float x1, float y1, float znear, float zfar, float divisor)
{
  if (g_clip.on) clip_to_scissor();
  if (g_runs_pending) runs_flush();
  g_draw_events++;
  if (divisor == 0) divisor = 1;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (type == 2) {
    left -= mnw.xoff;
    right += mnw.xoff + 1024;
    top += mnw.yoff + 768;
    glOrtho(left / divisor, right / divisor, bottom / divisor, top / divisor, -1, 1);
    x0 = 0;
    y0 = 0;
    x1 = mnw.xres;
    y1 = mnw.yres;
  } else if (type == 3) {
    x0 = (x0 + mnw.xoff) * mnw.xy_scale;
    x1 = (x1 + mnw.xoff) * mnw.xy_scale;
    y0 = y0 * mnw.xy_scale;
    y1 = y1 * mnw.xy_scale;
    float W = x1 - x0, H = y1 - y0;
    float aspect = (W != 0) ? H / W : 1;
    glFrustum(left * znear / divisor, right * znear / divisor, bottom * znear * aspect / divisor,
              top * znear * aspect / divisor, znear, zfar);
  }
  glViewport((int)x0, (int)y0, (int)(x1 - x0), (int)(y1 - y0));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// The scissor rectangle of a box, in pixels.
static void scissor_pixels(float x, float y, float w, float h, int px[4])
{
  px[0] = (int)((x + mnw.win_x + mnw.xoff) * mnw.xy_scale);
  px[1] = (int)((y + mnw.win_y) * mnw.xy_scale);
  px[2] = (int)(w * mnw.xy_scale);
  px[3] = (int)(h * mnw.xy_scale);
}

static void scissor_on(const int px[4])
{
  if (g_runs_pending) runs_flush();
  g_draw_events++;
  ogl_gl.Enable(GL_SCISSOR_TEST);
  glScissor(px[0], px[1], px[2], px[3]);
}

// The clip box becomes the GL scissor: what is kept so far is drawn first,
// as it was cut already.
static void clip_to_scissor()
{
  g_clip.on = false;
  scissor_on(g_clip.px);
}

void OGL_scissors(float x, float y, float w, float h)
{
  g_clip.on = false;
  int px[4];
  scissor_pixels(x, y, w, h, px);
  scissor_on(px);
}

void OGL_scissors_end()
{
  g_clip.on = false;
  if (g_runs_pending) runs_flush();
  ogl_gl.Disable(GL_SCISSOR_TEST);
}

// The offset from program units to pixels when the transformation maps one
// unit to one pixel without turning: the identity model view, an orthogonal
// projection and the viewport.  Scales within a few millionths of 1 count
// as 1: the error they leave at a corner is far below the renderer's
// sub-pixel step, so a corner on a whole unit lands on the pixel edge.
static bool units_are_pixels(float* ox, float* oy)
{
  float m[16], p[16];
  int vp[4];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  glGetIntegerv(GL_VIEWPORT, vp);
  for (int i = 0; i < 16; i++)
    if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
  for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 11})
    if (p[i] != 0) return false;
  if (p[15] != 1) return false;
  const double sx = (double)p[0] * vp[2] / 2, sy = (double)p[5] * vp[3] / 2;
  const double dx = ((double)p[12] + 1) * vp[2] / 2 + vp[0];
  const double dy = ((double)p[13] + 1) * vp[3] / 2 + vp[1];
  if (!(std::fabs(sx - 1) < 4e-6 && std::fabs(sy - 1) < 4e-6)) return false;
  if (!(std::fabs(dx - std::round(dx)) < 1e-3 && std::fabs(dy - std::round(dy)) < 1e-3)) return false;
  *ox = (float)std::round(dx);
  *oy = (float)std::round(dy);
  return true;
}

void OGL_clip_box(float x, float y, float w, float h)
{
  g_clip.on = false;
  scissor_pixels(x, y, w, h, g_clip.px);
  float ox = 0, oy = 0;
  if (!runs_keeping() || g_clip.px[2] < 0 || g_clip.px[3] < 0 || !units_are_pixels(&ox, &oy)) {
    clip_to_scissor();
    return;
  }
  g_clip.on = true;
  g_clip.x0 = (float)g_clip.px[0] - ox;
  g_clip.y0 = (float)g_clip.px[1] - oy;
  g_clip.x1 = g_clip.x0 + (float)g_clip.px[2];
  g_clip.y1 = g_clip.y0 + (float)g_clip.px[3];
}

void OGL_clip_box_end()
{
  if (g_clip.on) g_clip.on = false;   // nothing went to GL
  else OGL_scissors_end();
}

void OGL_poly_offset(int steps)
{
  if (steps == 0) {
    ogl_gl.Disable(GL_POLYGON_OFFSET_FILL);
    return;
  }
  ogl_gl.Enable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset((float)steps * poly_offset_1, (float)steps * poly_offset_2);
}

void OGL_setspec(float s)
{
  const float v = s * rgb_gload;
  const GLfloat spec[4] = {v, v, v, 1.0f};
  glLightfv(GL_LIGHT0, GL_SPECULAR, spec);
  glMaterialfv(GL_FRONT, GL_SPECULAR, spec);
  glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
}

unsigned OGL_draw_events() { return g_draw_events; }

void OGL_sbuf()
{
  OGL_setcolorINDEX(61, 1.0f);
  g_draw_events++;
  plat_swap_buffers();
}

int OGL_sbuf_keep()
{
  OGL_setcolorINDEX(61, 1.0f);
  g_draw_events++;
  if (plat_present_by_copy()) return 1;
  plat_swap_buffers();
  return 0;
}

void OGL_window_box(float x0, float y0, float x1, float y1, int box[4])
{
  GLfloat pm[16], mv[16];
  GLint vp[4];
  glGetFloatv(GL_PROJECTION_MATRIX, pm);
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  glGetIntegerv(GL_VIEWPORT, vp);
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  const float corner[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  for (const auto& c : corner) {
    float e[4], clip[4];
    for (int r = 0; r < 4; r++) e[r] = mv[r] * c[0] + mv[4 + r] * c[1] + mv[12 + r];
    for (int r = 0; r < 4; r++)
      clip[r] = pm[r] * e[0] + pm[4 + r] * e[1] + pm[8 + r] * e[2] + pm[12 + r] * e[3];
    const float w = clip[3] != 0 ? clip[3] : 1.0f;
    const float win[2] = {vp[0] + (clip[0] / w + 1) * 0.5f * vp[2],
                          vp[1] + (clip[1] / w + 1) * 0.5f * vp[3]};
    for (int k = 0; k < 2; k++) {
      lo[k] = fminf(lo[k], win[k]);
      hi[k] = fmaxf(hi[k], win[k]);
    }
  }
  const float big = 1 << 20;
  const int bx0 = (int)floorf(fmaxf(lo[0], -big)) - 1, by0 = (int)floorf(fmaxf(lo[1], -big)) - 1;
  const int bx1 = (int)ceilf(fminf(hi[0], big)) + 1, by1 = (int)ceilf(fminf(hi[1], big)) + 1;
  box[0] = bx0;
  box[1] = by0;
  box[2] = bx1 - bx0;
  box[3] = by1 - by0;
}

// ===========================================================================
// Colours
// ===========================================================================

void OGL_assigncolor(int index, float r, float g, float b)
{
  if (index < 0 || index >= COLOURS) return;
  col_rgb[index][0] = r;
  col_rgb[index][1] = g;
  col_rgb[index][2] = b;
}

// Start values of the colour table; entries not listed stay black.
static const struct { int index; float r, g, b; } palette[] = {
  {0, 1, 1, 1},       {1, 0.3f, 1, 0.3f},   {2, 1, 0.2f, 0.2f},  {3, 1, 1, 0.2f},
  {4, 0.4f, 0.4f, 1}, {5, 0.8f, 0.8f, 0.8f}, {6, 0, 1, 0},       {7, 1, 0, 0},
  {8, 1, 1, 0},       {9, 0, 0, 1},         {10, 0.6f, 0.6f, 0.6f}, {11, 0, 0.8f, 0},
  {12, 0.8f, 0, 0},   {13, 0.6f, 0.6f, 0},  {14, 0, 0, 0.6f},    {15, 0.4f, 0.4f, 0.4f},
  {16, 0, 0.6f, 0},   {17, 0.6f, 0, 0},     {18, 0.2f, 0.2f, 0.2f}, {19, 0, 0.4f, 0},
  {20, 0.4f, 0, 0},   {21, 0.1f, 0.1f, 0.1f}, {22, 0, 0.2f, 0},  {23, 0.2f, 0, 0},
  {24, 0, 0, 0},      {25, 0, 0.1f, 0},     {26, 0.1f, 0, 0},    {27, 1, 0.8f, 0.2f},
  {28, 0.2f, 0.2f, 0.6f}, {29, 0.11f, 0.22f, 0.55f}, {30, 0.08f, 0.16f, 0.4f},
  {31, 0.66f, 0.44f, 0.22f}, {32, 0.48f, 0.32f, 0.16f}, {33, 0.9f, 0.9f, 0.95f},
  {34, 1, 0, 1},      {35, 0, 0, 0},
  {36, 0.25390625f, 0.32421875f, 0.34765625f}, {37, 0.25390625f, 0.32421875f, 0.34765625f},
  {38, 0.20703125f, 0.25f, 0.265625f},          {39, 0.12890625f, 0.16015625f, 0.171875f},
  {40, 1, 1, 1},      {41, 1, 1, 0.6f},     {42, 0.6f, 0.6f, 1}, {43, 0.8f, 0.8f, 0.8f},
  {44, 1, 1, 0.2f},   {45, 0.2f, 0.2f, 1},  {46, 0.6f, 0.6f, 0.6f}, {47, 0.8f, 0.8f, 0},
  {48, 0, 0, 0.8f},   {49, 0, 0, 0},        {50, 0, 0.9f, 0},    {51, 0, 0.5f, 0},
  {52, 1, 1, 0},      {53, 1, 0, 0},
  {61, 1, 1, 1},      {62, 0.8f, 0.8f, 0.8f}, {63, 0.5f, 0.5f, 0.5f}, {64, 0.2f, 0.2f, 0.2f},
  {65, 0, 0, 0},      {66, 0.1f, 1, 0.1f},  {67, 0, 0.8f, 0},    {68, 0, 0.6f, 0},
  {69, 0, 0.4f, 0},   {70, 0, 0.2f, 0},     {71, 0, 0.1f, 0},    {72, 1, 0.4f, 0.4f},
  {73, 1, 0, 0},      {74, 0.6f, 0.2f, 0},  {75, 0.92f, 0.87f, 0.67f}, {76, 0.67f, 0.61f, 0.42f},
  {77, 0.49f, 0.43f, 0.24f}, {78, 0.35f, 0.3f, 0.11f}, {79, 0.17f, 0.12f, 0},
  {80, 1, 0.88f, 0.49f}, {81, 1, 0.5f, 0},  {82, 0.5f, 0.3f, 0}, {83, 0.38f, 0.07f, 0.38f},
  {84, 1, 1, 0.6f},   {85, 1, 1, 0.2f},     {86, 1, 1, 0},       {87, 0.6f, 0.6f, 0},
  {88, 0.6f, 0.6f, 1}, {89, 0.4f, 0.4f, 1}, {90, 0.2f, 0.2f, 0.8f}, {91, 0.15f, 0.15f, 0.6f},
  {92, 1, 0.2f, 1},   {94, 1, 1, 0.9f},     {95, 0.5f, 0.5f, 0.4f}, {96, 0.8f, 0.8f, 0.6f},
  {110, 0.5f, 0.5f, 0.4f}, {111, 1, 0.3f, 0},
};

void OGL_fill_palette()
{
  for (const auto& p : palette) OGL_assigncolor(p.index, p.r, p.g, p.b);
}

// The GL colour of a table index: the cockpit lighting applies to the
// first 49 entries, the G-load dimming to all; an alpha above 0.99 is 1.
static void gl_colour_of(int index, float alpha, float rgba[4])
{
  if (index < 0 || index >= COLOURS) index = 61;
  float r = col_rgb[index][0], g = col_rgb[index][1], b = col_rgb[index][2];
  if (index < 49) {
    r *= r_manual_lighting;
    g *= g_manual_lighting;
    b *= b_manual_lighting;
  }
  rgba[0] = r * rgb_gload;
  rgba[1] = g * rgb_gload;
  rgba[2] = b * rgb_gload;
  rgba[3] = alpha > 0.99f ? 1.0f : alpha;
}

void OGL_setcolorINDEX(int index, float alpha)
{
  if (index < 0 || index >= COLOURS) index = 61;
  if (to_array) {
    const float r = col_rgb[index][0], g = col_rgb[index][1], b = col_rgb[index][2];
    current_rgb[0] = (unsigned char)intlim(intround(r * 255.0f), 0, 255);
    current_rgb[1] = (unsigned char)intlim(intround(g * 255.0f), 0, 255);
    current_rgb[2] = (unsigned char)intlim(intround(b * 255.0f), 0, 255);
    return;
  }
  float c[4];
  gl_colour_of(index, alpha, c);
  if (alpha > 0.99f) glColor3f(c[0], c[1], c[2]);
  else glColor4f(c[0], c[1], c[2], c[3]);
}

void OGL_setcolorRGBA(float r, float g, float b, float alpha, int no_lighting)
{
  if (!no_lighting) {
    r *= r_manual_lighting;
    g *= g_manual_lighting;
    b *= b_manual_lighting;
  }
  glColor4f(r * rgb_gload, g * rgb_gload, b * rgb_gload, alpha);
}

void OGL_spectrum_of(float v, float* r, float* g, float* b)
{
  v = fltlim(v, 0.0f, 1.0f);
  static const float start[6] = {0.0f, 1.0f / 6, 1.0f / 3, 0.5f, 2.0f / 3, 5.0f / 6};
  int band = 0;
  while (band < 5 && v >= start[band + 1]) band++;
  float f = 6.0f * (v - start[band]);
  *r = ((1 - f) * col_r[band] + f * col_r[band + 1]) * rgb_gload;
  *g = ((1 - f) * col_g[band] + f * col_g[band + 1]) * rgb_gload;
  *b = ((1 - f) * col_b[band] + f * col_b[band + 1]) * rgb_gload;
}

void OGL_spectrum_rgb(float v)
{
  float r, g, b;
  OGL_spectrum_of(v, &r, &g, &b);
  glColor4f(r, g, b, 1.0f);
}

// ===========================================================================
// 2-D primitives
// ===========================================================================

// Software pixels: the screen image in scratch_array, rows of 1024 texels of
// r, g, b, a with row 0 at the bottom.  Anything outside the buffer's 1024
// x 1024 texels is dropped.
enum { SOFT_ROW = 1024, SOFT_ROWS = SCRATCH_BYTES / (SOFT_ROW * 4) };

static inline void soft_pixel(int x, int y)
{
  if (x < 0 || x >= SOFT_ROW || y < 0 || y >= SOFT_ROWS) return;
  unsigned char* p = scratch_array + ((size_t)y * SOFT_ROW + (size_t)x) * 4;
  p[0] = current_rgb[0];
  p[1] = current_rgb[1];
  p[2] = current_rgb[2];
  p[3] = 255;
}

// Whole pixels for a rounded software bound, clamped so a huge or
// non-finite coordinate cannot overflow an int.
static inline int soft_round(float v)
{
  if (!(v > -100000.0f)) return -100000;
  if (v > 100000.0f) return 100000;
  return intround(v);
}

static void soft_line(float x1, float y1, float x2, float y2)
{
  float dx = x2 - x1, dy = y2 - y1;
  float L = sqrtf(dx * dx + dy * dy);
  if (!(L > 0) || !std::isfinite(L)) {   // no length, or no sensible one: the start pixel
    soft_pixel(soft_round(x1), soft_round(y1));
    return;
  }
  const double sx = dx / L, sy = dy / L;
  // Only the steps whose point can land in the buffer are walked, so a line
  // reaching far outside costs no more than one across it.
  double n0 = 0, n1 = ceil((double)L + 0.5) - 1;   // the counter runs while below L + 0.5
  auto clip = [&](double p0, double step, double lo, double hi) {
    if (step == 0) {
      if (p0 < lo || p0 > hi) n1 = -1;
      return;
    }
    double a = (lo - p0) / step, b = (hi - p0) / step;
    if (a > b) std::swap(a, b);
    n0 = fmax(n0, ceil(a));
    n1 = fmin(n1, floor(b));
  };
  clip(x1, sx, -1.0, (double)SOFT_ROW + 1);
  clip(y1, sy, -1.0, (double)SOFT_ROWS + 1);
  for (double n = n0; n <= n1; n += 1)
    soft_pixel(soft_round((float)(x1 + n * sx)), soft_round((float)(y1 + n * sy)));
}

static void soft_fillrect(float x, float y, float w, float h)
{
  int c0 = intlim(soft_round(x), 0, SOFT_ROW), c1 = intlim(soft_round(x + w), 0, SOFT_ROW);
  int r0 = intlim(soft_round(y), 0, SOFT_ROWS), r1 = intlim(soft_round(y + h), 0, SOFT_ROWS);
  for (int r = r0; r < r1; r++)
    for (int c = c0; c < c1; c++) soft_pixel(c, r);
}

void OGL_line(int colour, float alpha, float x1, float y1, float x2, float y2)
{
  x1 += mnw.win_x;
  x2 += mnw.win_x;
  y1 += mnw.win_y;
  y2 += mnw.win_y;
  if (to_array) {
    OGL_setcolorINDEX(colour, alpha);
    soft_line(x1, y1, x2, y2);
    return;
  }
  {
    const float lx[2] = {x1 + 0.5f, x2 + 0.5f}, ly[2] = {y1 + 0.5f, y2 + 0.5f};
    if (shape_keep(true, colour, alpha, alpha < 0.99f ? 8 : 9, lx, ly, 1)) return;
  }
  OGL_setstate(3, 0, 5, 7, alpha < 0.99f ? 8 : 9, 11, 13);
  OGL_setcolorINDEX(colour, alpha);
  glBegin(GL_LINES);
  glVertex2f(x1 + 0.5f, y1 + 0.5f);
  glVertex2f(x2 + 0.5f, y2 + 0.5f);
  glEnd();
}

void OGL_fillrect(int colour, float alpha, float x, float y, float w, float h)
{
  x += mnw.win_x;
  y += mnw.win_y;
  if (to_array) {
    OGL_setcolorINDEX(colour, alpha);
    soft_fillrect(x, y, w, h);
    return;
  }
  {
    const float qx[4] = {x, x, x + w, x + w}, qy[4] = {y, y + h, y + h, y};
    if (shape_keep(false, colour, alpha, 8, qx, qy, 1)) return;
  }
  OGL_setstate(3, 0, 5, 7, 8, 11, 13);
  OGL_setcolorINDEX(colour, alpha);
  glBegin(GL_QUADS);
  glVertex2f(x, y);
  glVertex2f(x, y + h);
  glVertex2f(x + w, y + h);
  glVertex2f(x + w, y);
  glEnd();
}

void OGL_framerect(int colour, float alpha, float x, float y, float w, float h)
{
  x += mnw.win_x + 0.5f;
  y += mnw.win_y + 0.5f;
  {
    // The frame's four sides as separate segments, in the strip's order.
    const float lx[8] = {x, x, x, x + w, x + w, x + w, x + w, x};
    const float ly[8] = {y, y + h, y + h, y + h, y + h, y, y, y};
    if (shape_keep(true, colour, alpha, alpha < 0.99f ? 8 : 9, lx, ly, 4)) return;
  }
  OGL_setstate(3, 0, 5, 7, alpha < 0.99f ? 8 : 9, 11, 13);
  OGL_setcolorINDEX(colour, alpha);
  glBegin(GL_LINE_STRIP);
  glVertex2f(x, y);
  glVertex2f(x, y + h);
  glVertex2f(x + w, y + h);
  glVertex2f(x + w, y);
  glVertex2f(x, y);
  glEnd();
}

void OGL_framecircle(int colour, float cx, float cy, float r)
{
  cx += mnw.win_x + 0.5f;
  cy += mnw.win_y + 0.5f;
  OGL_setstate(3, 0, 5, 7, 9, 11, 13);
  OGL_setcolorINDEX(colour, 1.0f);
  glBegin(GL_LINE_STRIP);
  for (int a = 0; a <= 360; a += 5) glVertex2f(cx + r * lookup_sin[a], cy + r * lookup_cos[a]);
  glEnd();
}

void OGL_grayrect(float x1, float y1, float x2, float y2, float alpha)
{
  x1 += mnw.win_x;
  x2 += mnw.win_x;
  y1 += mnw.win_y;
  y2 += mnw.win_y;
  OGL_setstate(3, 0, 5, 7, 8, 11, 13);
  OGL_setcolorINDEX(24, alpha);
  glBegin(GL_QUADS);
  glVertex2f(x1, y1);
  glVertex2f(x1, y2);
  glVertex2f(x2, y2);
  glVertex2f(x2, y1);
  glEnd();
}

// ===========================================================================
// Texel ink
// ===========================================================================

// Which texels of a texture have alpha above 0, read back once per texture
// load, for textures of TEX_INK_SIDE squared texels without mipmaps.  Under
// the alpha test (greater than 0) and a modulating texture unit, a pixel
// whose filter reads only clear texels is never drawn: drawing that
// samples only clear texels may be left out, the picture unchanged.
namespace {
enum { TEX_INK_SIDE = 512, TEX_INK_WORDS = TEX_INK_SIDE / 64 };
struct tex_ink {
  int loads = -1;
  bool usable = false;
  bool linear = false;   // either filter linear: a sample reads its neighbours
  uint64_t bits[TEX_INK_SIDE][TEX_INK_WORDS];
};
tex_ink* g_tex_ink[TEX_INDEXES];
}  // namespace

// The texture's ink, brought up to date with its texels; null when it is
// not known (no texture, another size, mipmaps).  Outside a begin/end pair
// only, as it may read the texture back.
static const tex_ink* ink_of(int tex)
{
  if (tex <= 0 || tex >= TEX_INDEXES || ram.vram[tex] == 0) return nullptr;
  tex_ink*& e = g_tex_ink[tex];
  const int loads = OGL_tex_loads(tex);
  if (e && e->loads == loads) return e->usable ? e : nullptr;
  if (!e) e = new tex_ink;
  e->loads = loads;
  e->usable = false;
  GLint bound = 0, w = 0, h = 0, min_filter = 0, mag_filter = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, (unsigned)tex);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_filter);
  auto plain = [](GLint f) { return f == GL_NEAREST || f == GL_LINEAR; };
  const bool usable = w == TEX_INK_SIDE && h == TEX_INK_SIDE && plain(min_filter) && plain(mag_filter);
  // Only the alpha is read, a byte a texel; rows of 512 bytes, which no
  // packing alignment pads.
  static unsigned char alpha[TEX_INK_SIDE * TEX_INK_SIDE];
  if (usable) glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha);
  glBindTexture(GL_TEXTURE_2D, (unsigned)bound);
  if (!usable) return nullptr;
  memset(e->bits, 0, sizeof e->bits);
  for (int r = 0; r < TEX_INK_SIDE; r++) {
    const unsigned char* p = alpha + (size_t)r * TEX_INK_SIDE;
    for (int c = 0; c < TEX_INK_SIDE; c++)
      if (p[c]) e->bits[r][c >> 6] |= (uint64_t)1 << (c & 63);
  }
  e->linear = min_filter == GL_LINEAR || mag_filter == GL_LINEAR;
  e->usable = true;
  return e;
}

// Whether any texel of columns c0..c1 and rows r0..r1 (ends exclusive,
// inside the texture) has ink.
static bool ink_in(const tex_ink& k, int c0, int c1, int r0, int r1)
{
  for (int r = r0; r < r1; r++)
    for (int w = c0 >> 6; w <= (c1 - 1) >> 6; w++) {
      uint64_t m = ~(uint64_t)0;
      if (w == c0 >> 6) m &= ~(uint64_t)0 << (c0 & 63);
      if (w == (c1 - 1) >> 6) m &= ~(uint64_t)0 >> (63 - ((c1 - 1) & 63));
      if (k.bits[r][w] & m) return true;
    }
  return false;
}

// Whether a quad with these texture coordinates reads only clear texels of
// `tex` through its filter, wherever it lands: every sample lies within the
// coordinates' bounds, and a filter reads at most the texel beyond.
static bool quad_reads_no_ink(int tex, const float* s, const float* t)
{
  const tex_ink* ink = ink_of(tex);
  if (!ink) return false;
  // A NaN coordinate reads as ink.
  if (std::isnan(s[0] + s[1] + s[2] + s[3] + t[0] + t[1] + t[2] + t[3])) return false;
  float s0 = s[0], s1 = s[0], t0 = t[0], t1 = t[0];
  for (int v = 1; v < 4; v++) {
    if (s[v] < s0) s0 = s[v];
    if (s[v] > s1) s1 = s[v];
    if (t[v] < t0) t0 = t[v];
    if (t[v] > t1) t1 = t[v];
  }
  if (!(s0 >= 0 && t0 >= 0 && s1 <= 1 && t1 <= 1)) return false;
  // The last answers: a page of dials draws its marks from a few cells.
  struct answer {
    const tex_ink* ink;
    int loads;
    float s0, s1, t0, t1;
    bool clear;
  };
  static answer last[4];
  static int next;
  for (const answer& a : last)
    if (a.ink == ink && a.loads == ink->loads && a.s0 == s0 && a.s1 == s1 && a.t0 == t0 && a.t1 == t1)
      return a.clear;
  const float n = (float)TEX_INK_SIDE;
  const int c0 = (int)floorf(s0 * n - 0.5f) - 1, c1 = (int)floorf(s1 * n - 0.5f) + 3;
  const int r0 = (int)floorf(t0 * n - 0.5f) - 1, r1 = (int)floorf(t1 * n - 0.5f) + 3;
  const bool clear =
      c0 >= 0 && r0 >= 0 && c1 <= TEX_INK_SIDE && r1 <= TEX_INK_SIDE && !ink_in(*ink, c0, c1, r0, r1);
  last[next] = {ink, ink->loads, s0, s1, t0, t1, clear};
  next = (next + 1) % 4;
  return clear;
}

// ===========================================================================
// Quad runs
// ===========================================================================

// Inside a scope, textured quads and text are kept and drawn later, one
// GL_QUADS run per texture and state, instead of one short draw each: the
// software rasteriser pays for every change of texture or state, so a page
// of dials with text in a second sheet costs a draw per label otherwise.
// A quad joins the last run of its texture and state only when it overlaps
// no quad of the runs after that one (its box against theirs), so every
// pixel ends as drawing them one by one would leave it.  Other drawing in
// between (state, texture, scissor or projection changes) draws what is
// kept first.
namespace {
enum { RUN_QUADS = 4096, RUNS = 64 };

struct run_key {
  int tex, units, alpha_test, blend;
  int lines = 0;   // 1: untextured line segments of two vertices, else quads
  bool operator==(const run_key& o) const
  {
    return tex == o.tex && units == o.units && alpha_test == o.alpha_test && blend == o.blend &&
           lines == o.lines;
  }
};

struct box {
  float x0, y0, x1, y1;
  // Closed boxes: touching counts, and a box with a NaN side meets every box.
  bool meets(const box& o) const { return !(x1 < o.x0 || o.x1 < x0 || y1 < o.y0 || o.y1 < y0); }
  bool nan() const { return std::isnan(x0 + y0 + x1 + y1); }
  void add(const box& o)
  {
    if (o.nan()) {
      x0 = y0 = x1 = y1 = NAN;   // and stays so: no comparison with NaN is true
      return;
    }
    if (o.x0 < x0) x0 = o.x0;
    if (o.y0 < y0) y0 = o.y0;
    if (o.x1 > x1) x1 = o.x1;
    if (o.y1 > y1) y1 = o.y1;
  }
};

struct run_quad {
  float x[4], y[4], s[4], t[4];
  float rgba[4];
  box b;
  int next;   // the next quad of the same run, -1 at its end
};

struct quad_run {
  run_key key;
  box b;   // all its quads
  int first, last;
};

struct quad_runs {
  int depth = 0, flushing = 0;
  int shapes = 0;   // open scopes that also keep lines and plain rectangles
  int nq = 0, nr = 0;
  run_quad q[RUN_QUADS];
  quad_run r[RUNS];
};
quad_runs g_runs;
}  // namespace

static bool runs_keeping() { return g_runs.depth > 0 && !g_runs.flushing && !gPluginBinding && !to_array; }
static bool runs_flushing() { return g_runs.flushing != 0; }

static box box_of(const float* x, const float* y)
{
  if (std::isnan(x[0] + x[1] + x[2] + x[3] + y[0] + y[1] + y[2] + y[3])) return {NAN, NAN, NAN, NAN};
  box b{x[0], y[0], x[0], y[0]};
  for (int i = 1; i < 4; i++) {
    if (x[i] < b.x0) b.x0 = x[i];
    if (x[i] > b.x1) b.x1 = x[i];
    if (y[i] < b.y0) b.y0 = y[i];
    if (y[i] > b.y1) b.y1 = y[i];
  }
  return b;
}

// Run index the new quad may join: the last run of its key, when the quad
// meets nothing drawn after that run; else -1.
static int run_to_join(const run_key& k, const box& b)
{
  int j = g_runs.nr - 1;
  while (j >= 0 && !(g_runs.r[j].key == k)) j--;
  if (j < 0) return -1;
  for (int later = j + 1; later < g_runs.nr; later++) {
    const quad_run& R = g_runs.r[later];
    if (!R.b.meets(b)) continue;
    for (int i = R.first; i >= 0; i = g_runs.q[i].next)
      if (g_runs.q[i].b.meets(b)) return -1;
  }
  return j;
}

static void runs_flush()
{
  if (g_runs.flushing) return;
  g_runs.flushing = 1;
  g_runs_pending = 0;
  bool replaced = false;   // the texture mode is set to replace
  for (int j = 0; j < g_runs.nr; j++) {
    const quad_run& R = g_runs.r[j];
    OGL_setstate(3, R.key.units, 5, R.key.alpha_test, R.key.blend, 11, 13);
    if (R.key.tex > 0) OGL_bindtex(R.key.tex, 1);
    const int nv = R.key.lines ? 2 : 4;
    // A run of white quads under the modulating mode gives the texels
    // themselves (times 1, for every texture format), so it is drawn with
    // the replacing mode: the renderer then carries and multiplies no
    // colour.  The mode is put back before a run that needs it and at the
    // end.
    bool white = R.key.units == 1 && !R.key.lines;
    for (int i = R.first; i >= 0 && white; i = g_runs.q[i].next) {
      const float* c = g_runs.q[i].rgba;
      white = c[0] == 1 && c[1] == 1 && c[2] == 1 && c[3] == 1;
    }
    if (white != replaced) {
      GLint mode = 0;
      if (white) glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
      if (!white || mode == GL_MODULATE) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, white ? GL_REPLACE : GL_MODULATE);
        replaced = white;
      }
    }
    const bool tex = R.key.units > 0;
    // With a buffer object bound for vertex arrays (a plugin's, say), an
    // array draw would read from it, and a plugin drawing may have arrays
    // of its own on: the run then goes a vertex at a time.
    GLint array_buffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer);
    if (array_buffer != 0 || gPluginBinding) {
      glBegin(R.key.lines ? GL_LINES : GL_QUADS);
      float c[4] = {-1, -1, -1, -1};
      for (int i = R.first; i >= 0; i = g_runs.q[i].next) {
        const run_quad& Q = g_runs.q[i];
        if (memcmp(c, Q.rgba, sizeof c) != 0) {
          memcpy(c, Q.rgba, sizeof c);
          glColor4f(c[0], c[1], c[2], c[3]);
        }
        for (int v = 0; v < nv; v++) {
          if (tex) glTexCoord2f(Q.s[v], Q.t[v]);
          glVertex2f(Q.x[v], Q.y[v]);
        }
      }
      glEnd();
      continue;
    }
    // Otherwise it goes as one array draw: the same vertices, texture
    // coordinates and colours in the same order as a begin/end pair would
    // give, without a call per vertex.
    static float xy[RUN_QUADS * 8], st[RUN_QUADS * 8], rgba[RUN_QUADS * 16];
    int n = 0;
    for (int i = R.first; i >= 0; i = g_runs.q[i].next) {
      const run_quad& Q = g_runs.q[i];
      for (int v = 0; v < nv; v++, n++) {
        xy[2 * n] = Q.x[v];
        xy[2 * n + 1] = Q.y[v];
        st[2 * n] = Q.s[v];
        st[2 * n + 1] = Q.t[v];
        memcpy(rgba + 4 * n, Q.rgba, sizeof Q.rgba);
      }
    }
    // Only the run's own arrays are on for the draw: an array some other
    // drawing left on would otherwise feed it.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    for (unsigned cap : {GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_SECONDARY_COLOR_ARRAY, GL_FOG_COORD_ARRAY,
                         GL_INDEX_ARRAY, GL_EDGE_FLAG_ARRAY})
      glDisableClientState(cap);
    static GLint coord_units = -1;
    if (coord_units < 0) {
      coord_units = 1;
      if (p_glClientActiveTextureARB) glGetIntegerv(GL_MAX_TEXTURE_COORDS, &coord_units);
      coord_units = intlim(coord_units, 1, 4);
    }
    for (int u = coord_units - 1; u >= 0; u--) {
      if (p_glClientActiveTextureARB) p_glClientActiveTextureARB(GL_TEXTURE0_ARB + (unsigned)u);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, xy);
    if (tex) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, 0, st);
    }
    // The colour goes as an array even when the run has one: a colour per
    // vertex is what the renderer shades fastest.  A white run under the
    // replacing mode needs its colour only where a texture format lacks
    // colour or alpha, and takes it as the current one.
    if (replaced) {
      glColor4f(1, 1, 1, 1);
    } else {
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(4, GL_FLOAT, 0, rgba);
    }
    glDrawArrays(R.key.lines ? GL_LINES : GL_QUADS, 0, n);
    glPopClientAttrib();
    // What a begin/end pair leaves as the current colour and coordinates.
    const float* cl = rgba + 4 * (n - 1);
    glColor4f(cl[0], cl[1], cl[2], cl[3]);
    if (tex) glTexCoord2f(st[2 * n - 2], st[2 * n - 1]);
  }
  if (replaced) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  g_runs.nq = g_runs.nr = 0;
  g_runs.flushing = 0;
}

// Keeps one quad (screen coordinates) when a scope is open and its texture
// is loaded, and says so; otherwise the caller draws it itself.
static bool runs_keep(const run_key& k, const float rgba[4], const float* x, const float* y,
                      const float* s, const float* t, const box* shape_box = nullptr)
{
  if (!runs_keeping()) return false;
  if (!shape_box && (k.tex <= 0 || k.tex >= TEX_INDEXES || ram.vram[k.tex] == 0)) return false;
  if (g_runs.nq >= RUN_QUADS) runs_flush();
  const box b = shape_box ? *shape_box : box_of(x, y);
  int j = run_to_join(k, b);
  if (j < 0) {
    if (g_runs.nr >= RUNS) runs_flush();
    j = g_runs.nr++;
    g_runs.r[j] = {k, b, -1, -1};
  } else {
    g_runs.r[j].b.add(b);
  }
  const int n = g_runs.nq++;
  run_quad& Q = g_runs.q[n];
  memcpy(Q.x, x, sizeof Q.x);
  memcpy(Q.y, y, sizeof Q.y);
  memcpy(Q.s, s, sizeof Q.s);
  memcpy(Q.t, t, sizeof Q.t);
  memcpy(Q.rgba, rgba, sizeof Q.rgba);
  Q.b = b;
  Q.next = -1;
  quad_run& R = g_runs.r[j];
  if (R.last >= 0) g_runs.q[R.last].next = n;
  else R.first = n;
  R.last = n;
  g_runs_pending = 1;
  return true;
}

void OGL_quad_runs_begin() { g_runs.depth++; }

void OGL_quad_runs_end()
{
  if (g_runs.depth > 0) g_runs.depth--;
  if (g_runs.depth == 0 && g_runs_pending) runs_flush();
}

void OGL_shape_runs_begin()
{
  g_runs.shapes++;
  OGL_quad_runs_begin();
}

void OGL_shape_runs_end()
{
  if (g_runs.shapes > 0) g_runs.shapes--;
  OGL_quad_runs_end();
}

// Keeps untextured line segments (n of them, window coordinates, pixel
// centres already added) or one plain quad in an open shape scope, and says
// so.  A line of width 1 lights pixels within a unit of its end points, so
// its box reaches a unit further; a quad lights only pixels inside its own.
static bool shape_keep(bool lines, int colour, float alpha, int blend, const float* x,
                       const float* y, int n)
{
  if (g_runs.shapes <= 0 || !runs_keeping()) return false;
  if (g_clip.on) clip_to_scissor();
  float c[4];
  gl_colour_of(colour, alpha, c);
  const run_key k{0, 0, ATEST_OFF, blend, lines ? 1 : 0};
  const float zero[4] = {0, 0, 0, 0};
  for (int i = 0; i < n; i++) {
    const float* px = x + (lines ? 2 * i : 0);
    const float* py = y + (lines ? 2 * i : 0);
    const float qx[4] = {px[0], px[1], px[lines ? 1 : 2], px[lines ? 1 : 3]};
    const float qy[4] = {py[0], py[1], py[lines ? 1 : 2], py[lines ? 1 : 3]};
    box b = box_of(qx, qy);
    if (lines) b = {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1};
    // Only the scope and binding tests above refuse a shape, so a refusal
    // comes at the first segment or not at all.
    if (!runs_keep(k, c, qx, qy, zero, zero, &b)) return false;
  }
  return true;
}

void OGL_2dquad(int tex, int colour, float alpha, float x1, float y1, float s1, float t1, float x2,
                float y2, float s2, float t2, float x3, float y3, float s3, float t3, float x4,
                float y4, float s4, float t4, int units, int alpha_test, int blend)
{
  if (g_clip.on) clip_to_scissor();
  if (g_runs.depth > 0) {
    const float ox = mnw.win_x, oy = mnw.win_y;
    const float x[4] = {ox + x1, ox + x2, ox + x3, ox + x4}, y[4] = {oy + y1, oy + y2, oy + y3, oy + y4};
    const float s[4] = {s1, s2, s3, s4}, t[4] = {t1, t2, t3, t4};
    // A quad the alpha test would throw away whole is not kept at all.
    if (alpha_test == ATEST_ON && units == 1 && !g_runs.flushing && !gPluginBinding && !to_array &&
        quad_reads_no_ink(tex, s, t))
      return;
    float c[4];
    gl_colour_of(colour, alpha, c);
    if (runs_keep({tex, units, alpha_test, blend}, c, x, y, s, t)) return;
  }
  OGL_setstate(3, units, 5, alpha_test, blend, 11, 13);
  OGL_setcolorINDEX(colour, alpha);
  if (tex > 0) OGL_bindtex(tex, 1);
  const float ox = mnw.win_x, oy = mnw.win_y;
  glBegin(GL_QUADS);
  glTexCoord2f(s1, t1);
  glVertex2f(ox + x1, oy + y1);
  glTexCoord2f(s2, t2);
  glVertex2f(ox + x2, oy + y2);
  glTexCoord2f(s3, t3);
  glVertex2f(ox + x3, oy + y3);
  glTexCoord2f(s4, t4);
  glVertex2f(ox + x4, oy + y4);
  glEnd();
}

void OGL_multi_st(float s, float t)
{
  if (num_texes == 1) {
    glTexCoord2f(s, t);
    return;
  }
  if (num_texes < 2 || !p_glMultiTexCoord2fARB) return;
  for (int u = 0; u < num_texes && u < 4; u++) p_glMultiTexCoord2fARB(GL_TEXTURE0_ARB + u, s, t);
}

void OGL_multi_stv(const float* st)
{
  if (num_texes == 1) {
    glTexCoord2fv(st);
    return;
  }
  if (num_texes < 2 || !p_glMultiTexCoord2fvARB) return;
  for (int u = 0; u < num_texes && u < 4; u++) p_glMultiTexCoord2fvARB(GL_TEXTURE0_ARB + u, st);
}

// What each background tile draws: bands of texel rows, each the columns
// from its first to its last texel with alpha, bands of equal columns
// merged.  A clear texel fails the alpha test (greater than 0), so leaving
// it out draws the same picture for less fill.
namespace {
constexpr int kBackBand = 8;   // texel rows a band
struct back_span {
  short x0, x1, y0, y1;   // texels, ends exclusive
};
struct back_tile {
  int n = 1;
  back_span span[256 / kBackBand] = {{0, 256, 0, 256}};
};
back_tile g_back_tiles[12];
}  // namespace

void OGL_background_coverage(int tile, const unsigned char* rgba)
{
  if (tile < 0 || tile >= 12) return;
  back_tile& b = g_back_tiles[tile];
  if (!rgba) {
    b.n = 1;
    b.span[0] = {0, 256, 0, 256};
    return;
  }
  b.n = 0;
  for (int y0 = 0; y0 < 256; y0 += kBackBand) {
    int x0 = 256, x1 = 0;
    for (int y = y0; y < y0 + kBackBand; y++) {
      const unsigned char* row = rgba + (size_t)y * 256 * 4 + 3;
      int l = 0, r = 256;
      while (l < x0 && row[4 * l] == 0) l++;
      while (r > x1 && r > l && row[4 * (r - 1)] == 0) r--;
      if (l < x0 && l < r) x0 = l;
      if (r > x1 && l < r) x1 = r;
    }
    if (x0 >= x1) continue;
    back_span& last = b.span[b.n > 0 ? b.n - 1 : 0];
    if (b.n > 0 && last.y1 == y0 && last.x0 == x0 && last.x1 == x1) {
      last.y1 = (short)(y0 + kBackBand);
      continue;
    }
    b.span[b.n++] = {(short)x0, (short)x1, (short)y0, (short)(y0 + kBackBand)};
  }
}

int OGL_background_key(float* key, int n)
{
  float v[64];
  int k = 0;
  v[k++] = mnw.xoff;
  v[k++] = mnw.yoff;
  v[k++] = (float)mnw.top_win;
  v[k++] = (float)set.transpanel;
  v[k++] = r_back;
  v[k++] = g_back;
  v[k++] = b_back;
  float c[4];
  gl_colour_of(0, 1.0f, c);
  for (int i = 0; i < 3; i++) v[k++] = c[i];
  v[k++] = rgb_gload;
  for (int i = 0; i < 12; i++) v[k++] = (float)OGL_tex_loads(311 + i);
  GLint fb = 0, buf = 0, vp[4];
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
  glGetIntegerv(GL_DRAW_BUFFER, &buf);
  glGetIntegerv(GL_VIEWPORT, vp);
  v[k++] = (float)fb;
  v[k++] = (float)buf;
  for (int i = 0; i < 4; i++) v[k++] = (float)vp[i];
  glGetFloatv(GL_PROJECTION_MATRIX, v + k);
  k += 16;
  glGetFloatv(GL_MODELVIEW_MATRIX, v + k);
  k += 16;
  if (k > n) k = n;
  memcpy(key, v, sizeof(float) * k);
  return k;
}

// The background's opaque rows as last drawn, kept in a texture: while
// everything that decides them is the same (OGL_background_key, the rows)
// a framebuffer blit of equal size puts back exactly the pixels drawing
// them again would give, without texturing every pixel a frame.  Used only
// where those rows land on whole window pixels one to one, with nothing
// (scissor, clipping) holding some of them back.
namespace {
struct back_store {
  bool tried = false, ok = false, valid = false;
  unsigned context = 0;   // plat_gl_contexts_made when the names were made
  GLuint fbo = 0, rb = 0;
  int w = 0, h = 0;
  float key[64];
  int key_n = 0;
  PFNGLGENFRAMEBUFFERSPROC gen_fbo = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bind_fbo = nullptr;
  PFNGLGENRENDERBUFFERSPROC gen_rb = nullptr;
  PFNGLBINDRENDERBUFFERPROC bind_rb = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC rb_storage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC attach = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
  PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
} g_back_store;

// The window box, whole pixels, of the program rows [0, rows) across the
// 1024 units; false when they do not fall on whole pixels one to one.
bool back_rows_box(int rows, int box[4])
{
  GLfloat pm[16], mv[16];
  GLint vp[4];
  glGetFloatv(GL_PROJECTION_MATRIX, pm);
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  glGetIntegerv(GL_VIEWPORT, vp);
  float win[2][2];
  const float corner[2][2] = {{0, 0}, {1024, (float)rows}};
  for (int c = 0; c < 2; c++) {
    float e[4], clip[4];
    for (int r = 0; r < 4; r++) e[r] = mv[r] * corner[c][0] + mv[4 + r] * corner[c][1] + mv[12 + r];
    for (int r = 0; r < 4; r++) clip[r] = pm[r] * e[0] + pm[4 + r] * e[1] + pm[8 + r] * e[2] + pm[12 + r] * e[3];
    if (clip[3] != 1) return false;
    win[c][0] = vp[0] + (clip[0] + 1) * 0.5f * vp[2];
    win[c][1] = vp[1] + (clip[1] + 1) * 0.5f * vp[3];
  }
  // Axis-aligned, no shear, one unit a pixel.
  if (mv[1] != 0 || mv[4] != 0 || pm[1] != 0 || pm[4] != 0) return false;
  for (int k = 0; k < 2; k++) {
    const float a = win[0][k], b = win[1][k];
    if (fabsf(a - roundf(a)) > 1e-3f || fabsf(b - roundf(b)) > 1e-3f) return false;
  }
  box[0] = (int)roundf(win[0][0]), box[1] = (int)roundf(win[0][1]);
  box[2] = (int)roundf(win[1][0]) - box[0], box[3] = (int)roundf(win[1][1]) - box[1];
  return box[2] == 1024 && box[3] == rows && box[0] >= vp[0] && box[1] >= vp[1] &&
         box[0] + box[2] <= vp[0] + vp[2] && box[1] + box[3] <= vp[1] + vp[3];
}

// A renderbuffer, not a texture: the program names its textures itself,
// and a name GL handed out could be one it later loads a picture into.
bool back_store_ready(int w, int h)
{
  back_store& st = g_back_store;
  if (st.tried && st.context != plat_gl_contexts_made()) st = back_store{};   // a new context
  if (!st.tried) {
    st.tried = true;
    st.context = plat_gl_contexts_made();
    st.gen_fbo = (PFNGLGENFRAMEBUFFERSPROC)plat_gl_proc("glGenFramebuffers");
    st.bind_fbo = (PFNGLBINDFRAMEBUFFERPROC)plat_gl_proc("glBindFramebuffer");
    st.gen_rb = (PFNGLGENRENDERBUFFERSPROC)plat_gl_proc("glGenRenderbuffers");
    st.bind_rb = (PFNGLBINDRENDERBUFFERPROC)plat_gl_proc("glBindRenderbuffer");
    st.rb_storage = (PFNGLRENDERBUFFERSTORAGEPROC)plat_gl_proc("glRenderbufferStorage");
    st.attach = (PFNGLFRAMEBUFFERRENDERBUFFERPROC)plat_gl_proc("glFramebufferRenderbuffer");
    st.status = (PFNGLCHECKFRAMEBUFFERSTATUSPROC)plat_gl_proc("glCheckFramebufferStatus");
    st.blit = (PFNGLBLITFRAMEBUFFERPROC)plat_gl_proc("glBlitFramebuffer");
    st.ok = st.gen_fbo && st.bind_fbo && st.gen_rb && st.bind_rb && st.rb_storage && st.attach &&
            st.status && st.blit;
    if (st.ok) {
      st.gen_fbo(1, &st.fbo);
      st.gen_rb(1, &st.rb);
    }
  }
  if (!st.ok) return false;
  if (w <= st.w && h <= st.h) return true;
  GLint draw_fb = 0;
  st.bind_rb(GL_RENDERBUFFER, st.rb);
  st.rb_storage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  st.bind_rb(GL_RENDERBUFFER, 0);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_fb);
  st.bind_fbo(GL_DRAW_FRAMEBUFFER, st.fbo);
  st.attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, st.rb);
  st.ok = st.status(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  st.bind_fbo(GL_DRAW_FRAMEBUFFER, (GLuint)draw_fb);
  if (st.ok) st.w = w, st.h = h;
  return st.ok;
}

// One blit between the window box and the store's corner.
void back_store_blit(const int box[4], bool to_store)
{
  back_store& st = g_back_store;
  GLint read_fb = 0, draw_fb = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_fb);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_fb);
  const int x0 = box[0], y0 = box[1], x1 = box[0] + box[2], y1 = box[1] + box[3];
  if (to_store) {
    st.bind_fbo(GL_DRAW_FRAMEBUFFER, st.fbo);
    st.blit(x0, y0, x1, y1, 0, 0, box[2], box[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    st.bind_fbo(GL_READ_FRAMEBUFFER, st.fbo);
    st.blit(0, 0, box[2], box[3], x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  st.bind_fbo(GL_READ_FRAMEBUFFER, (GLuint)read_fb);
  st.bind_fbo(GL_DRAW_FRAMEBUFFER, (GLuint)draw_fb);
}
}  // namespace

void OGL_plot_background()
{
  if ((mnw.xoff > 0.5f || mnw.yoff > 0.5f) && mnw.top_win != 0) {
    OGL_setstate(3, 0, 5, 7, 9, 11, 13);
    glColor4f(r_back / 255.0f * r_manual_lighting * rgb_gload,
              g_back / 255.0f * g_manual_lighting * rgb_gload,
              b_back / 255.0f * b_manual_lighting * rgb_gload, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(-mnw.xoff, 0);
    glVertex2f(-mnw.xoff, 768 + mnw.yoff);
    glVertex2f(1024 + mnw.xoff, 768 + mnw.yoff);
    glVertex2f(1024 + mnw.xoff, 0);
    glEnd();
  }
  float alpha = (mnw.top_win == 0 && set.transpanel) ? 0.4f : 1.0f;
  const bool alpha_test = alpha >= 0.99f;
  // The image's rows whose every texel has alpha pass the alpha test
  // whole: they are drawn first without it, the rest with it.  The cut
  // lies on a texel row, so every pixel is drawn once, from the same texel.
  const int opaque = alpha_test ? intlim(KL_back_opaque_rows, 0, 768) : 0;
  static const back_tile whole;
  // The opaque rows from the store, when it holds them as they would be
  // drawn now; else drawn, and kept when they may be.
  int box[4] = {0, 0, 0, 0};
  float key[64];
  int key_n = 0;
  bool keep = false;
  if (opaque > 0 && mnw.top_win == 0 && !g_clip.on && !ogl_gl.IsEnabled(GL_SCISSOR_TEST) &&
      back_rows_box(opaque, box)) {
    OGL_setstate(3, 1, 5, 7, 9, 11, 13);   // what is kept to be drawn goes first
    key_n = OGL_background_key(key, 63);
    key[key_n++] = (float)opaque;
    back_store& st = g_back_store;
    if (st.context != plat_gl_contexts_made()) st.valid = false;   // it died with its context
    if (st.valid && st.key_n == key_n && !memcmp(st.key, key, sizeof(float) * key_n) && st.w >= box[2] &&
        st.h >= box[3]) {
      back_store_blit(box, false);
      g_draw_events++;
    } else {
      keep = back_store_ready(box[2], box[3]);
      st.valid = false;
    }
    if (!keep && st.valid) key_n = -1;   // put back from the store
  }
  for (int half = 0; half < 2; half++) {
    const int row0 = half == 0 ? 0 : opaque, row1 = half == 0 ? opaque : 768;
    if (row0 >= row1) continue;
    if (half == 0 && key_n < 0) continue;
    const bool test = alpha_test && half == 1;
    OGL_setstate(3, 1, 5, test ? 6 : 7, alpha < 0.99f ? 8 : 9, 11, 13);
    OGL_setcolorINDEX(0, alpha);
    for (int i = 0; i < 4; i++) {
      for (int j = 0; j < 3; j++) {
        // Blended (see-through panel), every texel is drawn as it always was.
        const back_tile& b = alpha_test ? g_back_tiles[i + 4 * j] : whole;
        const int lo = row0 - 256 * j, hi = row1 - 256 * j;   // the half's rows in the tile
        if (b.n == 0 || hi <= 0 || lo >= 256) continue;
        OGL_bindtex(311 + i + 4 * j, 1);
        float x = 256.0f * i, y = 256.0f * j;
        glBegin(GL_QUADS);
        for (int k = 0; k < b.n; k++) {
          const back_span& q = b.span[k];
          const int y0 = q.y0 > lo ? q.y0 : lo, y1 = q.y1 < hi ? q.y1 : hi;
          if (y0 >= y1) continue;
          const float s0 = q.x0 / 256.0f, s1 = q.x1 / 256.0f, t0 = y0 / 256.0f, t1 = y1 / 256.0f;
          glTexCoord2f(s0, t0);
          glVertex2f(x + q.x0, y + y0);
          glTexCoord2f(s0, t1);
          glVertex2f(x + q.x0, y + y1);
          glTexCoord2f(s1, t1);
          glVertex2f(x + q.x1, y + y1);
          glTexCoord2f(s1, t0);
          glVertex2f(x + q.x1, y + y0);
        }
        glEnd();
      }
    }
    if (half == 0 && keep) {
      back_store_blit(box, true);
      back_store& st = g_back_store;
      memcpy(st.key, key, sizeof(float) * key_n);
      st.key_n = key_n;
      st.valid = true;
    }
  }
}

// ===========================================================================
// Bitmap fonts
// ===========================================================================

enum { MAP_FULL, MAP_DIGITS_A, MAP_DIGITS_B, MAP_DIGITS_C, MAP_TWO_BYTE };
enum { TEX_NEAR = -1, TEX_LIN = -2 };   // the panel textures chosen at draw time

struct font_def {
  int tex;            // texture index, or TEX_NEAR / TEX_LIN
  int advance;        // pen advance, units
  int W, H;           // glyph cell, texels and units
  int per_row;        // glyph cells in one texture row
  float s0, t0;       // texel position of glyph 0
  int extra;          // extra quad width, units
  int map;
  int cells = 0;      // glyph cells its block holds (0: all of its map)
};

static const font_def fonts[FONT_HI - FONT_LO + 1] = {
  {300, 6, 6, 11, 21, 0, 175, 0, MAP_FULL},              // 100
  {300, 7, 6, 11, 21, 0, 175, 0, MAP_FULL},              // 101
  {301, 14, 13, 13, 40, 0, 0, 0, MAP_TWO_BYTE},          // 102 two-byte glyph font
  {300, 6, 6, 11, 21, 0, 175, 0, MAP_FULL},              // 103
  {300, 6, 6, 11, 21, 134, 289, 0, MAP_FULL},            // 104
  {300, 10, 6, 11, 21, 134, 289, 0, MAP_FULL},           // 105 wide, with separators
  {300, 6, 6, 11, 21, 265, 289, 0, MAP_FULL},            // 106
  {TEX_NEAR, 6, 6, 11, 21, 1, 450, 0, MAP_FULL},         // 107
  {TEX_NEAR, 6, 6, 11, 21, 1, 387, 0, MAP_FULL},         // 108
  {TEX_NEAR, 6, 6, 11, 21, 1, 324, 0, MAP_FULL},         // 109
  {TEX_NEAR, 10, 6, 11, 21, 1, 178, 0, MAP_DIGITS_A},    // 110
  {TEX_NEAR, 10, 6, 11, 21, 1, 158, 0, MAP_DIGITS_A},    // 111
  {TEX_NEAR, 10, 6, 11, 21, 1, 261, 0, MAP_FULL},        // 112
  {TEX_NEAR, 6, 6, 11, 21, 1, 178, 0, MAP_DIGITS_A},     // 113
  {TEX_NEAR, 6, 6, 11, 21, 1, 158, 0, MAP_DIGITS_A},     // 114
  {TEX_NEAR, 6, 6, 11, 21, 1, 261, 0, MAP_FULL},         // 115
  {TEX_NEAR, 6, 6, 11, 21, 1, 138, 0, MAP_DIGITS_B},     // 116
  {TEX_LIN, 6, 6, 11, 21, 25.5f, 148, -1, MAP_DIGITS_C}, // 117
  {TEX_LIN, 6, 6, 11, 21, 25.5f, 130, 1, MAP_DIGITS_C},  // 118
  // The large panel font keeps the punctuation up to the back quote: the
  // cells after it on its last row lie under panel sprites.
  {TEX_NEAR, 12, 12, 22, 21, 0, 0, 0, MAP_FULL, 91},     // 119
};

// What a font number outside 100..119 uses: no texture, no advance.
static const font_def no_font = {0, 0, 6, 11, 21, 0, 0, 0, MAP_FULL};

static inline const font_def& font_of(int font)
{
  return (font >= FONT_LO && font <= FONT_HI) ? fonts[font - FONT_LO] : no_font;
}

static int font_texture(const font_def& f)
{
  if (f.tex == TEX_NEAR) return near_tex();
  if (f.tex == TEX_LIN) return lin_tex();
  return f.tex;
}

// The full map: digits 1..10, each capital and its small letter from 11,
// then the punctuation from 63, the double quote and the braces from 91.
// Everything else (the tilde among them) is the blank glyph 0.
static int full_glyph(int c)
{
  if (c >= '0' && c <= '9') return c - '0' + 1;
  if (c >= 'A' && c <= 'Z') return 11 + 2 * (c - 'A');
  if (c >= 'a' && c <= 'z') return 12 + 2 * (c - 'a');
  static const char punct[] = "!@#$%^&*()-_+=[]|\\':;<.>,?/`\"{}";
  if (c > 0) {
    const char* p = strchr(punct, c);
    if (p) return 63 + (int)(p - punct);
  }
  return 0;
}

static int glyph_of(int c, int map)
{
  switch (map) {
    case MAP_FULL: return full_glyph(c);
    case MAP_DIGITS_A:
      if (c >= '1' && c <= '9') return c - '0';
      switch (c) {
        case '.': return 10;
        case '_': return 11;
        case '-': return 12;
        case ' ': return 13;
        case ':': return 14;
        default: return 0;
      }
    case MAP_DIGITS_B:
      if (c >= '1' && c <= '9') return c - '0';
      switch (c) {
        case ':': return 10;
        case 'C': return 11;
        case 'F': return 12;
        case '-': return 13;
        default: return 0;
      }
    case MAP_DIGITS_C:
      if (c >= '1' && c <= '9') return c - '0';
      return (c == '.') ? 10 : 0;
    default: return c < 0 ? 0 : c;   // two-byte code: already a glyph number
  }
}

// The quad of one glyph with its pen at (x, y), corners in drawing order.
struct glyph_quad {
  float x[4], y[4], s[4], t[4];
};

// The texel rows of each glyph cell worth drawing.  A glyph's bottom and
// top rows that are clear (alpha 0) across every texel its filter can
// reach draw nothing under the text's alpha test, so the quad leaves them
// out; a linear filter keeps half a clear row at each cut, and cuts only
// where the row beyond the cell is clear too (a quad drawn at another
// scale samples it).  A pixel beyond the cut then samples only clear rows
// at any scale, and every pixel drawn keeps its texture coordinates.
// Under a nearest filter the clear columns at either side are left out
// too, when the quad is as wide as the cell and the pen stands on a whole
// unit: a pixel then samples the texel of its own column, so a pixel
// beyond the cut is one of a clear column (a linear font stretches its
// texels over the quad, and its columns stay whole).
// Worked out from the texels once per font and texture load; a texture
// with mipmaps, of another size or read across its edge is left whole.
namespace {
enum { GLYPHS_TRIMMED = 128 };
struct glyph_rows {
  float lo, hi;   // the part of the cell kept, in rows from its bottom; lo >= hi none
  int left, right;   // the columns kept under a nearest filter, from the cell's left
};
struct font_rows {
  int tex = 0, loads = -1;
  bool whole = true;
  glyph_rows g[GLYPHS_TRIMMED];
};
font_rows g_font_rows[FONT_HI - FONT_LO + 1];
}  // namespace

static bool font_rows_of(int tex, const font_def& f, font_rows& r)
{
  r.tex = tex;
  r.loads = OGL_tex_loads(tex);
  r.whole = true;
  if (f.map == MAP_TWO_BYTE || f.H > 100) return false;
  const tex_ink* ink = ink_of(tex);
  if (!ink) return false;
  for (int g = 0; g < GLYPHS_TRIMMED; g++) {
    const float s = (float)(g % f.per_row * f.W) + f.s0;
    const int t = (int)((float)(g / f.per_row * f.H) + f.t0);
    // Columns a linear filter reads over the cell's width, and a margin.
    const int c0 = (int)floorf(s - 0.5f) - 1, c1 = (int)floorf(s + (float)f.W - 0.5f) + 2;
    // Under a linear filter the rows just beyond the cell are read too.
    const int m = ink->linear ? 1 : 0;
    glyph_rows& gr = r.g[g];
    gr.lo = 0;
    gr.hi = (float)f.H;
    gr.left = 0;
    gr.right = f.W;
    if (c0 < 0 || c1 > TEX_INK_SIDE || t - m < 0 || t + f.H + m > TEX_INK_SIDE ||
        (float)t != (float)(g / f.per_row * f.H) + f.t0)
      continue;
    auto clear = [&](int row) { return !ink_in(*ink, c0, c1, t + row, t + row + 1); };
    int lo = 0, hi = f.H;
    while (lo < hi && clear(lo)) lo++;
    while (hi > lo && clear(hi - 1)) hi--;
    const bool below = !m || clear(-1), above = !m || clear(f.H);
    if (lo >= hi) {
      if (below && above) gr.lo = gr.hi = 0;   // nothing to draw
      continue;
    }
    const float half = ink->linear ? 0.5f : 0;
    if (lo > 0 && below) gr.lo = (float)lo - half;
    if (hi < f.H && above) gr.hi = (float)hi + half;
    if (!ink->linear && f.extra == 0 && floorf(s) == s) {
      auto clear_col = [&](int col) { return !ink_in(*ink, (int)s + col, (int)s + col + 1, t, t + f.H); };
      while (gr.left < gr.right && clear_col(gr.left)) gr.left++;
      while (gr.right > gr.left && clear_col(gr.right - 1)) gr.right--;
    }
  }
  r.whole = false;
  return true;
}

// Brings the font's rows up to date with its texture; outside a begin/end
// pair only, as it may read the texture back.
static void font_rows_ready(int font)
{
  if (font < FONT_LO || font > FONT_HI) return;
  const font_def& f = font_of(font);
  const int tex = font_texture(f);
  font_rows& r = g_font_rows[font - FONT_LO];
  if (r.tex != tex || r.loads != OGL_tex_loads(tex)) font_rows_of(tex, f, r);
}

// The rows and columns of glyph g's cell that the font's quad covers: the
// whole cell unless the table is up to date.
static glyph_rows glyph_rows_of(int font, const font_def& f, int g)
{
  const glyph_rows whole = {0, (float)f.H, 0, f.W};
  if (font < FONT_LO || font > FONT_HI || g < 0 || g >= GLYPHS_TRIMMED || gPluginBinding || to_array)
    return whole;
  const int tex = font_texture(f);
  const font_rows& r = g_font_rows[font - FONT_LO];
  if (r.whole || r.tex != tex || r.loads != OGL_tex_loads(tex)) return whole;
  return r.g[g];
}

// The glyph's quad; false when it draws nothing.
static bool glyph_quad_of(float x, float y, int c, int font, glyph_quad* q)
{
  const font_def& f = font_of(font);
  int g = glyph_of(c, f.map);
  if (f.cells && g >= f.cells) g = 0;
  const glyph_rows r = glyph_rows_of(font, f, g);
  if (r.lo >= r.hi) return false;
  float s = (float)(g % f.per_row * f.W) + f.s0;
  float t = (float)(g / f.per_row * f.H) + f.t0;
  const float k = 1.0f / 512.0f;
  // Columns are cut only for a pen on a whole unit, where pixel centres
  // fall on texel centres.
  const bool cols = f.extra == 0 && floorf(x) == x && r.left < r.right;
  const float c1 = cols ? (float)r.left : 0, c2 = cols ? (float)r.right : (float)(f.W + f.extra);
  const float sc2 = cols ? s + (float)r.right : s + (float)f.W;
  float x1 = x + c1, x2 = x + c2, y1 = y + r.lo, y2 = y + r.hi;
  const float s1 = s + c1, t1 = t + r.lo, t2 = t + r.hi;
  *q = {{x1, x1, x2, x2}, {y1, y2, y2, y1}, {s1 * k, s1 * k, sc2 * k, sc2 * k},
        {t1 * k, t2 * k, t2 * k, t1 * k}};
  return true;
}

void OGL_char(float x, float y, int c, int font)
{
  glyph_quad q;
  if (!glyph_quad_of(x, y, c, font, &q)) return;
  for (int v = 0; v < 4; v++) {
    glTexCoord2f(q.s[v], q.t[v]);
    glVertex2f(q.x[v], q.y[v]);
  }
}

// Cuts a glyph's quad to the processor clip box; false when nothing of it
// is left.  Exact for a quad on whole units with a texel to a unit: the cut
// sides fall on pixel and texel edges, and every pixel left keeps its
// texel.  Any other quad turns the box into the GL scissor and is kept
// whole.
static bool clip_glyph(glyph_quad* q)
{
  const float k = 512.0f;
  const float x1 = q->x[0], x2 = q->x[2], y1 = q->y[0], y2 = q->y[1];
  // Wholly inside, the box changes none of its pixels; wholly outside (or
  // touching), it lights none inside.
  if (x1 >= g_clip.x0 && x2 <= g_clip.x1 && y1 >= g_clip.y0 && y2 <= g_clip.y1) return true;
  if (x2 <= g_clip.x0 || x1 >= g_clip.x1 || y2 <= g_clip.y0 || y1 >= g_clip.y1) return false;
  const bool exact = floorf(x1) == x1 && floorf(x2) == x2 && floorf(y1) == y1 &&
                     floorf(y2) == y2 && (q->s[2] - q->s[0]) * k == x2 - x1 &&
                     (q->t[1] - q->t[0]) * k == y2 - y1;
  if (!exact) {
    clip_to_scissor();
    return true;
  }
  const float cx1 = fmaxf(x1, g_clip.x0), cx2 = fminf(x2, g_clip.x1);
  const float cy1 = fmaxf(y1, g_clip.y0), cy2 = fminf(y2, g_clip.y1);
  if (!(cx1 < cx2 && cy1 < cy2)) return false;
  const float s1 = q->s[0] + (cx1 - x1) / k, s2 = q->s[2] - (x2 - cx2) / k;
  const float t1 = q->t[0] + (cy1 - y1) / k, t2 = q->t[1] - (y2 - cy2) / k;
  *q = {{cx1, cx1, cx2, cx2}, {cy1, cy2, cy2, cy1}, {s1, s1, s2, s2}, {t1, t2, t2, t1}};
  return true;
}

// One text or number being drawn: its pen start, and whether its glyphs go
// to the open quad runs or straight to GL.
struct text_pen {
  float x0, y0;
  int font;
  bool kept;
  run_key key;
  float rgba[4];
  mutable float inked[4] = {1e30f, 1e30f, -1e30f, -1e30f};   // for the text trace
  void put(float x, float y, int c) const
  {
    if (OGL_text_trace && c != ' ' && c != 0) {
      const font_def& f = font_of(font);
      inked[0] = fminf(inked[0], x);
      inked[1] = fminf(inked[1], y);
      inked[2] = fmaxf(inked[2], x + (float)(f.W - 1));   // the cell's last column and
      inked[3] = fmaxf(inked[3], y + (float)(f.H - 1));   // top row stay blank
    }
    if (!kept) {
      OGL_char(x, y, c, font);
      return;
    }
    glyph_quad q;
    if (!glyph_quad_of(x, y, c, font, &q)) return;
    if (g_clip.on && !clip_glyph(&q)) return;
    // A glyph's quad runs left to right and bottom to top from its first
    // corner, so its box is two corners; the texture was checked at the pen.
    const box b{q.x[0], q.y[0], q.x[2], q.y[1]};
    runs_keep(key, rgba, q.x, q.y, q.s, q.t, &b);
  }
  void open() const
  {
    if (!kept) glBegin(GL_QUADS);
  }
  void close() const
  {
    if (!kept) glEnd();
  }
  // Reports what was drawn to the text trace, in the caller's units.
  void trace(const char* text, int number) const
  {
    if (!OGL_text_trace || inked[0] > inked[2]) return;
    const float b[4] = {inked[0] - mnw.win_x, inked[1] - mnw.win_y, inked[2] - mnw.win_x, inked[3] - mnw.win_y};
    OGL_text_trace(text, font, number, b);
  }
};

void (*OGL_text_trace)(const char* text, int font, int number, const float box[4]) = nullptr;

// Where the first glyph of a text asked for at x, y goes.
static void pen_start(float x, float y, float* x0, float* y0)
{
  *x0 = (float)intround(x + mnw.win_x);
  *y0 = (float)(intround(y + mnw.win_y) - 2);
}

// Pen start, state, colour and texture shared by the text routines.
static text_pen text_begin(int colour, float x, float y, int font)
{
  text_pen p;
  pen_start(x, y, &p.x0, &p.y0);
  p.font = font;
  p.kept = false;
  const bool known = font >= FONT_LO && font <= FONT_HI;
  if (known && !gPluginBinding && !to_array) font_rows_ready(font);
  if (known && runs_keeping()) {
    p.key = {font_texture(font_of(font)), 1, 6, 9};
    p.kept = p.key.tex > 0 && p.key.tex < TEX_INDEXES && ram.vram[p.key.tex] != 0;
    gl_colour_of(colour, 1.0f, p.rgba);
  }
  if (p.kept) return p;
  OGL_setstate(3, 1, 5, 6, 9, 11, 13);
  OGL_setcolorINDEX(colour, 1.0f);
  if (known) OGL_bindtex(font_texture(font_of(font)), 1);
  return p;
}

static inline bool is_break(unsigned char b)
{
  return b == 0 || b == ' ' || b == '-' || b == '/' || b == ':';
}

// Lays a string out from its pen start: put(x, y, glyph) for each glyph in
// order, wrapping before a word that would end past x0 + width.
template <class Put>
static void lay_out_string(float x0, float y0, const char* text, float width, int font, Put put)
{
  const font_def& f = font_of(font);
  const bool two_byte = (f.map == MAP_TWO_BYTE);
  const int step = two_byte ? 2 : 1;
  const bool wrap = width < 9999.0f;
  const unsigned char* t = (const unsigned char*)text;
  float px = x0, py = y0;
  for (int i = 0; t[i] != 0;) {
    // Two-byte text ends at the first zero byte of either half.
    if (two_byte && t[i + 1] == 0) break;
    if (t[i] != 10) {
      int c = two_byte ? ((int)t[i] - 1) * 127 + ((int)t[i + 1] - 1) : (int)(signed char)t[i];
      put(px, py, c);
      px += (float)f.advance;
    }
    i += step;
    if (wrap) {
      // The next word's end, one advance per glyph up to the next break byte.
      float end = px;
      for (int j = i; !is_break(t[j]); j += step) {
        end += (float)f.advance;
        if (two_byte && t[j + 1] == 0) break;
      }
      if (is_break(t[i - 1]) && x0 + width < end) {
        px = x0;
        py -= 10;
      }
      if (t[i] == 10) {
        px = x0;
        py -= 10;
      }
    }
  }
}

void OGL_string(int colour, float x, float y, const char* text, float width, int font)
{
  if (!text) return;
  const text_pen pen = text_begin(colour, x, y, font);
  pen.open();
  lay_out_string(pen.x0, pen.y0, text, width, font,
                 [&](float px, float py, int c) { pen.put(px, py, c); });
  pen.close();
  pen.trace(text, 0);
}

bool OGL_string_box(float x, float y, const char* text, float width, int font, float box[4])
{
  box[0] = box[1] = 1e30f;
  box[2] = box[3] = -1e30f;
  if (!text) return false;
  float x0, y0;
  pen_start(x, y, &x0, &y0);
  // Whole glyph cells: a glyph's quad never leaves its cell.
  const font_def& f = font_of(font);
  bool any = false;
  lay_out_string(x0, y0, text, width, font, [&](float px, float py, int) {
    any = true;
    box[0] = fminf(box[0], px);
    box[1] = fminf(box[1], py);
    box[2] = fmaxf(box[2], px + (float)(f.W + (f.extra > 0 ? f.extra : 0)));
    box[3] = fmaxf(box[3], py + (float)f.H);
  });
  return any;
}

// The character int_to_char gives a digit value: "0" for 10 and more.
static inline int digit_char(int d) { return (d >= 0 && d <= 9) ? '0' + d : '0'; }

void OGL_number(int colour, float x, float y, float value, int digits, int decimals,
                int show_sign, int font)
{
  // A value that is not a number reads as 0; infinities as the largest float.
  if (std::isnan(value)) value = 0;
  if (std::isinf(value)) value = value > 0 ? 3.4028235e38f : -3.4028235e38f;
  digits = intlim(digits, 0, 11);
  const text_pen pen = text_begin(colour, x, y, font);
  const float x0 = pen.x0, y0 = pen.y0;
  const float A = (float)font_of(font).advance;
  pen.open();

  float m = fastfabs(value);
  float F = m * powf(10.0f, (float)decimals);
  static const float thresholds[9] = {9.0f, 99.0f, 999.0f, 9999.0f, 99999.0f, 999999.0f,
                                      9999999.0f, 100000000.0f, 1000000000.0f};
  int K = 1;
  for (float th : thresholds)
    if (F > th) K++;

  if (show_sign) pen.put(x0 - A + 1, y0, (value < 0 && F > 0.1f) ? '-' : ' ');
  float px = x0 - A;

  if (K > digits) {
    int e = 2;
    while (m >= 999.0f) {
      m /= 10.0f;
      e++;
    }
    int n = intround(m);
    pen.put(px + 1.5f * A, y0 - 1, '.');
    px += A;
    pen.put(px, y0, digit_char(n / 100 % 10));
    px += A;
    pen.put(px, y0, digit_char(n / 10 % 10));
    px += A;
    pen.put(px, y0, digit_char(n % 10));
    px += A;
    pen.put(px, y0, 'x');
    px += A;
    pen.put(px, y0, digit_char(e));
  } else {
    double N = (double)F + 0.5;
    static constexpr double kTen[11] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    auto D = [N](int k) { return (int)fmod(floor(N / kTen[k]), 10.0); };
    // No thousands separators: in a field of digit cells a comma reads as a
    // decimal point ("-0,119" for -119).  The interface fonts' point is a
    // single texel, drawn twice over side by side and a row up so that it
    // shows between the digits.
    const bool thin_point = font >= 100 && font <= 106;
    for (int k = 10; k >= 1; k--) {
      if (decimals == k) {
        pen.put(px + 1.5f * A, y0 - 1, '.');
        if (thin_point) {
          pen.put(px + 1.5f * A + 1, y0 - 1, '.');
          pen.put(px + 1.5f * A, y0, '.');
          pen.put(px + 1.5f * A + 1, y0, '.');
        }
      }
      if (digits > k) {
        px += A;
        pen.put(px, y0, digit_char(D(k)));
      }
    }
    if (digits >= 1) {
      px += A;
      pen.put(px, y0, digit_char(D(0)));
    }
  }
  pen.close();
  pen.trace(nullptr, 1);
}

void gray_string(int colour, float x, float y, const char* text)
{
  if (!text) return;
  float n = (float)strlen(text);
  OGL_grayrect(x - 3 * n - 2, y - 2, x + 3 * n + 2, y + 8, 0.5f);
  OGL_string(colour, x - 3 * n, y, text, 500, 104);
}

// ===========================================================================
// 3-D primitives and trees
// ===========================================================================

float view_the_pre_cockpit_rot, view_psi_pre_cockpit_rot, view_phi_pre_cockpit_rot;

void OGL_3dline(float x1, float y1, float z1, float x2, float y2, float z2)
{
  glVertex3f(x1, y1, z1);
  glVertex3f(x2, y2, z2);
}

// n = (P3 - P2) x (P2 - P1), normalised; (0, 1, 0) when the corners give none.
static void quad_normal(const float* p1, const float* p2, const float* p3)
{
  float e1[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  float e2[3] = {p3[0] - p2[0], p3[1] - p2[1], p3[2] - p2[2]};
  float n[3] = {e2[1] * e1[2] - e2[2] * e1[1], e2[2] * e1[0] - e2[0] * e1[2],
                e2[0] * e1[1] - e2[1] * e1[0]};
  float len = sqrtf(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (len > 0) glNormal3f(n[0] / len, n[1] / len, n[2] / len);
  else glNormal3f(0, 1, 0);
}

void OGL_3dquad(const float* p1, const float* p2, const float* p3, const float* p4)
{
  OGL_3dquad_st(p1, p2, p3, p4, 1, 1, 0, 0);
}

void OGL_3dquad_st(const float* p1, const float* p2, const float* p3, const float* p4, float s1,
                   float t1, float s2, float t2)
{
  quad_normal(p1, p2, p3);
  glTexCoord2f(s1, t1);
  glVertex3fv(p1);
  glTexCoord2f(s1, t2);
  glVertex3fv(p2);
  glTexCoord2f(s2, t2);
  glVertex3fv(p3);
  glTexCoord2f(s2, t1);
  glVertex3fv(p4);
}

void OGL_3dquad_range(const float* p1, const float* p2, const float* p3, const float* p4,
                      float x0, float z0, float dx, float dz, float s0, float t0, float s1,
                      float t1)
{
  quad_normal(p1, p2, p3);
  if (dx == 0) dx = 1;   // a degenerate range maps every corner to its start
  if (dz == 0) dz = 1;
  for (const float* p : {p1, p2, p3, p4}) {
    glTexCoord2f(s0 + (s1 - s0) * (p[0] - x0) / dx, t0 + (t1 - t0) * (p[2] - z0) / dz);
    glVertex3fv(p);
  }
}

// The tree: two crossed quads 14 m wide and 15 m tall standing on the point.
static const float tree_xy[4][3] = {{-7, 0, 0}, {-7, 15, 0}, {7, 15, 0}, {7, 0, 0}};
static const float tree_zy[4][3] = {{0, 0, -7}, {0, 15, -7}, {0, 15, 7}, {0, 0, 7}};

void OGL_tree(float x, float y, float z, int type)
{
  int k = ((type % 8) + 8) % 8;   // any type lands inside the 4 x 2 atlas
  float s0 = (float)(k % 4) * 0.25f, t0 = (float)(k / 4) * 0.5f;
  const float st[4][2] = {{s0, t0}, {s0, t0 + 0.5f}, {s0 + 0.25f, t0 + 0.5f}, {s0 + 0.25f, t0}};
  for (const auto* quad : {tree_xy, tree_zy}) {
    for (int c = 0; c < 4; c++) {
      glTexCoord2f(st[c][0], st[c][1]);
      glVertex3f(x + quad[c][0], y + quad[c][1], z + quad[c][2]);
    }
  }
}

// ===========================================================================
// Sky dome
// ===========================================================================

// The dome's turn about the eye: the cockpit and view rotations.
static void dome_turn()
{
  glRotatef(con.cock_the, -1, 0, 0);
  glRotatef(con.cock_psi, 0, 1, 0);
  if (con.vert1) glRotatef(-90, 0, 0, 1);
  if (con.vert2) glRotatef(90, 0, 0, 1);
  glRotatef(view_phi_pre_cockpit_rot, 0, 0, 1);
  glRotatef(view_the_pre_cockpit_rot, -1, 0, 0);
  glRotatef(view_psi_pre_cockpit_rot, 0, 1, 0);
}

// The heading the dome's strip faces: the eye's, the cockpit's turn
// included.  Laid along the view heading alone, a cockpit view turned to
// the side looked out of the strip's end and one turned to the rear into
// its open back, leaving most of the window without sky.  The heading is
// the one the dome turns by (the camera's before the view cone folded the
// cockpit offsets into con.view_psi), so the turn counts once.
static float dome_heading()
{
  return (view_psi_pre_cockpit_rot + con.cock_psi) * 0.017453293f;
}

// The elevations of the dome's 15 rings, degrees: from behind and below
// the eye up through the horizon, dipped as seen 150 nautical miles away,
// to behind and above.
static void dome_rings(float* elev)
{
  float nm = (con.nmtomtrs > 0) ? con.nmtomtrs : 1852.0f;
  float h = -atanf(con.view_ele / (nm * 150.0f)) * 57.29578f;
  h = fltlim(h, -30.0f, 30.0f);
  const float e[15] = {-135, -90, -45, h, h + 5, h + 10, h + 15, h + 20,
                       h + 25, h + 30, h + 35, h + 40, h + 45, 90, 135};
  for (int i = 0; i < 15; i++) elev[i] = e[i];
}

bool OGL_dome_fills_window(float radius)
{
  if (!(radius > 0)) return false;
  // Nothing may keep the dome's fragments from any pixel.
  for (GLenum cap : {GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_COLOR_LOGIC_OP, GL_POLYGON_STIPPLE,
                     GL_POLYGON_SMOOTH, GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3,
                     GL_CLIP_PLANE4, GL_CLIP_PLANE5})
    if (glIsEnabled(cap)) return false;
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  GLint mode[2], render = 0, vp[4];
  glGetIntegerv(GL_POLYGON_MODE, mode);
  glGetIntegerv(GL_RENDER_MODE, &render);
  glGetIntegerv(GL_VIEWPORT, vp);
  if (!mask[0] || !mask[1] || !mask[2] || !mask[3] || mode[0] != GL_FILL || mode[1] != GL_FILL ||
      render != GL_RENDER)
    return false;
  int W = 0, H = 0;
  plat_window_size(&W, &H);
  if (vp[0] != 0 || vp[1] != 0 || vp[2] != W || vp[3] != H || W <= 0 || H <= 0) return false;

  // A perspective frustum about the eye, and the dome's turn.
  GLfloat P[16], M[16];
  glGetFloatv(GL_PROJECTION_MATRIX, P);
  glPushMatrix();
  dome_turn();
  glGetFloatv(GL_MODELVIEW_MATRIX, M);
  glPopMatrix();
  for (int k : {1, 2, 3, 4, 6, 7, 12, 13, 15})
    if (P[k] != 0) return false;
  if (P[11] != -1 || !(P[0] > 0) || !(P[5] > 0)) return false;
  if (M[3] != 0 || M[7] != 0 || M[11] != 0 || M[12] != 0 || M[13] != 0 || M[14] != 0 || M[15] != 1)
    return false;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      const float d = M[4 * i] * M[4 * j] + M[4 * i + 1] * M[4 * j + 1] + M[4 * i + 2] * M[4 * j + 2];
      if (fabsf(d - (i == j ? 1.0f : 0.0f)) > 1e-4f) return false;   // a turn, no scaling
    }
  const float znear = P[14] / (P[10] - 1), zfar = P[14] / (P[10] + 1);
  if (!(znear > 0) || !(zfar > znear)) return false;

  // The dome is a strip of flat quads between rings of radius R about the
  // axis L across the view, reaching 2R along it each way.  A ray from the
  // eye with direction q meets it when the angle of its part c across L lies
  // within the rings' -135..135 degrees and its part a along L stays within
  // 2R by then, at a distance t from the eye (scaled so that t is the depth
  // when q is one unit deep) between r_min / |c| and R / |c|, r_min the
  // rings' nearest chord.  The window's rays are the convex cone of its four
  // corners' rays; with n a unit direction across L that all corners lean
  // toward, |c| >= c.n, and c.n and a are linear, so their bounds at the
  // corners hold for every pixel between them.
  float elev[15];
  dome_rings(elev);
  float half_step = 0;
  for (int i = 0; i < 14; i++) half_step = fmaxf(half_step, 0.5f * (elev[i + 1] - elev[i]));
  const float r_min = radius * cosf(half_step * 0.017453293f);
  const float psi = dome_heading();
  const float cp = cosf(psi), sp = sinf(psi);
  const float L[3] = {cp, 0, sp}, D[3] = {sp, 0, -cp}, U[3] = {0, 1, 0};
  float a[4], c[4][2], deep = 0;
  for (int k = 0; k < 4; k++) {
    // The corner's ray one unit deep in the eye's frame, then in the dome's.
    const float e[3] = {((k & 1 ? 1 : -1) + P[8]) / P[0], ((k & 2 ? 1 : -1) + P[9]) / P[5], -1};
    float q[3];
    for (int i = 0; i < 3; i++) q[i] = M[4 * i] * e[0] + M[4 * i + 1] * e[1] + M[4 * i + 2] * e[2];
    a[k] = q[0] * L[0] + q[1] * L[1] + q[2] * L[2];
    c[k][0] = q[0] * D[0] + q[1] * D[1] + q[2] * D[2];
    c[k][1] = q[0] * U[0] + q[1] * U[1] + q[2] * U[2];
    deep = fmaxf(deep, sqrtf(e[0] * e[0] + e[1] * e[1] + 1));
  }
  float n[2] = {0, 0};
  for (const auto& ck : c) {
    const float len = sqrtf(ck[0] * ck[0] + ck[1] * ck[1]);
    if (!(len > 1e-3f)) return false;
    n[0] += ck[0] / len, n[1] += ck[1] / len;
  }
  const float nl = sqrtf(n[0] * n[0] + n[1] * n[1]);
  if (!(nl > 1e-3f)) return false;
  n[0] /= nl, n[1] /= nl;
  const float n_angle = atan2f(n[1], n[0]) * 57.29578f;
  float least = 9e9f;
  for (int k = 0; k < 4; k++) {
    const float along = c[k][0] * n[0] + c[k][1] * n[1];
    if (!(along > 1e-3f)) return false;
    const float angle = n_angle + atan2f(n[0] * c[k][1] - n[1] * c[k][0], along) * 57.29578f;
    if (!(fabsf(angle) < 134.5f)) return false;
    if (!(fabsf(a[k]) < 1.99f * along)) return false;
    least = fminf(least, along);
  }
  // Every hit between the near and the far plane.
  if (!(radius / least < 0.999f * zfar) || !(r_min / deep > 1.001f * znear)) return false;

  // Seen from inside, every quad of the strip turns the same way on the
  // window: the way the first quad's corners turn about the eye in the
  // dome's frame, reversed by the frustum, times the rotation's sign.
  if (glIsEnabled(GL_CULL_FACE)) {
    GLint cull = 0, front = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    glGetIntegerv(GL_FRONT_FACE, &front);
    const float e0 = elev[0] * 0.017453293f, e1 = elev[1] * 0.017453293f;
    const float v[3][3] = {{L[0] * 2 + D[0] * cosf(e0), sinf(e0), L[2] * 2 + D[2] * cosf(e0)},
                           {-L[0] * 2 + D[0] * cosf(e0), sinf(e0), -L[2] * 2 + D[2] * cosf(e0)},
                           {L[0] * 2 + D[0] * cosf(e1), sinf(e1), L[2] * 2 + D[2] * cosf(e1)}};
    const float turn = v[0][0] * (v[1][1] * v[2][2] - v[1][2] * v[2][1]) -
                       v[0][1] * (v[1][0] * v[2][2] - v[1][2] * v[2][0]) +
                       v[0][2] * (v[1][0] * v[2][1] - v[1][1] * v[2][0]);
    const float Mdet = M[0] * (M[5] * M[10] - M[9] * M[6]) - M[4] * (M[1] * M[10] - M[9] * M[2]) +
                       M[8] * (M[1] * M[6] - M[5] * M[2]);
    const bool ccw = -Mdet * turn > 0;
    if (cull != GL_BACK || ccw != (front == GL_CCW)) return false;
  }
  return true;
}

void OGL_dome(float radius, int ground_flag, float gr, float gg, float gb, const float* ambient,
              const float* diffuse, float angle_a, float angle_b, float fog_start,
              float fog_end)
{
  // View rotation.
  dome_turn();

  // The sky fills the depth buffer wherever it is drawn.
  OGL_setstate(3, 0, 5, 7, 9, 10, 12);
  glDepthFunc(GL_ALWAYS);

  float elev[15];
  dome_rings(elev);

  const float psi = dome_heading();
  const float cp = cosf(psi), sp = sinf(psi), A = 2.0f * radius;
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i < 15; i++) {
    int c = intlim(i - 3, 0, 9);
    if (i <= 2 && ground_flag) OGL_setcolorRGBA(gr, gg, gb, 1.0f, 1);
    else OGL_setcolorRGBA(con.rgb_sky[c][0], con.rgb_sky[c][1], con.rgb_sky[c][2], 1.0f, 1);
    float e = elev[i] * 0.017453293f;
    float Y = radius * sinf(e), Z = -radius * cosf(e);
    glVertex3f(A * cp - Z * sp, Y, A * sp + Z * cp);
    glVertex3f(-A * cp - Z * sp, Y, -A * sp + Z * cp);
  }
  glEnd();
  glDepthFunc(GL_LEQUAL);

  // From here on the modelview is the whole camera transform.
  glTranslatef(-con.view_xyz[0], -con.view_xyz[1], -con.view_xyz[2]);

  glPushMatrix();
  glRotatef(flt[0].lat, 1, 0, 0);
  glRotatef(angle_a, 0, 0, 1);
  glRotatef(angle_b, 1, 0, 0);
  static const GLfloat up[4] = {0, 1, 0, 0};
  if (ambient) glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  if (diffuse) glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_POSITION, up);
  glPopMatrix();

  const GLfloat fog[4] = {con.rgb_sky[0][0] * rgb_gload, con.rgb_sky[0][1] * rgb_gload,
                          con.rgb_sky[0][2] * rgb_gload, 1.0f};
  glFogfv(GL_FOG_COLOR, fog);
  glFogf(GL_FOG_START, fog_start);
  glFogf(GL_FOG_END, fog_end);
}

// ===========================================================================
// Light points
// ===========================================================================

int texlites = 1;
float lite_rat_on = 1;

static struct {
  float size_prv;                               // point size of the open point batch
  float size_mult;                              // 0.02 / zoom for the batch
  float x_matrix, y_matrix, z_matrix;           // m, frame origin relative to the eye
  float the_matrix, psi_matrix, phi_matrix;     // degrees, the frame's attitude
  char matrix_is_tilted;                        // any of the three is not 0
} lite;

// Any seed, of either sign, picks an entry of the 1000 random ratios.
static inline float seed_ratio(int seed)
{
  int k = seed % 1000;
  if (k < 0) k += 1000;
  return rand_rat[k];
}

// The textured sprites of a batch: their corners, worked out here under
// the matrix the caller set, wait in one array and go to GL as one run of
// quads, not a matrix push and a begin-end pair each.
namespace {
struct lite_vertex {
  float s, t, r, g, b, a, x, y, z;
};
std::vector<lite_vertex> g_lites;
// The turn every sprite of the batch shares: the frame's attitude undone
// (when tilted), then faced to the view; rows of a 3 x 3 matrix, and the
// attitude's turn alone for the ground glow.
float g_lite_face[9], g_lite_tilt[9];
bool g_lite_turn_ready;
}  // namespace

// The matrix glRotatef(angle, ax, ay, az) multiplies by, unit axis.
static void rotation_of(float angle, float ax, float ay, float az, float* m)
{
  const float a = angle * 0.017453293f, c = cosf(a), s = sinf(a), k = 1 - c;
  m[0] = ax * ax * k + c, m[1] = ax * ay * k - az * s, m[2] = ax * az * k + ay * s;
  m[3] = ay * ax * k + az * s, m[4] = ay * ay * k + c, m[5] = ay * az * k - ax * s;
  m[6] = az * ax * k - ay * s, m[7] = az * ay * k + ax * s, m[8] = az * az * k + c;
}

static void mat3_mul(const float* a, const float* b, float* out)
{
  float m[9];
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) m[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
  memcpy(out, m, sizeof m);
}

static void lite_turn()
{
  if (g_lite_turn_ready) return;
  static const float unit[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float m[9];
  memcpy(g_lite_tilt, unit, sizeof unit);
  if (lite.matrix_is_tilted) {
    rotation_of(lite.phi_matrix, 0, 0, 1, m);
    mat3_mul(g_lite_tilt, m, g_lite_tilt);
    rotation_of(lite.the_matrix, -1, 0, 0, m);
    mat3_mul(g_lite_tilt, m, g_lite_tilt);
    rotation_of(lite.psi_matrix, 0, 1, 0, m);
    mat3_mul(g_lite_tilt, m, g_lite_tilt);
  }
  memcpy(g_lite_face, g_lite_tilt, sizeof m);
  rotation_of(-con.view_psi, 0, 1, 0, m);
  mat3_mul(g_lite_face, m, g_lite_face);
  rotation_of(-con.view_the, -1, 0, 0, m);
  mat3_mul(g_lite_face, m, g_lite_face);
  g_lite_turn_ready = true;
}

static void lites_flush()
{
  g_lites_pending = 0;
  if (g_lites.empty()) return;
  glBegin(GL_QUADS);
  for (const lite_vertex& v : g_lites) {
    glTexCoord2f(v.s, v.t);
    glColor4f(v.r, v.g, v.b, v.a);
    glVertex3f(v.x, v.y, v.z);
  }
  glEnd();
  g_lites.clear();
}

void util_point_lite_init(int force_textured)
{
  lites_flush();
  g_lite_turn_ready = false;
  texlites = (set.drawtexlites || force_textured) ? 1 : 0;
  if (texlites) {
    OGL_setstate(2, 1, 5, 7, 8, 10, 13);
    OGL_bindtex(141, 1);
  } else {
    OGL_setstate(2, 0, 5, 7, 8, 10, 13);
    glBegin(GL_POINTS);
  }
  lite.size_prv = -999;
  lite.size_mult = 0.02f / (con.zoom_act > 0 ? con.zoom_act : 1.0f);
}

void util_point_lite_setref(float x, float y, float z, float the, float psi, float phi)
{
  if (!texlites) return;
  lites_flush();
  g_lite_turn_ready = false;
  lite.x_matrix = x - con.view_xyz[0];
  lite.y_matrix = y - con.view_xyz[1];
  lite.z_matrix = z - con.view_xyz[2];
  lite.the_matrix = the;
  lite.psi_matrix = psi;
  lite.phi_matrix = phi;
  lite.matrix_is_tilted = (the != 0 || psi != 0 || phi != 0) ? 1 : 0;
}

void util_point_lite_draw(float x, float y, float z, float r, float g, float b, float alpha,
                          float size, int on_seed, int flicker_seed, int type)
{
  if (on_seed >= 0 && seed_ratio(on_seed) > lite_rat_on) return;
  alpha *= 0.35f + 0.65f * seed_ratio(flicker_seed);

  if (!texlites) {
    OGL_setcolorRGBA(r, g, b, alpha, 1);
    if (size != lite.size_prv) {
      lite.size_prv = size;
      glEnd();
      ogl_gl.PointSize(size);
      glBegin(GL_POINTS);
    }
    glVertex3f(x, y, z);
    return;
  }

  float dx = lite.x_matrix + x, dy = lite.y_matrix + y, dz = lite.z_matrix + z;
  float d2 = dx * dx + dy * dy + dz * dz;
  float q = lite.size_mult * powf(d2, 0.35f) * size;
  lite_turn();
  const float cr = r * rgb_gload, cg = g * rgb_gload, cb = b * rgb_gload;
  glColor4f(cr, cg, cb, alpha);   // the current colour is the last light's, as drawn one by one
  if (type == 11 && d2 < 150000.0f) {
    // The ground glow, drawn over whatever is under it, after the sprites
    // before it and before its own.
    lites_flush();
    glColor4f(cr, cg, cb, alpha);
    const float* m = g_lite_tilt;
    static const float corner[4][5] = {
        {0.5f, 0, -2, -1, 2}, {0.5f, 0.5f, -2, -1, -2}, {1, 0.5f, 2, -1, -2}, {1, 0, 2, -1, 2}};
    ogl_gl.Disable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    for (const auto& c : corner) {
      glTexCoord2f(c[0], c[1]);
      glVertex3f(x + m[0] * c[2] + m[1] * c[3] + m[2] * c[4], y + m[3] * c[2] + m[4] * c[3] + m[5] * c[4],
                 z + m[6] * c[2] + m[7] * c[3] + m[8] * c[4]);
    }
    glEnd();
    ogl_gl.Enable(GL_DEPTH_TEST);
  }
  // The sprite faces the view: its corners (-q, -q), (-q, q), (q, q),
  // (q, -q) across the turned x and y axes.
  const float* m = g_lite_face;
  const float ux = q * m[0], uy = q * m[3], uz = q * m[6];   // turned x axis
  const float vx = q * m[1], vy = q * m[4], vz = q * m[7];   // turned y axis
  const float s0 = (type == 10) ? 0.5f : 0.0f, t0 = s0;
  g_lites.push_back({s0, t0, cr, cg, cb, alpha, x - ux - vx, y - uy - vy, z - uz - vz});
  g_lites.push_back({s0, t0 + 0.5f, cr, cg, cb, alpha, x - ux + vx, y - uy + vy, z - uz + vz});
  g_lites.push_back({s0 + 0.5f, t0 + 0.5f, cr, cg, cb, alpha, x + ux + vx, y + uy + vy, z + uz + vz});
  g_lites.push_back({s0 + 0.5f, t0, cr, cg, cb, alpha, x + ux - vx, y + uy - vy, z + uz - vz});
  g_lites_pending = 1;
}

void util_point_lite_close()
{
  if (texlites) {
    lites_flush();
    return;
  }
  glEnd();
  ogl_gl.PointSize(1.0f);
}
