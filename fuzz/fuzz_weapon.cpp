// fuzz_weapon.cpp -- the weapon file reader on arbitrary bytes, as the
// simulator reads a station: the input is written to a weapon file in a
// folder of its own and read into a station of the user's aircraft and of
// another slot, converted, measured and reported.  Alerts are unattended:
// no window is open, so they are logged and return at once.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

// The framework's application callbacks; weak, so a shared set linked into
// every target takes their place.
__attribute__((weak)) void APPLICATION_update() {}
__attribute__((weak)) void APPLICATION_handlekey(int, int) {}
__attribute__((weak)) void APPLICATION_handlemenu(int) {}

static std::string fuzz_folder()
{
  static std::string dir;
  if (dir.empty()) {
    char tmpl[] = "/tmp/fuzz_weapon_XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (!made) abort();
    dir = std::string(made) + "/";
    KL_init_constants();
    snprintf(wpn_path, sizeof wpn_path, "%s", dir.c_str());
    xer = fopen("/dev/null", "w");
    cyc = fopen("/dev/null", "w");
    initpln_weapon_reader();
  }
  return dir;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string dir = fuzz_folder();
  const std::string path = dir + "input.wpn";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) fwrite(data, 1, size, f);
  fclose(f);

  read_write_wpn(0, 3, "input.wpn", WPN_READ);
  read_write_wpn(6, 24, "input.wpn", WPN_READ);
  return 0;
}
