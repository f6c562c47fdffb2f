// SCN_AIRPORTS.h -- the airports, runways and the airport fence of the scene:
// the runway strips with their markings, skid marks and snow, the signs and
// windsocks of the local airport, the airport lights, the fence along the
// airport area, and the runway under the user's aircraft.
#pragma once

// ---------------------------------------------------------------------------
// Drawing passes
// ---------------------------------------------------------------------------

// The airports in view, between drawing hooks 4 and 5: surfaces (skipped
// when hook 4 answers 0), then every light of every airport in range.
void plot_airports();
// One runway: world airport apt, world runway rwy, the snow texture's origin
// (x, z, m) and the sine and cosine of its turn.  full 0 draws the strips
// only, unlit, without skid marks, snow, signs or windsocks.
void plot_runway(int apt, int rwy, float snow_x0, float snow_z0, float snow_sin, float snow_cos,
                 int full);
// The fence along the border of the airport cells within five cells of the
// viewer.
void plot_fence();

// ---------------------------------------------------------------------------
// Module state (the region runway of the last runway drawn is rwy_geo)
// ---------------------------------------------------------------------------

extern float snow_dx_apt, snow_dz_apt;    // m, wind drift of the snow texture, never reset

// ---------------------------------------------------------------------------
// The runway under the user's aircraft
// ---------------------------------------------------------------------------

// When the user's aircraft lies inside the pavement of world runway rwy of
// world airport apt: sets env.over_obs, obj_y_top (the pavement's height at
// the aircraft), surf_tex and rwy_wrl_over, catches the arresting wire on
// Mars, and answers 1.  The scene driver asks it every frame, drawn or not.
int runway_under_aircraft(int apt, int rwy);

// ---------------------------------------------------------------------------
// Rules of the signs, lights and windsocks
// ---------------------------------------------------------------------------

// The number a designation sign shows: the designation's two digits, plus 18
// at the far end, brought into 1..36.  0 when they are not digits.
int sign_number(const char* numstr, int far_end);
// The letter glyph of a designation sign: 10 "L", 11 "R" (swapped at the far
// end), 15 blank.
int sign_letter_glyph(char letter, int far_end);
// The elevation angle (degrees) below which slope indicator code 97..106
// shows red; -999 for other codes.
float slope_threshold(int code);
// The elevation angle (degrees) of eye above light.
float slope_elevation(const float* eye, const float* light);
// How far (degrees) the windsock hangs below horizontal in a wind of v m/s.
float windsock_droop(float v);

// One point of the light batch.
struct airport_light_point {
  float x, y, z, r, g, b, alpha, size;
  int type;
};
// The points light k of a runway with heading hdng (degrees true) draws this
// frame (up to 2; answers the count), from its code, position and the view
// heading view_psi; world runway index rwy seeds the beacon's phase.  *mast
// is set when a beacon's lattice mast is to be drawn (local airport only).
int airport_light_points(int code, const float* xyz, float hdng, float view_psi, int rwy,
                         int local, airport_light_point* out, int* mast);
