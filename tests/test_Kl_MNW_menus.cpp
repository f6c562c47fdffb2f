// The menu bar: reading a menu file, the layout of titles and items (column
// width, dividers, hidden items, column wrap, submenus), the length alert,
// the clicks that open, switch, close and choose, the plugin hooks, what the
// companion programs do differently and when mouse-flying is turned off.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "test_support.h"

static std::vector<int> chosen;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int code) { chosen.push_back(code); }

class Menus : public ::testing::Test {
protected:
  void SetUp() override
  {
    memset(&mnw, 0, sizeof mnw);
    mnw.xres = 1024;
    mnw.yres = 768;
    MACIBM_set_scale();
    MACIBM_program = PROG_AEROVANT;
    KL_host = KL_host_struct();
    book_all_textures();
    chosen.clear();
    // The program folder of the test: its menus under Resources/menus.
    snprintf(men_path, KL_STR, "%s/menus_program/Resources/menus/", AV_TEST_FIXTURES);
    mnw.lang = 0;
    MACIBM_read_menus("Test.txt");
    mnw.top_win = 0;
  }
  static void click_at(float x, float y, int via_return = 0)
  {
    mnw.mx = x;
    mnw.my = y;
    MACIBM_handleclick(via_return);
  }
  static void expect_item(int m, int i, float x1, float y1, float x2, float y2)
  {
    EXPECT_FLOAT_EQ(mnw.itemx1[m][i], x1) << m << "/" << i;
    EXPECT_FLOAT_EQ(mnw.itemy1[m][i], y1) << m << "/" << i;
    EXPECT_FLOAT_EQ(mnw.itemx2[m][i], x2) << m << "/" << i;
    EXPECT_FLOAT_EQ(mnw.itemy2[m][i], y2) << m << "/" << i;
  }
};

TEST_F(Menus, TitlesSitSideBySideAcrossTheBar)
{
  EXPECT_STREQ(mnw.menu_name[0], "File");
  EXPECT_STREQ(mnw.menu_name[2], "Flight");
  const float x[3][2] = {{12, 40}, {52, 80}, {92, 134}};
  for (int m = 0; m < 3; m++) {
    EXPECT_EQ(mnw.menu_prnt[m], -1);
    EXPECT_FLOAT_EQ(mnw.menux1[m], x[m][0]) << m;
    EXPECT_FLOAT_EQ(mnw.menux2[m], x[m][1]) << m;
    EXPECT_FLOAT_EQ(mnw.menuy1[m], 750) << m;
    EXPECT_FLOAT_EQ(mnw.menuy2[m], 768) << m;
  }
  // Free slots never contain the mouse.
  EXPECT_FLOAT_EQ(mnw.menux1[4], -9999);
  EXPECT_FLOAT_EQ(mnw.itemx1[0][5], -9999);
  EXPECT_EQ(mnw.menu_name[4][0], 0);
}

TEST_F(Menus, ItemsDividersAndHiddenItems)
{
  // Widest item "Save all files": 14 * 7 + 35 = 133 for every row.
  expect_item(0, 0, 12, 738, 145, 750);
  expect_item(0, 1, 12, 736, 145, 738);   // "-" is 2 units
  expect_item(0, 2, 12, 724, 145, 736);
  EXPECT_STREQ(mnw.item_name[0][3], "=");  // code 314 is hidden
  expect_item(0, 3, 12, 724, 145, 724);    // and takes no height
  expect_item(0, 4, 12, 712, 145, 724);
  EXPECT_EQ(mnw.item_code[0][4], 102);
  EXPECT_EQ(mnw.is_korean[0][4], 0);
}

TEST_F(Menus, SubmenuHangsFromItsItem)
{
  EXPECT_EQ(mnw.menu_prnt[3], 2);
  // "Views" of "Flight": 5 * 7 + 35 = 70 wide.
  expect_item(2, 0, 92, 738, 162, 750);
  EXPECT_FLOAT_EQ(mnw.menux1[3], 92);
  EXPECT_FLOAT_EQ(mnw.menuy1[3], 738);
  EXPECT_FLOAT_EQ(mnw.menux2[3], 162);
  EXPECT_FLOAT_EQ(mnw.menuy2[3], 750);
  // Its first item is level with the item it hangs from, just right of its
  // parent's box: "Forward" 7 * 7 + 35 = 84 wide.
  expect_item(3, 0, 162, 738, 246, 750);
  expect_item(3, 1, 162, 726, 246, 738);
}

TEST_F(Menus, SubmenusSitBesideTheirParentInsideTheScreen)
{
  // A parent near the right edge: its submenu goes to its left instead.
  MACIBM_create_menu(30, 0, "Right");
  mnw.menux1[30] = 960, mnw.menux2[30] = 995;
  MACIBM_append_menu(30, 0, 4000, "Opens more", 0);
  MACIBM_append_menu(30, 1, 4001, "Plain", 0);
  const float px1 = mnw.itemx1[30][0], px2 = mnw.itemx2[30][0];
  ASSERT_FLOAT_EQ(px1, 960);
  MACIBM_create_menu(31, 30 * 100 + 0, "More");
  MACIBM_append_menu(31, 0, 4100, "A longer item", 0);
  const float W = 13 * 7 + 35;
  expect_item(31, 0, px1 - W, mnw.itemy1[30][0], px1, mnw.itemy2[30][0]);
  EXPECT_GT(px2 + W, 1024) << "no room on the right";
  // The submenu's items and the title it hangs from still open it and
  // choose; the parent stays open beside it.
  click_at(100, 760);
  click_at(120, 744);
  ASSERT_EQ(mnw.menu_up, 3);
  click_at(200, 732);   // "Chase"
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], 601);
  // With the submenu open its parent's other item is chosen too.
  click_at(100, 760);
  click_at(120, 744);
  click_at(120, 732);   // "Map" of "Flight"
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[1], 301);
}

TEST_F(Menus, LongMenusWrapIntoColumns)
{
  // Menu 5's title follows the file's three on the bar, at 146: rows of 12 from 750 down; the row whose top
  // edge would fall below 45 starts a new column level with the first item.
  MACIBM_create_menu(5, 0, "Long");
  for (int i = 0; i < 70; i++) MACIBM_append_menu(5, i, 1000 + i, i ? "Item" : "Nine char", 0);
  ASSERT_FLOAT_EQ(mnw.menux1[5], 146);
  const float x = 146, W = 9 * 7 + 35;
  expect_item(5, 0, x, 738, x + W, 750);
  expect_item(5, 58, x, 42, x + W, 54);
  expect_item(5, 59, x + W, 738, x + 2 * W, 750);   // previous top 42 < 45
  expect_item(5, 60, x + W, 726, x + 2 * W, 738);
  // Menus from 20 on wrap only below 15.
  MACIBM_create_menu(25, 0, "Deep");
  for (int i = 0; i < 70; i++) MACIBM_append_menu(25, i, 2000 + i, "Item", 0);
  EXPECT_FLOAT_EQ(mnw.itemy1[25][60], 18);
  EXPECT_FLOAT_EQ(mnw.itemy1[25][61], 6);
  EXPECT_FLOAT_EQ(mnw.itemy1[25][62], 738);
}

TEST_F(Menus, LongestTitleFitsOneMoreIsFatal)
{
  const std::string fits(39, 'T');
  MACIBM_create_menu(6, 0, fits.c_str());
  EXPECT_STREQ(mnw.menu_name[6], fits.c_str());
  const std::string too_long(40, 'T');
  EXPECT_EXIT(MACIBM_create_menu(7, 0, too_long.c_str()), ::testing::ExitedWithCode(1),
              "menu name too long in MACIBM_create_menu!");
  EXPECT_EXIT(MACIBM_append_menu(0, 6, 1, too_long.c_str(), 0), ::testing::ExitedWithCode(1),
              "Menu name too long in append_menu!");
  EXPECT_EXIT(MACIBM_append_menu(0, 100, 1, "x", 0), ::testing::ExitedWithCode(1),
              "Item index out of range in append_menu!");
  EXPECT_EXIT(MACIBM_append_menu(420, 0, 1, "x", 0), ::testing::ExitedWithCode(1),
              "Menu index out of range in append_menu!");
}

TEST_F(Menus, MissingMenuFileIsFatal)
{
  EXPECT_EXIT(MACIBM_read_menus("No such menus.txt"), ::testing::ExitedWithCode(1),
              "Cannot open file!");
}

// A program's own menu file cut at the end of a menu reads as menus, but
// without its Quit the program would have no way to quit: refused, named.
// The program's whole file with its Quit reads as before.
TEST_F(Menus, AProgramsMenusWithoutItsQuitAreRefusedNamingTheFile)
{
  MACIBM_program = PROG_WXDESK;
  snprintf(men_path, KL_STR, "%s/menus_cut/Resources/menus/", AV_TEST_FIXTURES);
  EXPECT_EXIT(MACIBM_read_menus("Wxdesk.txt"), ::testing::ExitedWithCode(1),
              "The menu file is damaged:(.|\n)*menus_cut/Resources/menus/english/Wxdesk.txt(.|\n)*It holds no Quit command");
  snprintf(men_path, KL_STR, "%sResources/menus/", AV_DATA_DIR);
  MACIBM_read_menus("Wxdesk.txt");
  bool quit = false;
  for (int m = 0; m < MENU_MAX; m++)
    for (int i = 0; i < ITEM_MAX; i++) quit = quit || mnw.item_code[m][i] == 102;
  EXPECT_TRUE(quit);
}

TEST_F(Menus, TitlesOpenSwitchAndClose)
{
  click_at(20, 760);
  EXPECT_EQ(mnw.menu_up, 0);
  float x1, y1, x2, y2;
  MACIBM_menu_box(&x1, &y1, &x2, &y2);
  EXPECT_FLOAT_EQ(x1, 12);
  EXPECT_FLOAT_EQ(y1, 712);
  EXPECT_FLOAT_EQ(x2, 145);
  EXPECT_FLOAT_EQ(y2, 750);
  click_at(60, 760);   // another title switches
  EXPECT_EQ(mnw.menu_up, 1);
  click_at(60, 760);   // the open one's title closes it
  EXPECT_EQ(mnw.menu_up, -1);
  // A submenu opens from its item while its parent is open.
  click_at(100, 760);
  EXPECT_EQ(mnw.menu_up, 2);
  click_at(120, 744);
  EXPECT_EQ(mnw.menu_up, 3);
  EXPECT_TRUE(chosen.empty());
  // A click elsewhere closes the menu.
  click_at(600, 300);
  EXPECT_EQ(mnw.menu_up, -1);
}

TEST_F(Menus, ChoosingAnItemReachesTheProgram)
{
  click_at(20, 760);
  mnw.mouse_clicked = mnw.now_dragging = 1;
  click_at(50, 730);   // "Save all files"
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], 101);
  EXPECT_EQ(mnw.menu_up, -1);
  EXPECT_EQ(mnw.mouse_clicked, 0);
  EXPECT_EQ(mnw.now_dragging, 0);
  // A divider is never chosen.
  click_at(20, 760);
  click_at(50, 737);
  EXPECT_EQ(chosen.size(), 1u);
  EXPECT_EQ(mnw.menu_up, -1);
  // Return chooses the item under the mouse like a click.
  click_at(20, 760);
  click_at(50, 716, 1);
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[1], 102);
}

TEST_F(Menus, ReturnNeverTogglesMouseFlying)
{
  pln[0].HUD_cntrx = 512;
  pln[0].HUD_cntry = 384;
  click_at(512, 384, 1);
  EXPECT_EQ(mnw.mouse_is_joy, 0);
  click_at(512, 384, 0);
  EXPECT_EQ(mnw.mouse_is_joy, 1);
  click_at(512, 384, 0);
  EXPECT_EQ(mnw.mouse_is_joy, 0);
}

TEST_F(Menus, ReturnOnAProgramScreenGoesBackToFlight)
{
  MACIBM_startwind(10, "test");
  ASSERT_EQ(mnw.top_win, 10);
  click_at(300, 100, 1);
  EXPECT_EQ(mnw.top_win, 0);
  // The close box in the top-left corner does the same.
  MACIBM_startwind(10, "test");
  click_at(15, mnw.win_dy - 10);
  EXPECT_EQ(mnw.top_win, 0);
  // A click anywhere else on the screen keeps it.
  MACIBM_startwind(10, "test");
  click_at(300, 100);
  EXPECT_EQ(mnw.top_win, 10);
}

TEST_F(Menus, LastTitleWithoutALineEndStillMakesItsMenu)
{
  snprintf(men_path, KL_STR, "%s/menus_last_title/Resources/menus/", AV_TEST_FIXTURES);
  MACIBM_read_menus("Test.txt");
  EXPECT_STREQ(mnw.menu_name[0], "File");
  EXPECT_STREQ(mnw.item_name[0][0], "Open file");
  EXPECT_STREQ(mnw.menu_name[1], "Help");
  EXPECT_EQ(mnw.menu_prnt[1], -1);
  EXPECT_FLOAT_EQ(mnw.menux1[1], 52);   // "File" 12..40, then 12 units
  EXPECT_FLOAT_EQ(mnw.menux2[1], 80);
  EXPECT_EQ(mnw.item_name[1][0][0], 0) << "a menu without items";
  EXPECT_EQ(mnw.menu_name[2][0], 0);
}

TEST_F(Menus, FirstItemOfALowSubmenuWrapsLikeTheOthers)
{
  // Menu 25 (it wraps only under 15) runs down to item 61 at 6..18; menu 8
  // (it wraps under 45) hangs from that item, so its first row is already
  // too low and moves one column (its own width) right, level with itself.
  MACIBM_create_menu(25, 0, "Deep");
  for (int i = 0; i < 62; i++) MACIBM_append_menu(25, i, 2000 + i, "Item", 0);
  ASSERT_FLOAT_EQ(mnw.itemy1[25][61], 6);
  ASSERT_FLOAT_EQ(mnw.itemy2[25][61], 18);
  const float x = mnw.itemx1[25][61];
  MACIBM_create_menu(8, 25 * 100 + 61, "Low");
  MACIBM_append_menu(8, 0, 3000, "Low one", 0);
  MACIBM_append_menu(8, 1, 3001, "Low two", 0);
  // Its columns then sit just right of the parent's box (63 wide).
  const float W = 7 * 7 + 35, P = 4 * 7 + 35;
  expect_item(8, 0, x + P, 6, x + P + W, 18);
  expect_item(8, 1, x + P + W, 6, x + P + 2 * W, 18);
  // A submenu hanging from a row high enough stays level with it.
  MACIBM_create_menu(9, 25 * 100 + 10, "High");
  MACIBM_append_menu(9, 0, 3100, "High one", 0);
  expect_item(9, 0, x + P, mnw.itemy1[25][10], x + P + 8 * 7 + 35, mnw.itemy2[25][10]);
}

TEST_F(Menus, AnItemIsChosenOverItsWholeRectangle)
{
  // "Save all files" spans 724..736; its top row (736 down to 735) is not
  // hovered but a click there still chooses it.
  const float ys[] = {724.0f, 735.5f, 736.0f};
  for (float y : ys) {
    chosen.clear();
    click_at(20, 760);
    click_at(50, y);
    ASSERT_EQ(chosen.size(), 1u) << y;
    EXPECT_EQ(chosen[0], 101) << y;
  }
}

static int plugin_codes_taken;
static int plugin_handle(int code)
{
  if (code == 101) {
    plugin_codes_taken++;
    return 0;   // a plugin's own item
  }
  return 1;
}
static int none_enabled(int, int) { return 0; }

TEST_F(Menus, PluginItemsStayWithThePluginAndDisabledItemsAreStillChosen)
{
  plugin_codes_taken = 0;
  KL_host.AVPHandleMenu = plugin_handle;
  KL_host.AVPMenuItemEnabled = none_enabled;
  click_at(20, 760);
  mnw.mouse_clicked = 1;
  click_at(50, 730);   // "Save all files", code 101: the plugin's
  EXPECT_EQ(plugin_codes_taken, 1);
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(mnw.menu_up, -1);
  EXPECT_EQ(mnw.mouse_clicked, 0) << "the click is used up";
  click_at(20, 760);
  click_at(50, 716);   // "Quit", code 102, disabled but not the plugin's
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], 102);
}

TEST_F(Menus, CompanionProgramsSendEveryItemToTheProgram)
{
  plugin_codes_taken = 0;
  KL_host.AVPHandleMenu = plugin_handle;
  MACIBM_program = PROG_AIRWRIGHT;
  click_at(20, 760);
  click_at(50, 730);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], 101);
  EXPECT_EQ(plugin_codes_taken, 0);
  // No mouse-flying toggle.
  pln[0].HUD_cntrx = 512;
  pln[0].HUD_cntry = 384;
  click_at(512, 384);
  EXPECT_EQ(mnw.mouse_is_joy, 0);
  // No length alert for a title: it is cut to its slot, laid out at its length.
  const std::string long_title(45, 'T');
  MACIBM_create_menu(6, 0, long_title.c_str());
  EXPECT_EQ(strlen(mnw.menu_name[6]), 39u);
  EXPECT_FLOAT_EQ(mnw.menux2[6] - mnw.menux1[6], 45 * 7);
  // The item alerts stay.
  EXPECT_EXIT(MACIBM_append_menu(0, 6, 1, long_title.c_str(), 0), ::testing::ExitedWithCode(1),
              "Menu name too long in append_menu!");
  EXPECT_EXIT(MACIBM_append_menu(0, 100, 1, "x", 0), ::testing::ExitedWithCode(1),
              "Item index out of range in append_menu!");
}

TEST_F(Menus, AJoystickOrAnyFlyingSourceTurnsMouseFlyingOff)
{
  pln[0].HUD_cntrx = 512;
  pln[0].HUD_cntry = 384;
  struct Case { const char* what; int* flag; };
  const Case cases[] = {
    {"joystick", &mnw.has_joy},
    {"console, function keys", &mnw.eq_consoleII_fun},
    {"console, approach", &mnw.eq_consoleII_app},
    {"channel 6", &net.use_ip[6]},
    {"channel 9", &net.use_ip[9]},
    {"network joystick", &net.getting_rawjoy},
    {"network stability", &net.getting_astab},
    {"network flight controls", &net.getting_flightcon},
  };
  for (const Case& c : cases) {
    memset(&net, 0, sizeof net);
    mnw.has_joy = mnw.eq_consoleII_fun = mnw.eq_consoleII_app = 0;
    *c.flag = 1;
    mnw.mouse_is_joy = 0;
    click_at(512, 384);   // the toggle on the head-up display...
    EXPECT_EQ(mnw.mouse_is_joy, 0) << c.what;
    mnw.mouse_is_joy = 1;
    click_at(100, 100);   // ...and any click elsewhere turn it off
    EXPECT_EQ(mnw.mouse_is_joy, 0) << c.what;
  }
  // Channel 5 is no flying source; the toggle works and stays on.
  memset(&net, 0, sizeof net);
  mnw.has_joy = mnw.eq_consoleII_fun = mnw.eq_consoleII_app = 0;
  net.use_ip[5] = 1;
  mnw.mouse_is_joy = 0;
  click_at(512, 384);
  EXPECT_EQ(mnw.mouse_is_joy, 1);
  click_at(100, 100);
  EXPECT_EQ(mnw.mouse_is_joy, 1);
  memset(&net, 0, sizeof net);
}
