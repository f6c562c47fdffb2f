// fuzz_common.h -- what every fuzz target shares: the framework callbacks a
// program supplies, one temporary program folder per process, the input
// written there as the file a reader opens, and fatal alerts turned into a
// return so a refused file ends one run, not the fuzzing.  Header only; each
// target includes it once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Kl_MNW.h"
#include "platform.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fuzz {

struct refused {};   // a fatal alert ended the read

inline void throw_refused() { throw refused{}; }

// The temporary folder of this process, with a trailing '/'.  Made once,
// removed when the process ends.
inline const std::string& folder()
{
  static std::string dir;
  if (dir.empty()) {
    char tmpl[] = "/tmp/av_fuzz_XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (!made) abort();
    dir = std::string(made) + "/";
    std::atexit([] { std::error_code ec; std::filesystem::remove_all(dir, ec); });
  }
  return dir;
}

// Once per process: alerts in their unattended form (logged, answered at
// once), a fatal alert unwinding back to run() instead of ending the process.
inline void setup()
{
  static bool done;
  if (done) return;
  done = true;
  plat_opt.frames = 1L << 40;
  MACIBM_fatal_trap = throw_refused;
  folder();
}

// Writes the input as `name` below the folder (making its folders) and
// returns the full path in the program's ':'-free form.
inline std::string put_file(const uint8_t* data, size_t size, const std::string& name)
{
  const std::string path = folder() + name;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size) fwrite(data, 1, size, f);
  fclose(f);
  return path;
}

// Copies a path into a buffer of the framework's string size.
inline void put_str(char* dst, const std::string& src)
{
  snprintf(dst, KL_STR, "%s", src.c_str());
}

// Runs one read; a fatal alert is the reader's refusal and ends it there.
template <class F>
void run(F&& read)
{
  try {
    read();
  } catch (const refused&) {
  }
}

}  // namespace fuzz
