// AVWidgets_utils.cpp -- the widget utilities: a dialog from a table of
// rows, moving a widget, children kept fixed in a moving window, bringing a
// clicked window forward, giving the keyboard back, dragging by an area.
#include <algorithm>

#include "AVWidgets_internal.h"

namespace {
bool eating;     // the rest of a click is being swallowed
bool defocusing; // AVUDefocusKeyboard is offering the focus
} // namespace

// Creates the rows in order, so a container must stand in an earlier row: row 3 may name row 1,
// but naming itself or row 5 gives a null container. widgets_out needs room for count handles.
AVW_EXPORT void AVUCreateWidgets(const AVUCreateParams_t* rows, int32_t count, AVWidgetID parent,
                                 AVWidgetID* widgets_out)
{
  if (!rows || !widgets_out) return;
  for (int32_t i = 0; i < count; i++) {
    const AVUCreateParams_t& r = rows[i];
    AVWidgetID container = nullptr;
    if (r.container_index == AVU_CONTAINER_PARENT) container = parent;
    else if (r.container_index >= 0 && r.container_index < i)
      container = widgets_out[r.container_index];
    widgets_out[i] = AVCreateWidget(r.left, r.top, r.right, r.bottom, r.visible, r.descriptor,
                                    r.is_root, container, r.class_id);
  }
}

AVW_EXPORT void AVUMoveWidgetBy(AVWidgetID widget, int32_t dx, int32_t dy)
{
  int32_t l = 0, t = 0, r = 0, b = 0; // unknown handles are ignored by both calls
  AVGetWidgetGeometry(widget, &l, &t, &r, &b);
  AVSetWidgetGeometry(widget, l + dx, t + dy, r + dx, b + dy);
}

// Acts only on the widget's own reshape, since one that names another widget must not shift the
// children again.
AVW_EXPORT int32_t AVUFixedLayout(int32_t message, AVWidgetID widget, intptr_t param1,
                                  intptr_t param2)
{
  if (message != AVMSG_RESHAPE || (AVWidgetID)param1 != widget) return 0;
  const auto* d = (const AVWidgetGeometryChange_t*)param2;
  // A change of size alone leaves the children where they are.
  if (!d || (d->dx == 0 && d->dy == 0)) return 1;
  const int32_t n = AVCountChildWidgets(widget);
  for (int32_t i = 0; i < n; i++) AVUMoveWidgetBy(AVGetNthChildWidget(widget, i), d->dx, d->dy);
  return 1;
}

// Raises the window on a press. With eat_click set, the press and the drags and release after it
// are reported as handled, so the caller must return at once on 1.
AVW_EXPORT int32_t AVUSelectIfNeeded(int32_t message, AVWidgetID widget, intptr_t param1,
                                     intptr_t param2, int32_t eat_click)
{
  (void)param1, (void)param2;
  if (message == AVMSG_MOUSE_DOWN && AVFindRootWidget(widget) && !AVIsWidgetInFront(widget)) {
    AVBringRootWidgetToFront(widget);
    if (eat_click) {
      // Shared by the whole library and cleared only when a caller with eat_click set sees the
      // release.
      eating = true;
      return 1;
    }
    return 0;
  }
  if (eating && eat_click) {
    if (message == AVMSG_MOUSE_DRAG) return 1;
    if (message == AVMSG_MOUSE_UP) {
      eating = false;
      return 1;
    }
  }
  return 0;
}

// Takes the focus for this widget and drops it at once, so that no other widget keeps it. The
// widget must pass AVMSG_KEY_TAKE_FOCUS here too, since the offer is accepted only while the flag
// is up.
AVW_EXPORT int32_t AVUDefocusKeyboard(int32_t message, AVWidgetID widget, intptr_t param1,
                                      intptr_t param2, int32_t eat_click)
{
  (void)param1, (void)param2;
  if (message == AVMSG_MOUSE_DOWN) {
    // Restoring the former value, not false, keeps a nested call from ending the outer one's
    // offer.
    const bool saved = defocusing;
    defocusing = true;
    AVSetKeyboardFocus(widget);
    AVLoseKeyboardFocus(widget);
    defocusing = saved;
    return eat_click;
  }
  if (message == AVMSG_KEY_TAKE_FOCUS) return defocusing ? 1 : 0;
  return 0;
}

AVW_EXPORT int32_t AVUDragWidget(int32_t message, AVWidgetID widget, intptr_t param1,
                                 intptr_t param2, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom)
{
  (void)param2;
  if (message != AVMSG_MOUSE_DOWN && message != AVMSG_MOUSE_DRAG && message != AVMSG_MOUSE_UP)
    return 0;
  const auto* m = (const AVMouseState_t*)param1;
  if (!m) return 0;
  int32_t sw = 0, sh = 0;
  AVLMGetScreenSize(&sw, &sh);
  // Limiting the pointer to the screen keeps the grabbed point reachable. The inner max keeps the
  // upper limit from falling below 0, which std::clamp requires.
  const int32_t x = std::clamp(m->x, 0, std::max(0, sw));
  const int32_t y = std::clamp(m->y, 0, std::max(0, sh - 20));
  int32_t l = 0, t = 0, r = 0, b = 0;
  AVGetWidgetGeometry(widget, &l, &t, &r, &b);
  if (message == AVMSG_MOUSE_DOWN) {
    if (!(left <= x && x <= right && bottom <= y && y <= top)) return 0;
    AVSetWidgetProperty(widget, AVPROP_DRAGGING, 1);
    // Remembers where the window was grabbed, from its left and bottom edges. Grabbed at 130, 240
    // with left 100 and bottom 50, it stores 30 and 190; the pointer at 150, 230 then puts left at
    // 120 and bottom at 40.
    AVSetWidgetProperty(widget, AVPROP_DRAG_X, x - l);
    AVSetWidgetProperty(widget, AVPROP_DRAG_Y, y - b);
    return 1;
  }
  if (!AVGetWidgetProperty(widget, AVPROP_DRAGGING, nullptr)) return 0;
  const int32_t nl = x - (int32_t)AVGetWidgetProperty(widget, AVPROP_DRAG_X, nullptr);
  const int32_t nb = y - (int32_t)AVGetWidgetProperty(widget, AVPROP_DRAG_Y, nullptr);
  // Width and height are carried over, so a drag never resizes. The release also moves the window
  // once more before the flag is cleared.
  AVSetWidgetGeometry(widget, nl, nb + (t - b), nl + (r - l), nb);
  if (message == AVMSG_MOUSE_UP) AVSetWidgetProperty(widget, AVPROP_DRAGGING, 0);
  return 1;
}
