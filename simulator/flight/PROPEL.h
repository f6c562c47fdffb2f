// PROPEL.h -- propulsion of the user's aircraft.
//
// The engine-control section is the one way every input source (keys,
// joysticks, the serial console, the panel's levers, the governors of the
// input step) moves an engine control: each setter keeps the value within
// the engine's limits.  They act on aircraft slot 0 only, write the engine
// arrays of flt[0] and read the engine description of pln[0] in the SI
// units it has after loading.  An engine index outside 0..7 is ignored.
//
// Engine kinds (pln.en_type): 0 carburetted piston, 1 fuel-injected piston,
// 2 free turbine, 3 fuel-free propeller motor, 4 ram-gaining jet, 5
// ram-losing jet, 6 rocket, 7 tip rockets, 8 lift fan.  Propeller modes
// (flt.ENGN_propmode): 0 feathered, 1 normal, 2 beta, 3 reverse.
#pragma once

enum {
  ENGN_CARB = 0, ENGN_INJECTED = 1, ENGN_FREE_TURBINE = 2, ENGN_MOTOR = 3, ENGN_JET_RAMGAIN = 4,
  ENGN_JET_RAMLOSS = 5, ENGN_ROCKET = 6, ENGN_TIP_ROCKET = 7, ENGN_LIFT_FAN = 8,
};
enum { PROPMODE_FEATHER = 0, PROPMODE_NORMAL = 1, PROPMODE_BETA = 2, PROPMODE_REVERSE = 3 };

// ---------------------------------------------------------------------------
// Engine controls and fuel flow
// ---------------------------------------------------------------------------

// Throttle ratio 0 .. throtmax_FWD, or 0 .. throtmax_REV while in reverse.
void set_thro(int engine, float ratio);
// Requested propeller speed, rad/s, RSC_mingreen_prp .. RSC_redline_prp.
void set_prop(int engine, float speed);
// Mixture ratio 0..1.
void set_mixt(int engine, float ratio);
// Blade pitch, degrees, within the range of the engine's propeller mode;
// governed propellers (types 1 and 4) move at most 30 degrees a second.
void set_pitch(int engine, float degrees);
// One power lever 0..1 over reverse, beta and forward thrust.  With apply
// non-zero sets the engine's mode and throttle from the lever; always
// returns where the lever stands for the engine's mode and throttle.
float set_thro_prop(float lever, int engine, int apply);
// Fuel flow, kg/s, of an engine delivering power_or_thrust (shaft power in
// W for types 0..2, thrust in N for the others), with its idle floor and
// the afterburner's extra burn.
float fuelburn_kgpersec(float power_or_thrust, int engine);

// ---------------------------------------------------------------------------
// Propellers, rotors and their shafts
// ---------------------------------------------------------------------------

// Every propeller and rotor of the user's aircraft for one sub-step: the
// blade-element forces, tip rockets, the power of piston engines, free
// turbines and motors (density by altitude and critical altitude,
// magnetos, carburettor heat and ice, oil loss, spool limit, starter,
// manifold pressure, N1), lift fans, the coupling of each engine to its
// propeller (gear ratio, clutch, freewheel), the speed of each shaft
// (independent, one common shaft, or the gyroplane's pre-rotator), the
// shafts' reaction torque on L and N, and the dump lines while set.cycout
// is on.  Speeds never come out negative.
void do_all_props();

// ---------------------------------------------------------------------------
// Jet engines and rockets
// ---------------------------------------------------------------------------

// One sub-step of jet engine `engine` (kinds 4 and 5): spools N1 toward the
// throttle's demand, finds the density ratio the intake delivers, builds the
// thrust (core, intake drag, afterburner, blown-flap bleed, lift-fan share,
// reverser), fills the engine's indications and its jet's velocity increase,
// adds its share to lift_fan_total_power and adds the thrust along the
// engine's cants to the propulsive sums.  With set.cycout on it writes the
// engine's dump block.
void do_a_jet(int engine);
// Thrust of rocket engine `engine`, N: 0 while it does not run, else the
// throttle times the thrust for the air density (sea level, design height,
// vacuum, linear in density between them) times the mixture's power factor.
float get_rocket_thrust(int engine);

// ---------------------------------------------------------------------------
// Blade elements
// ---------------------------------------------------------------------------

// One sub-step of propeller, rotor or lift fan p (0..7) of the user's
// aircraft by blade elements, at the shaft speed (POINT_tacrad) and blade
// pitch (POINT_pitch_deg) the flight record holds.  Adds the blade forces to
// the propulsive sums and their moments to L, M, N; writes the disc's
// thrust, drag torque, induced flow of the disc and of each ring, cyclic
// commands, tilt and tilt rates, coning, efficiency and the swirl of the
// wash, and the element state (v_el, alpha_el, del_dir).  A blade point
// below the ground (not over open water) seizes the engine: failure 42 + p
// (42 and 43 on a helicopter) and both speeds of p become 0.  Writes its
// dump block while set.cycout is on.  Expects atm.rho > 0; p outside 0..7
// is ignored.
void aprop(int p);

// ---------------------------------------------------------------------------
// Propeller engines and shafts
// ---------------------------------------------------------------------------

// Working state of do_all_props, one entry per engine.  old_eff_throttle is
// each engine's effective power ratio after its spool limit, kept from
// sub-step to sub-step (0 at program start; a stopped engine keeps its last
// one).  shaft_trq is the torque each shaft delivered to its propeller in
// the last sub-step, N m.
extern float old_eff_throttle[8];
extern float shaft_trq[8];
