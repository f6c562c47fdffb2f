// What a whole run of the simulator sounds like, captured by the sound
// device's wave writer: engines started running are heard at their pitch
// and well above a cold start; with the sound switch and chatter off the run
// is silent; a text the run speaks is heard.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_SOUND.h"
#include "MENUS.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "test_support.h"
#include "wave_capture.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

// How the run is set up once its preferences are read.
struct run_setup {
  int running, sound_on, chatter;
  const char* say_at_10;   // spoken in frame 10, or null
};
run_setup setup;
int frames_shown;
float engine_rate;         // Hz the device plays engine 0's sample at, last frame
std::string engine_file;

void hook(const char* stage)
{
  if (!strcmp(stage, "splash:Will load your plane.")) {
    set.start_running = setup.running;
    mnw.sound_on = setup.sound_on;
    set.radio_chatter = setup.chatter;
    mnw.voice_on = setup.say_at_10 ? 1 : 0;
  } else if (!strcmp(stage, "present")) {
    frames_shown++;
    if (frames_shown == 10 && setup.say_at_10) speakstring(setup.say_at_10);
    float gain = 0;
    plat_sound_shape_of(0, &gain, &engine_rate);
    engine_file = sound_file_of(0);
  }
}

struct SoundProgram : public ::testing::Test {
  fs::path d, data, prefs;
  void SetUp() override
  {
    d = fs::temp_directory_path() / ("av_sound_run_" + std::to_string(getpid()));
    fs::remove_all(d);
    data = d / "data";
    prefs = d / "prefs";
    make_data_folder(data);
    keep_only_aircraft(data, kDefault);
  }
  void TearDown() override
  {
    wave::back_to_the_null_driver();
    fs::remove_all(d);
  }

  // One 400-frame run in this process, heard through the wave writer.  The
  // sound library reads its settings once a process, so every run writes
  // the same file, moved aside when it ends.
  wave::Capture run(const run_setup& s, const char* name)
  {
    fs::remove_all(prefs);
    fs::create_directories(prefs);
    const fs::path live = fs::temp_directory_path() / ("av_sound_run_" + std::to_string(getpid()) + ".wav");
    const fs::path file = d / (std::string(name) + ".wav");
    fs::remove(live);
    wave::capture_into(d, live);
    std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs",
                                     prefs.string(), "--frames", "400", "--fixed-dt", "0.02"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    EXPECT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
    setup = s;
    frames_shown = 0;
    KL_frame_trace = hook;
    EXPECT_EQ(sim_winmain(), 0) << slurp(data / "Error.out");
    KL_frame_trace = nullptr;
    wave::back_to_the_null_driver();
    EXPECT_EQ(frames_shown, 400);
    EXPECT_EQ(plat_sound_ready(), 0) << "the run closed its sound device";
    if (fs::exists(live)) fs::rename(live, file);
    return wave::read_capture(file);
  }
};

// The last stretch of a capture: 4 s, or its second half when shorter.
double tail_from(const wave::Capture& c) { return fmax(c.seconds() - 4.0, c.seconds() / 2); }

}  // namespace

TEST_F(SoundProgram, EnginesStartedRunningAreHeardAtTheirPitch)
{
  const wave::Capture hot = run({1, 1, 0, nullptr}, "running");
  const float rate = engine_rate;
  const std::string sample_file = engine_file;
  const wave::Capture cold = run({0, 1, 0, nullptr}, "cold");
  ASSERT_EQ(hot.rate, 22050);
  ASSERT_EQ(cold.rate, 22050);
  ASSERT_GT(hot.seconds(), 1.0);
  const double hot_rms = hot.rms_heard(tail_from(hot), hot.seconds());
  const double cold_rms = cold.rms_heard(tail_from(cold), cold.seconds());
  printf("rms running %.5f cold %.5f; engine rate %.0f Hz of %s\n", hot_rms, cold_rms, rate,
         sample_file.c_str());
  EXPECT_GT(hot_rms, 0.01);
  // Cold engines still turn their sample over at the pitch floor, which
  // leaves a low rumble; running ones are far louder.
  EXPECT_GT(hot_rms, 2 * cold_rms);

  // The engine's sample played at the rate the mixer gave it: its strongest
  // frequency moves by that rate over the file's own 22050 Hz.
  const wave::Capture sample = wave::read_capture(sample_file);
  ASSERT_EQ(sample.rate, 22050) << sample_file;
  const double own = sample.strongest(0, fmin(sample.seconds(), 2.0), 20, 3000);
  const double shift = rate / 22050.0;
  const double expect = own * shift;
  // The band searched moves with the sample: at idle a jet's rumble plays
  // at under half the file's rate.
  const double heard = hot.strongest(tail_from(hot), hot.seconds(), 20 * shift, 3000 * shift);
  printf("sample's strongest %.0f Hz, expected %.0f Hz, heard %.0f Hz\n", own, expect, heard);
  EXPECT_NEAR(heard, expect, 0.1 * expect + 3);
}

TEST_F(SoundProgram, WithSoundAndChatterOffTheRunIsSilent)
{
  const wave::Capture c = run({1, 0, 0, nullptr}, "silent");
  ASSERT_EQ(c.rate, 22050);
  ASSERT_GT(c.seconds(), 1.0);
  EXPECT_LT(c.rms(0, c.seconds()), 2e-4);
}

TEST_F(SoundProgram, ATextTheRunSpeaksIsHeard)
{
  const wave::Capture c = run({0, 0, 0, "runway two seven"}, "spoken");
  ASSERT_EQ(c.rate, 22050);
  EXPECT_GT(c.rms_heard(0, c.seconds()), 0.005);
}
