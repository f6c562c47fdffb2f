// INITGEN_tex.cpp -- the world's fixed textures: planet, runway markings,
// buildings, clouds, fire, overlays, moon phases, roads and trees, each in
// its slot of the one texture space.  Only the groups that depend on what
// changed since the last call are loaded again.
#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "INITGEN.h"
#include "INITNAV.h"
#include "INITPLN.h"
#include "INLINE.h"
#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace {

int o_ogl_res = -99, o_planet = -99, o_ogl_res_INI = -99;
bool first_call = true;

void tex(int slot, int filter, const char* name)
{
  int w, h;
  OGL_texbmp(BMP_TEXTURE, slot, filter, name, &w, &h);
}

// The runway set of one pavement, pairs of slots from 54: asphalt on the
// even slot, concrete on the odd one.
void runway_set(const char* pavement, int odd)
{
  static const char* names[] = {
      "rway_blas", "rway_dis1", "rway_dis2", "rway_dis3", "rway_thr1", "rway_thr2",
      "numbers:rway_L", "numbers:rway_C", "numbers:rway_R", "numbers:rway_0L", "numbers:rway_1L",
      "numbers:rway_2L", "numbers:rway_3L", "numbers:rway_0R", "numbers:rway_1R", "numbers:rway_2R",
      "numbers:rway_3R", "numbers:rway_4R", "numbers:rway_5R", "numbers:rway_6R", "numbers:rway_7R",
      "numbers:rway_8R", "numbers:rway_9R", "rway_fdmk", "rway_tdz1", "rway_tdz2", "rway_tdz3",
      "rway_turn", "rway_pave", "rway_line",
  };
  for (int k = 0; k < (int)(sizeof names / sizeof names[0]); k++) {
    char name[KL_STR];
    snprintf(name, sizeof name, "runways:%s:%s", pavement, names[k]);
    tex(54 + 2 * k + odd, TEX_RGB, name);
  }
}

// The river bank drawn by its alpha alone: a one-byte texture of the
// bank's alpha channel, with its own mip levels.
void riverbank()
{
  int w = 0, h = 0;
  OGL_texbmp(BMP_TEXTURE, TEX_RIVERBANK, TEX_BRIGHT, "world:roads:riverbank", &w, &h);
  if (w > RIVERBANK_MAX || h > RIVERBANK_MAX) {
    MACIBM_alert(0, "Oops!", "Riverbank texture cannot exceeed 256x256!", "", "", 16);
    return;
  }
  static unsigned char alpha[RIVERBANK_MAX * RIVERBANK_MAX];
  // The size is the loader's, after its scaling for the texture
  // resolution: the texels it left in the shared buffer.
  for (int i = 0; i < w * h; i++) alpha[i] = scratch_array[4 * i + 3];
  OGL_load_tex("land-use border", TEX_RIVERBANK, 0, GL_ALPHA, w, h, alpha);
  OGL_mini_me("land-use border", TEX_RIVERBANK, TEX_RGB_MIP, GL_ALPHA, w, h, alpha);
}

void resolution_group()
{
  tex(53, TEX_BRIGHT, "runways:skids");
  runway_set("asphalt", 0);
  runway_set("concrete", 1);
  tex(114, TEX_KEY, "runways:grass:rway_line");
  tex(115, TEX_KEY, "runways:dirt:rway_line");
  tex(116, TEX_KEY, "runways:grav:rway_line");
  tex(122, TEX_KEY, "runways:grass:rway_thr1");
  tex(123, TEX_KEY, "runways:dirt:rway_thr1");
  tex(124, TEX_KEY, "runways:grav:rway_thr1");
  tex(117, TEX_RGB, "runways:asphalt:helipad");
  tex(118, TEX_RGB, "runways:concrete:helipad");
  tex(119, TEX_KEY, "runways:grass:helipad");
  tex(120, TEX_KEY, "runways:dirt:helipad");
  tex(121, TEX_KEY, "runways:lakebed:rway_lakebed");
  tex(192, TEX_RGB, "runways:taxiline");

  tex(125, TEX_RGB_MIP, "world:buildings:buildings");
  tex(126, TEX_RGB_MIP, "world:buildings:buildings_LIT");
  tex(127, TEX_RGB, "world:buildings:deck");
  tex(128, TEX_RGB, "world:buildings:surfaces");
  tex(129, TEX_RGB, "world:roads:cars");
  tex(130, TEX_RGB_MIP, "world:HITS1");
  tex(131, TEX_RGB_MIP, "world:HITS2");
  tex(TEX_NO_LITEMAP, TEX_RGB, "world:no_litemap");

  char name[KL_STR];
  snprintf(name, sizeof name, "world:clouds:cld_cirrus%d", 1 + rand15() * 4 / 32768);
  tex(132, TEX_BRIGHT, name);
  tex(133, TEX_BRIGHT, "world:clouds:cld_cumulus");

  tex(134, TEX_BRIGHT, "world:fire:fire");
  tex(135, TEX_BRIGHT, "world:fire:flame_burner_fast");
  tex(136, TEX_BRIGHT, "world:fire:flame_burner_slow");
  tex(137, TEX_BRIGHT, "world:fire:flame_rocket_liq");
  tex(138, TEX_BRIGHT, "world:fire:flame_rocket_sol");

  tex(139, TEX_BRIGHT, "world:overlays:bsnow");
  tex(140, TEX_BRIGHT_MIP, "world:overlays:fence");
  tex(141, TEX_BRIGHT, "world:overlays:lights");
  tex(142, TEX_BRIGHT, "world:overlays:prop_disc");
  tex(143, TEX_BRIGHT, "world:overlays:smoke");
  tex(145, TEX_BRIGHT, "world:overlays:wake");

  for (int m = 1; m <= 23; m++) {
    snprintf(name, sizeof name, "world:moon:moon%02d", m);
    tex(145 + m, TEX_BRIGHT, name);
  }
  tex(185, TEX_RGB_MIP, "world:movie");

  tex(186, TEX_KEY_MIP, "world:roads:highway");
  tex(187, TEX_KEY_MIP, "world:roads:highway_bridge");
  tex(188, TEX_KEY_MIP, "world:roads:trail");
  tex(189, TEX_KEY_MIP, "world:roads:trail_bridge");
  tex(190, TEX_KEY_MIP, "world:roads:railroad");
  tex(191, TEX_KEY_MIP, "world:roads:railroad_bridge");
  riverbank();
}

void trees()
{
  tex(198, TEX_BRIGHT_MIP, "world:trees:tree_side");
  tex(199, TEX_BRIGHT_MIP, "world:trees:Tree1_0_0");
  char name[KL_STR];
  for (int k = 1; k <= 5; k++) {
    snprintf(name, sizeof name, "world:trees:Tree1_%d_0", k);
    tex(199 + k, TEX_KEY_MIP, name);
  }
}

}  // namespace

void texture_update_restart()
{
  o_ogl_res = o_planet = o_ogl_res_INI = -99;
  first_call = true;
}

void texture_update()
{
  if (first_call) {
    o_ogl_res_INI = mnw.tres;
    first_call = false;
  }
  const bool res_changed = mnw.tres != o_ogl_res;
  const bool planet_changed = mnw.planet != o_planet;
  if (!res_changed && !planet_changed) return;

  if (mnw.tres != o_ogl_res_INI) {
    // A new texture resolution: the aircraft's paint and panels, the
    // region's textures and the flight itself start again.
    for (int p = 0; p < ACFT_SLOTS; p++) load_plane(p);
    if (mnw.top_win != 0) MACIBM_startwind(0, "texture_update");
    load_region(1, "texture_update");
    init_flt_0(208, 201);
  }
  if (mnw.planet == 1) {
    tex(TEX_PLANET1, TEX_RGB, "mars1");
    tex(TEX_PLANET2, TEX_RGB, "mars2");
  } else {
    tex(TEX_PLANET1, TEX_RGB, "earth1");
    tex(TEX_PLANET2, TEX_RGB, "earth2");
  }
  if (res_changed) resolution_group();
  trees();
  o_planet = mnw.planet;
  o_ogl_res = mnw.tres;
  o_ogl_res_INI = mnw.tres;
}
