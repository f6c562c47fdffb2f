// screen_test_support.h -- for tests that draw settings screens one frame
// at a time: the texts the widgets draw, plain stand-in textures, and the
// pointer moves, clicks and drags of one frame.
#pragma once

#include <GL/gl.h>

#include <string>
#include <vector>

#include "KL_BITMAP.h"
#include "KL_BTN.h"
#include "Kl_MNW.h"

namespace {

struct drawn_text {
  int colour;
  float x, y;
  std::string s;
};
std::vector<drawn_text> texts;

void on_text(int colour, float x, float y, const char* s, int) { texts.push_back({colour, x, y, s}); }

// Plain grey stand-ins for the interface sheet and the aircraft seen from
// above, which the widgets and the map symbols draw with.
void load_plain_textures()
{
  static bool done = false;
  if (done) return;
  done = true;
  for (int k = 0; k < 512 * 512; k++) {
    unsigned char* d = scratch_array + (size_t)k * 4;
    d[0] = d[1] = d[2] = 180;
    d[3] = 255;
  }
  OGL_load_tex("general_interface", 300, 0, GL_RGBA, 512, 512, scratch_array);
  OGL_load_tex("plane_top", 52, 0, GL_RGBA, 64, 64, scratch_array);
}

// The pointer of one screen frame.
struct ScreenMouse {
  static void idle()
  {
    mnw.mx = mnw.my = -500;
    mnw.mouse_clicked = mnw.now_dragging = 0;
  }
  // One frame of a screen with a click at (x, y).
  template <class F>
  static void click(F screen, float x, float y)
  {
    mnw.mx = x, mnw.my = y;
    mnw.mouse_clicked = 1;
    mnw.now_dragging = 1;
    screen();
    idle();
  }
  // One frame with the mouse held and dragged to (x, y).
  template <class F>
  static void drag(F screen, float x, float y)
  {
    mnw.mx = x, mnw.my = y;
    mnw.now_dragging = 1;
    mnw.mouse_clicked = 0;
    screen();
    idle();
    slider_grabbed = 0;
  }
  // A check box drawn at (x, y) takes clicks 4 units above its baseline.
  template <class F>
  static void tick(F screen, float x, float y) { click(screen, x, y + 4); }
};

}  // namespace
