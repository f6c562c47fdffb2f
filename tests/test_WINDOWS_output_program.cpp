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
