// SCN_VECTORS.h -- roads, rivers, railways and power lines of the scene.
//
// The region's linear features are chains of node records (KL_TYPES_region.h)
// filled by the tile reader; this module only reads them.  It also moves
// the highway cars of scn along the roads and hands the visible ones to the
// frame's car table.
#pragma once

// Squared ground distance (m^2) from the user's aircraft within which a
// road node counts as near: drawn without the depth test, and a surface the
// aircraft can roll on.  750 m.
constexpr float close_dis_sqr = 562500.0f;

// Heights of a bridge: the deck stands over the water, its sides hang below
// the deck's edges (m).
constexpr float BRIDGE_SIDE_DEPTH = 3.0f;

// The vector features under the airports, between drawing hooks 6 and 7:
// rivers, roads, trails and railroads with their bridges (hook 6 and the
// vector switch), then power lines, then the highway cars.  Hook 7 is
// called whatever the switches.
void plot_vectors1();
// The taxilines, over the airports (the taxiline switch).
void plot_vectors2();

// ---------------------------------------------------------------------------
// Parts, for the frame driver and the tests
// ---------------------------------------------------------------------------

// Whether the ground point (x, z) lies on the surface of a road segment
// whose first node is ordinary (flag 1, not a bridge) and within
// close_dis_sqr of that point.
bool on_road_surface(float x, float z);

// The number of highway cars in use for mnw.road_max roads (at most the
// scn tables' size, never below 0).
int hway_car_count();
// The distance one highway car covers in prd seconds at 65 mph, in units
// of the road texture (one unit every 72 m of road).
float hway_car_step(float prd);
// Hands every highway car within scn.sqr_max_dis_moving of the eye and in
// the view cone to car_spawn, then moves every car by step units.
void move_hway_cars(float step);
// The point and heading of highway car c on its segment; false when it has
// none.
bool hway_car_place(int c, float* x, float* y, float* z, float* psi);

// Height (m) of a power-line wire over the straight line between its
// pylons' points at fraction u (0..1) of the span.
float wire_height(float u);
