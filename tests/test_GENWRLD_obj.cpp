// The object builder: name keys and the definition cache, instances on the
// ground, the built-in kinds and their boxes, custom object files (layout,
// checks, missing files), their day and lit textures, refused names, and
// the tables' overflow alerts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "GENWRLD.h"
#include "GENWRLD_obj.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

// A sloped ground, so an instance's height shows where it was asked.
float slope_y(float x, float z) { return 12.5f + 0.01f * x - 0.03f * z; }
float slope(float x, float z, float*, float*, float*, int*, int*, int) { return slope_y(x, z); }

struct tex_load {
  int slot, type;
  std::string path;
};
std::vector<tex_load> loads;
std::set<std::string> present;   // texture paths the fake loader finds

int fake_loader(int slot, int type, const char* path)
{
  loads.push_back({slot, type, path});
  return present.count(path) ? 1 : 0;
}

class Objects : public ::testing::Test {
 protected:
  fs::path dir;
  FILE* keep_xer = nullptr;
  FILE* log = nullptr;

  void SetUp() override
  {
    KL_init_constants();
    reset_object_tables();
    dir = fs::temp_directory_path() / ("av_objects_" + std::to_string(getpid()));
    fs::create_directories(dir);
    terrain_override.height = slope;
    obj_tex_loader = fake_loader;
    loads.clear();
    present.clear();
    snprintf(mnw.custom_scene_path, KL_STR, "%s/Pack:", dir.c_str());
    snprintf(aut_tex_path, KL_STR, "%s/AutoGen textures:", dir.c_str());
    keep_xer = xer;
    log = tmpfile();
    xer = log;
    inf_use = 0;
  }
  void TearDown() override
  {
    xer = keep_xer;
    if (log) fclose(log);
    terrain_override.height = nullptr;
    fs::remove_all(dir);
  }

  // An object file of version 2 with `body` after its header.
  std::string object(const std::string& name, const std::string& body)
  {
    const fs::path p = dir / (name + ".obj");
    spit(p, "I\n2 version\n" + body);
    return p.string();
  }
  std::string fixture(const char* name)
  {
    const fs::path p = dir / name;
    fs::copy_file(std::string(AV_TEST_FIXTURES) + name, p, fs::copy_options::overwrite_existing);
    return p.string();
  }
  std::string logged()
  {
    fflush(log);
    rewind(log);
    std::string s;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, log)) > 0) s.append(buf, n);
    return s;
  }
  std::string pack_tex(const std::string& name) { return dir.string() + "/Pack:custom object textures:" + name; }
};

int elements(int d) { return obj_hi_ind[d] - obj_lo_ind[d] + 1; }

void expect_xyz(int e, int pair, int side, float x, float y, float z)
{
  EXPECT_NEAR(pol_xyz[e][pair][side][0], x, 1e-5f) << "element " << e << " pair " << pair << " side " << side;
  EXPECT_NEAR(pol_xyz[e][pair][side][1], y, 1e-5f) << "element " << e << " pair " << pair << " side " << side;
  EXPECT_NEAR(pol_xyz[e][pair][side][2], z, 1e-5f) << "element " << e << " pair " << pair << " side " << side;
}

void expect_st(int e, int pair, int side, float s, float t)
{
  EXPECT_NEAR(pol_st[e][pair][side][0], s, 1e-6f) << "element " << e << " pair " << pair << " side " << side;
  EXPECT_NEAR(pol_st[e][pair][side][1], t, 1e-6f) << "element " << e << " pair " << pair << " side " << side;
}

// The normal the region load gives a quad: (pair 1 - pair 0) x (side 1 -
// side 0) of pair 0, worked here from the stored corners.
void quad_normal(int e, float n[3])
{
  float u[3], v[3];
  for (int k = 0; k < 3; k++) {
    u[k] = pol_xyz[e][1][0][k] - pol_xyz[e][0][0][k];
    v[k] = pol_xyz[e][0][1][k] - pol_xyz[e][0][0][k];
  }
  n[0] = u[1] * v[2] - u[2] * v[1];
  n[1] = u[2] * v[0] - u[0] * v[2];
  n[2] = u[0] * v[1] - u[1] * v[0];
}

// ===========================================================================
// Keys, the cache and instances
// ===========================================================================

TEST_F(Objects, TheSameCustomObjectPlacedOftenMakesOneDefinition)
{
  const std::string path = fixture("object_kinds.obj");
  for (int n = 0; n < 100; n++) {
    const float x = -800 + 17.5f * n, z = 300 - 9.25f * n, psi = 3.6f * n + 1;
    ASSERT_EQ(build_obs(x, z, psi, 0, path.c_str(), 8, 0, 0), 0) << "placement " << n;
    if (n == 0) fs::remove(path);   // read once: later placements never open it
    EXPECT_FLOAT_EQ(mas_xyzpsi[n][0], x);
    EXPECT_NEAR(mas_xyzpsi[n][1], slope_y(x, z), 1e-4f);
    EXPECT_FLOAT_EQ(mas_xyzpsi[n][2], z);
    EXPECT_FLOAT_EQ(mas_xyzpsi[n][3], psi);
    EXPECT_EQ(mas_obj[n], 0);
  }
  EXPECT_EQ(mnw.obj_max, 0);
  EXPECT_EQ(mnw.mas_max, 99);
  EXPECT_EQ(mnw.pol_max, 6);   // the file's seven elements, once
  EXPECT_EQ(loads.size(), 3u); // its textures, once: day, lit and the lit one's fallback
  EXPECT_EQ(std::string(obj_path[0]), path);
}

TEST_F(Objects, SizesWithinTheSameTenMetresShareADefinition)
{
  struct row {
    float size;
    int def;              // definition the tower takes
    const char* key;
    float top;            // m, top of the definition's mast
  } rows[] = {
      {95, 0, "radio tower9", 95},    // 9.5 -> 9
      {99, 0, "radio tower9", 95},    // shares the 95 m tower's definition
      {100, 1, "radio tower10", 100}, // 10 -> 10
      {0, 2, "radio tower", 0},       // no size, no suffix
      {8, 3, "radio tower0", 8},      // a size below 10 m still carries its digit
  };
  for (const row& r : rows) {
    const int d = build_obs(40, -70, 0, r.size, "radio tower", 3, 0, 0);
    EXPECT_EQ(d, r.def) << r.size;
    EXPECT_STREQ(obj_path[d], r.key) << r.size;
    EXPECT_FLOAT_EQ(pol_xyz[obj_lo_ind[d]][0][1][1], r.top) << r.size;
  }
  EXPECT_EQ(mnw.obj_max, 3);
  EXPECT_EQ(mnw.mas_max, 4);
}

TEST_F(Objects, ReuseTakesTheLastInstancesSlot)
{
  build_obs(10, 20, 0, 0, "hangar", 94, 1, 0);   // nothing to reuse yet: a new one
  EXPECT_EQ(mnw.mas_max, 0);
  build_obs(-30, 45, 90, 0, "NAVAID: VOR", 10, 0, 0);
  build_obs(70, -15, 270, 0, "hangar", 94, 1, 0);
  EXPECT_EQ(mnw.mas_max, 1);
  EXPECT_EQ(mas_obj[1], 0);
  EXPECT_FLOAT_EQ(mas_xyzpsi[1][0], 70);
  EXPECT_FLOAT_EQ(mas_xyzpsi[1][3], 270);
  // Defining only places nothing.
  EXPECT_EQ(build_obs(5, 5, 5, 0, "control tower", 1, 0, 1), 2);
  EXPECT_EQ(mnw.mas_max, 1);
}

// ===========================================================================
// Built-in kinds
// ===========================================================================

TEST_F(Objects, BuiltInKindsHaveTheirElementsTexturesAndTypes)
{
  struct row {
    int kind;
    const char* name;
    float size;
    int elements;          // worked from the kind's parts
    int tex1, tex2, typ;
    int strip, poly, line, point;
  } rows[] = {
      {1, "control tower", 0, 3 + 1, 125, 126, 1, 1, 1, 0, 0},     // three boxes, a roof on the top one
      {2, "block", 30, 1 + 1, 125, 126, 2, 1, 1, 0, 0},            // a box with a roof
      {3, "radio tower", 120, 1 + 9 + 1, 0, 0, 2, 0, 0, 1, 1},     // mast, 9 red lights, a strobe
      {3, "radio tower", 200, 1 + 10, 0, 0, 2, 0, 0, 1, 1},        // mast, 10 strobes
      {5, "cooling tower", 100, 6 + 1, 128, 0, 2, 1, 1, 0, 0},     // six rings, smoke
      {6, "stacks", 80, 1 + 4 + 1, 128, 0, 2, 1, 1, 0, 1},         // ring, 4 lights, smoke
      {9, "NAVAID: NDB", 0, 2 + 18, 128, 0, 1, 1, 1, 1, 0},        // mast box, 18 wires
      {10, "NAVAID: VOR", 0, 5, 128, 0, 1, 1, 0, 0, 0},            // five rings
      {11, "NAVAID: ILS", 0, 7 * (2 + 2), 128, 0, 1, 1, 1, 1, 0},  // 7 antenna boxes with 2 legs each
      {12, "NAVAID: SLO", 0, 2 + 3 + 14 * 3, 128, 0, 1, 1, 1, 1, 0},   // hut, 3 legs, 14 triangles
      {13, "NAVAID: MAR", 0, 2 + 2 + 2 + 8, 128, 0, 1, 1, 1, 1, 0},    // hut, mast, 2 arms, 8 bars
      {90, "block", 120, 2 + 4, 125, 126, 2, 1, 1, 0, 1},          // box, 4 roof lights
      {93, "block", 300, 2 + 4, 125, 126, 3, 1, 1, 0, 1},          // above 250 m: the tall type
      {94, "hangar", 0, 3 + 1, 128, 0, 1, 1, 1, 0, 0},             // three boxes, one roof
  };
  for (const row& r : rows) {
    reset_object_tables();
    build_obs(0, 0, 0, 1, "spacer", 2, 0, 0);   // the kind's elements start after another's
    const int d = build_obs(150, -250, 30, r.size, r.name, r.kind, 0, 0);
    ASSERT_EQ(d, 1) << r.name;
    EXPECT_EQ(obj_lo_ind[d], 2) << r.name;
    EXPECT_EQ(elements(d), r.elements) << r.name << " " << r.size;
    EXPECT_EQ(obj_hi_ind[d], mnw.pol_max) << r.name;
    EXPECT_EQ(obj_tex1[d], r.tex1) << r.name;
    EXPECT_EQ(obj_tex2[d], r.tex2) << r.name;
    EXPECT_EQ(obj_typ[d], r.typ) << r.name << " " << r.size;
    EXPECT_EQ(obj_has_strip[d], r.strip) << r.name;
    EXPECT_EQ(obj_has_poly[d], r.poly) << r.name;
    EXPECT_EQ(obj_has_line[d], r.line) << r.name;
    EXPECT_EQ(obj_has_point[d], r.point) << r.name;
  }
  EXPECT_TRUE(loads.empty());   // built-in kinds use the world's own slots
}

TEST_F(Objects, RadioTowerLightsByHeight)
{
  const int low = build_obs(0, 0, 0, 120, "radio tower", 3, 0, 0);
  const int e = obj_lo_ind[low];
  EXPECT_EQ(pol_typ[e], POL_LINE);
  expect_xyz(e, 0, 1, 0, 120, 0);
  EXPECT_FLOAT_EQ(pol_nrm_rgb[e][0][0], 0.5f);
  for (int k = 1; k <= 9; k++) {
    EXPECT_EQ(pol_typ[e + k], POL_POINT);
    EXPECT_NEAR(pol_xyz[e + k][0][0][1], 12.0f * k, 1e-4f);
    EXPECT_NEAR(pol_nrm_rgb[e + k][0][0], 9.9f, 1e-5f);   // pulsing red
  }
  expect_xyz(e + 10, 0, 0, 0, 120, 0);
  EXPECT_NEAR(pol_nrm_rgb[e + 10][0][2], 9.8f, 1e-5f);    // the strobe on top

  const int high = build_obs(0, 0, 0, 230, "radio tower", 3, 0, 0);
  for (int k = 1; k <= 10; k++) {
    EXPECT_NEAR(pol_xyz[obj_lo_ind[high] + k][0][0][1], 23.0f * k, 1e-4f);
    EXPECT_NEAR(pol_nrm_rgb[obj_lo_ind[high] + k][0][1], 9.8f, 1e-5f);
  }
}

TEST_F(Objects, ABoxHasFiveWallPairsAndARoofFacingUp)
{
  build_obs(0, 0, 0, 0, "box holder", 94, 0, 0);   // a definition for the box to join
  const int first = mnw.pol_max + 1;
  build_obs_cube(2, 1, 3, 4, 7, 5, 0.5f, 94, 0, 1, &mnw.pol_max);
  ASSERT_EQ(mnw.pol_max, first + 1);
  const int w = first, roof = first + 1;
  EXPECT_EQ(pol_typ[w], -5);
  // Corners (-x, +z), (+x, +z), (+x, -z), (-x, -z), and the first again.
  const float bx[5] = {-1.5f, 2.5f, 2.5f, -1.5f, -1.5f}, bz[5] = {3, 3, -3, -3, 3};
  const float tx[5] = {-3.5f, 4.5f, 4.5f, -3.5f, -3.5f}, tz[5] = {5, 5, -5, -5, 5};
  for (int k = 0; k < 5; k++) {
    expect_xyz(w, k, 0, bx[k], 1, bz[k]);
    expect_xyz(w, k, 1, tx[k], 7, tz[k]);
    expect_st(w, k, 0, (k % 2) ? 0.25f : 0, 0.5f);   // the hangar's rectangle
    expect_st(w, k, 1, (k % 2) ? 0.25f : 0, 1);
  }
  EXPECT_EQ(pol_typ[roof], POL_QUAD);   // 7 m: not a surface to land on
  for (int p = 0; p < 2; p++)
    for (int q = 0; q < 2; q++) expect_xyz(roof, p, q, p ? 4.5f : -3.5f, 7, q ? -5 : 5);
  EXPECT_FLOAT_EQ(pol_nrm_rgb[roof][0][1], 1);
  float n[3];
  quad_normal(roof, n);
  EXPECT_FLOAT_EQ(n[0], 0);
  EXPECT_GT(n[1], 0);   // 8 x 10 m: u = (8, 0, 0), v = (0, 0, -10), u x v = (0, 80, 0)
  EXPECT_FLOAT_EQ(n[1], 80);
  EXPECT_FLOAT_EQ(n[2], 0);
  EXPECT_EQ(obj_has_strip[mnw.obj_max], 1);
  EXPECT_EQ(obj_has_poly[mnw.obj_max], 1);
}

TEST_F(Objects, RoofsHighEnoughAreSurfacesToLandOn)
{
  struct row {
    int kind;
    const char* name;
    float size;
    int roof_at;           // the roof's place among the kind's elements
    int type;
    float s0, s1, t0, t1;  // its texture rectangle
  } rows[] = {
      {2, "block", 99.9f, 1, POL_QUAD, 0.5f, 1, 0.5f, 1},
      {2, "block", 100, 1, POL_QUAD_SOLID, 0.5f, 1, 0.5f, 1},
      {91, "block", 240, 1, POL_QUAD_SOLID, 0.5f, 1, 0.5f, 1},
      {92, "block", 260, 1, POL_QUAD_SOLID, 0, 0.5f, 0.5f, 1},   // a tall block's own roof
      {1, "control tower", 0, 3, POL_QUAD, 0.5f, 1, 0.5f, 1},
      {9, "NAVAID: NDB", 0, 1, POL_QUAD, 0, 0.25f, 0, 0.5f},     // keeps its side rectangle
  };
  for (const row& r : rows) {
    const int d = build_obs(0, 0, 0, r.size, r.name, r.kind, 0, 0);
    const int e = obj_lo_ind[d] + r.roof_at;
    EXPECT_EQ(pol_typ[e], r.type) << r.name << " " << r.size;
    expect_st(e, 0, 0, r.s0, r.t0);
    expect_st(e, 1, 1, r.s1, r.t1);
  }
}

TEST_F(Objects, CoolingTowerRingsCloseAndNarrow)
{
  const int d = build_obs(0, 0, 0, 100, "cooling tower", 5, 0, 0);
  const int e = obj_lo_ind[d];
  // The first ring: radius 45 m at the ground to 35 m at 20 m.
  for (int k = 0; k < 10; k++) {
    const float a = -40.0f * k * (float)M_PI / 180;
    EXPECT_NEAR(std::hypot(pol_xyz[e][k][0][0], pol_xyz[e][k][0][2]), 45, 1e-3f);
    EXPECT_NEAR(pol_xyz[e][k][1][0], 35 * std::cos(a), 1e-3f);
    EXPECT_NEAR(pol_xyz[e][k][1][1], 20, 1e-4f);
    expect_st(e, k, 0, (k % 2) ? 0 : 0.25f, 0.5f);
  }
  expect_xyz(e, 9, 0, pol_xyz[e][0][0][0], 0, pol_xyz[e][0][0][2]);   // closed
  expect_xyz(e + 5, 3, 1, 0, 100, 0);                                 // the cap reaches the axis
  EXPECT_EQ(pol_typ[e + 6], POL_QUAD_SMOKE2);
  expect_xyz(e + 6, 1, 0, 1, 99, 1);
}

// ===========================================================================
// Custom object files
// ===========================================================================

TEST_F(Objects, CustomFileElementsLandInTheirPairsAndSides)
{
  const std::string path = fixture("object_kinds.obj");
  const int d = build_obs(12, 34, 56, 0, path.c_str(), 8, 0, 0);
  ASSERT_EQ(d, 0);
  ASSERT_EQ(elements(d), 7);
  const int e = obj_lo_ind[d];
  EXPECT_EQ(obj_typ[d], 2);
  EXPECT_EQ(obj_has_point[d] + obj_has_line[d] + obj_has_poly[d] + obj_has_strip[d], 4);

  // Point: the light codes, times 0.1.
  EXPECT_EQ(pol_typ[e], POL_POINT);
  expect_xyz(e, 0, 0, 1.5f, 2.5f, -3.5f);
  EXPECT_NEAR(pol_nrm_rgb[e][0][0], 9.7f, 1e-5f);
  EXPECT_NEAR(pol_nrm_rgb[e][0][1], 9.8f, 1e-5f);
  EXPECT_NEAR(pol_nrm_rgb[e][0][2], -1.5f, 1e-5f);
  // Line.
  EXPECT_EQ(pol_typ[e + 1], POL_LINE);
  expect_xyz(e + 1, 0, 0, 0.5f, 0, -1);
  expect_xyz(e + 1, 0, 1, 4, 12, -2);
  EXPECT_NEAR(pol_nrm_rgb[e + 1][0][0], 1, 1e-6f);
  EXPECT_NEAR(pol_nrm_rgb[e + 1][0][1], 0.5f, 1e-6f);
  // Triangle: vertex k at pair k / 2, side k % 2; s by pair, t by side.
  EXPECT_EQ(pol_typ[e + 2], POL_TRI);
  expect_xyz(e + 2, 0, 0, 0, 0, 0);
  expect_xyz(e + 2, 0, 1, 3, 0, 0);
  expect_xyz(e + 2, 1, 0, 0, 2, -1);
  expect_st(e + 2, 0, 1, 0.1f, 0.7f);
  expect_st(e + 2, 1, 0, 0.6f, 0.2f);
  // Quad: the file's corners go to (1,1) (1,0) (0,0) (0,1), texture corners
  // (s1,t1) (s1,t0) (s0,t0) (s0,t1).
  EXPECT_EQ(pol_typ[e + 3], POL_QUAD);
  expect_xyz(e + 3, 1, 1, 1, 2, 3);
  expect_xyz(e + 3, 1, 0, 4, 5, 6);
  expect_xyz(e + 3, 0, 0, 7, 8, 9);
  expect_xyz(e + 3, 0, 1, 10, 11, 12);
  expect_st(e + 3, 1, 1, 0.45f, 0.95f);
  expect_st(e + 3, 1, 0, 0.45f, 0.15f);
  expect_st(e + 3, 0, 0, 0.05f, 0.15f);
  expect_st(e + 3, 0, 1, 0.05f, 0.95f);
  // Type 5 is a quad to land on, 6 one that smokes.
  EXPECT_EQ(pol_typ[e + 4], POL_QUAD_SOLID);
  expect_xyz(e + 4, 1, 1, -6, 9, -4);
  expect_xyz(e + 4, 0, 1, 6, 9, 4);
  EXPECT_EQ(pol_typ[e + 5], POL_QUAD_SMOKE);
  // Strip of three pairs, each side with its own s and t.
  EXPECT_EQ(pol_typ[e + 6], -3);
  expect_xyz(e + 6, 1, 0, 2, 0, 1);
  expect_xyz(e + 6, 1, 1, 2, 6, 1);
  expect_st(e + 6, 1, 0, 0.5f, 0.7f);
  expect_st(e + 6, 1, 1, 0.6f, 0.8f);
  expect_st(e + 6, 2, 0, 0.9f, 0.15f);
  expect_st(e + 6, 2, 1, 1, 0.25f);

  // The texture "brick" and its lit form from the pack's texture folder.
  ASSERT_EQ(loads.size(), 3u);   // the lit file is missing: the fallback follows
  EXPECT_EQ(loads[0].slot, 350);
  EXPECT_EQ(loads[0].type, TEX_KEY_MIP);
  EXPECT_EQ(loads[0].path, pack_tex("brick"));
  EXPECT_EQ(obj_tex1[d], 350);
  EXPECT_EQ(obj_tex2[d], 351);
}

TEST_F(Objects, CustomFileChecks)
{
  auto strip = [](int n) {
    std::string s = "t\n" + std::to_string(-n) + "\n";
    for (int k = 0; k < n; k++) s += std::to_string(k) + " 0 1 " + std::to_string(k) + " 2 1 0 1 0 1\n";
    return s + "99\n";
  };
  struct row {
    std::string body;
    const char* alert;     // null: accepted
  } rows[] = {
      {strip(10), nullptr},
      {"t and words after it\n1 0 0 0\n0 0 0\n99\n", nullptr},   // the name's line ends there
      {strip(11), "Strips must be at most 10 elements long!"},
      {"t\n2 19 0 10\n0 0 0 1 1 1\n99\n", nullptr},   // 1.9 cuts to 1
      {"t\n2 10 25 0\n0 0 0 1 1 1\n99\n", "You have a custom object with a line color out of range!"},
      {"t\n2 0 -10 0\n0 0 0 1 1 1\n99\n", "You have a custom object with a line color out of range!"},
      {"t\n1 -15 97 99\n0 0 0\n99\n", nullptr},
      {"t\n1 100 0 0\n0 0 0\n99\n", "You have a custom object with a point color out of range!"},
      {"t\n1 0 0 -20\n0 0 0\n99\n", "You have a custom object with a point color out of range!"},
      {"t\n0\n99\n", "Must have 1, 2, 3, or 4 vertices in each element of the object!"},
      {"t\n9 0 1 0 1\n0 0 0 1 0 0 1 1 0 0 1 0\n99\n", "Must have 1, 2, 3, or 4 vertices"},
      {"t\n4 0 1 0 1\n0 0 0 1 0 0 1 1 0\n", "File-scanning error!"},   // cut short
  };
  int n = 0;
  for (const row& r : rows) {
    const std::string path = object("check" + std::to_string(n++), r.body);
    if (!r.alert) {
      const int d = build_obs(0, 0, 0, 0, path.c_str(), 8, 0, 0);
      ASSERT_GE(d, 0) << r.body;
      EXPECT_EQ(elements(d), 1) << r.body;
    } else {
      EXPECT_EXIT(build_obs(0, 0, 0, 0, path.c_str(), 8, 0, 0), ::testing::ExitedWithCode(1), r.alert)
          << r.body;
    }
  }
  // The accepted strip of ten pairs, from the fixture.
  const std::string ten = fixture("object_strip_10.obj");
  const int d = build_obs(0, 0, 0, 0, ten.c_str(), 8, 0, 0);
  const int e = obj_lo_ind[d];
  EXPECT_EQ(pol_typ[e], -10);
  expect_xyz(e, 9, 0, 9, 0, 18);
  expect_xyz(e, 9, 1, 9, 3, 18);
  expect_st(e, 7, 0, 0.7f, 0);
  expect_st(e, 7, 1, 0.7f, 1);
}

TEST_F(Objects, TheAlertNamesTheFile)
{
  const std::string path = object("eleven", "t\n-11\n99\n");
  EXPECT_EXIT(build_obs(0, 0, 0, 0, path.c_str(), 8, 0, 0), ::testing::ExitedWithCode(1),
              "eleven.obj.*you can use the number 5");
  EXPECT_EXIT(build_obs(0, 0, 0, 0, "well", 7, 0, 0), ::testing::ExitedWithCode(1),
              "Invalid object type!.*path:.*well");
}

TEST_F(Objects, MissingLitTextureFallsBackToTheNoLightMap)
{
  present = {pack_tex("brick")};
  const std::string a = fixture("object_kinds.obj");
  const int d = build_obs(0, 0, 0, 0, a.c_str(), 8, 0, 0);
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[1].slot, 351);
  EXPECT_EQ(loads[1].type, TEX_RGB_MIP);
  EXPECT_EQ(loads[1].path, pack_tex("brickLIT"));
  EXPECT_EQ(loads[2].slot, 351);
  EXPECT_EQ(loads[2].type, TEX_RGB_MIP);
  EXPECT_EQ(loads[2].path, "world:no_litemap");
  EXPECT_EQ(obj_tex2[d], 351);
  EXPECT_STREQ(obj_tex_name[1], "brickLIT");

  // A lit texture that is there needs no fallback; a name met before is
  // shared without loading.
  present.insert(pack_tex("shedLIT"));
  const std::string b = fixture("object_strip_10.obj");
  const int d2 = build_obs(0, 0, 0, 0, b.c_str(), 8, 0, 0);
  ASSERT_EQ(loads.size(), 5u);
  EXPECT_EQ(loads[4].path, pack_tex("shedLIT"));
  EXPECT_EQ(obj_tex1[d2], 352);
  EXPECT_EQ(obj_tex2[d2], 353);
  const std::string c = object("same brick", "brick\n1 0 0 0\n1 1 1\n99\n");
  const int d3 = build_obs(0, 0, 0, 0, c.c_str(), 8, 0, 0);
  EXPECT_EQ(loads.size(), 5u);
  EXPECT_EQ(obj_tex1[d3], 350);
  EXPECT_EQ(obj_tex2[d3], 351);
  EXPECT_EQ(tex_ind, 4);
}

TEST_F(Objects, DefinitionsWithoutInstancesTakeTheirTexturesFromTheAutoGenFolder)
{
  const std::string a = fixture("object_kinds.obj");
  const int d = build_obs(0, 0, 0, 0, a.c_str(), 8, 0, 1);
  EXPECT_EQ(mnw.mas_max, -1);
  ASSERT_GE(loads.size(), 2u);
  EXPECT_EQ(loads[0].path, dir.string() + "/AutoGen textures:brick");
  EXPECT_EQ(build_obs(9, 9, 9, 0, a.c_str(), 8, 0, 1), d);   // named again: the same definition
}

TEST_F(Objects, AMissingFileFromATileIsTakenBackQuietly)
{
  const std::string there = fixture("object_kinds.obj");
  build_obs(0, 0, 0, 0, there.c_str(), 8, 0, 0);
  build_obs(5, 5, 0, 30, "block", 2, 0, 0);
  const int mas = mnw.mas_max, obj = mnw.obj_max, pol = mnw.pol_max;
  const std::string missing = (dir / "later.obj").string();
  EXPECT_EQ(build_obs(1, 2, 3, 0, missing.c_str(), 8, 0, 0), -1);
  EXPECT_EQ(mnw.mas_max, mas);
  EXPECT_EQ(mnw.obj_max, obj);
  EXPECT_EQ(mnw.pol_max, pol);
  // Another version is no file either.
  spit(missing, "I\n1 version\nt\n1 0 0 0\n0 0 0\n99\n");
  EXPECT_EQ(build_obs(1, 2, 3, 0, missing.c_str(), 8, 0, 0), -1);
  EXPECT_EQ(mnw.obj_max, obj);
  EXPECT_EQ(logged(), "");   // no alert
  EXPECT_EQ(inf_use, 0);     // the tile's stream is current again
  // It is tried again at the next reference.
  spit(missing, "I\n2 version\nt\n1 0 0 0\n0 0 0\n99\n");
  EXPECT_EQ(build_obs(1, 2, 3, 0, missing.c_str(), 8, 0, 0), obj + 1);
  EXPECT_EQ(mnw.mas_max, mas + 1);
  EXPECT_EQ(mas_obj[mas + 1], obj + 1);
}

TEST_F(Objects, TheTileBeingReadKeepsItsStream)
{
  // The tile holds the first stream while its objects read their files.
  const fs::path tile = dir / "tile.txt";
  spit(tile, "I\n1 version\n11 22\n33\n");
  char tpath[KL_STR];
  snprintf(tpath, sizeof tpath, "%s", tile.c_str());
  ASSERT_EQ(inf_open(tpath, 0, 1, 0), 1);
  EXPECT_EQ(intscan("tile"), 11);
  const std::string there = fixture("object_kinds.obj");
  ASSERT_EQ(build_obs(0, 0, 0, 0, there.c_str(), 8, 0, 0), 0);
  EXPECT_EQ(build_obs(0, 0, 0, 0, (dir / "none.obj").c_str(), 8, 0, 0), -1);
  EXPECT_EQ(inf_use, 0);
  EXPECT_EQ(intscan("tile"), 22);
  rln("tile");
  EXPECT_EQ(intscan("tile"), 33);
  EXPECT_FALSE(inf[1].is_open());
  inf_close();
}

TEST_F(Objects, AMissingFileOfALandUseSpecificationIsFatal)
{
  const std::string missing = (dir / "barn.obj").string();
  EXPECT_EXIT(build_obs(0, 0, 0, 0, missing.c_str(), 8, 0, 1), ::testing::ExitedWithCode(1),
              "Auto-Gen object not found!.*barn.obj");
}

// ===========================================================================
// Texture slots and refused names
// ===========================================================================

TEST_F(Objects, TextureSlotsNeverWrapOntoSlotsInUse)
{
  // 325 objects of their own textures fill every slot 350..999, day and lit.
  for (int k = 0; k < 325; k++) {
    const std::string p = object("o" + std::to_string(k), "tex" + std::to_string(k) + "\n1 0 0 0\n0 0 0\n99\n");
    const int d = build_obs(0, 0, 0, 0, p.c_str(), 8, 0, 0);
    ASSERT_EQ(obj_tex1[d], 350 + 2 * k);
    ASSERT_EQ(obj_tex2[d], 351 + 2 * k);
  }
  EXPECT_EQ(tex_ind, 650);
  const size_t full = loads.size();
  EXPECT_EQ(logged(), "");

  // One more texture finds no free slot: the user is told once, the object
  // goes without, and no slot in use is loaded again.
  for (int k = 0; k < 2; k++) {
    const std::string p = object("late" + std::to_string(k), "late" + std::to_string(k) + "\n1 0 0 0\n0 0 0\n99\n");
    const int d = build_obs(0, 0, 0, 0, p.c_str(), 8, 0, 0);
    ASSERT_GE(d, 0);
    EXPECT_EQ(obj_tex1[d], 0);
    EXPECT_EQ(obj_tex2[d], 0);
  }
  EXPECT_EQ(loads.size(), full);
  const std::string said = logged();
  EXPECT_NE(said.find("Too many custom object textures!"), std::string::npos);
  EXPECT_EQ(said.find("Too many"), said.rfind("Too many"));   // once
  std::set<int> slots;
  for (const tex_load& l : loads)
    if (l.path != "world:no_litemap") {
      EXPECT_TRUE(slots.insert(l.slot).second) << l.slot;
    }
  EXPECT_EQ(*slots.begin(), 350);
  EXPECT_EQ(*slots.rbegin(), 999);

  // A name recorded before still shares its slot.
  const std::string again = object("again", "tex7\n1 0 0 0\n0 0 0\n99\n");
  const int d = build_obs(0, 0, 0, 0, again.c_str(), 8, 0, 0);
  EXPECT_EQ(obj_tex1[d], 364);
  EXPECT_EQ(obj_tex2[d], 365);
  EXPECT_EQ(loads.size(), full);
}

TEST_F(Objects, NamesThatWouldLeaveTheirFolderAreRefused)
{
  // Texture names: the object stands, untextured, and the refusal is logged.
  const char* textures[] = {"../brick", "..:..:secret", "sub/../../x", ":abs", "/etc/passwd", "a\\..\\..\\b"};
  int n = 0;
  for (const char* t : textures) {
    const std::string p = object("tx" + std::to_string(n++), std::string(t) + "\n1 0 0 0\n0 0 0\n99\n");
    const int d = build_obs(0, 0, 0, 0, p.c_str(), 8, 0, 0);
    ASSERT_GE(d, 0) << t;
    EXPECT_EQ(obj_tex1[d], 0) << t;
    EXPECT_EQ(obj_tex2[d], 0) << t;
  }
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(tex_ind, 0);
  EXPECT_NE(logged().find("Refused the custom object texture \"../brick\""), std::string::npos);

  // A name inside a sub-folder is fine.
  const std::string ok = object("sub", "walls/brick..old\n1 0 0 0\n0 0 0\n99\n");
  build_obs(0, 0, 0, 0, ok.c_str(), 8, 0, 0);
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[0].path, pack_tex("walls/brick..old"));

  // An object path that climbs out is never opened: taken back like a
  // missing file, and logged.
  fs::create_directories(dir / "objects");
  const std::string outside = object("outside", "t\n1 0 0 0\n0 0 0\n99\n");
  const std::string climbing = (dir / "objects/../outside.obj").string();
  const int obj = mnw.obj_max, mas = mnw.mas_max;
  EXPECT_EQ(build_obs(0, 0, 0, 0, climbing.c_str(), 8, 0, 0), -1);
  EXPECT_EQ(mnw.obj_max, obj);
  EXPECT_EQ(mnw.mas_max, mas);
  EXPECT_NE(logged().find("Refused the custom object \"" + climbing + "\""), std::string::npos);
  EXPECT_EXIT(build_obs(0, 0, 0, 0, climbing.c_str(), 8, 0, 1), ::testing::ExitedWithCode(1),
              "Auto-Gen object not found!");
  EXPECT_GE(build_obs(0, 0, 0, 0, outside.c_str(), 8, 0, 0), 0);   // the same file by its own name
}

// ===========================================================================
// Overflows
// ===========================================================================

TEST_F(Objects, OverflowAlertsComeAtTheFirstRecordPastEachTable)
{
  // Instances: the 8500th still fits.
  for (int k = 0; k < MAS_CAP; k++) build_obs(k * 0.5f, 0, 0, 0, "hangar", 94, 0, 0);
  EXPECT_EQ(mnw.mas_max, MAS_CAP - 1);
  EXPECT_EXIT(build_obs(1, 1, 0, 0, "hangar", 94, 0, 0), ::testing::ExitedWithCode(1),
              "Master overflow!  We are losing masters! .*We need to allocate more RAM for objects! ");
  build_obs(1, 1, 0, 0, "hangar", 94, 1, 0);   // reusing the last slot needs none
  EXPECT_EQ(mnw.mas_max, MAS_CAP - 1);

  // Definitions: 750 towers of different tens of metres.
  reset_object_tables();
  for (int k = 0; k < OBJ_CAP; k++) ASSERT_EQ(build_obs(0, 0, 0, 10.0f * (k + 1), "radio tower", 3, 0, 1), k);
  EXPECT_EXIT(build_obs(0, 0, 0, 7510, "radio tower", 3, 0, 1), ::testing::ExitedWithCode(1),
              "Object overflow!  We are losing objects! .*We need to allocate more RAM for objects! ");
  EXPECT_EQ(build_obs(0, 0, 0, 7500, "radio tower", 3, 0, 1), OBJ_CAP - 1);   // a known key is no new one

  // Elements: a file of exactly 50000 points fills the table.
  reset_object_tables();
  std::string body = "t\n";
  for (int k = 0; k < POL_CAP; k++) body += "1 0 0 0\n" + std::to_string(k) + " 1 2\n";
  const std::string full = object("full", body + "99\n");
  ASSERT_EQ(build_obs(0, 0, 0, 0, full.c_str(), 8, 0, 0), 0);
  EXPECT_EQ(mnw.pol_max, POL_CAP - 1);
  EXPECT_FLOAT_EQ(pol_xyz[POL_CAP - 1][0][0][0], POL_CAP - 1);
  EXPECT_EXIT(build_obs(0, 0, 0, 0, "NAVAID: VOR", 10, 0, 0), ::testing::ExitedWithCode(1),
              "Polygon overflow! We are losing polygons!.*We need to allocate more RAM for polygons!");
}

}  // namespace
