// PLN_PROCS_panel.h -- the built-in instrument panels of the panel editor,
// shared between the layout tables and the routine that lays them out.
#pragma once

// One instrument of a built-in panel: type code, centre in panel pixels
// (from the left and from the bottom) and scale.
struct panel_entry {
  int type;
  float x, y;
  float size = 1.0f;
};

struct panel_layout {
  const panel_entry* entries;
  int count;
};

enum { PANEL_LAYOUTS = 6 };   // A to F
extern const panel_layout kPanelLayouts[PANEL_LAYOUTS];
