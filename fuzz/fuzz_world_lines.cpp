// Fuzz target: the line codecs of the world database files.  The first byte
// picks the file ("apt.dat", "nav.dat" or "fix.dat"); the rest becomes the
// records after a good header.  The records are read the way the database
// reader walks them, each record read is written back with the codecs, and
// the written file is read again, so both directions meet every input.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "KL_BIG_FUN.h"
#include "KL_FILE.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

// A folder of the target's own; on a memory file system when there is one,
// since the writer syncs each file it puts in place.
static const std::string& work_dir()
{
  static std::string dir;
  if (dir.empty()) {
    char tmpl[64];
    snprintf(tmpl, sizeof tmpl, "%s", access("/dev/shm", W_OK) == 0 ? "/dev/shm/fuzz_world_XXXXXX"
                                                                     : "/tmp/fuzz_world_XXXXXX");
    if (!mkdtemp(tmpl)) abort();
    dir = tmpl;
  }
  return dir;
}

enum { APT_FILE, NAV_FILE, FIX_FILE };

// Reads records until the end record or the first field that does not read;
// with `echo` each record goes on to ouf.
static void read_records(int file, int echo)
{
  for (int guard = 0; guard < 1 << 20; guard++) {
    if (file == FIX_FILE) {
      float lat = 0, lon = 0;
      char name[FIX_NAME_LEN];
      if (!fltscan_quiet(&lat)) return;
      if (lat >= 98.5f && lat < 99.5f) return;   // 99, taken to the nearest whole
      if (!scan_fix_line(&lon, name, nullptr)) return;
      if (echo) fio_fix_line(&lat, &lon, name, 0);
      continue;
    }
    int code = 0;
    if (!intscan_quiet(&code) || code == 99) return;
    if (file == NAV_FILE) {
      float lat, lon, h, hdng;
      int frq;
      char id[NAV_ID_LEN], name[NAV_NAME_LEN];
      if (!scan_nav_line(code, &lat, &lon, &h, &frq, &hdng, id, name, nullptr)) return;
      if (echo) fio_nav_line(&code, &lat, &lon, &h, &frq, &hdng, id, name, 0);
      continue;
    }
    switch (code) {
      case 1: {
        float h;
        int twr, bld;
        char id[APT_ID_LEN], name[APT_NAME_LEN];
        if (!scan_apt_line(&h, &twr, &bld, id, name, nullptr)) return;
        if (echo) fio_apt_line(&h, &twr, &bld, id, name, 0);
        break;
      }
      case 10: {
        float lat, lon, hdng, len, width;
        double disp, blast;
        int rcode, a, b;
        char num[RWY_NUM_LEN];
        if (!scan_rwy_line(&lat, &lon, num, &hdng, &len, &disp, &blast, &width, &rcode, nullptr))
          return;
        split_feet_pair(disp, &a, &b);
        split_feet_pair(blast, &a, &b);
        if (echo) fio_rwy_line(&lat, &lon, num, &hdng, &len, &disp, &blast, &width, &rcode, 0);
        break;
      }
      case 14:
      case 15: {
        float lat, lon, v;
        int ok = (code == 14) ? scan_tower_line(&lat, &lon, &v, nullptr)
                              : scan_start_line(&lat, &lon, &v, nullptr);
        if (!ok) return;
        if (echo) {
          if (code == 14) fio_tower_line(&lat, &lon, &v, 0);
          else fio_start_line(&lat, &lon, &v, 0);
        }
        break;
      }
      default:   // no fields belong to other codes
        break;
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1) return 0;
  const int file = data[0] % 3;
  const int use = (file == NAV_FILE) ? 22 : 21;
  const std::string in_name = work_dir() + "/in.dat", out_name = work_dir() + "/out.dat";

  FILE* f = fopen(in_name.c_str(), "wb");
  if (!f) abort();
  fputs("I\n600 Fuzz input.\n", f);
  fwrite(data + 1, 1, size - 1, f);
  fclose(f);

  char path[KL_STR];
  inf_use = 0;
  snprintf(path, sizeof path, "%s", in_name.c_str());
  if (!inf_open(path, use, 600, 0)) abort();   // the header is always good
  snprintf(path, sizeof path, "%s", out_name.c_str());
  const int writing = ouf_open(path, use, 600);
  read_records(file, writing);
  inf_close();
  if (!writing || !ouf_close()) return 0;

  // What the codecs wrote reads as records again.
  snprintf(path, sizeof path, "%s", out_name.c_str());
  if (inf_open(path, use, 600, 0)) {
    read_records(file, 0);
    inf_close();
  }
  return 0;
}
