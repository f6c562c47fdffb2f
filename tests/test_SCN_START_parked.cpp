// A whole run of the simulator (`--frames 300 --fixed-dt 0.02` in the
// process) with the aircraft parked on the default runway and on the
// carrier's catapult: it stays on that surface every frame, with the scene
// drawn and with a plugin taking the terrain and object drawing while the
// eye looks backward.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GENWRLD.h"
#include "INITGEN.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "EVENT.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

int refuse_world(int code) { return code == 2 || code == 8 ? 0 : 1; }

struct Run {
  bool carrier = false, drawing_off = false;
  int frames = 0, started_at = -1, lost = 0, sunk = 0;
  float worst = 0;   // m, deepest the aircraft's reference went below its resting height
};
Run run;

// Each presented frame: the start of the run's case, then what the ground
// contact will stand on next.
void watch(const char* stage)
{
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0) return;
  run.frames++;
  if (run.started_at < 0) {
    run.started_at = run.frames;
    if (run.carrier) init_flt_0(1404, 0);
    if (run.drawing_off) {
      KL_host.AVPDoDrawingHook = refuse_world;
      con.view_type = 604;   // looking backward from the cockpit
    }
    return;
  }
  if (run.frames < run.started_at + 5) return;
  const int on = run.carrier ? env.over_carr : env.over_obs;
  if (!on) run.lost++;
  float svx, svy, svz;
  int i = flt[0].i, j = flt[0].j;
  const float ground = find_local_y(flt[0].x, flt[0].z, &svx, &svy, &svz, &i, &j, 1, "parked test");
  const float below = ground + pln[0].h_eqlbm - flt[0].y;
  run.worst = fmaxf(run.worst, below);
  if (below > 1.0f) run.sunk++;
}

void run_program(bool carrier, bool drawing_off)
{
  run = Run{};
  run.carrier = carrier, run.drawing_off = drawing_off;
  const fs::path d = fs::temp_directory_path() / ("scn_parked_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  fs::create_directories(prefs);
  std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs", prefs.string(),
                                   "--frames", "300", "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
  auto saved = KL_host.AVPDoDrawingHook;
  KL_frame_trace = watch;
  ASSERT_EQ(sim_winmain(), 0) << slurp(data / "Error.out");
  KL_frame_trace = nullptr;
  KL_host.AVPDoDrawingHook = saved;
  fs::remove_all(d);
}

}  // namespace

TEST(ParkedAircraft, StaysOnItsRunwayOrDeckWithTheSceneDrawnOrNot)
{
  struct Case {
    bool carrier, drawing_off;
    const char* what;
  } cases[] = {
      {false, false, "on the runway, scene drawn"},
      {false, true, "on the runway, world drawing taken, looking back"},
      {true, false, "on the catapult, scene drawn"},
      {true, true, "on the catapult, world drawing taken, looking back"},
  };
  for (const Case& c : cases) {
    run_program(c.carrier, c.drawing_off);
    EXPECT_GE(run.frames, 290) << c.what;
    EXPECT_EQ(run.lost, 0) << c.what << ": frames without the surface under the aircraft";
    EXPECT_EQ(run.sunk, 0) << c.what << ": frames sunk through it, worst " << run.worst << " m";
  }
}
