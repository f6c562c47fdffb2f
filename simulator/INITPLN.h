// INITPLN.h -- the aircraft build-up: turns an aircraft file into the
// run-time aircraft of one slot.
//
// load_plane(s) reads set.plane_path[s] into pln[s] (falling back to the
// default aircraft), converts the record to SI units about the centre of
// gravity, derives every per-part and per-engine constant the flight model
// uses, sets the initial loading of flt[s], and for slot 0 writes the
// build-up report to cyc ("Aerovant.out").  The steps run in a fixed order;
// each group below is one step of it, called only by load_plane.
#pragma once

// ---------------------------------------------------------------------------
// Build-up
// ---------------------------------------------------------------------------

// Rebuilds slot s (0..7) from its aircraft file.  Returns normally with the
// slot fully built, or ends the program when the default aircraft is missing.
void load_plane(int s);

// ---------------------------------------------------------------------------
// Unit conversion and derived constants
// ---------------------------------------------------------------------------

// Thrust points, linked propellers, conversion to SI, the centre-of-gravity
// shift, tank shares, element lengths, gear steering and the other derived
// constants of pln[s].
void initpln_convert(int s);
// The estimated stall speed, once the wings are built.
void initpln_stall_speed(int s);

// ---------------------------------------------------------------------------
// Element geometry, airfoils and finite-wing corrections
// ---------------------------------------------------------------------------

// One present part (0..35): airfoils and stall angle, element geometry,
// wing joining, sweep, aspect ratio, delta factor, Oswald efficiency and the
// finite-wing factors, with their report lines for slot 0.
void initpln_part(int s, int part);
// Slat factors of parts 8..17.
void initpln_slats(int s);

// ---------------------------------------------------------------------------
// Downwash set-up
// ---------------------------------------------------------------------------

// Downwash flags; for slot 0 also the report and the downwash strengths.
void initpln_downwash(int s);

// ---------------------------------------------------------------------------
// Propeller discs, bodies and inertia
// ---------------------------------------------------------------------------

// Disc and ring areas, blade masses and propeller inertia of every present
// thrust point.
void initpln_props(int s);
// Bodies, the aircraft's moments of inertia and the engine masses.
void initpln_bodies(int s);

// ---------------------------------------------------------------------------
// Cockpit images, panel equipment and sounds (slot 0 only)
// ---------------------------------------------------------------------------

void initpln_cockpit(int s);
void initpln_sounds(int s);
