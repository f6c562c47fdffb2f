// gen_face_table.h -- the size and kind of the face bitmap of every
// instrument type code.  The face painter paints each face to this size,
// and the fleet writer stores the same size in every panel slot, as the
// aircraft editor does from the bitmap it loads.
#pragma once

#include <string>
#include <vector>

#include "gen_common.h"

namespace gen {

enum FaceKind {
  FACE_PLATE,     // an unlit lamp: dark glass with a faint legend
  FACE_SCREEN,    // display glass that the panel draws on
  FACE_BUTTON,    // a push button or switch with its legend
  FACE_WINDOW,    // a needle's slot above its legend
  FACE_DIAL,      // a round instrument: bezel, dark dial and its marks
  FACE_READOUT,   // a digit window
  FACE_TAPE,      // a vertical or horizontal scale window
  FACE_KNOB,      // a round knob or selector on a plate
  FACE_LEVER,     // a lever's slot along the face's height
  FACE_HEAD,      // a radio, autopilot or keypad head: display and knobs
  FACE_BEZEL,     // the frame round an electronic display
};

struct FaceSpec {
  int w, h;         // pixels, which are panel units at scale 1
  FaceKind kind;
};

enum { FACE_CODES = 450 };

// The face of type code 0..449; any other code gets a small plate.
FaceSpec face_of(int code);

// The face bitmap of a type code, its legend in the given font (the
// painter reads the code's name from the panel's table).  The dials whose
// scale the panel draws live print none; an aircraft's own panel picture,
// over which the panel draws no scales, asks for them with
// `scales_drawn_live` false and gets a plain ring of marks there.
Image paint_face(int code, Font& f, bool scales_drawn_live = true);

// The legend a face prints: the instrument's name from the panel's table of
// names, or nothing on screens, readouts and heads that carry knobs.
std::string face_legend(int code);
// Where its lines go: each line's text, left column, baseline row (rows up
// from the face's foot) and width, in face pixels.
struct LegendLine {
  std::string text;
  int x, base, w;
};
std::vector<LegendLine> face_legend_lines(int code, Font& f);

}  // namespace gen
