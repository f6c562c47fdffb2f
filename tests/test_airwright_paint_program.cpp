// The aircraft editor's aircraft view on the shipped data: the default
// airliner, opened as the aircraft remembered from the last run, is drawn in
// its paint (the stripe colour of its paint bitmap), as the simulator draws
// it, not in the plain grey of an unpainted model.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "KL_TYPES_editors.h"
#include "PLN_PROCS.h"
#include "test_support.h"

void APPLICATION_update() { pln_update(); }
void APPLICATION_handlekey(int kind, int code) { pln_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { pln_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

constexpr const char* kAirliner = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";
constexpr const char* kPrefs = "Avsuite 6 Airwright.prf";
constexpr size_t kPrefsHead = 5;                        // the binary file's kind and version
constexpr size_t kShotHead = 54, kShotW = 1024, kShotH = 768;

struct AirwrightPaint : public ::testing::Test {
  fs::path d, data, prefs;
  void SetUp() override
  {
    d = fs::temp_directory_path() / ("av_airwright_paint_" + std::to_string(getpid()));
    fs::remove_all(d);
    data = d / "data";
    prefs = d / "prefs";
    make_data_folder(data);
    fs::create_directories(prefs);
  }
  void TearDown() override { fs::remove_all(d); }

  int run(int frames, const char* env)
  {
    const std::string cmd = std::string(env) + " '" AV_AIRWRIGHT_EXE "' --data '" + data.string() + "' --prefs '" +
                            prefs.string() + "' --fixed-dt 0.02 --frames " + std::to_string(frames) + " >'" +
                            (d / "out.txt").string() + "' 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  // Pixels of the aircraft view (the rows between the menu bar and the
  // header bar, both blue) whose blue stands well above their red and green,
  // as the airliner's dark blue stripe does under the view's light; the
  // grey background has none.  And the view's near-white pixels: the
  // paint's light body colour lit.
  static constexpr size_t kViewLo = 50, kViewHi = 720;   // picture rows, from the bottom
  void count(const std::string& shot, long* stripe, long* light)
  {
    *stripe = *light = 0;
    for (size_t y = kViewLo; y < kViewHi; y++)
      for (size_t x = 0; x < kShotW; x++) {
        const auto* px = (const unsigned char*)shot.data() + kShotHead + 3 * (y * kShotW + x);
        const int b = px[0], g = px[1], r = px[2];
        if (b >= 30 && b >= 2 * r + 10 && b >= g + 15) ++*stripe;
        if (r > 150 && g > 150 && b > 150) ++*light;
      }
  }
};

TEST_F(AirwrightPaint, TheAircraftViewDrawsTheRememberedAirlinerInItsPaint)
{
  ASSERT_TRUE(fs::exists(data / kAirliner));
  ASSERT_TRUE(fs::exists(data / "Aircraft/Heavy Metal/Airliner 400/Airliner-400_paint.BMP"));
  // A first run writes the preferences; the airliner is put in them as the
  // file the editor had open, which the next start opens.
  ASSERT_EQ(run(2, ""), 0) << slurp(data / "Error.out");
  std::string p = slurp(prefs / kPrefs);
  const size_t at = kPrefsHead + offsetof(pln_set_struct, plane_path);
  ASSERT_GT(p.size(), at + KL_STR);
  const std::string path = (data / kAirliner).string();
  ASSERT_LT(path.size(), (size_t)KL_STR);
  memset(&p[at], 0, KL_STR);
  memcpy(&p[at], path.c_str(), path.size());
  spit(prefs / kPrefs, p);

  ASSERT_EQ(run(6, "AV_LAST_FRAME_SHOT=1"), 0) << slurp(data / "Error.out") << slurp(d / "out.txt");
  EXPECT_EQ(slurp(data / "Error.out").find("could not open"), std::string::npos) << slurp(data / "Error.out");
  const std::string shot = slurp(data / "screenshot_0.BMP");
  ASSERT_EQ(shot.size(), kShotHead + kShotW * kShotH * 3) << "no picture of the last frame";
  // Drawn without its paint (another texture in the paint's place, or none)
  // the airliner shows no stripe and hardly a light pixel.
  long stripe = 0, light = 0;
  count(shot, &stripe, &light);
  EXPECT_GT(stripe, 60) << "the stripe of the airliner's paint is in the view";
  EXPECT_GT(light, 8000) << "the body is in the paint's light colour";
}

}  // namespace
