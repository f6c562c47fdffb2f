// screen_layout.h -- the layout of one drawn frame, read from what it drew:
// the box of every text in the program's font (captions; numbers are
// fields), the inked bands of the widgets' sprites and the boxes the widgets
// fill.  A caption may lie over no other caption, run into no field, and
// leave no screen or panel it belongs to.  Set capturing for the frame; the
// traces are installed by layout_traces_on.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "gen_interface_pieces.h"
#include "test_support.h"

namespace {

struct area {
  float x0, y0, x1, y1;   // from the lower left up to the upper right, the screen's units
  std::string what;
  int order = 0;          // when it was drawn in the frame
};

// More than a unit in common both ways: a knob's shadow brushing a scale's
// figures is no caption in the way.
bool overlap(const area& a, const area& b)
{
  return fminf(a.x1, b.x1) - fmaxf(a.x0, b.x0) > 1 && fminf(a.y1, b.y1) - fmaxf(a.y0, b.y0) > 1;
}
bool touch(const area& a, const area& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }
bool inside(const area& a, const area& in) { return a.x0 >= in.x0 && a.x1 <= in.x1 && a.y0 >= in.y0 && a.y1 <= in.y1; }

std::string str(const area& a)
{
  char b[120];
  snprintf(b, sizeof b, " (%g,%g)-(%g,%g)", a.x0, a.y0, a.x1, a.y1);
  return "\"" + a.what + "\"" + b;
}

// What one frame of a screen drew.
struct drawn {
  std::vector<area> captions, fields;
};
drawn frame;
bool capturing = false;
int drawn_count = 0;

// Sheet rectangles of the window frames, panels and the plain background:
// the boxes captions are drawn in, not fields.
bool is_frame_art(float s, float t)
{
  static const std::vector<gen::ui_piece> pieces = gen::interface_pieces();
  for (const gen::ui_piece& p : pieces)
    if (s >= p.s0 && s < p.s1 && t >= p.t0 && t < p.t1)
      return p.what.find("frame") != std::string::npos || p.what == "help box" || p.what == "title bar" ||
             p.what == "background" || p.what.find("panel") != std::string::npos;
  return false;
}

void on_text(const char* text, int, int number, const float b[4])
{
  if (!capturing) return;
  area a{b[0], b[1], b[2], b[3], text ? text : "(number)", drawn_count++};
  (number ? frame.fields : frame.captions).push_back(a);
}

// The interface sheet as shipped: whether texel (s, t) shows anything (the
// colour key is see-through).
bool sheet_inked(int s, int t)
{
  static std::string bmp = slurp(std::string(AV_DATA_DIR) + "Resources/bitmaps/general_interface.BMP");
  if (bmp.size() < 54 + 512 * 512 * 3 || s < 0 || t < 0 || s >= 512 || t >= 512) return false;
  const unsigned char* p = (const unsigned char*)bmp.data() + 54 + ((size_t)t * 512 + s) * 3;
  return !(p[0] == 255 && p[1] == 0 && p[2] == 255);
}

// A sprite is a field where its art shows: each band of texel rows with ink
// (a list's two arrows, a slider's track and its knob) is a box of its own.
void on_quad(float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2, int, float)
{
  if (!capturing || is_frame_art((s1 + s2) / 2, (t1 + t2) / 2)) return;
  if (s2 <= s1 || t2 <= t1 || x2 <= x1 || y2 <= y1) return;
  const float sx = (x2 - x1) / (s2 - s1), sy = (y2 - y1) / (t2 - t1);
  int band_lo = -1, c_lo = 1 << 20, c_hi = -1;
  auto close_band = [&](int t_end) {
    if (band_lo < 0) return;
    frame.fields.push_back({x1 + (c_lo - s1) * sx, y1 + (band_lo - t1) * sy, x1 + (c_hi + 1 - s1) * sx,
                            y1 + (t_end - t1) * sy, "widget", drawn_count++});
    band_lo = -1, c_lo = 1 << 20, c_hi = -1;
  };
  for (int t = (int)t1; t < (int)ceilf(t2); t++) {
    int lo = 1 << 20, hi = -1;
    for (int s = (int)s1; s < (int)ceilf(s2); s++)
      if (sheet_inked(s, t)) lo = std::min(lo, s), hi = std::max(hi, s);
    if (hi < 0) {
      close_band(t);
      continue;
    }
    if (band_lo < 0) band_lo = t;
    c_lo = std::min(c_lo, lo), c_hi = std::max(c_hi, hi);
  }
  close_band((int)ceilf(t2));
}

// One widget is drawn in pieces side by side (a button's caps and middle,
// the arrows over a field's digits): sprites of one row that touch make one
// field.
void join_widgets(std::vector<area>& fields)
{
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < fields.size() && !joined; i++)
      for (size_t j = i + 1; j < fields.size() && !joined; j++) {
        area& a = fields[i];
        const area& b = fields[j];
        if (a.what != "widget" || b.what != "widget" || a.y0 != b.y0 || a.y1 != b.y1 || !touch(a, b)) continue;
        a = {fminf(a.x0, b.x0), fminf(a.y0, b.y0), fmaxf(a.x1, b.x1), fmaxf(a.y1, b.y1), "widget", a.order};
        fields.erase(fields.begin() + (long)j);
        joined = true;
      }
  }
}

// The boxes the widgets fill (a list's or a slider's value box, a bar).
void on_rect(int what, int, float, float x, float y, float w, float h)
{
  if (!capturing || what != BTN_RECT_FILL || w <= 0 || h <= 0) return;
  frame.fields.push_back({x, y, x + w, y + h, "box", drawn_count++});
}

// A text a field holds (a button's word, a list's choice, a value in its
// box) lies within it, give or take the two units a glyph may stand out.
bool holds(const area& f, const area& t)
{
  return inside(t, {f.x0 - 2, f.y0 - 2, f.x1 + 2, f.y1 + 2, ""});
}


void layout_traces_on()
{
  OGL_text_trace = on_text;
  BTN_trace.quad = on_quad;
  BTN_trace.rect = on_rect;
}
void layout_traces_off()
{
  OGL_text_trace = nullptr;
  BTN_trace = {};
}

// Every fault of one captured frame's layout inside `screen`: captions
// leaving it, lying over one another or running into a field.  Texts whose
// lower-left corner lies in one of `charts` are a chart's own drawing.
std::vector<std::string> layout_faults(drawn d, const area& screen, const std::vector<area>& charts = {})
{
  std::vector<std::string> faults;
  join_widgets(d.fields);
  if (d.captions.empty()) faults.push_back("no caption drawn");
  auto in_chart = [&](const area& a) {
    for (const area& c : charts)
      if (a.x0 >= c.x0 && a.x0 < c.x1 && a.y0 >= c.y0 && a.y0 < c.y1) return true;
    return false;
  };
  for (size_t i = 0; i < d.captions.size(); i++) {
    const area& a = d.captions[i];
    if (in_chart(a)) continue;
    if (!inside(a, screen)) faults.push_back(str(a) + " leaves the " + str(screen));
    for (size_t j = i + 1; j < d.captions.size(); j++) {
      const area& b = d.captions[j];
      if (in_chart(b)) continue;
      // The same text in the same place is one caption drawn twice.
      const bool again = a.what == b.what && a.x0 == b.x0 && a.y0 == b.y0;
      if (overlap(a, b) && !again) faults.push_back(str(a) + " lies over " + str(b));
    }
    // A text inside a field is its content (a button's word, a list's
    // choice); one that runs into a field is a caption in the way.  A box
    // filled after a text covers it; a text drawn over a box reads.
    for (const area& f : d.fields)
      if (overlap(a, f) && !holds(f, a) && (f.what != "box" || f.order > a.order))
        faults.push_back(str(a) + " runs into the " + str(f));
  }
  return faults;
}

}  // namespace
