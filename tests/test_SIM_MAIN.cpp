// The simulator program: a real run of the executable, the order of the
// start-up with its boot-splash lines, and the filling of the other
// aircraft slots from fixture folder trees, the fatal end of a search that
// finds no aircraft included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "FUNCT_local.h"
#include "INITGEN.h"
#include "INITPLN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "SIM_MAIN.h"
#include "glue.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

static const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

static fs::path scratch(const char* what)
{
  fs::path d = fs::temp_directory_path() /
               ("sim_main_" + std::to_string(getpid()) + "_" + what + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

static int count_of(const std::string& s, const std::string& what)
{
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
  return n;
}

// A program folder on the default data whose "Aircraft" folder is its own,
// holding only the default airliner: other tests add aircraft to the shared
// tree while they run.  Its world database is the small fixture one.
static void program_folder(const fs::path& data)
{
  make_data_folder(data);
  use_world_database(data, AV_TEST_FIXTURES "world_db");
  fs::remove(data / "Aircraft");
  const fs::path acf = data / kDefault;
  fs::create_directories(acf.parent_path());
  fs::create_symlink(fs::path(AV_DATA_DIR) / kDefault, acf);
}

// ---------------------------------------------------------------------------
// The executable
// ---------------------------------------------------------------------------

struct ProgramRun {
  int status = -1;
  std::string report, errors;
};

static ProgramRun run_aerovant(const fs::path& data, const fs::path& prefs, const std::string& args)
{
  fs::remove_all(prefs);
  fs::create_directories(prefs);
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                          prefs.string() + "' " + args + " >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ProgramRun r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.report = slurp(data / "Aerovant.out");
  r.errors = slurp(data / "Error.out");
  return r;
}

TEST(SimProgram, FliesSixHundredFramesAndQuitsTheSameWayTwice)
{
  const fs::path d = scratch("run");
  program_folder(d / "data");
  const ProgramRun a = run_aerovant(d / "data", d / "prefs", "--frames 600 --fixed-dt 0.02");
  ASSERT_EQ(a.status, 0) << a.errors;
  // The build-up report of the user's aircraft, then one force dump.
  const std::string head = std::string(100, '\xA5') + "\nSimulating " + (d / "data").string() +
                           "/" + kDefault + "\n";
  EXPECT_EQ(a.report.compare(0, head.size(), head), 0) << a.report.substr(0, 300);
  EXPECT_EQ(count_of(a.report, "GRAND TOTALS AT END OF FORCE AND MOMENT BUILD-UP"), 1);
  EXPECT_EQ(count_of(a.report, "FORCE TO ACCELERATION"), 1);
  EXPECT_EQ(count_of(a.report, "Simulating "), 1) << "only the user's aircraft reports";
  // The quit command wrote the general and pilot files.
  EXPECT_TRUE(fs::exists(d / "prefs" / "Avsuite 6 Aerovant.prf"));
  EXPECT_TRUE(fs::exists(d / "prefs" / "Avsuite 6 Pilot.prf"));

  const ProgramRun b = run_aerovant(d / "data", d / "prefs", "--frames 600 --fixed-dt 0.02");
  ASSERT_EQ(b.status, 0) << b.errors;
  EXPECT_TRUE(a.report == b.report) << "Aerovant.out differs between two runs";
  EXPECT_TRUE(a.errors == b.errors) << "Error.out differs between two runs";
  fs::remove_all(d);
}

// ---------------------------------------------------------------------------
// Start-up in the process: the splash lines in their order, then flight
// ---------------------------------------------------------------------------

static std::vector<std::string> splash;
static void collect(const char* stage)
{
  if (!strncmp(stage, "splash:", 7)) splash.push_back(stage + 7);
}

TEST(SimStartup, ShowsEverySplashLineInOrderAndFlies)
{
  const fs::path d = scratch("start");
  program_folder(d / "data");
  fs::create_directories(d / "prefs");
  const std::string data = (d / "data").string(), prefs = (d / "prefs").string();
  std::vector<std::string> args = {"aerovant", "--data", data, "--prefs", prefs,
                                   "--frames", "50", "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& s : args) argv.push_back(s.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
  KL_frame_trace = collect;
  ASSERT_EQ(sim_winmain(), 0);
  KL_frame_trace = nullptr;

  std::vector<std::string> expect = {"Will init gen.", "Will handle general prefs.",
                                     "Will handle pilot prefs.", "Will load your plane."};
  for (int i = 1; i < 8; i++) expect.push_back("Loading Airliner-400.acf as other air traffic.");
  for (const char* s : {"Will read nav data.", "Will set lat/lon.", "Will read logbook.",
                        "Will init joy.", "Will init hardware out.", "Will load region.",
                        "Will load textures.", "Will init flight 0.", "Will init flight 0."})
    expect.push_back(s);
  EXPECT_EQ(splash, expect);

  // The fixture database was read: two airports, each of whose one long
  // asphalt runway gained five taxiway records; two aids after the ships'
  // six slots; two fixes before the end line.
  EXPECT_EQ(apt_wrl_max, 1);
  EXPECT_STREQ(apt_id[1], "L67");
  EXPECT_STREQ(apt_name[1], " Rialto Muni");
  EXPECT_EQ(rwy_wrl_max, 11);
  EXPECT_EQ(nav_wrl_max, 7);
  EXPECT_STREQ(nav_id[7], "RL");
  EXPECT_EQ(fix_wrl_max, 1);

  // Every slot holds the default airliner, placed far away at start-up and
  // brought by the traffic's pilot into the sky within 12 nm of the user.
  for (int i = 1; i < 8; i++) {
    EXPECT_STREQ(set.plane_name[i], "Airliner-400.acf") << i;
    EXPECT_LE(fabsf(flt[i].x - flt[0].x), 12 * 1852.0f + 200) << i;
    EXPECT_LE(fabsf(flt[i].z - flt[0].z), 12 * 1852.0f + 200) << i;
    EXPECT_TRUE(std::isfinite(flt[i].lat) && std::isfinite(flt[i].lon)) << i;
  }
  // 50 frames were flown (the frame loop's own estimate of the frame time
  // sets how much simulated time that is) from the start on runway 06 of
  // the fixture's KSBD: at rest on the gear with the parking brake set and
  // the throttles closed, so it has not moved.
  EXPECT_GT(msc.totl_time, 0.9f);
  EXPECT_LT(msc.totl_time, 1.2f);
  EXPECT_FLOAT_EQ(mnw.net_time, msc.totl_time);
  EXPECT_STREQ(apt_id[msc.loc_apt_wrl], "KSBD");
  EXPECT_EQ(flt[0].parkbrake, 1);
  EXPECT_LT(flt[0].dist, 0.5f);
  EXPECT_LT(flt[0].v, 0.2f);
  EXPECT_EQ(flt[0].onground_any, 1);
  // Standing 10 m inside the threshold of the 10001 ft runway, facing
  // along it (60 degrees true and the grid's small correction).
  EXPECT_NEAR(flt[0].psi, 60, 0.5);
  const int r = msc.loc_rwy_wrl;
  EXPECT_NEAR(rwy_len[r], 10001 * 0.3048f, 0.5f);
  EXPECT_NEAR(rwy_lat[r], 34.0958f, 1e-4f);
  EXPECT_NEAR(rwy_lon[r], -117.2350f, 1e-4f);
  const float half = (rwy_len[r] - 20) / 2;
  float cx, cy, cz;
  xyz_with_latlonel(&cx, &cy, &cz, rwy_lat[r], rwy_lon[r], flt[0].h);
  EXPECT_NEAR(hypotf(flt[0].x - cx, flt[0].z - cz), half, 1.0f);
  // On the airport's surface (1159 ft) or the ground, whichever is higher.
  EXPECT_GE(flt[0].h + 0.5f, 1159 * 0.3048f);
  fs::remove_all(d);
}

// A plugin manager that flies slots 3 and up itself: the simulator asks it
// before every slot it fills and fills only 1 and 2.
static int asked_to_record, asked_per_frame;
static int three_slots(int max, int just_record)
{
  (just_record ? asked_to_record : asked_per_frame)++;
  return max < 3 ? max : 3;
}

TEST(SimStartup, APluginManagerKeepsSlotsForItself)
{
  const fs::path d = scratch("plugin");
  program_folder(d / "data");
  // The slot answers come from this test, not from the built manager.
  fs::remove(d / "data" / "Resources" / "plugins");
  fs::create_directories(d / "data" / "Resources" / "plugins");
  fs::create_directories(d / "prefs");
  const std::string data = (d / "data").string(), prefs = (d / "prefs").string();
  std::vector<std::string> args = {"aerovant", "--data", data, "--prefs", prefs,
                                   "--frames", "5", "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& s : args) argv.push_back(s.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
  splash.clear();
  KL_frame_trace = collect;
  avlmGetNumberPlanesToHandle = three_slots;
  ASSERT_EQ(sim_winmain(), 0);
  avlmGetNumberPlanesToHandle = nullptr;
  KL_frame_trace = nullptr;
  int loading = 0;
  for (const std::string& s : splash) loading += s.rfind("Loading ", 0) == 0;
  EXPECT_EQ(loading, 2);
  EXPECT_EQ(asked_to_record, 3) << "asked again before every slot";
  EXPECT_EQ(asked_per_frame, 5) << "asked once a flying frame";
  EXPECT_STREQ(set.plane_name[2], "Airliner-400.acf");
  EXPECT_STREQ(set.plane_name[3], "");
  fs::remove_all(d);
}

// ---------------------------------------------------------------------------
// Slot filling on fixture trees (in the process, without a window)
// ---------------------------------------------------------------------------

class SlotFill : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    dir = scratch("slots");
    fs::create_directories(dir / "Aircraft");
    fs::create_directory_symlink(fs::path(AV_DATA_DIR) / "Airfoils", dir / "Airfoils");
    KL_init_constants();
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&set, 0, sizeof set);
    snprintf(app_path, sizeof app_path, "%s/", dir.c_str());
    snprintf(afl_path, sizeof afl_path, "%s/Airfoils/", dir.c_str());
    snprintf(set.def_pln_path, KL_STR, "%s", "Aircraft:Heavy Metal:Airliner 400:Airliner-400.acf");
    snprintf(set.def_pln_file, KL_STR, "%s", "Airliner-400.acf");
    xer = fopen((dir / "Error.out").c_str(), "w");
    cyc = nullptr;
  }
  void TearDown() override
  {
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  // An aircraft file in the tree: the default airliner under another name.
  void plane(const std::string& rel)
  {
    fs::create_directories((dir / rel).parent_path());
    fs::copy_file(fs::path(AV_DATA_DIR) / kDefault, dir / rel);
  }
  // The path below the program folder, as the reader left it (its
  // separators converted).
  std::string path_of(int s)
  {
    std::string p = set.plane_path[s];
    return p.substr(strlen(app_path));
  }
};

TEST_F(SlotFill, FamilyFoldersFeedTheirSlotsAndTheLastFileStays)
{
  plane("Aircraft/General Aviation/Trainer/b-trainer.acf");
  plane("Aircraft/General Aviation/Trainer/a-trainer.acf");
  plane("Aircraft/Heavy Metal Jets/Jumbo/jumbo.acf");
  plane("Aircraft/Gliders/sailplane.acf");
  fs::create_directories(dir / "Aircraft/Empty Hangar");
  struct Case { int slot; const char* path; const char* name; };
  const Case cases[] = {
      {2, "Aircraft/General Aviation/Trainer/b-trainer.acf", "b-trainer.acf"},
      {4, "Aircraft/General Aviation/Trainer/b-trainer.acf", "b-trainer.acf"},
      {5, "Aircraft/Heavy Metal Jets/Jumbo/jumbo.acf", "jumbo.acf"},
      {7, "Aircraft/Heavy Metal Jets/Jumbo/jumbo.acf", "jumbo.acf"},
  };
  for (const Case& c : cases) {
    flt[c.slot].x = flt[c.slot].z = 0;
    sim_fill_slot(c.slot);
    EXPECT_EQ(path_of(c.slot), c.path) << c.slot;
    EXPECT_STREQ(set.plane_name[c.slot], c.name) << c.slot;
    EXPECT_TRUE(load_plane_ok(c.slot)) << c.slot;
    EXPECT_FLOAT_EQ(flt[c.slot].x, 9.9e9f);
    EXPECT_FLOAT_EQ(flt[c.slot].z, 9.9e9f);
  }
  // Slot 1 picks at random, through empty folders if it must, and ends on
  // one of the aircraft.
  sim_fill_slot(1);
  const std::string got = path_of(1);
  EXPECT_TRUE(got == "Aircraft/General Aviation/Trainer/b-trainer.acf" ||
              got == "Aircraft/Heavy Metal Jets/Jumbo/jumbo.acf" ||
              got == "Aircraft/Gliders/sailplane.acf")
      << got;
}

using SlotFillDeathTest = SlotFill;

TEST_F(SlotFillDeathTest, NoAircraftAnywhereIsFatal)
{
  fs::create_directories(dir / "Aircraft/Empty Hangar/Inner");
  fflush(xer);
  EXPECT_EXIT(sim_fill_slot(1), ::testing::ExitedWithCode(1),
              "I Could not find planes to put in the sky with you!");
  const std::string log = slurp(dir / "Error.out");
  EXPECT_NE(log.find("I Could not find planes to put in the sky with you!\n"
                     "I suspect that maybe you have moved Aerovant out of the 'Avsuite' folder?\n"
                     "Or maybe you have moved the 'Aircraft' folder out of the 'Avsuite' folder?\n"
                     "You may need to delete your copy of Aerovant and re-install since I cannot "
                     "seem to find the planes in their correct places."),
            std::string::npos)
      << log;
}

TEST_F(SlotFillDeathTest, ALinkBackUpEndsTheSearchInsteadOfLoopingForever)
{
  // The family folder of slot 3 leads back to the top, which holds only
  // folders: the search of the rules would descend without end.
  fs::create_directory_symlink(dir / "Aircraft", dir / "Aircraft/General Aviation");
  fs::create_directories(dir / "Aircraft/Hangar");
  fflush(xer);
  EXPECT_EXIT(sim_fill_slot(3), ::testing::ExitedWithCode(1),
              "I Could not find planes to put in the sky with you!");
}
