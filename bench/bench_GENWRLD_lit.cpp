// Laying out the lights of a whole region's runways, as the region load
// does after building their strips.  The region (lat_sou 34, lon_wes -118)
// holds 12 airports spread over it, each with:
//   two parallel 3000 x 45 m runways, one end with the longest approach
//     system, touchdown zone and four-box indicator, the other with the
//     shortest line system, centre line and two-bar indicator;
//   an 1800 x 30 m crossing runway with edge lights, end identifiers,
//     the six-light indicator and the omnidirectional approach;
//   a 700 x 25 m grass strip with edge lights only;
//   two 1500 x 20 m taxiways with outline lights, one between the
//     parallels.
// One timed block clears the light counter and lights every record of
// every airport; the counter s_per_region is its time (run with
// --benchmark_repetitions to read the median).  A block that ends with a
// light count other than the set-up's fails the benchmark.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "GENWRLD.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr int kAirports = 12;

int end_lights(int A, int B, int C) { return (A + 1) * 100 + (B + 1) * 10 + (C + 1); }

struct Record {
  const char* num;
  float hdng, len, width;   // degrees, m
  float north, east;        // m from the airport's centre
  int surface, end0, end1;  // surface digit; lighting digits of each end
};

const Record kRecords[] = {
    {"09L", 90, 3000, 45, 800, 0, 1, end_lights(2, 4, 4), end_lights(1, 3, 1)},
    {"09R", 90, 3000, 45, -800, 0, 2, end_lights(2, 4, 4), end_lights(1, 3, 1)},
    {"36x", 0, 1800, 30, 0, 1900, 1, end_lights(3, 2, 5), end_lights(3, 1, 0)},
    {"18x", 180, 700, 25, 0, -2200, 3, end_lights(0, 1, 0), end_lights(0, 1, 0)},
    {"xxx", 90, 1500, 20, 0, 0, 1, end_lights(0, 5, 0), end_lights(0, 5, 0)},
    {"xxx", 90, 1500, 20, 870, 600, 1, end_lights(0, 5, 0), end_lights(0, 5, 0)},
};
constexpr int kPerAirport = sizeof kRecords / sizeof kRecords[0];

struct Region {
  int lights = -1;   // last light index the set-up's layout reached
  Region()
  {
    KL_init_constants();
    mnw.planet = 0;
    env.lat_sou = 34;
    env.lon_wes = -118;
    set_region_extent();
    ram.runway_polys_used = -1;
    int r = -1;
    for (int a = 0; a < kAirports; a++) {
      const double lat = 34.2 + 0.5 * (a % 4), lon = -117.7 + 0.8 * (a / 4);
      snprintf(apt_id[a], APT_ID_LEN, "B%03d", a);
      apt_h[a] = 100.0f + 37.0f * a;
      apt_lo_ind[a] = r + 1;
      for (const Record& k : kRecords) {
        ++r;
        snprintf(rwy_numstr[r], RWY_NUM_LEN, "%s", k.num);
        rwy_lat[r] = (float)(lat + k.north / 111194.9);
        rwy_lon[r] = (float)(lon + k.east / (111194.9 * cos(lat * 0.0174532925)));
        rwy_hdng[r] = k.hdng;
        rwy_len[r] = k.len;
        rwy_width[r] = k.width;
        rwy_code[r] = k.surface * 1000000 + 1000 * k.end0 + k.end1;
        rwy_blast[r] = 150.0100;
        rwy_disp[r] = 0.0300;
        rwy_geo_ind[r] = r;
      }
      apt_hi_ind[a] = r;
    }
    for (int a = 0; a < kAirports; a++)
      for (int g = apt_lo_ind[a]; g <= apt_hi_ind[a]; g++) set_up_runway_geo(a, g, g, &ram.runway_polys_used);
    ram.geo_runways_used = r;
    lights = lay_out();
  }

  static int lay_out()
  {
    ram.runway_lights_used = -1;
    for (int a = 0; a < kAirports; a++)
      for (int g = apt_lo_ind[a]; g <= apt_hi_ind[a]; g++) set_up_runway_lit(a, g, g, &ram.runway_lights_used);
    return ram.runway_lights_used;
  }
};

void BM_RegionLights(benchmark::State& state)
{
  static Region region;
  const int want = region.lights;
  if (want < 1000 || want >= GEO_RUN_LIGHTS) {
    state.SkipWithError("the region's runways gave an unexpected number of lights");
    return;
  }
  for (auto _ : state) {
    const int got = Region::lay_out();
    benchmark::ClobberMemory();
    if (got != want) {
      state.SkipWithError("a layout ended with another light count than the set-up's");
      break;
    }
  }
  state.counters["lights"] = want + 1;
  state.counters["records"] = kAirports * kPerAirport;
  state.counters["s_per_region"] =
      benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RegionLights)->Unit(benchmark::kMillisecond);

}  // namespace
