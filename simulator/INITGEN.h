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

// ---------------------------------------------------------------------------
// Placing another slot (INITGEN_place.cpp)
// ---------------------------------------------------------------------------

// Puts slot p (1..7) into the world flying level along psi at v m/s: the
// whole flight state is cleared first, then attitude, position, velocity,
// terrain cell, gear, engines (all running at full throttle) and a random
// approach mode of the traffic's pilot are set.
void init_flt_p(int p, float the, float psi, float phi, float x, float y, float z, float v);

// ---------------------------------------------------------------------------
// Special starts (INITGEN_special.cpp): codes 1400 and up.  The flight start
// runs these steps at fixed points of its order.
// ---------------------------------------------------------------------------

// Where a special start puts the user's aircraft: local metres, degrees, m/s.
struct special_place {
  double x, y, z;
  float psi, the, phi, v;
};

// 1 while the first network peer is heard: the peer then drives slot 1, so
// the special starts neither load nor place it.
int start_network_driven();
// Refusal on the training console: 1 when the start is refused (alerted);
// the flight start then returns without changing anything.
int special_start_refused(int code);
// Recentring on the carrier, the draw options the start needs and the
// aircraft files of slots 0 and 1.  A missing shuttle is named in an alert
// and the user keeps their aircraft; a missing slot-1 aircraft goes through
// the loader's alert and fall-back (an empty slot when that fails too).
void special_start_prepare(int code);
// The flags the start leaves (tow, winch, carriage); the glider tow and the
// winch continue as a runway start: code and kind may change.
void special_start_flags(int* code, int* kind);
// Places slot 1 for the formation, refuelling and carriage starts.
void special_start_slot1(int code);
// The nearest grass, dirt or gravel runway or helipad (1400..1403): picks the
// start runway and the region corner; code and kind become a runway start.
void special_start_runway(int* code, int* kind);
// The placements of the ship, water, formation, tanker, carriage, fire,
// helipad and shuttle starts: 1 placed (*out filled), 0 the code is not one
// of them, -1 nothing was found (alerted; the flight start returns).  The
// carriage start (1505) gives the user's present position and speed,
// level; the shuttle stages also choose the start airport and runway, set
// the GPS and course selectors and reload the region; 1605 sets the winds.
int special_start_place(int code, special_place* out);
// The tow plane 55 m ahead of the user on the runway heading H (degrees),
// the user standing at x, y, z.
void special_start_tow(float H, double x, double y, double z);
