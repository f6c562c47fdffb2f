// The common options, run on the real demo program, and the folders they
// choose.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform.h"
#include "test_support.h"

namespace fs = std::filesystem;

// Runs the demo executable as a child process and checks its exit status, its captured output and
// the files it leaves, while the Folders tests call the platform functions inside the test process
// itself. Each Options test gets its own data folder, which folders() turns into command-line
// options for run_demo. The demo's report, kl_demo.out, lands in that data folder, so it has to be
// read after run_demo returns and before TearDown deletes the tree. The Folders tests change the
// global plat_opt and the environment, and reset both around their checks.
struct DemoRun {
  int status;
  std::string out, err;
};

// Runs the demo with `args`; `env` is put in front of the command.
static DemoRun run_demo(const std::string& args, const std::string& env = "")
{
  // Named by process id alone, so successive calls reuse one path; the output must be read into
  // strings before the folder is removed below.
  fs::path dir = fs::temp_directory_path() / ("kl_opt_run_" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The shell splits `args`, so "--frames -3" arrives as two arguments, while the quoted paths
  // stay whole.
  std::string cmd = env + " '" AV_DEMO_EXE "' " + args + " >'" + (dir / "out").string() + "' 2>'" +
                    (dir / "err").string() + "' </dev/null";
  int rc = system(cmd.c_str());
  DemoRun r;
  // system() returns a wait status, not an exit code; -1 stands for an abnormal end and matches no
  // status the tests expect.
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = slurp(dir / "out");
  r.err = slurp(dir / "err");
  fs::remove_all(dir);
  return r;
}

class Options : public ::testing::Test {
protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("kl_opt_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    make_data_folder(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string folders() const
  {
    return "--data '" + (dir / "data").string() + "' --prefs '" + (dir / "prefs").string() + "'";
  }
};

TEST_F(Options, HelpAndVersionNeedNoDisplay)
{
  DemoRun h = run_demo("--help", "env -u DISPLAY");
  EXPECT_EQ(h.status, 0);
  EXPECT_NE(h.out.find("--fixed-dt S"), std::string::npos);
  EXPECT_NE(h.out.find("--frames N"), std::string::npos);
  DemoRun v = run_demo("--version", "env -u DISPLAY");
  EXPECT_EQ(v.status, 0);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(v.out.rfind("kl_demo ", 0), 0u);
}

TEST_F(Options, BadCommandLinesExitWithUsage)
{
  const char* bad[] = {"--bogus", "--frames", "--frames -3", "--frames 2x", "--window 800",
                       "--window 0x0", "--fixed-dt 0", "--fixed-dt abc", "--data", "stray"};
  for (const char* a : bad) {
    DemoRun r = run_demo(a, "env -u DISPLAY");
    // Status 2 sets a usage error apart from the 1 given for a missing display, which is also
    // absent here.
    EXPECT_EQ(r.status, 2) << a;
    EXPECT_NE(r.err.find("usage: kl_demo"), std::string::npos) << a;
    EXPECT_TRUE(r.out.empty()) << a;
  }
}

TEST_F(Options, FramesQuitAfterCountWithFixedTime)
{
  DemoRun r = run_demo(folders() + " --frames 7 --fixed-dt 0.05");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string out = slurp(dir / "data" / "kl_demo.out");
  EXPECT_NE(out.find("updates 7\n"), std::string::npos) << out;
  // The first frame is time zero; six more frames of 0.05 s each follow.
  EXPECT_NE(out.find("elapsed 0.300000\n"), std::string::npos) << out;
  // Reports go to the program folder, preferences to the settings folder.
  EXPECT_TRUE(fs::exists(dir / "data" / "Error.out"));
  EXPECT_TRUE(fs::exists(dir / "data" / "Aerovant.out"));
  EXPECT_NE(out.find("prefs " + (dir / "prefs").string() + "/Avsuite 6 Language & Res.prf"),
            std::string::npos) << out;
}

TEST_F(Options, FramesZeroQuitsAtOnce)
{
  DemoRun r = run_demo(folders() + " --frames 0");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(slurp(dir / "data" / "kl_demo.out").find("updates 0\n"), std::string::npos);
}

TEST_F(Options, WindowSizesGiveProgramUnits)
{
  // The scale is the smaller of width/1024 and height/768. The next two numbers are half the spare
  // width and the whole spare height, in program units: 1280x1024 gives 1.25 and 1024/1.25 - 768 =
  // 51.2, and 1600x1024 gives 1.3333 and (1200 - 1024)/2 = 88.
  struct { const char* size; const char* scale; } cases[] = {
    {"1024x768", "scale 1.0000 0.0000 0.0000"},
    {"1280x1024", "scale 1.2500 0.0000 51.2000"},
    {"1600x1024", "scale 1.3333 88.0000 0.0000"},
  };
  for (auto c : cases) {
    DemoRun r = run_demo(folders() + " --frames 2 --window " + c.size);
    ASSERT_EQ(r.status, 0) << c.size << r.err;
    EXPECT_NE(slurp(dir / "data" / "kl_demo.out").find(c.scale), std::string::npos) << c.size;
  }
}

TEST_F(Options, NoDisplayIsAGraphicsFailure)
{
  // Naming the x11 driver keeps SDL from choosing another one that could start without a display.
  DemoRun r = run_demo(folders() + " --frames 3", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("I could not set up the graphics for Aerovant!"), std::string::npos) << r.err;
  std::string log = slurp(dir / "data" / "Error.out");
  EXPECT_NE(log.find("You do not meet the system requirements"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "data" / "kl_demo.out"));   // it never reached the loop
}

// ---------------------------------------------------------------------------
// Folders chosen without options
// ---------------------------------------------------------------------------

TEST(Folders, SettingsFolderOrder)
{
  plat_opt = plat_options_struct();
  const char* old_xdg = getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the pointer from getenv; old_xdg later serves only to
  // tell whether the variable was set.
  std::string keep_xdg = old_xdg ? old_xdg : "";
  std::string keep_home = getenv("HOME") ? getenv("HOME") : "";

  setenv("XDG_CONFIG_HOME", "/tmp/xdgtest", 1);
  EXPECT_EQ(plat_settings_folder(), "/tmp/xdgtest/avsuite/");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/tmp/hometest", 1);
  EXPECT_EQ(plat_settings_folder(), "/tmp/hometest/.config/avsuite/");
  // HOME is still set here, so this shows that the option wins over the environment.
  plat_opt.prefs_dir = "/tmp/given";
  EXPECT_EQ(plat_settings_folder(), "/tmp/given/");

  if (old_xdg) setenv("XDG_CONFIG_HOME", keep_xdg.c_str(), 1);
  setenv("HOME", keep_home.c_str(), 1);
  plat_opt = plat_options_struct();
}

TEST(Folders, ProgramFolderFallsBackToTheBuiltTree)
{
  plat_opt = plat_options_struct();
  // The test program's own folder holds no "Resources".
  EXPECT_EQ(plat_program_folder(), AV_DATA_DIR);
  plat_opt.data_dir = "/some/where";
  EXPECT_EQ(plat_program_folder(), "/some/where/");
  plat_opt = plat_options_struct();
}

TEST_F(Options, FullScreenTakesTheDisplaySize)
{
  // The window covers the display, whatever window size is asked for, and
  // the program units follow the display's size.
  DemoRun r = run_demo(folders() + " --frames 2 --fullscreen --window 800x600");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string out = slurp(dir / "data" / "kl_demo.out");
  int w = 0, h = 0;
  float scale = 0;
  ASSERT_EQ(sscanf(out.substr(out.find("res ")).c_str(), "res %d %d", &w, &h), 2) << out;
  ASSERT_EQ(sscanf(out.substr(out.find("scale ")).c_str(), "scale %f", &scale), 1) << out;
  EXPECT_FALSE(w == 800 && h == 600) << out;
  // On a 1920x1080 display, for example, the ratios are 1.875 and 1.40625, and the smaller is
  // expected.
  EXPECT_NEAR(scale, std::min(w / 1024.0f, h / 768.0f), 1e-4) << out;
}
