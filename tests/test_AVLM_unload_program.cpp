// The real program with plugins that leave code of theirs with the
// manager: a plugin told of every unloading is never called once its file
// is closed, whether at quit or at a reload after its file was moved away,
// and a plugin that refuses to start leaves nothing that runs.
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

struct Outcome {
  int status = -1;
  std::string error_out;
  fs::path prefs, plugins;
};

// Flies frames frames with the leftovers sample installed under each name.
Outcome run_with(const std::string& tag, const std::vector<std::string>& names, int frames)
{
  const fs::path d = scratch(tag);
  const fs::path data = d / "data";
  make_data_folder(data);
  use_world_database(data, AV_TEST_FIXTURES "world_db");
  keep_only_aircraft(data, kDefault);
  Outcome r;
  r.plugins = data / "Resources" / "plugins";
  fs::remove(r.plugins);
  fs::create_directories(r.plugins);
  fs::copy_file(AV_AVLM_LIBRARY, r.plugins / "AVLM.so");
  for (const std::string& n : names)
    fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "leftovers.avp", r.plugins / n);
  r.prefs = d / "prefs";
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                          r.prefs.string() + "' --frames " + std::to_string(frames) +
                          " --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
  r.error_out = slurp(data / "Error.out");
  return r;
}

size_t count_of(const std::string& text, const std::string& piece)
{
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) n++;
  return n;
}

TEST(UnloadProgram, AnUnloadNotificationInAClosedFileIsNeverCalledAtQuit)
{
  Outcome r = run_with("unload_quit", {"notified.avp", "watcher.avp"}, 20);
  EXPECT_EQ(r.status, 0) << r.error_out;
  EXPECT_EQ(count_of(r.error_out, "Loaded: "), 2u) << r.error_out;
  fs::remove_all(r.prefs.parent_path());
}

TEST(UnloadProgram, AReloadAfterAPluginFileWasMovedAwayEndsCleanly)
{
  Outcome r = run_with("unload_reload", {"notified_mover.avp", "watcher.avp"}, 30);
  EXPECT_EQ(r.status, 0) << r.error_out;
  // Both at start; after the reload only the watcher is left to load.
  EXPECT_EQ(count_of(r.error_out, "Loaded: " + (r.plugins / "notified_mover.avp").string()), 1u)
      << r.error_out;
  EXPECT_EQ(count_of(r.error_out, "Loaded: " + (r.plugins / "watcher.avp").string()), 2u)
      << r.error_out;
  EXPECT_TRUE(fs::exists(r.plugins / "notified_mover.avp.gone"));
  fs::remove_all(r.prefs.parent_path());
}

TEST(UnloadProgram, APluginRefusedAtStartLeavesNothingRunning)
{
  Outcome r = run_with("unload_refused", {"refuser.avp", "watcher.avp"}, 50);
  EXPECT_EQ(r.status, 0) << r.error_out;
  EXPECT_NE(r.error_out.find("refused to start"), std::string::npos) << r.error_out;
  const std::vector<std::string> told = lines(r.prefs / "watcher.avp.txt");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "calls 0");
  fs::remove_all(r.prefs.parent_path());
}

} // namespace
