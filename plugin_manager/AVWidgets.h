/* AVWidgets.h -- the widget library's interface for plugin authors: trees
 * of controls built on the plugin manager's windows, driven by numbered
 * messages, and the utilities that save widget functions common code.
 *
 * Plain C.  The library "AVWidgets.so" lives in "Resources/plugins" beside
 * the manager and is loaded by the simulator with its exports visible, so
 * a plugin's undefined symbols find it as they find the manager.
 *
 * Screen coordinates in pixels, x to the right and y up: a rectangle is
 * given as left, top, right, bottom with top > bottom.  Every call ignores
 * an unknown widget handle (it answers 0 or null).
 *
 * When a plugin is unloaded (at reload and at shut-down), every widget
 * whose functions live in that plugin, or that the plugin created, is
 * destroyed after its stop entry and before the manager frees its windows.
 */
#ifndef AVWIDGETS_H
#define AVWIDGETS_H

#include <stdint.h>

#include "AVLM.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void* AVWidgetID;

/* A widget function: non-zero means the message was handled.  Parameters
 * that carry a record carry its address. */
typedef int32_t (*AVWidgetFunc_t)(int32_t message, AVWidgetID widget, intptr_t param1,
                                  intptr_t param2);

/* Messages. */
enum {
  AVMSG_CREATE = 1,              /* param1 1 for a function added later */
  AVMSG_DESTROY = 2,             /* param1 1 when destroyed as a child */
  AVMSG_PAINT = 3,               /* handled: nothing else of the subtree drawn */
  AVMSG_DRAW = 4,
  AVMSG_KEY_PRESS = 5,           /* param1: AVKeyState_t* */
  AVMSG_KEY_TAKE_FOCUS = 6,      /* handled: accepted; param1 1 when a child lost it */
  AVMSG_KEY_LOSE_FOCUS = 7,      /* param1 1 when taken by another */
  AVMSG_MOUSE_DOWN = 8,          /* param1: AVMouseState_t*; handled: takes the mouse */
  AVMSG_MOUSE_DRAG = 9,
  AVMSG_MOUSE_UP = 10,
  AVMSG_RESHAPE = 11,            /* param1 widget, param2 AVWidgetGeometryChange_t* */
  AVMSG_EXPOSED_CHANGED = 12,
  AVMSG_ACCEPT_CHILD = 13,       /* param1 child */
  AVMSG_LOSE_CHILD = 14,         /* param1 child */
  AVMSG_ACCEPT_PARENT = 15,      /* param1 new parent or null */
  AVMSG_SHOWN = 16,              /* param1 the widget */
  AVMSG_HIDDEN = 17,             /* param1 the widget */
  AVMSG_DESCRIPTOR_CHANGED = 18,
  AVMSG_PROPERTY_CHANGED = 19,   /* param1 property, param2 value */
  /* Sent by the standard classes up the parent chain. */
  AVMSG_CLOSE_PUSHED = 1200,
  AVMSG_PUSH_BUTTON_PRESSED = 1300,
  AVMSG_BUTTON_STATE_CHANGED = 1301, /* param2 the new state */
  AVMSG_SCROLL_CHANGED = 1500
};

/* Dispatch modes of AVSendMessageToWidget. */
enum {
  AVMODE_DIRECT = 0,            /* the functions in order until one handles it */
  AVMODE_UP_CHAIN = 1,          /* then the parent, and so on up */
  AVMODE_RECURSIVE = 2,         /* the widget, then every child likewise */
  AVMODE_DIRECT_ALL = 3,        /* every function, handled or not */
  AVMODE_ONCE = 4               /* only the first function */
};

/* Properties shared by several classes. */
enum {
  AVPROP_DRAGGING = 1,
  AVPROP_DRAG_X = 2,
  AVPROP_DRAG_Y = 3,
  AVPROP_HILITE = 4,
  AVPROP_CLIP = 6,              /* set: drawing is limited to the exposed rectangle */
  AVPROP_ENABLED = 7
};

/* The standard classes. */
enum {
  AVCLASS_NONE = 0,
  AVCLASS_MAIN_WINDOW = 1,
  AVCLASS_SUB_WINDOW = 2,
  AVCLASS_BUTTON = 3,
  AVCLASS_TEXT_FIELD = 4,
  AVCLASS_SCROLL_BAR = 5,
  AVCLASS_CAPTION = 6,
  AVCLASS_GENERAL_GRAPHICS = 7,
  AVCLASS_PROGRESS = 8
};

typedef struct AVMouseState_t {
  int32_t x, y;
  int32_t button; /* 0 */
  int32_t delta;  /* 0 */
} AVMouseState_t;

typedef struct AVKeyState_t {
  char key;
  int32_t flags; /* AVLM key flags */
  char virtual_key;
} AVKeyState_t;

typedef struct AVWidgetGeometryChange_t {
  int32_t dx;      /* new left - old left */
  int32_t dy;      /* new bottom - old bottom */
  int32_t dwidth;  /* new width - old width */
  int32_t dheight; /* new height - old height */
} AVWidgetGeometryChange_t;

/* ---- widgets ---- */
/* A root (is_root set) gets a manager window of its own and may not be
 * placed in a container (null).  class_id 1..8; anything else gives null. */
AVWidgetID AVCreateWidget(int32_t left, int32_t top, int32_t right, int32_t bottom,
                          int32_t visible, const char* descriptor, int32_t is_root,
                          AVWidgetID container, int32_t class_id);
AVWidgetID AVCreateCustomWidget(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                int32_t visible, const char* descriptor, int32_t is_root,
                                AVWidgetID container, AVWidgetFunc_t function);
void AVDestroyWidget(AVWidgetID widget, int32_t destroy_children);
int32_t AVSendMessageToWidget(AVWidgetID widget, int32_t message, int32_t mode,
                              intptr_t param1, intptr_t param2);
void AVPlaceWidgetWithin(AVWidgetID widget, AVWidgetID container); /* null: no parent */
int32_t AVCountChildWidgets(AVWidgetID widget);
AVWidgetID AVGetNthChildWidget(AVWidgetID widget, int32_t index);
AVWidgetID AVGetParentWidget(AVWidgetID widget);
void AVShowWidget(AVWidgetID widget);
void AVHideWidget(AVWidgetID widget);
int32_t AVIsWidgetVisible(AVWidgetID widget); /* the widget and every ancestor */
AVWidgetID AVFindRootWidget(AVWidgetID widget);
void AVBringRootWidgetToFront(AVWidgetID widget);
int32_t AVIsWidgetInFront(AVWidgetID widget);
void AVGetWidgetGeometry(AVWidgetID widget, int32_t* left, int32_t* top, int32_t* right,
                         int32_t* bottom); /* outputs may be null */
void AVSetWidgetGeometry(AVWidgetID widget, int32_t left, int32_t top, int32_t right,
                         int32_t bottom);
/* The widget at (x, y), edges included, or null when it is outside. */
AVWidgetID AVGetWidgetForLocation(AVWidgetID container, int32_t x, int32_t y,
                                  int32_t recursive, int32_t visible_only);
void AVGetWidgetExposedGeometry(AVWidgetID widget, int32_t* left, int32_t* top,
                                int32_t* right, int32_t* bottom);
void AVSetWidgetDescriptor(AVWidgetID widget, const char* descriptor);
/* Copies the descriptor into a buffer of max bytes, cut to fit and always
 * terminated (max 0 or a null buffer: nothing copied); gives its full
 * length. */
int32_t AVGetWidgetDescriptor(AVWidgetID widget, char* buffer, int32_t max);
void AVSetWidgetProperty(AVWidgetID widget, int32_t property, intptr_t value);
intptr_t AVGetWidgetProperty(AVWidgetID widget, int32_t property, int32_t* exists);
AVWidgetID AVSetKeyboardFocus(AVWidgetID widget);
void AVLoseKeyboardFocus(AVWidgetID widget);
AVWidgetID AVGetWidgetWithFocus(void);
void AVAddWidgetCallback(AVWidgetID widget, AVWidgetFunc_t function);
AVWidgetFunc_t AVGetWidgetClassFunc(int32_t class_id);

/* ---- utilities ---- */
/* One row of a dialog table.  container_index: -2 the parent given to
 * AVUCreateWidgets, the index of an earlier row that row's widget, any
 * other value no container.  The descriptor is a text address, hence a
 * struct and not a row of ints. */
typedef struct AVUCreateParams_t {
  int32_t left, right, top, bottom;
  int32_t visible;
  const char* descriptor;
  int32_t is_root;
  int32_t container_index;
  int32_t class_id;
} AVUCreateParams_t;
enum { AVU_CONTAINER_PARENT = -2 };

void AVUCreateWidgets(const AVUCreateParams_t* rows, int32_t count, AVWidgetID parent,
                      AVWidgetID* widgets_out);
void AVUMoveWidgetBy(AVWidgetID widget, int32_t dx, int32_t dy);
/* Widget functions' helpers: each answers whether it handled the message. */
int32_t AVUFixedLayout(int32_t message, AVWidgetID widget, intptr_t param1, intptr_t param2);
int32_t AVUSelectIfNeeded(int32_t message, AVWidgetID widget, intptr_t param1,
                          intptr_t param2, int32_t eat_click);
int32_t AVUDefocusKeyboard(int32_t message, AVWidgetID widget, intptr_t param1,
                           intptr_t param2, int32_t eat_click);
int32_t AVUDragWidget(int32_t message, AVWidgetID widget, intptr_t param1, intptr_t param2,
                      int32_t left, int32_t top, int32_t right, int32_t bottom);

#ifdef __cplusplus
}
#endif

#endif
