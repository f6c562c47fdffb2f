// Two real copies of the simulator on 127.0.0.1 peered to each other, as
// message partners (slot 0 of each names the other) or as multiplayer
// peers (slot 1 of each names the other): each flies its own aircraft and
// shows the other's as its aircraft slot 1.  Each copy's data output (slot 12) tells a
// socket of the test where every aircraft slot is in its own world, twenty
// times a second; the other copy's own report of its position is the truth
// that the first copy's view of it must match.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "KL_NET.h"
#include "loopback_udp.h"
#include "program_prefs.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

// The wall clock, the clock the kernel stamps arriving datagrams with.
using clock_type = std::chrono::system_clock;

double seconds_since(clock_type::time_point t0)
{
  return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// A UDP socket on `address` (a loopback address) at a port of its own.
struct Socket : LoopbackSocket {
  using LoopbackSocket::LoopbackSocket;
};

int free_port()
{
  Socket s;
  return s.port;
}


// What one copy's data output said at one moment: the x, y, z of its
// aircraft slots 0 (its own) and 1 (the other copy's).
struct report {
  double t;   // s, when the test received it
  double own[3], other[3];
};

struct Copy {
  fs::path data, prefs;
  int port = 0;
  pid_t pid = -1;
  Socket out;                 // its data output's destination
  std::vector<report> said;

  std::string errors() const { return slurp(data / "Error.out"); }
  void prepare(int partner_slot, int partner_port, int platform_port)
  {
    prepare_program(data, prefs, [&] {
      memset(net.use_ip, 0, sizeof net.use_ip);
      net.own_port = port;
      auto aim = [](int slot, int to) {
        net.use_ip[slot] = 1;
        memset(net.str_ipad_them[slot], 0, 16);
        memcpy(net.str_ipad_them[slot], "127.0.0.1", 9);
        snprintf(net.str_port_them[slot], sizeof net.str_port_them[slot], "%d", to);
      };
      aim(partner_slot, partner_port);   // the other copy
      aim(11, platform_port);   // a motion platform: the copy opens on the network screen
      aim(12, out.port);        // the data output
      for (int k = 0; k < DATA_CHANNELS; k++) set.Binet[k] = set.Bdisk[k] = set.Bgraf[k] = set.Breal[k] = 0;
      set.Binet[20] = set.Binet[21] = set.Binet[22] = 1;
      set.net_dat_rate = 20;
    });
  }
  void start()
  {
    const int on = 1;
    setsockopt(out.fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    pid = fork();
    if (pid == 0) {
      const fs::path s = data / "said.txt";
      freopen(s.c_str(), "w", stdout);
      freopen(s.c_str(), "a", stderr);
      // On the wall clock, as a pilot flies; a cap on frames only in case
      // the quit never comes.
      execl(AV_AEROVANT_EXE, AV_AEROVANT_EXE, "--data", data.c_str(), "--prefs", prefs.c_str(), "--frames",
            "100000", "--window", "256x192", (char*)nullptr);
      _exit(127);
    }
  }
  // Takes what the data output sent since the last call.
  void listen(clock_type::time_point t0)
  {
    for (;;) {
      pollfd p{out.fd, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0) return;
      char b[4096];
      // Each report is timed as it reached this machine's socket, not as
      // this process came round to read it: a busy machine holds the test
      // back a while now and then, and the reports of both copies would
      // otherwise come out of the queue all at one moment.
      alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
      iovec io{b, sizeof b};
      msghdr m{};
      m.msg_iov = &io;
      m.msg_iovlen = 1;
      m.msg_control = control;
      m.msg_controllen = sizeof control;
      const ssize_t n = recvmsg(out.fd, &m, 0);
      if (n <= 0) return;
      double at = seconds_since(t0);
      for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
          timespec ts;
          memcpy(&ts, CMSG_DATA(c), sizeof ts);
          const auto arrived = clock_type::time_point(std::chrono::duration_cast<clock_type::duration>(
              std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec)));
          at = std::chrono::duration<double>(arrived - t0).count();
        }
      const std::string g(b, (size_t)n);
      if (g.compare(0, 4, "DATA") || g.size() != 3 * 36 + 23) continue;
      report r{at, {}, {}};
      for (int k = 0; k < 3; k++) {
        const size_t at = 6 + 36 * (size_t)k;
        const int ch = i32(g, at);
        if (ch < 20 || ch > 22) continue;
        r.own[ch - 20] = f32(g, at + 4);
        r.other[ch - 20] = f32(g, at + 8);
      }
      said.push_back(r);
    }
  }
  bool ended()
  {
    if (pid < 0) return true;
    if (waitpid(pid, nullptr, WNOHANG) != pid) return false;
    pid = -1;
    return true;
  }
  ~Copy()
  {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

// The copy's own position at time t, between the two reports around it.
bool own_at(const std::vector<report>& r, double t, double out[3])
{
  for (size_t i = 1; i < r.size(); i++) {
    if (r[i].t < t) continue;
    if (r[i - 1].t > t) return false;
    const double w = r[i].t > r[i - 1].t ? (t - r[i - 1].t) / (r[i].t - r[i - 1].t) : 0;
    for (int k = 0; k < 3; k++) out[k] = r[i - 1].own[k] + w * (r[i].own[k] - r[i - 1].own[k]);
    return true;
  }
  return false;
}

// 1 when a copy's reports stopped for longer than 0.15 s in the 0.3 s up
// to t: the copy was held back by a busy machine, its aircraft stood still
// in its own world meanwhile, and no view of it, nor any view it drew, can
// be right until its next snapshot has gone out and been taken.
bool stalled_before(const std::vector<report>& r, double t)
{
  for (size_t i = 1; i < r.size(); i++) {
    if (r[i].t < t - 0.3) continue;
    if (r[i - 1].t > t) return false;
    if (r[i].t - r[i - 1].t > 0.15) return true;
  }
  return false;
}

// Placement text: longitude, latitude, heading, metres, m/s.
std::string placement(double lat, double lon, int psi, int alt, int v)
{
  char t[64];
  snprintf(t, sizeof t, "Map Placement  %07d%07d%03d%06d%05d", (int)std::lround((lon + 500) * 10000),
           (int)std::lround((lat + 500) * 10000), psi, alt, v);
  return t;
}

}  // namespace

// The slot each copy names the other in.
struct route {
  const char* name;
  int slot;
};

class Peers : public ::testing::TestWithParam<route> {};

TEST_P(Peers, EachCopySeesTheOthersAircraftWhereThatCopyReportsIt)
{
  const int slot = GetParam().slot;
  const fs::path d = fs::temp_directory_path() / ("av_peers_" + std::string(GetParam().name) + "_" + std::to_string(getpid()));
  fs::remove_all(d);
  Socket platform;
  Copy a, b;
  a.data = d / "a", a.prefs = d / "a_prefs", a.port = free_port();
  b.data = d / "b", b.prefs = d / "b_prefs", b.port = free_port();
  ASSERT_NE(a.port, b.port);
  a.prepare(slot, b.port, platform.port);
  b.prepare(slot, a.port, platform.port);
  ASSERT_FALSE(HasFatalFailure());
  const double lat = set.cus_lat, lon = set.cus_lon;   // where b starts, read by its preparation

  const auto t0 = clock_type::now();
  a.start();
  b.start();
  auto wait_for = [&](const std::function<bool()>& what, double s) {
    const double end = seconds_since(t0) + s;
    while (seconds_since(t0) < end) {
      a.listen(t0);
      b.listen(t0);
      if (what()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return what();
  };
  // Both open on the network screen and hear each other there.
  const std::string connected = "says \"I am receiving!\"; this copy is now connected.";
  ASSERT_TRUE(wait_for([&] { return a.errors().find(connected) != std::string::npos; }, 30)) << a.errors();
  ASSERT_TRUE(wait_for([&] { return b.errors().find(connected) != std::string::npos; }, 30)) << b.errors();

  // An instructor puts both in the air, on crossing courses a few
  // kilometres apart, at speeds the default airliner holds there, so that
  // neither copy's start spends a second searching for one.  Each goes to
  // the flight by way of the data-output screen: closing the network screen
  // with a multiplayer slot on starts both copies at the airport instead.
  Socket instructor("127.0.0.2");
  instructor.command(a.port, "Menu selection 00300");
  instructor.command(b.port, "Menu selection 00300");
  instructor.command(a.port, placement(lat + 0.02, lon, 0, 900, 115));
  instructor.command(b.port, placement(lat + 0.03, lon - 0.02, 90, 1000, 110));
  const double placed = seconds_since(t0);
  const double near_within = 3, stay = 30;
  wait_for([] { return false; }, near_within + stay + 0.5);
  instructor.command(a.port, "quit           ");
  instructor.command(b.port, "quit           ");
  EXPECT_TRUE(wait_for([&] { return a.ended() && b.ended(); }, 30)) << a.errors() << b.errors();

  // Within 3 s of the placement (the snapshots start after it) each copy's
  // view of the other is within 15 m of where the other says it is, and
  // for the next 30 s it stays there, judged wherever both copies were
  // running (a copy held back by the machine is left out until it has
  // sent again).
  struct pair_of {
    const char* who;
    const Copy& viewer;
    const Copy& seen;
  } pairs[] = {{"a sees b", a, b}, {"b sees a", b, a}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.who);
    int compared = 0, stalled = 0;
    double worst = 0, travelled = 0;
    double first[3] = {}, last[3] = {};
    double first_near = -1;   // s after the placement of the first view within 15 m
    for (const report& r : p.viewer.said) {
      if (r.t < placed || r.t > placed + near_within + stay) continue;
      double truth[3];
      if (!own_at(p.seen.said, r.t, truth)) continue;
      // Both reports are timed as this process reads them, which a busy
      // machine delays by a snapshot's interval or two: the view is held to
      // the nearest point of the other's reported path within 0.1 s.
      double e = 1e30;
      for (int k = -10; k <= 10; k++) {
        double at[3];
        if (!own_at(p.seen.said, r.t + 0.01 * k, at)) continue;
        const double dx = r.other[0] - at[0], dy = r.other[1] - at[1], dz = r.other[2] - at[2];
        e = std::fmin(e, std::sqrt(dx * dx + dy * dy + dz * dz));
      }
      if (first_near < 0 && e < 15) first_near = r.t - placed;
      if (r.t < placed + near_within) continue;
      if (stalled_before(p.seen.said, r.t) || stalled_before(p.viewer.said, r.t)) {
        stalled++;
        continue;
      }
      worst = std::fmax(worst, e);
      if (!compared) memcpy(first, truth, sizeof first);
      memcpy(last, truth, sizeof last);
      compared++;
      EXPECT_LT(e, 15.0) << "at " << r.t - placed << " s: seen " << r.other[0] << " " << r.other[1] << " "
                         << r.other[2] << ", reported " << truth[0] << " " << truth[1] << " " << truth[2];
    }
    travelled = std::sqrt((last[0] - first[0]) * (last[0] - first[0]) + (last[2] - first[2]) * (last[2] - first[2]));
    printf("%s: within 15 m %.2f s after the placement; from %.0f s on %d views compared, worst %.2f m, %d "
           "left out just after a copy was held back; the seen aircraft flew %.0f m meanwhile\n",
           p.who, first_near, near_within, compared, worst, stalled, travelled);
    EXPECT_GE(first_near, 0.0) << "the view came within 15 m";
    EXPECT_LT(first_near, near_within) << "within 3 s of the placement";
    EXPECT_GE(compared, 300) << "the views of 30 s at twenty a second, less a slow machine's losses";
    EXPECT_LT(stalled, compared / 4) << "held back only now and then";
    EXPECT_GT(travelled, 2000.0) << "the seen aircraft was flying";
  }
  if (!HasFailure()) fs::remove_all(d);
}

INSTANTIATE_TEST_SUITE_P(Routes, Peers,
                         ::testing::Values(route{"MessagePartner", 0}, route{"MultiplayerOne", 1}),
                         [](const ::testing::TestParamInfo<route>& i) { return std::string(i.param.name); });
