// WINDOWS.cpp -- the settings screens.
#include "WINDOWS.h"

#include <GL/gl.h>

#include <cmath>

#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "Kl_MNW.h"

namespace {

// Clips to the program units x0..x1, y0..y1 of the screen, each edge
// rounded to its own pixel so that bands sharing an edge share its pixel
// row or column: no seam, no pixel drawn by two bands.
void clip_to(float x0, float y0, float x1, float y1)
{
  OGL_scissors(x0, y0, x1 - x0, y1 - y0);   // ends what is batched, switches clipping on
  auto px = [](float u, float off) { return (int)lroundf((u + off) * mnw.xy_scale); };
  const int a = px(x0, mnw.win_x + mnw.xoff), b = px(x1, mnw.win_x + mnw.xoff);
  const int c = px(y0, mnw.win_y), d = px(y1, mnw.win_y);
  glScissor(a, c, b > a ? b - a : 0, d > c ? d - c : 0);
}

// The region a panel or well frame (styles 2 and 5) drawn at (x, y) w x h
// covers with its repeated middle pieces, which are opaque, less 2 units
// all round.  These styles grow 8 units down and to the right; their corner
// pieces are 30 wide and their top and bottom rows 30 high.
struct middle {
  float x0, y0, x1, y1;
};
middle middle_of(float x, float y, float w, float h)
{
  return {x + 30 + 2, y - 8 + 30 + 2, x + w + 8 - 30 - 2, y + h - 30 - 2};
}

// Draws a frame only in the four bands around `hole`, which what is drawn
// next covers: the same picture, with the hole filled once instead of twice.
void frame_around(int style, float x, float y, float w, float h, const char* title, const middle& hole)
{
  const float grow = (style == 2 || style == 3 || style == 5) ? 8 : 0;
  const float lo = y - grow, hi = y + h, left = x, right = x + w + grow;
  const float X0 = fmaxf(hole.x0, left), X1 = fminf(hole.x1, right);
  const float Y0 = fmaxf(hole.y0, lo), Y1 = fminf(hole.y1, hi);
  if (X1 - X0 < 4 || Y1 - Y0 < 4) {
    BTN_frame2(style, x, y, w, h, title);
    return;
  }
  const float band[4][4] = {
      {left, lo, right, Y0},   // below the hole
      {left, Y1, right, hi},   // above it
      {left, Y0, X0, Y1},      // left of it
      {X1, Y0, right, Y1},     // right of it
  };
  for (const auto& b : band) {
    if (b[2] <= b[0] || b[3] <= b[1]) continue;
    clip_to(b[0], b[1], b[2], b[3]);
    BTN_frame2(style, x, y, w, h, title);
  }
  OGL_scissors_end();
}

}  // namespace

void screen_frame()
{
  const float W = mnw.win_dx, H = mnw.win_dy;
  frame_around(1, 0, 0, W, H, mnw.wind_name, middle_of(26, 36, W - 52, H - 89));
  BTN_frame2(2, 26, 36, W - 52, H - 89, "");
}

void screen_frame_with_well(float x, float y, float w, float h)
{
  const float W = mnw.win_dx, H = mnw.win_dy;
  frame_around(1, 0, 0, W, H, mnw.wind_name, middle_of(26, 36, W - 52, H - 89));
  frame_around(2, 26, 36, W - 52, H - 89, "", middle_of(x, y, w, h));
  BTN_frame2(5, x, y, w, h, "");
}

void screen_frame_with_well(float x, float y, float w, float h, float x0, float y0, float x1, float y1)
{
  const float W = mnw.win_dx, H = mnw.win_dy;
  frame_around(1, 0, 0, W, H, mnw.wind_name, middle_of(26, 36, W - 52, H - 89));
  frame_around(2, 26, 36, W - 52, H - 89, "", middle_of(x, y, w, h));
  frame_around(5, x, y, w, h, "", {x0, y0, x1, y1});
}
