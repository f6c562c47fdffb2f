// One frame of data output over all 104 channels: every record to the
// network (two frames to a peer on 127.0.0.1) and every value to "Data.out".
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "KL_DATAOUT.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_flit.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

void BM_all_channels_to_network_and_disk(benchmark::State& state)
{
  // "Data.out" stays open for the whole process, so every run of the
  // benchmark writes to the same folder.
  static const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("av_bench_dataout_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  snprintf(app_path, sizeof app_path, "%s/", dir.c_str());
  KL_init_constants();
  memset(&net, 0, sizeof net);
  memset(&set, 0, sizeof set);
  pln[0].num_engines = pln[0].num_thrustpoints = 2;
  flt[0].av = 60;
  mnw.prd = 0.02f;
  // The peer: a bound socket that is never read (the kernel drops what overflows).
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, (sockaddr*)&a, sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, (sockaddr*)&a, &len);
  net.use_ip[NET_SLOT_DATA] = 1;
  snprintf(net.str_ipad_them[NET_SLOT_DATA], 16, "%s", "127.0.0.1");
  snprintf(net.str_port_them[NET_SLOT_DATA], 6, "%d", ntohs(a.sin_port));
  net_re_init_IPs();
  for (int k = 0; k < 104; k++) set.Binet[k] = set.Bdisk[k] = 1;
  set_dataoutput_params();
  const uintmax_t size0 = std::filesystem::file_size(dir / "Data.out");
  int records = 0;
  for (auto _ : state) {
    int n = 0;
    for (int k = 0; k < 104; k++) {
      in_out_dat(1, k, n++);
      if (n == 77) { net_send("DATA", 0, &net.net_data_snd[0][0], 36 * n, NET_SLOT_DATA); records += n; n = 0; }
    }
    net_send("DATA", 0, &net.net_data_snd[0][0], 36 * n, NET_SLOT_DATA);
    records += n;
    for (int k = 0; k < 104; k++) in_out_dat(2, k, 0);
    data_file_line_end();
  }
  int32_t last;
  memcpy(&last, net.net_data_snd[26], 4);
  if (records != 104 * (int)state.iterations() || last != 103) state.SkipWithError("records were lost");
  if (std::filesystem::file_size(dir / "Data.out") < size0 + 100 * (uintmax_t)state.iterations())
    state.SkipWithError("the lines did not reach the disk");
  net_close();
  close(fd);
}
BENCHMARK(BM_all_channels_to_network_and_disk)->Unit(benchmark::kMicrosecond);

}  // namespace
