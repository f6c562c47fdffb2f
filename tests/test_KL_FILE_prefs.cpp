// The small preference files: language and resolution, pilot, first-start
// marker; their bytes, read limits, defaults, failed writes, and the
// language-and-resolution file at start-up and shut-down of a real program.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "KL_FILE.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

// The language-and-resolution file's bytes for the given values.
static std::string res_bytes(float x, float y, float c, int setres, int lang, int version = 3)
{
  std::string s = "i";
  auto put = [&](const void* p) { s.append((const char*)p, 4); };
  put(&version);
  put(&x);
  put(&y);
  put(&c);
  put(&setres);
  put(&lang);
  return s;
}

static int count_lines_with(const std::string& text, const std::string& what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

class Prefs : public ::testing::Test {
 protected:
  fs::path dir, prefs;
  char path[KL_STR];
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("kl_prefs_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    prefs = dir / "settings";
    plat_opt.data_dir = dir.string();
    plat_opt.prefs_dir = prefs.string();
    snprintf(app_path, sizeof app_path, "%s", plat_program_folder().c_str());
    reopen_error_out();
    inf_use = 0;
    mnw.xres = 1024;
    mnw.yres = 768;
    mnw.cres = 16;
    mnw.setres = 1;
    mnw.lang = -1;
    mnw.prd = 0.02f;
  }
  void TearDown() override
  {
    if (xer) fclose(xer);
    xer = nullptr;
    chmod(prefs.c_str(), 0755);
    fs::remove_all(dir);
  }
  void reopen_error_out()
  {
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
  }
  // A ':' path into the settings folder.
  char* at(const std::string& name)
  {
    std::string p = prefs.string() + "/" + name;
    for (char& c : p) if (c == '/') c = ':';
    snprintf(path, sizeof path, "%s", p.c_str());
    return path;
  }
  int leftovers()   // files in the settings folder
  {
    int n = 0;
    for (auto it = fs::directory_iterator(prefs); it != fs::directory_iterator(); ++it) n++;
    return n;
  }
};

// ---------------------------------------------------------------------------
// Language and resolution
// ---------------------------------------------------------------------------

TEST_F(Prefs, ResolutionFileBytes)
{
  mnw.xres_req = 1280;
  mnw.yres_req = 800;
  mnw.cres_req = 32;
  mnw.setres = 0;
  mnw.lang = 2;
  // The settings folder does not exist yet: the first write makes it.
  EXPECT_EQ(handle_prefs(1, 8, at("Avsuite 6 Language & Res.prf")), 1);
  EXPECT_EQ(slurp(prefs / "Avsuite 6 Language & Res.prf"), res_bytes(1280, 800, 32, 0, 2));
  EXPECT_EQ(leftovers(), 1);
  // Writing copies the (limited) live mode into the requested one.
  EXPECT_EQ(mnw.xres_req, 1024);
  EXPECT_EQ(mnw.yres_req, 768);

  mnw.xres = mnw.yres = 0;
  mnw.lang = -1;
  EXPECT_EQ(handle_prefs(1, 7, at("Avsuite 6 Language & Res.prf")), 1);
  EXPECT_EQ(mnw.xres, 1280);
  EXPECT_EQ(mnw.yres, 800);
  EXPECT_EQ(mnw.cres, 32);
  EXPECT_EQ(mnw.setres, 0);
  EXPECT_EQ(mnw.lang, 2);
  EXPECT_EQ(mnw.xres_req, 1280);
  EXPECT_EQ(mnw.yres_req, 800);
  EXPECT_EQ(mnw.cres_req, 32);
}

TEST_F(Prefs, ResolutionReadLimits)
{
  struct { std::string file; int result; float x, y, c; int lang; } rows[] = {
    {res_bytes(800, 600, 24, 1, 1), 1, 1024, 768, 24, 1},
    {res_bytes(1600, 10000, 16, 1, 5), 1, 1600, 768, 16, 5},
    {res_bytes(10000, 1200, 16, 1, 0), 1, 1024, 1200, 16, 0},
    // What the writer never writes makes the file damaged: the defaults.
    {res_bytes(NAN, INFINITY, NAN, 1, 0), 0, 1024, 768, 16, -1},
    {res_bytes(1280, 1024, 32, 1, 9), 0, 1024, 768, 16, -1},      // no such language
    {res_bytes(1280, 1024, 32, 1, -7), 0, 1024, 768, 16, -1},
    {res_bytes(1280, 1024, 32, 1, 1) + "x", 0, 1024, 768, 16, -1},   // a byte too many
    {res_bytes(1280, 1024, 32, 1, 1, -999), 0, 1024, 768, 16, -1}, // another version
    {res_bytes(1280, 1024, 32, 1, 1).substr(0, 20), 0, 1024, 768, 16, -1},   // short
    {"I\n3 version\n", 0, 1024, 768, 16, -1},                        // not binary
  };
  fs::create_directories(prefs);
  for (auto& r : rows) {
    spit(prefs / "r.prf", r.file);
    mnw.xres = 1024;
    mnw.yres = 768;
    mnw.cres = 16;
    mnw.lang = -1;
    EXPECT_EQ(handle_prefs(1, 7, at("r.prf")), r.result);
    EXPECT_EQ(mnw.xres, r.x);
    EXPECT_EQ(mnw.yres, r.y);
    EXPECT_EQ(mnw.cres, r.c);
    EXPECT_EQ(mnw.lang, r.lang);
    EXPECT_EQ(mnw.xres_req, mnw.xres);
    EXPECT_EQ(mnw.yres_req, mnw.yres);
  }
  // No file: the defaults, and the requested mode follows them.
  mnw.xres = 5;
  mnw.yres = 5;
  EXPECT_EQ(handle_prefs(1, 7, at("none.prf")), 0);
  EXPECT_EQ(mnw.xres, 1024);
  EXPECT_EQ(mnw.yres, 768);
  EXPECT_EQ(mnw.xres_req, 1024);
  // Each damaged file was set aside, and said.
  EXPECT_EQ(count_lines_with(slurp(dir / "Error.out"), "is damaged: it is set aside as"), 7);
  EXPECT_TRUE(fs::exists(prefs / "r.prf.damaged"));
}

// ---------------------------------------------------------------------------
// Pilot file and first-start marker
// ---------------------------------------------------------------------------

TEST_F(Prefs, PilotFile)
{
  snprintf(msc.log_pilot, sizeof msc.log_pilot, "%s", "Aerovant Pilot.txt");
  EXPECT_EQ(handle_prefs(2, 8, at("Avsuite 6 Pilot.prf")), 1);
  EXPECT_EQ(slurp(prefs / "Avsuite 6 Pilot.prf"), "I\n6510 version\nAerovant Pilot.txt\n");

  struct { std::string file; int result; std::string name; } rows[] = {
    {"I\n6510 version\nJane Doe.txt\n", 1, "Jane Doe.txt"},
    {"I\r\n6510 version\r\nJane Doe.txt\r\n", 1, "Jane Doe.txt"},
    {"I\n6510 version\n" + std::string(45, 'p') + "\n", 1, std::string(39, 'p')},   // the whole field
    {"I\n6510 version\n", 0, "Aerovant Pilot.txt"},                  // no name: damaged
    {"I\n6500 version\nOld.txt\n", 0, "Aerovant Pilot.txt"},         // another version
    {"I\n6510 version\n..:..:etc:passwd\n", 1, "Aerovant Pilot.txt"},   // not a plain name
    {"I\n6510 version\n/etc/passwd\n", 1, "Aerovant Pilot.txt"},
  };
  for (auto& r : rows) {
    spit(prefs / "p.prf", r.file);
    snprintf(msc.log_pilot, sizeof msc.log_pilot, "%s", "stale");
    EXPECT_EQ(handle_prefs(2, 7, at("p.prf")), r.result) << r.file;
    EXPECT_EQ(std::string(msc.log_pilot), r.name) << r.file;
  }
  EXPECT_NE(slurp(dir / "Error.out").find("Ignored the pilot file name \"/etc/passwd\""),
            std::string::npos);
  EXPECT_EQ(handle_prefs(2, 7, at("none.prf")), 0);
  EXPECT_STREQ(msc.log_pilot, "Aerovant Pilot.txt");

  // The longest name the field holds comes back whole.
  const std::string longest(sizeof msc.log_pilot - 1, 'q');
  snprintf(msc.log_pilot, sizeof msc.log_pilot, "%s", longest.c_str());
  EXPECT_EQ(handle_prefs(2, 8, at("long.prf")), 1);
  snprintf(msc.log_pilot, sizeof msc.log_pilot, "%s", "stale");
  EXPECT_EQ(handle_prefs(2, 7, at("long.prf")), 1);
  EXPECT_EQ(std::string(msc.log_pilot), longest);

  // Written whole or not at all: no name, or none the reader would take,
  // leaves the file as it was.
  for (const char* name : {"", "..", "logbooks:Jane.txt"}) {
    snprintf(msc.log_pilot, sizeof msc.log_pilot, "%s", name);
    EXPECT_EQ(handle_prefs(2, 8, at("Avsuite 6 Pilot.prf")), 0) << name;
    EXPECT_EQ(slurp(prefs / "Avsuite 6 Pilot.prf"), "I\n6510 version\nAerovant Pilot.txt\n") << name;
  }
}

TEST_F(Prefs, FirstStartMarker)
{
  EXPECT_EQ(handle_prefs(3, 7, at("Avsuite 6 EULA.prf")), 0);
  EXPECT_EQ(handle_prefs(3, 8, at("Avsuite 6 EULA.prf")), 1);
  EXPECT_EQ(slurp(prefs / "Avsuite 6 EULA.prf"), "I\n1 version\n");
  EXPECT_EQ(handle_prefs(3, 7, at("Avsuite 6 EULA.prf")), 1);
}

TEST_F(Prefs, FramePeriodIsHeldOnEveryCall)
{
  mnw.prd = 0.5f;
  handle_prefs(3, 7, at("missing.prf"));
  EXPECT_FLOAT_EQ(mnw.prd, 0.08f);
  mnw.prd = 0;
  handle_prefs(1, 7, at("missing.prf"));
  EXPECT_FLOAT_EQ(mnw.prd, 0.001f);
}

TEST_F(Prefs, BadArgumentsAreFatal)
{
  EXPECT_EXIT(handle_prefs(7, 7, at("x.prf")), ::testing::ExitedWithCode(1), "Bad pref arg!");
  EXPECT_EXIT(handle_prefs(1, 9, at("x.prf")), ::testing::ExitedWithCode(1), "Bad pref arg!");
  EXPECT_EXIT(handle_prefs(-1, 8, at("x.prf")), ::testing::ExitedWithCode(1), "Bad pref arg!");
}

// ---------------------------------------------------------------------------
// A file that fails to write leaves the old file whole
// ---------------------------------------------------------------------------

// Writes a preference file while the system refuses every byte of a file
// past `limit`; ends the (death-test) process with 3 when the write reported
// its failure.
[[noreturn]] static void write_beyond_limit(int type, char* path, rlim_t limit)
{
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit lim;
  lim.rlim_cur = lim.rlim_max = limit;
  setrlimit(RLIMIT_FSIZE, &lim);
  exit(handle_prefs(type, 8, path) == 0 ? 3 : 4);
}

TEST_F(Prefs, FailedWriteLeavesTheOldFile)
{
  mnw.xres_req = 1600;
  mnw.yres_req = 1200;
  mnw.cres_req = 32;
  mnw.lang = 3;
  ASSERT_EQ(handle_prefs(1, 8, at("Avsuite 6 Language & Res.prf")), 1);
  const std::string old = slurp(prefs / "Avsuite 6 Language & Res.prf");

  // The disk refuses everything past the tenth byte of a file: the header
  // goes out, the fields do not.
  mnw.xres_req = 1024;
  char* p = at("Avsuite 6 Language & Res.prf");
  // (The limit holds for every file of that process, its messages included,
  // so only the outcome is checked here.)
  EXPECT_EXIT(write_beyond_limit(1, p, 10), ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(slurp(prefs / "Avsuite 6 Language & Res.prf"), old);
  EXPECT_EQ(leftovers(), 1);   // no temporary file left behind

  // The same for the text files.
  snprintf(msc.log_pilot, sizeof msc.log_pilot, "%s", "Aerovant Pilot.txt");
  ASSERT_EQ(handle_prefs(2, 8, at("Avsuite 6 Pilot.prf")), 1);
  const std::string old_pilot = slurp(prefs / "Avsuite 6 Pilot.prf");
  snprintf(msc.log_pilot, sizeof msc.log_pilot, "%s", "Someone Else With A Long Name.txt");
  p = at("Avsuite 6 Pilot.prf");
  EXPECT_EXIT(write_beyond_limit(2, p, 20), ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(slurp(prefs / "Avsuite 6 Pilot.prf"), old_pilot);
  EXPECT_EQ(leftovers(), 2);
}

// Writes a preference file into `folder` bound read-only over itself in a
// mount namespace of the (death-test) process's own, as a read-only disk
// refuses it even to the superuser, whom file modes do not stop.  Ends with
// 3 when the write reported its failure, 10 when no such mount can be made.
[[noreturn]] static void write_into_read_only_mount(const char* folder, char* path)
{
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount(folder, folder, nullptr, MS_BIND, nullptr) != 0 ||
      mount(nullptr, folder, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    exit(10);
  exit(handle_prefs(1, 8, path) == 0 ? 3 : 4);
}

static bool can_mount_read_only(const fs::path& folder)
{
  pid_t pid = fork();
  if (pid == 0) {
    bool ok = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
              mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
              mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    _exit(ok ? 0 : 1);
  }
  int st = 0;
  return pid > 0 && waitpid(pid, &st, 0) == pid && WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

TEST_F(Prefs, ReadOnlySettingsFolder)
{
  mnw.xres_req = 1600;
  ASSERT_EQ(handle_prefs(1, 8, at("r.prf")), 1);
  const std::string old = slurp(prefs / "r.prf");
  mnw.xres_req = 1024;
  if (geteuid() == 0) {
    if (!can_mount_read_only(prefs)) GTEST_SKIP() << "the superuser without a mount namespace of its own";
    EXPECT_EXIT(write_into_read_only_mount(prefs.c_str(), at("r.prf")), ::testing::ExitedWithCode(3), "");
  } else {
    chmod(prefs.c_str(), 0555);
    EXPECT_EQ(handle_prefs(1, 8, at("r.prf")), 0);
    chmod(prefs.c_str(), 0755);
  }
  EXPECT_EQ(slurp(prefs / "r.prf"), old);
  EXPECT_EQ(leftovers(), 1);
}

// ---------------------------------------------------------------------------
// Start-up and shut-down of a real program
// ---------------------------------------------------------------------------

struct DemoRun {
  int status;
  std::string out;   // kl_demo.out
  std::string res;   // the language-and-resolution file afterwards
  std::string err;   // Error.out
};

class ProgramPrefs : public Prefs {
 protected:
  fs::path data;
  void SetUp() override
  {
    Prefs::SetUp();
    // A program folder of its own that sees the build's default data.
    data = dir / "data";
    fs::create_directories(data);
    fs::create_directories(prefs);
    std::error_code ec;
    make_data_folder(data);
  }
  DemoRun run(const std::string& options, const std::string& env = "")
  {
    std::string cmd = env + " '" AV_DEMO_EXE "' --data '" + data.string() + "' --prefs '" +
                      prefs.string() + "' --frames 2 --fixed-dt 0.02 " + options +
                      " >/dev/null 2>&1 </dev/null";
    int rc = system(cmd.c_str());
    DemoRun r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = slurp(data / "kl_demo.out");
    r.res = slurp(prefs / "Avsuite 6 Language & Res.prf");
    r.err = slurp(data / "Error.out");
    fs::remove(data / "kl_demo.out");
    return r;
  }
  void store(const std::string& bytes) { spit(prefs / "Avsuite 6 Language & Res.prf", bytes); }
};

TEST_F(ProgramPrefs, FirstStartWritesTheDefaults)
{
  DemoRun r = run("");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("scale 1.0000 0.0000 0.0000"), std::string::npos) << r.out;
  // The first-start language chooser, answered at once, leaves English.
  EXPECT_EQ(r.res, res_bytes(1024, 768, 16, 1, 0));
}

TEST_F(ProgramPrefs, StoredModeIsUsedAndKept)
{
  store(res_bytes(1280, 800, 24, 0, 2));
  DemoRun r = run("");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("scale 1.0417 102.4000 0.0000"), std::string::npos) << r.out;
  EXPECT_EQ(r.res, res_bytes(1280, 800, 24, 0, 2));

  // --window sets the size for this run only.
  r = run("--window 1024x768");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("scale 1.0000 0.0000 0.0000"), std::string::npos) << r.out;
  EXPECT_EQ(r.res, res_bytes(1280, 800, 24, 0, 2));
}

TEST_F(ProgramPrefs, GraphicsFailureResetsTheFile)
{
  store(res_bytes(1280, 800, 24, 0, 2));
  DemoRun r = run("", "SDL_VIDEODRIVER=no-such-driver");
  EXPECT_EQ(r.status, 1);
  // The bare header of the reset, not the failed mode written back.
  EXPECT_EQ(r.res, std::string("i\x19\xfc\xff\xff", 5));
  EXPECT_NE(r.err.find("I could not set up the graphics for Aerovant!"), std::string::npos) << r.err;

  // The next start comes up with the defaults.
  r = run("");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("scale 1.0000 0.0000 0.0000"), std::string::npos) << r.out;
  // The first-start language chooser, answered at once, leaves English.
  EXPECT_EQ(r.res, res_bytes(1024, 768, 16, 1, 0));
}
