// The plugin manager loaded into the test process: the registry and its
// record of the simulator, loading a folder of sample plugins (and the
// files that are not plugins), enabling, messages between plugins and from
// the simulator, reload, the folder's confinement to the program folder,
// and the manager's utilities.
#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "avlm_loader.h"
#include "test_support.h"

// Runs the plugin manager's library inside the test process and checks its answers through its
// entry points. A test installs sample plugins into a scratch program folder, then start() hands
// the manager that folder and the host's table. Evidence comes back two ways: messages gather in
// Host::log, and the sample plugins write what they saw to text files in the prefs folder, which
// record() reads. Installing has to come before start(), and shutdown before the folder is
// removed. The last test uses no manager: it feeds whole, cut and foreign files to the check that
// stands before the system's loader.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace avlm_test;

namespace {

// Gives a test its own folder tree, named after the test. Host::app, Host::prefs and Host::log are
// static and so outlive a test; SetUp sets the folders again and empties the log so that nothing
// carries over.
class Manager : public ::testing::Test {
protected:
  // Its table is handed to the manager in start(). TearDown shuts the manager down while this
  // member still exists, because a fixture's members are destroyed after TearDown.
  Host host;
  fs::path dir;
  // Ends in a slash, as Host::app does, so tests append a bare file name to get the exact path the
  // manager logs.
  std::string plugins;

  void SetUp() override
  {
    ASSERT_NE(library(), nullptr) << dlerror();
    dir = scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Host::app = (dir / "app").string() + "/";
    Host::prefs = (dir / "prefs").string();
    Host::log.clear();
    plugins = Host::app + "Resources/plugins/";
    AVLM_HOST_ENTRY(AVLMSetUnattended)(1);
  }
  void TearDown() override
  {
    // Must come before the folder goes: plugins still write their "disable" and "stop" lines to
    // the prefs folder while they are shut down.
    AVLM_HOST_ENTRY(AVLMShutdownPlugins)();
    fs::remove_all(dir);
  }
  // The plugins folder is searched here, so a plugin installed later is not seen until the next
  // start or reload. An ASSERT in a helper leaves the helper alone: after a failure the test body
  // runs on.
  void start() { ASSERT_EQ(AVLM_HOST_ENTRY(AVLMInitializePlugins)(Host::app.c_str(), &host.table), 1); }
  std::vector<std::string> record(const std::string& plugin)
  {
    return lines(dir / "prefs" / (plugin + ".txt"));
  }
  // Keeps the lines that begin with the prefix, in their order. rfind with position 0 can match at
  // the start of the line and nowhere else, so "message" inside a line does not count.
  static std::vector<std::string> matching(const std::vector<std::string>& all,
                                           const std::string& prefix)
  {
    std::vector<std::string> out;
    for (const auto& l : all)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};


TEST_F(Manager, AnEmptyFolderLeavesOnlyTheSimulator)
{
  start();
  EXPECT_EQ(AVLM_ENTRY(AVLMCountPlugins)(), 1);
  // Id 0 is the simulator itself. The two misses below differ from its signature by one capital
  // and by one missing last letter, so the comparison is exact and covers the whole string.
  EXPECT_EQ(AVLM_ENTRY(AVLMFindPluginBySignature)("velmar.aerovant.aerovant"), 0);
  EXPECT_EQ(AVLM_ENTRY(AVLMFindPluginBySignature)("Velmar.aerovant.aerovant"), -1);
  EXPECT_EQ(AVLM_ENTRY(AVLMFindPluginBySignature)("velmar.aerovant.aerovan"), -1);
  EXPECT_EQ(AVLM_ENTRY(AVLMFindPluginByPath)(""), 0);
  // The path starts as "x" because the expected answer is an empty string: a buffer left unwritten
  // would then show.
  char name[AVLM_NAME_CHARS], path[AVLM_PATH_CHARS] = "x", sig[AVLM_NAME_CHARS],
      desc[AVLM_NAME_CHARS];
  EXPECT_EQ(AVLM_ENTRY(AVLMGetPluginInfo)(0, name, path, sig, desc), 1);
  EXPECT_STREQ(name, "Aerovant");
  EXPECT_STREQ(path, "");
  EXPECT_STREQ(sig, "velmar.aerovant.aerovant");
  EXPECT_STREQ(desc, "Aerovant flight simulator");
  EXPECT_EQ(AVLM_ENTRY(AVLMIsPluginEnabled)(0), 1);
  EXPECT_EQ(AVLM_ENTRY(AVLMIsPluginEnabled)(5), 0);
  EXPECT_EQ(AVLM_ENTRY(AVLMIsPluginEnabled)(-1), 0);
  // Plugin 0 is neither enabled nor disabled by a plugin.
  EXPECT_EQ(AVLM_ENTRY(AVLMEnablePlugin)(0), 0);
  AVLM_ENTRY(AVLMDisablePlugin)(0);
  EXPECT_EQ(AVLM_ENTRY(AVLMIsPluginEnabled)(0), 1);
  EXPECT_EQ(AVLM_ENTRY(AVLMInitialized)(), 1);
  // Has to be checked before AVLMGetMyID is called, since that call outside a plugin adds the
  // warning compared below.
  EXPECT_EQ(Host::log, "");
  // Outside any plugin's code no plugin is current, and asking says so.
  EXPECT_EQ(AVLM_ENTRY(AVLMGetMyID)(), -1);
  EXPECT_EQ(Host::log, "WARNING: dispatched plugin requested without pointing to a plugin.\n");
}

TEST_F(Manager, IdsOutOfRangeAreAnsweredWithoutTouchingAnything)
{
  install(dir, "recorder", "one.avp");
  start();
  char name[AVLM_NAME_CHARS] = "untouched";
  // With the simulator and one plugin the valid ids are 0 and 1, so 2 is the first id past the
  // end.
  for (int id : {2, 99, -1, -7}) {
    EXPECT_EQ(AVLM_ENTRY(AVLMGetPluginInfo)(id, name, nullptr, nullptr, nullptr), 0) << id;
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(AVLM_ENTRY(AVLMGetNthPlugin)(id), -1) << id;
    // As a destination, -1 means a broadcast, which would reach the recorder and break the check
    // for no messages below. The loop's -1 is therefore sent as 99.
    AVLM_ENTRY(AVLMSendMessageToPlugin)(id == -1 ? 99 : id, 5000, 1);
  }
  EXPECT_EQ(AVLM_ENTRY(AVLMGetNthPlugin)(1), 1);
  EXPECT_TRUE(matching(record("one.avp"), "message").empty());
  // Null buffers are skipped.
  EXPECT_EQ(AVLM_ENTRY(AVLMGetPluginInfo)(1, nullptr, nullptr, nullptr, nullptr), 1);
}

// The prefixes a_ to d_ fix the load order, and the files are installed in the reverse order so
// that order of creation cannot pass for order of name. The refusing plugin is tried first and
// gives its id back, so the recorder, third in line, still starts as id 1. The folder whose name
// ends in .avp leaves no line in the log.
TEST_F(Manager, LoadingLogsEachFileInNameOrderAndARefusalGivesItsIdAway)
{
  install(dir, "notes", "d_notes.avp");
  install(dir, "recorder", "c_recorder.avp");
  install(dir, "startless", "b_nostart.avp");
  install(dir, "refusing", "a_refuses.avp");
  fs::create_directories(dir / "app" / "Resources" / "plugins" / "e_folder.avp");
  start();
  // The whole log is compared letter by letter, spacing included: one blank stands before the
  // bracket of a refusal, two before the brackets of the other failures.
  EXPECT_EQ(Host::log,
            "Failed: " + plugins + "a_refuses.avp. (The plugin refused to start by returning 0 from AVPluginStart.)\n"
            "Failed: " + plugins + "b_nostart.avp.  (This file is a loadable DLL but is missing the AVPluginStart callback.)\n"
            "Loaded: " + plugins + "c_recorder.avp.\n"
            "Failed: " + plugins + "d_notes.avp.  (This file is not a DLL or could not be loaded due to another missing DLL.)\n");
  // The simulator and the recorder; none of the three failed files keeps a place.
  EXPECT_EQ(AVLM_ENTRY(AVLMCountPlugins)(), 2);
  EXPECT_EQ(AVLM_ENTRY(AVLMFindPluginByPath)((plugins + "c_recorder.avp").c_str()), 1);
  EXPECT_EQ(AVLM_ENTRY(AVLMFindPluginByPath)((plugins + "a_refuses.avp").c_str()), -1);
  EXPECT_EQ(AVLM_ENTRY(AVLMFindPluginBySignature)("aerovant.tests.c_recorder.avp"), 1);
  char name[AVLM_NAME_CHARS], path[AVLM_PATH_CHARS];
  AVLM_ENTRY(AVLMGetPluginInfo)(1, name, path, nullptr, nullptr);
  EXPECT_STREQ(name, "Recorder c_recorder.avp");
  EXPECT_EQ(std::string(path), plugins + "c_recorder.avp");
  // What the plugin saw while starting: its id already given, the
  // registry counting it, the services' answers.
  const auto r = record("c_recorder.avp");
  // The min keeps the copy inside a record shorter than six lines, so a plugin that failed to
  // start gives a failed comparison and not a read past the end.
  const std::vector<std::string> first(r.begin(), r.begin() + std::min<size_t>(r.size(), 6));
  EXPECT_EQ(first, (std::vector<std::string>{"start 1", "count 2", "versions 670 100 1",
                                             "system " + Host::app, "found 0", "enable 1"}));
}

// One recorder sample is installed under three names, and the copy named 2_declines answers no
// when it is enabled. Ids follow the names, so the digit in front of a file name is also its id.
TEST_F(Manager, EnablingFollowsThePluginsAnswerAndDisabledPluginsHearNothing)
{
  install(dir, "recorder", "1_first.avp");
  install(dir, "recorder", "2_declines.avp");
  install(dir, "recorder", "3_third.avp");
  install(dir, "noenable", "4_noenable.avp");
  start();
  ASSERT_EQ(AVLM_ENTRY(AVLMCountPlugins)(), 5);
  // Indexed by id, with the simulator at 0. Plugin 4 writes no enable line to its record, yet it
  // counts as enabled.
  const std::vector<int> enabled = {1, 1, 0, 1, 1};
  for (int id = 0; id < 5; id++) EXPECT_EQ(AVLM_ENTRY(AVLMIsPluginEnabled)(id), enabled[id]) << id;
  EXPECT_EQ(record("2_declines.avp").back(), "enable 2 declined");

  // The aircraft-loaded event reaches each enabled plugin from plugin 0.
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMEventHook)(3, 1.5f, 0.0f, 5, 0), 1);
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMEventHook)(2, 1.6f, 0.0f, 9, 0), 1);   // the world event's parameter is 0
  // Plugin 3 broadcasts: every enabled plugin with the entry hears it with
  // sender 3, plugin 3 included.
  AVLM_ENTRY(AVLMSendMessageToPlugin)(3, 7001, 55);
  for (int id : {1, 3, 4}) {
    const std::string file = id == 1 ? "1_first.avp" : id == 3 ? "3_third.avp" : "4_noenable.avp";
    const std::string as = " as " + std::to_string(id);
    // The two events arrive as messages 102 and 101 from plugin 0. For plugin 1 the full list is
    // "message 0 102 5 as 1", "message 0 101 0 as 1", "message 3 7002 55 as 1"; plugin 3 also has
    // the 7001 that set off the broadcast, ahead of its own 7002.
    std::vector<std::string> expect = {"message 0 102 5" + as, "message 0 101 0" + as};
    if (id == 3) expect.push_back("message -1 7001 55" + as);
    expect.push_back("message 3 7002 55" + as);
    EXPECT_EQ(matching(record(file), "message"), expect) << file;
  }
  EXPECT_TRUE(matching(record("2_declines.avp"), "message").empty());
  EXPECT_EQ(AVLM_ENTRY(AVLMGetMyID)(), -1);   // restored after the calls

  // Disabling runs the plugin's entry once; enabling asks it again.
  AVLM_ENTRY(AVLMDisablePlugin)(3);
  // The second call finds the plugin already disabled and must not run its entry again; the count
  // of "disable 3" below stays at 1.
  AVLM_ENTRY(AVLMDisablePlugin)(3);
  EXPECT_EQ(AVLM_ENTRY(AVLMIsPluginEnabled)(3), 0);
  // Broadcast while plugin 3 is disabled, so this message must be missing from its record.
  AVLM_ENTRY(AVLMSendMessageToPlugin)(-1, 7100, 1);
  EXPECT_EQ(AVLM_ENTRY(AVLMEnablePlugin)(3), 1);
  // A plugin that declined is asked again and may decline again, which leaves it disabled.
  EXPECT_EQ(AVLM_ENTRY(AVLMEnablePlugin)(2), 0);
  const auto r3 = record("3_third.avp");
  EXPECT_EQ(std::count(r3.begin(), r3.end(), "disable 3"), 1);
  EXPECT_EQ(std::count(r3.begin(), r3.end(), "message -1 7100 1 as 3"), 0);
  EXPECT_EQ(r3.back(), "enable 3");
}

// A reload unloads the plugins' code, so it cannot happen while a handler of one of them is still
// running. The test asks for it inside a message, sees that nothing has stopped, and then sends
// the event that carries it out.
TEST_F(Manager, AReloadAskedInAMessageWaitsForTheDispatchAndTheFrame)
{
  install(dir, "recorder", "1_first.avp");
  install(dir, "recorder", "2_second.avp");
  install(dir, "noenable", "3_third.avp");
  start();
  AVLM_ENTRY(AVLMSendMessageToPlugin)(1, 7003, 0);   // plugin 1 asks from its handler
  AVLM_ENTRY(AVLMSendMessageToPlugin)(-1, 7200, 4);  // the rest of the frame goes on
  EXPECT_EQ(AVLM_ENTRY(AVLMCountPlugins)(), 4);
  for (const char* f : {"1_first.avp", "2_second.avp", "3_third.avp"}) {
    EXPECT_TRUE(matching(record(f), "disable").empty()) << f;
    EXPECT_EQ(matching(record(f), "message -1 7200").size(), 1u) << f;
  }
  // Drops the lines of the first load, so that the comparison below sees those of the reload
  // alone.
  Host::log.clear();
  // Event 0 carries out the waiting reload before it returns; the count is 4 again right after.
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMEventHook)(0, 2.0f, 0.0f, 0, 0), 1);
  EXPECT_EQ(AVLM_ENTRY(AVLMCountPlugins)(), 4);
  const std::vector<std::string> files = {"1_first.avp", "2_second.avp", "3_third.avp"};
  for (int id = 1; id <= 3; id++) {
    const std::string n = std::to_string(id);
    const auto r = record(files[id - 1]);
    // The record runs on across the reload, so it holds two starts. The first "disable" marks
    // where the reload begins, and the stop and the new start must follow it directly.
    auto at = std::find(r.begin(), r.end(), "disable " + n);
    ASSERT_NE(at, r.end()) << files[id - 1];
    std::vector<std::string> after(at, at + std::min<long>(3, r.end() - at));
    EXPECT_EQ(after, (std::vector<std::string>{"disable " + n, "stop " + n, "start " + n}));
    // Plugin 3 writes no enable line, so its record ends with the last line of its start, "found
    // 0".
    EXPECT_EQ(r.back(), id == 3 ? "found 0" : "enable " + n);
    EXPECT_EQ(AVLM_ENTRY(AVLMFindPluginByPath)((plugins + files[id - 1]).c_str()), id);
    EXPECT_EQ(AVLM_ENTRY(AVLMIsPluginEnabled)(id), 1);
  }
  EXPECT_EQ(Host::log, "Loaded: " + plugins + "1_first.avp.\n"
                       "Loaded: " + plugins + "2_second.avp.\n"
                       "Loaded: " + plugins + "3_third.avp.\n");
  // The request was answered once.
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMEventHook)(0, 2.1f, 0.0f, 0, 0), 1);
  EXPECT_EQ(matching(record("1_first.avp"), "stop").size(), 1u);
}

// Stopping and disabling are separate: an enabled plugin gets both calls in that order, while one
// that declined gets the stop alone. TearDown then shuts down a second time, with the registry
// already empty.
TEST_F(Manager, ShutDownDisablesThenStopsEveryPlugin)
{
  install(dir, "recorder", "1_first.avp");
  install(dir, "recorder", "2_declines.avp");
  start();
  AVLM_HOST_ENTRY(AVLMShutdownPlugins)();
  // Shutdown removes the simulator's own entry as well, so the count is 0 and not 1.
  EXPECT_EQ(AVLM_ENTRY(AVLMCountPlugins)(), 0);
  const auto r1 = record("1_first.avp"), r2 = record("2_declines.avp");
  EXPECT_EQ(std::vector<std::string>(r1.end() - 2, r1.end()),
            (std::vector<std::string>{"disable 1", "stop 1"}));
  // A plugin that never ran is stopped all the same, but not disabled.
  EXPECT_EQ(std::vector<std::string>(r2.end() - 2, r2.end()),
            (std::vector<std::string>{"enable 2 declined", "stop 2"}));
}

TEST_F(Manager, NothingIsLoadedThroughLinksLeadingOutOfTheProgramFolder)
{
  // A link inside the folder to a file inside the program folder is taken;
  // one to a file elsewhere is refused and logged.
  install(dir, "recorder", "1_first.avp");
  fs::create_directories(dir / "app" / "Other");
  // Lies beside the plugins folder and not in it: the boundary being tested is the program folder,
  // so a link to here is still accepted.
  fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "recorder.avp", dir / "app" / "Other" / "inside.so");
  const fs::path folder = dir / "app" / "Resources" / "plugins";
  fs::create_symlink(dir / "app" / "Other" / "inside.so", folder / "2_inside.avp");
  fs::create_symlink(fs::path(AV_SAMPLE_PLUGINS) / "recorder.avp", folder / "3_outside.avp");
  start();
  // The simulator, 1_first and 2_inside.
  EXPECT_EQ(AVLM_ENTRY(AVLMCountPlugins)(), 3);
  EXPECT_EQ(AVLM_ENTRY(AVLMFindPluginByPath)((plugins + "3_outside.avp").c_str()), -1);
  EXPECT_NE(Host::log.find("Failed: " + plugins + "3_outside.avp.  (This file lies outside the program folder.)\n"),
            std::string::npos);
  AVLM_HOST_ENTRY(AVLMShutdownPlugins)();

  // A plugins folder that is itself a link to elsewhere is not searched.
  fs::remove_all(folder);
  fs::create_directory_symlink(AV_SAMPLE_PLUGINS, folder);
  Host::log.clear();
  start();
  EXPECT_EQ(AVLM_ENTRY(AVLMCountPlugins)(), 1);
  // The linked folder holds loadable samples, so an empty log shows that it was not searched at
  // all, not that its files were refused one by one.
  EXPECT_EQ(Host::log, "");
}

// ---------------------------------------------------------------------------
// Utilities
// ---------------------------------------------------------------------------

TEST_F(Manager, PathsSplitAtTheirLastSeparator)
{
  struct Case { const char* in; const char* file; const char* folder; };
  // A separator at the end is dropped before the split, so "a/b/" gives "b" and "a". Without any
  // separator there is nothing to cut: the name is returned and the buffer keeps the same text.
  const Case cases[] = {
      {"a/b/c.avp", "c.avp", "a/b"},
      {"a/b/", "b", "a"},
      {"c.avp", "c.avp", "c.avp"},
      {"/c.avp", "c.avp", ""},
      {"", "", ""},
  };
  EXPECT_STREQ(AVLM_ENTRY(AVLMGetDirectorySeparator)(), "/");
  for (const Case& c : cases) {
    // The call shortens the string in place to leave the folder part, so it needs a writable copy
    // and not the literal.
    char buf[64];
    strcpy(buf, c.in);
    EXPECT_STREQ(AVLM_ENTRY(AVLMExtractFileAndPath)(buf), c.file) << c.in;
    EXPECT_STREQ(buf, c.folder) << c.in;
  }
}

TEST_F(Manager, FolderListingsComeInPiecesThatFitTheBuffers)
{
  const fs::path f = dir / "listing";
  // A folder among the files, which is not counted: the total below is 3.
  fs::create_directories(f / "zz_folder");
  for (const char* n : {"gamma", "alpha", "beta"}) spit(f / n, "x");
  auto list = AVLM_ENTRY(AVLMGetDirectoryContents);
  char names[64];
  char* index[8];
  // Neither is a possible answer, so an output that was not written shows.
  int32_t total = -1, returned = -1;
  // Room for two names only.
  EXPECT_EQ(list(f.c_str(), 0, names, 11, index, 8, &total, &returned), 0);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(returned, 2);
  EXPECT_STREQ(index[0], "alpha");
  EXPECT_STREQ(index[1], "beta");
  // Picks up at the third name, as a caller does after receiving two. With index slots to spare,
  // the one after the last name is set to null.
  EXPECT_EQ(list(f.c_str(), 2, names, sizeof names, index, 8, &total, &returned), 1);
  EXPECT_EQ(returned, 1);
  EXPECT_STREQ(index[0], "gamma");
  EXPECT_EQ(index[1], nullptr);
  // Two index slots for three names; then a buffer too small for any name.
  EXPECT_EQ(list(f.c_str(), 0, names, sizeof names, index, 2, nullptr, &returned), 0);
  EXPECT_EQ(returned, 2);
  memset(names, '#', sizeof names);
  // Even "alpha" needs 6 bytes, so nothing is written, not even a part of the name.
  EXPECT_EQ(list(f.c_str(), 0, names, 4, index, 8, nullptr, &returned), 0);
  EXPECT_EQ(returned, 0);
  EXPECT_EQ(names[0], '#');
  // A folder that is missing lists nothing, and that is complete.
  EXPECT_EQ(list((f / "none").c_str(), 0, names, sizeof names, nullptr, 0, &total, nullptr), 1);
  EXPECT_EQ(total, 0);
}

TEST_F(Manager, VirtualKeysHaveTheirNames)
{
  struct Case { int code; const char* name; };
  // Gaps in the table answer "Unknown" and not null. Of a larger code the low eight bits count:
  // 256 + 9 gives 9, Tab.
  const Case cases[] = {{16, "Unknown"}, {186, "`"},         {8, "Backspace"}, {48, "0"},
                        {90, "Z"},       {96, "Numpad-0"},   {109, "Numpad--"}, {112, "F1"},
                        {135, "F24"},    {182, "\\"},        {189, "Numpad-="}, {108, "Unknown"},
                        {190, "Unknown"}, {256 + 9, "Tab"}};
  for (const Case& c : cases)
    EXPECT_STREQ(AVLM_ENTRY(AVLMGetVirtualKeyDescription)(c.code), c.name) << c.code;
}

TEST_F(Manager, VersionsAndPathsComeFromTheSimulatorAndTheManager)
{
  start();
  int32_t sim = 0, manager = 0, hostid = 0;
  AVLM_ENTRY(AVLMGetVersions)(&sim, &manager, &hostid);
  EXPECT_EQ(sim, 670);
  EXPECT_EQ(manager, 100);
  EXPECT_EQ(hostid, 1);
  AVLM_ENTRY(AVLMGetVersions)(nullptr, &manager, nullptr);
  EXPECT_EQ(manager, 100);
  // A program folder longer than the buffer is cut and terminated.
  Host::app = std::string(AVLM_PATH_CHARS + 40, 'p');
  char out[AVLM_PATH_CHARS + 64];
  memset(out, '#', sizeof out);
  AVLM_ENTRY(AVLMGetSystemPath)(out);
  EXPECT_EQ(strlen(out), (size_t)AVLM_PATH_CHARS - 1);
  // The array is longer than the promised size and filled with '#', so a write one byte past
  // AVLM_PATH_CHARS would show here.
  EXPECT_EQ(out[AVLM_PATH_CHARS], '#');
  AVLM_ENTRY(AVLMDebugString)("one line\n");
  EXPECT_EQ(Host::log, "one line\n");
}

// A library file is checked before the loader maps it: whole, it passes;
// not a library of this machine, it is not one; cut anywhere its headers
// reach, whether its section table is there or not, it is damaged.  (The
// loader maps a cut file's segments and faults on the missing pages.)
TEST(LibraryCheck, OnlyAWholeLibraryOfThisMachineReachesTheLoader)
{
  const fs::path d = scratch("library_check");
  const std::string whole = slurp(AV_AVLM_LIBRARY);
  // The file header is copied out next, so the size is settled first.
  ASSERT_GT(whole.size(), 4096u);
  Elf64_Ehdr h;
  memcpy(&h, whole.data(), sizeof h);
  // The end of the last segment the loader maps from the file.
  uint64_t segments_end = 0;
  for (int k = 0; k < h.e_phnum; k++) {
    Elf64_Phdr ph;
    memcpy(&ph, whole.data() + h.e_phoff + k * sizeof ph, sizeof ph);
    // Takes the size in the file, not in memory: the zero-filled tail of a segment has no bytes in
    // the file and cannot be cut off.
    if (ph.p_type == PT_LOAD) segments_end = std::max<uint64_t>(segments_end, ph.p_offset + ph.p_filesz);
  }
  ASSERT_GT(segments_end, 64u);
  // Clears the header's section fields, so the check has the program headers alone to go by. The
  // size must cover the 64-byte file header that is copied back; the bound above allows
  // segments_end - 1 to be 64 at the least.
  auto without_sections = [&](size_t size) {
    std::string s = whole.substr(0, size);
    Elf64_Ehdr e = h;
    e.e_shoff = 0, e.e_shnum = 0, e.e_shstrndx = 0;
    memcpy(&s[0], &e, sizeof e);
    return s;
  };
  // Swaps between two machine types, so the result is foreign on whichever of them the test runs.
  auto other_machine = [&] {
    std::string s = whole;
    Elf64_Ehdr e = h;
    e.e_machine = e.e_machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
    memcpy(&s[0], &e, sizeof e);
    return s;
  };
  const struct {
    const char* name;
    std::string bytes;
    int want;
    const char* why;
  } cases[] = {
      {"whole", whole, PLAT_LIB_WHOLE, ""},
      {"no section table", without_sections(whole.size()), PLAT_LIB_WHOLE, ""},
      {"half", whole.substr(0, whole.size() / 2), PLAT_LIB_DAMAGED, "past its end"},
      {"one byte short", whole.substr(0, whole.size() - 1), PLAT_LIB_DAMAGED, "past its end"},
      {"header only", whole.substr(0, sizeof(Elf64_Ehdr)), PLAT_LIB_DAMAGED, "program headers"},
      {"last segment cut", without_sections((size_t)segments_end - 1), PLAT_LIB_DAMAGED, "a segment"},
      {"another machine", other_machine(), PLAT_LIB_NOT_ONE, "another kind of machine"},
      {"a text", "These are notes.\n", PLAT_LIB_NOT_ONE, "not a shared library"},
      {"empty", "", PLAT_LIB_NOT_ONE, "not a shared library"},
  };
  for (const auto& c : cases) {
    const fs::path f = d / (std::string(c.name) + ".so");
    spit(f, c.bytes);
    std::string why;
    EXPECT_EQ(plat_library_fault(f.string(), &why), c.want) << c.name << ": " << why;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    // Set to a value that is no answer, so a refusal that does not report its kind fails the
    // comparison below.
    int fault = -1;
    void* lib = plat_load_library(f.string(), 0, &why, &fault);
    EXPECT_EQ(lib != nullptr, c.want == PLAT_LIB_WHOLE) << c.name;
    if (c.want != PLAT_LIB_WHOLE) {
      EXPECT_EQ(fault, c.want) << c.name;
    }
  }
  // A missing file counts as not a library rather than a damaged one, and the reason may be left
  // out.
  EXPECT_EQ(plat_library_fault((d / "missing.so").string(), nullptr), PLAT_LIB_NOT_ONE);
  fs::remove_all(d);
}

} // namespace
