// Approach vectors in a whole run of the simulator (`--fixed-dt 0.02` in
// the process): the default airliner starts 15 nm south-west of San
// Bernardino at 6,000 ft, south of the ILS 06 final and heading along it,
// with the autopilot holding its speed, altitude and the heading selector.
// The pilot asks for the ILS 06; each heading the controller gives is set
// on the selector.  The controller must go on vector by vector (the
// running request repeated once a second) and clear the approach once
// the aircraft is on the localizer: within 8 degrees of the course seen
// from the aid, heading within 45 degrees of it, inside 20 nm.  A second
// run asks through an IFR flight plan's arrival instead: the check-in with
// approach requests the same ILS.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DO_ATC.h"
#include "EVENT.h"
#include "FUNCT_local.h"
#include "INITGEN.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "test_support.h"
#include "traced_sim_run.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

constexpr double kD2R = M_PI / 180;
constexpr double kStartNm = 15;            // from the localizer antenna
constexpr double kStartSide = 35;          // degrees of bearing south of the final
constexpr int kEngageFrame = 10;           // flying frames after the start
constexpr int kMaxFrames = 6 * 60 * 50;    // six minutes

double wrap180(double a)
{
  a = fmod(a + 180, 360);
  return (a < 0 ? a + 360 : a) - 180;
}

struct Approach {
  bool by_plan = false;                    // the flight plan's approach phase asks
  int flying = 0, aid = -1, cleared_at = -1;
  double crs = 0;                          // the localizer's true course
  std::string request, last_said;
  std::vector<std::string> vectors;        // the controller's calls to the user before the clearance
  std::vector<int> headings;               // the headings those calls gave
  std::string clearance;
  double off = 999, err = 999, d_nm = 999; // where the clearance found the aircraft
  bool finite = true;
} a;

// The aircraft's geometry against the aid, as the controller measures it.
void geometry(double* off, double* err, double* d_nm)
{
  float tx, ty, tz;
  xyz_with_latlonel(&tx, &ty, &tz, nav_lat[a.aid], nav_lon[a.aid], nav_h[a.aid]);
  const double dx = tx - flt[0].x, dz = flt[0].z - tz;
  const double b = atan2(dx, dz) / kD2R;
  *off = wrap180(b - a.crs);
  *err = wrap180(flt[0].psi - a.crs);
  *d_nm = hypot(dx, dz) / 1852;
}

// The heading of a call, "... heading 3 3 0 ...", or -1.
int heading_of(const std::string& s)
{
  const size_t at = s.find("heading ");
  if (at == std::string::npos) return -1;
  int h = 0, digits = 0;
  for (size_t i = at + 8; i < s.size() && digits < 3; i++) {
    if (s[i] == ' ') continue;
    if (s[i] < '0' || s[i] > '9') return -1;
    h = h * 10 + (s[i] - '0'), digits++;
  }
  return digits == 3 ? h % 360 : -1;
}

// Nothing of the world is drawn: the terrain, airports, scenery,
// aircraft, background and panel passes are taken over as a plugin may,
// so the minutes of flight run quickly.
int (*host_hook)(int) = nullptr;
int draw_nothing(int code)
{
  const int answer = host_hook ? host_hook(code) : 1;
  return code == 2 || code == 8 || code == 10 || code == 12 || code == 14 ? 0 : answer;
}

void fly(const char* stage)
{
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0 || mnw.paused) return;
  a.flying++;
  if (a.flying == 1) {
    host_hook = KL_host.AVPDoDrawingHook;
    KL_host.AVPDoDrawingHook = draw_nothing;
    for (int n = 0; n <= nav_wrl_max && n < NAV_WRL_CAP; n++)
      if (nav_type[n] == 4 && !strcmp(nav_name[n], "KSBD 06 ILS") && nav_inreg[n]) a.aid = n;
    if (a.aid < 0) return;
    a.crs = fmod(std::lround(nav_hdng[a.aid]), 1000);
    // Calm air and no other traffic on the frequency.
    atm.use_realwxr = 0;
    atm.wind_tbl = atm.burst_prob = atm.therm_prt = atm.rate_change = 0;
    for (int i = 0; i < ATM_WIND_LAYERS; i++) atm.wndspd[i] = atm.shrspd[i] = atm.shrdir[i] = atm.trblnc[i] = 0;
    set.radio_chatter = 0;
    // kStartNm out from the aid on a bearing kStartSide south of the
    // final's, heading along the course.
    const double brg = (a.crs + 180 - kStartSide) * kD2R, d = kStartNm * 1852;
    const double lat = nav_lat[a.aid] + d * cos(brg) / 111195.0;
    const double lon = nav_lon[a.aid] + d * sin(brg) / (111195.0 * cos(lat * kD2R));
    set.cus_lat = (float)lat;
    set.cus_lon = (float)lon;
    set.cus_alt = 6000 * 0.3048f;
    set.cus_psi = (float)(a.crs + z_north_os((float)lat, (float)lon));
    set.cus_v = 1.6f * pln[0].est_Vs;
    init_flt_0(402, 0);
    return;
  }
  if (a.aid < 0) return;
  for (float v : {flt[0].x, flt[0].y, flt[0].z, flt[0].psi}) a.finite = a.finite && std::isfinite(v);
  if (a.flying == kEngageFrame) {
    set.ottoset_spd = set.ottoset_hdg = set.ottoset_alt = 1;
    sim_handlekey(0, (unsigned char)set.key[AP_SPD_THROTTLE]);
    sim_handlekey(0, (unsigned char)set.key[AP_HDG_SELECT]);
    sim_handlekey(0, (unsigned char)set.key[AP_ALT_HOLD]);
    if (a.by_plan) {
      // An IFR plan to San Bernardino in its approach phase; the pilot
      // checks in with approach, as the ATC menu's check-in row does.
      for (int k = 0; k <= apt_wrl_max && k < APT_WRL_CAP; k++)
        if (!strcmp(apt_id[k], "KSBD")) atc.plan_apt_wrl = k;
      fpl.onfile = fpl.activated = fpl.ifr = 1;
      atc.plan_phase = 6;
      atc.waiting_new_frq = 0;
      handle_plan(1);
    } else {
      // The pilot's request, as the ATC menu's ILS page puts it.
      a.request = std::string("request ILS") + nav_name[a.aid];
      controller_respond(a.request.c_str());
    }
  }
  if (a.flying < kEngageFrame) return;
  if (a.cleared_at > 0) {
    // A few frames on, the clearance is on the screen; with
    // AV_PICTURES_DIR set that frame is kept there as "atc_clearance.ppm".
    const char* pictures = getenv("AV_PICTURES_DIR");
    if (pictures && a.flying == a.cleared_at + 3) {
      GLint vp[4];
      glGetIntegerv(GL_VIEWPORT, vp);
      std::vector<unsigned char> px((size_t)vp[2] * vp[3] * 3);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, vp[2], vp[3], GL_RGB, GL_UNSIGNED_BYTE, px.data());
      if (FILE* f = fopen((fs::path(pictures) / "atc_clearance.ppm").c_str(), "wb")) {
        fprintf(f, "P6 %d %d 255\n", vp[2], vp[3]);
        for (int y = vp[3] - 1; y >= 0; y--) fwrite(&px[(size_t)y * vp[2] * 3], 1, (size_t)vp[2] * 3, f);
        fclose(f);
      }
    }
    if (a.flying == a.cleared_at + 5) MACIBM_quit_command();
    return;
  }
  const std::string said = mnw.verbal_string;
  if (said == a.last_said) return;
  a.last_said = said;
  // Only the controller's calls to the user: they open with its call sign.
  if (said.compare(0, strlen(atc.callsign_for_us), atc.callsign_for_us) != 0) return;
  if (said.find("intercept localizer") != std::string::npos) {
    a.clearance = said;
    geometry(&a.off, &a.err, &a.d_nm);
    a.cleared_at = a.flying;
    return;
  }
  const int h = heading_of(said);
  a.vectors.push_back(said);
  a.headings.push_back(h);
  if (h >= 0) nav.hd_sel = (float)h;
}

void fly_the_approach(bool by_plan)
{
  TracedSimRun sim("av_atc_ils_");
  a = Approach{};
  a.by_plan = by_plan;
  const int rc = sim.run(kMaxFrames, fly, host_hook);
  ASSERT_EQ(rc, 0) << sim.error_out();
  ASSERT_GE(a.aid, 0) << "the loaded region has no KSBD 06 localizer";

  for (size_t k = 0; k < a.vectors.size(); k++) printf("vector %zu: %s\n", k, a.vectors[k].c_str());
  printf("clearance: %s\noff %.1f, heading error %.1f, %.1f nm after %d frames\n", a.clearance.c_str(), a.off,
         a.err, a.d_nm, a.flying);
  EXPECT_TRUE(a.finite);
  ASSERT_FALSE(a.vectors.empty()) << "the controller said nothing";
  EXPECT_NE(a.vectors[0].find("vectors KSBD 06 ILS, if you would like another approach instead just tell me."),
            std::string::npos)
      << a.vectors[0];
  int with_heading = 0;
  for (size_t k = 0; k < a.vectors.size(); k++) {
    EXPECT_EQ(a.vectors[k].find("say again"), std::string::npos) << "call " << k << ": " << a.vectors[k];
    // Words are one blank apart and no blank stands before a stop or a
    // comma, whichever parts a call has.
    for (const char* stray : {"  ", " .", " ,"})
      EXPECT_EQ(a.vectors[k].find(stray), std::string::npos) << "call " << k << ": \"" << a.vectors[k] << "\"";
    if (a.headings[k] >= 0) with_heading++;
  }
  EXPECT_GE(with_heading, 3) << "fewer than three vectors before the clearance";
  ASSERT_FALSE(a.clearance.empty()) << "the approach was never cleared";
  EXPECT_NE(a.clearance.find("cleared KSBD 06 ILS contact tower."), std::string::npos) << a.clearance;
  EXPECT_LT(fabs(a.off), 8) << "cleared off the localizer";
  EXPECT_LT(fabs(a.err), 45) << "cleared heading away from the course";
  EXPECT_LT(a.d_nm, 20);
  EXPECT_EQ(atc.vectors_in_progress, 0) << "the vectors did not end at the hand-off";
  EXPECT_EQ(atc.plan_phase, 7) << "not handed to the tower";
  fs::remove_all(sim.d);
}

}  // namespace

TEST(AtcApproachProgram, IlsVectorsGoOnToTheLocalizerAndTheApproachIsCleared) { fly_the_approach(false); }

// The arrival phase of an IFR flight plan asks for the same approach at
// check-in, and the vectors go on in the same way.
TEST(AtcApproachProgram, TheFlightPlansArrivalIsVectoredToTheLocalizerAlike) { fly_the_approach(true); }
