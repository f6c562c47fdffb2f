/* tree_plugin.c -- a sample plugin that builds a small widget tree when it
 * starts: a root window (red) on the manager's windows that keeps its
 * children fixed as it moves, a standard button inside it, and a green
 * box that reaches past the window's right edge and clips its drawing to
 * what of it is exposed.  Every message its own functions see (paint and
 * draw aside) is written into a log the tests read through tree_log();
 * tree_widget() gives the tests the widgets, tree_set() changes how the
 * functions answer. */
#include <stdio.h>
#include <string.h>

#include <GL/gl.h>

#include "AVWidgets.h"

#define EXPORT __attribute__((visibility("default")))

enum { WINDOW, BUTTON, BOX, WIDGETS };
static AVWidgetID widgets[WIDGETS];
static char log_text[16384];
/* Answers the tests may change: the window handles paint; the box accepts
 * the keyboard; the window accepts the keyboard; the box takes the mouse. */
enum { WINDOW_PAINTS, BOX_FOCUS, WINDOW_FOCUS, BOX_MOUSE, SETTINGS };
static int settings[SETTINGS];

static void note(const char* who, int32_t message, intptr_t p1)
{
  if (message == AVMSG_PAINT || message == AVMSG_DRAW) return;
  char one[64];
  if (message >= AVMSG_MOUSE_DOWN && message <= AVMSG_MOUSE_UP) {
    const AVMouseState_t* m = (const AVMouseState_t*)p1;
    snprintf(one, sizeof one, "%s %d %d %d;", who, (int)message, (int)m->x, (int)m->y);
  } else if (message == AVMSG_KEY_PRESS) {
    snprintf(one, sizeof one, "%s %d;", who, (int)message);
  } else {
    snprintf(one, sizeof one, "%s %d %ld;", who, (int)message, (long)p1);
  }
  if (strlen(log_text) + strlen(one) < sizeof log_text) strcat(log_text, one);
}

static void fill(AVWidgetID w, float r, float g, float b)
{
  int32_t left, top, right, bottom;
  AVGetWidgetGeometry(w, &left, &top, &right, &bottom);
  glColor3f(r, g, b);
  glRecti(left, bottom, right, top);
}

static int32_t window_function(int32_t message, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  note("window", message, p1);
  if (AVUFixedLayout(message, w, p1, p2)) return 1;
  switch (message) {
  case AVMSG_PAINT:
    if (settings[WINDOW_PAINTS]) fill(w, 0, 0, 1);
    return settings[WINDOW_PAINTS];
  case AVMSG_DRAW: fill(w, 1, 0, 0); return 1;
  case AVMSG_KEY_TAKE_FOCUS: return settings[WINDOW_FOCUS];
  case AVMSG_PUSH_BUTTON_PRESSED: return 1;
  default: return 0;
  }
}

static int32_t box_function(int32_t message, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  (void)p2;
  note("box", message, p1);
  switch (message) {
  case AVMSG_DRAW: fill(w, 0, 1, 0); return 1;
  case AVMSG_KEY_TAKE_FOCUS: return settings[BOX_FOCUS];
  case AVMSG_MOUSE_DOWN: return settings[BOX_MOUSE];
  case AVMSG_KEY_PRESS: {
    const AVKeyState_t* k = (const AVKeyState_t*)p1;
    char one[48];
    snprintf(one, sizeof one, "key %d %d %d;", k->key, (int)k->flags, k->virtual_key);
    if (strlen(log_text) + strlen(one) < sizeof log_text) strcat(log_text, one);
    return 1;
  }
  default: return 0;
  }
}

EXPORT AVWidgetID tree_widget(int k) { return k >= 0 && k < WIDGETS ? widgets[k] : 0; }
EXPORT const char* tree_log(void) { return log_text; }
EXPORT void tree_clear_log(void) { log_text[0] = 0; }
EXPORT void tree_set(int what, int value)
{
  if (what >= 0 && what < SETTINGS) settings[what] = value;
}
EXPORT AVWidgetFunc_t tree_box_function(void) { return box_function; }

EXPORT int32_t AVPluginStart(char* name, char* signature, char* description)
{
  strcpy(name, "Tree");
  strcpy(signature, "aerovant.test.tree");
  strcpy(description, "A small widget tree.");
  memset(settings, 0, sizeof settings);
  log_text[0] = 0;
  widgets[WINDOW] = AVCreateCustomWidget(100, 300, 300, 100, 1, "Tree", 1, 0, window_function);
  widgets[BUTTON] = AVCreateWidget(120, 200, 180, 150, 1, "Push", 0, widgets[WINDOW],
                                   AVCLASS_BUTTON);
  widgets[BOX] = AVCreateCustomWidget(250, 250, 350, 200, 1, "Box", 0, widgets[WINDOW],
                                      box_function);
  AVSetWidgetProperty(widgets[BOX], AVPROP_CLIP, 1);
  return widgets[WINDOW] != 0;
}

EXPORT void AVPluginStop(void) {}
EXPORT int32_t AVPluginEnable(void) { return 1; }
EXPORT void AVPluginDisable(void) {}
EXPORT void AVPluginReceiveMessage(int32_t sender, int32_t message, intptr_t param)
{
  (void)sender, (void)message, (void)param;
}
