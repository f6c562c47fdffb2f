// What leaving a settings screen does, in a whole run of the simulator
// (`--events` with `--frames` and `--fixed-dt`, in this process): leaving
// the quick-flight screen puts the aircraft on the chosen airport and tells
// the peer in network slot 1; leaving the airport screen from the menu
// keeps the aircraft where it was; an alert over the data-output screen
// does not write the disk output's header again, leaving the screen does;
// with slot 9 in use the network screen gives way to the map.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_DATAOUT.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "scripted_sim_run.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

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
  // The command texts of the "AVSU" frames waiting, up to their first NUL.
  std::vector<std::string> commands(int ms) const
  {
    std::vector<std::string> all;
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, ms) <= 0) break;
      char b[4000];
      const ssize_t n = recv(fd, b, sizeof b, 0);
      if (n > 6 && !memcmp(b, "AVSU", 4) && b[4] == 0) all.emplace_back(b + 6, strnlen(b + 6, (size_t)n - 6));
    }
    return all;
  }
};

int free_port()
{
  Peer p;
  return p.port;
}

void connect_slot(int slot, const Peer& to)
{
  net.use_ip[slot] = 1;
  memset(net.str_ipad_them[slot], 0, 16);
  snprintf(net.str_ipad_them[slot], 16, "127.0.0.1");
  snprintf(net.str_port_them[slot], 6, "%d", to.port);
  net_re_init_IPs();
  net.con_result = NET_CON_CONNECTED;   // the peer has answered
}

// Metres between two points a short way apart.
double metres(double lat1, double lon1, double lat2, double lon2)
{
  const double k = 111120.0, c = std::cos(lat1 * M_PI / 180);
  return std::hypot((lat1 - lat2) * k, (lon1 - lon2) * k * c);
}

// An airport of the loaded world other than the one flown from, within a
// degree of the aircraft, with a runway.
int other_airport_near()
{
  for (int a = 0; a <= apt_wrl_max && a < APT_WRL_CAP; a++) {
    const int r = apt_lo_ind[a];
    if (a == msc.loc_apt_wrl || r < 0 || r >= RWY_WRL_CAP || apt_hi_ind[a] < r) continue;
    if (rwy_numstr[r][0] == 'x' || rwy_len[r] < 500) continue;
    if (metres(rwy_lat[r], rwy_lon[r], flt[0].lat, flt[0].lon) < 20000) continue;
    if (std::fabs(rwy_lat[r] - flt[0].lat) < 1 && std::fabs(rwy_lon[r] - flt[0].lon) < 1) return a;
  }
  return -1;
}

struct Closing : ScriptedSimRun {
  Closing() : ScriptedSimRun("av_closing_") {}
  Peer peer;
  int own = free_port();
  // Slot 1 answered by the test's peer; set after start-up, so the program
  // does not open on the network screen.
  void peer_in_slot(int slot, int frame)
  {
    at_frame[frame] = [this, slot] {
      net.own_port = own;
      connect_slot(slot, peer);
    };
  }
};

struct where_struct {
  bool flying = false;
  double lat = 0, lon = 0;
};

TEST_F(Closing, LeavingQuickFlightPlacesTheAircraftAndTellsSlotOne)
{
  peer_in_slot(1, 5);
  int chosen = -1;
  where_struct after;
  std::vector<std::string> before;
  at_frame[20] = [] { APPLICATION_handlemenu(326); };
  at_frame[25] = [&] { before = peer.commands(20); };
  // Any reason: the quick-flight screen always places the aircraft.
  at_frame[30] = [&] {
    chosen = other_airport_near();
    msc.loc_apt_wrl = chosen;
    MACIBM_startwind(0, "from the test");
  };
  at_stage = [&](const char* stage) {
    if (!strcmp(stage, "messages") && frame_no + 1 > 30 && !after.flying && mnw.top_win == 0) {
      after.flying = true;
      after.lat = flt[0].lat, after.lon = flt[0].lon;
    }
  };
  run(40, "");
  ASSERT_GE(chosen, 0);
  ASSERT_TRUE(after.flying);
  const int r = apt_lo_ind[chosen];
  EXPECT_LT(metres(after.lat, after.lon, rwy_lat[r], rwy_lon[r]), rwy_len[r]) << apt_id[chosen];
  auto placements = [](const std::vector<std::string>& cmds) {
    std::vector<std::string> p;
    for (const std::string& c : cmds)
      if (!c.compare(0, 15, "Apt Placement  ")) p.push_back(c);
    return p;
  };
  EXPECT_TRUE(placements(before).empty());
  const auto told = placements(peer.commands(100));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::string("Apt Placement  ") + apt_id[chosen]);
}

TEST_F(Closing, LeavingTheAirportScreenFromTheMenuKeepsTheAircraft)
{
  peer_in_slot(1, 5);
  where_struct at_open, after;
  at_frame[20] = [&] {
    at_open.lat = flt[0].lat, at_open.lon = flt[0].lon;
    APPLICATION_handlemenu(208);
  };
  at_frame[30] = [] {
    msc.loc_apt_wrl = other_airport_near();
    MACIBM_startwind(0, "from menu");
  };
  at_stage = [&](const char* stage) {
    if (!strcmp(stage, "messages") && frame_no + 1 > 30 && !after.flying && mnw.top_win == 0) {
      after.flying = true;
      after.lat = flt[0].lat, after.lon = flt[0].lon;
    }
  };
  run(40, "");
  ASSERT_TRUE(after.flying);
  EXPECT_LT(metres(after.lat, after.lon, at_open.lat, at_open.lon), 50);
  for (const std::string& c : peer.commands(50)) EXPECT_NE(c.compare(0, 15, "Apt Placement  "), 0) << c;
}

// The lines of "Data.out" that are the header the disk output starts with.
int header_count(const std::filesystem::path& file)
{
  std::istringstream in(slurp(file));
  std::string line, header;
  int n = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (header.empty()) header = line;
    if (line == header) n++;
  }
  return n;
}

TEST_F(Closing, AnAlertOverTheDataOutputScreenRunsNoneOfItsClosingActions)
{
  int headers_before_leaving = -1;
  bool back_on_four = false;
  at_frame[5] = [] {
    set.Bdisk[0] = 1;   // the frame rate to disk
    set_dataoutput_params();
  };
  at_frame[20] = [] { APPLICATION_handlemenu(300); };
  // An alert opens over the screen and closes back to it.
  at_frame[25] = [] { MACIBM_startwind(996, "from alert open"); };
  at_frame[26] = [&] {
    MACIBM_startwind(4, "from alert close");
    back_on_four = mnw.top_win == 4;
  };
  at_frame[30] = [&] {
    fflush(nullptr);
    headers_before_leaving = header_count(data / "Data.out");
    MACIBM_startwind(0, "from the test");
  };
  run(36, "");
  EXPECT_TRUE(back_on_four);
  EXPECT_EQ(headers_before_leaving, 1) << slurp(data / "Data.out").substr(0, 400);
  fflush(nullptr);
  EXPECT_EQ(header_count(data / "Data.out"), 2) << "leaving the screen writes it again";
}

TEST_F(Closing, WithSlotNineInUseTheNetworkScreenGivesWayToTheMap)
{
  peer_in_slot(9, 5);
  int win_after = -1, type_after = -1;
  at_frame[10] = [] { mnw.map_type = 402; };
  at_frame[20] = [] { APPLICATION_handlemenu(301); };
  at_frame[25] = [&] {
    MACIBM_startwind(0, "from the test");
    win_after = mnw.top_win;
    type_after = mnw.map_type;
  };
  run(30, "");
  EXPECT_EQ(win_after, 1);
  EXPECT_EQ(type_after, 327);
}

}  // namespace
