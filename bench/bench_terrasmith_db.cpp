// Saving the scenery editor's databases: an "apt.dat" of 22,000 airports
// (two runways each, one with a tower and start) and a "nav.dat" of 28,000
// navaids with the duplicate search, from tables in no particular order.
// Each iteration starts from the same unsorted tables (refilled outside the
// timing) and checks that the files were written and the tables kept every
// record, so it always times the work it set up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "KL_BIG_FUN_dbwrite.h"
#include "KL_FILE.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"

namespace fs = std::filesystem;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

const int kAirports = APT_WRL_CAP, kNavaids = NAV_WRL_CAP;

// Names in a scrambled order (7919 is prime to both table sizes), so the
// sorts have everything to do.
void fill_tables()
{
  apt_wrl_max = rwy_wrl_max = -1;
  for (int a = 0; a < kAirports; a++) {
    apt_wrl_max = a;
    snprintf(apt_id[a], APT_ID_LEN, "%04X", a);
    snprintf(apt_name[a], APT_NAME_LEN, "%s Field %05d", a % 2 ? "North" : "south", (a * 7919) % kAirports);
    apt_h[a] = (float)(a % 5000), apt_twr[a] = a % 2, apt_bld[a] = 1;
    apt_twr_lat[a] = apt_sta_lat[a] = a % 2 ? 33.5f : 0;
    apt_twr_lon[a] = apt_sta_lon[a] = a % 2 ? -118.5f : 0;
    apt_twr_dy[a] = 30, apt_sta_psi[a] = 90;
    apt_lo_ind[a] = rwy_wrl_max + 1;
    for (int k = 0; k < 2; k++) {
      const int r = ++rwy_wrl_max;
      rwy_lat[r] = 33 + a * 1e-5f, rwy_lon[r] = -118 - a * 1e-5f;
      snprintf(rwy_numstr[r], RWY_NUM_LEN, "%s", k ? "xxx" : "09L");
      rwy_hdng[r] = 90, rwy_len[r] = 5000, rwy_width[r] = 100;
      rwy_disp[r] = 150.03, rwy_blast[r] = 0, rwy_code[r] = 1111111;
    }
    apt_hi_ind[a] = rwy_wrl_max;
  }
  for (int n = 0; n < kNavaids; n++) {
    nav_type[n] = 2 + n % 11;
    nav_lat[n] = 30 + n * 1e-4f, nav_lon[n] = -120 + n * 1e-4f, nav_h[n] = 100;
    nav_frq[n] = 10000 + n % 5000, nav_hdng[n] = 0;
    snprintf(nav_id[n], NAV_ID_LEN, "%04d", n % 10000);
    snprintf(nav_name[n], NAV_NAME_LEN, "AID %05d", (n * 7919) % kNavaids);
  }
  nav_wrl_max = kNavaids - 1;
}

void BM_SaveAirportsAndNavaids(benchmark::State& state)
{
  const fs::path dir = fs::temp_directory_path() / ("bench_terrasmith_db_" + std::to_string(getpid()));
  fs::create_directories(dir);
  if (!xer) xer = fopen((dir / "Error.out").c_str(), "w");
  snprintf(copyright_apt, sizeof copyright_apt, "Benchmark airports.");
  snprintf(copyright_nav, sizeof copyright_nav, "Benchmark navaids.");
  for (auto _ : state) {
    state.PauseTiming();
    fill_tables();
    char apt[KL_STR], nav[KL_STR];
    snprintf(apt, sizeof apt, "%s", (dir / "apt.dat").c_str());
    snprintf(nav, sizeof nav, "%s", (dir / "nav.dat").c_str());
    state.ResumeTiming();
    const int ok = write_apt_dat(apt) + write_nav_dat(nav);
    state.PauseTiming();
    if (ok != 2 || apt_wrl_max != kAirports - 1 || rwy_wrl_max != 2 * kAirports - 1 ||
        nav_wrl_max != kNavaids - 1 || fs::file_size(dir / "apt.dat") < 22000u * 150u) {
      state.SkipWithError("the databases were not written whole");
      break;
    }
    state.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SaveAirportsAndNavaids)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
