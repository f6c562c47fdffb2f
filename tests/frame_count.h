// The count of frames a program has presented, which it writes over the
// file named by AV_TEST_FRAME_COUNT after each frame: the sign a test waits
// for when it must know the program got past a frame, however slow the
// machine.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

// What the program last wrote to `file`; -1 before its first frame.
inline long frames_presented_in(const std::filesystem::path& file)
{
  std::FILE* f = std::fopen(file.c_str(), "r");
  if (!f) return -1;
  long n = -1;
  if (std::fscanf(f, "%ld", &n) != 1) n = -1;
  std::fclose(f);
  return n;
}

// Waits until the count in `file` reaches `frames`; false when it has not
// within `limit_s` seconds, a limit only on a hang.
inline bool wait_for_frame(const std::filesystem::path& file, long frames, double limit_s)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_s);
  for (;;) {
    if (frames_presented_in(file) >= frames) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
