// The network's per-frame work: laying out and taking apart a status frame
// and an eight-record data frame, and one frame's listen over a full ring of
// 100 datagrams waiting on the real socket.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_flit.h"
#include "Kl_MNW.h"
#include "NET_custom.h"
#include "NET_recv.h"
#include "platform.h"

// The framework expects these three callbacks at link time; the benchmarks below call the network
// functions directly and run no frame loop, so empty bodies do.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

// Each benchmark starts here, so none inherits network state from the one before. The two memsets
// must precede the field writes below, which they would otherwise erase.
void setup()
{
  KL_init_constants();
  memset(&net, 0, sizeof net);
  memset(&set, 0, sizeof set);
  KL_host.net_frames = net_walk_frames;
  KL_host.net_reset = net_reset_received;
  KL_host.load_plane = nullptr;
  KL_host.load_region = nullptr;
  KL_host.init_flt_0 = nullptr;
  net.use_ip[1] = 1;
  snprintf(net.str_ipad_them[1], 16, "%s", "127.0.0.1");
  snprintf(net.str_port_them[1], 6, "%s", "9");
  net.use_ip[9] = 1;   // a received status loads no aircraft
  snprintf(net.str_ipad_them[9], 16, "%s", "127.0.0.1");
  mnw.top_win = 0;
  mnw.elapsed_time = 10;
}

// A received frame put where the receive step leaves it: ring entry 1.
void queue_frame(int total)
{
  // The bytes come from net.data_send, where net_build_frame has just laid out the frame, so a
  // build must come directly before this call. The total is not checked against the size of the
  // ring entry.
  memcpy(net_ring.data_read[1], net.data_send, (size_t)total);
  net_ring.data_size[1] = total;
  net_ring.data_from[1] = 0x7F000001u;
}

void BM_status_frame_encode_decode(benchmark::State& state)
{
  setup();
  memset(&net_stat_snd, 0, sizeof net_stat_snd);
  snprintf(net_stat_snd.lcl_path[0], 150, "%s", "Aircraft:Light:Skylark.acf");
  net_stat_snd.z_time = 43200;
  // Sending the seed already in force keeps the status from bringing in a different one.
  net_stat_snd.weather_seed = atm.weather_seed;
  float applied = 0;
  for (auto _ : state) {
    // A new time for each frame makes the final comparison prove that the last frame was applied,
    // not just an earlier one.
    net_stat_snd.z_time += 1;
    const int n = net_build_frame("STAT", 0, (const char*)&net_stat_snd, (int)sizeof net_stat_snd, 1);
    queue_frame(n);
    net_walk_frames();
    applied = msc.zulu_time;
  }
  if (applied != net_stat_snd.z_time) state.SkipWithError("the status was not applied");
}
BENCHMARK(BM_status_frame_encode_decode);

void BM_data_frame_encode_decode(benchmark::State& state)
{
  setup();
  // Eight records for channel 12, each setting one of its items.
  char records[8 * 36] = {};
  for (int r = 0; r < 8; r++) {
    const int32_t ch = 12;
    float v[8];
    // Record r carries r + 1 in item r and -999 elsewhere: record 0 is 1, -999, ... and record 7
    // ends in 8. The check after the loop relies on -999 leaving an item alone, since otherwise
    // record 1 would overwrite the 1 from record 0.
    for (int i = 0; i < 8; i++) v[i] = i == r ? (float)(r + 1) : -999.0f;
    memcpy(records + 36 * r, &ch, 4);
    memcpy(records + 36 * r + 4, v, 32);
  }
  memset(&flt[0], 0, sizeof flt[0]);
  for (auto _ : state) {
    const int n = net_build_frame("DATA", 0, records, (int)sizeof records, 1);
    queue_frame(n);
    net_walk_frames();
  }
  if (flt[0].elv_trim != 1 || flt[0].sbrkrqst != 8) state.SkipWithError("records were lost");
}
BENCHMARK(BM_data_frame_encode_decode);

void BM_listen_over_a_full_ring(benchmark::State& state)
{
  setup();
  net_re_init_IPs();
  if (!net_is_open()) {
    state.SkipWithError("the socket did not open");
    return;
  }
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  int big = 1 << 20;
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons((uint16_t)plat_udp_port());
  // Needles and texts at fresh places, numbers as a little-endian sender
  // writes them.
  char frames[NET_BUFFERS][200];
  int sizes[NET_BUFFERS];
  for (int k = 0; k < NET_BUFFERS; k++) {
    char* f = frames[k];
    const bool needle = k % 2 == 0;
    const int n = needle ? 24 : 168;
    memset(f, 0, sizeof frames[k]);
    memcpy(f, needle ? "NEED" : "TEXT", 4);
    f[5] = '0';
    const int32_t kind = needle ? 1 + k % 7 : 104;
    const float x = (float)(k * 3), y = 50;
    memcpy(f + 6, &kind, 4);
    memcpy(f + 10, &x, 4);
    memcpy(f + 14, &y, 4);
    if (!needle) memcpy(f + 18, "FLAPS", 5);
    f[6 + n] = '0';
    // A needle has n = 24, so its closing '0' sits at byte 30 and 47 bytes are sent; a text has n
    // = 168, its '0' at byte 174 and 191 bytes, within the 200 of a row.
    sizes[k] = n + 23;
  }
  long taken = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Emptying the tables each round means the live entries counted below come from this round's
    // datagrams alone.
    net_custom_clear();
    for (int k = 0; k < NET_BUFFERS; k++) sendto(fd, frames[k], (size_t)sizes[k], 0, (sockaddr*)&to, sizeof to);
    // Gives the loopback datagrams time to be waiting, as a single net_listen() has to take them
    // all.
    usleep(2000);
    state.ResumeTiming();
    net_listen();
    state.PauseTiming();
    int live = 0;
    for (const need_struct& e : need) live += e.t > 0;
    for (const text_struct& e : text) live += e.font > 0;
    taken += live;
    state.ResumeTiming();
  }
  close(fd);
  net_close();
  // Each datagram must end as one live entry, so two merged into one would fail this as well as a
  // lost one.
  if (taken != NET_BUFFERS * (long)state.iterations()) state.SkipWithError("datagrams were lost");
}
BENCHMARK(BM_listen_over_a_full_ring);

}  // namespace
