// INITGEN.h -- general initialisation, the world textures and the flight
// start of the user's aircraft.
#pragma once

// Once at start-up, before the preference files are read: the settings and
// weather every run starts from, the keys, the sounds.
void init_gen();
// The world's fixed textures: every group on the first call, afterwards
// only the groups a change of the texture resolution (mnw.tres) or of the
// planet needs; a changed resolution also reloads the aircraft and the
// region and restarts the flight on the runway.  Two comparisons when
// nothing changed.
void texture_update();
// A new start of the program (a new window and GL context): the next
// texture_update loads every group again.
void texture_update_restart();
// The start airport and position from the settings.
void get_basic_specs_with_apt_ID();
// Places the user's aircraft and resets its flight.  code 208 an airport
// start at msc.loc_apt_wrl / msc.loc_rwy_wrl by kind (200 the ramp, 201 the
// runway threshold, 202 and 203 a 3 and 10 nm final); 103 a situation and
// 106 a movie (their switches restored from the custom-start block; a movie
// keeps the replay ring, every other start empties it); 402 the custom
// position set.cus_*; 1400 and up the special starts below.  Any other code
// keeps the position and runs only the reset.
void init_flt_0(int code, int kind);
// Trims the user's aeroplane, just placed in the air at flt[0].v along its
// heading, for level flight there with the pilot's hands off (an aircraft
// without engines for a steady glide): pitch, the elevator, aileron and
// rudder trims and the throttle from trial flights of its own model, gear and flaps as they are.  A speed
// it cannot hold becomes the nearest one it can, named in "Error.out".
// Answers the airspeed it starts at.  Rotorcraft, and an aircraft without
// a wing, are left as placed.
float trim_air_start();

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

// One row of the special starts' aircraft table: start codes first..last
// fly in slot `slot` the aircraft at `path` below the program folder (':'
// between folders), named `name`.
struct start_plane {
  int first, last, slot;
  const char* path;
  const char* name;
};
// The row for start `code` and slot `slot`, or null when that start sets
// no aircraft there.
const start_plane* start_plane_of(int code, int slot);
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
// 1 when the loaded region holds water enough for the water start (1405),
// found as that start finds it; no alert.
int special_start_water_near();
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

// ---------------------------------------------------------------------------
// General initialisation (INITGEN.cpp)
// ---------------------------------------------------------------------------

// The keys file "Aerovant.txt" of key_path (text, version 2): the first
// character of each of its 94 lines into set.key; past the end of a short
// file the entries take the reader's -1 (the character 255).  A missing file
// leaves set.key as it is; another version is the reader's fatal alert.
void init_keys();
// Fills the chatter sound slots 45..94 with files of rad_path picked at
// random (a folder entry is picked again); leaves wrk_path at that folder.
// An empty folder, or one with only folders, is a fatal alert.
void init_chatter();
// The value of every setting, weather field, radio and clock before the
// preference files are read (steps after the keys and the chatter).
void init_gen_values();

// ---------------------------------------------------------------------------
// Star field and ship geometry (INITGEN_stars.cpp), built once by init_gen
// ---------------------------------------------------------------------------

enum {
  STARS = 10000,
  CARR_STATIONS = 52,
  FRIG_STATIONS = 41,
  OFFP_STATIONS = 16,
  OILR_STATIONS = 100,
  CARR_LIGHTS = 70,
};
// Stars on a sphere of 1555 m about the eye, crowding toward the horizon.
extern float star_xyz[STARS][3];
// [station][0 lower, 1 upper point][x, y, z], metres in the ship's frame:
// x across (the carrier's island at positive x), y up, z along the length,
// the bow toward negative z.  Four consecutive stations make a box.
extern float carr_pxyz[CARR_STATIONS][2][3];
extern float frig_pxyz[FRIG_STATIONS][2][3];
extern float offp_pxyz[OFFP_STATIONS][2][3];
extern float oilr_pxyz[OILR_STATIONS][2][3];
// The carrier's lights: 0..19 the landing area's left edge, 20..40 its
// centre line, 41..62 its right edge, 63..69 the optical landing aid.
extern float carr_lxyz[CARR_LIGHTS][3];
extern float vasi_x, vasi_y, vasi_z;   // m, the optical landing aid's place
// Draws 20000 numbers of the shared generator for the stars, then fills the
// ship tables.
void init_stars_ships();

// ---------------------------------------------------------------------------
// World textures (INITGEN_tex.cpp)
// ---------------------------------------------------------------------------

// Texture slots the world's fixed textures fill.
enum {
  TEX_PLANET1 = 205,
  TEX_PLANET2 = 206,
  TEX_RIVERBANK = 193,
  TEX_NO_LITEMAP = 310,
  RIVERBANK_MAX = 256,   // texels along either side of the river bank
};
