// P_UTILS.h -- the panel's shared small services: power tests, gyro drive,
// radio steppers, the Morse schedule builders and the click regions.
#pragma once

// ---------------------------------------------------------------------------
// Power and gyro drive
// ---------------------------------------------------------------------------

// 1 while the user's electrical bus is live; avio_working also needs the
// avionics switch.
int esys_working();
int avio_working();
// 1 when a gyro has lost its drive (vacuum 1: the vacuum was not good this
// frame; 0: the bus is below 0.5 V); then *fraction_out gets how far it has
// spun down (0 just lost .. 1 stopped and beyond).  Untouched otherwise.
int fail_vac_elec(int vacuum, float* fraction_out);
// Shake of a vacuum gyro in degrees just after a piston engine starts on the
// ground; 0 otherwise.
float gyro_wiggle(float rate);

// ---------------------------------------------------------------------------
// Radio steppers (frequencies in hundredths of a MHz, ADF in kHz, the
// transponder code as four decimal digits).  Each wrap is one correction by
// the band width, so a step wider than the band is not fully folded.
// ---------------------------------------------------------------------------

void COMinc(int* freq, int delta, int part);   // part 1 MHz 118..136, 2 hundredths
void NAVinc(int* freq, int delta, int part);   // part 1 MHz 108..117, 2 hundredths
void ADFinc(int* freq, int delta, int digit);  // digit 1 hundreds .. 3 units, 0..9
void XPNinc(int* code, int delta, int digit);  // digit 1 thousands .. 4 units, 0..7

// ---------------------------------------------------------------------------
// Morse schedule: element kinds and their builders
// ---------------------------------------------------------------------------

enum { MORSE_QUIET = 9, MORSE_DOT = 10, MORSE_DASH = 11, MORSE_ELEMENTS = 24 };
void add_dot(int* types, float* times, int k);   // dot, next element 0.2 s later
void add_das(int* types, float* times, int k);   // dash, 0.35 s
void add_qui(int* types, float* times, int k);   // letter gap, 0.35 s

// ---------------------------------------------------------------------------
// Click regions, in instrument units around the current slot's centre,
// scaled by ins_size.  held 0 answers the frame of a click, 1 every frame
// the button is down.
// ---------------------------------------------------------------------------

int mouse_region(float x1, float y1, float x2, float y2, int held);
int bool_but(float x, float y, float r, int held);
// 0, +-step on the click frame, or +-rate*prd once held past the drag delay
// (held 1); the sign is + on the upper-right side of the square's diagonal.
float scroll_but(float x, float y, float r, float step, float rate, int held);
// Inner square (half-size 5) steps by 5, the outer ring (15) by 1.
int scroll_nested_but(float x, float y);
