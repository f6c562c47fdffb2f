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
// 1 while slot s holds a built aircraft; 0 before its first load and after a
// load of a slot other than 0 that found neither its aircraft nor the
// default one (the slot is then empty and its names cleared).
int load_plane_ok(int s);
// Points the framework's host table at load_plane; the simulator's entry
// calls it before MACIBM_init.
void initpln_hook_host();
// An aircraft named from outside the program (a network peer, a plugin) for
// slot s: `path` is the file's path below the program folder (':' or '/'
// separators), or a full path that already starts with the program folder.
// Refused -- logged to "Error.out", the slot's names untouched, 0 -- when it
// leads anywhere else: absolute elsewhere, a ".." or "." component, an empty
// component, too long.  Otherwise plane_path[s] becomes the program folder
// followed by it, plane_name[s] its last component, and 1 is returned.
int initpln_outside_plane(int s, const char* path);

// ---------------------------------------------------------------------------
// Unit conversion and derived constants
// ---------------------------------------------------------------------------

// Thrust points, linked propellers, conversion to SI, the centre-of-gravity
// shift, tank shares, element lengths, gear steering and the other derived
// constants of pln[s].
void initpln_convert(int s);
// The estimated stall speed, once the wings are built.
void initpln_stall_speed(int s);
// The initial fuel, jettisonable load and payload of flt[s] from the
// converted record.
void initpln_initial_loading(int s);

// ---------------------------------------------------------------------------
// Element geometry, airfoils and finite-wing corrections
// ---------------------------------------------------------------------------

// One present part (0..35): airfoils and stall angle, element geometry,
// wing joining, sweep, aspect ratio, delta factor, Oswald efficiency and the
// finite-wing factors, with their report lines for slot 0.
void initpln_part(int s, int part);
// Slat factors of parts 8..17.
void initpln_slats(int s);

// One coordinate (metres, aircraft axes from the centre-of-gravity
// reference) of the point x elements out along part i of slot s: x = 0 the
// root, els[i] the tip.  axis 'X', 'Y' or 'Z' (any other character gives Z).
// Propellers (0..7) give the point in the disc plane relative to the hub.
float get_el_base_loc(int s, int i, float x, char axis);
// Oswald efficiency of a surface: aspect ratio, washout (degrees, root
// minus tip incidence), mean sweep (degrees) and taper ratio (tip / root
// chord), interpolated in the efficiency table and held to its ends.
float ret_e(float AR, float washout, float sweep, float taper);

// ---------------------------------------------------------------------------
// Downwash set-up
// ---------------------------------------------------------------------------

// Downwash flags; for slot 0 also the report and the downwash strengths.
void initpln_downwash(int s);
// Interpolation in a 3 x 3 table: z_rc is the value at row r (y grid,
// descending) and column c (x grid, ascending); extrapolates outside.
float interp9(float x0, float x1, float x2, float y0, float y1, float y2, float z00, float z01,
              float z02, float z10, float z11, float z12, float z20, float z21, float z22, float x,
              float y);
// Downwash, degrees per unit lift coefficient, that a surface of aspect
// ratio ar and taper ratio tr causes v of its semi-spans above or below it
// and l of its semi-spans behind it.
float findspecwash(float v, float l, float ar, float tr);

// ---------------------------------------------------------------------------
// Propeller discs, bodies and inertia
// ---------------------------------------------------------------------------

// Disc and ring areas, blade masses and propeller inertia of every present
// thrust point.
void initpln_props(int s);
// Bodies, the aircraft's moments of inertia and the engine masses.
void initpln_bodies(int s);
// Measures body i of slot s placed at (x0, y0, z0) (metres, from the
// centre-of-gravity reference); weapon nonzero selects the weapon grid and
// silences the report and the frontal-area check.  front becomes the larger
// of itself and the body's frontal area; side, top, the area moments jx, jy,
// jz (m^4) and the wetted area wet are added to; cx, cy, cz are set to the
// surface centroid.
void get_MI_S_body(int s, int i, int weapon, float x0, float y0, float z0, float* front,
                   float* side, float* top, float* cx, float* cy, float* cz, float* jx, float* jy,
                   float* jz, float* wet);

// ---------------------------------------------------------------------------
// Weapon stations
// ---------------------------------------------------------------------------

// Reads every station 0..23 that slot s names (wpn_name) from its weapon
// file; a station whose file does not read stays as the aircraft read left
// it (empty).  For slot 0 the report then lists each loaded store: its mass
// on the aircraft (the station's own mass, plus the store for kinds that are
// released) and the store's centre of gravity (hard point less the store's
// attachment point, metres from the aircraft's CG), and their sum and
// centre.  The stores do not enter the flight mass.
void initpln_stations(int s);
// Makes the weapon reader the simulator's: stations read are converted to
// SI, their bodies measured with get_MI_S_body and slot 0's reported.
void initpln_weapon_reader();

// ---------------------------------------------------------------------------
// Cockpit images, panel equipment and sounds (slot 0 only)
// ---------------------------------------------------------------------------

// The nine cockpit images of cockpit_array from the aircraft's own images
// beside its file ("<file>_panel" ...), the forward panel composed from the
// stock panel of its cockpit kind and its instruments' faces when it has
// none; the switch-equipment flags of set and the lever centres of con from
// its panel layout.  The screen frame origin is kept (in whole units).
void initpln_cockpit(int s);
// Stops every sound, fills the engine buffers with the aircraft's own engine
// sounds or the default one of each engine's kind, fills the fixed buffers
// 8..44, and starts the engines, wind and rain again.
void initpln_sounds(int s);
