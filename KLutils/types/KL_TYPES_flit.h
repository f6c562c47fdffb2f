// KL_TYPES_flit.h -- the flight state record (global flt).
//
// flt (flit_struct[8])  the moving state of the aircraft in each slot, slot 0
//                       the user's: pilot controls and surface deflections,
//                       the forces and moments of the current physics
//                       sub-step by source, body rates and attitude, air
//                       data, world position and velocity, per-part,
//                       per-element and per-engine state, failures, masses.
//                       Zeroed at program start and never wiped as a whole;
//                       loading an aircraft and starting a flight fill the
//                       slot.  The physics sub-step fills the force, moment,
//                       acceleration and per-element fields of slot 0 only;
//                       the other slots are flown by artificial
//                       intelligence, the network or replay and use the
//                       attitude, position, velocity and deflection fields.
//                       Holds no pointers and owns nothing.
//
// Index spaces: part 0..56 and element 0..9 as in the aircraft description
// (KL_TYPES_acft.h); blade position 0..3 (four positions of a propeller
// disc, wings use 0); engine or thrust point 0..7; failure slot 0..136.
//
// Axes.  Body axes: x positive right, y positive up, z positive aft.  World
// axes: local metres of the current reference tile, x east, y up, z south.
// Moments: L roll (positive right wing down), M pitch (positive nose up),
// N yaw (positive nose right).  Pitch and angle of attack positive nose up,
// roll positive right, yaw and sideslip positive nose right.  Angles are
// degrees unless a name ends in "rad".  Speeds: v ground speed and av true
// airspeed (m/s), v_ind indicated airspeed (knots).
//
// A memory record only (the preference files carry single fields of it), so
// its layout is not fixed; float and int are 32 bits, double 64.
#pragma once

#include "KL_TYPES_acft.h"   // part, element, engine and tank counts
#include "KL_TYPES_caps.h"   // ACFT_SLOTS, FAILURES

enum {
  FAIL_FAILED = 6,          // a fail_stat entry of 6 means the item has failed
};

// Failure slots, the index of fail_stat and fail_tm_v.  A name ending in 0
// starts a block with one slot per engine (or gear, or part): slot = base + n.
enum {
  FAIL_VACUUM = 0,          // vacuum system: the gyro instruments lose their drive
  FAIL_TURN_COORD = 4,      // turn coordinator: its needle and ball rest at 0
  FAIL_JAM_ROLL_RIGHT = 9,  // roll control moves only to the right of centre (FC_roll 0..1)
  FAIL_JAM_ROLL_LEFT = 10,  // roll control moves only to the left (FC_roll -1..0)
  FAIL_JAM_PITCH_DOWN = 11, // pitch control moves only nose down (FC_ptch -1..0)
  FAIL_JAM_PITCH_UP = 12,   // pitch control moves only nose up (FC_ptch 0..1)
  FAIL_JAM_YAW_RIGHT = 13,  // yaw control moves only nose right (FC_hdng 0..1)
  FAIL_JAM_YAW_LEFT = 14,   // yaw control moves only nose left (FC_hdng -1..0)
  FAIL_AIL_TRIM = 15,       // aileron trim runs back to 0
  FAIL_ELV_TRIM = 16,       // elevator trim runs back to 0
  FAIL_RUD_TRIM = 17,       // rudder trim runs back to 0
  FAIL_FLAP_DRIVE_L = 18,   // left flaps' drive: the drawn left flaps stay retracted
  FAIL_FLAP_DRIVE_R = 19,   // right flaps' drive: the drawn right flaps stay retracted
  FAIL_FLAP_L = 20,         // left flaps broken: they float free and are not drawn
  FAIL_FLAP_R = 21,         // right flaps broken: they float free and are not drawn
  FAIL_SLATS = 22,          // slats stop moving
  FAIL_THROTTLE = 23,       // throttle cable: every throttle goes to 0
  FAIL_GEAR0 = 24,          // gear g (0..4) sticks where it is: 24 + g
  FAIL_TIRE0 = 29,          // tyre of gear g (0..4) burst: 29 + g, part ACF_FIRST_GEAR + g
  FAIL_ANTI_ICE = 34,       // wing anti-ice no longer melts ice
  FAIL_ELECTRICAL = 36,     // electrical system dead
  FAIL_HYDRAULIC = 37,      // hydraulic system: its pressure bleeds away
  FAIL_ART_STAB = 38,       // artificial stability gives no input
  FAIL_AUTOPILOT = 39,      // autopilot and flight director do nothing
  FAIL_TAIL_ROTOR = 40,     // helicopter's tail-rotor drive
  FAIL_AUTO_FEATHER = 41,   // auto-feather no longer feathers a stopped engine
  FAIL_ENGINE0 = 42,        // engine e quits (seized, on fire, chip warning): 42 + e
  FAIL_PROP0 = 50,          // engine e and its propeller or rotor gone from the aircraft: 50 + e
  FAIL_OIL0 = 58,           // engine e's oil system: 58 + e
  FAIL_FUEL_PUMP0 = 66,     // engine e's engine-driven fuel pump: 66 + e
  FAIL_REVERSER0 = 74,      // engine e's thrust reverser stays stowed: 74 + e
  FAIL_FADEC0 = 82,         // engine e's FADEC: the throttle is flown by hand: 82 + e
  FAIL_GENERATOR0 = 90,     // engine e's generator: 90 + e (e 0..7)
  FAIL_PART0 = 90,          // part i (8..46) broken off and not drawn: 90 + i
  FAIL_FIRST_PART = 98,     // the first part slot, FAIL_PART0 + 8; 98..136 are parts
};

// ---------------------------------------------------------------------------
// flit_struct: the flight state of one aircraft slot (global flt)
// ---------------------------------------------------------------------------

struct flit_struct {
  float FC_ptch, FC_roll, FC_hdng;        // pitch, roll and yaw flight-control ratios from the
                                          // pilot's controls, -1..1 (written by the input stage)
  float sbrkrat, sbrkrqst;                // speed-brake deployment ratio 0..1 and its request
  float vectrqst;                         // thrust-vector request ratio
  float swdi, swdirqst;                   // variable-geometry ratio that sets the current sweep and
                                          // dihedral of the wings (variable-geometry update), and
                                          // its request
  float flaprat, flaprqst;                // flap deployment ratio 0..1 and its request
  float slatrat, slatrqst;                // slat deployment ratio and its request
  float ail_trim, elv_trim, rud_trim, rot_trim;
                                          // aileron, elevator, rudder and rotor trim ratios
  float faxil_prop, fside_prop, fnrml_prop;
                                          // propulsive force sums in body axes, newtons: axial
                                          // positive aft (thrust is negative), side positive right,
                                          // normal positive up
  float faxil_aero, fside_aero, fnrml_aero;
                                          // aerodynamic force sums in flight-path axes, newtons:
                                          // axial along the flight path positive aft (drag), side
                                          // positive right, normal positive up (lift)
  float faxil_gear, fside_gear, fnrml_gear;
                                          // ground, water and catapult force sums in body axes,
                                          // newtons, signs as for the propulsive sums
  float M, N, L;                          // total pitch, yaw and roll moments about the centre of
                                          // gravity, newton-metres
  float Pdot, Qdot, Rdot;                 // roll, pitch and yaw accelerations, degrees per second
                                          // squared
  float P, Q, R;                          // roll, pitch and yaw rates, degrees per second
  float Prad, Qrad, Rrad;                 // the same rates in radians per second
  float q[4];                             // attitude quaternion, kept by the quaternion update
  float the, psi, phi;                    // pitch, true heading and roll angles, degrees
  float vx_air_on_acf, vy_air_on_acf, vz_air_on_acf;
                                          // air velocity relative to the aircraft in body axes,
                                          // m/s: z is the air coming from ahead (positive aft), y
                                          // air coming from below, x air moving to the right
  float vx_acf_axis, vy_acf_axis, vz_acf_axis;
                                          // the aircraft's velocity over the ground in body axes,
                                          // m/s
  float Q_rotor_rad[ACF_ENGINES], R_rotor_rad[ACF_ENGINES];
                                          // per rotor, pitch and yaw rates of the rotor disc,
                                          // rad/s; kept and used by the rotor model
  float ax, ay, az;                       // linear accelerations in world axes, m/s^2; ay is the
                                          // net vertical force over the mass minus local gravity
  float vx, vy, vz;                       // velocity in world axes, m/s
  float vs, ve;                           // kept by the aircraft cycle
  float vh_ind;                           // indicated vertical speed (simulation cycle)
  float x, y, z;                          // position in world axes, metres; single-precision copies
                                          // of the next three
  double double_x, double_y, double_z;    // position in world axes, metres, integrated in double
                                          // precision
  int i, j;                               // indices of the terrain cell under the aircraft in the
                                          // loaded terrain grid
  float Alph, Beta;                       // angle of attack and sideslip of the whole aircraft,
                                          // degrees
  float hpath, vpath;                     // flight-path heading (0..360) and flight-path climb
                                          // angle, degrees
  float sinthe, costhe, sinpsi, cospsi, sinphi, cosphi;
                                          // sines and cosines of the, psi, phi
  float sinalph, cosalph, sinbeta, cosbeta;
                                          // sines and cosines of Alph, Beta
  float v_el[ACF_PARTS][ACF_ELEMS][ACF_BLADE_POS];
                                          // local airspeed of each element, m/s, per part, element
                                          // and blade position
  float alpha_el[ACF_PARTS][ACF_ELEMS][ACF_BLADE_POS];
                                          // local angle of attack of each element, degrees
  float downwash_deg[ACF_PARTS][ACF_ELEMS];
                                          // downwash angle at each element, degrees, applied in the
                                          // next sub-step
  float propwash_rat[ACF_PARTS][ACF_ELEMS];
                                          // share (0..1) of the propeller wash that reaches each
                                          // element
  float del_dir[ACF_PARTS][ACF_ELEMS][ACF_BLADE_POS];
                                          // angle between an element's local flow and its reference
                                          // direction, degrees; the coefficient step rotates lift
                                          // and drag by it
  float CL_grndeffect[ACF_PARTS], CD_grndeffect[ACF_PARTS];
                                          // ground-effect multipliers of lift and drag per part (1
                                          // away from the ground)
  float Q_centroid_loc[ACF_PARTS][ACF_BLADE_POS];
                                          // span position (0 root, 1 tip) of the centroid of
                                          // dynamic pressure along a part, per blade position
  float Q_centroid_MULT[ACF_PARTS][ACF_BLADE_POS];
                                          // lift and moment multiplier derived from it
  int stalled[ACF_PARTS];                 // 1 while the part is stalled (set by the coefficient
                                          // step)
  int tire_locked[ACF_PARTS];             // 1 while a wheel is locked by the brakes
  float tire_drag_dis[ACF_PARTS], tire_speed_term[ACF_PARTS];
  float tire_speed_now[ACF_PARTS], tire_prop_rot[ACF_PARTS];
                                          // wheel state kept by ground contact and the aircraft
                                          // cycle: skid distance, rolling-speed term, current wheel
                                          // speed, wheel rotation angle
  float nrml_force[ACF_PARTS], axil_force[ACF_PARTS];
                                          // per part force sums, newtons: for wing-type parts the
                                          // lift and the drag of its elements; for gear parts the
                                          // contact normal force
  float force_XYZ[ACF_PARTS][ACF_ELEMS][3];
                                          // force of each part and element in body axes (x, y, z),
                                          // newtons, as last applied; for engines, slot [engine][0]
                                          // holds the thrust vector
  float flap_def[ACF_PARTS], elev_cont_def[ACF_PARTS];
  float elev_trim_def[ACF_PARTS], rudd_cont_def[ACF_PARTS];
                                          // flap, elevator control, elevator trim and rudder
                                          // control deflection of each part, degrees (written by
                                          // the variable-geometry update)
  float lail1def, rail1def, lail2def, rail2def;
                                          // left and right deflection of aileron 1 and aileron 2,
                                          // degrees
  float lsplrdef, rsplrdef, ldruddef, rdruddef;
                                          // left and right spoiler and drag-rudder deflection,
                                          // degrees
  float cyclic_elev_command[ACF_ENGINES], cyclic_ailn_command[ACF_ENGINES];
                                          // rotor cyclic commands, per rotor
  float cyclic_elev_blad_alph[ACF_ENGINES], cyclic_ailn_blad_alph[ACF_ENGINES];
                                          // resulting cyclic blade pitch, degrees
  float cyclic_elev_disc_tilt[ACF_ENGINES], cyclic_ailn_disc_tilt[ACF_ENGINES];
                                          // resulting disc tilt, degrees
  float sidecant[ACF_ENGINES], vertcant[ACF_ENGINES];
                                          // current side and vertical cant of each engine's thrust
                                          // line, degrees
  float disc_ang[ACF_ENGINES];            // rotor disc angle
  float ENGN_thro[ACF_ENGINES], ENGN_prop[ACF_ENGINES], ENGN_mixt[ACF_ENGINES];
  float ENGN_heat[ACF_ENGINES], ENGN_cowl[ACF_ENGINES];
                                          // throttle, propeller, mixture, carburettor heat and
                                          // cowl-flap control positions, 0..1
  int ENGN_running[ACF_ENGINES], ENGN_burning[ACF_ENGINES];
                                          // engine running, afterburner or combustion lit
  int ENGN_propmode[ACF_ENGINES];         // propeller mode: 0 feathered, 1 normal, 2 beta, 3
                                          // reverse
  float ENGN_burnrat[ACF_ENGINES];        // afterburner ratio
  float ENGN_N1_[ACF_ENGINES], ENGN_MPR[ACF_ENGINES], ENGN_EPR[ACF_ENGINES], ENGN_TRQ[ACF_ENGINES];
                                          // N1 (per cent), manifold pressure, pressure ratio,
                                          // torque
  float ENGN_FF_[ACF_ENGINES];            // fuel flow, kg/s
  float ENGN_EGT[ACF_ENGINES], ENGN_ITT[ACF_ENGINES], ENGN_oil_quan[ACF_ENGINES];
  float ENGN_oil_press[ACF_ENGINES], ENGN_oil_temp[ACF_ENGINES];
                                          // engine gauges
  float ENGN_gen_amp[ACF_ENGINES], ENGN_bat_amp[ACF_ENGINES], ENGN_bat_volt[ACF_ENGINES];
                                          // generator and battery current, battery voltage
  float ENGN_mixt_pow_rat[ACF_ENGINES], ENGN_sigma[ACF_ENGINES], ENGN_crbice[ACF_ENGINES];
                                          // power ratio from mixture, density ratio seen by the
                                          // engine, carburettor ice
  float ENGN_power[ACF_ENGINES];          // power, watts
  float ENGN_tacrad[ACF_ENGINES];         // engine speed, rad/s
  float POINT_rock_TRQ[ACF_ENGINES], POINT_drag_TRQ[ACF_ENGINES], POINT_omegadot[ACF_ENGINES];
                                          // per thrust point: driving torque, drag torque, rotor
                                          // acceleration
  float POINT_tacrad[ACF_ENGINES];        // propeller or rotor speed, rad/s
  float POINT_thrust[ACF_ENGINES];        // thrust, newtons
  float POINT_prop_eff[ACF_ENGINES], POINT_pitch_deg[ACF_ENGINES], POINT_cone_rad[ACF_ENGINES];
                                          // propeller efficiency, blade pitch (degrees), coning
                                          // angle (radians)
  float POINT_side_wash[ACF_ENGINES];     // swirl speed of the wash at the disc edge, m/s
  float POINT_XYZ[ACF_ENGINES][3];        // position of each thrust point in body axes, metres from
                                          // the centre of gravity
  float DVinc[ACF_ENGINES];               // speed that each thrust point adds to the air passing
                                          // through it, m/s
  float ringDVinc[ACF_ENGINES][ACF_ELEMS];
                                          // the same per radial ring of a disc
  float foil_swe[ACF_PARTS], foil_dih[ACF_PARTS], foil_inc[ACF_PARTS];
                                          // current change of sweep, dihedral and incidence of each
                                          // part, degrees (variable-geometry update)
  float elem_inc[ACF_PARTS][ACF_ELEMS];   // current incidence change of each element, degrees
  int fail_stat[FAILURES];                // state of each failure slot; 6 means failed (the arming
                                          // modes below 6 belong to the failure scheduler)
  float fail_tm_v[FAILURES];              // trigger value of each failure slot
  int comp_fail_stat[8];                  // component failure states (simulation cycle)
  int over_g, over_vne, over_vfe, over_vle;
                                          // limit exceedance flags
  int nav_lite, bea_lite, str_lite, lan_lite;
                                          // navigation, beacon, strobe and landing light switches
  int onground_any, onground_all;         // some gear touching; all present gear touching
  float m_fixed;                          // payload mass, kg
  float m_fuel[ACF_TANKS];                // fuel mass in each tank, kg
  float m_jettison;                       // mass of the jettisonable or slung load, kg
  float m_total;                          // total mass, kg, set every sub-step
  float cgz_ref_to_default;               // shift of the centre of gravity aft of the aircraft's
                                          // default, metres
  float jett_size;                        // edge length of the slung load, metres
  float jett_len;                         // unstretched length of the slung-load line, metres
  float g_nrml, g_axil, g_side, g_total;  // load factors in g: normal, axial, side and total
  float parkbrake, l_brake_add, r_brake_add;
                                          // parking brake and left and right toe-brake ratios, 0..1
  float nosewheel_speed;                  // speed used for the steering-speed cut-off, m/s
  float nosewheel_steer;                  // nose-wheel steering angle, degrees
  float wing_tilt_ptch, wing_tilt_roll;   // wing tilt angles, degrees (roll tilt changes the
                                          // dihedral of wings 1 to 4)
  int ai_app_mode;                        // approach mode of the artificial-intelligence pilot
  int stallwarning, smoking;              // stall warning and smoke flags
  float jato_left;                        // remaining burn time of the take-off rockets, seconds
  float frm_ice;                          // ice accretion as a ratio of the empty mass
  float displace_rat;                     // ratio applied to the aircraft's displaced-air mass
                                          // (buoyancy)
  float lat, lon;                         // latitude and longitude, degrees
  float magpsi;                           // magnetic heading, degrees
  float h, h_ind;                         // elevation above sea level and indicated altitude
  float y_agl;                            // height above the ground, metres
  float dist;                             // distance travelled, the time integral of v, metres
  float v;                                // ground speed (magnitude of the world velocity), m/s
  float av;                               // true airspeed, m/s
  float v_ind;                            // indicated airspeed, knots
  float machno;                           // Mach number
  float Qstatic;                          // dynamic pressure, N/m^2
  float turnrate_roll, turnrate_noroll, slip;
                                          // turn-indicator and slip-ball values
  float vacuum;                           // vacuum-system pressure (simulation cycle)
  float time_jett_over;                   // time of the last jettison (simulation cycle)
  int rocket_mode;                        // current manoeuvring-rocket command, 380..385
  float rocket_timeout;                   // elapsed-time value until which that command acts,
                                          // seconds
  float prop_ospeed_test_timeout;         // propeller over-speed test timer (simulation cycle)
  float blown_flap_engage_rat;            // how far the blown flaps are engaged, 0..1
  float lift_fan_total_power;             // power drawn by lift fans, watts, summed by the engine
                                          // models
  float temp_amb_C, temp_tot_C;           // ambient and total air temperature, deg C
};

extern flit_struct flt[ACFT_SLOTS];

// Whether failure slot `item` of aircraft slot `slot` (0 the user's) has
// failed.
inline bool failed(int slot, int item) { return flt[slot].fail_stat[item] == FAIL_FAILED; }
