// fuzz_world_db.cpp -- the world database reader on arbitrary bytes.  The
// first byte picks which file the rest becomes (0 the planet's "apt.dat",
// 1 "nav.dat", 2 "fix.dat", 3 a custom scenery "apt.dat" read over a planet
// file whose airports it may replace) and whether the bytes follow a good
// header (bit 2 clear) or are the whole file; the other files are small and
// good.  A read that ends without a fatal alert must leave every table
// inside its capacity and every airport's runway range inside the runway
// table.
#include <cstring>

#include "INITNAV.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "fuzz_common.h"

static const char kHead[] = "I\n600 Fuzz.\n";

static void put_text(const std::string& name, const std::string& text)
{
  fuzz::put_file((const uint8_t*)text.data(), text.size(), name);
}

static void check_tables()
{
  if (apt_wrl_max < -1 || apt_wrl_max >= APT_WRL_CAP) abort();
  if (rwy_wrl_max < -1 || rwy_wrl_max >= RWY_WRL_CAP) abort();
  if (nav_wrl_max < -1 || nav_wrl_max >= NAV_WRL_CAP) abort();
  if (fix_wrl_max < -1 || fix_wrl_max >= FIX_WRL_CAP) abort();
  for (int a = 0; a <= apt_wrl_max; a++) {
    if (!memchr(apt_id[a], 0, APT_ID_LEN) || !memchr(apt_name[a], 0, APT_NAME_LEN)) abort();
    if (apt_hi_ind[a] < apt_lo_ind[a]) continue;   // no records
    if (apt_lo_ind[a] < 0 || apt_hi_ind[a] > rwy_wrl_max) abort();
  }
  for (int r = 0; r <= rwy_wrl_max; r++)
    if (!memchr(rwy_numstr[r], 0, RWY_NUM_LEN)) abort();
  for (int n = 0; n <= nav_wrl_max; n++)
    if (!memchr(nav_id[n], 0, NAV_ID_LEN) || !memchr(nav_name[n], 0, NAV_NAME_LEN)) abort();
  for (int f = 0; f <= fix_wrl_max; f++)
    if (!memchr(fix_name[f], 0, FIX_NAME_LEN)) abort();
  if (nav.gps_apt_index < 0 || (apt_wrl_max >= 0 && nav.gps_apt_index > apt_wrl_max)) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1) return 0;
  fuzz::setup();
  static bool folders;
  if (!folders) {
    folders = true;
    KL_init_constants();
    fuzz::put_str(ear_path, fuzz::folder() + "Earth nav data/");
    fuzz::put_str(cus_path, fuzz::folder() + "Custom Scenery/");
  }
  mnw.planet = 0;
  const int file = data[0] % 4, whole = data[0] & 4;
  const std::string bytes((const char*)data + 1, size - 1);
  const std::string input = whole ? bytes : kHead + bytes;

  put_text("Earth nav data/apt.dat",
           file == 0 ? input
                     : std::string(kHead) +
                           "1 100 1 0 KAAA Alpha\n"
                           "10 10.0 20.0 09x 90.0 9000 0 0 150 1234412\n"
                           "1 200 0 0 KBBB Bravo\n"
                           "10 10.5 20.5 xxx 90.0 3000 0 0 75 1111111\n99\n");
  put_text("Earth nav data/nav.dat",
           file == 1 ? input : std::string(kHead) + "3 10.0 20.0 100 11000 45 ABC VOR\n99\n");
  put_text("Earth nav data/fix.dat", file == 2 ? input : std::string(kHead) + "10.0 20.0 FIX\n99 0\n");
  const std::string custom = "Custom Scenery/Fuzz/Earth nav data/apt.dat";
  if (file == 3) put_text(custom, input);
  else std::filesystem::remove(fuzz::folder() + custom);

  nav.gps_apt_index = 7;
  bool refused = true;
  fuzz::run([&] {
    read_aptnavfix_dat();
    refused = false;
  });
  inf_close();
  if (!refused) check_tables();
  return 0;
}
