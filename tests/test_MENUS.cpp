// Menu commands: runway-start codes, what acts during a replay, quit, views
// and zoom, and the program's own quit writing the settings and logbook.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "test_support.h"

// The tests call sim_handlemenu directly, so these three hooks stay empty and exist only to be
// linked.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

// Thrown from the fatal-alert trap, so a fatal alert unwinds into EXPECT_THROW and the test
// process carries on.
struct fatal_alert {};
void throw_fatal() { throw fatal_alert{}; }

std::vector<std::string> traced;
// Keeps only the trace lines that start with "menu:" and strips those five characters, so
// "menu:init_flt_0 208 201" is stored as "init_flt_0 208 201". Other stages of the trace are
// dropped.
void collect(const char* s)
{
  if (!strncmp(s, "menu:", 5)) traced.push_back(s + 5);
}

struct Menus : ::testing::Test {
  fs::path dir;
  void SetUp() override
  {
    KL_init_constants();
    // The process id and the test's name keep tests that run side by side out of each other's
    // folder.
    dir = fs::temp_directory_path() /
          ("menus_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    xer = fopen((dir / "Error.out").c_str(), "w");
    MACIBM_fatal_trap = throw_fatal;
    KL_frame_trace = collect;
    traced.clear();
    memset(&net, 0, sizeof net);
    set.replay_mode = 0;
    mnw.top_win = 0;
    // Two local airports: local 0 is world airport 4 with runways 10..12,
    // local 3 is world airport 7 with runways 20..21 (fewer than 23).
    apt_wrl_max = 9;
    apt_lcl_max = 3;
    apt_lcl_to_wrl[0] = 4;
    apt_lcl_to_wrl[3] = 7;
    apt_lo_ind[4] = 10;
    apt_hi_ind[4] = 12;
    apt_lo_ind[7] = 20;
    apt_hi_ind[7] = 21;
  }
  // The airport maxima go back to -1, so the lists set up here do not look filled to a later test.
  // xer is nulled once closed so that no stale stream is left behind.
  void TearDown() override
  {
    KL_frame_trace = nullptr;
    if (xer) fclose(xer);
    xer = nullptr;
    apt_wrl_max = -1;
    apt_lcl_max = -1;
    fs::remove_all(dir);
  }
  // The flush comes first because slurp reads the file by its path and would miss text still in
  // the stream's buffer.
  std::string alerts() const
  {
    fflush(xer);
    return slurp(dir / "Error.out");
  }
};

TEST_F(Menus, RunwayCodesNameAirportRunwayAndDirection)
{
  // The last two digits, halved, give the runway's offset, and an odd number means reversed; the
  // hundreds give the local airport. So 12005 is local 0, offset 5 / 2 = 2, runway 10 + 2 = 12,
  // reversed; 22302 is local 3, offset 1, runway 20 + 1 = 21, forward.
  struct { int code, apt, rwy, back; const char* start; } cases[] = {
      {2001, 4, 10, 1, "init_flt_0 208 201"},    // take-off, first runway, other end
      {2002, 4, 11, 0, "init_flt_0 208 201"},    // second runway, forward
      {12005, 4, 12, 1, "init_flt_0 208 202"},   // VFR approach, third runway reversed
      {22302, 7, 21, 0, "init_flt_0 208 203"},   // IFR approach at local airport 3
  };
  for (auto& c : cases) {
    traced.clear();
    sim_handlemenu(c.code);
    EXPECT_EQ(msc.loc_apt_wrl, c.apt) << c.code;
    EXPECT_EQ(msc.loc_rwy_wrl, c.rwy) << c.code;
    EXPECT_EQ(msc.backwards, c.back) << c.code;
    ASSERT_FALSE(traced.empty()) << c.code;
    EXPECT_EQ(traced[0], c.start) << c.code;
  }
}

TEST_F(Menus, BadRunwayCodesEndTheRunWithTheirText)
{
  struct { int code; const char* text; } cases[] = {
      {12345, "loc_rwy_wrl out of range!"},   // local 3, VFR, offset 22 > its two runways
      {2100, "loc_apt_wrl out of range!"},    // local 1 lists no world airport
  };
  apt_lcl_to_wrl[1] = -1;
  for (auto& c : cases) {
    traced.clear();
    EXPECT_THROW(sim_handlemenu(c.code), fatal_alert) << c.code;
    // The report keeps growing over the cases, so each case looks for its own text; the line end
    // makes sure the text closes its line.
    EXPECT_NE(alerts().find(std::string(c.text) + "\n"), std::string::npos) << c.code;
    EXPECT_TRUE(traced.empty()) << "no flight started for " << c.code;
  }
}

TEST_F(Menus, DuringReplayOnlyViewsScreensTogglesAndQuitAct)
{
  set.replay_mode = 5;
  // No airport has index -5, so finding it unchanged below shows that 2002 was ignored; acting on
  // it would have stored 4.
  msc.loc_apt_wrl = -5;
  con.view_type = 600;
  set.transpanel = 0;
  scn.vis_math_level = 5;
  for (int code : {2002, 1400, 800, 214, 216, 217, 100}) sim_handlemenu(code);
  EXPECT_TRUE(traced.empty());
  EXPECT_EQ(msc.loc_apt_wrl, -5);
  sim_handlemenu(617);
  EXPECT_EQ(con.view_type, 617);
  EXPECT_EQ(con.view_is_external, 1);
  sim_handlemenu(628);
  EXPECT_EQ(set.transpanel, 1);
  sim_handlemenu(706);
  EXPECT_EQ(scn.vis_math_level, 0) << "5 wraps to 0";
  sim_handlemenu(411);
  EXPECT_EQ(mnw.top_win, 27);
  mnw.top_win = 0;
  set.replay_mode = 0;
}

TEST_F(Menus, StartsAreEchoedToChannelNineAndSixteenOhSixDoesNothing)
{
  // SetUp zeroed net, so this is the one channel switched on.
  net.use_ip[3] = 1;   // only a multiplayer channel is on
  sim_handlemenu(1400);
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_EQ(traced[0], "init_flt_0 1400 0");
  // The echo comes after the start and pads the code to five digits: 1400 becomes 01400.
  EXPECT_EQ(traced[1], "AVSU Menu selection 01400");
  traced.clear();
  sim_handlemenu(1606);
  EXPECT_TRUE(traced.empty());
  net.use_ip[3] = 0;
  traced.clear();
  sim_handlemenu(2001);
  ASSERT_EQ(traced.size(), 1u) << "no channel on, no echo";
}

TEST_F(Menus, ZoomStopsAtItsLimits)
{
  con.view_type = 600;
  con.zoom_req = 3;
  // Twenty steps are more than the way from 3 to the limit needs, so the surplus ones show that
  // the value is held there.
  for (int i = 0; i < 20; i++) sim_handlemenu(625);
  EXPECT_EQ(con.zoom_req, 400);
  for (int i = 0; i < 20; i++) sim_handlemenu(626);
  EXPECT_EQ(con.zoom_req, 1);
  // Circling views change the distance instead: 4 nm away, k = 0.1 - 0.08.
  con.view_type = 618;
  con.circ_dist = 4 * con.nmtomtrs;
  sim_handlemenu(625);
  // With k = 0.02 one step in leaves 0.98 of the distance, 3.92 nm; the tolerance takes up float
  // rounding.
  EXPECT_NEAR(con.circ_dist, 4 * con.nmtomtrs * 0.98f, 0.5f);
  EXPECT_EQ(con.zoom_req, 1);
}

TEST_F(Menus, QuitWithoutListedAirportsWritesOnlyTheLogbook)
{
  snprintf(gen_path, KL_STR, "%s/gen.prf", dir.string().c_str());
  snprintf(pil_path, KL_STR, "%s/pil.prf", dir.string().c_str());
  snprintf(log_path, KL_STR, "%s/logbooks/", dir.string().c_str());
  snprintf(msc.log_pilot, sizeof msc.log_pilot, "Quit Pilot.txt");
  msc.log_index = -1;
  // Before the start-up has read the settings (a quit at the language
  // question) nothing of them is written, airports or not.
  struct { int lcl_max; bool prefs; } cases[] = {{0, false}, {-1, false}, {0, true}};
  for (auto& c : cases) {
    // Comparing addresses makes the read happen once, just before the second case, so the first
    // case alone quits with nothing read. The second then has settings but no airports (-1), and
    // only the third meets both conditions.
    if (&c == &cases[1]) {   // the start-up reads the files (here: none there)
      char none[KL_STR];
      snprintf(none, sizeof none, "%s/none.prf", dir.string().c_str());
      handle_prefs(0, 7, none);
      handle_prefs(2, 7, none);
      // Set again after the read, so the logbook's name checked below does not depend on what the
      // read left in it.
      snprintf(msc.log_pilot, sizeof msc.log_pilot, "Quit Pilot.txt");
    }
    // Removing the earlier output means a file found afterwards was written by this quit.
    fs::remove(dir / "gen.prf");
    fs::remove(dir / "pil.prf");
    fs::remove_all(dir / "logbooks");
    apt_lcl_max = c.lcl_max;
    set.replay_mode = 7;   // quit acts during a replay too
    gdone = 0;
    sim_handlemenu(108);
    EXPECT_EQ(gdone, 1);
    EXPECT_EQ(fs::exists(dir / "gen.prf"), c.prefs) << c.lcl_max;
    EXPECT_EQ(fs::exists(dir / "pil.prf"), c.prefs) << c.lcl_max;
    // With no entries the logbook is just its header and the closing 99, and it is written in all
    // three cases.
    EXPECT_EQ(slurp(dir / "logbooks" / "Quit Pilot.txt"), "I\n1 version\n99\n") << c.lcl_max;
  }
  set.replay_mode = 0;
  gdone = 0;
}

TEST_F(Menus, ChecklistAndTextFilesAreCutToTheirSpace)
{
  std::string lines;
  for (int i = 0; i < 205; i++) lines += "  line " + std::to_string(i) + std::string(i == 3 ? 200 : 0, 'x') + "\r\n";
  { std::ofstream(dir / "list.txt", std::ios::binary) << lines; }
  char path[KL_STR];
  snprintf(path, sizeof path, "%s/list.txt", dir.string().c_str());
  menu_read_text_file(715, path);
  EXPECT_EQ(msc.checklist_max, CHECKLIST_LINES);
  EXPECT_STREQ(msc.buff_checklist[0], "line 0");
  EXPECT_EQ(strlen(msc.buff_checklist[3]), 148u);
  EXPECT_STREQ(msc.buff_checklist[199], "line 204") << "the last line takes the last place";
  { std::ofstream(dir / "text.txt", std::ios::binary) << std::string(6000, 'a') + "Z"; }
  snprintf(path, sizeof path, "%s/text.txt", dir.string().c_str());
  menu_read_text_file(712, path);
  // Of the 6001 bytes 4999 are kept, so the closing Z is cut off.
  EXPECT_EQ(strlen(msc.buff_text_disp), 4999u);
  EXPECT_EQ(msc.show_text_disp, 1);
}

// ---------------------------------------------------------------------------
// The program
// ---------------------------------------------------------------------------

TEST(MenuProgram, QuittingWritesTheSettingsAndKeepsTheLogbook)
{
  const fs::path d = fs::temp_directory_path() / ("menus_prog_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  const char* acf = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";
  // fs::remove takes away the entry itself and, if it is a link, leaves the target alone. A real
  // folder holding one linked aircraft replaces it.
  fs::remove(data / "Aircraft");
  fs::create_directories((data / acf).parent_path());
  fs::create_symlink(fs::path(AV_DATA_DIR) / acf, data / acf);
  fs::remove(data / "Output");   // the run's own output folder
  fs::create_directories(data / "Output" / "logbooks");
  const std::string book =
      "I\n1 version\n"
      "2 251130  KSBD  KLAX   2   1.5   0.3   0.2   1.1  N104AV  Airliner 400\n"
      "99\n";
  { std::ofstream(data / "Output" / "logbooks" / "Aerovant Pilot.txt", std::ios::binary) << book; }
  fs::create_directories(prefs);
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                          prefs.string() + "' --frames 40 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  // WEXITSTATUS means something only after a normal exit, so that is asserted first.
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << slurp(data / "Error.out");
  EXPECT_TRUE(fs::exists(prefs / "Avsuite 6 Aerovant.prf"));
  EXPECT_TRUE(fs::exists(prefs / "Avsuite 6 Pilot.prf"));
  const std::string after = slurp(data / "Output" / "logbooks" / "Aerovant Pilot.txt");
  // The last three characters, "99\n", are left out because the run may add entries ahead of the
  // end mark; everything before it must come back unchanged.
  EXPECT_EQ(after.substr(0, book.size() - 3), book.substr(0, book.size() - 3))
      << "the logbook read at start-up was written back at quit";
  EXPECT_EQ(after.substr(after.size() - 3), "99\n");
  fs::remove_all(d);
}

}  // namespace
