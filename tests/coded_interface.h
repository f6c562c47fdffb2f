// Stand-ins for the interface texture (index 300) in drawing tests: a coded
// one whose every texel holds its own coordinates, so a pixel read back
// names the sprite or glyph texel that shows there, and a white one, so each
// glyph and sprite shows as a solid block of the colour it is drawn in.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <ostream>

#include "KL_BITMAP.h"

// Texel (s, t) of the coded texture: red = s mod 256, green = t mod 256,
// blue = 32 + 64 (s / 256) + 128 (t / 256).
inline void load_interface_stand_in(bool coded)
{
  for (int t = 0; t < 512; t++)
    for (int s = 0; s < 512; s++) {
      unsigned char* d = scratch_array + ((size_t)t * 512 + s) * 4;
      d[0] = coded ? (unsigned char)(s & 255) : 255;
      d[1] = coded ? (unsigned char)(t & 255) : 255;
      d[2] = coded ? (unsigned char)(32 + 64 * (s >> 8) + 128 * (t >> 8)) : 255;
      d[3] = 255;
    }
  OGL_load_tex("general_interface", 300, 0, GL_RGBA, 512, 512, scratch_array);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

struct texel {
  int s, t;
  bool operator==(const texel& o) const { return s == o.s && t == o.t; }
};

inline std::ostream& operator<<(std::ostream& os, const texel& x)
{
  return os << "(" << x.s << ", " << x.t << ")";
}

// The coded texel shown at window pixel x, y; (-1, -1) where none shows.
inline texel coded_texel_at(int x, int y)
{
  unsigned char p[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  int b = p[2] - 32;
  if (b < 0 || b % 64 != 0 || b > 192) return {-1, -1};
  return {p[0] + 256 * ((b / 64) & 1), p[1] + 256 * (b / 128)};
}
