// gen_face_paint.cpp -- the painter of the instrument faces: each face is
// a plate, dial, window or head of the size the face table gives, with its
// legend; everything that moves or lights is drawn by the
// panel over it.  The legend is the instrument's name from the panel's
// table of names (P_UPDATE.h).  Dials print their marks where the handlers' laws put the
// needle, and heads their knobs and keys where the handlers take clicks
// (P_DIAL_laws.h, P_HEAD_seats.h); dials whose scale the panel draws live
// print none, so the two never disagree.  No face holds the colour key: faces are composed into
// the panel picture, which skips key texels.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "P_DIAL_laws.h"
#include "P_HEAD_seats.h"
#include "P_UPDATE.h"
#include "gen_common.h"
#include "gen_face_table.h"

namespace gen {

namespace {

const float PI = 3.14159265358979f;

const RGB kPanel = {58, 60, 64}, kRim = {110, 112, 118}, kDark = {14, 14, 16}, kLegend = {200, 200, 205},
          kDimLegend = {90, 86, 80}, kMark = {225, 225, 228}, kKnob = {30, 31, 34},
          kRadioKnob = {44, 47, 54};

// Screens, readouts and display elements show nothing printed, nor does a
// face too narrow for a word.
const int kNarrowestLegendFace = 24;
bool plain(int code, FaceKind k)
{
  return k == FACE_SCREEN || k == FACE_READOUT || k == FACE_BEZEL || (code >= 166 && code <= 184) ||
         face_of(code).w < kNarrowestLegendFace;
}

void frame(Image& im, RGB rim)
{
  for (int x = 0; x < im.w; x++) im.put(x, 0, rim), im.put(x, im.h - 1, rim);
  for (int y = 0; y < im.h; y++) im.put(0, y, rim), im.put(im.w - 1, y, rim);
}

// The legend's lines, each centred, the last on row `base` and each other
// 8 rows above the next: the words as many to a line as fit in `room`.
const int kLegendLineStep = 8;
std::vector<std::string> legend_lines(Font& f, const std::string& text, int room)
{
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    if (!lines.empty() && text_width(f, lines.back() + " " + word) <= room) lines.back() += " " + word;
    else lines.push_back(word);
    at = end + 1;
  }
  return lines;
}

void legend(Image& im, Font& f, const std::string& text, int base, RGB ink, int room)
{
  const std::vector<std::string> lines = legend_lines(f, text, room);
  for (size_t k = 0; k < lines.size(); k++) {
    const int y = base + kLegendLineStep * (int)(lines.size() - 1 - k);
    draw_text(im, f, lines[k], (im.w - text_width(f, lines[k])) / 2, y, ink);
  }
}

void disc(Image& im, float cx, float cy, float r, RGB c)
{
  for (int y = (int)(cy - r) - 1; y <= (int)(cy + r) + 1; y++)
    for (int x = (int)(cx - r) - 1; x <= (int)(cx + r) + 1; x++)
      if (hypotf(x + 0.5f - cx, y + 0.5f - cy) < r) im.put(x, y, c);
}

// A mark from radius r0 to r1 at an angle clockwise from straight up.
void mark(Image& im, float cx, float cy, float r0, float r1, float deg, RGB c)
{
  const float a = deg * PI / 180, dx = sinf(a), dy = cosf(a);
  for (float r = r0; r <= r1; r += 0.5f) {
    im.put((int)(cx + dx * r), (int)(cy + dy * r), c);
    im.put((int)(cx + dx * r + 0.5f), (int)(cy + dy * r), c);
  }
}


// A text centred on (x, y).
void label_at(Image& im, Font& f, const std::string& t, float x, float y, RGB ink)
{
  draw_text(im, f, t, (int)lroundf(x - text_width(f, t) / 2.0f), (int)lroundf(y - 3), ink);
}

std::string number(float v)
{
  char b[16];
  snprintf(b, sizeof b, "%g", v);
  return b;
}

// A mark at `deg`, long when major, with the major's label inside it.
void scale_mark(Image& im, Font& f, float cx, float cy, float r, float deg, bool major, const std::string& lab)
{
  mark(im, cx, cy, r - (major ? 10 : 5), r - 2, deg, kMark);
  if (!major || lab.empty()) return;
  const float a = deg * PI / 180, rl = r - (r > 55 ? 19 : 16);
  label_at(im, f, lab, cx + sinf(a) * rl, cy + cosf(a) * rl, kLegend);
}

// A set knob of radius r with its pointer up.
void set_knob(Image& im, float cx, float cy, float r)
{
  disc(im, cx, cy, r + 1, kRim);
  disc(im, cx, cy, r, kKnob);
  mark(im, cx, cy, 1, r - 1, 0, kMark);
}

// What the keys of the audio, GPS and DME heads do, seat by seat in the
// order of head_seats (null for a knob); none for other codes.
std::vector<const char*> key_words(int code)
{
  if (code == 211 || code == 212) return {"COM1", "COM2", "NAV1", "NAV2", "ADF1", "ADF2", "DME", "MKR"};
  if (code >= 232 && code <= 234) return {"APT", "VOR", "NDB", "FIX", "+", "-", "<", ">"};
  if (code == 235 || code == 236) return {nullptr, "GS"};   // ground speed and time or frequency and distance
  if (code == 237 || code == 238) return {"NAV"};           // which NAV receiver's distance
  return {};
}

// The dials whose scale the panel draws live over the composed face.
bool live_scale(int code)
{
  return (code >= 80 && code <= 86) || (code >= 294 && code <= 300) || code == 322 || code == 323 || code == 440;
}

// Room for a legend's line: the face less a margin each side; inside the
// label ring of a dial whose scale labels are drawn live.
const int kLiveLegendRoom = 36;
int legend_room(int code, int w) { return live_scale(code) ? kLiveLegendRoom : w - 4; }

// The printed scale of dial `code`; false when the code has no law here
// (the dial then keeps a plain ring of marks every 10 degrees).
bool dial_scale(Image& im, Font& f, int code, float cx, float cy, float r, bool drawn_live)
{
  if (live_scale(code)) {
    if (drawn_live) return true;
    // No live scale over this face: the needle stands at each tenth of the
    // aircraft's range at a tenth of the sweep, so those are marked.
    const float* sw = (code >= 80 && code <= 86) ? dial::kLiveSpeedSweep
                      : code == 440               ? dial::kLiveVviSweep
                                                  : dial::kEngineSweep;
    for (int k = 0; k <= 20; k++)
      scale_mark(im, f, cx, cy, r, sw[0] + (sw[1] - sw[0]) * (float)k / 20, k % 2 == 0, "");
    return true;
  }
  if (const dial::asi_law* L = dial::asi_law_of(code)) {
    const float major = L->u[3] <= 200 ? 20 : 50;
    scale_mark(im, f, cx, cy, r, dial::asi_angle(*L, 0), true, "");
    for (float v = L->u[1]; v <= 2 * L->u[3]; v += 10) {
      const float a = dial::asi_angle(*L, v);
      if (a > 350) break;
      const bool big = fmodf(v, major) == 0;
      scale_mark(im, f, cx, cy, r, a, big, number(v));
    }
    return true;
  }
  if (code >= 94 && code <= 99) {
    for (int k = 0; k < 50; k++)
      scale_mark(im, f, cx, cy, r, dial::kAltDegPerFoot[0] * 20 * k, k % 5 == 0, number((float)(k / 5)));
    set_knob(im, cx + dial::kAltKnob[0][0], cy + dial::kAltKnob[0][1], dial::kAltKnobR);
    if (code >= 98) set_knob(im, cx + dial::kAltKnob[1][0], cy + dial::kAltKnob[1][1], dial::kAltKnobR);
    return true;
  }
  if (const dial::vvi_law* L = dial::vvi_law_of(code)) {
    const bool big = L->r2 > 3000;
    const float minor = big ? 500 : 100, major = big ? 1000 : 500, unit = big ? 1000 : 100;
    for (float v = -L->r2; v <= L->r2; v += minor) {
      const bool m = fmodf(v, major) == 0;
      scale_mark(im, f, cx, cy, r, dial::kVviRest + dial::vvi_angle(*L, v), m, number(fabsf(v) / unit));
    }
    return true;
  }
  // A linear dial: a mark every step, a long one every major, a label
  // every `label` (0 none).  A range that turns a whole circle marks its
  // shared end once.
  auto linear = [&](const dial::linear_dial& d, float step, float major, float label) {
    const int n = (int)lroundf((d.hi - d.lo) / step);
    const bool circle = fabsf(fabsf(d.per * (d.hi - d.lo)) - 360) < 0.5f;
    for (int k = 0; k <= n - (circle ? 1 : 0); k++) {
      const float v = d.lo + step * k;
      const bool m = fabsf(remainderf(v, major)) < step * 0.01f;
      const bool l = label > 0 && fabsf(remainderf(v, label)) < step * 0.01f;
      scale_mark(im, f, cx, cy, r, dial::linear_angle(d, v), m, l ? number(v) : "");
    }
  };
  if (code == 334) {   // radio altimeter: hundreds of feet, fine to 500, coarse on
    for (float v = 0; v <= dial::kRadaltTop; v += v < dial::kRadaltFine ? 50 : 250) {
      const bool m = fmodf(v, v < dial::kRadaltFine ? 100 : 500) == 0;
      scale_mark(im, f, cx, cy, r, dial::radalt_angle(v), m, number(v / 100));
    }
    return true;
  }
  if (code == 337 || code == 397) {   // variometers: hundreds of feet a minute
    const dial::range_dial& d = dial::kTotalEnergy;
    for (float v = d.v0; v <= d.v1; v += 100)
      scale_mark(im, f, cx, cy, r, dial::range_angle(d, v), fmodf(v, 400) == 0, number(fabsf(v) / 100));
    return true;
  }
  // Quantity dials: empty, a mark every eighth, half and full.
  auto quantity = [&](const dial::linear_dial& d, float px, float r0, float r1, float rl) {
    for (int k = 0; k <= 8; k++) {
      const float a = dial::linear_angle(d, k / 8.0f);
      const bool m = k % 4 == 0;
      mark(im, cx + px, cy, m ? r0 : (r0 + r1) / 2, r1, a, kMark);
      if (k == 0 || k == 8) {
        const float ar = a * PI / 180;
        label_at(im, f, k ? "F" : "E", cx + px + sinf(ar) * rl, cy + cosf(ar) * rl, kLegend);
      }
    }
  };
  if (code == 348 || code == 449) return quantity(dial::kQuantity, 0, r - 10, r - 2, r - 17), true;
  if (code == 349) {   // a needle each side, pivoted off the centre
    quantity(dial::kFuelPairLeft, -dial::kFuelPairPivot, 23, 30, 17);
    quantity(dial::kFuelPairRight, dial::kFuelPairPivot, 23, 30, 17);
    return true;
  }
  if (code == 420) {   // cabin altitude: the needle turns once in 10,000 ft
    for (int k = 0; k < 20; k++)
      scale_mark(im, f, cx, cy, r, dial::kAltDegPerFoot[1] * 500 * k, k % 2 == 0, number((float)(k / 2)));
    return true;
  }
  if (code == 329) return linear(dial::kGMeter, 0.5f, 1, 2), true;
  if (code == 338) return linear(dial::kSuction, 0.1f, 0.5f, 0), true;
  if (code == 378) return linear(dial::kRoundAoa, 5, 10, 10), true;
  if ((code >= 109 && code <= 121) || (code >= 133 && code <= 156)) {
    // The card turns inside; the face holds the index marks round it and
    // the heading and course knobs of the mechanical ones.
    for (int k = 0; k < 8; k++) mark(im, cx, cy, r - (k % 2 ? 4 : 7), r - 1, 45.0f * k, kMark);
    if (code <= 118) {
      float x, y;
      dial::hdg_knob(code, &x, &y);
      set_knob(im, cx + x, cy + y, dial::kHdgKnobR);
      if (code != 109) set_knob(im, cx - x, cy + y, dial::kHdgKnobR);
    }
    return true;
  }
  if (code == 101 || code == 102) {   // level and the rate-one turn each way
    const float one = dial::turn_needle_yaw(dial::kRateOneTurn);
    const float rests[2] = {code == 101 ? 90.0f : 0.0f, 270};
    for (int k = 0; k < (code == 101 ? 2 : 1); k++) {
      const float rest = rests[k];
      mark(im, cx, cy, r - 12, r - 2, rest, kMark);
      for (float side : {-1.0f, 1.0f}) mark(im, cx, cy, r - 12, r - 2, rest + side * one, kMark);
    }
    return true;
  }
  if (code >= 340 && code <= 342) {   // the hands turn 6 degrees a minute
    for (int k = 0; k < 60; k++) scale_mark(im, f, cx, cy, r, 6.0f * k, k % 15 == 0, number(k ? k / 5.0f : 12));
    return true;
  }
  if ((code >= 90 && code <= 93) || code == 448) {   // the bank scale over the top
    for (int b : {-90, -60, -45, -30, -20, -10, 0, 10, 20, 30, 45, 60, 90})
      mark(im, cx, cy, r - (b % 30 ? 5 : 9), r - 1, (float)b, kMark);
    return true;
  }
  return false;
}

// The row of a dial's legend.  The twin fuel gauge's marks run up the
// middle: its legend goes low.  Where the panel prints the scale's labels
// live (on a ring of radius 27 on engine dials, 35 on the others), the
// legend keeps clear of them: low in the gap at the foot of an engine
// dial's sweep, inside the ring on the others, above the centre where a
// drum counter sits below it.
int dial_legend_base(int code, Font& f, const std::string& text, int w, float cy, float r)
{
  if (code == 349) return (int)(cy - 0.75f * r);
  if (!live_scale(code)) return (int)(cy + r / 3);
  const int lines = (int)legend_lines(f, text, legend_room(code, w)).size();
  const int tall = kLegendLineStep * (lines - 1) + 7;
  if (code >= 294) return code == 440 ? (int)cy - 2 - tall : (int)(cy - 0.8f * r);
  const bool drum = code == 81 || code == 83 || code == 85;
  return drum ? (int)cy + 8 : (int)cy - 2 - tall;
}

}  // namespace

std::string face_legend(int code)
{
  const FaceSpec fc = face_of(code);
  if (code < 0 || code >= FACE_CODES || plain(code, fc.kind)) return "";
  radio_seat seats[heads::HEAD_SEATS_MAX];
  if (fc.kind == FACE_HEAD && heads::head_seats(code, seats, heads::HEAD_SEATS_MAX) > 0) return "";
  // The altimeters' drum counter stands where the legend would go: their
  // counter and scale name them.
  if (code >= 94 && code <= 99) return "";
  return ins_name[code];
}

std::vector<LegendLine> face_legend_lines(int code, Font& f)
{
  const FaceSpec fc = face_of(code);
  const std::string text = face_legend(code);
  int base = 0;
  switch (fc.kind) {
    case FACE_PLATE: base = (fc.h - 6) / 2; break;
    case FACE_BUTTON: base = fc.h > 28 ? 4 : 7; break;
    case FACE_DIAL: base = dial_legend_base(code, f, text, fc.w, fc.h / 2.0f, fc.w / 2.0f - 3); break;
    case FACE_HEAD: base = 6; break;
    default: base = 2; break;
  }
  std::vector<LegendLine> out;
  const std::vector<std::string> lines = legend_lines(f, text, legend_room(code, fc.w));
  for (size_t k = 0; k < lines.size(); k++) {
    const int w = text_width(f, lines[k]);
    out.push_back({lines[k], (fc.w - w) / 2, base + kLegendLineStep * (int)(lines.size() - 1 - k), w});
  }
  return out;
}

Image paint_face(int code, Font& f, bool scales_drawn_live)
{
  const FaceSpec fc = face_of(code);
  Image im(fc.w, fc.h, kPanel);
  const std::string text = face_legend(code);
  switch (fc.kind) {
    case FACE_PLATE:   // an unlit lamp: dark glass with a faint legend
      im.fill(1, 1, fc.w - 1, fc.h - 1, {34, 30, 28});
      legend(im, f, text, (fc.h - 6) / 2, kDimLegend, legend_room(code, fc.w));
      break;
    case FACE_SCREEN:   // the display glass, the button row below on the tall screens
      if (code >= 193 && code <= 205) im.fill(4, fc.h - 154, fc.w - 4, fc.h - 4, kDark);
      else im.fill(3, 3, fc.w - 3, fc.h - 3, kDark);
      break;
    case FACE_BEZEL:   // a thick rim round the glass, screws in the corners
      im.fill(10, 10, fc.w - 10, fc.h - 10, kDark);
      for (int cx : {5, fc.w - 6})
        for (int cy : {5, fc.h - 6}) disc(im, cx + 0.5f, cy + 0.5f, 2.5f, kRim);
      break;
    case FACE_BUTTON:
      im.fill(2, 2, fc.w - 2, fc.h - 2, {40, 42, 46});
      im.fill(3, fc.h - 4, fc.w - 3, fc.h - 3, kRim);   // the lit edge on top
      legend(im, f, text, fc.h > 28 ? 4 : 7, kLegend, legend_room(code, fc.w));
      break;
    case FACE_WINDOW:   // the needle's slot above its legend
      im.fill(3, 12, fc.w - 3, fc.h - 3, kDark);
      legend(im, f, text, 2, kLegend, legend_room(code, fc.w));
      break;
    case FACE_READOUT:
      im.fill(2, 2, fc.w - 2, fc.h - 2, kDark);
      break;
    case FACE_TAPE: {   // the scale's window with marks along its long side
      const bool tall = fc.h >= fc.w;
      if (tall) {
        im.fill(4, 12, fc.w - 4, fc.h - 4, kDark);
        for (int y = 16; y < fc.h - 6; y += 10) im.fill(4, y, 4 + (y % 20 == 16 ? 8 : 4), y + 1, kMark);
      } else {
        im.fill(4, 12, fc.w - 4, fc.h - 4, kDark);
        for (int x = 8; x < fc.w - 6; x += 8) im.fill(x, 12, x + 1, 12 + (x % 16 == 8 ? 7 : 4), kMark);
      }
      legend(im, f, text, 2, kLegend, legend_room(code, fc.w));
      break;
    }
    case FACE_DIAL: {   // bezel ring, dark dial, a mark every 30 degrees and
                        // a finer one every 10, the legend above the centre
      const float cx = fc.w / 2.0f, cy = fc.h / 2.0f, r = fc.w / 2.0f - 3;
      for (int y = 0; y < fc.h; y++)
        for (int x = 0; x < fc.w; x++) {
          const float d = hypotf(x + 0.5f - cx, y + 0.5f - cy);
          if (d < r - 2) im.put(x, y, kDark);
          else if (d < r) im.put(x, y, kRim);
        }
      if (!dial_scale(im, f, code, cx, cy, r, scales_drawn_live) && fc.w >= 80)
        for (int deg = 0; deg < 360; deg += 10)
          mark(im, cx, cy, r - (deg % 30 ? 6 : 11), r - 3, (float)deg, kMark);
      legend(im, f, text, dial_legend_base(code, f, text, fc.w, cy, r), kLegend, legend_room(code, fc.w));
      break;
    }
    case FACE_KNOB: {   // a round knob with its pointer up, the legend below
      float cx = fc.w / 2.0f, cy = fc.h / 2.0f + (fc.h >= 40 ? 3 : 0);
      float r = (fc.w < fc.h ? fc.w : fc.h) * 0.32f;
      radio_seat seat[1];
      if (heads::head_seats(code, seat, 1) == 1)   // an autopilot target knob at its seat
        cx = fc.w / 2.0f + seat[0].x, cy = fc.h / 2.0f + seat[0].y, r = seat[0].r;
      disc(im, cx, cy, r + 2, kRim);
      disc(im, cx, cy, r, kKnob);
      mark(im, cx, cy, 1, r - 1, 0, kMark);
      legend(im, f, text, 2, kLegend, legend_room(code, fc.w));
      break;
    }
    case FACE_LEVER:   // the lever's slot along the travel, the legend at the foot
      im.fill(fc.w / 2 - 4, 12, fc.w / 2 + 4, fc.h - 4, kDark);
      for (int y = 16; y < fc.h - 6; y += 12) im.fill(3, y, 9, y + 1, kMark);
      legend(im, f, text, 2, kLegend, legend_room(code, fc.w));
      break;
    case FACE_HEAD: {   // the display band above, knob seats at the lower corners
      im.fill(6, fc.h / 2, fc.w - 6, fc.h - 6, kDark);
      radio_seat seats[heads::HEAD_SEATS_MAX];
      const int n = heads::head_seats(code, seats, heads::HEAD_SEATS_MAX);
      const bool radio = code >= 215 && code <= 231;
      // A radio's knobs and buttons where its handler takes their clicks:
      // a double knob's ring round its inner cap.
      for (int k = 0; k < n; k++) {
        const radio_seat& st = seats[k];
        const float cx = fc.w / 2.0f + st.x, cy = fc.h / 2.0f + st.y;
        if (st.kind == SEAT_BUTTON) {
          // Keys of a pad sit a diameter apart: each a little smaller, so
          // they stand apart.
          disc(im, cx, cy, radio ? st.r : st.r - 0.75f, kRim);
          if (!radio && st.r >= 5) disc(im, cx, cy, st.r - 2.5f, {40, 42, 46});
          continue;
        }
        disc(im, cx, cy, st.kind == SEAT_DOUBLE ? 13 : st.r, kRadioKnob);
        disc(im, cx, cy, st.kind == SEAT_DOUBLE ? 5 : 2, kRim);
      }
      // The keypads' keys carry their characters.
      auto key_label = [&](float x, float y, char c) {
        label_at(im, f, c < 0 ? "C" : std::string(1, c), fc.w / 2.0f + x, fc.h / 2.0f + y, kLegend);
      };
      if (code == 374 || code == 390) {
        const heads::fms_layout& L = code == 390 ? heads::kFmsSmall : heads::kFmsLarge;
        for (int j = 0; j < 5; j++)
          for (int i = 0; i < 8; i++) key_label(heads::fms_key_x(L, i), heads::fms_key_y(L, j), heads::kFmsPad[j][i]);
      }
      if (code == 241)
        for (int k = 0; k < 9; k++) {
          const int d = heads::kXpndrKeys[k];
          key_label(heads::kXpndrKeyCol[k % 3], heads::kXpndrKeyRow[k / 3], d < 0 ? (char)-1 : (char)('0' + d));
        }
      // The other heads' keys say what they do, on the key itself, where
      // the words cross no other knob or key and stay on the face.
      const std::vector<const char*> words = key_words(code);
      for (int k = 0; k < n && k < (int)words.size(); k++) {
        if (!words[k]) continue;
        const float x = fc.w / 2.0f + seats[k].x, y = fc.h / 2.0f + seats[k].y;
        const float hw = text_width(f, words[k]) / 2.0f, hh = 3;
        bool clear = x - hw >= 2 && x + hw <= fc.w - 2 && y - hh >= 2 && y + hh <= fc.h - 2;
        for (int j = 0; j < n && clear; j++) {
          if (j == k) continue;
          const float sx = fc.w / 2.0f + seats[j].x, sy = fc.h / 2.0f + seats[j].y;
          const float r = seats[j].kind == SEAT_DOUBLE ? 13 : seats[j].r;
          const float qx = std::clamp(sx, x - hw, x + hw), qy = std::clamp(sy, y - hh, y + hh);
          if (hypotf(qx - sx, qy - sy) < r) clear = false;
        }
        if (clear) label_at(im, f, words[k], x, y, kLegend);
      }
      // A head's numbers say what it is; a legend would cross its knobs.
      legend(im, f, text, 6, kLegend, legend_room(code, fc.w));
      break;
    }
  }
  frame(im, kRim);
  return im;
}

}  // namespace gen
