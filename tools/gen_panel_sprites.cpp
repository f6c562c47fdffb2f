// gen_panel_sprites.cpp -- paints the panel's moving parts at the
// rectangles of P_SPRITE_table.h, which the panel itself draws with, and
// checks that no two rectangles claim the same texels unless the tables
// mean them to.
#include "gen_panel_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>

#include "P_SPRITE_table.h"

namespace gen {
namespace {

const float kPi = 3.14159265f;
const RGB WHITE = {255, 255, 255};
const RGB LIGHT = {205, 208, 212};
const RGB GREY = {140, 144, 150};
const RGB DARK = {46, 48, 52};
const RGB INK = {18, 18, 20};   // "black" that is not the colour key

// Painting clipped to one rectangle, so a shape never spills into a
// neighbour's texels.
struct pen {
  Image& im;
  int x0, y0, x1, y1;
  void put(int x, int y, RGB c) const
  {
    if (x >= x0 && x < x1 && y >= y0 && y < y1) im.put(x, y, c);
  }
  void fill(float ax, float ay, float bx, float by, RGB c) const
  {
    for (int y = (int)floorf(ay); y < (int)ceilf(by); y++)
      for (int x = (int)floorf(ax); x < (int)ceilf(bx); x++) put(x, y, c);
  }
  void disc(float cx, float cy, float r, RGB fill, RGB rim, float rim_w = 1.2f) const
  {
    for (int y = (int)(cy - r - 1); y <= (int)(cy + r + 1); y++)
      for (int x = (int)(cx - r - 1); x <= (int)(cx + r + 1); x++) {
        const float d = hypotf(x + 0.5f - cx, y + 0.5f - cy);
        if (d <= r) put(x, y, d > r - rim_w ? rim : fill);
      }
  }
  void line(float ax, float ay, float bx, float by, float w, RGB c) const
  {
    const int xa = (int)floorf(std::min(ax, bx) - w), xb = (int)ceilf(std::max(ax, bx) + w);
    const int ya = (int)floorf(std::min(ay, by) - w), yb = (int)ceilf(std::max(ay, by) + w);
    const float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    for (int y = ya; y <= yb; y++)
      for (int x = xa; x <= xb; x++) {
        const float px = x + 0.5f - ax, py = y + 0.5f - ay;
        const float t = len2 > 0 ? std::max(0.f, std::min(1.f, (px * dx + py * dy) / len2)) : 0;
        if (hypotf(px - t * dx, py - t * dy) <= w / 2) put(x, y, c);
      }
  }
  void tri(float ax, float ay, float bx, float by, float cx, float cy, RGB c) const
  {
    auto side = [](float px, float py, float qx, float qy, float x, float y) {
      return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    for (int y = (int)floorf(std::min({ay, by, cy})); y <= (int)ceilf(std::max({ay, by, cy})); y++)
      for (int x = (int)floorf(std::min({ax, bx, cx})); x <= (int)ceilf(std::max({ax, bx, cx})); x++) {
        const float px = x + 0.5f, py = y + 0.5f;
        const float a = side(ax, ay, bx, by, px, py), b = side(bx, by, cx, cy, px, py),
                    d = side(cx, cy, ax, ay, px, py);
        if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0)) put(x, y, c);
      }
  }
  // A plate with a one-texel rim.
  void plate(RGB fill_c, RGB rim) const
  {
    fill((float)x0, (float)y0, (float)x1, (float)y1, rim);
    if (x1 - x0 > 2 && y1 - y0 > 2) fill((float)x0 + 1, (float)y0 + 1, (float)x1 - 1, (float)y1 - 1, fill_c);
  }
  float cx() const { return (x0 + x1) / 2.0f; }
  float cy() const { return (y0 + y1) / 2.0f; }
  float w() const { return (float)(x1 - x0); }
  float h() const { return (float)(y1 - y0); }
};

// The frames each handle code shows; codes not listed show frame 0 only.
int handle_frames(int code)
{
  switch (code) {
    case 5: case 6: case 37: case 403: case 24: case 25: case 26: case 27: case 28: return 3;
    case 415: case 416: case 422: case 22: case 23: case 58: case 59: case 66: case 72:
    case 68: case 70: case 176: case 177: case 184: case 369: case 370: return 2;
    case 38: case 393: case 394: case 395: case 398: return 5;
    case 396: case 34: case 35: case 131: case 132: return 5;
    case 154: case 155: case 156: return 6;
    case 213: case 214: case 437: case 423: case 424: case 425: case 426: case 427: case 428: return 3;
    case 429: case 430: case 431: case 432: case 433: case 438: case 439: return 5;
    case 211: case 212: return 8;
    case 231: return 16;   // 0..5 plain, 10..15 lit
    case 232: case 233: case 234: return 4;
    case 235: case 236: case 237: case 238: return 5;
    case 191: return 2;
    default: break;
  }
  if ((code >= 242 && code <= 281) || (code >= 399 && code <= 402) || (code >= 441 && code <= 444)) return 2;
  return 1;
}

bool frame_used(int code, int f) { return code != 231 || f < 6 || f >= 10; }

std::string num(int v) { return std::to_string(v); }

sheet_rect rect_of(int sheet, float s0, float t0, float s1, float t1, const std::string& what, int panel_lit)
{
  sheet_rect r;
  r.sheet = sheet;
  r.s0 = std::max(0, (int)floorf(s0));
  r.t0 = std::max(0, (int)floorf(t0));
  r.s1 = std::min((int)SPRITE_SHEET, (int)ceilf(s1));
  r.t1 = std::min((int)SPRITE_SHEET, (int)ceilf(t1));
  r.what = what;
  r.lit_by_panel = panel_lit;
  return r;
}

// The glyph blocks the font table places on the panel sheets (rows of 21
// cells of 6 x 11, font 119 of 12 x 22).
const struct {
  int sheet, s0, t0, s1, t1;
  const char* what;
} kFontBlocks[] = {
    {SHEET_NEAREST, 1, 450, 127, 505, "font 107"},      {SHEET_NEAREST, 1, 387, 127, 442, "font 108"},
    {SHEET_NEAREST, 1, 324, 127, 379, "font 109"},      {SHEET_NEAREST, 1, 261, 127, 316, "font 112"},
    {SHEET_NEAREST, 1, 178, 91, 189, "font 110"},       {SHEET_NEAREST, 1, 158, 91, 169, "font 111"},
    {SHEET_NEAREST, 1, 138, 85, 149, "font 116"},       {SHEET_NEAREST, 0, 0, 252, 88, "font 119"},
    {SHEET_NEAREST, 0, 88, 120, 110, "font 119 last row"}, {SHEET_LINEAR, 25, 148, 92, 159, "font 117"},
    {SHEET_LINEAR, 25, 130, 92, 141, "font 118"},
};

// Overlaps the tables have by design, by the start of each side's name: the
// big glyph block under the first sprite rows, the strip of switch and
// selector pictures whose 22-texel cells step by 21, and needle rectangles
// that the needle table itself lays over each other.
const struct {
  const char *a, *b;
} kShared[] = {
    {"font 119", "handle "},      // font 119 covers the first button rows
    {"strip ", "strip "},         // neighbouring cells of the switch strip share a column
    {"needle 78", "needle 79"},   // two needle kinds drawn from nearly the same texels
    {"handle 272/", "handle 437/"},   // the autopilot's light row and the lower warning light
    {"traffic symbol", "font 108"},   // the diamond is the map font's "o"
};

bool starts(const std::string& s, const char* p) { return s.compare(0, strlen(p), p) == 0; }

// The table row a handle code belongs to: the frames of one code, and the
// buttons and lights of the autopilot, are cut from one picture whose
// cells the table lets overlap.
std::string handle_family(const std::string& what)
{
  if (!starts(what, "handle ")) return what;
  const int code = atoi(what.c_str() + 7);
  if ((code >= 242 && code <= 281) || (code >= 399 && code <= 402) || (code >= 441 && code <= 444))
    return "autopilot";
  if (code == 176 || code == 177) return "EFIS sources";
  return "handle " + num(code);
}

bool shared(const sheet_rect& x, const sheet_rect& y)
{
  if (starts(x.what, "handle ") && handle_family(x.what) == handle_family(y.what)) return true;
  for (const auto& k : kShared)
    if ((starts(x.what, k.a) && starts(y.what, k.b)) || (starts(x.what, k.b) && starts(y.what, k.a)))
      return true;
  return false;
}

// Mono glyph drawing on a keyed sheet, centred on (cx, base).
void mono_text(Image& im, Font& f, const std::string& text, float cx, int base, RGB ink)
{
  int w = 0;
  Glyph g;
  for (char ch : text)
    if (f.render((unsigned char)ch, true, g)) w += g.advance;
  int x = (int)lroundf(cx - w / 2.0f);
  for (char ch : text) {
    if (!f.render((unsigned char)ch, true, g)) continue;
    draw_glyph(im, g, x, base, ink, 0, 0, im.w, im.h, false);
    x += g.advance;
  }
}

// ---------------------------------------------------------------------------
// Needles
// ---------------------------------------------------------------------------

// A plain pointer: tapered towards the tip (the t2 end), a counterweight
// tail below the pivot and a hub on it.
void plain_needle(const pen& p, const needle_sprite& n)
{
  const float len = p.h(), piv = p.y0 + n.pivot * len, half = p.w() / 2;
  for (int y = p.y0; y < p.y1; y++) {
    const float yy = y + 0.5f;
    float hw;
    if (yy >= piv) {
      const float u = len > 0 ? (yy - piv) / std::max(1.f, p.y1 - piv) : 0;
      hw = std::max(0.8f, std::min(2.5f, half * 0.55f) * (1 - 0.6f * u));
    } else {
      hw = std::min(half * 0.75f, 2.f);   // a slim counterweight tail
    }
    p.fill(p.cx() - hw, (float)y, p.cx() + hw, (float)y + 1, WHITE);
  }
  if (n.pivot > 0 && n.pivot < 1) p.disc(p.cx(), piv, std::min(half, 3.5f), WHITE, LIGHT);
}

// A bug or index mark of a square cell: a notched triangle pointing to t2.
void bug_needle(const pen& p)
{
  p.tri((float)p.x0, (float)p.y0, (float)p.x1, (float)p.y0, p.cx(), (float)p.y1, WHITE);
  p.fill(p.cx() - 1, (float)p.y0, p.cx() + 1, p.y0 + p.h() * 0.4f, LIGHT);
}

// The course arrow of the HSI: a head at t2, a tail at t1 and a gap in the
// middle where the deviation bar swings.
void course_arrow(const pen& p)
{
  const float cx = p.cx(), h = p.h();
  p.fill(cx - 1.5f, (float)p.y0 + 1, cx + 1.5f, p.y0 + 0.3f * h, WHITE);
  p.fill(cx - 1.5f, p.y0 + 0.7f * h, cx + 1.5f, p.y1 - 12.f, WHITE);
  p.tri(cx - 8, p.y1 - 13.f, cx + 8, p.y1 - 13.f, cx, (float)p.y1 - 0.5f, WHITE);
  p.fill(cx - 5, (float)p.y0 + 1, cx + 5, (float)p.y0 + 3, WHITE);
}

// The map's own aircraft: fuselage, wings and tail, nose to t2.
void aircraft_symbol(const pen& p)
{
  const float cx = p.cx(), h = p.h(), w = p.w();
  p.fill(cx - 1, p.y0 + 0.05f * h, cx + 1, p.y1 - 0.02f * h, WHITE);
  p.line(p.x0 + 0.5f, p.y0 + 0.45f * h, cx, p.y0 + 0.62f * h, 2, WHITE);
  p.line(p.x1 - 0.5f, p.y0 + 0.45f * h, cx, p.y0 + 0.62f * h, 2, WHITE);
  p.line(cx - 0.3f * w, p.y0 + 0.08f * h, cx + 0.3f * w, p.y0 + 0.08f * h, 1.6f, WHITE);
}

// The destination runway: an outlined strip with a centre line.
void runway_symbol(const pen& p)
{
  const float cx = p.cx();
  p.fill(cx - 3, (float)p.y0 + 1, cx + 3, (float)p.y1 - 1, WHITE);
  p.fill(cx - 2, (float)p.y0 + 2, cx + 2, (float)p.y1 - 2, INK);
  for (int y = p.y0 + 3; y < p.y1 - 3; y += 3) p.fill(cx - 0.5f, (float)y, cx + 0.5f, (float)y + 2, WHITE);
}

// The wind arrow: a shaft with a head at t2.
void wind_arrow(const pen& p)
{
  const float cx = p.cx();
  p.fill(cx - 1, (float)p.y0 + 1, cx + 1, p.y1 - 5.f, WHITE);
  p.tri(cx - 4, p.y1 - 6.f, cx + 4, p.y1 - 6.f, cx, (float)p.y1 - 0.5f, WHITE);
}

// Bearing pointers: the head (pivot 1, arrow tip at the pivot end t2) and
// the tail (pivot 0, feathers at t1); the second pointer is doubled.
void bearing_pointer(const pen& p, bool head, bool doubled)
{
  const float cx = p.cx();
  auto shaft = [&](float y0, float y1) {
    if (doubled) {
      p.fill(cx - 3, y0, cx - 1.5f, y1, WHITE);
      p.fill(cx + 1.5f, y0, cx + 3, y1, WHITE);
    } else {
      p.fill(cx - 1, y0, cx + 1, y1, WHITE);
    }
  };
  if (head) {
    shaft((float)p.y0, p.y1 - 9.f);
    p.tri(cx - 6, p.y1 - 10.f, cx + 6, p.y1 - 10.f, cx, (float)p.y1 - 0.5f, WHITE);
    if (doubled) p.tri(cx - 3, p.y1 - 10.f, cx + 3, p.y1 - 10.f, cx, p.y1 - 5.f, INK);
  } else {
    shaft((float)p.y0 + 4, (float)p.y1);
    p.line(cx - 5, (float)p.y0 + 0.5f, cx, p.y0 + 5.f, 1.5f, WHITE);
    p.line(cx + 5, (float)p.y0 + 0.5f, cx, p.y0 + 5.f, 1.5f, WHITE);
  }
}

void paint_needle(Image& linear, int kind)
{
  const needle_sprite& n = kNeedles[kind - NEEDLE_KIND_LO];
  const pen p{linear, n.s1, n.t1, std::min(n.s2, (int)SPRITE_SHEET), n.t2};
  if (kind == 59 || kind == 60) aircraft_symbol(p);
  else if (kind == 61) wind_arrow(p);
  else if (kind == 62) runway_symbol(p);
  else if (kind == 44 || kind == 45) course_arrow(p);
  else if (kind >= 82 && kind <= 89) bearing_pointer(p, n.pivot == 1, kind == 84 || kind == 85 || kind == 88 || kind == 89);
  else if (p.h() <= 20 && p.w() >= 10) bug_needle(p);
  else plain_needle(p, n);
}

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------

// A knob of the switch strip with its lever turned by the cell's place in
// the strip: leftmost pointing left, each next cell 45 degrees further.
void strip_knob(const pen& p, int cell)
{
  const float cx = p.cx(), cy = p.cy(), r = std::min(p.w(), p.h()) / 2 - 0.5f;
  p.disc(cx, cy, r, GREY, DARK);
  const float a = (-90 + 45 * (float)cell) * kPi / 180;
  p.line(cx, cy, cx + (r - 1) * sinf(a), cy + (r - 1) * cosf(a), 3.5f, WHITE);
  p.disc(cx, cy, 2.2f, LIGHT, LIGHT);
}

void round_button(const pen& p)
{
  const float r = std::min(p.w(), p.h()) / 2 - 0.5f;
  p.disc(p.cx(), p.cy(), r, GREY, DARK, 2);
  p.disc(p.cx(), p.cy(), r * 0.6f, LIGHT, GREY);
  p.line(p.cx(), p.cy(), p.cx(), p.cy() + r - 2, 2, WHITE);
}

void lever_knob(const pen& p)
{
  p.plate(LIGHT, DARK);
  for (int y = p.y0 + 3; y < p.y1 - 2; y += 3) p.fill((float)p.x0 + 2, (float)y, (float)p.x1 - 2, (float)y + 1, GREY);
}

void paint_handle(Image& im, const handle_sprite& h, int code, int frame, Font& small)
{
  const int x0 = (int)floorf(h.sc - h.hw), x1 = (int)ceilf(h.sc + h.hw);
  const int y0 = (int)floorf(h.tc - h.hh), y1 = (int)ceilf(h.tc + h.hh);
  const pen p{im, std::max(0, x0), std::max(0, y0), std::min((int)SPRITE_SHEET, x1), std::min((int)SPRITE_SHEET, y1)};
  (void)frame;
  if (h.tc == 318 && h.hw == 11) {   // the switch and selector strip
    strip_knob(p, (int)lroundf((h.sc - 200) / 21));
    return;
  }
  if (code >= 91 && code <= 105) {   // slip ball
    p.disc(p.cx(), p.cy(), h.hw - 0.5f, DARK, INK);
    p.disc(p.cx() - 2, p.cy() + 2, 1.5f, GREY, GREY);
    return;
  }
  if (h.linear && code >= 47 && code <= 64) {
    lever_knob(p);
    return;
  }
  if (code >= 65 && code <= 73 && h.linear) {   // trim position marks
    p.tri((float)p.x0, (float)p.y0, (float)p.x1, (float)p.y0, p.cx(), (float)p.y1, WHITE);
    return;
  }
  if (code == 66 || code == 72 || code == 68 || code == 70) {   // trim actuator strips
    p.plate(DARK, GREY);
    const bool vertical = p.h() > p.w();
    for (int k = 0; k < 60; k += 6) {
      if (vertical) p.fill((float)p.x0 + 1, (float)p.y0 + k, (float)p.x1 - 1, (float)p.y0 + k + 2, LIGHT);
      else p.fill((float)p.x0 + k, (float)p.y0 + 1, (float)p.x0 + k + 2, (float)p.y1 - 1, LIGHT);
    }
    return;
  }
  if (code == 20 || code == 21) {   // gear handle with its wheel knob
    p.fill(p.cx() - 2, (float)p.y0, p.cx() + 2, (float)p.y1, GREY);
    const float r = std::min(p.w() / 2 - 0.5f, 12.f);
    p.disc(p.cx(), p.y1 - r - 1, r, WHITE, DARK, 2);
    return;
  }
  if (h.colour == 61) {   // lights, displays and self-lit symbols
    if (code == 185 || code == 186 || code == 187 || code == 371 || code == 372 || code == 373 ||
        code == 191 || code == 192) {
      p.fill((float)p.x0, (float)p.y0, (float)p.x1, (float)p.y0 + 1, WHITE);   // track box outline
      p.fill((float)p.x0, (float)p.y1 - 1, (float)p.x1, (float)p.y1, WHITE);
      p.fill((float)p.x0, (float)p.y0, (float)p.x0 + 1, (float)p.y1, WHITE);
      p.fill((float)p.x1 - 1, (float)p.y0, (float)p.x1, (float)p.y1, WHITE);
      return;
    }
    if (code == 173 || code == 174) {   // the deviation scales: five dots
      const bool across = p.w() > p.h();
      for (int k = -2; k <= 2; k++) {
        const float d = k * (across ? p.w() : p.h()) / 5.5f;
        p.disc(across ? p.cx() + d : p.cx(), across ? p.cy() : p.cy() + d, 2.2f, WHITE, LIGHT);
      }
      return;
    }
    // Lit over the face's own picture, a texel of clear margin keeping the
    // face's outline showing round it: a small lamp glows whole, a larger
    // button or window glows round its edge so its legend stays readable.
    const pen inner{im, p.x0 + 1, p.y0 + 1, p.x1 - 1, p.y1 - 1};
    if (h.hw <= 12 && h.hh <= 7) {
      inner.plate(WHITE, LIGHT);
      return;
    }
    inner.fill((float)inner.x0, (float)inner.y0, (float)inner.x1, (float)inner.y0 + 2, WHITE);
    inner.fill((float)inner.x0, (float)inner.y1 - 2, (float)inner.x1, (float)inner.y1, WHITE);
    inner.fill((float)inner.x0, (float)inner.y0, (float)inner.x0 + 2, (float)inner.y1, WHITE);
    inner.fill((float)inner.x1 - 2, (float)inner.y0, (float)inner.x1, (float)inner.y1, WHITE);
    return;
  }
  if (h.hw == h.hh && h.hw >= 12) {
    round_button(p);
    return;
  }
  // Buttons and plates of the radio heads and the autopilot in their dark
  // unlit state, and every other part: a raised plate.
  p.plate(DARK, GREY);
  (void)small;
}

// ---------------------------------------------------------------------------
// Drums, cards and tapes of the linear sheet
// ---------------------------------------------------------------------------

void digit_drum(Image& linear, Font& small)
{
  const pen p{linear, 246, 266, 252, 366};
  p.fill(246, 266, 252, 366, INK);
  for (int v = 0; v <= 10; v++) {
    Glyph g;
    if (!small.render((uint32_t)('0' + v % 10), true, g)) continue;
    const int base = 271 + 9 * v - g.h / 2 + (g.h - g.top);
    draw_glyph(linear, g, 249 - g.w / 2 - g.left, base, WHITE, 246, 266, 252, 366, false);
  }
}

// The compass's horizontal card: s = 164 - 0.4 v, so 2.5 units a texel;
// a tick every 10 degrees, longer ones with a letter every 90.
void horizontal_card(Image& linear, Font& small)
{
  const pen p{linear, 0, 231, 184, 241};
  p.fill(0, 231, 184, 241, INK);
  for (int v = -50; v <= 410; v += 10) {
    const float s = 164 - 0.4f * (float)v;
    const bool major = ((v % 30) + 30) % 30 == 0;
    p.fill(s - 0.5f, 231, s + 0.5f, major ? 236.f : 234.f, WHITE);
  }
  const char* kCard = "NESW";
  for (int v = -90; v <= 450; v += 90) {
    const float s = 164 - 0.4f * (float)v;
    const int q = ((v / 90) % 4 + 4) % 4;
    Glyph g;
    if (!small.render((uint32_t)kCard[q], true, g)) continue;
    draw_glyph(linear, g, (int)lroundf(s) - g.w / 2 - g.left, 237 + 0, WHITE, 0, 231, 184, 241, false);
  }
}

// The electronic heading tape: s = 41 + 1.2 v, ticks every 5 degrees and
// the tens of degrees every 30.
void heading_tape(Image& linear, Font& small)
{
  const pen p{linear, 0, 242, 512, 256};
  p.fill(0, 242, 512, 256, INK);
  for (int v = -30; v <= 400; v += 5) {
    const float s = 41 + 1.2f * (float)v;
    p.fill(s - 0.5f, 252, s + 0.5f, v % 10 == 0 ? 256.f : 254.f, WHITE);
    if (((v % 30) + 30) % 30 == 0) {
      const int shown = ((v + 360) % 360) / 10;
      char buf[4];
      snprintf(buf, sizeof buf, "%d", shown);
      Glyph g;
      int w = 0;
      for (const char* c = buf; *c; c++)
        if (small.render((uint32_t)*c, true, g)) w += g.advance;
      int x = (int)lroundf(s) - w / 2;
      for (const char* c = buf; *c; c++) {
        if (!small.render((uint32_t)*c, true, g)) continue;
        draw_glyph(linear, g, x, 244, WHITE, 0, 242, 512, 252, false);
        x += g.advance;
      }
    }
  }
}

// A round card of `r` texels about (cx, cy): ticks every 5 degrees, long
// ones every 10 and the tens of degrees every 30 (N, E, S, W at the
// quarters), north at t up.
void round_card(Image& im, float cx, float cy, float r, Font& f, bool dark_face)
{
  const pen p{im, (int)(cx - r - 1), (int)(cy - r - 1), (int)ceilf(cx + r + 1), (int)ceilf(cy + r + 1)};
  if (dark_face) p.disc(cx, cy, r, INK, DARK);
  const float k = r / 58.f;
  for (int d = 0; d < 360; d += 5) {
    const float a = (float)d * kPi / 180, r0 = r - (d % 10 == 0 ? 7 : 4) * k;
    p.line(cx + r0 * sinf(a), cy + r0 * cosf(a), cx + (r - 1) * sinf(a), cy + (r - 1) * cosf(a),
           std::max(1.f, 1.3f * k), WHITE);
  }
  for (int d = 0; d < 360; d += 30) {
    const char* kQ[4] = {"N", "E", "S", "W"};
    const std::string label = d % 90 == 0 ? kQ[d / 90] : num(d / 10);
    const float a = (float)d * kPi / 180, rr = r - 15 * k;
    // Upright labels: the card turns, so each reads from the centre.
    mono_text(im, f, label, cx + rr * sinf(a), (int)lroundf(cy + rr * cosf(a) - 3 * k), WHITE);
  }
}

}  // namespace

std::vector<sheet_rect> panel_sheet_rects()
{
  std::vector<sheet_rect> out;
  std::set<std::tuple<int, int, int, int, int>> seen;
  auto add = [&](const sheet_rect& r) {
    if (r.s1 <= r.s0 || r.t1 <= r.t0) return;
    if (!seen.insert({r.sheet, r.s0, r.t0, r.s1, r.t1}).second) return;
    out.push_back(r);
  };
  for (int k = NEEDLE_KIND_LO; k <= NEEDLE_KIND_HI; k++) {
    const needle_sprite& n = kNeedles[k - NEEDLE_KIND_LO];
    add(rect_of(SHEET_LINEAR, (float)n.s1, (float)n.t1, (float)n.s2, (float)n.t2, "needle " + num(k), n.colour == 0));
  }
  for (int code = 0; code < 450; code++)
    for (int f = 0; f < handle_frames(code); f++) {
      if (!frame_used(code, f)) continue;
      const handle_sprite h = handle_sprite_of(code, f);
      if (h.hw <= 0 || h.hh <= 0) continue;
      const bool strip = h.tc == 318 && h.hw == 11;
      add(rect_of(h.linear ? SHEET_LINEAR : SHEET_NEAREST, h.sc - h.hw, h.tc - h.hh, h.sc + h.hw, h.tc + h.hh,
                  (strip ? "strip " : "handle ") + num(code) + "/" + num(f), h.colour == 0));
    }
  add(rect_of(SHEET_LINEAR, 246, 266, 252, 366, "digit drum", 1));
  add(rect_of(SHEET_LINEAR, 0, 231, 184, 241, "compass card", 1));
  add(rect_of(SHEET_LINEAR, 0, 242, 512, 256, "heading tape", 0));
  add(rect_of(SHEET_LINEAR, 1, 258, 118, 375, "card 0", 1));
  add(rect_of(SHEET_LINEAR, 122, 258, 239, 375, "card 1", 1));
  add(rect_of(SHEET_LINEAR, 81, 124, 84, 129, "minus sign", 1));
  add(rect_of(SHEET_LINEAR, 330, 98, 333, 108, "major scale mark", 1));
  add(rect_of(SHEET_LINEAR, 338, 98, 341, 108, "minor scale mark", 1));
  for (const map_symbol_cell& c : kMapSymbols)
    add(rect_of(SHEET_NEAREST, (float)c.s0, (float)c.t0, (float)(c.s0 + MAP_SYMBOL_TEXELS),
                (float)(c.t0 + MAP_SYMBOL_TEXELS), "map symbol " + num(c.type), 0));
  add(rect_of(SHEET_LINEAR, kShipS1 * (float)SPRITE_SHEET, kShipT1 * (float)SPRITE_SHEET, kShipS2 * (float)SPRITE_SHEET,
              kShipT2 * (float)SPRITE_SHEET, "ship", 0));
  for (const auto& b : kFontBlocks) add(rect_of(b.sheet, (float)b.s0, (float)b.t0, (float)b.s1, (float)b.t1, b.what, 0));
  add(rect_of(SHEET_NEAREST, (float)kTrafficS0, (float)kTrafficT0, (float)(kTrafficS0 + TRAFFIC_CELL_W),
              (float)(kTrafficT0 + TRAFFIC_CELL_H), "traffic symbol", 0));
  return out;
}

std::vector<std::string> unshared_overlaps(const std::vector<sheet_rect>& rects)
{
  std::vector<std::string> out;
  for (size_t i = 0; i < rects.size(); i++)
    for (size_t j = i + 1; j < rects.size(); j++) {
      const sheet_rect &a = rects[i], &b = rects[j];
      if (a.sheet != b.sheet) continue;
      if (a.s0 >= b.s1 || b.s0 >= a.s1 || a.t0 >= b.t1 || b.t0 >= a.t1) continue;
      if (shared(a, b)) continue;
      char line[256];
      snprintf(line, sizeof line, "%s sheet: %s (%d..%d, %d..%d) overlaps %s (%d..%d, %d..%d)",
               a.sheet == SHEET_NEAREST ? "nearest" : "linear", a.what.c_str(), a.s0, a.s1, a.t0, a.t1,
               b.what.c_str(), b.s0, b.s1, b.t0, b.t1);
      out.push_back(line);
    }
  return out;
}

void paint_panel_sprites(Image& nearest, Image& linear, Font& small)
{
  // Handles first, needles over them: where the tables lay a needle over a
  // handle of the same sheet the needle is what the panel turns.
  for (int code = 0; code < 450; code++)
    for (int f = 0; f < handle_frames(code); f++) {
      if (!frame_used(code, f)) continue;
      const handle_sprite h = handle_sprite_of(code, f);
      if (h.hw <= 0 || h.hh <= 0) continue;
      paint_handle(h.linear ? linear : nearest, h, code, f, small);
    }
  for (int k = NEEDLE_KIND_LO; k <= NEEDLE_KIND_HI; k++) paint_needle(linear, k);
  digit_drum(linear, small);
  horizontal_card(linear, small);
  heading_tape(linear, small);
  round_card(linear, 59.5f, 316.5f, 58.5f, small, false);    // card 0: the standby compass
  round_card(linear, 180.5f, 316.5f, 58.5f, small, false);  // cards 1, 2: heading and course rings
  const pen minus{linear, 81, 124, 84, 129};
  minus.fill(81, 126, 84, 128, WHITE);
  // The dials' scale marks: each mark is its whole cell stretched over the
  // mark, so both cells are solid white.
  linear.fill(330, 98, 333, 108, WHITE);
  linear.fill(338, 98, 341, 108, WHITE);
  // The glyph blocks belong to the fonts.
  for (const auto& b : kFontBlocks) (b.sheet == SHEET_NEAREST ? nearest : linear).fill(b.s0, b.t0, b.s1, b.t1, KEY);
}

void traffic_symbol(Image& nearest)
{
  // The whole cell first: the letter's ink goes, the blank last column and
  // top row stay blank.
  const pen p{nearest, kTrafficS0, kTrafficT0, kTrafficS0 + TRAFFIC_CELL_W, kTrafficT0 + TRAFFIC_CELL_H};
  p.fill((float)p.x0, (float)p.y0, (float)p.x1, (float)p.y1, KEY);
  const int cx = kTrafficS0 + kTrafficDiamondCol, cy = kTrafficT0 + kTrafficDiamondRow, h = kTrafficDiamondHalf;
  for (int d = -h; d <= h; d++) {
    const int w = h - abs(d);   // the outline's two texels on row cy + d
    p.put(cx - w, cy + d, WHITE);
    p.put(cx + w, cy + d, WHITE);
  }
}

Image lit_copy(const Image& sheet, int which, const std::vector<sheet_rect>& rects)
{
  Image lit = sheet;
  std::vector<char> warm((size_t)sheet.w * sheet.h, 0);
  for (const sheet_rect& r : rects)
    if (r.sheet == which && r.lit_by_panel)
      for (int y = r.t0; y < r.t1; y++)
        for (int x = r.s0; x < r.s1; x++) warm[(size_t)y * sheet.w + x] = 1;
  for (const auto& b : kFontBlocks)
    if (b.sheet == which)
      for (int y = b.t0; y < b.t1; y++)
        for (int x = b.s0; x < b.s1; x++) warm[(size_t)y * sheet.w + x] = 0;
  for (int y = 0; y < sheet.h; y++)
    for (int x = 0; x < sheet.w; x++) {
      const RGB c = sheet.get(x, y);
      if (!warm[(size_t)y * sheet.w + x] || same(c, KEY)) continue;
      RGB w = rgb(std::min(255, c.r + 30), std::min(255, (int)(c.g * 0.92f) + 14), (int)(c.b * 0.7f));
      if (same(w, KEY)) w.b = 254;
      lit.put(x, y, w);
    }
  return lit;
}

Image blend_sheet(const ball_colours& b)
{
  Image im(128, 128, KEY);
  const RGB sky_hi = b.sky_edge, sky_lo = b.sky_horizon, ground_hi = b.ground_horizon, ground_lo = b.ground_edge;
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 128; x++) {
      RGB c;
      if (y >= 64) c = mix(sky_lo, sky_hi, (y - 64) / 63.f);
      else c = mix(ground_lo, ground_hi, y / 63.f);
      if (y == 63 || y == 64) c = WHITE;
      im.put(x, y, c);
    }
  return im;
}

Image compass_rose(Font& f)
{
  Image im(256, 256, KEY);
  round_card(im, 128, 128, 126, f, false);
  return im;
}

Image hsi_rose(Font& f)
{
  Image im(256, 256, KEY);
  round_card(im, 128, 128, 126, f, false);
  const pen p{im, 0, 0, 256, 256};
  p.tri(122, 20, 134, 20, 128, 8, WHITE);   // the lubber mark's north index
  return im;
}

}  // namespace gen
