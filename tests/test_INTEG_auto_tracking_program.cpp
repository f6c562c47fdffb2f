// The autopilot's course tracking in a whole run of the simulator on its
// default data (`--fixed-dt 0.02`): once the program is up, the trainer is
// put in the air 2 nm to the left and 2 nm to the right of a course through
// the flight start's custom position, heading along the course, and NAV on
// receiver 1 with altitude hold engaged by the keys of the keys file; the
// program's own frame cycle then flies it.  NAV mode tracks the LAX VOR's
// 250 radial outbound (the variation there about 12 degrees east), LOC mode
// the KSBD localiser inbound, and on its back course (the back-course
// switch on) outbound from the field.  Each converges on its course from
// the side it started on: after five minutes within 0.2 nm of it, worked
// out here from the sphere, and the needle within a degree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EVENT.h"
#include "FUNCT_local.h"
#include "INITGEN.h"
#include "INITPLN.h"
#include "INTEG.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "cycle_frames.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

const char* kTrainer = "Aircraft:General Aviation:Trainer 152:Trainer.acf";
constexpr double kD2R = M_PI / 180;
constexpr double kEarth = 6378145.0;   // m, the simulator's Earth radius
constexpr double kNm = 1852.0;
constexpr int kFrames = 300 * 50;      // five minutes at 0.02 s

double bearing_from(double lat1, double lon1, double lat2, double lon2)
{
  const double p1 = lat1 * kD2R, p2 = lat2 * kD2R, dl = (lon2 - lon1) * kD2R;
  const double b = atan2(sin(dl) * cos(p2), cos(p1) * sin(p2) - sin(p1) * cos(p2) * cos(dl));
  return fmod(b / kD2R + 360, 360);
}
double distance(double lat1, double lon1, double lat2, double lon2)
{
  const double p1 = lat1 * kD2R, p2 = lat2 * kD2R, dl = (lon2 - lon1) * kD2R;
  return acos(fmin(1.0, sin(p1) * sin(p2) + cos(p1) * cos(p2) * cos(dl))) * kEarth;
}
void point_along(double lat1, double lon1, double brg, double m, double* lat2, double* lon2)
{
  const double p1 = lat1 * kD2R, t = brg * kD2R, d = m / kEarth;
  const double p2 = asin(sin(p1) * cos(d) + cos(p1) * sin(d) * cos(t));
  *lat2 = p2 / kD2R;
  *lon2 = lon1 + atan2(sin(t) * sin(d) * cos(p1), cos(d) - sin(p1) * sin(p2)) / kD2R;
}

enum Mode { NAV, LOC, BACK };

struct Case {
  const char* what;
  Mode mode;
  double side_nm;   // start offset, + to the right of the course's direction
};

const Case kCases[] = {
    {"NAV 2 nm left of the LAX 250 radial", NAV, -2}, {"NAV 2 nm right of the LAX 250 radial", NAV, 2},
    {"LOC 2 nm left of the KSBD localiser", LOC, -2}, {"LOC 2 nm right of the KSBD localiser", LOC, 2},
    {"back course, 2 nm right of it outbound", BACK, 2},
};

struct Result {
  double start_off_nm = 0, end_off_nm = 0, end_needle = 0;
  int ntf = -1;
  bool modes_kept = true, finite = true;
};
std::vector<Result> results;
int failures_to_find = 0;

int find_aid(int type, const char* id)
{
  for (int n = 0; n <= nav_wrl_max && n < NAV_WRL_CAP; n++)
    if (nav_type[n] == type && !strcmp(nav_id[n], id)) return n;
  return -1;
}

// Where the aircraft is across the course: metres to the right of the
// great circle from (lat0, lon0) along true course `crs`.
double cross_track(double lat0, double lon0, double crs)
{
  double lat, lon, el;
  latlonel_with_xyz_d(&lat, &lon, &el, flt[0].double_x, flt[0].double_y, flt[0].double_z);
  const double d = distance(lat0, lon0, lat, lon) / kEarth;
  const double b = (bearing_from(lat0, lon0, lat, lon) - crs) * kD2R;
  return asin(sin(d) * sin(b)) * kEarth;
}

void fly(const Case& c)
{
  Result r;
  const std::string path = std::string(app_path) + kTrainer;
  snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
  snprintf(set.plane_name[0], KL_STR, "%s", "Trainer.acf");
  load_plane(0);
  set.cycout = 0;
  atm.use_realwxr = 0;
  atm.wind_tbl = atm.burst_prob = atm.therm_prt = atm.rate_change = 0;
  for (int i = 0; i < ATM_WIND_LAYERS; i++) atm.wndspd[i] = atm.shrspd[i] = atm.shrdir[i] = atm.trblnc[i] = 0;

  // The course: its origin on the ground, its true direction, the
  // receiver's frequency and selected course.
  double lat0, lon0, crs, out_m;
  float h0, obs = 0;
  int freq;
  if (c.mode == NAV) {
    const int n = find_aid(3, "LAX");
    if (n < 0) {
      failures_to_find++;
      return;
    }
    lat0 = nav_lat[n];
    lon0 = nav_lon[n];
    obs = 250;
    crs = obs - mag_var_at((float)lat0, (float)lon0);   // the radial's true course, outbound
    out_m = 8 * kNm;
    h0 = nav_h[n];
    freq = nav_frq[n];
  } else {
    const int n = find_aid(4, "ISBD");
    if (n < 0) {
      failures_to_find++;
      return;
    }
    lat0 = nav_lat[n];
    lon0 = nav_lon[n];
    crs = c.mode == LOC ? nav_hdng[n] : nav_hdng[n] + 180;   // the way the aircraft flies
    // Inbound from 12 nm out before the antenna; outbound on the back
    // course from 5 nm out, beyond the threshold.
    out_m = c.mode == LOC ? -12 * kNm : 5 * kNm;
    h0 = nav_h[n];
    freq = nav_frq[n];
  }
  // The start: out along the course's line, then off to the side.
  const double line = c.mode == LOC ? crs + 180 : crs;
  double la, lo, sla, slo;
  point_along(lat0, lon0, line, fabs(out_m), &la, &lo);
  point_along(la, lo, crs + (c.side_nm > 0 ? 90 : -90), fabs(c.side_nm) * kNm, &sla, &slo);
  set.cus_lat = (float)sla;
  set.cus_lon = (float)slo;
  set.cus_alt = h0 + 900;
  set.cus_psi = (float)(crs + z_north_os((float)sla, (float)slo));
  set.cus_v = 1.5f * pln[0].est_Vs;
  init_flt_0(402, 0);
  nav.Nfreq[0] = freq;
  nav.OBS[0] = obs;
  r.start_off_nm = cross_track(lat0, lon0, crs) / kNm;

  set.ottoset_alt = 1;   // altitude hold takes the present altitude
  for (int k : {AP_NAV1, AP_HDG_NAV, AP_ALT_HOLD}) sim_handlekey(0, (unsigned char)set.key[k]);
  if (c.mode == BACK) set.mode_back = 1;   // the panel's back-course switch
  flit_struct& f = flt[0];
  for (int n = 0; n < kFrames; n++) {
    cycle_frames::frame();
    for (float v : {f.x, f.y, f.z, f.psi, f.phi, nav.hdefdeg[0]})
      if (!std::isfinite(v)) r.finite = false;
    if (set.mode_hdg != AP_HDG_NAV || set.mode_alt != AP_ALT_HOLD) r.modes_kept = false;
  }
  r.end_off_nm = cross_track(lat0, lon0, crs) / kNm;
  r.end_needle = nav.hdefdeg[0];
  r.ntf = nav.ntf[0];
  results.push_back(r);
}

void fly_all()
{
  for (const Case& c : kCases) fly(c);
}

}  // namespace

TEST(TrackingProgram, NavAndLocCaptureTheirCourseFromTwoMilesEitherSideAndOnTheBackCourse)
{
  results.clear();
  failures_to_find = 0;
  const cycle_frames::run_result run = cycle_frames::run_program("av_track_run", fly_all);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(failures_to_find, 0) << "the loaded region lacks the LAX VOR or the KSBD localiser";
  ASSERT_EQ(results.size(), std::size(kCases));
  for (size_t i = 0; i < results.size(); i++) {
    const Result& r = results[i];
    const Case& c = kCases[i];
    printf("%-40s start %+5.2f nm, end %+6.3f nm off, needle %+6.2f, flag %d\n", c.what, r.start_off_nm,
           r.end_off_nm, r.end_needle, r.ntf);
    EXPECT_TRUE(r.finite) << c.what;
    EXPECT_TRUE(r.modes_kept) << c.what;
    EXPECT_NEAR(r.start_off_nm, c.side_nm, 0.05) << c.what;
    // Within a tenth of the start's offset, from the side it started on
    // (an intercept that overshoots by more would be a turn the wrong way).
    EXPECT_LT(fabs(r.end_off_nm), 0.2) << c.what;
    EXPECT_GT(r.end_off_nm * c.side_nm, -0.1) << c.what;
    EXPECT_LT(fabs(r.end_needle), 1.0) << c.what;
    EXPECT_EQ(r.ntf, c.mode == NAV ? 2 : 1) << c.what;
  }
}
