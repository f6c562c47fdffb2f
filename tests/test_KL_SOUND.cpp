// Sound slots on the silent device: reading WAV files (and refusing bad ones
// with their alert), playing, stopping and releasing, the switches and views
// that keep a slot quiet, volume and frequency, and the program running with
// and without a sound device.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "platform.h"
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

std::string u32(uint32_t v)
{
  std::string s(4, '\0');
  for (int k = 0; k < 4; k++) s[k] = (char)((v >> (8 * k)) & 0xff);
  return s;
}
std::string u16(unsigned v) { return u32(v).substr(0, 2); }

// The fields and chunks of a WAV file, each of which a case may spoil.
struct Wav {
  std::string riff = "RIFF", wave = "WAVE", fmt_id = "fmt ";
  uint32_t fmt_size = 16;
  unsigned tag = 1, channels = 1, bits = 16;
  uint32_t rate = 22050;
  std::string between = "LIST" + u32(6) + "INFOxy";   // a chunk the reader must skip
  std::string data_id = "data";
  uint32_t data_size = 2000;
  uint32_t data_present = 2000;
  std::string bytes() const
  {
    std::string fmt = u16(tag) + u16(channels) + u32(rate) + u32(rate * channels * bits / 8) +
                      u16(channels * bits / 8) + u16(bits);
    fmt.resize(fmt_size < 64 ? fmt_size : 16, '\0');
    std::string data(data_present, '\0');
    for (uint32_t i = 0; i < data_present; i++) data[i] = (char)((i * 37) & 0xff);
    std::string body = wave + fmt_id + u32(fmt_size) + fmt + between + data_id + u32(data_size) + data;
    return riff + u32((uint32_t)body.size()) + body;
  }
};

class SoundSlots : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() /
          ("sound_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    memset(&set, 0, sizeof set);
    memset(&pln, 0, sizeof pln);
    snprintf(rad_path, KL_STR, "%s/", dir.c_str());
    snprintf(wav_path, KL_STR, "%s/", dir.c_str());
    snprintf(set.plane_path[0], KL_STR, "%s/Plane.acf", dir.c_str());
    snprintf(set.plane_name[0], KL_STR, "Plane.acf");
    mnw.sound_on = 1;
    set.radio_chatter = 1;
    con.view_is_external = 0;
    mnw.sound_avail = init_sound();
    ASSERT_EQ(mnw.sound_avail, 1) << "the null sound driver opens as a device";
    MACIBM_fatal_trap = throw_fatal;
    reopen_log();
  }
  void TearDown() override
  {
    MACIBM_fatal_trap = nullptr;
    dispose_sound();
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  void reopen_log()
  {
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    ASSERT_NE(xer, nullptr);
  }
  std::string log()
  {
    fflush(xer);
    return slurp(dir / "Error.out");
  }
  void put(const char* name, const std::string& bytes) { spit(dir / name, bytes); }
};

TEST_F(SoundSlots, AGoodFileLoadsPastOtherChunks)
{
  put("good.wav", Wav().bytes());
  fill_buffer(50, "good.wav");
  EXPECT_EQ(buffer_inited[50], 1);
  EXPECT_EQ(buffer_playing[50], 0);
  // 2000 bytes of 16-bit mono samples: 1000 sample frames.
  EXPECT_NEAR(net.sound_duration[50], 1000.0f / 22050.0f, 1e-7f);
  EXPECT_EQ(std::string(sound_file_of(50)), (dir / "good.wav").string());
  // Stereo and 8-bit samples are PCM too.
  Wav stereo;
  stereo.channels = 2;
  stereo.bits = 8;
  stereo.data_size = stereo.data_present = 3000;
  put("stereo.wav", stereo.bytes());
  fill_buffer(51, "stereo.wav");
  EXPECT_EQ(buffer_inited[51], 1);
  EXPECT_NEAR(net.sound_duration[51], 1500.0f / 22050.0f, 1e-7f);
  EXPECT_EQ(log(), "");
}

TEST_F(SoundSlots, ABadFileGetsItsOwnAlert)
{
  struct Case {
    const char* what;
    std::function<void(Wav&)> spoil;
    std::vector<std::string> lines;   // "@" stands for the path
  };
  const std::string rate_l1 =
      "This sound is not saved at 22050 hz! WAVs must be saved at 22050 hz! Open this sound with any sound editing "
      "program and save it with a frequency of 22050 hz!";
  const std::string rate_l2 =
      "In Windows, you can use SoundRecorder, which comes with windws and can be run from "
      "START:PROGRAMS:ACCESSORIES. Mac users SoundEdit or SoundApp.";
  const std::string rate_l3 =
      "Notify the designer of this airplane that their sounds are not all saved at 22050 hz, like they must be!";
  const char* kDamaged = "The sound file is damaged: put back a sound copy of it.";
  const std::vector<Case> cases = {
      {"no RIFF", [](Wav& w) { w.riff = "RIFX"; }, {"This is not a RIFF file.", "@", kDamaged, ""}},
      {"not a WAVE", [](Wav& w) { w.wave = "AVI "; }, {"This is not a WAVE file.", "@", kDamaged, ""}},
      {"no fmt chunk", [](Wav& w) { w.fmt_id = "fmtx"; }, {"WAVE file has no fmt chunk.", "@", kDamaged, ""}},
      {"a format larger than the file", [](Wav& w) { w.fmt_size = 0x7ffffff0u; },
       {"Failed to read format chunk opening sound.", "@", kDamaged, ""}},
      {"a format too small to hold its fields", [](Wav& w) { w.fmt_size = 8; },
       {"Failed to read format chunk opening sound.", "@", kDamaged, ""}},
      {"floating-point samples", [](Wav& w) { w.tag = 3; w.bits = 32; },
       {"The sound file is not a PCM file!", "It must be!", "", "@"}},
      {"44100 Hz", [](Wav& w) { w.rate = 44100; }, {rate_l1, rate_l2, rate_l3, "@"}},
      {"no data chunk", [](Wav& w) { w.data_id = "dada"; }, {"WAVE file has no data chunk.", "@", kDamaged, ""}},
      {"an empty data chunk", [](Wav& w) { w.data_size = w.data_present = 0; },
       {"The sound-file data chunk has no data.", "@", kDamaged, ""}},
      {"cut short", [](Wav& w) { w.data_present = 100; }, {"Failed to read data chunk opening sound.", "@", kDamaged, ""}},
      {"a data size of 4 GB", [](Wav& w) { w.data_size = 0xffffffffu; },
       {"Failed to read data chunk opening sound.", "@", kDamaged, ""}},
      {"24-bit samples", [](Wav& w) { w.bits = 24; w.data_size = w.data_present = 2400; },
       {"The sound file's format is none that plays: it must hold 1 or 2 channels of 8 or 16 bits.", "@", kDamaged,
        ""}},
  };
  for (const Case& c : cases) {
    reopen_log();
    Wav w;
    c.spoil(w);
    put("bad.wav", w.bytes());
    buffer_inited[60] = 0;
    EXPECT_THROW(fill_buffer(60, "bad.wav"), fatal_alert) << c.what;
    std::string want;
    for (const std::string& l : c.lines) want += (l == "@" ? (dir / "bad.wav").string() : l) + "\n";
    EXPECT_EQ(log(), want) << c.what;
    EXPECT_EQ(buffer_inited[60], 0) << c.what;
  }

  // The file ends inside the data size.
  reopen_log();
  // RIFF header 12, format chunk 24, skipped chunk 14, "data" 4, then half
  // of the size.
  put("cut.wav", Wav().bytes().substr(0, 12 + 24 + 14 + 4 + 2));
  EXPECT_THROW(fill_buffer(60, "cut.wav"), fatal_alert);
  EXPECT_EQ(log(), "Failed to read data size.\n" + (dir / "cut.wav").string() +
                       "\nThe sound file is damaged: put back a sound copy of it.\n\n");
}

TEST_F(SoundSlots, MissingFilesAndSlotsOutOfRangeAreFatal)
{
  struct Case {
    int slot;
    const char* first;
  };
  const Case cases[] = {{-1, "checkrange sound out of range lo!"}, {95, "checkrange sound out of range hi!"},
                        {70, "Cannot open a certain sound file!"}};
  for (const Case& c : cases) {
    reopen_log();
    EXPECT_THROW(fill_buffer(c.slot, "nowhere.wav"), fatal_alert) << c.slot;
    EXPECT_EQ(log().substr(0, strlen(c.first) + 1), std::string(c.first) + "\n") << c.slot;
  }
  reopen_log();
  EXPECT_THROW(play_buffer(95, 0, 1, 1), fatal_alert);
  EXPECT_THROW(stop_buffer(-3), fatal_alert);
  EXPECT_THROW(set_frq_vol(1, 1, 200), fatal_alert);
  EXPECT_EQ(log(), "checkrange sound out of range hi!\n\n\n\ncheckrange sound out of range lo!\n\n\n\n"
                   "checkrange sound out of range hi!\n\n\n\n");
}

TEST_F(SoundSlots, ASlotLoadsPlaysStopsAndIsReleased)
{
  put("tone.wav", Wav().bytes());
  fill_buffer(12, "tone.wav");
  play_buffer(12, 1, 1, 1);
  EXPECT_EQ(buffer_playing[12], 1);
  EXPECT_EQ(plat_sound_sounding(12), 1);
  set_frq_vol(1.3f, 0.5f, 12);
  stop_buffer(12);
  EXPECT_EQ(buffer_playing[12], 0);
  EXPECT_EQ(plat_sound_sounding(12), 0);
  // Played once, it keeps its mark until stopped.
  play_buffer(12, 0, 1, 1);
  EXPECT_EQ(buffer_playing[12], 1);
  // Loading again replaces the samples and leaves the slot stopped.
  fill_buffer(12, "tone.wav");
  EXPECT_EQ(buffer_inited[12], 1);
  dispose_sound();
  EXPECT_EQ(mnw.sound_avail, 0);
  EXPECT_EQ(buffer_inited[12], 0);
  play_buffer(12, 1, 1, 1);   // nothing to play on
  EXPECT_EQ(buffer_playing[12], 0);
  EXPECT_EQ(log(), "");
}

// Slots given the same samples in the same format share one block on the
// device, whatever file they came from; each still plays, stops and is
// released on its own, and a block goes only with the last slot holding it.
TEST_F(SoundSlots, SlotsWithTheSameSamplesShareOneBlock)
{
  Wav other;
  other.data_present = other.data_size = 1998;   // the same pattern, two bytes short
  Wav stereo;
  stereo.channels = 2;   // the same bytes, read as another format
  put("a.wav", Wav().bytes());
  put("copy of a.wav", Wav().bytes());
  put("b.wav", other.bytes());
  put("stereo.wav", stereo.bytes());
  EXPECT_EQ(plat_sound_buffers(), 0);
  fill_buffer(45, "a.wav");
  fill_buffer(46, "copy of a.wav");
  EXPECT_EQ(plat_sound_buffers(), 1);
  fill_buffer(47, "b.wav");
  fill_buffer(48, "stereo.wav");
  EXPECT_EQ(plat_sound_buffers(), 3);
  EXPECT_FLOAT_EQ(net.sound_duration[46], net.sound_duration[45]);
  EXPECT_FLOAT_EQ(net.sound_duration[48], net.sound_duration[45] / 2);

  // Two slots of one block play and stop apart.
  play_buffer(45, 1, 1, 1);
  play_buffer(46, 1, 1, 1);
  stop_buffer(45);
  EXPECT_EQ(plat_sound_sounding(45), 0);
  EXPECT_EQ(plat_sound_sounding(46), 1);
  // Slot 45 takes b's samples: a's block stays for 46, which sounds on.
  fill_buffer(45, "b.wav");
  EXPECT_EQ(plat_sound_buffers(), 3);
  EXPECT_EQ(plat_sound_sounding(46), 1);
  EXPECT_FLOAT_EQ(net.sound_duration[45], net.sound_duration[47]);
  // Released, 47 leaves b's block to 45, which still plays.
  plat_sound_release(47);
  EXPECT_EQ(plat_sound_buffers(), 3);
  play_buffer(45, 1, 1, 1);
  EXPECT_EQ(plat_sound_sounding(45), 1);
  plat_sound_release(46);
  EXPECT_EQ(plat_sound_buffers(), 2);
  plat_sound_release(45);
  EXPECT_EQ(plat_sound_buffers(), 1);
  EXPECT_EQ(log(), "");
}

TEST_F(SoundSlots, SwitchesAndViewsKeepSlotsQuiet)
{
  put("tone.wav", Wav().bytes());
  for (int s : {2, 12, 13, 18, 19, 24, 50}) fill_buffer(s, "tone.wav");
  struct Case {
    const char* what;
    int sound_on, chatter, external;
    std::vector<int> plays, quiet;
  };
  const std::vector<Case> cases = {
      {"everything on", 1, 1, 0, {2, 13, 24, 50}, {}},
      {"sound off", 0, 1, 0, {50}, {2, 13, 24}},
      {"chatter off", 1, 0, 0, {2, 13}, {50}},
      {"outside view", 1, 1, 1, {2, 12, 19}, {13, 18, 24, 50}},
  };
  for (const Case& c : cases) {
    play_engine_wind_rain(0);
    mnw.sound_on = c.sound_on;
    set.radio_chatter = c.chatter;
    con.view_is_external = c.external;
    for (int s : c.plays) play_buffer(s, 1, 1, 1);
    for (int s : c.quiet) play_buffer(s, 1, 1, 1);
    for (int s : c.plays) EXPECT_EQ(buffer_playing[s], 1) << c.what << " slot " << s;
    for (int s : c.quiet) EXPECT_EQ(buffer_playing[s], 0) << c.what << " slot " << s;
  }
  // A slot left playing is stopped by the stop of everything.
  play_engine_wind_rain(0);
  for (int s = 0; s < SOUND_SLOTS; s++) EXPECT_EQ(buffer_playing[s], 0) << s;
  EXPECT_EQ(plat_sound_sounding(2), 0);
  // A slot that was never loaded does not start.
  mnw.sound_on = 1;
  con.view_is_external = 0;
  play_buffer(3, 1, 1, 1);
  EXPECT_EQ(buffer_playing[3], 0);
}

TEST_F(SoundSlots, EnginesWindAndRainStartTogether)
{
  put("tone.wav", Wav().bytes());
  for (int s = 0; s <= 11; s++) fill_buffer(s, "tone.wav");
  struct Case {
    int ac_type, engines;
    float temp, rain;
    int playing[12];
  };
  const Case cases[] = {
      {0, 3, 15, 0, {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
      {1, 2, 15, 0.5f, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
      {2, 1, -2, 0.5f, {1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
      {0, 0, 20, 0.01f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    play_engine_wind_rain(0);
    pln[0].ac_type = c.ac_type;
    pln[0].num_engines = c.engines;
    atm.temp_sea_C = c.temp;
    atm.prec_rat = c.rain;
    play_engine_wind_rain(1);
    for (int s = 0; s < 12; s++) EXPECT_EQ(buffer_playing[s], c.playing[s]) << c.ac_type << " slot " << s;
  }
}

TEST(SoundShape, VolumeAndFrequencyFollowTheirRatios)
{
  // Attenuation = sqrt(0.67 v) * 5000 - 5000 hundredths of a decibel,
  // worked here: v = 1 gives 0.818535 * 5000 - 5000 = -907.3; v = 0.5 gives
  // 0.578792 * 5000 - 5000 = -2106.0; v = 0.1 gives -3705.8.
  struct Vol {
    float v;
    int cb;
  };
  const Vol vols[] = {{1, -907}, {0.5f, -2106}, {0.1f, -3705}, {0, -5000}, {-1, -5000}, {2, 0}};
  for (const Vol& c : vols) EXPECT_EQ(sound_attenuation(c.v), c.cb) << c.v;
  struct Frq {
    float r;
    int hz;
  };
  const Frq frqs[] = {{1, 22050}, {0.5f, 11025}, {1.37f, 30208}, {0.001f, 100}, {5, 100000}, {-1, 100}};
  for (const Frq& c : frqs) EXPECT_EQ(sound_frequency(c.r), c.hz) << c.r;
}

// ---------------------------------------------------------------------------
// The program with and without a device
// ---------------------------------------------------------------------------

struct ProgramRun {
  int status;
  std::string errors;
};

ProgramRun run_aerovant(const fs::path& d, const char* drivers)
{
  fs::remove_all(d);
  make_data_folder(d / "data");
  const std::string cmd = std::string("ALSOFT_DRIVERS=") + drivers + " '" AV_AEROVANT_EXE "' --data '" +
                          (d / "data").string() + "' --prefs '" + (d / "prefs").string() +
                          "' --frames 40 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ProgramRun r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.errors = slurp(d / "data" / "Error.out");
  return r;
}

// Any alert of the sound device or the sound loader.
bool sound_alert_in(const std::string& log)
{
  for (const char* t : {"Sound init failure!", "Cannot open a certain sound file!", "This is not a RIFF file.",
                        "This is not a WAVE file.", "not a PCM file", "22050 hz", "opening sound", "data chunk",
                        "none that plays", "could not be made ready to play", "Can't play buffer!", "Can't stop buffer!",
                        "checkrange sound"})
    if (log.find(t) != std::string::npos) return true;
  return false;
}

TEST(SoundProgram, RunsWithTheSilentDriverAndWithoutAnyDevice)
{
  const fs::path d = fs::temp_directory_path() / ("sound_run_" + std::to_string(getpid()));
  // The null driver is a device: every default sound of the aircraft loads.
  const ProgramRun with = run_aerovant(d / "null", "null");
  EXPECT_EQ(with.status, 0) << with.errors;
  EXPECT_FALSE(sound_alert_in(with.errors)) << with.errors;
  // No driver at all: no device opens, and the program flies on silent.
  const ProgramRun without = run_aerovant(d / "none", "nodriver");
  EXPECT_EQ(without.status, 0) << without.errors;
  EXPECT_FALSE(sound_alert_in(without.errors)) << without.errors;
  fs::remove_all(d);
}

TEST(SoundDevice, AnUnknownDriverOpensNothing)
{
  // The device the program would open with no driver that exists.
  setenv("ALSOFT_DRIVERS", "nodriver", 1);
  EXPECT_EQ(init_sound(), 0);
  EXPECT_EQ(plat_sound_ready(), 0);
  mnw.sound_avail = 0;
  fill_buffer(9, "anything.wav");   // silent: nothing is read
  EXPECT_EQ(buffer_inited[9], 0);
  setenv("ALSOFT_DRIVERS", "null", 1);
}

}  // namespace
