// The scenery editor as a real program: an unattended run starts on the
// default tile and writes its preference file; a missing airport or navaid
// database ends it naming the file; the databases' capacities are refused
// one record beyond them and loaded up to them; scripted keys zoom and pan
// within the tile; an idle editor shows its map in every frame, and on the
// default tile says how to make the tile editable.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "KL_GRAPH.h"
#include "KL_TYPES_editors.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "WRL_PROCS.h"
#include "platform.h"
#include "test_support.h"
#include "own_x_server.h"

void APPLICATION_update() { wrl_update(); }
void APPLICATION_handlekey(int kind, int code) { wrl_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { wrl_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

struct TerrasmithProgram : public ::testing::Test {
  fs::path d, data, prefs, db;
  void SetUp() override
  {
    d = fs::temp_directory_path() / ("av_terrasmith_prog_" + std::to_string(getpid()));
    fs::remove_all(d);
    data = d / "data";
    prefs = d / "prefs";
    db = d / "db";
    make_data_folder(data);
    fs::create_directories(prefs);
    fs::create_directories(db);
  }
  void TearDown() override { fs::remove_all(d); }

  // The databases of `db` in place of the built tree's.
  void use_db() { use_world_database(data, db); }

  int run(int frames, const std::string& script = "")
  {
    std::string cmd = "'" AV_TERRASMITH_EXE "' --data '" + data.string() + "' --prefs '" +
                      prefs.string() + "' --fixed-dt 0.02 --frames " + std::to_string(frames);
    if (!script.empty()) {
      spit(d / "script.txt", script);
      cmd += " --events '" + (d / "script.txt").string() + "'";
    }
    cmd += " >'" + (d / "out.txt").string() + "' 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::string errors() const { return slurp(data / "Error.out"); }
};

std::string airports(int n)
{
  std::string s = "I\n600 airports\n\n";
  s.reserve(40 * n);
  for (int a = 0; a < n; a++) s += "1 100 0 0 A" + std::to_string(a % 1000) + " Field " + std::to_string(a) + "\n";
  return s + "99\n";
}

std::string navaids(int n)
{
  std::string s = "I\n600 navaids\n";
  s.reserve(70 * n);
  for (int k = 0; k < n; k++)
    s += "2  33.5000000 -118.5000000   1000.0      300    0.00  N" + std::to_string(k % 100) + " BEACON\n";
  return s + "99\n";
}

std::string key(int frame, int vk)
{
  return std::to_string(frame) + " keydown " + std::to_string(vk) + "\n" +
         std::to_string(frame + 1) + " keyup " + std::to_string(vk) + "\n";
}

}  // namespace

TEST_F(TerrasmithProgram, AnUnattendedRunStartsAndWritesItsPreferences)
{
  ASSERT_EQ(run(5), 0) << errors() << slurp(d / "out.txt");
  const fs::path p = prefs / "Avsuite 6 Terrasmith.prf";
  ASSERT_TRUE(fs::exists(p));
  // The next start in this process reads it back: the default tile in the
  // terrain mode (the run started without a file, so with the start values).
  std::vector<std::string> args = {"terrasmith", "--data", data.string(), "--prefs", prefs.string(),
                                   "--frames", "2"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "terrasmith"), 0);
  gdone = 0;
  wrl_winmain();
  EXPECT_EQ(wset.edit_mode, 200);
  EXPECT_EQ(wset.map_lat_file, 33.0f);
  EXPECT_EQ(wset.map_lon_file, -119.0f);
}

TEST_F(TerrasmithProgram, AMissingDatabaseEndsTheStartNamingIt)
{
  spit(db / "nav.dat", navaids(3));
  use_db();
  EXPECT_EQ(run(5), 1);
  std::string e = errors();
  EXPECT_NE(e.find("I am unable to access the airport data file!"), std::string::npos) << e;
  EXPECT_NE(e.find("The path I am looking at is as follows:"), std::string::npos);
  EXPECT_NE(e.find("Earth nav data/apt.dat"), std::string::npos) << e;

  fs::remove(data / "Error.out");
  fs::remove(db / "nav.dat");
  spit(db / "apt.dat", airports(3));
  fs::remove_all(data / "Resources");
  use_db();
  EXPECT_EQ(run(5), 1);
  e = errors();
  EXPECT_NE(e.find("I am unable to access the nav data file!"), std::string::npos) << e;
  EXPECT_NE(e.find("Earth nav data/nav.dat"), std::string::npos) << e;
}

TEST_F(TerrasmithProgram, TheDatabasesLoadUpToTheirCapacityAndNoFurther)
{
  struct { int apts, navs, status; const char* alert; } rows[] = {
      {22000, 3, 0, nullptr},
      {22001, 3, 1, "Too many airports in apt.dat file!"},
      {3, 27999, 0, nullptr},
      {3, 28000, 1, "Too many navs in nav.dat file!"},
  };
  for (const auto& r : rows) {
    fs::remove_all(data / "Resources");
    fs::remove(data / "Error.out");
    spit(db / "apt.dat", airports(r.apts));
    spit(db / "nav.dat", navaids(r.navs));
    use_db();
    EXPECT_EQ(run(3), r.status) << r.apts << " " << r.navs << "\n" << errors();
    const std::string e = errors();
    if (r.alert) EXPECT_NE(e.find(r.alert), std::string::npos) << e;
    else EXPECT_EQ(e.find("Too many"), std::string::npos) << e;
  }
}

TEST_F(TerrasmithProgram, ScriptedKeysZoomAndPanWithinTheTile)
{
  // Zoom out below 1 ("-", twice), then 40 presses of the right arrow: the
  // view snaps to zoom 1 at the corner and then stops 0.9999 degree east.
  std::string script = key(5, 0xBD) + key(8, 0xBD);
  for (int k = 0; k < 40; k++) script += key(12 + 3 * k, 0x27);
  spit(d / "script.txt", script);
  std::vector<std::string> args = {"terrasmith", "--data", data.string(), "--prefs", prefs.string(),
                                   "--frames", "150", "--fixed-dt", "0.02", "--events",
                                   (d / "script.txt").string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "terrasmith"), 0);
  gdone = 0;
  wrl_winmain();
  EXPECT_EQ(mnw.map_zoom, 1.0f);
  EXPECT_NEAR(mnw.map_os_z, 33.0f, 1e-6);
  EXPECT_NEAR(mnw.map_os_x, -119.0f + 0.9999f, 1e-5);
}

TEST_F(TerrasmithProgram, TowerAndStartPositionsStayNearTheFirstRunway)
{
  spit(db / "apt.dat",
       "I\n600 airports\n\n"
       // A runway before any airport belongs to none.
       "10  30.0000000 -100.0000000 09x  90.00  5000    0.0000    0.0000  100 1111111\n"
       "1   1000 1 0 KONE One Field\n"
       "10  34.0000000 -118.0000000 09x  90.00  5000    0.0000    0.0000  100 1111111\n"
       "10  34.2000000 -118.2000000 18x 180.00  4000    0.0000    0.0000  100 1111111\n"
       "14  34.1000000 -117.9000000  50 0 Tower\n"
       "15  33.9900000 -118.0100000  270.00 Ramp\n"
       // A tower before the airport's first runway has nothing to stay near.
       "1   2000 0 0 KTWO Two Field\n"
       "14  35.5000000 -117.5000000  30 0 Tower\n"
       "10  35.0000000 -117.0000000 09x  90.00  5000    0.0000    0.0000  100 1111111\n"
       "99\n");
  spit(db / "nav.dat", navaids(2));
  use_db();
  std::vector<std::string> args = {"terrasmith", "--data", data.string(), "--prefs", prefs.string(),
                                   "--frames", "2"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "terrasmith"), 0);
  gdone = 0;
  wrl_winmain();
  ASSERT_EQ(apt_wrl_max, 1);
  ASSERT_EQ(rwy_wrl_max, 2) << "the runway before the first airport is dropped";
  EXPECT_EQ(apt_lo_ind[0], 0);
  EXPECT_EQ(apt_hi_ind[0], 1);
  EXPECT_EQ(apt_lo_ind[1], 2);
  EXPECT_EQ(apt_hi_ind[1], 2);
  EXPECT_FLOAT_EQ(apt_h[0], 1000) << "the editor keeps the file's feet";
  EXPECT_STREQ(apt_id[1], "KTWO");
  EXPECT_NEAR(apt_twr_lat[0], 34.04f, 1e-5);
  EXPECT_NEAR(apt_twr_lon[0], -117.96f, 1e-5);
  EXPECT_FLOAT_EQ(apt_twr_dy[0], 50);
  EXPECT_NEAR(apt_sta_lat[0], 33.99f, 1e-5);
  EXPECT_NEAR(apt_sta_lon[0], -118.01f, 1e-5);
  EXPECT_FLOAT_EQ(apt_sta_psi[0], 270);
  EXPECT_NEAR(apt_twr_lat[1], 35.5f, 1e-5);
  EXPECT_NEAR(apt_twr_lon[1], -117.5f, 1e-5);
  EXPECT_EQ(nav_wrl_max, 1);
  EXPECT_EQ(nav_type[1], 2);
  EXPECT_EQ(nav_type[2], 0) << "the slots past the file are empty";
}

// What each frame of an in-process run drew: the start-up splash's loading
// line, and the map screen's own "overlay" button caption.
namespace {
struct frame_texts { bool splash = false, map = false, notice = false; };
std::vector<frame_texts> idle_frames;
void idle_text(const char* text, int, int number, const float*)
{
  if (number || !text || idle_frames.empty()) return;
  if (!strcmp(text, "Loading texture sets.")) idle_frames.back().splash = true;
  if (mnw.text[68][0] && !strcmp(text, mnw.text[68])) idle_frames.back().map = true;
  if (strstr(text, "\"Custom Scenery\"")) idle_frames.back().notice = true;
}
void idle_stage(const char* stage)
{
  if (!strcmp(stage, "present")) idle_frames.emplace_back();
}
}  // namespace

TEST_F(TerrasmithProgram, AnIdleEditorShowsItsMapInEveryFrame)
{
  std::vector<std::string> args = {"terrasmith", "--data", data.string(), "--prefs", prefs.string(),
                                   "--fixed-dt", "0.02", "--frames", "50"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "terrasmith"), 0);
  idle_frames.assign(1, {});
  OGL_text_trace = idle_text;
  KL_frame_trace = idle_stage;
  gdone = 0;
  wrl_winmain();
  OGL_text_trace = nullptr;
  KL_frame_trace = nullptr;
  ASSERT_GE(idle_frames.size(), 50u);
  // The last 40 frames: the map, and never the splash over it.  The
  // default tile is the default scenery's, so the terrain mode says how to
  // make it editable.
  for (size_t f = idle_frames.size() - 41; f + 1 < idle_frames.size(); f++) {
    EXPECT_TRUE(idle_frames[f].map) << "frame " << f;
    EXPECT_FALSE(idle_frames[f].splash) << "frame " << f;
    EXPECT_TRUE(idle_frames[f].notice) << "frame " << f;
  }
}

// What a save killed midway leaves: the temporary beside the tile or the
// database, from before the start.  The next start removes each with one
// line in "Error.out"; a file of another form and a temporary newer than
// the start stay.
TEST_F(TerrasmithProgram, TheStartRemovesTheTemporariesOfInterruptedSaves)
{
  const fs::path built = fs::path(AV_DATA_DIR) / "Resources" / "Earth nav data";
  for (const char* f : {"apt.dat", "nav.dat", "fix.dat"})
    if (fs::exists(built / f)) fs::create_symlink(built / f, db / f);
  use_db();
  const fs::path nav = data / "Resources" / "Earth nav data";
  const fs::path mine = data / "Custom Scenery" / "Mine" / "Earth nav data";
  fs::create_directories(mine);
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
  const fs::path gone[] = {nav / "apt.dat.Ab12Cd", mine / "+33-119.env.x0y9z8"};
  for (const fs::path& p : gone) {
    spit(p, "I\n");
    fs::last_write_time(p, old);
  }
  spit(mine / "notes.txt", "kept");
  fs::last_write_time(mine / "notes.txt", old);
  spit(mine / "+34-119.env.abcdef", "kept");
  fs::last_write_time(mine / "+34-119.env.abcdef", later);
  ASSERT_EQ(run(5), 0) << errors();
  for (const fs::path& p : gone) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::exists(mine / "notes.txt"));
  EXPECT_TRUE(fs::exists(mine / "+34-119.env.abcdef"));
  const std::string err = errors();
  int lines = 0;
  std::istringstream in(err);
  for (std::string l; std::getline(in, l);)
    if (l.find("the temporary file of a save that was interrupted") != std::string::npos) lines++;
  EXPECT_EQ(lines, 2) << err;
}

// A damaged custom tile of the square the editor starts on (the square it
// remembers; Terrasmith has no Open command: a square is chosen by its
// corner) ends nothing: the start names it on screen and goes on, a tile
// that opens but does not read shown as sea, a tile no version opens set
// aside for the default scenery's; Save asks where to save (left here
// unanswered), and nothing is written.
TEST_F(TerrasmithProgram, ADamagedTileAtTheStartIsToldAndTheEditorRuns)
{
  fs::remove(data / "Custom Scenery");
  const fs::path tile = data / "Custom Scenery" / "Pack" / "Earth nav data" / "+30-120" / "+33-119.env";
  const std::string sound =
      slurp(fs::path(AV_DATA_DIR) / "Resources" / "Earth nav data" / "+30-120" / "+33-119.env");
  ASSERT_GT(sound.size(), 1000u);
  std::string noise_after_header = sound;
  noise(noise_after_header.data() + 5, 4000, 7);
  std::string random(5000, 0);
  noise(random.data(), random.size(), 8);
  const char* sea = "Its square is shown as sea; Save asks where to save it.";
  const char* passed = "The square shows the next scenery file for it; Save asks where to save it.";
  const struct { const char* what; std::string bytes; const char* said; } cases[] = {
      {"cut short", sound.substr(0, sound.size() / 3), sea},
      {"noise after the header", noise_after_header, sea},
      {"zero length", "", passed},
      {"random bytes", random, passed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    spit(tile, c.bytes);
    // File, Save Scenery Tile where the tile is refused; a tile passed over
    // leaves the default scenery's tile in edit, which is not the test's to
    // write.
    const bool refused = c.said == sea;
    ASSERT_EQ(run(20, refused ? "5 move 26 759\n5 press 26 759\n6 release 26 759\n"
                                "9 move 40 730\n9 press 40 730\n10 release 40 730\n"
                              : ""),
              0)
        << errors();
    EXPECT_NE(errors().find(tile.string() + "\n"), std::string::npos) << errors();
    EXPECT_NE(errors().find(c.said), std::string::npos) << errors();
    if (c.what == std::string("noise after the header")) {
      EXPECT_NE(errors().find("Found a node whose land use is no land use!"), std::string::npos) << errors();
    }
    EXPECT_EQ(slurp(tile), c.bytes) << "not saved over";
    for (const auto& e : fs::directory_iterator(tile.parent_path()))
      EXPECT_EQ(e.path(), tile) << "nothing written beside it";
  }
}
