// SCN_CARS.h -- the cars on the roads and at the airports of the scene.
//
// The car table lives for one frame: car_reset empties it at the start of
// the world passes, the vector and auto-scenery passes hand their cars on
// through car_spawn, and plot_cars draws it once.  The body shapes are built
// once at start-up and never change.
#pragma once

enum {
  CAR_TABLE_CAP = 50000,   // cars one frame can hold
  CAR_KINDS = 10,          // 0..7 cars, 8 police car, 9 fire engine
  CAR_KIND_POLICE = 8,
  CAR_KIND_FIRE = 9,
  CAR_GEO_VERTS = 40,      // 0..19 the bottom ring, 20..39 the top ring
  CAR_GEO_FLOATS = 200,    // x, y, z, s, t per vertex
  CAR_TEX = 129,           // texture slot of the bodies
};

// Squared collection and drawing limits, m^2: one nautical mile (bodies,
// parked cars, moving cars by day) and 25 nautical miles (moving cars at
// night, for their lights).
constexpr float sqr_max_dis_geo = 1852.0f * 1852.0f;
constexpr float sqr_max_dis_lite = 46300.0f * 46300.0f;

// ---------------------------------------------------------------------------
// The frame's car table (emptied by car_reset, filled by car_spawn)
// ---------------------------------------------------------------------------
extern int car_max_index;                                 // cars in the table
extern int car_type[CAR_TABLE_CAP];                       // kind 0..9
extern float car_xyzpsidissqr[CAR_TABLE_CAP][5];          // m x, y, z; heading deg; m^2 from the eye
extern char car_moving[CAR_TABLE_CAP];                    // 1 moving, 0 parked
extern int car_dropped;                                   // cars a full table turned away this frame

// Flash flags of the emergency lights, running on from frame to frame:
// flash0 every 0.2 s, flash1 and flash2 (always opposite) every 0.05 s,
// flash3 every 0.1 s.  Advanced by plot_cars only.
extern int flash0, flash1, flash2, flash3;

// ---------------------------------------------------------------------------
// Shapes (built once by init_all_car_geo)
// ---------------------------------------------------------------------------
extern float dat_vett0[CAR_GEO_FLOATS], dat_vett1[CAR_GEO_FLOATS], dat_vett2[CAR_GEO_FLOATS],
    dat_vett3[CAR_GEO_FLOATS], dat_vett4[CAR_GEO_FLOATS], dat_vett5[CAR_GEO_FLOATS],
    dat_vett6[CAR_GEO_FLOATS], dat_vett7[CAR_GEO_FLOATS], dat_cop[CAR_GEO_FLOATS],
    dat_fire[CAR_GEO_FLOATS];

void init_all_car_geo();                     // every kind's shape, in kind order
void init_a_car_geo(float* geo, int type);   // kind `type`'s 40 vertices into geo
float* car_geo(int type);                    // the shape table of a kind (0..9)

// ---------------------------------------------------------------------------
// Per frame
// ---------------------------------------------------------------------------

// Empties the table and sets scn.sqr_max_dis_moving and sqr_max_dis_parked
// for the darkness scn.lite_rat_on.  Cars the last frame had to drop are
// written to "Error.out", once for each region.
void car_reset();
// The kind a seed gives: seed mod 10, except that a police car or fire
// engine whose random ratio rand_rat[seed mod 1000] is above 0.4 becomes
// kind seed mod 8.
int car_kind(int seed);
// Hands on one car at (x, y, z) m, heading psi degrees; moving 1 or 0.  A
// car beyond this frame's limit for its kind of motion is left out; a car
// that finds the table full is counted in car_dropped and left out.
void car_spawn(int seed, float x, float y, float z, float psi, int moving);
// Advances the flash flags, then draws the bodies within a nautical mile
// and, in the dark, the lights of the moving cars.
void plot_cars();
// Draws one body from its shape table in the current model transform.
void plot_a_car_geo(const float* geo);

// One light point of a car: position (m), colour, opacity and size.
struct car_light_struct {
  float x, y, z;
  float r, g, b, alpha;
  float size;
};
// The lights table entry c shows this frame (emergency lights first, then
// head or tail lights); none for a parked car.  Gives their number (<= 4).
int car_lights(int c, car_light_struct out[4]);
