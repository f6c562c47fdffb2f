// P_HITS.h -- the synthetic-view displays: the highway-in-the-sky display
// (code 191), a small 3-D view of sky, terrain and runways with head-up
// symbology, heading, vertical speed and readouts, or the moving map; and
// the weapon TV display (code 435), the same world seen from a TV-guided
// weapon and steered with the mouse.  The handler update_HITS is declared
// with the panel driver (P_UPDATE.h); here are its state and laws.
#pragma once

struct wepn_struct;

// Per display index 0/1: 0 the 3-D view, 1 the map.  Starts {0, 1}; kept
// for the run.
extern int HITS_mode[2];

enum {
  HITS_CODE = 191,
  WEAPON_TV_CODE = 435,
  TV_STATIONS = 24,   // weapon stations searched for a TV-guided weapon
};

// The centre of the TV display's steering square, program units from the
// slot origin, and its half-size.
inline constexpr float steer_x = 0, steer_y = -62, steer_half = 15;

// 1 for the TV-guided weapon kinds.
int is_tv_weapon(int type);
// The station of aircraft `slot` the TV display looks from: the last
// TV-guided station, or the last firing one when one fires; -1 none.
int hits_tv_station(int slot);
// Steering of weapon w from the pointer (px, py), program units from the
// slot origin: inside the square the commands follow it, full at 9 units
// from the centre; outside nothing changes.  1 when it steered.
int hits_tv_steer(wepn_struct& w, float px, float py);
// The altimeter setting shown: hundredths of inches of mercury, or
// hectopascals with the metric setting.
float hits_baro(float inhg, int metric);
