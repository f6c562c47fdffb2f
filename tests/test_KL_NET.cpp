// The UDP network channel and the handling of received frames, over real
// UDP on 127.0.0.1.  The peer here builds and reads frames from the wire
// layout itself (label, index, platform byte, payload, platform byte,
// 16-byte address text), never through the product's records.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DO_MAPS.h"
#include "FUNCT_record.h"
#include "KL_DATAOUT.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "NET_custom.h"
#include "NET_recv.h"
#include "platform.h"
#include "test_support.h"

namespace {
std::vector<int> menus_run;
std::vector<std::pair<int, int>> restarts;
std::vector<int> keys_typed;
}  // namespace

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int key) { keys_typed.push_back(key); }
void APPLICATION_handlemenu(int item) { menus_run.push_back(item); }

namespace {

// ---------------------------------------------------------------------------
// The test peer: a socket of its own, an encoder and a decoder of frames
// ---------------------------------------------------------------------------

struct Peer {
  int fd = -1;
  int port = 0;
  explicit Peer(const char* bind_to = "127.0.0.1")
  {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, bind_to, &a.sin_addr);
    bind(fd, (sockaddr*)&a, sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, (sockaddr*)&a, &len);
    port = ntohs(a.sin_port);
  }
  // Binds to every local address, so frames to any 127.x.y.z arrive.
  static Peer any() { return Peer("0.0.0.0"); }
  ~Peer() { close(fd); }
  Peer(Peer&& o) noexcept : fd(o.fd), port(o.port) { o.fd = -1; }

  void send_to(int to_port, const std::string& bytes) const
  {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((uint16_t)to_port);
    sendto(fd, bytes.data(), bytes.size(), 0, (sockaddr*)&a, sizeof a);
  }
  // One datagram, or "" when none comes within `ms`.
  std::string receive(int ms = 300) const
  {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return "";
    char b[4000];
    ssize_t n = recv(fd, b, sizeof b, 0);
    return n > 0 ? std::string(b, (size_t)n) : "";
  }
  std::vector<std::string> drain(int ms = 100) const
  {
    std::vector<std::string> all;
    for (std::string s = receive(ms); !s.empty(); s = receive(ms)) all.push_back(s);
    return all;
  }
};

// A whole frame by the wire layout; `trailer` false leaves off the address
// text, as outside programs may for data frames.
std::string frame(const char* label, const std::string& payload, char platform = '0', int index = 0,
                  bool trailer = true)
{
  std::string f(label, 4);
  f += (char)index;
  f += platform;
  f += payload;
  f += '0';
  if (trailer) {
    std::string addr = "127.0.0.1";
    addr.resize(16, '\0');
    f += addr;
  }
  return f;
}

void put_le(std::string& s, size_t at, uint32_t v)
{
  for (int k = 0; k < 4; k++) s[at + k] = (char)((v >> (8 * k)) & 255);
}
void put_be(std::string& s, size_t at, uint32_t v)
{
  for (int k = 0; k < 4; k++) s[at + k] = (char)((v >> (8 * (3 - k))) & 255);
}
uint32_t bits(float f)
{
  uint32_t u;
  memcpy(&u, &f, 4);
  return u;
}

// The address text of a received frame's trailer.
std::string trailer_address(const std::string& f) { return std::string(f.c_str() + f.size() - 16); }

int free_port()
{
  Peer p;
  return p.port;
}

std::string slurp_file(const std::filesystem::path& p)
{
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int count_of(const std::string& s, const std::string& what)
{
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) n++;
  return n;
}

// ---------------------------------------------------------------------------
// Fixture: the network opened on a free port, "Error.out" of the test's own
// ---------------------------------------------------------------------------

class Net : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  FILE* saved = nullptr;
  int port = 0;

  void SetUp() override
  {
    dir = std::filesystem::temp_directory_path() / ("av_net_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    saved = xer;
    xer = fopen((dir / "Error.out").c_str(), "w");
    KL_init_constants();
    memset(&net, 0, sizeof net);
    memset(flt, 0, sizeof flt);
    memset(&set, 0, sizeof set);
    mnw.top_win = 0;
    mnw.paused = 0;
    mnw.elapsed_time = 50;
    mnw.track_net = 0;
    menus_run.clear();
    restarts.clear();
    keys_typed.clear();
    KL_host.net_frames = net_walk_frames;
    KL_host.net_reset = net_reset_received;
    KL_host.load_plane = nullptr;
    KL_host.load_region = nullptr;
    KL_host.init_flt_0 = [](int how, int what) { restarts.push_back({how, what}); };
    port = free_port();
    net.own_port = port;
  }
  void TearDown() override
  {
    net_close();
    KL_host.net_frames = nullptr;
    KL_host.net_reset = nullptr;
    KL_host.init_flt_0 = nullptr;
    fclose(xer);
    xer = saved;
    std::filesystem::remove_all(dir);
  }
  void slot(int s, const char* addr, int to_port)
  {
    net.use_ip[s] = 1;
    memset(net.str_ipad_them[s], 0, 16);
    snprintf(net.str_ipad_them[s], 16, "%s", addr);
    snprintf(net.str_port_them[s], 6, "%d", to_port);
  }
  // Opens the socket the first time (a heartbeat goes out with it).
  void open() { net_re_init_IPs(); }
  // Lets datagrams sent to this copy arrive, then runs the frame's walk.
  void listen()
  {
    usleep(20000);
    net_listen();
  }
  std::string error_out()
  {
    fflush(xer);
    return slurp_file(dir / "Error.out");
  }
};

// ---------------------------------------------------------------------------
// Channel: heartbeats, rotation, the gate
// ---------------------------------------------------------------------------

TEST_F(Net, TheFirstHeartbeatIsTheWireLayoutAndAnAnswerTurnsItToReceiving)
{
  Peer peer;
  slot(1, "127.0.0.1", peer.port);
  open();
  ASSERT_TRUE(net_is_open());
  const std::string hb = peer.receive();
  std::string want = std::string("AVSU\0" "0", 6) + "No response!   " + "0" + "127.0.0.1";
  want.resize(38, '\0');
  ASSERT_EQ(hb.size(), 38u);
  EXPECT_EQ(hb, want);

  peer.send_to(port, frame("AVSU", "I am receiving!"));
  listen();
  EXPECT_EQ(net.con_result, NET_CON_CONNECTED);
  for (int k = 0; k < NET_HEARTBEAT_SLOTS; k++) net_re_init_IPs();   // round to slot 1 again
  const std::string next = peer.receive();
  ASSERT_EQ(next.size(), 38u);
  EXPECT_EQ(next.substr(6, 15), "I am receiving!");
}

TEST_F(Net, AnAddressTypedOverALongerOneGoesOutPaddedWithNuls)
{
  Peer peer;
  slot(1, "255.255.255.0", peer.port);
  memcpy(net.str_ipad_them[1], "127.0.0.1", 10);   // "127.0.0.1\0" then "5.0" of the old text
  open();
  const std::string hb = peer.receive();
  ASSERT_EQ(hb.size(), 38u);
  std::string want("127.0.0.1");
  want.resize(16, '\0');
  EXPECT_EQ(hb.substr(22), want);
}

TEST_F(Net, HeartbeatsVisitSlotsOneToTenThenZeroAndNeverElevenOn)
{
  Peer peer = Peer::any();
  for (int s = 0; s < NET_CHANNELS; s++) {
    char a[16];
    snprintf(a, sizeof a, "127.0.0.%d", s + 1);
    slot(s, a, peer.port);
  }
  for (int k = 0; k < 23; k++) net_re_init_IPs();
  std::vector<int> visited;
  for (const std::string& f : peer.drain()) {
    ASSERT_EQ(f.substr(0, 4), "AVSU");
    int last = 0;
    sscanf(trailer_address(f).c_str(), "127.0.0.%d", &last);
    visited.push_back(last - 1);
  }
  const std::vector<int> want = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1};
  EXPECT_EQ(visited, want);
}

TEST_F(Net, SlotsWithoutAUsableAddressSendNothing)
{
  Peer peer = Peer::any();
  slot(2, "127.0.0.3", peer.port);
  slot(3, "", peer.port);
  slot(4, "255.255.255.255", peer.port);
  slot(5, "not.an.address", peer.port);
  for (int k = 0; k < 6; k++) net_re_init_IPs();
  const auto got = peer.drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(trailer_address(got[0]), "127.0.0.3");
  EXPECT_EQ(net.got_ip[3], 0);
  EXPECT_EQ(net.got_ip[4], 0);
  EXPECT_EQ(net.got_ip[5], 0);
  net.con_result = NET_CON_CONNECTED;
  net_send("MESS", 0, "hello", 5, 3);
  net_send("MESS", 0, "hello", 5, 4);
  EXPECT_TRUE(peer.drain().empty());
}

TEST_F(Net, BeforeAnAnswerAStatusIsHeldBackWhileDataGoesOut)
{
  Peer status_peer, data_peer;
  slot(1, "127.0.0.1", status_peer.port);
  slot(12, "127.0.0.1", data_peer.port);
  open();
  status_peer.drain();   // the first heartbeat
  stat_struct st{};
  net_send("STAT", 0, (const char*)&st, (int)sizeof st, 1);
  std::string rec(36, '\0');
  put_le(rec, 0, 17);
  net_send("DATA", 0, rec.data(), 36, 12);
  EXPECT_TRUE(status_peer.drain().empty());
  const std::string d = data_peer.receive();
  ASSERT_EQ(d.size(), 36u + 23u);
  EXPECT_EQ(d.substr(0, 6), std::string("DATA\0" "0", 6));
  EXPECT_EQ((unsigned char)d[6], 17);
  EXPECT_EQ(d[42], '0');
}

// ---------------------------------------------------------------------------
// Reception: bad input never ends the program
// ---------------------------------------------------------------------------

struct BadCase {
  const char* name;
  std::string bytes;
  bool from_outside;   // sent from this machine's own non-loopback address
  const char* logged;  // the line it adds to "Error.out"; null: none (its sender was named before)
};

TEST_F(Net, BadFramesAreDroppedCountedAndLogged)
{
  char own[16];
  plat_own_ipv4(own);
  std::string stat_short(2463, 'x');
  std::string plan(166, '\0');
  memcpy(&plan[16], "Aircraft:..:..:etc:passwd", 25);
  std::string dsel(4, '\0');
  put_le(dsel, 0, 200);
  std::string stat_ok(2464, '\0');
  std::string data_bad = frame("DATA", std::string(30, '\0'), '2', 0, false);
  ASSERT_EQ(data_bad.size(), 37u);
  const std::vector<BadCase> cases = {
      {"short status", frame("STAT", stat_short), false, "does not fit its label"},
      {"platform byte 2", data_bad, false, "0/1 check[5   ]=2"},
      {"failure from outside", frame("FAIL", std::string(1, (char)7)), true, "no switched-on slot"},
      {"channel 200", frame("DSEL", dsel, '0', 0, false), false, "out of range"},
      {"whole buffer", std::string(2800, 'Q'), false, "whole receive buffer"},
      {"status from outside", frame("STAT", stat_ok), true, nullptr},
      {"plan leaving the folder", frame("PLAN", plan), false, "out of the program folder"},
  };
  Peer local;
  slot(1, "127.0.0.1", local.port);
  open();
  for (const BadCase& c : cases) {
    if (c.from_outside && !strcmp(own, "127.0.0.1")) continue;   // no other address to send from
    Peer sender(c.from_outside ? own : "127.0.0.1");
    const int before = net.frames_dropped;
    const std::string log_before = error_out();
    flt[0].fail_stat[7] = 0;
    sender.send_to(port, c.bytes);
    listen();
    EXPECT_EQ(net.frames_dropped, before + 1) << c.name;
    const std::string added = error_out().substr(log_before.size());
    if (c.logged) EXPECT_NE(added.find(c.logged), std::string::npos) << c.name;
    else EXPECT_EQ(added, "") << c.name;
    EXPECT_EQ(flt[0].fail_stat[7], 0) << c.name;
    EXPECT_EQ(std::count(set.Binet, set.Binet + DATA_CHANNELS, 1), 0) << c.name;
  }
  EXPECT_NE(error_out().find("Warning! Bad UDP data!"), std::string::npos);
  EXPECT_NE(error_out().find("This length is 30 "), std::string::npos);
  // The refused sender is named once, however often it sends.
  if (strcmp(own, "127.0.0.1")) {
    Peer sender(own);
    for (int k = 0; k < 3; k++) sender.send_to(port, frame("FAIL", std::string(1, (char)7)));
    listen();
    EXPECT_EQ(count_of(error_out(), std::string("from ") + own), 1);
    EXPECT_EQ(flt[0].fail_stat[7], 0);
  }
}

TEST_F(Net, AFloodOfBadFramesIsCountedButWrittenOnlySoFar)
{
  open();
  Peer sender;
  const std::string bad = frame("DATA", std::string(30, '\0'), '2', 0, false);
  for (int round = 0; round < 3; round++) {
    for (int k = 0; k < 90; k++) sender.send_to(port, bad);
    listen();
    listen();
  }
  EXPECT_EQ(net.frames_dropped, 270);
  const std::string log = error_out();
  EXPECT_EQ(count_of(log, "Warning! Bad UDP data!"), 100);
  EXPECT_EQ(count_of(log, "More UDP frames were dropped; they are counted, not written here."), 1);
}

TEST_F(Net, DataAndSelectionsWithAndWithoutTheAddressTextApplyEveryRecord)
{
  Peer peer;
  slot(1, "127.0.0.1", peer.port);
  open();
  // Records for channel 12 (trims, flaps, speed brake), each carrying one
  // item and leaving the others alone, so each record's arrival shows.
  auto records = [](int first, int count) {
    std::string r;
    for (int k = 0; k < count; k++) {
      char rec[36];
      const int32_t ch = 12;
      float v[8];
      for (float& x : v) x = -999.0f;
      v[first + k] = 0.25f * (float)(first + k + 1);
      memcpy(rec, &ch, 4);
      memcpy(rec + 4, v, 32);
      r.append(rec, 36);
    }
    return r;
  };
  peer.send_to(port, frame("DATA", records(0, 2) + "x", '0', 0, false));   // 79 bytes: two records
  peer.send_to(port, frame("DATA", records(2, 1) + std::string(28, '\0'), '0', 0, false));   // n = 64: one
  peer.send_to(port, frame("DATA", records(3, 3)));               // 131 bytes: three
  listen();
  const float got[8] = {flt[0].elv_trim, flt[0].ail_trim, flt[0].rud_trim, flt[0].rot_trim,
                        flt[0].flaprqst, flt[0].flaprat, flt[0].slatrat, flt[0].sbrkrqst};
  for (int i = 0; i < 8; i++) EXPECT_FLOAT_EQ(got[i], i < 6 ? 0.25f * (float)(i + 1) : 0.0f) << i;
  std::string sel(9, '\0');
  put_le(sel, 0, 3);
  put_le(sel, 4, 17);
  // A selection also records every channel's group, the rule of which of
  // its items exist: the propellers' (4) and the landing gear's (5) here.
  memset(g_use_type, 0, sizeof g_use_type);
  peer.send_to(port, frame("DSEL", sel, '0', 0, false));           // 15 bytes: two groups
  listen();
  EXPECT_EQ(set.Binet[3], 1);
  EXPECT_EQ(set.Binet[17], 1);
  EXPECT_EQ(g_use_type[25], 4);
  EXPECT_EQ(g_use_type[54], 5);
  peer.send_to(port, frame("USEL", sel.substr(0, 7), '0', 0, false));   // 14 bytes: one
  listen();
  EXPECT_EQ(set.Binet[3], 0);
  EXPECT_EQ(set.Binet[17], 1);
  EXPECT_EQ(std::count(set.Binet, set.Binet + DATA_CHANNELS, 1), 1);
  EXPECT_EQ(net.frames_dropped, 0);
}

// ---------------------------------------------------------------------------
// Reception: what the labels do
// ---------------------------------------------------------------------------

TEST_F(Net, ABigEndianStatusKeepsItsPathsAndTurnsEveryNumber)
{
  Peer peer;
  // The sender is this copy's instructor, not a copy sharing its sky (one
  // of slots 1 to 5), which would fly its own masses.
  slot(9, "127.0.0.1", peer.port);    // no aircraft loads
  slot(10, "127.0.0.1", peer.port);   // failures are taken over
  open();
  snprintf(set.plane_name[0], KL_STR, "%s", "Skylark.acf");
  atm.weather_seed = 4242;
  std::string p(2464, '\0');
  memcpy(&p[0], "Aircraft:Light:Skylark.acf", 26);
  memcpy(&p[150], "Aircraft:Jets:Arrow.acf", 23);
  put_be(p, 1200, 0);                  // planet
  put_be(p, 1204, bits(43210.5f));     // zulu time
  put_be(p, 1208, bits(201.7f));       // day of year
  put_be(p, 1212, 3);
  put_be(p, 1216, 1);
  put_be(p, 1236, bits(1500.0f));
  put_be(p, 1260, bits(275.0f));
  put_be(p, 1272, bits(12.5f));
  put_be(p, 1308, bits(8000.0f));
  put_be(p, 1324, bits(29.5f));
  put_be(p, 1328, 4242);               // same seed: no regeneration
  put_be(p, 1332, bits(95.0f));        // payload mass
  put_be(p, 1340, bits(60.0f));        // fuel tank 1
  put_be(p, 1352 + 4 * 33, 6);         // failure 33
  put_be(p, 1900 + 4 * 33, bits(-2.5f));
  put_be(p, 2460, bits(135.0f));       // wave direction
  peer.send_to(port, frame("STAT", p, '1'));
  listen();
  EXPECT_EQ(net.frames_dropped, 0);
  EXPECT_STREQ(net_stat_rcv.lcl_path[0], "Aircraft:Light:Skylark.acf");
  EXPECT_STREQ(net_stat_rcv.lcl_path[1], "Aircraft:Jets:Arrow.acf");
  EXPECT_FLOAT_EQ(msc.zulu_time, 43210.5f);
  EXPECT_EQ(msc.locl_date_jan1, 201);
  EXPECT_EQ(atm.cld_type[0], 3);
  EXPECT_EQ(atm.cld_type[1], 1);
  EXPECT_FLOAT_EQ(atm.altwnd[0], 1500.0f);
  EXPECT_FLOAT_EQ(atm.wnddir[0], 275.0f);
  EXPECT_FLOAT_EQ(atm.wndspd[0], 12.5f);
  EXPECT_FLOAT_EQ(atm.vis_rep, 8000.0f);
  EXPECT_FLOAT_EQ(atm.sea_press_HG, 29.5f);
  EXPECT_EQ(atm.wave_dir, 135);
  EXPECT_FLOAT_EQ(flt[0].m_fixed, 95.0f);
  EXPECT_FLOAT_EQ(flt[0].m_fuel[1], 60.0f);
  EXPECT_EQ(flt[0].fail_stat[33], 6);
  EXPECT_FLOAT_EQ(flt[0].fail_tm_v[33], -2.5f);
  EXPECT_EQ(mnw.planet, 0);
}

TEST_F(Net, AStatusOnAnotherPlanetIsDropped)
{
  Peer peer;
  slot(9, "127.0.0.1", peer.port);
  open();
  msc.zulu_time = 100;
  std::string p(2464, '\0');
  put_le(p, 1200, 2);
  put_le(p, 1204, bits(5000.0f));
  peer.send_to(port, frame("STAT", p));
  listen();
  EXPECT_EQ(net.frames_dropped, 1);
  EXPECT_FLOAT_EQ(msc.zulu_time, 100);
}

TEST_F(Net, FailuresPauseReplayAndPlacementCommands)
{
  Peer peer;
  slot(1, "127.0.0.1", peer.port);
  open();
  peer.send_to(port, frame("FAIL", std::string(1, (char)120)));
  listen();
  EXPECT_EQ(flt[0].fail_stat[120], 6);
  peer.send_to(port, frame("RECO", std::string(1, (char)120)));
  peer.send_to(port, frame("FAIL", std::string(1, (char)200)));   // -56: out of range
  listen();
  EXPECT_EQ(flt[0].fail_stat[120], 0);
  EXPECT_EQ(flt[0].fail_stat[0], 0);
  EXPECT_EQ(net.frames_dropped, 1);

  peer.send_to(port, frame("AVSU", "pause on       "));
  listen();
  EXPECT_EQ(mnw.paused, 1);
  peer.send_to(port, frame("AVSU", "pause on       "));
  listen();
  EXPECT_EQ(mnw.paused, 1);
  peer.send_to(port, frame("AVSU", "pause off      "));
  peer.send_to(port, frame("AVSU", "str_rep_rf     "));
  listen();
  EXPECT_EQ(mnw.paused, 0);
  EXPECT_EQ(set.replay_mode, 7);

  peer.send_to(port, frame("AVSU", "Map Placement  3777000547500009000100000050"));
  listen();
  EXPECT_NEAR(set.cus_lon, -122.3f, 1e-3);
  EXPECT_NEAR(set.cus_lat, 47.5f, 1e-3);
  EXPECT_FLOAT_EQ(set.cus_psi, 90);
  EXPECT_FLOAT_EQ(set.cus_alt, 1000);
  EXPECT_FLOAT_EQ(set.cus_v, 50);
  ASSERT_EQ(restarts.size(), 1u);
  EXPECT_EQ(restarts[0], std::make_pair(402, 0));

  peer.send_to(port, frame("AVSU", "Map Placement  37770005475000090001000000x0"));
  listen();
  EXPECT_EQ(restarts.size(), 1u);
  EXPECT_EQ(net.frames_dropped, 2);
}

TEST_F(Net, APlacementBelowSeaLevelKeepsItsSignAndItsFields)
{
  open();
  Peer peer;
  struct {
    float alt;
    int v;
  } cases[] = {{-20, 81}, {-412, 7}, {35000, 250}};
  for (const auto& c : cases) {
    set.cus_lon = -122.3f;
    set.cus_lat = 47.5f;
    set.cus_psi = 275;
    set.cus_alt = c.alt;
    set.cus_v = (float)c.v;
    char text[64];
    const int n = map_placement_text(text, sizeof text);
    ASSERT_EQ(n, 43);
    memset(&set, 0, sizeof set);
    peer.send_to(port, frame("AVSU", text));
    listen();
    EXPECT_FLOAT_EQ(set.cus_alt, c.alt);
    EXPECT_FLOAT_EQ(set.cus_v, (float)c.v);
    EXPECT_FLOAT_EQ(set.cus_psi, 275);
    EXPECT_NEAR(set.cus_lon, -122.3f, 1e-3);
  }
  EXPECT_EQ(net.frames_dropped, 0);
  // A sign anywhere but the altitude's first place is still refused.
  peer.send_to(port, frame("AVSU", "Map Placement  37770005475000275000-2000081"));
  listen();
  EXPECT_EQ(net.frames_dropped, 1);
}

TEST_F(Net, QuitIsPassedToEverySlotButItsSenderThenRuns)
{
  Peer sender, other = Peer::any();
  slot(2, "127.0.0.1", sender.port);
  slot(3, "127.0.0.5", other.port);
  slot(11, "127.0.0.6", other.port);
  net.con_result = NET_CON_CONNECTED;
  open();
  sender.drain();
  other.drain();
  sender.send_to(port, frame("AVSU", "quit           "));
  listen();
  const auto relayed = other.drain();
  ASSERT_EQ(relayed.size(), 1u);
  EXPECT_EQ(relayed[0].substr(6, 15), "quit           ");
  EXPECT_EQ(trailer_address(relayed[0]), "127.0.0.5");
  EXPECT_TRUE(sender.drain().empty());
  EXPECT_EQ(menus_run, std::vector<int>{108});
}

// The airport "KTST" with one runway at (47.25, -122.75), the only one of
// the world tables.
int one_airport()
{
  clear_world_tables(0);
  const int a = ++apt_wrl_max, r = ++rwy_wrl_max;
  snprintf(apt_id[a], APT_ID_LEN, "%s", "KTST");
  apt_lo_ind[a] = apt_hi_ind[a] = r;
  rwy_lat[r] = 47.25f;
  rwy_lon[r] = -122.75f;
  return a;
}

TEST_F(Net, AnAirportPlacementIsPassedOnOnlyWhenItDidNotComeFromACopy)
{
  const int a = one_airport();
  Peer copy, instructor = Peer::any(), other = Peer::any();
  slot(2, "127.0.0.1", copy.port);       // a copy that shares this flight
  slot(3, "127.0.0.7", other.port);      // another one
  slot(9, "127.0.0.8", instructor.port);
  net.con_result = NET_CON_CONNECTED;
  open();
  copy.drain();
  other.drain();
  instructor.drain();

  // From the instructor (no copy slot): placed, and passed to both copies.
  Peer from_instructor("127.0.0.8");
  from_instructor.send_to(port, frame("AVSU", std::string("Apt Placement  KTST")));
  listen();
  EXPECT_EQ(msc.loc_apt_wrl, a);
  EXPECT_FLOAT_EQ(flt[0].lat, 47.25f);
  EXPECT_FLOAT_EQ(flt[0].lon, -122.75f);
  ASSERT_EQ(restarts.size(), 1u);
  EXPECT_EQ(restarts[0], std::make_pair(208, 201));
  for (const Peer* p : {&copy, &other}) {
    const auto got = p->drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].substr(6, 19), "Apt Placement  KTST");
  }
  EXPECT_TRUE(instructor.drain().empty()) << "not back to its sender";

  // From a copy: placed again, passed on to nobody, so two copies that
  // name each other never send it back and forth.
  flt[0].lat = flt[0].lon = 0;
  copy.send_to(port, frame("AVSU", std::string("Apt Placement  KTST")));
  listen();
  EXPECT_FLOAT_EQ(flt[0].lat, 47.25f);
  EXPECT_EQ(restarts.size(), 2u);
  EXPECT_TRUE(other.drain().empty());
  EXPECT_TRUE(copy.drain().empty());

  // No identifier, or one no airport has: nothing moves, not even to the
  // airport chosen last.
  flt[0].lat = flt[0].lon = 0;
  copy.send_to(port, frame("AVSU", std::string("Apt Placement  ")));
  copy.send_to(port, frame("AVSU", std::string("Apt Placement  ZZZZ")));
  listen();
  EXPECT_EQ(restarts.size(), 2u);
  EXPECT_FLOAT_EQ(flt[0].lat, 0);
  EXPECT_EQ(net.frames_dropped, 2);
  EXPECT_EQ(count_of(error_out(), "it names no airport this copy knows"), 1) << error_out();
}

TEST_F(Net, ASituationIsOnlyAPlainFileNameInTheSituationsFolder)
{
  Peer peer;
  open();
  snprintf(sit_path, KL_STR, "%s:", dir.c_str());
  for (const char* bad : {"..", ".", "../General.prf", "a:b", "a/b", "a\\b", ""}) {
    peer.send_to(port, frame("AVSU", std::string("Sit selection  ") + bad));
  }
  listen();
  EXPECT_EQ(net.frames_dropped, 7);
  EXPECT_EQ(count_of(error_out(), "its situation is not a plain file name"), 7) << error_out();
  // A plain name that names no file loads nothing and restarts nothing.
  peer.send_to(port, frame("AVSU", std::string("Sit selection  none here.sit")));
  listen();
  EXPECT_EQ(net.frames_dropped, 7);
  EXPECT_TRUE(restarts.empty());
}

TEST_F(Net, KeysMessagesAndClicksFromOutside)
{
  Peer peer;
  open();
  peer.send_to(port, frame("CHAR", std::string(1, 'p')));
  peer.send_to(port, frame("CHAR", std::string(1, (char)0xE9)));   // a byte past 127 comes signed
  listen();
  EXPECT_EQ(keys_typed, (std::vector<int>{'p', -23}));

  // A message is cut to 149 characters and kept terminated.
  peer.send_to(port, frame("MESS", std::string("tower, ready") + '\0'));
  listen();
  EXPECT_STREQ(net.str_mess_rcv, "tower, ready");
  peer.send_to(port, frame("MESS", std::string(300, 'm')));
  listen();
  EXPECT_EQ(strlen(net.str_mess_rcv), 149u);

  // A click: two 4-digit positions; short or non-numeric ones are dropped.
  mnw.mx = mnw.my = -1;
  peer.send_to(port, frame("MOUS", "01230456"));
  listen();
  EXPECT_FLOAT_EQ(mnw.mx, 123);
  EXPECT_FLOAT_EQ(mnw.my, 456);
  peer.send_to(port, frame("MOUS", "0123"));
  peer.send_to(port, frame("MOUS", "01x30456"));
  listen();
  EXPECT_FLOAT_EQ(mnw.mx, 123);
  EXPECT_EQ(net.frames_dropped, 2);
}

TEST_F(Net, ALagProbeAddressedHereSetsHalfTheRoundTrip)
{
  open();
  // From an address in no slot: the probe changes nothing a sender could abuse.
  Peer stranger("127.0.0.9");
  auto probe = [&](const char* to, float sent) {
    std::string p(20, '\0');
    memcpy(&p[0], to, strlen(to));
    put_le(p, 16, bits(sent));
    stranger.send_to(port, frame("NLAG", p));
    listen();
  };
  mnw.elapsed_time = 50;
  probe(net.str_ipad_us, 49.6f);
  EXPECT_NEAR(net.lag, 0.2f, 1e-4);
  probe("10.9.9.9", 49.0f);   // another copy's probe
  EXPECT_NEAR(net.lag, 0.2f, 1e-4);
  probe(net.str_ipad_us, 40.0f);   // held to at most 1 s
  EXPECT_FLOAT_EQ(net.lag, 1.0f);
  probe(net.str_ipad_us, 51.0f);   // a clock ahead gives no lag below 0
  EXPECT_FLOAT_EQ(net.lag, 0.0f);
  EXPECT_EQ(net.frames_dropped, 0);
}

TEST_F(Net, APlanLoadsTheAircraftBelowTheProgramFolderOnly)
{
  static std::vector<int> loaded;
  loaded.clear();
  KL_host.load_plane = [](int slot) { loaded.push_back(slot); };
  const std::string kept = app_path;
  snprintf(app_path, KL_STR, "%s", "/opt/av/");
  Peer peer;
  slot(1, "127.0.0.1", peer.port);
  open();
  auto plan = [&](const char* path) {
    std::string p(166, '\0');
    memcpy(&p[0], "127.0.0.1", 9);
    memcpy(&p[16], path, strlen(path));
    peer.send_to(port, frame("PLAN", p));
    listen();
  };
  plan("Aircraft:General Aviation:Trainer:Trainer.acf");
  ASSERT_EQ(loaded, std::vector<int>{1});
  EXPECT_STREQ(set.plane_name[1], "Trainer.acf");
  EXPECT_STREQ(set.plane_path[1], "/opt/av/Aircraft:General Aviation:Trainer:Trainer.acf");
  for (const char* bad : {"", "..:..:etc:passwd", "Aircraft:..:..:x.acf"}) plan(bad);
  EXPECT_EQ(loaded.size(), 1u);
  EXPECT_EQ(net.frames_dropped, 3);
  KL_host.load_plane = nullptr;
  snprintf(app_path, KL_STR, "%s", kept.c_str());
}

// ---------------------------------------------------------------------------
// Copies sharing one sky
// ---------------------------------------------------------------------------

// A snapshot goes to the aircraft slot its sender's slot here says: a copy
// in multiplayer slot c (1 to 5) or in slot 10 sends its own aircraft as
// index 0, which flies here as aircraft c (6 for slot 10), and its other
// aircraft stay its own; any other sender's index is the aircraft slot.
TEST_F(Net, ASnapshotGoesToTheAircraftOfItsSendersSlot)
{
  Peer sender, other;
  // The record: an aircraft 5 km east, 900 m up.
  flt[0].x = 5000, flt[0].y = 900, flt[0].z = -300;
  snap_struct rec;
  snap_save(&rec, 0);
  const std::string payload((const char*)&rec, sizeof rec);
  const struct {
    const char* what;
    int slot;        // the sender's slot here, -1 none
    int decoy;       // a slot at the sender's address and another port, -1 none
    int index;       // as sent
    int aircraft;    // the one that moves, -1 none
  } cases[] = {
      {"multiplayer 2, its own aircraft", 2, -1, 0, 2},
      {"multiplayer 2, this copy's aircraft as it sees it", 2, -1, 1, -1},
      {"multiplayer 2, its traffic", 2, -1, 5, -1},
      {"instructor with failures", 10, -1, 0, 6},
      {"the port tells two copies of one machine apart", 3, 1, 0, 3},
      {"a leader this copy follows", 6, -1, 0, 0},
      {"a leader's traffic", 6, -1, 4, 4},
      {"this machine, in no slot", -1, -1, 3, 3},
      {"another program at a multiplayer peer's address", -1, 2, 3, 3},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    memset(net.use_ip, 0, sizeof net.use_ip);
    for (int k = 0; k < ACFT_SLOTS; k++) flt[k].x = flt[k].y = flt[k].z = 0;
    if (c.decoy >= 0) slot(c.decoy, "127.0.0.1", other.port);
    if (c.slot >= 0) slot(c.slot, "127.0.0.1", sender.port);
    net_re_init_IPs();
    sender.send_to(port, frame("SNAP", payload, '0', c.index));
    listen();
    for (int k = 0; k < ACFT_SLOTS; k++) {
      if (k == c.aircraft) {
        EXPECT_NEAR(flt[k].x, 5000, 0.5) << "aircraft " << k;
        EXPECT_NEAR(flt[k].y, 900, 0.5) << "aircraft " << k;
      } else {
        EXPECT_EQ(flt[k].x, 0) << "aircraft " << k;
      }
    }
    if (c.aircraft > 0 && ((c.slot >= 1 && c.slot <= 5) || c.slot == 10)) {
      EXPECT_EQ(net_aircraft_from_peer(c.aircraft), 1) << "flown by the peer's snapshots from now on";
      net.use_ip[c.slot] = 0;
      EXPECT_EQ(net_aircraft_from_peer(c.aircraft), 0) << "until its slot is switched off";
    }
  }
  EXPECT_EQ(net.frames_dropped, 0);
}

// A status from a copy sharing the sky loads that copy's own aircraft into
// the slot it flies here, and nothing into this copy's own.
TEST_F(Net, AStatusFromACopySharingTheSkyLoadsOnlyItsOwnAircraftIntoItsSlot)
{
  static std::vector<int> loaded;
  loaded.clear();
  KL_host.load_plane = [](int s) { loaded.push_back(s); };
  const std::string kept = app_path;
  snprintf(app_path, KL_STR, "%s", "/opt/av/");
  snprintf(set.plane_name[0], KL_STR, "%s", "Trainer.acf");
  flt[0].m_fixed = 40;
  Peer peer;
  slot(4, "127.0.0.1", peer.port);
  open();
  std::string p(2464, '\0');
  memcpy(&p[0], "Aircraft:Light:Skylark.acf", 26);
  memcpy(&p[150], "Aircraft:Jets:Arrow.acf", 23);
  put_le(p, 1332, bits(95.0f));   // the sender's payload mass
  peer.send_to(port, frame("STAT", p));
  listen();
  EXPECT_EQ(loaded, std::vector<int>{4});
  EXPECT_STREQ(set.plane_name[4], "Skylark.acf");
  EXPECT_STREQ(set.plane_name[0], "Trainer.acf");
  EXPECT_FLOAT_EQ(flt[0].m_fixed, 40.0f) << "the peer flies its own masses";
  KL_host.load_plane = nullptr;
  snprintf(app_path, KL_STR, "%s", kept.c_str());
}

// ---------------------------------------------------------------------------
// Custom needles and texts
// ---------------------------------------------------------------------------

std::string needle_payload(int t, float x, float y, char platform)
{
  std::string p(24, '\0');
  auto put = platform == '1' ? put_be : put_le;
  put(p, 0, (uint32_t)t);
  put(p, 4, bits(x));
  put(p, 8, bits(y));
  put(p, 12, bits(0.25f));
  put(p, 16, bits(1.0f));
  return p;
}

int live_needles()
{
  int n = 0;
  for (const need_struct& e : need) n += (e.t > 0 && e.timeout > mnw.elapsed_time);
  return n;
}

TEST_F(Net, NeedlesLiveOneSecondAndMatchWithinHalfAUnit)
{
  Peer peer;
  slot(1, "127.0.0.1", peer.port);
  open();
  peer.send_to(port, frame("NEED", needle_payload(3, 100, 200, '1'), '1'));   // big-endian sender
  listen();
  EXPECT_EQ(need[0].t, 3);
  EXPECT_FLOAT_EQ(need[0].x, 100);
  EXPECT_FLOAT_EQ(need[0].y, 200);
  EXPECT_FLOAT_EQ(need[0].a, 0.25f);
  mnw.elapsed_time += 0.99f;
  EXPECT_EQ(live_needles(), 1);
  mnw.elapsed_time += 0.02f;
  EXPECT_EQ(live_needles(), 0);

  struct {
    int t;
    float x, y;
    int entry;
  } moves[] = {
      {3, 100.4f, 200, 0},    // same kind, 0.4 away: the same entry
      {3, 100.9f, 200, 1},    // 0.5 from the last: a new one
      {5, 100.9f, 200, 2},    // another kind at the same place: a new one
      {5, 100.9f, 199.7f, 2}, // 0.3 in y: the same
  };
  for (const auto& m : moves) {
    peer.send_to(port, frame("NEED", needle_payload(m.t, m.x, m.y, '0')));
    listen();
    EXPECT_EQ(need[m.entry].t, m.t);
    EXPECT_FLOAT_EQ(need[m.entry].x, m.x);
    EXPECT_FLOAT_EQ(need[m.entry].y, m.y);
  }
  EXPECT_EQ(live_needles(), 3);
}

TEST_F(Net, TextsShareAnEntryAtOnePlaceWhateverTheirFont)
{
  Peer peer;
  slot(1, "127.0.0.1", peer.port);
  open();
  for (int font : {110, 100}) {
    std::string p(168, '\0');
    put_le(p, 0, (uint32_t)font);
    put_le(p, 4, bits(40));
    put_le(p, 8, bits(60));
    memcpy(&p[12], font == 110 ? "GEAR" : "FLAPS", font == 110 ? 4 : 5);
    peer.send_to(port, frame("TEXT", p));
    listen();
  }
  EXPECT_EQ(text[0].font, 100);
  EXPECT_STREQ(text[0].text, "FLAPS");
  EXPECT_EQ(text[1].font, 0);
}

TEST_F(Net, AThousandMovingNeedlesASecondNeverEndTheProgram)
{
  Peer peer;
  slot(1, "127.0.0.1", peer.port);
  open();
  // 2 s at 50 frames a second, 20 new needles each frame.
  int sent = 0, most = 0;
  for (int frame_no = 0; frame_no < 100; frame_no++) {
    for (int k = 0; k < 20; k++, sent++)
      peer.send_to(port, frame("NEED", needle_payload(1 + sent % 7, (float)sent, 5, '0')));
    listen();
    most = std::max(most, live_needles());
    mnw.elapsed_time += 0.02f;
  }
  EXPECT_EQ(most, NET_NEEDLES);
  EXPECT_EQ(count_of(error_out(), "Too many custom needles"), 1);
  // Expired entries are taken again: the newest needle is in the table.
  mnw.elapsed_time += 2;
  peer.send_to(port, frame("NEED", needle_payload(2, 9999, 5, '0')));
  listen();
  bool found = false;
  for (const need_struct& e : need) found |= (e.t == 2 && e.x == 9999);
  EXPECT_TRUE(found);
}

}  // namespace
