// BMP reading and writing, textures and their index rules, the fatal
// bitmap alerts, screenshots.
#include "test_KL_GRAPH_util.h"

#include <array>

static const rgb_px MAGENTA = {255, 0, 255};

// Red carries the column, green the row and blue stays constant, so a shifted row, a swapped axis
// or exchanged channels show in one texel. Row 2, column 1 gives (11, 42, 7). Rows count from the
// bottom, as in the file.
static rgb_px pattern(int r, int c) { return {10 * c + 1, 20 * r + 2, 7}; }

// Expects four bytes per texel, which is how tex_pixels() hands back even a three-byte texture. w
// is the width of the image that was read, and neither r nor c is checked against it.
static const unsigned char* texel(const std::vector<unsigned char>& v, int w, int r, int c)
{
  return v.data() + ((size_t)r * w + c) * 4;
}

// Leaving out a, or passing a negative one, skips the alpha check; the failure text then shows -1
// as the expected alpha. Returning a result object instead of a bool puts all the channels into
// the message.
static ::testing::AssertionResult texel_is(const unsigned char* p, int r, int g, int b, int a = -1)
{
  if (p[0] == r && p[1] == g && p[2] == b && (a < 0 || p[3] == a))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "texel is (" << (int)p[0] << ", " << (int)p[1] << ", "
                                       << (int)p[2] << ", " << (int)p[3] << "), expected (" << r
                                       << ", " << g << ", " << b << ", " << a << ")";
}

// The resolution setting mnw.tres decides how far textures are reduced, and the window position
// shifts instruments. Both are globals shared by the whole program, so they are put back after
// each test.
class Bitmaps : public ::testing::Test {
 protected:
  int tres_saved = 0;
  void SetUp() override { tres_saved = mnw.tres; }
  void TearDown() override
  {
    mnw.tres = tres_saved;
    mnw.win_x = mnw.win_y = 0;
  }
};

// ===========================================================================
// Reading: padding, layouts, names
// ===========================================================================

TEST_F(Bitmaps, PaddedRowsReadWhole)
{
  // Setting 4 is full resolution, so at this index the uploaded size equals the file's size.
  mnw.tres = 4;
  // BMP rows are padded to a multiple of 4 bytes: width 1 is 3 + 1, width 2 is 6 + 2 and width 4
  // is 12 with no padding. Textures need power-of-two sizes, so the remaining paddings are tested
  // through the screen image.
  for (int w : {1, 2, 4}) {
    bmp_spec s;
    s.w = w;
    s.h = 2;
    std::string name = "pad" + std::to_string(w);
    write_bitmap(name, s, pattern);
    for (int type : {TEX_RGB, TEX_KEY}) {
      int gw = 0, gh = 0;
      ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, 100, type, name.c_str(), &gw, &gh), 1);
      EXPECT_EQ(gw, w);
      EXPECT_EQ(gh, 2);
      // Memory is booked by the type's bytes per texel. For width 1 that is 1 x 2 x 3 = 6, or 8
      // with alpha.
      EXPECT_EQ(ram.vram[100], w * 2 * (type == TEX_RGB ? 3 : 4));
      int tw, th;
      auto v = tex_pixels(100, 0, &tw, &th);
      ASSERT_EQ(tw, w);
      for (int r = 0; r < 2; r++)
        for (int c = 0; c < w; c++) {
          rgb_px p = pattern(r, c);
          EXPECT_TRUE(texel_is(texel(v, w, r, c), p.r, p.g, p.b, 255))
              << "width " << w << " type " << type << " at " << r << "," << c;
        }
    }
  }
}

TEST_F(Bitmaps, PaddedRowsReadRowByRowIntoTheScreenImage)
{
  // These widths are open to the screen image, which has no power-of-two rule. Their rows of 9,
  // 15, 18 and 21 bytes need 3, 1, 2 and 3 bytes of padding.
  for (int w : {3, 5, 6, 7}) {
    // Starts from zeros so that the check behind the row can tell an untouched texel from a
    // written one.
    memset(scratch_array, 0, SCRATCH_BYTES);
    bmp_spec s;
    s.w = w;
    s.h = 3;
    std::string name = "screen" + std::to_string(w);
    write_bitmap(name, s, pattern);
    int gw = 0, gh = 0;
    ASSERT_EQ(OGL_texbmp(BMP_SCREEN, 0, TEX_RGB, name.c_str(), &gw, &gh), 1);
    EXPECT_EQ(gw, w);
    for (int r = 0; r < 3; r++)
      for (int c = 0; c < w; c++) {
        // Rows in the screen image are 1024 texels of 4 bytes apart whatever the picture's width,
        // so row 1 starts at byte 4096.
        const unsigned char* p = scratch_array + ((size_t)r * 1024 + c) * 4;
        rgb_px e = pattern(r, c);
        EXPECT_TRUE(texel_is(p, e.r, e.g, e.b, 255)) << "width " << w << " at " << r << "," << c;
      }
    // Looks at the alpha of the texel just right of row 0; padding bytes taken for a pixel would
    // have set it to 255.
    EXPECT_EQ(scratch_array[(size_t)w * 4 + 3], 0) << "nothing past the row";
  }
}

TEST_F(Bitmaps, PanelInstrumentAtItsPositionKeyedOut)
{
  memset(scratch_array, 0, SCRATCH_BYTES);
  bmp_spec s;
  s.w = 4;
  s.h = 2;
  write_bitmap("instrument", s, [](int r, int c) { return (r == 0 && c == 1) ? MAGENTA : pattern(r, c); });
  // The scale is looked up under the number added to TEX_INSTRUMENT, here 3.
  pln[0].ins_size[3] = 1;
  mnw.win_x = 10;
  mnw.win_y = 20;
  // Packs x = 100 and y = 50 into one integer, 51005050. The 5000 added to each keeps both halves
  // positive for positions somewhat left of or below the origin.
  int packed = (100 + 5000) * 10000 + (50 + 5000);
  int w, h;
  ASSERT_EQ(OGL_texbmp(BMP_SCREEN, packed, TEX_INSTRUMENT + 3, "instrument", &w, &h), 1);
  auto at = [](int r, int c) { return scratch_array + ((size_t)r * 1024 + c) * 4; };
  rgb_px e = pattern(1, 2);
  // The window position is added to the panel position: column 100 + 10 and row 50 + 20 are the
  // picture's lower left corner. Source texel (1, 2) therefore lands at row 71, column 112.
  EXPECT_TRUE(texel_is(at(71, 112), e.r, e.g, e.b, 255));
  EXPECT_TRUE(texel_is(at(70, 111), 0, 0, 0, 0)) << "the key colour keeps what was there";

  // An instrument twice its size paints 2 x 2 blocks.
  memset(scratch_array, 0, SCRATCH_BYTES);
  pln[0].ins_size[3] = 2;
  ASSERT_EQ(OGL_texbmp(BMP_SCREEN, packed, TEX_INSTRUMENT + 3, "instrument", &w, &h), 1);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 4);
  // At scale 2 source texel (1, 2) starts at row 70 + 2 and column 110 + 4 and fills the 2 x 2
  // block from there.
  for (int dr : {0, 1})
    for (int dc : {0, 1}) EXPECT_TRUE(texel_is(at(72 + dr, 114 + dc), e.r, e.g, e.b, 255));
  // The fixture does not restore the instrument sizes, so the test does it itself.
  pln[0].ins_size[3] = 1;
}

TEST_F(Bitmaps, NamesAndFolders)
{
  mnw.tres = 4;
  bmp_spec s;
  s.w = s.h = 2;
  plat_make_folders(test_folder() + "Resources/bitmaps/Sub Folder");
  // Written with a lower-case extension, while the names below differ in case, in the extension or
  // in the folder part; all must reach this one file.
  write_bitmap("Sub Folder/MixedCase", s, pattern, ".bmp");
  int w, h;
  // Folders with ':', names matched case-blind, ".bmp" in any case kept.
  EXPECT_EQ(OGL_texbmp(BMP_TEXTURE, 101, TEX_RGB, "sub folder:mixedcase", &w, &h), 1);
  EXPECT_EQ(OGL_texbmp(BMP_TEXTURE, 101, TEX_RGB, "Sub Folder:MixedCase.bmp", &w, &h), 1);
  // A name that starts with the program folder is used as it stands.
  std::string full = std::string(app_path) + "Resources:bitmaps:Sub Folder:MixedCase";
  EXPECT_EQ(OGL_texbmp(BMP_TEXTURE, 101, TEX_RGB, full.c_str(), &w, &h), 1);
}

TEST_F(Bitmaps, PixelsAfterALongerHeader)
{
  mnw.tres = 4;
  bmp_spec s;
  s.w = s.h = 2;
  auto v = make_bmp_bytes(s, pattern);
  // An ordinary header is 14 + 40 = 54 bytes. With 16 bytes inserted the pixels begin at 70, which
  // the field at byte 10 now says. A reader that assumed 54 would take the filler 0xAB for
  // colours.
  v.insert(v.begin() + 54, 16, 0xAB);   // 16 bytes of a longer info header
  put32(v, 10, 70);
  FILE* f = fopen((test_folder() + "Resources/bitmaps/longhead.BMP").c_str(), "wb");
  fwrite(v.data(), 1, v.size(), f);
  fclose(f);
  int w, h;
  ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, 102, TEX_RGB, "longhead", &w, &h), 1);
  int tw, th;
  auto t = tex_pixels(102, 0, &tw, &th);
  EXPECT_TRUE(texel_is(texel(t, 2, 0, 0), 1, 2, 7));
  EXPECT_TRUE(texel_is(texel(t, 2, 1, 1), 11, 22, 7));
}

TEST_F(Bitmaps, MissingTextureGivesTheCheckerboard)
{
  int w = 0, h = 0;
  EXPECT_EQ(OGL_texbmp(BMP_TEXTURE, 103, TEX_RGB, "no such picture", &w, &h), 0);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(ram.vram[103], 16 * 16 * 3);
  int tw, th;
  auto v = tex_pixels(103, 0, &tw, &th);
  ASSERT_EQ(tw, 16);
  // The squares alternate with row + column: even sums are 100 and odd ones 200, so (5, 3) with
  // sum 8 is dark.
  EXPECT_TRUE(texel_is(texel(v, 16, 0, 0), 100, 100, 100));
  EXPECT_TRUE(texel_is(texel(v, 16, 0, 1), 200, 200, 200));
  EXPECT_TRUE(texel_is(texel(v, 16, 5, 3), 100, 100, 100));
  // A missing custom panel also just returns 0, whereas a missing default panel is fatal in the
  // alert tests below.
  EXPECT_EQ(OGL_texbmp(BMP_PANEL_CUSTOM, 0, TEX_RGB, "no such panel", &w, &h), 0);
}

// ===========================================================================
// Fatal bitmap errors: each ends the program with its own alert
// ===========================================================================

// A regular expression that matches `s` literally.
static std::string literally(const std::string& s)
{
  std::string out;
  // Paths contain dots and the messages contain parentheses. Unescaped, these would act as
  // operators and the pattern could match a different text or miss the right one.
  for (char c : s) {
    if (strchr(".[]()*+?{}|^$\\", c)) out += '\\';
    out += c;
  }
  return out;
}

using alert_lines = std::array<std::string, 4>;

// Runs `what` in a child process, which must end with exit status 1 through
// exactly this alert: its lines, in order and nothing between them, are what
// the child showed last on stderr and the last four lines of its "Error.out".
// Each child starts its own "Error.out", so no case can pass on the lines
// another case logged.
static void expect_alert(const std::function<void()>& what, const alert_lines& lines,
                         const std::string& label)
{
  // Empty lines are left out of the stderr pattern but kept in the log text. An alert of two lines
  // and two blanks is thus two lines on stderr and four in the log. The bell character and the end
  // anchor make sure nothing follows the alert.
  std::string shown;
  for (const std::string& l : lines)
    if (!l.empty()) shown += literally(l) + "\n";
  shown += "\a$";
  // The statement runs in a child process, so its changes to memory are lost to the parent. Its
  // log file remains, and that is what the next lines read.
  EXPECT_EXIT(what(), ::testing::ExitedWithCode(1), shown) << label;
  std::string logged;
  for (const std::string& l : lines) logged += l + "\n";
  const std::string log = error_out();
  // The length is compared first, because subtracting from a shorter log would wrap around to a
  // huge position.
  const bool ends = log.size() >= logged.size() &&
                    log.compare(log.size() - logged.size(), logged.size(), logged) == 0;
  // On failure the last 600 characters of the log are shown, or all of it when it is shorter.
  EXPECT_TRUE(ends) << label << ": \"Error.out\" does not end with\n" << logged << "but with\n"
                    << log.substr(log.size() > 600 ? log.size() - 600 : 0);
}

// The file as the alerts name it: its real path, the data's ':' between
// names turned into the system's separator.
static std::string bmp_file(const char* name)
{
  // Expects the name without an extension and adds the upper-case one, since that is how
  // write_bitmap() leaves files by default here.
  std::string p = std::string(bmp_path) + name + ".BMP";
  for (char& c : p)
    if (c == ':') c = '/';
  return p;
}

TEST(BitmapAlerts, MissingFilesInTheStrictModes)
{
  int w, h;
  // Screen images and default panels have no substitute, so a missing file ends the program. The
  // two use different first lines.
  expect_alert([&] { OGL_texbmp(BMP_SCREEN, 0, TEX_RGB, "absent", &w, &h); },
               {"Can't open bitmap!", bmp_file("absent"), "", ""}, "screen image");
  expect_alert([&] { OGL_texbmp(BMP_PANEL_DEFAULT, 0, TEX_KEY, "absent panel", &w, &h); },
               {"Can't open panel!", bmp_file("absent panel"), "", ""}, "default panel");
}

TEST(BitmapAlerts, BadHeaders)
{
  const std::string zero_dim =
      "OGL_mini_me: Trying to create a texture either less than 1 or greater than 1024 in dimension!";
  const std::string zero_why =
      "ZERO-dim textures are invalid for OpenGL, and textures greater than 1024 are invalid for Aerovant!";
  // The last number shortens the file. A 4 x 4 picture has 54 + 4 x 12 = 102 bytes: 5 fewer ends
  // inside the pixels, and 52 fewer leaves 50, inside the header. A negative height, which BMP
  // uses for top-down rows, gets the same alert as a zero width.
  struct { const char* name; bmp_spec spec; alert_lines lines; } cases[] = {
    {"notbmp", {4, 4, 24, 0, "XX", 0},
     {"Trying to read a texture bitmap that is not a bitmap", "This picture file is damaged: it is empty, or no bitmap.", ""}},
    {"wide", {1025, 1, 24, 0, "BM", 0}, {"Bitmap too wide! (max is 1024)", "", ""}},
    {"tall", {1, 1025, 24, 0, "BM", 0}, {"Bitmap too tall! (max is 1024)", "", ""}},
    {"deep", {4, 4, 32, 0, "BM", 0}, {"Wrong bitmap color depth for texture!", "We need 24-bit color.", ""}},
    {"shallow", {4, 4, 8, 0, "BM", 0}, {"Wrong bitmap color depth for texture!", "We need 24-bit color.", ""}},
    {"packed", {4, 4, 24, 1, "BM", 0}, {"Bitmap is compressed!", "", ""}},
    {"shortpix", {4, 4, 24, 0, "BM", 5}, {"File-scanning error!", "This picture file is damaged: it ends early.", "file:"}},
    {"shorthead", {4, 4, 24, 0, "BM", 52}, {"File-scanning error!", "This picture file is damaged: it ends early.", "file:"}},
    {"empty", {0, 4, 24, 0, "BM", 0}, {zero_dim, "I cannot do this!", zero_why}},
    {"topdown", {4, -4, 24, 0, "BM", 0}, {zero_dim, "I cannot do this!", zero_why}},
  };
  // All the files are written by the parent first, so the children merely read them.
  for (auto& c : cases) write_bitmap(c.name, c.spec, pattern);
  for (auto& c : cases) {
    alert_lines lines = c.lines;
    // The table leaves the fourth line empty, and it is filled in here from the case name.
    lines[3] = bmp_file(c.name);   // the path is always the last line
    int w, h;
    expect_alert([&] { OGL_texbmp(BMP_TEXTURE, 104, TEX_RGB, c.name, &w, &h); }, lines, c.name);
  }
}

TEST(BitmapAlerts, SizeRules)
{
  bmp_spec panel;
  panel.w = 1024;
  panel.h = 768;
  write_bitmap("old panel", panel, pattern);
  int w, h;
  // The size must be exactly 1024 x 750. Unlike a missing custom panel, which returns 0, one of
  // the wrong size ends the program.
  expect_alert([&] { OGL_texbmp(BMP_PANEL_CUSTOM, 0, TEX_KEY, "old panel", &w, &h); },
               {"Custom cockpit bitmap is not 1024 x 750 pixels! The cockpit bitmap must be 1024 x 750 pixels, with 24 bit RGB color.",
                "You are probably trying to use a custom cockpit from an older version of Aerovant that is not the right size.",
                "Throw this obsolete panel away.", bmp_file("old panel")},
               "old panel");

  // 48 is not a power of two, which is the first thing the message demands of the height.
  bmp_spec odd;
  odd.w = 64;
  odd.h = 48;
  write_bitmap("odd terrain", odd, pattern);
  expect_alert([&] { OGL_texbmp(BMP_TEXTURE, 20, TEX_RGB_MIP, "odd terrain", &w, &h); },
               {"Wrong size terrain texture!",
                "Texture must be power of 2 high, and some integer multipe (including 1) of that wide. 1024 is the maximum dimension in either direction.",
                bmp_file("odd terrain"), ""},
               "odd terrain");
  // 1024 is a power of two, so the general rule would accept this height. Index 4001 has a
  // stricter rule of its own, with at most 512 rows and at least 256 columns.
  bmp_spec high;
  high.w = 8;
  high.h = 1024;
  write_bitmap("high terrain", high, pattern);
  expect_alert([&] { OGL_texbmp(BMP_TEXTURE, 4001, TEX_RGB_MIP, "high terrain", &w, &h); },
               {"Wrong size terrain texture!",
                "Texture must be at most 512 texels high, and 256, 512, or 1024 texels wide!",
                bmp_file("high terrain"), ""},
               "high terrain");

  bmp_spec small;
  write_bitmap("small", small, pattern);
  // For a bad type the last line of the alert is the name as it was passed in, not the file path
  // that the other alerts show.
  expect_alert([&] { OGL_texbmp(BMP_TEXTURE, 100, -110, "small", &w, &h); },
               {"Bad filter type!", "", "", "small"}, "type -110");
  // Instrument types carry a position and a scale, which have meaning in the screen image alone,
  // so combining one with BMP_TEXTURE is refused like an unknown type.
  expect_alert([&] { OGL_texbmp(BMP_TEXTURE, 100, TEX_INSTRUMENT, "small", &w, &h); },
               {"Bad filter type!", "", "", "small"}, "an instrument as a texture");
  // An instrument placed past the end of the screen image.
  snprintf(set.plane_path[0], sizeof set.plane_path[0], "%s", "Aircraft:Test:Test.acf");
  // The low half is the y position, so this places the instrument at x = 100 and y = 1030, above
  // the rows the screen image holds.
  int far = (100 + 5000) * 10000 + (1030 + 5000);
  expect_alert([&] { OGL_texbmp(BMP_SCREEN, far, TEX_INSTRUMENT, "small", &w, &h); },
               {"OGL_texbmp data out of bounds!", bmp_file("small"),
                "This may be a custom cockpit with an instrument too far off the edge... fix the panel in Airwright!",
                "Aircraft:Test:Test.acf"},
               "instrument off the edge");
  // The path was set in the parent, outside the child process, so it would stay set for later
  // tests.
  set.plane_path[0][0] = 0;
}

TEST(BitmapAlerts, UploadChecks)
{
  const std::string why =
      "ZERO-dim textures are invalid for OpenGL, and textures greater than 1024 are invalid for Aerovant!";
  // 96 lies within the size limits but is no power of two; 64 is one, so the width alone causes
  // this alert.
  expect_alert([] { OGL_load_tex("wide one", 100, 0, GL_RGB, 96, 64, scratch_array); },
               {"OGL_load_tex: Trying to read a texture that is not a power of 2!", "wide one", "", ""},
               "96 x 64");
  expect_alert([] { OGL_load_tex("low", -1, 0, GL_RGB, 4, 4, scratch_array); },
               {"OGL_load_tex: Trying to bind too low  a texture index!", "low", "", ""}, "index -1");
  // 4894 is the first index that is too high; 4893 is still accepted, as the wrap mode test shows.
  expect_alert([] { OGL_load_tex("high", 4894, 0, GL_RGB, 4, 4, scratch_array); },
               {"OGL_load_tex: Trying to bind too high a texture index!", "high", "", ""},
               "index 4894");
  // 2048 is a power of two, so it is the limit of 1024 that refuses it. This alert has the texture
  // name in its last line, while the index alerts have it in their second.
  expect_alert([] { OGL_load_tex("huge", 100, 0, GL_RGB, 2048, 4, scratch_array); },
               {"OGL_load_tex: Trying to create a texture either less than 1 or greater than 1024 in dimension!",
                "I cannot do this!", why, "huge"},
               "2048 wide");
  // The mipmap builder makes its own size and index checks and names itself in the text, so a
  // change to the rules in one of the two functions needs the same change in the other.
  expect_alert([] { OGL_mini_me("none", 100, TEX_RGB_MIP, GL_RGB, 0, 4, scratch_array); },
               {"OGL_mini_me: Trying to create a texture either less than 1 or greater than 1024 in dimension!",
                "I cannot do this!", why, "none"},
               "mipmaps of nothing");
  expect_alert([] { OGL_mini_me("too high", 4894, TEX_RGB_MIP, GL_RGB, 4, 4, scratch_array); },
               {"OGL_mini_me: Trying to bind too high a texture index!", "too high", "", ""},
               "mipmaps of index 4894");
}

// ===========================================================================
// Texture resolution, reduction and memory
// ===========================================================================

static int level_width(int index, int level)
{
  // The index doubles as the GL texture name, so the plain bind puts exactly this texture under
  // the query, whatever was bound before.
  OGL_bindtex(index, 1);
  glBindTexture(GL_TEXTURE_2D, (unsigned int)index);
  GLint w = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
  return w;
}

TEST_F(Bitmaps, ResolutionSettingSizesAndMemory)
{
  bmp_spec s;
  s.w = s.h = 256;
  // Red alternates between 0 and 100 by column and green between 0 and 60 by row. Each 2 x 2 block
  // therefore averages to (50, 30, 30), the same everywhere in the picture.
  write_bitmap("square", s, [](int r, int c) { return rgb_px{(c % 2) * 100, (r % 2) * 60, 30}; });
  // The size halves once for each step of tres below 4: 256 becomes 16 at tres 0. Some index
  // ranges halve once more, so index 20 gives 8 at tres 0. Index 132 doubles back once when
  // reduced: at tres 2 it goes from 256 to 64 and then to 128.
  struct { int index, tres, type, size; } cases[] = {
    {110, 4, TEX_RGB, 256}, {110, 3, TEX_RGB, 128}, {110, 2, TEX_RGB, 64},
    {110, 1, TEX_RGB, 32},  {110, 0, TEX_RGB, 16},
    {20, 4, TEX_RGB, 128},  {20, 0, TEX_RGB, 8},       // land use: one more halving
    {1000, 3, TEX_RGB, 64},                             // scenery tile: the same
    {300, 0, TEX_RGB, 256}, {140, 1, TEX_RGB, 256},     // always full size
    {260, 4, TEX_RGB, 128},                             // aircraft paint: halved again
    {132, 3, TEX_RGB, 256}, {132, 2, TEX_RGB, 128},     // doubled back when reduced
    {110, 3, TEX_KEY, 128}, {110, 3, TEX_RGB_MIP, 128},
  };
  for (auto& c : cases) {
    mnw.tres = c.tres;
    int w = 0, h = 0;
    ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, c.index, c.type, "square", &w, &h), 1);
    EXPECT_EQ(w, c.size) << c.index << " at tres " << c.tres;
    EXPECT_EQ(h, c.size);
    EXPECT_EQ(level_width(c.index, 0), c.size);
    int bytes = (c.type == TEX_KEY) ? 4 : 3;
    // With mipmaps the smaller levels are booked too. For 128 x 128 at 3 bytes, the levels 128,
    // 64, ... 1 add up to 21845 texels, or 65535 bytes.
    int booked = c.size * c.size * bytes;
    if (c.type == TEX_RGB_MIP)
      for (int l = c.size / 2; l >= 1; l /= 2) booked += l * l * bytes;
    // Index 110 is loaded many times in this loop and the figure must match each time, so a new
    // load replaces the old booking instead of adding to it.
    EXPECT_EQ(ram.vram[c.index], booked) << c.index << " at tres " << c.tres;
  }
  // Every reduced texel is the mean of its 2 x 2 block.
  mnw.tres = 3;
  int w, h;
  OGL_texbmp(BMP_TEXTURE, 110, TEX_RGB, "square", &w, &h);
  int tw, th;
  auto v = tex_pixels(110, 0, &tw, &th);
  // Red is (0 + 100 + 0 + 100) / 4 = 50 and green (0 + 0 + 60 + 60) / 4 = 30.
  EXPECT_TRUE(texel_is(texel(v, tw, 0, 0), 50, 30, 30));
  EXPECT_TRUE(texel_is(texel(v, tw, 77, 101), 50, 30, 30));
}

TEST_F(Bitmaps, ReductionAndTheColourKey)
{
  // Two 2 x 2 blocks: three magenta texels make magenta, two are outvoted.
  bmp_spec s;
  s.w = 4;
  s.h = 2;
  const rgb_px px[2][4] = {{MAGENTA, MAGENTA, {100, 0, 0}, MAGENTA},
                           {MAGENTA, {10, 20, 30}, MAGENTA, {0, 100, 50}}};
  write_bitmap("keyed", s, [&](int r, int c) { return px[r][c]; });
  // Setting 3 halves once, so the two blocks become a 2 x 1 texture.
  mnw.tres = 3;
  int w, h, tw, th;
  ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, 111, TEX_RGB, "keyed", &w, &h), 1);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  auto v = tex_pixels(111, 0, &tw, &th);
  EXPECT_TRUE(texel_is(texel(v, 2, 0, 0), 255, 0, 255));
  // The outvoted magenta texels do not enter the mean: (100, 0, 0) and (0, 100, 50) give (50, 50,
  // 25). Mixing them in would leave a pink fringe around keyed shapes.
  EXPECT_TRUE(texel_is(texel(v, 2, 0, 1), 50, 50, 25));

  // Keyed: the magenta texel turns transparent and takes its opaque
  // neighbour's colour.
  ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, 111, TEX_KEY, "keyed", &w, &h), 1);
  // The colour under a transparent texel matters because linear filtering blends it into the
  // visible edge; the neighbour's colour keeps magenta from showing through.
  v = tex_pixels(111, 0, &tw, &th);
  EXPECT_TRUE(texel_is(texel(v, 2, 0, 0), 50, 50, 25, 0));
  EXPECT_TRUE(texel_is(texel(v, 2, 0, 1), 50, 50, 25, 255));
}

TEST_F(Bitmaps, AlphaAndColourRules)
{
  mnw.tres = 4;
  bmp_spec s;
  s.w = s.h = 4;
  // Column 0 magenta; the rest a ramp, texel (0, 1) is 30, 60, 90.
  write_bitmap("alpha", s, [](int r, int c) {
    return c == 0 ? MAGENTA : rgb_px{30 * c, 60 + 10 * r, 90};
  });
  int w, h, tw, th;

  OGL_texbmp(BMP_TEXTURE, 112, TEX_KEY, "alpha", &w, &h);
  auto v = tex_pixels(112, 0, &tw, &th);
  // (0, 0) is keyed: alpha 0, colour the mean of its opaque neighbours
  // (0, 1) = 30, 60, 90 and (1, 1) = 30, 70, 90.
  EXPECT_TRUE(texel_is(texel(v, 4, 0, 0), 30, 65, 90, 0));
  EXPECT_TRUE(texel_is(texel(v, 4, 0, 1), 30, 60, 90, 255));

  // This type takes alpha from brightness, the mean of the three channels: (30 + 60 + 90) / 3 =
  // 60.
  OGL_texbmp(BMP_TEXTURE, 112, TEX_BRIGHT, "alpha", &w, &h);
  v = tex_pixels(112, 0, &tw, &th);
  EXPECT_TRUE(texel_is(texel(v, 4, 0, 1), 30, 60, 90, 60));
  // Magenta is no key colour for this type. It is a colour like any other and gets alpha 510 / 3 =
  // 170.
  EXPECT_EQ(texel(v, 4, 0, 0)[3], (255 + 0 + 255) / 3);

  // The expected values for texel (0, 1) = (30, 60, 90). Index 143 gives 128 plus half the colour,
  // and 132 gives 192 plus a quarter, rounded down to 7, 15 and 22. Alpha is 60 throughout, so it
  // must come from the colour before the rule changes it.
  struct { int index; int r, g, b, a; } rules[] = {
    {143, 128 + 15, 128 + 30, 128 + 45, 60},   // lightened
    {199, 0, 0, 0, 60},                        // black, alpha kept
    {141, 255, 255, 255, 60},                  // white, alpha kept
    {150, 255, 255, 255, 60},
    {132, 192 + 7, 192 + 15, 192 + 22, 60},    // brightened
  };
  for (auto& r : rules) {
    OGL_texbmp(BMP_TEXTURE, r.index, TEX_BRIGHT, "alpha", &w, &h);
    v = tex_pixels(r.index, 0, &tw, &th);
    EXPECT_TRUE(texel_is(texel(v, 4, 0, 1), r.r, r.g, r.b, r.a)) << r.index;
  }
}

// A border mask takes its alpha from brightness: black is clear, white
// solid, grey between.  Read as pixels the 2 x 2 image keeps each texel, in
// the file's row order (bottom row first); as mask texture 4000 it is halved
// to one texel whose alpha is the mean.
TEST_F(Bitmaps, BorderMaskAlphaComesFromBrightness)
{
  mnw.tres = 4;
  bmp_spec s;
  s.w = s.h = 2;
  const rgb_px px[2][2] = {{{0, 0, 0}, {255, 255, 255}}, {{96, 96, 96}, {30, 60, 90}}};
  write_bitmap("mask_C1", s, [&](int r, int c) { return px[r][c]; });
  int w = 0, h = 0;
  // Loading into the screen image leaves the picture unreduced, so the alpha of single texels can
  // be read directly.
  ASSERT_EQ(OGL_texbmp(BMP_SCREEN, 0, TEX_BRIGHT, "mask_C1", &w, &h), 1);
  const unsigned char* row0 = scratch_array;
  const unsigned char* row1 = scratch_array + 1024 * 4;   // screen rows are 1024 texels
  EXPECT_EQ(row0[3], 0);
  EXPECT_EQ(row0[4 + 3], 255);
  EXPECT_EQ(row1[3], 96);
  // (30 + 60 + 90) / 3 = 60, so a coloured texel counts by its mean and not by one channel.
  EXPECT_EQ(row1[4 + 3], 60);

  // Index 4000 is halved even at full resolution. Red is (0 + 255 + 96 + 30) / 4 = 95 after
  // rounding down, and green and blue are 411 / 4 = 102 and 441 / 4 = 110.
  ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, 4000, TEX_BRIGHT, "mask_C1", &w, &h), 1);
  EXPECT_EQ(w, 1);
  int tw, th;
  auto v = tex_pixels(4000, 0, &tw, &th);
  ASSERT_EQ(tw, 1);
  // Mean colour (95, 102, 110), alpha their mean.
  EXPECT_TRUE(texel_is(texel(v, 1, 0, 0), 95, 102, 110, (95 + 102 + 110) / 3));
}

TEST_F(Bitmaps, FeatheredEdges)
{
  mnw.tres = 4;
  bmp_spec s;
  s.w = s.h = 16;
  // The left half is the key colour and the right half opaque, which gives one straight vertical
  // edge between columns 7 and 8.
  write_bitmap("half", s, [](int, int c) { return c < 8 ? MAGENTA : rgb_px{200, 200, 200}; });
  int w, h, tw, th;
  // At index 114 an opaque texel's alpha becomes the opaque share of the 9 x 9 block around it.
  // For column 8 the block spans columns 4 to 12, of which 8 to 12 are opaque: 5 x 9 = 45 of 81,
  // or alpha 141.
  OGL_texbmp(BMP_TEXTURE, 114, TEX_KEY, "half", &w, &h);
  auto v = tex_pixels(114, 0, &tw, &th);
  // Texel (8, 8): 45 of the 81 texels around it are opaque.
  EXPECT_EQ(texel(v, 16, 8, 8)[3], 255 * 45 / 81);
  // Two columns further in, the block spans columns 6 to 14 and 7 of them are opaque: 63 of 81, or
  // alpha 198.
  EXPECT_EQ(texel(v, 16, 8, 10)[3], 255 * 63 / 81);
  // In row 0 just 5 of the 9 rows exist, so 25 of 45 texels are opaque. Dividing by 81 instead
  // would darken the picture along its border.
  EXPECT_EQ(texel(v, 16, 0, 8)[3], 255 * 25 / 45) << "the block is clipped at the edge";
  // The part of the block beyond column 15 is not counted as transparent, so the right border
  // stays solid.
  EXPECT_EQ(texel(v, 16, 8, 15)[3], 255);
  EXPECT_EQ(texel(v, 16, 8, 3)[3], 0);
  OGL_texbmp(BMP_TEXTURE, 113, TEX_KEY, "half", &w, &h);
  v = tex_pixels(113, 0, &tw, &th);
  EXPECT_EQ(texel(v, 16, 8, 8)[3], 255) << "other indexes are not feathered";
}

// ===========================================================================
// Index rules: wrap mode, filtering, small uploads, edge bleeding
// ===========================================================================

static GLint tex_param(int index, GLenum pname)
{
  // Binds like level_width(), but asks for a parameter of the whole texture instead of one level's
  // size.
  OGL_bindtex(index, 1);
  glBindTexture(GL_TEXTURE_2D, (unsigned int)index);
  GLint v = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, pname, &v);
  return v;
}

TEST_F(Bitmaps, WrapModeFollowsTheIndex)
{
  // Without the edge-clamp extension the loader falls back to GL_CLAMP, so the expected value
  // depends on the machine running the test.
  const GLint clamp = tex_clamp_avail ? GL_CLAMP_TO_EDGE : GL_CLAMP;
  // Both sides of every edge of the repeating ranges.
  const struct { int index; bool repeats; } cases[] = {
    {0, true},    {48, true},   {49, false},  {53, false},  {54, true},   {197, true},
    {198, false}, {199, true},  {206, true},  {207, false}, {218, false}, {219, true},
    {229, true},  {230, false}, {234, false}, {235, true},  {236, false}, {308, false},
    {309, true},  {310, false}, {349, false}, {350, true},  {999, true},  {1000, false},
    {4893, false},
  };
  // The content does not matter here; the buffer just has to hold one 4 x 4 image of 3 bytes per
  // texel.
  memset(scratch_array, 90, 4 * 4 * 3);
  for (const auto& c : cases) {
    OGL_load_tex("wrap", c.index, 0, GL_RGB, 4, 4, scratch_array);
    const GLint want = c.repeats ? GL_REPEAT : clamp;
    EXPECT_EQ(tex_param(c.index, GL_TEXTURE_WRAP_S), want) << c.index;
    EXPECT_EQ(tex_param(c.index, GL_TEXTURE_WRAP_T), want) << c.index;
  }
}

TEST_F(Bitmaps, FilteringFollowsTheIndexAndMipmaps)
{
  mnw.tres = 4;
  bmp_spec s;
  s.w = s.h = 8;
  write_bitmap("filtered", s, pattern);
  // Indexes 300, 302 and 303 stay sharp without mipmaps, while 301 and 304 next to them are
  // smoothed, so the rule goes by single indexes and not by a range. GL has no mipmap filter for
  // magnification, hence plain GL_LINEAR in the mipmapped rows.
  const struct { int index, type; GLint min, mag; } cases[] = {
    {300, TEX_RGB, GL_NEAREST, GL_NEAREST},
    {302, TEX_KEY, GL_NEAREST, GL_NEAREST},
    {303, TEX_RGB, GL_NEAREST, GL_NEAREST},
    {301, TEX_RGB, GL_LINEAR, GL_LINEAR},
    {304, TEX_RGB, GL_LINEAR, GL_LINEAR},
    {120, TEX_BRIGHT, GL_LINEAR, GL_LINEAR},
    // Mipmapped, the nearest ones too are trilinear.
    {302, TEX_RGB_MIP, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
    {120, TEX_KEY_MIP, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
  };
  for (const auto& c : cases) {
    int w, h;
    ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, c.index, c.type, "filtered", &w, &h), 1);
    EXPECT_EQ(tex_param(c.index, GL_TEXTURE_MIN_FILTER), c.min) << c.index << " type " << c.type;
    EXPECT_EQ(tex_param(c.index, GL_TEXTURE_MAG_FILTER), c.mag) << c.index << " type " << c.type;
  }
  // The interface texture back as start-up loads it.
  int w, h;
  EXPECT_EQ(OGL_texbmp(BMP_TEXTURE, 300, TEX_KEY, "general_interface", &w, &h), 1);
}

TEST_F(Bitmaps, PanelTexturesAreUploadedAsFourByFourAtLowResolution)
{
  // A 16 x 16 image; a small upload takes its first 16 texels as 4 rows of 4.
  for (int i = 0; i < 16 * 16; i++) {
    scratch_array[3 * i] = (unsigned char)i;
    scratch_array[3 * i + 1] = 7;
    scratch_array[3 * i + 2] = 9;
  }
  // Each switching index is tested on both sides of its threshold: 303 and 305 are small below
  // tres 2, and 307 and 308 below tres 3. Indexes 304 and 306 keep their size even at 0.
  const struct { int index, tres, size; } cases[] = {
    {303, 1, 4},  {303, 2, 16}, {305, 0, 4},  {305, 2, 16}, {307, 2, 4},
    {307, 3, 16}, {308, 2, 4},  {308, 3, 16}, {304, 0, 16}, {306, 0, 16},
  };
  for (const auto& c : cases) {
    mnw.tres = c.tres;
    OGL_load_tex("panel", c.index, 0, GL_RGB, 16, 16, scratch_array);
    int tw, th;
    auto v = tex_pixels(c.index, 0, &tw, &th);
    EXPECT_EQ(tw, c.size) << c.index << " at tres " << c.tres;
    EXPECT_EQ(th, c.size) << c.index << " at tres " << c.tres;
    EXPECT_EQ(ram.vram[c.index], c.size * c.size * 3) << c.index << " at tres " << c.tres;
    if (tw == 4) {
      // Texel (1, 2) of the small texture is source texel 4 + 2 = 6. Cutting a corner out of the
      // 16 x 16 image would give 16 + 2 = 18 instead.
      EXPECT_TRUE(texel_is(texel(v, 4, 1, 2), 6, 7, 9)) << c.index;
    }
  }
}

TEST_F(Bitmaps, EdgeBleedingExceptForItsExceptions)
{
  mnw.tres = 4;
  bmp_spec s;
  s.w = s.h = 4;
  // Column 0 magenta; texels (0, 1) and (1, 1) are 30, 60, 90 and 30, 70, 90.
  write_bitmap("bleed", s, [](int r, int c) {
    return c == 0 ? MAGENTA : rgb_px{30 * c, 60 + 10 * r, 90};
  });
  // The exceptions sit right beside indexes that do bleed. There the keyed texel gets neutral grey
  // (128, 128, 128); elsewhere it gets the mean of its opaque neighbours. Alpha is 0 in both
  // cases.
  const struct { int index; bool bleeds; } cases[] = {
    {125, true}, {126, false}, {127, true}, {250, true}, {251, false}, {301, false}, {302, true},
  };
  for (const auto& c : cases) {
    int w, h, tw, th;
    ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, c.index, TEX_KEY, "bleed", &w, &h), 1);
    auto v = tex_pixels(c.index, 0, &tw, &th);
    ASSERT_EQ(tw, 4) << c.index;
    if (c.bleeds)
      EXPECT_TRUE(texel_is(texel(v, 4, 0, 0), 30, 65, 90, 0)) << c.index;
    else
      EXPECT_TRUE(texel_is(texel(v, 4, 0, 0), 128, 128, 128, 0)) << c.index;
  }
}

// ===========================================================================
// Mipmaps
// ===========================================================================

TEST_F(Bitmaps, MipmapsStayInsideEachLevel)
{
  // 4 x 1 then 1 x 4: the second source row (or column) would lie past the
  // level; what follows the image in the buffer must not leak in.
  const unsigned char red[4] = {0, 100, 200, 40};
  for (int tall = 0; tall < 2; tall++) {
    // The image takes 12 bytes and the rest of the 64 is 255. If the second row were read from
    // there, the first mean would be (0 + 100 + 255 + 255) / 4 = 152 instead of 50.
    memset(scratch_array, 255, 64);
    for (int i = 0; i < 4; i++) {
      scratch_array[3 * i] = red[i];
      scratch_array[3 * i + 1] = 0;
      scratch_array[3 * i + 2] = 0;
    }
    // The same four texels serve as a row in the first round and as a column in the second, so
    // both directions of the boundary are tested.
    int w = tall ? 1 : 4, h = tall ? 4 : 1;
    OGL_load_tex("strip", 115, 0, GL_RGB, w, h, scratch_array);
    // The loader uploads level 0, and this call adds the levels of 2 and 1 texels. The booking
    // checked next covers all three.
    OGL_mini_me("strip", 115, TEX_RGB_MIP, GL_RGB, w, h, scratch_array);
    EXPECT_EQ(ram.vram[115], (4 + 2 + 1) * 3);
    int tw, th;
    auto l1 = tex_pixels(115, 1, &tw, &th);
    ASSERT_EQ(tw * th, 2);
    // A one-row level is averaged in pairs: (0 + 100) / 2 = 50 and (200 + 40) / 2 = 120, which
    // then give 85 at the last level.
    EXPECT_TRUE(texel_is(l1.data(), 50, 0, 0)) << tall;
    EXPECT_TRUE(texel_is(l1.data() + 4, 120, 0, 0)) << tall;
    auto l2 = tex_pixels(115, 2, &tw, &th);
    ASSERT_EQ(tw * th, 1);
    EXPECT_TRUE(texel_is(l2.data(), 85, 0, 0)) << tall;
  }
}

TEST_F(Bitmaps, FourByteMipmapsPickOneSource)
{
  // Index 116 is not one of the always-averaged ones: each texel of a new
  // level is one of its four sources, whole.
  for (int i = 0; i < 16; i++) {
    unsigned char* p = scratch_array + 4 * i;
    // Red is ten times the texel number and green its complement to 255. An average gives itself
    // away: texels 0, 1, 4 and 5 would make red 25, which is no multiple of ten.
    p[0] = (unsigned char)(10 * i);
    p[1] = (unsigned char)(255 - 10 * i);
    p[2] = 7;
    p[3] = 255;
  }
  OGL_load_tex("pick", 116, 0, GL_RGBA, 4, 4, scratch_array);
  OGL_mini_me("pick", 116, TEX_KEY_MIP, GL_RGBA, 4, 4, scratch_array);
  int tw, th;
  auto l1 = tex_pixels(116, 1, &tw, &th);
  ASSERT_EQ(tw, 2);
  for (int r = 0; r < 2; r++)
    for (int c = 0; c < 2; c++) {
      const unsigned char* p = texel(l1, 2, r, c);
      // Recovers the source from red: 90 is texel 9, in row 2 and column 1 of the 4 x 4 image,
      // which belongs to block (1, 0). Any of a block's four texels is accepted.
      int i = p[0] / 10, rr = i / 4, cc = i % 4;
      EXPECT_EQ(p[0] % 10, 0);
      EXPECT_EQ(p[1], 255 - p[0]) << "bytes of one texel stay together";
      EXPECT_TRUE(rr / 2 == r && cc / 2 == c) << "source " << i << " is outside block " << r << "," << c;
    }
}

// ===========================================================================
// Writing and screenshots
// ===========================================================================

TEST(BitmapFiles, WrittenBitmapIsPaddedAndReadsBack)
{
  for (int i = 0; i < 10 * 10; i++) {
    scratch_array[3 * i] = (unsigned char)i;
    scratch_array[3 * i + 1] = (unsigned char)(2 * i);
    scratch_array[3 * i + 2] = 9;
  }
  char name[KL_STR];
  std::string base = std::string(app_path) + "Resources:bitmaps:written";
  // The writer appends ".BMP" to the caller's buffer, so four characters and the terminator must
  // still fit.
  ASSERT_LT(base.size(), sizeof name - 4);
  memcpy(name, base.c_str(), base.size() + 1);
  OGL_make_bmp(name, 10, 10);
  EXPECT_EQ(std::string(name), std::string(app_path) + "Resources:bitmaps:written.BMP");
  std::string f = read_file(test_folder() + "Resources/bitmaps/written.BMP");
  // A row is 10 x 3 = 30 bytes padded to 32, so the file has 54 + 10 x 32 = 374 bytes.
  ASSERT_EQ(f.size(), 374u);
  // BMP numbers are little-endian. Each char passes through unsigned char first, because a
  // negative one would otherwise spread its sign over the higher bytes.
  auto u32 = [&](int at) {
    return (unsigned)(unsigned char)f[at] | (unsigned)(unsigned char)f[at + 1] << 8 |
           (unsigned)(unsigned char)f[at + 2] << 16 | (unsigned)(unsigned char)f[at + 3] << 24;
  };
  EXPECT_EQ(f.substr(0, 2), "BM");
  // The standard header fields in order: file size, start of the pixels, size of the info header,
  // width, height, bits per pixel, and 0 for no compression.
  EXPECT_EQ(u32(2), 374u);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 10u);
  EXPECT_EQ(u32(22), 10u);
  EXPECT_EQ((unsigned char)f[28], 24);
  EXPECT_EQ(u32(30), 0u);
  // Row 1, texel 2 is texel 12: b, g, r = 9, 24, 12; each row ends in two zeros.
  EXPECT_EQ((unsigned char)f[54 + 32 + 6], 9);
  EXPECT_EQ((unsigned char)f[54 + 32 + 7], 24);
  EXPECT_EQ((unsigned char)f[54 + 32 + 8], 12);
  EXPECT_EQ(f[54 + 30], 0);
  EXPECT_EQ(f[54 + 31], 0);

  // The reader takes it back unchanged.
  int w, h;
  // This test has no fixture to restore the resolution setting, so it saves and resets the value
  // by hand.
  int tres = mnw.tres;
  mnw.tres = 4;
  memset(scratch_array, 0, 400);
  ASSERT_EQ(OGL_texbmp(BMP_SCREEN, 0, TEX_RGB, "written", &w, &h), 1);
  mnw.tres = tres;
  // Texel 12 is row 1, column 2, found at the screen image's stride of 1024. It comes back as red,
  // green, blue, although the file stores blue first.
  const unsigned char* p = scratch_array + ((size_t)1 * 1024 + 2) * 4;
  EXPECT_TRUE(texel_is(p, 12, 24, 9, 255));
}

TEST(BitmapFiles, ScreenshotsAreNumberedAndEqualTheFrame)
{
  clear_frame(0.2f, 0.4f, 0.6f);
  OGL_fillrect(7, 1.0f, 100, 100, 300, 200);
  // This rectangle ends exactly at column 1024 and row 768, so the last row and column of the
  // frame differ from the background too.
  OGL_fillrect(6, 1.0f, 1000, 700, 24, 68);
  std::vector<unsigned char> frame((size_t)1024 * 768 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, frame.data());

  // The command only asks; the frame loop saves just before its swap.
  OGL_screenshot();
  // shot holds the number of the last saved picture and is -1 before the first one. The test
  // therefore relies on no screenshot having been saved earlier in the same process.
  EXPECT_EQ(shot, -1);
  EXPECT_TRUE(read_file(test_folder() + "screenshot_0.BMP").empty());
  OGL_save_asked_screenshot();
  std::string f = read_file(test_folder() + "screenshot_0.BMP");
  // 1024 x 3 = 3072 is already a multiple of 4, so these rows carry no padding.
  ASSERT_EQ(f.size(), 54u + 768u * 3072u);
  EXPECT_EQ(f.substr(0, 2), "BM");
  size_t mismatches = 0;
  // glReadPixels and BMP both start with the bottom row, so the rows pair up directly. Just the
  // channel order differs: the file has blue first.
  for (int r = 0; r < 768; r++)
    for (int c = 0; c < 1024; c++) {
      const unsigned char* want = frame.data() + ((size_t)r * 1024 + c) * 3;
      const char* got = f.data() + 54 + (size_t)r * 3072 + (size_t)c * 3;
      if ((unsigned char)got[0] != want[2] || (unsigned char)got[1] != want[1] ||
          (unsigned char)got[2] != want[0])
        mismatches++;
    }
  EXPECT_EQ(mismatches, 0u);
  // Row 150, column 200 lies inside the first rectangle. This guards against an empty frame
  // agreeing with an equally empty file.
  EXPECT_EQ((unsigned char)f[54 + 150 * 3072 + 200 * 3 + 2], 255) << "red rectangle";

  OGL_screenshot();
  OGL_save_asked_screenshot();
  EXPECT_EQ(shot, 1);
  EXPECT_EQ(read_file(test_folder() + "screenshot_1.BMP").size(), f.size());
  OGL_save_asked_screenshot();   // nothing asked: nothing saved
  EXPECT_EQ(shot, 1);
  EXPECT_TRUE(read_file(test_folder() + "screenshot_2.BMP").empty());
}

// The frames of the loop below: each paints the whole window in a colour of
// its own with a bar at a place of its own, so no two frames look alike.
static int frames_drawn;
static std::vector<unsigned char> last_presented;   // the frame as it stood before its swap

// Hooked into the frame loop, which calls it with the name of each stage. It paints at the update
// stage, reads the finished frame back at the present stage and ignores the other stages.
static void paint_and_keep(const char* stage)
{
  if (!strcmp(stage, "APPLICATION_update")) {
    frames_drawn++;
    // glClear respects the scissor box, so a box left over from other drawing would leave part of
    // the window in the old colour.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.1f * frames_drawn, 0.5f, 1.0f - 0.1f * frames_drawn, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    OGL_fillrect(7, 1.0f, 50.0f * frames_drawn, 100, 40, 300);
  } else if (!strcmp(stage, "present")) {
    last_presented.assign((size_t)1024 * 768 * 3, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, last_presented.data());
  }
}

// Returns 1 for codes it does not handle, so the program goes on to treat them itself.
static int screenshot_item(int code)
{
  if (code != 100) return 1;
  OGL_screenshot();
  return 0;   // the item is handled here
}

// Takes a point in the window's own units with y counted from the bottom and posts it in screen
// pixels with y from the top. With scale 1, offset 0 and a height of 768, (20, 760) becomes (20,
// 8). The move comes first so that the pointer is already there when the button goes down.
static void post_click(float x, float y)
{
  plat_msg m;
  m.x = (int)(x * mnw.xy_scale + mnw.xoff);
  m.y = (int)(mnw.yres - y * mnw.xy_scale);
  m.type = PLAT_MSG_MOUSEMOVE;
  plat_post_message(m);
  m.type = PLAT_MSG_LBUTTONDOWN;
  plat_post_message(m);
  m.type = PLAT_MSG_LBUTTONUP;
  plat_post_message(m);
}

TEST(BitmapFiles, ScreenshotFromAMenuBetweenFramesHoldsTheFrameDrawnNext)
{
  // A menu "File" whose first item, "Open file" (code 100), asks for a
  // screenshot.  It is chosen at the start of a frame, before that frame is
  // drawn: what is saved must be that frame, exactly as it was presented.
  snprintf(men_path, KL_STR, "%s/menus_program/Resources/menus/", AV_TEST_FIXTURES);
  MACIBM_read_menus("Test.txt");
  MACIBM_startwind(0, "screenshot from a menu");
  KL_host.AVPHandleMenu = screenshot_item;
  KL_frame_trace = paint_and_keep;
  frames_drawn = 0;
  // Earlier tests may have saved pictures, so the expected number is taken relative to the current
  // one.
  const int first = shot + 1;
  plat_msg paint;
  paint.type = PLAT_MSG_PAINT;
  plat_post_message(paint);
  // Each of the three calls to the event loop draws one frame. The first answers the paint
  // request, the second opens the menu and the third chooses the item.
  MACIBM_event_proc();
  post_click(20, 760);   // opens "File"
  MACIBM_event_proc();
  // 0 is the first menu, now open. If the click had missed, the next one would choose nothing and
  // the test would go wrong later with a less clear message.
  ASSERT_EQ(mnw.menu_up, 0);
  // Keeps a copy of frame 2, because the third frame overwrites last_presented.
  const std::vector<unsigned char> before = last_presented;
  post_click(50, 744);   // "Open file"
  MACIBM_event_proc();
  // The hooks are removed before the assertions, since a failing ASSERT returns at once and would
  // leave them in place for later tests.
  KL_frame_trace = nullptr;
  KL_host.AVPHandleMenu = nullptr;
  ASSERT_EQ(frames_drawn, 3);
  // -1 means that no menu is open: choosing the item has closed it.
  EXPECT_EQ(mnw.menu_up, -1);
  ASSERT_EQ(shot, first);
  ASSERT_NE(before, last_presented) << "the frames must differ for the test to tell them apart";

  const std::string f = read_file(test_folder() + "screenshot_" + std::to_string(first) + ".BMP");
  ASSERT_EQ(f.size(), 54u + 768u * 3072u);
  size_t mismatches = 0;
  for (int r = 0; r < 768; r++)
    for (int c = 0; c < 1024; c++) {
      const unsigned char* want = last_presented.data() + ((size_t)r * 1024 + c) * 3;
      const unsigned char* got = (const unsigned char*)f.data() + 54 + (size_t)r * 3072 + (size_t)c * 3;
      if (got[0] != want[2] || got[1] != want[1] || got[2] != want[0]) mismatches++;
    }
  EXPECT_EQ(mismatches, 0u);
  // Frame 3's bar (x 150..190) is in the picture, frame 2's (100..140) is not.
  const unsigned char* bar3 = (const unsigned char*)f.data() + 54 + 200 * 3072 + 170 * 3;
  const unsigned char* bar2 = (const unsigned char*)f.data() + 54 + 200 * 3072 + 120 * 3;
  EXPECT_EQ(bar3[2], 255);
  EXPECT_EQ(bar3[1], 0);
  EXPECT_NE(bar2[1], 0);
}
