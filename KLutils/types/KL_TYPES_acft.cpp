// KL_TYPES_acft.cpp -- the aircraft description slots, the record's field
// table, and the compile-time check of its file layout.
#include "KL_TYPES.h"

#include <type_traits>

// Keeps the aircraft records in pln and gives other code two guards over their byte layout:
// compile-time offset checks, and a table that describes each field by name, offset, total size,
// element size and whether it is floating point. The checks, the table and acf_field_at all rest
// on the same order, rising offset. acf_field_at takes a byte position inside a record and
// binary-searches the table for the field that covers it. A field added to the record therefore
// needs both a check and a table row at its place in that order. Nothing here writes to a record
// or opens a file.
acft_struct pln[ACFT_SLOTS];

// ---------------------------------------------------------------------------
// File layout: the byte offset of every field, as aircraft files hold them.
// A member added, removed, resized or moved breaks the build here.
// ---------------------------------------------------------------------------

static_assert(offsetof(acft_struct, tailnum) == 0);
// The gap between two neighbouring offsets is the earlier field's size plus any padding, so sizes
// can be read off this list. Here it gives tailnum the 40 bytes from 0 to 39.
static_assert(offsetof(acft_struct, author) == 40);
// A change in size shows up first on the line after the field that changed. If author grew from
// 500 to 504 bytes, its own check would still pass, this one would fail with 544 against 540, and
// the checks below would fail as well. Start from the first error and look one field up.
static_assert(offsetof(acft_struct, descrip) == 540);
// Both 500-byte blocks end here, and from 1040 to 1256 the offsets climb by four with no gaps: 54
// fields in 216 bytes. Exchanging two of them leaves every other offset alone, so only the two
// lines that name them would fail.
static_assert(offsetof(acft_struct, size_x) == 1040);
static_assert(offsetof(acft_struct, size_z) == 1044);
// Offsets say nothing about type. Turning a four-byte integer into a four-byte float keeps this
// whole list passing while the stored bytes are read in a different way. What does change is the
// last column of the field's row in acf_fields, which is worked out from the declared type.
static_assert(offsetof(acft_struct, is_APL) == 1048);
static_assert(offsetof(acft_struct, ac_type) == 1052);
static_assert(offsetof(acft_struct, HUD_type) == 1056);
static_assert(offsetof(acft_struct, asi_kts) == 1060);
static_assert(offsetof(acft_struct, cockpit_type) == 1064);
static_assert(offsetof(acft_struct, has_SC_fd) == 1068);
static_assert(offsetof(acft_struct, has_stallwarn) == 1072);
static_assert(offsetof(acft_struct, has_litemap_tex) == 1076);
static_assert(offsetof(acft_struct, peX) == 1080);
static_assert(offsetof(acft_struct, peY) == 1084);
static_assert(offsetof(acft_struct, peZ) == 1088);
static_assert(offsetof(acft_struct, Vso) == 1092);
static_assert(offsetof(acft_struct, Vs) == 1096);
static_assert(offsetof(acft_struct, Vfe) == 1100);
static_assert(offsetof(acft_struct, Vno) == 1104);
static_assert(offsetof(acft_struct, Vne) == 1108);
static_assert(offsetof(acft_struct, Mmo) == 1112);
static_assert(offsetof(acft_struct, Gneg) == 1116);
static_assert(offsetof(acft_struct, Gpos) == 1120);
static_assert(offsetof(acft_struct, est_Vs) == 1124);
static_assert(offsetof(acft_struct, yawstringx) == 1128);
static_assert(offsetof(acft_struct, yawstringy) == 1132);
static_assert(offsetof(acft_struct, HUD_cntrx) == 1136);
static_assert(offsetof(acft_struct, HUD_cntry) == 1140);
static_assert(offsetof(acft_struct, HUD_delx) == 1144);
static_assert(offsetof(acft_struct, HUD_dely) == 1148);
// The groups that start with a has_ field are not all the same length. This one spans 20 bytes,
// 1152 to 1172, because lanlite_the follows the three positions, while the groups from
// has_lanlite2 to has_taillite take 16 each. Code that steps from one to the next with a fixed
// stride would go wrong at the first step.
static_assert(offsetof(acft_struct, has_lanlite1) == 1152);
static_assert(offsetof(acft_struct, lanlite1X) == 1156);
static_assert(offsetof(acft_struct, lanlite1Y) == 1160);
static_assert(offsetof(acft_struct, lanlite1Z) == 1164);
static_assert(offsetof(acft_struct, lanlite_the) == 1168);
static_assert(offsetof(acft_struct, has_lanlite2) == 1172);
static_assert(offsetof(acft_struct, lanlite2X) == 1176);
static_assert(offsetof(acft_struct, lanlite2Y) == 1180);
static_assert(offsetof(acft_struct, lanlite2Z) == 1184);
static_assert(offsetof(acft_struct, has_lanlite3) == 1188);
static_assert(offsetof(acft_struct, lanlite3X) == 1192);
static_assert(offsetof(acft_struct, lanlite3Y) == 1196);
static_assert(offsetof(acft_struct, lanlite3Z) == 1200);
static_assert(offsetof(acft_struct, has_fuserb1) == 1204);
static_assert(offsetof(acft_struct, fuserb1X) == 1208);
static_assert(offsetof(acft_struct, fuserb1Y) == 1212);
static_assert(offsetof(acft_struct, fuserb1Z) == 1216);
static_assert(offsetof(acft_struct, has_fuserb2) == 1220);
static_assert(offsetof(acft_struct, fuserb2X) == 1224);
static_assert(offsetof(acft_struct, fuserb2Y) == 1228);
static_assert(offsetof(acft_struct, fuserb2Z) == 1232);
static_assert(offsetof(acft_struct, has_taillite) == 1236);
static_assert(offsetof(acft_struct, tailliteX) == 1240);
static_assert(offsetof(acft_struct, tailliteY) == 1244);
static_assert(offsetof(acft_struct, tailliteZ) == 1248);
static_assert(offsetof(acft_struct, has_navlites) == 1252);
// Six blocks of 800 bytes start here and end at 6056, each with room for 200 four-byte values.
// They lie one whole block after another, not interleaved, so entry i of ins_type and entry i of
// ins_x are 1600 bytes apart for four-byte entries.
static_assert(offsetof(acft_struct, ins_type) == 1256);
static_assert(offsetof(acft_struct, ins_size) == 2056);
static_assert(offsetof(acft_struct, ins_x) == 2856);
static_assert(offsetof(acft_struct, ins_y) == 3656);
static_assert(offsetof(acft_struct, ins_delx) == 4456);
static_assert(offsetof(acft_struct, ins_dely) == 5256);
// Back to steps of four: 29 fields fill the 116 bytes from 6056 to en_type at 6172.
static_assert(offsetof(acft_struct, ff_hydraulic) == 6056);
static_assert(offsetof(acft_struct, ff_stickshaker) == 6060);
static_assert(offsetof(acft_struct, num_engines) == 6064);
static_assert(offsetof(acft_struct, auto_featherEQ) == 6068);
static_assert(offsetof(acft_struct, throtmax_FWD) == 6072);
static_assert(offsetof(acft_struct, throtmax_REV) == 6076);
static_assert(offsetof(acft_struct, RSC_idlespeed_eng) == 6080);
static_assert(offsetof(acft_struct, RSC_redline_eng) == 6084);
static_assert(offsetof(acft_struct, RSC_mingreen_eng) == 6088);
static_assert(offsetof(acft_struct, RSC_maxgreen_eng) == 6092);
static_assert(offsetof(acft_struct, pmax) == 6096);
static_assert(offsetof(acft_struct, tmax) == 6100);
static_assert(offsetof(acft_struct, burnerinc) == 6104);
static_assert(offsetof(acft_struct, critalt) == 6108);
static_assert(offsetof(acft_struct, mpmax) == 6112);
static_assert(offsetof(acft_struct, gear_rat) == 6116);
static_assert(offsetof(acft_struct, face_jet) == 6120);
static_assert(offsetof(acft_struct, face_rocket) == 6124);
static_assert(offsetof(acft_struct, spooltime_jet) == 6128);
static_assert(offsetof(acft_struct, max_mach_eff) == 6132);
static_assert(offsetof(acft_struct, fmax_sl) == 6136);
static_assert(offsetof(acft_struct, fmax_opt) == 6140);
static_assert(offsetof(acft_struct, fmax_vac) == 6144);
static_assert(offsetof(acft_struct, h_opt) == 6148);
static_assert(offsetof(acft_struct, tip_mach_des_50) == 6152);
static_assert(offsetof(acft_struct, tip_mach_des_100) == 6156);
static_assert(offsetof(acft_struct, rotor_mi_rat) == 6160);
static_assert(offsetof(acft_struct, tip_weight) == 6164);
static_assert(offsetof(acft_struct, tail_or_main_omegarat) == 6168);
// Fourteen blocks of 32 bytes run from here to ringarea, each with room for eight four-byte
// values. The arithmetic closes exactly: 6172 + 14 * 32 = 6620. Resizing one of these arrays on
// its own would shift everything behind it.
static_assert(offsetof(acft_struct, en_type) == 6172);
static_assert(offsetof(acft_struct, revthrust_eq) == 6204);
static_assert(offsetof(acft_struct, prop_type) == 6236);
static_assert(offsetof(acft_struct, prop_dir) == 6268);
static_assert(offsetof(acft_struct, num_blades) == 6300);
static_assert(offsetof(acft_struct, SFC) == 6332);
static_assert(offsetof(acft_struct, min_pitch) == 6364);
static_assert(offsetof(acft_struct, max_pitch) == 6396);
static_assert(offsetof(acft_struct, reversed_pitch) == 6428);
static_assert(offsetof(acft_struct, sidecant) == 6460);
static_assert(offsetof(acft_struct, vertcant) == 6492);
static_assert(offsetof(acft_struct, prop_mass) == 6524);
static_assert(offsetof(acft_struct, miprop_rpm) == 6556);
static_assert(offsetof(acft_struct, discarea) == 6588);
// ringarea and bladesweep take 320 bytes each, ten times the 32-byte blocks around them, which
// fits eight by ten four-byte values. After them the 32-byte step resumes at 7260 for three more
// fields.
static_assert(offsetof(acft_struct, ringarea) == 6620);
static_assert(offsetof(acft_struct, bladesweep) == 6940);
static_assert(offsetof(acft_struct, des_rpm_prp) == 7260);
static_assert(offsetof(acft_struct, des_kts_prp) == 7292);
static_assert(offsetof(acft_struct, des_kts_acf) == 7324);
// The 228-byte block first appears here: room for 57 four-byte values. The same size, or a
// multiple of it, returns through much of the record, so a change to that count would move nearly
// every offset below this line.
static_assert(offsetof(acft_struct, part_eq) == 7356);
// Four blocks of 2280 bytes, ten times 228, lead from here to els: 7584 + 4 * 2280 = 16704. That
// is ten four-byte values for each of the 57 entries.
static_assert(offsetof(acft_struct, Rafl0) == 7584);
static_assert(offsetof(acft_struct, Rafl1) == 9864);
static_assert(offsetof(acft_struct, Tafl0) == 12144);
static_assert(offsetof(acft_struct, Tafl1) == 14424);
// A long even run: 25 blocks of 228 bytes, 16704 + 25 * 228 = 22404. Because these blocks are
// equal in size, swapping two of them would upset just their own two checks, which is why each
// field is checked by name and not merely by the total.
static_assert(offsetof(acft_struct, els) == 16704);
static_assert(offsetof(acft_struct, Xarm) == 16932);
static_assert(offsetof(acft_struct, Yarm) == 17160);
static_assert(offsetof(acft_struct, Zarm) == 17388);
static_assert(offsetof(acft_struct, X_body_aero) == 17616);
static_assert(offsetof(acft_struct, Y_body_aero) == 17844);
static_assert(offsetof(acft_struct, Z_body_aero) == 18072);
static_assert(offsetof(acft_struct, Croot) == 18300);
static_assert(offsetof(acft_struct, Ctip) == 18528);
static_assert(offsetof(acft_struct, dihed1) == 18756);
static_assert(offsetof(acft_struct, sweep1) == 18984);
static_assert(offsetof(acft_struct, sweep2) == 19212);
static_assert(offsetof(acft_struct, sweepnow) == 19440);
static_assert(offsetof(acft_struct, varsweepEQ) == 19668);
static_assert(offsetof(acft_struct, semilen_SEG) == 19896);
static_assert(offsetof(acft_struct, semilen_JND) == 20124);
static_assert(offsetof(acft_struct, e) == 20352);
static_assert(offsetof(acft_struct, AR) == 20580);
static_assert(offsetof(acft_struct, al_D_al0) == 20808);
static_assert(offsetof(acft_struct, cl_D_cl0) == 21036);
static_assert(offsetof(acft_struct, cm_D_cm0) == 21264);
static_assert(offsetof(acft_struct, delta_fac) == 21492);
static_assert(offsetof(acft_struct, spec_wash) == 21720);
static_assert(offsetof(acft_struct, alpha_max) == 21948);
static_assert(offsetof(acft_struct, slat_effect) == 22176);
// The 2280-byte size returns for seven blocks, up to flapEQ at 38364.
static_assert(offsetof(acft_struct, s) == 22404);
static_assert(offsetof(acft_struct, mac) == 24684);
static_assert(offsetof(acft_struct, anginc) == 26964);
static_assert(offsetof(acft_struct, ail1) == 29244);
static_assert(offsetof(acft_struct, ail2) == 31524);
static_assert(offsetof(acft_struct, splr) == 33804);
static_assert(offsetof(acft_struct, flap) == 36084);
// flapEQ is a single four-byte step wedged between two 2280-byte blocks, and slatEQ and sbrkEQ sit
// in the same way after slat and sbrk. The blocks around them are therefore not evenly spaced:
// flap to slat is 2284 bytes, while drud to elev is 2280.
static_assert(offsetof(acft_struct, flapEQ) == 38364);
static_assert(offsetof(acft_struct, slat) == 38368);
static_assert(offsetof(acft_struct, slatEQ) == 40648);
static_assert(offsetof(acft_struct, sbrk) == 40652);
static_assert(offsetof(acft_struct, sbrkEQ) == 42932);
static_assert(offsetof(acft_struct, drud) == 42936);
static_assert(offsetof(acft_struct, elev) == 45216);
static_assert(offsetof(acft_struct, rudd) == 47496);
// The widest gap in the list: 129960 bytes, which is 57 * 2280, or 57 by 57 by 10 four-byte
// values. Its size grows with the square of the 57, so raising that count by one would add 115 *
// 40 = 4600 bytes here alone.
static_assert(offsetof(acft_struct, in_downwash) == 49776);
static_assert(offsetof(acft_struct, body_r) == 179736);
// body_X, body_Y and body_Z take 82080 bytes each, which is 57 * 360 four-byte values. Together
// with in_downwash they fill 376200 bytes, more than four fifths of the distance from the record's
// start to its last field, so they dominate the cost of copying or reading a record.
static_assert(offsetof(acft_struct, body_X) == 179964);
static_assert(offsetof(acft_struct, body_Y) == 262044);
static_assert(offsetof(acft_struct, body_Z) == 344124);
// Twenty blocks of 228 bytes follow, ending at fuse_cd: 426204 + 20 * 228 = 430764.
static_assert(offsetof(acft_struct, gear_type) == 426204);
static_assert(offsetof(acft_struct, gear_latE) == 426432);
static_assert(offsetof(acft_struct, gear_lonE) == 426660);
static_assert(offsetof(acft_struct, gear_axiE) == 426888);
static_assert(offsetof(acft_struct, gear_latR) == 427116);
static_assert(offsetof(acft_struct, gear_lonR) == 427344);
static_assert(offsetof(acft_struct, gear_axiR) == 427572);
static_assert(offsetof(acft_struct, gear_latN) == 427800);
static_assert(offsetof(acft_struct, gear_lonN) == 428028);
static_assert(offsetof(acft_struct, gear_axiN) == 428256);
static_assert(offsetof(acft_struct, gear_leglen) == 428484);
static_assert(offsetof(acft_struct, gear_tirrad) == 428712);
static_assert(offsetof(acft_struct, gearcon) == 428940);
static_assert(offsetof(acft_struct, geardmp) == 429168);
static_assert(offsetof(acft_struct, gearstatdef) == 429396);
static_assert(offsetof(acft_struct, gear_def) == 429624);
static_assert(offsetof(acft_struct, gear_deploy) == 429852);
static_assert(offsetof(acft_struct, gear_xnodef) == 430080);
static_assert(offsetof(acft_struct, gear_ynodef) == 430308);
static_assert(offsetof(acft_struct, gear_znodef) == 430536);
// Single four-byte steps again, 31 of them, up to flap_dn at 430888.
static_assert(offsetof(acft_struct, fuse_cd) == 430764);
static_assert(offsetof(acft_struct, ail1_crat) == 430768);
static_assert(offsetof(acft_struct, ail1_up) == 430772);
static_assert(offsetof(acft_struct, ail1_dn) == 430776);
// The order is that of the bytes, not of the subject. RSC_idlespeed_prp lies between ail1_dn and
// ail2_crat, far from RSC_idlespeed_eng at 6080. Grouping such fields by topic in the struct would
// change where each value is found in existing aircraft files.
static_assert(offsetof(acft_struct, RSC_idlespeed_prp) == 430780);
static_assert(offsetof(acft_struct, RSC_redline_prp) == 430784);
static_assert(offsetof(acft_struct, ail2_crat) == 430788);
static_assert(offsetof(acft_struct, ail2_up) == 430792);
static_assert(offsetof(acft_struct, ail2_dn) == 430796);
static_assert(offsetof(acft_struct, RSC_mingreen_prp) == 430800);
static_assert(offsetof(acft_struct, RSC_maxgreen_prp) == 430804);
static_assert(offsetof(acft_struct, elev_crat) == 430808);
static_assert(offsetof(acft_struct, elev_up) == 430812);
static_assert(offsetof(acft_struct, elev_dn) == 430816);
static_assert(offsetof(acft_struct, trq_max_eng) == 430820);
static_assert(offsetof(acft_struct, trq_max_prp) == 430824);
static_assert(offsetof(acft_struct, rudd_crat) == 430828);
static_assert(offsetof(acft_struct, rudd_lr) == 430832);
// d07 and the other d-numbered fields occupy four bytes each like their neighbours, so they hold
// the later fields in place. Deleting d07 would pull d08 from 430840 down to 430836, and the
// four-byte fields after it would slide with it.
static_assert(offsetof(acft_struct, d07) == 430836);
static_assert(offsetof(acft_struct, d08) == 430840);
static_assert(offsetof(acft_struct, splr_crat) == 430844);
static_assert(offsetof(acft_struct, splr_up) == 430848);
static_assert(offsetof(acft_struct, d09) == 430852);
static_assert(offsetof(acft_struct, d10) == 430856);
static_assert(offsetof(acft_struct, drud_crat) == 430860);
static_assert(offsetof(acft_struct, drud_ud) == 430864);
static_assert(offsetof(acft_struct, d11) == 430868);
static_assert(offsetof(acft_struct, d12) == 430872);
static_assert(offsetof(acft_struct, sbrk_crat) == 430876);
static_assert(offsetof(acft_struct, sbrk_up) == 430880);
static_assert(offsetof(acft_struct, flap_crat) == 430884);
// flap_dn spans 28 bytes, 430888 to 430916, room for seven four-byte values among fields that
// mostly step by four. An index past the seventh would land in d13 and then d14, not in unused
// space.
static_assert(offsetof(acft_struct, flap_dn) == 430888);
static_assert(offsetof(acft_struct, d13) == 430916);
static_assert(offsetof(acft_struct, d14) == 430920);
static_assert(offsetof(acft_struct, hstb_trim_up) == 430924);
static_assert(offsetof(acft_struct, hstb_trim_dn) == 430928);
static_assert(offsetof(acft_struct, d15) == 430932);
static_assert(offsetof(acft_struct, hstabtype) == 430936);
static_assert(offsetof(acft_struct, vstabtype) == 430940);
static_assert(offsetof(acft_struct, flap_type) == 430944);
static_assert(offsetof(acft_struct, con_smooth) == 430948);
static_assert(offsetof(acft_struct, flap_cl) == 430952);
static_assert(offsetof(acft_struct, flap_cd) == 430956);
static_assert(offsetof(acft_struct, flap_cm) == 430960);
static_assert(offsetof(acft_struct, flap_detents) == 430964);
static_assert(offsetof(acft_struct, flap_deftime) == 430968);
static_assert(offsetof(acft_struct, slat_inc) == 430972);
static_assert(offsetof(acft_struct, blown_flap_add_speed) == 430976);
static_assert(offsetof(acft_struct, blown_flap_throt_red) == 430980);
static_assert(offsetof(acft_struct, blown_flap_min_engag) == 430984);
static_assert(offsetof(acft_struct, gear_retract) == 430988);
static_assert(offsetof(acft_struct, is_taildragger) == 430992);
static_assert(offsetof(acft_struct, gear_is_skid) == 430996);
// Renaming a field leaves every offset as it is, but the name is also turned into text for the
// first column of acf_fields. Code that looks rows up by that text would stop finding the old
// name, so a rename is not purely cosmetic.
static_assert(offsetof(acft_struct, OLD_OVERALL_RETRACT_TIME) == 431000);
static_assert(offsetof(acft_struct, nw_steerdeg1) == 431004);
static_assert(offsetof(acft_struct, nw_steerdeg2) == 431008);
static_assert(offsetof(acft_struct, nw_cutoff_speed) == 431012);
static_assert(offsetof(acft_struct, water_rud_longarm) == 431016);
static_assert(offsetof(acft_struct, water_rud_area) == 431020);
static_assert(offsetof(acft_struct, water_rud_maxdef) == 431024);
static_assert(offsetof(acft_struct, h_eqlbm) == 431028);
static_assert(offsetof(acft_struct, the_eqlbm) == 431032);
// Seven blocks describe ten entries with differing amounts each: 40 bytes here, then 120, then
// 480, then four more of 40. In four-byte values that is 1, 3, 12, 1, 1, 1 and 1 per entry, and
// the sum of 800 bytes leads exactly to cgY at 431836.
static_assert(offsetof(acft_struct, gear_door_typ) == 431036);
static_assert(offsetof(acft_struct, gear_door_loc) == 431076);
static_assert(offsetof(acft_struct, gear_door_geo) == 431196);
static_assert(offsetof(acft_struct, gear_door_axi_rot) == 431676);
static_assert(offsetof(acft_struct, gear_door_ext_ang) == 431716);
static_assert(offsetof(acft_struct, gear_door_ret_ang) == 431756);
static_assert(offsetof(acft_struct, gear_door_ang_now) == 431796);
// The longest unbroken run of four-byte steps starts here: 73 fields, 431836 + 73 * 4 = 432128,
// where element_len begins.
static_assert(offsetof(acft_struct, cgY) == 431836);
static_assert(offsetof(acft_struct, cgZ) == 431840);
static_assert(offsetof(acft_struct, Jxx_unitmass) == 431844);
static_assert(offsetof(acft_struct, Jyy_unitmass) == 431848);
static_assert(offsetof(acft_struct, Jzz_unitmass) == 431852);
static_assert(offsetof(acft_struct, m_empty) == 431856);
static_assert(offsetof(acft_struct, m_displaced) == 431860);
static_assert(offsetof(acft_struct, m_max) == 431864);
static_assert(offsetof(acft_struct, m_fuel_tot) == 431868);
static_assert(offsetof(acft_struct, m_jettison) == 431872);
static_assert(offsetof(acft_struct, m_displaced_y) == 431876);
static_assert(offsetof(acft_struct, jato_theta) == 431880);
static_assert(offsetof(acft_struct, jato_thrust) == 431884);
static_assert(offsetof(acft_struct, jato_dur) == 431888);
static_assert(offsetof(acft_struct, jato_sfc) == 431892);
static_assert(offsetof(acft_struct, jato_Y) == 431896);
static_assert(offsetof(acft_struct, jato_Z) == 431900);
static_assert(offsetof(acft_struct, brake_area) == 431904);
static_assert(offsetof(acft_struct, brake_Y) == 431908);
static_assert(offsetof(acft_struct, brake_Z) == 431912);
static_assert(offsetof(acft_struct, chute_area) == 431916);
static_assert(offsetof(acft_struct, chute_Y) == 431920);
static_assert(offsetof(acft_struct, chute_Z) == 431924);
static_assert(offsetof(acft_struct, ail1pitch) == 431928);
static_assert(offsetof(acft_struct, ail1flaps) == 431932);
static_assert(offsetof(acft_struct, ail2pitch) == 431936);
static_assert(offsetof(acft_struct, ail2flaps) == 431940);
static_assert(offsetof(acft_struct, stabroll) == 431944);
static_assert(offsetof(acft_struct, stabhdng) == 431948);
static_assert(offsetof(acft_struct, ail2vmax) == 431952);
static_assert(offsetof(acft_struct, tvec_ptch) == 431956);
static_assert(offsetof(acft_struct, tvec_roll) == 431960);
static_assert(offsetof(acft_struct, tvec_hdng) == 431964);
static_assert(offsetof(acft_struct, diff_thro_with_hdng) == 431968);
static_assert(offsetof(acft_struct, arrestingEQ) == 431972);
static_assert(offsetof(acft_struct, antiiceEQ) == 431976);
static_assert(offsetof(acft_struct, warn1EQ) == 431980);
static_assert(offsetof(acft_struct, gearhornEQ) == 431984);
static_assert(offsetof(acft_struct, autosbrkEQ) == 431988);
static_assert(offsetof(acft_struct, autofbrkEQ) == 431992);
static_assert(offsetof(acft_struct, autosweepEQ) == 431996);
static_assert(offsetof(acft_struct, autoslatEQ) == 432000);
static_assert(offsetof(acft_struct, vectEQ) == 432004);
static_assert(offsetof(acft_struct, vectarmZ) == 432008);
static_assert(offsetof(acft_struct, cyclic_elev) == 432012);
static_assert(offsetof(acft_struct, cyclic_ailn) == 432016);
static_assert(offsetof(acft_struct, delta3) == 432020);
static_assert(offsetof(acft_struct, puffL) == 432024);
static_assert(offsetof(acft_struct, puffM) == 432028);
static_assert(offsetof(acft_struct, puffN) == 432032);
static_assert(offsetof(acft_struct, tail_with_coll) == 432036);
static_assert(offsetof(acft_struct, diff_coll_with_roll) == 432040);
static_assert(offsetof(acft_struct, diff_coll_with_hdng) == 432044);
static_assert(offsetof(acft_struct, diff_cycl_with_hdng_lon) == 432048);
static_assert(offsetof(acft_struct, auto_rpm_with_tvec) == 432052);
static_assert(offsetof(acft_struct, rotor_trim_max_fwd) == 432056);
static_assert(offsetof(acft_struct, rotor_trim_max_aft) == 432060);
static_assert(offsetof(acft_struct, AShiV) == 432064);
static_assert(offsetof(acft_struct, ASloV) == 432068);
static_assert(offsetof(acft_struct, ASmaxp_lo) == 432072);
static_assert(offsetof(acft_struct, ASp_lo_rate) == 432076);
static_assert(offsetof(acft_struct, ASmaxp_hi) == 432080);
static_assert(offsetof(acft_struct, ASp_hi_pos) == 432084);
static_assert(offsetof(acft_struct, ASmaxh_lo) == 432088);
static_assert(offsetof(acft_struct, ASh_lo_rate) == 432092);
static_assert(offsetof(acft_struct, ASmaxh_hi) == 432096);
static_assert(offsetof(acft_struct, ASh_hi_pos) == 432100);
static_assert(offsetof(acft_struct, ASmaxr_lo) == 432104);
static_assert(offsetof(acft_struct, ASr_lo_rate) == 432108);
static_assert(offsetof(acft_struct, ASmaxr_hi) == 432112);
// ASr_hi_rate stands directly after ASr_hi_pos's place in the pattern, but ASp_hi_rate and
// ASh_hi_rate are more than a thousand bytes further on, at 433212 and 433216. The three cannot be
// reached from one base with a fixed stride, so use the member names.
static_assert(offsetof(acft_struct, ASr_hi_rate) == 432116);
static_assert(offsetof(acft_struct, has_clutch) == 432120);
static_assert(offsetof(acft_struct, has_idlespeed) == 432124);
// One 228-byte block, with room for 57 four-byte values, interrupts the four-byte fields before
// gear_door_size at 432356.
static_assert(offsetof(acft_struct, element_len) == 432128);
static_assert(offsetof(acft_struct, gear_door_size) == 432356);
static_assert(offsetof(acft_struct, stab_delinc_to_Vne) == 432360);
static_assert(offsetof(acft_struct, Vmca) == 432364);
static_assert(offsetof(acft_struct, Vyse) == 432368);
static_assert(offsetof(acft_struct, flap_arm) == 432372);
// tank_xyz12 has 24 bytes, room for two sets of three four-byte values. The 12-byte tank_xyz3 is
// not its continuation: it starts at 433228, and a third set indexed from here would read cgZ_fwd,
// cgZ_aft and the start of gear_cyc_time.
static_assert(offsetof(acft_struct, tank_xyz12) == 432376);
static_assert(offsetof(acft_struct, cgZ_fwd) == 432400);
static_assert(offsetof(acft_struct, cgZ_aft) == 432404);
// Twenty bytes, room for five four-byte values, before refuel_X at 432428.
static_assert(offsetof(acft_struct, gear_cyc_time) == 432408);
static_assert(offsetof(acft_struct, refuel_X) == 432428);
static_assert(offsetof(acft_struct, refuel_Y) == 432432);
static_assert(offsetof(acft_struct, refuel_Z) == 432436);
// gear_steers spans 57 bytes, not 228: one byte for each of 57 entries. Widening its element to
// four bytes would add 171 bytes and push hybrid_gear and all that follows out of place.
static_assert(offsetof(acft_struct, gear_steers) == 432440);
// 432497 is odd, so this field must have an alignment of one byte. A type that needs even or
// four-byte alignment could not start here without padding in front of it.
static_assert(offsetof(acft_struct, hybrid_gear) == 432497);
// The two bytes from here to 432500 bring the next field to a multiple of four: 57 + 1 + 2 = 60
// bytes since gear_steers began. If gear_steers grew by one byte, the odd bytes would add up to 61
// and a four-byte aligned vardihedEQ would have to move to 432504.
static_assert(offsetof(acft_struct, chr_overflow) == 432498);
// Three blocks of 228 bytes, ending at jett_xyz: 432500 + 3 * 228 = 433184.
static_assert(offsetof(acft_struct, vardihedEQ) == 432500);
static_assert(offsetof(acft_struct, dihed2) == 432728);
static_assert(offsetof(acft_struct, dihednow) == 432956);
static_assert(offsetof(acft_struct, jett_xyz) == 433184);
static_assert(offsetof(acft_struct, puffX) == 433196);
static_assert(offsetof(acft_struct, puffY) == 433200);
static_assert(offsetof(acft_struct, puffZ) == 433204);
static_assert(offsetof(acft_struct, Vle) == 433208);
static_assert(offsetof(acft_struct, ASp_hi_rate) == 433212);
static_assert(offsetof(acft_struct, ASh_hi_rate) == 433216);
static_assert(offsetof(acft_struct, spooltime_prop) == 433220);
static_assert(offsetof(acft_struct, elevflaps) == 433224);
// tank_xyz3 and tank_rat take 12 bytes each, room for three four-byte values apiece, inside a run
// that otherwise steps by four.
static_assert(offsetof(acft_struct, tank_xyz3) == 433228);
static_assert(offsetof(acft_struct, tank_rat) == 433240);
static_assert(offsetof(acft_struct, stall_warn_alpha) == 433252);
static_assert(offsetof(acft_struct, mass_shift) == 433256);
static_assert(offsetof(acft_struct, mass_shift_dx) == 433260);
static_assert(offsetof(acft_struct, mass_shift_dz) == 433264);
static_assert(offsetof(acft_struct, feathered_pitch) == 433268);
static_assert(offsetof(acft_struct, ASmaxg_hi) == 433272);
static_assert(offsetof(acft_struct, ASg_hi_pos) == 433276);
static_assert(offsetof(acft_struct, ASg_hi_rate) == 433280);
static_assert(offsetof(acft_struct, wing_tilt_ptch) == 433284);
static_assert(offsetof(acft_struct, wing_tilt_roll) == 433288);
static_assert(offsetof(acft_struct, max_press_diff) == 433292);
static_assert(offsetof(acft_struct, diff_coll_with_ptch) == 433296);
static_assert(offsetof(acft_struct, flap_roll) == 433300);
static_assert(offsetof(acft_struct, flap_ptch) == 433304);
static_assert(offsetof(acft_struct, lift_fan_rat) == 433308);
static_assert(offsetof(acft_struct, diff_cycl_with_hdng_lat) == 433312);
static_assert(offsetof(acft_struct, phase_tvect_out_at_90) == 433316);
static_assert(offsetof(acft_struct, roll_co) == 433320);
static_assert(offsetof(acft_struct, brake_co) == 433324);
static_assert(offsetof(acft_struct, drive_by_wire) == 433328);
static_assert(offsetof(acft_struct, is_glossy) == 433332);
static_assert(offsetof(acft_struct, num_tanks) == 433336);
static_assert(offsetof(acft_struct, has_refuel) == 433340);
static_assert(offsetof(acft_struct, draw_geo_frnt_views) == 433344);
static_assert(offsetof(acft_struct, draw_geo_side_views) == 433348);
static_assert(offsetof(acft_struct, jett_is_slung) == 433352);
// eng_mass is a 228-byte block in the middle of four-byte fields, with room for 57 values, not the
// eight of the 32-byte blocks that start at en_type. An index range taken from those blocks covers
// just its first 32 bytes.
static_assert(offsetof(acft_struct, eng_mass) == 433356);
static_assert(offsetof(acft_struct, phase_tvect_out_at_00) == 433584);
static_assert(offsetof(acft_struct, auto_trimEQ) == 433588);
static_assert(offsetof(acft_struct, has_DC_fd) == 433592);
static_assert(offsetof(acft_struct, flaps_with_gearEQ) == 433596);
static_assert(offsetof(acft_struct, rev_on_touchdown) == 433600);
static_assert(offsetof(acft_struct, flaps_with_vecEQ) == 433604);
static_assert(offsetof(acft_struct, blow_all_controls) == 433608);
static_assert(offsetof(acft_struct, warn2EQ) == 433612);
static_assert(offsetof(acft_struct, num_thrustpoints) == 433616);
static_assert(offsetof(acft_struct, props_linked) == 433620);
// int_overflow covers 60 bytes, 15 four-byte values. A new four-byte field could take over its
// first four bytes without moving old_struct_last_data, provided int_overflow shrinks by the same
// amount. This check would then read 433628, and the new field would need its own check and its
// own table row just ahead of it.
static_assert(offsetof(acft_struct, int_overflow) == 433624);
static_assert(offsetof(acft_struct, old_struct_last_data) == 433684);
// The 12000 bytes here match 24 entries of 500 bytes, and the three blocks after them are 96 bytes
// each, or 24 four-byte values. The 24 therefore seems to be one count shared by four arrays, to
// be changed in all of them or in none.
static_assert(offsetof(acft_struct, wpn_name) == 433688);
static_assert(offsetof(acft_struct, Xwpn_att) == 445688);
static_assert(offsetof(acft_struct, Ywpn_att) == 445784);
static_assert(offsetof(acft_struct, Zwpn_att) == 445880);
// Five blocks of 200 bytes, each with room for 50 four-byte values, run to has_nav at 446976. The
// blocks cus_rnd_mirror and cus_rnd_label have the same size but lie apart, from 447176, so this
// set is not one continuous range.
static_assert(offsetof(acft_struct, cus_rnd_use) == 445976);
static_assert(offsetof(acft_struct, cus_rnd_lo_val) == 446176);
static_assert(offsetof(acft_struct, cus_rnd_hi_val) == 446376);
static_assert(offsetof(acft_struct, cus_rnd_lo_ang) == 446576);
static_assert(offsetof(acft_struct, cus_rnd_hi_ang) == 446776);
// has_nav takes 24 bytes, whereas has_radar and has_beta after it take four each, so the three do
// not have the same shape despite their names.
static_assert(offsetof(acft_struct, has_nav) == 446976);
static_assert(offsetof(acft_struct, has_radar) == 447000);
static_assert(offsetof(acft_struct, has_beta) == 447004);
// dummy_int fills 168 bytes, 42 four-byte values, and so fixes cus_rnd_mirror at 447176. Bytes
// taken from it for a new field must be balanced by an equal cut in its length.
static_assert(offsetof(acft_struct, dummy_int) == 447008);
// Seven more blocks of 200 bytes: 447176 + 7 * 200 = 448576, the start of inc_ail.
static_assert(offsetof(acft_struct, cus_rnd_mirror) == 447176);
static_assert(offsetof(acft_struct, cus_rnd_label) == 447376);
static_assert(offsetof(acft_struct, cus_dig_use) == 447576);
static_assert(offsetof(acft_struct, cus_dig_offset) == 447776);
static_assert(offsetof(acft_struct, cus_dig_scale) == 447976);
static_assert(offsetof(acft_struct, cus_dig_dig) == 448176);
static_assert(offsetof(acft_struct, cus_dig_dec) == 448376);
// Two last blocks of 2280 bytes carry the record to 453136, and seven four-byte fields then lead
// to xint_overflow at 453164.
static_assert(offsetof(acft_struct, inc_ail) == 448576);
static_assert(offsetof(acft_struct, inc_vec) == 450856);
static_assert(offsetof(acft_struct, tow_hook_Y) == 453136);
static_assert(offsetof(acft_struct, tow_hook_Z) == 453140);
static_assert(offsetof(acft_struct, win_hook_Y) == 453144);
static_assert(offsetof(acft_struct, win_hook_Z) == 453148);
static_assert(offsetof(acft_struct, nosewheel_k) == 453152);
static_assert(offsetof(acft_struct, vectarmY) == 453156);
static_assert(offsetof(acft_struct, hide_prop_at_90_vect) == 453160);
// xint_overflow spans 816 bytes, room for 204 four-byte values, ahead of the final field.
static_assert(offsetof(acft_struct, xint_overflow) == 453164);
// No later offset shows how long the last field is. Its length comes from its declaration, through
// sizeof in its table row, and acf_field_at takes the end of the record from sizeof(acft_struct).
static_assert(offsetof(acft_struct, xchr_overflow) == 453980);

// ---------------------------------------------------------------------------
// Field table
// ---------------------------------------------------------------------------

#define ACF_FIELD(m)                                                                   \
  acf_field {                                                                          \
    #m, (int)offsetof(acft_struct, m), (int)sizeof(acft_struct::m),                    \
        (int)sizeof(std::remove_all_extents_t<decltype(acft_struct::m)>),              \
        (int)std::is_floating_point_v<std::remove_all_extents_t<decltype(acft_struct::m)>> \
  }

// Each row is built from the member name alone, so the name, offset and sizes cannot disagree with
// the struct. For an array the third column is the whole size and the fourth the size of one
// innermost element, so dividing them gives the element count across all dimensions: in_downwash
// has 129960 bytes in total. The order of the rows is not derived, though. It must rise by offset,
// because acf_field_at searches by halving, and a row out of place could make it return the wrong
// field without any build error.
const acf_field acf_fields[] = {
  ACF_FIELD(tailnum),
  ACF_FIELD(author),
  ACF_FIELD(descrip),
  ACF_FIELD(size_x),
  ACF_FIELD(size_z),
  ACF_FIELD(is_APL),
  ACF_FIELD(ac_type),
  ACF_FIELD(HUD_type),
  ACF_FIELD(asi_kts),
  ACF_FIELD(cockpit_type),
  ACF_FIELD(has_SC_fd),
  ACF_FIELD(has_stallwarn),
  ACF_FIELD(has_litemap_tex),
  ACF_FIELD(peX),
  ACF_FIELD(peY),
  ACF_FIELD(peZ),
  ACF_FIELD(Vso),
  ACF_FIELD(Vs),
  ACF_FIELD(Vfe),
  ACF_FIELD(Vno),
  ACF_FIELD(Vne),
  ACF_FIELD(Mmo),
  ACF_FIELD(Gneg),
  ACF_FIELD(Gpos),
  ACF_FIELD(est_Vs),
  ACF_FIELD(yawstringx),
  ACF_FIELD(yawstringy),
  ACF_FIELD(HUD_cntrx),
  ACF_FIELD(HUD_cntry),
  ACF_FIELD(HUD_delx),
  ACF_FIELD(HUD_dely),
  ACF_FIELD(has_lanlite1),
  ACF_FIELD(lanlite1X),
  ACF_FIELD(lanlite1Y),
  ACF_FIELD(lanlite1Z),
  ACF_FIELD(lanlite_the),
  ACF_FIELD(has_lanlite2),
  ACF_FIELD(lanlite2X),
  ACF_FIELD(lanlite2Y),
  ACF_FIELD(lanlite2Z),
  ACF_FIELD(has_lanlite3),
  ACF_FIELD(lanlite3X),
  ACF_FIELD(lanlite3Y),
  ACF_FIELD(lanlite3Z),
  ACF_FIELD(has_fuserb1),
  ACF_FIELD(fuserb1X),
  ACF_FIELD(fuserb1Y),
  ACF_FIELD(fuserb1Z),
  ACF_FIELD(has_fuserb2),
  ACF_FIELD(fuserb2X),
  ACF_FIELD(fuserb2Y),
  ACF_FIELD(fuserb2Z),
  ACF_FIELD(has_taillite),
  ACF_FIELD(tailliteX),
  ACF_FIELD(tailliteY),
  ACF_FIELD(tailliteZ),
  ACF_FIELD(has_navlites),
  ACF_FIELD(ins_type),
  ACF_FIELD(ins_size),
  ACF_FIELD(ins_x),
  ACF_FIELD(ins_y),
  ACF_FIELD(ins_delx),
  ACF_FIELD(ins_dely),
  ACF_FIELD(ff_hydraulic),
  ACF_FIELD(ff_stickshaker),
  ACF_FIELD(num_engines),
  ACF_FIELD(auto_featherEQ),
  ACF_FIELD(throtmax_FWD),
  ACF_FIELD(throtmax_REV),
  ACF_FIELD(RSC_idlespeed_eng),
  ACF_FIELD(RSC_redline_eng),
  ACF_FIELD(RSC_mingreen_eng),
  ACF_FIELD(RSC_maxgreen_eng),
  ACF_FIELD(pmax),
  ACF_FIELD(tmax),
  ACF_FIELD(burnerinc),
  ACF_FIELD(critalt),
  ACF_FIELD(mpmax),
  ACF_FIELD(gear_rat),
  ACF_FIELD(face_jet),
  ACF_FIELD(face_rocket),
  ACF_FIELD(spooltime_jet),
  ACF_FIELD(max_mach_eff),
  ACF_FIELD(fmax_sl),
  ACF_FIELD(fmax_opt),
  ACF_FIELD(fmax_vac),
  ACF_FIELD(h_opt),
  ACF_FIELD(tip_mach_des_50),
  ACF_FIELD(tip_mach_des_100),
  ACF_FIELD(rotor_mi_rat),
  ACF_FIELD(tip_weight),
  ACF_FIELD(tail_or_main_omegarat),
  ACF_FIELD(en_type),
  ACF_FIELD(revthrust_eq),
  ACF_FIELD(prop_type),
  ACF_FIELD(prop_dir),
  ACF_FIELD(num_blades),
  ACF_FIELD(SFC),
  ACF_FIELD(min_pitch),
  ACF_FIELD(max_pitch),
  ACF_FIELD(reversed_pitch),
  ACF_FIELD(sidecant),
  ACF_FIELD(vertcant),
  ACF_FIELD(prop_mass),
  ACF_FIELD(miprop_rpm),
  ACF_FIELD(discarea),
  ACF_FIELD(ringarea),
  ACF_FIELD(bladesweep),
  ACF_FIELD(des_rpm_prp),
  ACF_FIELD(des_kts_prp),
  ACF_FIELD(des_kts_acf),
  ACF_FIELD(part_eq),
  ACF_FIELD(Rafl0),
  ACF_FIELD(Rafl1),
  ACF_FIELD(Tafl0),
  ACF_FIELD(Tafl1),
  ACF_FIELD(els),
  ACF_FIELD(Xarm),
  ACF_FIELD(Yarm),
  ACF_FIELD(Zarm),
  ACF_FIELD(X_body_aero),
  ACF_FIELD(Y_body_aero),
  ACF_FIELD(Z_body_aero),
  ACF_FIELD(Croot),
  ACF_FIELD(Ctip),
  ACF_FIELD(dihed1),
  ACF_FIELD(sweep1),
  ACF_FIELD(sweep2),
  ACF_FIELD(sweepnow),
  ACF_FIELD(varsweepEQ),
  ACF_FIELD(semilen_SEG),
  ACF_FIELD(semilen_JND),
  ACF_FIELD(e),
  ACF_FIELD(AR),
  ACF_FIELD(al_D_al0),
  ACF_FIELD(cl_D_cl0),
  ACF_FIELD(cm_D_cm0),
  ACF_FIELD(delta_fac),
  ACF_FIELD(spec_wash),
  ACF_FIELD(alpha_max),
  ACF_FIELD(slat_effect),
  ACF_FIELD(s),
  ACF_FIELD(mac),
  ACF_FIELD(anginc),
  ACF_FIELD(ail1),
  ACF_FIELD(ail2),
  ACF_FIELD(splr),
  ACF_FIELD(flap),
  ACF_FIELD(flapEQ),
  ACF_FIELD(slat),
  ACF_FIELD(slatEQ),
  ACF_FIELD(sbrk),
  ACF_FIELD(sbrkEQ),
  ACF_FIELD(drud),
  ACF_FIELD(elev),
  ACF_FIELD(rudd),
  ACF_FIELD(in_downwash),
  ACF_FIELD(body_r),
  ACF_FIELD(body_X),
  ACF_FIELD(body_Y),
  ACF_FIELD(body_Z),
  ACF_FIELD(gear_type),
  ACF_FIELD(gear_latE),
  ACF_FIELD(gear_lonE),
  ACF_FIELD(gear_axiE),
  ACF_FIELD(gear_latR),
  ACF_FIELD(gear_lonR),
  ACF_FIELD(gear_axiR),
  ACF_FIELD(gear_latN),
  ACF_FIELD(gear_lonN),
  ACF_FIELD(gear_axiN),
  ACF_FIELD(gear_leglen),
  ACF_FIELD(gear_tirrad),
  ACF_FIELD(gearcon),
  ACF_FIELD(geardmp),
  ACF_FIELD(gearstatdef),
  ACF_FIELD(gear_def),
  ACF_FIELD(gear_deploy),
  ACF_FIELD(gear_xnodef),
  ACF_FIELD(gear_ynodef),
  ACF_FIELD(gear_znodef),
  ACF_FIELD(fuse_cd),
  ACF_FIELD(ail1_crat),
  ACF_FIELD(ail1_up),
  ACF_FIELD(ail1_dn),
  ACF_FIELD(RSC_idlespeed_prp),
  ACF_FIELD(RSC_redline_prp),
  ACF_FIELD(ail2_crat),
  ACF_FIELD(ail2_up),
  ACF_FIELD(ail2_dn),
  ACF_FIELD(RSC_mingreen_prp),
  ACF_FIELD(RSC_maxgreen_prp),
  ACF_FIELD(elev_crat),
  ACF_FIELD(elev_up),
  ACF_FIELD(elev_dn),
  ACF_FIELD(trq_max_eng),
  ACF_FIELD(trq_max_prp),
  ACF_FIELD(rudd_crat),
  ACF_FIELD(rudd_lr),
  ACF_FIELD(d07),
  ACF_FIELD(d08),
  ACF_FIELD(splr_crat),
  ACF_FIELD(splr_up),
  ACF_FIELD(d09),
  ACF_FIELD(d10),
  ACF_FIELD(drud_crat),
  ACF_FIELD(drud_ud),
  ACF_FIELD(d11),
  ACF_FIELD(d12),
  ACF_FIELD(sbrk_crat),
  ACF_FIELD(sbrk_up),
  ACF_FIELD(flap_crat),
  ACF_FIELD(flap_dn),
  ACF_FIELD(d13),
  ACF_FIELD(d14),
  ACF_FIELD(hstb_trim_up),
  ACF_FIELD(hstb_trim_dn),
  ACF_FIELD(d15),
  ACF_FIELD(hstabtype),
  ACF_FIELD(vstabtype),
  ACF_FIELD(flap_type),
  ACF_FIELD(con_smooth),
  ACF_FIELD(flap_cl),
  ACF_FIELD(flap_cd),
  ACF_FIELD(flap_cm),
  ACF_FIELD(flap_detents),
  ACF_FIELD(flap_deftime),
  ACF_FIELD(slat_inc),
  ACF_FIELD(blown_flap_add_speed),
  ACF_FIELD(blown_flap_throt_red),
  ACF_FIELD(blown_flap_min_engag),
  ACF_FIELD(gear_retract),
  ACF_FIELD(is_taildragger),
  ACF_FIELD(gear_is_skid),
  ACF_FIELD(OLD_OVERALL_RETRACT_TIME),
  ACF_FIELD(nw_steerdeg1),
  ACF_FIELD(nw_steerdeg2),
  ACF_FIELD(nw_cutoff_speed),
  ACF_FIELD(water_rud_longarm),
  ACF_FIELD(water_rud_area),
  ACF_FIELD(water_rud_maxdef),
  ACF_FIELD(h_eqlbm),
  ACF_FIELD(the_eqlbm),
  ACF_FIELD(gear_door_typ),
  ACF_FIELD(gear_door_loc),
  ACF_FIELD(gear_door_geo),
  ACF_FIELD(gear_door_axi_rot),
  ACF_FIELD(gear_door_ext_ang),
  ACF_FIELD(gear_door_ret_ang),
  ACF_FIELD(gear_door_ang_now),
  ACF_FIELD(cgY),
  ACF_FIELD(cgZ),
  ACF_FIELD(Jxx_unitmass),
  ACF_FIELD(Jyy_unitmass),
  ACF_FIELD(Jzz_unitmass),
  ACF_FIELD(m_empty),
  ACF_FIELD(m_displaced),
  ACF_FIELD(m_max),
  ACF_FIELD(m_fuel_tot),
  ACF_FIELD(m_jettison),
  ACF_FIELD(m_displaced_y),
  ACF_FIELD(jato_theta),
  ACF_FIELD(jato_thrust),
  ACF_FIELD(jato_dur),
  ACF_FIELD(jato_sfc),
  ACF_FIELD(jato_Y),
  ACF_FIELD(jato_Z),
  ACF_FIELD(brake_area),
  ACF_FIELD(brake_Y),
  ACF_FIELD(brake_Z),
  ACF_FIELD(chute_area),
  ACF_FIELD(chute_Y),
  ACF_FIELD(chute_Z),
  ACF_FIELD(ail1pitch),
  ACF_FIELD(ail1flaps),
  ACF_FIELD(ail2pitch),
  ACF_FIELD(ail2flaps),
  ACF_FIELD(stabroll),
  ACF_FIELD(stabhdng),
  ACF_FIELD(ail2vmax),
  ACF_FIELD(tvec_ptch),
  ACF_FIELD(tvec_roll),
  ACF_FIELD(tvec_hdng),
  ACF_FIELD(diff_thro_with_hdng),
  ACF_FIELD(arrestingEQ),
  ACF_FIELD(antiiceEQ),
  ACF_FIELD(warn1EQ),
  ACF_FIELD(gearhornEQ),
  ACF_FIELD(autosbrkEQ),
  ACF_FIELD(autofbrkEQ),
  ACF_FIELD(autosweepEQ),
  ACF_FIELD(autoslatEQ),
  ACF_FIELD(vectEQ),
  ACF_FIELD(vectarmZ),
  ACF_FIELD(cyclic_elev),
  ACF_FIELD(cyclic_ailn),
  ACF_FIELD(delta3),
  ACF_FIELD(puffL),
  ACF_FIELD(puffM),
  ACF_FIELD(puffN),
  ACF_FIELD(tail_with_coll),
  ACF_FIELD(diff_coll_with_roll),
  ACF_FIELD(diff_coll_with_hdng),
  ACF_FIELD(diff_cycl_with_hdng_lon),
  ACF_FIELD(auto_rpm_with_tvec),
  ACF_FIELD(rotor_trim_max_fwd),
  ACF_FIELD(rotor_trim_max_aft),
  ACF_FIELD(AShiV),
  ACF_FIELD(ASloV),
  ACF_FIELD(ASmaxp_lo),
  ACF_FIELD(ASp_lo_rate),
  ACF_FIELD(ASmaxp_hi),
  ACF_FIELD(ASp_hi_pos),
  ACF_FIELD(ASmaxh_lo),
  ACF_FIELD(ASh_lo_rate),
  ACF_FIELD(ASmaxh_hi),
  ACF_FIELD(ASh_hi_pos),
  ACF_FIELD(ASmaxr_lo),
  ACF_FIELD(ASr_lo_rate),
  ACF_FIELD(ASmaxr_hi),
  ACF_FIELD(ASr_hi_rate),
  ACF_FIELD(has_clutch),
  ACF_FIELD(has_idlespeed),
  ACF_FIELD(element_len),
  ACF_FIELD(gear_door_size),
  ACF_FIELD(stab_delinc_to_Vne),
  ACF_FIELD(Vmca),
  ACF_FIELD(Vyse),
  ACF_FIELD(flap_arm),
  ACF_FIELD(tank_xyz12),
  ACF_FIELD(cgZ_fwd),
  ACF_FIELD(cgZ_aft),
  ACF_FIELD(gear_cyc_time),
  ACF_FIELD(refuel_X),
  ACF_FIELD(refuel_Y),
  ACF_FIELD(refuel_Z),
  ACF_FIELD(gear_steers),
  ACF_FIELD(hybrid_gear),
  ACF_FIELD(chr_overflow),
  ACF_FIELD(vardihedEQ),
  ACF_FIELD(dihed2),
  ACF_FIELD(dihednow),
  ACF_FIELD(jett_xyz),
  ACF_FIELD(puffX),
  ACF_FIELD(puffY),
  ACF_FIELD(puffZ),
  ACF_FIELD(Vle),
  ACF_FIELD(ASp_hi_rate),
  ACF_FIELD(ASh_hi_rate),
  ACF_FIELD(spooltime_prop),
  ACF_FIELD(elevflaps),
  ACF_FIELD(tank_xyz3),
  ACF_FIELD(tank_rat),
  ACF_FIELD(stall_warn_alpha),
  ACF_FIELD(mass_shift),
  ACF_FIELD(mass_shift_dx),
  ACF_FIELD(mass_shift_dz),
  ACF_FIELD(feathered_pitch),
  ACF_FIELD(ASmaxg_hi),
  ACF_FIELD(ASg_hi_pos),
  ACF_FIELD(ASg_hi_rate),
  ACF_FIELD(wing_tilt_ptch),
  ACF_FIELD(wing_tilt_roll),
  ACF_FIELD(max_press_diff),
  ACF_FIELD(diff_coll_with_ptch),
  ACF_FIELD(flap_roll),
  ACF_FIELD(flap_ptch),
  ACF_FIELD(lift_fan_rat),
  ACF_FIELD(diff_cycl_with_hdng_lat),
  ACF_FIELD(phase_tvect_out_at_90),
  ACF_FIELD(roll_co),
  ACF_FIELD(brake_co),
  ACF_FIELD(drive_by_wire),
  ACF_FIELD(is_glossy),
  ACF_FIELD(num_tanks),
  ACF_FIELD(has_refuel),
  ACF_FIELD(draw_geo_frnt_views),
  ACF_FIELD(draw_geo_side_views),
  ACF_FIELD(jett_is_slung),
  ACF_FIELD(eng_mass),
  ACF_FIELD(phase_tvect_out_at_00),
  ACF_FIELD(auto_trimEQ),
  ACF_FIELD(has_DC_fd),
  ACF_FIELD(flaps_with_gearEQ),
  ACF_FIELD(rev_on_touchdown),
  ACF_FIELD(flaps_with_vecEQ),
  ACF_FIELD(blow_all_controls),
  ACF_FIELD(warn2EQ),
  ACF_FIELD(num_thrustpoints),
  ACF_FIELD(props_linked),
  ACF_FIELD(int_overflow),
  ACF_FIELD(old_struct_last_data),
  ACF_FIELD(wpn_name),
  ACF_FIELD(Xwpn_att),
  ACF_FIELD(Ywpn_att),
  ACF_FIELD(Zwpn_att),
  ACF_FIELD(cus_rnd_use),
  ACF_FIELD(cus_rnd_lo_val),
  ACF_FIELD(cus_rnd_hi_val),
  ACF_FIELD(cus_rnd_lo_ang),
  ACF_FIELD(cus_rnd_hi_ang),
  ACF_FIELD(has_nav),
  ACF_FIELD(has_radar),
  ACF_FIELD(has_beta),
  ACF_FIELD(dummy_int),
  ACF_FIELD(cus_rnd_mirror),
  ACF_FIELD(cus_rnd_label),
  ACF_FIELD(cus_dig_use),
  ACF_FIELD(cus_dig_offset),
  ACF_FIELD(cus_dig_scale),
  ACF_FIELD(cus_dig_dig),
  ACF_FIELD(cus_dig_dec),
  ACF_FIELD(inc_ail),
  ACF_FIELD(inc_vec),
  ACF_FIELD(tow_hook_Y),
  ACF_FIELD(tow_hook_Z),
  ACF_FIELD(win_hook_Y),
  ACF_FIELD(win_hook_Z),
  ACF_FIELD(nosewheel_k),
  ACF_FIELD(vectarmY),
  ACF_FIELD(hide_prop_at_90_vect),
  ACF_FIELD(xint_overflow),
  ACF_FIELD(xchr_overflow),
};
#undef ACF_FIELD

// The array's length follows from its initialiser, so adding a row updates this count by itself.
// It has to be computed where the full array is visible, since sizeof does not work on an array
// declared without a bound. The present list gives 423.
const int acf_field_count = (int)(sizeof acf_fields / sizeof acf_fields[0]);

// Finds the field that holds a given byte of a record, not just one that starts there. Offset 2060
// gives the row of ins_size, which starts at 2056, and subtracting the row's offset tells the
// caller it is four bytes in. A byte of padding would be credited to the field before it. The
// result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const acf_field* acf_field_at(int offset)
{
  // Callers must be ready for null, which is the answer for a negative offset or one at or past
  // the record's end. The check also lets the search assume a match: row 0 starts at offset 0, so
  // at least one row begins at or before any offset that gets through.
  if (offset < 0 || offset >= (int)sizeof(acft_struct)) return nullptr;
  int lo = 0, hi = acf_field_count - 1;       // the table is in offset order
  // Throughout the loop, row lo starts at or before the offset and every row after hi starts
  // beyond it. The range shrinks on each pass until one row is left, which takes at most nine
  // passes for 423 rows.
  while (lo < hi) {
    // Rounding up is what makes the loop end. With lo = 1 and hi = 2, rounding down would give mid
    // = 1, and setting lo to 1 again would repeat for ever; rounding up tests row 2, and either
    // outcome closes the range.
    int mid = (lo + hi + 1) / 2;
    // A row that starts at or before the offset may be the answer, so lo keeps it, while one that
    // starts later is ruled out together with all rows after it. For offset 41 the tested rows are
    // 211, 105, 52, 26, 13, 6 and 3, all too high, then row 1 at 40, which is kept, then row 2 at
    // 540, which is too high. That leaves row 1, author.
    if (acf_fields[mid].offset <= offset) lo = mid;
    else hi = mid - 1;
  }
  // Here lo equals hi, the last row that starts at or before the offset. For an offset of 453980
  // or more within the record that is the final row, xchr_overflow.
  return &acf_fields[lo];
}
