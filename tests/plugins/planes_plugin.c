/* planes_plugin.c -- a sample plugin that takes, uses and gives back the
 * other aircraft when the tests ask (messages 9601 .. 9611, see receive()
 * below).  Every answer and callback is written as a line of "<its file
 * name>.txt" in the folder of the simulator's preferences. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "AVLM.h"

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

static void available(void* refcon)
{
  line("available me %d refcon %d", (int)AVLMGetMyID(), (int)(intptr_t)refcon);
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
  snprintf(name, AVLM_NAME_CHARS, "Planes %.200s", me);
  snprintf(signature, AVLM_NAME_CHARS, "aerovant.tests.planes.%.200s", me);
  snprintf(description, AVLM_NAME_CHARS, "Takes and gives back the other aircraft");
  return 1;
}

EXPORT void AVPluginStop(void)
{
  if (record) fclose(record);
  record = NULL;
}

/* 9601 acquires (param 1: with a callback, refcon 5; 2: with two paths),
 * 9602 releases, 9603 sets the active count, 9604 sets slot param's model
 * to "/planes/Model <param>/m<param>.acf", 9605 switches off the
 * simulator's driving of slot param, 9606 records the counts, 9607 slot
 * param's model, 9608 draws slot param, 9609 reinitialises the user,
 * 9610 loads the user's aircraft, 9611 places the user at "KSFO". */
EXPORT void AVPluginReceiveMessage(int32_t sender, int32_t message, intptr_t param)
{
  (void)sender;
  const int32_t slot = (int32_t)param;
  switch (message) {
  case 9601: {
    char first[] = "/planes/First/f.acf", second[] = "/planes/Second/s.acf";
    char* paths[] = {first, second, NULL};
    line("acquire %d", (int)AVLMAcquirePlanes(param == 2 ? paths : NULL,
                                              param == 1 ? available : NULL, (void*)5));
    break;
  }
  case 9602: AVLMReleasePlanes(); break;
  case 9603: AVLMSetActiveAircraftCount(slot); break;
  case 9604: {
    char path[64];
    snprintf(path, sizeof path, "/planes/Model %d/m%d.acf", (int)slot, (int)slot);
    AVLMSetAircraftModel(slot, path);
    break;
  }
  case 9605: AVLMDisableAIForPlane(slot); break;
  case 9606: {
    int32_t total = -9, active = -9, controller = -9;
    AVLMCountAircraft(&total, &active, &controller);
    line("count %d %d %d", (int)total, (int)active, (int)controller);
    break;
  }
  case 9607: {
    char file[AVLM_PATH_CHARS], path[AVLM_PATH_CHARS];
    AVLMGetNthAircraftModel(slot, file, path);
    line("model [%s] [%s]", file, path);
    break;
  }
  case 9608: {
    AVLMPlaneDrawState_t state = {sizeof state, 1, 0.5f, 0, 0, 0, 0, 0.3f, 0, 0, 0};
    AVLMDrawAircraft(slot, 1, 2, 3, 4, 5, 6, 1, &state);
    break;
  }
  case 9609: AVLMReinitUsersPlane(); break;
  case 9610: AVLMSetUsersAircraft("/planes/User/u.acf"); break;
  case 9611: AVLMPlaceUserAtAirport("KSFO"); break;
  default: break;
  }
}
