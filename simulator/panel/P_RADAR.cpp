// P_RADAR.cpp -- the weather-radar picture: the region's precipitation
// field as one 256 x 256 texture in five colour levels, and its quad.
#include <GL/gl.h>

#include <cmath>

#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"
#include "P_UPDATE.h"

namespace {

// The colours of the five levels, taken once from the colour table so a
// later change of the table leaves the picture's colours alone.
unsigned char rad_col[5][3];
bool rad_col_set;
unsigned char radar_pixels[RADAR_DIM * RADAR_DIM * 4];

unsigned char colour_byte(float v)
{
  const float c = v < 0 ? 0 : (v > 1 ? 1 : v);
  return (unsigned char)lroundf(c * 255);
}

}  // namespace

void update_radar_tex()
{
  if (!rad_col_set) {
    for (int k = 0; k < 5; k++)
      for (int c = 0; c < 3; c++) rad_col[k][c] = colour_byte(col_rgb[49 + k][c]);
    rad_col_set = true;
  }
  const int pl = mnw.planet == 1 ? 1 : 0;
  const float f = (atm.rain + atm.tstm) * 0.5f * 4.99f;
  for (int j = 0; j < RADAR_DIM; j++) {
    const int fj = j * lat_secs[pl] * 128 / RADAR_DIM;
    for (int i = 0; i < RADAR_DIM; i++) {
      const int fi = i * lon_secs[pl] * 128 / RADAR_DIM;
      const float v = f * wxr[fi][fj];
      // A weather heavier than the scale expects stays at the top level.
      const int k = v >= 4 ? 4 : (v > 0 ? (int)v : 0);
      unsigned char* p = radar_pixels + 4 * (j * RADAR_DIM + i);
      p[0] = rad_col[k][0], p[1] = rad_col[k][1], p[2] = rad_col[k][2];
      p[3] = k == 0 ? 0 : 255;
    }
  }
  OGL_load_tex("radar texture", RADAR_TEX, 0, GL_RGBA, RADAR_DIM, RADAR_DIM, radar_pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void plot_radar_tex(float left, float bottom, float right, float top, float x1, float y1, float x2,
                    float y2, float x3, float y3, float x4, float y4, float alpha)
{
  // Before the first region's picture is built there is nothing to show
  // (binding the empty slot would end the program).
  if (ram.vram[RADAR_TEX] == 0) return;
  OGL_scissors(left, bottom, right - left, top - bottom);
  OGL_2dquad(RADAR_TEX, 61, alpha, x1, y1, 0, 0, x2, y2, 0, 1, x3, y3, 1, 1, x4, y4, 1, 0, 1,
             ATEST_OFF, BLEND_ON);
  OGL_scissors_end();
}
