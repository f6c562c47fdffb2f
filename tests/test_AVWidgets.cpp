// The widget library through the built manager and a sample plugin whose
// tree lives on a manager window: message order and dispatch modes, the
// tree and its visibility, geometry and its messages, clipping and paint
// read back as pixels, keyboard focus and the mouse through the manager's
// hooks, the utilities, and the widgets of an unloaded plugin.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AVWidgets.h"
#include "avlm_loader.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace avlm_test;

namespace {

void* widget_library()
{
  library(); // the manager first: the widget library finds its calls there
  static void* lib = plat_load_library(AV_AVWIDGETS_LIBRARY, 1, nullptr);
  return lib;
}
template <typename F> F wentry(const char* name)
{
  return reinterpret_cast<F>(dlsym(widget_library(), name));
}
#define W(name) wentry<decltype(&::name)>(#name)

enum { WINDOW, BUTTON, BOX };
enum { WINDOW_PAINTS, BOX_FOCUS, WINDOW_FOCUS, BOX_MOUSE };
enum { SCREEN = 400 };

// A log of a test-side widget function's messages.
std::vector<std::string> seen;
int32_t recording(int32_t m, AVWidgetID, intptr_t p1, intptr_t)
{
  seen.push_back(std::to_string(m) + " " + std::to_string((long)p1));
  return 0;
}

class Widgets : public ::testing::Test {
protected:
  Host host;
  fs::path dir;
  void* plugin = nullptr;

  void SetUp() override
  {
    ASSERT_NE(widget_library(), nullptr) << dlerror();
    dir = scratch(std::string("widgets_") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Host::app = (dir / "app").string() + "/";
    Host::prefs = (dir / "prefs").string();
    host.table.AVLMGetScreenSize_f = [](int32_t* w, int32_t* h) { *w = SCREEN, *h = SCREEN; };
    AVLM_HOST_ENTRY(AVLMSetUnattended)(1);
    install(dir, "tree", "tree.avp");
    ASSERT_EQ(AVLM_HOST_ENTRY(AVLMInitializePlugins)(Host::app.c_str(), &host.table), 1);
    attach();
    seen.clear();
  }
  void TearDown() override
  {
    AVLM_HOST_ENTRY(AVLMShutdownPlugins)();
    fs::remove_all(dir);
  }
  void attach()
  {
    plugin = dlopen((dir / "app/Resources/plugins/tree.avp").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(plugin, nullptr);
    dlclose(plugin); // the manager's own reference keeps it loaded
  }
  template <typename F> F pentry(const char* name) { return reinterpret_cast<F>(dlsym(plugin, name)); }
  AVWidgetID widget(int k) { return pentry<AVWidgetID (*)(int)>("tree_widget")(k); }
  std::string log()
  {
    std::string l = pentry<const char* (*)()>("tree_log")();
    pentry<void (*)()>("tree_clear_log")();
    return l;
  }
  void set(int what, int value) { pentry<void (*)(int, int)>("tree_set")(what, value); }
  static int32_t click(int x, int y, int down) { return AVLM_HOST_ENTRY(AVLMMouseClickHook)(x, y, down); }
  static std::vector<int> geometry(AVWidgetID w, bool exposed = false)
  {
    int32_t l = 0, t = 0, r = 0, b = 0;
    (exposed ? W(AVGetWidgetExposedGeometry) : W(AVGetWidgetGeometry))(w, &l, &t, &r, &b);
    return {l, t, r, b};
  }
};

TEST_F(Widgets, TheTreeOfThePluginIsBuilt)
{
  const AVWidgetID win = widget(WINDOW);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(W(AVCountChildWidgets)(win), 2);
  EXPECT_EQ(W(AVGetNthChildWidget)(win, 0), widget(BUTTON));
  EXPECT_EQ(W(AVGetNthChildWidget)(win, 1), widget(BOX));
  EXPECT_EQ(W(AVGetNthChildWidget)(win, 2), nullptr);
  EXPECT_EQ(W(AVGetParentWidget)(widget(BOX)), win);
  EXPECT_EQ(W(AVFindRootWidget)(widget(BUTTON)), win);
  // The box reaches past the window's right edge: its exposed part stops there.
  EXPECT_EQ(geometry(widget(BOX), true), (std::vector<int>{250, 250, 300, 200}));
  EXPECT_EQ(geometry(widget(BOX)), (std::vector<int>{250, 250, 350, 200}));
  // The window was told of both children, the box of its parent.
  EXPECT_EQ(log(), "window 1 0;window 13 " + std::to_string((long)widget(BUTTON)) +
                       ";box 1 0;box 15 " + std::to_string((long)win) + ";window 13 " +
                       std::to_string((long)widget(BOX)) + ";box 19 6;window 12 0;box 12 0;");
}

TEST_F(Widgets, AnAddedCallbackSeesCreationOnceThenEveryMessageFirst)
{
  const AVWidgetID box = widget(BOX);
  log();
  W(AVAddWidgetCallback)(box, recording);
  EXPECT_EQ(seen, (std::vector<std::string>{"1 1"}));
  EXPECT_EQ(log(), ""); // only the new function saw it
  W(AVSetWidgetProperty)(box, 42, 7);
  W(AVSendMessageToWidget)(box, 1234, AVMODE_DIRECT, 5, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"1 1", "19 42", "1234 5"}));
  EXPECT_EQ(log(), "box 19 42;box 1234 5;");
}

TEST_F(Widgets, DispatchModes)
{
  const AVWidgetID win = widget(WINDOW), button = widget(BUTTON), box = widget(BOX);
  log();
  // 1300 from the button (whose class does not handle it) reaches the window.
  EXPECT_EQ(W(AVSendMessageToWidget)(button, AVMSG_PUSH_BUTTON_PRESSED, AVMODE_UP_CHAIN, 0, 0), 1);
  EXPECT_EQ(log(), "window 1300 0;");
  EXPECT_EQ(W(AVSendMessageToWidget)(button, AVMSG_PUSH_BUTTON_PRESSED, AVMODE_DIRECT, 0, 0), 0);
  EXPECT_EQ(log(), "");
  // Mode 2: the window, then each child; the result is the window's own.
  EXPECT_EQ(W(AVSendMessageToWidget)(win, 777, AVMODE_RECURSIVE, 3, 0), 0);
  EXPECT_EQ(log(), "window 777 3;box 777 3;");
  // Modes 3 and 4 with two functions on the box, the first handling.
  W(AVAddWidgetCallback)(box, [](int32_t m, AVWidgetID, intptr_t, intptr_t) -> int32_t {
    seen.push_back("first " + std::to_string(m));
    return m == 900;
  });
  log();
  seen.clear();
  EXPECT_EQ(W(AVSendMessageToWidget)(box, 900, AVMODE_DIRECT, 0, 0), 1);
  EXPECT_EQ(log(), "");
  EXPECT_EQ(W(AVSendMessageToWidget)(box, 900, AVMODE_DIRECT_ALL, 0, 0), 1);
  EXPECT_EQ(log(), "box 900 0;");
  EXPECT_EQ(W(AVSendMessageToWidget)(box, 901, AVMODE_ONCE, 0, 0), 0);
  EXPECT_EQ(log(), "");
  EXPECT_EQ(seen, (std::vector<std::string>{"first 900", "first 900", "first 901"}));
  EXPECT_EQ(W(AVSendMessageToWidget)((AVWidgetID)&seen, 900, AVMODE_DIRECT, 0, 0), 0);
}

TEST_F(Widgets, HidingAParentLeavesTheChildsFlag)
{
  const AVWidgetID win = widget(WINDOW), box = widget(BOX);
  log();
  W(AVHideWidget)(win);
  EXPECT_EQ(log(), "window 17 " + std::to_string((long)win) + ";");
  EXPECT_EQ(AVLM_ENTRY(AVLMGetWindowIsVisible)(nullptr), 0);
  EXPECT_EQ(W(AVIsWidgetVisible)(box), 0);
  W(AVHideWidget)(win); // no change, no message
  EXPECT_EQ(log(), "");
  W(AVShowWidget)(win);
  EXPECT_EQ(W(AVIsWidgetVisible)(box), 1);
  // The box's own hiding goes up the chain to the window.
  W(AVHideWidget)(box);
  EXPECT_EQ(log(), "window 16 " + std::to_string((long)win) + ";box 17 " +
                       std::to_string((long)box) + ";window 17 " + std::to_string((long)box) + ";");
}

TEST_F(Widgets, GeometryDeltasAndFixedLayout)
{
  const AVWidgetID win = widget(WINDOW), button = widget(BUTTON);
  W(AVAddWidgetCallback)(win, [](int32_t m, AVWidgetID, intptr_t p1, intptr_t p2) -> int32_t {
    if (m == AVMSG_RESHAPE) {
      const auto* d = (const AVWidgetGeometryChange_t*)p2;
      seen.push_back(std::to_string((long)p1) + " " + std::to_string(d->dx) + " " +
                     std::to_string(d->dy) + " " + std::to_string(d->dwidth) + " " +
                     std::to_string(d->dheight));
    }
    return 0;
  });
  seen.clear();
  // Moved 20 right and 10 down, 5 wider, 15 taller.
  W(AVSetWidgetGeometry)(win, 120, 305, 325, 90);
  ASSERT_GE(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::to_string((long)win) + " 20 -10 5 15");
  EXPECT_EQ(geometry(button), (std::vector<int>{140, 190, 200, 140}));
  int32_t l, t, r, b;
  AVLM_ENTRY(AVLMGetWindowGeometry)(nullptr, &l, &t, &r, &b); // unknown: nothing written
  // The button's own reshape went up to the window, which leaves it be.
  EXPECT_EQ(seen.size(), 3u);
  // AVUMoveWidgetBy: 10 right, 5 down.
  W(AVUMoveWidgetBy)(button, 10, -5);
  EXPECT_EQ(geometry(button), (std::vector<int>{150, 185, 210, 135}));
}

TEST_F(Widgets, WhereAPointLands)
{
  const AVWidgetID win = widget(WINDOW), button = widget(BUTTON), box = widget(BOX);
  struct Case { int x, y, recursive, visible_only; AVWidgetID want; };
  const Case cases[] = {
      {150, 175, 1, 1, button}, {150, 175, 0, 1, win},  {120, 200, 1, 1, button}, // edges count
      {110, 110, 1, 1, win},    {310, 220, 1, 1, nullptr}, {260, 220, 1, 1, box}};
  for (const Case& c : cases)
    EXPECT_EQ(W(AVGetWidgetForLocation)(win, c.x, c.y, c.recursive, c.visible_only), c.want)
        << c.x << "," << c.y;
  W(AVHideWidget)(button);
  EXPECT_EQ(W(AVGetWidgetForLocation)(win, 150, 175, 1, 1), win);
  EXPECT_EQ(W(AVGetWidgetForLocation)(win, 150, 175, 1, 0), button);
}

TEST_F(Widgets, DescriptorsAndProperties)
{
  const AVWidgetID box = widget(BOX);
  char buffer[8];
  memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(W(AVGetWidgetDescriptor)(box, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "Box");
  log();
  W(AVSetWidgetDescriptor)(box, "A longer text");
  EXPECT_EQ(log(), "box 18 0;");
  memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(W(AVGetWidgetDescriptor)(box, buffer, 5), 13); // cut and terminated
  EXPECT_STREQ(buffer, "A lo");
  EXPECT_EQ(buffer[5], 'x');
  EXPECT_EQ(W(AVGetWidgetDescriptor)(box, nullptr, 0), 13);
  W(AVSetWidgetDescriptor)(box, nullptr);
  EXPECT_EQ(W(AVGetWidgetDescriptor)(box, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  int32_t exists = 5;
  EXPECT_EQ(W(AVGetWidgetProperty)(box, 99, &exists), 0);
  EXPECT_EQ(exists, 0);
  W(AVSetWidgetProperty)(box, 99, 0);
  EXPECT_EQ(W(AVGetWidgetProperty)(box, 99, &exists), 0);
  EXPECT_EQ(exists, 1);
  W(AVSetWidgetProperty)(box, 99, -12);
  EXPECT_EQ(W(AVGetWidgetProperty)(box, 99, nullptr), -12);
  EXPECT_EQ(W(AVGetWidgetProperty)((AVWidgetID)&exists, 99, &exists), 0);
  EXPECT_EQ(exists, 0);
}

TEST_F(Widgets, CreationAndDestruction)
{
  // A root inside a container is refused; class 0 gives nothing.
  EXPECT_EQ(W(AVCreateWidget)(0, 10, 10, 0, 1, "", 1, widget(WINDOW), AVCLASS_BUTTON), nullptr);
  EXPECT_EQ(W(AVCreateWidget)(0, 10, 10, 0, 1, "", 0, nullptr, AVCLASS_NONE), nullptr);
  EXPECT_EQ(W(AVGetWidgetClassFunc)(0), nullptr);
  EXPECT_NE(W(AVGetWidgetClassFunc)(3), nullptr);
  // A parent destroyed with its children: each child is told it goes as a
  // child, a grandchild and the child that had it alike.
  const AVWidgetID top = W(AVCreateCustomWidget)(0, 50, 50, 0, 1, "top", 0, nullptr, recording);
  const AVWidgetID mid = W(AVCreateCustomWidget)(0, 40, 40, 0, 1, "mid", 0, top, recording);
  const AVWidgetID low = W(AVCreateCustomWidget)(0, 30, 30, 0, 1, "low", 0, mid, recording);
  seen.clear();
  W(AVDestroyWidget)(top, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"14 " + std::to_string((long)mid), "15 0",
                                            "14 " + std::to_string((long)low), "15 0", "2 1",
                                            "2 1", "2 0"}));
  EXPECT_EQ(W(AVCountChildWidgets)(low), 0);
  EXPECT_EQ(W(AVGetWidgetDescriptor)(low, nullptr, 0), 0); // gone
  // Without its children: they stay, parentless.
  const AVWidgetID a = W(AVCreateCustomWidget)(0, 50, 50, 0, 1, "a", 0, nullptr, recording);
  const AVWidgetID b = W(AVCreateCustomWidget)(0, 40, 40, 0, 1, "b", 0, a, recording);
  W(AVDestroyWidget)(a, 0);
  EXPECT_EQ(W(AVGetWidgetDescriptor)(b, nullptr, 0), 1);
  EXPECT_EQ(W(AVGetParentWidget)(b), nullptr);
  W(AVDestroyWidget)(b, 0);
}

TEST_F(Widgets, CreatingADialogFromRows)
{
  const AVUCreateParams_t rows[] = {
      {10, 200, 200, 10, 1, "Dialog", 1, -1, AVCLASS_MAIN_WINDOW},
      {20, 60, 60, 20, 1, "One", 0, 0, AVCLASS_BUTTON},
      {70, 110, 60, 20, 1, "Two", 0, 0, AVCLASS_CAPTION},
  };
  AVWidgetID out[3] = {};
  W(AVUCreateWidgets)(rows, 3, nullptr, out);
  ASSERT_NE(out[0], nullptr);
  EXPECT_EQ(W(AVCountChildWidgets)(out[0]), 2);
  EXPECT_EQ(W(AVGetParentWidget)(out[2]), out[0]);
  // Rows are left, right, top, bottom.
  EXPECT_EQ(geometry(out[2]), (std::vector<int>{70, 60, 110, 20}));
  EXPECT_NE(W(AVFindRootWidget)(out[0]), nullptr);
  W(AVDestroyWidget)(out[0], 1);

  const AVUCreateParams_t loose[] = {
      {0, 10, 10, 0, 1, "a", 0, -2, AVCLASS_BUTTON},
      {0, 10, 10, 0, 1, "b", 0, 5, AVCLASS_BUTTON},
      {0, 10, 10, 0, 1, "c", 0, 2, AVCLASS_BUTTON}, // itself: not supported, no container
  };
  W(AVUCreateWidgets)(loose, 3, widget(WINDOW), out);
  EXPECT_EQ(W(AVGetParentWidget)(out[0]), widget(WINDOW));
  EXPECT_EQ(W(AVGetParentWidget)(out[1]), nullptr);
  EXPECT_EQ(W(AVGetParentWidget)(out[2]), nullptr);
  for (AVWidgetID w : out) W(AVDestroyWidget)(w, 1);
}

TEST_F(Widgets, KeyboardFocus)
{
  const AVWidgetID win = widget(WINDOW), box = widget(BOX);
  log();
  EXPECT_EQ(W(AVSetKeyboardFocus)(box), nullptr); // refused
  EXPECT_EQ(log(), "box 6 0;");
  set(BOX_FOCUS, 1);
  EXPECT_EQ(W(AVSetKeyboardFocus)(box), box);
  EXPECT_EQ(W(AVGetWidgetWithFocus)(), box);
  EXPECT_EQ(W(AVSetKeyboardFocus)(box), box); // again: nothing
  EXPECT_EQ(log(), "box 6 0;");
  // Keys reach the focused box through the root's window.
  AVLM_HOST_ENTRY(AVLMKeyPressHook)(256, 'A', 0x1E << 16);
  EXPECT_EQ(log(), "box 5;key 97 8 65;");
  // Losing it: offered up the chain, the window accepts.
  set(WINDOW_FOCUS, 1);
  W(AVLoseKeyboardFocus)(box);
  EXPECT_EQ(log(), "box 7 0;window 6 1;");
  EXPECT_EQ(W(AVGetWidgetWithFocus)(), win);
  // Nobody accepts: the keyboard goes back to the simulator, keys with it.
  set(WINDOW_FOCUS, 0);
  W(AVLoseKeyboardFocus)(win);
  EXPECT_EQ(W(AVGetWidgetWithFocus)(), nullptr);
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMKeyPressHook)(256, 'A', 0x1E << 16), 1);
  // Taken away by the window system: the focus widget is told so.
  EXPECT_EQ(W(AVSetKeyboardFocus)(box), box);
  log();
  AVLM_ENTRY(AVLMTakeKeyboardFocus)(nullptr);
  EXPECT_EQ(log(), "box 7 1;");
  EXPECT_EQ(W(AVGetWidgetWithFocus)(), nullptr);
  // A widget without a root takes no focus.
  const AVWidgetID loose = W(AVCreateCustomWidget)(0, 9, 9, 0, 1, "", 0, nullptr, recording);
  EXPECT_EQ(W(AVSetKeyboardFocus)(loose), nullptr);
  W(AVDestroyWidget)(loose, 0);
}

TEST_F(Widgets, TheMouseGoesUpToWhoTakesItAndStaysThere)
{
  log();
  // Neither the box nor the window takes it: nobody holds the mouse, but the
  // root's window took the click.
  EXPECT_EQ(click(260, 220, 1), 0);
  EXPECT_EQ(log(), "box 8 260 220;window 8 260 220;");
  click(270, 230, 2);
  click(270, 230, 0);
  EXPECT_EQ(log(), "");
  // The box takes it: drags and the release go to it alone, then nothing.
  set(BOX_MOUSE, 1);
  click(260, 220, 1);
  click(280, 210, 2);
  click(150, 120, 0);
  click(150, 120, 2);
  EXPECT_EQ(log(), "box 8 260 220;box 9 280 210;box 10 150 120;");
  // A click outside every window is not the tree's.
  EXPECT_EQ(click(380, 380, 1), 1);
  EXPECT_EQ(log(), "");
}

// A GL window of the test's own, screen coordinates one to one.
class Drawn : public Widgets {
protected:
  void SetUp() override
  {
    Widgets::SetUp();
    if (!plat_window_open(SCREEN, SCREEN, 32, 0, "widgets")) GTEST_SKIP() << "no display";
    glViewport(0, 0, SCREEN, SCREEN);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, SCREEN, 0, SCREEN, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
  }
  void TearDown() override
  {
    plat_window_close();
    Widgets::TearDown();
  }
  // The colour at (x, y) after one frame of the manager's windows.
  static std::string frame_at(std::initializer_list<std::pair<int, int>> points)
  {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    AVLM_HOST_ENTRY(AVLMDoDrawingHook)(17);
    glFinish();
    std::string out;
    for (auto [x, y] : points) {
      unsigned char p[4] = {};
      glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
      out += (p[0] > 128 ? "r" : "-") + std::string(p[1] > 128 ? "g" : "-") +
             (p[2] > 128 ? "b" : "-") + " ";
    }
    return out;
  }
};

TEST_F(Drawn, ChildrenAreClippedToTheParentAndPaintStopsThem)
{
  // The window's inside, the box inside the window, the box past the
  // window's edge, and outside everything.
  const auto points = {std::pair{150, 250}, {270, 220}, {330, 220}, {50, 50}};
  EXPECT_EQ(frame_at(points), "r-- -g- --- --- ");
  // A hidden box leaves the window's colour.
  W(AVHideWidget)(widget(BOX));
  EXPECT_EQ(frame_at(points), "r-- r-- --- --- ");
  W(AVShowWidget)(widget(BOX));
  // Handled paint: the window's paint alone, no child drawn.
  set(WINDOW_PAINTS, 1);
  EXPECT_EQ(frame_at(points), "--b --b --- --- ");
  set(WINDOW_PAINTS, 0);
  // The whole window hidden: nothing drawn, the box's flag unchanged.
  W(AVHideWidget)(widget(WINDOW));
  EXPECT_EQ(frame_at(points), "--- --- --- --- ");
  EXPECT_EQ(W(AVIsWidgetVisible)(widget(BOX)), 0);
  W(AVShowWidget)(widget(WINDOW));
  // Moved, the window takes its children along (fixed layout) and is drawn there.
  W(AVUMoveWidgetBy)(widget(WINDOW), -60, -60);
  EXPECT_EQ(frame_at({{60, 40}, {210, 150}, {250, 150}, {260, 230}}), "r-- -g- --- --- ");
}

TEST_F(Widgets, AReloadDestroysTheOldTreeAndTheNewPluginBuildsItsOwn)
{
  const AVWidgetID old_window = widget(WINDOW), old_box = widget(BOX);
  // A widget of the test's own inside the plugin's tree, with a function
  // of the plugin's added to a widget the plugin did not create.
  const AVWidgetID guest = W(AVCreateCustomWidget)(110, 290, 130, 270, 1, "guest", 0,
                                                   old_window, recording);
  const AVWidgetID adopted = W(AVCreateCustomWidget)(0, 9, 9, 0, 1, "adopted", 0, nullptr,
                                                     recording);
  W(AVAddWidgetCallback)(adopted, pentry<AVWidgetFunc_t (*)()>("tree_box_function")());
  // Each of them notes its destruction (handles may be reused afterwards).
  static std::vector<AVWidgetID> gone;
  gone.clear();
  for (AVWidgetID w : {old_window, old_box, guest, adopted})
    W(AVAddWidgetCallback)(w, [](int32_t m, AVWidgetID w, intptr_t, intptr_t) -> int32_t {
      if (m == AVMSG_DESTROY) gone.push_back(w);
      return 0;
    });
  seen.clear();
  AVLM_ENTRY(AVLMReloadPlugins)();
  AVLM_HOST_ENTRY(AVLMEventHook)(0, 0, 0, 0, 0); // the reload runs at the frame's end
  attach();
  // The old tree is gone; the guest, the plugin's child, went with it.
  std::sort(gone.begin(), gone.end());
  std::vector<AVWidgetID> all{old_window, old_box, guest, adopted};
  std::sort(all.begin(), all.end());
  EXPECT_EQ(gone, all);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"15 0", "2 0", "2 1"}));
  // The reloaded plugin built a tree of its own, drawn and clicked as before.
  ASSERT_NE(widget(WINDOW), nullptr);
  EXPECT_EQ(W(AVCountChildWidgets)(widget(WINDOW)), 2);
  log();
  set(BOX_MOUSE, 1);
  click(260, 220, 1);
  click(260, 220, 0);
  EXPECT_EQ(log(), "box 8 260 220;box 10 260 220;");
}

// Widget functions of the test's own built on the utilities.
int32_t dragged_by_top_strip(int32_t m, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  int32_t l = 0, t = 0, r = 0, b = 0;
  W(AVGetWidgetGeometry)(w, &l, &t, &r, &b);
  return W(AVUDragWidget)(m, w, p1, p2, l, t, r, t - 10);
}
int32_t eats_clicks(int32_t m, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  if (W(AVUSelectIfNeeded)(m, w, p1, p2, 1)) return 1;
  if (m >= AVMSG_MOUSE_DOWN && m <= AVMSG_MOUSE_UP) {
    seen.push_back("pressed " + std::to_string(m));
    return 1;
  }
  return 0;
}
int32_t defocuses(int32_t m, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  return W(AVUDefocusKeyboard)(m, w, p1, p2, 1);
}

TEST_F(Widgets, DraggingAWindowByItsStrip)
{
  const AVWidgetID win =
      W(AVCreateCustomWidget)(20, 100, 120, 40, 1, "drag", 1, nullptr, dragged_by_top_strip);
  // Below the strip: not a drag.
  click(50, 60, 1);
  click(80, 70, 2);
  click(80, 70, 0);
  EXPECT_EQ(geometry(win), (std::vector<int>{20, 100, 120, 40}));
  // Grabbed 30 right of its left and 55 above its bottom, dragged by (+40, +20).
  click(50, 95, 1);
  click(90, 115, 2);
  EXPECT_EQ(geometry(win), (std::vector<int>{60, 120, 160, 60}));
  // Past the screen's top the drag point stays 20 below it.
  click(90, SCREEN + 50, 0);
  EXPECT_EQ(geometry(win), (std::vector<int>{60, SCREEN - 20 + 5, 160, SCREEN - 20 - 55}));
  EXPECT_EQ(W(AVGetWidgetProperty)(win, AVPROP_DRAGGING, nullptr), 0);
  W(AVDestroyWidget)(win, 1);
}

TEST_F(Widgets, AClickOnABackWindowOnlyBringsItForward)
{
  const AVWidgetID back =
      W(AVCreateCustomWidget)(0, 60, 60, 0, 1, "back", 1, nullptr, eats_clicks);
  const AVWidgetID front =
      W(AVCreateCustomWidget)(300, 390, 390, 300, 1, "front", 1, nullptr, eats_clicks);
  EXPECT_EQ(W(AVIsWidgetInFront)(back), 0);
  seen.clear();
  click(30, 30, 1);
  click(31, 31, 2);
  click(31, 31, 0);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(W(AVIsWidgetInFront)(back), 1);
  // In front, the next click is its own.
  click(30, 30, 1);
  click(30, 30, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"pressed 8", "pressed 10"}));
  W(AVDestroyWidget)(back, 1);
  W(AVDestroyWidget)(front, 1);
}

TEST_F(Widgets, DefocusingGivesTheKeyboardBack)
{
  const AVWidgetID win = W(AVCreateCustomWidget)(0, 60, 60, 0, 1, "bg", 1, nullptr, defocuses);
  set(BOX_FOCUS, 1);
  ASSERT_EQ(W(AVSetKeyboardFocus)(widget(BOX)), widget(BOX));
  // Outside its own defocusing step the window refuses the keyboard.
  EXPECT_EQ(W(AVSetKeyboardFocus)(win), nullptr);
  log();
  click(30, 30, 1);
  click(30, 30, 0);
  EXPECT_EQ(log(), "box 7 1;");
  EXPECT_EQ(W(AVGetWidgetWithFocus)(), nullptr);
  EXPECT_EQ(AVLM_HOST_ENTRY(AVLMKeyPressHook)(256, 'A', 0x1E << 16), 1); // the simulator's
  W(AVDestroyWidget)(win, 1);
}

} // namespace
