// The sky of a whole run of the simulator: a flight starts at the default
// place and time, the user presses the key of the forward view without the
// panel, and in the saved last frame the sky above the horizon shows the
// colours of the shipped sky colour bitmap for the sun elevation worked out
// here from the date, the time and the position.  Under weather and a time
// written into the preference folder, a broken layer shows only above the
// horizon and the bright stars where their directions fall.  And a
// start-up without a usable sky colour bitmap ends at once with its alert.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "EVENT.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_scn.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "general_prefs_rows.h"
#include "sky_without_weather.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

const double kDeg = 3.14159265358979323846 / 180;
const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

// A program folder on the default data with a bitmaps folder of its own
// (links to the built tree's pictures), the default airliner only.
fs::path program_folder(const std::string& what)
{
  const fs::path d = fs::temp_directory_path() / ("scn_sky_" + what + "_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data";
  make_data_folder(data);
  keep_only_aircraft(data, kDefault);
  const fs::path res = data / "Resources", built = fs::path(AV_DATA_DIR) / "Resources";
  fs::remove(res);
  fs::create_directories(res);
  for (const auto& e : fs::directory_iterator(built))
    if (e.path().filename() != "bitmaps") fs::create_symlink(e.path(), res / e.path().filename());
  fs::create_directories(res / "bitmaps");
  for (const auto& e : fs::directory_iterator(built / "bitmaps"))
    fs::create_symlink(e.path(), res / "bitmaps" / e.path().filename());
  fs::create_directories(d / "prefs");
  return d;
}

int run_aerovant(const fs::path& d, const std::string& args)
{
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + (d / "data").string() + "' --prefs '" +
                          (d / "prefs").string() + "' " + args + " >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The user presses W once the flight is on the screen; the traffic, the
// head-up display and the cockpit model are kept out of the picture, and
// the frame's projection and camera are kept at drawing hook 2.  The view
// keeps its panel: only the pixels its window leaves clear are read.
bool pressed = false;
float projection[16], modelview[16];
float light_eye[4];   // the light's direction in eye axes at the terrain
int viewport[4];
int (*host_hook)(int) = nullptr;
int capture_at_terrain(int code)
{
  if (code == 2) {
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetLightfv(GL_LIGHT0, GL_POSITION, light_eye);
  }
  const int answer = host_hook ? host_hook(code) : 1;
  // As a plugin may, the terrain and the objects are left out: through the
  // panel's window the dome is all the picture shows behind the sky's own
  // passes.
  return code == 2 || code == 8 ? 0 : answer;
}

// The forward view's panel image covers the window pixel (x, y): its
// texel there is not clear.
bool panel_covers(int x, int y)
{
  const int image = set.cockpit_lite_on && set.view_bmp_avail[8] ? 8 : 0;
  return cockpit_array[image][((size_t)y * 1024 + x) * 4 + 3] != 0;
}
void press_forward_view(const char* stage)
{
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0) return;
  set.drawacf = 0;
  set.HUD_on = 0;
  pln[0].draw_geo_frnt_views = 0;
  if (pressed) return;
  pressed = true;
  host_hook = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = capture_at_terrain;
  sim_handlekey(0, 'W');   // the forward view without the panel
}
void forward_view_without_panel(const char* stage)
{
  sky_without_weather_art(stage);
  press_forward_view(stage);
}

// The real simulator in this process for a number of frames, its last
// frame saved; the frame trace runs in every frame.
void run_in_process(const fs::path& d, int frames, void (*frame_trace)(const char*))
{
  setenv("AV_LAST_FRAME_SHOT", "1", 1);
  std::string sd = (d / "data").string(), sp = (d / "prefs").string(), n = std::to_string(frames);
  std::vector<std::string> args = {"aerovant", "--data", sd, "--prefs", sp, "--frames", n, "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "aerovant"), 0);
  KL_frame_trace = frame_trace;
  ASSERT_EQ(sim_winmain(), 0) << slurp(d / "data" / "Error.out");
  KL_frame_trace = nullptr;
  KL_host.AVPDoDrawingHook = host_hook;
  unsetenv("AV_LAST_FRAME_SHOT");
  ASSERT_TRUE(pressed);
  EXPECT_EQ(con.view_type, 601) << "W: the forward view, pitched down";
}

// A screen pixel's ray, from the frame's own projection and camera, in
// world axes.
void pixel_ray(double x, double y, double* dw)
{
  const double nx = 2 * (x - viewport[0]) / viewport[2] - 1, ny = 2 * (y - viewport[1]) / viewport[3] - 1;
  const double ex = (nx + projection[8]) / projection[0], ey = (ny + projection[9]) / projection[5], ez = -1;
  for (int j = 0; j < 3; j++) dw[j] = modelview[j * 4] * ex + modelview[j * 4 + 1] * ey + modelview[j * 4 + 2] * ez;
}

// A pixel's angle above the horizontal in the upright plane of the view's
// heading: the dome's bands are level rows on a wall facing that heading,
// so a band's row lies at one such angle across the whole screen.
double pixel_elevation(double x, double y)
{
  const double hx = sin(con.view_psi * kDeg), hz = -cos(con.view_psi * kDeg);
  double dw[3];
  pixel_ray(x, y, dw);
  return atan2(dw[1], dw[0] * hx + dw[2] * hz) / kDeg;
}

// The dome's horizon row dips with the eye's height over 150 nm.
double horizon_dip() { return std::clamp(-atan(con.view_ele / (150 * 1852.0)) / kDeg, -30.0, 30.0); }

// The screen row of the dome's horizon at column x.
double horizon_row(double x)
{
  const double dip = horizon_dip();
  double lo = -2000, hi = 3000;
  for (int it = 0; it < 60; it++) {
    const double m = 0.5 * (lo + hi);
    (pixel_elevation(x, m) < dip ? lo : hi) = m;
  }
  return lo;
}

// The screen position of a world direction (from the eye), false when it
// lies behind the eye.
bool project_direction(const float* dir, double* sx, double* sy)
{
  double e[3];
  for (int j = 0; j < 3; j++) e[j] = modelview[j] * dir[0] + modelview[4 + j] * dir[1] + modelview[8 + j] * dir[2];
  if (e[2] >= 0) return false;
  const double cx = projection[0] * e[0] + projection[8] * e[2], cy = projection[5] * e[1] + projection[9] * e[2];
  const double w = -e[2];
  *sx = viewport[0] + (cx / w + 1) * 0.5 * viewport[2];
  *sy = viewport[1] + (cy / w + 1) * 0.5 * viewport[3];
  return true;
}

// The white "+" that marks the mouse yoke when no other input device is
// set up covers the pixel (x, y).
bool yoke_mark_covers(int x, int y)
{
  const float cx = pln[0].HUD_cntrx + 100 * mnw.YK_roll, cy = pln[0].HUD_cntry - 100 * mnw.YK_ptch;
  return fabs(x - cx) <= 10 && fabs(y - cy) <= 14;
}

// A colour channel of a pixel of a saved 1024 x 768 screen, 0..255.
int shot_px(const std::string& shot, int x, int y, int k)
{
  return (unsigned char)shot[54 + ((size_t)y * 1024 + x) * 3 + (2 - k)];
}

// The sun elevation of the date, time and place, degrees: the solar hour
// from the universal time and the longitude, the declination a sine of the
// day counted from the September equinox, sin e = sin(lat) sin(decl) +
// cos(lat) cos(decl) cos(hour angle).
double sun_elevation(double zulu_s, int day, double lat, double lon)
{
  double h = fmod(zulu_s / 3600 + lon / 15, 24);
  if (h < 0) h += 24;
  const int d = ((day - 262) % 360 + 360) % 360;
  const double decl = -23.5 * sin(2 * 3.14159265358979323846 * d / 360) * kDeg;
  const double H = (h - 12) * 15 * kDeg, p = lat * kDeg;
  return asin(sin(p) * sin(decl) + cos(p) * cos(decl) * cos(H)) / kDeg;
}

// The elevation of the light the terrain was lit by, degrees: its eye-axis
// direction turned back to local axes through the camera's rotation.
double light_elevation()
{
  double up = 0, len = 0;
  for (int i = 0; i < 3; i++) {
    double w = 0;
    for (int j = 0; j < 3; j++) w += modelview[i * 4 + j] * light_eye[j];
    len += w * w;
    if (i == 1) up = w;
  }
  return asin(up / sqrt(len)) / kDeg;
}

// The default field's elevation, m (1159 ft), and its longitude.
const float kField = 1159 * 0.3048f;
const double kFieldLon = -117.235;
// Zulu times of the local solar noon and midnight at the field, s.
const float kNoon = (float)((12 - kFieldLon / 15) * 3600);
const float kMidnight = (float)(fmod(24 - kFieldLon / 15, 24) * 3600);

// A first short run writes the general preference file; the test then
// writes into it the simulated clock at `zulu`, the weather of the
// settings (no reports) with 40 km of visibility, no rain or storm, and
// cloud layer 0 of `type` between `base` and `tops` (m above sea level),
// layer 1 empty.
void write_time_and_weather(const fs::path& d, float zulu, int type, float base, float tops)
{
  ASSERT_EQ(run_aerovant(d, "--frames 3 --fixed-dt 0.02"), 0) << slurp(d / "data" / "Error.out");
  const fs::path gen = d / "prefs" / "Avsuite 6 Aerovant.prf";
  std::string f = slurp(gen);
  ASSERT_EQ((long)f.size(), row_at(55));
  put_at<int>(f, row_at(4), 0);   // the simulated clock, not the computer's
  put_at<float>(f, row_at(7), zulu);
  put_at<int>(f, row_at(10), 0);
  put_at<float>(f, row_at(11) + 8, 0.0f);    // rain
  put_at<float>(f, row_at(11) + 12, 0.0f);   // thunderstorms
  put_at<float>(f, row_at(11) + 24, 40000.0f);
  put_at<int>(f, row_at(12), type);
  put_at<int>(f, row_at(12) + 4, CLD_NONE);
  put_at<float>(f, row_at(13), tops);
  put_at<float>(f, row_at(13) + 4, tops + 3000);
  put_at<float>(f, row_at(13) + 8, base);
  put_at<float>(f, row_at(13) + 12, base + 3000);
  spit(gen, f);
  fs::remove(d / "data" / "screenshot_0.BMP");
}

// The weather of the settings stays, but no thermal caps and no shooting
// star join it, and the moon's pictures are clear.
void weather_of_the_settings(const char* stage)
{
  if (strcmp(stage, "update_scene_3d") == 0) mnw.puff01 = 0;
  atm.therm_prt = 0;
  static bool once = false;
  if (!once && strcmp(stage, "present") == 0) {
    once = true;
    clear_moon_pictures();
  }
  press_forward_view(stage);
}

}  // namespace

TEST(SkyProgram, TheSkyAboveTheHorizonShowsTheBandsOfTheSunsRow)
{
  const fs::path d = program_folder("run");
  run_in_process(d, 200, forward_view_without_panel);
  if (HasFatalFailure()) return;
  // The sun of the start.
  const double e = sun_elevation(msc.zulu_time, msc.locl_date_jan1, flt[0].lat, flt[0].lon);
  EXPECT_NEAR(scn.sm_deg_off_horiz[0], e, 0.01);
  ASSERT_GE(atm.vis_flight, 12964) << "the default start is a clear day";
  for (int l = 0; l < ATM_CLOUD_LAYERS; l++)
    ASSERT_FALSE(atm.cld_type[l] == CLD_OVERCAST && con.view_ele > atm.base_h_MSL[l] - 200);

  // The rows of the bitmap for that sun.
  const std::string sky = slurp(fs::path(AV_DATA_DIR) / "Resources/bitmaps/skycolors.BMP");
  ASSERT_EQ(sky.size(), 54u + 1024u * 256u * 3u);
  auto px = [&](int x, int y, int k) {
    return (unsigned char)sky[54 + ((size_t)y * 1024 + x) * 3 + (2 - k)] / 255.0;
  };
  int a = 0, b = 0;
  double w = 1;
  if (e >= 9) a = b = 0;
  else if (e >= 4) a = 0, b = 1, w = (e - 9) * 0.2 + 1;
  else if (e >= -1) a = 1, b = 2, w = (e - 4) * 0.2 + 1;
  else if (e >= -6) a = 2, b = 3, w = (e + 1) * 0.2 + 1;
  else a = b = 3;
  // The air thins with height: the higher bands darken by the square root
  // of the standard density ratio.
  const double rr = sqrt(pow(1 - 2.25577e-5 * con.view_ele, 4.2559));
  const int band_y[10] = {33, 57, 82, 106, 131, 155, 180, 204, 229, 253};
  double band[10][3];
  for (int n = 0; n < 10; n++) {
    const double f = n == 0 ? 1 : n == 1 ? 0.75 + 0.25 * rr : n == 2 ? 0.5 + 0.5 * rr : n == 3 ? 0.25 + 0.75 * rr : rr;
    for (int k = 0; k < 3; k++)
      band[n][k] = (w * px(14 * a + 7, band_y[n], k) + (1 - w) * px(14 * b + 7, band_y[n], k)) * f * rgb_gload;
  }

  const double dip = horizon_dip();
  // The airliner stands level on its gear: the horizon is level across the
  // picture within a pixel.
  const double left = horizon_row(0.5), right = horizon_row(1023.5);
  EXPECT_LE(fabs(left - right), 1.0) << "the camera's roll is " << con.view_phi << " degrees";
  ASSERT_LT(std::max(left, right), 700) << "no sky in the picture";

  const std::string shot = slurp(d / "data" / "screenshot_0.BMP");
  ASSERT_EQ(shot.size(), 54u + 1024u * 768u * 3u) << "no screenshot of the last frame";
  int sampled = 0, outside = 0;
  std::string first_fault;
  // The menu bar may show along the top edge.
  for (int y = 0; y < 740; y += 7)
    for (int x = 3; x < 1024; x += 19) {
      if (y <= horizon_row(x + 0.5) + 4 || panel_covers(x, y)) continue;
      const double el = pixel_elevation(x + 0.5, y + 0.5);
      const int ring = (int)floor((el - dip) / 5);
      const int b0 = std::min(ring, 9), b1 = std::min(ring + 1, 9);
      sampled++;
      for (int k = 0; k < 3; k++) {
        const double v = (unsigned char)shot[54 + ((size_t)y * 1024 + x) * 3 + (2 - k)] / 255.0;
        const double lo = std::min(band[b0][k], band[b1][k]) - 3 / 255.0;
        const double hi = std::max(band[b0][k], band[b1][k]) + 3 / 255.0;
        if (v < lo || v > hi) {
          if (!outside++)
            first_fault = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") channel " +
                          std::to_string(k) + " = " + std::to_string(v * 255) + " outside bands " +
                          std::to_string(b0) + ", " + std::to_string(b1) + ": " + std::to_string(lo * 255) +
                          " .. " + std::to_string(hi * 255);
          break;
        }
      }
    }
  EXPECT_GT(sampled, 500);
  EXPECT_EQ(outside, 0) << first_fault;
  fs::remove_all(d);
}

// A broken layer 1500 m above the field, seen from the runway at noon:
// cloud-coloured pixels (grey, where the day's sky is blue) lie above the
// horizon line worked out from the frame's camera, and none below it,
// where the dome shows its horizon band.
TEST(SkyProgram, ABrokenLayerAboveTheFieldShowsOnlyAboveTheHorizon)
{
  const fs::path d = program_folder("broken");
  write_time_and_weather(d, kNoon, CLD_BROKEN, kField + 1500, kField + 2500);
  if (HasFatalFailure()) return;
  run_in_process(d, 200, weather_of_the_settings);
  if (HasFatalFailure()) return;
  ASSERT_EQ(atm.cld_type[0], CLD_BROKEN) << "the weather of the settings";
  ASSERT_GE(msc.loc_apt_wrl, 0);
  EXPECT_NEAR(atm.base_h_MSL[0] - apt_h[msc.loc_apt_wrl], 1500, 5);
  EXPECT_GT(scn.sm_deg_off_horiz[0], 20) << "noon";
  ASSERT_LT(std::max(horizon_row(0.5), horizon_row(1023.5)), 700) << "no sky in the picture";

  const std::string shot = slurp(d / "data" / "screenshot_0.BMP");
  ASSERT_EQ(shot.size(), 54u + 1024u * 768u * 3u) << "no screenshot of the last frame";
  long above = 0, below = 0, sampled_below = 0;
  std::string first_below;
  for (int y = 0; y < 740; y += 2)
    for (int x = 1; x < 1024; x += 3) {
      if (panel_covers(x, y) || yoke_mark_covers(x, y)) continue;
      const double h = horizon_row(x + 0.5);
      const int r = shot_px(shot, x, y, 0), b = shot_px(shot, x, y, 2);
      const bool cloudy = b - r < 15;
      if (y > h + 3) above += cloudy;
      if (y < h - 3) {
        sampled_below++;
        if (cloudy && !below++)
          first_below = "(" + std::to_string(x) + ", " + std::to_string(y) + "): red " + std::to_string(r) +
                        ", blue " + std::to_string(b);
      }
    }
  EXPECT_GT(above, 500) << "no clouds above the horizon";
  EXPECT_GT(sampled_below, 10000);
  EXPECT_EQ(below, 0) << "cloud-coloured below the horizon at " << first_below;
  fs::remove_all(d);
}

// At midnight under a clear sky every star of the brightest tier that
// projects into the picture above the horizon shows as a bright pixel
// within 2 pixels of where its direction falls.
TEST(SkyProgram, AtMidnightTheBrightStarsShowWhereTheirDirectionsProject)
{
  const fs::path d = program_folder("midnight");
  write_time_and_weather(d, kMidnight, CLD_NONE, 6000, 7000);
  if (HasFatalFailure()) return;
  run_in_process(d, 200, weather_of_the_settings);
  if (HasFatalFailure()) return;
  EXPECT_LT(scn.sm_deg_off_horiz[0], -20) << "midnight";

  const std::string shot = slurp(d / "data" / "screenshot_0.BMP");
  ASSERT_EQ(shot.size(), 54u + 1024u * 768u * 3u) << "no screenshot of the last frame";
  auto bright = [&](int x, int y) {
    return std::min({shot_px(shot, x, y, 0), shot_px(shot, x, y, 1), shot_px(shot, x, y, 2)}) > 120;
  };
  long lit = 0;
  for (int y = 0; y < 740; y++)
    for (int x = 0; x < 1024; x++) lit += !panel_covers(x, y) && bright(x, y);
  EXPECT_LT(lit, 1024 * 740 / 50) << "the night sky is not dark";

  int projected = 0, seen = 0;
  std::string missed;
  for (int k = 0; k < 1000; k++) {   // the brightest tier
    double sx, sy;
    if (!project_direction(star_xyz[k], &sx, &sy)) continue;
    if (sx < 3 || sx > 1020 || sy < 3 || sy > 736 || sy < horizon_row(sx) + 4) continue;
    if (panel_covers((int)sx, (int)sy)) continue;
    projected++;
    bool found = false;
    for (int y = (int)floor(sy - 2); y <= (int)ceil(sy + 2) && !found; y++)
      for (int x = (int)floor(sx - 2); x <= (int)ceil(sx + 2) && !found; x++)
        found = fabs(x + 0.5 - sx) <= 2.5 && fabs(y + 0.5 - sy) <= 2.5 && bright(x, y);
    if (found) seen++;
    else if (missed.empty())
      missed = "star " + std::to_string(k) + " at (" + std::to_string(sx) + ", " + std::to_string(sy) + ")";
  }
  EXPECT_GE(projected, 5) << "no bright star in the picture";
  EXPECT_EQ(seen, projected) << "first missed: " << missed;
  fs::remove_all(d);
}

// San Bernardino on 17 December (day 346 of the 360-day year): at 12:00
// local the sky and the light are those of the 32.5-degree sun of that
// noon, and the terrain is lit from that elevation; at 17:00 the sun has
// set and the night lights are on.
TEST(SkyProgram, ADecemberNoonSunStands32DegreesAndAt17TheNightLightsAreOn)
{
  struct Case {
    float zulu_h;
    double want;
    bool night;
  } cases[] = {{20, 32.5, false}, {1, -3.5, true}};   // 12:00 and 17:00 Pacific standard time
  for (const Case& c : cases) {
    const fs::path d = program_folder("december");
    write_time_and_weather(d, c.zulu_h * 3600, CLD_NONE, 6000, 7000);
    if (HasFatalFailure()) return;
    const fs::path gen = d / "prefs" / "Avsuite 6 Aerovant.prf";
    std::string f = slurp(gen);
    put_at<int>(f, row_at(8), 346);
    spit(gen, f);
    pressed = false;
    run_in_process(d, 40, weather_of_the_settings);
    if (HasFatalFailure()) return;
    ASSERT_EQ(msc.locl_date_jan1, 346);
    const double e = sun_elevation(msc.zulu_time, 346, flt[0].lat, flt[0].lon);
    EXPECT_NEAR(e, c.want, 0.6) << c.zulu_h;
    EXPECT_NEAR(scn.sm_deg_off_horiz[0], e, 0.05) << c.zulu_h;
    EXPECT_NEAR(light_elevation(), scn.sm_deg_off_horiz[0], 1) << "the terrain's light at " << c.zulu_h << " h";
    EXPECT_EQ(scn.lite_rat_on > 0.3f, c.night) << scn.lite_rat_on;
    EXPECT_EQ(set.cockpit_lite_on != 0, c.night);
    fs::remove_all(d);
  }
}

// The bounding box of the largest patch of pixels of a saved screenshot
// (any size) that `lit` takes, in its upper third (the sky above the
// panel), the menu bar left out.
struct patch_box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, count = 0;
  double aspect() const { return x1 < x0 ? 0 : double(x1 - x0 + 1) / double(y1 - y0 + 1); }
};
patch_box largest_patch(const std::string& bmp, const std::function<bool(int r, int g, int b)>& lit)
{
  patch_box best;
  if (bmp.size() < 54) return best;
  int w, h;
  memcpy(&w, bmp.data() + 18, 4);
  memcpy(&h, bmp.data() + 22, 4);
  const size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
  if (w <= 0 || h <= 0 || bmp.size() < 54 + stride * h) return best;
  auto on = [&](int x, int y) {   // y from the top
    const unsigned char* p = (const unsigned char*)bmp.data() + 54 + (size_t)(h - 1 - y) * stride + (size_t)x * 3;
    return lit(p[2], p[1], p[0]);
  };
  std::vector<char> seen((size_t)w * h, 0);
  const int top = 24, bottom = h / 3;
  for (int y = top; y < bottom; y++)
    for (int x = 0; x < w; x++) {
      if (seen[(size_t)y * w + x] || !on(x, y)) continue;
      patch_box b;
      std::vector<std::pair<int, int>> todo{{x, y}};
      seen[(size_t)y * w + x] = 1;
      while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        b.count++;
        b.x0 = std::min(b.x0, px), b.x1 = std::max(b.x1, px), b.y0 = std::min(b.y0, py), b.y1 = std::max(b.y1, py);
        const int nb[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& n : nb) {
          if (n[0] < 0 || n[0] >= w || n[1] < top || n[1] >= bottom) continue;
          char& s = seen[(size_t)n[1] * w + n[0]];
          if (s || !on(n[0], n[1])) continue;
          s = 1;
          todo.push_back({n[0], n[1]});
        }
      }
      if (b.count > best.count) best = b;
    }
  return best;
}

// Lined up on runway 24 at San Bernardino: the sun low ahead on a December
// afternoon, and the full moon low ahead before dawn at the equinox, when
// it stands opposite the sun and shows its whole disc.  Each disc is as
// wide as it is high on a window of the usual shape, a wide one and a
// small one.
TEST(SkyProgram, TheSunAndTheMoonAreRoundDiscsAtEveryWindowShape)
{
  struct Body {
    const char* name;
    float zulu;   // 16:00 and 05:00 local
    int day;      // of the 360-day year
    std::function<bool(int, int, int)> lit;
  } bodies[] = {
      {"sun", 0, 346, [](int r, int g, int b) { return std::min({r, g, b}) >= 235; }},
      {"moon", 46800, 262, [](int r, int g, int b) { return r + g + b >= 3 * 110; }},
  };
  for (const Body& body : bodies)
    for (const char* window : {"1024x768", "1024x480", "800x600"}) {
      SCOPED_TRACE(std::string(body.name) + " in a window of " + window);
      const fs::path d = program_folder(std::string("disc_") + body.name);
      write_time_and_weather(d, body.zulu, CLD_NONE, 6000, 7000);
      if (HasFatalFailure()) return;
      const fs::path gen = d / "prefs" / "Avsuite 6 Aerovant.prf";
      std::string f = slurp(gen);
      put_at<int>(f, row_at(6), 1);     // runway 24, towards the south-west
      put_at<int>(f, row_at(8), body.day);
      spit(gen, f);
      setenv("AV_LAST_FRAME_SHOT", "1", 1);
      const int rc = run_aerovant(d, std::string("--window ") + window + " --frames 40 --fixed-dt 0.02");
      unsetenv("AV_LAST_FRAME_SHOT");
      ASSERT_EQ(rc, 0) << slurp(d / "data" / "Error.out");
      const patch_box b = largest_patch(slurp(d / "data" / "screenshot_0.BMP"), body.lit);
      ASSERT_GE(b.count, 150) << "no disc in the sky";
      EXPECT_GE(b.aspect(), 0.9) << b.x1 - b.x0 + 1 << " x " << b.y1 - b.y0 + 1 << " px";
      EXPECT_LE(b.aspect(), 1.1) << b.x1 - b.x0 + 1 << " x " << b.y1 - b.y0 + 1 << " px";
      fs::remove_all(d);
    }
}

TEST(SkyProgram, AMissingOrNarrowSkyBitmapEndsTheStart)
{
  const fs::path d = program_folder("missing");
  const fs::path sky = d / "data/Resources/bitmaps/skycolors.BMP";
  fs::remove(sky);
  EXPECT_EQ(run_aerovant(d, "--frames 5 --fixed-dt 0.02"), 1);
  EXPECT_NE(slurp(d / "data" / "Error.out").find("Could not open sky colors bitmap!"), std::string::npos);

  // A 512 x 254 picture is refused the same way.
  std::string bmp(54 + 512 * 3 * 254, '\0');
  auto put = [&](size_t at, unsigned v, int n) {
    for (int i = 0; i < n; i++) bmp[at + i] = (char)((v >> (8 * i)) & 0xff);
  };
  bmp[0] = 'B', bmp[1] = 'M';
  put(2, (unsigned)bmp.size(), 4), put(10, 54, 4), put(14, 40, 4), put(18, 512, 4), put(22, 254, 4);
  put(26, 1, 2), put(28, 24, 2);
  FILE* f = fopen(sky.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bmp.data(), 1, bmp.size(), f);
  fclose(f);
  fs::remove(d / "data" / "Error.out");
  EXPECT_EQ(run_aerovant(d, "--frames 5 --fixed-dt 0.02"), 1);
  EXPECT_NE(slurp(d / "data" / "Error.out").find("Could not open sky colors bitmap!"), std::string::npos);
  fs::remove_all(d);
}
