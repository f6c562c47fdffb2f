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
// The same for a caller that has the cosine and sine of the element's flow
// direction (del_dir) at hand, as the blade loop has from its flow
// components; del_dir itself is then not read.
float F_el_force_dir(float dcl, float dcd, float dcm, float cos_dl, float sin_dl, float* lift,
                     float* drag, float* moment, int p, int e, int k);
// The four blade positions k = 0..3 of element e of part p at once, with no
// increments: exactly what F_el_force_dir gives for each.
void F_el_force_ring(const float cos_dl[4], const float sin_dl[4], float lift[4], float drag[4],
                     float moment[4], int p, int e);
// Four neighbouring elements e0..e0+3 of a wing-type part p at once (blade
// position 0), with their increments: exactly what F_el_force gives for
// each, with the stall flag each one leaves in flt[0].stalled[p].
void F_el_force_span4(int p, int e0, const float dcl[4], const float dcd[4], const float dcm[4],
                      float cl[4], float lift[4], float drag[4], float moment[4], int stalled[4]);
// Coefficients below Mach 1: the four tables of the part blended by span and
// Reynolds number, then corrected.  t (thickness) is not used; Mdd is the
// element's drag-divergence Mach number, M its Mach number (held to 0..0.8).
void Fco_subsonic(float t, float Mdd, float M, float dcl, float dcd, float dcm, float* cl, float* cd,
                  float* cm, int p, int e, int k);
// Coefficients at Mach 1 and above: a double wedge of thickness t in
// linearised supersonic flow, M held to 1.1..3.0.
void Fco_supersonic(float t, float M, float dcl, float dcd, float dcm, float* cl, float* cd,
                    float* cm, int p, int e, int k);
// A stage that flies all the elements of part p brackets them with these,
// so what the elements share (which airfoil files differ, the tables'
// zero-lift angles, the element count, the aspect ratio under the
// sideslip) is found once; the part's description and the flight's
// sideslip must not change in between.  Without them every element finds
// it for itself.
void el_part_begin(int p);
void el_part_end();
// One look-up of table [p][r][j] at alpha degrees, with the slat stretch and
// the finite-wing angle correction; sets flt[0].stalled[p].
void subsonic_co_lookup(float alpha, float* cl, float* cd, float* cm, int p, int r, int j, int e,
                        int k);

// ---------------------------------------------------------------------------
// Physics sub-step
// ---------------------------------------------------------------------------

// Advances the user's aircraft (slot 0) by one sub-step of mnw.prd seconds:
// every force and moment in a fixed order, then accelerations and the
// integration of the body rates and world velocity.
void set_vel_flight();
// Forgets the angles and rates the rate prediction remembers from the last
// sub-step, taking the current ones instead, so the first sub-step of a new
// flight predicts no change.
void set_vel_flight_restart();

// Values of one sub-step that its stages share; filled by set_vel_flight
// before the stages run.  Not kept between sub-steps.
struct substep_struct {
  float alpha_use, beta_use;  // predicted angle of attack and sideslip, degrees
  float P_use, Q_use, R_use;  // predicted roll, pitch and yaw rates, rad/s
  float dwn_sum[57];          // per-part downwash sums of the wing stage, degrees
  // The three force groups turned into world axes (east, up, south; N),
  // filled after the mass step; the catapult stage adds its pull to gear_wrl
  // before the totals are taken.
  float prop_wrl[3], gear_wrl[3], aero_wrl[3];
};
extern substep_struct stp;

// 1 when the craft may not yaw this sub-step: held by the parking brake
// while pre-rotating on the ground, or resting below 1 m/s on four skids
// (gear parts 52..55 all of kind 1) that carry more than half its weight.
// Reads the contact stage's results of the current sub-step.
int yaw_hold_engaged();

// ---------------------------------------------------------------------------
// Sub-step stages, in the order set_vel_flight calls them
// ---------------------------------------------------------------------------

void flt_blown_flaps();       // blown-flap engagement (wing stage module)
void flt_engines();           // engines, then propellers and rotors
void flt_rockets();           // manoeuvring rockets, take-off rockets, puffers
void flt_lines();             // tow and winch lines, then the slung load
void flt_wings();             // wing-type parts 8..35, downwash for the next sub-step
void flt_bodies();            // bodies 36..51
void flt_gear_drag();         // gear drag, fuselage speed brakes, chutes
void flt_contact();           // steering, ground or water contact, on-ground flags
void flt_wire_and_torque();   // arresting wire, single-propeller torque roll
void flt_torque_roll();       // the torque-roll half of flt_wire_and_torque (engine module)
void flt_catapult();          // catapult pull on the gear group
void flt_carried_and_buffet();// carried flight, tow buffet

// ---------------------------------------------------------------------------
// Surface effects
// ---------------------------------------------------------------------------

// Adds one control surface's increments to the four accumulators; kind 0
// lift surface, 1 drag surface, 2 drag rudder.
void set_con_eff(int part, int kind, float crat, float def, float* dA, float* dCL, float* dCD,
                 float* dCM, const char* label);
// The increments of every surface element e of wing-type part n carries
// (spoiler, speed brake, drag rudder, ailerons, elevator, rudder, then the
// flap, floating free when its side's flap has failed), added to the four
// accumulators.  Reads the element's current alpha_el for a floating flap.
void wing_con_effects(int n, int e, float* dA, float* dCL, float* dCD, float* dCM);

// ---------------------------------------------------------------------------
// One-cycle dump and force reports (written to cyc while set.cycout is on)
// ---------------------------------------------------------------------------

void dump_header();           // after the rate prediction
void dump_force_sums();       // grand totals after the mass step
// the three world-axis groups (east, up, south each) and the mass and gravity
void dump_world_groups(const float prop[3], const float gear[3], const float aero[3]);
void dump_moments(int after); // moment totals before (0) or after (1) the mass terms
// totals, masses and accelerations after the integration
void dump_final(float f_east, float f_up, float f_south);
void aeroforcerep();
void propforcerep();
void gearforcerep();
// Blocks the propulsion and contact stages write with the dump on: rocket
// engine n (thrust, exhaust speed, then the propulsive report), the line
// closing a propulsion group ("After all props:\n" ...) with the report,
// and the title block of body n's water-contact points.
void dump_rocket_engine(int n);
void dump_after_stage(const char* line);
void dump_water_contact(int n);
// Stability-derivative test, run at the end of the sub-step: does nothing
// unless msc.stab_ptch_test or msc.stab_hdng_test is 1; then writes its text
// to cyc (dump flag or not) and clears both flags.
void stability_test();
// The aircraft cycle calls this after every sub-step, once the attitude has
// been advanced and before the air data are recomputed: a test request (flag
// 2) becomes 1, the pitch (or heading) gains exactly one degree and the
// attitude quaternion and Euler sines are rebuilt, so the next sub-step
// measures the restoring moment.  Does nothing while no flag is 2.
void stability_apply_offset();
// Reference area (m^2) and mean chord (m) of the present wings 8..15, the
// stabilisers left out; both 0 with no wing.
void stability_reference(float* Sref, float* Cref);

// Writers the dump blocks of every stage share (nothing while cyc is not
// open).  A rule is 100 bullet bytes 0xA5 and a line end; a banner is three
// bullets, the title and bullets up to 100 characters, then a line end; the
// open forms put an empty line before.  Numbers are fixed-point with '.',
// right-aligned in `width` characters (0: no padding).
void cyc_rule();
void cyc_open_rule();
void cyc_banner(const char* title);
void cyc_open_banner(const char* title);
// A banner between two rules; `open` puts the empty line before.
void cyc_ruled_banner(const char* title, int open);
// The open ruled banner "NAME #NN" of thing n (from 1) of a kind.
void cyc_numbered_banner(const char* name, int n);
void cyc_text(const char* s);
void cyc_num(double v, int width, int decimals);
void cyc_int(int v, int width);
// label, the value, then the unit text (which carries the line end)
void cyc_val(const char* label, double v, int width, int decimals, const char* unit);

// ---------------------------------------------------------------------------
// Ground and water contact (contact stage and its two contact models)
// ---------------------------------------------------------------------------

// The ground's force on one point of slot `slot`'s aircraft, added to the
// slot's gear sums and moments; part 0..56 (gear 52..56).  For each world
// axis: the centre of gravity's position and velocity, the point's body-axis
// arm and an extra body-axis velocity of the point.  k, c: spring (N/m) and
// damper (N s/m); mu_side, mu_axial: side and fore-and-aft friction
// coefficients.  *steer is the steering angle (degrees; above 90 asks for a
// free-castering wheel and receives its castering angle); flat is the burst
// tyre's thump amplitude (0: sound tyre); *tyre_speed the tyre's forward
// speed over the surface, read and rewritten (m/s).  Writes the strut
// deflection to *deflection and the normal force to nrml_force[part].
// Returns 1 when the point touches (or is held down on a catapult), 0 when
// it is clear of the surface, leaving every sum as it was.
int handle_contact_point(int slot, int part, int unused, float x, float vx, float arm_x,
                         float extra_vx, float y, float vy, float arm_y, float extra_vy,
                         float* deflection, float z, float vz, float arm_z, float extra_vz,
                         float k, float c, float mu_side, float mu_axial, float* steer,
                         float flat, float tyre_radius, float* tyre_speed);

// The water's force on the patch of body `part` (36..51) around point j of
// station i, whose centre is at body-axis arm (x, y, z) of the user's
// aircraft: buoyancy, damping, planing, skin friction, side force and, for
// floats and a hull without working floats, the water rudder.  Added to
// slot 0's gear sums.  Returns 1 when the point is under the water surface
// (waves included), 0 when it is above it, adding nothing.
int handle_float_point(int part, int i, int j, float x, float y, float z);

// Elapsed time (mnw.elapsed_time, s) of the last splash sound the contact
// stage played; the splash repeats at most every 1.5 s.
extern float time_last_play;

// ---------------------------------------------------------------------------
// Tow rope, winch cable and slung load
// ---------------------------------------------------------------------------

// The line from point 0 to point 1 (world metres): the difference point 1 -
// point 0, its length, and its angle below the horizontal in degrees
// (positive when point 1 lies below point 0; +-90 for a vertical line, 0 for
// a line of no length).
void line_getlenang(float x0, float x1, float y0, float y1, float z0, float z1, float* dx,
                    float* dy, float* dz, float* len, float* ang);
// Applies tension T (N) at the hook (hx, hy, hz body metres) along the world
// direction (dx, dy, dz) of a line of length len (taken as at least 1 m),
// as propulsive forces of slot 0 with their moments, and returns the
// pull's body-axis side, normal and axial parts.
void line_getforces(float T, float len, float hx, float hy, float hz, float dx, float dy,
                    float dz, float* side, float* normal, float* axial);
// The wake buffet behind the tow plane, added to Pdot, Qdot and Rdot (the
// second half of flt_carried_and_buffet).
void flt_tow_buffet();
// Winch reel-in speed (m/s, 20 at start; 30 at shallow cable angles, 15 past
// 45 degrees) and the three phases of the wake buffet (radians), kept from
// one sub-step to the next.
extern float win_rate;
extern float btime1, btime2, btime3;
