// Plugins in the frame and the input, through the built manager and copies
// of the panes sample plugin: the drawing codes and the passes they run,
// drawing callbacks that remove themselves, windows hit by clicks and
// holding the mouse, keys through sniffers, hot keys and the focused
// window, and plugin menus on the simulator's menu numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "avlm_loader.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace avlm_test;

namespace {

// The test's menu bar: menus from 320 up, item ids menu x 100 + index.
struct MenuBar {
  static inline std::map<int, std::string> menus;          // number -> title
  static inline std::map<int, std::string> items;          // id -> title
  static inline int mouse_x, mouse_y;
  static int32_t create(int32_t, int32_t, char* name)
  {
    for (int m = 320; m < 420; m++)
      if (!menus.count(m)) {
        menus[m] = name;
        return m;
      }
    return -1;
  }
  static int32_t append(int32_t menu, int32_t index, char* name, int32_t)
  {
    if (!menus.count(menu)) return -1;
    items[menu * 100 + index] = name;
    return menu * 100 + index;
  }
  static void title(int32_t menu, int32_t index, char* name, int32_t)
  {
    items[menu * 100 + index] = name;
  }
  static void destroy(int32_t menu)
  {
    menus.erase(menu);
    for (int i = 0; i < 100; i++) items.erase(menu * 100 + i);
  }
};

// Key messages as the simulator sends them: the message number, the
// virtual key, the scan code in bits 16..23.
enum { DOWN = 256, UP = 257 };
enum { SCAN_SHIFT = 0x2A, SCAN_ALT = 0x38, SCAN_A = 0x1E, SCAN_B = 0x30 };
int32_t key(int message, int vk, int scan = 0)
{
  return AVLM_HOST_ENTRY(AVLMKeyPressHook)(message, vk, (intptr_t)scan << 16);
}
int32_t draw(int code) { return AVLM_HOST_ENTRY(AVLMDoDrawingHook)(code); }
int32_t click(int x, int y, int down) { return AVLM_HOST_ENTRY(AVLMMouseClickHook)(x, y, down); }

// The panes plugin's messages (see tests/plugins/panes_plugin.c).
intptr_t pass(int phase, int before, int answer, int tag, int removes = 0)
{
  return phase | before << 8 | answer << 9 | removes << 10 | (intptr_t)tag << 12;
}
intptr_t window(int k, int left, int bottom, int right, int top, int nulls = 0)
{
  return k | (intptr_t)(left / 10) << 8 | (intptr_t)(bottom / 10) << 16 |
         (intptr_t)(right / 10) << 24 | (intptr_t)(top / 10) << 32 | (intptr_t)nulls << 40;
}
enum { NULL_DRAW = 1, NULL_KEY = 2, NULL_MOUSE = 4, GOES_ON_LOSING_FOCUS = 8 };

class Display : public ::testing::Test {
protected:
  Host host;
  fs::path dir;
  std::map<std::string, size_t> seen; // lines of each record already looked at

  void SetUp() override
  {
    ASSERT_NE(library(), nullptr) << dlerror();
    dir = scratch(std::string("display_") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Host::app = (dir / "app").string() + "/";
    Host::prefs = (dir / "prefs").string();
    Host::log.clear();
    MenuBar::menus.clear();
    MenuBar::items.clear();
    MenuBar::mouse_x = MenuBar::mouse_y = 0;
    host.table.AVLMCreateMenu_f = MenuBar::create;
    host.table.AVLMAppendMenu_f = MenuBar::append;
    host.table.AVLMSetMenuTitle_f = MenuBar::title;
    host.table.AVLMDestroyMenu_f = MenuBar::destroy;
    host.table.AVLMGetMouseLocation_f = [](int32_t* x, int32_t* y, int32_t) {
      *x = MenuBar::mouse_x, *y = MenuBar::mouse_y;
    };
    AVLM_HOST_ENTRY(AVLMSetUnattended)(1);
  }
  void TearDown() override
  {
    AVLM_HOST_ENTRY(AVLMShutdownPlugins)();
    fs::remove_all(dir);
  }
  void start(std::initializer_list<const char*> files)
  {
    for (const char* f : files) install(dir, "panes", f);
    ASSERT_EQ(AVLM_HOST_ENTRY(AVLMInitializePlugins)(Host::app.c_str(), &host.table), 1);
    for (const char* f : files) EXPECT_EQ(fresh(f).size(), 1u) << f; // its enabling
  }
  static void send(int id, int message, intptr_t param)
  {
    AVLM_ENTRY(AVLMSendMessageToPlugin)(id, message, param);
  }
  // The lines a plugin recorded since the last look.
  std::vector<std::string> fresh(const std::string& file)
  {
    const auto all = lines(dir / "prefs" / (file + ".txt"));
    size_t& from = seen[file];
    std::vector<std::string> out(all.begin() + std::min(from, all.size()), all.end());
    from = all.size();
    return out;
  }
};

using Lines = std::vector<std::string>;

TEST_F(Display, EachDrawingCodeRunsItsPassesInOrder)
{
  start({"a.avp"});
  // Every pass of every phase, tagged phase x 2 + before.
  for (int phase = 0; phase <= 55; phase += 5)
    for (int before : {1, 0}) send(1, 8101, pass(phase, before, 1, phase * 2 + before));
  fresh("a.avp");
  auto p = [](int phase, int before) {
    return "draw " + std::to_string(phase) + " " + std::to_string(before) + " tag " +
           std::to_string(phase * 2 + before);
  };
  const std::map<int, Lines> table = {
      {2, {p(0, 1), p(0, 0), p(5, 1)}},  {3, {p(5, 0)}},   {4, {p(10, 1)}},  {5, {p(10, 0)}},
      {6, {p(15, 1)}},  {7, {p(15, 0)}},  {8, {p(20, 1)}},  {9, {p(20, 0)}},  {10, {p(25, 1)}},
      {11, {p(25, 0), p(30, 1), p(30, 0)}}, {12, {p(35, 1), p(35, 0), p(40, 1)}},
      {13, {p(40, 0)}}, {14, {p(45, 1)}}, {15, {p(45, 0)}}, {16, {p(50, 1)}}};
  for (const auto& [code, expect] : table) {
    EXPECT_EQ(draw(code), 1) << code;
    EXPECT_EQ(fresh("a.avp"), expect) << "code " << code;
  }
  for (int code : {0, 1, 18, -3}) {
    EXPECT_EQ(draw(code), 1);
    EXPECT_TRUE(fresh("a.avp").empty()) << code;
  }

  // Code 17: the drag of the window holding the mouse, 50 after (the
  // plugin's rectangle first, registered at its enabling), the visible
  // windows from the back to the front, then phase 55.
  send(1, 8201, window(1, 300, 300, 400, 400));
  send(1, 8201, window(2, 500, 300, 600, 400));
  send(1, 8201, window(3, 700, 300, 800, 400, NULL_DRAW));
  send(1, 8201, window(4, 700, 100, 800, 200));
  send(1, 8203, 4); // window 4 hidden
  ASSERT_EQ(click(350, 350, 1), 0);
  MenuBar::mouse_x = 360, MenuBar::mouse_y = 370;
  fresh("a.avp");
  EXPECT_EQ(draw(17), 1);
  EXPECT_EQ(fresh("a.avp"), (Lines{"window 1 mouse 360 370 2", "rectangle 50 0", p(50, 0),
                                   "window 0 draw", "window 1 draw", "window 2 draw", p(55, 1),
                                   p(55, 0)}));
  // Bringing window 1 to the front changes the order.
  send(1, 8205, 1);
  draw(17);
  const Lines order = fresh("a.avp");
  EXPECT_EQ(Lines(order.begin() + 3, order.begin() + 6),
            (Lines{"window 0 draw", "window 2 draw", "window 1 draw"}));
}

TEST_F(Display, APassAnswersTheAndOfItsCallbacksAndOnlyTheLastPassCounts)
{
  start({"a.avp"});
  send(1, 8101, pass(5, 1, 1, 1));
  EXPECT_EQ(draw(2), 1);
  send(1, 8101, pass(5, 1, 0, 2));
  send(1, 8101, pass(5, 1, 1, 3));
  EXPECT_EQ(draw(2), 0);
  // Code 11 answers for 30 after only; code 17 always answers 1.
  send(1, 8101, pass(25, 0, 0, 4));
  EXPECT_EQ(draw(11), 1);
  send(1, 8101, pass(30, 0, 0, 5));
  EXPECT_EQ(draw(11), 0);
  send(1, 8101, pass(55, 1, 0, 6));
  EXPECT_EQ(draw(17), 1);
  // A disabled plugin's callbacks do not run and do not count.
  AVLM_ENTRY(AVLMDisablePlugin)(1);
  fresh("a.avp");
  EXPECT_EQ(draw(2), 1);
  EXPECT_TRUE(fresh("a.avp").empty());
}

TEST_F(Display, RegistrationsAreUniqueAndACallbackMayRemoveItselfDuringTheWalk)
{
  start({"a.avp", "b.avp"});
  send(1, 8101, pass(10, 1, 1, 1));
  send(1, 8101, pass(10, 1, 1, 1));
  send(1, 8101, pass(10, 1, 1, 2));
  send(2, 8101, pass(10, 1, 1, 1)); // the same from another plugin is another record
  EXPECT_EQ(fresh("a.avp"), (Lines{"registered 1", "registered 0", "registered 1"}));
  EXPECT_EQ(fresh("b.avp"), (Lines{"registered 1"}));
  EXPECT_EQ(draw(4), 1);
  EXPECT_EQ(fresh("a.avp"), (Lines{"draw 10 1 tag 1", "draw 10 1 tag 2"}));
  EXPECT_EQ(fresh("b.avp"), (Lines{"draw 10 1 tag 1"}));

  // Removing one record leaves the other refcon's.
  send(1, 8102, pass(10, 1, 1, 1));
  send(1, 8102, pass(10, 1, 1, 1));
  EXPECT_EQ(fresh("a.avp"), (Lines{"unregistered 1", "unregistered 0"}));
  draw(4);
  EXPECT_EQ(fresh("a.avp"), (Lines{"draw 10 1 tag 2"}));

  // A callback that removes itself in its first call: the next record of
  // the pass still runs, and it is not called again.
  send(1, 8102, pass(10, 1, 1, 2));
  send(1, 8101, pass(15, 1, 1, 7, 1));
  send(1, 8101, pass(15, 1, 1, 8));
  send(1, 8101, pass(15, 1, 1, 9));
  fresh("a.avp");
  draw(6);
  EXPECT_EQ(fresh("a.avp"), (Lines{"draw 15 1 tag 7", "draw 15 1 tag 8", "draw 15 1 tag 9"}));
  draw(6);
  EXPECT_EQ(fresh("a.avp"), (Lines{"draw 15 1 tag 8", "draw 15 1 tag 9"}));

  // One that removes the next record of the walk: that one is not called.
  send(1, 8101, pass(20, 1, 1, 30) | 1 << 11);
  send(1, 8101, pass(20, 1, 1, 31));
  send(1, 8101, pass(20, 1, 1, 32));
  fresh("a.avp");
  draw(8);
  EXPECT_EQ(fresh("a.avp"), (Lines{"draw 20 1 tag 30", "draw 20 1 tag 32"}));
}

TEST_F(Display, ClicksHitTheLeftAndBottomEdgesAndTheFrontWindow)
{
  start({"a.avp"});
  send(1, 8201, window(1, 100, 200, 300, 400));
  fresh("a.avp");
  struct Case { int x, y, answer; };
  for (const Case c : {Case{100, 200, 0}, Case{299, 399, 0}, Case{300, 300, 1},
                       Case{200, 400, 1}, Case{99, 300, 1}, Case{200, 199, 1}}) {
    EXPECT_EQ(click(c.x, c.y, 1), c.answer) << c.x << "," << c.y;
    EXPECT_EQ(click(c.x, c.y, 0), c.answer) << c.x << "," << c.y;
    const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
    const Lines hit = {"window 1 mouse " + at + " 1", "window 1 mouse " + at + " 3"};
    EXPECT_EQ(fresh("a.avp"), c.answer ? Lines() : hit);
  }
  // Overlapping windows: the front one takes it; a hidden one is passed.
  send(1, 8201, window(2, 150, 250, 250, 350));
  EXPECT_EQ(click(200, 300, 1), 0);
  click(200, 300, 0);
  EXPECT_EQ(fresh("a.avp"), (Lines{"window 2 mouse 200 300 1", "window 2 mouse 200 300 3"}));
  send(1, 8203, 2);
  click(200, 300, 1);
  EXPECT_EQ(fresh("a.avp"), (Lines{"window 1 mouse 200 300 1"}));
}

TEST_F(Display, ADisabledPluginsWindowPassesTheClickButKeepsTheMouse)
{
  start({"a.avp", "b.avp"});
  send(1, 8201, window(1, 100, 200, 300, 400));
  send(2, 8201, window(1, 100, 200, 500, 400)); // in front, and wider
  AVLM_ENTRY(AVLMDisablePlugin)(2);
  fresh("a.avp"), fresh("b.avp");
  EXPECT_EQ(click(150, 250, 1), 0);
  EXPECT_EQ(click(160, 260, 0), 0);
  EXPECT_EQ(fresh("a.avp"), (Lines{"window 1 mouse 150 250 1", "window 1 mouse 160 260 3"}));
  // Where only the disabled window is, the simulator has the click, but
  // the window holds the mouse: enabled again, it hears the release.
  EXPECT_EQ(click(400, 300, 1), 1);
  EXPECT_EQ(draw(17), 1);
  fresh("a.avp");
  AVLM_ENTRY(AVLMEnablePlugin)(2);
  fresh("b.avp");
  EXPECT_EQ(click(410, 310, 0), 0);
  EXPECT_EQ(fresh("b.avp"), (Lines{"window 1 mouse 410 310 3"}));
  EXPECT_TRUE(fresh("a.avp").empty());
}

TEST_F(Display, HoldingTheMouseGivesOneDragAFrameUntilTheRelease)
{
  start({"a.avp"});
  send(1, 8201, window(1, 100, 200, 300, 400));
  ASSERT_EQ(click(120, 220, 1), 0);
  MenuBar::mouse_x = 900, MenuBar::mouse_y = 10; // dragged well outside
  fresh("a.avp");
  draw(17);
  draw(16);
  draw(17);
  auto drags = [&] {
    const Lines l = fresh("a.avp");
    return std::count(l.begin(), l.end(), "window 1 mouse 900 10 2");
  };
  EXPECT_EQ(drags(), 2);
  EXPECT_EQ(click(900, 10, 0), 0);
  EXPECT_EQ(fresh("a.avp"), (Lines{"window 1 mouse 900 10 3"}));
  draw(17);
  EXPECT_EQ(drags(), 0);
  EXPECT_EQ(click(900, 10, 0), 1); // nothing holds it now

  // Disabling the plugin whose window holds the mouse sends the release.
  click(120, 220, 1);
  MenuBar::mouse_x = 130, MenuBar::mouse_y = 230;
  fresh("a.avp");
  AVLM_ENTRY(AVLMDisablePlugin)(1);
  EXPECT_EQ(fresh("a.avp"), (Lines{"window 1 mouse 130 230 3", "disable 1"}));
  EXPECT_EQ(click(130, 230, 0), 1);
}

TEST_F(Display, AHotKeyMatchesItsFlagsExactly)
{
  start({"a.avp"});
  const intptr_t shift_a = 65 | (AVLM_SHIFT_FLAG | AVLM_DOWN_FLAG) << 8;
  const intptr_t alt_a = 65 | (AVLM_OPTION_FLAG | AVLM_DOWN_FLAG) << 8;
  send(1, 8301, shift_a);
  send(1, 8301, alt_a);
  EXPECT_EQ(AVLM_ENTRY(AVLMCountHotKeys)(), 3); // the plugin's own F5 too
  fresh("a.avp");
  EXPECT_EQ(key(DOWN, 16, SCAN_SHIFT), 1);
  EXPECT_EQ(key(DOWN, 65, SCAN_A), 0);
  EXPECT_EQ(key(UP, 65, SCAN_A), 1);
  EXPECT_EQ(key(UP, 16, SCAN_SHIFT), 1);
  EXPECT_EQ(fresh("a.avp"), (Lines{"hotkey " + std::to_string(shift_a)}));
  EXPECT_EQ(key(DOWN, 65, SCAN_A), 1); // plain A: neither
  // Alt held: the key carries the option flag, up and down alike.
  key(DOWN, 18, SCAN_ALT);
  EXPECT_EQ(key(DOWN, 65, SCAN_A), 0);
  EXPECT_EQ(key(UP, 65, SCAN_A), 1);
  key(UP, 18, SCAN_ALT);
  EXPECT_EQ(key(DOWN, 65, SCAN_A), 1);
  EXPECT_EQ(fresh("a.avp"), (Lines{"hotkey " + std::to_string(alt_a)}));

  // The info and a new combination.
  AVLMHotKeyID h = AVLM_ENTRY(AVLMGetNthHotKey)(1);
  char vk = 0, text[AVLM_NAME_CHARS] = "x";
  int32_t flags = 0, owner = -5;
  AVLM_ENTRY(AVLMGetHotKeyInfo)(h, &vk, &flags, text, &owner);
  EXPECT_EQ(vk, 65);
  EXPECT_EQ(flags, AVLM_SHIFT_FLAG | AVLM_DOWN_FLAG);
  EXPECT_STREQ(text, "test");
  EXPECT_EQ(owner, 1);
  AVLM_ENTRY(AVLMSetHotKeyCombination)(h, 66, AVLM_DOWN_FLAG);
  EXPECT_EQ(key(DOWN, 66, SCAN_B), 0);
  EXPECT_EQ(AVLM_ENTRY(AVLMGetNthHotKey)(3), nullptr);
  // A disabled plugin's hot key is passed over.
  AVLM_ENTRY(AVLMDisablePlugin)(1);
  EXPECT_EQ(key(DOWN, 66, SCAN_B), 1);
}

TEST_F(Display, TheFocusedWindowTakesEveryKeyUntilItIsHidden)
{
  start({"a.avp"});
  send(1, 8401, 1 | 2); // before the windows, consumes nothing
  send(1, 8401, 0 | 2); // after them
  fresh("a.avp");
  EXPECT_EQ(key(DOWN, 66, SCAN_B), 1);
  EXPECT_EQ(fresh("a.avp"), (Lines{"sniffer 1 key 98 8 66", "sniffer 0 key 98 8 66"}));

  send(1, 8204, 0); // the main window takes the keyboard
  EXPECT_EQ(key(DOWN, 66, SCAN_B), 0);
  EXPECT_EQ(key(UP, 66, SCAN_B), 0);
  EXPECT_EQ(fresh("a.avp"), (Lines{"sniffer 1 key 98 8 66", "window 0 key 98 8 66 lose 0",
                                   "sniffer 1 key 98 16 66", "window 0 key 98 16 66 lose 0"}));
  send(1, 8203, 0); // hidden
  EXPECT_EQ(fresh("a.avp"), (Lines{"window 0 key 0 0 0 lose 1"}));
  EXPECT_EQ(key(DOWN, 66, SCAN_B), 1);
  EXPECT_EQ(fresh("a.avp"), (Lines{"sniffer 1 key 98 8 66", "sniffer 0 key 98 8 66"}));

  // A window told of losing the keyboard may destroy itself; a window
  // without a key callback still keeps the keys from the simulator.
  send(1, 8201, window(1, 0, 0, 100, 100, GOES_ON_LOSING_FOCUS));
  send(1, 8201, window(2, 0, 0, 100, 100, NULL_KEY));
  send(1, 8204, 1);
  send(1, 8204, 2);
  EXPECT_EQ(fresh("a.avp"), (Lines{"window 1 key 0 0 0 lose 1"}));
  EXPECT_EQ(key(DOWN, 66, SCAN_B), 0);
  send(1, 8204, 1); // the destroyed window: the keyboard goes back
  EXPECT_EQ(key(DOWN, 66, SCAN_B), 1);
  // A sniffer before the windows that consumes keeps them from everything.
  send(1, 8401, 1);
  fresh("a.avp");
  EXPECT_EQ(key(DOWN, 66, SCAN_B), 0);
  EXPECT_EQ(fresh("a.avp"), (Lines{"sniffer 1 key 98 8 66", "sniffer 1 key 98 8 66"}));
}

TEST_F(Display, KeysAreTranslatedToThePluginsKeysAndCharacters)
{
  start({"a.avp"});
  send(1, 8401, 0 | 2);
  fresh("a.avp");
  struct Case { int vk; bool shift; int character, plugin_vk; };
  const Case cases[] = {
      {65, false, 'a', 65},  {65, true, 'A', 65},   {49, true, '!', 49},   {49, false, '1', 49},
      {37, false, 28, 37},   {38, false, 30, 38},   {39, false, 29, 39},   {40, false, 31, 40},
      {96, false, '0', 96},  {105, false, '9', 105}, {110, false, '.', 110}, {13, false, 13, 13},
      {27, false, 27, 27},   {8, false, 8, 8},      {186, false, ';', 181}, {222, true, '"', 180},
      {219, false, '[', 179}, {112, false, 112, 112}, {145, false, 145, 0}};
  for (const Case& c : cases) {
    if (c.shift) key(DOWN, 16, SCAN_SHIFT);
    EXPECT_EQ(key(DOWN, c.vk), 1);
    if (c.shift) key(UP, 16, SCAN_SHIFT);
    const int flags = AVLM_DOWN_FLAG | (c.shift ? AVLM_SHIFT_FLAG : 0);
    EXPECT_EQ(fresh("a.avp"),
              (Lines{"sniffer 0 key " + std::to_string(c.character) + " " + std::to_string(flags) +
                     " " + std::to_string(c.plugin_vk)}))
        << c.vk;
  }
  // The lock keys and the modifiers reach no plugin; Alt does, as itself.
  for (int scan : {0x3A, 0x46}) EXPECT_EQ(key(DOWN, 20, scan), 1);
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMKeyPressHook)(DOWN, 144, (0x45 << 16) | (1 << 24)), 1);
  key(DOWN, 17, 0x1D);
  EXPECT_TRUE(fresh("a.avp").empty());
  EXPECT_EQ(key(DOWN, 65, SCAN_A), 1);
  key(UP, 17, 0x1D);
  key(DOWN, 18, SCAN_ALT);
  key(UP, 18, SCAN_ALT);
  EXPECT_EQ(fresh("a.avp"), (Lines{"sniffer 0 key 1 12 65", "sniffer 0 key 0 10 0",
                                   "sniffer 0 key 0 18 0"}));
}

TEST_F(Display, MenusLiveOnTheSimulatorsMenusAndAnswerItsQuestions)
{
  start({"a.avp"});
  // The root menu 320 holds the plugin's item, its menu is 321.
  EXPECT_EQ(MenuBar::menus, (std::map<int, std::string>{{320, "Plugins"}, {321, "Panes"}}));
  EXPECT_EQ(MenuBar::items.at(32000), "Panes");
  EXPECT_EQ(MenuBar::items.at(32102), "Hide");
  fresh("a.avp");
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMMenuHook)(32102), 0);
  EXPECT_EQ(fresh("a.avp"), (Lines{"menu 7 3"}));
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMMenuHook)(32000), 0); // the root's item: no handler
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMMenuHook)(32103), 1);
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMMenuHook)(501), 1);

  // Check marks: no mark, unchecked, checked.
  for (const auto& [stored, shown] : std::vector<std::pair<int, int>>{{0, -1}, {1, 0}, {2, 1}}) {
    send(1, 8501, 1 | stored << 8);
    int32_t state = 99;
    EXPECT_EQ(AVLM_HOST_ENTRY(AVLMCheckMenuHook)(321, 1, &state), 0);
    EXPECT_EQ(state, shown) << stored;
  }
  int32_t state = 99;
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMCheckMenuHook)(321, 3, &state), 1);
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMCheckMenuHook)(322, 0, &state), 1);
  EXPECT_EQ(state, 99);
  // The Rectangle item turns its own mark off.
  AVLM_HOST_ENTRY(AVLMMenuHook)(32100);
  AVLM_HOST_ENTRY(AVLMCheckMenuHook)(321, 0, &state);
  EXPECT_EQ(state, 0);

  // A disabled item runs nothing and is still the plugin's.
  send(1, 8502, 2 | 0 << 8);
  fresh("a.avp");
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMMenuItemEnabled)(321, 2), 0);
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMMenuItemEnabled)(321, 1), 1);
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMMenuItemEnabled)(321, 7), 1);
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMMenuHook)(32102), 0);
  EXPECT_TRUE(fresh("a.avp").empty());
  // Out-of-range item calls do nothing.
  send(1, 8501, 200 | 2 << 8);
  send(1, 8502, 150 | 0 << 8);
  EXPECT_EQ(AVLM_ENTRY(AVLMCheckMenuItemState)(AVLM_ENTRY(AVLMFindPluginsMenu)(), 5, &state), 0);

  // A hundred items at most: ids never reach the next menu's.
  send(1, 8503, 0);
  EXPECT_EQ(fresh("a.avp"), (Lines{"items 100"}));
  EXPECT_EQ(MenuBar::items.count(32199), 1u);
  EXPECT_EQ(MenuBar::items.count(32200), 0u);
  // Only the owner removes a menu; the disabled plugin's items are off.
  AVLM_ENTRY(AVLMDestroyMenu)(AVLM_ENTRY(AVLMFindPluginsMenu)());
  EXPECT_EQ(MenuBar::menus.count(320), 1u);
  AVLM_ENTRY(AVLMDisablePlugin)(1);
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMMenuItemEnabled)(321, 1), 0);
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMMenuItemEnabled)(320, 0), 1);
}

TEST_F(Display, AReloadLeavesOnlyTheRootMenuWhateverTheTablesSize)
{
  for (bool short_table : {false, true}) {
    SCOPED_TRACE(short_table);
    MenuBar::menus.clear();
    MenuBar::items.clear();
    host.table.structSize = short_table ? (intptr_t)offsetof(AVLMHooks, AVLMDestroyMenu_f)
                                        : (intptr_t)sizeof(AVLMHooks);
    fs::remove(dir / "prefs" / "a.avp.txt");
    seen.clear();
    fs::remove_all(dir / "app" / "Resources" / "plugins");
    fs::create_directories(dir / "app" / "Resources" / "plugins");
    start({"a.avp"});
    ASSERT_EQ(AVLM_HOST_ENTRY(AVLMMenuHook)(32101), 0);
    fs::remove(dir / "app" / "Resources" / "plugins" / "a.avp");
    AVLM_ENTRY(AVLMReloadPlugins)();
    AVLM_HOST_ENTRY(AVLMEventHook)(0, 1.0f, 0.0f, 0, 0);
    EXPECT_EQ(AVLM_HOST_ENTRY(AVLMMenuHook)(32101), 1);
    EXPECT_EQ(AVLM_HOST_ENTRY(AVLMMenuHook)(32000), 1); // the root's items went too
    int32_t state = 5;
    EXPECT_EQ(AVLM_HOST_ENTRY(AVLMCheckMenuHook)(321, 0, &state), 1);
    EXPECT_NE(AVLM_ENTRY(AVLMFindPluginsMenu)(), nullptr);
    EXPECT_EQ(AVLM_ENTRY(AVLMCountHotKeys)(), 0);
    if (!short_table) {
      EXPECT_EQ(MenuBar::menus, (std::map<int, std::string>{{320, "Plugins"}}));
    }
    for (const auto& [id, title] : MenuBar::items) EXPECT_EQ(title, "") << id; // all blanked
    AVLM_HOST_ENTRY(AVLMShutdownPlugins)();
  }
}

} // namespace
