// WRL_APT.h -- Terrasmith's airport mode (204) and navaid mode (205): the
// editing of the planet's airport and navaid tables, which the editor keeps
// in the world database's arrays in the files' feet, and the two screens.
// Saving is write_anything(204 / 205) (KL_BIG_FUN_dbwrite.h).
//
// Selections are wset.apt_index, wset.rwy_index and wset.nav_index; every
// change sets wset.apt_dirty or wset.nav_dirty.  Each airport's runways are
// contiguous in the runway table and the ranges rise with the airport
// index; the navaids fill the slots 0..nav_wrl_max (a slot of type 0 there
// is empty), the slots above are empty.
#pragma once

#include "KL_TYPES_world.h"

enum {
  CPY_AIRPORT = 1,            // cop_aptrwynav kinds; any other kind is a navaid
  CPY_RUNWAY = 10,
  SURFACE_FIRST = 112,        // surface code of the first entry of the surface list
  SURFACE_ENTRIES = 10,       // 112 .. 121
  RWY_LIST_ROWS = 19,         // runway rows shown at once
};

// Copies one record within its table: an airport (every field, its lower-
// case name, tower viewpoint and start location), a runway, or a navaid.
void cop_aptrwynav(int kind, int to, int from);

// Adds (add 1) or deletes (add 0) an airport (kind 1) or runway (kind 10)
// at the selection.  inner 1 skips the limit checks (used by the function
// itself).  Refused: an airport when the airport table is full or the
// runway table has no room for its first runway; a runway when the runway
// table is full; deleting the only runway of an airport or the only
// airport.
void adddel_aptrwy(int kind, int add, int inner);

// One runway's fields as the screen edits them: the surface-and-lighting
// code unpacked, the packed feet pairs split into their ends.
struct rwy_fields {
  int surface;                 // surface code (112 .. 121 in the list)
  int gs[2], lights[2], approach[2];   // per end: list entries
  float disp[2], blast[2];     // feet, the numbered end first
};
void unpack_runway(int r, rwy_fields* f);
// Stores the fields back: blanks of the number become "0"; a taxiway
// ("xxx") has no slope indicators or approach lights and the second end's
// runway lights are the first end's; the feet pairs are packed (first end
// cut to whole feet + second end / 10,000) and the code packed.
void pack_runway(int r, const rwy_fields& f);
// Blanks among the three characters of a runway number become "0".
void fix_runway_number(char* num);
// The airport's runways: runways before taxiways, within each kind a
// larger length + width first, equal ones in their order; the runway
// selection stays on its runway.
void order_runways(int apt);
// Tower viewpoint and start location of an airport without them: its first
// runway's centre, 0.001 degree north.
void place_missing_positions(int apt);

// Type 6 navaids keep slope x 100,000 + heading in the heading field.
float glide_slope_heading(float stored);   // remainder modulo 1000
float glide_slope_angle(float stored);     // thousands x 0.01
float glide_slope_pack(float heading, float slope);

// A navaid of `type` after the last slot of that type (slot 1 when none
// holds it); the later slots move up one place.  The new one has position,
// elevation, frequency and heading 0, identifier of four blanks and name
// "Untitled" and is selected.  Refused (-1) when the table holds all a file
// may; else its slot.
int add_navaid(int type);
// Deletes the selected navaid; the later slots move down one place.
void delete_navaid();
// The navaid of 0..nav_wrl_max on the tile in edit nearest to (lat, lon),
// plain degrees, -1 when none.
int nearest_navaid(float lat, float lon);

// The navaid types the mode offers, in their radio-button order.
extern const int NAV_MODE_TYPES[9];

// Runway r's paved outline, blast pads included, in degrees: corner 0 the
// start end's left, 1 its right, 2 the far end's left, 3 its right (left
// and right seen along the true heading; the start end is the one the
// heading points away from).  The editor keeps length, width and pads in
// feet; the corners lie on the planet sphere about the runway's centre.
void wrl_build_rwy(int r, float lat[4], float lon[4]);
// Whether (lat, lon) lies inside runway r's outline.
bool wrl_in_runway(int r, float lat, float lon);
// The grey the map shades an airport's n-th runway in (0 the first): 0.1,
// growing by 0.1 a runway, wrapped within 0 .. 0.9.
float wrl_runway_grey(int n);
