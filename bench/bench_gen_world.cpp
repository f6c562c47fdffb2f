// Writing the default world: one whole run of the world generator (both
// planets' databases and all 36 tiles of their start regions) into a
// folder of its own, as the build runs it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

static void BM_GenerateWorld(benchmark::State& state)
{
  const fs::path out = fs::temp_directory_path() / ("av_bench_world_" + std::to_string(getpid()));
  const std::string cmd = std::string("'") + AV_GEN_WORLD_EXE + "' '" + AV_WORLD_SOURCES + "' '" + out.string() + "'";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("the generator failed");
      break;
    }
  }
  // The last run must have left the start region's tiles and databases.
  if (!fs::exists(out / "Earth nav data" / "apt.dat") || !fs::exists(out / "Mars nav data" / "apt.dat") ||
      !fs::exists(out / "Earth nav data" / "+30-120" / "+34-118.env"))
    state.SkipWithError("the world was not written");
  fs::remove_all(out);
}
BENCHMARK(BM_GenerateWorld)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
