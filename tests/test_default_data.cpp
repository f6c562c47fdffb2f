// test_default_data.cpp -- the default data tree the build generates: its
// folders, the bitmaps' headers, sizes and colour keys, the glyph cells of
// every font sheet, the land-use table, the menu and text files of every
// program and language, and that the generators repeat themselves byte for
// byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "P_SPRITE_table.h"
#include "P_UPDATE.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string DATA = AV_DATA_DIR;
const std::string BMP = DATA + "Resources/bitmaps/";
const char* const LANGS[6] = {"english", "french", "german", "italian", "spanish", "korean"};
const char* const PROGRAMS[5] = {"Aerovant", "Airwright", "Terrasmith", "Wingshaper", "Wxdesk"};

uint32_t le(const std::string& s, size_t at, int n)
{
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; i--) v = v << 8 | (unsigned char)s[at + i];
  return v;
}

struct Px { int r, g, b; };
bool is_key(Px p) { return p.r == 255 && p.g == 0 && p.b == 255; }

// A BMP read the way the framework's reader takes it; the header is
// checked field by field.
struct Bmp {
  int w = 0, h = 0;
  std::vector<Px> px;   // row 0 = first stored row = texture row 0
  Px at(int x, int y) const { return px[(size_t)y * w + x]; }
};

::testing::AssertionResult load_bmp(const std::string& path, Bmp& b)
{
  std::string s = slurp(path);
  if (s.size() < 54) return ::testing::AssertionFailure() << path << ": shorter than a header";
  if (s[0] != 'B' || s[1] != 'M') return ::testing::AssertionFailure() << path << ": no BM signature";
  b.w = (int)le(s, 18, 4);
  b.h = (int)le(s, 22, 4);
  uint32_t row = (uint32_t)(3 * b.w + 3) / 4 * 4;
  if (le(s, 10, 4) != 54 || le(s, 14, 4) != 40 || le(s, 26, 2) != 1)
    return ::testing::AssertionFailure() << path << ": pixels do not follow a 54-byte header";
  if (le(s, 28, 2) != 24 || le(s, 30, 4) != 0)
    return ::testing::AssertionFailure() << path << ": not 24-bit uncompressed";
  if (b.w < 1 || b.h < 1 || b.w > 1024 || b.h > 1024)
    return ::testing::AssertionFailure() << path << ": size " << b.w << " x " << b.h;
  if (le(s, 2, 4) != 54 + row * b.h || s.size() != 54 + (size_t)row * b.h)
    return ::testing::AssertionFailure() << path << ": file size does not match the rows";
  b.px.resize((size_t)b.w * b.h);
  for (int y = 0; y < b.h; y++)
    for (int x = 0; x < b.w; x++) {
      size_t o = 54 + (size_t)y * row + 3 * (size_t)x;
      b.px[(size_t)y * b.w + x] = {(unsigned char)s[o + 2], (unsigned char)s[o + 1], (unsigned char)s[o]};
    }
  for (int y = 0; y < b.h; y++)
    for (uint32_t p = 3 * (uint32_t)b.w; p < row; p++)
      if (s[54 + (size_t)y * row + p] != 0) return ::testing::AssertionFailure() << path << ": padding not zero";
  return ::testing::AssertionSuccess();
}

bool pow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Glyph cells of one atlas: every glyph in 0..n-1 but those in `blank`
// has ink, and the last column and the top row of every cell are blank, so
// no glyph reaches into its neighbours.  s0 may fall between texels; cells
// that run past the sheet's right edge are never used.
void check_cells(const Bmp& b, const char* what, double s0, int t0, int w, int h, int per_row, int n,
                 const std::set<int>& blank = {0})
{
  int si = (int)std::ceil(s0), iw = w - 1 - (si > s0 ? 1 : 0);
  for (int g = 0; g < n; g++) {
    int cx = si + (g % per_row) * w, cy = t0 + (g / per_row) * h;
    if (cx + w > b.w) {
      for (int y = cy; y < cy + h; y++)
        for (int x = cx; x < b.w; x++) EXPECT_TRUE(is_key(b.at(x, y))) << what << " glyph " << g << " is cut off";
      continue;
    }
    int ink = 0, outside = 0;
    for (int y = cy; y < cy + h; y++)
      for (int x = cx; x < cx + w - (si > s0 ? 1 : 0); x++) {
        bool on = !is_key(b.at(x, y));
        if (x >= cx + iw || y == cy + h - 1) outside += on;
        else ink += on;
      }
    if (blank.count(g)) {
      EXPECT_EQ(ink, 0) << what << " glyph " << g << " should be blank";
    } else {
      EXPECT_GT(ink, 0) << what << " glyph " << g << " is empty";
    }
    EXPECT_EQ(outside, 0) << what << " glyph " << g << " leaves its cell";
  }
}

std::vector<std::string> lines(const std::string& s)
{
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == '\n') { out.push_back(cur); cur.clear(); }
    else cur += c;
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Folders and bitmaps
// ---------------------------------------------------------------------------

TEST(DefaultData, FolderTreeIsComplete)
{
  for (const char* f : {"Airfoils", "Weapons", "Aircraft", "Resources/AutoGen objects", "Resources/AutoGen textures",
                        "Output/situations", "Output/movies", "Output/logbooks", "Output/FMS plans",
                        "Caldrune Resources/saved games", "Caldrune Resources/planets", "Wheelix Resources/tracks",
                        "Wheelix Resources/cars", "Orbitfray Resources/spaceships", "Orbitfray Resources/regions",
                        "Resources/menus", "Resources/keys", "Resources/sounds", "Resources/sounds/radio chatter",
                        "Resources/bitmaps", "Custom Scenery", "Resources/Earth nav data", "Resources/Mars nav data",
                        "Resources/text", "Resources/plugins"})
    EXPECT_TRUE(fs::is_directory(DATA + f)) << f;
  for (const char* l : LANGS) {
    EXPECT_TRUE(fs::is_directory(DATA + "Resources/menus/" + l)) << l;
    EXPECT_TRUE(fs::is_directory(DATA + "Resources/text/" + l)) << l;
  }
}

TEST(DefaultData, EveryBitmapHasAReadableHeader)
{
  int n = 0;
  for (const auto& e : fs::recursive_directory_iterator(DATA))
    if (e.is_regular_file() && e.path().extension() == ".BMP") {
      Bmp b;
      EXPECT_TRUE(load_bmp(e.path().string(), b));
      n++;
    }
  EXPECT_GT(n, 100);
}

TEST(DefaultData, BitmapsHaveTheSizesTheirLoadersNeed)
{
  struct Want { std::string file; int w, h; };
  std::vector<Want> wants = {
    {"general_interface", 512, 512}, {"panel_test_nearest", 512, 512}, {"panel_test_linear", 512, 512},
    {"world/overlays/lights", 256, 256}, {"world/no_litemap", 64, 64},
    {"panel_test_nearest_LIT", 512, 512}, {"panel_test_linear_LIT", 512, 512}, {"panel_blend_linear", 128, 128},
    {"panel_compass_rose", 256, 256}, {"panel_HSI_rose", 256, 256},
  };
  for (const char* l : LANGS) wants.push_back({std::string("intro/") + l, 1024, 768});
  for (int k = 1; k <= 16; k++) {
    char name[64];
    snprintf(name, sizeof name, "terrain/water -90+90 -180+180/sea%02d", k);
    wants.push_back({name, 256, 256});
  }
  for (const char* p : {"General", "Airliner", "Fighter", "Glider", "Helo", "Autogyro", "General_IFR", "Autogyro_Twin"})
    wants.push_back({std::string("panels/Panel_") + p, 1024, 750});
  for (const Want& w : wants) {
    Bmp b;
    ASSERT_TRUE(load_bmp(BMP + w.file + ".BMP", b));
    EXPECT_EQ(b.w, w.w) << w.file;
    EXPECT_EQ(b.h, w.h) << w.file;
  }
  Bmp k;
  ASSERT_TRUE(load_bmp(DATA + "Resources/menus/korean/menu_text.BMP", k));
  EXPECT_EQ(k.w, 512);
  EXPECT_EQ(k.h, 512);
}

TEST(DefaultData, FacesOfTheLightsSystemsDisplayAndSmallGauges)
{
  std::vector<int> codes;
  for (int c = 193; c <= 210; c++) codes.push_back(c);
  for (int c : {324, 325, 326, 327, 328, 332, 334, 335, 336, 337, 397, 412, 376, 386}) codes.push_back(c);
  for (int c = 343; c <= 353; c++) codes.push_back(c);
  for (int c = 355; c <= 367; c++) codes.push_back(c);
  for (int c = 404; c <= 410; c++) codes.push_back(c);
  for (int c : codes) {
    std::string rel = ins_path[c];
    ASSERT_EQ(rel.rfind("cockpit:", 0), 0u) << c;
    std::replace(rel.begin(), rel.end(), ':', '/');
    Bmp b;
    ASSERT_TRUE(load_bmp(BMP + rel + ".BMP", b)) << c;
    int keys = 0;
    for (const Px& p : b.px) keys += is_key(p);
    EXPECT_EQ(keys, 0) << c << " is composed into the panel picture, which skips key texels";
  }
  // The lit lamps on the nearest panel sheet: a plate filling the sprite
  // rectangle, with a darker legend on it.
  Bmp sheet;
  ASSERT_TRUE(load_bmp(BMP + "panel_test_nearest.BMP", sheet));
  for (int c : {355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366, 367, 376, 386}) {
    const handle_sprite h = handle_sprite_of(c, 0);
    int keys = 0, dark = 0, bright = 0;
    for (int y = (int)(h.tc - h.hh); y < (int)(h.tc + h.hh); y++)
      for (int x = (int)(h.sc - h.hw); x < (int)(h.sc + h.hw); x++) {
        const Px p = sheet.at(x, y);
        keys += is_key(p);
        const int sum = p.r + p.g + p.b;
        dark += sum < 200;
        bright += sum > 300;
      }
    EXPECT_EQ(keys, 0) << c;
    EXPECT_GT(dark, 4) << c << ": a legend";
    EXPECT_GT(bright, dark) << c << ": mostly lit plate";
  }
}

// The carrier's deck picture is spread over the deck's plan, x -35..36 and
// z 160..-154 (column 0 port, row 0 the stern): its markings lie where the
// carrier's landing area, wires and catapult are, and nothing else is
// painted on the bow.
TEST(DefaultData, TheDeckPictureFollowsTheDeckPlan)
{
  Bmp deck;
  ASSERT_TRUE(load_bmp(BMP + "world/buildings/deck.BMP", deck));
  auto at = [&](float x, float z) {
    const int c = (int)std::floor((x + 35) / 71 * deck.w), r = (int)std::floor((z - 160) / -314 * deck.h);
    return deck.at(std::clamp(c, 0, deck.w - 1), std::clamp(r, 0, deck.h - 1));
  };
  auto white = [](Px p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  auto yellow = [](Px p) { return p.r > 180 && p.g > 140 && p.b < 90; };
  auto plain = [](Px p) { return p.r < 120 && p.g < 120 && p.b < 120 && std::abs(p.r - p.b) < 30; };
  // The centre line's first dash, 3 m along it from the stern.
  const float ux = -27.945f / 217.141f, uz = -215.335f / 217.141f;
  EXPECT_TRUE(white(at(1.25f + 3 * ux, 156.835f + 3 * uz))) << "centre line";
  EXPECT_TRUE(white(at(-10.5f + (-24.5f) * 0.5f, 158.73f - 204.73f * 0.5f))) << "port edge";
  EXPECT_TRUE(white(at(13 - 31.39f * 0.5f, 154.94f - 225.94f * 0.5f))) << "starboard edge";
  EXPECT_TRUE(yellow(at(-12.5f + 3.4f * 40 / 92, -100))) << "catapult track";
  EXPECT_TRUE(yellow(at(-16.5f, -55))) << "catapult square";
  const Px wire = at(-5, 100);
  EXPECT_LT(wire.r + wire.g + wire.b, 150) << "a wire";
  for (float z : {-70.0f, -110.0f, -140.0f})
    for (float x : {-4.0f, 0.5f, 5.0f}) EXPECT_TRUE(plain(at(x, z))) << "bow at " << x << ", " << z;
  EXPECT_TRUE(plain(at(-25, 60))) << "beside the landing area";

  // The ships' atlas: the hull sides (s 0.5..0.75, t 1 at the deck edge
  // down to t 0.5 under water) are grey above the waterline at t 0.75 and
  // red below it; the island's sides (s 0.75..1) carry the bridge's
  // windows near the top of their tall storey (t 0.5 + 0.5 x 0.398..0.914).
  Bmp surf;
  ASSERT_TRUE(load_bmp(BMP + "world/buildings/surfaces.BMP", surf));
  auto st = [&](float s, float t) { return surf.at((int)(s * surf.w), std::min((int)(t * surf.h), surf.h - 1)); };
  for (float s : {0.52f, 0.62f, 0.73f}) {
    const Px above = st(s, 0.9f), below = st(s, 0.6f);
    EXPECT_LT(std::abs(above.r - above.b), 30) << "hull above the waterline at s " << s;
    EXPECT_GT(below.r, 2 * below.g) << "hull below the waterline at s " << s;
  }
  const Px bridge = st(0.87f, 0.5f + 0.5f * 0.83f), wall = st(0.87f, 0.5f + 0.5f * 0.6f);
  EXPECT_LT(bridge.r + bridge.g + bridge.b, 200) << "bridge windows";
  EXPECT_GT(wall.r + wall.g + wall.b, 250) << "island wall";
}

// The art of the scene's effects fits the way it is drawn: twelve flame
// frames stacked from the bottom with a clear top row each; the wake's
// centre strand foam in the left half and the side crest in the middle of
// the right half; the film's 35 frames of 204 x 146 texels in 1024 x 1024,
// each different; eight trees in a 4 x 2 sheet and four woodlands in a
// 2 x 2 sheet per forest layer, none reaching into its neighbour.
TEST(DefaultData, EffectArtFitsItsDrawing)
{
  auto lum = [](Px p) { return is_key(p) ? 0 : p.r + p.g + p.b; };
  Bmp fire;
  ASSERT_TRUE(load_bmp(BMP + "world/fire/fire.BMP", fire));
  for (int n = 0; n < 12; n++) {
    const int y0 = (int)std::ceil(n * fire.h / 12.0), y1 = (int)std::floor((n + 1) * fire.h / 12.0) - 1;
    long base = 0, top = 0;
    for (int x = 0; x < fire.w; x++) {
      base += lum(fire.at(x, y0));
      top += lum(fire.at(x, y1));
    }
    EXPECT_GT(base, 100 * fire.w / 4) << "flame frame " << n << " stands on its lower edge";
    EXPECT_EQ(top, 0) << "flame frame " << n << " reaches into the next";
  }
  Bmp wake;
  ASSERT_TRUE(load_bmp(BMP + "world/overlays/wake.BMP", wake));
  auto column = [&](const Bmp& b, int x) {
    long c = 0;
    for (int y = 0; y < b.h; y++) c += lum(b.at(x, y));
    return c;
  };
  const int W = wake.w;
  EXPECT_GT(column(wake, W / 4), 2 * column(wake, 1)) << "centre foam";
  EXPECT_GT(column(wake, W / 4), 2 * column(wake, W / 2 - 2));
  EXPECT_GT(column(wake, 3 * W / 4), 2 * column(wake, W / 2 + 1)) << "side crest";
  EXPECT_GT(column(wake, 3 * W / 4), 2 * column(wake, W - 2));

  Bmp movie;
  ASSERT_TRUE(load_bmp(BMP + "world/movie.BMP", movie));
  ASSERT_EQ(movie.w, 1024);
  ASSERT_EQ(movie.h, 1024);
  std::vector<std::vector<int>> frames;
  for (int f = 0; f < 35; f++) {
    std::vector<int> cell;
    long ink = 0;
    for (int y = 0; y < 146; y++)
      for (int x = 0; x < 204; x++) {
        const int v = lum(movie.at((f % 5) * 204 + x, (f / 5) * 146 + y));
        cell.push_back(v);
        ink += v;
      }
    EXPECT_GT(ink, 0) << "film frame " << f;
    for (const auto& other : frames) EXPECT_NE(cell, other) << "film frame " << f << " repeats";
    frames.push_back(cell);
  }

  auto sheet = [&](const std::string& rel, int cols, int rows) {
    Bmp b;
    ASSERT_TRUE(load_bmp(BMP + rel + ".BMP", b)) << rel;
    const int cw = b.w / cols, ch = b.h / rows;
    for (int c = 0; c < cols * rows; c++) {
      const int x0 = (c % cols) * cw, y0 = (c / cols) * ch;
      long ink = 0, edge = 0;
      for (int y = y0; y < y0 + ch; y++)
        for (int x = x0; x < x0 + cw; x++) {
          const int v = lum(b.at(x, y));
          ink += v;
          if (x == x0 || x == x0 + cw - 1 || y == y0 + ch - 1) edge += v;
        }
      EXPECT_GT(ink, 0) << rel << " cell " << c;
      EXPECT_EQ(edge, 0) << rel << " cell " << c << " reaches its neighbour";
    }
  };
  sheet("world/trees/tree_side", 4, 2);
  for (int L = 0; L <= 5; L++) sheet("world/trees/Tree1_" + std::to_string(L) + "_0", 2, 2);
}

TEST(DefaultData, PicturesShownWithoutKeyHaveNoKeyColour)
{
  // Pictures drawn into the screen image skip key texels, so a key texel
  // would show what was there before.
  for (const char* l : LANGS) {
    Bmp b;
    ASSERT_TRUE(load_bmp(BMP + "intro/" + l + ".BMP", b));
    int keys = 0;
    for (const Px& p : b.px) keys += is_key(p);
    EXPECT_EQ(keys, 0) << l;
  }
}

TEST(DefaultData, InterfaceSheetBackgroundAndSprites)
{
  Bmp b;
  ASSERT_TRUE(load_bmp(BMP + "general_interface.BMP", b));
  // The background colour start-up samples: column 270 of row 370.
  EXPECT_FALSE(is_key(b.at(270, 370)));
  // Unused texels are the key; each sprite rectangle has something drawn.
  EXPECT_TRUE(is_key(b.at(511, 511 - 140)));
  struct Rect { const char* what; int s0, t0, s1, t1; };
  const Rect sprites[] = {
    {"screen frame", 0, 366, 128, 512}, {"dialog frame", 128, 366, 256, 512}, {"panel", 256, 384, 384, 512},
    {"titled panel", 384, 384, 512, 512}, {"help box", 0, 238, 128, 366}, {"menu bar", 0, 494, 128, 512},
    {"push button", 420, 291, 465, 313}, {"pressed button", 420, 314, 465, 336},
    {"slider track", 327, 360, 372, 382}, {"field frame", 443, 336, 465, 382}, {"arrows", 419, 336, 441, 382},
    {"close box", 396, 291, 418, 313}, {"pressed close box", 396, 314, 418, 336},
    {"thumb", 465, 291, 487, 313}, {"lit thumb", 465, 314, 487, 336}, {"knob", 465, 337, 487, 359},
    {"lit knob", 465, 360, 487, 382}, {"check box", 488, 337, 510, 359}, {"tick", 488, 360, 510, 382},
    {"unlit lamp", 488, 291, 510, 313}, {"lamp 1", 487, 314, 495, 336}, {"lamp 2", 495, 314, 503, 336},
    {"lamp 3", 503, 314, 511, 336}, {"cursor", 327, 337, 349, 359}, {"submenu arrow", 350, 337, 372, 359},
    {"menu box", 396, 337, 418, 359}, {"menu tick", 396, 360, 418, 382}, {"dial", 81, 1, 176, 97},
    {"file field", 181, 0, 510, 25}, {"name list", 181, 25, 485, 290}, {"scroll bar", 484, 27, 512, 288},
    {"widget title bar", 128, 348, 256, 366}, {"widget text field", 373, 360, 395, 380},
  };
  for (const Rect& r : sprites) {
    int ink = 0;
    for (int y = r.t0; y < r.t1; y++)
      for (int x = r.s0; x < r.s1; x++) ink += !is_key(b.at(x, y));
    EXPECT_GT(ink, 0) << r.what;
  }
  // The cursor's tip is the texel the quad puts at the mouse.
  EXPECT_FALSE(is_key(b.at(334, 354)));
  // Frame sprites repeat their middle tiles, so a tiled frame has no seams:
  // the columns of a middle tile are all alike, and so are its rows.
  for (int y = 366; y < 512; y++) EXPECT_TRUE(b.at(40, y).r == b.at(90, y).r && b.at(40, y).b == b.at(90, y).b) << y;
  for (int x = 0; x < 128; x++) EXPECT_EQ(b.at(x, 400).g, b.at(x, 460).g) << x;
}

TEST(DefaultData, GlyphCellsOfEveryFont)
{
  Bmp ui, nearest, linear;
  ASSERT_TRUE(load_bmp(BMP + "general_interface.BMP", ui));
  ASSERT_TRUE(load_bmp(BMP + "panel_test_nearest.BMP", nearest));
  ASSERT_TRUE(load_bmp(BMP + "panel_test_linear.BMP", linear));
  check_cells(ui, "font 100", 0, 175, 6, 11, 21, 91);
  check_cells(ui, "font 104", 134, 289, 6, 11, 21, 91);
  check_cells(ui, "font 106", 265, 289, 6, 11, 21, 91);
  check_cells(nearest, "font 107", 1, 450, 6, 11, 21, 91);
  check_cells(nearest, "font 108", 1, 387, 6, 11, 21, 91);
  check_cells(nearest, "font 109", 1, 324, 6, 11, 21, 91);
  check_cells(nearest, "font 112", 1, 261, 6, 11, 21, 91);
  check_cells(nearest, "font 110", 1, 178, 6, 11, 21, 15, {13});   // glyph 0 is the zero, 13 the blank
  check_cells(nearest, "font 111", 1, 158, 6, 11, 21, 15, {13});
  check_cells(nearest, "font 116", 1, 138, 6, 11, 21, 14, {});
  check_cells(nearest, "font 119", 0, 0, 12, 22, 21, 91);
  check_cells(linear, "font 117", 25.5, 148, 6, 11, 21, 11, {});
  check_cells(linear, "font 118", 25.5, 130, 6, 11, 21, 11, {});
}

TEST(DefaultData, KoreanGlyphsCoverTheKoreanFiles)
{
  Bmp k;
  ASSERT_TRUE(load_bmp(DATA + "Resources/menus/korean/menu_text.BMP", k));
  int top = 0;
  for (const char* p : PROGRAMS)
    for (const char* dir : {"menus", "text"})
      for (const std::string& l : lines(slurp(DATA + "Resources/" + dir + "/korean/" + p + ".txt"))) {
        std::istringstream in(l);
        std::string code;
        int g;
        in >> code;
        while (in >> g) top = std::max(top, g);
      }
  ASSERT_GT(top, 100);
  ASSERT_LT(top, 1000);
  std::set<int> unused = {0};
  for (int g = 39; g <= top; g += 40) unused.insert(g);
  check_cells(k, "Korean", 0, 0, 13, 13, 40, top + 1, unused);
}

// ---------------------------------------------------------------------------
// Land use
// ---------------------------------------------------------------------------

TEST(DefaultData, LandUseTableAndItsTextures)
{
  std::vector<std::string> l = lines(slurp(BMP + "terrain/land_use.txt"));
  ASSERT_GE(l.size(), 87u);
  EXPECT_EQ(l[0], "I");
  EXPECT_EQ(l[1].substr(0, 9), "3 version");
  std::vector<std::string> slots;
  std::vector<bool> wet;
  std::set<int> codes;
  for (size_t i = 7; i < 87; i++) {
    std::istringstream in(l[i]);
    std::string word, name;
    int code = -1;
    in >> word >> code;
    std::getline(in, name);
    name.erase(0, name.find_first_not_of(' '));
    ASSERT_TRUE(code >= 0 && code <= 96) << l[i];
    EXPECT_TRUE(codes.insert(code).second) << "code " << code << " twice";
    if (std::find(slots.begin(), slots.end(), name) != slots.end()) continue;
    bool w = code == 14 || code == 15;
    if (!slots.empty()) {
      EXPECT_FALSE(w && !wet.back()) << "water after land: " << l[i];
    }
    slots.push_back(name);
    wet.push_back(w);
  }
  EXPECT_LE(slots.size(), 49u);
  std::set<uint64_t> looks;
  for (size_t k = 0; k < slots.size(); k++) {
    ASSERT_NE(slots[k].find("-90+90 -180+180"), std::string::npos) << slots[k];
    if (wet[k]) continue;
    std::string stem = BMP + "terrain/" + slots[k].substr(0, slots[k].find(':')) + "/" +
                       slots[k].substr(slots[k].find(':') + 1) + "0_000";
    Bmp t, m;
    ASSERT_TRUE(load_bmp(stem + ".BMP", t));
    EXPECT_TRUE(t.h <= 512 && pow2(t.h) && t.w % t.h == 0 && pow2(t.w / t.h) && t.w / t.h <= 64) << stem;
    uint64_t sig = 0;
    for (size_t i = 0; i < t.px.size(); i += 997) sig = sig * 131 + t.px[i].r * 7 + t.px[i].g * 3 + t.px[i].b;
    EXPECT_TRUE(looks.insert(sig).second) << stem << " looks like another land use";
    for (int c = 1; c <= 4; c++) {
      ASSERT_TRUE(load_bmp(stem + "_C" + std::to_string(c) + ".BMP", m));
      EXPECT_EQ(m.w, c == 4 ? 2 * m.h : m.h) << stem << " _C" << c;
      EXPECT_TRUE(pow2(m.h) && m.h <= 512);
      // Each mask runs from covered (white) to uncovered (black).
      int white = 0, black = 0;
      for (const Px& p : m.px) { white += p.r == 255; black += p.r == 0; }
      EXPECT_GT(white, 0);
      EXPECT_GT(black, 0);
    }
  }
}

// ---------------------------------------------------------------------------
// Menus and texts
// ---------------------------------------------------------------------------

struct MenuFile {
  std::vector<int> parents;
  std::vector<std::vector<int>> codes;
  std::vector<std::vector<std::string>> texts;   // each item's text, as the file has it
};

// Reads a menu file by the menu reader's rules; reports what breaks them.
::testing::AssertionResult parse_menus(const std::string& path, bool korean, MenuFile& m)
{
  std::vector<std::string> l = lines(slurp(path));
  if (l.size() < 4 || l[0] != "I" || l[1] != "1 version") return ::testing::AssertionFailure() << path << ": header";
  size_t i = 3;
  while (i < l.size() && !l[i].empty()) {
    size_t sp = l[i].find(' ');
    if (sp == std::string::npos) return ::testing::AssertionFailure() << path << ": title line " << l[i];
    m.parents.push_back(atoi(l[i].c_str()));
    std::string title = l[i].substr(sp + 1);
    size_t len = korean ? std::count(title.begin(), title.end(), ' ') + 1 : title.size();
    if (len >= 40) return ::testing::AssertionFailure() << path << ": title too long " << title;
    m.codes.emplace_back();
    m.texts.emplace_back();
    for (i++; i < l.size() && !l[i].empty(); i++) {
      char* end = nullptr;
      long code = strtol(l[i].c_str(), &end, 10);
      if (end == l[i].c_str() || *end != ' ') return ::testing::AssertionFailure() << path << ": item " << l[i];
      std::string text = end + 1;
      size_t bytes = korean && text != "-" ? 2 * (std::count(text.begin(), text.end(), ' ') + 1) : text.size();
      if (text.empty() || bytes >= 40) return ::testing::AssertionFailure() << path << ": item text " << l[i];
      if (korean && text != "-" && text.find_first_not_of("0123456789 ") != std::string::npos)
        return ::testing::AssertionFailure() << path << ": Korean item not glyph numbers: " << l[i];
      m.codes.back().push_back((int)code);
      m.texts.back().push_back(text);
    }
    i++;
  }
  if (m.codes.empty() || m.codes.size() > 420) return ::testing::AssertionFailure() << path << ": menu count";
  return ::testing::AssertionSuccess();
}

// The View menu's view items: each cockpit view named by its turn (the
// eye 45, 90 or 135 degrees left or right, to the rear, 4 or 8 degrees
// down), the outside views by where the eye is.  English, French, German,
// Italian, Spanish as the 7-bit menu files spell them, Korean as written.
struct view_item {
  int code;
  const char* text[6];
};
const view_item kViewItems[] = {
    {600, {"Forward with Panel", "Avant avec tableau", "Vorne mit Instrumenten", "Avanti con cruscotto",
           "Delante con panel", "계기판 전방"}},
    {601, {"Forward with Panel, Down 4", "Avant avec tableau, bas 4", "Vorne mit Instrumenten, 4 tiefer",
           "Avanti con cruscotto, giu 4", "Delante con panel, abajo 4", "계기판 전방, 아래 4"}},
    {602, {"Forward with Panel, Down 8", "Avant avec tableau, bas 8", "Vorne mit Instrumenten, 8 tiefer",
           "Avanti con cruscotto, giu 8", "Delante con panel, abajo 8", "계기판 전방, 아래 8"}},
    {604, {"Left 45", "Gauche 45", "Links 45", "Sinistra 45", "Izquierda 45", "좌측 45"}},
    {605, {"Right 45", "Droite 45", "Rechts 45", "Destra 45", "Derecha 45", "우측 45"}},
    {606, {"Left 90", "Gauche 90", "Links 90", "Sinistra 90", "Izquierda 90", "좌측 90"}},
    {607, {"Right 90", "Droite 90", "Rechts 90", "Destra 90", "Derecha 90", "우측 90"}},
    {608, {"Left 135", "Gauche 135", "Links 135", "Sinistra 135", "Izquierda 135", "좌측 135"}},
    {609, {"Right 135", "Droite 135", "Rechts 135", "Destra 135", "Derecha 135", "우측 135"}},
    {610, {"Rear", "Arriere", "Hinten", "Dietro", "Atras", "후방"}},
    {611, {"Left 45, Centred", "Gauche 45, centre", "Links 45, mittig", "Sinistra 45, centrato",
           "Izquierda 45, centrado", "좌측 45, 중앙"}},
    {612, {"Right 45, Centred", "Droite 45, centre", "Rechts 45, mittig", "Destra 45, centrato",
           "Derecha 45, centrado", "우측 45, 중앙"}},
    {614, {"Tower View", "Vue de la tour", "Turmansicht", "Vista dalla torre", "Vista desde la torre", "관제탑 시점"}},
    {615, {"Runway End View", "Vue du bout de piste", "Pistenende", "Vista da fine pista", "Vista desde la cabecera",
           "활주로 끝 시점"}},
    {617, {"Chase View", "Vue de poursuite", "Verfolgeransicht", "Vista inseguimento", "Vista de persecucion",
           "추적 시점"}},
    {618, {"Circle View", "Vue circulaire", "Rundumansicht", "Vista circolare", "Vista circular", "선회 시점"}},
    {619, {"Circle with Panel", "Circulaire avec tableau", "Rundum mit Instrumenten", "Circolare con cruscotto",
           "Circular con panel", "계기판 선회 시점"}},
    {620, {"Spot View", "Vue fixe", "Standbild", "Vista fissa", "Vista fija", "고정 시점"}},
    {622, {"Forward with HUD", "Avant avec HUD", "Vorne mit HUD", "Avanti con HUD", "Delante con HUD", "HUD 전방"}},
    {623, {"Forward, Nothing", "Avant seul", "Vorne ohne alles", "Avanti senza niente", "Delante sin nada", "전방만"}},
};

::testing::AssertionResult parse_texts(const std::string& path, bool korean, std::map<int, std::string>& t)
{
  std::vector<std::string> l = lines(slurp(path));
  if (l.size() < 3 || l[0] != "I" || l[1] != "1 version") return ::testing::AssertionFailure() << path << ": header";
  for (size_t i = 2; i < l.size(); i++) {
    char* end = nullptr;
    long n = strtol(l[i].c_str(), &end, 10);
    if (n < 0) {
      if (i + 1 == l.size()) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << path << ": lines after the end";
    }
    if (n >= 700 || *end != ' ' || t.count((int)n)) return ::testing::AssertionFailure() << path << ": entry " << l[i];
    std::string text = end + 1;
    if (text.size() > 498) return ::testing::AssertionFailure() << path << ": entry " << n << " too long";
    if (korean && text.find_first_not_of("0123456789 ") != std::string::npos)
      return ::testing::AssertionFailure() << path << ": Korean entry not glyph numbers: " << l[i];
    for (unsigned char c : text)
      if (c >= 128) return ::testing::AssertionFailure() << path << ": 8-bit character in entry " << n;
    t[(int)n] = text;
  }
  return ::testing::AssertionFailure() << path << ": no end line";
}

TEST(DefaultData, MenusAndTextsParseAlikeInEveryLanguage)
{
  for (const char* p : PROGRAMS) {
    MenuFile english;
    std::map<int, std::string> english_texts;
    for (int l = 0; l < 6; l++) {
      std::string m = DATA + "Resources/menus/" + LANGS[l] + "/" + p + ".txt";
      std::string t = DATA + "Resources/text/" + LANGS[l] + "/" + p + ".txt";
      MenuFile menus;
      std::map<int, std::string> texts;
      ASSERT_TRUE(parse_menus(m, l == 5, menus));
      ASSERT_TRUE(parse_texts(t, l == 5, texts));
      if (l == 0) { english = menus; english_texts = texts; continue; }
      // Translations carry the same menus, codes and entries as English.
      EXPECT_EQ(menus.parents, english.parents) << m;
      EXPECT_EQ(menus.codes, english.codes) << m;
      EXPECT_EQ(texts.size(), english_texts.size()) << t;
      for (const auto& [n, s] : english_texts) EXPECT_TRUE(texts.count(n)) << t << " lacks " << n;
      if (l < 5) {
        EXPECT_NE(texts[602] + texts[606], english_texts[602] + english_texts[606]) << t << " is not translated";
      }
    }
  }
}

TEST(DefaultData, SimulatorMenusHoldTheCommandsAndTheScenerySubmenus)
{
  MenuFile m;
  ASSERT_TRUE(parse_menus(DATA + "Resources/menus/english/Aerovant.txt", false, m));
  std::set<int> codes;
  for (const auto& menu : m.codes) codes.insert(menu.begin(), menu.end());
  for (int c : {0, 1, 100, 102, 103, 105, 106, 108, 208, 214, 216, 217, 300, 301, 303, 304, 305, 306, 308, 309, 310,
                311, 313, 316, 317, 321, 323, 324, 326, 327, 400, 402, 406, 407, 409, 411, 600, 623, 625, 626, 628, 629,
                630, 631, 633, 635, 700, 704, 706, 707, 709, 710, 712, 713, 715, 716, 718, 719, 721, 722, 731, 732,
                1400, 1405, 1500, 1505, 1600, 1605, 1607, 1610})
    EXPECT_TRUE(codes.count(c)) << "menu command " << c;
  EXPECT_FALSE(codes.count(1606));
  // The scenery loader fills menus 5 and 8 to 13; they hang from items of
  // menus that come before them.
  ASSERT_GE(m.parents.size(), 14u);
  for (int k : {5, 8, 9, 10, 11, 12, 13}) {
    int p = m.parents[k] / 100, item = m.parents[k] % 100;
    EXPECT_GT(m.parents[k], 0) << k;
    ASSERT_LT(p, k);
    EXPECT_LT(item, (int)m.codes[p].size()) << k;
  }
}

TEST(DefaultData, TextEntriesTheFrameworkUsesAreFilled)
{
  for (int l = 0; l < 6; l++) {
    std::map<int, std::string> t;
    ASSERT_TRUE(parse_texts(DATA + "Resources/text/" + LANGS[l] + "/Aerovant.txt", l == 5, t));
    for (int n = 350; n <= 376; n++) EXPECT_FALSE(t[n].empty()) << LANGS[l] << " " << n;
    for (int n : {397, 398, 600, 601, 602, 605, 606}) EXPECT_FALSE(t[n].empty()) << LANGS[l] << " " << n;
    for (int n = 620; n <= 676; n++) EXPECT_FALSE(t[n].empty()) << LANGS[l] << " " << n;
    if (l == 0) {
      EXPECT_EQ(t[620], "Propeller 1");
      EXPECT_EQ(t[676], "Landing Gear 5");
      EXPECT_EQ(t[602], "OK");
    }
  }
  std::map<int, std::string> g;
  ASSERT_TRUE(parse_texts(DATA + "Resources/text/german/Aerovant.txt", false, g));
  EXPECT_EQ(g[350], "Flughaefen");   // umlauts spelt out for the 7-bit fonts
}

// The View menu offers the views the program has, each under its name, in
// every language: no code without a view of its own, no name one place off.
TEST(DefaultData, ViewMenuItemsCarryTheirViewsCodesAndNames)
{
  std::vector<int> view_codes;
  for (const view_item& v : kViewItems) view_codes.push_back(v.code);
  for (int l = 0; l < 5; l++) {
    SCOPED_TRACE(LANGS[l]);
    MenuFile m;
    ASSERT_TRUE(parse_menus(DATA + "Resources/menus/" + LANGS[l] + "/Aerovant.txt", false, m));
    size_t menu = m.codes.size();
    for (size_t k = 0; k < m.codes.size(); k++)
      if (std::count(m.codes[k].begin(), m.codes[k].end(), 600)) menu = k;
    ASSERT_LT(menu, m.codes.size()) << "no View menu";
    std::vector<int> codes;
    for (size_t i = 0; i < m.codes[menu].size(); i++) {
      const int c = m.codes[menu][i];
      if (c < 600 || c > 624) continue;
      codes.push_back(c);
      for (const view_item& v : kViewItems)
        if (v.code == c) {
          EXPECT_EQ(m.texts[menu][i], v.text[l]) << "item " << c;
        }
    }
    EXPECT_EQ(codes, view_codes);
  }
  // Korean: the menu file holds glyph numbers, so the names are read from
  // the menu source, the codes from the built file.
  MenuFile ko;
  ASSERT_TRUE(parse_menus(DATA + "Resources/menus/korean/Aerovant.txt", true, ko));
  std::vector<int> ko_codes;
  for (const auto& menu : ko.codes)
    if (std::count(menu.begin(), menu.end(), 600))
      for (int c : menu)
        if (c >= 600 && c <= 624) ko_codes.push_back(c);
  EXPECT_EQ(ko_codes, view_codes) << "korean";
  std::istringstream src(slurp(fs::path(AV_WORLD_SOURCES) / ".." / "lang" / "Aerovant.menus"));
  std::string line;
  int named = 0;
  while (std::getline(src, line)) {
    const int c = atoi(line.c_str());
    if (c < 600 || c > 624) continue;
    const size_t bar = line.rfind(" | ");
    ASSERT_NE(bar, std::string::npos) << line;
    for (const view_item& v : kViewItems)
      if (v.code == c) {
        EXPECT_EQ(line.substr(bar + 3), v.text[5]) << "korean item " << c;
        named++;
      }
  }
  EXPECT_EQ(named, (int)(sizeof kViewItems / sizeof kViewItems[0]));
}

// The text entries the code uses, as the build's scan of the code found
// them: program, entry, first place.
struct text_use { std::string program; int entry; std::string where; };
std::vector<text_use> texts_the_code_uses()
{
  std::vector<text_use> out;
  for (const std::string& line : lines(slurp(DATA + "../tools/texts_used.txt"))) {
    std::stringstream in(line);
    text_use u;
    if (in >> u.program >> u.entry >> u.where) out.push_back(u);
  }
  return out;
}

TEST(DefaultData, EveryTextTheCodeUsesIsInEveryLanguage)
{
  const std::vector<text_use> uses = texts_the_code_uses();
  // The scan reads indexes in place, kept in tables and counted from a base,
  // and gives the framework's own to every program.
  auto used = [&](const char* p, int n) {
    return std::any_of(uses.begin(), uses.end(), [&](const text_use& u) { return u.program == p && u.entry == n; });
  };
  EXPECT_TRUE(used("Aerovant", 404));   // mnw.text[404]
  EXPECT_TRUE(used("Aerovant", 177));   // a slider row's caption in a table
  EXPECT_TRUE(used("Aerovant", 278));   // the last network slot, counted from 266
  EXPECT_TRUE(used("Aerovant", 99) && used("Aerovant", 100));   // a choice of two
  for (const char* p : PROGRAMS) EXPECT_TRUE(used(p, 611)) << p;   // the framework's save question
  EXPECT_TRUE(used("Wingshaper", 25));
  EXPECT_FALSE(used("Wingshaper", 620));   // the part names are not the airfoil editor's
  for (const char* p : PROGRAMS)
    for (int l = 0; l < 6; l++) {
      std::map<int, std::string> t;
      ASSERT_TRUE(parse_texts(DATA + "Resources/text/" + LANGS[l] + "/" + p + ".txt", l == 5, t));
      for (const text_use& u : uses)
        if (u.program == p) {
          EXPECT_FALSE(t[u.entry].empty()) << p << " " << LANGS[l] << " lacks " << u.entry << " used at " << u.where;
        }
    }
}

// The airfoil editor's labels (entries 0 to 25) follow its fields in screen
// order, so each field reads its own name: a word of each label, by field.
TEST(DefaultData, TheAirfoilEditorsLabelsFollowItsFields)
{
  std::map<int, std::string> t;
  ASSERT_TRUE(parse_texts(DATA + "Resources/text/english/Wingshaper.txt", false, t));
  const struct { int entry; const char* word; } fields[] = {
      {0, "Reynolds"},       {1, "Thickness"},    {2, "Mach"},          {3, "zero"},           {4, "slope"},
      {6, "Maximum lift"},   {9, "after stall"},  {10, "Minimum drag"}, {11, "minimum drag"},  {12, "10 degrees"},
      {13, "power"},         {14, "bucket lift"}, {15, "bucket width"}, {16, "bucket depth"},  {17, "bucket power"},
      {18, "angle 1"},       {19, "angle 2"},     {20, "-20"},          {23, "at 20"},         {24, "Negative stall"},
      {25, "Positive stall"}};
  for (const auto& f : fields) EXPECT_NE(t[f.entry].find(f.word), std::string::npos) << f.entry << ": " << t[f.entry];
}

// The language generator refuses a text source that lacks an entry the
// code uses, naming the entry, the language and the place in the code.
TEST(DefaultData, TheLanguageGeneratorRefusesASourceLackingAUsedText)
{
  std::vector<std::string> cmd;
  for (const std::string& line : lines(slurp(DATA + "../tools/generators.txt")))
    if (line.find("gen_lang") != std::string::npos) {
      std::stringstream in(line);
      for (std::string x; std::getline(in, x, '\t');) cmd.push_back(x);
    }
  ASSERT_EQ(cmd.size(), 6u);   // folder, generator, sources, @OUT@, font, the list of uses
  fs::path tmp = fs::temp_directory_path() / ("av_lang_" + std::to_string(getpid()));
  fs::create_directories(tmp / "src");
  for (const auto& e : fs::directory_iterator(cmd[2])) fs::copy(e.path(), tmp / "src" / e.path().filename());
  // Wxdesk's sources without the confirmation's "Cancel" (609).
  std::string wx = slurp((tmp / "src/Wxdesk.texts").string()), cut;
  for (const std::string& l : lines(wx))
    if (l.rfind("609 ", 0) != 0) cut += l + "\n";
  ASSERT_NE(cut.size(), wx.size());
  std::ofstream((tmp / "src/Wxdesk.texts").string()) << cut;
  const std::string run = "'" + cmd[1] + "' '" + (tmp / "src").string() + "' '" + (tmp / "out").string() + "' '" +
                          cmd[4] + "' '" + cmd[5] + "' 2>'" + (tmp / "err").string() + "'";
  const int status = system(run.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << run;
  const std::string err = slurp((tmp / "err").string());
  EXPECT_NE(err.find("Wxdesk.texts: entry 609, used at KLutils/app/Kl_MNW_alert.cpp"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(tmp / "out/text/english/Wxdesk.txt"));   // nothing written from a refused source
  fs::remove_all(tmp);
}

// A list shown on a settings screen holds its field to the options it has:
// a list short of options would reset a stored choice the first time its
// screen is opened.
TEST(DefaultData, SettingsListsHoldAnOptionForEveryValueTheirFieldTakes)
{
  const struct {
    int entry, options;
    const char* field;
  } lists[] = {
      {93, 7, "failure state"},  {101, 5, "cloud type"},       {170, 5, "meteorite rate"},
      {184, 3, "runway condition"}, {185, 3, "frozen runway condition"}, {118, 4, "texture resolution"},
      {123, 2, "colour depth"},
  };
  for (int l = 0; l < 6; l++) {
    std::map<int, std::string> t;
    ASSERT_TRUE(parse_texts(DATA + "Resources/text/" + LANGS[l] + "/Aerovant.txt", l == 5, t));
    for (const auto& c : lists) {
      if (l == 5) break;   // Korean lines are glyph numbers, with no bar to split at
      const std::string& s = t[c.entry];
      EXPECT_EQ(1 + std::count(s.begin(), s.end(), '|'), c.options) << LANGS[l] << " " << c.field << ": " << s;
    }
    // Every failure item is named on its screen.
    for (int n = 292; n <= 332; n++) EXPECT_FALSE(t[n].empty()) << LANGS[l] << " failure caption " << n;
    for (int n : {334, 335, 336, 337, 338, 377, 520, 523}) EXPECT_FALSE(t[n].empty()) << LANGS[l] << " " << n;
  }
}

// ---------------------------------------------------------------------------
// Determinism
// ---------------------------------------------------------------------------

TEST(DefaultData, GeneratorsRepeatByteForByte)
{
  std::vector<std::string> manifest = lines(slurp(DATA + "../tools/generators.txt"));
  ASSERT_EQ(manifest.size(), 12u);
  fs::path tmp = fs::temp_directory_path() / ("av_gen_" + std::to_string(getpid()));
  int run = 0;
  for (const std::string& line : manifest) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string x; std::getline(in, x, '\t');) f.push_back(x);
    ASSERT_GE(f.size(), 3u);
    fs::path out = tmp / std::to_string(run++);
    fs::create_directories(out);
    std::string cmd;
    for (size_t i = 1; i < f.size(); i++) cmd += "'" + (f[i] == "@OUT@" ? out.string() : f[i]) + "' ";
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
    int compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
      if (!e.is_regular_file()) continue;
      std::string rel = fs::relative(e.path(), out).string();
      std::string built = DATA + f[0] + "/" + rel;
      EXPECT_TRUE(slurp(e.path().string()) == slurp(built)) << rel << " differs from the built tree";
      compared++;
    }
    EXPECT_GT(compared, 0) << f[1];
  }
  fs::remove_all(tmp);
}
