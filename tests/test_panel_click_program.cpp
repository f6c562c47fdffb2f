// A click on the panel in the real simulator: the default airliner starts in
// the forward cockpit view, and mouse clicks on its combined radio head step
// NAV 1's standby frequency on the knob and swap it in with the flip-flop
// button.  What they set is what the preferences written at quit hold.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {
const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";
}

TEST(PanelClickProgram, KnobClicksStepTheStandbyAndTheFlipFlopSwapsItInAndBothAreSavedAtQuit)
{
  // Where the build put the combined NAV, COM and ADF head (code 231).
  KL_init_constants();
  std::string p = std::string(AV_DATA_DIR) + kDefault;
  std::replace(p.begin(), p.end(), '/', ':');
  char path[KL_STR];
  snprintf(path, sizeof path, "%s", p.c_str());
  ASSERT_TRUE(read_acf_struct(0, path));
  int slot = -1;
  for (int s = 0; s < ACF_PANEL_SLOTS && slot < 0; s++)
    if (pln[0].ins_type[s] == 231) slot = s;
  ASSERT_GE(slot, 0) << "the airliner's panel has its radio head";
  const float cx = pln[0].ins_x[slot], cy = pln[0].ins_y[slot], k = pln[0].ins_size[slot];
  // The head starts on NAV 1.  Its double knob sits at (54, -18): a click
  // 3 units right of the centre turns the inner knob a step (+0.05 MHz),
  // one 10 units right the outer ring (+1 MHz); the flip-flop at (0, 18).
  auto at = [&](float dx, float dy) {
    return std::to_string((int)lroundf(cx + dx * k)) + " " + std::to_string((int)lroundf(cy + dy * k));
  };
  std::string script;
  script += "40 move " + at(57, -18) + "\n41 press " + at(57, -18) + "\n42 release " + at(57, -18) + "\n";
  script += "50 move " + at(64, -18) + "\n51 press " + at(64, -18) + "\n52 release " + at(64, -18) + "\n";
  script += "60 move " + at(0, 18) + "\n61 press " + at(0, 18) + "\n62 release " + at(0, 18) + "\n";

  const fs::path d = fs::temp_directory_path() / ("av_panel_click_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  keep_only_aircraft(data, kDefault);
  fs::create_directories(prefs);
  spit(d / "script.txt", script);
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" + prefs.string() +
                          "' --fixed-dt 0.02 --frames 80 --events '" + (d / "script.txt").string() + "' >'" +
                          (d / "out.txt").string() + "' 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << slurp(d / "out.txt");

  std::string prf = (prefs / "Avsuite 6 Aerovant.prf").string();
  for (char& c : prf)
    if (c == '/') c = ':';
  nav.Nfreq[0] = nav.NfreqSTDBY[0] = nav.Nfreq[1] = 0;
  ASSERT_EQ(handle_prefs(0, 7, prf.data()), 1) << prf;
  // From 111.70 on both: standby 111.75, then 112.75, swapped in.
  EXPECT_EQ(nav.Nfreq[0], 11275) << script;
  EXPECT_EQ(nav.NfreqSTDBY[0], 11170);
  EXPECT_EQ(nav.Nfreq[1], 11170) << "NAV 2 is not stepped";
  if (!HasFailure()) fs::remove_all(d);
}
