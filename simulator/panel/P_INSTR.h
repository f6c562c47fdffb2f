// P_INSTR.h -- the panel's flight instruments: airspeed, attitude with slip
// ball, altimeters, vertical speed and angle of attack; the directional
// gyros, HSIs and magnetic compass; the course and glide-slope needles, the
// VOR heads and the ADF and RMI bearing pointers.
#pragma once

// ---------------------------------------------------------------------------
// Module state, kept for the whole run, 0 at start.  A failed item freezes
// its reading; the next frame after the failure clears shows the live value.
// ---------------------------------------------------------------------------

extern float n_the[2], n_phi[2];            // degrees, pitch and bank shown by attitude instrument 0/1
extern float the_fail_err, phi_fail_err;    // degrees, where a powerless attitude gyro drifts to
extern float ah_adjust;                     // panel units -5..5, miniature aircraft offset
extern float n_alt;                         // ft, altitude the round and drum altimeters show
extern float n_ang[3];                      // degrees, altimeter hands: 1000 ft, 10000 ft, 100000 ft
extern float n_psi[2];                      // degrees 0..360, heading shown by heading instrument 0/1
extern float compass;                       // degrees 0..360, magnetic compass card
extern float vis_def[5];                    // degrees 0..360, bearing pointer of receiver 0..4

// ---------------------------------------------------------------------------
// Laws the handlers draw with
// ---------------------------------------------------------------------------

// One step of a first-order lag: shown + k (target - shown).  A target that
// is not a number leaves the shown value as it was.
float lag_toward(float shown, float target, float k);
// Needle angle (degrees, before the -90 that turns zero to the left) of the
// vertical-speed needle faces for `fpm`; 0 for other codes.
float vvi_needle_angle(int code, float fpm);
// Centre t (sheet fraction) of the electronic pitch ball for pitch `the`,
// held so the ball's sheet rectangle never leaves its picture.
float pitch_ball_t(float the);
// The magnetic compass card's target heading for the flight state.
float compass_target();

// ---------------------------------------------------------------------------
// Handlers (the slot globals ins_type, ins_size and the origin set)
// ---------------------------------------------------------------------------

void update_airspeed();
void update_arthoriz(int index);
void update_slip(float y);
void update_altitude();
void update_VVI();
void update_AOA();
void update_DG_HSI(int index);
void update_compass();
void update_loc_gls(float heading);
void update_VOR_GS(int radio);
void update_RMI_ADF();
