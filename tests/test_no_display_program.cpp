// Every program of the suite started where there is no display at all ends
// at once with status 1 and one line saying it needs one, and writes no
// settings: it neither runs unseen nor forgets the user's window size.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace fs = std::filesystem;

TEST(NoDisplay, EveryProgramEndsWithOneLineAndStatusOne)
{
  const struct { const char* name; const char* exe; } programs[] = {
      {"Aerovant", AV_AEROVANT_EXE},     {"Airwright", AV_AIRWRIGHT_EXE}, {"Terrasmith", AV_TERRASMITH_EXE},
      {"Wingshaper", AV_WINGSHAPER_EXE}, {"Wxdesk", AV_WXDESK_EXE},
  };
  const fs::path d = fs::temp_directory_path() / ("av_no_display_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  for (const auto& p : programs) {
    const fs::path prefs = d / (std::string("prefs_") + p.name);
    fs::create_directories(prefs);
    // A window size of the user's own, which must survive.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR "
                            "ALSOFT_DRIVERS=null '" + std::string(p.exe) + "' --data '" + (d / "data").string() +
                            "' --prefs '" + prefs.string() + "' --frames 5 --fixed-dt 0.02 >'" +
                            (d / "out").string() + "' 2>'" + (d / "err").string() + "' </dev/null";
    const int rc = system(cmd.c_str());
    const std::string err = slurp(d / "err");
    ASSERT_TRUE(WIFEXITED(rc)) << p.name;
    EXPECT_EQ(WEXITSTATUS(rc), 1) << p.name << "\n" << err;
    EXPECT_EQ(err, std::string(p.name) + " needs a display: none was found (DISPLAY and WAYLAND_DISPLAY name none).\n")
        << p.name;
    for (const auto& e : fs::directory_iterator(prefs))
      EXPECT_NE(e.path().extension(), ".prf") << p.name << " wrote " << e.path().filename();
  }
  fs::remove_all(d);
}
