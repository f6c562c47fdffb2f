// The views of a whole run of the simulator (`--fixed-dt 0.02` in the
// process) at rest on San Bernardino's runway 06, the default start.
//
// Cockpit views: the run picks each cockpit view of the View menu in turn
// and, a few frames later, catches the camera the frame drew with (at the
// hook before the terrain) and the picture before and after the airport
// pass.  The camera must look where the view's cockpit offsets turn the
// pilot's eye, worked out here from the aircraft's attitude alone: a view
// turned twice its angle is off by 4 to 180 degrees.  The picture agrees
// with the camera: points of the runway's pavement in view are where the
// airport pass drew, and rays more than 14 degrees above the horizon show
// the sky.
//
// Tower view: the run presses the tower-view key and waits for the eye to
// settle at the field's tower; the pixels the aircraft pass changes are
// the user's aircraft, which must cover at least 0.1 % of the picture,
// within its central third, seen from above the runway.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EVENT.h"
#include "FUNCT_local.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "ground_in_frame.h"
#include "platform.h"
#include "sky_without_weather.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";
const double kDeg = 3.14159265358979323846 / 180;

// The cockpit views and the pitch and heading offsets (degrees) of the
// pilot's eye each one gives.
struct cockpit_view {
  int code;
  double the, psi;
};
const cockpit_view kViews[] = {
    {600, 0, 0},    {601, -4, 0},   {602, -8, 0},   {604, 0, -45}, {605, 0, 45},
    {606, 0, -90},  {607, 0, 90},   {608, 0, -135}, {609, 0, 135}, {610, 0, 180},
    {611, 0, -45},  {612, 0, 45},   {622, 0, 0},
};
const int kNViews = sizeof kViews / sizeof kViews[0];
const int kFramesPerView = 4;   // picked on the first, measured on the last

// What one measured frame held.
struct seen_frame {
  frame_light cam;
  float psi = 0, the = 0, phi = 0;   // the aircraft's attitude, degrees
  int view = 0;
  std::vector<unsigned char> before, after;   // RGB rows before and after the airport pass
  bool caught = false;
};

std::vector<seen_frame> frames;
int (*host_hook)(int) = nullptr;
int first_flight_frame = -1, flight_frames = 0;
bool measuring = false;
int before_hook = 4, after_hook = 5;   // the pass whose pixels are compared
int key_to_press = 0;                  // a key for the whole-run cases, 0 none

void read_window(std::vector<unsigned char>& out, const int* vp)
{
  out.resize((size_t)vp[2] * vp[3] * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(vp[0], vp[1], vp[2], vp[3], GL_RGB, GL_UNSIGNED_BYTE, out.data());
}

int catching_hook(int code)
{
  if (measuring && !frames.empty()) {
    seen_frame& f = frames.back();
    if (code == 2) {
      catch_frame_light(f.cam);
      f.psi = flt[0].psi, f.the = flt[0].the, f.phi = flt[0].phi;
      f.view = con.view_type;
      f.caught = true;
    }
    if (code == before_hook) read_window(f.before, f.cam.viewport);
    if (code == after_hook) read_window(f.after, f.cam.viewport);
  }
  const int answer = host_hook ? host_hook(code) : 1;
  // As a plugin may, the cockpit background and the panel are left out.
  return code == 12 || code == 14 ? 0 : answer;
}

// At each flight frame: nothing but the terrain, the airports and (in the
// outside views) the user's aircraft; the sun high by the aircraft's
// longitude.  Every kFramesPerView frames the next cockpit view, or once
// the key of the whole-run case.
void step_views(const char* stage)
{
  sky_without_weather_art(stage);
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0) return;
  set.drawacf = 0;
  set.HUD_on = 0;
  set.aglevel = 0;
  set.drawobs = set.drawcars = set.drawvectors = set.drawtlines = set.drawships = set.drawfires = 0;
  pln[0].draw_geo_frnt_views = pln[0].draw_geo_side_views = 0;
  msc.zulu_time = (float)fmod(86400.0 + 12 * 3600.0 - std::lround(flt[0].lon / 15) * 3600.0, 86400.0);
  if (first_flight_frame < 0) {
    first_flight_frame = mnw.cntr;
    host_hook = KL_host.AVPDoDrawingHook;
    KL_host.AVPDoDrawingHook = catching_hook;
  }
  const int n = flight_frames++;
  measuring = false;
  if (key_to_press) {
    if (n == 0) sim_handlekey(0, key_to_press);
    measuring = true;   // every frame; the last one counts
    frames.resize(1);
    return;
  }
  const int v = n / kFramesPerView, k = n % kFramesPerView;
  if (v >= kNViews) return;
  if (k == 0) APPLICATION_handlemenu(kViews[v].code);
  if (k == kFramesPerView - 1) {
    frames.emplace_back();
    measuring = true;   // the frame drawn after this present
  }
}

int run_program(const fs::path& d, int frames_to_run)
{
  std::string sd = (d / "data").string(), sp = (d / "prefs").string(), nf = std::to_string(frames_to_run);
  std::vector<std::string> args = {"aerovant", "--data", sd, "--prefs", sp, "--frames", nf, "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  if (plat_parse_options((int)argv.size(), argv.data(), "aerovant") >= 0) return -1;
  KL_frame_trace = step_views;
  const int status = sim_winmain();
  KL_frame_trace = nullptr;
  KL_host.AVPDoDrawingHook = host_hook;
  return status;
}

fs::path program_folder(const char* what)
{
  const fs::path d = fs::temp_directory_path() / (std::string("scn_views_") + what + "_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  keep_only_aircraft(d / "data", kDefault);
  fs::create_directories(d / "prefs");
  return d;
}

// 3 x 3 rotations as glRotatef builds them (row-major here), and products.
using mat3 = std::array<std::array<double, 3>, 3>;
mat3 rotation(double deg, double x, double y, double z)
{
  const double c = cos(deg * kDeg), s = sin(deg * kDeg), t = 1 - c;
  return mat3{{{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
               {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
               {t * x * z - s * y, t * y * z + s * x, t * z * z + c}}};
}
mat3 times(const mat3& a, const mat3& b)
{
  mat3 r{};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++) r[i][j] += a[i][k] * b[k][j];
  return r;
}

// Heading (from north through east) and pitch of the eye's look direction
// for a world-to-eye turn r: the eye's -z axis in world axes.
void look_of(const mat3& r, double* heading, double* pitch)
{
  const double x = -r[2][0], y = -r[2][1], z = -r[2][2];
  *heading = fmod(atan2(x, -z) / kDeg + 720, 360);
  *pitch = asin(std::max(-1.0, std::min(1.0, y))) / kDeg;
}

mat3 frame_turn(const frame_light& f)
{
  mat3 r;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) r[i][j] = f.modelview[j * 4 + i];
  return r;
}

double angle_between(double a, double b)
{
  return fabs(fmod(a - b + 540, 360) - 180);
}

bool changed(const seen_frame& f, int x, int y)
{
  const int w = f.cam.viewport[2];
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++) {
      const size_t at = ((size_t)(y + dy) * w + (x + dx)) * 3;
      if (at + 2 >= f.before.size()) continue;
      int d = 0;
      for (int k = 0; k < 3; k++) d += abs((int)f.before[at + k] - (int)f.after[at + k]);
      if (d > 12) return true;
    }
  return false;
}

}  // namespace

TEST(ViewsProgram, EveryCockpitViewLooksWhereItsOffsetsTurnThePilotsEye)
{
  const fs::path d = program_folder("cockpit");
  frames.clear();
  ASSERT_EQ(run_program(d, 40 + kNViews * kFramesPerView), 0) << slurp(d / "data" / "Error.out");
  ASSERT_EQ((int)frames.size(), kNViews) << "the run ended before every view was measured";

  // Runway 06 of the local airport, in local metres: its centre, the unit
  // vector along it and to its right.
  const int r = msc.loc_rwy_wrl;
  ASSERT_GE(r, 0);
  ASSERT_EQ(std::string(rwy_numstr[r]).substr(0, 2), "06");
  float cx, cy, cz;
  xyz_with_latlonel(&cx, &cy, &cz, rwy_lat[r], rwy_lon[r], apt_h[msc.loc_apt_wrl]);
  const double h = rwy_hdng[r] * kDeg;
  const double along[3] = {sin(h), 0, -cos(h)}, right[3] = {cos(h), 0, sin(h)};

  for (int v = 0; v < kNViews; v++) {
    const cockpit_view& cv = kViews[v];
    const seen_frame& f = frames[v];
    SCOPED_TRACE("view " + std::to_string(cv.code));
    ASSERT_TRUE(f.caught) << "no terrain pass in the measured frame";
    ASSERT_EQ(f.view, cv.code);
    ASSERT_FALSE(f.before.empty() || f.after.empty()) << "no airport pass in the measured frame";
    const int W = f.cam.viewport[2], H = f.cam.viewport[3];

    // The pilot's eye turned by the aircraft's heading, pitch and roll, and
    // then, in the eye's own axes, by the view's heading and pitch offsets.
    const mat3 attitude = times(rotation(f.phi, 0, 0, 1), times(rotation(f.the, -1, 0, 0), rotation(f.psi, 0, 1, 0)));
    const mat3 expected = times(rotation(cv.the, -1, 0, 0), times(rotation(cv.psi, 0, 1, 0), attitude));
    double eh, ep, gh, gp;
    look_of(expected, &eh, &ep);
    look_of(frame_turn(f.cam), &gh, &gp);
    // The aircraft sits level on its gear: the look is the heading plus
    // the view's turn, pitched by the view's offset.
    EXPECT_LT(angle_between(eh, f.psi + cv.psi), 1.5);
    EXPECT_LT(angle_between(gh, eh), 0.5) << "the frame looks to heading " << gh << ", the view's is " << eh;
    EXPECT_NEAR(gp, ep, 0.5) << "the frame looks at pitch " << gp << ", the view's is " << ep;

    // Points of the pavement (2 m apart along it, across the middle 80 %
    // of its width, up to 1.5 km from the eye) where they fall in the
    // picture, away from its edges: the airport pass drew there.
    int in_view = 0, drawn = 0;
    for (double l = -rwy_len[r] / 2; l <= rwy_len[r] / 2; l += 2)
      for (double b = -0.4; b <= 0.401; b += 0.05) {
        const double w = b * rwy_width[r];
        const double p[3] = {cx + l * along[0] + w * right[0], cy, cz + l * along[2] + w * right[2]};
        double wx, wy;
        const double depth = eye_depth(f.cam, p);
        if (depth < 8 || depth > 1500 || !window_of(f.cam, p, &wx, &wy)) continue;
        if (wx < 4 || wx > W - 5 || wy < 4 || wy > H - 5) continue;
        in_view++;
        if (changed(f, (int)wx, (int)wy)) drawn++;
      }
    EXPECT_GE(in_view, 25) << "the runway the aircraft stands on is hardly in view";
    EXPECT_GE(drawn, 0.85 * in_view) << drawn << " of " << in_view << " runway points drawn where they project";

    // Rays well above the horizon show the sky: blue over red, not dark.
    int sky = 0, high = 0;
    for (int y = 8; y < H; y += 24)
      for (int x = 8; x < W; x += 32) {
        double eye[3], dir[3];
        ray_of(f.cam, x + 0.5, y + 0.5, eye, dir);
        const double el = atan2(dir[1], hypot(dir[0], dir[2])) / kDeg;
        if (el < 14) continue;
        high++;
        const unsigned char* q = &f.after[((size_t)y * W + x) * 3];
        if (q[2] > q[0] && q[2] > 70) sky++;
      }
    EXPECT_EQ(sky, high) << "rays 14 degrees above the horizon that do not show the sky";
  }
  fs::remove_all(d);
}

TEST(ViewsProgram, TheTowerViewSeesTheAircraftFromTheTowerAboveTheRunway)
{
  const fs::path d = program_folder("tower");
  frames.clear();
  flight_frames = 0, first_flight_frame = -1;
  before_hook = 10, after_hook = 11;
  // The keys file's character of key command 79, the tower view.
  key_to_press = 0;
  {
    // The keys are read at start-up; the character is the keys file's.
    const std::string keys = slurp(fs::path(AV_DATA_DIR) / "Resources" / "keys" / "Aerovant.txt");
    std::vector<std::string> l;
    size_t at = 0;
    while (at < keys.size()) {
      size_t e = keys.find('\n', at);
      if (e == std::string::npos) e = keys.size();
      l.push_back(keys.substr(at, e - at));
      at = e + 1;
    }
    ASSERT_GT(l.size(), 2u + 79);
    key_to_press = (unsigned char)l[2 + 79][0];
    EXPECT_EQ(l[2 + 79].substr(1), " tower view");
  }
  // Six seconds: the eye eases to the tower with a time constant of 1 s.
  const int status = run_program(d, 40 + 300);
  key_to_press = 0;
  before_hook = 4, after_hook = 5;
  ASSERT_EQ(status, 0) << slurp(d / "data" / "Error.out");
  ASSERT_EQ(con.view_type, 614);
  ASSERT_EQ(frames.size(), 1u);
  const seen_frame& f = frames[0];
  ASSERT_FALSE(f.before.empty() || f.after.empty()) << "no aircraft pass in the last frame";

  // The eye stands at the field's tower, high above the runway.
  const int a = msc.loc_apt_wrl, r = msc.loc_rwy_wrl;
  ASSERT_GE(a, 0);
  EXPECT_GE(apt_twr_dy[a], 10) << "the airport's tower viewpoint lies at the ground";
  float tx, ty, tz, rx, ry, rz;
  xyz_with_latlonel(&tx, &ty, &tz, apt_twr_lat[a], apt_twr_lon[a], apt_h[a] + apt_twr_dy[a]);
  xyz_with_latlonel(&rx, &ry, &rz, rwy_lat[r], rwy_lon[r], apt_h[a]);
  EXPECT_LT(hypot(con.view_xyz[0] - tx, con.view_xyz[2] - tz), 5) << "the eye is not at the tower";
  EXPECT_GT(con.view_xyz[1] - ry, 15) << "the eye is not above the runway";

  // The aircraft pass's pixels.
  const int W = f.cam.viewport[2], H = f.cam.viewport[3];
  long n = 0;
  double sx = 0, sy = 0;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      const size_t at = ((size_t)y * W + x) * 3;
      int dd = 0;
      for (int k = 0; k < 3; k++) dd += abs((int)f.before[at + k] - (int)f.after[at + k]);
      if (dd <= 12) continue;
      n++, sx += x, sy += y;
    }
  printf("tower eye %.1f m above the runway; the aircraft covers %ld pixels (%.2f %%) centred at %.0f, %.0f\n",
         con.view_xyz[1] - ry, n, 100.0 * n / ((double)W * H), n ? sx / n : 0, n ? sy / n : 0);
  EXPECT_GE(n, 0.001 * W * H) << "the aircraft covers " << n << " pixels";
  ASSERT_GT(n, 0);
  EXPECT_GT(sx / n, W / 3.0);
  EXPECT_LT(sx / n, 2 * W / 3.0);
  EXPECT_GT(sy / n, H / 3.0);
  EXPECT_LT(sy / n, 2 * H / 3.0);
  fs::remove_all(d);
}
