// The briefing program as a whole: its airport reader (boot line, the table
// limit, a missing file), the weather test at start-up, and a scripted run
// of the real executable that picks two airports by their identifiers,
// composes a briefing and saves it into the program folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "WX_MAIN.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { wx_update(); }
void APPLICATION_handlekey(int modifier, int code) { wx_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { wx_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

// An airport file of `n` airports "Q0000" .. (identifiers of four letters
// from the index), each with `runways` runways, one degree apart.
std::string airport_file(int n, int runways)
{
  std::string s = "I\n600 test airports\n\n";
  char line[200];
  for (int a = 0; a < n; a++) {
    char id[5] = {(char)('A' + a / 17576 % 26), (char)('A' + a / 676 % 26), (char)('A' + a / 26 % 26),
                  (char)('A' + a % 26), 0};
    snprintf(line, sizeof line, "1 0 0 0 %s Field %d\n", id, a);
    s += line;
    for (int r = 0; r < runways; r++) {
      snprintf(line, sizeof line, "10 %11.7f %12.7f 09x  90.00  5000    0.0000    0.0000  150 111111\n",
               30.0 + a % 50, -120.0 + a / 50 % 100 + r * 0.001);
      s += line;
    }
  }
  return s + "99\n";
}

// The script that picks the departure and destination by their identifiers,
// asks for the briefing and saves it with File > Save Briefing (the menu
// title at (tx, ty), its item at (ix, iy)).
std::string route_script(const char* dep, const char* dst, float tx, float ty, float ix, float iy)
{
  std::string script;
  auto click = [&](int frame, float x, float y) {
    script += std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    script += std::to_string(frame + 1) + " press " + std::to_string(x) + " " + std::to_string(y) + "\n";
    script += std::to_string(frame + 2) + " release " + std::to_string(x) + " " + std::to_string(y) + "\n";
  };
  auto type = [&](int frame, const char* text) {
    for (int k = 0; text[k]; k++) {
      script += std::to_string(frame + 2 * k) + " keydown " + std::to_string((int)text[k]) + "\n";
      script += std::to_string(frame + 2 * k + 1) + " keyup " + std::to_string((int)text[k]) + "\n";
    }
  };
  click(5, 54 + 255, 524 - 147);    // departure: search by identifier
  type(10, dep);
  click(20, 449 + 255, 524 - 147);  // destination: search by identifier
  type(25, dst);
  click(35, 691, 684);              // the briefing button
  click(40, tx, ty);                // File ...
  click(45, ix, iy);                // ... Save Briefing
  return script;
}

// The paragraphs of a briefing file, each ended by two line breaks; none
// when anything follows the last of them.
std::vector<std::string> paragraphs(const std::string& out)
{
  std::vector<std::string> paras;
  size_t at = 0;
  for (size_t e; (e = out.find("\n\n", at)) != std::string::npos; at = e + 2) paras.push_back(out.substr(at, e - at));
  if (at != out.size()) paras.clear();
  return paras;
}

// What a briefing must say of a routine report of the forms the shipped
// file uses (time, wind in knots, whole statute miles, FEW/SCT/BKN/OVC
// layers or a clear sky, tt/dd with M for minus, an altimeter group), for
// a station `elev_ft` high: the pieces of its sentence, worked out here from
// the report's own groups.
std::vector<std::string> said_of(const std::string& line, float elev_ft)
{
  std::vector<std::string> g, says;
  std::istringstream in(line);
  for (std::string w; in >> w && w != "RMK";) g.push_back(w);
  std::string clouds;
  int covers = 0;
  for (size_t k = 2; k < g.size(); k++) {
    const std::string& w = g[k];
    char buf[200];
    if (w.size() == 7 && w[6] == 'Z') {
      snprintf(buf, sizeof buf, "at %d zulu, ", atoi(w.substr(2, 4).c_str()));
      says.push_back(buf);
    } else if (w.size() >= 7 && w.compare(w.size() - 2, 2, "KT") == 0) {
      const int dir = atoi(w.substr(0, 3).c_str()), spd = atoi(w.substr(3, 2).c_str());
      EXPECT_GE(spd, 5) << w;
      const size_t gust = w.find('G');
      snprintf(buf, sizeof buf, "Wind %d at %d", (int)std::lround(dir / 10.0) * 10, spd);
      std::string s = buf;
      if (gust != std::string::npos) s += " gust " + std::to_string(atoi(w.substr(gust + 1, 2).c_str()));
      says.push_back(s + ", ");
    } else if (w.size() > 2 && w.compare(w.size() - 2, 2, "SM") == 0) {
      const double nm = atoi(w.c_str()) * 1609.344 / 1852.0;
      snprintf(buf, sizeof buf, "visibility %d miles", (int)std::lround(nm));
      says.push_back(buf);
    } else if (w == "SKC" || w == "CLR") {
      clouds = " is reporting clear skies, ";
    } else if (w.size() == 6 && (w.rfind("FEW", 0) == 0 || w.rfind("SCT", 0) == 0 || w.rfind("BKN", 0) == 0 ||
                                  w.rfind("OVC", 0) == 0)) {
      if (covers++ >= 2) continue;
      const double ft = std::lround((elev_ft + 100.0 * atoi(w.substr(3).c_str())) / 100.0) * 100.0;
      const char* cover = w[0] == 'B' ? " broken, " : w[0] == 'O' ? " overcast, " : " scattered, ";
      clouds += (clouds.empty() ? " is reporting skies " : "") + std::to_string((long)ft) + cover;
    } else if (w.find('/') != std::string::npos) {
      const size_t slash = w.find('/');
      auto deg = [](const std::string& t) { return t[0] == 'M' ? -atoi(t.c_str() + 1) : atoi(t.c_str()); };
      const int t = (int)(deg(w.substr(0, slash)) + 2.0 * elev_ft / 1000.0), d = deg(w.substr(slash + 1));
      snprintf(buf, sizeof buf, "Temperature %d C, dewpoint %d C. ", t, d);
      says.push_back(buf);
    } else if (w.size() == 5 && w[0] == 'A') {
      says.push_back("barometric pressure " + std::to_string(atoi(w.c_str() + 1)) + ". ");
    }
  }
  says.push_back(g[1]);   // the station, replaced by its name below
  says.push_back(clouds);
  return says;
}

// The report of `station` in a weather file, and the elevation of the
// airport in an airport file.
std::string report_of(const std::string& file, const std::string& station)
{
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("METAR " + station + " ", 0) == 0) return line;
  return "";
}
float elevation_of(const std::string& apt, const std::string& station)
{
  std::istringstream in(apt);
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string code, id;
    float elev;
    int twr, bld;
    if (f >> code >> elev >> twr >> bld >> id && code == "1" && id == station) return elev;
  }
  return NAN;
}

class Briefing : public ::testing::Test {
 protected:
  fs::path d, data, prefs, db;
  void SetUp() override
  {
    d = fs::temp_directory_path() / ("wx_main_" + std::to_string(getpid()));
    fs::remove_all(d);
    data = d / "data";
    prefs = d / "prefs";
    db = d / "db";
    fs::create_directories(db);
    fs::create_directories(prefs);
    make_data_folder(data);
  }
  void TearDown() override { fs::remove_all(d); }

  // The exit status of the executable run on the test's folders.
  int run_exe(int frames, const std::string& script = "")
  {
    std::string cmd = "cd '" + d.string() + "' && '" AV_WXDESK_EXE "' --data '" + data.string() +
                      "' --prefs '" + prefs.string() + "' --frames " + std::to_string(frames) +
                      " --fixed-dt 0.02";
    if (!script.empty()) {
      spit(d / "script.txt", script);
      cmd += " --events '" + (d / "script.txt").string() + "'";
    }
    cmd += " >/dev/null 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  // One run in this process with the common options and a script.
  void run_here(int frames, const std::string& script)
  {
    std::vector<std::string> args = {"wxdesk", "--data", data.string(), "--prefs", prefs.string(),
                                     "--frames", std::to_string(frames), "--fixed-dt", "0.02"};
    if (!script.empty()) {
      spit(d / "here.txt", script);
      args.push_back("--events");
      args.push_back((d / "here.txt").string());
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "wxdesk"), 0);
    ASSERT_EQ(wx_winmain(), 0) << slurp(data / "Error.out");
  }

  // Where the menu title and its save item are: learned from runs in this
  // process, the first to lay out the bar, the second to open the menu.
  void save_item_place(float* tx, float* ty, float* ix, float* iy)
  {
    *ix = *iy = 0;
    run_here(2, "");
    *tx = (mnw.menux1[0] + mnw.menux2[0]) / 2, *ty = (mnw.menuy1[0] + mnw.menuy2[0]) / 2;
    char open_menu[200];
    snprintf(open_menu, sizeof open_menu, "2 move %g %g\n3 press %g %g\n4 release %g %g\n", *tx, *ty, *tx,
             *ty, *tx, *ty);
    run_here(6, open_menu);
    for (int j = 0; j < 100; j++)
      if (mnw.item_code[0][j] == 100 && mnw.item_name[0][j][0]) {
        *ix = (mnw.itemx1[0][j] + mnw.itemx2[0][j]) / 2;
        *iy = (mnw.itemy1[0][j] + mnw.itemy2[0][j]) / 2;
      }
  }
};

TEST_F(Briefing, MissingAirportFileIsAMessageAndTheProgramRuns)
{
  use_world_database(data, db);   // no "apt.dat" in db
  spit(data / "metar.skf", "KAAA 161345Z 27015KT 10SM 12/08 A2992\n");
  EXPECT_EQ(run_exe(10), 0);
  const std::string err = slurp(data / "Error.out");
  const std::string path = (data / "Resources/Earth nav data/apt.dat").string();
  EXPECT_NE(err.find("I am unable to access a nav or airport data file!\n"
                     "The path I am looking at is as follows:\n" + path + "\n"
                     "Make sure the file listed above is available in the path listed above!\n"),
            std::string::npos) << err;
  // Quitting writes no general preference file.
  EXPECT_FALSE(fs::exists(prefs / "Avsuite 6 Aerovant.prf"));
}

TEST_F(Briefing, NoWeatherAtAllIsFatal)
{
  spit(db / "apt.dat", airport_file(3, 1));
  use_world_database(data, db);
  EXPECT_EQ(run_exe(10), 1);
  const std::string err = slurp(data / "Error.out");
  EXPECT_NE(err.find("I could not find an Aerovant prefs file or a Metar.skf weather file!\n"
                     "In other words, I have no weather to give you a briefing with!\n"),
            std::string::npos) << err;
}

TEST_F(Briefing, OneAirportTooManyIsFatal)
{
  spit(db / "apt.dat", airport_file(APT_WRL_CAP + 1, 0));
  use_world_database(data, db);
  spit(data / "metar.skf", "");
  EXPECT_EQ(run_exe(5), 1);
  EXPECT_NE(slurp(data / "Error.out").find("Too many airports in apt.dat file!\n"), std::string::npos);
}

// The simulator's general file alone is enough to start; the program
// reads it and leaves it as it was, and says on screen that the weather
// file is missing.
TEST_F(Briefing, TheSimulatorsPreferenceFileStandsInForTheReports)
{
  spit(db / "apt.dat", airport_file(3, 1));
  use_world_database(data, db);
  KL_init_constants();
  char path[KL_STR];
  snprintf(path, sizeof path, "%s", (prefs / "Avsuite 6 Aerovant.prf").string().c_str());
  const int keep = MACIBM_program;
  MACIBM_program = PROG_AEROVANT;
  ASSERT_EQ(handle_prefs(0, 8, path), 1);
  MACIBM_program = keep;
  const std::string before = slurp(prefs / "Avsuite 6 Aerovant.prf");
  EXPECT_EQ(run_exe(10), 0) << slurp(data / "Error.out");
  EXPECT_EQ(slurp(prefs / "Avsuite 6 Aerovant.prf"), before);
  EXPECT_NE(slurp(data / "Error.out").find("I could not find the weather file \"metar.skf\"!\n" +
                                           (data / "metar.skf").string()),
            std::string::npos) << slurp(data / "Error.out");
}

// The chosen aircraft is read into slot 0 and gives the cruise estimate; a
// file that is not there leaves the zeroed aircraft and no estimate.
TEST_F(Briefing, TheAircraftGivesTheCruiseSpeed)
{
  KL_init_constants();
  use_default_data_paths();
  wx_clear_state();
  const std::string jet = std::string(app_path) + "Aircraft:Heavy Metal:Airliner 400:Airliner-400.acf";
  snprintf(wxd.acf_path, sizeof wxd.acf_path, "%s", jet.c_str());
  wx_load_aircraft();
  ASSERT_GT(pln[0].Vno, 0);
  EXPECT_EQ(pln[0].en_type[0], 5);   // a jet: twice three quarters of Vno
  EXPECT_NEAR(wxd.cruise_kts, 1.5f * pln[0].Vno, 1e-3);
  const std::string none = std::string(app_path) + "Aircraft:none.acf";
  snprintf(wxd.acf_path, sizeof wxd.acf_path, "%s", none.c_str());
  wx_load_aircraft();
  EXPECT_EQ(pln[0].Vno, 0);
  EXPECT_EQ(wxd.cruise_kts, 0);
}

std::vector<std::pair<int, int>> boot_lines;   // airport and runway index at each boot line
void record_boot(const char* stage)
{
  if (!strcmp(stage, "init:boot_line")) boot_lines.push_back({apt_wrl_max, rwy_wrl_max});
}

// The boot line comes at the 2nd, 402nd, 802nd ... airport or runway, and
// a full table of 22,000 airports reads without an alert.
TEST_F(Briefing, BootLineAndAFullTable)
{
  KL_init_constants();
  spit(db / "apt.dat", airport_file(APT_WRL_CAP, 0));
  snprintf(ear_path, sizeof ear_path, "%s/", db.string().c_str());
  boot_lines.clear();
  KL_frame_trace = record_boot;
  wx_clear_state();
  wx_read_airports();
  KL_frame_trace = nullptr;
  EXPECT_EQ(apt_wrl_max, APT_WRL_CAP - 1);
  EXPECT_STREQ(apt_id[APT_WRL_CAP - 1], "BGOD");   // 21999 in letters
  std::set<int> at;
  for (auto& b : boot_lines) at.insert(b.first + 1);   // counted from 1
  EXPECT_TRUE(at.count(2));
  EXPECT_TRUE(at.count(402));
  EXPECT_TRUE(at.count(21602));
  EXPECT_FALSE(at.count(1));
  EXPECT_FALSE(at.count(400));
  EXPECT_FALSE(at.count(401));
  EXPECT_EQ(at.size(), 55u);   // 2, 402, ... 21602

  // Runways count the same way, each airport's first runway its own.
  spit(db / "apt.dat", airport_file(2, 403));
  boot_lines.clear();
  KL_frame_trace = record_boot;
  wx_read_airports();
  KL_frame_trace = nullptr;
  // Airport 1 (the 2nd) shows it before its runways are read.
  const std::vector<std::pair<int, int>> expect = {{0, 1}, {0, 401}, {1, 402}, {1, 801}};
  EXPECT_EQ(boot_lines, expect);
  EXPECT_EQ(apt_lo_ind[1], 403);
  EXPECT_EQ(apt_hi_ind[1], 805);
}

// The whole program: pick the departure and the destination by typing
// their identifiers, press the briefing button, then save the briefing
// from the menu.  The file lands in the program folder, written whole, and
// the language file of the same name is left as it was.
TEST_F(Briefing, PickAndWrite)
{
  spit(db / "apt.dat",
       "I\n600 test airports\n\n"
       "1 0 0 0 KAAA Alpha Field\n10  34.0000000 -117.0000000 09x  90.00  5000    0.0000    0.0000  150 111111\n"
       "1 0 0 0 KBBB Bravo Field\n10  35.0000000 -117.0000000 09x  90.00  5000    0.0000    0.0000  150 111111\n"
       "1 0 0 0 KCCC Charlie Field\n10  36.0000000 -117.0000000 09x  90.00  5000    0.0000    0.0000  150 111111\n"
       "1 0 0 0 KDDD Delta Field\n10  37.0000000 -117.0000000 09x  90.00  5000    0.0000    0.0000  150 111111\n"
       "1 0 0 0 KEEE Echo Field\n10  38.0000000 -117.0000000 09x  90.00  5000    0.0000    0.0000  150 111111\n"
       "99\n");
  use_world_database(data, db);
  spit(data / "metar.skf",
       "KBBB 161350Z 09004KT 10SM SKC 20/10 A3001\n"
       "KDDD 161345Z 27315G21KT 3SM -RA SCT030 BKN050 12/08 A2992\n");

  float tx, ty, ix, iy;
  save_item_place(&tx, &ty, &ix, &iy);
  ASSERT_GT(ix, 0);

  const fs::path lang = data / "Resources/text/english/Wxdesk.txt";
  const std::string lang_before = slurp(lang);
  ASSERT_FALSE(lang_before.empty());
  fs::remove(data / "Error.out");

  const std::string script = route_script("KDDD", "KBBB", tx, ty, ix, iy);
  ASSERT_EQ(run_exe(55, script), 0) << slurp(data / "Error.out");

  const std::string out = slurp(data / "Wxdesk.txt");
  ASSERT_FALSE(out.empty()) << slurp(data / "Error.out");
  const std::vector<std::string> paras = paragraphs(out);
  ASSERT_EQ(paras.size(), 4u) << out;
  EXPECT_NE(paras[0].find("planning a flight from Delta Field to Bravo Field. Estimated time of "
                          "departure will be 1415 zulu, at 5000 feet, and requesting a standard."),
            std::string::npos) << paras[0];
  EXPECT_NE(paras[1].find("at 1345 zulu, Delta Field is reporting skies 3000 scattered, 5000 broken, "),
            std::string::npos) << paras[1];
  EXPECT_NE(paras[3].find("at 1350 zulu, Bravo Field is reporting clear skies, "), std::string::npos)
      << paras[3];
  EXPECT_NE(slurp(data / "Error.out").find("I will now create a file called 'Wxdesk.txt' with this briefing in it."),
            std::string::npos);
  EXPECT_EQ(slurp(lang), lang_before);
  EXPECT_FALSE(fs::exists(d / "Wxdesk.txt"));   // never the current folder
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A weather file gone or damaged, on the default data: Save Briefing still
// writes the briefing, which says where it has no report, the alert names
// the weather file, and the weather file is left as it was (Wxdesk only
// reads it).
TEST_F(Briefing, ADamagedWeatherFileIsNamedAndLeftAsItWas)
{
  KL_init_constants();
  char general[KL_STR];
  snprintf(general, sizeof general, "%s", (prefs / "Avsuite 6 Aerovant.prf").string().c_str());
  const int keep = MACIBM_program;
  MACIBM_program = PROG_AEROVANT;
  ASSERT_EQ(handle_prefs(0, 8, general), 1);   // the simulator has run: a weather file may be missing
  MACIBM_program = keep;
  float tx, ty, ix, iy;
  save_item_place(&tx, &ty, &ix, &iy);
  ASSERT_GT(ix, 0);
  char script[300];
  snprintf(script, sizeof script, "5 move %g %g\n6 press %g %g\n7 release %g %g\n10 move %g %g\n11 press %g %g\n12 release %g %g\n",
           tx, ty, tx, ty, tx, ty, ix, iy, ix, iy, ix, iy);
  std::string random(4000, 0);
  noise(random.data(), random.size(), 11);
  const fs::path metar = data / "metar.skf";
  const struct { const char* what; std::string bytes; bool gone; const char* at_start; } damage[] = {
      {"gone", "", true, "I could not find the weather file \"metar.skf\"!\n"},
      {"zero length", "", false, nullptr},
      {"random bytes", random, false, nullptr},
      {"zero bytes", std::string(4000, '\0'), false, nullptr},
      {"a line of a megabyte", std::string(1 << 20, 'K') + "\n", false, nullptr},
  };
  for (const auto& c : damage) {
    SCOPED_TRACE(c.what);
    fs::remove(data / "Wxdesk.txt");
    if (c.gone) fs::remove(metar);
    else spit(metar, c.bytes);
    ASSERT_EQ(run_exe(30, script), 0) << slurp(data / "Error.out");
    const std::string said = slurp(data / "Error.out");
    if (c.at_start) {
      EXPECT_NE(said.find(c.at_start + metar.string() + "\n"), std::string::npos) << said;
    }
    EXPECT_NE(said.find("I found no weather report to brief from in this weather file!\n" + metar.string() + "\n"),
              std::string::npos) << said.substr(0, 2000);
    EXPECT_EQ(fs::exists(metar), !c.gone);
    if (!c.gone) {
      EXPECT_TRUE(slurp(metar) == c.bytes) << "left as it was";
    }
    const std::string out = slurp(data / "Wxdesk.txt");
    EXPECT_NE(out.find("has no weather report to give"), std::string::npos) << out;
  }
}

// A briefing file that cannot be written is an alert, and the earlier file
// stays whole; a missing program folder is an alert too.
TEST_F(Briefing, AFailedWriteIsAnAlertAndKeepsTheEarlierFile)
{
  KL_init_constants();
  const fs::path folder = d / "out";
  fs::create_directories(folder);
  spit(folder / "Wxdesk.txt", "the earlier briefing\n\n");
  snprintf(app_path, sizeof app_path, "%s/", folder.string().c_str());
  wx_clear_state();
  snprintf(wxd.para_intro, sizeof wxd.para_intro, "Hello");
  snprintf(wxd.para_dest, sizeof wxd.para_dest, "Bye");
  // A file-size limit below the briefing's size: the write cannot finish.
  signal(SIGXFSZ, SIG_IGN);
  rlimit keep;
  getrlimit(RLIMIT_FSIZE, &keep);
  rlimit small = keep;
  small.rlim_cur = 4;
  setrlimit(RLIMIT_FSIZE, &small);
  const int written = wx_write_briefing_file();
  setrlimit(RLIMIT_FSIZE, &keep);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(slurp(folder / "Wxdesk.txt"), "the earlier briefing\n\n");
  for (const auto& e : fs::directory_iterator(folder))   // no temporary left
    EXPECT_EQ(e.path().filename().string(), "Wxdesk.txt");
  EXPECT_EQ(wx_write_briefing_file(), 1);
  EXPECT_EQ(slurp(folder / "Wxdesk.txt"), "Hello\n\n\n\n\n\nBye\n\n");

  snprintf(app_path, sizeof app_path, "%s/missing/", folder.string().c_str());
  EXPECT_EQ(wx_write_briefing_file(), 0);
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

// The default data as shipped: the San Bernardino to Palm Springs briefing
// gives each airport its own report from the shipped weather file -- its
// time, wind, visibility, clouds, temperature and pressure -- and the middle
// of the route the report of a third station.
TEST_F(Briefing, TheDefaultRouteBriefsEachAirportsOwnWeather)
{
  const fs::path shipped = fs::path(AV_DATA_DIR) / "metar.skf";
  ASSERT_TRUE(fs::exists(shipped)) << "the build ships no weather file";
  fs::create_symlink(shipped, data / "metar.skf");
  float tx, ty, ix, iy;
  save_item_place(&tx, &ty, &ix, &iy);
  ASSERT_GT(ix, 0);
  ASSERT_EQ(run_exe(55, route_script("KSBD", "KPSP", tx, ty, ix, iy)), 0) << slurp(data / "Error.out");

  const std::vector<std::string> paras = paragraphs(slurp(data / "Wxdesk.txt"));
  ASSERT_EQ(paras.size(), 4u) << slurp(data / "Error.out");
  EXPECT_NE(paras[0].find("planning a flight from San Bernardino Intl to Palm Springs Intl. "), std::string::npos)
      << paras[0];
  const std::string reports = slurp(shipped);
  const std::string apt = slurp(fs::path(AV_DATA_DIR) / "Resources/Earth nav data/apt.dat");
  const struct { const char* station; const char* name; int para; } ends[] = {
      {"KSBD", "San Bernardino Intl", 1}, {"KPSP", "Palm Springs Intl", 3}};
  for (const auto& e : ends) {
    SCOPED_TRACE(e.station);
    const std::string line = report_of(reports, e.station);
    ASSERT_FALSE(line.empty()) << "no report of " << e.station << " in the shipped file";
    std::vector<std::string> says = said_of(line, elevation_of(apt, e.station));
    const std::string clouds = says.back();
    says.pop_back();
    says.pop_back();   // the station
    ASSERT_FALSE(clouds.empty()) << line;
    says.push_back(std::string(e.name) + clouds);
    ASSERT_EQ(says.size(), 6u) << line;   // time, wind, visibility, temperature, pressure, clouds
    const std::string& p = paras[e.para];
    for (const std::string& s : says) EXPECT_NE(p.find(s), std::string::npos) << "\"" << s << "\" not in: " << p;
    EXPECT_EQ(p.find("not reported"), std::string::npos) << p;
  }
  // The two ends' reports differ, so neither sentence could pass with the
  // other's values; the middle of the route names neither end.
  EXPECT_NE(said_of(report_of(reports, "KSBD"), 0), said_of(report_of(reports, "KPSP"), 0));
  EXPECT_EQ(paras[2].find("San Bernardino Intl"), std::string::npos) << paras[2];
  EXPECT_EQ(paras[2].find("Palm Springs Intl"), std::string::npos) << paras[2];
  EXPECT_NE(paras[2].find(" zulu, "), std::string::npos) << paras[2];
  EXPECT_EQ(slurp(data / "Error.out").find("I found no weather report"), std::string::npos);
}

// A damaged airport file (empty, noise, of another version, cut inside a
// record or before its end) or weather file: an alert naming the file and
// what happens next, the program runs on to its last frame and saves its
// briefing, and the damaged file is left as it was.
TEST_F(Briefing, DamagedAirportAndWeatherFilesAreNamedAndTheProgramRuns)
{
  const std::string sound_apt = slurp(fs::path(AV_DATA_DIR) / "Resources/Earth nav data/apt.dat");
  const std::string sound_wx = slurp(fs::path(AV_DATA_DIR) / "metar.skf");
  ASSERT_GT(sound_apt.size(), 2000u);
  ASSERT_FALSE(sound_wx.empty());
  std::string random(6000, 0);
  noise(random.data(), random.size(), 5);
  // Cut inside the runway line of an airport in the middle of the file.
  const size_t mid = sound_apt.find("\n10 ", sound_apt.size() / 2) + 20;
  // Cut before the closing "99" line.
  const std::string no_end = sound_apt.substr(0, sound_apt.rfind("99"));
  std::string other_version = sound_apt;
  other_version.replace(other_version.find("600"), 3, "610");
  const std::string apt_lead = "The airport data file is damaged:\n" +
                               (data / "Resources/Earth nav data/apt.dat").string() + "\n";
  const std::string wx_lead = "I found no weather report to brief from in this weather file!\n" +
                              (data / "metar.skf").string() + "\n";
  const char* none = "Wxdesk goes on without airports: the airport lists stay empty.";
  const struct {
    const char* what;
    std::string apt, wx;
    std::string alert;   // the alert's first lines
    const char* next;    // its line of what happens next (airport file only)
  } rows[] = {
      {"empty airport file", "", sound_wx, apt_lead + "It is empty, or not an airport data file of version 600.\n", none},
      {"airport file of noise", random, sound_wx, apt_lead + "It is empty, or not an airport data file of version 600.\n", none},
      {"airport file of another version", other_version, sound_wx,
       apt_lead + "It is empty, or not an airport data file of version 600.\n", none},
      {"airport file cut inside a record", sound_apt.substr(0, mid), sound_wx,
       apt_lead + "One of its runway records ends early or holds a value that cannot be read.\n",
       "Wxdesk goes on with the "},
      {"airport file cut before its end", no_end, sound_wx,
       apt_lead + "It ends before its closing line \"99\", or holds a record code that cannot be read.\n",
       "Wxdesk goes on with the "},
      {"weather file of noise", sound_apt, random, wx_lead, nullptr},
      {"empty weather file", sound_apt, "", wx_lead, nullptr},
  };
  spit(db / "apt.dat", sound_apt);
  use_world_database(data, db);   // the program's "apt.dat" is the one in db
  spit(data / "metar.skf", sound_wx);
  float tx, ty, ix, iy;
  save_item_place(&tx, &ty, &ix, &iy);
  ASSERT_GT(ix, 0);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    spit(db / "apt.dat", r.apt);
    spit(data / "metar.skf", r.wx);
    fs::remove(data / "Wxdesk.txt");
    ASSERT_EQ(run_exe(55, route_script("KSBD", "KPSP", tx, ty, ix, iy)), 0) << slurp(data / "Error.out");
    const std::string said = slurp(data / "Error.out");
    const size_t at = said.find(r.alert);
    EXPECT_NE(at, std::string::npos) << said.substr(0, 3000);
    if (r.next && at != std::string::npos) {
      EXPECT_EQ(said.compare(at + r.alert.size(), strlen(r.next), r.next), 0) << said.substr(at, 400);
    }
    // Running on: the save at the script's end wrote the briefing.
    EXPECT_EQ(paragraphs(slurp(data / "Wxdesk.txt")).size(), 4u);
    EXPECT_TRUE(slurp(db / "apt.dat") == r.apt) << "the airport file is left as it was";
    EXPECT_TRUE(slurp(data / "metar.skf") == r.wx) << "the weather file is left as it was";
  }
}

}  // namespace
