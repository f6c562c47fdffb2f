// The widgets drawn for real in the window: the interface texture 300 is
// replaced by one whose every texel holds its own coordinates, so a pixel
// read back names the texel that shows there.  Each check says which sprite
// texel a person would see at that place of the screen.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "KL_BITMAP.h"
#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "Kl_MNW.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

// One window for the program: the built default data tree is the program
// folder, the settings folder a temporary one.
class WindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    char tmpl[] = "/tmp/av_btn_XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    prefs_ = made;
    // A program folder of its own, so its reports never mix with another run's.
    make_data_folder(prefs_ + "/data");
    plat_opt.data_dir = prefs_ + "/data";
    plat_opt.prefs_dir = prefs_;
    // Unattended, as a scripted run: the first-start language question is
    // answered at once.  No frame of the loop runs here, so the count never ends it.
    plat_opt.frames = 1L << 40;
    MACIBM_init();
    MACIBM_startwind(5, "widget pixels");
  }
  void TearDown() override
  {
    MACIBM_finishup();
    std::filesystem::remove_all(prefs_);
  }

 private:
  std::string prefs_;
};

::testing::Environment* const window_environment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

struct rgb_px {
  int r, g, b;
};

rgb_px read_px(int x, int y)
{
  unsigned char p[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

void clear_frame()
{
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  mnw.win_x = mnw.win_y = 0;
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
}

// Texel (s, t): red = s mod 256, green = t mod 256, blue = 32 + 64 (s / 256)
// + 128 (t / 256).
void load_coded_interface()
{
  for (int t = 0; t < 512; t++)
    for (int s = 0; s < 512; s++) {
      unsigned char* d = scratch_array + ((size_t)t * 512 + s) * 4;
      d[0] = (unsigned char)(s & 255);
      d[1] = (unsigned char)(t & 255);
      d[2] = (unsigned char)(32 + 64 * (s >> 8) + 128 * (t >> 8));
      d[3] = 255;
    }
  OGL_load_tex("general_interface", 300, 0, GL_RGBA, 512, 512, scratch_array);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

struct texel {
  int s, t;
  bool operator==(const texel& o) const { return s == o.s && t == o.t; }
};

std::ostream& operator<<(std::ostream& os, const texel& x)
{
  return os << "(" << x.s << ", " << x.t << ")";
}

// The texel shown by the pixel at program unit x, y (the window is 1024 x
// 768, one pixel per unit); (-1, -1) where no texel of the code shows.
texel texel_at(int x, int y)
{
  rgb_px p = read_px(x, y);
  int b = p.b - 32;
  if (b < 0 || b % 64 != 0 || b > 192) return {-1, -1};
  return {p.r + 256 * ((b / 64) & 1), p.g + 256 * (b / 128)};
}

class WidgetPixels : public ::testing::Test {
 protected:
  void SetUp() override
  {
    load_coded_interface();
    mnw.top_win = 5;
    mnw.win_dx = 1024;
    mnw.win_dy = 768;
    slider_grabbed = 0;
    mnw.mouse_clicked = mnw.now_dragging = mnw.key_hit = 0;
    mnw.mx = mnw.my = -1000;
    clear_frame();
  }
};

}  // namespace

TEST_F(WidgetPixels, WindowFrameTiles)
{
  // A screen frame 300 x 200: corners, repeated 68-unit tiles, the top row.
  BTN_frame2(0, 0, 0, 300, 200, "");
  struct { int x, y; texel want; } cases[] = {
      {5, 5, {5, 371}},            // bottom-left corner
      {35, 5, {35, 371}},          // first column tile
      {110, 5, {30 + 12, 371}},    // second tile starts again at texel 30
      {295, 5, {98 + 25, 371}},    // bottom-right corner
      {5, 40, {5, 396 + 10}},      // left edge tile
      {5, 190, {5, 464 + 38}},     // top-left corner, 48 high
      {150, 100, {30 + 52, 396 + 70 - 68}},   // centre tile, second row of tiles
  };
  for (auto& c : cases) EXPECT_EQ(texel_at(c.x, c.y), c.want) << c.x << "," << c.y;
  EXPECT_EQ(texel_at(301, 5), (texel{-1, -1}));
}

TEST_F(WidgetPixels, PushButtonAndItsPressedForm)
{
  // "OK": a bar 34 wide from 283 to 317, 22 high from 189.
  BTN_bool_action(300, 200, 0, 0, "OK");
  EXPECT_EQ(texel_at(285, 190), (texel{422, 292}));   // left cap
  EXPECT_EQ(texel_at(296, 208), (texel{433, 310}));   // middle piece
  EXPECT_EQ(texel_at(315, 190), (texel{454 + 9, 292}));   // right cap
  EXPECT_EQ(texel_at(282, 190), (texel{-1, -1}));
  // Held down: the pressed row, 23 texels higher.
  clear_frame();
  BTN_bool_action(300, 200, 1, 0, "OK");
  EXPECT_EQ(texel_at(285, 190), (texel{422, 315}));
}

TEST_F(WidgetPixels, CheckBoxTick)
{
  int v = 0;
  BTN_boolean(200, 100, &v, "", "");
  EXPECT_EQ(texel_at(200, 104), (texel{499, 348}));
  EXPECT_EQ(texel_at(190, 95), (texel{489, 339}));
  clear_frame();
  v = 1;
  BTN_boolean(200, 100, &v, "", "");
  EXPECT_EQ(texel_at(200, 104), (texel{499, 371}));   // the lit form on top
}

TEST_F(WidgetPixels, SlidersAndDial)
{
  // Vertical bar from 100 to 360 at x 500: caps and the cut tile; thumb at
  // the middle for value 50 of 0..100.
  int iv = 50;
  BTN_vert_slider(500, 100, 360, 0, 100, &iv);
  EXPECT_EQ(texel_at(487, 100), (texel{485, 27}));
  EXPECT_EQ(texel_at(510, 350), (texel{508, 257 + 21}));   // 31 rows over 30 units
  EXPECT_EQ(texel_at(500, 230), (texel{476, 302}));    // thumb centre
  EXPECT_EQ(texel_at(487, 160), (texel{485, 57 + 30}));   // the tile cut to 200 units

  // Horizontal slider: the knob at 7.5 of 0..10 over 400..600.
  clear_frame();
  float fv = 7.5f;
  BTN_horz_slider(500, 300, 100, 0, 10, &fv);
  EXPECT_EQ(texel_at(550, 300), (texel{476, 348}));
  EXPECT_EQ(texel_at(390, 300), (texel{327 + 5, 360 + 11}));   // track's left cap

  // The dial sprite.
  clear_frame();
  float h = 0, z = 1;
  BTN_translate(400, 300, &h, &z);
  EXPECT_EQ(texel_at(355, 237), (texel{81, 1}));
  EXPECT_EQ(texel_at(449, 332), (texel{81 + 94, 1 + 95}));
}

TEST_F(WidgetPixels, SelectorDigitBoxesAndFileField)
{
  // Option selector: the arrow sprite 22 x 46 centred at x, y + 3.
  int opt = 0;
  BTN_textlist(300, 200, &opt, "Off|On", "", "");
  EXPECT_EQ(texel_at(289, 180), (texel{419, 336}));
  EXPECT_EQ(texel_at(310, 225), (texel{440, 381}));

  // Digit boxes: one arrow per digit at x + 10k + 6.
  clear_frame();
  float v = 0;
  BTN_float_range(66, 100, 500, &v, 3, 0, 0, 999, "", "");
  // Each arrow overlaps the one before; above the digits no glyph covers them.
  for (int k = 0; k < 3; k++) EXPECT_EQ(texel_at(100 + 10 * k - 4, 520), (texel{420, 376})) << k;
  EXPECT_EQ(texel_at(126, 520), (texel{430, 376}));

  // File field.
  clear_frame();
  char name[KL_STR] = "", path[KL_STR] = "";
  BTN_select_file(100, 50, name, path, 3, "");
  EXPECT_EQ(texel_at(73, 40), (texel{181, 0}));
  EXPECT_EQ(texel_at(401, 64), (texel{509, 24}));
}

TEST_F(WidgetPixels, NameListPanelAndScrollBar)
{
  static char names[3][LIST_NAME_LEN] = {"a", "b", "c"};
  static char kinds[3][LIST_KIND_LEN] = {"file", "file", "file"};
  int sel = 1, sk = 2;
  BTN_big_name_list(100, 300, names, kinds, &sel, 0, 2, 998, nullptr, &sk);
  EXPECT_EQ(texel_at(84, 168), (texel{181, 25}));
  EXPECT_EQ(texel_at(387, 431), (texel{484, 289}));
  EXPECT_EQ(texel_at(417, 300), (texel{-1, -1}));   // right of the scroll bar
  EXPECT_EQ(texel_at(402, 300), (texel{476, 302}));  // the scroll bar's thumb (middle entry)
}

TEST_F(WidgetPixels, HoverBoxIsTranslucent)
{
  clear_frame();
  BTN_frame2(6, 100, 100, 200, 100, "");
  // 0.9 of the texel over black: texel (5, 243) at (105, 105).
  rgb_px p = read_px(105, 105);
  EXPECT_NEAR(p.r, 0.9 * 5, 2);
  EXPECT_NEAR(p.g, 0.9 * 243, 2);
  EXPECT_NEAR(p.b, 0.9 * 32, 2);
}
