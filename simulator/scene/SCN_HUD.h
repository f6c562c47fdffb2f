// SCN_HUD.h -- the two head-up displays: the flat one over the view (tapes,
// readouts, boresight, flight-path markers, pitch ladder, ILS bars) and the
// one drawn in the world (terrain grid, runway outlines, approach gates),
// and the box of the region that the world one draws.
#pragma once

// The world-space head-up display, drawn in the current 3-D transformation
// (local metres).  hits 1: the highway-in-the-sky display's reduced form.
void plot_cool_hud(int hits);
// The flat head-up display inside the view rectangle x1..x2 by y1..y2
// (program units).  hits 1: the highway-in-the-sky display's reduced form.
void plot_nrml_hud(float x1, float y1, float x2, float y2, int hits);
// The part of the region around the centre cell (ic, jc) at (cx, cz) m that
// a view toward `heading` (degrees) draws out to `dist` m: ahead and to both
// sides, stopping at the centre behind.  Grid box i_lo..i_hi, j_lo..j_hi,
// world box x_lo..x_hi, z_lo..z_hi (m).
void get_view_dims(int ic, int jc, int cx, int cz, int* i_lo, int* j_lo, int* i_hi, int* j_hi,
                   float* x_lo, float* z_lo, float* x_hi, float* z_hi, float heading, float dist);

// ---------------------------------------------------------------------------
// The geometry the displays draw, for the scene and its tests
// ---------------------------------------------------------------------------

// Program units per unit of tangent at the view centre: the focal length of
// the scene's projection with the current field of view and zoom.
float hud_focal_length(int hits);
// Height above the display centre (before the roll) of the ladder line of
// pitch p for the aircraft's pitch `the` (degrees).
float hud_ladder_offset(float p, float the, float f);
// The flight-path marker (reverse 0) or the reverse marker (1) of the
// user's aircraft for the display centre (cx, cy) in x1..x2 by y1..y2.
void hud_path_marker(int reverse, float cx, float cy, float f, float x1, float y1, float x2,
                     float y2, float* x, float* y);

enum { HUD_GATES = 15 };   // approach gates per runway end
// One approach gate: its centre (local m), half-height and half-width (m),
// and the across-track unit vector (x, z) its sides stand apart along.
struct hud_gate {
  float centre[3];
  float half_height, half_width;
  float across[2];
  float alpha;
};
// The gates of one runway end at `end` (local m) approached on heading
// `heading` (degrees), seen from `view`: none when the end lies 6 nm or
// more from the viewpoint across the ground.  Returns the count.
int hud_approach_gates(const float end[3], float heading, const float view[3],
                       hud_gate out[HUD_GATES]);
