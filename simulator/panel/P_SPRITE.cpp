// P_SPRITE.cpp -- the panel's moving parts cut from the sprite sheets: needles
// and the handle sprite of the current instrument.
#include "P_SPRITE.h"

#include <cmath>

#include "INLINE.h"
#include "KL_GRAPH.h"
#include "P_SPRITE_table.h"
#include "P_UPDATE.h"

// Texel to texture coordinate, held on the sheet so no neighbour bleeds in.
static float tc(float texels) { return fltlim(texels, 0, (float)SPRITE_SHEET) / (float)SPRITE_SHEET; }

void plot_INS_needle(float x, float y, float angle, int kind)
{
  if (kind < NEEDLE_KIND_LO || kind > NEEDLE_KIND_HI) return;
  const needle_sprite& n = kNeedles[kind - NEEDLE_KIND_LO];
  const float w = (float)(n.s2 - n.s1) / 2 * ins_size;
  const float h = (float)(n.t2 - n.t1) * ins_size;
  const float px = x * ins_size, py = y * ins_size;
  const float a = angle * (float)M_PI / 180, c = cosf(a), s = sinf(a);
  // Clockwise turn of a corner given about the pivot.
  auto X = [&](float cx, float cy) { return px + cx * c + cy * s; };
  auto Y = [&](float cx, float cy) { return py - cx * s + cy * c; };
  const float lo = -n.pivot * h, hi = (1 - n.pivot) * h;
  const float s1 = tc((float)n.s1), s2 = tc((float)n.s2), t1 = tc((float)n.t1), t2 = tc((float)n.t2);
  OGL_2dquad(lin_tex(), n.colour, 1, X(-w, lo), Y(-w, lo), s1, t1, X(-w, hi), Y(-w, hi), s1, t2,
             X(w, hi), Y(w, hi), s2, t2, X(w, lo), Y(w, lo), s2, t1, 1, ATEST_ON, BLEND_OFF);
}

void plot_INS_handle(float x, float y, int frame)
{
  const handle_sprite h = handle_sprite_of(ins_type, frame);
  if (h.hw <= 0 || h.hh <= 0) return;
  const float k = h.unscaled ? 1 : ins_size;
  y += h.dy;
  const float s1 = tc(h.sc - h.hw), s2 = tc(h.sc + h.hw), t1 = tc(h.tc - h.hh), t2 = tc(h.tc + h.hh);
  OGL_2dquad(h.linear ? lin_tex() : near_tex(), h.colour, 1, x - h.hw * k, y - h.hh * k, s1, t1,
             x - h.hw * k, y + h.hh * k, s1, t2, x + h.hw * k, y + h.hh * k, s2, t2, x + h.hw * k,
             y - h.hh * k, s2, t1, 1, ATEST_ON, BLEND_OFF);
}
