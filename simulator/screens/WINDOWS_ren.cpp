// WINDOWS_ren.cpp -- the rendering screen (screen 6): texture and display
// resolution, the language, what kinds of scenery and traffic are drawn,
// field of view and view offsets, the frame-rate floor, and a read-out of
// the graphics card and of how full the world tables and texture slots are.
#include "WINDOWS.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "KL_BTN.h"
#include "KL_DRPLANE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"

namespace {

enum { COLOUR_TEXT = 61, FONT_SMALL = 104 };
// A caption set above a digit field or a list sits clear of its upper
// arrows, which reach 26 units above the field's baseline.
const float CAPTION_ABOVE_FIELD = 29;

void label(float x, float y, const char* s) { BTN_util_draw_label(x, y, LABEL_ONE_LINE, s); }

void gl_text(float x, float y, GLenum which)
{
  const char* s = (const char*)glGetString(which);
  if (s) OGL_string(COLOUR_TEXT, x, y, s, 9999, FONT_SMALL);
}

// A check box over an int that only ever holds 0 or 1 here.
struct draw_switch {
  float x, y;
  int* field;
  int caption;
  const char* help;
};

// Capacity of each region table the read-out shows.
struct table_use {
  const int* used;
  int capacity;
};

// Count and whole percentage, truncated, of a table's use.
void usage_row(float x_count, float x_pct, float y, int used, int capacity)
{
  OGL_number(COLOUR_TEXT, x_count, y, (float)used, 5, 0, 0, FONT_SMALL);
  OGL_number(COLOUR_TEXT, x_pct, y, (float)ren_percent(used, capacity), 2, 0, 0, FONT_SMALL);
}

}  // namespace

int ren_percent(int used, int capacity)
{
  if (capacity <= 0 || used <= 0) return 0;
  return (int)((long long)used * 100 / capacity);
}

int ren_slots_in_use(int lo, int hi)
{
  int n = 0;
  for (int i = lo; i <= hi && i < TEX_INDEXES; i++)
    if (i >= 0 && ram.vram[i] > 0) n++;
  return n;
}

void ren_set_language(int lang)
{
  // The language set-up reads the text table and the menu file again, so a
  // click on the language already chosen refreshes both.
  mnw.lang = lang;
  MACIBM_setupforlang(1);
}

void manage_ren()
{
  BTN_frame2(1, 0, 0, mnw.win_dx, mnw.win_dy, mnw.wind_name);
  const float w = mnw.win_dx - 52;
  BTN_frame2(2, 26, 487, w, 120, mnw.text[400]);
  BTN_frame2(2, 26, 336, w, 141, mnw.text[401]);
  BTN_frame2(2, 26, 205, w, 121, mnw.text[402]);
  BTN_frame2(2, 26, 36, w, 159, "");
  BTN_frame2(5, 38, 48, mnw.win_dx - 75, 135, "");

  BTN_textlist(170, 563, &mnw.tres, mnw.text[118], mnw.text[119],
               "The changes will take a few moments to apply while all the textures are read in again at the new "
               "resolution.");
  BTN_boolean(650, 573, &mnw.setres, mnw.text[120],
              "This is normally turned on, causing Aerovant to set your computer to the same res as as Aerovant. You "
              "could try turning it off to run at different monitor resolutions than Aerovant, though, if you like.");
  const char* res_help = "This is the monitor resolution you wish to run at. 1024x768 is recomended.";
  BTN_float_range(66, 112, 514, &mnw.xres_req, 4, 0, 1024, 9999, mnw.text[121], res_help);
  // The height field and the colour list stand too near the field on their
  // left for a caption between: theirs go above them, clear of its digits
  // (the height's just right of the texture list's lower arrow).
  BTN_float_range(66, 175, 514, &mnw.yres_req, 4, 0, 768, 9999, "", res_help);
  label(184, 514 + CAPTION_ABOVE_FIELD, mnw.text[122]);
  int depth = mnw.cres_req == 32 ? 1 : 0;
  if (BTN_textlist(320, 514, &depth, mnw.text[123], "",
                   "The changes will take effect at re-start. At least 16 meg of VRAM is required for 32-bit color."))
    mnw.cres_req = depth == 1 ? 32 : 16;
  char depth_caption[KL_STR];
  snprintf(depth_caption, sizeof depth_caption, "%s", mnw.text[214]);
  if (char* bar = strchr(depth_caption, '|')) *bar = 0;
  label(320 - 3.0f * (float)strlen(depth_caption), 514 + CAPTION_ABOVE_FIELD, depth_caption);

  int buildings = set.aglevel > 0 ? 1 : 0;
  const draw_switch switches[] = {
      {50, 444, &set.drawacf, txt(124), "This will draw other aircraft flying around, hitting the frame-rate a bit."},
      {50, 404, &set.drawobs, txt(125), "This will draw custom buildings, etc, hitting the frame-rate a bit."},
      {50, 364, &buildings, txt(126),
       "This will draw hundreds of auto-generated buildings. You must have a high-end machine for this one!"},
      {160, 444, &set.drawtexlites, txt(127),
       "This will draw textured rather than point lights on the runways, etc. It is pretty video-card intensive."},
      {160, 404, &set.drawgload, txt(128), "This will dim the view as you pull high-G, simulating blackout."},
      {270, 444, &set.drawtlines, txt(129), "This will draw taxilines at the airports."},
      {270, 404, &set.drawfires, txt(130),
       "This will draw random forest fires, which you can put out by flying over them in the B-26 and dropping "
       "flame retardant on them."},
      {380, 444, &set.drawrigs, txt(131),
       "This will draw oil rigs for you to land helicopters (or the V-22 Osprey?\?\?) on."},
      {380, 404, &set.drawships, txt(132),
       "This will draw aircraft carriers and frigates which you can land planes and helos on."},
      {490, 444, &set.drawvectors, txt(133),
       "This will draw roads, railroad tracks, and powerlines in accurate locations, allowing you to practice "
       "landing on highways after an engine failure."},
      {490, 404, &set.drawcars, txt(134),
       "This will draw cars on the roads, allowing you to practice merging with highway traffic as you land after "
       "an engine-failure."},
  };
  for (const draw_switch& s : switches) {
    const int changed = BTN_boolean(s.x, s.y, s.field, mnw.text[s.caption], s.help);
    // The building switch toggles the density between none and the least.
    if (changed && s.field == &buildings) set.aglevel = buildings;
  }
  // Cars drive on the roads only.
  if (!set.drawvectors) set.drawcars = 0;

  static const char* const languages[6] = {"|English", "|French", "|German", "|Italian", "|Spanish", "|Korean"};
  for (int k = 0; k < 6; k++) {
    int on = mnw.lang == k ? 1 : 0;
    if (BTN_boolean(700, 454.0f - 20 * k, &on, languages[k], "")) ren_set_language(k);
  }

  BTN_int_range(66, 150, 364, &set.aglevel, 2, 0, 5, mnw.text[135],
                "This controls how many buildings are auto-generated. Higher number means more densely-packed "
                "buildings.");
  BTN_int_range(66, 260, 364, &set.agdist, 2, 1, 20, mnw.text[136],
                "This controls how far away buildings are auto-generated. Higher number means more buildings, "
                "plotted from greater distances away.");
  BTN_float_range(66, 110, 282, &scn.FOV, 4, 1, 15, 160, mnw.text[137],
                  "This indicates how wide the field of view is. Narrower field of view like using a zoom-lense. 70 "
                  "degrees is the default.");
  float floor_fps = mnw.prd_max > 0 ? 1 / mnw.prd_max : 12.5f;
  if (BTN_float_range(66, 120, 232, &floor_fps, 3, 1, 12.5f, 99.9f, mnw.text[138],
                      "Aerovant will automatically reduce the visibility to keep the frame rate at least this high. A "
                      "higher frame-rate is desired by the flight model."))
    mnw.prd_max = ren_floor_to_prd(floor_fps);
  const char* off_help =
      "Experiment with these offsets if using multiple computers for wrap-around views, as set up in the internet "
      "options screen.";
  BTN_float_range(66, 370, 282, &scn.FOV_offdeg_lat, 3, 1, -90, 90, mnw.text[139], off_help);
  BTN_float_range(66, 420, 282, &scn.FOV_offrat_lat, 3, 2, -9.9f, 9.9f, mnw.text[140], off_help);
  BTN_float_range(66, 370, 232, &scn.FOV_offdeg_vrt, 3, 1, -90, 90, mnw.text[141], off_help);
  BTN_float_range(66, 420, 232, &scn.FOV_offrat_vrt, 3, 2, -9.9f, 9.9f, mnw.text[142], off_help);
  const char* vert_help = "This monitor will be an external view tilted on it's side 90 degrees.";
  BTN_boolean(700, 282, &con.vert1, mnw.text[590], vert_help);
  BTN_boolean(700, 232, &con.vert2, mnw.text[591], vert_help);

  // Read-out of the card and of the tables.
  label(50, 165, mnw.text[143]);
  label(50, 155, mnw.text[144]);
  OGL_string(COLOUR_TEXT, 50, 145, mnw.text[594], mnw.win_dx - 100, FONT_SMALL);
  label(50, 115, mnw.text[145]);
  for (int k = 0; k < 4; k++) label(50, 105.0f - 10 * k, mnw.text[txt_span(146, 149) + k]);
  label(50, 65, mnw.text[512]);
  label(50, 55, mnw.text[521]);
  gl_text(200, 165, GL_VENDOR);
  gl_text(200, 155, GL_RENDERER);
  gl_text(400, 155, GL_VERSION);
  OGL_number(COLOUR_TEXT, 236, 115, return_vram(), 4, 0, 0, FONT_SMALL);
  const table_use tables[6] = {{&ram.road_max_used, 65000},     {&ram.trail_max_used, 32000},
                               {&ram.railroad_max_used, 44000}, {&ram.powerline_max_used, 18000},
                               {&ram.taxiline_max_used, 5000},  {&ram.river_max_used, 50000}};
  for (int k = 0; k < 6; k++) usage_row(194, 236, 105.0f - 10 * k, *tables[k].used, tables[k].capacity);
  usage_row(554, 596, 105, ren_slots_in_use(351, 999), 651);
  usage_row(554, 596, 95, ren_slots_in_use(1000, 3999), 3001);
  usage_row(554, 596, 85, ren_slots_in_use(4000, 4699), 701);
  usage_row(554, 596, 75, ram.geo_runways_used, 1999);
  usage_row(554, 596, 65, ram.runway_polys_used, 44999);
}

float ren_floor_to_prd(float floor_fps)
{
  if (floor_fps < 12.5f) floor_fps = 12.5f;
  if (floor_fps > 99.9f) floor_fps = 99.9f;
  return 1 / floor_fps;
}
