// The general initialisation: the keys file (the shipped one, a short one,
// a missing one, a wrong version), the radio chatter picked from its folder
// (one file, none, only folders) and the start values of a first run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "INITGEN.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

struct fatal_alert : std::runtime_error {
  fatal_alert() : std::runtime_error("fatal alert") {}
};
void throw_fatal() { throw fatal_alert(); }

int count_of_text(const std::string& s, const std::string& what)
{
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
  return n;
}

struct InitGen : ::testing::Test {
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("initgen_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    KL_init_constants();
    memset(&set, 0, sizeof set);
    xer = fopen((dir / "Error.out").c_str(), "w");
    MACIBM_fatal_trap = throw_fatal;
  }
  void TearDown() override
  {
    MACIBM_fatal_trap = nullptr;
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  std::string log()
  {
    fflush(xer);
    return slurp(dir / "Error.out");
  }
  void keys_in(const fs::path& folder) { snprintf(key_path, KL_STR, "%s/", folder.c_str()); }
};

// A RIFF WAVE file of 16-bit mono samples at the loaders' rate.
std::string wav()
{
  auto u32 = [](uint32_t v) {
    std::string s(4, '\0');
    for (int k = 0; k < 4; k++) s[k] = (char)((v >> (8 * k)) & 0xff);
    return s;
  };
  auto u16 = [&](unsigned v) { return u32(v).substr(0, 2); };
  std::string fmt = u16(1) + u16(1) + u32(22050) + u32(44100) + u16(2) + u16(16);
  std::string data(400, '\x11');
  std::string body = "WAVEfmt " + u32(16) + fmt + "data" + u32((uint32_t)data.size()) + data;
  return "RIFF" + u32((uint32_t)body.size()) + body;
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

TEST_F(InitGen, TheShippedKeysFileGivesEveryCommandAKeyOfItsOwn)
{
  snprintf(key_path, KL_STR, "%sResources/keys/", AV_DATA_DIR);
  init_keys();
  std::set<char> seen;
  for (int i = 0; i < COMMAND_KEYS; i++) {
    const char k = set.key[i];
    EXPECT_TRUE(k > ' ' && k < 127) << "command " << i << " has no printable key";
    seen.insert(k);
  }
  EXPECT_EQ(seen.size(), (size_t)COMMAND_KEYS) << "two commands share a key";
  EXPECT_EQ(set.key[0], 'p');   // pause
  EXPECT_EQ(log(), "");
}

// Every key the program handles is named: each command line of the keys
// file says what its key does, the keys that are always the same (the
// fire key among them) follow the command lines, and the read-me names
// every one of them as the file does.
TEST_F(InitGen, TheKeysFileAndTheReadMeNameEveryKeyTheProgramHandles)
{
  const std::string file = slurp(fs::path(AV_DATA_DIR) / "Resources" / "keys" / "Aerovant.txt");
  // The read-me with its line breaks and indents as single blanks.
  std::string readme;
  for (char c : slurp(fs::path(AV_TEST_FIXTURES) / ".." / ".." / "README.md")) {
    if (c == '\n') c = ' ';
    if (c != ' ' || readme.empty() || readme.back() != ' ') readme += c;
  }
  std::vector<std::string> lines;
  for (size_t at = 0; at < file.size();) {
    size_t e = file.find('\n', at);
    if (e == std::string::npos) e = file.size();
    lines.push_back(file.substr(at, e - at));
    at = e + 1;
  }
  ASSERT_GT(lines.size(), 2u + COMMAND_KEYS);
  for (int i = 0; i < COMMAND_KEYS; i++) {
    const std::string& l = lines[2 + i];
    ASSERT_GT(l.size(), 3u) << "command " << i << " is not described";
    EXPECT_EQ(l[1], ' ') << "command " << i;
    const std::string key = l[0] == '`' ? "`` ` ``" : "`" + l.substr(0, 1) + "`";
    EXPECT_NE(readme.find(key + " " + l.substr(2)), std::string::npos) << "the read-me lacks " << l;
  }
  const std::string fixed = file.substr(file.find(lines[2 + COMMAND_KEYS - 1]));
  // The keys outside the command table, each as the file and the read-me
  // name it: the fire key, Return, the arrows, Tab, the keypad, the
  // function keys and the Control table.
  const struct {
    const char *in_file, *in_readme;
  } keys[] = {
      {"space: fire the armed weapons", "space fires the armed weapons"},
      {"Return: open the ATC menu", "Return opens the ATC menu"},
      {"arrows: move the ATC menu's frame", "the arrows move the frame"},
      {"Tab:", "Tab shows"},
      {"keypad 8 and 2", "Keypad: 8 and 2"},
      {"F1 and F2", "F1 and F2"},
      {"F9 to F12", "F9 to F12"},
      {"Control 1 to 8", "Control 1 to 8"},
      {"Control Shift Q W E R T Y U I", "Control Shift Q W E R T Y U I"},
      {"Control Shift A S D F G H J K", "Control Shift A S D F G H J K"},
      {"Control Shift Z X C V B N M and Control comma", "Z X C V B N M and Control `,`"},
      {"Control Shift O: battery", "Control Shift O battery"},
      {"Control Shift P: avionics", "Control Shift P avionics"},
      {"Control Shift L: generators", "Control Shift L generators"},
      {"Control u: gear up", "Control `u` gear"},
      {"Control d: gear down", "Control `d` gear down"},
      {"Control slash", "Control `/`"},
      {"Control full stop: screenshot", "Control `.` screenshot"},
      {"Control 9: clear weather", "Control `9` clear weather"},
      {"Control 0: bad weather", "Control `0` bad"},
      {"Control q: view 45 degrees left", "Control `q`"},
      {"Control e: view 45 degrees right", "Control `e`"},
  };
  for (const auto& k : keys) {
    EXPECT_NE(fixed.find(k.in_file), std::string::npos) << "the keys file lacks " << k.in_file;
    EXPECT_NE(readme.find(k.in_readme), std::string::npos) << "the read-me lacks " << k.in_readme;
  }
}

TEST_F(InitGen, AShortKeysFileLeavesTheRestAtTheEndOfFileValue)
{
  // Three commands, CR LF line ends, a space as the third key.
  spit(dir / "Aerovant.txt", "I\r\n2 three keys\r\nk first\r\nQ second\r\n  a space\r\n");
  keys_in(dir);
  init_keys();
  EXPECT_EQ(set.key[0], 'k');
  EXPECT_EQ(set.key[1], 'Q');
  EXPECT_EQ(set.key[2], ' ');
  for (int i = 3; i < COMMAND_KEYS; i++) EXPECT_EQ((unsigned char)set.key[i], 255) << i;
  EXPECT_NE(log().find("ends after 3 of the 94 commands: the rest have no key."), std::string::npos) << log();
}

TEST_F(InitGen, AnEmptyLineGivesItsCommandNoKeyAndTheNextLineStillCounts)
{
  spit(dir / "Aerovant.txt", "I\n2\na one\n\nc three\n");
  keys_in(dir);
  init_keys();
  EXPECT_EQ(set.key[0], 'a');
  EXPECT_EQ(set.key[1], '\n');
  EXPECT_EQ(set.key[2], 'c');
}

TEST_F(InitGen, AMissingKeysFileChangesNothingADamagedOneIsSaidAndSetsNoKey)
{
  keys_in(dir);
  set.key[5] = 'x';
  init_keys();
  EXPECT_EQ(set.key[5], 'x');
  EXPECT_EQ(set.key[6], 0);
  EXPECT_NE(log().find("Aerovant.txt\" is missing"), std::string::npos) << log();

  // Another version, and a file whose keys are bytes that are not text.
  for (const char* body : {"I\n1\nk first\n", "I\n2\nk first\n\x01\x02 noise\n"}) {
    spit(dir / "Aerovant.txt", body);
    set.key[0] = 'x';
    init_keys();
    for (int i = 0; i < COMMAND_KEYS; i++) EXPECT_EQ((unsigned char)set.key[i], 255) << body << i;
  }
  EXPECT_EQ(count_of_text(log(), "Aerovant.txt\" is damaged"), 2) << log();
}

// ---------------------------------------------------------------------------
// Radio chatter
// ---------------------------------------------------------------------------

struct Chatter : InitGen {
  void SetUp() override
  {
    InitGen::SetUp();
    fs::create_directories(dir / "chatter");
    snprintf(rad_path, KL_STR, "%s/chatter/", dir.c_str());
    mnw.sound_avail = init_sound();
    ASSERT_EQ(mnw.sound_avail, 1) << "the null sound driver opens as a device";
  }
  void TearDown() override
  {
    dispose_sound();
    InitGen::TearDown();
  }
};

TEST_F(Chatter, OneFileBesideAFolderFillsEveryChatterSlot)
{
  fs::create_directories(dir / "chatter" / "a folder");
  spit(dir / "chatter" / "the only call with a name longer than the listing shows.wav", wav());
  init_chatter();
  const std::string want = (dir / "chatter" / "the only call with a name longer than the listing shows.wav").string();
  for (int s = 45; s <= 94; s++) {
    EXPECT_EQ(buffer_inited[s], 1) << s;
    EXPECT_EQ(std::string(sound_file_of(s)), want) << s;
  }
  EXPECT_STREQ(wrk_path, rad_path);
  EXPECT_EQ(log(), "");
}

TEST_F(Chatter, EveryFileOfTheFolderIsPickedSometime)
{
  for (const char* n : {"a.wav", "b.wav", "c.wav"}) spit(dir / "chatter" / n, wav());
  init_chatter();
  std::set<std::string> used;
  for (int s = 45; s <= 94; s++) used.insert(sound_file_of(s));
  EXPECT_EQ(used.size(), 3u);
}

TEST_F(Chatter, AnEmptyFolderOrOneOfFoldersIsFatal)
{
  EXPECT_THROW(init_chatter(), fatal_alert);
  EXPECT_NE(log().find("Could not find ATC chatter files!"), std::string::npos) << log();
  EXPECT_NE(log().find("I am searching"), std::string::npos);

  fs::create_directories(dir / "chatter" / "only a folder");
  EXPECT_THROW(init_chatter(), fatal_alert);
  EXPECT_NE(log().find("Could not find WAV files for radio chatter in the following path:"), std::string::npos)
      << log();
}

// ---------------------------------------------------------------------------
// Start values
// ---------------------------------------------------------------------------

TEST_F(InitGen, AFirstRunStartsFromTheseValues)
{
  snprintf(app_path, KL_STR, "%s", "/prog/");
  snprintf(set.def_pln_path, KL_STR, "%s", "Aircraft:Test:Test.acf");
  snprintf(set.def_pln_file, KL_STR, "%s", "Test.acf");
  snprintf(set.def_apt_idst, KL_STR, "%s", "KSBDX");
  for (int c = 0; c < NET_CHANNELS; c++) memset(net.str_ipad_them[c], '9', sizeof net.str_ipad_them[c]);
  init_gen_values();
  EXPECT_STREQ(set.plane_path[0], "/prog/Aircraft:Test:Test.acf");
  EXPECT_STREQ(set.plane_name[0], "Test.acf");
  EXPECT_STREQ(msc.apt_id_str, "KSBD");
  // 02:06 universal, 18:06 local, the 1st of April.
  EXPECT_EQ(msc.zulu_time, 7560);
  EXPECT_EQ(msc.locl_time, 65160);
  EXPECT_EQ(msc.locl_date_jan1, 90);
  EXPECT_EQ(nav.transponder, 1200);
  EXPECT_EQ(nav.Nfreq[0], 11170);
  EXPECT_EQ(nav.NfreqSTDBY[1], 11170);
  EXPECT_EQ(nav.Nfreq[5], 11170);
  EXPECT_EQ(nav.Cfreq[1], 12100);
  EXPECT_EQ(nav.CfreqSTDBY[0], 12100);
  EXPECT_EQ(nav.Nfreq[3], 210);
  EXPECT_EQ(nav.gps_vor_index, 2100);
  EXPECT_EQ(nav.gps_ndb_index, 700);
  // The middle of the Earth region's 450 x 400 grid.
  EXPECT_EQ(flt[0].i, 225);
  EXPECT_EQ(flt[0].j, 200);
  for (int c = 0; c < NET_CHANNELS; c++) {
    // No address until one is typed: a slot switched on sends nothing.
    for (int k = 0; k < 16; k++) EXPECT_EQ(net.str_ipad_them[c][k], 0) << c;
    EXPECT_STREQ(net.str_port_them[c], "49000") << c;
  }
  // Weather in metres: 10 nm is 18520 m, 25000 ft 7620 m; the waves of a
  // 1 m sea 12 m long run at 1.34 sqrt(39.37 ft) = 8.408 kt = 4.325 m/s.
  EXPECT_NEAR(atm.vis_rep, 18520, 0.5);
  EXPECT_NEAR(atm.base_h_MSL[1], 7620, 0.1);
  EXPECT_NEAR(atm.tops_h_MSL[1], 6096, 0.1);
  EXPECT_EQ(atm.cld_type[0], 1);
  EXPECT_NEAR(atm.wave_speed, 4.3255f, 0.002f);
  EXPECT_NEAR(atm.altwnd[2], 4572, 0.1);
  EXPECT_GE(atm.weather_seed, 0);
  EXPECT_LE(atm.weather_seed, 1000);
  EXPECT_NEAR(set.cus_v, 102.89f, 0.01f);
  EXPECT_NEAR(set.cus_alt, 1524, 0.01);
  EXPECT_EQ(set.start_running, 1);
  EXPECT_EQ(mnw.prd_max, 0.08f);
  EXPECT_EQ(rel.real_MTBF, 250);
  EXPECT_EQ(mnw.obj_max, -1);
  EXPECT_EQ(mnw.lo_raw_dat[14], 9.9e9f);
  EXPECT_EQ(mnw.hi_raw_dat[0], -9.9e9f);
}

TEST_F(InitGen, TheUpperWindsBlowWithinThirtyDegreesOfTheLowest)
{
  for (int run = 0; run < 200; run++) {
    init_gen_values();
    for (int i = 1; i <= 2; i++) {
      float d = atm.wnddir[i] - atm.wnddir[0];
      if (d > 180) d -= 360;
      if (d < -180) d += 360;
      ASSERT_LE(fabsf(d), 30.0001f) << run << " layer " << i;
      ASSERT_GE(atm.wnddir[i], 0);
      ASSERT_LE(atm.wnddir[i], 360);
    }
    ASSERT_GE(atm.wndspd[0], 2);
    ASSERT_LE(atm.wndspd[0], 5);
  }
}

}  // namespace
