// SCN_SHIPS.h -- the ships, the oil rig and the platform of the scene.
//
// Boat slots: 0 the carrier, 1 the frigate, 2 the user's own wake, 3 the oil
// rig, 4 the platform.  Each ship is modelled in its own frame (x to
// starboard, y up from the waterline, z aft, the bow toward -z); the rig and
// the platform are drawn unturned in scene axes.  The landing surfaces the
// structures offer are found every frame by the surface rule of the frame
// driver (surface_under_aircraft), drawn or not; these routines only draw,
// apart from the carrier's wire and catapult, which that rule calls here.
#pragma once

constexpr float CARR_SPEED = 15;    // m/s, the carrier's own speed, taken off the aircraft's for the wire
constexpr float FRIG_SPEED = 10;    // m/s, the frigate's wake
constexpr float CARR_DECK_Y = 21;   // m above the carrier's reference
constexpr float FRIG_DECK_Y = 7;    // m above the frigate's reference
constexpr float OPLA_DECK_Y = 60;   // m above the platform's reference
constexpr float ORIG_DECK_Y = 97;   // m above the oil rig's reference

// ---------------------------------------------------------------------------
// Regions
// ---------------------------------------------------------------------------

// 1 when (px, pz) lies strictly to the right of the directed edge (x1, z1) ->
// (x2, z2), seen from above with north (-z) up, once the edge (in a ship's
// frame) is turned into scene axes by a heading of sine s and cosine c; the
// point is not turned.  A zero-length edge gives 0.  A convex region listed
// clockwise holds a point when this holds for every edge.
int inside_cw_reg_rotated(float x1, float z1, float x2, float z2, float px, float pz, float s,
                          float c);

// ---------------------------------------------------------------------------
// The carrier's wire and catapult
// ---------------------------------------------------------------------------

// For the user's aircraft at offset (px, pz) from the carrier (scene axes;
// s, c the sine and cosine of the carrier's heading), once per frame after
// the deck test has set env.over_carr: a hooked aircraft rolling in the wire
// zone at a closing speed above 10 m/s is caught (set.wired, set.trap_accel,
// the deceleration that stops it on the deck within 100 m) and let go once
// it is 2 m/s slower than the ship; an aircraft rolling slowly onto the
// catapult square on all its wheels is braked and set waiting
// (set.cat_waiting) once; a launch running ends when the aircraft has left
// the deck.
void carrier_wire_and_catapult(float px, float pz, float s, float c);

// ---------------------------------------------------------------------------
// The carrier's lights
// ---------------------------------------------------------------------------

// How far the slope indicator's ball stands above its datum lights, m, for
// the eye's offset (dx, dy, dz) from the carrier (atc.carr_dxyz): 2 m for
// each degree above the 4-degree path, at most 4 m either way.
float carrier_ball_rise(float dx, float dy, float dz);

struct ship_light {
  float x, y, z;   // m, in the ship's frame
  float r, g, b;
  float size;
  int seed;        // density-cull seed, -1 for a light always on
};

// The carrier's lights for this frame into out (room for 70), their count:
// at night the landing area's edge and centre lines; always the slope
// indicator's ball (yellow, red when more than 2 m low) and its six green
// datum lights.
int carrier_lights(int night, float ball_rise, ship_light* out);

// ---------------------------------------------------------------------------
// The oil rig's crane tips
// ---------------------------------------------------------------------------

// m in the rig's axes, computed by rig_crane_tips on first use and kept.
extern float crane1_tip_x, crane1_tip_y, crane1_tip_z;
extern float crane2_tip_x, crane2_tip_y, crane2_tip_z;
extern float crane3_tip_x, crane3_tip_y, crane3_tip_z;
void rig_crane_tips();

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

// Once per frame in the 3-D pass: the wakes, then each structure that is
// switched on and inside the view cone widened by 500 m.
void plot_ships();
// Into the ship frame the caller has set up; x, z the ship's scene position.
void draw_a_carr(float x, float z);
void draw_a_frig(float x, float z);
// Into scene axes translated to the structure; (x, y, z) its position.
void draw_a_opla(float x, float y, float z);
void draw_a_orig(float x, float y, float z);
