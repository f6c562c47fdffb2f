// The real simulator started in-process at its default start, for the
// benchmarks that time frames of the program itself: a program folder of
// links to the default data with one aircraft folder, the default
// airliner's, so every slot flies it; the options of an unattended run
// with a fixed step; the first frames run to load what the start left to
// the frame (textures, the panel's pictures) and to settle the clock.  The
// view and the place the aircraft started in are kept, for the drift
// checks.  A benchmark program includes this once.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "SIM_MAIN.h"
#include "platform.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace default_start {

inline int view_at_start = 0;          // the view the program started in
inline float start_x = 0, start_z = 0;  // the user's aircraft's place then, m

// A fresh program folder "<temp>/<stem>_<pid>" with "data" and "prefs".
inline std::filesystem::path program_folder(const std::string& stem)
{
  namespace fs = std::filesystem;
  const fs::path d = fs::temp_directory_path() / (stem + "_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data";
  fs::create_directories(data / "Aircraft" / "Heavy Metal");
  fs::create_directories(d / "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.path().filename() != "Aircraft" && e.is_directory())
      fs::create_directory_symlink(e.path(), data / e.path().filename());
  fs::create_directory_symlink(fs::path(AV_DATA_DIR) / "Aircraft" / "Heavy Metal" / "Airliner 400",
                               data / "Aircraft" / "Heavy Metal" / "Airliner 400");
  return d;
}

// Starts the program once a process; later calls answer how that went.
inline bool start_program(const std::string& stem)
{
  static int started = -1;
  if (started >= 0) return started == 1;
  started = 0;
  const std::filesystem::path d = program_folder(stem);
  std::string sd = (d / "data").string(), sp = (d / "prefs").string();
  std::vector<std::string> args = {"aerovant", "--data", sd, "--prefs", sp, "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  if (plat_parse_options((int)argv.size(), argv.data(), "aerovant") >= 0) return false;
  plat_opt.frames = 1L << 40;   // unattended: an alert is taken at once
  sim_start();
  if (!ogl_ready || mnw.top_win != 0) return false;
  for (int k = 0; k < 30; k++) MACIBM_event_proc();
  view_at_start = con.view_type;
  start_x = flt[0].x, start_z = flt[0].z;
  started = 1;
  return true;
}

}  // namespace default_start
