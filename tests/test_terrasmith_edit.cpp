// The scenery editor's edits of the tile, driven in this process frame by
// frame with the mouse state a person's press and drag give: the terrain
// tools (dragging nodes, copying elevations, squaring the grid, applying and
// turning textures), the texture list, picking a land use, flattening water;
// obstacles and their definitions; line features; and each edit written and
// read back as it was made.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "KL_BIG_FUN_tile.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "KL_TYPES_tile.h"
#include "Kl_MNW.h"
#include "WRL_EDIT.h"
#include "WRL_MODES.h"
#include "WRL_PROCS.h"
#include "platform.h"
#include "test_support.h"
#include "own_x_server.h"

void APPLICATION_update() { wrl_update(); }
void APPLICATION_handlekey(int kind, int code) { wrl_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { wrl_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

std::string g_root;
constexpr float LAT0 = 33, LON0 = -119;
constexpr float STEP = 1.0f / 9999;   // one position code step

fs::path data_dir() { return fs::path(g_root) / "data"; }
fs::path pack_dir() { return data_dir() / "Custom Scenery" / "Pack"; }
fs::path tile_file() { return pack_dir() / "Earth nav data" / "+30-120" / "+33-119.env"; }
fs::path pristine() { return fs::path(g_root) / "pristine.env"; }

class EditEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    char tmpl[] = "/tmp/av_terrasmith_edit_XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    g_root = made;
    make_data_folder(data_dir());
    // A custom scenery pack of its own holding the default tile.
    fs::remove(data_dir() / "Custom Scenery");
    fs::create_directories(tile_file().parent_path());
    fs::create_directories(pack_dir() / "custom objects");
    fs::create_directories(pack_dir() / "custom terrain textures");
    fs::copy_file(fs::path(AV_DATA_DIR) / "Resources" / "bitmaps" / "mars2.BMP",
                  pack_dir() / "custom terrain textures" / "stone.bmp");
    fs::copy_file(fs::path(AV_DATA_DIR) / "Resources" / "Earth nav data" / "+30-120" / "+33-119.env",
                  pristine());
    fs::copy_file(pristine(), tile_file());
    fs::create_directories(fs::path(g_root) / "prefs");
    plat_opt.data_dir = data_dir().string();
    plat_opt.prefs_dir = (fs::path(g_root) / "prefs").string();
    plat_opt.frames = 1L << 40;   // unattended: an alert never waits
    wrl_start();
  }
  void TearDown() override
  {
    MACIBM_finishup();
    fs::remove_all(g_root);
  }
};

::testing::Environment* const edit_environment =
    ::testing::AddGlobalTestEnvironment(new EditEnvironment);

std::vector<std::string> asked;
std::vector<int> answers;
int record_question(const char* name, int cancel)
{
  asked.push_back(std::string(name) + (cancel ? " with Cancel" : ""));
  if (answers.empty()) return 2;
  const int a = answers.front();
  answers.erase(answers.begin());
  return a;
}

std::string errors() { return slurp(data_dir() / "Error.out"); }

// Custom texture t of the list gets the pack's bitmap.
void load_custom(int t)
{
  const std::string path = std::string(mnw.custom_scene_path) + "custom terrain textures:stone.bmp";
  ASSERT_EQ(wrl_set_custom_tex(t, path.c_str()), 1);
  ASSERT_STREQ(wset.texpath[t], "stone");
}

// The view: (lat, lon) in the middle of the map at `zoom`.
void view(float lat, float lon, float zoom)
{
  mnw.map_zoom = zoom;
  mnw.map_scale = (mnw.map_bound_y2 - mnw.map_bound_y1) * zoom;
  const float span = 1.0f / zoom;
  mnw.map_os_z = lat - span / 2;
  const float w = (mnw.map_bound_x2 - mnw.map_bound_x1) / mnw.map_scale / std::cos(lat * con.degtorad);
  mnw.map_os_x = lon - w / 2;
}

float sx(float lat, float lon) { return ret_x(lon, lat); }
float sy(float lat) { return ret_y(lat); }

// One frame of the editor with the mouse at (x, y).
void frame(float x, float y, int down, int click)
{
  mnw.mx = x, mnw.my = y;
  mnw.now_dragging = down;
  mnw.mouse_clicked = click;
  mnw.menu_up = -1;
  OGL_plot_background();
  wrl_update();
  mnw.mouse_clicked = 0;
}
void press_at(float lat, float lon) { frame(sx(lat, lon), sy(lat), 1, 1); }
void drag_to(float lat, float lon) { frame(sx(lat, lon), sy(lat), 1, 0); }
void release_at(float lat, float lon) { frame(sx(lat, lon), sy(lat), 0, 0); }
void click_at(float lat, float lon) { press_at(lat, lon), release_at(lat, lon); }
void click_xy(float x, float y) { frame(x, y, 1, 1), frame(x, y, 0, 0); }

// The middle of cell (i, j) as drawn.
float cell_lat(int i, int j) { return (planelat[i][j] + planelat[i + 1][j + 1]) / 2; }
float cell_lon(int i, int j) { return (planelon[i][j] + planelon[i + 1][j + 1]) / 2; }

// Writes the tile in edit and reads it again.
void save_and_reread()
{
  write_anything(200);
  ASSERT_EQ(tile_edit.map_dirty, 0) << errors();
  wrl_select_tile(33, -119);
  ASSERT_NE(mnw.custom_scene_path[0], 0);
}

struct rgb { int r, g, b; };
rgb pixel(float x, float y)
{
  unsigned char p[3] = {};
  glReadPixels((int)(x + mnw.win_x), (int)(y + mnw.win_y), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}
bool same(rgb a, rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class TerrasmithEdit : public ::testing::Test {
 protected:
  void SetUp() override
  {
    asked.clear();
    answers.clear();
    wrl_ask_save = record_question;
    gdone = 0;
    mnw.now_dragging = mnw.mouse_clicked = 0;
    fs::copy_file(pristine(), tile_file(), fs::copy_options::overwrite_existing);
    wrl_handlemenu(200);
    wrl_select_tile(33, -119);
    ASSERT_NE(mnw.custom_scene_path[0], 0) << "the pack holds the tile";
    wset.map_dirty = 0;
    wset.units = 425;
    tex_app_size = 1;
  }
  void TearDown() override
  {
    wrl_ask_save = MACIBM_nuke_alert;
    gdone = 0;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Terrain
// ---------------------------------------------------------------------------

TEST_F(TerrasmithEdit, ADraggedNodeFollowsTheMouseAndBorderNodesStayOnTheBorder)
{
  const int imax = wrl_imax(), jmax = wrl_jmax();
  struct { int i, j; bool lat_moves, lon_moves; } rows[] = {
      {70, 90, true, true},        // inside
      {0, 90, true, false},        // west border: along it only
      {imax, 40, true, false},     // east border
      {70, 0, false, true},        // south border
      {30, jmax, false, true},     // north border
      {0, 0, false, false},        // the four corners never move
      {imax, 0, false, false},
      {0, jmax, false, false},
      {imax, jmax, false, false},
  };
  wset.map_mode = TOOL_DRAG_NODE;
  for (const auto& r : rows) {
    const float lat = planelat[r.i][r.j], lon = planelon[r.i][r.j];
    view(lat, lon, 20);
    // Press on the node, drag 0.002 degree north and 0.0015 west (inward
    // for every border node but the ones it must not leave).
    const float nlat = lat + (r.j == jmax ? -0.002f : 0.002f);
    const float nlon = lon + (r.i == 0 ? 0.0015f : -0.0015f);
    press_at(lat, lon);
    drag_to(nlat, nlon);
    release_at(nlat, nlon);
    EXPECT_EQ(wset.map_i_elev, r.i);
    EXPECT_EQ(wset.map_j_elev, r.j);
    if (r.lat_moves) EXPECT_NEAR(planelat[r.i][r.j], nlat, 2e-5) << r.i << " " << r.j;
    else EXPECT_EQ(planelat[r.i][r.j], lat) << r.i << " " << r.j;
    if (r.lon_moves) EXPECT_NEAR(planelon[r.i][r.j], nlon, 2e-5) << r.i << " " << r.j;
    else EXPECT_EQ(planelon[r.i][r.j], lon) << r.i << " " << r.j;
  }
  EXPECT_EQ(wset.map_dirty, 1);
  // The moved inside node is in the tile as written, to a code step.
  const float lat = planelat[70][90], lon = planelon[70][90];
  save_and_reread();
  EXPECT_NEAR(planelat[70][90], lat, STEP);
  EXPECT_NEAR(planelon[70][90], lon, STEP);
}

TEST_F(TerrasmithEdit, CopyElevationAndSquareGridTreatTheNodesDraggedOver)
{
  // Copy: the pressed node's elevation goes to every node the drag passes.
  for (int i = 48; i <= 55; i++)
    for (int j = 58; j <= 63; j++) planexyz[i][j][1] = (float)(10 * i + j);
  planexyz[50][60][1] = 321;
  wset.map_mode = TOOL_COPY_ELEV;
  view(planelat[51][60], planelon[51][60], 20);
  press_at(planelat[50][60], planelon[50][60]);
  drag_to(planelat[51][60], planelon[51][60]);
  drag_to(planelat[52][61], planelon[52][61]);
  release_at(planelat[52][61], planelon[52][61]);
  EXPECT_EQ(planexyz[51][60][1], 321);
  EXPECT_EQ(planexyz[52][61][1], 321);
  EXPECT_EQ(planexyz[53][60][1], 530 + 60) << "a node not passed over";
  EXPECT_EQ(planexyz[49][60][1], 490 + 60);

  // Square grid: nodes snap to the anchor's grid, 1/150 by 1/200 degree.
  const int imax = wrl_imax(), jmax = wrl_jmax();
  planelat[51][60] += 0.0011f, planelon[51][60] -= 0.0013f;
  planelat[52][62] -= 0.0012f, planelon[52][62] += 0.0009f;
  const float alat = planelat[50][60] + 0.0004f, alon = planelon[50][60] - 0.0003f;
  planelat[50][60] = alat, planelon[50][60] = alon;
  wset.map_mode = TOOL_SQUARE_GRID;
  press_at(alat, alon);
  drag_to(planelat[51][60], planelon[51][60]);
  drag_to(planelat[52][62], planelon[52][62]);
  release_at(planelat[52][62], planelon[52][62]);
  EXPECT_NEAR(planelat[51][60], alat, 1e-5);
  EXPECT_NEAR(planelon[51][60], alon + 1.0f / imax, 1e-5);
  EXPECT_NEAR(planelat[52][62], alat + 2.0f / jmax, 1e-5);
  EXPECT_NEAR(planelon[52][62], alon + 2.0f / imax, 1e-5);
  EXPECT_EQ(planelat[50][60], alat) << "the anchor stays";

  save_and_reread();
  EXPECT_EQ(planexyz[51][60][1], 321) << "whole metres survive the file";
  EXPECT_NEAR(planelon[52][62], alon + 2.0f / imax, STEP);
}

TEST_F(TerrasmithEdit, ApplyingALandUseOrCustomTextureSetsTheCellAndTheMapDrawing)
{
  struct { int tex, use, drawtex; } rows[] = {
      {14 - 97, 14, 0},   // inland water: textures off
      {31 - 97, 31, 1},
      {15 - 97, 15, 0},   // sea water
      {0 - 97, 0, 1},
      {5, 1005, 1},       // custom texture 5
  };
  wset.map_mode = TOOL_APPLY_TEX;
  view(cell_lat(40, 50), cell_lon(40, 50), 20);
  // A custom texture without a bitmap is refused: the map could not draw it.
  const int was = landuse[40][50];
  wset.map_tex_app = 6;
  click_at(cell_lat(40, 50), cell_lon(40, 50));
  EXPECT_EQ(landuse[40][50], was);
  EXPECT_NE(errors().find("This custom texture has no bitmap yet!"), std::string::npos);
  load_custom(5);
  for (const auto& r : rows) {
    wset.map_tex_app = r.tex;
    click_at(cell_lat(40, 50), cell_lon(40, 50));
    EXPECT_EQ(landuse[40][50], r.use) << r.tex;
    EXPECT_EQ(wset.drawtex, r.drawtex) << r.tex;
  }
  EXPECT_EQ(tex_polys[40][50], 0);
  save_and_reread();
  EXPECT_EQ(landuse[40][50], 1005);
  EXPECT_STREQ(wset.texpath[5], "stone") << "the name of a texture in use is written";
}

TEST_F(TerrasmithEdit, ACustomTextureOfSizeTenNearTheNorthEastCornerStopsAtTheEdge)
{
  const int imax = wrl_imax(), jmax = wrl_jmax();
  const int i0 = imax - 3, j0 = jmax - 2;
  std::vector<int> before;
  for (int i = i0 - 1; i <= imax; i++)
    for (int j = j0 - 1; j <= jmax; j++) before.push_back(landuse[i][j]);
  load_custom(7);
  wset.map_mode = TOOL_APPLY_TEX;
  wset.map_tex_app = 7;
  tex_app_size = 10;
  view(cell_lat(i0, j0), cell_lon(i0, j0), 20);
  click_at(cell_lat(i0, j0), cell_lon(i0, j0));
  int k = 0;
  for (int i = i0 - 1; i <= imax; i++)
    for (int j = j0 - 1; j <= jmax; j++, k++) {
      const bool in = i >= i0 && i < imax && j >= j0 && j < jmax;
      if (!in) {
        EXPECT_EQ(landuse[i][j], before[k]) << i << " " << j;
        continue;
      }
      EXPECT_EQ(landuse[i][j], 1007) << i << " " << j;
      EXPECT_EQ(tex_polys[i][j], 9);
      EXPECT_EQ(i_in[i][j], i - i0);
      EXPECT_EQ(j_in[i][j], j - j0);
      EXPECT_FLOAT_EQ(planest[i][j][0][0], (i - i0) / 10.0f);
      EXPECT_FLOAT_EQ(planest[i][j][1][1], (j - j0 + 1) / 10.0f);
    }
  float st[4][2];
  memcpy(st, planest[imax - 1][jmax - 1], sizeof st);
  save_and_reread();
  EXPECT_EQ(landuse[imax - 1][jmax - 1], 1007);
  EXPECT_EQ(i_in[imax - 1][jmax - 1], 2);
  EXPECT_EQ(j_in[imax - 1][jmax - 1], 1);
  EXPECT_EQ(tex_polys[imax - 1][jmax - 1], 9);
  for (int c = 0; c < 4; c++) {
    EXPECT_FLOAT_EQ(planest[imax - 1][jmax - 1][c][0], st[c][0]) << c;
    EXPECT_FLOAT_EQ(planest[imax - 1][jmax - 1][c][1], st[c][1]) << c;
  }
}

TEST_F(TerrasmithEdit, EachRotationIsAQuarterTurnAndFourGiveTheCornersBack)
{
  // A 2 x 2 custom spread and a built-in cell.
  load_custom(3);
  wset.map_mode = TOOL_APPLY_TEX;
  wset.map_tex_app = 3;
  tex_app_size = 2;
  view(cell_lat(60, 70), cell_lon(60, 70), 20);
  click_at(cell_lat(60, 70), cell_lon(60, 70));
  wset.map_tex_app = 2 - 97;
  tex_app_size = 1;
  click_at(cell_lat(63, 70), cell_lon(63, 70));
  float orig[2][2][4][2], built[4][2];
  for (int a = 0; a < 2; a++)
    for (int b = 0; b < 2; b++) memcpy(orig[a][b], planest[60 + a][70 + b], sizeof orig[a][b]);
  memcpy(built, planest[63][70], sizeof built);

  wset.map_mode = TOOL_ROTATE_TEX;
  tex_app_size = 1;   // the hover over the spread makes it 2
  // The south-west corner's texture coordinate after each turn: the
  // corners go round.
  const float sw_s[4] = {1, 1, 0, 0}, sw_t[4] = {0, 1, 1, 0};
  for (int turn = 0; turn < 4; turn++) {
    click_at(cell_lat(60, 70), cell_lon(60, 70));
    EXPECT_EQ(tex_app_size, 2);
    EXPECT_FLOAT_EQ(planest[60][70][0][0], sw_s[turn]) << turn;
    EXPECT_FLOAT_EQ(planest[60][70][0][1], sw_t[turn]) << turn;
    click_at(cell_lat(63, 70), cell_lon(63, 70));
    if (turn == 0) {
      // One turn is in the file as turned.
      float turned[4][2];
      memcpy(turned, planest[61][71], sizeof turned);
      save_and_reread();
      for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(planest[61][71][c][0], turned[c][0]) << c;
      view(cell_lat(60, 70), cell_lon(60, 70), 20);
    }
  }
  save_and_reread();
  for (int a = 0; a < 2; a++)
    for (int b = 0; b < 2; b++)
      for (int c = 0; c < 4; c++) {
        EXPECT_FLOAT_EQ(planest[60 + a][70 + b][c][0], orig[a][b][c][0]) << a << b << c;
        EXPECT_FLOAT_EQ(planest[60 + a][70 + b][c][1], orig[a][b][c][1]) << a << b << c;
      }
  for (int c = 0; c < 4; c++) {
    EXPECT_FLOAT_EQ(planest[63][70][c][0], built[c][0]);
    EXPECT_FLOAT_EQ(planest[63][70][c][1], built[c][1]);
  }
}

TEST_F(TerrasmithEdit, TheTextureListShowsItsFirstAndLastRows)
{
  // The radio buttons of the first and last row shown, at the top and at
  // the bottom of the list.
  const int n = TEX_LIST_ROWS;
  struct { int os, first, last; } rows[] = {
      {-97, -97, -97 + n - 1}, {499, 500 - n, 499}, {600, 500 - n, 499}, {-200, -97, -97 + n - 1}};
  for (const auto& r : rows) {
    wset.tex_list_os = r.os;
    frame(0, 0, 0, 0);
    click_xy(50, TEX_LIST_Y + 4);
    EXPECT_EQ(wset.map_tex_app, r.first) << r.os;
    click_xy(50, TEX_LIST_Y - 20 * (n - 1) + 4);
    EXPECT_EQ(wset.map_tex_app, r.last) << r.os;
  }
}

TEST_F(TerrasmithEdit, PickingTheLandUseUnderTheMouseScrollsTheListToIt)
{
  load_custom(12);
  landuse[20][30] = 1012;
  landuse[21][30] = 31;
  view(cell_lat(20, 30), cell_lon(20, 30), 20);
  frame(0, 0, 0, 0);   // the map's node positions
  struct { int i, tex; } rows[] = {{20, 12}, {21, 31 - 97}};
  for (const auto& r : rows) {
    mnw.mx = sx(cell_lat(r.i, 30), cell_lon(r.i, 30));
    mnw.my = sy(cell_lat(r.i, 30));
    wrl_handlekey(0, 'l');
    EXPECT_EQ(wset.map_tex_app, r.tex);
    EXPECT_EQ(wset.tex_list_os, r.tex);
  }
}

TEST_F(TerrasmithEdit, FlatteningWaterLowersEachWetCellInFourInterleavedPasses)
{
  const int imax = wrl_imax(), jmax = wrl_jmax();
  for (int i = 0; i <= imax; i++)
    for (int j = 0; j <= jmax; j++) landuse[i][j] = 31, planexyz[i][j][1] = 100;
  // Water at nodes (0, 0) and (0, 2): cells (0, 0), (0, 1) and (0, 2) are
  // wet.  Cell (0, 0) (pass 0) lowers the nodes it shares with cell (0, 1)
  // (pass 1), which then lowers its north nodes; cell (0, 2) was treated in
  // pass 0 before that, so its north nodes stay.
  landuse[0][0] = 15, landuse[0][2] = 14;
  planexyz[0][0][1] = 1;
  planexyz[7][9][1] = 40;   // a land cell's low node changes nothing
  EXPECT_EQ(flatten_water(), 1);
  const int low[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}};
  for (const auto& n : low) EXPECT_EQ(planexyz[n[0]][n[1]][1], 1) << n[0] << " " << n[1];
  EXPECT_EQ(planexyz[0][3][1], 100);
  EXPECT_EQ(planexyz[1][3][1], 100);
  EXPECT_EQ(planexyz[2][1][1], 100);
  EXPECT_EQ(planexyz[8][9][1], 100);
  EXPECT_EQ(wset.map_dirty, 1);
  // Run again, cell (0, 2) now has low corners and lowers the rest; then
  // nothing is left to lower.
  EXPECT_EQ(flatten_water(), 1);
  EXPECT_EQ(planexyz[0][3][1], 1);
  EXPECT_EQ(planexyz[1][3][1], 1);
  wset.map_dirty = 0;
  EXPECT_EQ(flatten_water(), 0);
  EXPECT_EQ(wset.map_dirty, 0);
  // Through the command, then Quit asks about the tile.
  planexyz[0][3][1] = 0;
  wrl_handlemenu(423);
  EXPECT_EQ(planexyz[1][2][1], 0);
  answers = {3};
  wrl_handlemenu(104);
  EXPECT_EQ(asked, std::vector<std::string>{"+33-119.env with Cancel"});
  EXPECT_EQ(gdone, 0);
  // The line-feature mode does not take the command.
  planexyz[0][2][1] = -5;
  wrl_handlemenu(202);
  wrl_handlemenu(423);
  EXPECT_EQ(planexyz[1][2][1], 0);
}

TEST_F(TerrasmithEdit, TheEditedMapShowsOnTheScreen)
{
  wset.map_mode = TOOL_APPLY_TEX;
  const float lat = cell_lat(75, 100), lon = cell_lon(75, 100);
  view(lat, lon, 20);
  wset.map_tex_app = 31 - 97;
  click_at(lat, lon);
  wset.drawtex = 0;   // flat colours: land and water apart
  frame(0, 0, 0, 0);
  const rgb land = pixel(sx(lat, lon), sy(lat));
  const float ex = sx(cell_lat(78, 100), cell_lon(78, 100)), ey = sy(cell_lat(78, 100));
  const rgb east = pixel(ex, ey);
  wset.map_tex_app = 15 - 97;
  click_at(lat, lon);
  ASSERT_EQ(wset.drawtex, 0);
  frame(0, 0, 0, 0);
  const rgb sea = pixel(sx(lat, lon), sy(lat));
  EXPECT_FALSE(same(land, sea));
  EXPECT_GT(sea.b, sea.g) << "water is drawn blue";
  // A cell three east is drawn as before.
  EXPECT_TRUE(same(pixel(ex, ey), east));

  // A new road shows as a line through the press.
  wrl_handlemenu(202);
  view(lat, lon, 20);
  frame(0, 0, 0, 0);
  const float x = sx(lat, lon), y = sy(lat) + 0.002f * mnw.map_scale;
  const rgb before = pixel(x, y);
  wset.vec_mode = VEC_NEW_CHAIN + 0;
  click_at(lat, lon);
  frame(0, 0, 0, 0);
  EXPECT_FALSE(same(before, pixel(x, y))) << "the road north of the press";
}

// ---------------------------------------------------------------------------
// Obstacles
// ---------------------------------------------------------------------------

TEST_F(TerrasmithEdit, ObstaclesAreAddedMovedAndDeletedAndWrittenAsEdited)
{
  tile_obj_max = -1;
  wrl_edit_after_read();
  wrl_handlemenu(201);
  const float lat = 33.41f, lon = -118.63f;
  view(lat, lon, 20);
  // The delete tool on an empty list does nothing.
  wset.obj_mode = OBS_DELETE;
  click_at(lat, lon);
  EXPECT_EQ(tile_obj_max, -1);
  // The first custom object has no file yet.
  wset.obj_mode = OBS_CUSTOM;
  click_at(lat, lon);
  ASSERT_EQ(tile_obj_max, 0);
  EXPECT_EQ(tile_obj[0].type, 8);
  EXPECT_STREQ(tile_obj[0].name, "un-selected");
  EXPECT_EQ(tile_obj[0].value, 0);
  EXPECT_NEAR(tile_obj[0].lat, lat, 1e-5);
  EXPECT_NEAR(tile_obj[0].lon, lon, 1e-5);
  EXPECT_EQ(wset.mas_index, 0);
  // A standard obstacle takes the last obstacle's fourth value.
  tile_obj[0].value = 250;
  wset.obj_mode = 3;
  click_at(lat + 0.003f, lon + 0.004f);
  ASSERT_EQ(tile_obj_max, 1);
  EXPECT_EQ(tile_obj[1].type, 3);
  EXPECT_EQ(tile_obj[1].value, 250);
  EXPECT_EQ(wset.mas_index, 1);
  wset.obj_mode = 5;
  click_at(lat - 0.003f, lon + 0.002f);
  // The move tool drags the obstacle nearest the press.
  wset.obj_mode = OBS_MOVE;
  press_at(lat + 0.0028f, lon + 0.0041f);
  drag_to(lat + 0.004f, lon + 0.001f);
  release_at(lat + 0.004f, lon + 0.001f);
  EXPECT_EQ(wset.mas_index, 1);
  EXPECT_NEAR(tile_obj[1].lat, lat + 0.004f, 1e-5);
  EXPECT_NEAR(tile_obj[1].lon, lon + 0.001f, 1e-5);
  // The delete tool takes the nearest one.
  wset.obj_mode = OBS_DELETE;
  click_at(lat - 0.0029f, lon + 0.0021f);
  ASSERT_EQ(tile_obj_max, 1);
  EXPECT_EQ(tile_obj[1].type, 3);
  const tile_obj_struct a = tile_obj[0], b = tile_obj[1];
  save_and_reread();
  ASSERT_EQ(tile_obj_max, 1);
  EXPECT_EQ(tile_obj[0].type, a.type);
  EXPECT_EQ(tile_obj[0].lat, a.lat);
  EXPECT_EQ(tile_obj[0].lon, a.lon);
  EXPECT_EQ(tile_obj[0].value, a.value);
  EXPECT_STREQ(tile_obj[0].name, "un-selected");
  EXPECT_EQ(tile_obj[1].type, b.type);
  EXPECT_EQ(tile_obj[1].lat, b.lat);
  EXPECT_EQ(tile_obj[1].value, b.value);
}

TEST_F(TerrasmithEdit, TheObjectFileGoesToTheSelectedObstacleAndStaysInTheFolder)
{
  tile_obj_max = -1;
  wrl_edit_after_read();
  wset.obj_mode = OBS_CUSTOM;
  wrl_obs_mouse(33.2f, -118.2f, 1);
  wrl_obs_mouse(33.3f, -118.3f, 1);
  wset.obj_mode = OBS_SELECT;
  wrl_obs_mouse(33.2f, -118.2f, 1);
  ASSERT_EQ(wset.mas_index, 0);
  const std::string folder = std::string(mnw.custom_scene_path) + "custom objects:";
  EXPECT_EQ(wrl_obs_choose_file((folder + "barns:red barn.obj").c_str()), 1);
  EXPECT_STREQ(tile_obj[0].name, "barns/red barn");
  EXPECT_STREQ(tile_obj[1].name, "un-selected") << "the last obstacle keeps its file";
  EXPECT_NEAR(tile_obj[0].lat, 33.2f, 1e-6);
  // A file outside the folder is refused with a message.
  EXPECT_EQ(wrl_obs_choose_file((std::string(mnw.custom_scene_path) + "elsewhere.obj").c_str()), 0);
  EXPECT_STREQ(tile_obj[0].name, "barns/red barn");
  EXPECT_NE(errors().find("not in this scenery's custom objects folder"), std::string::npos);
  // A name read from a tile that leads out of the folder is dropped.
  snprintf(tile_obj[1].name, TILE_NAME_LEN, "%s", "../../outside");
  wrl_edit_after_read();
  EXPECT_EQ(tile_obj_max, 0);
  EXPECT_NE(errors().find("../../outside"), std::string::npos);
  // So is a texture name; the names inside stay.
  snprintf(tile_edit.texpath[3], TILE_NAME_LEN, "%s", "/etc/passwd");
  snprintf(tile_edit.texpath[4], TILE_NAME_LEN, "%s", "rocks/grey");
  wrl_edit_after_read();
  EXPECT_STREQ(tile_edit.texpath[3], "Untitled");
  EXPECT_STREQ(wset.texpath[3], "Untitled");
  EXPECT_STREQ(tile_edit.texpath[4], "rocks/grey");
}

TEST_F(TerrasmithEdit, AddingAndDeletingObstaclesNeverRunsTheDefinitionsOut)
{
  tile_obj_max = -1;
  wrl_edit_after_read();
  const std::string folder = std::string(mnw.custom_scene_path) + "custom objects:";
  for (int k = 0; k < 2000; k++) {
    wset.obj_mode = OBS_CUSTOM;
    wrl_obs_mouse(33.5f, -118.5f, 1);
    ASSERT_EQ(tile_obj_max, 0) << k;
    ASSERT_EQ(wrl_obs_choose_file((folder + "kind" + std::to_string(k) + ".obj").c_str()), 1) << k;
    wset.obj_mode = OBS_DELETE;
    wrl_obs_mouse(33.5f, -118.5f, 1);
    ASSERT_EQ(tile_obj_max, -1) << k;
    ASSERT_EQ(wrl_obs_defs(), 0) << k;
  }
  // Kept obstacles of 750 kinds fill the table; the next kind is refused
  // and nothing is added.
  for (int k = 0; k < OBS_DEFS; k++)
    ASSERT_GE(wrl_build_obs(-118.5f, 33.5f, 0, ("kind" + std::to_string(k)).c_str(), 8, 0, 0), 0);
  EXPECT_EQ(wrl_obs_defs(), OBS_DEFS);
  EXPECT_EQ(wrl_build_obs(-118.5f, 33.5f, 0, "one more", 8, 0, 0), -1);
  EXPECT_EQ(tile_obj_max, OBS_DEFS - 1);
  EXPECT_NE(errors().find("Too many different objects"), std::string::npos);
  // Another obstacle of a kind already there needs no new definition.
  EXPECT_GE(wrl_build_obs(-118.4f, 33.4f, 90, "kind7", 8, 0, 0), 0);
  EXPECT_EQ(wrl_obs_defs(), OBS_DEFS);
}

// ---------------------------------------------------------------------------
// Line features
// ---------------------------------------------------------------------------

TEST_F(TerrasmithEdit, ANewChainIsTwoNodesAcrossThePressKeptOnTheTile)
{
  wrl_handlemenu(202);
  tile_line_max[1] = -1;
  const float lat = 33.61f, lon = -118.27f;
  view(lat, lon, 20);
  wset.vec_mode = VEC_NEW_CHAIN + 1;
  click_at(lat, lon);
  ASSERT_EQ(tile_line_max[1], 1);
  EXPECT_NEAR(tile_line[1][0].lat, lat + 0.005f, 2e-5);
  EXPECT_NEAR(tile_line[1][0].lon, lon, 2e-5);
  EXPECT_EQ(tile_line[1][0].flag, 1.0f);
  EXPECT_NEAR(tile_line[1][1].lat, lat - 0.005f, 2e-5);
  EXPECT_EQ(tile_line[1][1].flag, -999.0f);
  EXPECT_EQ(wset.map_dirty, 1);
  // At the north-east corner the nodes stay on the tile.
  EXPECT_EQ(wrl_new_chain(1, 33.998f, -118.0f + 0.5f), 2);
  EXPECT_EQ(tile_line[1][2].lat, 34.0f);
  EXPECT_EQ(tile_line[1][2].lon, -118.0f);
  EXPECT_NEAR(tile_line[1][3].lat, 33.993f, 1e-5);
  const auto g1 = std::vector<tile_line_struct>(tile_line[1], tile_line[1] + 4);
  save_and_reread();
  ASSERT_EQ(tile_line_max[1], 3);
  for (int k = 0; k < 4; k++) {
    EXPECT_NEAR(tile_line[1][k].lat, g1[k].lat, STEP) << k;
    EXPECT_NEAR(tile_line[1][k].lon, g1[k].lon, STEP) << k;
    EXPECT_EQ(tile_line[1][k].flag, g1[k].flag) << k;
  }
}

TEST_F(TerrasmithEdit, InsertingANodeGoesBetweenTheSelectionAndItsNeighbourOnTheMouseSide)
{
  wrl_handlemenu(202);
  tile_line_max[2] = -1;
  // Railroad a0 -> a1 -> a2 running east, then a second chain b0 -> b1.
  const tile_line_struct rail[5] = {{33.5f, -118.6f, 1}, {33.5f, -118.59f, 1}, {33.505f, -118.58f, -999},
                                    {33.52f, -118.61f, 1}, {33.53f, -118.62f, -999}};
  for (int k = 0; k < 5; k++) tile_line[2][k] = rail[k];
  tile_line_max[2] = 4;
  view(33.5f, -118.59f, 20);
  wset.vec_mode = VEC_INSERT;
  // Beside the first node on its far (west) side: nothing.
  click_at(33.5f, -118.6005f);
  EXPECT_EQ(wset.vec_typ_sel, 2);
  EXPECT_EQ(wset.vec_ind_sel, 0);
  EXPECT_EQ(tile_line_max[2], 4);
  // East of the middle node: between it and the next.
  click_at(33.5f, -118.5895f);
  ASSERT_EQ(tile_line_max[2], 5);
  EXPECT_NEAR(tile_line[2][2].lat, 33.5025f, 1e-5);
  EXPECT_NEAR(tile_line[2][2].lon, -118.585f, 1e-5);
  EXPECT_EQ(tile_line[2][2].flag, 1.0f);
  EXPECT_EQ(tile_line[2][3].flag, -999.0f);
  // West of the middle node: between it and the first.
  click_at(33.5f, -118.5905f);
  ASSERT_EQ(tile_line_max[2], 6);
  EXPECT_NEAR(tile_line[2][1].lon, -118.595f, 1e-5);
  EXPECT_EQ(tile_line[2][5].lat, rail[3].lat) << "the next chain moved up whole";
  EXPECT_EQ(tile_line[2][6].flag, -999.0f);

  // A full group refuses with a message and loses no node.
  tile_line_max[4] = -1;
  for (int k = 0; k < tile_line_cap[4]; k++)
    tile_line[4][k] = {33.1f + k * 1e-4f, -118.9f + (k % 2) * 0.001f, k % 2 ? -999.0f : 1.0f};
  tile_line_max[4] = tile_line_cap[4] - 1;
  const std::vector<tile_line_struct> full(tile_line[4], tile_line[4] + tile_line_cap[4]);
  wset.vec_typ_sel = 4, wset.vec_ind_sel = 0;
  EXPECT_EQ(wrl_insert_node(-118.8f), -1);
  EXPECT_EQ(wrl_new_chain(4, 33.5f, -118.5f), -1);
  EXPECT_EQ(tile_line_max[4], tile_line_cap[4] - 1);
  for (int k = 0; k < tile_line_cap[4]; k++)
    ASSERT_TRUE(tile_line[4][k].lat == full[k].lat && tile_line[4][k].lon == full[k].lon &&
                tile_line[4][k].flag == full[k].flag) << k;
  EXPECT_NE(errors().find("This group of lines is full!"), std::string::npos);
  tile_line_max[4] = -1;
}

TEST_F(TerrasmithEdit, RemovingAChainsLastNodeKeepsTheNextChainApart)
{
  wrl_handlemenu(202);
  for (int g = 0; g < TILE_LINE_GROUPS; g++) tile_line_max[g] = -1;
  const tile_line_struct a[3] = {{33.4f, -118.4f, 1}, {33.41f, -118.39f, 1}, {33.42f, -118.37f, -999}};
  const tile_line_struct b[2] = {{33.45f, -118.45f, 1}, {33.46f, -118.44f, -999}};
  const tile_line_struct c[3] = {{33.3f, -118.3f, 1}, {33.31f, -118.29f, 1}, {33.32f, -118.28f, -999}};
  struct { int group, remove; std::vector<int> left; std::vector<float> flags; } rows[] = {
      {0, 2, {0, 1, 3, 4, 5, 6, 7}, {1, -999, 1, -999, 1, 1, -999}},   // a chain's last node: its end moves back
      {1, 4, {0, 1, 2, 5, 6, 7}, {1, 1, -999, 1, 1, -999}},           // the last of a two-node chain: it goes
      {3, 3, {0, 1, 2, 5, 6, 7}, {1, 1, -999, 1, 1, -999}},           // the first of a two-node chain
      {5, 1, {0, 2, 3, 4, 5, 6, 7}, {1, -999, 1, -999, 1, 1, -999}},  // a middle node
  };
  // Each group's lines lie 0.02 degree further east, so a press finds the
  // group's own node.
  auto chains = [&](int group) {
    std::vector<tile_line_struct> all(a, a + 3);
    all.insert(all.end(), b, b + 2);
    all.insert(all.end(), c, c + 3);
    for (auto& n : all) n.lon += 0.02f * group;
    return all;
  };
  view(33.4f, -118.35f, 5);
  for (const auto& r : rows) {
    const std::vector<tile_line_struct> all = chains(r.group);
    for (size_t k = 0; k < all.size(); k++) tile_line[r.group][k] = all[k];
    tile_line_max[r.group] = (int)all.size() - 1;
    wset.vec_mode = VEC_REMOVE;
    const tile_line_struct& n = all[r.remove];
    click_at(n.lat, n.lon);
  }
  save_and_reread();
  for (const auto& r : rows) {
    const std::vector<tile_line_struct> all = chains(r.group);
    ASSERT_EQ(tile_line_max[r.group] + 1, (int)r.left.size()) << r.group;
    for (size_t k = 0; k < r.left.size(); k++) {
      EXPECT_NEAR(tile_line[r.group][k].lat, all[r.left[k]].lat, STEP) << r.group << " " << k;
      EXPECT_NEAR(tile_line[r.group][k].lon, all[r.left[k]].lon, STEP) << r.group << " " << k;
      EXPECT_EQ(tile_line[r.group][k].flag, r.flags[k]) << r.group << " " << k;
    }
  }
}

TEST_F(TerrasmithEdit, ADraggedNodeStaysOnTheTile)
{
  wrl_handlemenu(202);
  tile_line_max[5] = -1;
  ASSERT_EQ(wrl_new_chain(5, 33.99f, -118.01f), 0);
  view(33.99f, -118.01f, 20);
  wset.vec_mode = VEC_DRAG;
  press_at(33.995f, -118.01f);
  ASSERT_EQ(wset.vec_typ_sel, 5);
  EXPECT_EQ(wset.vec_ind_sel, 0);
  drag_to(34.001f, -117.999f);   // beyond the north-east corner
  release_at(34.001f, -117.999f);
  EXPECT_EQ(tile_line[5][0].lat, 34.0f);
  EXPECT_EQ(tile_line[5][0].lon, -118.0f);
  save_and_reread();
  EXPECT_NEAR(tile_line[5][0].lat, 34.0f, STEP);
  EXPECT_EQ(tile_line[5][0].flag, 1.0f);
}

TEST_F(TerrasmithEdit, CodesAReaderWouldMisreadAreWrittenOneStepAway)
{
  // A chain ending exactly at the south-west corner (code 0), and a chain
  // starting at code 99, in two groups.
  for (int g = 0; g < TILE_LINE_GROUPS; g++) tile_line_max[g] = -1;
  for (int g : {0, 3}) {
    tile_line[g][0] = {33.5f, -118.5f, 1};
    tile_line[g][1] = {LAT0, LON0, -999};
    tile_line[g][2] = {LAT0, LON0 + 99 * STEP, 1};
    tile_line[g][3] = {33.2f, -118.3f, -999};
    tile_line_max[g] = 3;
  }
  save_and_reread();
  for (int g : {0, 3}) {
    ASSERT_EQ(tile_line_max[g], 3) << g;
    const float flags[4] = {1, -999, 1, -999};
    for (int k = 0; k < 4; k++) EXPECT_EQ(tile_line[g][k].flag, flags[k]) << g << " " << k;
    EXPECT_NEAR(tile_line[g][1].lat, LAT0, 1.5f * STEP);
    EXPECT_NEAR(tile_line[g][1].lon, LON0, 1e-6);
    EXPECT_NEAR(tile_line[g][2].lat, LAT0, 1.5f * STEP);
    EXPECT_NEAR(tile_line[g][2].lon, LON0 + 99 * STEP, 1e-5);
    EXPECT_NEAR(tile_line[g][3].lat, 33.2f, STEP);
  }
  EXPECT_EQ(tile_line_max[1], -1) << "the other groups stay empty";
}
