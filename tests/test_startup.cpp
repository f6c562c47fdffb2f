// Start-up and shut-down: the graphics report and the first-start language
// chooser of a real start, the land-use checks, the array-size checks, a
// start without a display, and the order of the finishing steps.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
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

// Links every entry of `from` into the new folder `to` except `except`.
// Report files another run left in the built tree ("Error.out" ...) are not
// linked: the run would write its report through the link into a file every
// other test shares.
static void link_all_but(const fs::path& from, const fs::path& to, const std::string& except)
{
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) {
    if (e.path().filename() == except) continue;
    if (!e.is_directory() && e.path().extension() == ".out") continue;
    fs::path link = to / e.path().filename();
    if (e.is_directory()) fs::create_directory_symlink(e.path(), link);
    else fs::create_symlink(e.path(), link);
  }
}

struct DemoRun {
  int status = -1;
  std::string err;   // "Error.out"
  std::string res;   // the language-and-resolution file
};

class Startup : public ::testing::Test {
 protected:
  fs::path dir, data, prefs;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("kl_startup_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    data = dir / "data";
    prefs = dir / "prefs";
    fs::create_directories(prefs);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A program folder whose terrain folder is our own copy of links, so a
  // case may replace the table or take a mask away.
  fs::path own_terrain()
  {
    const fs::path src = fs::path(AV_DATA_DIR);
    link_all_but(src, data, "Resources");
    link_all_but(src / "Resources", data / "Resources", "bitmaps");
    link_all_but(src / "Resources" / "bitmaps", data / "Resources" / "bitmaps", "terrain");
    fs::path t = data / "Resources" / "bitmaps" / "terrain";
    link_all_but(src / "Resources" / "bitmaps" / "terrain", t, "land_use.txt");
    fs::copy_file(src / "Resources" / "bitmaps" / "terrain" / "land_use.txt", t / "land_use.txt");
    return t;
  }

  DemoRun run(const std::string& env = "")
  {
    std::string cmd = env + " '" AV_DEMO_EXE "' --data '" + data.string() + "' --prefs '" +
                      prefs.string() + "' --frames 3 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
    int rc = system(cmd.c_str());
    DemoRun r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.err = slurp(data / "Error.out");
    r.res = slurp(prefs / "Avsuite 6 Language & Res.prf");
    return r;
  }
};

static std::string res_bytes(float x, float y, float c, int setres, int lang)
{
  std::string s = "i";
  int version = 3;
  auto put = [&](const void* p) { s.append((const char*)p, 4); };
  put(&version);
  put(&x);
  put(&y);
  put(&c);
  put(&setres);
  put(&lang);
  return s;
}

TEST_F(Startup, FirstStartReportsGraphicsShowsChooserAndWritesResolution)
{
  make_data_folder(data);
  DemoRun r = run();
  ASSERT_EQ(r.status, 0) << r.err;
  // "Error.out" begins with the report, each label directly followed by its value.
  const char* labels[] = {"OpenGL Vendor    :", "OpenGL Render    :", "OpenGL Version   :",
                          "OpenGL Extensions:", "found_opengl_12  :", "found_clamp_SGI  :",
                          "found_clamp_ARB  :", "found_mul_tex    :", "found_env_add    :",
                          "num_tex_units    :"};
  std::istringstream in(r.err);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "OpenGL Situation:");
  for (const char* l : labels) {
    std::getline(in, line);
    EXPECT_EQ(line.substr(0, strlen(l)), l) << line;
  }
  EXPECT_TRUE(line.size() > strlen(labels[9]) && isdigit((unsigned char)line[strlen(labels[9])]));
  for (const char* flag_line : {"found_opengl_12  :1\n"})
    EXPECT_NE(r.err.find(flag_line), std::string::npos);
  // Three line ends after the count, then the chooser's four empty lines.
  size_t count_at = r.err.find("num_tex_units    :");
  size_t end = r.err.find('\n', count_at);
  EXPECT_EQ(r.err.substr(end, 7), std::string(7, '\n'));
  EXPECT_EQ(r.res, res_bytes(1024, 768, 16, 1, 0));

  // With the language chosen, the next start asks no more.
  r = run();
  ASSERT_EQ(r.status, 0) << r.err;
  end = r.err.find('\n', r.err.find("num_tex_units    :"));
  EXPECT_EQ(r.err.substr(end, 4), std::string(3, '\n'));
  EXPECT_EQ(r.err.size(), end + 3) << "no alert after the report";
}

// Every land-use failure ends the program with its alert and the file's path.
TEST_F(Startup, LandUseChecksRaiseTheirAlerts)
{
  auto table = [](const std::vector<std::string>& entries) {
    std::string s = "I\n3 version\none\ntwo\nthree\nfour\nfive\n";
    for (const std::string& e : entries) s += e + "\n";
    return s;
  };
  auto entries = [](int distinct, int bad_code_at, bool water_late) {
    std::vector<std::string> v;
    for (int i = 0; i < 80; i++) {
      // Codes 14 and 15 (water) first, unless the case puts one late.
      int code = (i == 0) ? 14 : (i == 1) ? 15 : (i <= 15) ? i - 2 : i;
      if (water_late && i == 1) code = 16;
      if (water_late && i == 5) code = 15;
      if (i == bad_code_at) code = 97;
      std::string name = (i < 2) ? "water -90+90 -180+180:water"
                                 : "forest -90+90 -180+180:t" + std::to_string(i < distinct ? i : 2);
      if (water_late && i == 5) name = "water -90+90 -180+180:lake";
      v.push_back("use" + std::to_string(i) + " " + std::to_string(code) + " " + name);
    }
    return v;
  };
  const std::vector<std::string> short_list = entries(10, -1, false);
  struct Case { const char* what; std::string file; const char* alert; };
  const Case cases[] = {
      {"missing", "", "Could not open the land_use file!"},
      {"code 97", table(entries(10, 20, false)), "Invalid land-use!"},
      {"water late", table(entries(10, -1, true)), "I found a water land-use type declared AFTER a NON water land-use type in the land-use file!"},
      {"50 textures", table(entries(51, -1, false)), "Too many land-use textures!"},
      {"79 entries", table(std::vector<std::string>(short_list.begin(), short_list.end() - 1)),
       "File-scanning error!"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(prefs);
    fs::path t = own_terrain();
    fs::remove(t / "land_use.txt");
    if (!c.file.empty()) spit(t / "land_use.txt", c.file);
    DemoRun r = run();
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.alert), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find("land_use.txt"), std::string::npos) << c.what;
  }

  // 49 distinct textures, the most the table holds, start without an alert
  // once each has its four masks.
  fs::remove_all(dir);
  fs::create_directories(prefs);
  fs::path t = own_terrain();
  fs::path forest = t / "forest -90+90 -180+180";
  fs::path src = fs::read_symlink(forest);
  fs::remove(forest);
  link_all_but(src, forest, "");
  for (int i = 2; i < 50; i++)
    for (const char* k : {"", "_C1", "_C2", "_C3", "_C4"})
      fs::create_symlink(src / ("forest_broadleaf0_000" + std::string(k) + ".BMP"),
                         forest / ("t" + std::to_string(i) + "0_000" + k + ".BMP"));
  spit(t / "land_use.txt", table(entries(50, -1, false)));
  DemoRun r = run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("land-use"), std::string::npos) << r.err;
}

TEST_F(Startup, AMissingTextureOrMaskFailsThePreFlightCheck)
{
  // Each of the five bitmaps of a land use is checked: the texture itself
  // and its four masks.
  for (const char* missing : {"forest_conifer0_000.BMP", "forest_conifer0_000_C3.BMP"}) {
    fs::remove_all(dir);
    fs::create_directories(prefs);
    fs::path t = own_terrain();
    // The forest set is made a folder of its own without that bitmap.
    fs::path set = t / "forest -90+90 -180+180";
    fs::path src = fs::read_symlink(set);
    fs::remove(set);
    link_all_but(src, set, missing);
    DemoRun r = run();
    EXPECT_EQ(r.status, 1) << missing;
    EXPECT_NE(r.err.find("Pre-flight texture-check: Could not open land-use texture!\n"),
              std::string::npos) << missing << "\n" << r.err;
    EXPECT_NE(r.err.find(std::string("/") + missing), std::string::npos) << r.err;
  }
}

TEST_F(Startup, NoDisplayExitsOneAndTheNextStartComesUp)
{
  make_data_folder(data);
  spit(prefs / "Avsuite 6 Language & Res.prf", res_bytes(1280, 800, 24, 0, 2));
  DemoRun r = run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("I could not set up the graphics for Aerovant! I hope your monitor is at "
                       "1024x768 or higher! It must be!\n"),
            std::string::npos) << r.err;
  EXPECT_NE(r.err.find("If you reset the resolution, you can try launching Aerovant again"),
            std::string::npos);
  EXPECT_EQ(r.res, std::string("i\x19\xfc\xff\xff", 5));
  r = run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.rfind("OpenGL Situation:", 0), 0u);
  EXPECT_EQ(r.res, res_bytes(1024, 768, 16, 1, 0));
}

// A later entry naming an earlier entry's texture shares that entry's slot,
// even when the earlier entry's code has since been given another texture.
TEST(LandUseTable, SharingFollowsTheEntryNotTheCode)
{
  fs::path d = fs::temp_directory_path() / ("kl_land_use_" + std::to_string(getpid()));
  fs::remove_all(d);
  fs::create_directories(d / "terrain");
  std::string t = "I\n3 version\n1\n2\n3\n4\n5\n"
                  "sea 15 water -90+90 -180+180:water\n"
                  "a 20 forest:A\n"
                  "b 20 forest:B\n"
                  "c 21 forest:A\r\n";   // any line end
  for (int i = 0; i < 76; i++) t += "d " + std::to_string(22 + i % 70) + " forest:B\n";
  spit(d / "terrain" / "land_use.txt", t);
  snprintf(bmp_path, sizeof bmp_path, "%s/", d.c_str());
  memset(&con, 0, sizeof con);
  inf_use = 1;
  MACIBM_read_land_use();
  EXPECT_EQ(con.num_land_texes, 3);
  EXPECT_EQ(con.tex_of_use[15], 0);
  EXPECT_EQ(con.tex_of_use[20], 2);
  EXPECT_EQ(con.tex_of_use[21], 1);
  EXPECT_EQ(con.tex_of_use[91], 2);
  EXPECT_STREQ(con.tex_path[1], "terrain:forest:A0_000");
  EXPECT_EQ(con.tex_is_water[0], 1);
  EXPECT_EQ(con.tex_is_water[1], 0);
  fs::remove_all(d);
}

TEST(GraphicsProbe, ExtensionsAreWholeWordsAnywhere)
{
  const char* all = "GL_ARB_multitexture GL_EXT_texture_env_add_x GL_SGIS_texture_edge_clamp";
  struct Case { const char* name; int found; };
  const Case cases[] = {
      {"GL_ARB_multitexture", 1},           // first word
      {"GL_SGIS_texture_edge_clamp", 1},    // last word, no blank after it
      {"GL_EXT_texture_env_add", 0},        // only the start of a longer name
      {"GL_SGI_texture_edge_clamp", 0},     // not the same name
      {"multitexture", 0},                  // only the end of a name
  };
  for (const Case& c : cases) EXPECT_EQ(MACIBM_has_extension(all, c.name), c.found) << c.name;
  EXPECT_EQ(MACIBM_has_extension("", "GL_ARB_multitexture"), 0);
}

TEST(ArrayDims, EachCheckHasItsNumber)
{
  const int sim[6] = {150, 200, 5, 6, 451, 401};
  const KL_tile_dims good = {{150, 64}, {200, 64}, {2, 5}, {3, 6}, {450, 384}, {400, 320}};
  EXPECT_EQ(MACIBM_array_dims_bad(good, sim), nullptr);
  struct Case { void (*bend)(KL_tile_dims&); const char* number; };
  const Case cases[] = {
      {[](KL_tile_dims& d) { d.file_imax[1] = 151; }, " 5"},
      {[](KL_tile_dims& d) { d.file_jmax[0] = 199; }, " 6"},
      {[](KL_tile_dims& d) { d.lat_secs[0] = 6; }, " 7"},
      {[](KL_tile_dims& d) { d.lon_secs[1] = 5; }, " 8"},
      {[](KL_tile_dims& d) { d.regn_imax[0] = 451; }, " 9"},
      {[](KL_tile_dims& d) { d.regn_jmax[1] = 401; }, "10"},
      {[](KL_tile_dims& d) { d.lon_secs[0] = 6; d.file_imax[1] = 60; d.lon_secs[1] = 4; }, "11"},
      {[](KL_tile_dims& d) { d.lat_secs[1] = 2; d.lat_secs[0] = 5; }, "12"},
  };
  for (const Case& c : cases) {
    KL_tile_dims d = good;
    c.bend(d);
    const char* got = MACIBM_array_dims_bad(d, sim);
    EXPECT_STREQ(got ? got : "none", c.number);
  }
  // The scenery editor's single-tile region.
  const int tile[6] = {150, 200, 1, 1, 151, 201};
  const KL_tile_dims one = {{150, 64}, {200, 64}, {1, 1}, {1, 1}, {150, 64}, {200, 64}};
  EXPECT_EQ(MACIBM_array_dims_bad(one, tile), nullptr);
}

// In-process start and finish: what start-up leaves, and the finishing
// steps in their order, seen through the stage trace and the plugin stand-ins.
static std::vector<std::string> stages;

TEST(StartupInProcess, StartLeavesTablesAndFinishRunsInOrder)
{
  fs::path d = fs::temp_directory_path() / ("kl_startup_ip_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  fs::create_directories(d / "prefs");
  plat_opt.data_dir = (d / "data").string();
  plat_opt.prefs_dir = (d / "prefs").string();
  plat_opt.frames = 1L << 40;   // unattended
  KL_frame_trace = [](const char* s) {
    if (!strncmp(s, "init:", 5) || !strncmp(s, "finish:", 7)) stages.push_back(s);
  };
  KL_host.AVPInitializePlugins = [](const char* path) {
    stages.push_back(std::string("plugins-init ") + path);
  };
  KL_host.AVPShutdownPlugins = [] { stages.push_back("plugins-shutdown"); };
  wpn[7][24].type = 3;   // left over from an earlier run: start-up clears it
  bro[199].type = 4;
  MACIBM_init();

  EXPECT_GT(con.num_land_texes, 2);
  EXPECT_LE(con.num_land_texes, LAND_TEXES);
  EXPECT_EQ(con.tex_is_water[0], 1);
  EXPECT_EQ(con.tex_of_use[14], con.tex_of_use[15]);   // sea and lake share the water texture
  EXPECT_STREQ(con.tex_path[0], "terrain:water -90+90 -180+180:water0_000");
  EXPECT_NE(ram.vram[141], 0);
  for (int i = 169; i <= 184; i++) EXPECT_NE(ram.vram[i], 0) << "sea frame " << i;
  for (int s = 0; s < ACFT_SLOTS; s++)
    for (int w = 0; w < WPN_STATIONS; w++) ASSERT_EQ(wpn[s][w].type, 0);
  for (int b = 0; b < BRO_RING; b++) ASSERT_EQ(bro[b].type, 0);
  EXPECT_STREQ(partname[0], mnw.text[620]);
  EXPECT_STREQ(partname[56], mnw.text[676]);

  const std::vector<std::string> init_order = {
      "init:zero", "init:paths", "init:graphics", "init:interface", "init:language",
      "init:lights", "init:sea", "init:land_use", "init:texture_check", "init:array_dims",
      "init:plugins"};
  std::vector<std::string> seen(stages.begin(), stages.begin() + (long)init_order.size());
  EXPECT_EQ(seen, init_order);
  ASSERT_GT(stages.size(), init_order.size());
  EXPECT_EQ(stages[init_order.size()], "plugins-init " + std::string(app_path));
  stages.clear();

  MACIBM_finishup();
  const std::vector<std::string> finish_order = {
      "finish:AVPShutdownPlugins", "plugins-shutdown", "finish:handle_prefs", "finish:setres",
      "finish:net_close", "finish:dispose_sound", "finish:JOY_close",
      "finish:close_hardware_out", "finish:release_dc", "finish:close_reports"};
  EXPECT_EQ(stages, finish_order);
  EXPECT_EQ(xer, nullptr);
  EXPECT_EQ(ogl_ready, 0);
  // Finishing again does nothing.
  stages.clear();
  MACIBM_finishup();
  EXPECT_TRUE(stages.empty());
  KL_frame_trace = nullptr;
  fs::remove_all(d);
}
