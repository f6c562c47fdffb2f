// AVWidgets_art.cpp -- widget art from the interface sheet: window
// backgrounds, single elements and tracks, drawn at any size by repeating
// the middle third of stretchable pieces, tinted by the cockpit light.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <GL/gl.h>

#include "AVWidgets_art_table.h"
#include "AVWidgets_internal.h"

namespace {

// ===========================================================================
// The sheet's rectangles
// ===========================================================================

using avw_art::Piece;
using avw_art::Track;
using avw_art::element_art;
using avw_art::track_art;
using avw_art::window_art;

constexpr float SHEET = (float)avw_art::SHEET_TEXELS;

constexpr int THUMB = 22;          // thumb and slider knob, both ways
constexpr int SCROLL_THUMB = 18;   // elements of the thumbs
constexpr int SLIDER_THUMB = 7;
constexpr int PROGRESS_MARK = 21;
constexpr int PROGRESS_STEP = 9;   // width of the progress bar's repeated piece

template <typename T, size_t N> const T* row(const T (&table)[N], int index)
{
  return index >= 0 && index < (int)N ? &table[index] : nullptr;
}

// ===========================================================================
// The cockpit light
// ===========================================================================

const char* const light_names[3] = {"sim/graphics/misc/cockpit_light_level_r",
                                    "sim/graphics/misc/cockpit_light_level_g",
                                    "sim/graphics/misc/cockpit_light_level_b"};
AVLMDataRef light_refs[3];

// Found on first use and kept; looked up again only when a kept reference
// has gone (the manager was started anew).
bool find_lights()
{
  bool all = true;
  for (int k = 0; k < 3; k++) {
    if (!light_refs[k] || !AVLMIsDataRefGood(light_refs[k]))
      light_refs[k] = AVLMFindDataRef(light_names[k]);
    all = all && light_refs[k];
  }
  return all;
}

// ===========================================================================
// Tiling
// ===========================================================================

// One run of cells along an axis: screen offset from the piece's start,
// length (screen and art alike) and where the art starts within the piece.
struct Span {
  int at, length, art;
};

// The runs along one axis of target length `target` for art of length
// `art`.  `low_gets_more`: the leftover's larger half goes to the low end
// (rows) rather than the high end (columns).
std::vector<Span> spans(int target, int art, bool stretch, bool low_gets_more)
{
  const int third = art / 3;
  if (!stretch || target == art || third == 0) return {{0, art, 0}};
  const int n = target / third;
  const int left = target - n * third;
  const int half = left / 2;
  const int low = third + (low_gets_more ? left - half : half);
  const int high = third + (low_gets_more ? half : left - half);
  std::vector<Span> out;
  out.push_back({0, low, 0});
  const int middle = third + (art % 3) / 2;
  for (int k = 1; k < n - 1; k++) out.push_back({low + (k - 1) * third, third, middle});
  out.push_back({target - high, high, art - high});
  return out;
}

// Draws a piece at (left, bottom), its size taken from the rectangle where
// it stretches.  Turned: screen x runs along the sheet's y and screen y
// along its x, so a vertical piece lies horizontally.
void draw_piece(int left, int bottom, int right, int top, const Piece& p, bool turned)
{
  int aw = std::abs(p.w), ah = std::abs(p.h);
  bool sx = p.w < 0, sy = p.h < 0;
  if (turned) std::swap(aw, ah), std::swap(sx, sy);
  const int W = sx ? std::max(right - left, aw) : aw;
  const int H = sy ? std::max(top - bottom, ah) : ah;
  const std::vector<Span> cols = spans(W, aw, sx, false);
  const std::vector<Span> rows = spans(H, ah, sy, true);
  // Face culling is the simulator's and stays as found; a quad turned
  // round by its projection must still show.
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_CULL_FACE);
  glBegin(GL_QUADS);
  for (const Span& r : rows)
    for (const Span& c : cols) {
      const float x0 = (float)(left + c.at), x1 = x0 + (float)c.length;
      const float y0 = (float)(bottom + r.at), y1 = y0 + (float)r.length;
      // Sheet texels of the cell's corners: (s0, t0) at the screen's low
      // corner; turned, screen x follows t and screen y follows s.
      float s0, s1, t0, t1;
      if (!turned) {
        s0 = (float)(p.x + c.art), s1 = s0 + (float)c.length;
        t0 = (float)(p.y + r.art), t1 = t0 + (float)r.length;
        glTexCoord2f(s0 / SHEET, t0 / SHEET), glVertex2f(x0, y0);
        glTexCoord2f(s1 / SHEET, t0 / SHEET), glVertex2f(x1, y0);
        glTexCoord2f(s1 / SHEET, t1 / SHEET), glVertex2f(x1, y1);
        glTexCoord2f(s0 / SHEET, t1 / SHEET), glVertex2f(x0, y1);
      } else {
        s0 = (float)(p.x + r.art), s1 = s0 + (float)r.length;
        t0 = (float)(p.y + c.art), t1 = t0 + (float)c.length;
        glTexCoord2f(s0 / SHEET, t0 / SHEET), glVertex2f(x0, y0);
        glTexCoord2f(s0 / SHEET, t1 / SHEET), glVertex2f(x1, y0);
        glTexCoord2f(s1 / SHEET, t1 / SHEET), glVertex2f(x1, y1);
        glTexCoord2f(s1 / SHEET, t0 / SHEET), glVertex2f(x0, y1);
      }
    }
  glEnd();
  glPopAttrib();
}

// The state every piece is drawn in, with the tinted colour.
void begin_art()
{
  AVLMSetGraphicsState(0, 1, 0, 1, 0, 0, 0);
  AVLMBindTexture2d(AVLMGetTexture(0), 0);
  float rgb[3];
  avw_tint(rgb);
  glColor4f(rgb[0], rgb[1], rgb[2], 1.0f);
}

// An element, with its lit look over it in untinted white when asked.
void element(int left, int bottom, int right, int top, int index, bool lit, bool turned)
{
  const Piece* p = row(element_art, index);
  if (!p) return;
  draw_piece(left, bottom, right, top, *p, turned);
  if (lit && p->lit) {
    glColor4f(1, 1, 1, 1);
    if (const Piece* on = row(element_art, index + 1)) draw_piece(left, bottom, right, top, *on, turned);
    float rgb[3];
    avw_tint(rgb);
    glColor4f(rgb[0], rgb[1], rgb[2], 1.0f);
  }
}

// Where the thumb stands along its travel: 0 at the low end, 1 at the high
// end; the low end when the range is empty.
double ratio(int min, int max, int value)
{
  if (max == min) return 0;
  return std::clamp(((double)value - min) / ((double)max - min), 0.0, 1.0);
}

bool horizontal(int left, int bottom, int right, int top) { return top - bottom < right - left; }

} // namespace

void avw_tint(float rgb[3])
{
  rgb[0] = rgb[1] = rgb[2] = 1.0f;
  if (!find_lights()) return;
  for (int k = 0; k < 3; k++) rgb[k] = AVLMGetDataf(light_refs[k]);
}

// ===========================================================================
// Windows and elements
// ===========================================================================

AVW_EXPORT void AVDrawWindow(int32_t left, int32_t bottom, int32_t right, int32_t top,
                             int32_t style)
{
  const Piece* p = row(window_art, style);
  if (!p) return;
  begin_art();
  draw_piece(left, bottom, right, top, *p, false);
}

AVW_EXPORT void AVGetWindowDefaultDimensions(int32_t style, int32_t* width, int32_t* height)
{
  const Piece* p = row(window_art, style);
  if (!p) return;
  if (width) *width = std::abs(p->w);
  if (height) *height = std::abs(p->h);
}

AVW_EXPORT void AVDrawElement(int32_t left, int32_t bottom, int32_t right, int32_t top,
                              int32_t index, int32_t lit)
{
  if (!row(element_art, index)) return;
  begin_art();
  element(left, bottom, right, top, index, lit != 0, false);
}

AVW_EXPORT void AVGetElementDefaultDimensions(int32_t index, int32_t* width, int32_t* height,
                                              int32_t* can_be_lit)
{
  const Piece* p = row(element_art, index);
  if (!p) return;
  if (width) *width = std::abs(p->w);
  if (height) *height = std::abs(p->h);
  if (can_be_lit) *can_be_lit = p->lit;
}

// ===========================================================================
// Tracks
// ===========================================================================

AVW_EXPORT void AVDrawTrack(int32_t left, int32_t bottom, int32_t right, int32_t top,
                            int32_t min, int32_t max, int32_t value, int32_t type, int32_t lit)
{
  const Track* t = row(track_art, type);
  if (!t) return;
  const double at = ratio(min, max, value);
  const bool across = horizontal(left, bottom, right, top);
  const bool turned = (type == AVTRACK_SCROLL_BAR && across) || (type == AVTRACK_SLIDER && !across);
  const bool lit_thumb = lit && t->art.lit;
  begin_art();
  if (type == AVTRACK_PROGRESS) {
    // The fixed piece repeated side by side across the whole width.
    const int width = right - left;
    for (int k = 0; k <= width / PROGRESS_STEP; k++)
      draw_piece(left + k * PROGRESS_STEP, bottom, right, top, t->art, false);
    const int a = (int)(at * width);
    element(left + a - a % PROGRESS_STEP, bottom, right, top, PROGRESS_MARK, false, false);
    return;
  }
  draw_piece(left, bottom, right, top, t->art, turned);
  const int ends = t->low_button + t->high_button;
  if (type == AVTRACK_SCROLL_BAR && !across) {
    const int y = (int)(at * std::max(0, top - bottom - THUMB - ends)) + bottom + t->low_button + THUMB / 2;
    element(left, y - THUMB / 2, left + THUMB, y + THUMB / 2, SCROLL_THUMB, lit_thumb, false);
  } else if (type == AVTRACK_SCROLL_BAR) {
    const int x = (int)(at * std::max(0, right - left - THUMB - ends)) + left + t->low_button + THUMB / 2;
    element(x - THUMB / 2, top - THUMB, x + THUMB / 2, top, SCROLL_THUMB, lit_thumb, true);
  } else if (type == AVTRACK_SLIDER && across) {
    const int x = (int)(at * std::max(0, right - left - THUMB)) + left + THUMB / 2;
    element(x - THUMB / 2, bottom, x + THUMB / 2, bottom + THUMB, SLIDER_THUMB, lit_thumb, false);
  } else if (type == AVTRACK_SLIDER) {
    const int y = (int)(at * std::max(0, top - bottom - THUMB)) + bottom + THUMB / 2;
    element(left, y - THUMB / 2, left + THUMB, y + THUMB / 2, SLIDER_THUMB, lit_thumb, true);
  }
}

AVW_EXPORT void AVGetTrackDefaultDimensions(int32_t type, int32_t* thickness, int32_t* can_be_lit)
{
  const Track* t = row(track_art, type);
  if (!t) return;
  if (thickness) *thickness = std::min(std::abs(t->art.w), std::abs(t->art.h));
  if (can_be_lit) *can_be_lit = t->art.lit;
}

AVW_EXPORT void AVGetTrackMetrics(int32_t left, int32_t bottom, int32_t right, int32_t top,
                                  int32_t min, int32_t max, int32_t value, int32_t type,
                                  int32_t* is_vertical, int32_t* low_button, int32_t* low_page,
                                  int32_t* thumb, int32_t* high_page, int32_t* high_button)
{
  if (type != AVTRACK_SCROLL_BAR && type != AVTRACK_SLIDER) return;
  const Track& t = track_art[type];
  const bool across = horizontal(left, bottom, right, top);
  const int start = across ? left : bottom, end = across ? right : top;
  // The thumb's centre where it is drawn: its travel is what the buttons
  // and the thumb itself leave of the track, never less than nothing.
  const int travel = std::max(0, end - start - THUMB - t.low_button - t.high_button);
  const int centre = (int)(ratio(min, max, value) * travel + 0.5) + start + t.low_button + THUMB / 2;
  if (is_vertical) *is_vertical = across ? 0 : 1;
  if (low_button) *low_button = t.low_button;
  if (high_button) *high_button = t.high_button;
  if (thumb) *thumb = THUMB;
  if (low_page) *low_page = centre - THUMB / 2 - t.low_button - start;
  if (high_page) *high_page = end - THUMB / 2 - t.high_button - centre;
}
