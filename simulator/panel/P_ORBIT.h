// P_ORBIT.h -- the three re-entry guidance displays of a winged spacecraft
// gliding home: the primary display (attitude, heading, five tapes and the
// Mach number), the horizontal display (the approach to the destination
// runway round a heading-alignment circle, the flight-path predictor, the
// distance to go, the heading selector) and the trajectory display (the
// state against a nominal entry profile on seven pages by distance to go).
// The destination is the GPS's; the horizontal display works out the
// distance to go that the trajectory display pages by.
#pragma once

// ---------------------------------------------------------------------------
// The nominal entry profile, far to near (constant)
// ---------------------------------------------------------------------------

enum { ORB_PROFILE_PTS = 8, ORB_PAGES = 7, ORB_RING = 6 };
extern const float nomin_dis[ORB_PROFILE_PTS];   // nm to go
extern const float nomin_vel[ORB_PROFILE_PTS];   // ft/s
extern const float nomin_alt[ORB_PROFILE_PTS];   // ft
extern const float nomin_enr[ORB_PROFILE_PTS];   // ft, specific energy v^2 / 64.23 + h

// ---------------------------------------------------------------------------
// Module state, kept for the whole run (0 at start)
// ---------------------------------------------------------------------------

extern int EFIS_mode;          // trajectory page 0..6, from dis_nm
extern float dis_nm;           // nm to go along the approach fixes (horizontal display)
extern float vel_fs;           // ft/s, speed (trajectory display)
extern float alt_ft;           // ft above the destination
extern float enr_ft;           // ft, vel_fs^2 / 64.34 + alt_ft
extern float x3_in20sec, z3_in20sec, x3_in40sec, z3_in40sec, x3_in60sec, z3_in60sec;
                               // m, smoothed displacement of the aircraft in 20/40/60 s
extern int has_HACfix1, has_HACfix2, has_finalapp;   // 1 once fix 1, fix 2, the final point passed
extern float orb_path_x[ORB_RING], orb_path_y[ORB_RING];   // last plotted positions (page units)
extern int orb_index;          // next ring slot to store
extern float last_time;        // s (msc.totl_time) of the last stored ring point, -999 none
extern int old_mode;           // page of the last frame
extern float x_predictor;      // page units, trend predictor offset
extern float o_energy_offset;  // page units, last distance from the nominal line
extern int roll_dir;           // 0 or 2: side of the roll cue

// ---------------------------------------------------------------------------
// Laws
// ---------------------------------------------------------------------------

// The page that `dis` nm to go shows: how many of nomin_dis[1..6] it is below.
int reentry_page(float dis);
// Horizontal page position of `dis` nm to go on page EFIS_mode: -47 at the
// page's near end, 91 at its far end; below the near end of the last page
// it stays at -47.
float TAEM_disX(float dis);
// The commanded angle of attack (degrees) and deceleration (ft/s^2) at a
// speed of v ft/s.
float reentry_alpha_cmd(float v);
float reentry_decel_cmd(float v);
// 1 while a symbol held at the edge of its frame is shown (it blinks at
// 1 Hz with the flight clock t).
int reentry_blink_on(float t);
// The runway record of airport `apt` that the approach uses: its seventh
// numbered runway when it has one, else its last; -1 when it has none.
int reentry_runway(int apt);

// Where the approach ends: the GPS destination.
struct reentry_dest_struct {
  int ok;                 // 0: no destination (no GPS target, bad index)
  double lat, lon;        // degrees, the runway centre or the target's position
  float elev;             // m, the airport's or navaid's elevation, 0 for a fix or a position
  float hdng;             // degrees true of the runway, 0 without one
  float len;              // m, runway length, 0 without one
};
reentry_dest_struct reentry_destination();

// ---------------------------------------------------------------------------
// Handlers (codes 188, 189, 190; the slot origin set)
// ---------------------------------------------------------------------------

void update_orb_prim();
void update_orb_horz();
void update_orb_vert();
