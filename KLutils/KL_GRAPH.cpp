// KL_GRAPH.cpp -- drawing state, colours and the 2-D primitives.
#include "KL_GRAPH.h"

#include <GL/gl.h>

#include "INLINE.h"
#include "platform.h"

// Turns colour indexes into the current drawing colour and sets up the projection for a frame's
// drawing. OGL_fill_palette loads col_rgb, which OGL_setcolorINDEX then reads, so the palette has
// to be filled before the first draw or every index comes out black. A colour goes either to GL,
// scaled by the lighting globals, or as plain bytes to current_rgb when to_array is set. OGL_sbuf
// closes the frame.
float col_rgb[COLOURS][3];
unsigned char current_rgb[3];
int to_array;
// Multipliers of 1 leave the table's colours as they are; they scale only what goes to GL, never
// col_rgb itself.
float r_manual_lighting = 1, g_manual_lighting = 1, b_manual_lighting = 1;
float rgb_gload = 1;
ogl_multitexcoord2f_fn p_glMultiTexCoord2fARB;
ogl_multitexcoord2fv_fn p_glMultiTexCoord2fvARB;
ogl_activetexture_fn p_glActiveTextureARB;

// ===========================================================================
// Colours
// ===========================================================================

void OGL_assigncolor(int index, float r, float g, float b)
{
  // An index outside the table is dropped silently; components are stored without clamping.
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

// A later call restores the listed entries only: a colour assigned to an unlisted index, such as
// 93 or 112, survives it.
void OGL_fill_palette()
{
  for (const auto& p : palette) OGL_assigncolor(p.index, p.r, p.g, p.b);
}

void OGL_setcolorINDEX(int index, float alpha)
{
  // A bad index draws in entry 61, which the palette makes white.
  if (index < 0 || index >= COLOURS) index = 61;
  float r = col_rgb[index][0], g = col_rgb[index][1], b = col_rgb[index][2];
  if (to_array) {
    // The bytes skip lighting, brightness and alpha. Rounding takes 0.5 to 127.5 and so to 128;
    // components must lie in 0..1 to fit a byte.
    current_rgb[0] = (unsigned char)intround(r * 255.0f);
    current_rgb[1] = (unsigned char)intround(g * 255.0f);
    current_rgb[2] = (unsigned char)intround(b * 255.0f);
    return;
  }
  // Entries from 49 up ignore manual lighting. With g_manual_lighting 0.5 and rgb_gload 0.8, entry
  // 6 (green 1) gives 0.4, while entry 50 (green 0.9) gives 0.72.
  if (index < 49) {
    r *= r_manual_lighting;
    g *= g_manual_lighting;
    b *= b_manual_lighting;
  }
  r *= rgb_gload;
  g *= rgb_gload;
  b *= rgb_gload;
  // glColor3f sets alpha to 1, so anything above 0.99 is drawn fully opaque.
  if (alpha > 0.99f) glColor3f(r, g, b);
  else glColor4f(r, g, b, alpha);
}

// ===========================================================================
// Projection and frame end
// ===========================================================================

void OGL_viewport(int type, float left, float bottom, float right, float top, float x0, float y0,
                  float x1, float y1, float znear, float zfar, float divisor)
{
  // The divisor magnifies: 2 halves the visible span. Zero counts as 1 to avoid dividing by it.
  if (divisor == 0) divisor = 1;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (type == 2) {
    // The edges passed in are offsets from the 1024 x 768 layout. With left and right 0 and xoff
    // 100, the view spans -100 to 1124. The caller's rectangle is replaced by the whole window.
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
    // Edges are slopes at unit distance, hence the factor znear. The vertical ones also take H / W
    // to keep proportions: a 1024 x 768 rectangle turns a top of 1 into 0.75.
    glFrustum(left * znear / divisor, right * znear / divisor, bottom * znear * aspect / divisor,
              top * znear * aspect / divisor, znear, zfar);
  }
  glViewport((int)x0, (int)y0, (int)(x1 - x0), (int)(y1 - y0));
  // Leaves the modelview matrix selected and cleared, so camera transforms must come after this
  // call.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void OGL_sbuf()
{
  OGL_setcolorINDEX(61, 1.0f);
  plat_swap_buffers();
}

// ===========================================================================
// Not drawn yet: the textured primitives and fonts come with the texture and
// font modules; until then these draw nothing.
// ===========================================================================

void OGL_2dquad(int, int, float, float, float, float, float, float, float, float, float, float,
                float, float, float, float, float, float, float, int, int, int)
{
}

void OGL_plot_background() {}

void OGL_string(int, float, float, const char*, float, int) {}
