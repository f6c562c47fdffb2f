// The navigation database, flight plan and GPS as plugins see them: the
// default world read into the simulator's arrays, the simulator's rows
// registered into the built manager, and the navdb sample plugin asking
// through the manager, which reads the arrays at the addresses the private
// rows give.  References and plan indexes outside the counts are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AVDataRefs.h"
#include "INITGEN.h"
#include "INITNAV.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "avlm_loader.h"
#include "glue.h"
#include "plugins/navdb_request.h"
#include "test_support.h"

// Empty here, because these tests call the manager and read the simulator's arrays directly, with
// no running simulator to update or to pass keys and menus to.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace avlm_test;

namespace {

using Lines = std::vector<std::string>;

// The arrays and the registered rows last for the whole process, so a second pass would append the
// six fixes again. The flag is set before the work starts, so the load is tried once only.
void load_world_once()
{
  static bool done = false;
  if (done) return;
  done = true;
  KL_init_constants();
  use_default_data_paths();
  init_gen_values();
  mnw.planet = 0;
  read_aptnavfix_dat();
  // The default world ships no fixes: six of the test's own follow any.
  for (int k = 0; k < 6; k++) {
    // fix_wrl_max is the index of the last fix, not a count, so the increment gives the next free
    // slot. From -1 the six land at 0 to 5.
    const int i = ++fix_wrl_max;
    fix_lat[i] = 36.5f + 0.25f * k, fix_lon[i] = -121.0f - 0.5f * k;
    // The names are all different (FXAR, FXBQ, FXCR and so on to FXFQ), so that a search by a
    // whole name has one of these to find.
    snprintf(fix_name[i], sizeof fix_name[i], "FX%c%c", 'A' + k, k % 2 ? 'Q' : 'R');
    fix_inreg[i] = (char)(k % 2);
  }
  // The simulator registers its rows through this pointer, so it has to be set to the manager's
  // function first.
  avlmRegisterDataAccessor = AVLM_ENTRY(AVLMRegisterDataAccessor);
  RegisterDataAccessors();
}

// Each test gets its own folder and a freshly initialized manager with one plugin, while the world
// and the flight plan arrays carry over from test to test.
class Navdb : public ::testing::Test {
protected:
  Host host;
  fs::path dir;
  size_t seen = 0;

  void SetUp() override
  {
    ASSERT_NE(library(), nullptr) << dlerror();
    load_world_once();
    // These are last indexes: above 0 means at least two airports, 5 at least six fixes, and 0 at
    // least one navaid.
    ASSERT_GT(apt_wrl_max, 0);
    ASSERT_GE(fix_wrl_max, 5);
    ASSERT_GE(nav_wrl_max, 0);
    dir = scratch(std::string("navdb_") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Host::app = (dir / "app").string() + "/";
    Host::prefs = (dir / "prefs").string();
    install(dir, "navdb", "n.avp");
    AVLM_HOST_ENTRY(AVLMSetUnattended)(1);
    // Comes last, since the folders must be set and the plugin file installed before the manager
    // looks for plugins.
    ASSERT_EQ(AVLM_HOST_ENTRY(AVLMInitializePlugins)(Host::app.c_str(), &host.table), 1);
  }
  void TearDown() override
  {
    AVLM_HOST_ENTRY(AVLMShutdownPlugins)();
    fs::remove_all(dir);
  }
  // Sends the request by address to plugin 1, which answers by appending lines to its text file.
  // Only lines beyond those already seen are returned, so setup calls whose answer is ignored must
  // still go through here. The request is a local copy, valid only until the send returns.
  Lines ask(NavdbRequest r)
  {
    AVLM_ENTRY(AVLMSendMessageToPlugin)(1, 9500, (intptr_t)&r);
    const auto all = lines(dir / "prefs" / "n.avp.txt");
    Lines out(all.begin() + std::min(seen, all.size()), all.end());
    seen = all.size();
    return out;
  }
  // The line expected when the manager writes to none of the outputs: the -7, 9 and tilde fillings
  // all survive.
  static std::string untouched(int ref)
  {
    return "info " + std::to_string(ref) + " type -7 -7.000 -7.000 h -7.0 f -7 hd -7.0 id [" +
           std::string(AVLM_NAVAID_ID_CHARS - 1, '~') + "] name [~~~~] in 9";
  }
};

TEST_F(Navdb, TheWalkVisitsNavaidsThenFixesThenAirportsThenEnds)
{
  // Each count is the last index plus one. "order 1" stands for the sequence of kinds named in the
  // test.
  EXPECT_EQ(ask({.op = NAVDB_WALK}),
            Lines{"walk " + std::to_string(nav_wrl_max + 1) + " " +
                  std::to_string(fix_wrl_max + 1) + " " + std::to_string(apt_wrl_max + 1) +
                  " order 1"});
  // A reference is a base plus the array index: 0 for navaids, 1000000 for fixes, 2000000 for
  // airports.
  EXPECT_EQ(ask({.op = NAVDB_FIRST_LAST, .flags = AVLM_NAV_AIRPORT}),
            Lines{"range 2000000 " + std::to_string(2000000 + apt_wrl_max)});
  EXPECT_EQ(ask({.op = NAVDB_FIRST_LAST, .flags = AVLM_NAV_FIX}),
            Lines{"range 1000000 " + std::to_string(1000000 + fix_wrl_max)});
}

TEST_F(Navdb, InfoOfEachKindAndOfReferencesOutsideTheCounts)
{
  char want[512];
  const int k = apt_wrl_max / 2;
  // An airport has no frequency or heading to give, so those two outputs keep their -7.
  snprintf(want, sizeof want, "info %d type 1 %.3f %.3f h %.1f f -7 hd -7.0 id [%s] name [%s] in %d",
           2000000 + k, apt_twr_lat[k], apt_twr_lon[k], apt_h[k], apt_id[k], apt_name[k],
           apt_inreg[k]);
  EXPECT_EQ(ask({.op = NAVDB_INFO, .ref = 2000000 + k}), Lines{want});
  const int f = fix_wrl_max;
  // A fix has only a name, which is returned as both identifier and name; height, too, stays
  // unwritten.
  snprintf(want, sizeof want, "info %d type 512 %.3f %.3f h -7.0 f -7 hd -7.0 id [%s] name [%s] in %d",
           1000000 + f, fix_lat[f], fix_lon[f], fix_name[f], fix_name[f], fix_inreg[f]);
  EXPECT_EQ(ask({.op = NAVDB_INFO, .ref = 1000000 + f}), Lines{want});
  const int n = nav_wrl_max;
  snprintf(want, sizeof want, "info %d type %d %.3f %.3f h %.1f f %d hd %.1f id [%s] name [%s] in %d",
           n, nav_type[n] == 3 ? 4 : nav_type[n] == 2 ? 2 : -1, nav_lat[n], nav_lon[n], nav_h[n],
           nav_frq[n], nav_hdng[n], nav_id[n], nav_name[n], nav_inreg[n]);
  // The expected type is known here only for stored types 2 and 3 (reported as 2 and 4), so
  // another kind of last navaid is not compared.
  if (nav_type[n] == 2 || nav_type[n] == 3) {
    EXPECT_EQ(ask({.op = NAVDB_INFO, .ref = n}), Lines{want});
  }

  // Unlike other bad references, -1 is answered: type 0 and the not-found texts are written, the
  // numbers left alone.
  EXPECT_EQ(ask({.op = NAVDB_INFO, .ref = -1}),
            Lines{"info -1 type 0 -7.000 -7.000 h -7.0 f -7 hd -7.0 id [NTFND] name [NOT FOUND] in 9"});
  // The first reference past each count, one below -1, and 999999, which falls just under the
  // fixes' base and so counts as a navaid index far too high.
  for (int bad : {3000000, nav_wrl_max + 1, 1000000 + fix_wrl_max + 1, 2000000 + apt_wrl_max + 1,
                  -2, 999999}) {
    EXPECT_EQ(ask({.op = NAVDB_INFO, .ref = bad}), Lines{untouched(bad)}) << bad;
    EXPECT_EQ(AVLM_ENTRY(AVLMGetNextNavAid)(bad), -1) << bad;
  }
}

TEST_F(Navdb, FindByAPartOfTheIdentifierTheLastOrTheNearest)
{
  // A fragment that several airports share: the first letter of the first
  // airport's identifier.
  ASSERT_GT(strlen(apt_id[0]), 0u);
  const std::string frag(apt_id[0], 1);
  std::vector<int> hits;
  for (int k = 0; k <= apt_wrl_max; k++)
    if (strstr(apt_id[k], frag.c_str())) hits.push_back(k);
  // With a single match the last and the nearest would be the same airport, and the two searches
  // below could not be told apart.
  ASSERT_GE(hits.size(), 2u);
  // Without a position, the match with the highest index wins.
  EXPECT_EQ(ask({.op = NAVDB_FIND, .flags = AVLM_NAV_AIRPORT, .id = frag.c_str()}),
            Lines{"found " + std::to_string(2000000 + hits.back())});
  // At the first one's tower, a little east: the first one is the nearest.
  const int k = hits.front();
  EXPECT_EQ(ask({.op = NAVDB_FIND, .flags = AVLM_NAV_AIRPORT, .at = 1, .lat = apt_twr_lat[k],
                 .lon = apt_twr_lon[k] + 0.001f, .id = frag.c_str()}),
            Lines{"found " + std::to_string(2000000 + k)});
  // The whole identifier and name; a fragment nothing has.
  EXPECT_EQ(ask({.op = NAVDB_FIND, .flags = AVLM_NAV_AIRPORT, .name = apt_name[k], .id = apt_id[k]}),
            Lines{"found " + std::to_string(2000000 + k)});
  EXPECT_EQ(ask({.op = NAVDB_FIND, .flags = AVLM_NAV_AIRPORT | AVLM_NAV_FIX, .id = "#none#"}),
            Lines{"found -1"});
  // A fix by its name, among fixes only.
  EXPECT_EQ(ask({.op = NAVDB_FIND, .flags = AVLM_NAV_FIX, .at = 1, .lat = fix_lat[3],
                 .lon = fix_lon[3], .id = fix_name[3]}),
            Lines{"found " + std::to_string(1000003)});
}

TEST_F(Navdb, TheFlightPlanEntriesAndTheGps)
{
  // A position entry belongs to no database item: it reads back as type 2048 with reference -1,
  // and its identifier is the position as signed text.
  ask({.op = NAVDB_FMS_LATLON, .index = 3, .altitude = 5000, .lat = 37.5f, .lon = -122.25f});
  EXPECT_EQ(ask({.op = NAVDB_FMS_GET, .index = 3}),
            Lines{"fms 3 type 2048 id [+37.50 -122.25] ref -1 alt 5000 37.50 -122.25"});
  EXPECT_STREQ(nav.fms_idstr[3], "+37.50 -122.25");
  EXPECT_STREQ(nav.fms_altstr[3], "5000");

  // Entry 1 from fix 5 of the database.
  ask({.op = NAVDB_FMS_SET, .ref = 1000005, .index = 1, .altitude = 12000});
  char want[256];
  snprintf(want, sizeof want, "fms 1 type 512 id [%s] ref 1000005 alt 12000 %.2f %.2f",
           fix_name[5], fix_lat[5], fix_lon[5]);
  EXPECT_EQ(ask({.op = NAVDB_FMS_GET, .index = 1}), Lines{want});

  // Entries 1 and 3 are already set; filling 0 and 2 leaves no gap, so the count is 4.
  ask({.op = NAVDB_FMS_LATLON, .index = 0, .altitude = 100, .lat = 1, .lon = 2});
  ask({.op = NAVDB_FMS_LATLON, .index = 2, .altitude = 100, .lat = 1, .lon = 2});
  EXPECT_EQ(ask({.op = NAVDB_FMS_COUNT}), Lines{"count 4"});
  // Only entry 0 is cleared, yet the count drops from 4 to 0, as it does when counting ends at the
  // first empty entry.
  ask({.op = NAVDB_FMS_CLEAR, .index = 0});
  EXPECT_EQ(ask({.op = NAVDB_FMS_COUNT}), Lines{"count 0"});
  EXPECT_EQ(nav.fms_type[0], 0);

  // Index 100 (and -1) are refused: nothing written, nothing read.
  const char before[] = "untouched";
  // Entry 99 is the last valid one, so its marker would change if index 100 were clamped instead
  // of refused.
  snprintf(nav.fms_idstr[99], sizeof nav.fms_idstr[99], "%s", before);
  for (int bad : {100, -1}) {
    ask({.op = NAVDB_FMS_LATLON, .index = bad, .altitude = 1, .lat = 1, .lon = 1});
    ask({.op = NAVDB_FMS_CLEAR, .index = bad});
    ask({.op = NAVDB_FMS_SET, .ref = 1000005, .index = bad, .altitude = 1});
    EXPECT_EQ(ask({.op = NAVDB_FMS_GET, .index = bad}),
              Lines{"fms " + std::to_string(bad) + " type -7 id [~] ref -7 alt -7 -7.00 -7.00"});
  }
  EXPECT_STREQ(nav.fms_idstr[99], before);
  // An entry set from a reference outside the counts stays as it was.
  ask({.op = NAVDB_FMS_SET, .ref = 3000000, .index = 99, .altitude = 1});
  EXPECT_STREQ(nav.fms_idstr[99], before);

  AVLM_ENTRY(AVLMSetDisplayedFMSEntry)(7);
  // The destination index 100 is refused, so the getter must still agree with the simulator's own
  // earlier value.
  AVLM_ENTRY(AVLMSetDestinationFMSEntry)(100);
  EXPECT_EQ(nav.fms_disp_index, 7);
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDisplayedFMSEntry)(), 7);
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDestinationFMSEntry)(), nav.fms_next_index);
  EXPECT_NE(nav.fms_next_index, 100);

  // The GPS reference is built from the simulator's type and index: type 11 becomes 512 with
  // 1000000 + 12, type 1 stays 1 with 2000000 + 4.
  nav.gps_type = 11, nav.gps_use_index = 12;
  EXPECT_EQ(ask({.op = NAVDB_GPS}), Lines{"gps 512 1000012"});
  nav.gps_type = 1, nav.gps_use_index = 4;
  EXPECT_EQ(ask({.op = NAVDB_GPS}), Lines{"gps 1 2000004"});
}

} // namespace
