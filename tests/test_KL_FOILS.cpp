// Airfoil files: every version the reader takes, the file-kind mark, broken
// tables, the search of the two airfoil folders, the writer's layout and the
// write-read round trip, and the default airfoils the build generates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "KL_FILE.h"
#include "KL_FOILS.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

static std::vector<std::string> lines_of(const std::string& text)
{
  std::vector<std::string> out;
  std::stringstream ss(text);
  std::string l;
  while (std::getline(ss, l)) out.push_back(l);
  return out;
}

// The 29 parameters of a version-650 line, in file order.  The first drag
// block (0.111 0.222 0.333) is overwritten by the second (0.0123 ...).
static const char* kParams650 =
    "3.5 0.12 0.72 0.1 0.2 1.5 1.6 0.05 1.2 0.3 0.006 0.111 0.222 0.333 0.15 0.0123 2.5 "
    "0.4 0.2 0.001 2 -12 14 -0.01 -0.05 -0.05 -0.11 -15 16";

// Row i of a test table: values that name their row, and an angle column
// that says something else, since the row number decides the angle.
static std::string table_rows(int rows = AFL_SAMPLES, const char* angle = "7.0")
{
  std::string s;
  char buf[128];
  for (int i = 0; i < rows; i++) {
    snprintf(buf, sizeof buf, "%s %.5f %.5f %.5f\n", angle, i * 0.001, 1 + i * 0.001, -i * 0.001);
    s += buf;
  }
  return s;
}

static std::string file650(const std::string& rows = table_rows())
{
  return std::string("I\n650 version\n1234 device type code\n") + kParams650 + "\nalpha cl cd cm:\n" +
         rows;
}

class Foils : public ::testing::Test {
 protected:
  fs::path dir;
  char path[KL_STR];
  float out = -1;

  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("kl_foils_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    plat_opt.data_dir = dir.string();
    snprintf(app_path, sizeof app_path, "%s", plat_program_folder().c_str());
    snprintf(afl_path, sizeof afl_path, "%s", colon(dir.string() + "/Airfoils/").c_str());
    reopen_error_out();
    inf_use = 0;
    memset(&afl[0], 0, sizeof afl[0]);
    memset(&afl[1], 0, sizeof afl[1]);
  }
  void TearDown() override
  {
    inf[0].close();
    inf[1].close();
    if (ouf.is_open()) ouf.abandon();
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  static std::string colon(std::string p)
  {
    for (char& c : p)
      if (c == '/') c = ':';
    return p;
  }
  void reopen_error_out()
  {
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
  }
  std::string error_out() { return slurp(dir / "Error.out"); }
  char* at(const std::string& name)
  {
    snprintf(path, sizeof path, "%s", colon(dir.string() + "/" + name).c_str());
    return path;
  }
  char* fixture(const char* name)
  {
    snprintf(path, sizeof path, "%s%s", AV_TEST_FIXTURES, name);
    return path;
  }
};

// ---------------------------------------------------------------------------
// Versions
// ---------------------------------------------------------------------------

TEST_F(Foils, Version650TakesRowsByNumberAndTheSecondDragBlock)
{
  spit(dir / "v650.afl", file650());
  ASSERT_EQ(read_in_foil(at("v650.afl"), 1, 9, 1, 0, &out), 1);
  const airf_struct& f = afl[1];
  EXPECT_FLOAT_EQ(f.re_num[9][1][0], 3.5f);
  EXPECT_FLOAT_EQ(f.t_rat[9][1][0], 0.12f);
  EXPECT_FLOAT_EQ(f.mach_div[9][1][0], 0.72f);
  EXPECT_FLOAT_EQ(f.clM[9][1][0], 0.1f);
  EXPECT_FLOAT_EQ(f.clB[9][1][0], 0.2f);
  EXPECT_FLOAT_EQ(f.Lstall, 1.6f);
  EXPECT_FLOAT_EQ(f.DminCL, 0.15f);   // second copy
  EXPECT_FLOAT_EQ(f.Dal10, 0.0123f);
  EXPECT_FLOAT_EQ(f.Dpow, 2.5f);
  EXPECT_FLOAT_EQ(f.Bpower, 2.0f);
  EXPECT_FLOAT_EQ(f.cm4, -0.11f);
  EXPECT_FLOAT_EQ(f.almin, -15.0f);
  EXPECT_FLOAT_EQ(out, 16.0f);
  // Row i holds i / 1000 whatever angle it states.
  for (int i : {0, 160, 360, 560, 720}) {
    EXPECT_FLOAT_EQ(f.cl[9][1][0][i], i * 0.001f) << i;
    EXPECT_FLOAT_EQ(f.cd[9][1][0][i], 1 + i * 0.001f) << i;
    EXPECT_FLOAT_EQ(f.cm[9][1][0][i], -i * 0.001f) << i;
  }
  // Nothing else of the slot was touched, and the file was closed.
  EXPECT_EQ(f.re_num[9][0][0], 0.0f);
  EXPECT_EQ(f.cl[9][0][0][100], 0.0f);
  EXPECT_FALSE(inf[0].is_open());
}

TEST_F(Foils, Version641SkipsItsExtraSectionNumber)
{
  std::string body = file650();
  body.replace(body.find("650 version"), 3, "641");
  body.replace(body.find(" 0.72 "), 6, " 0.72 99.5 ");
  spit(dir / "v641.afl", body);
  ASSERT_EQ(read_in_foil(at("v641.afl"), 0, 0, 0, 1, &out), 1);
  EXPECT_FLOAT_EQ(afl[0].mach_div[0][0][1], 0.72f);
  EXPECT_FLOAT_EQ(afl[0].clM[0][0][1], 0.1f);
  EXPECT_FLOAT_EQ(out, 16.0f);
  EXPECT_FLOAT_EQ(afl[0].cl[0][0][1][720], 0.72f);
}

// Old versions carry parameters only; their order differs from 650's and the
// table is generated from them.  363 has no divergence Mach number.
TEST_F(Foils, OldVersionsGenerateTheirTables)
{
  const char* params =
      "NACA-old 0.12 3.0 -15 16 0.2 0.1 1.5 1.6 0.05 0.3 1.2 0.15 0.006 0.0123 2.5 -12 14 -0.01 "
      "-0.05 -0.05 -0.11 0.2 0.001 2 0.4";
  struct { int version; const char* tail; float mach_div; } rows[] = {
    {363, "\n", 0.75f},
    {613, " rest of the line\n0.68\n", 0.68f},
  };
  for (auto& r : rows) {
    std::string body = "I\n" + std::to_string(r.version) + " version\n1234\n" + params + r.tail;
    spit(dir / "old.afl", body);
    memset(&afl[0], 0, sizeof afl[0]);
    ASSERT_EQ(read_in_foil(at("old.afl"), 0, 3, 0, 0, &out), 1) << r.version;
    airf_struct& f = afl[0];
    EXPECT_FLOAT_EQ(f.t_rat[3][0][0], 0.12f);
    EXPECT_FLOAT_EQ(f.re_num[3][0][0], 3.0f);
    EXPECT_FLOAT_EQ(f.clB[3][0][0], 0.2f);
    EXPECT_FLOAT_EQ(f.clM[3][0][0], 0.1f);
    EXPECT_FLOAT_EQ(f.Ldrop2, 0.3f);
    EXPECT_FLOAT_EQ(f.Lpowstl, 1.2f);
    EXPECT_FLOAT_EQ(f.Dmin, 0.006f);
    EXPECT_FLOAT_EQ(f.Bloc, 0.4f);
    EXPECT_FLOAT_EQ(f.mach_div[3][0][0], r.mach_div) << r.version;
    EXPECT_FLOAT_EQ(out, 16.0f);
    // The table is the curves': the linear range, and the reversed flow.
    EXPECT_NEAR(f.cl[3][0][0][360 + 50], 0.2f + 0.1f * 5, 1e-6);
    EXPECT_NEAR(f.cl[3][0][0][0], cl_rat * 0.2f, 1e-6);
    EXPECT_FLOAT_EQ(f.cd[3][0][0][360], ret_cd(0, 0, 3, 0, 0));
  }
}

TEST_F(Foils, CrlfAndCrFilesReadAlike)
{
  std::string lf = file650();
  for (const char* eol : {"\r\n", "\r"}) {
    std::string body;
    for (char c : lf) {
      if (c == '\n') body += eol;
      else body += c;
    }
    spit(dir / "eol.afl", body);
    memset(&afl[0], 0, sizeof afl[0]);
    ASSERT_EQ(read_in_foil(at("eol.afl"), 0, 0, 0, 0, &out), 1);
    EXPECT_FLOAT_EQ(afl[0].cl[0][0][0][720], 0.72f);
    EXPECT_FLOAT_EQ(afl[0].Dpow, 2.5f);
  }
}

TEST_F(Foils, OtherVersionsAndOtherFilesAreNotRead)
{
  struct { const char* name; std::string body; } rows[] = {
    {"v700.afl", "I\n700 version\n1234\n"},
    {"binary.afl", std::string("i\x8a\x02\x00\x00", 5)},
    {"text.afl", "just some text\n"},
    {"empty.afl", ""},
  };
  for (auto& r : rows) {
    spit(dir / r.name, r.body);
    out = -1;
    EXPECT_EQ(read_in_foil(at(r.name), 0, 0, 0, 0, &out), 0) << r.name;
    EXPECT_EQ(out, -1.0f);
    EXPECT_FALSE(inf[0].is_open()) << r.name;
  }
  EXPECT_EQ(read_in_foil(at("missing.afl"), 0, 0, 0, 0, &out), 0);
  EXPECT_EQ(error_out(), "");   // quietly: the caller decides
}

TEST_F(Foils, ABadDeviceCodeIsFatal)
{
  std::string body = file650();
  body.replace(body.find("1234"), 4, "4321");
  spit(dir / "code.afl", body);
  char* p = at("code.afl");
  EXPECT_EXIT(read_in_foil(p, 0, 0, 0, 0, &out), ::testing::ExitedWithCode(1),
              "This does not appear to be a valid Airfoil for Wingshaper!");
  EXPECT_EQ(error_out(), "This does not appear to be a valid Airfoil for Wingshaper!\n" +
                             (dir / "code.afl").string() + "\n\n\n");
}

// A table cut short or holding something that is not a number names the
// file; it never leaves a table short by a few rows.
TEST_F(Foils, BrokenTablesNameTheFile)
{
  std::string rows = table_rows();
  struct { const char* what; std::string body; } cases[] = {
    {"ends early", file650(table_rows(700))},
    {"ends inside a row", file650(table_rows(720) + "7.0 0.5")},
    {"not a number", file650(std::string(rows).replace(rows.find("0.00300"), 7, "0.0x300"))},
    {"word after the last row", file650(rows.substr(0, rows.size() - 1) + " junk\n")},
    {"five numbers in a row", file650(std::string(rows).insert(rows.find('\n'), " 0.5"))},
    {"parameters cut short", "I\n650 version\n1234 device type code\n3.5 0.12 0.72\n"},
    {"nothing after the mark", "I\n650 version\n1234"},
  };
  for (auto& c : cases) {
    spit(dir / "broken.afl", c.body);
    reopen_error_out();
    char* p = at("broken.afl");
    EXPECT_EXIT(read_in_foil(p, 0, 0, 0, 0, &out), ::testing::ExitedWithCode(1),
                "File-scanning error!")
        << c.what;
    EXPECT_EQ(error_out(), "File-scanning error!\nThis file is damaged: it ends early, or holds a value that cannot be "
                           "read.\nfile:\n" + (dir / "broken.afl").string() + "\n")
        << c.what;
  }
  // The fixture: a real file whose table stops at row 400.
  char* p = fixture("foil_short_table.afl");
  std::string shown = p;
  EXPECT_EXIT(read_in_foil(p, 0, 0, 0, 0, &out), ::testing::ExitedWithCode(1), "File-scanning error!");
  EXPECT_NE(error_out().find(shown), std::string::npos);
}

static void fill_odd_set(int p, int part, int tip, int re);

// Values the flight model cannot fly on are refused as the file is read,
// with a fatal alert naming the file and the value: a table entry of 3e38,
// an old file whose drag curve overflows once its table is generated, and
// parameters out of their ranges.
TEST_F(Foils, ValuesTheFlightModelCannotUseAreRefused)
{
  struct Case {
    const char* what;
    std::string file;   // a fixture, or a file written here
    const char* names;  // what the alert's reason line says
  };
  std::string steep = file650();
  steep.replace(steep.find(" 1.5 1.6 "), 9, " 1.5 3e38 ");   // Lstall
  const Case cases[] = {
      {"table", fixture("foil_huge_table.afl"), "cl at 4 degrees is 3e+38, but it must be -10000 to 10000."},
      {"old", fixture("foil_old_overflow.afl"), "cd at "},
      {"Lstall", (spit(dir / "steep.afl", steep), (dir / "steep.afl").string()), "Lstall is 3e+38, but it must be -10 to 10."},
  };
  for (const Case& c : cases) {
    reopen_error_out();
    char p[KL_STR];
    snprintf(p, sizeof p, "%s", c.file.c_str());
    EXPECT_EXIT(read_in_foil(p, 0, 9, 1, 0, &out), ::testing::ExitedWithCode(1),
                "This airfoil holds a value out of range")
        << c.what;
    const std::string log = error_out();
    EXPECT_NE(log.find(c.file), std::string::npos) << c.what << "\n" << log;
    EXPECT_NE(log.find(c.names), std::string::npos) << c.what << "\n" << log;
  }
  // The writer makes the same check: an airfoil the reader would refuse is
  // not saved.
  fill_odd_set(0, 0, 0, 0);
  afl[0].cd[0][0][0][100] = 2e4f;
  reopen_error_out();
  EXPECT_EQ(write_foil(at("refused.afl"), 0, 0, 0, 0), 0);
  EXPECT_FALSE(fs::exists(dir / "refused.afl"));
  EXPECT_NE(error_out().find("cd at -80 degrees is 20000"), std::string::npos) << error_out();
}

// ---------------------------------------------------------------------------
// The two airfoil folders
// ---------------------------------------------------------------------------

class FoilSearch : public Foils {
 protected:
  void SetUp() override
  {
    Foils::SetUp();
    snprintf(set.plane_name[2], KL_STR, "%s", "Cub.acf");
    snprintf(set.plane_path[2], KL_STR, "%s", colon(dir.string() + "/Aircraft/Cub/Cub.acf").c_str());
    snprintf(mnw.text[620 + 8], KL_STR, "%s", "Left wing 1");
  }
};

TEST_F(FoilSearch, TheAircraftsOwnFolderComesFirst)
{
  std::string own = file650();
  own.replace(own.find("3.5 "), 4, "1.25 ");
  spit(dir / "Aircraft/Cub/airfoils/Wing.afl", own);
  spit(dir / "Airfoils/Wing.afl", file650());
  ASSERT_EQ(load_foil_for_part("Wing.afl", 2, 8, 0, 0, &out), 1);
  EXPECT_FLOAT_EQ(afl[2].re_num[8][0][0], 1.25f);

  fs::remove(dir / "Aircraft/Cub/airfoils/Wing.afl");
  ASSERT_EQ(load_foil_for_part("Wing.afl", 2, 8, 0, 0, &out), 1);
  EXPECT_FLOAT_EQ(afl[2].re_num[8][0][0], 3.5f);
  EXPECT_FLOAT_EQ(out, 16.0f);
}

TEST_F(FoilSearch, AMissingAirfoilNamesBothPathsAndThePart)
{
  EXPECT_EXIT(load_foil_for_part("Gone.afl", 2, 8, 0, 0, &out), ::testing::ExitedWithCode(1),
              "An airfoil file could not be found!");
  EXPECT_EQ(error_out(), "An airfoil file could not be found! The airfoil paths I checked are:\n" +
                             (dir / "Aircraft/Cub/airfoils/Gone.afl").string() + "\n" +
                             (dir / "Airfoils/Gone.afl").string() + "\nLeft wing 1\n");
}

// A file of an unknown version is passed over like a missing one, so the
// program's own copy is taken.
TEST_F(FoilSearch, AnUnreadableCopyFallsBackToTheProgramFolder)
{
  spit(dir / "Aircraft/Cub/airfoils/Wing.afl", "I\n999 version\n1234\n");
  spit(dir / "Airfoils/Wing.afl", file650());
  ASSERT_EQ(load_foil_for_part("Wing.afl", 2, 8, 0, 0, &out), 1);
  EXPECT_FLOAT_EQ(afl[2].re_num[8][0][0], 3.5f);
}

// An aircraft file names a file in the airfoil folders, never a path out
// of them.
TEST_F(FoilSearch, NamesThatLeaveTheFolderAreRefused)
{
  spit(dir / "Aircraft/Cub/secret.afl", file650());
  for (const char* name : {"..:secret.afl", "../secret.afl", "", ".."}) {
    reopen_error_out();
    EXPECT_EXIT(load_foil_for_part(name, 2, 8, 0, 0, &out), ::testing::ExitedWithCode(1),
                "An airfoil file could not be found!")
        << name;
    EXPECT_EQ(error_out().rfind("Refused the airfoil name \"" + std::string(name) + "\"", 0), 0u)
        << name;
  }
}

// ---------------------------------------------------------------------------
// Reads during an aircraft build-up
// ---------------------------------------------------------------------------

// A second file with other section figures and other curve parameters, so
// that reading it between two reads of the first changes every shared
// parameter.
static std::string other650()
{
  std::string p = kParams650;
  p.replace(p.find("3.5 0.12 0.72 0.1 0.2 1.5"), 25, "2.75 0.09 0.68 0.11 0.3 1.7");
  p.replace(p.rfind("-15 16"), 6, "-13 18");
  return std::string("I\n650 version\n1234 device type code\n") + p + "\nalpha cl cd cm:\n" +
         table_rows(AFL_SAMPLES, "-3.0");
}

// The first file read again, after another, fills its set and the curve
// parameters exactly as parsing it fills them.
TEST_F(FoilSearch, ARepeatedFileFillsItsSetAsParsingDoes)
{
  spit(dir / "Airfoils/Wing.afl", file650());
  spit(dir / "Airfoils/Tail.afl", other650());
  ASSERT_EQ(load_foil_for_part("Wing.afl", 1, 9, 1, 0, &out), 1);   // parsed, outside a build-up
  const airf_struct& want = afl[1];

  afl_build_up_begin();
  ASSERT_EQ(load_foil_for_part("Wing.afl", 2, 8, 0, 0, &out), 1);
  ASSERT_EQ(load_foil_for_part("Tail.afl", 2, 8, 0, 1, &out), 1);
  EXPECT_FLOAT_EQ(out, 18.0f);
  EXPECT_FLOAT_EQ(afl[2].Lpow, 1.7f);
  out = -1;
  ASSERT_EQ(load_foil_for_part("Wing.afl", 2, 12, 1, 1, &out), 1);
  afl_build_up_end();

  const airf_struct& got = afl[2];
  EXPECT_FLOAT_EQ(out, 16.0f);
  EXPECT_EQ(got.re_num[12][1][1], want.re_num[9][1][0]);
  EXPECT_EQ(got.t_rat[12][1][1], want.t_rat[9][1][0]);
  EXPECT_EQ(got.mach_div[12][1][1], want.mach_div[9][1][0]);
  EXPECT_EQ(got.clM[12][1][1], want.clM[9][1][0]);
  EXPECT_EQ(got.clB[12][1][1], want.clB[9][1][0]);
  const float shared_got[] = {got.Lpow,  got.Lstall, got.Ldrop1, got.Lpowstl, got.Ldrop2,
                              got.Dmin,  got.DminCL, got.Dal10,  got.Dpow,    got.Bloc,
                              got.Bwidth, got.Bdepth, got.Bpower, got.cmal2,  got.cmal3,
                              got.cm1,   got.cm2,    got.cm3,    got.cm4,     got.almin,
                              got.almax};
  const float shared_want[] = {want.Lpow,  want.Lstall, want.Ldrop1, want.Lpowstl, want.Ldrop2,
                               want.Dmin,  want.DminCL, want.Dal10,  want.Dpow,    want.Bloc,
                               want.Bwidth, want.Bdepth, want.Bpower, want.cmal2,  want.cmal3,
                               want.cm1,   want.cm2,    want.cm3,    want.cm4,     want.almin,
                               want.almax};
  for (size_t k = 0; k < sizeof shared_got / sizeof shared_got[0]; k++)
    EXPECT_EQ(shared_got[k], shared_want[k]) << "curve parameter " << k;
  EXPECT_EQ(memcmp(got.cl[12][1][1], want.cl[9][1][0], sizeof got.cl[0][0][0]), 0);
  EXPECT_EQ(memcmp(got.cd[12][1][1], want.cd[9][1][0], sizeof got.cd[0][0][0]), 0);
  EXPECT_EQ(memcmp(got.cm[12][1][1], want.cm[9][1][0], sizeof got.cm[0][0][0]), 0);
  // The other file's set stays its own.
  EXPECT_FLOAT_EQ(got.re_num[8][0][1], 2.75f);
  EXPECT_FLOAT_EQ(got.cl[8][0][1][100], 0.1f);
}

// Within one build-up a file saved again, another file put under the same
// name, or a copy that appears in the aircraft's own folder is read from
// the disk, never served as it was.
TEST_F(FoilSearch, AFileChangedDuringABuildUpIsReadAfresh)
{
  fs::create_directories(dir / "Aircraft/Cub");
  spit(dir / "Airfoils/Wing.afl", file650());
  afl_build_up_begin();
  ASSERT_EQ(load_foil_for_part("Wing.afl", 2, 8, 0, 0, &out), 1);
  EXPECT_FLOAT_EQ(afl[2].re_num[8][0][0], 3.5f);

  // Saved again by the writer, with a new Reynolds number.
  afl[2].re_num[8][0][0] = 1.25f;
  ASSERT_EQ(write_foil(at("Airfoils/Wing.afl"), 2, 8, 0, 0), 1);
  afl[2].re_num[8][0][0] = 0;
  ASSERT_EQ(load_foil_for_part("Wing.afl", 2, 8, 0, 0, &out), 1);
  EXPECT_FLOAT_EQ(afl[2].re_num[8][0][0], 1.25f);

  // Replaced by another file under the same name.
  spit(dir / "Airfoils/Wing.afl.new", other650());
  fs::rename(dir / "Airfoils/Wing.afl.new", dir / "Airfoils/Wing.afl");
  ASSERT_EQ(load_foil_for_part("Wing.afl", 2, 8, 0, 0, &out), 1);
  EXPECT_FLOAT_EQ(afl[2].re_num[8][0][0], 2.75f);

  // A copy of the aircraft's own, which comes first.
  std::string own = file650();
  own.replace(own.find("3.5 "), 4, "4.5 ");
  spit(dir / "Aircraft/Cub/airfoils/Wing.afl", own);
  ASSERT_EQ(load_foil_for_part("Wing.afl", 2, 8, 0, 0, &out), 1);
  EXPECT_FLOAT_EQ(afl[2].re_num[8][0][0], 4.5f);
  afl_build_up_end();

  // The next build-up is served what is kept only while the file is
  // unchanged: the aircraft's copy replaced between the two.
  std::string again = file650();
  again.replace(again.find("3.5 "), 4, "5.5 ");
  spit(dir / "Aircraft/Cub/airfoils/Wing.afl.new", again);
  fs::rename(dir / "Aircraft/Cub/airfoils/Wing.afl.new", dir / "Aircraft/Cub/airfoils/Wing.afl");
  afl_build_up_begin();
  ASSERT_EQ(load_foil_for_part("Wing.afl", 2, 8, 0, 0, &out), 1);
  EXPECT_FLOAT_EQ(afl[2].re_num[8][0][0], 5.5f);
  afl_build_up_end();
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

// A set with values that have no short decimal form, and its tables.
static void fill_odd_set(int p, int part, int tip, int re)
{
  airf_struct& f = afl[p];
  f.re_num[part][tip][re] = 2.0f / 3.0f;
  f.t_rat[part][tip][re] = 0.1234567f;
  f.mach_div[part][tip][re] = 0.7f;
  f.clM[part][tip][re] = 0.1f + 1e-7f;
  f.clB[part][tip][re] = 0.3f;
  f.Lpow = 1.7f;
  f.Lstall = 1.55f;
  f.Ldrop1 = 0.1f;
  f.Lpowstl = 1.0f;
  f.Ldrop2 = 0.2f;
  f.Dmin = 0.0061f;
  f.DminCL = 0.2f;
  f.Dal10 = 0.0131f;
  f.Dpow = 2.0f;
  f.Bloc = 0.3f;
  f.Bwidth = 0.25f;
  f.Bdepth = 0.0015f;
  f.Bpower = 1.5f;
  f.cmal2 = -13.0f;
  f.cmal3 = 13.5f;
  f.cm1 = 0.01f;
  f.cm2 = -0.04f;
  f.cm3 = -0.045f;
  f.cm4 = -0.1f;
  f.almin = -14.0f;
  f.almax = 15.5f;
  generate_cl_cd_cm(p, part, tip, re);
}

TEST_F(Foils, TheWrittenFileHasTheVersion650Layout)
{
  fill_odd_set(0, 0, 0, 0);
  ASSERT_EQ(write_foil(at("Odd.AFL"), 0, 0, 0, 0), 1);
  ASSERT_TRUE(fs::exists(dir / "Odd.afl"));   // the writer lower-cases the extension
  std::string text = slurp(dir / "Odd.afl");
  EXPECT_EQ(text.find('\r'), std::string::npos);
  auto lines = lines_of(text);
  ASSERT_EQ(lines.size(), 726u);
  EXPECT_EQ(lines[0], "I");
  EXPECT_EQ(lines[1], "650 version");
  EXPECT_EQ(lines[2], "1234 device type code");
  EXPECT_EQ(lines[4], "alpha cl cd cm:");
  // 29 parameters, fixed point with at least 5 decimals.
  std::stringstream ps(lines[3]);
  std::string word;
  int n = 0;
  while (ps >> word) {
    n++;
    EXPECT_EQ(word.find_first_of("eE"), std::string::npos) << word;
    ASSERT_NE(word.find('.'), std::string::npos) << word;
    EXPECT_GE(word.size() - word.find('.') - 1, 5u) << word;
  }
  EXPECT_EQ(n, 29);
  EXPECT_EQ(lines[3].find("  "), std::string::npos);   // single spaces
  EXPECT_EQ(lines[5].substr(0, 7), "-180.0 ");
  EXPECT_EQ(lines[5 + 160].substr(0, 7), " -20.0 ");
  EXPECT_EQ(lines[5 + 360].substr(0, 7), "   0.0 ");
  EXPECT_EQ(lines[5 + 361].substr(0, 7), "   0.1 ");
  EXPECT_EQ(lines[5 + 720].substr(0, 7), " 180.0 ");
  // Each coefficient right-aligned in 8 characters with 5 decimals.
  char expect[64];
  snprintf(expect, sizeof expect, "   0.0 %8.5f %8.5f %8.5f", afl[0].cl[0][0][0][360],
           afl[0].cd[0][0][0][360], afl[0].cm[0][0][0][360]);
  EXPECT_EQ(lines[5 + 360], expect);
}

// The parameters come back exactly; the tables to the file's 5 decimals, and
// from then on a file written again is the same file and reads back the same
// floats.
TEST_F(Foils, WriteThenReadGivesTheSameAirfoil)
{
  fill_odd_set(0, 0, 0, 0);
  ASSERT_EQ(write_foil(at("a.afl"), 0, 0, 0, 0), 1);
  ASSERT_EQ(read_in_foil(at("a.afl"), 1, 17, 1, 1, &out), 1);
  const airf_struct &w = afl[0], &r = afl[1];
  EXPECT_EQ(r.re_num[17][1][1], w.re_num[0][0][0]);
  EXPECT_EQ(r.t_rat[17][1][1], w.t_rat[0][0][0]);
  EXPECT_EQ(r.mach_div[17][1][1], w.mach_div[0][0][0]);
  EXPECT_EQ(r.clM[17][1][1], w.clM[0][0][0]);
  EXPECT_EQ(r.clB[17][1][1], w.clB[0][0][0]);
  const size_t curve_bytes = offsetof(airf_struct, cl) - offsetof(airf_struct, Lpow);
  EXPECT_EQ(memcmp(&r.Lpow, &w.Lpow, curve_bytes), 0);
  EXPECT_EQ(out, w.almax);
  for (int i = 0; i < AFL_SAMPLES; i++) {
    ASSERT_NEAR(r.cl[17][1][1][i], w.cl[0][0][0][i], 5.1e-6) << i;
    ASSERT_NEAR(r.cd[17][1][1][i], w.cd[0][0][0][i], 5.1e-6) << i;
    ASSERT_NEAR(r.cm[17][1][1][i], w.cm[0][0][0][i], 5.1e-6) << i;
  }

  ASSERT_EQ(write_foil(at("b.afl"), 1, 17, 1, 1), 1);
  EXPECT_EQ(slurp(dir / "b.afl"), slurp(dir / "a.afl"));
  ASSERT_EQ(read_in_foil(at("b.afl"), 2, 5, 0, 0, &out), 1);
  EXPECT_EQ(memcmp(afl[2].cl[5][0][0], r.cl[17][1][1], sizeof(float) * AFL_SAMPLES), 0);
  EXPECT_EQ(memcmp(afl[2].cd[5][0][0], r.cd[17][1][1], sizeof(float) * AFL_SAMPLES), 0);
  EXPECT_EQ(memcmp(afl[2].cm[5][0][0], r.cm[17][1][1], sizeof(float) * AFL_SAMPLES), 0);
  EXPECT_EQ(memcmp(&afl[2].Lpow, &w.Lpow, curve_bytes), 0);
}

// Large table values widen their column; the reader splits on white space.
TEST_F(Foils, WideValuesStillReadBack)
{
  fill_odd_set(0, 0, 0, 0);
  afl[0].cd[0][0][0][10] = 1234.5f;
  afl[0].cm[0][0][0][11] = -250.25f;
  ASSERT_EQ(write_foil(at("w.afl"), 0, 0, 0, 0), 1);
  auto lines = lines_of(slurp(dir / "w.afl"));
  EXPECT_NE(lines[5 + 10].find(" 1234.50000 "), std::string::npos);
  ASSERT_EQ(read_in_foil(at("w.afl"), 1, 0, 0, 0, &out), 1);
  EXPECT_FLOAT_EQ(afl[1].cd[0][0][0][10], 1234.5f);
  EXPECT_FLOAT_EQ(afl[1].cm[0][0][0][11], -250.25f);
}

// A value that is not a number would make a file no reader takes: the old
// file stays as it was.
TEST_F(Foils, AnAirfoilWithANaNIsNotSaved)
{
  fill_odd_set(0, 0, 0, 0);
  ASSERT_EQ(write_foil(at("keep.afl"), 0, 0, 0, 0), 1);
  std::string before = slurp(dir / "keep.afl");
  afl[0].cl[0][0][0][400] = NAN;
  EXPECT_EQ(write_foil(at("keep.afl"), 0, 0, 0, 0), 0);
  EXPECT_EQ(slurp(dir / "keep.afl"), before);
  EXPECT_NE(error_out().find("not a number"), std::string::npos);
  int files = 0;
  for (auto& e : fs::directory_iterator(dir)) files += (e.path().filename() != "Error.out");
  EXPECT_EQ(files, 1);
}

TEST_F(Foils, AFolderThatCannotBeWrittenRaisesTheSaveAlert)
{
  EXPECT_EQ(write_foil(at("no such folder:x.afl"), 0, 0, 0, 0), 0);
  EXPECT_NE(error_out().find("I could not save the file!"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The default airfoils of the program folder
// ---------------------------------------------------------------------------

static std::string default_foil(const char* name)
{
  return std::string(AV_DATA_DIR) + "Airfoils/" + name;
}

TEST_F(Foils, EveryDefaultAirfoilReads)
{
  for (const char* name :
       {"Clark-Y (good propeller).afl", "NACA 2412 (popular).afl", "NACA 0009 (symmetrical).afl",
        "NACA 4415 (thick cambered).afl", "NACA 65(2)-415 (laminar).afl",
        "NACA 64A010 (supersonic).afl"}) {
    snprintf(path, sizeof path, "%s", default_foil(name).c_str());
    out = 0;
    ASSERT_EQ(read_in_foil(path, 0, 0, 0, 0, &out), 1) << name;
    EXPECT_GT(out, 10.0f) << name;
    const airf_struct& f = afl[0];
    for (int i = 0; i < AFL_SAMPLES; i++) {
      ASSERT_TRUE(std::isfinite(f.cl[0][0][0][i]) && std::isfinite(f.cm[0][0][0][i])) << name << i;
      ASSERT_GT(f.cd[0][0][0][i], 0.0f) << name << " row " << i;
    }
  }
}

// Published section data of the NACA 2412 (I. H. Abbott and A. E. von
// Doenhoff, "Theory of Wing Sections", Dover 1959, Appendix IV, smooth,
// Reynolds number 6 million): lift slope 0.105 per degree, zero lift at
// -2.0 degrees, maximum lift 1.65.  The generated file's table must show
// them within 5 %.
TEST_F(Foils, Naca2412MatchesItsPublishedFigures)
{
  snprintf(path, sizeof path, "%s", default_foil("NACA 2412 (popular).afl").c_str());
  ASSERT_EQ(read_in_foil(path, 0, 0, 0, 0, &out), 1);
  const float* cl = afl[0].cl[0][0][0];
  // Slope over -4..+6 degrees (rows 320 and 420) of the table itself.
  const double slope = (cl[420] - cl[320]) / 10.0;
  EXPECT_NEAR(slope, 0.105, 0.105 * 0.05);
  // Zero lift: where the table crosses 0 in the tenth-degree range.
  double zero = NAN;
  for (int i = 160; i < 560; i++)
    if (cl[i] <= 0 && cl[i + 1] > 0) zero = ret_alpha(i) + 0.1 * (-cl[i]) / (cl[i + 1] - cl[i]);
  EXPECT_NEAR(zero, -2.0, 2.0 * 0.05);
  // Maximum lift over the whole circle.
  float top = -10;
  for (int i = 0; i < AFL_SAMPLES; i++) top = std::max(top, cl[i]);
  EXPECT_NEAR(top, 1.65, 1.65 * 0.05);
}
