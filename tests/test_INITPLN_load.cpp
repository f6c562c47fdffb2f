// The aircraft build-up end to end: an aircraft file the editor wrote, the
// fall-back to the default aircraft (with its alert for slots other than the
// user's), the fatal end without the default, an empty slot instead of the
// end for the other slots, the report header, repeat loads, and aircraft
// names from outside the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_EDIT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "glue.h"
#include "test_support.h"

// These callbacks are empty because the tests call the build-up directly and have no updates, keys
// or menus to answer.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

// The path is relative to the program folder and uses colons. default_path() turns it into the
// slash form that a load is expected to leave in set.plane_path. kDefFile has to stay its last
// component, because the tests expect that name in set.plane_name after a fall-back.
const char* const kDefPath = "Aircraft:Heavy Metal:Airliner 400:Airliner-400.acf";
const char* const kDefFile = "Airliner-400.acf";

// Every colon in the string is replaced, so default_path() passes only the relative part and puts
// the folder in front afterwards.
std::string native(const std::string& colon_path)
{
  std::string s = colon_path;
  for (char& c : s)
    if (c == ':') c = '/';
  return s;
}

// A program folder of this test process: with the built data tree (and so
// the default aircraft), or with its airfoils only.
class PlaneLoad : public ::testing::Test {
 protected:
  fs::path dir;
  // open_folder() reads this flag, so a fixture that wants no default aircraft has to clear it
  // before that call.
  bool with_default = true;

  void SetUp() override { open_folder(); }

  void open_folder()
  {
    // The process id and the test name keep test programs that run at the same time out of each
    // other's folders.
    dir = fs::temp_directory_path() /
          ("initpln_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An aborted earlier run with the same process id may have left files here, and an old log or
    // aircraft would falsify the checks.
    fs::remove_all(dir);
    if (with_default) make_data_folder(dir);
    else {
      // "Aircraft" exists but stays empty, so the default path leads nowhere, while the airfoils
      // can still be read through the link.
      fs::create_directories(dir / "Aircraft");
      fs::create_directory_symlink(fs::path(AV_DATA_DIR) / "Airfoils", dir / "Airfoils");
    }
    // The conversion factors in con are needed early: write_fixture() divides by con.lbstokgs.
    KL_init_constants();
    // These records are globals that outlive a single test. They are cleared before the default
    // path and file are written into set below; the other way round the clearing would wipe them.
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&set, 0, sizeof set);
    memset(&pset, 0, sizeof pset);
    mnw.yoff = 0;
    mnw.top_win = 0;
    // The trailing slash matters: the tests of outside names append a relative path straight to
    // app_path. It also has to be set before the folder paths below are derived from it.
    snprintf(app_path, sizeof app_path, "%s/", dir.c_str());
    MACIBM_set_folder_paths();   // the bitmap and sound folders below it
    snprintf(afl_path, sizeof afl_path, "%s/Airfoils/", dir.c_str());
    snprintf(set.def_pln_path, KL_STR, "%s", kDefPath);
    snprintf(set.def_pln_file, KL_STR, "%s", kDefFile);
    xer = fopen((dir / "Error.out").c_str(), "w");
    cyc = fopen((dir / "Aerovant.out").c_str(), "w");
    // error_out() and report() flush these streams without a null check, so a failed open has to
    // be caught here.
    ASSERT_NE(xer, nullptr);
    ASSERT_NE(cyc, nullptr);
  }
  // The streams are closed before their folder is removed, and the globals are set to null so that
  // no closed stream stays behind in them.
  void TearDown() override
  {
    if (xer) fclose(xer);
    if (cyc) fclose(cyc);
    xer = cyc = nullptr;
    fs::remove_all(dir);
  }
  std::string error_out()
  {
    // Text may still sit in the stream's buffer while slurp() reads the file on disk, so it is
    // flushed first.
    fflush(xer);
    return slurp(dir / "Error.out");
  }
  std::string report()
  {
    fflush(cyc);
    return slurp(dir / "Aerovant.out");
  }
  std::string default_path() { return dir.string() + "/" + native(kDefPath); }

  // A small aircraft the editor way: its new aircraft with a wing, a tail, a
  // piston engine, two tanks, weights, derived data settled, saved.
  std::string write_fixture(const char* name, float share0, float share1, int slung)
  {
    // Slot 0 serves as the editor's work space here and is wiped again before the return, so a
    // test has to name and load its slot after this call.
    setup_base_acf();
    acft_struct& a = pln[0];
    // One engine also marks this aircraft: the default one has four, so num_engines tells the
    // tests which of the two was loaded.
    a.num_engines = 1;
    a.en_type[0] = 1;
    a.pmax = 180;
    a.mpmax = 29.92f;
    a.RSC_idlespeed_eng = 600;
    a.RSC_redline_eng = 2700;
    a.RSC_mingreen_eng = 2000;
    a.RSC_maxgreen_eng = 2700;
    a.des_rpm_prp[0] = 2500;
    a.des_kts_acf[0] = 110;
    a.rotor_mi_rat = 1;   // aluminium blades: a new design's 0 is named at load
    a.semilen_SEG[0] = 3;
    a.Croot[0] = 0.6f;
    a.Ctip[0] = 0.3f;
    a.Zarm[0] = -6;
    a.Croot[9] = 5.5f;
    a.Ctip[9] = 4.5f;
    a.semilen_SEG[9] = 17;
    a.Xarm[9] = 2;
    a.Zarm[9] = 6;
    a.Croot[17] = 3.5f;
    a.Ctip[17] = 2.5f;
    a.semilen_SEG[17] = 6;
    a.Zarm[17] = 19;
    a.Croot[18] = 4;
    a.Ctip[18] = 2.5f;
    a.semilen_SEG[18] = 5;
    a.Zarm[18] = 18;
    a.cgZ = 7;
    a.m_empty = 1500;
    a.m_max = 2500;
    // Masses are stored in pounds in the file, so the wanted kilograms are divided by the factor
    // that the load multiplies by.
    a.m_fuel_tot = 1000 / con.lbstokgs;   // 1000 kg once converted
    a.m_jettison = 200 / con.lbstokgs;
    a.jett_is_slung = slung;
    a.num_tanks = 2;
    // Each share is a fraction of the total fuel: 0.7 of the 1000 kg makes a tank of 700 kg.
    a.tank_rat[0] = share0;
    a.tank_rat[1] = share1;
    a.Vne = 160;
    // One wheel stands at arm 0 and two at arm 9, 4 to either side, so the centre of gravity at 7
    // lies between them.
    for (int g = 52; g <= 54; g++) {
      a.part_eq[g] = 1;
      a.gear_leglen[g] = 3;
      a.gear_tirrad[g] = 0.7f;
      a.Yarm[g] = -2;
    }
    a.Zarm[52] = 0;
    a.Xarm[53] = -4;
    a.Zarm[53] = 9;
    a.Xarm[54] = 4;
    a.Zarm[54] = 9;
    std::string path = (dir / name).string();
    snprintf(pset.plane_name[0], KL_STR, "%s", name);
    snprintf(pset.plane_path[0], KL_STR, "%s", path.c_str());
    snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
    snprintf(set.plane_name[0], KL_STR, "%s", name);
    // Repeated passes let the derived data settle, so that the file holds final values and not
    // those of a half-finished update.
    for (int i = 0; i < 50; i++) update_plane_specs();
    // An ASSERT cannot stand here, because it returns without a value and this function returns a
    // string. A failed write is therefore reported, but the function goes on.
    EXPECT_EQ(write_acf(0), 1);
    // With the record and the names wiped, whatever a test finds after its load must have come
    // from the file. The copies of the names in pset stay.
    memset(pln, 0, sizeof pln);
    memset(&set.plane_path, 0, sizeof set.plane_path);
    memset(&set.plane_name, 0, sizeof set.plane_name);
    return path;
  }

  // Sets what a caller requests before load_plane(). Both fields are filled because a fall-back is
  // expected to replace both, and the tests compare each of them afterwards.
  void name_slot(int s, const std::string& path, const std::string& name)
  {
    snprintf(set.plane_path[s], KL_STR, "%s", path.c_str());
    snprintf(set.plane_name[s], KL_STR, "%s", name.c_str());
  }
};

// Several tests compare the whole log with this text, so each byte and line break counts. The
// single %s takes the path in the slash form in which it was requested.
const char* const kAlertLines =
    "I could not find the following aircraft:\n"
    "%s\n"
    "Be sure that plane is available! You must have the same planes (in the same directories) that "
    "the other player flies if in multiplayer!\n"
    "I will try the default plane now to see if I can get you flying instead.\n";

std::string alert_for(const std::string& path)
{
  char buf[2000];
  snprintf(buf, sizeof buf, kAlertLines, path.c_str());
  return buf;
}

// ---------------------------------------------------------------------------
// Without the default aircraft (forked children end the program)
// ---------------------------------------------------------------------------

class PlaneLoadDeathTest : public PlaneLoad {
 protected:
  // The flag has to change before open_folder() reads it. The base SetUp() does nothing beyond
  // that call, so it is not needed here.
  void SetUp() override
  {
    with_default = false;
    open_folder();
  }
};

TEST_F(PlaneLoadDeathTest, TheUserWithoutAnyAircraftEndsTheProgram)
{
  name_slot(0, (dir / "gone.acf").string(), "gone.acf");
  // The child inherits a copy of the stream's buffer. Anything still unwritten at the fork could
  // reach the file twice.
  fflush(xer);
  // The load runs in a child process, so its exit leaves the test alive. The pattern is matched
  // against the child's standard error, which means the message has to appear there as well as in
  // "Error.out".
  EXPECT_EXIT(load_plane(0), ::testing::ExitedWithCode(1),
              "I could not find the plane requested, and I could also not find the following:");
  // The child wrote through its own copy of the stream and flushed it on exit, so the parent reads
  // the file directly and has nothing to flush.
  const std::string log = slurp(dir / "Error.out");
  // No alert of the first kind for the user's slot: only the fatal one.
  const std::string expect = "I could not find the plane requested, and I could also not find the following:\n" +
                             default_path() + "\n" +
                             "Be sure that default plane is in the 'Heavy Metal' folder in the 'Airplanes' folder.\n" +
                             "That (default) airplane is required to start up.";
  // Only the beginning is compared, because further advice follows; the next check looks for a
  // word of it.
  EXPECT_EQ(log.compare(0, expect.size(), expect), 0) << log;
  EXPECT_NE(log.find("re-install"), std::string::npos) << log;
}

// A default aircraft file that is there but is no aircraft is named as
// damaged, not as missing.
TEST_F(PlaneLoadDeathTest, ADamagedDefaultAircraftIsNamedAsDamaged)
{
  // This fixture has just an empty "Aircraft" folder, so the folders of the default path have to
  // be made first.
  fs::create_directories(fs::path(default_path()).parent_path());
  // The length is given because the text contains zero bytes; without it the string would end
  // after two characters. Four leading bytes and twelve of text make 16.
  spit(default_path(), std::string("\x93\x11\0\0 no aircraft", 16));
  // The slot requests the default aircraft itself, so one damaged file is both the request and the
  // fall-back.
  name_slot(0, default_path(), kDefFile);
  fflush(xer);
  EXPECT_EXIT(load_plane(0), ::testing::ExitedWithCode(1),
              "I could not read the plane requested, and the following default aircraft file is damaged:");
  const std::string log = slurp(dir / "Error.out");
  EXPECT_NE(log.find("the following default aircraft file is damaged:\n" + default_path() + "\n"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("could not find"), std::string::npos) << log;
}

// Unlike the two tests above, this one loads in the test process itself, since no exit is
// expected. A load that did exit would take the whole test program down.
TEST_F(PlaneLoadDeathTest, AnotherSlotWithoutAnyAircraftIsLeftEmpty)
{
  const std::string missing = (dir / "Aircraft" / "peer.acf").string();
  name_slot(4, missing, "peer.acf");
  flt[4].m_fixed = 123;   // untouched by a load that finds nothing
  load_plane(4);          // no exit
  EXPECT_EQ(load_plane_ok(4), 0);
  EXPECT_EQ(set.plane_path[4][0], 0);
  EXPECT_EQ(set.plane_name[4][0], 0);
  EXPECT_EQ(pln[4].num_engines, 0);
  EXPECT_EQ(flt[4].m_fixed, 123);
  const std::string log = error_out();
  // Two messages follow each other: the alert for the requested aircraft, then the one for the
  // default. The sentence that the default is required to start up belongs to the fatal end and is
  // not expected here.
  const std::string expect = alert_for(missing) +
                             "I could not find the plane requested, and I could also not find the following:\n" +
                             default_path() + "\n" +
                             "Be sure that default plane is in the 'Heavy Metal' folder in the 'Airplanes' folder.\n";
  EXPECT_EQ(log.compare(0, expect.size(), expect), 0) << log;
  EXPECT_NE(log.find("left empty"), std::string::npos) << log;
  EXPECT_EQ(report(), "");
}

// ---------------------------------------------------------------------------
// With the default aircraft
// ---------------------------------------------------------------------------

TEST_F(PlaneLoad, ADamagedAircraftInSlot3IsCalledDamagedNotMissing)
{
  // Beside the program folder's aircraft, which are the built tree's own.
  const std::string damaged = (dir / "Others" / "cut.acf").string();
  fs::create_directories(dir / "Others");
  spit(damaged, std::string(4000, (char)0x5a));   // noise, no header letter
  name_slot(3, damaged, "cut.acf");
  load_plane(3);
  std::string want = alert_for(damaged);
  // Only the first line differs between a missing and a damaged aircraft, so the expected text is
  // the normal alert with that line exchanged.
  want.replace(0, strlen("I could not find the following aircraft:"),
               "The following aircraft file is damaged or of another format:");
  EXPECT_EQ(error_out(), want);
  EXPECT_EQ(std::string(set.plane_path[3]), default_path());
}

TEST_F(PlaneLoad, MissingAircraftInSlot3AlertsOnceAndFlysTheDefault)
{
  const std::string missing = (dir / "Aircraft" / "nowhere.acf").string();
  name_slot(3, missing, "nowhere.acf");
  load_plane(3);
  // Comparing the whole log, not searching in it, also proves that the alert appears just once.
  EXPECT_EQ(error_out(), alert_for(missing));
  EXPECT_EQ(std::string(set.plane_path[3]), default_path());
  EXPECT_EQ(std::string(set.plane_name[3]), kDefFile);
  EXPECT_EQ(load_plane_ok(3), 1);
  EXPECT_EQ(pln[3].num_engines, 4);
  // The build-up makes the centre of gravity the reference point of all arms, so its own arm has
  // to read 0 afterwards.
  EXPECT_EQ(pln[3].cgZ, 0);
  // Only the user's slot reports and asks for the force dump.
  EXPECT_EQ(report(), "");
  EXPECT_EQ(set.cycout, 0);
}

TEST_F(PlaneLoad, TheUserFallsBackWithoutAlertAndTheReportStartsExactly)
{
  // The request fails just as for slot 3 above, but for the user's slot the log has to stay empty
  // and set.cycout has to become 1.
  name_slot(0, (dir / "missing.acf").string(), "missing.acf");
  load_plane(0);
  EXPECT_EQ(error_out(), "");
  EXPECT_EQ(std::string(set.plane_name[0]), kDefFile);
  EXPECT_EQ(set.cycout, 1);

  const std::string rule(100, '\xA5');
  const char* const signs[5] = {
      "elevator, aileron, spoiler   positive control surface up      \n",
      "rudder                       positive control surface right   \n",
      "drag-yaw                     positive control surface deployed\n",
      "pitch cyclic prop pitch      positive request nose up         \n",
      "roll  cyclic prop pitch      positive request nose right      \n",
  };
  std::string head = rule + "\n" + "Simulating " + default_path() + "\n" + rule + "\n\n\n";
  for (const char* l : signs) {
    // This checks the test's own table: 62 characters and the line break, so that the columns line
    // up. A miscounted blank shows here and not as a puzzling difference in the report.
    EXPECT_EQ(strlen(l), 63u) << l;
    head += l;
  }
  head += "\n";
  const std::string got = report();
  ASSERT_GE(got.size(), head.size()) << got;
  EXPECT_EQ(got.substr(0, head.size()), head);
  // The separator is single bytes of 0xA5, never a multi-byte sequence.
  EXPECT_EQ((unsigned char)got[0], 0xA5);
  // The rule is 100 bytes long, so its line break sits at index 100. If each sign took two bytes,
  // it would come later.
  EXPECT_EQ(got[100], '\n');
}

// The user's aircraft that is there but does not read (empty, cut inside
// its header, no aircraft at all) is named once in "Error.out" with what is
// flown instead; the default flies.
TEST_F(PlaneLoad, TheUsersDamagedAircraftIsNamedOnceAndTheDefaultFlies)
{
  fs::create_directories(dir / "Mine");
  const std::string bodies[] = {"", std::string("i\x72\x02", 3), "I\n626 version\n"};
  for (const std::string& body : bodies) {
    const std::string bad = (dir / "Mine" / "Mine.acf").string();
    spit(bad, body);
    fclose(xer);
    // Opening with "w" empties the log, so the count below covers this body alone.
    xer = fopen((dir / "Error.out").c_str(), "w");
    name_slot(0, bad, "Mine.acf");
    load_plane(0);
    // One line, the last: a short header's own alert may stand before it.
    const std::string line = "The aircraft file \"" + bad +
                             "\" is damaged or of another format: the default aircraft is flown instead.\n";
    const std::string log = error_out();
    // The sizes are unsigned: with a log shorter than the line the subtraction below would wrap to
    // a huge offset, so the test stops here first.
    ASSERT_GE(log.size(), line.size()) << log;
    EXPECT_EQ(log.substr(log.size() - line.size()), line) << log;
    // find() gives the first occurrence. If that is also the one at the end, the line stands in
    // the log exactly once.
    EXPECT_EQ(log.find(line), log.size() - line.size()) << log;
    EXPECT_EQ(std::string(set.plane_name[0]), kDefFile);
    EXPECT_EQ(std::string(set.plane_path[0]), default_path());
    EXPECT_EQ(pln[0].num_engines, 4);
  }
}

TEST_F(PlaneLoad, TheDefaultAircraftBuildsIntoAFlyableRecord)
{
  // An empty request is also answered with the default aircraft, and for the user's slot without
  // an alert.
  name_slot(0, "", "");
  load_plane(0);
  EXPECT_EQ(error_out(), "");
  const acft_struct& a = pln[0];
  EXPECT_EQ(a.num_thrustpoints, 4);
  EXPECT_EQ(a.props_linked, 0);
  EXPECT_EQ(a.num_tanks, 3);
  EXPECT_TRUE(have_this_part(0, 8) && have_this_part(0, 9) && have_this_part(0, 17) && have_this_part(0, 18));
  EXPECT_TRUE(have_this_part(0, 52) && have_this_part(0, 56));
  EXPECT_EQ(a.gear_steers[52], 1);   // the nose wheel
  EXPECT_EQ(a.gear_steers[53], 0);
  // An airliner of some 400 t stalls at well over a hundred knots.
  EXPECT_GT(a.est_Vs, 100 * con.ktstomsc);
  EXPECT_LT(a.est_Vs, 200 * con.ktstomsc);
  EXPECT_GT(flt[0].m_fixed, 0);
  EXPECT_GT(flt[0].m_fuel[2], 0);
  const char* bad = nullptr;
  EXPECT_EQ(acf_all_finite(&a, &bad), 1) << (bad ? bad : "");
  // Nor does the build-up report print a number that is not one.
  const std::string r = report();
  // Only whole words count: " nan," matches, while "information" does not, because a letter
  // follows its "inf".
  const std::regex not_a_number("(^|[^A-Za-z])(nan|inf)([^A-Za-z]|$)", std::regex::icase);
  EXPECT_FALSE(std::regex_search(r, not_a_number)) << r;
}

TEST_F(PlaneLoad, AnAircraftTheEditorSavedLoadsWithItsTanksAndLoad)
{
  // Of the 1000 kg of fuel, 250 kg are expected in each tank unless its share holds less: 0.1 of
  // 1000 kg is 100 kg, hence 250 and 100 in the second case. Of the 200 kg of jettison load half
  // is expected on board, or none when it is slung.
  struct Case { float share0, share1; int slung; float fuel0, fuel1, jettison; };
  const Case cases[] = {
      {0.7f, 0.3f, 0, 250, 250, 100},
      {0.9f, 0.1f, 1, 250, 100, 0},
  };
  for (const Case& c : cases) {
    const std::string path = write_fixture("small.acf", c.share0, c.share1, c.slung);
    // The fixture was written from slot 0 and is loaded into slot 2, so nothing left over from the
    // writing can pass for a loaded value.
    name_slot(2, path, "small.acf");
    load_plane(2);
    EXPECT_EQ(error_out(), "") << c.share0;
    EXPECT_EQ(std::string(set.plane_path[2]), path);
    EXPECT_EQ(load_plane_ok(2), 1);
    EXPECT_NEAR(flt[2].m_fuel[0], c.fuel0, 0.05f) << c.share0;
    EXPECT_NEAR(flt[2].m_fuel[1], c.fuel1, 0.05f) << c.share0;
    EXPECT_NEAR(flt[2].m_jettison, c.jettison, 0.05f) << c.share0;
  }
}

TEST_F(PlaneLoad, ALoadStartsFromAFreshRecordAndClearsFailuresAndLimits)
{
  const std::string path = write_fixture("small.acf", 0.5f, 0.5f, 0);
  name_slot(0, path, "small.acf");
  load_plane(0);
  // Both records are copied because the second load builds into the same slot.
  const acft_struct first = pln[0];
  const flit_struct first_flt = flt[0];
  // A failure and the exceeded limits are set by hand, so that the zeros checked below can only
  // come from the second load.
  flt[0].fail_stat[102] = 6;
  flt[0].over_g = flt[0].over_vne = flt[0].over_vfe = flt[0].over_vle = 1;
  flt[0].x = 1234;   // the position stays where it is
  load_plane(0);
  // The records are compared byte for byte. If the load started from the record already in the
  // slot, masses converted to kilograms would be multiplied by the factor again and differ.
  EXPECT_EQ(memcmp(&first, &pln[0], sizeof first), 0) << "a second load converted again";
  EXPECT_EQ(flt[0].fail_stat[102], 0);
  EXPECT_EQ(flt[0].over_g + flt[0].over_vne + flt[0].over_vfe + flt[0].over_vle, 0);
  EXPECT_EQ(flt[0].x, 1234);
  EXPECT_EQ(flt[0].m_fixed, first_flt.m_fixed);
  EXPECT_EQ(error_out(), "");
}

TEST_F(PlaneLoad, TheHostTableReachesTheBuildUp)
{
  // The entry is cleared first, so the pointer checked below can only come from the hook call.
  KL_host.load_plane = nullptr;
  initpln_hook_host();
  EXPECT_EQ(KL_host.load_plane, &load_plane);
}

// ---------------------------------------------------------------------------
// Aircraft names from peers and plugins
// ---------------------------------------------------------------------------

TEST_F(PlaneLoad, OutsideNamesStayInsideTheProgramFolder)
{
  // "rel" is the expected path below the program folder, with the separators just as they were
  // passed in; "name" is the part behind the last separator.
  struct Case { std::string in; int ok; std::string rel, name; };
  const std::string app = app_path;
  // The accepted names use colons or slashes, and a program folder in front is not doubled.
  // Refused are names that start at a root or with a separator or "~", that contain ".", ".." or
  // an empty component, that lack a file name, or that are 600 characters long.
  const std::vector<Case> cases = {
      {"Aircraft:General Aviation:Trainer:trainer.acf", 1, "Aircraft:General Aviation:Trainer:trainer.acf", "trainer.acf"},
      {"Aircraft/Heavy Metal/x.acf", 1, "Aircraft/Heavy Metal/x.acf", "x.acf"},
      {app + "Aircraft:y.acf", 1, "Aircraft:y.acf", "y.acf"},
      {"/etc/passwd", 0, "", ""},
      {"\\\\server\\share\\x.acf", 0, "", ""},
      {":Aircraft:x.acf", 0, "", ""},
      {"~/x.acf", 0, "", ""},
      {"Aircraft:..:..:x.acf", 0, "", ""},
      {"Aircraft/../../x.acf", 0, "", ""},
      {app + "../elsewhere/x.acf", 0, "", ""},
      {"Aircraft:.:x.acf", 0, "", ""},
      {"Aircraft::x.acf", 0, "", ""},
      {"Aircraft:", 0, "", ""},
      {"", 0, "", ""},
      {"..", 0, "", ""},
      {std::string(600, 'a'), 0, "", ""},
  };
  for (const Case& c : cases) {
    // These marker texts show that a refusal leaves the slot's earlier path and name as they were.
    name_slot(5, "kept path", "kept name");
    fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    EXPECT_EQ(initpln_outside_plane(5, c.in.c_str()), c.ok) << c.in;
    if (c.ok) {
      EXPECT_EQ(std::string(set.plane_path[5]), app + c.rel) << c.in;
      EXPECT_EQ(std::string(set.plane_name[5]), c.name) << c.in;
      EXPECT_EQ(error_out(), "") << c.in;
    } else {
      EXPECT_EQ(std::string(set.plane_path[5]), "kept path") << c.in;
      EXPECT_EQ(std::string(set.plane_name[5]), "kept name") << c.in;
      EXPECT_NE(error_out().find("Refused the aircraft"), std::string::npos) << c.in;
    }
  }
}

TEST_F(PlaneLoad, APeersAircraftBelowTheProgramFolderLoads)
{
  const std::string path = write_fixture("peer.acf", 0.5f, 0.5f, 0);
  // The program folder's "Aircraft" is a link into the shared data tree:
  // the peer's folder goes into an own copy of it, so no other program run
  // finds the peer's aircraft there.
  fs::remove(dir / "Aircraft");
  fs::create_directories(dir / "Aircraft");
  // The link keeps the default aircraft reachable under its usual path, although "Aircraft" is now
  // a folder of the test's own.
  fs::create_directory_symlink(fs::path(AV_DATA_DIR) / "Aircraft" / "Heavy Metal",
                               dir / "Aircraft" / "Heavy Metal");
  fs::create_directories(dir / "Aircraft" / "Peers");
  fs::rename(path, dir / "Aircraft" / "Peers" / "peer.acf");
  ASSERT_EQ(initpln_outside_plane(1, "Aircraft:Peers:peer.acf"), 1);
  load_plane(1);
  EXPECT_EQ(error_out(), "");
  EXPECT_EQ(std::string(set.plane_name[1]), "peer.acf");
  EXPECT_EQ(load_plane_ok(1), 1);
  // One engine shows that the peer's aircraft was loaded; a fall-back to the default would give
  // four.
  EXPECT_EQ(pln[1].num_engines, 1);
}

// ---------------------------------------------------------------------------
// A plugin manager that assigns aircraft and records events
// ---------------------------------------------------------------------------

std::string plugin_path[ACFT_SLOTS];   // what the fake manager assigns, "" nothing
struct Event { int code; float time, value; intptr_t a, b; };
std::vector<Event> events;

// With nothing assigned to the slot it returns without touching either buffer, so the caller's own
// name and path stand. Otherwise it fills both, cut to KL_STR, the size used for the fields in
// set.
void fake_update(int s, char* name, char* path)
{
  if (plugin_path[s].empty()) return;
  snprintf(path, KL_STR, "%s", plugin_path[s].c_str());
  snprintf(name, KL_STR, "%s", fs::path(plugin_path[s]).filename().c_str());
}

// Keeps the arguments unchanged and in order of arrival, so the tests can check how many events a
// load sends as well as their contents.
int fake_event(int code, float time, float value, intptr_t a, intptr_t b)
{
  events.push_back({code, time, value, a, b});
  return 1;
}

class PlanePlugin : public PlaneLoad {
 protected:
  void SetUp() override
  {
    PlaneLoad::SetUp();
    // The assigned paths and the recorded events are globals, so they are emptied here or one test
    // would see those of the one before.
    for (auto& p : plugin_path) p.clear();
    events.clear();
    avlmUpdatePlaneNameAndPath = fake_update;
    avlmEventHook = fake_event;
  }
  void TearDown() override
  {
    // The hooks are globals too: left in place, they would act on the later tests that run without
    // a plugin manager.
    avlmUpdatePlaneNameAndPath = nullptr;
    avlmEventHook = nullptr;
    PlaneLoad::TearDown();
  }
};

TEST_F(PlanePlugin, APluginsAircraftReplacesTheCallersInAnotherSlot)
{
  const std::string mine = write_fixture("mine.acf", 0.5f, 0.5f, 0);
  plugin_path[2] = default_path();
  name_slot(2, mine, "mine.acf");
  // 12.5 has an exact float value, so the event's time can be compared for equality.
  mnw.elapsed_time = 12.5f;
  load_plane(2);
  EXPECT_EQ(error_out(), "");
  EXPECT_EQ(std::string(set.plane_path[2]), default_path());
  EXPECT_EQ(std::string(set.plane_name[2]), kDefFile);
  EXPECT_EQ(pln[2].num_engines, 4);
  ASSERT_EQ(events.size(), 1u);
  // A load is announced with code 3, the elapsed time, a value of 0, the slot in "a" and 0 in "b".
  EXPECT_EQ(events[0].code, 3);
  EXPECT_EQ(events[0].time, 12.5f);
  EXPECT_EQ(events[0].value, 0.0f);
  EXPECT_EQ(events[0].a, 2);
  EXPECT_EQ(events[0].b, 0);
}

TEST_F(PlanePlugin, TheUsersSlotIsNeverOverridden)
{
  const std::string mine = write_fixture("mine.acf", 0.5f, 0.5f, 0);
  plugin_path[0] = default_path();
  name_slot(0, mine, "mine.acf");
  load_plane(0);
  EXPECT_EQ(std::string(set.plane_path[0]), mine);
  EXPECT_EQ(pln[0].num_engines, 1);
  // The plugin's choice is ignored for slot 0, but the load is still announced.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].a, 0);
}

TEST_F(PlanePlugin, APluginsPathOutsideTheProgramFolderIsRefused)
{
  const std::string mine = write_fixture("mine.acf", 0.5f, 0.5f, 0);
  // The copy is a readable aircraft that merely lies in the wrong place, so only its location can
  // be the reason for the refusal.
  const fs::path outside = fs::temp_directory_path() / ("initpln_outside_" + std::to_string(getpid()) + ".acf");
  fs::copy_file(mine, outside, fs::copy_options::overwrite_existing);
  struct Case { std::string path; };
  // The second path begins with the program folder, but its two ".." steps lead, read as text, up
  // out of it to the same file. Comparing the beginning of the path alone would let it through.
  const Case cases[] = {{outside.string()}, {dir.string() + "/Aircraft/../../" + outside.filename().string()}};
  for (const Case& c : cases) {
    plugin_path[6] = c.path;
    name_slot(6, mine, "mine.acf");
    fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    load_plane(6);
    // After the refusal the aircraft that the caller named is loaded, not the default one.
    EXPECT_EQ(std::string(set.plane_path[6]), mine) << c.path;
    EXPECT_EQ(load_plane_ok(6), 1);
    EXPECT_NE(error_out().find("Refused the aircraft"), std::string::npos) << c.path;
  }
  // This file lies beside the test's folder, so TearDown() would not remove it.
  fs::remove(outside);
}

TEST_F(PlanePlugin, AnotherSlotIsAnnouncedButLeavesTheReportAlone)
{
  name_slot(5, "", "");
  // Set explicitly, so that the last check proves this load did not ask for the force dump.
  set.cycout = 0;
  load_plane(5);   // falls back to the default, with its alert
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, 3);
  EXPECT_EQ(events[0].a, 5);
  EXPECT_EQ(report(), "");
  EXPECT_EQ(set.cycout, 0);
}

}  // namespace
