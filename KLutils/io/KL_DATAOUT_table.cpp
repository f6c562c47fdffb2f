// KL_DATAOUT_table.cpp -- the 104 data-output channels: for each channel its
// presence group, caption text, input mask, takeover flag and the eight
// (source, factor) items.  Channel numbers, item order and units are what
// outside programs read and write, so rows are never reordered.
#include "KL_DATAOUT_table.h"

#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_nav.h"
#include "KL_TYPES_wpn.h"

// Ties each channel to live simulator variables, so that one loop in in_out_dat can send, store,
// draw or take over its values. The helpers F, I, E, DF and DI each build one item, and the macros
// spread an array or a member over several items. The table is constant, but its items point at
// variables or at functions called on each use, so values, factors and selections are current. A
// received value travels the same path backwards, divided by the factor, and may raise the
// channel's takeover flag, such as this one for channel 85.
int dat_getting_nav_ADF = 0;
// Raised through channel 86, whose mask starts with a dot, so a record that carries only the DME
// selector stores the selector without raising the flag. in_out_dat sets takeover flags to 1 and
// does not clear them.
int dat_getting_nav_DME = 0;

namespace {

// A float source taken as factor x value; an int source unscaled.
constexpr dat_item F(float& x, dat_factor f = nullptr) { return {DAT_FLOAT, &x, nullptr, f}; }
// Has no factor, so the number goes out as it is stored. On input the fraction is cut off, and the
// trace prints -998 in place of a factor.
constexpr dat_item I(int& x) { return {DAT_INT, &x, nullptr, nullptr}; }
// Fills an unused place so that the items after it keep their position in the record. On output it
// counts as -999, and on input its value is skipped before the mask is looked at, so an 'x' over
// it cannot raise the flag.
constexpr dat_item E() { return {DAT_NONE, nullptr, nullptr, nullptr}; }
// For a source that moves with a selector: src stays null and source_of calls w on each read and
// each write. The value is unscaled, because there is no factor.
constexpr dat_item DF(dat_where w) { return {DAT_FLOAT, nullptr, w, nullptr}; }
// The integer form of DF; it must be used for int variables, because the kind decides whether the
// address is read and written as an int or as a float.
constexpr dat_item DI(dat_where w) { return {DAT_INT, nullptr, w, nullptr}; }

// A quotient whose divisor is zero gives 0, not an infinity.
float inv(float d) { return d != 0 ? 1 / d : 0; }

// The DME receiver the selector names, kept inside its tables.
int dme_index()
{
  // Counted from dmedist, but channel 86 uses the same index in dmesped, dmetime and has_dme, so
  // those arrays must be at least as long.
  constexpr int n = (int)(sizeof nav.dmedist / sizeof nav.dmedist[0]);
  // A selector of -1 gives entry 0 and one of n gives entry n - 1. The selector is itself item 0
  // of channel 86 and items are applied in order, so a received record first changes the selection
  // and its next four values then go to the newly selected entry.
  return nav.DMEsel < 0 ? 0 : nav.DMEsel >= n ? n - 1 : nav.DMEsel;
}

// The weapon record followed for tracking, counted from the first record.
wepn_struct& tracked_weapon()
{
  // The number of records over all slots and stations, since the index below runs through the
  // whole table and not just one slot.
  constexpr int n = (int)ACFT_SLOTS * (int)WPN_STATIONS;
  // Clamped on each use, because con.track_wpn can change between two calls: a negative number
  // tracks the first record and one past the end the last.
  const int w = con.track_wpn < 0 ? 0 : con.track_wpn >= n ? n - 1 : con.track_wpn;
  // Records count row by row, so the stations of slot 0 come first, then those of slot 1.
  // Returning a reference matters: channel 96 takes the address of a member, which has to lie in
  // the table and not in a copy.
  return (&wpn[0][0])[w];
}

// The rate comes entirely from the factor of channel 0, 1 / mnw.prd: a prd of 0.02 gives 1 x 50 =
// 50, and a prd of 0 gives 0 through inv. It is a variable because F needs something whose address
// it can take.
float one = 1.0f;   // the constant source of the frame rate

} // namespace

// Wraps a factor in a function that is run for each value, so one that depends on changing state,
// such as inv(atm.a) in channel 3, is right at that moment. The lambda captures nothing, so the
// expression can use only globals, constants and functions.
#define K(expr) []() -> float { return (expr); }
// The same for an address. The expression must name something that outlives the call, such as an
// array element or a member of a global record, because the pointer is used after the lambda has
// returned.
#define W(expr) []() -> void* { return &(expr); }

// Takes elements 0..7 as items 0..7, so the array needs at least eight floats. The item number is
// then also the engine or thrust point number, which usedat relies on for groups 0..4.
#define F8(a) F(a[0]), F(a[1]), F(a[2]), F(a[3]), F(a[4]), F(a[5]), F(a[6]), F(a[7])
// As F8, with one factor for all eight: channel 25 multiplies each element by con.rsctorpm on the
// way out and divides by it on the way in.
#define F8K(a, k) F(a[0], k), F(a[1], k), F(a[2], k), F(a[3], k), F(a[4], k), F(a[5], k), F(a[6], k), F(a[7], k)
// For int arrays such as set.ignition. Each element goes out as a float, which holds whole numbers
// exactly up to 16777216.
#define I8(a) I(a[0]), I(a[1]), I(a[2]), I(a[3]), I(a[4]), I(a[5]), I(a[6]), I(a[7])
// Starts at element o: with o = 8, as in channel 71, item 0 is element 8 and item 7 is element 15.
// The offset has to match the group, since usedat tests part 8 + item for group 7; channels 75 and
// 76 use offset 0 with group 4, which tests thrust point = item.
#define F8O(a, o) F(a[o]), F(a[o + 1]), F(a[o + 2]), F(a[o + 3]), F(a[o + 4]), F(a[o + 5]), F(a[o + 6]), F(a[o + 7])
// As F8O, with a common factor. Channels 77 and 78 use it for the forces on parts 8..15.
#define F8OK(a, o, k) F(a[o], k), F(a[o + 1], k), F(a[o + 2], k), F(a[o + 3], k), F(a[o + 4], k), F(a[o + 5], k), F(a[o + 6], k), F(a[o + 7], k)
// Four scaled elements and four unused places: with o = 16 items 0..3 are elements 16..19, the
// parts that usedat tests for group 8. The E() entries bring the row up to eight items.
#define F4OK(a, o, k) F(a[o], k), F(a[o + 1], k), F(a[o + 2], k), F(a[o + 3], k), E(), E(), E(), E()
// As F4OK, but unscaled.
#define F4O(a, o) F(a[o]), F(a[o + 1]), F(a[o + 2]), F(a[o + 3]), E(), E(), E(), E()
// Takes one member from flt[0] to flt[7], so here the item number is the aircraft slot and not an
// engine or part. Channels 20..22 use it with group 6, which has no presence test, so all eight
// values go out whatever the slots hold.
#define FS8(m) F(flt[0].m), F(flt[1].m), F(flt[2].m), F(flt[3].m), F(flt[4].m), F(flt[5].m), F(flt[6].m), F(flt[7].m)

// One character for each item, read as mask[i] with i from 0 to 7, so a mask must be eight long.
// Dots never raise a flag, but received values are still written to their sources.
static const char* const kNone = "........";
// Any item that has a source and a received value other than -999 raises the channel's flag; one
// such item is enough.
static const char* const kAll = "xxxxxxxx";

// A row's position is its channel number, and the number in its comment is not checked, so a row
// taken out shifts all later channels. The factor turns the stored unit into the sent one: in
// channel 40 the 3600 makes a rate per second one per hour. A negative factor, as in channel 53,
// flips the sign on the way out and back again on the way in. A source may appear twice, like
// flt[0].av in channel 2; on input the later item wins. Channels 17 and 19 share one flag, as do
// 99 and 100.
const dat_channel dat_channels[DAT_CHANNELS] = {
  /*  0 */ {6, txt(409), kNone, nullptr, {F(one, K(inv(mnw.prd))), F(mnw.rtrat), E(), E(), E(), E(), E(), E()}},
  /*  1 */ {6, txt(410), kNone, nullptr, {F(msc.totl_time), F(msc.timr_time), F(msc.locl_time, K(1.0f / 3600)), F(msc.zulu_time, K(1.0f / 3600)), E(), E(), E(), E()}},
  /*  2 */ {6, txt(411), kNone, nullptr, {F(flt[0].av, K(con.msctokts)), F(flt[0].v_ind), F(flt[0].av, K(con.msctokts * con.nm_to_sm)), F(flt[0].v_ind, K(con.nm_to_sm)), F(flt[0].vh_ind, K(con.msctofpm)), E(), F(flt[0].v, K(con.msctokts)), F(flt[0].v, K(con.msctokts * con.nm_to_sm))}},
  /*  3 */ {6, txt(412), kNone, nullptr, {F(flt[0].av, K(inv(atm.a))), F(flt[0].g_nrml), F(flt[0].g_axil, K(-1)), F(flt[0].g_side), E(), E(), E(), E()}},
  /*  4 */ {6, txt(413), kNone, nullptr, {F(flt[0].Alph), F(flt[0].Beta), F(flt[0].hpath), F(flt[0].vpath), E(), E(), E(), E()}},
  /*  5 */ {6, txt(414), kNone, nullptr, {F(atm.sea_press_HG), F(atm.temp_sea_C), F(atm.wind_mag), F(atm.wind_dir), E(), E(), E(), E()}},
  /*  6 */ {6, txt(415), kNone, nullptr, {F(atm.amb_press_HG), F(flt[0].temp_amb_C), F(flt[0].temp_tot_C), F(atm.g, K(con.mtrstoft)), F(atm.crtsig), F(flt[0].Qstatic, K(con.meptoenp)), F(atm.a, K(con.msctokts)), E()}},
  /*  7 */ {6, txt(416), kNone, nullptr, {F(nav.sea_press_HG), F(flt[0].ENGN_sigma[0]), F(flt[0].vacuum), E(), E(), E(), E(), E()}},
  /*  8 */ {6, txt(417), kAll, &net.getting_rawjoy, {F(mnw.YK_ptch), F(mnw.YK_roll), F(mnw.YK_hdng), F(flt[0].swdirqst), F(flt[0].vectrqst), E(), E(), E()}},
  /*  9 */ {6, txt(418), kAll, &net.getting_astab, {F(mnw.AS_ptch), F(mnw.AS_roll), F(mnw.AS_hdng), E(), E(), E(), E(), E()}},
  /* 10 */ {6, txt(419), kAll, &net.getting_flightcon, {F(flt[0].FC_ptch), F(flt[0].FC_roll), F(flt[0].FC_hdng), F(flt[0].nosewheel_steer), E(), E(), E(), E()}},
  /* 11 */ {6, txt(420), kNone, nullptr, {F(flt[0].swdi), F(pln[0].sweepnow[8]), F(pln[0].sweepnow[10]), F(pln[0].sweepnow[12]), F(pln[0].sweepnow[16]), F(pln[0].vertcant[0]), E(), E()}},
  /* 12 */ {6, txt(421), kNone, nullptr, {F(flt[0].elv_trim), F(flt[0].ail_trim), F(flt[0].rud_trim), F(flt[0].rot_trim), F(flt[0].flaprqst), F(flt[0].flaprat), F(flt[0].slatrat), F(flt[0].sbrkrqst)}},
  /* 13 */ {6, txt(422), kAll, &net.getting_gearbrake, {I(set.gear_handle), F(flt[0].parkbrake), F(flt[0].l_brake_add), F(flt[0].r_brake_add), E(), E(), E(), E()}},
  /* 14 */ {6, txt(423), kNone, nullptr, {F(flt[0].M, K(con.nmtoftlb)), F(flt[0].L, K(con.nmtoftlb)), F(flt[0].N, K(con.nmtoftlb)), E(), E(), E(), E(), E()}},
  /* 15 */ {6, txt(424), kNone, nullptr, {F(flt[0].Qdot), F(flt[0].Pdot), F(flt[0].Rdot), E(), E(), E(), E(), E()}},
  /* 16 */ {6, txt(425), kNone, nullptr, {F(flt[0].Q), F(flt[0].P), F(flt[0].R), E(), E(), E(), E(), E()}},
  /* 17 */ {6, txt(426), "xxxx....", &net.getting_loc[0], {F(flt[0].the), F(flt[0].phi), F(flt[0].psi), F(flt[0].magpsi), F(mnw.mag_var), F(nav.hd_sel), E(), E()}},
  /* 18 */ {6, txt(427), kNone, nullptr, {F(flt[0].lat), F(flt[0].lon), F(flt[0].h, K(con.mtrstoft)), F(flt[0].y_agl, K(con.mtrstoft)), E(), F(flt[0].h_ind, K(con.mtrstoft)), F(env.lat_sou), F(env.lon_wes)}},
  /* 19 */ {6, txt(428), kAll, &net.getting_loc[0], {F(flt[0].x), F(flt[0].y), F(flt[0].z), E(), E(), E(), F(flt[0].dist, K(con.mtrstoft)), F(flt[0].dist, K(con.mtrstonm))}},
  /* 20 */ {6, txt(429), kNone, nullptr, {FS8(x)}},
  /* 21 */ {6, txt(430), kNone, nullptr, {FS8(y)}},
  /* 22 */ {6, txt(431), kNone, nullptr, {FS8(z)}},
  /* 23 */ {0, txt(432), kNone, nullptr, {F8(flt[0].ENGN_thro)}},
  /* 24 */ {0, txt(433), kNone, nullptr, {I8(flt[0].ENGN_propmode)}},
  /* 25 */ {4, txt(434), kNone, nullptr, {F8K(flt[0].ENGN_prop, K(con.rsctorpm))}},
  /* 26 */ {4, txt(435), kNone, nullptr, {F8(flt[0].ENGN_mixt)}},
  /* 27 */ {4, txt(436), kNone, nullptr, {F8(flt[0].ENGN_heat)}},
  /* 28 */ {0, txt(437), kNone, nullptr, {I8(set.ignition)}},
  /* 29 */ {4, txt(438), kNone, nullptr, {F8(flt[0].ENGN_cowl)}},
  /* 30 */ {1, txt(439), kNone, nullptr, {F8K(flt[0].ENGN_power, K(con.watttohp))}},
  /* 31 */ {3, txt(440), kNone, nullptr, {F8K(flt[0].POINT_thrust, K(con.ntntolbs))}},
  /* 32 */ {1, txt(441), kNone, nullptr, {F8K(flt[0].ENGN_TRQ, K(con.nmtoftlb))}},
  /* 33 */ {0, txt(522), kNone, nullptr, {F8K(flt[0].ENGN_tacrad, K(con.rsctorpm))}},
  /* 34 */ {4, txt(442), kNone, nullptr, {F8K(flt[0].POINT_tacrad, K(con.rsctorpm))}},
  /* 35 */ {4, txt(443), kNone, nullptr, {F8(flt[0].POINT_pitch_deg)}},
  /* 36 */ {3, txt(444), kNone, nullptr, {F8K(flt[0].DVinc, K(con.msctokts))}},
  /* 37 */ {1, txt(445), kNone, nullptr, {F8(flt[0].ENGN_MPR)}},
  /* 38 */ {0, txt(446), kNone, nullptr, {F8(flt[0].ENGN_N1_)}},
  /* 39 */ {2, txt(447), kNone, nullptr, {F8(flt[0].ENGN_EPR)}},
  /* 40 */ {0, txt(448), kNone, nullptr, {F8K(flt[0].ENGN_FF_, K(con.kgstolbs * 3600))}},
  /* 41 */ {0, txt(449), kNone, nullptr, {F8(flt[0].ENGN_EGT)}},
  /* 42 */ {0, txt(450), kNone, nullptr, {F8(flt[0].ENGN_ITT)}},
  /* 43 */ {0, txt(451), kNone, nullptr, {F8(flt[0].ENGN_oil_press)}},
  /* 44 */ {0, txt(452), kNone, nullptr, {F8(flt[0].ENGN_oil_temp)}},
  /* 45 */ {0, txt(519), kNone, nullptr, {F8(flt[0].ENGN_gen_amp)}},
  /* 46 */ {0, txt(453), kNone, nullptr, {F8(flt[0].ENGN_bat_amp)}},
  /* 47 */ {0, txt(454), kNone, nullptr, {F8(flt[0].ENGN_bat_volt)}},
  /* 48 */ {0, txt(455), kNone, nullptr, {I8(set.fuel_pump)}},
  /* 49 */ {0, txt(456), kNone, nullptr, {I8(set.generator)}},
  /* 50 */ {0, txt(457), kNone, nullptr, {I8(set.inverter)}},
  /* 51 */ {0, txt(458), kNone, nullptr, {F8(set.start_dur)}},
  /* 52 */ {6, txt(459), kNone, nullptr, {F(flt[0].fnrml_aero, K(con.ntntolbs)), F(flt[0].faxil_aero, K(con.ntntolbs)), F(flt[0].fside_aero, K(con.ntntolbs)), E(), E(), E(), E(), E()}},
  /* 53 */ {6, txt(460), kNone, nullptr, {F(flt[0].fnrml_prop, K(con.ntntolbs)), F(flt[0].faxil_prop, K(-con.ntntolbs)), F(flt[0].fside_prop, K(con.ntntolbs)), E(), E(), E(), E(), E()}},
  /* 54 */ {5, txt(461), kNone, nullptr, {F(flt[0].nrml_force[52], K(con.ntntolbs)), F(flt[0].nrml_force[53], K(con.ntntolbs)), F(flt[0].nrml_force[54], K(con.ntntolbs)), F(flt[0].nrml_force[55], K(con.ntntolbs)), F(flt[0].nrml_force[56], K(con.ntntolbs)), E(), E(), E()}},
  /* 55 */ {5, txt(462), kNone, nullptr, {F(pln[0].gear_def[52], K(con.mtrstoft)), F(pln[0].gear_def[53], K(con.mtrstoft)), F(pln[0].gear_def[54], K(con.mtrstoft)), F(pln[0].gear_def[55], K(con.mtrstoft)), F(pln[0].gear_def[56], K(con.mtrstoft)), E(), E(), E()}},
  /* 56 */ {6, txt(463), kNone, nullptr, {F(flt[0].fnrml_aero, K(inv(flt[0].faxil_aero))), E(), E(), E(), E(), E(), E(), E()}},
  /* 57 */ {4, txt(464), kNone, nullptr, {F8(flt[0].POINT_prop_eff)}},
  /* 58 */ {6, txt(465), kNone, nullptr, {F(flt[0].lail2def), F(flt[0].lail1def), F(flt[0].rail1def), F(flt[0].rail2def), E(), E(), E(), E()}},
  /* 59 */ {6, txt(466), kNone, nullptr, {F(flt[0].lsplrdef), F(flt[0].rsplrdef), E(), E(), E(), E(), E(), E()}},
  /* 60 */ {6, txt(467), kNone, nullptr, {F(flt[0].elev_cont_def[16]), F(flt[0].elev_cont_def[17]), E(), E(), E(), E(), E(), E()}},
  /* 61 */ {6, txt(468), kNone, nullptr, {F(flt[0].rudd_cont_def[18]), F(flt[0].rudd_cont_def[19]), E(), E(), E(), E(), E(), E()}},
  /* 62 */ {6, txt(469), kNone, nullptr, {F(flt[0].ldruddef), F(flt[0].rdruddef), E(), E(), E(), E(), E(), E()}},
  /* 63 */ {3, txt(470), kNone, nullptr, {F8(flt[0].vertcant)}},
  /* 64 */ {3, txt(471), kNone, nullptr, {F8(flt[0].sidecant)}},
  /* 65 */ {3, txt(472), kNone, nullptr, {F8(flt[0].cyclic_elev_disc_tilt)}},
  /* 66 */ {3, txt(473), kNone, nullptr, {F8(flt[0].cyclic_ailn_disc_tilt)}},
  /* 67 */ {4, txt(474), kNone, nullptr, {F8(flt[0].cyclic_elev_blad_alph)}},
  /* 68 */ {4, txt(475), kNone, nullptr, {F8(flt[0].cyclic_ailn_blad_alph)}},
  /* 69 */ {6, txt(476), "xxxxx...", nullptr, {F(flt[0].m_fixed, K(con.kgstolbs)), F(flt[0].m_fuel[0], K(con.kgstolbs)), F(flt[0].m_fuel[1], K(con.kgstolbs)), F(flt[0].m_fuel[2], K(con.kgstolbs)), F(flt[0].m_jettison, K(con.kgstolbs)), E(), E(), E()}},
  /* 70 */ {6, txt(477), kNone, nullptr, {F(pln[0].m_empty, K(con.kgstolbs)), F(flt[0].m_total, K(con.kgstolbs)), F(pln[0].m_max, K(con.kgstolbs)), E(), F(flt[0].cgz_ref_to_default, K(con.mtrstoft)), E(), E(), E()}},
  /* 71 */ {7, txt(478), kNone, nullptr, {F8O(flt[0].CL_grndeffect, 8)}},
  /* 72 */ {7, txt(479), kNone, nullptr, {F8O(flt[0].CD_grndeffect, 8)}},
  /* 73 */ {8, txt(480), kNone, nullptr, {F4O(flt[0].CL_grndeffect, 16)}},
  /* 74 */ {8, txt(481), kNone, nullptr, {F4O(flt[0].CD_grndeffect, 16)}},
  /* 75 */ {4, txt(482), kNone, nullptr, {F8O(flt[0].CL_grndeffect, 0)}},
  /* 76 */ {4, txt(483), kNone, nullptr, {F8O(flt[0].CD_grndeffect, 0)}},
  /* 77 */ {7, txt(484), kNone, nullptr, {F8OK(flt[0].nrml_force, 8, K(con.ntntolbs))}},
  /* 78 */ {7, txt(485), kNone, nullptr, {F8OK(flt[0].axil_force, 8, K(con.ntntolbs))}},
  /* 79 */ {8, txt(486), kNone, nullptr, {F4OK(flt[0].nrml_force, 16, K(con.ntntolbs))}},
  /* 80 */ {8, txt(487), kNone, nullptr, {F4OK(flt[0].axil_force, 16, K(con.ntntolbs))}},
  /* 81 */ {6, txt(488), kNone, nullptr, {I(nav.Cfreq[0]), I(nav.CfreqSTDBY[0]), I(nav.Cfreq[1]), I(nav.CfreqSTDBY[1]), E(), E(), E(), E()}},
  /* 82 */ {6, txt(489), kNone, nullptr, {I(nav.Nfreq[0]), I(nav.NfreqSTDBY[0]), I(nav.Nfreq[1]), I(nav.NfreqSTDBY[1]), I(nav.type[0]), I(nav.type[1]), E(), E()}},
  /* 83 */ {6, txt(490), kNone, nullptr, {F(nav.OBS[0]), I(nav.ntf[0]), F(nav.OBS[1]), I(nav.ntf[1]), E(), E(), E(), E()}},
  /* 84 */ {6, txt(491), kAll, &net.getting_nav_NC, {F(nav.hdefdot[0]), F(nav.vdefdot[0]), F(nav.rel_bearing[0]), F(nav.dmedist[0]), F(nav.hdefdot[1]), F(nav.vdefdot[1]), F(nav.rel_bearing[1]), F(nav.dmedist[1])}},
  /* 85 */ {6, txt(492), "..xxxxxx", &dat_getting_nav_ADF, {I(nav.Nfreq[2]), F(nav.OBS[2]), F(nav.rel_bearing[2]), E(), I(nav.Nfreq[3]), F(nav.OBS[3]), F(nav.rel_bearing[3]), E()}},
  /* 86 */ {6, txt(493), ".xxxxxxx", &dat_getting_nav_DME, {I(nav.DMEsel), DF(W(nav.dmedist[dme_index()])), DF(W(nav.dmesped[dme_index()])), DF(W(nav.dmetime[dme_index()])), DI(W(nav.has_dme[dme_index()])), E(), I(nav.Nfreq[5]), I(nav.has_dme[5])}},
  /* 87 */ {6, txt(494), "..xxxxxx", &net.getting_nav_GPS, {I(nav.gps_type), I(nav.gps_use_index), F(nav.dmedist[4]), F(nav.OBS[4]), F(nav.course[4]), F(nav.hdefdot[4]), I(nav.ntf[4]), F(nav.rel_bearing[4])}},
  /* 88 */ {6, txt(495), kNone, nullptr, {I(nav.transponder), I(set.tranID), I(set.tranlite), E(), E(), E(), E(), E()}},
  /* 89 */ {6, txt(496), kNone, nullptr, {I(set.mode_spd), I(set.mode_hdg), I(set.mode_alt), I(set.mode_back), F(set.km_hold), F(nav.hd_sel), F(set.al_hold), F(set.vv_hold)}},
  /* 90 */ {6, txt(497), ".xx.....", &net.getting_FD, {I(set.fd_mode), F(nav.fd_pitch), F(nav.fd_roll), I(nav.HSIsel), I(nav.RMIsel), I(nav.audio_out), I(set.map_ran_sel), E()}},
  /* 91 */ {6, txt(498), kNone, nullptr, {I(nav.OM_lit), I(nav.MM_lit), I(nav.IM_lit), I(nav.marker_audio_working), I(nav.gear_audio_working), E(), E(), E()}},
  /* 92 */ {6, txt(499), kNone, nullptr, {I(set.battery), I(set.avionics), I(flt[0].nav_lite), I(flt[0].bea_lite), I(flt[0].str_lite), I(flt[0].lan_lite), I(set.HUD_on), F(set.hud_brt)}},
  /* 93 */ {6, txt(500), kNone, nullptr, {I(set.pitot_heat_on), I(set.anti_ice_on), I(set.auto_brake_lvl), I(set.auto_feather_mode), I(set.yaw_damper_on), I(set.art_stab_on), I(set.fadec_on[0]), I(set.fadec_on[1])}},
  /* 94 */ {6, txt(501), kNone, nullptr, {I(set.prop_sync_on), I(set.arrest_gear), I(set.ecam_mode), F(nav.radalt_bug), I(set.pre_rotating), I(set.pre_rotate_level), I(set.fuel_tank_sel), I(set.auto_feather_mode)}},
  /* 95 */ {6, txt(502), kNone, nullptr, {F(set.cabin_alt_set_mtr, K(con.mtrstoft)), F(set.cabin_vvi_set_msc, K(con.msctofpm)), F(set.cabin_alt_act_mtr, K(con.mtrstoft)), F(set.cabin_vvi_act_msc, K(con.msctofpm)), F(set.press_test_timeout), I(set.bleed_air_on), E(), E()}},
  /* 96 */ {6, txt(503), kNone, nullptr, {DF(W(tracked_weapon().del_psi)), DF(W(tracked_weapon().del_the)), DF(W(tracked_weapon().Rrad)), DF(W(tracked_weapon().Qrad)), DF(W(tracked_weapon().rudd_rat)), DF(W(tracked_weapon().elev_rat)), DF(W(tracked_weapon().v)), DF(W(tracked_weapon().dist_targ))}},
  /* 97 */ {6, txt(504), kAll, &net.getting_camera, {F(con.view_xyz[0]), F(con.view_xyz[1]), F(con.view_xyz[2]), F(con.view_the), F(con.view_psi), F(con.view_phi), F(con.zoom_act), E()}},
  /* 98 */ {6, txt(505), kNone, nullptr, {F(set.annunciator_test_timeout), I(set.master_accept_working), I(set.master_caution_working), I(flt[0].stallwarning), F(flt[0].frm_ice), I(mnw.paused), E(), E()}},
  /* 99 */ {6, txt(506), "xxxxxxx.", &net.getting_annuns, {I(set.ann_code[0]), I(set.ann_code[1]), I(set.ann_code[2]), I(set.ann_code[3]), I(set.ann_code[4]), I(set.ann_code[5]), I(set.ann_code[6]), F(flt[0].prop_ospeed_test_timeout)}},
  /*100 */ {6, txt(507), kAll, &net.getting_annuns, {I(set.ann_code[7]), I(set.ann_code[8]), I(set.ann_code[9]), I(set.ann_code[10]), I(set.ann_code[11]), I(set.ann_code[12]), I(set.ann_code[13]), I(set.ann_code[14])}},
  /*101 */ {6, txt(508), kNone, nullptr, {F(pln[0].Vso), F(pln[0].Vs), F(pln[0].Vfe), F(pln[0].Vle), F(pln[0].Vno), F(pln[0].Vne), F(pln[0].Mmo), E()}},
  /*102 */ {6, txt(509), kNone, nullptr, {I(mnw.eq_ped_nobrk), I(mnw.eq_ped_wibrk), I(mnw.eq_consoleII_fun), I(mnw.eq_consoleII_app), I(mnw.eq_con_pedals), I(mnw.eq_con_console2), E(), E()}},
  /*103 */ {6, txt(524), kNone, nullptr, {I8(flt[0].comp_fail_stat)}},
};
