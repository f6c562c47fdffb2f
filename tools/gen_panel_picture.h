// gen_panel_picture.h -- the forward panel picture of a layout, 1024 x 750:
// the panel below the coaming, the windscreen above it in the colour key,
// and a hole framed by a bezel at every slot of the layout.  An aircraft's
// own picture has each slot's face painted into its hole; a stock picture,
// over which the loader composes the faces, leaves its holes dark.
#pragma once

#include <string>
#include <vector>

#include "gen_common.h"

namespace gen {

enum {
  PANEL_TOP = 404,       // the last row of the panel below the coaming
  PANEL_BEZEL = 3,       // the bezel round each hole, its lip included
};

// The bezel's dark ring, by day.
const RGB kPanelBezel = {24, 25, 27};

struct PanelSlot {
  int code;
  float x, y, size;   // centre in panel units, scale of the face
};

struct PanelLabel {
  float x, y;         // centre
  std::string text;
};

// Half-open box [x0, x1) x [y0, y1) in panel units.
struct PanelBox {
  int x0, y0, x1, y1;
  bool meets(const PanelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The rectangle slot's face covers at its size, as the panel places it.
PanelBox panel_slot_box(const PanelSlot& s);

struct PanelLook {
  RGB base;              // the panel's paint
  int grain_seed;        // the seed of its grain
  bool faces;            // paint each slot's face into its hole
  bool lit;              // under the night flood light
};

// The picture; an empty image (width 0) when the name plate finds no free
// patch on the panel.  Holes of slots that sit above the coaming are left
// out, and so are those of the display elements the loader composes no
// face for.
Image panel_picture(const std::vector<PanelSlot>& slots, const std::vector<PanelLabel>& labels,
                    const std::string& name, Font& face_font, Font& name_font, const PanelLook& look);

}  // namespace gen
