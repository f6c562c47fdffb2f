// The numeric helpers sit in the innermost loops: measure a loop of them.
#include <benchmark/benchmark.h>

#include "INLINE.h"

static void BM_clamp_wrap_round(benchmark::State& state)
{
  float v = -720.0f;
  int sum = 0;
  for (auto _ : state) {
    float w = fltwrap(v, 0, 360);
    float c = fltlim(w, 10, 350);
    sum += intround(c) + intlim(sum, -1000000, 1000000);
    v += 0.37f;
    if (v > 720.0f) v = -720.0f;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_clamp_wrap_round);
