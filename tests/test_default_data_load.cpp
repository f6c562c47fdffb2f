// test_default_data_load.cpp -- every bitmap of the default data tree loads
// through the framework's bitmap reader with the mode, texture index and
// type its loader uses, at the size that loader needs.  A fatal alert would
// end the test program, so reaching the checks means none was raised.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "KL_BITMAP.h"
#include "Kl_MNW.h"
#include "platform.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

std::string folder;

// A program folder whose "Resources" is the generated one, so the
// reports start-up writes land in a temporary folder.
class DataEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    char tmpl[] = "/tmp/av_data_XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    folder = std::string(made) + "/";
    fs::create_directory_symlink(std::string(AV_DATA_DIR) + "Resources", folder + "Resources");
    fs::create_directories(folder + "prefs");
    plat_opt.data_dir = folder;
    plat_opt.prefs_dir = folder + "prefs";
    plat_opt.frames = 1L << 40;   // unattended: the first-start language chooser answers at once
    MACIBM_init();
  }
  void TearDown() override
  {
    MACIBM_finishup();
    fs::remove_all(folder);
  }
};

::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new DataEnvironment);

struct Load { int mode, index, type; std::string name; int w, h; };

}  // namespace

TEST(DefaultDataLoad, EveryFrameworkBitmapLoads)
{
  mnw.tres = 4;   // full resolution, so the sizes are the files' own
  std::vector<Load> loads = {
    {BMP_TEXTURE, 300, TEX_KEY, "general_interface", 512, 512},
    {BMP_TEXTURE, 302, TEX_KEY, "panel_test_nearest", 512, 512},
    {BMP_TEXTURE, 304, TEX_KEY, "panel_test_linear", 512, 512},
    {BMP_TEXTURE, 141, TEX_BRIGHT, "world:overlays:lights", 256, 256},
    {BMP_TEXTURE, 310, TEX_RGB, "world:no_litemap", 64, 64},
    {BMP_TEXTURE, 301, TEX_KEY, std::string(men_path) + "Korean:menu_text", 512, 512},
  };
  for (const char* l : {"english", "french", "german", "italian", "spanish", "korean"})
    loads.push_back({BMP_SCREEN, 0, TEX_RGB, std::string("intro:") + l, 1024, 768});
  for (int k = 1; k <= 16; k++) {
    char name[64];
    snprintf(name, sizeof name, "terrain:water -90+90 -180+180:sea%02d", k);
    loads.push_back({BMP_TEXTURE, 168 + k, TEX_RGB_MIP, name, 256, 256});
  }
  for (const char* p : {"General", "Airliner", "Fighter", "Glider", "Helo", "Autogyro", "General_IFR", "Autogyro_Twin"})
    loads.push_back({BMP_PANEL_DEFAULT, 0, TEX_RGB, std::string("panels:Panel_") + p, 1024, 750});
  // Land-use textures as terrain slots and their masks as the first slot
  // of their border textures, where the terrain size rules apply; these
  // indexes are halved once more at every resolution step, so even full
  // resolution gives half the file's size.
  int slot = 0;
  for (const auto& set : fs::directory_iterator(std::string(AV_DATA_DIR) + "Resources/bitmaps/terrain")) {
    if (!set.is_directory() || set.path().filename().string().rfind("water", 0) == 0) continue;
    std::vector<std::string> stems;
    for (const auto& f : fs::directory_iterator(set.path())) {
      std::string n = f.path().filename().string();
      if (n.size() > 9 && n.substr(n.size() - 9) == "0_000.BMP") stems.push_back(n.substr(0, n.size() - 4));
    }
    std::sort(stems.begin(), stems.end());
    // Town textures are drawn at twice the others' size, a metre or so a texel.
    const int side = set.path().filename().string().rfind("urban", 0) == 0 ? 256 : 128;
    for (const std::string& s : stems) {
      std::string base = "terrain:" + set.path().filename().string() + ":" + s;
      loads.push_back({BMP_TEXTURE, slot, TEX_RGB_MIP, base, side, side});
      for (int c = 1; c <= 4; c++)
        loads.push_back({BMP_TEXTURE, 4000 + 14 * slot, TEX_BRIGHT, base + "_C" + std::to_string(c), 128, c == 4 ? 64 : 128});
      slot++;
    }
  }
  ASSERT_GT(slot, 20);
  for (const Load& l : loads) {
    int w = 0, h = 0;
    EXPECT_EQ(OGL_texbmp(l.mode, l.index, l.type, l.name.c_str(), &w, &h), 1) << l.name;
    EXPECT_EQ(w, l.w) << l.name;
    EXPECT_EQ(h, l.h) << l.name;
  }
}
