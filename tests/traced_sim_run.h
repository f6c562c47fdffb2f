// traced_sim_run.h -- a whole run of the simulator in the test's own process
// on a program folder of the built tree, the program's frame trace calling
// the test at each frame's stages.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Kl_MNW.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "test_support.h"

namespace {

// A program folder of the built tree and a preference folder of its own
// below the temporary folder `d`, named by `prefix` and the process.
struct TracedSimRun {
  std::filesystem::path d, data, prefs;

  explicit TracedSimRun(const std::string& prefix)
      : d(std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()))),
        data(d / "data"),
        prefs(d / "prefs")
  {
    std::filesystem::remove_all(d);
    make_data_folder(data);
    std::filesystem::create_directories(prefs);
  }

  // `frames` frames of 0.02 s with `trace` called at each stage.  A trace
  // that takes the program's drawing hook over keeps the program's own in
  // `hook`, which is put back afterwards.  Returns the program's status, or
  // -1 (a failure of the test) when the options are refused.
  int run(int frames, void (*trace)(const char*), int (*const& hook)(int))
  {
    std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs", prefs.string(),
                                     "--frames", std::to_string(frames), "--fixed-dt", "0.02"};
    std::vector<char*> argv;
    for (std::string& s : args) argv.push_back(s.data());
    if (plat_parse_options((int)argv.size(), argv.data(), "aerovant") >= 0) {
      ADD_FAILURE() << "the program refused its options";
      return -1;
    }
    KL_frame_trace = trace;
    const int rc = sim_winmain();
    KL_frame_trace = nullptr;
    if (hook) KL_host.AVPDoDrawingHook = hook;
    return rc;
  }

  std::string error_out() const { return slurp(data / "Error.out"); }
};

}  // namespace
