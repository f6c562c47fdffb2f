// The data output's rate in whole runs of the real simulator at fixed frame
// times of 50, 30 and 23 frames a second: one channel at 10 records a
// second to the network (counted by a peer on 127.0.0.1 that decodes the
// frames) and to "Data.out" (its lines counted), over 60 s of the flight's
// own clock, which the records carry in their first item.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "KL_NET.h"
#include "loopback_udp.h"
#include "program_prefs.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

struct Peer : LoopbackSocket {
  void drain(std::vector<std::string>& into, int ms) const
  {
    each_waiting(ms, [&](std::string b) { into.push_back(std::move(b)); });
  }
};

struct Rate {
  const char* fixed_dt;
  double fps;
};

class DataOutRate : public ::testing::TestWithParam<Rate> {};

// Records whose time falls in [from, from + 60).
int in_minute(const std::vector<float>& times, float from)
{
  int n = 0;
  for (float t : times) n += t >= from && t < from + 60;
  return n;
}

TEST_P(DataOutRate, TenASecondToTheNetworkAndToDiskOverAMinute)
{
  const Rate r = GetParam();
  const fs::path d = fs::temp_directory_path() /
                     ("av_rate_" + std::to_string(getpid()) + "_" + std::to_string((int)std::lround(r.fps)));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  Peer peer, spare;
  const int own_port = spare.port;
  close(spare.fd);
  spare.fd = -1;
  prepare_program(data, prefs, [&] {
    for (int k = 0; k < DATA_CHANNELS; k++) set.Binet[k] = set.Bdisk[k] = set.Bgraf[k] = set.Breal[k] = 0;
    set.Binet[1] = set.Bdisk[1] = 1;   // the clocks: the flight's time first
    set.net_dat_rate = 10;
    // The frame time the last run measured: the flight's clock runs by it,
    // and a run that starts from another takes some seconds to learn it.
    mnw.prd = (float)(1 / r.fps);
    memset(net.use_ip, 0, sizeof net.use_ip);
    net.own_port = own_port;
    net.use_ip[12] = 1;
    memset(net.str_ipad_them[12], 0, 16);
    memcpy(net.str_ipad_them[12], "127.0.0.1", 9);
    snprintf(net.str_port_them[12], sizeof net.str_port_them[12], "%d", peer.port);
  });
  if (HasFatalFailure()) return;

  // 62 s of flight and the start.
  const int frames = (int)std::lround(64 * r.fps);
  const std::string frames_text = std::to_string(frames);
  const pid_t pid = fork();
  if (pid == 0) {
    const fs::path said = d / "said.txt";
    freopen(said.c_str(), "w", stdout);
    freopen(said.c_str(), "a", stderr);
    execl(AV_AEROVANT_EXE, AV_AEROVANT_EXE, "--data", data.c_str(), "--prefs", prefs.c_str(), "--frames",
          frames_text.c_str(), "--fixed-dt", r.fixed_dt, "--window", "256x192", (char*)nullptr);
    _exit(127);
  }
  std::vector<std::string> got;
  int status = -1;
  for (;;) {
    peer.drain(got, 50);
    if (waitpid(pid, &status, WNOHANG) == pid) break;
  }
  peer.drain(got, 200);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(data / "Error.out");

  // The network: one record of channel 1 a frame, by the wire layout.
  std::vector<float> net_times;
  for (const std::string& g : got) {
    if (g.compare(0, 4, "DATA")) continue;
    ASSERT_EQ(g.size(), 36u + 23u);
    ASSERT_EQ(i32(g, 6), 1);
    net_times.push_back(f32(g, 10));
  }
  // The disk: a header, then one line a tick whose first field is the time.
  std::vector<float> disk_times;
  std::istringstream lines(slurp(data / "Data.out"));
  for (std::string l; std::getline(lines, l);) {
    if (l.empty() || l.find('_') != std::string::npos) continue;
    char* end = nullptr;
    const float t = strtof(l.c_str(), &end);
    ASSERT_NE(end, l.c_str()) << l;
    disk_times.push_back(t);
  }
  ASSERT_GT(net_times.size(), 100u);
  ASSERT_GT(disk_times.size(), 100u);
  // A minute from a second after the first record.
  const float net_from = net_times.front() + 1, disk_from = disk_times.front() + 1;
  ASSERT_GE(net_times.back(), net_from + 60) << "the run covers the minute";
  ASSERT_GE(disk_times.back(), disk_from + 60);
  const int n_net = in_minute(net_times, net_from), n_disk = in_minute(disk_times, disk_from);
  printf("%.3f frames a second: %d network records and %d disk lines in 60 s of flight\n", r.fps, n_net, n_disk);
  EXPECT_NEAR(n_net / 60.0, 10.0, 0.2);
  EXPECT_NEAR(n_disk / 60.0, 10.0, 0.2);
  // Time runs forward record to record.
  for (size_t i = 1; i < net_times.size(); i++) ASSERT_GT(net_times[i], net_times[i - 1]) << i;
  if (!HasFailure()) fs::remove_all(d);
}

INSTANTIATE_TEST_SUITE_P(FixedFrameTimes, DataOutRate,
                         ::testing::Values(Rate{"0.02", 50}, Rate{"0.0333333", 1 / 0.0333333}, Rate{"0.0434783", 1 / 0.0434783}),
                         [](const ::testing::TestParamInfo<Rate>& i) {
                           return std::to_string((int)std::lround(i.param.fps)) + "fps";
                         });

}  // namespace
