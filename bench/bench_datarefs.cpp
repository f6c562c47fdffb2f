// A float read through the plugin manager and the simulator's accessor, and
// a find by name over the whole published table.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include "AVDataRefs.h"
#include "AVLM.h"
#include "KL_TYPES_flit.h"
#include "glue.h"
#include "plat_library.h"

// Both benchmarks reach the manager library through entry, whose first use loads it and registers
// the simulator's accessors, so the names are there to find before timing starts. Each checks its
// results once outside the timed loop and skips with an error if they are wrong.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

void* manager()
{
  // The static's initializer runs once per process, so both benchmarks share one handle and
  // registration is not repeated; a failed load is remembered as null and not retried.
  static void* lib = [] {
    void* l = plat_load_library(AV_AVLM_LIBRARY, 1, nullptr);
    if (l) {
      avlmRegisterDataAccessor =
          reinterpret_cast<AVLMRegisterDataAccessor_f>(dlsym(l, "AVLMRegisterDataAccessor"));
      RegisterDataAccessors();
    }
    return l;
  }();
  return lib;
}

template <typename F> F entry(const char* name) { return reinterpret_cast<F>(dlsym(manager(), name)); }

void FloatRead(benchmark::State& state)
{
  auto find = entry<decltype(&AVLMFindDataRef)>("AVLMFindDataRef");
  auto get = entry<decltype(&AVLMGetDataf)>("AVLMGetDataf");
  if (!find || !get) return state.SkipWithError("no manager");
  AVLMDataRef ref = find("sim/flightmodel/position/local_x");
  flt[0].x = 123.5f;
  // 123.5 is exact in binary floating point, so plain inequality is a sound test here.
  if (get(ref) != 123.5f) return state.SkipWithError("the row does not read the aircraft");
  for (auto _ : state) benchmark::DoNotOptimize(get(ref));
}
BENCHMARK(FloatRead);

void FindByName(benchmark::State& state)
{
  auto find = entry<decltype(&AVLMFindDataRef)>("AVLMFindDataRef");
  if (!find) return state.SkipWithError("no manager");
  std::vector<const char*> names;
  // Each table ends at a row with a null name.
  for (const AVDataItem* r = gIntItems; r->name; ++r) names.push_back(r->name);
  for (const AVDataItem* r = gFloatItems; r->name; ++r) names.push_back(r->name);
  for (const AVArrayDataItem* r = gFloatArrayItems; r->name; ++r) names.push_back(r->name);
  for (const AVArrayDataItem* r = gIntArrayItems; r->name; ++r) names.push_back(r->name);
  for (const AVArrayDataItem* r = gByteArrayItems; r->name; ++r) names.push_back(r->name);
  for (const char* n : names)
    if (!find(n)) return state.SkipWithError("a published name is not found");
  // The index wraps at the end, so successive finds walk the tables in order and the time is an
  // average over names.
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(find(names[i]));
    if (++i == names.size()) i = 0;
  }
}
BENCHMARK(FindByName);

} // namespace
