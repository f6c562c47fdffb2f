/* leftovers_plugin.c -- sample plugins that leave code of theirs with the
 * manager, to show that none of it runs or is called once their file goes.
 *
 * What it does is chosen by its file name, so that one build serves all:
 * - a name holding "refuser" registers a flight loop, a drawing callback, a
 *   visible window, a hot key, a key sniffer, a menu, a data reference, a
 *   shared-data notification and an unload notification, each counting its
 *   calls in the shared int "leftovers/calls", and then refuses to start;
 * - a name holding "notified" asks to be told of every plugin's unloading;
 *   with "mover" in its name as well it moves its own file away at the
 *   tenth dispatch and asks for a reload;
 * - a name holding "loadtime" registers a flight loop and a drawing
 *   callback from its load-time code, before the manager has given it an
 *   id; both write the id they run as to the shared int "leftovers/id" and
 *   count their calls in "leftovers/loop_runs" and "leftovers/draw_runs";
 * - any other name is a watcher: each frame it reads the refuser's data
 *   reference and the shared counter, and at its stop it writes the last
 *   count it read as "calls N" to "<its file name>.txt" in the preferences
 *   folder. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "AVLM.h"

#define EXPORT __attribute__((visibility("default")))

static const char* const COUNTER = "leftovers/calls";
static char me[AVLM_PATH_CHARS];
static char my_path[AVLM_PATH_CHARS];
static int32_t seen_calls;

static void count_call(void)
{
  AVLMDataRef ref = AVLMFindDataRef(COUNTER);
  AVLMSetDatai(ref, AVLMGetDatai(ref) + 1);
}

static float loop(float a, float b, int32_t cycle, void* refcon)
{
  (void)a, (void)b, (void)refcon;
  count_call();
  if (strstr(me, "mover") && cycle >= 10) {
    char moved[AVLM_PATH_CHARS + 8];
    snprintf(moved, sizeof moved, "%s.gone", my_path);
    rename(my_path, moved);
    AVLMReloadPlugins();
    return 0;
  }
  return -1;
}

static int32_t draw(int32_t phase, int32_t before, void* refcon)
{
  (void)phase, (void)before, (void)refcon;
  count_call();
  return 1;
}

static void draw_window(AVLMWindowID w, void* refcon) { (void)w, (void)refcon, count_call(); }
static void window_key(AVLMWindowID w, char key, int32_t flags, char vk, void* refcon,
                       int32_t losing)
{
  (void)w, (void)key, (void)flags, (void)vk, (void)refcon, (void)losing;
  count_call();
}
static int32_t window_mouse(AVLMWindowID w, int32_t x, int32_t y, int32_t status, void* refcon)
{
  (void)w, (void)x, (void)y, (void)status, (void)refcon;
  count_call();
  return 1;
}
static void hot_key(void* refcon) { (void)refcon, count_call(); }
static int32_t sniffer(char key, int32_t flags, char vk, void* refcon)
{
  (void)key, (void)flags, (void)vk, (void)refcon;
  count_call();
  return 1;
}
static void menu_handler(void* a, void* b) { (void)a, (void)b, count_call(); }
static int32_t read_value(void* refcon) { (void)refcon, count_call(); return 7; }
static void changed(void* refcon) { (void)refcon, count_call(); }
static void unloading(int32_t id, void* module) { (void)id, (void)module, count_call(); }

static void add_one(const char* name)
{
  AVLMDataRef ref = AVLMFindDataRef(name);
  AVLMSetDatai(ref, AVLMGetDatai(ref) + 1);
}

static float loadtime_loop(float a, float b, int32_t cycle, void* refcon)
{
  (void)a, (void)b, (void)cycle, (void)refcon;
  AVLMSetDatai(AVLMFindDataRef("leftovers/id"), AVLMGetMyID());
  add_one("leftovers/loop_runs");
  return -1;
}

static int32_t loadtime_draw(int32_t phase, int32_t before, void* refcon)
{
  (void)phase, (void)before, (void)refcon;
  AVLMSetDatai(AVLMFindDataRef("leftovers/id"), AVLMGetMyID());
  add_one("leftovers/draw_runs");
  return 1;
}

__attribute__((constructor)) static void at_load(void)
{
  Dl_info info;
  if (!dladdr((void*)at_load, &info) || !info.dli_fname || !strstr(info.dli_fname, "loadtime"))
    return;
  AVLMShareData("leftovers/id", AVLM_TYPE_INT, NULL, NULL);
  AVLMShareData("leftovers/loop_runs", AVLM_TYPE_INT, NULL, NULL);
  AVLMShareData("leftovers/draw_runs", AVLM_TYPE_INT, NULL, NULL);
  AVLMSetDatai(AVLMFindDataRef("leftovers/id"), 99);
  AVLMRegisterFlightLoopCallback(loadtime_loop, -1, NULL);
  AVLMRegisterDrawCallback(loadtime_draw, 50, 0, NULL);
}

EXPORT int32_t AVPluginStart(char* name, char* signature, char* description)
{
  AVLMGetPluginInfo(AVLMGetMyID(), NULL, my_path, NULL, NULL);
  char path[AVLM_PATH_CHARS];
  snprintf(path, sizeof path, "%s", my_path);
  snprintf(me, sizeof me, "%s", AVLMExtractFileAndPath(path));
  snprintf(name, AVLM_NAME_CHARS, "Leftovers %.200s", me);
  snprintf(signature, AVLM_NAME_CHARS, "aerovant.tests.%.200s", me);
  snprintf(description, AVLM_NAME_CHARS, "Leaves its code with the manager");
  AVLMShareData(COUNTER, AVLM_TYPE_INT, NULL, NULL);
  if (strstr(me, "refuser")) {
    AVLMRegisterFlightLoopCallback(loop, -1, NULL);
    for (int32_t phase = 0; phase <= 55; phase += 5) AVLMRegisterDrawCallback(draw, phase, 0, NULL);
    AVLMCreateWindow(10, 300, 200, 100, 1, draw_window, window_key, window_mouse, NULL);
    AVLMRegisterHotKey('Q', 0, "leftover", hot_key, NULL);
    AVLMRegisterKeySniffer(sniffer, 1, NULL);
    AVLMMenuID m = AVLMCreateMenu("Leftovers", AVLMFindPluginsMenu(),
                                  AVLMAppendMenuItem(AVLMFindPluginsMenu(), "Leftovers", NULL, 1),
                                  menu_handler, NULL);
    AVLMAppendMenuItem(m, "Count", NULL, 1);
    AVLMRegisterDataAccessor("leftovers/value", AVLM_TYPE_INT, 0, read_value, NULL, NULL, NULL,
                             NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
    AVLMShareData("leftovers/watched", AVLM_TYPE_INT, changed, NULL);
    AVLMRegisterUnloadNotification(unloading);
    return 0;
  }
  if (strstr(me, "notified")) {
    AVLMRegisterUnloadNotification(unloading);
    AVLMRegisterFlightLoopCallback(loop, -1, NULL);
  }
  return 1;
}

static float watch(float a, float b, int32_t cycle, void* refcon)
{
  (void)a, (void)b, (void)cycle, (void)refcon;
  AVLMGetDatai(AVLMFindDataRef("leftovers/value"));
  AVLMSetDatai(AVLMFindDataRef("leftovers/watched"), cycle);
  seen_calls = AVLMGetDatai(AVLMFindDataRef(COUNTER));
  return -1;
}

EXPORT int32_t AVPluginEnable(void)
{
  if (!strstr(me, "notified") && !strstr(me, "loadtime"))
    AVLMRegisterFlightLoopCallback(watch, -1, NULL);
  return 1;
}

EXPORT void AVPluginStop(void)
{
  if (strstr(me, "notified") || strstr(me, "loadtime")) return;
  char prefs[AVLM_PATH_CHARS];
  AVLMGetPrefsPath(prefs);
  AVLMExtractFileAndPath(prefs);
  char file[2 * AVLM_PATH_CHARS + 8];
  snprintf(file, sizeof file, "%s%s%s.txt", prefs, AVLMGetDirectorySeparator(), me);
  FILE* f = fopen(file, "w");
  if (f) {
    fprintf(f, "calls %d\n", (int)seen_calls);
    fclose(f);
  }
}
