// The auto-generated scenery of a whole run of the simulator: a flight
// starts at the default place, the custom start puts the aircraft (not
// drawn) 30 m over the heart of the town nearest to it, and the W key
// gives the forward view without the panel, at noon, with only the
// auto-generated scenery on the ground.  The urban cells come from the
// land-use table and the region's land uses, the entries and their places
// from the shipped spec file of the urban land use and the random table.
// In the saved last frame, over the middle of every placed object's
// projected box a quarter or more of the pixels have colours the flat
// terrain behind cannot give, and where an entry is left out all of them
// are terrain (the street lights' sprites aside).
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EVENT.h"
#include "FUNCT_local.h"
#include "INITGEN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SCN_CUS-SPEC.h"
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

const fs::path kSources = fs::path(AV_WORLD_SOURCES).parent_path() / "terrain";

// The land-use code of the table's "urban" line, its texture's base name
// and every code that shares that texture (and so its spec file).
struct urban_use {
  int code = -1;
  std::string texture;
  std::vector<int> codes;
};

urban_use urban_of_table()
{
  urban_use u;
  std::vector<std::pair<int, std::string>> rows;
  std::ifstream in(kSources / "land_use.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string label, tex;
    int code;
    if (!(s >> label >> code)) continue;
    std::getline(s, tex);
    const size_t colon = tex.rfind(':');
    if (colon == std::string::npos) continue;
    tex = tex.substr(colon + 1);
    rows.push_back({code, tex});
    if (label == "urban") u.code = code, u.texture = tex;
  }
  for (const auto& r : rows)
    if (r.second == u.texture) u.codes.push_back(r.first);
  return u;
}

// An object entry of a spec file: its place, displacement, chance and
// heading, and the object names it picks from.
struct obj_entry {
  double x, z, disp, chance, psi;
  std::vector<std::string> names;
};

std::vector<obj_entry> obj_entries(const fs::path& spec)
{
  std::vector<obj_entry> out;
  std::ifstream in(spec);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string key, name;
    if (!(s >> key)) continue;
    if (key == "obj") {
      obj_entry e;
      s >> e.x >> e.z >> e.disp >> e.chance >> e.psi >> name;
      e.names.push_back(name);
      out.push_back(e);
    } else if (key == "ran" && !out.empty() && (s >> name)) {
      out.back().names.push_back(name);
    } else if (key == "end") {
      break;
    }
  }
  return out;
}

// The box an object file's vertices fill, in object metres.
struct extent {
  double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
};

extent extent_of(const std::string& name)
{
  extent b;
  std::ifstream in(fs::path(AV_DATA_DIR) / "Resources" / "AutoGen objects" / (name + ".obj"));
  std::string line;
  for (int n = 0; std::getline(in, line); n++) {
    if (n < 3) continue;   // byte order, version, texture
    std::istringstream s(line);
    double v[3], extra;
    if (!(s >> v[0] >> v[1] >> v[2]) || (s >> extra)) continue;   // a vertex is three numbers
    for (int k = 0; k < 3; k++) b.lo[k] = std::min(b.lo[k], v[k]), b.hi[k] = std::max(b.hi[k], v[k]);
  }
  return b;
}

frame_light light;
int (*host_hook)(int) = nullptr;
bool started = false;
int town_i = -1, town_j = -1, urban_code = -1;
std::vector<int> urban_codes;

int catch_at_terrain(int code)
{
  if (code == 2) catch_frame_light(light);
  const int answer = host_hook ? host_hook(code) : 1;
  // As a plugin may, the cockpit background and the panel are left out.
  return code == 12 || code == 14 ? 0 : answer;
}

// A cell all four of whose corners carry a code of the urban texture.
bool urban_cell(int i, int j)
{
  if (i < 0 || j < 0 || i + 1 >= REGN_NODES_I || j + 1 >= REGN_NODES_J) return false;
  auto urban = [](int c) { return std::find(urban_codes.begin(), urban_codes.end(), c) != urban_codes.end(); };
  return urban(landuse[i][j]) && urban(landuse[i + 1][j]) && urban(landuse[i][j + 1]) && urban(landuse[i + 1][j + 1]);
}

bool near_airport(int i, int j, int d)
{
  for (int a = std::max(i - d, 0); a <= i + d && a < REGN_NODES_I; a++)
    for (int b = std::max(j - d, 0); b <= j + d && b < REGN_NODES_J; b++)
      if (is_apt[a][b]) return true;
  return false;
}

// The urban cell nearest the aircraft whose 5 x 5 block is urban through
// and has no airport cell within 8 cells.
void find_town()
{
  double best = 1e30;
  for (int i = 20; i < REGN_NODES_I - 21; i++)
    for (int j = 20; j < REGN_NODES_J - 21; j++) {
      bool all = true;
      for (int a = i - 2; a <= i + 2 && all; a++)
        for (int b = j - 2; b <= j + 2 && all; b++) all = urban_cell(a, b);
      if (!all || near_airport(i, j, 8)) continue;
      const double d = hypot(planexyz[i][j][0] - flt[0].x, planexyz[i][j][2] - flt[0].z);
      if (d < best) best = d, town_i = i, town_j = j;
    }
}

// Each flight frame: noon, no clouds, only the auto-generated scenery; at
// the first, the custom start over the town, paused.
void over_the_town(const char* stage)
{
  sky_without_weather_art(stage);
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0) return;
  set.drawacf = 0;
  set.HUD_on = 0;
  set.aglevel = 5;
  set.agdist = 10;
  set.drawobs = set.drawcars = set.drawvectors = set.drawtlines = set.drawships = set.drawfires = 0;
  pln[0].draw_geo_frnt_views = 0;
  msc.zulu_time = (float)fmod(86400.0 + 43200.0 - std::lround(flt[0].lon / 15) * 3600.0, 86400.0);
  if (started) return;
  started = true;
  find_town();
  if (town_i < 0) return;
  const float* a = planexyz[town_i][town_j];
  const float* c = planexyz[town_i + 1][town_j + 1];
  double lat, lon, el;
  // Over the south edge of the cell, in line with its western entries.
  latlonel_with_xyz_d(&lat, &lon, &el, a[0] + 0.22 * (c[0] - a[0]), a[1] + 0.05 * (c[1] - a[1]), a[2] + 0.05 * (c[2] - a[2]));
  set.cus_lat = (float)lat;
  set.cus_lon = (float)lon;
  set.cus_alt = (float)el + 30;
  set.cus_psi = 0;
  set.cus_v = 0;
  init_flt_0(402, 0);   // the custom start, as the start menus give it
  mnw.paused = 1;
  // Shift and W, as the keyboard hands them on (a scripted Shift reaches an
  // in-process run without its modifier).
  sim_handlekey(0, 'W');
  host_hook = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = catch_at_terrain;
}

// The ground height at (x, z) in cell (i, j) on its drawn triangles B D A
// and B C D (corners A (i, j), B (i, j+1), C (i+1, j+1), D (i+1, j)).
double ground_y(int i, int j, double x, double z)
{
  const float* A = planexyz[i][j];
  const float* B = planexyz[i][j + 1];
  const float* C = planexyz[i + 1][j + 1];
  const float* D = planexyz[i + 1][j];
  const float* tris[2][3] = {{B, D, A}, {B, C, D}};
  for (const auto& t : tris) {
    const double x0 = t[0][0], z0 = t[0][2];
    const double ux = t[1][0] - x0, uz = t[1][2] - z0, vx = t[2][0] - x0, vz = t[2][2] - z0;
    const double det = ux * vz - uz * vx;
    if (fabs(det) < 1e-9) continue;
    const double s = ((x - x0) * vz - (z - z0) * vx) / det, u = (ux * (z - z0) - uz * (x - x0)) / det;
    if (s < -1e-6 || u < -1e-6 || s + u > 1 + 1e-6) continue;
    return t[0][1] + s * (t[1][1] - t[0][1]) + u * (t[2][1] - t[0][1]);
  }
  return 0.25 * (A[1] + B[1] + C[1] + D[1]);
}

// A spot of the picture: the window point of an object's centre, and the
// window box of its corners.
struct spot {
  double x, y, x0, x1, y0, y1, depth;
  bool whole;   // every corner in front of the eye
};

spot spot_of(const extent& b, double px, double py, double pz, double psi_deg)
{
  const double s = sin(psi_deg * M_PI / 180), c = cos(psi_deg * M_PI / 180);
  auto place = [&](double ox, double oy, double oz, double p[3]) {
    p[0] = px + c * ox - s * oz, p[1] = py + oy, p[2] = pz + s * ox + c * oz;
  };
  spot o{0, 0, 1e9, -1e9, 1e9, -1e9, 0, true};
  double p[3];
  place(0.5 * (b.lo[0] + b.hi[0]), 0.5 * (b.lo[1] + b.hi[1]), 0.5 * (b.lo[2] + b.hi[2]), p);
  o.whole = window_of(light, p, &o.x, &o.y);
  o.depth = eye_depth(light, p);
  for (int k = 0; k < 8; k++) {
    place(k & 1 ? b.hi[0] : b.lo[0], k & 2 ? b.hi[1] : b.lo[1], k & 4 ? b.hi[2] : b.lo[2], p);
    double x, y;
    if (!window_of(light, p, &x, &y) || eye_depth(light, p) < 1) {
      o.whole = false;
      continue;
    }
    o.x0 = std::min(o.x0, x), o.x1 = std::max(o.x1, x), o.y0 = std::min(o.y0, y), o.y1 = std::max(o.y1, y);
  }
  return o;
}

struct AutoSceneryProgram : ::testing::Test {
  std::map<std::string, rgb> means;
  fs::path d;
  void TearDown() override { fs::remove_all(d); }
};

}  // namespace

TEST_F(AutoSceneryProgram, OverTheTownObjectsStandWhereTheSpecFileAndTheTablePlaceThem)
{
  const urban_use use = urban_of_table();
  ASSERT_GE(use.code, 0) << "an urban line in the land-use table";
  urban_code = use.code;
  urban_codes = use.codes;
  const std::vector<obj_entry> entries = obj_entries(kSources / "specs" / (use.texture + ".txt"));
  ASSERT_GE(entries.size(), 3u) << "object entries in the urban spec file";
  std::map<std::string, extent> extents;
  for (const obj_entry& e : entries)
    for (const std::string& n : e.names) {
      extents[n] = extent_of(n);
      ASSERT_LT(extents[n].lo[1], extents[n].hi[1]) << n << ".obj";
    }

  d = flat_terrain_program_folder("cus_town", &means);
  ASSERT_EQ(run_with_last_frame_shot(d, over_the_town, host_hook), 0) << slurp(d / "data" / "Error.out");
  ASSERT_TRUE(started);
  ASSERT_GE(town_i, 0) << "an urban block in the default region";
  EXPECT_EQ(con.view_type, 601) << "W: the forward view, pitched down";
  EXPECT_EQ(mnw.ic_plot, town_i);
  EXPECT_EQ(mnw.jc_plot, town_j);
  EXPECT_NEAR(con.view_xyz[1] - env.local_y_vp, 30, 10) << "the eye over the town";
  const std::string shot = slurp(d / "data" / "screenshot_0.BMP");
  ASSERT_EQ(shot.size(), 54u + 1024u * 768u * 3u) << "no screenshot of the last frame";

  // The urban row as loaded: the file's entries, each moved by no more
  // than its displacement.
  const int lu = con.tex_of_use[urban_code];
  ASSERT_GE(lu, 0);
  ASSERT_LT(lu, LAND_TEXES);
  for (int c : urban_codes) EXPECT_EQ(con.tex_of_use[c], lu) << "code " << c << " shares the urban texture";
  ASSERT_EQ(spe.obj_max[lu], (int)entries.size());
  for (size_t k = 0; k < entries.size(); k++) {
    EXPECT_LE(fabs(spe.obj_rat_x[lu][k] - entries[k].x), entries[k].disp + 1e-6) << k;
    EXPECT_LE(fabs(spe.obj_rat_z[lu][k] - entries[k].z), entries[k].disp + 1e-6) << k;
    EXPECT_FLOAT_EQ(spe.obj_chance[lu][k], (float)entries[k].chance) << k;
  }

  // Every entry of the urban cells around the eye, placed or left out by
  // the table.
  struct item {
    spot at;
    bool placed;
    int i, j, k;
  };
  std::vector<item> items;
  for (int i = town_i - 8; i <= town_i + 8; i++)
    for (int j = town_j - 8; j <= town_j + 8; j++) {
      if (!urban_cell(i, j) || is_apt[i][j]) continue;
      const float* A = planexyz[i][j];
      const float* C = planexyz[i + 1][j + 1];
      for (size_t k = 0; k < entries.size(); k++) {
        const obj_entry& e = entries[k];
        const double r = rand_rat[(i * j + k) % 1000];
        const bool placed = r < e.chance;
        const std::string& name = e.names[std::min(e.names.size() - 1, (size_t)(e.names.size() * r))];
        const double x = A[0] + (C[0] - A[0]) * spe.obj_rat_x[lu][k];
        const double z = A[2] + (C[2] - A[2]) * spe.obj_rat_z[lu][k];
        items.push_back({spot_of(extents[name], x, ground_y(i, j, x, z), z, e.psi), placed, i, j, (int)k});
      }
    }

  const drawn_cells cells(light);
  // Away from the menu bar and from the pause label over the middle.
  auto readable = [](double x, double y) {
    return x >= 2 && x <= 1021 && y >= 2 && y <= 720 && !(fabs(x - 512) < 48 && y > 562 && y < 592);
  };
  // The flat terrain the pixel's ray meets, as the frame lit and fogged it.
  auto terrain_at = [&](int x, int y, std::vector<rgb>* expect) {
    ground_hit h;
    if (!cells.hit(x + 0.5, y + 0.5, &h)) return false;
    const std::vector<int> uses = cell_land_uses(h.i, h.j);
    if (uses.empty()) return false;
    expect->clear();
    for (int k : uses) {
      const rgb* m = slot_mean(means, k);
      if (!m) return false;
      expect->push_back(shown_colour(light, h, *m, rgb_gload));
    }
    return true;
  };

  // The street lights of those cells (their sprites show by day too, as
  // the scene's darkness lets a share of them on), wherever the table
  // puts them.
  std::vector<std::array<double, 2>> lights;
  const double lift = (con.view_xyz[1] - env.local_y_vp) * 0.02 + 1;
  for (int i = town_i - 9; i <= town_i + 9; i++)
    for (int j = town_j - 9; j <= town_j + 9; j++) {
      if (!urban_cell(i, j)) continue;
      const float* A = planexyz[i][j];
      const float* C = planexyz[i + 1][j + 1];
      for (int k = 0; k < spe.lit_max[lu] && k < SPEC_ITEMS; k++) {
        const double x = A[0] + (C[0] - A[0]) * spe.lit_rat_x[lu][k];
        const double z = A[2] + (C[2] - A[2]) * spe.lit_rat_z[lu][k];
        const double p[3] = {x, ground_y(i, j, x, z) + spe.lit_y[lu][k] + lift, z};
        double wx, wy;
        if (window_of(light, p, &wx, &wy)) lights.push_back({wx, wy});
      }
    }

  // The pixels of the middle half of a spot's box, in the picture, over
  // the drawn terrain, away from the lights and (for a left-out entry) from
  // the placed objects' boxes: how many, and how many of them the flat
  // terrain behind cannot give.
  auto count_odd = [&](const item& it, int* n, int* odd) {
    *n = *odd = 0;
    const double hx = 0.25 * (it.at.x1 - it.at.x0), hy = 0.25 * (it.at.y1 - it.at.y0);
    for (int y = (int)(it.at.y - hy); y <= (int)(it.at.y + hy); y++)
      for (int x = (int)(it.at.x - hx); x <= (int)(it.at.x + hx); x++) {
        std::vector<rgb> expect;
        if (!readable(x, y) || !terrain_at(x, y, &expect)) continue;
        bool skip = false;
        for (const auto& l : lights) skip = skip || (fabs(l[0] - x) < 5 && fabs(l[1] - y) < 5);
        if (!it.placed)
          for (const item& o : items)
            skip = skip || (o.placed && o.at.whole && x > o.at.x0 - 3 && x < o.at.x1 + 3 && y > o.at.y0 - 3 &&
                            y < o.at.y1 + 3);
        if (skip) continue;
        (*n)++;
        if (!within_span(shot_pixel(shot, x, y), expect, 12 / 255.0)) (*odd)++;
      }
  };

  int present = 0, shown = 0, absent = 0, bare = 0;
  std::string first_missing, first_covered;
  for (const item& it : items) {
    // In the picture, near enough to be some pixels across.
    if (!it.at.whole || it.at.depth < 50 || it.at.depth > 1600 || !readable(it.at.x0, it.at.y0) ||
        !readable(it.at.x1, it.at.y1) || it.at.x1 - it.at.x0 < 10 || it.at.y1 - it.at.y0 < 5)
      continue;
    int n, odd;
    count_odd(it, &n, &odd);
    if (n < 4) continue;
    const std::string where = "cell " + std::to_string(it.i) + " " + std::to_string(it.j) + " entry " +
                              std::to_string(it.k) + " at (" + std::to_string((int)it.at.x) + ", " +
                              std::to_string((int)it.at.y) + "): " + std::to_string(odd) + " of " +
                              std::to_string(n) + " pixels not terrain";
    if (it.placed) {
      // An object's faces: most of the middle of its box is not terrain.
      present++;
      if (4 * odd >= n) shown++;
      else if (first_missing.empty()) first_missing = where;
    } else {
      // Where no entry is placed the box is terrain, but for the edges of
      // the town's neighbouring objects that may reach into it: an object
      // drawn there would cover a quarter of it, as a placed one does.
      absent++;
      if (4 * odd < n) bare++;
      else if (first_covered.empty()) first_covered = where;
    }
  }
  EXPECT_GE(present, 5) << "placed objects in the picture (" << items.size() << " entries around)";
  EXPECT_EQ(shown, present) << "terrain where an object is placed: " << first_missing;
  EXPECT_GE(absent, 3) << "left-out entries in the picture";
  EXPECT_EQ(bare, absent) << "something where no entry is placed: " << first_covered;
}
