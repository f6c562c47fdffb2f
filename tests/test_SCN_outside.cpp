// The outside view of a whole run of the simulator (`--frames 300
// --fixed-dt 0.02` in the process): a flight starts in the cockpit, the user
// presses the chase-view key of the keys file, the last frame is saved as a
// screenshot, and the default aircraft is in it, centred and as large as its
// extents make it from the view's distance.  The run's sky is black and its
// light white, and the land-use, runway and world textures are black, so
// the aircraft stands out on its own over the terrain and the runway drawn
// under it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include <cstdlib>
#include <vector>

#include "EVENT.h"
#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_DRPLANE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "sky_without_weather.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

// The default airliner's model, built here as the program builds it.
void load_default_model(float* size_x, float* size_z, float* reach)
{
  KL_init_constants();
  use_default_data_paths();
  std::string path = std::string(AV_DATA_DIR) + kDefault;
  for (char& c : path)
    if (c == '/') c = ':';
  snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
  snprintf(set.plane_name[0], KL_STR, "%s", "Airliner-400.acf");
  const fs::path dir = fs::temp_directory_path() / ("scn_outside_" + std::to_string(getpid()));
  fs::create_directories(dir);
  cyc = fopen((dir / "Aerovant.out").string().c_str(), "w");
  xer = fopen((dir / "Error.out").string().c_str(), "w");
  load_plane(0);
  *size_x = pln[0].size_x;
  *size_z = pln[0].size_z;
  // The farthest model point from the reference point, wing parts in place
  // and bodies about their arm points.
  float r2 = 0;
  for (int i = 8; i < 52; i++) {
    if (!have_this_part(0, i)) continue;
    const bool body = i >= 36;
    const int S = body ? (i >= 47 ? 8 : 12) : 2 * pln[0].els[i];
    const int K = body ? (i >= 47 ? 10 : 18) : 14;
    for (int s = 0; s < S; s++)
      for (int k = 0; k < K; k++) {
        const float* P = a_xyz[0][i][s][k];
        const float x = P[0] + (body ? pln[0].Xarm[i] : 0), y = P[1] + (body ? pln[0].Yarm[i] : 0),
                    z = P[2] + (body ? pln[0].Zarm[i] : 0);
        r2 = std::max(r2, x * x + y * y + z * z);
      }
  }
  *reach = sqrtf(r2);
  fclose(cyc);
  fclose(xer);
  cyc = xer = nullptr;
  fs::remove_all(dir);
}

// The user presses the chase-view key (key command 81) once the flight
// is on the screen; the weather's clouds, thermals, stars and moon stay out
// of the picture.
int views_before_key = -1;
void press_chase_view(const char* stage)
{
  sky_without_weather_art(stage);
  if (views_before_key >= 0 || strcmp(stage, "present") != 0 || mnw.top_win != 0) return;
  views_before_key = con.view_type;
  sim_handlekey(0, (unsigned char)set.key[81]);
  // The traffic flies circuits around the field and can cross the picture,
  // and the scenery's objects, trees and cars stand around it: only the
  // user's aircraft is measured here.
  set.drawacf = 0;
  set.aglevel = 0;
  set.drawobs = 0;
}

// The land-use textures of the run (names ending in ending), every pixel
// black (their masks as built): the lit terrain then shows black under any
// light.  The runway and world textures (signs, fence, light sprites) are
// made black the same way.
void black_land_textures(const fs::path& from, const fs::path& to, const std::string& ending = "0_000.BMP")
{
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) {
    const fs::path out = to / e.path().filename();
    if (e.is_directory()) {
      black_land_textures(e.path(), out, ending);
      continue;
    }
    const std::string name = e.path().filename().string();
    if (name.size() < ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0) {
      fs::create_symlink(e.path(), out);
      continue;
    }
    std::string bmp = slurp(e.path());
    ASSERT_GT(bmp.size(), 54u) << name;
    ASSERT_EQ((unsigned char)bmp[28], 24) << name << " is not a 24-bit picture";
    const unsigned at = (unsigned char)bmp[10] | (unsigned char)bmp[11] << 8;
    ASSERT_LE(at, bmp.size()) << name;
    std::fill(bmp.begin() + at, bmp.end(), '\0');
    spit(out, bmp);
  }
}

// The sky colour bitmap of the run: every sky band, the water and so the
// fog black, the scene lights white (bright enough that the airports' night
// lights stay off), so only lit geometry shows on black; the land-use,
// runway and world textures black, so the terrain, the runways and the
// fence show black too.
void night_sky_with_daylight(const fs::path& data)
{
  const fs::path res = data / "Resources", built = fs::path(AV_DATA_DIR) / "Resources";
  fs::remove(res);
  fs::create_directories(res / "bitmaps");
  for (const auto& e : fs::directory_iterator(built))
    if (e.path().filename() != "bitmaps") fs::create_symlink(e.path(), res / e.path().filename());
  for (const auto& e : fs::directory_iterator(built / "bitmaps"))
    if (e.path().filename() == "terrain") black_land_textures(e.path(), res / "bitmaps" / "terrain");
    else if (e.path().filename() == "runways") black_land_textures(e.path(), res / "bitmaps" / "runways", ".BMP");
    else if (e.path().filename() == "world") black_land_textures(e.path(), res / "bitmaps" / "world", ".BMP");
    else if (e.path().filename() != "skycolors.BMP") fs::create_symlink(e.path(), res / "bitmaps" / e.path().filename());
  const int w = 1024, h = 256;
  std::string bmp(54 + (size_t)w * h * 3, '\0');
  auto put = [&](size_t at, unsigned v, int n) {
    for (int i = 0; i < n; i++) bmp[at + i] = (char)((v >> (8 * i)) & 0xff);
  };
  bmp[0] = 'B', bmp[1] = 'M';
  put(2, (unsigned)bmp.size(), 4), put(10, 54, 4), put(14, 40, 4), put(18, w, 4), put(22, h, 4);
  put(26, 1, 2), put(28, 24, 2);
  for (int y = 16; y < 23; y++) memset(&bmp[54 + (size_t)y * w * 3], 255, (size_t)w * 3);
  FILE* f = fopen((res / "bitmaps" / "skycolors.BMP").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bmp.data(), 1, bmp.size(), f);
  fclose(f);
}

}  // namespace

TEST(OutsideView, TheDefaultAircraftFillsTheScreenshotWithinItsExtents)
{
  float size_x, size_z, reach;
  load_default_model(&size_x, &size_z, &reach);
  ASSERT_GT(size_x, 10) << "the default airliner's model did not build";

  const fs::path d = fs::temp_directory_path() / ("scn_outside_run_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  keep_only_aircraft(data, kDefault);
  fs::create_directories(prefs);
  night_sky_with_daylight(data);
  // The environment asks the unattended run to save its last frame.
  setenv("AV_LAST_FRAME_SHOT", "1", 1);
  std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs", prefs.string(),
                                   "--frames", "300", "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
  KL_frame_trace = press_chase_view;
  ASSERT_EQ(sim_winmain(), 0) << slurp(data / "Error.out");
  KL_frame_trace = nullptr;
  unsetenv("AV_LAST_FRAME_SHOT");
  EXPECT_EQ(views_before_key, 600) << "the flight starts in the cockpit with the panel";
  EXPECT_EQ(con.view_type, 617);

  const std::string bmp = slurp(data / "screenshot_0.BMP");
  ASSERT_EQ(bmp.size(), 54u + 1024u * 768u * 3u) << "no screenshot of the last frame";
  auto lit = [&](int x, int y) {
    const unsigned char* q = (const unsigned char*)bmp.data() + 54 + ((size_t)y * 1024 + x) * 3;
    return q[0] + q[1] + q[2] > 24;
  };

  // The chase camera looks at the reference point from its circle distance,
  // at least 1.5 R behind (R the half-diagonal of the top view), eased there
  // over the run, 70 degrees across the 1024 pixels: the model lies inside
  // the circle its reach subtends.
  const float R = sqrtf(size_x * size_x + size_z * size_z), D = fmaxf(con.circ_dist, 1.5f * R) * 0.995f;
  const float per_rad = 512 / tanf(35 * 0.017453292519943295f);
  const float circle = per_rad * reach / sqrtf(D * D - reach * reach);
  const float span = per_rad * 2 * size_x / (D + R);   // the wing span, seen no nearer than D + R
  int lo_x = 9999, hi_x = -1, lo_y = 9999, hi_y = -1, outside = 0, count = 0;
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) {
      if (!lit(x, y)) continue;
      count++;
      lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x);
      lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
      if (hypotf(x + 0.5f - 512, y + 0.5f - 384) > circle + 3) outside++;
    }
  ASSERT_GT(count, 0) << "the screenshot is empty";
  EXPECT_EQ(outside, 0) << "pixels beyond the model's reach of " << circle << " pixels";
  EXPECT_GE(hypotf((float)(hi_x - lo_x), (float)(hi_y - lo_y)), span)
      << "the aircraft looks smaller than its span";
  // The reference point, in the middle of the screen, lies on the airframe.
  EXPECT_TRUE(lit(512, 384) || lit(511, 383) || lit(512, 383) || lit(511, 384));
  fs::remove_all(d);
}
