// Kl_JOY.cpp -- joysticks.
#include "Kl_JOY.h"

void JOY_close() {}

namespace {
float standin_axis[12];
int standin_mask;
}  // namespace

void JOY_standin_axes(const float value[12], int mask)
{
  for (int k = 0; k < 12; k++) standin_axis[k] = value[k];
  standin_mask = mask;
}

// Stand-ins until the joysticks are read: no device, so no axis writes but
// the outputs a caller fed through JOY_standin_axes.
void JOY_init() {}
void JOY_get(float* pitch, float* roll, float* yaw, float* throttle, float* collective,
             float* left_brake, float* right_brake, float* prop, float* mixture, float* heat,
             float* vector, float* sweep, int)
{
  float* out[12] = {pitch, roll, yaw, throttle, collective, left_brake,
                    right_brake, prop, mixture, heat, vector, sweep};
  for (int k = 0; k < 12; k++)
    if ((standin_mask >> k & 1) && out[k]) *out[k] = standin_axis[k];
}
