// Building the aircraft model of the default airliner: lofting, bodies,
// normals, paint coordinates and extents (no GL window, so no textures).
// The build runs when an aircraft or its stores load, never per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "INITPLN.h"
#include "KL_DRPLANE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace fs = std::filesystem;

// The framework's three callbacks; nothing here runs a frame.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

std::string colon(std::string p)
{
  for (char& c : p)
    if (c == '/') c = ':';
  return p;
}

void BM_build_default_airliner_model(benchmark::State& state)
{
  const std::string dir =
      (fs::temp_directory_path() / ("bench_model_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir);
  KL_init_constants();
  snprintf(app_path, sizeof app_path, "%s", colon(AV_DATA_DIR).c_str());
  snprintf(afl_path, sizeof afl_path, "%s", colon(std::string(AV_DATA_DIR) + "Airfoils/").c_str());
  MACIBM_set_folder_paths();   // the bitmaps and other resource folders
  cyc = fopen((dir + "Aerovant.out").c_str(), "w");
  xer = fopen((dir + "Error.out").c_str(), "w");
  const std::string path =
      std::string(AV_DATA_DIR) + "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";
  if (!fs::exists(path)) {
    state.SkipWithError("no default aircraft in the data tree");
    return;
  }
  snprintf(set.plane_path[0], KL_STR, "%s", colon(path).c_str());
  snprintf(set.plane_name[0], KL_STR, "%s", "Airliner-400.acf");
  load_plane(0);
  set.cycout = 0;
  if (!pln[0].part_eq[36] || pln[0].els[8] <= 0) {
    state.SkipWithError("the default aircraft did not load");
    return;
  }
  const float size_x = pln[0].size_x, size_z = pln[0].size_z;
  for (auto _ : state) {
    load_plane_geo(0, 0, 0, 0);
    benchmark::ClobberMemory();
  }
  if (!(pln[0].size_x > 1.0f) || fabsf(pln[0].size_x - size_x) > 1e-4f ||
      fabsf(pln[0].size_z - size_z) > 1e-4f)
    state.SkipWithError("the model's extents changed from one build to the next");
}
BENCHMARK(BM_build_default_airliner_model)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
