// Texture spec files: every record kind, keywords in any case, the ratio
// checks and their alerts, road loops, the tables' capacities, and the
// refusals of a "ran" with no object, an open road and names that would
// leave the objects folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "GENWRLD_obj.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "Kl_MNW.h"
#include "SCN_CUS-SPEC.h"

// Writes small land.txt spec files into a temporary folder, has grab_tex_specs parse them into one
// row of spe, and checks either that row or the alert raised. The fixture points xer at a
// temporary log and installs a throwing trap, so a refused file returns to the test as an
// exception with the alert's text left in the log. The row, the trap, xer and the object folder
// path are globals shared with the parser, so each test relies on SetUp having set them and
// TearDown puts xer back.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

// Empty tag type: refusal() catches exactly this, so any other exception still fails the test.
struct refused {};
// Throwing unwinds out of grab_tex_specs back to refusal(), so one test can go through many bad
// files in a single process.
void throw_refused() { throw refused{}; }
// Stands in for the texture loader, so the "brick" texture named by the object files needs no
// image on disk.
int no_tex(int, int, const char*) { return 0; }

// Fixture shared by all the tests: read() is for files that must be accepted, refusal() for files
// that must raise an alert.
class Specs : public ::testing::Test {
 protected:
  fs::path dir;
  FILE* keep_xer = nullptr;
  // Owned by the fixture: opened in SetUp, emptied by each refusal() call and closed in TearDown.
  FILE* log = nullptr;
  int row = 7;

  void SetUp() override
  {
    KL_init_constants();
    reset_object_tables();
    obj_tex_loader = no_tex;
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("av_specs_" + std::to_string(getpid()));
    fs::create_directories(dir / "Resources" / "AutoGen objects");
    snprintf(aut_obj_path, KL_STR, "%s/Resources/AutoGen objects/", dir.c_str());
    // Each object is a single quad, 10 wide and 8 high, standing at z = -5. The spec lines name
    // these objects without the .obj ending.
    for (const char* o : {"house", "house2", "tank"}) {
      std::ofstream f(dir / "Resources" / "AutoGen objects" / (std::string(o) + ".obj"));
      f << "I\n2 version\nbrick\n4 0 1 0 1\n-5 0 -5\n-5 8 -5\n5 8 -5\n5 0 -5\n99\n";
    }
    keep_xer = xer;
    log = tmpfile();
    xer = log;
    MACIBM_fatal_trap = throw_refused;
    inf_use = 0;
  }
  void TearDown() override
  {
    MACIBM_fatal_trap = nullptr;
    // xer goes back to its earlier stream before the log is closed, so the global never points at
    // a closed file.
    xer = keep_xer;
    if (log) fclose(log);
    fs::remove_all(dir);
  }
  std::string write(const std::string& body)
  {
    const std::string p = (dir / "land.txt").string();
    std::ofstream(p) << "I\n1 version\n" << body;
    return p;
  }
  void read(const std::string& body)
  {
    std::string p = write(body);
    std::vector<char> buf(p.begin(), p.end());
    // Growing to KL_STR fills the rest with zeros, which also ends the path; a path of KL_STR
    // characters or more would be left without a terminator.
    buf.resize(KL_STR, 0);
    grab_tex_specs(buf.data(), row);
  }
  // The four lines of the alert a file raises.
  std::vector<std::string> refusal(const std::string& body)
  {
    // Empties the log so that lines from an earlier alert cannot be counted with this one. The
    // seek comes first because it writes out anything still buffered before the file is cut to
    // nothing.
    fseek(log, 0, SEEK_SET);
    EXPECT_EQ(ftruncate(fileno(log), 0), 0);
    bool threw = false;
    try {
      read(body);
    } catch (refused&) {
      threw = true;
    }
    EXPECT_TRUE(threw) << body;
    fflush(log);
    fseek(log, 0, SEEK_SET);
    std::vector<std::string> lines;
    char l[KL_STR];
    while (fgets(l, sizeof l, log)) {
      std::string s = l;
      // Only the newline is dropped, so a blank line in the alert still counts as an empty string
      // and keeps its place among the four.
      if (!s.empty() && s.back() == '\n') s.pop_back();
      lines.push_back(s);
    }
    return lines;
  }
};

TEST_F(Specs, ObjectsWithAlternativesAndTwoRoadLoops)
{
  read("OBJ 0.5 0.5 0 1 90 house\n"
       "ran house2\n"
       "roa 0.1 0.1 0 1\nroa 0.9 0.1 0 1\nroa 0.9 0.9 0 1\nret 0.1 0.9 0 1\n"
       "roa 0.2 0.3 0 0.5\nroa 0.4 0.3 0 0.5\nret 0.3 0.6 0 0.5\n");
  ASSERT_EQ(spe.obj_max[row], 1);
  EXPECT_FLOAT_EQ(spe.obj_rat_x[row][0], 0.5f);
  EXPECT_FLOAT_EQ(spe.obj_psi[row][0], 90);
  EXPECT_FLOAT_EQ(spe.obj_chance[row][0], 1);
  const int d1 = spe.obj_index1[row][0], d2 = spe.obj_index2[row][0];
  EXPECT_GE(d1, 0);
  EXPECT_GE(d2, 0);
  EXPECT_NE(d1, d2);
  EXPECT_NE(std::string(obj_path[d1]).find("house.obj"), std::string::npos);
  EXPECT_NE(std::string(obj_path[d2]).find("house2.obj"), std::string::npos);
  ASSERT_EQ(spe.roa_max[row], 7);
  // Each "roa" points to the next record and each "ret" back to the first of its own loop: records
  // 0 to 3 give 1, 2, 3, 0, and records 4 to 6 give 5, 6, 4.
  const int loops[7] = {1, 2, 3, 0, 5, 6, 4};
  for (int n = 0; n < 7; n++) {
    EXPECT_EQ(spe.roa_sp1[row][n], loops[n]) << n;
    EXPECT_EQ(spe.act_road[row][n], n);
    // All road coordinates in this body lie between 0.1 and 0.9, so the bounds hold whichever of
    // them the ratio is taken from.
    EXPECT_GE(spe.act_ratio[row][n], 0.1f);
    EXPECT_LE(spe.act_ratio[row][n], 0.9f);
  }
  EXPECT_FLOAT_EQ(spe.roa_rat_x[row][1], 0.9f);
  EXPECT_FLOAT_EQ(spe.roa_rat_z[row][3], 0.9f);

  // The same file names the same definitions; a second read piles nothing up.
  read("obj 0.5 0.5 0 1 90 house\nObj 0.2 0.2 0 1 0 house2\n");
  EXPECT_EQ(spe.obj_max[row], 2);
  EXPECT_EQ(spe.obj_index1[row][0], d1);
  EXPECT_EQ(spe.obj_index1[row][1], d2);
  // The second body has no roads, so the seven records of the first read must be gone.
  EXPECT_EQ(spe.roa_max[row], 0);
}

TEST_F(Specs, EveryOtherRecordKind)
{
  read("com a comment that names obj and tre is skipped\n"
       "free words are skipped too\n"
       "TRE 0.25 0.75 0 0.5 3 trailing words\n"
       "for 0.3 0.6 0.2 0.9 2\n"
       "Lit 0.1 0.2 0 1 12.5 10 5 0\n"
       "car 0.6 0.4 0 0.25 270\n"
       "for 0.7 0.2 0.1 1 1\n"
       "end\n"
       "tre 0.5 0.5 0 1 1\n");
  // The "tre" after "end" would make this 2 if reading went on past "end".
  ASSERT_EQ(spe.tre_max[row], 1);
  EXPECT_FLOAT_EQ(spe.tre_rat_x[row][0], 0.25f);
  EXPECT_FLOAT_EQ(spe.tre_rat_z[row][0], 0.75f);
  EXPECT_FLOAT_EQ(spe.tre_chance[row][0], 0.5f);
  EXPECT_EQ(spe.tre_typ[row][0], 3);
  ASSERT_EQ(spe.for_max[row], 2);
  EXPECT_FLOAT_EQ(spe.for_rat_x[row][0], 0.3f);   // forests keep their centre
  EXPECT_FLOAT_EQ(spe.for_rat_z[row][0], 0.6f);
  // The third number, 0.2, is stored as the offset instead of being applied to the centre as it is
  // for cars.
  EXPECT_FLOAT_EQ(spe.for_offset[row][0], 0.2f);
  EXPECT_EQ(spe.for_typ[row][1], 1);
  ASSERT_EQ(spe.lit_max[row], 1);
  EXPECT_FLOAT_EQ(spe.lit_y[row][0], 12.5f);
  // Light colours are written on a scale of ten: 10, 5 and 0 are stored as 1.0, 0.5 and 0.0.
  EXPECT_FLOAT_EQ(spe.lit_r[row][0], 1.0f);
  EXPECT_FLOAT_EQ(spe.lit_g[row][0], 0.5f);
  EXPECT_FLOAT_EQ(spe.lit_b[row][0], 0.0f);
  ASSERT_EQ(spe.car_max[row], 1);
  EXPECT_FLOAT_EQ(spe.car_psi[row][0], 270);
  EXPECT_FLOAT_EQ(spe.car_rat_z[row][0], 0.4f);
  EXPECT_EQ(spe.obj_max[row], 0);
}

TEST_F(Specs, DisplacementMovesWithinItsSpreadAndMayLeaveTheCell)
{
  std::string body;
  for (int n = 0; n < 150; n++) body += "car 0.95 0.05 0.2 1 0\n";
  read(body);
  ASSERT_EQ(spe.car_max[row], 150);
  // Starting hi at 0 and lo at 1 means the last two checks pass only if some car really crossed
  // the cell's edge. With a spread of 0.2, x may reach 1.15 and z may fall to -0.15.
  float hi = 0, lo = 1;
  for (int n = 0; n < 150; n++) {
    EXPECT_LE(fabsf(spe.car_rat_x[row][n] - 0.95f), 0.2f + 1e-5f);
    EXPECT_LE(fabsf(spe.car_rat_z[row][n] - 0.05f), 0.2f + 1e-5f);
    hi = std::max(hi, spe.car_rat_x[row][n]);
    lo = std::min(lo, spe.car_rat_z[row][n]);
  }
  EXPECT_GT(hi, 1.0f);   // nothing clamps it to the cell
  EXPECT_LT(lo, 0.0f);
}

TEST_F(Specs, MissingFileLeavesTheRowEmpty)
{
  // Fills the row first, so the zero at the end proves that the failed read cleared it.
  read("tre 0.5 0.5 0 1 1\n");
  ASSERT_EQ(spe.tre_max[row], 1);
  char p[KL_STR];
  snprintf(p, sizeof p, "%s/none.txt", dir.c_str());
  grab_tex_specs(p, row);
  EXPECT_EQ(spe.tre_max[row], 0);
}

TEST_F(Specs, RatiosAtTheEndsPassAndBeyondAreRefused)
{
  read("tre 0 1 0 1 1\ntre 1 0 1 0 1\n");
  EXPECT_EQ(spe.tre_max[row], 2);

  const std::string path = (dir / "land.txt").string();
  // Each body breaks one limit only; the road case ends in a valid "ret" so that its loop is
  // closed and the chance of 1.2 is the sole fault.
  struct { const char* body; const char* first; } cases[] = {
      {"obj 1.01 0.5 0 1 0 house\n", "Out of range x/z ratio in custom texture spec file!"},
      {"tre 0.5 -0.01 0 1 1\n", "Out of range x/z ratio in custom texture spec file!"},
      {"obj 0.5 0.5 1.5 1 0 house\n", "Out of range ran disp  in custom texture spec file!"},
      {"roa 0.5 0.5 0 1.2\nret 0 0 0 1\n", "Out of range ran chanc in custom texture spec file!"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> said = refusal(c.body);
    ASSERT_EQ(said.size(), 4u) << c.body;
    EXPECT_EQ(said[0], c.first);
    EXPECT_EQ(said[1], "Ratio must be 0 to 1!");
    EXPECT_EQ(said[2], "");
    EXPECT_EQ(said[3], path);
  }
}

TEST_F(Specs, FullTablesStopWithTheirAlert)
{
  // The repeated "obj" line reuses one definition, so it is the spec table that fills up. A lone
  // "ret" closes a loop of one record, so 150 of them leave no road open. Forests hold only 10 and
  // share the trees' alert text.
  struct { const char* line; int cap; const char* first; } cases[] = {
      {"obj 0.5 0.5 0 1 0 tank\n", 150, "Too many texture spec objects!"},
      {"tre 0.5 0.5 0 1 1\n", 150, "Too many texture spec trees!"},
      {"for 0.5 0.5 0 1 1\n", 10, "Too many texture spec trees!"},
      {"lit 0.5 0.5 0 1 5 10 10 10\n", 150, "Too many texture spec lights!"},
      {"car 0.5 0.5 0 1 0\n", 150, "Too many texture spec cars!"},
      {"ret 0.5 0.5 0 1\n", 150, "Too many texture spec roads!"},
  };
  for (const auto& c : cases) {
    std::string full;
    for (int n = 0; n < c.cap; n++) full += c.line;
    read(full);   // exactly full is fine
    const std::vector<std::string> said = refusal(full + c.line);
    ASSERT_EQ(said.size(), 4u) << c.line;
    EXPECT_EQ(said[0], c.first);
    // The wording of the second line is left open; it must only be filled in and free of this one
    // name.
    EXPECT_EQ(said[1].find("Velmar"), std::string::npos);
    EXPECT_FALSE(said[1].empty());
  }
}

TEST_F(Specs, RecordsWithNothingToReferToAreRefusedNamingTheLine)
{
  const std::string path = (dir / "land.txt").string();
  struct { const char* body; const char* first; const char* where; } cases[] = {
      {"com first\nran house2\nobj 0.5 0.5 0 1 0 house\n",
       "A \"ran\" line comes before any \"obj\" line in custom texture spec file!", "Line 4 of the file."},
      {"roa 0.1 0.1 0 1\nret 0.2 0.2 0 1\nroa 0.3 0.3 0 1\nroa 0.4 0.4 0 1\n",
       "A road in custom texture spec file is not closed!", "Line 6 of the file."},
      {"obj 0.5 0.5 0 1 0 ../../etc/house\n", "Refused object name in custom texture spec file!",
       "Line 3 of the file."},
      {"obj 0.5 0.5 0 1 0 sub:house\n", "Refused object name in custom texture spec file!",
       "Line 3 of the file."},
      {"obj 0.5 0.5 0 1 0\n", "Refused object name in custom texture spec file!", "Line 3 of the file."},
      {"tre 0.5 0.5 0 1\n", "Missing number in custom texture spec file!", "Line 3 of the file."},
      {"car 0.5 0.5 0 1 east\n", "Bad number in custom texture spec file!", "Line 3 of the file."},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> said = refusal(c.body);
    ASSERT_EQ(said.size(), 4u) << c.body;
    EXPECT_EQ(said[0], c.first);
    EXPECT_EQ(said[2], c.where) << c.body;
    EXPECT_EQ(said[3], path);
  }
  // A name past the length bound is refused too.
  const std::vector<std::string> said = refusal("obj 0.5 0.5 0 1 0 " + std::string(120, 'h') + "\n");
  ASSERT_EQ(said.size(), 4u);
  EXPECT_EQ(said[0], "Refused object name in custom texture spec file!");
}

}  // namespace
