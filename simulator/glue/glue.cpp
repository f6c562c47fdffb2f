// glue.cpp -- forwarding to the plugin manager.
#include "glue.h"

// Bound by the plugin-manager loader (not written yet); null until then, so
// every forwarding answers as without a manager.
int (*avlmEventHook)(int, float, float, intptr_t, intptr_t) = nullptr;
void (*avlmUpdatePlaneNameAndPath)(int, char*, char*) = nullptr;

void AVPUpdatePlaneNameAndPath(int s, char* name, char* path)
{
  if (avlmUpdatePlaneNameAndPath) avlmUpdatePlaneNameAndPath(s, name, path);
}

int AVPEventHook(int event, float time, float value, int a, int b)
{
  return avlmEventHook ? avlmEventHook(event, time, value, a, b) : 1;
}

// Stand-in until the plugin manager's camera hook is bound: the simulator
// keeps its own camera.
int AVPCameraHook(float*, float*, float*, float*, float*, float*, float*) { return 1; }

int (*avlmGetNumberPlanesToHandle)(int, int) = nullptr;

int AVPGetNumberPlanesToHandle(int max, int just_record)
{
  if (!avlmGetNumberPlanesToHandle) return max;
  const int n = avlmGetNumberPlanesToHandle(max, just_record);
  return n < 1 ? 1 : n > max ? max : n;
}
