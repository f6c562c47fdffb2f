// Speech: the text shown and how long it stays, the voice started with its
// data and refused without it, a new message cutting the old one, nothing
// reaching the speech library without a voice, and what the sound device
// actually played, captured by its wave-writer driver.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "platform.h"
#include "test_support.h"
#include "wave_capture.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

using namespace wave;

const char* kRunway = "runway two seven";

fs::path scratch(const char* what)
{
  const fs::path d = fs::temp_directory_path() / ("speech_" + std::to_string(getpid()) + "_" + what);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Samples of a text said on its own.
int samples_of(const char* text)
{
  EXPECT_EQ(plat_speech_say(text), 1) << text;
  return plat_speech_samples(nullptr);
}

TEST(SpeechText, ShownForATimeThatGrowsWithItsLength)
{
  mnw.voice_avail = 0;
  struct Case {
    std::string text;
    size_t shown_len;
    float seconds;
  };
  const std::string forty = "Cleared to land runway two seven, wind 27";
  ASSERT_EQ(forty.size(), 41u);
  const std::vector<Case> cases = {
      {forty.substr(0, 40), 40, 11.0f},
      {"", 0, 6.0f},
      {"Taxi to runway", 14, 6.0f + 0.125f * 14},
      // Characters, not bytes: "Zürich tower" is 12 characters in 13 bytes.
      {"Z\xc3\xbcrich tower", 13, 6.0f + 0.125f * 12},
      // A text longer than the field is cut to what it holds.
      {std::string(700, 'a'), 499, 6.0f + 0.125f * 499},
  };
  for (const Case& c : cases) {
    mnw.elapsed_time = 123.5f;
    speakstring(c.text.c_str());
    EXPECT_EQ(strlen(mnw.verbal_string), c.shown_len) << c.text;
    EXPECT_EQ(std::string(mnw.verbal_string), c.text.substr(0, c.shown_len));
    EXPECT_NEAR(mnw.verbal_timeout, 123.5f + c.seconds, 1e-4f) << c.text;
  }
  // A cut never splits a character in two.
  const std::string wide = std::string(498, 'a') + "\xc3\xbc" + "b";
  speakstring(wide.c_str());
  EXPECT_EQ(strlen(mnw.verbal_string), 498u);
}

TEST(SpeechText, WithoutAVoiceOrWithSpeechOffNothingReachesTheLibrary)
{
  const int before = plat_speech_calls();
  struct Case {
    int avail, on;
  };
  for (const Case c : {Case{0, 1}, Case{0, 0}, Case{1, 0}}) {
    mnw.voice_avail = c.avail;
    mnw.voice_on = c.on;
    mnw.elapsed_time = 10;
    speakstring("Descend and maintain three thousand");
    EXPECT_STREQ(mnw.verbal_string, "Descend and maintain three thousand");
    EXPECT_NEAR(mnw.verbal_timeout, 10 + 6 + 0.125f * 35, 1e-4f);
  }
  EXPECT_EQ(plat_speech_calls(), before);
  EXPECT_EQ(plat_speech_samples(nullptr), 0);
  mnw.voice_avail = 0;
}

TEST(SpeechVoice, WithoutItsDataThereIsNoVoice)
{
  const fs::path empty = scratch("nodata");
  setenv("ESPEAK_DATA_PATH", empty.c_str(), 1);
  EXPECT_EQ(initspeechsynth(), 0);
  EXPECT_EQ(plat_speech_ready(), 0);
  EXPECT_EQ(plat_speech_say(kRunway), 0);
  unsetenv("ESPEAK_DATA_PATH");
  fs::remove_all(empty);
}

class Speech : public ::testing::Test {
 protected:
  void SetUp() override
  {
    mnw.sound_avail = init_sound();
    ASSERT_EQ(mnw.sound_avail, 1);
    mnw.voice_avail = initspeechsynth();
    ASSERT_EQ(mnw.voice_avail, 1) << "espeak-ng and its data are installed";
    mnw.voice_on = 1;
    mnw.elapsed_time = 50;
  }
  void TearDown() override
  {
    dispose_sound();
    EXPECT_EQ(mnw.voice_avail, 0);
    EXPECT_EQ(plat_speech_ready(), 0);
  }
};

TEST_F(Speech, ATextBecomesSamplesAtTheLibrarysRate)
{
  speakstring(kRunway);
  const int16_t* s = nullptr;
  const int n = plat_speech_samples(&s);
  const int rate = plat_speech_rate();
  EXPECT_EQ(rate, 22050);
  // A few words last between half a second and five seconds, and are heard.
  EXPECT_GT(n, rate / 2);
  EXPECT_LT(n, rate * 5);
  double sum = 0;
  for (int i = 0; i < n; i++) sum += (double)s[i] * s[i];
  EXPECT_GT(sqrt(sum / n), 300.0);
  EXPECT_EQ(plat_sound_voice_sounding(), 1);
}

TEST_F(Speech, TheSecondOfTwoMessagesInAFrameIsTheOneShownAndHeard)
{
  const char* first = "Contact departure on one two four point five, good day";
  const int first_alone = samples_of(first);
  const int alone = samples_of(kRunway);
  plat_speech_purge();
  speakstring(first);
  speakstring(kRunway);
  EXPECT_STREQ(mnw.verbal_string, kRunway);
  // The voice holds the second text's samples only (the library's state
  // may shift its length by a sample or two).
  EXPECT_NEAR(plat_speech_samples(nullptr), alone, alone / 100);
  EXPECT_LT(plat_speech_samples(nullptr), first_alone * 3 / 4);
  EXPECT_EQ(plat_sound_voice_sounding(), 1);
  // Switched off, the voice stops being fed and the text is still shown.
  const int calls = plat_speech_calls();
  mnw.voice_on = 0;
  speakstring("Squawk one two zero zero");
  EXPECT_EQ(plat_speech_calls(), calls);
  EXPECT_STREQ(mnw.verbal_string, "Squawk one two zero zero");
}

double seconds_since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

TEST(SpeechCapture, ASpokenTextIsHeardAndANewOneCutsItOff)
{
  const fs::path d = scratch("capture");
  const fs::path file = d / "capture.wav";
  capture_into(d, file);
  const auto t0 = std::chrono::steady_clock::now();
  mnw.sound_avail = init_sound();
  ASSERT_EQ(mnw.sound_avail, 1) << "the wave writer opens as a device";
  mnw.voice_avail = initspeechsynth();
  ASSERT_EQ(mnw.voice_avail, 1);
  mnw.voice_on = 1;

  // A long message, cut after a moment by a short one.
  speakstring("This is a long announcement that goes on for several seconds so that it would still be "
              "sounding well after the short one has ended.");
  const double long_s = (double)plat_speech_samples(nullptr) / plat_speech_rate();
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  const double cut_at = seconds_since(t0);
  speakstring(kRunway);
  const double short_s = (double)plat_speech_samples(nullptr) / plat_speech_rate();
  ASSERT_GT(long_s, cut_at + short_s + 1.5) << "the long message outlasts the short one by far";
  // Wait past the end of the short message to where the long one would
  // still be sounding.
  const double quiet_from = cut_at + short_s + 0.4, quiet_to = fmin(long_s - 0.2, quiet_from + 1.0);
  while (seconds_since(t0) < quiet_to + 0.3) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(plat_sound_voice_sounding(), 0);
  dispose_sound();
  back_to_the_null_driver();

  const Capture c = read_capture(file);
  ASSERT_EQ(c.rate, 22050);
  ASSERT_GT(c.mono.size(), (size_t)(quiet_to * c.rate * 0.9));
  // Heard while each message plays; silence where only the first could be.
  EXPECT_GT(c.rms(0.1, cut_at - 0.05), 0.01);
  EXPECT_GT(c.rms(cut_at + 0.1, cut_at + short_s - 0.1), 0.01);
  EXPECT_LT(c.rms(quiet_from, quiet_to), 2e-4);
  fs::remove_all(d);
}

TEST(SpeechCapture, WithSpeechOffTheDevicePlaysNothing)
{
  const fs::path d = scratch("silent");
  const fs::path file = d / "capture.wav";
  capture_into(d, file);
  mnw.sound_avail = init_sound();
  ASSERT_EQ(mnw.sound_avail, 1);
  mnw.voice_avail = initspeechsynth();
  mnw.voice_on = 0;
  speakstring(kRunway);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  dispose_sound();
  back_to_the_null_driver();
  const Capture c = read_capture(file);
  ASSERT_EQ(c.rate, 22050);
  ASSERT_GT(c.mono.size(), (size_t)(0.5 * c.rate));
  // Nothing above the device's own dither.
  EXPECT_LT(c.rms(0, 10), 2e-4);
  fs::remove_all(d);
}

}  // namespace
