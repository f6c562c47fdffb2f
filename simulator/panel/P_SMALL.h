// P_SMALL.h -- the panel's small single-purpose instruments: the small
// engine needles and digital engine readouts, the storm scope, the radio
// altimeters with their minimums tone, the total-energy variometers with
// their climb and sink tones, the timers, the fuel gauges and the
// thermometers.  All read the user's aircraft (slot 0).
#pragma once

// ---------------------------------------------------------------------------
// Module state, kept for the whole run (no flight start resets it)
// ---------------------------------------------------------------------------

enum { STRIKES_KEPT = 30 };
// Storm scope: the remembered lightning strikes (local x and z, metres) and
// the time on msc.totl_time at which each is forgotten; the ring slot
// written last (0 at start, so the first strike goes to slot 1).
struct strike_memory {
  float x[STRIKES_KEPT], z[STRIKES_KEPT], t_exp[STRIKES_KEPT];
  int next;
  int in_prog;   // a strike was in progress in the previous frame
};
const strike_memory& strikes();
int strikes_live();   // strikes whose expiry is still ahead

// Total-energy variometer: rate of the last frame (ft/min), the tones
// switch (1 at start) and whether the climb (slot 17) and sink (slot 16)
// tones sound.
float totenergy_rate();
int totenergy_audio();
int totenergy_climb_tone();
int totenergy_sink_tone();
// The panel is not drawn: the tones stop, and the next frame drawn starts
// its energy rate afresh instead of counting the time away as one step.
void totenergy_tones_off();

int timer_mode();        // 0 the stopwatch shows, 1 the local time
int thermo_metric();     // 0 Fahrenheit, 1 Celsius on the digital thermometer
int radalt_below();      // the height was below the decision height last frame

// ---------------------------------------------------------------------------
// Laws the handlers draw with
// ---------------------------------------------------------------------------

// Round radio altimeter: degrees for `ft`, 165 over the first 500 ft and 74
// more over the next 1500, held at the scale's end beyond.
float radalt_angle(float ft);
// Variometer needle for `fpm` (custom dial row 23 when the aircraft uses it).
float totenergy_angle(float fpm);
// The small needle of a linear window code (324-328, 412, 347, 352, 353)
// for engine or tank e, degrees within -30..30 (the generator and battery
// gauges may go past).
float mini_eng_angle(int code, int e);
// The round fuel gauge's needle for tank t: -135..135, 0 without capacity.
float fuel_round_angle(int t);
// The text the timer head shows ("MM:SS" of the stopwatch or "HH:MM" of the
// local time).
void timer_text(int mode, char out[8]);
// Outside air in degrees Fahrenheit for `celsius`.
float thermo_fahrenheit(float celsius);

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------

void update_mini_eng(int e);
void update_strikemap();
void update_radalt();
void update_totenergy();
// (0, 0) from the panel draws and works the head; (1, 0) starts or stops the
// stopwatch and (0, 1) sets it to zero (the console and joystick commands).
void update_timer(int start_stop, int reset);
void update_fuel(int* tank);
void update_thermo();
