// The standard widget classes through the built library: buttons, the text
// field, the scroll bar and the main window driven by the manager's mouse
// and key hooks inside a root window of the test's own whose function
// records the class messages that reach it; and their drawing read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avwidgets_host.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace avw_test;

namespace {

// What reached the test's root: class messages with their sender and
// parameter, and keys that travelled up to it.
std::vector<std::string> heard;
AVWidgetID sender_named[8];
const char* sender_names[8];

std::string name_of(intptr_t w)
{
  for (int k = 0; k < 8; k++)
    if (sender_named[k] == (AVWidgetID)w) return sender_names[k];
  return "?";
}

int32_t root_function(int32_t m, AVWidgetID, intptr_t p1, intptr_t p2)
{
  if (m >= 1200) {
    heard.push_back(std::to_string(m) + " " + name_of(p1) + " " + std::to_string((long)p2));
    return 1;
  }
  if (m == AVMSG_KEY_PRESS) {
    const auto* k = (const AVKeyState_t*)p1;
    heard.push_back("key " + std::to_string((unsigned char)k->key));
    return 1;
  }
  return 0;
}

class Classes : public WidgetHost {
protected:
  AVWidgetID root = nullptr;
  int named = 0;

  void SetUp() override
  {
    WidgetHost::SetUp();
    heard.clear();
    named = 0;
    for (auto& s : sender_named) s = nullptr;
    root = W(AVCreateCustomWidget)(0, SCREEN, SCREEN, 0, 1, "root", 1, nullptr, root_function);
    ASSERT_NE(root, nullptr);
  }
  void TearDown() override
  {
    W(AVDestroyWidget)(root, 1);
    WidgetHost::TearDown();
  }
  AVWidgetID make(const char* name, int l, int t, int r, int b, int cls, const char* text = "")
  {
    AVWidgetID w = W(AVCreateWidget)(l, t, r, b, 1, text, 0, root, cls);
    sender_named[named] = w;
    sender_names[named++] = name;
    return w;
  }
  static intptr_t get(AVWidgetID w, int p) { return W(AVGetWidgetProperty)(w, p, nullptr); }
  static void set(AVWidgetID w, int p, intptr_t v) { W(AVSetWidgetProperty)(w, p, v); }
  static void press(int x, int y) { click(x, y, 1), click(x, y, 0); }
  static std::string text_of(AVWidgetID w)
  {
    char buffer[64] = {};
    W(AVGetWidgetDescriptor)(w, buffer, sizeof buffer);
    return buffer;
  }
  std::vector<std::string> take()
  {
    std::vector<std::string> out;
    out.swap(heard);
    return out;
  }
  using Lines = std::vector<std::string>;
};

TEST_F(Classes, ButtonsOfTheThreeBehaviours)
{
  const AVWidgetID check = make("check", 10, 40, 100, 20, AVCLASS_BUTTON, "Check");
  const AVWidgetID radio = make("radio", 10, 80, 100, 60, AVCLASS_BUTTON, "Radio");
  const AVWidgetID push = make("push", 10, 120, 100, 100, AVCLASS_BUTTON, "Push");
  set(check, AVPROP_BUTTON_BEHAVIOUR, AVBUTTON_CHECK_BOX);
  set(radio, AVPROP_BUTTON_BEHAVIOUR, AVBUTTON_RADIO);
  EXPECT_EQ(get(push, AVPROP_ENABLED), 1);
  // The check box toggles on each press and tells its new state.
  press(50, 30);
  press(50, 30);
  press(50, 30);
  EXPECT_EQ(take(), (Lines{"1301 check 1", "1301 check 0", "1301 check 1"}));
  EXPECT_EQ(get(check, AVPROP_BUTTON_STATE), 1);
  // A radio button is set by its first press only.
  press(50, 70);
  press(50, 70);
  EXPECT_EQ(take(), (Lines{"1301 radio 1"}));
  EXPECT_EQ(get(radio, AVPROP_BUTTON_STATE), 1);
  // A push button is lit while held inside, and pressed when let go inside.
  click(50, 110, 1);
  EXPECT_EQ(get(push, AVPROP_HILITE), 1);
  click(150, 110, 2);
  EXPECT_EQ(get(push, AVPROP_HILITE), 0);
  click(100, 120, 2); // its corner counts as inside
  EXPECT_EQ(get(push, AVPROP_HILITE), 1);
  click(150, 110, 0);
  EXPECT_EQ(take(), Lines{});
  EXPECT_EQ(get(push, AVPROP_HILITE), 0);
  press(50, 110);
  EXPECT_EQ(take(), (Lines{"1300 push 0"}));
  // Disabled, it does nothing.
  set(push, AVPROP_ENABLED, 0);
  press(50, 110);
  set(check, AVPROP_ENABLED, 0);
  press(50, 30);
  EXPECT_EQ(take(), Lines{});
}

class Field : public Classes {
protected:
  AVWidgetID field = nullptr;
  void SetUp() override
  {
    Classes::SetUp();
    // 10..110 wide: (100 - 10) / 6 = 15 characters visible.
    field = make("field", 10, 200, 110, 180, AVCLASS_TEXT_FIELD, "");
  }
  // Keys through the manager's hook, as the simulator delivers them.
  static void key(int vk, int scan, bool extended = false)
  {
    const intptr_t lparam = (intptr_t)scan << 16 | (intptr_t)(extended ? 1 : 0) << 24;
    AVLM_HOST_ENTRY(AVLMKeyPressHook)(256, vk, lparam);
    AVLM_HOST_ENTRY(AVLMKeyPressHook)(257, vk, lparam);
  }
  static void type(const std::string& letters)
  {
    static const int scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                  0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                  0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (char c : letters) key(c - 'a' + 'A', scans[c - 'a']);
  }
  static void shift(bool down)
  {
    AVLM_HOST_ENTRY(AVLMKeyPressHook)(down ? 256 : 257, 16, (intptr_t)0x2A << 16);
  }
  static void left() { key(37, 0x4B, true); }
  static void right() { key(39, 0x4D, true); }
  std::vector<int> selection() const
  {
    return {(int)get(field, AVPROP_EDIT_SELECTION_START), (int)get(field, AVPROP_EDIT_SELECTION_END)};
  }
};

TEST_F(Field, TypingUpToItsLimitAndOverASelection)
{
  EXPECT_EQ(get(field, AVPROP_EDIT_MAX_CHARS), 512);
  set(field, AVPROP_EDIT_MAX_CHARS, 5);
  press(12, 190); // takes the keyboard
  ASSERT_EQ(W(AVGetWidgetWithFocus)(), field);
  type("abcde");
  EXPECT_EQ(text_of(field), "abcde");
  EXPECT_EQ(take(), Lines{});
  // Full: the sixth letter is not the field's and reaches the window.
  type("f");
  EXPECT_EQ(text_of(field), "abcde");
  EXPECT_EQ(take(), (Lines{"key 102"}));
  // Two characters selected: one typed over them fits.
  set(field, AVPROP_EDIT_SELECTION_START, 1);
  set(field, AVPROP_EDIT_SELECTION_END, 3);
  type("z");
  EXPECT_EQ(text_of(field), "azde");
  EXPECT_EQ(selection(), (std::vector<int>{2, 2}));
  EXPECT_EQ(take(), Lines{});
  // Tab, Return and Escape travel on to the window.
  key(9, 0x0F);
  key(13, 0x1C);
  key(27, 0x01);
  EXPECT_EQ(take(), (Lines{"key 9", "key 13", "key 27"}));
  EXPECT_EQ(text_of(field), "azde");
  // A lower limit cuts the text.
  set(field, AVPROP_EDIT_MAX_CHARS, 3);
  EXPECT_EQ(text_of(field), "azd");
}

TEST_F(Field, SelectingWithTheArrowsAndDeleting)
{
  press(12, 190);
  type("hello");
  EXPECT_EQ(selection(), (std::vector<int>{5, 5}));
  // Shift and left twice: the start moves back, the end stays.
  shift(true);
  left();
  left();
  shift(false);
  EXPECT_EQ(selection(), (std::vector<int>{3, 5}));
  EXPECT_EQ(get(field, AVPROP_EDIT_ACTIVE_IS_END), 0);
  // Backspace takes the selection, then the letter before the caret.
  key(8, 0x0E);
  EXPECT_EQ(text_of(field), "hel");
  key(8, 0x0E);
  EXPECT_EQ(text_of(field), "he");
  EXPECT_EQ(selection(), (std::vector<int>{2, 2}));
  // Left, then shift and right: the end moves on.
  left();
  shift(true);
  right();
  shift(false);
  EXPECT_EQ(selection(), (std::vector<int>{1, 2}));
  EXPECT_EQ(get(field, AVPROP_EDIT_ACTIVE_IS_END), 1);
  type("ipp");
  EXPECT_EQ(text_of(field), "hipp");
  // A click puts the caret under the mouse: 5 + 2 x 6 right of the left.
  press(10 + 5 + 2 * 6 + 1, 190);
  EXPECT_EQ(selection(), (std::vector<int>{2, 2}));
  // Dragging from there to the right selects what it passes.
  click(10 + 5 + 2 * 6 + 1, 190, 1);
  click(10 + 5 + 4 * 6 + 1, 190, 2);
  click(10 + 5 + 4 * 6 + 1, 190, 0);
  EXPECT_EQ(selection(), (std::vector<int>{2, 4}));
  EXPECT_EQ(get(field, AVPROP_EDIT_DRAG_ANCHOR), -1);
}

TEST_F(Field, ALongTextScrollsToKeepTheCaretInView)
{
  press(12, 190);
  type("abcdefghijklmnopqrst"); // 20 letters, 15 visible
  EXPECT_EQ(get(field, AVPROP_EDIT_SCROLL), 5);
  key(38, 0x48, true); // up: the caret to the start
  EXPECT_EQ(selection(), (std::vector<int>{0, 0}));
  EXPECT_EQ(get(field, AVPROP_EDIT_SCROLL), 0);
  key(40, 0x50, true); // down: to the end
  EXPECT_EQ(selection(), (std::vector<int>{20, 20}));
  EXPECT_EQ(get(field, AVPROP_EDIT_SCROLL), 5);
  // Shift and up: from the start to where the caret was.
  shift(true);
  key(38, 0x48, true);
  shift(false);
  EXPECT_EQ(selection(), (std::vector<int>{0, 20}));
  EXPECT_EQ(get(field, AVPROP_EDIT_SCROLL), 0);
  key(8, 0x0E);
  EXPECT_EQ(text_of(field), "");
  EXPECT_EQ(get(field, AVPROP_EDIT_SCROLL), 0);
}

TEST_F(Field, APasswordShowsStarsAndTheCaretBlinks)
{
  if (!open_window()) GTEST_SKIP() << "no display";
  press(12, 190);
  type("secret");
  set(field, AVPROP_EDIT_PASSWORD, 1);
  set(field, AVPROP_EDIT_LOOK, 3); // nothing behind the text
  Drawn::strings.clear();
  Drawn::elapsed = 0.75f; // 75 hundredths: the caret shows
  clear();
  AVLM_HOST_ENTRY(AVLMDoDrawingHook)(17);
  // The text 5 right of the left, centred on the field's middle.
  EXPECT_EQ(Drawn::strings, (Lines{"15 187 ******"}));
  unsigned char p[4];
  rgb_at(15 + 6 * 6, 190, p); // the caret after the sixth character, green
  EXPECT_GT(p[1], 200);
  EXPECT_LT(p[0], 60);
  Drawn::elapsed = 1.25f; // 25 hundredths: hidden
  clear();
  AVLM_HOST_ENTRY(AVLMDoDrawingHook)(17);
  rgb_at(15 + 6 * 6, 190, p);
  EXPECT_LT(p[1], 50);
}

TEST_F(Classes, AScrollBarPagesStepsAndDrags)
{
  // Vertical at x 200..224, y 20..220, range 0..100 at 50: the thumb's
  // centre at 20 + 27 + 73 = 120.
  const AVWidgetID bar = make("bar", 200, 220, 224, 20, AVCLASS_SCROLL_BAR);
  EXPECT_EQ(get(bar, AVPROP_SCROLL_PAGE), 10);
  set(bar, AVPROP_SCROLL_MAX, 100);
  set(bar, AVPROP_SCROLL_POSITION, 50);
  struct Case { int y, want; };
  const Case cases[] = {
      {150, 60}, // above the thumb: a page up
      {215, 61}, // the top button: one up
      {60, 51},  // below the thumb: a page down
      {25, 50},  // the bottom button: one down
  };
  for (const Case& c : cases) {
    press(210, c.y);
    EXPECT_EQ(get(bar, AVPROP_SCROLL_POSITION), c.want) << c.y;
  }
  EXPECT_EQ(take(), (Lines{"1500 bar 60", "1500 bar 61", "1500 bar 51", "1500 bar 50"}));
  // Pages stop at the ends, and nothing is told when nothing moved.
  set(bar, AVPROP_SCROLL_POSITION, 95);
  press(210, 200);
  press(210, 200);
  EXPECT_EQ(take(), (Lines{"1500 bar 100"}));
  // The thumb dragged: half its travel of 146 is half the range, which
  // starts at 100.
  set(bar, AVPROP_SCROLL_MIN, 100);
  set(bar, AVPROP_SCROLL_MAX, 200);
  set(bar, AVPROP_SCROLL_POSITION, 100);
  click(210, 49, 1); // 2 above the thumb's centre at 47
  EXPECT_EQ(get(bar, AVPROP_HILITE), 1);
  click(210, 49 + 73, 2);
  EXPECT_EQ(get(bar, AVPROP_SCROLL_POSITION), 150);
  click(210, 400, 2);
  EXPECT_EQ(get(bar, AVPROP_SCROLL_POSITION), 200);
  click(210, 400, 0);
  EXPECT_EQ(get(bar, AVPROP_HILITE), 0);
  EXPECT_EQ(take(), (Lines{"1500 bar 150", "1500 bar 200"}));
}

TEST_F(Classes, TheMainWindowsCloseBoxesAndTitleBar)
{
  // A main window inside the root: its close boxes 7 in from each side,
  // centred in the 18-high title bar (y 283..299).
  const AVWidgetID win = make("window", 100, 300, 300, 100, AVCLASS_MAIN_WINDOW, "Title");
  set(win, AVPROP_MAIN_WINDOW_HAS_CLOSE, 1);
  for (auto [x, y] : {std::pair{115, 290}, {285, 290}}) {
    click(x, y, 1);
    EXPECT_EQ(get(win, AVPROP_HILITE), 1);
    click(x, y, 0);
  }
  EXPECT_EQ(take(), (Lines{"1200 window 0", "1200 window 0"}));
  // Let go outside: nothing.
  click(115, 290, 1);
  click(150, 290, 2);
  EXPECT_EQ(get(win, AVPROP_HILITE), 0);
  click(150, 290, 0);
  EXPECT_EQ(take(), Lines{});
  // The title bar drags the window; past the screen's top the drag point
  // stays 20 below it.
  click(200, 290, 1);
  click(150, 250, 2);
  std::vector<int32_t> g(4);
  W(AVGetWidgetGeometry)(win, &g[0], &g[1], &g[2], &g[3]);
  EXPECT_EQ(g, (std::vector<int32_t>{50, 260, 250, 60}));
  click(150, SCREEN + 100, 0);
  W(AVGetWidgetGeometry)(win, &g[0], &g[1], &g[2], &g[3]);
  EXPECT_EQ(g, (std::vector<int32_t>{50, SCREEN - 20 + 10, 250, SCREEN - 20 - 190}));
  EXPECT_EQ(take(), Lines{});
}

TEST_F(Classes, TheOtherClassesDrawTheirArtAndText)
{
  if (!open_window()) GTEST_SKIP() << "no display";
  const AVWidgetID sub = make("sub", 10, 150, 150, 10, AVCLASS_SUB_WINDOW);
  set(sub, AVPROP_SUB_WINDOW_TYPE, 1); // window style 3
  const AVWidgetID picture = make("picture", 200, 60, 260, 10, AVCLASS_GENERAL_GRAPHICS);
  set(picture, AVPROP_GRAPHICS_PICTURE, 1); // element 11, 23 x 23
  const AVWidgetID bar = make("progress", 10, 222, 50, 200, AVCLASS_PROGRESS);
  set(bar, AVPROP_PROGRESS_MAX, 100);
  set(bar, AVPROP_PROGRESS_POSITION, 50);
  const AVWidgetID label = make("caption", 100, 300, 200, 280, AVCLASS_CAPTION, "Hello");
  set(label, AVPROP_CAPTION_LIT, 1);
  const AVWidgetID check = make("check", 250, 300, 350, 278, AVCLASS_BUTTON, "Tick");
  set(check, AVPROP_BUTTON_LOOK, 1);
  AVLM_HOST_ENTRY(AVLMDoDrawingHook)(17);
  EXPECT_EQ(texel_at(10, 10), (Texel{256, 384}));
  EXPECT_EQ(texel_at(200, 10), (Texel{326, 337}));
  EXPECT_EQ(texel_at(222, 32), (Texel{348, 359}));
  EXPECT_EQ(texel_at(223, 10), Texel{});
  EXPECT_EQ(texel_at(28, 200), (Texel{487, 314})); // the marker at the step below the half
  EXPECT_EQ(texel_at(250, 278), (Texel{488, 337})); // the check box's box
  // The caption 3 right of its left, 5 below its middle; the check box's
  // label right of its 22-wide box.
  EXPECT_EQ(Drawn::strings, (Lines{"103 285 Hello", "274 286 Tick"}));
}

TEST_F(Classes, TheMainWindowIsDrawnFromItsArt)
{
  if (!open_window()) GTEST_SKIP() << "no display";
  const AVWidgetID win = make("window", 100, 300, 300, 100, AVCLASS_MAIN_WINDOW, "Title");
  set(win, AVPROP_MAIN_WINDOW_HAS_CLOSE, 1);
  clear();
  AVLM_HOST_ENTRY(AVLMDoDrawingHook)(17);
  EXPECT_EQ(texel_at(100, 100), (Texel{0, 366}));  // the body's lower left corner
  EXPECT_EQ(texel_at(100, 281), (Texel{0, 493}));  // its top, under the title bar
  EXPECT_EQ(texel_at(100, 282), (Texel{128, 348})); // the title bar
  EXPECT_EQ(texel_at(107, 283), (Texel{399, 294})); // the left close box
  EXPECT_EQ(texel_at(277, 283), (Texel{399, 294})); // the right one
  // The title's back, 5 x 6 + 16 wide and centred, behind the title.
  EXPECT_EQ(texel_at(177, 282), (Texel{132, 348}));
  EXPECT_EQ(Drawn::strings, (Lines{"185 288 Title"}));
  // Held on a close box, both show the pressed box.
  click(115, 290, 1);
  clear();
  AVLM_HOST_ENTRY(AVLMDoDrawingHook)(17);
  EXPECT_EQ(texel_at(107, 283), (Texel{399, 317}));
  EXPECT_EQ(texel_at(277, 283), (Texel{399, 317}));
  click(115, 290, 0);
}

} // namespace
