// AVLM_display.cpp -- plugins in the simulator's frame and input: drawing
// callbacks run before and after each drawing phase, plugin windows (drawn
// over the overlays, hit by clicks, given the keyboard), key sniffers and
// hot keys, and the simulator's three entry points that feed them.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AVLM_internal.h"
#include "AVLM_walk.h"

// Keeps four lists of plugin registrations and calls them when the simulator reports a drawing
// step, a mouse event or a key event. Plugin code is reached through the guard under the owner id
// stored in the record, and may itself add or remove records while a list is being walked. Two raw
// pointers beside the window list, for the keyboard and the mouse, must be cleared when their
// window goes. A key passes early sniffers, hot keys, the focused window and late sniffers until
// one takes it; a press goes to the front-most window it hits.
#define AVLM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Created with positional braces in AVLMRegisterDrawCallback, so the field order is part of that
// call; the same holds for the three record types below.
struct DrawRecord {
  AVLMDrawCallback_f callback;
  int owner, phase, before;
  void* refcon;
  bool dead = false;
};

struct Sniffer {
  AVLMKeySniffer_f callback;
  int owner, before;
  void* refcon;
  bool dead = false;
};

// The record's address is the handle given to plugins, so it must stay put while the window lives;
// reordering the list moves pointers and not records.
struct Window {
  int left, top, right, bottom, visible;
  AVLMDrawWindow_f draw;
  AVLMHandleKey_f key;
  AVLMHandleMouseClick_f mouse;
  int owner;
  void* refcon;
  bool dead = false;
};

struct HotKey {
  int owner;
  // Unsigned because translated codes go above 127: where char is signed, 181 would be held as -75
  // and never equal the value from translate_vk.
  unsigned char vk;
  int flags;
  std::string description;
  AVLMHotKey_f callback;
  void* refcon;
  bool dead = false;
};

AvlmRegistry<DrawRecord> draws;
AvlmRegistry<Sniffer> sniffers;
AvlmRegistry<Window> windows; // the first is the front-most
AvlmRegistry<HotKey> hotkeys;
// Points into the window list without owning the record. Code that removes a window has to clear
// this and mouse_holder, or later key and mouse events would use a dead record.
Window* focus;                // null: the simulator has the keyboard
Window* mouse_holder;         // null: no window holds the mouse
// Updated by AVLMKeyPressHook as modifier events arrive, since plugins get them as flags on other
// keys.
bool shift_down, control_down, alt_down;

// Registrations made while no plugin runs belong to id -1 and run as it.
int owner_now() { return avlm_current; }

// Runs all matching callbacks even after one has answered 0, and combines the answers with a
// bitwise and. Starting from 1, answers 1, 0, 1 give 0; an answer of 2 also gives 0, because 1 & 2
// is 0. With no match the result stays 1.
int run_pass(int phase, int before)
{
  int result = 1;
  draws.walk([&](DrawRecord* r) {
    if (r->phase != phase || r->before != before) return false;
    // Callback and refcon are copied out first, as the callback may unregister its own record.
    AVLMDrawCallback_f cb = r->callback;
    void* refcon = r->refcon;
    if (cb) avlm_guarded(r->owner, [&] { result &= cb(phase, before, refcon); });
    return false;
  });
  return result;
}

// Calls the window's mouse callback under the guard: 1 when it ran.
bool deliver_mouse(Window* w, int x, int y, int status, int* took = nullptr)
{
  if (!avlm_may_call(w->owner)) return false;
  // Taken before plugin code gets the window, because that code may call AVLMDestroyWindow on it
  // while w is still in use here.
  AvlmRegistry<Window>::Hold hold(windows);
  AVLMHandleMouseClick_f mouse = w->mouse;
  int answer = 0;
  if (mouse) avlm_guarded(w->owner, [&] { answer = mouse(w, x, y, status, w->refcon); });
  if (took) *took = answer;
  return true;
}

void tell_losing_focus(Window* w)
{
  AvlmRegistry<Window>::Hold hold(windows);
  // The final argument 1 marks this as a loss of focus, with key and flags zero; ordinary keys
  // from AVLMKeyPressHook pass 0 there.
  if (AVLMHandleKey_f key = w->key) avlm_guarded(w->owner, [&] { key(w, 0, 0, 0, w->refcon, 1); });
}

// The mouse where the simulator clips it (below the menu strip).
void clipped_mouse(int* x, int* y)
{
  // Without the simulator's hook the position stays at 0, 0. The last argument, 0, is what
  // separates this from AVLMGetMouseLocation, which passes 1.
  int32_t mx = 0, my = 0;
  if (auto get = AVLM_HOOK(AVLMGetMouseLocation_f)) get(&mx, &my, 0);
  *x = mx, *y = my;
}

// Called from the drawing hook, so the window holding the mouse gets a drag per such frame step
// even when the pointer has not moved.
void drag_update()
{
  if (!mouse_holder) return;
  int x, y;
  clipped_mouse(&x, &y);
  deliver_mouse(mouse_holder, x, y, AVLM_MOUSE_DRAG);
}

void draw_windows()
{
  windows.walk(
      [](Window* w) {
        if (!w->visible || !w->draw) return false;
        AVLMDrawWindow_f draw = w->draw;
        avlm_guarded(w->owner, [&] { draw(w, w->refcon); });
        return false;
      },
      true);
}

// The 256-entry table from the platform's virtual keys to the ones plugins
// see: most keys unchanged, the punctuation keys moved, the rest (the
// modifiers among them) 0.
unsigned char translate_vk(int vk)
{
  if (vk < 0 || vk > 255) return 0;
  if (vk == 8 || vk == 9 || vk == 12 || vk == 13 || vk == 27 || (vk >= 32 && vk <= 57) ||
      (vk >= 65 && vk <= 90) || (vk >= 96 && vk <= 107) || (vk >= 109 && vk <= 135))
    return (unsigned char)vk;
  switch (vk) {
  case 186: return 181;
  case 187: return 176;
  case 188: return 183;
  case 189: return 177;
  case 190: return 185;
  case 191: return 184;
  case 192: return 186;
  case 219: return 179;
  case 220: return 182;
  case 221: return 178;
  case 222: return 180;
  case 223: return 186;
  default: return 0;
  }
}

// The character a key types on the standard layout; 0 when none.
int typed_character(int vk, bool shift, bool control)
{
  if (vk >= 'A' && vk <= 'Z') {
    if (control) return vk - 'A' + 1;
    return shift ? vk : vk - 'A' + 'a';
  }
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
  if (vk >= 96 && vk <= 105) return '0' + vk - 96;
  static const struct { int vk; char plain, shifted; } punctuation[] = {
      {32, ' ', ' '},   {186, ';', ':'},  {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'},
      {190, '.', '>'},  {191, '/', '?'},  {192, '`', '~'}, {219, '[', '{'}, {220, '\\', '|'},
      {221, ']', '}'},  {222, '\'', '"'}, {106, '*', '*'}, {107, '+', '+'}, {109, '-', '-'},
      {110, '.', '.'},  {111, '/', '/'},  {8, 8, 8},       {9, 9, 9},       {13, 13, 13},
      {27, 27, 27}};
  for (const auto& p : punctuation)
    if (p.vk == vk) return shift ? p.shifted : p.plain;
  return 0;
}

} // namespace

// ===========================================================================
// Reset and disabling (called by the core)
// ===========================================================================

void avlm_reset_display()
{
  draws.clear();
  sniffers.clear();
  windows.clear();
  hotkeys.clear();
  focus = mouse_holder = nullptr;
}

// Walks copies of the lists, since removing records changes the live ones. Matching on code
// address as well as owner catches callbacks from this module that were registered under another
// id.
void avlm_forget_display(int id, void* module)
{
  auto in = [&](const void* code) { return avlm_lives_in(code, module); };
  for (DrawRecord* r : std::vector<DrawRecord*>(draws.live))
    if (r->owner == id || in((const void*)r->callback)) draws.remove(r);
  for (Sniffer* r : std::vector<Sniffer*>(sniffers.live))
    if (r->owner == id || in((const void*)r->callback)) sniffers.remove(r);
  for (HotKey* r : std::vector<HotKey*>(hotkeys.live))
    if (r->owner == id || in((const void*)r->callback)) hotkeys.remove(r);
  for (Window* w : std::vector<Window*>(windows.live))
    if (w->owner == id || in((const void*)w->draw) || in((const void*)w->key) ||
        in((const void*)w->mouse)) {
      // Nothing is told: the window's code may be the file being closed.
      if (focus == w) focus = nullptr;
      if (mouse_holder == w) mouse_holder = nullptr;
      windows.remove(w);
    }
}

// Unlike avlm_forget_display, this does call the plugin, so it has to run while the guard still
// lets that plugin run: its window hears of the lost focus and gets a mouse release at the current
// position.
void avlm_release_display(int id)
{
  if (focus && focus->owner == id) AVLMTakeKeyboardFocus(nullptr);
  // Tested after the focus call, because the key callback may have destroyed the window, which
  // clears mouse_holder.
  if (mouse_holder && mouse_holder->owner == id) {
    Window* w = mouse_holder;
    int x, y;
    clipped_mouse(&x, &y);
    deliver_mouse(w, x, y, AVLM_MOUSE_UP);
    mouse_holder = nullptr;
  }
}

// ===========================================================================
// Drawing callbacks and key sniffers
// ===========================================================================

AVLM_EXPORT int32_t AVLMRegisterDrawCallback(AVLMDrawCallback_f callback, int32_t phase,
                                             int32_t before, void* refcon)
{
  const int owner = owner_now();
  for (const DrawRecord* r : draws.live)
    if (r->callback == callback && r->owner == owner && r->phase == phase &&
        r->before == before && r->refcon == refcon)
      return 0;
  draws.live.push_back(new DrawRecord{callback, owner, phase, before, refcon});
  return 1;
}

AVLM_EXPORT int32_t AVLMUnregisterDrawCallback(AVLMDrawCallback_f callback, int32_t phase,
                                               int32_t before, void* refcon)
{
  // The owner is part of the match, so the call has to come while the same plugin is current as at
  // registration; from another plugin it finds nothing and returns 0.
  const int owner = owner_now();
  for (DrawRecord* r : draws.live)
    if (r->callback == callback && r->owner == owner && r->phase == phase &&
        r->before == before && r->refcon == refcon) {
      draws.remove(r);
      // Must return straight away: remove changes the list this loop is iterating over.
      return 1;
    }
  return 0;
}

// Follows the same duplicate rule as drawing callbacks. before_windows picks the stage at which
// AVLMKeyPressHook runs the sniffer: 1 for ahead of the hot keys, 0 for after the focused window.
AVLM_EXPORT int32_t AVLMRegisterKeySniffer(AVLMKeySniffer_f callback, int32_t before_windows,
                                           void* refcon)
{
  const int owner = owner_now();
  for (const Sniffer* s : sniffers.live)
    if (s->callback == callback && s->owner == owner && s->before == before_windows &&
        s->refcon == refcon)
      return 0;
  sniffers.live.push_back(new Sniffer{callback, owner, before_windows, refcon});
  return 1;
}

AVLM_EXPORT int32_t AVLMUnregisterKeySniffer(AVLMKeySniffer_f callback, int32_t before_windows,
                                             void* refcon)
{
  const int owner = owner_now();
  for (Sniffer* s : sniffers.live)
    if (s->callback == callback && s->owner == owner && s->before == before_windows &&
        s->refcon == refcon) {
      sniffers.remove(s);
      return 1;
    }
  return 0;
}

// ===========================================================================
// Windows
// ===========================================================================

AVLM_EXPORT AVLMWindowID AVLMCreateWindow(int32_t left, int32_t top, int32_t right,
                                          int32_t bottom, int32_t visible, AVLMDrawWindow_f draw,
                                          AVLMHandleKey_f key, AVLMHandleMouseClick_f mouse,
                                          void* refcon)
{
  Window* w = new Window{left, top, right, bottom, visible, draw, key, mouse, owner_now(), refcon};
  // New windows go to the front of the list and are therefore the first tested for clicks. They do
  // not receive the keyboard by being created.
  windows.live.insert(windows.live.begin(), w);
  return w;
}

AVLM_EXPORT void AVLMDestroyWindow(AVLMWindowID window)
{
  Window* w = windows.find(window);
  if (!w) return;
  // Gives up the focus while the window is still registered, so its key callback is told and can
  // still use the handle.
  if (focus == w) AVLMTakeKeyboardFocus(nullptr);
  if (mouse_holder == w) mouse_holder = nullptr;
  windows.remove(w);
}

AVLM_EXPORT void AVLMGetWindowGeometry(AVLMWindowID window, int32_t* left, int32_t* top,
                                       int32_t* right, int32_t* bottom)
{
  const Window* w = windows.find(window);
  // For an unknown handle the outputs are left as they were, so callers should set them
  // beforehand.
  if (!w) return;
  if (left) *left = w->left;
  if (top) *top = w->top;
  if (right) *right = w->right;
  if (bottom) *bottom = w->bottom;
}

AVLM_EXPORT void AVLMSetWindowGeometry(AVLMWindowID window, int32_t left, int32_t top,
                                       int32_t right, int32_t bottom)
{
  if (Window* w = windows.find(window)) w->left = left, w->top = top, w->right = right, w->bottom = bottom;
}

AVLM_EXPORT int32_t AVLMGetWindowIsVisible(AVLMWindowID window)
{
  const Window* w = windows.find(window);
  return w ? w->visible : 0;
}

AVLM_EXPORT void AVLMSetWindowIsVisible(AVLMWindowID window, int32_t visible)
{
  Window* w = windows.find(window);
  if (!w) return;
  if (!visible && focus == w) AVLMTakeKeyboardFocus(nullptr);
  // Checked again because hiding a focused window runs its key callback, which may have destroyed
  // it.
  if (windows.has(w)) w->visible = visible;
}

AVLM_EXPORT void* AVLMGetWindowRefCon(AVLMWindowID window)
{
  const Window* w = windows.find(window);
  return w ? w->refcon : nullptr;
}

AVLM_EXPORT void AVLMSetWindowRefCon(AVLMWindowID window, void* refcon)
{
  if (Window* w = windows.find(window)) w->refcon = refcon;
}

AVLM_EXPORT void AVLMTakeKeyboardFocus(AVLMWindowID window)
{
  Window* w = windows.find(window); // an unknown handle gives the keyboard back
  // Asking for the focus one already has does nothing, so the holder gets no false notice of
  // losing it.
  if (w == focus) return;
  // A window whose plugin may not be called cannot take the keyboard; the present holder keeps it.
  if (w && !avlm_may_call(w->owner)) return;
  Window* old = focus;
  // The new focus is set first, so that a window told of losing the focus
  // that asks for it again, or destroys itself, finds a settled state.
  focus = w;
  if (old) tell_losing_focus(old);
}

// Moves the pointer to the start of the list, which changes hit order; keyboard focus is left
// alone.
AVLM_EXPORT void AVLMBringWindowToFront(AVLMWindowID window)
{
  Window* w = windows.find(window);
  if (!w) return;
  auto& l = windows.live;
  l.erase(std::find(l.begin(), l.end(), w));
  l.insert(l.begin(), w);
}

AVLM_EXPORT int32_t AVLMIsWindowInFront(AVLMWindowID window)
{
  const Window* w = windows.find(window);
  // Looks at the first list entry alone: if that window is hidden, the visible one behind it is
  // not reported as in front either. A non-null w guarantees the list is not empty for front().
  return w && w->visible && windows.live.front() == w;
}

// ===========================================================================
// Hot keys
// ===========================================================================

AVLM_EXPORT AVLMHotKeyID AVLMRegisterHotKey(char virtual_key, int32_t flags,
                                            const char* description, AVLMHotKey_f callback,
                                            void* refcon)
{
  // A null description is replaced by an empty one, as std::string must not be built from null. No
  // duplicate test is made, so equal combinations can coexist, and the earlier record is tried
  // first.
  HotKey* h = new HotKey{owner_now(), (unsigned char)virtual_key, flags,
                         description ? description : "", callback, refcon};
  hotkeys.live.push_back(h);
  return h;
}

AVLM_EXPORT void AVLMUnregisterHotKey(AVLMHotKeyID hot_key)
{
  if (HotKey* h = hotkeys.find(hot_key)) hotkeys.remove(h);
}

AVLM_EXPORT int32_t AVLMCountHotKeys() { return (int32_t)hotkeys.live.size(); }

// Indexes follow the live list, so unregistering a hot key shifts the later ones down; a loop that
// removes while counting up would skip entries.
AVLM_EXPORT AVLMHotKeyID AVLMGetNthHotKey(int32_t index)
{
  if (index < 0 || index >= (int)hotkeys.live.size()) return nullptr;
  return hotkeys.live[index];
}

AVLM_EXPORT void AVLMGetHotKeyInfo(AVLMHotKeyID hot_key, char* virtual_key, int32_t* flags,
                                   char* description, int32_t* owner)
{
  const HotKey* h = hotkeys.find(hot_key);
  if (!h) return;
  if (virtual_key) *virtual_key = (char)h->vk;
  if (flags) *flags = h->flags;
  avlm_copy(description, h->description.c_str(), AVLM_NAME_CHARS);
  if (owner) *owner = h->owner;
}

AVLM_EXPORT void AVLMSetHotKeyCombination(AVLMHotKeyID hot_key, char virtual_key, int32_t flags)
{
  if (HotKey* h = hotkeys.find(hot_key)) h->vk = (unsigned char)virtual_key, h->flags = flags;
}

AVLM_EXPORT void AVLMGetScreenSize(int32_t* width, int32_t* height)
{
  int32_t w = 0, h = 0;
  if (auto get = AVLM_HOOK(AVLMGetScreenSize_f)) get(&w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

AVLM_EXPORT void AVLMGetMouseLocation(int32_t* x, int32_t* y)
{
  int32_t mx = 0, my = 0;
  if (auto get = AVLM_HOOK(AVLMGetMouseLocation_f)) get(&mx, &my, 1);
  if (x) *x = mx;
  if (y) *y = my;
}

// ===========================================================================
// Entry points of the simulator
// ===========================================================================

AVLM_EXPORT int32_t AVLMDoDrawingHook(int32_t code)
{
  switch (code) {
  case 2:
    run_pass(0, 1);
    run_pass(0, 0);
    return run_pass(5, 1);
  case 3: return run_pass(5, 0);
  case 4: return run_pass(10, 1);
  case 5: return run_pass(10, 0);
  case 6: return run_pass(15, 1);
  case 7: return run_pass(15, 0);
  case 8: return run_pass(20, 1);
  case 9: return run_pass(20, 0);
  case 10: return run_pass(25, 1);
  case 11:
    run_pass(25, 0);
    run_pass(30, 1);
    return run_pass(30, 0);
  case 12:
    run_pass(35, 1);
    run_pass(35, 0);
    return run_pass(40, 1);
  case 13: return run_pass(40, 0);
  case 14: return run_pass(45, 1);
  case 15: return run_pass(45, 0);
  case 16: return run_pass(50, 1);
  case 17:
    // The drag comes before the drawing, so a window its callback moves is drawn at the new place
    // in this same step. Plugin windows are drawn between the end of phase 50 and the start of
    // phase 55.
    drag_update();
    run_pass(50, 0);
    draw_windows();
    run_pass(55, 1);
    run_pass(55, 0);
    return 1;
  default: return 1;
  }
}

// Returns 0 when a plugin used the event and 1 when it did not. A down value of 1 is a press, 2 a
// drag, and others count as a release.
AVLM_EXPORT int32_t AVLMMouseClickHook(int32_t x, int32_t y, int32_t down)
{
  const int status = down == 1 ? AVLM_MOUSE_DOWN : down == 2 ? AVLM_MOUSE_DRAG : AVLM_MOUSE_UP;
  if (status != AVLM_MOUSE_DOWN) {
    Window* w = mouse_holder;
    if (!w) return 1;
    // Cleared before delivery, so the hold ends even if the owner cannot be called. Drags and
    // releases go to the holder wherever the pointer is.
    if (status == AVLM_MOUSE_UP) mouse_holder = nullptr;
    return deliver_mouse(w, x, y, status) ? 0 : 1;
  }
  // The front-most visible window hit takes the press and holds the mouse;
  // one whose plugin is disabled holds it only until a window behind takes
  // the press.
  int answer = 1;
  windows.walk([&](Window* w) {
    // Left and bottom edges are inside, right and top edges outside, with y growing upwards. A
    // window with left 10, right 20, bottom 5, top 15 is hit for x 10 to 19 and y 5 to 14.
    if (!w->visible || !(w->left <= x && x < w->right && w->bottom <= y && y < w->top))
      return false;
    // Set before the callback runs, so that a window destroying itself on the press has this
    // cleared by AVLMDestroyWindow; setting it afterwards would leave a dangling pointer.
    mouse_holder = w;
    int took = 0;
    if (!deliver_mouse(w, x, y, AVLM_MOUSE_DOWN, &took)) return false;
    // A window answering 0 still ends the search and keeps the mouse, but the press is then
    // reported as unused.
    answer = !took;
    return true;
  });
  return answer;
}

AVLM_EXPORT int32_t AVLMKeyPressHook(int32_t message, intptr_t wparam, intptr_t lparam)
{
  enum { KEY_DOWN = 256, KEY_UP = 257 };
  // The key message packs the scan code into bits 16 to 23 of lparam and the extended-key flag
  // into bit 24.
  const int scan = (int)((lparam >> 16) & 0xff);
  const bool extended = (lparam >> 24) & 1;
  const bool down = message == KEY_DOWN;
  if ((scan == 0x45 && extended) || scan == 0x3A || scan == 0x46) return 1; // the lock keys
  // Either test is enough: the right Shift key has another scan code but the same virtual key, 16.
  // Modifiers return 1 here and reach no sniffer, hot key or window on their own.
  if (scan == 0x2A || wparam == 16) {
    shift_down = down;
    return 1;
  }
  if (scan == 0x1D || wparam == 17) {
    control_down = down;
    return 1;
  }
  // Alt is remembered while held, so that keys typed with it carry the
  // option flag; the Alt key itself carries it too.
  const bool alt_key = scan == 0x38 || wparam == 18;
  if (alt_key) alt_down = down;
  const int vk_in = (int)wparam;
  int character = typed_character(vk_in, shift_down, control_down);
  // Keys that type nothing report their virtual key instead: F1 has no entry in typed_character,
  // so its character becomes 112.
  if (!character) character = vk_in;

  int flags = 0;
  if (shift_down) flags |= AVLM_SHIFT_FLAG;
  if (control_down) flags |= AVLM_CONTROL_FLAG;
  if (alt_key || alt_down) flags |= AVLM_OPTION_FLAG;
  if (message == KEY_DOWN) flags |= AVLM_DOWN_FLAG;
  if (message == KEY_UP) flags |= AVLM_UP_FLAG;
  // Has to precede the switch below, which sets some characters again: a letter typed with the
  // option flag carries 0, but Tab still carries 9.
  if (flags & AVLM_OPTION_FLAG) character = 0;

  const unsigned char vk = translate_vk(vk_in);
  // Overrides the typed character for editing keys, arrows and the number pad. The left arrow (37)
  // would otherwise carry 37 from the fallback above and here becomes 28.
  switch (vk) {
  case 8: case 9: case 13: case 27: character = vk; break;
  case 37: character = 28; break;
  case 38: character = 30; break;
  case 39: character = 29; break;
  case 40: character = 31; break;
  case 110: character = '.'; break;
  default:
    if (vk >= 96 && vk <= 105) character = '0' + vk - 96;
  }
  if (!flags && !character && !vk) return 1;
  const char ch = (char)character, key = (char)vk;

  bool consumed = false;
  // Runs the sniffers of one stage. An answer of 0 consumes the key and stops the walk; if the
  // guard refuses an owner, consumed stays false and the next sniffer is tried.
  auto sniff = [&](int before) {
    sniffers.walk([&](Sniffer* s) {
      if (s->before != before || !s->callback) return false;
      AVLMKeySniffer_f cb = s->callback;
      void* refcon = s->refcon;
      avlm_guarded(s->owner, [&] { consumed = cb(ch, flags, key, refcon) == 0; });
      return consumed;
    });
  };
  sniff(1);
  if (consumed) return 0;

  hotkeys.walk([&](HotKey* h) {
    // Flags must be equal as a whole, including the down or up flag, so a combination registered
    // for the press does not fire on the release, nor with an extra modifier held. A disabled
    // owner is passed over, leaving the key to a later match.
    if (h->vk != vk || h->flags != flags || !avlm_may_call(h->owner)) return false;
    AVLMHotKey_f cb = h->callback;
    void* refcon = h->refcon;
    if (cb) avlm_guarded(h->owner, [&] { cb(refcon); });
    consumed = true;
    return true;
  });
  if (consumed) return 0;

  // The focused window takes the key whether or not it has a key callback, and its answer is not
  // asked for. If its owner may not run, the key goes on to the late sniffers.
  if (Window* w = focus; w && avlm_may_call(w->owner)) {
    AvlmRegistry<Window>::Hold hold(windows);
    if (AVLMHandleKey_f cb = w->key) avlm_guarded(w->owner, [&] { cb(w, ch, flags, key, w->refcon, 0); });
    return 0;
  }

  sniff(0);
  return consumed ? 0 : 1;
}
