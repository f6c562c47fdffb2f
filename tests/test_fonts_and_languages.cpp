// The text table's limits, every font's glyphs as the default data draws
// them, and a start of the framework in each of the six languages.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "gen_common.h"
#include "test_support.h"

namespace fs = std::filesystem;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

// ---------------------------------------------------------------------------
// The text table (headless; these run before the window opens)
// ---------------------------------------------------------------------------

class TextTable : public ::testing::Test {
protected:
  void SetUp() override
  {
    plat_opt.frames = 1L << 40;   // alerts never wait
    snprintf(txt_path, KL_STR, "%s/texts_program/", AV_TEST_FIXTURES);
    mnw.lang = 0;
  }
};

TEST_F(TextTable, LastIndexIsAccepted)
{
  snprintf(mnw.text[12], KL_STR, "%s", "left from before");
  MACIBM_read_texts("texts_last.txt");
  EXPECT_STREQ(mnw.text[699], "The last entry");
  EXPECT_STREQ(mnw.text[0], "The first entry");
  EXPECT_STREQ(mnw.text[350], "Airports");
  EXPECT_EQ(mnw.text[12][0], 0);   // the table is emptied first
}

TEST_F(TextTable, OnePastTheLastIsFatal)
{
  EXPECT_EXIT(MACIBM_read_texts("texts_too_many.txt"), ::testing::ExitedWithCode(1),
              "Too many text strings!(.|\n)*texts_too_many.txt");
}

TEST_F(TextTable, DuplicateIsFatalAndShowsTheFirstText)
{
  EXPECT_EXIT(MACIBM_read_texts("texts_duplicate.txt"), ::testing::ExitedWithCode(1),
              "Duplicate string readin!\nI already have:\nFirst text\n.*texts_duplicate.txt");
}

TEST_F(TextTable, NegativeFirstIndexLeavesTheTableEmpty)
{
  snprintf(mnw.text[3], KL_STR, "%s", "old");
  MACIBM_read_texts("texts_empty_first.txt");
  for (int i = 0; i < TEXT_MAX; i++) ASSERT_EQ(mnw.text[i][0], 0) << i;
}

TEST_F(TextTable, MissingFileIsFatal)
{
  EXPECT_EXIT(MACIBM_read_texts("no such texts.txt"), ::testing::ExitedWithCode(1),
              "Could not open text file!");
}

// ---------------------------------------------------------------------------
// Every font's glyphs, drawn from the default data in the window
// ---------------------------------------------------------------------------

static fs::path gl_dir;

static void start_framework()
{
  static bool started;
  if (started) return;
  started = true;
  gl_dir = fs::temp_directory_path() / ("kl_fonts_" + std::to_string(getpid()));
  fs::remove_all(gl_dir);
  make_data_folder(gl_dir);
  plat_opt.data_dir = gl_dir.string();
  plat_opt.prefs_dir = (gl_dir / "prefs").string();
  plat_opt.frames = 1L << 40;
  MACIBM_init();
  MACIBM_startwind(0, "ready to go");
}

// Glyph maps as characters: the character that selects glyph g.
static std::string full_map()
{
  std::string s = " 0123456789";
  for (char c = 'A'; c <= 'Z'; c++) s += std::string{c, (char)(c - 'A' + 'a')};
  return s + "!@#$%^&*()-_+=[]|\\':;<.>,?/`\"{}";
}

struct font_case {
  int font, tex;
  int s0_unused;   // documentation only: where its sheet places glyph 0
  int W, H;
  std::string chars;        // chars[g] selects glyph g
  std::vector<int> blank;   // glyphs drawn as the blank cell
  bool margins;             // the cell's last column and top row stay empty
};

static const unsigned char CLEAR[3] = {33, 141, 237};

static bool ink(const std::vector<unsigned char>& px, int x, int y)
{
  const unsigned char* p = &px[((size_t)y * 1024 + x) * 3];
  return std::abs(p[0] - CLEAR[0]) > 8 || std::abs(p[1] - CLEAR[1]) > 8 ||
         std::abs(p[2] - CLEAR[2]) > 8;
}

// Draws glyph g of the font in a grid with gaps and checks each cell: some
// ink inside, none in its margins, and none anywhere outside the cells.
static void check_font(const font_case& fc, int glyphs, const std::vector<std::string>& texts)
{
  glClearColor(CLEAR[0] / 255.0f, CLEAR[1] / 255.0f, CLEAR[2] / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const int pitch = 24, per_line = 40;
  std::vector<int> cx(glyphs), cy(glyphs);
  for (int g = 0; g < glyphs; g++) {
    cx[g] = 20 + (g % per_line) * pitch;
    cy[g] = 40 + (g / per_line) * pitch;
    OGL_string(0, (float)cx[g], (float)cy[g] + 2, texts[g].c_str(), 9999, fc.font);
  }
  glFinish();
  std::vector<unsigned char> px((size_t)1024 * 768 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());

  std::vector<char> in_cell((size_t)1024 * 768, 0);
  for (int g = 0; g < glyphs; g++) {
    int inside = 0, margin = 0;
    for (int y = cy[g]; y < cy[g] + fc.H; y++)
      for (int x = cx[g]; x < cx[g] + fc.W; x++) {
        in_cell[(size_t)y * 1024 + x] = 1;
        bool on = ink(px, x, y);
        if (fc.margins && (x == cx[g] + fc.W - 1 || y == cy[g] + fc.H - 1)) margin += on;
        else inside += on;
      }
    bool blank = std::find(fc.blank.begin(), fc.blank.end(), g) != fc.blank.end();
    if (blank) EXPECT_EQ(inside, 0) << "font " << fc.font << " glyph " << g << " should be blank";
    else EXPECT_GT(inside, 0) << "font " << fc.font << " glyph " << g << " is empty";
    EXPECT_EQ(margin, 0) << "font " << fc.font << " glyph " << g << " leaves its cell";
  }
  int stray = 0;
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) stray += !in_cell[(size_t)y * 1024 + x] && ink(px, x, y);
  EXPECT_EQ(stray, 0) << "font " << fc.font << " draws outside its cells";
}

static std::vector<std::string> one_char_texts(const std::string& chars)
{
  std::vector<std::string> t;
  for (char c : chars) t.push_back(std::string(1, c));
  return t;
}

TEST(Fonts, EveryGlyphOfEveryLatinFontIsInkedInsideItsCell)
{
  start_framework();
  ASSERT_TRUE(ogl_ready);
  int w = 0, h = 0;
  ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, 302, TEX_KEY, "panel_test_nearest", &w, &h), 1);
  ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, 304, TEX_KEY, "panel_test_linear", &w, &h), 1);
  set.cockpit_lite_on = 0;

  const std::string full = full_map();
  const std::string digits_a = "0123456789._- :", digits_b = "0123456789:CF-", digits_c = "0123456789.";
  std::vector<font_case> cases;
  for (int f : {100, 101, 103, 104, 105, 106}) cases.push_back({f, 300, 0, 6, 11, full, {0}, true});
  for (int f : {107, 108, 109, 112, 115}) cases.push_back({f, 302, 0, 6, 11, full, {0}, true});
  for (int f : {110, 111, 113, 114}) cases.push_back({f, 302, 0, 6, 11, digits_a, {13}, true});
  cases.push_back({116, 302, 0, 6, 11, digits_b, {}, true});
  // The large panel font stops at the back quote: its last row ends there.
  cases.push_back({119, 302, 0, 12, 22, full.substr(0, 91), {0}, true});
  // The linear sheet's cells start half a texel in and the quads are one
  // unit narrower or wider, so only the ink and the cell bounds are checked.
  cases.push_back({117, 304, 0, 5, 11, digits_c, {}, false});
  cases.push_back({118, 304, 0, 7, 11, digits_c, {}, false});
  for (const font_case& fc : cases) {
    SCOPED_TRACE("font " + std::to_string(fc.font));
    check_font(fc, (int)fc.chars.size(), one_char_texts(fc.chars));
  }
}

// The fonts the interface sheet's glyphs were drawn from, as the build ran
// its generator: the regular and the bold monospaced face.
static std::vector<std::string> interface_fonts()
{
  std::ifstream in(std::string(AV_DATA_DIR) + "../tools/generators.txt");
  for (std::string line; std::getline(in, line);)
    if (line.find("gen_interface") != std::string::npos) {
      std::vector<std::string> f;
      std::stringstream cols(line);
      for (std::string x; std::getline(cols, x, '\t');) f.push_back(x);
      if (f.size() == 5) return {f[3], f[4]};
    }
  return {};
}

// A glyph's ink in its 5 x 10 drawing area (the cell without its blank
// last column and top row), rows from the bottom, as '#' and '.'.
using glyph_mask = std::string;

static glyph_mask drawn_mask(const std::vector<unsigned char>& px, int cx, int cy)
{
  glyph_mask m;
  for (int y = 9; y >= 0; y--) {
    for (int x = 0; x < 5; x++) m += ink(px, cx + x, cy + y) ? '#' : '.';
    m += '\n';
  }
  return m;
}

// The same area as the reference face draws the character: centred across
// the five columns, its baseline two rows above the cell's bottom.
static glyph_mask reference_mask(gen::Font& f, char c)
{
  gen::Glyph g;
  std::vector<std::string> rows(10, std::string(5, '.'));
  if (f.render((unsigned char)c, true, g)) {
    const int pen = (5 - g.w) / 2 - g.left;
    for (int gy = 0; gy < g.h; gy++)
      for (int gx = 0; gx < g.w; gx++) {
        const int x = pen + g.left + gx, y = 2 + g.top - 1 - gy;
        if (g.cov[(size_t)gy * g.w + gx] >= 128 && x >= 0 && x < 5 && y >= 0 && y < 10) rows[9 - y][x] = '#';
      }
  }
  glyph_mask m;
  for (const std::string& r : rows) m += r + '\n';
  return m;
}

// Every printable character but the tilde (the Latin languages are written
// in them, accents taken off) draws in the program's fonts as the face it was made from
// draws it, and no two look alike: a V is no Y, a full stop no comma, and
// the double quote has a glyph.
TEST(Fonts, EveryPrintableCharacterDrawsAsItsReferenceGlyph)
{
  start_framework();
  ASSERT_TRUE(ogl_ready);
  const std::vector<std::string> faces = interface_fonts();
  ASSERT_EQ(faces.size(), 2u);
  const struct { int font; int face; } cases[] = {{100, 0}, {104, 1}, {106, 0}};
  for (const auto& fc : cases) {
    SCOPED_TRACE("font " + std::to_string(fc.font));
    gen::Font ref;
    ref.autohint = true;
    ASSERT_TRUE(ref.open(faces[(size_t)fc.face].c_str(), 9));
    glClearColor(CLEAR[0] / 255.0f, CLEAR[1] / 255.0f, CLEAR[2] / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const int pitch = 24, per_line = 40;
    std::string chars;
    for (int c = 33; c < 126; c++) chars += (char)c;   // all but the tilde, which has no cell
    for (size_t k = 0; k < chars.size(); k++)
      OGL_string(0, 20.0f + (float)(k % per_line) * pitch, 42.0f + (float)(k / per_line) * pitch,
                 std::string(1, chars[k]).c_str(), 9999, fc.font);
    glFinish();
    std::vector<unsigned char> px((size_t)1024 * 768 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    std::vector<glyph_mask> drawn;
    for (size_t k = 0; k < chars.size(); k++) {
      drawn.push_back(drawn_mask(px, 20 + (int)(k % per_line) * pitch, 40 + (int)(k / per_line) * pitch));
      EXPECT_EQ(drawn[k], reference_mask(ref, chars[k])) << "'" << chars[k] << "' drawn\n" << drawn[k];
      EXPECT_NE(drawn[k].find('#'), std::string::npos) << "'" << chars[k] << "' draws nothing";
    }
    for (size_t a = 0; a < chars.size(); a++)
      for (size_t b = a + 1; b < chars.size(); b++)
        EXPECT_NE(drawn[a], drawn[b]) << "'" << chars[a] << "' and '" << chars[b] << "' look alike";
    // The full stop sits on the baseline; the comma reaches below it.
    auto below_baseline = [&](char c) { return drawn[chars.find(c)].substr(8 * 6).find('#') != std::string::npos; };
    EXPECT_FALSE(below_baseline('.'));
    EXPECT_TRUE(below_baseline(','));
  }
}

TEST(Fonts, EveryKoreanGlyphTheFilesUseIsInkedInsideItsCell)
{
  start_framework();
  // The highest glyph number in the Korean menu and text files.
  int top = 0;
  for (const char* dir : {"menus", "text"}) {
    std::istringstream in(slurp(gl_dir / "Resources" / dir / "korean" / "Aerovant.txt"));
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream l(line);
      std::string code;
      int g;
      l >> code;
      while (l >> g) top = std::max(top, g);
    }
  }
  ASSERT_GT(top, 100);
  ASSERT_LT(top, 1000);
  std::string p = std::string(men_path) + "Korean:menu_text";
  int w = 0, h = 0;
  ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, 301, TEX_KEY, p.c_str(), &w, &h), 1);

  // Glyph g is the byte pair (g / 127 + 1, g % 127 + 1); the last cell of
  // each row of the sheet is left unused.
  std::vector<std::string> texts;
  std::vector<int> blank = {0};
  for (int g = 0; g <= top; g++) {
    texts.push_back(std::string{(char)(g / 127 + 1), (char)(g % 127 + 1)});
    if (g % 40 == 39) blank.push_back(g);
  }
  check_font({102, 301, 0, 13, 13, "", blank, true}, top + 1, texts);
}

// ---------------------------------------------------------------------------
// The framework started in each language
// ---------------------------------------------------------------------------

static std::string res_bytes(float x, float y, float c, int setres, int lang, int version = 3)
{
  std::string s = "i";
  auto put = [&](const void* p) { s.append((const char*)p, 4); };
  put(&version);
  put(&x);
  put(&y);
  put(&c);
  put(&setres);
  put(&lang);
  return s;
}

TEST(Languages, EachLanguageStartsWithNothingButTheGraphicsReport)
{
  for (int lang = 0; lang < 6; lang++) {
    SCOPED_TRACE("language " + std::to_string(lang));
    fs::path dir = fs::temp_directory_path() / ("kl_lang_" + std::to_string(getpid()) + "_" +
                                                std::to_string(lang));
    fs::remove_all(dir);
    make_data_folder(dir / "program");
    fs::create_directories(dir / "prefs");
    {
      std::ofstream f(dir / "prefs" / "Avsuite 6 Language & Res.prf", std::ios::binary);
      f << res_bytes(1024, 768, 32, 0, lang);
    }
    std::string cmd = "'" AV_DEMO_EXE "' --data '" + (dir / "program").string() + "' --prefs '" +
                      (dir / "prefs").string() + "' --frames 3 >'" + (dir / "out").string() +
                      "' 2>'" + (dir / "err").string() + "' </dev/null";
    int rc = system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0) << slurp(dir / "err");
    EXPECT_EQ(slurp(dir / "err"), "");

    const std::string report = slurp(dir / "program" / "Error.out");
    EXPECT_EQ(report.rfind("OpenGL Situation:\n", 0), 0u) << report;
    size_t end = report.find("num_tex_units    :");
    ASSERT_NE(end, std::string::npos) << report;
    end = report.find("\n\n\n", end);
    ASSERT_NE(end, std::string::npos) << report;
    EXPECT_EQ(report.substr(end + 3), "") << "language " << lang;
    // The language stays as chosen.
    EXPECT_EQ(slurp(dir / "prefs" / "Avsuite 6 Language & Res.prf").substr(21, 4),
              res_bytes(1024, 768, 32, 0, lang).substr(21, 4));
    fs::remove_all(dir);
  }
}
