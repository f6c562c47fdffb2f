// The scenery editor in this process: start-up on the default tile in the
// terrain mode with the map drawn, the map projection and its inverse, zoom
// and pan with their limits, the tile of a position, the corner fields and
// Quit with their save questions, the modes' map rectangles and the
// custom-folder notice, the keys, and the land use prepared on every frame.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "KL_BIG_FUN_tile.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MAP_TEX.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "KL_TYPES_tile.h"
#include "Kl_MNW.h"
#include "WRL_PROCS.h"
#include "platform.h"
#include "test_support.h"
#include "own_x_server.h"

void APPLICATION_update() { wrl_update(); }
void APPLICATION_handlekey(int kind, int code) { wrl_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { wrl_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

std::string g_root;   // the program folder ("data") and the settings folder ("prefs")

fs::path data_dir() { return fs::path(g_root) / "data"; }
fs::path prefs_file() { return fs::path(g_root) / "prefs" / "Avsuite 6 Terrasmith.prf"; }

class EditorEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    char tmpl[] = "/tmp/av_terrasmith_XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    g_root = made;
    make_data_folder(data_dir());
    // A custom scenery folder of its own, empty to begin with.
    fs::remove(data_dir() / "Custom Scenery");
    fs::create_directories(data_dir() / "Custom Scenery");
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

::testing::Environment* const editor_environment =
    ::testing::AddGlobalTestEnvironment(new EditorEnvironment);

// The save questions asked, and the answers to give in turn (then 2).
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

// Tiles the reader tried to open.
int tile_probes;
void count_probe(const char*, int) { tile_probes++; }

struct rgb { int r, g, b; };
rgb pixel(int x, int y)
{
  unsigned char p[3] = {};
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}
bool same(rgb a, rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class Terrasmith : public ::testing::Test {
 protected:
  void SetUp() override
  {
    asked.clear();
    answers.clear();
    wrl_ask_save = record_question;
    tile_probes = 0;
    tile_open_probe = count_probe;
    gdone = 0;
    mnw.now_dragging = 0;
    wset.map_dirty = wset.apt_dirty = wset.nav_dirty = 0;
    fs::remove(prefs_file());
    wrl_handlemenu(200);
    wrl_select_tile(33, -119);
    tile_probes = 0;
  }
  void TearDown() override
  {
    wrl_ask_save = MACIBM_nuke_alert;
    tile_open_probe = nullptr;
    gdone = 0;
  }
};

}  // namespace

TEST_F(Terrasmith, StartsOnTheDefaultTileInTheTerrainModeWithTheMapDrawn)
{
  // The start without a preference file (the environment's): terrain mode,
  // the default tile, zoom 1 at its corner.
  EXPECT_EQ(wset.edit_mode, 200);
  EXPECT_EQ(mnw.top_win, 0);
  EXPECT_EQ(tile_edit.map_lat_file, 33);
  EXPECT_EQ(tile_edit.map_lon_file, -119);
  EXPECT_EQ(mnw.map_zoom, 1.0f);
  EXPECT_EQ(mnw.map_os_z, 33.0f);
  EXPECT_EQ(mnw.map_os_x, -119.0f);
  EXPECT_EQ(mnw.map_bound_x1, 285);
  EXPECT_EQ(mnw.map_bound_y1, 52);
  EXPECT_EQ(wset.units, 425);
  EXPECT_GT(apt_wrl_max, 0) << "the default airports";
  EXPECT_GT(nav_wrl_max, 0) << "the default navaids";

  // The map: inside its rectangle most of the points differ from the
  // background drawn alone.
  OGL_plot_background();
  std::vector<rgb> back;
  for (int x = 300; x < 980; x += 40)
    for (int y = 60; y < 690; y += 40) back.push_back(pixel(x, y));
  OGL_plot_background();
  wrl_update();
  int differ = 0, n = 0;
  for (int x = 300; x < 980; x += 40)
    for (int y = 60; y < 690; y += 40) differ += same(back[n++], pixel(x, y)) ? 0 : 1;
  EXPECT_GT(differ, n * 3 / 4) << differ << " of " << n;
  // Outside the map, left of its frame, the panel (the editor's window
  // frame over the background) is the same from one frame to the next: the
  // map does not spill over it.
  OGL_plot_background();
  wrl_update();
  const rgb before = pixel(275, 400);
  OGL_plot_background();
  wrl_update();
  EXPECT_TRUE(same(before, pixel(275, 400)));
}

// A land use painted on a node shows its borders on the next frame: the main
// screen prepares the tile's land use before every map it draws, and only
// the tile's cells.
TEST_F(Terrasmith, EachFrameOfTheMapPreparesTheTilesLandUse)
{
  const int imax = file_imax[0], jmax = file_jmax[0];
  // A plain cell, and a land use of the tile on another texture.
  int ci = -1, cj = -1, other = -1;
  for (int i = 10; i < imax - 10 && ci < 0; i++)
    for (int j = 10; j < jmax - 10 && ci < 0; j++) {
      const int t = landuse_to_tex(landuse[i][j]);
      if (landuse_to_tex(landuse[i][j + 1]) != t || landuse_to_tex(landuse[i + 1][j]) != t ||
          landuse_to_tex(landuse[i + 1][j + 1]) != t || landuse[i][j] >= 97 || con.tex_is_water[t])
        continue;
      for (int a = 0; a <= imax && other < 0; a++)
        for (int b = 0; b <= jmax && other < 0; b++) {
          const int u = landuse[a][b], k = landuse_to_tex(u);
          if (u < 97 && k != t && !con.tex_is_water[k]) other = u;
        }
      if (other >= 0) ci = i, cj = j;
    }
  ASSERT_GE(ci, 0) << "the default tile has two land textures";
  wrl_update();
  ASSERT_NE(PLOT_planetex[ci][cj], CELL_BORDER);
  PLOT_planetex[imax + 20][40] = -5;

  const int keep = landuse[ci + 1][cj + 1];
  landuse[ci + 1][cj + 1] = other;
  wrl_update();
  EXPECT_EQ(PLOT_planetex[ci][cj], CELL_BORDER);
  const int painted = landuse_to_tex(other);
  EXPECT_TRUE(BORD_planetex[ci][cj][0] == painted || BORD_planetex[ci][cj][1] == painted)
      << "the painted land use is a layer of the cell";
  EXPECT_EQ(PLOT_planetex[imax + 20][40], -5) << "beyond the tile";
  landuse[ci + 1][cj + 1] = keep;
  wrl_update();
  EXPECT_NE(PLOT_planetex[ci][cj], CELL_BORDER);
}

TEST_F(Terrasmith, TheProjectionPutsNorthUpAndEastRightAndTurnsBack)
{
  mnw.map_zoom = 3;
  mnw.map_os_x = -118.7f;
  mnw.map_os_z = 33.2f;
  mnw.map_scale = (mnw.map_bound_y2 - mnw.map_bound_y1) * mnw.map_zoom;
  const float lats[] = {33.2f, 33.25f, 33.5f, 33.9999f, 32.3f, 34.1f, 33.123457f, 33.876543f};
  for (float lat : lats) {
    EXPECT_NEAR(ret_lat(ret_y(lat)), lat, 1e-6) << lat;
    const float lon = -118.55f;
    EXPECT_NEAR(ret_lon(ret_x(lon, lat), ret_y(lat)), lon, 2e-5) << lat;
  }
  // North is up, east is right; a degree of longitude is cos(latitude)
  // of a degree of latitude.
  EXPECT_FLOAT_EQ(ret_y(33.2f), 52);
  EXPECT_NEAR(ret_y(33.3f) - ret_y(33.2f), 0.1f * mnw.map_scale, 0.01f);
  EXPECT_FLOAT_EQ(ret_x(-118.7f, 33.5f), 285);
  EXPECT_NEAR(ret_x(-118.6f, 60.0f) - 285, 0.05f * mnw.map_scale, 1e-2);
}

TEST_F(Terrasmith, ZoomAndPanStayAtTheTile)
{
  // Zoom in moves the corner in by d1 / zoom; out again returns.
  wrl_handlemenu(410);
  EXPECT_FLOAT_EQ(mnw.map_zoom, 1.1f);
  EXPECT_NEAR(mnw.map_os_x, -119 + 0.05f / 1.1f, 1e-5);
  EXPECT_NEAR(mnw.map_os_z, 33 + 0.05f / 1.1f, 1e-5);
  // Below zoom 1 the view snaps back to zoom 1 at the corner.
  mnw.map_os_x = -118.4f;
  mnw.map_os_z = 33.6f;
  mnw.map_zoom = 1.05f;
  wrl_handlemenu(411);
  EXPECT_EQ(mnw.map_zoom, 1.0f);
  EXPECT_EQ(mnw.map_os_x, -119.0f);
  EXPECT_EQ(mnw.map_os_z, 33.0f);
  // Panning stops 0.9999 degree beyond the corner each way.
  struct { int code; float lon, lat; } rows[] = {
      {403, -119 + 0.9999f, 33}, {402, -119 - 0.9999f, 33},
      {400, -119, 33 + 0.9999f}, {401, -119, 33 - 0.9999f},
      {408, -119 + 0.9999f, 33}, {406, -119, 33 - 0.9999f},
  };
  for (const auto& r : rows) {
    mnw.map_os_x = -119, mnw.map_os_z = 33, mnw.map_zoom = 1;
    for (int k = 0; k < 60; k++) wrl_handlemenu(r.code);
    EXPECT_NEAR(mnw.map_os_x, r.lon, 1e-4) << r.code;
    EXPECT_NEAR(mnw.map_os_z, r.lat, 1e-4) << r.code;
  }
}

TEST_F(Terrasmith, KeysRunTheirCommandsAndTheModesKeepTheirOwn)
{
  mnw.map_os_x = -119, mnw.map_os_z = 33, mnw.map_zoom = 1;
  wrl_handlekey(1, 0x7C00);   // right arrow: east by d1
  EXPECT_NEAR(mnw.map_os_x, -118.95f, 1e-5);
  wrl_handlekey(1, 0x7E00);   // up arrow: north
  EXPECT_NEAR(mnw.map_os_z, 33.05f, 1e-5);
  wrl_handlekey(0, '=');
  EXPECT_FLOAT_EQ(mnw.map_zoom, 1.1f);
  const int tex = wset.drawtex, poly = wset.polynum, tool = wset.map_mode;
  wrl_handlekey(0, 't');
  EXPECT_EQ(wset.drawtex, !tex);
  wrl_handlekey(0, 'P');
  EXPECT_EQ(wset.polynum, !poly);
  wrl_handlekey(0, 'e');
  EXPECT_EQ(wset.map_mode, tool >= 6 ? 1 : tool + 1);
  // The airport mode takes only the zoom and pan keys.
  wrl_handlemenu(204);
  wrl_handlekey(0, 't');
  EXPECT_EQ(wset.drawtex, !tex);
  wrl_handlemenu(200);
  wset.drawtex = tex, wset.polynum = poly;
  // The terrain tool wraps from 6 to 1.
  wset.map_mode = 6;
  wrl_handlemenu(421);
  EXPECT_EQ(wset.map_mode, 1);
}

TEST_F(Terrasmith, ThePositionOfASelectionChoosesItsOwnTile)
{
  EXPECT_EQ(wrl_tile_corner(0.0f), 0);
  EXPECT_EQ(wrl_tile_corner(-119.0f), -119);
  EXPECT_EQ(wrl_tile_corner(-0.25f), -1);
  EXPECT_EQ(wrl_tile_corner(33.7f), 33);
  EXPECT_EQ(wrl_tile_corner(-118.2f), -119);
  // A selection on whole degrees: its own tile, zoom 20, centred.
  move_to_right_file("Whole Degree Field", 0.0f, -119.0f);
  EXPECT_EQ(tile_edit.map_lat_file, 0);
  EXPECT_EQ(tile_edit.map_lon_file, -119);
  EXPECT_EQ(mnw.map_zoom, 20.0f);
  const float cx = (mnw.map_bound_x1 + mnw.map_bound_x2) / 2, cy = (mnw.map_bound_y1 + mnw.map_bound_y2) / 2;
  EXPECT_NEAR(mnw.map_os_x + (cx - mnw.map_bound_x1) / mnw.map_scale, -119.0f, 1e-4);
  EXPECT_NEAR(ret_y(0.0f), cy, 1e-2);
  // The same selection again reads nothing.
  tile_probes = 0;
  move_to_right_file("Whole Degree Field", 0.0f, -119.0f);
  EXPECT_EQ(tile_probes, 0);
  // A changed tile is asked about without Cancel; no answer keeps it.
  wset.map_dirty = 1;
  answers = {3};
  move_to_right_file("Another Field", 34.5f, -117.5f);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "+00-119.env") << "the question names the tile's file";
  EXPECT_EQ(tile_edit.map_lat_file, 0) << "nothing unsaved is dropped";
  EXPECT_EQ(tile_probes, 0);
}

TEST_F(Terrasmith, TheCornerFieldsAskBeforeAChangedTileIsReplaced)
{
  // Unsaved changes and Cancel: nothing is read.
  wset.map_dirty = 1;
  answers = {3};
  wrl_change_corner(34, -118);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "+33-119.env with Cancel");
  EXPECT_EQ(tile_probes, 0);
  EXPECT_EQ(tile_edit.map_lat_file, 33);
  EXPECT_EQ(wset.map_dirty, 1);
  // The value it already has: no question, nothing read.
  asked.clear();
  wrl_change_corner(33.2f, -118.8f);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(tile_probes, 0);
  // Don't Save: the new tile is read and the changes are gone.
  answers = {2};
  wrl_change_corner(34, -118);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_GT(tile_probes, 0);
  EXPECT_EQ(tile_edit.map_lat_file, 34);
  EXPECT_EQ(tile_edit.map_lon_file, -118);
  EXPECT_EQ(wset.map_dirty, 0);
  EXPECT_EQ(wset.tex_list_os, -97);
  // Without changes the next tile is read without a question.
  asked.clear();
  tile_probes = 0;
  wrl_change_corner(33, -119);
  EXPECT_TRUE(asked.empty());
  EXPECT_GT(tile_probes, 0);
  EXPECT_EQ(tile_edit.map_lat_file, 33);
  EXPECT_EQ(tile_edit.map_lon_file, -119);
}

TEST_F(Terrasmith, QuitAsksForTheTileTheAirportsAndTheNavaidsInTurn)
{
  wset.map_dirty = wset.apt_dirty = wset.nav_dirty = 1;
  answers = {2, 3};
  wrl_handlemenu(104);
  EXPECT_EQ(asked, (std::vector<std::string>{"+33-119.env with Cancel", "apt.dat with Cancel"}));
  EXPECT_EQ(gdone, 0);
  EXPECT_FALSE(fs::exists(prefs_file())) << "a cancelled quit writes nothing";
  // Answered throughout: all three in order, then the preferences.
  asked.clear();
  answers = {2, 2, 2};
  wrl_handlemenu(104);
  EXPECT_EQ(asked, (std::vector<std::string>{"+33-119.env with Cancel", "apt.dat with Cancel",
                                             "nav.dat with Cancel"}));
  EXPECT_EQ(gdone, 1);
  EXPECT_TRUE(fs::exists(prefs_file()));
  // Nothing changed: no question at all.
  gdone = 0;
  asked.clear();
  wset.map_dirty = wset.apt_dirty = wset.nav_dirty = 0;
  wrl_handlemenu(104);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(gdone, 1);
}

TEST_F(Terrasmith, APlanetChangeAsksOnlyAboutTheTile)
{
  wset.map_dirty = wset.apt_dirty = 1;
  answers = {3};
  wrl_handlemenu(208);
  EXPECT_EQ(asked, (std::vector<std::string>{"+33-119.env with Cancel"}));
  EXPECT_EQ(mnw.planet, 0);
  EXPECT_EQ(tile_probes, 0);
}

TEST_F(Terrasmith, TheModesLayOutTheirMapAndTheTerrainModesNeedACustomFolder)
{
  struct { int mode; float x1, y1; } rows[] = {
      {200, 285, 52}, {201, 285, 52}, {202, 285, 52}, {204, 382, 253}, {205, 382, 52}};
  for (const auto& r : rows) {
    wrl_handlemenu(r.mode);
    EXPECT_EQ(wset.edit_mode, r.mode);
    EXPECT_EQ(mnw.top_win, 0);
    EXPECT_EQ(mnw.map_bound_x1, r.x1) << r.mode;
    EXPECT_EQ(mnw.map_bound_x2, 982) << r.mode;
    EXPECT_EQ(mnw.map_bound_y1, r.y1) << r.mode;
    EXPECT_EQ(mnw.map_bound_y2, 697) << r.mode;
  }
  // The default tile lies in no custom folder: the notice, and its text
  // drawn left of the map.
  ASSERT_EQ(mnw.custom_scene_path[0], 0);
  wrl_handlemenu(200);
  OGL_plot_background();
  std::vector<rgb> back;
  for (int x = 40; x < 140; x++)
    for (int y = 578; y < 592; y++) back.push_back(pixel(x, y));
  EXPECT_EQ(check_if_custom(), 1);
  int lit = 0, n = 0;
  for (int x = 40; x < 140; x++)
    for (int y = 578; y < 592; y++) lit += same(back[n++], pixel(x, y)) ? 0 : 1;
  EXPECT_GT(lit, 20) << "text 540 at y 580";

  // A custom folder that holds the tile: no notice.
  const fs::path pack = data_dir() / "Custom Scenery" / "Pack" / "Earth nav data" / "+30-120";
  fs::create_directories(pack);
  fs::copy_file(fs::path(AV_DATA_DIR) / "Resources" / "Earth nav data" / "+30-120" / "+33-119.env",
                pack / "+33-119.env");
  wrl_select_tile(33, -119);
  EXPECT_NE(mnw.custom_scene_path[0], 0);
  EXPECT_EQ(check_if_custom(), 0);
  // Save in the question writes the tile where it was found.
  fs::remove(pack / "+33-119.env");
  wset.map_dirty = 1;
  answers = {1};
  wrl_change_corner(34, -118);
  EXPECT_TRUE(fs::exists(pack / "+33-119.env"));
  EXPECT_EQ(tile_edit.map_lat_file, 34);
  fs::remove_all(data_dir() / "Custom Scenery" / "Pack");
  wrl_select_tile(33, -119);
  EXPECT_EQ(mnw.custom_scene_path[0], 0);
}

// A custom tile that cannot be read, whatever its damage, is refused with an
// alert naming it: the editor keeps running on a sea in its place, and
// neither Save nor the save question writes over it.
TEST_F(Terrasmith, ADamagedTileIsRefusedWithAnAlertAndNeverSavedOver)
{
  const fs::path pack = data_dir() / "Custom Scenery" / "Pack" / "Earth nav data" / "+10+010";
  const fs::path tile = pack / "+10+010.env";
  fs::create_directories(pack);
  // A sound tile of this square: the default tile's grid under this corner
  // (its positions are kept relative to the corner), written by the editor.
  fs::copy_file(fs::path(AV_DATA_DIR) / "Resources" / "Earth nav data" / "+30-120" / "+33-119.env",
                tile);
  // Nodes that are not sea on the grid in edit.
  const auto land = [] {
    int n = 0;
    for (int i = 0; i <= file_imax[0]; i++)
      for (int j = 0; j <= file_jmax[0]; j++) n += landuse[i][j] != 15;
    return n;
  };
  wrl_select_tile(10, 10);
  ASSERT_GT(land(), 0);
  const std::string sound = slurp(tile);
  ASSERT_GT(sound.size(), 1000u);
  // The same tile with one tower whose height is no number.
  tile_obj_struct tower{};
  tower.type = 3;
  tower.lat = 10.4f;
  tower.lon = 10.6f;
  tower.value = std::nanf("");
  tile_obj[++tile_obj_max] = tower;
  ASSERT_NE(mnw.custom_scene_path[0], 0);
  write_anything(200);
  const std::string nan_tower = slurp(tile);
  ASSERT_NE(nan_tower, sound);

  std::string random(3000, 0);
  noise(random.data(), random.size(), 7);
  std::string other_version = sound;
  other_version[1] = other_version[2] = other_version[3] = other_version[4] = 0x7f;
  const struct { const char* what; std::string bytes; } cases[] = {
      {"zero length", ""},
      {"random bytes", random},
      {"another version", other_version},
      {"cut short", sound.substr(0, sound.size() / 2)},
      {"a tower of no height", nan_tower},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    spit(tile, c.bytes);
    const size_t before = slurp(data_dir() / "Error.out").size();
    wrl_select_tile(10, 10);
    const std::string said = slurp(data_dir() / "Error.out").substr(before);
    EXPECT_NE(said.find("I could not read this scenery file!"), std::string::npos) << said;
    EXPECT_NE(said.find(tile.filename().string()), std::string::npos) << said;
    EXPECT_NE(said.find("Save asks where to save it"), std::string::npos) << said;
    EXPECT_EQ(tile_edit.map_lat_file, 10);
    EXPECT_EQ(land(), 0) << "the square is sea";
    EXPECT_EQ(tile_obj_max, -1);

    // Save, and Save in the question, with nobody to answer the save
    // dialog that asks where: the file stays as it was, and the question's
    // caller stays on the square with the changes.
    wset.map_dirty = tile_edit.map_dirty = 1;
    wrl_handlemenu(100);
    answers = {1};
    wrl_change_corner(34, -118);
    EXPECT_EQ(tile_edit.map_lat_file, 10);
    EXPECT_EQ(slurp(tile), c.bytes);
    wset.map_dirty = tile_edit.map_dirty = 0;
  }
  // The sound file put back reads again, and saves again.
  spit(tile, sound);
  wrl_select_tile(10, 10);
  EXPECT_GT(land(), 0);
  fs::remove(tile);
  wset.map_dirty = 1;
  wrl_handlemenu(100);
  EXPECT_TRUE(fs::exists(tile));
  fs::remove_all(data_dir() / "Custom Scenery" / "Pack");
  wset.map_dirty = tile_edit.map_dirty = 0;
  wrl_select_tile(33, -119);
}
