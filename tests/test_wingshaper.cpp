// The airfoil editor's own routines in a real window: the new airfoil, the
// checked save and the read that never ends the program, the re-save of the
// "Airfoils" folder, the stall-angle limits of its fields and the curves as
// they show on the screen in both angle ranges.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "FOIL_PROCS.h"
#include "KL_FOILS.h"
#include "KL_GRAPH.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { foil_update(); }
void APPLICATION_handlekey(int kind, int code) { foil_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { foil_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

std::string g_root;   // the program folder and the settings folder below it

class WindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    char tmpl[] = "/tmp/av_wingshaper_XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    g_root = made;
    make_data_folder(g_root + "/data");
    // An "Airfoils" folder of its own, with copies of the default airfoils.
    const fs::path mine = fs::path(g_root) / "data" / "Airfoils";
    fs::remove(mine);
    fs::create_directories(mine);
    for (const auto& e : fs::directory_iterator(fs::path(AV_DATA_DIR) / "Airfoils"))
      fs::copy_file(e.path(), mine / e.path().filename());
    plat_opt.data_dir = g_root + "/data";
    plat_opt.prefs_dir = g_root;
    plat_opt.frames = 1L << 40;   // unattended: no question waits for a person
    MACIBM_program = PROG_WINGSHAPER;
    MACIBM_init();
    MACIBM_startwind(0, "airfoil editor");
  }
  void TearDown() override
  {
    MACIBM_finishup();
    fs::remove_all(g_root);
  }
};

::testing::Environment* const window_environment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

fs::path airfoils() { return fs::path(g_root) / "data" / "Airfoils"; }

std::vector<std::string> lines_of(const std::string& s)
{
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The file's text with line 4's values separated by two spaces: a file the
// reader takes as it is and the writer writes differently.
std::string widened(const std::string& text)
{
  std::vector<std::string> l = lines_of(text);
  std::string w;
  for (char c : l.at(3)) w += (c == ' ') ? std::string("  ") : std::string(1, c);
  l[3] = w;
  std::string out;
  for (const std::string& x : l) out += x + "\n";
  return out;
}

class Wingshaper : public ::testing::Test {
 protected:
  void SetUp() override
  {
    mnw.top_win = 0;
    mnw.win_dx = 1024;
    mnw.win_dy = 768;
    mnw.mouse_clicked = 0;
    mnw.mx = mnw.my = -1000;
    memset(&fset, 0, sizeof fset);
    new_foil();
  }
};

}  // namespace

TEST_F(Wingshaper, NewAirfoilHasTheDefaultParametersAndItsTables)
{
  afl[0].cl[0][0][0][360] = 99;
  fset.has_path = fset.foil_mod = 1;
  new_foil();
  const airf_struct& f = afl[0];
  EXPECT_FLOAT_EQ(f.re_num[0][0][0], 4.5f);
  EXPECT_FLOAT_EQ(f.clB[0][0][0], 0.25f);
  EXPECT_FLOAT_EQ(f.Dmin, 0.0065f);
  EXPECT_FLOAT_EQ(f.cmal2, -10);
  EXPECT_FLOAT_EQ(f.cm4, -0.075f);
  EXPECT_FLOAT_EQ(f.almin, -15);
  EXPECT_FLOAT_EQ(f.almax, 15);
  EXPECT_EQ(fset.has_path, 0);
  EXPECT_EQ(fset.foil_mod, 0);
  EXPECT_STREQ(fset.foil_name, "Untitled.afl");
  // The tables are the curves: lift at zero is the intercept, at +5 degrees
  // above it by the slope.
  EXPECT_NEAR(f.cl[0][0][0][360], ret_cl(0, 0, 0, 0, 0), 1e-6);
  EXPECT_NEAR(f.cl[0][0][0][410], 0.25f + 5 * 0.102f, 0.02f);
  EXPECT_GT(f.cd[0][0][0][630], 1.0f) << "flat-plate drag at 90 degrees";
}

TEST_F(Wingshaper, ASavedAirfoilReadsBackTheSame)
{
  afl[0].clB[0][0][0] = -0.1234f;
  afl[0].almax = 12.5f;
  generate_cl_cd_cm(0, 0, 0, 0);
  static airf_struct saved;
  memcpy(&saved, &afl[0], sizeof saved);
  const fs::path p = fs::path(g_root) / "round.afl";
  fset.foil_mod = 1;
  ASSERT_EQ(foil_write_checked(p.c_str()), 1);
  EXPECT_EQ(fset.foil_mod, 0);
  new_foil();
  ASSERT_EQ(foil_read(p.c_str()), 1);
  EXPECT_EQ(afl[0].clB[0][0][0], -0.1234f);
  EXPECT_EQ(afl[0].almax, 12.5f);
  EXPECT_EQ(afl[0].Dpow, saved.Dpow);
  for (int i = 0; i < AFL_SAMPLES; i++) {
    ASSERT_NEAR(afl[0].cl[0][0][0][i], saved.cl[0][0][0][i], 6e-6) << i;
    ASSERT_NEAR(afl[0].cd[0][0][0][i], saved.cd[0][0][0][i], 6e-6) << i;
    ASSERT_NEAR(afl[0].cm[0][0][0][i], saved.cm[0][0][0][i], 6e-6) << i;
  }
  // Saved again, the file is the same to the byte, and no temporary stays.
  const std::string first = slurp(p);
  ASSERT_EQ(foil_write_checked(p.c_str()), 1);
  EXPECT_EQ(slurp(p), first);
  for (const auto& e : fs::directory_iterator(g_root))
    EXPECT_EQ(e.path().filename().string().find(".afl."), std::string::npos) << e.path();
}

TEST_F(Wingshaper, TheDefaultAirfoilsSaveToTheSameBytes)
{
  int seen = 0;
  for (const auto& e : fs::directory_iterator(fs::path(AV_DATA_DIR) / "Airfoils")) {
    const fs::path copy = fs::path(g_root) / e.path().filename();
    fs::copy_file(e.path(), copy, fs::copy_options::overwrite_existing);
    ASSERT_EQ(foil_read(copy.c_str()), 1) << copy;
    ASSERT_EQ(foil_write_checked(copy.c_str()), 1) << copy;
    EXPECT_EQ(slurp(copy), slurp(e.path())) << copy;
    fs::remove(copy);
    seen++;
  }
  EXPECT_GE(seen, 3);
}

TEST_F(Wingshaper, AFileTheReaderWouldEndTheProgramForLeavesTheAirfoil)
{
  afl[0].Lstall = 1.234f;
  const fs::path bad = fs::path(g_root) / "bad.afl";
  spit(bad, "I\n650 version\n9999 device type code\n1 2 3\n");
  EXPECT_EQ(foil_read(bad.c_str()), 0);
  EXPECT_EQ(afl[0].Lstall, 1.234f);
  spit(bad, "not an airfoil at all\n");
  EXPECT_EQ(foil_read(bad.c_str()), 0);
  EXPECT_EQ(foil_read((g_root + "/missing.afl").c_str()), 0);
  EXPECT_EQ(afl[0].Lstall, 1.234f);
}

TEST_F(Wingshaper, ASaveThatWouldNotReadBackKeepsTheOldFile)
{
  const fs::path p = fs::path(g_root) / "keep.afl";
  ASSERT_EQ(foil_write_checked(p.c_str()), 1);
  const std::string old = slurp(p);
  // A value the reader refuses: the writer's own check stops it first.
  afl[0].Lstall = NAN;
  fset.foil_mod = 1;
  EXPECT_EQ(foil_write_checked(p.c_str()), 0);
  EXPECT_EQ(fset.foil_mod, 1);
  EXPECT_EQ(slurp(p), old);
  // A folder that cannot take the temporary.
  const fs::path ro = fs::path(g_root) / "ro";
  fs::create_directories(ro);
  new_foil();
  ASSERT_EQ(foil_write_checked((ro / "x.afl").c_str()), 1);
  const std::string x = slurp(ro / "x.afl");
  fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
  afl[0].clB[0][0][0] = 0.3f;
  if (access(ro.c_str(), W_OK) != 0) {   // not when the tests run as root
    EXPECT_EQ(foil_write_checked((ro / "x.afl").c_str()), 0);
    EXPECT_EQ(slurp(ro / "x.afl"), x);
  }
  fs::permissions(ro, fs::perms::owner_all);
}

TEST_F(Wingshaper, ResaveRewritesTheAirfoilFilesOfTheFolderOnly)
{
  const fs::path dir = airfoils();
  const fs::path src = fs::path(AV_DATA_DIR) / "Airfoils" / "NACA 2412 (popular).afl";
  const std::string good = slurp(src), wide = widened(good);
  ASSERT_NE(wide, good);
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  spit(dir / "A one.afl", wide);
  spit(dir / "B.AFL", wide);
  spit(dir / "C two.afl", wide);
  const std::string damaged = "I\n650 version\n4321 device type code\n1 2 3\n";
  spit(dir / "Broken.afl", damaged);
  spit(dir / "notes.txt", wide);
  fs::create_directories(dir / "sub.afl");
  spit(dir / "sub.afl" / "inner.afl", wide);
  spit(fs::path(g_root) / "outside.afl", wide);
  fs::create_symlink(fs::path(g_root) / "outside.afl", dir / "link.afl");

  EXPECT_EQ(resave_all_foils(), 3);
  for (const char* n : {"A one.afl", "B.AFL", "C two.afl"}) EXPECT_EQ(slurp(dir / n), good) << n;
  EXPECT_FALSE(fs::exists(dir / "B.afl")) << "the name keeps its case";
  EXPECT_EQ(slurp(dir / "Broken.afl"), damaged);
  EXPECT_EQ(slurp(dir / "notes.txt"), wide);
  EXPECT_EQ(slurp(dir / "sub.afl" / "inner.afl"), wide) << "the sub-folder is not entered";
  EXPECT_EQ(slurp(fs::path(g_root) / "outside.afl"), wide) << "the link is not followed";
  const std::string err = slurp(fs::path(g_root) / "data" / "Error.out");
  EXPECT_NE(err.find((dir / "Broken.afl").string()), std::string::npos) << err;
  // The last file written is the airfoil being edited.
  EXPECT_STREQ(fset.foil_name, "C two.afl");
  EXPECT_EQ(fset.has_path, 1);
  EXPECT_EQ(std::string(fset.foil_path), (dir / "C two.afl").string());
}

namespace {
int g_answer = 0, g_asked = 0;
int answer_question(const char*, int cancel)
{
  g_asked++;
  EXPECT_EQ(cancel, 1) << "the question offers Cancel";
  return g_answer;
}
}  // namespace

TEST_F(Wingshaper, ResaveAsksTheSaveQuestionBeforeReadingOverUnsavedChanges)
{
  const fs::path dir = airfoils();
  const fs::path src = fs::path(AV_DATA_DIR) / "Airfoils" / "NACA 2412 (popular).afl";
  const std::string good = slurp(src), wide = widened(good);
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  const fs::path edit = fs::path(g_root) / "edited.afl";
  foil_ask_save = answer_question;
  struct { int answer; int resaved; int edit_written; } rows[] = {
      {3, 0, 0},   // Cancel: nothing is re-saved, the changes stay
      {2, 1, 0},   // Don't Save: the changes are given up
      {1, 1, 1},   // Save: the airfoil is written first
  };
  for (const auto& r : rows) {
    spit(dir / "A.afl", wide);
    new_foil();
    ASSERT_EQ(foil_write_checked(edit.c_str()), 1);
    const std::string before = slurp(edit);
    snprintf(fset.foil_name, sizeof fset.foil_name, "%s", "edited.afl");
    snprintf(fset.foil_path, sizeof fset.foil_path, "%s", edit.c_str());
    fset.has_path = 1;
    afl[0].clB[0][0][0] += 0.25f;
    fset.foil_mod = 1;
    g_answer = r.answer;
    g_asked = 0;
    EXPECT_EQ(resave_all_foils(), r.resaved) << "answer " << r.answer;
    EXPECT_EQ(g_asked, 1) << "answer " << r.answer;
    EXPECT_EQ(slurp(dir / "A.afl"), r.resaved ? good : wide) << "answer " << r.answer;
    EXPECT_EQ(slurp(edit) != before, r.edit_written != 0) << "answer " << r.answer;
    if (!r.resaved) {
      EXPECT_EQ(fset.foil_mod, 1) << "the changes are still unsaved";
      EXPECT_STREQ(fset.foil_name, "edited.afl");
    }
  }
  // Without unsaved changes there is no question.
  spit(dir / "A.afl", wide);
  fset.foil_mod = 0;
  g_asked = 0;
  EXPECT_EQ(resave_all_foils(), 1);
  EXPECT_EQ(g_asked, 0);
  foil_ask_save = MACIBM_nuke_alert;
}

TEST_F(Wingshaper, TheGraphMapsSamplesAndValuesToTheWindow)
{
  struct { float i; int full; float x; } rows[] = {
      {160, 0, 422}, {560, 0, 973}, {360, 0, 697.5f}, {100, 0, 422 - 60 * 551.0f / 400},
      {0, 1, 422}, {160, 1, 422 + 551 * 4.0f / 9}, {360, 1, 697.5f},
      {560, 1, 973 - 551 * 4.0f / 9}, {720, 1, 973}, {640, 1, 973 - 551 * 2.0f / 9},
  };
  for (const auto& r : rows) {
    EXPECT_NEAR(foil_sample_x(r.i, r.full), r.x, 0.01f) << r.i << " " << r.full;
    if (r.x >= FOIL_GX1 && r.x <= FOIL_GX2) {
      EXPECT_EQ(foil_sample_at(r.x, r.full), (int)r.i);
    }
  }
  EXPECT_EQ(foil_sample_at(0, 0), 160);
  EXPECT_EQ(foil_sample_at(2000, 1), 720);
  EXPECT_FLOAT_EQ(foil_value_y(-1), 62);
  EXPECT_FLOAT_EQ(foil_value_y(0), 374);
  EXPECT_FLOAT_EQ(foil_value_y(1), 686);
}

// A click on the leftmost digit box of a stall-angle field, above (up) or
// below (down) its middle.
void click_digit(float x, float y, bool up)
{
  mnw.mx = x + 5;
  mnw.my = up ? y + 10 : y - 5;
  mnw.mouse_clicked = 1;
  foil_update();
  mnw.mouse_clicked = 0;
  mnw.mx = mnw.my = -1000;
}

TEST_F(Wingshaper, TheStallAnglesAreHeldWithinTheirLimits)
{
  // almin at (58, 132), almax at (298, 132): five digits, three decimals,
  // the leftmost box steps by 10 degrees.
  for (int k = 0; k < 3; k++) click_digit(58, 132, true);
  EXPECT_FLOAT_EQ(afl[0].almin, -10.001f);
  for (int k = 0; k < 3; k++) click_digit(58, 132, false);
  EXPECT_FLOAT_EQ(afl[0].almin, -19.999f);
  for (int k = 0; k < 3; k++) click_digit(298, 132, false);
  EXPECT_FLOAT_EQ(afl[0].almax, 10.001f);
  for (int k = 0; k < 3; k++) click_digit(298, 132, true);
  EXPECT_FLOAT_EQ(afl[0].almax, 19.999f);
  EXPECT_EQ(fset.foil_mod, 1);
}

TEST_F(Wingshaper, AChangedFieldRegeneratesTheTables)
{
  // The lift intercept (58, 532), five digits, four decimals: the leftmost
  // box steps by 1.
  const float before = afl[0].cl[0][0][0][360];
  click_digit(58, 532, true);
  EXPECT_FLOAT_EQ(afl[0].clB[0][0][0], 1.25f);
  EXPECT_NEAR(afl[0].cl[0][0][0][360], before + 1, 1e-4);
  EXPECT_EQ(fset.foil_mod, 1);
}

namespace {

// Rows of column x (pixels) that show magenta, the drag curve's colour
// here: red and blue well above green.  A line drawn smooth covers a pixel
// only in part, so the hue is what tells it from the rest.
std::vector<int> magenta_rows(int x)
{
  std::vector<unsigned char> px(768 * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, 0, 1, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  std::vector<int> rows;
  for (int y = (int)FOIL_GY1; y <= (int)FOIL_GY2; y++) {
    const unsigned char* p = &px[(size_t)y * 4];
    if (p[0] - p[1] > 30 && p[2] - p[1] > 30) rows.push_back(y);
  }
  return rows;
}

}  // namespace

TEST_F(Wingshaper, TheDragCurveIsShownAHundredTimesTallerInTheNarrowRange)
{
  // The drag curve's colour made one nothing else on the screen uses.
  OGL_assigncolor(72, 1.0f, 0.0f, 1.0f);
  const float* cd = afl[0].cd[0][0][0];
  // Narrow range: near zero degrees the drag (about 0.0066) stands some 100
  // pixels above the zero line, drawn at 50 times its value.
  fset.full_range = 0;
  foil_update();
  glFinish();
  std::vector<int> rows = magenta_rows(700);
  ASSERT_FALSE(rows.empty());
  EXPECT_NEAR(rows.front(), foil_value_y(cd[foil_sample_at(700, 0)] * 50), 3);
  EXPECT_GT(rows.front(), 374 + 80);
  // Full range: at 90 degrees the flat-plate drag, drawn at half its value;
  // near zero degrees nothing of the curve stands clear of the zero line.
  fset.full_range = 1;
  foil_update();
  glFinish();
  const float x90 = foil_sample_x(630, 1);
  rows = magenta_rows((int)std::lround(x90));
  ASSERT_FALSE(rows.empty());
  EXPECT_NEAR(rows.front(), foil_value_y(cd[630] * 0.5f), 3);
  for (int y : magenta_rows(700)) EXPECT_LE(y, 374 + 6) << "drawn tall in the full range";
  OGL_fill_palette();
  fset.full_range = 0;
}
