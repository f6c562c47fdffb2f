// KL_TYPES_snap.h -- snap_struct: the packed state of one aircraft, 47
// four-byte words (188 bytes).  It is a file and wire image: the replay ring
// pat holds 9000 of them (ten a second, 15 minutes), network snapshot frames
// carry one, movie files store the whole ring, and snap keeps the live
// state while replaying.  Little-endian on the wire; no padding.
#pragma once

#include <cstddef>
#include <cstdint>

struct snap_struct {
  float net_time;                         // s of the network clock at packing; 0 empty ring slot
  int32_t latlonrefcode;                  // reference tile of pln_loc (coded south-west corner)
  int32_t int_sit;                        // flag bits: ground, smoke, engines, burners, lights, brake
  int32_t con_defs1;                      // digit groups: pitch, roll, yaw controls, flaps
  int32_t con_defs2;                      // digit groups: sweep, elevator trim, jettison, steering
  int32_t con_defs3[4];                   // angle pairs: engine 0/1 cants, rotor 0/1 disc tilts
  int32_t gear_sit[5];                    // gear 52..56: lock, deploy percent, strut mm
  int32_t indications;                    // airspeed, wheel speed, turn rate, slip
  int32_t radio[2];                       // NAV 1 / ADF 1 and NAV 2 / ADF 2 frequencies
  float pln_loc[9];                       // m, m/s, degrees: x y z vx vy vz the psi phi
  float boat_xz[4];                       // m, ships 0 and 1, x and z
  int32_t boat_psi;                       // two ship headings, tenths of degrees
  float thro_omega[8];                    // per engine: throttle percent x 1000 + prop speed rad/s
  int32_t fail_dv[8];                     // per engine: failure state x 10000 + DV step
};
static_assert(sizeof(snap_struct) == 188);
static_assert(offsetof(snap_struct, latlonrefcode) == 4);
static_assert(offsetof(snap_struct, int_sit) == 8);
static_assert(offsetof(snap_struct, con_defs1) == 12);
static_assert(offsetof(snap_struct, con_defs2) == 16);
static_assert(offsetof(snap_struct, con_defs3) == 20);
static_assert(offsetof(snap_struct, gear_sit) == 36);
static_assert(offsetof(snap_struct, indications) == 56);
static_assert(offsetof(snap_struct, radio) == 60);
static_assert(offsetof(snap_struct, pln_loc) == 68);
static_assert(offsetof(snap_struct, boat_xz) == 104);
static_assert(offsetof(snap_struct, boat_psi) == 120);
static_assert(offsetof(snap_struct, thro_omega) == 124);
static_assert(offsetof(snap_struct, fail_dv) == 156);

enum { REPLAY_RECORDS = 9000 };

// pathstruct (global pat): the replay ring.  A record whose net_time is 0.01
// or less is empty.  Zeroed at start; recording fills it ten times a second.
struct pathstruct {
  snap_struct snap[REPLAY_RECORDS];
};
extern pathstruct pat;
extern snap_struct snap;                  // the live state saved on entering replay
