// INTEG_world.cpp -- the world cycle: once a flying frame, before the
// aircraft cycles, everything around the user's aircraft moves on: the
// logbook times and the clocks, the air at the aircraft, the weather and the
// wind, the radio receivers, the aircraft systems, failures, airframe limits
// and crashes, the ships' radio aids, and last the data output.
#include <cstring>

#include "FUNCT_record.h"
#include "INLINE.h"
#include "INTEG.h"
#include "KL_DATAOUT.h"
#include "KL_DATAOUT_table.h"
#include "KL_HARDWARE.h"
#include "KL_MATH_FUN.h"
#include "KL_NET.h"
#include "KL_TYPES.h"

namespace {

// Values kept from frame to frame for the whole run.  Each takes the live
// value at its first use; a new flight does not reset them.
struct world_keep {
  int started;                 // the values below hold the run's own values
  float prev_locl_time;        // s, the local clock of the previous frame
  float trip_time;             // hours flown since the last touchdown at another airport
  int was_onground;            // flt[0].onground_any of the previous frame
  float last_touchdown_time;   // s of msc.totl_time, the last counted landing
  int last_loc_apt_wrl;        // msc.loc_apt_wrl at the previous touchdown
  float prev_send_time;        // s of mnw.elapsed_time, the last data-output send
  int first;                   // no DATA frame has gone out yet
};
world_keep wk;

// DATA records: a 32-bit channel index and eight 32-bit floats; a frame's
// payload may not pass 2775 bytes.
constexpr int DATA_RECORD_BYTES = 36;
constexpr int DATA_RECORDS_PER_FRAME = 2775 / DATA_RECORD_BYTES;   // 77

void take_live_values()
{
  if (wk.started) return;
  wk.started = 1;
  wk.prev_locl_time = msc.locl_time;
  wk.trip_time = 0;
  wk.was_onground = flt[0].onground_any;
  wk.last_touchdown_time = 0;
  wk.last_loc_apt_wrl = msc.loc_apt_wrl;
  wk.prev_send_time = 0;
  wk.first = 1;
}

// One step of wrapping into the day; exactly 86400 stays.
float wrap_day(float t)
{
  if (t < 0) return t + 86400;
  if (t > 86400) return t - 86400;
  return t;
}

}  // namespace

void world_cycle_reset() { memset(&wk, 0, sizeof wk); }

// ---------------------------------------------------------------------------
// Logbook times and clocks
// ---------------------------------------------------------------------------

void update_clocks_logbook()
{
  take_live_values();
  flit_struct& f = flt[0];
  const float h = mnw.prd / 3600;
  const int li = msc.log_index;
  const bool entry = li >= 0 && li < LOG_ENTRIES;   // no entry open: the times go nowhere

  // Instrument time below three nautical miles of visibility; night time
  // outside the local hours 5 to 19.
  if (entry && atm.vis_flight < 3 * con.nmtomtrs) msc.log_inst_time[li] += h;
  const float L = msc.locl_time / 3600;
  if (entry && !(L >= 5 && L <= 19)) msc.log_nigt_time[li] += h;
  if (entry) msc.log_flit_time[li] += h;

  if (msc.timer_running) {
    msc.timr_time += mnw.prd;
    if (msc.timr_time < 0) msc.timr_time += 3600;
    else if (msc.timr_time > 3600) msc.timr_time -= 3600;
  }

  msc.zulu_time = wrap_day(msc.zulu_time + mnw.prd);
  // The time zone is the longitude in whole 15-degree steps, halves away
  // from zero.
  msc.locl_time = wrap_day(msc.zulu_time + (float)intround(f.lon / 15) * 3600);

  // The date moves only when the local clock crosses midnight between two
  // frames, forward or backward.
  const float P = wk.prev_locl_time;
  int& day = msc.locl_date_jan1;
  if (P > 86399 && msc.locl_time < 1) day = day >= 359 ? 0 : day + 1;
  else if (P < 1 && msc.locl_time > 86399) day = day <= 0 ? 359 : day - 1;
  wk.prev_locl_time = msc.locl_time;

  if (!f.onground_any) wk.trip_time += h;

  if (!wk.was_onground && f.onground_any) {
    // A bounce within a minute of a counted landing is the same landing.
    if (wk.last_touchdown_time < msc.totl_time - 60) {
      if (entry) {
        msc.log_numb_land[li] += 1;
        const int a = msc.loc_apt_wrl;
        const char* id = (a >= 0 && a < APT_WRL_CAP && a <= apt_wrl_max) ? apt_id[a] : "";
        memset(msc.log_dest[li], 0, sizeof msc.log_dest[li]);
        strncpy(msc.log_dest[li], id, sizeof msc.log_dest[li] - 1);
      }
      wk.last_touchdown_time = msc.totl_time;
    }
    // Every touchdown at another airport closes the cross-country leg.
    if (msc.loc_apt_wrl != wk.last_loc_apt_wrl) {
      if (entry) msc.log_xcnt_time[li] += wk.trip_time;
      wk.trip_time = 0;
    }
    wk.last_loc_apt_wrl = msc.loc_apt_wrl;
  }
  wk.was_onground = f.onground_any;
}

// ---------------------------------------------------------------------------
// Data output
// ---------------------------------------------------------------------------

void update_data_output()
{
  take_live_values();
  const float r = fltlim(set.net_dat_rate, 1, 50);
  // A clock started again (a new run of the program's loop) sends at once.
  if (interval_due(mnw.elapsed_time, &wk.prev_send_time, 1 / r)) {
    if (net.use_ip[11]) motion_platform();
    // A frame carries at most the records that fit the largest payload the
    // network sends; more chosen channels go out in further frames, each
    // record naming its own channel.
    int n = 0;
    auto send = [&n]() {
      if (n < 1) return;
      if (wk.first) net_re_init_IPs();
      wk.first = 0;
      net_send("DATA", 0, &net.net_data_snd[0][0], DATA_RECORD_BYTES * n, 12);
      n = 0;
    };
    // Only the channels the table has: a setting beyond them (a damaged
    // preference file) would send a record nobody filled.
    for (int k = 0; k < DAT_CHANNELS; k++) {
      if (!set.Binet[k]) continue;
      in_out_dat(1, k, n++);
      if (n == DATA_RECORDS_PER_FRAME) send();
    }
    send();
  }
  if (mnw.puff10 && set.disk_out) {
    for (int k = 0; k < DAT_CHANNELS; k++)
      if (set.Bdisk[k]) in_out_dat(2, k, 0);
    data_file_line_end();
  }
  if (mnw.puff20) {
    int n = 0;
    for (int k = 0; k < DAT_CHANNELS; k++)
      if (set.Bgraf[k]) in_out_dat(3, k, n++);
  }
}

// ---------------------------------------------------------------------------
// The cycle
// ---------------------------------------------------------------------------

void update_world_cycle()
{
  if (msc.init_time < 1.0f) logbook_entry();                   // 1
  update_clocks_logbook();                                     // 2
  update_air_at_aircraft();                                    // 3
  update_mag_var();                                            // 4
  if (atm.use_realwxr) update_real_weather();                  // 5
  if (fastfabs(atm.rate_change) > 0.01f) update_weather_trend();   // 6
  if (mnw.puff1) update_wind_target();                         // 7
  update_wind_filter();                                        // 8
  update_storm_lightning();                                    // 9
  update_nav_receivers();                                      // 10
  update_failures();                                           // 11
  update_hydraulics();                                         // 12
  update_engines_fuel();                                       // 13
  update_electrics();                                          // 14
  update_annunciators();                                       // 15
  update_airframe_limits();                                    // 16
  update_frame_guard();                                        // 17
  update_crash();                                              // 18
  update_ship_aids();                                          // 19
  update_data_output();                                        // 20
}
