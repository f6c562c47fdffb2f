// The built plugin manager in the real program: a run with the sample
// recorder plugin installed sees it started, enabled, told the simulator's
// events, disabled and stopped at quit.
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

#include "avlm_loader.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace avlm_test;

namespace {

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

TEST(ManagerProgram, ARecorderPluginSeesTheWholeRun)
{
  const fs::path d = scratch("program");
  const fs::path data = d / "data";
  make_data_folder(data);
  use_world_database(data, AV_TEST_FIXTURES "world_db");
  keep_only_aircraft(data, kDefault);
  const fs::path plugins = data / "Resources" / "plugins";
  fs::remove(plugins);
  fs::create_directories(plugins);
  fs::copy_file(AV_AVLM_LIBRARY, plugins / "AVLM.so");
  fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "recorder.avp", plugins / "recorder.avp");

  const fs::path prefs = d / "prefs";
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                          prefs.string() + "' --frames 30 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  EXPECT_NE(slurp(data / "Error.out").find("Loaded: " + (plugins / "recorder.avp").string() + ".\n"),
            std::string::npos);

  std::vector<std::string> seen;
  for (const std::string& l : lines(prefs / "recorder.avp.txt"))
    if (l.rfind("start", 0) == 0 || l.rfind("enable", 0) == 0 || l.rfind("message", 0) == 0 ||
        l.rfind("disable", 0) == 0 || l.rfind("stop", 0) == 0)
      seen.push_back(l);
  // Start-up loads the eight aircraft slots, then the region, then resets
  // the flight; the plugin is the only one, so it is plugin 1.
  std::vector<std::string> expect = {"start 1", "enable 1"};
  for (int slot = 0; slot < 8; slot++)
    expect.push_back("message 0 102 " + std::to_string(slot) + " as 1");
  for (const char* l : {"message 0 104 0 as 1", "message 0 103 0 as 1", "disable 1", "stop 1"})
    expect.push_back(l);
  EXPECT_EQ(seen, expect);
  fs::remove_all(d);
}

} // namespace
