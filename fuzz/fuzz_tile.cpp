// Fuzz target: the scenery tile readers.  The input is shaped into a tile
// the readers must take without a fatal alert (fatal alerts end the
// program, so the fields whose faults are fatal are drawn inside their
// ranges): the first byte picks the version (650, 631, 61), the grid takes
// its 10-byte nodes from the input over and over with position codes held on
// the tile, then objects of types 1..8 on the tile, line groups on the tile,
// and whatever is left becomes the texture names, raw.  The editor's reader
// and the simulator's reader both read the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "KL_BIG_FUN_tile.h"
#include "KL_FILE.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_obj.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "TILE_READ.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

static void no_load(int, const char*) {}

static const std::string& work_dir()
{
  static std::string dir;
  if (dir.empty()) {
    char tmpl[64];
    snprintf(tmpl, sizeof tmpl, "%s", access("/dev/shm", W_OK) == 0 ? "/dev/shm/fuzz_tile_XXXXXX"
                                                                     : "/tmp/fuzz_tile_XXXXXX");
    if (!mkdtemp(tmpl)) abort();
    dir = tmpl;
    std::string block = dir + "/Earth/+30-120";
    std::string cus = dir + "/Custom";
    if (system(("mkdir -p '" + block + "' '" + cus + "'").c_str()) != 0) abort();
    KL_init_constants();
    mnw.planet = 0;
    snprintf(ear_path, KL_STR, "%s/Earth/", dir.c_str());
    snprintf(cus_path, KL_STR, "%s/Custom/", dir.c_str());
    env.lat_sou = 33;
    env.lon_wes = -119;
    mnw.lox = mnw.loz = -1e7f;
    mnw.hix = mnw.hiz = 1e7f;
    flt[0].y = 0;
    apt_lcl_max = -1;
    tile_tex_loader = no_load;
  }
  return dir;
}

struct Bytes {
  const uint8_t* p;
  size_t n, at = 0;
  uint8_t next() { return n ? p[at++ % n] : 0; }
  uint32_t u32()
  {
    uint32_t v = 0;
    for (int k = 0; k < 4; k++) v |= (uint32_t)next() << (8 * k);
    return v;
  }
  bool left() const { return at < n; }
};

template <class T> static void put(std::string& s, T v) { s.append((const char*)&v, sizeof v); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 2) return 0;
  const std::string file = work_dir() + "/Earth/+30-120/+33-119.env";
  Bytes in{data + 1, size - 1};
  static const int versions[3] = {650, 631, 61};
  const int version = versions[data[0] % 3];

  std::string s = "i";
  put<int32_t>(s, version);
  for (int k = 0; k < 151 * 201; k++) {
    put<int32_t>(s, (int32_t)(in.u32() % 100000000u));   // on the tile
    s += (char)in.next();
    s += (char)in.next();
    // The terrain code: any placement and orientation, a land use or custom
    // texture the editor's reader takes (any other is a damaged tile).
    const int32_t place = (int32_t)(in.u32() % 2000) * 1000000, turn = (int32_t)(in.next() % 5) * 100000;
    put<int32_t>(s, place + turn + (int32_t)(in.u32() % (CUS_TEX_SLOT0 + TILE_TEX_NAMES)));
  }
  const size_t tail = in.at < in.n ? in.at : in.n;   // the input once through, then the rest
  in.at = tail;
  const int objects = in.left() ? in.next() % 16 : 0;
  for (int k = 0; k < objects; k++) {
    const int type = 1 + in.next() % 8;
    put<int32_t>(s, type);
    put<float>(s, 33.0f + (in.next() % 101) / 100.0f);
    put<float>(s, -119.0f + (in.next() % 101) / 100.0f);
    put<float>(s, (float)(int16_t)(in.next() | in.next() << 8));
    if (type == 8)
      for (int c = 0; c < TILE_NAME_LEN; c++) s += (char)in.next();
  }
  put<int32_t>(s, 99);
  const int groups = version == 650 ? 6 : version == 631 ? 5 : 4;
  for (int g = 0; g < groups; g++) {
    const int nodes = in.left() ? in.next() % 32 : 0;
    for (int k = 0; k < nodes; k++) {
      if (g == 4) {
        put<float>(s, 33.0f + (in.next() % 101) / 100.0f);
        put<float>(s, -119.0f + (in.next() % 101) / 100.0f);
        s += (in.next() & 1) ? 'e' : 'c';
      } else {
        int code = (int)(in.u32() % 100000000u);
        if (code == 99) code = 98;
        put<int32_t>(s, (in.next() & 1) ? -code : code);
      }
    }
    if (g == 4) {
      put<float>(s, 99.0f);
      put<float>(s, 99.0f);
      s += 'g';
    } else {
      put<int32_t>(s, 99);
    }
  }
  // Whole texture names only, at most one per custom land use: a tail that
  // is not is a damaged tile, which the reader refuses with a fatal alert.
  if (in.at < in.n) {
    size_t rest = in.n - in.at;
    rest -= rest % TILE_NAME_LEN;
    if (rest > (size_t)TILE_TEX_NAMES * TILE_NAME_LEN) rest = (size_t)TILE_TEX_NAMES * TILE_NAME_LEN;
    s.append((const char*)in.p + in.at, rest);
  }

  FILE* f = fopen(file.c_str(), "wb");
  if (!f) abort();
  fwrite(s.data(), 1, s.size(), f);
  fclose(f);

  inf_use = 0;
  tile_edit.map_lat_file = 33;
  tile_edit.map_lon_file = -119;
  if (read_terrain(1) != 1) abort();
  tile_obj_max = -1;
  for (int& m : tile_line_max) m = -1;
  memset(cus_tex_name, 0, sizeof cus_tex_name);
  // The reader places objects and lays line features into the region's
  // tables: each input starts them empty, as a region load does.
  reset_object_tables();
  clear_region_tables();
  read_quadrant(33, -119, 150, 0, 1);
  return 0;
}
