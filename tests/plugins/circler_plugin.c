/* circler_plugin.c -- a sample plugin that takes the other aircraft and
 * flies slot 1 round a circle by writing its position each frame.  Each
 * call of its flight loop writes a line to "<its file name>.txt" in the
 * folder of the simulator's
 * preferences: where slot 1 stood when the loop was called (the place the
 * last call put it, unless something else moved it since), where the call
 * puts it now, and the circle's centre. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "AVLM.h"

#define EXPORT __attribute__((visibility("default")))

/* The circle: 400 m round a point 1 km north of the user's aircraft, 300 m
 * above it, once round in 16 s. */
#define RADIUS 400.0
#define PERIOD 16.0

static FILE* record;
static AVLMDataRef ref_x, ref_y, ref_z, ref_psi, user_x, user_y, user_z;
static int have_centre;
static double centre_x, centre_z, height, started;

/* Each line: "fly <cycle> <time> <read x> <read z> <x> <z> <centre x> <centre z>". */
static float fly(float since_last_call, float since_last_loop, int32_t cycle, void* refcon)
{
  (void)since_last_call, (void)since_last_loop, (void)refcon;
  const double read_x = AVLMGetDataf(ref_x), read_z = AVLMGetDataf(ref_z);
  const double now = AVLMGetElapsedTime();
  if (!have_centre) {
    centre_x = AVLMGetDataf(user_x);
    centre_z = AVLMGetDataf(user_z) - 1000.0;
    height = AVLMGetDataf(user_y) + 300.0;
    started = now;
    have_centre = 1;
  }
  const double a = 2.0 * M_PI * (now - started) / PERIOD;
  const double x = centre_x - RADIUS * cos(a), z = centre_z - RADIUS * sin(a);
  AVLMSetDataf(ref_x, (float)x);
  AVLMSetDataf(ref_y, (float)height);
  AVLMSetDataf(ref_z, (float)z);
  AVLMSetDataf(ref_psi, (float)fmod(360.0 - a * 180.0 / M_PI, 360.0));
  if (record) {
    fprintf(record, "fly %d %.4f %.3f %.3f %.3f %.3f %.3f %.3f\n", (int)cycle, now, read_x, read_z,
            (double)(float)x, (double)(float)z, centre_x, centre_z);
    fflush(record);
  }
  return -1; /* every frame */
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
  record = fopen(file, "w");
  snprintf(name, AVLM_NAME_CHARS, "Circler");
  snprintf(signature, AVLM_NAME_CHARS, "aerovant.tests.circler");
  snprintf(description, AVLM_NAME_CHARS, "Flies slot 1 round a circle");
  ref_x = AVLMFindDataRef("sim/multiplayer/position/plane1_x");
  ref_y = AVLMFindDataRef("sim/multiplayer/position/plane1_y");
  ref_z = AVLMFindDataRef("sim/multiplayer/position/plane1_z");
  ref_psi = AVLMFindDataRef("sim/multiplayer/position/plane1_psi");
  user_x = AVLMFindDataRef("sim/flightmodel/position/local_x");
  user_y = AVLMFindDataRef("sim/flightmodel/position/local_y");
  user_z = AVLMFindDataRef("sim/flightmodel/position/local_z");
  return ref_x && ref_y && ref_z && ref_psi && user_x && user_y && user_z;
}

EXPORT void AVPluginStop(void)
{
  if (record) fclose(record);
  record = NULL;
}

EXPORT int32_t AVPluginEnable(void)
{
  const int32_t got = AVLMAcquirePlanes(NULL, NULL, NULL);
  AVLMDisableAIForPlane(1);
  if (record) fprintf(record, "acquire %d\n", (int)got);
  AVLMRegisterFlightLoopCallback(fly, -1, NULL);
  return 1;
}

EXPORT void AVPluginDisable(void)
{
  AVLMUnregisterFlightLoopCallback(fly, NULL);
  AVLMReleasePlanes();
}

/* A flight started again (message 103) gives every slot back to the
 * simulator's own drivers, so slot 1 is taken off its traffic pilot again. */
EXPORT void AVPluginReceiveMessage(int32_t sender, int32_t message, intptr_t param)
{
  (void)sender, (void)param;
  if (message == 103) AVLMDisableAIForPlane(1);
}
