// Data output and the motion platform in whole runs of the simulator (in
// this process, `--fixed-dt 0.02`), heard by a peer on 127.0.0.1 that
// decodes the frames from their byte layout: the rate holds over seconds of
// flight, 104 channels split into two frames a tick, and the motion frames
// carry the attitude and the last key.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_DATAOUT_table.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_flit.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "loopback_udp.h"
#include "scripted_sim_run.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

// A UDP socket on 127.0.0.1 that keeps what arrives with the frame it came in.
struct Peer : LoopbackSocket {
  struct got {
    int frame;
    std::string bytes;
  };
  std::vector<got> all;
  void drain(int frame)
  {
    each_waiting(0, [&](std::string b) { all.push_back({frame, std::move(b)}); });
  }
  std::vector<got> labelled(const char* label, int from, int to) const
  {
    std::vector<got> out;
    for (const got& g : all)
      if (g.frame >= from && g.frame < to && g.bytes.compare(0, 4, label) == 0) out.push_back(g);
    return out;
  }
};


// A frame: label, index byte, '0', the payload, '0', the 16-byte address.
struct frame_parts {
  bool ok;
  std::string payload;
};
frame_parts split(const std::string& b)
{
  if (b.size() < 23 || b[5] != '0' || b[b.size() - 17] != '0') return {false, ""};
  if (b.compare(b.size() - 16, 9, "127.0.0.1") != 0) return {false, ""};
  return {true, b.substr(6, b.size() - 23)};
}

// A port no other program holds now, for this copy's own socket: runs of
// the simulator in other tests would hold the default one.
int spare_port()
{
  Peer p;
  const int port = p.port;
  return port;
}

struct DataOutRun : ScriptedSimRun {
  DataOutRun() : ScriptedSimRun("av_dataout_") {}
  Peer peer;
  // Points a slot of the network settings at the peer.
  void aim(int slot)
  {
    net_close();
    net.own_port = spare_port();
    net.use_ip[slot] = 1;
    memset(net.str_ipad_them[slot], 0, 16);
    memcpy(net.str_ipad_them[slot], "127.0.0.1", 9);
    snprintf(net.str_port_them[slot], sizeof net.str_port_them[slot], "%d", peer.port);
    net_re_init_IPs();
  }
  void listen()
  {
    at_stage = [this](const char* stage) {
      if (!strcmp(stage, "present")) peer.drain(frame_no + 1);
    };
  }
};

TEST_F(DataOutRun, ChannelZeroGoesOutAtItsRateInItsLayout)
{
  at_frame[5] = [this] {
    for (int k = 0; k < DATA_CHANNELS; k++) set.Binet[k] = 0;
    set.Binet[0] = 1;
    set.net_dat_rate = 10;
    aim(12);
  };
  at_frame[310] = [] { set.net_dat_rate = 100; };
  listen();
  run(420, "");
  // Five seconds at 10 a second.
  const auto ten = peer.labelled("DATA", 50, 300);
  EXPECT_NEAR((double)ten.size(), 50, 2);
  for (const auto& g : ten) {
    ASSERT_EQ(g.bytes.size(), 59u);
    EXPECT_EQ(g.bytes.substr(0, 6), std::string("DATA\0" "0", 6));
    const frame_parts p = split(g.bytes);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.payload.size(), 36u);
    EXPECT_EQ(i32(p.payload, 0), 0) << "the record names its channel";
    EXPECT_GT(f32(p.payload, 4), 1.0f) << "frame rate";
    EXPECT_GT(f32(p.payload, 8), 0.0f) << "real-time ratio";
    for (int k = 2; k < 8; k++) EXPECT_EQ(f32(p.payload, 4 + 4 * k), 0.0f) << "item " << k;
  }
  // Asked for 100 a second, it sends once a frame at most: 50 at 0.02 s.
  const auto fast = peer.labelled("DATA", 320, 370);
  EXPECT_LE(fast.size(), 50u);
  EXPECT_GE(fast.size(), 45u);
}

TEST_F(DataOutRun, AllChannelsGoOutAsTwoFramesATickThatEveryRecordDecodes)
{
  // Every box of the settings ticked, and those beyond the 104 channels
  // too, as a damaged preference file might leave them.
  at_frame[5] = [this] {
    for (int k = 0; k < DATA_CHANNELS; k++) set.Binet[k] = 1;
    set.net_dat_rate = 5;
    aim(12);
  };
  listen();
  run(200, "");
  const auto frames = peer.labelled("DATA", 20, 200);
  ASSERT_GE(frames.size(), 10u);
  std::vector<int> records;
  std::vector<int> seen(DAT_CHANNELS, 0);
  for (const auto& g : frames) {
    const frame_parts p = split(g.bytes);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.payload.size() % 36, 0u);
    records.push_back((int)(p.payload.size() / 36));
    for (size_t r = 0; r < p.payload.size(); r += 36) {
      const int32_t ch = i32(p.payload, r);
      ASSERT_GE(ch, 0);
      ASSERT_LT(ch, DAT_CHANNELS);
      seen[ch]++;
      for (int k = 0; k < 8; k++) EXPECT_TRUE(std::isfinite(f32(p.payload, r + 4 + 4 * k)));
    }
  }
  // Each tick: a full frame of 77 records, then the other 27, in the same frame.
  size_t i = 0;
  while (i < frames.size() && records[i] != 77) i++;
  ASSERT_LT(i + 1, frames.size());
  for (; i + 1 < frames.size(); i += 2) {
    EXPECT_EQ(records[i], 77);
    EXPECT_EQ(records[i + 1], 27);
    EXPECT_EQ(frames[i].frame, frames[i + 1].frame);
  }
  for (int k = 0; k < DAT_CHANNELS; k++) EXPECT_GT(seen[k], 0) << "channel " << k;
  EXPECT_EQ(mnw.top_win, 0) << "no alert was raised";
}

TEST_F(DataOutRun, AChannelSentOnlyToTheNetworkCarriesEveryEngineFromItsFirstRecord)
{
  // The four-engine jet airliner; four channels go to the network and
  // nowhere else, so no caption of theirs is ever drawn or written.
  at_frame[1] = [this] {
    for (int k = 0; k < DATA_CHANNELS; k++) set.Binet[k] = set.Bdisk[k] = set.Bgraf[k] = set.Breal[k] = 0;
    for (int k : {2, 22, 25, 38}) set.Binet[k] = 1;
    set.net_dat_rate = 50;
    aim(12);
  };
  struct seen {
    int frame;
    float n1[8], z[8], v, prop[8];
  };
  std::vector<seen> truth;
  // The state each frame starts from, which its records carry: they are
  // made before the frame's aircraft move.
  at_stage = [this, &truth](const char* stage) {
    if (!strcmp(stage, "present")) peer.drain(frame_no + 1);
    if (strcmp(stage, "messages")) return;
    seen s{frame_no + 1, {}, {}, flt[0].v, {}};
    for (int k = 0; k < 8; k++) s.n1[k] = flt[0].ENGN_N1_[k], s.z[k] = flt[k].z, s.prop[k] = flt[0].ENGN_prop[k];
    truth.push_back(s);
  };
  run(60, "");
  ASSERT_EQ(pln[0].num_engines, 4);
  const auto frames = peer.labelled("DATA", 0, 61);
  ASSERT_GE(frames.size(), 40u);
  bool first = true;
  for (const auto& g : frames) {
    const frame_parts p = split(g.bytes);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.payload.size(), 4 * 36u);
    if (first) {
      EXPECT_LE(g.frame, 3) << "the first frame of the flight sends";
    }
    const seen& t = truth.at((size_t)g.frame - 1);
    ASSERT_EQ(t.frame, g.frame);
    SCOPED_TRACE(first ? "the first record" : "frame " + std::to_string(g.frame));
    first = false;
    for (size_t r = 0; r < p.payload.size(); r += 36) {
      auto item = [&](int i) { return f32(p.payload, r + 4 + 4 * (size_t)i); };
      switch (i32(p.payload, r)) {
        case 2:
          // Ground speed in knots, present whatever the engine count.
          EXPECT_NEAR(item(6), t.v * 1.943844f, 0.05f + 0.02f * std::fabs(t.v));
          break;
        case 22:
          for (int n = 0; n < 8; n++) EXPECT_NEAR(item(n), t.z[n], 1.0f + 1e-6f * std::fabs(t.z[n])) << "aircraft " << n;
          for (int n = 4; n < 8; n++) EXPECT_NE(item(n), 0.0f) << "aircraft " << n;
          break;
        case 25:
          for (int k = 0; k < 8; k++) EXPECT_EQ(item(k), 0.0f) << "a jet has no propeller, engine " << k;
          break;
        case 38:
          for (int k = 0; k < 4; k++) {
            EXPECT_GT(item(k), 1.0f) << "engine " << k;
            EXPECT_NEAR(item(k), t.n1[k], 0.5f) << "engine " << k;
          }
          for (int k = 4; k < 8; k++) EXPECT_EQ(item(k), 0.0f) << "no engine " << k;
          break;
        default: ADD_FAILURE() << "channel " << i32(p.payload, r);
      }
    }
  }
}

TEST_F(DataOutRun, TheMotionPlatformGetsAttitudeAndTheKeyOfItsFrame)
{
  at_frame[5] = [this] {
    set.net_dat_rate = 50;   // every frame
    mnw.quorvane = 0;
    aim(11);
  };
  at_frame[150] = [] { mnw.quorvane = 1; };
  listen();
  // "e" (the chase view) at frame 60.
  run(260, "60 keydown 69\n61 keyup 69\n");
  const auto moti = peer.labelled("MOTI", 20, 150);
  ASSERT_GE(moti.size(), 100u);
  int keyed = 0;
  for (const auto& g : moti) {
    ASSERT_EQ(g.bytes.size(), 51u);
    const frame_parts p = split(g.bytes);
    ASSERT_TRUE(p.ok);
    // Pitch, heading and roll of the aircraft standing on its runway.
    EXPECT_LT(std::fabs(f32(p.payload, 0)), 10.0f);
    EXPECT_GE(f32(p.payload, 4), 0.0f);
    EXPECT_LT(f32(p.payload, 4), 360.0f);
    const int key = (int)f32(p.payload, 24);
    EXPECT_TRUE(key == 0 || key == 'e') << key;
    keyed += key == 'e';
  }
  EXPECT_EQ(keyed, 1) << "only the frame of the key press carries it";
  const auto quor = peer.labelled("QUOR", 155, 260);
  ASSERT_GE(quor.size(), 5u);
  for (const auto& g : quor) {
    ASSERT_EQ(g.bytes.size(), 79u);
    const frame_parts p = split(g.bytes);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(f32(p.payload, 0), -990.0f) << "a fixed-wing aircraft";
  }
}


TEST_F(DataOutRun, TheTrainingDeviceBoxOnTheEquipmentScreenIsKeptAndSendsTheTrainingFrames)
{
  // First run: off at first; a click on its box on the equipment screen.
  mnw.quorvane = 0;
  int before = -1, after = -1;
  at_frame[5] = [&] {
    before = mnw.quorvane;
    MACIBM_startwind(8, "test");
  };
  at_frame[20] = [&] { after = mnw.quorvane; };
  // The screen (600 x 760) stands centred in the 1024 x 768 units; the box
  // is at (560, 685) on it.
  run(30, "10 move 772 693\n11 press 772 693\n12 release 772 693\n");
  EXPECT_EQ(before, 0) << "off at first";
  EXPECT_EQ(after, 1) << "the click switched it on";
  // Only the preference file can bring it back now.
  mnw.quorvane = 0;
  at_frame.clear();
  frame_no = 0;
  int read_back = -1;
  at_frame[5] = [&] {
    read_back = mnw.quorvane;
    set.net_dat_rate = 50;
    aim(11);
  };
  listen();
  run(80, "");
  EXPECT_EQ(read_back, 1) << "kept in the preference file";
  EXPECT_TRUE(peer.labelled("MOTI", 0, 81).empty());
  const auto quor = peer.labelled("QUOR", 10, 81);
  EXPECT_GE(quor.size(), 60u);
  for (const auto& g : quor) {
    const frame_parts p = split(g.bytes);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.payload.size(), 56u);
    EXPECT_EQ(g.bytes[4], '0') << "the training frame's index";
  }
  mnw.quorvane = 0;
}


TEST_F(DataOutRun, TheMapsLowerPlatformButtonSendsTheCrashNoticeOnlyForATrainingDevice)
{
  for (int training : {1, 0}) {
    SCOPED_TRACE(training ? "training device" : "no training device");
    frame_no = 0;
    at_frame.clear();
    peer.all.clear();
    at_frame[5] = [this, training] {
      mnw.quorvane = training;
      set.net_dat_rate = 1;
      aim(11);
    };
    at_frame[20] = [] { APPLICATION_handlemenu(402); };   // the map
    int map_open = 0;
    at_stage = [&](const char* stage) {
      if (!strcmp(stage, "net_listen") && frame_no + 1 == 30) {
        map_open = mnw.top_win == 1;
        // The button's middle, in the window's units.
        mnw.mx = mnw.win_dx / 2 - 3 * 14, mnw.my = 16, mnw.mouse_clicked = 1;
      }
      if (!strcmp(stage, "present")) peer.drain(frame_no + 1);
    };
    run(40, "");
    EXPECT_EQ(map_open, 1);
    int notices = 0;
    for (const auto& g : peer.labelled("QUOR", 0, 41)) {
      const frame_parts p = split(g.bytes);
      ASSERT_TRUE(p.ok);
      if (p.payload.size() != 12) continue;
      notices++;
      EXPECT_EQ(g.frame, 30);
      EXPECT_EQ(g.bytes[4], 0) << "index 0";
      EXPECT_EQ(i32(p.payload, 0), -990);
      EXPECT_EQ(i32(p.payload, 4), 0);
      EXPECT_EQ(i32(p.payload, 8), -999);
    }
    EXPECT_EQ(notices, training);
  }
  mnw.quorvane = 0;
}

}  // namespace
