// The autopilot of a whole run of the simulator (`--fixed-dt 0.02` in the
// process): the user flies the default trainer, starts over a VOR at height,
// sets the throttle and engages heading select and altitude hold with the
// keys of the keys file, and the trainer holds both for five minutes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "EVENT.h"
#include "FUNCT_local.h"
#include "INITGEN.h"
#include "INLINE.h"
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

// Runs the simulator for `frames` frames of 0.02 s on the program folder
// `data` and the settings folder `prefs`, `pilot` acting at every frame's end.
int run(const fs::path& data, const fs::path& prefs, long frames, void (*pilot)(const char*))
{
  std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs", prefs.string(),
                                   "--frames", std::to_string(frames), "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  if (plat_parse_options((int)argv.size(), argv.data(), "aerovant") >= 0) return -1;
  KL_frame_trace = pilot;
  const int rc = sim_winmain();
  KL_frame_trace = nullptr;
  return rc;
}

// The first session: the user picks the trainer and asks the autopilot to
// take the present heading and altitude as its targets on engaging; the
// program keeps both in its settings file when the session ends.
void choose_trainer(const char* stage)
{
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0) return;
  const std::string path = std::string(app_path) + kTrainer;
  if (path.size() >= KL_STR) return;
  memcpy(set.plane_path[0], path.c_str(), path.size() + 1);
  snprintf(set.plane_name[0], KL_STR, "%s", "Trainer.acf");
  set.ottoset_hdg = set.ottoset_alt = 1;
}

// The aircraft's elevation above the sea in metres: the local frame's y is
// not, it falls away from the region's centre with the Earth's curve.
float elevation(const flit_struct& f)
{
  double lat, lon, el;
  latlonel_with_xyz_d(&lat, &lon, &el, f.double_x, f.double_y, f.double_z);
  return (float)el;
}

// The second session, flown by the user.
constexpr int kEngageFrame = 10;      // flying frames after the start at height
constexpr int kHoldFrames = 15000;   // five minutes of 0.02 s

struct Flight {
  int flying = 0;         // presented frames with the flight on the screen
  int started = -1;       // the frame of the start over the VOR
  int engaged = -1;       // the frame the modes were engaged
  int held = 0;           // frames measured since
  std::string aircraft;   // what start-up loaded for the user
  float vor_h_m = 0, start_psi = 0, throttle = 0, start_throttle = 0;
  float alt_target_ft = 0, hdg_target = 0, geo_at_engage = 0;
  float worst_alt_ft = 0, worst_hdg = 0, worst_geo_ft = 0, worst_bank = 0;
  float low_agl_m = 1e9f, v_lo_kt = 1e9f, v_hi_kt = 0;
  bool finite = true, modes_kept = true, touched = false;
} fl;

void pilot(const char* stage)
{
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0 || mnw.paused) return;
  flit_struct& f = flt[0];
  fl.flying++;
  if (fl.flying == 1) {
    fl.aircraft = set.plane_name[0];
    // The first VOR of the region's list from the start menu: the trainer
    // 1000 m above it, flying at half as fast again as its stall speed.
    sim_handlemenu(1200);
    fl.started = fl.flying;
    fl.vor_h_m = vor_to_index[0] >= 0 ? nav_h[vor_to_index[0]] : -1e6f;
    fl.start_psi = f.psi;
    return;
  }
  if (fl.started < 0) return;
  if (fl.flying == fl.started + kEngageFrame) {
    // F2 three times: the throttle three steps (15 %) up from the lever
    // the start trimmed it with, power the trainer would climb away with;
    // then heading select and altitude hold.
    fl.start_throttle = f.ENGN_thro[0];
    for (int i = 0; i < 3; i++) MACIBM_handlekey(0x71);
    sim_handlekey(0, (unsigned char)set.key[13]);
    sim_handlekey(0, (unsigned char)set.key[17]);
    fl.engaged = fl.flying;
    fl.throttle = f.ENGN_thro[0];
    fl.alt_target_ft = set.al_hold;
    fl.hdg_target = nav.hd_sel;
    fl.geo_at_engage = elevation(f);
    return;
  }
  if (fl.engaged < 0 || fl.held >= kHoldFrames) return;
  fl.held++;
  const float geo_ft = (elevation(f) - fl.geo_at_engage) * con.mtrstoft;
  const float alt_ft = f.h_ind * con.mtrstoft - fl.alt_target_ft;
  const float hdg = wrap180_any(f.psi - fl.hdg_target);
  for (float v : {f.x, f.y, f.z, f.psi, f.the, f.phi, f.v, f.P, f.Q, f.R, f.h_ind, f.elv_trim})
    if (!std::isfinite(v)) fl.finite = false;
  if (set.mode_hdg != 13 || set.mode_alt != 17 || set.fd_mode != 2 || nav.hd_sel != fl.hdg_target ||
      set.al_hold != fl.alt_target_ft)
    fl.modes_kept = false;
  if (f.onground_any) fl.touched = true;
  fl.worst_alt_ft = fmaxf(fl.worst_alt_ft, fabsf(alt_ft));
  fl.worst_geo_ft = fmaxf(fl.worst_geo_ft, fabsf(geo_ft));
  fl.worst_hdg = fmaxf(fl.worst_hdg, fabsf(hdg));
  fl.worst_bank = fmaxf(fl.worst_bank, fabsf(f.phi));
  fl.low_agl_m = fminf(fl.low_agl_m, f.y_agl);
  fl.v_lo_kt = fminf(fl.v_lo_kt, f.v_ind);
  fl.v_hi_kt = fmaxf(fl.v_hi_kt, f.v_ind);
  if (fl.held % 1500 == 0)
    printf("t %5.0f s  alt %+7.1f ft  geo %+7.1f ft  hdg %+6.2f  phi %+6.2f  the %+6.2f  trim %+.3f  "
           "%5.1f kt\n",
           fl.held * 0.02f, alt_ft, geo_ft, hdg, f.phi, f.the, f.elv_trim, f.v_ind);
}

}  // namespace

// The targets are what the aircraft had when the modes were engaged (the
// capture settings are on): the altitude of the start, 1000 m above the
// VOR, and the start's heading, north, where the heading wraps through
// 0/360.  The hold is measured from the engaging frame on, with no settling
// time: the start is trimmed for level flight at its speed, but the
// throttle is then set 15 % higher, with which the trainer would climb
// away.
TEST(AutopilotRun, TheTrainerHoldsHeadingAndAltitudeForFiveMinutes)
{
  const fs::path d = fs::temp_directory_path() / ("sim_autopilot_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  fs::create_directories(prefs);

  ASSERT_EQ(run(data, prefs, 3, choose_trainer), 0) << slurp(data / "Error.out");
  ASSERT_TRUE(fs::exists(prefs / "Avsuite 6 Aerovant.prf")) << "the session kept no settings";

  fl = Flight{};
  ASSERT_EQ(run(data, prefs, kEngageFrame + kHoldFrames + 5, pilot), 0) << slurp(data / "Error.out");
  EXPECT_EQ(fl.aircraft, "Trainer.acf") << "start-up did not load the trainer of the settings";
  ASSERT_GT(fl.engaged, 0) << "the flight never reached the engaging frame";
  ASSERT_EQ(fl.held, kHoldFrames) << "the run ended before five minutes of hold";
  printf("VOR %.0f m, start heading %.1f, throttle %.2f; targets %.0f ft, %.1f deg; worst: altitude "
         "%.1f ft, elevation %.1f ft, heading %.2f deg, bank %.1f deg; lowest %.0f m above ground; "
         "%.0f..%.0f kt\n",
         fl.vor_h_m, fl.start_psi, fl.throttle, fl.alt_target_ft, fl.hdg_target, fl.worst_alt_ft,
         fl.worst_geo_ft, fl.worst_hdg, fl.worst_bank, fl.low_agl_m, fl.v_lo_kt, fl.v_hi_kt);

  ASSERT_GT(fl.vor_h_m, -1e5f) << "the region lists no VOR to start over";
  // The targets: standard air, so the altimeter reads the height above the
  // sea, (VOR + 1000 m) / 0.3048 ft; north, give or take the turn of the
  // local grid when the region moves a tile under the start in its first
  // frames: the nose keeps its direction over the ground, which in the new
  // tile's grid is the meridians' convergence over one degree of longitude,
  // sin(34 deg) = 0.56 deg, away from the old grid's north.
  EXPECT_NEAR(fl.alt_target_ft, (fl.vor_h_m + 1000) / 0.3048f, 30);
  EXPECT_NEAR(wrap180_any(fl.hdg_target), 0, 0.8f);
  EXPECT_NEAR(fl.throttle, fl.start_throttle + 0.15f, 0.001f);

  EXPECT_TRUE(fl.finite);
  EXPECT_TRUE(fl.modes_kept) << "the autopilot let go of a mode or a target";
  EXPECT_FALSE(fl.touched);
  EXPECT_LT(fl.worst_alt_ft, 100) << "indicated altitude off its target";
  EXPECT_LT(fl.worst_geo_ft, 100) << "elevation off the elevation at engaging";
  EXPECT_LT(fl.worst_hdg, 5) << "heading off the bug";
  fs::remove_all(d);
}
