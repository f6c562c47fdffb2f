// P_LEVER.h -- the panel's continuous controls.  The handlers update_rhe,
// update_econs, update_flaps and update_trims are declared with the panel
// driver (P_UPDATE.h); here are the laws they follow.
#pragma once

// The speed-brake request after the lever: a powered aircraft (engines >= 1)
// moves in steps of one half; the armed position -0.5 exists only with
// automatic speed brakes.
float speed_brake_request(float v, int engines, int auto_sbrk);
// The flap request snapped to the nearest detent ratio (detent deflections
// flap_dn[0..last]); unchanged when the detents have no spread.
float flap_detent_snap(float request, const float* flap_dn, int last);
// Trim travel per second of the wheel code (66 elevator, 72 rotor, 68
// rudder, 70 aileron), 0 for other codes.
float trim_rate(int wheel_code);
// Animation phase 0..3 of that wheel.
float trim_wheel_phase(int wheel_code);
