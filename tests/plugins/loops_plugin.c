/* loops_plugin.c -- a sample plugin that acts in time with the simulation:
 * flight loops, camera control, command keys and buttons, all set up by
 * messages from the tests.
 *
 * Every callback the manager makes is written as a line of "<its file
 * name>.txt" in the folder of the simulator's preferences. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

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

/* ---- flight loops, by tag (the refcon) ---- */

enum { TAGS = 64 };
enum { KEEP = 0, ANSWER_ZERO = 1, REMOVE_SELF = 2, REMOVE_OTHER = 3, ADD_OTHER = 4, QUIET = 5 };
static struct {
  float interval;
  int answer, other;
} loops[TAGS];

static float loop(float since_call, float since_loop, int32_t cycle, void* refcon);
static long quiet_calls; /* calls of QUIET loops, which record nothing */

static void add(int tag, float interval)
{
  loops[tag].interval = interval;
  AVLMRegisterFlightLoopCallback(loop, interval, (void*)(intptr_t)tag);
}

static float loop(float since_call, float since_loop, int32_t cycle, void* refcon)
{
  const int tag = (int)(intptr_t)refcon % TAGS;
  if (loops[tag].answer == QUIET) {
    quiet_calls++;
    return loops[tag].interval;
  }
  line("loop %d %.2f %.2f %d me %d", tag, since_call, since_loop, (int)cycle, (int)AVLMGetMyID());
  switch (loops[tag].answer) {
  case ANSWER_ZERO: return 0;
  case REMOVE_SELF: AVLMUnregisterFlightLoopCallback(loop, refcon); break;
  case REMOVE_OTHER:
    AVLMUnregisterFlightLoopCallback(loop, (void*)(intptr_t)loops[tag].other);
    break;
  case ADD_OTHER: add(loops[tag].other % TAGS, -1); break;
  default: break;
  }
  return loops[tag].interval;
}

/* ---- camera ---- */

static int camera_answer;

static int32_t camera(AVLMCameraPosition_t* p, int32_t losing, void* refcon)
{
  if (!p) {
    line("camera null %d %d", (int)losing, (int)(intptr_t)refcon);
    return 0;
  }
  line("camera %.1f %.1f %d %d", p->x, p->heading, (int)losing, (int)(intptr_t)refcon);
  if (camera_answer) p->x += 10, p->heading = 90;
  return camera_answer;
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
  snprintf(name, AVLM_NAME_CHARS, "Loops %.200s", me);
  snprintf(signature, AVLM_NAME_CHARS, "aerovant.tests.loops.%.200s", me);
  snprintf(description, AVLM_NAME_CHARS, "Flight loops, the camera and command keys");
  return 1;
}

EXPORT void AVPluginStop(void)
{
  memset(loops, 0, sizeof loops);
  quiet_calls = 0;
  camera_answer = 0;
  if (record) fclose(record);
  record = NULL;
}

EXPORT void AVPluginDisable(void) { line("disable %d", (int)AVLMGetMyID()); }

/* Messages of the tests.  9101 registers loop tag (param: tag | answer << 8
 * | other tag << 16 | interval in hundredths << 32, answer KEEP .. QUIET),
 * 9102 removes loop tag, 9103 sets its interval (param: tag | relative to
 * now << 8 | hundredths << 32); 9201 takes the camera (param: how | answer
 * << 8, refcon 7), 9202 lets it go, 9203 records its state; 9301 presses
 * button param, 9302 releases it, 9303 strikes command key param, 9304
 * simulates key (param: type << 8 | key), 9305 speaks; 9401 records the
 * cycle number, 9402 the number of calls of QUIET loops. */
EXPORT void AVPluginReceiveMessage(int32_t sender, int32_t message, intptr_t param)
{
  (void)sender;
  const int tag = (int)(param & 0xff) % TAGS;
  const float hundredths = (float)(int32_t)(param >> 32) / 100.0f;
  switch (message) {
  case 9101:
    loops[tag].answer = (int)((param >> 8) & 0xff);
    loops[tag].other = (int)((param >> 16) & 0xff);
    add(tag, hundredths);
    break;
  case 9102: AVLMUnregisterFlightLoopCallback(loop, (void*)(intptr_t)tag); break;
  case 9103:
    loops[tag].interval = hundredths;
    AVLMSetFlightLoopCallbackInterval(loop, hundredths, (int32_t)((param >> 8) & 1),
                                      (void*)(intptr_t)tag);
    break;
  case 9201:
    camera_answer = (int)((param >> 8) & 0xff);
    AVLMControlCamera((int32_t)(param & 0xff), camera, (void*)7);
    break;
  case 9202: AVLMDontControlCamera(); break;
  case 9203: {
    int32_t how = -1;
    const int active = (int)AVLMIsCameraBeingControlled(&how);
    line("controlled %d %d", active, (int)how);
    break;
  }
  case 9301: AVLMCommandButtonPress((int32_t)param); break;
  case 9302: AVLMCommandButtonRelease((int32_t)param); break;
  case 9303: AVLMCommandKeyStroke((int32_t)param); break;
  case 9304: AVLMSimulateKeyPress((int32_t)(param >> 8), (int32_t)(param & 0xff)); break;
  case 9305: AVLMSpeakString("Gear down"); break;
  case 9401: line("cycle %d", (int)AVLMGetCycleNumber()); break;
  case 9402: line("calls %ld", quiet_calls); break;
  default: break;
  }
}
