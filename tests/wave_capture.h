// What the sound device played, written by OpenAL Soft's wave-writer
// driver, read back for the tests that listen to a run.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace wave {

namespace fs = std::filesystem;

struct Capture {
  int rate = 0, channels = 0, bits = 0;
  std::vector<float> mono;   // -1 .. 1, channels averaged
  // Root-mean-square level between two times, s.
  double rms(double from, double to) const
  {
    const size_t a = (size_t)(fmax(from, 0) * rate), b = (size_t)fmin(to * rate, (double)mono.size());
    if (b <= a) return 0;
    double sum = 0;
    for (size_t i = a; i < b; i++) sum += mono[i] * mono[i];
    return sqrt(sum / (double)(b - a));
  }
  // As rms, without what lies below about 20 Hz: a sample played far below
  // its rate swings slowly and is not heard, however large the swing.
  double rms_heard(double from, double to) const
  {
    const size_t a = (size_t)(fmax(from, 0) * rate), b = (size_t)fmin(to * rate, (double)mono.size());
    const size_t w = (size_t)(rate / 20);
    if (b <= a + w) return 0;
    double run = 0, sum = 0;
    for (size_t i = a; i < a + w; i++) run += mono[i];
    for (size_t i = a + w; i < b; i++) {
      const double v = mono[i - w / 2] - run / (double)w;   // the sample less its local mean
      sum += v * v;
      run += mono[i] - mono[i - w];
    }
    return sqrt(sum / (double)(b - a - w));
  }
  double seconds() const { return rate > 0 ? (double)mono.size() / rate : 0; }
  // The frequency, Hz in whole steps from lo to hi, that carries the most
  // energy between two times (a single-bin transform at each step).
  double strongest(double from, double to, int lo, int hi) const
  {
    const size_t a = (size_t)(fmax(from, 0) * rate), b = (size_t)fmin(to * rate, (double)mono.size());
    double best = 0, best_f = 0;
    for (int f = lo; f <= hi; f++) {
      const double w = 2 * M_PI * f / rate, k = 2 * cos(w);
      double s1 = 0, s2 = 0;
      for (size_t i = a; i < b; i++) {
        const double s0 = mono[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
      }
      const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
      if (power > best) {
        best = power;
        best_f = f;
      }
    }
    return best_f;
  }
};

inline uint32_t le32(const std::string& s, size_t at)
{
  return (uint32_t)(unsigned char)s[at] | ((uint32_t)(unsigned char)s[at + 1] << 8) |
         ((uint32_t)(unsigned char)s[at + 2] << 16) | ((uint32_t)(unsigned char)s[at + 3] << 24);
}

inline Capture read_capture(const fs::path& file)
{
  Capture c;
  const std::string b = slurp(file);
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0) return c;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    uint32_t size = le32(b, at + 4);
    const size_t body = at + 8;
    if (id == "fmt ") {
      c.channels = (unsigned char)b[body + 2] | ((unsigned char)b[body + 3] << 8);
      c.rate = (int)le32(b, body + 4);
      c.bits = (unsigned char)b[body + 14] | ((unsigned char)b[body + 15] << 8);
    } else if (id == "data") {
      // A writer stopped without its sizes filled in leaves the rest as data.
      if (size == 0 || body + size > b.size()) size = (uint32_t)(b.size() - body);
      const int frame = c.channels * 2;
      if (c.bits != 16 || frame <= 0) return c;
      for (size_t i = body; i + frame <= body + size; i += frame) {
        float sum = 0;
        for (int ch = 0; ch < c.channels; ch++) {
          const int16_t v = (int16_t)((unsigned char)b[i + 2 * ch] | ((unsigned char)b[i + 2 * ch + 1] << 8));
          sum += (float)v / 32768.0f;
        }
        c.mono.push_back(sum / (float)c.channels);
      }
      return c;
    }
    at = body + size + (size & 1);
  }
  return c;
}

// Makes the next device a wave writer into `file` (16-bit mono at 22050 Hz).
inline void capture_into(const fs::path& dir, const fs::path& file)
{
  const fs::path conf = dir / "alsoft.conf";
  spit(conf, "[general]\ndrivers = wave\nfrequency = 22050\nchannels = mono\nsample-type = int16\n\n[wave]\nfile = " +
                 file.string() + "\n");
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
}

inline void back_to_the_null_driver()
{
  unsetenv("ALSOFT_CONF");
  setenv("ALSOFT_DRIVERS", "null", 1);
}

}  // namespace wave
