// SCN_PUFFS.h -- smoke puffs, the flow-visualisation trails of the user's
// engines, the region's fires and the boats' wakes.  Their state lives in
// scn (KL_TYPES_scn.h) from frame to frame; nothing here is cleared as a
// whole.
#pragma once

// ---------------------------------------------------------------------------
// Smoke puffs: one ring of SCN_PUFFS billboards
// ---------------------------------------------------------------------------

// Colour codes with a behaviour of their own.
enum {
  PUFF_SPRAY = 35,      // never drawn until it first touches its floor, then colour 0
  PUFF_WATER = 17,      // dropped water: sinks, and puts out every fire within FIRE_REACH
};
constexpr float FIRE_REACH = 100;   // m, reach of a water puff
// Below this opacity a puff in view dies on the frame it is drawn: one born
// fainter never shows.
constexpr float PUFF_FAINTEST = 0.01f;

// Adds one puff at (x, y, z) m with its own velocity (vx, vy, vz) m/s, a
// floor floor_y (m) its centre stays above by its half-size, half-size size
// (m) growing by size x growth x 0.1..0.2 per second, lifetime (s), colour
// index, opacity at birth and the reverse-thrust flag (stronger damping).
// It takes the first dead slot after the ring's cursor; with every other
// slot alive, the slot two after the cursor.  It never fails.
void spawn_puff(float x, float y, float z, float vx, float vy, float vz, float floor_y, float size,
                float growth, float lifetime, int colour, float opacity, int reverse);
// Moves, ages, grows, fades and draws every puff (texture 143); once a
// frame after the other aircraft.
void plot_puffs();
// The slot the ring's last puff went to.
int puff_cursor();
// Puffs handed to spawn_puff since start-up.
extern long scn_puffs_spawned;

// ---------------------------------------------------------------------------
// Flow-visualisation trails (force-visualisation level 5)
// ---------------------------------------------------------------------------

// Adds one cross-section to the trail of engine e of aircraft p: centre
// and velocity, half-size (m), its growth (m/s) and lifetime (s).  A
// half-size below 0.01 m adds nothing.
void spawn_contrail(float x, float y, float z, float vx, float vy, float vz, float size,
                    float sizeinc, float lifetime, int p, int e);
// Moves (unless paused) and draws the trails as wire-frame tubes.
void plot_contrails();

// ---------------------------------------------------------------------------
// Fires
// ---------------------------------------------------------------------------

enum { FIRE_FRAMES = 12 };          // flame frames stacked in texture 134
constexpr float FIRE_HALF_WIDTH = 35;   // m

// Places fires 1..9 in a line across the wind from fire 0, draws the
// burning ones as flames facing the eye and, every two seconds, lets one
// fire chosen at random give off smoke.
void plot_fires();
// The fixed along-wind and across-wind distances (m) of fire k from fire 0.
float fire_len(int k);
float fire_off(int k);

// ---------------------------------------------------------------------------
// Wakes
// ---------------------------------------------------------------------------

// Boat slots that leave a wake.
enum {
  WAKE_CARRIER = 0,
  WAKE_FRIGATE = 1,
  WAKE_USER = 2,        // the user's aircraft on water
};

// Updates and draws the wake of boat slot b (0..5) at (x, z) on water of
// height y (m), moving at speed m/s on heading degrees (true).  A new wake
// point is laid each spacing (75 m carrier, 50 m frigate, 4 m the user's
// aircraft, which lays points only while on the ground over a wet cell); a
// jump of more than ten spacings disconnects the whole wake.  Outside the
// loaded region nothing happens.  It sets its own drawing state (texture
// 145) and leaves it.
void plot_wake(int b, float x, float y, float z, float speed, float heading);
