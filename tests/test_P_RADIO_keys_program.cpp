// The radio key commands in the real simulator: the keys a pilot presses in
// flight step the receiver, and what they set is what the preferences
// written at quit hold.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

TEST(RadioKeysProgram, NavOneUpAMegahertzSevenTimesWrapsTheBandAndIsSavedAtQuit)
{
  const fs::path d = fs::temp_directory_path() / ("av_radio_keys_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  fs::create_directories(prefs);
  // "6" is "NAV 1 MHz up" in the shipped key file: seven presses, five
  // frames apart, from the start-up frequency 111.70.
  std::string script;
  for (int k = 0; k < 7; k++) {
    const int f = 20 + 5 * k;
    script += std::to_string(f) + " keydown 0x36\n" + std::to_string(f + 1) + " keyup 0x36\n";
  }
  spit(d / "script.txt", script);
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" + prefs.string() +
                          "' --fixed-dt 0.02 --frames 70 --events '" + (d / "script.txt").string() + "' >'" +
                          (d / "out.txt").string() + "' 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << slurp(d / "out.txt");

  std::string path = (prefs / "Avsuite 6 Aerovant.prf").string();
  for (char& c : path)
    if (c == '/') c = ':';
  nav.Nfreq[0] = nav.NfreqSTDBY[0] = nav.Nfreq[1] = 0;
  ASSERT_EQ(handle_prefs(0, 7, path.data()), 1) << path;
  // 112 … 117, then the band wraps to 108: 108.70.
  EXPECT_EQ(nav.Nfreq[0], 10870);
  EXPECT_EQ(nav.NfreqSTDBY[0], 11170) << "the standby is not stepped";
  EXPECT_EQ(nav.Nfreq[1], 11170) << "NAV 2 is not stepped";
  fs::remove_all(d);
}
