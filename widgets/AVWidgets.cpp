// AVWidgets.cpp -- the widget library's core: widget records kept in a map
// by handle, their lists of widget functions, message dispatch, the tree
// with its roots on the manager's windows, exposed rectangles, visibility,
// properties and descriptors, keyboard focus and the mouse holder, and the
// destruction of a plugin's widgets when the manager unloads it.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <GL/gl.h>
#include <dlfcn.h>
#include <link.h>

#include "AVWidgets_internal.h"

namespace {

// Holds a tree of widgets and routes window events into it as messages. A handle is the widget's
// own address, and entry points look it up in one shared map before following it. Widget functions
// run in the middle of almost every operation and may destroy widgets, so the code asks the map
// again after a message before it goes on. Each root owns a manager window whose draw, key and
// mouse callbacks start the work: drawing refreshes stale exposed rectangles and then walks down
// the tree, keys climb from the focused widget, and drags go to the widget that took the press.
// Focus, mouse holder and two flags are shared by the whole library.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
  // Y grows upward, so top must exceed bottom. A rectangle of zero width or height counts as
  // empty, and so does the inverted one that intersect() gives for two that don't meet.
  bool empty() const { return left >= right || bottom >= top; }
};

struct Widget {
  std::vector<AVWidgetFunc_t> functions; // sending walks it from the first
  Rect rect;
  // The part of rect left after cutting it by the ancestors. It keeps its last value while
  // exposed_valid is false, so that update_exposed() can tell whether it really changed.
  Rect exposed;
  bool exposed_valid = false;
  // The widget's own flag only; a hidden ancestor doesn't change it. AVIsWidgetVisible() combines
  // the chain.
  int visible = 0;
  AVLMWindowID window = nullptr; // roots only
  Widget* parent = nullptr;
  // The last child is drawn last and so lies on top, which is why hit testing walks the list
  // backwards.
  std::vector<Widget*> children; // drawing order
  std::map<int32_t, intptr_t> properties;
  std::string descriptor;
  int32_t owner = -1; // the plugin that created it
};

// Key and value are the same address. A widget is alive exactly while it is in here.
std::unordered_map<void*, Widget*> widgets;
Widget* focus_widget;
Widget* mouse_holder;
// Set while a parent destroys its children; it becomes the first parameter of their AVMSG_DESTROY.
bool destroying_children;
// Set while this library itself moves the manager's focus, so that window_key() ignores a loss
// reported during that call.
bool moving_focus;

// Compares the address without following it, so it can be asked about a widget that has already
// been deleted. Null gives null, since null is never a key.
Widget* find(AVWidgetID handle)
{
  auto it = widgets.find(handle);
  return it == widgets.end() ? nullptr : it->second;
}

// Calls one function; the widget may be destroyed by it, which the callers
// check through the map afterwards.
int32_t call(AVWidgetFunc_t f, int32_t message, Widget* w, intptr_t p1, intptr_t p2)
{
  return f ? f(message, w, p1, p2) : 0;
}

// The functions of w in order until one handles the message (all of them
// when all is set); a copy of the list, so that a function may add others
// or destroy the widget.
int32_t send_direct(Widget* w, int32_t message, intptr_t p1, intptr_t p2, bool all = false)
{
  const std::vector<AVWidgetFunc_t> list = w->functions;
  int32_t handled = 0;
  for (AVWidgetFunc_t f : list) {
    // The copied list outlives the widget, but the remaining functions must not be handed a
    // deleted one.
    if (!find(w)) break; // destroyed meanwhile
    if (call(f, message, w, p1, p2)) {
      handled = 1;
      if (!all) break;
    }
  }
  return handled;
}

// The mode decides who hears the message. Up-chain stops at the first widget that handles it;
// recursive reaches the whole subtree whether or not anyone handles it, and returns only the
// answer of w itself; once calls just the front function. An unknown mode sends nothing and
// returns 0.
int32_t send(Widget* w, int32_t message, int32_t mode, intptr_t p1, intptr_t p2)
{
  switch (mode) {
  case AVMODE_DIRECT: return send_direct(w, message, p1, p2);
  case AVMODE_UP_CHAIN:
    // The parent is read after the functions have run, so a widget moved by its own handler passes
    // the message to its new parent. If the widget is gone the climb ends.
    for (Widget* at = w; at; at = find(at) ? at->parent : nullptr)
      if (send_direct(at, message, p1, p2)) return 1;
    return 0;
  case AVMODE_RECURSIVE: {
    const int32_t handled = send_direct(w, message, p1, p2);
    if (!find(w)) return handled;
    // Handlers may add, move or destroy children during the walk, which would invalidate iterators
    // into the live list.
    const std::vector<Widget*> kids = w->children;
    for (Widget* c : kids)
      if (find(c)) send(c, message, AVMODE_RECURSIVE, p1, p2);
    return handled;
  }
  case AVMODE_DIRECT_ALL: return send_direct(w, message, p1, p2, true);
  case AVMODE_ONCE: return w->functions.empty() ? 0 : call(w->functions.front(), message, w, p1, p2);
  default: return 0;
  }
}

// The whole subtree is marked because each exposed rectangle is cut from its parent's. Only the
// flag changes; the new values are worked out at the next drawing or query.
void mark_stale(Widget* w)
{
  w->exposed_valid = false;
  for (Widget* c : w->children) mark_stale(c);
}

// A root is known by its window. Null comes back for a null widget and for a tree that hangs on no
// root.
Widget* root_of(Widget* w)
{
  for (; w; w = w->parent)
    if (w->window) return w;
  return nullptr;
}

// Top takes the smaller value and bottom the larger because y grows upward. In the order left,
// top, right, bottom, (0, 100, 50, 0) and (40, 90, 200, 20) give (40, 90, 50, 20).
Rect intersect(const Rect& a, const Rect& b)
{
  return {std::max(a.left, b.left), std::min(a.top, b.top), std::min(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Brings the exposed rectangles of w's subtree up to date, from w down;
// within is the parent's exposed rectangle (null for a root).
void update_exposed(Widget* w, const Rect* within)
{
  if (!w->exposed_valid) {
    const Rect now = within ? intersect(w->rect, *within) : w->rect;
    if (!(now == w->exposed)) {
      send(w, AVMSG_EXPOSED_CHANGED, AVMODE_DIRECT, 0, 0);
      if (!find(w)) return;
    }
    w->exposed = now;
    w->exposed_valid = true;
  }
  const std::vector<Widget*> kids = w->children;
  const Rect mine = w->exposed;
  // A handler further up the loop may have destroyed this child or moved it elsewhere; a moved one
  // must not be cut by a rectangle that is no longer its parent's.
  for (Widget* c : kids)
    if (find(c) && c->parent == w) update_exposed(c, &mine);
}

// The scissor box in force, so that a clipped widget inside another gives
// back its ancestor's limit when it is done.
struct Scissor {
  GLboolean enabled;
  GLint box[4];
};

void draw_tree(Widget* w)
{
  // A hidden or fully cut-off widget ends the walk here, so its children aren't drawn either. The
  // exposed rectangles must be current, which window_draw() sees to beforehand.
  if (!w->visible || w->exposed.empty()) return;
  // A widget that handles AVMSG_PAINT takes over its whole subtree: neither AVMSG_DRAW nor the
  // children follow.
  if (send(w, AVMSG_PAINT, AVMODE_DIRECT, 0, 0)) return;
  if (!find(w)) return;
  const bool clip = w->properties.count(AVPROP_CLIP) && w->properties[AVPROP_CLIP];
  Scissor saved{};
  if (clip) {
    saved.enabled = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, saved.box);
    const Rect& e = w->exposed;
    glEnable(GL_SCISSOR_TEST);
    glScissor(e.left, e.bottom, e.right - e.left, e.top - e.bottom);
  }
  send(w, AVMSG_DRAW, AVMODE_DIRECT, 0, 0);
  if (clip) {
    glScissor(saved.box[0], saved.box[1], saved.box[2], saved.box[3]);
    if (!saved.enabled) glDisable(GL_SCISSOR_TEST);
  }
  if (!find(w)) return;
  const std::vector<Widget*> kids = w->children;
  for (Widget* c : kids)
    if (find(c) && c->parent == w) draw_tree(c);
}

// ---- the callbacks of a root's window (its refcon is the root) ----

void window_draw(AVLMWindowID, void* refcon)
{
  Widget* root = find(refcon);
  if (!root) return;
  update_exposed(root, nullptr);
  // Updating sends messages, so the root itself may be gone by now.
  if (find(root)) draw_tree(root);
}

void window_key(AVLMWindowID, char key, int32_t flags, char virtual_key, void* refcon,
                int32_t losing_focus)
{
  (void)refcon;
  if (losing_focus) {
    if (moving_focus) return;
    if (Widget* had = focus_widget) {
      // Cleared before the message, so a handler that asks who has the focus gets null and a call
      // to AVLoseKeyboardFocus() from it does nothing.
      focus_widget = nullptr;
      send(had, AVMSG_KEY_LOSE_FOCUS, AVMODE_DIRECT, 1, 0);
    }
    return;
  }
  if (!focus_widget) return;
  // Lives on this stack frame, so a handler may use the pointer only during the call. The mouse
  // state below is passed the same way.
  AVKeyState_t state{key, flags, virtual_key};
  send(focus_widget, AVMSG_KEY_PRESS, AVMODE_UP_CHAIN, (intptr_t)&state, 0);
}

int32_t window_mouse(AVLMWindowID, int32_t x, int32_t y, int32_t status, void* refcon)
{
  AVMouseState_t state{x, y, 0, 0};
  if (status == AVLM_MOUSE_DOWN) {
    Widget* root = find(refcon);
    mouse_holder = nullptr;
    if (!root) return 1;
    // The press is offered to the deepest visible widget under the pointer and then to its
    // ancestors, one at a time. The loop is written out rather than sent up the chain because the
    // widget that accepts has to be known: it receives the drags and the release.
    for (Widget* w = (Widget*)AVGetWidgetForLocation(root, x, y, 1, 1); w;
         w = find(w) ? w->parent : nullptr)
      if (send(w, AVMSG_MOUSE_DOWN, AVMODE_DIRECT, (intptr_t)&state, 0)) {
        if (find(w)) mouse_holder = w;
        break;
      }
    return 1;
  }
  Widget* holder = mouse_holder;
  if (!holder) return 1;
  // Let go before the message is sent, so the release ends the hold even if the handler destroys
  // the widget. The local copy still names the receiver.
  if (status == AVLM_MOUSE_UP) mouse_holder = nullptr;
  send(holder, status == AVLM_MOUSE_DRAG ? AVMSG_MOUSE_DRAG : AVMSG_MOUSE_UP, AVMODE_DIRECT,
       (intptr_t)&state, 0);
  return 1;
}

// Whether the code at address lies in the object of the dlopen handle.
bool lives_in(const void* address, void* module)
{
  if (!address || !module) return false;
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return false;
  struct link_map* map = nullptr;
  if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return false;
  return info.dli_fbase == (void*)map->l_addr || std::strcmp(info.dli_fname, map->l_name) == 0;
}

// The manager unloads plugin id: every widget it created or whose
// functions live in its file goes, with the widget's children, so that no
// message reaches the closed file and no widget keeps a freed window.
void plugin_unloading(int32_t id, void* module)
{
  // Destroying erases from the map and runs handlers that may destroy more, so a scan can't go on
  // afterwards. One widget goes per pass and the search starts over until it finds none.
  for (;;) {
    Widget* doomed = nullptr;
    for (auto& [handle, w] : widgets) {
      // Ownership alone isn't enough: a widget made by another plugin may carry a function that
      // lives in the file about to close.
      bool its = w->owner == id;
      for (AVWidgetFunc_t f : w->functions) its = its || lives_in((const void*)f, module);
      if (its) {
        doomed = w;
        break;
      }
    }
    if (!doomed) return;
    while (doomed->parent && widgets.count(doomed->parent)) {
      // Take the topmost doomed ancestor so its whole subtree goes at once.
      Widget* p = doomed->parent;
      bool its = p->owner == id;
      for (AVWidgetFunc_t f : p->functions) its = its || lives_in((const void*)f, module);
      // The climb stops at the first ancestor the plugin has no part in; that one stays and just
      // loses the child.
      if (!its) break;
      doomed = p;
    }
    AVDestroyWidget(doomed, 1);
  }
}

// Ties the notification to the library's own lifetime. It is defined after the map, so it is
// destroyed first and has unregistered before the map goes.
struct Registration {
  Registration() { AVLMRegisterUnloadNotification(plugin_unloading); }
  ~Registration() { AVLMUnregisterUnloadNotification(plugin_unloading); }
} registration;

} // namespace

// ===========================================================================
// Creation and destruction
// ===========================================================================

AVW_EXPORT AVWidgetID AVCreateCustomWidget(int32_t left, int32_t top, int32_t right,
                                           int32_t bottom, int32_t visible,
                                           const char* descriptor, int32_t is_root,
                                           AVWidgetID container, AVWidgetFunc_t function)
{
  // A root hangs on a window and not on a parent, so asking for both is refused before anything is
  // allocated.
  if (is_root && container) return nullptr;
  auto* w = new Widget;
  if (is_root) {
    w->window = AVLMCreateWindow(left, top, right, bottom, visible, window_draw, window_key,
                                 window_mouse, w);
    if (!w->window) {
      // The widget isn't in the map yet and has received no message, so deleting it is all the
      // cleanup needed.
      delete w;
      return nullptr;
    }
  }
  w->functions.push_back(function);
  w->rect = {left, top, right, bottom};
  w->visible = visible;
  if (descriptor) w->descriptor = descriptor;
  w->owner = AVLMGetMyID();
  if (w->window) AVLMSetWindowRefCon(w->window, w);
  // From here on the handle is valid. This must come before AVMSG_CREATE, because send_direct()
  // skips a widget it can't find in the map.
  widgets[w] = w;
  send(w, AVMSG_CREATE, AVMODE_DIRECT, 0, 0);
  if (container && find(w)) AVPlaceWidgetWithin(w, container);
  // The creation or placing handlers may already have destroyed the widget; the caller then gets
  // null instead of a dead handle.
  return find(w) ? w : nullptr;
}

AVW_EXPORT AVWidgetID AVCreateWidget(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                     int32_t visible, const char* descriptor, int32_t is_root,
                                     AVWidgetID container, int32_t class_id)
{
  AVWidgetFunc_t f = avw_class_function(class_id);
  if (!f) return nullptr;
  return AVCreateCustomWidget(left, top, right, bottom, visible, descriptor, is_root, container,
                              f);
}

AVW_EXPORT void AVDestroyWidget(AVWidgetID widget, int32_t destroy_children)
{
  Widget* w = find(widget);
  if (!w) return;
  // Done while the parent link still stands, so that the ancestors can be offered the focus.
  AVLoseKeyboardFocus(w);
  if (!find(w)) return;
  if (w->parent) AVPlaceWidgetWithin(w, nullptr);
  if (!find(w)) return;
  const std::vector<Widget*> kids = w->children;
  // The children are detached in either case. With destroy_children 0 they live on in the map
  // without a parent, and the caller has to place or destroy them.
  for (Widget* c : kids)
    if (find(c) && c->parent == w) AVPlaceWidgetWithin(c, nullptr);
  // Whether this widget is itself destroyed as a child: kept across its own
  // children's destruction, so every widget destroyed by a parent sees 1.
  const bool as_child = destroying_children;
  if (destroy_children) {
    destroying_children = true;
    for (Widget* c : kids) AVDestroyWidget(c, destroy_children);
    destroying_children = as_child;
  }
  if (!find(w)) return;
  // Every function hears this, even after one has handled it, so each can release what it holds.
  send(w, AVMSG_DESTROY, AVMODE_DIRECT_ALL, as_child ? 1 : 0, 0);
  if (!find(w)) return;
  if (focus_widget == w) focus_widget = nullptr;
  if (mouse_holder == w) mouse_holder = nullptr;
  // Leaves the map before its window is destroyed: a draw or mouse callback arriving during that
  // call finds no root and does nothing.
  widgets.erase(w);
  if (w->window) AVLMDestroyWindow(w->window);
  delete w;
}

AVW_EXPORT int32_t AVSendMessageToWidget(AVWidgetID widget, int32_t message, int32_t mode,
                                         intptr_t param1, intptr_t param2)
{
  Widget* w = find(widget);
  return w ? send(w, message, mode, param1, param2) : 0;
}

AVW_EXPORT void AVAddWidgetCallback(AVWidgetID widget, AVWidgetFunc_t function)
{
  Widget* w = find(widget);
  if (!w || !function) return;
  // Goes to the front, so the newest function sees messages first and can keep them from the older
  // ones by handling them.
  w->functions.insert(w->functions.begin(), function);
  // Only the function just added is told, with 1 as first parameter where the creation of a widget
  // sends 0.
  send(w, AVMSG_CREATE, AVMODE_ONCE, 1, 0);
}

AVW_EXPORT AVWidgetFunc_t AVGetWidgetClassFunc(int32_t class_id)
{
  return avw_class_function(class_id);
}

// ===========================================================================
// The tree
// ===========================================================================

AVW_EXPORT void AVPlaceWidgetWithin(AVWidgetID widget, AVWidgetID container)
{
  Widget* w = find(widget);
  if (!w) return;
  // A null or unknown container gives null here, so the call merely detaches the widget.
  Widget* into = find(container);
  if (w->window && into) return; // a root stays a root
  // No widget goes inside itself or its own subtree: that would make a loop.
  for (Widget* a = into; a; a = a->parent)
    if (a == w) return;
  // Also runs when the container is the present parent: the widget leaves the list and is appended
  // again, which brings it in front of its siblings.
  if (Widget* old = w->parent) {
    old->children.erase(std::remove(old->children.begin(), old->children.end(), w),
                        old->children.end());
    w->parent = nullptr;
    send(old, AVMSG_LOSE_CHILD, AVMODE_DIRECT, (intptr_t)w, 0);
    if (!find(w)) return;
  }
  mark_stale(w);
  send(w, AVMSG_ACCEPT_PARENT, AVMODE_DIRECT, (intptr_t)into, 0);
  // If the container died in a handler, the widget stays detached rather than pointing at deleted
  // memory.
  if (!find(w) || (into && !find(into))) return;
  w->parent = into;
  if (into) {
    into->children.push_back(w);
    send(into, AVMSG_ACCEPT_CHILD, AVMODE_DIRECT, (intptr_t)w, 0);
  }
}

AVW_EXPORT int32_t AVCountChildWidgets(AVWidgetID widget)
{
  Widget* w = find(widget);
  return w ? (int32_t)w->children.size() : 0;
}

AVW_EXPORT AVWidgetID AVGetNthChildWidget(AVWidgetID widget, int32_t index)
{
  Widget* w = find(widget);
  if (!w || index < 0 || index >= (int32_t)w->children.size()) return nullptr;
  return w->children[index];
}

AVW_EXPORT AVWidgetID AVGetParentWidget(AVWidgetID widget)
{
  Widget* w = find(widget);
  return w ? w->parent : nullptr;
}

AVW_EXPORT AVWidgetID AVFindRootWidget(AVWidgetID widget)
{
  return root_of(find(widget));
}

AVW_EXPORT void AVBringRootWidgetToFront(AVWidgetID widget)
{
  if (Widget* r = root_of(find(widget))) AVLMBringWindowToFront(r->window);
}

AVW_EXPORT int32_t AVIsWidgetInFront(AVWidgetID widget)
{
  Widget* r = root_of(find(widget));
  return r ? AVLMIsWindowInFront(r->window) : 0;
}

// ===========================================================================
// Visibility
// ===========================================================================

static void set_shown(AVWidgetID widget, int visible)
{
  Widget* w = find(widget);
  // Compared as truth values, so 1 and 5 are the same state. Without a change no message is sent
  // and the window isn't touched.
  if (!w || (w->visible != 0) == (visible != 0)) return;
  w->visible = visible;
  if (w->window) AVLMSetWindowIsVisible(w->window, visible);
  send(w, visible ? AVMSG_SHOWN : AVMSG_HIDDEN, AVMODE_UP_CHAIN, (intptr_t)w, 0);
}

AVW_EXPORT void AVShowWidget(AVWidgetID widget) { set_shown(widget, 1); }
AVW_EXPORT void AVHideWidget(AVWidgetID widget) { set_shown(widget, 0); }

AVW_EXPORT int32_t AVIsWidgetVisible(AVWidgetID widget)
{
  Widget* w = find(widget);
  if (!w) return 0;
  // Every ancestor must be visible too. Exposure isn't considered, so a widget cut off entirely
  // still counts as visible.
  for (; w; w = w->parent)
    if (!w->visible) return 0;
  return 1;
}

// ===========================================================================
// Geometry
// ===========================================================================

AVW_EXPORT void AVGetWidgetGeometry(AVWidgetID widget, int32_t* left, int32_t* top,
                                    int32_t* right, int32_t* bottom)
{
  Widget* w = find(widget);
  if (!w) return;
  if (left) *left = w->rect.left;
  if (top) *top = w->rect.top;
  if (right) *right = w->rect.right;
  if (bottom) *bottom = w->rect.bottom;
}

AVW_EXPORT void AVSetWidgetGeometry(AVWidgetID widget, int32_t left, int32_t top, int32_t right,
                                    int32_t bottom)
{
  Widget* w = find(widget);
  if (!w) return;
  const Rect old = w->rect;
  // Movement is measured at the left bottom corner, then growth in width and height. Going from
  // (0, 100, 50, 0) to (10, 120, 80, 5) gives 10, 5, 20 and 15. Children keep their own rectangles
  // here; moving them is left to whoever handles the message.
  AVWidgetGeometryChange_t d{left - old.left, bottom - old.bottom,
                             (right - left) - (old.right - old.left),
                             (top - bottom) - (old.top - old.bottom)};
  w->rect = {left, top, right, bottom};
  if (w->window) AVLMSetWindowGeometry(w->window, left, top, right, bottom);
  mark_stale(w);
  send(w, AVMSG_RESHAPE, AVMODE_UP_CHAIN, (intptr_t)w, (intptr_t)&d);
}

AVW_EXPORT AVWidgetID AVGetWidgetForLocation(AVWidgetID container, int32_t x, int32_t y,
                                             int32_t recursive, int32_t visible_only)
{
  Widget* w = find(container);
  if (!w) return nullptr;
  // The edges belong to the widget on all four sides. A child reaching outside its parent can't be
  // hit there, since the parent fails this test first.
  if (!(w->rect.left <= x && x <= w->rect.right && w->rect.bottom <= y && y <= w->rect.top))
    return nullptr;
  if (visible_only && !w->visible) return nullptr;
  if (!recursive) return w;
  // Last child first, so the topmost of overlapping siblings wins; if none is hit, the container
  // itself is the answer.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (AVWidgetID hit = AVGetWidgetForLocation(*it, x, y, recursive, visible_only)) return hit;
  return w;
}

AVW_EXPORT void AVGetWidgetExposedGeometry(AVWidgetID widget, int32_t* left, int32_t* top,
                                           int32_t* right, int32_t* bottom)
{
  Widget* w = find(widget);
  if (!w) return;
  // Without a root there is nothing to cut against, so the plain rectangle is returned.
  Rect r = w->rect;
  if (Widget* root = root_of(w)) {
    update_exposed(root, nullptr);
    if (!find(w)) return;
    if (w->exposed_valid) r = w->exposed;
  }
  if (left) *left = r.left;
  if (top) *top = r.top;
  if (right) *right = r.right;
  if (bottom) *bottom = r.bottom;
}

// ===========================================================================
// Descriptors and properties
// ===========================================================================

AVW_EXPORT void AVSetWidgetDescriptor(AVWidgetID widget, const char* descriptor)
{
  Widget* w = find(widget);
  if (!w) return;
  w->descriptor = descriptor ? descriptor : "";
  send(w, AVMSG_DESCRIPTOR_CHANGED, AVMODE_DIRECT, 0, 0);
}

// Returns the full length whatever fits, so a caller can pass a null buffer to learn the size.
// "Heading" with max 4 stores "Hea" and a terminator and returns 7.
AVW_EXPORT int32_t AVGetWidgetDescriptor(AVWidgetID widget, char* buffer, int32_t max)
{
  Widget* w = find(widget);
  if (!w) return 0;
  const size_t length = w->descriptor.size();
  if (buffer && max > 0) {
    const size_t n = std::min(length, (size_t)max - 1);
    memcpy(buffer, w->descriptor.data(), n);
    buffer[n] = 0;
  }
  return (int32_t)length;
}

AVW_EXPORT void AVSetWidgetProperty(AVWidgetID widget, int32_t property, intptr_t value)
{
  Widget* w = find(widget);
  if (!w) return;
  w->properties[property] = value;
  send(w, AVMSG_PROPERTY_CHANGED, AVMODE_DIRECT, property, value);
}

// A missing property and one holding 0 both return 0; exists tells them apart and is also set to 0
// for an unknown widget.
AVW_EXPORT intptr_t AVGetWidgetProperty(AVWidgetID widget, int32_t property, int32_t* exists)
{
  Widget* w = find(widget);
  auto it = w ? w->properties.find(property) : decltype(w->properties.end()){};
  const bool has = w && it != w->properties.end();
  if (exists) *exists = has;
  return has ? it->second : 0;
}

// ===========================================================================
// Keyboard focus
// ===========================================================================

namespace {
void take_manager_focus(AVLMWindowID window)
{
  // Put back rather than cleared, so that a nested call doesn't drop the flag while the outer one
  // is still running.
  const bool saved = moving_focus;
  moving_focus = true;
  AVLMTakeKeyboardFocus(window);
  moving_focus = saved;
}
} // namespace

AVW_EXPORT AVWidgetID AVSetKeyboardFocus(AVWidgetID widget)
{
  Widget* w = find(widget);
  if (!w) return nullptr;
  if (w == focus_widget) return w;
  Widget* root = root_of(w);
  if (!root) return nullptr;
  // The widget has to accept by handling the message. If it refuses, the present holder keeps the
  // focus and hears nothing.
  if (!send(w, AVMSG_KEY_TAKE_FOCUS, AVMODE_DIRECT, 0, 0) || !find(w)) return nullptr;
  if (Widget* old = focus_widget) {
    focus_widget = nullptr;
    send(old, AVMSG_KEY_LOSE_FOCUS, AVMODE_DIRECT, 1, 0);
  }
  // The old holder's handler may have destroyed the widget or moved it to another tree, so the
  // root is looked up afresh.
  if (!find(w) || !(root = root_of(w))) return nullptr;
  take_manager_focus(root->window);
  focus_widget = w;
  return w;
}

AVW_EXPORT void AVLoseKeyboardFocus(AVWidgetID widget)
{
  Widget* w = find(widget);
  if (!w || w != focus_widget) return;
  focus_widget = nullptr;
  send(w, AVMSG_KEY_LOSE_FOCUS, AVMODE_DIRECT, 0, 0);
  // Offered up the chain, up to and including the root.
  for (Widget* up = find(w) ? w->parent : nullptr; up; up = find(up) ? up->parent : nullptr) {
    if (send(up, AVMSG_KEY_TAKE_FOCUS, AVMODE_DIRECT, 1, 0) && find(up)) {
      focus_widget = up;
      if (Widget* root = root_of(up)) take_manager_focus(root->window);
      return;
    }
    if (find(up) && up->window) break;
  }
  take_manager_focus(nullptr);
}

AVW_EXPORT AVWidgetID AVGetWidgetWithFocus(void) { return focus_widget; }
