// The airfoil editor's screen, in both of its ranges of angle, in a run on
// the default data (in this process), with its layout read from what it
// drew: no caption lies over another or runs into a field, and none leaves
// its screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "FOIL_PROCS.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "editor_layout_run.h"

void APPLICATION_update() { foil_update(); }
void APPLICATION_handlekey(int kind, int code) { foil_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { foil_handlemenu(code); }

namespace fs = std::filesystem;

TEST(WingshaperLayout, NoCaptionLiesOverAnotherOrAFieldInEitherRange)
{
  const fs::path d = fs::temp_directory_path() / ("av_wingshaper_layout_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  fs::create_directories(d / "prefs");
  EditorLayoutRun r;
  r.picture_prefix = "wingshaper ";
  r.screens.push_back({"airfoil", [] { fset.full_range = 0; }});
  r.screens.push_back({"airfoil, full range", [] { fset.full_range = 1; }});
  r.run(d, d / "data", d / "prefs", "wingshaper", foil_winmain);
  r.expect_sound({0, 0});
  fs::remove_all(d);
}
