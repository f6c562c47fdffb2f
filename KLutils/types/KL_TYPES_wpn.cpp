// KL_TYPES_wpn.cpp -- the weapon stations and the compile-time check of the
// record's file layout.
#include "KL_TYPES.h"

#include <type_traits>

// Defines the weapon stations and the projectile ring, ties the station record to its file layout
// and describes it field by field. The static_asserts guard the layout at compile time, while
// wpn_fields carries the same layout to run time, so that code can walk or name the fields without
// a case for each. wpn_field_at() searches that table by byte offset and relies on its rows
// standing in offset order and on the record having no gaps.
wepn_struct wpn[ACFT_SLOTS][WPN_STATIONS];
// Static storage starts as zero, and type 0 means free, so the whole ring is available before any
// code has run.
buro_struct bro[BRO_RING];

// A member added, removed, resized or moved breaks the build here.
static_assert(offsetof(wepn_struct, type) == 0);
// Three 4-byte integers come before it, 3 x 4 = 12.
static_assert(offsetof(wepn_struct, Xwpn_att) == 12);
static_assert(offsetof(wepn_struct, cgY) == 24);
static_assert(offsetof(wepn_struct, las_range) == 32);
static_assert(offsetof(wepn_struct, bul_muzzle_speed) == 48);
static_assert(offsetof(wepn_struct, added_mass) == 56);
static_assert(offsetof(wepn_struct, warhead_type) == 68);
static_assert(offsetof(wepn_struct, mis_drag_co) == 72);
static_assert(offsetof(wepn_struct, mis_fin_z) == 80);
static_assert(offsetof(wepn_struct, mis_fin_cr) == 96);
static_assert(offsetof(wepn_struct, mis_fin_ct) == 112);
static_assert(offsetof(wepn_struct, mis_fin_semilen) == 128);
static_assert(offsetof(wepn_struct, mis_fin_sweep) == 144);
static_assert(offsetof(wepn_struct, mis_fin_conrat) == 160);
static_assert(offsetof(wepn_struct, mis_fin_steer) == 176);
static_assert(offsetof(wepn_struct, mis_fin_dihed) == 192);
// The dihedral array before it holds 4 sets x 2 fins x 4 bytes = 32, so 192 + 32 = 224. The names
// then take 4 x 40 = 160 bytes and put mis_thrust at 384.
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
static_assert(offsetof(wepn_struct, xflt_overflow) == 592);
// The reserve of 991 floats ends at 592 + 3964 = 4556. A new field carved out of a reserve must
// shrink it by the same number of bytes, or everything after it moves and existing weapon files no
// longer fit.
static_assert(offsetof(wepn_struct, xint_overflow) == 4556);
static_assert(offsetof(wepn_struct, xchr_overflow) == 8556);
// From here on come the fields passed over above. Both runs together pin every member, so two
// neighbours of equal size that change places are caught too, which the check of the total size
// would miss.
static_assert(offsetof(wepn_struct, is_locked) == 4);
static_assert(offsetof(wepn_struct, is_firing) == 8);
static_assert(offsetof(wepn_struct, Ywpn_att) == 16);
static_assert(offsetof(wepn_struct, Zwpn_att) == 20);
static_assert(offsetof(wepn_struct, cgZ) == 28);
static_assert(offsetof(wepn_struct, conv_range) == 36);
static_assert(offsetof(wepn_struct, bul_rounds_per_sec) == 40);
static_assert(offsetof(wepn_struct, bul_rounds) == 44);
static_assert(offsetof(wepn_struct, bul_area) == 52);
static_assert(offsetof(wepn_struct, weapon_mass) == 60);
static_assert(offsetof(wepn_struct, warhead_mass) == 64);
static_assert(offsetof(wepn_struct, mis_drag_chute_S) == 76);
static_assert(offsetof(wepn_struct, mis_crat_per_degpersec_bore) == 416);
static_assert(offsetof(wepn_struct, s_sid) == 428);
static_assert(offsetof(wepn_struct, s_top) == 432);
static_assert(offsetof(wepn_struct, Y_body_aero) == 440);
static_assert(offsetof(wepn_struct, Z_body_aero) == 444);
static_assert(offsetof(wepn_struct, Jyy_unitmass) == 452);
static_assert(offsetof(wepn_struct, targ_lat) == 464);
static_assert(offsetof(wepn_struct, targ_lon) == 468);
static_assert(offsetof(wepn_struct, vy) == 488);
static_assert(offsetof(wepn_struct, vz) == 492);
static_assert(offsetof(wepn_struct, y) == 500);
static_assert(offsetof(wepn_struct, z) == 504);
static_assert(offsetof(wepn_struct, Qrad) == 512);
static_assert(offsetof(wepn_struct, Rrad) == 516);
static_assert(offsetof(wepn_struct, psi) == 540);
static_assert(offsetof(wepn_struct, phi) == 544);
static_assert(offsetof(wepn_struct, elev_rat) == 560);
static_assert(offsetof(wepn_struct, av) == 568);
static_assert(offsetof(wepn_struct, dist_point) == 576);
// 5 header bytes + 9556 of the record + 4324 of the body, the last being 4 for body_r and 3 x 4 x
// 20 x 18 = 4320 for the coordinates.
static_assert(WPN_FILE_BYTES == 13885);

// ---------------------------------------------------------------------------
// Field table, for the turn-round of big-endian files and for naming fields
// ---------------------------------------------------------------------------

#define WPN_FIELD(m)                                                                   \
  acf_field {                                                                          \
    #m, (int)offsetof(wepn_struct, m), (int)sizeof(wepn_struct::m),                    \
        (int)sizeof(std::remove_all_extents_t<decltype(wepn_struct::m)>),              \
        (int)std::is_floating_point_v<std::remove_all_extents_t<decltype(wepn_struct::m)>> \
  }

// Each row gives name, offset, total size, size of one element and whether it is floating point.
// Array bounds are stripped for the last two, so mis_fin_dihed reads 192, 32, 4, 1 and mis_afl
// reads 224, 160, 1, 0; a byte swap must go by the element size. A new member needs its row at the
// matching place, since the asserts above do not look at this table.
const acf_field wpn_fields[] = {
  WPN_FIELD(type),
  WPN_FIELD(is_locked),
  WPN_FIELD(is_firing),
  WPN_FIELD(Xwpn_att),
  WPN_FIELD(Ywpn_att),
  WPN_FIELD(Zwpn_att),
  WPN_FIELD(cgY),
  WPN_FIELD(cgZ),
  WPN_FIELD(las_range),
  WPN_FIELD(conv_range),
  WPN_FIELD(bul_rounds_per_sec),
  WPN_FIELD(bul_rounds),
  WPN_FIELD(bul_muzzle_speed),
  WPN_FIELD(bul_area),
  WPN_FIELD(added_mass),
  WPN_FIELD(weapon_mass),
  WPN_FIELD(warhead_mass),
  WPN_FIELD(warhead_type),
  WPN_FIELD(mis_drag_co),
  WPN_FIELD(mis_drag_chute_S),
  WPN_FIELD(mis_fin_z),
  WPN_FIELD(mis_fin_cr),
  WPN_FIELD(mis_fin_ct),
  WPN_FIELD(mis_fin_semilen),
  WPN_FIELD(mis_fin_sweep),
  WPN_FIELD(mis_fin_conrat),
  WPN_FIELD(mis_fin_steer),
  WPN_FIELD(mis_fin_dihed),
  WPN_FIELD(mis_afl),
  WPN_FIELD(mis_thrust),
  WPN_FIELD(mis_duration),
  WPN_FIELD(mis_cone_width),
  WPN_FIELD(mis_crat_per_deg_bore),
  WPN_FIELD(mis_crat_per_degpersec_bore),
  WPN_FIELD(mis_crat_per_degpersec),
  WPN_FIELD(s_frn),
  WPN_FIELD(s_sid),
  WPN_FIELD(s_top),
  WPN_FIELD(X_body_aero),
  WPN_FIELD(Y_body_aero),
  WPN_FIELD(Z_body_aero),
  WPN_FIELD(Jxx_unitmass),
  WPN_FIELD(Jyy_unitmass),
  WPN_FIELD(Jzz_unitmass),
  WPN_FIELD(target_index),
  WPN_FIELD(targ_lat),
  WPN_FIELD(targ_lon),
  WPN_FIELD(targ_h),
  WPN_FIELD(i),
  WPN_FIELD(j),
  WPN_FIELD(vx),
  WPN_FIELD(vy),
  WPN_FIELD(vz),
  WPN_FIELD(x),
  WPN_FIELD(y),
  WPN_FIELD(z),
  WPN_FIELD(Prad),
  WPN_FIELD(Qrad),
  WPN_FIELD(Rrad),
  WPN_FIELD(q),
  WPN_FIELD(the),
  WPN_FIELD(psi),
  WPN_FIELD(phi),
  WPN_FIELD(del_psi),
  WPN_FIELD(del_the),
  WPN_FIELD(rudd_rat),
  WPN_FIELD(elev_rat),
  WPN_FIELD(v),
  WPN_FIELD(av),
  WPN_FIELD(dist_targ),
  WPN_FIELD(dist_point),
  WPN_FIELD(time_point),
  WPN_FIELD(gun_del_psi),
  WPN_FIELD(gun_del_the),
  WPN_FIELD(xflt_overflow),
  WPN_FIELD(xint_overflow),
  WPN_FIELD(xchr_overflow),
};
#undef WPN_FIELD

// The header declares the table without a bound, so other source files cannot apply sizeof to it
// and need this count.
const int wpn_field_count = (int)(sizeof wpn_fields / sizeof wpn_fields[0]);

// Takes the last row whose offset is not above the one given, so a byte in the middle of a number
// or array resolves to the field around it. Offset 200 gives mis_fin_dihed, which fills bytes 192
// to 223. The pointer returned leads into the static table and must not be freed.
const acf_field* wpn_field_at(int offset)
{
  // The cast keeps the comparison signed. Past this line the offset lies in 0..9555, so row 0, at
  // offset 0, is always a valid answer to start from.
  if (offset < 0 || offset >= (int)sizeof(wepn_struct)) return nullptr;
  int lo = 0, hi = wpn_field_count - 1;       // the table is in offset order
  while (lo < hi) {
    // Rounding up is needed because lo = mid keeps mid in the range: with lo 3 and hi 4, rounding
    // down would give 3 again and the loop would never end.
    int mid = (lo + hi + 1) / 2;
    // Row lo never starts beyond the offset, and every row above hi does, so the answer stays
    // between them until they meet.
    if (wpn_fields[mid].offset <= offset) lo = mid;
    else hi = mid - 1;
  }
  // No check against the row's size is needed: the fields adjoin, so an offset below the next
  // row's start lies inside this one, and the last row runs to the end of the record.
  return &wpn_fields[lo];
}
