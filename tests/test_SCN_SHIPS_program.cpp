// The carrier in a whole run of the simulator: the flight starts on the
// carrier's catapult with the clouds taken away.  In the chase view the
// saved last frame shows the deck's texture inside the deck outline the
// frame's own matrices project; in the rear cockpit view, with the carrier
// behind the eye, the aircraft still rests on the deck after 300 frames.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "INITGEN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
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

fs::path program_folder(const char* name)
{
  const fs::path d = fs::temp_directory_path() / (std::string("scn_ships_") + name + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  keep_only_aircraft(d / "data", kDefault);
  fs::create_directories(d / "prefs");
  return d;
}

int view_wanted = 617;
bool started = false;
int frames_on_deck = 0;
float lowest_late = 1e9f, highest_late = -1e9f;   // the aircraft's height over frames 200 on
float projection[16], deck_modelview[16];
int viewport[4];
int (*host_hook)(int) = nullptr;

// Drawing hook 8 comes right before the ships: the camera as the carrier
// will be drawn with it, moved into the carrier's own frame.
int capture_before_ships(int code)
{
  if (code == 8) {
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPushMatrix();
    glTranslatef(env.boat_x[0], env.boat_y[0], env.boat_z[0]);
    glRotatef(-env.boat_psi[0], 0, 1, 0);
    glRotatef(-env.boat_the[0], -1, 0, 0);
    glRotatef(-env.boat_phi[0], 0, 0, 1);
    glGetFloatv(GL_MODELVIEW_MATRIX, deck_modelview);
    glPopMatrix();
  }
  return host_hook ? host_hook(code) : 1;
}

void on_the_catapult(const char* stage)
{
  sky_without_weather_art(stage);
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0) return;
  // Noon by the clock of the aircraft's longitude.
  msc.zulu_time = (float)fmod(86400.0 + 43200.0 - std::lround(flt[0].lon / 15) * 3600.0, 86400.0);
  if (started) {
    if (flt[0].onground_any && env.over_carr) frames_on_deck++;
    if (frames_on_deck > 200) lowest_late = fminf(lowest_late, flt[0].y), highest_late = fmaxf(highest_late, flt[0].y);
    return;
  }
  started = true;
  sim_handlemenu(1404);   // the carrier's catapult
  sim_handlemenu(view_wanted);
  // A deck of one plain red, so its pixels are known in the picture.
  static unsigned char red[8 * 8 * 4];
  for (size_t k = 0; k < sizeof red; k += 4) red[k] = 230, red[k + 1] = 20, red[k + 2] = 20, red[k + 3] = 255;
  OGL_load_tex("test deck", 127, 0, GL_RGBA, 8, 8, red);
  host_hook = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = capture_before_ships;
}

void run_sim(const fs::path& d, int frames)
{
  started = false;
  frames_on_deck = 0;
  lowest_late = 1e9f, highest_late = -1e9f;
  std::string sd = (d / "data").string(), sp = (d / "prefs").string();
  std::vector<std::string> args = {"aerovant", "--data", sd, "--prefs", sp, "--frames", std::to_string(frames),
                                   "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
  KL_frame_trace = on_the_catapult;
  ASSERT_EQ(sim_winmain(), 0) << slurp(d / "data" / "Error.out");
  KL_frame_trace = nullptr;
  KL_host.AVPDoDrawingHook = host_hook;
  host_hook = nullptr;
}

// The inverse of a column-major 4 x 4 matrix (Gauss-Jordan); false when
// singular.
bool invert(const double* m, double* out)
{
  double a[4][8];
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) a[r][c] = m[c * 4 + r], a[r][c + 4] = r == c;
  for (int c = 0; c < 4; c++) {
    int p = c;
    for (int r = c + 1; r < 4; r++)
      if (fabs(a[r][c]) > fabs(a[p][c])) p = r;
    if (fabs(a[p][c]) < 1e-12) return false;
    for (int k = 0; k < 8; k++) std::swap(a[c][k], a[p][k]);
    const double d = a[c][c];
    for (int k = 0; k < 8; k++) a[c][k] /= d;
    for (int r = 0; r < 4; r++)
      if (r != c) {
        const double f = a[r][c];
        for (int k = 0; k < 8; k++) a[r][k] -= f * a[c][k];
      }
  }
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) out[c * 4 + r] = a[r][c + 4];
  return true;
}

// Where the eye's ray through window pixel (x, y) meets the deck's plane
// (21 m up the carrier's frame), in the carrier's x and z; false when it
// never does ahead of the eye.
struct deck_ray {
  double inv[16];
  bool ok = false;
  deck_ray()
  {
    double pm[16];
    for (int c = 0; c < 4; c++)
      for (int r = 0; r < 4; r++) {
        double v = 0;
        for (int k = 0; k < 4; k++) v += (double)projection[k * 4 + r] * deck_modelview[c * 4 + k];
        pm[c * 4 + r] = v;
      }
    ok = invert(pm, inv);
  }
  void unproject(double nx, double ny, double nz, double* p) const
  {
    double v[4];
    for (int r = 0; r < 4; r++) v[r] = inv[r] * nx + inv[4 + r] * ny + inv[8 + r] * nz + inv[12 + r];
    for (int r = 0; r < 3; r++) p[r] = v[r] / v[3];
  }
  bool hit(float x, float y, float* px, float* pz) const
  {
    const double nx = 2 * (x + 0.5 - viewport[0]) / viewport[2] - 1, ny = 2 * (y + 0.5 - viewport[1]) / viewport[3] - 1;
    double a[3], b[3];
    unproject(nx, ny, -1, a);
    unproject(nx, ny, 1, b);
    const double dy = b[1] - a[1];
    if (fabs(dy) < 1e-9) return false;
    const double t = (21 - a[1]) / dy;
    if (t < 0 || t > 1) return false;
    *px = (float)(a[0] + t * (b[0] - a[0]));
    *pz = (float)(a[2] + t * (b[2] - a[2]));
    return true;
  }
};

// Whether (x, z) lies inside the convex plan quadrilateral of four deck
// points, either way round.
bool inside(const int* q, float x, float z)
{
  int pos = 0, neg = 0;
  for (int k = 0; k < 4; k++) {
    const float* a = carr_pxyz[q[k]][1];
    const float* b = carr_pxyz[q[(k + 1) % 4]][1];
    const float cr = (b[0] - a[0]) * (z - a[2]) - (b[2] - a[2]) * (x - a[0]);
    (cr > 0 ? pos : neg)++;
  }
  return pos == 4 || neg == 4;
}

}  // namespace

TEST(ShipsProgram, TheChaseViewShowsTheDeckInsideItsOutline)
{
  const fs::path d = program_folder("chase");
  view_wanted = 617;
  setenv("AV_LAST_FRAME_SHOT", "1", 1);
  run_sim(d, 40);
  unsetenv("AV_LAST_FRAME_SHOT");
  ASSERT_TRUE(started);
  ASSERT_EQ(con.view_type, 617);
  ASSERT_EQ(env.over_carr, 1) << "the start did not put the aircraft on the carrier";

  const std::string shot = slurp(d / "data" / "screenshot_0.BMP");
  ASSERT_EQ(shot.size(), 54u + 1024u * 768u * 3u) << "no screenshot of the last frame";
  auto red_px = [&](int x, int y) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(shot.data()) + 54 + ((size_t)y * 1024 + x) * 3;
    const int b = p[0], g = p[1], r = p[2];
    return r > 60 && r > 2 * g && r > 2 * b;
  };
  // The deck's four faces in the carrier's plan; each pixel's ray finds
  // the deck or misses it.
  static const int faces[4][4] = {{12, 13, 16, 17}, {13, 14, 15, 16}, {19, 20, 13, 18}, {21, 16, 22, 23}};
  const deck_ray ray;
  ASSERT_TRUE(ray.ok);
  int in = 0, in_red = 0, out_red = 0;
  for (int y = 0; y < 700; y += 2)
    for (int x = 0; x < 1024; x += 2) {
      float px, pz;
      bool on_deck = false;
      // A pixel within half a metre of the deck's edge counts for neither.
      bool near_edge = false;
      if (ray.hit((float)x, (float)y, &px, &pz)) {
        for (int f = 0; f < 4; f++) on_deck = on_deck || inside(faces[f], px, pz);
        for (int f = 0; f < 4 && !on_deck; f++)
          for (float e : {-0.5f, 0.5f})
            near_edge = near_edge || inside(faces[f], px + e, pz) || inside(faces[f], px, pz + e);
      }
      if (on_deck) {
        in++;
        if (red_px(x, y)) in_red++;
      } else if (!near_edge && red_px(x, y)) {
        out_red++;
      }
    }
  EXPECT_GE(in, 2000) << "the deck outline covers too little of the picture";
  // The aircraft stands on the deck and hides some of it; the rest is deck.
  EXPECT_GE(in_red, in / 2) << in_red << " deck pixels of " << in << " inside the outline";
  EXPECT_LE(out_red, in_red / 20 + 20) << out_red << " deck pixels outside the outline";
  fs::remove_all(d);
}

TEST(ShipsProgram, LookingAftTheAircraftStillRestsOnTheDeck)
{
  const fs::path d = program_folder("aft");
  view_wanted = 610;
  run_sim(d, 300);
  ASSERT_TRUE(started);
  EXPECT_EQ(con.view_type, 610);
  // Every frame after the start the aircraft stood on the carrier's deck.
  EXPECT_GE(frames_on_deck, 295);
  EXPECT_EQ(env.over_carr, 1);
  EXPECT_EQ(flt[0].onground_any, 1);
  // Still waiting on the catapult, braked, at the deck's height plus its
  // gear.
  EXPECT_EQ(set.cat_waiting, 1);
  const float deck_y = env.boat_y[0] + 21;
  EXPECT_NEAR(flt[0].y, deck_y + pln[0].h_eqlbm, 1.0f) << "deck at " << deck_y;
  // Over the last hundred frames it stayed there, never sinking through.
  EXPECT_GT(lowest_late, deck_y + pln[0].h_eqlbm - 1.0f);
  EXPECT_LT(highest_late, deck_y + pln[0].h_eqlbm + 1.0f);
  fs::remove_all(d);
}
