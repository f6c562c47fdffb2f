// The auto-generated scenery at the default settings, in a whole run of the
// simulator on the shipped data: placed 1,000 ft over the town nearest the
// default start, the frame's auto-generation pass draws the town's
// buildings, and does so by the dozen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "EVENT.h"
#include "FUNCT_local.h"
#include "INITGEN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SCN_CUS-SPEC.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "scripted_sim_run.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

struct DefaultAutoScenery : ScriptedSimRun {
  DefaultAutoScenery() : ScriptedSimRun("av_autogen_") {}
};

// A cell whose land use places objects, with its three neighbours to the
// east and north doing so too, nearest the aircraft.
bool town_cell(int* ti, int* tj)
{
  auto builds = [](int i, int j) {
    const int use = landuse[i][j];
    if (use < 0 || use >= LAND_USES || is_apt[i][j]) return false;
    const int lu = con.tex_of_use[use];
    return lu >= 0 && lu < LAND_TEXES && spe.obj_max[lu] > 0;
  };
  double best = 1e30;
  for (int i = 10; i < REGN_NODES_I - 11; i++)
    for (int j = 10; j < REGN_NODES_J - 11; j++) {
      if (!(builds(i, j) && builds(i + 1, j) && builds(i, j + 1) && builds(i + 1, j + 1))) continue;
      const double d = hypot(planexyz[i][j][0] - flt[0].x, planexyz[i][j][2] - flt[0].z);
      if (d < best) best = d, *ti = i, *tj = j;
    }
  return best < 1e29;
}

TEST_F(DefaultAutoScenery, AThousandFeetOverTheTownTheBuildingsAreDrawn)
{
  bool found = false;
  int level = -1, drawn = -1;
  at_frame[10] = [&] {
    int i = 0, j = 0;
    found = town_cell(&i, &j);
    if (!found) return;
    double lat, lon, el;
    const float* a = planexyz[i][j];
    latlonel_with_xyz_d(&lat, &lon, &el, a[0], a[1], a[2]);
    set.cus_lat = (float)lat;
    set.cus_lon = (float)lon;
    set.cus_alt = (float)el + 1000 * con.fttomtrs;
    set.cus_psi = 0;
    set.cus_v = 0;
    init_flt_0(402, 0);
    mnw.paused = 1;
    // Looking down ahead: the forward view without the panel, pitched down.
    sim_handlekey(0, 'W');
  };
  at_stage = [&](const char* stage) {
    if (!strcmp(stage, "present") && frame_no + 1 == 30) level = set.aglevel, drawn = cus_spec_auto_objects();
  };
  run(31, "");
  ASSERT_TRUE(found) << "a town in the default region";
  EXPECT_EQ(level, 2) << "the default auto-generation level";
  EXPECT_GE(drawn, 50) << "buildings drawn in the frame";
}

}  // namespace
