// The plugin host in the real program: a run without a manager, a run with
// the test manager library as "AVLM.so" recording every call, and a run
// whose "AVLM.so" is not a library at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "glue.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

fs::path scratch()
{
  fs::path d = fs::temp_directory_path() /
               ("glue_program_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// A program folder on the default data with its own "Aircraft" (only the
// default airliner), the small fixture world database and a plugins folder
// of its own, holding `manager` as "AVLM.so" when given.
fs::path program_folder(const fs::path& d, const std::string& manager_bytes, bool recorder)
{
  const fs::path data = d / "data";
  make_data_folder(data);
  use_world_database(data, AV_TEST_FIXTURES "world_db");
  keep_only_aircraft(data, kDefault);
  const fs::path plugins = data / "Resources" / "plugins";
  fs::remove(plugins);
  fs::create_directories(plugins);
  if (recorder) fs::copy_file(AV_AVLM_RECORDER, plugins / "AVLM.so");
  else if (!manager_bytes.empty()) spit(plugins / "AVLM.so", manager_bytes);
  return data;
}

struct ProgramRun {
  int status = -1;
  std::string errors;
  std::vector<std::string> calls;
};

ProgramRun run(const fs::path& d, const fs::path& data)
{
  const fs::path prefs = d / "prefs";
  fs::create_directories(prefs);
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                          prefs.string() + "' --frames 60 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ProgramRun r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.errors = slurp(data / "Error.out");
  std::istringstream in(slurp(data / "AVLM calls.txt"));
  for (std::string l; std::getline(in, l);) r.calls.push_back(l);
  return r;
}

int count_lines_with(const std::string& text, const std::string& what)
{
  int n = 0;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) n += l.find(what) != std::string::npos;
  return n;
}

TEST(GlueProgram, WithoutAManagerTheSimulatorRunsAsWithoutPlugins)
{
  const fs::path d = scratch();
  const fs::path data = program_folder(d, "", false);
  const ProgramRun r = run(d, data);
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(count_lines_with(r.errors, "plugin"), 0) << r.errors;
  EXPECT_TRUE(r.calls.empty());

  // In this process no manager is bound either: every code draws, the
  // plane count is the slot count, clicks and keys stay the simulator's.
  for (int code = 2; code <= 17; code++) EXPECT_EQ(glue_AVPDoDrawingHook(code), 1) << code;
  EXPECT_EQ(AVPGetNumberPlanesToHandle(ACFT_SLOTS, 0), 8);
  EXPECT_EQ(glue_AVPMouseClickHook(10, 10, 1), 1);
  EXPECT_EQ(glue_AVPKeyPressHook(256, 65, 0), 1);
  EXPECT_EQ(glue_AVPHandleMenu(32003), 1);
  fs::remove_all(d);
}

TEST(GlueProgram, TheManagerSeesStartUpEveryFlyingFrameEachAircraftAndShutDown)
{
  const fs::path d = scratch();
  const fs::path data = program_folder(d, "", true);
  const ProgramRun r = run(d, data);
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_GE(r.calls.size(), 6u) << r.errors;
  EXPECT_EQ(r.calls[0], "init " + data.string() + "/");
  EXPECT_EQ(r.calls[1], "version 1 size " + std::to_string(sizeof(AVLMHooks)) + " expected " +
                            std::to_string(sizeof(AVLMHooks)));
  EXPECT_EQ(r.calls[2], "slot6 null");
  EXPECT_EQ(r.calls[4], "planes 8");
  EXPECT_EQ(r.calls.back(), "shutdown");
  EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "shutdown"), 1);

  // The flight loop: once a frame, each frame's clock 0.02 s after the last.
  std::vector<double> t;
  std::vector<int> loaded, named;
  for (const std::string& l : r.calls) {
    int code = -1;
    long param = 0;
    double at = 0;
    if (sscanf(l.c_str(), "event %d %ld %lf", &code, &param, &at) == 3) {
      if (code == 0) t.push_back(at);
      if (code == 3) loaded.push_back((int)param);
    }
    int s = -1;
    if (sscanf(l.c_str(), "plane-name %d", &s) == 1) named.push_back(s);
  }
  ASSERT_GE(t.size(), 30u);
  EXPECT_LE(t.size(), 60u);
  for (size_t i = 1; i < t.size(); i++) EXPECT_NEAR(t[i] - t[i - 1], 0.02, 1e-3) << i;
  // One loaded event for each aircraft read, the user's among them.
  EXPECT_FALSE(loaded.empty());
  EXPECT_NE(std::find(loaded.begin(), loaded.end(), 0), loaded.end());
  EXPECT_EQ(loaded, named);
  EXPECT_EQ(count_lines_with(r.errors, "plugin"), 0) << r.errors;
  fs::remove_all(d);
}

TEST(GlueProgram, AManagerThatIsNotALibraryIsOneLineAndTheRunGoesOn)
{
  const fs::path d = scratch();
  const fs::path data = program_folder(d, "this is not a shared library\n", false);
  const ProgramRun r = run(d, data);
  EXPECT_EQ(r.status, 0) << r.errors;
  const std::string where = (data / "Resources" / "plugins" / "AVLM.so").string();
  EXPECT_EQ(count_lines_with(r.errors, where), 1) << r.errors;
  EXPECT_EQ(count_lines_with(r.errors, "plugin manager"), 1) << r.errors;
  fs::remove_all(d);
}

}  // namespace
