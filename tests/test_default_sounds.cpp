// The default sounds and stock panels a fresh build ships: every sound the
// user's aircraft and the radio chatter load reads as the loader wants it,
// and every stock panel is a forward-panel image of the size it must be.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "KL_BITMAP.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

TEST(DefaultSounds, EverySoundLoadsAtTheLoadersRate)
{
  use_default_data_paths();
  memset(&set, 0, sizeof set);
  mnw.sound_avail = init_sound();
  ASSERT_EQ(mnw.sound_avail, 1);
  const std::vector<std::string> names = {
      "eng_RCP", "eng_TRB", "eng_JET", "eng_ROC", "eng_HRCP", "eng_HTRB", "eng_GYR", "revt",  "rumb",
      "wind",    "rain",    "thun",    "stal",    "eng_STRT", "flap",     "desc",    "clim",  "gear",
      "lrun",    "lwet",    "loff",    "lwat",    "boom",     "sink",     "pull",    "gwrn",  "glid",
      "mini",    "wshr",    "caut",    "1000ft",  "500ft",    "400ft",    "300ft",   "200ft", "100ft",
      "50ft",    "40ft",    "30ft",    "20ft",    "10ft",     "mdot",     "mdas",    "tcas"};
  for (const std::string& n : names) {
    fill_buffer(20, (n + ".wav").c_str());
    EXPECT_EQ(buffer_inited[20], 1) << n;
    // Every sound is heard: a tenth of a second at least, none longer than
    // the thunder's few seconds.
    EXPECT_GT(net.sound_duration[20], 0.1f) << n;
    EXPECT_LT(net.sound_duration[20], 6.0f) << n;
    buffer_inited[20] = 0;
  }
  // The chatter folder holds files for the chatter slots.
  int chatter = 0;
  for (const auto& e : fs::directory_iterator(fs::path(AV_DATA_DIR) / "Resources/sounds/radio chatter")) {
    fill_buffer(45 + chatter, e.path().filename().c_str());
    EXPECT_EQ(buffer_inited[45 + chatter], 1) << e.path();
    EXPECT_GT(net.sound_duration[45 + chatter], 1.0f) << e.path();
    chatter++;
  }
  EXPECT_GT(chatter, 0);
  dispose_sound();
}

TEST(DefaultPanels, EveryStockPanelIsAForwardPanelImage)
{
  use_default_data_paths();
  for (const char* p : {"General", "Airliner", "Fighter", "Glider", "Helo", "Autogyro", "General_IFR",
                        "Autogyro_Twin"}) {
    int w = 0, h = 0;
    const std::string name = std::string("panels:Panel_") + p;
    EXPECT_EQ(OGL_texbmp(BMP_PANEL_DEFAULT, 0, TEX_KEY, name.c_str(), &w, &h), 1) << p;
    EXPECT_EQ(w, 1024) << p;
    EXPECT_EQ(h, 750) << p;
  }
}
