/* panes_plugin.c -- a sample plugin that takes part in the frame and the
 * input.  When enabled it opens a window, draws a filled rectangle in the
 * after pass of phase 50, takes the keys typed while its window has the
 * keyboard, registers a hot key (F5 down) and hangs a menu of three items
 * ("Rectangle", with a check mark that shows whether the rectangle is
 * drawn, "Focus" and "Hide") under the plugins menu.  A press in its window
 * gives the window the keyboard; F5 turns the rectangle on and off.  In a
 * frame of the simulator's it reads back the frame's colours at the
 * rectangle and beside it, after everything is drawn.
 *
 * Every callback the manager makes, and what it answers, is written as a
 * line of "<its file name>.txt" in the folder of the simulator's
 * preferences.  Messages from the tests (AVLMSendMessageToPlugin) make it
 * register, remove and change things; their parameter packs the details,
 * see receive() below. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <GL/gl.h>

#include "AVLM.h"

#define EXPORT __attribute__((visibility("default")))

static FILE* record;
static char me[AVLM_PATH_CHARS];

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

/* ---- the rectangle, its window and its menu ---- */

enum { RECT_LEFT = 40, RECT_BOTTOM = 40, RECT_RIGHT = 240, RECT_TOP = 160 };
static AVLMWindowID main_window;
static AVLMMenuID menu;
static int rectangle_on = 1;

static int32_t draw_rectangle(int32_t phase, int32_t before, void* refcon)
{
  (void)refcon;
  line("rectangle %d %d", (int)phase, (int)before);
  /* Drawn only inside a frame of the simulator's (a current context). */
  if (rectangle_on && glGetString(GL_VERSION)) {
    AVLMSetGraphicsState(0, 0, 0, 0, 0, 0, 0);
    /* Face culling is the simulator's to leave on: put back as found. */
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_CULL_FACE);
    glColor3f(1.0f, 0.0f, 1.0f);
    glRecti(RECT_LEFT, RECT_BOTTOM, RECT_RIGHT, RECT_TOP);
    glPopAttrib();
  }
  return 1;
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

/* After everything of the frame: the colours of the frame at the
 * rectangle's centre and just beside it, written when they change, and
 * the simulator's view. */
static int32_t read_back(int32_t phase, int32_t before, void* refcon)
{
  (void)phase, (void)before, (void)refcon;
  if (!glGetString(GL_VERSION)) return 1;
  /* The simulator's view, written when it changes, with the frame. */
  static int frame, last_view = -1;
  frame++;
  const int view = AVLMGetDatai(AVLMFindDataRef("sim/graphics/view/view_type"));
  if (view != last_view) line("view %d at frame %d", view, frame);
  last_view = view;
  static char last[128];
  int ix, iy, ox, oy;
  to_pixels((RECT_LEFT + RECT_RIGHT) / 2, (RECT_BOTTOM + RECT_TOP) / 2, &ix, &iy);
  to_pixels(RECT_RIGHT + 20, (RECT_BOTTOM + RECT_TOP) / 2, &ox, &oy);
  unsigned char in[4] = {0}, out[4] = {0};
  glReadPixels(ix, iy, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, in);
  glReadPixels(ox, oy, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out);
  char now[128];
  snprintf(now, sizeof now, "pixels %d %d %d beside %d %d %d at %d %d", in[0], in[1], in[2],
           out[0], out[1], out[2], ix, iy);
  if (strcmp(now, last) != 0) {
    line("%s", now);
    snprintf(last, sizeof last, "%s", now);
  }
  return 1;
}

/* ---- windows: a few of the tests' own besides the main one ---- */

#define WINDOWS 8
static AVLMWindowID windows[WINDOWS];

static int window_index(AVLMWindowID w)
{
  if (w == main_window) return 0;
  for (int k = 1; k < WINDOWS; k++)
    if (windows[k] == w) return k;
  return -1;
}

static void draw_window(AVLMWindowID w, void* refcon)
{
  (void)refcon;
  line("window %d draw", window_index(w));
}

static void key_window(AVLMWindowID w, char key, int32_t flags, char vk, void* refcon,
                       int32_t losing)
{
  const int k = window_index(w);
  line("window %d key %d %d %d lose %d", k, (int)(unsigned char)key, (int)flags,
       (int)(unsigned char)vk, (int)losing);
  /* Refcon 1: destroys itself when told it loses the keyboard. */
  if (losing && refcon == (void*)1) {
    AVLMDestroyWindow(w);
    if (k >= 0) windows[k] = NULL;
  }
}

static int32_t mouse_window(AVLMWindowID w, int32_t x, int32_t y, int32_t status, void* refcon)
{
  (void)refcon;
  line("window %d mouse %d %d %d", window_index(w), (int)x, (int)y, (int)status);
  /* A press in the main window gives it the keyboard. */
  if (w == main_window && status == AVLM_MOUSE_DOWN) AVLMTakeKeyboardFocus(w);
  return 1;
}

/* ---- drawing callbacks of the tests ---- */

/* refcon packs: phase | before << 8 | answer << 9 | removes itself << 10 |
 * removes the next tag's record << 11 | tag << 12. */
static int32_t draw_pass(int32_t phase, int32_t before, void* refcon)
{
  const intptr_t r = (intptr_t)refcon;
  line("draw %d %d tag %d", (int)phase, (int)before, (int)(r >> 12));
  if (r & (1 << 10)) AVLMUnregisterDrawCallback(draw_pass, phase, before, refcon);
  if (r & (1 << 11)) /* removes the record of the next tag */
    AVLMUnregisterDrawCallback(draw_pass, phase, before,
                               (void*)((r & ~(intptr_t)(3 << 10)) + ((intptr_t)1 << 12)));
  return (int32_t)((r >> 9) & 1);
}

/* ---- key sniffers and hot keys ---- */

static int32_t sniffer(char key, int32_t flags, char vk, void* refcon)
{
  const intptr_t r = (intptr_t)refcon;
  line("sniffer %d key %d %d %d", (int)(r & 1), (int)(unsigned char)key, (int)flags,
       (int)(unsigned char)vk);
  return (int32_t)((r >> 1) & 1); /* 0 consumes */
}

static void hot_key(void* refcon)
{
  line("hotkey %ld", (long)(intptr_t)refcon);
  if (refcon == (void*)116) { /* its own: the rectangle on and off */
    rectangle_on = !rectangle_on;
    AVLMCheckMenuItem(menu, 0, rectangle_on ? AVLM_MENU_CHECKED : AVLM_MENU_UNCHECKED);
  }
}

/* ---- the menu ---- */

static void menu_handler(void* menu_refcon, void* item_refcon)
{
  const long item = (long)(intptr_t)item_refcon;
  line("menu %ld %ld", (long)(intptr_t)menu_refcon, item);
  if (item == 1) {
    rectangle_on = !rectangle_on;
    AVLMCheckMenuItem(menu, 0, rectangle_on ? AVLM_MENU_CHECKED : AVLM_MENU_UNCHECKED);
  } else if (item == 2) {
    AVLMTakeKeyboardFocus(main_window);
  } else if (item == 3) {
    AVLMSetWindowIsVisible(main_window, 0);
  }
}

/* ---- entry points ---- */

EXPORT int32_t AVPluginStart(char* name, char* signature, char* description)
{
  char path[AVLM_PATH_CHARS], prefs[AVLM_PATH_CHARS];
  AVLMGetPluginInfo(AVLMGetMyID(), NULL, path, NULL, NULL);
  snprintf(me, sizeof me, "%s", AVLMExtractFileAndPath(path));
  AVLMGetPrefsPath(prefs);
  AVLMExtractFileAndPath(prefs);
  char file[2 * AVLM_PATH_CHARS + 8];
  snprintf(file, sizeof file, "%s%s%s.txt", prefs, AVLMGetDirectorySeparator(), me);
  record = fopen(file, "a");
  snprintf(name, AVLM_NAME_CHARS, "Panes %.200s", me);
  snprintf(signature, AVLM_NAME_CHARS, "aerovant.tests.panes.%.200s", me);
  snprintf(description, AVLM_NAME_CHARS, "A window, a rectangle, keys and a menu");
  return 1;
}

EXPORT void AVPluginStop(void)
{
  /* The file may stay loaded for the next start: nothing of this run is
   * kept. */
  main_window = NULL;
  menu = NULL;
  rectangle_on = 1;
  memset(windows, 0, sizeof windows);
  if (record) fclose(record);
  record = NULL;
}

EXPORT int32_t AVPluginEnable(void)
{
  if (!main_window) {
    main_window = AVLMCreateWindow(RECT_LEFT, RECT_TOP, RECT_RIGHT, RECT_BOTTOM, 1, draw_window,
                                   key_window, mouse_window, NULL);
    AVLMRegisterDrawCallback(draw_rectangle, 50, 0, NULL);
    AVLMRegisterDrawCallback(read_back, 55, 0, NULL);
    AVLMRegisterHotKey(116, AVLM_DOWN_FLAG, "Panes: the rectangle on and off", hot_key,
                       (void*)116);
    const int32_t at = AVLMAppendMenuItem(AVLMFindPluginsMenu(), "Panes", NULL, 1);
    menu = AVLMCreateMenu("Panes", AVLMFindPluginsMenu(), at, menu_handler, (void*)7);
    AVLMAppendMenuItem(menu, "Rectangle", (void*)1, 1);
    AVLMAppendMenuItem(menu, "Focus", (void*)2, 1);
    AVLMAppendMenuItem(menu, "Hide", (void*)3, 1);
    AVLMCheckMenuItem(menu, 0, AVLM_MENU_CHECKED);
  }
  line("enable %d window %d", (int)AVLMGetMyID(), main_window != NULL);
  return 1;
}

EXPORT void AVPluginDisable(void) { line("disable %d", (int)AVLMGetMyID()); }

/* Messages of the tests: 8101 registers the drawing callback whose refcon
 * is the parameter (answer recorded), 8102 removes it; 8201 opens window k
 * (param: k | left/10 << 8 | bottom/10 << 16 | right/10 << 24 | top/10 <<
 * 32 | null draw << 40 | null key << 41 | null mouse << 42 | destroys
 * itself on losing focus << 43), 8202 destroys window k, 8203 shows (bit
 * 8) or hides window k, 8204 gives window k the keyboard (k 0: the main
 * window, -1 the simulator), 8205 brings it to the front; 8301 registers a
 * hot key (param: vk | flags << 8); 8401 a key sniffer (param: before | 0
 * consumes nothing, 2 ... answer << 1); 8501 sets the check state of menu
 * item (param: index | state << 8), 8502 its enabled flag, 8503 appends
 * items until refused, 8504 destroys the menu. */
EXPORT void AVPluginReceiveMessage(int32_t sender, int32_t message, intptr_t param)
{
  (void)sender;
  const int k = (int)(param & 0xff);
  switch (message) {
  case 8101:
    line("registered %d",
         (int)AVLMRegisterDrawCallback(draw_pass, (int32_t)(param & 0xff), (int32_t)((param >> 8) & 1),
                                       (void*)param));
    break;
  case 8102:
    line("unregistered %d",
         (int)AVLMUnregisterDrawCallback(draw_pass, (int32_t)(param & 0xff),
                                         (int32_t)((param >> 8) & 1), (void*)param));
    break;
  case 8201: {
    if (k < 1 || k >= WINDOWS) break;
    const int left = (int)((param >> 8) & 0xff) * 10, bottom = (int)((param >> 16) & 0xff) * 10,
              right = (int)((param >> 24) & 0xff) * 10, top = (int)((param >> 32) & 0xff) * 10;
    windows[k] = AVLMCreateWindow(left, top, right, bottom, 1,
                                  (param >> 40) & 1 ? NULL : draw_window,
                                  (param >> 41) & 1 ? NULL : key_window,
                                  (param >> 42) & 1 ? NULL : mouse_window,
                                  (void*)(intptr_t)((param >> 43) & 1));
    break;
  }
  case 8202:
    if (k >= 1 && k < WINDOWS) AVLMDestroyWindow(windows[k]), windows[k] = NULL;
    break;
  case 8203:
    AVLMSetWindowIsVisible(k ? windows[k % WINDOWS] : main_window, (int32_t)((param >> 8) & 1));
    break;
  case 8204:
    AVLMTakeKeyboardFocus(param < 0 ? NULL : k ? windows[k % WINDOWS] : main_window);
    break;
  case 8205: AVLMBringWindowToFront(k ? windows[k % WINDOWS] : main_window); break;
  case 8301:
    AVLMRegisterHotKey((char)(param & 0xff), (int32_t)(param >> 8), "test", hot_key,
                       (void*)param);
    break;
  case 8401:
    line("sniffer registered %d", (int)AVLMRegisterKeySniffer(sniffer, (int32_t)(param & 1), (void*)param));
    break;
  case 8501: AVLMCheckMenuItem(menu, k, (int32_t)(param >> 8)); break;
  case 8502: AVLMEnableMenuItem(menu, k, (int32_t)(param >> 8)); break;
  case 8503: {
    int n = 3;
    while (AVLMAppendMenuItem(menu, "More", (void*)0, 1) >= 0) n++;
    line("items %d", n);
    break;
  }
  case 8504: AVLMDestroyMenu(menu); break;
  default: break;
  }
}
