// The user's own cockpit model in a whole run of the simulator: the
// sailplane, which asks for its model in the cockpit views, started at the
// default place; the pilot presses W for the forward view without the
// panel, then the next view round the aircraft twice, to look out to the
// left.  The same run with the aircraft's two model flags cleared saves a
// last frame that differs from the first only where the left wing lies:
// behind the eye and above it, so in the upper left of the picture.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "KL_TYPES_acft.h"
#include "general_prefs_rows.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

const char* kSailplane = "Aircraft/Gliders/Sailplane 15m/Sailplane.acf";

int run_aerovant(const fs::path& d, const std::string& args)
{
  const std::string cmd = "AV_LAST_FRAME_SHOT=1 '" AV_AEROVANT_EXE "' --data '" + (d / "data").string() +
                          "' --prefs '" + (d / "prefs").string() + "' " + args + " >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace

TEST(CockpitModelProgram, TheSailplanesOwnWingShowsInTheCockpitViewToTheLeft)
{
  const fs::path d = fs::temp_directory_path() / ("scn_cockpit_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data";
  make_data_folder(data);
  // The fleet is the default airliner, which start-up needs, and a copy of
  // the sailplane that the test can change.
  keep_only_aircraft(data, "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf");
  const fs::path acf = data / kSailplane;
  fs::create_directories(acf.parent_path());
  fs::copy_file(fs::path(AV_DATA_DIR) / kSailplane, acf);
  fs::create_directories(d / "prefs");

  std::string shipped = slurp(acf);
  const long frnt = ACF_HEAD_BYTES + (long)offsetof(acft_struct, draw_geo_frnt_views);
  const long side = ACF_HEAD_BYTES + (long)offsetof(acft_struct, draw_geo_side_views);
  ASSERT_GT((long)shipped.size(), side + 4);
  ASSERT_EQ(at_offset<int32_t>(shipped, frnt), 1) << "the shipped sailplane asks for its model";
  ASSERT_EQ(at_offset<int32_t>(shipped, side), 1);

  // A first short run writes the general preference file; the sailplane is
  // then named in it as the user's aircraft.
  ASSERT_EQ(run_aerovant(d, "--frames 3 --fixed-dt 0.02"), 0) << slurp(data / "Error.out");
  const fs::path gen = d / "prefs" / "Avsuite 6 Aerovant.prf";
  std::string prefs = slurp(gen);
  ASSERT_EQ((long)prefs.size(), row_at(55));
  const std::string name = "Sailplane.acf", path = acf.string();
  ASSERT_LT(path.size(), 500u);
  std::fill(prefs.begin() + row_at(1), prefs.begin() + row_at(3), '\0');
  prefs.replace(row_at(1), name.size(), name);
  prefs.replace(row_at(2), path.size(), path);

  // Shift and W, then r twice: the forward view without the panel, the view
  // 45 degrees to the left, the view 90 degrees to the left.
  spit(d / "script.txt",
       "100 keydown 0x10\n101 keydown 0x57\n102 keyup 0x57\n103 keyup 0x10\n"
       "110 keydown 0x52\n111 keyup 0x52\n120 keydown 0x52\n121 keyup 0x52\n");
  const std::string args = "--frames 150 --fixed-dt 0.02 --events '" + (d / "script.txt").string() + "'";
  std::string shot[2];
  for (int asks = 1; asks >= 0; asks--) {
    std::string a = shipped;
    put_at<int32_t>(a, frnt, asks);
    put_at<int32_t>(a, side, asks);
    spit(acf, a);
    spit(gen, prefs);
    fs::remove(data / "screenshot_0.BMP");
    ASSERT_EQ(run_aerovant(d, args), 0) << slurp(data / "Error.out");
    // The settings the run wrote at its end still name the sailplane.
    EXPECT_EQ(slurp(gen).compare(row_at(1), name.size() + 1, name.c_str(), name.size() + 1), 0)
        << "not the sailplane's run";
    shot[asks] = slurp(data / "screenshot_0.BMP");
    ASSERT_EQ(shot[asks].size(), 54u + 1024u * 768u * 3u) << "no screenshot of the last frame";
  }
  long differ = 0, elsewhere = 0;
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) {
      const size_t at = 54 + ((size_t)y * 1024 + x) * 3;
      if (shot[0].compare(at, 3, shot[1], at, 3) == 0) continue;
      differ++;
      elsewhere += x >= 512 || y < 384;
    }
  EXPECT_GT(differ, 1500) << "the wing is not drawn";
  EXPECT_EQ(elsewhere, 0) << "the two runs differ outside the upper left, where the wing lies";
  fs::remove_all(d);
}
