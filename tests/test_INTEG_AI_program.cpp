// Ten minutes of the simulator on the default fleet and world, started in
// the process with --frames and --fixed-dt: every traffic slot stays finite
// and inside the loaded region all the way, and some of them land on the
// runway in use at the user's start airport.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

struct watch {
  int frames = 0;
  int bad = 0;                 // frames with a slot not finite or outside the region
  std::string first_bad;
  int landed[ACFT_SLOTS] = {};
  int started_at_airport = -1; // the user within 12 nm of the traffic's runway at the first frame
} w;

void check_frame(const char* stage)
{
  if (strcmp(stage, "APPLICATION_update") != 0 || mnw.top_win != 0) return;
  w.frames++;
  if (w.frames == 1) {
    // The start airport is the one the user starts at.  While the flight
    // start places every flight at one fixed point and leaves the start
    // airport at the first of the database, the test names the airport
    // whose runway lies nearest that point, as a real start would.
    float best = 1e30f;
    for (int a = 0; a <= apt_wrl_max; a++)
      for (int r = apt_lo_ind[a]; r <= apt_hi_ind[a]; r++) {
        float x, y, z;
        xyz_with_latlonel(&x, &y, &z, rwy_lat[r], rwy_lon[r], apt_h[a]);
        const float d = hypotf(x - flt[0].x, z - flt[0].z);
        if (d < best) {
          best = d;
          msc.loc_apt_wrl = a;
        }
      }
    // The user waits on the ground 400 m beside the start runway, not on
    // it: the traffic keeps off a runway the user stands on.
    const float H = flt[0].psi * con.degtorad;
    flt[0].double_x = flt[0].x = flt[0].x + 400 * cosf(H);
    flt[0].double_z = flt[0].z = flt[0].z + 400 * sinf(H);
    float svx, svy, svz;
    const float g = find_local_y(flt[0].x, flt[0].z, &svx, &svy, &svz, &flt[0].i, &flt[0].j, 0, "test");
    flt[0].double_y = flt[0].y = g + pln[0].h_eqlbm;
  }
  const int apt = msc.ai_apt_wrl_use, rwy = msc.ai_rwy_wrl_use;
  const bool have_rwy = apt >= 0 && apt <= apt_wrl_max && rwy >= 0 && rwy <= rwy_wrl_max;
  float rx = 0, ry = 0, rz = 0;
  if (have_rwy) xyz_with_latlonel(&rx, &ry, &rz, rwy_lat[rwy], rwy_lon[rwy], apt_h[apt]);
  if (w.started_at_airport < 0 && w.frames > 2)
    w.started_at_airport =
        have_rwy && hypotf(flt[0].x - rx, flt[0].z - rz) < 12 * 1852.0f ? 1 : 0;
  for (int p = 1; p < ACFT_SLOTS; p++) {
    if (!set.plane_name[p][0] || w.frames < 3) continue;
    const flit_struct& f = flt[p];
    const bool finite = std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z) &&
                        std::isfinite(f.v) && std::isfinite(f.psi);
    const bool inside = f.x >= mnw.lox && f.x <= mnw.hix && f.z >= mnw.loz && f.z <= mnw.hiz;
    if (!(finite && inside)) {
      if (!w.bad++)
        w.first_bad = "slot " + std::to_string(p) + " at frame " + std::to_string(w.frames) +
                      ": " + std::to_string(f.x) + ", " + std::to_string(f.y) + ", " +
                      std::to_string(f.z);
    }
    if (!have_rwy) continue;
    const float d2r = con.degtorad, s = sinf(rwy_hdng[rwy] * d2r), c = cosf(rwy_hdng[rwy] * d2r);
    const float along = (f.x - rx) * s - (f.z - rz) * c, across = (f.x - rx) * c + (f.z - rz) * s;
    if (fabsf(along) < rwy_len[rwy] / 2 && fabsf(across) < rwy_width[rwy] / 2 + 10 &&
        f.h - apt_h[apt] < pln[p].h_eqlbm + 1)
      w.landed[p] = 1;
  }
}

TEST(TrafficProgram, TenMinutesOfTrafficStayInTheRegion)
{
  const fs::path d = fs::temp_directory_path() / ("av_traffic_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  fs::create_directories(d / "prefs");
  const std::string data = (d / "data").string(), prefs = (d / "prefs").string();
  std::vector<std::string> args = {"aerovant", "--data", data, "--prefs", prefs,
                                   "--frames", "12000", "--fixed-dt", "0.05",
                                   "--window", "256x192"};   // small: ten minutes drawn quickly
  std::vector<char*> argv;
  for (std::string& s : args) argv.push_back(s.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
  KL_frame_trace = check_frame;
  ASSERT_EQ(sim_winmain(), 0);
  KL_frame_trace = nullptr;

  EXPECT_GT(w.frames, 11000);
  EXPECT_EQ(w.bad, 0) << w.first_bad;
  int loaded = 0, landings = 0;
  for (int p = 1; p < ACFT_SLOTS; p++) {
    loaded += set.plane_name[p][0] ? 1 : 0;
    landings += w.landed[p];
  }
  EXPECT_EQ(loaded, 7);
  const int apt = msc.ai_apt_wrl_use;
  std::cout << "traffic airport " << (apt >= 0 && apt <= apt_wrl_max ? apt_id[apt] : "none")
            << ", user started there: " << w.started_at_airport << ", slots that landed: "
            << landings << "\n";
  // The traffic flies its circuits at the user's start airport.
  EXPECT_EQ(w.started_at_airport, 1);
  EXPECT_GE(landings, 1);
  fs::remove_all(d);
}

}  // namespace
