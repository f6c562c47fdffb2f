// KL_TYPES_acft.h -- the aircraft description record (global pln).
//
// pln (acft_struct[8])  the description of the aircraft in each slot, slot 0
//                       the user's.  Zeroed at program start; a load reads
//                       the aircraft file straight into the slot (the record
//                       IS the body of the file, byte for byte), then the
//                       aircraft build-up converts it in place to SI units,
//                       moves every vertical and longitudinal location to the
//                       centre-of-gravity reference and fills the derived
//                       fields.  In flight the simulation rewrites a few
//                       run-time fields (current sweep and dihedral, gear and
//                       door angles, strut deflections).  Reloading reads the
//                       file again; nothing here is ever freed or pointed to.
//
// File image.  Fields follow each other with no padding: int32_t and float
// are 4 bytes, char 1; arrays are row-major, last index fastest.  454,980
// bytes in all; a version-600 file carries the first 433,688 (through
// old_struct_last_data) and the rest reads zero.  In memory the numbers are
// little-endian; a record written big-endian (is_APL nonzero) is turned
// round field by field when it is read.  Text fields are NUL-terminated
// within their arrays.  Every offset is checked at compile time in
// KL_TYPES_acft.cpp.
//
// Field classes.  Unless its comment says otherwise a field is an input of
// the aircraft editor.  "derived" fields are recomputed at every load from
// the others (the file's value is ignored); "run-time" fields are rewritten
// in flight (the file's value is a starting value); "reserve" fields are
// written as zero and read by nobody.
//
// Units.  As stored: feet, square feet, pounds (mass and force), horsepower,
// knots, rpm, psi, foot-pounds; a comment "feet, metres after loading" gives
// the unit before and after the build-up.  Angles are degrees in the file
// and stay degrees.  The marking speeds (Vso .. Vne, Vle, Vmca, Vyse) stay
// in knots.
//
// Axes.  Aircraft axes: X positive right, Y positive up, Z positive aft --
// the same axes as the body-axis forces of the flight state.  In the file,
// locations are measured from a reference point the designer chose; after
// loading, every Y and Z is relative to the centre of gravity (cgY and cgZ
// then read 0); X is never shifted.
//
// Index spaces.  57 parts share one index (ACF_PARTS):
//    0- 7  propeller or rotor of thrust point 0-7 (blade geometry in the
//          wing fields)
//    8-17  wings 1-4 and the horizontal stabiliser, left (even) and right
//   18,19  vertical stabilisers 1 and 2
//   20-27  first pylon of engine 0-7     28-35  second pylon of engine 0-7
//      36  fuselage                     37-44  nacelle of engine 0-7
//   45,46  further bodies               47-51  wheel fairings of gears 1-5
//   52-56  landing gears 1-5
// Parts 0-35 are wing-type (built from elements 0-9, root to tip, els of
// them used), 36-51 bodies (stations of points), 52-56 gear.  Other index
// spaces: engine / thrust point 0-7, panel slot 0-199, weapon station 0-23,
// gear door 0-9, fuel tank 0-2, body station 0-19 with points 0-17,
// custom instrument 0-49, flap detent 0-6.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KL_TYPES_caps.h"   // KL_STR, ACFT_SLOTS

// ---------------------------------------------------------------------------
// Capacities of the aircraft description
// ---------------------------------------------------------------------------

enum {
  ACF_PARTS = 57,           // wings, tails, bodies, propellers and gear
  ACF_WING_PARTS = 36,      // parts 0..35 are wing-type
  ACF_FIRST_BODY = 36,      // parts 36..51 are bodies
  ACF_FIRST_GEAR = 52,      // parts 52..56 are landing gear
  ACF_ELEMS = 10,           // elements along a wing-type part
  ACF_BLADE_POS = 4,        // positions of a propeller disc (wings use 0)
  ACF_ENGINES = 8,          // engines and thrust points
  ACF_ENGINE_KINDS = 9,     // en_type codes 0..8
  ACF_PANEL_SLOTS = 200,
  ACF_INS_TYPES = 450,      // instrument type codes 0..449, -1 an empty slot
  ACF_WPN_STATIONS = 24,    // weapon stations the description names
  ACF_GEAR_DOORS = 10,
  ACF_GEARS = 5,            // parts 52..56
  ACF_TANKS = 3,
  ACF_STATIONS = 20,        // body stations the arrays allow
  ACF_STATION_PTS = 18,     // points per body station
  ACF_CUS_INSTS = 50,       // custom dials and custom digital readouts
  ACF_FLAP_DETENTS = 7,     // flap_dn entries; flap_detents is the last index
  ACF_NAME_LEN = 40,        // tail number and airfoil file names
};

// Sizes of the file image.
enum {
  ACF_HEAD_BYTES = 5,          // byte-order letter and 4-byte version
  ACF_V600_BYTES = 433688,     // a version-600 body: tailnum .. old_struct_last_data
  ACF_V626_BYTES = 454980,     // a version-626 body: the whole record
};

// ---------------------------------------------------------------------------
// acft_struct: one aircraft description (global pln)
// ---------------------------------------------------------------------------

struct acft_struct {
  // ---- Identity, limits, display, lights, panel layout (bytes 0..6,055)
  char tailnum[ACF_NAME_LEN];             // tail number, NUL-terminated text
  char author[KL_STR];                    // designer's free text, NUL-terminated
  char descrip[KL_STR];                   // description, NUL-terminated text
  float size_x;                           // overall lateral size of the aircraft, feet (not
                                          // converted); with size_z gives the slot-0 visual scale
                                          // vis_scale of scn
  float size_z;                           // overall longitudinal size, feet (not converted)
  int32_t is_APL;                         // byte order of the writer: nonzero = big-endian; 0 in
                                          // files written here
  int32_t ac_type;                        // craft kind: 0 aeroplane (propellers), 1 helicopter
                                          // (main and tail rotor), 2 gyrocopter (propeller and free
                                          // rotor); sets the thrust-point count, the part-present
                                          // test, sounds and tip weights
  int32_t HUD_type;                       // head-up display kind, 0 none (read by the scene and the
                                          // panel)
  int32_t asi_kts;                        // 1 = airspeed indicators read knots, 0 = miles per hour
  int32_t cockpit_type;                   // cockpit kind 0..7; selects the stock forward panel when
                                          // the aircraft has no panel image of its own
  int32_t has_SC_fd;                      // flight-director display flag of the attitude indicator,
                                          // first kind (panel)
  int32_t has_stallwarn;                  // 1 = the aircraft has a stall warning
  int32_t has_litemap_tex;                // 1 = the aircraft has a lit (night) paint texture
                                          // (scene)
  float peX;                              // pilot's eye position, lateral; feet, metres after
                                          // loading
  float peY;                              // pilot's eye position, vertical; feet, metres relative
                                          // to the centre-of-gravity reference after loading
  float peZ;                              // pilot's eye position, longitudinal; as peY
  float Vso;                              // stall speed with flaps, knots; indicator markings only
  float Vs;                               // stall speed clean, knots; indicator markings only
  float Vfe;                              // maximum speed with flaps extended, knots; indicator
                                          // markings only
  float Vno;                              // maximum structural cruising speed, knots; indicator
                                          // markings only
  float Vne;                              // never-exceed speed, knots; markings and overspeed limit
  float Mmo;                              // maximum Mach number; markings only
  float Gneg;                             // negative load-factor limit (ultimate), g
  float Gpos;                             // positive load-factor limit (ultimate), g
  float est_Vs;                           // derived at load: estimated stall speed, m/s
  float yawstringx;                       // yaw-string position on the windshield, x pixels
  float yawstringy;                       // yaw-string position, y pixels
  float HUD_cntrx;                        // horizon and head-up-display centre on the screen, x
                                          // pixels from the left
  float HUD_cntry;                        // horizon and head-up-display centre, y pixels from the
                                          // bottom; raised at load by half of the screen offset
                                          // yoff of mnw
  float HUD_delx;                         // head-up-display width, pixels
  float HUD_dely;                         // head-up-display height, pixels
  int32_t has_lanlite1;                   // 1 = landing light 1 present
  float lanlite1X;                        // landing light 1 position, lateral; feet, metres after
                                          // loading
  float lanlite1Y;                        // landing light 1 position, vertical; feet, metres
                                          // relative to the centre-of-gravity reference after
                                          // loading
  float lanlite1Z;                        // landing light 1 position, longitudinal; as lanlite1Y
  float lanlite_the;                      // landing-light aim above the horizontal, degrees
                                          // (negative aims down)
  int32_t has_lanlite2;                   // 1 = landing light 2 present
  float lanlite2X;                        // landing light 2 position (X, Y, Z as for light 1)
  float lanlite2Y;                        // (see lanlite2X)
  float lanlite2Z;                        // (see lanlite2X)
  int32_t has_lanlite3;                   // 1 = landing light 3 present
  float lanlite3X;                        // landing light 3 position (X, Y, Z as for light 1)
  float lanlite3Y;                        // (see lanlite3X)
  float lanlite3Z;                        // (see lanlite3X)
  int32_t has_fuserb1;                    // 1 = rotating beacon 1 present
  float fuserb1X;                         // beacon 1 position (X, Y, Z as for the landing lights)
  float fuserb1Y;                         // (see fuserb1X)
  float fuserb1Z;                         // (see fuserb1X)
  int32_t has_fuserb2;                    // 1 = rotating beacon 2 present
  float fuserb2X;                         // beacon 2 position (X, Y, Z as for the landing lights)
  float fuserb2Y;                         // (see fuserb2X)
  float fuserb2Z;                         // (see fuserb2X)
  int32_t has_taillite;                   // 1 = tail light present
  float tailliteX;                        // tail light position (X, Y, Z as for the landing lights)
  float tailliteY;                        // (see tailliteX)
  float tailliteZ;                        // (see tailliteX)
  int32_t has_navlites;                   // 1 = standard navigation lights and beacon drawn from
                                          // outside
  int32_t ins_type[ACF_PANEL_SLOTS];      // panel slot: instrument type code, -1 empty (codes are
                                          // the panel's)
  float ins_size[ACF_PANEL_SLOTS];        // panel slot: scale of the instrument, 1 = default size
  float ins_x[ACF_PANEL_SLOTS];           // panel slot: x of the instrument centre, pixels from the
                                          // left
  float ins_y[ACF_PANEL_SLOTS];           // panel slot: y of the instrument centre, pixels from the
                                          // bottom
  float ins_delx[ACF_PANEL_SLOTS];        // panel slot: width of the instrument bitmap, pixels
  float ins_dely[ACF_PANEL_SLOTS];        // panel slot: height of the instrument bitmap, pixels

  // ---- Engines, propellers and rotors (bytes 6,056..7,355)
  int32_t ff_hydraulic;                   // 1 = flight controls are hydraulically boosted (and can
                                          // lose their boost)
  int32_t ff_stickshaker;                 // 1 = stick shaker fitted
  int32_t num_engines;                    // number of engines, 0..8
  int32_t auto_featherEQ;                 // 1 = propellers feather automatically after an engine
                                          // failure
  float throtmax_FWD;                     // highest forward throttle ratio (1 = 100 %; more leaves
                                          // a reserve)
  float throtmax_REV;                     // highest throttle ratio in reverse
  float RSC_idlespeed_eng;                // engine idle speed; rpm, rad/s after loading
  float RSC_redline_eng;                  // engine speed limit; rpm, rad/s after loading
  float RSC_mingreen_eng;                 // lowest engine speed the propeller control can set; rpm,
                                          // rad/s after loading
  float RSC_maxgreen_eng;                 // highest engine speed the propeller control can set;
                                          // rpm, rad/s after loading
  float pmax;                             // maximum engine power at sea level in the standard
                                          // atmosphere; horsepower, watts after loading
  float tmax;                             // maximum engine thrust at sea level in the standard
                                          // atmosphere; pounds, newtons after loading
  float burnerinc;                        // additional afterburner thrust; pounds, newtons after
                                          // loading
  float critalt;                          // critical altitude (highest altitude of full power);
                                          // feet, metres after loading
  float mpmax;                            // manifold pressure at full power at sea level, inches of
                                          // mercury (29.92 without supercharging); not converted
  float gear_rat;                         // engine-to-propeller gear ratio (engine revolutions per
                                          // propeller revolution)
  float face_jet;                         // compressor face area; square feet, square metres after
                                          // loading
  float face_rocket;                      // rocket nozzle exit area; square feet, square metres
                                          // after loading
  float spooltime_jet;                    // jet spool-up time from idle to full power, seconds
  float max_mach_eff;                     // highest Mach number at which the inlet works
                                          // efficiently
  float fmax_sl;                          // rocket thrust at sea level; pounds, newtons after
                                          // loading
  float fmax_opt;                         // rocket thrust at its design altitude; pounds, newtons
                                          // after loading
  float fmax_vac;                         // rocket thrust in vacuum; pounds, newtons after loading
  float h_opt;                            // rocket design altitude; feet, metres after loading
  float tip_mach_des_50;                  // target blade-tip Mach number of a constant-Mach
                                          // propeller, first setting
  float tip_mach_des_100;                 // target blade-tip Mach number of a constant-Mach
                                          // propeller, second setting
  float rotor_mi_rat;                     // blade mass relative to blades of solid aluminium (1 =
                                          // aluminium)
  float tip_weight;                       // weight in each blade tip; pounds, kilograms after
                                          // loading
  float tail_or_main_omegarat;            // main-rotor revolutions per revolution of the drive
                                          // rotor with pre-rotation engaged; set to 1.0 at load
                                          // when ac_type is 0
  int32_t en_type[ACF_ENGINES];           // engine kind of each engine, codes 0..8 (table below)
  int32_t revthrust_eq[ACF_ENGINES];      // per engine: 1 = reverse thrust available
  int32_t prop_type[ACF_ENGINES];         // per thrust point: propeller kind code; code 5 counts in
                                          // props_linked
  float prop_dir[ACF_ENGINES];            // per thrust point: sense of rotation, positive and
                                          // negative for the two senses
  float num_blades[ACF_ENGINES];          // per thrust point: number of blades
  float SFC[ACF_ENGINES];                 // per engine: specific fuel consumption: pounds of fuel
                                          // per hour per horsepower (kinds 0, 1, 2) or per pound of
                                          // thrust (other kinds); after loading kilograms per
                                          // second per watt or per newton
  float min_pitch[ACF_ENGINES];           // per thrust point: lowest blade pitch, degrees
  float max_pitch[ACF_ENGINES];           // per thrust point: highest blade pitch, degrees
  float reversed_pitch[ACF_ENGINES];      // per thrust point: blade pitch in reverse, degrees
                                          // (negative)
  float sidecant[ACF_ENGINES];            // per thrust point: thrust line angle to the right,
                                          // degrees
  float vertcant[ACF_ENGINES];            // per thrust point: thrust line angle above the
                                          // horizontal, degrees
  float prop_mass[ACF_ENGINES];           // derived: mass of all blades of the propeller, kg
  float miprop_rpm[ACF_ENGINES];          // derived: moment of inertia of the propeller and engine
                                          // about the hub, kg m^2
  float discarea[ACF_ENGINES];            // derived: disc area, m^2
  float ringarea[ACF_ENGINES][ACF_ELEMS]; // derived: area of the ring swept by each blade element,
                                          // m^2
  float bladesweep[ACF_ENGINES][ACF_ELEMS];
                                          // per thrust point and blade element: sweep of the
                                          // element, degrees
  float des_rpm_prp[ACF_ENGINES];         // per thrust point: design propeller speed; rpm, rad/s
                                          // after loading (used by the editor's propeller design)
  float des_kts_prp[ACF_ENGINES];         // per thrust point: highest blade speed allowed by the
                                          // editor's sweep design, knots (editor data)
  float des_kts_acf[ACF_ENGINES];         // per thrust point: design cruise speed of the propeller,
                                          // knots (editor data)

  // ---- Per part: presence, airfoils, geometry, elements and their controls,
  // downwash flags, body stations, landing gear (bytes 7,356..430,763)
  int32_t part_eq[ACF_PARTS];             // 1 = the part exists in the design (see have_this_part)
  char Rafl0[ACF_PARTS][ACF_NAME_LEN];    // airfoil file name of the part's root, low-Reynolds-
                                          // number data
  char Rafl1[ACF_PARTS][ACF_NAME_LEN];    // airfoil file name of the root, high-Reynolds-number
                                          // data
  char Tafl0[ACF_PARTS][ACF_NAME_LEN];    // airfoil file name of the tip, low-Reynolds-number data
  char Tafl1[ACF_PARTS][ACF_NAME_LEN];    // airfoil file name of the tip, high-Reynolds-number data
  int32_t els[ACF_PARTS];                 // number of elements the part is divided into along its
                                          // span, 1..10
  float Xarm[ACF_PARTS];                  // reference point of the part, lateral: root of the
                                          // quarter-chord line (wing-type parts), hub (propellers),
                                          // body reference point (bodies), strut attachment (gear);
                                          // feet, metres after loading
  float Yarm[ACF_PARTS];                  // reference point, vertical; feet, metres relative to the
                                          // centre-of-gravity reference after loading
  float Zarm[ACF_PARTS];                  // reference point, longitudinal; as Yarm
  float X_body_aero[ACF_PARTS];           // derived for bodies: lateral centroid of the body's
                                          // wetted area, metres (equals Xarm)
  float Y_body_aero[ACF_PARTS];           // derived for bodies: vertical centroid of the wetted
                                          // area, metres
  float Z_body_aero[ACF_PARTS];           // derived for bodies: longitudinal centroid of the wetted
                                          // area, metres
  float Croot[ACF_PARTS];                 // root chord (blade root chord for propellers); feet,
                                          // metres after loading
  float Ctip[ACF_PARTS];                  // tip chord; feet, metres after loading
  float dihed1[ACF_PARTS];                // dihedral (unswept or unactivated), degrees; brought
                                          // into -180..180 at load
  float sweep1[ACF_PARTS];                // sweep of the quarter-chord line (unswept position),
                                          // degrees positive aft; brought into -180..180 at load
  float sweep2[ACF_PARTS];                // sweep when fully swept (variable-sweep parts), degrees;
                                          // brought into -180..180 at load
  float sweepnow[ACF_PARTS];              // run-time: current sweep, degrees; set to sweep1 at load
                                          // and then kept by the variable-geometry update (scene)
  int32_t varsweepEQ[ACF_PARTS];          // 1 = the part has variable sweep
  float semilen_SEG[ACF_PARTS];           // length of the part from root to tip along the quarter-
                                          // chord line (blade length for propellers); feet, metres
                                          // after loading
  float semilen_JND[ACF_PARTS];           // derived: semi-length after wing joining, metres
  float e[ACF_PARTS];                     // derived: Oswald efficiency
  float AR[ACF_PARTS];                    // derived: aspect ratio
  float al_D_al0[ACF_PARTS];              // derived: ratio of the angle of attack used for the
                                          // coefficient lookup to the actual one
  float cl_D_cl0[ACF_PARTS];              // derived: ratio of finite-wing to two-dimensional lift
                                          // coefficient
  float cm_D_cm0[ACF_PARTS];              // derived: ratio of finite-wing to two-dimensional moment
                                          // coefficient
  float delta_fac[ACF_PARTS];             // derived: delta-wing factor, 0..1
  float spec_wash[ACF_PARTS];             // derived for the user's aircraft: downwash this part
                                          // causes, degrees per unit lift coefficient
  float alpha_max[ACF_PARTS];             // derived: stall angle of attack, degrees
  float slat_effect[ACF_PARTS];           // derived: factor by which full slats stretch the
                                          // coefficient data in angle of attack, 1 without slats
  float s[ACF_PARTS][ACF_ELEMS];          // derived per element: area, m^2
  float mac[ACF_PARTS][ACF_ELEMS];        // derived per element: mean aerodynamic chord, metres
  float anginc[ACF_PARTS][ACF_ELEMS];     // per element: incidence, degrees (blade twist for
                                          // propellers)
  int32_t ail1[ACF_PARTS][ACF_ELEMS];     // per element: 1 = carries aileron 1
  int32_t ail2[ACF_PARTS][ACF_ELEMS];     // per element: 1 = carries aileron 2
  int32_t splr[ACF_PARTS][ACF_ELEMS];     // per element: 1 = carries a spoiler
  int32_t flap[ACF_PARTS][ACF_ELEMS];     // per element: 1 = carries a flap
  int32_t flapEQ;                         // 1 = the aircraft has flaps
  int32_t slat[ACF_PARTS][ACF_ELEMS];     // per element: 1 = carries a slat
  int32_t slatEQ;                         // 1 = the aircraft has slats
  int32_t sbrk[ACF_PARTS][ACF_ELEMS];     // per element: 1 = carries a speed brake
  int32_t sbrkEQ;                         // 1 = the aircraft has speed brakes
  int32_t drud[ACF_PARTS][ACF_ELEMS];     // per element: 1 = carries a drag rudder
  int32_t elev[ACF_PARTS][ACF_ELEMS];     // per element: 1 = carries an elevator
  int32_t rudd[ACF_PARTS][ACF_ELEMS];     // per element: 1 = carries a rudder
  int32_t in_downwash[ACF_PARTS][ACF_PARTS][ACF_ELEMS];
                                          // [i][j][e]: 1 when element e of part i lies in the wake
                                          // of part j; set at load for the wings and horizontal
                                          // stabilisers, other entries keep the file's value
  float body_r[ACF_PARTS];                // width of the body design grid, feet (editor drawing
                                          // only; not converted)
  float body_X[ACF_PARTS][ACF_STATIONS][ACF_STATION_PTS];
                                          // [i][station][point]: cross-section points of body i,
                                          // lateral coordinate relative to the part's reference
                                          // point; feet, metres after loading
  float body_Y[ACF_PARTS][ACF_STATIONS][ACF_STATION_PTS];
                                          // vertical coordinates of the same points; feet, metres
                                          // after loading
  float body_Z[ACF_PARTS][ACF_STATIONS][ACF_STATION_PTS];
                                          // longitudinal coordinates of the same points; feet,
                                          // metres after loading
  int32_t gear_type[ACF_PARTS];           // landing-gear kind of the strut, 0 = no gear; kind 1 is
                                          // treated apart (never steered, no tyre-size scaling of
                                          // its spring, mixed with other kinds sets hybrid_gear);
                                          // other kinds are wheel arrangements
  float gear_latE[ACF_PARTS];             // extended strut angle to the right of vertical, degrees
  float gear_lonE[ACF_PARTS];             // extended strut angle forward of vertical, degrees
  float gear_axiE[ACF_PARTS];             // extended rotation of the strut about its own axis,
                                          // degrees
  float gear_latR[ACF_PARTS];             // retracted strut angle to the right of vertical, degrees
  float gear_lonR[ACF_PARTS];             // retracted strut angle forward of vertical, degrees
  float gear_axiR[ACF_PARTS];             // retracted rotation about the strut axis, degrees
  float gear_latN[ACF_PARTS];             // run-time: current angle to the right; set to gear_latE
                                          // at load for present gear
  float gear_lonN[ACF_PARTS];             // run-time: current angle forward; set to gear_lonE at
                                          // load for present gear
  float gear_axiN[ACF_PARTS];             // run-time: current axial rotation; set to gear_axiE at
                                          // load for present gear
  float gear_leglen[ACF_PARTS];           // extended strut length; feet, metres after loading
  float gear_tirrad[ACF_PARTS];           // tyre radius; feet, metres after loading
  float gearcon[ACF_PARTS];               // strut spring constant; pounds per foot, newtons per
                                          // metre after loading and scaling
  float geardmp[ACF_PARTS];               // strut damping constant; pounds per foot per second,
                                          // newtons per metre per second after loading and scaling
  float gearstatdef[ACF_PARTS];           // static strut deflection; feet, metres after loading
  float gear_def[ACF_PARTS];              // run-time: current strut deflection, metres (written by
                                          // the force build-up)
  float gear_deploy[ACF_PARTS];           // run-time: current deployment ratio, 0 retracted to 1
                                          // extended (simulation cycle)
  float gear_xnodef[ACF_PARTS];           // run-time: lateral position of the undeflected tyre
                                          // contact point, metres (scene)
  float gear_ynodef[ACF_PARTS];           // run-time: vertical position of the undeflected tyre
                                          // contact point, metres (scene)
  float gear_znodef[ACF_PARTS];           // run-time: longitudinal position of the undeflected tyre
                                          // contact point, metres (scene)

  // ---- Controls, flaps, gear and doors, mass and balance, assist devices,
  // control mixing, stability augmentation, later additions (bytes 430,764..433,687)
  float fuse_cd;                          // drag coefficient of the fuselage, referred to its
                                          // frontal area
  float ail1_crat;                        // aileron 1 chord as a fraction of the element chord
  float ail1_up;                          // aileron 1 upward travel, degrees
  float ail1_dn;                          // aileron 1 downward travel, degrees
  float RSC_idlespeed_prp;                // derived: propeller idle speed, RSC_idlespeed_eng /
                                          // gear_rat, rad/s
  float RSC_redline_prp;                  // derived: propeller speed limit, RSC_redline_eng /
                                          // gear_rat, rad/s
  float ail2_crat;                        // aileron 2 chord fraction
  float ail2_up;                          // aileron 2 upward travel, degrees
  float ail2_dn;                          // aileron 2 downward travel, degrees
  float RSC_mingreen_prp;                 // derived: lowest governed propeller speed,
                                          // RSC_mingreen_eng / gear_rat, rad/s
  float RSC_maxgreen_prp;                 // derived: highest governed propeller speed,
                                          // RSC_maxgreen_eng / gear_rat, rad/s
  float elev_crat;                        // elevator chord fraction
  float elev_up;                          // elevator upward travel, degrees
  float elev_dn;                          // elevator downward travel, degrees
  float trq_max_eng;                      // derived: engine torque at full power and speed limit,
                                          // pmax / RSC_redline_eng, N m
  float trq_max_prp;                      // derived: the same torque at the propeller, trq_max_eng
                                          // x gear_rat, N m
  float rudd_crat;                        // rudder chord fraction
  float rudd_lr;                          // rudder travel each way, degrees
  float d07;                              // reserve
  float d08;                              // reserve
  float splr_crat;                        // spoiler chord fraction
  float splr_up;                          // spoiler travel, degrees
  float d09;                              // reserve
  float d10;                              // reserve
  float drud_crat;                        // drag-rudder chord fraction
  float drud_ud;                          // drag-rudder opening, degrees
  float d11;                              // reserve
  float d12;                              // reserve
  float sbrk_crat;                        // speed-brake chord fraction
  float sbrk_up;                          // speed-brake opening in flight, degrees
  float flap_crat;                        // flap chord fraction
  float flap_dn[ACF_FLAP_DETENTS];        // flap deflection at each detent, degrees
  float d13;                              // reserve
  float d14;                              // reserve
  float hstb_trim_up;                     // whole-stabiliser trim travel upward, degrees (0 for a
                                          // fixed stabiliser)
  float hstb_trim_dn;                     // whole-stabiliser trim travel downward, degrees
  float d15;                              // reserve
  int32_t hstabtype;                      // horizontal-tail kind code: stabiliser with elevator or
                                          // all-moving stabilator
  int32_t vstabtype;                      // vertical-tail kind code: fin with rudder or all-moving
  int32_t flap_type;                      // flap kind code; selects the lift, drag and moment
                                          // behaviour of the flaps
  int32_t con_smooth;                     // control-surface effectiveness kind code
  float flap_cl;                          // lift coefficient increment at full flap
  float flap_cd;                          // parasite drag coefficient increment at full flap
  float flap_cm;                          // moment coefficient increment at full flap
  int32_t flap_detents;                   // index of the last flap detent, 0..6: flap_dn[0] is
                                          // retracted, flap_dn[flap_detents] full flap
  float flap_deftime;                     // time from retracted to full flaps, seconds
  float slat_inc;                         // angle of attack gained by full slats, degrees
  float blown_flap_add_speed;             // airspeed added over flapped elements with full flaps
                                          // and full throttle; knots, m/s after loading
  float blown_flap_throt_red;             // reduction of the effective throttle when the flaps are
                                          // blown
  float blown_flap_min_engag;             // lowest flap ratio at which blowing engages
  int32_t gear_retract;                   // 1 = retractable gear
  int32_t is_taildragger;                 // 1 = tail-wheel layout (decides which wheel steers)
  int32_t gear_is_skid;                   // 1 = skid gear (read by the scene and the panel)
  float OLD_OVERALL_RETRACT_TIME;         // retraction time of all gear in older files, seconds;
                                          // moved into gear_cyc_time and zeroed by the reader
  float nw_steerdeg1;                     // steering angle of the steered wheel at full rudder
                                          // below the transition speed, degrees (0 = castering)
  float nw_steerdeg2;                     // the same above the transition speed, degrees
  float nw_cutoff_speed;                  // steering transition speed; knots, m/s after loading
  float water_rud_longarm;                // distance of the water rudder behind the reference
                                          // point; feet, metres after loading (not moved to the
                                          // centre-of-gravity reference)
  float water_rud_area;                   // water-rudder area; square feet, square metres after
                                          // loading
  float water_rud_maxdef;                 // water-rudder deflection at full rudder, degrees
  float h_eqlbm;                          // resting height of the aircraft on its gear, computed by
                                          // the aircraft editor; feet, metres after loading
  float the_eqlbm;                        // resting pitch on the gear, degrees, computed by the
                                          // aircraft editor
  int32_t gear_door_typ[ACF_GEAR_DOORS];  // per gear door: kind or owning gear of the door, 0 = no
                                          // door
  float gear_door_loc[ACF_GEAR_DOORS][3]; // per gear door: hinge location X, Y, Z; feet, metres
                                          // after loading, Y and Z relative to the centre-of-
                                          // gravity reference
  float gear_door_geo[ACF_GEAR_DOORS][4][3];
                                          // per gear door: four corner points X, Y, Z relative to
                                          // the hinge location; feet, metres after loading
  float gear_door_axi_rot[ACF_GEAR_DOORS];
                                          // per gear door: heading of the hinge axis, degrees
  float gear_door_ext_ang[ACF_GEAR_DOORS];
                                          // per gear door: angle from vertical when extended,
                                          // degrees
  float gear_door_ret_ang[ACF_GEAR_DOORS];
                                          // per gear door: angle from vertical when retracted,
                                          // degrees
  float gear_door_ang_now[ACF_GEAR_DOORS];
                                          // run-time: current door angle, degrees (scene)
  float cgY;                              // vertical position of the centre-of-gravity reference;
                                          // feet, then metres; 0 after loading (every Y is made
                                          // relative to it)
  float cgZ;                              // longitudinal position of the centre-of-gravity
                                          // reference; feet, then metres; 0 after loading
  float Jxx_unitmass;                     // derived: moment of inertia in pitch (about the lateral
                                          // X axis) per unit mass, m^2
  float Jyy_unitmass;                     // derived: moment of inertia in yaw (about the vertical Y
                                          // axis) per unit mass, m^2
  float Jzz_unitmass;                     // derived: moment of inertia in roll (about the
                                          // longitudinal Z axis) per unit mass, m^2
  float m_empty;                          // empty mass including fixed items; pounds, kilograms
                                          // after loading
  float m_displaced;                      // mass of the air the craft displaces (0 for aeroplanes,
                                          // the craft's weight for airships); pounds, kilograms
                                          // after loading
  float m_max;                            // maximum take-off mass; pounds, kilograms after loading
  float m_fuel_tot;                       // fuel capacity; pounds, kilograms after loading
  float m_jettison;                       // largest jettisonable load; pounds, kilograms after
                                          // loading
  float m_displaced_y;                    // derived: vertical position of the design reference
                                          // point relative to the centre-of-gravity reference, the
                                          // negated cgY, metres; where the displaced-air force acts
  float jato_theta;                       // angle of the take-off assist rockets above the
                                          // horizontal, degrees
  float jato_thrust;                      // thrust of the take-off assist rockets; pounds, newtons
                                          // after loading
  float jato_dur;                         // burn time of the take-off assist rockets, seconds
  float jato_sfc;                         // fuel burned by the take-off assist rockets per pound of
                                          // thrust per hour, pounds
  float jato_Y;                           // vertical position of the take-off assist rockets; feet,
                                          // metres relative to the centre-of-gravity reference
                                          // after loading
  float jato_Z;                           // longitudinal position of the take-off assist rockets;
                                          // as jato_Y
  float brake_area;                       // frontal area of fuselage speed brakes; square feet,
                                          // square metres after loading
  float brake_Y;                          // vertical position of the fuselage speed brakes; as
                                          // jato_Y
  float brake_Z;                          // longitudinal position of the fuselage speed brakes; as
                                          // jato_Y
  float chute_area;                       // frontal area of the drag chute; square feet, square
                                          // metres after loading
  float chute_Y;                          // vertical position of the drag chute; as jato_Y
  float chute_Z;                          // longitudinal position of the drag chute; as jato_Y
  float ail1pitch;                        // aileron 1 droop with full nose-up pitch input, degrees
  float ail1flaps;                        // aileron 1 droop with full flaps, degrees
  float ail2pitch;                        // aileron 2 droop with full nose-up pitch input, degrees
  float ail2flaps;                        // aileron 2 droop with full flaps, degrees
  float stabroll;                         // differential horizontal-tail deflection with full roll
                                          // input, degrees
  float stabhdng;                         // differential horizontal-tail deflection with full yaw
                                          // input, degrees
  float ail2vmax;                         // indicated airspeed above which aileron 2 is disengaged,
                                          // knots
  float tvec_ptch;                        // thrust vectoring up or down with full pitch input,
                                          // degrees
  float tvec_roll;                        // thrust vectoring up or down with full roll input,
                                          // degrees
  float tvec_hdng;                        // thrust vectoring left or right with full yaw input,
                                          // degrees
  float diff_thro_with_hdng;              // differential throttle with full yaw input, ratio
  int32_t arrestingEQ;                    // 1 = arresting hook fitted
  int32_t antiiceEQ;                      // 1 = anti-ice equipment fitted
  int32_t warn1EQ;                        // 1 = aural warning system (sink rate, gear) fitted
  int32_t gearhornEQ;                     // 1 = gear warning horn fitted
  int32_t autosbrkEQ;                     // 1 = speed brakes deploy on touchdown
  int32_t autofbrkEQ;                     // 1 = wheel brakes apply on touchdown
  int32_t autosweepEQ;                    // 1 = wings sweep with flap deployment
  int32_t autoslatEQ;                     // 1 = slats deploy near the stall
  int32_t vectEQ;                         // 1 = thrust vectoring for vertical take-off and landing
  float vectarmZ;                         // distance of the vectoring pivot from the thrust centre
                                          // along the drive shaft; feet, metres after loading
  float cyclic_elev;                      // blade pitch change with full pitch input (cyclic),
                                          // degrees
  float cyclic_ailn;                      // blade pitch change with full roll input (cyclic),
                                          // degrees
  float delta3;                           // phase offset of the cyclic, degrees
  float puffL;                            // roll moment of the reaction jets; foot-pounds, newton-
                                          // metres after loading
  float puffM;                            // pitch moment of the reaction jets; foot-pounds, newton-
                                          // metres after loading
  float puffN;                            // yaw moment of the reaction jets; foot-pounds, newton-
                                          // metres after loading
  float tail_with_coll;                   // tail-rotor pitch coupled to the collective, ratio
  float diff_coll_with_roll;              // differential collective with roll input
  float diff_coll_with_hdng;              // differential collective with yaw input
  float diff_cycl_with_hdng_lon;          // differential longitudinal cyclic with yaw input
  int32_t auto_rpm_with_tvec;             // 1 = rotor speed follows the thrust vector between the
                                          // governed limits
  float rotor_trim_max_fwd;               // rotor trim travel forward, degrees
  float rotor_trim_max_aft;               // rotor trim travel aft, degrees
  float AShiV;                            // stability augmentation: indicated airspeed above which
                                          // the high-speed mode applies, knots
  float ASloV;                            // stability augmentation: indicated airspeed below which
                                          // the low-speed mode applies, knots
  float ASmaxp_lo;                        // low-speed mode: pitch rate commanded by full input,
                                          // degrees per second
  float ASp_lo_rate;                      // low-speed mode: pitch gain
  float ASmaxp_hi;                        // high-speed mode: angle of attack commanded by full
                                          // input, degrees
  float ASp_hi_pos;                       // high-speed mode: pitch position gain
  float ASmaxh_lo;                        // low-speed mode: yaw rate commanded by full input,
                                          // degrees per second
  float ASh_lo_rate;                      // low-speed mode: yaw gain
  float ASmaxh_hi;                        // high-speed mode: sideslip commanded by full input,
                                          // degrees
  float ASh_hi_pos;                       // high-speed mode: yaw position gain
  float ASmaxr_lo;                        // low-speed mode: roll rate commanded by full input,
                                          // degrees per second
  float ASr_lo_rate;                      // low-speed mode: roll gain
  float ASmaxr_hi;                        // high-speed mode: roll rate commanded by full input,
                                          // degrees per second
  float ASr_hi_rate;                      // high-speed mode: roll gain
  int32_t has_clutch;                     // flag of the drive train
  int32_t has_idlespeed;                  // flag of the engines' idle behaviour (simulation cycle)
  float element_len[ACF_PARTS];           // derived: length of one element along the part,
                                          // semilen_SEG / els, metres
  float gear_door_size;                   // largest gear-door size (editor data)
  float stab_delinc_to_Vne;               // stabiliser incidence change reached at the never-exceed
                                          // speed, degrees (zero at zero speed)
  float Vmca;                             // minimum control speed with an engine out, knots;
                                          // indicator markings only
  float Vyse;                             // best single-engine climb speed, knots; indicator
                                          // markings only
  float flap_arm;                         // flapping arm of rotor blades from the rotor axis; feet,
                                          // metres after loading
  float tank_xyz12[2][3];                 // positions X, Y, Z of fuel tanks 1 and 2; feet, metres
                                          // after loading, Y and Z relative to the centre-of-
                                          // gravity reference
  float cgZ_fwd;                          // forward limit of the centre of gravity, longitudinal;
                                          // feet, metres relative to the reference after loading;
                                          // default set at load
  float cgZ_aft;                          // aft limit of the centre of gravity; as cgZ_fwd
  float gear_cyc_time[ACF_GEARS];         // retraction time of each of the five gears (parts
                                          // 52-56), seconds
  float refuel_X;                         // air-refuelling port position, lateral; feet, metres
                                          // after loading
  float refuel_Y;                         // air-refuelling port position, vertical; feet, metres
                                          // relative to the centre-of-gravity reference after
                                          // loading
  float refuel_Z;                         // air-refuelling port position, longitudinal; as refuel_Y
  char gear_steers[ACF_PARTS];            // derived per part: 1 = this gear steers
  char hybrid_gear;                       // derived: 1 = gear of kind 1 mixed with other kinds
  char chr_overflow[2];                   // reserve
  int32_t vardihedEQ[ACF_PARTS];          // per part: 1 = variable dihedral
  float dihed2[ACF_PARTS];                // per part: dihedral when fully activated, degrees;
                                          // brought into -180..180 at load
  float dihednow[ACF_PARTS];              // run-time per part: current dihedral, degrees; set to
                                          // dihed1 at load, then kept by the variable-geometry
                                          // update (scene)
  float jett_xyz[3];                      // position X, Y, Z of the jettisonable load; feet, metres
                                          // after loading, Y and Z relative to the centre-of-
                                          // gravity reference
  float puffX;                            // thrust of the manoeuvring rockets along X; pounds,
                                          // newtons after loading
  float puffY;                            // thrust of the manoeuvring rockets along Y; pounds,
                                          // newtons after loading
  float puffZ;                            // thrust of the manoeuvring rockets along Z; pounds,
                                          // newtons after loading
  float Vle;                              // maximum speed with gear extended, knots; indicator
                                          // markings only (999 when stored below 0.001 on reading)
  float ASp_hi_rate;                      // high-speed mode: pitch rate gain
  float ASh_hi_rate;                      // high-speed mode: yaw rate gain
  float spooltime_prop;                   // time from idle to full torque of propeller engines,
                                          // seconds; clamped to 0.001..100 at load
  float elevflaps;                        // elevator deflection added at full flaps, degrees
  float tank_xyz3[3];                     // position X, Y, Z of fuel tank 3; as tank_xyz12
  float tank_rat[ACF_TANKS];              // share of the fuel capacity in each tank; normalised at
                                          // load
  float stall_warn_alpha;                 // angle of attack at which the stall warning sounds,
                                          // degrees; default set at load
  float mass_shift;                       // mass shifted by the controls (weight-shift control);
                                          // pounds, kilograms after loading
  float mass_shift_dx;                    // lateral travel of the shifted mass; feet, metres after
                                          // loading
  float mass_shift_dz;                    // longitudinal travel of the shifted mass; feet, metres
                                          // after loading
  float feathered_pitch;                  // blade pitch when feathered, degrees; 80 when stored
                                          // within 0.01 of zero
  float ASmaxg_hi;                        // high-speed mode: load factor commanded by full input, g
  float ASg_hi_pos;                       // high-speed mode: load-factor position gain
  float ASg_hi_rate;                      // high-speed mode: load-factor rate gain
  float wing_tilt_ptch;                   // wing tilt with full pitch input, degrees
  float wing_tilt_roll;                   // wing tilt with full roll input, degrees
  float max_press_diff;                   // highest cabin pressure differential; pounds per square
                                          // inch, newtons per square metre after loading
  float diff_coll_with_ptch;              // differential collective with pitch input (tandem
                                          // rotors)
  float flap_roll;                        // flap deflection added with full roll input (downward
                                          // only), degrees
  float flap_ptch;                        // flap deflection added with full pitch input (downward
                                          // only), degrees
  float lift_fan_rat;                     // share of the total engine power sent to each lift fan
                                          // at 90 degrees of thrust vector
  float diff_cycl_with_hdng_lat;          // differential lateral cyclic with yaw input
  int32_t phase_tvect_out_at_90;          // 1 = thrust vectoring for control is phased out at 90
                                          // degrees of vector
  float roll_co;                          // rolling friction coefficient (0.025 when stored below
                                          // 0.001 on reading)
  float brake_co;                         // braking and side friction coefficient (0.75 when stored
                                          // below 0.001 on reading)
  int32_t drive_by_wire;                  // 1 = throttle by wire
  int32_t is_glossy;                      // 1 = glossy paint finish
  int32_t num_tanks;                      // number of fuel tanks, 1..3; 0 is read as one tank at
                                          // the centre of gravity
  int32_t has_refuel;                     // 1 = air-refuelling port or probe fitted
  int32_t draw_geo_frnt_views;            // editor drawing flag
  int32_t draw_geo_side_views;            // editor drawing flag
  int32_t jett_is_slung;                  // 1 = the jettisonable load hangs on a sling below the
                                          // craft
  float eng_mass[ACF_PARTS];              // derived: mass of each engine (entries 0-7), kg
  int32_t phase_tvect_out_at_00;          // 1 = thrust vectoring for control is phased out at 0
                                          // degrees of vector
  int32_t auto_trimEQ;                    // 1 = automatic pitch trim
  int32_t has_DC_fd;                      // flight-director display flag of the attitude indicator,
                                          // second kind (panel)
  int32_t flaps_with_gearEQ;              // 1 = flaps deploy with the gear
  int32_t rev_on_touchdown;               // 1 = reverse thrust engages on touchdown
  int32_t flaps_with_vecEQ;               // 1 = flaps retract as the thrust vector is lowered
  int32_t blow_all_controls;              // 1 = engine air is blown over all control surfaces at
                                          // low speed
  int32_t warn2EQ;                        // 1 = second aural warning system fitted
  int32_t num_thrustpoints;               // derived: number of thrust points
  int32_t props_linked;                   // derived: 1 = all propellers are driven together
  int32_t int_overflow[15];               // reserve
  int32_t old_struct_last_data;           // last field of the version-600 layout; reserve

  // ---- Version-626 block: weapons, custom instruments, avionics flags,
  // element incidence flags, hooks, reserve (bytes 433,688..454,979)
  char wpn_name[ACF_WPN_STATIONS][KL_STR];
                                          // per weapon station: weapon file name, empty = no
                                          // weapon; each named station is loaded with the weapon
                                          // file reader
  float Xwpn_att[ACF_WPN_STATIONS];       // per weapon station: attachment point, lateral; feet,
                                          // metres after loading
  float Ywpn_att[ACF_WPN_STATIONS];       // per weapon station: attachment point, vertical; feet,
                                          // metres relative to the centre-of-gravity reference
                                          // after loading
  float Zwpn_att[ACF_WPN_STATIONS];       // per weapon station: attachment point, longitudinal; as
                                          // Ywpn_att
  int32_t cus_rnd_use[ACF_CUS_INSTS];     // per custom dial instrument: 1 = use the limits below
                                          // instead of the defaults (panel)
  float cus_rnd_lo_val[ACF_CUS_INSTS];    // per custom dial: lowest value shown
  float cus_rnd_hi_val[ACF_CUS_INSTS];    // per custom dial: highest value shown
  float cus_rnd_lo_ang[ACF_CUS_INSTS];    // per custom dial: needle angle of the lowest value,
                                          // degrees
  float cus_rnd_hi_ang[ACF_CUS_INSTS];    // per custom dial: needle angle of the highest value,
                                          // degrees
  int32_t has_nav[6];                     // avionics-fitted flags, six entries (panel)
  int32_t has_radar;                      // 1 = radar fitted
  int32_t has_beta;                       // 1 = propellers have a beta (zero-pitch) range
  int32_t dummy_int[42];                  // reserve
  int32_t cus_rnd_mirror[ACF_CUS_INSTS];  // per custom dial: 1 = indication mirrored left and right
                                          // on multi-engine aircraft
  int32_t cus_rnd_label[ACF_CUS_INSTS];   // per custom dial: label choice
  int32_t cus_dig_use[ACF_CUS_INSTS];     // per custom digital readout: 1 = use the settings below
                                          // (panel)
  float cus_dig_offset[ACF_CUS_INSTS];    // per custom digital readout: offset added to the default
                                          // reading
  float cus_dig_scale[ACF_CUS_INSTS];     // per custom digital readout: scale applied to the
                                          // default reading
  int32_t cus_dig_dig[ACF_CUS_INSTS];     // per custom digital readout: number of digits
  int32_t cus_dig_dec[ACF_CUS_INSTS];     // per custom digital readout: number of decimals
  int32_t inc_ail[ACF_PARTS][ACF_ELEMS];  // per element: 1 = the element's incidence moves with the
                                          // aileron input (read by the variable-geometry update)
  int32_t inc_vec[ACF_PARTS][ACF_ELEMS];  // per element: 1 = the element's incidence moves with the
                                          // thrust vector (read by the variable-geometry update)
  float tow_hook_Y;                       // tow-hook position, vertical; feet, metres relative to
                                          // the centre-of-gravity reference after loading
  float tow_hook_Z;                       // tow-hook position, longitudinal; as tow_hook_Y
  float win_hook_Y;                       // winch-hook position, vertical; as tow_hook_Y
  float win_hook_Z;                       // winch-hook position, longitudinal; as tow_hook_Y
  float nosewheel_k;                      // spring constant between steering command and steered
                                          // wheel; pounds of side force per degree, newtons per
                                          // degree after loading (0 = wheel locked to the steering
                                          // command)
  float vectarmY;                         // displacement of the vectoring pivot from the thrust
                                          // centre; feet, metres after loading
  int32_t hide_prop_at_90_vect;           // 1 = propellers are stowed at 90 degrees of thrust
                                          // vector
  int32_t xint_overflow[204];             // reserve
  char xchr_overflow[1000];               // reserve
};
static_assert(sizeof(acft_struct) == ACF_V626_BYTES, "the record is the file image");
static_assert(offsetof(acft_struct, wpn_name) == ACF_V600_BYTES, "version-600 end");

extern acft_struct pln[ACFT_SLOTS];

// ---------------------------------------------------------------------------
// Field table: every field of acft_struct in record order, for the byte-order
// turn-round of big-endian files and for looking fields up by name.
// ---------------------------------------------------------------------------

struct acf_field {
  const char* name;         // the member's name
  int offset;               // bytes from the start of the record
  int bytes;                // size of the whole field
  int elem;                 // size of one element: 4 (int32_t, float) or 1 (char)
  int is_float;             // 1 when the elements are floats
};
extern const acf_field acf_fields[];
extern const int acf_field_count;

// The field holding byte `offset` of the record, or null outside it.
const acf_field* acf_field_at(int offset);
