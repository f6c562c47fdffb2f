// cycle_frames.h -- frames of the simulator's own cycle without drawing, for
// a test that runs inside a started program (from its frame trace) and
// flies minutes of it in seconds: each frame moves the framework's clock
// by a fixed step, raises its interval flags (10 times a second, once a
// second and the rest) as the frame loop does, and runs the program's
// update (world cycle, aircraft cycles, inputs).  `run_program` starts the
// program on the default data and hands such a test the flight once the
// program is up.  Header only.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "Kl_MNW.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "test_support.h"

namespace cycle_frames {

// Seconds between two raisings of each interval flag, in the order of
// their names: puff01 every 10 s ... puff25 25 times a second.
inline void frame(float dt = 0.02f)
{
  static const float period[9] = {10.0f, 5.0f, 2.0f, 1.0f, 0.5f, 0.2f, 0.1f, 0.05f, 0.04f};
  static float last[9];
  int* flags[9] = {&mnw.puff01, &mnw.puff02, &mnw.puff05, &mnw.puff1, &mnw.puff2,
                   &mnw.puff5,  &mnw.puff10, &mnw.puff20, &mnw.puff25};
  mnw.elapsed_time += dt;
  for (int i = 0; i < 9; i++) {
    *flags[i] = 0;
    if (mnw.elapsed_time > last[i] + period[i] || mnw.elapsed_time < last[i]) {
      *flags[i] = 1;
      last[i] = mnw.elapsed_time;
    }
  }
  mnw.prd = dt;
  mnw.cntr++;
  sim_update();
}

// What a run of the program left: its exit status (-1 when its options were
// refused) and its "Error.out".
struct run_result {
  int status = -1;
  std::string errors;
};

namespace detail {
inline void (*body)() = nullptr;
inline bool done = false;
inline void trace(const char* stage)
{
  if (done || strcmp(stage, "present") != 0 || mnw.top_win != 0 || mnw.paused) return;
  done = true;
  body();
}
}  // namespace detail

// Runs the program in this process on a program folder of the default data
// (in a fresh temporary folder named after `tag` and the process), with a
// fixed frame of 0.02 s for three frames, and calls `body` once, the first
// time a frame is presented with the flight in front (no screen over it,
// not paused): `body` flies what it needs with `frame`.  The folder is
// removed afterwards.
inline run_result run_program(const char* tag, void (*body)())
{
  namespace fs = std::filesystem;
  const fs::path d = fs::temp_directory_path() / (std::string(tag) + "_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  fs::create_directories(prefs);
  std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs", prefs.string(),
                                   "--frames", "3", "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  run_result r;
  if (plat_parse_options((int)argv.size(), argv.data(), "aerovant") < 0) {
    detail::body = body;
    detail::done = false;
    KL_frame_trace = detail::trace;
    r.status = sim_winmain();
    KL_frame_trace = nullptr;
    r.errors = slurp(data / "Error.out");
  }
  fs::remove_all(d);
  return r;
}

}  // namespace cycle_frames
