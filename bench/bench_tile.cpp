// Reading one scenery tile: the simulator's reader into the region (grid,
// local positions, urban, water and airport passes, objects, lines, texture
// names) and the editor's reader.  The tile is written first by the editor's
// writer; texture loading itself is left out (it is the bitmap loader's
// cost, not the reader's).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "KL_BIG_FUN_tile.h"
#include "KL_FILE.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "TILE_READ.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

static void no_load(int, const char*) {}

static int code_of(int i, int j)
{
  if ((i + j) % 23 == 0) return 1000000 + 400000 + 1000 + (i % 3);
  const int o = 1 + (i + j) % 4;
  return o * 100000 + ((i / 10 + j / 10) % 5 == 0 ? 1 : 2 + (i * 7 + j * 3) % 12);
}

// A program folder holding one busy tile at (33, -119).
static fs::path make_tile()
{
  fs::path dir = fs::temp_directory_path() / ("av_bench_tile_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Earth" / "+30-120");
  fs::create_directories(dir / "Custom");
  KL_init_constants();
  inf_use = 0;
  mnw.planet = 0;
  snprintf(ear_path, KL_STR, "%s/Earth/", dir.c_str());
  snprintf(cus_path, KL_STR, "%s/Custom/", dir.c_str());
  env.lat_sou = 33;
  env.lon_wes = -119;
  mnw.lox = mnw.loz = -1e7f;
  mnw.hix = mnw.hiz = 1e7f;
  tile_tex_loader = no_load;
  tile_edit.map_lat_file = 33;
  tile_edit.map_lon_file = -119;
  for (int i = 0; i <= 150; i++)
    for (int j = 0; j <= 200; j++) {
      planelat[i][j] = 33 + j / 200.0f;
      planelon[i][j] = -119 + i / 150.0f;
      planexyz[i][j][1] = 50.0f + 7 * i - 3 * j;
      code_to_state(&landuse[i][j], planest[i][j], &tex_polys[i][j], &i_in[i][j], &j_in[i][j],
                    &ter_body_id[i][j], code_of(i, j), 650);
    }
  tile_obj_max = -1;
  for (int n = 0; n < 400; n++) tile_obj[++tile_obj_max] = {2 + n % 5, 33.1f + n / 500.0f, -118.9f + n / 500.0f, 80, ""};
  for (int g = 0; g < TILE_LINE_GROUPS; g++) {
    tile_line_max[g] = -1;
    for (int n = 0; n < 2000; n++)
      tile_line[g][++tile_line_max[g]] = {33.05f + n / 2500.0f, -118.95f + n / 2600.0f,
                                          n % 50 == 49 ? -999.0f : 1.0f};
  }
  for (auto& t : tile_edit.texpath) snprintf(t, TILE_NAME_LEN, "Untitled");
  snprintf(tile_edit.texpath[0], TILE_NAME_LEN, "fields");
  snprintf(tile_edit.texpath[1], TILE_NAME_LEN, "rock");
  snprintf(tile_edit.texpath[2], TILE_NAME_LEN, "sand");
  write_anything(200);
  return dir;
}

static void BM_read_quadrant(benchmark::State& state)
{
  const fs::path dir = make_tile();
  flt[0].y = 100;
  apt_lcl_max = -1;
  for (auto _ : state) {
    tile_obj_max = -1;
    for (int& m : tile_line_max) m = -1;
    memset(cus_tex_name, 0, sizeof cus_tex_name);
    landuse[0][0] = -1;
    read_quadrant(33, -119, 0, 0, 1);
    benchmark::ClobberMemory();
  }
  // The last read must have taken the whole tile (type 4 records are read
  // and not kept: 320 of the 400).
  const int want_lines = 2000;
  if (tile_obj_max != 319 || tile_line_max[5] != want_lines - 1 || landuse[13][2] != 2 + (13 * 7 + 2 * 3) % 12)
    state.SkipWithError("the tile did not read whole");
  fs::remove_all(dir);
}
BENCHMARK(BM_read_quadrant)->Unit(benchmark::kMillisecond);

static void BM_read_terrain(benchmark::State& state)
{
  const fs::path dir = make_tile();
  for (auto _ : state) {
    landuse[0][0] = -1;
    const int found = read_terrain(1);
    benchmark::DoNotOptimize(found);
    benchmark::ClobberMemory();
  }
  if (tile_obj_max != 319 || tile_line_max[4] != 1999 || landuse[13][2] != 2 + (13 * 7 + 2 * 3) % 12)
    state.SkipWithError("the tile did not read whole");
  fs::remove_all(dir);
}
BENCHMARK(BM_read_terrain)->Unit(benchmark::kMillisecond);
