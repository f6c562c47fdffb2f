// The real simulator listens on its own port from its first frame, with no
// screen shown: a copy whose message partner is this test's socket answers
// the test's "I am receiving!" with its frames.  A port another program
// holds is named once in "Error.out" and the flight goes on.  A port typed
// on the Network screen is kept and listened on after a restart.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "KL_NET.h"
#include "WINDOWS.h"
#include "killed_save.h"
#include "loopback_udp.h"
#include "program_prefs.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t0)
{
  return std::chrono::duration<double>(clock_type::now() - t0).count();
}

int free_port()
{
  LoopbackSocket s;
  return s.port;
}

// The test's end: a socket on 127.0.0.1 that the copy's message partner
// slot names.
struct Partner : LoopbackSocket {
  // Says "I am receiving!" to `to_port` every 20 ms until the copy sends a
  // status or a snapshot back, or `limit` seconds have passed; the seconds
  // since `t0` of that first answer, or -1.
  double answered(int to_port, clock_type::time_point t0, double limit, pid_t pid) const
  {
    const auto end = clock_type::now() + std::chrono::duration<double>(limit);
    while (clock_type::now() < end) {
      command(to_port, "I am receiving!");
      double at = -1;
      each_waiting(20, [&](const std::string& g) {
        if (at < 0 && (!g.compare(0, 4, "STAT") || !g.compare(0, 4, "SNAP"))) at = seconds_since(t0);
      });
      if (at >= 0) return at;
      if (waitpid(pid, nullptr, WNOHANG) == pid) return -1;   // it ended
    }
    return -1;
  }
};

struct Copy {
  fs::path data, prefs;
  pid_t pid = -1;
  std::string errors() const { return slurp(data / "Error.out"); }
  // On the wall clock, as a pilot flies; a cap on frames only in case the
  // quit never comes.
  void start(const std::vector<std::string>& more = {}, const char* frames = "100000")
  {
    std::vector<std::string> argv = {AV_AEROVANT_EXE, "--data", data.string(), "--prefs", prefs.string(),
                                     "--frames", frames, "--window", "256x192"};
    argv.insert(argv.end(), more.begin(), more.end());
    pid = spawn_to(argv, data / "said.txt", false);
  }
  // Waits up to `limit` seconds for the run to end, calling `nudge` every
  // half second meanwhile; its exit status, or -1.
  int wait_end(double limit, const std::function<void()>& nudge = [] {})
  {
    const auto end = clock_type::now() + std::chrono::duration<double>(limit);
    int status = 0;
    for (int k = 0; clock_type::now() < end; k++) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (k % 25 == 0) nudge();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  // Tells the run to quit from the partner's socket, again and again until
  // it has ended (a datagram may be lost on a busy machine); its status.
  int quit(const LoopbackSocket& from, int port)
  {
    return wait_end(60, [&] { from.command(port, "quit           "); });
  }
  ~Copy()
  {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Program and preference folders whose general file names `own_port` as
// the listening port and the partner as the message partner (slot 0, which
// opens no screen); `more` edits further settings.
void prepare(Copy& r, const std::string& name, int own_port, int partner_port,
             const std::function<void()>& more = [] {})
{
  const fs::path d = fs::temp_directory_path() / ("av_listen_" + name + "_" + std::to_string(getpid()));
  fs::remove_all(d);
  r.data = d / "data", r.prefs = d / "prefs";
  prepare_program(r.data, r.prefs, [&] {
    memset(net.use_ip, 0, sizeof net.use_ip);
    net.own_port = own_port;
    net.use_ip[0] = 1;
    memset(net.str_ipad_them[0], 0, 16);
    memcpy(net.str_ipad_them[0], "127.0.0.1", 9);
    snprintf(net.str_port_them[0], sizeof net.str_port_them[0], "%d", partner_port);
    more();
  });
}

}  // namespace

TEST(Listening, ADefaultStartAnswersAFrameOnItsPortWithinTwoSecondsOfTheStart)
{
  Partner partner;
  const int port = free_port();
  Copy r;
  prepare(r, "default", port, partner.port);
  ASSERT_FALSE(HasFatalFailure());
  const auto t0 = clock_type::now();
  r.start();
  // The start: the moment the port is taken.  Loading before the first
  // frame takes a second or two of a busy machine, the same with or without
  // a network.
  double bound = -1;
  while (seconds_since(t0) < 60 && bound < 0) {
    if (udp_port_taken(port)) bound = seconds_since(t0);
    else std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_GE(bound, 0.0) << "no screen was opened; the port is taken all the same\n" << r.errors();
  const double at = partner.answered(port, t0, 60, r.pid);
  printf("port taken %.2f s after the program started, answered %.2f s after that\n", bound, at - bound);
  EXPECT_GE(at, 0.0) << r.errors();
  EXPECT_LT(at - bound, 2.0);
  EXPECT_EQ(r.quit(partner, port), 0) << r.errors();
  if (!HasFailure()) fs::remove_all(r.data.parent_path());
}

TEST(Listening, APortAnotherProgramHoldsIsNamedOnceAndTheFlightGoesOn)
{
  // A socket on every address at the port, as another program would hold it.
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(bind(fd, (sockaddr*)&a, sizeof a), 0);
  socklen_t len = sizeof a;
  getsockname(fd, (sockaddr*)&a, &len);
  const int held = ntohs(a.sin_port);
  Partner partner;
  Copy r;
  prepare(r, "held", held, partner.port);
  ASSERT_FALSE(HasFatalFailure());
  r.start({"--fixed-dt", "0.02"}, "200");
  EXPECT_EQ(r.wait_end(120), 0) << r.errors();
  close(fd);
  const std::string e = r.errors();
  const std::string line = "Could not bind socket to port! (port " + std::to_string(held) + ":";
  const size_t first = e.find(line);
  EXPECT_NE(first, std::string::npos) << e;
  EXPECT_EQ(e.find(line, first + 1), std::string::npos) << "one line, not one a frame:\n" << e;
  if (!HasFailure()) fs::remove_all(r.data.parent_path());
}

TEST(NetworkScreen, APortTypedThereIsListenedOnAfterQuittingAndStartingAgain)
{
  Partner partner, platform;
  const int first = free_port();
  int typed = free_port();
  while (typed == first || typed < 10000) typed = free_port();
  Copy r;
  // The motion platform's slot makes the Network screen the first screen.
  prepare(r, "typed", first, partner.port, [&] {
    net.use_ip[11] = 1;
    memset(net.str_ipad_them[11], 0, 16);
    memcpy(net.str_ipad_them[11], "127.0.0.1", 9);
    snprintf(net.str_port_them[11], sizeof net.str_port_them[11], "%d", platform.port);
  });
  ASSERT_FALSE(HasFatalFailure());

  // Click the port field, rub the old port out, type the new one and
  // close the screen with Return.  The screen (880 x 755) is centred in the
  // program's 1024 x 768 units.
  const float x = 72 + NET_OWN_PORT_X + 10, y = 7 + 670 + 4;
  std::string script;
  auto key = [&](int frame, int vk) {
    script += std::to_string(frame) + " keydown " + std::to_string(vk) + "\n" + std::to_string(frame + 1) +
              " keyup " + std::to_string(vk) + "\n";
  };
  char click[160];
  snprintf(click, sizeof click, "29 move %g %g\n30 press %g %g\n31 release %g %g\n", x, y, x, y, x, y);
  script += click;
  int f = 40;
  for (int k = 0; k < 5; k++, f += 2) key(f, 0x08);
  for (char c : std::to_string(typed)) key(f, c), f += 2;
  key(f + 10, 0x0d);
  const fs::path events = r.data.parent_path() / "events.txt";
  std::ofstream(events) << script;

  r.start({"--events", events.string()});
  const auto t0 = clock_type::now();
  EXPECT_GE(partner.answered(typed, t0, 60, r.pid), 0.0) << "the typed port is listened on at once\n"
                                                         << r.errors();
  ASSERT_EQ(r.quit(partner, typed), 0) << r.errors();

  // Started again with the same preference folder: the new port is the one.
  Copy again;
  again.data = r.data, again.prefs = r.prefs;
  again.start();
  const auto t1 = clock_type::now();
  EXPECT_GE(partner.answered(typed, t1, 60, again.pid), 0.0) << again.errors();
  EXPECT_EQ(again.quit(partner, typed), 0) << again.errors();
  if (!HasFailure()) fs::remove_all(r.data.parent_path());
}
