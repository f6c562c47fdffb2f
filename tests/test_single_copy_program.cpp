// Every program of the suite as its real executable: a second copy started
// on the same settings folder while the first runs says so and ends with 0,
// touching nothing of the first; the lock of a killed copy is taken over by
// the next start; copies of different programs share a settings folder;
// SIGTERM ends each program as its Quit does, and an editor with unsaved
// changes does not wait at its save question for an answer nobody gives,
// but keeps the changes in a recovery copy.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "frame_count.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPatience = 240;   // s a program gets to end before it counts as hung

struct program_row {
  const char* name;      // as the program calls itself in its message
  const char* exe;
  const char* own_prefs; // the preference file its Quit writes, null when none of its own
};

const program_row kPrograms[] = {
    {"Aerovant", AV_AEROVANT_EXE, nullptr},
    {"Airwright", AV_AIRWRIGHT_EXE, "Avsuite 6 Airwright.prf"},
    {"Terrasmith", AV_TERRASMITH_EXE, "Avsuite 6 Terrasmith.prf"},
    {"Wingshaper", AV_WINGSHAPER_EXE, "Avsuite 6 Wingshaper.prf"},
    {"Wxdesk", AV_WXDESK_EXE, nullptr},
};

const program_row& row_of(const std::string& name)
{
  for (const program_row& r : kPrograms)
    if (name == r.name) return r;
  return kPrograms[0];
}

struct SingleCopy : public ::testing::Test {
  fs::path d, prefs;
  void SetUp() override
  {
    d = fs::temp_directory_path() / ("av_single_copy_" + std::to_string(getpid()));
    fs::remove_all(d);
    prefs = d / "prefs";
    fs::create_directories(prefs);
  }
  void TearDown() override { fs::remove_all(d); }

  // A program folder of the default data for one program (its reports land
  // there); the briefing gets a weather report to brief from.
  fs::path data_for(const program_row& p)
  {
    const fs::path data = d / (std::string("data_") + p.name);
    make_data_folder(data);
    if (std::string(p.name) == "Wxdesk") spit(data / "metar.skf", "KAAA 161345Z 27015KT 10SM 12/08 A2992\n");
    return data;
  }

  // Starts the program; its output goes to `out`.
  pid_t start(const program_row& p, const fs::path& data, long frames, const fs::path& out,
              const std::string& script = "")
  {
    std::vector<std::string> args = {p.exe, "--data", data.string(), "--prefs", prefs.string(),
                                     "--fixed-dt", "0.02", "--frames", std::to_string(frames)};
    if (!script.empty()) {
      spit(data / "script.txt", script);
      args.push_back("--events");
      args.push_back((data / "script.txt").string());
    }
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("AV_TEST_FRAME_COUNT", (out.string() + ".frames").c_str(), 1);
      if (!freopen(out.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0) _exit(126);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(p.exe, argv.data());
      _exit(127);
    }
    return pid;
  }

  // The exit status, or -1 when the program has not ended within `seconds`
  // (it is then killed), or 100 + the signal that ended it.
  static int finish(pid_t pid, int seconds)
  {
    int status = 0;
    for (int i = 0; i < seconds * 20; i++) {
      if (waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }

  // Waits until a started program has its reports open, which it does after
  // it took the lock; false when it ended or took too long.
  static bool wait_running(pid_t pid, const fs::path& data)
  {
    for (int i = 0; i < kPatience * 20; i++) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return false;
      if (fs::exists(data / "Error.out")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

std::string said(const program_row& p) { return std::string("A copy of ") + p.name + " is already running"; }

}  // namespace

// Each program: the second copy ends at once with 0 and its message, the
// first runs on with its reports whole, and SIGTERM then ends the first as
// its Quit does (an editor's preference file written).
TEST_F(SingleCopy, ASecondCopySaysSoAndEndsAndSigtermQuitsTheFirst)
{
  for (const program_row& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const fs::path data = data_for(p);
    const pid_t first = start(p, data, 1000000, d / "first.txt");
    ASSERT_TRUE(wait_running(first, data)) << slurp(d / "first.txt");
    const uintmax_t report = fs::file_size(data / "Error.out");

    const pid_t second = start(p, data, 3, d / "second.txt");
    EXPECT_EQ(finish(second, kPatience), 0);
    EXPECT_NE(slurp(d / "second.txt").find(said(p)), std::string::npos) << slurp(d / "second.txt");
    EXPECT_GE(fs::file_size(data / "Error.out"), report) << "the second copy wrote over the first's report";

    int status = 0;
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first copy ended";
    if (p.own_prefs) fs::remove(prefs / p.own_prefs);
    kill(first, SIGTERM);
    EXPECT_EQ(finish(first, kPatience), 0) << slurp(data / "Error.out");
    if (p.own_prefs) {
      EXPECT_TRUE(fs::exists(prefs / p.own_prefs)) << "SIGTERM did not quit as Quit does";
    }
  }
}

// The lock is the program's own: another program runs beside it on the same
// settings folder; and a copy killed outright leaves no lock the next start
// must wait for.
TEST_F(SingleCopy, OtherProgramsShareTheFolderAndAKilledCopysLockIsTakenOver)
{
  const program_row& wright = row_of("Airwright");
  const program_row& shaper = row_of("Wingshaper");
  const fs::path data = data_for(wright), other = data_for(shaper);
  const pid_t first = start(wright, data, 1000000, d / "first.txt");
  ASSERT_TRUE(wait_running(first, data)) << slurp(d / "first.txt");

  EXPECT_EQ(finish(start(shaper, other, 3, d / "other.txt"), kPatience), 0);
  EXPECT_EQ(slurp(d / "other.txt").find("already running"), std::string::npos) << slurp(d / "other.txt");
  EXPECT_TRUE(fs::exists(prefs / shaper.own_prefs)) << "Wingshaper did not run";

  kill(first, SIGKILL);
  EXPECT_EQ(finish(first, kPatience), 100 + SIGKILL);
  fs::remove(data / "Error.out");
  fs::remove(prefs / wright.own_prefs);
  EXPECT_EQ(finish(start(wright, data, 3, d / "next.txt"), kPatience), 0);
  EXPECT_EQ(slurp(d / "next.txt").find("already running"), std::string::npos) << slurp(d / "next.txt");
  EXPECT_TRUE(fs::exists(data / "Error.out"));
  EXPECT_TRUE(fs::exists(prefs / wright.own_prefs)) << "the next start did not run";
}

// Airwright with its aircraft changed (F1 fairs the fuselage): SIGTERM ends
// it without the save question's answer, says in "Error.out" that the
// changes are not saved, and writes its preference file as Quit does.
TEST_F(SingleCopy, SigtermEndsAnEditorWithUnsavedChangesWithoutWaiting)
{
  const program_row& wright = row_of("Airwright");
  const fs::path data = data_for(wright);
  // An aircraft folder of its own: the new aircraft's recovery copy goes there.
  fs::remove(data / "Aircraft");
  fs::create_directories(data / "Aircraft");
  const pid_t pid = start(wright, data, 1000000, d / "out.txt", "5 keydown 112\n6 keyup 112\n");
  ASSERT_TRUE(wait_running(pid, data)) << slurp(d / "out.txt");
  // Past frame 6, where the key up was handled, by the count it writes.
  ASSERT_TRUE(wait_for_frame(d / "out.txt.frames", 8, kPatience)) << slurp(d / "out.txt");
  kill(pid, SIGTERM);
  EXPECT_EQ(finish(pid, kPatience), 0) << "it waited for an answer";
  EXPECT_NE(slurp(data / "Error.out").find("Told to end by the system: the changes to "), std::string::npos)
      << slurp(data / "Error.out");
  EXPECT_TRUE(fs::exists(prefs / wright.own_prefs));
  EXPECT_EQ(fs::file_size(data / "Aircraft" / "Untitled (recovered).acf"), 454985u) << "the changes kept";
}
