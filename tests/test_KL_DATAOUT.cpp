// Data output: the channel values as a peer on 127.0.0.1 decodes them, the
// takeover path, presence of engine items, "Data.out", the graph ring and
// the motion-platform frames.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "KL_DATAOUT.h"
#include "KL_HARDWARE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_nav.h"
#include "Kl_MNW.h"
#include "test_support.h"

// Each test fills the simulator's global state (flt, pln, set, net, nav, mnw), calls one output or
// input routine and then checks what came out. Outgoing values are read from net.net_data_snd,
// incoming records go through data_apply, and disk and graph output is read from Data.out and
// set.grf_data. The motion tests add a real UDP socket on the loopback address and decode the
// datagrams by byte offset. Since all that state is shared, the fixture zeroes most of it before
// every test and gives each process its own folder.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

// The test peer: its own socket and its own decoder of the wire layout.
struct Peer {
  int fd = -1, port = 0;
  Peer()
  {
    // The zeroed address leaves the port at 0, so the system picks a free one at bind, and
    // getsockname is what tells which it was.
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
  // The wait of ms applies to each datagram anew, so this returns after a silence of that length,
  // not after a fixed total time. It therefore costs at least one ms wait on a quiet socket.
  std::vector<std::string> drain(int ms = 100) const
  {
    std::vector<std::string> all;
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, ms) <= 0) return all;
      char b[4000];
      const ssize_t n = recv(fd, b, sizeof b, 0);
      if (n <= 0) return all;
      all.emplace_back(b, (size_t)n);
    }
  }
  // Frames with one label only: the heartbeats are not what a test reads.
  std::vector<std::string> frames(const char* label) const
  {
    std::vector<std::string> out;
    // The label must be exactly four characters, as it is compared with the first four bytes.
    // Reading empties the socket, so datagrams with another label are lost to later calls.
    for (auto& f : drain()) if (f.compare(0, 4, label) == 0) out.push_back(f);
    return out;
  }
};

// Copying the bytes avoids a misaligned read, as the offsets (6, 10 and so on) need not suit a
// float. The value is taken in this machine's byte order.
float f32(const std::string& s, size_t at) { float v; memcpy(&v, s.data() + at, 4); return v; }
int32_t i32(const std::string& s, size_t at) { int32_t v; memcpy(&v, s.data() + at, 4); return v; }

// Sends one record of the channel through the value path and decodes it.
std::vector<float> sent(int channel)
{
  // Mode 1 builds the network record and the last argument picks its row in net_data_snd. A record
  // is 36 bytes: a 4-byte channel number, then eight 4-byte floats. The string is built with an
  // explicit length because the bytes contain zeros.
  in_out_dat(1, channel, 0);
  const std::string r(net.net_data_snd[0], 36);
  EXPECT_EQ(i32(r, 0), channel);
  std::vector<float> v;
  for (int i = 0; i < 8; i++) v.push_back(f32(r, 4 + 4 * i));
  return v;
}

// The vector must hold eight values, since 32 bytes are copied from it whatever its size.
void receive(int channel, std::vector<float> v)
{
  char rec[36];
  const int32_t ch = channel;
  memcpy(rec, &ch, 4);
  memcpy(rec + 4, v.data(), 32);
  data_apply(rec);
}

constexpr float N = -999.0f;   // "leave alone" in a received record

class DataOut : public ::testing::Test {
protected:
  std::filesystem::path dir;
  FILE* saved = nullptr;
  void SetUp() override
  {
    dir = std::filesystem::temp_directory_path() / ("av_dataout_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    snprintf(app_path, sizeof app_path, "%s/", dir.c_str());
    // The log handle is swapped for a file in the test folder; TearDown closes that file and puts
    // the old handle back before the folder is removed.
    saved = xer;
    xer = fopen((dir / "Error.out").c_str(), "w");
    KL_init_constants();
    memset(&net, 0, sizeof net);
    memset(flt, 0, sizeof flt);
    memset(pln, 0, sizeof pln);
    memset(&set, 0, sizeof set);
    memset(&nav, 0, sizeof nav);
    memset(g_use_type, 0, sizeof g_use_type);
    mnw.track_net = 0;
    mnw.paused = 0;
    mnw.prd = 0.02f;
    // Every caption produced once, so each channel's own group gates it.
    for (int k = 0; k < 104; k++) out_label(0, k, 0);
  }
  void TearDown() override
  {
    fclose(xer);
    xer = saved;
    std::filesystem::remove_all(dir);
  }
};

// ---------------------------------------------------------------------------
// The channel table as outside programs see it
// ---------------------------------------------------------------------------

TEST_F(DataOut, ChannelItemsCarryTheirSourcesInTheUnitsOfTheCaption)
{
  flit_struct& f = flt[0];
  // The inputs are chosen for easy results: 170 / 340 gives Mach 0.5, 3000 / 300 gives lift over
  // drag 10, and the period 0.025 below gives 40 frames a second.
  f.av = 170.0f; f.v = 60.0f; f.v_ind = 101.0f;
  atm.a = 340.0f;
  f.g_nrml = 1.5f; f.g_axil = 0.25f; f.g_side = -0.125f;
  f.faxil_prop = 1000.0f; f.fnrml_prop = 10.0f;
  f.fnrml_aero = 3000.0f; f.faxil_aero = 300.0f;
  set.gear_handle = 1;
  f.parkbrake = 0.75f;
  mnw.prd = 0.025f; mnw.rtrat = 0.5f;
  struct Case { int ch; int item; float want; } cases[] = {
      {0, 0, 40.0f},                                  // frames a second from the period
      {0, 1, 0.5f},
      {2, 0, 170.0f * 1.943844f},                     // knots
      {2, 1, 101.0f},
      {2, 6, 60.0f * 1.943844f},
      {3, 0, 0.5f},                                   // Mach
      {3, 1, 1.5f}, {3, 2, -0.25f}, {3, 3, -0.125f},  // axial load negated
      {13, 0, 1.0f}, {13, 1, 0.75f}, {13, 4, 0.0f},   // int gear handle; empty item sent as 0
      {53, 1, -1000.0f * 0.225f},                 // axial thrust negated, pounds
      {53, 0, 10.0f * 0.225f},
      {56, 0, 10.0f},                                 // lift over drag
  };
  // The tolerance is relative with a small fixed part, so that cases expecting 0 still have some
  // room.
  for (const Case& c : cases) EXPECT_NEAR(sent(c.ch)[c.item], c.want, std::fabs(c.want) * 1e-4f + 1e-5f) << c.ch << " " << c.item;
}

TEST_F(DataOut, FactorsThatDivideGiveZeroForAZeroDivisor)
{
  flt[0].av = 100; atm.a = 0;
  flt[0].fnrml_aero = 50; flt[0].faxil_aero = 0;
  // With a period of 0 the frame rate would be 1 / 0, just as Mach and lift over drag lose their
  // divisors above.
  mnw.prd = 0;
  EXPECT_EQ(sent(3)[0], 0.0f);
  EXPECT_EQ(sent(56)[0], 0.0f);
  EXPECT_EQ(sent(0)[0], 0.0f);
}

TEST_F(DataOut, ValuesAreClampedAndChannelsOutsideTheTableMakeNoRecord)
{
  flt[0].av = 1e30f; atm.a = 1;
  EXPECT_FLOAT_EQ(sent(3)[0], 9.9e9f);
  flt[0].av = -1e30f;
  EXPECT_FLOAT_EQ(sent(3)[0], -9.9e9f);
  // The row is filled with a marker byte. The table holds channels 0 to 103, so 104 and -1 must
  // both leave it untouched; a record written there would start with its channel number instead.
  memset(net.net_data_snd, 0x55, sizeof net.net_data_snd[0]);
  in_out_dat(1, 104, 0);
  in_out_dat(1, -1, 0);
  EXPECT_EQ((unsigned char)net.net_data_snd[0][0], 0x55);
}

// ---------------------------------------------------------------------------
// Takeover
// ---------------------------------------------------------------------------

TEST_F(DataOut, ReceivedItemsWriteTheirSourcesAndRaiseTheTakeoverFlag)
{
  // Both brakes start away from zero, so that an item left alone (0.5 stays) can be told from one
  // written as 0 (0.3 becomes 0).
  flt[0].parkbrake = 0.5f; flt[0].l_brake_add = 0.3f;
  receive(13, {1.0f, N, 0.0f, N, N, N, N, N});
  EXPECT_EQ(set.gear_handle, 1);
  EXPECT_EQ(net.getting_gearbrake, 1);
  EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.5f);   // -999 leaves the item alone
  EXPECT_FLOAT_EQ(flt[0].l_brake_add, 0.0f); // 0 writes 0

  // The sign change of the axial load works in both directions: it is sent negated, and a received
  // 2 is stored as -2.
  receive(3, {N, N, 2.0f, N, N, N, N, N});
  EXPECT_FLOAT_EQ(flt[0].g_axil, -2.0f);

  // An item without "x" in the mask is written but takes nothing over.
  receive(12, {0.2f, N, N, N, N, N, N, N});
  EXPECT_FLOAT_EQ(flt[0].elv_trim, 0.2f);

  // A record of nothing but -999 takes nothing over, while a single 0 counts as data and raises
  // the flag.
  receive(8, {N, N, N, N, N, N, N, N});
  EXPECT_EQ(net.getting_rawjoy, 0);
  receive(8, {0.0f, N, N, N, N, N, N, N});
  EXPECT_EQ(net.getting_rawjoy, 1);
}

TEST_F(DataOut, ADmeSelectorBeyondItsTablesIndexesNothingOutsideThem)
{
  // The selector in item 0 takes effect before the items after it, which are stored for the
  // receiver it names. At 99 that is past the arrays, so the index is held to n - 1 while DMEsel
  // itself keeps 99.
  receive(86, {99.0f, 7.0f, 8.0f, 9.0f, 1.0f, N, N, N});
  EXPECT_EQ(nav.DMEsel, 99);
  constexpr int n = (int)(sizeof nav.dmedist / sizeof nav.dmedist[0]);
  // The selector stays as sent; its items land in the last receiver.
  EXPECT_FLOAT_EQ(nav.dmedist[n - 1], 7.0f);
  EXPECT_FLOAT_EQ(nav.dmesped[n - 1], 8.0f);
  EXPECT_EQ(nav.has_dme[n - 1], 1);
  // Sending limits the index in the same way, so the value comes back from the last receiver.
  EXPECT_FLOAT_EQ(sent(86)[1], 7.0f);
  // At the low end -5 is held to receiver 0; the -999 in item 0 keeps the selector negative during
  // the call.
  nav.DMEsel = -5;
  receive(86, {N, 3.0f, N, N, N, N, N, N});
  EXPECT_FLOAT_EQ(nav.dmedist[0], 3.0f);
}

TEST_F(DataOut, TheTraceNamesTheRecordAndTheChannel)
{
  mnw.track_net = 1;
  receive(13, {1.0f, N, N, N, N, N, N, N});
  // The log is still open for writing, so its buffer must be flushed before the file is read by
  // name.
  fflush(xer);
  const std::string log = slurp(dir / "Error.out");
  EXPECT_NE(log.find("We have received net UDP input, and will apply the data to index #13.\n"), std::string::npos);
  EXPECT_NE(log.find("We are now recieving UDP data into index #13.\n"), std::string::npos);
  EXPECT_NE(log.find("Data inputs with an 'x' can control the sim, others do not: xxxxxxxx.\n\n"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Presence
// ---------------------------------------------------------------------------

TEST_F(DataOut, EngineItemsBeyondTheEngineCountOrFailedReadAsAbsent)
{
  // Item k belongs to engine k, so with two engines items 2 to 7 are absent although their
  // throttles hold values.
  pln[0].num_engines = 2;
  for (int k = 0; k < 8; k++) flt[0].ENGN_thro[k] = 0.1f * (float)(k + 1);
  std::vector<float> v = sent(23);
  EXPECT_FLOAT_EQ(v[0], 0.1f);
  EXPECT_FLOAT_EQ(v[1], 0.2f);
  for (int k = 2; k < 8; k++) EXPECT_EQ(v[k], 0.0f) << k;
  EXPECT_EQ(usedat(23, 2), 0);
  // This entry fails the second engine only: item 1 turns absent and item 0 keeps its 0.1.
  flt[0].fail_stat[51] = FAIL_FAILED;
  EXPECT_EQ(usedat(23, 1), 0);
  EXPECT_EQ(sent(23)[1], 0.0f);
  EXPECT_FLOAT_EQ(sent(23)[0], 0.1f);
}

TEST_F(DataOut, TheGroupsAreRecordedWhenTheOutputIsSetUpBeforeAnyCaption)
{
  // A jet airliner of four engines; no caption of any channel produced.
  memset(g_use_type, 0, sizeof g_use_type);
  pln[0].num_engines = 4; pln[0].num_thrustpoints = 4; pln[0].ac_type = 0;
  for (int k = 0; k < 4; k++) pln[0].en_type[k] = 5;
  // Every aircraft gets its own nonzero height, 100.5 to 800.5, so an item dropped or taken from
  // the wrong aircraft shows.
  for (int n = 0; n < 8; n++) flt[n].z = 100.0f * (float)(n + 1) + 0.5f;
  flt[0].v = 51.4444f;   // 100 knots
  flt[0].ENGN_prop[0] = 20;
  // Unrecorded, every channel takes the engine rule: items past the fourth
  // engine and a jet's propeller speed read as they must not.
  EXPECT_EQ(sent(22)[5], 0.0f);
  // Item 6 lies past the fourth engine and so reads 0 under the engine rule, while item 0 of
  // channel 25 passes it and shows the propeller speed.
  EXPECT_EQ(sent(2)[6], 0.0f);
  EXPECT_NE(sent(25)[0], 0.0f);
  set_dataoutput_params();
  const std::vector<float> z = sent(22);
  for (int n = 0; n < 8; n++) EXPECT_FLOAT_EQ(z[n], 100.0f * (float)(n + 1) + 0.5f) << "aircraft " << n;
  EXPECT_NEAR(sent(2)[6], 100.0f, 0.01f) << "ground speed, knots";
  EXPECT_EQ(sent(25)[0], 0.0f) << "a jet has no propeller";
  // A caption records the same group again.
  g_use_type[25] = 0;
  out_label(1, 25, 0);
  EXPECT_EQ(usedat(25, 0), 0);
  pln[0].en_type[0] = 0;
  EXPECT_EQ(usedat(25, 0), 1);
}

// ---------------------------------------------------------------------------
// Disk and graph
// ---------------------------------------------------------------------------

TEST_F(DataOut, DataOutHoldsAHeaderThenOneLinePerTick)
{
  // The caption is cut into cells of five characters with one between them, and two cells make a
  // heading: "frame" and "/sec " become "frame,/sec_", then " real" and "ratio" become
  // "_real,ratio". The text after them gives no column here.
  snprintf(mnw.text[409], KL_STR, "%s", "frame rate|frame /sec   real ratio  x y ab    cd");
  set.Bdisk[0] = 1;
  // A leftover distance shows that setting up the output also resets it to 0.
  flt[0].dist = 55;
  set_dataoutput_params();
  EXPECT_EQ(set.disk_out, 1);
  EXPECT_EQ(flt[0].dist, 0.0f);
  mnw.prd = 1.0f; mnw.rtrat = -1234.5f;
  // Mode 2 appends the channel's values to the line, 13 characters wide each; the line break comes
  // only from data_file_line_end.
  in_out_dat(2, 0, 0);
  data_file_line_end();
  const std::string got = slurp(dir / "Data.out");
  EXPECT_EQ(got, "\n  frame,/sec_ |   _real,ratio | \n"
                 "            1 | "
                 "      -1234.5 | \n");
}

TEST_F(DataOut, TheGraphRingAdvancesOncePerTick)
{
  set.Bgraf[3] = set.Bgraf[16] = 1;
  set_dataoutput_params();
  EXPECT_EQ(set.grf_data[1][2][5], -999.0f);
  msc.init_time = 12.5f;
  flt[0].av = 34; atm.a = 340; flt[0].Q = 0.3f;
  // Mode 3 stores into grf_data[row][item][column]. Row 0 moves the ring to the next column and
  // row 1 then fills that same column, so the rows of a tick must start with 0.
  in_out_dat(3, 3, 0);
  in_out_dat(3, 16, 1);
  EXPECT_EQ(set.grf_time[1], 12.5f);
  EXPECT_FLOAT_EQ(set.grf_data[0][0][1], 0.1f);
  EXPECT_FLOAT_EQ(set.grf_data[1][0][1], 0.3f);
  EXPECT_EQ(set.grf_data[1][3][1], -999.0f);   // an empty item keeps its mark
  in_out_dat(3, 3, 0);
  EXPECT_EQ(set.grf_time[2], 12.5f);
}

// ---------------------------------------------------------------------------
// Motion platform
// ---------------------------------------------------------------------------

class Motion : public DataOut {
protected:
  Peer peer;
  void SetUp() override
  {
    // The base set-up comes first because it zeroes net, which would wipe the slot settings made
    // below.
    DataOut::SetUp();
    // A port of its own: tests running at the same time each have theirs.
    { Peer spare; net.own_port = spare.port; }
    net.use_ip[NET_SLOT_MOTION] = 1;
    snprintf(net.str_ipad_them[NET_SLOT_MOTION], 16, "%s", "127.0.0.1");
    snprintf(net.str_port_them[NET_SLOT_MOTION], 6, "%d", peer.port);
    // The address and port strings take effect here, so they must be set before. Whatever this
    // sends at once is then drained so that it cannot be counted as a test's frame.
    net_re_init_IPs();
    peer.drain(50);
  }
  void TearDown() override
  {
    net_close();
    DataOut::TearDown();
  }
};

TEST_F(Motion, TheOrdinaryFrameCarriesAttitudeAccelerationsAndTheKey)
{
  flit_struct& f = flt[0];
  f.the = 5; f.psi = 270; f.phi = -10;
  // The loads are sums of forces over mass: (100 + 50) / 1000 = 0.15 sideways and (2000 - 500) /
  // 1000 = 1.5 along the axis. No normal force is set, yet 0.1 / 1000 is expected for it.
  f.m_total = 1000;
  f.fside_aero = 100; f.fside_gear = 50;
  f.faxil_prop = 2000; f.faxil_aero = -500;
  mnw.key_pressed = 65;
  motion_platform();
  std::vector<std::string> got = peer.frames("MOTI");
  ASSERT_EQ(got.size(), 1u);
  const std::string& m = got[0];
  // 51 bytes are 6 of header, seven floats (28) and 17 of trailer; the training frame's 79 hold
  // fourteen floats (56) instead.
  ASSERT_EQ(m.size(), 51u);
  // The index is a binary 0 here but the character '0' in the training frame.
  EXPECT_EQ(m[4], 0);
  const float want[7] = {5, 270, -10, 0.15f, 0.1f / 1000, 1.5f, 65};
  for (int i = 0; i < 7; i++) EXPECT_FLOAT_EQ(f32(m, 6 + 4 * i), want[i]) << i;
}

TEST_F(Motion, TheTrainingDeviceFrameZeroesPitchRollAndNormalWhilePaused)
{
  mnw.quorvane = 1;
  flit_struct& f = flt[0];
  f.m_total = 0.5f;   // below 1 counts as 1
  // Both rates lie beyond the limit of 30, so 50 is sent as 30 and -40 as -30.
  f.Qdot = 50; f.Rdot = -40; f.Pdot = 3;
  f.fnrml_aero = 20; f.fside_prop = 2;
  f.v = 10; f.onground_any = 1;
  pln[0].ac_type = 0;
  mnw.paused = 1;
  motion_platform();
  std::vector<std::string> got = peer.frames("QUOR");
  ASSERT_EQ(got.size(), 1u);
  const std::string& q = got[0];
  ASSERT_EQ(q.size(), 79u);
  EXPECT_EQ(q[4], '0');
  EXPECT_EQ(f32(q, 6), -990.0f);
  EXPECT_FLOAT_EQ(f32(q, 6 + 4), 10 * 1.943844f);
  EXPECT_EQ(f32(q, 6 + 12), 0.0f);
  // Yaw and the side load still go out during a pause; only pitch, roll and the normal load are
  // zeroed.
  EXPECT_EQ(f32(q, 6 + 16), -30.0f);
  EXPECT_EQ(f32(q, 6 + 20), 0.0f);
  EXPECT_FLOAT_EQ(f32(q, 6 + 24), -2 * 3.28084f);
  EXPECT_EQ(f32(q, 6 + 28), 0.0f);
  EXPECT_EQ(f32(q, 6 + 36), 1.0f);
  mnw.paused = 0;
  // The aircraft type selects the first value, -990 for type 0 and -991 for type 1. With the pause
  // over, pitch returns at its limit and the normal load as 20 / 1 in feet.
  pln[0].ac_type = 1;
  motion_platform();
  got = peer.frames("QUOR");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(f32(got[0], 6), -991.0f);
  EXPECT_EQ(f32(got[0], 6 + 12), 30.0f);
  EXPECT_FLOAT_EQ(f32(got[0], 6 + 28), 20 * 3.28084f);
}

}  // namespace
