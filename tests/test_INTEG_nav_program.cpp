// The autopilot's NAV mode in a whole run of the simulator (`--fixed-dt
// 0.02` in the process), where the magnetic variation is large: the trainer
// started in the air west of the Los Angeles VOR, a little off the radial
// its NAV 1 receiver is set to, engages NAV on receiver 1 and altitude hold
// with the keys of the keys file, captures the radial and tracks it.  The
// test works the aircraft's radial out itself, from the great-circle bearing
// from the station and the variation there (about 12 degrees east), and
// checks both the track and the course needle against it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "EVENT.h"
#include "FUNCT_local.h"
#include "INITGEN.h"
#include "INTEG.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

const char* kTrainer = "Aircraft:General Aviation:Trainer 152:Trainer.acf";
constexpr double kD2R = M_PI / 180;

// The sphere's own geometry, in degrees: the initial great-circle bearing
// from point 1 to point 2, and the point a distance (as an angle at the
// centre) along a bearing.
double bearing_from(double lat1, double lon1, double lat2, double lon2)
{
  const double p1 = lat1 * kD2R, p2 = lat2 * kD2R, dl = (lon2 - lon1) * kD2R;
  const double b = atan2(sin(dl) * cos(p2), cos(p1) * sin(p2) - sin(p1) * cos(p2) * cos(dl));
  return fmod(b / kD2R + 360, 360);
}
void point_along(double lat1, double lon1, double brg, double angle, double* lat2, double* lon2)
{
  const double p1 = lat1 * kD2R, t = brg * kD2R, d = angle * kD2R;
  const double p2 = asin(sin(p1) * cos(d) + cos(p1) * sin(d) * cos(t));
  *lat2 = p2 / kD2R;
  *lon2 = lon1 + atan2(sin(t) * sin(d) * cos(p1), cos(d) - sin(p1) * sin(p2)) / kD2R;
}
double wrap180(double a)
{
  a = fmod(a + 180, 360);
  return (a < 0 ? a + 360 : a) - 180;
}

constexpr float kRadial = 250;         // the radial selected, degrees magnetic
constexpr double kStartNm = 5;         // start distance from the station
constexpr double kStartOff = 8;        // degrees of true bearing north of the radial
constexpr int kEngageFrame = 10;       // flying frames after the start
constexpr int kCaptureFrames = 150 * 50;
constexpr int kTrackFrames = 90 * 50;

struct Flight {
  int flying = 0, started = -1, engaged = -1, measured = 0;
  int station = -1;
  double st_lat = 0, st_lon = 0;
  float var = 0;                       // the variation at the station
  int key_nav = 0, key_nav1 = 0, key_alt = 0;
  double start_off = 0;                // the radial at the start minus the selected one
  double worst_track = 0, worst_needle = 0, last_radial = 0;
  float last_hdef = 0;
  int not_from = 0;                    // tracking frames the receiver did not read FROM
  bool finite = true, modes_kept = true;
  float worst_alt_ft = 0, alt_target = 0;
} r;

// The radial the aircraft is on, degrees magnetic, worked out here.
double radial_now()
{
  double lat, lon, el;
  latlonel_with_xyz_d(&lat, &lon, &el, flt[0].double_x, flt[0].double_y, flt[0].double_z);
  return fmod(bearing_from(r.st_lat, r.st_lon, lat, lon) + r.var + 720, 360);
}

void hook(const char* stage)
{
  if (!strcmp(stage, "splash:Will load your plane.")) {
    const std::string path = std::string(app_path) + kTrainer;
    if (path.size() < KL_STR) memcpy(set.plane_path[0], path.c_str(), path.size() + 1);
    snprintf(set.plane_name[0], KL_STR, "%s", "Trainer.acf");
    set.ottoset_alt = 1;
    return;
  }
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0 || mnw.paused) return;
  flit_struct& f = flt[0];
  r.flying++;
  if (r.flying == 1) {
    for (int n = 0; n <= nav_wrl_max && n < NAV_WRL_CAP; n++)
      if (nav_type[n] == 3 && !strcmp(nav_id[n], "LAX") && nav_inreg[n]) r.station = n;
    if (r.station < 0) return;
    r.st_lat = nav_lat[r.station];
    r.st_lon = nav_lon[r.station];
    r.var = mag_var_at((float)r.st_lat, (float)r.st_lon);
    // Calm air, so the track is the autopilot's alone.
    atm.use_realwxr = 0;
    atm.wind_tbl = atm.burst_prob = atm.therm_prt = atm.rate_change = 0;
    for (int i = 0; i < ATM_WIND_LAYERS; i++)
      atm.wndspd[i] = atm.shrspd[i] = atm.shrdir[i] = atm.trblnc[i] = 0;
    // The start: kStartNm out on a true bearing kStartOff north of the
    // radial's, 1000 m over the sea, heading 20 degrees south of the
    // radial's true course, at the navaid start's speed.
    const double radial_true = kRadial - r.var;
    double lat, lon;
    point_along(r.st_lat, r.st_lon, radial_true + kStartOff, kStartNm * 1852 / 6371000.0 / kD2R,
                &lat, &lon);
    set.cus_lat = (float)lat;
    set.cus_lon = (float)lon;
    set.cus_alt = 1000;
    set.cus_psi = (float)(radial_true - 20 + z_north_os((float)lat, (float)lon));
    set.cus_v = 1.5f * pln[0].est_Vs;
    init_flt_0(402, 0);   // the custom start, as the start menus give it
    nav.Nfreq[0] = nav_frq[r.station];
    nav.OBS[0] = kRadial;
    r.started = r.flying;
    r.start_off = wrap180(radial_now() - kRadial);
    return;
  }
  if (r.started < 0) return;
  if (r.flying == r.started + kEngageFrame) {
    // The throttle three steps up to 90 %, then NAV on receiver 1 and
    // altitude hold.
    for (int i = 0; i < 3; i++) MACIBM_handlekey(0x71);
    r.key_nav = (unsigned char)set.key[AP_HDG_NAV];
    r.key_nav1 = (unsigned char)set.key[AP_NAV1];
    r.key_alt = (unsigned char)set.key[AP_ALT_HOLD];
    sim_handlekey(0, r.key_nav1);
    sim_handlekey(0, r.key_nav);
    sim_handlekey(0, r.key_alt);
    r.engaged = r.flying;
    r.alt_target = set.al_hold;
    return;
  }
  if (r.engaged < 0) return;
  const int since = r.flying - r.engaged;
  for (float v : {f.x, f.y, f.z, f.psi, f.phi, f.the, f.v, nav.hdefdeg[0]})
    if (!std::isfinite(v)) r.finite = false;
  if (set.mode_hdg != AP_HDG_NAV || set.mode_nav12 != AP_NAV1 || set.mode_alt != AP_ALT_HOLD ||
      set.fd_mode != 2)
    r.modes_kept = false;
  if (since <= kCaptureFrames || r.measured >= kTrackFrames) return;
  r.measured++;
  const double radial = radial_now();
  const double off = wrap180(radial - kRadial);
  r.worst_track = fmax(r.worst_track, fabs(off));
  // Outbound, the receiver reads FROM and the needle's deviation is the
  // selected course minus the radial the aircraft is on.
  if (nav.ntf[0] != 2) r.not_from++;
  r.worst_needle = fmax(r.worst_needle, fabs(nav.hdefdeg[0] - (-off)));
  r.worst_alt_ft = fmaxf(r.worst_alt_ft, fabsf(f.h_ind * con.mtrstoft - r.alt_target));
  r.last_radial = radial;
  r.last_hdef = nav.hdefdeg[0];
  if (r.measured % 1500 == 0)
    printf("t %4.0f s  radial %7.2f  needle %+6.2f  psi %6.1f  %5.1f kt\n",
           (since) * 0.02, radial, nav.hdefdeg[0], f.psi, f.v_ind);
}

}  // namespace

TEST(NavProgram, TheTrainerCapturesAndTracksAVorRadialByTodaysVariation)
{
  const fs::path d = fs::temp_directory_path() / ("av_nav_run_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  fs::create_directories(prefs);
  const long frames = kEngageFrame + kCaptureFrames + kTrackFrames + 10;
  std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs", prefs.string(),
                                   "--frames", std::to_string(frames), "--fixed-dt", "0.02",
                                   // A small window: four minutes of flight are drawn in a
                                   // fraction of the time the full screen takes.
                                   "--window", "256x192"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
  r = Flight{};
  KL_frame_trace = hook;
  const int rc = sim_winmain();
  KL_frame_trace = nullptr;
  ASSERT_EQ(rc, 0) << slurp(data / "Error.out");

  ASSERT_GE(r.station, 0) << "the loaded region has no LAX VOR";
  printf("variation at the station %.2f; start %.2f degrees off the radial; worst track %.2f, "
         "worst needle %.3f; last radial %.2f, needle %+.3f; altitude within %.0f ft\n",
         r.var, r.start_off, r.worst_track, r.worst_needle, r.last_radial, r.last_hdef,
         r.worst_alt_ft);
  EXPECT_LT(r.var, -10) << "the variation here is more than 10 degrees east";
  EXPECT_STREQ(set.plane_name[0], "Trainer.acf");
  ASSERT_NE(r.key_nav, 0) << "the keys file binds no NAV key";
  ASSERT_NE(r.key_nav1, 0) << "the keys file binds no NAV 1 key";
  ASSERT_EQ(r.measured, kTrackFrames) << "the run ended before the tracking was measured";
  EXPECT_GT(r.start_off, 5) << "the start was not off the radial";
  EXPECT_TRUE(r.finite);
  EXPECT_TRUE(r.modes_kept) << "the autopilot let go of a mode";
  EXPECT_EQ(r.not_from, 0) << "outbound the receiver reads FROM";
  EXPECT_LT(r.worst_track, 1.0) << "the radial was not captured and tracked within 1 degree";
  EXPECT_LT(r.worst_needle, 0.25) << "the needle does not centre on the radial";
  EXPECT_LT(r.worst_alt_ft, 100);
  fs::remove_all(d);
}
