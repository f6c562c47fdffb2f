/* dialog_plugin.c -- a sample plugin with a widget window.  When enabled
 * it builds, from one table of rows, a main window with close boxes and
 * inside it a caption, a text field, a check box, a push button and a
 * scroll bar.  Every class message that reaches the window, and every new
 * text of the field, is written as a line of "<its file name>.txt" in the
 * folder of the simulator's preferences; the close box hides the window.
 * After everything of a frame is drawn it reads back the frame's colours
 * at a point of the title bar and of the push button and writes them, with
 * the cockpit light the art is tinted by, when they change. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <GL/gl.h>

#include "AVWidgets.h"

#define EXPORT __attribute__((visibility("default")))

static FILE* record;

static void line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
static void line(const char* fmt, ...)
{
  if (!record) return;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(record, fmt, ap);
  va_end(ap);
  fputc('\n', record);
  fflush(record);
}

enum { WINDOW, CAPTION, FIELD, CHECK, PUSH, BAR, WIDGETS };
static const char* const names[WIDGETS] = {"window", "caption", "field", "check", "push", "bar"};
static AVWidgetID widgets[WIDGETS];

/* The dialog: rows are left, right, top, bottom. */
static const AVUCreateParams_t rows[WIDGETS] = {
    {100, 400, 500, 300, 1, "Sample dialog", 1, -1, AVCLASS_MAIN_WINDOW},
    {110, 300, 470, 450, 1, "Name:", 0, 0, AVCLASS_CAPTION},
    {110, 300, 440, 420, 1, "", 0, 0, AVCLASS_TEXT_FIELD},
    {110, 250, 410, 388, 1, "Check", 0, 0, AVCLASS_BUTTON},
    {110, 200, 380, 358, 1, "Push", 0, 0, AVCLASS_BUTTON},
    {370, 394, 470, 320, 1, "", 0, 0, AVCLASS_SCROLL_BAR},
};

static const char* name_of(intptr_t w)
{
  for (int k = 0; k < WIDGETS; k++)
    if (widgets[k] == (AVWidgetID)w) return names[k];
  return "?";
}

static int32_t window_listener(int32_t message, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  if (message == AVMSG_CLOSE_PUSHED || message == AVMSG_PUSH_BUTTON_PRESSED ||
      message == AVMSG_BUTTON_STATE_CHANGED || message == AVMSG_SCROLL_CHANGED) {
    line("message %d from %s %ld", (int)message, name_of(p1), (long)p2);
    if (message == AVMSG_CLOSE_PUSHED) {
      AVHideWidget(w);
      line("closed");
    }
    return 1;
  }
  return 0;
}

static int32_t field_listener(int32_t message, AVWidgetID w, intptr_t p1, intptr_t p2)
{
  (void)p1, (void)p2;
  if (message == AVMSG_DESCRIPTOR_CHANGED) {
    char text[64];
    AVGetWidgetDescriptor(w, text, sizeof text);
    line("text \"%s\"", text);
  }
  return 0;
}

/* Where the current transformation puts the point (x, y): window pixels. */
static void to_pixels(double x, double y, int* px, int* py)
{
  double mv[16], pr[16];
  GLint vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  glGetIntegerv(GL_VIEWPORT, vp);
  double e[4], c[4];
  for (int i = 0; i < 4; i++) e[i] = mv[i] * x + mv[4 + i] * y + mv[12 + i];
  for (int i = 0; i < 4; i++) c[i] = pr[i] * e[0] + pr[4 + i] * e[1] + pr[8 + i] * e[2] + pr[12 + i] * e[3];
  if (c[3] == 0) c[3] = 1;
  *px = (int)(vp[0] + (c[0] / c[3] + 1) * vp[2] / 2);
  *py = (int)(vp[1] + (c[1] / c[3] + 1) * vp[3] / 2);
}

/* The points read back: 30 right of the window's left in its title bar,
 * and 5 right of the push button's left at its middle. */
static const int points[2][2] = {{100 + 30, 500 - 9}, {110 + 5, 358 + 11}};

static int32_t read_back(int32_t phase, int32_t before, void* refcon)
{
  (void)phase, (void)before, (void)refcon;
  if (!glGetString(GL_VERSION)) return 1;
  static char last[200];
  char now[200];
  int n = 0;
  n += snprintf(now + n, sizeof now - n, "pixels");
  for (int k = 0; k < 2; k++) {
    int x, y;
    unsigned char p[4] = {0};
    to_pixels(points[k][0] + 0.5, points[k][1] + 0.5, &x, &y);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    n += snprintf(now + n, sizeof now - n, " %d %d %d", p[0], p[1], p[2]);
  }
  float light[3];
  const char* refs[3] = {"sim/graphics/misc/cockpit_light_level_r",
                         "sim/graphics/misc/cockpit_light_level_g",
                         "sim/graphics/misc/cockpit_light_level_b"};
  for (int k = 0; k < 3; k++) light[k] = AVLMGetDataf(AVLMFindDataRef(refs[k]));
  snprintf(now + n, sizeof now - n, " light %.3f %.3f %.3f visible %d", light[0], light[1],
           light[2], (int)AVIsWidgetVisible(widgets[WINDOW]));
  if (strcmp(now, last) != 0) {
    line("%s", now);
    snprintf(last, sizeof last, "%s", now);
  }
  return 1;
}

EXPORT int32_t AVPluginStart(char* name, char* signature, char* description)
{
  char path[AVLM_PATH_CHARS], prefs[AVLM_PATH_CHARS], me[AVLM_PATH_CHARS];
  AVLMGetPluginInfo(AVLMGetMyID(), NULL, path, NULL, NULL);
  snprintf(me, sizeof me, "%s", AVLMExtractFileAndPath(path));
  AVLMGetPrefsPath(prefs);
  AVLMExtractFileAndPath(prefs);
  char file[2 * AVLM_PATH_CHARS + 8];
  snprintf(file, sizeof file, "%s%s%s.txt", prefs, AVLMGetDirectorySeparator(), me);
  record = fopen(file, "a");
  strcpy(name, "Dialog");
  strcpy(signature, "aerovant.tests.dialog");
  strcpy(description, "A widget window of the standard classes.");
  return 1;
}

EXPORT void AVPluginStop(void)
{
  memset(widgets, 0, sizeof widgets);
  if (record) fclose(record);
  record = NULL;
}

EXPORT int32_t AVPluginEnable(void)
{
  if (!widgets[WINDOW]) {
    AVUCreateWidgets(rows, WIDGETS, NULL, widgets);
    AVSetWidgetProperty(widgets[WINDOW], AVPROP_MAIN_WINDOW_HAS_CLOSE, 1);
    AVSetWidgetProperty(widgets[CHECK], AVPROP_BUTTON_LOOK, 1);
    AVSetWidgetProperty(widgets[CHECK], AVPROP_BUTTON_BEHAVIOUR, AVBUTTON_CHECK_BOX);
    AVSetWidgetProperty(widgets[BAR], AVPROP_SCROLL_MAX, 100);
    AVAddWidgetCallback(widgets[WINDOW], window_listener);
    AVAddWidgetCallback(widgets[FIELD], field_listener);
    AVLMRegisterDrawCallback(read_back, 55, 0, NULL);
  }
  line("enabled %d", widgets[WINDOW] != NULL);
  return 1;
}

EXPORT void AVPluginDisable(void) {}

EXPORT void AVPluginReceiveMessage(int32_t sender, int32_t message, intptr_t param)
{
  (void)sender, (void)message, (void)param;
}
