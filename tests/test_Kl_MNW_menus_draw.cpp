// The menu bar and an open menu drawn for real in the window and read back:
// box, bevels, hovered row, dividers, column joints, the colours of hovered,
// enabled and disabled items, check-mark box and tick, submenu arrows, the
// plugin hooks that enable items and set ticks, and what the companion
// programs leave out.
// The interface texture is replaced by a white stand-in (colours) or a coded
// one (which sprite texel shows where).
#include "test_KL_GRAPH_util.h"

#include <cmath>

#include "KL_TYPES.h"
#include "coded_interface.h"

static void load_interface(bool coded) { load_interface_stand_in(coded); }
static texel texel_at(int x, int y) { return coded_texel_at(x, y); }

// The palette entries the menus use, as the pixels show them.
static rgb_px colour(int index)
{
  return {(int)lroundf(col_rgb[index][0] * 255), (int)lroundf(col_rgb[index][1] * 255),
          (int)lroundf(col_rgb[index][2] * 255)};
}

static ::testing::AssertionResult shows(int x, int y, int index)
{
  rgb_px want = colour(index);
  ::testing::AssertionResult r = px_is(read_px(x, y), want.r, want.g, want.b);
  if (!r) r << " (colour " << index << ") at " << x << "," << y;
  return r;
}

// Sprite texels at the middle of an item's check-mark square.
static const texel BOX = {396 + 11, 337 + 11}, TICK = {396 + 11, 360 + 11}, NONE = {-1, -1};

static int plugin_state = -1;   // what the plugin's check hook answers
static int plugin_check(int menu, int item, int* state)
{
  if (menu != 0 || item != 0) return 1;   // not the plugin's item
  *state = plugin_state;
  return 0;
}
static int save_disabled(int menu, int item) { return !(menu == 0 && item == 2); }

class MenuPixels : public ::testing::Test {
 protected:
  void SetUp() override
  {
    MACIBM_program = PROG_AEROVANT;
    KL_host.AVPCheckMenu = nullptr;
    KL_host.AVPMenuItemEnabled = nullptr;
    snprintf(men_path, KL_STR, "%s/menus_program/Resources/menus/", AV_TEST_FIXTURES);
    mnw.lang = 0;
    MACIBM_read_menus("Test.txt");
    mnw.top_win = 0;
    con.view_type = 0;
    load_interface(false);
  }
  void TearDown() override
  {
    MACIBM_program = PROG_AEROVANT;
    KL_host.AVPCheckMenu = nullptr;
    KL_host.AVPMenuItemEnabled = nullptr;
    mnw.menu_up = -1;
  }
  static void open(int title_x)
  {
    mnw.mx = (float)title_x;
    mnw.my = 760;
    MACIBM_handleclick(0);
  }
  // Opens "Flight" and its "Views" submenu.
  static void open_views()
  {
    open(100);
    mnw.mx = 120;
    mnw.my = 744;
    MACIBM_handleclick(0);
    ASSERT_EQ(mnw.menu_up, 3);
  }
  static void draw_with_mouse(float x, float y)
  {
    clear_frame();
    mnw.mx = x;
    mnw.my = y;
    MACIBM_draw_menus();
  }
};

// Menu 0 "File" at 12..145: "Open file" 738..750, "-" 736..738, "Save all
// files" 724..736, the hidden item, "Quit" 712..724.  Text starts at x1 + 18,
// its first glyph over x1 + 18..24, y1..y1 + 11.
TEST_F(MenuPixels, BoxBevelsHoverAndTextColours)
{
  open(20);
  ASSERT_EQ(mnw.menu_up, 0);
  KL_host.AVPMenuItemEnabled = save_disabled;
  draw_with_mouse(100, 744);   // over "Open file"
  EXPECT_TRUE(shows(120, 744, 36)) << "hovered row";
  EXPECT_TRUE(shows(120, 718, 38)) << "the box";
  EXPECT_TRUE(shows(12 + 21, 738 + 6, 0)) << "hovered text";
  EXPECT_TRUE(shows(12 + 21, 724 + 6, 15)) << "disabled text";
  EXPECT_TRUE(shows(12 + 21, 712 + 6, 5)) << "enabled text";
  // Bevels: light left and top, dark right and the bottom one unit below.
  EXPECT_TRUE(shows(12, 720, 37));
  EXPECT_TRUE(shows(80, 750, 37));
  EXPECT_TRUE(shows(145, 720, 39));
  EXPECT_TRUE(shows(80, 711, 39));
  EXPECT_TRUE(shows(80, 709, 24)) << "nothing under the box";
  // The divider: dark over light, to x2 - 1.
  EXPECT_TRUE(shows(80, 737, 39));
  EXPECT_TRUE(shows(80, 736, 37));

  // A disabled item never lights up under the mouse; neither does the
  // divider or the top row of an item.
  const struct { float y; int text_colour; const char* what; } rows[] = {
    {730, 15, "disabled item"}, {737, 15, "divider"}, {735.5f, 15, "top row of the item"},
  };
  for (const auto& r : rows) {
    draw_with_mouse(100, r.y);
    EXPECT_TRUE(shows(120, 730, 38)) << r.what;
    EXPECT_TRUE(shows(120, 744, 38)) << r.what;
    EXPECT_TRUE(shows(12 + 21, 724 + 6, r.text_colour)) << r.what;
  }
  // Enabled again, the same item lights up with white text.
  KL_host.AVPMenuItemEnabled = nullptr;
  draw_with_mouse(100, 730);
  EXPECT_TRUE(shows(120, 730, 36));
  EXPECT_TRUE(shows(12 + 21, 724 + 6, 0));
}

TEST_F(MenuPixels, BarTitles)
{
  draw_with_mouse(600, 300);
  // "File" 12..40, "Edit" 52..80, "Flight" 92..134: glyphs from 753 to 764.
  for (int x : {12, 52, 92}) EXPECT_TRUE(shows(x + 3, 758, 5)) << x;
  EXPECT_FALSE(px_near(read_px(46, 758), 204, 204, 204)) << "the gap between titles";
  EXPECT_TRUE(shows(600, 700, 24)) << "no menu open";
}

TEST_F(MenuPixels, ColumnJoints)
{
  MACIBM_create_menu(5, 0, "Long");
  for (int i = 0; i < 70; i++) MACIBM_append_menu(5, i, 1000 + i, "Item", 0);
  open(150);
  ASSERT_EQ(mnw.menu_up, 5);
  const float x2 = mnw.itemx1[5][59];   // the second column's left edge
  ASSERT_FLOAT_EQ(x2, 146 + 63);
  draw_with_mouse(600, 300);
  EXPECT_TRUE(shows((int)x2 - 1, 100, 39));
  EXPECT_TRUE(shows((int)x2, 100, 37));
  EXPECT_TRUE(shows((int)x2 - 1, 700, 39)) << "the full height of the box";
}

TEST_F(MenuPixels, CheckMarksFollowTheirSettings)
{
  load_interface(true);
  // Views: "Forward" (600) 738..750 and "Chase" (601) 726..738 from x 162, beside "Flight".
  open_views();
  const struct { int view; texel forward, chase; } views[] = {
    {600, TICK, BOX}, {601, BOX, TICK}, {0, BOX, BOX},
  };
  for (const auto& v : views) {
    con.view_type = v.view;
    draw_with_mouse(600, 300);
    EXPECT_EQ(texel_at(162 - 3 + 11, 738 - 5 + 11), v.forward) << v.view;
    EXPECT_EQ(texel_at(162 - 3 + 11, 726 - 5 + 11), v.chase) << v.view;
  }

  // Each built-in code and the setting it shows.
  struct Case { int code; std::function<void(int)> set; };
  const Case cases[] = {
    {628, [](int on) { set.transpanel = on; }},
    {629, [](int on) { flt[0].smoking = on; }},
    {630, [](int on) { set.replay_mode = on; }},
    {631, [](int on) { set.show_path = on; }},
    {713, [](int on) { msc.show_text_disp = on; }},
    {716, [](int on) { msc.show_checklist = on; }},
    {718, [](int on) { msc.ai_flys = on; }},
    {719, [](int on) { msc.ai_views = on; }},
    {635, [](int on) { con.track_wpn = on; }},
  };
  MACIBM_create_menu(5, 0, "Checks");
  const int n = (int)(sizeof cases / sizeof cases[0]);
  for (int i = 0; i < n; i++) MACIBM_append_menu(5, i, cases[i].code, "Setting", 0);
  MACIBM_append_menu(5, n, 900, "Plain", 0);
  MACIBM_append_menu(5, n + 1, 216, "Earth", 0);
  MACIBM_append_menu(5, n + 2, 217, "Mars", 0);
  open(150);
  ASSERT_EQ(mnw.menu_up, 5);
  const int x1 = (int)mnw.itemx1[5][0];
  for (int on = 0; on < 2; on++) {
    for (const Case& c : cases) c.set(0);
    for (int i = 0; i < n; i++) {
      for (const Case& c : cases) c.set(0);
      cases[i].set(on);
      draw_with_mouse(600, 300);
      for (int j = 0; j < n; j++) {
        const int y1 = (int)mnw.itemy1[5][j];
        EXPECT_EQ(texel_at(x1 + 8, y1 + 6), (on && i == j) ? TICK : BOX)
            << "code " << cases[j].code << " with code " << cases[i].code << (on ? " on" : " off");
      }
    }
  }
  EXPECT_EQ(texel_at(x1 + 8, (int)mnw.itemy1[5][n] + 6), NONE) << "an item with no setting";
  // The planets: one of the two is ticked.
  for (int planet = 0; planet < 2; planet++) {
    mnw.planet = planet;
    draw_with_mouse(600, 300);
    EXPECT_EQ(texel_at(x1 + 8, (int)mnw.itemy1[5][n + 1] + 6), planet == 0 ? TICK : BOX);
    EXPECT_EQ(texel_at(x1 + 8, (int)mnw.itemy1[5][n + 2] + 6), planet == 1 ? TICK : BOX);
  }
  for (const Case& c : cases) c.set(0);
  mnw.planet = 0;
}

TEST_F(MenuPixels, APluginSetsTheCheckMarkOfItsItems)
{
  load_interface(true);
  KL_host.AVPCheckMenu = plugin_check;
  open(20);
  const struct { int state; texel want; } states[] = {{1, TICK}, {0, BOX}, {-1, NONE}};
  for (const auto& s : states) {
    plugin_state = s.state;
    draw_with_mouse(600, 300);
    EXPECT_EQ(texel_at(12 + 8, 738 + 6), s.want) << "state " << s.state;
    EXPECT_EQ(texel_at(12 + 8, 712 + 6), NONE) << "the other items are not the plugin's";
  }
}

TEST_F(MenuPixels, SubmenuArrowsShowUnderTheirParentOnly)
{
  load_interface(true);
  // "Views" hangs from item 0 of "Flight", 92..162 across, 738..750 up: its
  // arrow spans 143..165 across and 733..755 up.
  open(100);
  ASSERT_EQ(mnw.menu_up, 2);
  draw_with_mouse(600, 300);
  EXPECT_EQ(texel_at(162 - 19 + 11, 738 - 5 + 11), (texel{350 + 11, 337 + 11}));
  EXPECT_EQ(texel_at(162 - 19 + 1, 738 - 5 + 1), (texel{350 + 1, 337 + 1}));
  open(20);   // "File" has no submenu
  draw_with_mouse(600, 300);
  EXPECT_NE(texel_at(162 - 19 + 11, 738 - 5 + 11), (texel{350 + 11, 337 + 11}));
}

TEST_F(MenuPixels, CompanionsShowNoCheckMarksAndNoDisabledItems)
{
  load_interface(true);
  MACIBM_program = PROG_TERRASMITH;
  KL_host.AVPCheckMenu = plugin_check;
  KL_host.AVPMenuItemEnabled = save_disabled;
  plugin_state = 1;
  con.view_type = 600;
  open_views();
  draw_with_mouse(600, 300);
  EXPECT_EQ(texel_at(92 - 3 + 11, 738 - 5 + 11), NONE);
  EXPECT_EQ(texel_at(92 - 3 + 11, 726 - 5 + 11), NONE);
  open(20);
  draw_with_mouse(600, 300);
  EXPECT_EQ(texel_at(12 + 8, 738 + 6), NONE);

  load_interface(false);
  draw_with_mouse(100, 730);   // over "Save all files", which the hook disables
  EXPECT_TRUE(shows(120, 730, 36));
  EXPECT_TRUE(shows(12 + 21, 724 + 6, 0));
  draw_with_mouse(600, 300);
  EXPECT_TRUE(shows(12 + 21, 724 + 6, 5));
}
