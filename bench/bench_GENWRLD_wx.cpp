// The weather field: one sector generated from a fixed seed per iteration,
// as a full region load does for each of its sectors.  The block must come
// out with its border 0 and every value in 0 .. 1, or the benchmark fails.
#include <benchmark/benchmark.h>

#include "GENWRLD.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

void BM_weather_sector(benchmark::State& state)
{
  mnw.planet = 0;
  atm.weather_seed = 417;
  for (auto _ : state) {
    gen_wx_for_sec(1, 1);
    benchmark::ClobberMemory();
  }
  for (int k = 128; k <= 256; k++)
    if (wxr[128][k] != 0 || wxr[256][k] != 0 || wxr[k][128] != 0 || wxr[k][256] != 0) {
      state.SkipWithError("sector border not 0");
      return;
    }
  for (int i = 128; i <= 256; i++)
    for (int j = 128; j <= 256; j++)
      if (!(wxr[i][j] >= 0 && wxr[i][j] <= 1)) {
        state.SkipWithError("value outside 0 .. 1");
        return;
      }
}
BENCHMARK(BM_weather_sector)->Unit(benchmark::kMicrosecond);

}  // namespace
