// Start-up and shut-down of the scenery editor: its preference file, the
// sea frames and the land-use table without the lights overlay, the checks
// against its single-tile region, no plugin manager, no flight-model
// reports, and the reduced finishing order.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "KL_FILE.h"
#include "Kl_MNW.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

static std::vector<std::string> stages;

TEST(CompanionStartup, SceneryEditorStartsAndFinishesItsOwnWay)
{
  fs::path d = fs::temp_directory_path() / ("kl_startup_smith_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  fs::create_directories(d / "prefs");
  plat_opt.data_dir = (d / "data").string();
  plat_opt.prefs_dir = (d / "prefs").string();
  plat_opt.frames = 1L << 40;   // unattended
  MACIBM_program = PROG_TERRASMITH;
  KL_frame_trace = [](const char* s) {
    if (!strncmp(s, "init:", 5) || !strncmp(s, "finish:", 7)) stages.push_back(s);
  };
  KL_host.AVPInitializePlugins = [](const char*) { stages.push_back("plugins-init"); };
  KL_host.AVPShutdownPlugins = [] { stages.push_back("plugins-shutdown"); };
  MACIBM_init();

  const std::vector<std::string> init_order = {
      "init:zero",    "init:paths",     "init:graphics",       "init:interface",
      "init:language", "init:sea",      "init:land_use",       "init:texture_check",
      "init:array_dims", "init:partname"};
  EXPECT_EQ(stages, init_order);   // no lights overlay, no plugin manager
  EXPECT_EQ(ram.vram[141], 0);
  for (int i = 169; i <= 184; i++) EXPECT_NE(ram.vram[i], 0) << "sea frame " << i;
  EXPECT_GT(con.num_land_texes, 2);
  EXPECT_STREQ(own_path, (fs::path(plat_opt.prefs_dir) / "Avsuite 6 Terrasmith.prf").c_str());
  EXPECT_STREQ(gen_path, own_path) << "the editor's general file is its own";
  EXPECT_EQ(cyc, nullptr) << "only the simulator writes the flight-model report";
  EXPECT_TRUE(fs::exists(d / "data" / "Error.out"));
  EXPECT_FALSE(fs::exists(d / "data" / "Aerovant.out"));
  EXPECT_STREQ(partname[0], mnw.text[620]);
  stages.clear();

  MACIBM_finishup();
  const std::vector<std::string> finish_order = {"finish:handle_prefs", "finish:setres",
                                                 "finish:release_dc", "finish:close_reports"};
  EXPECT_EQ(stages, finish_order);
  EXPECT_TRUE(fs::exists(fs::path(plat_opt.prefs_dir) / "Avsuite 6 Language & Res.prf"));
  KL_frame_trace = nullptr;
  fs::remove_all(d);
}

// The other companions, each started and finished in a child of its own:
// the aircraft editor loads the lights overlay and fills the part names, the
// airfoil editor and the briefing program load no world textures; each has
// its own general file (the briefing program reads the simulator's).
static void start_and_finish(int program, const std::vector<std::string>& want_init,
                             const char* gen_name)
{
  fs::path d = fs::temp_directory_path() /
               ("kl_startup_prog" + std::to_string(program) + "_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  fs::create_directories(d / "prefs");
  plat_opt.data_dir = (d / "data").string();
  plat_opt.prefs_dir = (d / "prefs").string();
  plat_opt.frames = 1L << 40;   // unattended
  MACIBM_program = program;
  KL_frame_trace = [](const char* s) {
    if (!strncmp(s, "init:", 5) || !strncmp(s, "finish:", 7)) stages.push_back(s);
  };
  MACIBM_init();
  int bad = 0;
  if (stages != want_init) bad = 3;
  if (gen_path != (fs::path(plat_opt.prefs_dir) / gen_name).string()) bad = 4;
  if ((ram.vram[141] != 0) != (program == PROG_AIRWRIGHT)) bad = 5;
  if (ram.vram[169] != 0 || con.num_land_texes != 0) bad = 6;
  if (cyc || fs::exists(d / "data" / "Data.out")) bad = 7;
  stages.clear();
  MACIBM_finishup();
  const std::vector<std::string> want_finish = {"finish:handle_prefs", "finish:setres",
                                                "finish:release_dc", "finish:close_reports"};
  if (stages != want_finish) bad = 8;
  if (!fs::exists(d / "prefs" / "Avsuite 6 Language & Res.prf")) bad = 9;
  fs::remove_all(d);
  for (const std::string& s : stages) fprintf(stderr, "%s\n", s.c_str());
  exit(bad);
}

TEST(CompanionStartup, EachCompanionLoadsOnlyItsOwn)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<std::string> base = {"init:zero", "init:paths", "init:graphics",
                                         "init:interface", "init:language"};
  std::vector<std::string> wright = base;
  wright.push_back("init:lights");
  wright.push_back("init:partname");
  EXPECT_EXIT(start_and_finish(PROG_AIRWRIGHT, wright, "Avsuite 6 Airwright.prf"),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(start_and_finish(PROG_WINGSHAPER, base, "Avsuite 6 Wingshaper.prf"),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(start_and_finish(PROG_WXDESK, base, "Avsuite 6 Aerovant.prf"),
              ::testing::ExitedWithCode(0), "");
}
