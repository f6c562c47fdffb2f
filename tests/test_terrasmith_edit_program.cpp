// The scenery editor as a real program editing a custom scenery pack: a
// script picks the tools, sizes and textures with the mouse, applies and
// turns textures on the map and saves the tile through the File menu; the
// tile on disk shows each edit and nothing else.  A save killed midway
// keeps the tile, and SIGTERM keeps the changes in a recovery copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>

#include "killed_save.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int IMAX = 150, JMAX = 200;   // Earth's grid
constexpr double LAT0 = 33, LON0 = -119;

struct Tile {
  std::string bytes;
  int32_t word(size_t at) const
  {
    int32_t v;
    memcpy(&v, bytes.data() + at, 4);
    return v;
  }
  size_t node(int i, int j) const { return 5 + ((size_t)j * (IMAX + 1) + i) * 10; }
  int32_t code(int i, int j) const { return word(node(i, j) + 6); }
  // Node position from its position code.
  double lat(int i, int j) const { return LAT0 + (word(node(i, j)) / 10000) / 9999.0; }
  double lon(int i, int j) const { return LON0 + (word(node(i, j)) % 10000) / 9999.0; }
};

struct TerrasmithEditProgram : public ::testing::Test {
  fs::path d, data, prefs, tile;
  Tile before;
  void SetUp() override
  {
    d = fs::temp_directory_path() / ("av_terrasmith_edit_prog_" + std::to_string(getpid()));
    fs::remove_all(d);
    data = d / "data";
    prefs = d / "prefs";
    make_data_folder(data);
    fs::remove(data / "Custom Scenery");
    tile = data / "Custom Scenery" / "Sample Pack" / "Earth nav data" / "+30-120" / "+33-119.env";
    fs::create_directories(tile.parent_path());
    fs::copy_file(fs::path(AV_DATA_DIR) / "Resources" / "Earth nav data" / "+30-120" / "+33-119.env", tile);
    fs::create_directories(prefs);
    // The pack's custom texture 0, "stone", on cell (5, 5).
    const fs::path textures = tile.parent_path().parent_path().parent_path() / "custom terrain textures";
    fs::create_directories(textures);
    fs::copy_file(fs::path(AV_DATA_DIR) / "Resources" / "bitmaps" / "mars2.BMP", textures / "stone.bmp");
    before.bytes = slurp(tile);
    const int32_t stone = 401000;
    memcpy(before.bytes.data() + before.node(5, 5) + 6, &stone, 4);
    before.bytes += std::string("stone") + std::string(145, '\0');
    spit(tile, before.bytes);
  }
  void TearDown() override { fs::remove_all(d); }

  int run(int frames, const std::string& script)
  {
    spit(d / "script.txt", script);
    const std::string cmd = "'" AV_TERRASMITH_EXE "' --data '" + data.string() + "' --prefs '" +
                            prefs.string() + "' --fixed-dt 0.02 --frames " + std::to_string(frames) +
                            " --events '" + (d / "script.txt").string() + "' >'" +
                            (d / "out.txt").string() + "' 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
};

// A script of clicks, three frames apart.
struct Script {
  std::string text;
  int frame = 5;
  void click(double x, double y)
  {
    const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    text += std::to_string(frame) + " move" + at + std::to_string(frame) + " press" + at +
            std::to_string(frame + 1) + " release" + at;
    frame += 3;
  }
};

// The middle of cell (i, j) on the map at zoom 1, the tile's corner at the
// map's lower-left: 645 units a degree of latitude.
void cell_xy(const Tile& t, int i, int j, double* x, double* y)
{
  const double lat = (t.lat(i, j) + t.lat(i + 1, j + 1)) / 2, lon = (t.lon(i, j) + t.lon(i + 1, j + 1)) / 2;
  *x = 285 + (lon - LON0) * 645 * std::cos(lat * M_PI / 180);
  *y = 52 + (lat - LAT0) * 645;
}

int32_t custom_code(int col, int row, int spread_minus_1, int orientation, int texture)
{
  return (col * 100 + row * 10 + spread_minus_1) * 1000000 + orientation * 100000 + 1000 + texture;
}

}  // namespace

TEST_F(TerrasmithEditProgram, TexturesAppliedAndTurnedWithTheMouseAreSavedAsMade)
{
  ASSERT_GT(before.bytes.size(), before.node(IMAX, JMAX) + 10);
  Script s;
  double x = 0, y = 0;
  s.click(30, 650 - 20 * 6 + 4);                        // the apply tool
  // The land use under the mouse, custom texture 0, becomes the one to apply.
  cell_xy(before, 5, 5, &x, &y);
  // The move is given again in the key's own frame, so a pointer motion
  // from elsewhere on a shared display cannot come between them.
  const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  s.text += std::to_string(s.frame) + " move" + at + std::to_string(s.frame + 1) + " move" + at +
            std::to_string(s.frame + 1) + " keydown 0x4C\n" + std::to_string(s.frame + 2) + " keyup 0x4C\n";
  s.frame += 4;
  s.click(40 + 52 * 4, 485);                            // 10x10
  cell_xy(before, IMAX - 3, JMAX - 2, &x, &y);
  s.click(x, y);
  s.click(40, 510);                                     // 1x1
  cell_xy(before, 20, 20, &x, &y);
  s.click(x, y);
  cell_xy(before, 30, 30, &x, &y);
  s.click(x, y);
  s.click(30, 650 - 20 * 5 + 4);                        // the rotate tool
  cell_xy(before, 20, 20, &x, &y);
  for (int k = 0; k < 4; k++) s.click(x, y);
  cell_xy(before, 30, 30, &x, &y);
  s.click(x, y);
  s.click(26, 759);                                     // File
  s.click(40, 730);                                     // Save Scenery Tile
  ASSERT_EQ(run(s.frame + 5, s.text), 0) << slurp(d / "out.txt");

  Tile after{slurp(tile)};
  ASSERT_EQ(after.bytes.size(), before.bytes.size()) << "a tile without names gains none";
  // Four turns give the applied corners back; one turn is a quarter.
  EXPECT_EQ(after.code(20, 20), custom_code(0, 0, 0, 4, 0));
  EXPECT_EQ(after.code(30, 30), custom_code(0, 0, 0, 3, 0));
  // The block of ten stops at the north and east edges.
  for (int i = IMAX - 4; i <= IMAX; i++)
    for (int j = JMAX - 3; j <= JMAX; j++) {
      const bool in = i >= IMAX - 3 && i < IMAX && j >= JMAX - 2 && j < JMAX;
      if (in) EXPECT_EQ(after.code(i, j), custom_code(i - (IMAX - 3), j - (JMAX - 2), 9, 4, 0)) << i << " " << j;
      else EXPECT_EQ(after.code(i, j), before.code(i, j)) << i << " " << j;
    }
  // Every other node is as it was.
  int changed = 0;
  for (int j = 0; j <= JMAX; j++)
    for (int i = 0; i <= IMAX; i++)
      if (memcmp(after.bytes.data() + after.node(i, j), before.bytes.data() + before.node(i, j), 10)) changed++;
  EXPECT_EQ(changed, 2 + 3 * 2);
}

// A tile save killed with SIGKILL between its temporary and the rename: the
// tile is as it was before the save, and the next start removes the
// temporary beside it with one line in "Error.out".  The same edit and
// Save left to finish does change the tile, so the kill is what kept it.
TEST_F(TerrasmithEditProgram, ASaveKilledMidwayKeepsTheTileAndTheNextStartRemovesItsTemporary)
{
  Script s;
  double x = 0, y = 0;
  s.click(30, 650 - 20 * 6 + 4);   // the apply tool
  cell_xy(before, 5, 5, &x, &y);   // custom texture 0 picked with "L"
  const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  s.text += std::to_string(s.frame) + " move" + at + std::to_string(s.frame + 1) + " move" + at +
            std::to_string(s.frame + 1) + " keydown 0x4C\n" + std::to_string(s.frame + 2) + " keyup 0x4C\n";
  s.frame += 4;
  cell_xy(before, 20, 20, &x, &y);
  s.click(x, y);
  s.click(26, 759);                // File
  s.click(40, 730);                // Save Scenery Tile
  spit(d / "script.txt", s.text);
  const killed_save k = run_killed_in_save({AV_TERRASMITH_EXE, "--data", data.string(), "--prefs", prefs.string(),
                                            "--fixed-dt", "0.02", "--frames", std::to_string(s.frame + 5),
                                            "--events", (d / "script.txt").string()},
                                           {tile.parent_path()}, d / "out.txt");
  ASSERT_TRUE(k.killed) << "no save seen; exit " << k.status << slurp(data / "Error.out");
  EXPECT_EQ(k.temporary.filename().string().rfind("+33-119.env.", 0), 0u) << k.temporary;
  EXPECT_EQ(slurp(tile), before.bytes) << "the old tile whole";

  ASSERT_EQ(run(5, ""), 0) << slurp(d / "out.txt");
  const std::string said = slurp(data / "Error.out");
  EXPECT_FALSE(fs::exists(k.temporary));
  EXPECT_TRUE(save_temporaries({tile.parent_path()}).empty());
  int removed = 0;
  for (size_t a = said.find("the temporary file of a save that was interrupted"); a != std::string::npos;
       a = said.find("the temporary file of a save that was interrupted", a + 1))
    removed++;
  EXPECT_EQ(removed, 1) << said;
  EXPECT_NE(said.find("Removed \"" + k.temporary.string() + "\""), std::string::npos) << said;
  EXPECT_EQ(said.find("could not read"), std::string::npos) << said;
  EXPECT_EQ(slurp(tile), before.bytes);

  ASSERT_EQ(run(s.frame + 5, s.text), 0) << slurp(d / "out.txt");
  const Tile after{slurp(tile)};
  EXPECT_EQ(after.code(20, 20), custom_code(0, 0, 0, 4, 0)) << "the edit reaches the tile when the save is let finish";
  EXPECT_TRUE(save_temporaries({tile.parent_path()}).empty());
}

// Told to end by the system (SIGTERM, twice 10 ms apart) with the tile changed, nobody answers
// the save question: the changes go to "+33-119 (recovered).env" beside
// the tile, which stays as it was, and a line in "Error.out" says where.
TEST_F(TerrasmithEditProgram, SigtermKeepsTheChangesInARecoveryCopyBesideTheTile)
{
  Script s;
  double x = 0, y = 0;
  s.click(30, 650 - 20 * 6 + 4);   // the apply tool
  cell_xy(before, 5, 5, &x, &y);   // custom texture 0 picked with "L"
  const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  s.text += std::to_string(s.frame) + " move" + at + std::to_string(s.frame + 1) + " move" + at +
            std::to_string(s.frame + 1) + " keydown 0x4C\n" + std::to_string(s.frame + 2) + " keyup 0x4C\n";
  s.frame += 4;
  cell_xy(before, 20, 20, &x, &y);
  s.click(x, y);
  spit(d / "script.txt", s.text);
  fs::remove(data / "Error.out");
  EXPECT_EQ(run_until_sigterm({AV_TERRASMITH_EXE, "--data", data.string(), "--prefs", prefs.string(), "--fixed-dt",
                               "0.02", "--frames", "1000000", "--events", (d / "script.txt").string()},
                              d / "out.txt", data / "Error.out", 8, 240, 2),
            0) << slurp(d / "out.txt");
  EXPECT_EQ(slurp(tile), before.bytes) << "the tile left as it was";
  const fs::path copy = tile.parent_path() / "+33-119 (recovered).env";
  const Tile kept{slurp(copy)};
  ASSERT_EQ(kept.bytes.size(), before.bytes.size()) << slurp(data / "Error.out");
  EXPECT_EQ(kept.code(20, 20), custom_code(0, 0, 0, 4, 0)) << "the change is in the copy";
  EXPECT_EQ(kept.code(30, 30), before.code(30, 30));
  EXPECT_NE(slurp(data / "Error.out").find("Told to end by the system: the changes to +33-119.env are kept in \"" +
                                           copy.string() + "\"; +33-119.env is left as it was.\n"),
            std::string::npos) << slurp(data / "Error.out");
  EXPECT_TRUE(save_temporaries({tile.parent_path()}).empty());
}

// The size and time of every file below `dir` (links followed, as the
// programs follow them).
static std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files_below(const fs::path& dir)
{
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> m;
  for (const auto& e : fs::recursive_directory_iterator(dir, fs::directory_options::follow_directory_symlink))
    if (e.is_regular_file()) m[e.path().string()] = {e.file_size(), e.last_write_time()};
  return m;
}

// A session of edits and saves never changes a file of the default
// scenery: an edited custom tile saved; its tile damaged, so the square
// shows the default scenery's, and Save asks where (the dialog opens in the
// damaged file's folder with its name; Cancel writes nothing, Save writes
// there); no custom tile at all, where Save says the default scenery is not
// edited and writes nothing.
TEST_F(TerrasmithEditProgram, NoSessionOfEditsAndSavesChangesTheDefaultScenery)
{
  const fs::path scenery = data / "Resources" / "Earth nav data";
  const auto shipped = files_below(scenery);
  ASSERT_GE(shipped.size(), 5u);   // the databases and the tiles
  // Where the save dialog (353 x 457, centred) puts its buttons.
  const double dialog_x = 336, dialog_y = 156;

  // An edit, saved: the custom tile changes.
  Script s;
  double x = 0, y = 0;
  s.click(30, 650 - 20 * 6 + 4);   // the apply tool
  cell_xy(before, 5, 5, &x, &y);
  const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  s.text += std::to_string(s.frame) + " move" + at + std::to_string(s.frame + 1) + " move" + at +
            std::to_string(s.frame + 1) + " keydown 0x4C\n" + std::to_string(s.frame + 2) + " keyup 0x4C\n";
  s.frame += 4;
  cell_xy(before, 20, 20, &x, &y);
  s.click(x, y);
  s.click(26, 759);   // File
  s.click(40, 730);   // Save Scenery Tile
  ASSERT_EQ(run(s.frame + 5, s.text), 0) << slurp(d / "out.txt");
  EXPECT_NE(slurp(tile), before.bytes);

  // The custom tile damaged (no version opens it): Save, Cancel; Save, Save.
  spit(tile, "");
  Script t;
  t.click(26, 759);
  t.click(40, 730);
  t.frame += 3;
  t.click(dialog_x + 230, dialog_y + 52);   // Cancel
  const int cancelled_at = t.frame;
  ASSERT_EQ(run(cancelled_at + 5, t.text), 0) << slurp(d / "out.txt");
  EXPECT_EQ(slurp(tile), "") << "cancelled: nothing written";
  t.click(26, 759);
  t.click(40, 730);
  t.frame += 3;
  t.click(dialog_x + 100, dialog_y + 52);   // Save, under the damaged file's name
  ASSERT_EQ(run(t.frame + 10, t.text), 0) << slurp(d / "out.txt");
  EXPECT_GT(slurp(tile).size(), 1000u) << "saved where the user said: the damaged file's own name";
  for (const auto& e : fs::directory_iterator(tile.parent_path())) EXPECT_EQ(e.path(), tile);

  // No custom tile: Save says so and writes nothing.
  fs::remove_all(data / "Custom Scenery" / "Sample Pack");
  fs::remove(data / "Error.out");
  Script u;
  u.click(26, 759);
  u.click(40, 730);
  ASSERT_EQ(run(u.frame + 5, u.text), 0) << slurp(d / "out.txt");
  EXPECT_NE(slurp(data / "Error.out").find("I will not save this tile: the default scenery is not edited."),
            std::string::npos) << slurp(data / "Error.out");

  EXPECT_EQ(files_below(scenery), shipped) << "a file of the default scenery changed";
}
