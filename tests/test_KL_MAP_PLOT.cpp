// The terrain mesh drawn in a window and read back: each land use's colour
// inside its cells and the masked blend across a border, water frames by
// wave phase, culling into ter_inrange, and the cell drawer's diagonal.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_MAP_PLOT.h"
#include "KL_MAP_TEX.h"
#include "KL_TYPES.h"
#include "test_KL_GRAPH_util.h"

namespace fs = std::filesystem;

namespace {

enum { SEA = 15, RED = 30, BLUE = 31 };
enum { S_SEA = 0, S_RED = 2, S_BLUE = 3 };
const int red[3] = {200, 40, 40}, blue[3] = {40, 60, 210};

class Terrain : public ::testing::Test {
 protected:
  std::string keep_bmp, bmp;
  void SetUp() override
  {
    keep_bmp = bmp_path;
    bmp = test_folder() + "terrain_bitmaps/";
    fs::remove_all(bmp);
    snprintf(bmp_path, KL_STR, "%s", bmp.c_str());
    mnw.planet = 0;
    mnw.tres = 4;
    flt[0].lat = 0;
    flt[0].lon = 0;
    con.num_land_texes = 4;
    for (int k = 0; k < LAND_USES; k++) con.tex_of_use[k] = S_RED;
    con.tex_of_use[SEA] = S_SEA;
    con.tex_of_use[14] = 1;
    con.tex_of_use[BLUE] = S_BLUE;
    con.tex_is_water[0] = con.tex_is_water[1] = 1;
    con.tex_is_water[2] = con.tex_is_water[3] = 0;
    snprintf(con.tex_path[0], KL_STR, "terrain:water -90+90 -180+180:sea0_000");
    snprintf(con.tex_path[1], KL_STR, "terrain:water -90+90 -180+180:lake0_000");
    snprintf(con.tex_path[S_RED], KL_STR, "terrain:red -90+90 -180+180:red0_000");
    snprintf(con.tex_path[S_BLUE], KL_STR, "terrain:blue -90+90 -180+180:blue0_000");
    for (int k = 0; k < 4; k++) {
      ram.vram[k] = 0;
      con.tex_path_INRAM[k][0] = 0;
    }
    write_set("red -90+90 -180+180", "red0_000", red);
    write_set("blue -90+90 -180+180", "blue0_000", blue);
    // The map: node (i, j) at program units (100 + 100 i, 100 + 100 j).
    for (int i = 0; i < REGN_NODES_I; i++)
      for (int j = 0; j < REGN_NODES_J; j++) {
        landuse[i][j] = i <= 2 ? RED : BLUE;
        ter_body_id[i][j] = 0;
        planexyz[i][j][0] = 100.0f + 100.0f * i;
        planexyz[i][j][1] = 100.0f + 100.0f * j;
        planexyz[i][j][2] = 0;
      }
    mnw.map_bound_y1 = 0;
    mnw.map_bound_y2 = 1000;
    mnw.map_zoom = 1;
    mnw.prd = 0;
  }
  void TearDown() override
  {
    snprintf(bmp_path, KL_STR, "%s", keep_bmp.c_str());
    fs::remove_all(bmp);
  }
  // A flat texture and masks whose alpha ramps from west (0) to east (255)
  // in every mask, so an overlay grows eastward across its cell.
  void write_set(const std::string& folder, const std::string& base, const int c[3])
  {
    fs::create_directories(bmp + "terrain/" + folder);
    auto put = [&](const std::string& name, int w, int h, const std::function<rgb_px(int, int)>& f) {
      bmp_spec s;
      s.w = w;
      s.h = h;
      std::vector<unsigned char> v = make_bmp_bytes(s, f);
      FILE* out = fopen((bmp + "terrain/" + folder + "/" + name + ".BMP").c_str(), "wb");
      ASSERT_NE(out, nullptr);
      fwrite(v.data(), 1, v.size(), out);
      fclose(out);
    };
    put(base, 32, 16, [=](int, int) { return rgb_px{c[0], c[1], c[2]}; });
    auto ramp = [](int q) {
      return [q](int, int col) {
        const int k = (col % q) * 255 / (q - 1);
        return rgb_px{k, k, k};
      };
    };
    for (int m = 1; m <= 3; m++) put(base + "_C" + std::to_string(m), 64, 64, ramp(32));
    put(base + "_C4", 64, 32, ramp(32));
  }
  // Full ambient light, no diffuse: a lit white cell shows its texture.
  void plain_light()
  {
    const float zero[4] = {0, 0, 0, 1}, one[4] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
    glLightfv(GL_LIGHT0, GL_AMBIENT, one);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, zero);
  }
};

TEST_F(Terrain, EachLandUseInItsCellsAndABlendAcrossTheBorder)
{
  prep_border_texes();
  ASSERT_EQ(PLOT_planetex[2][1], CELL_BORDER);
  ASSERT_EQ(BORD_planetex[2][1][1], S_BLUE);
  clear_frame();
  plain_light();
  terrain_grid_2d_3d(planexyz, 0, 0, 5, 4, -999, -999, 2, -999, 1);
  // Inside the plain cells each colour; outside the window nothing.
  for (int i : {0, 1})
    for (int j : {0, 3}) EXPECT_TRUE(px_is(read_px(150 + 100 * i, 150 + 100 * j), red[0], red[1], red[2], 4)) << i;
  for (int i : {3, 4})
    for (int j : {0, 3}) EXPECT_TRUE(px_is(read_px(150 + 100 * i, 150 + 100 * j), blue[0], blue[1], blue[2], 4)) << i;
  EXPECT_TRUE(px_is(read_px(650, 250), 0, 0, 0));
  EXPECT_TRUE(px_is(read_px(250, 550), 0, 0, 0));
  // The border cell 2: red at its west side, blue at its east, between in
  // the middle, as the ramp of the east-edge mask puts them.
  const rgb_px w = read_px(304, 250), mid = read_px(350, 250), e = read_px(396, 250);
  EXPECT_TRUE(px_near(w, red[0], red[1], red[2], 20)) << w.r << " " << w.g << " " << w.b;
  EXPECT_TRUE(px_near(e, blue[0], blue[1], blue[2], 20)) << e.r << " " << e.g << " " << e.b;
  EXPECT_NEAR(mid.r, (red[0] + blue[0]) / 2, 25);
  EXPECT_NEAR(mid.b, (red[2] + blue[2]) / 2, 25);
  // Without borders the cell shows its base alone.
  clear_frame();
  terrain_grid_2d_3d(planexyz, 0, 0, 5, 4, -999, -999, 2, -999, 0);
  EXPECT_TRUE(px_is(read_px(396, 250), red[0], red[1], red[2], 4));
}

// A border cell of one layer is drawn in one pass on three units; it must
// show what its base cell with the layer blended over it on two units
// shows, under a light that is not white, and the layer must not be
// blended over it a second time.
TEST_F(Terrain, AOneLayerBorderCellShowsItsBaseWithTheLayerBlendedOver)
{
  prep_border_texes();
  ASSERT_EQ(PLOT_planetex[2][1], CELL_BORDER);
  ASSERT_EQ(BORD_planetex[2][1][1], S_BLUE);
  ASSERT_EQ(BORD_planetex[2][1][2], NO_LAYER);
  const float zero[4] = {0, 0, 0, 1}, dim[4] = {0.55f, 0.7f, 0.9f, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
  glLightfv(GL_LIGHT0, GL_AMBIENT, dim);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, zero);
  auto cell_px = [] {
    std::vector<rgb_px> v;
    for (int y = 204; y < 300; y += 6)
      for (int x = 302; x < 400; x += 3) v.push_back(read_px(x, y));
    return v;
  };
  clear_frame();
  terrain_grid_2d_3d(planexyz, 0, 0, 5, 4, -999, -999, 2, -999, 1);
  const std::vector<rgb_px> joined = cell_px();
  // The base alone, then the layer over it with the two-unit cell drawer.
  clear_frame();
  terrain_grid_2d_3d(planexyz, 0, 0, 5, 4, -999, -999, 2, -999, 0);
  OGL_setstate(FOG_OFF, 2, LIGHT_ON, ATEST_OFF, BLEND_ON, DTEST_OFF, DWRITE_OFF);
  p_glActiveTextureARB(GL_TEXTURE1_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  p_glActiveTextureARB(GL_TEXTURE0_ARB);
  OGL_setcolorRGBA(1, 1, 1, 1, 1);
  OGL_bindtex(BORD_planetex[2][1][1], 1);
  OGL_bindtex(BORD_alphatex[2][1][1], 2);
  const float m = con.tex_tiles[S_BLUE];
  const float st1[4][2] = {{0, 0}, {0, 1}, {1 / m, 1}, {1 / m, 0}}, st2[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  terrain_multi_poly_2d_3d(planexyz[2][1], planenrml[2][1], st1, st2);
  const std::vector<rgb_px> layered = cell_px();
  ASSERT_EQ(joined.size(), layered.size());
  for (size_t k = 0; k < joined.size(); k++) {
    const rgb_px& a = joined[k];
    const rgb_px& b = layered[k];
    EXPECT_TRUE(px_near(a, b.r, b.g, b.b, 2)) << k << ": " << a.r << " " << a.g << " " << a.b << " against "
                                              << b.r << " " << b.g << " " << b.b;
  }
  // Lit by the dim light, red at the west side and blue at the east.
  const rgb_px w = read_px(304, 250), e = read_px(396, 250);
  EXPECT_NEAR(w.r, red[0] * 0.55, 12);
  EXPECT_NEAR(e.b, blue[2] * 0.9, 12);
  EXPECT_NEAR(e.r, blue[0] * 0.55, 12);
}

TEST_F(Terrain, CellsNearTheCentreAreDrawnSinglyWithTheSameLook)
{
  prep_border_texes();
  clear_frame();
  plain_light();
  terrain_grid_2d_3d(planexyz, 0, 0, 5, 4, 1, 1, 2, -999, 1);
  for (int j : {0, 1, 2, 3}) {
    EXPECT_TRUE(px_is(read_px(150, 150 + 100 * j), red[0], red[1], red[2], 4)) << j;
    EXPECT_TRUE(px_is(read_px(550, 150 + 100 * j), blue[0], blue[1], blue[2], 4)) << j;
  }
  // An empty window draws nothing.
  clear_frame();
  terrain_grid_2d_3d(planexyz, 2, 0, 2, 4, -999, -999, 2, -999, 1);
  EXPECT_TRUE(px_is(read_px(350, 250), 0, 0, 0));
}

TEST_F(Terrain, WaterFramesRunOnceEveryTwoSecondsPerWaterUse)
{
  for (int i = 0; i < REGN_NODES_I; i++)
    for (int j = 0; j < REGN_NODES_J; j++) landuse[i][j] = SEA;
  con.tex_is_water[1] = 0;   // one water use: slot 1 holds nothing and is skipped
  prep_border_texes();
  ASSERT_NE(ram.vram[169], 0);
  ASSERT_NE(ram.vram[184], 0);
  mnw.prd = 0.1f;
  ter_water_phase = 0;
  std::vector<int> frames;
  for (int f = 0; f < 20; f++) {
    clear_frame();
    terrain_grid_2d_3d(planexyz, 0, 0, 5, 4, -999, -999, 2, -999, 0);
    int bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    frames.push_back(bound);
    EXPECT_EQ(bound, 169 + intround(15 * ter_water_phase));
  }
  EXPECT_EQ(frames.front(), 169 + intround(15 * 0.05f));
  EXPECT_EQ(frames[9], 169 + 8);    // half way at 1 s
  EXPECT_EQ(frames[18], 169 + 14);
  EXPECT_TRUE(frames[19] == 169 || frames[19] == 184) << frames[19];   // round again at 2 s
  for (int f : frames) {
    EXPECT_GE(f, 169);
    EXPECT_LE(f, 184);
  }
  // The water is drawn in the map's water colour.
  const rgb_px p = read_px(350, 250);
  EXPECT_GT(p.b + p.g + p.r, 0);
  // With a second water use the phase moves twice a call.
  con.tex_is_water[1] = 1;
  const float before = ter_water_phase;
  terrain_grid_2d_3d(planexyz, 0, 0, 5, 4, -999, -999, 2, -999, 0);
  EXPECT_NEAR(fmodf(ter_water_phase - before + 1, 1), 0.1f, 1e-4);
}

TEST_F(Terrain, CullingMarksTheCellsInTheConeAndNoCullingLeavesThem)
{
  // A flat 3-D grid of 100 m cells, the eye 500 m up in its middle looking
  // north: cells ahead are in range, cells behind and far aside are not.
  for (int i = 0; i < REGN_NODES_I; i++)
    for (int j = 0; j < REGN_NODES_J; j++) {
      planexyz[i][j][0] = 100.0f * i;
      planexyz[i][j][1] = 0;
      planexyz[i][j][2] = -100.0f * j;
    }
  mnw.lox = 0, mnw.hix = 45000, mnw.loz = -40000, mnw.hiz = 0;
  con.view_xyz[0] = 22500, con.view_xyz[1] = 500, con.view_xyz[2] = -20000;
  con.view_psi = con.view_the = con.view_phi = 0;
  con.cock_psi = con.cock_the = 0;
  con.sin_view_psi = con.sin_view_the = con.sin_view_phi = 0;
  con.cos_view_psi = con.cos_view_the = con.cos_view_phi = 1;
  get_viewing_cone(60, 0, 0, 5000, 0, 500, 1);
  prep_border_texes();
  memset(ter_inrange, 7, sizeof ter_inrange);
  clear_frame();
  terrain_grid_2d_3d(planexyz, 150, 150, 300, 300, -999, -999, 3, 0, 0);
  EXPECT_EQ(ter_inrange[225][230], 1);   // 3 km ahead
  EXPECT_EQ(ter_inrange[225][170], 0);   // 3 km behind
  EXPECT_EQ(ter_inrange[160][205], 0);   // far to the west, abeam
  EXPECT_EQ(ter_inrange[100][230], 7);   // outside the window: untouched

  memset(ter_inrange, 7, sizeof ter_inrange);
  prep_border_texes();
  clear_frame();
  terrain_grid_2d_3d(planexyz, 0, 0, 5, 4, -999, -999, 2, -999, 0);
  EXPECT_EQ(ter_inrange[2][2], 7);   // left as it was
}

}  // namespace

// The water drift and heading of one call: the simulator's from the
// weather record's waves, the scenery editor's 10 m/s on both axes under a
// fixed 135 degrees whatever the weather says.
TEST_F(Terrain, TheEditorsWaterDriftsAtAFixedHeadingAndTheSimulatorsWithTheWaves)
{
  for (int i = 0; i < REGN_NODES_I; i++)
    for (int j = 0; j < REGN_NODES_J; j++) landuse[i][j] = SEA;
  prep_border_texes();
  const int keep_program = MACIBM_program;
  atm.wave_dir = 90;
  atm.wave_speed = 4;
  mnw.prd = 0.25f;
  // The scale of the map call: 200 intervals over the 1000-unit map.
  const double ppm = 200.0 / 1000.0;
  struct turn {
    int program;
    double dx, dz, heading;
  };
  // Waves from 90 degrees at 4 m/s for 0.25 s: x drifts by -4 sin 90 / 4.
  for (const turn& c : {turn{PROG_AEROVANT, -1.0, 0.0, 90}, turn{PROG_TERRASMITH, 2.5, 2.5, 135}}) {
    MACIBM_program = c.program;
    wave_dx = wave_dz = 999.5f;
    terrain_grid_2d_3d(planexyz, 0, 0, 5, 4, -999, -999, 2, -999, 0);
    // Past 1000 the drift wraps by 2000.
    const double dx = 999.5 + c.dx > 1000 ? 999.5 + c.dx - 2000 : 999.5 + c.dx;
    const double dz = 999.5 + c.dz > 1000 ? 999.5 + c.dz - 2000 : 999.5 + c.dz;
    EXPECT_NEAR(wave_dx, dx, 1e-3) << c.program;
    EXPECT_NEAR(wave_dz, dz, 1e-3) << c.program;
    // The texture coordinate of map point (300, 200) turned by the heading.
    const double h = c.heading * 3.14159265358979 / 180;
    const double a = 5.0 * 300 - dx, b = -5.0 * 200 - dz;
    float st[2];
    ret_water_st(300, 200, st);
    EXPECT_NEAR(st[0], a * ppm * cos(h) - b * ppm * sin(h), 0.05) << c.program;
    EXPECT_NEAR(st[1], b * ppm * cos(h) + a * ppm * sin(h), 0.05) << c.program;
  }
  MACIBM_program = keep_program;
  mnw.prd = 0;
}
