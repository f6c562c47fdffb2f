// scripted_sim_run.h -- the simulator run in the test's own process with a
// script of events, its frames counted from the program's trace: actions run
// at the start of the frame they name, samples at the stages named.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Kl_MNW.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "test_support.h"

namespace {

// Frames counted from 1 at each "present".
int frame_no;
std::map<int, std::function<void()>> at_frame;
std::function<void(const char*)> at_stage;

void record(const char* stage)
{
  if (!strcmp(stage, "messages")) {
    auto it = at_frame.find(frame_no + 1);
    if (it != at_frame.end()) it->second();
  }
  if (at_stage) at_stage(stage);
  if (!strcmp(stage, "present")) frame_no++;
}

// A program folder of the built tree with the default airliner only, and a
// preference folder of its own, below a temporary folder named by `prefix`.
struct ScriptedSimRun : ::testing::Test {
  explicit ScriptedSimRun(const char* prefix) : prefix_(prefix) {}
  std::filesystem::path d, data, prefs;
  void SetUp() override
  {
    namespace fs = std::filesystem;
    d = fs::temp_directory_path() /
        (prefix_ + std::to_string(getpid()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(d);
    data = d / "data";
    prefs = d / "prefs";
    make_data_folder(data);
    keep_only_aircraft(data, "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf");
    fs::create_directories(prefs);
    frame_no = 0;
    at_frame.clear();
    at_stage = nullptr;
  }
  void TearDown() override
  {
    at_frame.clear();
    at_stage = nullptr;
    std::filesystem::remove_all(d);
  }
  // `dt` the fixed frame time, seconds.
  void run(int frames, const std::string& script, const char* dt = "0.02")
  {
    spit(d / "script.txt", script);
    std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs", prefs.string(),
                                     "--frames", std::to_string(frames), "--fixed-dt", dt,
                                     "--events", (d / "script.txt").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
    KL_frame_trace = record;
    ASSERT_EQ(sim_winmain(), 0) << slurp(data / "Error.out");
    KL_frame_trace = nullptr;
  }

 private:
  std::string prefix_;
};

}  // namespace
