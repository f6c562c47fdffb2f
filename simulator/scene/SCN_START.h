// SCN_START.h -- the scene: its per-frame drawing passes and the
// region-shift test.
#pragma once

#include "KL_TYPES_world.h"
#include "SCN_PLANES.h"
#include "SCN_PUFFS.h"   // the smoke and trail services the flight code calls
#include "SCN_SKY.h"

// Local airports in the view cone (1 marked), rebuilt at each cone refresh
// by the scene driver; the nearest is always marked.
extern int apt_inrange[APT_LCL_CAP];

// ---------------------------------------------------------------------------
// Drawing passes (the framework calls them through its host table)
// ---------------------------------------------------------------------------

// The three-dimensional frame: camera, cone and nearest airport, colours,
// projection, dome, fog and lights, the world passes between drawing hooks
// 2 to 11, lines, slung load, refuelling, the cockpit model and the 2-D
// finish.
void update_scene_3d();
// Everything over the scene and the panel in flight: the replay bar, the
// controller's options, the last spoken text or the on-screen data rows,
// the launch and pause notices, the message field, the text and checklist
// boxes, the element reports and the mouse yoke.  It also starts a waiting
// launch and ends the wire hold (launch_and_wire_transitions).
void update_scene_2d();

// ---------------------------------------------------------------------------
// Overlay steps
// ---------------------------------------------------------------------------

// The replay bar at the top: its clock and the mode buttons; a click picks
// set.replay_mode and tells the instructor slot's copy to follow.
void handle_play_mode();
// How far the replay bar stands below its place at the top of the screen:
// 0, or below the ATC box (its bottom edge ATC_BOX_BOTTOM) while that is up.
float replay_bar_drop();
constexpr float ATC_BOX_BOTTOM = 480;
// The replay clock's minutes and seconds of t seconds.
void replay_clock(float t, int* minutes, float* seconds);
// With the parking brake off a waiting catapult, tow or winch launch
// starts; the arresting wire lets go below 2 m/s or past 90 degrees of
// sideslip.
void launch_and_wire_transitions();

// ---------------------------------------------------------------------------
// Camera steps (run first in update_scene_3d)
// ---------------------------------------------------------------------------

// Weapon stations the camera may track: the 24 hard-points of the 25
// station records (the last is the designer's work record).
enum { CAMERA_WPN_STATIONS = 24 };
struct camera_source_struct {
  float x, y, z;           // m, local
  float the, psi, phi;     // degrees
  float hpath, vpath;      // degrees, flight-path heading and pitch
  float v;                 // m/s
};
int track_weapon();                      // sets scn.wpn_track, -1 none
camera_source_struct camera_source();    // the user's aircraft or the tracked weapon
void ease_zoom(float prd);               // con.zoom_act toward zoom_req, in [1, 400]
void fold_view_angles();                 // ranges of the view angles, pitch folded
void eye_position();                     // con.view_ele, view_lat, view_lon from view_xyz
void scene_camera();                     // all camera steps in order

// ---------------------------------------------------------------------------
// Frame steps
// ---------------------------------------------------------------------------

// The smallest of three.
inline float fltmin3(float a, float b, float c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }

// Near plane (m) from the eye height over env.local_y_vp, the aircraft of
// slots first..last, the tracked weapon and the solid objects in range.
float scene_near_plane(int first, int last);
// Far plane (m) for the flight visibility vis_flight (m) and the lateral
// offset angle alpha_lat (rad).
float scene_far_plane(float vis_flight, float alpha_lat);
// In-flight refuelling from slot 1 into slot 0's first three tanks over prd s.
void refuel_from_tanker(float prd);

// The surface under the user's aircraft, tested afresh: clears env.over_obs,
// over_carr, over_frig, rwy_wrl_over and obj_y_top, sets surf_tex to open
// terrain (49), then sets them again for a road within 750 m (draw switch
// drawvectors; surf_tex 110), the runway of a local airport, the
// carrier's deck or the frigate's helideck (draw switch drawships), the
// platform's and the oil rig's helidecks (drawrigs) and the solid surfaces
// of objects (drawobs or aglevel) the aircraft is over. Nothing else the
// frame draws or skips changes the result; an object surface below the
// terrain is raised to it.
void surface_under_aircraft();

// Sets the scene's projection (scn.FOV across) and the world-to-eye frame
// for a camera at eye with heading psi, pitch the and roll phi, and records
// it in con.view_*.
void set_scene_camera(const float* eye, float psi, float the, float phi);

// ---------------------------------------------------------------------------
// Region shift
// ---------------------------------------------------------------------------

// Moves the loaded region one tile west, east, south or north (tested in
// that order, strictly) when the user's aircraft at (lat, lon), degrees,
// comes within the shift band of that edge, or loads it whole around the
// aircraft when it is more than a degree beyond the band; at most one load
// per call.
void check_for_shift(float lat, float lon);
