// Scenery tiles on disk: the editor's writer and reader, the simulator's
// reader into the region, the terrain refinements, the search for a tile,
// custom textures and the object rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "FUNCT_local.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "TILE_READ.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

static std::vector<std::pair<int, std::string>> tex_loads;
static void record_load(int slot, const char* path) { tex_loads.push_back({slot, path}); }
static std::vector<std::pair<std::string, int>> opens;
static void record_open(const char* path, int version) { opens.push_back({path, version}); }

// A program folder with a planet scenery folder and a custom scenery folder,
// a region whose south-west corner is (33, -119).
class Tiles : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("av_tiles_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Earth");
    fs::create_directories(dir / "Custom");
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    inf_use = 0;
    KL_init_constants();
    mnw.planet = 0;
    snprintf(ear_path, KL_STR, "%s/Earth/", dir.c_str());
    snprintf(cus_path, KL_STR, "%s/Custom/", dir.c_str());
    cd_path[0] = 0;
    env.lat_sou = 33;
    env.lon_wes = -119;
    mnw.lox = mnw.loz = -1e7f;
    mnw.hix = mnw.hiz = 1e7f;
    flt[0].y = 100;
    apt_lcl_max = -1;
    memset(cus_tex_name, 0, sizeof cus_tex_name);
    memset(landuse, 0, sizeof landuse);
    tile_obj_max = -1;
    for (int& m : tile_line_max) m = -1;
    tex_loads.clear();
    opens.clear();
    tile_tex_loader = record_load;
    tile_open_probe = nullptr;
  }
  void TearDown() override
  {
    tile_open_probe = nullptr;
    inf[0].close();
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  std::string tile_file(int lat, int lon, const fs::path& folder)
  {
    char name[32];
    return_latlon_str_ENV(lat, lon, name);
    std::string n = name;
    n[n.find('\\')] = '/';
    return (folder / n).string();
  }
  // Lays a regular grid over tile (lat0, lon0) at offset 0, 0 with node
  // states from `code_of`, elevations from `el_of`, and writes it with the
  // editor's writer into the planet's folder.
  template <class C, class E> void write_grid(int lat0, int lon0, C code_of, E el_of)
  {
    tile_edit.map_lat_file = lat0;
    tile_edit.map_lon_file = lon0;
    for (int i = 0; i <= 150; i++)
      for (int j = 0; j <= 200; j++) {
        planelat[i][j] = lat0 + j / 200.0f;
        planelon[i][j] = lon0 + i / 150.0f;
        planexyz[i][j][1] = el_of(i, j);
        code_to_state(&landuse[i][j], planest[i][j], &tex_polys[i][j], &i_in[i][j], &j_in[i][j],
                      &ter_body_id[i][j], code_of(i, j), 650);
      }
    fs::create_directories(fs::path(tile_file(lat0, lon0, dir / "Earth")).parent_path());
    mnw.custom_scene_path[0] = 0;
    write_anything(200);
    ASSERT_TRUE(fs::exists(tile_file(lat0, lon0, dir / "Earth")));
  }
};

// Node states of the round-trip tile: every orientation, body identifiers
// and two custom textures (file numbers 0 and 2) spread over 2 x 2 cells.
static int mixed_code(int i, int j)
{
  const int o = 1 + (i + 2 * j) % 4;
  if ((i + j) % 17 == 0)
    return (i % 2) * 100000000 + (j % 2) * 10000000 + 1000000 + o * 100000 + 1000 + (i % 3 ? 2 : 0);
  return ((i * j) % 1000) * 1000000 + o * 100000 + 2 + (i * 7 + j * 3) % 12;
}
static float mixed_el(int i, int j)
{
  if (i == 0 && j == 0) return -12000;   // below the stored range
  if (i == 1 && j == 0) return 56000;    // above it
  return 100.75f + 3 * i - 2 * j;
}

TEST_F(Tiles, WrittenTileReadsBackTheSameThroughBothReaders)
{
  // Objects: kept, kept off the tile within 0.1 degree, and one too far.
  tile_obj[0] = {2, 33.5f, -118.7f, 120, ""};
  tile_obj[1] = {8, 33.25f, -118.2f, 45, "barns/red"};
  tile_obj[2] = {7, 33.95f, -119.05f, 30, ""};
  tile_obj[3] = {3, 33.5f, -118.85f - 1.0f, 900, ""};
  tile_obj_max = 3;
  tile_line[0][0] = {33.1f, -118.9f, 1};
  tile_line[0][1] = {33.2f, -118.8f, 1};
  tile_line[0][2] = {33.3f, -118.9f, -999};
  tile_line_max[0] = 2;
  tile_line[4][0] = {33.6f, -118.4f, 1};
  tile_line[4][1] = {33.61f, -118.41f, -999};
  tile_line_max[4] = 1;
  for (auto& t : tile_edit.texpath) snprintf(t, TILE_NAME_LEN, "Untitled");
  snprintf(tile_edit.texpath[0], TILE_NAME_LEN, "fields/wheat");
  snprintf(tile_edit.texpath[2], TILE_NAME_LEN, "rock/granite");
  snprintf(tile_edit.texpath[7], TILE_NAME_LEN, "unused/gone");   // no node uses 1007
  write_grid(33, -119, mixed_code, mixed_el);

  const std::string bytes = slurp(tile_file(33, -119, dir / "Earth"));
  const long grid = 5 + 151 * 201 * 10;
  const long objs = 16 + (16 + 150) + 16 + 4;
  const long lines = (3 * 4 + 4) + 4 + 4 + 4 + (2 * 9 + 9) + 4;
  ASSERT_EQ((long)bytes.size(), grid + objs + lines + 3 * 150);
  EXPECT_EQ(bytes[0], 'i');
  EXPECT_EQ(at_offset<int>(bytes, 1), 650);
  // Node (2, 1): 1/200 degree is 49.995 steps -> 50, 2/150 is 133.32 -> 133;
  // elevation 100.75 + 6 - 2 = 104.75 -> 10104 = 39 * 256 + 120.
  const long n21 = 5 + (1 * 151 + 2) * 10;
  EXPECT_EQ(at_offset<int>(bytes, n21), 50 * 10000 + 133);
  EXPECT_EQ((unsigned char)bytes[n21 + 4], 39);
  EXPECT_EQ((unsigned char)bytes[n21 + 5], 120);
  EXPECT_EQ(at_offset<int>(bytes, n21 + 6), mixed_code(2, 1));
  EXPECT_EQ((unsigned char)bytes[5 + 4], 0);       // -12000 m held at 0
  EXPECT_EQ((unsigned char)bytes[15 + 4], 254);    // 56000 m held at 65025 = 254 * 256 + 1
  EXPECT_EQ((unsigned char)bytes[15 + 5], 1);
  EXPECT_EQ(at_offset<int>(bytes, grid), 2);
  EXPECT_EQ(at_offset<int>(bytes, grid + 16), 8);
  EXPECT_EQ(std::string(bytes.data() + grid + 32, 10), std::string("barns/red\0", 10));
  EXPECT_EQ(at_offset<int>(bytes, grid + 32 + 150), 7);
  EXPECT_EQ(at_offset<int>(bytes, grid + objs - 4), 99);
  // The chain's last road node is negated: 0.3 deg = 2999.7 -> 3000 steps,
  // 0.1 deg = 999.9 -> 1000.
  EXPECT_EQ(at_offset<int>(bytes, grid + objs + 8), -(3000 * 10000 + 1000));
  EXPECT_EQ(bytes[grid + objs + 28 + 8], 'c');
  EXPECT_EQ(bytes[grid + objs + 28 + 17], 'e');
  EXPECT_EQ(bytes[grid + objs + 28 + 26], 'g');
  const long names = grid + objs + lines;
  EXPECT_STREQ(bytes.data() + names, "fields/wheat");
  EXPECT_STREQ(bytes.data() + names + 150, "Untitled");
  EXPECT_STREQ(bytes.data() + names + 300, "rock/granite");

  // The editor's reader.
  memset(landuse, 0, sizeof landuse);
  memset(planest, 0, sizeof planest);
  tile_obj_max = -1;
  for (int& m : tile_line_max) m = -1;
  ASSERT_EQ(read_terrain(1), 1);
  for (int i = 0; i <= 150; i++)
    for (int j = 0; j <= 200; j++) {
      int use, size, col, row, body;
      float st[4][2] = {};
      code_to_state(&use, st, &size, &col, &row, &body, mixed_code(i, j), 650);
      ASSERT_EQ(landuse[i][j], use) << i << " " << j;
      ASSERT_EQ(memcmp(planest[i][j], st, sizeof st), 0) << i << " " << j;
      ASSERT_EQ(ter_body_id[i][j], body);
      ASSERT_EQ(tex_polys[i][j] * 100 + i_in[i][j] * 10 + j_in[i][j], size * 100 + col * 10 + row);
    }
  EXPECT_FLOAT_EQ(planexyz[0][0][1], -10000);
  EXPECT_FLOAT_EQ(planexyz[1][0][1], 55025);
  EXPECT_FLOAT_EQ(planexyz[2][1][1], 104);
  EXPECT_FLOAT_EQ(planelat[2][1], 33 + 50 / 9999.0f);
  EXPECT_FLOAT_EQ(planelon[2][1], -119 + 133 / 9999.0f);
  ASSERT_EQ(tile_obj_max, 2);
  EXPECT_EQ(tile_obj[2].type, 7);
  EXPECT_STREQ(tile_obj[1].name, "barns/red");
  EXPECT_FLOAT_EQ(tile_obj[1].value, 45);
  EXPECT_EQ(tile_line_max[0], 2);
  EXPECT_EQ(tile_line[0][2].flag, -999);
  EXPECT_EQ(tile_line[0][1].flag, 1);
  EXPECT_EQ(tile_line_max[4], 1);
  EXPECT_FLOAT_EQ(tile_line[4][1].lon, -118.41f);
  EXPECT_STREQ(tile_edit.texpath[2], "rock/granite");
  ASSERT_EQ(tex_loads.size(), 2u);
  EXPECT_EQ(tex_loads[1].first, 1002);

  // The simulator's reader, into the region's middle tile column.
  static float lat_e[151][201], lon_e[151][201];
  static int use_e[151][201];
  static float st_e[151][201][4][2];
  for (int i = 0; i <= 150; i++)
    for (int j = 0; j <= 200; j++) {
      lat_e[i][j] = planelat[i][j];
      lon_e[i][j] = planelon[i][j];
      use_e[i][j] = landuse[i][j];
      memcpy(st_e[i][j], planest[i][j], sizeof st_e[i][j]);
    }
  tex_loads.clear();
  tile_obj_max = -1;
  for (int& m : tile_line_max) m = -1;
  read_quadrant(33, -119, 150, 0, 1);
  for (int i = 0; i <= 150; i++)
    for (int j = 0; j <= 200; j++) {
      // The region numbers custom textures by its own entries: the tile's
      // 1000 is entry 0, its 1002 entry 1.
      const int want = use_e[i][j] == 1002 ? 1001 : use_e[i][j];
      ASSERT_EQ(landuse[150 + i][j], want) << i << " " << j;
      ASSERT_EQ(planelat[150 + i][j], lat_e[i][j]);
      ASSERT_EQ(planelon[150 + i][j], lon_e[i][j]);
      ASSERT_EQ(memcmp(planest[150 + i][j], st_e[i][j], sizeof st_e[i][j]), 0);
    }
  ASSERT_EQ(tex_loads.size(), 2u);
  EXPECT_EQ(tex_loads[0].first, 1000);
  EXPECT_EQ(tex_loads[1].first, 1001);
  EXPECT_STREQ(cus_tex_name[1], "rock/granite");
  EXPECT_EQ(tile_obj_max, 2);   // type 7 and the object 0.05 degree off the tile are taken
  EXPECT_EQ(tile_line_max[0], 2);
}

TEST_F(Tiles, MissingTileIsFlatSea)
{
  memset(planest, 0, sizeof planest);
  read_quadrant(34, -118, 300, 200, 1);
  const float sea[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i <= 150; i += 15)
    for (int j = 0; j <= 200; j += 20) {
      EXPECT_EQ(landuse[300 + i][200 + j], 15);
      EXPECT_EQ(memcmp(planest[300 + i][200 + j], sea, sizeof sea), 0);
      EXPECT_FLOAT_EQ(planelat[300 + i][200 + j], 34 + j / 200.0f);
      EXPECT_FLOAT_EQ(planelon[300 + i][200 + j], -118 + i / 150.0f);
    }
  // The editor's reader gives the same empty tile.
  tile_edit.map_lat_file = 34;
  tile_edit.map_lon_file = -118;
  EXPECT_EQ(read_terrain(1), 0);
  EXPECT_EQ(landuse[75][100], 15);
  EXPECT_EQ(memcmp(planest[75][100], sea, sizeof sea), 0);
}

TEST_F(Tiles, UrbanLandTakesItsPatterns)
{
  // Land use 1 over columns and rows 20..30, land use 2 elsewhere.
  write_grid(
      33, -119,
      [](int i, int j) { return 400000 + ((i >= 20 && i <= 30 && j >= 20 && j <= 30) ? 1 : 2); },
      [](int, int) { return 10.0f; });
  memset(landuse, 0, sizeof landuse);
  read_quadrant(33, -119, 0, 0, 1);
  struct Case {
    int i, j, use;
  };
  const Case cases[] = {
      {25, 26, 81},   // all nine neighbours two apart are city
      {22, 22, 82},   // both mod 10 in 0..3
      {24, 24, 83},   // both mod 8 in 0..1
      {25, 25, 83},
      {20, 21, 82},   // at the edge: not 81, but the block pattern
      {29, 29, 80},   // at the edge, off both patterns
      {28, 27, 81},   // neighbours at columns 26..30, rows 25..29: all city
      {31, 25, 2},    // never city
  };
  for (const Case& c : cases) EXPECT_EQ(landuse[c.i][c.j], c.use) << c.i << " " << c.j;
}

TEST_F(Tiles, WetCellsLieFlatAtTheirLowestCorner)
{
  // One water node at (50, 60); heights rise 200 m a column and 20 m a row,
  // far more than the sphere's fall between neighbours, so the lowest corner
  // of each cell is its south-west one.
  auto el = [](int i, int j) { return 2000.0f + 200 * (i - 45) + 20 * (j - 55); };
  write_grid(
      33, -119, [](int i, int j) { return 400000 + ((i == 50 && j == 60) ? 15 : 2); }, el);
  auto y0 = [&](int i, int j) {
    // At the node's stored position, 1/9999 degree steps.
    float lat, lon, x, y, z;
    code_to_lat_lon(lat_lon_to_code(33 + j / 200.0f, -119 + i / 150.0f, 33, -119), &lat, &lon, 33, -119);
    xyz_with_latlonel(&x, &y, &z, lat, lon, el(i, j));
    return y;
  };
  read_quadrant(33, -119, 0, 0, 1);
  // Passes: (even, even) cell (50, 60), then (50, 59), (49, 60), (49, 59).
  struct Case {
    int i, j, from_i, from_j;
  };
  const Case cases[] = {
      {50, 60, 49, 59}, {49, 59, 49, 59}, {49, 60, 49, 59}, {50, 59, 49, 59}, {50, 61, 49, 60},
      {49, 61, 49, 60}, {51, 61, 50, 60}, {51, 60, 50, 59}, {51, 59, 50, 59}, {52, 60, 52, 60},
      {50, 62, 50, 62},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(planexyz[c.i][c.j][1], y0(c.from_i, c.from_j), 0.02) << c.i << " " << c.j;
}

TEST_F(Tiles, AirportFlattensTheCellsItsRunwayCrosses)
{
  write_grid(
      33, -119, [](int, int) { return 400001; }, [](int i, int j) { return 5.0f * i + 3.0f * j; });
  apt_wrl_max = 0;
  apt_h[0] = 300;
  apt_lo_ind[0] = apt_hi_ind[0] = 0;
  apt_lcl_max = 0;
  apt_lcl_to_wrl[0] = 0;
  rwy_wrl_max = 0;
  // East-west, 1000 m by 60 m, in the middle of cell (74, 100), which is
  // about 619 m wide and 556 m tall: the runway reaches 500 m each way, into
  // cells 73 and 75 but not 72 or 76, and 30 m north and south, so no other
  // row.
  rwy_lat[0] = 33 + 100.5f / 200;
  rwy_lon[0] = -119 + 74.5f / 150;
  rwy_hdng[0] = 90;
  rwy_len[0] = 1000;
  rwy_width[0] = 60;
  memset(is_apt, 0, sizeof is_apt);
  read_quadrant(33, -119, 0, 0, 1);
  for (int i = 60; i <= 90; i++)
    for (int j = 90; j <= 110; j++) {
      const bool cell = j == 100 && i >= 73 && i <= 75;
      EXPECT_EQ(is_apt[i][j], cell ? 1 : 0) << i << " " << j;
      const bool node = (j == 100 || j == 101) && i >= 73 && i <= 76;
      EXPECT_EQ(landuse[i][j] == 84, node) << i << " " << j;
      if (node) {
        float lat, lon, h;
        latlonel_with_xyz(&lat, &lon, &h, planexyz[i][j][0], planexyz[i][j][1], planexyz[i][j][2]);
        EXPECT_NEAR(h, 300, 0.5);
      }
    }
  apt_lcl_max = -1;
}

TEST_F(Tiles, SearchTriesEveryFolderWithEveryVersionInOrder)
{
  for (const char* f : {"B pack", "a pack", "A pack"}) fs::create_directories(dir / "Custom" / f / "Earth nav data");
  write_grid(33, -119, [](int, int) { return 400002; }, [](int, int) { return 1.0f; });
  // The tile stands only on the CD, as a version 631 file.
  const fs::path cd_file = tile_file(33, -119, dir / "cd" / "DATA");
  fs::create_directories(fs::path(cd_file).parent_path());
  std::string bytes = slurp(tile_file(33, -119, dir / "Earth"));
  fs::remove(tile_file(33, -119, dir / "Earth"));
  const int v631 = 631;
  memcpy(&bytes[1], &v631, 4);
  // A version 631 file has five line groups: the sixth's end, the file's
  // last 4 bytes here, goes, or the sections would not add up to the size.
  int32_t last = 0;
  memcpy(&last, bytes.data() + bytes.size() - 4, 4);
  ASSERT_EQ(last, 99);
  bytes.resize(bytes.size() - 4);
  spit(cd_file, bytes);
  snprintf(cd_path, KL_STR, "%s/cd/", dir.c_str());

  tile_open_probe = record_open;
  read_quadrant(33, -119, 0, 0, 1);
  const std::string name = "+30-120\\+33-119.env";
  std::vector<std::pair<std::string, int>> want;
  // Folders in byte order: capitals first.
  for (const char* f : {"A pack", "B pack", "a pack"})
    for (int v : {650, 631, 61, 6})
      want.push_back({dir.string() + "/Custom/" + f + ":Earth nav data:" + name, v});
  for (int v : {650, 631, 61, 6}) want.push_back({dir.string() + "/Earth/" + name, v});
  for (int v : {650, 631}) want.push_back({dir.string() + "/cd/DATA\\" + name, v});
  EXPECT_EQ(opens, want);
  EXPECT_EQ(landuse[10][10], 2);
  EXPECT_STREQ(mnw.custom_scene_path, "");

  // Found in a custom folder, that folder is the one in use; a later tile
  // found elsewhere clears it.
  tile_open_probe = nullptr;
  spit(tile_file(33, -119, dir / "Custom" / "B pack" / "Earth nav data"), slurp(cd_file));
  read_quadrant(33, -119, 0, 0, 1);
  EXPECT_EQ(std::string(mnw.custom_scene_path), dir.string() + "/Custom/B pack:");
  read_quadrant(34, -119, 0, 200, 1);
  EXPECT_STREQ(mnw.custom_scene_path, "");
}

TEST_F(Tiles, CustomTexturesLoadOncePerNameAcrossTiles)
{
  // Tile A: file numbers 0 "rock" (west half), 2 "sand" (east half), 1 a
  // name leading out of its folder (one column).
  for (auto& t : tile_edit.texpath) snprintf(t, TILE_NAME_LEN, "Untitled");
  snprintf(tile_edit.texpath[0], TILE_NAME_LEN, "rock");
  snprintf(tile_edit.texpath[1], TILE_NAME_LEN, "../escape");
  snprintf(tile_edit.texpath[2], TILE_NAME_LEN, "sand");
  write_grid(
      33, -119, [](int i, int) { return 401000 + (i == 3 ? 1 : i < 75 ? 0 : 2); },
      [](int, int) { return 1.0f; });
  // Tile B: 0 "sand", 1 "rock", 3 an empty record.
  for (auto& t : tile_edit.texpath) snprintf(t, TILE_NAME_LEN, "Untitled");
  snprintf(tile_edit.texpath[0], TILE_NAME_LEN, "sand");
  snprintf(tile_edit.texpath[1], TILE_NAME_LEN, "rock");
  tile_edit.texpath[3][0] = 0;
  write_grid(
      33, -118, [](int i, int) { return 401000 + (i == 140 ? 3 : i < 75 ? 0 : 1); },
      [](int, int) { return 1.0f; });

  memset(landuse, 0, sizeof landuse);
  read_quadrant(33, -119, 0, 0, 1);
  read_quadrant(33, -118, 150, 0, 1);
  ASSERT_EQ(tex_loads.size(), 2u);
  EXPECT_EQ(tex_loads[0].first, 1000);
  EXPECT_NE(tex_loads[0].second.find("rock"), std::string::npos);
  EXPECT_EQ(tex_loads[1].first, 1001);
  EXPECT_NE(tex_loads[1].second.find("sand"), std::string::npos);
  EXPECT_EQ(landuse[10][50], 1000);    // A's rock
  EXPECT_EQ(landuse[100][50], 1001);   // A's sand
  EXPECT_EQ(landuse[3][50], 1001);     // refused name: the file's number stays
  EXPECT_EQ(landuse[160][50], 1001);   // B's sand, not renumbered again as rock
  EXPECT_EQ(landuse[250][50], 1000);   // B's rock
  EXPECT_EQ(landuse[290][50], 1003);   // empty record: unchanged
}

// A tile with one block whose record is then altered in place.
static const long obj_at = 5 + 151 * 201 * 10;

TEST_F(Tiles, ObjectsOffTheTileOrOfNoKnownTypeEndTheProgram)
{
  tile_obj[0] = {2, 33.5f, -118.5f, 120, ""};
  tile_obj_max = 0;
  write_grid(33, -119, [](int, int) { return 400002; }, [](int, int) { return 1.0f; });
  const std::string file = tile_file(33, -119, dir / "Earth"), good = slurp(file);
  struct Case {
    long off;
    float value;
    int type;
    const char* text;
  };
  const Case cases[] = {
      {obj_at, 0, 9, "Bad object type!"},
      {obj_at + 4, 34.2f, 0, "Found an object outside of the ENV file!"},    // 0.2 north
      {obj_at + 8, -119.15f, 0, "Found an object outside of the ENV file!"}, // 0.15 west
  };
  for (const Case& c : cases) {
    std::string bad = good;
    if (c.type) memcpy(&bad[c.off], &c.type, 4);
    else memcpy(&bad[c.off], &c.value, 4);
    spit(file, bad);
    EXPECT_EXIT(read_quadrant(33, -119, 0, 0, 1), ::testing::ExitedWithCode(1), "") << c.text;
    EXPECT_NE(slurp(dir / "Error.out").find(c.text), std::string::npos) << c.text;
    fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
  }
  // The editor's reader drops unknown types, each of which carries no
  // fields: two 9s, then the block's three floats read as types, then 99.
  std::string bad = good;
  const int nine = 9;
  memcpy(&bad[obj_at], &nine, 4);
  bad.insert(obj_at, std::string((const char*)&nine, 4));
  spit(file, bad);
  tile_edit.map_lat_file = 33;
  tile_edit.map_lon_file = -119;
  EXPECT_EXIT(
      {
        read_terrain(1);
        exit(tile_obj_max == -1 ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(Tiles, EditorOutputAtTheDateLineReadsWithoutAlert)
{
  // The editor's tile at -180, with an obstacle type 7 and others off the
  // tile by less than 0.1 degree, and a taxi line.
  tile_obj[0] = {7, 33.5f, -179.5f, 40, ""};
  tile_obj[1] = {2, 33.5f, -180.05f, 40, ""};
  tile_obj[2] = {5, 34.08f, -179.2f, 200, ""};
  tile_obj_max = 2;
  tile_line[4][0] = {33.3f, -179.3f, 1};
  tile_line[4][1] = {33.31f, -179.25f, -999};
  tile_line_max[4] = 1;
  env.lon_wes = 179;
  tile_edit.map_lat_file = 33;
  tile_edit.map_lon_file = -180;
  for (int i = 0; i <= 150; i++)
    for (int j = 0; j <= 200; j++) {
      planelat[i][j] = 33 + j / 200.0f;
      planelon[i][j] = -180 + i / 150.0f;
      planexyz[i][j][1] = 3;
      code_to_state(&landuse[i][j], planest[i][j], &tex_polys[i][j], &i_in[i][j], &j_in[i][j],
                    &ter_body_id[i][j], 400002, 650);
    }
  fs::create_directories(fs::path(tile_file(33, 180, dir / "Earth")).parent_path());
  write_anything(200);
  ASSERT_TRUE(fs::exists(tile_file(33, 180, dir / "Earth")));
  tile_obj_max = -1;
  tile_line_max[4] = -1;
  read_quadrant(33, -180, 0, 0, 1);
  EXPECT_FLOAT_EQ(planelon[75][0], 180.5f);
  ASSERT_EQ(tile_obj_max, 2);
  EXPECT_EQ(tile_obj[0].type, 7);
  EXPECT_FLOAT_EQ(tile_obj[0].lon, 180.5f);
  EXPECT_FLOAT_EQ(tile_obj[1].lon, 179.95f);
  ASSERT_EQ(tile_line_max[4], 1);
  EXPECT_FLOAT_EQ(tile_line[4][0].lon, 180.7f);
}
