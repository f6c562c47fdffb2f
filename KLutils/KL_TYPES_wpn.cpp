// KL_TYPES_wpn.cpp -- the weapon stations and the compile-time check of the
// record's file layout.
#include "KL_TYPES.h"

// Gives the weapon tables their storage and pins the byte offsets of wepn_struct while compiling.
// wpn holds WPN_STATIONS records for each aircraft slot, and bro is one array shared by all slots.
// The assertions cost nothing at run time; they hold the struct in memory to the layout its file
// image relies on, so an offset here may change only together with that format.
wepn_struct wpn[ACFT_SLOTS][WPN_STATIONS];
buro_struct bro[BRO_RING];

// A member added, removed, resized or moved breaks the build here.
static_assert(offsetof(wepn_struct, type) == 0);
static_assert(offsetof(wepn_struct, Xwpn_att) == 12);
static_assert(offsetof(wepn_struct, cgY) == 24);
static_assert(offsetof(wepn_struct, las_range) == 32);
static_assert(offsetof(wepn_struct, bul_muzzle_speed) == 48);
static_assert(offsetof(wepn_struct, added_mass) == 56);
static_assert(offsetof(wepn_struct, warhead_type) == 68);
static_assert(offsetof(wepn_struct, mis_drag_co) == 72);
// From here to mis_fin_dihed the offsets step by 16 bytes, room for four 4-byte values per member.
static_assert(offsetof(wepn_struct, mis_fin_z) == 80);
static_assert(offsetof(wepn_struct, mis_fin_cr) == 96);
static_assert(offsetof(wepn_struct, mis_fin_ct) == 112);
static_assert(offsetof(wepn_struct, mis_fin_semilen) == 128);
static_assert(offsetof(wepn_struct, mis_fin_sweep) == 144);
static_assert(offsetof(wepn_struct, mis_fin_conrat) == 160);
static_assert(offsetof(wepn_struct, mis_fin_steer) == 176);
static_assert(offsetof(wepn_struct, mis_fin_dihed) == 192);
static_assert(offsetof(wepn_struct, mis_afl) == 224);
static_assert(offsetof(wepn_struct, mis_thrust) == 384);
static_assert(offsetof(wepn_struct, mis_duration) == 396);
static_assert(offsetof(wepn_struct, mis_cone_width) == 408);
static_assert(offsetof(wepn_struct, mis_crat_per_deg_bore) == 412);
static_assert(offsetof(wepn_struct, mis_crat_per_degpersec) == 420);
static_assert(offsetof(wepn_struct, s_frn) == 424);
static_assert(offsetof(wepn_struct, X_body_aero) == 436);
static_assert(offsetof(wepn_struct, Jxx_unitmass) == 448);
static_assert(offsetof(wepn_struct, Jzz_unitmass) == 456);
static_assert(offsetof(wepn_struct, target_index) == 460);
static_assert(offsetof(wepn_struct, targ_h) == 472);
static_assert(offsetof(wepn_struct, i) == 476);
static_assert(offsetof(wepn_struct, j) == 480);
static_assert(offsetof(wepn_struct, vx) == 484);
static_assert(offsetof(wepn_struct, x) == 496);
static_assert(offsetof(wepn_struct, Prad) == 508);
static_assert(offsetof(wepn_struct, q) == 520);
static_assert(offsetof(wepn_struct, the) == 536);
static_assert(offsetof(wepn_struct, del_psi) == 548);
static_assert(offsetof(wepn_struct, del_the) == 552);
static_assert(offsetof(wepn_struct, rudd_rat) == 556);
static_assert(offsetof(wepn_struct, v) == 564);
static_assert(offsetof(wepn_struct, dist_targ) == 572);
static_assert(offsetof(wepn_struct, time_point) == 580);
static_assert(offsetof(wepn_struct, gun_del_psi) == 584);
static_assert(offsetof(wepn_struct, gun_del_the) == 588);
// The next checked member lies 3964 bytes on, room for 991 four-byte values. A 4-byte member
// inserted ahead of this one would move it to 596, and xint_overflow would stay at 4556 only if 4
// bytes were taken out of that span.
static_assert(offsetof(wepn_struct, xflt_overflow) == 592);
static_assert(offsetof(wepn_struct, xint_overflow) == 4556);
static_assert(offsetof(wepn_struct, xchr_overflow) == 8556);
