// KL_TYPES_foil.h -- the airfoil record (global afl).
//
// afl (airf_struct[8])  per aircraft slot, the section data of every lifting
//                       part: for each part, its root and tip, and for each
//                       of those a low- and a high-Reynolds-number airfoil
//                       ("set"), a few section properties and the lift, drag
//                       and moment tables over the full circle of angle of
//                       attack.  Zeroed at program start; the aircraft
//                       build-up fills a slot set by set from the airfoil
//                       files its description names, and the airfoil editor
//                       works on slot 0, part 0, root, first set.  Nothing
//                       here is freed or pointed to.
//
// Index order everywhere: [part 0..56][root 0 / tip 1][set 0 low-Re /
// set 1 high-Re].  The curve parameters from Lpow to almax exist once per
// slot: every airfoil file read overwrites them, and only the table
// generation that follows at once uses them.  In flight only the tables and
// the five per-set values are read.
//
// Table sample i (0..720) stands for the angle of attack ret_alpha(i)
// (KL_FOILS.h), in degrees: -180..-20 in one-degree steps (i 0..160),
// -20..+20 in tenth-degree steps (i 160..560), +20..+180 in one-degree steps
// (i 560..720).
#pragma once

#include "KL_TYPES_acft.h"   // ACF_PARTS
#include "KL_TYPES_caps.h"   // ACFT_SLOTS

enum {
  AFL_SAMPLES = 721,        // samples of each coefficient table
  AFL_SIDES = 2,            // 0 root, 1 tip
  AFL_SETS = 2,             // 0 low-Reynolds airfoil, 1 high-Reynolds airfoil
};

// ---------------------------------------------------------------------------
// airf_struct: the airfoils of one aircraft slot (global afl)
// ---------------------------------------------------------------------------

struct airf_struct {
  float re_num[ACF_PARTS][AFL_SIDES][AFL_SETS];   // Reynolds number of the set, millions
  float t_rat[ACF_PARTS][AFL_SIDES][AFL_SETS];    // thickness over chord
  float mach_div[ACF_PARTS][AFL_SIDES][AFL_SETS]; // Mach number of drag divergence at zero lift
  float clM[ACF_PARTS][AFL_SIDES][AFL_SETS];      // lift-curve slope, per degree
  float clB[ACF_PARTS][AFL_SIDES][AFL_SETS];      // lift coefficient at zero angle of attack

  // Curve parameters of the airfoil read last (once per slot).
  float Lpow;                // exponent of the lift curve from 10 degrees to the stall
  float Lstall;              // maximum lift coefficient (positive stall)
  float Ldrop1;              // lift coefficient lost at once at the stall
  float Lpowstl;             // exponent of the lift curve beyond the stall
  float Ldrop2;              // further lift coefficient lost from the stall to 20 degrees
  float Dmin;                // minimum drag coefficient
  float DminCL;              // lift coefficient at which the drag is least
  float Dal10;               // drag coefficient at 10 degrees
  float Dpow;                // exponent of the drag curve
  float Bloc;                // lift coefficient at the centre of the low-drag bucket
  float Bwidth;              // full width of the low-drag bucket, lift coefficient
  float Bdepth;              // depth of the low-drag bucket, drag coefficient
  float Bpower;              // shape exponent of the low-drag bucket
  float cmal2, cmal3;        // degrees, the two inner corners of the moment curve
  float cm1, cm2, cm3, cm4;  // moment coefficient at -20 degrees, cmal2, cmal3, +20 degrees
  float almin, almax;        // degrees, negative and positive stall angles

  float cl[ACF_PARTS][AFL_SIDES][AFL_SETS][AFL_SAMPLES];   // lift coefficient per sample
  float cd[ACF_PARTS][AFL_SIDES][AFL_SETS][AFL_SAMPLES];   // drag coefficient per sample
  float cm[ACF_PARTS][AFL_SIDES][AFL_SETS][AFL_SAMPLES];   // quarter-chord moment coefficient,
                                                           // positive nose up
};

extern airf_struct afl[ACFT_SLOTS];
