// The smoke of a whole run of the simulator: a flight starts at the default
// place with the clouds taken away, the smoke system is switched on and the
// chase view chosen through their menu commands, and the engines smoke
// while the aircraft waits on the runway at noon.  In the saved last frame
// the smoke lightens the picture within 3 pixels of the puffs the ring
// holds in view, as the frame's own matrices project them.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"
#include "EVENT.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "sky_without_weather.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

fs::path program_folder()
{
  const fs::path d = fs::temp_directory_path() / ("scn_puffs_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  keep_only_aircraft(d / "data", kDefault);
  fs::create_directories(d / "prefs");
  return d;
}

struct puff_seen {
  float x, y, z, size, alpha;
};

float projection[16], modelview[16];
int viewport[4];
std::vector<puff_seen> ring;   // the puffs the last frame drew, as it drew them
std::vector<unsigned char> before(1024 * 768 * 4);   // the frame just before its puffs
int (*host_hook)(int) = nullptr;
bool chosen = false;

// Drawing hook 11 comes right before the puffs are drawn: the camera and
// the ring as they will be drawn.
int capture_before_puffs(int code)
{
  if (code == 11) {
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, before.data());
    ring.clear();
    for (int k = 0; k < SCN_PUFFS; k++) {
      if (!(scn.s_age[k] > 0 && scn.s_age[k] < scn.s_agemax[k]) || scn.s_color[k] != 0) continue;
      const float a = (1 - scn.s_age[k] / scn.s_agemax[k]) * scn.s_alpha[k];
      ring.push_back({scn.s_x[k], scn.s_y[k], scn.s_z[k], scn.s_size[k], a});
    }
  }
  return host_hook ? host_hook(code) : 1;
}

void smoke_in_the_chase_view(const char* stage)
{
  sky_without_weather_art(stage);
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0) return;
  // Noon by the clock of the aircraft's longitude: white smoke in daylight.
  msc.zulu_time = (float)fmod(86400.0 + 43200.0 - std::lround(flt[0].lon / 15) * 3600.0, 86400.0);
  if (chosen) return;
  chosen = true;
  sim_handlemenu(617);   // the chase view
  if (!flt[0].smoking) sim_handlemenu(629);   // the smoke system
  host_hook = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = capture_before_puffs;
}

bool project(const puff_seen& p, float* wx, float* wy, float* w)
{
  const float v[3] = {p.x, p.y, p.z};
  double e[4], c[4];
  for (int r = 0; r < 4; r++)
    e[r] = modelview[r] * v[0] + modelview[4 + r] * v[1] + modelview[8 + r] * v[2] + modelview[12 + r];
  for (int r = 0; r < 4; r++)
    c[r] = projection[r] * e[0] + projection[4 + r] * e[1] + projection[8 + r] * e[2] + projection[12 + r] * e[3];
  if (c[3] <= 0) return false;
  *wx = (float)(viewport[0] + (c[0] / c[3] + 1) / 2 * viewport[2]);
  *wy = (float)(viewport[1] + (c[1] / c[3] + 1) / 2 * viewport[3]);
  *w = (float)c[3];
  return true;
}

}  // namespace

TEST(PuffsProgram, SmokeShowsWhereTheRingPutsItsPuffs)
{
  const fs::path d = program_folder();
  setenv("AV_LAST_FRAME_SHOT", "1", 1);
  std::string sd = (d / "data").string(), sp = (d / "prefs").string();
  std::vector<std::string> args = {"aerovant", "--data", sd, "--prefs", sp, "--frames", "150", "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
  KL_frame_trace = smoke_in_the_chase_view;
  ASSERT_EQ(sim_winmain(), 0) << slurp(d / "data" / "Error.out");
  KL_frame_trace = nullptr;
  KL_host.AVPDoDrawingHook = host_hook;
  unsetenv("AV_LAST_FRAME_SHOT");
  ASSERT_TRUE(chosen);
  EXPECT_EQ(con.view_type, 617);
  EXPECT_EQ(flt[0].smoking, 1);

  const std::string shot = slurp(d / "data" / "screenshot_0.BMP");
  ASSERT_EQ(shot.size(), 54u + 1024u * 768u * 3u) << "no screenshot of the last frame";
  // A pixel the smoke lightened: brighter in the saved frame than just
  // before the puffs were drawn (nothing else is drawn over the chase
  // view's scene but the overlay's few texts).
  auto smoke_px = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= 1024 || y >= 768) return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(shot.data()) + 54 + ((size_t)y * 1024 + x) * 3;
    const unsigned char* q = before.data() + ((size_t)y * 1024 + x) * 4;
    return (p[0] + p[1] + p[2]) - (q[0] + q[1] + q[2]) >= 30;
  };
  // Every puff the frame drew that stands clear in the picture: opaque
  // enough, some pixels across, inside the scene below the menu bar.
  int checked = 0, shown = 0;
  std::string missing;
  const float focal = projection[5] * viewport[3] / 2;   // pixels per unit at depth 1
  for (const puff_seen& p : ring) {
    float wx, wy, w;
    if (!project(p, &wx, &wy, &w) || p.alpha < 0.6f) continue;
    if (p.size * focal / w < 3) continue;
    if (wx < 10 || wy < 10 || wx > 1013 || wy > 700) continue;
    checked++;
    bool seen = false;
    for (int dy = -3; dy <= 3 && !seen; dy++)
      for (int dx = -3; dx <= 3 && !seen; dx++) seen = smoke_px((int)wx + dx, (int)wy + dy);
    if (seen) shown++;
    else if (missing.empty()) missing = std::to_string((int)wx) + ", " + std::to_string((int)wy);
  }
  EXPECT_GE(checked, 5) << "puffs in the picture (" << ring.size() << " in the ring)";
  EXPECT_GE(shown, checked * 8 / 10) << "no smoke at " << missing << "; " << shown << " of " << checked;
  fs::remove_all(d);
}
