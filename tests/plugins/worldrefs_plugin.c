/* worldrefs_plugin.c -- a sample plugin that reads and writes the
 * simulator's published rows during a flight, from a flight loop called
 * every frame, and writes what it saw as lines of "<its file name>.txt" in
 * the folder of the simulator's preferences:
 *   frame 5:  "world <earth radius> <gravity> <speed of sound>";
 *             "read-only <can write> <radius before> <radius after writing 1>";
 *   frame 10: "move <x before> <x written> <x read back>", frame 11:
 *   "moved <x now>";
 *   every frame from 20 to 60: "slot3 <frame> <x> <z> <network-disable flag>",
 *   the flag set from frame 20 and cleared again from frame 40. */
#include <stdio.h>
#include <string.h>

#include "AVLM.h"

#define EXPORT __attribute__((visibility("default")))

static FILE* record;
static AVLMDataRef radius, gravity, sound, user_x, slot3_x, slot3_z, slot3_net;
static int frame;

static float loop(float since_last_call, float since_last_loop, int32_t cycle, void* refcon)
{
  (void)since_last_call, (void)since_last_loop, (void)cycle, (void)refcon;
  frame++;
  if (!record) return -1;
  if (frame == 5) {
    fprintf(record, "world %.1f %.3f %.2f\n", AVLMGetDataf(radius), AVLMGetDataf(gravity), AVLMGetDataf(sound));
    const float before = AVLMGetDataf(radius);
    AVLMSetDataf(radius, 1.0f);
    fprintf(record, "read-only %d %.1f %.1f\n", (int)AVLMCanWriteDataRef(radius), before, AVLMGetDataf(radius));
  }
  if (frame == 10) {
    const float x = AVLMGetDataf(user_x);
    AVLMSetDataf(user_x, x + 250.0f);
    fprintf(record, "move %.3f %.3f %.3f\n", x, x + 250.0f, AVLMGetDataf(user_x));
  }
  if (frame == 11) fprintf(record, "moved %.3f\n", AVLMGetDataf(user_x));
  if (frame == 20) AVLMSetDatai(slot3_net, 1);
  if (frame == 40) AVLMSetDatai(slot3_net, 0);
  if (frame >= 20 && frame <= 60)
    fprintf(record, "slot3 %d %.3f %.3f %d\n", frame, AVLMGetDataf(slot3_x), AVLMGetDataf(slot3_z),
            (int)AVLMGetDatai(slot3_net));
  fflush(record);
  return -1;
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
  snprintf(name, AVLM_NAME_CHARS, "World references");
  snprintf(signature, AVLM_NAME_CHARS, "aerovant.tests.worldrefs");
  snprintf(description, AVLM_NAME_CHARS, "Reads and writes rows during a flight");
  radius = AVLMFindDataRef("sim/physics/earth_radius_m");
  gravity = AVLMFindDataRef("sim/weather/gravity_mss");
  sound = AVLMFindDataRef("sim/weather/speed_sound_ms");
  user_x = AVLMFindDataRef("sim/flightmodel/position/local_x");
  slot3_x = AVLMFindDataRef("sim/multiplayer/position/plane3_x");
  slot3_z = AVLMFindDataRef("sim/multiplayer/position/plane3_z");
  slot3_net = AVLMFindDataRef("sim/private/net_disables/ai_loc[3]");
  if (record)
    fprintf(record, "found %d\n", radius && gravity && sound && user_x && slot3_x && slot3_z && slot3_net);
  return 1;
}

EXPORT void AVPluginStop(void)
{
  if (record) fclose(record);
  record = NULL;
}

EXPORT int32_t AVPluginEnable(void)
{
  AVLMRegisterFlightLoopCallback(loop, -1, NULL);
  return 1;
}

EXPORT void AVPluginDisable(void) { AVLMUnregisterFlightLoopCallback(loop, NULL); }

EXPORT void AVPluginReceiveMessage(int32_t sender, int32_t message, intptr_t param)
{
  (void)sender, (void)message, (void)param;
}
