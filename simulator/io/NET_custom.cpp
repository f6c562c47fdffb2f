// NET_custom.cpp -- needles, patches and texts placed on the instrument
// panel by outside programs.
#include "NET_custom.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "P_UPDATE.h"

// The tables hold what is drawn; the _rcv records hold the latest frame until the handler copies
// it into an entry.
need_struct need[NET_NEEDLES], net_need_rcv;
text_struct text[NET_TEXTS], net_text_rcv;

static constexpr float kLifetime = 1.0f;   // s an item stays after its latest receipt
static constexpr float kSame = 0.5f;       // items closer than this in x and y are the same

// Source texel (u, v) of the 40 x 9 patch of each patch kind 8..26.
static const int kPatch[19][2] = {
    {175, 341}, {175, 331}, {216, 331}, {216, 341}, {257, 331},   //  8..12
    {257, 341}, {298, 331}, {298, 341}, {339, 311}, {339, 321},   // 13..17
    {339, 331}, {339, 341}, {339, 351}, {339, 361}, {339, 371},   // 18..22
    {380, 361}, {380, 371}, {0, 0}, {0, 0},                       // 23..26
};

// Zero in t or font marks an entry empty, so clearing the bytes is enough.
void net_custom_clear()
{
  memset(need, 0, sizeof need);
  memset(text, 0, sizeof text);
}

// Tested on each axis separately: 100.0 and 100.4 match, 100.0 and 100.5 do not.
static bool near(float ax, float ay, float bx, float by)
{
  return std::fabs(ax - bx) < kSame && std::fabs(ay - by) < kSame;
}

static bool live(float timeout) { return timeout > mnw.elapsed_time; }

// The caller keeps the flag, so each kind of item is reported once per run. Without a log the flag
// stays unset.
static void table_full(const char* what, int& said)
{
  if (said || !xer) return;
  said = 1;
  fprintf(xer, "Too many custom %s at once: the table is full of live ones, the new one is dropped.\n",
          what);
  fflush(xer);
}

// The index of the entry an item takes; a live match first, then any
// entry that is empty or has expired.
static int needle_entry(const need_struct& r)
{
  // The first free index is only remembered, because a match may still follow further on; -1 means
  // neither was found.
  int spare = -1;
  for (int i = 0; i < NET_NEEDLES; i++) {
    const need_struct& e = need[i];
    if (e.t > 0 && e.t == r.t && near(e.x, e.y, r.x, r.y)) return i;
    if (spare < 0 && (e.t <= 0 || !live(e.timeout))) spare = i;
  }
  return spare;
}

static int text_entry(const text_struct& r)
{
  int spare = -1;
  for (int i = 0; i < NET_TEXTS; i++) {
    const text_struct& e = text[i];
    // Position alone decides here, so a text in another font replaces the one at its place,
    // whereas needles must also agree in kind.
    if (e.font > 0 && near(e.x, e.y, r.x, r.y)) return i;
    if (spare < 0 && (e.font <= 0 || !live(e.timeout))) spare = i;
  }
  return spare;
}

static void draw_needles()
{
  for (const need_struct& e : need) {
    if (e.t <= 0 || !live(e.timeout)) continue;
    ins_size = e.s;
    if (e.t >= 1 && e.t <= 7) {
      plot_INS_needle(e.x, e.y, e.a, 74 + e.t);
    } else if (e.t >= 8 && e.t <= 26) {
      // Kind 8 starts at texel (175, 341), so u runs from 175/512 to 215/512 and v from 341/512 to
      // 350/512, one drawing unit per texel.
      const float u = (float)kPatch[e.t - 8][0], v = (float)kPatch[e.t - 8][1];
      const float k = 1.0f / 512;
      OGL_2dquad(near_tex(), 61, 1.0f, e.x, e.y, u * k, v * k, e.x, e.y + 9, u * k, (v + 9) * k,
                 e.x + 40, e.y + 9, (u + 40) * k, (v + 9) * k, e.x + 40, e.y, (u + 40) * k, v * k, 1,
                 6, 9);
    }
  }
  // The scale is shared state; left alone, the last item's value would carry over to whatever uses
  // it next.
  ins_size = 1;
}

static void draw_texts()
{
  for (const text_struct& e : text) {
    if (e.font <= 0 || !live(e.timeout)) continue;
    const int colour = (e.font >= 104 && e.font <= 115) ? 61 : 0;
    OGL_string(colour, e.x, e.y, e.text, 9999, e.font);
  }
}

void handle_NEED(int draw)
{
  static int said_full = 0;
  if (draw) {
    draw_needles();
    return;
  }
  const need_struct& r = net_need_rcv;
  // A NaN position would never match its earlier entry, so every repeat would take up another one.
  if (r.t <= 0 || !std::isfinite(r.x) || !std::isfinite(r.y)) return;
  const int i = needle_entry(r);
  if (i < 0) {
    table_full("needles", said_full);
    return;
  }
  need[i] = r;
  // Set after the copy, which brings in the sender's value: received at 10.0 s, the item expires
  // at 11.0 s unless sent again.
  need[i].timeout = mnw.elapsed_time + kLifetime;
}

void handle_TEXT(int draw)
{
  static int said_full = 0;
  if (draw) {
    draw_texts();
    return;
  }
  const text_struct& r = net_text_rcv;
  if (r.font <= 0 || !std::isfinite(r.x) || !std::isfinite(r.y)) return;
  const int i = text_entry(r);
  if (i < 0) {
    table_full("texts", said_full);
    return;
  }
  text[i] = r;
  // A sender may fill all 150 bytes, so the last is forced to 0 to end the string before it is
  // drawn.
  text[i].text[149] = 0;
  text[i].timeout = mnw.elapsed_time + kLifetime;
}
