// The settings screens and the map screen in a whole run of the simulator
// (`--events` with `--frames` and `--fixed-dt`, in this process): every
// screen opened from its menu command draws the common frame, read back
// from the frame's own pixels; a click on the map places the aircraft
// there and tells network slot 9, and only slot 9, over real UDP.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_BTN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SCN_MAP2D.h"
#include "SIM_MAIN.h"
#include "WINDOWS.h"
#include "platform.h"
#include "scripted_sim_run.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

// A UDP socket of the test's own on 127.0.0.1.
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
  std::vector<std::string> drain(int ms) const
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
  Peer p;
  return p.port;
}

int px_sum(float ux, float uy)
{
  const int px = (int)((ux + mnw.xoff) * mnw.xy_scale), py = (int)(uy * mnw.xy_scale);
  unsigned char p[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return p[0] * 65536 + p[1] * 256 + p[2];
}

struct Program : ScriptedSimRun {
  Program() : ScriptedSimRun("av_maps_") {}
};

struct screen_case {
  int win, command;
};
const screen_case screens[] = {
    {2, 409},  {3, 208},  {4, 300},  {5, 301},  {6, 303},  {7, 304},  {8, 305},  {9, 306},
    {10, 308}, {11, 309}, {12, 310}, {13, 311}, {14, 313}, {15, 314}, {16, 316}, {17, 317},
    {18, 318}, {19, 319}, {20, 320}, {21, 321}, {22, 323}, {23, 324}, {24, 326}, {25, 400},
    {26, 407}, {27, 411}, {29, -1},  {30, 1},
};

TEST_F(Program, EveryScreenFromItsMenuCommandDrawsTheCommonFrame)
{
  struct seen {
    int win = -1;
    float x, y, dx, dy;
    int before[3], after[3];
    bool panel_edge = false;   // the panel's left edge stands out of the window's face
  };
  std::vector<seen> got(std::size(screens));
  const int first = 30, every = 4;
  for (size_t k = 0; k < std::size(screens); k++) {
    const int f = first + every * (int)k;
    at_frame[f] = [k] {
      if (screens[k].command < 0)
        MACIBM_startwind(screens[k].win, "from the test");
      else
        APPLICATION_handlemenu(screens[k].command);
    };
  }
  // An unlisted screen after them all.
  const int unlisted = first + every * (int)std::size(screens);
  float un_dx = 0, un_dy = 0;
  std::string un_title = "x";
  at_frame[unlisted] = [] { MACIBM_startwind(31, "from the test"); };
  at_frame[unlisted + 1] = [&] {
    un_dx = mnw.win_dx;
    un_dy = mnw.win_dy;
    un_title = mnw.wind_name;
  };
  at_stage = [&](const char* stage) {
    const int f = frame_no + 1 - first;
    if (f < 0 || f % every != 2 || f / every >= (int)std::size(screens)) return;
    seen& s = got[(size_t)(f / every)];
    // Points: the window frame's left edge, the panel's lower-left border
    // and the middle of the panel.
    const float px[3] = {mnw.win_x + 3, mnw.win_x + 26 + 4, mnw.win_x + mnw.win_dx / 2};
    const float py[3] = {mnw.win_y + mnw.win_dy / 2, mnw.win_y + 36 + 4,
                         mnw.win_y + 36 + (mnw.win_dy - 89) / 2};
    if (!strcmp(stage, "APPLICATION_update")) {
      for (int i = 0; i < 3; i++) s.before[i] = px_sum(px[i], py[i]);
    } else if (!strcmp(stage, "present")) {
      s.win = mnw.top_win;
      s.x = mnw.win_x, s.y = mnw.win_y, s.dx = mnw.win_dx, s.dy = mnw.win_dy;
      for (int i = 0; i < 3; i++) s.after[i] = px_sum(px[i], py[i]);
      // The window frame's own face between its edge and the panel, against
      // the first units of the panel's left edge.
      const int face = px_sum(mnw.win_x + 13, py[2]);
      for (int i = 0; i <= 6; i++) s.panel_edge |= px_sum(mnw.win_x + 26 + i, py[2]) != face;
    }
  };
  run(unlisted + 4, "");
  for (size_t k = 0; k < std::size(screens); k++) {
    const seen& s = got[k];
    SCOPED_TRACE("screen " + std::to_string(screens[k].win));
    ASSERT_EQ(s.win, screens[k].win);
    EXPECT_NE(s.before[0], s.after[0]) << "window frame";
    if (screens[k].win != 24) {
      EXPECT_NE(s.before[1], s.after[1]) << "panel border";
      EXPECT_NE(s.before[2], s.after[2]) << "panel";
      EXPECT_TRUE(s.panel_edge) << "panel against the window frame";
    }
    if (screens[k].win == 3) {
      EXPECT_FLOAT_EQ(s.dx, 787);
      EXPECT_FLOAT_EQ(s.dy, 485);
      EXPECT_FLOAT_EQ(s.x, 119);
      EXPECT_FLOAT_EQ(s.y, 142);
    }
  }
  EXPECT_FLOAT_EQ(un_dx, mnw.xres);
  EXPECT_FLOAT_EQ(un_dy, mnw.yres);
  EXPECT_EQ(un_title, "");
}

// The whole window after one drawing on a cleared frame, RGBA.
std::vector<unsigned char> drawn_alone(const std::function<void()>& draw)
{
  glClearColor(0.3f, 0.6f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  draw();
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_OFF, DWRITE_OFF);   // ends what is batched
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  std::vector<unsigned char> px((size_t)vp[2] * vp[3] * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(vp[0], vp[1], vp[2], vp[3], GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

// The common frame leaves out what its panel and well cover; with the
// program's own interface sheet, whose pieces have see-through edges, the
// picture is the one the three frames drawn whole in turn give.
TEST_F(Program, TheCommonFrameIsThePictureOfItsFramesDrawnWhole)
{
  struct differs {
    int win, well, bytes;
  };
  std::vector<differs> got;
  at_frame[10] = [&] {
    for (int win : {2, 3, 5, 10, 13, 14, 17, 28, 29, 30}) {
      MACIBM_startwind(win, "from the test");
      const float W = mnw.win_dx, H = mnw.win_dy;
      for (int well = 0; well < 2; well++) {
        const auto whole = drawn_alone([&] {
          BTN_frame2(1, 0, 0, W, H, mnw.wind_name);
          BTN_frame2(2, 26, 36, W - 52, H - 89, "");
          if (well) BTN_frame2(5, 36, 48, W - 74, H - 111, "");
        });
        const auto framed = drawn_alone([&] {
          if (well) screen_frame_with_well(36, 48, W - 74, H - 111);
          else screen_frame();
        });
        int bytes = 0;
        for (size_t k = 0; k < whole.size(); k++) bytes += whole[k] != framed[k];
        got.push_back({win, well, bytes});
      }
    }
    MACIBM_startwind(0, "from the test");
  };
  run(14, "");
  ASSERT_EQ(got.size(), 20u);
  for (const differs& d : got) EXPECT_EQ(d.bytes, 0) << "screen " << d.win << (d.well ? " with its well" : "");
}

// The map state of the frame a click lands on, and where the aircraft is
// on the first flying frame after it.
struct map_seen {
  float os_x = 0, os_z = 0, scale = 0, x1 = 0, y1 = 0, win_x = 0, win_y = 0;
  bool flying = false;
  double x = 0, z = 0;
};

TEST_F(Program, AClickOnTheMapPlacesTheAircraftAndTellsOnlySlotNine)
{
  Peer peer, peer9;
  const int own = free_port();
  std::vector<std::string> before_slot9;
  map_seen first_click, second_click;
  auto connect = [&](int slot, const Peer& to) {
    net.use_ip[slot] = 1;
    memset(net.str_ipad_them[slot], 0, 16);
    snprintf(net.str_ipad_them[slot], 16, "127.0.0.1");
    snprintf(net.str_port_them[slot], 6, "%d", to.port);
    net_re_init_IPs();
    net.con_result = NET_CON_CONNECTED;   // the peer has answered
  };
  at_frame[5] = [&] {
    net.own_port = own;
    connect(1, peer);
  };
  at_frame[20] = [] { APPLICATION_handlemenu(402); };
  at_frame[60] = [&] {
    peer.drain(0);   // what came before
  };
  at_frame[90] = [&] { before_slot9 = peer.drain(50); };
  at_frame[100] = [&] { connect(9, peer9); };
  at_frame[110] = [] { APPLICATION_handlemenu(402); };
  auto watch = [](map_seen& m, int click_frame) {
    if (frame_no + 1 == click_frame) {
      m.os_x = mnw.map_os_x, m.os_z = mnw.map_os_z, m.scale = mnw.map_scale;
      m.x1 = mnw.map_bound_x1, m.y1 = mnw.map_bound_y1, m.win_x = mnw.win_x, m.win_y = mnw.win_y;
    }
    if (frame_no + 1 > click_frame && !m.flying && mnw.top_win == 0) {
      m.flying = true;
      m.x = flt[0].x;
      m.z = flt[0].z;
    }
  };
  at_stage = [&](const char* stage) {
    if (strcmp(stage, "messages")) return;
    watch(first_click, 70);
    watch(second_click, 150);
  };
  // Clicks at program units (400, 420) and (600, 300).
  run(200,
      "69 move 400 420\n70 press 400 420\n71 release 400 420\n"
      "149 move 600 300\n150 press 600 300\n151 release 600 300\n");

  auto placed_at = [](const map_seen& m, float ux, float uy) {
    EXPECT_TRUE(m.flying);
    const float sx = (float)(m.x - m.os_x) * m.scale + m.x1 + m.win_x;
    const float sy = m.y1 - (float)(m.z - m.os_z) * m.scale + m.win_y;
    EXPECT_NEAR(sx, ux, 1);
    EXPECT_NEAR(sy, uy, 1);
  };
  placed_at(first_click, 400, 420);
  placed_at(second_click, 600, 300);

  auto placements = [](const std::vector<std::string>& frames) {
    std::vector<std::string> p;
    for (const std::string& f : frames)
      if (f.size() > 21 && !f.compare(0, 4, "AVSU") && !f.compare(6, 15, "Map Placement  "))
        p.push_back(f);
    return p;
  };
  EXPECT_FALSE(before_slot9.empty()) << "slot 1 hears the copy";
  EXPECT_TRUE(placements(before_slot9).empty());
  EXPECT_TRUE(placements(peer.drain(50)).empty()) << "slot 1 is never told";
  const auto after = placements(peer9.drain(100));
  ASSERT_EQ(after.size(), 1u);
  const std::string& f = after[0];
  EXPECT_EQ(f.size(), 66u);
  const std::string text = f.substr(6, 43);
  for (size_t k = 15; k < 43; k++) EXPECT_TRUE(isdigit((unsigned char)text[k])) << text;
  EXPECT_NEAR(std::stod(text.substr(15, 7)) / 10000 - 500, set.cus_lon, 1e-3);
  EXPECT_NEAR(std::stod(text.substr(22, 7)) / 10000 - 500, set.cus_lat, 1e-3);
}

}  // namespace
