// P_TAPE.h -- the panel's shared plotters: numbered tapes and their bug,
// sliding strips and rolling drums, the dragged lever, the compass card and
// the labelled numbers of the systems display, and the moving map's symbols.
#pragma once

// One glyph of a tape label, offset from the label's start.
struct tape_glyph {
  float dx, dy;
  char c;
};
// The glyphs that label mark m of a tape (kind 6 a heading tape), or 0 when
// the mark carries no label.  At most 5 glyphs.
int tape_label(float m, int kind, int label_every, tape_glyph out[5]);
// The drum values of a rolling counter of `digits` drums (units first): each
// drum turns on while the one to its right goes from 9 to 10.
void drum_values(float value, int digits, float out[6]);

void plot_clear_tape(int colour, int line_colour, float label_x, float tape_x, float centre_y,
                     float half_len, float window, float value, float step, int label_every,
                     float per_unit, int kind, int ground, int font);
void plot_clear_tape_bug(int colour, float x, float centre_y, float half_len, float offset);
void plot_solid_tape(int kind, float x, float y, float value);   // kind 12 drum, 13 card, 14 heading
void plot_solid_tape_group(float x, float y, float value, int digits);
// A lever dragged along y; returns 1 when it moved *value.
int plot_econ(float v_top, float v_bottom, float* value, float y_top, float y_bottom,
              float half_width, int follow);
void plot_DG(float angle, float radius, int kind, int lit);
// One moving-map symbol (type 1 airport, 2 NDB, 3 VOR, 11 fix; index its
// world-database record) at lat, lon (degrees) with its label, for the map
// centred on (cx, cy) and turned by map_heading degrees at `scale` units
// per metre, when in_efis finds it inside the window x1, y1 .. x2, y2 (the
// labels of navaids show below 80 nm range, of fixes below 40).  Emits
// quads into the batch the caller opened with the nearest panel sheet bound.
void plot_nav(int type, int index, float lat, float lon, float cx, float cy, float x1, float y1,
              float x2, float y2, float map_heading, float range, float scale);
void plot_CC_ecam(float x, float y, const char* label, float value, int digits, int decimals);
