// FLTCALC.h -- the flight model's force build-up.
//
// Element coefficients: the lift, drag and pitching moment of one wing
// element or propeller-blade element of the user's aircraft (slot 0 of pln,
// flt and afl) from the airfoil tables, corrected for Reynolds number, span
// position, slats, aspect ratio and induced drag, ground effect,
// compressibility and ice, and scaled into forces.  The caller has set the
// element's local angle of attack, speed and flow direction (alpha_el, v_el,
// del_dir of flt).  Part p 0..56, element e 0..9, blade position k 0..3
// (wings use 0).  Writes nothing but flt[0].stalled and, with set.cycout,
// the dump lines to cyc.
#pragma once

// ---------------------------------------------------------------------------
// Element coefficients
// ---------------------------------------------------------------------------

// The element's lift and drag (newtons, perpendicular to and along the
// aircraft's relative wind) and moment about its quarter chord (newton-
// metres), with the control and flap increments dcl, dcd, dcm added to the
// coefficients.  Returns the element's lift coefficient after the
// corrections.  The aircraft's Mach number chooses the subsonic or the
// supersonic path for every element.
float F_el_force(float dcl, float dcd, float dcm, float* lift, float* drag, float* moment, int p,
                 int e, int k);
// Coefficients below Mach 1: the four tables of the part blended by span and
// Reynolds number, then corrected.  t (thickness) is not used; Mdd is the
// element's drag-divergence Mach number, M its Mach number (held to 0..0.8).
void Fco_subsonic(float t, float Mdd, float M, float dcl, float dcd, float dcm, float* cl, float* cd,
                  float* cm, int p, int e, int k);
// Coefficients at Mach 1 and above: a double wedge of thickness t in
// linearised supersonic flow, M held to 1.1..3.0.
void Fco_supersonic(float t, float M, float dcl, float dcd, float dcm, float* cl, float* cd,
                    float* cm, int p, int e, int k);
// One look-up of table [p][r][j] at alpha degrees, with the slat stretch and
// the finite-wing angle correction; sets flt[0].stalled[p].
void subsonic_co_lookup(float alpha, float* cl, float* cd, float* cm, int p, int r, int j, int e,
                        int k);
