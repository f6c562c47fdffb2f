// Two real copies of the simulator on 127.0.0.1, each on a port of its own:
// the leader's slot 1 names the follower, the follower's slot 6 names the
// leader.  Both open on the network screen and find each other there; the
// leader's close of the screen places the follower at the same airport, and
// from then on the follower flies the leader's snapshots.  This test steers
// the leader from a third loopback address, as an instructor program would:
// a click on the screen's close box, a placement in the air, a pause, quit.
// A single real copy is also sent a table of bad frames, each of which it
// must drop, count and name in "Error.out" while it keeps running.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "frame_count.h"
#include "loopback_udp.h"
#include "platform.h"
#include "program_prefs.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

const char* const kGeneral = "Avsuite 6 Aerovant.prf";

// A UDP port nothing holds now.
int free_port()
{
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, (sockaddr*)&a, sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, (sockaddr*)&a, &len);
  close(fd);
  return ntohs(a.sin_port);
}

bool wait_until(const std::function<bool()>& what, double seconds)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (what()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return what();
}

std::string colon(const fs::path& p)
{
  std::string s = p.string();
  for (char& c : s)
    if (c == '/') c = ':';
  return s;
}

// The instructor: a socket on 127.0.0.2, which is loopback (so trusted) but
// not the copies' own address, so what it sends the leader is passed on.
struct Instructor {
  int fd = -1;
  Instructor()
  {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.2", &a.sin_addr);
    bind(fd, (sockaddr*)&a, sizeof a);
  }
  ~Instructor() { close(fd); }
  // A command frame by the wire layout: "AVSU", index 0, platform '0', the
  // text, '0', the 16-byte address text.
  void command(int port, const std::string& text) const { frame(port, "AVSU", text); }
  void frame(int port, const char* label, const std::string& payload) const
  {
    std::string f(label, 4);
    f += '\0';
    f += '0';
    f += payload;
    f += '0';
    std::string addr = "127.0.0.1";
    addr.resize(16, '\0');
    f += addr;
    raw(port, f);
  }
  void raw(int port, const std::string& bytes) const { raw_from(fd, port, bytes); }
  static void raw_from(int from_fd, int port, const std::string& bytes)
  {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((uint16_t)port);
    sendto(from_fd, bytes.data(), bytes.size(), 0, (sockaddr*)&a, sizeof a);
  }
};

struct Copy {
  fs::path data, prefs;
  int port = 0;
  pid_t pid = -1;
  int status = -1;

  std::string errors() const { return slurp(data / "Error.out"); }
  std::string general() const { return colon(prefs / kGeneral); }

  // A short run writes the preference files; then this process sets the
  // copy's own port and one slot in the general file with the program's own
  // reader and writer.
  void prepare(int slot, int their_port)
  {
    make_data_folder(data);
    const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" + prefs.string() +
                            "' --frames 3 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
    ASSERT_EQ(system(cmd.c_str()), 0);
    use_program_folder(data);
    char path[KL_STR];
    snprintf(path, sizeof path, "%s", general().c_str());
    ASSERT_EQ(handle_prefs(0, 7, path), 1);
    live_from_custom();
    memset(net.use_ip, 0, sizeof net.use_ip);
    net.own_port = port;
    net.use_ip[slot] = 1;
    memset(net.str_ipad_them[slot], 0, 16);
    memcpy(net.str_ipad_them[slot], "127.0.0.1", 9);
    snprintf(net.str_port_them[slot], sizeof net.str_port_them[slot], "%d", their_port);
    ASSERT_EQ(handle_prefs(0, 8, path), 1);
    fs::remove(data / "Error.out");
  }

  void start()
  {
    pid = fork();
    if (pid == 0) {
      const int out = open((data / "said.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(out, 2);
      setenv("AV_TEST_FRAME_COUNT", (data / "frames.txt").c_str(), 1);
      // A cap on frames only in case the quit never comes.
      execl(AV_AEROVANT_EXE, AV_AEROVANT_EXE, "--data", data.c_str(), "--prefs", prefs.c_str(), "--frames",
            "200000", "--fixed-dt", "0.02", (char*)nullptr);
      _exit(127);
    }
  }
  // Waits until the copy has drawn `n` more frames (so it has read what was
  // sent to it before the call); false when it ended or hung.
  bool run_frames(long n)
  {
    return wait_for_frame(data / "frames.txt", frames_presented_in(data / "frames.txt") + n, 240) && !ended(0);
  }
  bool ended(double seconds)
  {
    return wait_until(
        [this] {
          if (pid < 0) return true;
          int st = 0;
          if (waitpid(pid, &st, WNOHANG) != pid) return false;
          status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
          pid = -1;
          return true;
        },
        seconds);
  }
  ~Copy()
  {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

// The user aircraft's latitude, longitude (deg) and height (m) a copy wrote
// into its general file at quit, read back by the program's reader.
struct where {
  float lat, lon, y;
};
where written_position(const Copy& c)
{
  use_program_folder(c.data);
  char path[KL_STR];
  snprintf(path, sizeof path, "%s", c.general().c_str());
  EXPECT_EQ(handle_prefs(0, 7, path), 1);
  return {set.cus_lat, set.cus_lon, set.cus_alt};
}

double metres_apart(const where& a, const where& b)
{
  const double north = (a.lat - b.lat) * 111320.0;
  const double east = (a.lon - b.lon) * 111320.0 * std::cos(a.lat * M_PI / 180);
  return std::sqrt(north * north + east * east + (double)(a.y - b.y) * (a.y - b.y));
}

int count_of(const std::string& s, const std::string& what)
{
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
  return n;
}

}  // namespace

TEST(TwoCopies, TheFollowerFliesTheLeadersSnapshots)
{
  const fs::path d = fs::temp_directory_path() / ("av_two_copies_" + std::to_string(getpid()));
  fs::remove_all(d);
  Copy leader, follower;
  leader.data = d / "leader", leader.prefs = d / "leader_prefs";
  follower.data = d / "follower", follower.prefs = d / "follower_prefs";
  leader.port = free_port();
  follower.port = free_port();
  ASSERT_NE(leader.port, follower.port);
  leader.prepare(1, follower.port);
  follower.prepare(6, leader.port);
  const where start = written_position(follower);

  follower.start();
  ASSERT_TRUE(wait_until([&] { return udp_port_taken(follower.port); }, 120)) << follower.errors();
  leader.start();
  ASSERT_TRUE(wait_until([&] { return udp_port_taken(leader.port); }, 120)) << leader.errors();

  // Both reach "I am receiving!" on the network screen.
  const std::string connected = "says \"I am receiving!\"; this copy is now connected.";
  ASSERT_TRUE(wait_until([&] { return leader.errors().find(connected) != std::string::npos; }, 120))
      << leader.errors();
  ASSERT_TRUE(wait_until([&] { return follower.errors().find(connected) != std::string::npos; }, 120))
      << follower.errors();

  Instructor instructor;
  // A click on the close box of the leader's network screen (880 x 755).
  instructor.frame(leader.port, "MOUS", "00150745");
  // The waits below count frames, not seconds: on a loaded machine a copy
  // may draw only a few frames a second, and the follower must have taken
  // the leader's snapshots after each step.
  ASSERT_TRUE(leader.run_frames(25) && follower.run_frames(25)) << leader.errors() << follower.errors();
  // In the air 0.02 degrees north of where the follower started, heading
  // north at 600 m and 20 m/s.  (The latitude and longitude a copy writes
  // at quit are those of the start of its last frame, so the leader's are
  // one frame's flight, 0.4 m, behind the position it last sent; north, the
  // float latitude's steps are 0.42 m.)
  char placement[64];
  snprintf(placement, sizeof placement, "Map Placement  %07d%07d000000600%05d",
           (int)std::lround((start.lon + 500) * 10000), (int)std::lround((start.lat + 0.02 + 500) * 10000), 20);
  instructor.command(leader.port, placement);
  ASSERT_TRUE(leader.run_frames(100) && follower.run_frames(50)) << leader.errors() << follower.errors();
  instructor.command(leader.port, "pause on       ");
  ASSERT_TRUE(leader.run_frames(50) && follower.run_frames(50)) << leader.errors() << follower.errors();
  // The leader passes the quit on to the copy in its slot.
  instructor.command(leader.port, "quit           ");
  ASSERT_TRUE(leader.ended(240)) << leader.errors();
  ASSERT_TRUE(follower.ended(240)) << follower.errors();
  EXPECT_EQ(leader.status, 0) << leader.errors();
  EXPECT_EQ(follower.status, 0) << follower.errors();

  const std::string lerr = leader.errors(), ferr = follower.errors();
  EXPECT_EQ(count_of(lerr, "Dropped a UDP frame"), 0) << lerr;
  EXPECT_EQ(count_of(ferr, "Dropped a UDP frame"), 0) << ferr;
  const where led = written_position(leader), followed = written_position(follower);
  printf("start %.7f %.7f %.2f m; leader at the end %.7f %.7f %.2f m; follower %.7f %.7f %.2f m: %.2f m apart\n",
         start.lat, start.lon, start.y, led.lat, led.lon, led.y, followed.lat, followed.lon, followed.y,
         metres_apart(led, followed));
  // The leader flew away from the start; the follower is where it is, but
  // for the leader's last flying frame (its written position lags the one
  // it sent by that frame: 0.4 m at 50 frames a second, 2.5 m at the 8 a
  // second a loaded machine may give it).
  EXPECT_GT(metres_apart(led, start), 1000.0);
  EXPECT_LT(metres_apart(followed, led), 2.5) << led.lat << " " << led.lon << " " << led.y << " / "
                                               << followed.lat << " " << followed.lon << " " << followed.y;
  if (!HasFailure()) fs::remove_all(d);
}

namespace {

// A whole frame by the wire layout with the platform byte given, with or
// without the 16-byte address text.
std::string wire(const char* label, const std::string& payload, char platform, bool trailer)
{
  std::string f(label, 4);
  f += '\0';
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

// A socket bound to `address`, a local address of this machine.
int socket_at(const char* address)
{
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, address, &a.sin_addr);
  bind(fd, (sockaddr*)&a, sizeof a);
  return fd;
}

}  // namespace

TEST(RunningCopy, BadFramesAreDroppedCountedAndNamedWhileItRuns)
{
  const fs::path d = fs::temp_directory_path() / ("av_bad_frames_" + std::to_string(getpid()));
  fs::remove_all(d);
  // Slot 1 names a port nothing answers on: the copy opens on the network
  // screen, which opens the channel, and stays there.
  Copy copy;
  copy.data = d / "data", copy.prefs = d / "prefs";
  copy.port = free_port();
  copy.prepare(1, free_port());
  char own[16];
  plat_own_ipv4(own);
  copy.start();
  ASSERT_TRUE(wait_until([&] { return udp_port_taken(copy.port); }, 120)) << copy.errors();

  std::string plan(166, '\0');
  memcpy(&plan[16], "Aircraft:..:..:etc:passwd", 25);
  std::string dsel(4, '\0');
  dsel[0] = (char)200;   // channel 200, little-endian
  const std::string data_bad = wire("DATA", std::string(30, '\0'), '2', false);
  ASSERT_EQ(data_bad.size(), 37u);
  struct bad_case {
    const char* name;
    std::string bytes;
    bool from_outside;   // from this machine's own address, which is in no slot
    const char* logged;  // what the line it adds says; null: its sender was named before
  } cases[] = {
      {"short status", wire("STAT", std::string(2463, 'x'), '0', true), false, "does not fit its label"},
      {"platform byte 2", data_bad, false, "0/1 check[5   ]=2"},
      {"failure from outside", wire("FAIL", std::string(1, (char)7), '0', true), true, "no switched-on slot"},
      {"channel 200", wire("DSEL", dsel, '0', false), false, "out of range"},
      {"whole buffer", std::string(2800, 'Q'), false, "whole receive buffer"},
      {"status from outside", wire("STAT", std::string(2464, '\0'), '0', true), true, nullptr},
      {"plan leaving the folder", wire("PLAN", plan, '0', true), false, "out of the program folder"},
  };
  Instructor loopback;
  int lines = count_of(copy.errors(), "Dropped a UDP frame") + count_of(copy.errors(), "Warning! Bad UDP data!");
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.from_outside && !strcmp(own, "127.0.0.1")) continue;   // no other address to send from
    const std::string before = copy.errors();
    if (c.from_outside) {
      const int fd = socket_at(own);
      Instructor::raw_from(fd, copy.port, c.bytes);
      close(fd);
    } else {
      loopback.raw(copy.port, c.bytes);
    }
    if (c.logged) {
      ASSERT_TRUE(wait_until([&] { return copy.errors().find(c.logged, before.size()) != std::string::npos; }, 120))
          << copy.errors();
      lines++;
    } else {
      ASSERT_TRUE(copy.run_frames(10)) << copy.errors();   // read and handled, or not at all
    }
    const std::string now = copy.errors();
    EXPECT_EQ(count_of(now, "Dropped a UDP frame") + count_of(now, "Warning! Bad UDP data!"), lines)
        << now.substr(before.size());
    ASSERT_FALSE(copy.ended(0.2)) << "the copy ended on it: " << copy.errors();
  }
  const std::string log = copy.errors();
  EXPECT_NE(log.find("Warning! Bad UDP data!"), std::string::npos);
  EXPECT_NE(log.find("This length is 30 "), std::string::npos);
  EXPECT_NE(log.find("label    [0->3]=DATA"), std::string::npos);
  if (strcmp(own, "127.0.0.1")) {
    EXPECT_EQ(count_of(log, std::string("from ") + own), 1) << log;
  }
  // Still answering: a quit from loopback ends it cleanly.
  loopback.command(copy.port, "quit           ");
  ASSERT_TRUE(copy.ended(240)) << copy.errors();
  EXPECT_EQ(copy.status, 0) << copy.errors();
  if (!HasFailure()) fs::remove_all(d);
}

namespace {

// A copy on the default data with slot 1 naming a port nothing answers on:
// it opens on the network screen with the channel open.
void start_listening_copy(Copy& copy, const fs::path& d)
{
  copy.data = d / "data", copy.prefs = d / "prefs";
  copy.port = free_port();
  copy.prepare(1, free_port());
  copy.start();
  ASSERT_TRUE(wait_until([&] { return udp_port_taken(copy.port); }, 120)) << copy.errors();
}

// A record's bytes with a text of `n` characters at `at`, no terminator
// after it when it fills its field.
std::string record_with_text(size_t size, size_t at, size_t n, char c = 'a')
{
  std::string r(size, '\0');
  for (size_t k = 0; k < n; k++) r[at + k] = c;
  return r;
}

int dropped_total(const std::string& log)
{
  const std::string key = "Network: ";
  const size_t at = log.rfind(key);
  if (at == std::string::npos) return 0;
  return atoi(log.c_str() + at + key.size());
}

}  // namespace

TEST(RunningCopy, OverLongTextsOfEveryFrameKindAreDroppedAndCountedAndItQuits)
{
  const fs::path d = fs::temp_directory_path() / ("av_long_texts_" + std::to_string(getpid()));
  fs::remove_all(d);
  Copy copy;
  start_listening_copy(copy, d);
  if (HasFatalFailure()) return;
  std::string stat(2464, '\0');
  memset(&stat[150], 'p', 150);   // the second aircraft path fills its field
  std::string fire(36, '\0');
  memcpy(&fire[0], "127.0.0.1", 9);
  memset(&fire[16], '9', 16);     // the target's address fills its field
  const struct {
    const char* name;
    std::string bytes;
    const char* logged;
  } cases[] = {
      {"600-character situation", wire("AVSU", "Sit selection  " + std::string(600, 's'), '0', true),
       "its situation name is too long"},
      {"long menu command", wire("AVSU", "Menu selection 00101" + std::string(40, '7'), '0', true),
       "its command text is too long"},
      {"long airport", wire("AVSU", "Apt Placement  KSFOKLAXKJFK", '0', true), "its command text is too long"},
      {"long placement", wire("AVSU", "Map Placement  " + std::string(100, '1'), '0', true),
       "its command text is too long"},
      {"long pause", wire("AVSU", "pause on       " + std::string(300, ' '), '0', true),
       "its command text is too long"},
      {"status path", wire("STAT", stat, '0', true), "an aircraft path runs past the end of its field"},
      {"plan path", wire("PLAN", record_with_text(166, 16, 150), '0', true), "a text runs past the end of its field"},
      {"plan address", wire("PLAN", record_with_text(166, 0, 16, '1'), '0', true),
       "a text runs past the end of its field"},
      {"lag address", wire("NLAG", record_with_text(20, 0, 16, '1'), '0', true),
       "its address text runs past the end of its field"},
      {"ATA1 address", wire("ATA1", record_with_text(84, 0, 16, '1'), '0', true),
       "its address text runs past the end of its field"},
      {"fire address", wire("FIRE", fire, '0', true), "an address text runs past the end of its field"},
  };
  Instructor loopback;
  int lines = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = copy.errors();
    loopback.raw(copy.port, c.bytes);
    ASSERT_TRUE(wait_until([&] { return copy.errors().find(c.logged, before.size()) != std::string::npos; }, 120))
        << copy.errors().substr(before.size());
    lines++;
    EXPECT_EQ(count_of(copy.errors(), "Dropped a UDP frame"), lines) << copy.errors().substr(before.size());
    ASSERT_FALSE(copy.ended(0.1)) << "the copy ended on it: " << copy.errors();
  }
  // A message and a panel text longer than their fields are shown cut to
  // them, as the frames' layouts say.
  loopback.raw(copy.port, wire("MESS", std::string(600, 'm'), '0', true));
  std::string text(168, '\0');
  text[0] = 1;   // font 1
  memset(&text[12], 'x', 150);
  loopback.raw(copy.port, wire("TEXT", text, '0', true));
  ASSERT_TRUE(copy.run_frames(10)) << copy.errors();
  ASSERT_FALSE(copy.ended(0.1)) << copy.errors();
  loopback.command(copy.port, "quit           ");
  ASSERT_TRUE(copy.ended(240)) << copy.errors();
  EXPECT_EQ(copy.status, 0) << copy.errors();
  const std::string log = copy.errors();
  EXPECT_EQ(count_of(log, "Dropped a UDP frame"), (int)(sizeof cases / sizeof cases[0])) << log;
  EXPECT_EQ(dropped_total(log), (int)(sizeof cases / sizeof cases[0])) << log;
  EXPECT_EQ(count_of(log, "String too long!"), 0) << log;
  if (!HasFailure()) fs::remove_all(d);
}

namespace {

// The frames of the random run: a fixed xorshift sequence, so a failing
// run is the same run again.
struct Noise {
  uint32_t x = 88172645u;
  uint32_t next()
  {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    return x;
  }
  int below(int n) { return (int)(next() % (uint32_t)n); }
  std::string bytes(size_t n)
  {
    std::string s(n, '\0');
    for (char& c : s) c = (char)(next() & 255);
    return s;
  }
  std::string text(size_t n)
  {
    std::string s(n, ' ');
    for (char& c : s) c = (char)(' ' + below(95));
    return s;
  }
};

// One frame: random bytes of a random length, or a frame labelled with one
// of the kinds the program reads, its payload the kind's size, a size off
// by a little, or a size far out; its texts of lengths in and out of range.
std::string random_frame(Noise& r)
{
  static const struct {
    const char* label;
    int size;   // the record's size; 0: free length
  } kKinds[] = {{"STAT", 2464}, {"SNAP", 188}, {"PLAN", 166}, {"NEED", 24}, {"TEXT", 168}, {"FIX_", 12},
                {"ATA1", 84},   {"ATA3", 80},  {"FIRE", 36},  {"NLAG", 20}, {"MESS", 0},   {"FAIL", 0},
                {"RECO", 0},    {"DATA", 0},   {"DSEL", 0},   {"USEL", 0},  {"AVSU", 0},   {"STA1", 0},
                {"MMLO", 0},    {"MOUS", 0}};
  // Commands as their senders write them, and as no sender does; quit and
  // the commands that load files or change screens are left out, so the
  // run goes on flying.
  static const char* const kCommands[] = {"pause on       ", "pause off      ", "str_rep_fly    ", "str_rep_ff     ",
                                          "Sit selection  ", "Menu selection ", "Apt Placement  ", "Map Placement  ",
                                          "No response!   ", "I am receiving!", "Server denies! "};
  const int pick = r.below(10);
  if (pick == 0) return r.bytes((size_t)r.below(2900));   // noise, longer than a buffer too
  const auto& k = kKinds[r.below((int)(sizeof kKinds / sizeof kKinds[0]))];
  std::string payload;
  if (!strcmp(k.label, "AVSU")) {
    const char* c = kCommands[r.below((int)(sizeof kCommands / sizeof kCommands[0]))];
    payload = c;
    const bool loads = !strncmp(c, "Sit", 3) || !strncmp(c, "Menu", 4) || !strncmp(c, "Apt", 3) ||
                       !strncmp(c, "Map", 3);
    // A command that would load or place is always too long or malformed.
    payload += loads ? r.text((size_t)(60 + r.below(700))) : (r.below(2) ? "" : r.text((size_t)r.below(40)));
  } else if (k.size > 0) {
    const int off = r.below(3) == 0 ? r.below(9) - 4 : 0;
    payload = r.bytes((size_t)std::max(1, k.size + off));
    // Paths and addresses: filled to their ends, or with stray bytes.
    if (!strcmp(k.label, "STAT")) {
      for (size_t i = 0; i < 1200 && i < payload.size(); i++) payload[i] = (char)('a' + r.below(26));
      if (r.below(2)) std::fill(payload.begin(), payload.begin() + std::min<size_t>(1200, payload.size()), '\0');
    }
  } else {
    payload = r.below(4) == 0 ? r.bytes((size_t)r.below(2800)) : r.text((size_t)r.below(200));
  }
  std::string f(k.label, 4);
  f += (char)r.below(256);
  f += r.below(8) == 0 ? (char)('0' + r.below(4)) : r.below(2) ? '0' : '1';
  f += payload;
  f += '0';
  if (r.below(4)) {
    std::string addr = r.below(8) ? std::string("127.0.0.1") : r.text(16);
    addr.resize(16, '\0');
    f += addr;
  }
  return f;
}

}  // namespace

// Twenty seconds of random and labelled frames at a thousand a second from
// 127.0.0.1, a trusted sender, while the copy flies; it quits normally.
TEST(RunningCopy, TwentySecondsOfRandomFramesNeverEndTheFlight)
{
  const fs::path d = fs::temp_directory_path() / ("av_random_frames_" + std::to_string(getpid()));
  fs::remove_all(d);
  Copy copy;
  start_listening_copy(copy, d);
  if (HasFatalFailure()) return;
  const where start = written_position(copy);
  Instructor loopback;
  // Off the network screen and into the air: 600 m above the start, 60 m/s.
  loopback.frame(copy.port, "MOUS", "00150745");
  ASSERT_TRUE(copy.run_frames(50)) << copy.errors();
  char placement[64];
  snprintf(placement, sizeof placement, "Map Placement  %07d%07d000000600%05d",
           (int)std::lround((start.lon + 500) * 10000), (int)std::lround((start.lat + 500) * 10000), 60);
  loopback.command(copy.port, placement);
  ASSERT_TRUE(copy.run_frames(50)) << copy.errors();
  const int sender = socket(AF_INET, SOCK_DGRAM, 0);
  Noise r;
  const auto began = std::chrono::steady_clock::now();
  constexpr int kSeconds = 20, kPerSecond = 1000;
  int sent = 0;
  for (;;) {
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (t >= kSeconds) break;
    while (sent < (int)(t * kPerSecond)) {
      Instructor::raw_from(sender, copy.port, random_frame(r));
      sent++;
    }
    if (sent % 1000 == 0) {
      ASSERT_FALSE(copy.ended(0)) << "after " << sent << " frames: " << copy.errors();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  close(sender);
  ASSERT_FALSE(copy.ended(0.5)) << "after all " << sent << " frames: " << copy.errors();
  // A slow copy may still be reading the flood, whose datagrams a full
  // receive buffer drops, the quit among them: it is sent again every
  // second until the copy ends.
  ASSERT_TRUE(wait_until([&] {
    loopback.command(copy.port, "quit           ");
    return copy.ended(1);
  }, 240)) << copy.errors();
  EXPECT_EQ(copy.status, 0) << copy.errors();
  const std::string log = copy.errors();
  RecordProperty("frames_sent", sent);
  RecordProperty("frames_dropped", dropped_total(log));
  printf("%d frames sent; the copy dropped %d\n", sent, dropped_total(log));
  EXPECT_GT(dropped_total(log), 0);
  if (!HasFailure()) fs::remove_all(d);
}
