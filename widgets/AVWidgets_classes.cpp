// AVWidgets_classes.cpp -- the standard classes' widget functions: main
// window, sub window, button, text field, scroll bar, caption, general
// graphics and progress indicator.  Each keeps its state in the widget's
// properties, draws with the widget art and reports to its parent chain
// with class messages.
#include <algorithm>
#include <cmath>
#include <string>

#include <GL/gl.h>

#include "AVWidgets_internal.h"

namespace {

// ===========================================================================
// Shared helpers
// ===========================================================================

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  // All four edges count as inside, and y grows upward, so bottom is the smaller number. A box
  // with left 0 and right 10 holds both x 0 and x 10.
  bool holds(int x, int y) const { return left <= x && x <= right && bottom <= y && y <= top; }
};

Box box_of(AVWidgetID w)
{
  Box b;
  AVGetWidgetGeometry(w, &b.left, &b.top, &b.right, &b.bottom);
  return b;
}

int prop(AVWidgetID w, int32_t property) { return (int)AVGetWidgetProperty(w, property, nullptr); }
void set_prop(AVWidgetID w, int32_t property, intptr_t value) { AVSetWidgetProperty(w, property, value); }

// Asks for the length with a null buffer first, then fetches into a string one byte longer to
// leave room for the terminator, which the last resize drops. A negative length is treated as 0
// and gives an empty string.
std::string descriptor(AVWidgetID w)
{
  const int32_t n = AVGetWidgetDescriptor(w, nullptr, 0);
  std::string s((size_t)std::max(0, n) + 1, '\0');
  AVGetWidgetDescriptor(w, s.data(), (int32_t)s.size());
  s.resize((size_t)std::max(0, n));
  return s;
}

const AVMouseState_t* mouse(intptr_t p1) { return (const AVMouseState_t*)p1; }

// Tells the parent chain, the sender first.
void report(AVWidgetID w, int32_t message, intptr_t p2)
{
  // The sender's handle travels as the first parameter, so a parent further up can tell which of
  // its children is speaking.
  AVSendMessageToWidget(w, message, AVMODE_UP_CHAIN, (intptr_t)w, p2);
}

constexpr int FONT0_WIDTH = 6, FONT0_HEIGHT = 10;

// Both results are always positive, which Field relies on when it divides by the character width.
void font_size(int font, int* width, int* height)
{
  int32_t w = 0, h = 0;
  AVLMGetFontDimensions(font, &w, &h, nullptr);
  *width = w > 0 ? w : FONT0_WIDTH; // a simulator without fonts: the small font's cell
  *height = h > 0 ? h : FONT0_HEIGHT;
}

// Hands the draw call writable copies, so a shared constant such as GREEN and the caller's string
// cannot be changed by it.
void text(const float rgb[3], int x, int y, const std::string& s, int font = 0)
{
  float c[3] = {rgb[0], rgb[1], rgb[2]};
  std::string copy = s;
  AVLMDrawString(c, x, y, copy.data(), nullptr, font);
}

// Fills all of rgb itself, so callers may pass an uninitialised array. A level below 1 dims the
// result further.
void tinted(float rgb[3], float level = 1.0f)
{
  avw_tint(rgb);
  for (int k = 0; k < 3; k++) rgb[k] *= level;
}

const float GREEN[3] = {0.1f, 1.0f, 0.1f};

// ===========================================================================
// Main window (1)
// ===========================================================================

constexpr int TITLE_BAR = 18;   // element 61's height
constexpr int CLOSE_BOX = 16;   // element 14's size
constexpr int CLOSE_INSET = 7;  // from the window's side
enum { EL_CLOSE = 14, EL_CLOSE_DOWN = 15, EL_TITLE_BAR = 61, EL_TITLE_BACK = 62 };
constexpr int MAIN_BODY_STYLE = 1;
constexpr size_t TITLE_CHARS = 100;

// Centres the box vertically in the title bar. For a window with left 100, right 400 and top 200,
// bottom is 200 - 9 - 8 = 183 and top 199; the left box spans x 107 to 123 and the right one 377
// to 393.
Box close_box(const Box& b, bool right_side)
{
  const int bottom = b.top - TITLE_BAR / 2 - CLOSE_BOX / 2;
  const int left = right_side ? b.right - CLOSE_INSET - CLOSE_BOX : b.left + CLOSE_INSET;
  return {left, bottom + CLOSE_BOX, left + CLOSE_BOX, bottom};
}

int32_t main_window(int32_t message, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  // With eat_click 0 the click that brings the window forward is still handled below, so one press
  // can both raise the window and start a drag.
  if (AVUSelectIfNeeded(message, w, p1, p2, 0)) return 1;
  const Box b = box_of(w);
  const bool closes = prop(w, AVPROP_MAIN_WINDOW_HAS_CLOSE) != 0;
  auto in_close = [&](int x, int y) {
    return closes && (close_box(b, false).holds(x, y) || close_box(b, true).holds(x, y));
  };
  // Read before the drag helper runs, so on the mouse-up that ends a drag it is still set. That
  // message then skips the close box code and reaches AVUDragWidget, which clears the property.
  const bool dragged = prop(w, AVPROP_DRAGGING) != 0;
  switch (message) {
  case AVMSG_DRAW: {
    const std::string title = descriptor(w).substr(0, TITLE_CHARS);
    const int width = (int)title.size() * FONT0_WIDTH;
    if (prop(w, AVPROP_MAIN_WINDOW_TYPE) == 1) {
      AVLMDrawTranslucentDarkBox(b.left, b.top, b.right, b.bottom);
    } else {
      AVDrawWindow(b.left, b.bottom, b.right, b.top - TITLE_BAR, MAIN_BODY_STYLE);
      AVDrawElement(b.left, b.top - TITLE_BAR, b.right, b.top, EL_TITLE_BAR, 0);
      if (width > 0) {
        // The backing is 8 wider than the title on either side. A ten-character title is 60 wide,
        // so in a window from 100 to 400 it starts at 250 - 38 = 212 and ends at 288.
        const int l = (b.left + b.right) / 2 - (width + 16) / 2;
        AVDrawElement(l, b.top - TITLE_BAR, l + width + 16, b.top, EL_TITLE_BACK, 0);
      }
      if (closes) {
        const int el = prop(w, AVPROP_HILITE) ? EL_CLOSE_DOWN : EL_CLOSE;
        for (bool right : {false, true}) {
          const Box c = close_box(b, right);
          AVDrawElement(c.left, c.bottom, c.right, c.top, el, 0);
        }
      }
    }
    float rgb[3];
    tinted(rgb);
    text(rgb, (b.left + b.right) / 2 - width / 2, b.top - TITLE_BAR / 2 - 5 + 2, title);
    return 1;
  }
  case AVMSG_MOUSE_DOWN:
    // Returning here keeps a press on a close box from reaching AVUDragWidget, so it does not also
    // start moving the window.
    if (mouse(p1) && in_close(mouse(p1)->x, mouse(p1)->y)) {
      set_prop(w, AVPROP_HILITE, 1);
      return 1;
    }
    break;
  case AVMSG_MOUSE_DRAG:
    // The highlight follows the pointer: it goes out when the pointer leaves the close boxes and
    // comes back on return.
    if (!dragged && mouse(p1)) set_prop(w, AVPROP_HILITE, in_close(mouse(p1)->x, mouse(p1)->y));
    break;
  case AVMSG_MOUSE_UP:
    if (!dragged && mouse(p1)) {
      set_prop(w, AVPROP_HILITE, 0);
      // The window only reports the push up its parent chain; it neither hides nor destroys
      // itself.
      if (in_close(mouse(p1)->x, mouse(p1)->y)) report(w, AVMSG_CLOSE_PUSHED, 0);
      return 1;
    }
    break;
  default: break;
  }
  // Only the title bar strip is the drag area. The order matters: a press there is consumed, while
  // a press lower in the window falls through and takes the keyboard focus away from whichever
  // widget had it.
  if (AVUDragWidget(message, w, p1, p2, b.left, b.top, b.right, b.top - TITLE_BAR)) return 1;
  if (AVUDefocusKeyboard(message, w, p1, p2, 0)) return 1;
  // Reached by reshape messages, so that the children travel with the window when it moves.
  return AVUFixedLayout(message, w, p1, p2);
}

// ===========================================================================
// Sub window (2)
// ===========================================================================

int32_t sub_window(int32_t message, AVWidgetID w, intptr_t, intptr_t)
{
  if (message != AVMSG_DRAW) return 0;
  const int type = prop(w, AVPROP_SUB_WINDOW_TYPE);
  // Types 0 to 3 become window styles 2 to 5, following the main window's style 1. Another type
  // draws nothing, yet the message still counts as handled.
  if (type < 0 || type > 3) return 1;
  const Box b = box_of(w);
  AVDrawWindow(b.left, b.bottom, b.right, b.top, type + 2);
  return 1;
}

// ===========================================================================
// Button (3)
// ===========================================================================

const int button_elements[7] = {16, 9, 3, 14, 59, 53, 54}; // by look

// Push buttons act on release and use AVPROP_HILITE as their pressed look. Check boxes and radio
// buttons act at once on the press and keep their value in AVPROP_BUTTON_STATE.
int32_t button(int32_t message, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  // With eat_click 1 a click on a button in a window behind others only raises that window; the
  // button does not act until the next click.
  if (AVUSelectIfNeeded(message, w, p1, p2, 1)) return 1;
  const int behaviour = prop(w, AVPROP_BUTTON_BEHAVIOUR);
  const bool enabled = prop(w, AVPROP_ENABLED) != 0;
  const Box b = box_of(w);
  switch (message) {
  case AVMSG_CREATE:
    set_prop(w, AVPROP_HILITE, 0);
    set_prop(w, AVPROP_BUTTON_STATE, 0);
    set_prop(w, AVPROP_ENABLED, 1);
    return 1;
  case AVMSG_DRAW: {
    const int look = prop(w, AVPROP_BUTTON_LOOK);
    if (look < 0 || look > 6) return 1;
    const int el = button_elements[look];
    // A check box or radio button shows its lasting state, any other behaviour only the momentary
    // highlight.
    const bool lit = behaviour == AVBUTTON_CHECK_BOX || behaviour == AVBUTTON_RADIO
                         ? prop(w, AVPROP_BUTTON_STATE) != 0
                         : prop(w, AVPROP_HILITE) != 0;
    AVDrawElement(b.left, b.bottom, b.right, b.top, el, lit);
    const std::string label = descriptor(w);
    float rgb[3];
    tinted(rgb, enabled ? 1.0f : 0.65f);
    int x = (b.left + b.right) / 2 - (int)label.size() * FONT0_WIDTH / 2;
    // These two looks put the label to the right of the element's own art, 2 beyond its default
    // width, instead of centring it on the button.
    if (look == 1 || look == 2) {
      int32_t ew = 0;
      AVGetElementDefaultDimensions(el, &ew, nullptr, nullptr);
      x = b.left + ew + 2;
    }
    text(rgb, x, (b.top + b.bottom) / 2 - 5 + 2, label);
    return 1;
  }
  case AVMSG_MOUSE_DOWN:
    // A disabled button still consumes the click, so it does not fall through to the window
    // underneath.
    if (!enabled) return 1;
    if (behaviour == AVBUTTON_CHECK_BOX || behaviour == AVBUTTON_RADIO) {
      const int was = prop(w, AVPROP_BUTTON_STATE);
      // A check box flips, but a radio button can only be switched on by a click. Switching off
      // the others of its group is left to whoever receives the report.
      const int now = behaviour == AVBUTTON_CHECK_BOX ? !was : 1;
      set_prop(w, AVPROP_BUTTON_STATE, now);
      set_prop(w, AVPROP_HILITE, now);
      // Clicking a radio button that is already on changes nothing, so no message is sent.
      if (now != was) report(w, AVMSG_BUTTON_STATE_CHANGED, now);
    } else {
      set_prop(w, AVPROP_HILITE, 1);
    }
    return 1;
  case AVMSG_MOUSE_DRAG:
    if (enabled && behaviour == AVBUTTON_PUSH && mouse(p1))
      set_prop(w, AVPROP_HILITE, b.holds(mouse(p1)->x, mouse(p1)->y));
    return 1;
  case AVMSG_MOUSE_UP:
    if (enabled && behaviour == AVBUTTON_PUSH && mouse(p1)) {
      // Releasing outside the button cancels the press: the highlight is cleared without a report.
      if (b.holds(mouse(p1)->x, mouse(p1)->y)) report(w, AVMSG_PUSH_BUTTON_PRESSED, 0);
      set_prop(w, AVPROP_HILITE, 0);
    }
    return 1;
  default: return 0;
  }
}

// ===========================================================================
// Text field (4)
// ===========================================================================

constexpr int FIELD_INSET = 5; // text starts this far right of the field's left
const int field_elements[3] = {2, 6, 43}; // looks 0..2; 3 nothing; 4 a dark box
constexpr int DEFAULT_MAX_CHARS = 512;
enum { KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_RETURN = 13, KEY_ESCAPE = 27, KEY_LEFT = 28,
       KEY_RIGHT = 29, KEY_UP = 30, KEY_DOWN = 31 };

// A working copy of a text field, loaded from the widget's descriptor and properties. Changes stay
// in the copy until store_text or store_selection writes them back. The selection runs from start
// up to but not including end, and start == end is a plain caret.
struct Field {
  AVWidgetID w;
  Box b;
  std::string text;
  int start, end, scroll, font, font_w, font_h, visible;
  bool active_end; // the selection moves at its end
  explicit Field(AVWidgetID id) : w(id), b(box_of(id)), text(descriptor(id))
  {
    start = prop(w, AVPROP_EDIT_SELECTION_START);
    end = prop(w, AVPROP_EDIT_SELECTION_END);
    scroll = prop(w, AVPROP_EDIT_SCROLL);
    active_end = prop(w, AVPROP_EDIT_ACTIVE_IS_END) != 0;
    font = prop(w, AVPROP_EDIT_FONT);
    font_size(font, &font_w, &font_h);
    // Whole characters that fit between the two insets: a field 100 wide with 6-wide characters
    // shows (100 - 10) / 6 = 15. A field narrower than its insets shows none rather than a
    // negative count.
    visible = std::max(0, (b.right - b.left - 2 * FIELD_INSET) / font_w);
  }
  int length() const { return (int)text.size(); }
  // Turns a screen x into a character index. With left 100, scroll 3 and 6-wide characters, x 118
  // gives 3 + 13 / 6 = 5. Points beyond the text land on its nearest end.
  int position_at(int x) const
  {
    return std::clamp(scroll + (x - b.left - FIELD_INSET) / font_w, 0, length());
  }
  // The largest scroll that still fills the field: 20 characters with 15 visible give 5, and text
  // that fits gives 0.
  int most_scroll() const { return std::max(0, length() - visible); }
  // After a key: the selection inside the text, the moving end in view.
  void settle()
  {
    start = std::clamp(start, 0, length());
    end = std::clamp(end, 0, length());
    if (start > end) std::swap(start, end);
    // When the selection is wider than the field both ends cannot be in view, and the later of the
    // two steps wins. For 0 to 20 with 15 visible, a moving end leaves scroll at 5 and a moving
    // start leaves it at 0.
    if (active_end) {
      scroll = std::min(scroll, start);
      scroll = std::max(scroll, end - visible);
    } else {
      scroll = std::max(scroll, end - visible);
      scroll = std::min(scroll, start);
    }
    // After a deletion the old scroll may lie beyond the shortened text; this pulls it back so the
    // field stays as full as possible.
    scroll = std::clamp(scroll, 0, most_scroll());
  }
  void store_text() { AVSetWidgetDescriptor(w, text.c_str()); }
  void store_selection()
  {
    set_prop(w, AVPROP_EDIT_SELECTION_START, start);
    set_prop(w, AVPROP_EDIT_SELECTION_END, end);
    set_prop(w, AVPROP_EDIT_ACTIVE_IS_END, active_end);
    set_prop(w, AVPROP_EDIT_SCROLL, scroll);
  }
};

void draw_field(AVWidgetID w)
{
  Field f(w);
  const Box& b = f.b;
  const int look = prop(w, AVPROP_EDIT_LOOK);
  if (look >= 0 && look < 3) AVDrawElement(b.left, b.bottom, b.right, b.top, field_elements[look], 0);
  else if (look == 4) AVLMDrawTranslucentDarkBox(b.left, b.top, b.right, b.bottom);
  AVLMSetGraphicsState(0, 0, 0, 0, 0, 0, 0);
  if (AVGetWidgetWithFocus() == w) {
    // The selection may reach outside the scrolled view, so its edges are cut at the field's
    // sides.
    const int x0 = std::max(b.left, b.left + FIELD_INSET + (f.start - f.scroll) * f.font_w);
    const int x1 = std::min(b.right, b.left + FIELD_INSET + (f.end - f.scroll) * f.font_w);
    if (f.start != f.end) {
      glColor3f(0.4f, 0.4f, 0.4f);
      glPushAttrib(GL_ENABLE_BIT); // culling stays as the simulator left it
      glDisable(GL_CULL_FACE);
      glBegin(GL_QUADS);
      glVertex2i(x0, b.bottom + 3), glVertex2i(x1, b.bottom + 3);
      glVertex2i(x1, b.top - 1), glVertex2i(x0, b.top - 1);
      glEnd();
      glPopAttrib();
    } else {
      const int hundredths = (int)(AVLMGetElapsedTime() * 100.0f);
      // The caret blinks, showing in the later half of each second. While a mouse drag is under
      // way, with the anchor not -1, it stays on.
      if (hundredths % 100 > 50 || prop(w, AVPROP_EDIT_DRAG_ANCHOR) != -1) {
        glColor3f(GREEN[0], GREEN[1], GREEN[2]);
        glBegin(GL_LINES);
        glVertex2f((float)x0 + 0.5f, (float)(b.bottom + 3));
        glVertex2f((float)x0 + 0.5f, (float)(b.top - 1));
        glEnd();
      }
    }
  }
  // The limit on the start matters because substr throws when it lies beyond the end of the
  // string, which a stored scroll could do after the text was shortened.
  std::string shown = f.text.substr((size_t)std::min(f.scroll, f.length()), (size_t)f.visible);
  // Masked after the cut, so only the drawn copy changes and the stars match the visible
  // characters one for one.
  if (prop(w, AVPROP_EDIT_PASSWORD)) shown.assign(shown.size(), '*');
  text(GREEN, b.left + FIELD_INSET, (b.top + b.bottom) / 2 - f.font_h / 2 + 2, shown, f.font);
}

// A key for a focused field; 0 for the keys it leaves to its parent.
int32_t field_key(AVWidgetID w, const AVKeyState_t* k)
{
  if (!k) return 0;
  // Releases are taken without effect, so that one stroke edits only once.
  if (k->flags & AVLM_UP_FLAG) return 1;
  // Read as unsigned, so characters above 127 do not turn negative and fail the control character
  // test below.
  const int key = (unsigned char)k->key;
  const bool shift = (k->flags & AVLM_SHIFT_FLAG) != 0;
  Field f(w);
  // References into f: the cases below change the selection directly, and settle and
  // store_selection see the result.
  int& S = f.start;
  int& E = f.end;
  bool edited = false;
  switch (key) {
  case KEY_TAB:
  case KEY_RETURN:
  case KEY_ESCAPE: return 0;
  case KEY_BACKSPACE:
    // A selection is removed whole; otherwise the character before the caret goes. At the very
    // start nothing is removed, but the key is still consumed.
    if (S != E) {
      f.text.erase((size_t)S, (size_t)(E - S));
      E = S;
    } else if (S > 0) {
      f.text.erase((size_t)S - 1, 1);
      E = --S;
    }
    edited = true;
    break;
  case KEY_LEFT:
    if (shift) {
      // Shift+Left takes back the moving end first. From 2 to 4 with the end moving, two presses
      // collapse the selection to 2; active_end then turns false and a third press extends it to 1
      // to 2.
      if (f.active_end && S < E) {
        E--;
        f.active_end = S < E;
      } else {
        S = std::max(S - 1, 0);
        f.active_end = false;
      }
    } else {
      // Without Shift the selection collapses to one before its start: 3 to 6 becomes a caret at
      // 2.
      S = E = std::max(S - 1, 0);
    }
    break;
  case KEY_RIGHT:
    if (shift) {
      // Mirrors Shift+Left. Neither step checks the text's length, because settle brings an index
      // past the end back to it.
      if (f.active_end || S == E) {
        E++;
        f.active_end = true;
      } else {
        S++;
        f.active_end = S == E;
      }
    } else {
      S = E = E + 1;
    }
    break;
  case KEY_UP:
    if (shift) {
      // The end that was not moving becomes the new E. A selection 4 to 7 turns into 0 to 4 when
      // its end was moving, and into 0 to 7 when its start was.
      E = f.active_end ? S : E;
      S = 0;
      f.active_end = false;
    } else {
      S = E = 0;
    }
    break;
  case KEY_DOWN:
    if (shift) {
      // The fixed end is kept here too: 4 to 7 with the start moving becomes 7 to the end of the
      // text.
      S = f.active_end ? S : E;
      E = f.length();
      f.active_end = true;
    } else {
      S = E = f.length();
    }
    break;
  default: {
    // No character (a function key, an Alt combination) or a control
    // character: nothing to type, so the key goes on to the parent.
    if (key < 32 || key == 127) return 0;
    const int most = prop(w, AVPROP_EDIT_MAX_CHARS);
    // Counts the length after the typed character has replaced the selection. At a limit of 512 a
    // full field accepts a key if one character is selected (512 - 1 + 1) but not with a bare
    // caret (513), and the refused key goes to the parent.
    if (most > 0 && f.length() - (E - S) + 1 > most) return 0;
    f.text.replace((size_t)S, (size_t)(E - S), 1, (char)key);
    S = E = S + 1;
    edited = true;
  }
  }
  f.settle();
  // The text goes before the selection. The AVMSG_DESCRIPTOR_CHANGED case cuts the stored
  // selection to the text's length, and the settled values are measured against the new text.
  if (edited) f.store_text();
  f.store_selection();
  return 1;
}

int32_t text_field(int32_t message, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  // With eat_click 0 the click that raises the window also places the caret.
  if (AVUSelectIfNeeded(message, w, p1, p2, 0)) return 1;
  switch (message) {
  case AVMSG_CREATE:
    set_prop(w, AVPROP_EDIT_LOOK, 0);
    set_prop(w, AVPROP_EDIT_SELECTION_START, 0);
    set_prop(w, AVPROP_EDIT_SELECTION_END, 0);
    set_prop(w, AVPROP_EDIT_DRAG_ANCHOR, -1);
    set_prop(w, AVPROP_EDIT_SCROLL, 0);
    set_prop(w, AVPROP_EDIT_PASSWORD, 0);
    set_prop(w, AVPROP_EDIT_MAX_CHARS, DEFAULT_MAX_CHARS);
    set_prop(w, AVPROP_EDIT_FONT, 0);
    set_prop(w, AVPROP_ENABLED, 1);
    return 1;
  case AVMSG_DRAW: draw_field(w); return 1;
  case AVMSG_KEY_PRESS: return field_key(w, (const AVKeyState_t*)p1);
  case AVMSG_KEY_TAKE_FOCUS: return 1;
  case AVMSG_MOUSE_DOWN: {
    if (!prop(w, AVPROP_ENABLED) || !mouse(p1)) return 0;
    // If the field does not get the focus, the click is left unhandled and neither caret nor
    // anchor changes.
    if (AVGetWidgetWithFocus() != w && AVSetKeyboardFocus(w) != w) return 0;
    Field f(w);
    const int at = f.position_at(mouse(p1)->x);
    f.start = f.end = at;
    f.active_end = true;
    // Marks a selection drag as under way; drag and release messages are ignored while the anchor
    // is -1.
    set_prop(w, AVPROP_EDIT_DRAG_ANCHOR, at);
    f.store_selection();
    return 1;
  }
  case AVMSG_MOUSE_DRAG:
  case AVMSG_MOUSE_UP: {
    const int anchor = prop(w, AVPROP_EDIT_DRAG_ANCHOR);
    if (anchor < 0 || !mouse(p1)) return 0;
    Field f(w);
    const int at = f.position_at(mouse(p1)->x);
    if (message == AVMSG_MOUSE_DRAG) {
      // Dragging past either side scrolls one character per drag message, not in one jump.
      if (at < f.scroll) f.scroll = std::max(0, f.scroll - 1);
      else if (at > f.scroll + f.visible && f.length() > f.visible)
        f.scroll = std::min(f.most_scroll(), f.scroll + 1);
    }
    // The anchor stays put while the pointer's end moves to either side of it. Both are held to
    // the current length, since the text may have become shorter since the press.
    f.start = std::min(anchor, std::min(at, f.length()));
    f.end = std::min(std::max(anchor, at), f.length());
    f.active_end = at >= anchor;
    f.store_selection();
    if (message == AVMSG_MOUSE_UP) set_prop(w, AVPROP_EDIT_DRAG_ANCHOR, -1);
    return 1;
  }
  case AVMSG_RESHAPE:
    // A wider field needs less scroll, so the stored value is reduced to fit. Other widgets'
    // reshape messages are ignored.
    if ((AVWidgetID)p1 == w) {
      Field f(w);
      if (f.scroll > f.most_scroll()) set_prop(w, AVPROP_EDIT_SCROLL, f.most_scroll());
    }
    return 0;
  case AVMSG_DESCRIPTOR_CHANGED: {
    const int n = AVGetWidgetDescriptor(w, nullptr, 0);
    for (int32_t p : {AVPROP_EDIT_SELECTION_START, AVPROP_EDIT_SELECTION_END})
      if (prop(w, p) > n) set_prop(w, p, n);
    return 1;
  }
  case AVMSG_PROPERTY_CHANGED:
    // A new limit below the text's length cuts it; 0 means no limit.
    if (p1 == AVPROP_EDIT_MAX_CHARS && p2 > 0 && p2 < AVGetWidgetDescriptor(w, nullptr, 0))
      AVSetWidgetDescriptor(w, descriptor(w).substr(0, (size_t)p2).c_str());
    return 0;
  default: return 0;
  }
}

// ===========================================================================
// Scroll bar (5)
// ===========================================================================

struct Metrics {
  // Lengths along the track from its low end, in the order the zones are laid out; vertical tells
  // which axis they run on.
  int vertical = 0, low_button = 0, low_page = 0, thumb = 0, high_page = 0, high_button = 0;
};

int32_t scroll_bar(int32_t message, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  if (AVUSelectIfNeeded(message, w, p1, p2, 1)) return 1;
  const Box b = box_of(w);
  const int min = prop(w, AVPROP_SCROLL_MIN), max = prop(w, AVPROP_SCROLL_MAX);
  const int position = prop(w, AVPROP_SCROLL_POSITION);
  const int type = prop(w, AVPROP_SCROLL_TRACK);
  // Each position change made by the mouse goes through here. It accepts min above max, as
  // std::clamp needs ordered limits, and reports only real changes.
  auto move_to = [&](long to) {
    const int now = (int)std::clamp<long>(to, std::min(min, max), std::max(min, max));
    if (now == position) return;
    set_prop(w, AVPROP_SCROLL_POSITION, now);
    report(w, AVMSG_SCROLL_CHANGED, now);
  };
  Metrics m;
  AVGetTrackMetrics(b.left, b.bottom, b.right, b.top, min, max, position, type, &m.vertical,
                    &m.low_button, &m.low_page, &m.thumb, &m.high_page, &m.high_button);
  // From here on the code works on one axis only: y from the bottom for a vertical bar, x from the
  // left otherwise.
  const int start = m.vertical ? b.bottom : b.left, end = m.vertical ? b.top : b.right;
  switch (message) {
  case AVMSG_CREATE:
    set_prop(w, AVPROP_HILITE, 0);
    set_prop(w, AVPROP_SCROLL_PAGE, 10);
    set_prop(w, AVPROP_SCROLL_TRACK, AVTRACK_SCROLL_BAR);
    return 1;
  case AVMSG_DRAW:
    AVDrawTrack(b.left, b.bottom, b.right, b.top, min, max, position, type,
                prop(w, AVPROP_HILITE));
    return 1;
  case AVMSG_MOUSE_DOWN: {
    if (!mouse(p1)) return 1;
    const int at = m.vertical ? mouse(p1)->y : mouse(p1)->x;
    const int page = prop(w, AVPROP_SCROLL_PAGE);
    // Zones from the low end: button, page, thumb, page, button.
    const int low_page_from = start + m.low_button, thumb_from = low_page_from + m.low_page;
    const int thumb_to = thumb_from + m.thumb, high_page_to = thumb_to + m.high_page;
    if (at >= thumb_to && at < high_page_to) move_to((long)position + page);
    else if (at >= low_page_from && at < thumb_from) move_to((long)position - page);
    else if (m.high_button > 0 && at >= end - m.high_button) move_to((long)position + 1);
    else if (m.low_button > 0 && at < start + m.low_button) move_to((long)position - 1);
    else {
      // Keeps the distance from the pointer to the thumb's centre so that the thumb does not jump
      // when grabbed. A press at 155 on a thumb from 150 to 170 stores 5.
      set_prop(w, AVPROP_SCROLL_DRAG_OFFSET, (thumb_from + m.thumb / 2) - at);
      set_prop(w, AVPROP_HILITE, 1);
    }
    return 1;
  }
  case AVMSG_MOUSE_DRAG: {
    // The highlight doubles as the dragging flag: it is set only by a press that reached the thumb
    // branch, so holding a button or page does not drag.
    if (!prop(w, AVPROP_HILITE) || !mouse(p1)) return 1;
    const int at = m.vertical ? mouse(p1)->y : mouse(p1)->x;
    const int travel = end - start - m.thumb - m.low_button - m.high_button;
    // How far the thumb's low edge is from the low end of its travel. With start 100, a low button
    // of 10, a thumb of 20 and offset 5, the pointer at 155 gives 5 + 155 - 10 - 10 - 100 = 40.
    const int along = prop(w, AVPROP_SCROLL_DRAG_OFFSET) + at - m.thumb / 2 - m.low_button - start;
    // A thumb that fills the track has no room to move, and this also avoids dividing by zero.
    // Dragging beyond either end is handled by the clamp in move_to.
    if (travel <= 0) move_to(min);
    else move_to(min + std::lround((double)along / travel * ((double)max - min)));
    return 1;
  }
  case AVMSG_MOUSE_UP: set_prop(w, AVPROP_HILITE, 0); return 1;
  default: return 0;
  }
}

// ===========================================================================
// Caption (6), general graphics (7), progress indicator (8)
// ===========================================================================

constexpr size_t CAPTION_CHARS = 512;

int32_t caption(int32_t message, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  if (AVUSelectIfNeeded(message, w, p1, p2, 1)) return 1;
  if (message == AVMSG_CREATE) return 1;
  if (message != AVMSG_DRAW) return 0;
  const Box b = box_of(w);
  float rgb[3];
  tinted(rgb);
  // A lit caption keeps its full green, while an unlit one follows the cockpit light.
  const float* colour = prop(w, AVPROP_CAPTION_LIT) ? GREEN : rgb;
  AVLMSetGraphicsState(0, 0, 0, 0, 0, 0, 0);
  text(colour, b.left + 3, (b.top + b.bottom) / 2 - 5, descriptor(w).substr(0, CAPTION_CHARS));
  return 1;
}

const int picture_elements[24] = {0,  11, 12, 13, 26, 27, 28, 29, 31, 32, 33, 34,
                                  35, 36, 37, 38, 39, 40, 41, 49, 58, 24, 25, 30};

int32_t general_graphics(int32_t message, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  if (AVUSelectIfNeeded(message, w, p1, p2, 1)) return 1;
  if (message != AVMSG_DRAW) return 0;
  const int picture = prop(w, AVPROP_GRAPHICS_PICTURE);
  // Keeps the index within the 24 entries of picture_elements.
  if (picture < 0 || picture > 23) return 1;
  const Box b = box_of(w);
  AVDrawElement(b.left, b.bottom, b.right, b.top, picture_elements[picture], 0);
  return 1;
}

// Holds no state of its own: range and position are read from the properties at each draw, so
// changing a property is enough to move the bar.
int32_t progress(int32_t message, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  if (AVUSelectIfNeeded(message, w, p1, p2, 1)) return 1;
  if (message == AVMSG_CREATE) return 1;
  if (message != AVMSG_DRAW) return 0;
  const Box b = box_of(w);
  AVDrawTrack(b.left, b.bottom, b.right, b.top, prop(w, AVPROP_PROGRESS_MIN),
              prop(w, AVPROP_PROGRESS_MAX), prop(w, AVPROP_PROGRESS_POSITION), AVTRACK_PROGRESS, 0);
  return 1;
}

} // namespace

// The class number is the index into the table, so the entries must stay in class order. Entry 0
// is only a filler, and a new class needs the upper bound raised as well.
AVWidgetFunc_t avw_class_function(int class_id)
{
  static const AVWidgetFunc_t table[] = {nullptr,    main_window, sub_window,       button,
                                         text_field, scroll_bar,  caption,          general_graphics,
                                         progress};
  if (class_id < 1 || class_id > 8) return nullptr;
  return table[class_id];
}
