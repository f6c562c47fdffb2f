// P_ECAM.h -- the systems display: its five pages (engines, fuel, flight
// controls, hydraulics, failures), the page-selector buttons, and the
// research rotorcraft's screen with its spoken warnings.  The page in force
// is set.ecam_mode, shared by every display on the panel.
#pragma once

enum {
  ECAM_ENG = 0, ECAM_FUEL = 1, ECAM_FCON = 2, ECAM_HYD = 3, ECAM_FAIL = 4, ECAM_PAGES = 5,
  CODE_ECAM_FIRST = 193, CODE_ECAM_JETLINER = 203, CODE_ECAM_GYRO = 204, CODE_ECAM_LAST = 205,
  CODE_ECAM_SEL_FIRST = 206, CODE_ECAM_SEL_LAST = 210,
};

// The engine tapes of the systems display share one scale: the gauge of the
// last engine draws it with its label (mode ECAM_GAUGE), the others only
// their bars (ECAM_GAUGE_BAR).  Round dials are each whole (ECAM_GAUGE).
enum { ECAM_GAUGE = 1, ECAM_GAUGE_BAR = 2 };

// ---------------------------------------------------------------------------
// Module state, kept for the whole run
// ---------------------------------------------------------------------------

float ecam_touchdown_sink();      // m/s, positive down, at the last touchdown
const char* ecam_warning_text();  // the active warning of the rotorcraft screen, "" none

// ---------------------------------------------------------------------------
// What the pages show
// ---------------------------------------------------------------------------

// One line of text: a label, optionally followed by a number drawn at its
// own place.
struct ecam_row {
  float x, y;
  int colour;
  const char* label;
  int has_value;
  float vx;              // where the number starts (label and value rows)
  float value;
  int digits, decimals;
};
enum { ECAM_ROWS_MAX = 32 };

// The fuel page's rows (none without engines).
int ecam_fuel_rows(ecam_row* out);
// The failure page's rows, red for failed items.
int ecam_fail_rows(ecam_row* out);
// The rotorcraft screen's value rows of page p (without a warning).
int ecam_gyro_rows(int page, ecam_row* out);
// The gear word of the jetliner block: "DOWN", " UP " or "" in transit,
// with its colour.
const char* ecam_gear_word(int* colour);
// The warning (1..5, 0 none) the rotorcraft screen raises for the state.
int ecam_gyro_warning();

// One engine gauge of the engine page: gauge code, centre, engine, mode.
struct ecam_gauge {
  int code;
  float x, y;
  int engine, mode;
};
enum { ECAM_GAUGES_MAX = 16 };
// The gauges of the engine page of display `code`.
int ecam_engine_gauges(int code, ecam_gauge* out);

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------

void update_ECAM_mode();
void update_ECAM_display();
