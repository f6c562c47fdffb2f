// The attitude indicator in whole runs of the simulator: the airliner
// (glass face), the trainer (vacuum gyro, mechanical face) and the fighter
// (glass face) at the default start, each held by the sample attitude
// plugin first level and then at 10 degrees nose up and 30 degrees right
// bank.  In the last frame the indicator shows sky above ground, the
// horizon through the face's centre when level and, held, tilted by the
// bank the right way round and moved by the pitch ladder's 10 degrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "KL_BIG_FUN.h"
#include "KL_TYPES.h"
#include "P_SPRITE_table.h"
#include "P_UPDATE.h"
#include "general_prefs_rows.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

struct Px {
  int r, g, b;
};

// A 24-bit BMP, rows bottom first as stored: y up, as the panel's units.
struct Bmp {
  int w = 0, h = 0;
  std::string s;
  bool load(const fs::path& p)
  {
    s = slurp(p);
    if (s.size() < 54 || s[0] != 'B' || s[1] != 'M') return false;
    auto le = [&](size_t at) {
      return (int)((unsigned char)s[at] | (unsigned char)s[at + 1] << 8 | (unsigned char)s[at + 2] << 16);
    };
    w = le(18);
    h = le(22);
    return s.size() >= 54 + (size_t)((3 * w + 3) / 4 * 4) * h;
  }
  Px at(int x, int y) const
  {
    const size_t o = 54 + (size_t)y * ((3 * w + 3) / 4 * 4) + 3 * (size_t)x;
    return {(unsigned char)s[o + 2], (unsigned char)s[o + 1], (unsigned char)s[o]};
  }
};

bool sky(Px p) { return p.b > p.r + 40 && p.b > 90; }
// Brown, not the miniature aircraft's yellow.
bool ground(Px p) { return p.r > p.b + 35 && p.g > p.b && p.r < 200 && p.g * 4 < p.r * 3; }

const char* kAirliner = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";
// Frames of each held run: past the few seconds a vacuum gyro wanders
// after its vacuum comes up at the start.
const int kFrames = 230;
// Zulu time of the local solar noon at the default field (117.235 W), s.
const float kNoonZulu = (float)((12 + 117.235 / 15) * 3600);

// A program folder of the built tree with the airliner (which start-up
// needs) and `others`, and the plugin manager with the attitude plugin in
// its plugins folder.
fs::path program_folder(const fs::path& d, const std::vector<const char*>& others)
{
  const fs::path data = d / "data";
  make_data_folder(data);
  keep_only_aircraft(data, kAirliner);
  for (const char* a : others) {
    if (fs::exists(fs::symlink_status(data / a))) continue;
    fs::create_directories((data / a).parent_path());
    fs::create_symlink(fs::path(AV_DATA_DIR) / a, data / a);
  }
  const fs::path res = data / "Resources", built = fs::path(AV_DATA_DIR) / "Resources";
  fs::remove(res);
  fs::create_directories(res / "plugins");
  for (const auto& e : fs::directory_iterator(built))
    if (e.path().filename() != "plugins") fs::create_directory_symlink(e.path(), res / e.path().filename());
  fs::copy_file(AV_AVLM_LIBRARY, res / "plugins" / "AVLM.so");
  fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "attitude.avp", res / "plugins" / "attitude.avp");
  return data;
}

int run_aerovant(const fs::path& d, const std::string& env, int frames)
{
  const std::string cmd = "AV_LAST_FRAME_SHOT=1 " + env + " '" AV_AEROVANT_EXE "' --data '" + (d / "data").string() +
                          "' --prefs '" + (d / "prefs").string() + "' --frames " + std::to_string(frames) +
                          " --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The horizon across the indicator's ball: per column within `reach` of the
// face's centre, the middle of the step from sky (above) to ground, and
// the line fitted through them, y = offset + slope x about the centre.
struct Horizon {
  int columns = 0;
  double slope = 0, offset = 0;
};

Horizon find_horizon(const Bmp& shot, int cx, int cy, int reach)
{
  std::vector<double> xs, ys;
  for (int dx = -reach; dx <= reach; dx++) {
    int last_sky = -1000, first_ground = -1000;
    for (int dy = reach; dy >= -reach; dy--) {
      if (dx * dx + dy * dy > reach * reach) continue;
      const Px p = shot.at(cx + dx, cy + dy);
      if (sky(p) && first_ground == -1000) last_sky = dy;
      if (ground(p) && last_sky != -1000 && first_ground == -1000) first_ground = dy;
    }
    if (last_sky == -1000 || first_ground == -1000 || last_sky - first_ground > 6) continue;
    xs.push_back(dx);
    ys.push_back((last_sky + first_ground) / 2.0);
  }
  Horizon h;
  h.columns = (int)xs.size();
  if (h.columns < 2) return h;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t i = 0; i < xs.size(); i++) sx += xs[i], sy += ys[i], sxx += xs[i] * xs[i], sxy += xs[i] * ys[i];
  const double n = (double)xs.size();
  h.slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  h.offset = (sy - h.slope * sx) / n;
  return h;
}

struct HeldRun {
  std::string failed;
  Bmp shot;
};

// A run of `aircraft` held at the attitude, with the general preferences
// `prefs` naming it as the user's aircraft.
HeldRun run_held(const fs::path& d, const char* aircraft, std::string prefs, float pitch, float roll)
{
  HeldRun r;
  const std::string name = fs::path(aircraft).filename().string(), path = (d / "data" / aircraft).string();
  std::fill(prefs.begin() + row_at(1), prefs.begin() + row_at(3), '\0');
  prefs.replace(row_at(1), name.size(), name);
  prefs.replace(row_at(2), path.size(), path);
  // The simulated clock at the field's noon, so the panel is in daylight.
  put_at<int>(prefs, row_at(4), 0);
  put_at<float>(prefs, row_at(7), kNoonZulu);
  spit(d / "prefs" / "Avsuite 6 Aerovant.prf", prefs);
  const fs::path data = d / "data";
  fs::remove(data / "screenshot_0.BMP");
  char env[96];
  snprintf(env, sizeof env, "AV_HOLD_PITCH=%g AV_HOLD_ROLL=%g", pitch, roll);
  if (run_aerovant(d, env, kFrames) != 0)
    r.failed = "the run failed: " + slurp(data / "Error.out");
  else if (!r.shot.load(data / "screenshot_0.BMP"))
    r.failed = "no screenshot of the last frame";
  else if (slurp(data / "Error.out").find("attitude.avp") == std::string::npos)
    r.failed = "the attitude plugin was not loaded: " + slurp(data / "Error.out");
  return r;
}

// The slot of the aircraft's attitude indicator, from the built file.
bool attitude_slot(const char* aircraft, float* x, float* y, int* code)
{
  KL_init_constants();
  std::string p = std::string(AV_DATA_DIR) + aircraft;
  std::replace(p.begin(), p.end(), '/', ':');
  char path[KL_STR];
  snprintf(path, sizeof path, "%s", p.c_str());
  if (!read_acf_struct(0, path)) return false;
  for (int s = 0; s < 200; s++) {
    const int c = pln[0].ins_type[s];
    if ((c >= 90 && c <= 93) || c == 448) {
      *x = pln[0].ins_x[s];
      *y = pln[0].ins_y[s];
      *code = c;
      return true;
    }
  }
  return false;
}

}  // namespace

TEST(PanelAttitudeProgram, TheHorizonShowsPitchAndBankOnTheDefaultFleet)
{
  const struct {
    const char* tag;
    const char* aircraft;
  } fleet[] = {{"airliner", "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf"},
               {"trainer", "Aircraft/General Aviation/Trainer 152/Trainer.acf"},
               {"fighter", "Aircraft/Fighters/Light Fighter/Fighter.acf"}};
  const fs::path d = fs::temp_directory_path() / ("panel_attitude_" + std::to_string(getpid()));
  fs::remove_all(d);
  std::vector<const char*> others;
  for (const auto& a : fleet) others.push_back(a.aircraft);
  program_folder(d, others);
  fs::create_directories(d / "prefs");
  // A first short run writes the general preference file, which then
  // names each aircraft in turn.
  ASSERT_EQ(run_aerovant(d, "", 3), 0) << slurp(d / "data" / "Error.out");
  const std::string prefs = slurp(d / "prefs" / "Avsuite 6 Aerovant.prf");
  ASSERT_EQ((long)prefs.size(), row_at(55));
  for (const auto& a : fleet) {
    SCOPED_TRACE(a.tag);
    float x = 0, y = 0;
    int code = 0;
    ASSERT_TRUE(attitude_slot(a.aircraft, &x, &y, &code));
    const bool glass = code != 90 && code != 448;
    // The mechanical face is drawn 2 units left of and 2 above its slot.
    const int cx = (int)lroundf(x) - (glass ? 0 : 2), cy = (int)lroundf(y) + (glass ? 0 : 2);
    const double per_deg = glass ? kAhGlassPerDeg : kAhCasePerDeg;
    const int reach = glass ? 46 : 44;   // inside the bank scale's ring

    const HeldRun level = run_held(d, a.aircraft, prefs, 0, 0);
    ASSERT_EQ(level.failed, "");
    const Horizon h0 = find_horizon(level.shot, cx, cy, reach);
    ASSERT_GE(h0.columns, 12) << "no sky over ground across the indicator";
    EXPECT_NEAR(h0.offset, 0, 2) << "level, the horizon runs through the centre";
    EXPECT_NEAR(atan(h0.slope) * 180 / M_PI, 0, 2);
    EXPECT_TRUE(sky(level.shot.at(cx + 20, cy + 30))) << "sky above";
    EXPECT_TRUE(ground(level.shot.at(cx + 20, cy - 30))) << "ground below";

    const HeldRun held = run_held(d, a.aircraft, prefs, 10, 30);
    ASSERT_EQ(held.failed, "");
    const Horizon h = find_horizon(held.shot, cx, cy, reach);
    ASSERT_GE(h.columns, 12) << "no sky over ground across the indicator";
    // Banked right, the horizon rises to the right by the bank; nose up, it
    // lies the ladder's 10 degrees below the centre, across the line.
    EXPECT_NEAR(atan(h.slope) * 180 / M_PI, 30, 2);
    const double below = -h.offset * cos(atan(h.slope));
    EXPECT_NEAR(below, 10 * per_deg, 2) << "the horizon's distance below the centre";
  }
  fs::remove_all(d);
}
