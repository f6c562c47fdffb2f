// Hostile numbers in well-formed frames, sent over UDP on 127.0.0.1 to the
// simulator running in this process with a fixed frame time: for every frame
// kind that carries numbers, a frame of good values is taken, then NaN,
// both infinities and a value past the field's range in each field in turn
// are each dropped and counted, the frames go on at their fixed time, the
// flight's numbers stay finite, and the program quits with status 0.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "EVENT.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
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

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

void put_f(std::string& s, size_t at, float v) { memcpy(&s[at], &v, 4); }
void put_i(std::string& s, size_t at, int32_t v) { memcpy(&s[at], &v, 4); }

// A frame by the wire layout: label, index, '0', payload, '0', the 16-byte
// address text.
std::string frame(const char* label, const std::string& payload, int index = 0)
{
  std::string f(label, 4);
  f += (char)index;
  f += '0';
  f += payload;
  f += '0';
  std::string addr = "127.0.0.1";
  addr.resize(16, '\0');
  return f + addr;
}

// Frames of good values, one per kind, the base every case changes.
std::string stat_base()
{
  std::string p(2464, '\0');
  put_f(p, 1204, 43200);    // noon
  put_f(p, 1208, 180);
  put_f(p, 1236, 1000);     // wind layer heights
  put_f(p, 1240, 3000);
  put_f(p, 1244, 9000);
  put_f(p, 1260, 270);
  put_f(p, 1272, 5);
  put_f(p, 1308, 40000);
  put_f(p, 1320, 15);
  put_f(p, 1324, 29.92f);
  return p;
}
// The reference tile of the default start: 34 N, 118 W.
constexpr int32_t kTile = 2 * 1000000 + 34 * 10000 + 1 * 1000 + 118;
std::string snap_base()
{
  std::string p(188, '\0');
  put_f(p, 0, 10);
  put_i(p, 4, kTile);
  put_f(p, 68, 1000);       // x, y, z
  put_f(p, 72, 2000);
  put_f(p, 76, -1000);
  put_f(p, 80, 100);        // vx
  put_f(p, 96, 90);         // psi
  return p;
}
std::string data_base()
{
  std::string p(36, '\0');
  put_i(p, 0, 12);
  for (int k = 0; k < 8; k++) put_f(p, 4 + 4 * k, -999);
  return p;
}
std::string fix_base()
{
  std::string p(12, '\0');
  put_f(p, 4, 34);
  put_f(p, 8, -118);
  return p;
}
std::string need_base()
{
  std::string p(24, '\0');
  put_i(p, 0, 1);
  put_f(p, 4, 100);
  put_f(p, 8, 100);
  put_f(p, 16, 1);
  return p;
}
std::string text_base()
{
  std::string p(168, '\0');
  put_i(p, 0, 104);
  put_f(p, 4, 10);
  put_f(p, 8, 10);
  memcpy(&p[12], "hello", 5);
  return p;
}
std::string ata1_base()
{
  std::string p(84, '\0');
  memcpy(&p[0], "10.1.1.1", 8);
  return p;
}
std::string nlag_base()
{
  std::string p(20, '\0');
  memcpy(&p[0], "10.1.1.1", 8);
  put_f(p, 16, 5);
  return p;
}
// Map placement: longitude, latitude ((degrees + 500) x 10000), heading,
// altitude, speed.
std::string placement(const char* lon, const char* lat, const char* hdg)
{
  return std::string("Map Placement  ") + lon + lat + hdg + "005000" + "00150";
}

struct kind {
  const char* label;
  std::string (*base)();
  int index;   // the frame's index byte (the aircraft slot of a snapshot)
};
// A field of a kind: its offset and, for a float, whether NaN and the
// infinities apply; `past` a value beyond what the field can mean.
struct field {
  const char* name;
  kind k;
  int at;
  bool is_float;
  double past;
};

const kind STAT{"STAT", stat_base, 0}, SNAP{"SNAP", snap_base, 0}, DATA{"DATA", data_base, 0},
    FIX{"FIX_", fix_base, 0}, NEED{"NEED", need_base, 0}, TEXT{"TEXT", text_base, 0},
    ATA1{"ATA1", ata1_base, 0}, NLAG{"NLAG", nlag_base, 0};

const field kFields[] = {
    {"time of day", STAT, 1204, true, 1e30},       {"day of year", STAT, 1208, true, 1e9},
    {"cloud kind", STAT, 1212, false, 99},         {"cloud top", STAT, 1220, true, 1e30},
    {"cloud base", STAT, 1232, true, -1e30},       {"wind height", STAT, 1244, true, 1e30},
    {"turbulence", STAT, 1248, true, 1e9},         {"wind direction", STAT, 1260, true, 1e30},
    {"wind speed", STAT, 1276, true, 1e30},        {"shear direction", STAT, 1284, true, -1e30},
    {"shear speed", STAT, 1296, true, 1e30},       {"visibility", STAT, 1308, true, 1e30},
    {"rain", STAT, 1312, true, 1e30},              {"storm", STAT, 1316, true, 1e30},
    {"temperature", STAT, 1320, true, -1e30},      {"pressure", STAT, 1324, true, 1e30},
    {"payload mass", STAT, 1332, true, -1e30},     {"fuel", STAT, 1340, true, 1e30},
    {"jettison", STAT, 1348, true, -1e9},          {"failure state", STAT, 1352 + 4 * 7, false, 99},
    {"failure time", STAT, 1900 + 4 * 7, true, 1e30}, {"wave height", STAT, 2448, true, 1e30},
    {"wave length", STAT, 2452, true, 1e30},       {"wave speed", STAT, 2456, true, -1e30},
    {"wave direction", STAT, 2460, true, 1e30},
    {"network time", SNAP, 0, true, 1e30},         {"reference tile", SNAP, 4, false, 3 * 1000000},
    {"tile latitude", SNAP, 4, false, 2 * 1000000 + 99 * 10000},
    {"x", SNAP, 68, true, 1e30},                   {"height", SNAP, 72, true, -1e30},
    {"z", SNAP, 76, true, -1e30},                  {"vx", SNAP, 80, true, 1e30},
    {"vy", SNAP, 84, true, -1e30},                 {"vz", SNAP, 88, true, 1e30},
    {"pitch", SNAP, 92, true, 1e30},               {"heading", SNAP, 96, true, -1e30},
    {"roll", SNAP, 100, true, 1e30},               {"ship x", SNAP, 104, true, 1e30},
    {"throttle", SNAP, 124, true, 1e30},
    {"data channel", DATA, 0, false, 104},          {"data channel below", DATA, 0, false, -1},
    {"data value", DATA, 4, true, 1e30},           {"data value last", DATA, 32, true, -1e30},
    {"fix latitude", FIX, 4, true, 499.99},        {"fix longitude", FIX, 8, true, -499.99},
    {"needle x", NEED, 4, true, 1e30},             {"needle angle", NEED, 12, true, 1e30},
    {"needle scale", NEED, 16, true, 1e30},        {"text y", TEXT, 8, true, -1e30},
    {"attack x", ATA1, 36, true, 0},               {"lag time", NLAG, 16, true, 0},
};

using clock_type = std::chrono::steady_clock;

struct HostileFrames : ScriptedSimRun {
  HostileFrames() : ScriptedSimRun("av_hostile_") {}
  LoopbackSocket peer;
  int port = 0;
  void open_network()
  {
    net_close();
    {
      LoopbackSocket spare;   // a port no other program holds, let go for this copy
      port = spare.port;
    }
    net.own_port = port;
    net.use_ip[12] = 1;
    memset(net.str_ipad_them[12], 0, 16);
    memcpy(net.str_ipad_them[12], "127.0.0.1", 9);
    snprintf(net.str_port_them[12], sizeof net.str_port_them[12], "%d", peer.port);
    net_re_init_IPs();
  }
  void send(const std::string& f) const
  {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((uint16_t)port);
    sendto(peer.fd, f.data(), f.size(), 0, (sockaddr*)&a, sizeof a);
  }
};

// A frame the program never finishes is reported with what was last sent,
// rather than left to the test's time limit: the frame count `seen` must
// move within three minutes.
struct Watchdog {
  std::atomic<int> seen{0};
  std::atomic<bool> done{false};
  std::thread t;
  explicit Watchdog(std::function<std::string()> last_sent)
      : t([this, last_sent] {
          int last = -1;
          auto since = clock_type::now();
          while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (seen != last) last = seen, since = clock_type::now();
            else if (clock_type::now() - since > std::chrono::seconds(180)) {
              fprintf(stderr, "No frame for 180 s after \"%s\" was sent.\n", last_sent().c_str());
              std::_Exit(1);
            }
          }
        })
  {
  }
  void stop()
  {
    done = true;
    if (t.joinable()) t.join();
  }
  ~Watchdog() { stop(); }
};

struct one_case {
  std::string name, bytes;
  int dropped;   // 0 for the good frames, 1 for the hostile ones
};

std::vector<one_case> all_cases()
{
  std::vector<one_case> cs;
  const kind kinds[] = {STAT, SNAP, DATA, FIX, NEED, TEXT, ATA1, NLAG};
  for (const kind& k : kinds) cs.push_back({std::string(k.label) + " good", frame(k.label, k.base(), 1), 0});
  for (const field& f : kFields) {
    std::vector<std::pair<std::string, double>> bad;
    if (f.is_float) bad = {{"NaN", kNaN}, {"+inf", kInf}, {"-inf", -kInf}};
    if (f.past != 0) bad.push_back({"past range", f.past});
    for (auto& b : bad) {
      std::string p = f.k.base();
      if (f.is_float) put_f(p, (size_t)f.at, (float)b.second);
      else put_i(p, (size_t)f.at, (int32_t)b.second);
      cs.push_back({std::string(f.k.label) + " " + f.name + " " + b.first, frame(f.k.label, p, f.k.index), 1});
    }
  }
  // Placements outside the globe, and one inside it.
  cs.push_back({"placement good", frame("AVSU", placement("3820000", "5340000", "090")), 0});
  cs.push_back({"placement latitude 499.99", frame("AVSU", placement("3820000", "9999999", "090")), 1});
  cs.push_back({"placement longitude 499.99", frame("AVSU", placement("9999999", "5340000", "090")), 1});
  cs.push_back({"placement heading 999", frame("AVSU", placement("3820000", "5340000", "999")), 1});
  return cs;
}

bool flight_finite()
{
  const flit_struct& f = flt[0];
  const float v[] = {f.x, f.y, f.z, f.vx, f.vy, f.vz, f.the, f.psi, f.phi, f.m_fixed, f.m_fuel[0],
                     atm.wndspd[0], atm.wnddir[0], atm.vis_rep, atm.sea_press_HG, msc.zulu_time, flt[1].phi};
  for (float x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

TEST_F(HostileFrames, EveryBadNumberDropsItsFrameAndTheFramesGoOnAtTheirTime)
{
  const std::vector<one_case> cases = all_cases();
  constexpr int kFirst = 10, kStep = 3;
  const int frames = kFirst + kStep * (int)cases.size() + 10;
  std::atomic<int> current{-1};
  Watchdog dog([&] {
    const int c = current;
    return c >= 0 ? cases[(size_t)c].name : std::string();
  });
  std::vector<std::string> wrong;
  int dropped_before = 0, bad_sent = 0;
  double time_before = 0, step_time = 0;
  at_stage = [&](const char* stage) {
    if (strcmp(stage, "present")) return;
    dog.seen = frame_no;
    if (frame_no == kFirst - 5) open_network();
    if (frame_no == kFirst - kStep) time_before = mnw.elapsed_time;
    if (frame_no < kFirst || (frame_no - kFirst) % kStep) return;
    const int i = (frame_no - kFirst) / kStep;
    // The frames' own clock over kStep frames before any frame was sent.
    if (i == 0) step_time = mnw.elapsed_time - time_before;
    if (i > (int)cases.size()) return;
    // The case sent kStep frames ago: dropped and counted or taken, and the
    // frames kept their fixed time meanwhile.
    if (i > 0) {
      const one_case& c = cases[(size_t)i - 1];
      if (net.frames_dropped - dropped_before != c.dropped)
        wrong.push_back(c.name + ": dropped " + std::to_string(net.frames_dropped - dropped_before));
      if (!(step_time > 0) || std::fabs((mnw.elapsed_time - time_before) - step_time) > 1e-4)
        wrong.push_back(c.name + ": frame time " + std::to_string(mnw.elapsed_time - time_before));
      if (!flight_finite()) wrong.push_back(c.name + ": the flight's numbers are no longer finite");
    }
    if (i >= (int)cases.size()) return;
    dropped_before = net.frames_dropped;
    time_before = mnw.elapsed_time;
    current = i;
    bad_sent += cases[(size_t)i].dropped;
    send(cases[(size_t)i].bytes);
  };
  run(frames, "");
  dog.stop();
  EXPECT_TRUE(wrong.empty()) << [&] {
    std::string s;
    for (auto& w : wrong) s += w + "\n";
    return s;
  }();
  EXPECT_GE(bad_sent, 150);
  const std::string err = slurp(data / "Error.out");
  EXPECT_NE(err.find("Network: " + std::to_string(bad_sent) + " received UDP frames were dropped in all."),
            std::string::npos)
      << err.substr(0, 3000);
}

// A flood of frames of every kind, each its good frame with a few of its
// payload's bytes set at random (a fixed seed), twenty a frame for 400
// frames after the start's own frames: every frame of the program keeps the time of the ones before it,
// the flight's numbers stay finite and the program quits with 0.
TEST_F(HostileFrames, AFloodOfMutatedFramesKeepsEveryFrameAtItsTime)
{
  const kind kinds[] = {STAT, SNAP, DATA, FIX, NEED, TEXT, ATA1, NLAG};
  std::mt19937 rng(150);
  std::string last;
  Watchdog dog([&] { return last.substr(0, 4); });
  int sent = 0, late = 0, not_finite = 0;
  double before = 0, step = 0;
  at_stage = [&](const char* stage) {
    if (strcmp(stage, "present")) return;
    dog.seen = frame_no;
    if (frame_no == 5) open_network();
    if (frame_no == 19) before = mnw.elapsed_time;
    if (frame_no == 20) step = mnw.elapsed_time - before, before = mnw.elapsed_time;
    if (frame_no <= 20) return;
    if (std::fabs((mnw.elapsed_time - before) - step) > 1e-4) {
      late++;
      fprintf(stderr, "frame %d took %g s of the frame clock after \"%.4s\"\n", frame_no, mnw.elapsed_time - before,
              last.c_str());
    }
    if (!flight_finite()) not_finite++;
    before = mnw.elapsed_time;
    if (frame_no > 420) return;
    for (int k = 0; k < 20; k++) {
      const kind& kd = kinds[rng() % 8];
      std::string p = kd.base();
      const int changes = 1 + (int)(rng() % 4);
      // The numbers only: a changed path or address is another frame's
      // business (an aircraft to load, a peer to answer).
      const size_t lo = !strcmp(kd.label, "STAT") ? 1200 : (!strcmp(kd.label, "ATA1") || !strcmp(kd.label, "NLAG")) ? 16 : 0;
      const size_t hi = !strcmp(kd.label, "TEXT") ? 12 : p.size();
      for (int c = 0; c < changes; c++) {
        const size_t at = lo + (rng() % ((hi - lo) / 4)) * 4;
        // Whole numbers of the awkward kinds, or a random byte.
        const float pick[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, 3.4e38f, 499.99f, -1e-30f};
        if (rng() % 2) put_f(p, at, pick[rng() % 8]);
        else p[at + rng() % 4] = (char)(rng() % 256);
      }
      last = frame(kd.label, p, (int)(rng() % 2));
      send(last);
      sent++;
    }
  };
  run(430, "");
  dog.stop();
  EXPECT_EQ(sent, 8000);
  EXPECT_GT(step, 0);
  EXPECT_EQ(late, 0) << "frames that did not keep the fixed frame time";
  EXPECT_EQ(not_finite, 0) << "frames after which the flight's numbers were not finite";
  EXPECT_GT(net.frames_dropped, 1000);
}

}  // namespace
