// SCN_SKY.h -- the air between the eye and the world (visibility, frame
// flags, sun and moon, tints), the sky colours, and the cloud layers,
// thermals, stars, lightning and the windshield precipitation of the scene.
#pragma once

#include <vector>

#include "KL_TYPES_atm.h"

// ---------------------------------------------------------------------------
// Visibility, daylight and tints (each frame, after the camera)
// ---------------------------------------------------------------------------

// What the frame derives from the weather around the eye; cleared and
// refilled every frame by the scene driver.
struct sky_frame_struct {
  // overcast bands of each cloud layer, m above sea level
  float tops[ATM_CLOUD_LAYERS], top_lo[ATM_CLOUD_LAYERS];
  float base_hi[ATM_CLOUD_LAYERS], base_lo[ATM_CLOUD_LAYERS];
  float mid_off[ATM_CLOUD_LAYERS];   // m, eye above the middle of the layer
  // frame flags (0/1)
  int below_terrain_range, high, above_overcast, ground_visible, draw_fires, draw_lightning;
  int nearer_layer, farther_layer, heavier_layer;
  // tints, 0..1 (strobe may be below 0: no flash)
  float red_tint, flash, strobe;
};

// The overcast bands of both layers from atm and con.view_ele.
void overcast_bands(sky_frame_struct& s);
// atm.vis_terr and atm.vis_flight for the eye, after overcast_bands.
void sky_visibility(const sky_frame_struct& s);
// The frame flags, after sky_visibility.
void sky_frame_flags(sky_frame_struct& s);
// scn.sm_dec, sm_azi and sm_deg_off_horiz from the clock, the date and the
// user's aircraft's position.
void sun_and_moon();
// The unit direction from the eye to the sun (body 0) or the moon (1) in
// local axes (x east, y up, z south), from scn.sm_azi, sm_dec and the user's
// latitude: where the disc is drawn; its y is the sine of the elevation.
void sky_body_direction(int body, float* out);
// The three tints (eases the redout over mnw.prd), after the flags.
void sky_tints(sky_frame_struct& s);
// All of the above in order.
void sky_frame(sky_frame_struct& s);
// The eased redout, 0..1 (zero at start).
extern float sky_redout;

// ---------------------------------------------------------------------------
// Sky colours
// ---------------------------------------------------------------------------

// Minimum size of the sky colour bitmap, pixels.
enum { SKY_BMP_W = 1024, SKY_BMP_H = 254 };
// Reads the sky colour bitmap `name` of the bitmaps folder once into
// con.raw_sky_color, raw_wat_color and raw_lit_color; a missing, unreadable,
// not 24-bit or too small bitmap is a fatal alert.
void get_sky_colors(const char* name);
// Square root of the standard density at elevation ele (m) over sea level's.
float sky_density_ratio(float ele);
// The frame's colours: con.rgb_sky, rgb_water, rgb_cloud, the manual
// lighting, scn.lite_rat_on, set.cockpit_lite_on and palette colour 93,
// from the sun elevation, the overcast bands and the tints.  ambient and
// diffuse (3 each) get the light colours before the altitude weights;
// overcast_horizon (3) the horizon colour under an overcast, untinted.
void sky_colours(const sky_frame_struct& s, float* ambient, float* diffuse, float* overcast_horizon);

// ---------------------------------------------------------------------------
// Clouds, stars, lightning, precipitation
// ---------------------------------------------------------------------------

// One cloud layer of atm (0 or 1): the cirrus sheet (type 1) or the
// billboard field (types 2..4) on a grid fixed to the ground, faded towards
// the flight visibility.  Other types draw nothing.
void plot_clouds(int layer);
// The caps of the thermals over the visible terrain cells.
void plot_thermals();
// The stars (brightness from the zenith colour r, g, b and the visibility),
// the shooting star over the screen window x1..x2, y1..y2 (program units),
// and the sun and moon.
void plot_stars(float r, float g, float b, float x1, float y1, float x2, float y2);
void plot_lightning();            // the branches of the current bolt
// Rain or snow on the windshield below `layer`, 2-D over the window; writes
// atm.prec_rat every call.
void plot_window_precip(float x1, float y1, float x2, float y2, int layer);

// What the passes decide, for their users and tests.
float star_brightness(float r, float g, float b);        // before the tiers
float sky_body_alpha(int body, float r, float g, float b);  // 0 sun, 1 moon
int moon_texture();                                      // moon phase texture slot
float precip_height_factor(int layer);                   // 0..1 below `layer`
enum { PRECIP_MAX = 1000 };                              // drops or flakes at most
extern int precip_drawn;                                 // drawn by the last call

// When set, plot_clouds records what it walks and draws.
struct cloud_capture_struct {
  struct cell { long key; bool covered, inside; };
  struct billboard {
    long key;
    float lat, lon;                  // degrees, the cell's grid point
    float x, y, z, w, hh, s0, t0, s1, t1, psi, alpha, r, g, b;
  };
  float y0 = 0;                      // drawing height of the last layer, m
  std::vector<cell> walked;
  std::vector<billboard> billboards;
};
extern cloud_capture_struct* cloud_capture;
