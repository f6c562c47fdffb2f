// INTEG.h -- the aircraft cycle: one frame of one aircraft slot, the two
// physics half-steps of the user's aircraft, and network dead reckoning.
//
// The frame driver calls update_plane_cycle for every slot in use, from the
// highest down to slot 0 (the user).  Slot 0 alone runs the full flight
// model (update_with_fullsim2); the others are moved by the network, the
// traffic's pilot or stand still while replaying.
#pragma once

// ---------------------------------------------------------------------------
// Aircraft cycle
// ---------------------------------------------------------------------------

// One frame of slot p (0..7): latitude, longitude and elevation from the
// local position, the user's reference tile and terrain height, the driver
// of the slot, its moving parts, wheels, propellers, smoke and sounds.
void update_plane_cycle(int p);
// The terrain height under the user's centre of gravity (env.local_y_cg,
// with the cell in flt[0].i, j) and the height above it, flt[0].y_agl; part
// of slot 0's frame before the half-steps.
void integ_terrain_under_cg();
// 1 when slot p's position comes from the network.
int loc_from_net(int p);
// Dead reckoning of a slot flown by the peer on channel 0.
void update_with_net(int p);

// ---------------------------------------------------------------------------
// Two half-steps of the user's aircraft
// ---------------------------------------------------------------------------

// Advances slot p (the user's, 0) by one frame of mnw.prd seconds in two
// half-steps of the force build-up, attitude, double-precision position and
// air data; then the stall warning and the tow, winch and sling line ends.
void update_with_fullsim2(int p);
// The paths, attitude sines and cosines, body-axis velocities, relative
// wind, angle of attack and sideslip of slot p from its attitude and
// velocity (the end of each half-step; also after a flight is placed).
void integ_air_angles(int p);
// Ground speed, true airspeed, Mach number, dynamic pressure and indicated
// airspeed of slot p from its velocity, the wind and the air; the indicated
// speed reads the relative wind integ_air_angles left (the last half-step).
void integ_speeds(int p);
// The stall warning of slot p from the last half-step: 1 when indicated
// airspeed exceeds a third of the estimated stall speed and the angle of
// attack of the main wing's elements (parts 8 and 9, in the elements' own
// frame, the frame of the stall-warning angle) exceeds pln[p].
// stall_warn_alpha.  An aircraft without those wings uses the body angle.
int integ_stall_warning(int p);
// The ends of the tow or winch line and of the sling line after the frame:
// the hooks on slot p, the tow aircraft's tail (slot 1) or the winch, and
// the load hanging below or moving on with its own velocity.
void integ_line_ends(int p);

// ---------------------------------------------------------------------------
// Stages of the cycle not built yet (stand-ins)
// ---------------------------------------------------------------------------

void update_with_AI(int p);       // the traffic's kinematic pilot

// ---------------------------------------------------------------------------
// The user's inputs (INTEG_input.cpp, INTEG_auto.cpp)
// ---------------------------------------------------------------------------

// The user's inputs of the frame for slot p (0): joysticks and keys into the
// control state, the automatic functions, engines, surfaces and gear.
void update_with_fullsim1(int p);
// Forgets the lever pick-up, touchdown and sound state, and the automatic
// functions' timers, as at program start.
void fullsim1_reset();
void fullsim1_auto_reset();
// The controls of one frame with the pilot's hands off and no autopilot:
// the governors, the artificial stability, the trims and the gear as the
// inputs move them, the pilot's stick, pedals and levers left alone.  The
// inputs' own state (lever pick-up, the last load factor) is kept between
// fullsim1_hands_off_begin and fullsim1_hands_off_end and put back at the
// end, so trying flights out does not change the next real frame.
void fullsim1_hands_off_begin();
void fullsim1_hands_off();
void fullsim1_hands_off_end();
// The speed gain of the stability and autopilot commands: 1 over the square
// of indicated over stall speed (1..100) for aeroplanes, else 1.
float fullsim1_speed_gain();
// The autopilot's bank limit, degrees: a standard-rate turn's bank at the
// present speed held between the stall and never-exceed speeds, at most 30.
float autopilot_bank_limit();
// The thrust points of slot 0 about the centre of gravity, the vectoring
// pivot moved with each thrust line's present cant (flt[0].vertcant).
void fullsim1_thrust_points();
// The steps of the automatic functions, run in the inputs' own order.
void fullsim1_computer_views();
void fullsim1_computer_pilot();
void fullsim1_autopilot();

// ---------------------------------------------------------------------------
// Steps of the world cycle around the aircraft's systems, in cycle order
// ---------------------------------------------------------------------------

void update_nav_receivers();      // the radios find their stations and move their needles
void update_failures();           // failure countdowns and the failure pass
void update_hydraulics();         // hydraulic pressure and the ram-air turbine
void update_engines_fuel();       // fuel, starters, engines running, temperatures and flow
void update_electrics();          // battery, generators, vacuum, cabin pressure and ice
void update_annunciators();       // warning lights and master caution
void update_airframe_limits();    // G, speed limits and the structural failures they cause
void update_frame_guard();        // drawing distance against the frame rate, slow-frame warning
void update_crash();              // crash test and reset
void update_ship_aids();          // the ships' radio aids

// ---------------------------------------------------------------------------
// The aircraft's systems (INTEG_sys.cpp, INTEG_sys_eng.cpp, INTEG_sys_ann.cpp)
// ---------------------------------------------------------------------------

// The annunciator codes in set.ann_code, in their published order.  Codes 7
// to 14 carry bit e for engine e; the lamp test sets every code to 511.
enum {
  ANN_MASTER_CAUTION = 0, ANN_MASTER_ACCEPT = 1, ANN_OTTO_DISCON = 2, ANN_LOW_VACUUM = 3,
  ANN_LOW_VOLTAGE = 4, ANN_FUEL_QUANTITY = 5, ANN_HYD_PRESSURE = 6, ANN_FUEL_PRESSURE = 7,
  ANN_OIL_PRESSURE = 8, ANN_OIL_TEMP = 9, ANN_INVERTER = 10, ANN_GENERATOR = 11,
  ANN_CHIP_DETECT = 12, ANN_ENGINE_FIRE = 13, ANN_AUTO_IGNITION = 14, ANN_CODES = 15,
};
// The tank the engines drew from on the last frame (-1 none); forgetting it
// and the other values the systems keep between frames, as at program start.
int engines_tank_draw();
void engines_fuel_reset();
void systems_reset();
void annunciators_reset();

// The world cycle (INTEG_world.cpp) and its own steps (INTEG_air.cpp,
// INTEG_wx.cpp, INTEG_wind.cpp)
// ---------------------------------------------------------------------------

// Once a flying frame, before the aircraft cycles, never while paused or
// replaying: logbook times and clocks, the air at the aircraft, the weather
// and the wind, then the system steps above in their order, then the data
// output.  Works on slot 0 only.
void update_world_cycle();
// Forgets the values the cycle keeps between frames (previous clock, trip
// time, touchdown state, data-output time), as at program start.
void world_cycle_reset();
// Logbook flight, night, instrument and cross-country times, landings, the
// elapsed timer, the Zulu and local clocks and the date.
void update_clocks_logbook();
// The DATA frame at the set rate, the disk output ten and the graph twenty
// times a second.
void update_data_output();

// The air at the aircraft: ambient temperature, speed of sound, density and
// its ratio, pressure and gravity at flt[0]'s height.
void update_air_at_aircraft();
// mnw.mag_var under the aircraft (0 on Mars) and flt[0].magpsi.
void update_mag_var();
// Magnetic variation, degrees, westerly positive (added to a true bearing to
// give a magnetic one), interpolated in raw_mag_var; positions beyond the
// table's edge extend its edge cells.
float mag_var_at(float lat, float lon);
// The variation grid: row i latitude -90 + 5i, column j longitude -180 + 5j.
enum { MAGVAR_ROWS = 37, MAGVAR_COLS = 73 };
extern const float (&raw_mag_var)[MAGVAR_ROWS][MAGVAR_COLS];

// The downloaded weather report: read again on entering another whole degree
// or after set.skf_check seconds, then the slow blend toward it.
void update_real_weather();
// The user's weather trend (atm.rate_change) and the wind layers' drift.
void update_weather_trend();
// Forgets the report's targets and the degree of the last reading.
void weather_evolution_reset();

// Once a second: the wind target at the aircraft from the wind layers,
// gusts, turbulence, thermals and ridge lift.
void update_wind_target();
// Every frame: microbursts and the filtered wind atm.wind_X, _Y, _Z with its
// direction and speed.
void update_wind_filter();
// Every frame: the storm strength atm.level; once a second a chance of a
// lightning strike with its thunder; the flash flag.
void update_storm_lightning();
// Forgets the wind target and any microburst in progress.
void wind_reset();
// Forget what the receivers and the failure, crash and frame-rate steps
// keep between frames (filtered DME distances, the glide-slope warning, the
// GPS course memory, the slow-frame count and warning, the crash sink-rate
// limit), as at program start.
void nav_receivers_reset();
void fail_guard_reset();
