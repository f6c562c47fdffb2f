// Reading a full world database: a planet "apt.dat" of 20000 airports whose
// records fill the runway table to 160000 (half the airports have taxiway
// records of their own, the other half get them generated beside a long
// runway), 27994 navigation aids, 80000 fixes, and a custom scenery file of
// 2000 airports with 20000 records, half of them replacing planet airports.
// Every table ends full.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "INITNAV.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

enum { PLANET_AIRPORTS = 20000, CUSTOM_AIRPORTS = 2000, AIDS = 27994, FIXES = 80000 };

// A four-character identifier for each number below 36^3, after a letter.
static std::string ident(char lead, int n)
{
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string s(1, lead);
  s += digits[n / 1296 % 36];
  s += digits[n / 36 % 36];
  s += digits[n % 36];
  return s;
}

static void put_runway(std::string& s, double lat, double lon, const char* num, double hdng, int len_ft,
                       int width_ft, int code)
{
  char b[128];
  snprintf(b, sizeof b, "10 %11.7f %12.7f %s %6.2f %5d 150.0300 0.0000 %4d %7d\n", lat, lon, num, hdng,
           len_ft, width_ft, code);
  s += b;
}

// One airport of `records` records: with taxiways of its own, or with one
// long asphalt runway and short ones that get five generated records.
static void put_airport(std::string& s, const std::string& id, int n, bool own_taxiways, int records)
{
  const double lat = -60 + (n % 1200) * 0.1, lon = -170 + (n / 1200) * 0.5;
  char b[96];
  snprintf(b, sizeof b, "1 %6d 1 0 %s Airport number %d\n", 100 + n % 4000, id.c_str(), n);
  s += b;
  if (own_taxiways) {
    for (int k = 0; k < records; k++)
      put_runway(s, lat + k * 0.002, lon + k * 0.001, k % 2 ? "xxx" : "09L", 90 + k, 3000 + 400 * k,
                 75 + k, 1123123);
  } else {
    put_runway(s, lat, lon, "27R", 273.5, 9000, 150, 1234412);
    for (int k = 1; k < records - 5; k++)
      put_runway(s, lat + k * 0.003, lon, "18x", 183, 1500, 60, 1111111);
  }
}

static fs::path make_database()
{
  const fs::path dir = fs::temp_directory_path() / ("av_bench_world_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path earth = dir / "Earth nav data", custom = dir / "Custom Scenery" / "Local" / "Earth nav data";
  fs::create_directories(earth);
  fs::create_directories(custom);
  const std::string head = "I\n600 Generated database.\n";

  std::string apt = head;
  apt.reserve(16u << 20);
  for (int n = 0; n < PLANET_AIRPORTS; n++) put_airport(apt, ident('A', n), n, n % 2 == 0, 8);
  apt += "99\n";
  std::ofstream(earth / "apt.dat", std::ios::binary) << apt;

  // Even custom airports replace a planet airport (every tenth), odd ones are new.
  std::string cus = head;
  for (int n = 0; n < CUSTOM_AIRPORTS; n++) {
    std::string id = n % 2 == 0 ? ident('A', n * 10) : ident('C', n);
    if (n % 4 == 0) id[0] = 'a';   // a replacement found without regard to case
    put_airport(cus, id, n, true, 10);
  }
  cus += "99\n";
  std::ofstream(custom / "apt.dat", std::ios::binary) << cus;

  std::string nav = head;
  for (int n = 0; n < AIDS; n++) {
    char b[128];
    snprintf(b, sizeof b, "%d %11.7f %12.7f %8.1f %8d %7.2f %4s Aid number %d\n", 2 + n % 11,
             -70 + (n % 1400) * 0.1, -175 + (n / 1400) * 0.5, (double)(n % 5000), 10800 + n % 1000,
             (double)(n % 360), ident('N', n).c_str(), n);
    nav += b;
  }
  nav += "99\n";
  std::ofstream(earth / "nav.dat", std::ios::binary) << nav;

  std::string fix = head;
  for (int n = 0; n < FIXES; n++) {
    char b[64];
    snprintf(b, sizeof b, "%11.7f %12.7f %s\n", -80 + (n % 1600) * 0.1, -179 + (n / 1600) * 0.5,
             ident('F', n % 46656).c_str());
    fix += b;
  }
  fix += " 99.000000 999.000000\n";
  std::ofstream(earth / "fix.dat", std::ios::binary) << fix;
  return dir;
}

static void BM_read_full_database(benchmark::State& state)
{
  const fs::path dir = make_database();
  KL_init_constants();
  inf_use = 0;
  mnw.planet = 0;
  snprintf(ear_path, KL_STR, "%s/Earth nav data/", dir.c_str());
  snprintf(cus_path, KL_STR, "%s/Custom Scenery/", dir.c_str());
  xer = fopen((dir / "Error.out").c_str(), "w");

  for (auto _ : state) {
    read_aptnavfix_dat();
    benchmark::ClobberMemory();
  }
  // Every table full, the replaced planet airports emptied.
  const int a = apt_wrl_max, r = rwy_wrl_max, n = nav_wrl_max, f = fix_wrl_max;
  if (a != 21999 || r != 179999 || n != 27999 || f != 79999)
    state.SkipWithError("the database did not fill every table");
  else if (apt_id[0][0] || apt_id[20][0] || strcmp(apt_id[20001], "C001") != 0 ||
           strcmp(apt_id[20000], "a000") != 0 || strcmp(apt_id[10], "A00A") != 0)
    state.SkipWithError("the custom airports did not replace the planet's");
  state.counters["airports"] = a + 1;
  state.counters["runway_records"] = r + 1;
  if (xer) fclose(xer);
  xer = nullptr;
  fs::remove_all(dir);
}
BENCHMARK(BM_read_full_database)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
