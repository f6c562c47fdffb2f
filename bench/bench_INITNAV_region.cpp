// Loading the whole scenery region around the start (six Earth tiles with
// their airports' runway strips and menus, objects and line features), the
// default world's own region, and one one-tile shift.  The
// tiles come from the default data's Earth scenery folder when it holds any;
// while it holds none the set-up writes a region of busy tiles with the
// editor's tile writer.  Texture loading is left out (the bitmap loader's
// cost, not the region's).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "INITNAV.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

static void no_load(int, const char*) {}

static int code_of(int i, int j)
{
  if ((i + j) % 29 == 0) return 100000 + 14;   // some water
  const int o = 1 + (i + j) % 4;
  return o * 100000 + ((i / 10 + j / 10) % 5 == 0 ? 1 : 2 + (i * 7 + j * 3) % 12);
}

// Writes tile (lat0, lon0): a gently rolling grid, 300 objects and five
// line groups of 800 points.
static void write_tile(int lat0, int lon0)
{
  tile_edit.map_lat_file = lat0;
  tile_edit.map_lon_file = lon0;
  for (int i = 0; i <= 150; i++)
    for (int j = 0; j <= 200; j++) {
      planelat[i][j] = lat0 + j / 200.0f;
      planelon[i][j] = lon0 + i / 150.0f;
      planexyz[i][j][1] = 200.0f + 3 * i - 2 * j + 40 * sinf(0.1f * i) * cosf(0.07f * j);
      code_to_state(&landuse[i][j], planest[i][j], &tex_polys[i][j], &i_in[i][j], &j_in[i][j],
                    &ter_body_id[i][j], code_of(i, j), 650);
    }
  tile_obj_max = -1;
  for (int n = 0; n < 300; n++)
    tile_obj[++tile_obj_max] = {2 + n % 5, lat0 + 0.1f + n / 400.0f, lon0 + 0.1f + n / 400.0f, 80, ""};
  for (int g = 0; g < TILE_LINE_GROUPS; g++) {
    tile_line_max[g] = -1;
    if (g == 4) continue;   // taxiway lines come with airports
    for (int n = 0; n < 800; n++)
      tile_line[g][++tile_line_max[g]] = {lat0 + 0.05f + n / 1000.0f, lon0 + 0.05f + n / 1100.0f,
                                          n % 40 == 39 ? -999.0f : 1.0f};
  }
  for (auto& t : tile_edit.texpath) snprintf(t, TILE_NAME_LEN, "Untitled");
  mnw.custom_scene_path[0] = 0;
  write_anything(200);
}

static bool has_tiles(const fs::path& folder)
{
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec))
    if (e.path().extension() == ".env") return true;
  return false;
}

// Twelve airports of four runway records each in the region.
static void fill_airports()
{
  clear_world_tables(0);
  for (int a = 0; a < 12; a++) {
    const int apt = ++apt_wrl_max;
    snprintf(apt_id[apt], APT_ID_LEN, "K%03d", a);
    snprintf(apt_name[apt], APT_NAME_LEN, "FIELD %d", a);
    apt_h[apt] = 250.0f + 10 * a;
    apt_lo_ind[apt] = rwy_wrl_max + 1;
    for (int r = 0; r < 4; r++) {
      const int k = ++rwy_wrl_max;
      snprintf(rwy_numstr[k], RWY_NUM_LEN, r == 3 ? "xxx" : r ? "27x" : "09L");
      rwy_lat[k] = 33.2f + 0.13f * a + 0.01f * r;
      rwy_lon[k] = -118.8f + 0.21f * a;
      rwy_hdng[k] = 90;
      rwy_len[k] = 2500.0f - 400 * r;
      rwy_width[k] = 45;
      rwy_code[k] = 1000000;
    }
    apt_hi_ind[apt] = rwy_wrl_max;
  }
}

struct region_setup {
  fs::path dir;
  bool generated = false;
  void make()
  {
    KL_init_constants();
    inf_use = 0;
    mnw.planet = 0;
    tile_tex_loader = no_load;
    const fs::path def = fs::path(AV_DATA_DIR) / "Resources" / "Earth nav data";
    if (has_tiles(def)) {
      snprintf(ear_path, KL_STR, "%s/", def.c_str());
    } else {
      generated = true;
      dir = fs::temp_directory_path() / ("av_bench_region_" + std::to_string(getpid()));
      fs::remove_all(dir);
      fs::create_directories(dir / "Earth");
      snprintf(ear_path, KL_STR, "%s/Earth/", dir.c_str());
      for (int lat = 33; lat <= 34; lat++)
        for (int lon = -120; lon <= -116; lon++) {
          char name[32];
          return_latlon_str_ENV(lat, lon, name);
          std::string n = name;
          n[n.find('\\')] = '/';
          fs::create_directories((dir / "Earth" / n).parent_path());
          write_tile(lat, lon);
        }
    }
    fs::create_directories(fs::temp_directory_path() / "av_bench_region_custom");
    snprintf(cus_path, KL_STR, "%s/", (fs::temp_directory_path() / "av_bench_region_custom").c_str());
    cd_path[0] = 0;
    flt[0].y = 100;
    msc.loc_apt_wrl = -1;
    fill_airports();
    reset_object_tables();   // as the general initialisation leaves them
  }
  ~region_setup()
  {
    if (generated) fs::remove_all(dir);
  }
};

static void BM_load_region_whole(benchmark::State& state)
{
  region_setup s;
  s.make();
  for (auto _ : state) {
    env.lat_sou = 33;
    env.lon_wes = -119;
    load_region(1, "bench");
    benchmark::ClobberMemory();
  }
  // The last load must have read the tiles and laid the airports out.
  if (s.generated && (landuse[1][1] == 15 || mnw.map_max_elev < 200))
    state.SkipWithError("the tiles were not read");
  if (apt_lcl_max != 11 || ram.geo_runways_used != 47)
    state.SkipWithError("the airports were not laid out");
  state.SetLabel(s.generated ? "generated tiles" : "default data tiles");
}
BENCHMARK(BM_load_region_whole)->Unit(benchmark::kMillisecond);

// The default world itself around KSBD: its database (airports with their
// buildings, the VORs), its six tiles with their objects, roads, railways,
// power lines and rivers, and every step the region load lays over them.
static void BM_load_region_default_world(benchmark::State& state)
{
  region_setup s;
  s.make();
  if (s.generated) {
    state.SkipWithError("the default data has no Earth tiles");
    return;
  }
  inf_use = 0;
  read_aptnavfix_dat();
  reset_object_tables();
  for (auto _ : state) {
    env.lat_sou = 33;
    env.lon_wes = -119;
    load_region(1, "bench");
    benchmark::ClobberMemory();
  }
  if (apt_lcl_max < 10 || mnw.mas_max < 20 || mnw.road_max < 10)
    state.SkipWithError("the default region was not dressed");
  state.counters["objects"] = mnw.mas_max + 1;
  state.counters["road_nodes"] = mnw.road_max + 1;
}
BENCHMARK(BM_load_region_default_world)->Unit(benchmark::kMillisecond);

static void BM_shift_region(benchmark::State& state)
{
  region_setup s;
  s.make();
  env.lat_sou = 33;
  env.lon_wes = -119;
  load_region(1, "bench");
  flt[0].double_x = flt[0].x = 1000;
  flt[0].double_y = flt[0].y = 100;
  flt[0].double_z = flt[0].z = -2000;
  int k = 0;
  for (auto _ : state) {
    // West and east in turn, so the region stays over the written tiles.
    const bool west = (k++ % 2) == 0;
    env.lon_wes += west ? -1 : 1;
    load_region(west ? 2 : 3, "shift check");
    benchmark::ClobberMemory();
  }
  if (!(env.lon_wes == -119 || env.lon_wes == -120) || fabsf(flt[0].y - 100) > 2000)
    state.SkipWithError("the shifts did not leave the region where they should");
  if (s.generated && landuse[1][1] == 15) state.SkipWithError("the tiles were not read");
}
BENCHMARK(BM_shift_region)->Unit(benchmark::kMillisecond);
