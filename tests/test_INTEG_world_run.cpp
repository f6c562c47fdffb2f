// Ten minutes of flight in the real program under changing weather: the
// downloaded reports bring a thunderstorm with gusts, rain and microbursts
// over the start airport, and the weather blends toward them the whole run.
// The general preference file the program writes when it quits carries the
// clock, the weather and the user's flight state: every value in it must be
// a finite number, and the weather must have moved toward the report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "general_prefs_rows.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

struct ProgramRun {
  int status = -1;
  std::string errors;
};

ProgramRun run_aerovant(const fs::path& data, const fs::path& prefs, const std::string& args)
{
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" + prefs.string() +
                          "' " + args + " --window 256x192 >/dev/null 2>&1 </dev/null";   // small: quick to draw
  const int rc = system(cmd.c_str());
  ProgramRun r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.errors = slurp(data / "Error.out");
  return r;
}

// Row 11 of the file: the settable weather, in this order.
enum { W_PRESS, W_TEMP, W_RAIN, W_TSTM, W_WIND_TBL, W_BURST, W_VIS };

}  // namespace

TEST(WorldRun, TenMinutesOfChangingWeatherKeepEveryStateFinite)
{
  const fs::path d = fs::temp_directory_path() / ("world_run_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  fs::remove(data / "Aircraft");   // only the default airliner, whatever other tests add
  fs::create_directories((data / kDefault).parent_path());
  fs::create_symlink(fs::path(AV_DATA_DIR) / kDefault, data / kDefault);
  fs::create_directories(prefs);
  // Storms over the start airport and its neighbours: wherever the flight
  // goes, the nearest report brings one.
  spit(data / "metar.skf",
       "KSBD 151200Z 25018G30KT 3SM +TSRA OVC012 24/18 A2975\n"
       "KRIV 151200Z 27022G35KT 2SM +TSRA OVC008 23/19 A2968\n"
       "KONT 151200Z 24015G25KT 4SM TSGR OVC015 22/17 A2980\n"
       "KREI 151200Z 23012KT 6SM -TSRA BKN020 OVC040 21/15 A2985\n");

  // A first short run writes the general file; the weather switch is then
  // turned on in it, with a fair day to start from and a reading every
  // minute.
  ProgramRun first = run_aerovant(data, prefs, "--frames 3 --fixed-dt 0.05");
  ASSERT_EQ(first.status, 0) << first.errors;
  const fs::path gen = prefs / "Avsuite 6 Aerovant.prf";
  std::string f = slurp(gen);
  ASSERT_EQ((long)f.size(), row_at(55));
  put_at<int>(f, row_at(4), 0);    // the simulated clock, not the computer's
  put_at<int>(f, row_at(10), 1);
  const float start[7] = {30.05f, 10, 0, 0, 0.8f, 0, 40000};
  for (int k = 0; k < 7; k++) put_at<float>(f, row_at(11) + 4 * k, start[k]);
  put_at<float>(f, row_at(19), 60);   // seconds between readings
  const float zulu0 = at_offset<float>(f, row_at(7));
  spit(gen, f);

  // Ten minutes at 20 frames a second.
  ProgramRun run = run_aerovant(data, prefs, "--frames 12000 --fixed-dt 0.05");
  ASSERT_EQ(run.status, 0) << run.errors;
  f = slurp(gen);
  ASSERT_EQ((long)f.size(), row_at(55));

  auto finite_row = [&](int row, int words, const char* what) {
    for (int k = 0; k < words; k++) {
      const float v = at_offset<float>(f, row_at(row) + 4 * k);
      EXPECT_TRUE(std::isfinite(v)) << what << " word " << k << " is " << v;
    }
  };
  finite_row(7, 1, "Zulu time");
  finite_row(11, 7, "weather");
  finite_row(13, 4, "cloud tops and bases");
  finite_row(14, 18, "wind layers");
  finite_row(15, 3, "sea state");
  // The flight state: the autopilot holds, position, heading and speed,
  // surfaces and trims, masses, and the engines' levers and speeds; the
  // integer words between them are skipped.
  const int state_floats[][2] = {{5, 3}, {8, 5}, {17, 10}, {35, 40}};
  for (const auto& span : state_floats)
    for (int k = span[0]; k < span[0] + span[1]; k++) {
      const float v = at_offset<float>(f, row_at(48) + 4 * k);
      EXPECT_TRUE(std::isfinite(v)) << "flight state word " << k << " is " << v;
    }
  // The weather field of the region.
  for (long k = 0; k < 769L * 641; k += 97) ASSERT_TRUE(std::isfinite(at_offset<float>(f, row_at(49) + 4 * k)));

  // Ten minutes passed on the clock (20 frames a second of 0.05 s).
  float ran = at_offset<float>(f, row_at(7)) - zulu0;
  if (ran < 0) ran += 86400;
  EXPECT_NEAR(ran, 600, 30);

  // The weather followed the report of the airport under the aircraft: its
  // winds at once, the storm and visibility by the slow blend (about 95 % of
  // the way after ten minutes), and the random drift switched off.
  const float* w = reinterpret_cast<const float*>(f.data() + row_at(11));
  float now[7];
  memcpy(now, w, sizeof now);
  EXPECT_GT(now[W_TSTM], 0.5f);
  EXPECT_LE(now[W_TSTM], 0.75f);
  // The frame driver holds the rain at least at the storm before the
  // cycle's blend moves both a little.
  EXPECT_GE(now[W_RAIN], now[W_TSTM] - 0.001f);
  EXPECT_GT(now[W_BURST], 0.2f);
  EXPECT_EQ(now[W_WIND_TBL], 0);
  EXPECT_LT(now[W_VIS], 12000);
  EXPECT_LT(now[W_PRESS], 30.0f);
  // Row 14: altwnd, wnddir, wndspd, shrdir, shrspd, trblnc, three each.
  const float spd0 = at_offset<float>(f, row_at(14) + 4 * 6);
  EXPECT_GE(spd0, 12);
  EXPECT_LE(spd0, 22);
  EXPECT_FLOAT_EQ(at_offset<float>(f, row_at(14) + 4 * 7), 2 * spd0);
  EXPECT_FLOAT_EQ(at_offset<float>(f, row_at(14) + 4 * 8), 4 * spd0);
  fs::remove_all(d);
}

// A report whose group is beyond the possible -- a pressure of 99.99 inches,
// a wind of 999 kt from 999 degrees, a temperature of -99 -- is read with
// that group refused: one line of "Error.out" names it however often the
// report is read again, and 300 frames fly with every state finite and the
// sea-level pressure within 25..35 inches.
TEST(WorldRun, ImpossibleReportGroupsAreRefused)
{
  const fs::path d = fs::temp_directory_path() / ("world_bad_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  fs::remove(data / "Aircraft");
  fs::create_directories((data / kDefault).parent_path());
  fs::create_symlink(fs::path(AV_DATA_DIR) / kDefault, data / kDefault);
  fs::create_directories(prefs);
  ProgramRun first = run_aerovant(data, prefs, "--frames 3 --fixed-dt 0.05");
  ASSERT_EQ(first.status, 0) << first.errors;
  const fs::path gen = prefs / "Avsuite 6 Aerovant.prf";
  std::string base = slurp(gen);
  ASSERT_EQ((long)base.size(), row_at(55));
  put_at<int>(base, row_at(10), 1);
  put_at<float>(base, row_at(19), 2);   // a reading every two seconds

  for (const char* bad : {"A9999", "999999KT", "M99/M99"}) {
    SCOPED_TRACE(bad);
    spit(data / "metar.skf", std::string("KSBD 151200Z 25010KT 10SM BKN040 24/18 A2975 ") + bad + "\n");
    spit(gen, base);
    ProgramRun run = run_aerovant(data, prefs, "--frames 300 --fixed-dt 0.05");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string named = std::string("\"") + bad + "\"";
    const size_t at = run.errors.find(named);
    EXPECT_NE(at, std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(named, at + 1), std::string::npos) << run.errors;
    size_t refusals = 0;
    for (size_t k = run.errors.find("weather report group"); k != std::string::npos;
         k = run.errors.find("weather report group", k + 1))
      refusals++;
    EXPECT_EQ(refusals, 1u) << run.errors;

    const std::string f = slurp(gen);
    ASSERT_EQ((long)f.size(), row_at(55));
    for (int k = 0; k < 7; k++) EXPECT_TRUE(std::isfinite(at_offset<float>(f, row_at(11) + 4 * k))) << k;
    for (int k = 0; k < 18; k++) EXPECT_TRUE(std::isfinite(at_offset<float>(f, row_at(14) + 4 * k))) << k;
    const int state_floats[][2] = {{5, 3}, {8, 5}, {17, 10}, {35, 40}};
    for (const auto& span : state_floats)
      for (int k = span[0]; k < span[0] + span[1]; k++)
        EXPECT_TRUE(std::isfinite(at_offset<float>(f, row_at(48) + 4 * k))) << "flight state word " << k;
    // The rest of the report was taken: the pressure and wind written before
    // the refused group stand.
    const float press = at_offset<float>(f, row_at(11) + 4 * W_PRESS);
    EXPECT_GE(press / 29.92f, 25 / 29.92f);
    EXPECT_LE(press / 29.92f, 35 / 29.92f);
    EXPECT_NEAR(press, 29.75f, 1e-3f);
    EXPECT_NEAR(at_offset<float>(f, row_at(14) + 4 * 6), 10, 1e-3f);
  }
  fs::remove_all(d);
}
