// NET_recv.h -- acting on received network frames: the walk over the
// receive ring, the byte-order rule, the payload records and the effect of
// every label, the status record's application and the command texts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KL_NET.h"

// Payload records, wire images in the receiver's byte order once the walk
// has swapped them.
struct plan_struct {                  // "PLAN", 166 bytes
  char ip_add[16];                    // the sender's address text
  char local_path[150];               // aircraft path below the program folder
};
static_assert(sizeof(plan_struct) == 166);

struct fix__struct {                  // "FIX_", 12 bytes
  int32_t n;                          // index in fix_, 0..31
  float lat, lon;                     // degrees
};
static_assert(sizeof(fix__struct) == 12);

struct ata1_struct {                  // "ATA1", 84 bytes
  char ip_add[16];
  int32_t ATA1_ints, ATA2_ints, FLIT_ints;
  float thrott_cha_req_RAT, psidot_cha_req_RAT, thepos_tur_req_DEG, psipos_tur_req_DEG;
  float x, y, z, the, psi, phi, cycle, shield_left, integrity;
  int32_t convpsi_convthe;
};
static_assert(sizeof(ata1_struct) == 84 && offsetof(ata1_struct, ATA1_ints) == 16);
static_assert(offsetof(ata1_struct, convpsi_convthe) == 80);

struct ata3_struct {                  // "ATA3", 80 bytes
  float loc[20];
};
static_assert(sizeof(ata3_struct) == 80);

struct fire_struct {                  // "FIRE", 36 bytes
  char ip_add_fire[16], ip_add_targ[16];
  int32_t fire_code;
};
static_assert(sizeof(fire_struct) == 36 && offsetof(fire_struct, fire_code) == 32);

struct nlag_struct {                  // "NLAG", 20 bytes
  char ip_add[16];
  float elapsed_time;                 // s, the sender's running time
};
static_assert(sizeof(nlag_struct) == 20);

enum { NET_FIXES = 32 };

// The last record received of each label; zero at start.
extern plan_struct net_plan_rcv;
extern fix__struct net_fix__rcv, fix_[NET_FIXES];
extern ata1_struct net_ata1_rcv;
extern ata3_struct net_ata3_rcv;
extern fire_struct net_fire_rcv;
extern nlag_struct net_nlag_rcv;

// Walks the receive ring in buffer order and acts on every frame; each
// buffer is cleared once handled.  Installed as KL_host.net_frames.
void net_walk_frames();
// Empties the received tables (the fix table, the needles and texts).
// Installed as KL_host.net_reset.
void net_reset_received();
// Applies net_stat_rcv to this copy.
void handle_STAT();
