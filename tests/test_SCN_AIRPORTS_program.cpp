// Runway 06 of the default airport in a whole run of the simulator: a
// flight starts at the default place, the user presses the key of the
// forward view without the panel, and the saved last frame is read where
// the runway's outline, worked out here from its record in the world
// source file (its two ends and its width), falls with the frame's own
// camera.  Inside the outline the pixels have the runway pictures'
// colours (the first 100 m ahead of the aircraft, with the runway's
// number, sampled metre by metre), 10 m beside it the colours of the land
// uses there, and the centre-line dashes lie on the projected centre line.
// At midnight the edge lights shine where they project, the nearest ones
// too.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EVENT.h"
#include "FUNCT_local.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_runway.h"
#include "KL_TYPES_scn.h"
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

frame_light light;
bool pressed = false, midnight = false, noon_with_weather = false;
int (*host_hook)(int) = nullptr;

int catch_at_terrain(int code)
{
  if (code == 2) catch_frame_light(light);
  const int answer = host_hook ? host_hook(code) : 1;
  // As a plugin may, the cockpit background and the panel are left out.
  return code == 12 || code == 14 ? 0 : answer;
}

// The local time of day at the aircraft's longitude, as universal time.
float zulu_at_local(double hours)
{
  return (float)fmod(86400.0 + hours * 3600.0 - std::lround(flt[0].lon / 15) * 3600.0, 86400.0);
}

// At the first flight frame: W, the runway and terrain alone on the ground
// (and at midnight by the aircraft's longitude when asked; at noon under
// the default weather when asked).
void forward_view_of_the_runway(const char* stage)
{
  if (!noon_with_weather) sky_without_weather_art(stage);
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0) return;
  set.drawacf = 0;
  set.HUD_on = 0;
  set.aglevel = 0;
  set.drawobs = set.drawcars = set.drawvectors = set.drawtlines = set.drawships = set.drawfires = 0;
  pln[0].draw_geo_frnt_views = 0;
  if (midnight) msc.zulu_time = zulu_at_local(0);
  if (noon_with_weather) msc.zulu_time = zulu_at_local(12);
  if (pressed) return;
  pressed = true;
  host_hook = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = catch_at_terrain;
  sim_handlekey(0, 'W');
}

// Runway 06 of KSBD as the world source lists it.
struct runway_record {
  double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0, width_ft = 0, elev_ft = 0;
};

runway_record ksbd_06()
{
  runway_record r;
  std::ifstream in(std::string(AV_WORLD_SOURCES) + "/earth_airports.txt");
  std::string line;
  bool in_ksbd = false;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string kind, id;
    s >> kind >> id;
    if (kind == "A") {
      in_ksbd = id == "KSBD";
      if (in_ksbd) s >> r.elev_ft;
    } else if (kind == "R" && in_ksbd && id == "06x") {
      double len;
      s >> r.lat1 >> r.lon1 >> r.lat2 >> r.lon2 >> len >> r.width_ft;
    }
  }
  return r;
}

// The run's outline of the record in local metres: the ends, the unit
// vector along it, the unit vector to its right and the half-width.
struct outline {
  double e1[3], e2[3], along[3], right[3], half_w, length;
  // The point at fraction a from the numbered end, b metres right of the
  // centre line.
  void at(double a, double b, double p[3]) const
  {
    for (int k = 0; k < 3; k++) p[k] = e1[k] + a * (e2[k] - e1[k]) + b * right[k];
  }
};

outline outline_of(const runway_record& r)
{
  outline o;
  float x, y, z;
  const double el = r.elev_ft * 0.3048;
  xyz_with_latlonel(&x, &y, &z, r.lat1, r.lon1, el);
  o.e1[0] = x, o.e1[1] = y, o.e1[2] = z;
  xyz_with_latlonel(&x, &y, &z, r.lat2, r.lon2, el);
  o.e2[0] = x, o.e2[1] = y, o.e2[2] = z;
  const double dx = o.e2[0] - o.e1[0], dz = o.e2[2] - o.e1[2];
  o.length = hypot(dx, dz);
  o.along[0] = dx / o.length, o.along[1] = 0, o.along[2] = dz / o.length;
  // x east, z south: the right of a direction (dx, dz) is (-dz, dx).
  o.right[0] = -o.along[2], o.right[1] = 0, o.right[2] = o.along[0];
  o.half_w = r.width_ft * 0.3048 / 2;
  return o;
}

// The region's runway whose first and last cross-sections lie at the
// outline's ends.
int region_runway(const outline& o, double* miss)
{
  int best = -1;
  *miss = 1e9;
  for (int g = 0; g <= ram.geo_runways_used && g < GEO_RUNWAYS; g++) {
    const int lo = geo_lo_run[g], hi = geo_hi_run[g];
    if (lo < 0 || hi <= lo || hi >= GEO_RUN_POLYS) continue;
    double d = 0;
    for (int k : {0, 2}) {
      d = std::max(d, fabs(0.5 * (geo_runxyz[lo][0][k] + geo_runxyz[lo][1][k]) - o.e1[k]));
      d = std::max(d, fabs(0.5 * (geo_runxyz[hi][0][k] + geo_runxyz[hi][1][k]) - o.e2[k]));
    }
    if (d < *miss) *miss = d, best = g;
  }
  return best;
}

// Whether local point p lies on any runway or taxiway strip of the region
// (its cross-sections' quadrilaterals widened by 2 m).
bool on_pavement(const double p[3])
{
  for (int g = 0; g <= ram.geo_runways_used && g < GEO_RUNWAYS; g++) {
    const int lo = geo_lo_run[g], hi = geo_hi_run[g];
    if (lo < 0 || hi <= lo || hi >= GEO_RUN_POLYS) continue;
    for (int i = lo; i < hi; i++) {
      const float* q[4] = {geo_runxyz[i][0], geo_runxyz[i][1], geo_runxyz[i + 1][1], geo_runxyz[i + 1][0]};
      int pos = 0, neg = 0;
      double near_edge = 1e9;
      for (int e = 0; e < 4; e++) {
        const float* a = q[e];
        const float* b = q[(e + 1) % 4];
        const double ex = b[0] - a[0], ez = b[2] - a[2], len = hypot(ex, ez);
        const double cr = ex * (p[2] - a[2]) - ez * (p[0] - a[0]);
        if (cr > 0) pos++;
        else if (cr < 0) neg++;
        if (len > 1e-3) near_edge = std::min(near_edge, fabs(cr) / len);
      }
      if (pos == 0 || neg == 0 || near_edge < 2) {
        // Inside, or within 2 m of an edge line: near enough when the point
        // also lies within the quadrilateral's box.
        double x0 = 1e9, x1 = -1e9, z0 = 1e9, z1 = -1e9;
        for (const float* c : q) x0 = std::min(x0, (double)c[0]), x1 = std::max(x1, (double)c[0]), z0 = std::min(z0, (double)c[2]), z1 = std::max(z1, (double)c[2]);
        if (p[0] > x0 - 2 && p[0] < x1 + 2 && p[2] > z0 - 2 && p[2] < z1 + 2) return true;
      }
    }
  }
  return false;
}

// Whether window point (x, y) lies within 6 pixels of a runway light's
// projection (the lights' sprites show by day too).
bool near_light(double x, double y)
{
  for (int l = 0; l <= ram.runway_lights_used && l < GEO_RUN_LIGHTS; l++) {
    const double p[3] = {geo_litxyz[l][0], geo_litxyz[l][1], geo_litxyz[l][2]};
    double lx, ly;
    if (window_of(light, p, &lx, &ly) && fabs(lx - x) < 6 && fabs(ly - y) < 6) return true;
  }
  return false;
}

// The lit, fogged colour of an upward-facing surface of texture colour c
// at p, drawn in white.
rgb shown_on_level(const double p[3], const rgb& c)
{
  rgb out;
  const float* mv = light.modelview;
  double L[3] = {light.light_pos[0], light.light_pos[1], light.light_pos[2]};
  const double ll = sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
  for (double& v : L) v /= ll;
  // The normal (0, 1, 0) in eye coordinates.
  const double n[3] = {mv[4], mv[5], mv[6]};
  const double nl = std::max(0.0, n[0] * L[0] + n[1] * L[1] + n[2] * L[2]);
  double fog = 1;
  if (light.fog_on && light.fog_end > light.fog_start)
    fog = std::clamp((light.fog_end - fabs(eye_depth(light, p))) / (light.fog_end - light.fog_start), 0.0, 1.0);
  for (int ch = 0; ch < 3; ch++) {
    const double mat = rgb_gload;
    const double lit = std::clamp(mat * (light.model_amb[ch] + light.light_amb[ch]) + mat * light.light_dif[ch] * nl, 0.0, 1.0);
    out[ch] = fog * lit * c[ch] + (1 - fog) * light.fog_col[ch];
  }
  return out;
}

// The darkest and lightest texels of the concrete runway pictures the
// strips use (the blast-pad and turn-pad chevrons left out), 0..1.
void concrete_span(rgb* lo, rgb* hi)
{
  *lo = {1, 1, 1}, *hi = {0, 0, 0};
  const fs::path dir = fs::path(AV_DATA_DIR) / "Resources/bitmaps/runways/concrete";
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.is_directory() || name == "rway_blas.BMP" || name == "rway_turn.BMP") continue;
    const std::string bmp = slurp(e.path());
    const unsigned at = (unsigned char)bmp[10] | (unsigned char)bmp[11] << 8;
    for (size_t i = at; i + 2 < bmp.size(); i += 3)
      for (int k = 0; k < 3; k++) {
        const double v = (unsigned char)bmp[i + 2 - k] / 255.0;
        (*lo)[k] = std::min((*lo)[k], v), (*hi)[k] = std::max((*hi)[k], v);
      }
  }
}

// Red of the lit paint at p (hi the lightest texel) is above halfway from
// the lightest bare pavement to the lightest texel.
double paint_red(const double p[3], const rgb& hi)
{
  return 0.5 * (shown_on_level(p, hi)[0] + shown_on_level(p, {182 / 255.0, 180 / 255.0, 171 / 255.0})[0]);
}

struct RunwayProgram : ::testing::Test {
  std::map<std::string, rgb> means;
  fs::path d;
  std::string shot;
  void run(bool at_midnight, bool at_noon_with_weather = false)
  {
    d = flat_terrain_program_folder(at_midnight ? "rwy_night" : at_noon_with_weather ? "rwy_noon" : "rwy_day", &means);
    midnight = at_midnight;
    noon_with_weather = at_noon_with_weather;
    pressed = false;
    ASSERT_EQ(run_with_last_frame_shot(d, forward_view_of_the_runway, host_hook), 0) << slurp(d / "data" / "Error.out");
    ASSERT_TRUE(pressed);
    EXPECT_EQ(con.view_type, 601) << "W: the forward view, pitched down";
    shot = slurp(d / "data" / "screenshot_0.BMP");
    ASSERT_EQ(shot.size(), 54u + 1024u * 768u * 3u) << "no screenshot of the last frame";
  }
  void TearDown() override { fs::remove_all(d); }
  // A window point of the picture away from the menu bar and the yoke mark.
  bool readable(double x, double y) const
  {
    if (x < 1 || x > 1022 || y < 1 || y > 727) return false;
    const float yoke_x = (pln[0].HUD_cntrx + 100 * mnw.YK_roll + mnw.xoff) * mnw.xy_scale;
    const float yoke_y = (pln[0].HUD_cntry - 100 * mnw.YK_ptch) * mnw.xy_scale;
    return !(fabs(x - yoke_x) < 14 && fabs(y - yoke_y) < 14);
  }
};

}  // namespace

TEST_F(RunwayProgram, TheStripShowsWhereItsRecordProjectsWithTerrainBesideAndDashesOnItsCentreLine)
{
  run(false);
  if (HasFatalFailure()) return;
  const runway_record rec = ksbd_06();
  ASSERT_GT(rec.width_ft, 0) << "KSBD 06 in the world source";
  const outline o = outline_of(rec);
  double miss;
  const int g = region_runway(o, &miss);
  ASSERT_GE(g, 0);
  EXPECT_LT(miss, 5) << "the region's runway lies on its record";
  const double half_w = o.half_w;
  const int lo_run = geo_lo_run[g], hi_run = geo_hi_run[g];
  auto section_of = [&](double a) {
    // The last cross-section at or before fraction a of the length.
    int s = lo_run;
    for (int i = lo_run; i <= hi_run; i++) {
      double c[3];
      for (int k = 0; k < 3; k++) c[k] = 0.5 * (geo_runxyz[i][0][k] + geo_runxyz[i][1][k]) - o.e1[k];
      if ((c[0] * o.along[0] + c[2] * o.along[2]) / o.length <= a) s = i;
    }
    return s;
  };

  // Inside: the concrete pictures' colours under the frame's light.
  rgb lo, hi;
  concrete_span(&lo, &hi);
  // The tyre marks modulate the touchdown stretches: the darkest pavement
  // under the darkest mark.
  const std::string skids = slurp(fs::path(AV_DATA_DIR) / "Resources/bitmaps/runways/skids.BMP");
  ASSERT_GT(skids.size(), 54u);
  unsigned char darkest = 255;
  for (size_t i = (unsigned char)skids[10] | (unsigned char)skids[11] << 8; i < skids.size(); i++)
    darkest = std::min(darkest, (unsigned char)skids[i]);
  const rgb marked = {lo[0] * darkest / 255, lo[1] * darkest / 255, lo[2] * darkest / 255};
  auto paint_between = [&](const double p[3]) { return paint_red(p, hi); };
  int inside = 0, wrong_inside = 0;
  std::string first;
  for (int a = 1; a < 100; a++)
    for (double b : {-0.8, -0.5, -0.2, 0.2, 0.5, 0.8}) {
      double p[3], x, y;
      o.at(a / 100.0, b * half_w, p);
      if (!window_of(light, p, &x, &y) || !readable(x, y)) continue;
      // Far off, the pavement's sides are a few pixels from its edge lights'
      // sprites, which reach over them.
      double edge[3], ex, ey;
      o.at(a / 100.0, b > 0 ? half_w : -half_w, edge);
      if (!window_of(light, edge, &ex, &ey) || hypot(ex - x, ey - y) < 6) continue;
      const rgb v = shot_pixel(shot, (int)x, (int)y);
      inside++;
      if (!within_span(v, {shown_on_level(p, marked), shown_on_level(p, hi)}, 12 / 255.0) && !wrong_inside++)
        first = "at " + std::to_string(a) + "% " + std::to_string(b) + ": (" + std::to_string((int)x) + ", " +
                std::to_string((int)y) + ") " + std::to_string(v[0] * 255) + " " + std::to_string(v[1] * 255) +
                " " + std::to_string(v[2] * 255);
    }
  EXPECT_GT(inside, 100) << "the runway ahead is in the picture";
  EXPECT_EQ(wrong_inside, 0) << wrong_inside << " of " << inside << " " << first;

  // The first 100 m ahead of the aircraft, metre by metre: those in sight
  // from the cockpit, well ahead of the aircraft's centre, carry the
  // threshold bars and the runway's number (its two digits on the two
  // halves of the strip, drawn apart from the strips).
  const double s0 = (flt[0].x - o.e1[0]) * o.along[0] + (flt[0].z - o.e1[2]) * o.along[2];
  int near = 0, wrong_near = 0, on_number = 0, digit_paint[2] = {0, 0};
  first.clear();
  for (int m = 0; m <= 100; m++)
    for (double b : {-0.9, -0.7, -0.5, -0.3, -0.1, 0.1, 0.3, 0.5, 0.7, 0.9}) {
      double p[3], x, y;
      o.at((s0 + m) / o.length, b * half_w, p);
      if (!window_of(light, p, &x, &y) || !readable(x, y)) continue;
      const rgb v = shot_pixel(shot, (int)x, (int)y);
      near++;
      // Codes from 1000 on are the number pairs.
      if (geo_runtex[section_of((s0 + m) / o.length)] >= 1000) {
        on_number++;
        // The digits' paint, lighter than any bare pavement (the terrain
        // under the airport is no lighter than that either).
        if (v[0] > paint_between(p)) digit_paint[b > 0]++;
      }
      if (!within_span(v, {shown_on_level(p, marked), shown_on_level(p, hi)}, 12 / 255.0) && !wrong_near++)
        first = "at " + std::to_string(m) + " m " + std::to_string(b) + ": (" + std::to_string((int)x) + ", " +
                std::to_string((int)y) + ") " + std::to_string(v[0] * 255) + " " + std::to_string(v[1] * 255) +
                " " + std::to_string(v[2] * 255);
    }
  EXPECT_GT(near, 400) << "the first 100 m of the runway are in the picture";
  EXPECT_GT(on_number, 300) << "the runway's number is in the picture";
  EXPECT_GT(digit_paint[0], 20) << "the tens digit's paint on the left half";
  EXPECT_GT(digit_paint[1], 20) << "the units digit's paint on the right half";
  EXPECT_EQ(wrong_near, 0) << wrong_near << " of " << near << " " << first;

  // 10 m beside either edge: the land uses of the cell under the pixel.
  const drawn_cells cells(light);
  int beside = 0, wrong_beside = 0;
  first.clear();
  for (int a = 1; a < 400; a++)
    for (double b : {-(half_w + 10), half_w + 10}) {
      double p[3], x, y;
      o.at(a / 400.0, b, p);
      if (!window_of(light, p, &x, &y) || eye_depth(light, p) < 30 || !readable(x, y) || on_pavement(p)) continue;
      // Far off, 10 m is a pixel or two: only where it keeps clear of the
      // edge and of the lights' sprites.
      double edge[3], exx, eyy;
      o.at(a / 400.0, b > 0 ? half_w : -half_w, edge);
      if (!window_of(light, edge, &exx, &eyy) || hypot(exx - x, eyy - y) < 6 || near_light(x, y)) continue;
      ground_hit h;
      if (!cells.hit((int)x + 0.5, (int)y + 0.5, &h)) continue;
      const std::vector<int> uses = cell_land_uses(h.i, h.j);
      if (uses.empty()) continue;
      std::vector<rgb> expect;
      for (int k : uses) {
        const rgb* m = slot_mean(means, k);
        ASSERT_NE(m, nullptr) << "slot " << k;
        expect.push_back(shown_colour(light, h, *m, rgb_gload));
      }
      const rgb v = shot_pixel(shot, (int)x, (int)y);
      beside++;
      if (!within_span(v, expect, 12 / 255.0) && !wrong_beside++)
        first = "at " + std::to_string(a / 4.0) + "% " + std::to_string(b) + " m: " + std::to_string(v[0] * 255) + " " +
                std::to_string(v[1] * 255) + " " + std::to_string(v[2] * 255) + " vs " +
                std::to_string(expect[0][0] * 255) + " " + std::to_string(expect[0][1] * 255) + " " +
                std::to_string(expect[0][2] * 255);
    }
  EXPECT_GT(beside, 20) << "ground beside the runway in the picture";
  EXPECT_EQ(wrong_beside, 0) << wrong_beside << " of " << beside << " " << first;

  // The centre-line dashes: along the stretches the runway's cross-sections
  // give the centre-line picture, every row that crosses the middle fifth
  // of the strip has its paint (lighter than any bare pavement) centred on
  // the projected centre line.
  int rows = 0, painted = 0, off_line = 0;
  first.clear();
  for (double a = 0.02; a < 0.98; a += 0.002) {
    const int s = section_of(a);
    if (geo_runtex[s] < RWYTEX_CENTRE || geo_runtex[s] >= RWYTEX_CENTRE + 10) continue;
    double c[3], e[3], x, y, ex, ey;
    o.at(a, 0, c);
    o.at(a, 0.12 * half_w, e);
    if (!window_of(light, c, &x, &y) || !window_of(light, e, &ex, &ey)) continue;
    const int row = (int)y;
    const double band = fabs(ex - x);
    if (band < 4 || !readable(x - band, row) || !readable(x + band, row)) continue;
    // The centre line's column at this row, from two points on it.
    double p1[3], p2[3], x1, y1, x2, y2;
    o.at(a - 0.01, 0, p1);
    o.at(a + 0.01, 0, p2);
    if (!window_of(light, p1, &x1, &y1) || !window_of(light, p2, &x2, &y2) || fabs(y2 - y1) < 1e-6) continue;
    const double line_x = x1 + (row + 0.5 - y1) * (x2 - x1) / (y2 - y1);
    const double paint = paint_between(c);
    rows++;
    double sum = 0;
    int n = 0;
    for (int px = (int)(x - band); px <= (int)(x + band); px++) {
      const rgb v = shot_pixel(shot, px, row);
      if (v[0] > paint) sum += px + 0.5, n++;
    }
    if (!n) continue;
    painted++;
    if (fabs(sum / n - line_x) > 2 && !off_line++)
      first = "row " + std::to_string(row) + ": paint at " + std::to_string(sum / n) + ", line at " + std::to_string(line_x);
  }
  EXPECT_GT(rows, 20) << "the centre-line stretches are in the picture";
  EXPECT_GT(painted, rows / 4) << "dashes along the centre line";
  EXPECT_EQ(off_line, 0) << off_line << " of " << painted << " " << first;
}

// At the default start, at noon under the default weather: along the
// pavement ahead, as far as the strip is wide enough on the screen to tell
// its columns apart, each column's bare pavement (the paint left out) is
// no darker than the markings' background, the columns' median, by more
// than a tenth.  Tyre marks and anything the sky casts on the ground would
// show as such a stripe.
TEST_F(RunwayProgram, AtNoonUnderTheDefaultWeatherNoStripeDarkensThePavement)
{
  run(false, true);
  if (HasFatalFailure()) return;
  const outline o = outline_of(ksbd_06());
  rgb lo, hi;
  concrete_span(&lo, &hi);
  const double s0 = (flt[0].x - o.e1[0]) * o.along[0] + (flt[0].z - o.e1[2]) * o.along[2];
  const int COLUMNS = 33;   // -0.8 .. 0.8 of the half-width
  std::vector<double> sum(COLUMNS, 0);
  std::vector<int> count(COLUMNS, 0);
  double reach = 0;
  for (double m = 30; m < o.length - s0; m += 2) {
    // The strip's half-width on the screen: columns 0.05 of it apart stay
    // two pixels apart.
    double c[3], e[3], cx, cy, ex, ey;
    o.at((s0 + m) / o.length, 0, c);
    o.at((s0 + m) / o.length, o.half_w, e);
    if (!window_of(light, c, &cx, &cy) || !window_of(light, e, &ex, &ey) || !readable(cx, cy)) continue;
    if (fabs(ex - cx) < 40) break;
    reach = m;
    for (int k = 0; k < COLUMNS; k++) {
      const double b = -0.8 + 0.05 * k;
      double p[3], x, y;
      o.at((s0 + m) / o.length, b * o.half_w, p);
      if (!window_of(light, p, &x, &y) || !readable(x, y) || near_light(x, y)) continue;
      const rgb v = shot_pixel(shot, (int)x, (int)y);
      if (v[0] > paint_red(p, hi)) continue;
      sum[k] += (v[0] + v[1] + v[2]) / 3;
      count[k]++;
    }
  }
  EXPECT_GT(reach, 500) << "the touchdown stretch ahead is in the picture";
  std::vector<double> mean;
  for (int k = 0; k < COLUMNS; k++) {
    EXPECT_GT(count[k], 20) << "bare pavement in column " << k;
    if (count[k]) mean.push_back(sum[k] / count[k]);
  }
  ASSERT_FALSE(mean.empty());
  std::vector<double> sorted = mean;
  std::sort(sorted.begin(), sorted.end());
  const double background = sorted[sorted.size() / 2];
  EXPECT_GT(background, 0.2) << "the pavement is lit at noon";
  for (int k = 0; k < COLUMNS; k++) {
    if (!count[k]) continue;
    EXPECT_GE(sum[k] / count[k], 0.9 * background)
        << "column " << -0.8 + 0.05 * k << " of the half-width: " << sum[k] / count[k] * 255 << " against "
        << background * 255;
  }
}

TEST_F(RunwayProgram, AtMidnightTheEdgeLightsShineWhereTheyProject)
{
  run(true);
  if (HasFatalFailure()) return;
  EXPECT_GT(scn.lite_rat_on, 0.3f) << "midnight is dark";
  const outline o = outline_of(ksbd_06());
  double miss;
  const int g = region_runway(o, &miss);
  ASSERT_GE(g, 0);
  int edge = 0, near = 0, shown = 0, off_edge = 0;
  std::string first;
  for (int l = geo_lo_lit[g]; l <= geo_hi_lit[g] && l >= 0 && l < GEO_RUN_LIGHTS; l++) {
    // Edge lights seen from every side or facing the approach to the
    // numbered end, the way the view looks.
    if (geo_litcol[l] % 1000 != LIT_EDGE || geo_litcol[l] >= LIT_FACING_END1) continue;
    const double p[3] = {geo_litxyz[l][0], geo_litxyz[l][1], geo_litxyz[l][2]};
    // The light stands on an edge of the record's outline.
    double r[3];
    for (int k = 0; k < 3; k++) r[k] = p[k] - o.e1[k];
    const double across = r[0] * o.right[0] + r[2] * o.right[2];
    const double along = r[0] * o.along[0] + r[2] * o.along[2];
    if (fabs(fabs(across) - o.half_w) > 3 || along < -3 || along > o.length + 3) off_edge++;
    double x, y;
    if (!window_of(light, p, &x, &y) || eye_depth(light, p) > 3000 || !readable(x, y)) continue;
    edge++;
    if (eye_depth(light, p) < 400) near++;
    // A light flickers between 35 % and all of its colour over what lies
    // under it: its brightest pixel stands above the darkest one around it
    // by at least half of the dimmest light's rise.
    double brightest = 0, darkest = 3;
    for (int dy = -3; dy <= 3; dy++)
      for (int dx = -3; dx <= 3; dx++) {
        const rgb v = shot_pixel(shot, (int)x + dx, (int)y + dy);
        brightest = std::max(brightest, v[0] + v[1] + v[2]);
        darkest = std::min(darkest, v[0] + v[1] + v[2]);
      }
    const double colour = col_rgb[LIT_EDGE][0] + col_rgb[LIT_EDGE][1] + col_rgb[LIT_EDGE][2];
    if (brightest >= darkest + 0.5 * 0.35 * (colour - darkest)) shown++;
    else if (first.empty())
      first = "light " + std::to_string(l) + " " + std::to_string((int)eye_depth(light, p)) + " m away at (" +
              std::to_string((int)x) + ", " + std::to_string((int)y) + "): " + std::to_string(brightest * 255) +
              " over " + std::to_string(darkest * 255);
  }
  EXPECT_EQ(off_edge, 0) << "edge lights off the record's edges";
  EXPECT_GT(edge, 10) << "edge lights in the picture";
  EXPECT_GT(near, 15) << "edge lights within 400 m in the picture";
  EXPECT_EQ(shown, edge) << "dark where an edge light projects: " << first;
}
