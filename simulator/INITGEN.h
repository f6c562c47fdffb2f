// INITGEN.h -- general initialisation, the world textures and the flight
// start of the user's aircraft.
#pragma once

// Once at start-up, before the preference files are read: the settings and
// weather every run starts from, the keys, the sounds.
void init_gen();
// Loads the world textures the current view and region need.
void texture_update();
// The start airport and position from the settings.
void get_basic_specs_with_apt_ID();
// Places the user's aircraft: code 208 an airport start, kind 201 on the
// runway, 200 on the ramp.
void init_flt_0(int code, int kind);
// Height (m) above the ground at which a flight starts while the ground
// contact has no model yet.
constexpr float START_HEIGHT = 600.0f;
