/* attitude_plugin.c -- a sample plugin that holds the user's aircraft at one
 * attitude: it takes the aircraft's place from the flight model (the
 * plane-path override of slot 0) and every frame sets its pitch and bank,
 * and stops its turning, so a picture of the panel shows that attitude.
 * The angles come from the environment (AV_HOLD_PITCH and AV_HOLD_ROLL, in
 * degrees, nose up and right wing down positive); 10 and 30 when unset. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "AVLM.h"

#define EXPORT __attribute__((visibility("default")))

static AVLMDataRef override_path, pitch, roll, rate_p, rate_q, rate_r;
static float held_pitch = 10, held_roll = 30;

static float angle_from(const char* name, float fallback)
{
  const char* v = getenv(name);
  char* end = NULL;
  if (!v || !*v) return fallback;
  const double d = strtod(v, &end);
  return (end && *end == 0 && d >= -90 && d <= 90) ? (float)d : fallback;
}

static float hold(float since_call, float since_loop, int32_t cycle, void* refcon)
{
  (void)since_call, (void)since_loop, (void)cycle, (void)refcon;
  int32_t on = 1;
  /* A flight started again hands slot 0 back to the flight model. */
  AVLMSetDatavi(override_path, &on, 0, 1);
  AVLMSetDataf(pitch, held_pitch);
  AVLMSetDataf(roll, held_roll);
  AVLMSetDataf(rate_p, 0);
  AVLMSetDataf(rate_q, 0);
  AVLMSetDataf(rate_r, 0);
  return -1;
}

EXPORT int32_t AVPluginStart(char* name, char* signature, char* description)
{
  snprintf(name, AVLM_NAME_CHARS, "Attitude hold");
  snprintf(signature, AVLM_NAME_CHARS, "aerovant.tests.attitude");
  snprintf(description, AVLM_NAME_CHARS, "Holds the aircraft at one pitch and bank");
  held_pitch = angle_from("AV_HOLD_PITCH", 10);
  held_roll = angle_from("AV_HOLD_ROLL", 30);
  override_path = AVLMFindDataRef("sim/operation/override/override_planepath");
  pitch = AVLMFindDataRef("sim/flightmodel/position/theta");
  roll = AVLMFindDataRef("sim/flightmodel/position/phi");
  rate_p = AVLMFindDataRef("sim/flightmodel/position/P");
  rate_q = AVLMFindDataRef("sim/flightmodel/position/Q");
  rate_r = AVLMFindDataRef("sim/flightmodel/position/R");
  return override_path && pitch && roll && rate_p && rate_q && rate_r;
}

EXPORT void AVPluginStop(void) {}

EXPORT int32_t AVPluginEnable(void)
{
  AVLMRegisterFlightLoopCallback(hold, -1, NULL);
  return 1;
}

EXPORT void AVPluginDisable(void)
{
  int32_t off = 0;
  AVLMUnregisterFlightLoopCallback(hold, NULL);
  AVLMSetDatavi(override_path, &off, 0, 1);
}

EXPORT void AVPluginReceiveMessage(int32_t sender, int32_t message, intptr_t param)
{
  (void)sender, (void)message, (void)param;
}
