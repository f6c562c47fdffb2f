// The user's own cockpit model in a whole run of the simulator: the
// sailplane, which asks for its model in the cockpit views, started at the
// default place.  The pilot presses W for the forward view, and in one run
// then the next view round the aircraft twice, to look out to the left.
// The same run with the aircraft's model flag cleared saves a last frame
// that differs from the first only where the model lies.
#include <gtest/gtest.h>

#include <cmath>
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

const long kFrnt = ACF_HEAD_BYTES + (long)offsetof(acft_struct, draw_geo_frnt_views);
const long kSide = ACF_HEAD_BYTES + (long)offsetof(acft_struct, draw_geo_side_views);
const long kPeY = ACF_HEAD_BYTES + (long)offsetof(acft_struct, peY);
const long kPeZ = ACF_HEAD_BYTES + (long)offsetof(acft_struct, peZ);

// Where the model may change the picture: the left wing in the view to the
// left lies behind the eye and above it, so in the upper left; seen from
// behind and above, the whole airframe lies below the eye, so below the
// horizon and clear of the top 150 rows.
bool upper_left(int x, int y) { return x < 512 && y >= 384; }
bool below_the_top(int, int y) { return y < 768 - 150; }

}  // namespace

TEST(CockpitModelProgram, TheOwnModelShowsInTheForwardViewAndTheViewToTheLeft)
{
  struct Case {
    const char* what;
    const char* keys;
    long flag;           // the model flag the two runs set and clear
    float seat_y_ft, seat_z_ft;   // the eye moved there, or left where the sailplane has it
    bool (*model_area)(int x, int y);
  } cases[] = {
      // Shift and W, then r twice: the forward view, the view 45 degrees
      // to the left, the view 90 degrees to the left; the wing is there.
      {"left", "100 keydown 0x10\n101 keydown 0x57\n102 keyup 0x57\n103 keyup 0x10\n"
               "110 keydown 0x52\n111 keyup 0x52\n120 keydown 0x52\n121 keyup 0x52\n",
       kSide, NAN, NAN, upper_left},
      // Shift and W: the forward view.  From the sailplane's own seat every
      // face ahead is the inside of its fuselage; the eye is put 6 ft above
      // the reference line and 45 ft aft of it, behind the tail, so the
      // fuselage, the wings and the tail lie ahead and below.
      {"forward", "100 keydown 0x10\n101 keydown 0x57\n102 keyup 0x57\n103 keyup 0x10\n", kFrnt, 6, 45,
       below_the_top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path d = fs::temp_directory_path() / ("scn_cockpit_" + std::string(c.what) + "_" + std::to_string(getpid()));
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
    ASSERT_GT((long)shipped.size(), kSide + 4);
    ASSERT_EQ(at_offset<int32_t>(shipped, kFrnt), 1) << "the shipped sailplane asks for its model";
    ASSERT_EQ(at_offset<int32_t>(shipped, kSide), 1);
    if (!std::isnan(c.seat_y_ft)) {
      put_at<float>(shipped, kPeY, c.seat_y_ft);
      put_at<float>(shipped, kPeZ, c.seat_z_ft);
    }

    // A first short run writes the general preference file; the sailplane
    // is then named in it as the user's aircraft.
    ASSERT_EQ(run_aerovant(d, "--frames 3 --fixed-dt 0.02"), 0) << slurp(data / "Error.out");
    const fs::path gen = d / "prefs" / "Avsuite 6 Aerovant.prf";
    std::string prefs = slurp(gen);
    ASSERT_EQ((long)prefs.size(), row_at(55));
    const std::string name = "Sailplane.acf", path = acf.string();
    ASSERT_LT(path.size(), 500u);
    std::fill(prefs.begin() + row_at(1), prefs.begin() + row_at(3), '\0');
    prefs.replace(row_at(1), name.size(), name);
    prefs.replace(row_at(2), path.size(), path);

    spit(d / "script.txt", c.keys);
    const std::string args = "--frames 150 --fixed-dt 0.02 --events '" + (d / "script.txt").string() + "'";
    std::string shot[2];
    for (int asks = 1; asks >= 0; asks--) {
      std::string a = shipped;
      put_at<int32_t>(a, kFrnt, c.flag == kFrnt ? asks : 0);
      put_at<int32_t>(a, kSide, c.flag == kSide ? asks : 0);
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
        elsewhere += !c.model_area(x, y);
      }
    EXPECT_GT(differ, 1500) << "the model is not drawn";
    EXPECT_EQ(elsewhere, 0) << "the two runs differ where the model cannot lie";
    fs::remove_all(d);
  }
}
