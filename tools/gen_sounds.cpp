// gen_sounds.cpp -- writes the default sounds of the simulator: the engine,
// wind, rain and warning sounds synthesised here, the spoken call-outs and
// the background radio chatter rendered by the speech synthesiser.  Every
// file is a RIFF WAVE of 16-bit mono PCM at 22050 Hz, the one format the
// sound loader takes.
//
// Usage: gen_sounds SOUNDS_DIR
// writes SOUNDS_DIR/<name>.wav and SOUNDS_DIR/radio chatter/<name>.wav.
//
// The output is the same bytes on every run: the noise comes from a fixed
// seeded generator, and the synthesiser is run with fixed voice, rate and
// pitch, synchronously, so nothing depends on timing.
#include <espeak-ng/speak_lib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gen_common.h"

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;

using Samples = std::vector<float>;   // -1 .. 1

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

void put16(std::string& s, unsigned v)
{
  s += (char)(v & 0xff);
  s += (char)((v >> 8) & 0xff);
}
void put32(std::string& s, uint32_t v)
{
  put16(s, v & 0xffff);
  put16(s, v >> 16);
}

bool write_wav(const std::string& path, const std::vector<int16_t>& pcm)
{
  const uint32_t data = (uint32_t)(pcm.size() * 2);
  std::string s = "RIFF";
  put32(s, 36 + data);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);            // PCM
  put16(s, 1);            // mono
  put32(s, kRate);
  put32(s, kRate * 2);    // bytes a second
  put16(s, 2);            // bytes a sample frame
  put16(s, 16);           // bits
  s += "data";
  put32(s, data);
  for (int16_t v : pcm) put16(s, (uint16_t)v);
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) {
    fprintf(stderr, "gen_sounds: cannot write %s\n", path.c_str());
    return false;
  }
  const bool ok = fwrite(s.data(), 1, s.size(), f) == s.size();
  return fclose(f) == 0 && ok;
}

std::vector<int16_t> to_pcm(const Samples& x, float peak)
{
  float top = 1e-6f;
  for (float v : x) top = std::max(top, std::fabs(v));
  std::vector<int16_t> out(x.size());
  for (size_t i = 0; i < x.size(); i++) out[i] = (int16_t)std::lround(x[i] / top * peak * 32767.0f);
  return out;
}

// ---------------------------------------------------------------------------
// Synthesis
// ---------------------------------------------------------------------------

// The generator's own noise, the same sequence on every run.
struct Noise {
  uint32_t x;
  explicit Noise(uint32_t seed) : x(seed * 2654435761u + 12345u) {}
  float next()
  {
    x = x * 1664525u + 1013904223u;
    return (float)(x >> 8) / 8388608.0f - 1.0f;
  }
};

// Noise through a one-pole low-pass of corner `hz`.
Samples low_noise(size_t n, float hz, uint32_t seed)
{
  Noise r(seed);
  const float a = 1.0f - std::exp(-2 * kPi * hz / kRate);
  Samples x(n);
  float y = 0;
  for (size_t i = 0; i < n; i++) x[i] = y += a * (r.next() - y);
  return x;
}

// A looping sound must end where it starts: the last `fade` samples are
// cross-faded into the first ones, and the loop is that much shorter.
Samples loopable(Samples x, size_t fade)
{
  if (fade * 2 >= x.size()) return x;
  const size_t n = x.size() - fade;
  for (size_t i = 0; i < fade; i++) {
    const float t = (float)i / (float)fade;
    x[i] = x[i] * t + x[n + i] * (1 - t);
  }
  x.resize(n);
  return x;
}

// A steady engine: harmonics of a firing or blade frequency over a band of
// noise.  Whole periods of the fundamental fill the loop, so it repeats
// without a click.
Samples engine(float base, const std::vector<float>& harmonics, float noise_hz, float noise_amt, uint32_t seed)
{
  const int periods = (int)std::lround(base * 1.0f);   // about a second
  const size_t n = (size_t)std::lround(periods * kRate / base);
  Samples noise = loopable(low_noise(n + 2000, noise_hz, seed), 2000);
  Samples x(n);
  for (size_t i = 0; i < n; i++) {
    const float ph = 2 * kPi * base * (float)i / kRate;
    float v = 0;
    for (size_t h = 0; h < harmonics.size(); h++) v += harmonics[h] * std::sin(ph * (float)(h + 1));
    x[i] = v + noise_amt * noise[i];
  }
  return x;
}

// A pure tone with soft ends.
Samples tone(float hz, float seconds, float ramp = 0.005f)
{
  const size_t n = (size_t)(seconds * kRate);
  Samples x(n);
  const size_t r = (size_t)(ramp * kRate);
  for (size_t i = 0; i < n; i++) {
    float env = 1;
    if (i < r) env = (float)i / r;
    if (n - i < r) env = (float)(n - i) / r;
    x[i] = env * std::sin(2 * kPi * hz * (float)i / kRate);
  }
  return x;
}

Samples& append(Samples& a, const Samples& b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Samples silence(float seconds) { return Samples((size_t)(seconds * kRate), 0.0f); }

// A decaying burst of filtered noise: touchdowns, thunder, the crash.
Samples burst(float seconds, float hz, float decay, uint32_t seed, float thump_hz = 0)
{
  Samples x = low_noise((size_t)(seconds * kRate), hz, seed);
  for (size_t i = 0; i < x.size(); i++) {
    const float t = (float)i / kRate;
    float v = x[i];
    if (thump_hz > 0) v += 0.6f * std::sin(2 * kPi * thump_hz * t);
    x[i] = v * std::exp(-t / decay) * std::min(1.0f, t * 400);
  }
  return x;
}

// A tone whose pitch moves linearly between two frequencies.
Samples sweep(float from, float to, float seconds)
{
  const size_t n = (size_t)(seconds * kRate);
  Samples x(n);
  float ph = 0;
  for (size_t i = 0; i < n; i++) {
    const float f = from + (to - from) * (float)i / (float)n;
    ph += 2 * kPi * f / kRate;
    x[i] = std::sin(ph);
  }
  return loopable(x, 400);
}

// ---------------------------------------------------------------------------
// Speech
// ---------------------------------------------------------------------------

std::vector<int16_t> speech_out;

int take_speech(short* wav, int n, espeak_EVENT*)
{
  if (wav && n > 0) speech_out.insert(speech_out.end(), wav, wav + n);
  return 0;
}

bool speech_ready()
{
  static int rate = 0;
  if (rate) return rate == kRate;
  rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) {
    rate = -1;
    return false;
  }
  espeak_SetSynthCallback(take_speech);
  if (espeak_SetVoiceByName("en") != EE_OK) return false;
  espeak_SetParameter(espeakRATE, 165, 0);
  espeak_SetParameter(espeakPITCH, 45, 0);
  espeak_SetParameter(espeakVOLUME, 100, 0);
  return rate == kRate;
}

// The phrase as samples at the loader's rate, with a short pause at each end.
bool speak(const char* text, std::vector<int16_t>& out)
{
  if (!speech_ready()) return false;
  speech_out.clear();
  if (espeak_Synth(text, strlen(text) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) != EE_OK)
    return false;
  if (espeak_Synchronize() != EE_OK || speech_out.empty()) return false;
  out.assign(kRate / 20, 0);
  out.insert(out.end(), speech_out.begin(), speech_out.end());
  out.insert(out.end(), kRate / 20, 0);
  return true;
}

struct Spoken {
  const char* file;
  const char* text;
};

// Call-outs and voice warnings of the cockpit.
const Spoken kCallouts[] = {
    {"1000ft", "one thousand"}, {"500ft", "five hundred"}, {"400ft", "four hundred"},
    {"300ft", "three hundred"}, {"200ft", "two hundred"},  {"100ft", "one hundred"},
    {"50ft", "fifty"},          {"40ft", "forty"},         {"30ft", "thirty"},
    {"20ft", "twenty"},         {"10ft", "ten"},           {"mini", "minimums"},
    {"glid", "glide slope"},    {"wshr", "wind shear, wind shear"}, {"caut", "caution"},
    {"sink", "sink rate"},      {"pull", "pull up, pull up"},       {"tcas", "traffic, traffic"},
};

// Background radio traffic between controllers and other aircraft.
const Spoken kChatter[] = {
    {"chatter_01", "November four two seven, climb and maintain five thousand."},
    {"chatter_02", "Center, November eight one five, level at flight level two four zero."},
    {"chatter_03", "November three six alpha, turn left heading two seven zero, vectors for the approach."},
    {"chatter_04", "Tower, November six two niner, ready for departure runway one six."},
    {"chatter_05", "November one one bravo, contact departure one two four point five. Good day."},
    {"chatter_06", "November seven seven zero, descend and maintain three thousand, altimeter two niner niner two."},
    {"chatter_07", "Approach, November five four kilo, with information delta, ten miles north."},
    {"chatter_08", "November two eight echo, traffic two o'clock, five miles, opposite direction."},
    {"chatter_09", "November nine three one, runway two four, cleared to land, wind two five zero at eight."},
    {"chatter_10", "Ground, November four four papa, taxi to runway zero six with the numbers."},
    {"chatter_11", "November six one six, cross the runway, then contact ground point niner."},
    {"chatter_12", "November three three golf, squawk four five two one, radar contact."},
};

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    fprintf(stderr, "usage: gen_sounds SOUNDS_DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const std::string chatter_dir = dir + "radio chatter/";
  if (!gen::make_folders(dir) || !gen::make_folders(chatter_dir)) return 1;

  struct Made {
    const char* file;
    Samples x;
    float peak;
  };
  std::vector<Made> made;

  // Engines: pistons bark at their firing rate, turbines whine over a roar,
  // jets roar, rockets hiss, rotors beat slowly.
  made.push_back({"eng_RCP", engine(45, {1, 0.8f, 0.55f, 0.35f, 0.25f, 0.15f}, 900, 0.35f, 1), 0.8f});
  {
    Samples t = engine(60, {1, 0.3f, 0.1f}, 1500, 0.7f, 2);
    for (size_t i = 0; i < t.size(); i++) t[i] += 0.25f * std::sin(2 * kPi * 3000 * (float)i / kRate);
    made.push_back({"eng_TRB", t, 0.8f});
  }
  made.push_back({"eng_JET", engine(40, {0.4f, 0.2f}, 2500, 1.0f, 4), 0.8f});
  made.push_back({"eng_ROC", engine(30, {0.2f}, 6000, 1.0f, 5), 0.8f});
  made.push_back({"eng_HRCP", engine(36, {1, 0.7f, 0.4f, 0.3f}, 700, 0.3f, 6), 0.8f});
  made.push_back({"eng_HTRB", engine(50, {0.8f, 0.3f}, 1800, 0.7f, 7), 0.8f});
  made.push_back({"eng_GYR", engine(12, {1, 0.5f, 0.2f}, 300, 0.4f, 8), 0.8f});
  made.push_back({"eng_STRT", engine(20, {1, 0.6f, 0.3f, 0.2f}, 600, 0.3f, 9), 0.7f});
  made.push_back({"revt", engine(25, {0.3f}, 1200, 1.0f, 10), 0.8f});

  // Environment loops.
  made.push_back({"rumb", loopable(low_noise(kRate + 2000, 120, 11), 2000), 0.8f});
  made.push_back({"wind", loopable(low_noise(2 * kRate + 4000, 500, 12), 4000), 0.7f});
  {
    Samples rain = loopable(low_noise(2 * kRate + 4000, 5000, 13), 4000);
    Noise drops(14);
    for (size_t i = 0; i < rain.size(); i++)
      if (drops.next() > 0.997f) rain[i] += 1.5f;
    made.push_back({"rain", rain, 0.6f});
  }
  made.push_back({"flap", engine(110, {0.6f, 0.3f, 0.2f}, 800, 0.3f, 15), 0.5f});

  // Variometer tones: falling low, climbing high.
  made.push_back({"desc", sweep(320, 280, 1.0f), 0.5f});
  {
    Samples beeps;
    for (int k = 0; k < 2; k++) append(append(beeps, tone(880, 0.2f)), silence(0.05f));
    made.push_back({"clim", beeps, 0.5f});
  }

  // One-shot noises.
  made.push_back({"thun", burst(3.0f, 80, 0.9f, 16), 0.9f});
  made.push_back({"gear", burst(0.6f, 400, 0.15f, 17, 60), 0.8f});
  made.push_back({"lrun", burst(0.5f, 1500, 0.12f, 18), 0.8f});
  made.push_back({"lwet", burst(0.7f, 3000, 0.2f, 19), 0.7f});
  made.push_back({"loff", burst(0.8f, 250, 0.25f, 20, 45), 0.8f});
  made.push_back({"lwat", burst(1.2f, 4000, 0.4f, 21), 0.7f});
  made.push_back({"boom", burst(2.0f, 200, 0.5f, 22, 35), 1.0f});

  // Warnings: the stall warning and gear horn sound, the traffic and
  // caution chimes are spoken below.
  {
    Samples stall;
    for (int k = 0; k < 4; k++) append(append(stall, tone(1200, 0.12f)), silence(0.03f));
    made.push_back({"stal", stall, 0.6f});
    Samples horn = tone(420, 0.6f);
    Samples second = tone(630, 0.6f);
    for (size_t i = 0; i < horn.size(); i++) horn[i] += 0.6f * second[i];
    append(horn, silence(0.2f));
    made.push_back({"gwrn", horn, 0.6f});
  }

  // Morse identifier elements of a navigation aid's 1020 Hz keying.
  {
    Samples dot = tone(1020, 0.1f), dash = tone(1020, 0.3f);
    made.push_back({"mdot", append(dot, silence(0.1f)), 0.5f});
    made.push_back({"mdas", append(dash, silence(0.1f)), 0.5f});
  }

  for (const Made& m : made)
    if (!write_wav(dir + m.file + ".wav", to_pcm(m.x, m.peak))) return 1;

  for (const Spoken& s : kCallouts) {
    std::vector<int16_t> pcm;
    if (!speak(s.text, pcm)) {
      fprintf(stderr, "gen_sounds: the speech synthesiser did not render \"%s\"\n", s.text);
      return 1;
    }
    if (!write_wav(dir + s.file + ".wav", pcm)) return 1;
  }
  for (const Spoken& s : kChatter) {
    std::vector<int16_t> pcm;
    if (!speak(s.text, pcm)) {
      fprintf(stderr, "gen_sounds: the speech synthesiser did not render \"%s\"\n", s.text);
      return 1;
    }
    if (!write_wav(chatter_dir + s.file + ".wav", pcm)) return 1;
  }
  espeak_Terminate();
  return 0;
}
