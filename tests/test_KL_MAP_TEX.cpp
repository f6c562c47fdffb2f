// Land-use preparation after a region load: node normals, the set chosen by
// position, the border layers of a cell (diagonals, land bridges, water
// overlays), the fourteen masks cut from their images, the refusal of a
// misshapen regional mask, and no second upload of a set already in place;
// the scenery editor's preparation of its one tile.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "KL_MAP_TEX.h"
#include "KL_TYPES.h"
#include "KL_TYPES_tile.h"
#include "Kl_MNW.h"
#include "test_KL_GRAPH_util.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> spec_reads;
void record_spec(char* path, int slot) { spec_reads.push_back(std::string(path) + "#" + std::to_string(slot)); }

// Land-use codes of the fixture and their slots: two water uses first.
enum { SEA = 15, LAKE = 14, SAND = 21, GRASS = 20 };
enum { S_SEA = 0, S_LAKE = 1, S_SAND = 2, S_GRASS = 3 };

class LandUse : public ::testing::Test {
 protected:
  std::string keep_bmp, bmp;

  void SetUp() override
  {
    keep_bmp = bmp_path;
    bmp = test_folder() + "landuse_bitmaps/";
    fs::remove_all(bmp);
    fs::create_directories(bmp + "terrain");
    snprintf(bmp_path, KL_STR, "%s", bmp.c_str());
    mnw.planet = 0;
    mnw.tres = 4;
    flt[0].lat = 45;
    flt[0].lon = -100;
    con.num_land_texes = 4;
    for (int k = 0; k < LAND_USES; k++) con.tex_of_use[k] = S_GRASS;
    con.tex_of_use[SEA] = S_SEA;
    con.tex_of_use[LAKE] = S_LAKE;
    con.tex_of_use[SAND] = S_SAND;
    con.tex_is_water[S_SEA] = con.tex_is_water[S_LAKE] = 1;
    con.tex_is_water[S_SAND] = con.tex_is_water[S_GRASS] = 0;
    snprintf(con.tex_path[S_SEA], KL_STR, "terrain:water -90+90 -180+180:water0_000");
    snprintf(con.tex_path[S_LAKE], KL_STR, "terrain:water -90+90 -180+180:lake0_000");
    snprintf(con.tex_path[S_SAND], KL_STR, "terrain:sand -90+90 -180+180:sand0_000");
    snprintf(con.tex_path[S_GRASS], KL_STR, "terrain:grass -90+90 -180+180:grass0_000");
    for (int k = 0; k < 4; k++) {
      con.tex_path_INRAM[k][0] = 0;
      ram.vram[k] = 0;
    }
    write_set("sand -90+90 -180+180", "sand0_000", 200);
    write_set("grass -90+90 -180+180", "grass0_000", 100);
    for (int i = 0; i < REGN_NODES_I; i++)
      for (int j = 0; j < REGN_NODES_J; j++) {
        landuse[i][j] = GRASS;
        ter_body_id[i][j] = 0;
        planexyz[i][j][0] = 100.0f * i;
        planexyz[i][j][1] = 10.0f * i;   // rising eastward
        planexyz[i][j][2] = -100.0f * j;
      }
    spec_reads.clear();
    KL_host.grab_tex_specs = record_spec;
  }
  void TearDown() override
  {
    KL_host.grab_tex_specs = nullptr;
    snprintf(bmp_path, KL_STR, "%s", keep_bmp.c_str());
    fs::remove_all(bmp);
  }
  // A set folder: a 16 x 8 texture of one colour, and masks whose quadrants
  // carry their own brightness (rows from the bottom, t = 0 first).
  void write_set(const std::string& folder, const std::string& base, int tone, int c1_w = 16,
                 int c1_h = 16)
  {
    fs::create_directories(bmp + "terrain/" + folder);
    auto put = [&](const std::string& name, int w, int h, const std::function<rgb_px(int, int)>& f) {
      const std::string path = bmp + "terrain/" + folder + "/" + name + ".BMP";
      bmp_spec s;
      s.w = w;
      s.h = h;
      std::vector<unsigned char> v = make_bmp_bytes(s, f);
      FILE* out = fopen(path.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      fwrite(v.data(), 1, v.size(), out);
      fclose(out);
    };
    put(base, 16, 8, [&](int, int) { return rgb_px{tone, tone / 2, 30}; });
    for (int m = 1; m <= 3; m++) {
      const int w = m == 1 ? c1_w : 16, h = m == 1 ? c1_h : 16;
      put(base + "_C" + std::to_string(m), w, h, [=](int r, int c) {
        const int q = (c >= w / 2 ? 2 : 0) + (r >= h / 2 ? 1 : 0);
        const int k = tone / 10 + 40 * m + 8 * q;
        return rgb_px{k, k, k};
      });
    }
    put(base + "_C4", 16, 8, [=](int, int c) {
      const int k = tone / 10 + 200 + (c >= 8 ? 20 : 0);
      return rgb_px{k, k, k};
    });
  }
  // The alpha of texel (0, 0) of a mask slot.
  int mask_alpha(int slot)
  {
    int w = 0, h = 0;
    std::vector<unsigned char> px = tex_pixels(slot, 0, &w, &h);
    return px.size() >= 4 ? px[3] : -1;
  }
  void set_cell(int i, int j, int a, int b, int c, int d, int body)
  {
    landuse[i][j] = a;
    landuse[i][j + 1] = b;
    landuse[i + 1][j + 1] = c;
    landuse[i + 1][j] = d;
    ter_body_id[i][j] = body;
  }
};

TEST_F(LandUse, SetChoiceByPositionSmallestRangeAndFirstOnATie)
{
  fs::create_directories(bmp + "terrain/grass +30+60 -130-060");
  fs::create_directories(bmp + "terrain/grasslands +40+50 -110-090");   // another land use's prefix
  char p[5][KL_STR];
  struct { float lat, lon; const char* want; } cases[] = {
      {45, -100, "terrain:grass +30+60 -130-060:grass0_000"},
      {20, -100, "terrain:grass -90+90 -180+180:grass0_000"},
      {45, -50, "terrain:grass -90+90 -180+180:grass0_000"},
      {60, -60, "terrain:grass +30+60 -130-060:grass0_000"},   // limits included
  };
  for (const auto& c : cases) {
    for (auto& s : p) s[0] = 0;
    get_tex_paths(S_GRASS, p[0], p[1], p[2], p[3], p[4], c.lat, c.lon);
    EXPECT_STREQ(p[0], c.want) << c.lat << " " << c.lon;
    EXPECT_EQ(std::string(p[3]), std::string(c.want) + "_C3");
  }
  // Equal areas: the first by name wins.
  fs::create_directories(bmp + "terrain/grass +30+60 -120-050");
  get_tex_paths(S_GRASS, p[0], p[1], p[2], p[3], p[4], 45, -100);
  EXPECT_STREQ(p[0], "terrain:grass +30+60 -120-050:grass0_000");
  // No covering set: nothing written.
  fs::remove_all(bmp + "terrain/grass -90+90 -180+180");
  p[0][0] = 0;
  get_tex_paths(S_GRASS, p[0], p[1], p[2], p[3], p[4], -45, 100);
  EXPECT_STREQ(p[0], "");
}

TEST_F(LandUse, NormalsFaceUpAndLeanAwayFromTheRise)
{
  prep_border_texes();
  const float n0 = -40.0f / std::sqrt(40.0f * 40 + 100.0f * 100);
  EXPECT_NEAR(planenrml[10][10][0], n0, 1e-4);
  EXPECT_NEAR(planenrml[10][10][1], std::sqrt(1 - n0 * n0), 1e-4);
  EXPECT_NEAR(planenrml[10][10][2], 0, 1e-5);
  for (auto [i, j] : {std::pair{450, 10}, std::pair{10, 400}, std::pair{450, 400}}) {
    EXPECT_FLOAT_EQ(planenrml[i][j][0], 0) << i << " " << j;
    EXPECT_FLOAT_EQ(planenrml[i][j][1], 1);
    EXPECT_FLOAT_EQ(planenrml[i][j][2], 0);
  }
}

// The editor's tile at 45 N, 100 W: nodes 1/150 degree apart east and 1/200
// north, rising 10 m a node eastward; their local positions are left at
// nonsense, as the editor leaves them.
TEST_F(LandUse, TheEditorPreparesItsTileFromLatitudeLongitudeAndHeight)
{
  const int keep_program = MACIBM_program, keep_lat = tile_edit.map_lat_file;
  MACIBM_program = PROG_TERRASMITH;
  tile_edit.map_lat_file = 45;
  for (int i = 0; i < REGN_NODES_I; i++)
    for (int j = 0; j < REGN_NODES_J; j++) {
      planelat[i][j] = 45 + j / 200.0f;
      planelon[i][j] = -100 + i / 150.0f;
      planexyz[i][j][0] = 7.0f * j;
      planexyz[i][j][2] = 3.0f * i;
    }
  set_cell(20, 20, SAND, GRASS, GRASS, GRASS, 0);
  set_cell(200, 20, SAND, GRASS, GRASS, GRASS, 0);   // beyond the tile
  PLOT_planetex[200][20] = PLOT_planetex[160][30] = -5;
  prep_border_texes();
  MACIBM_program = keep_program;
  tile_edit.map_lat_file = keep_lat;

  // East 1/150 degree at 45 N against 40 m of (exaggerated) rise.
  const float east = 60 * 1852.0f / 150 * cosf(45 * 3.14159265f / 180);
  const float nx = -40 / std::sqrt(40 * 40 + east * east);
  EXPECT_NEAR(planenrml[10][10][0], nx, 2e-4);
  EXPECT_NEAR(planenrml[10][10][1], std::sqrt(1 - nx * nx), 1e-4);
  EXPECT_NEAR(planenrml[10][10][2], 0, 1e-5);
  for (auto [i, j] : {std::pair{150, 10}, std::pair{10, 200}}) {
    EXPECT_FLOAT_EQ(planenrml[i][j][1], 1) << i << " " << j;   // the tile's last column and row
  }
  EXPECT_EQ(PLOT_planetex[20][20], CELL_BORDER);
  EXPECT_EQ(PLOT_planetex[200][20], -5) << "nothing beyond the tile";
  EXPECT_EQ(PLOT_planetex[160][30], -5);
  EXPECT_TRUE(spec_reads.empty()) << "the editor reads no spec files";
  EXPECT_GT(ram.vram[S_SAND], 0);
}

TEST_F(LandUse, BorderLayersOfDiagonalsBridgesAndWater)
{
  set_cell(20, 20, SEA, SAND, SEA, SAND, 0);
  set_cell(40, 20, SEA, SAND, SEA, SAND, 2);
  set_cell(60, 20, SEA, SAND, SEA, SAND, 3);
  set_cell(80, 20, LAKE, LAKE, SEA, SEA, 0);
  set_cell(100, 20, SAND, GRASS, GRASS, GRASS, 0);
  set_cell(120, 20, 1005, GRASS, SAND, GRASS, 0);   // a custom texture touches it
  prep_border_texes();

  struct { int i; int plot; int tex[4]; int alpha[4]; } cases[] = {
      {20, CELL_BORDER, {0, 2, 2, 9999}, {0, 4000 + 28 + 7, 4000 + 28 + 5, 9999}},
      {40, CELL_BORDER, {0, 2, 9999, 9999}, {0, 4000 + 28 + 12, 9999, 9999}},
      {60, CELL_BORDER, {0, 2, 2, 9999}, {0, 4000 + 28 + 12, 4000 + 28 + 5, 9999}},
      {100, CELL_BORDER, {2, 3, 9999, 9999}, {2, 4000 + 42 + 10, 9999, 9999}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PLOT_planetex[c.i][20], c.plot) << c.i;
    for (int n = 0; n < 4; n++) {
      EXPECT_EQ(BORD_planetex[c.i][20][n], c.tex[n]) << c.i << " layer " << n;
      EXPECT_EQ(BORD_alphatex[c.i][20][n], c.alpha[n]) << c.i << " layer " << n;
    }
    EXPECT_FLOAT_EQ(planest[c.i][20][2][0], 1);
    EXPECT_FLOAT_EQ(planest[c.i][20][1][1], 1);
  }
  EXPECT_EQ(PLOT_planetex[80][20], S_SEA);     // two water uses: plain, the lower slot
  EXPECT_EQ(PLOT_planetex[120][20], 1005);     // custom: the south-west node's value
  EXPECT_EQ(PLOT_planetex[300][300], S_GRASS);
}

TEST_F(LandUse, MasksAreCutFromTheirQuadrantsAndASetIsUploadedOnce)
{
  set_cell(20, 20, SAND, GRASS, GRASS, GRASS, 0);
  const int before = land_tex_uploads;
  prep_border_texes();
  EXPECT_EQ(land_tex_uploads - before, 2);
  EXPECT_FLOAT_EQ(con.tex_tiles[S_GRASS], 2.0f);
  ASSERT_EQ(spec_reads.size(), 2u);
  EXPECT_EQ(spec_reads[0], bmp + "terrain:sand -90+90 -180+180:sand0_000.txt#2");

  // Quadrant q of an image: bit 1 the east half, bit 0 the north half.
  // Slots in pattern order: (west, south), (west, north), (east, north),
  // (east, south); "_C3" holds patterns 1..4, "_C2" 5..8, "_C1" 9..12.
  const int base = 4000 + 14 * S_GRASS;
  const int quad[4] = {0, 1, 3, 2};
  for (int m = 3, n = 0; m >= 1; m--, n++)
    for (int s = 0; s < 4; s++)
      EXPECT_NEAR(mask_alpha(base + 4 * n + s), 10 + 40 * m + 8 * quad[s], 1) << "C" << m << " " << s;
  EXPECT_NEAR(mask_alpha(base + 12), 210, 1);
  EXPECT_NEAR(mask_alpha(base + 13), 230, 1);

  // The same set at the same resolution is not uploaded again, nor its spec.
  prep_border_texes();
  EXPECT_EQ(land_tex_uploads - before, 2);
  EXPECT_EQ(spec_reads.size(), 2u);
  // A new resolution reloads every used land texture.
  mnw.tres = 3;
  prep_border_texes();
  EXPECT_EQ(land_tex_uploads - before, 4);
}

TEST_F(LandUse, AMisshapenRegionalMaskIsRefusedAndTheWorldwideOneCut)
{
  write_set("grass +30+60 -130-060", "grass0_000", 150, 3, 2);
  set_cell(20, 20, SAND, GRASS, GRASS, GRASS, 0);
  const size_t said = error_out().size();
  prep_border_texes();
  EXPECT_STREQ(con.tex_path_INRAM[S_GRASS], "terrain:grass +30+60 -130-060:grass0_000");
  const std::string alert = error_out().substr(said);
  EXPECT_NE(alert.find("A quadrant mask image must be square."), std::string::npos) << alert;
  EXPECT_NE(alert.find("terrain:grass +30+60 -130-060:grass0_000_C1"), std::string::npos);
  const int base = 4000 + 14 * S_GRASS;
  EXPECT_NEAR(mask_alpha(base + 8), 10 + 40, 1);       // the worldwide "_C1"
  EXPECT_NEAR(mask_alpha(base + 4), 15 + 80, 1);       // the regional "_C2"
}

}  // namespace
