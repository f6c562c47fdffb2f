// sky_without_weather.h -- for simulator program tests that read the sky.
#pragma once

#include <cstring>

#include "Kl_MNW.h"
#include "KL_TYPES.h"

// For program tests that read the dome or the aircraft against a plain
// sky: called from the frame trace, it keeps the weather's art out of the
// picture.  Every frame the cloud layers and thermals are taken away and no
// shooting star may start; once, the stars are put straight below the eye
// and the moon's phase pictures made clear.
#include <GL/gl.h>

#include "INITGEN.h"
#include "KL_BITMAP.h"
#include "KL_TYPES_atm.h"

// The moon's phase pictures made clear, so the moon hides nothing.
inline void clear_moon_pictures()
{
  static unsigned char clear_px[4 * 4 * 4];
  for (int m = 146; m <= 168; m++) OGL_load_tex("clear moon", m, 0, GL_RGBA, 4, 4, clear_px);
}

inline void sky_without_weather_art(const char* stage)
{
  if (strcmp(stage, "update_scene_3d") == 0) mnw.puff01 = 0;
  for (int l = 0; l < ATM_CLOUD_LAYERS; l++) atm.cld_type[l] = CLD_NONE;
  atm.therm_prt = 0;
  static bool once = false;
  if (once || strcmp(stage, "present") != 0) return;
  once = true;
  for (auto& star : star_xyz) star[0] = 0, star[1] = -1555, star[2] = 0;
  clear_moon_pictures();
}
