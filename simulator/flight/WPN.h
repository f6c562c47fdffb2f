// WPN.h -- the weapons pass: firing and releasing the user's weapons, the
// bullets and rockets in flight, released missiles and bombs, carried
// stores and the drawing of all of them.
//
// The scene calls manage_weapons once a frame while it draws the 3-D scene,
// after the aircraft and the smoke, with its camera set up; everything is
// advanced by the frame period mnw.prd.  The pass reads the station records
// wpn (KL_TYPES_wpn.h) and writes their run-time fields, and keeps the
// projectile ring bro.  Nothing here allocates.
#pragma once

// ---------------------------------------------------------------------------
// The pass
// ---------------------------------------------------------------------------

// One frame of every aircraft's weapons: the fire key, release by the
// armament switches and release mode, laser beams, bullet and rocket
// launches, projectile flight, free flight of released stores with homing,
// carried stores on their hard points, and the drawing.  A planet other
// than Earth or Mars while a store flies is a fatal alert.
void manage_weapons();

// ---------------------------------------------------------------------------
// State kept between calls (all start at 0)
// ---------------------------------------------------------------------------

extern int o_fire_key_down;     // the fire key's state in the previous call
extern float next_fire_time;    // s of elapsed time: ripple release clock
extern float next_bull_time;    // s of elapsed time: gun clock, one for every gun
extern int next_br;             // ring slot the next projectile looks at first, 0..199
// Live rounds retired to make room for a new one while all 200 were in
// flight (the oldest goes); counted since start-up.
extern long bro_retired;
