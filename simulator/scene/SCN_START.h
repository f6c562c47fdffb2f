// SCN_START.h -- the scene: its per-frame drawing passes, the smoke and
// contrail services, and the region-shift test.
#pragma once

// ---------------------------------------------------------------------------
// Drawing passes (the framework calls them through its host table)
// ---------------------------------------------------------------------------

void update_scene_3d();
void update_scene_2d();

// The outside view's camera: behind and 15 degrees above the user's
// aircraft, far enough to show all of it.  eye in local metres, angles in
// degrees.
void outside_camera(float* eye, float* psi, float* the);
// Sets the scene's projection (scn.FOV across) and the world-to-eye frame
// for a camera at eye with heading psi, pitch the and roll phi, and records
// it in con.view_*.
void set_scene_camera(const float* eye, float psi, float the, float phi);
// Draws the aircraft of slots first..last in their own frames (the user's
// only in an outside view), each in full or, when far, as its lights.
void plot_planes_ext(int first, int last);

// ---------------------------------------------------------------------------
// Smoke and contrails
// ---------------------------------------------------------------------------

void spawn_puff(float x, float y, float z, float vx, float vy, float vz, float floor_y, float size,
                float growth, float lifetime, int colour, float opacity, int reverse);
void spawn_contrail(float x, float y, float z, float vx, float vy, float vz, float size,
                    float size2, float lifetime, int p, int e);
// Puffs handed to spawn_puff since start-up (the puff ring's turn counter).
extern long scn_puffs_spawned;

// ---------------------------------------------------------------------------
// Region shift
// ---------------------------------------------------------------------------

// Moves the loaded region one tile west, east, south or north (tested in
// that order, strictly) when the user's aircraft at (lat, lon), degrees,
// comes within the shift band of that edge, or loads it whole around the
// aircraft when it is more than a degree beyond the band; at most one load
// per call.
void check_for_shift(float lat, float lon);

// ---------------------------------------------------------------------------
// Start-up geometry and colours
// ---------------------------------------------------------------------------

void init_all_car_geo();               // the highway cars' shapes
void get_sky_colors(const char* name); // samples the sky-colour bitmap of that name
