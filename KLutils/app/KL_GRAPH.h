// KL_GRAPH.h -- drawing state and colours, the 2-D primitives, the bitmap
// fonts, the 3-D building blocks and the light points.
//
// Everything here runs on the one program thread with the GL context
// current.  Coordinates of the 2-D routines are program units (a 1024 x 768
// area, y up) relative to the current screen frame (mnw.win_x, mnw.win_y).
#pragma once

#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// GL entry points that change state
//
// The state cache and the texture binder reach these GL calls through this
// table, so a test can put recorders in place of them and see exactly what
// is switched.  OGL_gl_reset puts the driver's entry points back.
// ---------------------------------------------------------------------------

struct ogl_gl_struct {
  void (*Enable)(unsigned int cap);
  void (*Disable)(unsigned int cap);
  unsigned char (*IsEnabled)(unsigned int cap);
  void (*DepthMask)(unsigned char on);
  void (*BindTexture)(unsigned int target, unsigned int name);
  void (*ActiveTexture)(unsigned int unit);    // GL_TEXTURE0_ARB + n; nothing without multitexture
  void (*PointSize)(float size);
};
extern ogl_gl_struct ogl_gl;
void OGL_gl_reset();

// ---------------------------------------------------------------------------
// Drawing state and colours
// ---------------------------------------------------------------------------

enum { COLOURS = 114 };
extern float col_rgb[COLOURS][3];         // the colour table, 0..1
extern unsigned char current_rgb[3];      // colour bytes for the software pixel buffer
extern int to_array;                      // 2-D lines and rectangles draw into scratch_array
extern float r_manual_lighting, g_manual_lighting, b_manual_lighting;  // manual lighting colour
extern float rgb_gload;                   // overall brightness, 0..1
extern int num_texes;                     // texture units enabled, 0..4
extern int o_tex[5];                      // texture last bound on units 1..4; -1 none yet
extern float poly_offset_1, poly_offset_2;  // polygon-offset factor and units per step
extern float col_r[7], col_g[7], col_b[7];  // the seven points of the spectrum
extern int gPluginBinding;                // a plugin binds its own texture: no checks

// Multitexture entry points, fetched at start-up; null when the driver lacks them.
typedef void (*ogl_multitexcoord2f_fn)(unsigned int unit, float s, float t);
typedef void (*ogl_multitexcoord2fv_fn)(unsigned int unit, const float* st);
typedef void (*ogl_activetexture_fn)(unsigned int unit);
extern ogl_multitexcoord2f_fn p_glMultiTexCoord2fARB;   // the system header owns the plain names
extern ogl_multitexcoord2fv_fn p_glMultiTexCoord2fvARB;
extern ogl_activetexture_fn p_glActiveTextureARB;
extern ogl_activetexture_fn p_glClientActiveTextureARB;   // the unit vertex-array coordinates go to

// Codes of OGL_setstate, in argument order; any code other than "on" is off.
enum {
  FOG_ON = 2, FOG_OFF = 3,
  LIGHT_ON = 4, LIGHT_OFF = 5,
  ATEST_ON = 6, ATEST_OFF = 7,
  BLEND_ON = 8, BLEND_OFF = 9,
  DTEST_ON = 10, DTEST_OFF = 11,
  DWRITE_ON = 12, DWRITE_OFF = 13,
};

void OGL_setstate(int fog, int units, int lighting, int alpha_test, int blend, int depth_test,
                  int depth_write);
void OGL_bindtex(int index, int unit);    // unit 1..4
// Binds slot on unit when a texture was loaded into it and says so; a
// texture not loaded yet (world textures the program has not read) is
// drawn without one rather than stopping the program.
bool bind_if_loaded(int slot, int unit);
int near_tex();                           // 302, or the lit 303
int lin_tex();                            // 304, or the lit 305
void OGL_viewport(int type, float left, float bottom, float right, float top, float x0, float y0,
                  float x1, float y1, float znear, float zfar, float divisor);
void OGL_scissors(float x, float y, float w, float h);
void OGL_scissors_end();
// Clips as OGL_scissors does, ended by OGL_clip_box_end.  Inside an open
// quad-run scope, under a plain 2-D projection whose units are pixels, the
// text kept inside is cut to the box by the processor instead, so it can
// join the runs drawn before and after the box; any other drawing inside
// turns the box into the GL scissor first.  The transformation must stay
// as it was at the box's start.
void OGL_clip_box(float x, float y, float w, float h);
void OGL_clip_box_end();
void OGL_poly_offset(int steps);
void OGL_setspec(float strength);
void OGL_sbuf();                          // ends a frame: white, then swap
// Ends a frame as OGL_sbuf does, but presents it by a copy that leaves the
// back buffer holding the frame: 1; where the window cannot, it swaps: 0.
int OGL_sbuf_keep();
// Grows at every drawing set-up (state, viewport, scissor) and every present:
// equal values mean nothing was drawn or presented in between.
unsigned OGL_draw_events();
// The window pixels that the program-unit box x0..x1, y0..y1 covers under
// the current matrices and viewport, rounded outwards with a pixel to
// spare: x, y, width, height.
void OGL_window_box(float x0, float y0, float x1, float y1, int box[4]);

void OGL_assigncolor(int index, float r, float g, float b);
void OGL_fill_palette();                  // the start values of the colour table
void OGL_setcolorINDEX(int index, float alpha);
void OGL_setcolorRGBA(float r, float g, float b, float alpha, int no_lighting);
void OGL_spectrum_rgb(float value);       // 0 black .. 1 violet
void OGL_spectrum_of(float value, float* r, float* g, float* b);   // the colour it sets

// ---------------------------------------------------------------------------
// 2-D primitives (program units relative to the screen frame)
// ---------------------------------------------------------------------------

void OGL_line(int colour, float alpha, float x1, float y1, float x2, float y2);
void OGL_fillrect(int colour, float alpha, float x, float y, float w, float h);
void OGL_framerect(int colour, float alpha, float x, float y, float w, float h);
void OGL_framecircle(int colour, float cx, float cy, float r);
void OGL_grayrect(float x1, float y1, float x2, float y2, float alpha);
void OGL_2dquad(int tex, int colour, float alpha, float x1, float y1, float s1, float t1, float x2,
                float y2, float s2, float t2, float x3, float y3, float s3, float t3, float x4,
                float y4, float s4, float t4, int units, int alpha_test, int blend);
// A scope in which OGL_2dquad, OGL_string and OGL_number keep their quads
// and draw them at its end as one run per texture and state; the picture is
// the one drawing them in order gives (a quad moves ahead of others only
// where it overlaps none of them).  Any other drawing call inside draws
// what is kept first.  Scopes nest; the outermost end draws.
void OGL_quad_runs_begin();
void OGL_quad_runs_end();
struct OGL_quad_runs {
  OGL_quad_runs() { OGL_quad_runs_begin(); }
  ~OGL_quad_runs() { OGL_quad_runs_end(); }
  OGL_quad_runs(const OGL_quad_runs&) = delete;
  OGL_quad_runs& operator=(const OGL_quad_runs&) = delete;
};
// A quad-run scope in which OGL_line, OGL_fillrect and OGL_framerect also
// keep what they draw, as untextured runs under the same rule.  For drawing
// whose lines are one pixel wide.
void OGL_shape_runs_begin();
void OGL_shape_runs_end();
struct OGL_shape_runs {
  OGL_shape_runs() { OGL_shape_runs_begin(); }
  ~OGL_shape_runs() { OGL_shape_runs_end(); }
  OGL_shape_runs(const OGL_shape_runs&) = delete;
  OGL_shape_runs& operator=(const OGL_shape_runs&) = delete;
};
void OGL_multi_st(float s, float t);
void OGL_multi_stv(const float* st);
void OGL_plot_background();
// Tells the background drawing which texels of tile 0..11 (256 x 256 RGBA,
// row 0 at the tile's foot) the alpha test lets through, so that it leaves
// out the parts where every texel is clear; null: draw the whole tile.
void OGL_background_coverage(int tile, const unsigned char* rgba);
// Everything besides its texels that decides what OGL_plot_background draws
// where (program place, colour, matrices, target, the tiles' load counts);
// fills at most n values and returns how many.
int OGL_background_key(float* key, int n);

// ---------------------------------------------------------------------------
// Bitmap font text and numbers (fonts 100..119)
// ---------------------------------------------------------------------------

enum { FONT_LO = 100, FONT_HI = 119 };

void OGL_char(float x, float y, int c, int font);   // inside a quad batch
void OGL_string(int colour, float x, float y, const char* text, float width, int font);
// The program-unit box x0, y0, x1, y1 that the glyphs OGL_string would draw
// for these arguments cover; false (and an empty box) when it draws none.
bool OGL_string_box(float x, float y, const char* text, float width, int font, float box[4]);
void OGL_number(int colour, float x, float y, float value, int digits, int decimals,
                int show_sign, int font);
void gray_string(int colour, float x, float y, const char* text);
// Text trace, for tests and diagnostics: when set, called after every string
// (number 0) and number (number 1, text null) drawn with the box its inked
// glyphs cover -- each glyph cell without its blank last column and top
// row, blanks not counted -- in the caller's units (x, y as passed, before
// the screen offset), from the lower-left corner x0, y0 up to (not
// including) the upper-right x1, y1.  Not called
// for a text that inks nothing.  Null in normal runs.
extern void (*OGL_text_trace)(const char* text, int font, int number, const float box[4]);

// ---------------------------------------------------------------------------
// 3-D primitives, trees and the sky dome
// ---------------------------------------------------------------------------

// View angles the scene applies before the cockpit rotation, degrees;
// written by the scene's view set-up.
extern float view_the_pre_cockpit_rot, view_psi_pre_cockpit_rot, view_phi_pre_cockpit_rot;

void OGL_3dline(float x1, float y1, float z1, float x2, float y2, float z2);
void OGL_3dquad(const float* p1, const float* p2, const float* p3, const float* p4);
void OGL_3dquad_st(const float* p1, const float* p2, const float* p3, const float* p4, float s1,
                   float t1, float s2, float t2);
void OGL_3dquad_range(const float* p1, const float* p2, const float* p3, const float* p4,
                      float x0, float z0, float dx, float dz, float s0, float t0, float s1,
                      float t1);
void OGL_tree(float x, float y, float z, int type);
void OGL_dome(float radius, int ground_flag, float gr, float gg, float gb, const float* ambient,
              const float* diffuse, float angle_a, float angle_b, float fog_start,
              float fog_end);
// Whether OGL_dome of this radius, drawn next with the current projection,
// model-view and viewport, is sure to write every pixel of the window,
// colour and depth: the eye's frustum lies within the dome's strip and its
// hits within the near and far planes, and no scissor, stencil, mask,
// clip plane or face culling keeps a fragment out.  False when in doubt.
bool OGL_dome_fills_window(float radius);

// ---------------------------------------------------------------------------
// Light points
// ---------------------------------------------------------------------------

extern int texlites;                      // the current batch draws textured sprites
extern float lite_rat_on;                 // share of lights that are on, 0..1; set by the scene

void util_point_lite_init(int force_textured);
void util_point_lite_setref(float x, float y, float z, float the, float psi, float phi);
void util_point_lite_draw(float x, float y, float z, float r, float g, float b, float alpha,
                          float size, int on_seed, int flicker_seed, int type);
void util_point_lite_close();
