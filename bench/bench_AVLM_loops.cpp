// One dispatch of the flight loops (the simulator's per-frame event) with
// 100 loops from 10 copies of the loops sample plugin, every loop due each
// frame; the per-callback cost is reported as well.  The plugins count the
// calls, and the run is refused when not every loop was called every frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <dlfcn.h>

#include "AVLM.h"
#include "plat_library.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

void* manager() { static void* lib = plat_load_library(AV_AVLM_LIBRARY, 1, nullptr); return lib; }
template <typename F> F entry(const char* n) { return reinterpret_cast<F>(dlsym(manager(), n)); }

std::string prefs_dir;

enum { PLUGINS = 10, LOOPS_EACH = 10, QUIET = 5 };

void BM_FlightLoopDispatch100(benchmark::State& state)
{
  const fs::path dir = fs::temp_directory_path() / ("bench_loops_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Resources" / "plugins");
  prefs_dir = (dir / "prefs").string();
  fs::create_directories(prefs_dir);
  for (int i = 0; i < PLUGINS; i++) {
    char n[32];
    snprintf(n, sizeof n, "p%02d.avp", i);
    fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "loops.avp", dir / "Resources" / "plugins" / n);
  }
  AVLMHooks table{};
  table.version = 1;
  table.structSize = sizeof table;
  table.AVLMGetElapsedTime_f = [] { return 10.0f; };
  table.AVLMGetPrefsPath_f = [](char* out) {
    snprintf(out, AVLM_PATH_CHARS, "%s/prefs.prf", prefs_dir.c_str());
  };
  entry<AVLMSetUnattended_f>("AVLMSetUnattended")(1);
  entry<AVLMInitializePlugins_f>("AVLMInitializePlugins")((dir.string() + "/").c_str(), &table);
  auto count = entry<decltype(&AVLMCountPlugins)>("AVLMCountPlugins");
  auto send = entry<decltype(&AVLMSendMessageToPlugin)>("AVLMSendMessageToPlugin");
  auto frame = entry<AVLMEventHook_f>("AVLMEventHook");
  if (count() != PLUGINS + 1) state.SkipWithError("the plugins did not load");
  // Every loop every dispatch (interval -1), recording nothing.
  for (int id = 1; id <= PLUGINS; id++)
    for (int tag = 0; tag < LOOPS_EACH; tag++)
      send(id, 9101, tag | QUIET << 8 | (intptr_t)(int32_t)-100 << 32);

  long frames = 0;
  for (auto _ : state) {
    frame(0, 0, 0, 0, 0);
    frames++;
  }
  send(-1, 9402, 0);
  entry<AVLMShutdownPlugins_f>("AVLMShutdownPlugins")();
  for (int i = 0; i < PLUGINS; i++) {
    char n[64];
    snprintf(n, sizeof n, "p%02d.avp.txt", i);
    std::ifstream in(fs::path(prefs_dir) / n);
    std::string word;
    long calls = -1;
    in >> word >> calls;
    if (word != "calls" || calls != frames * LOOPS_EACH) {
      state.SkipWithError("not every loop ran every dispatch");
      break;
    }
  }
  fs::remove_all(dir);
  state.counters["per_callback"] = benchmark::Counter(
      (double)(PLUGINS * LOOPS_EACH) * (double)state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlightLoopDispatch100)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
