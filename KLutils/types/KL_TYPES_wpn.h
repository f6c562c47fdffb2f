// KL_TYPES_wpn.h -- the weapon station record (global wpn).
//
// wpn (wepn_struct[8][25])  per aircraft slot, one record per weapon station.
//                           Stations 0..23 are the hard-points the aircraft
//                           description names; station 24 is the work record
//                           of the aircraft editor's weapon designer.  Zeroed
//                           at program start; all 25 records of a slot are
//                           cleared when an aircraft is read into the slot.
//                           The weapon file reader fills a station in file
//                           units and converts it to SI ("ft / m" below gives
//                           the unit in the file and after reading); the
//                           weapon code then rewrites the run-time fields.
//
// File image.  The record is the body of a weapon file, byte for byte:
// int32_t and float are 4 bytes, char 1, no padding; 9,556 bytes in all.
// The store's body shape is not here: it lives in the body arrays of part
// 8 + station of the aircraft record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KL_TYPES_acft.h"   // the body grid sizes
#include "KL_TYPES_caps.h"   // ACFT_SLOTS

enum {
  WPN_STATIONS = 25,        // 24 hard-points and the designer's work record
  WPN_FIN_SETS = 4,
  WPN_MOTOR_PHASES = 3,
  WPN_AFL_LEN = 40,         // fin airfoil file names
  WPN_BYTES = 9556,         // the record's file image
};

struct wepn_struct {
  int32_t type;                           // kind: 0 none, 1/2 lasers, 3 gun, 4 rocket launcher,
                                          // 8..15 missiles, 19..22 bombs
  int32_t is_locked;                      // 1 for kinds 1..4 (stay on the aircraft)
  int32_t is_firing;                      // run-time: fixed station firing, or store released
  float Xwpn_att;                         // attachment point, lateral; ft / m
  float Ywpn_att;                         // attachment point, vertical; ft / m from cgY
  float Zwpn_att;                         // attachment point, longitudinal; ft / m from cgZ
  float cgY;                              // centre of gravity, vertical; ft / m
  float cgZ;                              // centre of gravity, longitudinal; ft / m
  float las_range;                        // laser reach; ft / m
  float conv_range;                       // gun range; ft / m
  float bul_rounds_per_sec;               // gun rate of fire, 1/s
  float bul_rounds;                       // ammunition count
  float bul_muzzle_speed;                 // muzzle speed; ft/s / m/s
  float bul_area;                         // drag area of one round; in^2 / m^2
  float added_mass;                       // mass the station adds; lb / kg
  float weapon_mass;                      // mass of one round or of the store; lb / kg
  float warhead_mass;                     // lb / kg
  int32_t warhead_type;                   // kind code of the warhead
  float mis_drag_co;                      // body drag coefficient on its frontal area
  float mis_drag_chute_S;                 // chute or brake flat-plate area; ft^2 / m^2
  float mis_fin_z[WPN_FIN_SETS];          // fin set longitudinal arm; ft / m from cgZ
  float mis_fin_cr[WPN_FIN_SETS];         // fin set root chord; ft / m
  float mis_fin_ct[WPN_FIN_SETS];         // fin set tip chord; ft / m
  float mis_fin_semilen[WPN_FIN_SETS];    // fin length root to tip; ft / m
  float mis_fin_sweep[WPN_FIN_SETS];      // degrees
  float mis_fin_conrat[WPN_FIN_SETS];     // control-surface fraction of the chord
  float mis_fin_steer[WPN_FIN_SETS];      // deflection at full steering command, degrees
  float mis_fin_dihed[WPN_FIN_SETS][2];   // dihedral of the left [0] and right [1] fin, degrees
  char mis_afl[WPN_FIN_SETS][WPN_AFL_LEN];  // fin airfoil file names, NUL-terminated
  float mis_thrust[WPN_MOTOR_PHASES];     // motor thrust per phase; lb / N
  float mis_duration[WPN_MOTOR_PHASES];   // phase durations, s
  float mis_cone_width;                   // seeker field of view, degrees
  float mis_crat_per_deg_bore;            // steering per degree off the axis ("aim strength")
  float mis_crat_per_degpersec_bore;      // steering per degree/s of drift ("lead strength")
  float mis_crat_per_degpersec;           // steering per degree/s of own rotation ("damping")
  float s_frn;                            // derived: frontal area, m^2
  float s_sid;                            // derived: side area, m^2
  float s_top;                            // derived: top area, m^2
  float X_body_aero;                      // derived: lateral centroid of the surface, m
  float Y_body_aero;                      // derived: vertical centroid from the cg, m
  float Z_body_aero;                      // derived: longitudinal centroid from the cg, m
  float Jxx_unitmass;                     // derived: pitch inertia per unit mass, m^2
  float Jyy_unitmass;                     // derived: yaw inertia per unit mass, m^2
  float Jzz_unitmass;                     // derived: roll inertia per unit mass, m^2
  int32_t target_index;                   // reserve of the guidance
  float targ_lat;                         // reserve of the guidance
  float targ_lon;                         // reserve of the guidance
  float targ_h;                           // reserve of the guidance
  int32_t i;                              // run-time: terrain cell, first index
  int32_t j;                              // run-time: terrain cell, second index
  float vx, vy, vz;                       // run-time: velocity, world axes, m/s
  float x, y, z;                          // run-time: cg position, world axes, m
  float Prad, Qrad, Rrad;                 // run-time: roll, pitch, yaw rates, rad/s
  float q[4];                             // run-time: attitude quaternion
  float the, psi, phi;                    // run-time: pitch, heading, roll, degrees
  float del_psi;                          // run-time: aim bearing minus heading, degrees
  float del_the;                          // run-time: aim elevation minus pitch, degrees
  float rudd_rat;                         // run-time: yaw steering command -1..1
  float elev_rat;                         // run-time: pitch steering command -1..1
  float v;                                // run-time: speed, m/s
  float av;                               // run-time: airspeed, m/s
  float dist_targ;                        // run-time: distance to the target aircraft, m
  float dist_point;                       // run-time: distance to the aim point, m
  float time_point;                       // run-time: predicted time to the aim point, s
  float gun_del_psi;                      // gun traverse at full roll input, degrees
  float gun_del_the;                      // gun elevation at full pitch input, degrees
  float xflt_overflow[991];               // reserve, zero
  int32_t xint_overflow[1000];            // reserve, zero
  char xchr_overflow[1000];               // reserve, zero
};
static_assert(sizeof(wepn_struct) == WPN_BYTES, "the record is the file image");

extern wepn_struct wpn[ACFT_SLOTS][WPN_STATIONS];

// The weapon file: the header letter and version, the record, then the
// store's body from part 8 + station of the aircraft record: body_r and the
// three coordinate arrays of 20 sections of 18 points.
enum {
  WPN_FILE_VERSION = 1,
  WPN_HEAD_BYTES = 5,                                   // letter and version
  WPN_BODY_BYTES = 4 + 3 * 4 * ACF_STATIONS * ACF_STATION_PTS,   // body_r, X, Y, Z
  WPN_FILE_BYTES = WPN_HEAD_BYTES + (int)WPN_BYTES + WPN_BODY_BYTES,  // 13,885
};

// The record's fields in offset order (the aircraft record's field type):
// the turn-round of big-endian files swaps the 4-byte ones and keeps the
// text as it stands.
extern const acf_field wpn_fields[];
extern const int wpn_field_count;
// The field holding byte `offset` of the record, or null outside it.
const acf_field* wpn_field_at(int offset);

// bro (buro_struct[200])  the ring of live bullets and rockets of every
//                         aircraft.  Cleared at program start; an entry is
//                         taken at firing and freed (type 0) on impact; a
//                         region change carries live entries into the new
//                         local frame.  A memory record only.
enum {
  BRO_RING = 200,           // projectiles in flight at once
};

struct buro_struct {
  int type;                                 // 0 free; else the firing station's kind: 3 bullet, 4 rocket
  int i, j;                                 // terrain cell under the projectile, kept by the terrain query
  float S;                                  // drag area, m^2
  float mass;                               // kg
  float burn_duration[WPN_MOTOR_PHASES];    // remaining time of motor phases 1-3, s
  float burn_thrust[WPN_MOTOR_PHASES];      // thrust of phases 1-3, N
  float ratx, raty, ratz;                   // unit thrust direction, world axes, fixed at launch
  float vx, vy, vz;                         // velocity, world axes, m/s
  float x, y, z;                            // position, world axes, m
};

extern buro_struct bro[BRO_RING];
