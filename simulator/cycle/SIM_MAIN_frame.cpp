// SIM_MAIN_frame.cpp -- the frame driver: once a frame the clock and the
// weather ranges, status frames, replay recording, the radar picture, then
// either the settings screen that is up or, when flying, the world, every
// aircraft slot, their snapshot frames, the plugins' flight loop and the
// boats.
#include <cmath>
#include <cstring>
#include <ctime>

#include "DO_MAPS.h"
#include "FUNCT_record.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_wx.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"
#include "P_UPDATE.h"
#include "SIM_MAIN.h"
#include "WINDOWS.h"
#include "glue.h"

// Advances the simulator by one frame. sim_update puts the clock and weather in order before
// anything reads them, so the status frames and the flight model see corrected values. The
// mnw.puff flags pace the slower jobs: status refresh, channel turns, recording and the radar
// picture. A settings screen ends the frame early, so world, aircraft and boats stand still behind
// it. Some state carries over between frames: the channel turn and its owed flags, the replay ring
// position, and each boat's region cell, which steers its next move.
int ip_index;
int must_send_state[20];
int cntr_record;
int radar_inited;
int boat_i[6], boat_j[6];

static int any_channel(int lo, int hi)
{
  for (int c = lo; c <= hi; c++)
    if (net.use_ip[c]) return 1;
  return 0;
}

void system_clock_at(time_t now)
{
  // The machine's clock gives universal time whatever zone the machine is
  // set to; the aircraft's place keeps its own local time, one hour for
  // each 15 degrees of longitude, as the rest of the program counts it.
  const int zone = intround(flt[0].lon / 15);
  const time_t here = now + (time_t)zone * 3600;
  tm u, l;
  gmtime_r(&now, &u);
  gmtime_r(&here, &l);
  msc.zulu_time = (float)(u.tm_hour * 3600 + u.tm_min * 60 + u.tm_sec);
  msc.locl_time = (float)(l.tm_hour * 3600 + l.tm_min * 60 + l.tm_sec);
  // Counts from 0 on 1 January with every month taken as 30 days: 15 March gives 15 + 60 - 1 = 74.
  msc.locl_date_jan1 = l.tm_mday + 30 * l.tm_mon - 1;
}

static void system_clock()
{
  if (!msc.use_sys_time) return;
  system_clock_at(time(nullptr));
}

// Lower bound first, then the upper.
static float clamp_lo_hi(float v, float lo, float hi)
{
  if (v < lo) v = lo;
  // Tested last, so the upper bound wins should lo ever exceed hi.
  if (v > hi) v = hi;
  return v;
}

void frame_weather_clamps()
{
  const float H = wx_ceiling_ft * con.fttomtrs;
  const int apt = intlim(msc.loc_apt_wrl, 0, APT_WRL_CAP - 1);
  // Worked from the ground up, because each lower bound uses the value just clamped. With the
  // airport at 100 m the minimums are 115.2, 420, 724.8 and 1029.6 m when each level sits at its
  // lowest. The upper bounds drop by 304.8 m per level, leaving room for the levels above.
  atm.base_h_MSL[0] = clamp_lo_hi(atm.base_h_MSL[0], apt_h[apt] + 15.2f, H - 914.4f);
  atm.tops_h_MSL[0] = clamp_lo_hi(atm.tops_h_MSL[0], atm.base_h_MSL[0] + 304.8f, H - 609.6f);
  atm.base_h_MSL[1] = clamp_lo_hi(atm.base_h_MSL[1], atm.tops_h_MSL[0] + 304.8f, H - 304.8f);
  atm.tops_h_MSL[1] = clamp_lo_hi(atm.tops_h_MSL[1], atm.base_h_MSL[1] + 304.8f, H);
  // Thickness by type comes after the clamps. It can only lower a top, so the gap between the two
  // layers never shrinks.
  for (int k = 0; k < 2; k++) {
    if (atm.cld_type[k] == CLD_SCATTERED || atm.cld_type[k] == CLD_BROKEN)
      atm.tops_h_MSL[k] = atm.base_h_MSL[k] + 304.8f;
    if (atm.cld_type[k] == CLD_THIN) atm.tops_h_MSL[k] = atm.base_h_MSL[k];
  }
  // Rain needs an overcast layer; if neither is, the lower one becomes it. Rain that is raised
  // from zero by the thunderstorm level below gets its overcast on the next frame.
  if (atm.rain > 0 && atm.cld_type[0] != CLD_OVERCAST && atm.cld_type[1] != CLD_OVERCAST)
    atm.cld_type[0] = CLD_OVERCAST;
  atm.vis_rep = clamp_lo_hi(atm.vis_rep, vis_min_mtrs, vis_max_ter_mtrs[mnw.planet == 1 ? 1 : 0]);
  atm.tstm = clamp_lo_hi(atm.tstm, 0, 1);
  // The storm level must be clamped first, being the lower bound here: tstm 0.6 with rain 0.2
  // gives rain 0.6.
  atm.rain = clamp_lo_hi(atm.rain, atm.tstm, 1);
  atm.wind_tbl = clamp_lo_hi(atm.wind_tbl, 0, 1);
  atm.burst_prob = clamp_lo_hi(atm.burst_prob, 0, 1);
  for (int i = 0; i < 3; i++) {
    // One turn at most per frame: 800 becomes 440 now and 80 on the next frame. Exactly 360 is
    // left alone.
    if (atm.wnddir[i] < 0) atm.wnddir[i] += 360;
    else if (atm.wnddir[i] > 360) atm.wnddir[i] -= 360;
    atm.shrdir[i] = clamp_lo_hi(atm.shrdir[i], 0, 180);
    atm.wndspd[i] = clamp_lo_hi(atm.wndspd[i], 0, 100);
    atm.shrspd[i] = clamp_lo_hi(atm.shrspd[i], 0, 50);
    atm.trblnc[i] = clamp_lo_hi(atm.trblnc[i], 0, 9);
  }
  atm.rate_change = clamp_lo_hi(atm.rate_change, -1, 1);
}

// Must agree with the channel test in status_frames, or a channel would be marked as owed and
// never served.
static const int status_channels[8] = {0, 1, 2, 3, 4, 5, 9, 10};

static void refresh_status()
{
  stat_struct& s = net_stat_snd;
  // Paths travel without the program folder: with a 20-character folder, a 60-character path sends
  // characters 20 to 59.
  const size_t base = strlen(app_path);
  for (int i = 0; i < ACFT_SLOTS; i++) {
    // Zeroing first removes the rest of a longer earlier path and supplies the terminator, as the
    // copy stops one short of the end.
    memset(s.lcl_path[i], 0, sizeof s.lcl_path[i]);
    const char* path = set.plane_path[i];
    const size_t len = strnlen(path, KL_STR);
    // The characters from the end of the program folder up to position 149
    // of the full path.
    for (size_t k = base, o = 0; k < len && k < 150 && o < sizeof s.lcl_path[i] - 1; k++, o++)
      s.lcl_path[i][o] = path[k];
  }
  s.planet = mnw.planet;
  s.local_date = (float)msc.locl_date_jan1;
  s.z_time = msc.zulu_time;
  for (int k = 0; k < 2; k++) {
    s.cld_type[k] = atm.cld_type[k];
    s.tops_h_MSL[k] = atm.tops_h_MSL[k];
    s.base_h_MSL[k] = atm.base_h_MSL[k];
  }
  for (int i = 0; i < 3; i++) {
    s.altwnd[i] = atm.altwnd[i];
    s.trblnc[i] = atm.trblnc[i];
    s.wnddir[i] = atm.wnddir[i];
    s.wndspd[i] = atm.wndspd[i];
    s.shrdir[i] = atm.shrdir[i];
    s.shrspd[i] = atm.shrspd[i];
  }
  s.vis_rep = atm.vis_rep;
  s.rain = atm.rain;
  s.tstm = atm.tstm;
  s.temp_sea_C = atm.temp_sea_C;
  s.sea_press_HG = atm.sea_press_HG;
  s.weather_seed = atm.weather_seed;
  s.wave_amp = atm.wave_amp;
  s.wave_length = atm.wave_length;
  s.wave_speed = atm.wave_speed;
  s.wave_dir = (float)atm.wave_dir;
  s.m_fixed = flt[0].m_fixed;
  for (int t = 0; t < 3; t++) s.m_fuel[t] = flt[0].m_fuel[t];
  s.m_jettison = flt[0].m_jettison;
  for (int k = 0; k < 137; k++) {
    s.fail_stat[k] = flt[0].fail_stat[k];
    s.fail_tm_v[k] = flt[0].fail_tm_v[k];
  }
}

static void status_frames()
{
  int on = 0;
  for (int c : status_channels) on |= net.use_ip[c];
  if (!on) return;
  if (mnw.puff1) {
    refresh_status();
    for (int c : status_channels) must_send_state[c] = 1;
  }
  if (mnw.puff20) {
    // One channel gets its turn per tick, so a full round takes 13 ticks and the frames are not
    // sent in one burst.
    ip_index = (ip_index + 1) % 13;
    const int c = ip_index;
    const int status = (c <= 5 || c == 9 || c == 10);
    if (must_send_state[c] && net.use_ip[c] && net.got_ip[c] && status)
      net_send("STAT", 0, (const char*)&net_stat_snd, (int)sizeof net_stat_snd, c);
    // Cleared even when nothing was sent: a channel that was not ready waits for the next puff1
    // refresh.
    must_send_state[c] = 0;
  }
}

void frame_replay_record()
{
  cntr_record = (cntr_record + 1) % REPLAY_RECORDS;
  snap_save(&pat.snap[cntr_record], 0);
  // The ring overwrites its oldest record; after record 8999 the mark goes into record 0.
  pat.snap[(cntr_record + 1) % REPLAY_RECORDS].net_time = 0;
  if (msc.init_time < 0.2f) pat.snap[cntr_record].net_time = 0;
}

static void run_screen(int win)
{
  // Screens 5 and 24 are the ones sim_first_screen can choose. An unlisted code runs nothing, yet
  // sim_update still ends the frame there.
  switch (win) {
    case 1: manage_map(-999); break;
    case 2: manage_wrl(); break;
    case 3: manage_apt(); break;
    case 4: manage_dat(); break;
    case 5: manage_net(); break;
    case 6: manage_ren(); break;
    case 7: manage_joy(); break;
    case 8: manage_eqp(); break;
    case 9: manage_nul(); break;
    case 10: manage_tim(); break;
    case 11: manage_spa(); break;
    case 12: manage_atm(); break;
    case 13: manage_wat(); break;
    case 14: manage_wgt(); break;
    case 15: manage_wpn(); break;
    case 16: manage_fail_rel(); break;
    case 17: case 18: case 19: case 20: case 21: manage_fail_eqp(); break;
    case 22: manage_snd(); break;
    case 23: manage_wrn(); break;
    case 24: manage_qfl(); break;
    case 25: manage_grf(); break;
    case 26: manage_thr(); break;
    case 27: manage_log(); break;
    case 28: manage_map(-999); break;
    case 29: manage_pln(); break;
    case 30: manage_cre(); break;
    default: break;
  }
}

static void move_boat(int b)
{
  if (!xyz_inregion(env.boat_x[b], env.boat_y[b], env.boat_z[b], 0)) return;
  const int pl = mnw.planet == 1 ? 1 : 0;
  const float s = b == 0 ? 15.0f : 10.0f;
  if (!set.replay_mode) {
    float& psi = env.boat_psi[b];
    // Heading 0 moves toward negative z and 90 toward positive x.
    env.boat_x[b] += (s * sinf(psi * con.degtorad) + env.boat_vxi[b]) * mnw.prd;
    env.boat_z[b] += (-s * cosf(psi * con.degtorad) + env.boat_vzi[b]) * mnw.prd;
    // The cell comes from the height query of an earlier frame, not from the position just
    // advanced.
    const int i = boat_i[b], j = boat_j[b];
    // True if the boat's own cell or either of the next two in that direction is dry.
    auto dry_run = [](int i0, int j0, int di, int dj) {
      for (int k = 0; k <= 2; k++)
        if (!poly_is_wet(i0 + k * di, j0 + k * dj)) return true;
      return false;
    };
    // The six-cell margin is tested first, so the two-cell probe does not step past the region's
    // edge in its direction.
    const bool pi = i >= regn_imax[pl] - 6 || dry_run(i, j, 1, 0);
    const bool mi = i <= 6 || dry_run(i, j, -1, 0);
    const bool pj = j >= regn_jmax[pl] - 6 || dry_run(i, j, 0, 1);
    const bool mj = j <= 6 || dry_run(i, j, 0, -1);
    env.boat_vpsi[b] = 0;
    // A blocked side matters only while the heading points toward it, and the turn is always
    // toward a larger psi. Boat 0, heading 90 with pi set, turns 3 degrees per unit of mnw.prd
    // until it passes 180.
    if ((mi && psi >= 180 && psi <= 360) || (pj && ((psi >= 270 && psi <= 360) || psi <= 90)) ||
        (pi && psi >= 0 && psi <= 180) || (mj && psi >= 90 && psi <= 270))
      env.boat_vpsi[b] = 0.2f * s;
    psi += env.boat_vpsi[b] * mnw.prd;
    if (psi < 0) psi += 360;
    else if (psi > 360) psi -= 360;
  }
  // Tested again because the step above may have left the region; height and cell then keep their
  // last values.
  if (xyz_inregion(env.boat_x[b], env.boat_y[b], env.boat_z[b], 0)) {
    float svx, svy, svz;
    env.boat_y[b] = find_local_y(env.boat_x[b], env.boat_z[b], &svx, &svy, &svz, &boat_i[b],
                                 &boat_j[b], 0, "ships");
  }
  // The rocking is computed from net_time rather than accumulated, so it also runs in a replay.
  // The rates are the exact derivatives of the two angles.
  const float t = mnw.net_time, w = 0.7f;
  const float A = 0.5f * atm.wave_amp, B = 1.5f * atm.wave_amp;
  env.boat_the[b] = A * sinf(w * t);
  env.boat_phi[b] = B * sinf(w * t);
  env.boat_vthe[b] = w * cosf(w * t) * A;
  env.boat_vphi[b] = w * cosf(w * t) * B;
}

void sim_update()
{
  system_clock();
  frame_weather_clamps();
  status_frames();

  if (mnw.puff10 && set.replay_mode == 0 && (mnw.top_win == 0 || any_channel(6, 9)))
    frame_replay_record();

  // The first picture is made at once, later ones only on puff1.
  if (atm.rain > 0 && (pln[0].has_radar || mnw.top_win == 1 || mnw.top_win == 12) &&
      (mnw.puff1 || !radar_inited)) {
    radar_inited = 1;
    update_radar_tex();
  }

  if (mnw.top_win != 0) {
    run_screen(mnw.top_win);
    return;
  }

  int n = AVPGetNumberPlanesToHandle(ACFT_SLOTS, 0) - 1;
  if (!set.drawacf) n = 0;
  // Channel 0 forces exactly one other aircraft and its drawing on; the planet test below comes
  // later and overrides the count.
  if (net.use_ip[0]) {
    n = 1;
    set.drawacf = 1;
  }
  if (mnw.planet == 1) n = 0;
  n = intlim(n, 0, ACFT_SLOTS - 1);

  if (!set.replay_mode && !mnw.paused) update_world_cycle();

  // Counts down so that the user's aircraft, slot 0, is updated last.
  for (int p = n; p >= 0; p--) {
    if (!mnw.paused) {
      update_plane_cycle(p);
      snap_save(&net_snap_snd, p);
    }
    for (int c = 0; c <= 12; c++) {
      if (!net.use_ip[c] || !net.got_ip[c]) continue;
      if (c == 1 || c == 2 || c == 3 || c == 4 || c == 5 || c == 10)
        net_send("SNAP", (char)p, (const char*)&net_snap_snd, (int)sizeof net_snap_snd, c);
      else if (c == 0 && p == 0 && mnw.puff20)
        net_send("SNAP", 1, (const char*)&net_snap_snd, (int)sizeof net_snap_snd, c);
    }
  }

  if (mnw.paused) {
    float v[12];
    JOY_get(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11],
            0);
  }

  // Plugins are called while paused too, but not while a settings screen is up.
  AVPEventHook(0, mnw.elapsed_time, 0, 0, 0);
  if (!mnw.paused && set.drawships)
    for (int b = 0; b < 2; b++) move_boat(b);
}
