// The data-output, network and sound screens in whole runs of the
// simulator (`--events` with `--frames` and `--fixed-dt`, in this process):
// the graph limit acts in the frame of the click and the choices come back
// after a restart; an address typed into slot 1 gets heartbeats to a peer on
// 127.0.0.1; the sound switch stops and starts the looping sounds at once.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "P_UTILS.h"
#include "SIM_MAIN.h"
#include "WINDOWS.h"
#include "scripted_sim_run.h"
#include "wave_capture.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

// A UDP socket on 127.0.0.1 that counts what arrives.
struct Peer {
  int fd = -1, port = 0;
  Peer()
  {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, (sockaddr*)&a, sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, (sockaddr*)&a, &len);
    port = ntohs(a.sin_port);
  }
  ~Peer() { close(fd); }
  std::vector<std::string> drain() const
  {
    std::vector<std::string> all;
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0) return all;
      char b[4000];
      const ssize_t n = recv(fd, b, sizeof b, 0);
      if (n <= 0) return all;
      all.emplace_back(b, (size_t)n);
    }
  }
};

// Where a screen of the given size sits: centred in the 1024 x 768 units.
float screen_x(float dx) { return (float)(int)((1024 - dx) / 2 + 0.5f); }
float screen_y(float dy) { return (float)(int)((768 - dy) / 2 + 0.5f); }

std::string click_at(int frame, float x, float y)
{
  char s[160];
  snprintf(s, sizeof s, "%d move %g %g\n%d press %g %g\n%d release %g %g\n", frame - 1, x, y, frame, x, y, frame + 1,
           x, y);
  return s;
}

struct OutputScreens : ScriptedSimRun {
  OutputScreens() : ScriptedSimRun("av_output_") {}
};

TEST_F(OutputScreens, ASixthGraphChannelDropsTheLowestAndTheChoicesSurviveARestart)
{
  int graph_40 = -1, graph_3 = -1, count = -1;
  at_frame[20] = [] { APPLICATION_handlemenu(300); };
  at_frame[21] = [] {
    memset(set.Bgraf, 0, sizeof set.Bgraf);
    memset(set.Breal, 0, sizeof set.Breal);
    for (int c : {3, 8, 30, 60, 90}) set.Bgraf[c] = 1;
    set.Breal[17] = 1;
  };
  at_stage = [&](const char* stage) {
    if (strcmp(stage, "present") || frame_no + 1 != 40) return;
    graph_40 = set.Bgraf[40], graph_3 = set.Bgraf[3];
    count = 0;
    for (int c = 0; c < DATA_CHANNELS; c++) count += set.Bgraf[c];
  };
  float x = 0, y = 0;
  ASSERT_TRUE(dat_row_position(40, &x, &y));
  run(60, click_at(40, x + 36, y + 4 + screen_y(757)));
  EXPECT_EQ(graph_40, 1);
  EXPECT_EQ(graph_3, 0) << "dropped in the frame of the click";
  EXPECT_EQ(count, 5);

  // The next start reads them back from the preference file.
  std::vector<int> seen_graph, seen_real;
  at_frame.clear();
  at_stage = nullptr;
  frame_no = 0;
  at_frame[5] = [&] {
    for (int c = 0; c < DATA_CHANNELS; c++) {
      if (set.Bgraf[c]) seen_graph.push_back(c);
      if (set.Breal[c]) seen_real.push_back(c);
    }
  };
  run(10, "");
  EXPECT_EQ(seen_graph, (std::vector<int>{8, 30, 40, 60, 90}));
  EXPECT_EQ(seen_real, (std::vector<int>{17}));
}

TEST_F(OutputScreens, AnAddressTypedIntoSlotOneGetsHeartbeatsWithinASecond)
{
  Peer peer;
  Peer spare;   // a port of this copy's own, away from other runs
  const int own = spare.port;
  close(spare.fd);
  spare.fd = -1;
  at_frame[5] = [&] { net.own_port = own; };
  at_frame[20] = [] { APPLICATION_handlemenu(301); };
  at_frame[21] = [&] {
    memset(net.use_ip, 0, sizeof net.use_ip);
    memset(net.str_ipad_them[1], 0, 16);
    snprintf(net.str_port_them[1], 6, "%d", peer.port);
    peer.drain();
  };
  int typed_frame = 0;
  std::string address;
  std::vector<std::string> got;
  at_stage = [&](const char* stage) {
    if (strcmp(stage, "present")) return;
    if (!typed_frame && !strcmp(net.str_ipad_them[1], "127.0.0.1")) {
      typed_frame = frame_no + 1;
      peer.drain();
    }
    if (typed_frame && frame_no + 1 == typed_frame + 50) {   // one second later
      address = net.str_ipad_them[1];
      got = peer.drain();
    }
  };
  const float ox = screen_x(880), oy = screen_y(755), row = net_slot_y(1);
  std::string script = click_at(30, ox + 193, oy + row - 1 + 4) + click_at(40, ox + 43 + 10, oy + row + 4);
  int f = 45;
  for (char ch : std::string("127.0.0.1")) {
    const int vk = ch == '.' ? 0xbe : ch;
    script += std::to_string(f) + " keydown " + std::to_string(vk) + "\n" + std::to_string(f + 1) + " keyup " +
              std::to_string(vk) + "\n";
    f += 2;
  }
  run(f + 80, script);
  ASSERT_GT(typed_frame, 0) << net.str_ipad_them[1];
  EXPECT_EQ(address, "127.0.0.1");
  int heartbeats = 0;
  for (const std::string& g : got) heartbeats += g.compare(0, 4, "AVSU") == 0;
  EXPECT_GE(heartbeats, 1);
}

TEST_F(OutputScreens, TheSoundSwitchStopsAndStartsTheLoopingSoundsAtOnce)
{
  std::vector<int> playing;   // slots playing at the end of frames 40, 50, 60
  auto count = [] {
    int n = 0;
    for (int s = 0; s < SOUND_AIRCRAFT_SLOTS; s++) n += buffer_playing[s];
    return n;
  };
  int flying = -1, avail = -1;
  at_frame[20] = [] { APPLICATION_handlemenu(323); };
  at_stage = [&](const char* stage) {
    if (strcmp(stage, "present")) return;
    if (frame_no + 1 == 19) flying = count(), avail = mnw.sound_avail;
    if (frame_no + 1 == 30 || frame_no + 1 == 40 || frame_no + 1 == 50) playing.push_back(count());
  };
  const float ox = screen_x(620), oy = screen_y(346);
  run(60, click_at(30, ox + 50, oy + 265 + 4) + click_at(40, ox + 50, oy + 265 + 4) +
              click_at(50, ox + 50, oy + 265 + 4));
  ASSERT_EQ(avail, 1) << "the tests run with OpenAL Soft's null device";
  ASSERT_GT(flying, 0) << "engines and wind play while flying";
  ASSERT_EQ(playing.size(), 3u);
  EXPECT_EQ(playing[0], 0) << "switched off";
  EXPECT_GT(playing[1], 0) << "switched on again: engines, wind and rain start on the screen";
  EXPECT_EQ(playing[2], 0) << "switched off in the same frame";
}

// The same switch heard through the sound device, as the wave writer wrote
// it.  Leaving the flying screen for the sound screen silences the looping
// sounds; ticking the switch there after unticking it is heard again at once,
// and unticking it once more silences them until the run ends.  The
// capture's start is not tied to a frame, so the stretch of sound is found in
// the sound itself and its length compared with the time the switch was on.
TEST_F(OutputScreens, TheSoundSwitchIsHeardThroughTheDevice)
{
  namespace fs = std::filesystem;
  const fs::path live = fs::temp_directory_path() / ("av_output_switch_" + std::to_string(getpid()) + ".wav");
  fs::remove(live);
  wave::capture_into(d, live);
  using clock = std::chrono::steady_clock;
  clock::time_point on_at{}, off_at{};
  at_frame[20] = [] { APPLICATION_handlemenu(323); };
  at_stage = [&](const char* stage) {
    if (strcmp(stage, "present")) return;
    // Frames about as long as their simulated time, so the run lasts seconds.
    usleep(20000);
    if (frame_no + 1 == 110) on_at = clock::now();
    if (frame_no + 1 == 210) off_at = clock::now();
  };
  const float ox = screen_x(620), oy = screen_y(346);
  run(300, click_at(60, ox + 50, oy + 265 + 4) + click_at(110, ox + 50, oy + 265 + 4) +
               click_at(210, ox + 50, oy + 265 + 4));
  wave::back_to_the_null_driver();
  const wave::Capture c = wave::read_capture(live);
  fs::remove(live);
  ASSERT_EQ(c.rate, 22050) << "the run played through the wave writer";
  const double on_for = std::chrono::duration<double>(off_at - on_at).count();
  ASSERT_GT(on_for, 1.5);

  // Blocks of 0.1 s: heard, silent, or neither.
  const double block = 0.1;
  const int n = (int)(c.seconds() / block);
  std::vector<int> kind(n);
  for (int i = 0; i < n; i++) {
    const double r = c.rms(i * block, (i + 1) * block);
    kind[i] = r > 1e-3 ? 1 : r < 2e-4 ? -1 : 0;
  }
  int last = n - 1;
  while (last >= 0 && kind[last] != 1) last--;
  ASSERT_GE(last, 0) << "nothing was ever heard";
  int first = last;
  while (first > 0 && kind[first - 1] == 1) first--;
  EXPECT_NEAR((last - first + 1) * block, on_for, 0.45) << "heard for as long as the switch was on";
  int silent_after = 0, silent_before = 0;
  for (int i = last + 1; i < n; i++) silent_after += kind[i] == -1;
  for (int i = first - 1; i >= 0 && kind[i] != 1; i--) silent_before += kind[i] == -1;
  EXPECT_GE(silent_after, 15) << "unticked, the device stays silent to the end of the run";
  EXPECT_GE(silent_before, 15) << "silent on the sound screen until the switch is ticked again";
  EXPECT_GT(first, 0);
}

TEST_F(OutputScreens, AFailureSetOnItsScreenIsInEffectAfterLeavingIt)
{
  // The electrical system (item 36) sits on the second equipment page,
  // third row of its right-hand column; a click on the lower half of its
  // list steps "working" back round to "inoperative".
  at_frame[20] = [] { APPLICATION_handlemenu(318); };
  int screen = -1, state = -1, word = 0, bus = -1, open_screen = -1;
  at_stage = [&](const char* stage) {
    if (strcmp(stage, "present")) return;
    if (frame_no + 1 == 35) open_screen = mnw.top_win;
    if (frame_no + 1 == 70) {
      screen = mnw.top_win;
      state = flt[0].fail_stat[36];
      word = flt[0].comp_fail_stat[1];
      bus = esys_working();
    }
  };
  float x = 0;
  int row = 0;
  ASSERT_TRUE(fail_item_position(36, &x, &row));
  const float ox = screen_x(1010), oy = screen_y(715);
  run(80, click_at(30, ox + x, oy + 715 - 90 - 40.0f * row - 8) + "45 keydown 13\n46 keyup 13\n");
  ASSERT_EQ(open_screen, 18) << "the second equipment-failure page opened";
  EXPECT_EQ(screen, 0) << "Return went back to the flight";
  EXPECT_EQ(state, 6) << "inoperative";
  EXPECT_TRUE(word & (1 << (36 - 32))) << "the failed-items channel carries it";
  EXPECT_EQ(bus, 0) << "the electrical system is dead";
}

}  // namespace
