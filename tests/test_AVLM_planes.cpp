// The other aircraft for plugins, through the built manager and two copies
// of the planes sample plugin: one owner at a time and the queue, the
// counts the simulator is given, models loaded and handed back, the
// simulator's own driving switched off and on again through its rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AVDataRefs.h"
#include "KL_NET.h"
#include "avlm_loader.h"
#include "glue.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace avlm_test;

namespace {

using Lines = std::vector<std::string>;

struct Sim {
  static inline Lines calls;
};

class Planes : public ::testing::Test {
protected:
  Host host;
  fs::path dir;
  std::map<std::string, size_t> seen;

  void SetUp() override
  {
    ASSERT_NE(library(), nullptr) << dlerror();
    static bool registered = false;
    if (!registered) {
      registered = true;
      avlmRegisterDataAccessor = AVLM_ENTRY(AVLMRegisterDataAccessor);
      RegisterDataAccessors();
    }
    for (int& g : net.getting_loc) g = 0;
    Sim::calls.clear();
    dir = scratch(std::string("planes_") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Host::app = (dir / "app").string() + "/";
    Host::prefs = (dir / "prefs").string();
    host.table.AVLMCountPlanes_f = [] { return 8; };
    host.table.AVLMLoadPlane_f = [](int32_t slot, char* path, char* file) {
      Sim::calls.push_back("load " + std::to_string(slot) + " [" + path + "] [" + file + "]");
    };
    host.table.AVLMGetPlaneName_f = [](int32_t slot, char* path, char* file) {
      snprintf(path, AVLM_PATH_CHARS, "/sim/slot%d/p.acf", (int)slot);
      snprintf(file, AVLM_PATH_CHARS, "p.acf");
    };
    host.table.AVLMLoadAirport_f = [](char* id) { Sim::calls.push_back(std::string("airport ") + id); };
    host.table.AVLMDrawPlane_f = [](int32_t plane, float x, float, float, float, float, float h,
                                    int32_t full, AVLMPlaneDrawState_t* s) {
      Sim::calls.push_back("draw " + std::to_string(plane) + " " + std::to_string((int)x) + " " +
                           std::to_string((int)h) + " " + std::to_string(full) + " " +
                           std::to_string((int)(s->flapRatio * 10)));
    };
    host.table.AVLMReinitFlight_f = [](int32_t a, int32_t b) {
      Sim::calls.push_back("reinit " + std::to_string(a) + " " + std::to_string(b));
    };
    install(dir, "planes", "a.avp");
    install(dir, "planes", "b.avp");
    AVLM_HOST_ENTRY(AVLMSetUnattended)(1);
    ASSERT_EQ(AVLM_HOST_ENTRY(AVLMInitializePlugins)(Host::app.c_str(), &host.table), 1);
    ASSERT_EQ(AVLM_ENTRY(AVLMCountPlugins)(), 3);
  }
  void TearDown() override
  {
    AVLM_HOST_ENTRY(AVLMShutdownPlugins)();
    fs::remove_all(dir);
  }
  static void send(int id, int message, intptr_t param)
  {
    AVLM_ENTRY(AVLMSendMessageToPlugin)(id, message, param);
  }
  Lines fresh(const std::string& file)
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
  static int32_t handle(int count, int just_record)
  {
    return AVLM_HOST_ENTRY(AVLMGetNumberPlanesToHandle)(count, just_record);
  }
};

TEST_F(Planes, OneOwnerAtATimeTheQueueAnsweredAtRelease)
{
  handle(8, 1);
  send(1, 9601, 0);
  send(2, 9601, 1); // with a callback
  send(2, 9601, 0); // without
  send(1, 9601, 0); // the owner again
  EXPECT_EQ(fresh("a.avp"), (Lines{"acquire 1", "acquire 1"}));
  EXPECT_EQ(fresh("b.avp"), (Lines{"acquire 0", "acquire 0"}));
  send(2, 9602, 0); // not the owner: nothing
  send(1, 9606, 0);
  EXPECT_EQ(fresh("a.avp"), Lines{"count 8 8 1"});
  for (int slot : {1, 4, 7}) send(1, 9605, slot);
  EXPECT_EQ(net.getting_loc[4], 1);

  send(1, 9602, 0);
  EXPECT_EQ(fresh("b.avp"), Lines{"available me 2 refcon 5"});
  for (int slot = 1; slot < 8; slot++) EXPECT_EQ(net.getting_loc[slot], 0) << slot;
  send(1, 9606, 0);
  EXPECT_EQ(fresh("a.avp"), Lines{"count 8 8 -1"});
  // The waiting plugin acquires them itself; the queue was emptied.
  send(2, 9601, 0);
  send(2, 9602, 0);
  EXPECT_EQ(fresh("b.avp"), Lines{"acquire 1"});
}

TEST_F(Planes, TheActiveCountLimitsWhatTheSimulatorFlies)
{
  EXPECT_EQ(handle(8, 0), 8); // no owner
  send(1, 9601, 0);
  EXPECT_EQ(handle(8, 0), 8); // no count set
  send(1, 9603, 3);
  send(2, 9603, 1); // not the owner
  EXPECT_EQ(handle(8, 0), 3);
  EXPECT_EQ(handle(8, 1), 8); // only recording
  EXPECT_EQ(handle(2, 0), 2);
  send(1, 9606, 0);
  EXPECT_EQ(fresh("a.avp"), (Lines{"acquire 1", "count 8 8 1"}));
  // Disabling the owner releases them.
  AVLM_ENTRY(AVLMDisablePlugin)(1);
  EXPECT_EQ(handle(8, 0), 8);
  send(2, 9601, 0);
  EXPECT_EQ(fresh("b.avp"), Lines{"acquire 1"});
}

TEST_F(Planes, AModelLoadsAtOnceAndIsHandedBackLater)
{
  char name[AVLM_PATH_CHARS] = "~", path[AVLM_PATH_CHARS] = "~";
  auto update = AVLM_HOST_ENTRY(AVLMUpdatePlaneNameAndPath);
  update(2, name, path); // no owner: nothing
  EXPECT_STREQ(path, "~");
  send(1, 9601, 2);                   // with paths for slots 0 and 1
  send(1, 9604, 2);                   // the count is not known yet: stored only
  EXPECT_TRUE(calls().empty());
  handle(8, 1);
  send(1, 9604, 2);
  EXPECT_EQ(calls(), Lines{"load 2 [/planes/Model 2/m2.acf] [m2.acf]"});
  send(2, 9604, 3); // not the owner
  send(1, 9604, 9); // beyond the count: stored only
  EXPECT_TRUE(calls().empty());

  update(2, name, path);
  EXPECT_STREQ(path, "/planes/Model 2/m2.acf");
  EXPECT_STREQ(name, "m2.acf");
  update(1, name, path);
  EXPECT_STREQ(path, "/planes/Second/s.acf");
  EXPECT_STREQ(name, "s.acf");
  strcpy(name, "~"), strcpy(path, "~");
  for (int slot : {0, 3, 40, -1}) update(slot, name, path); // user's, empty, beyond
  EXPECT_STREQ(path, "~");
  EXPECT_STREQ(name, "~");

  send(1, 9607, 4);
  EXPECT_EQ(fresh("a.avp"), (Lines{"acquire 1", "model [p.acf] [/sim/slot4/p.acf]"}));
}

TEST_F(Planes, TheUserTheDrawingAndTheReinitialisation)
{
  send(2, 9610, 0);
  send(2, 9611, 0);
  send(2, 9608, 3); // draws only for the owner
  send(2, 9609, 0);
  EXPECT_EQ(calls(), (Lines{"load 0 [/planes/User/u.acf] [u.acf]", "airport KSFO"}));
  send(2, 9601, 0);
  send(2, 9608, 3);
  send(2, 9609, 0);
  EXPECT_EQ(calls(), (Lines{"draw 3 1 6 1 5", "reinit 208 201"}));
}

} // namespace
