// Loading the default airliner through the whole aircraft build-up: the
// file, unit conversion, every part's airfoils and elements, propellers,
// bodies, slats, stall speed, downwash, checks, loading, stations and the
// aircraft model.  The files are warm in the system's cache after the first
// load, so the figure is what loading costs the program, not the disk.  A
// block that ends without a built aircraft, or with one whose wing or
// airfoil sets differ from the first load's, fails the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "INITPLN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace fs = std::filesystem;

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

// The first part-8 (left wing) airfoil set and element areas the build-up
// made, to hold every later load to.
struct built_wing {
  float alpha_max, cl_at_zero, re_low, area0, mac0;
};

built_wing wing_of()
{
  return {pln[0].alpha_max[8], afl[0].cl[8][0][0][360], afl[0].re_num[8][0][0], pln[0].s[8][0],
          pln[0].mac[8][0]};
}

bool same_wing(const built_wing& a, const built_wing& b)
{
  return a.alpha_max == b.alpha_max && a.cl_at_zero == b.cl_at_zero && a.re_low == b.re_low &&
         a.area0 == b.area0 && a.mac0 == b.mac0;
}

void BM_load_default_airliner(benchmark::State& state)
{
  const std::string dir =
      (fs::temp_directory_path() / ("bench_load_" + std::to_string(getpid()))).string() + "/";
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
  auto load = [&] {
    snprintf(set.plane_path[0], KL_STR, "%s", colon(path).c_str());
    snprintf(set.plane_name[0], KL_STR, "%s", "Airliner-400.acf");
    load_plane(0);
    set.cycout = 0;
    // The build-up's report goes to a file; start it over so a long run
    // does not time a growing file.
    if (cyc) rewind(cyc);
  };
  load();   // warms the system's file cache
  if (!load_plane_ok(0) || !(pln[0].s[8][0] > 0)) {
    state.SkipWithError("the default aircraft did not load");
    return;
  }
  const built_wing first = wing_of();
  bool same = true;
  for (auto _ : state) {
    load();
    benchmark::ClobberMemory();
    state.PauseTiming();
    same = same && load_plane_ok(0) && same_wing(wing_of(), first);
    state.ResumeTiming();
  }
  if (!same) state.SkipWithError("a load built a different aircraft from the first");
}
BENCHMARK(BM_load_default_airliner)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
