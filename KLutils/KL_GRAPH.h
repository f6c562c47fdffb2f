// KL_GRAPH.h -- drawing state, colours and the 2-D primitives.
#pragma once

#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// Drawing state and colours
// ---------------------------------------------------------------------------

enum { COLOURS = 114 };
extern float col_rgb[COLOURS][3];         // the colour table, 0..1
extern unsigned char current_rgb[3];      // colour bytes for the software pixel buffer
extern int to_array;                      // 2-D lines and rectangles draw into scratch_array
extern float r_manual_lighting, g_manual_lighting, b_manual_lighting;  // manual lighting colour
extern float rgb_gload;                   // overall brightness

// Multitexture entry points, fetched at start-up; null when the driver lacks them.
typedef void (*ogl_multitexcoord2f_fn)(unsigned int unit, float s, float t);
typedef void (*ogl_multitexcoord2fv_fn)(unsigned int unit, const float* st);
typedef void (*ogl_activetexture_fn)(unsigned int unit);
extern ogl_multitexcoord2f_fn p_glMultiTexCoord2fARB;   // the system header owns the plain names
extern ogl_multitexcoord2fv_fn p_glMultiTexCoord2fvARB;
extern ogl_activetexture_fn p_glActiveTextureARB;

void OGL_assigncolor(int index, float r, float g, float b);
void OGL_fill_palette();                  // the start values of the colour table
void OGL_setcolorINDEX(int index, float alpha);
void OGL_viewport(int type, float left, float bottom, float right, float top, float x0, float y0,
                  float x1, float y1, float znear, float zfar, float divisor);
void OGL_sbuf();                          // ends a frame: white, then swap

// ---------------------------------------------------------------------------
// 2-D primitives
// ---------------------------------------------------------------------------

void OGL_2dquad(int tex, int colour, float alpha, float x1, float y1, float s1, float t1, float x2,
                float y2, float s2, float t2, float x3, float y3, float s3, float t3, float x4,
                float y4, float s4, float t4, int units, int alpha_test, int blend);
void OGL_plot_background();

// ---------------------------------------------------------------------------
// Bitmap font text
// ---------------------------------------------------------------------------

void OGL_string(int colour, float x, float y, const char* text, float width, int font);
