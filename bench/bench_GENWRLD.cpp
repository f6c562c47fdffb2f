// Terrain height queries over a full Earth region (lat_sou 46, lon_wes
// -122: 451 x 401 nodes placed on the sphere, rolling hills 100 to 500 m high):
// one million queries per timed block, spread over the region.
//   Tracked: 1000 things (aircraft, boats, clouds ...) each keeping its own
//            cell, each moving 50 m a query in its own direction, bouncing
//            back at the region's inner edge.
//   Fresh:   every query a new random point with no cached cell (0, 0).
// The counter s_per_query is the time of one query; run with
// --benchmark_repetitions to read its median.  Each block must return only
// heights between the mesh's lowest and highest node, or the benchmark fails.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr int kQueries = 1000000;
constexpr int kTracks = 1000;

float hill(int i, int j)
{
  return 300 + 150 * sinf(i * 0.07f) * cosf(j * 0.05f) + 50 * sinf((i + j) * 0.31f);
}

float unit() { return rand15() / 32767.0f; }

// The region and a point list spread over its inner part (a tenth of a
// degree in from every edge), built once.
struct Region {
  std::vector<float> x, z;
  float lowest = 1e9f, highest = -1e9f;   // m, local y of the lowest and highest node
  Region()
  {
    KL_init_constants();
    mnw.planet = 0;
    env.lat_sou = 46;
    env.lon_wes = -122;
    set_region_extent();
    for (int i = 0; i <= regn_imax[0]; i++)
      for (int j = 0; j <= regn_jmax[0]; j++) {
        const double lat = env.lat_sou + (double)j / file_jmax[0];
        const double lon = env.lon_wes + (double)i / file_imax[0];
        xyz_with_latlonel(&planexyz[i][j][0], &planexyz[i][j][1], &planexyz[i][j][2], lat, lon,
                          hill(i, j));
        lowest = fminf(lowest, planexyz[i][j][1]);
        highest = fmaxf(highest, planexyz[i][j][1]);
      }
    x.resize(kQueries);
    z.resize(kQueries);
    for (int n = 0; n < kQueries; n++) {
      float y;
      const double lat = env.lat_sou + 0.1 + 1.8 * unit();
      const double lon = env.lon_wes + 0.1 + 2.8 * unit();
      xyz_with_latlonel(&x[n], &y, &z[n], lat, lon, 0);
    }
  }
};

Region& region()
{
  static Region r;
  return r;
}

// Every answer on the mesh lies between its lowest and highest node (local
// y, the planet's curve included).
bool heights_ok(float lo, float hi)
{
  return lo > region().lowest - 1 && hi < region().highest + 1;
}

void BM_HeightTracked(benchmark::State& state)
{
  Region& r = region();
  // Each track starts at one of the spread points and heads its own way.
  float tx[kTracks], tz[kTracks], dx[kTracks], dz[kTracks];
  int ti[kTracks] = {}, tj[kTracks] = {};
  for (int k = 0; k < kTracks; k++) {
    tx[k] = r.x[k];
    tz[k] = r.z[k];
    const float a = 6.2831853f * unit();
    dx[k] = 50 * sinf(a);
    dz[k] = -50 * cosf(a);
  }
  const float xlim = 0.9f * mnw.hix, zlim = 0.9f * mnw.hiz;
  for (auto _ : state) {
    float lo = 1e9f, hi = -1e9f, svx, svy, svz;
    for (int n = 0; n < kQueries / kTracks; n++)
      for (int k = 0; k < kTracks; k++) {
        tx[k] += dx[k];
        tz[k] += dz[k];
        if (fabsf(tx[k]) > xlim) dx[k] = -dx[k];
        if (fabsf(tz[k]) > zlim) dz[k] = -dz[k];
        const float h = find_local_y(tx[k], tz[k], &svx, &svy, &svz, &ti[k], &tj[k], 0, "bench");
        lo = fminf(lo, h);
        hi = fmaxf(hi, h);
      }
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(hi);
    if (!heights_ok(lo, hi)) {
      state.SkipWithError("heights left the range of the mesh");
      break;
    }
  }
  state.counters["s_per_query"] = benchmark::Counter(
      kQueries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeightTracked)->Unit(benchmark::kMillisecond);

void BM_HeightFresh(benchmark::State& state)
{
  Region& r = region();
  for (auto _ : state) {
    float lo = 1e9f, hi = -1e9f, svx, svy, svz;
    for (int n = 0; n < kQueries; n++) {
      int i = 0, j = 0;
      const float h = find_local_y(r.x[n], r.z[n], &svx, &svy, &svz, &i, &j, 0, "bench");
      lo = fminf(lo, h);
      hi = fmaxf(hi, h);
    }
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(hi);
    if (!heights_ok(lo, hi)) {
      state.SkipWithError("heights left the range of the mesh");
      break;
    }
  }
  state.counters["s_per_query"] = benchmark::Counter(
      kQueries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeightFresh)->Unit(benchmark::kMillisecond);

}  // namespace
