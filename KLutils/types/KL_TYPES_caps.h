// KL_TYPES_caps.h -- the fixed capacities of the framework's tables: string
// buffers, menus, texts, aircraft slots, joystick channels, land uses,
// failure slots, data channels.  Constants only; every record header that
// sizes an array by one of them includes this.
#pragma once

// ---------------------------------------------------------------------------
// Fixed capacities
// ---------------------------------------------------------------------------

enum {
  KL_STR = 500,          // every string buffer: 499 characters and the terminator
  MENU_MAX = 420,        // menus
  ITEM_MAX = 100,        // items per menu
  MENU_TXT = 40,         // characters of a title or item, terminator included
  TEXT_MAX = 700,        // numbered texts of a language
  ACFT_SLOTS = 8,        // aircraft slots, 0 is the user's
  JOY_AXES = 15,
  JOY_BUTTONS = 64,
  LAND_USES = 97,        // land-use codes 0..96
  LAND_TEXES = 49,       // distinct land-use textures
  FAILURES = 137,
  DATA_CHANNELS = 200,
  GRAPH_SAMPLES = 1800,
  COMMAND_KEYS = 94,
};

// ---------------------------------------------------------------------------
// Text indexes kept in tables or counted from a base
//
// The build reads the code for the text entries it uses and refuses a
// language file that lacks one.  An index read in place, mnw.text[N], is
// found as it stands; one kept in a table, passed on or counted from a base
// is written through these so that the reading finds it too.
// ---------------------------------------------------------------------------

constexpr int txt(int n) { return n; }                        // entry n
constexpr int txt_span(int first, int /*last*/) { return first; }   // entries first..last, from first
