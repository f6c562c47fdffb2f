// The overlay pass over the flight: the replay bar's buttons and the
// commands it sends to the instructor's copy over real UDP on 127.0.0.1,
// its clock, the launch start when the brake is let go, the end of the wire
// hold, and the checklist box's steps and the line each speaks.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "KL_NET.h"
#include "KL_TYPES.h"
#include "SCN_START.h"
#include "test_KL_GRAPH_util.h"

namespace {

// A UDP socket of the test's own on 127.0.0.1.
struct Listener {
  int fd = -1, port = 0;
  Listener()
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
  ~Listener() { close(fd); }
  std::vector<std::string> drain(int ms = 150) const
  {
    std::vector<std::string> all;
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, ms) <= 0) break;
      char b[4000];
      const ssize_t n = recv(fd, b, sizeof b, 0);
      if (n > 0) all.emplace_back(b, (size_t)n);
    }
    return all;
  }
};

int free_port()
{
  Listener l;
  return l.port;
}

void quiet_overlay()
{
  memset(&set.Breal, 0, sizeof set.Breal);
  memset(&set.Psumm, 0, sizeof set.Psumm);
  set.text_out = 0;
  set.replay_mode = 0;
  set.cat_waiting = set.cat_inprog = set.tow_waiting = set.tow_inprog = 0;
  set.win_waiting = set.win_inprog = set.incarriage = set.wired = 0;
  msc.has_checklist = msc.show_checklist = msc.has_text_disp = 0;
  mnw.mouse_clicked = 0;
  mnw.mx = mnw.my = -100;
  mnw.paused = 0;
  mnw.mouse_is_joy = 1;   // a device: no yoke marker
  flt[0].parkbrake = 1;
  flt[0].v = 30;
  flt[0].Beta = 0;
}

void click(float x, float y)
{
  mnw.mouse_clicked = 1;
  mnw.mx = x, mnw.my = y;
}

}  // namespace

TEST(ReplayBar, ButtonsPickTheirModesAndTheLaterButtonWinsWhereTheyMeet)
{
  clear_frame();
  memset(&net, 0, sizeof net);
  struct Case {
    float x, y;
    int before, after;
  } cases[] = {
      {512, 740, 7, 5},    // the middle: flight shares it, pause is tested later
      {428, 740, 3, 1},    // oldest record
      {438, 740, 5, 2},    // where 1 and 2 meet
      {460, 740, 5, 5},    // between 2 and 3: nothing
      {480, 735, 5, 4},    // where 3 and 4 overlap
      {544, 745, 5, 7},    // where 6 and 7 overlap
      {553, 740, 5, 7},
      {586, 740, 5, 9},    // where 8 and 9 meet
      {576, 730, 5, 8},
      {596, 751, 5, 5},    // above the bar
  };
  for (const Case& c : cases) {
    set.replay_mode = c.before;
    click(c.x, c.y);
    handle_play_mode();
    EXPECT_EQ(set.replay_mode, c.after) << c.x << ", " << c.y;
  }
  mnw.mouse_clicked = 0;
}

TEST(ReplayBar, ClockReadsMinutesAndSeconds)
{
  struct Case {
    float t;
    int m;
    float s;
  } cases[] = {{65, 1, 5}, {59.99f, 0, 59.99f}, {0, 0, 0}, {3725.5f, 62, 5.5f}};
  for (const Case& c : cases) {
    int m;
    float s;
    replay_clock(c.t, &m, &s);
    EXPECT_EQ(m, c.m) << c.t;
    EXPECT_NEAR(s, c.s, 1e-3f) << c.t;
  }
}

TEST(ReplayBar, TheInstructorsCopyGetsTheModesItReplaysAndNotTheJumps)
{
  clear_frame();
  KL_init_constants();
  memset(&net, 0, sizeof net);
  Listener peer;
  net.own_port = free_port();
  net.use_ip[NET_SLOT_INSTRUCTOR] = 1;
  snprintf(net.str_ipad_them[NET_SLOT_INSTRUCTOR], 16, "%s", "127.0.0.1");
  snprintf(net.str_port_them[NET_SLOT_INSTRUCTOR], 6, "%d", peer.port);
  net_re_init_IPs();
  ASSERT_TRUE(net.got_ip[NET_SLOT_INSTRUCTOR]);
  net.con_result = NET_CON_CONNECTED;   // the peer has answered
  peer.drain(50);

  auto replay_frames = [&]() {
    std::vector<std::string> out;
    for (const std::string& f : peer.drain())
      if (f.size() >= 4 && f.compare(0, 4, "AVSU") == 0) out.push_back(f);
    return out;
  };
  set.replay_mode = 7;
  click(576, 740);
  handle_play_mode();
  EXPECT_EQ(set.replay_mode, 8);
  std::vector<std::string> got = replay_frames();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0][4], 0);                          // index 0
  EXPECT_EQ(got[0].substr(6, 15), "str_rep_ff     ");
  EXPECT_EQ(got[0][21], '0');                       // the platform byte follows at once
  EXPECT_EQ(got[0].size(), 15u + NET_FRAME_EXTRA);

  // The jumps are never sent; pause is sent even when it was already on.
  for (float x : {428.0f, 596.0f}) {
    click(x, 740);
    handle_play_mode();
    EXPECT_TRUE(replay_frames().empty()) << x;
  }
  set.replay_mode = 5;
  click(512, 740);
  handle_play_mode();
  got = replay_frames();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].substr(6, 15), "str_rep_pause  ");

  // Without the slot switched on nothing goes out.
  net.use_ip[NET_SLOT_INSTRUCTOR] = 0;
  click(448, 740);
  handle_play_mode();
  EXPECT_EQ(set.replay_mode, 2);
  EXPECT_TRUE(replay_frames().empty());
  mnw.mouse_clicked = 0;
  net_close();
}

TEST(OverlayPass, LettingTheBrakeGoStartsEveryWaitingLaunch)
{
  clear_frame();
  quiet_overlay();
  mnw.elapsed_time = 42.5f;
  set.cat_waiting = set.tow_waiting = set.win_waiting = 1;
  set.cat_start_time = 0;
  update_scene_2d();   // brake set: all wait
  EXPECT_TRUE(set.cat_waiting && set.tow_waiting && set.win_waiting);
  EXPECT_FALSE(set.cat_inprog || set.tow_inprog || set.win_inprog);
  flt[0].parkbrake = 0.4f;
  update_scene_2d();
  EXPECT_FALSE(set.cat_waiting || set.tow_waiting || set.win_waiting);
  EXPECT_TRUE(set.cat_inprog && set.tow_inprog && set.win_inprog);
  EXPECT_FLOAT_EQ(set.cat_start_time, 42.5f);
  // Only what was waiting starts.
  quiet_overlay();
  flt[0].parkbrake = 0;
  set.tow_waiting = 1;
  update_scene_2d();
  EXPECT_TRUE(set.tow_inprog);
  EXPECT_FALSE(set.cat_inprog || set.win_inprog);
}

TEST(OverlayPass, TheWireLetsGoWhenSlowOrSideways)
{
  clear_frame();
  struct Case {
    float v, beta;
    int held;
  } cases[] = {{1.9f, 0, 0}, {2.1f, 0, 1}, {30, 89, 1}, {30, 91, 0}, {30, -91, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    quiet_overlay();
    set.wired = 1;
    flt[0].v = c.v, flt[0].Beta = c.beta;
    update_scene_2d();
    EXPECT_EQ(set.wired, c.held) << c.v << " m/s, sideslip " << c.beta;
  }
}

TEST(OverlayPass, ChecklistStepsStayInRangeAndEachClickSpeaksItsLine)
{
  clear_frame();
  quiet_overlay();
  msc.has_checklist = msc.show_checklist = 1;
  for (int k = 0; k < 4; k++) snprintf(msc.buff_checklist[k], 150, "STEP %d OF FOUR", k);
  msc.checklist_max = 3;
  msc.checklist_now = 0;
  const float back_x = 213, fwd_x = 224, y = 613;
  struct Step {
    float x;
    int now;
  } steps[] = {{back_x, 0}, {fwd_x, 1}, {fwd_x, 2}, {fwd_x, 3}, {fwd_x, 3}, {back_x, 2}};
  for (const Step& s : steps) {
    mnw.verbal_string[0] = 0;
    click(s.x, y);
    update_scene_2d();
    EXPECT_EQ(msc.checklist_now, s.now);
    char want[32];
    snprintf(want, sizeof want, "STEP %d OF FOUR", s.now);
    EXPECT_STREQ(mnw.verbal_string, want);
  }
  // Off the buttons nothing moves or speaks.
  for (float x : {205.0f, 207.0f, 230.0f}) {
    mnw.verbal_string[0] = 0;
    click(x, y);
    update_scene_2d();
    EXPECT_EQ(msc.checklist_now, 2) << x;
    EXPECT_STREQ(mnw.verbal_string, "") << x;
  }
  click(fwd_x, 619);   // above the buttons
  update_scene_2d();
  EXPECT_EQ(msc.checklist_now, 2);
  mnw.mouse_clicked = 0;
  msc.has_checklist = 0;
}
