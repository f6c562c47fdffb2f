// The computer pilot over the mountains of the default region, in the real
// program started on the default data and flown by the simulator's own
// cycle with a fixed frame (`--fixed-dt 0.02`): placed low at the foot of
// the San Bernardino Mountains and heading into them, "Computer Flies"
// takes the airliner over them and about for 15 minutes of its own random
// headings and altitudes, and never touches the ground: no crash, no
// restart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EVENT.h"
#include "INITGEN.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_flit.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "cycle_frames.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

constexpr int kMenuComputerFlies = 718;
constexpr float kMinutes = 15;

struct flown {
  bool airborne = false;
  int restarts = 0;              // a jump of more than 2 km in one frame: back on the runway
  int touches_after_lift = 0;    // frames on the ground once airborne
  float least_clearance_ft = 1e9f;
  float highest_ground_ft = 0;
  float climbed_to_ft = 0;
  bool finite = true;
} r;

void fly()
{
  flit_struct& f = flt[0];
  // Placed at the foot of the San Bernardino Mountains north of the field,
  // heading north into them at 4,300 ft: the ridge ahead rises past 8,000 ft
  // within 15 km.  The computer pilot takes over from there.
  set.cus_lat = 34.16f;
  set.cus_lon = -117.22f;
  set.cus_alt = 1300;   // m
  set.cus_psi = 0;
  set.cus_v = 300;
  init_flt_0(402, 0);
  APPLICATION_handlemenu(kMenuComputerFlies);
  const int frames = (int)(kMinutes * 60 / 0.02f);
  double plat = f.lat, plon = f.lon;
  for (int n = 0; n < frames; n++) {
    // The scene, not drawn here, says each frame whether the aircraft is
    // over an object; once airborne it is over none (the field's hangars
    // and tower are far below and behind).
    if (r.airborne) env.over_obs = 0, env.obj_y_top = -9999;
    cycle_frames::frame();
    if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z)) {
      r.finite = false;
      return;
    }
    // On the globe: a shift of the region moves the local frame under it.
    const double jump = std::hypot(f.lat - plat, (f.lon - plon) * std::cos(f.lat * M_PI / 180)) * 111e3;
    plat = f.lat, plon = f.lon;
    if (jump > 2000) r.restarts++;
    const float agl_ft = f.y_agl * con.mtrstoft;
    if (!r.airborne && agl_ft > 1500) r.airborne = true;
    if (!r.airborne) continue;
    if (f.onground_any) r.touches_after_lift++;
    r.least_clearance_ft = fminf(r.least_clearance_ft, agl_ft);
    r.highest_ground_ft = fmaxf(r.highest_ground_ft, env.local_y_cg * con.mtrstoft);
    r.climbed_to_ft = fmaxf(r.climbed_to_ft, f.y * con.mtrstoft);
  }
}

}  // namespace

TEST(ComputerPilotProgram, FifteenMinutesOverTheMountainsWithoutTouchingTheGround)
{
  r = {};
  const cycle_frames::run_result run = cycle_frames::run_program("av_ai_mountains", fly);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(r.finite);
  ASSERT_TRUE(r.airborne) << "it never took off";
  EXPECT_EQ(r.restarts, 0) << run.errors;
  EXPECT_EQ(r.touches_after_lift, 0);
  // Aimed low at the ridge, it climbs over it with room to spare, and
  // keeps its margin of thousands of feet from then on.
  EXPECT_GT(r.least_clearance_ft, 300) << "highest ground " << r.highest_ground_ft;
  EXPECT_EQ(run.errors.find("The aircraft crashed"), std::string::npos) << run.errors;
  // Over the mountains, not only over the valleys.
  EXPECT_GT(r.highest_ground_ft, 6000) << "climbed to " << r.climbed_to_ft;
}
