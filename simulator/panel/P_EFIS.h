// P_EFIS.h -- the glass-cockpit displays: the map layer switches, the
// moving maps and the weather-radar display, and the single display
// elements.  The handlers update_EFIS_mode, update_EFIS_map and
// update_EFIS_element are declared with the panel driver (P_UPDATE.h); here
// are the module's state, the geometry and laws they draw with, and the
// visibility test the map symbols share.
#pragma once

// ---------------------------------------------------------------------------
// Module state, kept for the whole run
// ---------------------------------------------------------------------------

// Map layers, 0/1, shared by every map on the panel; all start on.
extern int EFIS_wxr;    // weather radar picture
extern int EFIS_tcas;   // traffic
extern int EFIS_apt;    // airports, the destination runway and the ships
extern int EFIS_wpt;    // fixes
extern int EFIS_vor;    // VORs
extern int EFIS_ndb;    // NDBs
extern int arg_mode;       // 0..2, display mode of the small map (EFIS_MODE_*); starts at 1
extern int o_tcas_alert;   // 0/1, the traffic alert held on the last map drawn

// ---------------------------------------------------------------------------
// Map geometry
// ---------------------------------------------------------------------------

enum {
  EFIS_MODE_CENTRED = 0,   // "DP": aircraft in the middle, track up
  EFIS_MODE_ARC = 1,       // "EN": aircraft near the bottom, track up, compass arc
  EFIS_MODE_NORTH = 2,     // "AR": aircraft in the middle, north up
  EFIS_RANGE_SELS = 7,     // range selections 0..6
  EFIS_SMALL_MAP = 331,    // the small map with its mode and range keys
  EFIS_RADAR = 333,        // the weather-radar display
  EFIS_HITS_MAP = 191,     // the map page of the highway-in-the-sky display
};

// The window and symbol of one map, in program units relative to the slot
// origin (already times the slot size).
struct efis_geom {
  float x_lo, y_lo, x_hi, y_hi;   // window
  int mode;                       // EFIS_MODE_*
  float cx, cy;                   // the aircraft symbol's centre
  float radius;                   // the map radius at full range
  float rot;                      // degrees the map is turned by (true heading, or 0)
  float sym_rot;                  // degrees the aircraft symbol is turned by
};

// Full-radius range in nm of a range selection, held to 0..6: 10 x 2^sel.
float efis_range_nm(int sel);
// The geometry of map `code` at slot size `size` with the aircraft heading
// `psi` (degrees true); 0 for a code that is no map.
int efis_map_geometry(int code, float size, float psi, efis_geom* g);
// Map position of the local point (X, Z) m for the aircraft at (x, z) m,
// the map turned by rot degrees, at scale k units per metre.
void efis_map_point(float X, float Z, float x, float z, float rot, float cx, float cy, float k,
                    float* sx, float* sy);
// Whether a point of the current map (ins_type) is visible: inside the
// window, edges included; on every map but the small one also strictly
// inside the 90-degree sector opening upwards from (0, y_lo).
int in_efis(float x_lo, float y_lo, float x_hi, float y_hi, float x, float y);

// ---------------------------------------------------------------------------
// Laws of the traffic and the readouts
// ---------------------------------------------------------------------------

// Colour of a traffic target dh_ft above the aircraft and r_nm away:
// 61 white, 85 yellow within 1000 ft and 8 nm, 73 red within 500 ft and 4 nm.
int tcas_colour(float dh_ft, float r_nm);
// 1 when such a target sets off the traffic alert (within 100 ft and 1 nm,
// the aircraft in the air).
int tcas_alert(float dh_ft, float r_nm, int on_ground);
// Track readout (degrees magnetic 0..360): the heading blending into the
// ground track below 10 m/s, plus the magnetic variation.
float efis_track(float psi, float hpath, float v, float mag_var);
// Wind readout: direction the wind comes from (degrees magnetic 0..360, 0
// in calm air) and speed (knots 0..99) of the wind vector (m/s, x east,
// z south).
void efis_wind(float wind_x, float wind_z, float mag_var, float* dir, float* kts);
// Arrival time of the GPS element: hours and minutes of the day for `nm`
// to go at `kts` from `zulu` seconds of the day.
void efis_eta(float nm, float kts, float zulu, int* hours, int* minutes);
