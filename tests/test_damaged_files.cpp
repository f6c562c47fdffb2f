// Damaged files under a real run of the simulator: each kind of damage to
// each file the start-up reads either refuses with exit status 1 and names
// the file, or goes on with status 0 and one line in "Error.out" naming the
// file and what stands in for it.  Also the pilot file that lost its end,
// a program folder that is missing or empty, and the temporaries of a save
// that was cut short.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>

#include <ctime>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "general_prefs_rows.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

static const char* kGeneral = "Avsuite 6 Aerovant.prf";
static const char* kRes = "Avsuite 6 Language & Res.prf";
static const char* kPilot = "Avsuite 6 Pilot.prf";
static const char* kStartTile = "Resources/Earth nav data/+30-120/+34-118.env";

static int count_of(const std::string& s, const std::string& what)
{
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
  return n;
}

struct SimRun {
  int status = -1;
  std::string errors, said;   // "Error.out", and what went to stdout and stderr
};

static SimRun run_sim(const fs::path& data, const fs::path& prefs, const fs::path& out)
{
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                          prefs.string() + "' --frames 3 --fixed-dt 0.02 >'" + out.string() +
                          "' 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  SimRun r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.errors = slurp(data / "Error.out");
  r.said = slurp(out);
  return r;
}

static fs::path scratch()
{
  const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(t->test_suite_name()) + "_" + t->name();
  for (char& c : name)
    if (c == '/') c = '_';
  fs::path d = fs::temp_directory_path() / ("damaged_" + std::to_string(getpid()) + "_" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// A program folder on the default data whose start tile, keys and menus
// and "Output" folder are its own copies, so a case may damage them.
static void own_program_folder(const fs::path& data)
{
  make_data_folder(data);
  const fs::path built = AV_DATA_DIR;
  fs::remove(data / "Resources");
  fs::create_directories(data / "Resources");
  for (const auto& e : fs::directory_iterator(built / "Resources")) {
    const fs::path name = e.path().filename();
    if (name == "keys" || name == "menus") fs::copy(e.path(), data / "Resources" / name, fs::copy_options::recursive);
    else if (name != "Earth nav data") fs::create_symlink(e.path(), data / "Resources" / name);
  }
  const fs::path nav = data / "Resources/Earth nav data";
  fs::create_directories(nav);
  for (const auto& e : fs::directory_iterator(built / "Resources/Earth nav data"))
    if (e.path().filename() != "+30-120") fs::create_symlink(e.path(), nav / e.path().filename());
  fs::copy(built / "Resources/Earth nav data/+30-120", nav / "+30-120");
  fs::remove(data / "Output");
  fs::create_directories(data / "Output/logbooks");
}

// Makes `rel` below the program folder a file of the folder's own: every
// folder on its way that is a link into the built tree becomes a folder of
// links to that folder's entries, and the file's own link goes, so damage
// done to it never reaches the built tree.
static void make_own(const fs::path& data, const fs::path& rel)
{
  fs::path at = data;
  for (auto it = rel.begin(); it != rel.end(); ++it) {
    at /= *it;
    if (!fs::is_symlink(at)) continue;
    const fs::path target = fs::read_symlink(at);
    fs::remove(at);
    if (std::next(it) == rel.end()) break;   // the file itself: the case writes it
    fs::create_directories(at);
    for (const auto& e : fs::directory_iterator(target)) fs::create_symlink(e.path(), at / e.path().filename());
  }
}

// ---------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------

enum Damage { EMPTY, HALF, NOISE, ZEROED, FLIPPED, HEADER_THEN_NOISE, APPENDED, LONG_LINE, THREE_BYTES, MISSING, FOLDER };
static const char* const kDamageNames[] = {"empty",    "half",      "noise",       "zeroed",
                                           "flipped",  "header_then_noise", "appended", "long_line",
                                           "three_bytes", "missing", "folder"};

// Damage done to a sound file's bytes; the noise is a fixed sequence.
static std::string damage(const std::string& sound, Damage d)
{
  std::string s = sound;
  uint32_t x = 2463534242u;
  auto noise = [&](size_t from) {
    for (size_t i = from; i < s.size(); i++) {
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      s[i] = (char)(x & 0xff);
    }
  };
  switch (d) {
    case EMPTY: return "";
    case HALF: return s.substr(0, s.size() / 2);
    case NOISE: noise(0); return s;
    case ZEROED: return std::string(s.size(), '\0');
    case FLIPPED:   // the header's version: its first byte, or a text file's first digit
      s[(s.size() > 2 && (s[0] == 'I' || s[0] == 'A') && s[1] == '\n') ? 2 : 1] ^= 0x20;
      return s;
    case HEADER_THEN_NOISE: noise(5); return s;
    case APPENDED: return s + "1234567";   // a sound file with bytes after its end
    case LONG_LINE: {   // a text file whose second line runs on for a megabyte
      const size_t second = s.find('\n', s.find('\n') + 1);
      return s.insert(second == std::string::npos ? s.size() : second, std::string(1 << 20, 'X'));
    }
    case THREE_BYTES: return s.substr(0, 3);
    case MISSING: return s;   // the case removes the file
    case FOLDER: return s;    // the case puts a folder in the file's place
  }
  return s;
}

// What a case's runs fly with besides the default start.
enum Setting { DEFAULTS, FIGHTER, REAL_WEATHER };

struct Case {
  const char* file;   // below the settings folder ("prefs/...") or the program folder
  Damage damage;
  int status;         // 0: goes on with a line in "Error.out"; 1: refused
  const char* says = nullptr;   // status 0, program folder: what the line says stands in
  Setting setting = DEFAULTS;
};

// Weather reports of the airports around the start, for the weather file.
static const char* kReports =
    "KSBD 151200Z 25018G30KT 3SM +TSRA OVC012 24/18 A2975\n"
    "KRIV 151200Z 27022G35KT 2SM +TSRA OVC008 23/19 A2968\n";

// Turns the case's setting on in the general file the first run wrote.
static void use_setting(const fs::path& data, const fs::path& prefs, Setting s)
{
  if (s == DEFAULTS) return;
  std::string f = slurp(prefs / kGeneral);
  ASSERT_EQ((long)f.size(), row_at(55));
  if (s == REAL_WEATHER) put_at<int>(f, row_at(10), 1);
  if (s == FIGHTER) {
    const std::string name = "Fighter.acf", path = (data / "Aircraft/Fighters/Light Fighter/Fighter.acf").string();
    std::fill(f.begin() + row_at(1), f.begin() + row_at(3), '\0');
    f.replace(row_at(1), name.size(), name);
    f.replace(row_at(2), path.size(), path);
  }
  spit(prefs / kGeneral, f);
}

static const char* kKeys = "Resources/keys/Aerovant.txt";
static const char* kMenus = "Resources/menus/english/Aerovant.txt";
static const char* kNeighbourTile = "Resources/Earth nav data/+30-120/+34-119.env";
static const char* kCustomTile = "Custom Scenery/Valley Package/Earth nav data/+30-120/+34-119.env";
static const char* kAirliner = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";
static const char* kAirfoil = "Airfoils/Supercritical 12 (transonic).afl";
static const char* kTexts = "Resources/text/english/Aerovant.txt";
static const char* kLandUse = "Resources/bitmaps/terrain/land_use.txt";
static const char* kSound = "Resources/sounds/stal.wav";
static const char* kObject = "Resources/AutoGen objects/box.obj";
static const char* kSkyColours = "Resources/bitmaps/skycolors.BMP";
static const char* kTerrainTexture = "Resources/bitmaps/terrain/water -90+90 -180+180/sea01.BMP";
static const char* kCannon = "Weapons/Guns/Cannon 20mm.wpn";
static const char* kSpec = "Resources/bitmaps/terrain/urban -90+90 -180+180/urban_core0_000.txt";
static const char* kInterface = "Resources/bitmaps/general_interface.BMP";

static std::string case_name(const ::testing::TestParamInfo<Case>& i)
{
  std::string n = std::string(i.param.file) + "_" + kDamageNames[i.param.damage];
  for (char& c : n)
    if (!isalnum((unsigned char)c)) c = '_';
  return n;
}

class DamagedFile : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedFile, IsNamedAndRefusedOrReplaced)
{
  const Case& c = GetParam();
  const fs::path d = scratch(), data = d / "data", prefs = d / "prefs";
  own_program_folder(data);
  if (c.setting == REAL_WEATHER) spit(data / "metar.skf", kReports);
  // A sound run first writes every preference file.
  ASSERT_EQ(run_sim(data, prefs, d / "out").status, 0);
  use_setting(data, prefs, c.setting);
  if (HasFatalFailure()) return;
  // The setting's own sound run says nothing of the file.
  const std::string rel = c.file;
  const bool pref = rel.rfind("prefs/", 0) == 0;
  const fs::path target = pref ? prefs / rel.substr(6) : data / rel;
  if (c.setting != DEFAULTS) {
    const SimRun sound_run = run_sim(data, prefs, d / "out");
    ASSERT_EQ(sound_run.status, 0) << sound_run.errors;
    if (c.setting == FIGHTER) {
      EXPECT_EQ(count_of(sound_run.errors, target.string()), 0) << sound_run.errors;
    }
  }
  // A custom scenery package holds its own copy of a default tile.
  if (rel.rfind("Custom Scenery/", 0) == 0 && !fs::exists(target)) {
    make_own(data, rel);
    fs::create_directories(target.parent_path());
    fs::copy_file(data / kNeighbourTile, target);
  }
  const std::string sound = slurp(target);
  ASSERT_GT(sound.size(), 10u);
  if (pref) fs::remove(target);
  else make_own(data, rel);   // the built tree's copy stays as it was
  if (c.damage == MISSING) fs::remove(target);
  else if (c.damage == FOLDER) fs::remove(target), fs::create_directories(target / "inside");
  else spit(target, damage(sound, c.damage));

  const SimRun r = run_sim(data, prefs, d / "out");
  ASSERT_EQ(r.status, c.status) << r.errors << r.said;
  if (c.status == 1) {
    // The alert names the file as damaged.
    EXPECT_NE(r.errors.find("damaged"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find(target.string()), std::string::npos) << r.errors;
  } else if (!pref) {
    // One line names it and what stands in for it.
    EXPECT_EQ(count_of(r.errors, target.string()), 1) << r.errors;
    EXPECT_EQ(count_of(r.errors, "\"" + target.string() + "\""), 1) << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
  } else {
    // One line names it and what happens next; the damaged bytes are kept.
    EXPECT_EQ(count_of(r.errors, "\"" + target.string() + "\" is damaged"), 1) << r.errors;
    EXPECT_EQ(slurp(target.string() + ".damaged"), damage(sound, c.damage));
    // The program wrote a sound file in its place at quit, read without a word.
    ASSERT_TRUE(fs::exists(target));
    const SimRun again = run_sim(data, prefs, d / "out");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(count_of(again.errors, "is damaged"), 0) << again.errors;
  }
  fs::remove_all(d);
}

static std::vector<Case> all_cases()
{
  std::vector<Case> v;
  for (const char* f : {"prefs/Avsuite 6 Aerovant.prf", "prefs/Avsuite 6 Language & Res.prf",
                        "prefs/Avsuite 6 Pilot.prf"})
    for (Damage d : {EMPTY, HALF, NOISE, ZEROED, FLIPPED, HEADER_THEN_NOISE, APPENDED}) v.push_back({f, d, 0});
  // The tile under the start has nothing to stand in for it.
  for (Damage d : {EMPTY, HALF, NOISE, ZEROED, FLIPPED, APPENDED}) v.push_back({kStartTile, d, 1});
  // The keys stand aside for none; the menus have nothing to stand in.
  for (Damage d : {EMPTY, HALF, NOISE, ZEROED, FLIPPED}) v.push_back({kKeys, d, 0, "no key"});
  for (Damage d : {EMPTY, HALF, NOISE, ZEROED, FLIPPED}) v.push_back({kMenus, d, 1});
  v.push_back({"Resources/Earth nav data/apt.dat", LONG_LINE, 1});
  // A tile away from the start is sea, one cut short too.
  for (Damage d : {EMPTY, HALF, NOISE, ZEROED, APPENDED, FOLDER})
    v.push_back({kNeighbourTile, d, 0, "is damaged: it is not read, and its square is sea"});
  // The same tile in a custom scenery package: the default one stands in.
  for (Damage d : {EMPTY, HALF, NOISE, ZEROED, FLIPPED, APPENDED, FOLDER})
    v.push_back({kCustomTile, d, 0, "is damaged: it is not read, and \""});
  // The fighter's weapons: the station gets none.
  for (Damage d : {EMPTY, HALF, NOISE, ZEROED, FLIPPED, MISSING})
    v.push_back({kCannon, d, 0, "so I will not load it", FIGHTER});
  // A texture spec file: its texture gets no objects.
  for (Damage d : {EMPTY, NOISE, ZEROED, FOLDER}) v.push_back({kSpec, d, 0, "its texture gets no objects", DEFAULTS});
  // The widget library beside the plugin manager: plugins go without it.
  for (Damage d : {HALF, EMPTY, NOISE})
    v.push_back({"Resources/plugins/AVWidgets.so", d, 0, "plugins that draw widgets will not find them"});
  // A texture that is not there is a plain stand-in; one that is there but
  // damaged has nothing to stand in for it.
  v.push_back({kInterface, MISSING, 0, "plain blocks stand in for the menu bar and buttons"});
  for (Damage d : {EMPTY, HALF, NOISE}) v.push_back({kInterface, d, 1});
  // The weather file with real weather on: the program's weather stays.
  for (Damage d : {EMPTY, THREE_BYTES, NOISE, ZEROED, MISSING})
    v.push_back({"metar.skf", d, 0, "the weather set in the program stays", REAL_WEATHER});
  // The world database, the default aircraft, one of its airfoils, the
  // interface texts, the land-use table, a sound, an auto-generated object,
  // the sky colours and a terrain texture have nothing to stand in.
  for (const char* f : {"Resources/Earth nav data/apt.dat", "Resources/Earth nav data/nav.dat",
                        "Resources/Earth nav data/fix.dat", kAirliner, kAirfoil, kTexts, kLandUse, kSound,
                        kObject, kSkyColours, kTerrainTexture})
    for (Damage d : {EMPTY, HALF, NOISE}) v.push_back({f, d, 1});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Startup, DamagedFile, ::testing::ValuesIn(all_cases()), case_name);

// ---------------------------------------------------------------------------
// The pilot file that lost its end
// ---------------------------------------------------------------------------

TEST(DamagedPilotFile, TheLogbookStaysWhereItWas)
{
  const fs::path d = scratch(), data = d / "data", prefs = d / "prefs";
  own_program_folder(data);
  fs::create_directories(prefs);
  spit(prefs / kPilot, "I\n6510 version\nJane Doe.txt\n");
  const std::string book = "I\n1 version\n";
  spit(data / "Output/logbooks/Jane Doe.txt", book);
  spit(data / "Output/logbooks/Aerovant Pilot.txt", book);
  // The other pilot's logbook is the newer one: the readable start decides.
  utimbuf old{1000000000, 1000000000};
  utime((data / "Output/logbooks/Jane Doe.txt").c_str(), &old);
  spit(prefs / kPilot, "I\n6510 version\nJane D");

  const SimRun r = run_sim(data, prefs, d / "out");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(count_of(r.errors, "the logbook \"Jane Doe.txt\" is kept"), 1) << r.errors;
  EXPECT_EQ(slurp(prefs / (std::string(kPilot) + ".damaged")), "I\n6510 version\nJane D");
  // The pilot file written at quit names the same logbook.
  EXPECT_EQ(slurp(prefs / kPilot), "I\n6510 version\nJane Doe.txt\n");
  fs::remove_all(d);
}

// ---------------------------------------------------------------------------
// A value the simulator cannot use
// ---------------------------------------------------------------------------

// A settings file whose visibility is 0, as a quit at the first screen once
// wrote it: the start flies in the start-up visibility, says so in one line
// naming the file and the field, keeps the rest, and its quit writes the
// repaired value.
TEST(ImpossibleSetting, VisibilityZeroIsRepairedNamedOnceAndWrittenBack)
{
  const fs::path d = scratch(), data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  fs::create_directories(prefs);
  ASSERT_EQ(run_sim(data, prefs, d / "out").status, 0);
  std::string g = slurp(prefs / kGeneral);
  ASSERT_EQ((long)g.size(), row_at(55));
  const long vis = row_at(11) + 24;
  put_at(g, vis, 0.0f);
  put_at(g, row_at(11) + 4, 31.5f);   // a warm day the user set: kept
  spit(prefs / kGeneral, g);

  const SimRun r = run_sim(data, prefs, d / "out");
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::string file = (prefs / kGeneral).string();
  EXPECT_EQ(count_of(r.errors, "held values the simulator cannot use"), 1) << r.errors;
  EXPECT_EQ(count_of(r.errors, "The preference file \"" + file +
                                   "\" held values the simulator cannot use; these are back at their "
                                   "start-up values: atm.vis_rep.\n"),
            1)
      << r.errors;
  EXPECT_EQ(count_of(r.errors, "is damaged"), 0) << r.errors;
  const std::string after = slurp(prefs / kGeneral);
  ASSERT_EQ((long)after.size(), row_at(55));
  EXPECT_NEAR(at_offset<float>(after, vis), 10 * 1852.0f, 5) << "the start-up visibility, 10 nm";
  EXPECT_NEAR(at_offset<float>(after, row_at(11) + 4), 31.5f, 0.01f);

  // The repaired file reads without a word.
  const SimRun again = run_sim(data, prefs, d / "out");
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(count_of(again.errors, "held values"), 0) << again.errors;
  fs::remove_all(d);
}

// ---------------------------------------------------------------------------
// The program folder
// ---------------------------------------------------------------------------

TEST(ProgramFolder, MissingOrEmptyIsNamedWithWhatIsMissing)
{
  const fs::path d = scratch();
  fs::create_directories(d / "empty");
  struct { fs::path data; const char* says; } rows[] = {
    {d / "not there", "The program folder does not exist:"},
    {d / "empty", "It holds no \"Resources\" folder: "},
  };
  for (auto& row : rows) {
    const SimRun r = run_sim(row.data, d / "prefs", d / "out");
    EXPECT_EQ(r.status, 1) << row.data;
    EXPECT_NE(r.said.find(row.says), std::string::npos) << r.said;
    EXPECT_NE(r.said.find(row.data.string() + "/"), std::string::npos) << r.said;
    // Nothing is written: the settings folder holds at most the lock the
    // start took before it looked at the program folder.
    if (fs::exists(d / "prefs")) {
      for (const auto& e : fs::directory_iterator(d / "prefs"))
        EXPECT_EQ(e.path().extension(), ".lock") << e.path() << ": nothing is written";
    }
  }
  fs::remove_all(d);
}

TEST(ProgramFolder, APathHoldingAColonRuns)
{
  // The data's own paths use ':' between names; the folder's ':' is a
  // character of its name.  Its settings folder is under a "c:d" too.
  const fs::path d = scratch(), data = d / "a:b" / "data", prefs = d / "c:d";
  own_program_folder(data);
  for (int run = 0; run < 2; run++) {   // the second reads what the first wrote
    const SimRun r = run_sim(data, prefs, d / "out");
    ASSERT_EQ(r.status, 0) << r.errors << r.said;
    EXPECT_TRUE(fs::exists(data / "Error.out"));
    EXPECT_EQ(fs::file_size(prefs / kGeneral), 1979862u);
    EXPECT_EQ(count_of(r.errors, "is damaged"), 0) << r.errors;
    EXPECT_FALSE(fs::exists(d / "a")) << "nothing went to a folder \"a\"";
    EXPECT_FALSE(fs::exists(d / "c")) << "nothing went to a folder \"c\"";
  }
  fs::remove_all(d);
}

// ---------------------------------------------------------------------------
// Temporaries of an interrupted save
// ---------------------------------------------------------------------------

TEST(InterruptedSave, TemporariesFromBeforeTheRunAreRemoved)
{
  const fs::path d = scratch(), data = d / "data", prefs = d / "prefs";
  own_program_folder(data);
  ASSERT_EQ(run_sim(data, prefs, d / "out").status, 0);
  const std::string general = slurp(prefs / kGeneral);
  const fs::path left[] = {prefs / (std::string(kGeneral) + ".Xa3k9Q"),
                           data / "Output/logbooks/Aerovant Pilot.txt.0bQ7zz"};
  for (const fs::path& p : left) {
    spit(p, general.substr(0, general.size() / 3));
    utimbuf old{1000000000, 1000000000};
    utime(p.c_str(), &old);
  }
  // Files of the user's that only look alike stay.
  spit(prefs / "notes.Xa3k9Q", "mine");
  spit(prefs / kRes, slurp(prefs / kRes));

  const SimRun r = run_sim(data, prefs, d / "out");
  ASSERT_EQ(r.status, 0) << r.errors;
  for (const fs::path& p : left) {
    EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_EQ(count_of(r.errors, "Removed \"" + p.string() + "\""), 1) << r.errors;
  }
  EXPECT_TRUE(fs::exists(prefs / "notes.Xa3k9Q"));
  EXPECT_EQ(count_of(r.errors, "is damaged"), 0) << r.errors;
  EXPECT_EQ(fs::file_size(prefs / kGeneral), general.size());
  fs::remove_all(d);
}

// ---------------------------------------------------------------------------
// Killed while quitting
// ---------------------------------------------------------------------------

static bool is_temporary(const fs::path& p)
{
  const std::string n = p.filename().string();
  if (n.size() < 8 || n[n.size() - 7] != '.') return false;
  for (size_t i = n.size() - 6; i < n.size(); i++)
    if (!isalnum((unsigned char)n[i])) return false;
  return n.find(".prf.") != std::string::npos || n.find(".txt.") != std::string::npos;
}

static std::vector<fs::path> temporaries(const std::vector<fs::path>& folders)
{
  std::vector<fs::path> out;
  for (const fs::path& f : folders)
    if (fs::is_directory(f))
      for (const auto& e : fs::directory_iterator(f))
        if (is_temporary(e.path())) out.push_back(e.path());
  return out;
}

static double now_s()
{
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + t.tv_nsec * 1e-9;
}

// One run of the simulator that is killed `delay` seconds after its quit
// began (the moment its first temporary file shows); a negative delay lets
// it finish.  Returns how long its quit took from that moment to its end,
// or -1 when no temporary was seen.
static double run_killed(const fs::path& data, const fs::path& prefs, double delay)
{
  const std::vector<fs::path> folders = {prefs, data / "Output/logbooks"};
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execl(AV_AEROVANT_EXE, AV_AEROVANT_EXE, "--data", data.c_str(), "--prefs", prefs.c_str(), "--frames", "3",
          "--fixed-dt", "0.02", (char*)nullptr);
    _exit(127);
  }
  double began = -1;
  for (;;) {
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) return began < 0 ? -1 : now_s() - began;
    if (began < 0 && !temporaries(folders).empty()) began = now_s();
    if (began >= 0 && delay >= 0 && now_s() - began >= delay) {
      kill(pid, SIGKILL);
      waitpid(pid, &st, 0);
      return now_s() - began;
    }
    usleep(200);
  }
}

// Five kills at random moments of the quit in a row, each run's start
// clearing what the one before left; four such rows make twenty.
class KilledWhileQuitting : public ::testing::TestWithParam<int> {};

TEST_P(KilledWhileQuitting, LeavesEveryEarlierFileWholeAndNoTemporaryAfterTheNextRun)
{
  const fs::path d = scratch(), data = d / "data", prefs = d / "prefs";
  own_program_folder(data);
  const std::vector<fs::path> folders = {prefs, data / "Output/logbooks"};
  // A whole run writes every file once and shows how long quitting takes.
  const double quit = run_killed(data, prefs, -1);
  ASSERT_GT(quit, 0) << "the quit wrote through temporaries";
  std::map<fs::path, std::string> earlier;
  // Every file the quit writes; the lock a running copy holds is no save.
  for (const fs::path& f : folders)
    for (const auto& e : fs::directory_iterator(f))
      if (e.path().extension() != ".lock") earlier[e.path()] = slurp(e.path());
  ASSERT_TRUE(earlier.count(prefs / kGeneral));

  uint32_t x = 12345u + 977u * (uint32_t)GetParam();
  int left_behind = 0;
  for (int k = 0; k < 5; k++) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    const double delay = quit * (double)(x % 1000) / 1000.0;
    run_killed(data, prefs, delay);
    left_behind += (int)temporaries(folders).size();
    // Every file there before is there still, whole: as it was, or as a
    // complete later save (the same size for the fixed-size general file).
    for (const auto& [path, bytes] : earlier) {
      ASSERT_TRUE(fs::exists(path)) << path << " after a kill " << delay << " s into the quit";
      const std::string now = slurp(path);
      if (path.filename() == kGeneral) EXPECT_EQ(now.size(), bytes.size()) << delay;
      else EXPECT_GE(now.size(), 10u) << path;
    }
  }
  // The next whole run reads every file as sound and leaves no temporary.
  const SimRun r = run_sim(data, prefs, d / "out");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(count_of(r.errors, "is damaged"), 0) << r.errors;
  EXPECT_TRUE(temporaries(folders).empty());
  for (const fs::path& f : folders)
    for (const auto& e : fs::directory_iterator(f))
      EXPECT_EQ(e.path().string().find(".damaged"), std::string::npos) << e.path();
  RecordProperty("temporaries_left_by_kills", left_behind);
  fs::remove_all(d);
}

INSTANTIATE_TEST_SUITE_P(TwentyKills, KilledWhileQuitting, ::testing::Range(0, 4));
