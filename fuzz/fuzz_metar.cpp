// fuzz_metar.cpp -- the weather report reader on an arbitrary "metar.skf",
// with three region airports (one of them with a three-letter identifier)
// and one outside the region to match against.  Whatever the bytes, the
// result is -1 or a region airport with four letters, and the decoded
// classes stay within their ranges.
#include "fuzz_common.h"

#include <cmath>
#include <cstring>

#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"

static void add_airport(const char* id, float lat, float lon, float elev, int inreg)
{
  const int a = ++apt_wrl_max, r = ++rwy_wrl_max;
  snprintf(apt_id[a], APT_ID_LEN, "%s", id);
  apt_h[a] = elev;
  apt_inreg[a] = (char)inreg;
  apt_lo_ind[a] = apt_hi_ind[a] = r;
  rwy_lat[r] = lat;
  rwy_lon[r] = lon;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::setup();
  static bool tables;
  if (!tables) {
    tables = true;
    KL_init_constants();
    clear_world_tables(0);
    add_airport("KSEA", 47.449f, -122.309f, 132.0f, 1);
    add_airport("KBFI", 47.530f, -122.302f, 6.0f, 1);
    add_airport("S50", 47.300f, -122.200f, 20.0f, 1);
    add_airport("KPDX", 45.589f, -122.597f, 9.0f, 0);
    fuzz::put_str(app_path, fuzz::folder());
  }
  fuzz::put_file(data, size, "metar.skf");
  float time = 0, base[2] = {0, 0}, top[2] = {0, 0}, vis = 0, temp = 0, dewp = 0, dir = 0, spd = 0, gust = 0,
        press = 0;
  int type[2] = {0, 0}, pclass = 0, plevel = 0;
  int got = -2;
  fuzz::run([&] {
    got = get_METAR(47.45f, -122.31f, &time, type, base, top, &vis, &pclass, &plevel, &temp, &dewp, &dir, &spd,
                    &gust, &press);
  });
  if (got != -1 && got != 0 && got != 1) abort();
  for (int k = 0; k < 2; k++) {
    if (type[k] < 0 || type[k] > 4) abort();
    if (!std::isfinite(base[k]) || !std::isfinite(top[k])) abort();
  }
  if (pclass < 0 || pclass > 2 || plevel < 0 || plevel > 3) abort();
  for (float v : {time, vis, temp, dewp, dir, spd, gust, press})
    if (!std::isfinite(v)) abort();
  return 0;
}
