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

/* Properties of the standard classes. */
enum {
  AVPROP_MAIN_WINDOW_TYPE = 1100,     /* 1 translucent dark box, else framed */
  AVPROP_MAIN_WINDOW_HAS_CLOSE = 1200,
  AVPROP_SUB_WINDOW_TYPE = 1200,      /* 0..3 */
  AVPROP_BUTTON_LOOK = 1300,          /* 0..6 */
  AVPROP_BUTTON_BEHAVIOUR = 1301,     /* AVBUTTON_PUSH, _CHECK_BOX, _RADIO */
  AVPROP_BUTTON_STATE = 1302,
  AVPROP_EDIT_SELECTION_START = 1400, /* character indexes */
  AVPROP_EDIT_SELECTION_END = 1401,
  AVPROP_EDIT_DRAG_ANCHOR = 1402,     /* -1 while not dragging */
  AVPROP_EDIT_LOOK = 1403,            /* 0..4 */
  AVPROP_EDIT_PASSWORD = 1404,        /* set: shown as '*' */
  AVPROP_EDIT_MAX_CHARS = 1405,       /* 0: no limit */
  AVPROP_EDIT_SCROLL = 1406,          /* first visible character */
  AVPROP_EDIT_FONT = 1407,
  AVPROP_EDIT_ACTIVE_IS_END = 1408,   /* the selection's moving end is its end */
  AVPROP_SCROLL_POSITION = 1500,
  AVPROP_SCROLL_MIN = 1501,
  AVPROP_SCROLL_MAX = 1502,
  AVPROP_SCROLL_PAGE = 1503,
  AVPROP_SCROLL_TRACK = 1504,         /* AVTRACK_SCROLL_BAR or AVTRACK_SLIDER */
  AVPROP_SCROLL_DRAG_OFFSET = 1505,   /* thumb centre minus the mouse */
  AVPROP_CAPTION_LIT = 1600,
  AVPROP_GRAPHICS_PICTURE = 1700,     /* 0..23 */
  AVPROP_PROGRESS_POSITION = 1800,
  AVPROP_PROGRESS_MIN = 1801,
  AVPROP_PROGRESS_MAX = 1802
};
enum { AVBUTTON_PUSH = 0, AVBUTTON_CHECK_BOX = 1, AVBUTTON_RADIO = 2 };

/* Kinds of track. */
enum {
  AVTRACK_SCROLL_BAR = 0,
  AVTRACK_SLIDER = 1,
  AVTRACK_PROGRESS = 2,
  AVTRACK_BACKGROUND = 3 /* a background alone, no thumb */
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

/* ---- art ----
 * Window backgrounds (styles 0..5), elements (0..62) and tracks (kinds
 * 0..3) drawn from the interface sheet, tinted by the cockpit light.  A
 * piece fixed in a direction keeps its own size there (drawn from the
 * rectangle's left or bottom); a stretchable one fills the rectangle, at
 * least its own size, by repeating its middle third.  Unknown styles,
 * elements and kinds draw nothing and leave the outputs unwritten; every
 * output may be null. */
void AVDrawWindow(int32_t left, int32_t bottom, int32_t right, int32_t top, int32_t style);
void AVGetWindowDefaultDimensions(int32_t style, int32_t* width, int32_t* height);
/* With lit set, an element that can be lit gets its lit look drawn over it. */
void AVDrawElement(int32_t left, int32_t bottom, int32_t right, int32_t top, int32_t element,
                   int32_t lit);
void AVGetElementDefaultDimensions(int32_t element, int32_t* width, int32_t* height,
                                   int32_t* can_be_lit);
/* A track is horizontal when it is wider than high.  The thumb sits at
 * (value - min) / (max - min) of its travel, at the low end when max =
 * min or the track leaves it no travel. */
void AVDrawTrack(int32_t left, int32_t bottom, int32_t right, int32_t top, int32_t min,
                 int32_t max, int32_t value, int32_t track_type, int32_t lit);
void AVGetTrackDefaultDimensions(int32_t track_type, int32_t* thickness, int32_t* can_be_lit);
/* Lengths along the track from its low end (bottom or left): the low
 * button, the page below the thumb, the thumb, the page above it and the
 * high button.  Scroll bars and sliders only. */
void AVGetTrackMetrics(int32_t left, int32_t bottom, int32_t right, int32_t top, int32_t min,
                       int32_t max, int32_t value, int32_t track_type, int32_t* is_vertical,
                       int32_t* low_button, int32_t* low_page, int32_t* thumb,
                       int32_t* high_page, int32_t* high_button);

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
