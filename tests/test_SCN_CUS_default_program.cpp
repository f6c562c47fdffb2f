// The auto-generated scenery at the default settings, in a whole run of the
// simulator on the shipped data: placed 1,000 ft over the town nearest the
// default start, the frame's auto-generation pass draws the town's
// buildings, and does so by the dozen; the picture over the town varies
// from block to block more than the old paving grid's repeat did.  Over a
// forest the pass stands trees and forest patches at the densities of the
// land use's spec file, and beside the default runway the airport ground
// shows both grass and pavement.  At dusk the sea is blue and its swell
// moves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <array>
#include <sstream>

#include "EVENT.h"
#include "FUNCT_local.h"
#include "INITGEN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SCN_CUS-SPEC.h"
#include "KL_TYPES_runway.h"
#include "SIM_MAIN.h"
#include "ground_in_frame.h"
#include "platform.h"
#include "scripted_sim_run.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

frame_light light;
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

struct DefaultAutoScenery : ScriptedSimRun {
  DefaultAutoScenery() : ScriptedSimRun("av_autogen_") {}
  void TearDown() override
  {
    if (host_hook) KL_host.AVPDoDrawingHook = host_hook;
    host_hook = nullptr;
    unsetenv("AV_LAST_FRAME_SHOT");
    ScriptedSimRun::TearDown();
  }
  // Catches the frame's camera and light before the terrain from now on.
  void catch_light()
  {
    if (KL_host.AVPDoDrawingHook == catch_at_terrain) return;
    host_hook = KL_host.AVPDoDrawingHook;
    KL_host.AVPDoDrawingHook = catch_at_terrain;
  }
  // The run's last frame, saved by the program as the next numbered
  // screenshot of the process ("" when none).
  std::string last_frame() const
  {
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().filename().string().rfind("screenshot_", 0) == 0) {
        const std::string shot = slurp(e.path());
        if (shot.size() == 54u + 1024u * 768u * 3u) return shot;
      }
    return std::string();
  }
};

// Places the user's aircraft 1,000 ft above node (i, j), heading north,
// paused, and looks down ahead (W: the forward view without the panel,
// pitched down).
void thousand_feet_over(int i, int j)
{
  double lat, lon, el;
  const float* a = planexyz[i][j];
  latlonel_with_xyz_d(&lat, &lon, &el, a[0], a[1], a[2]);
  set.cus_lat = (float)lat;
  set.cus_lon = (float)lon;
  set.cus_alt = (float)el + 1000 * con.fttomtrs;
  set.cus_psi = 0;
  set.cus_v = 0;
  init_flt_0(402, 0);
  mnw.paused = 1;
  sim_handlekey(0, 'W');
}

// The node nearest the aircraft, 10 nodes or more from the region's edges,
// whose cell and the cells around it within d all have land uses for
// which `fits` holds at every corner and are no airport cells.
template <class Fits>
bool nearest_block(int d, Fits fits, int* ti, int* tj)
{
  double best = 1e30;
  for (int i = 10; i < REGN_NODES_I - 11; i++)
    for (int j = 10; j < REGN_NODES_J - 11; j++) {
      const double dist = hypot(planexyz[i][j][0] - flt[0].x, planexyz[i][j][2] - flt[0].z);
      if (dist >= best) continue;
      bool all = true;
      for (int a = i - d; a <= i + d + 1 && all; a++)
        for (int b = j - d; b <= j + d + 1 && all; b++) all = fits(landuse[a][b]) && !(a <= i + d && b <= j + d && is_apt[a][b]);
      if (all) best = dist, *ti = i, *tj = j;
    }
  return best < 1e29;
}

// A cell whose land use places objects, with its three neighbours to the
// east and north doing so too, nearest the aircraft.
bool town_cell(int* ti, int* tj)
{
  auto builds = [](int i, int j) {
    const int use = landuse[i][j];
    if (use < 0 || use >= LAND_USES || is_apt[i][j]) return false;
    const int lu = con.tex_of_use[use];
    return lu >= 0 && lu < LAND_TEXES && spe.obj_max[lu] > 0;
  };
  double best = 1e30;
  for (int i = 10; i < REGN_NODES_I - 11; i++)
    for (int j = 10; j < REGN_NODES_J - 11; j++) {
      if (!(builds(i, j) && builds(i + 1, j) && builds(i, j + 1) && builds(i + 1, j + 1))) continue;
      const double d = hypot(planexyz[i][j][0] - flt[0].x, planexyz[i][j][2] - flt[0].z);
      if (d < best) best = d, *ti = i, *tj = j;
    }
  return best < 1e29;
}

TEST_F(DefaultAutoScenery, AThousandFeetOverTheTownTheBuildingsAreDrawn)
{
  bool found = false;
  int level = -1, drawn = -1;
  at_frame[10] = [&] {
    int i = 0, j = 0;
    found = town_cell(&i, &j);
    if (found) thousand_feet_over(i, j);
  };
  at_stage = [&](const char* stage) {
    if (!strcmp(stage, "present") && frame_no + 1 == 30) level = set.aglevel, drawn = cus_spec_auto_objects();
  };
  run(31, "");
  ASSERT_TRUE(found) << "a town in the default region";
  EXPECT_EQ(level, 2) << "the default auto-generation level";
  EXPECT_GE(drawn, 50) << "buildings drawn in the frame";
}


bool town_code(int c) { return c >= LANDUSE_URBAN_EDGE && c <= LANDUSE_URBAN_EDGE + 3; }

double luminance(const rgb& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; }

// The blocks of 32 x 32 pixels of the picture whose every eighth pixel's
// ray meets a town cell (town codes at its four corners) within 2 km: the
// variance of their mean luminance about the mean of their own row of
// blocks (so that the fall of the light and the fog with distance does not
// count), over all rows; their number in *blocks.
double town_block_variance(const std::string& shot, int* blocks)
{
  const drawn_cells cells(light);
  double sum_sq = 0;
  int n = 0, dof = 0;
  for (int by = 8; by + 32 <= 720; by += 32) {
    std::vector<double> row;
    for (int bx = 0; bx + 32 <= 1024; bx += 32) {
      bool town = true;
      for (int y = by + 4; y < by + 32 && town; y += 8)
        for (int x = bx + 4; x < bx + 32 && town; x += 8) {
          ground_hit h;
          town = cells.hit(x + 0.5, y + 0.5, &h) && eye_depth(light, h.p) < 2000;
          for (int c = 0; c < 4 && town; c++) town = town_code(landuse[h.i + (c >= 2)][h.j + (c == 1 || c == 2)]);
        }
      if (!town) continue;
      double sum = 0;
      for (int y = by; y < by + 32; y++)
        for (int x = bx; x < bx + 32; x++) sum += luminance(shot_pixel(shot, x, y));
      row.push_back(sum / (32 * 32));
    }
    if (row.size() < 2) continue;
    double m = 0;
    for (double a : row) m += a;
    m /= row.size();
    for (double a : row) sum_sq += (a - m) * (a - m);
    n += (int)row.size();
    dof += (int)row.size() - 1;
  }
  *blocks = n;
  return dof > 0 ? sum_sq / dof : 0;
}

// The old town picture: a paving grid, blocks of 28 texels a side on a
// 32-texel pitch with streets of 4 between them, each block one shade of
// grey, repeated over every cell.  24-bit, 256 x 256.
std::string paving_grid_bmp()
{
  const int S = 256;
  std::string b(54 + S * S * 3, '\0');
  auto put32 = [&](int at, uint32_t v) {
    for (int k = 0; k < 4; k++) b[at + k] = (char)(v >> (8 * k));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, (uint32_t)b.size());
  put32(10, 54);
  put32(14, 40);
  put32(18, S);
  put32(22, S);
  b[26] = 1, b[28] = 24;
  put32(34, S * S * 3);
  for (int y = 0; y < S; y++)
    for (int x = 0; x < S; x++) {
      int r = 80, g = 80, bl = 82;
      if (x % 32 >= 4 && y % 32 >= 4) {
        const int shade = ((x / 32) * 7 + (y / 32) * 13) % 5;   // 0..4
        r = 118 + 5 * shade, g = 116 + 5 * shade, bl = 112 + 5 * shade;
      }
      char* p = &b[54 + ((size_t)y * S + x) * 3];
      p[0] = (char)bl, p[1] = (char)g, p[2] = (char)r;
    }
  return b;
}

// Program folder `to` like a ScriptedSimRun's, its four town textures
// replaced by the picture `bmp`.
void folder_with_town_pictures(const fs::path& to, const std::string& bmp)
{
  make_data_folder(to);
  keep_only_aircraft(to, "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf");
  const fs::path built = fs::path(AV_DATA_DIR) / "Resources";
  const fs::path town_set = "bitmaps/terrain/urban -90+90 -180+180";
  // Links to every entry of the built tree but along the way to the town set.
  std::function<void(const fs::path&, const fs::path&)> mirror = [&](const fs::path& rel, const fs::path& dst) {
    fs::create_directories(dst);
    for (const auto& e : fs::directory_iterator(built / rel)) {
      const fs::path r = rel / e.path().filename(), out = dst / e.path().filename();
      const std::string leaf = e.path().filename().string();
      const std::string sr = r.string(), st = town_set.string();
      if (e.is_directory() && st.compare(0, sr.size(), sr) == 0 && (st.size() == sr.size() || st[sr.size()] == '/'))
        mirror(r, out);
      else if (rel == town_set && (leaf == "urban_core0_000.BMP" || leaf == "urban_edge0_000.BMP" ||
                                   leaf == "urban_block_a0_000.BMP" || leaf == "urban_block_b0_000.BMP"))
        spit(out, bmp);
      else
        fs::create_symlink(e.path(), out);
    }
  };
  fs::remove(to / "Resources");
  mirror("", to / "Resources");
}

// 1,000 ft over the same town cell, once on the shipped data and once with
// its town textures the old paving grid: over the town, 32-pixel blocks of
// the shipped picture differ from one another more than the grid's do, so
// the town is not one texture's repeat.
TEST_F(DefaultAutoScenery, AThousandFeetOverTheTownTheBlocksDifferMoreThanThePavingGrid)
{
  setenv("AV_LAST_FRAME_SHOT", "1", 1);
  bool found = false;
  at_frame[10] = [&] {
    int i = 0, j = 0;
    found = town_cell(&i, &j);
    if (!found) return;
    catch_light();
    thousand_feet_over(i, j);
  };
  at_stage = [&](const char* stage) {
    if (!strcmp(stage, "messages") && frame_no >= 9) msc.zulu_time = zulu_at_local(12);
  };
  run(31, "");
  ASSERT_TRUE(found) << "a town in the default region";
  const std::string shipped = last_frame();
  ASSERT_FALSE(shipped.empty()) << "the last frame saved";
  int shipped_blocks = 0;
  const double shipped_var = town_block_variance(shipped, &shipped_blocks);

  data = d / "grid" / "data";
  prefs = d / "grid" / "prefs";
  folder_with_town_pictures(data, paving_grid_bmp());
  fs::create_directories(prefs);
  frame_no = 0;
  found = false;
  run(31, "");
  ASSERT_TRUE(found);
  const std::string grid = last_frame();
  ASSERT_FALSE(grid.empty()) << "the last frame saved";
  int grid_blocks = 0;
  const double grid_var = town_block_variance(grid, &grid_blocks);

  EXPECT_GE(shipped_blocks, 30) << "blocks over the town in the picture";
  EXPECT_GE(grid_blocks, 30);
  EXPECT_GT(shipped_var, 1.5 * grid_var) << "block luminance variance, shipped " << shipped_var << " against the grid's "
                                         << grid_var;
}

// Records of one kind ("tre" or "for") of a shipped texture spec file: the
// position ratios and the chance of each, in order.
struct spec_record {
  double x, z, chance;
};
std::vector<spec_record> spec_records(const fs::path& file, const std::string& kind)
{
  std::ifstream in(file);
  std::vector<spec_record> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string word;
    double x, z, disp, chance;
    if (w >> word && word == kind && w >> x >> z >> disp >> chance) out.push_back({x, z, chance});
  }
  return out;
}

// 1,000 ft over a forest of the default region at the default level: the
// pass draws on each forest cell as many single trees and forest patches
// as the land use's shipped spec file gives for the entries it visits (the
// sum of their chances), within a tenth, and that is many trees a cell.
TEST_F(DefaultAutoScenery, AThousandFeetOverTheForestTreesStandAtTheSpecFilesDensity)
{
  auto wooded = [](int use) {
    if (use < 0 || use >= LAND_USES) return false;
    const int lu = con.tex_of_use[use];
    return lu >= 0 && lu < LAND_TEXES && spe.tre_max[lu] >= 100 && spe.for_max[lu] >= 5;
  };
  bool found = false;
  int lu = -1, level = -1, cells = 0, trees = 0, patches = 0;
  std::string path;
  at_frame[10] = [&] {
    int i = 0, j = 0;
    found = nearest_block(2, wooded, &i, &j);
    if (!found) return;
    lu = con.tex_of_use[landuse[i][j]];
    path = con.tex_path_INRAM[lu];
    thousand_feet_over(i, j);
  };
  at_stage = [&](const char* stage) {
    if (!strcmp(stage, "present") && frame_no + 1 == 30 && lu >= 0) {
      level = set.aglevel;
      cus_spec_auto_woods(lu, &cells, &trees, &patches);
    }
  };
  run(31, "");
  ASSERT_TRUE(found) << "a forest in the default region";
  EXPECT_EQ(level, 2) << "the default auto-generation level";
  ASSERT_GE(cells, 20) << path << ": forest cells the pass visited";
  std::replace(path.begin(), path.end(), ':', '/');
  const fs::path spec = fs::path(AV_DATA_DIR) / "Resources/bitmaps" / (path + ".txt");
  const int step = 6 - level;
  for (const char* kind : {"tre", "for"}) {
    const std::vector<spec_record> recs = spec_records(spec, kind);
    ASSERT_FALSE(recs.empty()) << spec << ": " << kind << " records";
    double expect = 0;
    int quarter[4] = {0, 0, 0, 0};
    for (size_t k = 0; k < recs.size(); k += step) {
      expect += recs[k].chance;
      quarter[(recs[k].x >= 0.5) + 2 * (recs[k].z >= 0.5)]++;
    }
    // The entries the level visits spread over the cell: each quarter of
    // it holds a share of them, none more than half.
    const int visited = (int)((recs.size() + step - 1) / step);
    for (int q = 0; q < 4; q++) {
      EXPECT_GE(quarter[q], visited / 8) << kind << " entries visited in quarter " << q;
      EXPECT_LE(quarter[q], (visited + 1) / 2) << kind << " entries visited in quarter " << q;
    }
    const double got = (double)(kind[0] == 't' ? trees : patches) / cells;
    EXPECT_NEAR(got, expect, 0.1 * expect) << kind << " a cell over " << cells << " cells";
    if (kind[0] == 't') {
      EXPECT_GE(got, 25) << "single trees a forest cell";
    }
  }
}

// Whether local point p lies within 4 m of a runway or taxiway strip of
// the region (a quadrilateral of two consecutive cross-sections).
bool on_strip(const double p[3])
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
        (cr > 0 ? pos : neg)++;
        if (len > 1e-3) near_edge = std::min(near_edge, fabs(cr) / len);
      }
      if (pos == 0 || neg == 0) return true;
      if (near_edge < 4) {
        double x0 = 1e9, x1 = -1e9, z0 = 1e9, z1 = -1e9;
        for (const float* c : q) x0 = std::min(x0, (double)c[0]), x1 = std::max(x1, (double)c[0]), z0 = std::min(z0, (double)c[2]), z1 = std::max(z1, (double)c[2]);
        if (p[0] > x0 - 4 && p[0] < x1 + 4 && p[2] > z0 - 4 && p[2] < z1 + 4) return true;
      }
    }
  }
  return false;
}

// At the default start at noon, looking down ahead along the runway with
// nothing but the terrain and the runways on the ground: the cells of the
// airport ground (code 84 at every corner) show, off the runway and
// taxiway records and their lights, both grass (green over red and blue)
// and pavement (grey) within 1,200 m of the eye.
TEST_F(DefaultAutoScenery, BesideTheDefaultRunwayTheAirportGroundShowsGrassAndPavement)
{
  setenv("AV_LAST_FRAME_SHOT", "1", 1);
  at_frame[10] = [&] {
    set.drawacf = 0;
    set.HUD_on = 0;
    set.aglevel = 0;
    set.drawobs = set.drawcars = set.drawvectors = set.drawtlines = set.drawships = set.drawfires = 0;
    pln[0].draw_geo_frnt_views = 0;
    catch_light();
    sim_handlekey(0, 'W');
  };
  at_stage = [&](const char* stage) {
    if (!strcmp(stage, "messages") && frame_no >= 9) msc.zulu_time = zulu_at_local(12);
  };
  run(31, "");
  const std::string shot = last_frame();
  ASSERT_FALSE(shot.empty()) << "the last frame saved";
  const drawn_cells cells(light);
  // The runway lights' places in the picture (their sprites show by day).
  std::vector<std::array<double, 2>> lights;
  for (int l = 0; l <= ram.runway_lights_used && l < GEO_RUN_LIGHTS; l++) {
    const double q[3] = {geo_litxyz[l][0], geo_litxyz[l][1], geo_litxyz[l][2]};
    double lx, ly;
    if (window_of(light, q, &lx, &ly) && lx > -10 && lx < 1034 && ly > -10 && ly < 778) lights.push_back({lx, ly});
  }
  int n = 0, grass = 0, pavement = 0;
  for (int y = 2; y < 720; y += 4)
    for (int x = 2; x < 1022; x += 4) {
      ground_hit h;
      if (!cells.hit(x + 0.5, y + 0.5, &h) || eye_depth(light, h.p) > 1200) continue;
      bool apt = true;
      for (int c = 0; c < 4 && apt; c++) apt = landuse[h.i + (c >= 2)][h.j + (c == 1 || c == 2)] == LANDUSE_URBAN_EDGE + 4;
      if (!apt) continue;
      bool lit = false;
      for (const auto& l : lights) lit = lit || (fabs(l[0] - x) < 6 && fabs(l[1] - y) < 6);
      if (lit || on_strip(h.p)) continue;
      const rgb c = shot_pixel(shot, x, y);
      n++;
      if (c[1] > c[0] + 0.04 && c[1] > c[2] + 0.06) grass++;
      const double hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
      if (hi - lo < 0.05 && hi > 0.15) pavement++;
    }
  ASSERT_GE(n, 600) << "airport ground in the picture";
  EXPECT_GE(grass, n * 3 / 10) << "grass pixels of " << n;
  EXPECT_GE(pavement, n * 3 / 100) << "pavement pixels of " << n;
}

// 1,000 ft over the sea nearest the default start at dusk (the sun on the
// horizon, local 18:08 of the default date), paused, looking down ahead:
// the water reads as water, bluer than it is red or green, and its swell
// moves: between two frames a quarter of a second apart a share of the
// water's pixels change, with the camera still.
TEST_F(DefaultAutoScenery, AtDuskTheSeaIsBlueAndItsSwellMoves)
{
  auto wet = [](int use) { return use == LANDUSE_WATER || use == LANDUSE_SEA; };
  bool found = false;
  std::vector<unsigned char> first, second;
  double eye_first[3] = {0, 0, 0}, eye_second[3] = {1, 1, 1};
  at_frame[10] = [&] {
    int i = 0, j = 0;
    found = nearest_block(3, wet, &i, &j);
    if (!found) return;
    catch_light();
    thousand_feet_over(i, j);
  };
  auto grab = [](std::vector<unsigned char>* px, double eye[3]) {
    px->assign((size_t)1024 * 720 * 3, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 720, GL_RGB, GL_UNSIGNED_BYTE, px->data());
    for (int k = 0; k < 3; k++) eye[k] = con.view_xyz[k];
  };
  at_stage = [&](const char* stage) {
    if (!strcmp(stage, "messages") && frame_no >= 9) msc.zulu_time = zulu_at_local(18 + 8 / 60.0);
    if (strcmp(stage, "present") != 0) return;
    if (frame_no + 1 == 24) grab(&first, eye_first);
    if (frame_no + 1 == 36) grab(&second, eye_second);
  };
  run(37, "");
  ASSERT_TRUE(found) << "the sea in the default region";
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(eye_first[k], eye_second[k]) << "the camera stood still";
  EXPECT_GT(scn.lite_rat_on, 0.0f) << "dusk is darker than day";
  const drawn_cells cells(light);
  int n = 0, moved = 0;
  double sum[3] = {0, 0, 0};
  for (int y = 2; y < 720; y += 4)
    for (int x = 2; x < 1022; x += 4) {
      ground_hit h;
      if (!cells.hit(x + 0.5, y + 0.5, &h) || eye_depth(light, h.p) > 3000) continue;
      bool sea = true;
      for (int c = 0; c < 4 && sea; c++) sea = wet(landuse[h.i + (c >= 2)][h.j + (c == 1 || c == 2)]);
      if (!sea) continue;
      const unsigned char* a = &first[((size_t)y * 1024 + x) * 3];
      const unsigned char* b = &second[((size_t)y * 1024 + x) * 3];
      n++;
      int d = 0;
      for (int k = 0; k < 3; k++) sum[k] += a[k] / 255.0, d += abs(a[k] - b[k]);
      if (d > 12) moved++;
    }
  ASSERT_GE(n, 1000) << "sea in the picture";
  const double r = sum[0] / n, g = sum[1] / n, b = sum[2] / n;
  EXPECT_GT(b, r + 0.05) << "mean water colour " << r * 255 << " " << g * 255 << " " << b * 255;
  EXPECT_GT(b, g + 0.03) << "mean water colour " << r * 255 << " " << g * 255 << " " << b * 255;
  EXPECT_GE(moved, n / 20) << "water pixels changed over a quarter second, of " << n;
}

}  // namespace
