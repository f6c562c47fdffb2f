// The plugin manager's dispatch: one guarded call into a plugin (a message
// to one plugin) and a broadcast to 20 plugins, with the built "AVLM.so"
// and copies of a silent sample plugin whose handler only keeps the
// parameter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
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

// A program folder with `count` copies of the silent sample plugin.
struct Setup {
  fs::path dir;
  AVLMHooks table{};
  Setup(int count)
  {
    dir = fs::temp_directory_path() / ("bench_avlm_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Resources" / "plugins");
    for (int i = 0; i < count; i++) {
      char n[32];
      snprintf(n, sizeof n, "p%02d.avp", i);
      fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "silent.avp", dir / "Resources" / "plugins" / n);
    }
    table.version = 1;
    table.structSize = sizeof table;
    entry<AVLMSetUnattended_f>("AVLMSetUnattended")(1);
    entry<AVLMInitializePlugins_f>("AVLMInitializePlugins")((dir.string() + "/").c_str(), &table);
  }
  ~Setup()
  {
    entry<AVLMShutdownPlugins_f>("AVLMShutdownPlugins")();
    fs::remove_all(dir);
  }
};

void BM_GuardedCall(benchmark::State& state)
{
  Setup s(1);
  auto count = entry<decltype(&AVLMCountPlugins)>("AVLMCountPlugins");
  auto send = entry<decltype(&AVLMSendMessageToPlugin)>("AVLMSendMessageToPlugin");
  if (count() != 2) state.SkipWithError("the plugin did not load");
  for (auto _ : state) send(1, 9000, 1);
}
BENCHMARK(BM_GuardedCall);

void BM_BroadcastTo20(benchmark::State& state)
{
  Setup s(20);
  auto count = entry<decltype(&AVLMCountPlugins)>("AVLMCountPlugins");
  auto send = entry<decltype(&AVLMSendMessageToPlugin)>("AVLMSendMessageToPlugin");
  if (count() != 21) state.SkipWithError("the plugins did not load");
  for (auto _ : state) send(-1, 9000, 1);
}
BENCHMARK(BM_BroadcastTo20);

} // namespace
