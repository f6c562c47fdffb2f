// INTEG_fail.cpp -- failures, airframe limits, the crash test and the
// frame-rate guard of the user's aircraft.
//
// Failure items (fail_stat, fail_tm_v of flt[0]) are 0 working, 1 failing at
// random with a mean time, 2 after a time, 3 above a speed, 4 above an
// altitude, 5 on the failure key, 6 failed.  The random pass runs once a
// second so the chances do not depend on the frame rate.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <thread>

#include "GENWRLD.h"
#include "INITGEN.h"
#include "INLINE.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "glue.h"
#include "platform.h"

namespace {

// Kept between frames for the whole run.
int slowcounter;          // once-a-second checks in a row with a slow frame
int warned;               // the slow-frame warning was shown
float vy_crash;           // m/s, sink-rate limit, fixed at the first crash test
bool vy_crash_set;
bool resetting;           // a crash restart is under way (the flight start runs the cycle)

inline void fail(int k) { flt[0].fail_stat[k] = FAIL_FAILED; }

// Items that belong to one engine: engine e's item is first + e.
bool missing_engine_item(int k, int engines)
{
  static const int groups[] = {FAIL_ENGINE0, FAIL_PROP0,     FAIL_OIL0,
                               FAIL_FUEL_PUMP0, FAIL_REVERSER0, FAIL_GENERATOR0};
  for (int first : groups)
    if (k >= first && k < first + 8) return k - first >= engines;
  return false;
}

// Items whose failure turns the warning display to its failure page.
bool shows_failure_page(int k)
{
  return (k >= FAIL_JAM_ROLL_RIGHT && k <= FAIL_JAM_YAW_LEFT) || k == FAIL_FLAP_DRIVE_L ||
         k == FAIL_FLAP_DRIVE_R || (k >= FAIL_SLATS && k <= FAIL_GEAR0 + 2) || k == FAIL_ANTI_ICE ||
         (k >= FAIL_HYDRAULIC && k <= FAIL_TAIL_ROTOR) || (k >= FAIL_ENGINE0 && k < FAIL_OIL0) ||
         (k >= FAIL_REVERSER0 && k < FAIL_FADEC0);
}

// 60 x r / 32767 <= 1 and the like: one draw of the generator against a span.
inline bool draw_at_most_one(float span) { return span * (float)rand15() / 32767.0f <= 1.0f; }

void failure_pass()
{
  flit_struct& f = flt[0];
  const int engines = pln[0].num_engines;
  for (int k = 0; k < FAILURES; k++) {
    if (missing_engine_item(k, engines) || k >= FAIL_FIRST_PART) continue;
    const int s = f.fail_stat[k];
    bool now = false;
    switch (s) {
      case 0:
        // A mean time never set (0) fails nothing, rather than every hour.
        now = rel.real_MTBF > 0 && draw_at_most_one(60) && draw_at_most_one(60) &&
              draw_at_most_one(rel.real_MTBF);
        break;
      case 1:
        now = (float)rand15() * (f.fail_tm_v[k] * 60.0f) / 32767.0f < 1.0f;
        break;
      case 2:
        now = f.fail_tm_v[k] < 0;
        break;
      case 3:
        now = f.v_ind > f.fail_tm_v[k];
        break;
      case 4:
        now = f.h > f.fail_tm_v[k];
        break;
      case 5:
        now = rel.fail_key_hit != 0;
        break;
      default:
        break;
    }
    if (!now) continue;
    fail(k);
    if (shows_failure_page(k)) set.ecam_mode = 4;
  }
  rel.fail_key_hit = 0;
  for (int w = 0; w < 8; w++) f.comp_fail_stat[w] = 0;
  for (int k = 0; k < FAILURES; k++)
    if (failed(0, k)) f.comp_fail_stat[k / 32] |= (int)(1u << (k % 32));
}

const char* const slow_lines[4] = {
    "Warning: The simulator is running too slow for smooth animation and accurate flight dynamics. "
    "You should lower the graphics load in the 'Set Rendering Options' window.",
    "The simulator will maintain smooth animation by reducing the visibility, allowing a higher "
    "frame rate for smoother animation.",
    "Remember, it is possible to set the visibility too high for almost ANY CPU... this insures "
    "that you can ask for all the visibility that YOUR CPU can handle!",
    "To avoid this warning again, reduce the visibility, or go to the 'Warnings' item in the "
    "'Settings' menu.",
};

bool following_network() { return net.use_ip[6] || net.use_ip[7] || net.use_ip[8]; }

bool in_storm_cloud()
{
  for (int l = 0; l < 2; l++)
    if (atm.cld_type[l] == 4 && atm.base_h_MSL[l] <= flt[0].y && flt[0].y <= atm.tops_h_MSL[l])
      return true;
  return false;
}

// Waits `seconds` by the wall clock.  The window's events are still taken
// from the system, so it stays responsive, but they are held and handed back
// afterwards: nothing of the simulator runs meanwhile.
void hold_still(float seconds)
{
  enum { HELD = 256 };
  static plat_msg held[HELD];
  int n = 0;
  const float t0 = time_sec();
  while (time_sec() - t0 < seconds) {
    plat_msg m;
    while (plat_peek_message(&m))
      if (n < HELD) held[n++] = m;   // beyond that, only mouse moves arrive this fast
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (int k = 0; k < n; k++) plat_post_message(held[k]);
}

const char* const limit_tail =
    "(To avoid this occurrence again, you can fly more carefully or select the 'Warnings' item in "
    "the 'Settings' menu).";

// Why the flight ended, one message for each cause that holds.
void crash_texts()
{
  const flit_struct& f = flt[0];
  if (f.frm_ice > 0)
    MACIBM_alert(0, "The aircraft was carrying ice at time of impact.",
                 "You have to keep out of the clouds between 0 and 32 deg F.",
                 "There is a thermometer in the upper-right hand corner of the screen.", "", 15);
  bool carb = f.ENGN_crbice[7] > 0;
  for (int e = 0; e < 7; e++) carb = carb || f.ENGN_crbice[e] > 0.01f;
  if (carb)
    MACIBM_alert(0, "The aircraft was carrying carb ice at time of impact.",
                 "You have to use carb heat when at low power in these weather conditions.",
                 "Use carb heat on carbureted engines when operating with engine RPM below the green arc.",
                 "", 15);
  if (failed(0, FAIL_VACUUM))
    MACIBM_alert(0, "Your vacuum system had failed before impact.", "You have to keep a cross-check going.",
                 "The rest of the airplane was in one piece until you buried it.",
                 "Aerovant features realistic gyro spin-down effects, including gyro sluggishness and tumble.",
                 15);
  if (f.over_g) MACIBM_alert(0, "You busted the airframe G-limit.", limit_tail, "", "", 15);
  if (f.over_vne) MACIBM_alert(0, "You busted the redline speed.", limit_tail, "", "", 15);
  if (f.over_vfe) MACIBM_alert(0, "You extended the flaps above Vfe.", limit_tail, "", "", 15);
}

// The aircraft's speed into the surface under it (m/s, positive inward),
// along the surface's normal found from four heights a few metres apart.
float speed_into_ground(const flit_struct& f)
{
  constexpr float d = 4;   // m
  int i = f.i, j = f.j;
  float vx, vy, vz;
  auto at = [&](float x, float z) { return find_local_y(x, z, &vx, &vy, &vz, &i, &j, 0, "crash slope"); };
  const float e = at(f.x + d, f.z), w = at(f.x - d, f.z), s = at(f.x, f.z + d), n = at(f.x, f.z - d);
  double nx = -(e - w) / (2 * d), ny = 1, nz = -(s - n) / (2 * d);
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!std::isfinite(len) || len <= 0) return -f.vy;
  nx /= len, ny /= len, nz /= len;
  return (float)-(f.vx * nx + f.vy * ny + f.vz * nz);
}

void crash_and_restart()
{
  AVPEventHook(2, mnw.elapsed_time, 0, 0, 0);
  play_engine_wind_rain(0);
  play_buffer(23, 0, 1, 1);
  hold_still(4.0f);
  crash_texts();
  if (mnw.quorvane && net.use_ip[11]) {
    const int32_t notice[3] = {-990, 0, -999};
    char payload[sizeof notice];
    memcpy(payload, notice, sizeof notice);
    net_send("QUOR", 0, payload, (int)sizeof payload, 11);
  }
  resetting = true;
  init_flt_0(208, 201);
  resetting = false;
  play_engine_wind_rain(1);
}

}  // namespace

void fail_guard_reset()
{
  slowcounter = 0;
  warned = 0;
  vy_crash = 0;
  vy_crash_set = false;
  resetting = false;
}

void update_failures()
{
  flit_struct& f = flt[0];
  for (int k = 0; k < FAILURES; k++)
    if (f.fail_stat[k] == 2) f.fail_tm_v[k] -= mnw.prd / 60.0f;
  if (mnw.puff1) failure_pass();
}

void update_airframe_limits()
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  const bool airplane = a.ac_type == 0;
  if (!f.over_vne && !f.over_g && set.warn_oG && (f.g_nrml > a.Gpos || f.g_nrml < -a.Gneg))
    f.over_g = 1;
  if (airplane && !f.over_vne && !f.over_g && set.warn_oV && f.v_ind > 1.1f * a.Vne) f.over_vne = 1;
  if (a.gear_retract && !f.over_vle && set.warn_oVle && f.v_ind > 1.1f * a.Vle && set.gear_handle)
    f.over_vle = 1;
  if (airplane && !f.over_vfe && set.warn_oVfe && f.v_ind > 1.1f * a.Vfe && f.flaprqst > 0.01f) {
    f.over_vfe = 1;
    const int n = 3 * rand15() / 32768 + 1;
    if (n == 1 || n == 3) fail(FAIL_FLAP_L);
    if (n == 2 || n == 3) fail(FAIL_FLAP_R);
  }
  if (a.ac_type == 1 && f.over_g) fail(FAIL_PROP0);
  if (a.ac_type == 2 && f.over_g) fail(FAIL_PROP0 + 1);
  if (airplane && (f.over_vne || f.over_g))
    for (int i : {9, 11, 13, 15}) fail(FAIL_PART0 + i);   // the right wings and stabiliser
}

void update_frame_guard()
{
  if (mnw.puff1 && mnw.menu_up == -1 && !in_storm_cloud()) {
    const float slow = 0.85f * mnw.prd_max;
    if (mnw.prd > slow) {
      slowcounter++;
      if (atm.vis_frmult > 0.1f && !following_network()) atm.vis_frmult *= 0.96f;
    } else {
      slowcounter = 0;
    }
    if (mnw.prd < 0.85f * slow) {
      slowcounter = 0;
      if (atm.vis_frmult < 0.99f && !following_network()) atm.vis_frmult *= 1.02f;
    }
  }
  if (slowcounter > 10 && !warned && set.warn_frame) {
    warned = 1;
    MACIBM_alert(0, slow_lines[0], slow_lines[1], slow_lines[2], slow_lines[3], 15);
  }
}

void update_crash()
{
  flit_struct& f = flt[0];
  if (resetting || loc_from_net(0)) return;
  const bool open_water =
      poly_is_wet(f.i, f.j) && !env.over_carr && !env.over_frig && !env.over_obs;
  // The centre of gravity under the surface: no gear holds the aircraft
  // there, whether a wheel touches or the aircraft went in gear up.
  const bool under = f.y < env.local_y_cg && !open_water;
  if (!f.onground_any && !under) return;
  if (!vy_crash_set) {
    vy_crash = mnw.quorvane ? -7.5f : -15.0f;
    vy_crash_set = true;
  }
  // The speed into the ground is taken across the surface, so a level
  // flight into a slope meets it as hard as a sink onto flat ground does.
  const float into = f.onground_any ? speed_into_ground(f) : 0;
  const bool crashed = f.vy < vy_crash || into > -vy_crash || under;
  if (!crashed) return;
  // One line for each crash: what met the ground and how fast.
  auto say = [&](const char* then) {
    if (!xer) return;
    fprintf(xer, "The aircraft crashed at %.1f s: it met the ground at %.0f ft/min into it and %.0f kt, %s; %s.\n",
            mnw.elapsed_time, fmaxf(-f.vy, into) * con.msctofpm, f.v * con.msctokts,
            under ? "its centre below the surface" : "past what its gear takes", then);
    fflush(xer);
  };
  if (!set.reset_on_crash) {
    if (mnw.elapsed_time > msc.crash_damp_timeout) {
      say("it is stopped where it is");
      msc.crash_damp_timeout = mnw.elapsed_time + 1;
    }
    f.vx = f.vy = f.vz = 0;
    return;
  }
  say("the flight starts again on the runway");
  crash_and_restart();
}
