// A program killed with SIGKILL in the middle of a real save: it runs with
// AV_TEST_HOLD_SAVE, so each save waits between its temporary being whole
// and the rename over the old file, and is killed the moment the first
// temporary of a save shows in one of the folders watched.  Also a program
// told to end by the system (SIGTERM) once its script has run.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "frame_count.h"

// "NAME.EXT." and six letters or digits: what the checked writer's
// temporaries are called.
inline bool is_save_temporary_name(const std::string& n)
{
  if (n.size() < 10 || n[n.size() - 7] != '.') return false;
  for (size_t i = n.size() - 6; i < n.size(); i++)
    if (!isalnum((unsigned char)n[i])) return false;
  const std::string stem = n.substr(0, n.size() - 7);
  const size_t dot = stem.rfind('.');
  return dot != std::string::npos && dot > 0 && stem.size() - dot >= 3 && stem.size() - dot <= 5;
}

inline std::vector<std::filesystem::path> save_temporaries(const std::vector<std::filesystem::path>& folders)
{
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& f : folders)
    for (const auto& e : std::filesystem::directory_iterator(f, ec))
      if (is_save_temporary_name(e.path().filename().string())) out.push_back(e.path());
  return out;
}

struct killed_save {
  bool killed = false;                 // killed with its temporary there, before the rename
  int status = -1;                     // exit status when it ended by itself
  std::filesystem::path temporary;     // the temporary it was killed over
};

// Runs `argv` (its output to `out`) and kills it at its first save's
// temporary in `folders`; gives up after `limit_s` seconds of wall time.
// Starts `argv` with its output to `out`, with the writers holding each
// finished temporary before its rename when `hold_saves`.
inline pid_t spawn_to(const std::vector<std::string>& argv, const std::filesystem::path& out, bool hold_saves)
{
  const pid_t pid = fork();
  if (pid == 0) {
    if (hold_saves) setenv("AV_TEST_HOLD_SAVE", "30", 1);
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

inline killed_save run_killed_in_save(const std::vector<std::string>& argv,
                                      const std::vector<std::filesystem::path>& folders,
                                      const std::filesystem::path& out, double limit_s = 240)
{
  killed_save r;
  const pid_t pid = spawn_to(argv, out, true);
  timespec t0;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  for (;;) {
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) {
      r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
      return r;
    }
    const auto temps = save_temporaries(folders);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double waited = (double)(now.tv_sec - t0.tv_sec) + (now.tv_nsec - t0.tv_nsec) * 1e-9;
    if (!temps.empty() || waited > limit_s) {
      kill(pid, SIGKILL);
      waitpid(pid, &st, 0);
      r.killed = !temps.empty();
      if (r.killed) r.temporary = temps[0];
      return r;
    }
    usleep(1000);
  }
}

// The last frame named in the events file given by `--events` in `argv`;
// 0 without one.
inline long last_scripted_frame(const std::vector<std::string>& argv)
{
  long last = 0;
  for (size_t i = 0; i + 1 < argv.size(); i++) {
    if (argv[i] != "--events") continue;
    std::FILE* f = std::fopen(argv[i + 1].c_str(), "r");
    if (!f) return 0;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
      const long frame = std::strtol(line, nullptr, 10);
      if (frame > last) last = frame;
    }
    std::fclose(f);
  }
  return last;
}

// Runs `argv` (its output to `out`) and sends SIGTERM once the program has
// presented `settle_frames` frames after the last frame of its --events
// script, so every scripted event has been handled however slow the
// machine; the frame count is the one the program writes under
// AV_TEST_FRAME_COUNT.  `ready` (a report the program opens once it runs)
// must show too.  The exit status, or -1 when it never got there or had not
// ended `limit_s` seconds after SIGTERM (it is then killed).  `limit_s`
// bounds each wait, a limit on a hang only.  `signals` SIGTERMs are sent,
// 10 ms apart.
inline int run_until_sigterm(const std::vector<std::string>& argv, const std::filesystem::path& out,
                             const std::filesystem::path& ready, int settle_frames, int limit_s = 240,
                             int signals = 1)
{
  const std::filesystem::path count = out.string() + ".frames";
  std::error_code ec;
  std::filesystem::remove(count, ec);
  const long target = last_scripted_frame(argv) + (settle_frames > 0 ? settle_frames : 1);
  setenv("AV_TEST_FRAME_COUNT", count.c_str(), 1);
  const pid_t pid = spawn_to(argv, out, false);
  unsetenv("AV_TEST_FRAME_COUNT");
  int st = 0;
  bool going = false;
  for (int i = 0; i < limit_s * 100 && !going; i++) {
    if (waitpid(pid, &st, WNOHANG) == pid) return -1;
    going = std::filesystem::exists(ready) && frames_presented_in(count) >= target;
    if (!going) usleep(10000);
  }
  if (going) {
    kill(pid, SIGTERM);
    // Repeats 10 ms apart, as an ender of a process group may send them.
    for (int k = 1; k < signals; k++) {
      usleep(10000);
      kill(pid, SIGTERM);
    }
    for (int i = 0; i < limit_s * 100; i++) {
      if (waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
      usleep(10000);
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, &st, 0);
  return -1;
}
