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
#include <set>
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

TEST_F(Program, AMapPlacementTwentyKilometresOutStartsAThousandFeetUpAtApproachSpeedAndFlies)
{
  // A start on the runway leaves the placement's altitude and speed fields
  // at the runway and standing still; nobody sets them on the map.
  float agl_placed = -1, v_placed = -1, agl_later = -1, v_later = -1;
  int placed_frame = -1;
  // Half a minute later, at 0.05 s a frame, with nobody at the controls:
  // the placement starts in the air, so it begins trimmed and holds.
  const int later = 600;
  at_frame[20] = [] { APPLICATION_handlemenu(402); };
  at_stage = [&](const char* stage) {
    if (!strcmp(stage, "net_listen") && frame_no + 1 == 40 && mnw.top_win == 1) {
      // 20 km north of the field (or south, when north is off the map).
      float z = (float)flt[0].z - 20000;
      if (z < mnw.loz + 1000) z = (float)flt[0].z + 20000;
      mnw.mx = ((float)flt[0].x - mnw.map_os_x) * mnw.map_scale + mnw.map_bound_x1;
      mnw.my = mnw.map_bound_y1 - (z - mnw.map_os_z) * mnw.map_scale;
      mnw.mouse_clicked = 1;
    }
    if (strcmp(stage, "present")) return;
    if (placed_frame < 0 && frame_no + 1 > 40 && mnw.top_win == 0) {
      placed_frame = frame_no + 1;
      agl_placed = flt[0].y_agl, v_placed = flt[0].av;
    }
    if (placed_frame > 0 && frame_no + 1 == placed_frame + later) agl_later = flt[0].y_agl, v_later = flt[0].av;
  };
  run(40 + later + 10, "", "0.05");
  ASSERT_GT(placed_frame, 0) << "the click placed the aircraft";
  EXPECT_NEAR(agl_placed, 1000 * con.fttomtrs, 40) << "1,000 ft above the ground below";
  EXPECT_NEAR(v_placed, 1.3f * pln[0].est_Vs, 0.15f * pln[0].est_Vs) << "the approach speed";
  EXPECT_GT(agl_later, 200) << "still well above the ground 30 s later";
  EXPECT_GT(v_later, pln[0].est_Vs) << "still above the stall speed 30 s later";
}

TEST_F(Program, MapFieldsTheUserSetAreThePlacementsOwn)
{
  // Two clicks on the speed field's top digits and one on the altitude's:
  // the placement takes the fields as set.
  float v_field = 0, alt_field = 0, v_placed = -1, h_placed = -1;
  at_frame[20] = [] { APPLICATION_handlemenu(402); };
  at_stage = [&](const char* stage) {
    if (!strcmp(stage, "net_listen") && mnw.top_win == 1) {
      const int f = frame_no + 1;
      // The second digit of each field: 1000 kt and 10000 ft steps up.
      if (f == 30 || f == 32) mnw.mx = mnw.win_dx - 90 + 15, mnw.my = mnw.win_dy - 186 + 10, mnw.mouse_clicked = 1;
      if (f == 34) mnw.mx = mnw.win_dx - 100 + 15, mnw.my = mnw.win_dy - 136 + 10, mnw.mouse_clicked = 1;
      if (f == 36) v_field = set.cus_v, alt_field = set.cus_alt;
      if (f == 40) {
        mnw.mx = (mnw.map_bound_x1 + mnw.map_bound_x2) / 2, mnw.my = (mnw.map_bound_y1 + mnw.map_bound_y2) / 2;
        mnw.mouse_clicked = 1;
      }
    }
    if (!strcmp(stage, "present") && frame_no + 1 > 40 && v_placed < 0 && mnw.top_win == 0)
      v_placed = flt[0].v, h_placed = (float)flt[0].h;
  };
  run(50, "", "0.05");
  EXPECT_GT(v_field, 1.3f * pln[0].est_Vs + 50) << "the speed field was stepped up";
  // The placement starts at the field's speed, or, where the aircraft cannot
  // hold level flight there, at the nearest speed it holds, said in Error.out.
  const std::string said = slurp(data / "Error.out");
  if (said.find("the nearest speed it holds") == std::string::npos) {
    EXPECT_NEAR(v_placed, v_field, 1);
  } else {
    EXPECT_LT(v_placed, v_field - 1) << said;
    EXPECT_GT(v_placed, 0.8f * v_field) << said;
  }
  EXPECT_NEAR(h_placed, alt_field, 5);
}

TEST_F(Program, TheWeatherScreensDownloadedWeatherSwitchDrivesTheWorldCycle)
{
  // A report of low overcast in mist at every airport of the region.
  spit(data / "metar.skf", "KSBD 151200Z 25010KT 2SM BR OVC008 24/18 A2975\n"
                           "KRIV 151200Z 25010KT 2SM BR OVC008 24/18 A2975\n"
                           "KONT 151200Z 25010KT 2SM BR OVC008 24/18 A2975\n");
  // The check box at (698, 461) of the weather screen, 1002 x 765,
  // centred in the program's 1024 x 768: its frame corner is (11, 2).
  const float bx = 11 + 698, by = 2 + 461 + 4;
  struct seen {
    int switch_on = -1, type0 = -1;
    float vis = 0;
  } on1, on2, off1, off2;
  auto sample = [](seen& s) {
    s.switch_on = atm.use_realwxr;
    s.type0 = atm.cld_type[0];
    s.vis = atm.vis_rep;
  };
  at_frame[5] = [] {
    atm.cld_type[0] = atm.cld_type[1] = 0;
    atm.vis_rep = 40000;
    atm.rain = atm.tstm = 0;
    atm.rate_change = 0;
  };
  at_frame[20] = [] { APPLICATION_handlemenu(310); };
  at_frame[40] = [] { MACIBM_startwind(0, "test: back to flying"); };
  at_frame[50] = [&] { sample(on1); };
  at_frame[90] = [&] { sample(on2); };
  at_frame[100] = [] { APPLICATION_handlemenu(310); };
  at_frame[120] = [] { MACIBM_startwind(0, "test: back to flying"); };
  at_frame[130] = [&] { sample(off1); };
  at_frame[170] = [&] { sample(off2); };
  char script[300];
  snprintf(script, sizeof script,
           "29 move %g %g\n30 press %g %g\n31 release %g %g\n109 move %g %g\n110 press %g %g\n111 release %g %g\n",
           bx, by, bx, by, bx, by, bx, by, bx, by, bx, by);
  run(175, script, "0.05");
  EXPECT_EQ(on1.switch_on, 1) << "the tick set the weather-feed switch";
  EXPECT_EQ(atm.has_realwxr, 1);
  EXPECT_EQ(on1.type0, 4) << "the report's overcast, taken at once";
  EXPECT_LT(on1.vis, 40000);
  EXPECT_LT(on2.vis, on1.vis) << "the visibility blends toward the report's 2 miles";
  EXPECT_EQ(off1.switch_on, 0) << "the second tick cleared it";
  EXPECT_FLOAT_EQ(off2.vis, off1.vis) << "off, the report no longer drives the weather";
}

// The box around a menu's items with a text.
struct menu_box {
  float x1 = 9e9f, y1 = 9e9f, x2 = -9e9f, y2 = -9e9f;
  bool any = false;
};
menu_box box_of(int m)
{
  menu_box b;
  for (int j = 0; j < ITEM_MAX; j++) {
    if (!mnw.item_name[m][j][0]) continue;
    b.any = true;
    b.x1 = fminf(b.x1, mnw.itemx1[m][j]), b.y1 = fminf(b.y1, mnw.itemy1[m][j]);
    b.x2 = fmaxf(b.x2, mnw.itemx2[m][j]), b.y2 = fmaxf(b.y2, mnw.itemy2[m][j]);
  }
  return b;
}

TEST_F(Program, SubmenusOpenBesideTheirParentInsideTheWindowAndTheRunwayListsWork)
{
  // Location, its VFR-approach list, the list's first airport, and the
  // first runway end of that airport's submenu beside it.
  int started_kind = -1;
  float agl_after = -1;
  at_stage = [&](const char* stage) {
    int code, kind;
    if (sscanf(stage, "menu:init_flt_0 %d %d", &code, &kind) == 2 && code == 208) started_kind = kind;
    if (!strcmp(stage, "present") && frame_no + 1 == 40) agl_after = flt[0].y_agl;
  };
  run(42,
      "10 move 60 759\n11 press 60 759\n12 release 60 759\n"
      "15 move 80 708\n16 press 80 708\n17 release 80 708\n"
      "20 move 300 708\n21 press 300 708\n22 release 300 708\n"
      "25 move 480 708\n26 press 480 708\n27 release 480 708\n");
  EXPECT_EQ(started_kind, 202) << "the runway end starts a VFR approach";
  EXPECT_GT(agl_after, 100) << "in the air, on the approach";

  // The whole shipped menu bar with the region's lists: every submenu lies
  // beside its parent's box, level with the item it hangs from, and inside
  // the program's 1024 x 768.
  int submenus = 0;
  for (int m = 0; m < MENU_MAX; m++) {
    const int p = mnw.menu_prnt[m];
    if (p < 0 || !mnw.menu_name[m][0]) continue;
    const menu_box b = box_of(m), pb = box_of(p);
    if (!b.any) continue;
    submenus++;
    SCOPED_TRACE(std::string("menu ") + std::to_string(m) + " " + mnw.menu_name[m]);
    EXPECT_GE(b.x1, 0);
    EXPECT_LE(b.x2, 1024);
    EXPECT_GE(b.y1, 0);
    EXPECT_LE(b.y2, 768);
    EXPECT_TRUE(b.x1 >= pb.x2 - 0.01f || b.x2 <= pb.x1 + 0.01f)
        << b.x1 << ".." << b.x2 << " beside " << pb.x1 << ".." << pb.x2;
    int first = 0;
    while (first < ITEM_MAX && !mnw.item_name[m][first][0]) first++;
    EXPECT_FLOAT_EQ(mnw.itemy2[m][first], mnw.menuy2[m]) << "level with its item";
  }
  EXPECT_GT(submenus, 20) << "the region's airport and runway lists are there";

  // Every shown airport of the take-off and approach lists opens a runway
  // submenu with something in it.
  for (int list : {9, 10, 11})
    for (int j = 0; j < ITEM_MAX; j++) {
      const char* t = mnw.item_name[list][j];
      if (!t[0] || !strcmp(t, "=")) continue;
      int sub = -1;
      for (int m = 0; m < MENU_MAX; m++)
        if (mnw.menu_prnt[m] == list && mnw.menu_name[m][0] && mnw.menux1[m] == mnw.itemx1[list][j] &&
            mnw.menuy1[m] == mnw.itemy1[list][j])
          sub = m;
      ASSERT_GE(sub, 0) << "list " << list << " item " << t;
      EXPECT_TRUE(box_of(sub).any) << "list " << list << " item " << t;
    }
}

TEST_F(Program, ASettingsScreenIsDrawnInItsOwnColoursWhateverTheDaylight)
{
  // The date-and-time screen from frame 20; from frame 30 on, each frame
  // begins with the lighting colour a maroon dusk would leave, and from
  // frame 36 a grey noon.  The screen's pixels stay the same.
  at_frame[20] = [] { APPLICATION_handlemenu(308); };
  std::vector<int> dusk, noon;
  auto row = [] {
    std::vector<int> v;
    for (float x = 60; x < 560; x += 25) v.push_back(px_sum(mnw.win_x + x, mnw.win_y + 100));
    return v;
  };
  at_stage = [&](const char* stage) {
    const int f = frame_no + 1;
    if (!strcmp(stage, "net_listen") && f >= 30) {
      const float k[3] = {f < 36 ? 0.6f : 1.0f, f < 36 ? 0.15f : 1.0f, f < 36 ? 0.2f : 1.0f};
      r_manual_lighting = k[0], g_manual_lighting = k[1], b_manual_lighting = k[2];
    }
    if (!strcmp(stage, "present") && f == 34) dusk = row();
    if (!strcmp(stage, "present") && f == 40) noon = row();
  };
  run(42, "");
  ASSERT_EQ(mnw.top_win, 10);
  ASSERT_FALSE(dusk.empty());
  EXPECT_EQ(dusk, noon);
  std::set<int> colours(noon.begin(), noon.end());
  EXPECT_GT(colours.size(), 1u) << "the row crosses the screen's frames and panels";
}

}  // namespace
