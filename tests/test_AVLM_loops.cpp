// Plugins in time with the simulation, through the built manager and copies
// of the loops sample plugin: flight loops on the test's clock, loops that
// remove or add loops while they are called, camera control and how it
// ends, command keys and held buttons sent every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "avlm_loader.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace avlm_test;

namespace {

using Lines = std::vector<std::string>;

// The test's simulator: its clock, its camera and what reached its key and
// button slots.
struct Sim {
  static inline float clock;
  static inline Lines calls;
  static std::string list(const int32_t* l)
  {
    std::string s;
    for (; *l; l++) s += std::to_string(*l) + ",";
    return s;
  }
};

enum { LOOP_REGISTER = 9101, LOOP_REMOVE = 9102, LOOP_INTERVAL = 9103 };
enum { KEEP = 0, ANSWER_ZERO = 1, REMOVE_SELF = 2, REMOVE_OTHER = 3, ADD_OTHER = 4 };
intptr_t loop(int tag, float interval, int answer = KEEP, int other = 0)
{
  return tag | answer << 8 | other << 16 | (intptr_t)(int32_t)std::lround(interval * 100) << 32;
}
intptr_t interval(int tag, float value, int relative)
{
  return tag | relative << 8 | (intptr_t)(int32_t)std::lround(value * 100) << 32;
}

class Loops : public ::testing::Test {
protected:
  Host host;
  fs::path dir;
  std::map<std::string, size_t> seen;

  void SetUp() override
  {
    ASSERT_NE(library(), nullptr) << dlerror();
    dir = scratch(std::string("loops_") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Host::app = (dir / "app").string() + "/";
    Host::prefs = (dir / "prefs").string();
    Host::log.clear();
    Sim::clock = 0;
    Sim::calls.clear();
    host.table.AVLMGetElapsedTime_f = [] { return Sim::clock; };
    host.table.AVLMCommandButtonPress_f = [](int32_t* l, int32_t release, int32_t held) {
      Sim::calls.push_back("buttons " + Sim::list(l) + " " + std::to_string(release) + " " +
                           std::to_string(held));
    };
    host.table.AVLMCommandKeyStroke_f = [](int32_t c) {
      Sim::calls.push_back("command " + std::to_string(c));
    };
    host.table.AVLMSimulateKeyPress_f = [](int32_t type, int32_t k) {
      Sim::calls.push_back("key " + std::to_string(type) + " " + std::to_string(k));
    };
    host.table.AVLMSpeakString_f = [](char* t) { Sim::calls.push_back(std::string("say ") + t); };
    host.table.AVLMShiftScenery_f = [] { Sim::calls.push_back("scenery"); };
    AVLM_HOST_ENTRY(AVLMSetUnattended)(1);
    base = AVLM_ENTRY(AVLMGetCycleNumber)();
  }
  void TearDown() override
  {
    AVLM_HOST_ENTRY(AVLMShutdownPlugins)();
    fs::remove_all(dir);
  }
  void start(std::initializer_list<const char*> files)
  {
    for (const char* f : files) install(dir, "loops", f);
    ASSERT_EQ(AVLM_HOST_ENTRY(AVLMInitializePlugins)(Host::app.c_str(), &host.table), 1);
  }
  static void send(int id, int message, intptr_t param)
  {
    AVLM_ENTRY(AVLMSendMessageToPlugin)(id, message, param);
  }
  // The cycle counter and the previous dispatch's time last for the whole
  // process: expectations are taken relative to what earlier tests left.
  static inline float last_frame_clock; // 0 before the first dispatch of the run
  int base = 0;                         // the cycle counter at the start
  static int32_t frame()
  {
    last_frame_clock = Sim::clock;
    return AVLM_HOST_ENTRY(AVLMEventHook)(0, 0, 0, 0, 0);
  }
  std::string since_previous() const
  {
    char b[32];
    snprintf(b, sizeof b, "%.2f", Sim::clock - last_frame_clock);
    return b;
  }
  Lines fresh(const std::string& file = "a.avp")
  {
    const auto all = lines(dir / "prefs" / (file + ".txt"));
    size_t& from = seen[file];
    Lines out(all.begin() + std::min(from, all.size()), all.end());
    from = all.size();
    return out;
  }
  static Lines calls()
  {
    Lines c = Sim::calls;
    Sim::calls.clear();
    return c;
  }
};

// The clock 1.0, 1.1 .. 1.8 over nine dispatches, the loops registered at
// 1.0 before the first.
TEST_F(Loops, FramesSecondsAndAnswerZeroOverNineDispatches)
{
  start({"a.avp"});
  Sim::clock = 1.0f;
  send(1, LOOP_REGISTER, loop(1, -1));
  send(1, LOOP_REGISTER, loop(2, -3));
  send(1, LOOP_REGISTER, loop(3, 0.5f));
  send(1, LOOP_REGISTER, loop(4, -1, ANSWER_ZERO));
  send(1, LOOP_REGISTER, loop(5, 0));
  fresh();
  // The first dispatch of a run gives the clock itself as the time since
  // the previous dispatch.
  const std::string first = since_previous();
  if (base == 0) {
    EXPECT_EQ(first, "1.00");
  }
  std::vector<Lines> got;
  for (int k = 0; k < 9; k++) {
    Sim::clock = (float)(1.0 + 0.1 * k);
    EXPECT_EQ(frame(), 1);
    got.push_back(fresh());
    // Re-armed at 1.4 to every second dispatch counted from its last call
    // (dispatch 1), so it is due at once; it answers 0 again.
    if (k == 4) send(1, LOOP_INTERVAL, interval(4, -2, 1));
  }
  auto l = [&](int tag, const char* call, std::string loop, int cycle) {
    return "loop " + std::to_string(tag) + " " + call + " " + loop + " " +
           std::to_string(base + cycle) + " me 1";
  };
  const std::vector<Lines> expect = {
      {l(1, "0.00", first, 1), l(4, "0.00", first, 1)},
      {l(1, "0.10", "0.10", 2)},
      {l(1, "0.10", "0.10", 3), l(2, "0.20", "0.10", 3)},
      {l(1, "0.10", "0.10", 4)},
      {l(1, "0.10", "0.10", 5)},
      {l(1, "0.10", "0.10", 6), l(2, "0.30", "0.10", 6), l(3, "0.50", "0.10", 6),
       l(4, "0.10", "0.10", 6)},
      {l(1, "0.10", "0.10", 7)},
      {l(1, "0.10", "0.10", 8)},
      {l(1, "0.10", "0.10", 9), l(2, "0.30", "0.10", 9)}};
  ASSERT_EQ(got.size(), expect.size());
  for (size_t k = 0; k < got.size(); k++) EXPECT_EQ(got[k], expect[k]) << "dispatch " << k + 1;
  send(1, 9401, 0);
  EXPECT_EQ(fresh(), Lines{"cycle " + std::to_string(base + 9)});
}

TEST_F(Loops, SecondsIntervalsRunOnceTheClockHasAdvancedThatFar)
{
  start({"a.avp"});
  send(1, LOOP_REGISTER, loop(1, 0.5f));
  send(1, LOOP_REGISTER, loop(2, 1.0f));
  // Not relative to now: the last call time stays at registration.
  send(1, LOOP_REGISTER, loop(3, 0));
  send(1, LOOP_INTERVAL, interval(3, 0.75f, 0));
  fresh();
  auto l = [&](int tag, const char* call, int cycle) {
    return "loop " + std::to_string(tag) + " " + call + " 0.25 " + std::to_string(base + cycle) +
           " me 1";
  };
  const std::map<float, Lines> table = {
      {0.25f, {}},
      {0.5f, {l(1, "0.50", 2)}},
      {0.75f, {l(3, "0.75", 3)}},
      {1.0f, {l(1, "0.50", 4), l(2, "1.00", 4)}},
      {1.25f, {}},
      {1.5f, {l(1, "0.50", 6), l(3, "0.75", 6)}}};
  for (const auto& [t, expect] : table) {
    Sim::clock = t;
    frame();
    EXPECT_EQ(fresh(), expect) << "clock " << t;
  }
}

TEST_F(Loops, ALoopMayRemoveOrAddLoopsWhileTheyAreCalled)
{
  start({"a.avp"});
  send(1, LOOP_REGISTER, loop(1, -1, REMOVE_OTHER, 2));
  send(1, LOOP_REGISTER, loop(2, -1));
  send(1, LOOP_REGISTER, loop(3, -1, REMOVE_SELF));
  send(1, LOOP_REGISTER, loop(4, -1, ADD_OTHER, 5));
  send(1, LOOP_REGISTER, loop(6, -1, REMOVE_OTHER, 7));
  send(1, LOOP_REGISTER, loop(7, -1, REMOVE_OTHER, 6));
  fresh();
  auto tags = [&] {
    std::string s;
    for (const std::string& x : fresh()) s += x.substr(5, 1);
    return s;
  };
  // Loop 2 is removed by 1 before its turn, 3 removes itself, 4 adds a 5
  // that waits for the next dispatch, 6 removes 7.
  frame();
  EXPECT_EQ(tags(), "1346");
  frame();
  EXPECT_EQ(tags(), "1465");
  frame();
  EXPECT_EQ(tags(), "14655");
  // Removal finds loops whoever registered them; an unknown one is nothing.
  send(1, LOOP_REMOVE, 4);
  send(1, LOOP_REMOVE, 2);
  frame();
  EXPECT_EQ(tags(), "16555");
}

TEST_F(Loops, ADisabledOwnersLoopsWaitAndTheCycleKeepsCountingAcrossAReload)
{
  start({"a.avp"});
  Sim::clock = 1.0f;
  send(1, LOOP_REGISTER, loop(1, -1));
  fresh();
  auto l = [&](const char* call, const std::string& loop, int cycle) {
    return std::string("loop 1 ") + call + " " + loop + " " + std::to_string(base + cycle) +
           " me 1";
  };
  const std::string first = since_previous();
  frame();
  AVLM_ENTRY(AVLMDisablePlugin)(1);
  Sim::clock = 2.0f;
  frame();
  frame();
  EXPECT_EQ(fresh(), (Lines{l("0.00", first, 1), "disable 1"}));
  AVLM_ENTRY(AVLMEnablePlugin)(1);
  Sim::clock = 2.5f;
  frame();
  // Not updated while skipped: the time since its last call spans the gap.
  EXPECT_EQ(fresh(), Lines{l("1.50", "0.50", 4)});

  AVLM_ENTRY(AVLMReloadPlugins)();
  frame(); // dispatch 5, then the reload: the loop is gone
  fresh();
  frame();
  send(1, 9401, 0);
  EXPECT_EQ(fresh(), Lines{"cycle " + std::to_string(base + 6)});
}

TEST_F(Loops, CameraControlIsKeptRefusedOrEnded)
{
  start({"a.avp"});
  auto hook = AVLM_HOST_ENTRY(AVLMCameraHook);
  float v[7] = {5, 6, 7, 1, 30, 2, 1};
  EXPECT_EQ(hook(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1); // nobody controls it

  // Kept: the plugin's values come back and the hook answers 0.
  send(1, 9201, 2 | 1 << 8);
  fresh();
  EXPECT_EQ(hook(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 0);
  EXPECT_EQ(fresh(), Lines{"camera 5.0 30.0 0 7"});
  EXPECT_FLOAT_EQ(v[0], 15);
  EXPECT_FLOAT_EQ(v[4], 90);
  EXPECT_FLOAT_EQ(v[1], 6);
  // A view change does not end control until released.
  AVLM_HOST_ENTRY(AVLMEventHook)(1, 0, 0, 0, 0);
  send(1, 9203, 0);
  EXPECT_EQ(fresh(), Lines{"controlled 1 2"});

  // Refused: control ends, the values stay, no further calls.
  send(1, 9201, 2);
  fresh();
  EXPECT_EQ(hook(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1);
  EXPECT_FLOAT_EQ(v[0], 15);
  EXPECT_EQ(hook(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1);
  send(1, 9203, 0);
  EXPECT_EQ(fresh(), (Lines{"camera 15.0 90.0 0 7", "controlled 0 -1"}));

  // Until the view changes: the change tells the callback (null, 1, refcon).
  send(1, 9201, 1 | 1 << 8);
  AVLM_HOST_ENTRY(AVLMEventHook)(1, 0, 0, 0, 0);
  send(1, 9203, 0);
  EXPECT_EQ(fresh(), (Lines{"camera null 1 7", "controlled 0 -1"}));

  // Released by the plugin: nobody is told.
  send(1, 9201, 2 | 1 << 8);
  send(1, 9202, 0);
  EXPECT_EQ(hook(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1);
  EXPECT_TRUE(fresh().empty());

  // Disabling the controller tells it before its disabling.
  send(1, 9201, 2 | 1 << 8);
  AVLM_ENTRY(AVLMDisablePlugin)(1);
  EXPECT_EQ(fresh(), (Lines{"camera null 1 7", "disable 1"}));
  EXPECT_EQ(hook(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1);
}

TEST_F(Loops, HeldButtonsAreSentEveryFrameAlsoAfterAReload)
{
  start({"a.avp"});
  send(1, 9301, 5);
  EXPECT_EQ(calls(), (Lines{"buttons 5, 0 0", "buttons 5, 0 1"}));
  send(1, 9301, 7);
  send(1, 9301, 5);
  calls();
  frame();
  EXPECT_EQ(calls(), Lines{"buttons 5,7,5, 0 1"});
  send(1, 9302, 5);
  EXPECT_EQ(calls(), (Lines{"buttons 5, 1 0", "buttons 5, 1 1"}));
  frame();
  EXPECT_EQ(calls(), Lines{"buttons 7,5, 0 1"});

  AVLM_ENTRY(AVLMReloadPlugins)();
  frame();
  calls();
  frame();
  EXPECT_EQ(calls(), Lines{"buttons 7,5, 0 1"});
  send(1, 9302, 7);
  send(1, 9302, 5);
  calls();
  frame();
  EXPECT_TRUE(calls().empty());
}

TEST_F(Loops, CommandKeysSimulatedKeysAndSpeechGoToTheSimulator)
{
  start({"a.avp"});
  for (int c : {-1, 0, 93, 94}) send(1, 9303, c);
  send(1, 9304, 3 << 8 | 65);
  send(1, 9305, 0);
  AVLM_ENTRY(AVLMReloadScenery)();
  EXPECT_EQ(calls(), (Lines{"command 0", "command 93", "key 3 65", "say Gear down", "scenery"}));
}

// Registrations made by a plugin file's load-time code, before the manager
// gives it an id, belong to no plugin: they run every frame as id -1.
TEST_F(Loops, LoadTimeRegistrationsRunAsNoPlugin)
{
  install(dir, "leftovers", "loadtime.avp");
  start({"a.avp"});
  auto value = [](const char* name) {
    return AVLM_ENTRY(AVLMGetDatai)(AVLM_ENTRY(AVLMFindDataRef)(name));
  };
  ASSERT_EQ(value("leftovers/id"), 99) << "set at load";
  for (int f = 0; f < 3; f++) {
    frame();
    AVLM_HOST_ENTRY(AVLMDoDrawingHook)(16);
    AVLM_HOST_ENTRY(AVLMDoDrawingHook)(17);
  }
  EXPECT_EQ(value("leftovers/loop_runs"), 3);
  EXPECT_EQ(value("leftovers/draw_runs"), 3);
  EXPECT_EQ(value("leftovers/id"), -1);
  EXPECT_NE(Host::log.find("WARNING: dispatched plugin requested without pointing to a plugin.\n"),
            std::string::npos);
}

} // namespace
