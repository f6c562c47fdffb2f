// P_UPDATE.h -- the instrument panel: its drawing, the power tests and the
// weather-radar picture.
#pragma once

#include "KL_TYPES.h"

void update_panel();              // draws the panel (framework drawing phase)
// 1 while the user's electrical bus is live; avio_working also needs the
// avionics switch.
int esys_working();
int avio_working();
void update_radar_tex();          // rebuilds the weather-radar picture

// Face bitmap of each instrument type code 0..449, below the bitmaps folder
// ("cockpit:" group ":" name); the aircraft build-up composes the stock
// panel from them.  Rows 450..699 are spare.
enum { INS_TYPES = 450, INS_PATH_ROWS = 700 };
extern char ins_path[INS_PATH_ROWS][KL_STR];

// Panel handlers the keys call directly.  update_dashbool operates switch
// code (20 the gear handle, 11 drops the jettisonable load); update_trims
// moves one trim by 0.1 per second of frame (20/21 elevator up/down, 22/23
// rotor, 24/26 rudder down/up, 27/29 aileron down/up); update_xpndr with a
// non-zero key starts the ident.
void update_dashbool(int code, int index);
void update_trims(int code);
void update_xpndr(int key);
// The panel's timer: start_stop starts or stops it, reset sets it to zero.
void update_timer(int start_stop, int reset);
// Fires reaction-control thruster `thruster` (switch code) of aircraft slot
// for `seconds`.
void update_rocket(int slot, int thruster, float seconds);
// Frequency steppers: COM (MHz 118..136 wrapping, part 2 the hundredths),
// NAV (108..117), ADF (one of three digits, part 1 hundreds), transponder
// (one of four octal digits, part 1 thousands).
void COMinc(int* freq, int delta, int part);
void NAVinc(int* freq, int delta, int part);
void ADFinc(int* freq, int delta, int part);
void XPNinc(int* code, int delta, int part);

// Scale of the item the panel draws next (1 normal size).
extern float ins_size;
// Draws needle sprite `kind` at (x, y) turned by `angle`, at ins_size.
void plot_INS_needle(float x, float y, float angle, int kind);
