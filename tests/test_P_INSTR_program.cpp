// The heading instruments in a whole run of the simulator in this process:
// the default airliner at the default start (--fixed-dt 0.02), lined up on
// its runway in the forward cockpit view, shows that runway's magnetic
// heading on the HSI card the panel draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "EVENT.h"
#include "INTEG.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "P_INSTR.h"
#include "SIM_MAIN.h"
#include "scripted_sim_run.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

struct Start : ScriptedSimRun {
  Start() : ScriptedSimRun("av_instr_start_") {}
};

float wrap360(float d)
{
  d = fmodf(d, 360);
  return d < 0 ? d + 360 : d;
}

TEST_F(Start, TheHsiCardShowsTheRunwaysMagneticHeading)
{
  // Frame 120: the value the card is drawn at is cleared as the frame
  // begins, so what is seen at its end is what this frame's panel drew.
  const int frame = 120;
  at_frame[frame] = [] { n_psi[0] = -1000; };
  float drawn = NAN, runway = NAN, variation = NAN, true_heading = NAN;
  int rwy = -1;
  at_stage = [&](const char* stage) {
    if (strcmp(stage, "present") != 0 || frame_no != frame - 1) return;
    drawn = n_psi[0];
    rwy = msc.loc_rwy_wrl;
    if (rwy < 0 || rwy >= RWY_WRL_CAP) return;
    runway = rwy_hdng[rwy];
    variation = mag_var_at(rwy_lat[rwy], rwy_lon[rwy]);
    true_heading = flt[0].psi;
  };
  run(frame + 5, "");
  ASSERT_GE(rwy, 0) << "the default start is on a runway";
  ASSERT_LT(rwy, RWY_WRL_CAP);
  ASSERT_GT(drawn, -1000) << "the panel drew the HSI in that frame";
  // Magnetic heading is the true one plus the variation where the runway
  // lies, as the variation table is signed.
  const float want = wrap360(runway + variation);
  float d = fmodf(drawn - want, 360);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  EXPECT_NEAR(d, 0, 1.0) << "drawn " << drawn << ", runway " << runway << " true, variation " << variation;
  EXPECT_GT(fabsf(variation), 1) << "a start where true and magnetic differ tells them apart";
  EXPECT_NEAR(fmodf(true_heading - runway + 540, 360) - 180, 0, 1.0) << "the aircraft is lined up";
}

}  // namespace
