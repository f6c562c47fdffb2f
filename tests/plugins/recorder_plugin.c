/* recorder_plugin.c -- a well-behaved sample plugin.  It writes every entry
 * point it is called at, and what the manager's services answer, as lines
 * of "<its file name>.txt" in the folder of the simulator's preferences.
 *
 * What it does besides is chosen by its file name, so that one build serves
 * several plugins: a name holding "declines" answers 0 when asked to
 * enable.  Messages from the tests: 7001 makes it broadcast 7002 with the
 * same parameter, 7003 asks for a reload.  Built with RECORDER_NO_ENABLE it
 * has no enable entry. */
#include <stdio.h>
#include <string.h>

#include "AVLM.h"

#define EXPORT __attribute__((visibility("default")))

static FILE* record;
static char me[AVLM_PATH_CHARS];

static void line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
#include <stdarg.h>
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

EXPORT int32_t AVPluginStart(char* name, char* signature, char* description)
{
  char path[AVLM_PATH_CHARS], prefs[AVLM_PATH_CHARS], system[AVLM_PATH_CHARS];
  const int32_t id = AVLMGetMyID();
  AVLMGetPluginInfo(id, NULL, path, NULL, NULL);
  snprintf(me, sizeof me, "%s", AVLMExtractFileAndPath(path));
  AVLMGetPrefsPath(prefs);
  AVLMExtractFileAndPath(prefs);
  char file[2 * AVLM_PATH_CHARS + 8];
  snprintf(file, sizeof file, "%s%s%s.txt", prefs, AVLMGetDirectorySeparator(), me);
  record = fopen(file, "a");
  int32_t sim = 0, manager = 0, host = 0;
  AVLMGetVersions(&sim, &manager, &host);
  AVLMGetSystemPath(system);
  line("start %d", (int)id);
  line("count %d", (int)AVLMCountPlugins());
  line("versions %d %d %d", (int)sim, (int)manager, (int)host);
  line("system %s", system);
  line("found %d", (int)AVLMFindPluginBySignature("velmar.aerovant.aerovant"));
  snprintf(name, AVLM_NAME_CHARS, "Recorder %.200s", me);
  snprintf(signature, AVLM_NAME_CHARS, "aerovant.tests.%.200s", me);
  snprintf(description, AVLM_NAME_CHARS, "Records what the manager tells it");
  return 1;
}

EXPORT void AVPluginStop(void)
{
  line("stop %d", (int)AVLMGetMyID());
  if (record) fclose(record);
  record = NULL;
}

#ifndef RECORDER_NO_ENABLE
EXPORT int32_t AVPluginEnable(void)
{
  const int declines = strstr(me, "declines") != NULL;
  line("enable %d%s", (int)AVLMGetMyID(), declines ? " declined" : "");
  return !declines;
}
#endif

EXPORT void AVPluginDisable(void) { line("disable %d", (int)AVLMGetMyID()); }

EXPORT void AVPluginReceiveMessage(int32_t sender, int32_t message, intptr_t param)
{
  line("message %d %d %ld as %d", (int)sender, (int)message, (long)param, (int)AVLMGetMyID());
  if (message == 7001) AVLMSendMessageToPlugin(-1, 7002, param);
  if (message == 7003) AVLMReloadPlugins();
}
