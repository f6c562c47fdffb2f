// Every screen and editing mode of the scenery editor, opened from its menu
// command in a run on the default data (in this process), with its layout
// read from what it drew: no caption lies over another or runs into a
// field, and none leaves its screen.  The map's own labels are its drawing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "WRL_PROCS.h"
#include "editor_layout_run.h"

void APPLICATION_update() { wrl_update(); }
void APPLICATION_handlekey(int kind, int code) { wrl_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { wrl_handlemenu(code); }

namespace fs = std::filesystem;

TEST(TerrasmithLayout, NoCaptionLiesOverAnotherOrAFieldInAnyModeOrScreen)
{
  const fs::path d = fs::temp_directory_path() / ("av_terrasmith_layout_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  fs::create_directories(d / "prefs");
  // The start tile in a custom pack, so every mode shows its tools.
  fs::remove(d / "data" / "Custom Scenery");
  const fs::path tile = d / "data" / "Custom Scenery" / "Pack" / "Earth nav data" / "+30-120" / "+33-119.env";
  fs::create_directories(tile.parent_path());
  fs::copy_file(fs::path(AV_DATA_DIR) / "Resources" / "Earth nav data" / "+30-120" / "+33-119.env", tile);
  EditorLayoutRun r;
  r.picture_prefix = "terrasmith ";
  const struct { int command; const char* name; } modes[] = {
      {200, "terrain"}, {201, "obstacles"}, {202, "roads and lines"}, {204, "airports"}, {205, "navaids"},
  };
  std::vector<int> wins;
  for (const auto& m : modes) {
    const int c = m.command;
    r.screens.push_back({m.name, [c] { wrl_handlemenu(c); }});
    wins.push_back(0);
  }
  r.screens.push_back({"rendering options", [] { wrl_handlemenu(300); }});
  wins.push_back(1);
  r.chart = [](area& a) {
    if (mnw.top_win != 0) return false;
    a = {mnw.map_bound_x1, mnw.map_bound_y1, mnw.map_bound_x2, mnw.map_bound_y2, "map"};
    return true;
  };
  r.run(d, d / "data", d / "prefs", "terrasmith", wrl_winmain);
  r.expect_sound(wins);
  fs::remove_all(d);
}
