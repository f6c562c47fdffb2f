// Starts in the air begin trimmed, in a whole run of the simulator: once the
// program is up on its default data (`--fixed-dt 0.02`), each default
// aeroplane is loaded and started through the flight start the menus use
// (the VFR and IFR approaches, the formation, refuelling, carrier and
// shuttle approaches, a custom position), then flown a minute by the
// program's own frame cycle (the world, the aircraft and its inputs) with
// nobody at the controls, in calm air.  Each ends within 300 ft of the
// height it started at and 10 % of its start speed, wings within 10 degrees
// of level.  A start the aircraft cannot hold (the twin behind the tanker at
// 400 kt and 25,000 ft, the fighter at 1.2 times a stall speed its wing does
// not reach) is moved to a speed it holds and says so in one line of
// "Error.out", and the trainer, there above its ceiling, says it holds none.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "EVENT.h"
#include "INITGEN.h"
#include "INITPLN.h"
#include "MENUS.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "cycle_frames.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

const char* kAirliner = "Aircraft:Heavy Metal:Airliner 400:Airliner-400.acf";
const char* kTanker = "Aircraft:Heavy Metal:Tanker:Tanker.acf";
const char* kTrainer = "Aircraft:General Aviation:Trainer 152:Trainer.acf";
const char* kTwin = "Aircraft:General Aviation:Twin Turboprop:Turboprop.acf";
const char* kFloat = "Aircraft:General Aviation:Floatplane:Floatplane.acf";
const char* kFighter = "Aircraft:Fighters:Light Fighter:Fighter.acf";
const char* kGlider = "Aircraft:Gliders:Sailplane 15m:Sailplane.acf";

constexpr int kFrames = 60 * 50;   // a minute at the fixed 0.02 s
constexpr float kFt = 0.3048f;

// One start: the aircraft, the start code and kind, and for the custom
// position (402) its height (ft) and Mach number.
struct Case {
  const char* acf;
  int code, kind;
  float feet = 0, mach = 0;
  // 1: the start's speed is one the aircraft cannot hold, it starts at one
  // it holds; 2: it holds none at that height.
  int moved = 0;
};

const Case kCases[] = {
    {kAirliner, 208, 203}, {kTanker, 208, 203}, {kTrainer, 208, 203}, {kTwin, 208, 203},
    {kFloat, 208, 203},    {kFighter, 208, 203, 0, 0, 1}, {kGlider, 208, 203}, {kTrainer, 208, 202},
    {kTwin, 1500, 0},      {kTwin, 1503, 0, 0, 0, 1},   {kTrainer, 1503, 0, 0, 0, 2},
    {kAirliner, 402, 0, 35000, 0.80f},
    // The approach to the carrier; the shuttle's final approach, flown by
    // the fighter (the data tree has no shuttle).
    {kTrainer, 1601, 0},   {kFighter, 1610, 0},
};

struct Result {
  std::string name;
  float h0 = 0, v0 = 0, pitch0 = 0, dh = 0, dv = 0, bank = 0;
  float asked = 0;   // m/s the start asked for
  float start_ms = 0;
  std::string errors;
  bool finite = true;
};
std::vector<Result> results;
bool done = false;

std::string file_name(const char* acf)
{
  const std::string s = acf;
  return s.substr(s.rfind(':') + 1);
}

void calm_air()
{
  atm.use_realwxr = 0;
  atm.wind_tbl = atm.burst_prob = atm.therm_prt = atm.rate_change = 0;
  for (int i = 0; i < ATM_WIND_LAYERS; i++) atm.wndspd[i] = atm.shrspd[i] = atm.shrdir[i] = atm.trblnc[i] = 0;
}

// The lines of `text` that contain `what`, each with its line end.
std::string lines_with(const std::string& text, const char* what)
{
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.find(what) != std::string::npos) out += line + "\n";
    at = end + 1;
  }
  return out;
}

// Everything "Error.out" gained since `from`.
std::string errors_since(long from)
{
  if (!xer) return "";
  fflush(xer);
  const std::string all = slurp(fs::path(app_path) / "Error.out");
  return (long)all.size() > from ? all.substr(from) : "";
}

void fly(const Case& c)
{
  const auto t0 = std::chrono::steady_clock::now();
  Result r;
  r.name = file_name(c.acf) + " " + std::to_string(c.code) + "/" + std::to_string(c.kind);
  const std::string path = std::string(app_path) + c.acf;
  snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
  snprintf(set.plane_name[0], KL_STR, "%s", file_name(c.acf).c_str());
  load_plane(0);
  set.cycout = 0;
  calm_air();
  if (xer) fflush(xer);
  const long before = (long)slurp(fs::path(app_path) / "Error.out").size();
  flit_struct& f = flt[0];
  if (c.code == 402) {
    set.cus_lat = f.lat;
    set.cus_lon = f.lon;
    set.cus_alt = c.feet * kFt;
    set.cus_psi = 90;
    f.y = set.cus_alt;   // the air of that height gives the speed of sound
    update_air_at_aircraft();
    set.cus_v = c.mach * atm.a;
  }
  init_flt_0(c.code, c.kind);
  // The speed the start asks for: the tanker's behind it, 1.2 times the
  // estimated stall speed on a final.
  r.asked = c.code == 1503 ? flt[1].v : 1.2f * pln[0].est_Vs;
  r.start_ms = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
  r.errors = errors_since(before);
  r.h0 = f.h;
  r.v0 = f.av;
  r.pitch0 = f.the;
  for (int n = 0; n < kFrames; n++) {
    cycle_frames::frame();
    for (float x : {f.vx, f.vy, f.vz, f.the, f.phi})
      if (!std::isfinite(x)) r.finite = false;
    r.dh = fmaxf(r.dh, fabsf(f.h - r.h0));
    r.dv = fmaxf(r.dv, fabsf(f.av - r.v0));
    r.bank = fmaxf(r.bank, fabsf(f.phi));
  }
  results.push_back(r);
}

void hook(const char* stage)
{
  if (done || strcmp(stage, "present") != 0 || mnw.top_win != 0 || mnw.paused) return;
  done = true;
  for (const Case& c : kCases) fly(c);
}

}  // namespace

TEST(TrimmedStarts, EveryAirStartHoldsItsHeightSpeedAndWingsForAMinuteHandsOff)
{
  const fs::path d = fs::temp_directory_path() / ("av_trim_run_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  fs::create_directories(prefs);
  std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs", prefs.string(),
                                   "--frames", "3", "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
  results.clear();
  done = false;
  KL_frame_trace = hook;
  const int rc = sim_winmain();
  KL_frame_trace = nullptr;
  ASSERT_EQ(rc, 0) << slurp(data / "Error.out");
  ASSERT_EQ(results.size(), std::size(kCases));
  for (size_t i = 0; i < results.size(); i++) {
    const Result& r = results[i];
    const Case& c = kCases[i];
    printf("%-28s start %6.0f ft %5.1f kt pitch %+5.2f: height within %4.0f ft, speed %4.1f kt, bank %4.1f (%.0f ms to start)\n",
           r.name.c_str(), r.h0 / kFt, r.v0 * 1.943844f, r.pitch0, r.dh / kFt, r.dv * 1.943844f, r.bank, r.start_ms);
    EXPECT_TRUE(r.finite) << r.name;
    EXPECT_LT(r.dh, 300 * kFt) << r.name;
    EXPECT_LT(r.dv, 0.1f * r.v0) << r.name;
    EXPECT_LT(r.bank, 10.0f) << r.name;
    const std::string said = lines_with(r.errors, "cannot hold level flight");
    if (c.moved) {
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << r.name << ": " << r.errors;
      EXPECT_EQ(said.find("at any speed") != std::string::npos, c.moved == 2) << said;
      EXPECT_GT(fabsf(r.v0 - r.asked), 0.02f * r.asked) << r.name << ": moved to a speed it holds";
    } else {
      EXPECT_EQ(said, "") << r.name;
    }
  }
  fs::remove_all(d);
}
