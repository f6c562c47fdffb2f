// INTEG_auto.cpp -- the automatic functions inside the user's inputs: the
// computer views, the computer pilot that flies the user's aircraft on its
// own, the helicopter auto-coordination, the flight director and the
// autopilot with its autothrottle.
#include <cmath>

#include "INITGEN.h"
#include "INLINE.h"
#include "GENWRLD.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "PROPEL.h"
#include "P_UPDATE.h"

namespace {
float time_vew_change, time_hdg_change, time_alt_change;
float v_old;
int v_old_set;
float ai_thro_01 = 1;  // the computer pilot's own throttle

inline float stall_kts() { return pln[0].est_Vs * con.msctokts; }

// Restarts on the start runway; the fuel and failure checks run again from
// the new flight's state.
void restart() { init_flt_0(208, 201); }

// The highest ground (ft) under the path the aircraft flies in the next
// `kAheadSeconds`, along its track and along the heading it is turning to,
// every `kAheadStep` metres: the altitude to hold clears the mountains it
// is about to meet, not only the ground under it now.
constexpr float kAheadSeconds = 90, kAheadStep = 250, kAheadLeast = 5000;   // s, m, m
float ground_ahead_ft(const flit_struct& f, float ground_ft)
{
  const double vh = std::sqrt((double)f.vx * f.vx + (double)f.vz * f.vz);
  const float reach = fmaxf(kAheadLeast, (float)vh * kAheadSeconds);
  const double psi_sel = nav.hd_sel * con.degtorad, psi_now = f.psi * con.degtorad;
  // Unit directions in the local frame: x east, z south.
  const double dirs[3][2] = {
      {vh > 1 ? f.vx / vh : std::sin(psi_now), vh > 1 ? f.vz / vh : -std::cos(psi_now)},
      {std::sin(psi_sel), -std::cos(psi_sel)},
      {std::sin(psi_now), -std::cos(psi_now)},
  };
  float top = ground_ft;
  float vx, vy, vz;
  for (const auto& d : dirs) {
    int i = f.i, j = f.j;
    for (float s = kAheadStep; s <= reach; s += kAheadStep) {
      const float h = find_local_y(f.x + (float)(d[0] * s), f.z + (float)(d[1] * s), &vx, &vy, &vz, &i, &j, 0,
                                   "computer pilot ahead");
      if (std::isfinite(h)) top = fmaxf(top, h * con.mtrstoft);
    }
  }
  return top;
}
}  // namespace

void fullsim1_auto_reset()
{
  time_vew_change = time_hdg_change = time_alt_change = 0;
  v_old = 0;
  v_old_set = 0;
  ai_thro_01 = 1;
}

// A. A view picked at random every 10 to 30 seconds; the close views 601 to
// 612 only when a second draw falls there too.
void fullsim1_computer_views()
{
  if (!msc.ai_views || mnw.elapsed_time < time_vew_change) return;
  APPLICATION_handlemenu(600 + rand15() * 24 / 32768);
  if (con.view_type >= 601 && con.view_type <= 612) APPLICATION_handlemenu(600 + rand15() * 24 / 32768);
  time_vew_change = mnw.elapsed_time + 10 + rand15() * 20.0f / 32767;
}

// B. The computer pilot: take-off, then random headings and altitudes
// through the autopilot, a restart after any touchdown, failure or empty
// tanks.
void fullsim1_computer_pilot()
{
  flit_struct& f = flt[0];
  acft_struct& a = pln[0];
  const float now = mnw.elapsed_time;
  const float prd = mnw.prd;
  const float ground_ft = env.local_y_cg * con.mtrstoft;
  if (f.y_agl < 10) {
    set.mode_spd = AP_OFF;
    set.mode_hdg = AP_HDG_SELECT;
    set.mode_alt = AP_OFF;
    nav.hd_sel = (msc.loc_rwy_wrl >= 0 && msc.loc_rwy_wrl < RWY_WRL_CAP) ? rwy_hdng[msc.loc_rwy_wrl]
                                                                           : f.psi;
    set.vv_hold = 2 * f.vh_ind * con.msctofpm;
    set.al_hold = ground_ft + 1000;
    time_hdg_change = time_alt_change = now + 10;
    mnw.YK_ptch = 0.25f;
    mnw.YK_hdng = 0.5f * (wrap180(nav.hd_sel - f.psi) - 0.1f * f.R);
    f.elv_trim = 0;
    f.parkbrake = 0;
    f.flaprqst = 0.33f;
    ai_thro_01 = 1;
  } else {
    if (f.onground_any) restart();
    set.mode_hdg = AP_HDG_SELECT;
    set.mode_alt = AP_ALT_HOLD;
    set.mode_spd = AP_OFF;
    if (now > time_hdg_change) {
      nav.hd_sel = rand15() * 360.0f / 32767;
      time_hdg_change = now + 30 + rand15() * 90.0f / 32767;
    }
    if (now > time_alt_change) {
      set.al_hold = ground_ft + 2000 + rand15() * 3000.0f / 32767;
      time_alt_change = now + 30 + rand15() * 90.0f / 32767;
    }
    const float ahead_ft = ground_ahead_ft(f, ground_ft);
    set.al_hold = fmaxf(set.al_hold, ahead_ft + 3000);
    if (f.v_ind > a.Vno) ai_thro_01 *= 1 - 0.1f * prd;
    if (f.v_ind < a.Vno) ai_thro_01 *= 1 + 0.1f * prd;
    // Below the altitude it holds, under the speed it flies at, the pilot
    // gives full power at once: a throttle run down in a fast descent
    // would take minutes to come back while the aircraft sinks toward the
    // ground ahead.
    if (f.v_ind < a.Vno && f.h_ind < (set.al_hold - 300) * con.fttomtrs) ai_thro_01 = 1;
    ai_thro_01 = fltlim(ai_thro_01, 0, 1);
    set.vv_hold = 0.25f * f.v * con.ktstomsc * con.msctofpm;
    if (f.y_agl > 50 && f.h_ind < set.al_hold * con.fttomtrs && f.v_ind < 2 * stall_kts() &&
        ai_thro_01 > 0.99f)
      set.vv_hold *= interp(stall_kts(), 1, 2 * stall_kts(), 0, f.v_ind, 0);
    mnw.YK_ptch *= 1 - 0.1f * prd;
    mnw.YK_hdng *= 1 - 0.2f * prd;
    set.gear_handle = 0;
    f.flaprqst = 0;
  }

  for (int e = 0; e < ACF_ENGINES; e++) set_thro(e, ai_thro_01 * a.throtmax_FWD);
  for (int k = 0; k < FAILURES; k++)
    if (f.fail_stat[k] == FAIL_FAILED) {
      restart();
      break;
    }
  if (a.num_engines > 0 && f.m_fuel[0] + f.m_fuel[1] + f.m_fuel[2] < 0.01f) {
    const int n = a.num_tanks > 0 ? a.num_tanks : 1;
    for (int k = 0; k < ACF_TANKS && k < n; k++)
      f.m_fuel[k] = fltlim(0.5f / n, 0, a.tank_rat[k]) * a.m_fuel_tot;
    restart();
  }
}

float autopilot_bank_limit()
{
  const acft_struct& a = pln[0];
  const float g = atm.g > 0 ? atm.g : 9.8f;
  const float lo = a.Vso * con.ktstomsc, hi = a.Vne * con.ktstomsc;
  const float v = hi > lo ? fltlim(flt[0].v, lo, hi) : flt[0].v;
  const float B = atanf(v * 3 * con.degtorad / g) * con.radtodeg;
  return fltlim(B, 0, 30);
}

// C. Helicopter coordination, flight director and autopilot.
void fullsim1_autopilot()
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  const float prd = fmaxf(mnw.prd, 1e-6f);
  if (set.mode_spd != AP_SPD_PITCH && set.mode_alt == AP_OFF) nav.fd_pitch = 0;
  if (set.mode_hdg == AP_OFF) nav.fd_roll = 0;
  const float G = fullsim1_speed_gain();
  const float F = a.ac_type == 1 ? 0.1f : 1.0f;
  const bool heli = a.ac_type == 1;

  if (set.auto_coord_helos && a.prop_type[1] == 5) {
    const float s = fltlim(f.v_ind * con.ktstomsc / fmaxf(a.est_Vs, 0.01f), 0, 1);
    mnw.YK_hdng = -(0.1f * s * f.Beta + 0.05f * (1 - s) * f.R) * G;
  }

  const bool working = esys_working() && !failed(0, FAIL_AUTOPILOT) && set.fd_mode > 0;
  const bool engaged = set.fd_mode == 2;
  const int r = (set.mode_hdg == AP_HDG_NAV && set.mode_nav12 == AP_NAV2) ? 1 : 0;
  const int rv = set.mode_nav12 == AP_NAV2 ? 1 : 0;

  if (working && set.mode_hdg != AP_OFF) {
    float target;
    if (set.mode_hdg == AP_HDG_SELECT) target = nav.hd_sel;
    else if (set.mode_hdg == AP_HDG_HOLD) target = f.psi;
    else {
      const int rr = set.mode_hdg == AP_HDG_GPS ? 4 : r;
      const float gain = set.mode_back ? -5.0f : 5.0f;
      target = nav.course[rr] + (set.mode_back ? 180 : 0) +
               fltlim(nav.hdefdeg[rr] * gain, -45, 45);
      target = wrap360_below(wrap360_below(target));
    }
    const float B = autopilot_bank_limit();
    if (!net.getting_FD) nav.fd_roll = fltlim(wrap180(wrap180(target - f.psi) - 1.5f * f.R), -B, B);
    if (engaged) {
      mnw.YK_roll = (-f.Pdot / 1800 + (nav.fd_roll - f.phi) / 45 - f.P / 90) * G;
      if (heli) mnw.YK_hdng = (-0.05f * f.Beta - 0.05f * f.R) * G;
    }
  }

  if (working && set.mode_alt != AP_OFF) {
    float w = set.vv_hold * con.fpmtomsc;
    if (set.mode_alt == AP_ALT_GLIDESLOPE &&
        (set.mode_nav12 == AP_NAV1 || set.mode_nav12 == AP_NAV2))
      w = -f.v * sinf((nav.vdefdeg[rv] * 5 + nav.slope[rv] * (set.mode_back ? -1 : 1)) *
                      con.degtorad);
    if (set.mode_alt == AP_ALT_HOLD) {
      const float lim = fabsf(set.vv_hold * con.fpmtomsc);
      w = fltlim(0.05f * (set.al_hold * con.fttomtrs - f.h_ind), -lim, lim);
    }
    if (!net.getting_FD) nav.fd_pitch += ((w - f.vh_ind) * 0.1f - 0.2f * f.ay) * prd;
    if (engaged)
      f.elv_trim = fltlim((nav.fd_pitch - f.the) * 0.4f * F * G + nav.trim_start - 0.04f * f.Q * G,
                          -1, 1);
  }

  // Knots above 28000 ft become Mach at the same speed, and back.
  const float factor = atm.a * con.msctokts * fltlim(sqrtf(fmaxf(atm.crtsig, 0)), 0.01f, 1);
  const float switch_m = 28000 * con.fttomtrs;
  if (f.y > switch_m && !set.km_is_mach && factor > 0) {
    set.km_is_mach = 1;
    set.km_hold /= factor;
  } else if (f.y < switch_m && set.km_is_mach) {
    set.km_is_mach = 0;
    set.km_hold *= factor;
  }

  float Vc = f.v_ind;
  float Vt = set.km_hold * (a.asi_kts ? 1 : con.sm_to_nm);
  if (set.km_is_mach) {
    Vc = 2 * atm.a * f.machno;
    Vt = 2 * atm.a * set.km_hold;
  }
  const float e = Vt - Vc;
  if (!v_old_set) {
    v_old = Vc;
    v_old_set = 1;
  }
  const float dV = (Vc - v_old) / prd;
  v_old = Vc;

  if (esys_working() && !failed(0, FAIL_AUTOPILOT) &&
      (set.mode_spd == AP_SPD_THROTTLE || set.mode_spd == AP_SPD_PITCH)) {
    if (set.mode_spd == AP_SPD_THROTTLE && engaged) {
      const float T = fltlim(0.05f * e + 0.5f - 0.25f * dV, 0, a.throtmax_FWD);
      const float step = 0.1f * prd;
      const float t = f.ENGN_thro[0] + fltlim(T - f.ENGN_thro[0], -step, step);
      // Through the setter: an engine in reverse, or a throttle left above
      // its stop, is held within the lever's travel.
      for (int k = 0; k < ACF_ENGINES; k++) set_thro(k, t);
    }
    if (set.mode_spd == AP_SPD_PITCH) {
      if (!net.getting_FD) nav.fd_pitch -= (0.2f * e - dV) * prd;
      if (engaged)
        f.elv_trim = (nav.fd_pitch - f.the) * 0.4f * G + nav.trim_start - 0.04f * f.Q * G;
    }
    f.elv_trim = fltlim(f.elv_trim, -1, 1);
  }
}
